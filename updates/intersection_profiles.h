#pragma once
// The exchange of heights between the profiles of an intersection's two
// roads: mandatory points on each profile where the other road's axis and
// pavement edges cross it, at the other road's grade height; for an access
// also the branch's first grade line (or the check of the one it has) and
// the guide lines of its helper roads. Everything one exchange changes in
// a profile is one undo block of that profile's history.
#include "core/real_point.h"

#include <cstdint>

namespace vialtro {

class TIntersection;
class TLse;
class TProject;

// The exchange, started from the plan window or from the secondary road's
// profile (CallerRoadSetID -1) or from a helper road's profile (its road
// set id): then only that helper road is refreshed. Before the design
// grade lines that helper road's profile has are removed the user is
// asked; No keeps them and the exchange goes on. The outcome is told in a
// message box.
void SyncProfiles(TIntersection& x, int32_t CallerRoadSetID);
// Whether the secondary road has a profile with a ground line and a grade
// line; a missing profile or ground line is told in the current work
// window.
bool SecRoadLsePolyExists(TIntersection& x);
// The first grade line of an access's secondary road (JustCreatedPoly)
// from the main road's axis height A and side height S on it, or, when
// it has one, whether its height at the main road misses A by more than
// 0.1 m (GapExists).
void CreateProfilePolyOnSec(TIntersection& x, TRealPoint MainAxisOnSec, TRealPoint MainSideOnSec,
                            bool& JustCreatedPoly, bool& GapExists);
// The helper road's guide lines "..._Round" and "..._Leg" copied anew from
// the main and the secondary road's grade lines; nothing for no profile.
void ProjectSecAndRoundOnHelper(TIntersection& x, TLse* Lse);

// The access whose secondary road or helper road has the road set id, and
// the caller id the exchange takes for it (-1 for the secondary road);
// nothing when none.
TIntersection* AccessOfProfileRoad(TProject& Project, int32_t RoadSetId, int32_t& CallerRoadSetID);

// Registers the exchange with the intersections' steps.
void RegisterIntersectionProfiles();

}  // namespace vialtro
