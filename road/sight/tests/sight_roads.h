#pragma once
// Small roads for the sight-distance tests: a straight one and a winding
// one, with their pavement and deck lines and cross-section stations.
#include <initializer_list>
#include <vector>

namespace vialtro {
class TProject;
class TRoad;
}

namespace vialtro::sight::test {

// Pavement 3.5 m each side, shoulder 1 m, no hard shoulders, lanes 3.5 m.
void PlainOptions(TRoad& road);
// Vertices (x, y) with, at each inner vertex, a clothoid group of radius R
// and clothoid parameter A (R 0: a plain corner). The road is calculated.
struct TVertex {
    double X = 0, Y = 0, R = 0, A = 0;
};
void BuildRoad(TRoad& road, std::initializer_list<TVertex> vertices);
void BuildRoad(TRoad& road, const std::vector<TVertex>& vertices);
// A station every Step metres from 0 to the road's end, and one at the end.
void StationsEvery(TRoad& road, double Step);

// The road of the whole sight-distance chain, of Project: five vertices
// (three clothoid bends), category 2 at 70 km/h with its own design and
// allowed speed per vertex, unequal hard shoulders, a station every 20 m
// with and without free space beside it, and a grade diagram of two crests
// and a sag in a new road set of its own. The road is calculated.
void BuildSafetyFixture(TProject& Project, TRoad& Road);

}  // namespace vialtro::sight::test
