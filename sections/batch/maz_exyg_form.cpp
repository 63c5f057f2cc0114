/*
 * Collects the settings of an improvement layer in ExygRec and applies them to the chosen sections
 * through AddAutoExyg. Ordinals and numbers reach the record as they are typed, while the works,
 * the radio choices and the diagram are copied into it by CalcBtnClick just before the inherited
 * run. DoCalcPerSec then uses that one record for the sections and counts failures in errcount,
 * from which the closing message is chosen.
 */
#include "sections/batch/maz_exyg_form.h"

#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "graphics/grx.h"
#include "sections/batch/work_combo.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/works/linings.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/work_color_delegate.h"
#include "ui/context_help.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
constexpr int32_t DesignWork = 2;
constexpr int32_t ImprovementWork = 15;
}  // namespace

// The places in the arrays follow the form's boxes. AA holds the line ordinal, then the left and
// right point ordinals; its fourth entry has no box. Vals holds the left and right offsets, the
// left and right side slopes in percent, the left and right bottom crossfalls in percent, and last
// Δh, here 0.6.
TAutoExygRec DefaultAutoExygRec()
{
    TAutoExygRec r;
    r.AA = {1, 1, -1, 0};
    r.Vals = {0, 0, 100, 100, 0, 0, 0.6};
    r.ApoFys = true;
    r.RefeCode = DesignWork;
    r.ExygeCode = ImprovementWork;
    r.DiagCode = -1;
    r.DiagRev = false;
    r.ParalFys = false;
    return r;
}

TD_MazExygForm::TD_MazExygForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazExygForm");
    SetHelpContext(*this, 2235);
    setWindowTitle(Tr("Μαζική Εισαγωγή Εξυγιάνσεων"));
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);

    auto* gbRef = new QGroupBox(Tr("Γραμμή αναφοράς"), OptionsHost);
    auto* rl = new QGridLayout(gbRef);
    cbRefe = new QComboBox(gbRef);
    cbRefe->setObjectName("cbRefe");
    UseWorkColors(cbRefe);
    rl->addWidget(cbRefe, 0, 0, 1, 4);
    const char* const aaLabels[] = {"Α/Α γραμμής", "Σημείο αριστερά", "Σημείο δεξιά"};
    for (int32_t i = 0; i < 3; ++i) {
        udAA[i] = new QSpinBox(gbRef);
        // The line ordinal starts at 1, while the two point ordinals may also be negative. Their
        // range includes 0, which OrdinalChanged turns into a neighbouring value.
        udAA[i]->setRange(i == 0 ? 1 : -1000, 1000);
        udAA[i]->setValue(ExygRec.AA[i]);
        rl->addWidget(new QLabel(Tr(aaLabels[i]), gbRef), 1 + i, 0);
        rl->addWidget(udAA[i], 1 + i, 1);
        connect(udAA[i], &QSpinBox::valueChanged, this, [this, i](int v) { OrdinalChanged(i, v); });
    }
    l->addWidget(gbRef);

    auto* gbExyg = new QGroupBox(Tr("Εργασία εξυγίανσης"), OptionsHost);
    auto* xl = new QGridLayout(gbExyg);
    cbExyge = new QComboBox(gbExyg);
    cbExyge->setObjectName("cbExyge");
    UseWorkColors(cbExyge);
    xl->addWidget(cbExyge, 0, 0, 1, 4);
    const char* const valLabels[] = {"Μετατόπιση αριστερά", "Μετατόπιση δεξιά", "Κλίση πρανούς αριστερά (%)",
                                     "Κλίση πρανούς δεξιά (%)"};
    // All seven boxes are made here so that index i matches Vals[i]. Boxes 4, 5 and 6 are placed
    // further down, and adding them to another group's layout moves them to that group.
    for (int32_t i = 0; i < 7; ++i) {
        edVals[i] = new QLineEdit(gbExyg);
        edVals[i]->setProperty("tag", i + 1);
        connect(edVals[i], &QLineEdit::textEdited, this,
                [this, i] { EditGetFloat(edVals[i], ExygRec.Vals[static_cast<size_t>(i)], true); });
    }
    for (int32_t i = 0; i < 4; ++i) {
        // Two label and box pairs to a row: i = 3 gives row 2, label in column 2 and box in column
        // 3.
        xl->addWidget(new QLabel(Tr(valLabels[i]), gbExyg), 1 + i / 2, (i % 2) * 2);
        xl->addWidget(edVals[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    l->addWidget(gbExyg);

    auto* gbDh = new QGroupBox(Tr("Πυθμένας στον άξονα"), OptionsHost);
    auto* dl = new QGridLayout(gbDh);
    rbApoFys = new QRadioButton(Tr("από φυσικό έδαφος - Δh"), gbDh);
    rbApoDiag = new QRadioButton(Tr("από διάγραμμα υψομέτρων - Δh"), gbDh);
    auto* dhGroup = new QButtonGroup(this);
    dhGroup->addButton(rbApoFys);
    dhGroup->addButton(rbApoDiag);
    cbDiag = new QComboBox(gbDh);
    cbDiag->setObjectName("cbDiag");
    cbDiagRev = new QCheckBox(Tr("Αντιστροφή προσήμων διαγράμματος"), gbDh);
    dl->addWidget(rbApoFys, 0, 0, 1, 2);
    dl->addWidget(rbApoDiag, 1, 0, 1, 2);
    dl->addWidget(cbDiag, 2, 0, 1, 2);
    dl->addWidget(cbDiagRev, 3, 0, 1, 2);
    dl->addWidget(new QLabel(Tr("Δh"), gbDh), 4, 0);
    dl->addWidget(edVals[6], 4, 1);
    l->addWidget(gbDh);
    // The combo row is used directly as the index into the set's diagrams, so the list has to be
    // filled in the set's order.
    connect(cbDiag, &QComboBox::currentIndexChanged, this, [this](int i) {
        const TDiagrammata* diags = aSec ? aSec->Diagrammata() : nullptr;
        HDiag = diags && i >= 0 ? diags->GetDiagramma(i) : nullptr;
    });

    auto* gbBottom = new QGroupBox(OptionsHost);
    auto* bl = new QVBoxLayout(gbBottom);
    rbEpikl = new QRadioButton(Tr("Πυθμένας με επικλίσεις"), gbBottom);
    rbParalFys = new QRadioButton(Tr("Πυθμένας παράλληλος Περ. Φυσικού"), gbBottom);
    auto* bGroup = new QButtonGroup(this);
    bGroup->addButton(rbEpikl);
    bGroup->addButton(rbParalFys);
    bl->addWidget(rbEpikl);
    bl->addWidget(rbParalFys);
    gbEpikl = new QGroupBox(Tr("Επικλίσεις πυθμένα (%)"), gbBottom);
    auto* el = new QHBoxLayout(gbEpikl);
    lbEpikl = new QLabel(Tr("αριστερά / δεξιά"), gbEpikl);
    el->addWidget(lbEpikl);
    el->addWidget(edVals[4]);
    el->addWidget(edVals[5]);
    bl->addWidget(gbEpikl);
    l->addWidget(gbBottom);
    l->addStretch();
    for (QRadioButton* r : {rbApoFys, rbApoDiag, rbEpikl, rbParalFys})
        connect(r, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
}

void TD_MazExygForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    // Signals are held back so that showing the stored ordinals does not run OrdinalChanged.
    // ExygRec itself is not reset here, so numbers typed earlier come back, whereas the radio
    // choices below return to their defaults.
    for (int32_t i = 0; i < 3; ++i) {
        udAA[i]->blockSignals(true);
        udAA[i]->setValue(ExygRec.AA[i]);
        udAA[i]->blockSignals(false);
    }
    for (int32_t i = 0; i < 7; ++i)
        EditSetFloat(edVals[i], ExygRec.Vals[static_cast<size_t>(i)]);
    FillBatchWorkCombo(cbRefe, aSec, DesignWork);
    FillBatchWorkCombo(cbExyge, aSec, ImprovementWork);
    rbApoFys->setChecked(true);
    rbEpikl->setChecked(true);
    cbDiag->blockSignals(true);
    cbDiag->clear();
    const TDiagrammata* diags = aSec ? aSec->Diagrammata() : nullptr;
    HDiag = nullptr;
    int selected = -1;
    for (int32_t i = 0; diags && i < diags->Count(); ++i)
        if (const TDiagramma* d = diags->GetDiagramma(i)) {
            cbDiag->addItem(QString::fromStdString(d->NameShort()));
            // The first diagram with code 0 is preselected. HDiag is set by hand because the
            // combo's signals are blocked; with no such diagram the index stays -1 and HDiag stays
            // null.
            if (d->Code == 0 && selected < 0) {
                selected = i;
                HDiag = d;
            }
        }
    cbDiag->setCurrentIndex(selected);
    cbDiag->blockSignals(false);
    rbApoDiag->setEnabled(diags && diags->Count() > 0);
    cbDiagRev->setChecked(false);
    UpdateEnabled();
}

// Ordinals have no 0, so the arrows step over it: down from 1 arrives at 0 and becomes -1, up from
// -1 arrives at 0 and becomes 1. The stored value still holds the old ordinal at that moment,
// which tells the direction. The corrected value is written with signals blocked, as it has
// already been stored.
void TD_MazExygForm::OrdinalChanged(int32_t tag, int value)
{
    if (tag < 0 || tag > 2)
        return;
    int32_t& stored = ExygRec.AA[static_cast<size_t>(tag)];
    if (value == 0) {
        const int32_t v = stored > 0 ? -1 : 1;
        stored = v;
        udAA[tag]->blockSignals(true);
        udAA[tag]->setValue(v);
        udAA[tag]->blockSignals(false);
        return;
    }
    stored = value;
}

void TD_MazExygForm::UpdateEnabled()
{
    const bool diag = rbApoDiag->isChecked();
    cbDiag->setEnabled(diag);
    cbDiagRev->setEnabled(diag);
    const bool epikl = rbEpikl->isChecked();
    gbEpikl->setEnabled(epikl);
    lbEpikl->setEnabled(epikl);
    edVals[4]->setEnabled(epikl);
    edVals[5]->setEnabled(epikl);
}

void TD_MazExygForm::CalcBtnClick()
{
    if (!aSec)
        return;
    ExygRec.ApoFys = rbApoFys->isChecked();
    const TErgasiaItem* refe = BatchComboWork(cbRefe);
    const TErgasiaItem* exyge = BatchComboWork(cbExyge);
    // A code of -1 stands for no work in the combo, and likewise for no diagram below.
    ExygRec.RefeCode = refe ? refe->eCode() : -1;
    ExygRec.ExygeCode = exyge ? exyge->eCode() : -1;
    ExygRec.ParalFys = rbParalFys->isChecked();
    ExygRec.DiagCode = HDiag ? HDiag->Code : -1;
    ExygRec.DiagRev = cbDiagRev->isChecked();
    if (aSec->Errors)
        aSec->Errors->ClearMsgs(secAll);
    // Zeroed before the run because DoCalcPerSec only ever adds to it.
    errcount = 0;
    if (Grx)
        Grx->ClearSelected();
    TD_DiaSelectForm::CalcBtnClick();
    if (!aSec->Errors)
        return;
    // The failures take the place of the success text, with separate wording for one and for
    // several.
    std::string msg;
    if (errcount == 0)
        msg = TranslateTextFmt("Ολοκληρώθηκε η επεξεργασία %s διατομών.", {std::to_string(SelectedCount())});
    else if (errcount == 1)
        msg = TranslateText("Υπήρξε πρόβλημα σε 1 διατομή.");
    else
        msg = TranslateTextFmt("Υπήρξαν προβλήματα σε %s διατομές.", {std::to_string(errcount)});
    aSec->Errors->AddMsg(secInfo, nullptr, msg);
}

void TD_MazExygForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia)
        return;
    // A section that received its layer is marked as not computed, since its lines have changed.
    // On failure the mark is left as it was and only the count grows.
    if (AddAutoExyg(*aDia, ExygRec, aSec ? aSec->Diagrammata() : nullptr))
        aDia->CalcOk = false;
    else
        ++errcount;
}

}  // namespace vialtro
