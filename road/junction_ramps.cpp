// THoriz: loops and direct ramps in the quarters of the crossing of two
// roads, each a new road of the plan joined to both roads by interchanges;
// and a road end on another road turned into a diverging and a merging
// branch joined by a merge.
#include "road/junction_ramps.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_curve.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

TRampQuarter DecodeRampQuarter(int quarter, bool flipped, bool loop)
{
    // A quarter outside 1 to 4 sets just the two values of road 2; the others keep the defaults of
    // the type.
    TRampQuarter q;
    if (quarter < 1 || quarter > 4) {
        q.SgnFwd2 = flipped ? 1 : -1;
        q.Side2 = flipped ? -1 : 1;
        return q;
    }
    // Quarter 1 gives SgnFwd1 -1, SgnFwd2 1 and -1 for both sides. Flipping road 2 turns its
    // direction to -1 and its side to 1, and leaves road 1's values alone.
    q.SgnFwd1 = quarter == 3 || quarter == 4 ? 1 : -1;
    q.SgnFwd2 = quarter == 1 || quarter == 3 ? 1 : -1;
    if (flipped)
        q.SgnFwd2 = -q.SgnFwd2;
    q.Side1 = quarter == 1 || quarter == 3 ? -1 : 1;
    q.Side2 = (quarter == 1 || quarter == 2) != flipped ? -1 : 1;
    // FirstSide tells that the ramp begins at road 1. In each quarter a loop and a direct ramp
    // have opposite values, so they run opposite ways between the roads.
    q.FirstSide = loop ? quarter == 1 || quarter == 4 : quarter == 2 || quarter == 3;
    return q;
}

bool ConvertRoadEnds(TRoad& Road1, TRoad& Road2, const std::function<bool(TRoad& Main, TRoadPI& K)>& convert)
{
    // Tries both ends of road 2 against road 1, then both ends of road 1 against road 2. The
    // vertex is asked for afresh each time, since a conversion may have changed the road. The call
    // stands before "|| made", so that an earlier success does not skip it.
    bool made = false;
    TRoad* roads[2] = {&Road1, &Road2};
    for (int m = 0; m < 2; ++m)
        for (const int end : {0, -1})
            if (TRoadPI* K = roads[1 - m]->iPI(end))
                made = convert(*roads[m], *K) || made;
    return made;
}

bool IsLaneSide(bool firstSide, int side) { return (firstSide && side == 1) || (!firstSide && side == -1); }

bool RampEndLinePoint(const TRoad& road, int id, double inWidth, double s, double& x, double& y)
{
    // A given width stands for the line as a constant offset from the axis, which leaves out the
    // lanes of interchanges already there, and the answer is then true. Undefined falls back to
    // the line itself, which may be missing or have no width at s.
    if (inWidth != Undefined) {
        int koryfi = 0, element = 0;
        road.PointPerpToAxis(s, inWidth, x, y, koryfi, element, 0);
        return true;
    }
    const TParLine* line = road.ParLineByID(id);
    double w = 0;
    return line && line->GetWidthXYAtXth(s, w, x, y);
}

namespace {

// The shift of the clothoid of parameter A on R; 0 for none.
double Shift(double R, double A)
{
    // A parameter or radius of 0 or less, or one KlothParams refuses, counts as a curve without
    // clothoid.
    double L = 0, e = 0;
    if (A <= 0 || R <= 0 || !KlothParams(R, A, L, e, 0))
        return 0;
    return e;
}

double ConsecutiveRadius(TRealPoint a, TRealPoint b, TRealPoint c, TRealPoint d, double e1, double e2)
{
    return RadiusForConsecutiveCurvesXY(a.xi, a.yi, b.xi, b.yi, c.xi, c.yi, d.xi, d.yi, e1, e2);
}

}  // namespace

// Places the first corners of a loop: K2 and K4 lie 2r from the crossing along the two lines, and
// K3 completes the parallelogram. True tells that the third pass still raised r; the corners are
// then those of the r before that.
bool InitLoopCorners(const TRoad& road1, const TRoad& road2, int id1, int id2, int sgnFwd1, int sgnFwd2,
                     TRealPoint C, double R, double A1, double A2, TRealPoint& K2, TRealPoint& K4, TRealPoint& K3,
                     double inWidth1, double inWidth2)
{
    const double s1 = road1.KmPosOfPoint(C);
    const double s2 = road2.KmPosOfPoint(C);
    double r = R;
    bool changed = true;
    for (int pass = 0; pass < 3 && changed; ++pass) {
        changed = false;
        const bool found2 = RampEndLinePoint(road1, id1, inWidth1, s1 + sgnFwd1 * 2 * r, K2.xi, K2.yi);
        const bool found4 = RampEndLinePoint(road2, id2, inWidth2, s2 + sgnFwd2 * 2 * r, K4.xi, K4.yi);
        // With C at (0, 0), K2 at (200, 0) and K4 at (0, 200), K3 comes to (200, 200). If either
        // point was not found, K3 keeps its former value.
        if (found2 && found4)
            K3 = TRealPoint{K2.xi + K4.xi - C.xi, K2.yi + K4.yi - C.yi};
        const double rho1 = ConsecutiveRadius(C, K2, K3, K4, Shift(r, A1), 0);
        // A fitting radius above 0.99 r asks for another pass with a larger r: for r 100 a rho1 of
        // 120 gives 121.2. The test of rho2 below already uses the raised value.
        if (std::isfinite(rho1) && rho1 > 0.99 * r) {
            r = rho1 / 0.99;
            changed = true;
        }
        const double rho2 = ConsecutiveRadius(K2, K3, K4, C, 0, Shift(r, A2));
        if (std::isfinite(rho2) && rho2 > 0.99 * r) {
            r = rho2 / 0.99;
            changed = true;
        }
    }
    return changed;
}

void PushLoopMiddleVertex(double m, TRealPoint K1, TRealPoint K2, TRealPoint K4, TRealPoint K5, double R,
                          double A1, double A2, TRealPoint& K3)
{
    // The push grows as the shortfall shrinks, so that small ones settle.
    auto step = [&](double rho) {
        // With R 50 and m 0, a rho of 45 gives a push of 15, one of 49.9 gives 0.3 doubled to 0.6,
        // and one of 49.99 gives 0.03, raised to 0.06 and then to 0.24.
        double d = (R - rho + m) * 3;
        if (d < 0.5)
            d *= 2;
        if (d < 0.1)
            d *= 4;
        return d;
    };
    auto away = [](TRealPoint from, TRealPoint to, double d, double& dx, double& dy) {
        const double len = Distance2D(from.xi, from.yi, to.xi, to.yi);
        // Points that coincide give no direction, so nothing is added.
        if (len <= 0 || !std::isfinite(len))
            return;
        dx += d * (to.xi - from.xi) / len;
        dy += d * (to.yi - from.yi) / len;
    };
    const double e1 = Shift(R, A1), e2 = Shift(R, A2);
    // Both radii are measured on the same K3 and their pushes summed before it moves: a short
    // first pair drives it away from K2, a short second pair away from K4. It ends when neither
    // pushes, or after ten passes without a sign that the radius was reached; LoopCurvesFit
    // decides that.
    for (int pass = 0; pass < 10; ++pass) {
        double dx = 0, dy = 0;
        const double rho1 = ConsecutiveRadius(K1, K2, K3, K4, e1, 0);
        if (std::isfinite(rho1) && rho1 < R + m)
            away(K2, K3, step(rho1), dx, dy);
        const double rho2 = ConsecutiveRadius(K2, K3, K4, K5, 0, e2);
        if (std::isfinite(rho2) && rho2 < R + m)
            away(K4, K3, step(rho2), dx, dy);
        K3.xi += dx;
        K3.yi += dy;
        if (dx == 0 && dy == 0)
            break;
    }
}

bool LoopCurvesFit(double m, TRealPoint K1, TRealPoint K2, TRealPoint K3, TRealPoint K4, TRealPoint K5, double R,
                   double A1, double A2)
{
    const double rho1 = ConsecutiveRadius(K1, K2, K3, K4, Shift(R, A1), 0);
    // Each pair of neighbouring curves is tested with the clothoid at its outer end; the middle of
    // a loop has none.
    const double rho2 = ConsecutiveRadius(K2, K3, K4, K5, 0, Shift(R, A2));
    // A radius that is no number fits nothing.
    return !(rho1 < R + m) && !(rho2 < R + m) && std::isfinite(rho1) && std::isfinite(rho2);
}

// Fills K with the loop's five vertices from road 1 to road 2, whichever way it will be driven,
// and returns the number of passes. When no pass fits, K holds the last attempt.
int SearchLoopVertices(const THoriz& plan, const TRoad& road1, const TRoad& road2, const TRampQuarter& q,
                       const TRampOptions& options, TRealPoint C, double inWidth1, double inWidth2,
                       TRealPoint (&K)[5])
{
    const double R = options.DstRadius;
    double A1 = options.DstParam, A2 = options.DstParam2;
    // A1 belongs to the end where the ramp begins. If that is road 2, the two change places here,
    // and CreateLoopBetween later turns the vertices round to match.
    if (!q.FirstSide)
        std::swap(A1, A2);
    const int id1 = 245 * q.Side1, id2 = 245 * q.Side2;
    double m = 0;
    int passes = 0;
    for (;;) {
        ++passes;
        InitLoopCorners(road1, road2, id1, id2, q.SgnFwd1, q.SgnFwd2, C, R, A1, A2, K[1], K[3], K[2], inWidth1,
                        inWidth2);
        // The ends are sought against SgnFwd, opposite to the direction in which InitLoopCorners
        // went from the crossing to K[1] and K[3].
        plan.InitEndofRamp(road1, q.FirstSide, id1, -q.SgnFwd1, options, K[1].xi, K[1].yi, K[2].xi, K[2].yi,
                           K[0].xi, K[0].yi, inWidth1, false, true);
        plan.InitEndofRamp(road2, !q.FirstSide, id2, -q.SgnFwd2, options, K[3].xi, K[3].yi, K[2].xi, K[2].yi,
                           K[4].xi, K[4].yi, inWidth2, false, true);
        // The order matters: the push needs the ends K[0] and K[4], CurveEvaluation then judges
        // the roads at those ends, and FinalEndofRamp needs its answer.
        PushLoopMiddleVertex(m, K[0], K[1], K[3], K[4], R, A1, A2, K[2]);
        bool outer1 = false, outer2 = false, egg = false;
        double eggR = 0;
        plan.CurveEvaluation(road1, q.Side1, K[0].xi, K[0].yi, outer1, egg, eggR);
        plan.CurveEvaluation(road2, q.Side2, K[4].xi, K[4].yi, outer2, egg, eggR);
        plan.FinalEndofRamp(road1, q.FirstSide, outer1, id1, -q.SgnFwd1, options, K[0].xi, K[0].yi, K[1].xi,
                            K[1].yi, K[2].xi, K[2].yi, inWidth1, false, true);
        plan.FinalEndofRamp(road2, !q.FirstSide, outer2, id2, -q.SgnFwd2, options, K[4].xi, K[4].yi, K[3].xi,
                            K[3].yi, K[2].xi, K[2].yi, inWidth2, false, true);
        // The margin m makes the push aim a little higher with each pass, while the fit is tested
        // against R itself. The search gives up once m exceeds 10, after about a hundred passes.
        m += 0.1;
        if (LoopCurvesFit(0, K[0], K[1], K[2], K[3], K[4], R, A1, A2) || m > 10.0)
            break;
    }
    return passes;
}

// ---- the ramp roads ----

namespace {

TUndo* OpenUndo(const THoriz& plan)
{
    TProject* project = plan.Project();
    TUndo* undo = project ? project->OrizUndo.get() : nullptr;
    // Null without a project, without an undo list or with no step open; the callers then record
    // nothing.
    return undo && undo->StartedBlock() ? undo : nullptr;
}

void PlanMessage(const TRoad& road, const std::string& text)
{
    if (const auto& pane = RoadServices().MessagePane)
        if (TRoadMessagePane* p = pane(road))
            p->AddOrizMessage(text, nullptr, 2);
}

// A clothoid of parameter A on R (none for A = 0) into element i.
void PutClothoid(TRoadPI& pi, int i, double R, double A)
{
    // An element that is no transition is left alone. A parameter that gives no clothoid clears
    // all three fields, so no default stays behind.
    auto* t = dynamic_cast<TTransitionFields*>(pi.Element(i));
    if (!t)
        return;
    double L = 0, e = 0;
    if (A > 0 && R > 0 && KlothParams(R, A, L, e, 0)) {
        t->A = A;
        t->L = L;
        t->e = e;
    } else {
        t->A = t->L = t->e = 0;
    }
}

void PutRadius(TRoadPI& pi, double R)
{
    if (auto* arc = dynamic_cast<TCycleElement*>(pi.Element(1)))
        arc->R = R;
}

// What a ramp vertex's clothoid-arc-clothoid group is given: an element
// left out keeps the default of the ramp road's options.
struct TRampCurve {
    // The flags set "given as 0" apart from "not given": an exit of 0 removes the clothoid, while
    // a missing one leaves the default in place.
    bool SetEntry = false, SetArc = false, SetExit = false;
    double Entry = 0, R = 0, Exit = 0;
};

TRampCurve Curve(double R) { return TRampCurve{false, true, false, 0, R, 0}; }
TRampCurve WithEntry(TRampCurve c, double A)
{
    c.SetEntry = true;
    c.Entry = A;
    return c;
}
TRampCurve WithExit(TRampCurve c, double A)
{
    c.SetExit = true;
    c.Exit = A;
    return c;
}

// A vertex of KorType 1 with default elements appended at P, its group as
// given.
TRoadPI* AppendRampVertex(TRoad& road, TRealPoint P, const TRampCurve* curve)
{
    TRoadPI* pi = road.NewPI();
    pi->X = P.xi;
    pi->Y = P.yi;
    pi->KorType = KorClassic;
    // The defaults go in first and the given values over them. Elements 0 and 2 are the clothoids,
    // element 1 the arc.
    pi->DefaultElements();
    if (curve) {
        if (curve->SetArc)
            PutRadius(*pi, curve->R);
        if (curve->SetEntry)
            PutClothoid(*pi, 0, curve->R, curve->Entry);
        if (curve->SetExit)
            PutClothoid(*pi, 2, curve->R, curve->Exit);
    }
    return pi;
}

}  // namespace

namespace {

// What both ramp builders find first: the quarter, both roads'
// hard-shoulder lines on the ramp's side, their widths before any lane of
// an interchange and the crossing of the two lines.
struct TRampStart {
    // An Undefined width makes the later steps read the line itself rather than a constant offset.
    TRampQuarter Q;
    double InWidth1 = Undefined, InWidth2 = Undefined;
    TRealPoint C{Undefined, Undefined};
};

}  // namespace

// The common start; false (a plan message for a radius that is no positive
// number and for a missing line) when the ramp cannot be placed.
static bool StartRamp(const THoriz& plan, TRoad& Road1, TRoad& Road2, int Quarter, double Xth1, double Xth2,
                      bool Flipped, bool Loop, const TRampOptions& options, TRampStart& st)
{
    st.Q = DecodeRampQuarter(Quarter, Flipped, Loop);
    // A ramp needs a curve: a radius that is no positive number makes none.
    if (!std::isfinite(options.DstRadius) || !(options.DstRadius > 0)) {
        PlanMessage(Road1, TranslateText("Δεν είναι δυνατή η δημιουργία μερισμού ή συμβολής."));
        return false;
    }
    const TParLine* line1 = Road1.ParLineByID(245 * st.Q.Side1);
    if (!line1) {
        PlanMessage(Road1, TranslateTextFmt("Δεν βρέθηκε ΛΕΑ στον δρόμο %s.", {Road1.Name()}));
        return false;
    }
    const TParLine* line2 = Road2.ParLineByID(245 * st.Q.Side2);
    if (!line2) {
        PlanMessage(Road1, TranslateTextFmt("Δεν βρέθηκε ΛΕΑ στον δρόμο %s.", {Road2.Name()}));
        return false;
    }
    st.InWidth1 = plan.FindWidthBeforeInterchange(*line1, Xth1);
    st.InWidth2 = plan.FindWidthBeforeInterchange(*line2, Xth2);
    // A direct ramp's ends on the lane side keep clear of the lane.
    if (!Loop) {
        const TRampOptions& o = options;
        // A total of 7, a lane of 3.5, 1 and 0.5 give 4. Multiplied by the side it brings the
        // width nearer the axis on both sides: 10 becomes 6 on side 1, and -10 becomes -6 on side
        // -1.
        const double lane = o.SrcTotalRoadLane - o.SrcRoadLane + o.DstRoadLEA - o.SrcRoadTransLEA;
        if (IsLaneSide(st.Q.FirstSide, st.Q.Side1) && st.InWidth1 != Undefined)
            st.InWidth1 -= st.Q.Side1 * lane;
        if (IsLaneSide(!st.Q.FirstSide, st.Q.Side2) && st.InWidth2 != Undefined)
            st.InWidth2 -= st.Q.Side2 * lane;
    }
    double x = Undefined, y = Undefined;
    // The lines are crossed at the widths just found, near station Xth2. Lines that do not meet,
    // or meet at no finite point, make the start fail without a message.
    if (FindParlineCrossXth(line1, line2, Xth2, x, y, st.InWidth1, st.InWidth2) < 0 || x == Undefined ||
        !std::isfinite(x) || !std::isfinite(y))
        return false;
    st.C = TRealPoint{x, y};
    return true;
}

namespace {

// The road a ramp is built on: BetweenRoad emptied of its vertices
// (recorded as changed in an open block), or a new road with its own road
// set that shows its curve details and fills as road 1 does, kept out of
// the automatic profile and section updates.
TRoad* PrepareRampRoad(THoriz& plan, TRoad& Road1, TRoad* BetweenRoad, const TRampOptions& options)
{
    TRoad* road = BetweenRoad;
    TUndo* undo = OpenUndo(plan);
    if (road) {
        // Recorded before its vertices go, so that the step holds the road as it was.
        if (undo)
            undo->AddAction(atModified, road);
        // The vertices go without a calculation each: a road calculated on
        // the way, shorter at each vertex taken, would cut its diagrams. The
        // ramp is calculated once it is laid out again.
        for (int i = road->PICount() - 1; i >= 0; --i)
            road->DeletePI(i, false);
    } else {
        road = plan.NewRoad(true);
        if (undo)
            undo->AddAction(atCreated, road);
        if (const auto& settings = RoadServices().JunctionRoadViewSettings)
            settings(*road, Road1);
        if (TRoadSet* set = road->GetRoadSet()) {
            set->AutoUpdateOrizToLseGround = false;
            set->AutoUpdateOrizToLsePoly = false;
            set->AutoUpdateOrizToSec = false;
        }
    }
    // Set for a reused road too, and before vertices are appended, as elements not given a value
    // take the road's defaults.
    plan.SetRampRoadOptions(*road, options);
    return road;
}

}  // namespace

// The ramp joined at its first vertex to First and at its last to Second
// (kind 1 direct-ramp, 2 loop defaults); a new ramp whose junctions fail is
// taken out again with the junction made, and a plan message.
static TRoad* ConnectRamp(THoriz& plan, TRoad& ramp, bool isNew, TRoad& First, TRoad& Second,
                          const TRampOptions& options, bool noEgg1, bool noEgg2, int kind)
{
    // The junctions are sought on a calculated ramp. The last vertex is asked for after the first
    // junction is made, since an egg curve there may have added one. A ramp laid on an existing
    // road is not taken out on failure, though null is returned for it as well.
    ramp.Calculate();
    bool ok = plan.DetectDivergeEx(First, *ramp.iPI(0), options, false, noEgg1, kind);
    if (ok)
        ok = plan.DetectDivergeEx(Second, *ramp.iPI(-1), options, false, noEgg2, kind);
    if (ok)
        return &ramp;
    if (isNew) {
        PlanMessage(First, TranslateText("Δεν είναι δυνατή η δημιουργία μερισμού ή συμβολής."));
        plan.RemoveJunctionRoad(ramp);
    }
    return nullptr;
}

void THoriz::RemoveJunctionRoad(TRoad& road)
{
    // The junctions go while the road is still in the plan, and the id is read before the road
    // leaves it, as it is needed afterwards to find the set.
    CheckToDelIntersection(road, false);
    const int32_t id = road.RoadSetID;
    TUndo* undo = OpenUndo(*this);
    if (undo)
        undo->AddAction(atDeleted, &road);
    else
        ExtractItem(&road);
    // The road set goes whole with its road: the profile and sections its
    // calculation made, and the set, each recorded in an open step.
    TProject* project = Project();
    TManager* manager = project ? project->Manager.get() : nullptr;
    // A set that another road still uses must stay.
    if (!manager || RoadByRoadSetID(id))
        return;
    manager->DeleteLseAndSec(id);
    if (TRoadSet* set = undo ? manager->RoadSetById(id) : nullptr)
        undo->AddAction(atDeleted, set);
    manager->FixIntegrity();
}

TRoad* THoriz::CreateLoopBetween(TRoad& Road1, TRoad& Road2, TRoad* BetweenRoad, int Quarter, double Xth1TomAxis,
                                 double Xth2TomAxis, bool FlippedRoad2, const TLoopOptions& Options)
{
    // The copy keeps the values steady whatever the calls below do to the object the caller
    // passed.
    const TLoopOptions options = Options;
    TRampStart st;
    if (!StartRamp(*this, Road1, Road2, Quarter, Xth1TomAxis, Xth2TomAxis, FlippedRoad2, true, options, st))
        return nullptr;
    TRealPoint K[5];
    SearchLoopVertices(*this, Road1, Road2, st.Q, options, st.C, st.InWidth1, st.InWidth2, K);
    const double R = options.DstRadius, A1 = options.DstParam, A2 = options.DstParam2;
    // SearchLoopVertices works from road 1 to road 2; a loop that begins at road 2 has its
    // vertices turned round so that they stand in driving order.
    if (!st.Q.FirstSide) {
        std::swap(K[0], K[4]);
        std::swap(K[1], K[3]);
    }
    TRoad* road = PrepareRampRoad(*this, Road1, BetweenRoad, options);
    // Three arcs of one radius, with A1 leading into the first and A2 out of the last. The zeros
    // between them are given outright, or the default clothoids of the road's options would stand
    // between the arcs.
    const TRampCurve c2 = WithExit(WithEntry(Curve(R), A1), 0);
    const TRampCurve c3 = WithExit(WithEntry(Curve(R), 0), 0);
    const TRampCurve c4 = WithExit(WithEntry(Curve(R), 0), A2);
    AppendRampVertex(*road, K[0], nullptr);
    AppendRampVertex(*road, K[1], &c2);
    AppendRampVertex(*road, K[2], &c3);
    AppendRampVertex(*road, K[3], &c4);
    AppendRampVertex(*road, K[4], nullptr);
    TRoad& first = st.Q.FirstSide ? Road1 : Road2;
    TRoad& second = st.Q.FirstSide ? Road2 : Road1;
    return ConnectRamp(*this, *road, !BetweenRoad, first, second, options, false, false, 2);
}

// Three layouts come from the options. Without UseDist it is one curve at the lines' crossing: K1,
// K2, K3. With UseDist and no positive ExtraDist there are two curves, on K2 and K4. With a
// positive one a third curve on K3 lies beyond the chord K2-K4. Only the last needs more than one
// pass.
TRoad* THoriz::CreateDirectBetween(TRoad& Road1, TRoad& Road2, TRoad* BetweenRoad, int Quarter, double Xth1TomAxis,
                                   double Xth2TomAxis, bool FlippedRoad2, const TDirectRampOptions& Options)
{
    const TDirectRampOptions options = Options;
    TRampStart st;
    if (!StartRamp(*this, Road1, Road2, Quarter, Xth1TomAxis, Xth2TomAxis, FlippedRoad2, false, options, st))
        return nullptr;
    const TRampQuarter& q = st.Q;
    const int id1 = 245 * q.Side1, id2 = 245 * q.Side2;
    const double R = options.DstRadius, A1 = options.DstParam, A2 = options.DstParam2, CL = options.D1Length;
    const double X = options.ExtraDist;
    const TRealPoint C = st.C;
    // D is the distance asked of the chord, E how far K3 lies beyond it, and B the correction
    // found by the pass before, 0 at first.
    double D = options.Dist, E = options.ExtraDist, B = 0;
    TRealPoint K1, K2, K3, K4, K5;
    bool egg1 = false, egg2 = false;
    double eggR1 = 0, eggR2 = 0;
    for (int pass = 1; pass <= 9; ++pass) {
        bool more = false;
        if (!options.UseDist) {
            K2 = C;
            InitK1toK3ofRamp(Road1, Road2, q.FirstSide, 245, q.Side1, q.Side2, q.SgnFwd1, q.SgnFwd2, options, K1.xi,
                             K1.yi, K2.xi, K2.yi, K3.xi, K3.yi, st.InWidth1, st.InWidth2);
        } else {
            D += B;
            FindChordAtDistance(Road1, Road2, id1, id2, q.SgnFwd1, q.SgnFwd2, C, D, K2, K4, st.InWidth1,
                                st.InWidth2);
            if (X <= 0) {
                InitEndofRamp(Road1, q.FirstSide, id1, q.SgnFwd1, options, K2.xi, K2.yi, K4.xi, K4.yi, K1.xi, K1.yi,
                              st.InWidth1, true, false);
                InitEndofRamp(Road2, !q.FirstSide, id2, q.SgnFwd2, options, K4.xi, K4.yi, K2.xi, K2.yi, K5.xi,
                              K5.yi, st.InWidth2, true, false);
            } else {
                // E gives up what D gained, so K3 keeps its distance from C while the chord moves:
                // Dist 20 and a measured 19.2 give B 0.8, D 20.8 and an E smaller by 0.8.
                E -= B;
                TRealPoint F;
                PerpFootOnSegmentXY(K2.xi, K2.yi, K4.xi, K4.yi, C.xi, C.yi, F.xi, F.yi);
                const double cf = Distance2D(C.xi, C.yi, F.xi, F.yi);
                // K3 lies on the perpendicular from C to the chord, E past its foot. If C falls on
                // the chord there is no direction, and K3 stays at the foot.
                K3 = F;
                if (cf > 0 && std::isfinite(cf)) {
                    K3.xi += E * (F.xi - C.xi) / cf;
                    K3.yi += E * (F.yi - C.yi) / cf;
                }
                InitEndofRamp(Road1, q.FirstSide, id1, q.SgnFwd1, options, K2.xi, K2.yi, K3.xi, K3.yi, K1.xi, K1.yi,
                              st.InWidth1, false, false);
                InitEndofRamp(Road2, !q.FirstSide, id2, q.SgnFwd2, options, K4.xi, K4.yi, K3.xi, K3.yi, K5.xi,
                              K5.yi, st.InWidth2, false, false);
            }
        }
        bool outer1 = false, outer2 = false;
        CurveEvaluation(Road1, q.Side1, K1.xi, K1.yi, outer1, egg1, eggR1);
        // The ramp's end on road 2 is K3 in the single-curve layout and K5 in the others.
        const TRealPoint last = options.UseDist ? K5 : K3;
        CurveEvaluation(Road2, q.Side2, last.xi, last.yi, outer2, egg2, eggR2);
        if (!options.UseDist) {
            RefineRampVertices(Road1, Road2, q.FirstSide, outer1, outer2, q.Side1, q.Side2, q.SgnFwd1, q.SgnFwd2,
                               options, K1.xi, K1.yi, K2.xi, K2.yi, K3.xi, K3.yi, st.InWidth1, st.InWidth2);
        } else if (X <= 0) {
            FinalEndofRamp(Road1, q.FirstSide, outer1, id1, q.SgnFwd1, options, K1.xi, K1.yi, K2.xi, K2.yi, K4.xi,
                           K4.yi, st.InWidth1, true, false);
            FinalEndofRamp(Road2, !q.FirstSide, outer2, id2, q.SgnFwd2, options, K5.xi, K5.yi, K4.xi, K4.yi, K2.xi,
                           K2.yi, st.InWidth2, true, false);
        } else {
            FinalEndofRamp(Road1, q.FirstSide, outer1, id1, q.SgnFwd1, options, K1.xi, K1.yi, K2.xi, K2.yi, K3.xi,
                           K3.yi, st.InWidth1, false, true);
            // An egg curve at an end moves the vertex beside it, so the chord is measured between
            // the vertices as they will be built, not between K2 and K4 as placed.
            TRealPoint P1 = K2, P2 = K4;
            if (egg1) {
                double ex, ey, vx, vy, k3x, k3y;
                FitRampEggVertex(eggR1, K1.xi, K1.yi, K2.xi, K2.yi, K3.xi, K3.yi, Road1, R, A2, CL, q.Side1,
                                 st.InWidth1, ex, ey, vx, vy, P1.xi, P1.yi, k3x, k3y);
            }
            FinalEndofRamp(Road2, !q.FirstSide, outer2, id2, q.SgnFwd2, options, K5.xi, K5.yi, K4.xi, K4.yi, K3.xi,
                           K3.yi, st.InWidth2, false, true);
            if (egg2) {
                double ex, ey, vx, vy, k3x, k3y;
                FitRampEggVertex(eggR2, K5.xi, K5.yi, K4.xi, K4.yi, K3.xi, K3.yi, Road2, R, A1, CL, q.Side2,
                                 st.InWidth2, ex, ey, vx, vy, P2.xi, P2.yi, k3x, k3y);
            }
            // The distance from C to the chord is compared with the one asked for. The passes stop
            // within a millionth, at a value that is not finite, or after nine.
            B = options.Dist - std::fabs(SignedDistToLineXY(P1.xi, P1.yi, P2.xi, P2.yi, C.xi, C.yi));
            more = std::isfinite(B) && std::fabs(B) >= 1e-6;
        }
        if (!more)
            break;
    }
    // Without "On Distance" two egg curves at the ends do not go together:
    // the end on the gentler main-road curve is built without one.
    bool noEgg1 = false, noEgg2 = false;
    // With radii of 800 and 300 the end on 800 goes without; equal radii drop road 1's.
    if (!options.UseDist && egg1 && egg2) {
        if (eggR1 >= eggR2)
            noEgg1 = true;
        else
            noEgg2 = true;
    }
    // The vertices are turned into driving order for a ramp that begins at road 2. The egg flags
    // need turning just in the single-curve layout, since with UseDist both are false.
    if (!q.FirstSide) {
        if (!options.UseDist) {
            std::swap(K1, K3);
            std::swap(noEgg1, noEgg2);
        } else {
            std::swap(K1, K5);
            std::swap(K2, K4);
        }
    }
    // A given BetweenRoad is emptied only now, so a start that failed above has left it whole.
    TRoad* road = PrepareRampRoad(*this, Road1, BetweenRoad, options);
    AppendRampVertex(*road, K1, nullptr);
    if (!options.UseDist) {
        const TRampCurve c = WithExit(WithEntry(Curve(R), A1), A2);
        AppendRampVertex(*road, K2, &c);
        AppendRampVertex(*road, K3, nullptr);
    } else if (X == 0) {
        // With no extra distance each of the two curves has the same clothoid on both sides, A1 on
        // the first and A2 on the second.
        const TRampCurve c2 = WithExit(WithEntry(Curve(R), A1), A1);
        const TRampCurve c4 = WithExit(WithEntry(Curve(R), A2), A2);
        AppendRampVertex(*road, K2, &c2);
        AppendRampVertex(*road, K4, &c4);
        AppendRampVertex(*road, K5, nullptr);
    } else {
        // Here the clothoids facing the middle are not given and keep the defaults of the ramp
        // road's options.
        const TRampCurve c2 = WithEntry(Curve(R), A1);
        const TRampCurve c4 = WithExit(Curve(R), A2);
        AppendRampVertex(*road, K2, &c2);
        if (X > 0) {
            const TRampCurve c3 = WithExit(WithEntry(Curve(R), 0), 0);
            AppendRampVertex(*road, K3, &c3);
        }
        AppendRampVertex(*road, K4, &c4);
        AppendRampVertex(*road, K5, nullptr);
    }
    TRoad& first = q.FirstSide ? Road1 : Road2;
    TRoad& second = q.FirstSide ? Road2 : Road1;
    return ConnectRamp(*this, *road, !BetweenRoad, first, second, options, noEgg1, noEgg2, 1);
}

// Returns how many times the axes cross and describes the first crossing. 0 also stands for a
// crossing whose stations could not be used, so the results hold only for a positive answer.
int THoriz::RampRoadsData(TRoad& Road1, TRoad& Road2, double& Xth1, double& Xth2, bool& FlippedRoad2) const
{
    std::vector<TRealPoint> points;
    const int n = FindRoadCross(Road1.ParLineByID(0), Road2.ParLineByID(0), points, 0);
    if (n == 0)
        return 0;
    const TRealPoint C = points[0];
    Xth1 = Road1.KmPosOfPoint(C);
    Xth2 = Road2.KmPosOfPoint(C);
    // 10 m before the crossing, on road 2's first tangent prolonged where
    // the crossing lies nearer than that to its start.
    TRealPoint P;
    if (Xth2 == Undefined || Road2.ExtItemsofAxis(Xth2 - 10, P) == Undefined)
        return 0;
    double d = 0;
    Road1.KmPosOfPoint(P, d);
    // Road 2 counts as flipped when it comes to the crossing from road 1's negative side.
    FlippedRoad2 = d < 0;
    return n;
}

void THoriz::FindRoadInterchanges(TRoad& Road1, TRoad& Road2, bool Loop)
{
    TRealPoint centre;
    if (Road1.IsCircularRoad(centre) || Road2.IsCircularRoad(centre)) {
        ShowMessageBox(TranslateText("Δεν μπορεί να δημιουργηθεί κόμβος με κυκλικό δρόμο."), TMsgKind::Error);
        return;
    }
    if (Road1.GetIntersectionOfHelper() || Road2.GetIntersectionOfHelper()) {
        ShowMessageBox(TranslateText("Δεν μπορεί να δημιουργηθεί κόμβος με βοηθητικό δρόμο πρόσβασης."),
                       TMsgKind::Error);
        return;
    }
    std::vector<TRealPoint> points;
    if (FindRoadCross(Road1.ParLineByID(0), Road2.ParLineByID(0), points, 0) == 0)
        return;
    TRoad* road1 = &Road1;
    TRoad* road2 = &Road2;
    // From here the crossing stands 1 m before the axes' crossing on road 2.
    TRealPoint P;
    const double crossing = road2->KmPosOfPoint(points[0]);
    if (crossing == Undefined || road2->ExtItemsofAxis(crossing - 1, P) == Undefined)
        return;
    double d = 0;
    road1->KmPosOfPoint(P, d);
    // A negative d marks road 2 as flipped, whereas a positive one exchanges the roads. Everything
    // below must therefore use road1 and road2, not the parameters.
    bool flipped = d < 0;
    if (d > 0)
        std::swap(road1, road2);
    if (road1->Options.RightTrafficDirection != road2->Options.RightTrafficDirection) {
        ShowMessageBox(TranslateText("Οι δρόμοι έχουν διαφορετική πλευρά οδήγησης."), TMsgKind::Error);
        return;
    }
    const int kind = Loop ? 2 : 1;
    // One bit for each quarter, quarter q at bit q - 1: with quarters 1 and 3 free the mask is 5.
    // The answer in chosen is read the same way, and 0 means that nothing is to be built.
    int free = 0;
    for (int q = 1; q <= 4; ++q)
        if (CountRampsinQuarter(road1, road2, q, P.xi, P.yi, kind) == 0)
            free |= 1 << (q - 1);
    TDirectRampOptions O[4];
    TLoopOptions L[4];
    const int chosen =
        AskForInterQuarter(*road1, *road2, free, P.xi, P.yi, Loop, flipped, O[0], O[1], O[2], O[3], L[0], L[1], L[2],
                           L[3]);
    if (chosen == 0)
        return;
    const double xth1 = road1->KmPosOfPoint(P);
    const double xth2 = road2->KmPosOfPoint(P);
    TProject* project = Project();
    TUndo* undo = project ? project->OrizUndo.get() : nullptr;
    // If a step is already open, the ramps are recorded in it, and closing it is left to whoever
    // opened it.
    const bool ownBlock = undo && !undo->StartedBlock();
    // One step (none when no ramp came of it): the two roads, whose
    // junctions with the ramps widen them and place their diagrams again,
    // recorded as they were.
    if (ownBlock)
        undo->NewCheckedBlock(TranslateText(Loop ? "Εισαγωγή Βρόχων" : "Εισαγωγή Απευθείας Κλάδων"), true);
    if (undo && undo->StartedBlock())
        for (TRoad* road : {road1, road2})
            undo->AddAction(atModified, road);
    // Each chosen quarter is built on its own; a ramp that fails gives its message, where it has
    // one, and the next is still tried.
    for (int q = 1; q <= 4; ++q) {
        if (!(chosen & (1 << (q - 1))))
            continue;
        if (Loop)
            CreateLoopBetween(*road1, *road2, nullptr, q, xth1, xth2, flipped, L[q - 1]);
        else
            CreateDirectBetween(*road1, *road2, nullptr, q, xth1, xth2, flipped, O[q - 1]);
    }
    if (ownBlock)
        undo->BlockDone();
}

// Goes the opposite way to CreateDirectBetween: from a built ramp it finds the distances that
// would give it. A true answer tells only that the diverges are independent; if the geometry
// cannot be read, Dist is 0 and ExtraDist is left as the caller had it.
bool THoriz::DirectUseDist(const TInterchange& Int1, const TInterchange& Int2, double& Dist,
                           double& ExtraDist) const
{
    const bool result = !DependentDiverges(&Int1, &Int2);
    Dist = 0;
    if (!result)
        return false;
    TRoad* R1 = Int1.MainRoad();
    TRoad* R2 = Int2.MainRoad();
    TRoad* ramp = Int1.DivergeRoad();
    if (!R1 || !R2 || !ramp)
        return result;
    const int s1 = Int1.DivergeRec.SrcSide >= 0 ? 1 : -1;
    const int s2 = Int2.DivergeRec.SrcSide >= 0 ? 1 : -1;
    std::vector<TRealPoint> points;
    if (FindRoadCross(R1->ParLineByID(0), R2->ParLineByID(0), points, 0) == 0)
        return result;
    const double k1 = R1->KmPosOfPoint(points[0]);
    const double k2 = R2->KmPosOfPoint(points[0]);
    const TParLine* line1 = R1->ParLineByID(s1 * 245);
    const TParLine* line2 = R2->ParLineByID(s2 * 245);
    if (!line1 || !line2)
        return result;
    const double w1 = FindWidthBeforeInterchange(*line1, k1);
    const double w2 = FindWidthBeforeInterchange(*line2, k2);
    TRealPoint Q;
    // The same point that StartRamp measures from, the crossing of the two hard-shoulder lines
    // without the lanes of interchanges.
    if (FindParlineCrossXth(line1, line2, k2, Q.xi, Q.yi, w1, w2) < 0)
        return result;
    double axisDist = 0;
    if (ramp->KmPosOfPoint(Q, axisDist) == Undefined)
        return result;
    // Below 1 there is no middle vertex with a neighbour on each side, so the ramp's axis itself
    // gives the distance.
    const int v = ramp->KoryfhofDoubleS();
    if (v < 1) {
        ExtraDist = 0;
        Dist = std::fabs(axisDist);
    } else {
        const TRoadPI* a = ramp->iPI(v - 1);
        const TRoadPI* b = ramp->iPI(v + 1);
        const TRoadPI* c = ramp->iPI(v);
        if (!a || !b || !c)
            return result;
        // The neighbours of the middle vertex are the ends of the chord. A chord 20 from the
        // crossing and a vertex 26 from it give Dist 20 and ExtraDist 6.
        Dist = std::fabs(SignedDistToLineXY(a->X, a->Y, b->X, b->Y, Q.xi, Q.yi));
        ExtraDist = Distance2D(Q.xi, Q.yi, c->X, c->Y) - Dist;
    }
    return result;
}

// ---- a road end into a diverging and a merging branch ----

namespace {

TRealPoint Beyond(TRealPoint from, TRealPoint to, double d)
{
    // Goes d past "to" on the way from "from": (0, 0) to (10, 0) with 0.001 gives (10.001, 0), and
    // a negative d turns back. Points that coincide return "to". The negated test also catches a
    // length that is not a number.
    const double len = Distance2D(from.xi, from.yi, to.xi, to.yi);
    if (!(len > 0) || !std::isfinite(len))
        return to;
    return TRealPoint{to.xi + d * (to.xi - from.xi) / len, to.yi + d * (to.yi - from.yi) / len};
}

double Dist(TRealPoint a, TRealPoint b) { return Distance2D(a.xi, a.yi, b.xi, b.yi); }

// Where the curve of a branch ends: its curve vertex's group, or the first
// vertex's when the second carries no clothoid-arc-clothoid group.
TRealPoint BranchCurveEnd(const TRoad& branch, int curveVertex)
{
    const TRoadPI* pi = branch.iPI(curveVertex);
    if (pi && pi->KorType != KorClassic)
        pi = branch.iPI(0);
    return pi ? pi->CurveEndXY() : TRealPoint{Undefined, Undefined};
}

void Record(THoriz& plan, int32_t act, TCloneable* obj)
{
    if (TUndo* undo = OpenUndo(plan); undo && obj)
        undo->AddAction(act, obj);
}

}  // namespace

// Builds one branch from Main towards P, with its curve vertex near K, and joins it to Main. Inter
// and Branch are set as soon as they exist, so after a false answer the caller can still tell what
// was made.
bool THoriz::NewBranchRamp(TRoad& Main, int Side, int Direction, const TRampOptions& Options, TRealPoint K,
                           TRealPoint P, double InWidth, TRealPoint& K1, TRealPoint& K2, TRealPoint& K3,
                           TRealPoint& CurveEnd, TInterchange*& Inter, TRoad*& Branch)
{
    Inter = nullptr;
    Branch = nullptr;
    K1 = K;
    K2 = K;
    K3 = P;
    const int id = Side * 245;
    InitEndofRamp(Main, true, id, Direction, Options, K2.xi, K2.yi, K3.xi, K3.yi, K1.xi, K1.yi, InWidth, false,
                  false);
    bool outer = false, egg = false;
    double eggR = 0;
    CurveEvaluation(Main, Side, K1.xi, K1.yi, outer, egg, eggR);
    FinalEndofRamp(Main, true, outer, id, Direction, Options, K1.xi, K1.yi, K2.xi, K2.yi, K3.xi, K3.yi, InWidth,
                   false, false);

    TRoad* road = NewRoad(true);
    Branch = road;
    Record(*this, atCreated, road);
    SetRampRoadOptions(*road, Options);
    const TRampCurve curve = WithExit(WithEntry(Curve(Options.DstRadius), Options.DstParam), Options.DstParam2);
    AppendRampVertex(*road, K1, nullptr);
    AppendRampVertex(*road, K2, &curve);
    TRoadPI* last = AppendRampVertex(*road, K3, nullptr);
    road->Calculate();
    CurveEnd = BranchCurveEnd(*road, 1);
    // P may lie too near for the curve to fit. The far vertex is then moved 1 mm past the curve's
    // end and the road calculated once more.
    if (!road->Calculated) {
        // The far vertex just past the curve's end.
        K3 = Beyond(K2, CurveEnd, 0.001);
        last->X = K3.xi;
        last->Y = K3.yi;
        road->Calculate();
        if (!road->Calculated)
            return false;
        CurveEnd = BranchCurveEnd(*road, 1);
    }
    TRampOptions none;
    none.SrcRoadLane = Undefined;
    Inter = NewDetectedInterchange(Main, *road->iPI(0), none, false, false, 0);
    Record(*this, atCreated, Inter);
    // An egg curve added a vertex in front.
    if (road->PICount() == 4)
        if (const TRoadPI* pi = road->iPI(1))
            CurveEnd = pi->CurveEndXY();
    // Asked again because joining the branch to Main may have changed the road since the last
    // check.
    return road->Calculated;
}

// Replaces the end of road R on Main by two branches that meet R at a common point past their
// curves. Kin must be R's first or last vertex. A false answer after the branches are built leaves
// them in the plan, and the message names the command that removes them.
bool THoriz::DetectDivergeAndMerge(TRoad& Main, TRoadPI& Kin)
{
    TRoad* R = Kin.Road();
    if (!R || R == &Main)
        return false;
    const int k0 = R->IndexOfPI(&Kin);
    const bool atStart = k0 == 0;
    if (k0 < 0 || (!atStart && k0 != R->PICount() - 1))
        return false;
    // R is recorded at most once, just before its first change, so the step holds its untouched
    // state.
    bool recordedR = false;
    auto recordR = [&] {
        if (!recordedR)
            Record(*this, atModified, R);
        recordedR = true;
    };
    TRealPoint E1, E2;
    TInterchange *I1 = nullptr, *I2 = nullptr;
    TRoad *B1 = nullptr, *B2 = nullptr;
    TRampOptions options;
    RampOptionsFromDiverge(options, DefaultDivergeRec());
    double inner = Undefined;
    int a = 1;
    TRealPoint K, P;
    bool ok = false;
    bool firstPass = true;
    // Another round follows only when the branches reach past R's second vertex: that round works
    // on a road one vertex shorter, and with two vertices left it is the last.
    for (;;) {
        if (!Main.Calculated || R->PICount() < 2)
            return false;
        const TRoadPI* KV = R->iPI(atStart ? 0 : -1);
        const TRoadPI* PV = R->iPI(atStart ? 1 : -2);
        K = TRealPoint{KV->X, KV->Y};
        P = TRealPoint{PV->X, PV->Y};
        const double u = Dist(K, P);
        if (!(u > 0) || !std::isfinite(u))
            return false;
        double dt = 0;
        // The side of Main on which R lies, read 10 m from the end towards its neighbour, because
        // the end itself may stand on either side of the axis.
        Main.KmPosOfPoint(Beyond(P, K, -10), dt);
        a = dt < 0 ? -1 : 1;
        double d = 0;
        const double s = Main.KmPosOfPoint(K, d);
        if (s == Undefined || !std::isfinite(s) || !std::isfinite(d))
            return false;
        const TParLine* deck = Main.ParLineByID(d < 0 ? -101 : 101);
        const double w = deck ? deck->GetWidthAtXth(s) : Undefined;
        if (w == Undefined || (firstPass && !(std::fabs(w) >= std::fabs(d))))
            return false;
        const double leg = AngleOfVector(P.xi - K.xi, P.yi - K.yi);
        // A leg drawn at 30 degrees comes back from its coordinates a hair
        // below it.
        const double azimuth = Main.ItemsofAxis(s);
        if (azimuth == Undefined)
            return false;
        if (LineAngleDifference(leg, azimuth) < 30 - 1e-9) {
            ShowMessageBox(TranslateText("Μη αποδεκτή γωνία μεταξύ των δρόμων."), TMsgKind::Error);
            return false;
        }
        const TParLine* innerLine = Main.ParLineByID(a * 245);
        if (!innerLine)
            innerLine = Main.ParLineByID(a * 51);
        // Read before either branch exists and used for both, so the second does not start from
        // the lane of the first.
        inner = innerLine ? FindWidthBeforeInterchange(*innerLine, s) : Undefined;
        if (firstPass)
            Record(*this, atModified, &Main);
        TRealPoint k1, k2, k3;
        E1 = E2 = K;
        const bool ok1 = NewBranchRamp(Main, a, -1, options, K, P, inner, k1, k2, k3, E1, I1, B1);
        const bool ok2 = NewBranchRamp(Main, a, 1, options, K, P, inner, k1, k2, k3, E2, I2, B2);
        ok = ok1 && ok2 && I1 && I2 && B1 && B2 && B1->Calculated && B2->Calculated;
        const double o = E1.xi == Undefined ? 0 : Dist(E1, K);
        const double t = E2.xi == Undefined ? 0 : Dist(E2, K);
        // With u 40 and a curve ending 55 from K, the branch would run past the neighbouring
        // vertex.
        if ((o > u || t > u) && R->PICount() > 2) {
            // The branches reach past the neighbour: it becomes the end.
            recordR();
            R->DeletePI(atStart ? 0 : R->PICount() - 1);
            R->Calculate();
            if (TProject* project = Project())
                project->AllGrxClearSelected();
            // The branches were laid for the old end; they go before the next round builds new
            // ones.
            for (TRoad* b : {B1, B2})
                if (b)
                    RemoveJunctionRoad(*b);
            B1 = B2 = nullptr;
            I1 = I2 = nullptr;
            firstPass = false;
            continue;
        }
        break;
    }

    // The two curves end at different distances from K; the nearer one's branch is rebuilt until
    // both ends match.
    if (ok) {
        // One branch rebuilt on a radius whose curve ends where the
        // other's does, seen from its curve vertex.
        const bool rebuildMerge = Dist(E2, K) < Dist(E1, K);
        TRampOptions bopt = options;
        double L = 0, m = 0;
        for (int pass = 0; pass < 12; ++pass) {
            TInterchange*& Ib = rebuildMerge ? I2 : I1;
            TRoad*& Bb = rebuildMerge ? B2 : B1;
            TRealPoint& Eb = rebuildMerge ? E2 : E1;
            const TRealPoint& Eo = rebuildMerge ? E1 : E2;
            if (!Ib || !Bb || !Bb->iPI(1))
                break;
            const TRealPoint Kx{Bb->iPI(1)->X, Bb->iPI(1)->Y};
            // L is the tangent length asked of the rebuilt curve. Two passes measure it directly
            // to the other curve's end; later ones just correct it by the last excess m, so a
            // curve that ended 0.3 too far asks for 0.3 less.
            if (pass < 2)
                L = Dist(Eo, Kx);
            L -= m;
            double r = bopt.DstRadius, A1 = bopt.DstParam, A2 = bopt.DstParam2;
            KlothRadiusFromTangentKeepLengths(Ib->DivergeRec.DstAngle, L, r, A1, A2);
            // Tested before the present branch is removed, so values that cannot be used leave it
            // standing.
            if (!(r > 0) || !std::isfinite(r) || !std::isfinite(A1) || !std::isfinite(A2))
                break;
            bopt.DstRadius = r;
            bopt.DstParam = A1;
            bopt.DstParam2 = A2;
            RemoveJunctionRoad(*Bb);
            // The removed road and its interchange must not be reached through B1, B2, I1 or I2
            // again. As references, Ib and Bb clear the right pair.
            Ib = nullptr;
            Bb = nullptr;
            TRealPoint k1, k2, k3;
            const bool built = NewBranchRamp(Main, a, rebuildMerge ? 1 : -1, bopt, K, P, inner, k1, k2, k3, Eb, Ib, Bb);
            if (!built || !Ib || !Bb || !Bb->iPI(1)) {
                ok = false;
                break;
            }
            const TRealPoint Kn{Bb->iPI(1)->X, Bb->iPI(1)->Y};
            m = Dist(Eb, Kn) - Dist(Eo, Kn);
            if (std::fabs(m) < 0.0001)
                break;
        }
    }

    // Looked up again, since the rounds above may have taken the former end vertex away.
    TRoadPI* KV = R->iPI(atStart ? 0 : -1);
    const TRealPoint oldK{KV->X, KV->Y};
    auto putBack = [&] {
        if (TRoadPI* v = R->iPI(atStart ? 0 : -1)) {
            v->X = oldK.xi;
            v->Y = oldK.yi;
        }
        R->Calculate();
    };
    if (!ok) {
        putBack();
        ShowMessageBox(TranslateText("Πρόβλημα κατά τη δημιουργία μερισμού ή συμβολής.") + " " +
                           TranslateText("Επιλέξτε \"Διαγραφή κλάδων και επαναφορά\"."),
                       TMsgKind::Warning);
        return false;
    }
    // The common point, just beyond the farther curve end.
    const TRealPoint far = Dist(E1, K) > Dist(E2, K) ? E1 : E2;
    // One point 1 mm past the farther curve end, on the line from K through it, so that it lies
    // beyond that curve for the roads that are to meet there.
    const TRealPoint C = Beyond(K, far, 0.001);
    recordR();
    for (TRoad* b : {B1, B2})
        if (TRoadPI* v = b->iPI(-1)) {
            v->X = C.xi;
            v->Y = C.yi;
        }
    KV->X = C.xi;
    KV->Y = C.yi;
    // All three are calculated before the test, so the message can name each road that failed.
    B1->Calculate();
    B2->Calculate();
    R->Calculate();
    if (!B1->Calculated || !B2->Calculated || !R->Calculated) {
        std::vector<std::string> parts;
        if (!B1->Calculated)
            parts.push_back(TranslateText("Δεν είναι δυνατή η δημιουργία μερισμού."));
        if (!B2->Calculated)
            parts.push_back(TranslateText("Δεν είναι δυνατή η δημιουργία συμβολής."));
        if (!R->Calculated)
            parts.push_back(TranslateTextFmt("Επικάλυψη καμπύλης δρόμου %s με τους κλάδους σύνδεσης.", {R->Name()}));
        std::string text;
        for (const std::string& p : parts)
            text += (text.empty() ? "" : " ") + p;
        putBack();
        ShowMessageBox(text + " " + TranslateText("Επιλέξτε \"Διαγραφή κλάδων και επαναφορά\"."), TMsgKind::Error);
        return false;
    }
    MarkForRecalcInterchanges(*R, true);
    I1->CutParlines();
    I2->CutParlines();
    TInterMerge* merge = NewInterMerge();
    merge->HandleX = C.xi;
    merge->HandleY = C.yi;
    merge->MainRoadId = R->RoadSetID;
    // Which of the two branches diverges is read from the interchange, not from the order of
    // building, and Road1Id gets the diverging one.
    const bool diverging = I1->DivergeRec.Diverge;
    merge->Road1Id = diverging ? B1->RoadSetID : B2->RoadSetID;
    merge->Road2Id = diverging ? B2->RoadSetID : B1->RoadSetID;
    merge->MainRoadSign = atStart;
    // Where the end stood before it was moved to the common point.
    merge->OriginalX = oldK.xi;
    merge->OriginalY = oldK.yi;
    Record(*this, atCreated, merge);
    merge->MergeParLines();
    FinalizeInterchanges();
    return true;
}

// Needs two different roads driven on the same side. Each is tried as the main road for both ends
// of the other, and the error appears only if none of the four ends could be converted.
void THoriz::ConvertToDivergeAndMerge(const std::vector<TRoad*>& Selected)
{
    if (Selected.size() != 2 || !Selected[0] || !Selected[1] || Selected[0] == Selected[1]) {
        ShowMessageBox(TranslateText("Πρέπει να επιλέξετε δύο δρόμους."), TMsgKind::Error);
        return;
    }
    if (Selected[0]->Options.RightTrafficDirection != Selected[1]->Options.RightTrafficDirection) {
        ShowMessageBox(TranslateText("Οι δρόμοι έχουν διαφορετική πλευρά οδήγησης."), TMsgKind::Error);
        return;
    }
    const bool made = ConvertRoadEnds(*Selected[0], *Selected[1], [this](TRoad& main, TRoadPI& K) {
        return DetectDivergeAndMerge(main, K);
    });
    if (!made)
        ShowMessageBox(TranslateText("Δεν είναι δυνατή η δημιουργία μερισμού ή συμβολής."), TMsgKind::Error);
}

}  // namespace vialtro
