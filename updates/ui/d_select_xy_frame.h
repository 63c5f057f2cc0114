#pragma once
// TD_SelectXYFrame: the choice of one point of every cross section of a
// set: a dimension point of the computed section (a flag, on a side), or a
// point of a reference line (a work's n-th line) taken at the axis, at a
// diagram's value or by its number on the line, with an offset. Its number
// boxes skip 0.
#include "sections/works/from_sec_update.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vialtro {

class TErgasies;
class TDiagrammata;

class TD_SelectXYFrame : public QWidget {
public:
    explicit TD_SelectXYFrame(QWidget* Parent);

    // The set's catalogue and diagrams (either may be nullptr).
    void SetFrameData(const TErgasies* Works, const TDiagrammata* Diagrams);
    // SetFrameData, then the record's choice of mode, numbers, offset and
    // flag (not its work, diagram or sign reversal).
    void SetFrameDataCached(const TErgasies* Works, const TDiagrammata* Diagrams, const TFromSecUpdateRec& Upd);
    void GetFrameData(TFromSecUpdateRec& Upd) const;
    void SetControlStates();

    QRadioButton *rbFlag = nullptr, *rbLine = nullptr;
    QLabel* lbFlag = nullptr;
    QComboBox* cbFlag = nullptr;
    QLabel* lbLine = nullptr;
    QComboBox* cbWork = nullptr;
    QCheckBox* cbShowHidden = nullptr;
    QLabel* lbLineNo = nullptr;
    QSpinBox* seLineNo = nullptr;
    QRadioButton *rbAxis = nullptr, *rbDiagram = nullptr, *rbRefPoint = nullptr;
    QComboBox* cbDiagram = nullptr;
    QCheckBox* cbRevDiag = nullptr;
    QSpinBox* seRefNo = nullptr;
    QLabel *lbDx = nullptr, *lbH = nullptr;
    QLineEdit* edDx = nullptr;

private:
    void FillWorks();
    // A number box that steps over 0.
    void SkipZero(QSpinBox* Box, int& Previous);
    const TErgasies* FWorks = nullptr;
    int FLineNoPrevious = 1, FRefNoPrevious = 1;
};

}  // namespace vialtro
