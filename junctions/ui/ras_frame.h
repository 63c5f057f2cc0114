#pragma once
// The corner of one quarter in the intersection specifications dialog: the
// corner type (eight radio buttons over a stack of eight pages, one per
// type) and the parameters of every type, the quarter's crossing angle and
// the automatic outer radii of the three- and four-radius corners.
#include "junctions/intersection_options.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

namespace vialtro {

class TRasFrame : public QWidget {
    Q_OBJECT
public:
    // Filling tells whether the owning dialog is writing values into its
    // controls (the automatic radii then stay quiet).
    explicit TRasFrame(QWidget* Parent, const bool* Filling);

    // The page and the radio button of a corner type (0..7); another value
    // changes nothing.
    void SetCornerType(int Type);
    // The code of the first checked radio button in the order one radius,
    // three radii, four radii, clothoid, three radii by offsets, taper,
    // taper with two radii; 7 when none of them is checked.
    int GetCornerType() const;
    // The page of the clicked radio button becomes the only one shown.
    void radTypeClick(int Type);
    // With chkAuto checked the outer radii and angles of the three-radius
    // page follow R2 and cannot be edited; else they can (the middle angle
    // never).
    void PrepareAutoFields();
    // A changed middle radius of the three-radius, four-radius or
    // taper-with-three-radii page: with chkAuto checked, and not while the
    // dialog fills, R1 := 2 R2 and R3 := 3 R2 (two decimals). A middle
    // radius that is no number leaves them as they are.
    void ed2R2Change();
    void ed7R2Change();
    void ed8R2Change();

    // Every parameter box of the eight pages from the working values of
    // the record (angles in the program's angle unit), and back.
    void ShowParams(const TCornerParams& P);
    void ReadParams(TCornerParams& P) const;

    QGroupBox* GroupBox1;
    QLabel* lblAngle;
    QCheckBox* chkAuto;
    QRadioButton *radSimple, *radRas3, *radAashto3, *radTaper, *radCloth, *radTaper2, *radRas4, *radTaper3;
    QButtonGroup* Types;
    QStackedWidget* PageControl1;
    QWidget *TabSimple, *TabRas3, *TabAahto3, *tabTaper, *TabCloth, *tabTaper2, *tabRas4, *tabTaper3;
    QLineEdit* ed1R;
    QLineEdit *ed2R1, *ed2R2, *ed2R3, *ed2Angle1, *ed2Angle2, *ed2Angle3;
    QLineEdit *ed4R1, *ed4R2, *ed4R3, *ed4Ofs1, *ed4Ofs2;
    QLineEdit *ed5R, *ed5LT1, *ed5LT2, *ed5Ofs1, *ed5Ofs2;
    QLabel *lbl5Ratio1, *lbl5Ratio2, *lbl6Ratio;
    QLineEdit *ed3R, *ed3A1, *ed3A2;
    QLineEdit *ed6R1, *ed6R2, *ed6LT, *ed6Ofs, *ed6Ofs2;
    QLineEdit *ed7R1, *ed7R2, *ed7R3, *ed7R4, *ed7Angle1, *ed7Angle3, *ed7Angle4, *ed7Length;
    QLineEdit *ed8R1, *ed8R2, *ed8R3, *ed8Angle1, *ed8Angle3, *ed8LT, *ed8Ofs;
    // The rows under the corner pages (the access frame's offsets).
    QVBoxLayout* Body;

    // A box of the frame with the parameter it shows, and whether it is an
    // angle.
    struct TParamBox {
        QLineEdit* TRasFrame::*Box;
        double TCornerParams::*Param;
        bool Angle;
    };
    static const TParamBox ParamBoxes[39];

private:
    void AutoRadii(QLineEdit* R1, QLineEdit* R2, QLineEdit* R3);
    const bool* FFilling;
};

}  // namespace vialtro
