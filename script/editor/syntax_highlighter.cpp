#include "script/editor/syntax_highlighter.h"

#include "script/editor/script_text.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace vialtro {

namespace {

// A plain row keeps the state a new row has, so that colouring a row of a
// new text never forces its successor.
enum : int { stPlain = -1, stBlockComment = 1 };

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

TScriptHighlighter::TScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(static_cast<QObject*>(document))
{
    // Connected before the colouring's own pass, so that the coloured rows
    // follow inserted and removed rows before the pass runs.
    FBlockCount = document->blockCount();
    FColouredRows = FBlockCount;
    FChanges = connect(document, &QTextDocument::contentsChange, this,
                       [this](int position, int removed, int added) { DocumentChanged(position, removed, added); });
    setDocument(document);
}

void TScriptHighlighter::DocumentChanged(int position, int, int)
{
    QTextDocument* doc = document();
    if (doc == nullptr)
        return;
    const int count = doc->blockCount();
    const int row = doc->findBlock(position).blockNumber();
    if (row < FColouredRows)
        FColouredRows = std::max(row, FColouredRows + count - FBlockCount);
    FBlockCount = count;
    FLastRow = -1;
}

// The colouring's own pass follows the document's changes through its slot
// _q_reformatBlocks; a new text goes in without it, and the rows in view
// take the same pass over their range afterwards.
void TScriptHighlighter::StartLazy()
{
    if (QTextDocument* doc = document())
        disconnect(doc, SIGNAL(contentsChange(int,int,int)), this, SLOT(_q_reformatBlocks(int,int,int)));
}

void TScriptHighlighter::FinishLazy(QTextDocument* doc)
{
    FColouredRows = 0;
    FLastRow = -1;
    FBlockCount = doc->blockCount();
    connect(doc, SIGNAL(contentsChange(int,int,int)), this, SLOT(_q_reformatBlocks(int,int,int)));
}

// The rows are coloured here rather than through the colouring's own pass,
// which tells the document of every row on its own: a layout told of one
// changed row lays it out again at once, while one change over all of them
// leaves their layout to when they are shown, as a loaded text does. Like
// that pass, this goes on past the last row asked for while a row's state
// at its end changed.
void TScriptHighlighter::ColourRowsUpTo(int row)
{
    QTextDocument* doc = document();
    if (doc == nullptr || row < FColouredRows)
        return;
    QTextBlock block = doc->findBlockByNumber(FColouredRows);
    const QTextBlock last = doc->findBlockByNumber(std::min(row, doc->blockCount() - 1));
    if (!block.isValid() || !last.isValid())
        return;
    const int start = block.position();
    const int end = last.position() + last.length() - 1;
    const bool colourOn = Options != nullptr && Enabled && Options->Edit.UseSyntaxHighlight;
    bool open = block.previous().isValid() && block.previous().userState() == stBlockComment;
    int at = FColouredRows;
    // The position of the row, followed from row to row (asking a block
    // for it searches the document).
    int position = start;
    bool force = false;
    for (; block.isValid() && (position < end || force); position += block.length(), block = block.next(), ++at) {
        const int stateBefore = block.userState();
        FRanges.clear();
        if (colourOn && (!ColourRow || ColourRow(at))) {
            ++RowsScanned;
            FCollecting = true;
            open = ScanRow(block.text(), open, true);
            FCollecting = false;
        }
        if (QTextLayout* layout = block.layout(); layout != nullptr && (!FRanges.isEmpty() || !layout->formats().isEmpty()))
            layout->setFormats(FRanges);
        const int state = open ? stBlockComment : stPlain;
        block.setUserState(state);
        force = state != stateBefore;
        FColouredRows = std::max(FColouredRows, at + 1);
        FLastRow = at;
        FLastOpen = open;
    }
    if (position > start)
        doc->markContentsDirty(start, position - start);
}

bool TScriptHighlighter::CommentOpenBefore(const QTextBlock& block)
{
    const int row = block.blockNumber();
    if (row <= FColouredRows)
        return block.previous().isValid() && block.previous().userState() == stBlockComment;
    if (row == FLastRow + 1)
        return FLastOpen;
    // Rows between the coloured ones and this one have no state yet: scan
    // them for it without colouring.
    QTextBlock at = document()->findBlockByNumber(FColouredRows);
    bool open = at.previous().isValid() && at.previous().userState() == stBlockComment;
    for (; at.isValid() && at.blockNumber() < row; at = at.next())
        open = ScanRow(at.text(), open, false);
    return open;
}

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
    if (count <= 0)
        return;
    if (FCollecting) {
        // As the colouring's own pass makes them: a run of characters of
        // one format is one range, and the plain format makes none.
        const QTextCharFormat& format = FFormats[kind];
        if (format == QTextCharFormat())
            return;
        if (!FRanges.isEmpty() && FRanges.back().start + FRanges.back().length == start &&
            FRanges.back().format == format)
            FRanges.back().length += count;
        else
            FRanges.append(QTextLayout::FormatRange{start, count, format});
    } else
        setFormat(start, count, FFormats[kind]);
}

void TScriptHighlighter::highlightBlock(const QString& text)
{
    const QTextBlock block = currentBlock();
    const int row = block.blockNumber();
    const bool open = CommentOpenBefore(block);
    const bool colour = Options != nullptr && Enabled && Options->Edit.UseSyntaxHighlight &&
                        (!ColourRow || ColourRow(row));
    if (colour)
        ++RowsScanned;
    const bool openAfter = colour ? ScanRow(text, open, true) : open;
    setCurrentBlockState(openAfter ? stBlockComment : stPlain);
    if (row == FColouredRows)
        ++FColouredRows;
    FLastRow = row;
    FLastOpen = openAfter;
}

bool TScriptHighlighter::ScanRow(const QString& text, bool inComment, bool colour)
{
    int from = 0;
    if (inComment) {
        const int end = text.indexOf(QStringLiteral("*/"), from);
        if (end < 0) {
            if (colour)
                Colour(from, static_cast<int>(text.size()) - from, ekBlockComment);
            return true;
        }
        if (colour)
            Colour(from, end + 2 - from, ekBlockComment);
        from = end + 2;
    }
    if (from >= text.size())
        return false;
    TScanner& scanner = FScanner;
    scanner.Highlighting = true;
    ToScriptBytes(QStringView(text).mid(from), FBytes);
    scanner.Scan({}, FBytes);
    bool open = false;
    // Blanks between tokens keep the control's text colour, which is the
    // colour of plain text.
    for (const TToken& token : scanner.Tokens) {
        if (token.Text.empty() || token.CharIndex < 1)
            continue;
        if (colour)
            Colour(from + token.CharIndex - 1, static_cast<int>(token.Text.size()), ElementKindOfToken(token.Id));
        if (token.Id == tkBlockComment) {
            const std::string& t = token.Text;
            open = !(t.size() >= 4 && t.compare(t.size() - 2, 2, "*/") == 0);
        }
    }
    return open;
}

}  // namespace vialtro
