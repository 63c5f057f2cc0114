#pragma once
// TQZWText: the text form of the chunk format. Every chunk is written by its
// name, either as a braced block
//     Values {
//       0.5
//       2.0
//     }
// or as one line, Name = 'Slopes'; two spaces indent each level. Files are
// written as UTF-8 with a byte-order mark and CR LF line ends, and read by
// their byte-order mark (UTF-8, UTF-16, else the system's 8-bit code page).
//
// Reals are written with at most 15 significant digits and always with a
// point, and never with an exponent, so that every finite value reads back
// (1e20 is written 100000000000000000000.0); a value that is not finite
// cannot be written in this form and raises EQZWError.
//
// Reading errors are EQZWTextParseError with the text
//     [Error] <file name> (<line>): <message>
//
//     <the line, with ">" before the token at fault>
//
// Reading is linear in the size of the file: the text is scanned as it is
// read, a chunk that is skipped is passed over once, and a chunk must end
// inside its parent (a one-line chunk on its line, before any brace), else
// the file is refused. Files larger than 32 MB are refused; a file in memory
// takes about three times its size.
#include "document/qzw.h"
#include "document/qzw_scanner.h"

namespace vialtro {

class TQZWText : public TQZW {
public:
    static std::unique_ptr<TQZWText> Open(TQZWMode mode, const std::filesystem::path& fileName);

    bool ReadBegin() override;
    void ReadEnd() override;
    void WriteBegin(uint32_t id, std::string_view name) override;
    void WriteEnd() override;

    // The lines written so far.
    const std::vector<std::string>& StringList() const { return FStringList; }
    // The tokens scanned since the file was opened.
    uint64_t TokensScanned() const { return Scanner.TokensScanned; }

    // The text of a real as the writer puts it.
    static std::string FormatReal(double value);

protected:
    TQZWText(TQZWMode mode, const std::filesystem::path& fileName) : TQZW(mode, fileName) {}
    void LoadValue(TDataType type, TValue& value) override;
    void StoreValue(TDataType type, const TValue& value) override;
    void WriteLeaf(uint32_t id, std::string_view name, TDataType type, const TValue& value) override;
    void Rewind() override;
    void SaveFile() override;

private:
    void ReadText(const std::string& bytes);
    [[noreturn]] void ParseError(const qzw::TToken& at, const std::string& message) const;
    [[noreturn]] void Expected(qzw::TTokenId expected) const;
    const qzw::TToken& Peek() const { return FLook; }
    // Scans the token after Peek.
    void Advance();
    const qzw::TToken& Consume(qzw::TTokenId expected);
    void SkipEndOfLines();
    // An integer literal with an optional sign, in [low, high].
    int64_t ParseInteger(int64_t low, int64_t high);
    double ParseReal();
    std::string ValueText(TDataType type, const TValue& value, size_t rawIndent) const;
    void AddLine(int32_t level, const std::string& text);

    std::string FSource;  // the text the scanner reads: lines ended by CR LF, then NULs
    qzw::TScanner Scanner;
    // The next token and the one consumed last, with their literal values.
    qzw::TToken FLook;
    std::string FLookString;
    std::vector<uint8_t> FLookRaw;
    qzw::TToken Current;
    std::string FString;
    std::vector<uint8_t> FRaw;
    // For each open chunk, the token that began it: its "{" or "=", or the
    // token after its name when it has neither.
    std::vector<qzw::TToken> FOpeners;
    std::vector<std::string> FStringList;
};

}  // namespace vialtro
