#include "terrain/terrain_fit.h"

#include "geometry/space_helpers.h"
#include "platform/work_pieces.h"
#include "terrain/terrain.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <array>
#include <memory>
#include <thread>
#include <vector>

namespace vialtro {

namespace {

constexpr double CoincidenceTolerance = 0.001;

bool Finite(const TTerrainPoint& p) { return std::isfinite(p.FX) && std::isfinite(p.FY) && std::isfinite(p.FZ); }

// Items into buckets in item order, in runs of the items on the work
// threads: each run counts its items' buckets, the counts become every run's
// place in every bucket (the earlier runs' items first), and each run writes
// its own items there. Cells(item, f) calls f(bucket) for every bucket of
// the item, the same buckets in both passes. Start gets the buckets'
// beginnings in Items (Buckets + 1 of them).
template <class TCells>
void FillBuckets(size_t Count, size_t Buckets, const TCells& Cells, std::vector<int64_t>& Start,
                 std::vector<int32_t>& Items)
{
    const size_t pieces = platform::PiecesFor(Count, 65536);
    std::vector<std::vector<int64_t>> at(pieces);
    platform::RunPieces(pieces, [&](size_t piece) {
        std::vector<int64_t>& counts = at[piece];
        counts.assign(Buckets, 0);
        const platform::TPieceRange r = platform::PieceRange(Count, pieces, piece);
        for (size_t i = r.First; i < r.Last; ++i)
            Cells(i, [&](size_t c) { ++counts[c]; });
    });
    Start.assign(Buckets + 1, 0);
    int64_t total = 0;
    for (size_t c = 0; c < Buckets; ++c) {
        Start[c] = total;
        for (std::vector<int64_t>& counts : at) {
            const int64_t n = counts[c];
            counts[c] = total;
            total += n;
        }
    }
    Start[Buckets] = total;
    Items.resize(static_cast<size_t>(total));
    platform::RunPieces(pieces, [&](size_t piece) {
        std::vector<int64_t>& next = at[piece];
        const platform::TPieceRange r = platform::PieceRange(Count, pieces, piece);
        for (size_t i = r.First; i < r.Last; ++i)
            Cells(i, [&](size_t c) { Items[static_cast<size_t>(next[c]++)] = static_cast<int32_t>(i); });
        std::vector<int64_t>().swap(next);
    });
}

// One grid of buckets over the source: each bucket lists the source
// points that lie in it and the triangles whose boxes (widened by the
// containment tolerance) meet it, both in the source's order; the plan
// corners of the triangles are kept together. Queries in the order of the
// buckets read neighbouring memory.
class TSourceGrid {
public:
    explicit TSourceGrid(const TTerrain& Source) : FSource(Source)
    {
        const size_t nt = Source.TriangleList.size(), np = Source.PointList.size();
        // Written by the runs below before anything reads them.
        const std::unique_ptr<std::array<double, 4>[]> boxes(new std::array<double, 4>[nt]);
        std::vector<uint8_t> usable(nt, 0);
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        const auto widen = [&](double x0, double y0, double x1, double y1) {
            minX = std::min(minX, x0);
            minY = std::min(minY, y0);
            maxX = std::max(maxX, x1);
            maxY = std::max(maxY, y1);
        };
        FCorners.reset(new std::array<double, 6>[nt]);
        // The triangles' boxes and corners in runs on the work threads,
        // each run's extent joined afterwards.
        const size_t pieces = platform::PiecesFor(nt, 65536);
        std::vector<std::array<double, 4>> extents(pieces, {INFINITY, INFINITY, -INFINITY, -INFINITY});
        platform::RunPieces(pieces, [&](size_t piece) {
            const platform::TPieceRange r = platform::PieceRange(nt, pieces, piece);
            std::array<double, 4>& e = extents[piece];
            for (size_t t = r.First; t < r.Last; ++t)
                if ((usable[t] = Box(static_cast<int32_t>(t), boxes[t]) ? 1 : 0))
                    e = {std::min(e[0], boxes[t][0]), std::min(e[1], boxes[t][1]), std::max(e[2], boxes[t][2]),
                         std::max(e[3], boxes[t][3])};
        });
        for (const std::array<double, 4>& e : extents)
            widen(e[0], e[1], e[2], e[3]);
        for (const TTerrainPoint& p : Source.PointList)
            if (Finite(p))
                widen(p.FX, p.FY, p.FX, p.FY);
        if (!(minX <= maxX && minY <= maxY) || !std::isfinite(maxX - minX) || !std::isfinite(maxY - minY))
            return;
        // About two triangles (one point) to a bucket.
        const double w = std::max(maxX - minX, 1e-6), h = std::max(maxY - minY, 1e-6);
        const double wanted = std::max(1.0, static_cast<double>(std::max(nt / 2, np)));
        const double size = std::sqrt(w * h / wanted);
        FCountX = static_cast<int64_t>(std::clamp(std::ceil(w / size), 1.0, 65536.0));
        FCountY = static_cast<int64_t>(std::clamp(std::ceil(h / size), 1.0, 65536.0));
        while (FCountX * FCountY > 4 * static_cast<int64_t>(wanted) + 16) {
            FCountX = std::max<int64_t>(1, FCountX / 2);
            FCountY = std::max<int64_t>(1, FCountY / 2);
        }
        FLeft = minX;
        FBottom = minY;
        FCellW = w / static_cast<double>(FCountX);
        FCellH = h / static_cast<double>(FCountY);
        const size_t cells = static_cast<size_t>(FCountX * FCountY);
        // The triangles of every bucket, in the source's order.
        FillBuckets(
            nt, cells,
            [&](size_t t, auto&& f) {
                if (!usable[t])
                    return;
                const std::array<double, 4>& b = boxes[t];
                const int64_t i0 = ColumnOf(b[0]), j0 = RowOf(b[1]), i1 = ColumnOf(b[2]), j1 = RowOf(b[3]);
                for (int64_t j = j0; j <= j1; ++j)
                    for (int64_t i = i0; i <= i1; ++i)
                        f(static_cast<size_t>(j * FCountX + i));
            },
            FTriStart, FTriItems);
        // The points of every bucket, their plan places beside them.
        const TTerrainPoint* points = Source.PointList.data();
        FillBuckets(
            np, cells,
            [&](size_t i, auto&& f) {
                if (Finite(points[i]))
                    f(CellOf(points[i].FX, points[i].FY));
            },
            FPointStart, FPointItems);
        FPointXY.resize(FPointItems.size());
        const size_t pieces2 = platform::PiecesFor(FPointItems.size(), 65536);
        platform::RunPieces(pieces2, [&](size_t piece) {
            const platform::TPieceRange r = platform::PieceRange(FPointItems.size(), pieces2, piece);
            for (size_t k = r.First; k < r.Last; ++k) {
                const TTerrainPoint& p = points[static_cast<size_t>(FPointItems[k])];
                FPointItems[k] = p.Index;
                FPointXY[k] = {p.FX, p.FY};
            }
        });
    }
    bool Empty() const { return FTriStart.empty(); }
    // The bucket of a plan point (clamped to the grid).
    size_t CellOf(double X, double Y) const { return static_cast<size_t>(RowOf(Y) * FCountX + ColumnOf(X)); }
    size_t CellCount() const { return static_cast<size_t>(FCountX * FCountY); }
    // The lowest-numbered source point closer than the coincidence
    // tolerance; -1 when none.
    int32_t Coinciding(double X, double Y) const
    {
        if (Empty() || !Inside(X, Y, CoincidenceTolerance))
            return -1;
        const int64_t i0 = ColumnOf(X - CoincidenceTolerance), i1 = ColumnOf(X + CoincidenceTolerance);
        const int64_t j0 = RowOf(Y - CoincidenceTolerance), j1 = RowOf(Y + CoincidenceTolerance);
        int32_t best = -1;
        for (int64_t j = j0; j <= j1; ++j)
            for (int64_t i = i0; i <= i1; ++i) {
                const size_t c = static_cast<size_t>(j * FCountX + i);
                for (int64_t k = FPointStart[c]; k < FPointStart[c + 1]; ++k) {
                    const int32_t q = FPointItems[static_cast<size_t>(k)];
                    const std::array<double, 2>& p = FPointXY[static_cast<size_t>(k)];
                    if ((best < 0 || q < best) && std::fabs(p[0] - X) < CoincidenceTolerance &&
                        std::fabs(p[1] - Y) < CoincidenceTolerance &&
                        std::hypot(p[0] - X, p[1] - Y) < CoincidenceTolerance)
                        best = q;
                }
            }
        return best;
    }
    // The last triangle in the source's order that holds the point, and the
    // height of its plane there; false when none does.
    bool Height(double X, double Y, double& Z) const
    {
        if (Empty() || !Inside(X, Y, 0))
            return false;
        const size_t c = CellOf(X, Y);
        for (int64_t k = FTriStart[c + 1] - 1; k >= FTriStart[c]; --k) {
            const int32_t tri = FTriItems[static_cast<size_t>(k)];
            const std::array<double, 6>& v = FCorners[static_cast<size_t>(tri)];
            // A point well outside (by more than a millionth of the
            // triangle, far beyond the tolerance) is passed over at once;
            // the rest take the tolerant test.
            const double D = CrossProduct3Points(v[0], v[1], v[2], v[3], v[4], v[5]);
            const double s = D < 0 ? -1 : 1, e = -1e-6 * std::fabs(D);
            if (s * CrossProduct3Points(X, Y, v[2], v[3], v[4], v[5]) < e ||
                s * CrossProduct3Points(v[0], v[1], X, Y, v[4], v[5]) < e ||
                s * CrossProduct3Points(v[0], v[1], v[2], v[3], X, Y) < e)
                continue;
            if (PointInTriangleTol(X, Y, v[0], v[1], v[2], v[3], v[4], v[5])) {
                const TTerrainTriangle& t = FSource.TriangleList[static_cast<size_t>(tri)];
                const TTerrainPoint* pts = FSource.PointList.data();
                Z = InterpolateZInTriangle(X, Y, v[0], v[1], pts[t.Points[0]].FZ, v[2], v[3], pts[t.Points[1]].FZ,
                                           v[4], v[5], pts[t.Points[2]].FZ);
                return true;
            }
        }
        return false;
    }

private:
    bool Inside(double X, double Y, double Margin) const
    {
        if (!std::isfinite(X) || !std::isfinite(Y))
            return false;
        const double fx = (X - FLeft) / FCellW, fy = (Y - FBottom) / FCellH;
        const double mx = Margin / FCellW + 1e-9, my = Margin / FCellH + 1e-9;
        return fx >= -mx && fy >= -my && fx <= static_cast<double>(FCountX) + mx &&
               fy <= static_cast<double>(FCountY) + my;
    }
    // The triangle's box widened by the containment tolerance; false for a
    // triangle naming a point beyond the list or lying off the finite plane.
    bool Box(int32_t T, std::array<double, 4>& B)
    {
        const TTerrainTriangle& t = FSource.TriangleList[static_cast<size_t>(T)];
        const int32_t n = FSource.PointCount();
        for (const int32_t p : t.Points)
            if (p < 0 || p >= n)
                return false;
        B = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        std::array<double, 6>& corners = FCorners[static_cast<size_t>(T)];
        for (size_t k = 0; k < 3; ++k) {
            const TTerrainPoint& q = FSource.PointList[static_cast<size_t>(t.Points[k])];
            if (!Finite(q))
                return false;
            corners[2 * k] = q.FX;
            corners[2 * k + 1] = q.FY;
            B = {std::min(B[0], q.FX), std::min(B[1], q.FY), std::max(B[2], q.FX), std::max(B[3], q.FY)};
        }
        const double e = 1e-8 * std::max({B[2] - B[0], B[3] - B[1], 1e-3});
        B = {B[0] - e, B[1] - e, B[2] + e, B[3] + e};
        return std::isfinite(B[2] - B[0]) && std::isfinite(B[3] - B[1]);
    }
    int64_t ColumnOf(double X) const
    {
        const double f = std::floor((X - FLeft) / FCellW);
        return f < 0 ? 0 : f >= static_cast<double>(FCountX) ? FCountX - 1 : static_cast<int64_t>(f);
    }
    int64_t RowOf(double Y) const
    {
        const double f = std::floor((Y - FBottom) / FCellH);
        return f < 0 ? 0 : f >= static_cast<double>(FCountY) ? FCountY - 1 : static_cast<int64_t>(f);
    }

    const TTerrain& FSource;
    double FLeft = 0, FBottom = 0, FCellW = 1, FCellH = 1;
    int64_t FCountX = 0, FCountY = 0;
    std::vector<int64_t> FTriStart, FPointStart;
    std::vector<int32_t> FTriItems, FPointItems;
    // The plan corners of every triangle, beside one another for the
    // queries; written by the runs of the boxes (a triangle without a box
    // is in no bucket and its corners are never read).
    std::unique_ptr<std::array<double, 6>[]> FCorners;
    std::vector<std::array<double, 2>> FPointXY;
};

void Report(const TFitProgress& Progress, double Fraction)
{
    if (Progress)
        Progress(Fraction);
}

void RefreshNetwork(TTerrain& T)
{
    T.SetVertexOrder();
    T.LinkPointsToTriangles();
    T.LinkPointsToLines();
    T.GenerateNormals();
    T.CalculateExtents();
    T.InvalidateStreams();
    T.Change();
}

int64_t NetworkFromNetwork(TTerrain& Target, const TTerrain& Source, const TFitProgress& Progress)
{
    Report(Progress, 0);
    const int32_t n = Target.PointCount();
    std::vector<double> z(static_cast<size_t>(n));
    // One byte a point: the pieces below write their own points only.
    std::vector<uint8_t> fitted(static_cast<size_t>(n), 0);
    const TSourceGrid grid(Source);
    // The target points in the order of the grid's buckets (a counting
    // sort), so that neighbouring queries read neighbouring memory; the
    // answers do not depend on the order.
    std::vector<int32_t> order(static_cast<size_t>(n));
    if (!grid.Empty()) {
        std::vector<int32_t> start(grid.CellCount() + 1, 0);
        std::vector<uint32_t> cell(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            const TTerrainPoint& p = Target.PointList[static_cast<size_t>(i)];
            cell[static_cast<size_t>(i)] = static_cast<uint32_t>(grid.CellOf(p.FX, p.FY));
            ++start[cell[static_cast<size_t>(i)] + 1];
        }
        for (size_t c = 1; c < start.size(); ++c)
            start[c] += start[c - 1];
        for (int32_t i = 0; i < n; ++i)
            order[static_cast<size_t>(start[cell[static_cast<size_t>(i)]]++)] = i;
    } else {
        for (int32_t i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] = i;
    }
    // Each target point's answer is its own: runs of the bucket order on
    // the work threads, the progress told from the calling thread.
    const size_t pieces = platform::PiecesFor(static_cast<size_t>(n), 65536);
    std::atomic<int64_t> done{0};
    const std::thread::id caller = std::this_thread::get_id();
    platform::RunPieces(pieces, [&](size_t piece) {
        const platform::TPieceRange r = platform::PieceRange(static_cast<size_t>(n), pieces, piece);
        const bool reports = std::this_thread::get_id() == caller;
        for (size_t k = r.First; k < r.Last; ++k) {
            const int32_t i = order[k];
            const TTerrainPoint& p = Target.PointList[static_cast<size_t>(i)];
            z[static_cast<size_t>(i)] = p.FZ;
            const int32_t q = grid.Coinciding(p.FX, p.FY);
            double h = 0;
            if (q >= 0) {
                fitted[static_cast<size_t>(i)] = 1;
                z[static_cast<size_t>(i)] = Source.PointList[static_cast<size_t>(q)].FZ;
            } else if (grid.Height(p.FX, p.FY, h) && std::isfinite(h)) {
                fitted[static_cast<size_t>(i)] = 1;
                z[static_cast<size_t>(i)] = h;
            }
            if ((k - r.First) % 256 == 255 || k + 1 == r.Last) {
                const int64_t now = done.fetch_add(static_cast<int64_t>((k - r.First) % 256 + 1)) +
                                    static_cast<int64_t>((k - r.First) % 256 + 1);
                if (reports)
                    Report(Progress, static_cast<double>(now) / n);
            }
        }
    });
    int64_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        Target.PointList[static_cast<size_t>(i)].FZ = z[static_cast<size_t>(i)];
        count += fitted[static_cast<size_t>(i)];
    }
    RefreshNetwork(Target);
    Report(Progress, 1);
    return count;
}

}  // namespace

int64_t InterpolateHeights(TTerrain& Target, TTerrain& Source, const TFitProgress& Progress)
{
    const bool targetRaster = Target.TerrainMode == 1, sourceRaster = Source.TerrainMode == 1;
    if (targetRaster && sourceRaster)
        return -1;
    if (&Target == &Source)
        return 0;
    if (!targetRaster && !sourceRaster)
        return NetworkFromNetwork(Target, Source, Progress);
    int64_t count = 0;
    if (!targetRaster) {
        const int32_t n = Target.PointCount();
        for (int32_t i = 0; i < n; ++i) {
            TTerrainPoint& p = Target.PointList[static_cast<size_t>(i)];
            double h = 0;
            if (Source.DEM2.GetZFromXY(p.FX, p.FY, h) && std::isfinite(h)) {
                p.FZ = h;
                ++count;
            }
            if (i % 256 == 0)
                Report(Progress, static_cast<double>(i) / n);
        }
        RefreshNetwork(Target);
        Report(Progress, 1);
        return count;
    }
    TTerrainDEM2& dem = Target.DEM2;
    if (!dem.Sized())
        return 0;
    for (int32_t j = 0; j < dem.YCount; ++j) {
        for (int32_t i = 0; i < dem.XCount; ++i) {
            double h = 0;
            const double x = dem.XPosition + i * dem.XDistance, y = dem.YPosition + j * dem.YDistance;
            if (Source.GetZFromXY(x, y, h) && std::isfinite(h)) {
                dem.Heights[static_cast<size_t>(static_cast<int64_t>(j) * dem.XCount + i)] = static_cast<float>(h);
                ++count;
            }
        }
        Report(Progress, static_cast<double>(j + 1) / dem.YCount);
    }
    // The raster's valid extents, the terrain's extents and its drawings
    // follow the new heights.
    dem.CalcExtents();
    Target.CalculateExtents();
    Target.InvalidateStreams();
    Target.Change();
    return count;
}

}  // namespace vialtro
