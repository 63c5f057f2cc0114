#pragma once
// The widenings of one quarter of an access (the carriageway's and the
// island's) and what the access calculation found there: the width and
// angle of its entry or exit, the effective widening length and the
// branch's width.
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace vialtro {

struct TConnectedQuarterRec;
struct TIntersectionOptions;

class TConnectedCorridorFrame : public QWidget {
    Q_OBJECT
public:
    explicit TConnectedCorridorFrame(QWidget* Parent);

    // Both widening groups from a quarter's options, and back (their kind
    // and island flag untouched).
    void ShowWidenings(const TIntersectionOptions& O);
    void ReadWidenings(TIntersectionOptions& O) const;
    // The information group of an entry (or an exit) from the quarter's
    // access record: values with two decimals, the widening length as its
    // magnitude; a negative widening length draws it and the width red.
    void ShowInfo(bool Entry, const TConnectedQuarterRec& R);

    QGroupBox* GroupBox1;
    QCheckBox* chkCDia;
    QLineEdit *edCDiaStartDist, *edCDiaLength, *edCDiaWidth, *edCDiaR1, *edCDiaR2;
    QCheckBox* chkCDia2;
    QLineEdit *edCDiaStartDist2, *edCDiaLength2, *edCDiaWidth2, *edCDiaR12, *edCDiaR22;
    QGroupBox* grpInfo;
    QLabel *titleWidthInOut, *titleAxisInputAngle, *Label3, *Label4;
    QLabel *lblWidthInOut, *lblAxisInputAngle, *lblWideningLength, *lblApproachWidth;
};

}  // namespace vialtro
