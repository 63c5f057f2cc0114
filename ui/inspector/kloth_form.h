#pragma once
// TKlothForm: the clothoid dialog "Ιδιότητες Κλωθοειδούς" of a drawing
// clothoid or cubic parabola. The values and their live computation are
// the model's (TKlothFormModel); the form mirrors its texts.
#include "properties/kloth_form_model.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace vialtro {

class TDrawingKloth;

class TKlothForm : public QDialog {
    Q_OBJECT
public:
    explicit TKlothForm(QWidget* parent = nullptr);
    void FillFormFromKloth(const TDrawingKloth& item, bool parabLengthAccurate);
    void FillKlothFromForm(TDrawingKloth& item) const { Model.FillKlothFromForm(item); }

    TKlothFormModel Model;
    QLineEdit *ed_R, *ed_R1, *ed_A, *ed_L, *ed_e, *ed_LL;
    QLabel *ed_LA, *ed_EA, *ed_AL, *ed_EL, *ed_AE, *ed_LE, *ed_LLL, *ed_eLL;
    QLabel *ed_L1, *ed_tAngle, *ed_LCurve;
    QLabel *StaticText1, *StaticText6, *StaticText12, *StaticText7, *StaticText9, *LabelL;
    QCheckBox* CheckBox1;
    QTabWidget* PageControl1;

private:
    // The model's texts into the controls, change signals held.
    void Show();
    bool FShowing = false;
    QWidget* FTabSheetC = nullptr;
};

// Opens the dialog for the item; on OK writes it back (the item recomputes).
bool EditKlothInDialog(TDrawingKloth& item, QWidget* parent);

}  // namespace vialtro
