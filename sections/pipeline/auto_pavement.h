#pragma once
// The pavement and the side slopes of a section computed whole from its
// typical section: the carriageways and slope sets are chosen per side
// (those the section keeps, or the typical section's defaults tried in
// fill and in cut in the order the set prefers), the pavement layers are
// built and each side's slope computed; a side that fails the first kind
// is built again with the other one.
namespace vialtro {

class TSectionComputation;

// A single road; false at once for a section not computed from its
// typical section or with two branches. asIs keeps the section's
// carriageways and slope sets.
bool AutoOdostrosiaPranhNew(TSectionComputation& c, bool asIs);
// Two branches: the pavement of each branch from its outer and inner
// carriageways, the two design lines joined where their inner segments
// meet; false at once without two branches.
bool AutoOdostrosiaPranh2KladoiNew(TSectionComputation& c, bool asIs);

}  // namespace vialtro
