/*
 * Turns hatch pattern text into the records of hpPatterns by walking one grammar twice. The text
 * is normalised into SourceFile.Text and split into tokens; a first walk checks them and copies
 * the accepted ones, and a second walk over that copy fills the records. TGrammarWalk does both
 * and tells them apart by whether it has an output array. SourceFile, hpPatterns and
 * hpPatternCount are shared globals, so parses must not overlap, and a syntax report quotes
 * whatever text SourceFile holds at that moment.
 */
#include "engine/pattern_parser.h"

#include "core/codepage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace polyra::patterns {

TSourceFile SourceFile;
std::vector<hpTPattern> hpPatterns;
int32_t hpPatternCount = 0;

namespace {

constexpr size_t TokenGrowth = 16384;
constexpr size_t RecordGrowth = 256;

bool IsBlank(char C) { return C == ' ' || C == '\t'; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }

// Cuts blanks, line ends and control characters from both ends. The unsigned compare keeps UTF-8
// bytes from 0x80 up, which a signed char would make negative.
std::string Trim(const std::string& S)
{
    size_t a = 0, b = S.size();
    while (a < b && static_cast<unsigned char>(S[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(S[b - 1]) <= ' ')
        --b;
    return S.substr(a, b - a);
}

void CheckSize(size_t Size)
{
    // A text of exactly the limit passes. Normalising can at most double a text, as a TAB or a
    // lone line end becomes two characters, so 32-bit character indexes stay far within range. The
    // message needs SourceFile.Name set beforehand.
    if (Size > hpMaxPatternText)
        throw EPatternSyntaxError("[Error] " + SourceFile.Name + ": The pattern text is larger than " +
                                  std::to_string(hpMaxPatternText >> 20) + " MB");
}

// The normalised text: TABs as two spaces, every line end CR LF, and the
// end marker #0.
std::string Normalise(const std::string& Text)
{
    std::string out;
    out.reserve(Text.size() + Text.size() / 8 + 1);
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\t') {
            out += "  ";
        } else if (c == '\r') {
            out += "\r\n";
            // Swallows the LF of a CR LF pair, so the pair gives one line end just as a lone CR or
            // LF does.
            if (i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    out += '\0';
    return out;
}

// The decimal value of digits with at most one '.', '.' the separator
// whatever the locale; beyond the range of a double it is infinite (or 0).
double DecimalValue(const std::string& Digits)
{
    double v = 0;
    const auto [end, error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), v);
    (void)end;
    // On a range error from_chars leaves v unchanged, so the integer part decides: a 1 with 400
    // zeros behind it becomes infinity, while 0. followed by 400 zeros and a 1 becomes 0.
    if (error == std::errc::result_out_of_range) {
        const size_t point = Digits.find('.');
        const std::string whole = Digits.substr(0, point);
        return whole.find_first_not_of('0') != std::string::npos ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return v;
}

size_t Utf8Length(unsigned char Lead)
{
    if (Lead >= 0xF0)
        return 4;
    if (Lead >= 0xE0)
        return 3;
    if (Lead >= 0xC0)
        return 2;
    return 1;
}

// The grammar, walked over a token array. The checking pass reads the
// scanner's tokens and writes the accepted ones (header fields joined) to
// Out; the building pass reads the checked tokens and fills hpPatterns.
class TGrammarWalk {
public:
    // A null Out selects the building pass. Count must be at least 1 and the last token the end of
    // file, because Peek clamps to that token.
    TGrammarWalk(const TTokenArray& In, int32_t Count, TTokenArray* Out) : In(In), Count(Count), Out(Out) {}

    // A text without patterns is valid. A file that opens with a number skips the loop and fails
    // at the last Accept, which expects the end of the file.
    void File()
    {
        SkipBlanks();
        while (Next() == tkAsterisk)
            Pattern();
        SkipBlanks();
        Accept(tkEndOfFile);
    }

    int32_t Index = 0;
    TToken Current;

private:
    const TToken& Peek() const { return In[size_t(std::min(Index, Count - 1))]; }
    TTokenId Next() const { return Peek().Id; }
    bool Building() const { return Out == nullptr; }

    // Takes one token of the given kind into Current, or throws. The reference t stays valid while
    // Out grows, because In is a different array. The index stops on the last token, which can be
    // looked at repeatedly.
    void Accept(TTokenId Id)
    {
        const TToken& t = Peek();
        if (t.Id != Id)
            throw EPatternSyntaxError(hpSyntaxErrorText(Id, t));
        Current = t;
        if (Out) {
            if (Out->size() == Out->capacity())
                Out->reserve(Out->size() + TokenGrowth);
            Out->push_back(t);
        }
        if (Index < Count - 1)
            ++Index;
    }

    void SkipBlanks()
    {
        while (Next() == tkNewLine || Next() == tkLineComment)
            Accept(Next());
    }

    // A header field: up to a stop kind, joined into one identifier token by
    // the checking pass, taken from it by the building pass.
    std::string Text(bool StopAtComma)
    {
        auto stops = [&](TTokenId Id) {
            return (StopAtComma && Id == tkComma) || Id == tkLineComment || Id == tkNewLine || Id == tkEndOfFile;
        };
        if (Building()) {
            Accept(tkIdentifier);
            return Current.Value.AsString;
        }
        // The joined token keeps the position of the field's first token. It is written even for
        // an empty field, as after a bare asterisk, because the building pass expects one
        // identifier here.
        TToken joined = Peek();
        joined.Id = tkIdentifier;
        joined.Value = {};
        std::string text;
        // The pieces bypass Accept, so they do not reach Out one by one. Their Text includes
        // leading blanks, which preserves the spacing inside the field. The end-of-file token is a
        // stop and bounds the loop.
        while (!stops(Next())) {
            text += Peek().Text;
            ++Index;
        }
        joined.Value.AsString = Trim(text);
        joined.Text = text;
        Current = joined;
        Out->push_back(std::move(joined));
        return Current.Value.AsString;
    }

    // The end of the file counts as a line end but is not consumed. Blank and comment lines that
    // follow are skipped too, so the caller next sees a token that matters.
    void EndOfLine()
    {
        while (Next() == tkLineComment)
            Accept(tkLineComment);
        if (Next() != tkEndOfFile) {
            Accept(tkNewLine);
            SkipBlanks();
        }
    }

    // The scanner delivers a sign as its own token: -.5 arrives as a minus and 0.5 and gives -0.5.
    // A second sign fails as a missing numeric literal.
    double Number()
    {
        double sign = 1;
        if (Next() == tkMinus) {
            Accept(tkMinus);
            sign = -1;
        } else if (Next() == tkPlus) {
            Accept(tkPlus);
        }
        Accept(tkNumericLiteral);
        return sign * Current.Value.AsReal;
    }

    // Line ends and comments may follow a comma, so a long dash list can continue on the next
    // line. A line end before the comma closes the list instead.
    void Separator()
    {
        Accept(tkComma);
        SkipBlanks();
    }

    void Pattern()
    {
        Accept(tkAsterisk);
        hpTPattern pattern;
        pattern.Name = Text(true);
        if (Next() == tkComma) {
            Accept(tkComma);
            pattern.Description = Text(false);
        }
        EndOfLine();
        while (Next() != tkAsterisk && Next() != tkEndOfFile)
            Line(pattern);
        // Records are appended in the building pass alone, after the whole text has passed the
        // check, so a syntax error adds no pattern.
        if (Building()) {
            pattern.Line.shrink_to_fit();
            if (hpPatterns.size() == hpPatterns.capacity())
                hpPatterns.reserve(hpPatterns.size() + RecordGrowth);
            hpPatterns.push_back(std::move(pattern));
            hpPatternCount = int32_t(hpPatterns.size());
        }
    }

    void Line(hpTPattern& Pattern)
    {
        hpTLine line;
        // Filled in the written order, with the rest going to the dash list: 45, 0, 0, 0, .125,
        // .25, -.125 gives Angle 45, DeltaY 0.125 and Segment {0.25, -0.125}.
        double* fields[5] = {&line.Angle, &line.OriginX, &line.OriginY, &line.DeltaX, &line.DeltaY};
        for (int k = 0; k < 5; ++k) {
            if (k > 0)
                Separator();
            *fields[k] = Number();
        }
        while (Next() == tkComma) {
            Separator();
            const double v = Number();
            if (Building()) {
                if (line.Segment.size() == line.Segment.capacity())
                    line.Segment.reserve(line.Segment.size() + RecordGrowth);
                line.Segment.push_back(v);
            }
        }
        EndOfLine();
        if (Building()) {
            line.Segment.shrink_to_fit();
            line.SegmentCount = int32_t(line.Segment.size());
            if (Pattern.Line.size() == Pattern.Line.capacity())
                Pattern.Line.reserve(Pattern.Line.size() + RecordGrowth);
            Pattern.Line.push_back(std::move(line));
            Pattern.LineCount = int32_t(Pattern.Line.size());
        }
    }

    const TTokenArray& In;
    int32_t Count;
    TTokenArray* Out;
};

}  // namespace

const char* TokenDescription(TTokenId Id)
{
    // Indexed by TTokenId, so the order must match the enum, and tkUnknown must stay its last
    // entry for the range check below.
    static const char* const texts[] = {
        "an asterisk",      "a comma",        "the end of the file", "an identifier",
        "a line comment",   "a left parenthesis", "a minus sign",    "a new line",
        "a numeric literal", "a plus sign",   "a right parenthesis", "an unknown token",
    };
    return Id >= tkAsterisk && Id <= tkUnknown ? texts[Id] : "an unknown token";
}

std::string hpSyntaxErrorText(TTokenId Expected, const TToken& Found)
{
    std::string message =
        std::string(TokenDescription(Expected)) + " was expected (" + TokenDescription(Found.Id) + " was found instead)";
    if (message[0] >= 'a' && message[0] <= 'z')
        message[0] = char(message[0] - 'a' + 'A');

    // The offending line, with '>' before the token's first non-blank character.
    const std::string& text = SourceFile.Text;
    // CharIndex counts from 1 and points before the token's blanks, so the mark later moves over
    // them. For a new line token the mark stops at the line end, which puts the '>' behind the
    // last character of the line.
    size_t at = std::min(text.size(), size_t(std::max(1, Found.CharIndex) - 1));
    size_t first = at;
    while (first > 0 && text[first - 1] != '\r' && text[first - 1] != '\n')
        --first;
    size_t last = at;
    while (last < text.size() && text[last] != '\r' && text[last] != '\n' && text[last] != '\0')
        ++last;
    size_t mark = at;
    while (mark < last && text[mark] == ' ')
        ++mark;
    std::string line = text.substr(first, mark - first) + ">" + text.substr(mark, last - mark);
    return "[Error] " + SourceFile.Name + "(" + std::to_string(Found.LineIndex) + "): " + message + "\r\n\r\n" +
           Trim(line);
}

void shTScanner::ScanText(const std::string& Text)
{
    // Cleared before the size check, so its message cannot name the file of an earlier parse.
    SourceFile.Path.clear();
    SourceFile.Name.clear();
    CheckSize(Text.size());
    SourceFile.Text = Normalise(Text);
    Scan();
}

void shTScanner::ScanFile(const std::string& FileName)
{
    const size_t slash = FileName.find_last_of('/');
    SourceFile.Path = slash == std::string::npos ? std::string() : FileName.substr(0, slash + 1);
    SourceFile.Name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw EPatternSyntaxError("[Error] " + SourceFile.Name + ": Cannot open file \"" + FileName + "\"");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0)
        throw EPatternSyntaxError("[Error] " + SourceFile.Name + ": Cannot read file \"" + FileName + "\"");
    CheckSize(size_t(size));
    std::string bytes(size_t(size), '\0');
    in.read(bytes.data(), size);
    if (in.gcount() != size)
        throw EPatternSyntaxError("[Error] " + SourceFile.Name + ": Cannot read file \"" + FileName + "\"");
    std::string text = vialtro::TextFileBytesToUtf8(bytes);
    // Checked a second time because converting to UTF-8 can lengthen the text.
    CheckSize(text.size());
    // The text lines joined with CR LF, one also after the last line: the
    // normalised text with a line end added when the last line has none.
    if (!text.empty() && text.back() != '\r' && text.back() != '\n')
        text += "\r\n";
    SourceFile.Text = Normalise(text);
    Scan();
}

// Splits SourceFile.Text into Token and closes it with one tkEndOfFile, so the array is never
// empty. A character it does not know becomes tkUnknown and not an error, because a header field
// may contain it.
void shTScanner::Scan()
{
    const std::string& text = SourceFile.Text;
    CharIndex = 1;
    LineIndex = 1;
    Token.clear();
    TokenCount = 0;
    auto at = [&](int32_t I) { return size_t(I - 1) < text.size() ? text[size_t(I - 1)] : '\0'; };
    auto consume = [&] {
        const char c = at(CharIndex);
        Current.Text += c;
        // Counting CR alone is enough, since Normalise gives every line end exactly one.
        if (c == '\r')
            ++LineIndex;
        ++CharIndex;
    };
    for (;;) {
        Current = TToken{};
        Current.CharIndex = CharIndex;
        Current.LineIndex = LineIndex;
        while (IsBlank(at(CharIndex)))
            consume();
        const char c = at(CharIndex);
        const size_t textStart = Current.Text.size();
        if (c == '\0') {
            Current.Id = tkEndOfFile;
        } else if (c == '\r') {
            consume();
            if (at(CharIndex) == '\n')
                consume();
            Current.Id = tkNewLine;
        } else if (c == '*' || c == ',' || c == '(' || c == ')' || c == '+' || c == '-') {
            consume();
            Current.Id = c == '*' ? tkAsterisk
                       : c == ',' ? tkComma
                       : c == '(' ? tkLParenthesis
                       : c == ')' ? tkRParenthesis
                       : c == '+' ? tkPlus
                                  : tkMinus;
        } else if (c == ';') {
            while (at(CharIndex) != '\r' && at(CharIndex) != '\0')
                consume();
            Current.Id = tkLineComment;
            // The inner Trim brings the semicolon to the front so that substr(1) removes it and
            // not a blank.
            Current.Value.AsString = Trim(Trim(Current.Text).substr(1));
        } else if (IsDigit(c) || c == '.') {
            // At most one point belongs to a number: 1.2.3 gives the tokens 1.2 and .3, and a lone
            // point reads as 0. There are no exponents, so 1e5 becomes the number 1 and the
            // identifier e5.
            while (IsDigit(at(CharIndex)))
                consume();
            if (at(CharIndex) == '.') {
                consume();
                while (IsDigit(at(CharIndex)))
                    consume();
            }
            Current.Id = tkNumericLiteral;
            std::string digits = Current.Text.substr(textStart);
            if (digits[0] == '.')
                digits = "0" + digits;
            Current.Value.AsReal = DecimalValue(digits);
        } else if (IsLetter(c)) {
            while (IsLetter(at(CharIndex)) || IsDigit(at(CharIndex)))
                consume();
            Current.Id = tkIdentifier;
            Current.Value.AsString = Trim(Current.Text);
        } else {
            // One character: a whole UTF-8 sequence when it is one.
            const size_t n = Utf8Length(static_cast<unsigned char>(c));
            consume();
            // Stops at a byte that is no continuation, so a truncated sequence does not swallow
            // the character after it.
            for (size_t k = 1; k < n && (static_cast<unsigned char>(at(CharIndex)) & 0xC0) == 0x80; ++k)
                consume();
            Current.Id = tkUnknown;
        }
        if (Token.size() == Token.capacity())
            Token.reserve(Token.size() + TokenGrowth);
        Token.push_back(Current);
        if (Current.Id == tkEndOfFile)
            break;
    }
    Token.shrink_to_fit();
    TokenCount = int32_t(Token.size());
}

void shTPreProcessor::Parse()
{
    Token = &Owner->Scanner->Token;
    TokenCount = Owner->Scanner->TokenCount;
    TokenIndex = 0;
    Owner->Token.clear();
    Owner->TokenCount = 0;
    // If the walk throws, the lines after it are not reached and Owner->TokenCount stays 0.
    TGrammarWalk walk(*Token, TokenCount, &Owner->Token);
    walk.File();
    TokenIndex = walk.Index;
    Current = walk.Current;
    Owner->Token.shrink_to_fit();
    Owner->TokenCount = int32_t(Owner->Token.size());
}

// The helpers' constructors just store the owner pointer, so it can be passed before the members
// declared after them exist.
shTParser::shTParser()
    : Scanner(std::make_unique<shTScanner>(this)), PreProcessor(std::make_unique<shTPreProcessor>(this))
{
}

shTParser::~shTParser() = default;

void shTParser::ParseText(const std::string& Text)
{
    Scanner->ScanText(Text);
    PreProcessor->Parse();
    Build();
}

void shTParser::ParseFile(const std::string& FileName)
{
    Scanner->ScanFile(FileName);
    PreProcessor->Parse();
    Build();
}

// Appends to hpPatterns without clearing it; hpParsePatternText and hpParsePatternFile do that
// beforehand. The tokens have already passed this grammar, so the walk follows the same path as
// the checking one.
void shTParser::Build()
{
    TGrammarWalk walk(Token, TokenCount, nullptr);
    walk.File();
    TokenIndex = walk.Index;
    Current = walk.Current;
}

void hpParsePatternText(const std::string& Text)
{
    // Cleared before the parse, so a thrown error leaves an empty list and not the previous
    // result.
    hpPatterns.clear();
    hpPatternCount = 0;
    shTParser parser;
    parser.ParseText(Text);
}

void hpParsePatternFile(const std::string& FileName)
{
    hpPatterns.clear();
    hpPatternCount = 0;
    shTParser parser;
    parser.ParseFile(FileName);
}

hpTPatternFolder hpParsePatternFolder(const std::string& Folder)
{
    namespace fs = std::filesystem;
    hpTPatternFolder result;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string extension = it->path().extension().string();
        for (char& c : extension)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        // Separate from ec, so an entry whose type cannot be determined is passed over without
        // ending the loop.
        std::error_code typeError;
        if (extension == ".pat" && it->is_regular_file(typeError))
            names.push_back(it->path().string());
    }
    if (ec)
        result.Errors.push_back({Folder, "Cannot read the folder: " + ec.message()});
    // The directory iterator gives no particular order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        try {
            hpParsePatternFile(name);
            hpPatterns.resize(size_t(hpPatternCount));
            result.Files.push_back({name, std::move(hpPatterns)});
        } catch (const EPatternSyntaxError& e) {
            result.Errors.push_back({name, e.what()});
        }
        // Puts the moved-from list back into a defined empty state, also after an error.
        hpPatterns.clear();
        hpPatternCount = 0;
    }
    return result;
}

}  // namespace polyra::patterns
