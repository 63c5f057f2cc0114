/*
 * Carries out the plan menu's commands on roads and drawing lines: ramps, merging, inverting and
 * breaking roads, copying between roads and drawing lines, the web map and the shift of the
 * project. Each command takes its input from the form's selection, current road or view and
 * returns without change when something it needs is missing. The work on roads is handed to the
 * plan, while new drawing lines go through LineThrough, which records them. Commands that make
 * roads from lines wrap the work in a TImportStep, which has to exist before the first road is
 * made. Those that alter the project end by refreshing the form, and the last function hangs the
 * entries on menus that already exist.
 */
#include "road/road.h"
#include "road/road_pi.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"

#include "plan/ui/junction_commands.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/grx.h"
#include "plan/ui/import_step.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/road_commands.h"
#include "plan/ui/small_plan_dialogs.h"
#include "ui/controls/string_split.h"
#include "profile/model/lse.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

namespace {

std::string Tr(const char* Text) { return TranslateText(Text); }

// Null when the form has no project or its plan is of another type, so a non-null result also
// proves that Form.Project is set. Callers rely on that.
THoriz* PlanOf(TOrizForm& Form) { return Form.Project ? dynamic_cast<THoriz*>(Form.Project->Horiz.get()) : nullptr; }

template <class T>
std::vector<T*> SelectedOf(TOrizForm& Form)
{
    // The result is a separate list in selection order, so a command may change the selection
    // while it loops over it. Items of other types are left out, and without a view the list is
    // empty.
    std::vector<T*> list;
    if (const TGrx* g = Form.Grx())
        for (int i = 0; i < g->SelectedCount(); ++i)
            if (auto* item = dynamic_cast<T*>(g->SelectedAt(i)))
                list.push_back(item);
    return list;
}

void Redraw(TOrizForm& Form)
{
    if (Form.Project)
        Form.Project->Change();
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

// A new line of the layer through the points, with their arcs.
// The new line is one step of the plan's history.
void LineThrough(TOrizForm& Form, TDrawingLayer& Layer, const TDrawPntArray& Points)
{
    TDrawingLine* line = Layer.NewLine();
    // A bulge of zero means a straight piece and is not assigned. The limits are reckoned once,
    // after the last vertex.
    for (const TDrawPnt& p : Points)
        if (TDrawingVertexR* v = line->AddPoint(-1, p.X, p.Y, p.Z, false); v && p.Bulge != 0)
            v->AssignBulge(p.Bulge);
    line->ReCalcLimits();
    // With a history the new line is undoable; without one the project is marked changed directly,
    // so that the line is not lost on closing.
    if (TUndo* undo = Form.GetUndo()) {
        undo->NewBlock(Tr("Νέα γραμμή"));
        undo->AddAction(atCreated, line);
        undo->BlockDone();
    } else if (Form.Project) {
        Form.Project->MarkChanged();
    }
}

// Only X and Y are filled in; height and bulge keep the defaults of TDrawPnt.
TDrawPntArray PointsOf(const std::vector<std::pair<double, double>>& XY)
{
    TDrawPntArray points;
    points.reserve(XY.size());
    for (const auto& [x, y] : XY) {
        TDrawPnt p;
        p.X = x;
        p.Y = y;
        points.push_back(p);
    }
    return points;
}

TDrawingLayer* CurrentLayer(TOrizForm& Form)
{
    TDrawing* drawing = Form.GetDrawing();
    return drawing ? drawing->CurrentLayer() : nullptr;
}

TDrawingLayer* DefaultLayer(TOrizForm& Form)
{
    TDrawing* drawing = Form.GetDrawing();
    return drawing ? drawing->GetDefaultLayer() : nullptr;
}

// A line of the road turned into points at the step, arcs kept.
void CopyLine(TOrizForm& Form, TParLine& Line, double Step)
{
    // Lines made from a road's axis or parallels go to the default layer, while the copies of PIs
    // and stations go to the current one.
    TDrawingLayer* layer = DefaultLayer(Form);
    if (!layer)
        return;
    TDrawPntArray points;
    Line.MakePolyline(points, Step, true);
    if (points.empty())
        return;
    LineThrough(Form, *layer, points);
    Redraw(Form);
}

}  // namespace

void CreateRampsCommand(TOrizForm& Form, bool Loop)
{
    THoriz* plan = PlanOf(Form);
    const TGrx* g = Form.Grx();
    if (!plan || !g)
        return;
    const std::vector<TRoad*> roads = SelectedOf<TRoad>(Form);
    // Both counts are needed. A road and a text give 2 selected but 1 road, and two roads with a
    // text give 3 selected and 2 roads; either way the command is refused.
    if (g->SelectedCount() != 2 || roads.size() != 2) {
        ShowMessageBox(Tr("Δεν έχετε επιλέξει 2 δρόμους."), TMsgKind::Error);
        return;
    }
    plan->FindRoadInterchanges(*roads[0], *roads[1], Loop);
    Redraw(Form);
}

void MergeRoadsCommand(TOrizForm& Form)
{
    THoriz* plan = PlanOf(Form);
    if (!plan || !Form.Grx())
        return;
    // The whole selection is passed on, not just its roads, so what can be joined is decided by
    // the plan.
    plan->ConcatenateSelectedRoads(SelectedOf<TCloneable>(Form));
    Form.SelectionChanged();
    Redraw(Form);
}

void InvertRoadCommand(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    THoriz* plan = PlanOf(Form);
    if (!road || !plan)
        return;
    std::string question;
    // When the road's LseBuildNo is lower than the profile's, say 3 against 4, a notice is put in
    // front of the question. The user can still go on.
    if (auto* lse = dynamic_cast<TLse*>(Form.Project->LseByRoadSetId(road->RoadSetID));
        lse && road->BuildInfo.LseBuildNo < lse->BuildInfo.LseBuildNo)
        question = Tr("Το διάγραμμα ερυθράς είναι προγενέστερο αυτού της Μηκοτομής.");
    question += Tr("Θέλετε να γίνει αντιστροφή του δρόμου;");
    if (ShowMessageBoxEx(question, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    // Nothing is touched until the user has answered yes. The selection is then emptied and the
    // form told of it before the road is turned, and told again afterwards.
    Form.IdleAction();
    if (Form.Grx())
        Form.Grx()->ClearSelected();
    Form.SelectionChanged();
    // The network records what it turns in this block.
    TUndo* undo = Form.GetUndo();
    // The block is opened and closed around InvertRoad alone. Without a history the road is still
    // turned, only not as an undoable step.
    if (undo)
        undo->NewBlock(Tr("Αντιστροφή δρόμου"));
    plan->InvertRoad(*road);
    if (undo)
        undo->BlockDone();
    Form.SelectionChanged();
    Redraw(Form);
}

void BreakRoadCommand(TOrizForm& Form)
{
    THoriz* plan = PlanOf(Form);
    TGrx* g = Form.Grx();
    if (!plan || !g)
        return;
    // The question comes before IdleAction, so answering no also leaves a command in progress as
    // it was.
    if (ShowMessageBoxEx(Tr("Θέλετε να γίνει διάσπαση του δρόμου;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    Form.IdleAction();
    plan->BreakRoadOnDiaplace(*g);
    Form.SelectionChanged();
    Redraw(Form);
}

void CopyRoadPIsToDrawingLine(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    TDrawingLayer* layer = CurrentLayer(Form);
    // A road without PIs is refused here, as LineThrough would otherwise add and record a line
    // with no vertices.
    if (!road || !layer || road->PICount() == 0)
        return;
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < road->PICount(); ++i)
        xy.emplace_back(road->iPI(i)->X, road->iPI(i)->Y);
    LineThrough(Form, *layer, PointsOf(xy));
    Redraw(Form);
}

void CopyStationPointsToDrawingLine(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    TDrawingLayer* layer = CurrentLayer(Form);
    if (!road || !layer)
        return;
    if (road->DiaPlaceList.empty()) {
        ShowMessageBox(Tr("Δεν υπάρχουν διατομές στον δρόμο."), TMsgKind::Error);
        return;
    }
    std::vector<std::pair<double, double>> xy;
    // The stations are joined by straight pieces, so a curve of the road comes out as chords
    // between neighbouring stations.
    for (const auto& station : road->DiaPlaceList)
        xy.emplace_back(station->X, station->Y);
    LineThrough(Form, *layer, PointsOf(xy));
    Redraw(Form);
}

void CopyRoadAxisToDrawingLine(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road) {
        ShowMessageBox(Tr("Πρέπει να επιλέξετε ένα δρόμο."), TMsgKind::Warning);
        return;
    }
    TParLine* axis = road->ParLineByID(0);
    if (!axis)
        axis = road->NewParLine(0);
    if (axis)
        CopyLine(Form, *axis, 1.0);
}

void CopyParallelToDrawingLine(TOrizForm& Form)
{
    // The current item counts, not the whole selection. Anything other than a road's line is
    // passed over without a message. The step is 0.5, half that of the axis.
    if (auto* line = Form.Grx() ? dynamic_cast<TParLine*>(Form.Grx()->CurrentItem()) : nullptr)
        CopyLine(Form, *line, 0.5);
}

void RoadsFromDrawingLines(TOrizForm& Form)
{
    THoriz* plan = PlanOf(Form);
    if (!plan)
        return;
    // The new roads, with what their calculation makes, are one step.
    TImportStep step(*Form.Project);
    // The last vertex taken, over all the lines.
    double lastX = -999999, lastY = -999999;
    std::vector<TRoad*> made;
    int skipped = 0;
    // A line with arcs is counted and left out before a road is made for it, so it leaves no empty
    // road behind.
    for (TDrawingLine* line : SelectedOf<TDrawingLine>(Form)) {
        if (line->HasBulges()) {
            ++skipped;
            continue;
        }
        TRoad* road = plan->NewRoad(true);
        if (!road)
            continue;
        for (int i = 0; i < line->Count(); ++i) {
            const double x = line->GetPointX(i), y = line->GetPointY(i);
            // A vertex is dropped only when both coordinates match the last one taken. From (0,0),
            // (100,0), (100,0), (100,50) the road gets three PIs: the second (100,0) is dropped,
            // while (100,50) stays because its Y differs.
            if (std::abs(x - lastX) <= 0.00001 && std::abs(y - lastY) <= 0.00001)
                continue;
            TRoadPI* pi = road->NewPI(-1);
            pi->X = x;
            pi->Y = y;
            // The position and the curve type are set before DefaultElements is called, so it
            // finds them in place.
            pi->KorType = road->Options.KorType;
            pi->DefaultElements();
            lastX = x;
            lastY = y;
        }
        made.push_back(road);
    }
    // The calculation's session begins with the messages emptied: the lines
    // left out are said after it.
    Form.CalculateNewRoads(made);
    // Finish comes after the calculation, so the profiles and sections it makes fall inside the
    // step. With false, a run in which every line was left out does not mark the project on that
    // account.
    step.Finish(Tr("Μετατροπή") + " " + Tr("σε Πολυγωνική Δρόμου"), false);
    for (int i = 0; i < skipped; ++i)
        Form.AddOrizMessage(Tr("Μία γραμμή έχει τόξα και παραλείπεται."), nullptr, true);
    Redraw(Form);
}

void RoadsFromDrawingLineAxes(TOrizForm& Form)
{
    THoriz* plan = PlanOf(Form);
    if (!plan)
        return;
    TImportStep step(*Form.Project);
    // The import's result is not needed here: the step finds the new roads by itself, by comparing
    // the plan's list with the one it noted.
    for (TCloneable* item : SelectedOf<TCloneable>(Form))
        plan->ImportRoadFromDrawingLine(item);
    step.Finish(Tr("Δημιουργία πολυγωνικής από άξονα"), false);
    Redraw(Form);
}

void ShowInWebMap(TOrizForm& Form, double X, double Y)
{
    // A selection overrides the point passed in. The place is the mean of the centres of the
    // items' bounding boxes: with X extents 0 to 10 and 20 to 40 the centres are 5 and 30, which
    // gives 17.5.
    if (const TGrx* g = Form.Grx(); g && g->SelectedCount() > 0) {
        double sx = 0, sy = 0;
        for (int i = 0; i < g->SelectedCount(); ++i) {
            const TGrxItem* item = g->SelectedAt(i);
            sx += (item->GetminX() + item->GetmaxX()) / 2;
            sy += (item->GetminY() + item->GetmaxY()) / 2;
        }
        X = sx / g->SelectedCount();
        Y = sy / g->SelectedCount();
    }
    // Stops NaN or infinite coordinates, for instance from an item without proper limits, before
    // an address is built from them.
    if (!std::isfinite(X) || !std::isfinite(Y))
        return;
    // Only a web address goes to the desktop, never a file or a program.
    const std::string address = MapAddressAt(X, Y);
    // With position 0, rfind can match only at the very start, so an address that merely contains
    // the prefix further on is not opened.
    if (address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0)
        OpenWithSystem(address);
}

void ShowViewInWebMap(TOrizForm& Form)
{
    TGrx* g = Form.Grx();
    if (!g)
        return;
    double x = 0, y = 0;
    // The middle of the window is turned into world coordinates. A view that has no size yet has
    // no middle pixel, so its stored position is used instead.
    if (g->ContextWidth() > 0 && g->ContextHeight() > 0)
        g->PixelToWorld(g->ContextWidth() / 2.0, g->ContextHeight() / 2.0, x, y);
    else
        g->GetViewPosition(x, y);
    ShowInWebMap(Form, x, y);
}

namespace {

// A road's line the plan has selected, named by its road and id: the shift
// builds the road's lines again, and the line of that id is selected anew.
struct TSelectedRoadLine {
    TViewItemRef<TGrxItem> Road;
    int32_t Id = 0;
    bool Current = false;
};

std::vector<TSelectedRoadLine> SelectedRoadLines(TGrx& View)
{
    std::vector<TSelectedRoadLine> lines;
    // Only lines that belong to a road are noted, since the road and the id are what finds them
    // again. The current item is flagged so that it can be made current once more.
    for (TGrxItem* item : View.SelectedItems)
        if (auto* line = dynamic_cast<TParLine*>(item); line && line->Road())
            lines.push_back({line->Road(), line->ID, View.CurrentItem() == item});
    return lines;
}

void SelectRoadLinesAgain(TGrx& View, const std::vector<TSelectedRoadLine>& Lines)
{
    for (const TSelectedRoadLine& kept : Lines) {
        auto* road = dynamic_cast<TRoad*>(kept.Road.get());
        // A road that is gone, or that no longer has a line of this id, is skipped, and the rest
        // are still selected.
        TParLine* line = road ? road->ParLineByID(kept.Id) : nullptr;
        if (!line)
            continue;
        if (!line->GetSelected())
            line->SelectItem();
        if (kept.Current)
            View.SetCurrentItem(line);
    }
}

}  // namespace

void ShiftProjectCommand(TOrizForm& Form)
{
    // The selected lines are noted after the drawing of a road has been left and before the shift,
    // because the old line objects cannot be relied on afterwards.
    TTranslateProjectForm dialog(&Form);
    if (Form.ShowModal(dialog) == QDialog::Accepted && Form.Project) {
        // A road being drawn is left first, as Escape leaves it: the shift
        // would move it half made.
        Form.IdleAction();
        const std::vector<TSelectedRoadLine> lines = Form.Grx() ? SelectedRoadLines(*Form.Grx()) : std::vector<TSelectedRoadLine>{};
        // Every offset must be a number before anything moves.
        bool numbers = true;
        // All three fields are checked, and one bad value refuses the whole shift, so the project
        // is never moved along some axes only. The finite test also turns away values such as
        // infinity that may read as numbers.
        for (const QLineEdit* edit : {dialog.edXOfs, dialog.edYOfs, dialog.edZOfs}) {
            double value = 0;
            numbers = numbers && TryReadNumber(edit->text().trimmed().toStdString(), value) && std::isfinite(value);
        }
        if (numbers) {
            ApplyProjectTranslation(dialog, *Form.Project);
            if (Form.Grx())
                SelectRoadLinesAgain(*Form.Grx(), lines);
            Form.SelectionChanged();
        } else
            ShowMessageBox(Tr("Μη αποδεκτός αριθμός."), TMsgKind::Error);
    }
    // The view is repainted on every path, even when the dialog is cancelled or a number is
    // refused.
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

void AddJunctionCommandEntries(TOrizForm& Form, QMenu& Road)
{
    const auto entry = [&Form](QMenu* Menu, const char* Name, const char* Caption, TPlanCommand Command) {
        return AddPlanCommandEntry(Form, *Menu, Name, Caption, Command);
    };
    // The submenus are looked up by object name, so they must have been added to the road menu
    // before this call. One that is not found is skipped with its entries.
    if (QMenu* junctions = Road.findChild<QMenu*>("mi_Intersections")) {
        junctions->addSeparator();
        // A menu command receives only the form, so these small functions fix the Loop argument:
        // true for loops, false for direct ramps.
        entry(junctions, "mi_CreateLoop", "Εισαγωγή Βρόχων", [](TOrizForm& f) { CreateRampsCommand(f, true); });
        entry(junctions, "mi_InterCreateDirectRamp", "Εισαγωγή Απευθείας Κλάδων",
              [](TOrizForm& f) { CreateRampsCommand(f, false); });
    }
    if (QMenu* tools = Road.findChild<QMenu*>("mi_RoadTools")) {
        tools->addSeparator();
        entry(tools, "mi_MergeRoads", "Ένωση Δρόμων", MergeRoadsCommand);
        entry(tools, "mi_InvertRoad", "Αντιστροφή Δρόμου", InvertRoadCommand);
        entry(tools, "mi_RoadPolyToDrawingLine", "Αντιγραφή Πολυγωνικής σε Γραμμή Σχεδίου", CopyRoadPIsToDrawingLine);
        entry(tools, "mi_RoadAxisToDrawingLine", "Αντιγραφή Άξονα σε Γραμμή Σχεδίου (ανα διατομή)",
              CopyStationPointsToDrawingLine);
        entry(tools, "mi_RoadAxisToDrawingLine2", "Αντιγραφή Άξονα σε Γραμμή Σχεδίου (ανα μέτρο)",
              CopyRoadAxisToDrawingLine);
        entry(tools, "mi_OpenGoogleMaps", "Εμφάνιση στον Χάρτη", ShowViewInWebMap);
    }
}

}  // namespace vialtro
