#pragma once
// The culverts of a road computed again after a calculation of the road,
// inside one slope bracket. What the culverts read of the road (its axis
// vertex by vertex, the lines they stand on, the grade and cross-slope
// diagrams, the ground, the superelevation options) is kept after each
// batch; the next batch compares it with the road as it is now, finds the
// stations and the plan area where the road changed, and computes again
// only the culverts that reach them (and every culvert not complete), so
// that each ends as a calculation of all of them would leave it.
#include "road/road_services.h"

#include <limits>
#include <vector>

namespace vialtro {

class TOrzTexniko;
class TRoad;

// Where the road changed since the basis: everything, or station ranges
// and a plan box.
struct TTexnikaChange {
    bool Everything = false;
    struct TRange {
        double From, To;
    };
    std::vector<TRange> Stations;
    bool HasBox = false;
    double MinX = std::numeric_limits<double>::infinity(), MinY = MinX;
    double MaxX = -std::numeric_limits<double>::infinity(), MaxY = MaxX;

    void AddStations(double From, double To) { Stations.push_back({From, To}); }
    void AddPoint(double X, double Y);
    // Whether a culvert must be computed again: not complete, or its
    // stations or its reach on the plan meet the change.
    bool Reaches(const TOrzTexniko& Texniko) const;
};

// The change between the basis the road keeps and the road now (as
// TakeTexnikaBasis would take it); everything without a basis.
TTexnikaChange TexnikaChangeSince(const TRoadTexnikaBasis* Was, const TRoadTexnikaBasis& Now);

// What the road's culverts read now.
std::unique_ptr<TRoadTexnikaBasis> TakeTexnikaBasis(const TRoad& Road);

// The road's land-take lines back from the sections once, the culverts
// that the change reached (all with Full or without a basis) computed
// again, the basis kept, and the lines cut at every complete culvert.
void RecalcRoadTexnika(TRoad& Road, bool Full);

}  // namespace vialtro
