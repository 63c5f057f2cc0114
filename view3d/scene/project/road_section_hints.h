#pragma once
// The 3D view's hints of the plan roads' cross sections: when the pointer
// rests on a road model's cross-section line, the road's station of that
// section tells its name, chainage, angle, cross slopes, pavement and deck
// edges and grade, with a small picture of the section beside them.
#include "engine/vector_types.h"

#include <cstdint>

namespace vialtro {

class TGrx3d;
class THintLayoutCell;
class TProjectRoadModel;

// The cross-section line of the current object's road models nearest the
// ray (origin in the view's world frame) on the screen, at most 6 pixels
// from it and the nearest along the ray among those; false when none.
bool CrossSectionUnderRay(TGrx3d& View, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                          TProjectRoadModel*& Model, int32_t& Section);

// The section's picture in a hint cell: its axis and curves scaled into
// the cell, y upwards; nothing without the section.
void DrawSectionHintPicture(const TProjectRoadModel& Model, int32_t Section, const THintLayoutCell& Cell);

// The view's road hints come from the stations of the plan roads.
void InstallRoadSectionHints(TGrx3d& View);

}  // namespace vialtro
