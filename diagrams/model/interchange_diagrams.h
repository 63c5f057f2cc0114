#pragma once
// What a calculated interchange writes into the diagrams of its two roads:
// the main road's cross slope carried onto the diverging road at the
// junction, and the gore's widths in the width diagrams of both roads.

namespace vialtro {

class TDiagramma;
class THoriz;
class TInterchange;
class TRoad;

// The cross slope of the main road's interchange side written into the
// first (or, for a diverging road that ends at the junction, the last)
// points of the diverging road's two cross-slope diagrams; nothing unless
// both roads and the interchange are calculated. A diagram with too few
// points is left as it is.
void SyncEpiklDiagrams(TInterchange& inter);
// SyncEpiklDiagrams for every calculated interchange of the plan whose main
// or diverging road is of the road set (after that road set's cross-slope
// diagrams changed).
void SyncEpiklDiagramOnInterchange(THoriz& plan, int roadSetId);

// Replaces the points of G strictly between a and b by the distance from
// R's axis of the gore centre line at each station of R there (stations
// where the centre line has no point add nothing).
void FillDiagramFromZebra(const TInterchange& inter, TDiagramma& G, const TRoad& R, double a, double b);

// The gore's pavement and deck widths in the width diagrams of the
// interchange side of the main road and of the facing side of the diverging
// road.
void FixIntersectionDiagramms(TInterchange& inter);

// After the plan's calculation, for every interchange whose roads' lines
// must be cut again: the speed-change lane lines of the previous
// calculation deleted first (for all of them), then each one's gore edges
// cut, its cross slope carried over, the lane line of a weaving neighbour
// that has none and is not itself due, and its own lane line.
void CutInterchangesParLines(THoriz& plan);

}  // namespace vialtro
