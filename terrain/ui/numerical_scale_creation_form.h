#pragma once
// The dialog that makes a numerical scale of equal intervals: it shows the
// range of the values that occur, proposes limits on whole multiples of a
// step (typed, or found from a number of zones) that cover the range, and
// develops them into the list of limits, optionally between minus and plus
// infinity.
#include "terrain/scale_lists.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TNumericalScaleCreationForm : public QDialog {
public:
    explicit TNumericalScaleCreationForm(QWidget* Parent = nullptr);

    bool ValidExtents = false;
    double MinValue = 0, MaxValue = 0;
    // 0 while the box does not hold a number (an integer for the count).
    double ReqIntervalStep = 0;
    int32_t ReqIntervalCount = 0;
    double ValueLo = 0, ValueHi = 0, IntervalStep = 0;
    int32_t IntervalCount = 0;
    TListOfReals ListOfReals;
    // Fills the range and the suggested step and count.
    std::function<void(TNumericalScaleCreationForm&)> OnInitialize;

    QLabel* lbMinValue = nullptr;
    QLabel* lbMaxValue = nullptr;
    QLabel* lbValueLo = nullptr;
    QLabel* lbValueHi = nullptr;
    QLabel* lbIntervalStep = nullptr;
    QLabel* lbIntervalCount = nullptr;
    QRadioButton* rbReqIntervalStep = nullptr;
    QRadioButton* rbReqIntervalCount = nullptr;
    QLineEdit* edReqIntervalStep = nullptr;
    QLineEdit* edReqIntervalCount = nullptr;
    QCheckBox* cbAdjustStep = nullptr;
    QPlainTextEdit* meListOfReals = nullptr;
    QCheckBox* cbInfinityMinus = nullptr;
    QCheckBox* cbInfinityPlus = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;

    // Resets the dialog, asks OnInitialize for the range and refreshes.
    void InitializeControls();

private:
    void StepChanged();
    void CountChanged();
    void AdjustStepClicked();
    void Refresh();
};

}  // namespace vialtro
