#pragma once
// A module of a typical section turned into a section curve at the
// section's station.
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

// A module made of aCurve in the typical section's level being edited:
// the curve's codes, no snapping, the level's side, each point fixed by its
// offsets from the point before it (the first from BasePnt's typical point
// when it has one, else from the level's axis). The curve loses its
// snapping and refers to the module; nothing without a level being edited.
void ConvertCurveToModule(TTypikh& typ, TCurve& aCurve, const TSecPoint* BasePnt);
// The module aCurve refers to moved by (xOfs, yOfs), its first point
// referred to BasePnt's typical point first when it has one, and the curve
// moved with it; nothing when the module is not found.
void RegenModuleFromCurve(TTypikh& typ, TCurve& aCurve, double xOfs, double yOfs, const TSecPoint* BasePnt);

}  // namespace vialtro
