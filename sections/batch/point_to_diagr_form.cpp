/*
 * Makes a new diagram out of one point taken from each chosen section. CalcBtnClick creates the
 * diagram and copies the frame's choices into Upd, then starts the base class's run. For each
 * section DoCalcPerSec finds the point that Upd describes and adds its offset or height at the
 * section's station. CurDiag and Upd are the state shared between the two, so both must be set
 * before the run starts.
 */
#include "sections/batch/point_to_diagr_form.h"

#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/works/existing_road.h"
#include "updates/ui/d_select_xy_frame.h"
#include "ui/context_help.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
// Codes from here up are the user's diagrams; the set gives the next one.
constexpr int32_t FirstUserDiagramCode = 100;
}  // namespace

TD_PointToDiagrForm::TD_PointToDiagrForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_PointToDiagrForm");
    SetHelpContext(*this, 2242);
    setWindowTitle(Tr("Δημιουργία Διαγράμματος από Σημείο"));
    CalcBtn->setText(Tr("Δημιουργία#create#"));
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);

    gbKind = new QGroupBox(Tr("Είδος νέου διαγράμματος"), OptionsHost);
    auto* kl = new QVBoxLayout(gbKind);
    rbOffsets = new QRadioButton(Tr("αποστάσεων"), gbKind);
    rbHeights = new QRadioButton(Tr("υψομέτρων"), gbKind);
    kl->addWidget(rbOffsets);
    kl->addWidget(rbHeights);
    rbOffsets->setChecked(true);
    l->addWidget(gbKind);

    l->addWidget(new QLabel(Tr("Όνομα νέου διαγράμματος"), OptionsHost));
    edName = new QLineEdit(OptionsHost);
    edName->setObjectName("edName");
    edName->setText(Tr("Διάγραμμα Dx / H"));
    l->addWidget(edName);

    gbCreate = new QGroupBox(Tr("Δημιουργία διαγράμματος"), OptionsHost);
    auto* cl = new QVBoxLayout(gbCreate);
    cl->setContentsMargins(2, 2, 2, 2);
    aFrame = new TD_SelectXYFrame(gbCreate);
    cl->addWidget(aFrame);
    cl->addStretch();
    l->addWidget(gbCreate);
    l->addStretch();
}

// Read from the buttons at each call and not stored, so DoCalcPerSec asks again for each section.
int32_t TD_PointToDiagrForm::Kind() const { return rbHeights->isChecked() ? 1 : 0; }

void TD_PointToDiagrForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    rbOffsets->setChecked(true);
    // The frame gets the works and diagrams of the set, or two null pointers when there is no set.
    aFrame->SetFrameData(aSec ? aSec->Ergasies.get() : nullptr, aSec ? aSec->Diagrammata() : nullptr);
}

void TD_PointToDiagrForm::CalcBtnClick()
{
    if (!aSec)
        return;
    TDiagrammata* diags = aSec->Diagrammata();
    if (!diags)
        return;
    // A run over nothing would leave an empty diagram behind.
    if (SelectedCount() <= 0) {
        // The base run still gets the click, so an empty choice is handled there, and CurDiag is
        // left as it was.
        TD_DiaSelectForm::CalcBtnClick();
        return;
    }
    // The set's list holds the diagram; CurDiag only points to it. Each run with sections chosen
    // makes another diagram, even under the same name.
    CurDiag = &diags->NewDiagramma(FirstUserDiagramCode, edName->text().toStdString());
    aFrame->GetFrameData(Upd);
    TD_DiaSelectForm::CalcBtnClick();
}

void TD_PointToDiagrForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia || !CurDiag)
        return;
    // Only mode 0 needs the section's dimension points, so they are filled just before the point
    // is looked up and the other modes skip that work.
    if (Upd.xMode == 0)
        FillDimPoints(*aDia, aDia->DimPoints);
    double x = 0, h = 0;
    // A section without such a point adds nothing, not a zero: five sections of which one fails
    // give four diagram points.
    if (!PointFromSection(*aDia, Upd, x, h))
        return;
    // With station 120, x 3.5 and h 101.2 the new point is (120, 3.5) for offsets and (120, 101.2)
    // for heights.
    CurDiag->NewPoint(aDia->KmAA(), Kind() == 0 ? x : h);
}

}  // namespace vialtro
