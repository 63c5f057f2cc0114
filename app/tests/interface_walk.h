#pragma once
// The checks of a walk over the program's windows: which texts are Greek
// words (the Greek letters that stand as mathematical symbols in every
// language aside), what a person sees of a window (its title, labels,
// buttons, tabs, lists, tables, tool tips, menus), and which buttons or
// labels of a window lie outside it or are cut; the project's own names and
// the screen a walk runs on.
#include "ui/tests/widget_fit.h"

#include <QRect>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace vialtro {
class TProject;
}

namespace vialtro::testing {

// The names of a project that its user gives (road sets and their short
// names, terrains and their layers, drawing layers, vertex labels), longest
// first, so that a name holding another is taken out whole.
std::vector<std::string> ProjectNames(TProject& Project);

// A configuration of the offscreen platform's one screen of Width x Height
// at 96 dpi, written into Folder; its path, empty when it could not be
// written.
QString WriteScreenConfig(const QString& Folder, int Width, int Height);

// A Greek letter that stands as a symbol in every language (Δx, ε, φ, ΣL)
// and does not look like a Latin one.
bool IsGreekSymbolLetter(QChar c);
bool IsGreekLetter(QChar c);
// Whether the text holds a Greek letter at all.
bool HasGreekLetter(const QString& Text);
// Whether the text holds Greek beyond such symbols: a Greek letter that
// looks Latin, or two Greek letters side by side.
bool HasGreekWords(const QString& Text);

// The texts of a widget and of its visible children, each with where it
// was found ("QLabel lbName", "QComboBox cbKind item 2"), as a person
// sees them: rich text as plain text, the mnemonic marks left out, and
// the texts the widgets paint themselves.
struct TSeenText {
    std::string Where;
    QString Text;
};
std::vector<TSeenText> SeenTexts(QWidget& Window);
// The texts of actions: text, tool tip and status tip, sub-menus walked.
void ActionTexts(const QList<QAction*>& Actions, const std::string& Where, std::vector<TSeenText>& Out);

// Shows each page of every tab set and stacked set of pages of the window in
// turn, nested ones within each page, and calls Look on each page shown
// (once first on the window as it is); then shows the pages it found.
void VisitPages(QWidget& Window, const std::function<void()>& Look);


}  // namespace vialtro::testing
