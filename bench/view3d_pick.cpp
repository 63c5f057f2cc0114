// Picking under the pointer in a 3D view: 10,000 pointer rays over a scene
// object with a 1M-triangle terrain (709 x 709 points, rolling heights) and
// a road strip of 4,000 triangles across it, each ray picked for the
// nearest triangle (DoPicking) and then for the terrain point under it
// (DoPickPoint), beside the bare triangle pick of the object's quadtree
// (vcTQuadTree::PickTriangle) on the same rays. Counters: object_ms and
// quadtree_ms for the 10,000 rays and quadtree_per_object.
#include "engine/quad_tree.h"
#include "engine/vectors.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "view3d/scene/scene_objects.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

using namespace polyra;
using namespace vialtro;

namespace {

// 709 points a side make 708 cells, so 708 * 708 * 2 = 1,002,528 triangles over 3540 m. The middle
// row, 354, lies at 354 * 5 = 1770, where the road runs.
constexpr int32_t Side = 709;
constexpr double Spacing = 5;

// A straight road 2,000 m long and 10 m wide, 0.5 m over the terrain's
// middle row.
class TStripRoad : public TT3dRoadModel {
public:
    // The two edges alternate: station i has its -5 side at index 2i and its +5 side at 2i + 1.
    // Triangle, T3dVertex and CSectionVertex all rely on this order.
    std::vector<vcTVector3> Vertices;
    TStripRoad()
    {
        // The bound is inclusive: 2001 pairs enclose 2000 quads, which gives the 4000 triangles of
        // TriangleCount. A change of length must be made there and in FrameCount too.
        for (int32_t i = 0; i <= 2000; ++i)
            for (const double side : {-5.0, 5.0})
                Vertices.push_back(vcVector3(500 + i, 0, 1770 + side));
    }
    int32_t RoadSetId() const override { return 1; }
    int32_t RoadHorBuild() const override { return 0; }
    int32_t RoadSecBuild() const override { return 0; }
    void Update1() override {}
    void Update2() override {}
    void SaveToStream(TStream&) const override {}
    void LoadFromStream(TStream&) override {}
    void InvalidateStreams() override {}
    void TransformHalCoordinates(const TT3dObject&) override {}
    bool GetBoundingBox(vcTAxisAlignedBox3&) const override { return false; }
    int32_t TriangleCount() const override { return 4000; }
    std::array<int32_t, 3> Triangle(int32_t I) const override
    {
        const int32_t q = I / 2 * 2;
        return I % 2 == 0 ? std::array<int32_t, 3>{q, q + 1, q + 2} : std::array<int32_t, 3>{q + 1, q + 3, q + 2};
    }
    vcTVector3 T3dVertex(int32_t I) const override
    {
        vcTVector3 v = Vertices[size_t(I)];
        // The height is set on the copy at each call; the stored vertices keep Y = 0.
        v.Y = Height(v.X, v.Z) + 0.5;
        return v;
    }
    // Gives the offset across the road and the station along it: vertex 7 is at (5, 3). The
    // integer division puts both edges of a pair at the same station.
    vcTVector2 CSectionVertex(int32_t I) const override { return vcVector2(I % 2 ? 5 : -5, I / 2); }
    bool MarkerValid(int32_t) const override { return false; }
    polyra::vcTMatrix4 MarkerTransform(int32_t) const override { return {}; }
    bool GetPositionOfPoint(const polyra::vcTVector3&, const polyra::vcTVector3&, double&) const override
    {
        return false;
    }
    int32_t FrameCount() const override { return 2001; }
    TT3dRoadFrame GetFrame(double) const override { return {}; }
    // Shared by the road and the terrain's points, so that both surfaces roll together. The
    // arguments are in radians: the waves repeat after about 1885 m in X and 1571 m in Z.
    static double Height(double X, double Z) { return 20 * std::sin(X / 300) * std::cos(Z / 250); }
};

// Gives the camera a view without a window: fixed answers throughout, and only the focus camera is
// remembered.
class TBenchView : public TCameraView {
public:
    TCamera* Focus = nullptr;
    bool DoPicking(int32_t, int32_t, const vcTVector3&, const vcTVector3&, THitRecord&) override { return false; }
    double ElevationSum() const override { return 0; }
    bool UseSoftware() const override { return true; }
    bool Demonstration() const override { return false; }
    TCamera* FocusCamera() const override { return Focus; }
    void SetFocusCamera(TCamera* C) override { Focus = C; }
    void ReCalcLimits() override {}
    bool ItemsBox(double&, double&, double&, double&) override { return false; }
    bool CursorPosition(int32_t&, int32_t&) const override { return false; }
    vcTVector2 OverlayBorder() const override { return {}; }
    vcTVector3* GadgetPosition() override { return nullptr; }
};

class TBenchOwner : public TCameraOwner {
public:
    TBenchView View;
    // Not owned. The object it points to is declared before the owner in PointerPicking and so
    // outlives it.
    TCameraScene* Scene = nullptr;
    // The override is const but must return a pointer to a mutable view; the cast is valid as long
    // as the owner itself is not a const object.
    TCameraView* CameraView() const override { return const_cast<TBenchView*>(&View); }
    TCameraScene* CameraScene() const override { return Scene; }
    bool ViewIsLocked() const override { return false; }
    TCamera* ViewCamera(int32_t) const override { return nullptr; }
};

class TBenchHost : public TVialtro3dHost {
public:
    TTerrainSet Terrains{nullptr};
    TTerrainSet& TerrainSet() override { return Terrains; }
    TTerrain* CurrentTerrain() override { return nullptr; }
    std::string RoadSetName(int32_t) override { return {}; }
    bool IsRoadReadyFor3D(int32_t, std::string&) override { return true; }
    std::unique_ptr<TT3dRoadModel> NewCSectionList(int32_t, const TT3dObject&) override { return std::make_unique<TStripRoad>(); }
    std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain&, TT3dRoadModel&, const TProgressCallback&) override
    {
        return nullptr;
    }
    void RegisterT3dObject(TT3dObject&) override {}
    void UnregisterT3dObject(TT3dObject&) override {}
};

double Milliseconds(std::chrono::steady_clock::duration D)
{
    return std::chrono::duration<double, std::milli>(D).count();
}

void PointerPicking(benchmark::State& State)
{
    // Declared first and so destroyed last: the terrain, the scene and the object made below all
    // refer to it.
    TBenchHost host;
    auto terrain = std::make_unique<TTerrain>(&host.Terrains);
    // This reference stays in use after the terrain is moved into the object, since the move
    // passes on the pointer and leaves the terrain at its address.
    TTerrain& t = *terrain;
    t.PointList.reserve(size_t(Side) * Side);
    for (int32_t j = 0; j < Side; ++j)
        for (int32_t i = 0; i < Side; ++i) {
            TTerrainPoint& p = t.NewPoint();
            p.FX = i * Spacing;
            p.FY = j * Spacing;
            p.FZ = 100 + TStripRoad::Height(p.FX, p.FY);
        }
    for (int32_t j = 0; j + 1 < Side; ++j)
        for (int32_t i = 0; i + 1 < Side; ++i) {
            // Points lie row by row, so a + Side is the neighbour in the next row. For i = 2, j =
            // 1, a is 711 and the cell gives 711, 1420, 712 and 712, 1420, 1421, both wound the
            // same way.
            const int32_t a = j * Side + i;
            t.NewTriangle().Points = {a, a + Side, a + 1};
            t.NewTriangle().Points = {a + 1, a + Side, a + Side + 1};
        }
    TVialtro3d scene(host);
    std::unique_ptr<TT3dObject> o = scene.NewT3dObject();
    o->CSectionListSet = std::make_unique<TT3dRoadSet>();
    o->CSectionListSet->CSectionLists.push_back(std::make_unique<TStripRoad>());
    o->SetOwnTerrain(0, std::move(terrain));
    o->CalculateBoundingBox();
    // Vertex i must belong to point i, because the triangles' point indices are used for both
    // lists.
    t.T3dVertices.resize(t.PointList.size());
    for (size_t i = 0; i < t.PointList.size(); ++i) {
        const vcTVector3 v = o->TransformVector(t.PointList[i].FX, t.PointList[i].FY, t.PointList[i].FZ);
        t.T3dVertices[i].Pos[0] = v.X;
        t.T3dVertices[i].Pos[1] = v.Y;
        t.T3dVertices[i].Pos[2] = v.Z;
    }
    // Comes once the road, the terrain and the transformed vertices are in place. The geometry is
    // not changed after this, so both picks work on the same triangles.
    o->UpdateQuadTree();

    TBenchOwner owner;
    owner.Scene = o.get();
    TCamera camera(&owner, 1.5707963267948966, 1, 20000);
    camera.SetViewport(0, 0, 1280, 800);
    camera.AsFree.Initialized = true;
    camera.AsFree.Position = vcVector3(1770, 400, 600);
    // Already of unit length, 0.36 + 0.64 = 1, and pointing down towards larger Z.
    camera.AsFree.Normal = vcVector3(0, -0.6, 0.8);
    std::vector<std::pair<vcTVector3, vcTVector3>> rays;
    // A fixed start value repeats the same 10,000 rays on each run; the unsigned product wraps at
    // 32 bits by definition.
    uint32_t x = 12345;
    for (int32_t k = 0; k < 10000; ++k) {
        x = x * 134775813u + 1;
        // Scales x from the full 32-bit range to 0..1279: 0x80000000 gives 640. The product needs
        // 64 bits, and the result rests on the high bits, as the low ones of such a generator
        // repeat quickly.
        const int32_t sx = int32_t((uint64_t(x) * 1280) >> 32);
        x = x * 134775813u + 1;
        const int32_t sy = int32_t((uint64_t(x) * 800) >> 32);
        vcTVector3 ro, rd;
        // Rays are worked out ahead of the loop, so their cost is in neither time.
        camera.GetRay(sx, sy, ro, rd);
        rays.push_back({ro, rd});
    }
    // The point tree is made on the first pick, as on the first move.
    THitWorld warm;
    // Its result goes into a separate hit record and is dropped.
    o->DoPickPoint(rays[0].first, rays[0].second, 0, 0, camera, warm);

    double objectMs = 0, treeMs = 0;
    int64_t rounds = 0, hits = 0, points = 0;
    for (auto _ : State) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& [ro, rd] : rays) {
            double d;
            THitWorld hit;
            hits += o->DoPicking(ro, rd, 0, 0, d, hit);
            // Gets the hit record that DoPicking has just worked on, so the order of the two calls
            // matters. A new record for each ray keeps one ray's result out of the next.
            points += o->DoPickPoint(ro, rd, 0, 0, camera, hit);
        }
        const auto t1 = std::chrono::steady_clock::now();
        for (const auto& [ro, rd] : rays) {
            int32_t id, cls;
            double u, v, d;
            vcTVector3 p;
            // The outputs are not read afterwards; passing the return value on keeps the compiler
            // from dropping the pick.
            benchmark::DoNotOptimize(o->QuadTree->PickTriangle(ro, rd, id, cls, u, v, d, p));
        }
        const auto t2 = std::chrono::steady_clock::now();
        // This time holds two picks per ray and treeMs one, so the ratio is not a comparison of
        // triangle picking alone.
        objectMs += Milliseconds(t1 - t0);
        treeMs += Milliseconds(t2 - t1);
        ++rounds;
    }
    if (rounds > 0) {
        State.counters["object_ms"] = objectMs / rounds;
        State.counters["quadtree_ms"] = treeMs / rounds;
        State.counters["quadtree_per_object"] = objectMs > 0 ? treeMs / objectMs : 0;
        State.counters["hits_per_round"] = double(hits) / rounds;
        State.counters["points_per_round"] = double(points) / rounds;
    }
}

}  // namespace

// With a fixed count the library does not run the function again to find one, which would repeat
// the costly set-up.
BENCHMARK(PointerPicking)->Unit(benchmark::kMillisecond)->Iterations(3);
