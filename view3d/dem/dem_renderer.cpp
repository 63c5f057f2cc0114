/*
 * Draws a terrain height map as a grid of patches, each at a level of detail chosen by its
 * projected error. Render first has PrepareFrame derive the camera data and CheckVisibility fill a
 * window of cells around the view frustum, then readies shaders and buffers, and finally
 * RenderGround walks the cells and RenderGroundPatch draws them. The index lists are built once
 * and shared by the patches; PatchDrawing picks among them so that neighbours of different levels
 * meet without cracks. The cell map, its window and the GL handles are kept in the renderer
 * between these steps.
 */
#include "view3d/dem/dem_renderer.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/surface.h"
#include "engine/transforms_3d.h"
#include "engine/utils.h"
#include "engine/vectors.h"
#include "terrain/terrain_dem.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// Side of a patch in world units along x and z. A patch has 16 grid steps a side, so a step is 16
// units.
constexpr double PatchUnits = 256;

// The inverse of a view transform; false for one that has none (a camera
// not set up, or not a finite matrix).
bool InvertView(const vcTMatrix4& M, vcTMatrix4& Inverse)
{
    // A NaN or infinity is turned away before the inversion, because the only failure handled
    // there is a thrown exception.
    for (const auto& row : M)
        for (double v : row)
            if (!std::isfinite(v))
                return false;
    try {
        Inverse = vcInvert4(M);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Vertices lie row by row in a 17 by 17 grid, so indices run from 0 to 288. Row 1, column 0 gives
// 17.
uint32_t VertexIndex(int32_t Row, int32_t Column) { return uint32_t(17 * Row + Column); }

// Appends the triangle clockwise in the (x, z) plane (x to the right, z
// upwards), which the view's transforms show clockwise on the screen from
// above, whatever order the points come in.
void AddTriangle(std::vector<uint32_t>& L, int32_t R0, int32_t C0, int32_t R1, int32_t C1, int32_t R2, int32_t C2)
{
    // Twice the signed area, with the column as x and the row as z; positive means
    // counter-clockwise. For (row, column) points (0,0), (0,1), (1,0) it is 1, so the last two are
    // swapped and the indices become 0, 17, 1.
    const int64_t area = int64_t(C1 - C0) * int64_t(R2 - R0) - int64_t(R1 - R0) * int64_t(C2 - C0);
    if (area == 0)
        return;
    if (area > 0)
        std::swap(R1, R2), std::swap(C1, C2);
    L.push_back(VertexIndex(R0, C0));
    L.push_back(VertexIndex(R1, C1));
    L.push_back(VertexIndex(R2, C2));
}

// Fills the square From..To in both directions with two triangles per quad. To - From must be a
// multiple of Step, or the last quads would reach past To; when From equals To nothing is added.
void AddQuads(std::vector<uint32_t>& L, int32_t From, int32_t To, int32_t Step)
{
    for (int32_t r = From; r < To; r += Step)
        for (int32_t c = From; c < To; c += Step) {
            AddTriangle(L, r, c, r, c + Step, r + Step, c);
            AddTriangle(L, r, c + Step, r + Step, c + Step, r + Step, c);
        }
}

// The row and column of the point at T along side S, Depth inside.
void SidePoint(int32_t S, int32_t T, int32_t Depth, int32_t& R, int32_t& C)
{
    // Sides 0 and 2 are the first and last rows, 1 and 3 the first and last columns. PatchDrawing
    // lists its neighbours in this same order, so the two must change together. Side 2 with T = 4
    // and Depth = 1 is row 15, column 4.
    switch (S) {
    case 0:
        R = Depth, C = T;
        break;
    case 1:
        R = T, C = Depth;
        break;
    case 2:
        R = 16 - Depth, C = T;
        break;
    default:
        R = T, C = 16 - Depth;
        break;
    }
}

// The band between side S's border, every B, and the level vertices A
// inside, from corner to corner.
void AddLink(std::vector<uint32_t>& L, int32_t S, int32_t A, int32_t B)
{
    // Border points run from corner to corner, while inner points start and end A short of them,
    // because the neighbouring sides' bands meet there along the diagonals. With A = 8 the inner
    // row is the single point 8.
    std::vector<int32_t> border, inner;
    for (int32_t t = 0; t <= 16; t += B)
        border.push_back(t);
    for (int32_t t = A; t <= 16 - A; t += A)
        inner.push_back(t);
    size_t i = 0, j = 0;
    auto add = [&](int32_t T0, int32_t D0, int32_t T1, int32_t D1, int32_t T2, int32_t D2) {
        int32_t r0, c0, r1, c1, r2, c2;
        SidePoint(S, T0, D0, r0, c0);
        SidePoint(S, T1, D1, r1, c1);
        SidePoint(S, T2, D2, r2, c2);
        AddTriangle(L, r0, c0, r1, c1, r2, c2);
    };
    // Zips the two rows together: each turn moves one step along one row and adds one triangle, so
    // the band gets 16/B + 16/A - 2 of them. With A = 1 and B = 2 that is 8 + 14 = 22.
    while (i + 1 < border.size() || j + 1 < inner.size()) {
        // Advances the row whose next point comes first, the border on a tie, which keeps the
        // triangles from crossing. With A = 1 and B = 2 the first step compares 2 with 2 and takes
        // the border; the next compares 4 with 2 and takes the inner row. Once one row is used up,
        // the other finishes alone.
        const bool advanceBorder = j + 1 >= inner.size() || (i + 1 < border.size() && border[i + 1] <= inner[j + 1]);
        if (advanceBorder) {
            add(border[i], 0, border[i + 1], 0, inner[j], A);
            ++i;
        } else {
            add(border[i], 0, inner[j + 1], A, inner[j], A);
            ++j;
        }
    }
}

// Level n uses every 2^n-th vertex, so Whole holds 512, 128, 32, 8 and 2 triangles for levels 0 to
// 4. Inner leaves out a rim one step wide, which the links fill.
TDEMPatchIndexLists BuildIndexLists()
{
    TDEMPatchIndexLists l;
    for (int32_t level = 0; level < 5; ++level) {
        const int32_t a = 1 << level;
        AddQuads(l.Whole[size_t(level)], 0, 16, a);
        // Level 4 is one quad whose border has only the corners, so it needs no links and its
        // inner part is the whole patch. Level 3 has no inner quads, since its range would be 8 to
        // 8, and its list stays empty.
        if (level == 4)
            l.Inner[4] = l.Whole[4];
        else if (level < 3)
            AddQuads(l.Inner[size_t(level)], a, 16 - a, a);
    }
    // Links are built only for a border as coarse as the patch's own level or coarser. GetLodLevel
    // never returns a finer one, so the lists left empty are not asked for.
    for (int32_t own = 0; own < 4; ++own)
        for (int32_t border = own; border < 5; ++border)
            for (int32_t s = 0; s < 4; ++s)
                AddLink(l.Link[size_t(own)][size_t(border)][size_t(s)], s, 1 << own, 1 << border);
    return l;
}

int32_t Triangles(const std::vector<uint32_t>& L) { return int32_t(L.size() / 3); }

// GL entry points are pointers that may be null. InitShaders, DestroyShaders and RenderGround call
// these without testing them one by one, so a new shader call used there belongs in this list too.
bool HasShaderCalls()
{
    return vcGL.glCreateShader && vcGL.glShaderSource && vcGL.glCompileShader && vcGL.glGetShaderiv &&
           vcGL.glCreateProgram && vcGL.glAttachShader && vcGL.glLinkProgram && vcGL.glGetProgramiv &&
           vcGL.glUseProgram && vcGL.glGetUniformLocation && vcGL.glUniform1i && vcGL.glDeleteShader &&
           vcGL.glDeleteProgram && vcGL.glDetachShader;
}

bool HasBufferCalls() { return vcGL.glGenBuffers && vcGL.glBindBuffer && vcGL.glBufferData && vcGL.glDeleteBuffers; }

void ActiveTexture(uint32_t Unit)
{
    if (vcGL.glActiveTexture)
        vcGL.glActiveTexture(GL_TEXTURE0 + Unit);
}

}  // namespace

const TDEMPatchIndexLists& DEMPatchIndexLists()
{
    // Built on the first call and kept for the life of the program, so references into the lists
    // stay valid.
    static const TDEMPatchIndexLists lists = BuildIndexLists();
    return lists;
}

TTerrainDEMRenderer::TTerrainDEMRenderer()
    : FFrustumMap(size_t(FrustumMapSize) * size_t(FrustumMapSize))
{
}

TTerrainDEMRenderer::~TTerrainDEMRenderer()
{
    // Texture, program and buffer names belong to a GL context, so the renderer has to be
    // destroyed while that context is current.
    if (TexLightmap && vcGL.glDeleteTextures)
        vcGL.glDeleteTextures(1, &TexLightmap);
    if (Program1)
        DestroyShaders();
    if (VBOValid)
        DeleteBufferObjects();
}

const TTerrainDEMFrustumCell* TTerrainDEMRenderer::Cell(int32_t X, int32_t Y) const
{
    // Outside the current window there is no cell, even where the map has storage, because what
    // lies there is left from earlier frames. Rows are FrustumMapSize apart, not
    // FrustumPatchWidth.
    if (X < 0 || Y < 0 || X >= FrustumPatchWidth || Y >= FrustumPatchHeight)
        return nullptr;
    return &FFrustumMap[size_t(Y) * size_t(FrustumMapSize) + size_t(X)];
}

void TTerrainDEMRenderer::SetLightmap(const vcTSurface& Surface)
{
    if (!vcGL.glGenTextures || !vcGL.glBindTexture || !vcGL.glTexImage2D)
        return;
    if (TexLightmap)
        vcGL.glDeleteTextures(1, &TexLightmap);
    TexLightmap = 0;
    vcGL.glGenTextures(1, &TexLightmap);
    vcGL.glBindTexture(GL_TEXTURE_2D, TexLightmap);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Has to be set before glTexImage2D: the upload is what triggers building the smaller levels,
    // and the mipmapped minifying filter needs them for the texture to be complete.
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    // Rows are gathered by the surface's own pitch into one tightly packed array, since
    // glTexImage2D is told of no gap between rows.
    std::vector<uint32_t> rows(size_t(Surface.Width) * size_t(std::max(Surface.Height, 0)));
    for (int32_t y = 0; y < Surface.Height; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(Surface.PixelBuffer.Offset + int64_t(y) * Surface.PixelBuffer.Pitch),
                    Surface.Width, rows.begin() + int64_t(y) * Surface.Width);
    vcGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    vcGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Surface.Width, Surface.Height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                      rows.data());
    vcGL.glBindTexture(GL_TEXTURE_2D, 0);
}

// Distance between the two points after projection, in normalized device units where the viewport
// is 2 wide and 2 high. In a viewport 1000 pixels wide, a horizontal 0.01 is 5 pixels.
// Options.LodScreenError is in the same units, and Camera.TransformC must already be up to date.
double TTerrainDEMRenderer::GetScreenError(const vcTVector3& P1, const vcTVector3& P2) const
{
    const vcTVector4 a = vcMatrix4Transform(Camera.TransformC, vcTVector4{{{P1.X, P1.Y, P1.Z, 1}}});
    const vcTVector4 b = vcMatrix4Transform(Camera.TransformC, vcTVector4{{{P2.X, P2.Y, P2.Z, 1}}});
    // The division needs a W in front of the eye. Written as a negated test, it also catches NaN.
    if (!(a.W > 0) || !(b.W > 0))
        return 0;
    const double dx = a.X / a.W - b.X / b.W, dy = a.Y / a.W - b.Y / b.W;
    const double e = std::sqrt(dx * dx + dy * dy);
    return std::isfinite(e) ? e : 0;
}

// The level at which a patch of the given Level must draw its border towards the cell at (X, Y).
// The coarser of the two wins, so the finer patch adapts and the coarser one needs no change. A
// neighbour that is missing, outside the window or not in the frustum imposes nothing.
int32_t TTerrainDEMRenderer::GetLodLevel(int32_t Level, int32_t X, int32_t Y) const
{
    const TTerrainDEMFrustumCell* c = Cell(X, Y);
    if (c && c->InFrustum && c->Missing == 0)
        return std::max(Level, c->LodLevel);
    return Level;
}

void TTerrainDEMRenderer::CheckVisibility()
{
    // Cleared first, so that each early return below leaves an empty window: Cell then gives null
    // for all positions and Render draws nothing.
    FrustumPatchWidth = FrustumPatchHeight = 0;
    const TTerrainDEM* t = Terrain;
    if (!t || t->PatchCount <= 0 || t->Patches.size() < size_t(t->PatchCount) * size_t(t->PatchCount))
        return;
    const double aspect = Camera.Viewport.P2.Y > 0 ? double(Camera.Viewport.P2.X) / Camera.Viewport.P2.Y : 1;
    std::array<vcTVector3, 8> corners = vcFrustumVertices(Camera.FOV, aspect, Camera.NearZ, Camera.FarZ);
    vcTMatrix4 inverse{};
    if (!InvertView(Camera.TransformV, inverse))
        return;
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    // The frustum corners go from view space to world space, and their bounds in x and z give the
    // range of patches to look at.
    for (size_t i = 0; i < corners.size(); ++i) {
        corners[i] = vcMatrix4TransformPoint(inverse, corners[i]);
        const vcTVector3& p = corners[i];
        if (!std::isfinite(p.X) || !std::isfinite(p.Z))
            return;
        if (i == 0 || p.X < minX)
            minX = p.X;
        if (i == 0 || p.X > maxX)
            maxX = p.X;
        if (i == 0 || p.Z < minZ)
            minZ = p.Z;
        if (i == 0 || p.Z > maxZ)
            maxZ = p.Z;
    }
    // The window, at most the map's size in each direction: a frustum that
    // spans more patches (a far view in a tall inset) keeps those around
    // the eye.
    auto window = [](double Lo, double Hi, double Eye, int32_t& A, int32_t& B) {
        // Floor, not truncation, keeps negative coordinates in the right patch: x from -100 to 600
        // gives patches -1 to 2.
        const double lo = std::floor(Lo / PatchUnits), hi = std::floor(Hi / PatchUnits);
        const double span = FrustumMapSize - 1;
        double a = lo, b = hi;
        if (b - a > span) {
            const double eye = std::floor(Eye / PatchUnits);
            // Centres the window on the eye but keeps it inside lo..hi; the bounds are in order
            // because hi - lo exceeds span here. With a map size of 32, say, span is 31, and lo 0,
            // hi 99, eye 10 give clamp(-5, 0, 68) = 0, so patches 0 to 31 stay.
            a = std::clamp(eye - std::floor(span / 2), lo, hi - span);
            b = a + span;
        }
        // Limits the values before the conversion, since a double outside the range of int32_t has
        // no defined result, and leaves room for the width computed from them.
        A = int32_t(std::clamp(a, -1e9, 1e9));
        B = int32_t(std::clamp(b, -1e9, 1e9));
    };
    const vcTVector3 eye = vcMatrix4TransformPoint(inverse, vcVector3(0, 0, 0));
    window(minX, maxX, eye.X, FrustumPatchX1, FrustumPatchX2);
    window(minZ, maxZ, eye.Z, FrustumPatchY1, FrustumPatchY2);
    FrustumPatchWidth = FrustumPatchX2 - FrustumPatchX1 + 1;
    FrustumPatchHeight = FrustumPatchY2 - FrustumPatchY1 + 1;
    const std::array<vcTPlane, 6> planes = vcFrustumPlanes(corners);
    const int32_t n = t->PatchCount;
    for (int32_t y = 0; y < FrustumPatchHeight; ++y)
        for (int32_t x = 0; x < FrustumPatchWidth; ++x) {
            TTerrainDEMFrustumCell& c = FFrustumMap[size_t(y) * size_t(FrustumMapSize) + size_t(x)];
            const int32_t px = FrustumPatchX1 + x, pz = FrustumPatchY1 + y;
            c = TTerrainDEMFrustumCell();
            if (t->Tiling) {
                c.Missing = 0;
                // The mask wraps the index only when PatchCount is a power of two. With 4 patches,
                // -1 becomes 3 and 5 becomes 1, so negative positions tile as well.
                c.PatchIndex = {{{px & (n - 1), pz & (n - 1)}}};
            } else if (px >= 0 && pz >= 0 && px < n && pz < n) {
                c.Missing = 0;
                c.PatchIndex = {{{px, pz}}};
            }
            const TTerrainDEMPatch* patch =
                c.Missing == 0 ? &t->Patch(c.PatchIndex.Y, c.PatchIndex.X) : nullptr;
            if (patch)
                c.MinHeight = patch->MinHeight, c.MaxHeight = patch->MaxHeight;
            const vcTVector3 lo = vcVector3(PatchUnits * px, c.MinHeight, PatchUnits * pz);
            const vcTVector3 hi = vcVector3(lo.X + PatchUnits, c.MaxHeight, lo.Z + PatchUnits);
            const vcTVector3 centre = vcVector3Scale(vcVector3Add(lo, hi), 0.5);
            const vcTVector3 d = vcVector3Subtract(centre, lo);
            // Tests the sphere around the patch's box, with half the diagonal as radius. A flat
            // patch gets about 181 units. The sphere reaches beyond the box, so a patch near the
            // frustum's edge may be kept without being visible.
            c.InFrustum = vcSphereInFrustum(planes, centre, std::sqrt(vcVector3Dot(d, d))) > 0;
            c.LodLevel = 0;
            if (!Options.Lod || !c.InFrustum || !patch)
                continue;
            // Tiled patches hold coordinates relative to their own corner and are moved into
            // place; untiled ones already hold world coordinates. RenderGroundPatch makes the same
            // distinction when drawing.
            const vcTVector3 o = t->Tiling ? vcVector3(PatchUnits * px, 0, PatchUnits * pz) : vcVector3(0, 0, 0);
            // Tries the coarsest level first and stops at the first whose error is small enough.
            // If none qualifies, the full detail of level 0 set above remains.
            for (int32_t level = 4; level >= 1; --level) {
                const double e = GetScreenError(vcVector3Add(o, patch->P1[level]), vcVector3Add(o, patch->P2[level]));
                if (e <= Options.LodScreenError) {
                    c.LodLevel = level;
                    break;
                }
            }
        }
}

// Decides which index lists make up a patch. It reads the neighbours' levels, so CheckVisibility
// must have filled the whole window first. A level 1 patch with a level 2 neighbour at Y - 1 and
// level 1 elsewhere gets sides {2, 1, 1, 1}: the inner part of level 1 plus four links, the first
// with a level 2 border.
TDEMPatchDrawing TTerrainDEMRenderer::PatchDrawing(int32_t X, int32_t Y) const
{
    TDEMPatchDrawing d;
    const TTerrainDEMFrustumCell* c = Cell(X, Y);
    if (!c || c->Missing != 0)
        return d;
    std::array<int32_t, 4> sides{0, 0, 0, 0};
    int32_t l = 0;
    if (Options.Lod) {
        l = c->LodLevel;
        sides = {GetLodLevel(l, X, Y - 1), GetLodLevel(l, X - 1, Y), GetLodLevel(l, X, Y + 1),
                 GetLodLevel(l, X + 1, Y)};
    }
    d.Level = l;
    const bool same = sides[0] == l && sides[1] == l && sides[2] == l && sides[3] == l;
    // With equal levels all round, the whole list has the same border vertices as inner part and
    // links together, so one draw call can replace five.
    if (!Options.LodCrackFixing || (Options.LodLinkMerging && same)) {
        d.Whole = true;
        return d;
    }
    // The inner list of level 3 is empty, its links covering the patch alone, and level 4 has no
    // link lists.
    d.Inner = l != 3;
    if (l < 4)
        d.Links = sides;
    return d;
}

void TTerrainDEMRenderer::PrepareFrame()
{
    // Comes before CheckVisibility, whose error measure projects through TransformC.
    Camera.TransformC = vcMatrix4Multiply(Camera.TransformP, Camera.TransformV);
    vcTMatrix4 inverse{};
    // The view transform takes the eye to the origin, so its inverse takes the origin back to the
    // eye.
    Camera.Position = InvertView(Camera.TransformV, inverse) ? vcMatrix4TransformPoint(inverse, vcVector3(0, 0, 0))
                                                               : vcVector3(0, 0, 0);
    Info = TTerrainDEMRendererInfo();
    CheckVisibility();
}

void TTerrainDEMRenderer::Render()
{
    PrepareFrame();
    if (!Terrain || FrustumPatchWidth <= 0 || !vcGL.glDrawElements)
        return;
    // ShadersFailed keeps a failed attempt from being repeated each frame; drawing then goes on
    // with the two-pass path.
    if (Options.UseShaders && !Program1 && !ShadersFailed)
        InitShaders();
    // The buffers hold a copy of one terrain's patches, indexed like its Patches. Another terrain
    // needs them dropped before the next step can generate new ones.
    if (Options.UseBufferObjects && VBOValid && FVBOTerrain != Terrain)
        DeleteBufferObjects();
    if (Options.UseBufferObjects && !VBOValid && HasBufferCalls())
        GenerateBufferObjects();
    RenderGround();
}

void TTerrainDEMRenderer::InitShaders()
{
    if (!HasShaderCalls() || ShaderFragmentText.empty()) {
        ShadersFailed = true;
        return;
    }
    auto compile = [](GLenum Kind, const std::string& Text) -> uint32_t {
        if (Text.empty())
            return 0;
        const uint32_t s = vcGL.glCreateShader(Kind);
        const char* src = Text.c_str();
        // The null length means the text ends at its terminating zero. GL copies the source, so
        // the string need not outlive the call.
        vcGL.glShaderSource(s, 1, &src, nullptr);
        vcGL.glCompileShader(s);
        GLint ok = 0;
        vcGL.glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            vcDebugOutput("DEM renderer: the terrain shader does not compile");
            vcGL.glDeleteShader(s);
            return 0;
        }
        return s;
    };
    Shader1v = compile(GL_VERTEX_SHADER, ShaderVertexText);
    Shader1p = compile(GL_FRAGMENT_SHADER, ShaderFragmentText);
    if (!Shader1p) {
        DestroyShaders();
        ShadersFailed = true;
        return;
    }
    Program1 = vcGL.glCreateProgram();
    vcGL.glAttachShader(Program1, Shader1p);
    vcGL.glLinkProgram(Program1);
    GLint linked = 0;
    vcGL.glGetProgramiv(Program1, GL_LINK_STATUS, &linked);
    if (!linked) {
        vcDebugOutput("DEM renderer: the terrain program does not link");
        DestroyShaders();
        ShadersFailed = true;
    }
}

// Each handle is tested, so this also cleans up after an InitShaders that stopped halfway. Zeroing
// them makes a second call harmless.
void TTerrainDEMRenderer::DestroyShaders()
{
    if (Program1) {
        if (Shader1p)
            vcGL.glDetachShader(Program1, Shader1p);
        vcGL.glDeleteProgram(Program1);
    }
    if (Shader1v)
        vcGL.glDeleteShader(Shader1v);
    if (Shader1p)
        vcGL.glDeleteShader(Shader1p);
    Program1 = Shader1v = Shader1p = 0;
}

void TTerrainDEMRenderer::GenerateBufferObjects()
{
    const TTerrainDEM& t = *Terrain;
    FVBOPatches.assign(t.Patches.size(), TVBOPatch());
    for (size_t i = 0; i < t.Patches.size(); ++i) {
        const TTerrainDEMPatch& p = t.Patches[i];
        TVBOPatch& v = FVBOPatches[i];
        uint32_t ids[3] = {0, 0, 0};
        vcGL.glGenBuffers(3, ids);
        v.PosId = ids[0], v.Col1Id = ids[1], v.Col2Id = ids[2];
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, v.PosId);
        vcGL.glBufferData(GL_ARRAY_BUFFER, DEMPatchPositionBytes, p.Positions, GL_STATIC_DRAW);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, v.Col1Id);
        vcGL.glBufferData(GL_ARRAY_BUFFER, DEMPatchColorBytes, p.Colors1, GL_STATIC_DRAW);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, v.Col2Id);
        vcGL.glBufferData(GL_ARRAY_BUFFER, DEMPatchColorBytes, p.Colors2, GL_STATIC_DRAW);
    }
    // While a buffer is bound, glVertexPointer and glColorPointer take their pointer as an offset
    // into it, so the binding must not be left behind for code that passes client memory.
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    FVBOTerrain = Terrain;
    VBOValid = true;
}

void TTerrainDEMRenderer::DeleteBufferObjects()
{
    if (HasBufferCalls())
        for (const TVBOPatch& v : FVBOPatches) {
            const uint32_t ids[3] = {v.PosId, v.Col1Id, v.Col2Id};
            vcGL.glDeleteBuffers(3, ids);
        }
    FVBOPatches.clear();
    FVBOTerrain = nullptr;
    VBOValid = false;
}

void TTerrainDEMRenderer::RenderGround()
{
    // With the program, both layers and the lightmap are combined in a single pass over three
    // texture units. Otherwise each layer has its own pass, with the layer on unit 0 and the
    // lightmap on unit 1.
    const bool onePass = Options.UseShaders && Program1 != 0;
    const int32_t passCount = onePass ? 1 : 2;
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    // The second pass draws the same geometry at the same depth, which GL_LESS would reject. The
    // clockwise front face matches the order AddTriangle produces.
    vcGL.glDepthFunc(GL_LEQUAL);
    vcGL.glFrontFace(GL_CW);
    if (Options.Wireframe)
        vcGL.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    vcGL.glEnableClientState(GL_VERTEX_ARRAY);
    vcGL.glEnableClientState(GL_COLOR_ARRAY);
    // Texture coordinates are generated from the vertex position, s from x and t from z, so
    // patches carry no texture coordinates of their own. The texture matrices set per patch then
    // scale them.
    const GLdouble planeS[4] = {1, 0, 0, 0}, planeT[4] = {0, 0, 1, 0};
    auto bindUnit = [&](uint32_t Unit, uint32_t Texture) {
        ActiveTexture(Unit);
        vcGL.glBindTexture(GL_TEXTURE_2D, Texture);
        vcGL.glEnable(GL_TEXTURE_2D);
        vcGL.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        vcGL.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        vcGL.glTexGendv(GL_S, GL_OBJECT_PLANE, planeS);
        vcGL.glTexGendv(GL_T, GL_OBJECT_PLANE, planeT);
        vcGL.glEnable(GL_TEXTURE_GEN_S);
        vcGL.glEnable(GL_TEXTURE_GEN_T);
    };
    const int32_t units = onePass ? 3 : 2;
    for (int32_t pass = 0; pass < passCount; ++pass) {
        if (!Options.Wireframe) {
            if (onePass) {
                // glUniform1i acts on the program in use, so this comes first. The samplers
                // Texture1 to Texture3 get units 0 to 2.
                vcGL.glUseProgram(Program1);
                for (int32_t u = 0; u < 3; ++u) {
                    const std::string name = "Texture" + std::to_string(u + 1);
                    vcGL.glUniform1i(vcGL.glGetUniformLocation(Program1, name.c_str()), u);
                }
                bindUnit(0, TexLayers[0]);
                bindUnit(1, TexLayers[1]);
                bindUnit(2, TexLightmap);
            } else {
                // With blending on, the first pass writes its layer weighted by the vertex alpha
                // and replaces what was there; the second adds its own weighted layer on top.
                vcGL.glBlendFunc(GL_SRC_ALPHA, pass == 0 ? GL_ZERO : GL_ONE);
                bindUnit(0, TexLayers[size_t(pass)]);
                bindUnit(1, TexLightmap);
            }
        }
        for (int32_t y = 0; y < FrustumPatchHeight; ++y)
            for (int32_t x = 0; x < FrustumPatchWidth; ++x)
                if (Cell(x, y)->InFrustum)
                    RenderGroundPatch(pass, passCount, x, y);
    }
    if (VBOValid && Options.UseBufferObjects)
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    // glPushAttrib covers neither matrices, client arrays nor the current program, so these are
    // put back by hand. The units go downwards to end on unit 0.
    vcGL.glMatrixMode(GL_TEXTURE);
    for (int32_t u = units - 1; u >= 0; --u) {
        ActiveTexture(uint32_t(u));
        vcGL.glLoadIdentity();
    }
    vcGL.glMatrixMode(GL_MODELVIEW);
    if (onePass)
        vcGL.glUseProgram(0);
    vcGL.glDisableClientState(GL_VERTEX_ARRAY);
    vcGL.glDisableClientState(GL_COLOR_ARRAY);
    vcGL.glPopAttrib();
}

void TTerrainDEMRenderer::RenderGroundPatch(int32_t Pass, int32_t PassCount, int32_t X, int32_t Y)
{
    const TTerrainDEMFrustumCell& c = *Cell(X, Y);
    if (c.Missing != 0)
        return;
    const TTerrainDEM& t = *Terrain;
    const bool tiled = t.Tiling;
    const double tx = tiled ? PatchUnits * (FrustumPatchX1 + X) : 0, tz = tiled ? PatchUnits * (FrustumPatchY1 + Y) : 0;
    if (tiled) {
        vcGL.glPushMatrix();
        vcGL.glTranslated(tx, 0, tz);
    }
    const size_t patchIndex = size_t(c.PatchIndex.Y) * size_t(t.PatchCount) + size_t(c.PatchIndex.X);
    const TTerrainDEMPatch& p = t.Patches[patchIndex];
    if (VBOValid && Options.UseBufferObjects) {
        const TVBOPatch& v = FVBOPatches[patchIndex];
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, v.PosId);
        vcGL.glVertexPointer(3, GL_FLOAT, 0, nullptr);
        // Each pointer call takes the buffer bound at that moment, hence the bind before each one.
        // The colour set changes with the pass because its alpha is that layer's weight.
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, Pass == 0 ? v.Col1Id : v.Col2Id);
        vcGL.glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
    } else {
        vcGL.glVertexPointer(3, GL_FLOAT, 0, p.Positions);
        vcGL.glColorPointer(4, GL_UNSIGNED_BYTE, 0, Pass == 0 ? p.Colors1 : p.Colors2);
    }
    vcGL.glMatrixMode(GL_TEXTURE);
    // Generated coordinates come from untranslated vertices, so a tile's offset is added here
    // before scaling, to keep the texture running on across tiles. For a patch at 2304 and a local
    // x of 64, K = 1/2048 gives 2368 / 2048 = 1.15625.
    auto layerMatrix = [&](uint32_t Unit, double K) {
        ActiveTexture(Unit);
        vcGL.glLoadIdentity();
        vcGL.glScaled(K, K, 1);
        vcGL.glTranslated(tx, tz, 0);
    };
    // Stretches the lightmap once over the whole terrain: a Size of 257 has 256 steps of 16 units,
    // 4096 in all. A Size of 1 or less would divide by zero or turn the scale negative.
    const double lightK = t.Size > 1 ? 1.0 / ((t.Size - 1) * 16.0) : 1.0;
    layerMatrix(0, 1.0 / 2048);
    if (PassCount == 1) {
        layerMatrix(1, 1.0 / 2048);
        layerMatrix(2, lightK);
    } else {
        layerMatrix(1, lightK);
    }
    vcGL.glMatrixMode(GL_MODELVIEW);
    const TDEMPatchIndexLists& lists = DEMPatchIndexLists();
    const TDEMPatchDrawing d = PatchDrawing(X, Y);
    auto draw = [](const std::vector<uint32_t>& L) {
        // The indices are read from client memory, so no GL_ELEMENT_ARRAY_BUFFER may be bound
        // during the call.
        if (!L.empty())
            vcGL.glDrawElements(GL_TRIANGLES, GLsizei(L.size()), GL_UNSIGNED_INT, L.data());
    };
    if (d.Whole || d.Inner) {
        const std::vector<uint32_t>& body = d.Whole ? lists.Whole[size_t(d.Level)] : lists.Inner[size_t(d.Level)];
        draw(body);
        // Counted per pass, so a frame drawn in two passes counts each patch and link twice.
        ++Info.PatchCount;
        Info.PatchTriangleCount += Triangles(body);
    }
    if (!d.Whole) {
        // The vertex colours would hide the current colour: the strips go
        // without them.
        const bool colour = Options.Wireframe && Options.LodLinkColoring;
        if (colour) {
            vcGL.glDisableClientState(GL_COLOR_ARRAY);
            vcGL.glColor3d(0, 1, 0);
        }
        for (int32_t s = 0; s < 4; ++s)
            if (d.Links[size_t(s)] >= 0) {
                const std::vector<uint32_t>& link = lists.Link[size_t(d.Level)][size_t(d.Links[size_t(s)])][size_t(s)];
                draw(link);
                ++Info.LinkCount;
                Info.LinkTriangleCount += Triangles(link);
            }
        if (colour) {
            // Back to white and the colour array on again, since the next patch's body relies on
            // its vertex colours.
            vcGL.glColor3d(1, 1, 1);
            vcGL.glEnableClientState(GL_COLOR_ARRAY);
        }
    }
    if (tiled)
        vcGL.glPopMatrix();
}

}  // namespace vialtro
