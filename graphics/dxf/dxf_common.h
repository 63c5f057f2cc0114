#pragma once
// What every record of a DXF file shares: the output stream of one save
// (TFileStringList), and the text forms of reals, colours, line weights,
// handles, names and user texts.
//
// A DXF file is a sequence of line pairs, a group-code line and a value line,
// each ending in CR LF. Texts are UTF-8 inside the program; the stream writes
// them in the Greek 8-bit code page below AutoCAD 2007 (a character the code
// page lacks becomes "?") and as UTF-8 without a byte-order mark from 2007 on.
#include "core/error.h"
#include "core/text_helpers.h"
#include "platform/atomic_file.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vialtro {

// A DXF file that cannot be written, or a document used before it is whole.
class EDxfError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// Reals: general form rounded to 15 significant digits, "." as separator,
// fixed while the magnitude is at least 0.0001 and the whole part has at
// most 15 digits, else "d.dddE-n" (no plus sign, no leading zeros).
std::string DxfRealText(double Value);
// Into room of at least 32 characters; returns the end.
char* DxfRealChars(char* Out, double Value);
// -1 "ByLayer", -2 "ByBlock", else the integer.
std::string DxfColorText(int32_t Color);
std::string DxfLineWeightText(int32_t LineWeight);
// Upper-case hexadecimal without leading zeros.
std::string DxfHandleText(uint32_t Handle);
// The first 255 characters, trimmed, without < > / \ “ : ; ? * | = ‘ , and
// without control characters; the drawing's default layer name when
// nothing is left.
std::string DxfSafeName(std::string_view Name);
// The real at the start of s ("." separator, optional sign, fraction and
// exponent), after leading blanks; 0 when nothing reads.
double DxfRealValue(std::string_view s);
// A text of one TEXT value line: line breaks become a blank, other control
// characters are dropped.
std::string DxfSingleLineText(std::string_view Text);
// The text of an MTEXT value: line breaks (CR LF, CR or LF) become "\P",
// other control characters are dropped.
std::string DxfMTextText(std::string_view Text);
// The text of a file by its byte-order mark (else the Greek code page);
// raises EDxfError naming the file as What when it cannot be read.
std::string ReadDxfTextFile(const std::filesystem::path& fName, std::string_view What);
// ASCII letters upper-cased, everything else kept (the names of AutoCAD 14).
std::string DxfUpper(std::string_view Text);

// The output stream of one save. The file is written beside its target and
// renamed over it only by Commit: a failed save leaves an earlier file as it
// was.
class TFileStringList {
public:
    TFileStringList(const std::filesystem::path& fName, TAcadVersion aVersion);
    ~TFileStringList();
    TFileStringList(const TFileStringList&) = delete;
    TFileStringList& operator=(const TFileStringList&) = delete;

    // One line (CR LF appended).
    void Add(std::string_view s)
    {
        if (Used + s.size() + 2 > Capacity)
            return AddLong(s);
        std::memcpy(Buffer.get() + Used, s.data(), s.size());
        Used += s.size();
        Buffer[Used++] = '\r';
        Buffer[Used++] = '\n';
    }
    // A group-code line and its value line.
    void Add(std::string_view Code, std::string_view Value)
    {
        Add(Code);
        Add(Value);
    }
    void AddInt(std::string_view Code, int64_t Value);
    void AddReal(std::string_view Code, double Value);
    // A point: Code ("10", " 11", ...) and the codes 10 and 20 above it.
    void AddXYZ(std::string_view Code, double X, double Y, double Z);
    // A handle in upper-case hexadecimal.
    void AddHandle(std::string_view Code, uint32_t Handle);
    // A text as DxfSingleLineText writes it, without a copy when it holds
    // no control character.
    void AddName(std::string_view Code, std::string_view Text);
    void FlushBuffer();
    // The byte position at which the next line starts.
    int64_t FilestreamPosition();
    // Flushes and renames the file over its target; raises EDxfError.
    void Commit();

    TAcadVersion Version;

private:
    void AddLong(std::string_view s);
    // Room for Size bytes at the end of the buffer (flushed when needed).
    char* Room(size_t Size)
    {
        if (Used + Size > Capacity)
            FlushBuffer();
        return Buffer.get() + Used;
    }
    static constexpr size_t Capacity = 1 << 16;
    std::filesystem::path FName;
    std::unique_ptr<platform::TAtomicFileWriter> Filestream;
    std::unique_ptr<char[]> Buffer;  // UTF-8 not yet written, Used bytes of it
    size_t Used = 0;
    std::string Encoded;  // scratch of the 8-bit code page
    int64_t Written = 0;
};

}  // namespace vialtro
