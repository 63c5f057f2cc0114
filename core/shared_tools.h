#pragma once
// Small routines that the model, the property editors, the drawing code and
// the dialogs share: colour bytes, a real modulo and an index wrap, line
// widths and the translated texts of five small enumerations in choice lists,
// the OEM conversion of exchange files and a few text utilities.
#include "core/convert_error.h"
#include "core/error.h"
#include "core/real_point.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vialtro {

// One row of a table of named colours: the (translated) name and the packed
// 0xRRGGBB value.
struct TDrawingColor {
    std::string Name;
    uint32_t RGB = 0;
    bool operator==(const TDrawingColor&) const = default;
};

// The named drawing colours that colour lists offer, filled at start-up by
// the drawing framework; row 0 is black/white (0xFFFFFF). ColorToText and
// TextToColor add the colours they meet for the rest of the run.
extern std::vector<TDrawingColor> DrawingColors;

// The text of a packed colour in colour lists: ByLayerText for -1, the name
// of its row (black 0 is row 0 as well), else "[r, g, b]", which is then
// added to the table as a new row.
std::string ColorToText(int32_t color);
// The colour of a list text: -1 for ByLayerText; the value of the first row
// of that name; the value of row 0 for a text ending in "..." (the entry
// that opens the colour picker); otherwise the text read as "[r, g, b]" (the
// low byte of each part), added to the table under the text. Raises
// EConvertError for a text that is none of these.
int32_t TextToColor(std::string_view text);
// Appends the row (text, color) unless the colour is in the table already.
void RegisterColorText(int32_t color, std::string_view text);

// Exchanges of the contents of two variables.
template <typename T>
inline void SwapObjects(T*& a, T*& b) { std::swap(a, b); }
inline void SwapBools(bool& a, bool& b) { std::swap(a, b); }
inline void SwapInts(int32_t& a, int32_t& b) { std::swap(a, b); }
inline void SwapReals(double& a, double& b) { std::swap(a, b); }
inline void SwapPointers(void*& a, void*& b) { std::swap(a, b); }
inline void SwapStrings(std::string& a, std::string& b) { a.swap(b); }
inline void SwapRealPoints(TRealPoint& a, TRealPoint& b) { std::swap(a, b); }

// Red and blue bytes of a packed 0xRRGGBB colour exchanged; bits 24-31 cleared.
uint32_t SwapRB(uint32_t color);
// 0 when a or b is 0; else |a - b * floor(a / b)|, in 0 <= r < b for b > 0.
double RealModulo(double a, double b);
// i mod n brought into 0 .. n-1 also for negative i (n > 0).
int WrapIndex(int i, int n);

// 65535 (by layer) for ByLayerText, else the text read as an integer;
// raises EConvertError for a text that is not one.
int LineWidthFromText(std::string_view text);

// The translated texts of text alignment (0..8, top left to bottom right),
// snap mode (0..2), branch (0..3), side (0..3) and cut or fill (0..1); empty
// for a value outside the table.
std::string AlignmentText(int value);
std::string SnapModeText(int value);
std::string BranchText(int value);
std::string SideText(int value);
std::string CutFillText(int value);
// The value whose translated text equals the text exactly; 0 when none does.
int AlignmentFromText(std::string_view text);
int SnapModeFromText(std::string_view text);
int BranchFromText(std::string_view text);
int SideFromText(std::string_view text);
// 0 for the translated text of cut, 1 (fill) for any other.
int CutFillFromText(std::string_view text);

// Text of exchange files between the OEM code page and the model's text, at
// most 255 characters (a longer text is cut).
std::string OemToText(std::string_view bytes);
std::string TextToOem(std::string_view text);
// The import routines read their text files without OEM conversion.
inline bool IsOemTextFile(std::string_view) { return false; }
// True for the extension ".CSV" in any letter case.
bool IsCsvFile(std::string_view fileName);
// A text as one field of a comma-separated file: in double quotes, each
// quote in it doubled, so that a separator in it stays in the field.
std::string CsvQuoted(std::string_view text);
// The fields of one line of such a file, split at the separator outside
// quotes; a quoted field loses its quotes and its doubled quotes are one.
std::vector<std::string> CsvFields(std::string_view line, char separator);

// fill repeated width - length(text) times (no repetition at 0 or less), put
// before the text when left is set, after it otherwise.
std::string PadText(std::string_view text, std::string_view fill, int width, bool left);
// Splits a label into a prefix and a number: "A12" gives "A" and 12, "12"
// gives "" and 12; a label without a number keeps number and gives the whole
// text as prefix.
void SplitLabelNumber(std::string_view text, int& number, std::string& prefix);
// Reads the number before the first "," of s into value and removes it with
// the comma; true when more than one character remains. Without a comma the
// whole s is read, s becomes empty and the result is false. A field that is
// not a number gives false and leaves s unchanged.
bool TakeCommaReal(std::string& s, double& value);

// The integer and real forms the routines above accept: leading blanks,
// an optional sign, digits (and for reals a "." fraction and an exponent),
// nothing after.
bool TryTextToInt(std::string_view text, int& value);
bool TryTextToReal(std::string_view text, double& value);

}  // namespace vialtro
