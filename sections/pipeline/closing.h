#pragma once
// The closing of a section's work lines: each line of a family trimmed and
// shaped against the first line of its family's target family, so that it
// bounds an area with it; and the closings of whole families the section
// computation runs (any family, pavement layers, linings, soil-improvement
// troughs, excavation level, embankment material, topsoil), with their
// composite-section forms.
//
// A family's lines are taken in list order after sorting them, lines of
// another road (while CurRoad is not -1) and lines already used are
// skipped, and the first failure ends the family's closing (linings go on
// to the last). Every failure has put its message in the section's list.
#include <cstdint>
#include <functional>

namespace vialtro {

class TCurve;
class TDiatomh;

// The section's ground outline refilled with copies of the ground line's
// points.
void RefillGroundOutline(TDiatomh& section);

// main closed against the first line of its family's target family: a
// family kept as drawn only marks it used; a missing target (or main
// itself) is an error.
bool CloseCurve(TCurve& main, bool WithEmbado);

// The lines of family afcode, sorted by the family's rule (0 by id, 1 by
// height, others unsorted), each closed with the section's CalcWithEmbado;
// true when the family has none.
bool CalcGenCurves(TDiatomh& section, int32_t afcode);
// The pavement layers in order of calculation; Left and Right (1e9 and
// -1e9 to start) widen to the X range of every layer of the current road
// closed or closed before. True at once without layers or with a design
// outline of at most one point.
bool CalcOdostrosia(TDiatomh& section, double& Left, double& Right);

// The steps of the computation a composite closing takes before each
// sub-section's road (set in CurRoad): the walls of the road fixed in the
// outline, and the pavement sides of the road fixed. Either may be empty.
struct TCompositeRoadSteps {
    std::function<void(TDiatomh& section, TCurve& outline)> FixWalls;
    std::function<void(TDiatomh& section)> FixPavementSides;
};

// For every valid sub-section in join order while CalcOk holds: CurRoad
// its road, the steps, then CalcOdostrosia (CalcEpendysh without automatic
// linings) into CalcOk. The last CalcOk tested.
bool CalcOdostrosiaComposite(TDiatomh& section, TCurve& tp, const TCompositeRoadSteps& steps);
bool CalcEpendyseisComposite(TDiatomh& section, TCurve& tp, const TCompositeRoadSteps& steps);

// The linings: with WithAddItems and a typical-section computation
// (MeTypikh 1) AddAutoLinings runs first and its answer is part of the
// result. Each lining is tried silently first; one that fails is reported,
// or, in a computation from the typical section, extended to the design
// line's end on its side, closed again and reported with a warning or an
// error naming the side. Every lining is processed.
bool CalcEpendysh(TDiatomh& section, bool WithAddItems, const std::function<bool(TDiatomh&)>& AddAutoLinings = {});
// The soil-improvement troughs in id order.
bool CalcSkafes(TDiatomh& section);
// The excavation-level lines in id order against the design line, the
// excavation-level outline refilled from the ground outline first.
bool CalcSek(TDiatomh& section);
// The embankment-material lines the same way with their outline.
bool CalcKStrosT(TDiatomh& section);
// The ground outline refilled from the ground line; a topsoil line of
// fewer than two points deleted, one of more closed.
bool CalcFytika(TDiatomh& section);
// A composite section: every topsoil line shaped into the ground outline,
// then replaced by one line made of the outline's stretch between its first
// and last topsoil point, closed. False when no topsoil point is left in
// the outline.
bool CalcFytikaComposite(TDiatomh& section);

}  // namespace vialtro
