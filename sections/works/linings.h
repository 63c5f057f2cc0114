#pragma once
// Curves generated from settings of the typical section or of a batch form:
// the slope linings of the carriageways, the soil-improvement trough under
// the works and the metal barriers at the carriageway's edge. Generated
// linings and barriers are removed by the next computation with a typical
// section (AutoRemove); the improvement stays.
#include "geometry/section_constants.h"

#include <array>
#include <cstdint>
#include <string>

namespace vialtro {

class TCurve;
class TDiagrammata;
class TDiatomh;
class TMso;
class TSecPoint;
class TTypikh;
class TTypOdostrosia;
class TWorksClosing;

inline constexpr int32_t LiningFamily = 13;

// A lining of thickness paxos parallel to the design outline next to pnt
// (a point of a section curve) on side aSide (1 left, 2 right), following
// the design line (with withOdo also the pavement layers and the lined
// ditches and barriers), its inner end cut at the line through pnt along
// the pavement (OdoEpikl) or at cross slope EpiklNum; the inner end point
// gets aDim, pnt closes it and the point next to it records the
// carriageway aOdoId. nullptr: silently for a thickness of 0 or less, with
// an error for a section not computed or a lining that could not be made
// (then nothing is left of it).
TCurve* AddParalEpendysh(TDiatomh& section, int32_t aeCode, double paxos, const TSecPoint& pnt, int32_t aSide,
                         bool withOdo, bool OdoEpikl, double EpiklNum, TDimSet aDim, int32_t aOdoId);

// The slope linings of the carriageways OdoLid and OdoRid of the typical
// section: the generated linings of the last time removed, then per side a
// parallel lining or one drawn by its list of slopes from its reference
// point. False when a side's lining could not be made (its message in the
// set's list): a missing reference point, or a step whose slope or width is
// undefined at the section's station.
bool AddAutoEpendyseis(TDiatomh& section, const TTypikh& typ);

// A soil-improvement trough under the reference curve: its bottom (parallel
// to the ground line, or through the axis at the ground's or a diagram's
// height less the depth) cut at the two side slopes, which start on the
// ground outline. False without a message when the reference curve, a side
// slope or the ground outline is missing; with an error (nothing added)
// when the bottom meets neither side slope; with a warning (the curve kept,
// the section marked not computed) when it misses one of them. A diagram
// value is negated when the record asks for it; an undefined one adds
// nothing.
bool AddAutoExyg(TDiatomh& section, const TAutoExygRec& eRec, const TDiagrammata* diagrams);

// The barrier of side aSide (1 left, 2 right) at the section's barrier
// point, drawn from the set's barrier definition of that side with its
// widths scaled for an oblique section; nullptr, the side's curve id
// cleared, when the barrier point is undefined.
TCurve* AddMSOCurve(TDiatomh& section, const std::array<TMso, 2>& mso, int32_t aKlados, int32_t aSide);

// The barrier point of the carriageway's side (1 left, else right) from the
// first point of its generic level's first module, evaluated at the
// section's station; a generic level without modules first gets one of the
// set's barrier work with a point beside the edge of the carriageway's
// first level (0.3 outside a lined ditch or barrier module, else 0.6). The
// evaluation's message, empty when fine.
std::string CalcMsoPos(TDiatomh& section, TTypikh& typ, TTypOdostrosia& aOdo, const std::array<TMso, 2>& mso);

// The barrier of the carriageway's side drawn at the section's barrier
// point (placed from the first level when still undefined), linked to the
// generic level's first module. Always empty.
std::string AddAutoMSO(TDiatomh& section, TTypOdostrosia& aOdo, int32_t aKlados, const std::array<TMso, 2>& mso);

// The typical section's selected drawings of branch aKlados (1 to 3) as
// curves of the section, each module placed by the computation and
// resting on the curve of the module it snaps to; nothing when the
// selection does not apply to sections of this many branches. Empty, or
// the message to report ("no selected drawings", or why a module could not
// be placed, which stops the walk).
std::string AddEpilSxedia(TDiatomh& section, TTypikh& typ, int32_t aKlados, TWorksClosing& closing);

}  // namespace vialtro
