/*
 * Works out, station by station along a road axis, two limit lines inside the zones around the
 * road and a base line between them. The vertices of the zones and of their common parts with old
 * roads are projected on the axis, and each projection becomes a critical point in a list ordered
 * by station. Each point that survives the clean-up gets the zone's width on both sides, the old
 * road's width, and from these its limit points. Extra points are put in where a straight line
 * between neighbours is not close enough, and the list is then turned into closed rings and one
 * open line. Calculate runs the steps in their required order and ToPolySet reads the finished
 * list. The calculation moves vertices of the zones themselves.
 */
#include "parcels/ergo/epiv_calculator.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "parcels/items/zone_items.h"
#include "parcels/kernel/kernel_utils.h"
#include "parcels/ergo/kthm_ergo.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vialtro::parcels {

namespace {

// Marks a value or point that could not be worked out; Finite is the test for it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Two stations closer than this count as one. The same tolerance decides whether two widths
// differ.
constexpr double SameStation = 0.00002;
// Put into the station before an element is asked, so that an answer which leaves it unchanged is
// recognised as no station.
constexpr double NoStation = -98765;

bool Finite(const TVector2& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }
TVector2 Add(const TVector2& a, const TVector2& b) { return {a.X + b.X, a.Y + b.Y}; }
TVector2 Sub(const TVector2& a, const TVector2& b) { return {a.X - b.X, a.Y - b.Y}; }
TVector2 Scale(const TVector2& a, double f) { return {a.X * f, a.Y * f}; }
TVector2 Mid(const TVector2& a, const TVector2& b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }
double Dist(const TVector2& a, const TVector2& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }
// A vector of no length gives 0, 0 and not a division by zero, so adding a multiple of it leaves a
// point in place.
TVector2 Unit(const TVector2& v)
{
    const double l = std::hypot(v.X, v.Y);
    return l > 0 ? TVector2{v.X / l, v.Y / l} : TVector2{0, 0};
}

std::string Fixed3(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string Shortest(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

// The measured values start as not a number, so that a width not yet calculated cannot pass for a
// width of 0.
TApalCriticalPoint::TApalCriticalPoint()
    : KmPos(NaN), ApalWL{NaN, NaN}, ApalWR{NaN, NaN}, OldRoadW(NaN), Delta{NaN, NaN}
{
}

// The set only borrows its lines: they belong to the sets kept in fIntersectedOldRoads, and owning
// them here too would free them twice.
TEpivCalculator::TEpivCalculator() { fFinalOldRoad.SetOwnsObjects(false); }

// Lets go of the borrowed lines before the members are destroyed.
TEpivCalculator::~TEpivCalculator() { fFinalOldRoad.Clear(); }

TVector2 TEpivCalculator::AxisPoint(double Station) const
{
    // Off the road, as beside it, the axis gives no point.
    vialtro::TRealPoint p{};
    if (fDromos->ItemsofAxis(Station, p) == Undefined)
        return TVector2{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    return TVector2{p.xi, p.yi};
}

// Side 0 is the left and 1 the right of the road. The result may be not finite, so callers test it
// before use.
TVector2 TEpivCalculator::Beside(double Station, int32_t Side, double Distance) const
{
    const polyra::vcTLine l = RoadPointAtOffset(*fDromos, Station, Side, Distance);
    return TVector2{l.X2, l.Y2};
}

void TEpivCalculator::PlanError(const std::string& Text, const TVector2& At) const
{
    AddPlanMessage(fDromos->Name() + " :" + Text, PlanMessageError, At);
}

void TEpivCalculator::Sort()
{
    fCriticalPoints.sort(
        [](const TApalCriticalPoint& a, const TApalCriticalPoint& b) { return b.KmPos - a.KmPos >= SameStation; });
}

// The caption is kept, because the progress calls inside the stage show it again.
void TEpivCalculator::Stage(int32_t k)
{
    fCaption = fDromos->Name() + TranslateText(", στάδιο ") + std::to_string(k) + "/4";
    if (Progress)
        Progress(fCaption, 0);
}

// The zones must outlive this object's results, since the critical points keep pointers to them
// and ToPolySet follows these. BaseLine is emptied first, but Epiv is not: new rings are added to
// what it holds. Without ExtraPoints the inserted points are simply not reported.
void TEpivCalculator::Calculate(vialtro::TRoad& Road, TPolySet& Epiv, TPolySet& BaseLine, TKthmErgo& KthmErgo,
                                TVertexList* ExtraPoints)
{
    fDromos = &Road;
    fKthmErgo = &KthmErgo;
    fEpiv = &Epiv;
    BaseLine.Clear();
    fBaseLine = BaseLine.NewLine(false);
    fExtraPoints = ExtraPoints;
    fCriticalPoints.clear();
    // The road ends where the curve group of its last PI ends. A road without any PI gets length
    // 0.
    fEnd = Road.PICount() > 0 ? Road.iPI(Road.PICount() - 1)->CurveEnd() : 0;
    fApals = KthmErgo.Apals();
    // One flag for each zone, at the same index as in fApals. A zone takes part if any of its road
    // sets is that of this road.
    fRelatedApals.assign(fApals.size(), false);
    for (size_t j = 0; j < fApals.size(); ++j)
        for (int32_t i = 0; i < fApals[j]->RoadSetIDcount(); ++i)
            if (fApals[j]->RoadsetID(i) == Road.RoadSetID)
                fRelatedApals[j] = true;

    Stage(1);
    ProjectApals();
    SpreadClosePoints();
    // The zones are intersected with the old roads only after this step, because it and the one
    // before move their vertices.
    SnapRoadEnds();
    IntersectOldRoads();
    ProjectOldRoads();
    Stage(2);
    DropHiddenPoints();
    DropSameStation();
    Stage(3);
    for (TApalCriticalPoint& p : fCriticalPoints)
        CalcApalWidths(p, true);
    // A second pass after the zone widths, because the old road is measured between the bounds and
    // steps found there.
    for (TApalCriticalPoint& p : fCriticalPoints)
        CalcOldRoadWidth(p);
    Stage(4);
    CalcAllEpivPoints();
    BuildEpivRings();
}

void TEpivCalculator::ProjectedPoint(TVertex* V, double Station, TPointPos Side, TApal* Apal, TPolySet* OldRoad)
{
    // Lets a vertex lie 0.01 beyond either end, for rounding: on a road that ends at 500 the
    // station 500.005 is taken and 500.02 is not. A station that is not a number is refused too.
    if (!std::isfinite(Station) || !(Station > -0.01 && Station < fEnd + 0.01))
        return;
    TApalCriticalPoint p;
    p.KmPos = Station;
    p.Vertex = V;
    p.Side = Side;
    p.Line.P2 = V->Point;
    p.Apal = Apal;
    p.OldRoad = OldRoad;
    p.Line.P1 = AxisPoint(Station);
    fCriticalPoints.push_back(p);
}

void TEpivCalculator::ProjectVertex(TVertex* V, TApal* Apal, TPolySet* OldRoad)
{
    // Every element and every tangent between curve groups that takes the
    // vertex reports it: near a curve a vertex may have several stations,
    // and the hidden ones are dropped later.
    const vialtro::TRoad& road = *fDromos;
    for (int k = 0; k < road.PICount(); ++k) {
        const vialtro::TRoadPI* pi = road.iPI(k);
        if (k > 0) {
            const double e0 = road.iPI(k - 1)->CurveEnd(), s1 = pi->CurveStart();
            // Where two curve groups touch there is no tangent to project on.
            if (s1 - e0 > SameStation) {
                // The station of the foot: the segment starts a little past
                // the end of the group before.
                const TVector2 a1 = AxisPoint(e0 + SameStation), a2 = AxisPoint(s1 - SameStation);
                if (Finite(a1) && Finite(a2) && Dist(a1, a2) >= GeomTolerance) {
                    const TSegmentProjection q = ProjectPointOnSegment(a1, a2, V->Point);
                    // A foot up to 0.001 outside the tangent still counts, so that a vertex
                    // opposite a joint is not lost between two elements.
                    if (q.Along > -0.001 && q.Along < q.Length + 0.001)
                        ProjectedPoint(V, e0 + SameStation + q.Along, q.Side, Apal, OldRoad);
                }
            }
        }
        for (const auto& e : pi->Elements) {
            if (!e || e->Length == 0)
                continue;
            double s = NoStation, d = 0;
            if (!e->KmPosOfPoint(V->X(), V->Y(), s, d) || s == NoStation)
                continue;
            // A positive offset is the right side, called pntOuter here, and a negative one the
            // left. A vertex on the axis gets neither, so the steps that work by side pass it
            // over.
            const TPointPos side = std::fabs(d) < SameStation ? TPointPos::pntCoincident
                                   : d >= 0                   ? TPointPos::pntOuter
                                                              : TPointPos::pntInner;
            ProjectedPoint(V, s, side, Apal, OldRoad);
        }
    }
}

void TEpivCalculator::ProjectSet(TPolySet& Set, TApal* Apal, TPolySet* OldRoad)
{
    for (int32_t i = 0; i < Set.Count(); ++i) {
        TVertexList* l = Set.Line(i);
        for (TVertex* v = l ? l->First() : nullptr; v; v = v->NextV())
            ProjectVertex(v, Apal, OldRoad);
    }
}

void TEpivCalculator::ProjectApals()
{
    // Points are counted beforehand so that progress can be given as a share of the work and not
    // of the number of zones.
    int64_t total = 0, done = 0;
    for (size_t j = 0; j < fApals.size(); ++j)
        if (fRelatedApals[j])
            total += fApals[j]->PolySet()->TotalPointCount();
    for (size_t j = 0; j < fApals.size(); ++j) {
        if (!fRelatedApals[j])
            continue;
        ProjectSet(*fApals[j]->PolySet(), fApals[j], nullptr);
        done += fApals[j]->PolySet()->TotalPointCount();
        if (Progress && total > 0)
            Progress(fCaption, static_cast<double>(done) / static_cast<double>(total));
    }
    // The next step looks for neighbours by walking the list, so it needs the points in station
    // order.
    Sort();
}

// Pulls apart vertices of one side whose stations lie within 0.1 of each other, so that each gets
// a station of its own. The order within a group follows the vertex index, and every vertex keeps
// its distance from the axis. The vertices themselves are moved, so the zones change.
void TEpivCalculator::SpreadClosePoints()
{
    // The order inside a group depends on the indexes, so they are renewed first.
    for (size_t j = 0; j < fApals.size(); ++j)
        if (fRelatedApals[j])
            fApals[j]->PolySet()->Reindex();
    for (const TPointPos side : {TPointPos::pntOuter, TPointPos::pntInner}) {
        const bool right = side == TPointPos::pntOuter;
        auto it = std::find_if(fCriticalPoints.begin(), fCriticalPoints.end(),
                               [&](const TApalCriticalPoint& p) { return p.Side == side; });
        while (it != fCriticalPoints.end()) {
            const double first = it->KmPos;
            std::vector<TApalCriticalPoint*> group;
            auto next = it;
            // Points of the other side are passed over and do not end the group. Its reach is
            // measured from its first point, not from point to point.
            for (; next != fCriticalPoints.end(); ++next) {
                if (next->Side != side)
                    continue;
                if (!(next->KmPos - first < 0.1))
                    break;
                group.push_back(&*next);
            }
            if (group.size() >= 2) {
                std::stable_sort(group.begin(), group.end(), [](const TApalCriticalPoint* a, const TApalCriticalPoint* b) {
                    return (a->Vertex ? a->Vertex->Index : -1) < (b->Vertex ? b->Vertex->Index : -1);
                });
                // The vertex with the lowest index keeps its station and the others follow at
                // steps of 0.01, forwards on the right and backwards on the left. If it stands at
                // 100.00, the next two go to 100.01 and 100.02 on the right, or to 99.99 and 99.98
                // on the left.
                double s = group.front()->KmPos;
                for (size_t g = 1; g < group.size(); ++g) {
                    TApalCriticalPoint& p = *group[g];
                    s += right ? 0.01 : -0.01;
                    // Measured before Line.P1 is changed, as it is the distance the moved vertex
                    // has to keep.
                    const double offset = Dist(p.Line.P1, p.Line.P2);
                    p.KmPos = s;
                    p.Line.P1 = AxisPoint(s);
                    const TVector2 moved = Beside(s, right ? 1 : 0, offset);
                    if (Finite(moved) && p.Vertex) {
                        p.Vertex->Point = moved;
                        p.Line.P2 = moved;
                    }
                }
            }
            it = next;
        }
    }
    // The new stations can pass those of other points, above all on the left, where they run
    // backwards.
    Sort();
}

// Brings vertices within 0.001 of the road's start or end exactly onto the line square to the axis
// there. The vertex, its line and its station are set together so that they agree.
void TEpivCalculator::SnapRoadEnds()
{
    const std::pair<TPointPos, double> ends[] = {{TPointPos::pntInner, 0.0},
                                                 {TPointPos::pntOuter, 0.0},
                                                 {TPointPos::pntInner, fEnd},
                                                 {TPointPos::pntOuter, fEnd}};
    for (const auto& end : ends) {
        const TPointPos side = end.first;
        const double target = end.second;
        auto it = std::find_if(fCriticalPoints.begin(), fCriticalPoints.end(), [&](const TApalCriticalPoint& p) {
            return p.Side == side && std::fabs(p.KmPos - target) < 0.001;
        });
        const TVector2 a = AxisPoint(target);
        const TVector2 far = Beside(target, side == TPointPos::pntInner ? 0 : 1, 1000);
        // Relies on the list being sorted: the points near the end lie together, and the first one
        // farther than 0.001 ends the walk.
        for (; it != fCriticalPoints.end() && std::fabs(it->KmPos - target) < 0.001; ++it) {
            if (it->Side != side || !it->Vertex || !Finite(a) || !Finite(far))
                continue;
            const TSegmentProjection q = ProjectPointOnSegment(a, far, it->Vertex->Point);
            it->Vertex->Point = q.Foot;
            it->Line.P2 = q.Foot;
            it->Line.P1 = a;
            it->KmPos = target;
        }
    }
}

void TEpivCalculator::IntersectOldRoads()
{
    // The borrowed lines go first, before the sets that own them are destroyed by the next line.
    fFinalOldRoad.Clear();
    fIntersectedOldRoads.clear();
    fOldRoadParts.clear();
    for (TOldRoad* o : fKthmErgo->OldRoads())
        for (size_t j = 0; j < fApals.size(); ++j) {
            if (!fRelatedApals[j])
                continue;
            auto common = std::make_unique<TPolySet>();
            fIntersector.Intersect(*fApals[j]->PolySet(), *o->PolySet(), *common, 0);
            if (common->Count() == 0)
                continue;
            for (int32_t r = 0; r < common->Count(); ++r)
                fFinalOldRoad.AddAfterLast(common->Line(r));
            // The plain pointer stays valid, because moving the unique_ptr into
            // fIntersectedOldRoads does not move the set itself.
            fOldRoadParts.emplace_back(common.get(), fApals[j]);
            fIntersectedOldRoads.push_back(std::move(common));
        }
}

// Adds the vertices of the old road parts as critical points of the zone they were cut from. Then
// it adds a point at the start and at the end of the road wherever that end lies in a zone, so
// that the result reaches the ends even if no vertex projects there.
void TEpivCalculator::ProjectOldRoads()
{
    for (auto& [set, zone] : fOldRoadParts)
        ProjectSet(*set, zone, set);
    Sort();
    auto apalAt = [&](const TVector2& s) -> TApal* {
        for (size_t j = 0; j < fApals.size(); ++j) {
            if (!fRelatedApals[j])
                continue;
            const TPointPos pos = fPointPosFinder.PointInPolygon(*fApals[j]->PolySet(), s);
            // A point on the boundary counts as inside. If zones overlap, the first related one is
            // taken.
            if (pos == TPointPos::pntInner || pos == TPointPos::pntCoincident)
                return fApals[j];
        }
        return nullptr;
    };
    if (fDromos->PICount() == 0)
        return;
    for (const bool atStart : {true, false}) {
        const vialtro::TRoadPI& pi = *fDromos->iPI(atStart ? 0 : fDromos->PICount() - 1);
        const TVector2 s{pi.X, pi.Y};
        TApal* zone = apalAt(s);
        if (!zone)
            continue;
        // This point has no Vertex, and that is its mark: the visibility test passes it over, and
        // DropSameStation treats it apart.
        TApalCriticalPoint p;
        p.KmPos = atStart ? 0 : fEnd;
        p.Apal = zone;
        p.Side = TPointPos::pntInner;
        p.Line.P1 = s;
        p.Line.P2 = Beside(p.KmPos, 0, 1000);
        if (atStart)
            fCriticalPoints.push_front(p);
        else
            fCriticalPoints.push_back(p);
    }
}

// Removes the points whose line from the axis to the vertex leaves the zone on its way. Such a
// vertex belongs to another stretch of the boundary and is not the one seen from this station.
void TEpivCalculator::DropHiddenPoints()
{
    TVertexList parts;
    for (auto it = fCriticalPoints.begin(); it != fCriticalPoints.end();) {
        if (!it->Vertex) {
            ++it;
            continue;
        }
        bool hidden = false;
        try {
            // Apal needs no test here, since every point with a Vertex got its zone from
            // ProjectSet.
            fLinePosFinder.LinePos(it->Line.P1, it->Line.P2, *it->Apal->PolySet(), parts);
            hidden = parts.FindByEdgePos(TEdgePos::edgeOuter) != nullptr;
        } catch (const std::exception&) {
            PlanError(TranslateText("Απέτυχε ο υπολογισμός της ζώνης επιβάρυνσης (ΧΘ = ") + Fixed3(it->KmPos) + ")",
                      it->Line.P1);
            // Unlike the width steps, a failure here ends the whole calculation: it is reported at
            // its place and passed on to the caller.
            throw;
        }
        it = hidden ? fCriticalPoints.erase(it) : std::next(it);
    }
}

// Leaves the first point of each run that shares a station. A last point without a Vertex, as
// added for the end of the road, stays as well: of three points at 500 whose last is the road's
// end, the first and the last remain.
void TEpivCalculator::DropSameStation()
{
    for (auto it = fCriticalPoints.begin(); it != fCriticalPoints.end(); ++it) {
        auto last = std::next(it);
        while (last != fCriticalPoints.end() && last->KmPos - it->KmPos < SameStation)
            ++last;
        // [next(it), last) lie at it's station.
        auto runEnd = last;
        if (runEnd != std::next(it)) {
            auto keep = std::prev(runEnd);
            if (!keep->Vertex)
                runEnd = keep;
            fCriticalPoints.erase(std::next(it), runEnd);
        }
    }
}

// Sends a line of 1000 to each side of the axis point and reads from its parts inside the zone how
// far the zone reaches. Each side gets two bounds and two widths, which differ where the zone's
// edge runs along the line, as at a step. False means that no width was found and a stand-by width
// of 1 on each side was set.
bool TEpivCalculator::CalcApalWidths(TApalCriticalPoint& P, bool Resolve)
{
    const TVector2 a = P.Line.P1;
    TVertexList left, right;
    bool okL = false, okR = false;
    const TVector2 farL = Beside(P.KmPos, 0, 1000), farR = Beside(P.KmPos, 1, 1000);
    if (Finite(a) && Finite(farL) && Finite(farR) && P.Apal) {
        try {
            fLinePosFinder.LinePos(a, farL, *P.Apal->PolySet(), left);
            okL = true;
        } catch (const std::exception&) {
        }
        try {
            fLinePosFinder.LinePos(a, farR, *P.Apal->PolySet(), right);
            okR = true;
        } catch (const std::exception&) {
        }
    }
    if (okL && okR) {
        TLine2 segL, runL, segR, runR;
        left.FindInsideRun(segL, runL, false);
        right.FindInsideRun(segR, runR, false);
        if (Finite(segL.P2) && Finite(segR.P2)) {
            P.ApalL = TLine2{segL.P2, runL.P2};
            P.ApalWL = {Dist(a, segL.P2), Dist(a, runL.P2)};
            P.ApalR = TLine2{segR.P2, runR.P2};
            P.ApalWR = {Dist(a, segR.P2), Dist(a, runR.P2)};
            // With Resolve off the two bounds stay in the order found. If the steps cannot be
            // resolved, the search goes on below as for an axis outside the zone.
            if (!Resolve || ResolveSteps(P))
                return true;
        }
        // The last argument now lets the run begin away from the axis, for a road that lies beside
        // its zone.
        left.FindInsideRun(segL, runL, true);
        right.FindInsideRun(segR, runR, true);
        const bool hasL = Finite(runL.P1), hasR = Finite(runR.P1);
        P.StepL = P.StepR = TApalStepMode::stepNone;
        if (hasL && !hasR) {
            // The near edge of the run stands in for the bound of the other side, whose width is
            // 0. A run from 3 to 12 on the left gives 9 on the left and 0 on the right, so the sum
            // is still the zone's width.
            const double len = Dist(runL.P1, runL.P2);
            P.ApalL = TLine2{runL.P2, runL.P2};
            P.ApalWL = {len, len};
            P.ApalWR = {0, 0};
            P.ApalR = TLine2{runL.P1, runL.P1};
            return true;
        }
        if (hasR && !hasL) {
            const double len = Dist(runR.P1, runR.P2);
            P.ApalL = TLine2{runR.P1, runR.P1};
            P.ApalWL = {0, 0};
            P.ApalR = TLine2{runR.P2, runR.P2};
            P.ApalWR = {len, len};
            return true;
        }
    }
    // Bounds one unit to each side of the axis let the later steps go on after a failure. If the
    // left direction is not known, the Y axis is used.
    const TVector2 u = Finite(farL) && Finite(a) ? Unit(Sub(farL, a)) : TVector2{0, 1};
    P.ApalL = TLine2{Add(a, u), Add(a, u)};
    P.ApalR = TLine2{Sub(a, u), Sub(a, u)};
    P.ApalWL = {1, 1};
    P.ApalWR = {1, 1};
    P.StepL = P.StepR = TApalStepMode::stepNone;
    // Probes and refinement points are tries of the program's own, so their failure is not shown
    // to the user.
    if (!P.IsExtraPoint)
        PlanError(TranslateText("Απέτυχε ο υπολογισμός του πλάτους της ζώνης απαλλοτρίωσης (Χ.Θ.= ") +
                      Shortest(P.KmPos) + ")",
                  a);
    return false;
}

// Puts the two bounds of a step in the order of travel: P1 is the one that arrives at the station
// and P2 the one that leaves it. A probe 0.005 further on shows which bound goes on. With left
// widths 8 and 12, a probe of 8 swaps them to 12 and 8, stepToIn; a probe of 12 leaves them,
// stepToOut.
bool TEpivCalculator::ResolveSteps(TApalCriticalPoint& P)
{
    std::unique_ptr<TApalCriticalPoint> probe;
    // The probe is made at the first need and serves both sides. A failed one is never used again,
    // because both callers then return at once.
    auto make = [&]() -> bool {
        if (probe)
            return true;
        probe = std::make_unique<TApalCriticalPoint>();
        probe->Apal = P.Apal;
        probe->IsExtraPoint = true;
        probe->KmPos = P.KmPos + 0.005;
        probe->Line.P1 = AxisPoint(probe->KmPos);
        // Resolve must be off here, or the probe could ask for a probe of its own without end.
        return CalcApalWidths(*probe, false);
    };
    if (std::fabs(P.ApalWL[0] - P.ApalWL[1]) > SameStation) {
        if (!make())
            return false;
        const double b = Dist(P.ApalL.P1, probe->ApalL.P1), c = Dist(P.ApalL.P2, probe->ApalL.P1);
        if (b < c) {
            std::swap(P.ApalL.P1, P.ApalL.P2);
            std::swap(P.ApalWL[0], P.ApalWL[1]);
            P.StepL = TApalStepMode::stepToIn;
        } else {
            P.StepL = TApalStepMode::stepToOut;
        }
    }
    if (std::fabs(P.ApalWR[0] - P.ApalWR[1]) > SameStation) {
        if (!make())
            return false;
        const double b = Dist(P.ApalR.P1, probe->ApalR.P1), c = Dist(P.ApalR.P2, probe->ApalR.P1);
        if (b < c) {
            std::swap(P.ApalR.P1, P.ApalR.P2);
            std::swap(P.ApalWR[0], P.ApalWR[1]);
            P.StepR = TApalStepMode::stepToIn;
        } else {
            P.StepR = TApalStepMode::stepToOut;
        }
    }
    return true;
}

void TEpivCalculator::CalcOldRoadWidth(TApalCriticalPoint& P)
{
    if (fFinalOldRoad.Count() == 0) {
        P.OldRoadW = 0;
        return;
    }
    try {
        TVertexList parts;
        fLinePosFinder.LinePos(Beside(P.KmPos, 0, 1000), Beside(P.KmPos, 1, 1000), fFinalOldRoad, parts);
        // The wider bound of a step is taken on each side. After ResolveSteps that is P2 for a
        // step outwards and P1 for a step inwards.
        const TVector2 lb = P.StepL == TApalStepMode::stepToOut ? P.ApalL.P2 : P.ApalL.P1;
        const TVector2 rb = P.StepR == TApalStepMode::stepToOut ? P.ApalR.P2 : P.ApalR.P1;
        double sum = 0;
        for (const TVertex* v = parts.First(); v && v->NextV(); v = v->NextV()) {
            // The position of a vertex describes the piece from it to the next vertex.
            if (v->EdgePos != TEdgePos::edgeInner)
                continue;
            const TSegmentProjection s = ProjectPointOnSegment(lb, rb, v->Point);
            const TSegmentProjection e = ProjectPointOnSegment(lb, rb, v->NextV()->Point);
            // A piece counts only if it lies whole between the two bounds; one that crosses a
            // bound adds nothing.
            if (s.Along > -SameStation && e.Along < s.Length + SameStation)
                sum += Dist(v->Point, v->NextV()->Point);
        }
        P.OldRoadW = sum;
    } catch (const std::exception&) {
        // Without a width the point is treated as having no old road, and the calculation goes on
        // after the message.
        P.OldRoadW = 0;
        PlanError(TranslateText("Απέτυχε ο υπολογισμός του πλάτους της ζώνης παλιού δρόμου (Χ.Θ. = ") +
                      Fixed3(P.KmPos) + ")",
                  P.Line.P1);
    }
}

// Takes the zone's total width, but no more than MaxLamda, less the old road's width, as Delta,
// and sets each limit half of it inwards from its bound. With widths 8 and 12, a MaxLamda of 15
// and an old road of 5, Delta is 10 and each limit lies 5 inside. An old road wider than the rest
// gives 0, never a negative value. The bounds must already be in the order set by ResolveSteps.
void TEpivCalculator::CalcEpivPoints(TApalCriticalPoint& P)
{
    const double lamda = P.Apal ? P.Apal->MaxLamda() : 0;
    for (int k = 0; k < 2; ++k)
        P.Delta[static_cast<size_t>(k)] =
            std::max(0.0, std::min(lamda, P.ApalWL[static_cast<size_t>(k)] + P.ApalWR[static_cast<size_t>(k)]) -
                              P.OldRoadW);
    const TVector2 u = Unit(Sub(P.ApalR.P1, P.ApalL.P1));
    // At a step one of the two limit points is the narrower bound itself and the other lies half a
    // Delta inside it, in the order of travel.
    switch (P.StepL) {
    case TApalStepMode::stepToOut:
        P.EpivL = TLine2{Add(P.ApalL.P1, Scale(u, P.Delta[0] / 2)), P.ApalL.P1};
        break;
    case TApalStepMode::stepToIn:
        P.EpivL = TLine2{P.ApalL.P2, Add(P.ApalL.P2, Scale(u, P.Delta[1] / 2))};
        break;
    default: {
        const TVector2 e = Add(P.ApalL.P1, Scale(u, P.Delta[0] / 2));
        P.EpivL = TLine2{e, e};
    }
    }
    switch (P.StepR) {
    case TApalStepMode::stepToOut:
        P.EpivR = TLine2{Sub(P.ApalR.P1, Scale(u, P.Delta[0] / 2)), P.ApalR.P1};
        break;
    case TApalStepMode::stepToIn:
        P.EpivR = TLine2{P.ApalR.P2, Sub(P.ApalR.P2, Scale(u, P.Delta[1] / 2))};
        break;
    default: {
        const TVector2 e = Sub(P.ApalR.P1, Scale(u, P.Delta[0] / 2));
        P.EpivR = TLine2{e, e};
    }
    }
    // Normally the middle between the limits. Where the zone on one side of the road is narrower
    // than half of Delta, the limit of that side is taken: with a Delta of 10, a left width of 3
    // gives the left limit.
    auto axis = [&](size_t i, const TVector2& l, const TVector2& r) {
        if (P.ApalWL[i] < P.Delta[i] / 2)
            return l;
        if (P.ApalWR[i] < P.Delta[i] / 2)
            return r;
        return Mid(l, r);
    };
    P.BaseLine.P1 = axis(0, P.EpivL.P1, P.EpivR.P1);
    if (P.StepL != TApalStepMode::stepNone || P.StepR != TApalStepMode::stepNone)
        P.BaseLine.P2 = axis(1, P.EpivL.P2, P.EpivR.P2);
}

// Measures the station halfway and compares its limits with the middle of the straight line
// between the neighbours. If a side to be refined is off by more than 0.01, the point is put in
// and both halves are tried again. Points 1000 apart come below the least distance of 0.01 after
// 17 halvings, well before the depth limit. Points of different zones are never joined by
// refinement.
void TEpivCalculator::RefineBetween(TIter L, TIter R, bool RefineLeft, bool RefineRight, int32_t Depth)
{
    if (L->Apal != R->Apal || R->KmPos - L->KmPos < 0.01 || Depth > 64)
        return;
    TApalCriticalPoint m;
    m.IsExtraPoint = true;
    m.Apal = L->Apal;
    m.KmPos = (L->KmPos + R->KmPos) / 2;
    m.Line.P1 = AxisPoint(m.KmPos);
    try {
        // Where no width is found, the straight line between the neighbours stays as it is.
        if (!CalcApalWidths(m, false))
            return;
        CalcOldRoadWidth(m);
        CalcEpivPoints(m);
    } catch (const std::exception&) {
        return;
    }
    // The stretch starts from what leaves L, which is P2 at a step, and ends at what arrives at R,
    // which is P1.
    const TVector2 eL = Mid(L->StepL == TApalStepMode::stepNone ? L->EpivL.P1 : L->EpivL.P2, R->EpivL.P1);
    const TVector2 eR = Mid(L->StepR == TApalStepMode::stepNone ? L->EpivR.P1 : L->EpivR.P2, R->EpivR.P1);
    // A side that is not refined gets the point on the straight line, so that a point put in for
    // the other side does not bend it.
    if (!RefineLeft)
        m.EpivL.P1 = eL;
    if (!RefineRight)
        m.EpivR.P1 = eR;
    if ((RefineLeft && Dist(eL, m.EpivL.P1) > 0.01) || (RefineRight && Dist(eR, m.EpivR.P1) > 0.01)) {
        // Inserting into the list leaves L and R valid, which the two calls below depend on.
        TIter mid = fCriticalPoints.insert(R, m);
        RefineBetween(L, mid, RefineLeft, RefineRight, Depth + 1);
        RefineBetween(mid, R, RefineLeft, RefineRight, Depth + 1);
    }
}

void TEpivCalculator::CalcAllEpivPoints()
{
    size_t n = 0;
    // Taken before points are inserted, because n counts only the original ones and the share must
    // not pass 1.
    const size_t total = fCriticalPoints.size();
    for (TIter it = fCriticalPoints.begin(); it != fCriticalPoints.end(); ++it, ++n) {
        CalcEpivPoints(*it);
        if (it != fCriticalPoints.begin()) {
            // The inserted points go between q and it, so at the next turn the point before is
            // again an original one, already calculated.
            TIter q = std::prev(it);
            RefineBetween(q, it, q->StepL == TApalStepMode::stepNone && it->StepL == TApalStepMode::stepNone,
                          q->StepR == TApalStepMode::stepNone && it->StepR == TApalStepMode::stepNone, 0);
        }
        if (Progress && n % 100 == 0 && total > 0)
            Progress(fCaption, static_cast<double>(n) / static_cast<double>(total));
    }
    // Limits that meet within 0.01 are made one point, so that BuildEpivRings, which asks for less
    // than SameStation, sees the ring close there.
    for (TApalCriticalPoint& p : fCriticalPoints)
        if (p.StepL == TApalStepMode::stepNone && p.StepR == TApalStepMode::stepNone &&
            Dist(p.EpivL.P1, p.EpivR.P1) < 0.01) {
            const TVector2 m = Mid(p.EpivL.P1, p.EpivR.P1);
            p.EpivL.P1 = p.EpivR.P1 = m;
        }
}

void TEpivCalculator::BuildEpivRings()
{
    const bool simpleAxis = fKthmErgo->Options.fSimpleApalAxis;
    auto extra = [&](const TVector2& p) {
        // The index -2 sets these vertices apart from others in the caller's list.
        if (fExtraPoints)
            fExtraPoints->AddAfterLast(p)->KthmIndex = -2;
    };
    TVertexList* ring = nullptr;
    auto add = [&](const TApalCriticalPoint& p) {
        if (ring) {
            // Right-hand points go to the end of the ring and left-hand points to its beginning,
            // so one walk along the road gives a closed line that runs up one side and back down
            // the other.
            ring->AddAfterLast(p.EpivR.P1);
            if (p.StepR != TApalStepMode::stepNone)
                ring->AddAfterLast(p.EpivR.P2);
            ring->AddBeforeFirst(p.EpivL.P1);
            if (p.StepL != TApalStepMode::stepNone)
                ring->AddBeforeFirst(p.EpivL.P2);
            if (p.IsExtraPoint) {
                extra(p.EpivR.P1);
                if (p.StepR != TApalStepMode::stepNone)
                    extra(p.EpivR.P2);
                extra(p.EpivL.P1);
            }
        }
        // With the simple axis nothing is gathered here, because the base line is filled from the
        // road further down.
        if (!simpleAxis) {
            fBaseLine->AddAfterLast(p.BaseLine.P1);
            const bool step = p.StepL != TApalStepMode::stepNone || p.StepR != TApalStepMode::stepNone;
            if (step)
                fBaseLine->AddAfterLast(p.BaseLine.P2);
            if (p.IsExtraPoint) {
                extra(p.BaseLine.P1);
                if (step)
                    extra(p.BaseLine.P2);
            }
        }
    };
    // The last point where the limits met. It closes one ring and also opens the next, so that
    // both reach the same point. The pointer holds because the list no longer changes.
    const TApalCriticalPoint* pending = nullptr;
    for (const TApalCriticalPoint& p : fCriticalPoints) {
        if (Dist(p.EpivL.P1, p.EpivR.P1) < SameStation) {
            add(p);
            ring = nullptr;
            pending = &p;
            continue;
        }
        if (!ring) {
            // A ring is opened only at a point with some width, so a stretch where the limits
            // coincide makes none.
            ring = fEpiv->NewLine(true);
            if (pending)
                add(*pending);
        }
        add(p);
    }
    // The base line becomes the road's own axis line, sampled as a polyline. If the road has no
    // such line, it stays empty and is not lengthened below.
    if (simpleAxis) {
        fBaseLine->Clear();
        if (vialtro::TParLine* axis = fDromos->ParLineByID(0)) {
            vialtro::TDrawPntArray points;
            axis->MakePolyline(points, fKthmErgo->Options.fAxisSampling, false);
            for (const vialtro::TDrawPnt& q : points)
                fBaseLine->AddAfterLast(TVector2{q.X, q.Y});
        }
    }
    try {
        fEpiv->Simplify(0.01);
    } catch (const std::exception&) {
        // A failed simplification is reported without a place on the plan and does not stop the
        // steps after it.
        PlanError(TranslateText("Προέκυψαν προβλήματα κατά τον υπολογισμό του ορίου επιβάρυνσης"), TVector2{0, 0});
    }
    try {
        fBaseLine->Simplify(0.01);
    } catch (const std::exception&) {
        PlanError(TranslateText("Προέκυψαν προβλήματα κατά τον υπολογισμό του άξονα απαλλοτρίωσης"), TVector2{0, 0});
    }
    // The axis goes on 20 m past the first and the last critical point.
    if (!fCriticalPoints.empty() && fBaseLine->First()) {
        const double s0 = fCriticalPoints.front().KmPos, s1 = fCriticalPoints.back().KmPos;
        const TVector2 a0 = AxisPoint(s0), b0 = Beside(s0, 0, 20);
        const TVector2 a1 = AxisPoint(s1), b1 = Beside(s1, 1, 20);
        if (Finite(a0) && Finite(b0)) {
            // The vector to the side is turned by a quarter so that it points along the road. For
            // a road that runs in the direction of X, the left vector 0, 20 becomes -20, 0, which
            // leads back before the start.
            const TVector2 d = Sub(b0, a0);
            fBaseLine->AddBeforeFirst(Add(fBaseLine->First()->Point, TVector2{-d.Y, d.X}));
        }
        if (Finite(a1) && Finite(b1)) {
            // The right side is used at this end, so the same quarter turn leads forwards: 0, -20
            // becomes 20, 0.
            const TVector2 d = Sub(b1, a1);
            fBaseLine->AddAfterLast(Add(fBaseLine->Last()->Point, TVector2{-d.Y, d.X}));
        }
    }
}

// Draws one quantity as a graph, with the station as X and the value as Y: the left, right or
// total width, the old road, Delta or MaxLamda. Each change of zone begins a new open line, and a
// step gives two points at one station, which show as an upright jump. The lines are added to
// ASet, and an ID outside 1 to 7 leaves it as it was.
void TEpivCalculator::ToPolySet(TPolySet& ASet, int32_t ID) const
{
    if (ID < 1 || ID > 7)
        return;
    TVertexList* line = nullptr;
    const TApal* zone = nullptr;
    for (const TApalCriticalPoint& p : fCriticalPoints) {
        if (!line || p.Apal != zone) {
            line = ASet.NewLine(false);
            zone = p.Apal;
        }
        double first = 0, second = 0;
        bool both = false;
        switch (ID) {
        case 1:
            first = p.ApalWL[0], second = p.ApalWL[1];
            both = std::fabs(second - first) >= SameStation;
            break;
        case 2:
            first = p.ApalWR[0], second = p.ApalWR[1];
            both = std::fabs(second - first) >= SameStation;
            break;
        case 3:
            first = p.ApalWL[0] + p.ApalWR[0], second = p.ApalWL[1] + p.ApalWR[1];
            // The sides are tested one by one, because their steps can cancel out in the sum: 8 to
            // 10 on the left with 12 to 10 on the right is 20 both times.
            both = std::fabs(p.ApalWL[1] - p.ApalWL[0]) >= SameStation ||
                   std::fabs(p.ApalWR[1] - p.ApalWR[0]) >= SameStation;
            break;
        case 4: first = p.OldRoadW; break;
        case 5:
            first = p.Delta[0], second = p.Delta[1];
            both = std::fabs(second - first) > SameStation;
            break;
        case 6: first = p.Apal ? p.Apal->MaxLamda() : 0; break;
        case 7:
            first = p.Delta[0], second = p.Delta[1];
            both = std::fabs(second - first) >= SameStation;
            break;
        default: break;
        }
        line->AddAfterLast(TVector2{p.KmPos, first});
        if (both)
            line->AddAfterLast(TVector2{p.KmPos, second});
    }
}

}  // namespace vialtro::parcels
