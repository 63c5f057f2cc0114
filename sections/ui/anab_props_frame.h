#pragma once
// The frame that edits one record of bench options: the rules for
// inserting benches (ground slopes, smallest steps) and for computing them
// (kind, steps, slope of the treads, where they start). It keeps its own
// copy, written as each box changes.
#include "geometry/section_constants.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vialtro {

class TD_AnabPropsFrame : public QWidget {
public:
    explicit TD_AnabPropsFrame(QWidget* AOwner);

    // The record copied in and shown with the default decimals; Opt then
    // holds the values as shown.
    void SetData(const TAnabOptions& aOpt);
    void UpdateEnabled();

    TAnabOptions Opt;

    QLineEdit* edGroundKlishMin = nullptr;
    QLineEdit* edGroundKlishMax = nullptr;
    QLineEdit* edGroundDxMin = nullptr;
    QLineEdit* edStepXMin = nullptr;
    QLineEdit* edStepYMin = nullptr;
    QComboBox* cbStepKind = nullptr;
    QLineEdit* edStepX = nullptr;
    QLineEdit* edStepY = nullptr;
    QLineEdit* edStepKlish = nullptr;
    QComboBox* cbStepStart = nullptr;
    QLineEdit* edVertKlish = nullptr;
    QLabel* lbStepX = nullptr;
    QLabel* lbStepY = nullptr;
};

}  // namespace vialtro
