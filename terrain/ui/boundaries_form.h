#pragma once
// The tool window of a boundary adjustment: the two step buttons of the
// plan's mouse function (510 cuts vertices off and restores them, 520
// inserts inner points and withdraws them), the range of the local stretch
// and its mode, OK and Cancel. The wheel over the window steps as the
// plan's wheel does: toward the user the first step, away the second; with
// Shift it widens or narrows the range.
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vialtro {

class TBoundaryAdjustment;

class TBoundariesForm : public QDialog {
public:
    explicit TBoundariesForm(QWidget* Parent = nullptr);

    // The window made at start-up; nullptr before.
    static TBoundariesForm* Shared();

    // The adjustment shown and its mouse function (510 or 520); set before
    // FormShow.
    TBoundaryAdjustment* Adjustment = nullptr;
    int32_t MouseFunction = 510;
    // Called after every refresh (the plan redraws its overlay).
    std::function<void()> OnRefresh;
    // The keypad's plus and minus zoom the plan by this factor (1.4 and 1 / 1.4).
    std::function<void(double)> OnZoom;

    // Hints of the step buttons, global mode, range 7, refresh.
    void FormShow();
    void UpdateForm();
    void sbBoundary1Click();
    void sbBoundary2Click();
    void sbRangeDecClick();
    void sbRangeIncClick();
    void bnCancelClick();
    // Toward the user (Delta < 0) the first step, away the second; with
    // Shift the range.
    void Wheel(int Delta, bool Shift);

    QToolButton *sbRangeDec, *sbRangeInc, *sbBoundary1, *sbBoundary2;
    QRadioButton *rbGlobalRange, *rbLocalRange;
    QLineEdit* edRange;
    QLabel* lbEdges;
    QPushButton *bnOk, *bnCancel;

    // Esc as Cancel, the keypad's plus and minus as a zoom of the plan;
    // true when the key was one of them (it goes no further).
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    bool FUpdating = false;
};

}  // namespace vialtro
