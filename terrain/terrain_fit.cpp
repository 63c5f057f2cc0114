#include "terrain/terrain_fit.h"

#include "geometry/space_helpers.h"
#include "terrain/terrain.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace vialtro {

namespace {

constexpr double CoincidenceTolerance = 0.001;

// The source points in square buckets of the coincidence tolerance.
class TPointBuckets {
public:
    explicit TPointBuckets(const TTerrain& Source) : FSource(Source)
    {
        FCells.reserve(Source.PointList.size());
        for (const TTerrainPoint& p : Source.PointList)
            if (std::isfinite(p.FX) && std::isfinite(p.FY) && std::fabs(p.FX) < 1e12 && std::fabs(p.FY) < 1e12)
                FCells[Key(Cell(p.FX), Cell(p.FY))].push_back(p.Index);
    }
    // The lowest-numbered source point closer than the tolerance; -1 none.
    int32_t Find(double X, double Y) const
    {
        if (FCells.empty() || !std::isfinite(X) || !std::isfinite(Y) || std::fabs(X) >= 1e12 || std::fabs(Y) >= 1e12)
            return -1;
        const int64_t cx = Cell(X), cy = Cell(Y);
        int32_t best = -1;
        for (int64_t i = cx - 1; i <= cx + 1; ++i)
            for (int64_t j = cy - 1; j <= cy + 1; ++j) {
                const auto it = FCells.find(Key(i, j));
                if (it == FCells.end())
                    continue;
                for (const int32_t k : it->second) {
                    const TTerrainPoint& p = FSource.PointList[static_cast<size_t>(k)];
                    if ((best < 0 || k < best) && std::hypot(p.FX - X, p.FY - Y) < CoincidenceTolerance)
                        best = k;
                }
            }
        return best;
    }

private:
    static int64_t Cell(double v) { return static_cast<int64_t>(std::floor(v / CoincidenceTolerance)); }
    static uint64_t Key(int64_t i, int64_t j)
    {
        return static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(j);
    }
    const TTerrain& FSource;
    std::unordered_map<uint64_t, std::vector<int32_t>> FCells;
};

// The source triangles in a grid of buckets over their boxes, each bucket
// listing its triangles in the source's order.
class TTriangleBuckets {
public:
    explicit TTriangleBuckets(const TTerrain& Source) : FSource(Source)
    {
        const size_t n = Source.TriangleList.size();
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        std::vector<std::array<double, 4>> boxes(n);
        std::vector<bool> usable(n, false);
        for (size_t t = 0; t < n; ++t) {
            std::array<double, 4>& b = boxes[t];
            if (!Box(static_cast<int32_t>(t), b))
                continue;
            usable[t] = true;
            minX = std::min(minX, b[0]);
            minY = std::min(minY, b[1]);
            maxX = std::max(maxX, b[2]);
            maxY = std::max(maxY, b[3]);
        }
        if (!(minX <= maxX && minY <= maxY))
            return;
        // About one triangle per bucket, at most 4096 along a side more
        // than the count asks for.
        const double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
        const double cells = std::max(1.0, static_cast<double>(n));
        const double size = std::sqrt(w * h / cells);
        FCountX = static_cast<int64_t>(std::clamp(std::ceil(w / size), 1.0, 65536.0));
        FCountY = static_cast<int64_t>(std::clamp(std::ceil(h / size), 1.0, 65536.0));
        while (FCountX * FCountY > 4 * static_cast<int64_t>(cells) + 16) {
            FCountX = std::max<int64_t>(1, FCountX / 2);
            FCountY = std::max<int64_t>(1, FCountY / 2);
        }
        FLeft = minX;
        FBottom = minY;
        FCellW = w / static_cast<double>(FCountX);
        FCellH = h / static_cast<double>(FCountY);
        FStart.assign(static_cast<size_t>(FCountX * FCountY + 1), 0);
        const auto range = [&](const std::array<double, 4>& b, int64_t& i0, int64_t& j0, int64_t& i1, int64_t& j1) {
            i0 = ColumnOf(b[0]);
            j0 = RowOf(b[1]);
            i1 = ColumnOf(b[2]);
            j1 = RowOf(b[3]);
        };
        for (size_t t = 0; t < n; ++t) {
            if (!usable[t])
                continue;
            int64_t i0, j0, i1, j1;
            range(boxes[t], i0, j0, i1, j1);
            for (int64_t j = j0; j <= j1; ++j)
                for (int64_t i = i0; i <= i1; ++i)
                    ++FStart[static_cast<size_t>(j * FCountX + i + 1)];
        }
        for (size_t c = 1; c < FStart.size(); ++c)
            FStart[c] += FStart[c - 1];
        FItems.resize(static_cast<size_t>(FStart.back()));
        std::vector<int64_t> at(FStart.begin(), FStart.end() - 1);
        for (size_t t = 0; t < n; ++t) {
            if (!usable[t])
                continue;
            int64_t i0, j0, i1, j1;
            range(boxes[t], i0, j0, i1, j1);
            for (int64_t j = j0; j <= j1; ++j)
                for (int64_t i = i0; i <= i1; ++i)
                    FItems[static_cast<size_t>(at[static_cast<size_t>(j * FCountX + i)]++)] = static_cast<int32_t>(t);
        }
    }
    // The last triangle in the source's order that holds the point, and the
    // height of its plane there; false when none does.
    bool Height(double X, double Y, double& Z) const
    {
        if (FStart.empty() || !std::isfinite(X) || !std::isfinite(Y))
            return false;
        const double fx = (X - FLeft) / FCellW, fy = (Y - FBottom) / FCellH;
        if (!(fx >= -1e-9 && fy >= -1e-9 && fx <= static_cast<double>(FCountX) + 1e-9 &&
              fy <= static_cast<double>(FCountY) + 1e-9))
            return false;
        const int64_t c = RowOf(Y) * FCountX + ColumnOf(X);
        const TTerrainPoint* pts = FSource.PointList.data();
        for (int64_t k = FStart[static_cast<size_t>(c + 1)] - 1; k >= FStart[static_cast<size_t>(c)]; --k) {
            const TTerrainTriangle& t = FSource.TriangleList[static_cast<size_t>(FItems[static_cast<size_t>(k)])];
            const TTerrainPoint &a = pts[t.Points[0]], &b = pts[t.Points[1]], &d = pts[t.Points[2]];
            if (PointInTriangleTol(X, Y, a.FX, a.FY, b.FX, b.FY, d.FX, d.FY)) {
                Z = InterpolateZInTriangle(X, Y, a.FX, a.FY, a.FZ, b.FX, b.FY, b.FZ, d.FX, d.FY, d.FZ);
                return true;
            }
        }
        return false;
    }

private:
    // The triangle's box widened by the containment tolerance; false for a
    // triangle naming a point beyond the list or lying off the finite plane.
    bool Box(int32_t T, std::array<double, 4>& B) const
    {
        const TTerrainTriangle& t = FSource.TriangleList[static_cast<size_t>(T)];
        const int32_t n = FSource.PointCount();
        for (const int32_t p : t.Points)
            if (p < 0 || p >= n)
                return false;
        B = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const int32_t p : t.Points) {
            const TTerrainPoint& q = FSource.PointList[static_cast<size_t>(p)];
            if (!std::isfinite(q.FX) || !std::isfinite(q.FY) || !std::isfinite(q.FZ))
                return false;
            B = {std::min(B[0], q.FX), std::min(B[1], q.FY), std::max(B[2], q.FX), std::max(B[3], q.FY)};
        }
        const double e = 1e-8 * std::max({B[2] - B[0], B[3] - B[1], 1e-3});
        B = {B[0] - e, B[1] - e, B[2] + e, B[3] + e};
        return true;
    }
    int64_t ColumnOf(double X) const
    {
        return std::clamp(static_cast<int64_t>(std::floor((X - FLeft) / FCellW)), int64_t{0}, FCountX - 1);
    }
    int64_t RowOf(double Y) const
    {
        return std::clamp(static_cast<int64_t>(std::floor((Y - FBottom) / FCellH)), int64_t{0}, FCountY - 1);
    }

    const TTerrain& FSource;
    double FLeft = 0, FBottom = 0, FCellW = 1, FCellH = 1;
    int64_t FCountX = 0, FCountY = 0;
    std::vector<int64_t> FStart;
    std::vector<int32_t> FItems;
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
    std::vector<bool> fitted(static_cast<size_t>(n), false);
    {
        const TPointBuckets points(Source);
        for (int32_t i = 0; i < n; ++i) {
            const TTerrainPoint& p = Target.PointList[static_cast<size_t>(i)];
            z[static_cast<size_t>(i)] = p.FZ;
            const int32_t k = points.Find(p.FX, p.FY);
            if (k >= 0) {
                fitted[static_cast<size_t>(i)] = true;
                z[static_cast<size_t>(i)] = Source.PointList[static_cast<size_t>(k)].FZ;
            }
        }
    }
    const TTriangleBuckets triangles(Source);
    for (int32_t i = 0; i < n; ++i) {
        if (!fitted[static_cast<size_t>(i)]) {
            const TTerrainPoint& p = Target.PointList[static_cast<size_t>(i)];
            double h = 0;
            if (triangles.Height(p.FX, p.FY, h) && std::isfinite(h)) {
                fitted[static_cast<size_t>(i)] = true;
                z[static_cast<size_t>(i)] = h;
            }
        }
        if (i % 256 == 0)
            Report(Progress, static_cast<double>(i) / n);
    }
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
