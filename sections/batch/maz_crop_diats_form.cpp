/*
 * Cuts the lines of the chosen sections on one side and computes each section again. CalcBtnClick
 * fixes the side and the offset once from the frame and starts the base form's pass. DoCalcPerSec
 * then uses that offset or, in ground mode, asks CropOffsetAtGround for one that fits the section
 * at hand. Failed computations gather in errcount, which the closing message reports after the
 * pass.
 */
#include "sections/batch/maz_crop_diats_form.h"

#include "sections/batch/batch_commands.h"

#include "core/translate.h"
#include "graphics/grx.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/tomes.h"
#include "sections/ui/dia_form.h"
#include "ui/controls/numeric_edit.h"
#include "ui/workwindow/section_commands.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
constexpr int32_t PavementFamily = 6;
}  // namespace

double CropOffsetAtGround(TDiatomh& d, int32_t side)
{
    const bool left = side == 1;
    // The design line takes part only on a side that is not in cut.
    const bool withTex = (left ? d.XomStateL : d.XomStateR) != 0;
    // Offsets to the left of the axis are negative, hence the sign change. This roadway edge is
    // both the limit for the result and the answer when there is no ground line or no crossing.
    const double k = left ? -d.ObliqueKatLeft : d.ObliqueKatRight;
    TCurve* fys = d.Fys();
    if (!fys)
        return k;
    std::vector<TCurve*> lines;
    for (TCurve* c : d.CurvesOfFamily(PavementFamily)) {
        const int32_t e = c->eCode();
        if (e > 0 && e != 1 && e != 2 && e != 3)
            lines.push_back(c);
    }
    if (withTex)
        if (TCurve* tex = d.Tex())
            lines.push_back(tex);
    std::vector<double> xs;
    for (TCurve* c : lines) {
        // The ground is not crossed with itself, and a line of fewer than two points has no
        // segment that could cross it.
        if (c == fys || c->Count() < 2)
            continue;
        TTomes tomes;
        fys->FindTomes(*c, tomes);
        for (int32_t i = 0; i < tomes.GetCount(); ++i)
            if (const TTomhPoint* t = tomes.GetTomh(i, swId))
                xs.push_back(t->X);
    }
    if (xs.empty())
        return k;
    std::sort(xs.begin(), xs.end());
    // Crossings from both sides of the axis are in the list, but only the outermost one on the
    // chosen side can win. On the left with ObliqueKatLeft 5, crossings at -7.2, -4 and 6 give
    // min(-7.2, -5) = -7.2; a single crossing at -4 gives -5, the roadway edge.
    return left ? std::min(xs.front(), k) : std::max(xs.back(), k);
}

TD_CropFrame::TD_CropFrame(QWidget* AOwner) : QFrame(AOwner)
{
    setObjectName("CropFrame");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* gbSide = new QGroupBox(Tr("Πλευρά αφαίρεσης τμήματος γραμμών"), this);
    auto* sl = new QHBoxLayout(gbSide);
    rbLeft = new QRadioButton(Tr("Αριστερά"), gbSide);
    rbRight = new QRadioButton(Tr("Δεξιά"), gbSide);
    sl->addWidget(rbLeft);
    sl->addWidget(rbRight);
    // The groups keep each pair exclusive by itself, so choosing a side does not touch the choice
    // of mode.
    auto* sides = new QButtonGroup(this);
    sides->addButton(rbLeft);
    sides->addButton(rbRight);
    rbLeft->setChecked(true);
    l->addWidget(gbSide);

    auto* gbMode = new QGroupBox(this);
    auto* ml = new QGridLayout(gbMode);
    ml->addWidget(new QLabel(Tr("Τρόπος αφαίρεσης"), gbMode), 0, 0, 1, 2);
    rbAxis = new QRadioButton(Tr("Από άξονα (m)"), gbMode);
    rbGround = new QRadioButton(Tr("Σε τομή Φυσικού"), gbMode);
    edOffset = new QLineEdit(gbMode);
    edOffset->setObjectName("edOffset");
    ml->addWidget(rbAxis, 1, 0);
    ml->addWidget(edOffset, 1, 1);
    ml->addWidget(rbGround, 2, 0, 1, 2);
    auto* modes = new QButtonGroup(this);
    modes->addButton(rbAxis);
    modes->addButton(rbGround);
    rbAxis->setChecked(true);
    l->addWidget(gbMode);
    l->addStretch();
    connect(rbAxis, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    // textEdited is sent for the user's typing and not for text set by code, so filling the box in
    // SetFrameData does not write back into r.
    connect(edOffset, &QLineEdit::textEdited, this, [this] { EditGetFloat(edOffset, r, true); });
    // rbAxis was ticked before its signal was connected, so the first state of the offset box has
    // to be set by hand.
    UpdateControls();
}

void TD_CropFrame::SetFrameData(int32_t Side, double Offset)
{
    r = Offset;
    EditSetFloat(edOffset, r);
    (Side == 1 ? rbLeft : rbRight)->setChecked(true);
    rbAxis->setChecked(true);
    // Needed because toggled is sent only on a change, and rbAxis may have been ticked already.
    UpdateControls();
}

void TD_CropFrame::GetFrameData(int32_t& Side, double& Offset) const
{
    Side = rbLeft->isChecked() ? 1 : 2;
    // The offset is returned in ground mode too; callers have to ask AtGround before relying on
    // it.
    Offset = r;
}

bool TD_CropFrame::AtGround() const { return rbGround->isChecked(); }

void TD_CropFrame::UpdateControls() { edOffset->setEnabled(rbAxis->isChecked()); }

TD_MazCropDiatsForm::TD_MazCropDiatsForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazCropDiatsForm");
    setWindowTitle(Tr("Αφαίρεση Τμήματος Γραμμών"));
    CalcBtn->setText(Tr("Εφαρμογή#CSEC Crop#"));
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    CropFrame = new TD_CropFrame(OptionsHost);
    CropFrame->SetFrameData(1, 0);
    CropFrame->aSec = mySec;
    l->addWidget(CropFrame);
}

void TD_MazCropDiatsForm::CalcBtnClick()
{
    // The count, side and offset are set before the base pass because DoCalcPerSec uses them for
    // each section. Without the reset, failures of an earlier run would be counted again.
    errcount = 0;
    CropFrame->GetFrameData(CropSide, CropAxis);
    TD_DiaSelectForm::CalcBtnClick();
    if (!aSec || !aSec->Errors)
        return;
    const std::string n = std::to_string(SelectedCount());
    std::string msg;
    if (errcount == 0)
        msg = TranslateTextFmt("Ολοκληρώθηκε η αφαίρεση τμήματος %s διατομών.", {n});
    else if (errcount == 1)
        msg = TranslateTextFmt("Ολοκληρώθηκε η αφαίρεση τμήματος %s διατομών. Υπήρξε πρόβλημα σε 1 διατομή.", {n});
    else
        msg = TranslateTextFmt(
            "Ολοκληρώθηκε η αφαίρεση τμήματος %s διατομών. Υπήρξαν προβλήματα σε %s διατομές.",
            {n, std::to_string(errcount)});
    aSec->Errors->AddMsg(secInfo, nullptr, msg);
}

void TD_MazCropDiatsForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia)
        return;
    TDiatomh& d = *aDia;
    // The ground crossing is looked for before the crop, while the lines still reach it, and can
    // differ from section to section.
    const double offset = CropFrame->AtGround() ? CropOffsetAtGround(d, CropSide) : CropAxis;
    // Taken before the crop and handed over after it, so that NoteEditByHand gets the lines as
    // they were; the three calls must stay in this order.
    const std::string before = d.LinesBytes();
    d.CropDiatomh(CropSide, offset);
    d.NoteEditByHand(before);
    // The cropped section no longer follows its typical section.
    d.CalcOk = false;
    d.MeTypikh = 0;
    d.FytType = 4;
    // A failure is only counted here. The crop is not taken back, and the pass goes on with the
    // next section.
    if (!ComputeSectionInSet(d, true, false, true))
        ++errcount;
}

void RegisterMazCropDiatsForm()
{
    SectionCommands()["Αφαίρεση Τμήματος Γραμμών"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        if (!set || !window)
            return;
        TD_MazCropDiatsForm form(set, window->DiaGrx(), window);
        ShowBatchDialog(*window, "Αφαίρεση Τμήματος Γραμμών", form);
        window->UpdateControls();
    };
}

}  // namespace vialtro
