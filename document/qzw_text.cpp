#include "document/qzw_text.h"

#include "core/codepage.h"
#include "document/stream.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace vialtro {

namespace {

// The text form is scanned into tokens of a few dozen bytes each; larger
// files are refused rather than held many times over in memory.
constexpr uint64_t MaxTextFileSize = 32u << 20;

std::string Capitalized(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string Trimmed(std::string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return std::string(text.substr(first, last - first));
}

// The lines of a text, ended by CR LF, LF or CR; a last line without its end
// counts like one with it.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string QuotedLiteral(std::string_view text)
{
    std::string out = "'";
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '\0')
            throw EQZWError("A text with a line break cannot be stored in the text form");
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

}  // namespace

std::unique_ptr<TQZWText> TQZWText::Open(TFileMode mode, const std::filesystem::path& fileName)
{
    std::unique_ptr<TQZWText> file(new TQZWText(mode, fileName));
    if (mode == TFileMode::fmWrite) {
        file->StartWriting();
        return file;
    }
    file->ReadText(ReadWholeFile(fileName, MaxTextFileSize));
    file->SymbolPrePass();
    return file;
}

void TQZWText::ReadText(const std::string& bytes)
{
    FStringList = SplitLines(TextFileBytesToUtf8(bytes));
    FSource.clear();
    for (const std::string& line : FStringList)
        FSource += line + "\r\n";
    FSource.append(8, '\0');
    try {
        Scanner.Scan(FSource);
    } catch (const EQZWTextScanError& e) {
        FStringList.emplace_back();
        ParseError(Scanner.Current, e.what());
    }
    FStringList.emplace_back();
    Token = std::move(Scanner.Token);
    TokenCount = static_cast<int32_t>(Token.size());

    FClosing.assign(Token.size(), -1);
    std::vector<int32_t> open;
    int32_t nextLineEnd = -1;
    for (int32_t i = TokenCount - 1; i >= 0; --i) {
        if (Token[i].Id == TTokenId::tkEndOfLine)
            nextLineEnd = i;
        else if (Token[i].Id == TTokenId::tkEqual)
            FClosing[i] = nextLineEnd;
    }
    for (int32_t i = 0; i < TokenCount; ++i) {
        if (Token[i].Id == TTokenId::tkLBrace) {
            open.push_back(i);
        } else if (Token[i].Id == TTokenId::tkRBrace && !open.empty()) {
            FClosing[open.back()] = i;
            open.pop_back();
        }
    }
    Rewind();
}

void TQZWText::Rewind()
{
    TokenIndex = 0;
    SkipEndOfLines();
}

void TQZWText::SaveFile()
{
    std::error_code ec;
    if (FileName.has_parent_path())
        std::filesystem::create_directories(FileName.parent_path(), ec);
    if (ec)
        throw EStreamError("Cannot create folder " + FileName.parent_path().string() + "." + ec.message(), ec.value());
    std::string bytes(Utf8ByteOrderMark);
    for (const std::string& line : FStringList)
        bytes += line + "\r\n";
    WriteWholeFile(FileName, bytes);
}

// ---------------------------------------------------------------------------
// Errors and tokens

void TQZWText::ParseError(const TToken& at, const std::string& message) const
{
    std::string line;
    if (at.LineIndex >= 1 && at.LineIndex <= FStringList.size()) {
        line = FStringList[at.LineIndex - 1];
        line.insert(std::min<size_t>(at.LineCol > 0 ? at.LineCol - 1 : 0, line.size()), ">");
    }
    throw EQZWTextParseError("[Error] " + FileName.filename().string() + " (" + std::to_string(at.LineIndex) +
                             "): " + Capitalized(message) + "\r\n\r\n" + Trimmed(line));
}

void TQZWText::Expected(TTokenId expected) const
{
    ParseError(Peek(), std::string(TokenDescription(expected)) + " was expected (" +
                           std::string(TokenDescription(Peek().Id)) + " was found instead)");
}

const TToken& TQZWText::Consume(TTokenId expected)
{
    if (Peek().Id != expected)
        Expected(expected);
    Current = Peek();
    if (TokenIndex < TokenCount - 1)
        ++TokenIndex;
    return Current;
}

void TQZWText::SkipEndOfLines()
{
    while (TokenIndex < TokenCount - 1 && Peek().Id == TTokenId::tkEndOfLine)
        ++TokenIndex;
}

// ---------------------------------------------------------------------------
// Chunks

bool TQZWText::ReadBegin()
{
    if (TokenCount == 0 || Peek().Id != TTokenId::tkIdentifier)
        return false;
    const TToken name = Consume(TTokenId::tkIdentifier);
    BeginReadChunk(0, Scanner.TokenText(name), false);
    TChunk& chunk = Top();
    const TTokenId next = Peek().Id;
    if (next == TTokenId::tkEqual || next == TTokenId::tkLBrace) {
        const int32_t opener = TokenIndex;
        Consume(next);
        chunk.Leaf = next == TTokenId::tkEqual;
        chunk.TokenIndex = FClosing[static_cast<size_t>(opener)];
        if (chunk.TokenIndex < 0)
            ParseError(Token[static_cast<size_t>(opener)],
                       chunk.Leaf ? "Matching end of line not found" : "Matching brace not found");
    } else {
        // Neither "=" nor "{": ReadEnd finds no right brace here.
        chunk.Leaf = false;
        chunk.TokenIndex = TokenIndex;
    }
    SkipEndOfLines();
    return true;
}

void TQZWText::ReadEnd()
{
    if (ChunkStack.size() > 1) {
        TokenIndex = Top().TokenIndex;
        Consume(Top().Leaf ? TTokenId::tkEndOfLine : TTokenId::tkRBrace);
        SkipEndOfLines();
    }
    EndReadChunk();
}

void TQZWText::AddLine(int32_t level, const std::string& text)
{
    size_t start = 0;
    bool first = true;
    for (;;) {
        const size_t end = text.find('\n', start);
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        FStringList.push_back(first ? std::string(static_cast<size_t>(2 * std::max(level, 0)), ' ') + piece : piece);
        first = false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void TQZWText::WriteBegin(uint32_t id, std::string_view name)
{
    BeginWriteChunk(id, name);
    AddLine(Top().Depth - 1, std::string(name) + " {");
}

void TQZWText::WriteEnd()
{
    if (ChunkStack.size() > 1)
        AddLine(Top().Depth - 1, "}");
    EndWriteChunk();
}

void TQZWText::WriteLeaf(uint32_t id, std::string_view name, TDataType type, const TValue& value)
{
    BeginWriteChunk(id, name);
    StoreType(type);
    const int32_t level = Top().Depth - 1;
    const std::string prefix = std::string(name) + " = ";
    AddLine(level, prefix + ValueText(type, value, static_cast<size_t>(2 * level) + prefix.size() + 1));
    EndWriteChunk();
}

// ---------------------------------------------------------------------------
// Values

std::string TQZWText::FormatReal(double value)
{
    if (!std::isfinite(value))
        throw EQZWError("A value that is not a finite number cannot be stored in the text form");
    // Fifteen significant digits, then written out without an exponent.
    // Near the largest double, fifteen digits round beyond it; seventeen
    // digits keep the value.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    double check = 0;
    if (std::from_chars(buffer, result.ptr, check).ec != std::errc())
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const bool negative = text[0] == '-';
    const size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = negative ? "-" : "";
    if (digits == "0")
        return out + "0.0";
    const int point = exponent + 1;  // digits before the decimal point
    const int count = static_cast<int>(digits.size());
    if (point <= 0)
        out += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    else if (point >= count)
        out += digits + std::string(static_cast<size_t>(point - count), '0') + ".0";
    else
        out += digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    return out;
}

std::string TQZWText::ValueText(TDataType type, const TValue& value, size_t rawIndent) const
{
    switch (type) {
    case TDataType::dtRaw: {
        static constexpr char Hex[] = "0123456789ABCDEF";
        const auto* bytes = static_cast<const uint8_t*>(value.RawIn);
        std::string out = "<";
        for (uint32_t i = 0; i < value.RawCount; ++i) {
            if (i > 0 && i % 32 == 0) {
                out += '\n';
                out.append(rawIndent, ' ');
            }
            out += Hex[bytes[i] >> 4];
            out += Hex[bytes[i] & 15];
        }
        out += '>';
        return out;
    }
    case TDataType::dtBoolean: return value.AsBoolean ? "True" : "False";
    case TDataType::dtSingle:
    case TDataType::dtDouble:
    case TDataType::dtReal: return FormatReal(value.AsReal);
    case TDataType::dtChar: return QuotedLiteral(Utf16ToUtf8(std::u16string(1, value.AsChar)));
    case TDataType::dtAnsiString:
    case TDataType::dtString: return QuotedLiteral(value.AsText);
    default: return std::to_string(value.AsInteger);
    }
}

void TQZWText::StoreValue(TDataType type, const TValue& value)
{
    const int32_t level = Top().Depth;
    AddLine(level, ValueText(type, value, static_cast<size_t>(2 * level) + 1));
}

int64_t TQZWText::ParseInteger(int64_t low, int64_t high)
{
    bool negative = false;
    if (Peek().Id == TTokenId::tkMinus || Peek().Id == TTokenId::tkPlus)
        negative = Consume(Peek().Id).Id == TTokenId::tkMinus;
    const TToken literal = Consume(TTokenId::tkLitInteger);
    const int64_t v = negative ? -literal.Value.AsInteger : literal.Value.AsInteger;
    if (v < low || v > high)
        ParseError(literal, "Range check error");
    return v;
}

double TQZWText::ParseReal()
{
    bool negative = false;
    if (Peek().Id == TTokenId::tkMinus || Peek().Id == TTokenId::tkPlus)
        negative = Consume(Peek().Id).Id == TTokenId::tkMinus;
    const double v = Consume(TTokenId::tkLitReal).Value.AsReal;
    return negative ? -v : v;
}

void TQZWText::LoadValue(TDataType type, TValue& value)
{
    switch (type) {
    case TDataType::dtRaw: {
        const TToken literal = Consume(TTokenId::tkLitRaw);
        const std::vector<uint8_t>& bytes = Scanner.RawValue(literal);
        if (bytes.size() != value.RawCount)
            ParseError(literal, "Raw data length does not match");
        if (!bytes.empty())
            std::memcpy(value.RawOut, bytes.data(), bytes.size());
        break;
    }
    case TDataType::dtBoolean: value.AsBoolean = Consume(TTokenId::tkLitBoolean).Value.AsBoolean; break;
    case TDataType::dtByte: value.AsInteger = ParseInteger(0, 255); break;
    case TDataType::dtWord: value.AsInteger = ParseInteger(0, 65535); break;
    case TDataType::dtLongWord:
    case TDataType::dtCardinal: value.AsInteger = ParseInteger(0, 4294967295LL); break;
    case TDataType::dtShortInt: value.AsInteger = ParseInteger(-128, 127); break;
    case TDataType::dtSmallInt: value.AsInteger = ParseInteger(-32768, 32767); break;
    case TDataType::dtLongInt:
    case TDataType::dtInteger: value.AsInteger = ParseInteger(-2147483648LL, 2147483647LL); break;
    case TDataType::dtSingle:
    case TDataType::dtDouble:
    case TDataType::dtReal: value.AsReal = ParseReal(); break;
    case TDataType::dtChar: {
        const TToken literal = Consume(TTokenId::tkLitString);
        const std::u16string units = Utf8ToUtf16(Scanner.StringValue(literal));
        if (units.size() != 1)
            ParseError(literal, "Invalid character literal");
        value.AsChar = units[0];
        break;
    }
    case TDataType::dtAnsiString:
        value.AsText = AnsiToUtf8(Utf8ToAnsi(Scanner.StringValue(Consume(TTokenId::tkLitString))));
        break;
    case TDataType::dtString: value.AsText = Scanner.StringValue(Consume(TTokenId::tkLitString)); break;
    }
    SkipEndOfLines();
}

}  // namespace vialtro
