#pragma once
// The turning movements of one quarter in the intersection specifications
// dialog: the left turn with its waiting lane, the right turn with its
// deceleration and acceleration lanes, and the right turn's triangular
// island (for the defaults both sets, the exit and the entry island).
// Clearing a movement disables its lanes and boxes.
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace vialtro {

struct TIntersectionOptions;

class TCorridorFrame : public QWidget {
    Q_OBJECT
public:
    explicit TCorridorFrame(QWidget* Parent);

    // The check boxes and boxes from a quarter's options (the acceleration
    // lane of the left turn and the straight movement are hidden), and
    // back: the lanes and the island count only with their movement.
    void ShowOptions(const TIntersectionOptions& O);
    void ReadOptions(TIntersectionOptions& O) const;
    // The second corridor set shown (defaults) or hidden, the constraint
    // radius directly below the island row either way.
    void ShowSecondSet(bool Shown);

    // Which of the quarter's left-turn lane values take effect: all of them
    // (the main road's lane of quarter 2 or 3, and the defaults), none
    // (quarters 1 and 4: only the main road has left-turn lanes), or the
    // lengths alone (quarter 3 beside a lane of quarter 2, whose width and
    // shift to the right hold for both). The boxes that cannot take effect
    // are disabled and a note under the lane says why.
    enum class TLeftLaneUse { Own, None, LengthsOnly };
    void SetLeftLaneUse(TLeftLaneUse Use);
    TLeftLaneUse LeftLaneUse() const { return FLeftLaneUse; }

    // The groups follow their movement.
    void chkMLeftClick();
    void chkMRightClick();

    QGroupBox* GroupBox1;
    QCheckBox *chkMLeft, *chkMLeftLane, *chkMLeftLaneAcc, *chkMAcross;
    QLineEdit *edMLDecLaneWidth, *edMLDecLength, *edMLDecTransLength, *edMLWidRight;
    QLineEdit *edMLAccLaneWidth, *edMLAccLength, *edMLAccTransLength;
    QCheckBox *chkMRight, *chkMRightLane, *chkMRightLaneAcc, *chkMRightCorridor, *chkMRightCorridor2;
    QLineEdit *edMRDecLaneWidth, *edMRDecLength, *edMRDecTransLength, *edMRDecLeaWidth;
    QLineEdit *edMRAccLaneWidth, *edMRAccLength, *edMRAccTransLength, *edMRAccLeaWidth;
    QLineEdit *edMRCorrWidth, *edMRTrigLeftWidth, *edMRTrigOffset, *edMRTrigRadius, *edMRConstrRadius;
    QLineEdit *edMRCorrWidth2, *edMRTrigLeftWidth2, *edMRTrigOffset2, *edMRTrigRadius2, *edMRConstrRadius2;
    QLabel *lblDist1, *lblDist2, *lblDist3, *lblRadius, *lblMRConstrRadius;
    QLabel *lblLeftWidth, *lblLeftLength, *lblLeftTrans, *lblLeftRight;
    QLabel *lblRightWidth, *lblRightLength, *lblRightTrans, *lblRightLea;
    QLabel* lblLeftLaneNote;

private:
    TLeftLaneUse FLeftLaneUse = TLeftLaneUse::Own;
};

}  // namespace vialtro
