#pragma once
// The application's main form: never shown, the owner of the shared dialogs.
// Every project has its own visible main window (TMainForm).
#include <QWidget>

namespace vialtro {

class THiddenMainForm : public QWidget {
    Q_OBJECT
public:
    THiddenMainForm();
};

}  // namespace vialtro
