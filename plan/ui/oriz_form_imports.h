#pragma once
// The plan window's imports of outside libraries and rasters: hatch pattern
// libraries, a road's diagrams from a text file, and rasters read through
// GDAL as terrain or as a geo-referenced image.
#include <cstddef>
#include <functional>
#include <string>

class QMenu;

namespace vialtro {

class TDrawing;
class TOrizForm;

// How a raster read through GDAL is placed.
enum class TGdalRasterKind { Image, Terrain };

// ".img", ".tif" and ".dem" (any letter case) are terrain, ".ecw" an image,
// a ".tif" of more than one band an image; anything else is tried as an
// image. BandCount answers the bands of a file (0 when it does not open);
// empty asks GDAL.
TGdalRasterKind GdalRasterKind(const std::string& FileName,
                               const std::function<int(const std::string&)>& BandCount = nullptr);
// The raster bands of a file through the program's GDAL; 0 when GDAL is
// not there or the file does not open.
int GdalRasterBandCount(const std::string& FileName);

// The error box of an import that read nothing while its reader said
// nothing: "Πρόβλημα κατά την ανάγνωση του αρχείου.".
void ReportNothingRead();
// All items of the drawing's layers, and the layers: what an import of
// drawing items changes.
size_t DrawingItemsAndLayers(const TDrawing& Drawing);

// "Διαγραμμίσεων": a .pat file chosen (starting in the folder used last,
// the first time in the CAD program's hatch folder or the export folder's
// "AutoCAD/Hatches"), checked, copied into the common resources folder
// (asking before it replaces a file of that name) and its patterns added
// to the program's list. A file that does not read changes nothing.
void ImportHatchPatterns(TOrizForm& Form);
// The folder the hatch import starts in (empty before the first use).
std::string& HatchPatternFolder();
// The first folder proposed: the CAD program's hatch file's folder, else
// the export folder's "AutoCAD/Hatches".
std::string DefaultHatchPatternFolder();

// "Διαγραμμάτων": a diagrams text file loaded into the current or chosen
// road's diagrams through the import dialog.
void ImportRoadDiagrams(TOrizForm& Form);

// The entries in the file menu's import sub-menu.
void AddImportEntries(TOrizForm& Form, QMenu& Import);

}  // namespace vialtro
