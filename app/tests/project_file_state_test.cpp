// What Close and Exit ask about, through the program's main window on the
// sample: Close asks whenever the data Save would write differ from what
// the file held when it was opened or last saved, whatever command changed
// them and whether it marked the project or not, and closes without a
// question once the data are back as the file holds them. Exit asks about
// every changed project by its name and ends the program. A first save that
// fails leaves the project untitled, and the import of a ground line that
// states its start chainage is undone with the start chainage.
#include "app/tests/started_program_fixture.h"

#include "app/file_dialogs.h"
#include "app/main_form.h"
#include "core/folders.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/foreign_blocks.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "plan/ui/oriz_form.h"
#include "profile/model/lse.h"
#include "profile/model/section.h"
#include "profile/ui/lse_form.h"
#include "properties/general_property.h"
#include "properties/inspector_presenter.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "sections/libraries/toixia_lib.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/toixia_edit_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_volume_form.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/inspector/inspector_grid_view.h"
#include "ui/tests/dialog_watch.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

const fs::path StateSourceRoot = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();

struct ProjectFileState : ::testing::Test {
    TStartedProgram Program{false};
    TFileDialogs OldDialogs = FileDialogs();
    std::vector<std::optional<fs::path>> SaveAnswers;
    int SaveDialogs = 0;

    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        FileDialogs().Save = [this](QWidget*, const TFileDialogRequest&) -> std::optional<fs::path> {
            ++SaveDialogs;
            if (SaveAnswers.empty())
                return std::nullopt;
            auto a = SaveAnswers.front();
            SaveAnswers.erase(SaveAnswers.begin());
            return a;
        };
    }
    void TearDown() override { FileDialogs() = OldDialogs; }
    // A fresh copy of the sample, opened as the user opens it.
    fs::path CopyOfSample(const std::string& Name)
    {
        const fs::path file = Program.Root / (Name + ".qzw");
        fs::copy_file(StateSourceRoot / "samples" / "Sample.qzw", file, fs::copy_options::overwrite_existing);
        return file;
    }
    TMainForm* Open(const fs::path& File)
    {
        TMainForm* form = MainFormList.front()->LoadFile(File);
        form->show();
        QApplication::processEvents();
        return form;
    }
    static TTerrain& FirstTerrain(TMainForm& Form)
    {
        return *dynamic_cast<TTerrainSet&>(*Form.Project->TerrainSet).Terrains.front();
    }
    std::string Question() const { return TranslateText("Να σωθεί το αρχείο;"); }
};

// The plan's place (its centre and scale) is kept in the project file:
// saved while the profile showed, the project reopened zoomed to its
// extents; saved from the plan it moved 0.7 m and 2 % at each open. Both
// ways it reopens where it was saved, and again after a second round.
TEST_F(ProjectFileState, ThePlanReopensWhereItWasSavedAlsoWhenAnotherWindowShowed)
{
    for (const bool fromPlan : {true, false}) {
        SCOPED_TRACE(fromPlan ? "saved from the plan" : "saved while the profile showed");
        const fs::path file = CopyOfSample(fromPlan ? "place_plan" : "place_profile");
        struct TPlace {
            double X = 0, Y = 0, Scale = 0;
        };
        const auto placeOf = [](TMainForm& Form) {
            Form.Action("mi_ShowOriz")->trigger();
            QApplication::processEvents();
            auto* plan = dynamic_cast<TOrizForm*>(Form.CurrentWorkspace());
            EXPECT_NE(plan, nullptr);
            TPlace p;
            if (plan && plan->Grx()) {
                plan->PolyraControl->repaint();
                QApplication::processEvents();
                plan->Grx()->GetViewPosition(p.X, p.Y);
                p.Scale = plan->Grx()->ViewScaleX;
            }
            return p;
        };
        TMainForm* form = Open(file);
        form->resize(1366, 768);
        QApplication::processEvents();
        TPlace saved = placeOf(*form);
        auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
        ASSERT_NE(plan, nullptr);
        plan->Grx()->SetViewScale(saved.Scale * 1.37);
        plan->Grx()->MoveWorldAbsolute(saved.X + 123.4, saved.Y - 56.7);
        QApplication::processEvents();
        saved = {saved.X + 123.4, saved.Y - 56.7, saved.Scale * 1.37};
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            if (!fromPlan) {
                form->tlbLseTag = form->Project->Manager->RoadSets.front()->Id;
                form->Action("tlbLse")->trigger();
                QApplication::processEvents();
                ASSERT_NE(dynamic_cast<TLseForm*>(form->CurrentWorkspace()), nullptr);
            }
            form->Project->MarkChanged();
            ASSERT_TRUE(form->SaveFile());
            form->CloseFile(false);
            form = Open(file);
            form->resize(1366, 768);
            QApplication::processEvents();
            const TPlace again = placeOf(*form);
            EXPECT_NEAR(again.X, saved.X, 1e-6);
            EXPECT_NEAR(again.Y, saved.Y, 1e-6);
            EXPECT_NEAR(again.Scale / saved.Scale, 1, 1e-9);
        }
        form->CloseFile(false);
    }
}

// A change that no command marked (the terrain renamed through the model,
// as a command without its mark does): Close asked nothing and the change
// was gone. Now Close asks; Cancel keeps it. Put back by hand as the file
// has it, Close asks nothing and closes.
TEST_F(ProjectFileState, CloseAsksAboutAChangeNoCommandMarkedAndNotOnceTheDataAreAsTheFileHoldsThem)
{
    const fs::path file = CopyOfSample("Unmarked");
    TMainForm* form = Open(file);
    ASSERT_NE(form->Project, nullptr);
    EXPECT_TRUE(form->Project->BlocksChangedSinceFile().empty()) << "the opened project differs from its file";
    TTerrain& terrain = FirstTerrain(*form);
    const std::string name = terrain.Name;
    terrain.Name = "Renamed unmarked";
    ASSERT_FALSE(form->ProjectModified()) << "the change is to be one without a mark";
    EXPECT_FALSE(form->Project->BlocksChangedSinceFile().empty());
    Program.Messages.clear();
    Program.Answers = {mrCancel};
    form->Action("mi_CloseFile")->trigger();
    EXPECT_EQ(Program.Messages, std::vector<std::string>{Question()});
    ASSERT_NE(form->Project, nullptr);
    EXPECT_EQ(FirstTerrain(*form).Name, "Renamed unmarked");
    // The name as the file holds it: nothing to ask.
    FirstTerrain(*form).Name = name;
    Program.Messages.clear();
    form->Action("mi_CloseFile")->trigger();
    EXPECT_TRUE(Program.Messages.empty()) << Program.Messages.front();
    EXPECT_EQ(form->Project, nullptr);
}

// A step of the history undone brings the data back as the file holds
// them: Close asks nothing. Saved, the saved file is what Close compares
// with: a change after the save asks, the same change undone does not.
TEST_F(ProjectFileState, CloseComparesWithTheFileAsLastSavedAndAsksNothingAfterAnUndo)
{
    const fs::path file = CopyOfSample("Saved");
    TMainForm* form = Open(file);
    ASSERT_NE(form->Project, nullptr);
    form->Project->AddCustomLineWidth(0.77);
    ASSERT_TRUE(form->SaveFile());
    EXPECT_TRUE(form->Project->BlocksChangedSinceFile().empty()) << "the saved project differs from its file";
    // A step of the plan's history: a new terrain.
    form->Action("mi_ShowOriz")->trigger();
    QApplication::processEvents();
    auto& terrains = dynamic_cast<TTerrainSet&>(*form->Project->TerrainSet);
    const size_t count = terrains.Terrains.size();
    QAction* newTerrain = form->CurrentWorkspace()->findChild<QAction*>("mi_NewTerrain");
    ASSERT_NE(newTerrain, nullptr);
    newTerrain->trigger();
    QApplication::processEvents();
    ASSERT_EQ(terrains.Terrains.size(), count + 1);
    EXPECT_FALSE(form->Project->BlocksChangedSinceFile().empty());
    form->Action("mi_Undo")->trigger();
    EXPECT_EQ(terrains.Terrains.size(), count);
    EXPECT_EQ(form->Project->BlocksChangedSinceFile(), std::vector<std::string>{});
    Program.Messages.clear();
    form->Action("mi_CloseFile")->trigger();
    EXPECT_TRUE(Program.Messages.empty());
    EXPECT_EQ(form->Project, nullptr);
    // The file holds the width saved.
    form = Open(file);
    ASSERT_FALSE(form->Project->CustomLineWidths.empty());
    EXPECT_EQ(form->Project->CustomLineWidths.back(), 0.77);
    EXPECT_TRUE(form->Project->BlocksChangedSinceFile().empty());
}

// A new project, never saved, compares with the new project as it was
// made: untouched it closes without a question, changed it asks.
TEST_F(ProjectFileState, ANewProjectComparesWithTheNewProjectAsItWasMade)
{
    TMainForm* form = MainFormList.front()->NewFileOriz();
    ASSERT_NE(form->Project, nullptr);
    EXPECT_EQ(form->Project->BlocksChangedSinceFile(), std::vector<std::string>{});
    Program.Messages.clear();
    form->Action("mi_CloseFile")->trigger();
    EXPECT_TRUE(Program.Messages.empty());
    EXPECT_EQ(form->Project, nullptr);
    form = MainFormList.front()->NewFileOriz();
    dynamic_cast<TDrawing&>(*form->Project->PlanDrawing).NewLayer("Unmarked layer");
    ASSERT_FALSE(form->ProjectModified());
    Program.Answers = {mrCancel};
    form->Action("mi_CloseFile")->trigger();
    EXPECT_EQ(Program.Messages, std::vector<std::string>{Question()});
    EXPECT_NE(form->Project, nullptr);
}

TDiaForm* ShowSections(TMainForm& Form);

// Commands that change nothing Save writes leave no step and no mark, and
// Close asks nothing after them: Terrain > Volume Difference Calculation >
// OK on a new project ("No triangles have been computed"), which marked the
// project; New At-grade Intersection then Escape on a project with a road
// that does not calculate (Main alignment with an arc of 1000 km at P7),
// which recorded a "Recalculate Road" step each time it began; Calculate
// Triangles run again over the same terrain ("nothing changed"), which
// marked the project all the same; the sections window moved to its fifth
// section, which kept the section's number with the set's data, so that
// Close asked "Save the file?". The section moved to stays the window's
// after Save, Close and Open.
TEST_F(ProjectFileState, CommandsThatChangeNothingSaveWritesLeaveNoStepAndNoMark)
{
    auto plan = [](TMainForm& Form) {
        Form.Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();
        return dynamic_cast<TOrizForm*>(Form.CurrentWorkspace());
    };
    struct TRow {
        const char* Name;
        std::function<TMainForm*()> Open;
        std::function<void(TMainForm&)> Run;
    };
    const TRow rows[] = {
        {"Volume Difference Calculation, OK, on a new project",
         [&] {
             TMainForm* form = MainFormList.front()->NewFileOriz();
             EXPECT_NE(plan(*form), nullptr);
             return form;
         },
         [&](TMainForm& Form) {
             plan(Form)->Command("mi_CalculateVolumeDifference")->trigger();
             TTerrainVolumeForm* volume = nullptr;
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (auto* v = dynamic_cast<TTerrainVolumeForm*>(w); v && v->isVisible())
                     volume = v;
             ASSERT_NE(volume, nullptr);
             ASSERT_TRUE(volume->isVisible());
             volume->bnOk->click();
         }},
        {"New At-grade Intersection, Escape, with an uncalculated road",
         [&] {
             const fs::path file = Program.Root / "Junction.qzw";
             fs::copy_file(StateSourceRoot / "samples" / "Sample_EN.qzw", file, fs::copy_options::overwrite_existing);
             TMainForm* form = Open(file);
             TRoad* road = nullptr;
             for (const auto& set : form->Project->Manager->RoadSets)
                 if (set->Name == "Main alignment")
                     road = dynamic_cast<TRoad*>(form->Project->Horiz->RoadByRoadSetId(set->Id));
             EXPECT_NE(road, nullptr);
             // An arc far too wide for its vertex: the road no longer calculates.
             for (int i = 0; road && i < road->PICount(); ++i)
                 if (road->GetKorName(i) == "P7") {
                     road->iPI(i)->SetPlainArc(1e6);
                     road->Calculate();
                 }
             EXPECT_TRUE(road && !road->Calculated) << "Main alignment with P7's arc of 1000 km calculates";
             // The first try stores what the calculation found (the road's
             // diagrams), a step; saved, the next tries find it so again.
             TOrizForm* p = plan(*form);
             p->Command("mi_NewIntersection")->trigger();
             QTest::keyClick(p->PolyraControl, Qt::Key_Escape);
             EXPECT_TRUE(road && !road->Calculated) << "Main alignment calculates at the junction's start";
             EXPECT_TRUE(form->SaveFile());
             return form;
         },
         [&](TMainForm& Form) {
             TOrizForm* p = plan(Form);
             for (int i = 0; i < 2; ++i) {
                 p->Command("mi_NewIntersection")->trigger();
                 QTest::keyClick(p->PolyraControl, Qt::Key_Escape);
             }
         }},
        {"Calculate Triangles again, Yes, on the sample's terrain", [&] { return Open(CopyOfSample("Triangles")); },
         [&](TMainForm& Form) {
             Program.Answers = {mrYes};
             plan(Form)->Command("mi_CalculateTriangulation")->trigger();
             ASSERT_FALSE(Program.Messages.empty()) << "the run asked nothing";
         }},
        {"Cross Sections, section 5", [&] { return Open(CopyOfSample("Section")); },
         [&](TMainForm& Form) {
             TDiaForm* window = ShowSections(Form);
             ASSERT_NE(window, nullptr);
             ASSERT_GT(window->KmPosTrackBar->maximum(), 4);
             const int32_t was = window->Sec->DiatomhId;
             window->KmPosTrackBar->setValue(4);
             QApplication::processEvents();
             ASSERT_NE(window->Sec->DiatomhId, was) << "the window stayed on its section";
         }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TMainForm* form = row.Open();
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->Project, nullptr);
        ASSERT_FALSE(form->ProjectModified());
        std::vector<int32_t> places;
        for (const TUndo* undo : form->Project->Histories())
            places.push_back(undo->ActPos());
        Program.Messages.clear();
        ASSERT_NO_FATAL_FAILURE(row.Run(*form));
        std::vector<int32_t> after;
        for (const TUndo* undo : form->Project->Histories())
            after.push_back(undo->ActPos());
        EXPECT_EQ(after, places) << "a step";
        EXPECT_FALSE(form->ProjectModified()) << "the change mark";
        EXPECT_EQ(form->Project->BlocksChangedSinceFile(), std::vector<std::string>{});
        Program.Messages.clear();
        Program.Answers = {mrCancel};
        form->Action("mi_CloseFile")->trigger();
        EXPECT_EQ(Program.Messages, std::vector<std::string>{}) << "Close asked";
        if (form->Project)
            form->CloseFile(false);
    }
    // The section moved to is where the window opens once saved.
    const fs::path file = CopyOfSample("Kept section");
    TMainForm* form = Open(file);
    TDiaForm* window = ShowSections(*form);
    ASSERT_NE(window, nullptr);
    window->KmPosTrackBar->setValue(4);
    QApplication::processEvents();
    const int32_t shown = window->Sec->DiatomhId;
    ASSERT_TRUE(form->SaveFile());
    form->CloseFile(false);
    form = Open(file);
    window = ShowSections(*form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Sec->DiatomhId, shown);
    EXPECT_EQ(window->KmPosTrackBar->value(), 4);
    form->CloseFile(false);
}

// A road picked in the plan with the mouse selects the station there,
// whose rows in the Properties panel read the ground and the grade line
// heights: they were stored into the station, so that a look changed what
// Save writes and Close asked "Save the file?". Each road of the sample
// picked, the panel shown and stepped to the next stations, changes
// nothing of what Save writes, and the panel still shows the heights.
TEST_F(ProjectFileState, ARoadPickedInThePlanAndItsStationsPropertiesChangeNothingSaveWrites)
{
    TMainForm* form = Open(CopyOfSample("Picked"));
    ASSERT_NE(form->Project, nullptr);
    form->Action("mi_ShowOriz")->trigger();
    QApplication::processEvents();
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(form->HorInspectorForm, nullptr);
    TInspector2Form& inspector = *form->HorInspectorForm;
    form->Action("mi_Properties")->trigger();
    ASSERT_TRUE(inspector.isVisible());
    const std::vector<std::string> none;
    auto& horiz = dynamic_cast<THoriz&>(*form->Project->Horiz);
    int picked = 0;
    for (const auto& each : horiz.RoadList) {
        TRoad& road = *each;
        if (road.PICount() < 2 || !road.Calculated || road.DiaPlaceList.size() < 3)
            continue;
        // On the axis 20 m past the second vertex.
        TRealPoint p;
        int k = 0;
        road.PointPerpToAxis(road.iPI(1)->KKiloPos + 20, 0, p, k);
        TGrx& view = *plan->Grx();
        view.SetExtents(p.xi - 200, p.xi + 200, p.yi - 200, p.yi + 200);
        plan->PolyraControl->repaint();
        QApplication::processEvents();
        double px = 0, py = 0;
        view.WorldToPixel(p.xi, p.yi, px, py);
        const QPoint at(int(std::lround(px)), int(std::lround(py)));
        view.ClearSelected();
        QTest::mouseMove(plan->PolyraControl, at);
        QTest::mouseClick(plan->PolyraControl, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        ASSERT_EQ(view.CurrentItem(), &road) << road.Name();
        ASSERT_NE(view.CurrentData.SelMode, 0) << road.Name() << ": a station is picked";
        EXPECT_EQ(form->Project->BlocksChangedSinceFile(), none) << road.Name() << " picked";
        // The panel's row of the ground height, as it reads.
        const auto shown = [&](const std::string& Caption) -> std::string {
            auto& grid = inspector.Grid();
            for (int r = 1; r < grid.GetRowCount(); ++r)
                if (grid.GetRowData(r).ObjectProperty && grid.GetRowData(r).ObjectProperty->Name == Caption)
                    if (TGeneralProperty* row = inspector.Presenter().GetProperty(r))
                        return row->GetValue(-1);
            return "";
        };
        EXPECT_NE(shown(TranslateText("Υψόμετρο εδάφους")), "") << road.Name();
        for (int step = 0; step < 2; ++step) {
            ASSERT_TRUE(inspector.OnNextItem);
            inspector.OnNextItem();
            QApplication::processEvents();
            EXPECT_EQ(form->Project->BlocksChangedSinceFile(), none) << road.Name() << " stepped " << step + 1;
        }
        ++picked;
    }
    EXPECT_GE(picked, 2);
    Program.Messages.clear();
    form->Action("mi_CloseFile")->trigger();
    EXPECT_TRUE(Program.Messages.empty()) << ::testing::PrintToString(Program.Messages);
    EXPECT_EQ(form->Project, nullptr);
}

// Whether the program was asked to end (QCoreApplication::quit) while it
// watched.
struct TQuitAsked : QObject {
    bool Asked = false;
    TQuitAsked() { QCoreApplication::instance()->installEventFilter(this); }
    ~TQuitAsked() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        if (Object == QCoreApplication::instance() && Event->type() == QEvent::Quit)
            Asked = true;
        return false;
    }
};

// File > Exit in the second of two windows closed that window only: it
// asked "Save the file?" naming no file, and the first, changed too, was
// never asked and the program ran on. Now Exit asks about each changed
// project by its name and ends the program.
TEST_F(ProjectFileState, ExitWithTwoChangedWindowsAsksAboutEachByNameAndEndsTheProgram)
{
    const fs::path first = CopyOfSample("First"), second = CopyOfSample("Second");
    TMainForm* one = Open(first);
    TMainForm* two = Open(second);
    ASSERT_NE(one, two);
    ASSERT_EQ(MainFormList.size(), 2u);
    // One change marked, one not.
    one->Project->MarkChanged();
    FirstTerrain(*two).Name = "Changed in the second";
    Program.Messages.clear();
    Program.Answers = {mrNo, mrNo};
    // Given in the program's event loop, which the end of the program
    // leaves (closing every window it still has); an Exit that does not
    // ask the program to end leaves it too, with an error. (A timer that
    // gave up after a while outlived the test when Exit ended the program:
    // firing later, it ended every dialog that a later test opened.)
    TQuitAsked quit;
    QTimer::singleShot(0, two, [two, &quit] {
        two->Action("mi_Exit")->trigger();
        if (!quit.Asked)
            QCoreApplication::exit(1);
    });
    EXPECT_EQ(TStartedProgram::RunUntilTheProgramEnds(), 0) << "the program did not end";
    const std::string asked = TranslateText("Να αποθηκευτούν οι αλλαγές στο αρχείο %s;");
    EXPECT_EQ(Program.Messages,
              (std::vector<std::string>{TranslateTextFmt("Να αποθηκευτούν οι αλλαγές στο αρχείο %s;", {first.string()}),
                                        TranslateTextFmt("Να αποθηκευτούν οι αλλαγές στο αρχείο %s;", {second.string()})}))
        << asked;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MainFormList.empty()) << "a window stayed: the program runs on";
    // The program's end ended its own loop only: a dialog opened later in
    // the process still shows until it is answered.
    EXPECT_TRUE(TStartedProgram::EventLoopsRun()) << "Exit left the event loops ending";
    // The files as they were.
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
}

// Cancel at the second window's question keeps the program, both windows
// and both changes.
TEST_F(ProjectFileState, CancelAtExitKeepsEveryWindowAndItsChange)
{
    TMainForm* one = Open(CopyOfSample("KeptFirst"));
    TMainForm* two = Open(CopyOfSample("KeptSecond"));
    FirstTerrain(*one).Name = "Changed in the first";
    FirstTerrain(*two).Name = "Changed in the second";
    Program.Messages.clear();
    Program.Answers = {mrNo, mrCancel};
    one->Action("mi_Exit")->trigger();
    EXPECT_EQ(Program.Messages.size(), 2u);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(MainFormList.size(), 2u);
    EXPECT_EQ(FirstTerrain(*one).Name, "Changed in the first");
    EXPECT_EQ(FirstTerrain(*two).Name, "Changed in the second");
}

// File > New Project, a change, Close, Yes, and a name in a folder that
// cannot be written: the error was told and the window stayed, but the
// project took the name, the caption showed it and the next Save went
// there without asking. Now it stays untitled and the next Save asks.
TEST_F(ProjectFileState, AFirstSaveThatFailsLeavesTheProjectUntitled)
{
    TMainForm* form = MainFormList.front()->NewFileOriz();
    ASSERT_NE(form->Project, nullptr);
    form->Project->MarkChanged();
    // A folder below a file: nobody, root included, writes there.
    const fs::path blocker = Program.Root / "a file";
    std::ofstream(blocker) << "not a folder";
    const fs::path unwritable = blocker / "New.qzw";
    SaveAnswers = {unwritable};
    Program.Messages.clear();
    Program.Answers = {mrYes};
    form->Action("mi_CloseFile")->trigger();
    ASSERT_EQ(Program.Messages.size(), 2u);
    EXPECT_EQ(Program.Messages[0], Question());
    EXPECT_EQ(Program.Messages[1].rfind(TranslateTextFmt("Το αρχείο %s δεν σώθηκε.", {unwritable.string()}), 0), 0u)
        << Program.Messages[1];
    ASSERT_NE(form->Project, nullptr);
    EXPECT_TRUE(form->Project->FName.empty()) << form->Project->FName;
    const std::string caption = form->windowTitle().toStdString();
    EXPECT_EQ(caption.find(unwritable.string()), std::string::npos) << caption;
    EXPECT_NE(caption.find(TranslateText("Νέο έργο")), std::string::npos) << caption;
    EXPECT_TRUE(form->ProjectModified());
    // The next Save asks for a name again; the one given is written.
    const fs::path good = Program.Root / "Named.qzw";
    SaveAnswers = {good};
    SaveDialogs = 0;
    EXPECT_TRUE(form->SaveFile());
    EXPECT_EQ(SaveDialogs, 1);
    EXPECT_TRUE(fs::exists(good));
    EXPECT_EQ(form->Project->FName, good);
    EXPECT_FALSE(fs::exists(unwritable));
}

// The ground line of a file that states "start chainage 100 m further":
// Undo took the line back but left the start chainage, and with it every
// chainage 100 m off, unmarked. Now Undo takes the start chainage back
// too: the saved blocks are as the file holds them, Close asks nothing.
TEST_F(ProjectFileState, UndoOfAGroundLineImportTakesBackTheStartChainageTheFileStated)
{
    TMainForm* form = Open(CopyOfSample("Ground"));
    ASSERT_NE(form->Project, nullptr);
    form->Action("tlbLse")->trigger();
    QApplication::processEvents();
    auto* profile = dynamic_cast<TLseForm*>(form->CurrentWorkspace());
    ASSERT_NE(profile, nullptr);
    TLse* lse = dynamic_cast<TLse*>(profile->Lse);
    ASSERT_NE(lse, nullptr);
    ASSERT_GT(lse->Sections.Count(), 2);
    const double start = lse->StartKilometer();
    std::vector<double> chainages;
    for (const auto& s : lse->Sections)
        chainages.push_back(s->x + start);
    ASSERT_TRUE(form->Project->BlocksChangedSinceFile().empty());
    // The current ground line written as the export writes it, its start
    // chainage then stated 100 m further.
    const fs::path line = Program.Root / "ground.txt";
    profile->ChooseFile = [line](bool, const std::string&, const std::string&) { return line.string(); };
    profile->findChild<QAction*>("mi_LseMhkSave")->trigger();
    ASSERT_TRUE(fs::exists(line));
    std::string bytes;
    {
        std::ifstream in(line, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bool stated = false;
    for (size_t from = 0; from < bytes.size() && !stated;) {
        const size_t end = std::min(bytes.find('\n', from), bytes.size());
        const size_t colon = bytes.rfind(": ", end);
        if (colon != std::string::npos && colon >= from) {
            const std::string value = bytes.substr(colon + 2, end - colon - 2);
            char* rest = nullptr;
            const double v = std::strtod(value.c_str(), &rest);
            if (rest != value.c_str() && std::fabs(v - start) < 1e-6) {
                char further[64];
                std::snprintf(further, sizeof further, "%.3f\r", start + 100);
                bytes.replace(colon + 2, end - colon - 2, further);
                stated = true;
            }
        }
        from = end + 1;
    }
    ASSERT_TRUE(stated) << "the export states no start chainage:\n" << bytes.substr(0, 300);
    std::ofstream(line, std::ios::binary) << bytes;
    // The import, its line dialog accepted as it comes.
    {
        TEachDialogShown accept([](QDialog& d) { d.accept(); });
        profile->findChild<QAction*>("mi_lseMhkLoad")->trigger();
        ASSERT_GT(accept.Shown, 0) << "the line dialog was not shown";
    }
    profile->ChooseFile = nullptr;
    ASSERT_NEAR(lse->StartKilometer(), start + 100, 1e-9) << "the file's start chainage was not read";
    EXPECT_TRUE(form->ProjectModified());
    form->Action("mi_Undo")->trigger();
    EXPECT_NEAR(lse->StartKilometer(), start, 1e-9);
    ASSERT_EQ(static_cast<size_t>(lse->Sections.Count()), chainages.size());
    for (size_t i = 0; i < chainages.size(); ++i)
        EXPECT_NEAR(lse->Sections[static_cast<int64_t>(i)]->x + lse->StartKilometer(), chainages[i], 1e-9) << i;
    EXPECT_FALSE(form->ProjectModified());
    EXPECT_EQ(form->Project->BlocksChangedSinceFile(), std::vector<std::string>{});
    // Redo brings the file's start chainage again.
    form->Action("mi_Redo")->trigger();
    EXPECT_NEAR(lse->StartKilometer(), start + 100, 1e-9);
    form->Action("mi_Undo")->trigger();
    Program.Messages.clear();
    form->Action("mi_CloseFile")->trigger();
    EXPECT_TRUE(Program.Messages.empty());
    EXPECT_EQ(form->Project, nullptr);
}

// ---- windows left as they came ----

// The sections window of the sample, shown.
TDiaForm* ShowSections(TMainForm& Form)
{
    Form.Action("tlbSec")->trigger();
    QApplication::processEvents();
    return dynamic_cast<TDiaForm*>(Form.CurrentWorkspace());
}

// The walls library opened on a set without walls lists the library
// folder's default walls; closed as it came, it marked the project (and
// the set kept the walls). Now the set is as it was and Close asks nothing;
// a table deleted in the window marks it.
TEST_F(ProjectFileState, TheWallsLibraryLeftAsItCameMarksNothing)
{
    const std::string walls = DefaultWallsFile;
    DefaultWallsFile = "EL/CrossSections/Default.KST";
    struct TPutBack {
        std::string File;
        ~TPutBack() { DefaultWallsFile = File; }
    } putBack{walls};
    fs::create_directories((LibraryFolder / DefaultWallsFile).parent_path());
    fs::copy_file(StateSourceRoot / "resources" / "library" / DefaultWallsFile, LibraryFolder / DefaultWallsFile,
                  fs::copy_options::overwrite_existing);
    TMainForm* form = Open(CopyOfSample("Walls"));
    TDiaForm* window = ShowSections(*form);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->Sec, nullptr);
    TSecProjectModel& set = *window->Sec;
    ASSERT_EQ(set.ToixiaLib.Count(), 0) << "the sample holds no walls";
    ASSERT_FALSE(form->ProjectModified());
    int listed = 0;
    std::function<void(TD_ToixiaEditForm&)> edit;
    window->ExecDialog = [&](QDialog& d) {
        if (auto* f = dynamic_cast<TD_ToixiaEditForm*>(&d)) {
            listed = f->ToixiaLib ? f->ToixiaLib->Count() : 0;
            if (edit)
                edit(*f);
        }
        return int(QDialog::Rejected);
    };
    QAction* command = window->findChild<QAction*>("Βιβλιοθήκη Τοιχίων");
    ASSERT_NE(command, nullptr);
    command->trigger();
    EXPECT_GT(listed, 0) << "the window listed no default walls";
    EXPECT_FALSE(form->ProjectModified());
    EXPECT_EQ(set.ToixiaLib.Count(), 0);
    EXPECT_EQ(form->Project->BlocksChangedSinceFile(), std::vector<std::string>{});
    // Offered again, and a table deleted there: the set changed.
    listed = 0;
    edit = [](TD_ToixiaEditForm& f) { f.ToixiaLib->Matrixes.pop_back(); };
    command->trigger();
    EXPECT_GT(listed, 0) << "the next window listed no default walls";
    EXPECT_TRUE(form->ProjectModified());
    EXPECT_EQ(set.ToixiaLib.Count(), listed - 1);
    window->ExecDialog = nullptr;
}

// The standard works closed as they came marked the project.
TEST_F(ProjectFileState, TheStandardWorksLeftAsTheyCameMarkNothing)
{
    TMainForm* form = Open(CopyOfSample("Works"));
    TDiaForm* window = ShowSections(*form);
    ASSERT_NE(window, nullptr);
    TEachDialogShown close([](QDialog& d) { d.reject(); });
    QAction* command = window->findChild<QAction*>("Τυπικές Εργασίες");
    ASSERT_NE(command, nullptr);
    command->trigger();
    EXPECT_GT(close.Shown, 0) << "the works catalogue was not shown";
    EXPECT_FALSE(form->ProjectModified());
    EXPECT_EQ(form->Project->BlocksChangedSinceFile(), std::vector<std::string>{});
}

// Parcels > Calculate Areas on the sample, which has no expropriation
// zone, ends in its error and changes nothing: it marked the project.
TEST_F(ProjectFileState, CalculateAreasEndingInAnErrorMarksNothing)
{
    TMainForm* form = Open(CopyOfSample("Areas"));
    form->Action("mi_ShowOriz")->trigger();
    QApplication::processEvents();
    QAction* command = form->CurrentWorkspace()->findChild<QAction*>("mi_CalcKthmParts");
    ASSERT_NE(command, nullptr);
    Program.Messages.clear();
    command->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Program.Messages.empty()) << "the calculation ended without its error";
    EXPECT_FALSE(form->ProjectModified());
    EXPECT_EQ(form->Project->BlocksChangedSinceFile(), std::vector<std::string>{});
}

// What Close, Exit and a command's mark compare with the file is what Save
// would write, written into memory. That writing ran the plan's repairs,
// which dropped a junction whose road was gone (and a road without
// vertices with its road set) from the project it compared: a plan view
// that held the junction selected read it freed at Close. The comparison
// leaves the plan as it is, asks, and Cancel keeps every part; Save itself
// still writes the plan repaired.
TEST_F(ProjectFileState, TheComparisonWithTheFileLeavesAnUnrepairedPlanAsItIs)
{
    struct TState {
        const char* Name;
        std::function<void(THoriz&)> Make;
    };
    const std::vector<TState> states = {
        {"a junction whose road is gone",
         [](THoriz& Plan) {
             ASSERT_FALSE(Plan.InterSectionList.empty());
             TRoad* road = Plan.InterSectionList.front()->SecRoad();
             ASSERT_NE(road, nullptr);
             Plan.RemoveRoadAndRoadSet(*road);
             ASSERT_EQ(Plan.InterSectionList.front()->SecRoad(), nullptr);
         }},
        {"a road without vertices", [](THoriz& Plan) { ASSERT_EQ(Plan.NewRoad(true)->PICount(), 0); }},
    };
    struct TRoute {
        const char* Name;
        std::function<void(TMainForm&)> Compare;
        bool Asks;
    };
    const std::vector<TRoute> routes = {
        {"File > Close, Cancel", [](TMainForm& Form) { Form.Action("mi_CloseFile")->trigger(); }, true},
        {"File > Exit, Cancel", [](TMainForm& Form) { Form.Action("mi_Exit")->trigger(); }, true},
        {"the plan's terrain options, OK",
         [](TMainForm& Form) {
             Form.Action("mi_ShowOriz")->trigger();
             QApplication::processEvents();
             QAction* options = Form.CurrentWorkspace()->findChild<QAction*>("mi_TerrainSettings");
             ASSERT_NE(options, nullptr);
             TEachDialogShown ok([](QDialog& d) { d.accept(); });
             options->trigger();
             EXPECT_EQ(ok.Shown, 1) << "the options were not shown";
         },
         false},
    };
    struct TParts {
        size_t Roads, RoadSets, Intersections;
        bool operator==(const TParts&) const = default;
    };
    const auto parts = [](TMainForm& Form) {
        auto& plan = dynamic_cast<THoriz&>(*Form.Project->Horiz);
        return TParts{plan.RoadList.size(), Form.Project->Manager->RoadSets.size(), plan.InterSectionList.size()};
    };
    int n = 0;
    for (const TState& state : states)
        for (const TRoute& route : routes) {
            SCOPED_TRACE(std::string(state.Name) + ", " + route.Name);
            const fs::path file = CopyOfSample("Unrepaired" + std::to_string(++n));
            TMainForm* form = Open(file);
            ASSERT_NE(form->Project, nullptr);
            state.Make(dynamic_cast<THoriz&>(*form->Project->Horiz));
            if (HasFatalFailure())
                return;
            const TParts before = parts(*form);
            Program.Messages.clear();
            Program.Answers = {mrCancel};
            route.Compare(*form);
            if (HasFatalFailure())
                return;
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(std::count(MainFormList.begin(), MainFormList.end(), form), 1) << "the window went";
            ASSERT_NE(form->Project, nullptr);
            if (route.Asks) {
                EXPECT_EQ(Program.Messages.size(), 1u) << "Close and Exit ask about the changed plan";
            }
            const TParts after = parts(*form);
            EXPECT_TRUE(after == before) << "roads " << before.Roads << " -> " << after.Roads << ", road sets "
                                         << before.RoadSets << " -> " << after.RoadSets << ", intersections "
                                         << before.Intersections << " -> " << after.Intersections;
            // Save repairs the plan, and the file holds it repaired.
            ASSERT_TRUE(form->SaveFile());
            const TParts saved = parts(*form);
            EXPECT_FALSE(saved == before) << "Save left the plan unrepaired";
            EXPECT_TRUE(form->Project->BlocksChangedSinceFile().empty());
            form->CloseFile(false);
            form = Open(file);
            ASSERT_NE(form->Project, nullptr);
            EXPECT_TRUE(parts(*form) == saved);
            form->CloseFile(false);
        }
}


// ---- the file reads back as it was written ----

// The ids of the roads whose plan diagrams a file holds, from the names of
// its blocks "Διαγράμματα Οριζ.<id>".
std::vector<std::string> PlanDiagramIds(const std::map<std::string, std::string>& Blocks)
{
    const std::string prefix = "Διαγράμματα Οριζ.";
    std::vector<std::string> ids;
    for (const auto& [name, bytes] : Blocks)
        if (name.rfind(prefix, 0) == 0)
            ids.push_back(name.substr(prefix.size(), name.rfind(' ') - prefix.size()));
    return ids;
}

// A file of the earlier release held each road's plan diagrams a second
// time, under "??????????? ????.<id>" (the Greek name converted twice),
// which nothing reads: they came back as blocks the program does not know
// and every save wrote them back, never updated (three blocks more than
// the sample's Save As, after their road was deleted too). The copies of a
// road set's diagrams that the plan, the profile and the sections write for
// older readers ("Διαγράμματα Οριζ.<id>", "Lse<id>_v0_Diagrammata",
// "Sec<id>_v0_Diagr") were kept alike once their road was deleted. The
// open drops them all: a save writes those of the roads it has.
TEST_F(ProjectFileState, TheOpenDropsTheStaleCopiesOfTheRoadsDiagrams)
{
    const fs::path sample = CopyOfSample("Current");
    const std::map<std::string, std::string> current = FileBlocks(sample);
    const std::vector<std::string> ids = PlanDiagramIds(current);
    ASSERT_EQ(ids.size(), 3u) << "the sample's three roads";
    // The earlier release's file: the sample with the spoilt copies.
    const fs::path older = Program.Root / "Earlier release.qzw";
    {
        TProject project;
        ASSERT_TRUE(project.ReadDocument(sample));
        for (const std::string& id : ids) {
            TForeignBlock spoilt;
            spoilt.Name = "??????????? ????." + id;
            spoilt.Bytes = current.at("Διαγράμματα Οριζ." + id + " 0");
            project.ForeignBlocks.push_back(spoilt);
        }
        ASSERT_TRUE(project.SaveToFile(older, true, nullptr));
    }
    const std::map<std::string, std::string> olderBlocks = FileBlocks(older);
    ASSERT_EQ(std::count_if(olderBlocks.begin(), olderBlocks.end(),
                            [](const auto& b) { return b.first.rfind("??????????? ????.", 0) == 0; }),
              3);

    TMainForm* form = Open(older);
    ASSERT_NE(form->Project, nullptr);
    for (const TForeignBlock& b : form->Project->ForeignBlocks)
        EXPECT_EQ(b.Name.find("???"), std::string::npos) << b.Name << " kept";
    ASSERT_TRUE(form->SaveFileTo(Program.Root / "Saved as.qzw"));
    const std::map<std::string, std::string> savedAs = FileBlocks(Program.Root / "Saved as.qzw");
    EXPECT_EQ(savedAs.size(), olderBlocks.size() - 3) << "Save As writes the spoilt copies back";
    for (const auto& [name, bytes] : savedAs)
        EXPECT_NE(name.rfind("??????????? ????.", 0), 0u) << name << " written back";

    // The main road deleted in the plan (its junction with it): no copy of
    // its plan diagrams stays (its road set keeps its profile and sections,
    // and with them their own copies).
    TRoadSet* main = nullptr;
    for (const auto& set : form->Project->Manager->RoadSets)
        if (set->LseExists && set->SecExists && !main)
            main = set.get();
    ASSERT_NE(main, nullptr);
    const std::string id = std::to_string(main->Id);
    form->Action("mi_ShowOriz")->trigger();
    QApplication::processEvents();
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    auto* road = dynamic_cast<TRoad*>(form->Project->Horiz->RoadByRoadSetId(main->Id));
    ASSERT_NE(road, nullptr);
    plan->Grx()->ClearSelected();
    road->SelectItem();
    plan->Grx()->SetCurrentItem(road);
    Program.Answers = {mrYes, mrYes, mrYes};
    QTest::keyClick(plan->PolyraControl, Qt::Key_Delete);
    QApplication::processEvents();
    Program.Answers.clear();
    ASSERT_EQ(form->Project->Horiz->RoadByRoadSetId(std::stoi(id)), nullptr) << "the road was deleted";
    ASSERT_TRUE(form->SaveFileTo(Program.Root / "Without the road.qzw"));
    for (const auto& [name, bytes] : FileBlocks(Program.Root / "Without the road.qzw"))
        for (const std::string& of : {"Διαγράμματα Οριζ." + id + " ", "??????????? ????." + id + " "})
            EXPECT_NE(name.rfind(of, 0), 0u) << name << " stayed after its road was deleted";
}

// The window's plan shown at 1366 x 728, the plan's menu entry of that
// name given and a click (a double click when Twice) at a third of its
// view's width and at Down of its height: the first point of a command.
TOrizForm* BeginInThePlan(TMainForm& Form, const char* Entry, double Down, bool Twice)
{
    Form.resize(1366, 728);
    Form.Action("mi_ShowOriz")->trigger();
    QApplication::processEvents();
    auto* plan = dynamic_cast<TOrizForm*>(Form.CurrentWorkspace());
    QAction* command = nullptr;
    for (QAction* a : Form.findChildren<QAction*>(Entry))
        command = a;
    EXPECT_TRUE(plan && command) << Entry;
    if (!plan || !command)
        return nullptr;
    command->trigger();
    QApplication::processEvents();
    QWidget* view = plan->PolyraControl;
    const QPoint at(view->width() / 3, int(view->height() * Down));
    QTest::mouseMove(view, at);
    if (Twice)
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QTest::mouseMove(view, at + QPoint(40, 25));
    QApplication::processEvents();
    return plan;
}

// File > Save while New Circular Road is making its road, which has no
// vertex yet: the road-set manager wrote the road's set (and its diagrams)
// before the save's repair of the plan dropped the road, so the file
// listed a road set that an open drops, and Save, Open, Save As did not
// give the file back. The repair comes first.
TEST_F(ProjectFileState, ASaveWhileNewCircularRoadMakesItsRoadReadsBackAsItWasWritten)
{
    TMainForm* form = Open(CopyOfSample("Circular"));
    ASSERT_NE(form->Project, nullptr);
    auto& horiz = dynamic_cast<THoriz&>(*form->Project->Horiz);
    const size_t roads = horiz.RoadList.size(), sets = form->Project->Manager->RoadSets.size();
    ASSERT_NE(BeginInThePlan(*form, "mi_NewCircularRoad", 0.2, true), nullptr);
    ASSERT_EQ(horiz.RoadList.size(), roads + 1) << "the command made its road";
    ASSERT_EQ(horiz.RoadList.back()->PICount(), 0);
    ASSERT_EQ(form->Project->Manager->RoadSets.size(), sets + 1);
    for (const std::string& fault : SaveOpenSaveAsFaults(form, Program.Root / "Saved as.qzw"))
        ADD_FAILURE() << fault;
    ASSERT_NE(form->Project, nullptr);
    EXPECT_EQ(form->Project->Manager->RoadSets.size(), sets);
}


// A zone (expropriation, burden, old road) or a parcel begun in the plan
// with one click, then File > Save: the file held the zone's ring of one
// vertex, which the open drops, and the parcels block came back 24 bytes
// shorter (the random run, seed 1005: New Expropriation Zone, a click,
// Save As). Save leaves out what the open drops.
TEST_F(ProjectFileState, AZoneBegunWithOneClickReadsBackAsItWasWritten)
{
    int n = 0;
    for (const char* entry : {"mi_NewApal", "mi_NewEpiv", "mi_NewOldRoad", "mi_NewKthma"}) {
        SCOPED_TRACE(entry);
        TMainForm* form = Open(CopyOfSample("Zone" + std::to_string(++n)));
        ASSERT_NE(form->Project, nullptr);
        ASSERT_NE(BeginInThePlan(*form, entry, 1.0 / 3, false), nullptr);
        ASSERT_TRUE(form->Project->DiffersFromFile()) << "the click began an outline";
        for (const std::string& fault : SaveOpenSaveAsFaults(form, Program.Root / ("Zone again " + std::to_string(n) + ".qzw")))
            ADD_FAILURE() << fault;
        ASSERT_NE(form->Project, nullptr);
        form->CloseFile(false);
    }
}

}  // namespace
}  // namespace vialtro::testing
