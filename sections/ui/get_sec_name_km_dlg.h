#pragma once
// The dialog "Στοιχεία Διατομής "%s"": the name and the chainage of the
// current section, to rename and move it. It only gathers the two values;
// the opener fills the boxes, reads them back and applies them.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vialtro {

class TD_GetSecNameKmDlg : public QDialog {
    Q_OBJECT
public:
    explicit TD_GetSecNameKmDlg(QWidget* Parent = nullptr);

    // "Εντάξει" is enabled exactly when the name, trimmed, is not empty.
    void edNameChange();

    QLineEdit* edName;
    QLineEdit* edKm;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};

}  // namespace vialtro
