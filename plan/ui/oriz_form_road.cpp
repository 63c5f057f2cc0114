// The plan window's commands that open its dialogs: the road's
// specifications, the road templates, the vertex list and the statistics.
#include "road/road.h"
#include "road/texniko.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/geo_image_thread.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"

#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/ui/koryfes_list_form.h"
#include "plan/ui/oriz_stats_form.h"
#include "plan/ui/prefs_form.h"
#include "plan/ui/road_form.h"
#include "plan/ui/sight_commands.h"
#include "road/diaplat.h"
#include "road/dia_place.h"
#include "parcels/items/kthma.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road_insert.h"
#include "road/road_services.h"
#include "core/message_box.h"
#include "document/road_set.h"
#include "ui/inspector/inspector2_form.h"

#include <QDialog>

#include <algorithm>

namespace vialtro {

namespace {

std::string BranchWithoutStationsNote(const TRoad& Branch)
{
    return TranslateTextFmt(
        "Ο κλάδος «%s» δεν έχει ακόμη διατομές: τις δίνει η εντολή «%s» του αναδυόμενου μενού του κόμβου.",
        {Branch.Name(), TranslateText("Εισαγωγή διατομών κόμβου στον κλάδο")});
}

}  // namespace

int TOrizForm::ShowModal(QDialog& Dialog) { return ExecDialog ? ExecDialog(Dialog) : Dialog.exec(); }

void TOrizForm::mi_RoadPropertiesClick()
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (!road || !Project || !FGrx)
        return;
    TRoadForm form(this);
    form.Undo = GetUndo();
    form.ParentForm = this;
    form.FillFormFromRoad(*Project, road);
    if (ShowModal(form) != QDialog::Accepted)
        return;
    // An OK that changes nothing adds nothing (what the dialog's own
    // buttons did stays their step).
    if (!form.ChangesRoad()) {
        FGrx->ChangeWorld();
        return;
    }
    FGrx->ClearSelected();
    // One step with what the dialog's buttons did.
    TUndo* undo = GetUndo();
    form.BeginStep(TranslateText("Αλλαγή παραμέτρων δρόμου"));
    form.FillRoadFromForm(road->Options, road);
    if (undo)
        undo->BlockDone();
    if (road->SafetyTable)
        road->SafetyTable->SetCalculated(false);
    road->SelectItem();
    SelectionChanged();
    FGrx->ChangeWorld();
}

void TOrizForm::mi_RoadDefaultPropertiesClick()
{
    if (!Project)
        return;
    TRoadForm form(this);
    form.Undo = GetUndo();
    form.ParentForm = this;
    if (!form.BackupTemplates())
        return;
    form.FillFormFromRoad(*Project, nullptr);
    if (ShowModal(form) == QDialog::Accepted)
        form.SaveTemplate();
    else
        form.RestoreTemplates();
}

void TOrizForm::mi_OrizStatsClick()
{
    if (!Project)
        return;
    TOrizStatsForm form(this);
    form.Ergo = Project;
    ShowModal(form);
}

void TOrizForm::mi_PrefsClick()
{
    TPrefsForm form(this);
    form.Grx = FGrx;
    if (form.SetDataToForm(Project))
        ShowModal(form);
}

void TOrizForm::mi_KoryfesListClick()
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (!road || !Project)
        return;
    if (road->PICount() < 1) {
        ShowMessageBox(TranslateTextFmt("Ο δρόμος \"%s\" δεν έχει κορυφές.", {road->Name()}), TMsgKind::Warning);
        return;
    }
    TfrmKoryfesList form(this);
    form.Ergo = Project;
    form.Undo = GetUndo();
    form.Grx = FGrx;
    form.OnSelectionChanged = [this] { SelectionChanged(); };
    form.StartSession = [this] { StartOrizSession(); };
    form.EndSession = [this] { EndOrizSession(); };
    form.SetRoad(road);
    if (ShowModal(form) == QDialog::Accepted || form.GaveBack())
        Project->Change();
    // Cancel gave back a refused calculation: its reason is no longer so.
    if (form.GaveBack())
        ForgetReasonOfCalculatedRoads();
    if (FGrx)
        FGrx->ChangeWorld();
}

// ---- road commands ----------------------------------------------------------------

THoriz* TOrizForm::Plan() const { return Project ? dynamic_cast<THoriz*>(Project->Horiz.get()) : nullptr; }

bool TOrizForm::HasRoads() const
{
    if (const THoriz* plan = Plan(); plan && !plan->RoadList.empty())
        return true;
    ShowMessageBox(TranslateText("Δεν βρέθηκαν δρόμοι στο έργο."), TMsgKind::Information);
    return false;
}

bool TOrizForm::StartNewItem(bool NotifySelection)
{
    if (!Plan() || !FGrx)
        return false;
    SetMouseFunc(401);
    ClearAction();
    FGrx->ClearSelected();
    if (NotifySelection)
        SelectionChanged();
    return true;
}

TRoad* TOrizForm::StartNewItemOn(TRoad* Road)
{
    if (!Road || !StartNewItem(false))
        return nullptr;
    // Only the address is compared: a road thrown away is not read.
    return Plan()->IndexOfRoad(Road) >= 0 ? Road : nullptr;
}

void TOrizForm::BeginNewRoad(TRoad& Road, int32_t Kind)
{
    Road.SelectItem();
    BeginInsertItem(Kind, TranslateText("Νέος Δρόμος"));
}

void TOrizForm::mi_NewRoadClick()
{
    if (StartNewItem(false))
        BeginNewRoad(*Plan()->NewRoad(true), RoadAppend);
}

void TOrizForm::mi_NewInterchangeClick(bool DstApoklisi)
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (!road || !Plan() || !FGrx)
        return;
    if (!road->Calculated) {
        ShowMessageBox(TranslateText("Ο δρόμος δεν είναι υπολογισμένος."), TMsgKind::Error);
        return;
    }
    for (const int id : {245, -245})
        if (!road->ParLineByID(id))
            road->UpdateParLine(id, nullptr, true);
    const int32_t mainRoad = road->RoadSetID;
    if (!StartNewItemOn(road))
        return;
    TInterchange& inter = *Plan()->NewInterchange();
    inter.DivergeRec.DstApoklisi = DstApoklisi;
    inter.CalcDstDiverge();
    inter.MainRoadId = mainRoad;
    inter.SelectItem();
    BeginInsertItem(0, std::string());
}

void TOrizForm::StartDiaplaceTool(int Mode, const std::string& Caption, TRoad* OnRoad)
{
    if (!Plan() || !FGrx)
        return;
    TRoad* road = OnRoad ? OnRoad : CalculatedRoadOrSelect();
    if (!road)
        return;
    if (!road->Calculated) {
        ShowMessageBox(TranslateText("Ο δρόμος δεν είναι υπολογισμένος."), TMsgKind::Error);
        return;
    }
    road = StartNewItemOn(road);
    if (!road)
        return;
    TDiaPlace& station = *road->NewDiaPlace();
    station.SetKilopos(0.5, false);
    station.SelectItem();
    FGrx->SetCurrentItem(&station);
    BeginInsertItem(Mode, TranslateText(Caption));
}

void TOrizForm::SayWhyUncalculated(const TGrxItem& Item)
{
    // The end of the tool cleared the status bar: a road the edit left
    // uncalculated says why there again.
    if (const auto* road = dynamic_cast<const TRoad*>(&Item); road && !road->Calculated)
        if (const std::string why = road->UncalculatedReason(); !why.empty()) {
            AddMsg(why, 3);
            FUncalculatedShown = why;
        }
}

void TOrizForm::ForgetReasonOfCalculatedRoads()
{
    if (FUncalculatedShown.empty())
        return;
    if (CurrentMsgArray()[3].s != FUncalculatedShown) {
        FUncalculatedShown.clear();
        return;
    }
    if (FLink)
        for (const TRoad* road : FLink->PlanRoads())
            if (road && !road->Calculated && road->UncalculatedReason() == FUncalculatedShown)
                return;
    ClearMsg(3);
    FUncalculatedShown.clear();
}

void TOrizForm::HistoryStepped()
{
    TCommonForm::HistoryStepped();
    // A step that takes a failure away (Undo of the edit that left a road
    // uncalculated) takes its lines from the Messages with its reason from
    // the status bar: they told of a state that is no longer there.
    const bool failureShown = !FUncalculatedShown.empty() && CurrentMsgArray()[3].s == FUncalculatedShown;
    ForgetReasonOfCalculatedRoads();
    if (failureShown && FUncalculatedShown.empty())
        ClearOrizMessages();
    ForgetJunctionFailuresGone();
    // A step that brings back a road its command left uncalculated (Redo
    // of a vertex's deletion) says why again, as the command said it: the
    // road's messages in the Messages and the reason in the status bar.
    TUndo* undo = GetUndo();
    if (!undo || !FLink)
        return;
    const std::vector<TCloneable*> stepped = undo->SteppedObjects();
    for (TRoad* road : FLink->PlanRoads())
        if (road && !road->Calculated && std::find(stepped.begin(), stepped.end(), road) != stepped.end()) {
            road->ShowRoadMessages();
            return;
        }
}

void TOrizForm::ForgetJunctionFailuresGone()
{
    // The failures are the junctions' own errors and what a calculation
    // says of a junction that failed.
    std::set<std::string> failures;
    if (const THoriz* plan = Plan())
        for (const auto& junction : plan->InterSectionList) {
            bool failed = false;
            for (const TJunctionMessage& m : junction->MessageList)
                if (m.Kind == 2 && !m.Text.empty()) {
                    failures.insert(m.Text);
                    failed = true;
                }
            if (failed)
                failures.insert(TranslateTextFmt("Ο υπολογισμός του κόμβου %s απέτυχε.", {junction->Name}));
        }
    const std::string& shown = CurrentMsgArray()[3].s;
    const auto tells = [&shown](const std::set<std::string>& Failures) {
        return std::any_of(Failures.begin(), Failures.end(),
                           [&shown](const std::string& f) { return shown.find(f) != std::string::npos; });
    };
    if (!shown.empty() && tells(FJunctionFailures) && !tells(failures))
        ClearMsg(3);
    FJunctionFailures = std::move(failures);
}

void TOrizForm::CalculateNewRoads(const std::vector<TRoad*>& Roads)
{
    StartOrizSession();
    for (TRoad* road : Roads) {
        road->AutoCalculate = true;
        road->UnCalculate();
        road->CalculateWithJunctions();
    }
    EndOrizSession();
}

void TOrizForm::NewItemComplete(TGrxItem& Item, int32_t Kind)
{
    if (auto* road = dynamic_cast<TRoad*>(&Item); road && (Kind == RoadAppend || Kind == RoadCircle))
        CalculateNewRoads({road});
}

void TOrizForm::ItemPointComing(TGrxItem& Item)
{
    if (!dynamic_cast<TIntersection*>(&Item))
        return;
    StartOrizSession();
    FJunctionPlaceSession = true;
}

void TOrizForm::ItemPointTaken()
{
    if (!std::exchange(FJunctionPlaceSession, false))
        return;
    EndOrizSession();
    // A junction the place built, or built again, that failed.
    if (const THoriz* plan = Plan())
        for (const auto& junction : plan->InterSectionList)
            if (junction->OrizSession == PlanSessionCounter)
                for (const TJunctionMessage& m : junction->MessageList)
                    if (m.Kind == 2) {
                        AddMsg(m.Text, 3);
                        return;
                    }
}

void TOrizForm::InsertionCompleted(TGrxItem& Item, int32_t Kind)
{
    EndTerrainLineEdit(Item);
    SayWhyUncalculated(Item);
    if (auto* station = dynamic_cast<TDiaPlace*>(&Item); station && Kind == 0)
        if (TRoad* road = station->Road())
            StartDiaplaceTool(0, "Νέα Διατομή", road);
    // A new diverge or merge makes its branch without cross-section
    // stations (its dialog can change the branch's geometry while it has
    // none): the user is told where they come from.
    if (auto* inter = dynamic_cast<TInterchange*>(&Item)) {
        SayBranchHasNoStations(*inter);
        SayWhyBranchUncalculated(*inter);
    }
    // What a new culvert or parcel item is, in the messages, as the road
    // commands say what they made.
    if (auto* culvert = dynamic_cast<TOrzTexniko*>(&Item); culvert && Kind == 0) {
        const TRoad* road = culvert->Road();
        AddOrizMessage(TranslateTextFmt("Νέο τεχνικό «%s» στη Χ.Θ. %s.",
                                        {culvert->Name(),
                                         StationTextDec(culvert->KmPos() + (road ? road->StartKilometer() : 0))}),
                       nullptr, true);
    }
    if (auto* parcel = dynamic_cast<parcels::TKthma*>(&Item); parcel && Kind == 0)
        AddOrizMessage(parcel->Name().empty()
                           ? TranslateTextFmt("Νέο κτήμα: εμβαδό %.2f m².", {parcel->CalcSurface()})
                           : TranslateTextFmt("Νέο κτήμα «%s»: εμβαδό %.2f m².", {parcel->Name(), parcel->CalcSurface()}),
                       nullptr, true);
    else if (auto* zone = dynamic_cast<parcels::TKthmPolygon*>(&Item); zone && Kind == 0)
        AddOrizMessage(TranslateTextFmt("Νέο στοιχείο κτηματολογίου: %s.", {zone->ObjectName(false, {})}),
                       nullptr, true);
}

void TOrizForm::SayWhyBranchUncalculated(const TInterchange& Interchange)
{
    // The interchange's calculation says what it did, not what its branch
    // met: a branch left uncalculated (a radius its clothoids cannot take)
    // gives its own reasons in the messages, and the first in the status
    // bar, after the note on its stations.
    const TRoad* branch = Interchange.DivergeRoad();
    if (!branch || branch->Calculated)
        return;
    const std::string shown = MessagesText();
    for (const TRoadMessage& m : branch->RoadMsg)
        if (shown.find(m.Text) == std::string::npos)
            AddOrizMessage(m.Text, m.Event.get(), true);
    SayWhyUncalculated(*branch);
}

void TOrizForm::SayBranchHasNoStations(const TInterchange& Interchange)
{
    const TRoad* branch = Interchange.DivergeRoad();
    if (!branch || !branch->DiaPlaceList.empty())
        return;
    const std::string text = BranchWithoutStationsNote(*branch);
    // Once, whichever of the command's end and its calculation's end comes
    // last (a calculation that ends later clears the messages before).
    if (MessagesText().find(text) == std::string::npos)
        AddOrizMessage(text, nullptr, true);
    AddMsg(text, 3);
    FBranchNotes.insert(text);
}

void TOrizForm::ForgetBranchNotesGone()
{
    if (FBranchNotes.empty())
        return;
    // The notes that still hold: branches of the plan without stations.
    std::set<std::string> holding;
    if (const THoriz* plan = Plan())
        for (const auto& inter : plan->InterChangeList)
            if (const TRoad* branch = inter->DivergeRoad(); branch && branch->DiaPlaceList.empty())
                holding.insert(BranchWithoutStationsNote(*branch));
    for (auto it = FBranchNotes.begin(); it != FBranchNotes.end();) {
        if (holding.contains(*it)) {
            ++it;
            continue;
        }
        RemoveOrizMessage(*it);
        if (CurrentMsgArray()[3].s == *it)
            ClearMsg(3);
        it = FBranchNotes.erase(it);
    }
}

void TOrizForm::mi_ImageFromWMSClick()
{
    // The frame is drawn as a rectangle of mode 6, which hands it to the
    // map-image service and is thrown away.
    InsertDrawingItem(DrawingLineKind, 6, "Νέα εικόνα");
}

void TOrizForm::mi_SweptLibraryClick()
{
    int side = 0;
    if (VehicleWindowCommand)
        VehicleWindowCommand(*this, VehicleLibrary, side);
}

TRoad* TOrizForm::SweptPathRoad()
{
    TRoad* road = VehicleWindowCommand ? CurrentRoadOrSelect(false).Road : nullptr;
    if (road && !road->Calculated) {
        ShowMessageBox(TranslateText("Ο δρόμος δεν είναι υπολογισμένος."), TMsgKind::Error);
        return nullptr;
    }
    return road;
}

void TOrizForm::mi_CalcSweptBothClick()
{
    int side = 0;
    // The swept paths are lines of the road: what they change is one step of
    // the command's name.
    if (TRoad* road = SweptPathRoad(); road && VehicleWindowCommand(*this, VehicleSweptPath, side) && SweptPathCommand)
        KeepRoadComputation(*this, *road, "Υπολογισμός Τροχιών", [road, side] { SweptPathCommand(*road, side); });
}

void TOrizForm::BeginVehiclePlacement()
{
    int side = 0;
    if (TRoad* road = SweptPathRoad(); road && VehicleWindowCommand(*this, VehiclePlacement, side))
        StartDiaplaceTool(3, "Τοποθέτηση οχήματος", road);
}

void TOrizForm::mi_NewTexnikoClick()
{
    if (!Plan() || !FGrx)
        return;
    TRoad* road = CalculatedRoadOrSelect();
    if (!road)
        return;
    if (!StartNewItem(false))
        return;
    // The culvert takes its number when it is placed: one given up leaves
    // the project's counter as it was.
    TOrzTexniko* culvert = road->NewTexniko(false);
    if (!culvert)
        return;
    culvert->SelectItem();
    FGrx->SetCurrentItem(culvert);
    BeginInsertItem(0, TranslateText("Νέο τεχνικό"));
    // A culvert whose placing did not begin (the plan did not take it as
    // its current item, or it refused to start) goes at once: the road
    // keeps no culvert without a place.
    if (FGrx->PreviewMode)
        return;
    for (const auto& t : road->Texnika)
        if (t.get() == culvert) {
            FGrx->ClearSelected();
            culvert->DeleteItem();
            break;
        }
}

bool TOrizForm::JunctionRoadsCalculated()
{
    if (!FLink)
        return false;
    // A junction is placed only where two calculated roads cross: the
    // visible roads not calculated yet (a road just typed) are calculated
    // first, in one undo step; one left uncalculated (its calculation
    // undone, or failed) is named.
    const std::vector<TRoad*> roads = FLink->PlanRoads();
    std::vector<TRoad*> visible, pending;
    for (size_t i = 0; i < roads.size(); ++i)
        if (roads[i] && FLink->RoadVisible(static_cast<int32_t>(i))) {
            visible.push_back(roads[i]);
            if (!roads[i]->Calculated && roads[i]->AutoCalculate && roads[i]->PICount() >= 2)
                pending.push_back(roads[i]);
        }
    if (!pending.empty()) {
        StartOrizSession();
        TUndo* undo = GetUndo();
        // A calculation that leaves what Save writes as it was (a road that
        // still does not calculate) is no step, and marks nothing.
        if (undo) {
            undo->NewCheckedBlock(TranslateText("Επανυπολογισμός Δρόμου"), true);
            for (TRoad* road : pending)
                undo->AddAction(atModified, road);
        }
        for (TRoad* road : pending)
            road->CalculateWithJunctions();
        if (undo)
            undo->BlockDone();
        EndOrizSession();
        if (Project)
            Project->Change();
        if (FGrx)
            FGrx->ChangeWorld();
    }
    std::string uncalculated;
    int calculated = 0;
    for (TRoad* road : visible) {
        if (road->Calculated)
            ++calculated;
        else
            uncalculated += (uncalculated.empty() ? "" : ", ") + road->Name();
    }
    if (calculated < 2) {
        std::string text = TranslateText("Ο κόμβος τοποθετείται όπου τέμνονται δύο υπολογισμένοι ορατοί δρόμοι.");
        if (!uncalculated.empty())
            text += "\n" + TranslateTextFmt("Δεν είναι υπολογισμένοι: %s", {uncalculated});
        ShowMessageBox(text, TMsgKind::Error);
        return false;
    }
    if (!uncalculated.empty())
        AddOrizMessage(TranslateTextFmt("Δεν είναι υπολογισμένοι και δεν δέχονται κόμβο: %s", {uncalculated}), nullptr,
                       true);
    return true;
}

void TOrizForm::mi_NewIntersectionClick(bool Connected)
{
    if (!Plan() || !FGrx || !JunctionRoadsCalculated())
        return;
    if (!StartNewItem(false))
        return;
    TIntersection* x = Plan()->NewInterSection(Connected);
    if (!x)
        return;
    if (Connected) {
        x->ConnectedRoad = true;
        x->DefaultOptions();
    }
    x->SelectItem();
    FGrx->SetCurrentItem(x);
    BeginInsertItem(0, TranslateText(Connected ? "Νέα πρόσβαση κυκλικού κόμβου" : "Νέος ισόπεδος κόμβος"));
}

void TOrizForm::NewDiaplatClick(int ParId, const char* Caption)
{
    if (!Plan() || !FGrx)
        return;
    TRoad* road = StartNewItemOn(CurrentRoadOrSelect(false).Road);
    if (!road)
        return;
    TDiaplat* widening = road->NewDiaplat(ParId);
    if (!widening)
        return;
    widening->SelectItem();
    FGrx->SetCurrentItem(widening);
    BeginInsertItem(0, TranslateText(Caption));
}

void SetCircularRoadWidths(TRoad& Road)
{
    TRoadOptions& o = Road.Options;
    const TGradeOptions& g = Road.GradeOptions;
    o.UniDirectional = true;
    o.SameDirection = true;
    o.PlatosLeft = g.RingWidth / 2 + g.InnMargin;
    o.PlatosRight = g.RingWidth / 2 + g.Margin;
    o.ErismaLeft = g.Apron;
    o.ErismaRight = g.Shoulder;
    o.LeaLeft = g.InnMargin;
    o.LeaRight = g.Margin;
    o.PlatosCircLeft = o.PlatosLeft - o.LeaLeft;
    o.PlatosCircRight = o.PlatosRight - o.LeaRight;
    o.CircLane = std::min(o.PlatosCircLeft, o.PlatosCircRight);
}

void TOrizForm::mi_NewCircularRoadClick()
{
    if (!StartNewItem(true))
        return;
    TRoad& road = *Plan()->NewRoad(true);
    if (TRoadSet* set = road.GetRoadSet())
        set->AutoUpdateSecToOriz = false;
    SetCircularRoadWidths(road);
    BeginNewRoad(road, RoadCircle);
}

void TOrizForm::DeSelectRoad()
{
    if (!FGrx)
        return;
    FGrx->ClearSelected();
    SelectionChanged();
    if (TInspector2Form* inspector = GetInspectorForm())
        inspector->Refill();
}

void TOrizForm::mi_DeCalcRoadClick()
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    road->AutoCalculate = false;
    if (!road->Calculated)
        return;
    StartOrizSession();
    TUndo* undo = GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Αναίρεση υπολογισμού δρόμου"));
        undo->AddAction(atModified, road);
    }
    road->AutoCalculate = false;
    road->UnCalculate();
    if (const auto& mark = RoadServices().MarkForRecalcInterchanges)
        mark(*road);
    if (undo)
        undo->BlockDone();
    EndOrizSession();
    DeSelectRoad();
}

TRoad* TOrizForm::CalculatedRoadOrSelect()
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (road && !road->Calculated) {
        ShowMessageBox(TranslateText("Ο δρόμος δεν είναι υπολογισμένος."), TMsgKind::Error);
        return nullptr;
    }
    return road;
}

void TOrizForm::mi_PiknClick()
{
    if (TRoad* road = CalculatedRoadOrSelect())
        DoPiknosi(*road);
}

void TOrizForm::DoPiknosi(TRoad& Road)
{
    IdleAction();
    if (FGrx)
        FGrx->ClearSelected();
    SelectionChanged();
    TUndo* undo = GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Πύκνωση διατομών"));
        undo->AddAction(atModified, &Road);
    }
    Road.Piknosi(-1, -1);
    Road.CalculateLseDiagrams();
    Road.ShowRoadMessages();
    Road.UpdateBuildInfo();
    if (undo)
        undo->BlockDone();
    if (FGrx)
        FGrx->ChangeWorld();
}

void TOrizForm::mi_unPiknClick()
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (!road || !FGrx)
        return;
    FGrx->ClearSelected();
    SelectionChanged();
    TUndo* undo = GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Διαγραφή διατομών#HOR#"));
        undo->AddAction(atModified, road);
    }
    road->DiaPlaceList.clear();
    road->AutoDiaPlace = false;
    if (undo)
        undo->BlockDone();
    if (Project)
        Project->Change();
    FGrx->ChangeWorld();
}

void TOrizForm::mi_NextInvlalidDiaplClick()
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (!road || !FGrx)
        return;
    const auto& list = road->DiaplatList;
    const int count = static_cast<int>(list.size());
    int start = 0;
    if (auto* current = dynamic_cast<TDiaplat*>(FGrx->CurrentItem()))
        if (const int i = road->IndexOfDiaplat(current); i >= 0)
            start = i + 1;
    TDiaplat* found = nullptr;
    for (int i = start; i < count && !found; ++i)
        if (!list[static_cast<size_t>(i)]->Valid)
            found = list[static_cast<size_t>(i)].get();
    for (int i = 0; i < std::min(start, count) && !found; ++i)
        if (!list[static_cast<size_t>(i)]->Valid)
            found = list[static_cast<size_t>(i)].get();
    if (!found) {
        ShowMessageBox(TranslateText("Δεν βρέθηκαν ανενεργές διαπλατύνσεις."), TMsgKind::Information);
        return;
    }
    FGrx->ClearSelected();
    found->SelectItem();
    SelectionChanged();
}

}  // namespace vialtro
