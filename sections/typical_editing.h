#pragma once
// What a section curve edited in the typical-section view asks of the
// typical section behind that view: a point inserted into a curve becomes a
// point of the module that built the curve, a moved point rewrites the
// definition of its typical point, and a newly drawn curve becomes a module
// of the level being edited. The typical sections register the answers at
// start-up; while nobody has, the curve is edited as in any other section.
#include "sections/sec_point.h"

#include <cstdint>
#include <memory>

namespace vialtro {

class TCurve;
class TDiatomh;

class TTypicalEditing {
public:
    virtual ~TTypicalEditing() = default;
    // Whether ref names a point of a module of section's typical section.
    virtual bool HasTypPoint(const TDiatomh& section, const TTypPointRec& ref) const = 0;
    // The reference of point 0 of module 0 of that level of that
    // carriageway; the empty reference when there is none.
    virtual TTypPointRec LevelFirstPoint(const TDiatomh& section, int32_t odoId, int32_t lvlId) const = 0;
    // A new module point at (x, y) before (position 1) or after (2) the one
    // ref names; its reference, the empty one when none was made.
    virtual TTypPointRec AddModulePoint(TDiatomh& section, const TTypPointRec& ref, int32_t position, double x,
                                        double y) = 0;
    // The module point ref names redefined so that it lies at (x, y); false
    // when there is no such point or the place is not finite.
    virtual bool UpdateModulePoint(TDiatomh& section, const TTypPointRec& ref, double x, double y) = 0;
    // A module for aCurve in the level being edited, placed from BasePnt's
    // typical point (the level's axis when it has none); false, nothing
    // changed, when no level is being edited or the curve has no point.
    virtual bool ConvertCurveToModule(TDiatomh& section, TCurve& aCurve, const TSecPoint* BasePnt) = 0;
};

// The registered answers; nullptr while none are.
TTypicalEditing* TypicalEditing();
// Replaces the registered answers (nullptr removes them); the former ones.
std::unique_ptr<TTypicalEditing> SetTypicalEditing(std::unique_ptr<TTypicalEditing> editing);

}  // namespace vialtro
