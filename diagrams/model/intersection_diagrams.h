#pragma once
// What a calculated intersection writes into the width diagrams of its
// roads (pavement ±2, deck ±3): over the stretch of its corners every
// section station gets the width measured along its section line out to
// the corner curve, and the roads take their section widths from the
// diagrams again. The main road only for an at-grade intersection, the
// secondary road always, an access's helper roads from their corners and
// the secondary road's lines. The values just outside a rewritten stretch
// are kept; a second run gives the same diagrams.
#include "core/real_point.h"

#include <cstdint>

namespace vialtro {

class TDiagramma;
class TIntersection;
struct TQuarterRec;

// The main road's four diagrams; nothing for an access or without a
// calculated main road. A side is treated only when both its quarters are
// active.
void SyncIntersectionDiagramsMain(TIntersection& x);
// The secondary road's four diagrams (its stretches and corner points come
// from IntersectionSteps(); nothing while those are missing).
void SyncIntersectionDiagramsSec(TIntersection& x);
// One diagram D of one side of the main, respectively secondary, road:
// the stretch X1..X2 (the corner stations), the corners' first points P1,
// P2 with their stations Y1, Y2. The points inside the stretch are
// replaced, the diagram's values at its ends re-added.
void SyncMainDiagramSide(TIntersection& x, TDiagramma& D, double X1, double X2, double Y1, double Y2, TRealPoint P1,
                         TRealPoint P2);
void SyncSecDiagramSide(TIntersection& x, TDiagramma& D, double X1, double X2, double Y1, double Y2, TRealPoint P1,
                        TRealPoint P2);
// The pavement and deck diagrams of one side of one helper road rebuilt
// from scratch (TIntersection::HelperSideWidths).
void SyncIntersectionDiagramsHelper(TIntersection& x, int32_t HelpRoadId, int iQ, int Side, bool onStart, bool OnAxis,
                                    const TQuarterRec& R1, const TQuarterRec& R2);
// Both helper roads' diagrams, then their section widths from them; with
// DrawMiddleLines each helper road's middle line is also drawn into the
// plan drawing (the plan window asks for it with the Shift key).
void SyncWidthDiagramsHelpers(TIntersection& x, bool DrawMiddleLines);

}  // namespace vialtro
