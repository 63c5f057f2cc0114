#pragma once
// "Μαζική Διαχείριση Διατομών": the chosen sections deleted, emptied of
// every line but the ground, their lines and areas shifted, or their lines
// turned into one work.
#include "sections/batch/dia_select_form.h"

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vialtro {

class TD_MazDiaxDiatsForm : public TD_DiaSelectForm {
public:
    TD_MazDiaxDiatsForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    bool DoCalculations() override;
    void rbClick(int Mode);

    // 0 delete sections, 1 delete lines, 2 shift lines, 3 convert lines.
    int32_t aMode = 0;
    double Dx = 0, Dh = 0;
    // Run after the current section changed (the window reloads it).
    std::function<void()> AfterNewCurrent;
    // The window's one step of a run: the chosen sections at the index
    // positions At (last first) deleted, the section of id KeepId shown in
    // their place; and the change of the chosen sections' lines, Edit. The
    // form does either itself when not given.
    std::function<void(const std::vector<int32_t>& At, int32_t KeepId)> DeleteSections;
    std::function<void(const std::function<void()>& Edit)> EditLines;

    QRadioButton* rbMode[4] = {};
    QLineEdit* edDx = nullptr;
    QLineEdit* edDh = nullptr;
    QComboBox* cbWork = nullptr;
};

}  // namespace vialtro
