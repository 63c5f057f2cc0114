#pragma once
// The message dialogs of the whole program. Model code asks through these
// functions; the program registers the implementation that shows a window,
// tests register scripted answers.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace vialtro {

enum class TMsgKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Button positions, in their order on screen from left to right.
enum class TMsgButton {
    Yes = 0, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close
};

// A set of buttons as bits 1 << position.
using TMsgButtons = unsigned;
constexpr TMsgButtons MsgButtons(std::initializer_list<TMsgButton> buttons)
{
    TMsgButtons set = 0;
    for (TMsgButton b : buttons)
        set |= 1u << static_cast<unsigned>(b);
    return set;
}
constexpr bool HasButton(TMsgButtons set, TMsgButton b) { return (set >> static_cast<unsigned>(b)) & 1u; }

// Results that callers compare with.
enum TMsgResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};

// The result a button gives when pressed (Help and Close give 0).
int ButtonResult(TMsgButton button);
// The component name ("Yes", "NoToAll", ...) and the translated caption.
const char* ButtonName(TMsgButton button);
std::string ButtonCaption(TMsgButton button);
// The translated caption of a kind; the program title for the custom kind.
std::string MessageKindCaption(TMsgKind kind);
// The default button: OK, else Yes, else Retry (which may not be in the set).
int AutomaticDefaultPosition(TMsgButtons buttons);

// The button Esc presses: Cancel, else No, else OK; -1 when the set has none.
int CancelButtonPosition(TMsgButtons buttons);

struct TMessageRequest {
    std::string Caption;  // already translated; empty for the kind's own caption
    std::string Text;
    TMsgKind Kind = TMsgKind::Information;
    TMsgButtons Buttons = MsgButtons({TMsgButton::OK});
    int DefaultPosition = -1;  // -1: the automatic default button
    int HelpContext = 0;       // the help topic the Help button opens
    // Lines shown below the text in a list that scrolls (every one of them,
    // however many).
    std::vector<std::string> List;
};

using TMessageBoxHandler = std::function<int(const TMessageRequest&)>;

// Installs the implementation; returns the one it replaces.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

// Shows the message with an OK button and the caption of its kind.
int ShowMessageBox(const std::string& text, TMsgKind kind);
// The same with a chosen set of buttons.
int ShowMessageBoxEx(const std::string& text, TMsgKind kind, TMsgButtons buttons);
// The same with an explicit default button (a position, 0 to 11).
int ShowMessageBoxDefault(const std::string& text, TMsgKind kind, TMsgButtons buttons, TMsgButton defaultButton);
// The same with lines below the text in a list that scrolls.
int ShowMessageListBox(const std::string& text, const std::vector<std::string>& list, TMsgKind kind,
                       TMsgButtons buttons);
// The same with the caller's caption instead of the kind's.
int ShowCustomDialog(const std::string& caption, const std::string& text, TMsgKind kind, TMsgButtons buttons);
int ShowCustomDialogDefault(const std::string& caption, const std::string& text, TMsgKind kind,
                            TMsgButtons buttons, TMsgButton defaultButton);

// The one question asked before files that exist are written over, naming
// them all: true when it is answered Yes, or when Files is empty.
bool MayReplaceFiles(const std::vector<std::string>& Files);

// The text that Ctrl+C copies from a dialog: with CR LF line ends, a divider
// of 27 "-", the caption, a divider, the message, a divider, every button
// caption followed by three spaces (each "&" removed), and a last divider.
std::string MessageCopyText(const std::string& caption, const std::string& text,
                            const std::vector<std::string>& buttonCaptions);

// Without an installed handler (a program run without a user interface), the
// message is written to the log and the answer is that of the cancel button,
// as if the user had pressed Esc. The handler runs on the thread that
// installed it (the interface thread) only: asked for on another thread (a
// worker of a computation, whose messages go into the work's own lists), the
// message is logged and answered as Esc would, and a build with assertions
// stops there.
int ShowMessage(const TMessageRequest& request);

}  // namespace vialtro
