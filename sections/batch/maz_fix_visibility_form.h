#pragma once
// "Μαζική Βελτίωση Ορατότητας": the cut slopes of every chosen, computed
// section cut back where the road's visibility diagrams ask for a free
// sight zone, the replaced slope parts optionally kept as lines of a chosen
// work; widened sections are recomputed as points sections and the run
// reports how many needed widening and how many failed.
#include "sections/batch/dia_select_form.h"

class QCheckBox;
class QComboBox;

namespace vialtro {

class TDiagramma;

class TD_MazFixVisibilityForm : public TD_DiaSelectForm {
public:
    TD_MazFixVisibilityForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    bool EditsByHand() const override { return true; }
    void CalcBtnClick() override;

    bool doConvert = true;
    // The work of the kept slope parts; -1 when the catalogue offers none,
    // and then nothing is kept.
    int32_t eCode = -1;
    int32_t NeededFixCount = 0;
    int32_t errCount = 0;
    const TDiagramma* VisDiagL = nullptr;
    const TDiagramma* VisDiagR = nullptr;

    QCheckBox* cbConvert = nullptr;
    QComboBox* cbWork = nullptr;
};

}  // namespace vialtro
