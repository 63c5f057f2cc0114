/*
 * Draws one body of the sky, either as a textured sphere or as a flat quad facing
 * Parent->Position, plus its glow and lens flares. The flares are placed with the parent's view
 * and projection matrices, which must be current by then, and are drawn in viewport coordinates
 * under a matching projection set by the caller. CreateTexture paints the lit sphere into Texture
 * and CreateTextureGlow derives the glow from it, so they run in that order. Neither registers its
 * pixels as a sky texture; SetTexture and SetTextureGlow do that.
 */
#include "view3d/sky/celestial_body.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/off_screen.h"
#include "engine/current_state.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_3d.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "view3d/sky/sky.h"
#include "view3d/sky/sky_gl.h"
#include "view3d/sky/sky_texture_ids.h"
#include "visuals/image_resampler.h"
#include "visuals/texture_random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Pi = std::numbers::pi;

// The blending of a body: additive with the intensity as colour, or alpha
// blending with the intensity as alpha.
void SetBlending(TCelestialBodyBlendFunction F, double Strength, double AddAlpha)
{
    // AddAlpha counts in additive blending alone, where the intensity sits in the colour. Both
    // branches change the blend function and the current colour, so callers save those first.
    if (F == bfAdd) {
        vcGL.glBlendFunc(GL_ONE, GL_ONE);
        vcGL.glColor4d(Strength, Strength, Strength, AddAlpha);
    } else {
        vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        vcGL.glColor4d(1, 1, 1, Strength);
    }
}

void ScreenQuad(double H)
{
    vcGL.glBegin(GL_QUADS);
    vcGL.glTexCoord2d(0, 0);
    vcGL.glVertex2d(-H, H);
    vcGL.glTexCoord2d(1, 0);
    vcGL.glVertex2d(H, H);
    vcGL.glTexCoord2d(1, 1);
    vcGL.glVertex2d(H, -H);
    vcGL.glTexCoord2d(0, 1);
    vcGL.glVertex2d(-H, -H);
    vcGL.glEnd();
}

// The pixels of the current OpenGL colour buffer as BGRA rows.
void ReadBack(vcTSurface& Surface)
{
    const int32_t w = Surface.Width, h = Surface.Height;
    // Rows are copied one at a time because the surface gives its own address for each. The first
    // row read, the bottom one in OpenGL, goes to scanline 0.
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    vcGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    vcGL.glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(pixels.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4, Surface.GetScanlineOffset(y));
}

}  // namespace

TCelestialBody::TCelestialBody(TSky* AParent) : Parent(AParent)
{
    Texture = std::make_unique<vcTSurface>(512, 512, 32, true);
    TextureGlow = std::make_unique<vcTSurface>(32, 32, 32, true);
    SumTablePitch = Texture->Width * 12;
    SumTable.assign(size_t(SumTablePitch) * size_t(Texture->Height), 0);
    CreateMesh();
}

TCelestialBody::~TCelestialBody()
{
    // Only the two textures registered by this body are unloaded. The other ids are copied between
    // bodies by CopyFrom, so another body may still use them.
    UnloadSkyTexture(TextureId);
    UnloadSkyTexture(TextureGlowId);
}

void TCelestialBody::SetTexture(const vcTSurface& Surface)
{
    // Passing the body's own Texture skips the copy and just registers it again, which is how
    // pixels changed by CreateTexture reach the texture that Render binds.
    if (&Surface != Texture.get()) {
        Texture->Resize(Surface.Width, Surface.Height);
        Texture->CopyFrom(Surface);
    }
    TextureId = RegisterSkyTexture(*Texture, TextureId);
}

void TCelestialBody::SetTextureGlow(const vcTSurface& Surface)
{
    if (&Surface != TextureGlow.get()) {
        TextureGlow->Resize(Surface.Width, Surface.Height);
        TextureGlow->CopyFrom(Surface);
    }
    TextureGlowId = RegisterSkyTexture(*TextureGlow, TextureGlowId);
}

void TCelestialBody::CopyFrom(const TCelestialBody& Other)
{
    if (&Other == this)
        return;
    Impostor = Other.Impostor;
    TextureAutoCreate = Other.TextureAutoCreate;
    Rho = Other.Rho;
    Phi = Other.Phi;
    Theta = Other.Theta;
    Size = Other.Size;
    Visible = Other.Visible;
    BlendFunction = Other.BlendFunction;
    Intensity = Other.Intensity;
    FlareStatic = Other.FlareStatic;
    FlareScale = Other.FlareScale;
    Flare = Other.Flare;
    LensFlares = Other.LensFlares;
    CloudVisibility = Other.CloudVisibility;
    Visibility = Other.Visibility;
    TexBodyId = Other.TexBodyId;
    TexFlareId = Other.TexFlareId;
    TexLensFlaresId = Other.TexLensFlaresId;
    TexSolidId = Other.TexSolidId;
    // The pixels are copied and registered under this body's own ids, because each destructor
    // unloads its ids. Parent and Mesh stay as they are.
    SetTexture(*Other.Texture);
    SetTextureGlow(*Other.TextureGlow);
}

void TCelestialBody::CreateMesh()
{
    Mesh = std::make_unique<vcTTriangleMesh>();
    Mesh->SetMaterialColor(vcColor4(1, 1, 1, 1));
    // The sphere has 1118 vertices: pole 0, then 31 rings of 36, then the lower pole 1117. Ring i
    // starts at 36 * (i - 1) + 1, so the last one starts at 1081. Other ring or column counts
    // would change the index constants below.
    Mesh->AddVertex(0, 1, 0);
    for (int32_t i = 1; i <= 31; ++i)
        for (int32_t j = 0; j < 36; ++j)
            Mesh->AddVertex(vcSphericalToVector3(1, i * Pi / 32, j * 2 * Pi / 36 + Pi / 2));
    Mesh->AddVertex(0, -1, 0);
    for (int32_t k = 1; k <= 36; ++k)
        Mesh->AddFace(k % 36 + 1, k, 0, 1);
    for (int32_t i = 0; i <= 29; ++i)
        for (int32_t j = 0; j < 36; ++j) {
            // e starts the upper ring and w is the corner diagonally across in the ring below. For
            // i = 0 and j = 35, w is 37, back at column 0, yet u1 is 1: texture coordinates belong
            // to face corners, so the seam needs no doubled vertices.
            const int32_t e = 36 * i + 1, w = 36 * i + (j + 1) % 36 + 37;
            const double u0 = j / 36.0, u1 = (j + 1) / 36.0, v0 = 1 - i / 30.0, v1 = 1 - (i + 1) / 30.0;
            Mesh->AddFace(e + j, e + (j + 1) % 36, w, vcVector2(u0, v0), vcVector2(u1, v0), vcVector2(u1, v1), 1);
            Mesh->AddFace(e + j, w, 36 * i + j + 37, vcVector2(u0, v0), vcVector2(u1, v1), vcVector2(u0, v1), 1);
        }
    for (int32_t j = 0; j < 36; ++j)
        Mesh->AddFace(1117, j + 1081, (j + 1) % 36 + 1081, 1);
    Mesh->Finalize();
    for (int32_t i = 0; i < Mesh->FaceCount; ++i) {
        vcTFace3& f = Mesh->Faces[size_t(i)];
        // On a sphere round the origin the vertex position gives the outward normal, so the light
        // runs smoothly across faces.
        for (int k = 0; k < 3; ++k)
            f.Normals[k] = vcVector3SafeNormalize(Mesh->Vertices[size_t(f.V[k])]);
    }
}

void TCelestialBody::CreateTexture(const vcTVector3& LightDirection)
{
    vcPushState(vcsmContext);
    try {
        vcTOffScreen context(512, 512, 32, 24, 8, 0, false);
        vcSetContext(&context);
        vcGL.glViewport(0, 0, 512, 512);
        vcGL.glMatrixMode(GL_PROJECTION);
        // Depth runs from 1 to 4, and the sphere, scaled to 0.8 at distance 2, spans 1.2 to 2.8.
        // Its disc is about 410 of 512 pixels wide, leaving a clear border of some 51 on each
        // side.
        LoadGLMatrix(vcMatrix4Ortho(-1, 1, -1, 1, 1, 4));
        vcGL.glMatrixMode(GL_MODELVIEW);
        vcGL.glLoadIdentity();
        auto placeSphere = [] {
            vcGL.glPushMatrix();
            vcGL.glTranslated(0, 0, 2);
            vcGL.glScaled(0.8, 0.8, 0.8);
        };
        // The lit, textured disc.
        vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT |
                          GL_COLOR_BUFFER_BIT);
        vcGL.glDepthMask(GL_FALSE);
        vcGL.glEnable(GL_CULL_FACE);
        vcGL.glEnable(GL_TEXTURE_2D);
        vcGL.glFrontFace(GL_CW);
        vcGL.glClearColor(0, 0, 0, 0);
        vcGL.glClear(GL_COLOR_BUFFER_BIT);
        BindSkyTexture(TexSolidId);
        placeSphere();
        // The mesh is kept between calls, so colours left by an earlier light direction are
        // cleared first. Render draws it without vcrfColors, so this lighting doesn't show there.
        Mesh->SetColorsToBlack();
        Mesh->LightDirectional(LightDirection, vcColor4(1, 1, 1, 1), 1);
        Mesh->Render(vcMeshRenderFlag(vcrfColors) | vcMeshRenderFlag(vcrfTexCoords));
        vcGL.glPopMatrix();
        vcGL.glPopAttrib();
        vcGL.glFinish();
        Texture->Resize(512, 512);
        ReadBack(*Texture);
        // The silhouette gives the alpha.
        vcGL.glPushAttrib(GL_POLYGON_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT |
                          GL_COLOR_BUFFER_BIT);
        vcGL.glDepthMask(GL_FALSE);
        vcGL.glEnable(GL_CULL_FACE);
        vcGL.glDisable(GL_TEXTURE_2D);
        vcGL.glFrontFace(GL_CW);
        vcGL.glClearColor(0, 0, 0, 0);
        vcGL.glClear(GL_COLOR_BUFFER_BIT);
        placeSphere();
        // Plain white without light or texture marks the whole disc, so the unlit side, black in
        // the first image, still becomes opaque.
        vcGL.glColor4d(1, 1, 1, 1);
        Mesh->Render(0);
        vcGL.glPopMatrix();
        vcGL.glPopAttrib();
        vcGL.glFinish();
        vcTSurface silhouette(512, 512, 32, true);
        ReadBack(silhouette);
        Texture->SetAlphaFromSurface(silhouette, 0);
        vcPopState();
    } catch (...) {
        vcPopState();
        throw;
    }
}

void TCelestialBody::CreateTextureGlow()
{
    SumTablePitch = Texture->Width * 12;
    SumTable.assign(size_t(SumTablePitch) * size_t(Texture->Height), 0);
    SurfaceToChannels(*Texture, SumTable.data(), SumTablePitch);
    TextureGlow->Resize(32, 32);
    // Each glow pixel stands for 16 by 16 pixels of a 512-wide Texture. The row step is the
    // difference of two scanline addresses, so it also holds for rows stored in reverse.
    ResampleChannelsToPixels(0, 0, Texture->Width, Texture->Height, SumTable.data(), SumTablePitch, 32, 32,
                             TextureGlow->GetScanlineOffset(0),
                             TextureGlow->GetScanlineOffset(1) - TextureGlow->GetScanlineOffset(0));
    TextureGlow->ApplyGamma(0.8);
    for (int32_t i = 0; i < 4; ++i)
        TextureGlow->ApplyGaussianBlur();
}

vcTVector3 TCelestialBody::GetNormal() const { return vcSphericalToVector3(1, Phi, Theta); }

vcTVector3 TCelestialBody::GetWorldPosition() const
{
    return vcVector3Add(Parent->Position, vcSphericalToVector3(Rho, Phi, Theta));
}

bool TCelestialBody::GetScreenPosition(vcTVector2& P) const
{
    const vcTVector3 w = GetWorldPosition();
    const vcTVector4 c = vcMatrix4Transform(vcMatrix4Multiply(Parent->TransformP, Parent->TransformV),
                                            vcVector4(w.X, w.Y, w.Z, 1));
    // Written as a negation so that a NaN depth also fails. P is left untouched on failure; on
    // success it may still lie outside the viewport, since X and Y aren't tested.
    if (!(c.Z >= 0) || c.W == 0)
        return false;
    P = vcNormalizedToViewport(vcVector3(c.X / c.W, c.Y / c.W, c.Z / c.W));
    return true;
}

void TCelestialBody::GetBasis(vcTVector3& V, vcTVector3& U, vcTVector3& N) const
{
    N = vcVector3SafeNormalize(vcSphericalToVector3(Rho, Phi, Theta));
    V = vcVector3SafeNormalize(vcVector3Cross(N, WorldUp));
    U = vcVector3SafeNormalize(vcVector3Cross(V, N));
}

void TCelestialBody::GetQuad(vcTVector3 (&P)[4]) const
{
    vcTVector3 v, u, n;
    GetBasis(v, u, n);
    // The corners are offsets from the body's centre, so callers add the world position. Their
    // order matches the texture table in Render.
    const double s = Size * ImpostorScale;
    const vcTVector3 sv = vcVector3Scale(v, s), su = vcVector3Scale(u, s);
    P[0] = vcVector3Subtract(vcVector3Negate(sv), su);
    P[1] = vcVector3Subtract(sv, su);
    P[2] = vcVector3Add(sv, su);
    P[3] = vcVector3Add(vcVector3Negate(sv), su);
}

double TCelestialBody::GetCameraDot() const
{
    const vcTVector3 n = GetNormal();
    const auto& m = Parent->TransformV;
    // Only the third row of the view rotation is needed; translation has no part in a direction.
    // The flares that use this value fade out at 0 and below.
    return -(m[2][0] * n.X + m[2][1] * n.Y + m[2][2] * n.Z);
}

void TCelestialBody::Render()
{
    const vcTVector3 w = GetWorldPosition();
    if (!Impostor) {
        vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT |
                          GL_CURRENT_BIT | GL_ENABLE_BIT);
        vcGL.glDepthMask(GL_FALSE);
        vcGL.glDisable(GL_DEPTH_TEST);
        vcGL.glEnable(GL_CULL_FACE);
        vcGL.glFrontFace(GL_CW);
        vcGL.glEnable(GL_TEXTURE_2D);
        vcGL.glMatrixMode(GL_MODELVIEW);
        vcGL.glPushMatrix();
        BindSkyTexture(TexSolidId);
        vcGL.glTranslated(w.X, w.Y, w.Z);
        const double s = Size * ImpostorScale;
        vcGL.glScaled(s, s, s);
        SetBlending(BlendFunction, Intensity, 0);
        Mesh->Render(vcMeshRenderFlag(vcrfTexCoords));
        vcGL.glPopMatrix();
        vcGL.glPopAttrib();
        return;
    }
    vcTVector3 q[4];
    GetQuad(q);
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                      GL_CURRENT_BIT | GL_ENABLE_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glDisable(GL_DEPTH_TEST);
    vcGL.glEnable(GL_ALPHA_TEST);
    vcGL.glAlphaFunc(GL_GREATER, 0);
    // Fragments that pass the alpha test set the stencil to 0; transparent corners are dropped
    // before the stencil and leave it alone.
    vcGL.glEnable(GL_STENCIL_TEST);
    vcGL.glStencilFunc(GL_ALWAYS, 0, 255);
    vcGL.glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    vcGL.glEnable(GL_TEXTURE_2D);
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glPushMatrix();
    vcGL.glTranslated(w.X, w.Y, w.Z);
    // Alpha 1 keeps additive fragments through the alpha test, which drops alpha 0.
    SetBlending(BlendFunction, Intensity, 1);
    BindSkyTexture(TextureAutoCreate ? TextureId : TexBodyId);
    auto quad = [&q] {
        static constexpr double tex[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        vcGL.glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            vcGL.glTexCoord2d(tex[k][0], tex[k][1]);
            vcGL.glVertex3d(q[k].X, q[k].Y, q[k].Z);
        }
        vcGL.glEnd();
    };
    quad();
    if (TextureAutoCreate && Flare > 0) {
        vcGL.glBlendFunc(GL_ONE, GL_ONE);
        // The glow colour has alpha 0, so the alpha test would drop all of it. The stencil test
        // goes off so that the halo doesn't mark pixels beyond the disc.
        vcGL.glDisable(GL_ALPHA_TEST);
        vcGL.glDisable(GL_STENCIL_TEST);
        vcGL.glColor4d(Flare, Flare, Flare, 0);
        BindSkyTexture(TextureGlowId);
        quad();
    }
    vcGL.glPopMatrix();
    vcGL.glPopAttrib();
}

void TCelestialBody::RenderFlare()
{
    vcTVector2 p;
    if (!GetScreenPosition(p))
        return;
    const vcTViewport* viewport = vcCurrentState.Viewport;
    const double side = viewport ? std::max(viewport->FWidth, viewport->FHeight) : 0;
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glDisable(GL_DEPTH_TEST);
    double d = 0, a = 0, h = 0;
    if (FlareStatic) {
        a = Visibility * Intensity * Flare;
        h = FlareScale;
    } else {
        d = GetCameraDot();
        // The fade grows steeply with d: 0.5 gives about 0.39 and 1 gives nearly 1.
        a = Visibility * Intensity * Flare * (1 - std::exp(-8 * std::pow(std::max(0.0, d), 4)));
        // With side 1600 and FlareScale 4, h goes from 200 at a = 0 to 400 at a = 1. In the static
        // case d stays 0, so the flare doesn't turn.
        h = FlareScale != 0 ? side / FlareScale * (0.5 * a + 0.5) : 0;
    }
    SetBlending(BlendFunction, a, 0);
    vcGL.glEnable(GL_TEXTURE_2D);
    BindSkyTexture(TexFlareId);
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glPushMatrix();
    vcGL.glTranslated(p.X, p.Y, 0);
    vcGL.glRotated(d * 360, 0, 0, 1);
    ScreenQuad(h);
    vcGL.glPopMatrix();
    vcGL.glPopAttrib();
}

void TCelestialBody::RenderLensFlares()
{
    vcTVector2 p;
    if (!GetScreenPosition(p))
        return;
    const vcTViewport* viewport = vcCurrentState.Viewport;
    const double width = viewport ? viewport->FWidth : 0, height = viewport ? viewport->FHeight : 0;
    // The eighth power confines these flares to a narrower view than the main one: at d = 0.5
    // about 0.03 is left, against 0.39 there.
    const double k = 1 - std::exp(-8 * std::pow(std::max(0.0, GetCameraDot()), 8));
    const double c = Visibility * Intensity * Flare * LensFlares * k;
    const vcTVector2 centre = vcVector2(width / 2, height / 2);
    const double g = std::max(width, height) / 40;
    TTextureRandom& random = SharedRandom();
    // The same seed on each call keeps the eight spots' sizes, colours and places on their line
    // unchanged from frame to frame. The generator is shared, so other users continue from this
    // sequence.
    random.SetSeed(8);
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glDisable(GL_DEPTH_TEST);
    SetBlending(BlendFunction, c, 0);
    vcGL.glEnable(GL_TEXTURE_2D);
    vcGL.glMatrixMode(GL_MODELVIEW);
    for (int32_t i = 0; i < 8; ++i) {
        const double r1 = random.NextReal(), r2 = random.NextReal(), r3 = random.NextReal();
        const double r4 = random.NextReal(), r5 = random.NextReal();
        const double f = r1 * 2 - 1.25;
        // Spots lie on the line through the viewport centre and the body: f = 0 is the centre, 1
        // the body. With centre 800, body 1200 and f = -0.5, X is 600, on the far side.
        const vcTVector2 at = vcVector2(centre.X + f * (p.X - centre.X), centre.Y + f * (p.Y - centre.Y));
        const double m = r2 * 1.5 + 0.5;
        const double t = (r3 * 0.9 + 0.1) * 0.2 * c;
        // The clamp covers r4 = 1, where floor gives 3, one past the last texture.
        const int32_t texture = std::clamp(int32_t(std::floor(r4 * 3)), 0, 2);
        // Replaces the colour from SetBlending, whose blend function stays in force.
        vcGL.glColor4d(1 * t, (0.5 + r5 * 0.5) * t, 0, 1);
        vcGL.glPushMatrix();
        vcGL.glTranslated(at.X, at.Y, 0);
        vcGL.glScaled(m, m, 1);
        BindSkyTexture(TexLensFlaresId[size_t(texture)]);
        ScreenQuad(g);
        vcGL.glPopMatrix();
    }
    vcGL.glPopAttrib();
}

void TCelestialBody::RenderBasis()
{
    vcTVector3 v, u, n;
    GetBasis(v, u, n);
    const vcTVector3 w = GetWorldPosition();
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    vcGL.glDisable(GL_TEXTURE_2D);
    vcGL.glBegin(GL_LINES);
    const vcTVector3* axes[3] = {&v, &u, &n};
    for (int k = 0; k < 3; ++k) {
        vcGL.glColor3d(k == 0, k == 1, k == 2);
        vcGL.glVertex3d(w.X, w.Y, w.Z);
        vcGL.glVertex3d(w.X + 1000 * axes[k]->X, w.Y + 1000 * axes[k]->Y, w.Z + 1000 * axes[k]->Z);
    }
    vcGL.glEnd();
    vcGL.glPopAttrib();
}

// Outlines the quad that Render fills, in the caller's current colour, whether or not Impostor is
// on.
void TCelestialBody::RenderQuad()
{
    vcTVector3 q[4];
    GetQuad(q);
    const vcTVector3 w = GetWorldPosition();
    vcGL.glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT);
    vcGL.glDisable(GL_DEPTH_TEST);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glDisable(GL_TEXTURE_2D);
    vcGL.glBegin(GL_LINE_LOOP);
    for (const vcTVector3& c : q)
        vcGL.glVertex3d(w.X + c.X, w.Y + c.Y, w.Z + c.Z);
    vcGL.glEnd();
    vcGL.glPopAttrib();
}

}  // namespace vialtro
