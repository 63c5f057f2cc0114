// TIntersection: the messages of a calculation and the tangent points of an
// at-grade corner on the two road lines.
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>

namespace vialtro {

void TIntersection::SaveMessage(int aType, const std::string& text)
{
    std::string line;
    switch (aType) {
        case 1: line = TranslateTextFmt("[Πληροφορία] %s", {text}); break;
        case 2: line = TranslateTextFmt("[Λάθος] %s", {text}); break;
        case 3: line = TranslateTextFmt("[Προειδοποίηση] %s", {text}); break;
        default: line = text; break;
    }
    MessageList.push_back({aType, std::move(line)});
}

// The side's sign goes into the ID, so code 51 on side -1 asks for line -51. Null comes back for
// an absent road or line, and both fits test for it.
TParLine* TIntersection::QuarterLine(bool onMain, int q, int Code) const
{
    const TRoad* road = onMain ? MainRoad() : SecRoad();
    if (!road)
        return nullptr;
    const int side = onMain ? QuarterSign(q) : SecRoadSign(q);
    if (Code == 245 && !road->ParLineByID(245 * side))
        Code = 51;
    return road->ParLineByID(Code * side);
}

namespace {

// How closely the fine fit settles both tangent lengths.
constexpr double FitClosure = 1e-9;

// One leg of a corner: its road, line and the sign of the stations away
// from the crossing.
struct TLeg {
    const TRoad* Road = nullptr;
    const TParLine* Line = nullptr;
    int Dir = 1;

    // The line's point at a station and the direction back towards the
    // crossing there.
    bool PointAt(double x, TRealPoint& P, double& theta) const
    {
        double w = 0;
        if (!Line->GetWidthXYAtXth(x, w, P) || !IsProjectCoordinate(P.xi) || !IsProjectCoordinate(P.yi))
            return false;
        TRealPoint axis;
        // The direction comes from the road's axis at the station, not from the line. Undefined
        // must be tested before the half turn below, which would hide it.
        theta = Road->ItemsofAxis(x, axis);
        if (theta == Undefined)
            return false;
        // With stations growing away from the crossing the axis points outwards, so it is turned
        // round: 30 becomes 210. With Dir -1 it already points back.
        if (Dir == 1)
            theta += 180;
        return std::isfinite(theta);
    }
    TRealPoint Ahead(TRealPoint P, double theta, double length) const
    {
        return {P.xi + length * std::cos(DegToRad(theta)), P.yi + length * std::sin(DegToRad(theta))};
    }
};

// 180 less the angle at V between the directions to M and to S.
double Deflection(TRealPoint V, TRealPoint M, TRealPoint S)
{
    // Opposite directions to M and S give 0, legs 60 apart give 120, and a right angle gives 90,
    // the value the first fit starts from.
    return 180 - AngleDifference(PointBearing(V, M), PointBearing(V, S));
}

// Where the lines (A, B) and (C, D) meet; false for parallel lines.
bool LinesMeet(TRealPoint A, TRealPoint B, TRealPoint C, TRealPoint D, TRealPoint& P)
{
    double x = 0, y = 0;
    SegmentsCrossPointXY(A.xi, A.yi, B.xi, B.yi, C.xi, C.yi, D.xi, D.yi, 1e-6, x, y);
    if (x == Undefined || y == Undefined || !std::isfinite(x) || !std::isfinite(y))
        return false;
    P = {x, y};
    return true;
}

bool Fits(double T) { return T != Undefined && std::isfinite(T); }

}  // namespace

// Five fixed passes bring V towards the meeting point of the two tangents, without a closure test
// because the fine fit follows. M and S are overwritten during a pass, so after false the three
// points may belong to different passes.
bool TIntersection::CalcQuarterLengthPoints(int q, int Code, const TIntersectionOptions& Opts, TRealPoint& V,
                                            TRealPoint& M, TRealPoint& S) const
{
    // Main road stations grow away from the crossing in quarters 3 and 4. Those of the secondary
    // road do so in 1 and 3, or in 2 and 4 when that road is flipped.
    TLeg main{MainRoad(), QuarterLine(true, q, Code), q == 3 || q == 4 ? 1 : -1};
    TLeg sec{SecRoad(), QuarterLine(false, q, Code), (q == 1 || q == 3 ? 1 : -1) * (FlippedRoad2 ? -1 : 1)};
    if (!main.Road || !main.Line || !sec.Road || !sec.Line)
        return false;
    double Delta = 90;
    for (int pass = 0; pass < 5; ++pass) {
        const double Tm = Opts.CornerTangentLength(Delta, true), Ts = Opts.CornerTangentLength(Delta, false);
        if (!Fits(Tm) || !Fits(Ts))
            return false;
        const double vm = main.Road->KmPosOfPoint(V), vs = sec.Road->KmPosOfPoint(V);
        if (vm == Undefined || vs == Undefined)
            return false;
        // With V at station 100, a tangent length of 20 and Dir -1, the tangent point is sought at
        // station 80.
        const double xm = vm + main.Dir * Tm, xs = vs + sec.Dir * Ts;
        // Written as a negated condition so that a NaN station fails along with one off either end
        // of its road.
        if (!(xm >= 0 && xm <= main.Road->EndXth() && xs >= 0 && xs <= sec.Road->EndXth()))
            return false;
        double tm = 0, ts = 0;
        if (!main.PointAt(xm, M, tm) || !sec.PointAt(xs, S, ts))
            return false;
        TRealPoint W;
        if (!LinesMeet(M, main.Ahead(M, tm, 3 * Tm), S, sec.Ahead(S, ts, 3 * Ts), W))
            return false;
        // Only half the step is taken, which damps the interplay of vertex and tangent lengths:
        // from (0, 0) towards (4, 2) V moves to (2, 1).
        V = {(V.xi + W.xi) / 2, (V.yi + W.yi) / 2};
        Delta = Deflection(V, M, S);
        if (!std::isfinite(Delta))
            return false;
    }
    return true;
}

// Returns the number of passes, or -1 when a step has no result. Passes completed before a -1 stay
// in V, M and S, so the caller hands in copies.
int TIntersection::RefineQuarterLengthPoints(int q, int Code, const TIntersectionOptions& Opts, TRealPoint& V,
                                             TRealPoint& M, TRealPoint& S) const
{
    TLeg main{MainRoad(), QuarterLine(true, q, Code), q == 3 || q == 4 ? 1 : -1};
    TLeg sec{SecRoad(), QuarterLine(false, q, Code), (q == 1 || q == 3 ? 1 : -1) * (FlippedRoad2 ? -1 : 1)};
    if (!main.Road || !main.Line || !sec.Road || !sec.Line)
        return -1;
    double Delta = Deflection(V, M, S);
    for (int i = 0;; ++i) {
        const double Tm = Opts.CornerTangentLength(Delta, true), Ts = Opts.CornerTangentLength(Delta, false);
        if (!Fits(Tm) || !Fits(Ts))
            return -1;
        // The directions from V to the last points are kept and only the lengths renewed. PointAt
        // then replaces both points by those of the lines at the stations found.
        TRealPoint m = PointOnLineAtDist(1, Tm, V, M), s = PointOnLineAtDist(1, Ts, V, S);
        const double xm = main.Road->KmPosOfPoint(m), xs = sec.Road->KmPosOfPoint(s);
        double tm = 0, ts = 0;
        if (xm == Undefined || xs == Undefined || !main.PointAt(xm, m, tm) || !sec.PointAt(xs, s, ts))
            return -1;
        TRealPoint W;
        if (!LinesMeet(m, main.Ahead(m, tm, 2 * Tm), s, sec.Ahead(s, ts, 2 * Ts), W))
            return -1;
        M = m;
        S = s;
        V = {(V.xi + W.xi) / 2, (V.yi + W.yi) / 2};
        const double next = Deflection(V, M, S);
        // G and H are the lengths reached from the new vertex, compared with the lengths asked
        // for. Without closure the pass with i = 47 ends the loop and returns 48.
        const double G = std::hypot(M.xi - V.xi, M.yi - V.yi), H = std::hypot(S.xi - V.xi, S.yi - V.yi);
        // The centres stand on the legs' normals through the vertex's
        // directions: the vertex settles well below the corner's closure
        // of 1e-6 m, or a leg's tangent at its point leans by as much.
        if ((std::abs(G - Tm) < FitClosure && std::abs(H - Ts) < FitClosure) || i > 46)
            return i + 1;
        Delta = next;
    }
}

bool TIntersection::FitQuarterCorner(int q, int Code, TQuarterRec& R, const TIntersectionOptions& Opts)
{
    TRealPoint V = R.Cross[q], M = R.Main[q], S = R.Sec[q];
    bool fitted = CalcQuarterLengthPoints(q, Code, Opts, V, M, S);
    if (fitted) {
        TRealPoint v = V, m = M, s = S;
        if (RefineQuarterLengthPoints(q, Code, Opts, v, m, s) >= 0) {
            V = v;
            M = m;
            S = s;
        } else {
            fitted = false;
        }
    }
    if (!fitted) {
        SaveMessage(3, TranslateTextFmt("Δεν υπάρχει αρκετό μήκος για τον υπολογισμό στο τεταρτημόριο %d.", {q}));
        Options[q].Active = false;
    }
    // The record receives the last points in either case, so the return value, not the record,
    // tells whether the corner fits.
    R.Main[q] = M;
    R.Sec[q] = S;
    R.Kor[q] = V;
    return fitted;
}

}  // namespace vialtro

#include "road/par_point.h"
#include "road/plan_crossings.h"

namespace vialtro {

bool TIntersection::CalcQuarterCross(int Quarter, int ParID, TQuarterRec& R)
{
    const TRoad* main = MainRoad();
    const TRoad* sec = SecRoad();
    if (!main || !sec)
        return false;
    const int sm = QuarterSign(Quarter), ss = SecRoadSign(Quarter);
    // For 240 the main road supplies its 245 line while the secondary road keeps 240. Each road
    // falls back from 245 to 51 on its own.
    int e = ParID == 240 ? 245 : ParID;
    if (e == 245 && !main->ParLineByID(245 * sm))
        e = 51;
    int a = ParID;
    if (ParID == 245 && !sec->ParLineByID(245 * ss))
        a = 51;
    const TParLine* src = main->ParLineByID(e * sm);
    const TParLine* dst = sec->ParLineByID(a * ss);
    if (!src || !dst)
        return false;
    double X = Undefined, Y = Undefined;
    const double x = ConnectedRoad ? FindParlineCrossXth_Connected(src, dst, SecXth - 20, X, Y)
                                   : FindParlineCrossXth(src, dst, SecXth - 20, X, Y);
    const bool found = x != Undefined && x >= 0 && x <= sec->EndXth();
    const int code = ParID < 0 ? -ParID : ParID;
    if (found && (ParID == 240 || (ConnectedAndCorner(Quarter) && (code == 51 || code == 101 || code == 245)))) {
        // The corner quarter of an access meets the main road's line of the
        // other side, level with the end of the secondary road's line.
        bool onStart = false;
        HalfSecond(onStart);
        if (dst->Count() > 0) {
            const TParPoint* end = dst->iPoint(onStart ? 0 : dst->Count() - 1);
            // The choice of e above was made for the quarter's own side; the opposite side may
            // lack 245 as well.
            if (e == 245 && !main->ParLineByID(-sm * 245))
                e = 51;
            if (const TParLine* opposite = main->ParLineByID(-sm * e)) {
                double w = 0;
                TRealPoint P;
                const double s = main->KmPosOfPoint(TRealPoint{end->_X, end->_Y});
                if (s != Undefined && opposite->GetWidthXYAtXth(s, w, P)) {
                    X = P.xi;
                    Y = P.yi;
                }
            }
        }
    }
    // Written even when the result is false, so a caller has to go by the result and not by the
    // stored point.
    R.Cross[Quarter] = {X, Y};
    return found;
}

bool TIntersection::CalcRoadLineSect(int ParID, TQuarterRec& R)
{
    int found = 0;
    for (int q = 1; q <= 4; ++q) {
        if (ConnectedRoad && !Options[q].Active)
            continue;
        const bool f = CalcQuarterCross(q, ParID, R);
        if (ParID == 51) {
            Options[q].Active = f;
            found += f ? 1 : 0;
        }
    }
    return ParID != 51 || found >= 2;
}

}  // namespace vialtro
