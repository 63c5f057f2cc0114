#pragma once
// "Δημιουργία Εδάφους από Εγκάρσιες Κλίσεις": the ground line of every
// chosen section replaced by a straight line through the ground height at
// the axis with the crossfall of the set's crossfall diagram, over given
// widths left and right.
#include "sections/batch/dia_select_form.h"

class QLineEdit;

namespace vialtro {

class TDiagramma;

class TD_MazEgarsiesForm : public TD_DiaSelectForm {
public:
    TD_MazEgarsiesForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void CalcBtnClick() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    bool EditsByHand() const override { return true; }

    const TDiagramma* kDiag = nullptr;
    double platosL = 10, platosR = 10;
    int32_t errCount = 0;
    QLineEdit* edPlatosL = nullptr;
    QLineEdit* edPlatosR = nullptr;
};

}  // namespace vialtro
