// THoriz: picking a road at a plan point, the quick search by station name,
// vertex label and chainage, the stations of dependent roads, and the resets
// of junctions.
#include "core/case_fold.h"
#include "core/translate.h"
#include "document/road_set.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "geometry/space_helpers.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <numbers>

namespace vialtro {

namespace {

// Whether the point at offset d lies between the road's deck edges at the
// station; without both edges, within the half width given.
bool WithinRoad(const TRoad& road, double s, double d, double halfWidth)
{
    const TParLine* right = road.ParLineByID(101);
    const TParLine* left = road.ParLineByID(-101);
    if (!right || !left)
        return -halfWidth < d && d < halfWidth;
    double wr = 0, wl = 0;
    TRealPoint p;
    if (!right->GetWidthXYAtXth(s, wr, p) || !left->GetWidthXYAtXth(s, wl, p))
        return false;
    return d < wr && d > wl;
}

// Whether the point may lie within reach of the road (or, on a road with
// deck edges, within 50 m of its axis): false only when it lies farther from
// the box of the road's vertices (limits that are not up to date say
// nothing) or from the triangles of every vertex with its neighbours.
bool MayReach(const TRoad& road, double x, double y, double reach)
{
    const bool known = !road.GetLimitsInvalidated() && road.GetminX() <= road.GetmaxX();
    auto outside = [x, y](double x0, double y0, double x1, double y1, double r) {
        return x < x0 - r || x > x1 + r || y < y0 - r || y > y1 + r;
    };
    const int n = road.PICount();
    const auto& pis = road.PIList;
    // The axis keeps within the triangles of every vertex with its
    // neighbours (a curve group of two vertices within the hull of the four
    // vertices around it).
    auto near = [&pis, x, y](double r, std::initializer_list<int> corners) {
        const TRoadPI* c[3];
        int k = 0;
        for (int i : corners)
            c[k++] = pis[static_cast<size_t>(i)].get();
        if (k == 2)
            return DistanceToSegment(x, y, c[0]->X, c[0]->Y, c[1]->X, c[1]->Y) < r;
        const double d1 = (c[1]->X - c[0]->X) * (y - c[0]->Y) - (c[1]->Y - c[0]->Y) * (x - c[0]->X);
        const double d2 = (c[2]->X - c[1]->X) * (y - c[1]->Y) - (c[2]->Y - c[1]->Y) * (x - c[1]->X);
        const double d3 = (c[0]->X - c[2]->X) * (y - c[2]->Y) - (c[0]->Y - c[2]->Y) * (x - c[2]->X);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0))
            return true;
        for (int e = 0; e < 3; ++e)
            if (DistanceToSegment(x, y, c[e]->X, c[e]->Y, c[(e + 1) % 3]->X, c[(e + 1) % 3]->Y) < r)
                return true;
        return false;
    };
    auto twoVertex = [](int32_t kind) {
        return kind == KorEgg || kind == KorAuxiliary || kind == KorTwoClassic || kind == KorTwoArcs;
    };
    auto axisWithin = [&](double r) {
        if (n < 2)
            return true;
        if (n == 2)
            return near(r, {0, 1});
        for (int i = 1; i + 1 < n; ++i) {
            if (near(r, {i - 1, i, i + 1}))
                return true;
            if (i + 2 < n && (twoVertex(pis[static_cast<size_t>(i)]->KorType) ||
                              twoVertex(pis[static_cast<size_t>(i + 1)]->KorType)))
                if (near(r, {i - 1, i, i + 2}) || near(r, {i - 1, i + 1, i + 2}) || near(r, {i, i + 1, i + 2}))
                    return true;
        }
        return false;
    };
    // Deck edges bound the pick where the road has both; they are taken
    // within 50 m of the axis.
    constexpr double DeckReach = 50;
    auto deckLines = [&road](const TParLine*& right, const TParLine*& left) {
        right = road.ParLineByID(101);
        left = road.ParLineByID(-101);
        return right && left;
    };
    if (known && outside(road.GetminX(), road.GetminY(), road.GetmaxX(), road.GetmaxY(),
                               std::max(reach, DeckReach)))
        return false;
    if (axisWithin(reach))
        return true;
    const TParLine *right = nullptr, *left = nullptr;
    return reach < DeckReach && deckLines(right, left) && axisWithin(DeckReach);
}

// Appends a real in fixed notation.
void AppendFixed(std::string& s, double v, int decimals)
{
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    s.append(buf, static_cast<size_t>(std::max(n, 0)));
}

// A text read as a number with '.' as the decimal separator, blanks around
// it allowed; nothing for any other text.
std::optional<double> ReadNumber(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The quick search over one list of every road: from the last item found
// on, passing over the first match once, then once more from the start.
template <class Item, class List, class Name>
Item* SearchByName(const std::vector<std::unique_ptr<TRoad>>& roads, const std::string& str,
                   const TCloneable* last, List list, Name name)
{
    const auto* lastItem = dynamic_cast<const Item*>(last);
    size_t startRoad = 0, startIndex = 0;
    bool skip = false;
    if (lastItem)
        for (size_t r = 0; r < roads.size() && !skip; ++r) {
            const auto& items = list(*roads[r]);
            for (size_t k = 0; k < items.size(); ++k)
                if (items[k].get() == lastItem) {
                    startRoad = r;
                    startIndex = k;
                    skip = true;
                    break;
                }
        }
    for (size_t r = startRoad; r < roads.size(); ++r) {
        const auto& items = list(*roads[r]);
        for (size_t k = r == startRoad ? startIndex : 0; k < items.size(); ++k) {
            if (!SameTextIgnoringAsciiCase(name(*items[k]), str))
                continue;
            if (skip) {
                skip = false;
                continue;
            }
            return items[k].get();
        }
    }
    if (lastItem)
        for (const auto& road : roads)
            for (const auto& item : list(*road))
                if (SameTextIgnoringAsciiCase(name(*item), str))
                    return item.get();
    return nullptr;
}

}  // namespace

std::string THoriz::GetRoadName(int i) const
{
    const TRoad* road = Road(i);
    return road ? road->Name() : std::string();
}

namespace {

// A help road of an intersection (its in or out road).
bool IsHelpRoad(const THoriz& plan, const TRoad& road)
{
    for (const auto& s : plan.InterSectionList)
        if (s->InRoadId == road.RoadSetID || s->OutRoadId == road.RoadSetID)
            return true;
    return false;
}

}  // namespace

int THoriz::RoadAtOnly(double X, double Y, const TPlanPickView* grx, int skipRoadIdx) const
{
    if (!grx || !grx->RoadsVisible())
        return -1;
    int result = -1;
    for (int i = 0; i < Count(); ++i) {
        const TRoad& road = *RoadList[static_cast<size_t>(i)];
        if (!road.Calculated || i == skipRoadIdx || !MayReach(road, X, Y, 18) || IsHelpRoad(*this, road) ||
            !grx->RoadVisible(i))
            continue;
        double d = 0;
        double s = road.KmPosOfPoint(TRealPoint{X, Y}, d);
        if (s == Undefined)
            continue;
        if (s > -1 && s < 0)
            s = 0;
        if (WithinRoad(road, s, d, 15) && s >= -3 && s <= road.EndXth() + 3)
            result = i;
    }
    return result;
}

int THoriz::RoadAt(double X, double Y, std::string& infoStr, const TPlanPickView* grx, int skipRoadIdx) const
{
    infoStr.clear();
    if (!grx || !grx->RoadsVisible())
        return -1;
    int piIndex = -1;
    if (const TRoad* selected = grx->SelectedVertex(piIndex))
        if (const TRoadPI* pi = selected->iPI(piIndex); pi && piIndex >= 0)
            if (const TKorElement* arc = pi->Element(1))
                AppendFixed(infoStr.assign(" R="), arc->RadiusAtKiloPos(arc->Kilopos), 2);
    for (int i = 0; i < Count(); ++i) {
        const TRoad& road = *RoadList[static_cast<size_t>(i)];
        if (!road.Calculated || i == skipRoadIdx || !MayReach(road, X, Y, 50) || !grx->RoadVisible(i))
            continue;
        double d = 0;
        const double s = road.KmPosOfPoint(TRealPoint{X, Y}, d);
        if (s == Undefined || s < 0 || s > road.EndXth() || !WithinRoad(road, s, d, 50))
            continue;
        // Built in place: the text keeps its memory from call to call.
        infoStr.assign(" ");
        infoStr.append(TranslateText("ΧΘ"));
        infoStr.append("=");
        AppendFixed(infoStr, s + road.StartKilometer(), 2);
        double x = 0, y = 0;
        int koryfi = -1, element = -1;
        road.ItemsofAxis(s, x, y, koryfi, element, 0);
        double r = -1;
        if (koryfi >= 0 && element >= 0)
            if (const TRoadPI* pi = road.iPI(koryfi))
                if (const TKorElement* e = pi->Element(element))
                    r = e->RadiusAtKiloPos(s);
        infoStr.append(" R=");
        if (r < 0) {
            infoStr.append(TranslateText("Άπειρη"));
        } else if (r < 1000000) {
            AppendFixed(infoStr, r, 2);
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2E", r);
            infoStr.append(buf);
        }
        if (const auto& slope = RoadServices().SlopeAtXth)
            if (const double v = slope(road, s, d); v != -1) {
                infoStr.append(" ").append(TranslateText("ρ#Slope#")).append("=");
                AppendFixed(infoStr, v, 2);
                infoStr.append("%");
            }
        if (const auto& height = RoadServices().ZAtXth)
            if (const double z = height(road, s, d); z != Undefined) {
                infoStr.append(" ").append(TranslateText("Z#Road#")).append("=");
                AppendFixed(infoStr, z, 3);
            }
        return i;
    }
    return -1;
}

TDiaPlace* THoriz::SearchForDia(const std::string& str, const TCloneable* lastItemFound) const
{
    return SearchByName<TDiaPlace>(
        RoadList, str, lastItemFound, [](const TRoad& r) -> const auto& { return r.DiaPlaceList; },
        [](const TDiaPlace& d) -> const std::string& { return d.Name; });
}

TRoadPI* THoriz::SearchForKor(const std::string& str, const TCloneable* lastItemFound) const
{
    return SearchByName<TRoadPI>(
        RoadList, str, lastItemFound, [](const TRoad& r) -> const auto& { return r.PIList; },
        [](const TRoadPI& p) -> const std::string& { return p.TopLabel; });
}

TRoad* THoriz::SearchForXth(const std::string& str, const TCloneable* lastItemFound, double& posX,
                            double& posY) const
{
    const std::optional<double> value = ReadNumber(str);
    if (!value)
        return nullptr;
    const auto* lastRoad = dynamic_cast<const TRoad*>(lastItemFound);
    int start = 0;
    if (lastRoad) {
        start = IndexOfRoad(lastRoad) + 1;
        if (start >= Count())
            start = 0;
    }
    auto holds = [&](int i) -> TRoad* {
        TRoad& road = *RoadList[static_cast<size_t>(i)];
        if (!road.Calculated || road.PICount() == 0)
            return nullptr;
        const double s = *value - road.StartKilometer();
        if (s < 0 || s > road.iPI(-1)->CurveEnd())
            return nullptr;
        double x = 0, y = 0;
        int koryfi = -1, element = -1;
        road.ItemsofAxis(s, x, y, koryfi, element, 0);
        if (koryfi < 0)
            return nullptr;
        posX = x;
        posY = y;
        return &road;
    };
    for (int i = start; i < Count(); ++i)
        if (TRoad* r = holds(i))
            return r;
    if (lastRoad)
        for (int i = 0; i < Count(); ++i)
            if (TRoad* r = holds(i))
                return r;
    return nullptr;
}

// ---- stations of dependent roads ----

TDiaPlace* THoriz::SlaveDiaplace(const TRoad& slaveRoad, const TDiaPlace& mainDiaPlace) const
{
    const TRoad* main = mainDiaPlace.Road();
    if (!main)
        return nullptr;
    for (const auto& d : slaveRoad.DiaPlaceList)
        if (d->MainRoadId == main->RoadSetID && std::fabs(d->KPosofMain - mainDiaPlace.KiloPos) < 0.001)
            return d.get();
    return nullptr;
}

TDiaPlace* THoriz::MainDiaplace(const TRoad& mainRoad, const TDiaPlace& slaveDiaPlace) const
{
    if (slaveDiaPlace.MainRoadId != mainRoad.RoadSetID)
        return nullptr;
    for (const auto& d : mainRoad.DiaPlaceList)
        if (std::fabs(d->KiloPos - slaveDiaPlace.KPosofMain) < 0.001)
            return d.get();
    return nullptr;
}

void THoriz::PiknosiFromMainMiddleLine(const TRoad& mainRoad, TRoad& secRoad, double srcXth1, double srcXth2,
                                       double midX1, double midY1, double midX2, double midY2) const
{
    if (&mainRoad == &secRoad)
        return;
    for (const auto& d : mainRoad.DiaPlaceList) {
        const TDiaPlace& S = *d;
        if (!(S.KiloPos > srcXth1 && S.KiloPos < srcXth2))
            continue;
        const double angle = S.DiaAngle();
        if (angle == Undefined)
            continue;
        const double dx = 100 * std::cos(angle * std::numbers::pi / 180);
        const double dy = 100 * std::sin(angle * std::numbers::pi / 180);
        double x = 0, y = 0;
        bool onFirst = false, onSecond = false;
        if (SegmentsIntersectionXY(S.X + dx, S.Y + dy, S.X - dx, S.Y - dy, midX1, midY1, midX2, midY2, x, y, onFirst,
                                   onSecond))
            secRoad.Piknosi1DiaplaceFrom(S, x, y);
    }
}

bool THoriz::HasSlaveDiaplace(const TDiaPlace& mainDiaPlace, bool isLeft) const
{
    for (const auto& road : RoadList) {
        if (road.get() == mainDiaPlace.Road())
            continue;
        const TDiaPlace* slave = SlaveDiaplace(*road, mainDiaPlace);
        if (!slave)
            continue;
        const bool left = slave->ReversedKPos ? !isLeft : isLeft;
        if (left ? slave->DistFromMain < 0 : slave->DistFromMain > 0)
            return true;
    }
    return false;
}

// ---- junction resets ----

void THoriz::ResetDstOptions(const TInterchange& inter)
{
    TRoad* road = inter.DivergeRoad();
    if (!road)
        return;
    TRoadOptions& o = road->Options;
    if (const TInterchange* other = GetInterchangeOnSameDiverge(&inter)) {
        if (inter.DivergeRec.DstInversed)
            return;
        double dist = 0;
        const double x = road->KmPosOfPoint(TRealPoint{inter.DivergeRec.ZebraEndX, inter.DivergeRec.ZebraEndY}, dist);
        auto width = [road, x](int id, double& w) {
            const TParLine* line = road->ParLineByID(id);
            TRealPoint p;
            return line && line->GetWidthXYAtXth(x, w, p);
        };
        double w = 0;
        if (width(-51, w))
            o.PlatosLeft = -w;
        if (width(51, w))
            o.PlatosRight = w;
        if (width(-101, w))
            o.ErismaLeft = -w - o.PlatosLeft;
        if (width(101, w))
            o.ErismaRight = w - o.PlatosRight;
        if (width(-245, w))
            o.LeaLeft = o.PlatosLeft + w;
        if (width(245, w))
            o.LeaRight = o.PlatosRight - w;
        const TDivergeRec& s = other->DivergeRec;
        if (s.DstSide == 1) {
            o.PlatosCircLeft = s.DstRoadWidth - s.SrcTotalRoadLane;
            o.PlatosCircRight = s.SrcTotalRoadLane;
        } else {
            o.PlatosCircLeft = s.SrcTotalRoadLane;
            o.PlatosCircRight = s.DstRoadWidth - s.SrcTotalRoadLane;
        }
        return;
    }
    if (inter.DivergeRec.DstSide == 1) {
        o.LeaLeft = o.LeaRight;
        o.PlatosLeft = o.PlatosRight;
        o.ErismaLeft = o.ErismaRight;
        o.PlatosCircLeft = o.PlatosCircRight;
        o.EpNormLeft = o.EpNormRight;
    } else {
        o.LeaRight = o.LeaLeft;
        o.PlatosRight = o.PlatosLeft;
        o.ErismaRight = o.ErismaLeft;
        o.PlatosCircRight = o.PlatosCircLeft;
        o.EpNormRight = o.EpNormLeft;
    }
}

void THoriz::ResetIntersection(TIntersection& intersection)
{
    intersection.ClearDiaplats(intersection.MainRoad());
    intersection.ClearDiaplats(intersection.SecRoad());
}

void THoriz::ResetDiverge(TInterchange& inter, bool deleteDivRoad)
{
    if (TRoad* diverge = inter.DivergeRoad(); deleteDivRoad && diverge) {
        inter.DivergeRec.UseEgg = false;
        inter.ClearDiaplats(inter.MainRoad());
        // Taken out of the plan and freed.
        ExtractItem(diverge);
        inter.DivergeRoadId = -1;
    } else {
        inter.ClearDiaplats(inter.MainRoad());
        inter.ClearDiaplats(diverge);
    }
    if (TRoad* diverge = inter.DivergeRoad()) {
        diverge->DiaplatChanged();
        diverge->CalculateEpiklDiagrams(0);
    }
    if (TRoad* main = inter.MainRoad())
        main->DiaplatChanged();
}

// ---- crossings of lines ----

namespace {

// The polyline of the line at a step of 1 m without points that lie closer
// than tol, in x and in y, to a point already kept. The pairs of points that
// close lie next to each other in the order of x: they are found first in
// that order, then the points are kept or dropped in the line's order.
// Coordinates too large for that comparison are compared with the last
// point kept.
std::vector<TRealPoint> CrossingPolyline(TParLine& line, double tol)
{
    TDrawPntArray raw;
    line.MakePolyline(raw, 1.0, false);
    std::vector<TRealPoint> pts;
    pts.reserve(raw.size());
    for (const TDrawPnt& p : raw)
        if (std::isfinite(p.X) && std::isfinite(p.Y))
            pts.push_back({p.X, p.Y});
    auto gridded = [](const TRealPoint& p) { return std::fabs(p.xi) < 1e12 && std::fabs(p.yi) < 1e12; };
    auto close = [tol](const TRealPoint& k, const TRealPoint& p) {
        return std::fabs(k.xi - p.xi) < tol && std::fabs(k.yi - p.yi) < tol;
    };
    std::vector<uint32_t> byX;
    byX.reserve(pts.size());
    for (size_t i = 0; i < pts.size(); ++i)
        if (gridded(pts[i]))
            byX.push_back(static_cast<uint32_t>(i));
    std::sort(byX.begin(), byX.end(), [&](uint32_t l, uint32_t r) { return pts[l].xi < pts[r].xi; });
    // (later, earlier) for every pair of close points.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (size_t k = 0; k < byX.size(); ++k)
        for (size_t m = k + 1; m < byX.size() && pts[byX[m]].xi - pts[byX[k]].xi < tol; ++m)
            if (close(pts[byX[k]], pts[byX[m]]))
                pairs.push_back({std::max(byX[k], byX[m]), std::min(byX[k], byX[m])});
    std::sort(pairs.begin(), pairs.end());
    std::vector<char> keptFlag(pts.size(), 0);
    std::vector<TRealPoint> kept;
    kept.reserve(pts.size());
    size_t next = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        bool near = false;
        if (gridded(pts[i])) {
            for (; next < pairs.size() && pairs[next].first == i; ++next)
                near = near || keptFlag[pairs[next].second];
        } else {
            near = !kept.empty() && close(kept.back(), pts[i]);
        }
        if (near)
            continue;
        keptFlag[i] = 1;
        kept.push_back(pts[i]);
    }
    return kept;
}

void Prolong(std::vector<TRealPoint>& pl, double ext)
{
    if (ext <= 0 || pl.size() < 2)
        return;
    TRealPoint& a = pl.front();
    PointOnLineAtDistXY(1, -ext, a.xi, a.yi, pl[1].xi, pl[1].yi, a.xi, a.yi);
    const size_t n = pl.size();
    TRealPoint& b = pl.back();
    PointOnLineAtDistXY(2, ext, pl[n - 2].xi, pl[n - 2].yi, b.xi, b.yi, b.xi, b.yi);
}

}  // namespace

int THoriz::FindRoadCross(TParLine* Par1, TParLine* Par2, std::vector<TRealPoint>& Points, double Ext) const
{
    constexpr double tol = 1e-6;
    constexpr size_t maxPoints = 20;
    Points.clear();
    if (!Par1 || !Par2)
        return 0;
    std::vector<TRealPoint> a = CrossingPolyline(*Par1, tol);
    std::vector<TRealPoint> b = CrossingPolyline(*Par2, tol);
    Prolong(a, Ext);
    Prolong(b, Ext);
    auto tiny = [](const TRealPoint& p, const TRealPoint& q) {
        return std::fabs(q.xi - p.xi) < tol && std::fabs(q.yi - p.yi) < tol;
    };
    // The second line's segments in runs of 32 with the box of each run, so
    // that a segment of the first line meets only the runs near it; within
    // a run the segments are still taken in order.
    struct TRun {
        size_t From, To;
        double MinX, MaxX, MinY, MaxY;
    };
    constexpr size_t runLength = 32;
    std::vector<TRun> runs;
    for (size_t j = 1; j < b.size(); j += runLength) {
        TRun r{j, std::min(j + runLength, b.size()), b[j - 1].xi, b[j - 1].xi, b[j - 1].yi, b[j - 1].yi};
        for (size_t k = j; k < r.To; ++k) {
            r.MinX = std::min(r.MinX, b[k].xi);
            r.MaxX = std::max(r.MaxX, b[k].xi);
            r.MinY = std::min(r.MinY, b[k].yi);
            r.MaxY = std::max(r.MaxY, b[k].yi);
        }
        runs.push_back(r);
    }
    for (size_t i = 1; i < a.size() && Points.size() < maxPoints; ++i) {
        const TRealPoint &p1 = a[i - 1], &p2 = a[i];
        if (tiny(p1, p2))
            continue;
        const double minX = std::min(p1.xi, p2.xi) - tol, maxX = std::max(p1.xi, p2.xi) + tol;
        const double minY = std::min(p1.yi, p2.yi) - tol, maxY = std::max(p1.yi, p2.yi) + tol;
        for (const TRun& run : runs) {
            if (Points.size() >= maxPoints)
                break;
            if (run.MaxX < minX || run.MinX > maxX || run.MaxY < minY || run.MinY > maxY)
                continue;
            for (size_t j = run.From; j < run.To && Points.size() < maxPoints; ++j) {
                const TRealPoint &q1 = b[j - 1], &q2 = b[j];
                if (tiny(q1, q2) || std::max(q1.xi, q2.xi) < minX || std::min(q1.xi, q2.xi) > maxX ||
                    std::max(q1.yi, q2.yi) < minY || std::min(q1.yi, q2.yi) > maxY)
                    continue;
                double x = 0, y = 0;
                if (SegmentsCrossPointXY(p1.xi, p1.yi, p2.xi, p2.yi, q1.xi, q1.yi, q2.xi, q2.yi, tol, x, y) &&
                    x != Undefined)
                    Points.push_back({x, y});
            }
        }
    }
    return static_cast<int>(Points.size());
}

}  // namespace vialtro
