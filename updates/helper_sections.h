#pragma once
// The cross sections of an access's helper road against its stations: when
// they agree, the section set records the road's build, so that the
// sections count as built from the current alignment. Registered at
// start-up as the intersection's section step (RegisterUpdateHub).
#include <cstdint>

namespace vialtro {

class TProject;

// For the road set helpRoadid (its ordinary cross-section set, else its
// composite one): the sections agree with the plan road's stations when
// there are as many, the last section lies within 0.001 m of the road's
// end, and each section's station and plan point lie within 0.001 m of its
// station's, every station with a finite section-line point. When they
// agree the set takes the road's build number and date, and true is
// answered; otherwise one log line names the road and nothing changes. A
// road set without sections or plan road, or an empty section index (there
// is nothing to compare), changes nothing.
bool UpdateHelperSecIfNeeded(TProject& project, int32_t helpRoadid);

}  // namespace vialtro
