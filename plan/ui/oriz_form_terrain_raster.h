#pragma once
// The plan window's "Μετατροπή σε DEM" and "Μετατροπή σε TIN": the current
// terrain's network sampled into its raster, and its raster turned back
// into points (not triangulated).
#include <functional>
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

// Run's change of the terrain's kind (a conversion, an emptied raster) as
// one step of the plan's history named Caption, which gives back the
// terrain and what the plan showed of it; the terrain's view settings as
// new, the companion windows and the view brought up to date.
void TerrainKindStep(TOrizForm& Form, TTerrain& T, const char* Caption, const std::function<void()>& Run);

void ConvertTerrainToDem(TOrizForm& Form);
void ConvertTerrainToTin(TOrizForm& Form);

}  // namespace vialtro
