// The 3D model exporters over a 1,000,000-triangle terrain (a 708 x 708
// point grid) with one road model of 2,000 triangles: OBJ and glTF beside
// Assimp's own OBJ and glTF 2.0 exporters writing the same terrain mesh
// (positions, normals, texture coordinates, indices), and the DXF and
// COLLADA exports timed alone.
#include "engine/memory_surface.h"
#include "engine/texture_manager.h"
#include "terrain/terrain.h"
#include "terrain/terrain_gl_data.h"
#include "terrain/tests/terrain_test_support.h"
#include "thread_clock.h"
#include "view3d/export/t3d_dae_exporter.h"
#include "graphics/dxf/dxf.h"
#include "view3d/export/t3d_dxf_output.h"
#include "view3d/export/t3d_gltf2_exporter.h"
#include "view3d/export/t3d_obj_exporter.h"
#include "view3d/resources/t3d_texture.h"
#include "view3d/road/road_model.h"

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using namespace vialtro;
using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

constexpr int Side = 708;  // 2 x 707 x 707 = 999,698 triangles

// The fixture that the exporters read from. Object, ObjTextures and GltfTextures hand out raw
// pointers into its members, so the model must stay in place and outlive whatever they return.
struct TModel {
    std::unique_ptr<TTerrain> Terrain = std::make_unique<TTerrain>(nullptr);
    TTerrainGLStreams Streams;
    std::unique_ptr<TCSectionList> Road = std::make_unique<TCSectionList>(nullptr, nullptr);
    polyra::vcTTextureManager Manager;
    std::array<TT3dTexture, 6> Textures;
    uint32_t Pixels[4] = {0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080};

    TModel()
    {
        terrain_test::GridNetwork(
            *Terrain, Side, 5.0, [](double x, double y) { return 50 + std::sin(x * 0.01) * std::cos(y * 0.006) * 10; },
            [](int, int) { return false; });
        // One view vertex per terrain point, in PointList order, so a triangle's point numbers
        // also index T3dVertices; Scene relies on this. The view has height as its second axis,
        // lowered by 40, and the plan's y as its third: the point (0, 0) with height 50 becomes
        // (0, 10, 0).
        for (const TTerrainPoint& p : Terrain->PointList) {
            TT3dVertex v;
            v.Pos[0] = p.FX, v.Pos[1] = p.FZ - 40, v.Pos[2] = p.FY;
            Terrain->T3dVertices.push_back(v);
        }
        // Has to come before the loop, which writes TriangleShading by triangle index without
        // sizing it.
        Terrain->EnsureTriangleShading();
        Streams.Triangles.resize(size_t(Terrain->TriangleCount()));
        for (int32_t i = 0; i < Terrain->TriangleCount(); ++i) {
            const auto& t = Terrain->GetTriangle(i);
            Terrain->GetTriangle(i).Normal = TVector3pack(0, 0, 1);
            for (size_t k = 0; k < 3; ++k) {
                const TTerrainPoint& p = Terrain->GetPoint(t.Points[k]);
                // Straight up in view axes, where height comes second; the triangle's own Normal
                // above is straight up in terrain axes, where it comes third.
                Terrain->TriangleShading[size_t(i)].NormalsR[k] = TVector3pack(0, 1, 0);
                // Plan coordinates go in unscaled, whereas Scene multiplies its texture
                // coordinates by 0.01 itself. The whole weight lies on the first of the four.
                Streams.Triangles[size_t(i)].TexCoords[k] = {float(p.FX), float(p.FY)};
                Streams.Triangles[size_t(i)].TexWeights[k] = {1, 0, 0, 0};
            }
        }
        // 1001 cross-sections of two points, 7 wide and 3 apart, give 2002 vertices. Section i
        // owns vertices 2i and 2i + 1, which the triangle loop below counts on. CSectionVertices
        // and T3dVertices must be filled in step, since one set of indices serves both. The view
        // height 20 is the plan height 60 less the same 40 as for the terrain.
        for (int i = 0; i <= 1000; ++i)
            for (int s = 0; s < 2; ++s) {
                TCSectionVertex v;
                v.Pos = {{{1500 + 7.0 * s, 2000 + 3.0 * i, 60}}};
                Road->CSectionVertices.push_back(v);
                TT3dRoadVertex r;
                r.Pos = {{{500 + 7.0 * s, 20, 3.0 * i}}};
                Road->T3dVertices.push_back(r);
            }
        // Each strip between two sections is split along one diagonal into two triangles that turn
        // the same way: strip 0 gives (0, 1, 3) and (0, 3, 2). The last strip, 999, starts at 1998
        // and reaches vertex 2001, the last one there is.
        for (int i = 0; i < 1000; ++i)
            for (int k = 0; k < 2; ++k) {
                TCSectionTriangle t;
                // Integer division puts 100 strips, or 200 triangles, under each index, which
                // gives indices 0 to 9.
                t.TaskIndex = i / 100;
                const int32_t r = 2 * i;
                if (k == 0)
                    t.V[0] = r, t.V[1] = r + 1, t.V[2] = r + 3;
                else
                    t.V[0] = r, t.V[1] = r + 3, t.V[2] = r + 2;
                t.Texture = "Road\\Asphalt1.bmp";
                t.NormalE = {{{0, 1, 0}}};
                for (auto& n : t.NormalsR)
                    n = {{{0, 1, 0}}};
                Road->CSectionTriangles.push_back(t);
            }
        for (auto& t : Textures) {
            t.Id = Manager.CreateTexture(2, 2, polyra::vcGLLinear, polyra::vcGLLinear, polyra::vcGLRGBA8,
                                         polyra::vcGLBGRA);
            // The six textures are all made from the one Pixels array, a member, so the memory
            // lives as long as the model does.
            Manager.GetTexture(t.Id)->Pixels = polyra::vcMemorySurface(2, 2, Pixels, sizeof Pixels, 8);
            t.Scale = 0.01;
        }
    }
    ~TModel()
    {
        // The destructor's body runs before the members are destroyed, so Manager still exists
        // when the textures are handed back to it.
        for (const auto& t : Textures)
            Manager.DestroyTexture(t.Id);
    }
    TT3dExportObject Object() const
    {
        return TT3dExportObject{Terrain.get(), true, {Road.get()}, &Streams, {}, {}};
    }
    TT3dObjTextures ObjTextures()
    {
        TT3dObjTextures t;
        for (size_t k = 0; k < 6; ++k)
            t.Textures[k] = &Textures[k];
        t.Manager = &Manager;
        return t;
    }
    TT3dGltfTextures GltfTextures()
    {
        TT3dGltfTextures t;
        // There are eleven image slots but six textures: slots 0 to 5 take their own, slots 6 to
        // 10 take texture 0 again.
        for (size_t k = 0; k < 11; ++k)
            t.Images[k] = &Textures[k < 6 ? k : 0];
        t.Manager = &Manager;
        // Whatever name the exporter asks for, it gets texture 1, so the name set on the road
        // triangles needs no file behind it. The lambda holds this and must not outlive the model.
        t.RoadTexture = [this](const std::string&) -> const TT3dTexture* { return &Textures[1]; };
        return t;
    }
    // The terrain mesh as an Assimp scene: one vertex per triangle corner,
    // as both exporters of ours index their texture coordinates.
    std::unique_ptr<aiScene> Scene() const
    {
        // Everything below is allocated with plain new because the aiScene destructor deletes its
        // nodes, meshes, materials and arrays itself. Memory from elsewhere, such as a vector's,
        // must not be hung into the scene.
        auto s = std::make_unique<aiScene>();
        s->mRootNode = new aiNode();
        s->mRootNode->mNumMeshes = 1;
        s->mRootNode->mMeshes = new unsigned[1]{0};
        s->mNumMaterials = 1;
        // An empty material is enough, but there must be one: a mesh refers to material 0 unless
        // told otherwise.
        s->mMaterials = new aiMaterial*[1]{new aiMaterial()};
        s->mNumMeshes = 1;
        s->mMeshes = new aiMesh*[1];
        auto* m = s->mMeshes[0] = new aiMesh();
        const unsigned n = unsigned(Terrain->T3dVertices.size());
        const unsigned f = unsigned(Terrain->TriangleCount());
        m->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        m->mNumVertices = n;
        m->mVertices = new aiVector3D[n];
        m->mNormals = new aiVector3D[n];
        m->mTextureCoords[0] = new aiVector3D[n];
        m->mNumUVComponents[0] = 2;
        for (unsigned i = 0; i < n; ++i) {
            const double* p = Terrain->T3dVertices[i].Pos;
            // The third axis is negated, so (10, 20, 30) becomes (10, 20, -30). This mirrors the
            // mesh, which is why the faces below swap two corners.
            m->mVertices[i] = aiVector3D(float(p[0]), float(p[1]), float(-p[2]));
            m->mNormals[i] = aiVector3D(0, -1, 0);
            m->mTextureCoords[0][i] = aiVector3D(float(p[0] * 0.01), float(p[2] * 0.01), 0);
        }
        m->mNumFaces = f;
        m->mFaces = new aiFace[f];
        for (unsigned i = 0; i < f; ++i) {
            const auto& t = Terrain->GetTriangle(int32_t(i)).Points;
            m->mFaces[i].mNumIndices = 3;
            // Swapping the last two corners restores the turn of the triangle that the mirroring
            // reversed: points 0, 1, 2 are written as 0, 2, 1.
            m->mFaces[i].mIndices = new unsigned[3]{unsigned(t[0]), unsigned(t[2]), unsigned(t[1])};
        }
        return s;
    }
};

TModel& Model()
{
    // Built at the first call and kept until the program ends. BM_Export3d calls this ahead of its
    // timed loop, so building the model counts for no exporter.
    static TModel M;
    return M;
}

void BM_Export3d(benchmark::State& state)
{
    TModel& M = Model();
    // The process id gives each running process its own folder, so the remove_all at the end
    // cannot take away files of another run.
    const auto dir = std::filesystem::temp_directory_path() / ("vialtro_bench_export_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const TT3dExportObject o = M.Object();
    const auto scene = M.Scene();
    TClock::duration obj{}, gltf{}, aobj{}, agltf{}, dxf{}, dae{};
    int runs = 0;
    for (auto _ : state) {
        // Each time stamp ends one export and starts the next, so a new step needs its own stamp
        // and its own sum. The exporters are constructed inside their spans, and their setup
        // counts too.
        auto t0 = TClock::now();
        TT3dOBJExporter(M.ObjTextures()).ExportT3dObject(o, dir / "ours.obj");
        auto t1 = TClock::now();
        TT3dGLTF2Exporter(M.GltfTextures()).ExportT3dObject(&o, TT3dGltfLight{}, dir / "ours.gltf");
        auto t2 = TClock::now();
        Assimp::Exporter().Export(scene.get(), "obj", (dir / "assimp.obj").string());
        auto t3 = TClock::now();
        Assimp::Exporter().Export(scene.get(), "gltf2", (dir / "assimp.gltf").string());
        auto t4 = TClock::now();
        {
            // The braces end the exporter's life before t5, so closing the file and destroying the
            // exporter both count as COLLADA time.
            TT3dDAEExporter x(dir / "ours.dae");
            x.WriteT3dObject(o);
            x.Close();
        }
        auto t5 = TClock::now();
        TT3dDxfOutput(nullptr, dir / "ours.dxf", TAcadVersion::AutoCadv2000,
                      std::filesystem::path(VIALTRO_DXF_TEMPLATES) / DxfTemplateFileName(TAcadVersion::AutoCadv2000))
            .ExportT3dObject(o);
        auto t6 = TClock::now();
        obj += t1 - t0;
        gltf += t2 - t1;
        aobj += t3 - t2;
        agltf += t4 - t3;
        dae += t5 - t4;
        dxf += t6 - t5;
        ++runs;
    }
    std::filesystem::remove_all(dir);
    // Falls back to 1 so that the divisions below hold even if the loop never ran.
    const double k = runs > 0 ? double(runs) : 1;
    state.counters["obj_ms"] = Ms(obj) / k;
    state.counters["assimpobj_ms"] = Ms(aobj) / k;
    // Above 1 means that our exporter was faster: 300 ms for Assimp against 100 ms for ours gives
    // 3.
    state.counters["assimpobj_per_obj"] = Ms(obj) > 0 ? Ms(aobj) / Ms(obj) : 0;
    state.counters["gltf_ms"] = Ms(gltf) / k;
    state.counters["assimpgltf_ms"] = Ms(agltf) / k;
    state.counters["assimpgltf_per_gltf"] = Ms(gltf) > 0 ? Ms(agltf) / Ms(gltf) : 0;
    state.counters["dae_ms"] = Ms(dae) / k;
    state.counters["dxf_ms"] = Ms(dxf) / k;
    state.counters["triangles"] = double(M.Terrain->TriangleCount());
}
// A single iteration, so the counters are the times of one pass and not a mean of several.
BENCHMARK(BM_Export3d)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
