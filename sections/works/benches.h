#pragma once
// Benches: where a fill rests on steep ground, the ground under it is cut
// into steps (treads falling gently towards the higher end, vertical
// risers). A bench is a curve of the benches family whose points form the
// stepped line; it is closed against the bench outline, the ground outline
// with the design line joined into it. The bench options come from the
// section's set (the defaults outside a set); every width is scaled by the
// section's DxFactor and the tread slope by its KlisiFactor.
#include <cstdint>

namespace vialtro {

class TCurve;
class TDiatomh;
class TWorksClosing;

inline constexpr int32_t BenchFamily = 10;

// Removes the section's computed areas (every Kind but 1) whose work
// belongs to the family.
void DelEmbadaByfCode(TDiatomh& section, int32_t afCode);

// The bench outline anew: the ground outline's points, with the design line
// joined in as a lower outline when join is set; its limits recalculated.
void RebuildAnabPer(TDiatomh& section, bool join);

// Replaces the points of bench an (its first and last points are its ends)
// by its steps along the outline ap and makes it clockwise. A construction
// that fails (its message in the set's list) leaves the bench as the
// straight line between the two ends it had on entry; so do options whose
// horizontal or vertical step is not positive. A bench of fewer than two
// points is left as it is.
void CreateAnabSteps(TDiatomh& section, TCurve& an, TCurve& ap);

// The bench step of a simple section's computation: the benches' areas
// removed, the bench outline rebuilt, the benches of the current road
// marked not yet used and closed through the computation's family closing.
bool CalcAnabs(TDiatomh& section, TWorksClosing& closing);
// The same for a composite section: the design line of every road is
// joined into the bench outline in turn.
bool CalcAnabsComposite(TDiatomh& section, TWorksClosing& closing);

// Inserts benches of work aeCode on every fill span of a computed section
// where the ground is steep enough, builds their steps, computes the
// benches again into CalcOk and the computed columns. True when at least
// one bench was inserted; a bench never goes where one already lies.
bool AddAutoAnabs(TDiatomh& section, int32_t aeCode, TWorksClosing& closing);

// Rebuilds the steps of bench an between its ends placed on the bench
// outline, closes every bench again (CalcOk takes the result) and
// recomputes the computed columns.
void ReCreateAnab(TDiatomh& section, TCurve& an, TWorksClosing& closing);

}  // namespace vialtro
