#pragma once
// The program's two scale libraries: a folder tree of value lists
// (numerical scales) and one of colour lists (colour scales), each with the
// built-in folders and lists made at start-up as system items and the
// user's own read from "Scales/NumericalScales.txt" and
// "Scales/ColorScales.txt" of the language library folder and written back
// at exit. Six built-in lists are the defaults of the terrain colour
// mappings; four stand-alone lists serve the demonstration tracks.
//
// The library files are text chunk files: a "Group" (id 0) holds its
// "Name" (1), sub-groups (0) and lists "List" (2); a list holds its "Name"
// (0) and one "Value" (1) per limit ("-INF", "+INF" or the number) or
// colour (with "Red" 0, "Green" 1, "Blue" 2).
#include "terrain/scale_lists.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vialtro {

extern std::unique_ptr<TListOfRealsGroup> NumericalScaleLibrary;
extern std::unique_ptr<TListOfColorsGroup> ColorScaleLibrary;
// Built-in lists owned by their folders; nullptr before the libraries exist.
extern TListOfReals* DefaultAspectValues;
extern TListOfReals* DefaultElevationValues;
extern TListOfReals* DefaultSlopeValues;
extern TListOfColors* DefaultAspectColors;
extern TListOfColors* DefaultElevationColors;
extern TListOfColors* DefaultSlopeColors;
extern std::unique_ptr<TListOfReals> DemoTerrainValues1, DemoTerrainValues2;
extern std::unique_ptr<TListOfColors> DemoTerrainColors1, DemoTerrainColors2;

void CreateBuiltInNumericalScales();
void CreateBuiltInColorScales();
void FreeBuiltInNumericalScales();
void FreeBuiltInColorScales();

// The folder of the two files, and the files. The language library folder
// unless a caller sets another (tests).
extern std::filesystem::path ScaleLibraryFolder;
std::filesystem::path NumericalScalesFile();
std::filesystem::path ColorScalesFile();

// The user's file merged into the library; a missing file merges nothing.
// A file that cannot be read is told in a warning, merges nothing, and is
// then never written over at exit, so that the user's lists in it stay.
void LoadNumericalScaleLibrary();
void LoadColorScaleLibrary();
// The user part of the library to its file (its folder made when
// missing); false, with a warning, when it cannot be written or when the
// file could not be read at start-up.
bool SaveNumericalScaleLibrary();
bool SaveColorScaleLibrary();

// A library's whole content replaced by an edited copy (the library
// dialogs): the default lists are found again by folder and name.
void ReplaceNumericalScaleLibrary(const TListOfRealsGroup& Copy);
void ReplaceColorScaleLibrary(const TListOfColorsGroup& Copy);
// The six default lists found by their folders and names.
void ResolveDefaultScaleLists();

// A library file read into a new root folder; false, with the chunk
// error's message in a warning, when it is not a library file.
bool ReadValueListsFile(const std::filesystem::path& FileName, std::unique_ptr<TListOfRealsGroup>& Group);
bool ReadColorListsFile(const std::filesystem::path& FileName, std::unique_ptr<TListOfColorsGroup>& Group);
bool WriteValueListsFile(const std::filesystem::path& FileName, const TListOfRealsGroup& Group);
bool WriteColorListsFile(const std::filesystem::path& FileName, const TListOfColorsGroup& Group);

}  // namespace vialtro
