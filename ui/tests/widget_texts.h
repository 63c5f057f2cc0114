#pragma once
// The texts a user reads in a widget, for the tests that check a window in
// another language: labels, buttons and their hints, group titles, list
// items, tabs, the window's title and hint; and whether a text holds a
// Greek letter.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTabBar>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {

inline bool HasGreek(const QString& Text)
{
    for (QChar c : Text)
        if ((c.unicode() >= 0x0370 && c.unicode() <= 0x03FF) || (c.unicode() >= 0x1F00 && c.unicode() <= 0x1FFF))
            return true;
    return false;
}

// Every text a user reads in the widget and its children.
inline void CollectWidgetTexts(const QWidget& W, std::vector<std::pair<std::string, QString>>& Out)
{
    const auto add = [&Out](const QObject& O, const QString& T) {
        if (!T.isEmpty())
            Out.emplace_back(O.objectName().toStdString(), T);
    };
    add(W, W.windowTitle());
    add(W, W.toolTip());
    for (const QObject* o : W.findChildren<QObject*>()) {
        if (auto* l = qobject_cast<const QLabel*>(o))
            add(*l, l->text());
        if (auto* b = qobject_cast<const QAbstractButton*>(o)) {
            add(*b, b->text());
            add(*b, b->toolTip());
        }
        if (auto* e = qobject_cast<const QLineEdit*>(o))
            add(*e, e->toolTip());
        if (auto* g = qobject_cast<const QGroupBox*>(o))
            add(*g, g->title());
        if (auto* c = qobject_cast<const QComboBox*>(o))
            for (int i = 0; i < c->count(); ++i)
                add(*c, c->itemText(i));
        if (auto* t = qobject_cast<const QTabBar*>(o))
            for (int i = 0; i < t->count(); ++i)
                add(*t, t->tabText(i));
    }
}

}  // namespace vialtro::testing
