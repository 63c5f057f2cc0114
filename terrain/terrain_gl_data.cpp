// The OpenGL data of a terrain: texture planes and coordinates, layer
// weights by slope and noise, the sky light of the corners and the pass
// lists of a frame.
#include "terrain/terrain_gl_data.h"

#include "terrain/terrain.h"
#include "terrain/terrain_dem.h"
#include "terrain/terrain_view.h"

#include "engine/noise.h"
#include "graphics/grx.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vialtro {

using polyra::vcTVector3;

// Even and odd passes pair up over one layer: passes 4 and 5 both draw layer 2, the first with
// 0.005 and the second with 0.05, so the near texture repeats ten times as often.
double TerrainPassTextureScale(int32_t Pass)
{
    if (Pass < 0 || Pass > 7)
        return 0;
    if (Pass % 2 == 0)
        return 0.005;
    return Pass == 1 ? 0.1 : 0.05;
}

// The quotient is cut, so 9,000,000 cells give 2; the lower bound of 1 keeps a small or empty
// raster from getting a step of 0.
int32_t TerrainDEMQuadStep(int64_t Cells) { return static_cast<int32_t>(std::max<int64_t>(1, Cells / 4000000)); }

namespace {

// An index outside the vertex list yields the origin, so a triangle with an unset corner still
// gets coordinates and nothing is read out of bounds.
vcTVector3 VertexPos(const TTerrain& T, int32_t P)
{
    if (P < 0 || static_cast<size_t>(P) >= T.T3dVertices.size())
        return {};
    const double* p = T.T3dVertices[static_cast<size_t>(P)].Pos;
    return {{{p[0], p[1], p[2]}}};
}

// Takes c in 0..1. Cases 1 and 2 keep 0, 0.5 and 1 in place, case 3 only comes close to the ends
// (about 0.0025 at c = 0), and case 4 puts 0.5 itself on the upper side.
double Shape(double c, int32_t Func)
{
    switch (Func) {
    case 1: return c * c * (3 - 2 * c);
    case 2: return c * c * c * (c * (6 * c - 15) + 10);
    case 3: return 1 / (std::exp(-6 * (2 * c - 1)) + 1);
    case 4: return c < 0.5 ? 0 : 1;
    default: return c;
    }
}

}  // namespace

void GenerateTexCoordsR(TTerrain& T, TTerrainGLStreams& S, int32_t TexGenMode)
{
    S.Triangles.resize(T.TriangleList.size());
    for (size_t i = 0; i < T.TriangleList.size(); ++i) {
        const TTerrainTriangle& t = T.TriangleList[i];
        TTerrainTriangleGL& g = S.Triangles[i];
        std::array<vcTVector3, 3> v;
        for (size_t k = 0; k < 3; ++k)
            v[k] = VertexPos(T, t.Points[k]);
        g.Plane = 0;
        if (TexGenMode == 1) {
            const vcTVector3 a{{{v[1].X - v[0].X, v[1].Y - v[0].Y, v[1].Z - v[0].Z}}};
            const vcTVector3 b{{{v[2].X - v[0].X, v[2].Y - v[0].Y, v[2].Z - v[0].Z}}};
            const double nx = std::fabs(a.Y * b.Z - a.Z * b.Y), ny = std::fabs(a.Z * b.X - a.X * b.Z),
                         nz = std::fabs(a.X * b.Y - a.Y * b.X);
            // Only the sizes of the normal's components count, so the winding doesn't matter.
            // Corners (0,0,0), (1,0,0), (0,0,1) give ny = 1 and plane 0. A tie between ny and
            // another component leaves plane 0, and a degenerate triangle, all zeros, ends on
            // plane 2.
            g.Plane = ny > nx && ny > nz ? 0 : (nx > nz ? 1 : 2);
        }
        for (size_t k = 0; k < 3; ++k) {
            const vcTVector3& p = v[k];
            // The axis dropped is the one the plane faces: plane 0 keeps X and Z, plane 1 Y and Z,
            // plane 2 X and Y.
            const double u = g.Plane == 1 ? p.Y : p.X, w = g.Plane == 2 ? p.Y : p.Z;
            g.TexCoords[k] = {static_cast<float>(u), static_cast<float>(w)};
        }
    }
}

// Needs the corner normals and the coordinates of GenerateTexCoordsR, since the noise is sampled
// at TexCoords; the resize alone would leave new records at zero.
void GenerateTexWeights(TTerrain& T, TTerrainGLStreams& S, const TTerrainTextureSwitches& Switches)
{
    S.Triangles.resize(T.TriangleList.size());
    polyra::vcInitNoise(0);
    polyra::vcSetNoiseOctaves(1);
    polyra::vcSetNoisePeriod(16);
    const float tile = static_cast<float>(std::pow(10.0, Switches.TexWeightsSelectTileFactor));
    // Slope is measured as a fraction of a right angle: the default 5 means 25 degrees, or 25 / 90
    // = 0.278.
    const double threshold = Switches.TexWeightsSlopeThreshold * 5 / 90.0;
    for (size_t i = 0; i < T.TriangleList.size(); ++i) {
        TTerrainTriangle& t = T.TriangleList[i];
        TTerrainTriangleGL& g = S.Triangles[i];
        bool flat = true;
        for (size_t k = 0; k < 3; ++k) {
            // A normal with Y = -1 counts as level ground. The clamp keeps acos in its domain and
            // treats a normal with positive Y as vertical. For example, 0.95 gives s of about
            // 0.20, flat at the default threshold, and 0.9 gives about 0.29, steep.
            const double c = std::clamp(-static_cast<double>(T.ShadingOf(i).NormalsR[k].Y), 0.0, 1.0);
            const double s = std::acos(c) * 2 / std::numbers::pi;
            const float e = s < threshold ? 0.0f : 1.0f;
            g.TexSlopes[k] = e;
            flat = flat && e < 0.2f;
            double sel = 1 - polyra::vcFractalNoise2(g.TexCoords[k][0] / tile, g.TexCoords[k][1] / tile);
            sel = Shape(sel, Switches.TexWeightsSelectFunc);
            g.TexSelect[k] = static_cast<float>(sel);
            const double c2 = g.TexSelect[k];
            // The order fixes the layer numbers that BuildMultipassTriangleLists reads as pass /
            // 2. With e = 1 and c2 = 0.25 the weights are 0, 0, 0.75, 0.25.
            g.TexWeights[k] = {static_cast<float>((1 - e) * (1 - c2)), static_cast<float>((1 - e) * c2),
                               static_cast<float>(e * (1 - c2)), static_cast<float>(e * c2)};
        }
        // Set on the terrain's own triangle and written both ways, so one that has become steep at
        // any corner loses the mark.
        t.Flags.Set(TTerrainFlags::Flat, flat);
    }
}

void BuildMultipassTriangleLists(TTerrain& T, TTerrainGLStreams& S, const vcTVector3& P, const polyra::vcTColor4& Light,
                                 const std::function<bool(int32_t)>& Visible)
{
    for (TT3dVertex& v : T.T3dVertices)
        v.Distance = std::hypot(P.X - v.Pos[0], P.Y - v.Pos[1], P.Z - v.Pos[2]);
    // The streams may have been made for another number of triangles; only those present in both
    // are listed.
    const size_t n = std::min(T.TriangleList.size(), S.Triangles.size());
    for (int32_t p = 0; p < 8; ++p) {
        std::vector<TT3dMultipassTriangle>& list = S.Passes[static_cast<size_t>(p)];
        int32_t count = 0;
        const double scale = TerrainPassTextureScale(p);
        const size_t layer = static_cast<size_t>(p / 2);
        for (size_t i = 0; i < n; ++i) {
            if (Visible && !Visible(static_cast<int32_t>(i)))
                continue;
            const TTerrainTriangle& t = T.TriangleList[i];
            const TTerrainTriangleGL& g = S.Triangles[i];
            std::array<double, 3> w{}, d{};
            bool weighted = false, near = false;
            for (size_t k = 0; k < 3; ++k) {
                w[k] = g.TexWeights[k][layer];
                weighted = weighted || w[k] != 0;
                const int32_t v = t.Points[k];
                const double dist =
                    v >= 0 && static_cast<size_t>(v) < T.T3dVertices.size() ? T.T3dVertices[static_cast<size_t>(v)].Distance : 0;
                // At 30 units the distant pass gets 0.3 and the near pass 0.7; from 100 units on
                // the near pass gets 0.
                d[k] = std::min(1.0, dist * 0.01);
                if (p % 2 == 1)
                    d[k] = 1 - d[k];
                near = near || d[k] != 0;
            }
            // A triangle is dropped only when its layer weight, or its fade, is zero at all three
            // corners; one nonzero corner keeps it so that the blend runs across it.
            if (!weighted || !near)
                continue;
            // Growing comes before the reference r is taken, as a resize may move the records.
            if (static_cast<size_t>(count) == list.size())
                list.resize(list.size() + 1024);
            TT3dMultipassTriangle& r = list[static_cast<size_t>(count++)];
            r.Plane = g.Plane;
            r.Indices = t.Points;
            for (size_t k = 0; k < 3; ++k) {
                r.TexCoords[k] = {{{g.TexCoords[k][0] * scale, g.TexCoords[k][1] * scale}}};
                const double I = T.ShadingOf(i).IntensitiesR[k];
                r.Colors[k] = {Light.R * I, Light.G * I, Light.B * I, d[k] * w[k]};
            }
        }
        // Records beyond this count are leftovers of earlier frames and must not be drawn.
        S.Count[static_cast<size_t>(p)] = count;
    }
}

void TTerrain::LightR(TGrx& AGrx)
{
    auto* view = dynamic_cast<ITerrain3dView*>(&AGrx);
    if (!view)
        throw std::runtime_error("TTerrain.GetViewSettings: Unknown Grx type");
    const TTerrainSkyLight sky = view->SkyLight();
    if (StreamsR)
        StreamsR->BuffersStale = true;
    LightRAmbient(sky.Ambient);
    LightRDirectional(sky.Direction, sky.Diffuse1);
    // The second light comes from the opposite compass direction at the same height, and is
    // skipped when Diffuse2 is not positive.
    const polyra::vcTVector3 mirrored{{{-sky.Direction.X, sky.Direction.Y, -sky.Direction.Z}}};
    if (sky.Diffuse2 > 0)
        LightRDirectional(mirrored, sky.Diffuse2);
    if (DEM) {
        DEM->LightAmbient(sky.Ambient);
        DEM->LightDirectional(sky.Direction, sky.Diffuse1);
        if (sky.Diffuse2 > 0)
            DEM->LightDirectional(mirrored, sky.Diffuse2);
        DEM->ComputeShadows(sky.Direction, sky.Shadow, 64);
        DEM->CreateLightmap({sky.Color.R, sky.Color.G, sky.Color.B}, sky.LightmapTiles);
    }
}

// Order matters: normals feed the light and the slopes, and coordinates feed the noise. LightR
// can't mark streams that don't exist yet, so the mark is set again here. UpdateStreamsR is
// cleared last, so an exception on the way leaves it as it was.
void TTerrain::CreateStreamsR(TGrx& AGrx)
{
    auto* view = dynamic_cast<ITerrain3dView*>(&AGrx);
    if (!view)
        throw std::runtime_error("TTerrain.GetViewSettings: Unknown Grx type");
    GenerateNormalsR();
    LightR(AGrx);
    if (!StreamsR)
        StreamsR = std::make_unique<TTerrainGLStreams>();
    GenerateTexCoordsR(*this, *StreamsR, view->TextureSwitches().TexGenMode);
    GenerateTexWeights(*this, *StreamsR, view->TextureSwitches());
    StreamsR->BuffersStale = true;
    UpdateStreamsR = false;
}

}  // namespace vialtro
