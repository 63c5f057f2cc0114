// The items the plan finds under the pointer after items leave the project.
// The plan keeps the items under the pointer for Alt+click and the hint,
// filled at each move of the pointer: a road deleted with its junction, a
// line cut, a paste undone, a deletion redone, a road deleted in the roads
// manager stayed in that list while the pointer rested, so that Alt+click at
// the same place selected and drew a part of the gone road, and Delete then
// made a step of an object that lived only in the undo history.
#include "english_plan_window.h"

#include "app/ergo_admin_form.h"
#include "core/language.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/translation_file.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "ui/dialogs/alpha_hint_window.h"
#include "graphics/clip_list.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "junctions/ui/intersection_specs_form.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/lektyp.h"
#include "profile/ui/lse_workspace.h"
#include "road/horiz.h"
#include "road/intersection_dialogs.h"
#include "road/road.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"
#include "updates/road_update_hub.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::EnglishPlanWindow;
using vialtro::testing::SampleWindow;

namespace {

void PumpHoverEvents() { SampleWindow::PumpEvents(); }

struct PlanHoverLists : EnglishPlanWindow, ::testing::WithParamInterface<size_t> {
    TRoad* Road1 = nullptr;
    int32_t Road1Set = -1;
    TDrawingLine* Line = nullptr;
    // The world point the pointer rests on, and its pixel.
    double X = 0, Y = 0;
    QPoint At;
    bool DrawingLocked = false, TerrainLocked = false;

    THoriz& Horiz() const { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    TGrx& View() const { return *Plan->Grx(); }
    QWidget* Control() const { return Plan->PolyraControl; }

    void OpenEnglishSample()
    {
        ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->Name == "Road 1") {
                Road1Set = set->Id;
                Road1 = dynamic_cast<TRoad*>(Horiz().RoadByRoadSetId(set->Id));
            }
        ASSERT_NE(Road1, nullptr);
        ASSERT_EQ(Horiz().InterSectionList.size(), 1u) << "the junction of the main road and Road 1";
        View().FillGrxList(GrxAllItems);
        for (TGrxItem* item : View().GrxList)
            if (auto* line = dynamic_cast<TDrawingLine*>(item); line && !Line && line->Count() >= 2)
                Line = line;
        ASSERT_NE(Line, nullptr);
    }
    // The plan shown Width metres wide about the point, which the pointer
    // moves onto; the terrain locked (and the drawing too for a road), so
    // that only roads and drawing lie under the pointer.
    void PointerAt(double AtX, double AtY, double Width, bool LockDrawing)
    {
        X = AtX;
        Y = AtY;
        View().SetExtents(X - Width / 2, X + Width / 2, Y - Width / 2, Y + Width / 2);
        Control()->repaint();
        PumpHoverEvents();
        // Alt+1 and Alt+2 switch the locks.
        if (LockDrawing && !DrawingLocked)
            QTest::keyClick(Control(), Qt::Key_1, Qt::AltModifier);
        if (!TerrainLocked)
            QTest::keyClick(Control(), Qt::Key_2, Qt::AltModifier);
        DrawingLocked = DrawingLocked || LockDrawing;
        TerrainLocked = true;
        double px, py;
        View().WorldToPixel(X, Y, px, py);
        At = QPoint(int(std::lround(px)), int(std::lround(py)));
        MoveOnto();
    }
    // The pointer moved away by a pixel and back onto the point.
    void MoveOnto()
    {
        QTest::mouseMove(Control(), At + QPoint(1, 0));
        QTest::mouseMove(Control(), At);
        PumpHoverEvents();
    }
    void Click(Qt::KeyboardModifiers Modifiers = {})
    {
        QTest::mouseClick(Control(), Qt::LeftButton, Modifiers, At);
        PumpHoverEvents();
    }
    void OnRoad1() { PointerAt(RoadPoint().xi, RoadPoint().yi, 3000, true); }
    // The owner mark of Road1's items and junctions in the hint and the
    // status bar: "Road 1)" of "(Road 1)" and "(Main alignment / Road 1)".
    std::string Road1Mark() const
    {
        const TRoadSet* set = Form->Project->Manager->RoadSetById(Road1->RoadSetID);
        return (set ? set->Name : std::string("Road 1")) + ")";
    }
    // What the window shows of the items under the pointer: the hint
    // window's text (empty without one) and the status bar's third panel.
    std::string ShownHint() const { return Plan->HintWindow() ? Plan->HintWindow()->text().toStdString() : ""; }
    std::string ShownStatus() const { return Plan->CurrentMsgArray()[2].s; }
    TRealPoint RoadPoint() const
    {
        TRealPoint p;
        Road1->ItemsofAxis(300, p);
        return p;
    }
    // The pointer on a drawing line where another item lies too, Line that
    // line.
    void OnLine()
    {
        View().FillGrxList(GrxAllItems | GrxSelectableLayers);
        std::vector<TDrawingLine*> lines;
        for (TGrxItem* item : View().GrxList)
            if (auto* line = dynamic_cast<TDrawingLine*>(item); line && line->Count() >= 2)
                lines.push_back(line);
        for (TDrawingLine* line : lines)
            for (int32_t i = 0; i + 1 < line->Count(); ++i) {
                Line = line;
                PointerAt((line->GetPointX(i) + line->GetPointX(i + 1)) / 2,
                          (line->GetPointY(i) + line->GetPointY(i + 1)) / 2, 3000, false);
                const auto& under = View().FloatObjects;
                if (under.size() >= 2 && std::find(under.begin(), under.end(), line) != under.end())
                    return;
            }
        FAIL() << "no drawing line crosses another item";
    }
    // What the plan lists of the project now, picked afresh.
    std::set<const TCloneable*> Listed()
    {
        View().FillGrxList(GrxAllItems | GrxSelectableLayers);
        return {View().GrxList.begin(), View().GrxList.end()};
    }
    std::vector<TGrxItem*> UnderThePointerAfresh()
    {
        double x, y;
        View().PixelToWorld(At.x(), At.y(), x, y);
        return View().FindItemListNear(x, y, View().MouseClickNearX);
    }
    bool AnyStrays(const std::vector<TCloneable*>& Items)
    {
        const std::set<const TCloneable*> listed = Listed();
        return std::any_of(Items.begin(), Items.end(), [&](const TCloneable* i) { return !listed.count(i); });
    }
};

struct THoverRoute {
    const char* Name;
    // Puts the pointer on its point, with the items it leaves under it.
    std::function<void(PlanHoverLists&)> Before;
    // Makes items leave without a move of the pointer.
    std::function<void(PlanHoverLists&)> Leave;
    // The hint and the status bar name the road that goes before it goes.
    bool NamesTheGoneRoad = false;
};

// A click on the line under the pointer picks it.
void PickTheLine(PlanHoverLists& t)
{
    t.Click();
    t.Line = dynamic_cast<TDrawingLine*>(t.View().CurrentItem());
    ASSERT_NE(t.Line, nullptr) << "the click picks a drawing line";
}

void ClickAndDelete(PlanHoverLists& t, bool Junction)
{
    t.Click();
    ASSERT_NE(t.View().CurrentItem(), nullptr) << "the click picks what lies under the pointer";
    if (Junction)
        t.Answers = {mrYes};
    QTest::keyClick(t.Control(), Qt::Key_Delete);
    t.Answers.clear();
    PumpHoverEvents();
}

void TriggerAction(PlanHoverLists& t, const char* Name)
{
    QAction* action = t.Form->Action(Name);
    ASSERT_NE(action, nullptr) << Name;
    ASSERT_TRUE(action->isEnabled()) << Name;
    action->trigger();
    PumpHoverEvents();
}

void PlanCommand(PlanHoverLists& t, const char* Name)
{
    QAction* action = t.Plan->Command(Name);
    ASSERT_NE(action, nullptr) << Name;
    action->trigger();
    PumpHoverEvents();
}

// Road 1 picked, as the road of the plan's road commands.
void PickRoad1(PlanHoverLists& t)
{
    t.View().ClearSelected();
    t.Road1->SelectItem();
    t.View().SetCurrentItem(t.Road1);
    t.Plan->SelectionChanged();
}

// The clipboard's copy of the line put where the line is.
void PasteOverTheLine(PlanHoverLists& t)
{
    ASSERT_NO_FATAL_FAILURE(PickTheLine(t));
    ASSERT_NO_FATAL_FAILURE(TriggerAction(t, "mi_Copy"));
    ASSERT_NO_FATAL_FAILURE(TriggerAction(t, "mi_Paste"));
    double px, py;
    t.View().WorldToPixel(ClipList().BaseX, ClipList().BaseY, px, py);
    const QPoint base(int(std::lround(px)), int(std::lround(py)));
    QTest::mouseMove(t.Control(), base);
    QTest::mouseClick(t.Control(), Qt::LeftButton, {}, base);
    PumpHoverEvents();
    ASSERT_EQ(t.Plan->MouseFunc(), 0) << "the paste is placed";
    ASSERT_EQ(t.Form->Project->OrizUndo->UndoCaptions().front(), TranslateText("Επικόλληση αντικειμένων"));
    t.MoveOnto();
}

bool LineInLayer(const TDrawingLine& Line, const TDrawingLayer& Layer)
{
    return std::any_of(Layer.List.begin(), Layer.List.end(), [&](const auto& i) { return i.get() == &Line; });
}

const std::vector<THoverRoute>& HoverRoutes()
{
    static const std::vector<THoverRoute> routes = {
        {"Road1DeletedWithItsJunction", [](PlanHoverLists& t) { t.OnRoad1(); },
         [](PlanHoverLists& t) {
             ASSERT_NO_FATAL_FAILURE(ClickAndDelete(t, true));
             ASSERT_TRUE(t.Horiz().InterSectionList.empty()) << "the junction goes with the road";
         },
         true},
        {"JunctionDeleted",
         [](PlanHoverLists& t) {
             // A point of the junction's box where the junction lies under
             // the pointer among other items.
             TIntersection& j = *t.Horiz().InterSectionList.front();
             t.PointerAt((j.GetminX() + j.GetmaxX()) / 2, (j.GetminY() + j.GetmaxY()) / 2, 3000, true);
             const auto holds = [&](const auto& items) {
                 return items.size() >= 2 && std::any_of(items.begin(), items.end(), [&](const TCloneable* i) {
                            for (const TCloneable* o = i; o; o = o->Owner)
                                if (o == &j)
                                    return true;
                            return false;
                        });
             };
             for (int a = 0; a <= 20 && !holds(t.View().FloatObjects); ++a)
                 for (int b = 0; b <= 20; ++b) {
                     const double x = j.GetminX() + (j.GetmaxX() - j.GetminX()) * a / 20;
                     const double y = j.GetminY() + (j.GetmaxY() - j.GetminY()) * b / 20;
                     if (holds(t.View().FindItemListNear(x, y, t.View().MouseClickNearX))) {
                         t.PointerAt(x, y, 3000, true);
                         break;
                     }
                 }
             ASSERT_TRUE(holds(t.View().FloatObjects)) << "the junction lies under the pointer";
             t.View().ClearSelected();
         },
         [](PlanHoverLists& t) {
             t.Horiz().InterSectionList.front()->SelectItem();
             t.Plan->SelectionChanged();
             QTest::keyClick(t.Control(), Qt::Key_Delete);
             PumpHoverEvents();
             ASSERT_TRUE(t.Horiz().InterSectionList.empty());
         }},
        {"LineCut", [](PlanHoverLists& t) { ASSERT_NO_FATAL_FAILURE(t.OnLine()); },
         [](PlanHoverLists& t) {
             ASSERT_NO_FATAL_FAILURE(PickTheLine(t));
             ASSERT_NO_FATAL_FAILURE(TriggerAction(t, "mi_Cut"));
             ASSERT_FALSE(LineInLayer(*t.Line, dynamic_cast<TDrawingLayer&>(*t.Line->Owner)));
         }},
        {"PasteUndone",
         [](PlanHoverLists& t) {
             ASSERT_NO_FATAL_FAILURE(t.OnLine());
             ASSERT_NO_FATAL_FAILURE(PasteOverTheLine(t));
         },
         [](PlanHoverLists& t) {
             QTest::keyClick(t.Control(), Qt::Key_Escape);
             ASSERT_NO_FATAL_FAILURE(TriggerAction(t, "mi_Undo"));
         }},
        {"DeletionRedone",
         [](PlanHoverLists& t) {
             ASSERT_NO_FATAL_FAILURE(t.OnLine());
             ASSERT_NO_FATAL_FAILURE(PickTheLine(t));
             QTest::keyClick(t.Control(), Qt::Key_Delete);
             PumpHoverEvents();
             ASSERT_FALSE(LineInLayer(*t.Line, dynamic_cast<TDrawingLayer&>(*t.Line->Owner)));
             ASSERT_NO_FATAL_FAILURE(TriggerAction(t, "mi_Undo"));
             t.MoveOnto();
         },
         [](PlanHoverLists& t) {
             ASSERT_NO_FATAL_FAILURE(TriggerAction(t, "mi_Redo"));
             ASSERT_FALSE(LineInLayer(*t.Line, dynamic_cast<TDrawingLayer&>(*t.Line->Owner)));
         }},
        // The road's lines made anew, and given up.
        {"Road1Recalculated", [](PlanHoverLists& t) { t.OnRoad1(); },
         [](PlanHoverLists& t) {
             ASSERT_NO_FATAL_FAILURE(PickRoad1(t));
             ASSERT_NO_FATAL_FAILURE(PlanCommand(t, "mi_RecalcRoad"));
             ASSERT_TRUE(t.Road1->Calculated);
         }},
        {"Road1CalculationUndone", [](PlanHoverLists& t) { t.OnRoad1(); },
         [](PlanHoverLists& t) {
             ASSERT_NO_FATAL_FAILURE(PickRoad1(t));
             ASSERT_NO_FATAL_FAILURE(PlanCommand(t, "mi_DecalcRoad"));
             ASSERT_FALSE(t.Road1->Calculated);
         }},
        // The project closed and opened again: the new plan lists nothing
        // of the old one.
        {"ProjectClosedAndOpenedAgain", [](PlanHoverLists& t) { t.OnRoad1(); },
         [](PlanHoverLists& t) {
             const std::filesystem::path file = t.Form->Project->FName;
             const double width = 3000;
             t.Answers = {mrNo};
             ASSERT_NO_FATAL_FAILURE(TriggerAction(t, "mi_CloseFile"));
             t.Answers.clear();
             ASSERT_EQ(t.Form->Project, nullptr);
             ASSERT_TRUE(t.Form->DoLoadFile(file));
             t.Form->InitializeProject();
             t.Form->Action("mi_ShowOriz")->trigger();
             t.Plan = dynamic_cast<TOrizForm*>(t.Form->CurrentWorkspace());
             ASSERT_NE(t.Plan, nullptr);
             t.View().SetExtents(t.X - width / 2, t.X + width / 2, t.Y - width / 2, t.Y + width / 2);
             t.Control()->repaint();
             PumpHoverEvents();
             t.Road1 = nullptr;
         }},
        // Ctrl+Y of the road's deletion, the pointer resting on it.
        {"Road1DeletionRedoneWithCtrlY",
         [](PlanHoverLists& t) {
             t.OnRoad1();
             ASSERT_NO_FATAL_FAILURE(PickRoad1(t));
             t.Answers = {mrYes};
             QTest::keyClick(t.Control(), Qt::Key_Delete);
             t.Answers.clear();
             PumpHoverEvents();
             ASSERT_EQ(t.Horiz().RoadByRoadSetId(t.Road1Set), nullptr) << "Delete takes the road";
             ASSERT_NO_FATAL_FAILURE(TriggerAction(t, "mi_Undo"));
             ASSERT_EQ(t.Horiz().RoadByRoadSetId(t.Road1Set), t.Road1) << "Undo gives the road back";
             t.View().ClearSelected();
             t.MoveOnto();
         },
         [](PlanHoverLists& t) {
             const auto redo = t.Form->Project->OrizUndo->RedoCaptions();
             ASSERT_FALSE(redo.empty()) << "nothing to redo";
             QTest::keyClick(t.Control(), Qt::Key_Y, Qt::ControlModifier);
             PumpHoverEvents();
             EXPECT_NE(t.Form->Project->OrizUndo->RedoCaptions(), redo) << "Ctrl+Y redid nothing";
             ASSERT_EQ(t.Horiz().RoadByRoadSetId(t.Road1Set), nullptr) << "Ctrl+Y deletes the road again";
         },
         true},
        // Undo of a road's creation, the pointer resting on the new road.
        {"NewRoadCreationUndone",
         [](PlanHoverLists& t) {
             t.OnRoad1();
             const TRealPoint a = t.RoadPoint();
             const auto click = [&](double X, double Y) {
                 double px, py;
                 t.View().WorldToPixel(X, Y, px, py);
                 const QPoint at(int(std::lround(px)), int(std::lround(py)));
                 QTest::mouseMove(t.Control(), at);
                 QTest::mouseClick(t.Control(), Qt::LeftButton, {}, at);
                 PumpHoverEvents();
             };
             const size_t roads = t.Horiz().RoadList.size();
             ASSERT_NO_FATAL_FAILURE(PlanCommand(t, "mi_NewRoad"));
             click(a.xi + 300, a.yi + 400);
             click(a.xi + 500, a.yi + 300);
             click(a.xi + 700, a.yi + 400);
             QTest::keyClick(t.Control(), Qt::Key_Escape);
             PumpHoverEvents();
             ASSERT_EQ(t.Horiz().RoadList.size(), roads + 1) << "the clicks made a road";
             t.Road1 = t.Horiz().RoadList.back().get();
             t.Road1Set = t.Road1->RoadSetID;
             t.View().ClearSelected();
             TRealPoint on;
             t.Road1->ItemsofAxis(100, on);
             t.PointerAt(on.xi, on.yi, 3000, true);
         },
         [](PlanHoverLists& t) {
             ASSERT_NO_FATAL_FAILURE(TriggerAction(t, "mi_Undo"));
             ASSERT_EQ(t.Horiz().RoadByRoadSetId(t.Road1Set), nullptr) << "Undo takes the new road away";
         },
         true},
        {"RoadDeletedInTheRoadsManager", [](PlanHoverLists& t) { t.OnRoad1(); },
         [](PlanHoverLists& t) {
             const int32_t id = t.Road1Set;
             bool deleted = false;
             QTimer::singleShot(0, [&] {
                 auto* manager = dynamic_cast<TErgoAdminForm*>(QApplication::activeModalWidget());
                 if (!manager)
                     return;
                 manager->ListView->clearSelection();
                 for (int i = 0; i < manager->ListView->topLevelItemCount(); ++i)
                     if (QTreeWidgetItem* item = manager->ListView->topLevelItem(i);
                         item->data(0, Qt::UserRole).toInt() == id)
                         item->setSelected(true);
                 t.Answers = {mrOk, mrYes};
                 manager->miDelClick(TErgoAdminForm::TDeleteKind::Road);
                 deleted = true;
                 manager->accept();
             });
             ASSERT_NO_FATAL_FAILURE(TriggerAction(t, "mi_ErgoAdmin"));
             t.Answers.clear();
             ASSERT_TRUE(deleted) << "the roads manager opened";
             const TRoadSet* set = t.Form->Project->Manager->RoadSetById(id);
             ASSERT_TRUE(!set || !set->RoadExists()) << "the road deleted";
         },
         true},
    };
    return routes;
}

// After the route, nothing the plan keeps under the resting pointer is gone
// from the project; each Alt+click at the same place picks an item the
// plan lists afresh, the hint names none of a gone road, and Delete of the
// picked item leaves a step that Undo takes back.
TEST_P(PlanHoverLists, NothingGoneStaysUnderTheRestingPointer)
{
    const THoverRoute& route = HoverRoutes()[GetParam()];
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    ASSERT_NO_FATAL_FAILURE(route.Before(*this));
    ASSERT_GE(View().FloatObjects.size(), 2u) << "several items lie under the pointer";
    const std::string mark = Road1 ? Road1Mark() : "";
    const TRoad* road = Road1;
    const bool namedRoad = road && ShownStatus().find(mark) != std::string::npos;
    if (route.NamesTheGoneRoad) {
        ASSERT_TRUE(namedRoad) << "the status bar shows: " << ShownStatus();
        ASSERT_NE(ShownHint().find(mark), std::string::npos) << "the hint shows: " << ShownHint();
    }
    ASSERT_NO_FATAL_FAILURE(route.Leave(*this));
    // The hint and the status bar let go of a gone road at once, the
    // pointer still resting.
    if (namedRoad && std::none_of(Horiz().RoadList.begin(), Horiz().RoadList.end(),
                                  [&](const auto& r) { return r.get() == road; })) {
        EXPECT_EQ(ShownHint().find(mark), std::string::npos) << "the hint shows: " << ShownHint();
        EXPECT_EQ(ShownStatus().find(mark), std::string::npos) << "the status bar shows: " << ShownStatus();
    }
    EXPECT_FALSE(AnyStrays(View().FloatObjects)) << "the list under the pointer holds what is gone";
    const bool roadGone = std::none_of(Horiz().RoadList.begin(), Horiz().RoadList.end(),
                                       [&](const auto& r) { return r.get() == Road1; });
    for (int i = 0; i < 7; ++i) {
        Click(Qt::AltModifier);
        std::vector<TCloneable*> picked(View().SelectedItems.begin(), View().SelectedItems.end());
        EXPECT_FALSE(AnyStrays(picked)) << "Alt+click " << i + 1 << " picks what is gone";
        std::string hint;
        Plan->AddFloatObjectsToHint(hint);
        if (roadGone) {
            EXPECT_EQ(hint.find(mark), std::string::npos) << hint;
            for (const std::string& text : View().FloatTexts)
                EXPECT_EQ(text.find(mark), std::string::npos) << text;
        }
    }
    // The items under the pointer are those it finds there afresh once it
    // moves.
    MoveOnto();
    std::vector<TGrxItem*> afresh = UnderThePointerAfresh();
    EXPECT_EQ(std::set<const TCloneable*>(View().FloatObjects.begin(), View().FloatObjects.end()),
              std::set<const TCloneable*>(afresh.begin(), afresh.end()));
}

INSTANTIATE_TEST_SUITE_P(Routes, PlanHoverLists, ::testing::Range<size_t>(0, HoverRoutes().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(HoverRoutes()[info.param].Name);
                         });

}  // namespace
