#include "app/edit_commands.h"

#include "document/project.h"
#include "graphics/grx.h"
#include "graphics/grx_item.h"
#include "road/horiz.h"
#include "road/road.h"
#include "ui/workwindow/common_form.h"

namespace vialtro {

IDeleteView::TKind TWorkWindowDeleteView::Kind() const
{
    return F.IsProfileWindow() ? TKind::Profile : TKind::Plan;
}

bool TWorkWindowDeleteView::PreviewMode() const { return G.PreviewMode; }

std::vector<TGrxItem*> TWorkWindowDeleteView::Selection() const { return G.SelectedItems; }

TGrxItem* TWorkWindowDeleteView::CurrentItem() const { return G.CurrentItem(); }

void TWorkWindowDeleteView::ClearSelected() { G.ClearSelected(); }

void TWorkWindowDeleteView::DeselectItem(TGrxItem* item) { G.DeselectItem(item); }

void TWorkWindowDeleteView::ClearZSearchSeed() { G.ClearZSearchSeed(); }

void TWorkWindowDeleteView::UpdateForms() { F.UpdateForms(); }

void RegisterDeleteRules()
{
    TDeleteCommands& commands = DeleteCommands();
    commands.IsDrawingItem = [](const TGrxItem& item) { return item.IsDrawingItem(); };
    // A road goes when the plan, looking at its intersections, lets it.
    commands.RefuseDeletion = [](TGrxItem& item) {
        auto* road = dynamic_cast<TRoad*>(&item);
        auto* plan = road ? dynamic_cast<THoriz*>(road->Owner) : nullptr;
        return plan && plan->DeletingRoad(*road, true);
    };
}

bool DeleteInFormView(TCommonForm& Form, int32_t Mode)
{
    TGrx* grx = Form.Grx();
    if (!grx || !Form.Project)
        return false;
    TWorkWindowDeleteView view(Form, *grx);
    return Do_Delete(*Form.Project, Mode, view, Form.GetUndo());
}

bool CopyFormSelection(TCommonForm& Form, bool BasePointReady)
{
    TGrx* grx = Form.Grx();
    if (!grx)
        return false;
    TWorkWindowDeleteView view(Form, *grx);
    Do_Copy(BasePointReady, view);
    return true;
}

}  // namespace vialtro
