/*
 * Cuts back the slopes of computed sections where the left or right visibility diagram asks for
 * it, and recomputes the sections that were widened. CalcBtnClick finds the two diagrams and
 * zeroes the counters, the inherited run passes the sections to DoCalcPerSec, and the counters
 * then make up the report. The work chosen for the replaced slope parts is kept in doConvert and
 * eCode, which the controls update as they change.
 */
#include "sections/batch/maz_fix_visibility_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "graphics/grx.h"
#include "sections/batch/work_combo.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/pipeline/sight_clearance.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/works_catalogue.h"
#include "ui/controls/work_color_delegate.h"
#include "ui/context_help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
// "Αρχικά Πρανή" of the default catalogue.
constexpr int32_t OriginalSlopesWork = 28;
constexpr int32_t LeftVisibilityDiagram = -6;
constexpr int32_t RightVisibilityDiagram = 6;

// The code of the work shown in the combo, or -1 when it shows none; DoCalcPerSec takes -1 as a
// sign to keep nothing.
int32_t ComboCode(const QComboBox* Combo)
{
    const TErgasiaItem* w = BatchComboWork(Combo);
    return w ? w->eCode() : -1;
}
}  // namespace

TD_MazFixVisibilityForm::TD_MazFixVisibilityForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazFixVisibilityForm");
    SetHelpContext(*this, 2218);
    setWindowTitle(Tr("Μαζική Βελτίωση Ορατότητας"));
    CalcBtn->setText(Tr("Εφαρμογή"));
    // Only the chainage range and the computed state choose here.
    for (QWidget* w : std::initializer_list<QWidget*>{cbFltTyp, cbTyp, cbFltKladoi, rbKladoi1, rbKladoi2})
        if (w)
            w->hide();

    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    auto* gb = new QGroupBox(OptionsHost);
    auto* gl = new QVBoxLayout(gb);
    cbConvert = new QCheckBox(Tr("Μετατροπή αρχικών πρανών σε"), gb);
    cbConvert->setObjectName("cbConvert");
    cbWork = new QComboBox(gb);
    cbWork->setObjectName("cbWork");
    UseWorkColors(cbWork);
    gl->addWidget(cbConvert);
    gl->addWidget(cbWork);
    l->addWidget(gb);
    l->addStretch();
    connect(cbConvert, &QCheckBox::toggled, this, [this](bool on) {
        doConvert = on;
        cbWork->setEnabled(on);
    });
    connect(cbWork, &QComboBox::currentIndexChanged, this, [this] { eCode = ComboCode(cbWork); });
}

void TD_MazFixVisibilityForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    doConvert = true;
    // With signals blocked the toggle handler does not run, so doConvert and the combo's enabled
    // state are set by hand around it.
    cbConvert->blockSignals(true);
    cbConvert->setChecked(true);
    cbConvert->blockSignals(false);
    FillBatchWorkCombo(cbWork, aSec, OriginalSlopesWork, {19, 5});
    cbWork->setEnabled(true);
    // Read once directly, so that eCode is right even if filling the combo raised no change
    // signal.
    eCode = ComboCode(cbWork);
}

void TD_MazFixVisibilityForm::CalcBtnClick()
{
    if (!aSec)
        return;
    const TDiagrammata* diags = aSec->Diagrammata();
    VisDiagL = diags ? diags->DiagrammaByCode(LeftVisibilityDiagram) : nullptr;
    VisDiagR = diags ? diags->DiagrammaByCode(RightVisibilityDiagram) : nullptr;
    // Both diagrams are required even if only one side needs work. The check stands before the
    // clearing below, so a refused run leaves the earlier messages in the list.
    if (!VisDiagL || !VisDiagR) {
        ShowMessageBoxEx(TranslateText("Δεν υπάρχουν τα διαγράμματα ορατότητας.#13Πρέπει να γίνει ενημέρωση "
                                       "διαγραμμάτων από την οριζοντιογραφία."),
                         TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return;
    }
    if (aSec->Errors)
        aSec->Errors->ClearMsgs(secAll);
    errCount = 0;
    NeededFixCount = 0;
    if (Grx)
        Grx->ClearSelected();
    TD_DiaSelectForm::CalcBtnClick();
    std::string msg;
    if (NeededFixCount == 0)
        msg = TranslateText("Δεν απαιτήθηκε διάνοιξη για καμία διατομή.");
    else if (NeededFixCount == 1)
        msg = TranslateText("Απαιτήθηκε διάνοιξη σε 1 διατομή.");
    else
        msg = TranslateTextFmt("Απαιτήθηκε διάνοιξη σε %d διατομές.", {NeededFixCount});
    // Added to the first sentence, not put in its place, because a section can count in both: one
    // that was widened but could not be recomputed raises both counters.
    if (errCount == 1)
        msg += " " + TranslateText("Παρουσιάσθηκε πρόβλημα σε 1 διατομή.");
    else if (errCount > 1)
        msg += " " + TranslateTextFmt("Παρουσιάσθηκε πρόβλημα σε %d διατομές.", {errCount});
    if (aSec->Errors)
        aSec->Errors->AddMsg(secInfo, nullptr, msg, nullptr, -1);
}

void TD_MazFixVisibilityForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    // Sections that are not computed are passed over without being counted, as the sight states
    // read below are results of the computation.
    if (!aDia || !aDia->CalcOk)
        return;
    TDiatomh& d = *aDia;
    const bool keep = doConvert && eCode >= 0;
    // Must come before either side is widened: the slope parts kept by the calls below carry this
    // same work code, and a later deletion could take them away.
    if (keep)
        d.DelCurveByEKS(-1, eCode, 0, 0);
    // Gives 1 when the side was widened, a negative number on error and 0 when nothing was done.
    // It is also 0 if the side's state is not 0 or its diagram gives no value at this chainage.
    const auto widen = [&](const TDiagramma* diag, int32_t state, int32_t side) {
        double y = 0, r = 0;
        if (state != 0 || !diag || !diag->YRValueAt(d.KmAA(), y, r))
            return 0;
        return FixNeededVisibility(d, side, r, 0, y, keep, eCode);
    };
    const int32_t a = widen(VisDiagL, d.XomStateL, 1);
    const int32_t b = widen(VisDiagR, d.XomStateR, 2);
    if (a == 1 || b == 1) {
        // A widened design line is the section's own from now on.
        d.MeTypikh = 0;
    }
    // An error on one side does not stop the other from being tried. With -2 on the left and 1 on
    // the right, the message ends in L-2R1, the section counts as one failure and not as a widened
    // one, and it loses its computed mark. With -2 and 0 the mark stays.
    if (a < 0 || b < 0) {
        if (aSec && aSec->Errors)
            aSec->Errors->AddMsg(secError, &d,
                                 TranslateTextFmt("Κατά τη διάνοιξη των πρανών παρουσιάσθηκε σφάλμα Νο L%dR%d.",
                                                  {a, b}));
        ++errCount;
        // One side may have been widened: what was computed no longer
        // matches the design line.
        if (a == 1 || b == 1)
            d.CalcOk = false;
        return;
    }
    if (a == 1 || b == 1) {
        ++NeededFixCount;
        // No typical section is handed over, in keeping with MeTypikh having been set to 0 above.
        TSectionComputation c(d, nullptr, aSec ? aSec->Diagrammata() : nullptr);
        if (!c.ComputeSection(true, true, true))
            ++errCount;
    }
}

}  // namespace vialtro
