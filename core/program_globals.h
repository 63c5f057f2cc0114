#pragma once
// Program-wide values that are neither folders nor settings.
#include <array>

namespace vialtro {

// The separator of delimited text files the program writes and reads; the
// start-up sets it to the list separator of the user's locale.
extern char CsvSeparator;
// The mark that begins the header line of a delimited text file the
// program writes.
inline constexpr char CsvCommentMark = '#';
// The number of the current run of plan computations.
extern int CurrentOrizSession;
// Entry i is (i/255) raised to DisplayGamma, computed once at start-up after
// the settings have been read.
extern std::array<double, 256> GammaTable;
void BuildGammaTable();

// The list separator of a locale whose decimal separator is the given one:
// ";" where the decimal separator is ",", else ",".
char ListSeparatorFor(char decimalSeparator);

}  // namespace vialtro
