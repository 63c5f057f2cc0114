#pragma once
// The plan-to-sections update: the cross-section set of a road set brought
// in line with the plan road's section stations. A missing set is made;
// every station gets its section (kept, renamed, moved, made or deleted by
// the options), takes the station's plan data (axis point, skew,
// dependence on a main road, oblique edge widths) and one of its lines,
// as a rule the ground, from the project's current terrain. The set is
// stamped with the road's build.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vialtro {

class TDiaPlace;
class TDiatomh;
class TProject;
class TRoad;

// Option bits of UpdateSectionsFromPlan.
inline constexpr int32_t psRebuild = 1;
inline constexpr int32_t psComposite = 2;
inline constexpr int32_t psGround = 4;
inline constexpr int32_t psStations = 8;
inline constexpr int32_t psChooseLine = 0x800;
inline constexpr int32_t psSilent = 0x1000;
inline constexpr int32_t psAuto = 0x4000;
// With psAuto: the sections edited by hand stay as the user left them (no
// ground, no computation, never deleted); the others are updated.
inline constexpr int32_t psKeepHandEdited = 0x8000;

// How existing sections are matched with the road's stations.
inline constexpr int32_t smByName = 1;
inline constexpr int32_t smByStation = 2;
inline constexpr int32_t smByAxisXY = 3;

// True when the update ran to its end and the terrain had no faulty
// triangles. Refusals and the terrain report go into Messages when given,
// else into message boxes; in silent mode the remarks on single sections
// go into Messages too (when given). Proceeding, when set, is called once
// the questions and the options dialog are past, before anything changes.
bool UpdateSectionsFromPlan(TProject& Project, int32_t RoadSetId, int32_t Options,
                            std::vector<std::string>* Messages = nullptr,
                            const std::function<void()>& Proceeding = {});

// The along-section width to an edge line (±51 pavement, ±101 deck) of a
// skewed section, and the station where the section line meets that edge.
void ObliqueEdgeWidth(const TDiaPlace& Place, int32_t LineId, double& Width, double& Station);

// The station's plan data copied into its section.
void SetSectionPlanData(TDiatomh& Section, const TDiaPlace& Place, const TRoad& Road);

}  // namespace vialtro
