#pragma once
// TMessageForm: the program's own message dialog behind ShowMessageBox and
// its kin (core/message_box.h), so that captions and buttons are Greek texts
// passed through the translation lookup and follow the current language.
//
// The dialog is laid out from its font's character size in dialog units: a
// horizontal unit is a quarter of the average letter width, a vertical one
// an eighth of the text height. Margins and spacings are 8 and 10 units,
// buttons at least 50 by 14 units, 4 apart, all of one width (the widest
// caption plus 8 pixels); the text wraps at half the screen's width beside a
// 32-pixel icon of the message kind. Ctrl+C copies the whole dialog as text.
#include "core/message_box.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace vialtro {

// The sizes a dialog's layout starts from.
struct TMessageMetrics {
    int CharWidth = 0;    // cx: the average width of the 52 letters A-Z, a-z
    int CharHeight = 0;   // cy: the text height
    int TextWidth = 0;    // the message, wrapped at half the screen width
    int TextHeight = 0;
    bool HasIcon = false;
    int ButtonCount = 0;
    int WidestCaption = 0;  // the widest caption of the set, plus 8 pixels
    int ScreenWidth = 0, ScreenHeight = 0;
    bool RightToLeft = false;
};

struct TMessageLayout {
    int ClientWidth = 0, ClientHeight = 0;
    int Left = 0, Top = 0;  // the window, centred on the screen
    int IconLeft = 0, IconTop = 0;
    int TextLeft = 0, TextTop = 0;
    int ButtonLeft = 0, ButtonTop = 0;  // the first button
    int ButtonWidth = 0, ButtonHeight = 0, ButtonSpacing = 0;
};

TMessageLayout LayoutMessageDialog(const TMessageMetrics& m);

class TMessageForm : public QDialog {
    Q_OBJECT
public:
    // Without a form description, in the system's message font.
    explicit TMessageForm(QWidget* owner = nullptr);

    // The label that holds the text.
    QLabel* Message = nullptr;
    // The list below it, when the message has lines for one.
    QListWidget* List = nullptr;
    // The push buttons in their order on screen.
    std::vector<QPushButton*> Buttons;
    int CancelResult = -1;  // the result Esc gives; -1 when Esc does nothing
    int HelpContext = 0;

    // What Ctrl+C puts on the clipboard.
    std::string CopyText() const;
    // Closed from the title bar: the cancel result.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Builds the dialog without showing it: laid out, icon, text and buttons in
// place, the default button (a position, -1 for the automatic one) focused.
// A list of lines goes below the text, at most ListRows rows high, with a
// scroll bar for the rest.
inline constexpr int ListRows = 12;
std::unique_ptr<TMessageForm> BuildMessageDialog(const std::string& text, TMsgKind kind, TMsgButtons buttons,
                                                 int defaultPosition, const std::vector<std::string>& list = {});

// The program's message-box handler: shows the request modally and returns
// the result of the button that closed it.
int ShowMessageDialog(const TMessageRequest& request);

// Measured caption widths are kept for the run; tests start afresh.
void ForgetMeasuredButtonWidths();

}  // namespace vialtro
