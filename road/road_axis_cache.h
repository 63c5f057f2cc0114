#pragma once
// TRoad::TAxisCache: the axis points and directions found while a road's
// standard lines are rebuilt, by station, so that the lines, which share
// most of their stations, evaluate each axis point once.
#include "road/road.h"

#include <unordered_map>

namespace vialtro {

struct TRoad::TAxisCache {
    struct TEntry {
        double X, Y, Az;
        int Koryfi;
    };
    std::unordered_map<double, TEntry> Points;
};

}  // namespace vialtro
