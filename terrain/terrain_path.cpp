#include "terrain/terrain_path.h"

#include "terrain/terrain.h"
#include "terrain/terrain_segment_walks.h"
#include "terrain/terrain_walk_network.h"

#include "geometry/space_helpers.h"
#include "geometry/uniform_grid.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Sets the geometry tolerance for a scope and puts the old one back, also
// when the scope is left by an error.
struct TToleranceScope {
    double Old;
    explicit TToleranceScope(double t) : Old(GetGeometryTolerance()) { SetGeometryTolerance(t); }
    ~TToleranceScope() { SetGeometryTolerance(Old); }
};

}  // namespace

TTerrainPath::TTerrainPath(TTerrain* AOwner) : Owner(AOwner) {}

TTerrainPath::~TTerrainPath() = default;

void TTerrainPath::Append(double tolerance)
{
    for (const TTerrainPathPoint& p : FLinePoint) {
        if (!p.Specified && PointCount > 0) {
            const TTerrainPathPoint& last = Point[static_cast<size_t>(PointCount - 1)];
            if (std::fabs(p.X - last.X) <= tolerance && std::fabs(p.Y - last.Y) <= tolerance)
                continue;
        }
        if (PointCount >= static_cast<int32_t>(Point.size()))
            Point.resize(Point.size() + 256);
        Point[static_cast<size_t>(PointCount++)] = p;
    }
}

void TTerrainPath::InsertByU(const TTerrainPathPoint& p, size_t from)
{
    // The points from `from` on are kept in order of U, and a walk meets the
    // crossings mostly in that order: the place is sought from the back,
    // before every point whose U is not below p's (the first such point,
    // as a search from the front would find it).
    const size_t first = std::min(from, FLinePoint.size());
    if (FLinePoint.size() == first || FLinePoint.back().U < p.U) {
        FLinePoint.push_back(p);
        return;
    }
    size_t at = FLinePoint.size();
    while (at > first && FLinePoint[at - 1].U >= p.U)
        --at;
    FLinePoint.insert(FLinePoint.begin() + static_cast<ptrdiff_t>(at), p);
}

void TTerrainPath::TakeSegment(double X1, double Y1, double X2, double Y2, int32_t T1, int32_t T2, bool Last,
                               int32_t Place1, int32_t Place2)
{
    const TTerrain& T = *Owner;
    // The ends' heights from the walks' copy where it serves (the same
    // corners in the same order), else from the terrain's lists.
    const TTerrainWalkNetwork* copy = T.WalkNetwork();
    const auto z = [&T, copy](double X, double Y, int32_t Triangle, int32_t Place) {
        if (copy && Place >= 0)
            return copy->ZAt(Place, X, Y);
        if (copy && static_cast<size_t>(Triangle) < copy->PlaceOf.size())
            return copy->ZAt(copy->PlaceOf[static_cast<size_t>(Triangle)], X, Y);
        return T.GetZFromTriangle(X, Y, Triangle);
    };
    FLinePoint.clear();
    FLinePoint.push_back({true, X1, Y1, T1 >= 0 ? z(X1, Y1, T1, Place1) : 0, 0, T1 >= 0});
    // Each edge where the walk found it crossed, at the height the walk
    // worked out from the edge's ends, in order along the segment (equal
    // places the later first); then the end, as if it had come first:
    // after the crossings up to it, before those beyond it. Before the next
    // segment the last point goes (the end, or the crossing furthest beyond
    // it).
    for (const TTerrainWalk::TCrossing& c : FWalk.Crossings)
        InsertByU({false, X1 + c.U * (X2 - X1), Y1 + c.U * (Y2 - Y1), c.Z, c.U, true}, 1);
    size_t at = FLinePoint.size();
    while (at > 1 && FLinePoint[at - 1].U > 1)
        --at;
    FLinePoint.insert(FLinePoint.begin() + static_cast<ptrdiff_t>(at),
                      {true, X2, Y2, T2 >= 0 ? z(X2, Y2, T2, Place2) : 0, 1, T2 >= 0});
    if (!Last)
        FLinePoint.pop_back();
    Append(1e-4);
}

void TTerrainPath::Close(int32_t Seed)
{
    ReturnCode = 0;
    PointCount = 0;
    if (FVertex.size() < 2)
        return;
    const TTerrain& T = *Owner;
    int32_t seed = Seed;
    const size_t segments = FVertex.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const double X1 = FVertex[i].X, Y1 = FVertex[i].Y, X2 = FVertex[i + 1].X, Y2 = FVertex[i + 1].Y;
        try {
            TToleranceScope tolerance(1e-5);
            int32_t T1 = seed, T2 = -1;
            bool gap = false;
            T.GetEdgeListFromLine(X1, Y1, X2, Y2, T1, T2, gap, FWalk);
            if (gap)
                ReturnCode = 1;
            seed = T2;
            TakeSegment(X1, Y1, X2, Y2, T1, T2, i + 1 == segments);
        } catch (const ETerrainStructureInvalid&) {
            ReturnCode = -1;
            return;
        }
    }
}

bool TTerrainPath::CloseTwo(TTerrainPath& A, TTerrainPath& B, int32_t Seed)
{
    if (A.FVertex.size() != 2 || B.FVertex.size() != 2 || A.Owner != B.Owner || &A == &B || Seed < 0 ||
        Seed >= A.Owner->TriangleCount())
        return false;
    const TTerrain& T = *A.Owner;
    const TVertex a1 = A.FVertex[0], a2 = A.FVertex[1], b1 = B.FVertex[0], b2 = B.FVertex[1];
    try {
        TToleranceScope tolerance(1e-5);
        TWalkedSegment a, b;
        WalkTwoSegments(T, {a1.X, a1.Y, a2.X, a2.Y, Seed, A.FWalk}, {b1.X, b1.Y, b2.X, b2.Y, Seed, B.FWalk}, a, b);
        const auto take = [Seed](TTerrainPath& path, const TWalkedSegment& walked, TVertex from, TVertex to) {
            path.ReturnCode = walked.Discontinuity ? 1 : 0;
            path.PointCount = 0;
            path.TakeSegment(from.X, from.Y, to.X, to.Y, Seed, walked.T2, true, walked.Place1, walked.Place2);
        };
        take(A, a, a1, a2);
        take(B, b, b1, b2);
    } catch (...) {
        return false;
    }
    return true;
}

TTerrainPath& TTerrainPath::Twin()
{
    if (!FTwin)
        FTwin = std::make_unique<TTerrainPath>(Owner);
    return *FTwin;
}

void TTerrainPath::CloseDEM()
{
    ReturnCode = 0;
    PointCount = 0;
    if (FVertex.size() < 2)
        return;
    const TTerrainDEM2& D = Owner->DEM2;
    const size_t segments = FVertex.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const double X1 = FVertex[i].X, Y1 = FVertex[i].Y, X2 = FVertex[i + 1].X, Y2 = FVertex[i + 1].Y;
        TToleranceScope tolerance(1e-5);
        FLinePoint.clear();
        double z1 = 0, z2 = 0;
        const bool v1 = D.GetZFromXY(X1, Y1, z1), v2 = D.GetZFromXY(X2, Y2, z2);
        FLinePoint.push_back({true, X1, Y1, v1 ? z1 : 0, 0, v1});
        FLinePoint.push_back({true, X2, Y2, v2 ? z2 : 0, 1, v2});
        const double dx = X2 - X1, dy = Y2 - Y1;
        const double len2 = dx * dx + dy * dy;
        auto crossing = [&](double x, double y) {
            double z;
            if (!D.GetZFromXY(x, y, z) || len2 <= 0)
                return;
            const double u = ((x - X1) * dx + (y - Y1) * dy) / len2;
            InsertByU({false, x, y, z, u, true}, 1);
        };
        const double minX = std::min(X1, X2), maxX = std::max(X1, X2);
        const double minY = std::min(Y1, Y2), maxY = std::max(Y1, Y2);
        if (std::fabs(dx) >= 1e-6 && D.XDistance != 0 && D.XCount > 0) {
            const double a = (minX - D.XPosition) / D.XDistance, b = (maxX - D.XPosition) / D.XDistance;
            const double from = std::max(0.0, std::ceil(std::min(a, b)));
            const double to = std::min(static_cast<double>(D.XCount - 1), std::floor(std::max(a, b)));
            for (double k = from; k <= to; ++k) {
                const double x = D.XPosition + k * D.XDistance;
                if (x >= minX && x <= maxX)
                    crossing(x, Y1 + (x - X1) / dx * dy);
            }
        }
        if (std::fabs(dy) >= 1e-6 && D.YDistance != 0 && D.YCount > 0) {
            const double a = (Y1 - D.YPosition) / D.YDistance, b = (Y2 - D.YPosition) / D.YDistance;
            const double from = std::max(0.0, std::ceil(std::min(a, b)));
            const double to = std::min(static_cast<double>(D.YCount), std::floor(std::max(a, b)));
            for (double k = from; k <= to; ++k) {
                const double y = D.YPosition + k * D.YDistance;
                if (y >= minY && y <= maxY)
                    crossing(std::fabs(dx) < 1e-12 ? X1 : X1 + (y - Y1) / dy * dx, y);
            }
        }
        if (i + 1 < segments)
            FLinePoint.pop_back();
        Append(1e-5);
    }
}

void TTerrainPath::GetCrossSection(double X1, double Y1, double X2, double Y2, int32_t Seed)
{
    Open();
    Vertex(X1, Y1);
    Vertex(X2, Y2);
    Close(Seed);
}

void TTerrainPath::ProjectionBegin()
{
    ProjectionEnd();
    auto grid = std::make_unique<gdTGrid2D>(1.0);
    for (const TTerrainPoint& p : Owner->PointList)
        if (p.GetEnabled() && std::isfinite(p.FX) && std::isfinite(p.FY))
            grid->CreateItem(p.Index, 1, p.FX, p.FY);
    if (grid->Items < 3)
        return;
    grid->Calibrate();
    grid->Search.Options.ItemClass = -1;
    grid->InsertAll();
    Grid = std::move(grid);
    FMultipleZones = true;
}

void TTerrainPath::ProjectionEnd()
{
    Grid.reset();
    FMultipleZones = false;
}

void TTerrainPath::ProjectionGetZone(double X1, double Y1, double X2, double Y2, double DistanceL, double DistanceR)
{
    const double dx = X2 - X1, dy = Y2 - Y1;
    const double L2 = dx * dx + dy * dy;
    if (std::fabs(L2) <= 1e-5) {
        ReturnCode = 1;
        return;
    }
    const double L = std::sqrt(L2);
    FLinePoint.clear();
    const TTerrain& T = *Owner;
    // One rule in both modes: enabled points whose foot lies on the segment,
    // within DistanceL on the left (or on the line) and DistanceR on the right.
    auto consider = [&](const TTerrainPoint& P) {
        if (!P.GetEnabled())
            return;
        const double m = ((P.FX - X1) * dx + (P.FY - Y1) * dy) / L2;
        if (m < 0 || m > 1)
            return;
        const double s = ((P.FX - X1) * dy - (P.FY - Y1) * dx) / L;  // positive on the right
        if (s <= 0 ? -s < DistanceL : s < DistanceR)
            InsertByU({false, X1 + m * dx, Y1 + m * dy, P.FZ, m, true}, 0);
    };
    if (!FMultipleZones) {
        for (const TTerrainPoint& P : T.PointList)
            consider(P);
    } else {
        // The band's polygon, a little larger than the band; the rule decides.
        const double nx = -dy / L, ny = dx / L;  // left normal
        const double margin = 1e-6 * std::max({1.0, std::fabs(X1), std::fabs(Y1), std::fabs(X2), std::fabs(Y2)});
        const double l = std::max(DistanceL, 0.0) + margin, r = std::max(DistanceR, 0.0) + margin;
        const double ex = dx / L * margin, ey = dy / L * margin;
        const gdTVertex corners[4] = {
            {-1, 0, X1 - ex + nx * l, Y1 - ey + ny * l},
            {-1, 0, X1 - ex - nx * r, Y1 - ey - ny * r},
            {-1, 0, X2 + ex - nx * r, Y2 + ey - ny * r},
            {-1, 0, X2 + ex + nx * l, Y2 + ey + ny * l},
        };
        Grid->Search.Options.ItemClass = 1;
        Grid->SearchPolygon(corners, 4);
        Grid->GetItems();
        std::vector<int32_t> ids;
        for (int32_t k = 0; k < Grid->SearchResultCount; ++k)
            ids.push_back(Grid->SearchResult[static_cast<size_t>(k)].ItemId);
        std::sort(ids.begin(), ids.end());  // list order, as the scan takes them
        for (int32_t id : ids)
            consider(T.PointList[static_cast<size_t>(id)]);
    }
    PointCount = 0;
    Append(1e-5);
    ReturnCode = 0;
}

}  // namespace vialtro
