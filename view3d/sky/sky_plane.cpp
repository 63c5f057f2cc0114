/*
 * Builds a shallow cap of tiles with fading corners, finds where a direction meets it, and draws
 * it with a cloud or star texture. GenerateMesh needs TileSize, TileCount, Radius and Height set
 * first; rendering and lookups do nothing without the mesh. Each derived plane owns a surface and
 * the id of its registered copy, so SetTexture must follow a change of the surface before it
 * shows. The mesh is relative to the viewer and is moved to the sky's position only while drawing.
 */
#include "view3d/sky/sky_plane.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/ray_queries.h"
#include "engine/rounding.h"
#include "engine/surface.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"
#include "view3d/sky/cloud_texture.h"
#include "view3d/sky/sky.h"
#include "view3d/sky/sky_texture_ids.h"
#include "view3d/sky/star_texture.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

int64_t WrapTexel(double V, int32_t N)
{
    // The clamp keeps the conversion to int64_t in range. C++ remainders take the sign of the
    // dividend, so -3 with N = 256 gives -3 and then 253. N must be above 0.
    const int64_t r = int64_t(vcRoundHalfEven(std::clamp(V, -1e12, 1e12))) % N;
    return r < 0 ? r + N : r;
}

// Draws the plane's mesh around the viewer with its texture scaled.
void RenderTexturedPlane(const TSkyPlane& Plane, int32_t TextureId)
{
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glPushMatrix();
    vcGL.glTranslated(Plane.Parent->Position.X, Plane.Parent->Position.Y, Plane.Parent->Position.Z);
    vcGL.glEnable(GL_TEXTURE_2D);
    BindSkyTexture(TextureId);
    vcGL.glMatrixMode(GL_TEXTURE);
    vcGL.glPushMatrix();
    // Mesh coordinates run from 0 to 1 over the whole plane, so Scale 8 repeats the texture eight
    // times each way. GetPositionFromSpherical does not apply this factor.
    vcGL.glScaled(Plane.Scale, Plane.Scale, 1);
    Plane.Mesh->Render(vcMeshRenderFlag(vcrfColors) | vcMeshRenderFlag(vcrfTexCoords));
    // Pops the texture matrix while its mode is still current; the mode then returns to modelview
    // for the other pop.
    vcGL.glPopMatrix();
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glPopMatrix();
}

}  // namespace

TSkyPlane::TSkyPlane(TSky* AParent) : Parent(AParent) {}

TSkyPlane::~TSkyPlane() = default;

void TSkyPlane::CopyFrom(const TSkyPlane& Other) { Visible = Other.Visible; }

void TSkyPlane::GenerateMesh()
{
    Mesh = std::make_unique<vcTTriangleMesh>();
    const int32_t half = TileCount / 2;
    const double rim = double(TileSize) * half;
    // Height of the sphere at the middle of an edge. Subtracting it puts those points exactly at
    // Height: radius 65536, rim 8192 and Height 384 raise the centre to about 898 and drop the
    // corners to about -134.
    const double e = std::sqrt(std::max(Radius * Radius - rim * rim, 0.0));
    for (int32_t i = -half; i <= half; ++i)
        for (int32_t j = -half; j <= half; ++j) {
            const double x = double(TileSize) * j, z = double(TileSize) * i;
            Mesh->AddVertex(x, std::sqrt(std::max(Radius * Radius - x * x - z * z, 0.0)) - e + Height, z);
        }
    // Vertices per row. It matches the 2 * half + 1 placed above only for an even TileCount: 32
    // gives 33.
    const int32_t k = TileCount + 1;
    const double n = TileCount > 0 ? TileCount : 1;
    for (int32_t i = 0; i < TileCount; ++i)
        for (int32_t j = 0; j < TileCount; ++j) {
            const int32_t a = k * i + j, b = k * i + j + 1, c = k * (i + 1) + j + 1, d = k * (i + 1) + j;
            const vcTVector2 t00 = vcVector2(j / n, i / n), t10 = vcVector2((j + 1) / n, i / n),
                             t11 = vcVector2((j + 1) / n, (i + 1) / n), t01 = vcVector2(j / n, (i + 1) / n);
            Mesh->AddFace(a, b, c, t00, t10, t11, 0);
            Mesh->AddFace(a, c, d, t00, t11, t01, 0);
        }
    for (int32_t f = 0; f < Mesh->FaceCount; ++f) {
        vcTFace3& face = Mesh->Faces[size_t(f)];
        for (int c = 0; c < 3; ++c) {
            const vcTVector3& p = Mesh->Vertices[size_t(face.V[c])];
            const double r = std::sqrt(p.X * p.X + p.Z * p.Z);
            // The fourth power keeps the middle nearly opaque: halfway to the rim alpha is 1 -
            // 0.0625 = 0.9375. Corners beyond the rim are held to 0, which hides the part that
            // dips lowest.
            const double fade = rim > 0 ? std::pow(std::min(r / rim, 1.0), 4) : 1;
            face.Colors[c] = vcColor4(1, 1, 1, 1 - fade);
        }
    }
    Mesh->Finalize();
}

bool TSkyPlane::GetPositionFromSpherical(double Rho, double Phi, double Theta, vcTVector2& T) const
{
    if (!Mesh)
        return false;
    // Mesh vertices are relative to the viewer, so the direction needs no shift by the sky's
    // position.
    const vcTVector3 p = vcSphericalToVector3(Rho, Phi, Theta);
    const vcTVector3 d = vcVector3SafeNormalize(p);
    for (int32_t i = 0; i < Mesh->FaceCount; ++i) {
        const vcTFace3& f = Mesh->Faces[size_t(i)];
        double u = 0, v = 0, t = 0;
        if (vcIntersectRayTriangle(Mesh->Vertices[size_t(f.V[0])], Mesh->Vertices[size_t(f.V[1])],
                                   Mesh->Vertices[size_t(f.V[2])], p, d, u, v, t)) {
            const vcTVector2 &t0 = f.TexCoords[0], &t1 = f.TexCoords[1], &t2 = f.TexCoords[2];
            // u and v weigh the second and third corners, the rest falls to the first. The first
            // face hit wins, and a miss leaves T unchanged.
            T = vcVector2(t0.X + u * (t1.X - t0.X) + v * (t2.X - t0.X), t0.Y + u * (t1.Y - t0.Y) + v * (t2.Y - t0.Y));
            return true;
        }
    }
    return false;
}

TCloudPlane::TCloudPlane(TSky* AParent) : TSkyPlane(AParent), Clouds(std::make_unique<TCloudTexture>()) {}

TCloudPlane::~TCloudPlane() { UnloadSkyTexture(TextureId); }

double TCloudPlane::GetCelestialBodyVisibility(double Rho, double Phi, double Theta) const
{
    const vcTSurface& s = *Clouds->Texture;
    const int32_t size = std::max(Clouds->TextureSize, 1);
    double sum = 0;
    int32_t hits = 0;
    // A 9 x 9 grid reaching 1 degree either way in Phi and half a degree in Theta. Each sample
    // walks the face list, 2048 faces for 32 tiles, so callers do well to keep the result.
    for (int32_t i = -4; i <= 4; ++i)
        for (int32_t j = -4; j <= 4; ++j) {
            vcTVector2 t;
            if (!GetPositionFromSpherical(Rho, Phi + j * 0.004363323129985824, Theta + i * 0.002181661564992912, t))
                continue;
            // Texture position 1 gives texel size, which wraps to 0.
            const uint32_t pixel =
                s.GetPixel(int32_t(WrapTexel(size * t.X, size)), int32_t(WrapTexel(size * t.Y, size)));
            // The top byte is alpha: 255 lets nothing through, 0 everything. Samples that miss are
            // left out of the mean, so they do not count as clear sky.
            sum += 1 - double(pixel >> 24) / 255;
            ++hits;
        }
    return hits > 0 ? sum / hits : 1;
}

// The old id is dropped during registration, so the returned one must replace it at once.
void TCloudPlane::SetTexture() { TextureId = RegisterSkyTexture(*Clouds->Texture, TextureId); }

void TCloudPlane::CopyFrom(const TSkyPlane& Other)
{
    TSkyPlane::CopyFrom(Other);
    // A plane of another kind passes on only Visible. The copied surface is registered again
    // because the registered texture holds its own copy of the texels.
    if (const auto* other = dynamic_cast<const TCloudPlane*>(&Other)) {
        Clouds->CopyFrom(*other->Clouds);
        SetTexture();
    }
}

void TCloudPlane::Render()
{
    if (!Mesh || !vcGL.glBegin)
        return;
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    vcGL.glDisable(GL_DEPTH_TEST);
    vcGL.glDisable(GL_CULL_FACE);
    vcGL.glDepthMask(GL_FALSE);
    RenderTexturedPlane(*this, TextureId);
    vcGL.glPopAttrib();
}

TStarPlane::TStarPlane(TSky* AParent) : TSkyPlane(AParent), Stars(std::make_unique<TStarTexture>()) {}

TStarPlane::~TStarPlane() { UnloadSkyTexture(TextureId); }

void TStarPlane::SetTexture() { TextureId = RegisterSkyTexture(*Stars->Texture, TextureId); }

void TStarPlane::CopyFrom(const TSkyPlane& Other)
{
    TSkyPlane::CopyFrom(Other);
    if (const auto* other = dynamic_cast<const TStarPlane*>(&Other)) {
        Stars->CopyFrom(*other->Stars);
        SetTexture();
    }
}

void TStarPlane::Render()
{
    if (Stars->Intensity == 0 || !Mesh || !vcGL.glBegin)
        return;
    const double rim = double(TileCount / 2) * TileSize;
    // The corner colours are rewritten on every draw, so a new Intensity needs no new mesh. The
    // rim fade goes into the colour instead of alpha, since additive blending ignores source alpha
    // as a weight.
    for (int32_t f = 0; f < Mesh->FaceCount; ++f) {
        vcTFace3& face = Mesh->Faces[size_t(f)];
        for (int c = 0; c < 3; ++c) {
            const vcTVector3& p = Mesh->Vertices[size_t(face.V[c])];
            const double r = std::sqrt(p.X * p.X + p.Z * p.Z);
            const double l = Stars->Intensity * (1 - (rim > 0 ? std::pow(std::min(r / rim, 1.0), 4) : 1));
            face.Colors[c] = vcColor4(l, l, l, 0);
        }
    }
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                      GL_POLYGON_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    vcGL.glDisable(GL_DEPTH_TEST);
    vcGL.glDisable(GL_CULL_FACE);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glEnable(GL_STENCIL_TEST);
    // Draws only where the stencil is still 0 and leaves the stencil as it was.
    vcGL.glStencilFunc(GL_EQUAL, 0, 255);
    vcGL.glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    vcGL.glEnable(GL_BLEND);
    // Adds the star colours to what is there: black texels change nothing, and alpha 0 keeps the
    // stored alpha.
    vcGL.glBlendFunc(GL_ONE, GL_ONE);
    vcGL.glColor4d(1, 1, 1, 0);
    RenderTexturedPlane(*this, TextureId);
    vcGL.glPopAttrib();
}

}  // namespace vialtro
