#pragma once
// The handler of every exception that escapes an event: it logs the message
// with the stack, tells the user, and the program goes on. In a development
// installation the file manager then shows the log.
#include <QApplication>

#include <exception>
#include <string>

namespace vialtro {

// The message of an exception and of the exceptions nested in it, down to
// the innermost, each that is not empty; a full stop is added when the text
// ends in a character above ".".
std::string ExceptionMessageText(const std::exception_ptr& error);

// Logs and shows the exception.
void HandleApplicationException(const std::exception_ptr& error);

// The application object: every event runs inside the handler.
class TVialtroApplication : public QApplication {
    Q_OBJECT
public:
    TVialtroApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vialtro
