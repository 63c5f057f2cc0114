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
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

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

// The light each pass's corners carry, with its weight and fade as alpha.
polyra::vcTColor4 PassColor(const polyra::vcTColor4& Light, double I, double Alpha)
{
    return {Light.R * I, Light.G * I, Light.B * I, Alpha};
}

void WireframeH(TTerrain& T, ITerrain3dView& View)
{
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

// The state the textured passes draw in, and the depth pass's.
void BeginTexturedPasses(bool Wire)
{
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    vcGL.glDepthFunc(GL_LEQUAL);
    vcGL.glEnable(GL_TEXTURE_2D);
    vcGL.glDisable(GL_CULL_FACE);
    vcGL.glFrontFace(GL_CW);
    if (Wire) {
        vcGL.glEnable(GL_POLYGON_OFFSET_FILL);
        vcGL.glPolygonOffset(2, 8);
    }
}

void BeginDepthPass()
{
    vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_FOG_BIT);
    vcGL.glDisable(GL_BLEND);
    vcGL.glDisable(GL_FOG);
    vcGL.glColor4d(0, 0, 0, 0);
}

void TrianglesImmediateH(TTerrain& T, ITerrain3dView& View)
{
    TTerrainGLStreams& S = *T.StreamsR;
    const TTerrainSkyLight sky = View.SkyLight();
    BuildMultipassTriangleLists(T, S, View.CameraPosition(), sky.Color,
                                [&View](int32_t i) { return View.TriangleVisible(i); });
    const bool wire = View.TextureSwitches().Wireframe;
    BeginTexturedPasses(wire);
    // The depth of the visible surface first.
    BeginDepthPass();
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
    if (wire)
        WireframeH(T, View);
}

// ---- the passes on buffer objects
//
// Beyond the fading distance (100 units from the eye) a triangle's corners
// are in every distant pass its layer weights it into, with the weight as
// alpha, and in no near pass: those corners are the same every frame and
// live in buffer objects. The triangles with a corner nearer than that are
// found each frame through the ground cells and drawn as the lists would
// draw them, after the buffers' runs around them.

constexpr double FadeDistance = 100;
// Triangles per run of the frustum test.
constexpr size_t ChunkSize = 1024;

// A corner of a distant pass as the buffer holds it.
struct TPassCorner {
    float Pos[3];
    float Tex[2];
    float Color[4];
};

bool HasBufferCalls()
{
    return vcGL.glGenBuffers && vcGL.glBindBuffer && vcGL.glBufferData && vcGL.glDeleteBuffers &&
           vcGL.glDrawElements && vcGL.glVertexPointer && vcGL.glColorPointer &&
           vcGL.glTexCoordPointer && vcGL.glEnableClientState && vcGL.glDisableClientState;
}

// Whether the corner P of a triangle lies nearer than the fading distance
// (as the lists reckon it: the fade of a distant pass is below 1).
bool NearCorner(const TTerrain& T, int32_t P, const vcTVector3& Eye)
{
    if (P < 0 || static_cast<size_t>(P) >= T.T3dVertices.size())
        return true;
    const double* v = T.T3dVertices[static_cast<size_t>(P)].Pos;
    return std::min(1.0, std::hypot(Eye.X - v[0], Eye.Y - v[1], Eye.Z - v[2]) * 0.01) < 1;
}

uint32_t NewBuffer(GLenum Target, size_t Bytes, const void* Data)
{
    GLuint id = 0;
    vcGL.glGenBuffers(1, &id);
    vcGL.glBindBuffer(Target, id);
    vcGL.glBufferData(Target, static_cast<GLsizeiptr>(Bytes), Data, GL_STATIC_DRAW);
    vcGL.glBindBuffer(Target, 0);
    return id;
}

// The buffers of the terrain for the light, or null when a triangle names a
// vertex that is not there (the passes then go the immediate way).
std::unique_ptr<TTerrainGLBuffers> BuildBuffers(const TTerrain& T, const TTerrainGLStreams& S,
                                                const polyra::vcTColor4& Light)
{
    const size_t nv = T.T3dVertices.size(), nt = std::min(T.TriangleList.size(), S.Triangles.size());
    if (nt != T.TriangleList.size() || nv > size_t(INT32_MAX) || nt * 3 > size_t(INT32_MAX))
        return nullptr;
    for (const TTerrainTriangle& t : T.TriangleList)
        for (int32_t p : t.Points)
            if (p < 0 || static_cast<size_t>(p) >= nv)
                return nullptr;
    auto b = std::make_unique<TTerrainGLBuffers>();
    b->Light = Light;
    {
        std::vector<float> positions(nv * 3);
        for (size_t i = 0; i < nv; ++i)
            for (size_t k = 0; k < 3; ++k)
                positions[i * 3 + k] = static_cast<float>(T.T3dVertices[i].Pos[k]);
        std::vector<uint32_t> indices;
        indices.reserve(nt * 3);
        for (const TTerrainTriangle& t : T.TriangleList)
            for (int32_t p : t.Points)
                indices.push_back(static_cast<uint32_t>(p));
        b->Positions = NewBuffer(GL_ARRAY_BUFFER, positions.size() * sizeof(float), positions.data());
        b->Indices = NewBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data());
        b->IndexCount = static_cast<int32_t>(indices.size());
    }
    std::vector<TPassCorner> corners;
    std::vector<uint32_t> indices;
    std::vector<int32_t> slotOf;
    for (size_t q = 0; q < 4; ++q) {
        const int32_t pass = static_cast<int32_t>(q) * 2;
        const double scale = TerrainPassTextureScale(pass);
        std::vector<int32_t>& entry = b->DistantEntry[q];
        entry.assign(nt, -1);
        corners.clear();
        indices.clear();
        slotOf.assign(nv, -1);
        for (size_t i = 0; i < nt; ++i) {
            const TTerrainTriangleGL& g = S.Triangles[i];
            if (g.TexWeights[0][q] == 0 && g.TexWeights[1][q] == 0 && g.TexWeights[2][q] == 0)
                continue;
            entry[i] = static_cast<int32_t>(indices.size() / 3);
            const TTerrainTriangle& t = T.TriangleList[i];
            for (size_t k = 0; k < 3; ++k) {
                const size_t v = static_cast<size_t>(t.Points[k]);
                const double* p = T.T3dVertices[v].Pos;
                const double I = T.ShadingOf(i).IntensitiesR[k];
                const polyra::vcTColor4 c = PassColor(Light, I, g.TexWeights[k][q]);
                const TPassCorner corner{
                    {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])},
                    {static_cast<float>(g.TexCoords[k][0] * scale), static_cast<float>(g.TexCoords[k][1] * scale)},
                    {static_cast<float>(c.R), static_cast<float>(c.G), static_cast<float>(c.B),
                     static_cast<float>(c.A)}};
                int32_t& slot = slotOf[v];
                if (slot < 0 || std::memcmp(&corners[static_cast<size_t>(slot)], &corner, sizeof(TPassCorner)) != 0) {
                    slot = static_cast<int32_t>(corners.size());
                    corners.push_back(corner);
                }
                indices.push_back(static_cast<uint32_t>(slot));
            }
        }
        b->DistantCount[q] = static_cast<int32_t>(indices.size());
        if (!indices.empty()) {
            b->Distant[q] = NewBuffer(GL_ARRAY_BUFFER, corners.size() * sizeof(TPassCorner), corners.data());
            b->DistantIndices[q] =
                NewBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data());
        }
    }
    // The runs of triangles and their boxes.
    const size_t chunks = (nt + ChunkSize - 1) / ChunkSize;
    b->ChunkBoxes.assign(chunks, {INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY});
    b->ChunkStart.resize(chunks + 1);
    for (size_t c = 0; c <= chunks; ++c)
        b->ChunkStart[c] = static_cast<int32_t>(std::min(c * ChunkSize, nt));
    for (size_t i = 0; i < nt; ++i) {
        std::array<float, 6>& box = b->ChunkBoxes[i / ChunkSize];
        for (int32_t p : T.TriangleList[i].Points)
            for (size_t k = 0; k < 3; ++k) {
                const float v = static_cast<float>(T.T3dVertices[static_cast<size_t>(p)].Pos[k]);
                box[k] = std::min(box[k], v);
                box[k + 3] = std::max(box[k + 3], v);
            }
    }
    for (size_t q = 0; q < 4; ++q) {
        std::vector<int32_t>& start = b->ChunkEntry[q];
        start.assign(chunks + 1, 0);
        int32_t entries = 0;
        for (size_t i = 0; i < nt; ++i) {
            if (i % ChunkSize == 0)
                start[i / ChunkSize] = entries;
            entries += b->DistantEntry[q][i] >= 0;
        }
        start[chunks] = entries;
    }
    // The ground cells (at least the fading distance wide, at most 1024 a
    // side) over the finite vertices.
    double x0 = INFINITY, x1 = -INFINITY, z0 = INFINITY, z1 = -INFINITY;
    for (const TT3dVertex& v : T.T3dVertices)
        if (std::isfinite(v.Pos[0]) && std::isfinite(v.Pos[1]) && std::isfinite(v.Pos[2])) {
            x0 = std::min(x0, v.Pos[0]), x1 = std::max(x1, v.Pos[0]);
            z0 = std::min(z0, v.Pos[2]), z1 = std::max(z1, v.Pos[2]);
        }
    if (x0 <= x1) {
        b->CellSize = std::max({FadeDistance, (x1 - x0) / 1024, (z1 - z0) / 1024});
        b->CellX = x0, b->CellZ = z0;
        b->CellsX = std::min(1024, static_cast<int32_t>((x1 - x0) / b->CellSize) + 1);
        b->CellsZ = std::min(1024, static_cast<int32_t>((z1 - z0) / b->CellSize) + 1);
    }
    const size_t cells = static_cast<size_t>(b->CellsX) * static_cast<size_t>(b->CellsZ);
    std::vector<int32_t> cellOf(nv, -1);
    b->CellStart.assign(cells + 1, 0);
    for (size_t i = 0; i < nv && cells > 0; ++i) {
        const double* p = T.T3dVertices[i].Pos;
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            continue;
        const int32_t cx = std::clamp(static_cast<int32_t>((p[0] - b->CellX) / b->CellSize), 0, b->CellsX - 1);
        const int32_t cz = std::clamp(static_cast<int32_t>((p[2] - b->CellZ) / b->CellSize), 0, b->CellsZ - 1);
        cellOf[i] = cz * b->CellsX + cx;
        ++b->CellStart[static_cast<size_t>(cellOf[i]) + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        b->CellStart[c + 1] += b->CellStart[c];
    b->CellVertices.resize(static_cast<size_t>(b->CellStart[cells]));
    {
        std::vector<int32_t> fill(b->CellStart.begin(), b->CellStart.end() - 1);
        for (size_t i = 0; i < nv; ++i)
            if (cellOf[i] >= 0)
                b->CellVertices[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] = static_cast<int32_t>(i);
    }
    // Each vertex's triangles.
    b->VertexStart.assign(nv + 1, 0);
    for (const TTerrainTriangle& t : T.TriangleList)
        for (int32_t p : t.Points)
            ++b->VertexStart[static_cast<size_t>(p) + 1];
    for (size_t i = 0; i < nv; ++i)
        b->VertexStart[i + 1] += b->VertexStart[i];
    b->VertexTriangles.resize(nt * 3);
    {
        std::vector<int32_t> fill(b->VertexStart.begin(), b->VertexStart.end() - 1);
        for (size_t i = 0; i < nt; ++i)
            for (int32_t p : T.TriangleList[i].Points)
                b->VertexTriangles[static_cast<size_t>(fill[static_cast<size_t>(p)]++)] = static_cast<int32_t>(i);
    }
    return b;
}

// The triangles with a corner nearer to the eye than the fading distance,
// ascending.
void FindNearTriangles(const TTerrain& T, TTerrainGLBuffers& B, const vcTVector3& Eye)
{
    B.Near.clear();
    if (B.CellsX <= 0 || !std::isfinite(Eye.X) || !std::isfinite(Eye.Z))
        return;
    const double fx = (Eye.X - B.CellX) / B.CellSize, fz = (Eye.Z - B.CellZ) / B.CellSize;
    if (fx < -1 || fz < -1 || fx > B.CellsX + 1 || fz > B.CellsZ + 1)
        return;
    const int32_t cx = static_cast<int32_t>(std::floor(fx)), cz = static_cast<int32_t>(std::floor(fz));
    for (int32_t z = std::max(cz - 1, 0); z <= std::min(cz + 1, B.CellsZ - 1); ++z)
        for (int32_t x = std::max(cx - 1, 0); x <= std::min(cx + 1, B.CellsX - 1); ++x) {
            const size_t c = static_cast<size_t>(z) * static_cast<size_t>(B.CellsX) + static_cast<size_t>(x);
            for (int32_t k = B.CellStart[c]; k < B.CellStart[c + 1]; ++k) {
                const int32_t v = B.CellVertices[static_cast<size_t>(k)];
                if (!NearCorner(T, v, Eye))
                    continue;
                for (int32_t j = B.VertexStart[static_cast<size_t>(v)]; j < B.VertexStart[static_cast<size_t>(v) + 1]; ++j)
                    B.Near.push_back(B.VertexTriangles[static_cast<size_t>(j)]);
            }
        }
    std::sort(B.Near.begin(), B.Near.end());
    B.Near.erase(std::unique(B.Near.begin(), B.Near.end()), B.Near.end());
}

// Marks the runs whose box has a point inside the frustum of the current
// OpenGL matrices: a run wholly outside one of its planes (with a margin
// for rounding) gives no fragment. All runs when the matrices are unusable.
void FindShownChunks(TTerrainGLBuffers& B)
{
    B.ChunkShown.assign(B.ChunkBoxes.size(), 1);
    double p[16], m[16], c[16];
    vcGL.glGetDoublev(GL_PROJECTION_MATRIX, p);
    vcGL.glGetDoublev(GL_MODELVIEW_MATRIX, m);
    for (int32_t col = 0; col < 4; ++col)
        for (int32_t row = 0; row < 4; ++row) {
            double v = 0;
            for (int32_t k = 0; k < 4; ++k)
                v += p[k * 4 + row] * m[col * 4 + k];
            if (!std::isfinite(v))
                return;
            c[col * 4 + row] = v;
        }
    std::array<std::array<double, 4>, 6> planes;
    for (int32_t axis = 0; axis < 3; ++axis)
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t col = 0; col < 4; ++col)
                planes[static_cast<size_t>(axis * 2 + side)][static_cast<size_t>(col)] =
                    c[col * 4 + 3] + (side == 0 ? 1 : -1) * c[col * 4 + axis];
    for (size_t k = 0; k < B.ChunkBoxes.size(); ++k) {
        const std::array<float, 6>& box = B.ChunkBoxes[k];
        if (!(box[0] <= box[3] && box[1] <= box[4] && box[2] <= box[5]))
            continue;
        for (const std::array<double, 4>& q : planes) {
            double best = q[3], size = std::abs(q[3]);
            for (size_t a = 0; a < 3; ++a) {
                best += q[a] * (q[a] >= 0 ? box[a + 3] : box[a]);
                size += std::abs(q[a]) * std::max(std::abs(box[a]), std::abs(box[a + 3]));
            }
            if (best < -1e-6 * size) {
                B.ChunkShown[k] = 0;
                break;
            }
        }
    }
}

// The runs of the shown chunks (chunk k is Start[k]..Start[k + 1]) but for
// the places in Holes (ascending), as firsts and counts of indices.
void ShownRuns(const TTerrainGLBuffers& B, const std::vector<int32_t>& Start, const std::vector<int32_t>* Holes,
               const std::vector<int32_t>* HoleEntry, std::vector<GLsizei>& Counts, std::vector<const void*>& Offsets)
{
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (size_t k = 0; k < B.ChunkShown.size(); ++k) {
        if (!B.ChunkShown[k] || Start[k] == Start[k + 1])
            continue;
        if (!runs.empty() && runs.back().second == Start[k])
            runs.back().second = Start[k + 1];
        else
            runs.emplace_back(Start[k], Start[k + 1]);
    }
    Counts.clear();
    Offsets.clear();
    const auto* base = static_cast<const char*>(nullptr);
    const auto add = [&](int32_t From, int32_t To) {
        if (To > From) {
            Counts.push_back(static_cast<GLsizei>((To - From) * 3));
            Offsets.push_back(base + size_t(From) * 3 * sizeof(uint32_t));
        }
    };
    size_t h = 0;
    for (auto [from, to] : runs) {
        if (Holes)
            for (; h < Holes->size(); ++h) {
                const int32_t t = (*Holes)[h];
                const int32_t e = HoleEntry ? (*HoleEntry)[static_cast<size_t>(t)] : t;
                if (e < 0)
                    continue;
                if (e >= to)
                    break;
                if (e < from)
                    continue;
                add(from, e);
                from = e + 1;
            }
        add(from, to);
    }
}

void MultiDrawElements(const std::vector<GLsizei>& Counts, const std::vector<const void*>& Offsets)
{
    if (Counts.empty())
        return;
    if (vcGL.glMultiDrawElements)
        vcGL.glMultiDrawElements(GL_TRIANGLES, Counts.data(), GL_UNSIGNED_INT, Offsets.data(),
                                 static_cast<GLsizei>(Counts.size()));
    else
        for (size_t r = 0; r < Counts.size(); ++r)
            vcGL.glDrawElements(GL_TRIANGLES, Counts[r], GL_UNSIGNED_INT, Offsets[r]);
}

// The distant pass Q's buffered triangles in the frustum, but for the near
// ones.
void DrawDistantRuns(const TTerrainGLBuffers& B, size_t Q)
{
    if (B.DistantCount[Q] == 0)
        return;
    std::vector<GLsizei> counts;
    std::vector<const void*> offsets;
    ShownRuns(B, B.ChunkEntry[Q], &B.Near, &B.DistantEntry[Q], counts, offsets);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, B.Distant[Q]);
    vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, B.DistantIndices[Q]);
    const auto* base = static_cast<const char*>(nullptr);
    vcGL.glVertexPointer(3, GL_FLOAT, sizeof(TPassCorner), base + offsetof(TPassCorner, Pos));
    vcGL.glTexCoordPointer(2, GL_FLOAT, sizeof(TPassCorner), base + offsetof(TPassCorner, Tex));
    vcGL.glColorPointer(4, GL_FLOAT, sizeof(TPassCorner), base + offsetof(TPassCorner, Color));
    MultiDrawElements(counts, offsets);
    vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The near triangles of pass P, as the pass lists give them.
void DrawNearTriangles(const TTerrain& T, const TTerrainGLStreams& S, const std::vector<int32_t>& Near, int32_t P,
                       const vcTVector3& Eye, const polyra::vcTColor4& Light)
{
    const double scale = TerrainPassTextureScale(P);
    const size_t layer = static_cast<size_t>(P / 2);
    vcGL.glBegin(GL_TRIANGLES);
    for (int32_t i : Near) {
        const TTerrainTriangle& t = T.TriangleList[static_cast<size_t>(i)];
        const TTerrainTriangleGL& g = S.Triangles[static_cast<size_t>(i)];
        std::array<double, 3> w{}, d{};
        bool weighted = false, near = false;
        for (size_t k = 0; k < 3; ++k) {
            w[k] = g.TexWeights[k][layer];
            weighted = weighted || w[k] != 0;
            const double* v = T.T3dVertices[static_cast<size_t>(t.Points[k])].Pos;
            d[k] = std::min(1.0, std::hypot(Eye.X - v[0], Eye.Y - v[1], Eye.Z - v[2]) * 0.01);
            if (P % 2 == 1)
                d[k] = 1 - d[k];
            near = near || d[k] != 0;
        }
        if (!weighted || !near)
            continue;
        for (size_t k = 0; k < 3; ++k) {
            const polyra::vcTColor4 c = PassColor(Light, T.ShadingOf(static_cast<size_t>(i)).IntensitiesR[k], d[k] * w[k]);
            vcGL.glColor4d(c.R, c.G, c.B, c.A);
            vcGL.glTexCoord2d(g.TexCoords[k][0] * scale, g.TexCoords[k][1] * scale);
            Vertex(T, t.Points[k]);
        }
    }
    vcGL.glEnd();
}

bool TrianglesBufferedH(TTerrain& T, ITerrain3dView& View)
{
    TTerrainGLStreams& S = *T.StreamsR;
    const TTerrainSkyLight sky = View.SkyLight();
    const polyra::vcTColor4& light = sky.Color;
    const bool lightChanged = S.Buffers && (S.Buffers->Light.R != light.R || S.Buffers->Light.G != light.G ||
                                            S.Buffers->Light.B != light.B || S.Buffers->Light.A != light.A);
    if (S.BuffersStale || lightChanged || !S.Buffers) {
        S.Buffers.reset();
        S.Buffers = BuildBuffers(T, S, light);
        S.BuffersStale = false;
    }
    if (!S.Buffers)
        return false;
    TTerrainGLBuffers& B = *S.Buffers;
    const vcTVector3 eye = View.CameraPosition();
    FindNearTriangles(T, B, eye);
    FindShownChunks(B);
    const bool wire = View.TextureSwitches().Wireframe;
    BeginTexturedPasses(wire);
    vcGL.glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    if (vcGL.glClientActiveTexture)
        vcGL.glClientActiveTexture(GL_TEXTURE0);
    // The depth of the visible surface first.
    BeginDepthPass();
    vcGL.glEnableClientState(GL_VERTEX_ARRAY);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, B.Positions);
    vcGL.glVertexPointer(3, GL_FLOAT, 0, nullptr);
    vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, B.Indices);
    {
        std::vector<GLsizei> counts;
        std::vector<const void*> offsets;
        ShownRuns(B, B.ChunkStart, nullptr, nullptr, counts, offsets);
        MultiDrawElements(counts, offsets);
    }
    vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    vcGL.glPopAttrib();
    for (int32_t p = 0; p < 8; ++p) {
        vcGL.glBlendFunc(GL_SRC_ALPHA, p == 0 ? GL_ZERO : GL_ONE);
        View.BindPassTexture(p);
        if (p % 2 == 0) {
            vcGL.glEnableClientState(GL_VERTEX_ARRAY);
            vcGL.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            vcGL.glEnableClientState(GL_COLOR_ARRAY);
            DrawDistantRuns(B, static_cast<size_t>(p / 2));
            vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
            vcGL.glDisableClientState(GL_VERTEX_ARRAY);
            vcGL.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            vcGL.glDisableClientState(GL_COLOR_ARRAY);
        }
        DrawNearTriangles(T, S, B.Near, p, eye, light);
    }
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    vcGL.glPopClientAttrib();
    vcGL.glPopAttrib();
    if (wire)
        WireframeH(T, View);
    return true;
}

void TrianglesH(TTerrain& T, ITerrain3dView& View)
{
    if (View.EveryTriangleVisible() && HasBufferCalls() && TrianglesBufferedH(T, View))
        return;
    TrianglesImmediateH(T, View);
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

TTerrainGLBuffers::~TTerrainGLBuffers()
{
    if (!vcGL.glDeleteBuffers)
        return;
    std::vector<GLuint> ids{Positions, Indices};
    ids.insert(ids.end(), Distant.begin(), Distant.end());
    ids.insert(ids.end(), DistantIndices.begin(), DistantIndices.end());
    std::erase(ids, 0u);
    if (!ids.empty())
        vcGL.glDeleteBuffers(static_cast<GLsizei>(ids.size()), ids.data());
}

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
