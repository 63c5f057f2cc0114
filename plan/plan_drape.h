#pragma once
// The ground under a drawn polyline: its points carried onto the current
// terrain of the project, for the weighted gradient report of drawing lines.
#include <vector>

namespace vialtro {

class TProject;

// Points: x, y, z of each point in turn. Draped gets x, y, z of every point
// of the path through the points over the current terrain that has a height
// (its vertices and its crossings of triangle edges or raster lines).
// False, leaving Draped as it was, when the project's calculations do not
// use the triangles, there is no current terrain, fewer than two points are
// given or the path cannot be traced.
bool DrapeOnTerrain(const TProject& Project, const std::vector<double>& Points, std::vector<double>& Draped);

}  // namespace vialtro
