/*
 * Turns styled thick lines given in road coordinates into 3D triangles lying just above the road,
 * and holds the list code that creates and counts the road model's own lines. A line's Generate
 * composes flat stroke pieces, then meshes them either whole or cut along the asphalt triangles.
 * Both ways clear the mesh first and put every corner through NewGeoVertex, which shares equal
 * positions and finds their place in space. Clipping passes its state through ClipEdges and the
 * two vertex buffers, so the edges must be set before ClipTriangle and its result read before the
 * next call.
 */
#include "view3d/road/road_lines.h"

#include "engine/quad_tree.h"
#include "engine/vectors.h"
#include "view3d/road/road_model.h"
#include "view3d/tuning/tuning_switches.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// Offset along the road frame's up vector; without it a stroke would coincide with the surface it
// is drawn on.
constexpr double LineLift = 0.01;
// Tolerance for each coordinate separately, so vertices are shared within a small square rather
// than a circle.
constexpr double SameVertex = 1e-9;
// The sharing grid's cell: far above the tolerance, so a vertex within it
// of a point lies in the point's cell or one of the eight around it.
constexpr double GridCell = 1e-6;

// Different cells may give the same key. That costs only extra comparisons, because NewGeoVertex
// checks real positions after the lookup. Negative cells wrap to unsigned, which is well defined.
uint64_t GridKey(int64_t X, int64_t Y)
{
    return (uint64_t(X) * 0x9E3779B97F4A7C15ull) ^ uint64_t(Y);
}

// Returns false for NaN, infinity and cells beyond 4e18, which keeps the cast to int64_t defined
// and leaves room for the neighbour steps of one cell. A value of 2.5e-6 falls in cell 2, and
// -0.5e-6 in cell -1, since floor rounds down.
bool GridCoordinate(double V, int64_t& Cell)
{
    const double c = std::floor(V / GridCell);
    if (!std::isfinite(c) || std::fabs(c) > 4e18)
        return false;
    Cell = int64_t(c);
    return true;
}

vcTVector2 Lerp2(const vcTVector2& A, const vcTVector2& B, double T)
{
    return vcVector2(A.X + (B.X - A.X) * T, A.Y + (B.Y - A.Y) * T);
}

// Positive to the left of the edge's direction, zero on it; with the unit normal from
// GetLineFromPoints the value is the distance.
double EdgeValue(const vcTVector3& E, const vcTVector2& P) { return E.X * P.X + E.Y * P.Y + E.Z; }

}  // namespace

TCSectionLine::TCSectionLine(TCSectionList* AOwner) : Owner(AOwner)
{
    // ClipTriangle writes its first three corners without a size check and swaps the two buffers
    // after every edge, so both need room from the start.
    ClipVerticesA.resize(8);
    ClipVerticesB.resize(8);
}

// The vectors keep their storage, so the counts, not size(), bound the valid mesh. The grid has to
// be emptied along with them, or NewGeoVertex would hand out indices of the previous mesh.
void TCSectionLine::ClearMesh()
{
    CSectionVertexCount = 0;
    CSectionTriangleCount = 0;
    VertexGrid.clear();
}

void TCSectionLine::Generate()
{
    // The clipping switch is read only past this test, so flipping it leaves a line that is not
    // invalidated with its old mesh.
    if (!Invalidated())
        return;
    Compose();
    if (T3dSwitches().LinesClipping)
        GenerateC();
    else
        GenerateU();
}

// Returns the index of a vertex at V, reusing an earlier one where possible. Texture coordinates
// play no part in the match because triangles carry their own. A position that cannot be gridded
// is always appended, and without an owner World stays at its default.
int32_t TCSectionLine::NewGeoVertex(const vcTVector2& V)
{
    int64_t cx = 0, cy = 0;
    const bool gridded = GridCoordinate(V.X, cx) && GridCoordinate(V.Y, cy);
    if (gridded) {
        // The earliest vertex within the tolerance, as a scan of all would
        // find it.
        int32_t found = -1;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = VertexGrid.find(GridKey(cx + dx, cy + dy));
                if (it == VertexGrid.end())
                    continue;
                for (int32_t i : it->second) {
                    const vcTVector2& p = CSectionVertices[size_t(i)].Pos;
                    if (std::fabs(p.X - V.X) <= SameVertex && std::fabs(p.Y - V.Y) <= SameVertex &&
                        (found < 0 || i < found))
                        found = i;
                }
            }
        if (found >= 0)
            return found;
    }
    TCSectionLineClipVertex out;
    out.Pos = V;
    if (Owner) {
        const TT3dRoadFrame frame = Owner->GetFrame(V.Y);
        vcTVector3 lateral{}, up{}, forward{};
        frame.GetBasis(V.X, lateral, up, forward);
        const vcTVector3 point = frame.GetPointAtDistance(V.X);
        // With nothing under it the point keeps the frame's height rather
        // than dropping to 0.
        vcTVector3 surface = point;
        // The frame gives the point at this offset and distance; the quad tree then replaces only
        // its height, looked up at the same X and Z.
        if (vcTQuadTree* tree = Owner->T3dObject ? Owner->T3dObject->QuadTree() : nullptr) {
            int32_t id = 0, kind = 0;
            vcTVector3 hit{};
            if (tree->PickTriangle(point.X, point.Z, id, kind, hit) && std::isfinite(hit.Y))
                surface = vcVector3(point.X, hit.Y, point.Z);
        }
        out.World = vcVector3Add(surface, vcVector3Scale(up, LineLift));
    }
    if (CSectionVertexCount >= int32_t(CSectionVertices.size()))
        CSectionVertices.resize(CSectionVertices.size() + 16);
    CSectionVertices[size_t(CSectionVertexCount)] = out;
    // Filed under the vertex's own cell only; the search visits the neighbouring cells instead.
    if (gridded)
        VertexGrid[GridKey(cx, cy)].push_back(CSectionVertexCount);
    return CSectionVertexCount++;
}

void TCSectionLine::NewGeoTriangle(int32_t Index1, int32_t Index2, int32_t Index3, const vcTVector2& T1,
                                   const vcTVector2& T2, const vcTVector2& T3)
{
    if (CSectionTriangleCount >= int32_t(CSectionTriangles.size()))
        CSectionTriangles.resize(CSectionTriangles.size() + 16);
    TCSectionLineTriangle& t = CSectionTriangles[size_t(CSectionTriangleCount++)];
    t.Indices = {Index1, Index2, Index3};
    t.TexCoords = {T1, T2, T3};
}

void TCSectionLine::AddClipVertex(const TCSectionLineClipVertex& P)
{
    if (ClipVertexBCount >= int32_t(ClipVerticesB.size()))
        ClipVerticesB.resize(ClipVerticesB.size() + 8);
    ClipVerticesB[size_t(ClipVertexBCount++)] = P;
}

// Gives the edge as a unit normal and an offset. From (0, 0) to (2, 0) the result is (0, 1, 0), so
// the point (1, 3) has the value 3. Two equal points give all zeros, and every finite point then
// counts as inside.
vcTVector3 TCSectionLine::GetLineFromPoints(const vcTVector2& P1, const vcTVector2& P2)
{
    double nx = -(P2.Y - P1.Y), ny = P2.X - P1.X;
    const double l = std::hypot(nx, ny);
    if (l > 0) {
        nx /= l;
        ny /= l;
    }
    return vcVector3(nx, ny, -(nx * P1.X + ny * P1.Y));
}

// Cuts the triangle by each edge in turn, keeping the left side, and leaves the polygon in
// ClipVerticesA with ClipVertexACount corners. The triangle must run counter-clockwise, otherwise
// the area test at the end rejects it.
bool TCSectionLine::ClipTriangle(const vcTVector2& P1, const vcTVector2& P2, const vcTVector2& P3,
                                 const vcTVector2& T1, const vcTVector2& T2, const vcTVector2& T3)
{
    ClipVerticesA[0] = {P1, T1, {}};
    ClipVerticesA[1] = {P2, T2, {}};
    ClipVerticesA[2] = {P3, T3, {}};
    ClipVertexACount = 3;
    for (const vcTVector3& edge : ClipEdges) {
        ClipVertexBCount = 0;
        for (int32_t i = 0; i < ClipVertexACount; ++i) {
            const TCSectionLineClipVertex& c = ClipVerticesA[size_t(i)];
            const TCSectionLineClipVertex& n = ClipVerticesA[size_t((i + 1) % ClipVertexACount)];
            const double a = EdgeValue(edge, c.Pos), b = EdgeValue(edge, n.Pos);
            const bool cin = a >= 0, nin = b >= 0;
            if (cin != nin) {
                // The values lie on different sides of zero, so the divisor cannot be zero. With a
                // = 3 and b = -1, t is 0.75, and the texture coordinate is cut at the same share
                // as the position.
                const double t = a / (a - b);
                AddClipVertex({Lerp2(c.Pos, n.Pos, t), Lerp2(c.Tex, n.Tex, t), {}});
                if (nin)
                    AddClipVertex(n);
            } else if (cin) {
                AddClipVertex(n);
            }
        }
        // The output of this edge becomes the input of the next; after the last swap the result is
        // in A.
        std::swap(ClipVerticesA, ClipVerticesB);
        std::swap(ClipVertexACount, ClipVertexBCount);
    }
    if (ClipVertexACount < 3)
        return false;
    double area = 0;
    for (int32_t i = 0; i < ClipVertexACount; ++i) {
        const vcTVector2& p = ClipVerticesA[size_t(i)].Pos;
        const vcTVector2& q = ClipVerticesA[size_t((i + 1) % ClipVertexACount)].Pos;
        area += p.X * q.Y - p.Y * q.X;
    }
    // This is twice the signed area, so slivers and clockwise pieces are dropped. A NaN corner
    // makes the comparison false and drops the piece too.
    return area > 1e-9;
}

// Meshes the stroke triangles uncut. Only their corners take the road's height, so a long triangle
// runs straight between them whatever the surface does in the middle.
void TCSectionLine::GenerateU()
{
    ClearMesh();
    for (const auto& piece : Lines) {
        const bool textured = piece->Textured();
        for (int32_t k = 0; k < piece->TriangleCount(); ++k) {
            const TThickLineTriangle& t = piece->Triangles[size_t(k)];
            vcTVector2 tex[3]{};
            if (textured)
                for (int32_t j = 0; j < 3; ++j)
                    tex[j] = piece->TriangleTexCoords[size_t(k)][size_t(j)];
            // A piece of a line through a point that is not a number has
            // no place on the road.
            bool finite = true;
            for (int32_t j = 0; j < 3; ++j) {
                const vcTVector2& p = piece->MeshVertices[size_t(t.Indices[size_t(j)])];
                finite = finite && std::isfinite(p.X) && std::isfinite(p.Y);
            }
            // Tested before any corner is added, so a skipped triangle leaves no stray vertices in
            // the mesh.
            if (!finite)
                continue;
            int32_t v[3];
            for (int32_t j = 0; j < 3; ++j)
                v[j] = NewGeoVertex(piece->MeshVertices[size_t(t.Indices[size_t(j)])]);
            NewGeoTriangle(v[0], v[1], v[2], tex[0], tex[1], tex[2]);
        }
    }
}

// Cuts every stroke triangle by each nearby asphalt triangle, so a piece never spans two of them
// and parts beyond the asphalt vanish. It reads the owner's triangles and vertices, which must
// already be built; without an owner the mesh stays empty.
void TCSectionLine::GenerateC()
{
    ClearMesh();
    if (!Owner)
        return;
    // Only the asphalt triangles whose box meets the line's can leave a
    // piece; they come in list order, as a scan of every triangle meets them.
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (const auto& piece : Lines)
        for (const vcTVector2& p : piece->MeshVertices) {
            lo[0] = std::min(lo[0], p.X);
            lo[1] = std::min(lo[1], p.Y);
            hi[0] = std::max(hi[0], p.X);
            hi[1] = std::max(hi[1], p.Y);
        }
    // With no vertices the box is still inverted, from plus to minus infinity, and there is
    // nothing to cut.
    if (!(lo[0] <= hi[0] && lo[1] <= hi[1]))
        return;
    std::vector<int32_t> candidates;
    Owner->GetAsphaltTriangles(lo[0] - 1e-6, lo[1] - 1e-6, hi[0] + 1e-6, hi[1] + 1e-6, candidates);
    for (int32_t index : candidates) {
        const TCSectionTriangle& road = Owner->CSectionTriangles[size_t(index)];
        vcTVector2 c[3];
        for (int32_t k = 0; k < 3; ++k) {
            const TCSectionVertex& v = Owner->CSectionVertices[size_t(road.V[k])];
            c[k] = vcVector2(v.U, v.V);
        }
        // The road triangle's inside is to the left of its edges when it
        // runs counter-clockwise in road coordinates; a clockwise one is
        // taken the other way round so that its inside is kept as well.
        const double turn = (c[1].X - c[0].X) * (c[2].Y - c[0].Y) - (c[1].Y - c[0].Y) * (c[2].X - c[0].X);
        // Corners (0, 0), (0, 1), (1, 0) give a turn of -1, so the last two are exchanged.
        if (turn < 0)
            std::swap(c[1], c[2]);
        ClipEdges[0] = GetLineFromPoints(c[0], c[1]);
        ClipEdges[1] = GetLineFromPoints(c[1], c[2]);
        ClipEdges[2] = GetLineFromPoints(c[2], c[0]);
        for (const auto& piece : Lines) {
            const bool textured = piece->Textured();
            for (int32_t k = 0; k < piece->TriangleCount(); ++k) {
                const TThickLineTriangle& t = piece->Triangles[size_t(k)];
                vcTVector2 p[3], tex[3]{};
                for (int32_t j = 0; j < 3; ++j) {
                    p[j] = piece->MeshVertices[size_t(t.Indices[size_t(j)])];
                    if (textured)
                        tex[j] = piece->TriangleTexCoords[size_t(k)][size_t(j)];
                }
                // Clipping keeps the turn of the line's triangle: a
                // clockwise one is clipped reversed and fanned back.
                const double own = (p[1].X - p[0].X) * (p[2].Y - p[0].Y) - (p[1].Y - p[0].Y) * (p[2].X - p[0].X);
                const bool reversed = own < 0;
                if (reversed) {
                    std::swap(p[1], p[2]);
                    std::swap(tex[1], tex[2]);
                }
                if (!ClipTriangle(p[0], p[1], p[2], tex[0], tex[1], tex[2]))
                    continue;
                const int32_t n = ClipVertexACount;
                std::vector<int32_t> ids(static_cast<size_t>(n));
                std::vector<vcTVector2> texs(static_cast<size_t>(n));
                for (int32_t i = 0; i < n; ++i) {
                    texs[size_t(i)] = ClipVerticesA[size_t(i)].Tex;
                    ids[size_t(i)] = NewGeoVertex(ClipVerticesA[size_t(i)].Pos);
                }
                // The clipped polygon is convex, so a fan from corner 0 covers it: five corners
                // give three triangles.
                for (int32_t j = 1; j + 1 < n; ++j) {
                    if (reversed)
                        NewGeoTriangle(ids[0], ids[size_t(j + 1)], ids[size_t(j)], texs[0], texs[size_t(j + 1)],
                                       texs[size_t(j)]);
                    else
                        NewGeoTriangle(ids[0], ids[size_t(j)], ids[size_t(j + 1)], texs[0], texs[size_t(j)],
                                       texs[size_t(j + 1)]);
                }
            }
        }
    }
}

// ------------------------------------------------- the model's own lines

namespace {

// The road line texture set 0: the body 32 x 512, the round join 32 x 32.
TThickLineTexture LineBodyTexture() { return {32, 512, vcVector2i(0, 0), vcVector2i(32, 512)}; }
TThickLineTexture LineRoundTexture() { return {32, 32, vcVector2i(0, 0), vcVector2i(32, 32)}; }

// Leaves the pattern and join style alone; callers set those themselves.
void SetUpLine(TCSectionLine& L, double Width, bool Closed, const vcTColor4& Color)
{
    L.SetWidth(Width);
    L.SetClosed(Closed);
    L.Color = Color;
    L.SetTextureMode(tmSingle);
    L.SetTextureLine(LineBodyTexture());
    L.SetTextureJoinRound(LineRoundTexture());
    L.SetTextureScaled(true);
}

}  // namespace

// The list owns the line. The returned pointer stays valid while the list grows, but not after
// GenerateLines.
TCSectionLine* TCSectionList::NewLine(TCSectionLineTag Tag)
{
    auto line = std::make_unique<TCSectionLine>(this);
    line->Tag = Tag;
    Lines.push_back(std::move(line));
    return Lines.back().get();
}

// Destroys the lines of the previous build; the other generators only append.
void TCSectionList::GenerateLines() { Lines.clear(); }

void TCSectionList::GenerateCrossSections()
{
    const size_t n = CSections.size();
    // The first and last sections get no line. Writing i + 1 < n avoids the unsigned wrap that n -
    // 1 would have on an empty list; four sections give lines for 1 and 2.
    for (size_t i = 1; i + 1 < n; ++i) {
        const TCSection& cs = *CSections[i];
        TCSectionLine* line = NewLine(ltCrossSection);
        line->SetPattern(StyledThickLinePattern({0.25, 0.25}));
        SetUpLine(*line, 0.25, false, vcColor4(1, 0.8, 0, 0.1));
        line->SetJoinStyle(jsRound);
        for (const TCSectionPoint& p : cs.Points[0])
            line->AddVertex(vcVector2(p.Distance, cs.Position));
    }
}

// Appends a closed four-cornered outline to the left of Position, between x - 7 and x - 5.25, and
// fills it with separate slanted strokes.
void TCSectionList::GenerateWidening(const vcTVector2& Position)
{
    const double x = Position.X, y = Position.Y;
    const vcTColor4 white = vcColor4(1, 1, 1, 0.6);
    TCSectionLine* outline = NewLine(ltGeneric);
    SetUpLine(*outline, 0.15, true, white);
    outline->SetJoinStyle(jsRound);
    outline->AddVertex(vcVector2(x - 5.25, y + 0.25));
    outline->AddVertex(vcVector2(x - 5.25, y + 29.75));
    outline->AddVertex(vcVector2(x - 7, y + 25));
    outline->AddVertex(vcVector2(x - 7, y + 5));
    for (int32_t i = 0; i < 20; ++i) {
        TCSectionLine* hatch = NewLine(ltGeneric);
        SetUpLine(*hatch, 0.15, false, white);
        // Strokes are one unit apart and rise by one unit. The first runs from y + 5 to y + 6, the
        // last from y + 24 to y + 25, so all start on the outline's x - 7 side.
        hatch->AddVertex(vcVector2(x - 7, y + 5 + i));
        hatch->AddVertex(vcVector2(x - 5.25, y + 6 + i));
    }
}

// Overwrites the shared debug counters with sums over this list instead of adding to them. The 3D
// count reflects each line's latest mesh, so it is current only after the lines have been
// generated.
void TCSectionList::CountLines() const
{
    TT3dDebugPrimitives& counters = T3dDebug().Primitives;
    int32_t vertices = 0, lines = 0, triangles = 0, meshed = 0;
    for (const auto& l : Lines) {
        vertices += l->TotalVertexCount;
        lines += l->TotalLineCount;
        triangles += l->TotalTriangleCount;
        meshed += l->CSectionTriangleCount;
    }
    counters.Line2dVertices = vertices;
    counters.Line2dLines = lines;
    counters.Line2dTriangles = triangles;
    counters.Line3dTriangles = meshed;
}

}  // namespace vialtro
