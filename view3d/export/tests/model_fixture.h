#pragma once
// A 3D object for the model exporters: the two-triangle terrain with its
// local vertices, corner normals, texture coordinates and blend weights;
// two road models (asphalt, dirt, asphalt; road dirt) with local vertices,
// normals and intensities; a white and a yellow stripe on the first model
// and a managed stripe on the second, each of one live triangle in arrays
// that hold stale entries beyond their counts, as a rebuilt stripe's do;
// six 2 x 2 textures in a manager.
#include "engine/memory_surface.h"
#include "engine/texture_manager.h"
#include "export_test_support.h"
#include "terrain/terrain_gl_data.h"
#include "view3d/export/t3d_gltf2_exporter.h"
#include "view3d/export/t3d_obj_exporter.h"
#include "view3d/resources/t3d_texture.h"
#include "visuals/section_stripe.h"

#include <array>

namespace vialtro::exporttest {

struct ModelFixture {
    std::unique_ptr<TTerrain> Terrain = TwoTriangleTerrain();
    TTerrainGLStreams Streams;
    std::unique_ptr<TCSectionList> Road1 = HandRoadModel(1002, {0, 0, 1});
    std::unique_ptr<TCSectionList> Road2 = HandRoadModel(1006, {0, 0});
    TCSectionStripe White{nullptr}, Yellow{nullptr}, Managed{nullptr};
    polyra::vcTTextureManager Manager;
    std::array<TT3dTexture, 6> Textures;
    uint32_t Pixels[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};

    ModelFixture()
    {
        for (int32_t i = 0; i < Terrain->PointCount(); ++i) {
            const TTerrainPoint& p = Terrain->GetPoint(i);
            TT3dVertex v;
            v.Pos[0] = p.FX - 1000, v.Pos[1] = p.FZ - 50, v.Pos[2] = p.FY - 2000;
            Terrain->T3dVertices.push_back(v);
        }
        Terrain->EnsureTriangleShading();
        Streams.Triangles.resize(2);
        // Texture coordinates by point, so that shared corners agree; the
        // weights of point 0 differ between the two triangles.
        for (size_t i = 0; i < 2; ++i)
            for (size_t k = 0; k < 3; ++k) {
                const int32_t p = Terrain->GetTriangle(int32_t(i)).Points[k];
                Terrain->TriangleShading[i].NormalsR[k] = TVector3pack(0, 1, 0);
                Streams.Triangles[i].TexCoords[k] = {float(10 * p), float(200 + p)};
                Streams.Triangles[i].TexWeights[k] = {1, 0, 0, 0};
            }
        Streams.Triangles[1].TexWeights[0] = {0.25f, 0.75f, 0, 0};
        const char* tex[3] = {"Road\\Asphalt1.bmp", "Terrain\\Dirt1.bmp", "Road\\Asphalt1.bmp"};
        for (TCSectionList* L : {Road1.get(), Road2.get()}) {
            for (const TCSectionVertex& s : L->CSectionVertices) {
                TT3dRoadVertex r;
                r.Pos = {{{s.Pos.X - 1000, s.Pos.Z - 50, s.Pos.Y - 2000}}};
                L->T3dVertices.push_back(r);
            }
            int k = 0;
            for (TCSectionTriangle& t : L->CSectionTriangles) {
                t.Texture = L == Road1.get() ? tex[k] : "Road\\Dirt6.bmp";
                for (int c = 0; c < 3; ++c) {
                    t.TexCoords[c] = {{{double(c), 50.0 * k}}};
                    t.NormalsR[c] = {{{0, 1, 0}}};
                    t.IntensitiesR[c] = 0.5 + 0.25 * c;
                }
                ++k;
            }
        }
        int s = 0;
        for (TCSectionStripe* st : {&White, &Yellow, &Managed}) {
            st->Color = polyra::vcTColor4{1, 1, st == &Yellow ? 0.999 : 1.0, 1};
            for (int k = 0; k < 3; ++k) {
                TCSectionStripeVertex v;
                v.World = {{{0.1 * k + s, 0.02, 1.0 * k}}};
                st->Vertices.push_back(v);
            }
            TCSectionStripeTriangle t;
            t.Indices[0] = 0, t.Indices[1] = 1, t.Indices[2] = 2;
            t.TexCoords[1] = {{{1, 0}}};
            t.TexCoords[2] = {{{1, 4}}};
            st->Triangles.push_back(t);
            st->VertexCount = 3;
            st->TriangleCount = 1;
            // The arrays grow in blocks and keep what an earlier build left:
            // entries past the live counts that no export may write.
            st->Vertices.resize(8, TCSectionStripeVertex{{}, {{{5.0, 5.0, 5.0}}}});
            st->Triangles.resize(4);
            st->Triangles[2].Indices[0] = 4, st->Triangles[2].Indices[1] = 5, st->Triangles[2].Indices[2] = 6;
            ++s;
        }
        const double scales[6] = {0.005, 0.02, 0.005, 0.01, 0.01, 1};
        for (size_t k = 0; k < 6; ++k) {
            Textures[k].Id = Manager.CreateTexture(2, 2, polyra::vcGLLinear, polyra::vcGLLinear, polyra::vcGLRGBA8,
                                                   polyra::vcGLBGRA);
            Manager.GetTexture(Textures[k].Id)->Pixels = polyra::vcMemorySurface(2, 2, Pixels, sizeof Pixels, 8);
            Textures[k].Scale = scales[k];
        }
    }
    ~ModelFixture()
    {
        for (const auto& t : Textures)
            Manager.DestroyTexture(t.Id);
    }
    TT3dGltfTextures GltfTex()
    {
        TT3dGltfTextures t;
        // The six material textures, then the five terrain detail images
        // share the first's pixels under their own scales.
        for (size_t k = 0; k < 11; ++k)
            t.Images[k] = &Textures[k < 6 ? k : 0];
        t.Manager = &Manager;
        t.RoadTexture = [this](const std::string& Name) -> const TT3dTexture* {
            if (Name == "Road\\Asphalt1.bmp")
                return &Textures[1];
            if (Name == "Terrain\\Dirt1.bmp")
                return &Textures[2];
            if (Name == "Road\\Dirt6.bmp")
                return &Textures[3];
            return nullptr;
        };
        return t;
    }
    TT3dObjTextures Tex()
    {
        TT3dObjTextures t;
        for (size_t k = 0; k < 6; ++k)
            t.Textures[k] = &Textures[k];
        t.Manager = &Manager;
        return t;
    }
    TT3dExportObject Object(bool Roads) const
    {
        TT3dExportObject o{Terrain.get(), Roads, {}, &Streams, {}, {}};
        if (Roads) {
            o.RoadModels = {Road1.get(), Road2.get()};
            o.RoadStripes = {{&White, &Yellow}, {}};
            o.RoadManagedStripes = {{}, {&Managed}};
        }
        return o;
    }
};

}  // namespace vialtro::exporttest
