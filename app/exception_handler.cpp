/*
 * Keeps an exception that escapes an event handler from ending the program.
 * TVialtroApplication::notify catches it at the edge of Qt's dispatch and hands it to
 * HandleApplicationException. That builds one text from the exception and those nested in it, logs
 * it with a stack trace, and only then shows the message box, so the log is already written while
 * the user reads.
 */
#include "app/exception_handler.h"

#include "app/main_form_welcome.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "platform/stack_trace.h"

#include <QGuiApplication>

namespace vialtro {

namespace {

// Appends the outermost message first, then calls itself for the exception nested in it. One not
// derived from std::exception adds no text and ends the chain.
void CollectMessages(const std::exception_ptr& error, std::string& text)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (*e.what()) {
            if (!text.empty())
                text += " ";
            text += e.what();
        }
        try {
            std::rethrow_if_nested(e);
        } catch (...) {
            CollectMessages(std::current_exception(), text);
        }
    } catch (...) {
    }
}

// The file manager of the desktop session opens with the log selected.
void ShowLogInFileManager()
{
    if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal")
        return;
    ShowFileInFileManager(SettingsFolder / "VialtroLog.txt");
}

}  // namespace

std::string ExceptionMessageText(const std::exception_ptr& error)
{
    std::string text;
    CollectMessages(error, text);
    // The cast keeps UTF-8 bytes, which are 0x80 and up, above '.', so a text ending in a Greek
    // letter gets its full stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += ".";
    return text;
}

void HandleApplicationException(const std::exception_ptr& error)
{
    const std::string text = ExceptionMessageText(error);
    LogLine(text);
    LogLine("Exception: " + platform::CurrentStackTrace());
    ShowMessageBox(text + "\n" + TranslateText("Παρουσιάστηκε ένα πρόβλημα. Προτείνεται να κάνετε \"Αποθήκευση ως\" και να επανακινήσετε το πρόγραμμα."),
                   TMsgKind::Information);
    std::error_code ec;
    // The error_code overload does not throw, so a missing folder just skips the file manager.
    if (std::filesystem::is_directory(DevelopmentFolder, ec))
        ShowLogInFileManager();
}

TVialtroApplication::TVialtroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TVialtroApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleApplicationException(std::current_exception());
        return false;
    }
}

}  // namespace vialtro
