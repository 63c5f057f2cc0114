/*
 * Carries out the plan window's commands on a road and hangs them into its menus. A typical
 * command fetches its road through RoadOf, leaves quietly when there is none, changes the road
 * inside a TRoadUndoBlock and ends with Changed, which marks the project and redraws the view. The
 * undo block records the road as it is on opening, so it has to open before the first change, and
 * it closes with its scope. Commands that run inside a plan session close the block before they
 * end the session. The menu builders at the end wrap each command so that a road still being drawn
 * is finished before the command starts.
 */
#include "road/road.h"
#include "road/road_pi.h"
#include "road/diaplat.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road_hooks.h"
#include "road/road_services.h"
#include "road/texniko.h"

#include "plan/ui/road_commands.h"
#include "plan/ui/sight_commands.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/manager.h"
#include "document/undo.h"
#include "core/program_settings.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "ui/workwindow/menu_tools.h"
#include "road/sight/ui/diatomes_form.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/workwindow/progress_bar.h"

#include <QAction>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <string>
#include <vector>

namespace vialtro {

namespace {

std::string Tr(const char* Text) { return TranslateText(Text); }

// Gives null without a project and also when the project's Horiz is empty or is no THoriz, since
// dynamic_cast passes null through. Callers therefore test the result before they touch the plan.
THoriz* PlanOf(TOrizForm& Form) { return Form.Project ? dynamic_cast<THoriz*>(Form.Project->Horiz.get()) : nullptr; }

// May ask the user to choose a road, so a command calls it once and keeps the pointer; a second
// call could ask again. Null means there is no road to work on.
TRoad* RoadOf(TOrizForm& Form) { return Form.CurrentRoadOrSelect(false).Road; }

// One undo block with the road recorded as modified before it changes;
// closed when it goes out of scope.
// A checked block is dropped when the project's saved data came out as
// they were: a command that changed nothing leaves no step.
class TRoadUndoBlock {
public:
    // Without an undo object the whole guard does nothing, and the command still runs, just
    // without a step. The block is opened before the road is added because the action belongs to
    // the open block. Road may be null when the caller records its own actions, as
    // DeleteAllRoadsCommand does.
    TRoadUndoBlock(TOrizForm& Form, const char* Caption, TRoad* Road, bool Checked = false) : FUndo(Form.GetUndo())
    {
        if (!FUndo)
            return;
        if (Checked)
            FUndo->NewCheckedBlock(Tr(Caption));
        else
            FUndo->NewBlock(Tr(Caption));
        if (Road)
            FUndo->AddAction(atModified, Road);
    }
    // Closing here means that a return from within the scope also ends the block. The commands put
    // the guard in braces of its own so that this runs before EndOrizSession and before the
    // redraw.
    ~TRoadUndoBlock()
    {
        if (FUndo)
            FUndo->BlockDone();
    }
    // A copy would call BlockDone a second time for the same block.
    TRoadUndoBlock(const TRoadUndoBlock&) = delete;
    TRoadUndoBlock& operator=(const TRoadUndoBlock&) = delete;

private:
    TUndo* FUndo;
};

void ClearSelection(TOrizForm& Form)
{
    if (Form.Grx())
        Form.Grx()->ClearSelected();
}

// The project marked changed and the view redrawn.
void Changed(TOrizForm& Form)
{
    if (Form.Project)
        Form.Project->Change();
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

// Does nothing when the window has no plan. NoMove is handed on unchanged: the edge line
// recalculation passes true, the deletions of widenings pass false.
void MarkJunctions(TOrizForm& Form, TRoad& Road, bool NoMove)
{
    if (THoriz* plan = PlanOf(Form))
        plan->MarkForRecalcInterchanges(Road, NoMove);
}

// Refuses a command on a part of a road other than a vertex.
bool WholeRoadOrVertexSelected(TOrizForm& Form)
{
    const TGrx* g = Form.Grx();
    // Passes when nothing is current or there is no graphics view, so true does not promise that a
    // vertex is selected. A command that needs one checks the vertex index itself, as
    // NewCurveWideningCommand does.
    if (g && g->CurrentItem() && g->CurrentData.SelMode != 0) {
        ShowMessageBox(Tr("Πρέπει να επιλέξετε ένα δρόμο."), TMsgKind::Warning);
        return false;
    }
    return true;
}

// Widenings, their automatic ones fixed, the build recorded.
void WideningsChanged(TRoad& Road)
{
    // DiaplatChanged runs on both sides of FixAutoDiaplats: first so that the fixing starts from
    // the widenings as they now are, then again for what the fixing altered. UpdateBuildInfo comes
    // last so that it records the finished state.
    Road.DiaplatChanged();
    Road.FixAutoDiaplats();
    Road.DiaplatChanged();
    Road.UpdateBuildInfo();
}

void WorkspaceButtons()
{
    // The service is an optional callback; when none is installed, nothing happens.
    if (const auto& update = RoadServices().UpdateWorkspaceButtons)
        update();
}

}  // namespace

void RecalcRoadCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road)
        return;
    ClearSelection(Form);
    Form.StartOrizSession();
    {
        // A recalculation that gives the road as it was (a road an edit
        // left uncalculated for the same reason) is no step.
        TRoadUndoBlock block(Form, "Επανυπολογισμός Δρόμου", road, true);
        // Set inside the block, after the road was recorded, so that undo brings back the former
        // setting along with the former results. UnCalculate then drops the old results before the
        // road is calculated together with its junctions.
        road->AutoCalculate = true;
        road->UnCalculate();
        road->CalculateWithJunctions();
    }
    Form.EndOrizSession();
    // The inspector may be showing values of the road from before the calculation, so it is filled
    // again when there is one.
    if (TInspector2Form* inspector = Form.GetInspectorForm())
        inspector->Refill();
    Changed(Form);
}

void RecalcEdgeLinesCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road)
        return;
    Form.StartOrizSession();
    {
        TRoadUndoBlock block(Form, "Υπολογισμός οριογραμμών", road, true);
        // The junctions are marked after the road's own edge lines were renewed, and still inside
        // the session, which is ended only once the undo block is closed.
        road->DiaplatChanged();
        MarkJunctions(Form, *road, true);
    }
    Form.EndOrizSession();
    Form.DeSelectRoad();
    Changed(Form);
}

void RecalcSuperelevationCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road)
        return;
    Form.StartOrizSession();
    // The counter is read after StartOrizSession, so the road is stamped with the value that holds
    // during this session, before its diagrams are calculated.
    road->OrizSession = PlanSessionCounter;
    {
        TRoadUndoBlock block(Form, "Υπολογισμός διαγράμματος επικλίσεων", road, true);
        road->CalculateEpiklDiagrams(1);
        if (THoriz* plan = PlanOf(Form))
            plan->FinalizeInterchanges();
    }
    Form.EndOrizSession();
    Changed(Form);
}

void RecalcSlopeColouringCommand(TOrizForm& Form)
{
    if (TRoad* road = RoadOf(Form)) {
        // Only the stored tessellation is dropped, so the command opens no undo block; the redraw
        // that follows is what calls for a new one.
        road->SlopeTesselation.reset();
        Changed(Form);
    }
}

// The pointers of the road's stations, added to the drawing, are one step
// with the layer that holds them when it is new; none when the road has no
// station to point at.
void AddStationPointersCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    TDrawing* drawing = road ? Form.GetDrawing() : nullptr;
    if (!drawing)
        return;
    TDrawingLayer* had = drawing->LayerByName(DxfStationPointersLayer);
    // The size before the insertion separates old pointers from new ones. With 3 items in the
    // layer and 5 added, the loop below records the indices 3 to 7 as created. This relies on
    // AddDiaplacePointers appending to the end of the list. For a layer that did not exist the
    // count is 0 and the loop is skipped.
    const size_t kept = had ? had->List.size() : 0;
    TUndo* undo = Form.GetUndo();
    if (undo)
        undo->NewBlock(Tr("Εισαγωγή δεικτών διατομών"));
    const int added = road->AddDiaplacePointers();
    TDrawingLayer* layer = drawing->LayerByName(DxfStationPointersLayer);
    // A layer that came into being although no pointer was added is taken out again. The pointer
    // is cleared with it, so that the deleted layer is not recorded as created further down.
    if (added == 0 && layer && !had) {
        drawing->DeleteLayer(layer);
        layer = nullptr;
    }
    if (undo) {
        // A new layer is recorded as a whole and brings its pointers with it; recording these one
        // by one as well would enter them twice. In a layer that was already there, just the added
        // items are recorded.
        if (layer && !had)
            undo->AddAction(atCreated, layer);
        for (size_t i = kept; had && i < had->List.size(); ++i)
            undo->AddAction(atCreated, had->List[i].get());
        undo->BlockDone();
    } else if (added > 0 && Form.Project) {
        Form.Project->MarkChanged();
    }
    if (added > 0)
        Changed(Form);
}

void NewCurveWideningCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road || !WholeRoadOrVertexSelected(Form))
        return;
    const TGrx* g = Form.Grx();
    // The item index counts as a vertex only when this very road is the current item; otherwise -1
    // makes the test below refuse. On a road with 5 vertices the indices 1 to 3 pass, while 0 and
    // 4 are refused, because the end vertices have no curve between two tangents.
    const int v = g && g->CurrentItem() == road ? g->CurrentData.Item : -1;
    if (v <= 0 || v >= road->PICount() - 1) {
        ShowMessageBox(Tr("Δεν έχετε επιλέξει ενδιάμεση κορυφή."), TMsgKind::Error);
        return;
    }
    if (road->iPI(v)->AutoDiaplat) {
        const int answer = ShowMessageBoxEx(
            Tr("Η καμπύλη της επιλεγμένης κορυφής έχει ήδη διαπλατύνσεις, θέλετε να διαγραφούν;"),
            TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No}));
        if (answer != mrYes)
            return;
        // The deletion is a block of its own, closed at the end of this scope before the next one
        // opens. Replacing existing widenings therefore makes two blocks, and the second records
        // the road as it is without the old widenings.
        TRoadUndoBlock block(Form, "Διαγραφή διαπλάτυνσης σε καμπύλη", road);
        road->DeleteBoundDiaplatsFromKor(v);
    }
    {
        TRoadUndoBlock block(Form, "Νέα διαπλάτυνση σε καμπύλη", road);
        // The second argument is the one for which MassCurveWideningsCommand passes the width
        // typed by the user; here it is 0.
        road->NewAutoDiaplat(v, 0);
        WideningsChanged(*road);
    }
    Changed(Form);
}

void CopyRoadPolygonCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    THoriz* plan = PlanOf(Form);
    if (!road || !plan)
        return;
    const std::optional<double> d = Form.AskNumber("Εισαγωγή#Input#", "Απόσταση πολυγωνικών", "");
    if (!d)
        return;
    // A typed 0 is a valid distance and differs from a cancelled question, which gives an empty
    // optional. The comparison with 0 becomes the last argument: 0 passes true, 3.5 passes false.
    TRoad* copy = plan->CopyOfRoad(*road, *d, true, *d == 0);
    if (!copy)
        return;
    if (TUndo* undo = Form.GetUndo()) {
        // The source road is left as it was, so the block holds just the new road as created. It
        // is opened after the copy succeeded, so a failed copy leaves no empty step.
        undo->NewBlock(Tr("Αντιγραφή πολυγωνικής"));
        undo->AddAction(atCreated, copy);
        undo->BlockDone();
    }
    Changed(Form);
}

void ResetVertexNamesCommand(TOrizForm& Form)
{
    if (TRoad* road = RoadOf(Form)) {
        TRoadUndoBlock block(Form, "Επαναφορά ονομάτων κορυφών", road);
        road->ResetTopLabels();
    }
    Changed(Form);
}

void ResetStationNamesCommand(TOrizForm& Form)
{
    if (TRoad* road = RoadOf(Form)) {
        TRoadUndoBlock block(Form, "Επαναφορά ονομάτων διατομών", road, true);
        road->ResetDiaLabels();
    }
    Changed(Form);
}

void UpdateProfileFromPlanCommand(TOrizForm& Form)
{
    TRoadUpdateHub* hub = RoadServices().UpdateHub;
    // The hub and the project are tested before RoadOf, so that the user is not asked to choose a
    // road for an update that could not run.
    TRoad* road = hub && Form.Project ? RoadOf(Form) : nullptr;
    if (!road)
        return;
    // One step of its name: the road and its set as they were, and a
    // profile made for the first time, which Undo takes out again (a road
    // that came with its stations, as a road split at a section does, gets
    // its profile only here). None when the update changed nothing; the
    // update itself says whether it ran.
    const int32_t id = road->RoadSetID;
    // Has to be read before the update, which may create the profile; afterwards a new profile
    // could not be told from an old one.
    const bool hadProfile = Form.Project->LseByRoadSetId(id) != nullptr;
    TUndo* undo = Form.GetUndo();
    if (undo) {
        undo->NewCheckedBlock(Tr("Ενημέρωση Μηκοτομής"), true);
        undo->AddAction(atModified, road);
        RecordModifiedInOpenBlock(road->GetRoadSet());
    }
    std::vector<std::string> report;
    const bool updated = hub->UpdateProfileFromPlan(Form.Project, id, 1060, report);
    if (undo) {
        // Recorded after the update, when the profile can exist, but before BlockDone, so that it
        // belongs to the same step. The block is closed before the result is tested, so a refused
        // update does not leave it open.
        if (!hadProfile && Form.Project->Manager)
            Form.Project->Manager->RecordLseCreated(id);
        undo->BlockDone();
    }
    if (!updated)
        return;
    ShowMessageBox(Tr("Έγινε η ενημέρωση της Μηκοτομής από την Οριζοντιογραφία."), TMsgKind::Information);
    WorkspaceButtons();
}

void UncalculateVisibilityCommand(TOrizForm& Form)
{
    // A road without results keeps the project as it was.
    TRoad* road = RoadOf(Form);
    if (road && KeepRoadComputation(Form, *road, "Διαγραφή Υπολογισμένων Αποτελεσμάτων",
                                    [road] { road->UncalculateVisibility(); }))
        Changed(Form);
}

void NewIslandWideningCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    TGrx* g = Form.Grx();
    if (!road || !g)
        return;
    // The insertion works on the current road: a road chosen in the dialog
    // becomes it.
    if (Form.CurrentRoad() != road) {
        g->ClearSelected();
        road->SelectItem();
        g->SetCurrentItem(road);
    }
    Form.NewDiaplatClick(250, "Νέα διαπλάτυνση νησίδας");
}

void MassCurveWideningsCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road || !WholeRoadOrVertexSelected(Form))
        return;
    const std::optional<double> threshold = Form.AskNumber(
        "Εισαγωγή διαπλατύνσεων σε καμπύλες",
        "Να μπει διαπλάτυνση στις καμπύλες όταν το πλάτος της προκύπτει μεγαλύτερο από (m)", "0.50");
    if (!threshold)
        return;
    TVProgressBar progress(1);
    int placed = 0;
    {
        TRoadUndoBlock block(Form, "Εισαγωγή διαπλατύνσεων σε καμπύλες", road);
        // Counting down keeps the indices still to be visited valid when DeleteItem takes an entry
        // out of the list. Widenings whose MasterKor is -1 belong to no vertex and stay.
        for (int k = static_cast<int>(road->DiaplatList.size()); k-- > 0;) {
            TDiaplat* d = road->iDiaplat(k);
            if (!d || d->MasterKor == -1)
                continue;
            // The range is tested because MasterKor is used as an index. The vertex's flag is
            // cleared along with its widening, since NewCurveWideningCommand reads it to decide
            // whether a curve already has one.
            if (d->MasterKor >= 0 && d->MasterKor < road->PICount())
                road->iPI(d->MasterKor)->AutoDiaplat = false;
            d->DeleteItem();
        }
        // Index of the last inner vertex. With 5 vertices it is 3, so the loop visits 1, 2 and 3
        // and the progress runs 1/3, 2/3, 1. With two vertices or fewer the loop does not run, and
        // the division by inner is never reached.
        const int inner = road->PICount() - 2;
        for (int i = 1; i <= inner; ++i) {
            progress.SetProgress(static_cast<double>(i) / inner);
            progress.ShowProgress();
            if (road->NewAutoDiaplat(i, *threshold)) {
                road->CalculateDiaplat();
                ++placed;
            }
        }
        WideningsChanged(*road);
    }
    Changed(Form);
    if (placed == 1)
        Form.AddOrizMessage(Tr("Τοποθετήθηκε διαπλάτυνση σε καμπύλη σε 1 κορυφή."), nullptr, false);
    else if (placed > 1)
        Form.AddOrizMessage(TranslateTextFmt("Τοποθετήθηκαν διαπλατύνσεις σε καμπύλη σε %s κορυφές.",
                                             {std::to_string(placed)}),
                            nullptr, false);
}

void RecalcStationDataCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road)
        return;
    {
        TRoadUndoBlock block(Form, "Υπολογισμός στοιχείων διατομών", road, true);
        road->CalcDiaplacesWidths();
        // The superelevation part is an optional hook; without it the command still calculates the
        // widths.
        if (const auto& epikl = RoadHooks().CalcDiaplacesEpikl)
            epikl(*road);
    }
    Changed(Form);
}

void StationTableCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road)
        return;
    sight::TfrmDiatomes table(nullptr);
    table.SetRoad(road);
    // The road as it was, for the table's step in the history: OK changes
    // its stations in one go; an OK that changed none records nothing.
    TUndo* undo = Form.GetUndo();
    // Copied before the dialog opens, because after OK the road already holds the new values. On
    // Cancel, or when nothing changed, the copy is simply freed; otherwise its ownership passes to
    // the undo step.
    std::unique_ptr<TCloneable> before = undo ? road->CloneObject(nullptr) : nullptr;
    if (Form.ShowModal(table) != QDialog::Accepted || !table.Changed())
        return;
    if (undo && !undo->StartedBlock()) {
        undo->NewBlock(Tr("Πίνακας Διατομών Δρόμου"));
        undo->AddModified(road, std::move(before));
        undo->BlockDone();
    }
    Changed(Form);
}

void DeleteAllRoadsCommand(TOrizForm& Form)
{
    THoriz* plan = PlanOf(Form);
    if (!plan)
        return;
    // A road being drawn ends first (thrown away with one vertex, else a
    // step of its own): its deletion would otherwise be recorded half
    // made, and Undo would give back a road that no drawing finished.
    Form.SetMouseFunc(0);
    Form.ClearAction();
    if (!Form.HasRoads())
        return;
    ClearSelection(Form);
    {
        TRoadUndoBlock block(Form, "Διαγραφή όλων των δρόμων", nullptr);
        TUndo* undo = Form.GetUndo();
        // Counts down because roads leave the list during the loop. The bound is tested again on
        // each pass, since handling one road may shorten the list by more than one entry, and the
        // next index could then lie beyond its end.
        for (size_t k = plan->RoadList.size(); k-- > 0;) {
            if (k >= plan->RoadList.size())
                continue;
            TRoad* road = plan->RoadList[k].get();
            // The plan is told while the road is still in its list. After that the removal goes
            // through the undo action, or through ExtractItem when there is no undo object.
            plan->DeletingRoad(*road, false);
            if (undo)
                undo->AddAction(atDeleted, road);
            else
                plan->ExtractItem(road);
        }
    }
    Form.SelectionChanged();
    Changed(Form);
}

void DeleteAllStationsCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road)
        return;
    if (road->DiaPlaceList.empty()) {
        ShowMessageBox(Tr("Δεν υπάρχουν διατομές."), TMsgKind::Error);
        return;
    }
    ClearSelection(Form);
    {
        TRoadUndoBlock block(Form, "Διαγραφή όλων των διατομών", road);
        road->DiaPlaceList.clear();
        // Switched off in the same block as the clearing, so that undo restores the stations and
        // this setting together.
        road->AutoDiaPlace = false;
    }
    Form.SelectionChanged();
    Changed(Form);
}

void DeleteRedLineCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road)
        return;
    {
        // A road without a red line keeps its history as it is.
        TRoadUndoBlock block(Form, "Διαγραφή πολυγωνικής ερυθράς", road, true);
        TRoadSet* set = road->GetRoadSet();
        if (set && set->Diagrammata) {
            // The diagrams are an object of their own beside the road, so they are recorded
            // separately, after the block is open and before the deletion. The build number is
            // reset only when a diagram was really deleted, which leaves the checked block without
            // a change otherwise.
            RecordModifiedInOpenBlock(set->Diagrammata.get());
            if (set->Diagrammata->DeleteDiagram(0))
                road->BuildInfo.LseBuildNo = -1;
        }
    }
    Form.SelectionChanged();
    Changed(Form);
}

void DeleteAllWideningsCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road || road->DiaplatList.empty())
        return;
    ClearSelection(Form);
    Form.StartOrizSession();
    {
        TRoadUndoBlock block(Form, "Διαγραφή όλων των διαπλατύνσεων", road);
        for (int k = static_cast<int>(road->DiaplatList.size()); k-- > 0;)
            if (TDiaplat* d = road->iDiaplat(k))
                d->DeleteItem();
        // The flags of the vertices are cleared with the widenings; a flag left set would make
        // NewCurveWideningCommand ask about deleting widenings that are gone.
        for (int i = 0; i < road->PICount(); ++i)
            road->iPI(i)->AutoDiaplat = false;
        road->DiaplatChanged();
        MarkJunctions(Form, *road, false);
    }
    Form.EndOrizSession();
    Form.SelectionChanged();
    Changed(Form);
}

void DeleteInactiveWideningsCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road || road->DiaplatList.empty())
        return;
    ClearSelection(Form);
    Form.StartOrizSession();
    {
        TRoadUndoBlock block(Form, "Διαγραφή ανενεργών διαπλατύνσεων", road);
        for (int k = static_cast<int>(road->DiaplatList.size()); k-- > 0;)
            if (TDiaplat* d = road->iDiaplat(k); d && !d->Valid)
                d->DeleteItem();
        road->DiaplatChanged();
        MarkJunctions(Form, *road, false);
    }
    Form.EndOrizSession();
    Form.SelectionChanged();
    Changed(Form);
}

void DeleteUserParallelsCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    // User parallels carry the ID 150 or -150. The lambda is generic because it is called with the
    // list's owning pointers in the search and with a plain pointer in the deletion loop.
    const auto parallel = [](const auto& line) { return line->ID == 150 || line->ID == -150; };
    // A road without them keeps its history as it is.
    if (!road || std::none_of(road->ParLinesList.begin(), road->ParLinesList.end(), parallel))
        return;
    ClearSelection(Form);
    {
        TRoadUndoBlock block(Form, "Διαγραφή όλων των παράλληλων", road);
        for (size_t k = road->ParLinesList.size(); k-- > 0;)
            if (const TParLine* line = road->ParLinesList[k].get(); parallel(line))
                road->DelParLine(line);
    }
    Form.SelectionChanged();
    Changed(Form);
}

void DeleteLandTakeLinesCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road || !road->HasLinesFromSec())
        return;
    ClearSelection(Form);
    {
        TRoadUndoBlock block(Form, "Διαγραφή όλων των οριογραμμών κατάληψης", road);
        road->DeUpdateFromSec();
    }
    Form.SelectionChanged();
    Changed(Form);
}

void DeleteAllStructuresCommand(TOrizForm& Form)
{
    TRoad* road = RoadOf(Form);
    if (!road || road->Texnika.empty())
        return;
    // The structures go only when the user agrees, and come back with one
    // undo step.
    if (ShowMessageBoxEx(Tr("Θέλετε να διαγραφούν όλα τα τεχνικά του δρόμου;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    if (TGrx* g = Form.Grx()) {
        // Starts from the count so that an empty selection does not pass as consisting of
        // structures. Two selected structures are deselected before they are deleted; a structure
        // selected together with a road leaves the selection as it is.
        bool allStructures = g->SelectedCount() > 0;
        for (int i = 0; i < g->SelectedCount(); ++i)
            allStructures = allStructures && dynamic_cast<TOrzTexniko*>(g->SelectedAt(i)) != nullptr;
        if (allStructures)
            g->ClearSelected();
    }
    {
        TRoadUndoBlock block(Form, "Διαγραφή όλων των τεχνικών", road);
        road->ClearTexnika();
    }
    Form.SelectionChanged();
    Changed(Form);
}

QAction* AddPlanCommandEntry(TOrizForm& Form, QMenu& Menu, const char* Name, const char* Caption,
                             TPlanCommand Command)
{
    // The action keeps this pointer and the function pointer by value, so the window has to live
    // as long as the menu entry can be triggered.
    TOrizForm* form = &Form;
    // A road being drawn is left first, as Escape leaves it (thrown away
    // with one vertex, else a step of its own): the command's step would
    // otherwise hold the half-made road, whose creation came after it.
    QAction* a = AddMenuItem(
        &Menu, 0, QString::fromStdString(Tr(Caption)),
        [form, Command] {
            form->IdleAction();
            Command(*form);
        },
        QString(), 0);
    // The name identifies the entry independently of its translated caption.
    a->setObjectName(Name);
    return a;
}

void AddProjectMenuEntries(TOrizForm& Form, QMenuBar& Menu)
{
    // Joins the main window's "Έργο" (group 90) while the plan shows.
    // The menus merge in the order of their groups: it stands before the
    // first menu of a later group.
    QAction* before = nullptr;
    // Finds the first menu of a group above 90. When there is none, before stays null and
    // insertMenu appends the new menu at the end.
    for (QAction* a : Menu.actions())
        if (GroupIndex(*a) > 90) {
            before = a;
            break;
        }
    auto* project = new QMenu(QString::fromStdString(Tr("Έργο")), &Menu);
    Menu.insertMenu(before, project);
    project->setObjectName("m_Ergo");
    project->menuAction()->setObjectName("m_Ergo");
    SetGroupIndex(*project->menuAction(), 90);
    AddPlanCommandEntry(Form, *project, "mi_OriztoLse", "Ενημέρωση Μηκοτομής", UpdateProfileFromPlanCommand)
        ->setEnabled(RoadServices().UpdateHub != nullptr);
}

void AddRoadCommandEntries(TOrizForm& Form, QMenu& Road)
{
    // Sub-menus are found by object name, so they must exist and be named before this function is
    // called. One that is not found just leaves its entries out.
    const auto sub = [&Road](const char* Name) { return Road.findChild<QMenu*>(Name); };
    // The references captured here are used only during this call; what the finished entries keep
    // is captured in AddPlanCommandEntry.
    const auto entry = [&Form](QMenu* Menu, const char* Name, const char* Caption, TPlanCommand Command) {
        return AddPlanCommandEntry(Form, *Menu, Name, Caption, Command);
    };
    if (QMenu* calc = sub("mi_RoadCalc")) {
        calc->addSeparator();
        entry(calc, "mi_RecalcRoad", "Επανυπολογισμός Δρόμου", RecalcRoadCommand);
        entry(calc, "mi_CalcOriogr", "Επανυπολογισμός  Οριογραμμών", RecalcEdgeLinesCommand);
        entry(calc, "mi_CalcEpikl", "Επανυπολογισμός Διαγράμματος Επικλίσεων", RecalcSuperelevationCommand);
        entry(calc, "mi_RecalcRoadSlopes", "Επανυπολογισμός Χρωματισμού Κλίσεων", RecalcSlopeColouringCommand);
        entry(calc, "mi_CalcDiaplaces", "Επανυπολογισμός Στοιχείων Διατομών", RecalcStationDataCommand);
    }
    if (QMenu* widenings = sub("mi_RoadDiaplats")) {
        widenings->addSeparator();
        entry(widenings, "mi_NewAutoDiaplat", "Νέα Διαπλάτυνση σε Καμπύλη", NewCurveWideningCommand)
            ->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
        entry(widenings, "miNewNisidaDiaplat", "Νέα Διαπλάτυνση Νησίδας", NewIslandWideningCommand);
        entry(widenings, "mi_MassAutoDiaplats", "Μαζική Εισαγωγή Διαπλατύνσεων σε Καμπύλη", MassCurveWideningsCommand);
    }
    if (QMenu* stations = sub("mi_RoadSettingOut")) {
        stations->addSeparator();
        entry(stations, "mi_AddDiaplacePointers", "Εισαγωγή δεικτών διατομών", AddStationPointersCommand);
        entry(stations, "mi_ResetKorNames", "Επαναφορά Ονομάτων Κορυφών", ResetVertexNamesCommand);
        entry(stations, "mi_ResetDiaNames", "Επαναφορά Ονομάτων Διατομών", ResetStationNamesCommand);
    }
    if (QMenu* visibility = sub("mi_RoadVisibility")) {
        visibility->addSeparator();
        entry(visibility, "mi_UncalcVisibility", "Διαγραφή Υπολογισμένων Αποτελεσμάτων", UncalculateVisibilityCommand);
    }
    if (QMenu* tools = sub("mi_RoadTools")) {
        tools->addSeparator();
        entry(tools, "mi_CopyRoadPoly", "Νέος Δρόμος με Αντιγραφή Πολυγωνικής", CopyRoadPolygonCommand);
    }
    Road.addSeparator();
    entry(&Road, "mi_DiatTable", "Πίνακας Διατομών Δρόμου", StationTableCommand);
    QMenu* all = Road.addMenu(QString::fromStdString(Tr("Διαγραφή Όλων")));
    // The menu and its action are separate objects, so both get the name and either can be found
    // by it.
    all->setObjectName("mi_RoadDeleteAll");
    all->menuAction()->setObjectName("mi_RoadDeleteAll");
    entry(all, "mi_DelAllRoads", "Δρόμων", DeleteAllRoadsCommand);
    entry(all, "mi_DelAllDiaplaces", "Διατομών#HOR#", DeleteAllStationsCommand);
    entry(all, "mi_DelLseDiagr", "Πολυγωνικής Ερυθράς", DeleteRedLineCommand);
    entry(all, "mi_DelAllDiaplat", "Διαπλατύνσεων", DeleteAllWideningsCommand);
    entry(all, "mi_DelAllInvalidDiaplat", "Ανενεργών Διαπλατύνσεων", DeleteInactiveWideningsCommand);
    entry(all, "mi_DelAllParall", "Παραλλήλων", DeleteUserParallelsCommand);
    entry(all, "mi_DelOriogrKatal", "Οριογραμμών Κατάληψης", DeleteLandTakeLinesCommand);
    entry(all, "mi_ClearTexnika", "Τεχνικών", DeleteAllStructuresCommand);
}

}  // namespace vialtro
