#pragma once
// The ear-clipping triangulator behind the triangle meshes: clear, add the
// vertices of one simple polygon, cut it, then read TessTriangles. Every
// triangle comes out clockwise with y up, whichever way the polygon ran.
//
// The lists are module state used by one caller at a time on the drawing
// thread; their storage grows by 256 entries and is kept between uses.
#include <array>
#include <cstdint>
#include <vector>

namespace polyra {

// The Index values (order of addition) of a triangle's vertices.
struct tsTTriangle {
    std::array<int32_t, 3> V;
};

struct tsTTessVertex {
    int32_t Index;
    double X, Y;
};

extern std::vector<tsTTessVertex> TessVertices;
extern int32_t TessVertexCount;
extern std::vector<tsTTriangle> TessTriangles;
extern int32_t TessTriangleCount;

void ClearTessVertices();
void AddTessVertex(double X, double Y);
// Direction 1 for a polygon that runs clockwise with y up, -1 for one that
// runs counter-clockwise. Raises vialtro::EVialtroError "Tesselation failed"
// when no ear is found (collinear runs, the other orientation); the
// triangles found up to then stay and the vertex list is left reduced.
void TesselatePolygon(int Direction);

}  // namespace polyra
