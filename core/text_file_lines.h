#pragma once
// The plumbing of the program's text exchange files: their bytes read and
// written whole, the text of the bytes by their byte-order mark or code
// page, their lines, and the numbers in their fields.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// The lines as a file holds them: CR LF after each, in the ANSI code page
// or, with oem, in the OEM one.
std::string TextFileLinesBytes(const std::vector<std::string>& lines, bool oem);
// Whether the settings ask for tables in the OEM code page.
bool OemTextTables();
// The text of a file's bytes: by its byte-order mark, else in the OEM code
// page when table is set and the settings ask for it, else in the ANSI one.
std::string TextOfFileBytes(const std::string& bytes, bool table);
// The lines of a text, split at CR LF, CR or LF.
std::vector<std::string> SplitTextLines(const std::string& text);
// A finite number with '.' as decimal separator (a leading '+' allowed), or
// nothing.
std::optional<double> ReadFiniteNumber(std::string_view text);
// The whole file; EVialtroError when it cannot be opened or is larger than
// maxSize.
std::string ReadFileBytes(const std::string& FileName, size_t maxSize);
// Replaces the file by the bytes at once; EVialtroError when it cannot.
void WriteFileBytes(const std::string& FileName, const std::string& bytes);

}  // namespace vialtro
