#pragma once
// The file-type lists of the open and save dialogs, built once at start-up in
// the start-up language. A list is pairs of a description and a pattern list,
// all separated by "|"; a pattern list holds patterns separated by ";". The
// descriptions are translated, the patterns never. A caller that needs the
// index of the chosen entry counts the pairs.
#include <string>

namespace vialtro {

extern std::string FilterText, FilterCsv, FilterExcel;
extern std::string FilterTextCsvAll, FilterTextAll, FilterCsvTextAll;
extern std::string FilterProject, FilterProjectImport;
extern std::string FilterGroundPointsCsv, FilterSectionGroundPointsCsv;
extern std::string FilterRoadPolygonCsv, FilterRoadPolygonS01;
extern std::string FilterProfile, FilterSectionDataCsv, FilterSuperelevation, FilterWideningCsv;
extern std::string FilterSectionLinesCsv, FilterSectionDrawings, FilterSectionDrawingsCsv;
extern std::string FilterSectionDiagramsCsv, FilterSectionPercentagesCsv, FilterProfileAscii;
extern std::string FilterXml, FilterResourceConfig;
// The drawing's ASCII files for the save dialog and for the open dialog
// (whose description names no pattern), each with CSV as a second entry.
extern std::string FilterDrawingAsciiSave, FilterDrawingAsciiOpen;
// The first entry of FilterDxf is the 2007 flavour, the second the 2000 one.
extern std::string FilterDxf, FilterPdf, FilterObj, FilterGltf, FilterKml, FilterHatchPatterns;
extern std::string FilterBitmap, FilterImages;
extern std::string FilterVideoStates, FilterVideoFrames, FilterVideo, FilterLanguage;

// Builds every filter, translating as it goes.
void BuildFileFilters();

// A filter of the program ("Description|*.a;*.b|...") as Qt writes it
// ("Description (*.a *.b);;...").
std::string QtFilterText(const std::string& filter);

}  // namespace vialtro
