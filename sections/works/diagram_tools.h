#pragma once
// Diagrams built for a section set: the typical-section diagrams from the
// road's, the missing standard diagrams of the road, the existing road's
// cross slopes from the sections' ground and the cross slopes from the
// superelevation.
#include <cstdint>

namespace vialtro {

class TDiagrammata;
class TSec;

// The typical-section diagrams anew: a copy of every road diagram that has
// points, named with "(T)" (the design line's copy with two points of 2
// over the range met so far), then the missing standard diagrams over the
// whole range. The middle of the range, rounded to a whole number.
double MakeTypDiagrammata(const TDiagrammata& road, TDiagrammata& typ);

// The missing standard diagrams of the road, named with " (O)", over the
// range of its diagrams of more than one point (all stations without one).
void MakeFakeDiagrammata(TDiagrammata& road);

// The diagram dcNewCode anew from the ground of every section of the set:
// the slope in percent from the axis to the offset that diagram dcCode
// gives there (to the left for a negative code). Sections without a value
// are skipped; those without ground are counted in the message shown.
void CreateYfistEpikliseis(const TSec& set, TDiagrammata& road, int32_t dcCode, int32_t dcNewCode);

// The cross-slope diagrams -4 and 4 anew from the superelevation diagram
// (16): the superelevation over the rail distance in percent on the side
// it raises, 0 on the other. False, both left empty, without a
// superelevation diagram with points or with a rail distance that is not
// positive.
bool CreateEpikliseisFromSuperElevation(TDiagrammata& road, double RailDistance);

}  // namespace vialtro
