#pragma once
// "Μαζική Εισαγωγή Αναβαθμών": benches of a chosen bench work added to
// every chosen computed section, with the set's bench options edited in
// the form.
#include "sections/batch/dia_select_form.h"

class QComboBox;

namespace vialtro {

class TD_AnabPropsFrame;

class TD_MazAnabForm : public TD_DiaSelectForm {
public:
    TD_MazAnabForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    bool EditsByHand() const override { return true; }
    void CalcBtnClick() override;
    // The frame's options go to the set, also without a run.
    void CloseBtnClick();

    QComboBox* ComboAnabErg = nullptr;
    TD_AnabPropsFrame* aFrame = nullptr;
    int32_t aCount = 0;

protected:
    void done(int r) override;
};

}  // namespace vialtro
