/*
 * Connects the views and drawing commands to Qt by filling their global hooks with functions.
 * InstallQtViewServices sets the timer factory, the tick count, the DPI scale and the dialogs, and
 * has to run before code that relies on them. The timer class wraps a QTimer and forwards each
 * timeout to one replaceable handler.
 */
#include "graphics/ui/qt_overlay_timer.h"

#include "graphics/drawing.h"
#include "graphics/drawing_string.h"
#include "graphics/grx.h"
#include "graphics/ui/inp_multiline_text_form.h"
#include "graphics/ui/user_info_form.h"

#include <QApplication>
#include <QInputDialog>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <chrono>

namespace vialtro {

TQtOverlayTimer::TQtOverlayTimer() : FTimer(std::make_unique<QTimer>())
{
    // The handler is looked up at each timeout, so it may be set or replaced while the timer runs.
    // Capturing this holds because the timer is owned by this object and the connection ends with
    // it.
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] {
        if (FHandler)
            FHandler();
    });
}

// Defined here because deleting the QTimer needs its full type, which the header only declares.
TQtOverlayTimer::~TQtOverlayTimer() = default;

void TQtOverlayTimer::SetInterval(uint32_t Milliseconds)
{
    FTimer->setInterval(static_cast<int>(Milliseconds));
    if (FTimer->isActive())
        FTimer->start();  // the count starts again
}

void TQtOverlayTimer::SetHandler(std::function<void()> Handler) { FHandler = std::move(Handler); }

void TQtOverlayTimer::SetEnabled(bool Enabled)
{
    // Starting an active QTimer restarts its count, so enabling twice must not postpone the next
    // timeout.
    if (Enabled && !FTimer->isActive())
        FTimer->start();
    else if (!Enabled)
        FTimer->stop();
}

bool TQtOverlayTimer::Enabled() const { return FTimer->isActive(); }

void InstallQtViewServices()
{
    NewOverlayTimer = [] { return std::make_unique<TQtOverlayTimer>(); };
    TGrxServices& services = GrxServices();
    services.TickCount = [] {
        using namespace std::chrono;
        // The 32-bit count wraps after about 49.7 days; unsigned subtraction still gives the right
        // elapsed time across one wrap.
        return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    services.ScreenDPIScale = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // 96 dots per inch is scale 1, so 144 gives 1.5; without a screen the scale is 1.
        return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    };
    TDrawingString::EditTextDialog = [](std::string& text) {
        return InputMultilineText(QApplication::activeWindow(), text);
    };
    TDrawing::ShowInfo = [](const std::string& title, const std::string& text) {
        TUserInfoForm form(QApplication::activeWindow());
        form.AddInfo(title, text);
        form.exec();
    };
    TDrawing::InputQuery = InputQueryBox;
}

bool InputQueryBox(const std::string& Caption, const std::string& Prompt, std::string& Value)
{
    // Tells a cancelled box from an empty text that was accepted; on cancel Value stays untouched.
    bool ok = false;
    const QString answer =
        QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(Caption), QString::fromStdString(Prompt),
                              QLineEdit::Normal, QString::fromStdString(Value), &ok);
    if (ok)
        Value = answer.toStdString();
    return ok;
}

}  // namespace vialtro
