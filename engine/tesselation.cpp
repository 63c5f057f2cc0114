/*
 * Cuts a polygon into triangles by clipping ears: three consecutive vertices that turn the way
 * Direction says and enclose no other remaining vertex are emitted, then the middle one is
 * dropped, until three are left. The vectors are pools, and only entries below the matching count
 * are valid. Cutting uses up the vertex list, so each polygon has to be cleared and added anew.
 */
#include "engine/tesselation.h"

#include "core/error.h"
#include "engine/geometry.h"

namespace polyra {

std::vector<tsTTessVertex> TessVertices;
int32_t TessVertexCount = 0;
std::vector<tsTTriangle> TessTriangles;
int32_t TessTriangleCount = 0;

namespace {

void AddTriangle(int32_t A, int32_t B, int32_t C)
{
    if (TessTriangleCount >= static_cast<int32_t>(TessTriangles.size()))
        TessTriangles.resize(TessTriangles.size() + 256);
    TessTriangles[TessTriangleCount++] = {{A, B, C}};
}

// Whether no remaining vertex other than the three lies in their triangle.
bool IsEmptyTriangle(int32_t I)
{
    const tsTTessVertex& a = TessVertices[I];
    const tsTTessVertex& b = TessVertices[I + 1];
    const tsTTessVertex& c = TessVertices[I + 2];
    for (int32_t k = 0; k < TessVertexCount; ++k) {
        if (k >= I && k <= I + 2)
            continue;
        const tsTTessVertex& p = TessVertices[k];
        if (PointInTriangle(p.X, p.Y, a.X, a.Y, b.X, b.Y, c.X, c.Y))
            return false;
    }
    return true;
}

void Append(int Direction, int32_t I)
{
    int32_t a = TessVertices[I].Index, b = TessVertices[I + 1].Index, c = TessVertices[I + 2].Index;
    // Swapping the outer two vertices reverses the winding, so both directions give triangles that
    // turn the same way.
    if (Direction == 1)
        AddTriangle(a, b, c);
    else
        AddTriangle(c, b, a);
}

}  // namespace

void ClearTessVertices() { TessVertexCount = 0; }

void AddTessVertex(double X, double Y)
{
    if (TessVertexCount >= static_cast<int32_t>(TessVertices.size()))
        TessVertices.resize(TessVertices.size() + 256);
    // Index keeps the order of addition, because positions shift as ears are removed.
    TessVertices[TessVertexCount] = {TessVertexCount, X, Y};
    ++TessVertexCount;
}

void TesselatePolygon(int Direction)
{
    TessTriangleCount = 0;
    while (TessVertexCount > 3) {
        int32_t ear = -1;
        for (int32_t i = 0; i + 2 < TessVertexCount; ++i) {
            const tsTTessVertex& a = TessVertices[i];
            const tsTTessVertex& b = TessVertices[i + 1];
            const tsTTessVertex& c = TessVertices[i + 2];
            if (Orient2D(a.X, a.Y, b.X, b.Y, c.X, c.Y) == Direction && IsEmptyTriangle(i)) {
                ear = i;
                break;
            }
        }
        if (ear < 0)
            throw vialtro::EVialtroError("Tesselation failed");
        Append(Direction, ear);
        TessVertices.erase(TessVertices.begin() + ear + 1);
        // Puts back the entry lost to the erase, so the pool keeps its size.
        TessVertices.emplace_back();
        --TessVertexCount;
    }
    if (TessVertexCount == 3)
        Append(Direction, 0);
}

}  // namespace polyra
