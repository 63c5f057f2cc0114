#pragma once
// The module Geometry: a point-in-polygon test and the convex hull of a
// point set, over script structures with the fields "x" and "y".
#include "script/interpreter/symbol_table.h"

#include <vector>

namespace vialtro {

class TModuleGeometry : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;
    void BindVariable(TRunTimeServices& runTime, TVariable& variable) override;
};

struct RHullPoint {
    double X = 0;
    double Y = 0;
};

// Even-odd rule over the closed polygon; an edge counts in the half-open
// height range of its ends, a level edge never.
bool PointInPolygon(double x, double y, const std::vector<RHullPoint>& polygon);

// The positions of the hull's corners by gift wrapping: the lowest point
// first, then counter-clockwise, points on hull edges included in order.
// Fewer than two distinct points give the distinct points themselves.
std::vector<int32_t> ConvexHullIndexes(const std::vector<RHullPoint>& points);

}  // namespace vialtro
