#pragma once
// "Αποστολή Γραμμών (Συνθ. Διατομές)": a chosen line of every chosen
// section sent to the sections linked with it in a junction (its composite
// section and that section's sub-sections) of the roads the user ticks.
#include "sections/batch/dia_select_form.h"

class QComboBox;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace vialtro {

class TCurve;
class TErgasiaItem;
class TSec;

class TD_MazSyncCurveForm : public TD_DiaSelectForm {
public:
    TD_MazSyncCurveForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    void FillFromLineCombo();
    void LineChanged();
    void NumberChanged();
    // The line of one section that AllFrom 0 sends; nullptr when the work
    // has no line at that number.
    TCurve* LineToSend(TDiatomh& d) const;
    // c sent to the linked sections whose sets are ticked.
    void SendCurveToOthers(TDiatomh& d, const TCurve& c) const;
    bool Ticked(const TSec* set) const;

    TErgasiaItem* FromLine = nullptr;
    int32_t FromLineNo = 1;
    // 0 one line by its number; 1 every line of the work; 2 every line of
    // the work's family.
    int32_t AllFrom = 0;

    QComboBox* cbLine = nullptr;
    QSpinBox* udNo = nullptr;
    QRadioButton* rbByWork = nullptr;
    QRadioButton* rbByFamily = nullptr;
    QTreeWidget* lvRoads = nullptr;

private:
    void UpdateAllFrom();
};

}  // namespace vialtro
