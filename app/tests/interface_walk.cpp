// The road headers come before Qt's, whose "emit" they use as a name.
#include "road/horiz.h"
#include "road/road.h"

#include "app/tests/interface_walk.h"

#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QPointer>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QFile>
#include <QDir>

#include <algorithm>
#include <set>

namespace vialtro::testing {

namespace {

// Qt's guess decides: "<b>Road</b>" comes back as "Road", so markup is not read as words, while a
// text Qt takes for plain is returned unchanged.
QString Plain(const QString& Text)
{
    if (Qt::mightBeRichText(Text))
        return QTextDocumentFragment::fromHtml(Text).toPlainText();
    return Text;
}

// Callers pass whatever a widget gives: a text that is empty or all white space is dropped here,
// and one that is kept stays untrimmed.
void Add(std::vector<TSeenText>& Out, const std::string& Where, const QString& Text)
{
    if (!Text.trimmed().isEmpty())
        Out.push_back({Where, Text});
}

}  // namespace

std::vector<std::string> ProjectNames(TProject& Project)
{
    // The set drops duplicates, such as a short name equal to the full one.
    std::set<std::string> names;
    for (const auto& set : Project.Manager->RoadSets) {
        names.insert(set->Name);
        names.insert(set->ShortName());
    }
    // A terrain set or plan that is null or of another class fails its cast and adds no names.
    if (auto* terrains = dynamic_cast<TTerrainSet*>(Project.TerrainSet.get()))
        for (const auto& t : terrains->Terrains) {
            names.insert(t->Name);
            for (const auto& l : t->Layers)
                names.insert(l->Name);
        }
    if (auto* plan = dynamic_cast<THoriz*>(Project.Horiz.get())) {
        if (plan->Drawing())
            for (int32_t i = 0; i < plan->Drawing()->Count(); ++i)
                names.insert(plan->Drawing()->Layer(i)->Name);
        // The roads' vertex labels ("Κ5") are the user's to edit.
        for (const auto& road : plan->RoadList)
            for (int i = 0; i < road->PICount(); ++i)
                names.insert(road->GetKorName(i));
    }
    // The walk erases a name from a text until find no longer meets it. An empty name is found at
    // 0 without end, so it must not stay in the list.
    names.erase("");
    std::vector<std::string> sorted(names.begin(), names.end());
    // Sizes are UTF-8 bytes, and a name that holds another has more of them. Were "Οδός" taken out
    // before "Οδός Α", the " Α" left behind would count as a Greek word.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return sorted;
}

QString WriteScreenConfig(const QString& Folder, int Width, int Height)
{
    const QString config = QDir(Folder).filePath("screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QString(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(Width)
                   .arg(Height)
                   .toUtf8());
    return file.error() == QFile::NoError ? config : QString();
}

bool IsGreekLetter(QChar c)
{
    // Both ranges, Greek and Greek Extended, lie within one UTF-16 unit, so no surrogate pairs
    // need joining. Accented letters such as ά are inside; the micro sign U+00B5 is outside and is
    // not Greek here.
    const char16_t u = c.unicode();
    return (u >= 0x0370 && u <= 0x03FF) || (u >= 0x1F00 && u <= 0x1FFF);
}

bool HasGreekLetter(const QString& Text)
{
    return std::any_of(Text.begin(), Text.end(), [](QChar c) { return IsGreekLetter(c); });
}

bool IsGreekSymbolLetter(QChar c)
{
    // A Greek letter missing from this list, such as Α, ο, ν or any accented one, makes
    // HasGreekWords true even when it stands alone.
    static const QString Symbols = QString::fromUtf8("ΓΔΘΛΞΠΣΦΨΩαβγδεζηθλμξπρσςτφψω");
    return Symbols.contains(c);
}

bool HasGreekWords(const QString& Text)
{
    // "Δx" passes as a symbol because x is not Greek; "Κ5" is caught by its Κ, which is no symbol
    // letter; "Δφ" is caught because its two symbol letters touch.
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (!IsGreekLetter(Text[i]))
            continue;
        if (!IsGreekSymbolLetter(Text[i]))
            return true;
        if ((i > 0 && IsGreekLetter(Text[i - 1])) || (i + 1 < Text.size() && IsGreekLetter(Text[i + 1])))
            return true;
    }
    return false;
}

void ActionTexts(const QList<QAction*>& Actions, const std::string& Where, std::vector<TSeenText>& Out)
{
    for (QAction* a : Actions) {
        // A hidden entry is left out together with its sub-menu.
        if (!a->isVisible() || a->isSeparator())
            continue;
        const std::string where = Where + " > " + Shown(a->text()).toStdString();
        Add(Out, where, Shown(a->text()));
        // Without a tool tip of its own an action returns one made from its text, so an equal tip
        // adds nothing. For "&Open" the derived "Open" differs and is listed as well.
        if (a->toolTip() != a->text())
            Add(Out, where + " (tool tip)", a->toolTip());
        Add(Out, where + " (status tip)", a->statusTip());
        // The sub-menu is read as it stands; aboutToShow is not emitted here, so a menu that fills
        // itself on opening must be filled by the caller first.
        if (QMenu* m = a->menu())
            ActionTexts(m->actions(), where, Out);
    }
}

std::vector<TSeenText> SeenTexts(QWidget& Window)
{
    std::vector<TSeenText> out;
    Add(out, Name(Window) + " title", Window.windowTitle());
    // findChildren goes down through all levels but leaves out the window itself, hence the
    // prepend.
    QList<QWidget*> widgets = Window.findChildren<QWidget*>();
    widgets.prepend(&Window);
    for (QWidget* w : widgets) {
        // Visibility is judged relative to the window, so a window not yet shown can be read too.
        // Widgets on a page that is not current are skipped, which is why VisitPages turns the
        // pages and has the texts read again.
        if (w != &Window && !w->isVisibleTo(&Window))
            continue;
        const std::string where = Name(*w);
        // Painted texts come in addition to what the chain of casts below finds for the same
        // widget.
        if (const auto* painted = dynamic_cast<const IPaintedTexts*>(w))
            for (const TPaintedText& t : painted->PaintedTexts())
                Add(out, where + " painted", t.Text);
        Add(out, where + " tool tip", Plain(w->toolTip()));
        Add(out, where + " status tip", w->statusTip());
        if (auto* l = qobject_cast<QLabel*>(w))
            Add(out, where, Plain(l->text()));
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            Add(out, where, Shown(b->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            Add(out, where, Shown(g->title()));
        else if (auto* t = qobject_cast<QTabBar*>(w)) {
            // A QTabWidget has no branch of its own: its captions are read from the QTabBar among
            // its children.
            for (int i = 0; i < t->count(); ++i) {
                Add(out, where + " tab " + std::to_string(i), Shown(t->tabText(i)));
                Add(out, where + " tab " + std::to_string(i) + " tool tip", t->tabToolTip(i));
            }
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // The cap bounds the work on long lists; items from 500 on are not read. The text
            // typed in an editable box comes through its QLineEdit child.
            for (int i = 0; i < c->count() && i < 500; ++i)
                Add(out, where + " item " + std::to_string(i), c->itemText(i));
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            Add(out, where + " text", e->text());
            Add(out, where + " placeholder", e->placeholderText());
        } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
            Add(out, where, te->toPlainText());
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
            Add(out, where, pe->toPlainText());
        } else if (auto* s = qobject_cast<QStatusBar*>(w)) {
            Add(out, where, s->currentMessage());
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            if (QAbstractItemModel* m = v->model()) {
                // At most 400 rows and 60 columns under the view's root are read, so a huge table
                // cannot stall the walk.
                const int rows = std::min(m->rowCount(v->rootIndex()), 400);
                const int cols = std::min(m->columnCount(v->rootIndex()), 60);
                for (int c = 0; c < cols; ++c)
                    Add(out, where + " header " + std::to_string(c),
                        m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < cols; ++c) {
                        const QModelIndex i = m->index(r, c, v->rootIndex());
                        Add(out, where + " cell " + std::to_string(r) + "," + std::to_string(c),
                            m->data(i, Qt::DisplayRole).toString());
                        Add(out, where + " cell " + std::to_string(r) + "," + std::to_string(c) + " tool tip",
                            m->data(i, Qt::ToolTipRole).toString());
                    }
            }
        }
        // These are the actions attached to the widget, as on a menu bar or tool bar; one attached
        // to two widgets is listed under both.
        ActionTexts(w->actions(), where, out);
    }
    return out;
}

namespace {

// A tab set's own stack of pages is the tab set's.
bool IsPageSet(const QWidget& W)
{
    if (qobject_cast<const QTabWidget*>(&W))
        return true;
    // QTabWidget keeps its pages in an inner QStackedWidget; counting that as well would make one
    // set of pages look like two.
    return qobject_cast<const QStackedWidget*>(&W) && !qobject_cast<const QTabWidget*>(W.parentWidget());
}

// The page sets shown within the widget that lie in no page of another.
std::vector<QWidget*> OutermostPageSets(QWidget& Within, QWidget& Window)
{
    std::vector<QWidget*> sets;
    for (QWidget* w : Within.findChildren<QWidget*>()) {
        // A set in a separate window that merely has this one as ancestor is left out.
        if (!IsPageSet(*w) || !w->isVisibleTo(&Window) || w->window() != Window.window())
            continue;
        bool nested = false;
        // The climb stops below Within, so when Within is itself a page, the set around it does
        // not count. With a stack inside a tab page, the window yields the tab set, and the stack
        // is found once that page is visited.
        for (QWidget* p = w->parentWidget(); p && p != &Within && !nested; p = p->parentWidget())
            nested = IsPageSet(*p);
        if (!nested)
            sets.push_back(w);
    }
    return sets;
}

void VisitPagesWithin(QWidget& Within, QWidget& Window, const std::function<void()>& Look)
{
    for (QWidget* found : OutermostPageSets(Within, Window)) {
        // Events and Look may destroy the set; tabs and stack are plain pointers to the same
        // widget, usable only while this one is not null.
        const QPointer<QWidget> set(found);
        auto* tabs = qobject_cast<QTabWidget*>(found);
        auto* stack = qobject_cast<QStackedWidget*>(found);
        const int count = tabs ? tabs->count() : stack->count();
        const int shown = tabs ? tabs->currentIndex() : stack->currentIndex();
        for (int i = 0; i < count && set; ++i) {
            // A page the user cannot turn to is not looked at.
            if (tabs && (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i)))
                continue;
            QWidget* page = tabs ? tabs->widget(i) : stack->widget(i);
            if (!page)
                continue;
            tabs ? tabs->setCurrentIndex(i) : stack->setCurrentIndex(i);
            // Lets the page lay itself out and its handlers run before it is looked at.
            QApplication::processEvents();
            // The set lies inside Window, so testing it first avoids touching a Window destroyed
            // with it. Leaving here skips restoring the page.
            if (!set || !Window.isVisible())
                return;
            Look();
            // Nested sets are sought now because they count as visible only while their page is
            // shown.
            VisitPagesWithin(*page, Window, Look);
        }
        if (set)
            tabs ? tabs->setCurrentIndex(shown) : stack->setCurrentIndex(shown);
    }
}

}  // namespace

void VisitPages(QWidget& Window, const std::function<void()>& Look)
{
    // A window without page sets gets just this look. With one set of two plain tabs Look runs
    // three times, the current page twice, so a caller must drop repeats itself.
    Look();
    const QPointer<QWidget> window(&Window);
    VisitPagesWithin(Window, Window, Look);
    // Serves the events of turning back to the first pages, unless a look destroyed the window.
    if (window)
        QApplication::processEvents();
}

}  // namespace vialtro::testing
