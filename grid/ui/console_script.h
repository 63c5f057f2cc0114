#pragma once
// Console script files: one command or directive a line. The reader takes
// CR, LF or CR LF line ends, drops a UTF-8 byte order mark and refuses a
// file larger than a console script can sensibly be.
#include <cstddef>
#include <string>
#include <vector>

namespace vialtro {

inline constexpr std::size_t ConsoleScriptMaxBytes = 1 << 20;
inline constexpr std::size_t ConsoleScriptMaxLines = 65536;

// The lines of a script held in memory; false (with the reason) when it has
// more lines than a script may hold.
bool ParseConsoleScript(const char* data, std::size_t size, std::vector<std::string>& lines, std::string& error);
// The lines of a script file; false (with the reason) when it cannot be
// read or is too large.
bool ReadConsoleScript(const std::string& fileName, std::vector<std::string>& lines, std::string& error);

// The words of a directive: blanks separate them; a word may be enclosed in
// double quotes to hold blanks.
std::vector<std::string> SplitDirectiveWords(const std::string& text);

}  // namespace vialtro
