#include "sections/ui/section_edit_host.h"

#include "document/undo.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"

namespace vialtro {

void TSectionEditHost::StartDiaUndo(const std::string& Caption)
{
    FOpened = false;
    TDiatomh* d = Sec ? Sec->Diatomh : nullptr;
    TUndo* undo = d ? d->SecUndo.get() : nullptr;
    if (!undo || undo->StartedBlock())
        return;
    undo->NewBlock(Caption);
    undo->AddAction(atModified, d);
    FOpened = true;
}

void TSectionEditHost::StopUndo()
{
    TDiatomh* d = Sec ? Sec->Diatomh : nullptr;
    if (FOpened && d && d->SecUndo)
        d->SecUndo->BlockDone();
    FOpened = false;
}

void TSectionEditHost::ComputeWithPoints()
{
    if (DForm)
        DForm->UpdateControls();
}

void TSectionEditHost::UpdatePnInfo(int32_t)
{
    if (DForm)
        DForm->UpdatePnInfoEx();
}

}  // namespace vialtro
