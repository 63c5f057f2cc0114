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
// carried to the new stations (CarryToStations) with a message naming it.
// Options are bits (member n is 2^n): 2 ground, 5 grade line, 6 pavement
// edges, 7 deck edges, 10 structures, 12 no question, 16 a new ground line
// (with the ground). The
// grade line is rebuilt from the road set's grade diagram when the road set
// has one; structures travel once the profile keeps structures of its own.
//
// UpdatePlanFromProfile stamps the road with the profile's grade line.
//
// Refusals and reports go into Messages when given, else into message boxes.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TProject;

// A profile station as a ground line is carried by: its chainage and name.
struct TCarriedStation {
    double x = 0;
    std::string Name;
};
struct TCarriedHeight {
    double y = 0;
    bool Valid = true;
};
// The heights of a ground line at the Old stations carried to the New
// ones: a station that kept its name keeps its height; one between two such
// stations takes the height of the old line at the old chainage that lies
// in the same proportion between them; one before the first or after the
// last, at its chainage shifted as the nearest of them moved; with no name
// kept, at its own chainage. Beyond the old line's ends, its end heights.
std::vector<TCarriedHeight> CarryToStations(const std::vector<TCarriedStation>& Old,
                                            const std::vector<TCarriedHeight>& Heights,
                                            const std::vector<TCarriedStation>& New);

bool UpdateProfileFromPlan(TProject& Project, int32_t RoadSetId, uint32_t Options,
                           std::vector<std::string>* Messages = nullptr);
// True when the road has stations and a profile. Unused is a flag callers
// pass that nothing reads.
bool UpdatePlanFromProfile(TProject& Project, int32_t RoadSetId, bool GradeLine, bool Unused, bool Structures);

}  // namespace vialtro
