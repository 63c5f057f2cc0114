#pragma once
// "Αφαίρεση Τμήματος Γραμμών": the lines of every chosen section cut away on
// one side beyond an offset from the axis, either a fixed offset or the
// offset where the ground meets the section's pavement lines; each section
// is then computed again from its own points.
#include "sections/batch/dia_select_form.h"

#include <QFrame>

class QLineEdit;
class QRadioButton;

namespace vialtro {

class TSec;

// The offset at which side (1 left, 2 right) of a section is cropped so
// that the cut meets the ground: the outermost crossing of the ground with
// the pavement courses (and the design line on a side not in cut), never
// closer to the axis than the edge of the roadway.
double CropOffsetAtGround(TDiatomh& d, int32_t side);

// The options of the batch crop: side, fixed offset or ground crossing.
class TD_CropFrame : public QFrame {
public:
    explicit TD_CropFrame(QWidget* AOwner);

    // Shows the offset and the side (left for 1, right otherwise) and
    // selects the fixed offset.
    void SetFrameData(int32_t Side, double Offset);
    // The side (1 left, else 2) and the offset edited.
    void GetFrameData(int32_t& Side, double& Offset) const;
    bool AtGround() const;
    void UpdateControls();

    TSec* aSec = nullptr;
    double r = 0;

    QRadioButton* rbLeft = nullptr;
    QRadioButton* rbRight = nullptr;
    QRadioButton* rbAxis = nullptr;
    QRadioButton* rbGround = nullptr;
    QLineEdit* edOffset = nullptr;
};

class TD_MazCropDiatsForm : public TD_DiaSelectForm {
public:
    TD_MazCropDiatsForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void CalcBtnClick() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;

    TD_CropFrame* CropFrame = nullptr;
    int32_t CropSide = 1;
    double CropAxis = 0;
    int32_t errcount = 0;
};

void RegisterMazCropDiatsForm();

}  // namespace vialtro
