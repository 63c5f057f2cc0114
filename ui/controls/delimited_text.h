#pragma once
// Lines of delimited text taken apart into fields, for the import of
// columns of values from plain text files. Separators are characters with
// codes 0 to 255; the text is UTF-8 (invalid bytes pass through as they are
// and never count as separators).
#include <bitset>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

using TASciiDelimiters = std::bitset<256>;

// The separator set of a text: each of its characters below 256.
TASciiDelimiters DelimitersOf(std::string_view text);

// Fields of one line. Merging off: one separator at the start is dropped and
// two in a row give an empty field; merging on: runs count as one. At most
// maxFields fields are taken (the rest of the line is left), none when it is 0.
std::vector<std::string> SplitDelimitedLine(std::string_view line, const TASciiDelimiters& delimiters,
                                            bool mergeDelimiters, size_t maxFields = SIZE_MAX);

// A text file read line by line in UTF-8 or in the system's 8-bit code page
// (a file that opens with the UTF-8 mark is UTF-8, the mark not part of its
// first line). Lines end at
// LF, CR LF or CR; a line longer than MaxLineBytes fails with an error
// rather than filling the memory.
// True when the file opens with the UTF-8 byte-order mark.
bool StartsWithUtf8Mark(const std::string& fileName);

class TDelimitedTextFile {
public:
    static constexpr size_t MaxLineBytes = size_t{16} << 20;
    TDelimitedTextFile(const std::string& fileName, bool utf8);
    // The next line as UTF-8; false at the end of the file.
    bool ReadLine(std::string& line);
    // Physical lines read so far.
    int64_t LineNumber() const { return FLineNumber; }
    // Bytes taken from the file so far, and its size when opened.
    int64_t BytesRead() const { return FBytesRead; }
    int64_t Size() const { return FSize; }

private:
    bool ReadRaw(std::string& line);
    std::ifstream FIn;
    bool FUtf8;
    int64_t FLineNumber = 0;
    int64_t FBytesRead = 0, FSize = 0;
};

}  // namespace vialtro
