#include "script/editor/syntax_highlighter.h"

#include "script/editor/script_text.h"

#include <QTextBlock>

namespace vialtro {

namespace {

enum : int { stPlain = 0, stBlockComment = 1 };

}  // namespace

TElementKind ElementKindOfToken(TTokenId id)
{
    if (id < KeywordCount)
        return ekReservedWord;
    switch (id) {
    case tkIdentifier: return ekIdentifier;
    case tkLitBoolean: return ekBooleanLiteral;
    case tkLitInteger: return ekIntegerLiteral;
    case tkLitReal: return ekRealLiteral;
    case tkLitString: return ekStringLiteral;
    case tkLitVariant: return ekVariantLiteral;
    case tkLineComment: return ekLineComment;
    case tkBlockComment: return ekBlockComment;
    case tkUnknown: return ekUnknown;
    case tkEndOfLine: case tkEndOfText: case tkIndent: case tkDedent: return ekPlainText;
    default: return ekSymbol;
    }
}

TScriptHighlighter::TScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void TScriptHighlighter::UpdateFormats()
{
    if (Options == nullptr)
        return;
    for (int kind = 0; kind < ElementKindCount; ++kind) {
        QTextCharFormat format;
        const TElementAttributes& a = Options->Attributes[kind];
        format.setForeground(ColorValueToQColor(a.Color));
        if (a.Style & fsBold)
            format.setFontWeight(QFont::Bold);
        format.setFontItalic((a.Style & fsItalic) != 0);
        format.setFontUnderline((a.Style & fsUnderline) != 0);
        format.setFontStrikeOut((a.Style & fsStrikeOut) != 0);
        FFormats[static_cast<size_t>(kind)] = format;
    }
}

void TScriptHighlighter::Colour(int start, int count, TElementKind kind)
{
    if (count > 0)
        setFormat(start, count, FFormats[kind]);
}

void TScriptHighlighter::highlightBlock(const QString& text)
{
    const int previous = previousBlockState() == stBlockComment ? stBlockComment : stPlain;
    setCurrentBlockState(previous);
    if (Options == nullptr || !Enabled || !Options->Edit.UseSyntaxHighlight)
        return;
    if (ColourRow && !ColourRow(currentBlock().blockNumber()))
        return;
    ++RowsScanned;
    int from = 0;
    if (previous == stBlockComment) {
        const int end = text.indexOf(QStringLiteral("*/"), from);
        if (end < 0) {
            Colour(from, static_cast<int>(text.size()) - from, ekBlockComment);
            return;
        }
        Colour(from, end + 2 - from, ekBlockComment);
        from = end + 2;
        setCurrentBlockState(stPlain);
    }
    if (from >= text.size())
        return;
    TScanner& scanner = FScanner;
    scanner.Highlighting = true;
    const std::string bytes = ToScriptBytes(text.mid(from));
    scanner.Scan({}, bytes);
    // Blanks between tokens keep the control's text colour, which is the
    // colour of plain text.
    for (const TToken& token : scanner.Tokens) {
        if (token.Text.empty() || token.CharIndex < 1)
            continue;
        const int start = from + token.CharIndex - 1;
        const int count = static_cast<int>(token.Text.size());
        Colour(start, count, ElementKindOfToken(token.Id));
        if (token.Id == tkBlockComment) {
            const std::string& t = token.Text;
            const bool closed = t.size() >= 4 && t.compare(t.size() - 2, 2, "*/") == 0;
            if (!closed)
                setCurrentBlockState(stBlockComment);
        }
    }
}

}  // namespace vialtro
