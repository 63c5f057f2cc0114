#pragma once
// The elevation-ramp fill of a terrain triangle on the drivers that render
// it tile by tile from the printer's prepared triangle.
#include <cstdint>

namespace vialtro {

class TGenericOutput;
class TTerrainPrinter2d;

// False when the driver has no such fill (the caller fills the triangle
// itself).
bool PrintTerrainTriangleImage(TGenericOutput& Output, TTerrainPrinter2d& Printer, int32_t Index, const double X[3],
                               const double Y[3]);

}  // namespace vialtro
