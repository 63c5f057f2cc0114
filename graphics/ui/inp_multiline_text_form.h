#pragma once
// TInpMultilineTextForm: the multi-line text input of the text item's
// editor; Enter breaks the line, OK accepts, Cancel or Escape leave the
// caller's text as it was.
#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace vialtro {

class TInpMultilineTextForm : public QDialog {
    Q_OBJECT
public:
    explicit TInpMultilineTextForm(QWidget* owner = nullptr);

    QPlainTextEdit* edText = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // No selection, the caret after the last character.
    void showEvent(QShowEvent* event) override;
    // Escape closes with the Cancel result.
    void keyPressEvent(QKeyEvent* event) override;
};

// Shows the dialog with the text; on OK the text becomes the edited one
// (lines joined by LF) and the answer is true; otherwise it stays.
bool InputMultilineText(QWidget* owner, std::string& text);

}  // namespace vialtro
