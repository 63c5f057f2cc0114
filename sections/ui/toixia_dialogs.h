#pragma once
// The small dialogs of the retaining-wall library: the slope and soil
// stress of a wall table, and the settings of a wall inserted into the
// current section (work, table, slope after the wall, additional height,
// reversal).
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vialtro {

class TSecProjectModel;

class TD_GetToixiaParsDlg : public QDialog {
public:
    explicit TD_GetToixiaParsDlg(QWidget* Parent = nullptr);

    // The two values shown with the edit decimals, and read back ("INF"
    // 1e9, an empty box 0, negatives refused).
    void SetValues(double I, double S);
    void GetValues(double& I, double& S) const;

    QLineEdit* ed_i = nullptr;
    QLineEdit* ed_s = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

class TD_NewToixioDlg : public QDialog {
public:
    explicit TD_NewToixioDlg(QWidget* Parent = nullptr);

    // Fills the controls from aSec's wall library and the program settings.
    void FormShow();
    // Stores the choices in the library and the settings and closes with OK.
    void OKBtnClick();

    TSecProjectModel* aSec = nullptr;
    QComboBox* CurveCombo = nullptr;
    QComboBox* cmb_ToixMatr = nullptr;
    QLineEdit* edKlish = nullptr;
    QLineEdit* edMargin = nullptr;
    QCheckBox* cbReversedWalls = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
};

// Registers the library commands of the section window: "Εισαγωγή Τοιχίου"
// (the insertion settings, then the wall's offset given with the mouse) and
// "Βιβλιοθήκη Τοιχίων" (the wall library window), and the drawings library
// window "Βιβλιοθήκη Σχεδίων" and the new section line taken from it.
void RegisterSectionLibraryCommands();

}  // namespace vialtro
