/*
 * Builds message requests from the convenience calls and passes them all through ShowMessage,
 * which either runs the installed handler or logs the message and returns the cancel answer. The
 * handler and the id of the thread that installed it live in function-local statics without a
 * lock, so the handler has to be in place before other threads ask for messages. The other
 * functions turn buttons and kinds into results, names and captions, and build the text for
 * copying.
 */
#include "core/message_box.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/translate.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace vialtro {

namespace {

TMessageBoxHandler& Handler()
{
    static TMessageBoxHandler handler;
    return handler;
}

// The interface thread: the one that installed the handler.
std::thread::id& HandlerThread()
{
    static std::thread::id thread;
    return thread;
}

// A set with none of Cancel, No and OK gives mrNone. Yes with No gives mrNo, so a question that
// nobody could see counts as refused.
int CancelAnswer(const TMessageRequest& request)
{
    const int cancel = CancelButtonPosition(request.Buttons);
    return cancel < 0 ? mrNone : ButtonResult(static_cast<TMsgButton>(cancel));
}

}  // namespace

int ButtonResult(TMsgButton button)
{
    switch (button) {
    case TMsgButton::Yes: return mrYes;
    case TMsgButton::No: return mrNo;
    case TMsgButton::OK: return mrOk;
    case TMsgButton::Cancel: return mrCancel;
    case TMsgButton::Abort: return mrAbort;
    case TMsgButton::Retry: return mrRetry;
    case TMsgButton::Ignore: return mrIgnore;
    case TMsgButton::All: return mrAll;
    case TMsgButton::NoToAll: return mrNoToAll;
    case TMsgButton::YesToAll: return mrYesToAll;
    case TMsgButton::Help:
    case TMsgButton::Close: return mrNone;
    }
    return mrNone;
}

const char* ButtonName(TMsgButton button)
{
    // The enum value is the index, so a button added to TMsgButton needs an entry at the same
    // place here and in the captions of ButtonCaption.
    static const char* const names[] = {"Yes", "No", "OK", "Cancel", "Abort", "Retry",
                                        "Ignore", "All", "NoToAll", "YesToAll", "Help", "Close"};
    return names[static_cast<int>(button)];
}

std::string ButtonCaption(TMsgButton button)
{
    static const char* const captions[] = {"Ναι", "Όχι", "Εντάξει", "Άκυρο", "Ακύρωση", "Επανάληψη",
                                           "Παράβλεψη", "Όλα", "Όχι σε όλα", "Ναι σε όλα", "Βοήθεια", ""};
    const char* c = captions[static_cast<int>(button)];
    // Close has an empty entry; it returns an empty caption without asking for a translation.
    return *c ? TranslateText(c) : std::string();
}

std::string MessageKindCaption(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::Warning: return TranslateText("Προειδοποίηση");
    case TMsgKind::Error: return TranslateText("Σφάλμα");
    case TMsgKind::Information: return TranslateText("Πληροφόρηση");
    case TMsgKind::Confirmation: return TranslateText("Επιβεβαίωση");
    case TMsgKind::Custom: break;
    }
    return ProgramTitle;
}

int AutomaticDefaultPosition(TMsgButtons buttons)
{
    if (HasButton(buttons, TMsgButton::OK))
        return static_cast<int>(TMsgButton::OK);
    if (HasButton(buttons, TMsgButton::Yes))
        return static_cast<int>(TMsgButton::Yes);
    return static_cast<int>(TMsgButton::Retry);
}

int CancelButtonPosition(TMsgButtons buttons)
{
    // The order of this list decides: with OK and Cancel both in the set the answer is Cancel (3),
    // although OK (2) has the lower position.
    for (TMsgButton b : {TMsgButton::Cancel, TMsgButton::No, TMsgButton::OK})
        if (HasButton(buttons, b))
            return static_cast<int>(b);
    return -1;
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler)
{
    TMessageBoxHandler old = std::move(Handler());
    Handler() = std::move(handler);
    // Installing also names the calling thread as the one that may show messages. Code that puts a
    // saved handler back must therefore do so on the interface thread, or later messages from that
    // thread would only be logged.
    HandlerThread() = std::this_thread::get_id();
    return old;
}

int ShowMessage(const TMessageRequest& request)
{
    // The list is joined to the text for the log and the assertion output only. The handler gets
    // the request itself and sees Text and List apart.
    std::string text = request.Text;
    for (const std::string& line : request.List)
        text += "\n" + line;
    if (Handler()) {
        if (std::this_thread::get_id() == HandlerThread())
            return Handler()(request);
        // Windows belong to the interface thread, which may be waiting for
        // this one (a worker of a computation): such a message goes into
        // the work's own messages. Asked for here, it is logged and
        // answered as Esc would, and the builds with assertions stop.
        LogLine("Message asked for off the interface thread, not shown: " + text);
#ifndef NDEBUG
        std::fprintf(stderr, "A message box asked for off the interface thread: %s\n", text.c_str());
        std::abort();
#else
        return CancelAnswer(request);
#endif
    }
    LogLine("Message: " + text);
    return CancelAnswer(request);
}

// With no handler installed, the Yes and No set is answered mrNo, so the result is false and the
// caller is told not to replace anything.
bool MayReplaceFiles(const std::vector<std::string>& Files)
{
    if (Files.empty())
        return true;
    std::string names;
    for (const std::string& f : Files)
        names += (names.empty() ? "" : ", ") + f;
    // One file and several files have whole sentences of their own, because the article, the noun
    // and the verbs all change with the number.
    const std::string question =
        Files.size() == 1 ? TranslateTextFmt("Το αρχείο %s υπάρχει ήδη. Να αντικατασταθεί;", {names})
                          : TranslateTextFmt("Τα αρχεία %s υπάρχουν ήδη. Να αντικατασταθούν;", {names});
    return ShowMessageBoxEx(question, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
}

int ShowMessageBox(const std::string& text, TMsgKind kind)
{
    return ShowMessageBoxEx(text, kind, MsgButtons({TMsgButton::OK}));
}

int ShowMessageBoxEx(const std::string& text, TMsgKind kind, TMsgButtons buttons)
{
    return ShowCustomDialog(std::string(), text, kind, buttons);
}

namespace {

// DefaultPosition stays -1, which means the automatic default button, and List stays empty;
// callers that want something else set it on the returned request.
TMessageRequest Request(const std::string& caption, const std::string& text, TMsgKind kind, TMsgButtons buttons)
{
    TMessageRequest request;
    request.Caption = caption;
    request.Text = text;
    request.Kind = kind;
    request.Buttons = buttons;
    return request;
}

}  // namespace

int ShowMessageListBox(const std::string& text, const std::vector<std::string>& list, TMsgKind kind,
                       TMsgButtons buttons)
{
    TMessageRequest request = Request(std::string(), text, kind, buttons);
    request.List = list;
    return ShowMessage(request);
}

int ShowMessageBoxDefault(const std::string& text, TMsgKind kind, TMsgButtons buttons, TMsgButton defaultButton)
{
    return ShowCustomDialogDefault(std::string(), text, kind, buttons, defaultButton);
}

int ShowCustomDialog(const std::string& caption, const std::string& text, TMsgKind kind, TMsgButtons buttons)
{
    return ShowMessage(Request(caption, text, kind, buttons));
}

int ShowCustomDialogDefault(const std::string& caption, const std::string& text, TMsgKind kind,
                            TMsgButtons buttons, TMsgButton defaultButton)
{
    TMessageRequest request = Request(caption, text, kind, buttons);
    // The enum value is the position itself, so No is stored as 1.
    request.DefaultPosition = static_cast<int>(defaultButton);
    return ShowMessage(request);
}

std::string MessageCopyText(const std::string& caption, const std::string& text,
                            const std::vector<std::string>& buttonCaptions)
{
    const std::string divider(27, '-');
    std::string buttons;
    for (const std::string& c : buttonCaptions) {
        // In UTF-8 the byte of "&" does not occur inside a longer character, so going byte by byte
        // leaves Greek captions whole. The captions "&Ναι" and "Όχι" give "Ναι   Όχι   ".
        for (char ch : c)
            if (ch != '&')
                buttons += ch;
        buttons += "   ";
    }
    std::string out;
    // Pointers let the divider appear four times without copying any of the strings.
    for (const std::string* line :
         std::initializer_list<const std::string*>{&divider, &caption, &divider, &text, &divider, &buttons, &divider}) {
        out += *line;
        out += "\r\n";
    }
    return out;
}

}  // namespace vialtro
