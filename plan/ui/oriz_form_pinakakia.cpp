/*
 * Moves the vertex tables of all the plan's roads, as commands that can be undone, and adds their
 * menu entries. A command opens a step with TablesStep, which records every road, then resets or
 * places the tables, and ends with Changed, which closes the step and refreshes the view. The
 * order matters: a road recorded after its tables moved would keep the new places as its old
 * state. Without an undo history the step is null, and Changed marks the project instead.
 */
#include "road/road_pi.h"
#include "road/road.h"

#include "plan/ui/oriz_form_pinakakia.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_plan_link.h"
#include "ui/workwindow/menu_tools.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <vector>

namespace vialtro {

namespace {

// A form without a plan link gives an empty list, so the loops over it do nothing.
std::vector<TRoad*> PlanRoads(TOrizForm& Form)
{
    return Form.PlanLink() ? Form.PlanLink()->PlanRoads() : std::vector<TRoad*>{};
}

// Page is handed on to each vertex: the index of a print page, or -1 from the commands that are
// not about a page.
void ResetAll(TOrizForm& Form, int Page)
{
    for (TRoad* road : PlanRoads(Form))
        for (int i = 0; i < road->PICount(); ++i)
            road->iPI(i)->ResetPinakaki(Page);
}

// The tables of the vertices are kept with the roads: a step of the plan's
// history of the entry's name, every road recorded before its tables move
// (without a history, the project marked).
TUndo* TablesStep(TOrizForm& Form, const char* Caption)
{
    TUndo* undo = Form.GetUndo();
    if (!undo)
        return nullptr;
    // The block stays open on return; the caller must pass the result to Changed, which closes it.
    undo->NewBlock(TranslateText(Caption));
    for (TRoad* road : PlanRoads(Form))
        undo->AddAction(atModified, road);
    return undo;
}

// After the tables of the vertices moved.
void Changed(TOrizForm& Form, TUndo* Step)
{
    if (Step)
        Step->BlockDone();
    else if (Form.Project)
        Form.Project->MarkChanged();
    if (Form.Project)
        Form.Project->Change();
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

// The table's top-left corner at (X, Y): its centre half its size inside.
void PlaceTable(TRoad& Road, int i, double X, double Y)
{
    // X and Y are the corner, while Pinakaki holds the centre, with y growing upwards: a table 8
    // wide and 4 high at (100, 50) gets its centre at (104, 48).
    TRoadPI& pi = *Road.iPI(i);
    // The reset comes before the new centre is written, so that the written position is the one
    // that stays.
    pi.ResetPinakaki(-1);
    pi.Pinakaki.X = X + Road.PinakakiWidth(i) / 2;
    pi.Pinakaki.Y = Y - Road.PinakakiHeight(i) / 2;
    Road.SetLimitsInvalidated(true);
}

}  // namespace

void ResetPinakakia(TOrizForm& Form)
{
    if (!Form.HasRoads())
        return;
    TUndo* step = TablesStep(Form, "Επαναφορά Πινάκων Κορυφών");
    ResetAll(Form, -1);
    Changed(Form, step);
}

void ArrayPinakakia(TOrizForm& Form, const std::string& EntryName)
{
    TGrx* grx = Form.Grx();
    if (!grx || !Form.HasRoads())
        return;
    const bool vertical = EntryName.find("Vert") != std::string::npos;
    TUndo* step = TablesStep(Form, vertical ? "Κάθετη Στοίχιση Πινάκων Κορυφών" : "Οριζόντια Στοίχιση Πινάκων Κορυφών");
    // The tables go back to their vertices before the limits are recalculated, so the starting
    // corner is not taken from an earlier line-up.
    ResetAll(Form, -1);
    grx->ForceReCalcLimits();
    // The corner is copied once, because placing the tables invalidates the roads' limits.
    const double x0 = grx->maxX, y0 = grx->maxY;
    double x = x0, y = y0;
    for (TRoad* road : PlanRoads(Form)) {
        double across = 0;
        if (vertical)
            y = y0;
        else
            x = x0;
        for (int i = 0; i < road->PICount(); ++i) {
            PlaceTable(*road, i, x, y);
            if (vertical) {
                // With y at 100 and heights 4 and 6, the tops fall at 100 and 95. If the wider
                // table is 10 wide, the next road's column starts 14 further right.
                y -= road->PinakakiHeight(i) + 1;
                across = std::max(across, road->PinakakiWidth(i));
            } else {
                x += road->PinakakiWidth(i) + 1;
                across = std::max(across, road->PinakakiHeight(i));
            }
        }
        // A road without vertices leaves across at 0 and still takes up the gap of 4.
        if (vertical)
            x += across + 4;
        else
            y -= across + 4;
    }
    Changed(Form, step);
}

void ResetPinakakiaOfPage(TOrizForm& Form)
{
    TPrinting* printing = Form.Project ? ProjectPrinting(*Form.Project) : nullptr;
    auto* page = Form.Grx() ? dynamic_cast<TPrintingPage*>(Form.Grx()->CurrentItem()) : nullptr;
    TUndo* step = nullptr;
    if (printing && page) {
        const auto& pages = printing->PlaisiaList;
        // The page is found by identity, and its index from 0 is what the vertices receive: the
        // third page gives 2. The step is opened only once the page is found, so no empty step
        // enters the history.
        const auto at = std::find_if(pages.begin(), pages.end(), [page](const auto& p) { return p.get() == page; });
        if (at != pages.end()) {
            step = TablesStep(Form, "Προσανατολισμός πινάκων κορυφών");
            ResetAll(Form, static_cast<int>(at - pages.begin()));
        }
    }
    Changed(Form, step);
}

void AddPinakakiaEntries(TOrizForm& Form, QMenu& Print)
{
    Print.addSeparator();
    QMenu* reset = Print.addMenu(QString::fromStdString(TranslateText("Επαναφορά Πινάκων Κορυφών")));
    reset->setObjectName("mi_ResetPinakakiaM");
    // The entries' handlers keep this pointer and run long after this function returns, so the
    // form has to outlive the menu entries.
    TOrizForm* form = &Form;
    // A road being drawn is left first (see AddPlanCommandEntry).
    const auto item = [reset, form](const char* name, const char* caption, TMenuClick onClick) {
        QAction* a = AddMenuItem(
            reset, 0, QString::fromStdString(TranslateText(caption)),
            [form, onClick = std::move(onClick)] {
                form->IdleAction();
                onClick();
            },
            QString(), 0);
        a->setObjectName(name);
    };
    item("mi_ResetPinakakia", "Σε κάθε κορυφή", [form] { ResetPinakakia(*form); });
    // Both entries share the handler, which reads the clicked entry's name.
    item("mi_ArrayPinakakiaVertical", "Κάθετη Στοίχιση Πινάκων Κορυφών",
         [form] { ArrayPinakakia(*form, "mi_ArrayPinakakiaVertical"); });
    item("mi_ArrayPinakakiaHorizontal", "Οριζόντια Στοίχιση Πινάκων Κορυφών",
         [form] { ArrayPinakakia(*form, "mi_ArrayPinakakiaHorizontal"); });
}

}  // namespace vialtro
