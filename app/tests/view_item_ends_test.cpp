// What the plan holds of an item when a route frees it or takes it out. The
// plan view keeps the item being created, the snap item, the current item,
// the selection and the items under the pointer, and the properties show the
// selection; each route that ends an item (Delete, Undo of its creation,
// Redo of its deletion, a creation thrown away, a recalculation that builds
// the road's lines again) must leave none of these naming it. Run under the
// sanitizers, a reference left behind is a read of freed memory at the next
// paint, pointer move or layout.
#include "english_plan_window.h"

#include "core/language.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "document/undo.h"
#include "graphics/clip_list.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "junctions/ui/intersection_specs_form.h"
#include "parcels/ergo/kthm_ergo.h"
#include "plan/ui/koryfes_list_form.h"
#include "plan/ui/road_form.h"
#include "plan/ui/small_plan_dialogs.h"
#include "road/horiz.h"
#include "road/intersection_dialogs.h"
#include "road/par_line.h"
#include "road/road.h"
#include "properties/inspector_presenter.h"
#include "ui/inspector/inspector2_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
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
    }
};

// ---- how the plan holds an item ------------------------------------------------------------

enum class THolder { Hovered, Selected, CurrentInProperties };
const char* HolderName(THolder H)
{
    switch (H) {
    case THolder::Hovered: return "hovered";
    case THolder::Selected: return "selected";
    case THolder::CurrentInProperties: return "current in Properties";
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

}  // namespace
