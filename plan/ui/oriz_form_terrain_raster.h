#pragma once
// The plan window's "Μετατροπή σε DEM" and "Μετατροπή σε TIN": the current
// terrain's network sampled into its raster, and its raster turned back
// into points (not triangulated).
namespace vialtro {

class TOrizForm;

void ConvertTerrainToDem(TOrizForm& Form);
void ConvertTerrainToTin(TOrizForm& Form);

}  // namespace vialtro
