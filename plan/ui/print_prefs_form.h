#pragma once
// TPrintPrefsForm: "Προδιαγραφές Εκτύπωσης Οριζοντιογραφίας", the plan print
// preferences of a project: the coordinate grid of printed sheets (none,
// full lines or crosses, with labels and rulers), the print scales, the
// printer's paper, whether the drawing is printed, and the decimals and DXF
// options of printed road data.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace vialtro {

class TOrizForm;
class TProject;

class TPrintPrefsForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintPrefsForm(QWidget* Parent = nullptr);

    // Remembers the project and shows its values.
    void SetDataToForm(TProject* Ergo);
    // Stores the controls. Both print scales are read first: when one is not
    // a number it is reported, nothing is stored and the result is false.
    bool GetDataFromForm();
    // The controls of the grid enabled as its kind and boxes allow.
    void UpdateGridControls();

    QTabWidget* Pages;
    // "Γενικά".
    QGroupBox* radGridType;
    QRadioButton* radGridNone;
    QRadioButton* radGridLines;
    QRadioButton* radGridCrosses;
    QLabel* lblStepBy;
    QLineEdit* edGridStep;
    QLabel* lblStepM;
    QRadioButton* radCrossWorld;
    QRadioButton* radCrossPage;
    QLabel* lblCrossLen;
    QLineEdit* edCrossLen;
    QCheckBox* chkCrossLabel;
    QLabel* lblCrossFontSize;
    QLineEdit* edCrossFontSize;
    QCheckBox* chkRulers;
    QLabel* lblRulerFontSize;
    QLineEdit* edRulerFontSize;
    QLineEdit* edScaleX;
    QLineEdit* edScaleY;
    QRadioButton* radPagesSeparate;
    QRadioButton* radPagesContinuous;
    // "Στοιχεία εκτύπωσης".
    QCheckBox* chkDrawing;
    // "Επιλογές".
    QLineEdit* edLengthAcc;
    QLineEdit* edAngleAcc;
    QLineEdit* edOverlayLayer;
    QRadioButton* radDegrees;
    QRadioButton* radGrads;
    QCheckBox* chk3DAxis;
    QLineEdit* edDxfStep;

private:
    TProject* Ergo = nullptr;
};

// The plan window's "Εκτύπωση > Προδιαγραφές Εκτύπωσης": the dialog over
// the window's project, modal.
void ShowPrintPrefs(TOrizForm& Plan);

}  // namespace vialtro
