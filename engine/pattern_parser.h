#pragma once
// The reader of hatch pattern definitions (.pat files, or the same text held
// in memory), the module Patterns. A pattern is a header line
//     *NAME, free description
// followed by one line per family of parallel lines:
//     angle, origin x, origin y, delta x, delta y [, dash, gap, ...]
// with ';' starting a comment that runs to the line end. Reading runs in
// three steps over one token format: the scanner (shTScanner) turns the text
// into tokens, the checking pass (shTPreProcessor) verifies the whole grammar
// and joins the free text of each header field into one token, and the
// building pass (shTParser) walks the checked tokens again and fills the
// records of hpPatterns.
//
// A syntax error raises EPatternSyntaxError before anything is built. Its
// text names the source, the line and what was expected, then after two
// CR LF pairs shows the offending line with '>' before the offending token:
//     [Error] demo.pat(5): A comma was expected (a new line was found instead)
//
//     0, 0, 0, 0>
// The caller decides what to do with it (the program reports the file and
// goes on with the next one).
//
// The result list, the source record and the parser are process-wide and
// used from one thread at a time.
#include "engine/polyra_exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace polyra::patterns {

enum TTokenId : int32_t {
    tkAsterisk,
    tkComma,
    tkEndOfFile,
    tkIdentifier,
    tkLineComment,
    tkLParenthesis,
    tkMinus,
    tkNewLine,
    tkNumericLiteral,
    tkPlus,
    tkRParenthesis,
    tkUnknown,
};

// "an asterisk", "a comma", ... as the error messages name the kinds.
const char* TokenDescription(TTokenId Id);

struct TVariant {
    int32_t AsInteger = 0;
    double AsReal = 0;     // the value of a numeric literal
    std::string AsString;  // an identifier's name, a comment's text, a header field's joined text
};

struct TToken {
    TTokenId Id = tkUnknown;
    TVariant Value;
    // The characters consumed for the token, its leading blanks included.
    std::string Text;
    // 1-based index into the normalised text where the scan of the token
    // began (before its blanks), and the 1-based line there.
    int32_t CharIndex = 0;
    int32_t LineIndex = 0;
};

using TTokenArray = std::vector<TToken>;

// The text being read: the folder (with its trailing separator) and name of
// its file, empty for a text from memory, and the normalised text.
struct TSourceFile {
    std::string Path;
    std::string Name;
    std::string Text;
};
extern TSourceFile SourceFile;

// One family of parallel lines as written: angle in degrees, origin, delta
// and the dash list.
struct hpTLine {
    double Angle = 0;
    double OriginX = 0;
    double OriginY = 0;
    double DeltaX = 0;
    double DeltaY = 0;
    std::vector<double> Segment;
    int32_t SegmentCount = 0;
};

struct hpTPattern {
    std::string Name;
    std::string Description;  // empty when the header has none
    std::vector<hpTLine> Line;
    int32_t LineCount = 0;
};

// The patterns of the last parse in file order (emptied at the start of
// every parse, kept until the next one).
extern std::vector<hpTPattern> hpPatterns;
extern int32_t hpPatternCount;

// Texts and files larger than this are refused before they are scanned.
constexpr size_t hpMaxPatternText = size_t(4) << 20;

// A syntax error, a text beyond hpMaxPatternText, or a file that cannot be
// read; the message is the report described above.
class EPatternSyntaxError : public EPolyraException {
public:
    using EPolyraException::EPolyraException;
};

class shTParser;

class shTScanner {
public:
    explicit shTScanner(shTParser* AOwner) : Owner(AOwner) {}
    // Clears the source's Path and Name, takes the text and scans it.
    void ScanText(const std::string& Text);
    // Loads the file as text lines (a byte-order mark selects UTF-8 or
    // UTF-16, otherwise the system's 8-bit code page), sets Path and Name,
    // joins the lines with CR LF (one also after the last) and scans.
    void ScanFile(const std::string& FileName);

    shTParser* Owner;
    int32_t CharIndex = 1;
    int32_t LineIndex = 1;
    TToken Current;
    TTokenArray Token;
    int32_t TokenCount = 0;

private:
    void Scan();
};

class shTPreProcessor {
public:
    explicit shTPreProcessor(shTParser* AOwner) : Owner(AOwner) {}
    // Empties the parser's token array, checks the grammar over the
    // scanner's tokens and appends every accepted token to the parser's
    // array (a header field as one joined tkIdentifier).
    void Parse();

    shTParser* Owner;
    const TTokenArray* Token = nullptr;
    int32_t TokenCount = 0;
    int32_t TokenIndex = 0;
    TToken Current;
};

class shTParser {
public:
    shTParser();
    ~shTParser();
    shTParser(const shTParser&) = delete;
    shTParser& operator=(const shTParser&) = delete;

    // Scan, check, then build hpPatterns from the checked tokens.
    void ParseText(const std::string& Text);
    void ParseFile(const std::string& FileName);

    std::unique_ptr<shTScanner> Scanner;
    std::unique_ptr<shTPreProcessor> PreProcessor;
    TTokenArray Token;
    int32_t TokenCount = 0;
    int32_t TokenIndex = 0;
    TToken Current;

private:
    void Build();
};

// Empty the result list and parse; on return the first hpPatternCount
// entries of hpPatterns hold the patterns in file order.
void hpParsePatternText(const std::string& Text);
void hpParsePatternFile(const std::string& FileName);

// The patterns of one file of a pattern folder, in file order.
struct hpTPatternFile {
    std::string FileName;  // the whole path
    std::vector<hpTPattern> Patterns;
};

// A file of a pattern folder that could not be read, and its report (the
// syntax error's text, or why the file or folder could not be read).
struct hpTPatternFileError {
    std::string FileName;
    std::string Message;
};

struct hpTPatternFolder {
    std::vector<hpTPatternFile> Files;
    std::vector<hpTPatternFileError> Errors;
};

// Every .pat file of a folder (the extension in any letter case), in the
// order of their names: the patterns of each file that reads, and a report
// for each that does not. A malformed file is skipped and the others load;
// a folder that cannot be read gives one report under its own name. The
// result list hpPatterns is left empty.
hpTPatternFolder hpParsePatternFolder(const std::string& Folder);

// The report of a syntax error at a token: expected kind, found token.
std::string hpSyntaxErrorText(TTokenId Expected, const TToken& Found);

}  // namespace polyra::patterns
