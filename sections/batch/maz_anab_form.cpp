/*
 * Adds benches to the chosen sections, one section per call of DoCalcPerSec, and counts in aCount
 * those for which AddAutoAnabs reports success. The bench options go from the set into aFrame when
 * the form is built, and back into the set before a run and again on closing. InitializeForm has
 * to fill ComboAnabErg first, because the current item carries the work that DoCalcPerSec uses.
 */
#include "sections/batch/maz_anab_form.h"

#include "core/translate.h"
#include "graphics/grx.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/anab_props_frame.h"
#include "sections/works/benches.h"
#include "sections/works/works_closing.h"
#include "sections/works_catalogue.h"
#include "ui/controls/work_color_delegate.h"
#include "ui/context_help.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
constexpr int32_t BenchesFamily = 10;
constexpr int32_t BenchWork = 13;
}  // namespace

TD_MazAnabForm::TD_MazAnabForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazAnabForm");
    SetHelpContext(*this, 2164);
    setWindowTitle(Tr("Μαζική Εισαγωγή Αναβαθμών"));
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    auto* work = new QHBoxLayout;
    work->addWidget(new QLabel(Tr("Εργασία"), OptionsHost));
    ComboAnabErg = new QComboBox(OptionsHost);
    ComboAnabErg->setObjectName("ComboAnabErg");
    UseWorkColors(ComboAnabErg);
    work->addWidget(ComboAnabErg, 1);
    l->addLayout(work);
    auto* g = new QGroupBox(Tr("Στοιχεία αναβαθμών"), OptionsHost);
    auto* gl = new QVBoxLayout(g);
    aFrame = new TD_AnabPropsFrame(g);
    gl->addWidget(aFrame);
    l->addWidget(g, 1);
    if (aSec)
        aFrame->SetData(aSec->AnabOptions);
}

void TD_MazAnabForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    ComboAnabErg->clear();
    const TErgasies* erg = aSec ? aSec->Ergasies.get() : nullptr;
    if (!erg)
        return;
    const TErgasiaChoices choices = erg->ErgasiesChoices(BenchWork, false, std::vector<int32_t>{BenchesFamily});
    int selected = -1;
    for (const TErgasiaChoice& c : choices.Entries) {
        if (!c.Work)
            continue;
        // The item carries the catalogue's own work pointer as a void*, which DoCalcPerSec casts
        // back, so the catalogue must keep the work alive while the list shows it.
        AddWorkItem(ComboAnabErg, QString::fromStdString(c.Text), static_cast<uint32_t>(c.Work->Color),
                    QVariant::fromValue(static_cast<void*>(c.Work)));
        if (c.Work->eCode() == BenchWork && selected < 0)
            selected = ComboAnabErg->count() - 1;
    }
    // The first work coded 13 is preselected, otherwise the last entry. With an empty list the
    // index is 0 - 1 = -1: no work is current and DoCalcPerSec returns at once.
    ComboAnabErg->setCurrentIndex(selected >= 0 ? selected : ComboAnabErg->count() - 1);
}

void TD_MazAnabForm::CalcBtnClick()
{
    if (!aSec)
        return;
    if (aSec->Errors)
        aSec->Errors->ClearMsgs(secAll);
    // AddAutoAnabs is not handed the options, so they are stored in the set before the base run
    // starts.
    aSec->AnabOptions = aFrame->Opt;
    aCount = 0;
    if (Grx)
        Grx->ClearSelected();
    TD_DiaSelectForm::CalcBtnClick();
    if (aSec->Errors)
        aSec->Errors->AddMsg(secInfo, nullptr,
                             TranslateTextFmt("Ολοκληρώθηκε η εισαγωγή αναβαθμών σε %s διατομές.",
                                              {std::to_string(aCount)}));
}

void TD_MazAnabForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    const auto* work = static_cast<const TErgasiaItem*>(ComboAnabErg->currentData().value<void*>());
    if (!aDia || !work)
        return;
    TTypikh* typ =
        (aDia->MeTypikh == 1 || aDia->MeTypikh == 2) && aSec ? aSec->TypikhById(aDia->TypikhId) : nullptr;
    TSectionComputation c(*aDia, typ, aSec ? aSec->Diagrammata() : nullptr);
    // Built on c and declared after it, so it is destroyed before the computation it was made
    // from.
    const std::unique_ptr<TWorksClosing> closing = NewWorksClosing(c);
    if (AddAutoAnabs(*aDia, work->eCode(), *closing))
        ++aCount;
}

void TD_MazAnabForm::CloseBtnClick() { done(QDialog::Accepted); }

void TD_MazAnabForm::done(int r)
{
    // QDialog's accept and reject both end in done, so the options are kept whichever way the form
    // closes.
    if (aSec)
        aSec->AnabOptions = aFrame->Opt;
    TD_DiaSelectForm::done(r);
}

}  // namespace vialtro
