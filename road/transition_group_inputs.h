#pragma once
// What the one-vertex groups with transitions (the clothoid group and the
// cubic-parabola group) load and check alike before their derivation.
namespace vialtro {

class TRoad;
class TRoadPI;
struct TKorVars;

// The vertex index, the points of the vertex and of its neighbours, the
// distance from the previous vertex, the leaving tangent and run-off of the
// previous curve-carrying vertex and the vertex's superelevation values.
// Vertex i must be an inner vertex.
void LoadGroupNeighbours(const TRoad& road, int i, TKorVars& v);

// The input checks of the radius and of the two transitions in v, each
// with its message "... για την κορυφή %s" (an error at the vertex): 0 when
// the inputs hold, else KorBadInput. A radius below 0.01 (a sharp corner)
// passes with every value of the group set to 0.
int CheckTransitionGroupInputs(TRoad& road, const TRoadPI& pi, TKorVars& v);

}  // namespace vialtro
