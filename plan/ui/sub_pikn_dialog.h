#pragma once
// The dialog "Πύκνωση διατομών": the chainage range of a partial
// densification of a road's stations, or of a densification that follows
// another road's stations (with the sections' orientation and, through a
// middle road, by intersection).
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TOrizForm;
class TRoad;

class TSubPiknDialog : public QDialog {
public:
    explicit TSubPiknDialog(QWidget* Owner = nullptr);

    // The middle-road list enabled exactly while "Με τομή και κατάκλιση"
    // is checked.
    void OrientationClicked();
    // The orientation, the main road and the angle enabled exactly while
    // the dependent densification is checked.
    void PiknFromOtherClicked();

    double Min = 0, Max = 0;  // the range shown on showing

    QCheckBox* chPiknFromOther = nullptr;
    QComboBox* cmbMainRoad = nullptr;
    QLineEdit* ed_FromXth = nullptr;
    QLineEdit* ed_ToXth = nullptr;
    QGroupBox* grpOrientation = nullptr;
    QRadioButton* radDpOrientation = nullptr;
    QRadioButton* radDpKiloPos = nullptr;
    QRadioButton* radDpTomiKataklisi = nullptr;
    QComboBox* cmbMiddleRoad = nullptr;
    QLineEdit* edMaxAngle = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
};

// The plan window's "Πύκνωση Διατομών (Μερική/Εξαρτημένη)" on the current
// or chosen road: the dialog filled, and on OK the densification in one
// undo step; a range that is no pair of numbers in order, or the same road
// as main and middle, is refused with a message and nothing changes.
void SubPiknCommand(TOrizForm& Form);
// "Πύκνωση με Θέσεις από Διατομές": the batch form over the road set's
// sections for the current road; an error when the set has none.
void PiknFromSecCommand(TOrizForm& Form);

}  // namespace vialtro
