#pragma once
// Text exchange of a section set: section lines read from a block text
// file (offset and elevation pairs per section) or from named plan point
// lists (X, Y, H), and the five excavation-product percentages of every
// section written and read. Each import leaves one summary in the set's
// messages.
//
// The section-lines file: every line normalised first (each run of tabs,
// blanks, commas and semicolons one blank, trimmed). Line 1 is "*" (each
// block gives its own chainage) or a start value to which each block's
// value is added in turn. Then blocks: a header "name chainage" (a name
// alone has the value 0; "*" is skipped; the last line of the file is never
// a header), then lines "offset elevation" up to a line "*"; an offset of
// -98765 starts another polyline of the same block; other lines are skipped.
#include "geometry/section_constants.h"
#include "sections/project/diagram_text.h"
#include "sections/xyz_line.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TSec;

// How the sections of an update import are found (the section window asks).
inline constexpr int32_t FindByName = 1;
inline constexpr int32_t FindByChainage = 2;

// The section lines of a file's text (UTF-8) into the set: in creation mode
// into the ground of new sections, in update mode into the line of work
// aeCode of the sections found FindBy (the ground creating those missing).
void ImportAsciiText(TSec& Set, std::string_view Text, int32_t aeCode, ImportMode iMode, const TDCurveParams& spars,
                     const TDDiagOpts& dop, int32_t FindBy);
// The same from a file (UTF-8 with its mark, else the ANSI code page);
// nothing when the file cannot be read.
void ImportAscii(TSec& Set, const std::filesystem::path& FileName, int32_t aeCode, ImportMode iMode,
                 const TDCurveParams& spars, const TDDiagOpts& dop, int32_t FindBy);

// Sections from named plan point lists: the first point is the axis, the
// second sets the side (left of the first when FirstPointLeft), the others
// fall on its side or the other by their direction; the chainage of each
// section is the plan distance from the one before. A creation import that
// makes no section leaves the set as it was.
void ImportAsciiXYH(TSec& Set, const std::vector<TXYZDiat>& dList, int32_t aeCode, ImportMode iMode,
                    const TDCurveParams& spars, const TDDiagOpts& dop, bool FirstPointLeft, int32_t FindBy);

// The percentages of the sections found FindBy in the lines of the text:
// a name (in quotes when it holds blanks), the chainage, up to five values.
void ImportPosostaText(TSec& Set, std::string_view Text, int32_t FindBy);
void ImportPososta(TSec& Set, const std::filesystem::path& FileName, int32_t FindBy);
// The percentages file's bytes: a ".aps" file in fixed columns without a
// header, any other one ";"-separated after a "#" header. Names with blanks
// or separators are quoted.
std::string ExportPosostaText(TSec& Set, bool Aps);
// False when the file could not be written.
bool ExportPososta(TSec& Set, const std::filesystem::path& FileName);

// The outline points of the areas of the checked sections, one line a
// point: a ".csv" file (any case) ";"-separated after a "#" header, any
// other one blank-separated. The line's name is the name of the section's
// first curve of the area's work, else the area's own.
std::string ExportShmeiaEmvadonText(TSec& Set, bool Csv);
// False when the file could not be written.
bool ExportShmeiaEmvadon(TSec& Set, const std::filesystem::path& FileName);

}  // namespace vialtro
