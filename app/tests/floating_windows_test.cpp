// The floating windows of the work windows (tool windows, modeless dialogs,
// the program's shared editors) when the window that opened them goes: File
// > Close, the close of a second main window, Exit, the work window of
// another road put in its place. Each opened as the user opens it, then the
// window goes, then what is left of it is used (its OK, its controls) and
// the project opened again with the work window shown. A floating window
// left bound to the gone window's objects read freed memory there (the
// section line editor's OK after Close, its rebinding at the next project's
// Cross Sections).
#include "app/main_form.h"
#include "app/main_messages_form.h"
#include "app/shared_forms.h"
#include "app/tests/plan_popup_entry.h"
#include "app/tests/started_program_fixture.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/manager.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "graphics/grx.h"
#include "graphics/drawing_line.h"
#include "road/horiz.h"
#include "plan/ui/koryfh_form.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/quick_search_form.h"
#include "properties/dialog_editors.h"
#include "properties/typed_editor_services.h"
#include "road/road.h"
#include "road/road_services.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/edit_line_form.h"
#include "sections/ui/edit_point_form.h"
#include "sections/ui/edit_typical_point_form.h"
#include "sections/ui/set_point_flags_form.h"
#include "terrain/ui/terrain_slopes_form.h"
#include "ui/workwindow/point_list_form.h"
#include "plan/ui/ground_previews.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/docking/dockable_form_base.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/layers/drawing_layers_form.h"
#include "view3d/workspace/t3d_view_form.h"
#include "updates/sections_from_plan.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <functional>
#include <string>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

fs::path FloatingSourceRoot() { return fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path(); }

// How the work window goes. File > Close and then File > New, or File >
// Close and then the Open of another project, put the next project in the
// same main window.
enum class TGoes { Close, SecondWindowClosed, Exit, RoadSwitched, CloseThenNew, CloseThenOpen };

bool NextProjectInTheWindow(TGoes Goes) { return Goes == TGoes::CloseThenNew || Goes == TGoes::CloseThenOpen; }

const char* GoesName(TGoes Goes)
{
    switch (Goes) {
    case TGoes::Close: return "Close";
    case TGoes::SecondWindowClosed: return "SecondWindowClosed";
    case TGoes::Exit: return "Exit";
    case TGoes::RoadSwitched: return "RoadSwitched";
    case TGoes::CloseThenNew: return "CloseThenNew";
    case TGoes::CloseThenOpen: return "CloseThenOpen";
    }
    return "";
}

void Pump()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TDiaForm* Sections(TMainForm& Form) { return dynamic_cast<TDiaForm*>(Form.CurrentWorkspace()); }
TOrizForm* Plan(TMainForm& Form) { return dynamic_cast<TOrizForm*>(Form.CurrentWorkspace()); }

// A floating window of a work window: the work window's shower, whether
// it shows one road (the road switch then applies), how the user opens
// the floating window there (none when it cannot be opened) and what the
// user does with it afterwards.
struct TFloatingRow {
    const char* Name;
    const char* Shower;
    bool OfOneRoad;
    std::function<QWidget*(TMainForm&)> Open;
    std::function<void(QWidget&)> Act;
    // Still shown when the window goes (else closed by the user before).
    bool ShownWhenTheWindowGoes = true;
    // A tool window of the main window itself, which no work window owns:
    // whether it shows the main window's project now (else it is a floating
    // window of the work window).
    std::function<bool(QWidget&, TMainForm&)> ShowsTheProjectOf = nullptr;
    // Shown again by the work window it serves when the project opens again
    // (the window's layout keeps it).
    bool ComesBackWithItsWorkWindow = false;
};

// A main window's tool window: the main window's entry that shows it, and
// the window.
QWidget* MainToolWindow(TMainForm& Form, const char* Entry, QWidget* Window)
{
    QAction* entry = Form.Action(Entry);
    if (!entry || !Window)
        return nullptr;
    entry->trigger();
    Pump();
    return Window;
}

// A ground preview's zoom to its road and its repaint; whether it shows the
// main window's project.
void ZoomGroundPreview(QWidget& Window)
{
    auto& e = static_cast<TGroundPreviewBase&>(Window);
    e.mi_ZoomExtents->trigger();
    e.Repaint();
}

// A ground preview shown with the plan's first road current (the section
// preview at one of its stations), painted, so that its status names it.
QWidget* OpenGroundPreview(TMainForm& Form, const char* Entry, QWidget* Window)
{
    QWidget* shown = MainToolWindow(Form, Entry, Window);
    TOrizForm* plan = Plan(Form);
    auto* horiz = Form.Project ? dynamic_cast<THoriz*>(Form.Project->Horiz.get()) : nullptr;
    if (!shown || !plan || !plan->Grx() || !horiz || horiz->RoadList.empty())
        return shown;
    plan->Grx()->SetCurrentItem(horiz->RoadList.front().get());
    plan->Grx()->CurrentData.SelMode = 1;
    plan->Grx()->CurrentData.Item = 1;
    Pump();
    shown->grab();
    return shown;
}

// Bound to the main window's project, and, painted, naming nothing but a
// road of that project in its status (or that none is chosen).
bool GroundPreviewShows(QWidget& Window, TMainForm& Form)
{
    auto& e = static_cast<TGroundPreviewBase&>(Window);
    if (e.Ergo != Form.Project.get() || !Form.Project)
        return false;
    e.grab();
    const std::string status = e.StatusPanel0->text().toStdString();
    if (status.empty() || status == TranslateText("Δεν έχετε επιλέξει δρόμο.") ||
        status == TranslateText("Δεν έχετε επιλέξει διατομή."))
        return true;
    for (const auto& road : dynamic_cast<THoriz&>(*Form.Project->Horiz).RoadList)
        if (status.rfind(road->Name(), 0) == 0)
            return true;
    ADD_FAILURE() << e.objectName().toStdString() << " names \"" << status << "\", no road of the project shown";
    return false;
}

const std::vector<TFloatingRow>& FloatingRows()
{
    static const std::vector<TFloatingRow> rows = {
        {"EditLine", "tlbSec", true,
         [](TMainForm& f) -> QWidget* {
             TDiaForm* w = Sections(f);
             if (!w)
                 return nullptr;
             w->Command("btnEditLineXH")->trigger();
             return &EditLineForm();
         },
         [](QWidget& w) {
             auto& e = static_cast<TD_EditLineForm&>(w);
             if (e.ComboBox1->count() > 0) {
                 e.ComboBox1->setCurrentIndex(0);
                 emit e.ComboBox1->activated(0);
             }
             e.Button1->click();
         }},
        // Touched not at all: the next project's Cross Sections rebound it.
        {"EditLineLeftAlone", "tlbSec", true,
         [](TMainForm& f) -> QWidget* {
             TDiaForm* w = Sections(f);
             if (!w)
                 return nullptr;
             w->Command("btnEditLineXH")->trigger();
             return &EditLineForm();
         },
         [](QWidget&) {}},
        // A line chosen and OK given, then the window goes.
        {"EditLineConfirmed", "tlbSec", true,
         [](TMainForm& f) -> QWidget* {
             TDiaForm* w = Sections(f);
             if (!w)
                 return nullptr;
             w->Command("btnEditLineXH")->trigger();
             TD_EditLineForm& e = EditLineForm();
             if (e.ComboBox1->count() > 1) {
                 e.ComboBox1->setCurrentIndex(1);
                 emit e.ComboBox1->activated(1);
             }
             e.Button1->click();
             return &e;
         },
         [](QWidget& w) { static_cast<TD_EditLineForm&>(w).Button1->click(); }, false},
        {"EditPoint", "tlbSec", true,
         [](TMainForm& f) -> QWidget* {
             TDiaForm* w = Sections(f);
             if (!w || !w->Sec || !w->Sec->Diatomh || !w->Sec->Diatomh->Fys())
                 return nullptr;
             // The section's ground line chosen, then the sections' menu
             // entry "Edit Point".
             TCurve* ground = w->Sec->Diatomh->Fys();
             w->DiaGrx()->ClearSelected();
             ground->SelectItem();
             w->DiaGrx()->SetCurrentItem(ground);
             w->DiaGrx()->CurrentData.Item = 1;
             w->SelectionChanged();
             w->Command("Διόρθωση Σημείου")->trigger();
             return &EditPointForm();
         },
         [](QWidget& w) {
             auto& e = static_cast<TD_EditPointForm&>(w);
             e.btn_next->click();
             e.Button1->click();
         }},
        {"PointFlags", "tlbSec", true,
         [](TMainForm& f) -> QWidget* {
             TDiaForm* w = Sections(f);
             if (!w)
                 return nullptr;
             w->Command("btnSetFlags")->trigger();
             return &SetPointFlagsForm();
         },
         [](QWidget& w) {
             auto& e = static_cast<TD_SetPointFlagsForm&>(w);
             e.Boxes[1]->click();
             e.hide();
         }},
        {"TypicalPointEditor", "tlbSec", true,
         [](TMainForm& f) -> QWidget* {
             TDiaForm* w = Sections(f);
             if (!w)
                 return nullptr;
             w->Command("mi_DStateTypikes")->trigger();
             w->Command("Διόρθωση Σημείου")->trigger();
             return w->PointEditor;
         },
         [](QWidget& w) { w.close(); }},
        {"SectionQuickSearch", "tlbSec", true,
         [](TMainForm& f) -> QWidget* {
             TDiaForm* w = Sections(f);
             if (!w)
                 return nullptr;
             w->Command("btnFind")->trigger();
             for (QWidget* top : QApplication::topLevelWidgets())
                 if (top->isVisible() && top->parentWidget() == w)
                     return top;
             return nullptr;
         },
         [](QWidget& w) {
             if (auto* find = w.findChild<QPushButton*>())
                 find->click();
             w.close();
         }},
        {"VertexDialog", "mi_ShowOriz", false,
         [](TMainForm& f) -> QWidget* {
             auto& plan = dynamic_cast<THoriz&>(*f.Project->Horiz);
             TRoad* road = plan.RoadList.empty() ? nullptr : plan.RoadList.front().get();
             if (!road || road->PICount() < 3 || !RoadServices().ShowVertexDialog)
                 return nullptr;
             // What the inspector's vertex row does.
             RoadServices().ShowVertexDialog(*road->iPI(1));
             return qobject_cast<QWidget*>(SharedForm(TSharedForm::KoryfhForm));
         },
         [](QWidget& w) {
             auto& e = static_cast<TKoryfhForm&>(w);
             e.BtnRight->click();
             e.ApplyButton->click();
             e.OKButton->click();
         }},
        {"TerrainSlopes", "mi_ShowOriz", false,
         [](TMainForm& f) -> QWidget* {
             TOrizForm* p = Plan(f);
             if (!p)
                 return nullptr;
             p->Command("mi_CalculateTerrainSlopeArea")->trigger();
             return TTerrainSlopesForm::Shared();
         },
         [](QWidget& w) {
             auto& e = static_cast<TTerrainSlopesForm&>(w);
             e.sbExtentsSelect->click();
             e.sbCalculate->click();
             e.bnOk->click();
         }},
        {"PlanQuickSearch", "mi_ShowOriz", false,
         [](TMainForm& f) -> QWidget* {
             TOrizForm* p = Plan(f);
             if (!p)
                 return nullptr;
             p->Command("mi_QuickFind")->trigger();
             return p->QuickSearchForm;
         },
         [](QWidget& w) {
             auto& e = static_cast<TQuickSearchForm&>(w);
             e.Box(TQuickSearchForm::bxRoadKor)->setText("1");
             e.SetFocused(TQuickSearchForm::bxRoadKor);
             e.Search();
         }},
        {"PlanPointList", "mi_ShowOriz", false,
         [](TMainForm& f) -> QWidget* {
             TOrizForm* p = Plan(f);
             if (!p || !p->Grx())
                 return nullptr;
             TGrx* grx = p->Grx();
             grx->FillGrxList(GrxAllItems);
             TDrawingLine* line = nullptr;
             for (TGrxItem* item : grx->GrxList)
                 if (!line)
                     line = dynamic_cast<TDrawingLine*>(item);
             if (!line)
                 return nullptr;
             p->Grx()->ClearSelected();
             line->SelectItem();
             p->Grx()->SetCurrentItem(line);
             p->SelectionChanged();
             // What the inspector's "Points" row does.
             auto owner = TypedEditorServices().PointListOwnerOf(*line);
             if (!owner)
                 return nullptr;
             owner->ShowPointList(0);
             return &PointListForm();
         },
         [](QWidget& w) {
             auto& e = static_cast<TPointListForm&>(w);
             e.GoToSelectedPoint();
             QEvent activate(QEvent::WindowActivate);
             QApplication::sendEvent(&e, &activate);
         }},
        // The main window's tool windows, which go with its project.
        {"DrawingLayers", "mi_ShowOriz", false,
         [](TMainForm& f) { return MainToolWindow(f, "mi_DrawingManager", f.DrawingLayersForm); },
         [](QWidget& w) {
             auto& e = static_cast<TDrawingLayersForm&>(w);
             e.NewLayerButton().click();
             e.DeleteLayerButton().click();
         },
         true,
         [](QWidget& w, TMainForm& f) {
             auto& e = static_cast<TDrawingLayersForm&>(w);
             return f.Project && e.Drawing() == f.Project->PlanDrawing.get() && !e.LayerList().empty();
         }},
        {"LseGroundPreview", "mi_ShowOriz", false,
         [](TMainForm& f) { return OpenGroundPreview(f, "mi_LseGroundWindow", GroundPreviews().Lse.data()); },
         ZoomGroundPreview, true, GroundPreviewShows, true},
        {"SecGroundPreview", "mi_ShowOriz", false,
         [](TMainForm& f) { return OpenGroundPreview(f, "mi_SecGroundWindow", GroundPreviews().Sec.data()); },
         ZoomGroundPreview, true, GroundPreviewShows, true},
        {"Properties", "mi_ShowOriz", false,
         [](TMainForm& f) { return MainToolWindow(f, "mi_Properties", f.HorInspectorForm); },
         [](QWidget& w) { static_cast<TInspector2Form&>(w).Refill(); }, true,
         [](QWidget& w, TMainForm&) { return static_cast<TInspector2Form&>(w).BoundView() != nullptr; }, true},
        {"SectionProperties", "tlbSec", false,
         [](TMainForm& f) { return MainToolWindow(f, "mi_Properties", f.SecInspectorForm); },
         [](QWidget& w) { static_cast<TInspector2Form&>(w).Refill(); }, true,
         [](QWidget& w, TMainForm&) { return static_cast<TInspector2Form&>(w).BoundView() != nullptr; }, true},
        {"SectionData", "tlbSec", false,
         [](TMainForm& f) -> QWidget* { return f.SecControlsHostForm; }, [](QWidget&) {}, true,
         [](QWidget& w, TMainForm&) { return w.isVisible(); }, true},
        {"PlanOptions", "mi_ShowOriz", false,
         [](TMainForm& f) { return MainToolWindow(f, "mi_QuickSettings", f.QuickSettingsHostForm); },
         [](QWidget&) {}, true, [](QWidget& w, TMainForm&) { return w.isVisible(); }},
        {"Messages", "mi_ShowOriz", false,
         [](TMainForm& f) { return MainToolWindow(f, "mi_Messages", f.MessagesForm()); }, [](QWidget&) {}, true,
         [](QWidget& w, TMainForm&) { return w.isVisible(); }},
        {"ThreeDView", "mi_ShowOriz", false,
         [](TMainForm& f) { return MainToolWindow(f, "mi_T3dWindow", f.T3dViewForm); }, [](QWidget&) {}, true,
         [](QWidget& w, TMainForm& f) {
             return w.isVisible() && f.Project && static_cast<TT3dViewForm&>(w).Project == f.Project.get();
         },
         true},
    };
    return rows;
}

struct TFloatingCase {
    const TFloatingRow* Row;
    TGoes Goes;
};

// The cases of the work windows' floating windows, or of the main window's
// tool windows (a process each).
std::vector<TFloatingCase> FloatingCases(bool MainWindowLevel)
{
    std::vector<TFloatingCase> cases;
    for (const TFloatingRow& row : FloatingRows()) {
        if (static_cast<bool>(row.ShowsTheProjectOf) != MainWindowLevel)
            continue;
        for (TGoes goes : {TGoes::Close, TGoes::SecondWindowClosed, TGoes::Exit, TGoes::RoadSwitched,
                           TGoes::CloseThenNew, TGoes::CloseThenOpen})
            if ((goes != TGoes::RoadSwitched || row.OfOneRoad) && (!NextProjectInTheWindow(goes) || MainWindowLevel))
                cases.push_back({&row, goes});
    }
    return cases;
}

struct FloatingWindows : ::testing::TestWithParam<TFloatingCase> {
    TStartedProgram Program{[] {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = "EN";
        return options;
    }()};
    fs::path File;

    void SetUp() override { ASSERT_TRUE(Program.Started); }
    void TearDown() override
    {
        // The sections' shared editors go with the program.
        FreeEditLineForm();
        FreeEditPointForm();
        FreeSetPointFlagsForm();
    }
    fs::path CopyOfSample(const std::string& Name, const char* Sample = "Sample_EN.qzw")
    {
        const fs::path file = Program.Root / (Name + ".qzw");
        fs::copy_file(FloatingSourceRoot() / "samples" / Sample, file, fs::copy_options::overwrite_existing);
        return file;
    }
    TMainForm* Open(const fs::path& Of)
    {
        TMainForm* form = MainFormList.front()->LoadFile(Of);
        if (form) {
            form->show();
            Pump();
        }
        return form;
    }
    // The work window of the row's kind shown on the first road that has one.
    static void ShowWorkWindow(TMainForm& Form, const TFloatingRow& Row)
    {
        Form.Action(Row.Shower)->trigger();
        Pump();
    }
    // Another road's entry of the shower's drop-down.
    static QAction* OtherRoad(TMainForm& Form, const TFloatingRow& Row)
    {
        QMenu* menu = Form.Action(Row.Shower)->menu();
        if (!menu)
            return nullptr;
        const QString shown = Form.Action(Row.Shower)->text();
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !shown.contains("(" + a->text() + ")"))
                return a;
        return nullptr;
    }
    // The entry chosen as the user chooses it: the drop-down beside the
    // shower opened and the entry clicked with the mouse, the menu's own
    // handling of the click around the switch.
    static void ChooseInDropDown(TMainForm& Form, const TFloatingRow& Row, QAction& Entry)
    {
        QAction* shower = Form.Action(Row.Shower);
        QMenu* menu = shower->menu();
        ASSERT_NE(menu, nullptr);
        QWidget* button = nullptr;
        for (QObject* o : shower->associatedObjects())
            if (auto* b = qobject_cast<QToolButton*>(o))
                button = b;
        ASSERT_NE(button, nullptr) << Row.Shower << " has no button";
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QPoint at = menu->actionGeometry(&Entry).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    }
};

TEST_P(FloatingWindows, AFloatingWindowLetsGoWhenItsWorkWindowGoes)
{
    const TFloatingRow& row = *GetParam().Row;
    const TGoes goes = GetParam().Goes;
    File = CopyOfSample(std::string("Floating ") + row.Name);
    TMainForm* form = Open(File);
    ASSERT_NE(form, nullptr);
    if (goes == TGoes::RoadSwitched) {
        // A second road with cross sections, made as the plan's update
        // makes them.
        const auto& sets = form->Project->Manager->RoadSets;
        const auto without = std::find_if(sets.begin(), sets.end(), [](const auto& set) { return !set->SecExists; });
        ASSERT_NE(without, sets.end());
        std::vector<std::string> messages;
        ASSERT_TRUE(UpdateSectionsFromPlan(*form->Project, (*without)->Id, psAuto | psSilent, &messages));
        form->UpdateRoads();
        Pump();
    }
    // With a second main window, the first and the project it keeps.
    TMainForm* first = nullptr;
    const TProject* firstProject = nullptr;
    size_t firstRoads = 0;
    if (goes == TGoes::SecondWindowClosed) {
        // The floating window of the second window; the first keeps its own project.
        first = form;
        firstProject = form->Project.get();
        firstRoads = dynamic_cast<THoriz&>(*form->Project->Horiz).RoadList.size();
        TMainForm* second = Open(CopyOfSample(std::string("Second ") + row.Name));
        ASSERT_NE(second, form);
        ASSERT_EQ(MainFormList.size(), 2u);
        form = second;
    }
    ShowWorkWindow(*form, row);
    ASSERT_NE(form->CurrentWorkspace(), nullptr) << row.Shower;
    QPointer<QWidget> floating = row.Open(*form);
    Pump();
    ASSERT_TRUE(floating) << row.Name << " did not open";
    ASSERT_EQ(floating->isVisible(), row.ShownWhenTheWindowGoes) << row.Name;
    Program.Answers.assign(20, mrNo);

    switch (goes) {
    case TGoes::Close: form->Action("mi_CloseFile")->trigger(); break;
    case TGoes::CloseThenNew:
    case TGoes::CloseThenOpen: {
        form->Action("mi_CloseFile")->trigger();
        Pump();
        ASSERT_EQ(form->Project, nullptr) << "Close kept the project";
        // The next project in the same window: a new one, or another file
        // (the sample of the other language, whose roads have other names).
        if (goes == TGoes::CloseThenNew) {
            form->Action("mi_NewFileOriz")->trigger();
        } else {
            File = CopyOfSample(std::string("Other ") + row.Name, "Sample.qzw");
            ASSERT_EQ(Open(File), form) << "the other file opened in another window";
        }
        Pump();
        ASSERT_NE(form->Project, nullptr);
        break;
    }
    case TGoes::SecondWindowClosed:
        form->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(MainFormList.size(), 1u);
        form = MainFormList.front();
        // The first window stays, with its project whole.
        ASSERT_EQ(form, first);
        ASSERT_EQ(form->Project.get(), firstProject);
        EXPECT_EQ(dynamic_cast<THoriz&>(*form->Project->Horiz).RoadList.size(), firstRoads);
        EXPECT_TRUE(form->isVisible());
        break;
    case TGoes::Exit:
        // In the program's event loop, which Exit leaves.
        QTimer::singleShot(0, form, [form] { form->Action("mi_Exit")->trigger(); });
        QTimer::singleShot(0, qApp, [] {
            if (!MainFormList.empty() && MainFormList.front()->isVisible())
                QCoreApplication::exit(1);
        });
        EXPECT_EQ(TStartedProgram::RunUntilTheProgramEnds(), 0) << "Exit did not end the program";
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pump();
        // The program's end ended its own loop only: a dialog opened later in
        // the process still shows until it is answered.
        EXPECT_TRUE(TStartedProgram::EventLoopsRun()) << "Exit left the event loops ending";
        form = nullptr;
        break;
    case TGoes::RoadSwitched: {
        QAction* other = OtherRoad(*form, row);
        ASSERT_NE(other, nullptr) << "the sample has one road with " << row.Shower;
        ChooseInDropDown(*form, row, *other);
        break;
    }
    }
    Pump();

    // What is left of the floating window holds nothing of the window gone
    // and shows no more; used, it does nothing harmful.
    if (floating) {
        if (!NextProjectInTheWindow(goes)) {
            EXPECT_FALSE(floating->isVisible()) << row.Name << " stayed open after " << GoesName(goes);
        } else if (floating->isVisible()) {
            // Back with the next project only as a window of that project.
            EXPECT_TRUE(row.ShowsTheProjectOf && row.ShowsTheProjectOf(*floating, *form))
                << row.Name << " came back after " << GoesName(goes) << " with nothing of the project shown";
        }
        row.Act(*floating);
        Pump();
    }
    if (!form)
        return;
    // The project opened again (or, after the road switch, the first
    // road's window shown again) and the work window shown.
    if (goes == TGoes::RoadSwitched) {
        QAction* back = OtherRoad(*form, row);
        ASSERT_NE(back, nullptr);
        ChooseInDropDown(*form, row, *back);
    } else if (NextProjectInTheWindow(goes)) {
        // A new project has no cross sections to show.
        if (goes == TGoes::CloseThenNew && std::string(row.Shower) == "tlbSec")
            return;
        ShowWorkWindow(*form, row);
    } else {
        TMainForm* again = Open(File);
        ASSERT_NE(again, nullptr);
        form = again;
        ShowWorkWindow(*form, row);
    }
    Pump();
    EXPECT_NE(form->CurrentWorkspace(), nullptr);
    if (floating && !row.ComesBackWithItsWorkWindow && !NextProjectInTheWindow(goes)) {
        EXPECT_FALSE(floating->isVisible()) << row.Name << " came back by itself";
    }
    // Opened again there, it works on the project shown now.
    QPointer<QWidget> again = row.Open(*form);
    Pump();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->isVisible(), row.ShownWhenTheWindowGoes);
    if (row.ShowsTheProjectOf)
        EXPECT_TRUE(row.ShowsTheProjectOf(*again, *form)) << row.Name << " does not show the project opened again";
    else
        EXPECT_EQ(TCommonForm::FloatingWindowOwner(*again), form->CurrentWorkspace()) << row.Name;
    row.Act(*again);
    Pump();
}

// A project made from nothing: Ctrl+N, two roads drawn with the mouse in
// the plan, the Cross Sections window of Road 1, its line editor given a
// line and its OK, then at once the drop-down beside the workspace button
// and its "Road 2" clicked. The editor's OK left it bound to Road 1's
// window while the menu's click put Road 2's in its place (a general
// protection fault inside the widgets, the unsaved project lost).
struct FloatingWindowsOnANewProject : ::testing::Test {
    TStartedProgram Program{[] {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = "EN";
        return options;
    }()};
    void SetUp() override { ASSERT_TRUE(Program.Started); }
    void TearDown() override
    {
        FreeEditLineForm();
        FreeEditPointForm();
        FreeSetPointFlagsForm();
    }
    // A road of three vertices clicked in the plan (world coordinates),
    // ended with Escape as the user ends it.
    static void DrawRoad(TOrizForm& Plan, const std::vector<std::pair<double, double>>& Vertices)
    {
        Plan.Command("mi_NewRoad")->trigger();
        Pump();
        QWidget* control = Plan.PolyraControl;
        for (const auto& [x, y] : Vertices) {
            double px = 0, py = 0;
            Plan.Grx()->WorldToPixel(x, y, px, py);
            const QPoint at(int(std::lround(px)), int(std::lround(py)));
            QTest::mouseMove(control, at);
            QTest::mouseClick(control, Qt::LeftButton, {}, at);
            Pump();
        }
        QTest::keyClick(control, Qt::Key_Escape);
        Pump();
    }
};

TEST_F(FloatingWindowsOnANewProject, TheLineEditorsOkThenTheDropDownsOtherRoadLeavesNoEditorOnTheGoneWindow)
{
    TMainForm* form = MainFormList.front();
    form->show();
    Pump();
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    Pump();
    ASSERT_NE(form->Project, nullptr) << "Ctrl+N made no project";
    TOrizForm* plan = Plan(*form);
    ASSERT_NE(plan, nullptr);
    plan->Grx()->ZoomExtents();
    DrawRoad(*plan, {{-200, 100}, {0, 40}, {200, 100}});
    DrawRoad(*plan, {{-200, -100}, {0, -160}, {200, -100}});
    const auto& sets = form->Project->Manager->RoadSets;
    ASSERT_EQ(std::count_if(sets.begin(), sets.end(), [](const auto& set) { return set->SecExists; }), 2)
        << "the two drawn roads have cross sections";
    const TFloatingRow row{"EditLineConfirmed", "tlbSec", true, {}, {}};
    Program.Answers.assign(20, mrOk);

    // Road 1's window, its line editor, a line, OK.
    form->Action("tlbSec")->trigger();
    Pump();
    TDiaForm* road1 = Sections(*form);
    ASSERT_NE(road1, nullptr);
    ASSERT_TRUE(form->Action("tlbSec")->text().contains("Road 1")) << form->Action("tlbSec")->text().toStdString();
    road1->Command("btnEditLineXH")->trigger();
    Pump();
    QPointer<TD_EditLineForm> editor = &EditLineForm();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_GT(editor->ComboBox1->count(), 0) << "the editor offers the section's lines";
    editor->ComboBox1->setCurrentIndex(0);
    emit editor->ComboBox1->activated(0);
    Pump();
    EXPECT_EQ(editor->ComboBox1->currentIndex(), 0) << "the chosen line did not stay chosen";
    editor->Button1->click();
    Pump();

    // At once the drop-down's "Road 2".
    QAction* road2Entry = nullptr;
    for (QAction* a : form->Action("tlbSec")->menu()->actions())
        if (a->text() == "Road 2")
            road2Entry = a;
    ASSERT_NE(road2Entry, nullptr);
    ASSERT_NO_FATAL_FAILURE(FloatingWindows::ChooseInDropDown(*form, row, *road2Entry));
    Pump();
    TDiaForm* road2 = Sections(*form);
    ASSERT_NE(road2, nullptr);
    EXPECT_NE(road2, road1);
    EXPECT_TRUE(form->Action("tlbSec")->text().contains("Road 2")) << form->Action("tlbSec")->text().toStdString();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isVisible()) << "the editor of Road 1's window stayed open over Road 2's";

    // The editor opened again works on Road 2's window, and the project is
    // whole: the plan still holds both roads.
    road2->Command("btnEditLineXH")->trigger();
    Pump();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(TCommonForm::FloatingWindowOwner(*editor), road2);
    if (editor->ComboBox1->count() > 0) {
        editor->ComboBox1->setCurrentIndex(0);
        emit editor->ComboBox1->activated(0);
    }
    editor->Button1->click();
    Pump();
    EXPECT_EQ(dynamic_cast<THoriz&>(*form->Project->Horiz).RoadList.size(), 2u);
}

// The line editor on a new project, whose sections hold their ground and
// earthworks lines without points: a line chosen in its "Line:" list and
// then left (the editor losing the focus, as when its list opens on a
// real display, or another line chosen) was taken for one the editor had
// begun and dropped from the section, so the choice showed blank and the
// section lost its ground line. Only a line the editor made and left
// empty goes.
struct TEmptyLineCase {
    const char* Name;
    // 1 the ground line, 2 the earthworks line, 0 a new line of the
    // editor's "New line" menu.
    int32_t Line;
    bool ByAnotherChoice;
};

TEST_F(FloatingWindowsOnANewProject, ALineWithoutPointsChosenInTheLineEditorStaysInTheSection)
{
    const TEmptyLineCase cases[] = {
        {"ground, editor left", 1, false},
        {"ground, another line chosen", 1, true},
        {"earthworks, editor left", 2, false},
        {"earthworks, another line chosen", 2, true},
        {"a new line, editor left", 0, false},
        {"a new line, another line chosen", 0, true},
    };
    TMainForm* form = MainFormList.front();
    form->show();
    Pump();
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    Pump();
    ASSERT_NE(form->Project, nullptr);
    TOrizForm* plan = Plan(*form);
    ASSERT_NE(plan, nullptr);
    plan->Grx()->ZoomExtents();
    DrawRoad(*plan, {{-200, 100}, {0, 40}, {200, 100}});
    Program.Answers.assign(40, mrOk);
    form->Action("tlbSec")->trigger();
    Pump();
    TDiaForm* w = Sections(*form);
    ASSERT_NE(w, nullptr);
    TDiatomh* section = w->Sec ? w->Sec->Diatomh : nullptr;
    ASSERT_NE(section, nullptr);
    ASSERT_NE(section->Fys(), nullptr);
    ASSERT_NE(section->Tex(), nullptr);
    ASSERT_EQ(section->Fys()->Count(), 0) << "a new project's ground line has no points";
    for (const TEmptyLineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCurve* ground = section->Fys();
        TCurve* earthworks = section->Tex();
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(earthworks, nullptr);
        const int32_t lines = section->Curves.Count();
        w->Command("btnEditLineXH")->trigger();
        Pump();
        TD_EditLineForm& e = EditLineForm();
        ASSERT_TRUE(e.isVisible());
        TCurve* chosen = nullptr;
        if (c.Line == 0) {
            // The first work of the "New line" menu that makes a line (the
            // ground's and the earthworks' entries choose the section's own).
            std::vector<QAction*> works;
            const std::function<void(QMenu&)> leaves = [&](QMenu& m) {
                for (QAction* a : m.actions()) {
                    if (a->menu())
                        leaves(*a->menu());
                    else if (!a->isSeparator())
                        works.push_back(a);
                }
            };
            e.FillLinesPopup();
            leaves(*e.LinesPopup);
            for (QAction* a : works)
                if (section->Curves.Count() == lines) {
                    a->trigger();
                    Pump();
                }
            ASSERT_EQ(section->Curves.Count(), lines + 1) << "the menu made no line";
            chosen = section->Curves[lines];
        } else {
            chosen = c.Line == 1 ? ground : earthworks;
            int index = -1;
            for (int i = 0; i < e.ComboBox1->count(); ++i)
                if (e.ComboBox1->itemData(i).value<void*>() == chosen)
                    index = i;
            ASSERT_GE(index, 0) << "the line is not offered";
            e.ComboBox1->setCurrentIndex(index);
            emit e.ComboBox1->activated(index);
            Pump();
            EXPECT_EQ(e.ComboBox1->currentData().value<void*>(), chosen) << "the choice shows blank";
        }
        if (c.ByAnotherChoice) {
            const int other = e.ComboBox1->findData(QVariant::fromValue(static_cast<void*>(
                chosen == ground ? earthworks : ground)));
            ASSERT_GE(other, 0);
            e.ComboBox1->setCurrentIndex(other);
            emit e.ComboBox1->activated(other);
        } else {
            // The main window made the active one: the editor is left.
            e.activateWindow();
            Pump();
            form->activateWindow();
            Pump();
            if (e.isActiveWindow()) {
                QEvent left(QEvent::ActivationChange);
                QApplication::sendEvent(&e, &left);
            }
            EXPECT_FALSE(e.isActiveWindow()) << "the editor was not left";
        }
        Pump();
        EXPECT_EQ(section->Fys(), ground) << "the section lost its ground line";
        EXPECT_EQ(section->Tex(), earthworks) << "the section lost its earthworks line";
        EXPECT_EQ(section->Curves.Count(), lines) << "a new line left empty stays, or an old one went; the chosen has " << (section->Curves.IndexOf(chosen) >= 0 ? chosen->Count() : -1) << " points";
        e.Button1->click();
        Pump();
    }
}

// The sections' one "Edit Point" entry (the menu's and the pop-up's) opens
// the editor of the mode shown: the section point editor among the
// sections, the typical point editor among the typical sections. The
// typical sections' command took the entry's name for itself, so among
// the sections the entry did nothing.
struct TEditPointCase {
    const char* Name;
    bool Typicals;
    bool ByPopup;
};

struct EditPointEntry : FloatingWindows {};

TEST_F(EditPointEntry, TheSectionsEditPointEntryOpensTheEditorOfTheModeShownNotOnlyTheTypicalOne)
{
    const TEditPointCase cases[] = {
        {"sections, menu", false, false},
        {"sections, pop-up", false, true},
        {"typical sections, menu", true, false},
        {"typical sections, pop-up", true, true},
    };
    File = CopyOfSample("Edit point entry");
    TMainForm* form = Open(File);
    ASSERT_NE(form, nullptr);
    form->Action("tlbSec")->trigger();
    Pump();
    TDiaForm* w = Sections(*form);
    ASSERT_NE(w, nullptr);
    for (const TEditPointCase& c : cases) {
        SCOPED_TRACE(c.Name);
        w->Command(c.Typicals ? "mi_DStateTypikes" : "mi_DStateDiatomes")->trigger();
        Pump();
        ASSERT_EQ(w->Sec->State(), c.Typicals ? ssTypicals : ssSections);
        TDiatomh* shown = c.Typicals ? w->Sec->TypDiatomh.get() : w->Sec->Diatomh;
        ASSERT_NE(shown, nullptr);
        // A point of a line chosen where the pop-up offers "Edit Point"
        // (among the typical sections a point of the typical section).
        TCurve* line = nullptr;
        const auto offered = [&] {
            const std::vector<int32_t> ids = w->PopupIds();
            return std::find(ids.begin(), ids.end(), 440) != ids.end();
        };
        for (int32_t l = 0; l < shown->Curves.Count() && !line; ++l)
            for (int32_t i = 0; i < shown->Curves[l]->Count() && !line; ++i) {
                TCurve* candidate = shown->Curves[l];
                w->DiaGrx()->ClearSelected();
                candidate->SelectItem();
                w->DiaGrx()->SetCurrentItem(candidate);
                w->DiaGrx()->CurrentData.Item = i;
                w->SelectionChanged();
                w->BuildPopupMenu(candidate->Point(i).X(), candidate->Point(i).Y());
                if (offered())
                    line = candidate;
            }
        ASSERT_NE(line, nullptr) << "no point where the pop-up offers Edit Point";
        const int32_t point = w->DiaGrx()->CurrentData.Item;
        if (c.ByPopup) {
            w->PopupClicked(nullptr, 440, line->Point(point).X(), line->Point(point).Y());
        } else {
            QAction* entry = w->Command("Διόρθωση Σημείου");
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(entry->isEnabled());
            entry->trigger();
        }
        Pump();
        EXPECT_EQ(SharedPointFormVisible(), !c.Typicals) << "the section point editor";
        EXPECT_EQ(w->TypicalPointEditorVisible(), c.Typicals) << "the typical point editor";
        if (SharedPointFormVisible())
            EditPointForm().hide();
        if (w->TypicalPointEditorVisible())
            w->PointEditor->hide();
        Pump();
    }
}

// The section window's Find window stayed floating over the Plan after the
// Plan's workspace button, where the line editor goes on the same switch.
// A search window goes with the work window it searches, the other work
// window's button pressed, in either language.
struct SearchWindowsOnTheSwitch : ::testing::TestWithParam<std::tuple<std::string, std::string>> {
    TStartedProgram Program{[] {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = std::get<0>(GetParam());
        return options;
    }()};
    void SetUp() override { ASSERT_TRUE(Program.Started); }
    // The sections' shared editors go with the program.
    void TearDown() override { FreeEditLineForm(); }
};

TEST_P(SearchWindowsOnTheSwitch, GoWithTheirWorkWindowWhenTheOtherWorkWindowsButtonIsPressed)
{
    const std::string name = std::get<1>(GetParam());
    const auto row = std::find_if(FloatingRows().begin(), FloatingRows().end(),
                                  [&](const TFloatingRow& r) { return r.Name == name; });
    ASSERT_NE(row, FloatingRows().end());
    const fs::path file = Program.Root / ("Switch " + name + ".qzw");
    fs::copy_file(FloatingSourceRoot() / "samples" / (std::get<0>(GetParam()) == "EN" ? "Sample_EN.qzw" : "Sample.qzw"),
                  file, fs::copy_options::overwrite_existing);
    TMainForm* form = MainFormList.front()->LoadFile(file);
    ASSERT_NE(form, nullptr);
    form->show();
    Pump();
    form->Action(row->Shower)->trigger();
    Pump();
    ASSERT_NE(form->CurrentWorkspace(), nullptr) << row->Shower;
    QPointer<QWidget> floating = row->Open(*form);
    Pump();
    ASSERT_TRUE(floating) << name << " did not open";
    ASSERT_TRUE(floating->isVisible());
    const char* other = std::string(row->Shower) == "tlbSec" ? "mi_ShowOriz" : "tlbSec";
    form->Action(other)->trigger();
    Pump();
    EXPECT_TRUE(!floating || !floating->isVisible()) << name << " still floats over the other work window";
    Program.Answers.assign(20, mrNo);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SearchWindowsOnTheSwitch,
                         ::testing::Combine(::testing::Values("EN", "EL"),
                                            ::testing::Values("SectionQuickSearch", "PlanQuickSearch", "EditLine")),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, std::string>>& info) {
                             return std::get<1>(info.param) + "_" + std::get<0>(info.param);
                         });

// A tool window of the main window undocked through its system menu, as the
// user undocks it; the keys typed in it while it is active.
struct UndockedToolWindows : ::testing::Test {
    TStartedProgram Program{[] {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = "EN";
        return options;
    }()};

    void SetUp() override { ASSERT_TRUE(Program.Started); }
    static void Undock(TDockableForm& Form)
    {
        ASSERT_NE(Form.bnSystem, nullptr) << Form.objectName().toStdString();
        Form.dbSystemClick(*Form.bnSystem);
        QMenu* menu = Form.SystemMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* undock = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == "Undock")
                undock = a;
        ASSERT_NE(undock, nullptr) << "no Undock in the system menu";
        const QPoint at = menu->actionGeometry(undock).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        Pump();
    }
    // A new road set as one undo step of the plan.
    static void AddRoadSetUnderUndo(TProject& Project)
    {
        TUndo& undo = *Project.OrizUndo;
        undo.NewBlock("Νέος δρόμος");
        undo.AddAction(atCreated, Project.Manager->AddRoadSet(-1));
        undo.BlockDone();
    }
    // A copy of the English sample at File, opened in the main window and
    // shown (null when it does not open).
    static TMainForm* OpenSampleCopy(const fs::path& File)
    {
        fs::copy_file(FloatingSourceRoot() / "samples" / "Sample_EN.qzw", File, fs::copy_options::overwrite_existing);
        TMainForm* form = MainFormList.front()->LoadFile(File);
        if (form) {
            form->show();
            Pump();
        }
        return form;
    }
};

TEST_F(UndockedToolWindows, SaveAndUndoOfTheMainWindowWorkWhileAnUndockedToolWindowIsActive)
{
    const fs::path file = Program.Root / "Undocked.qzw";
    TMainForm* form = OpenSampleCopy(file);
    ASSERT_NE(form, nullptr);
    struct TRow {
        const char* Name;
        const char* Entry;
        TDockableForm* Window;
    };
    const std::vector<TRow> rows = {
        {"3D", "mi_T3dWindow", form->T3dViewForm},
        {"Properties", "mi_Properties", form->HorInspectorForm},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        QWidget* shown = MainToolWindow(*form, row.Entry, row.Window);
        ASSERT_EQ(shown, row.Window);
        Undock(*row.Window);
        ASSERT_TRUE(row.Window->isWindow()) << "still docked";
        ASSERT_TRUE(row.Window->isVisible());
        row.Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(row.Window));
        // The keys go where the keyboard is in the window (the window
        // rebuilds its editors after an undo).
        const auto keys = [&row]() -> QWidget* {
            QWidget* focused = QApplication::focusWidget();
            return focused && focused->window() == row.Window ? focused : row.Window;
        };

        const size_t roadSets = form->Project->Manager->RoadSets.size();
        AddRoadSetUnderUndo(*form->Project);
        ASSERT_TRUE(form->ProjectModified());
        QTest::keyClick(keys(), Qt::Key_Z, Qt::ControlModifier);
        Pump();
        EXPECT_EQ(form->Project->Manager->RoadSets.size(), roadSets) << "Ctrl+Z undid nothing";

        AddRoadSetUnderUndo(*form->Project);
        const auto before = fs::last_write_time(file);
        QTest::keyClick(keys(), Qt::Key_S, Qt::ControlModifier);
        Pump();
        EXPECT_FALSE(form->ProjectModified()) << "Ctrl+S saved nothing";
        EXPECT_NE(fs::last_write_time(file), before);
        EXPECT_FALSE(form->windowTitle().startsWith('*')) << form->windowTitle().toStdString();
    }
    Program.Answers.assign(20, mrNo);
    form->CloseFile(false);
}

// The Properties floating over the main window as the user undocks them,
// and what brings them back into view on their own while the user works in
// the plan: the selection of a pick when they show and hide with it (their
// menu's "Automatic show and hide"), or the plan shown again after the
// profile. They came back active, so that the keyboard was theirs: digits
// and Enter typed after a pick changed the picked vertex's X ("Value
// change: X") and Delete cut the X field's text instead of deleting the
// vertex. The plan keeps the keys.
struct TPropertiesReturn {
    const char* Name;
    bool AutoShow;
    // What the user does in the plan before the pick, the Properties
    // floating and (with AutoShow) out of sight.
    std::function<void(TMainForm&)> Before;
};

void PrintTo(const TPropertiesReturn& Row, std::ostream* Out) { *Out << Row.Name; }

// The window system of a desktop, which leaves a window shown without
// activation as it was (the tests' offscreen platform activates every
// window it shows): the window that was active gets the activation back.
struct TDesktopActivation : QObject {
    QPointer<QWidget> Shown, Active;
    TDesktopActivation() { qApp->installEventFilter(this); }
    ~TDesktopActivation() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        auto* window = qobject_cast<QWidget*>(Object);
        if (!window || !window->isWindow())
            return false;
        if (Event->type() == QEvent::Show && window->testAttribute(Qt::WA_ShowWithoutActivating)) {
            Shown = window;
            Active = QApplication::activeWindow();
        } else if (Event->type() == QEvent::WindowActivate && window == Shown) {
            Shown = nullptr;
            if (Active && Active != window)
                Active->activateWindow();
        }
        return false;
    }
};

struct FloatingFormsComingBack : UndockedToolWindows {
    TDesktopActivation Desktop;
};

struct PropertiesComingBack : FloatingFormsComingBack, ::testing::WithParamInterface<TPropertiesReturn> {};

TEST_P(PropertiesComingBack, APickInThePlanKeepsTheKeysInThePlan)
{
    const TPropertiesReturn& row = GetParam();
    TMainForm* form = OpenSampleCopy(Program.Root / "Keys.qzw");
    ASSERT_NE(form, nullptr);
    TOrizForm* plan = Plan(*form);
    ASSERT_NE(plan, nullptr);
    TRoad* road = nullptr;
    for (const auto& set : form->Project->Manager->RoadSets)
        if (set->Name == "Main alignment")
            road = dynamic_cast<TRoad*>(form->Project->Horiz->RoadByRoadSetId(set->Id));
    ASSERT_NE(road, nullptr);
    int p7 = -1;
    for (int i = 0; i < road->PICount(); ++i)
        if (road->GetKorName(i) == "P7")
            p7 = i;
    ASSERT_GE(p7, 0);
    const double x = road->iPI(p7)->X, y = road->iPI(p7)->Y;
    const int vertices = road->PICount();

    TInspector2Form& inspector = *form->HorInspectorForm;
    ASSERT_TRUE(inspector.isVisible()) << "the Properties of the start-up layout";
    Undock(inspector);
    ASSERT_TRUE(inspector.isWindow()) << "still docked";
    if (row.AutoShow) {
        QAction* autoShow = nullptr;
        for (QAction* a : inspector.ContextMenu().actions())
            if (a->text().toStdString() == TranslateText("Αυτόματη εμφάνιση και απόκρυψη"))
                autoShow = a;
        ASSERT_NE(autoShow, nullptr);
        autoShow->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!inspector.isVisible(), 20000);
    }
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    if (row.Before) {
        ASSERT_NO_FATAL_FAILURE(row.Before(*form));
    }
    plan = Plan(*form);
    ASSERT_NE(plan, nullptr);

    bool locked = false;
    QWidget* control = ShowPlanAround(*plan, x, y, locked);
    double px = 0, py = 0;
    plan->Grx()->WorldToPixel(x, y, px, py);
    const QPoint at(int(std::lround(px)), int(std::lround(py)));
    QTest::mouseMove(control, at);
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
    Pump();
    ASSERT_EQ(plan->Grx()->CurrentItem(), road);
    ASSERT_EQ(plan->Grx()->CurrentData.Item, p7);
    QTRY_VERIFY_WITH_TIMEOUT(inspector.isVisible(), 20000);
    Pump();

    const auto keys = [form]() -> QWidget* {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused : form;
    };
    ASSERT_EQ(keys()->window(), form) << "the keys went to " << keys()->window()->windowTitle().toStdString();
    EXPECT_EQ(keys(), control);
    const std::vector<std::string> steps = form->Project->OrizUndo->UndoCaptions();
    QTest::keyClicks(keys(), "5");
    QTest::keyClick(keys(), Qt::Key_Return);
    Pump();
    EXPECT_EQ(form->Project->OrizUndo->UndoCaptions(), steps) << "the digits made a step";
    EXPECT_EQ(road->iPI(p7)->X, x);
    QTest::keyClick(keys(), Qt::Key_Escape);
    Pump();
    if (plan->Grx()->CurrentData.Item != p7) {
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        Pump();
    }
    QTest::keyClick(keys(), Qt::Key_Delete);
    Pump();
    EXPECT_EQ(road->PICount(), vertices - 1) << "Delete deleted nothing";
    Program.Answers.assign(20, mrNo);
    form->CloseFile(false);
}

INSTANTIATE_TEST_SUITE_P(
    FloatingProperties, PropertiesComingBack,
    ::testing::Values(TPropertiesReturn{"ShownWithThePick", true, {}},
                      TPropertiesReturn{"ShownAgainWithThePlan", false,
                                        [](TMainForm& Form) {
                                            Form.Action("mi_ShowLse")->trigger();
                                            Pump();
                                            Form.Action("mi_ShowOriz")->trigger();
                                            Pump();
                                        }}),
    [](const ::testing::TestParamInfo<TPropertiesReturn>& info) { return std::string(info.param.Name); });

// Section Data floating as the user undocks them, back with the cross
// sections after the plan: they came back active, with the keys the section
// window waits for.
TEST_F(FloatingFormsComingBack, TheCrossSectionsKeepTheKeysWhenSectionDataComeBackWithThem)
{
    TMainForm* form = OpenSampleCopy(Program.Root / "Sections.qzw");
    ASSERT_NE(form, nullptr);
    form->Action("tlbSec")->trigger();
    Pump();
    auto* sections = dynamic_cast<TDiaForm*>(form->CurrentWorkspace());
    ASSERT_NE(sections, nullptr);
    TDockableFormHost* data = form->SectionControlsHost();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->isVisible()) << "Section Data of the start-up layout";
    Undock(*data);
    ASSERT_TRUE(data->isWindow()) << "still docked";
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->Action("mi_ShowOriz")->trigger();
    Pump();
    form->Action("tlbSec")->trigger();
    Pump();
    ASSERT_EQ(form->CurrentWorkspace(), sections);
    QTRY_VERIFY_WITH_TIMEOUT(data->isVisible(), 20000);
    Pump();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->window(), form) << "the keys went to " << keys->window()->windowTitle().toStdString();
    EXPECT_EQ(keys, sections->PolyraControl);
    Program.Answers.assign(20, mrNo);
    form->CloseFile(false);
}

std::string FloatingCaseName(const ::testing::TestParamInfo<TFloatingCase>& info)
{
    return std::string(info.param.Row->Name) + "_" + GoesName(info.param.Goes);
}

INSTANTIATE_TEST_SUITE_P(EveryWindowAndWay, FloatingWindows, ::testing::ValuesIn(FloatingCases(false)),
                         FloatingCaseName);
INSTANTIATE_TEST_SUITE_P(MainWindowToolWindows, FloatingWindows, ::testing::ValuesIn(FloatingCases(true)),
                         FloatingCaseName);

}  // namespace
}  // namespace vialtro::testing
