/*
 * Wraps an editor's change to the current section in one undo step and passes the follow-up work
 * to the docked panel and the window. A panel that has undo on and shares this section model runs
 * the step; otherwise the section's own history is used directly. StartDiaUndo records which route
 * it took, so StopUndo can close the same one.
 */
#include "sections/ui/section_edit_host.h"

#include "document/undo.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/section_control_form.h"

#include <QComboBox>

namespace vialtro {

TSectionControlForm* TSectionEditHost::Panel() const
{
    TSectionControlForm* panel = DForm ? DForm->SectionControlForm : nullptr;
    return panel && panel->WithUndo && panel->Sec == Sec ? panel : nullptr;
}

void TSectionEditHost::StartDiaUndo(const std::string& Caption)
{
    FOpened = false;
    if (TSectionControlForm* panel = Panel()) {
        panel->StartDiaUndo(Caption);
        FPanel = true;
        return;
    }
    TDiatomh* d = Sec ? Sec->Diatomh : nullptr;
    TUndo* undo = d ? d->SecUndo.get() : nullptr;
    // A block already started belongs to an outer caller; FOpened stays false, so StopUndo leaves
    // it open.
    if (!undo || undo->StartedBlock())
        return;
    undo->NewBlock(Caption);
    undo->AddAction(atModified, d);
    FOpened = true;
}

void TSectionEditHost::StopUndo()
{
    // Returns even if the panel no longer qualifies, without touching the section's history.
    if (FPanel) {
        FPanel = false;
        if (TSectionControlForm* panel = Panel())
            panel->StopUndo();
        return;
    }
    TDiatomh* d = Sec ? Sec->Diatomh : nullptr;
    if (FOpened && d && d->SecUndo)
        d->SecUndo->BlockDone();
    FOpened = false;
}

void TSectionEditHost::ComputeWithPoints()
{
    if (TSectionControlForm* panel = Panel()) {
        panel->DCalcWayCombo->setCurrentIndex(0);
        panel->DCalcWayComboChange();
    }
    if (DForm)
        DForm->UpdateControls();
}

void TSectionEditHost::UpdatePnInfo(int32_t)
{
    if (DForm)
        DForm->UpdatePnInfoEx();
}

void TSectionEditHost::SectionLinesChanged()
{
    TDiatomh* d = Sec ? Sec->Diatomh : nullptr;
    if (!d)
        return;
    d->CalcOk = false;
    // Looser than Panel(): the indicator is updated even with WithUndo off.
    if (TSectionControlForm* panel = DForm ? DForm->SectionControlForm : nullptr; panel && panel->Sec == Sec)
        panel->UpdateCalcOK();
}

void TSectionEditHost::RefreshPanel()
{
    if (TSectionControlForm* panel = Panel())
        panel->RefreshSomeControls();
    if (DForm)
        DForm->UpdateControls();
}

bool TSectionEditHost::ComputeSection(TDiatomh& Section)
{
    TSectionControlForm* panel = Panel();
    // False also means no usable panel or no callback, not just a failed computation.
    return panel && panel->ComputeSection && panel->ComputeSection(Section);
}

}  // namespace vialtro
