#pragma once
// What a test does with each dialog (or menu, or other window) that the
// command under test opens, done once the window is up. As a window shows,
// the action is handed to the window's own event loop (a modal dialog's exec
// has begun when it runs), so it runs however long the machine takes to get
// there, and never before: no timer looks for the window, and none gives up
// on it.
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace vialtro::testing {

template <class TWindow>
class TEachShown : public QObject {
public:
    using TAction = std::function<void(TWindow&)>;

    explicit TEachShown(TAction AAction) : Action(std::move(AAction))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TEachShown() override { QCoreApplication::instance()->removeEventFilter(this); }

    // The windows given to the action.
    int Shown = 0;

    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        if (Event->type() != QEvent::Show)
            return false;
        auto* window = qobject_cast<TWindow*>(Object);
        if (!window || !window->isWindow())
            return false;
        // A window closed, or a watch ended, before the window's loop ran
        // gets nothing.
        QMetaObject::invokeMethod(
            window,
            [self = QPointer<TEachShown>(this), window] {
                if (!self || !window->isVisible())
                    return;
                ++self->Shown;
                self->Action(*window);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    TAction Action;
};

using TEachDialogShown = TEachShown<QDialog>;
using TEachWindowShown = TEachShown<QWidget>;

}  // namespace vialtro::testing
