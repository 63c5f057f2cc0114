#pragma once
// TUserInfoForm: the report shown after an exchange-file operation, a
// read-only list of time-stamped entries with an OK button.
#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace vialtro {

class TUserInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TUserInfoForm(QWidget* owner = nullptr);

    // Three lines: the current time, " : " and the title; two blanks and the
    // text; an empty line.
    void AddInfo(const std::string& Title, const std::string& s);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKButton = nullptr;
    int HelpContext = 1000;
};

}  // namespace vialtro
