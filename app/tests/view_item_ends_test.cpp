// What the plan holds of an item when a route frees it or takes it out. The
// plan view keeps the item being created, the snap item, the current item,
// the selection and the items under the pointer, and the properties show the
// selection; each route that ends an item (Delete, Undo of its creation,
// Redo of its deletion, a creation thrown away, a recalculation that builds
// the road's lines again) must leave none of these naming it. Run under the
// sanitizers, a reference left behind is a read of freed memory at the next
// paint, pointer move or layout.
#include "app/tests/command_checks.h"
#include "english_plan_window.h"
#include "saved_blocks.h"
#include "script_run_support.h"

#include "analysis/culverts/orz_texniko_item.h"
#include "app/ergo_admin_form.h"
#include "app/script_application.h"
#include "app/tests/ergo_admin_choice.h"

#include "core/language.h"
#include "core/property_types.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/translation_file.h"
#include "document/undo.h"
#include "graphics/clip_list.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "junctions/ui/intersection_specs_form.h"
#include "parcels/ergo/kthm_ergo.h"
#include "platform/gdal_library.h"
#include "parcels/items/kthma.h"
#include "parcels/items/zone_items.h"
#include "plan/ui/koryfes_list_form.h"
#include "plan/ui/oriz_form_labels.h"
#include "plan/ui/road_form.h"
#include "plan/ui/small_plan_dialogs.h"
#include "road/dia_place.h"
#include "road/road_pi.h"
#include "road/horiz.h"
#include "road/intersection_dialogs.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"
#include "properties/inspector_presenter.h"
#include "plan/grx_oriz.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_point_item.h"
#include "terrain/terrain_set.h"
#include "ui/inspector/inspector2_form.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/workspace/t3d_view_form.h"
#include "ui/inspector/property_grid.h"
#include "ui/layers/drawing_layers_form.h"
#include "ui/inspector/inspector_grid_view.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

using namespace vialtro;
using vialtro::testing::EnglishPlanWindow;
using vialtro::testing::SampleWindow;

namespace {

struct ViewItemEnds : EnglishPlanWindow {
    QPoint At;

    ViewItemEnds()
    {
        // The parcels' work, which the program's start registers too.
        parcels::RegisterParcelsWork(ProjectModelRegistry());
    }
    THoriz& Horiz() const { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    TGrx& View() const { return *Plan->Grx(); }
    QWidget* Control() const { return Plan->PolyraControl; }
    TRoad& MainRoad() const { return *Horiz().RoadList.front(); }

    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
        Form->resize(1366, 728);
        PumpEvents();
        ASSERT_FALSE(Horiz().RoadList.empty());
        ASSERT_TRUE(MainRoad().Calculated);
    }
    // The plan shown 400 m wide about the point.
    void Look(double X, double Y)
    {
        View().SetExtents(X - 200, X + 200, Y - 200, Y + 200);
        Control()->repaint();
        PumpEvents();
    }
    // A pixel near the world point where the plan finds an item Wanted
    // accepts, the pointer moved onto it; false when there is none.
    bool PointerOn(double X, double Y, const std::function<bool(TGrxItem*)>& Wanted)
    {
        Look(X, Y);
        double px, py;
        View().WorldToPixel(X, Y, px, py);
        for (int r = 0; r < 60; r += 2)
            for (int dx = -r; dx <= r; dx += 2)
                for (int dy : {-r, r}) {
                    for (const QPoint p : {QPoint(int(px) + dx, int(py) + dy), QPoint(int(px) + dy, int(py) + dx)}) {
                        double x, y;
                        View().PixelToWorld(p.x(), p.y(), x, y);
                        TFloatData data;
                        if (TGrxItem* item = View().FindItemNear(x, y, View().MouseClickNearX, data);
                            item && Wanted(item)) {
                            At = p;
                            QTest::mouseMove(Control(), At + QPoint(1, 0));
                            QTest::mouseMove(Control(), At);
                            PumpEvents();
                            return true;
                        }
                    }
                }
        return false;
    }
    void Click()
    {
        QTest::mouseClick(Control(), Qt::LeftButton, {}, At);
        PumpEvents();
    }
    QAction* PlanCommand(const char* Name) const
    {
        QAction* found = nullptr;
        for (QAction* a : Form->findChildren<QAction*>(Name))
            found = a;
        return found;
    }
    TInspector2Form& Properties() const { return *Plan->GetInspectorForm(); }

    // Whether any reference of the plan view, or the properties, names the
    // item (by address alone: it may be freed).
    std::vector<std::string> HeldOf(const void* Item)
    {
        std::vector<std::string> held;
        TGrx& v = View();
        if (v.PreItem.get() == Item)
            held.push_back("item being created");
        if (v.SnapItem.get() == Item)
            held.push_back("snap item");
        if (v.CurrentItem() == Item)
            held.push_back("current item");
        if (std::find(v.SelectedItems.begin(), v.SelectedItems.end(), Item) != v.SelectedItems.end())
            held.push_back("selection");
        if (std::find(v.FloatObjects.begin(), v.FloatObjects.end(), Item) != v.FloatObjects.end())
            held.push_back("under the pointer");
        if (std::find(v.GrxList.begin(), v.GrxList.end(), Item) != v.GrxList.end())
            held.push_back("listed");
        return held;
    }
    // What a user does next: the plan painted, the pointer moved, the
    // properties laid out again.
    void UseTheWindow()
    {
        Control()->repaint();
        QTest::mouseMove(Control(), At + QPoint(3, 2));
        QTest::mouseMove(Control(), At);
        PumpEvents();
        // The properties as they stand, laid out, then filled afresh.
        Properties().resize(Properties().width() + 7, Properties().height() + 5);
        Properties().repaint();
        PumpEvents();
        Properties().SelectionChanged();
        Properties().repaint();
        Control()->repaint();
        // A key pressed in the plan, the pointer moved again.
        QTest::keyClick(Control(), Qt::Key_Escape);
        QTest::mouseMove(Control(), At + QPoint(-2, 3));
        PumpEvents();
        Control()->repaint();
    }
};

// ---- how the plan holds an item ------------------------------------------------------------

// Snapped: a drawing line being drawn snaps on the item, the pointer
// resting on it between the line's clicks.
enum class THolder { Hovered, Selected, CurrentInProperties, Snapped };
const char* HolderName(THolder H)
{
    switch (H) {
    case THolder::Hovered: return "hovered";
    case THolder::Selected: return "selected";
    case THolder::CurrentInProperties: return "current in Properties";
    case THolder::Snapped: return "snapped";
    }
    return "?";
}

// The pointer already rests on the item; the holder made.
void Hold(ViewItemEnds& t, TGrxItem& Item, THolder H)
{
    switch (H) {
    case THolder::Hovered: {
        const auto& under = t.View().FloatObjects;
        ASSERT_TRUE(std::find(under.begin(), under.end(), &Item) != under.end()) << "the plan lists it under the pointer";
        break;
    }
    case THolder::Selected:
    case THolder::CurrentInProperties:
        t.Click();
        if (t.View().CurrentItem() != &Item) {
            t.View().ClearSelected();
            Item.SelectItem();
            t.View().SetCurrentItem(&Item);
            t.Plan->SelectionChanged();
        }
        ASSERT_EQ(t.View().CurrentItem(), &Item);
        if (H == THolder::CurrentInProperties) {
            t.Properties().SelectionChanged();
            ASSERT_FALSE(t.Properties().Presenter().Reader.ItemGroups.empty()) << "the properties show it";
        }
        break;
    case THolder::Snapped: FAIL() << "a line being drawn snaps on it where the table begins the line"; break;
    }
}

// A drawing line of the sample with the pointer on it.
TDrawingLine* PointerOnALine(ViewItemEnds& t)
{
    t.View().FillGrxList(GrxAllItems | GrxSelectableLayers);
    std::vector<TDrawingLine*> lines;
    for (TGrxItem* item : t.View().GrxList)
        if (auto* line = dynamic_cast<TDrawingLine*>(item); line && line->Count() >= 2)
            lines.push_back(line);
    for (TDrawingLine* line : lines) {
        const double x = (line->GetPointX(0) + line->GetPointX(1)) / 2, y = (line->GetPointY(0) + line->GetPointY(1)) / 2;
        if (t.PointerOn(x, y, [line](TGrxItem* i) { return i == line; }))
            return line;
    }
    return nullptr;
}

// The main road's left formation edge with the pointer on it.
TParLine* PointerOnTheEdgeLine(ViewItemEnds& t)
{
    TRealPoint p;
    t.MainRoad().ItemsofAxis(300, p);
    TParLine* found = nullptr;
    t.PointerOn(p.xi, p.yi, [&](TGrxItem* i) {
        auto* line = dynamic_cast<TParLine*>(i);
        if (line && line->Road() == &t.MainRoad() && line->ID < 0)
            found = line;
        return found != nullptr;
    });
    return found;
}

// ---- the routes that free an item or take it out -------------------------------------------

struct TRoute {
    const char* Name;
    // The item the route ends, with the pointer on it.
    std::function<TGrxItem*(ViewItemEnds&)> Target;
    // Ends it.
    std::function<void(ViewItemEnds&, TGrxItem&)> End;
    // A road's line selected is selected again when built again (the
    // shift); the road's dialogs clear the selection.
    bool Reselects = false;
};

// The road the dialogs edit: the one of the current line, else the road
// selected for them.
void RoadForItsDialogs(ViewItemEnds& t)
{
    if (!t.View().CurrentItem()) {
        t.MainRoad().SelectItem();
        t.Plan->SelectionChanged();
    }
}

void Delete(ViewItemEnds& t, TGrxItem& Item)
{
    t.View().ClearSelected();
    Item.SelectItem();
    t.View().SetCurrentItem(&Item);
    t.Plan->SelectionChanged();
    t.Form->Action("mi_Del")->trigger();
    t.PumpEvents();
}

// Tools > Shift Project Elements, OK with the offsets given.
void ShiftProjectElements(ViewItemEnds& t, const char* X, const char* Y, const char* Z)
{
    t.Plan->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TTranslateProjectForm&>(d);
        f.edXOfs->setText(X);
        f.edYOfs->setText(Y);
        f.edZOfs->setText(Z);
        return int(QDialog::Accepted);
    };
    t.Plan->Command("mi_Offset")->trigger();
    t.Plan->ExecDialog = nullptr;
    t.PumpEvents();
}

const TRoute Routes[] = {
    {"Delete", PointerOnALine, [](ViewItemEnds& t, TGrxItem& item) { Delete(t, item); }},
    {"Undo of its creation",
     [](ViewItemEnds& t) -> TGrxItem* {
         TDrawingLine* line = PointerOnALine(t);
         if (!line)
             return nullptr;
         // A line of its own over the sample's, made as the drawing command
         // makes it: one step.
         TDrawingLayer& layer = *dynamic_cast<TDrawingLayer*>(line->Owner);
         TDrawingLine& made = *layer.NewLine();
         for (int i = 0; i < 2; ++i)
             made.AddPoint(-1, line->GetPointX(i), line->GetPointY(i), 0, false);
         TUndo& undo = *t.Form->Project->OrizUndo;
         undo.NewBlock("New line");
         undo.AddAction(atCreated, &made);
         undo.BlockDone();
         t.Control()->repaint();
         t.PumpEvents();
         const double x = (made.GetPointX(0) + made.GetPointX(1)) / 2, y = (made.GetPointY(0) + made.GetPointY(1)) / 2;
         return t.PointerOn(x, y, [&made](TGrxItem* i) { return i == &made; }) ? &made : nullptr;
     },
     [](ViewItemEnds& t, TGrxItem&) {
         t.Form->Action("mi_Undo")->trigger();
         t.PumpEvents();
     }},
    {"Redo of its deletion",
     [](ViewItemEnds& t) -> TGrxItem* {
         TDrawingLine* line = PointerOnALine(t);
         if (!line)
             return nullptr;
         Delete(t, *line);
         t.Form->Action("mi_Undo")->trigger();
         t.PumpEvents();
         // Back, as a new object of the history's.
         return PointerOnALine(t);
     },
     [](ViewItemEnds& t, TGrxItem&) {
         t.Form->Action("mi_Redo")->trigger();
         t.PumpEvents();
     }},
    {"Shift Project Elements 0/0/0", PointerOnTheEdgeLine,
     [](ViewItemEnds& t, TGrxItem&) { ShiftProjectElements(t, "0", "0", "0"); }, true},
    {"Shift Project Elements 5/-3/0", PointerOnTheEdgeLine,
     [](ViewItemEnds& t, TGrxItem&) { ShiftProjectElements(t, "5", "-3", "0"); }, true},
    {"A radius typed in the Road Vertex Table", PointerOnTheEdgeLine,
     [](ViewItemEnds& t, TGrxItem&) {
         t.Plan->ExecDialog = [](QDialog& d) {
             auto* list = dynamic_cast<TfrmKoryfesList*>(&d);
             if (!list)
                 return int(QDialog::Rejected);
             // The grid's columns are the table's from its second: the
             // radius of the second vertex.
             list->Grid->item(1, 8)->setText("333.000");
             list->findChild<QPushButton*>("OKButton")->click();
             return d.result();
         };
         RoadForItsDialogs(t);
         t.Plan->Command("mi_RoadKorifes")->trigger();
         t.Plan->ExecDialog = nullptr;
         t.PumpEvents();
     }},
    {"Road Properties curve To all vertices", PointerOnTheEdgeLine,
     [](ViewItemEnds& t, TGrxItem&) {
         t.Plan->ExecDialog = [&t](QDialog& d) {
             auto* form = dynamic_cast<TRoadForm*>(&d);
             if (!form)
                 return int(QDialog::Rejected);
             auto* r = form->findChild<QLineEdit*>("Classic_R");
             r->setText("444");
             emit r->textEdited(r->text());
             // Yes to the question whether every vertex takes it.
             t.Answers = {mrYes};
             form->findChild<QPushButton*>("btCopyCurve")->click();
             form->findChild<QPushButton*>("OKButton")->click();
             return d.result();
         };
         RoadForItsDialogs(t);
         t.Plan->Command("mi_RoadProperties")->trigger();
         t.Plan->ExecDialog = nullptr;
         t.PumpEvents();
     }},
};

struct ViewItemEndsTable : ViewItemEnds, ::testing::WithParamInterface<size_t> {};

// Every route that frees an item or takes it out, with each way the plan
// holds it: afterwards the plan and the properties name nothing of it, and
// the window is used on (painted, the pointer moved, the properties laid
// out) without reading it.
TEST_P(ViewItemEndsTable, NoViewReferenceNamesAnItemARouteFreedOrTookOut)
{
    const TRoute& route = Routes[GetParam()];
    for (THolder holder : {THolder::Hovered, THolder::Selected, THolder::CurrentInProperties}) {
        SCOPED_TRACE(std::string(route.Name) + ", the item " + HolderName(holder));
        ASSERT_NO_FATAL_FAILURE(Open());
        TGrxItem* item = route.Target(*this);
        ASSERT_NE(item, nullptr) << "the pointer finds the item";
        const bool edge = dynamic_cast<TParLine*>(item) != nullptr;
        const int32_t edgeId = edge ? dynamic_cast<TParLine*>(item)->ID : 0;
        ASSERT_NO_FATAL_FAILURE(Hold(*this, *item, holder));
        route.End(*this, *item);
        const bool stays = edge ? std::any_of(MainRoad().ParLinesList.begin(), MainRoad().ParLinesList.end(),
                                              [item](const auto& l) { return l.get() == item; })
                                : false;
        if (edge) {
            EXPECT_FALSE(stays) << "the route built the road's lines again";
        }
        if (!stays) {
            EXPECT_EQ(HeldOf(item), std::vector<std::string>{});
        }
        // Whatever the view holds selected is an item of the project.
        for (TGrxItem* selected : View().SelectedItems) {
            if (auto* line = dynamic_cast<TParLine*>(selected)) {
                EXPECT_TRUE(std::any_of(line->Road()->ParLinesList.begin(), line->Road()->ParLinesList.end(),
                                        [line](const auto& l) { return l.get() == line; }));
            }
        }
        if (edge) {
            TParLine* again = MainRoad().ParLineByID(edgeId);
            ASSERT_NE(again, nullptr) << "the shift built the line again";
            if (holder != THolder::Hovered && route.Reselects) {
                EXPECT_EQ(View().SelectedItems, std::vector<TGrxItem*>{again}) << "the same line stays selected";
                EXPECT_EQ(View().CurrentItem(), again);
            }
        }
        UseTheWindow();
        Form->CloseFile(false);
        PumpEvents();
        while (!MainFormList.empty())
            delete MainFormList.back();
        Form = nullptr;
        Plan = nullptr;
        std::filesystem::remove(Root / "Sample_EN.qzw");
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, ViewItemEndsTable, ::testing::Range<size_t>(0, std::size(Routes)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (const char c : std::string(Routes[info.param].Name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name + std::to_string(info.param);
                         });

// ---- creations thrown away -----------------------------------------------------------------

struct TAbandoned {
    const char* Begin;  // the command that begins the creation
    // What ends it, in turn: a plan command, "Escape" (the key in the plan),
    // "Redo" or "Undo" (Edit's, as Ctrl+Y and Ctrl+Z).
    std::vector<const char*> Then;
};

struct ViewCreationsThrownAway : ViewItemEnds, ::testing::WithParamInterface<TAbandoned> {
    // Whether the project still has an item at the address (the item, or
    // one made since where it was).
    bool InProject(const void* Item)
    {
        View().FillGrxList(GrxAllItems);
        const bool found = std::find(View().GrxList.begin(), View().GrxList.end(), Item) != View().GrxList.end();
        View().GrxList.clear();
        return found;
    }
    void Step(const std::string& What)
    {
        if (What == "Escape")
            QTest::keyClick(Control(), Qt::Key_Escape);
        else if (What == "Redo")
            Form->Action("mi_Redo")->trigger();
        else if (What == "Undo")
            Form->Action("mi_Undo")->trigger();
        else
            PlanCommand(What.c_str())->trigger();
        PumpEvents();
    }
};

// A parcel, a zone or a road begun with one click, the pointer moved a
// pixel (it snaps on the vertex just given), then another command, Escape or
// Edit > Redo: the creation thrown away freed its item, which the plan went
// on holding (being created, snapped, under the pointer), read freed at the
// next command, snap or paint.
TEST_P(ViewCreationsThrownAway, ACreationThrownAwayLeavesThePlanHoldingNothingOfIt)
{
    const TAbandoned& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open());
    TRealPoint p;
    MainRoad().ItemsofAxis(300, p);
    Look(p.xi + 30, p.yi + 30);
    QAction* begin = PlanCommand(row.Begin);
    ASSERT_NE(begin, nullptr);
    begin->trigger();
    PumpEvents();
    At = QPoint(Control()->width() / 2, Control()->height() / 2);
    QTest::mouseMove(Control(), At);
    QTest::mouseClick(Control(), Qt::LeftButton, {}, At);
    // A pixel away: the pointer snaps on the vertex just given.
    QTest::mouseMove(Control(), At + QPoint(1, 0));
    PumpEvents();
    // The item being created, or the current item of a creation that makes
    // it vertex by vertex.
    const void* made = View().PreItem ? static_cast<const void*>(View().PreItem.get()) : View().CurrentItem();
    ASSERT_NE(made, nullptr) << "the plan creates the item";
    for (const char* step : row.Then)
        ASSERT_NO_FATAL_FAILURE(Step(step));
    if (!InProject(made)) {
        EXPECT_EQ(HeldOf(made), std::vector<std::string>{});
    }
    // The window used on: another creation snapping where the item was,
    // undo and redo, a paint, the properties.
    Step("Escape");
    Step("mi_NewCircularRoad");
    QTest::mouseMove(Control(), At + QPoint(2, 1));
    QTest::mouseMove(Control(), At);
    PumpEvents();
    Step("Escape");
    Step("Redo");
    Step("Undo");
    UseTheWindow();
    Form->CloseFile(false);
}

INSTANTIATE_TEST_SUITE_P(
    Plan, ViewCreationsThrownAway,
    ::testing::Values(TAbandoned{"mi_NewKthma", {"mi_NewCircularRoad", "Escape"}},
                      TAbandoned{"mi_NewKthma", {"mi_NewCircularRoad", "Redo"}},
                      TAbandoned{"mi_NewKthma", {"Escape"}}, TAbandoned{"mi_NewKthma", {"Escape", "Redo"}},
                      TAbandoned{"mi_NewApal", {"mi_NewCircularRoad", "Escape"}},
                      TAbandoned{"mi_NewApal", {"mi_NewCircularRoad", "Redo"}},
                      TAbandoned{"mi_NewApal", {"Escape"}}, TAbandoned{"mi_NewRoad", {"Escape"}},
                      TAbandoned{"mi_NewRoad", {"mi_NewKthma", "Escape"}}),
    [](const ::testing::TestParamInfo<TAbandoned>& info) {
        std::string name = info.param.Begin;
        for (const char* step : info.param.Then)
            name += std::string("_") + step;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name + std::to_string(info.index);
    });

// ---- every kind of item, on every route that deletes it ------------------------------------

// The pointer moved onto the item: a pixel of the plan where the plan finds
// it, looked for about its limits' centre and corners and its barycentre.
bool PointerOnItem(ViewItemEnds& t, TGrxItem& Item)
{
    const TRealPoint c = Item.GetBarycenter();
    const double x0 = Item.GetminX(), x1 = Item.GetmaxX(), y0 = Item.GetminY(), y1 = Item.GetmaxY();
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {(x0 + x1) / 2, (y0 + y1) / 2}, {c.xi, c.yi}, {x0, y0}, {x1, y1}, {x0, y1}, {x1, y0}}) {
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (t.PointerOn(x, y, [&Item](TGrxItem* i) { return i == &Item; }))
            return true;
    }
    // A point of a grid over its limits where the plan finds it (an item
    // under others at its centre, a culvert between the road's lines).
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return false;
    t.Look((x0 + x1) / 2, (y0 + y1) / 2);
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j) {
            const double x = x0 + (x1 - x0) * i / 16, y = y0 + (y1 - y0) * j / 16;
            TFloatData data;
            if (t.View().FindItemNear(x, y, t.View().MouseClickNearX, data) == &Item &&
                t.PointerOn(x, y, [&Item](TGrxItem* i) { return i == &Item; }))
                return true;
        }
    return false;
}

// The first item of the plan of type T that Accept takes, with the pointer
// on it.
template <class T>
T* PointerOnA(ViewItemEnds& t, const std::function<bool(T&)>& Accept = {})
{
    t.View().FillGrxList(GrxAllItems | GrxSelectableLayers);
    std::vector<T*> found;
    for (TGrxItem* item : t.View().GrxList)
        if (auto* x = dynamic_cast<T*>(item); x && (!Accept || Accept(*x)))
            found.push_back(x);
    t.View().GrxList.clear();
    for (T* item : found)
        if (PointerOnItem(t, *item))
            return item;
    return nullptr;
}

// The item of the same type as Like where the pointer was (an item given
// back by Undo is a new object).
TGrxItem* AgainWhereThePointerWas(ViewItemEnds& t, const std::type_info& Like)
{
    double x, y;
    t.View().PixelToWorld(t.At.x(), t.At.y(), x, y);
    TGrxItem* found = nullptr;
    t.PointerOn(x, y, [&](TGrxItem* i) {
        if (i && typeid(*i) == Like)
            found = i;
        return found != nullptr;
    });
    return found;
}

// The sample's second road with the pointer on its axis.
TGrxItem* PointerOnRoadOne(ViewItemEnds& t)
{
    for (const auto& road : t.Horiz().RoadList) {
        if (road.get() == &t.MainRoad())
            continue;
        for (double station : {60.0, 30.0, 120.0, 10.0}) {
            TRealPoint p;
            road->ItemsofAxis(station, p);
            if (t.PointerOn(p.xi, p.yi, [&road](TGrxItem* i) { return i == road.get(); }))
                return road.get();
        }
    }
    return nullptr;
}

// The clicks of a creation at pixels of the plan beside the main road,
// then Escape.
void CreateByClicks(ViewItemEnds& t, const char* Command, const std::vector<QPoint>& Offsets)
{
    TRealPoint p;
    t.MainRoad().ItemsofAxis(300, p);
    t.Look(p.xi + 60, p.yi + 60);
    QAction* begin = t.PlanCommand(Command);
    ASSERT_NE(begin, nullptr) << Command;
    begin->trigger();
    t.PumpEvents();
    const QPoint centre(t.Control()->width() / 2, t.Control()->height() / 2);
    for (const QPoint& o : Offsets) {
        QTest::mouseMove(t.Control(), centre + o);
        QTest::mouseClick(t.Control(), Qt::LeftButton, {}, centre + o);
    }
    QTest::keyClick(t.Control(), Qt::Key_Escape);
    t.PumpEvents();
}

parcels::TKthmErgo& Parcels(ViewItemEnds& t) { return dynamic_cast<parcels::TKthmErgo&>(*t.Form->Project->KthmErgo); }

// A parcel or a zone drawn with three clicks, the pointer on it.
template <class T>
TGrxItem* DrawnPolygon(ViewItemEnds& t, const char* Command)
{
    const auto have = [&t] {
        if constexpr (std::is_same_v<T, parcels::TKthma>)
            return Parcels(t).Kthmata();
        else
            return Parcels(t).Apals();
    };
    const auto before = have();
    CreateByClicks(t, Command, {{-150, -80}, {150, -80}, {0, 120}});
    const auto after = have();
    T* made = nullptr;
    for (T* item : after)
        if (std::find(before.begin(), before.end(), item) == before.end())
            made = item;
    if (!made)
        return nullptr;
    // On its first side.
    const QPoint centre(t.Control()->width() / 2, t.Control()->height() / 2);
    double x, y;
    t.View().PixelToWorld(centre.x(), centre.y() - 80, x, y);
    return t.PointerOn(x, y, [made](TGrxItem* i) { return i == made; }) ? made : nullptr;
}

// A drawing line drawn with two clicks, the pointer on it.
TGrxItem* DrawnLine(ViewItemEnds& t)
{
    CreateByClicks(t, "mi_NewLine", {{-150, -80}, {150, -80}});
    const QPoint centre(t.Control()->width() / 2, t.Control()->height() / 2);
    double x, y;
    t.View().PixelToWorld(centre.x() + 40, centre.y() - 80, x, y);
    TGrxItem* found = nullptr;
    t.PointerOn(x, y, [&found](TGrxItem* i) {
        if (dynamic_cast<TDrawingLine*>(i))
            found = i;
        return found != nullptr;
    });
    return found;
}

// A culvert placed on the main road with Road > New culvert, the pointer on it.
TGrxItem* PlacedCulvert(ViewItemEnds& t)
{
    TRoad& road = t.MainRoad();
    const size_t before = road.Texnika.size();
    double x = 0, y = 0;
    int k = -1, e = -1;
    road.PointPerpToAxis(1500, 1, x, y, k, e, 0);
    t.Look(x, y);
    // The road's culverts shown (the plan's road layer switch).
    TGrxOriz& plan = dynamic_cast<TGrxOriz&>(t.View());
    for (size_t i = 0; i < t.Horiz().RoadList.size(); ++i)
        plan.RoadSettings(int32_t(i))->ShowTexnika = true;
    plan.ItemsLeaving();
    t.View().ClearSelected();
    t.View().SetCurrentItem(&road);
    t.Plan->Command("btnNewTexniko")->trigger();
    t.PumpEvents();
    double px, py;
    t.View().WorldToPixel(x, y, px, py);
    const QPoint at{int(px), int(py)};
    QTest::mouseMove(t.Control(), at);
    QTest::mouseClick(t.Control(), Qt::LeftButton, {}, at);
    t.PumpEvents();
    EXPECT_EQ(road.Texnika.size(), before + 1) << "the click places a culvert";
    if (road.Texnika.size() != before + 1)
        return nullptr;
    TGrxItem* culvert = dynamic_cast<TOrzTexnikoItem*>(road.Texnika.back().get());
    if (!culvert)
        return nullptr;
    // Where it was placed, else about its limits.
    if (t.PointerOn(x, y, [culvert](TGrxItem* i) { return i == culvert; }))
        return culvert;
    culvert->ReCalcLimits();
    return PointerOnItem(t, *culvert) ? culvert : nullptr;
}

// A point of the sample's terrain near the main road, the pointer on it.
TGrxItem* PointerOnATerrainPoint(ViewItemEnds& t)
{
    auto* set = dynamic_cast<TTerrainSet*>(t.Form->Project->TerrainSet.get());
    if (!set || !set->CurrentTerrain)
        return nullptr;
    TTerrain& ground = *set->CurrentTerrain;
    TRealPoint p;
    t.MainRoad().ItemsofAxis(300, p);
    // The points nearest the road's station 0+300 first.
    std::vector<int32_t> order(size_t(ground.PointCount()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int32_t(i);
    const auto dist = [&](int32_t i) {
        const TTerrainPoint& q = ground.GetPoint(i);
        return std::hypot(q.X() - p.xi, q.Y() - p.yi);
    };
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return dist(a) < dist(b); });
    for (size_t k = 0; k < std::min<size_t>(order.size(), 12); ++k) {
        TTerrainElementItem* item = TGrxOriz::TerrainItem(ground, TTerrainElementKind::tePoint, order[k]);
        const TTerrainPoint& q = ground.GetPoint(order[k]);
        if (item && t.PointerOn(q.X(), q.Y(), [item](TGrxItem* i) { return i == item; }))
            return item;
    }
    return nullptr;
}

// Project > Management, the road chosen in its list, its Delete button or
// the Delete All entry of its drop-down, OK to the question and Yes to the
// junction's, then the manager's OK.
void DeleteInTheManager(ViewItemEnds& t, TGrxItem& Item, bool All)
{
    auto* road = dynamic_cast<TRoad*>(&Item);
    ASSERT_NE(road, nullptr);
    const int32_t id = road->RoadSetID;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QPointer<TErgoAdminForm> dialog = dynamic_cast<TErgoAdminForm*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        vialtro::testing::ChooseRoadSetInManager(*dialog, id);
        t.Answers = {mrOk, mrYes};
        emit dialog->DelPopup->aboutToShow();
        if (All)
            dialog->miDelAll->trigger();
        else
            dialog->btnDelete->click();
        t.PumpEvents();
        if (dialog)
            QTimer::singleShot(0, dialog, [dialog] { dialog->btnOk->click(); });
    });
    t.Form->Action("mi_ErgoAdmin")->trigger();
    t.Answers.clear();
    t.PumpEvents();
    ASSERT_TRUE(seen) << "the manager did not open";
}

// Edit > Delete of the item alone, Yes to the questions it asks.
void DeleteAsked(ViewItemEnds& t, TGrxItem& Item)
{
    t.Answers = {mrYes, mrYes, mrYes};
    Delete(t, Item);
    t.Answers.clear();
}

// The entry chosen, Yes to its questions and OK to the dialog it opens
// (Delete All of the terrain's points asks what to delete with a boundary
// or a line selected).
void Trigger(ViewItemEnds& t, const char* Name)
{
    t.Answers = {mrYes, mrYes, mrYes};
    QAction* a = t.PlanCommand(Name);
    if (!a)
        a = t.Form->Action(Name);
    ASSERT_NE(a, nullptr) << Name;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer.start(20);
    a->trigger();
    answer.stop();
    t.PumpEvents();
    t.Answers.clear();
}

// The plan's snap on the kind's items alone (the quick settings' switches),
// so that the line snaps on the item and not beside it; then a line begun
// beside the item, the pointer resting on the item between its clicks.
void BeginALineSnappingOn(ViewItemEnds& t, TGrxItem& Item, void (*Snaps)(ViewItemEnds&, TGrxItem&), const char* Name)
{
    TGrxPlanViewSettings& v = dynamic_cast<TGrxOriz&>(t.View()).ViewVars;
    for (bool* snap : {&v.SnapDrawingPoint, &v.SnapDrawingLine, &v.SnapDrawingExt, &v.SnapRoadKor, &v.SnapRoadDia,
                       &v.SnapRoadLine, &v.SnapRoadLinePoint, &v.SnapRoadIntersection, &v.SnapGroundPoint,
                       &v.SnapGroundTriangleLine})
        *snap = false;
    Snaps(t, Item);
    const QPoint on = t.At;
    t.PlanCommand("mi_NewLine")->trigger();
    t.PumpEvents();
    const QPoint first = on + QPoint(0, 90);
    QTest::mouseMove(t.Control(), first);
    QTest::mouseClick(t.Control(), Qt::LeftButton, {}, first);
    QTest::mouseMove(t.Control(), on + QPoint(1, 0));
    QTest::mouseMove(t.Control(), on);
    t.PumpEvents();
    t.At = on;
    ASSERT_NE(t.View().PreItem.get(), nullptr) << "the line is being drawn";
    ASSERT_EQ(t.View().SnapItem.get(), &Item) << "the line being drawn snaps on the " << Name;
}

// What the plan's references to terrain points name, told by coordinates
// (an item of a point is bound to its index in the terrain's list, and a
// deletion moves points to other indexes): each reference with the point
// it names, and the points that carry the selection mark.
struct TNamedPoints {
    std::vector<std::tuple<std::string, const TGrxItem*, double, double>> Held;
    std::vector<std::pair<double, double>> Marked;
};

TNamedPoints NamedPoints(ViewItemEnds& t)
{
    TNamedPoints named;
    const auto add = [&](const TGrxItem* item, const char* where) {
        const auto* e = dynamic_cast<const TTerrainElementItem*>(item);
        if (!e || e->Kind != TTerrainElementKind::tePoint)
            return;
        const bool valid = e->Valid();
        named.Held.emplace_back(where, item, valid ? e->Terrain.GetPoint(e->Index).X() : std::nan(""),
                                valid ? e->Terrain.GetPoint(e->Index).Y() : std::nan(""));
    };
    TGrx& v = t.View();
    add(v.PreItem.get(), "item being created");
    add(v.SnapItem.get(), "snap item");
    add(v.CurrentItem(), "current item");
    for (const TGrxItem* i : v.SelectedItems)
        add(i, "selection");
    for (const TCloneable* o : v.FloatObjects)
        add(dynamic_cast<const TGrxItem*>(o), "under the pointer");
    for (const TGrxItem* i : v.GrxList)
        add(i, "listed");
    if (auto* set = dynamic_cast<TTerrainSet*>(t.Form->Project->TerrainSet.get()); set && set->CurrentTerrain)
        for (const TTerrainPoint& q : set->CurrentTerrain->PointList)
            if (q.Flags.Get(TTerrainFlags::Selected))
                named.Marked.emplace_back(q.X(), q.Y());
    return named;
}

// The references that name a point other than the one they named before
// (or a point past the list), and the selection marks on points that were
// not marked.
std::vector<std::string> NamedOtherwise(ViewItemEnds& t, const TNamedPoints& Before)
{
    std::vector<std::string> wrong;
    const TNamedPoints now = NamedPoints(t);
    for (const auto& [where, item, x, y] : now.Held)
        for (const auto& [whereBefore, itemBefore, xBefore, yBefore] : Before.Held)
            if (item == itemBefore && where == whereBefore && !(x == xBefore && y == yBefore))
                wrong.push_back(where + ": named the point at " + std::to_string(xBefore) + ", " +
                                std::to_string(yBefore) + ", now " +
                                (std::isnan(x) ? std::string("an index past the list")
                                               : "the point at " + std::to_string(x) + ", " + std::to_string(y)));
    for (const auto& mark : now.Marked)
        if (std::find(Before.Marked.begin(), Before.Marked.end(), mark) == Before.Marked.end())
            wrong.push_back("selection mark on the point at " + std::to_string(mark.first) + ", " +
                            std::to_string(mark.second));
    return wrong;
}

struct TKind {
    const char* Name;
    // The item, found in the sample or made as the user makes it, with the
    // pointer on it.
    std::function<TGrxItem*(ViewItemEnds&)> Find;
    // The plan's entry that deletes every item of the kind (none: nullptr).
    const char* DeleteAll = nullptr;
    // Made by the user, so that Undo takes back its creation.
    bool Made = false;
    // The plan's snap switches that make a line being drawn snap on it
    // (none: the plan never snaps on the kind).
    void (*Snaps)(ViewItemEnds&, TGrxItem&) = nullptr;
    // Snap switches that the project keeps (the parcels'), which no command
    // sets: the file opened holds them, set and saved before the case.
    void (*KeptSnaps)(ViewItemEnds&) = nullptr;
};

TGrxPlanViewSettings& PlanSettings(ViewItemEnds& t) { return dynamic_cast<TGrxOriz&>(t.View()).ViewVars; }

const TKind Kinds[] = {
    // A road snaps on its vertices: the pointer on its second.
    {"road", PointerOnRoadOne, nullptr, false,
     [](ViewItemEnds& t, TGrxItem& item) {
         PlanSettings(t).SnapRoadKor = true;
         auto& road = dynamic_cast<TRoad&>(item);
         const auto& pi = road.PIList[std::min<size_t>(1, road.PIList.size() - 1)];
         t.Look(pi->X, pi->Y);
         double px, py;
         t.View().WorldToPixel(pi->X, pi->Y, px, py);
         t.At = QPoint(int(std::lround(px)), int(std::lround(py)));
     }},
    {"junction", [](ViewItemEnds& t) -> TGrxItem* { return PointerOnA<TIntersection>(t); }},
    {"parcel", [](ViewItemEnds& t) { return DrawnPolygon<parcels::TKthma>(t, "mi_NewKthma"); },
     "mi_DeleteCadastreProperties", true, [](ViewItemEnds&, TGrxItem&) {},
     [](ViewItemEnds& t) { Parcels(t).ViewOptions.SnapKthmaLine = Parcels(t).ViewOptions.SnapKthmaPoint = true; }},
    {"zone", [](ViewItemEnds& t) { return DrawnPolygon<parcels::TApal>(t, "mi_NewApal"); }, "mi_DeleteCadastreZones",
     true, [](ViewItemEnds&, TGrxItem&) {},
     [](ViewItemEnds& t) { Parcels(t).ViewOptions.SnapZoneLine = Parcels(t).ViewOptions.SnapZonePoint = true; }},
    {"terrain point", PointerOnATerrainPoint, "mi_DeleteTerrainPoints", false,
     [](ViewItemEnds& t, TGrxItem&) { PlanSettings(t).SnapGroundPoint = true; }},
    {"drawing line", DrawnLine, "mi_DeleteDrawingItems", true,
     [](ViewItemEnds& t, TGrxItem&) { PlanSettings(t).SnapDrawingLine = true; }},
    {"culvert", PlacedCulvert, nullptr, true},
};

enum class TKindRoute { EditDelete, DeleteAll, Management, ManagementDeleteAll, UndoOfCreation, RedoOfDeletion };
const char* KindRouteName(TKindRoute R)
{
    switch (R) {
    case TKindRoute::EditDelete: return "EditDelete";
    case TKindRoute::DeleteAll: return "DeleteAll";
    case TKindRoute::Management: return "ManagementDelete";
    case TKindRoute::ManagementDeleteAll: return "ManagementDeleteAll";
    case TKindRoute::UndoOfCreation: return "UndoOfItsCreation";
    case TKindRoute::RedoOfDeletion: return "RedoOfItsDeletion";
    }
    return "?";
}

struct TKindCase {
    const TKind* Kind;
    TKindRoute Route;
};

std::vector<TKindCase> KindCases()
{
    std::vector<TKindCase> cases;
    for (const TKind& kind : Kinds) {
        cases.push_back({&kind, TKindRoute::EditDelete});
        if (kind.DeleteAll)
            cases.push_back({&kind, TKindRoute::DeleteAll});
        if (std::string(kind.Name) == "road") {
            cases.push_back({&kind, TKindRoute::Management});
            cases.push_back({&kind, TKindRoute::ManagementDeleteAll});
        }
        if (kind.Made)
            cases.push_back({&kind, TKindRoute::UndoOfCreation});
        cases.push_back({&kind, TKindRoute::RedoOfDeletion});
    }
    return cases;
}

struct ViewItemKindEnds : ViewItemEnds, ::testing::WithParamInterface<TKindCase> {
    // The plan's culverts, as the program's start registers them.
    decltype(RoadServices().NewTexniko) SavedNewTexniko = RoadServices().NewTexniko;
    decltype(RoadServices().RecalcTexnika) SavedRecalcTexnika = RoadServices().RecalcTexnika;
    ViewItemKindEnds() { TOrzTexnikoItem::Register(); }
    ~ViewItemKindEnds() override
    {
        RoadServices().NewTexniko = SavedNewTexniko;
        RoadServices().RecalcTexnika = SavedRecalcTexnika;
    }
    bool InProject(const void* Item)
    {
        View().FillGrxList(GrxAllItems);
        const bool found = std::find(View().GrxList.begin(), View().GrxList.end(), Item) != View().GrxList.end();
        View().GrxList.clear();
        return found;
    }
};

// Each kind of item (a road, a junction, a parcel, a zone, a terrain point,
// a drawing line, a culvert) deleted on each of its routes (Edit > Delete,
// the kind's Delete All, the management window's Delete and Delete All,
// Undo of its creation, Redo of its deletion) while the plan has it under
// the pointer, picked, or snapped on by a line being drawn; then the pointer
// moved over the plan, the plan painted and a key pressed. Under the
// sanitizers a reference the route left is a read of freed memory there.
TEST_P(ViewItemKindEnds, NoViewReferenceNamesAnItemItsRouteDeleted)
{
    const TKindCase& c = GetParam();
    for (THolder holder : {THolder::Hovered, THolder::Selected, THolder::Snapped}) {
        // A line begun clears the selection, which Edit > Delete deletes:
        // the snapped item is deleted by the other routes.
        if (holder == THolder::Snapped && (!c.Kind->Snaps || c.Route == TKindRoute::EditDelete))
            continue;
        SCOPED_TRACE(std::string(c.Kind->Name) + ", " + KindRouteName(c.Route) + ", the item " +
                     HolderName(holder));
        ASSERT_NO_FATAL_FAILURE(Open());
        // (Set on the model while the project is as Save wrote it, and
        // saved: a change behind the history's back once a command had
        // marked the project would make an Undo back to the saved step give
        // back other bytes than Save wrote there.)
        if (holder == THolder::Snapped && c.Kind->KeptSnaps) {
            c.Kind->KeptSnaps(*this);
            Form->Action("mi_SaveFile")->trigger();
            PumpEvents();
            ASSERT_FALSE(Form->Project->Modified());
        }
        TGrxItem* item = c.Kind->Find(*this);
        ASSERT_NE(item, nullptr) << "the pointer finds the " << c.Kind->Name;
        if (c.Route == TKindRoute::RedoOfDeletion) {
            const std::type_info& type = typeid(*item);
            DeleteAsked(*this, *item);
            Form->Action("mi_Undo")->trigger();
            PumpEvents();
            item = AgainWhereThePointerWas(*this, type);
            ASSERT_NE(item, nullptr) << "Undo gives the " << c.Kind->Name << " back";
        }
        if (holder == THolder::Snapped) {
            ASSERT_NO_FATAL_FAILURE(BeginALineSnappingOn(*this, *item, c.Kind->Snaps, c.Kind->Name));
        } else {
            ASSERT_NO_FATAL_FAILURE(Hold(*this, *item, holder));
        }
        // Terrain points are told by where they lie.
        const TNamedPoints named = NamedPoints(*this);
        switch (c.Route) {
        case TKindRoute::EditDelete: DeleteAsked(*this, *item); break;
        case TKindRoute::DeleteAll: ASSERT_NO_FATAL_FAILURE(Trigger(*this, c.Kind->DeleteAll)); break;
        case TKindRoute::Management: ASSERT_NO_FATAL_FAILURE(DeleteInTheManager(*this, *item, false)); break;
        case TKindRoute::ManagementDeleteAll: ASSERT_NO_FATAL_FAILURE(DeleteInTheManager(*this, *item, true)); break;
        case TKindRoute::UndoOfCreation: ASSERT_NO_FATAL_FAILURE(Trigger(*this, "mi_Undo")); break;
        case TKindRoute::RedoOfDeletion: ASSERT_NO_FATAL_FAILURE(Trigger(*this, "mi_Redo")); break;
        }
        // A terrain's element items stay with the terrain (an item names an
        // index of its list); every other item deleted is freed.
        if (!dynamic_cast<TTerrainElementItem*>(item) && !InProject(item)) {
            EXPECT_EQ(HeldOf(item), std::vector<std::string>{});
        }
        // ... and names the point moved into its index, or none, after the
        // point went: no reference names a point but the one it named.
        EXPECT_EQ(NamedOtherwise(*this, named), std::vector<std::string>{});
        UseTheWindow();
        // The line being drawn (or a new one) snapping where the item was,
        // then Undo and Redo of the deletion with the pointer on its place.
        PlanCommand("mi_NewLine")->trigger();
        QTest::mouseMove(Control(), At + QPoint(2, 1));
        QTest::mouseMove(Control(), At);
        PumpEvents();
        QTest::keyClick(Control(), Qt::Key_Escape);
        Form->Action("mi_Undo")->trigger();
        QTest::mouseMove(Control(), At + QPoint(1, 1));
        PumpEvents();
        Form->Action("mi_Redo")->trigger();
        QTest::mouseMove(Control(), At);
        PumpEvents();
        UseTheWindow();
        Form->CloseFile(false);
        PumpEvents();
        while (!MainFormList.empty())
            delete MainFormList.back();
        Form = nullptr;
        Plan = nullptr;
        std::filesystem::remove(Root / "Sample_EN.qzw");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ViewItemKindEnds, ::testing::ValuesIn(KindCases()),
                         [](const ::testing::TestParamInfo<TKindCase>& info) {
                             std::string name = info.param.Kind->Name;
                             std::erase(name, ' ');
                             return name + "_" + KindRouteName(info.param.Route);
                         });

// ---- a terrain point held, a point before it in the list deleted ---------------------------

// How a point before the held one goes: the deletion pass moves the last
// point of the list into the index of the one that went, and Undo of the
// deletion moves it back.
enum class TEarlierRoute { EditDelete, UndoOfTheDeletion, RedoOfTheDeletion, ScriptDeletePoint };
const char* EarlierRouteName(TEarlierRoute R)
{
    switch (R) {
    case TEarlierRoute::EditDelete: return "EditDelete";
    case TEarlierRoute::UndoOfTheDeletion: return "UndoOfTheDeletion";
    case TEarlierRoute::RedoOfTheDeletion: return "RedoOfTheDeletion";
    case TEarlierRoute::ScriptDeletePoint: return "ScriptDeletePoint";
    }
    return "?";
}

struct ViewEarlierPointDeleted : ViewItemEnds {
    // The scripts reach the program's projects, as the program's start
    // registers them.
    ViewEarlierPointDeleted() { RegisterScriptApplication(); }
    ~ViewEarlierPointDeleted() override { UnregisterScriptApplication(); }
    TTerrain& Ground() const
    {
        return *dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet).CurrentTerrain;
    }
    TTerrainElementItem& PointItem(int32_t Index) const
    {
        return *TGrxOriz::TerrainItem(Ground(), TTerrainElementKind::tePoint, Index);
    }
    // The pointer on the point of the index, its item found under it.
    bool PointerOnPoint(int32_t Index)
    {
        TTerrainElementItem* item = &PointItem(Index);
        const TTerrainPoint& q = Ground().GetPoint(Index);
        return PointerOn(q.X(), q.Y(), [item](TGrxItem* i) { return i == item; });
    }
};
struct ViewEarlierPointDeletedTable : ViewEarlierPointDeleted,
                                      ::testing::WithParamInterface<std::tuple<TEarlierRoute, THolder>> {};

// The plan has the terrain's last point under the pointer, selected, or
// snapped on by a line being drawn, and the terrain's first point goes by a
// route (Edit > Delete of it alone, Undo and Redo of that deletion, the
// script's deletePoint): the plan lets go of the point's item, which names
// another point (or none) afterwards, and no reference nor selection mark
// names a point but the one the user had, told by its coordinates.
TEST_P(ViewEarlierPointDeletedTable, NoViewReferenceNamesAnotherPointAfterAnEarlierPointWent)
{
    const auto [route, holder] = GetParam();
    SCOPED_TRACE(std::string(EarlierRouteName(route)) + ", the later point " + HolderName(holder));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_GT(Ground().PointCount(), 3);
    const int32_t last = Ground().PointCount() - 1;
    const double x = Ground().GetPoint(last).X(), y = Ground().GetPoint(last).Y();
    // Where the last point is held: at the index of the first point after
    // the deletion that Undo takes back, else at its own.
    int32_t held = last;
    if (route == TEarlierRoute::UndoOfTheDeletion || route == TEarlierRoute::RedoOfTheDeletion) {
        ASSERT_TRUE(PointerOnPoint(0)) << "the pointer finds the first point";
        DeleteAsked(*this, PointItem(0));
        ASSERT_EQ(Ground().PointCount(), last);
        ASSERT_EQ(Ground().GetPoint(0).X(), x) << "the last point moved into the first's index";
        if (route == TEarlierRoute::RedoOfTheDeletion) {
            Form->Action("mi_Undo")->trigger();
            PumpEvents();
            ASSERT_EQ(Ground().GetPoint(last).X(), x) << "Undo gives the first point back";
        } else {
            held = 0;
        }
    }
    ASSERT_TRUE(PointerOnPoint(held)) << "the pointer finds the last point";
    TTerrainElementItem& item = PointItem(held);
    if (holder == THolder::Snapped) {
        ASSERT_NO_FATAL_FAILURE(BeginALineSnappingOn(
            *this, item, [](ViewItemEnds& t, TGrxItem&) { PlanSettings(t).SnapGroundPoint = true; }, "terrain point"));
    } else {
        ASSERT_NO_FATAL_FAILURE(Hold(*this, item, holder));
    }
    const TNamedPoints named = NamedPoints(*this);
    ASSERT_TRUE(std::any_of(named.Held.begin(), named.Held.end(), [&](const auto& h) {
        return std::get<2>(h) == x && std::get<3>(h) == y;
    })) << "the plan holds the last point";
    // The status bar names the point under the pointer by its number, its
    // index counted from one.
    const std::string heldName = "Terrain point " + std::to_string(held + 1) + " ";
    if (holder == THolder::Hovered) {
        ASSERT_NE(Plan->CurrentMsgArray()[2].s.find(heldName), std::string::npos)
            << "the status bar shows: " << Plan->CurrentMsgArray()[2].s;
    }
    switch (route) {
    case TEarlierRoute::EditDelete: DeleteAsked(*this, PointItem(0)); break;
    case TEarlierRoute::UndoOfTheDeletion: ASSERT_NO_FATAL_FAILURE(Trigger(*this, "mi_Undo")); break;
    case TEarlierRoute::RedoOfTheDeletion: ASSERT_NO_FATAL_FAILURE(Trigger(*this, "mi_Redo")); break;
    case TEarlierRoute::ScriptDeletePoint:
        EXPECT_EQ(vialtro::testing::RunProgramScript("import VialtroRoot\nt = projects[0].horizontal.terrain.terrains[0]\n"
                                                     "t.deletePoint(t.points[0])\n"),
                  "");
        PumpEvents();
        break;
    }
    EXPECT_NE(Ground().PointCount(), 0);
    EXPECT_EQ(NamedOtherwise(*this, named), std::vector<std::string>{});
    // Nor does the status bar keep the name of an index that now holds
    // another point, or none, the pointer still resting.
    const bool sameIndex = held < Ground().PointCount() && Ground().GetPoint(held).X() == x &&
                           Ground().GetPoint(held).Y() == y;
    if (!sameIndex) {
        EXPECT_EQ(Plan->CurrentMsgArray()[2].s.find(heldName), std::string::npos)
            << "the status bar shows: " << Plan->CurrentMsgArray()[2].s;
    }
    UseTheWindow();
}

// A point's values changed as one step of the plan's history (as the
// properties change them), then the script deletes that point: the last
// point of the list moves into its index. Undo of the change wrote the old
// values into the point now at the index, moving another point. The
// script's deletion is a step of its own now: the first Undo gives the
// point back, the second its values, and no other point moves.
TEST_F(ViewEarlierPointDeleted, UndoOfAPointsChangeWritesIntoNoOtherPointAfterAScriptDeletedIt)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TTerrain& ground = Ground();
    ASSERT_GT(ground.PointCount(), 3);
    const int32_t changed = 1;
    auto& item = dynamic_cast<TTerrainPointItem&>(PointItem(changed));
    TUndo& undo = *Form->Project->OrizUndo;
    undo.NewBlock("Point X");
    undo.AddAction(atModified, &item);
    item.SetX(item.GetX() + 17.5);
    undo.BlockDone();
    std::vector<std::pair<double, double>> before;
    for (int32_t i = 0; i < ground.PointCount(); ++i)
        if (i != changed)
            before.emplace_back(ground.GetPoint(i).X(), ground.GetPoint(i).Y());
    EXPECT_EQ(vialtro::testing::RunProgramScript("import VialtroRoot\nt = projects[0].horizontal.terrain.terrains[0]\n"
                                                 "t.deletePoint(t.points[" + std::to_string(changed) + "])\n"),
              "");
    PumpEvents();
    ASSERT_EQ(ground.PointCount(), int32_t(before.size()));
    const auto places = [&ground] {
        std::vector<std::pair<double, double>> all;
        for (int32_t i = 0; i < ground.PointCount(); ++i)
            all.emplace_back(ground.GetPoint(i).X(), ground.GetPoint(i).Y());
        std::sort(all.begin(), all.end());
        return all;
    };
    std::vector<std::pair<double, double>> after = places();
    std::sort(before.begin(), before.end());
    EXPECT_EQ(after, before) << "the points that stayed keep their places";
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    ASSERT_EQ(ground.PointCount(), int32_t(before.size()) + 1) << "Undo gives the script's point back";
    const double movedX = ground.GetPoint(changed).X();
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    EXPECT_EQ(ground.GetPoint(changed).X(), movedX - 17.5) << "the second Undo gives the point its values back";
    after = places();
    after.erase(std::find(after.begin(), after.end(),
                          std::pair<double, double>(ground.GetPoint(changed).X(), ground.GetPoint(changed).Y())));
    EXPECT_EQ(after, before) << "no other point moved";
    UseTheWindow();
}

// The main road calculated again as a click that hands it a point does,
// which frees and rebuilds its stations, Station among them; then the
// properties painted before any event turns (the paint the click asked
// for), and again after.
void CalculateTheRoadThenPaintTheProperties(ViewItemEnds& t, const TDiaPlace* Station)
{
    ASSERT_TRUE(t.Properties().Grid().isVisible());
    t.Properties().Grid().repaint();
    t.Plan->StartOrizSession();
    t.MainRoad().Calculate();
    t.Plan->EndOrizSession();
    EXPECT_FALSE(std::any_of(t.MainRoad().DiaPlaceList.begin(), t.MainRoad().DiaPlaceList.end(),
                             [Station](const auto& d) { return d.get() == Station; }))
        << "the calculation built the road's stations anew";
    t.Properties().Grid().repaint();
    t.PumpEvents();
}

// A station of the main road shown in Properties, and a route that
// calculates the road again without clearing the selection (a click that
// hands the road a point while the station is still selected, as the
// profile's Show in the plan leaves it): the calculation frees the road's
// stations. A paint of the properties that comes before they read the
// selection again reads nothing of the freed station.
TEST_F(ViewItemEnds, APaintOfThePropertiesBeforeTheyReadTheSelectionAgainReadsNoFreedStation)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Properties().ShowExplicitly();
    PumpEvents();
    ASSERT_GT(MainRoad().DiaPlaceList.size(), 10u);
    TDiaPlace* station = MainRoad().DiaPlaceList[10].get();
    Look(station->X, station->Y);
    double px, py;
    View().WorldToPixel(station->X, station->Y, px, py);
    At = QPoint(int(std::lround(px)), int(std::lround(py)));
    ASSERT_NO_FATAL_FAILURE(Hold(*this, *station, THolder::CurrentInProperties));
    ASSERT_NO_FATAL_FAILURE(CalculateTheRoadThenPaintTheProperties(*this, station));
    Properties().Grid().repaint();
    UseTheWindow();
}

// Road > New Structure given up with Esc before its click leaves the file
// as Save wrote it and the project unmarked (it took a number from the
// project's counter and worked the road's slope lines out again); placed
// with the pointer, the culvert takes the counter's next number, which
// Edit > Undo gives back and Edit > Redo takes again.
TEST_F(ViewItemEnds, ANewStructureGivenUpWithEscChangesNothingSaveWrites)
{
    // The plan's culverts, as the program's start registers them.
    struct TPutBack {
        decltype(RoadServices().NewTexniko) New = RoadServices().NewTexniko;
        decltype(RoadServices().RecalcTexnika) Recalc = RoadServices().RecalcTexnika;
        ~TPutBack()
        {
            RoadServices().NewTexniko = New;
            RoadServices().RecalcTexnika = Recalc;
        }
    } putBack;
    TOrzTexnikoItem::Register();
    ASSERT_NO_FATAL_FAILURE(Open());
    TProject& project = *Form->Project;
    project.MarkHistoriesSaved();
    project.ForceSave = false;
    const std::vector<TProject::TSavedBlock> before = project.SavedBlocks();
    const int64_t next = project.Manager->MaxTexnikoID;
    View().ClearSelected();
    View().SetCurrentItem(&MainRoad());
    Plan->Command("btnNewTexniko")->trigger();
    PumpEvents();
    ASSERT_TRUE(View().PreviewMode);
    QTest::keyClick(Control(), Qt::Key_Escape);
    PumpEvents();
    EXPECT_FALSE(View().PreviewMode);
    EXPECT_TRUE(project.SavedBlocks() == before) << "Save writes what it wrote before the command";
    EXPECT_FALSE(project.Modified());
    ASSERT_NE(PlacedCulvert(*this), nullptr);
    EXPECT_EQ(MainRoad().Texnika.back()->ID(), next);
    EXPECT_EQ(project.Manager->MaxTexnikoID, next + 1);
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    EXPECT_EQ(project.Manager->MaxTexnikoID, next);
    Form->Action("mi_Redo")->trigger();
    PumpEvents();
    EXPECT_EQ(project.Manager->MaxTexnikoID, next + 1);
}

// The profile's Show in the plan makes the road current with one of its
// stations picked in it, and the properties show the station; a click that
// then hands the road a point calculates it again and frees its stations
// while the road stays selected. A paint of the properties before they read
// the selection again reads nothing of the freed station.
TEST_F(ViewItemEnds, APaintOfThePropertiesReadsNoFreedStationPickedInTheSelectedRoad)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Properties().ShowExplicitly();
    PumpEvents();
    ASSERT_GT(MainRoad().DiaPlaceList.size(), 10u);
    TDiaPlace* station = MainRoad().DiaPlaceList[10].get();
    ASSERT_TRUE(Form->ShowWorkspaceAt(MainRoad().RoadSetID, 0, 10));
    PumpEvents();
    ASSERT_EQ(View().CurrentItem(), &MainRoad());
    ASSERT_EQ(View().CurrentData.SelMode, 1) << "a station of the road picked";
    ASSERT_NO_FATAL_FAILURE(CalculateTheRoadThenPaintTheProperties(*this, station));
    EXPECT_EQ(View().CurrentItem(), &MainRoad()) << "the road stays current";
    EXPECT_FALSE(Properties().Presenter().Reader.ItemGroups.empty()) << "the properties show the road's station again";
    Properties().Grid().repaint();
    UseTheWindow();
}

// The script's TerrainSet.deleteTerrain of the terrain whose point
// Properties show: the plan let go of the point, Properties did not (they
// read X 0.000 afterwards, and a value typed there wrote into the freed
// terrain), and the deletion was no step, so nothing gave the terrain back.
// It goes as the terrain manager deletes a terrain: the views told, and
// the run that made a terrain and deleted the other is one step, whose Undo
// gives the project its own terrain back alone.
TEST_F(ViewEarlierPointDeleted, TheScriptsTerrainDeletionLeavesNoPointInPropertiesAndIsOneStep)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TTerrainSet& set = dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet);
    ASSERT_EQ(set.Count(), 1);
    const std::string name = Ground().Name;
    const int32_t points = Ground().PointCount();
    ASSERT_GT(points, 10);
    ASSERT_TRUE(PointerOnPoint(10)) << "the pointer finds a terrain point";
    ASSERT_NO_FATAL_FAILURE(Hold(*this, PointItem(10), THolder::CurrentInProperties));
    const size_t steps = Form->Project->OrizUndo->UndoCaptions().size();
    EXPECT_EQ(vialtro::testing::RunProgramScript("import VialtroRoot\nts = projects[0].horizontal.terrain\n"
                                                 "ts.newTerrain()\nts.deleteTerrain(ts.terrains[0])\n"),
              "");
    PumpEvents();
    ASSERT_EQ(set.Count(), 1);
    EXPECT_NE(set.GetTerrain(0)->Name, name) << "the new terrain is left";
    EXPECT_EQ(set.CurrentTerrain, set.GetTerrain(0));
    EXPECT_TRUE(Properties().Presenter().Reader.ItemGroups.empty()) << "Properties let go of the point";
    UseTheWindow();
    const std::vector<std::string> captions = Form->Project->OrizUndo->UndoCaptions();
    ASSERT_EQ(captions.size(), steps + 1) << "the run is one step";
    EXPECT_EQ(captions.front(), TranslateTextFmt("Σενάριο: %s", {TranslateText("Κονσόλα")}));
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    ASSERT_EQ(set.Count(), 1) << "Undo gives the terrain back, the script's one gone";
    EXPECT_EQ(set.GetTerrain(0)->Name, name);
    EXPECT_EQ(set.GetTerrain(0)->PointCount(), points);
    UseTheWindow();
}

// After the script's TerrainSet.deleteTerrain the plan went on drawing the
// deleted terrain and its point's selection marker, and the plan's terrain
// chooser went on offering it, until the next zoom: the plan shows what a
// fresh drawing shows and the chooser the terrains left, in English and in
// Greek.
struct AScriptsTerrainDeletion : ViewEarlierPointDeleted, ::testing::WithParamInterface<bool> {
    // The project's 3D scene, as the program's start registers it.
    AScriptsTerrainDeletion() { RegisterProjectScene3d(); }
};

TEST_P(AScriptsTerrainDeletion, LeavesThePlanAndItsTerrainChooserShowingTheTerrainsLeft)
{
    if (GetParam())
        SetTranslationLanguages("EL", "EL");
    ASSERT_NO_FATAL_FAILURE(Open());
    TTerrainSet& set = dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet);
    ASSERT_EQ(set.Count(), 1);
    const std::string name = Ground().Name;
    ASSERT_TRUE(PointerOnPoint(10));
    ASSERT_NO_FATAL_FAILURE(Hold(*this, PointItem(10), THolder::Selected));
    Control()->repaint();
    PumpEvents();
    ASSERT_NE(Plan->tbCurrentTerrain, nullptr);
    ASSERT_NE(Plan->tbCurrentTerrain->text().toStdString().find(name), std::string::npos);
    EXPECT_EQ(vialtro::testing::RunProgramScript("import VialtroRoot\nts = projects[0].horizontal.terrain\n"
                                                 "ts.newTerrain()\nts.deleteTerrain(ts.terrains[0])\n"),
              "");
    PumpEvents();
    ASSERT_EQ(set.Count(), 1);
    const std::string left = set.GetTerrain(0)->Name;
    ASSERT_NE(left, name);
    EXPECT_EQ(Plan->tbCurrentTerrain->text().toStdString(), left + " [TIN]");
    ASSERT_NE(Plan->pmCurrentTerrain, nullptr);
    std::vector<std::string> offered;
    for (const QAction* a : Plan->pmCurrentTerrain->actions())
        offered.push_back(a->text().toStdString());
    EXPECT_EQ(offered, std::vector<std::string>{left + " [TIN]"});
    const QImage shown = Control()->grab().toImage();
    View().ChangeWorld();
    Control()->repaint();
    PumpEvents();
    EXPECT_TRUE(Control()->grab().toImage() == shown) << "the plan drew the deleted terrain";
}

// After the terrain's deletion the 3D dock still named the road object
// after it ("Main alignment, Survey ground"): the object's name keeps its
// roads, and Undo gives the name back with the terrain, the saved bytes as
// they were, in English and in Greek.
TEST_P(AScriptsTerrainDeletion, LeavesThe3dDockNamingTheRoadObjectWithoutTheTerrain)
{
    if (GetParam())
        SetTranslationLanguages("EL", "EL");
    ASSERT_NO_FATAL_FAILURE(Open());
    TTerrainSet& set = dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet);
    const std::string name = Ground().Name;
    TT3dViewForm& dock = *Form->T3dViewForm;
    dock.UpdateT3dObjects();
    PumpEvents();
    // The road object on the terrain chosen in the dock, as a user does.
    for (QAction* a : dock.pmCurrentT3dObject->actions())
        if (a->text().endsWith(QString::fromStdString(", " + name))) {
            a->trigger();
            break;
        }
    PumpEvents();
    const std::string before = dock.tbCurrentT3dObject->text().toStdString();
    ASSERT_NE(before.find(", " + name), std::string::npos) << before;
    const std::string roads = before.substr(0, before.size() - name.size() - 2);
    const auto saved = vialtro::testing::SavedBlocks(*Form->Project, Root / "blocks.qzw");
    EXPECT_EQ(vialtro::testing::RunProgramScript("import VialtroRoot\nts = projects[0].horizontal.terrain\n"
                                                 "ts.newTerrain()\nts.deleteTerrain(ts.terrains[0])\n"),
              "");
    PumpEvents();
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(dock.tbCurrentT3dObject->text().toStdString(), roads) << "the dock names the deleted terrain";
    std::vector<std::string> offered;
    for (const QAction* a : dock.pmCurrentT3dObject->actions())
        offered.push_back(a->text().toStdString());
    EXPECT_EQ(std::count(offered.begin(), offered.end(), before), 0) << ::testing::PrintToString(offered);
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    EXPECT_EQ(dock.tbCurrentT3dObject->text().toStdString(), before) << "Undo gives the name back";
    EXPECT_TRUE(vialtro::testing::SavedBlocks(*Form->Project, Root / "blocks.qzw") == saved) << "Undo gives back what Save writes";
}

INSTANTIATE_TEST_SUITE_P(EnglishAndGreek, AScriptsTerrainDeletion, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Greek" : "English"; });

// Drawing > Layers > Delete of a layer with its contents while Properties
// show several of its items: the window cleared the plan's selection, not
// Properties, which kept the deleted items, and a Layer set there brought
// them back into the plan and the DXF with no step (Undo then gave the
// layer back empty).
TEST_F(ViewEarlierPointDeleted, TheLayersWindowsDeletionLeavesNoneOfTheLayersItemsInProperties)
{
    // The grid's columns, as the program's start registers their types.
    if (PropertyTypeCounter == 0)
        BuildPropertyTypes();
    ASSERT_NO_FATAL_FAILURE(Open());
    auto& drawing = dynamic_cast<TDrawing&>(*Form->Project->PlanDrawing);
    // A layer of three lines, and a line of the default layer beside them.
    const std::string name = "Doomed";
    std::string script = "import VialtroRoot\nimport VialtroGraphics\nd = projects[0].horizontal.design\n"
                         "l = d.newLayer('" + name + "')\n";
    for (int i = 0; i < 3; ++i)
        script += "line = l.newLine()\nline.appendPoint(476600, " + std::to_string(4205300 + 10 * i) +
                  ")\nline.appendPoint(476700, " + std::to_string(4205350 + 10 * i) + ")\n";
    ASSERT_EQ(vialtro::testing::RunProgramScript(script), "");
    PumpEvents();
    TDrawingLayer* layer = drawing.LayerByName(name);
    ASSERT_TRUE(layer && layer->List.size() == 3);
    TDrawingLine& beside = *drawing.GetDefaultLayer()->NewLine();
    beside.AddPoint(-1, 476600, 4205400, 0, false);
    beside.AddPoint(-1, 476700, 4205450, 0, false);
    // The four selected, Properties showing them.
    View().ClearSelected();
    View().SetCurrentItem(layer->List[0].get());
    for (const auto& item : layer->List)
        item->SelectItem();
    beside.SelectItem();
    Plan->SelectionChanged();
    Properties().SelectionChanged();
    ASSERT_FALSE(Properties().Presenter().Reader.ItemGroups.empty()) << "the properties show them";
    Plan->mi_LayersClick();
    TDrawingLayersForm& layers = *Form->DrawingLayersForm;
    ASSERT_TRUE(layers.isVisible());
    const auto& listed = layers.LayerList();
    const auto at = std::find(listed.begin(), listed.end(), layer);
    ASSERT_NE(at, listed.end());
    layers.LayerGrid().SetCurrentCell(2, static_cast<int32_t>(at - listed.begin()) + 1);
    Answers = {mrYes};
    Messages.clear();
    layers.DeleteLayerButton().click();
    PumpEvents();
    ASSERT_EQ(drawing.LayerByName(name), nullptr) << "the layer went";
    // Properties show the line left selected, or nothing; none of the
    // layer's items.
    int32_t shown = 0;
    for (const auto& group : Properties().Presenter().Reader.ItemGroups)
        shown += group->ItemCount;
    EXPECT_LE(shown, 1) << "Properties let go of the layer's items";
    UseTheWindow();
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    ASSERT_NE(drawing.LayerByName(name), nullptr) << "Undo gives the layer back";
    EXPECT_EQ(drawing.LayerByName(name)->List.size(), 3u) << "with its items";
    UseTheWindow();
}

std::vector<std::tuple<TEarlierRoute, THolder>> EarlierCases()
{
    std::vector<std::tuple<TEarlierRoute, THolder>> cases;
    for (TEarlierRoute r : {TEarlierRoute::EditDelete, TEarlierRoute::UndoOfTheDeletion,
                            TEarlierRoute::RedoOfTheDeletion, TEarlierRoute::ScriptDeletePoint})
        for (THolder h : {THolder::Hovered, THolder::Selected, THolder::Snapped})
            // Edit > Delete deletes what is selected, and a line begun
            // clears the selection.
            if (r != TEarlierRoute::EditDelete || h == THolder::Hovered)
                cases.emplace_back(r, h);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Routes, ViewEarlierPointDeletedTable, ::testing::ValuesIn(EarlierCases()),
                         [](const ::testing::TestParamInfo<std::tuple<TEarlierRoute, THolder>>& info) {
                             std::string name = HolderName(std::get<1>(info.param));
                             std::erase(name, ' ');
                             return std::string(EarlierRouteName(std::get<0>(info.param))) + "_" + name;
                         });

// A GIS file's features come in with their fields as attributes, kept by the
// project by item. When the lines were freed (Undo of the import, then the
// next step dropping the redo record) their attributes stayed behind: a
// later item at a freed address showed a field it never had, and the labels
// made from a field (the line's pop-up menu) read every item holding
// attributes, the freed ones too (a crash).
TEST_F(ViewItemEnds, TheAttributesOfAnImportUndoneGoWithItsLinesAndTheLabelsReadOnlyLiveOnes)
{
    ASSERT_TRUE(platform::StartProgramGdal([](const std::string&) {})) << "GDAL, as the program's start opens it";
    ASSERT_NO_FATAL_FAILURE(Open());
    auto& drawing = dynamic_cast<TDrawing&>(*Form->Project->PlanDrawing);
    const auto import = [&](const std::string& File, const std::vector<std::string>& Names) {
        std::string features;
        for (size_t i = 0; i < Names.size(); ++i)
            features += std::string(i ? "," : "") + R"({"type":"Feature","properties":{"NAME":")" + Names[i] +
                        R"("},"geometry":{"type":"LineString","coordinates":[[476600,)" + std::to_string(4205300 + 20 * i) +
                        "],[476700," + std::to_string(4205350 + 20 * i) + "]]}}";
        const std::filesystem::path f = Root / File;
        // In the sample's own system, which a GeoJSON file names.
        std::ofstream(f, std::ios::binary) << R"({"type":"FeatureCollection","crs":{"type":"name",)"
                                              R"("properties":{"name":"EPSG:2100"}},"features":[)"
                                           << features << "]}";
        Plan->ChooseFile = [f](bool, const std::string&, const std::string&) { return f.string(); };
        QAction* entry = Plan->findChild<QAction*>("mi_ImportSHP");
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        PumpEvents();
        Plan->ChooseFile = nullptr;
    };
    const auto attributed = [&] {
        std::vector<std::string> names;
        for (const auto& [item, attributes] : Form->Project->ItemAttributes)
            for (const TAttribute& a : attributes)
                if (const auto* s = std::get_if<std::string>(&a.Value))
                    names.push_back(*s);
        std::sort(names.begin(), names.end());
        return names;
    };
    const size_t items = drawing.TotalCount();
    ASSERT_NO_FATAL_FAILURE(import("plots.geojson", {"Plot 7", "Plot 8"}));
    ASSERT_EQ(drawing.TotalCount(), items + 2)
        << "the two lines came in; " << (Messages.empty() ? std::string() : Messages.back().Text);
    ASSERT_EQ(attributed(), (std::vector<std::string>{"Plot 7", "Plot 8"}));
    // Undo keeps the lines for Redo, which gives them back with their fields.
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    ASSERT_EQ(drawing.TotalCount(), items) << "Undo took the lines out";
    Form->Action("mi_Redo")->trigger();
    PumpEvents();
    ASSERT_EQ(drawing.TotalCount(), items + 2) << "Redo gave the lines back";
    EXPECT_EQ(attributed(), (std::vector<std::string>{"Plot 7", "Plot 8"})) << "with their fields";
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    UseTheWindow();

    // Another file's line: its import drops the redo record, which frees the
    // first file's lines, and their fields go with them. The labels made
    // from the field by the line's pop-up entry: one, of the line that is
    // there.
    ASSERT_NO_FATAL_FAILURE(import("plot9.geojson", {"Plot 9"}));
    EXPECT_EQ(attributed(), std::vector<std::string>{"Plot 9"}) << "the freed lines' fields stayed behind";
    TDrawingItem* line = nullptr;
    for (size_t l = 0; l < size_t(drawing.Count()); ++l)
        for (const auto& item : drawing.Layer(int32_t(l))->List)
            if (Form->Project->ItemAttributes.count(item.get()) && dynamic_cast<TDrawingLine*>(item.get()))
                line = item.get();
    ASSERT_NE(line, nullptr) << "the attributed line is in the drawing";
    const auto labels = [&](const std::string& Text) {
        int n = 0;
        for (size_t l = 0; l < size_t(drawing.Count()); ++l)
            for (const auto& item : drawing.Layer(int32_t(l))->List)
                if (const auto* s = dynamic_cast<const TDrawingString*>(item.get()); s && s->Text == Text)
                    ++n;
        return n;
    };
    CreateLabelsFromAttributes(*Plan, *line, [](QMenu& Menu) {
        ASSERT_FALSE(Menu.actions().isEmpty());
        Menu.actions().front()->trigger();
    });
    PumpEvents();
    EXPECT_EQ(labels("Plot 9"), 1);
    EXPECT_EQ(labels("Plot 7") + labels("Plot 8"), 0) << "no label of a line Undo took out";
}

}  // namespace
namespace {

// A parcel or a zone being drawn (two clicks) is the current item, which
// Properties shows: a value typed there (its name) was a step of the plan's
// history holding the item. Another command, or Escape, then threw the
// half-made item away and freed it, and Edit > Undo of that step read the
// freed item (a crash; seed 1011 of the random events on offscreen).
struct ThrownAwayWhileEdited : ViewItemEnds, ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(ThrownAwayWhileEdited, AValueTypedInPropertiesOfAnItemBeingDrawnGoesWithTheItemThrownAway)
{
    const auto [begin, end] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open());
    TRealPoint p;
    MainRoad().ItemsofAxis(300, p);
    Look(p.xi + 30, p.yi + 30);
    const std::vector<std::string> before = Form->Project->OrizUndo->UndoCaptions();
    PlanCommand(begin)->trigger();
    PumpEvents();
    for (const QPoint at : {QPoint(162, 151), QPoint(89, 218)}) {
        QTest::mouseMove(Control(), at);
        QTest::mouseClick(Control(), Qt::LeftButton, {}, at);
    }
    PumpEvents();
    ASSERT_NE(View().CurrentItem(), nullptr) << "the item being drawn is current";
    // The first value of Properties that takes "5" typed, as its in-place
    // editor commits it.
    Properties().SelectionChanged();
    PumpEvents();
    TInspectorPresenter& properties = Properties().Presenter();
    bool typed = false;
    for (int row = 1; row < 80 && !typed; ++row) {
        if (!properties.IsSelectableRow(row))
            continue;
        properties.SetCurrentRow(row);
        typed = properties.GetCurrentProperty() && properties.CommitEdit("5") &&
                Form->Project->OrizUndo->UndoCaptions().size() == before.size() + 1;
    }
    ASSERT_TRUE(typed) << "a value typed in Properties is a step";
    // Thrown away: fewer vertices than it needs.
    if (std::string(end) == "Escape")
        QTest::keyClick(Control(), Qt::Key_Escape);
    else
        PlanCommand(end)->trigger();
    PumpEvents();
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions(), before) << "no step names the item thrown away";
    QTest::keyClick(Control(), Qt::Key_Escape);
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    Form->Action("mi_Redo")->trigger();
    PumpEvents();
    UseTheWindow();
    Form->CloseFile(false);
}

INSTANTIATE_TEST_SUITE_P(Plan, ThrownAwayWhileEdited,
                         ::testing::Values(std::pair{"mi_NewKthma", "mi_NewCircularRoad"},
                                           std::pair{"mi_NewKthma", "Escape"},
                                           std::pair{"mi_NewApal", "mi_NewCircularRoad"},
                                           std::pair{"mi_NewApal", "Escape"}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.first) + "_" + info.param.second;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

}  // namespace

namespace {

// The road form's types bar and the vertex list's tool bar connected their
// entries outside the history guard: what they changed went unchecked, or
// was told as the next command's. Each entry is a command of its own name.
TEST_F(ViewItemEnds, TheHistoryGuardSeesTheRoadDialogsToolBarEntries)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const auto& [entry, tool] : {std::pair{"mi_RoadProperties", "tbSetCurrent"}, {"mi_RoadKorifes", "tbInsert"},
                                      {"mi_RoadKorifes", "tbDelete"}}) {
        SCOPED_TRACE(tool);
        vialtro::testing::TCommandsSeen seen;
        std::string expected;
        RoadForItsDialogs(*this);
        Plan->ExecDialog = [&](QDialog& d) {
            if (QAction* a = d.findChild<QAction*>(tool)) {
                expected = vialtro::testing::TCommandsSeen::Of(*a);
                a->trigger();
            }
            return int(QDialog::Rejected);
        };
        Plan->Command(entry)->trigger();
        Plan->ExecDialog = nullptr;
        PumpEvents();
        ASSERT_FALSE(expected.empty()) << "the dialog has the entry";
        EXPECT_TRUE(seen.Saw(expected)) << expected;
    }
}

}  // namespace
