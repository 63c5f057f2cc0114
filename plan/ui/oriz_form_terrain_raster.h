#pragma once
// The plan window's "Μετατροπή σε DEM" and "Μετατροπή σε TIN": the current
// terrain's network sampled into its raster, and its raster turned back
// into points (not triangulated).
#include <optional>

namespace vialtro {

class TOrizForm;
class TTerrain;
class TTerrainDEM2;

// The step of a raster of the terrain's network, asked as "Μετατροπή σε
// DEM" asks it; nothing, with the reason said, for a terrain without
// triangles, a cancelled question, a step that is no positive number or a
// raster too large.
std::optional<double> AskTerrainRasterStep(TOrizForm& Form, const TTerrain& T);
// The network sampled into Raster at that step, the progress shown; the
// terrain stays as it is.
void SampleTerrainRasterShown(TTerrain& T, double D, TTerrainDEM2& Raster);

void ConvertTerrainToDem(TOrizForm& Form);
void ConvertTerrainToTin(TOrizForm& Form);

}  // namespace vialtro
