#pragma once
// The program's hatch patterns and the .pat files they come from.
//
// The system list, shared by every project from start-up to exit, owns its
// patterns: the three "Basic" ones (by layer, none, solid), then the patterns
// of the program's own library Kestomar.pat and of every other .pat file of
// the common resources folder, each in the namespace of its file's base
// name. The internal patterns (volume cuttings and fillings, islands, the
// dock site of drawable panels) have an empty namespace and are not listed.
//
// The .pat files written here are in the system's ANSI code page with CR LF
// line ends: a comment header, then per pattern "*" + name and one line per
// hatch line: angle in degrees, origin X and Y, DX, DY and the dashes.
#include "graphics/polygon_pattern.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vialtro {

using TPolygonPatternList = std::vector<std::unique_ptr<TPolygonPattern>>;

// The base name of the program's own library in the common resources folder.
inline constexpr const char* ProgramPatternLibrary = "Kestomar";

// The system list in order; empty before InitPolygonPatterns. The "Basic"
// patterns live as long as the program, the others until
// FreePolygonPatterns.
const std::vector<TPolygonPattern*>& SystemPolygonPatterns();
// The three "Basic" patterns (valid before InitPolygonPatterns too; their
// names are translated when the list is built).
TPolygonPattern& ByLayerPolygonPattern();
TPolygonPattern& NonePolygonPattern();
TPolygonPattern& SolidPolygonPattern();

// Builds the system list from the hatch patterns folder (the common
// resources folder), or from the given folder: the "Basic" patterns, the
// program's library (a missing one raises EPolygonPatternError), then every
// other .pat file of the folder in directory order. A file with a syntax
// error is skipped: its parser message goes to the log and the rest loads.
void InitPolygonPatterns();
void InitPolygonPatterns(const std::filesystem::path& Folder);
void FreePolygonPatterns();

// Appends the patterns of a .pat file to the list as geometric patterns in
// the namespace of the file's base name. A file that cannot be read or has
// a syntax error raises the engine's EPatternSyntaxError with the parser's
// report, and nothing is appended.
void LoadPatFile(const std::filesystem::path& FileName, TPolygonPatternList& List);
// Checks that a file reads as a .pat file (raises as LoadPatFile), then
// copies it into the folder (safely, replacing a file of that name) and
// appends its patterns to the system list: the hatch dialog's import.
void ImportPatFile(const std::filesystem::path& FileName, const std::filesystem::path& Folder);

// One pattern's header and lines, lines ending in CR LF, as UTF-8 text.
std::string WritePatDefinition(const TPolygonPattern& Pattern);
// A whole .pat file with the program's header (and, WithSource, the line
// naming the file), written safely; I/O failures raise EPolygonPatternError.
void SavePatFile(const std::filesystem::path& FileName, std::span<TPolygonPattern* const> Patterns, bool WithSource);
// One file per namespace of the geometric patterns (namespaces sorted,
// letter case ignored, the first spelling names the file).
void SavePatFilesByNamespace(const std::filesystem::path& Folder, std::span<TPolygonPattern* const> Patterns);
// The files SavePatFilesByNamespace writes into Folder, in its order.
std::vector<std::filesystem::path> PatFilesByNamespace(const std::filesystem::path& Folder,
                                                       std::span<TPolygonPattern* const> Patterns);
// Each pattern as its own file "AutoCAD/Hatches/<Name>.pat" in the given
// export folder: a missing file is written, one that holds the same text is
// left, and those that hold another text (a user's own, or one edited) are
// written over only when one question naming them (MayReplaceFiles) is
// answered Yes. The files kept as they were are returned.
std::vector<std::filesystem::path> ExportPatternsToAutoCAD(std::span<const TPolygonPattern* const> Patterns,
                                                           const std::filesystem::path& ExportFolder);

// The file name of a pattern's own file: the name without the characters
// that file names cannot hold (path separators among them), without ".."
// and without leading or trailing dots and blanks, and ".pat"; "_.pat" when
// nothing is left. It never leaves the folder it is written to.
std::string PatFileNameOf(std::string_view Name);

// A number as the .pat files hold it: shortest form up to 15 significant
// digits, '.' as separator, never an exponent (the reader accepts none).
std::string PatNumberText(double Value);

// The internal patterns.
void CreateVolumePatterns();
void FreeVolumePatterns();
void CreateIslandPattern();
void FreeIslandPattern();
void CreateDockSitePattern();
void FreeDockSitePattern();
// Null while not created.
TPolygonPattern* VolumeCuttingsPattern();
TPolygonPattern* VolumeFillingsPattern();
TPolygonPattern* IslandPattern();
TPolygonPattern* DockSitePattern();

}  // namespace vialtro
