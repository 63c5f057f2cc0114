// The preview of a dragged vertex: after the first preview of a drag, only
// the curve groups next to the vertex are calculated again. A group's
// geometry depends on its vertex and the two beside it, so moving vertex k
// changes the groups of k - 1, k and k + 1; the overlap checks of k + 2 read
// the group of k + 1. Every later group keeps its geometry and only moves
// along the axis by the change of length, and so do the points of the
// standard lines that belong to it.
#include "road/diaplat_walk.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_axis_cache.h"
#include "road/road_hooks.h"
#include "road/road_limits.h"
#include "road/road_pi.h"
#include "road/road_plan_links.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

// The station where the vertex's group ends (the one the next vertex's
// straight starts from).
double GroupEnd(const TRoadPI& pi)
{
    if (pi.ElementCount() == 0)
        return pi.KKiloPos;
    const TKorElement* last = pi.Element(-1);
    return last->Kilopos + last->Length;
}

// A group with no length: the lines get a corner point there instead of the
// two ends of the group.
bool IsCorner(const TRoadPI& pi)
{
    double length = 0;
    for (const auto& e : pi.Elements)
        length += e->Length;
    return length < 0.001;
}

// Groups calculated from their own vertex and its two neighbours alone.
bool OneVertexGroup(int KorType)
{
    return KorType == KorNone || KorType == KorClassic || KorType == KorKanistr || KorType == KorCubic;
}

}  // namespace

void TRoad::KeepPreviewBase()
{
    FPreviewBase.clear();
    FPreviewBase.reserve(PIList.size());
    for (const auto& pi : PIList)
        FPreviewBase.push_back({pi->X, pi->Y, pi->KorType});
}

bool TRoad::CalculatePreviewOf(int Item)
{
    if (CalculateNear(Item))
        return true;
    Calculate(true);
    return false;
}

bool TRoad::CalculateNear(int Item)
{
    ForgetStationIndex();
    const int n = PICount();
    // A road left uncalculated by the last preview failing near the vertex
    // goes on from there too.
    if (!AutoCalculate || NeedRecalc || n < 4 || Item < 0 || Item >= n ||
        FPreviewBase.size() != static_cast<size_t>(n) || !DiaplatList.empty() || !DiaPlaceList.empty())
        return false;
    for (int i = 0; i < n; ++i) {
        const TRoadPI& pi = *iPI(i);
        const TPreviewVertex& b = FPreviewBase[static_cast<size_t>(i)];
        if (pi.KorType != b.KorType || (i != Item && (pi.X != b.X || pi.Y != b.Y)))
            return false;
        if (!std::isfinite(pi.X) || !std::isfinite(pi.Y))
            return false;
    }
    for (int i = std::max(0, Item - 3); i <= std::min(n - 1, Item + 3); ++i)
        if (!OneVertexGroup(iPI(i)->KorType))
            return false;
    const int lo = std::max(0, Item - 1), hi = std::min(n - 1, Item + 2);
    // The inner vertices whose lines' points are made again (the groups
    // that changed in the plan), and the ends of their groups before.
    const int from = std::max(1, lo), to = std::min(n - 2, Item + 1);
    bool lines = true;
    for (int i = std::max(1, from - 1); i <= std::min(n - 2, to + 1); ++i)
        lines = lines && !IsCorner(*iPI(i));
    std::vector<double> was;
    for (int i = from; i <= to; ++i) {
        const TRoadPI& pi = *iPI(i);
        was.push_back(pi.Element(0) ? pi.Element(0)->Kilopos : pi.KKiloPos);
        was.push_back(GroupEnd(pi));
    }
    const double oldEnd = GroupEnd(*iPI(hi));

    struct TPreviewScope {
        bool& flag;
        ~TPreviewScope() { flag = false; }
    } scope{FPreviewing};
    FPreviewing = true;
    OrizSession = PlanSessionCounter;
    if (SafetyTable)
        SafetyTable->SetCalculated(false);
    ClearRoadMsg();
    int sum = 0;
    for (int i = lo; i <= hi; ++i) {
        TRoadPI* pi = iPI(i);
        pi->ClearCachedItems();
        CalculateKorGeneral(i);
        int result = 0;
        switch (pi->KorType) {
        case KorClassic: result = CalculateKorClassic(i); break;
        case KorKanistr: result = CalculateKorKanistr(i); break;
        case KorCubic: result = CalculateKorCubic(i); break;
        default: break;
        }
        pi->CalcError = result > 0;
        sum += result;
        pi->UpdateGroupBox();
    }
    ForgetStationIndex();
    const double delta = GroupEnd(*iPI(hi)) - oldEnd;
    for (int i = hi + 1; i < n; ++i) {
        TRoadPI* pi = iPI(i);
        pi->KKiloPos += delta;
        for (const auto& e : pi->Elements)
            e->Kilopos += delta;
    }
    FPreviewBase[static_cast<size_t>(Item)].X = iPI(Item)->X;
    FPreviewBase[static_cast<size_t>(Item)].Y = iPI(Item)->Y;
    if (sum != 0) {
        // A group near the vertex fails (the others did before): the road
        // is not calculated, as the whole calculation leaves it.
        std::vector<TPreviewVertex> base = std::move(FPreviewBase);
        UnCalculate();
        FPreviewBase = std::move(base);
        ReCalcLimits();
        if (const TRoadServices& services = RoadServices(); services.ChangeWorld)
            services.ChangeWorld(*this);
        return true;
    }
    const bool wasCalculated = Calculated;
    Calculated = true;
    // Lines given up by a failure before are made whole.
    lines = lines && wasCalculated;
    for (int i = from; i <= to && lines; ++i)
        lines = !IsCorner(*iPI(i));

    // What the calculation does after the groups, as for a preview without
    // widenings and stations.
    ResetPranh();
    SlopeTesselation.reset();
    DeUpdateFromSec();
    CalculateDiaplat();
    if (!lines) {
        CalculateParlines();
    } else {
        FAxisCache = std::make_unique<TAxisCache>(static_cast<size_t>(4 * (to - from + 1) + 8));
        struct TDrop {
            std::unique_ptr<TAxisCache>& Cache;
            ~TDrop() { Cache.reset(); }
        } drop{FAxisCache};
        // Parents before their children, as the lines were made.
        std::vector<TParLine*> list;
        for (const auto& l : ParLinesList)
            list.push_back(l.get());
        for (TParLine* line : list)
            if (from > to || !UpdateParLineSpan(*line, was, from, to, delta, lo == 0, hi == n - 1))
                UpdateParLine(line->ID, line->Parent);
        if (auto* links = dynamic_cast<TRoadPlanLinks*>(Owner))
            links->MarkJunctionsToCutParLines(*this);
    }
    if (RoadHooks().CalculateWidthDiagrams)
        RoadHooks().CalculateWidthDiagrams(*this, 0);
    CalcDiaplacesWidths();
    if (SafetyTable)
        SafetyTable->SetCalculated(false);
    CalculateLseDiagrams();
    // The other vertices and their groups are where they were.
    ReCalcRoadLimits(*this, lo, hi);
    if (const TRoadServices& services = RoadServices(); services.ChangeWorld)
        services.ChangeWorld(*this);
    return true;
}

bool TRoad::UpdateParLineSpan(TParLine& Line, const std::vector<double>& Was, int From, int To, double Delta,
                              bool Start, bool End)
{
    const int want = 2 * (To - From + 1);
    const auto& points = Line.ParPoints;
    // The first point at the first old station; the points of the span
    // follow it, between the line's first and last points.
    const auto at = std::lower_bound(points.begin(), points.end(), Was.front(),
                                     [](const std::unique_ptr<TParPoint>& p, double v) { return p->_Xth < v; });
    const int first = static_cast<int>(at - points.begin());
    if (first < 1 || first + want >= Line.Count())
        return false;
    for (int j = 0; j < want; ++j) {
        const TParPoint& p = *points[static_cast<size_t>(first + j)];
        if (p._Xth != Was[static_cast<size_t>(j)] || p.OldMethod || !p.FollowAxis)
            return false;
    }
    Line.Quiet = true;
    // The span's points at once (the line is quiet: nothing is told).
    Line.ParPoints.erase(Line.ParPoints.begin() + first, Line.ParPoints.begin() + first + want);
    Line.DrawDone = false;
    // The later points keep their place in the plan.
    for (size_t i = static_cast<size_t>(first); i < points.size(); ++i)
        points[i]->_Xth += Delta;
    if (Start)
        Line.iPoint(0)->_SetXth(0);
    if (End)
        Line.iPoint(-1)->_SetXth(iPI(-1)->KKiloPos);
    // The span's points as the rebuild of the whole line makes them.
    std::vector<double> stations;
    stations.reserve(static_cast<size_t>(want));
    for (int i = From; i <= To; ++i) {
        const TRoadPI& pi = *iPI(i);
        const TKorElement* first = pi.Element(0);
        const TKorElement* last = pi.Element(-1);
        stations.push_back(first->Kilopos);
        stations.push_back(last->Kilopos + last->Length);
    }
    // Each new point goes before the first point with a greater station:
    // when all of them come before the later points, these are set aside
    // meanwhile, and nothing moves along for each new point.
    std::vector<std::unique_ptr<TParPoint>> later;
    const double top = *std::max_element(stations.begin(), stations.end());
    if (top < points[static_cast<size_t>(first)]->_Xth) {
        later.assign(std::make_move_iterator(Line.ParPoints.begin() + first),
                     std::make_move_iterator(Line.ParPoints.end()));
        Line.ParPoints.resize(static_cast<size_t>(first));
    }
    TDiaplatWalk walk(*this, Line.ID);
    for (double station : stations)
        walk.AddCurveEndPoint(Line, station);
    Line.ParPoints.insert(Line.ParPoints.end(), std::make_move_iterator(later.begin()),
                          std::make_move_iterator(later.end()));
    Line.Quiet = false;
    Line.ResetDrawing();
    Line.ReCalcLimits();
    Line.Changed();
    return true;
}

}  // namespace vialtro
