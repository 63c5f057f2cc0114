#pragma once
// The dialog "Επιλογές Αφαίρεσης" of the section window: on which side of
// the axis the section's lines are cut away and where, either at a typed
// offset or at an axis given with the mouse. Its answers are remembered for
// the next time while the program runs (at start: left, 5 m, with the
// mouse).
#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TD_CropDiatForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_CropDiatForm(QWidget* Parent = nullptr);

    // Shows the remembered answers.
    void InitializeForm();
    // The side (1 left, else right), the offset shown and the method (with
    // the mouse the offset box is disabled).
    void SetData(int32_t Side, double Offset, bool WithMouse);
    // The side (1 "Αριστερά", else 2), the offset (0 with the mouse, else
    // the typed one) and the method; remembers the side, the typed offset
    // and the method for the next time. False, nothing remembered, when the
    // typed offset is not a number.
    bool GetData(int32_t& Side, double& Offset, bool& WithMouse);

    // The answers remembered since the program started.
    static int32_t LastSide;
    static double LastOffset;
    static bool LastWithMouse;

    QRadioButton *rbLeft, *rbRight;
    QRadioButton *rbMouse, *rbOffset;
    QLineEdit* edOffset;
    QPushButton *btnOk, *btnCancel;

private:
    void UpdateEnabled();
};

}  // namespace vialtro
