#pragma once
// Three small modal dialogs behind one call each: how imported data is
// matched to the sections (by chainage, by name or by the axis point), a
// name (of a typical section or of a diagram) and a number. Each dialog
// translates its texts when it is made.
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vialtro {

// "Ενημέρωση": update by chainage (chosen when it opens), by name or by
// the XY of the axis.
class TD_AskNameKmDlg : public QDialog {
public:
    explicit TD_AskNameKmDlg(QWidget* Owner = nullptr);
    // Without the axis choice the dialog is shorter by its height.
    void EnableXY(bool ShowXY);
    // The result from the choice: 1 by name, 2 by chainage, 3 by the axis.
    void NameBtnClick();

    QLabel* Label1;
    QRadioButton* rbByKm;
    QRadioButton* rbByName;
    QRadioButton* rbByXY;
    QPushButton* NameBtn;
};

// A name in one edit box, its prompt and the caption set by the caller.
class TD_GetTypNameDlg : public QDialog {
public:
    explicit TD_GetTypNameDlg(QWidget* Owner = nullptr);
    QLabel* NameLabel;
    QLineEdit* Name;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// A number: read back on every change, corrected as it is typed.
class TD_GetNumDlg : public QDialog {
public:
    explicit TD_GetNumDlg(QWidget* Owner = nullptr);
    // The number written into the box.
    void FormShow();
    // The box read back into NumR (or NumI).
    void NumChange();

    QLabel* lbName;
    QLineEdit* edNum;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    bool NumReal = true;
    bool NegAccepted = true;
    double NumR = 0;
    int32_t NumI = 0;

protected:
    void showEvent(QShowEvent* Event) override;
};

// One of a list of names, under two lines of text.
class TD_PickRoadFromFile : public QDialog {
public:
    explicit TD_PickRoadFromFile(QWidget* Owner = nullptr);
    QLabel* lbMes1;
    QLabel* lbMes2;
    QComboBox* cbRoad;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
};

// Shows the names with the first chosen; on OK Index is the chosen
// position (-1 for an empty list) and the answer true, otherwise Index is
// -1 and the answer false.
bool PickRoadFromFile(const std::string& Caption, const std::string& Line1, const std::string& Line2,
                      const std::vector<std::string>& Items, int32_t& Index, QWidget* Owner = nullptr);

// 1 by name, 2 by chainage (also when the dialog is closed otherwise), 3
// by the axis point.
int AskNameAndChainage(bool ShowXY);
// On OK Text receives the edited name and the answer is true; otherwise
// Text is emptied.
bool GetTypNameDialog(std::string& Text, const std::string& Caption, const std::string& Prompt, QWidget* Owner);
// On OK Value receives the number; otherwise it stays.
bool GetNumberDialog(double& Value, const std::string& Caption, const std::string& Prompt, QWidget* Owner,
                     bool NegAccepted, int32_t HelpContext);

}  // namespace vialtro
