#pragma once
// "Μαζική Εισαγωγή Τοιχίων": a retaining wall of a chosen wall work, sized
// from a table of the set's wall library, added at a chosen offset to every
// chosen section, each section that took one computed again.
#include "sections/batch/dia_select_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vialtro {

class TDiagramma;

class TD_MazToixiaForm : public TD_DiaSelectForm {
public:
    TD_MazToixiaForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    bool EditsByHand() const override { return true; }
    void CalcBtnClick() override;
    // The wall's offset in a section: Dx, or in diagram mode the axis X
    // plus the signed diagram value at its station plus Dx.
    double WallOffset(const TDiatomh& d) const;
    void UpdateEnabled();

    int32_t toixc = 0;
    int32_t DxMode = 0;
    double Dx = 0;
    const TDiagramma* DxDiag = nullptr;
    int32_t DiagSign = 1;

    QComboBox* cbWork = nullptr;
    QComboBox* cbMatrix = nullptr;
    QLineEdit* edKlish = nullptr;
    QLineEdit* edMargin = nullptr;
    QCheckBox* cbReversed = nullptr;
    QRadioButton* rbDx = nullptr;
    QRadioButton* rbDiag = nullptr;
    QLineEdit* edDx = nullptr;
    QComboBox* cbDiag = nullptr;
    QCheckBox* cbDiagSign = nullptr;
};

}  // namespace vialtro
