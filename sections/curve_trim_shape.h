#pragma once
// The trim-and-shape of a section's work line against the line that bounds
// it, by the rules of the line's family: a family that keeps its lines as
// drawn only measures them; one that splits cuts every line of the id into
// the pieces above or below the bounding line; the others cut the line's
// ends. The closed shapes of the shaping family are shaped into the line
// first, the pieces are measured against the bounding line and, by the
// family's join way, joined into it, and the lined ditches resting on the
// line are shaped after it. The design line has its own stages: the first
// also cuts it at the active walls, the second only trims and joins it,
// and the composite form shapes and trims it for a composite section.
//
// Every function answers false after a failure, with the failing step's
// message in the section's message list.
#include <cstdint>

namespace vialtro {

class TCurve;

// Trim functions of a family; any other value trims like tfTrim.
inline constexpr int32_t tfTrim = 0;
inline constexpr int32_t tfSplit = 1;
inline constexpr int32_t tfAsIs = 2;

// main trimmed and shaped against LCurve by its family's trim function and
// join way; with WithEmbado the areas are made; without MarkUsed the
// shaping and snapped lines are left for the next line of the computation.
bool TrimAndShapeCurve(TCurve& main, TCurve& LCurve, bool WithEmbado, bool MarkUsed);
// The same with the trim function, join way, trim side, search orders and
// depths given; the trim reports its failures only WithErrors, a failed
// shaping of a split line is the result, and the shaping and snapped lines
// stay used.
bool TrimAndShapeCurveManual(TCurve& main, TCurve& LCurve, int32_t TargetTrimFunction, int32_t TargetJoinWay,
                             int32_t TrimSide, int32_t FSOrder, int32_t LSOrder, int32_t FDepth, int32_t LDepth,
                             bool WithErrors, bool WithEmbado);

// The design line, first stage: shaped, trimmed to LCurve, cut at every
// active wall that crosses it (its points' sides then set from the main
// axis), trimmed again and joined by its join way; no areas.
bool TrimAndShapeTexFirstStage(TCurve& main, TCurve& LCurve, bool WithEmbado, bool MarkUsed, bool CommonRoad);
// The design line, second stage: trimmed to LCurve, its areas made with
// WithEmbado, joined by its join way.
bool TrimAndShapeTexSecondStage(TCurve& main, TCurve& LCurve, bool WithEmbado, bool MarkUsed, bool CommonRoad);
// The design line of a composite section: shaped, then as the second
// stage.
bool TrimAndShapeTexComposite(TCurve& main, TCurve& LCurve, bool WithEmbado, bool MarkUsed, bool CommonRoad);

}  // namespace vialtro
