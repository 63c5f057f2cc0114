// Picking on a large ground model beside CGAL's AABB tree, in the same run,
// and reading a full-size 3D Studio model.
//
// The ground: a 707 x 707 grid of squares over a 2 km square, two triangles
// each (999,698 triangles), heights from a few waves and fixed-seed noise,
// in the engine's axes (x, z in plan, y up).
//   Generate/L: the quadtree built with MaxLevel L (6 as the 3D scene sets
//     it, 16 the default) beside CGAL's AABB tree build over the same
//     triangles.
//   RayPicks/L: 100,000 pick rays from eye points 300 m above the ground
//     towards random ground points beside CGAL's first_intersection of the
//     same rays.
//   VerticalPicks/L: 100,000 vertical picks at random plan points beside
//     CGAL's first_intersection of downward vertical rays.
//   Read3ds: one model of 65,535 vertices and 64,800 faces (a grid whose
//     every vertex is doubled 0.03 apart) read with welding and T-junctions.
//   TJunctions/N: the T-junction marks of a mesh of N vertices spread at
//     random through a 100 m cube and N faces of three random vertices each
//     (so about 3 N edges, most of them tens of metres long), tolerance
//     0.1, beside CGAL's AABB tree of the same segments asked, vertex by
//     vertex, for the segments meeting the box of the tolerance around it.
//     Two sizes four times apart show how the search grows (one run each:
//     the peer takes a minute at the larger).
#include "core/memory_stream.h"
#include "engine/model_3ds.h"
#include "engine/quad_tree.h"
#include "engine/ray_queries.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/tests/writer_3ds.h"
#include "engine/vectors.h"

#include "thread_clock.h"

#include <benchmark/benchmark.h>

#if VIALTRO_HAVE_CGAL
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_segment_primitive.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#endif

#include <chrono>
#include <ctime>
#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

using namespace polyra;

namespace {

// Timed on the calling thread's clock: all the work stays on it.
const vialtro::bench::TWorkOnTimedThread WorkOnTimedThread;

// Squares along one side, each 2000 / 707 = 2.83 m wide. The grid therefore has N + 1 = 708 points
// per side, 501,264 in all.
constexpr int N = 707;
constexpr double Side = 2000;
constexpr int Picks = 100000;

#if VIALTRO_HAVE_CGAL
using K = CGAL::Simple_cartesian<double>;
using Triangle = K::Triangle_3;
using Iterator = std::vector<Triangle>::const_iterator;
using Primitive = CGAL::AABB_triangle_primitive<K, Iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;
#endif

using TClock = vialtro::bench::TThreadClock;
using vialtro::bench::ThreadMilliseconds;

// The input that both sides share, filled by the constructor and only read afterwards. Triangle t
// owns Corners[3t] to Corners[3t + 2], and Triangles keeps the same order. The CGAL trees hold
// iterators into Triangles, so that vector must neither grow nor move while a tree is in use.
struct TGround {
    std::vector<vcTVector3> Corners;  // three per triangle
    std::vector<vcTVector3> RayOrigins, RayDirections;
    std::vector<vcTVector2> PlanPoints;
#if VIALTRO_HAVE_CGAL
    std::vector<Triangle> Triangles;
#endif

    TGround()
    {
        // One generator serves everything in turn: the noise of all grid points first, then the
        // picks. Changing N therefore changes the rays and plan points too, and results are no
        // longer comparable with earlier ones.
        std::mt19937 random(36);
        std::uniform_real_distribution<double> noise(-0.5, 0.5), plan(0, Side);
        std::vector<vcTVector3> grid;
        grid.reserve(size_t(N + 1) * (N + 1));
        const double step = Side / N;
        for (int j = 0; j <= N; ++j)
            for (int i = 0; i <= N; ++i) {
                const double x = i * step, z = j * step;
                // Heights stay within 40 + 25 + 0.5 = 65.5 of zero, so the eye points at 300 and
                // the peer's vertical rays from 1000 begin above the whole ground.
                grid.push_back(vcVector3(x, 40 * std::sin(x / 170) + 25 * std::cos(z / 230) + noise(random), z));
            }
        // Row by row with N + 1 points per row: at(2, 1) reads grid[1 * 708 + 2] = grid[710].
        auto at = [&](int i, int j) { return grid[size_t(j) * (N + 1) + size_t(i)]; };
        Corners.reserve(size_t(N) * N * 6);
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                // The corners go round the square, and both triangles share the diagonal from q[0]
                // to q[2], which gives them the same winding in plan.
                const vcTVector3 q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                Corners.insert(Corners.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
            }
        for (int k = 0; k < Picks; ++k) {
            const vcTVector3 eye = vcVector3(plan(random), 300, plan(random));
            // The target lies at height 0, not on the surface, so a ray meets the ground somewhat
            // before or beyond it. Eye and target are at least 300 apart, so the direction to
            // normalize is never zero.
            const vcTVector3 target = vcVector3(plan(random), 0, plan(random));
            RayOrigins.push_back(eye);
            RayDirections.push_back(vcVector3Normalize(vcVector3Subtract(target, eye)));
            // X holds the plan x and Y the plan z.
            PlanPoints.push_back(vcTVector2{{{plan(random), plan(random)}}});
        }
#if VIALTRO_HAVE_CGAL
        Triangles.reserve(Corners.size() / 3);
        for (size_t t = 0; t < Corners.size(); t += 3) {
            auto p = [&](size_t c) { return K::Point_3(Corners[c].X, Corners[c].Y, Corners[c].Z); };
            Triangles.emplace_back(p(t), p(t + 1), p(t + 2));
        }
#endif
    }

    // Returns a tree that holds the triangles but is not yet built: the caller must run Generate
    // before picking. Keeping the two apart lets the Generate benchmark time the build alone. The
    // id passed in is the triangle's number, so id 5 stands for Corners[15] to Corners[17].
    std::unique_ptr<vcTQuadTree> Filled(int32_t MaxLevel) const
    {
        auto tree = std::make_unique<vcTQuadTree>();
        tree->MaxLevel = MaxLevel;
        for (size_t t = 0; t < Corners.size(); t += 3)
            tree->Triangle(int32_t(t / 3), 1, Corners[t], Corners[t + 1], Corners[t + 2]);
        return tree;
    }
};

const TGround& Ground()
{
    // Built on the first call, which each benchmark makes ahead of its loop, and kept until the
    // process ends, so the iterators held by the CGAL trees stay valid.
    static const TGround ground;
    return ground;
}

void Generate(benchmark::State& State)
{
    const TGround& g = Ground();
    double engine = 0, cgal = 0;
    for (auto _ : State) {
        // Pausing affects only the time the library reports, which takes in both sides. The
        // separate figures come from the engine and cgal sums, read from the thread clock around
        // each build.
        State.PauseTiming();
        auto tree = g.Filled(int32_t(State.range(0)));
        State.ResumeTiming();
        const auto t0 = TClock::now();
        tree->Generate();
        const auto t1 = TClock::now();
        engine += ThreadMilliseconds(t1 - t0);
        benchmark::DoNotOptimize(tree->Root.get());
#if VIALTRO_HAVE_CGAL
        const auto t2 = TClock::now();
        Tree peer(g.Triangles.begin(), g.Triangles.end());
        // CGAL otherwise puts off the build until the first query, and there is none here, so it
        // is asked for explicitly.
        peer.build();
        cgal += ThreadMilliseconds(TClock::now() - t2);
        benchmark::DoNotOptimize(peer.size());
#endif
        State.PauseTiming();
        tree.reset();
        State.ResumeTiming();
    }
    const double n = double(State.iterations());
    State.counters["triangles"] = double(g.Corners.size() / 3);
    State.counters["engine_ms"] = engine / n;
#if VIALTRO_HAVE_CGAL
    State.counters["cgal_ms"] = cgal / n;
    State.counters["cgal_per_engine"] = engine > 0 ? cgal / engine : 0;
#endif
}
BENCHMARK(Generate)->Arg(6)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);

// Vertical selects the overload of PickTriangle: plan x and z when true, origin and direction when
// false. The peer gets the same picks as full rays.
template <bool Vertical>
void Picking(benchmark::State& State)
{
    const TGround& g = Ground();
    auto tree = g.Filled(int32_t(State.range(0)));
    tree->Generate();
#if VIALTRO_HAVE_CGAL
    Tree peer(g.Triangles.begin(), g.Triangles.end());
    // Built here so that the first ray of the timed loop does not pay for the deferred build.
    peer.build();
#endif
    double engine = 0, cgal = 0;
    int64_t found = 0, peerFound = 0;
    for (auto _ : State) {
        const auto t0 = TClock::now();
        for (int k = 0; k < Picks; ++k) {
            int32_t id, cls;
            double t;
            vcTVector3 p;
            const bool hit = Vertical ? tree->PickTriangle(g.PlanPoints[size_t(k)].X, g.PlanPoints[size_t(k)].Y, id,
                                                           cls, p)
                                      : tree->PickTriangle(g.RayOrigins[size_t(k)], g.RayDirections[size_t(k)], id,
                                                           cls, t, p);
            found += hit;
            benchmark::DoNotOptimize(p);
        }
        // t1 ends the engine's span and starts the peer's.
        const auto t1 = TClock::now();
        engine += ThreadMilliseconds(t1 - t0);
#if VIALTRO_HAVE_CGAL
        for (int k = 0; k < Picks; ++k) {
            K::Ray_3 ray;
            if (Vertical) {
                const vcTVector2& q = g.PlanPoints[size_t(k)];
                // Starts above the highest possible point, 65.5, and looks down, so the first
                // intersection is the ground seen from above.
                ray = K::Ray_3(K::Point_3(q.X, 1000, q.Y), K::Vector_3(0, -1, 0));
            } else {
                const vcTVector3& o = g.RayOrigins[size_t(k)];
                const vcTVector3& d = g.RayDirections[size_t(k)];
                ray = K::Ray_3(K::Point_3(o.X, o.Y, o.Z), K::Vector_3(d.X, d.Y, d.Z));
            }
            const auto hit = peer.first_intersection(ray);
            peerFound += bool(hit);
            benchmark::DoNotOptimize(hit);
        }
        cgal += ThreadMilliseconds(TClock::now() - t1);
#endif
    }
    const double n = double(State.iterations());
    // Every pass repeats the same picks, so dividing by the passes gives the hits of one pass.
    // Comparing it with cgal_found shows whether the two sides agree on what is hit.
    State.counters["found"] = double(found) / n;
    State.counters["engine_ms"] = engine / n;
#if VIALTRO_HAVE_CGAL
    State.counters["cgal_found"] = double(peerFound) / n;
    State.counters["cgal_ms"] = cgal / n;
    State.counters["cgal_per_engine"] = engine > 0 ? cgal / engine : 0;
#endif
}
BENCHMARK_TEMPLATE(Picking, false)->Name("RayPicks")->Arg(6)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(Picking, true)->Name("VerticalPicks")->Arg(6)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);

void Read3ds(benchmark::State& State)
{
    testing::TModelSpec3ds model;
    testing::TMeshSpec3ds mesh;
    mesh.Name = "Ground";
    // 181 x 181 points, each doubled, make 65,522 vertices; the 13 added below bring them to
    // 65,535. The 180 x 180 squares give 64,800 faces.
    const int n = 181;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            for (float offset : {0.0f, 0.03f})
                mesh.Vertices.insert(mesh.Vertices.end(),
                                     {float(i) + offset, float(j), float(std::sin(i * 0.1) * std::cos(j * 0.1))});
    // These points belong to no face; they fill up the vertex count.
    for (int k = 0; k < 13; ++k)
        mesh.Vertices.insert(mesh.Vertices.end(), {float(k) + 0.5f, 0.0f, 0.0f});
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            // The copies of a point are adjacent, c choosing between them: v(1, 2, 1) = (2 * 181 +
            // 1) * 2 + 1 = 727. The largest index, 65,521, still fits 16 bits. The two triangles
            // of a square take different copies at both ends of their diagonal, so they share no
            // vertex until welding joins them.
            const auto v = [&](int a, int b, int c) { return uint16_t(((b * n) + a) * 2 + c); };
            mesh.Faces.insert(mesh.Faces.end(), {v(i, j, 0), v(i + 1, j, 1), v(i + 1, j + 1, 0), v(i, j, 1),
                                                 v(i + 1, j + 1, 1), v(i, j + 1, 0)});
        }
    mesh.Smoothing.assign(mesh.Faces.size() / 3, 1);
    model.Meshes = {mesh};
    const std::vector<uint8_t> bytes = testing::WriteModel3ds(model);
    vcTTextureManager manager;
    int32_t vertices = 0, duplicates = 0, junctions = 0;
    for (auto _ : State) {
        // Each pass reads from a new stream filled with the same bytes and rewound to the start.
        // The copy is part of the measured time.
        vialtro::TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), int32_t(bytes.size()));
        stream.SetPosition(0);
        TFile3ds file(stream, "ground.3ds");
        file.TextureManager = &manager;
        // The requests are set before Read, which does the work they ask for.
        file.ReqWelding = true;
        file.ReqTJunctions = true;
        file.Read();
        vertices = file.VertexCount;
        duplicates = file.Meshes[0]->DuplicateCount;
        junctions = file.Meshes[0]->TJunctionCount;
    }
    State.counters["vertices"] = vertices;
    State.counters["faces"] = double(mesh.Faces.size() / 3);
    State.counters["duplicates"] = duplicates;
    State.counters["tjunctions"] = junctions;
}
BENCHMARK(Read3ds)->Unit(benchmark::kMillisecond);

void TJunctions(benchmark::State& State)
{
    const int32_t n = int32_t(State.range(0));
    std::mt19937 random(67);
    std::uniform_real_distribution<float> at(0, 100);
    std::uniform_int_distribution<int> pick(0, n - 1);
    TMesh3ds mesh(nullptr);
    mesh.Vertices.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        TVertex3ds& v = mesh.Vertices[size_t(i)];
        v.X = at(random);
        v.Y = at(random);
        v.Z = at(random);
        v.Index = i;
    }
    mesh.VertexCount = n;
    mesh.Faces.resize(size_t(n));
    // Corners are 16-bit, so n must not exceed 65,536. The draws are independent and may repeat a
    // vertex, as in 7, 7, 12, hence the call to GetDegenerateFaces ahead of LinkEdges.
    for (TFace3ds& f : mesh.Faces)
        for (uint16_t& c : f.Vertex)
            c = uint16_t(pick(random));
    mesh.FaceCount = n;
    mesh.GetDegenerateFaces();
    mesh.LinkEdges();
    const auto point = [&](int32_t I) {
        const TVertex3ds& v = mesh.Vertices[size_t(I)];
        return vcVector3(v.X, v.Y, v.Z);
    };
#if VIALTRO_HAVE_CGAL
    using SegmentPrimitive = CGAL::AABB_segment_primitive<K, std::vector<K::Segment_3>::const_iterator>;
    using SegmentTree = CGAL::AABB_tree<CGAL::AABB_traits<K, SegmentPrimitive>>;
    // One segment per edge in the same order, so that a segment's position gives its edge number.
    // The vector must stay unchanged once the tree holds iterators into it.
    std::vector<K::Segment_3> segments;
    for (const TEdge3ds& e : mesh.Edges) {
        const vcTVector3 a = point(e.Vertex[0]), b = point(e.Vertex[1]);
        segments.emplace_back(K::Point_3(a.X, a.Y, a.Z), K::Point_3(b.X, b.Y, b.Z));
    }
    int32_t peerMarked = 0;
#endif
    double engine = 0, cgal = 0;
    for (auto _ : State) {
        const auto t0 = TClock::now();
        mesh.GetTJunctions(0.1);
        const auto t1 = TClock::now();
        engine += ThreadMilliseconds(t1 - t0);
#if VIALTRO_HAVE_CGAL
        // The peer's time covers building the tree as well as asking it.
        SegmentTree tree(segments.begin(), segments.end());
        tree.build();
        peerMarked = 0;
        std::vector<SegmentTree::Primitive_id> near;
        for (int32_t i = 0; i < n; ++i) {
            const vcTVector3 p = point(i);
            near.clear();
            // The box encloses the sphere of radius 0.1, so no segment within the tolerance is
            // missed. It also lets through some that are too far: one passing 0.09 away along two
            // axes is 0.127 off, and the distance test below drops it.
            tree.all_intersected_primitives(CGAL::Bbox_3(p.X - 0.1, p.Y - 0.1, p.Z - 0.1, p.X + 0.1, p.Y + 0.1, p.Z + 0.1),
                                            std::back_inserter(near));
            for (const auto& s : near) {
                const TEdge3ds& e = mesh.Edges[size_t(s - segments.cbegin())];
                // A vertex always touches the edges it ends, and that is no junction.
                if (e.Vertex[0] == i || e.Vertex[1] == i)
                    continue;
                double t;
                const double d = vcDistancePointSegment3(p, point(e.Vertex[0]), point(e.Vertex[1]), t);
                // The nearest point has to lie inside the segment, not at an end: on a 50 m edge
                // the margin is 0.5 mm.
                if (t > 0.00001 && t < 0.99999 && d < 0.1) {
                    ++peerMarked;
                    // One edge is enough, so peerMarked counts vertices and not pairs of vertex
                    // and edge.
                    break;
                }
            }
        }
        cgal += ThreadMilliseconds(TClock::now() - t1);
#endif
    }
    const double runs = double(State.iterations());
    State.counters["vertices"] = n;
    State.counters["edges"] = double(mesh.EdgeCount);
    State.counters["tjunctions"] = mesh.TJunctionCount;
    State.counters["engine_ms"] = engine / runs;
    // Milliseconds to microseconds, per edge: 240 ms over 24,000 edges gives 10. The figure stays
    // level between the two sizes if the search grows in step with the edges, and rises about
    // fourfold if it grows with their square.
    State.counters["engine_us_per_edge"] = 1000 * engine / runs / mesh.EdgeCount;
#if VIALTRO_HAVE_CGAL
    State.counters["cgal_tjunctions"] = peerMarked;
    State.counters["cgal_ms"] = cgal / runs;
    State.counters["cgal_per_engine"] = engine > 0 ? cgal / engine : 0;
#endif
}
// Both sizes fit the 16-bit face corners; another step of four, 131,072, would not.
BENCHMARK(TJunctions)->Arg(8192)->Arg(32768)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
