#include "app/edit_commands.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "graphics/grx_item.h"
#include "plan/ui/oriz_form.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "road/horiz.h"
#include "road/dia_place.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_undo_state.h"
#include "ui/workwindow/command_replay.h"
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

void TWorkWindowDeleteView::ForgetCommandOnCurrentItem()
{
    if (!F.ParentForm)
        return;
    if (auto* replay = F.ParentForm->findChild<TCommandReplay*>("LastCommand", Qt::FindDirectChildrenOnly))
        replay->ForgetCommandOn(G.CurrentItem());
}

void TWorkWindowDeleteView::StartCalculation()
{
    if (auto* plan = dynamic_cast<TOrizForm*>(&F))
        plan->StartOrizSession();
}

void TWorkWindowDeleteView::EndCalculation()
{
    if (auto* plan = dynamic_cast<TOrizForm*>(&F))
        plan->EndOrizSession();
}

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

// A road keeps two vertices at least: the deletion of one of the last two
// is refused with a word (the road itself goes by a click on its line and
// Delete, which asks about its junctions).
bool RoadKeepsItsLastVertices(const TRoad& Road)
{
    if (Road.PICount() > 2)
        return false;
    ShowMessageBox(TranslateTextFmt("Ο δρόμος \"%s\" έχει μόνο δύο κορυφές και δεν χάνει άλλη. Για να διαγράψετε τον "
                                    "δρόμο, επιλέξτε τον άξονά του και πατήστε Delete.",
                                    {Road.Name()}),
                   TMsgKind::Information);
    return true;
}

// A road's vertex: the labels after it renumbered, the master and
// auxiliary pairs repaired, then the road's curves designed again with its
// junctions (what the calculation says names the vertices as they are now).
void DeleteRoadVertex(TRoad& Road, int32_t Item, TUndo* Undo)
{
    OpenBlock(Undo, TranslateText("Διαγραφή κορυφής"), Road);
    Road.DeletePI(Item, false);
    if (Item < Road.PICount())
        Road.RenumberTopLabels(Item, true);
    Road.CheckSlavery();
    if (Road.AutoCalculate && Road.PICount() >= 2)
        Road.CalculateWithJunctions();
    else if (const auto& mark = RoadServices().MarkForRecalcInterchanges)
        mark(Road);
    CloseBlock(Undo);
}

// Before the plan's Delete takes a road: the question that says what goes
// with it (its stations and junctions) and what stays (its profile and
// cross sections, which the road manager deletes); false for any answer
// but Yes.
bool ConfirmRoadDeletion(TProject& Project, TRoad& Road)
{
    const auto* plan = dynamic_cast<const THoriz*>(Road.Owner);
    const std::vector<std::string> junctions =
        plan ? plan->JunctionNamesOfRoad(Road.RoadSetID) : std::vector<std::string>{};
    std::vector<std::string> parts;
    const size_t stations = Road.DiaPlaceList.size();
    if (stations == 1)
        parts.push_back(TranslateText("τη 1 θέση διατομής του"));
    else if (stations > 1)
        parts.push_back(TranslateTextFmt("τις %d θέσεις διατομών του", {static_cast<long long>(stations)}));
    if (!junctions.empty()) {
        std::string list;
        for (size_t k = 0; k < junctions.size(); ++k)
            list += (k == 0 ? "" : k + 1 == junctions.size() ? " " + TranslateText("και") + " " : ", ") +
                    junctions[k];
        parts.push_back(TranslateTextFmt(junctions.size() == 1 ? "τον κόμβο του %s" : "τους κόμβους του %s", {list}));
    }
    std::string text;
    if (parts.empty())
        text = TranslateTextFmt("Ο δρόμος \"%s\" θα διαγραφεί.", {Road.Name()});
    else
        text = TranslateTextFmt("Ο δρόμος \"%s\" θα διαγραφεί μαζί με %s.",
                                {Road.Name(), parts.size() == 1 ? parts[0]
                                                                : parts[0] + " " + TranslateText("και") + " " +
                                                                      parts[1]});
    const bool profile = Project.LseByRoadSetId(Road.RoadSetID) != nullptr;
    const TSectionSetModel* sec = Project.SecByRoadSetId(Road.RoadSetID, false);
    const size_t sections = sec ? sec->SectionStations().size() : 0;
    if (profile && sections > 0)
        text += "\r" + TranslateTextFmt("Η μηκοτομή του και οι %d διατομές του μένουν στο έργο.",
                                         {static_cast<long long>(sections)});
    else if (profile)
        text += "\r" + TranslateText("Η μηκοτομή του μένει στο έργο.");
    else if (sections > 0)
        text += "\r" + TranslateTextFmt("Οι %d διατομές του μένουν στο έργο.", {static_cast<long long>(sections)});
    text += "\r" + TranslateText("Θέλετε να συνεχίσετε;");
    return ShowMessageBoxEx(text, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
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

// The point Item of a line of points, in a block of its own with the line
// recorded as modified; false when Item is not one of its points.
template <class TLine>
bool DeleteLinePoint(TLine& Line, int32_t Item, int32_t Count, const char* Caption, TUndo* Undo)
{
    if (Item < 0 || Item >= Count)
        return false;
    OpenBlock(Undo, TranslateText(Caption), Line);
    Line.DeletePoint(Item);
    CloseBlock(Undo);
    return true;
}

// A whole item in a block of its own, recorded as deleted.
void DeleteWholeItem(TGrxItem& Item, const char* Caption, TUndo* Undo)
{
    if (!Undo) {
        Item.DeleteItem();
        return;
    }
    Undo->NewBlock(TranslateText(Caption));
    Undo->AddAction(atDeleted, &Item);
    Undo->BlockDone();
}

int32_t PointCount(const TPolyLine& Line) { return static_cast<int32_t>(Line.PIList.Count()); }

// A ground line's point is its profile's station, which goes from every
// ground line: the history keeps the stations with all the lines' points.
bool DeleteGroundPoint(TMhkoLine& Line, int32_t Item, TUndo* Undo)
{
    TLse* lse = Line.Lse();
    if (!lse || Item < 0 || Item >= static_cast<int32_t>(Line.Points.Count()))
        return false;
    OpenBlock(Undo, TranslateText("Διαγραφή σημείου μηκοτομής"), lse->StationsState);
    Line.DeletePoint(Item);
    CloseBlock(Undo);
    return true;
}

// The profile view: the current item's picked point, whatever the number
// of points picked; an item of another class keeps its points.
bool DeleteProfilePoint(IDeleteView& Grx, TUndo* Undo)
{
    TGrxItem* item = Grx.CurrentItem();
    TCurrentData* d = Grx.CurrentData();
    if (!d)
        return false;
    bool done = false;
    if (auto* line = dynamic_cast<TDrawingLine*>(item))
        done = DeleteLinePoint(*line, d->Item, line->Count(), "Διαγραφή σημείου σχεδίου", Undo);
    else if (auto* poly = dynamic_cast<TPolyLine*>(item))
        done = DeleteLinePoint(*poly, d->Item, PointCount(*poly), "Διαγραφή σημείου πολυγωνικής", Undo);
    else if (auto* ground = dynamic_cast<TMhkoLine*>(item))
        done = DeleteGroundPoint(*ground, d->Item, Undo);
    if (!done)
        return false;
    if (d->Item > 0)
        --d->Item;
    --d->Count;
    return true;
}

// The current item alone, its point asked for: its point (a line's point,
// a road's vertex or section station) when several are picked, else the
// whole item.
bool DeleteCurrentItem(TProject& Project, IDeleteView& Grx, TUndo* Undo)
{
    if (Grx.Kind() == IDeleteView::TKind::Profile)
        return DeleteProfilePoint(Grx, Undo);
    TGrxItem* item = Grx.CurrentItem();
    TCurrentData* d = Grx.CurrentData();
    auto* line = dynamic_cast<TDrawingLine*>(item);
    auto* road = dynamic_cast<TRoad*>(item);
    auto* poly = dynamic_cast<TPolyLine*>(item);
    auto* ground = dynamic_cast<TMhkoLine*>(item);
    if (!d || (!line && !road && !poly && !ground))
        return false;
    if (d->Count != 1 || (road && d->SelMode == 1)) {
        const int32_t i = d->Item;
        bool done = false;
        if (line) {
            done = DeleteLinePoint(*line, i, line->Count(), "Διαγραφή σημείου", Undo);
        } else if (poly) {
            done = DeleteLinePoint(*poly, i, PointCount(*poly), "Διαγραφή σημείου πολυγωνικής", Undo);
        } else if (ground) {
            done = DeleteGroundPoint(*ground, i, Undo);
        } else if (d->SelMode == 0) {
            if (i < 0 || i >= road->PICount() || RoadKeepsItsLastVertices(*road))
                return false;
            Grx.StartCalculation();
            DeleteRoadVertex(*road, i, Undo);
            Grx.EndCalculation();
            done = true;
        } else {
            if (i < 0 || i >= static_cast<int32_t>(road->DiaPlaceList.size()))
                return false;
            DeleteRoadStation(*road, i, Undo, Grx);
            done = true;
        }
        if (!done)
            return false;
        Project.Change();
        if (d->Item > 0)
            --d->Item;
        --d->Count;
        if (Grx.Kind() == IDeleteView::TKind::Plan)
            Grx.UpdateForms();
        return true;
    }
    // A road goes only on the answer Yes; No keeps it selected.
    if (road && !line && !poly && !ground && Project.Manager && !ConfirmRoadDeletion(Project, *road))
        return false;
    Grx.ClearSelected();
    if (line)
        DeleteWholeItem(*line, "Διαγραφή γραμμής", Undo);
    else if (poly)
        DeleteWholeItem(*poly, "Διαγραφή πολυγωνικής", Undo);
    else if (ground)
        DeleteWholeItem(*ground, "Διαγραφή μηκοτομής", Undo);
    else if (Project.Manager)
        Project.Manager->DeleteRoad(road->RoadSetID, false);
    Project.Change();
    return true;
}

// Delete on a road's vertex picked by itself in the plan: the vertex, as
// Alt+Delete takes it.
bool DeletePickedVertex(TProject& Project, IDeleteView& Grx, TUndo* Undo, bool& Changed)
{
    Changed = false;
    auto* road = dynamic_cast<TRoad*>(Grx.CurrentItem());
    const TCurrentData* d = Grx.CurrentData();
    if (Grx.Kind() != IDeleteView::TKind::Plan || !road || !d || d->SelMode != 0 || d->Item < 0 ||
        d->Item >= road->PICount())
        return false;
    if (!RoadKeepsItsLastVertices(*road))
        Changed = DeleteCurrentItem(Project, Grx, Undo);
    return true;
}

// The profile in its drawing mode: Delete on a ground line removes the
// drawing break at its picked point, nothing else.
bool ProfileModeDelete(TProject&, IDeleteView& Grx)
{
    auto* ground = dynamic_cast<TMhkoLine*>(Grx.CurrentItem());
    TLse* lse = ground ? ground->Lse() : nullptr;
    TCurrentData* d = Grx.CurrentData();
    if (!lse || lse->LseMode != 1 || !d)
        return false;
    lse->UnLock(d->Item);
    return true;
}

// A terrain's points, triangles and lines are records of the terrain: the
// terrain's elements are recorded, the items marked, and the terrain's
// deletion pass removes them. Edges go with their triangles only.
TCloneable* TerrainOfElement(TGrxItem& Item)
{
    auto* element = dynamic_cast<TTerrainElementItem*>(&Item);
    if (!element || !element->Valid() || element->Kind == TTerrainElementKind::teEdge)
        return nullptr;
    return &element->Terrain.ElementsUndoState();
}

void RemoveMarkedElements(TCloneable& State)
{
    if (auto* state = dynamic_cast<TTerrainElementsState*>(&State); state && state->Live)
        state->Live->PerformDelete();
}

}  // namespace

void RegisterDeleteRules()
{
    TDeleteCommands& commands = DeleteCommands();
    commands.IsDrawingItem = [](const TGrxItem& item) { return item.IsDrawingItem(); };
    // A road goes when the plan, looking at its intersections, lets it; a
    // junction the plan deletes itself, what it did to its roads with it,
    // and designs the roads it leaves.
    commands.RefuseDeletion = [](TGrxItem& item) {
        auto* road = dynamic_cast<TRoad*>(&item);
        auto* plan = road ? dynamic_cast<THoriz*>(road->Owner) : nullptr;
        if (plan) {
            if (road->Project() && !ConfirmRoadDeletion(*road->Project(), *road))
                return true;
            return plan->DeletingRoad(*road, false);
        }
        if (auto* junction = dynamic_cast<TPlanJunction*>(&item))
            if (auto* owner = dynamic_cast<THoriz*>(junction->Owner)) {
                owner->DeleteJunctionAndDesignItsRoads(*junction);
                return true;
            }
        auto* element = dynamic_cast<TTerrainElementItem*>(&item);
        return element && element->Kind == TTerrainElementKind::teEdge;
    };
    commands.DeleteCurrentItem = DeleteCurrentItem;
    commands.DeletePickedPoint = DeletePickedVertex;
    commands.ModeDelete = ProfileModeDelete;
    commands.HolderState = TerrainOfElement;
    commands.FinishHolder = RemoveMarkedElements;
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
