#pragma once
// The button row of the earthworks table's title and header dialogs: save
// and load the installation's defaults, OK (default) and Cancel.
#include <QDialog>

class QPushButton;
class QVBoxLayout;

namespace vialtro {

struct TXomDialogButtons {
    QPushButton *Save = nullptr, *Load = nullptr, *Ok = nullptr, *Cancel = nullptr;
};

// The row added to layout; OK accepts and Cancel rejects the dialog.
TXomDialogButtons AddXomDialogButtons(QDialog& dialog, QVBoxLayout& layout);

}  // namespace vialtro
