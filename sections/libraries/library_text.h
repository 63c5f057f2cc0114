#pragma once
// The plumbing that the drawings and wall text files share: a file's lines
// read whole (by byte-order mark, else in the ANSI code page), runs of field
// separators folded, fixed-point numbers, and the lines written safely.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// The longest line a library text file may hold, and the largest file.
inline constexpr size_t LibraryTextMaxLine = 65536;
inline constexpr size_t LibraryTextMaxFile = size_t{64} << 20;

// The lines of a text (CR LF, CR or LF ends them); EVialtroError when one is
// longer than LibraryTextMaxLine bytes.
std::vector<std::string> LibraryTextLines(std::string_view bytes, std::string_view fName);
// The lines of the file: EVialtroError when it cannot be read, is larger
// than LibraryTextMaxFile or holds a line that is too long.
std::vector<std::string> ReadLibraryTextFile(const std::string& fName);

// Every run of characters of set replaced by one character c, and the
// result trimmed of blanks and control characters.
std::string ReplaceCharSet(std::string_view text, char c, std::string_view set);
// The fields of a text split at runs of the characters of set.
std::vector<std::string_view> SplitFields(std::string_view text, std::string_view set);

// A real right-aligned in width characters with decs decimals ('.').
std::string FixedText(double v, int width, int decs);
// The decimals of the library exports ("Export ASCII XY Decs"), 0 to 12.
int LibraryExportDecimals();

// Writes the lines to the file, after the lines it holds unless overwrite
// or it does not exist, each ended by CR LF, in the ANSI code page or, when
// "OEM Character Set" is 2, in the OEM one. The file is replaced at once:
// a failure raises EVialtroError and leaves it as it was.
void WriteLibraryTextFile(const std::string& fName, bool overwrite, const std::vector<std::string>& lines);

// Whether the file name ends in ".CSV", letter case ignored.
bool IsCsvFileName(std::string_view fName);

}  // namespace vialtro
