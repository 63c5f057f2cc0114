// Relinking a large terrain network beside CGAL's polygon soup to surface
// mesh, in the same run.
//
// The network: 1,000 x 1,000 jittered grid points (1,000,000 points, a 10 km
// square) and two triangles per cell (1,996,002 triangles), every other one
// given counter-clockwise so that SetVertexOrder has work; fixed seed.
// Benchmarks: SetVertexOrder, LinkTriangles, LinkPointsToTriangles,
// GenerateNormals, the point and the triangle quadtree built and optimised,
// the whole relink (the first three), and CGAL's
// polygon_soup_to_polygon_mesh into a Surface_mesh from the same (oriented)
// faces. Counters: bytes per point and per triangle of the terrain.
#include "terrain/terrain.h"

#include <benchmark/benchmark.h>

#if VIALTRO_HAVE_CGAL
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#endif

#include <array>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Side = 1000;

// Scrambled runs parallel to the terrain's TriangleList: entry i holds the corners triangle i was
// first given.
struct TNetwork {
    std::unique_ptr<TTerrain> Terrain;
    std::vector<std::array<int32_t, 3>> Scrambled;  // the triangles as given, half counter-clockwise
};

// Built on the first call and shared by all benchmarks here, which change it in place. They call
// this before their timing loops, so the build is in none of the measured times. It is handed out
// ordered, linked and with normals, so any one benchmark can be run alone.
TNetwork& Network()
{
    static TNetwork n = [] {
        TNetwork net;
        net.Terrain = std::make_unique<TTerrain>(nullptr);
        TTerrain& t = *net.Terrain;
        t.Settings.PointNaming = false;
        std::mt19937_64 rng(20261217);
        // The jitter is small beside the spacing of 10: neighbours in a row stay at least 9.4
        // apart in x, so no triangle folds over and the winding worked out from the grid holds.
        std::uniform_real_distribution<double> jitter(-0.3, 0.3), height(100, 140);
        t.PointList.reserve(static_cast<size_t>(Side) * Side);
        for (int32_t j = 0; j < Side; ++j)
            for (int32_t i = 0; i < Side; ++i) {
                // Points are made row by row, so point (i, j) gets index j * Side + i, on which
                // the triangles below rely.
                TTerrainPoint& p = t.NewPoint();
                p.FX = i * 10.0 + jitter(rng);
                p.FY = j * 10.0 + jitter(rng);
                p.FZ = height(rng);
            }
        t.TriangleList.reserve(static_cast<size_t>(Side - 1) * (Side - 1) * 2);
        bool flip = false;
        for (int32_t j = 0; j + 1 < Side; ++j)
            for (int32_t i = 0; i + 1 < Side; ++i) {
                // The corners of a cell: a and b on the lower row, c and d above them. For i = 2,
                // j = 1 they are 1002, 1003, 2002 and 2003.
                const int32_t a = j * Side + i, b = a + 1, c = a + Side, d = c + 1;
                // Clockwise with y north: (a, c, d) and (a, d, b).
                std::array<int32_t, 3> t1{a, c, d}, t2{a, d, b};
                // Swapping the first and last corner reverses the winding: (a, c, d) becomes (d,
                // c, a). Each cell has exactly one of its two triangles reversed, and which one
                // alternates from cell to cell.
                if (flip)
                    std::swap(t1[0], t1[2]);
                else
                    std::swap(t2[0], t2[2]);
                flip = !flip;
                net.Scrambled.push_back(t1);
                net.Scrambled.push_back(t2);
            }
        // Added in the order of Scrambled, which lets Scramble put the corners back by index.
        for (const auto& v : net.Scrambled)
            t.NewTriangle().Points = v;
        // The same order as in BM_Relink: the winding is settled before edges and point links are
        // made from the triangles.
        t.SetVertexOrder();
        t.LinkTriangles();
        t.LinkPointsToTriangles();
        t.GenerateNormals();
        t.CalculateExtents();
        return net;
    }();
    return n;
}

// Undoes SetVertexOrder by writing the given corners back. Only Points is touched; whatever else a
// triangle holds stays as it was.
void Scramble(TNetwork& net)
{
    for (size_t i = 0; i < net.Scrambled.size(); ++i)
        net.Terrain->TriangleList[i].Points = net.Scrambled[i];
}

// Bytes are counted from the sizes of the records, without spare capacity or the quadtrees. Edges
// are shared between triangles, so their bytes are spread: 2,996,001 distinct edges over 1,996,002
// triangles make about 1.5 edge records each.
void Counters(benchmark::State& state, const TTerrain& t)
{
    const double points = t.PointCount(), triangles = t.TriangleCount();
    const double pointBytes = sizeof(TTerrainPoint) + sizeof(TTerrainPointPOBdata) + sizeof(TTerrainPointTriangleData);
    const double triangleBytes =
        sizeof(TTerrainTriangle) + sizeof(TTerrainTriangleEdge) * t.TriangleLineCount() / triangles;
    state.counters["points"] = points;
    state.counters["triangles"] = triangles;
    state.counters["bytes_per_point"] = pointBytes;
    state.counters["bytes_per_triangle"] = triangleBytes;
}

void BM_SetVertexOrder(benchmark::State& state)
{
    TNetwork& net = Network();
    for (auto _ : state) {
        // The corners are scrambled again before each pass, outside the timing; otherwise every
        // pass after the first would find the triangles already in order.
        state.PauseTiming();
        Scramble(net);
        state.ResumeTiming();
        net.Terrain->SetVertexOrder();
    }
    Counters(state, *net.Terrain);
}

void BM_LinkTriangles(benchmark::State& state)
{
    TTerrain& t = *Network().Terrain;
    for (auto _ : state)
        t.LinkTriangles();
    // With each side counted once this is 999,000 along the rows, 999,000 along the columns and
    // 998,001 diagonals, 2,996,001 in all, to be held against the edges counter of the CGAL
    // benchmark.
    state.counters["edges"] = t.TriangleLineCount();
}

void BM_LinkPointsToTriangles(benchmark::State& state)
{
    TTerrain& t = *Network().Terrain;
    for (auto _ : state)
        t.LinkPointsToTriangles();
}

void BM_GenerateNormals(benchmark::State& state)
{
    TTerrain& t = *Network().Terrain;
    for (auto _ : state)
        t.GenerateNormals();
}

void BM_PointTree(benchmark::State& state)
{
    TTerrain& t = *Network().Terrain;
    for (auto _ : state) {
        // The clearing is inside the timing, so the figure is for dropping the old tree and
        // building a new one.
        t.ClearPointTree();
        t.UpdatePointTree();
    }
    state.counters["items"] = t.PointTree->Count();
}

void BM_TriangleTree(benchmark::State& state)
{
    TTerrain& t = *Network().Terrain;
    for (auto _ : state) {
        t.ClearTriangleTree();
        t.UpdateTriangleTree();
    }
    state.counters["items"] = t.TriangleTree->Count();
}

// The relink of a loaded network: vertex order, edges, point links.
void BM_Relink(benchmark::State& state)
{
    TNetwork& net = Network();
    for (auto _ : state) {
        state.PauseTiming();
        Scramble(net);
        state.ResumeTiming();
        // The three steps are timed as one, in the order in which each can use the result of the
        // one before.
        net.Terrain->SetVertexOrder();
        net.Terrain->LinkTriangles();
        net.Terrain->LinkPointsToTriangles();
    }
    Counters(state, *net.Terrain);
}

#if VIALTRO_HAVE_CGAL
void BM_CgalSoupToSurfaceMesh(benchmark::State& state)
{
    using K = CGAL::Simple_cartesian<double>;
    using Mesh = CGAL::Surface_mesh<K::Point_3>;
    TTerrain& t = *Network().Terrain;
    // Points and faces are copied before the loop, so the conversion to CGAL's types is not timed.
    // The points keep their list order, so the corner indices of the triangles hold unchanged.
    std::vector<K::Point_3> points;
    points.reserve(t.PointList.size());
    for (const TTerrainPoint& p : t.PointList)
        points.emplace_back(p.FX, p.FY, p.FZ);
    std::vector<std::array<std::size_t, 3>> faces;
    faces.reserve(t.TriangleList.size());
    // These are the corners as SetVertexOrder left them, not the scrambled ones: CGAL's function
    // needs neighbouring faces to be wound consistently.
    for (const TTerrainTriangle& tri : t.TriangleList)
        faces.push_back({static_cast<std::size_t>(tri.Points[0]), static_cast<std::size_t>(tri.Points[1]),
                         static_cast<std::size_t>(tri.Points[2])});
    std::size_t halfedges = 0;
    for (auto _ : state) {
        // A fresh mesh for each pass, because the function adds to the mesh it is given. Its
        // destruction at the end of the pass falls within the timing.
        Mesh mesh;
        CGAL::Polygon_mesh_processing::polygon_soup_to_polygon_mesh(points, faces, mesh);
        halfedges = mesh.number_of_halfedges();
        benchmark::DoNotOptimize(halfedges);
    }
    // A Surface_mesh stores two halfedges for every edge, on the border as well, hence the
    // division.
    state.counters["edges"] = static_cast<double>(halfedges / 2);
}
BENCHMARK(BM_CgalSoupToSurfaceMesh)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

BENCHMARK(BM_SetVertexOrder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinkTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinkPointsToTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GenerateNormals)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PointTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TriangleTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Relink)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
