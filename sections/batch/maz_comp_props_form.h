#pragma once
// "Προδιαγραφές σύνθετων διατομών": the road order, the roads that take
// part and the earthwork mode of the chosen composite sections, and the
// set's default order for new ones. The sections are not recomputed.
#include "sections/batch/dia_select_form.h"

#include <memory>

class QCheckBox;
class QRadioButton;

namespace vialtro {

class TDiatJoinOrder;
class TD_SortRoadsFrame;
class TProject;

class TD_MazCompPropsForm : public TD_DiaSelectForm {
public:
    // Project names the roads of the order.
    TD_MazCompPropsForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner, TProject* Project);
    ~TD_MazCompPropsForm() override;

    void InitializeForm() override;
    // "Εφαρμογή": the frame's order and ticks become the set's default
    // order, then each chosen section takes what is ticked to apply.
    void CalcBtnClick() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;

    TD_SortRoadsFrame* OrderFrame = nullptr;
    std::unique_ptr<TDiatJoinOrder> tmpSubDiats;
    QRadioButton* rbOneTex = nullptr;
    QRadioButton* rbManyTex = nullptr;
    QCheckBox* cbOrder = nullptr;
    QCheckBox* cbValid = nullptr;
    QCheckBox* cbOneTex = nullptr;
};

void RegisterMazCompPropsForm();

}  // namespace vialtro
