#include "visuals/hint_markup.h"

#include "core/codepage.h"
#include "visuals/hint_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>

namespace vialtro {

namespace {

// Tokens: the symbols, then the keywords in table order.
enum TToken : int32_t {
    tkOpenColumn, tkCloseColumn, tkEscape, tkOpenLayout, tkCloseLayout, tkOpenRow, tkCloseRow, tkBar, tkColon,
    tkTilde, tkOpenSidebar, tkCloseSidebar,
    tkAc, tkAo, tkAs, tkAt, tkBc, tkBo, tkBs, tkBt, tkPl, tkPr, tkP, tkPo, tkL, tkLc, tkLo, tkC, tkCo, tkG, tkH,
    tkSt, tkT, tkAx, tkAy, tkS, tkTx, tkTy, tkTb, tkTi, tkTs, tkW, tkWx
};

constexpr std::string_view Symbols = "<>/{}[]|:~()";

// The levels that accept a keyword.
enum TLevel : uint8_t { lvLayout = 1, lvRow = 2, lvColumn = 4, lvSidebar = 8, lvAll = 15 };

struct TKeyword {
    std::u16string_view Word;
    uint8_t Levels;
};

constexpr std::array<TKeyword, 31> Keywords = {{
    {u"Ac", lvLayout}, {u"Ao", lvLayout}, {u"As", lvLayout}, {u"At", lvLayout}, {u"Bc", lvLayout},
    {u"Bo", lvLayout}, {u"Bs", lvLayout}, {u"Bt", lvLayout}, {u"Pl", lvAll}, {u"Pr", lvAll}, {u"P", lvAll},
    {u"Po", lvAll}, {u"L", lvAll}, {u"Lc", lvLayout}, {u"Lo", lvLayout}, {u"C", lvAll}, {u"Co", lvAll},
    {u"G", lvColumn}, {u"H", lvRow}, {u"St", lvLayout}, {u"T", lvAll}, {u"Ax", lvAll}, {u"Ay", lvAll},
    {u"S", lvAll}, {u"Tx", lvAll}, {u"Ty", lvAll}, {u"Tb", lvAll}, {u"Ti", lvAll}, {u"Ts", lvAll},
    {u"W", lvColumn | lvSidebar}, {u"Wx", lvColumn},
}};

constexpr int32_t MaxInteger = 2147483647;

class TParser {
public:
    explicit TParser(THintLayout& ALayout) : Layout(ALayout), Text(ALayout.Markup), Pos(ALayout.MarkupPosition) {}

    void Parse();

private:
    THintLayout& Layout;
    const std::u16string& Text;
    int32_t& Pos;  // the layout's, so that its own checks report where the parse is
    int32_t TokenStart = 1;
    THintLayoutTemplate* Template = nullptr;
    THintLayoutRow* CurrentRow = nullptr;

    // The character at a 1-based position; 0 past the end.
    char16_t At(int32_t P) const { return P >= 1 && size_t(P) <= Text.size() ? Text[size_t(P - 1)] : u'\0'; }
    [[noreturn]] void Fail(const std::string& Message) const { RaiseHintSyntaxError(Layout, Message); }
    [[noreturn]] void FailAt(const std::string& Message, int32_t P) const
    {
        RaiseHintSyntaxErrorAt(Layout, Message, P);
    }

    TToken ReadTokenHere();
    TToken Look();
    TToken Read();
    void Expect(TToken Token);
    int32_t ReadInteger(int32_t Lo, int32_t Hi);
    std::string ReadText(char16_t Close);
    // Reads attributes up to a symbol. With AnySymbolEnds the symbol is left
    // for the caller; otherwise only "|" ends the list.
    void ReadAttributes(TLevel Level, THintLayoutElement* Element, bool* Line, bool AnySymbolEnds);
    void ApplyAttribute(TToken Keyword, int32_t KeywordStart, THintLayoutElement* Element, bool* Line);
    // The content after a cell's or the sidebar's attributes.
    void ReadContent(THintLayoutElement& Element, TToken Close, char16_t CloseChar);
    void ReadRow();
    void ReadColumn(THintLayoutRow& Row);
    void ReadSidebar();
};

TToken TParser::ReadTokenHere()
{
    while (At(Pos) == u' ')
        ++Pos;
    const char16_t c = At(Pos);
    if (c != 0 && c < 128) {
        const size_t s = Symbols.find(char(c));
        if (s != std::string_view::npos) {
            ++Pos;
            return TToken(s);
        }
    }
    if (c < u'A' || c > u'Z')
        FailAt("Keyword must start with an upper case letter", TokenStart);
    const int32_t start = Pos++;
    while (At(Pos) >= u'a' && At(Pos) <= u'z')
        ++Pos;
    const std::u16string_view word(Text.data() + (start - 1), size_t(Pos - start));
    for (size_t k = 0; k < Keywords.size(); ++k)
        if (Keywords[k].Word == word)
            return TToken(tkAc + int32_t(k));
    FailAt("Unknown keyword '" + Utf16ToUtf8(word) + "'", TokenStart);
}

TToken TParser::Look()
{
    TokenStart = Pos;
    const TToken t = ReadTokenHere();
    Pos = TokenStart;
    return t;
}

TToken TParser::Read()
{
    TokenStart = Pos;
    return ReadTokenHere();
}

void TParser::Expect(TToken Token)
{
    if (Read() != Token)
        Fail("Syntax error");
}

int32_t TParser::ReadInteger(int32_t Lo, int32_t Hi)
{
    int64_t value = 0;
    int32_t digits = 0;
    for (char16_t c = At(Pos); c >= u'0' && c <= u'9'; c = At(++Pos)) {
        if (value <= MaxInteger)
            value = value * 10 + (c - u'0');
        ++digits;
    }
    if (digits == 0 || value > MaxInteger)
        FailAt("Parameter not a valid integer", TokenStart);
    if (value < Lo || value > Hi)
        FailAt("Parameter out of range (" + std::to_string(Lo) + ".." + std::to_string(Hi) + ")", TokenStart);
    return int32_t(value);
}

std::string TParser::ReadText(char16_t Close)
{
    const int32_t start = Pos;
    std::u16string text;
    for (;;) {
        const char16_t c = At(Pos);
        if (c == 0)
            FailAt("Unterminated string", start);
        if (c == Close) {
            ++Pos;
            return Utf16ToUtf8(text);
        }
        if (c == u'/') {
            const char16_t next = At(Pos + 1);
            if (next != u'/' && next != u'>' && next != u')')
                Fail("Unrecognised escape character");
            text += next;
            Pos += 2;
            continue;
        }
        text += c;
        ++Pos;
    }
}

void TParser::ApplyAttribute(TToken Keyword, int32_t KeywordStart, THintLayoutElement* Element, bool* Line)
{
    TokenStart = KeywordStart;  // values report the start of their keyword
    THintLayoutOwner* owner = Layout.Owner;
    const int32_t colors = owner ? owner->ColorCount() : 0;
    const auto color = [&] { return ReadInteger(0, colors - 1); };
    const auto opacity = [&] { return ReadInteger(0, 10); };
    const auto count = [&] { return ReadInteger(0, MaxInteger); };
    THintLayoutTemplate& t = *Template;
    switch (Keyword) {
    case tkAc: Layout.AreaColor = color(); break;
    case tkAo: Layout.AreaOpacity = opacity(); break;
    case tkAs: Layout.AreaSize = count(); break;
    case tkAt: Layout.AreaType = THintLayoutAreaType(ReadInteger(0, 2)); break;
    case tkBc: Layout.BorderColor = color(); break;
    case tkBo: Layout.BorderOpacity = opacity(); break;
    case tkBs: Layout.BorderSlack = count(); break;
    case tkBt: Layout.BorderType = THintLayoutBorderType(ReadInteger(0, 1)); break;
    case tkPl: t.BgColor[0] = color(); break;
    case tkPr: t.BgColor[1] = color(); break;
    case tkP: t.BgColor[0] = t.BgColor[1] = color(); break;
    case tkPo: t.BgOpacity = opacity(); break;
    case tkL: *Line = true; break;
    case tkLc: Layout.LineColor = color(); break;
    case tkLo: Layout.LineOpacity = opacity(); break;
    case tkC: t.FgColor = color(); break;
    case tkCo: t.FgOpacity = opacity(); break;
    case tkG: static_cast<THintLayoutColumn*>(Element)->GroupId = ReadInteger(1, 256); break;
    case tkH: CurrentRow->Height = count(); break;
    case tkSt: Layout.ShadowType = THintLayoutShadowType(ReadInteger(0, 3)); break;
    case tkT: {
        const int32_t n = ReadInteger(0, (owner ? owner->TemplateCount() : 0) - 1);
        t.CopyFrom(owner->GetTemplate(n));
        break;
    }
    case tkAx: {
        const int32_t n = ReadInteger(0, 2);
        t.TextAlignment = polyra::vcTRectAlignment(t.TextAlignment / 3 * 3 + n);
        break;
    }
    case tkAy: {
        const int32_t n = ReadInteger(0, 2);
        t.TextAlignment = polyra::vcTRectAlignment(3 * (2 - n) + t.TextAlignment % 3);
        break;
    }
    case tkS: t.TextSize = count(); break;
    case tkTx: t.TextSlackX = count(); break;
    case tkTy: t.TextSlackY = count(); break;
    case tkTb: t.TextStyles.Include(polyra::vcfsBold); break;
    case tkTi: t.TextStyles.Include(polyra::vcfsItalics); break;
    case tkTs: t.TextSmoothing = count() != 0; break;
    case tkW: Element->Width = count(); break;
    case tkWx: static_cast<THintLayoutColumn*>(Element)->WidthAdjust = count(); break;
    default: break;
    }
}

void TParser::ReadAttributes(TLevel Level, THintLayoutElement* Element, bool* Line, bool AnySymbolEnds)
{
    for (;;) {
        const TToken t = Look();
        if (t < tkAc) {
            if (AnySymbolEnds || t == tkBar)
                return;
            Fail("Unexpected token");
        }
        if (!(Keywords[size_t(t - tkAc)].Levels & Level))
            Fail("Unexpected token");
        const int32_t start = TokenStart;
        Read();
        ApplyAttribute(t, start, Element, Line);
    }
}

void TParser::ReadContent(THintLayoutElement& Element, TToken Close, char16_t CloseChar)
{
    switch (Read()) {
    case tkBar:
        Element.SetText(ReadText(CloseChar));
        return;
    case tkColon:
    case tkTilde: {
        const bool texture = At(Pos - 1) == u'~';
        Element.CustomDraw = ReadInteger(0, MaxInteger);
        Element.CustomDrawTexture = texture;
        Expect(Close);
        return;
    }
    default:
        Fail("'/' or ':' expected");
    }
}

void TParser::ReadColumn(THintLayoutRow& Row)
{
    Expect(tkOpenColumn);
    auto column = std::make_unique<THintLayoutColumn>(&Row);
    Template = &column->Template;
    ReadAttributes(lvColumn, column.get(), &column->Line, true);
    ReadContent(*column, tkCloseColumn, u'>');
    Row.AddColumn(std::move(column));
}

void TParser::ReadRow()
{
    Expect(tkOpenRow);
    auto row = std::make_unique<THintLayoutRow>(&Layout);
    CurrentRow = row.get();
    Template = &row->Template;
    if (Look() != tkOpenColumn) {
        ReadAttributes(lvRow, nullptr, &row->Line, false);
        Expect(tkBar);
    }
    for (TToken t = Look(); t != tkCloseRow; t = Look()) {
        if (t != tkOpenColumn)
            Fail("Unexpected token");
        ReadColumn(*row);
    }
    Expect(tkCloseRow);
    row->Finalize();
    CurrentRow = nullptr;
    Layout.AddRow(std::move(row));
}

void TParser::ReadSidebar()
{
    Expect(tkOpenSidebar);
    auto sidebar = std::make_unique<THintLayoutSidebar>(&Layout);
    Template = &sidebar->Template;
    ReadAttributes(lvSidebar, sidebar.get(), &sidebar->Line, true);
    ReadContent(*sidebar, tkCloseSidebar, u')');
    Layout.AddSidebar(std::move(sidebar));
}

void TParser::Parse()
{
    Template = &Layout.Template;
    Expect(tkOpenLayout);
    const TToken first = Look();
    if (first != tkOpenSidebar && first != tkOpenRow) {
        ReadAttributes(lvLayout, nullptr, &Layout.Line, false);
        Expect(tkBar);
    }
    for (TToken t = Look(); t != tkCloseLayout; t = Look()) {
        if (t == tkOpenRow)
            ReadRow();
        else if (t == tkOpenSidebar)
            ReadSidebar();
        else
            Fail("Unexpected token");
        Template = &Layout.Template;
    }
    Expect(tkCloseLayout);
    if (At(Pos) != 0)
        Fail("Extraneous characters");
}

// The markup with "_" before the position, cut to 16 characters either side.
std::u16string Excerpt(const std::u16string& Text, int32_t Position)
{
    const size_t cut = size_t(std::clamp<int64_t>(Position, 1, int64_t(Text.size()) + 1) - 1);
    std::u16string marked = Text.substr(0, cut) + u"_" + Text.substr(cut);
    if (marked.size() <= 32)
        return marked;
    const int64_t from = std::max<int64_t>(int64_t(Position) - 16, 1);
    const int64_t to = std::min<int64_t>(int64_t(Position) + 16, int64_t(marked.size()));
    std::u16string excerpt = Position >= 17 ? u"..." : u"";
    if (from <= to)
        excerpt += marked.substr(size_t(from - 1), size_t(to - from + 1));
    if (!(int64_t(marked.size()) < int64_t(Position) + 16))
        excerpt += u"...";
    return excerpt;
}

}  // namespace

void RaiseHintSyntaxErrorAt(const THintLayout& Layout, const std::string& Message, int32_t Position)
{
    throw EHmlError("[Error] (" + std::to_string(Position) + "): " + Message + "\r\r" +
                    Utf16ToUtf8(Excerpt(Layout.Markup, Position)));
}

void RaiseHintSyntaxError(const THintLayout& Layout, const std::string& Message)
{
    RaiseHintSyntaxErrorAt(Layout, Message, Layout.MarkupPosition);
}

void ParseHintLayout(THintLayout& Layout) { TParser(Layout).Parse(); }

void ParseHintLayout(THintLayout& Layout, std::string_view Text)
{
    Layout.Markup = Utf8ToUtf16(Text);
    Layout.MarkupPosition = 1;
    ParseHintLayout(Layout);
}

std::string HintEscapeText(std::string_view Text)
{
    std::string escaped;
    escaped.reserve(Text.size());
    for (char c : Text) {
        if (c == '/' || c == '>' || c == ')')
            escaped += '/';
        escaped += c;
    }
    return escaped;
}

std::string HintSingleText(std::string_view Text) { return "{Bc0St3T1|[<|" + HintEscapeText(Text) + ">]}"; }

}  // namespace vialtro
