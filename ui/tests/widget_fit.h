#pragma once
// What of a window does not fit: its frame outside an area of the screen,
// buttons and labels outside the window or the area (those inside a
// scrolled page are reached by scrolling), and labels, buttons, group
// titles, tabs, drop-down lists, edit boxes, table headers and the texts
// widgets paint themselves whose text is cut (in a scrolled page too). For
// the tests of a window's layout in every language and for the walk over
// the program's windows.
#include "ui/painted_texts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>

#include <string>
#include <vector>

namespace vialtro::testing {

// The class of a widget and its name.
inline std::string Name(const QObject& o)
{
    const std::string cls = o.metaObject()->className();
    return o.objectName().isEmpty() ? cls : cls + " " + o.objectName().toStdString();
}

// A button's caption as it shows: "&&" is an ampersand, a single "&" marks
// the mnemonic.
inline QString Shown(QString Text)
{
    Text.replace("&&", "\x01");
    Text.remove('&');
    Text.replace('\x01', '&');
    return Text;
}

// Whether the widget lies in a scrolled page of the window.
inline bool InsideScrolledPage(const QWidget& W, const QWidget& Window)
{
    for (const QWidget* p = W.parentWidget(); p && p != &Window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

inline std::vector<std::string> FitFindings(QWidget& Window, const QRect& Area)
{
    std::vector<std::string> found;
    if (!Area.contains(Window.frameGeometry()))
        found.push_back("the window " + std::to_string(Window.frameGeometry().width()) + "x" +
                        std::to_string(Window.frameGeometry().height()) + " at " +
                        std::to_string(Window.frameGeometry().x()) + "," + std::to_string(Window.frameGeometry().y()) +
                        " lies outside the screen");
    const QRect inside = Window.rect();
    const auto cut = [&found](const std::string& Where, const QString& Text, int Has, int Needs) {
        found.push_back(Where + " \"" + Text.toStdString() + "\" is cut (" + std::to_string(Has) + " of " +
                        std::to_string(Needs) + " px)");
    };
    for (QWidget* w : Window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&Window) || w->window() != Window.window())
            continue;
        const QRect r(w->mapTo(&Window, QPoint(0, 0)), w->size());
        const std::string where = Name(*w);
        const QFontMetrics fm = w->fontMetrics();
        // The texts the widget paints itself, as it says it paints them.
        if (const auto* painted = dynamic_cast<const IPaintedTexts*>(w)) {
            for (const TPaintedText& t : painted->PaintedTexts())
                if (t.Cut)
                    cut(where, t.Text, t.Room.width(), fm.horizontalAdvance(t.Text));
            continue;
        }
        // Qt's own file dialog shows paths and filters as long as they come.
        if (Window.inherits("QFileDialog") && (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)))
            continue;
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(c);
            option.editable = c->isEditable();
            const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
            const QString text = c->currentText();
            const int need = fm.horizontalAdvance(text) + (c->itemIcon(c->currentIndex()).isNull() ? 0 : c->iconSize().width() + 4);
            // A caption the list's hint gives whole (the names a user gave
            // objects, as long as he made them) is read there.
            if (!text.isEmpty() && field.width() < need && c->toolTip() != text)
                cut(where, text, field.width(), need);
            continue;
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // An edit box of a drop-down list or a spin box is theirs (a spin
            // box may stand as bare arrows beside the box it steps).
            QStyleOptionFrame frame;
            frame.initFrom(e);
            frame.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, e) : 0;
            // Inside the frame the text keeps two pixels each side.
            const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &frame, e).width() -
                             e->textMargins().left() - e->textMargins().right() - 4;
            if (!qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
                e->echoMode() == QLineEdit::Normal &&
                !e->text().isEmpty() && room < fm.horizontalAdvance(e->text()))
                cut(where, e->text(), room, fm.horizontalAdvance(e->text()));
            continue;
        }
        if (auto* h = qobject_cast<QHeaderView*>(w)) {
            if (h->orientation() != Qt::Horizontal || !h->model())
                continue;
            const int margins = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < h->count(); ++i) {
                // A title may stand on several lines.
                const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
                const int need = h->fontMetrics().boundingRect(QRect(), Qt::AlignCenter, text).width() + margins;
                if (!h->isSectionHidden(i) && !text.isEmpty() && h->sectionSize(i) < need)
                    cut(where + " section " + std::to_string(i), text, h->sectionSize(i), need);
            }
            continue;
        }
        if (!InsideScrolledPage(*w, Window) &&
            (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w))) {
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
