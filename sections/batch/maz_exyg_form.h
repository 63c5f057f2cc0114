#pragma once
// "Μαζική Εισαγωγή Εξυγιάνσεων": a subgrade improvement layer added under a
// reference line of every chosen section, its sides sloped from reference
// points of that line and its bottom at a depth below the ground or a
// heights diagram at the axis, with crossfalls or parallel to the ground.
#include "geometry/section_constants.h"
#include "sections/batch/dia_select_form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vialtro {

class TDiagramma;

// The improvement settings a new form starts with.
TAutoExygRec DefaultAutoExygRec();

class TD_MazExygForm : public TD_DiaSelectForm {
public:
    TD_MazExygForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    bool EditsByHand() const override { return true; }
    void CalcBtnClick() override;
    // A typed 0 in an ordinal box becomes -1 after a positive ordinal and 1
    // otherwise; the value is kept at the box's place.
    void OrdinalChanged(int32_t tag, int value);
    void UpdateEnabled();

    TAutoExygRec ExygRec = DefaultAutoExygRec();
    const TDiagramma* HDiag = nullptr;
    int32_t errcount = 0;

    std::array<QSpinBox*, 3> udAA{};
    std::array<QLineEdit*, 7> edVals{};
    QComboBox* cbRefe = nullptr;
    QComboBox* cbExyge = nullptr;
    QRadioButton* rbApoFys = nullptr;
    QRadioButton* rbApoDiag = nullptr;
    QComboBox* cbDiag = nullptr;
    QCheckBox* cbDiagRev = nullptr;
    QRadioButton* rbEpikl = nullptr;
    QRadioButton* rbParalFys = nullptr;
    QGroupBox* gbEpikl = nullptr;
    QLabel* lbEpikl = nullptr;
};

}  // namespace vialtro
