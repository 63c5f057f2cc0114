#pragma once
// The updates between a road set's plan road and its longitudinal profile.
//
// UpdateProfileFromPlan makes the profile's stations those of the road,
// samples the current terrain along the axis into the current ground line
// (or a new one named after the terrain) and under the pavement and deck
// edges into four named ground lines, and stamps the profile with the
// road's build; a missing profile is created. When the stations change, no
// ground line is lost: the edge lines are sampled again under their edges,
// a line named after a terrain from that terrain, and every other line is
// carried to the new stations by place (CarryToStations, over the stations
// the road set's design kept) with a message naming it.
// Options are bits (member n is 2^n): 2 ground, 5 grade line, 6 pavement
// edges, 7 deck edges, 10 structures, 12 no question, 16 a new ground line
// (with the ground), 20 a plan edit's update: the lines the terrains give
// keep their heights at the stations that kept their place where the
// terrain gives them still (to the millimetre). The
// grade line is rebuilt from the road set's grade diagram when the road set
// has one, and runs from the road's start to its end when it did before the
// edit (the diagram's ends carried out along their grades, or cut); the
// structures travel once the profile keeps structures of its own.
//
// UpdatePlanFromProfile stamps the road with the profile's grade line.
//
// Refusals and reports go into Messages when given, else into message boxes.
#include "document/road_set_design.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TProject;

struct TCarriedHeight {
    double y = 0;
    bool Valid = true;
};
// The chainage on an axis, given by its stations, of a point of the plan:
// that of the point's foot on the nearest stretch between two stations
// (held to the axis's ends); a point at a station (within a micrometre)
// takes the station's own chainage.
double ChainageOnAxis(const std::vector<TAxisPlace>& Axis, double X, double Y);
// The heights of a ground line at the old stations (chainages OldStations
// of the old axis, whose stations with their places are OldAxis) carried
// to the New stations by place: each takes the old line's height at the
// old chainage of its own point, between the old stations in proportion
// and beyond the line's ends its end heights. A new station at the place
// of an old one keeps that station's height exactly. Without an old axis,
// each is read at its own chainage.
std::vector<TCarriedHeight> CarryToStations(const std::vector<TAxisPlace>& OldAxis,
                                            const std::vector<double>& OldStations,
                                            const std::vector<TCarriedHeight>& Heights,
                                            const std::vector<TAxisPlace>& New);

bool UpdateProfileFromPlan(TProject& Project, int32_t RoadSetId, uint32_t Options,
                           std::vector<std::string>* Messages = nullptr);
// True when the road has stations and a profile. Unused is a flag callers
// pass that nothing reads.
bool UpdatePlanFromProfile(TProject& Project, int32_t RoadSetId, bool GradeLine, bool Unused, bool Structures);

}  // namespace vialtro
