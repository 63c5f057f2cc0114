#pragma once
// The colouring of script text: each row is scanned in the scanner's
// highlighting mode and its tokens take the colour and style of their
// element kind. A block comment left open at the end of a row is carried
// into the next rows through the block state, so an edit recolours only
// the rows from the changed one to where the state agrees again.
#include "script/editor/editor_options.h"
#include "script/interpreter/scanner.h"
#include "script/interpreter/token.h"

#include <QSyntaxHighlighter>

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

    // The rows scanned so far, for the owner's statistics.
    int64_t RowsScanned = 0;

protected:
    void highlightBlock(const QString& text) override;

private:
    void Colour(int start, int count, TElementKind kind);
    std::array<QTextCharFormat, ElementKindCount> FFormats;
    // One scanner for every row, so that its token array is made once.
    TScanner FScanner;
};

}  // namespace vialtro
