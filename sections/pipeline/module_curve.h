#pragma once
// A module of a typical section turned into a section curve at the
// section's station.
#include "sections/typical/typ_editing.h"

#include <string>

namespace vialtro {

class TCurve;
class TDiatomh;
class TSecPoint;
class TTypikh;
class TTypModule;

// aCurve takes the module's codes, side and snapping mode and one point per
// module point, each placed from its definition, linked to its typical
// point and carrying its marks. Empty on success, else the reason with the
// place of the point that could not be placed (the points before it stay).
std::string ConvertModuleToCurve(TDiatomh& section, TTypikh& typ, TTypModule* aMod, TCurve* aCurve);

// A curve made a module of the level being edited: ConvertCurveToModule
// of sections/typical/typ_editing.h.
// The module aCurve refers to moved by (xOfs, yOfs), its first point
// referred to BasePnt's typical point first when it has one, and the curve
// moved with it; nothing when the module is not found.
void RegenModuleFromCurve(TTypikh& typ, TCurve& aCurve, double xOfs, double yOfs, const TSecPoint* BasePnt);

}  // namespace vialtro
