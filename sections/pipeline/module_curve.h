#pragma once
// A module of a typical section turned into a section curve at the
// section's station.
#include <string>

namespace vialtro {

class TCurve;
class TDiatomh;
class TTypikh;
class TTypModule;

// aCurve takes the module's codes, side and snapping mode and one point per
// module point, each placed from its definition, linked to its typical
// point and carrying its marks. Empty on success, else the reason with the
// place of the point that could not be placed (the points before it stay).
std::string ConvertModuleToCurve(TDiatomh& section, TTypikh& typ, TTypModule* aMod, TCurve* aCurve);

}  // namespace vialtro
