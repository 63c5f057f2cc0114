#pragma once
// "Δημιουργία Διαγράμματος από Σημείο": a new diagram of the set whose
// value at each chosen section's station is the offset or the height of a
// point of that section: a dimension flag, or a point of a reference line
// at the axis, at a diagram's value or by its number on the line.
#include "sections/batch/dia_select_form.h"
#include "sections/works/from_sec_update.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace vialtro {

class TDiagramma;
class TD_SelectXYFrame;

class TD_PointToDiagrForm : public TD_DiaSelectForm {
public:
    TD_PointToDiagrForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    // A new diagram under the next free user code, then the run filling it.
    // Nothing is created with no section chosen.
    void CalcBtnClick() override;

    // 0 offsets, 1 heights.
    int32_t Kind() const;

    TDiagramma* CurDiag = nullptr;
    TFromSecUpdateRec Upd;
    TD_SelectXYFrame* aFrame = nullptr;
    QGroupBox* gbKind = nullptr;
    QRadioButton* rbOffsets = nullptr;
    QRadioButton* rbHeights = nullptr;
    QLineEdit* edName = nullptr;
    QGroupBox* gbCreate = nullptr;
};

}  // namespace vialtro
