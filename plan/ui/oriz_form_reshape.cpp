/*
 * Runs four commands that change the current road of the plan window, which is passed in and holds
 * the state they share. Each command finds its road, returns early if the road cannot take the
 * change, fills a dialog with defaults and goes on only when the dialog is accepted. Three of them
 * then work between StartOrizSession and EndOrizSession, so an early return has to come before the
 * session starts. The parallel line is made inside an undo block instead. All four end in Refresh.
 */
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "plan/ui/oriz_form_reshape.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "ui/line_edit_numbers.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/ring_form.h"
#include "plan/ui/small_plan_dialogs.h"
#include "road/horiz.h"
#include "road/road_reshape.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The view after a command changed a road.
void Refresh(TOrizForm& Plan)
{
    Plan.SelectionChanged();
    if (TGrx* g = Plan.Grx())
        g->ChangeWorld();
}

}  // namespace

void DetourRoad(TOrizForm& Plan)
{
    TRoad* road = Plan.CurrentRoadOrSelect(false).Road;
    if (!road || road->PICount() < 2)
        return;
    if (const auto* horiz = Plan.Project ? dynamic_cast<const THoriz*>(Plan.Project->Horiz.get()) : nullptr) {
        // Only the returned count matters here; the two junction pointers are there because the
        // call needs them. Without a horizontal plan the check is skipped.
        TIntersection *first = nullptr, *last = nullptr;
        if (horiz->GetIntersectionsWithSecRoad_Connected(road, first, last) > 0)
            return;
    }
    TRoadDeflectionForm form(&Plan);
    // Index -1 is the last vertex, so ends at 0 and 800 give 400 as the default station.
    SetEditReal(form.edXth, (road->iPI(0)->KKiloPos + road->iPI(-1)->KKiloPos) / 2);
    SetEditReal(form.edR, 200);
    SetEditReal(form.edDeflection, 7);
    if (Plan.ShowModal(form) != QDialog::Accepted)
        return;
    const double xth = EditReal(form.edXth), radius = EditReal(form.edR), shift = EditReal(form.edDeflection);
    Plan.IdleAction();
    if (TGrx* g = Plan.Grx())
        g->ClearSelected();
    Plan.SelectionChanged();
    // Inside a calculation run, so that a road the new curves leave
    // uncalculated says so in the messages.
    Plan.StartOrizSession();
    CreateConnectedBreak(*road, xth, radius, shift, false, nullptr);
    Plan.EndOrizSession();
    Refresh(Plan);
}

void RotateNextTangentCommand(TOrizForm& Plan)
{
    TGrx* g = Plan.Grx();
    TRoad* road = g ? Plan.CurrentRoadOrSelect(false).Road : nullptr;
    if (!road)
        return;
    // The side runs from vertex k to k + 1, so the last vertex has none: with 4 vertices k may be
    // 0 to 2.
    const int k = g->CurrentData.Item;
    const int n = road->PICount();
    if (k < 0 || k + 1 >= n)
        return;
    TRoadRotateTangentForm form(&Plan);
    SetEditReal(form.edAngle, 1);
    form.SetRotateFrom(RotateAboutCurrentCentre);
    if (k == 0) {
        form.RotateFromItems[RotateAboutCurrentCentre]->setEnabled(false);
        form.SetRotateFrom(RotateAboutNextCentre);
    }
    // The side ends at the last vertex. With 3 vertices and k = 1 the current centre stays chosen;
    // with 2 vertices and k = 0 both centres are disabled.
    if (k + 2 == n) {
        form.RotateFromItems[RotateAboutNextCentre]->setEnabled(false);
        // A single side has neither centre: its middle instead of a pivot
        // that cannot be used.
        if (k == 0)
            form.SetRotateFrom(RotateAboutSideMiddle);
    }
    if (Plan.ShowModal(form) != QDialog::Accepted)
        return;
    Plan.StartOrizSession();
    RotateNextTangent(*road, k, EditReal(form.edAngle), form.RotateFrom());
    Plan.EndOrizSession();
    Refresh(Plan);
}

void RingProfile(TOrizForm& Plan)
{
    TRoad* road = Plan.CurrentRoadOrSelect(false).Road;
    if (!road || road->PICount() < 1)
        return;
    // A reference into the road: StoreFormData below writes straight to its options, so it must
    // wait until the dialog is accepted.
    TGradeOptions& g = road->GradeOptions;
    double height = g.Height;
    if (!g.RoundAbout) {
        // A ring without its profile yet starts at the ground.
        auto* terrains = Plan.Project ? dynamic_cast<TTerrainSet*>(Plan.Project->TerrainSet.get()) : nullptr;
        double z = 0;
        // With no current terrain, or no height at that point, the stored height stays as the
        // default.
        if (TTerrain* terrain = terrains ? terrains->CurrentTerrain : nullptr;
            terrain && terrain->GetZFromXY(road->iPI(0)->X, road->iPI(0)->Y, z))
            height = z;
    }
    TRoundAboutProfileForm form(&Plan);
    form.FillFormData(g, height);
    if (Plan.ShowModal(form) != QDialog::Accepted)
        return;
    // The profile update takes no arguments, so the options have to be stored before it runs.
    form.StoreFormData(g);
    Plan.StartOrizSession();
    road->UpdateRoundAboutProfile();
    Plan.EndOrizSession();
    Refresh(Plan);
}

void NewParLineDialog(TOrizForm& Plan, bool OnAxis)
{
    TGrx* g = Plan.Grx();
    TParLine* beside = g ? dynamic_cast<TParLine*>(g->CurrentItem()) : nullptr;
    TRoad* road = beside ? beside->Road() : nullptr;
    // The road comes from the selected line even when measuring from the axis. Beside a line, at
    // least one point is needed because its last point gives the end station.
    if (!road || road->PICount() < 2 || (!OnAxis && beside->Count() == 0))
        return;
    // Added to stations for display and subtracted on reading: with a start of 1000, an internal
    // 250 shows as 1250.000 and returns as 250.
    const double km = road->StartKilometer();
    TNewParLineDlg form(&Plan);
    const auto station = [](QLineEdit* Edit, double Value) { Edit->setText(QString::number(Value, 'f', 3)); };
    if (OnAxis) {
        form.lblWidth->setText(Tr("Απόσταση από άξονα"));
        station(form.edXth1, road->iPI(0)->KKiloPos + km);
        station(form.edXth2, road->iPI(-1)->KKiloPos + km);
    } else {
        station(form.edXth1, beside->Xth1 + km);
        station(form.edXth2, beside->iPoint(-1)->_Xth + km);
    }
    form.edWidth->setText(beside->ID < 0 ? "-2" : "2");
    if (Plan.ShowModal(form) != QDialog::Accepted)
        return;
    const double s1 = EditReal(form.edXth1) - km, s2 = EditReal(form.edXth2) - km, w = EditReal(form.edWidth);
    // Refused before the undo block opens, so no empty step is left behind.
    if (w == 0) {
        ShowMessageBox(TranslateText("Μη αποδεκτός αριθμός."), TMsgKind::Error);
        return;
    }
    TUndo* undo = Plan.GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Νέα παράλληλη"));
        // The road is recorded before the line is added, so that undo has its earlier state.
        undo->AddAction(atModified, road);
    }
    TParLine* line = road->NewParLine(w > 0 ? 150 : -150);
    line->Xth1 = s1;
    line->Xth2 = s2;
    line->w = w;
    // Turns the typed sign into one relative to the parent's side. Beside a line with a negative
    // id, -2 gives points of width 2, while the line keeps w = -2 and id -150. From the axis the
    // sign stays as typed.
    double c = 1;
    if (!OnAxis) {
        line->Parent = beside;
        c = beside->ID < 0 ? -1 : 1;
    }
    // One point at each end station, both with the same width, gives a constant offset along the
    // line.
    for (const double s : {s1, s2}) {
        TParPoint* p = line->NewPoint();
        p->_SetID1(2);
        p->_SetID2(2);
        p->FollowAxis = true;
        p->_SetW(w * c);
        p->_SetXth(s);
    }
    line->ReCalcLimits();
    if (undo)
        undo->BlockDone();
    Refresh(Plan);
}

}  // namespace vialtro
