#pragma once
// The plan window's "Ενημέρωση Υψομέτρων Εδάφους": the current terrain's
// point heights read from the numbers written in the drawing's current
// layer, each text at the asked distance from its point.
#include "ui/workwindow/input_dialogs.h"

namespace vialtro {

class TOrizForm;

// "Απόσταση κειμένου από σημείο": X and Y, both 0.00 at first.
class TTextOffsetForm : public TInpNumberForm {
public:
    explicit TTextOffsetForm(QWidget* Parent = nullptr);
    double X = 0, Y = 0;
    QLineEdit *edtX, *edtY;
};

// Cancel ends the command with nothing changed.
void UpdateTerrainHeightsFromTexts(TOrizForm& Form);

}  // namespace vialtro
