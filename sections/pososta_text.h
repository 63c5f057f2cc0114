#pragma once
// The excavation product percentages of the sections as a text table: the
// filter a typed percentage goes through and the lines of an exported
// percentages file.
#include <array>
#include <string>
#include <vector>

namespace vialtro {

// A percentage is accepted between these.
inline constexpr double PosostoMin = 0.0;
inline constexpr double PosostoMax = 100.0;

// The text of a percentage cell after one edit, the caret with it: "-"
// alone empties it; a text that is not a number loses the character where
// reading stopped (the caret before it); a number above 100 loses the
// character before the caret (the one just typed).
std::string FilterPosostoText(const std::string& text, int& caret);

// One row of the table as shown: the section's name, its chainage and the
// five percentage cells' texts.
struct TPosostaRow {
    std::string Name;
    double Chainage = 0;
    std::array<std::string, 5> Cells;
};

// The lines of a percentages file: the header ("#" and the seven
// translated titles) and one line per row: the name right-aligned in 10
// characters (in double quotes when it holds a blank, so that it reads back
// as one name), the chainage with kmDecimals decimals in 12, then each cell
// in 7 followed by the separator.
std::vector<std::string> PosostaExportLines(const std::vector<TPosostaRow>& rows, char separator, int kmDecimals);

// The bytes of a percentages file of those lines' rows: the lines in the
// system's ANSI code page, each ended by CR LF; with oemNames each row's
// name field is written in the OEM code page instead.
std::string PosostaExportBytes(const std::vector<TPosostaRow>& rows, char separator, int kmDecimals, bool oemNames);

// The cells whose values lie outside 0..100, as the section's name and
// the category ("Δ1 Κ3"); cells that are not numbers are left out.
std::vector<std::string> PosostaOutOfRange(const std::vector<TPosostaRow>& rows);

}  // namespace vialtro
