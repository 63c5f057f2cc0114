// The cells of a road's point-to-station search.
#include "road/road_station_index.h"

#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

TStationSearchEnds::TStationSearchEnds(const TRoad& road)
{
    if (road.PICount() < 2)
        return;
    const TRoadPI& v0 = *road.iPI(0);
    const TRoadPI& v1 = *road.iPI(1);
    const TRoadPI& vl = *road.iPI(-1);
    const TRoadPI& vl2 = *road.iPI(-2);
    Closed = road.IsRoadClosed();
    Lf = Distance2D(v0.X, v0.Y, v1.X, v1.Y);
    Ll = Distance2D(vl.X, vl.Y, vl2.X, vl2.Y);
    const double D = Distance2D(vl.X, vl.Y, v0.X, v0.Y);
    ExtF = std::min(D, Lf);
    ExtL = std::min(D, Ll);
}

void SearchStraight(const TRoad& road, const TStationSearchEnds& ends, int i, double& ax, double& ay, double& ex,
                    double& ey)
{
    const int n = road.PICount();
    double xth;
    road.EndofPrevKor(i, xth, ax, ay);
    const TRealPoint E0 = road.iPI(i)->CurveStartXY();
    ex = E0.xi;
    ey = E0.yi;
    const double len = Distance2D(ax, ay, ex, ey);
    const double ux = len > 0 ? (ex - ax) / len : 0, uy = len > 0 ? (ey - ay) / len : 0;
    auto moveAlong = [ux, uy](double& px, double& py, double dist) {
        px += ux * dist;
        py += uy * dist;
    };
    if (i == 1) {
        moveAlong(ex, ey, n == 2 ? ends.Lf : 1e-6);
        if (!ends.Closed)
            moveAlong(ax, ay, -ends.ExtF);
    } else if (i == n - 1) {
        moveAlong(ax, ay, -1e-6);
        if (!ends.Closed)
            moveAlong(ex, ey, ends.ExtL);
    } else {
        moveAlong(ex, ey, 1e-6);
        moveAlong(ax, ay, -1e-6);
    }
}

namespace {

// A vertex listed in more cells than this is asked for every point.
constexpr double MaxCellsPerVertex = 256;
// Cell numbers stay well inside 32 bits.
constexpr double MaxCellNumber = 1e9;

struct TBox {
    double Left, Bottom, Right, Top;
};

}  // namespace

uint64_t TStationIndex::Key(int64_t cx, int64_t cy)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}

bool TStationIndex::CellOf(double x, double y, int64_t& cx, int64_t& cy) const
{
    const double fx = std::floor((x - FLeft) / FCell), fy = std::floor((y - FBottom) / FCell);
    if (!(std::fabs(fx) <= MaxCellNumber && std::fabs(fy) <= MaxCellNumber))
        return false;
    cx = static_cast<int64_t>(fx);
    cy = static_cast<int64_t>(fy);
    return true;
}

TStationIndex::TStationIndex(const TRoad& road, double reach) : FVertexCount(road.PICount())
{
    const int n = road.PICount();
    if (n < 2)
        return;
    const TStationSearchEnds ends(road);
    // Per vertex: the pieces of its straight (each no longer than a cell)
    // and its group's box, every box grown by the reach.
    struct TSpan {
        double ax, ay, ex, ey;
        bool group;
        TRealRect box;
    };
    std::vector<TSpan> spans(static_cast<size_t>(n));
    double length = 0;
    double left = HUGE_VAL, bottom = HUGE_VAL;
    for (int i = 1; i < n; ++i) {
        const TRoadPI& vi = *road.iPI(i);
        if (vi.KorType == KorAuxiliary)
            continue;
        TSpan& s = spans[static_cast<size_t>(i)];
        SearchStraight(road, ends, i, s.ax, s.ay, s.ex, s.ey);
        s.group = n > 2 && i < n - 1;
        s.box = vi.GroupBox;
        length += Distance2D(s.ax, s.ay, s.ex, s.ey);
        left = std::min({left, s.ax, s.ex});
        bottom = std::min({bottom, s.ay, s.ey});
        if (s.group) {
            length += (s.box.Right - s.box.Left) + (s.box.Bottom - s.box.Top);
            left = std::min(left, s.box.Left);
            bottom = std::min(bottom, s.box.Top);
        }
    }
    // Cells of at least the reach, and large enough that the road's pieces
    // number a few per vertex.
    FCell = std::max(reach, length / (4.0 * n));
    if (!std::isfinite(FCell) || !std::isfinite(left) || !std::isfinite(bottom)) {
        FCell = reach;
        for (int i = 1; i < n; ++i)
            FWide.push_back(i);
        return;
    }
    FLeft = left - reach;
    FBottom = bottom - reach;
    std::vector<TEntry> entries;
    entries.reserve(static_cast<size_t>(n) * 24);
    struct TRange {
        int64_t x0, y0, x1, y1;
    };
    std::vector<TBox> boxes;
    std::vector<TRange> ranges;
    for (int i = 1; i < n; ++i) {
        if (road.iPI(i)->KorType == KorAuxiliary)
            continue;
        const TSpan& s = spans[static_cast<size_t>(i)];
        boxes.clear();
        ranges.clear();
        const double len = Distance2D(s.ax, s.ay, s.ex, s.ey);
        const double pieces = std::max(1.0, std::ceil(len / FCell));
        double cells = 0;
        if (pieces <= MaxCellsPerVertex) {
            const int m = static_cast<int>(pieces);
            for (int k = 0; k < m; ++k) {
                const double t0 = static_cast<double>(k) / m, t1 = static_cast<double>(k + 1) / m;
                const double x0 = s.ax + (s.ex - s.ax) * t0, y0 = s.ay + (s.ey - s.ay) * t0;
                const double x1 = k + 1 == m ? s.ex : s.ax + (s.ex - s.ax) * t1;
                const double y1 = k + 1 == m ? s.ey : s.ay + (s.ey - s.ay) * t1;
                boxes.push_back({std::min(x0, x1) - reach, std::min(y0, y1) - reach, std::max(x0, x1) + reach,
                                 std::max(y0, y1) + reach});
            }
        } else {
            cells = HUGE_VAL;
        }
        if (s.group)
            boxes.push_back({s.box.Left - reach, s.box.Top - reach, s.box.Right + reach, s.box.Bottom + reach});
        for (const TBox& b : boxes) {
            TRange r;
            if (!CellOf(b.Left, b.Bottom, r.x0, r.y0) || !CellOf(b.Right, b.Top, r.x1, r.y1)) {
                cells = HUGE_VAL;
                break;
            }
            cells += static_cast<double>(r.x1 - r.x0 + 1) * static_cast<double>(r.y1 - r.y0 + 1);
            ranges.push_back(r);
        }
        if (!(cells <= MaxCellsPerVertex)) {
            FWide.push_back(i);
            continue;
        }
        for (const TRange& r : ranges)
            for (int64_t cx = r.x0; cx <= r.x1; ++cx)
                for (int64_t cy = r.y0; cy <= r.y1; ++cy)
                    entries.push_back({Key(cx, cy), i});
    }
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        return a.Cell != b.Cell ? a.Cell < b.Cell : a.Vertex < b.Vertex;
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const TEntry& a, const TEntry& b) { return a.Cell == b.Cell && a.Vertex == b.Vertex; }),
                  entries.end());
    FEntries = std::move(entries);
    FVertices.reserve(FEntries.size());
    for (const TEntry& e : FEntries)
        FVertices.push_back(e.Vertex);
}

bool TStationIndex::Candidates(double x, double y, const int32_t*& first, const int32_t*& last) const
{
    int64_t cx, cy;
    if (!CellOf(x, y, cx, cy))
        return false;
    const uint64_t key = Key(cx, cy);
    const auto lo = std::lower_bound(FEntries.begin(), FEntries.end(), key,
                                     [](const TEntry& e, uint64_t k) { return e.Cell < k; });
    auto hi = lo;
    while (hi != FEntries.end() && hi->Cell == key)
        ++hi;
    const int32_t* base = FVertices.data();
    first = base + (lo - FEntries.begin());
    last = base + (hi - FEntries.begin());
    if (FWide.empty())
        return true;
    FMerged.clear();
    std::merge(first, last, FWide.begin(), FWide.end(), std::back_inserter(FMerged));
    first = FMerged.data();
    last = first + FMerged.size();
    return true;
}

}  // namespace vialtro
