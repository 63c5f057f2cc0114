#include "ui/context_help.h"

#include "core/outside_programs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWhatsThis>
#include <QWidget>

namespace vialtro {

namespace {

constexpr const char* HelpContextProperty = "HelpContext";

class TContextHelpFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* widget = qobject_cast<QWidget*>(Watched);
        if (!widget)
            return false;
        switch (Event->type()) {
        case QEvent::QueryWhatsThis:
            // The "?" cursor over everything that has a topic.
            if (HelpContextOf(widget) > 0 && widget->whatsThis().isEmpty()) {
                Event->accept();
                return true;
            }
            return false;
        case QEvent::WhatsThis:
            if (const int context = HelpContextOf(widget); context > 0 && widget->whatsThis().isEmpty()) {
                QWhatsThis::leaveWhatsThisMode();
                ShowHelpTopic(context);
                Event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(Event);
            // Only the widget with the focus answers; the key is seen once
            // for each parent it travels to.
            if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || widget != QApplication::focusWidget())
                return false;
            // A window without a topic leaves F1 to its own shortcut.
            const int context = HelpContextOf(widget);
            if (context <= 0)
                return false;
            ShowHelpTopic(context);
            return true;
        }
        default:
            return false;
        }
    }
};

}  // namespace

void SetHelpContext(QWidget& Widget, int Context) { Widget.setProperty(HelpContextProperty, Context); }

int HelpContextOf(const QWidget* Widget)
{
    for (const QWidget* w = Widget; w; w = w->parentWidget()) {
        bool ok = false;
        const int context = w->property(HelpContextProperty).toInt(&ok);
        if (ok && context > 0)
            return context;
        // The topic of a window is its own: a dialog does not take the
        // topic of the window that opened it.
        if (w->isWindow())
            break;
    }
    return 0;
}

void InstallContextHelp()
{
    static TContextHelpFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new TContextHelpFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

}  // namespace vialtro
