#pragma once
// The updates between a road set's plan road and its longitudinal profile.
//
// UpdateProfileFromPlan makes the profile's stations those of the road,
// samples the current terrain along the axis into the current ground line
// (or a new one named after the terrain) and under the pavement and deck
// edges into four named ground lines, and stamps the profile with the
// road's build; a missing profile is created. Options are bits (member n is
// 2^n): 2 ground, 5 grade line, 6 pavement edges, 7 deck edges, 10
// structures, 12 no question, 16 a new ground line (with the ground). The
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

bool UpdateProfileFromPlan(TProject& Project, int32_t RoadSetId, uint32_t Options,
                           std::vector<std::string>* Messages = nullptr);
// True when the road has stations and a profile. Unused is a flag callers
// pass that nothing reads.
bool UpdatePlanFromProfile(TProject& Project, int32_t RoadSetId, bool GradeLine, bool Unused, bool Structures);

}  // namespace vialtro
