// The OpenGL rendering of a terrain: the blended texture passes over a
// depth pass, the diagnostic views, the raster's lit quads and the grass.
#include "terrain/terrain.h"
#include "terrain/terrain_gl_data.h"
#include "terrain/terrain_vegetation.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_view_settings.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/matrices.h"
#include "engine/state_setters.h"
#include "graphics/grx.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vialtro {

using polyra::vcGL;
using polyra::vcTVector3;

namespace {

ITerrain3dView& View3d(TGrx& AGrx)
{
    auto* v = dynamic_cast<ITerrain3dView*>(&AGrx);
    if (!v)
        throw std::runtime_error("TTerrain.GetViewSettings: Unknown Grx type");
    return *v;
}

void Vertex(const TTerrain& T, int32_t P)
{
    if (P < 0 || static_cast<size_t>(P) >= T.T3dVertices.size())
        return;
    const double* p = T.T3dVertices[static_cast<size_t>(P)].Pos;
    vcGL.glVertex3d(p[0], p[1], p[2]);
}

void TrianglesH(TTerrain& T, ITerrain3dView& View)
{
    TTerrainGLStreams& S = *T.StreamsR;
    const TTerrainSkyLight sky = View.SkyLight();
    BuildMultipassTriangleLists(T, S, View.CameraPosition(), sky.Color,
                                [&View](int32_t i) { return View.TriangleVisible(i); });
    const bool wire = View.TextureSwitches().Wireframe;
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    vcGL.glDepthFunc(GL_LEQUAL);
    vcGL.glEnable(GL_TEXTURE_2D);
    vcGL.glDisable(GL_CULL_FACE);
    vcGL.glFrontFace(GL_CW);
    if (wire) {
        vcGL.glEnable(GL_POLYGON_OFFSET_FILL);
        vcGL.glPolygonOffset(2, 8);
    }
    // The depth of the visible surface first.
    vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_FOG_BIT);
    vcGL.glDisable(GL_BLEND);
    vcGL.glDisable(GL_FOG);
    vcGL.glColor4d(0, 0, 0, 0);
    vcGL.glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < T.TriangleCount(); ++i)
        if (View.TriangleVisible(i))
            for (int32_t p : T.TriangleList[static_cast<size_t>(i)].Points)
                Vertex(T, p);
    vcGL.glEnd();
    vcGL.glPopAttrib();
    for (int32_t p = 0; p < 8; ++p) {
        vcGL.glBlendFunc(GL_SRC_ALPHA, p == 0 ? GL_ZERO : GL_ONE);
        View.BindPassTexture(p);
        vcGL.glBegin(GL_TRIANGLES);
        const auto& list = S.Passes[static_cast<size_t>(p)];
        for (int32_t r = 0; r < S.Count[static_cast<size_t>(p)]; ++r) {
            const TT3dMultipassTriangle& m = list[static_cast<size_t>(r)];
            for (size_t k = 0; k < 3; ++k) {
                const polyra::vcTColor4& c = m.Colors[k];
                vcGL.glColor4d(c.R, c.G, c.B, c.A);
                vcGL.glTexCoord2d(m.TexCoords[k].X, m.TexCoords[k].Y);
                Vertex(T, m.Indices[k]);
            }
        }
        vcGL.glEnd();
    }
    vcGL.glPopAttrib();
    if (wire) {
        vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
        vcGL.glEnable(GL_LINE_SMOOTH);
        polyra::vcSetColor4f(0, 0, 0, 0.5f);
        vcGL.glColor4d(0, 0, 0, 0.5);
        for (int32_t i = 0; i < T.TriangleCount(); ++i) {
            if (!View.TriangleVisible(i))
                continue;
            vcGL.glBegin(GL_LINE_LOOP);
            for (int32_t q : T.TriangleList[static_cast<size_t>(i)].Points)
                Vertex(T, q);
            vcGL.glEnd();
        }
        vcGL.glPopAttrib();
    }
}

// Planes (mode 1), slopes (2) or the selection (3) in green to red.
void DiagnosticH(TTerrain& T, int32_t Mode)
{
    const TTerrainGLStreams& S = *T.StreamsR;
    vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_FOG_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    vcGL.glDisable(GL_FOG);
    vcGL.glFrontFace(GL_CW);
    vcGL.glBegin(GL_TRIANGLES);
    const size_t n = std::min(T.TriangleList.size(), S.Triangles.size());
    for (size_t i = 0; i < n; ++i) {
        const TTerrainTriangle& t = T.TriangleList[i];
        const TTerrainTriangleGL& g = S.Triangles[i];
        for (size_t k = 0; k < 3; ++k) {
            double r = 0, gr = 1, b = 0;
            if (Mode == 1) {
                r = g.Plane == 2 ? 1 : 0;
                gr = g.Plane == 0 ? 1 : 0;
                b = g.Plane == 1 ? 1 : 0;
            } else {
                const double f = Mode == 2 ? g.TexSlopes[k] : g.TexSelect[k];
                r = f;
                gr = 1 - f;
            }
            const double I = T.ShadingOf(i).IntensitiesR[k];
            vcGL.glColor3d(r * I, gr * I, b * I);
            Vertex(T, t.Points[k]);
        }
    }
    vcGL.glEnd();
    vcGL.glPopAttrib();
}

void DEMTrianglePlanesH(TTerrain& T, TGrx& AGrx, ITerrain3dView& View)
{
    const TTerrainDEM2& d = T.DEM2;
    if (d.XCount < 2 || d.YCount < 2 || d.Heights.size() < static_cast<size_t>(d.XCount) * d.YCount)
        return;
    const TTerrainSetShadingTriangleLighting& light = T.GetViewSettingsShading(AGrx).Triangles.Lighting;
    const polyra::vcTColor4 c = polyra::vcColor4FromARGB(T.GetViewSettings(AGrx).Color | 0xFF000000u);
    const int32_t step = TerrainDEMQuadStep(static_cast<int64_t>(d.XCount) * d.YCount);
    vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_FOG_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    vcGL.glDisable(GL_FOG);
    vcGL.glFrontFace(d.YDistance < 0 ? GL_CW : GL_CCW);
    vcGL.glPushMatrix();
    const vcTVector3 origin = View.TransformVector(d.XPosition, d.YPosition, 0);
    vcGL.glTranslated(origin.X, origin.Y, origin.Z);
    vcGL.glBegin(GL_QUADS);
    auto h = [&](int32_t col, int32_t row) { return d.Heights[static_cast<size_t>(row) * d.XCount + col]; };
    for (int32_t r = 0; r + step <= d.YCount - 1; r += step)
        for (int32_t col = 0; col + step <= d.XCount - 1; col += step) {
            const int32_t cs[4][2] = {{col, r}, {col + step, r}, {col + step, r + step}, {col, r + step}};
            vcTVector3 q[4];
            bool hole = false;
            for (int k = 0; k < 4; ++k) {
                const float z = h(cs[k][0], cs[k][1]);
                hole = hole || z == d.NoDataHeight;
                q[k] = {{{cs[k][0] * d.XDistance, cs[k][1] * d.YDistance, z}}};
            }
            if (hole)
                continue;
            auto cross = [](const vcTVector3& a, const vcTVector3& b) {
                return vcTVector3{{{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}}};
            };
            auto sub = [](const vcTVector3& a, const vcTVector3& b) {
                return vcTVector3{{{a.X - b.X, a.Y - b.Y, a.Z - b.Z}}};
            };
            vcTVector3 n = d.YDistance < 0 ? cross(sub(q[1], q[0]), sub(q[2], q[0])) : cross(sub(q[1], q[2]), sub(q[0], q[2]));
            const double len = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
            if (len > 0)
                n = {{{n.X / len, n.Y / len, std::clamp(n.Z / len, -1.0, 1.0)}}};
            const double dd = n.X * light.Direction.X + n.Y * light.Direction.Y + n.Z * light.Direction.Z;
            const double I = dd < 0 ? light.Ambient : light.Ambient + (1 - light.Ambient) * dd;
            vcGL.glColor3d(c.R * I, c.G * I, c.B * I);
            for (const vcTVector3& p : q)
                vcGL.glVertex3d(p.X, p.Z, p.Y);
        }
    vcGL.glEnd();
    vcGL.glPopMatrix();
    vcGL.glPopAttrib();
}

}  // namespace

void TTerrain::RenderH(TGrx& AGrx)
{
    TerrainDrawGrx = &AGrx;
    ITerrain3dView& view = View3d(AGrx);
    if (TerrainMode == 1) {
        DEMTrianglePlanesH(*this, AGrx, view);
        return;
    }
    if (UpdateStreamsC)
        CreateStreamsC(AGrx);
    if (UpdateStreamsR || !StreamsR)
        CreateStreamsR(AGrx);
    const int32_t mode = view.TextureSwitches().TexViewMode;
    if (mode == 0)
        TrianglesH(*this, view);
    else
        DiagnosticH(*this, mode);
}

void TTerrain::RenderVegetation(TGrx& AGrx)
{
    TerrainDrawGrx = &AGrx;
    View3d(AGrx).ForEachVisibleLeaf([&](const void* Node, const std::vector<TVegetationTriangle>& Triangles) {
        GetVegetationBlock(Node, Triangles).Render(AGrx);
    });
}

void TT3dVegetationBlock::Render(TGrx& AGrx)
{
    ITerrain3dView& view = View3d(AGrx);
    const polyra::vcTMatrix4 m = view.CameraViewTransform();
    SortForEye(m);
    const polyra::vcTColor4 light = view.SkyLight().Color;
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glPushMatrix();
    vcGL.glLoadIdentity();
    vcGL.glEnable(GL_TEXTURE_2D);
    vcGL.glEnable(GL_ALPHA_TEST);
    vcGL.glAlphaFunc(GL_GREATER, 0);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glDisable(GL_CULL_FACE);
    const float border[4] = {0, 0, 0, 0};
    vcGL.glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    for (const TT3dGrassObject& o : Objects) {
        const double alpha = GrassBladeAlpha(o.Distance);
        if (alpha <= 0)
            continue;
        view.BindGrassTexture(static_cast<int32_t>(o.Texture));
        const vcTVector3 a = polyra::vcMatrix4TransformPoint(m, o.Anchor);
        vcGL.glBegin(GL_QUADS);
        vcGL.glColor4d(o.Intensity * light.R, o.Intensity * light.G, o.Intensity * light.B, alpha);
        vcGL.glTexCoord2d(0, 1);
        vcGL.glVertex3d(a.X - 2, a.Y - 1, a.Z);
        vcGL.glTexCoord2d(1, 1);
        vcGL.glVertex3d(a.X + 2, a.Y - 1, a.Z);
        vcGL.glTexCoord2d(1, 0);
        vcGL.glVertex3d(a.X + 2, a.Y + o.Height, a.Z);
        vcGL.glTexCoord2d(0, 0);
        vcGL.glVertex3d(a.X - 2, a.Y + o.Height, a.Z);
        vcGL.glEnd();
    }
    vcGL.glPopMatrix();
    vcGL.glPopAttrib();
}

}  // namespace vialtro
