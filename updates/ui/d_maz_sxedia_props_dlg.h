#pragma once
// TD_MazSxediaPropsDlg: "Ιδιότητες", the placement of a new section line of
// a pavement layer (family 6), a solid (family 8) or a wall (family 12):
// branch and side, where a layer is computed, what a solid rests on, a
// wall's kind and slope. Only the page of the work's family is shown.
#include "geometry/section_constants.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace vialtro {

class TErgasies;

class TD_MazSxediaPropsDlg : public QDialog {
public:
    explicit TD_MazSxediaPropsDlg(QWidget* Owner);

    // The section set's works catalogue, set before SetTab.
    const TErgasies* aErg = nullptr;
    // The page of the work's family with its lists, the caption named
    // after the work.
    void SetTab(int32_t eCode);
    // The record filled for the family; fields the family does not set keep
    // the caller's values. False, nothing written, when a box does not read.
    bool GetParams(TDCurveParams& Params);
    int32_t fCode = 0;

    QStackedWidget* Pages = nullptr;
    // Layer page.
    QComboBox *cbLayerKlados = nullptr, *cbLayerSide = nullptr, *cbLayerWork = nullptr;
    QRadioButton *rbLayerLast = nullptr, *rbLayerAfter = nullptr;
    QLineEdit* edLayerNo = nullptr;
    // Solid page.
    QComboBox *cbSolidKlados = nullptr, *cbSolidSide = nullptr, *cbSolidWork = nullptr;
    QRadioButton *rbSolidShapes = nullptr, *rbSolidRests = nullptr;
    QLineEdit* edSolidNo = nullptr;
    // Wall page.
    QComboBox* cbWallSide = nullptr;
    QRadioButton *rbWallFill = nullptr, *rbWallCut = nullptr;
    QLineEdit* edWallSlope = nullptr;
    // "Υποχρ.", hidden unless the caller shows it.
    QCheckBox* cbMandatory = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;

private:
    void SetControlStates();
};

}  // namespace vialtro
