/*
 * Reads and writes chunks as text. For reading, Open loads the whole file into FSource, and Rewind
 * starts the scanner and fetches the first token; from then on one token, FLook, is always looked
 * at before Consume takes it and fetches the next. ReadBegin and ReadEnd keep FOpeners in step
 * with the inherited ChunkStack, and LoadValue takes the values between them. For writing, the
 * Write methods and StoreValue only gather lines in FStringList, and SaveFile puts them into the
 * file.
 */
#include "document/qzw_text.h"

#include "core/codepage.h"
#include "core/file_error_text.h"
#include "core/stream.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace vialtro {

using qzw::TToken;
using qzw::TTokenId;

namespace {

// The text form is read whole; larger files are refused rather than held in
// memory.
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
    // The cast matters: as signed characters, the bytes of a UTF-8 sequence would be negative and
    // be trimmed as if they were blanks.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return std::string(text.substr(first, last - first));
}

// The text with every line ended by CR LF, whether it was ended by CR LF, LF
// or CR; a last line without its end gets one.
std::string WithCrLfLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // CR LF counts as one line end, so its LF is skipped here and does not add an empty
            // line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    if (!text.empty() && text.back() != '\r' && text.back() != '\n')
        out += "\r\n";
    return out;
}

std::string QuotedLiteral(std::string_view text)
{
    std::string out = "'";
    for (const char c : text) {
        // The scanner ends a text literal at a CR or a NUL, and an LF becomes CR LF on loading, so
        // such a text could not be read back as it was.
        if (c == '\r' || c == '\n' || c == '\0')
            throw EQZWError("A text with a line break cannot be stored in the text form");
        // Quotes are doubled, as ScanText expects: it's is written 'it''s'.
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

}  // namespace

std::unique_ptr<TQZWText> TQZWText::Open(TQZWMode mode, const std::filesystem::path& fileName)
{
    // The constructor is protected, which rules out std::make_unique here.
    std::unique_ptr<TQZWText> file(new TQZWText(mode, fileName));
    if (mode == TQZWMode::fmWrite) {
        file->StartWriting();
        return file;
    }
    file->ReadText(ReadWholeFile(fileName, MaxTextFileSize));
    file->SymbolPrePass();
    return file;
}

void TQZWText::ReadText(const std::string& bytes)
{
    // Decoding comes before the line ends are touched, because in UTF-16 a CR or LF is not a
    // single byte.
    FSource = WithCrLfLines(TextFileBytesToUtf8(bytes));
    FSource.append(8, '\0');
    // The scanner keeps a view of FSource, not a copy, so the text must be complete by now and
    // stay unchanged while it is read.
    Rewind();
}

void TQZWText::Rewind()
{
    Scanner.Start(FSource);
    FOpeners.clear();
    // Fills FLook, which the other methods take for granted; empty lines are then skipped so that
    // a first chunk's name is next.
    Advance();
    SkipEndOfLines();
}

void TQZWText::SaveFile()
{
    std::error_code ec;
    // Without a parent path nothing is created and ec stays clear, so the test below passes.
    if (FileName.has_parent_path())
        std::filesystem::create_directories(FileName.parent_path(), ec);
    if (ec)
        throw EStreamError(FileErrorText(TFileStep::CreateFolder, FileName.parent_path().string(), ec), ec.value());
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
    const size_t pos = at.CharIndex > 0 ? at.CharIndex - 1 : 0;
    if (pos < FSource.size()) {
        // Finds the start of the token's line. At position 0, pos - 1 would wrap round and search
        // from the end of the text, hence the separate case.
        const size_t start = pos == 0 ? 0 : FSource.rfind('\n', pos - 1) + 1;  // npos + 1 is 0
        // The length 2 is given because the set holds a NUL, at which a plain C string would stop.
        size_t end = FSource.find_first_of(std::string_view("\r\0", 2), start);
        if (end == std::string::npos)
            end = FSource.size();
        line = FSource.substr(start, end - start);
        // Marks the token in the quoted line: a fault at the 5 of "A = 5" shows as "A = >5". A
        // token at the line's end gets the mark after the last character.
        line.insert(std::min(pos - start, line.size()), ">");
    }
    throw EQZWTextParseError("[Error] " + FileName.filename().string() + " (" + std::to_string(at.LineIndex) +
                             "): " + Capitalized(message) + "\r\n\r\n" + Trimmed(line));
}

void TQZWText::Expected(TTokenId expected) const
{
    // Reports the token looked at, which is not yet consumed.
    ParseError(Peek(), std::string(TokenDescription(expected)) + " was expected (" +
                           std::string(TokenDescription(Peek().Id)) + " was found instead)");
}

void TQZWText::Advance()
{
    try {
        FLook = Scanner.Next();
    } catch (const EQZWTextScanError& e) {
        // The scanner knows neither the file name nor the layout of the message; Scanner.Current
        // still holds the place of the token that failed.
        ParseError(Scanner.Current, e.what());
    }
    // Literal values are swapped along instead of copied: from the scanner to the look-ahead here,
    // and on to FString or FRaw in Consume. The scanner clears its buffer before it fills it
    // again, so what it gets back does not matter.
    if (FLook.Id == TTokenId::tkLitString)
        FLookString.swap(Scanner.String);
    else if (FLook.Id == TTokenId::tkLitRaw)
        FLookRaw.swap(Scanner.Raw);
}

const TToken& TQZWText::Consume(TTokenId expected)
{
    if (Peek().Id != expected)
        Expected(expected);
    // Taken before Advance, which overwrites FLook. The result refers to the member Current, so a
    // caller that goes on consuming must copy the token first.
    Current = FLook;
    if (Current.Id == TTokenId::tkLitString)
        FString.swap(FLookString);
    else if (Current.Id == TTokenId::tkLitRaw)
        FRaw.swap(FLookRaw);
    // Nothing follows the end of the file, so it stays the next token.
    if (Current.Id != TTokenId::tkEndOfFile)
        Advance();
    return Current;
}

void TQZWText::SkipEndOfLines()
{
    while (Peek().Id == TTokenId::tkEndOfLine)
        Advance();
}

// ---------------------------------------------------------------------------
// Chunks

bool TQZWText::ReadBegin()
{
    // Any other token, such as a value, a right brace or the end of the file, means no further
    // chunk here; it is left for the caller.
    if (Peek().Id != TTokenId::tkIdentifier)
        return false;
    // A one-line chunk holds no chunks: a name on its line would end with it.
    if (Top().Leaf)
        Expected(TTokenId::tkEndOfLine);
    // Read now, because Top is the new chunk after BeginReadChunk.
    const bool parentBraced = Top().Braced;
    const TToken name = Consume(TTokenId::tkIdentifier);
    const std::string nameText(Scanner.TokenText(name));
    // The token after the name decides the form: "=" for one line, "{" for a block. Line ends are
    // not skipped before it, so both must stand on the line of the name.
    const TTokenId next = Peek().Id;
    if (next != TTokenId::tkEqual && next != TTokenId::tkLBrace) {
        // Neither "=" nor "{": the chunk ends at the right brace that follows,
        // which inside a block is the block's own.
        if (next != TTokenId::tkRBrace)
            Expected(TTokenId::tkRBrace);
        // Only a parent without braces may hold a chunk of this kind, since the right brace would
        // otherwise close the parent too.
        if (parentBraced)
            ParseError(Peek(), "The chunk " + nameText + " does not end inside the chunk " + Top().Name);
    }
    BeginReadChunk(0, nameText, false);
    TChunk& chunk = Top();
    if (next == TTokenId::tkEqual || next == TTokenId::tkLBrace) {
        chunk.Leaf = next == TTokenId::tkEqual;
        chunk.Braced = !chunk.Leaf;
        // Kept so that ReadEnd can point to where the chunk began if its end is missing.
        FOpeners.push_back(Consume(next));
    } else {
        // The right brace is only looked at; ReadEnd consumes it.
        FOpeners.push_back(Peek());
    }
    // A one-line chunk must keep its line end, since ReadEnd finds the chunk's end by it.
    if (!chunk.Leaf)
        SkipEndOfLines();
    return true;
}

void TQZWText::ReadEnd()
{
    // The lowest entry of the stack is not a chunk of the text: it has no opener and no closing
    // token.
    if (ChunkStack.size() > 1) {
        const TChunk& chunk = Top();
        const TToken opener = FOpeners.back();
        if (chunk.Leaf) {
            // On to the end of the line; a brace before it would close or
            // open a block around the line's chunk.
            while (Peek().Id != TTokenId::tkEndOfLine) {
                if (Peek().Id == TTokenId::tkEndOfFile)
                    ParseError(opener, "Matching end of line not found");
                if (Peek().Id == TTokenId::tkLBrace || Peek().Id == TTokenId::tkRBrace)
                    Expected(TTokenId::tkEndOfLine);
                // Values the caller did not read are passed over.
                Advance();
            }
            Consume(TTokenId::tkEndOfLine);
        } else if (chunk.Braced) {
            // On to the matching right brace, past whatever was not read.
            for (int64_t depth = 0;; Advance()) {
                // Inner blocks are counted: in "{ } }" the left brace raises depth to 1, the first
                // right brace finds 1 and lowers it to 0, and the second finds 0 and ends the
                // loop, unconsumed.
                const TTokenId id = Peek().Id;
                if (id == TTokenId::tkEndOfFile)
                    ParseError(opener, "Matching brace not found");
                if (id == TTokenId::tkLBrace)
                    ++depth;
                else if (id == TTokenId::tkRBrace && depth-- == 0)
                    break;
            }
            Consume(TTokenId::tkRBrace);
        } else {
            Consume(TTokenId::tkRBrace);
        }
        FOpeners.pop_back();
        // Leaves the next name or closing brace in view for the caller.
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
        // Only the first piece is indented, by two spaces a level; the pieces after a line break
        // come from long raw data and carry their own indent. Split this way, each entry of
        // FStringList is one line of the file.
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
    // Runs after BeginWriteChunk, so Top is the new chunk. Its name stands one level out from its
    // contents, which StoreValue puts at Depth.
    AddLine(Top().Depth - 1, std::string(name) + " {");
}

void TQZWText::WriteEnd()
{
    // The closing brace needs the chunk's own depth, so it is added before EndWriteChunk. The
    // lowest entry of the stack has no brace.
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
    // The last argument is the column after "<", under which further lines of raw data begin: at
    // level 1, "Data = " gives 2 + 7 + 1 = 10 spaces.
    AddLine(level, prefix + ValueText(type, value, static_cast<size_t>(2 * level) + prefix.size() + 1));
    EndWriteChunk();
}

// ---------------------------------------------------------------------------
// Values

std::string TQZWText::FormatReal(double value)
{
    // The scanner has no literal for infinity or for a value that is not a number.
    if (!std::isfinite(value))
        throw EQZWError("A value that is not a finite number cannot be stored in the text form");
    // Fifteen significant digits, then written out without an exponent.
    // Near the largest double, fifteen digits round beyond it; seventeen
    // digits keep the value.
    char buffer[64];
    // A precision of 14 means one digit before the point and 14 after it, fifteen in all.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    double check = 0;
    // Reading the text back shows whether rounding went out of range: the largest double,
    // 1.7976931348623157e308, becomes 1.79769313486232e308, which no double can hold.
    if (std::from_chars(buffer, result.ptr, check).ec != std::errc())
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const bool negative = text[0] == '-';
    const size_t e = text.find('e');
    std::string digits;
    // Keeps the digits alone: "-1.25000000000000e+01" leaves 125000000000000.
    for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    int exponent = 0;
    // std::from_chars takes a minus sign but no plus sign, so a plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // One digit stays in any case, so that zero is "0" in the test below; a negative zero becomes
    // "-0.0".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = negative ? "-" : "";
    if (digits == "0")
        return out + "0.0";
    // Three cases follow. 0.005 has digits "5" and point -2: "0." + "00" + "5". 1200 has digits
    // "12" and point 4: "12" + "00" + ".0". 12.5 has digits "125" and point 2: "12" + "." + "5".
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
            // A new line after 32 bytes, that is 64 digits. AddLine splits the text at the line
            // break, and ScanRaw skips the break and the blanks.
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
    // The types left are the integers, which share AsInteger.
    default: return std::to_string(value.AsInteger);
    }
}

void TQZWText::StoreValue(TDataType type, const TValue& value)
{
    const int32_t level = Top().Depth;
    // The 1 stands for the "<" of raw data, so that its further lines align behind it.
    AddLine(level, ValueText(type, value, static_cast<size_t>(2 * level) + 1));
}

int64_t TQZWText::ParseInteger(int64_t low, int64_t high)
{
    bool negative = false;
    // The scanner gives a sign as a token of its own, which may be missing.
    if (Peek().Id == TTokenId::tkMinus || Peek().Id == TTokenId::tkPlus)
        negative = Consume(Peek().Id).Id == TTokenId::tkMinus;
    const TToken literal = Consume(TTokenId::tkLitInteger);
    const int64_t v = negative ? -literal.Value.AsInteger : literal.Value.AsInteger;
    // Tested with the sign applied: for the range -128 to 127, "-128" passes and "128" is refused.
    // The error points to the digits, not to the sign.
    if (v < low || v > high)
        ParseError(literal, "Range check error");
    return v;
}

double TQZWText::ParseReal()
{
    bool negative = false;
    if (Peek().Id == TTokenId::tkMinus || Peek().Id == TTokenId::tkPlus)
        negative = Consume(Peek().Id).Id == TTokenId::tkMinus;
    // An integer literal is not accepted: "2" is refused where the writer puts "2.0".
    const double v = Consume(TTokenId::tkLitReal).Value.AsReal;
    return negative ? -v : v;
}

void TQZWText::LoadValue(TDataType type, TValue& value)
{
    switch (type) {
    case TDataType::dtRaw: {
        const TToken literal = Consume(TTokenId::tkLitRaw);
        const std::vector<uint8_t>& bytes = FRaw;
        // RawCount is set by the caller and is the room behind RawOut, so the lengths must be
        // equal before anything is copied.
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
        const std::u16string units = Utf8ToUtf16(FString);
        // Exactly one UTF-16 unit is wanted; an empty text and a character that needs a surrogate
        // pair are refused.
        if (units.size() != 1)
            ParseError(literal, "Invalid character literal");
        value.AsChar = units[0];
        break;
    }
    case TDataType::dtAnsiString:
        Consume(TTokenId::tkLitString);
        // There and back through the 8-bit code page, so that the value is what a string in that
        // code page can hold.
        value.AsText = AnsiToUtf8(Utf8ToAnsi(FString));
        break;
    case TDataType::dtString:
        Consume(TTokenId::tkLitString);
        value.AsText = FString;
        break;
    }
    // The values of a one-line chunk end with its line.
    if (!Top().Leaf)
        SkipEndOfLines();
}

}  // namespace vialtro
