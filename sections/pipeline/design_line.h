#pragma once
// The design line of a section fitted into its ground: the design outline
// made from the ground outline, the design line trimmed and joined into it
// (without areas in the first pass of the computation, with them in the
// second), the earthwork state of each side decided from the line's
// innermost points when the section is not built whole from its typical
// section, and the outlines of the benches and of unsuitable material
// prepared from the result.
namespace vialtro {

class TSectionComputation;

// The design line of a simple section; success. A design line that has at
// most one point, or that lies wholly on the ground, is no design line:
// the outlines follow the ground and the result is success.
bool CalcTex(TSectionComputation& c);

// The design line of the current road (CurRoad) of a composite section:
// trimmed against a copy of the design outline with the road's walls
// fixed, cut at the active walls it crosses, then trimmed and joined into
// the design outline with areas. True at once for a road without one.
bool CalcTexComposite(TSectionComputation& c);
// A composite section whose roads share one design line: the design lines
// of several roads first joined into design curves over the whole section,
// the line's road changes marked, each road's part computed in join order while CalcOk
// holds, the splitters below the design line placed at the road changes
// (the unlocked ground splitters dropped, the locked ones given their
// neighbour roads again). CalcOk.
bool CalcTexSingleComposite(TSectionComputation& c);
// A composite section whose roads keep their own design lines: for each
// road in join order while CalcOk holds, its design line computed, then
// its excavation-level and embankment-material lines closed against it,
// and splitters below the design line put at its ends. CalcOk.
bool CalcTexAndKStrosTMultiComposite(TSectionComputation& c);

}  // namespace vialtro
