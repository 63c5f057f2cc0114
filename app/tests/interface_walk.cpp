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
#include <QStatusBar>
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

std::string Name(const QObject& o)
{
    const std::string cls = o.metaObject()->className();
    return o.objectName().isEmpty() ? cls : cls + " " + o.objectName().toStdString();
}

QString Plain(const QString& Text)
{
    if (Qt::mightBeRichText(Text))
        return QTextDocumentFragment::fromHtml(Text).toPlainText();
    return Text;
}

// A button's caption as it shows: "&&" is an ampersand, a single "&" marks
// the mnemonic.
QString Shown(QString Text)
{
    Text.replace("&&", "\x01");
    Text.remove('&');
    Text.replace('\x01', '&');
    return Text;
}

void Add(std::vector<TSeenText>& Out, const std::string& Where, const QString& Text)
{
    if (!Text.trimmed().isEmpty())
        Out.push_back({Where, Text});
}

bool InsideScrolledPage(const QWidget& W, const QWidget& Window)
{
    for (const QWidget* p = W.parentWidget(); p && p != &Window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

}  // namespace

std::vector<std::string> ProjectNames(TProject& Project)
{
    std::set<std::string> names;
    for (const auto& set : Project.Manager->RoadSets) {
        names.insert(set->Name);
        names.insert(set->ShortName());
    }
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
    names.erase("");
    std::vector<std::string> sorted(names.begin(), names.end());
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
    const char16_t u = c.unicode();
    return (u >= 0x0370 && u <= 0x03FF) || (u >= 0x1F00 && u <= 0x1FFF);
}

bool IsGreekSymbolLetter(QChar c)
{
    static const QString Symbols = QString::fromUtf8("ΓΔΘΛΞΠΣΦΨΩαβγδεζηθλμξπρσςτφψω");
    return Symbols.contains(c);
}

bool HasGreekWords(const QString& Text)
{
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
        if (!a->isVisible() || a->isSeparator())
            continue;
        const std::string where = Where + " > " + Shown(a->text()).toStdString();
        Add(Out, where, Shown(a->text()));
        if (a->toolTip() != a->text())
            Add(Out, where + " (tool tip)", a->toolTip());
        Add(Out, where + " (status tip)", a->statusTip());
        if (QMenu* m = a->menu())
            ActionTexts(m->actions(), where, Out);
    }
}

std::vector<TSeenText> SeenTexts(QWidget& Window)
{
    std::vector<TSeenText> out;
    Add(out, Name(Window) + " title", Window.windowTitle());
    QList<QWidget*> widgets = Window.findChildren<QWidget*>();
    widgets.prepend(&Window);
    for (QWidget* w : widgets) {
        if (w != &Window && !w->isVisibleTo(&Window))
            continue;
        const std::string where = Name(*w);
        Add(out, where + " tool tip", Plain(w->toolTip()));
        Add(out, where + " status tip", w->statusTip());
        if (auto* l = qobject_cast<QLabel*>(w))
            Add(out, where, Plain(l->text()));
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            Add(out, where, Shown(b->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            Add(out, where, Shown(g->title()));
        else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                Add(out, where + " tab " + std::to_string(i), Shown(t->tabText(i)));
                Add(out, where + " tab " + std::to_string(i) + " tool tip", t->tabToolTip(i));
            }
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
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
        ActionTexts(w->actions(), where, out);
    }
    return out;
}

std::vector<std::string> FitFindings(QWidget& Window, const QRect& Area)
{
    std::vector<std::string> found;
    if (!Area.contains(Window.frameGeometry()))
        found.push_back("the window " + std::to_string(Window.frameGeometry().width()) + "x" +
                        std::to_string(Window.frameGeometry().height()) + " at " +
                        std::to_string(Window.frameGeometry().x()) + "," + std::to_string(Window.frameGeometry().y()) +
                        " lies outside the screen");
    const QRect inside = Window.rect();
    for (QWidget* w : Window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&Window) || w->window() != &Window || InsideScrolledPage(*w, Window))
            continue;
        const QRect r(w->mapTo(&Window, QPoint(0, 0)), w->size());
        const std::string where = Name(*w);
        const QFontMetrics fm = w->fontMetrics();
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)) {
            if (!inside.contains(r)) {
                found.push_back(where + " lies outside its window");
                continue;
            }
            if (!Area.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())) && qobject_cast<QAbstractButton*>(w)) {
                found.push_back(where + " lies outside the screen");
                continue;
            }
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->wordWrap() && !l->text().isEmpty() && !Qt::mightBeRichText(l->text()) && l->pixmap().isNull() &&
                l->width() + 1 < l->sizeHint().width())
                found.push_back(where + " \"" + l->text().toStdString() + "\" is cut (" + std::to_string(l->width()) +
                                " of " + std::to_string(l->sizeHint().width()) + " px)");
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().isEmpty() && b->width() + 1 < b->sizeHint().width())
                found.push_back(where + " \"" + Shown(b->text()).toStdString() + "\" is cut (" +
                                std::to_string(b->width()) + " of " + std::to_string(b->sizeHint().width()) + " px)");
        } else if (auto* p = qobject_cast<QPushButton*>(w)) {
            const int need = fm.horizontalAdvance(Shown(p->text())) + (p->icon().isNull() ? 0 : p->iconSize().width() + 4);
            if (!p->text().isEmpty() && p->width() < need + 4)
                found.push_back(where + " \"" + Shown(p->text()).toStdString() + "\" is cut (" +
                                std::to_string(p->width()) + " of " + std::to_string(need + 4) + " px)");
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const int need = fm.horizontalAdvance(Shown(g->title())) + (g->isCheckable() ? 24 : 8);
            if (!g->title().isEmpty() && g->width() < need)
                found.push_back(where + " \"" + Shown(g->title()).toStdString() + "\" is cut (" +
                                std::to_string(g->width()) + " of " + std::to_string(need) + " px)");
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            // A tab narrower than its text shows it elided; one beyond the
            // bar's end is cut unless the bar's arrows scroll to it.
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabVisible(i))
                    continue;
                const QString text = Shown(t->tabText(i));
                if (t->tabRect(i).width() < fm.horizontalAdvance(text) + 8)
                    found.push_back(where + " tab \"" + text.toStdString() + "\" is elided");
                else if (!t->usesScrollButtons() && !t->rect().contains(t->tabRect(i)))
                    found.push_back(where + " tab \"" + text.toStdString() + "\" lies beyond the tab bar");
            }
        }
    }
    return found;
}

}  // namespace vialtro::testing
