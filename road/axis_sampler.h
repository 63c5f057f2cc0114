#pragma once
// TAxisSampler: a road's axis points at growing stations, the points
// ItemsofAxis answers when each station is asked with the vertex found for
// the station before as its hint (the first vertex after a station off the
// axis). While the stations grow the vertex and the element only move
// forward, and what stays the same along a straight or an element is worked
// out once, so that a walk along the axis costs about one element
// evaluation a station. A station below the one before starts the element
// search of its vertex again. The road must not change while it is in use.
#include "geometry/element_sampler.h"

namespace vialtro {

class TRoad;
class TRoadPI;

class TAxisSampler {
public:
    explicit TAxisSampler(const TRoad& road);
    // The point at the station; false, with x and y 0, off the axis (before
    // the first vertex's station, after the last's, or on a road of fewer
    // than two vertices).
    bool At(double station, double& x, double& y);

private:
    const TRoad& FRoad;
    int FCount = 0;
    double FFirst = 0, FLast = 0;
    int FHint = 0;
    // The end station of vertex FEndVertex's group.
    int FEndVertex = -1;
    double FEnd = 0;
    // The vertex of the last station and what is kept of it.
    int FVertex = -1;
    const TRoadPI* FPI = nullptr;
    bool FGroup = false;
    int FElement = 0;
    double FStation = 0;
    int FSampled = -1;
    TElementSampler FSampler;
    bool FStraight = false;
    double FXth = 0, FPx = 0, FPy = 0;
};

}  // namespace vialtro
