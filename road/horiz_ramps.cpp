// THoriz: the end vertices of ramps on the edge lines of the roads they
// join, the main road's curve at a ramp end, and the widths of lines before
// a junction widened them.
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/junction_ramps.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>
#include <utility>

namespace vialtro {

namespace {

double Direction(double x1, double y1, double x2, double y2) { return AngleOfVector(x2 - x1, y2 - y1); }

}  // namespace

// Places one end of a ramp on line aID while K2 and K3 stay fixed. The end and the angle at K2
// depend on each other, so up to five passes compute the tangent length from the angle and then
// the end from that length. There is no convergence test; false means that the line gave no point.
bool THoriz::InitEndofRamp(const TRoad& aRoad, bool firstSide, int aID, int sgnFwd, const TRampOptions& options,
                           double K2X, double K2Y, double K3X, double K3Y, double& endX, double& endY, double inWidth,
                           bool symmetric, bool single) const
{
    const double s = aRoad.KmPosOfPoint(TRealPoint{K2X, K2Y});
    bool ok = RampEndLinePoint(aRoad, aID, inWidth, s + sgnFwd * 10, endX, endY);
    auto delta = [&] {
        return AngleDifference(Direction(K2X, K2Y, endX, endY), Direction(K2X, K2Y, K3X, K3Y));
    };
    double D = delta();
    for (int pass = 0; pass < 5 && ok; ++pass) {
        // D is the angle between the two legs, while TangentLength takes the turn, 180 - D: legs
        // at 120 give 60.
        const double T = options.TangentLength(180 - D, firstSide, symmetric, single) - options.D1Length;
        ok = RampEndLinePoint(aRoad, aID, inWidth, s + sgnFwd * T, endX, endY);
        D = delta();
    }
    return ok;
}

namespace {

double AngleAtK2(double K1X, double K1Y, double K2X, double K2Y, double K3X, double K3Y)
{
    return AngleDifference(Direction(K2X, K2Y, K1X, K1Y), Direction(K2X, K2Y, K3X, K3Y));
}

// The road's azimuth at the station, turned round for a road followed
// backwards (forward sign > 0 points from the end towards the crossing).
double RampDirection(const TRoad& road, double s, int sgnFwd)
{
    TRealPoint axis;
    double a = road.ItemsofAxis(s, axis);
    if (a != Undefined && sgnFwd > 0)
        a = NormalizeAngle360(a + 180);
    return a;
}

}  // namespace

// Five passes repeat one cycle: K1 and K3 go to the roads' lines at the tangent lengths of the
// present angle, K2 goes to the crossing of the two road directions, and the angle is measured
// again. K2 must hold a starting point on entry, since both stations are counted from it.
void THoriz::InitK1toK3ofRamp(const TRoad& Road1, const TRoad& Road2, bool myDiverge, int plID, int Sign1,
                              int Sign2, int SgnFwd1, int SgnFwd2, const TDirectRampOptions& Options, double& K1X,
                              double& K1Y, double& K2X, double& K2Y, double& K3X, double& K3Y, double InWidth1,
                              double InWidth2) const
{
    double angle = 90;
    for (int pass = 0; pass < 5; ++pass) {
        const double T1 = Options.TangentLength(angle, myDiverge, false, false) - Options.D1Length;
        const double T3 = Options.TangentLength(angle, !myDiverge, false, false) - Options.D1Length;
        // With K2 at station 500, a forward sign of -1 and T1 = 80, the end goes to 420.
        const double s1 = Road1.KmPosOfPoint(TRealPoint{K2X, K2Y}) + SgnFwd1 * T1;
        const double s3 = Road2.KmPosOfPoint(TRealPoint{K2X, K2Y}) + SgnFwd2 * T3;
        RampEndLinePoint(Road1, plID * Sign1, InWidth1, s1, K1X, K1Y);
        RampEndLinePoint(Road2, plID * Sign2, InWidth2, s3, K3X, K3Y);
        const double d1 = RampDirection(Road1, s1, SgnFwd1), d3 = RampDirection(Road2, s3, SgnFwd2);
        // An end past a road's end has no direction: the vertex stays.
        if (d1 == Undefined || d3 == Undefined)
            break;
        const double a1 = DegToRad(d1), a3 = DegToRad(d3);
        // K2 is the preset answer, so without a finite crossing the vertex keeps its place for the
        // next pass.
        double x = K2X, y = K2Y;
        SegmentsCrossPointXY(K1X, K1Y, K1X + 3 * T1 * std::cos(a1), K1Y + 3 * T1 * std::sin(a1), K3X, K3Y,
                             K3X + 3 * T3 * std::cos(a3), K3Y + 3 * T3 * std::sin(a3), 1e-6, x, y);
        if (x != Undefined && y != Undefined && std::isfinite(x) && std::isfinite(y)) {
            K2X = x;
            K2Y = y;
        }
        angle = 180 - AngleAtK2(K1X, K1Y, K2X, K2Y, K3X, K3Y);
    }
}

// The same cycle as InitK1toK3ofRamp, but run until both legs match their tangent lengths to 1e-6,
// for at most 32 passes. All three vertices must hold usable positions on entry, because the first
// angle is measured from them. The caller gets no sign of whether the passes converged.
void THoriz::RefineRampVertices(const TRoad& Road1, const TRoad& Road2, bool myDiverge, bool EndMode1,
                                bool EndMode3, int LineFactor1, int LineFactor2, int SgnFwd1, int SgnFwd2,
                                const TDirectRampOptions& Options, double& K1X, double& K1Y, double& K2X,
                                double& K2Y, double& K3X, double& K3Y, double Offset1, double Offset3) const
{
    const double CL = Options.D1Length;
    // One end: its vertex at distance T from K2 on the road's line, and the
    // second point Q of its direction 2 d beyond it.
    auto placeEnd = [&](const TRoad& road, bool mode, int factor, int sgnFwd, double offset, double T, double d,
                        double& KX, double& KY, double& QX, double& QY) {
        PointOnLineAtDistXY(1, T, K2X, K2Y, KX, KY, KX, KY);
        const double s = road.KmPosOfPoint(TRealPoint{KX, KY});
        RampEndLinePoint(road, factor * 245, offset, s, KX, KY);
        const double direction = RampDirection(road, s, sgnFwd);
        if (!mode && direction != Undefined) {
            const double a = DegToRad(direction);
            QX = KX + 2 * d * std::cos(a);
            QY = KY + 2 * d * std::sin(a);
        } else {
            // Here the direction is the chord of the line over D1Length towards the crossing, used
            // on request or when the axis has no direction.
            double bx = KX, by = KY;
            RampEndLinePoint(road, factor * 245, offset, s - sgnFwd * CL, bx, by);
            PointOnLineAtDistXY(1, 2 * d, KX, KY, bx, by, QX, QY);
        }
    };
    double gamma = AngleAtK2(K1X, K1Y, K2X, K2Y, K3X, K3Y);
    for (int pass = 0; pass < 32; ++pass) {
        const double T1 = Options.TangentLength(180 - gamma, myDiverge, false, false);
        const double T3 = Options.TangentLength(180 - gamma, !myDiverge, false, false);
        double Q1X = 0, Q1Y = 0, Q3X = 0, Q3Y = 0;
        placeEnd(Road1, EndMode1, LineFactor1, SgnFwd1, Offset1, T1, T1 - CL, K1X, K1Y, Q1X, Q1Y);
        placeEnd(Road2, EndMode3, LineFactor2, SgnFwd2, Offset3, T3, T3 - CL, K3X, K3Y, Q3X, Q3Y);
        double x = K2X, y = K2Y;
        SegmentsCrossPointXY(K1X, K1Y, Q1X, Q1Y, K3X, K3Y, Q3X, Q3Y, 1e-6, x, y);
        if (x != Undefined && y != Undefined && std::isfinite(x) && std::isfinite(y)) {
            K2X = x;
            K2Y = y;
        }
        gamma = AngleAtK2(K1X, K1Y, K2X, K2Y, K3X, K3Y);
        // T1 and T3 belong to the angle before K2 moved, so agreement means that the last move no
        // longer changed the lengths.
        if (std::fabs(Distance2D(K1X, K1Y, K2X, K2Y) - T1) < 1e-6 &&
            std::fabs(Distance2D(K3X, K3Y, K2X, K2Y) - T3) < 1e-6)
            break;
    }
}

// Looks for the points at one station distance l from P along both roads whose chord passes at
// distance c from P. K1 and K3 are written during the search, so they can be relied on only when
// the result is true.
bool THoriz::FindChordAtDistance(const TRoad& Road1, const TRoad& Road2, int Id1, int Id2, int SgnFwd1,
                                 int SgnFwd2, TRealPoint P, double c, TRealPoint& K1, TRealPoint& K3,
                                 double Offset1, double Offset3) const
{
    const double s1 = Road1.KmPosOfPoint(P);
    const double s3 = Road2.KmPosOfPoint(P);
    if (s1 == Undefined || s3 == Undefined || !std::isfinite(c))
        return false;
    double l = c;
    double h = Undefined;
    for (int pass = 0; pass < 30; ++pass) {
        if (!RampEndLinePoint(Road1, Id1, Offset1, s1 + SgnFwd1 * l, K1.xi, K1.yi) ||
            !RampEndLinePoint(Road2, Id2, Offset3, s3 + SgnFwd2 * l, K3.xi, K3.yi))
            return false;
        h = c - std::fabs(SignedDistToLineXY(K1.xi, K1.yi, K3.xi, K3.yi, P.xi, P.yi));
        if (std::fabs(h) < 1e-4)
            break;
        // The shortfall is added to l. For straight roads crossing at right angles at P, with the
        // axes as lines and c = 10, the first chord lies at 7.07, then l = 12.93 gives 9.14, and l
        // settles near 14.14.
        l += h;
    }
    return std::fabs(h) < 0.01;
}

// Moves K1 and K2 while K3 stays, until K1 lies one tangent length from K2 within 1e-6. True means
// that this was reached; after 32 passes or without an axis direction the result is false, and the
// vertices stay where the passes left them.
bool THoriz::FinalEndofRamp(const TRoad& aRoad, bool myDiverge, bool outer, int plID, int sgnFwd,
                            const TRampOptions& options, double& K1X, double& K1Y, double& K2X, double& K2Y,
                            double& K3X, double& K3Y, double inWidth, bool symmetric, bool single) const
{
    const double CL = options.D1Length;
    auto delta = [&] {
        return AngleDifference(Direction(K2X, K2Y, K1X, K1Y), Direction(K2X, K2Y, K3X, K3Y));
    };
    double D = delta();
    for (int pass = 0; pass < 32; ++pass) {
        const double T = options.TangentLength(180 - D, myDiverge, symmetric, single);
        const double T0 = T - CL;
        PointOnLineAtDistXY(1, T, K2X, K2Y, K1X, K1Y, K1X, K1Y);
        const double s = aRoad.KmPosOfPoint(TRealPoint{K1X, K1Y});
        double qx = 0, qy = 0;
        RampEndLinePoint(aRoad, plID, inWidth, s, K1X, K1Y);
        // An end that is not outer leaves along the road's axis direction; an outer one follows
        // the chord of the edge line over D1Length instead.
        if (!outer) {
            const double a = RampDirection(aRoad, s, sgnFwd);
            if (a == Undefined)
                return false;
            qx = K1X + 2 * T0 * std::cos(DegToRad(a));
            qy = K1Y + 2 * T0 * std::sin(DegToRad(a));
        } else {
            double q0x = K1X, q0y = K1Y;
            RampEndLinePoint(aRoad, plID, inWidth, s - sgnFwd * CL, q0x, q0y);
            PointOnLineAtDistXY(1, 2 * T0, K1X, K1Y, q0x, q0y, qx, qy);
        }
        double px = 0, py = 0;
        // This line runs from K3 through K2 to a distance of 2 T, so the new K2 slides along the
        // far leg and the direction at K3 is kept.
        PointOnLineAtDistXY(1, 2 * T, K3X, K3Y, K2X, K2Y, px, py);
        double cx = K2X, cy = K2Y;
        SegmentsCrossPointXY(K1X, K1Y, qx, qy, K3X, K3Y, px, py, 1e-6, cx, cy);
        if (cx != Undefined && cy != Undefined) {
            K2X = cx;
            K2Y = cy;
        }
        D = delta();
        if (std::fabs(Distance2D(K1X, K1Y, K2X, K2Y) - T) < 1e-6)
            return true;
    }
    return false;
}

// Tells on which side of the main road's curve the ramp end lies. For sign 1 a left turn is outer
// and any other inner; sign -1 is the reverse. An inner end gets the radius at that station, and
// the egg is used below 5000: 800 uses it, 6000 does not. Without a vertex at the station the
// results stay at false and 0.
void THoriz::CurveEvaluation(const TRoad& mainRoad, int sign, double endX, double endY, bool& outer, bool& useEgg,
                             double& eggR) const
{
    eggR = 0;
    outer = useEgg = false;
    const double s = mainRoad.KmPosOfPoint(TRealPoint{endX, endY});
    double x = 0, y = 0;
    int k = -1, j = -1;
    mainRoad.ItemsofAxis(s, x, y, k, j, 0);
    TRoadPI* pi = k >= 0 && j >= 0 ? mainRoad.iPI(k) : nullptr;
    if (!pi)
        return;
    const bool left = pi->LeftTurnKor();
    outer = (sign == 1 && left) || (sign == -1 && !left);
    if ((sign == -1 && left) || (sign == 1 && !left)) {
        if (const TKorElement* e = pi->Element(j))
            eggR = e->RadiusAtKiloPos(s);
        useEgg = eggR < 5000;
    }
}

// A width entry made by an interchange would give the width it set, so the reading is repeated at
// that interchange's start: inside one from 300 to 400, station 350 returns the width before 300.
// An interchange involved as first is stepped over without looking at its end.
double THoriz::FindWidthBeforeInterchange(const TParLine& myParLine, double myXth) const
{
    const TRoad* road = myParLine.Road();
    if (!road)
        return Undefined;
    int prev = -1, at = -1, code = 2;
    const double w = road->DiaplatBefore(myXth, myParLine.ID, prev, at, code);
    if (prev < 0)
        return w;
    const auto* inter = dynamic_cast<const TInterchange*>(road->DiaplatList[static_cast<size_t>(prev)]->CreatedBy);
    if (inter && (inter->IsInvolvedAsFirst() || myXth < inter->EndXth()))
        return road->DiaplatBefore(inter->StartXth(), myParLine.ID, prev, at, code);
    return w;
}

// Works as FindWidthBeforeInterchange does, but start and end are asked for this road, because a
// junction has stations on two roads. Past the junction's end the width read first is returned.
double THoriz::FindWidthBeforeIntersection(const TParLine& myParLine, double myXth) const
{
    const TRoad* road = myParLine.Road();
    if (!road)
        return Undefined;
    int prev = -1, at = -1, code = 2;
    const double w = road->DiaplatBefore(myXth, myParLine.ID, prev, at, code);
    if (prev < 0)
        return w;
    const auto* crossing =
        dynamic_cast<const TIntersection*>(road->DiaplatList[static_cast<size_t>(prev)]->CreatedBy);
    if (crossing && myXth < crossing->EndXth(road))
        return road->DiaplatBefore(crossing->StartXth(road), myParLine.ID, prev, at, code);
    return w;
}

namespace {

// Element i of a vertex; negative indexes count from the end.
const TKorElement* ElementAt(const TRoadPI& pi, int i)
{
    return pi.Element(i < 0 ? pi.ElementCount() + i : i);
}

// The target keeps its value when the element is not an arc, so the record changes only by what is
// found; ReadParameter does likewise.
void ReadRadius(const TRoadPI& pi, int i, double& r)
{
    if (const auto* arc = dynamic_cast<const TCycleElement*>(ElementAt(pi, i)))
        r = arc->R;
}

void ReadParameter(const TRoadPI& pi, int i, double& a)
{
    if (const auto* t = dynamic_cast<const TTransitionFields*>(ElementAt(pi, i)))
        a = t->A;
}

}  // namespace

// The counterpart of LayoutDivergeVertices: it reads the record back from the element positions
// which that function fills for the classic curve and the egg, so a change to the order in one
// must be made in the other.
void ReadBackDivergeCurve(TInterchange& inter, const TRoadPI& K2, const TRoadPI& K3)
{
    TDivergeRec& d = inter.DivergeRec;
    d.DstAngle = 180 - (d.UseEgg ? K3.Beta : K2.Beta);
    if (d.UseEgg) {
        // The egg group has five elements. The arc of DstRadius is the fourth, index -2, or the
        // second, index 1, when the road runs inversed.
        if (d.DstInversed)
            ReadRadius(K3, 1, d.DstRadius);
        else
            ReadRadius(K2, -2, d.DstRadius);
    } else if (K2.KorType == KorClassic || !d.DstInversed) {
        ReadRadius(K2, 1, d.DstRadius);
    } else {
        ReadRadius(K3, -2, d.DstRadius);
    }
    if (d.UseEgg) {
        const TRoadPI& w = d.DstInversed ? K3 : K2;
        ReadParameter(w, d.DstInversed ? -1 : 0, d.DstParam);
        ReadParameter(w, d.DstInversed ? 0 : -1, d.DstParam2);
    } else if (d.DstInversed) {
        ReadParameter(K2, -1, d.DstParam);
        if (K2.KorType == KorClassic)
            ReadParameter(K2, 0, d.DstParam2);
        else
            ReadParameter(K3, -3, d.DstParam2);
    } else {
        ReadParameter(K2, 0, d.DstParam);
        ReadParameter(K2, -1, d.DstParam2);
    }
}

namespace {

void SetTransition(TRoadPI& pi, int i, double A, double L, double e)
{
    if (auto* t = dynamic_cast<TTransitionFields*>(pi.Element(i))) {
        t->A = A;
        t->L = L;
        t->e = e;
    }
}

void SetRadius(TRoadPI& pi, int i, double R)
{
    if (auto* arc = dynamic_cast<TCycleElement*>(pi.Element(i)))
        arc->R = R;
}

// The length and shift of the clothoid of parameter A on R.
void Kloth(double R, double A, double& L, double& e)
{
    L = e = 0;
    KlothParams(R, A, L, e, 0);
}

void CurveKind(TRoadPI* pi, int32_t korType)
{
    if (!pi)
        return;
    pi->KorType = korType;
    pi->DefaultElements();
}

void MoveTo(TRoadPI* pi, const TRealPoint& at)
{
    if (!pi)
        return;
    pi->X = at.xi;
    pi->Y = at.yi;
}

}  // namespace

// A new road gets its vertices here in road order; otherwise those in v are reused. Elements are
// set first, through G for the egg and H for its auxiliary vertex, and positions last. With
// eggShift an existing road gains a vertex, and the names in v move along by one.
void LayoutDivergeVertices(bool newRoad, bool eggShift, bool k1OnPoint, TInterchange& inter, double firstR,
                           const TRealPoint& K2At, const TRealPoint& K3At, const TRealPoint& K4At,
                           TDivergeVertices& v)
{
    TRoad* road = inter.DivergeRoad();
    if (newRoad && !road)
        return;
    const TDivergeRec& d = inter.DivergeRec;
    if (newRoad)
        v.K1 = road->NewPI();
    CurveKind(v.K1, KorClassic);

    TRoadPI* G = nullptr;
    TRoadPI* H = nullptr;
    if (!d.UseEgg) {
        if (newRoad) {
            v.K2 = road->NewPI();
            CurveKind(v.K2, KorClassic);
            v.K3 = road->NewPI();
            CurveKind(v.K3, KorClassic);
        }
        // A classic curve has transition, arc and transition at 0, 1 and 2; an inversed road meets
        // them the other way round, so DstParam goes to 2.
        const int entry = d.DstInversed ? 2 : 0, exit = d.DstInversed ? 0 : 2;
        double L1, e1, L2, e2;
        Kloth(d.DstRadius, d.DstParam, L1, e1);
        Kloth(d.DstRadius, d.DstParam2, L2, e2);
        if (v.K2 && v.K2->KorType == KorClassic) {
            SetTransition(*v.K2, entry, d.DstParam, L1, e1);
            SetRadius(*v.K2, 1, d.DstRadius);
            SetTransition(*v.K2, exit, d.DstParam2, L2, e2);
        }
    } else {
        if (newRoad) {
            v.K2 = road->NewPI();
            v.K3 = road->NewPI();
            v.K4 = road->NewPI();
            CurveKind(v.K4, KorClassic);
        }
        if (!eggShift) {
            G = d.DstInversed ? v.K3 : v.K2;
            H = d.DstInversed ? v.K2 : v.K3;
        } else {
            // K1 and K2 are used here because the vertex added below becomes the new K1, and these
            // two then become K2 and K3.
            G = d.DstInversed ? v.K2 : v.K1;
            H = d.DstInversed ? v.K1 : v.K2;
        }
        if (G) {
            CurveKind(G, KorEgg);
            // The group read from its far end when the road runs inversed.
            auto at = [&](int i) { return d.DstInversed ? 4 - i : i; };
            SetTransition(*G, at(0), 0, 0, 0);
            SetRadius(*G, at(1), firstR);
            double L2, e2;
            Kloth(d.DstRadius, d.DstParam2, L2, e2);
            if (auto* egg = dynamic_cast<TEggElement*>(G->Element(at(2)))) {
                egg->R1 = d.DstInversed ? d.DstRadius : firstR;
                egg->R2 = d.DstInversed ? firstR : d.DstRadius;
            }
            if (auto* arc = dynamic_cast<TCycleElement*>(G->Element(at(3)))) {
                arc->R = d.DstRadius;
                (d.DstInversed ? arc->e1 : arc->e2) = e2;
            }
            SetTransition(*G, at(4), d.DstParam2, L2, e2);
        }
        CurveKind(H, KorAuxiliary);
    }

    if (newRoad) {
        MoveTo(v.K2, K2At);
        MoveTo(v.K3, K3At);
        if (d.UseEgg)
            MoveTo(v.K4, K4At);
        return;
    }
    // A K1 within 0.001 of the interchange point counts as unmoved. Without a shift an existing
    // plain curve then keeps its positions, while an egg still gets K2 and K3.
    const bool M = k1OnPoint && v.K1 && std::hypot(v.K1->X - inter.X, v.K1->Y - inter.Y) > 0.001;
    if (!M && !eggShift) {
        if (d.UseEgg) {
            MoveTo(v.K2, K2At);
            MoveTo(v.K3, K3At);
        }
    } else if (!d.UseEgg) {
        MoveTo(v.K2, K2At);
        if (inter.AllowEditFields() && d.DetectedOrMoved)
            MoveTo(v.K3, K3At);
    } else {
        if (eggShift && road) {
            TRoadPI* added = nullptr;
            if (!d.DstInversed) {
                // A road that is not inversed grows at its front, an inversed one at its back. G
                // and H hold the old vertices, so v can be renamed without losing them.
                added = road->NewPI(0);
                v.K2 = G;
                v.K3 = H;
                if (v.K2)
                    added->TopLabel = v.K2->TopLabel;
                road->RenumberTopLabels(1, true);
            } else {
                added = road->NewPI();
                v.K2 = H;
                v.K3 = G;
                road->RenumberTopLabels(road->PICount() - 1, true);
            }
            v.K1 = added;
            CurveKind(v.K1, KorClassic);
            MoveTo(v.K2, K2At);
        }
        MoveTo(v.K3, K3At);
    }
}

// One handler is shared by all callers and is set through the returned reference; while it is
// empty, AskForInterQuarter returns 0.
TInterQuarterDialog& InterQuarterDialog()
{
    static TInterQuarterDialog dialog;
    return dialog;
}

// Returns the chosen quarters as bits 1, 2, 4 and 8, or 0 for none. On 0 the ramp options stay as
// they were, though FlippedRoad2 is already set; otherwise Loop decides whether the loop or the
// direct set is written.
int THoriz::AskForInterQuarter(TRoad& Road1, TRoad& Road2, int Quarter, double xt, double yt, bool Loop,
                               bool& FlippedRoad2, TDirectRampOptions& O1, TDirectRampOptions& O2,
                               TDirectRampOptions& O3, TDirectRampOptions& O4, TLoopOptions& L1, TLoopOptions& L2,
                               TLoopOptions& L3, TLoopOptions& L4) const
{
    const TRealPoint T{xt, yt};
    const double s1 = Road1.KmPosOfPoint(T);
    const double s2 = Road2.KmPosOfPoint(T);
    // Each road's axis point 50 m either side of the crossing; a station
    // off the road has no vertex.
    auto axisPoint = [](const TRoad& road, double s, TRealPoint& p) {
        int koryfi = -1;
        if (s == Undefined)
            return false;
        road.ItemsofAxis(s, p, koryfi);
        return koryfi >= 0;
    };
    TRealPoint A1, B1, A2, B2;
    // Undefined is tested before the 50 is applied, as Undefined - 50 would no longer be
    // recognised.
    const bool hasA1 = axisPoint(Road1, s1 == Undefined ? Undefined : s1 - 50, A1);
    const bool hasB1 = axisPoint(Road1, s1 == Undefined ? Undefined : s1 + 50, B1);
    const bool hasA2 = axisPoint(Road2, s2 == Undefined ? Undefined : s2 - 50, A2);
    const bool hasB2 = axisPoint(Road2, s2 == Undefined ? Undefined : s2 + 50, B2);
    double d = 0;
    Road1.KmPosOfPoint(A2, d);
    FlippedRoad2 = d < 0;
    int available = 15;
    if (!hasA1)
        available &= ~(1 | 2);
    if (!hasB1)
        available &= ~(4 | 8);
    // A missing axis point removes the two quarters beside it: without A1 alone, 15 becomes 12.
    // For Road2 the pair depends on the flip, and these tests use the points as first read, before
    // the swap below.
    if (!hasA2)
        available &= FlippedRoad2 ? ~(1 | 4) : ~(2 | 8);
    if (!hasB2)
        available &= FlippedRoad2 ? ~(2 | 8) : ~(1 | 4);
    if (FlippedRoad2)
        std::swap(A2, B2);

    const TInterQuarterDialog& dialog = InterQuarterDialog();
    if (!dialog)
        return 0;
    TInterQuarterRequest request;
    request.Quarter = Quarter & available;
    request.Available = available;
    request.Loop = Loop;
    auto mid = [](TRealPoint a, TRealPoint b) { return TRealPoint{(a.xi + b.xi) / 2, (a.yi + b.yi) / 2}; };
    request.Labels[0] = mid(A1, B2);
    request.Labels[1] = mid(A1, A2);
    request.Labels[2] = mid(B2, B1);
    request.Labels[3] = mid(B1, A2);
    request.View = Road1.GetGrx();
    TDirectRampOptions O[4];
    TLoopOptions L[4];
    for (int q = 0; q < 4; ++q) {
        O[q] = DirectRampDefaults();
        L[q] = LoopDefaults();
    }
    // Masked again, so that a quarter the roads cannot hold is dropped even if the dialog returns
    // it.
    const int chosen = dialog(request, O, L) & available;
    if (chosen == 0)
        return 0;
    if (Loop) {
        L1 = L[0];
        L2 = L[1];
        L3 = L[2];
        L4 = L[3];
    } else {
        O1 = O[0];
        O2 = O[1];
        O3 = O[2];
        O4 = O[3];
    }
    return chosen;
}

}  // namespace vialtro
