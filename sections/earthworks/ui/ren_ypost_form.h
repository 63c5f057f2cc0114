#pragma once
// Renaming one of the predefined sub-column titles of an earthworks table:
// the question and an edit box holding the title.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vialtro {

class TD_RenYpostForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_RenYpostForm(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
};

}  // namespace vialtro
