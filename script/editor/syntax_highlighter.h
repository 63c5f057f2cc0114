#pragma once
// The colouring of script text: each row is scanned in the scanner's
// highlighting mode and its tokens take the colour and style of their
// element kind. A block comment left open at the end of a row is carried
// into the next rows through the block state, so an edit recolours only
// the rows from the changed one to where the state agrees again.
//
// A text loaded through StartLazy is coloured from its first row on only as
// far as it is shown (ColourRowsUpTo): the rows below wait, uncoloured,
// until they come into view. The colours are those of a whole pass.
#include "script/editor/editor_options.h"
#include "script/interpreter/scanner.h"
#include "script/interpreter/token.h"

#include <QSyntaxHighlighter>
#include <QTextLayout>

#include <array>
#include <functional>

namespace vialtro {

// The element kind that colours a token.
TElementKind ElementKindOfToken(TTokenId id);

class TScriptHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TScriptHighlighter(QTextDocument* document);

    // Not owned; none or highlighting off leaves the text plain.
    PEditorPageOptions Options = nullptr;
    bool Enabled = true;
    // Which rows are script text (the console leaves its output plain);
    // none for all.
    std::function<bool(int row)> ColourRow;

    // Takes the colours and styles of the options again; the owner calls
    // it before recolouring after an options change.
    void UpdateFormats();

    // The rows coloured so far, for the owner's statistics.
    int64_t RowsScanned = 0;

    // Detaches from the document before a whole new text goes in; Finish
    // attaches again with no row coloured.
    void StartLazy();
    void FinishLazy(QTextDocument* document);
    // Colours the rows up to the 0-based row that are not coloured yet.
    void ColourRowsUpTo(int row);
    // The rows from the first on that are coloured.
    int ColouredRows() const { return FColouredRows; }

protected:
    void highlightBlock(const QString& text) override;

private:
    // Scans one row from the state at its start: colours it when asked,
    // and returns whether a block comment is open at its end.
    bool ScanRow(const QString& text, bool inComment, bool colour);
    // Whether a block comment is open at the start of the row, from the
    // rows above (coloured or not).
    bool CommentOpenBefore(const QTextBlock& block);
    void DocumentChanged(int position, int charsRemoved, int charsAdded);
    void Colour(int start, int count, TElementKind kind);
    std::array<QTextCharFormat, ElementKindCount> FFormats;
    // One scanner for every row, so that its token array is made once.
    TScanner FScanner;
    // The bytes of the row being scanned, their room kept from row to row.
    std::string FBytes;
    // While ColourRowsUpTo colours a row: its colours gathered as ranges
    // for the row's layout.
    bool FCollecting = false;
    QList<QTextLayout::FormatRange> FRanges;
    int FColouredRows = 0;
    int FBlockCount = 1;
    // The last row coloured and the state at its end, for the rows that a
    // change colours one after another beyond the coloured ones.
    int FLastRow = -1;
    bool FLastOpen = false;
    QMetaObject::Connection FChanges;
};

}  // namespace vialtro
