#pragma once
// Lines drawn with a composite line pattern (vcTLinePattern with Composite
// set): the fences, kerbs and symbol lines of the road drawings. vcEnd hands
// a line, strip or loop whose current pattern is composite (with shapes, or
// an axis other than solid) to vcDrawCompositeLine, which lays the pattern
// along the polyline buffer of vcImmediateBuffers in world coordinates: the
// axis as dashes (nested vcpmLines) or solid (one strip), and the pattern's
// shapes through vcDrawShape. Every length of the pattern is multiplied by
// LinePatternScale; LinePatternInvert mirrors the shapes to the other side.
//
// Dash styles: LineStyle 0 runs the pattern on across the vertices, so
// dashes continue round corners; any other LineStyle starts it afresh on
// every segment, centred on half the first dash, and draws a segment shorter
// than one repetition whole.
//
// Limits: a pattern that cannot advance (a repetition of zero or negative
// length, a scale of 0, no segments) or that would need more than
// vcMaxCompositeSteps dashes on one primitive draws its axis solid; shapes
// without a positive repeat distance are placed once each, and shapes that
// would be placed more than vcMaxCompositeSteps times are left out. No input
// makes the walk loop for ever.
#include <cstdint>

namespace polyra {

constexpr int64_t vcMaxCompositeSteps = int64_t(1) << 20;

// Draws the polyline buffer (Kind 2, 3 or 4: the polyline of lines, a strip
// or a loop, a loop's first point repeated at its end) with the current
// composite pattern. The nested primitives draw one-pixel points, solid
// lines and plain fills; the point size, the pattern and the hatch pattern
// are restored afterwards.
void vcDrawCompositeLine(int32_t Kind);

}  // namespace polyra
