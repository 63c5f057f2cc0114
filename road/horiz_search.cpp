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
                   const void* last, List list, Name name)
{
    size_t startRoad = 0, startIndex = 0;
    bool skip = false;
    if (last)
        for (size_t r = 0; r < roads.size() && !skip; ++r) {
            const auto& items = list(*roads[r]);
            for (size_t k = 0; k < items.size(); ++k)
                if (static_cast<const void*>(items[k].get()) == last) {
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
    if (last)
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
            if (const double z = height(road, s, d, 0); z != Undefined) {
                infoStr.append(" ").append(TranslateText("Z#Road#")).append("=");
                AppendFixed(infoStr, z, 3);
            }
        return i;
    }
    return -1;
}

TDiaPlace* THoriz::SearchForDia(const std::string& str, const void* lastItemFound) const
{
    return SearchByName<TDiaPlace>(
        RoadList, str, lastItemFound, [](const TRoad& r) -> const auto& { return r.DiaPlaceList; },
        [](const TDiaPlace& d) -> const std::string& { return d.Name; });
}

TRoadPI* THoriz::SearchForKor(const std::string& str, const void* lastItemFound) const
{
    return SearchByName<TRoadPI>(
        RoadList, str, lastItemFound, [](const TRoad& r) -> const auto& { return r.PIList; },
        [](const TRoadPI& p) -> const std::string& { return p.TopLabel; });
}

TRoad* THoriz::SearchForXth(const std::string& str, const void* lastItemFound, double& posX,
                            double& posY) const
{
    const std::optional<double> value = ReadNumber(str);
    if (!value)
        return nullptr;
    // Compared only: the road found last may be gone.
    int start = 0;
    for (int i = 0; i < Count(); ++i)
        if (static_cast<const void*>(RoadList[static_cast<size_t>(i)].get()) == lastItemFound) {
            start = i + 1 < Count() ? i + 1 : 0;
            break;
        }
    const bool wrap = start > 0;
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
    if (wrap)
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
// than tol, in x and in y, to a point already kept. The kept points are
// looked up in cells of the tolerance's size (the nine around a point);
// coordinates too large for the cells are compared with the last point kept.
// The points, in order, without those that lie closer than tol in x and in
// y to a point kept before them (all coordinates finite and below 1e12).
// Close points share a cell of tol's size or lie in neighbouring cells:
// the points sorted by cell, each cell meets the cells after it in its
// column and in the next column, whose start a second index follows, so
// that the close pairs come out in about n log n steps.
std::vector<TRealPoint> WithoutClosePoints(const TDrawPntArray& raw, double tol)
{
    struct TEntry {
        int64_t Cx, Cy;
        uint32_t Index;
    };
    const size_t n = raw.size();
    std::vector<TEntry> e(n);
    for (size_t i = 0; i < n; ++i)
        e[i] = {static_cast<int64_t>(std::floor(raw[i].X / tol)), static_cast<int64_t>(std::floor(raw[i].Y / tol)),
                static_cast<uint32_t>(i)};
    const auto before = [](const TEntry& a, int64_t cx, int64_t cy) { return a.Cx < cx || (a.Cx == cx && a.Cy < cy); };
    std::sort(e.begin(), e.end(), [&](const TEntry& a, const TEntry& b) {
        return before(a, b.Cx, b.Cy) || (a.Cx == b.Cx && a.Cy == b.Cy && a.Index < b.Index);
    });
    const auto close = [&](uint32_t a, uint32_t b) {
        return std::fabs(raw[a].X - raw[b].X) < tol && std::fabs(raw[a].Y - raw[b].Y) < tol;
    };
    // For every point the earlier points close to it.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;  // (later, earlier)
    const auto pair = [&](uint32_t a, uint32_t b) {
        if (a != b && close(a, b))
            pairs.emplace_back(std::max(a, b), std::min(a, b));
    };
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        const TEntry& p = e[i];
        for (size_t k = i + 1; k < n && e[k].Cx == p.Cx && e[k].Cy <= p.Cy + 1; ++k)
            pair(p.Index, e[k].Index);
        while (next < n && before(e[next], p.Cx + 1, p.Cy - 1))
            ++next;
        for (size_t k = next; k < n && e[k].Cx == p.Cx + 1 && e[k].Cy <= p.Cy + 1; ++k)
            pair(p.Index, e[k].Index);
    }
    std::sort(pairs.begin(), pairs.end());
    std::vector<char> kept(n, 1);
    size_t at = 0;
    for (uint32_t i = 0; i < n; ++i)
        for (; at < pairs.size() && pairs[at].first == i; ++at)
            if (kept[pairs[at].second])
                kept[i] = 0;
    std::vector<TRealPoint> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (kept[i])
            out.push_back({raw[i].X, raw[i].Y});
    return out;
}

std::vector<TRealPoint> CrossingPolyline(TParLine& line, double tol)
{
    TDrawPntArray raw;
    line.MakePolyline(raw, 1.0, false);
    bool finite = true;
    for (const TDrawPnt& p : raw)
        finite = finite && std::isfinite(p.X) && std::isfinite(p.Y) && std::fabs(p.X) < 1e12 && std::fabs(p.Y) < 1e12;
    if (finite && raw.size() < (size_t{1} << 31))
        return WithoutClosePoints(raw, tol);
    std::vector<TRealPoint> kept;
    kept.reserve(raw.size());
    std::unordered_multimap<uint64_t, size_t> cells;
    auto key = [](int64_t cx, int64_t cy) {
        return static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cy);
    };
    auto close = [tol](const TRealPoint& k, const TDrawPnt& p) {
        return std::fabs(k.xi - p.X) < tol && std::fabs(k.yi - p.Y) < tol;
    };
    for (const TDrawPnt& p : raw) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            continue;
        const bool gridded = std::fabs(p.X) < 1e12 && std::fabs(p.Y) < 1e12;
        bool near = false;
        int64_t cx = 0, cy = 0;
        if (gridded) {
            cx = static_cast<int64_t>(std::floor(p.X / tol));
            cy = static_cast<int64_t>(std::floor(p.Y / tol));
            for (int64_t dx = -1; dx <= 1 && !near; ++dx)
                for (int64_t dy = -1; dy <= 1 && !near; ++dy) {
                    auto [from, to] = cells.equal_range(key(cx + dx, cy + dy));
                    for (auto it = from; it != to && !near; ++it)
                        near = close(kept[it->second], p);
                }
        } else {
            near = !kept.empty() && close(kept.back(), p);
        }
        if (near)
            continue;
        if (gridded)
            cells.emplace(key(cx, cy), kept.size());
        kept.push_back({p.X, p.Y});
    }
    return kept;
}

// The crossings of the segments of a with those of b, in the order of a's
// segments and, within one, of b's: b's segments listed in a grid of cells
// (about four segments' worth of room each), so that a segment of a meets
// only the segments of the cells its box covers. False, doing nothing, when
// the coordinates are too spread out or not finite for a grid.
template <class Tiny, class Cross>
bool CrossByGrid(const std::vector<TRealPoint>& a, const std::vector<TRealPoint>& b, double tol, size_t maxPoints,
                 Tiny&& tiny, Cross&& cross, std::vector<TRealPoint>& Points)
{
    if (b.size() < 2)
        return true;
    double minX = b[0].xi, maxX = minX, minY = b[0].yi, maxY = minY;
    for (const TRealPoint& q : b) {
        minX = std::min(minX, q.xi);
        maxX = std::max(maxX, q.xi);
        minY = std::min(minY, q.yi);
        maxY = std::max(maxY, q.yi);
    }
    const double w = maxX - minX, h = maxY - minY;
    const size_t segments = b.size() - 1;
    if (!std::isfinite(w) || !std::isfinite(h) || std::fabs(minX) > 1e12 || std::fabs(minY) > 1e12 ||
        w > 1e9 || h > 1e9)
        return false;
    const double area = std::max(w, 1e-3) * std::max(h, 1e-3);
    const double cell = std::max({std::sqrt(area / (4.0 * static_cast<double>(segments))), 1e-3, tol * 4});
    const auto nx = static_cast<size_t>(w / cell) + 1, ny = static_cast<size_t>(h / cell) + 1;
    if (nx * ny > 16 * segments + 16)
        return false;
    // A coordinate beyond the grid falls in its border cell.
    const auto cellOf = [cell](double v, double from, size_t n) {
        const double c = std::floor((v - from) / cell);
        return !(c > 0) ? size_t{0} : c >= static_cast<double>(n - 1) ? n - 1 : static_cast<size_t>(c);
    };
    const auto cellX = [&](double x) { return cellOf(x, minX, nx); };
    const auto cellY = [&](double y) { return cellOf(y, minY, ny); };
    // Each segment of b in the cells of its box, widened by tol: the cells'
    // lists one after the other (start offsets in first), in b's order.
    std::vector<uint32_t> first(nx * ny + 1, 0), items;
    const auto forCells = [&](const TRealPoint& p, const TRealPoint& q, auto&& f) {
        const size_t x0 = cellX(std::min(p.xi, q.xi) - tol), x1 = cellX(std::max(p.xi, q.xi) + tol);
        const size_t y0 = cellY(std::min(p.yi, q.yi) - tol), y1 = cellY(std::max(p.yi, q.yi) + tol);
        for (size_t y = y0; y <= y1; ++y)
            for (size_t x = x0; x <= x1; ++x)
                f(y * nx + x);
    };
    for (size_t j = 1; j < b.size(); ++j)
        forCells(b[j - 1], b[j], [&](size_t c) { ++first[c + 1]; });
    for (size_t c = 1; c < first.size(); ++c)
        first[c] += first[c - 1];
    items.resize(first.back());
    std::vector<uint32_t> fill(first.begin(), first.end() - 1);
    for (size_t j = 1; j < b.size(); ++j)
        forCells(b[j - 1], b[j], [&](size_t c) { items[fill[c]++] = static_cast<uint32_t>(j); });

    std::vector<uint32_t> candidates;
    for (size_t i = 1; i < a.size() && Points.size() < maxPoints; ++i) {
        const TRealPoint &p1 = a[i - 1], &p2 = a[i];
        if (tiny(p1, p2))
            continue;
        const double bx0 = std::min(p1.xi, p2.xi) - tol, bx1 = std::max(p1.xi, p2.xi) + tol;
        const double by0 = std::min(p1.yi, p2.yi) - tol, by1 = std::max(p1.yi, p2.yi) + tol;
        if (bx1 < minX || bx0 > maxX || by1 < minY || by0 > maxY)
            continue;
        candidates.clear();
        forCells(p1, p2, [&](size_t c) {
            candidates.insert(candidates.end(), items.begin() + first[c], items.begin() + first[c + 1]);
        });
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const uint32_t j : candidates) {
            if (Points.size() >= maxPoints)
                break;
            cross(p1, p2, b[j - 1], b[j], bx0, bx1, by0, by1);
        }
    }
    return true;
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
    const auto cross = [&](const TRealPoint& p1, const TRealPoint& p2, const TRealPoint& q1, const TRealPoint& q2,
                           double minX, double maxX, double minY, double maxY) {
        if (tiny(q1, q2) || std::max(q1.xi, q2.xi) < minX || std::min(q1.xi, q2.xi) > maxX ||
            std::max(q1.yi, q2.yi) < minY || std::min(q1.yi, q2.yi) > maxY)
            return;
        double x = 0, y = 0;
        if (SegmentsCrossPointXY(p1.xi, p1.yi, p2.xi, p2.yi, q1.xi, q1.yi, q2.xi, q2.yi, tol, x, y) &&
            x != Undefined)
            Points.push_back({x, y});
    };
    if (CrossByGrid(a, b, tol, maxPoints, tiny, cross, Points))
        return static_cast<int>(Points.size());

    // Coordinates a grid cannot hold: the second line's segments in runs of
    // 32 with the box of each run, so that a segment of the first line
    // meets only the runs near it; within a run the segments are still
    // taken in order.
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
            for (size_t j = run.From; j < run.To && Points.size() < maxPoints; ++j)
                cross(p1, p2, b[j - 1], b[j], minX, maxX, minY, maxY);
        }
    }
    return static_cast<int>(Points.size());
}

}  // namespace vialtro
