// The hatching of an interchange's gore: short strokes at 45 degrees
// between the roads' hard-shoulder lines, 1 m apart.
#include "core/beep.h"
#include "core/real_point.h"
#include "geometry/circle_geometry.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "core/memory_stream.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

// 90 / pi: the clothoid's tangent angle in degrees at arc length e is
// e^2 / A^2 times this.
constexpr double HalfDegPerRad = 90.0 / std::numbers::pi;
// Bounds the point searches below, which approach a line step by step and might not settle on
// awkward geometry.
constexpr int MaxMoves = 101;

// The angle is in degrees, counter-clockwise from the x axis; a negative l moves backward along
// the same direction.
TRealPoint Along(TRealPoint P, double l, double degrees)
{
    const double a = degrees / DegPerRad;
    return {P.xi + l * std::cos(a), P.yi + l * std::sin(a)};
}

bool Finite(TRealPoint P) { return std::isfinite(P.xi) && std::isfinite(P.yi); }

}  // namespace

// Adds up to two strokes from P, one to each road's hard-shoulder line. The main stroke is tried
// first, and if it fails the function returns, so the ramp stroke is not drawn either.
void TInterchange::ZebraStroke(std::vector<TZebraStroke>& Strokes, TRealPoint P, bool ToMain, bool ToRamp) const
{
    const TDivergeRec& r = DivergeRec;
    if (!Finite(P))
        return;
    if (ToMain) {
        const TRoad* main = MainRoad();
        const TParLine* line = main ? main->ParLineByID(r.SrcSide * 245) : nullptr;
        if (!line)
            return;
        const double s0 = main->KmPosOfPoint(P);
        if (s0 == Undefined)
            return;
        const double h = main->ItemsofAxis(s0);
        if (h == Undefined)
            return;
        // The main road's direction is taken once, at P, so the search follows a straight line;
        // the two cases differ by 180 degrees and head for the line from either side.
        const double delta = h + (r.SrcSide == 1 ? 45 : 225);
        TRealPoint Q = P;
        double l = 999999;
        int moves = 0;
        while (l > 0.001) {
            double a = 0;
            const double s = main->KmPosOfPoint(Q, a);
            double W = 0, wx = 0, wy = 0;
            if (s == Undefined || !line->GetWidthXYAtXth(s, W, wx, wy))
                return;
            // The remaining offset is used as the distance to move. At 45 degrees to a straight
            // axis, a move closes about 0.707 of it, so 2 m shrinks to 0.59 and then 0.17, until a
            // move of 1 mm or less ends the loop.
            l = r.SrcSide * (a - W);
            Q = Along(Q, l, delta);
            if (++moves >= MaxMoves) {
                SystemBeep();
                return;
            }
        }
        Strokes.push_back({P, Q});
    }
    if (ToRamp) {
        const TRoad* ramp = DivergeRoad();
        // Both shoulder lines are required although one is used, so the lookup that follows finds
        // a line for either side.
        if (!ramp || !ramp->ParLineByID(-245) || !ramp->ParLineByID(245))
            return;
        const TParLine* line = ramp->ParLineByID(-r.DstSide * 245);
        // The stroke turns by -45 degrees when exactly one of Diverge and DstInversed holds, and
        // by the opposite direction, -225, otherwise.
        const bool minus45 = r.Diverge != r.DstInversed;
        TRealPoint Q = P;
        double l = 999999;
        int moves = 0;
        while (l > 0.0001) {
            double a = 0;
            const double s = ramp->KmPosOfPoint(Q, a);
            if (s == Undefined)
                return;
            // Unlike the main road's search, the axis direction is taken again at each step, so on
            // a curved ramp the path may bend; the stroke kept is the straight line from P to the
            // final point.
            const double h = ramp->ItemsofAxis(s);
            if (h == Undefined)
                return;
            double W = 0, wx = 0, wy = 0;
            if (!line->GetWidthXYAtXth(s, W, wx, wy))
                return;
            l = -r.DstSide * (a - W);
            if (W < -9000)
                SystemBeep();
            Q = Along(Q, l, h + (minus45 ? -45 : -225));
            if (++moves >= MaxMoves)
                return;
        }
        Strokes.push_back({P, Q});
    }
}

// Walks the centre clothoid in 1 m steps and draws a stroke to both roads at each. On true, X and
// Y hold the point one step beyond the last stroke, where the tail or the outer edge continues,
// and Angle the tangent at the far end. On false the three are left untouched.
bool TInterchange::ZebraKlothStrokes(std::vector<TZebraStroke>& Strokes, double& X, double& Y, double& Angle) const
{
    const TDivergeRec& r = DivergeRec;
    const KlothItemType* C = r.ZebraCenterLine;
    if (!C)
        return false;
    const double L = std::fabs(C->LenStart - C->LenStop);
    if (!(L > 0) || !std::isfinite(L) || C->AParam == 0)
        return false;
    // FirstKloth decides the end from which the walk starts: up from LenStart, or down from
    // LenStop.
    double s = C->FirstKloth ? C->LenStart : C->LenStop;
    const double step = C->FirstKloth ? 1 : -1;
    // Ties go to the even neighbour (the default rounding mode).
    const long n = std::lround(std::nearbyint(r.Diverge ? L : L + 0.5));
    const double A2 = C->AParam * C->AParam;
    // Draws n - 1 strokes. A length of 12.5 gives n = 12 and 11 strokes for a diverge, but n = 13
    // and 12 strokes for a merge.
    for (long i = 0; i + 1 < n; ++i) {
        s += step;
        // A step past the clothoid's origin is pulled back to 0, gets its stroke there and ends
        // the walk.
        const bool last = s < 0;
        if (last)
            s = 0;
        double x = 0, y = 0;
        KlothItemPointAt(s, *C, x, y);
        ZebraStroke(Strokes, {x, y}, true, true);
        if (last)
            break;
    }
    KlothItemPointAt(s + step, *C, X, Y);
    const double e = C->FirstKloth ? C->LenStop : C->LenStart;
    // The tangent turns with the square of the arc length: e = 50 and AParam = 100 turn it by 0.25
    // * 28.65, about 7.16 degrees, from LineAngle, to the side given by DevSign.
    Angle = C->LineAngle - C->DevSign * e * e / A2 * HalfDegPerRad;
    return true;
}

// Continues the hatching past the clothoid with strokes to the main road alone. After the stroke
// from X, Y, the starting points follow the pavement edge 1 m apart by main station, for half of
// DstWidenLength: 30 gives n = 15, so 14 more strokes.
void TInterchange::ZebraTailStrokes(std::vector<TZebraStroke>& Strokes, double X, double Y) const
{
    const TDivergeRec& r = DivergeRec;
    const TRoad* main = MainRoad();
    const TParLine* edge = main ? main->ParLineByID(r.SrcSide * 51) : nullptr;
    if (!edge)
        return;
    ZebraStroke(Strokes, {X, Y}, true, false);
    double s = main->KmPosOfPoint(TRealPoint{X, Y});
    if (s == Undefined)
        return;
    const long n = std::lround(std::nearbyint(r.DstWidenLength / 2));
    for (long i = 0; i + 1 < n; ++i) {
        s += r.DstApoklisi ? 1 : -1;
        double W = 0;
        TRealPoint Q;
        // A station where the edge has no width costs one stroke, not the rest of the tail.
        if (!edge->GetWidthXYAtXth(s, W, Q))
            continue;
        ZebraStroke(Strokes, Q, true, false);
    }
}

std::vector<TInterchange::TZebraStroke> TInterchange::ZebraStrokes() const
{
    std::vector<TZebraStroke> strokes;
    const TDivergeRec& r = DivergeRec;
    double X = 0, Y = 0, Angle = 0;
    // The tail needs the end point from the clothoid walk, so it is left out when the walk fails.
    // The closing stroke from the Odo crossing to the split point depends on neither.
    if (ZebraKlothStrokes(strokes, X, Y, Angle))
        ZebraTailStrokes(strokes, X, Y);
    const TRealPoint O{r.OdoCrossX, r.OdoCrossY}, S{r.ZebraSplitX, r.ZebraSplitY};
    if (Finite(O) && Finite(S))
        strokes.push_back({O, S});
    return strokes;
}

// ---- the outer edge of the extra width ----

void TInterchange::ZebraArc(TZebraOutline& Outline, double X, double Y, double Angle) const
{
    const TDivergeRec& r = DivergeRec;
    // The radius grows by the extra width: DstRadius 40, DstRoadWidth 5.5 and SrcTotalRoadLane 4
    // give 41.5.
    const double R = r.DstRadius + (r.DstRoadWidth - r.SrcTotalRoadLane);
    const TRealPoint C{r.X0, r.Y0}, S{r.ZebraSplitX, r.ZebraSplitY}, E{r.ZebraEndX, r.ZebraEndY};
    if (!Finite(C) || !Finite(S) || !Finite(E) || !(R > 0) || !std::isfinite(R))
        return;
    const double a1 = AngleOfVector(S.xi - C.xi, S.yi - C.yi);
    const double a2 = AngleOfVector(E.xi - C.xi, E.yi - C.yi);
    if (a1 > 360 || a2 > 360)
        return;
    // The arc is recorded before its strokes are worked out, so the outline keeps it even when the
    // line below misses the circle.
    Outline.HasArc = true;
    Outline.Centre = C;
    Outline.Radius = R;
    Outline.A1 = a1;
    Outline.A2 = a2;
    Outline.Backwards = TurnDirection(a2, a1) * (r.Diverge ? -1 : 1) < 0;
    double ix = 0, iy = 0;
    // Finds where the first arc stroke starts, by following the 45 degree direction from the end
    // of the clothoid walk to the circle.
    if (!LineCircleCrossByAngleXY(X, Y, Angle - 45, C.xi, C.yi, R, ix, iy))
        return;
    const double A = AngleOfVector(ix - C.xi, iy - C.yi);
    // The angle that covers 1 m of arc: at R = 41.5 it is about 1.38 degrees. Dividing the
    // remaining angle by it gives the number of whole metres, hence of strokes.
    const double delta = DegPerRad / R;
    const double n = std::trunc(AngleDifference(A, a2) / delta);
    // A radius this large gives more strokes than a gore can hold.
    if (!(n >= 0) || n > 1e5)
        return;
    for (long i = 0; i < static_cast<long>(n); ++i) {
        const double e = r.Diverge ? A - i * delta : A + i * delta;
        ZebraStroke(Outline.ArcStrokes, Along(C, R, e), false, true);
    }
}

// Points run from s1 to s2 in that order, even when s2 is smaller. The spacing is stretched to hit
// both ends: 10 to 22.4 gives 12 segments of about 1.033 m and 13 points. Equal stations still
// give two points, and a length above 1e6 gives none.
std::vector<TRealPoint> TInterchange::OffsetPolyline(const TRoad& Road, double Offset, double s1, double s2)
{
    std::vector<TRealPoint> points;
    const double length = std::fabs(s2 - s1);
    if (!std::isfinite(length) || length > 1e6)
        return points;
    const long n = std::max(1L, std::lround(std::nearbyint(length)));
    for (long i = 0; i <= n; ++i) {
        double x = 0, y = 0;
        int k = -1, e = -1;
        Road.PointPerpToAxis(s1 + i * (s2 - s1) / n, Offset, x, y, k, e, 0);
        // A negative k marks a station at which no point was found; it is left out and its
        // neighbours are joined directly.
        if (k >= 0)
            points.push_back({x, y});
    }
    return points;
}

bool TInterchange::FindZebraEdgePoint(double x, double y, double Direction, double& X, double& Y) const
{
    const TDivergeRec& r = DivergeRec;
    const TRoad* ramp = DivergeRoad();
    if (!ramp)
        return false;
    // The target offset lies on the side opposite to DstSide: an extra width of 1.5 on side 1
    // gives -1.5.
    const double t = -(r.DstRoadWidth - r.SrcTotalRoadLane) * r.DstSide;
    TRealPoint P{x, y};
    for (int i = 0; i < MaxMoves; ++i) {
        double a = 0;
        if (ramp->KmPosOfPoint(P, a) == Undefined || !std::isfinite(a))
            return false;
        // Written before the convergence test, so after a failure X and Y may hold an intermediate
        // point; use them only when the result is true.
        X = P.xi;
        Y = P.yi;
        const double c = t - a;
        if (std::fabs(c) < 1e-8)
            return true;
        // The missing offset serves as the step length along the fixed direction, repeated until
        // it falls below 1e-8. DstSign sets which way the step goes.
        P = Along(P, c * r.DstSign, Direction);
    }
    return false;
}

// The AltMode counterpart of ZebraArc: the edge follows the ramp's axis at a constant offset,
// taken from the zebra's end point, instead of a circle about X0, Y0.
void TInterchange::ZebraArcAlt(TZebraOutline& Outline, double X, double Y, double Angle) const
{
    const TDivergeRec& r = DivergeRec;
    const TRoad* ramp = DivergeRoad();
    if (!ramp)
        return;
    const double s1 = ramp->KmPosOfPoint(TRealPoint{r.ZebraSplitX, r.ZebraSplitY});
    double o2 = 0;
    const double s2 = ramp->KmPosOfPoint(TRealPoint{r.ZebraEndX, r.ZebraEndY}, o2);
    if (s1 == Undefined || s2 == Undefined || !std::isfinite(o2))
        return;
    Outline.Polyline = OffsetPolyline(*ramp, o2, s1, s2);
    double ix = 0, iy = 0;
    if (!FindZebraEdgePoint(X, Y, Angle - 45, ix, iy))
        return;
    const double l = ramp->KmPosOfPoint(TRealPoint{ix, iy});
    if (l == Undefined)
        return;
    // Strokes go from the found edge point towards the end station in either direction: l = 120
    // and s2 = 112.6 give a span of 7.4 and 7 strokes, at 120 down to 114.
    const double span = l > s2 ? l - s2 : s2 - l;
    const double e = l > s2 ? -1 : 1;
    if (span > 1e5)
        return;
    const long count = std::lround(std::nearbyint(span));
    for (long i = 0; i < count; ++i) {
        double qx = 0, qy = 0;
        int k = -1, m = -1;
        ramp->PointPerpToAxis(l + i * e, o2, qx, qy, k, m, 0);
        if (k >= 0)
            ZebraStroke(Outline.LineStrokes, {qx, qy}, false, true);
    }
}

TInterchange::TZebraOutline TInterchange::ZebraOutline() const
{
    TZebraOutline outline;
    const TDivergeRec& r = DivergeRec;
    // Written as a negated comparison so that a NaN width is turned away together with a zero or
    // negative one.
    if (!(r.DstRoadWidth - r.SrcTotalRoadLane > 0))
        return outline;
    // The strokes collected here are thrown away; the walk is repeated for its end point and
    // angle, which both outline variants start from.
    std::vector<TZebraStroke> centre;
    double X = 0, Y = 0, Angle = 0;
    if (!ZebraKlothStrokes(centre, X, Y, Angle))
        return outline;
    if (r.AltMode)
        ZebraArcAlt(outline, X, Y, Angle);
    else
        ZebraArc(outline, X, Y, Angle);
    return outline;
}

// ---- the kept hatching ----

namespace {

// FNV-1a over bytes.
struct TFingerprint {
    uint64_t H = 1469598103934665603ull;
    void Bytes(const void* data, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) {
            H ^= b[i];
            H *= 1099511628211ull;
        }
    }
    // Hashes the bit pattern, so equality is exact: the smallest change in a coordinate gives
    // different input.
    void Real(double v) { Bytes(&v, sizeof v); }
};

}  // namespace

// Covers the inputs of the hatching: the saved record, three further values, and for both roads
// the vertices and the shoulder and pavement lines. A new input read by ZebraStrokes or
// ZebraOutline must be covered here too, or Zebra() would go on returning the old drawing after it
// changes.
uint64_t TInterchange::ZebraFingerprint() const
{
    TFingerprint f;
    TMemoryStream record;
    SaveToStream(record);
    f.Bytes(record.Memory(), static_cast<size_t>(record.DataSize()));
    const TDivergeRec& d = DivergeRec;
    for (const double v : {double(d.DstApoklisi), double(d.DstSign), double(d.DetectedOrMoved)})
        f.Real(v);
    for (const TRoad* road : {MainRoad(), DivergeRoad()}) {
        // A missing road is hashed as -1, which keeps it distinct from a road with no vertices;
        // missing lines are treated likewise below.
        f.Real(road ? road->PICount() : -1);
        if (!road)
            continue;
        f.Real(road->Calculated);
        for (int i = 0; i < road->PICount(); ++i) {
            const TRoadPI* pi = road->iPI(i);
            f.Real(pi->X);
            f.Real(pi->Y);
            f.Real(pi->KKiloPos);
        }
        for (const int id : {245, -245, 51, -51}) {
            const TParLine* line = road->ParLineByID(id);
            f.Real(line ? line->Count() : -1);
            if (!line)
                continue;
            for (int i = 0; i < line->Count(); ++i) {
                const TParPoint* p = line->iPoint(i);
                f.Real(p->_Xth);
                f.Real(p->_W);
                f.Real(p->_X);
                f.Real(p->_Y);
            }
        }
    }
    return f.H;
}

// The fingerprint is computed at each call, but the strokes only when it differs from the kept
// one. The reference points at the kept member, so a later call after a change replaces what the
// caller sees.
const TInterchange::TZebraDrawing& TInterchange::Zebra() const
{
    const uint64_t key = ZebraFingerprint();
    // FZebraKept covers the first call, when FZebraFingerprint does not yet describe a drawing.
    if (!FZebraKept || key != FZebraFingerprint) {
        FZebra.Strokes = ZebraStrokes();
        FZebra.Outline = ZebraOutline();
        FZebraFingerprint = key;
        FZebraKept = true;
    }
    return FZebra;
}

}  // namespace vialtro
