#include "app/edit_commands.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "graphics/grx_item.h"
#include "road/horiz.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_services.h"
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

TCurrentData* TWorkWindowDeleteView::CurrentData() { return &G.CurrentData; }

namespace {

void OpenBlock(TUndo* Undo, const std::string& Caption, TCloneable& Changed)
{
    if (!Undo)
        return;
    Undo->NewBlock(Caption);
    Undo->AddAction(atModified, &Changed);
}

void CloseBlock(TUndo* Undo)
{
    if (Undo)
        Undo->BlockDone();
}

// A road's vertex: its junctions recalculated, the labels after it
// renumbered, the master and auxiliary pairs repaired; a road left with
// fewer than two vertices goes in the same block.
void DeleteRoadVertex(TRoad& Road, int32_t Item, TUndo* Undo)
{
    OpenBlock(Undo, TranslateText("Διαγραφή κορυφής"), Road);
    Road.DeletePI(Item);
    if (const auto& mark = RoadServices().MarkForRecalcInterchanges)
        mark(Road);
    if (Item < Road.PICount())
        Road.RenumberTopLabels(Item, true);
    Road.CheckSlavery();
    if (Road.PICount() < 2) {
        if (auto* plan = dynamic_cast<THoriz*>(Road.Owner))
            plan->DeletingRoad(Road, false);
        if (Undo)
            Undo->AddAction(atDeleted, &Road);
    }
    CloseBlock(Undo);
}

// A road's cross-section station: the names after it with its code
// renumbered.
void DeleteRoadStation(TRoad& Road, int32_t Item, TUndo* Undo, IDeleteView& Grx)
{
    OpenBlock(Undo, TranslateText("Διαγραφή διατομής"), Road);
    const int32_t code = Road.DiaPlaceList[static_cast<size_t>(Item)]->Code;
    Road.DeleteDiaplace(Item);
    if (Item < static_cast<int32_t>(Road.DiaPlaceList.size()))
        Road.RenumberDiaLabels(Item, code, true);
    CloseBlock(Undo);
    if (Road.DiaPlaceList.empty())
        Grx.ClearSelected();
}

// The current item alone, its point asked for: its point (a line's point,
// a road's vertex or section station) when several are picked, else the
// whole item.
bool DeleteCurrentItem(TProject& Project, IDeleteView& Grx, TUndo* Undo)
{
    TGrxItem* item = Grx.CurrentItem();
    TCurrentData* d = Grx.CurrentData();
    auto* line = dynamic_cast<TDrawingLine*>(item);
    auto* road = dynamic_cast<TRoad*>(item);
    if (!d || (!line && !road))
        return false;
    if (d->Count != 1 || (road && d->SelMode == 1)) {
        const int32_t i = d->Item;
        if (line) {
            if (i < 0 || i >= line->Count())
                return false;
            OpenBlock(Undo, TranslateText("Διαγραφή σημείου"), *line);
            line->DeletePoint(i);
            CloseBlock(Undo);
        } else if (d->SelMode == 0) {
            if (i < 0 || i >= road->PICount())
                return false;
            DeleteRoadVertex(*road, i, Undo);
        } else {
            if (i < 0 || i >= static_cast<int32_t>(road->DiaPlaceList.size()))
                return false;
            DeleteRoadStation(*road, i, Undo, Grx);
        }
        Project.Change();
        if (d->Item > 0)
            --d->Item;
        --d->Count;
        if (Grx.Kind() == IDeleteView::TKind::Plan)
            Grx.UpdateForms();
        return true;
    }
    Grx.ClearSelected();
    if (line && Undo) {
        Undo->NewBlock(TranslateText("Διαγραφή γραμμής"));
        Undo->AddAction(atDeleted, line);
        Undo->BlockDone();
    } else if (line) {
        line->DeleteItem();
    } else if (Project.Manager) {
        Project.Manager->DeleteRoad(road->RoadSetID, true);
    }
    Project.Change();
    return true;
}

}  // namespace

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
    commands.DeleteCurrentItem = DeleteCurrentItem;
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
