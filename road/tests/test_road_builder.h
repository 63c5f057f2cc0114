#pragma once
// Reproducible test roads, shared by the tests and the benchmark.
#include <cstdint>
#include <vector>

namespace vialtro {
class TRoad;
class TRoadPI;
}

namespace vialtro::test_road {

// The design of one inner vertex of a built road.
struct TVertexDesign {
    double X = 0, Y = 0;
    double R = 0, A1 = 0, A2 = 0;  // 0 for an end vertex
    bool Basket = false;  // a basket group: side arcs R around a middle arc 0.6 R
    double Shift = 0;     // the basket's shifts
};

// A road of `vertices` vertices with legs of about 100 m (20 km for 200),
// turning left and right by 6 to 14 degrees while its heading stays within
// 35 degrees of east, so that it keeps clear of itself; every inner vertex
// carries a clothoid group with unequal clothoids. The road is filled (and
// not calculated); the design is answered. With basketEvery > 0, every
// basketEvery-th inner vertex carries a basket group instead (side arcs of
// radius R, each turning by a quarter of the deflection, around a middle arc
// of 0.6 R).
std::vector<TVertexDesign> BuildAccuracyRoad(TRoad& road, uint32_t seed = 20261217, int vertices = 200,
                                             int basketEvery = 0);

// A group of `kind` over vertices i and i + 1 of a filled road: clothoids
// of parameters A1 and A2 around arcs of radii R1 and R2 (the vertex after
// made its auxiliary vertex); the group's vertex is answered.
TRoadPI& TwoVertexGroup(TRoad& road, int i, int kind, double R1, double R2, double A1, double A2);

// Vertex i of a filled road made a corner: a classic group whose elements
// have no length.
void CornerVertex(TRoad& road, int i);
// A vertex appended at (x, y) whose curve is an arc of radius R without
// transitions (a road's end vertices keep none).
TRoadPI& ArcVertex(TRoad& road, double x, double y, double R);
// The same with clothoids of parameter A on both sides of the arc.
TRoadPI& ClothoidVertex(TRoad& road, double x, double y, double R, double A);

// Lines of a plain two-lane road: 3.5 m lanes, 1 m shoulders and nothing
// else beside them; no stations made by the calculation.
void PlainLineOptions(TRoad& road);

}  // namespace vialtro::test_road
