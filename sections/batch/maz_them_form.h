#pragma once
// "Μαζική Εισαγωγή Θεμελιώσεων": a foundation under the walls of every
// chosen section, in cut or in fill, with an optional bedding line along
// each wall's base; the sections are not computed again.
#include "sections/batch/dia_select_form.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vialtro {

class TCurve;
class TErgasiaItem;

class TD_MazThemForm : public TD_DiaSelectForm {
public:
    TD_MazThemForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    bool EditsByHand() const override { return true; }
    void CalcBtnClick() override;
    void DoAddThemel(TDiatomh& d, const TCurve* w) const;
    // Cut or fill chosen: the foundation and bedding boxes refilled with
    // that choice's default works.
    void SetOrygEpix(int32_t v);
    void UpdateEnabled();

    const TErgasiaItem* FromLine = nullptr;
    int32_t FromLineNo = 0;
    const TErgasiaItem* ToLine = nullptr;
    const TErgasiaItem* YlikoEdrasis = nullptr;
    int32_t OrygEpix = 0;
    double LeftDist = 0;
    double RightDist = 0;
    double BottomDist = 0;
    double LeftPitch = 0;
    double RightPitch = 0;
    bool WithYlikoEdrasis = true;
    bool WithSlopes = false;
    double YEPitch = 0;
    double YEWidthFromToix = 0;
    int32_t okCount = 0;

    QComboBox* cbFromLine = nullptr;
    QSpinBox* udFromLineNo = nullptr;
    QComboBox* cbToLine = nullptr;
    QComboBox* cbYlikoEdrasis = nullptr;
    QRadioButton* rbOryg = nullptr;
    QRadioButton* rbEpix = nullptr;
    QLineEdit* edLeftDist = nullptr;
    QLineEdit* edRightDist = nullptr;
    QLineEdit* edBottomDist = nullptr;
    QLineEdit* edLeftPitch = nullptr;
    QLineEdit* edRightPitch = nullptr;
    QRadioButton* rbNoSlopes = nullptr;
    QRadioButton* rbWithSlopes = nullptr;
    QLineEdit* edYEPitch = nullptr;
    QLineEdit* edYEWidth = nullptr;
};

}  // namespace vialtro
