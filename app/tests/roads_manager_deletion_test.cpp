// Project > Management's deletions from every work window. The roads
// manager kept the work window it was opened from as a plain pointer; the
// deletion of a road set frees that road set's profile and sections windows,
// and the manager then told the freed window that its selection had changed
// (a crash at once, the unsaved project lost). Each case opens the manager
// from one work window of the English sample, deletes one of the sample's
// roads as the user does, closes the manager, and then finds a work window
// shown, the project whole, and the plan's Undo giving back the file's
// blocks as they were.
#include "app/ergo_admin_form.h"
#include "app/tests/ergo_admin_choice.h"
#include "app/main_form.h"
#include "app/tests/saved_blocks.h"
#include "app/tests/started_program_fixture.h"
#include "app/tests/plan_popup_entry.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "document/road_set.h"
#include "graphics/grx.h"
#include "plan/ui/diverge_form.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/plan_junctions.h"
#include "profile/model/lse.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/diag_edit_form.h"
#include "ui/workwindow/input_dialogs.h"
#include "updates/ui/d_oriz_to_sec_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

void Pump()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

// The work window the manager is opened from: its shower in the main
// window.
struct TShownWindow {
    const char* Name;
    const char* Shower;
};

const TShownWindow ShownWindows[] = {
    {"Plan", "tlbOriz"},
    {"Profile", "tlbLse"},
    {"CrossSections", "tlbSec"},
    {"ThreeD", "mi_Show3d"},
};

// How the user deletes in the manager: the Delete button itself (all of the
// road), or an entry of its drop-down.
enum class TDeletion {
    DeleteButton,
    DeleteAllEntry,
    DeleteRoadEntry,
    DeleteProfileEntry,
    DeleteSectionsEntry,
    DeleteCompositeEntry
};

const char* DeletionName(TDeletion D)
{
    switch (D) {
    case TDeletion::DeleteButton: return "DeleteButton";
    case TDeletion::DeleteAllEntry: return "DeleteAllEntry";
    case TDeletion::DeleteRoadEntry: return "DeleteRoadEntry";
    case TDeletion::DeleteProfileEntry: return "DeleteProfileEntry";
    case TDeletion::DeleteSectionsEntry: return "DeleteSectionsEntry";
    case TDeletion::DeleteCompositeEntry: return "DeleteCompositeEntry";
    }
    return "";
}

// The step of the plan's history each deletion makes (a deletion of the
// profile or of the sections alone made none: Save wrote another project
// with nothing to take it back).
const char* StepCaption(TDeletion D)
{
    switch (D) {
    case TDeletion::DeleteProfileEntry: return "Delete Profile";
    case TDeletion::DeleteSectionsEntry: return "Delete Cross Sections";
    case TDeletion::DeleteCompositeEntry: return "Delete Composite Cross Sections";
    default: return "Delete road";
    }
}

// Whether the deletion takes the profile or the sections alone.
bool OfModelsAlone(TDeletion D) { return D == TDeletion::DeleteProfileEntry || D == TDeletion::DeleteSectionsEntry; }

struct TDeletionCase {
    const TShownWindow* Window;
    const char* Road;
    TDeletion Deletion;
};

// The cases of one work window (one process each).
std::vector<TDeletionCase> DeletionCases(const TShownWindow& Window)
{
    std::vector<TDeletionCase> cases;
    for (const char* road : {"Main alignment", "Road 1"})
        for (TDeletion d : {TDeletion::DeleteButton, TDeletion::DeleteAllEntry, TDeletion::DeleteRoadEntry,
                            TDeletion::DeleteProfileEntry, TDeletion::DeleteSectionsEntry})
            // Only the main road has a profile and sections in the sample.
            if (std::string(road) == "Main alignment" || !OfModelsAlone(d))
                cases.push_back({&Window, road, d});
    return cases;
}

std::string CaseName(const TDeletionCase& c)
{
    std::string road = c.Road;
    std::erase(road, ' ');
    return std::string(c.Window->Name) + "_" + road + "_" + DeletionName(c.Deletion);
}

// What a road set holds: its plan road, profile and sections.
struct THeld {
    bool Road = false, Profile = false, Sections = false;
    bool operator==(const THeld&) const = default;
};

// The English sample's main window started as the program starts, with
// the roads manager driven as the user drives it.
struct RoadsManagerWindow : ::testing::Test {
    // The program's language and its sample's, set by a suite of another
    // language before its tests' fixtures are made.
    static inline std::string Language = "EN";
    TStartedProgram Program{[] {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = Language;
        return options;
    }()};
    TMainForm* Form = nullptr;

    void SetUp() override { ASSERT_TRUE(Program.Started); }

    // A text of the program in its language.
    static QString Tr(const char* Greek) { return QString::fromStdString(TranslateText(Greek)); }
    // The sample's main road.
    static std::string MainName() { return Language == "EN" ? "Main alignment" : "Κεντρικός άξονας"; }
    void Open()
    {
        const fs::path file = Program.Root / "Deletion.qzw";
        fs::copy_file(fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" /
                          (Language == "EN" ? "Sample_EN.qzw" : "Sample.qzw"),
                      file);
        Form = MainFormList.front()->LoadFile(file);
        ASSERT_NE(Form, nullptr);
        Form->show();
        Pump();
    }
    TManager& Manager() const { return *Form->Project->Manager; }
    TRoadSet* SetNamed(const std::string& Name) const
    {
        for (const auto& set : Manager().RoadSets)
            if (set->Name == Name)
                return set.get();
        return nullptr;
    }
    // Every road set by name, with what it holds.
    std::map<std::string, THeld> Held() const
    {
        std::map<std::string, THeld> held;
        for (const auto& set : Manager().RoadSets)
            held[set->Name] = {Form->Project->Horiz->RoadByRoadSetId(set->Id) != nullptr,
                               Form->Project->LseByRoadSetId(set->Id) != nullptr,
                               Form->Project->SecByRoadSetId(set->Id, false) != nullptr};
        return held;
    }
    // The project's blocks, the roads' calculation numbers and times aside
    // (every calculation counts one more); the 3D scene's blocks with them,
    // as a road's 3D object comes back with its road set.
    std::map<std::string, std::string> Blocks()
    {
        for (const auto& road : dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList) {
            road->BuildInfo.RoadBuildNo = 0;
            road->BuildInfo.RoadBuildDate = 0;
        }
        return SavedData(*Form->Project, Program.Root / "copy.qzw");
    }
    static void ExpectBlocks(const std::map<std::string, std::string>& Got,
                             const std::map<std::string, std::string>& Expected, const char* Step)
    {
        EXPECT_EQ(Got.size(), Expected.size()) << Step;
        for (const auto& [name, bytes] : Expected) {
            const auto b = Got.find(name);
            EXPECT_TRUE(b != Got.end() && b->second == bytes)
                << Step << " leaves block " << name << " changed (" << bytes.size() << " bytes, now "
                << (b == Got.end() ? 0 : b->second.size()) << ")";
        }
    }
    // Project > Management opens (and is closed with its OK).
    bool ManagerOpens()
    {
        bool opened = false;
        EXPECT_TRUE(ChooseInMenuBar(Tr("Έργο"), Tr("Διαχείριση"), [&] {
            if (auto* dialog = dynamic_cast<TErgoAdminForm*>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->btnOk->click();
            }
        })) << "the menu bar shows no Project > Management";
        Pump();
        return opened;
    }
    // The entry Caption of the top menu Menu chosen as the user chooses
    // it: the menu of the menu bar the main window shows opened and the
    // entry clicked with the mouse, the menu's own handling of the click
    // around the command.
    bool ChooseInMenuBar(const QString& Menu, const QString& Caption, const std::function<void()>& InTheDialog)
    {
        QMenuBar* bar = Form->menuBar();
        if (!bar)
            return false;
        for (QAction* top : bar->actions()) {
            QMenu* menu = top->menu();
            if (top->text() != Menu || !menu)
                continue;
            emit menu->aboutToShow();
            for (QAction* entry : menu->actions())
                if (entry->text() == Caption && entry->isVisible()) {
                    menu->popup(bar->mapToGlobal(bar->actionGeometry(top).bottomLeft()));
                    if (!QTest::qWaitForWindowExposed(menu))
                        return false;
                    const QPoint at = menu->actionGeometry(entry).center();
                    QTest::mouseMove(menu, at);
                    QTimer::singleShot(0, InTheDialog);
                    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
                    return true;
                }
        }
        return false;
    }
    // Project > Management opened from the main window's menu bar, the road
    // set of that id chosen in its list, In done in it, then the manager
    // closed with its OK once its own loop has gone round, as it does
    // while the user reads the list.
    void InTheManager(int32_t Id, const std::function<void(TErgoAdminForm&)>& In)
    {
        bool seen = false;
        const auto inTheDialog = [&] {
            QPointer<TErgoAdminForm> dialog = dynamic_cast<TErgoAdminForm*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            ChooseRoadSetInManager(*dialog, Id);
            In(*dialog);
            Pump();
            ASSERT_TRUE(dialog) << "the manager went with the command";
            QTimer::singleShot(0, dialog, [dialog] { dialog->btnOk->click(); });
        };
        ASSERT_TRUE(ChooseInMenuBar(Tr("Έργο"), Tr("Διαχείριση"), inTheDialog))
            << "the menu bar shows no Project > Management";
        Program.Answers.clear();
        Pump();
        ASSERT_TRUE(seen) << "the manager did not open";
    }
    // The road chosen in the manager and deleted as the case says, OK to
    // the question and Yes to the junction's: what the deletion let go of
    // is freed under the command.
    void DeleteInTheManager(const std::string& Road, TDeletion Deletion)
    {
        const TRoadSet* set = SetNamed(Road);
        ASSERT_NE(set, nullptr) << Road;
        InTheManager(set->Id, [&](TErgoAdminForm& dialog) {
            Program.Answers = {mrOk, mrYes};
            emit dialog.DelPopup->aboutToShow();
            switch (Deletion) {
            case TDeletion::DeleteButton: dialog.btnDelete->click(); break;
            case TDeletion::DeleteAllEntry: dialog.miDelAll->trigger(); break;
            case TDeletion::DeleteRoadEntry: dialog.miDelRoad->trigger(); break;
            case TDeletion::DeleteProfileEntry: dialog.miDelLse->trigger(); break;
            case TDeletion::DeleteSectionsEntry: dialog.miDelSec->trigger(); break;
            case TDeletion::DeleteCompositeEntry: dialog.miDelCompSec->trigger(); break;
            }
        });
    }
};

struct RoadsManagerDeletion : RoadsManagerWindow, ::testing::WithParamInterface<TDeletionCase> {};

TEST_P(RoadsManagerDeletion, LeavesAWorkWindowShownTheProjectWholeAndUndoGivesTheRoadBack)
{
    const TDeletionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NE(SetNamed(c.Road), nullptr);
    Form->Action(c.Window->Shower)->trigger();
    Pump();
    QPointer<TCommonForm> shown = Form->CurrentWorkspace();
    ASSERT_TRUE(shown) << c.Window->Shower << " showed no work window";
    const std::map<std::string, THeld> before = Held();
    const auto blocks = Blocks();
    const int steps = Form->Project->OrizUndo->BlockCount();

    ASSERT_NO_FATAL_FAILURE(DeleteInTheManager(c.Road, c.Deletion));

    // A work window is shown: the one the manager was opened from, or the
    // plan when the deletion took it.
    ASSERT_NE(Form->CurrentWorkspace(), nullptr) << "no work window shown after the deletion";
    if (shown)
        EXPECT_EQ(Form->CurrentWorkspace(), shown.data()) << "another window took the place of one that stayed";
    else
        EXPECT_NE(dynamic_cast<TOrizForm*>(Form->CurrentWorkspace()), nullptr)
            << "the plan did not take the place of the window gone";
    EXPECT_TRUE(Form->CurrentWorkspace()->isVisible());

    // The road went as asked; every other road set is as it was.
    std::map<std::string, THeld> expected = before;
    switch (c.Deletion) {
    case TDeletion::DeleteButton:
    case TDeletion::DeleteAllEntry: expected.erase(c.Road); break;
    case TDeletion::DeleteRoadEntry:
        expected[c.Road].Road = false;
        if (!expected[c.Road].Profile && !expected[c.Road].Sections)
            expected.erase(c.Road);
        break;
    case TDeletion::DeleteProfileEntry: expected[c.Road].Profile = false; break;
    case TDeletion::DeleteSectionsEntry: expected[c.Road].Sections = false; break;
    case TDeletion::DeleteCompositeEntry: break;
    }
    const std::map<std::string, THeld> after = Held();
    for (const auto& [name, held] : expected) {
        if (name == c.Road)
            continue;
        ASSERT_TRUE(after.count(name)) << name << " went with " << c.Road;
        EXPECT_EQ(after.at(name).Road, held.Road) << name;
        // A junction's deletion updates the other road's profile and
        // sections where it has them, and makes none it had not.
        EXPECT_EQ(after.at(name).Profile, held.Profile) << name;
        EXPECT_EQ(after.at(name).Sections, held.Sections) << name;
    }
    if (expected.count(c.Road)) {
        ASSERT_TRUE(after.count(c.Road)) << c.Road;
        EXPECT_EQ(after.at(c.Road), expected.at(c.Road)) << c.Road;
    } else {
        EXPECT_FALSE(after.count(c.Road)) << c.Road << " stayed";
    }

    // The window shown and the plan still answer: a redraw, the manager
    // opened again and closed.
    Form->CurrentWorkspace()->repaint();
    EXPECT_TRUE(ManagerOpens()) << "after the deletion";

    // One step of the plan's history named after the deletion, which its
    // Undo takes back whole; Close asks.
    EXPECT_EQ(Form->Project->OrizUndo->BlockCount(), steps + 1);
    const std::vector<std::string> captions = Form->Project->OrizUndo->UndoCaptions();
    EXPECT_TRUE(!captions.empty() && captions.front() == StepCaption(c.Deletion))
        << (captions.empty() ? std::string("no step") : captions.front());
    EXPECT_TRUE(Form->Project->Modified()) << "Close would not ask";
    // The plan shown as the user finds it (the deletion may have shown it
    // already, in place of the window gone).
    if (!dynamic_cast<TOrizForm*>(Form->CurrentWorkspace())) {
        Form->Action("tlbOriz")->trigger();
        Pump();
    }
    const auto deleted = Blocks();
    Form->Action("mi_Undo")->trigger();
    Pump();
    ExpectBlocks(Blocks(), blocks, "Undo");
    EXPECT_EQ(Held(), before);
    EXPECT_TRUE(ManagerOpens()) << "after Undo";
    Form->Action("mi_Redo")->trigger();
    Pump();
    ExpectBlocks(Blocks(), deleted, "Redo");
    EXPECT_TRUE(ManagerOpens()) << "after Redo";
    Form->Action("mi_Undo")->trigger();
    Pump();
    ExpectBlocks(Blocks(), blocks, "Undo after Redo");
    EXPECT_TRUE(ManagerOpens()) << "after Undo after Redo";
}

std::string DeletionCaseName(const ::testing::TestParamInfo<TDeletionCase>& info) { return CaseName(info.param); }

INSTANTIATE_TEST_SUITE_P(FromThePlan, RoadsManagerDeletion, ::testing::ValuesIn(DeletionCases(ShownWindows[0])),
                         DeletionCaseName);
INSTANTIATE_TEST_SUITE_P(FromTheProfile, RoadsManagerDeletion, ::testing::ValuesIn(DeletionCases(ShownWindows[1])),
                         DeletionCaseName);
INSTANTIATE_TEST_SUITE_P(FromTheCrossSections, RoadsManagerDeletion,
                         ::testing::ValuesIn(DeletionCases(ShownWindows[2])), DeletionCaseName);
INSTANTIATE_TEST_SUITE_P(FromThe3d, RoadsManagerDeletion, ::testing::ValuesIn(DeletionCases(ShownWindows[3])),
                         DeletionCaseName);

// A road with composite cross sections deleted: the composite set went
// with no record in the history, so that Undo gave the road back without
// its composite sections (and the other roads' sections without their
// links and guide curves), and a step that held one of its sections read
// freed memory. Each case builds the composite set of the Main alignment
// through the program's own commands (the North interchange's stations on
// its branch, then Management's update from the plan to composite cross
// sections), shows the plan or the composite set's own window, deletes by
// one route, and finds Undo and Redo giving back every saved block and
// every link.
enum class TCompositeRoute {
    ManagementDeleteButton,
    ManagementDeleteAll,
    ManagementDeleteComposite,
    ManagementDeleteBranch,
    EditDelete,
    DeleteAllRoads
};

struct TCompositeCase {
    const char* Name;
    TCompositeRoute Route;
    bool CompositeWindowShown;
};

const TCompositeCase CompositeCases[] = {
    {"ManagementDeleteButton", TCompositeRoute::ManagementDeleteButton, false},
    {"ManagementDeleteButtonFromTheCompositeWindow", TCompositeRoute::ManagementDeleteButton, true},
    {"ManagementDeleteAll", TCompositeRoute::ManagementDeleteAll, false},
    {"ManagementDeleteAllFromTheCompositeWindow", TCompositeRoute::ManagementDeleteAll, true},
    {"ManagementDeleteComposite", TCompositeRoute::ManagementDeleteComposite, false},
    {"ManagementDeleteCompositeFromTheCompositeWindow", TCompositeRoute::ManagementDeleteComposite, true},
    {"ManagementDeleteBranch", TCompositeRoute::ManagementDeleteBranch, false},
    {"ManagementDeleteBranchFromTheCompositeWindow", TCompositeRoute::ManagementDeleteBranch, true},
    {"EditDelete", TCompositeRoute::EditDelete, false},
    {"DeleteAllRoads", TCompositeRoute::DeleteAllRoads, false},
};

struct CompositeSectionsDeletion : RoadsManagerWindow, ::testing::WithParamInterface<size_t> {
    TOrizForm* Plan() const { return dynamic_cast<TOrizForm*>(Form->CurrentWorkspace()); }
    THoriz& Horiz() const { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    TSec* Composite() const { return dynamic_cast<TSec*>(Form->Project->SecByRoadSetId(MainId, true)); }
    QPoint Pixel(double X, double Y) const
    {
        double px = 0, py = 0;
        Plan()->Grx()->WorldToPixel(X, Y, px, py);
        return QPoint(int(std::lround(px)), int(std::lround(py)));
    }
    QWidget* PlanAround(double X, double Y) { return ShowPlanAround(*Plan(), X, Y, Locked); }
    bool Locked = false;
    int32_t MainId = -1, BranchId = -1;

    // The links of every composite cross section: its id, then each link's
    // road, section id and whether it names that road's section of the id,
    // which names it back.
    std::vector<std::string> Links() const
    {
        std::vector<std::string> links;
        TSec* comp = Composite();
        if (!comp)
            return links;
        for (const TIndexItem* e : comp->SecIndex) {
            if (!e->Diatomh || !e->Diatomh->SubDiats)
                continue;
            const TDiatJoinOrder& order = *e->Diatomh->SubDiats;
            for (int32_t i = 0; i < order.Diat->Count(); ++i) {
                const auto* link = static_cast<const TDiatJoinOrderItem*>(order.Diat->GetItem(i));
                TSec* set = comp->OrdinarySetOf(link->RoadId);
                const TDiatomh* sub = set ? set->GetCSectionById(link->DiaId) : nullptr;
                const bool resolved = sub && link->Diatomh == sub && sub->CompositeDia == e->Diatomh.get();
                links.push_back(std::to_string(e->id) + ":" + std::to_string(link->RoadId) + "/" +
                                std::to_string(link->DiaId) + (resolved ? "" : " unresolved"));
            }
        }
        return links;
    }

    // The composite set of the Main alignment made as the user makes it:
    // Road > New Road with Diverge Left at station 1801 (its dialog's OK),
    // the interchange picked in the plan and its pop-up's "Insert junction
    // stations on the branch", then Project > Management, the Main
    // alignment, from the plan to composite cross sections, Update.
    void BuildCompositeSet()
    {
        TRoadSet* main = SetNamed(MainName());
        ASSERT_NE(main, nullptr);
        MainId = main->Id;
        Form->Action("tlbOriz")->trigger();
        Pump();
        ASSERT_NE(Plan(), nullptr);
        TRoad* road = Horiz().RoadByRoadSetID(MainId);
        ASSERT_NE(road, nullptr);
        const size_t interchanges = Horiz().InterChangeList.size();
        Plan()->ExecDialog = [](QDialog& d) {
            auto* f = dynamic_cast<TDivergeForm*>(&d);
            if (!f)
                return int(QDialog::Rejected);
            f->radTypeDiverge->setChecked(true);
            return int(QDialog::Accepted);
        };
        Plan()->Grx()->ClearSelected();
        road->SelectItem();
        Plan()->Grx()->SetCurrentItem(road);
        QAction* entry = Plan()->Command("mi_NewDivergeLeft");
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        Pump();
        TRealPoint a, b;
        road->ItemsofAxis(1801, a);
        road->ItemsofAxis(1802, b);
        const double l = std::hypot(b.xi - a.xi, b.yi - a.yi);
        const TRealPoint at{a.xi - (b.yi - a.yi) / l * 3, a.yi + (b.xi - a.xi) / l * 3};
        {
            QWidget* control = PlanAround(at.xi, at.yi);
            QTest::mouseMove(control, Pixel(at.xi, at.yi));
            QTest::mouseClick(control, Qt::LeftButton, {}, Pixel(at.xi, at.yi));
            Pump();
        }
        Plan()->ExecDialog = nullptr;
        ASSERT_EQ(Horiz().InterChangeList.size(), interchanges + 1) << "no interchange made";
        TInterchange* inter = Horiz().InterChangeList.back().get();
        ASSERT_NE(inter->DivergeRoad(), nullptr);
        BranchId = inter->DivergeRoadId;
        ASSERT_NE(inter->HandleX, Undefined);
        const double x = inter->HandleX + 4.25, y = inter->HandleY;
        QWidget* control = PlanAround(x, y);
        Plan()->Grx()->ClearSelected();
        QTest::mouseMove(control, Pixel(x, y));
        QTest::mouseClick(control, Qt::LeftButton, {}, Pixel(x, y));
        Pump();
        ASSERT_EQ(Plan()->Grx()->CurrentItem(), inter) << "the click picks the interchange";
        ASSERT_TRUE(ChoosePlanPopupEntry(*Plan(), Pixel(x, y), 435));
        Pump();
        ASSERT_NE(Form->Project->SecByRoadSetId(BranchId, false), nullptr) << "the branch has its sections";

        ASSERT_NO_FATAL_FAILURE(InTheManager(MainId, [](TErgoAdminForm& dialog) {
            dialog.ListSource->setCurrentIndex(0);
            dialog.ListDestination->setCurrentIndex(dialog.ListDestination->findData(3));
            dialog.btnUpdate->click();
        }));
        ASSERT_NE(Composite(), nullptr) << "no composite set made";
        ASSERT_FALSE(Links().empty()) << "the composite set links no section";
    }

    // The composite set's own window shown through the sections button's
    // drop-down, as the user picks it there.
    QPointer<TCommonForm> ShowCompositeWindow()
    {
        QAction* entry = Form->findChild<QAction*>("mi_ShowCompSecRoadPopup" + QString::number(MainId));
        EXPECT_NE(entry, nullptr) << "the sections button offers no composite sections";
        if (!entry)
            return nullptr;
        entry->trigger();
        Pump();
        return Form->CurrentWorkspace();
    }

    void Delete(TCompositeRoute Route)
    {
        switch (Route) {
        case TCompositeRoute::ManagementDeleteButton:
            DeleteInTheManager("Main alignment", TDeletion::DeleteButton);
            break;
        case TCompositeRoute::ManagementDeleteAll:
            DeleteInTheManager("Main alignment", TDeletion::DeleteAllEntry);
            break;
        case TCompositeRoute::ManagementDeleteComposite:
            DeleteInTheManager("Main alignment", TDeletion::DeleteCompositeEntry);
            break;
        case TCompositeRoute::ManagementDeleteBranch: {
            const TRoadSet* branch = Manager().RoadSetById(BranchId);
            ASSERT_NE(branch, nullptr);
            DeleteInTheManager(branch->Name, TDeletion::DeleteButton);
            break;
        }
        case TCompositeRoute::EditDelete: {
            TRoad* road = Horiz().RoadByRoadSetID(MainId);
            ASSERT_NE(road, nullptr);
            Plan()->Grx()->ClearSelected();
            road->SelectItem();
            Plan()->SelectionChanged();
            Program.Answers = {mrYes, mrYes, mrYes};
            Form->Action("mi_Del")->trigger();
            Program.Answers.clear();
            Pump();
            break;
        }
        case TCompositeRoute::DeleteAllRoads: {
            QAction* entry = Plan()->Command("mi_DelAllRoads");
            ASSERT_NE(entry, nullptr);
            entry->trigger();
            Pump();
            break;
        }
        }
    }
};

TEST_P(CompositeSectionsDeletion, UndoAndRedoGiveBackTheCompositeSetWithItsLinks)
{
    const TCompositeCase& c = CompositeCases[GetParam()];
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(BuildCompositeSet());
    // The composite set the update makes does not read back as it was
    // written: its works catalogue block differs, with or without the
    // deletion.
    TRoundTrip::KnownFault("a new composite set's works catalogue (ComSec TypErgasies) reads back otherwise");
    QPointer<TCommonForm> shown;
    if (c.CompositeWindowShown) {
        shown = ShowCompositeWindow();
        ASSERT_TRUE(shown);
        ASSERT_NE(Plan(), shown.data()) << "the composite set's window is not shown";
    }
    const auto blocks = Blocks();
    const std::vector<std::string> links = Links();
    const int steps = Form->Project->OrizUndo->BlockCount();

    ASSERT_NO_FATAL_FAILURE(Delete(c.Route));

    // The composite set's window went with its set, or stays over a set
    // that is still there; a work window is shown and draws.
    ASSERT_NE(Form->CurrentWorkspace(), nullptr);
    if (shown && !Composite()) {
        EXPECT_EQ(Form->CurrentWorkspace(), Plan()) << "the plan did not take the place of the window gone";
    }
    Form->CurrentWorkspace()->repaint();
    EXPECT_TRUE(ManagerOpens()) << "after the deletion";
    EXPECT_EQ(Form->Project->OrizUndo->BlockCount(), steps + 1) << "one step";
    const auto deleted = Blocks();
    EXPECT_NE(deleted, blocks);

    if (!Plan()) {
        Form->Action("tlbOriz")->trigger();
        Pump();
    }
    Form->Action("mi_Undo")->trigger();
    Pump();
    ExpectBlocks(Blocks(), blocks, "Undo");
    EXPECT_EQ(Links(), links) << "Undo";
    EXPECT_TRUE(Manager().RoadSetById(MainId) && Manager().RoadSetById(MainId)->CompSecExists);
    EXPECT_NE(Form->findChild<QAction*>("mi_ShowCompSecRoadPopup" + QString::number(MainId)), nullptr)
        << "the sections button offers the composite sections again";
    EXPECT_TRUE(ManagerOpens()) << "after Undo";
    Form->Action("mi_Redo")->trigger();
    Pump();
    ExpectBlocks(Blocks(), deleted, "Redo");
    Form->Action("mi_Undo")->trigger();
    Pump();
    ExpectBlocks(Blocks(), blocks, "Undo after Redo");
    EXPECT_EQ(Links(), links) << "Undo after Redo";
    // The composite set's window opens again on the set given back, and
    // draws it.
    if (c.CompositeWindowShown) {
        QPointer<TCommonForm> again = ShowCompositeWindow();
        ASSERT_TRUE(again);
        again->repaint();
        Pump();
    }
}

// The update to composite cross sections recorded no step: after Delete
// Composite Cross Sections and the update again, Undo put the old set back
// beside the new one (two sets in memory, one in the file, the manager
// still counting sections after Redo of the deletion), and an update that
// replaced the old set freed it outside the history.
struct CompositeSectionsSteps : CompositeSectionsDeletion {
    // Project > Management's update from the plan to composite cross
    // sections of the Main alignment, Answer to the question whether the
    // old ones go; with Destination 2, to its ordinary cross sections.
    void UpdateToComposite(int Answer, int Destination = 3)
    {
        ASSERT_NO_FATAL_FAILURE(InTheManager(MainId, [&](TErgoAdminForm& dialog) {
            Program.Answers = {Answer};
            dialog.ListSource->setCurrentIndex(0);
            dialog.ListDestination->setCurrentIndex(dialog.ListDestination->findData(Destination));
            // The update's options dialog, shown over an existing set,
            // taken with its OK.
            QTimer options;
            QObject::connect(&options, &QTimer::timeout, [this] {
                if (auto* d = dynamic_cast<TD_OrizToSecForm*>(QApplication::activeModalWidget()))
                    d->btnOk->click();
                // The update's remarks on single sections, kept and closed.
                if (auto* list = dynamic_cast<TErrMsgForm*>(QApplication::activeModalWidget())) {
                    for (int i = 0; i < list->ListBox1->count(); ++i)
                        Remarks.push_back(list->ListBox1->item(i)->text().toStdString());
                    list->reject();
                }
            });
            options.start(0);
            dialog.btnUpdate->click();
        }));
    }
    // The composite sets of the Main alignment in memory.
    size_t CompositeSets() const
    {
        return static_cast<size_t>(std::count_if(Form->Project->SecList.begin(), Form->Project->SecList.end(),
                                                 [this](const auto& sec) {
                                                     return sec->RoadSetId() == MainId && sec->Composite();
                                                 }));
    }
    // The manager's count of the Main alignment's composite sections.
    std::string CompositeColumn()
    {
        std::string text;
        InTheManager(MainId, [&](TErgoAdminForm& dialog) {
            for (int i = 0; i < dialog.ListView->topLevelItemCount(); ++i)
                if (QTreeWidgetItem* item = dialog.ListView->topLevelItem(i); item->data(0, Qt::UserRole).toInt() == MainId)
                    text = item->text(4).toStdString();
        });
        return text;
    }
    void Step(const char* Entry) { Form->Action(Entry)->trigger(), Pump(); }
    // The lines of the updates' remarks windows.
    std::vector<std::string> Remarks;
};

TEST_F(CompositeSectionsSteps, EachUpdateAndDeletionIsOneStepThatUndoAndRedoGiveBack)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(BuildCompositeSet());
    TRoundTrip::KnownFault("a new composite set's works catalogue (ComSec TypErgasies) reads back otherwise");
    TUndo& history = *Form->Project->OrizUndo;
    const std::string none = TranslateText("δεν υπάρχουν");
    ASSERT_EQ(CompositeSets(), 1u);
    // Undo of the first update takes its set away.
    const auto built = Blocks();
    const std::string counted = CompositeColumn();
    ASSERT_NE(counted.find("sections"), std::string::npos) << counted;
    Step("mi_Undo");
    EXPECT_EQ(CompositeSets(), 0u) << "Undo of the update";
    const auto beforeUpdate = Blocks();
    EXPECT_NE(beforeUpdate, built);
    Step("mi_Redo");
    ExpectBlocks(Blocks(), built, "Redo of the update");
    EXPECT_EQ(CompositeSets(), 1u);

    ASSERT_NO_FATAL_FAILURE(DeleteInTheManager("Main alignment", TDeletion::DeleteCompositeEntry));
    ASSERT_EQ(CompositeSets(), 0u);
    const auto deleted = Blocks();
    const int steps = history.BlockCount();
    ASSERT_NO_FATAL_FAILURE(UpdateToComposite(mrYes));
    EXPECT_EQ(history.BlockCount(), steps + 1) << "the update is one step";
    EXPECT_EQ(CompositeSets(), 1u);
    const auto updated = Blocks();
    // The update once more, the old set replaced in the same step.
    ASSERT_NO_FATAL_FAILURE(UpdateToComposite(mrYes));
    EXPECT_EQ(history.BlockCount(), steps + 2) << "the update replacing the old set is one step";
    EXPECT_EQ(CompositeSets(), 1u);
    const auto replaced = Blocks();

    struct TRow {
        const char* Entry;
        const std::map<std::string, std::string>* Blocks;
        size_t Sets;
    };
    const TRow rows[] = {
        {"mi_Undo", &updated, 1}, {"mi_Undo", &deleted, 0}, {"mi_Undo", &built, 1}, {"mi_Redo", &deleted, 0},
        {"mi_Redo", &updated, 1}, {"mi_Redo", &replaced, 1}, {"mi_Undo", &updated, 1}, {"mi_Undo", &deleted, 0},
    };
    int k = 0;
    for (const TRow& r : rows) {
        const std::string step = std::to_string(++k) + " " + r.Entry;
        Step(r.Entry);
        ExpectBlocks(Blocks(), *r.Blocks, step.c_str());
        EXPECT_EQ(CompositeSets(), r.Sets) << step;
        EXPECT_EQ(CompositeColumn(), r.Sets ? counted : none) << step;
    }

    // No to deleting the old set: the update works on it in place, and is
    // one step all the same (it recorded none, and Undo went past it).
    Step("mi_Redo");
    Step("mi_Redo");
    ASSERT_EQ(CompositeSets(), 1u);
    ExpectBlocks(Blocks(), replaced, "Redo before the update in place");
    const int before = history.BlockCount();
    ASSERT_NO_FATAL_FAILURE(UpdateToComposite(mrNo));
    EXPECT_EQ(history.BlockCount(), before + 1) << "the update in place is one step";
    EXPECT_EQ(Remarks, std::vector<std::string>{}) << "the update in place moved or lost sections";
    ASSERT_FALSE(history.UndoCaptions().empty());
    EXPECT_EQ(history.UndoCaptions().front(), TranslateText("Ενημέρωση Διατομών"));
    EXPECT_EQ(CompositeSets(), 1u);
    const auto inPlace = Blocks();
    EXPECT_NE(inPlace, replaced) << "the update in place changed nothing that Save writes";
    const TRow again[] = {
        {"mi_Undo", &replaced, 1}, {"mi_Redo", &inPlace, 1}, {"mi_Undo", &replaced, 1},
        {"mi_Undo", &updated, 1},  {"mi_Redo", &replaced, 1}, {"mi_Redo", &inPlace, 1},
    };
    for (const TRow& r : again) {
        const std::string step = std::to_string(++k) + " " + r.Entry + " about the update in place";
        Step(r.Entry);
        ExpectBlocks(Blocks(), *r.Blocks, step.c_str());
        EXPECT_EQ(CompositeSets(), r.Sets) << step;
        EXPECT_EQ(CompositeColumn(), r.Sets ? counted : none) << step;
    }
    // A second update in place over the first, then both undone.
    ASSERT_NO_FATAL_FAILURE(UpdateToComposite(mrNo));
    EXPECT_EQ(history.BlockCount(), before + 2) << "the second update in place is one step";
    EXPECT_EQ(CompositeSets(), 1u);
    Step("mi_Undo");
    ExpectBlocks(Blocks(), inPlace, "Undo of the second update in place");
    Step("mi_Undo");
    ExpectBlocks(Blocks(), replaced, "Undo of both updates in place");
    EXPECT_EQ(CompositeSets(), 1u);
    // The composite set's window opens on the set given back, and draws.
    QPointer<TCommonForm> shown = ShowCompositeWindow();
    ASSERT_TRUE(shown);
    shown->repaint();
    Pump();
}

// The composite set's commands over the whole set, from its own window's
// Composite menu: Rebuild Links, Update Composites from Members and Update
// Members from Composites changed the composite sections, their links and
// the members' sections with no step (the history guard failed on each).
// Each is one step of its name in the window's history, whose Undo gives
// back what Save wrote before it, the links as they were, and whose Redo
// gives back what Save wrote after it. Rebuild Links run again over the
// links it made, or any of them given up at its question, records no step
// and marks nothing. (The updates make the lines anew, with new ids, and
// compute the members again, so each run changes what Save writes.)
struct CompositeCommandSteps : CompositeSectionsSteps {
    void CheckEachCommandIsOneStep();
    // The first member section a composite section links.
    TDiatomh* LinkedMember() const
    {
        for (const TIndexItem* e : Composite()->SecIndex)
            if (e->Diatomh && e->Diatomh->SubDiats)
                for (int32_t i = 0; i < e->Diatomh->SubDiats->Diat->Count(); ++i)
                    if (auto* link = static_cast<TDiatJoinOrderItem*>(e->Diatomh->SubDiats->Diat->GetItem(i));
                        link->Diatomh && link->RoadId == BranchId)
                        return link->Diatomh;
        return nullptr;
    }
};

void CompositeCommandSteps::CheckEachCommandIsOneStep()
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(BuildCompositeSet());
    TRoundTrip::KnownFault("a new composite set's works catalogue (ComSec TypErgasies) reads back otherwise");
    QPointer<TCommonForm> shown = ShowCompositeWindow();
    auto* window = dynamic_cast<TDiaForm*>(shown.data());
    ASSERT_NE(window, nullptr) << "the composite set's window is not shown";
    ASSERT_TRUE(window->Sec && window->Sec->Composite());
    EXPECT_EQ(TranslateText("Αναδημιουργία Συνδέσμων"), Language == "EN" ? "Rebuild Links" : "Αναδημιουργία Συνδέσμων");
    // A composite section's links dropped, for Rebuild Links to make again.
    const auto dropLinks = [this] {
        for (const TIndexItem* e : Composite()->SecIndex)
            if (TDiatomh* d = e->Diatomh.get(); d && d->SubDiats && d->SubDiats->Diat->Count() > 0) {
                for (int32_t i = 0; i < d->SubDiats->Diat->Count(); ++i)
                    if (TDiatomh* sub = static_cast<TDiatJoinOrderItem*>(d->SubDiats->Diat->GetItem(i))->Diatomh)
                        sub->CompositeDia = nullptr;
                d->SubDiats->Clear();
                return;
            }
        FAIL() << "no composite section links a member";
    };
    // A line of the branch's own at a linked station, for the updates to
    // carry one way or the other.
    const auto memberLine = [this] {
        TDiatomh* member = LinkedMember();
        ASSERT_NE(member, nullptr) << "no section of the branch is linked";
        TCurve* line = member->NewCurveByEKS(16, 0, 0);
        ASSERT_NE(line, nullptr);
        const double y = member->Fys() && member->Fys()->Count() > 0 ? member->Fys()->GetY(0) : 100;
        line->NewPoint(-1, spPoint, 1, y + 2, 0);
        line->NewPoint(-1, spPoint, 2, y + 3, 0);
    };
    const struct {
        const char* Name;
        const char* Entry;
        std::function<void()> Prepare;
        // The answer to the command's question.
        int Answer;
        // Whether the command changes what Save writes.
        bool Changes;
    } rows[] = {
        {"the links rebuilt after a section's were dropped", "Αναδημιουργία Συνδέσμων", dropLinks, mrYes, true},
        {"the links rebuilt as they stand", "Αναδημιουργία Συνδέσμων", nullptr, mrYes, false},
        {"the composites updated from a member's new line", "Ενημέρωση Σύνθετων από Επιμέρους", memberLine, mrYes,
         true},
        {"the update of the composites given up at its question", "Ενημέρωση Σύνθετων από Επιμέρους", memberLine, mrNo,
         false},
        {"the members updated from the composites, a member's line not in them", "Ενημέρωση Επιμέρους από Σύνθετες", nullptr,
         mrYes, true},
        {"the update of the members given up at its question", "Ενημέρωση Επιμέρους από Σύνθετες", memberLine, mrNo,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        if (row.Prepare) {
            ASSERT_NO_FATAL_FAILURE(row.Prepare());
        }
        // What the row prepared is the file's.
        ASSERT_TRUE(Form->SaveFile());
        ASSERT_FALSE(Form->ProjectModified());
        ASSERT_EQ(Form->CurrentWorkspace(), window);
        const auto before = Blocks();
        const std::vector<std::string> links = Links();
        TUndo* history = window->GetUndo();
        ASSERT_NE(history, nullptr);
        const std::vector<std::string> steps = history->UndoCaptions();
        QAction* entry = window->Command(row.Entry);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        Program.Answers = {row.Answer};
        entry->trigger();
        Program.Answers.clear();
        Pump();
        const auto after = Blocks();
        const std::vector<std::string> linked = Links();
        ASSERT_EQ(window->GetUndo(), history);
        if (!row.Changes) {
            ExpectBlocks(after, before, "the command");
            EXPECT_EQ(history->UndoCaptions(), steps) << "a step of nothing";
            EXPECT_FALSE(Form->ProjectModified()) << "the project marked with nothing changed";
            continue;
        }
        EXPECT_NE(after, before) << "the command changed nothing";
        const std::vector<std::string> now = history->UndoCaptions();
        ASSERT_EQ(now.size(), steps.size() + 1) << "not one step";
        EXPECT_EQ(now.front(), TranslateText(row.Entry));
        EXPECT_TRUE(Form->ProjectModified());
        Step("mi_Undo");
        ExpectBlocks(Blocks(), before, "Undo");
        EXPECT_EQ(Links(), links) << "Undo";
        EXPECT_FALSE(Form->ProjectModified()) << "Undo";
        Step("mi_Redo");
        ExpectBlocks(Blocks(), after, "Redo");
        EXPECT_EQ(Links(), linked) << "Redo";
        EXPECT_TRUE(Form->ProjectModified()) << "Redo";
    }
    window->repaint();
    Pump();
}

TEST_F(CompositeCommandSteps, EachCommandOverTheCompositeSetIsOneStepThatUndoAndRedoGiveBack)
{
    CheckEachCommandIsOneStep();
}

// The same on the Greek sample in the Greek interface.
struct CompositeCommandStepsInGreek : CompositeCommandSteps {
    static void SetUpTestSuite() { Language = "EL"; }
    static void TearDownTestSuite() { Language = "EN"; }
};

TEST_F(CompositeCommandStepsInGreek, EachCommandOverTheCompositeSetIsOneStepThatUndoAndRedoGiveBack)
{
    CheckEachCommandIsOneStep();
}

// The update without station sync matched the sections by their axis and
// then moved every section to the station it had been given last, which
// nothing set for a set read from the file: on an opened project every
// section went to 0+000, all but one were dropped as doubles there.
TEST_F(CompositeSectionsSteps, AnUpdateOfAnOpenedProjectsSectionsKeepsEverySectionAtItsStation)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TRoadSet* main = SetNamed("Main alignment");
    ASSERT_NE(main, nullptr);
    MainId = main->Id;
    const auto stations = [this] {
        std::vector<std::pair<std::string, double>> list;
        if (auto* sec = dynamic_cast<TSec*>(Form->Project->SecByRoadSetId(MainId, false)))
            for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
                list.emplace_back(sec->SecIndex.GetItem(i)->Name, sec->SecIndex.GetItem(i)->KmAA);
        return list;
    };
    const auto before = stations();
    ASSERT_GT(before.size(), 100u);
    ASSERT_NO_FATAL_FAILURE(UpdateToComposite(mrNo, 2));
    EXPECT_EQ(Remarks.size(), 0u) << Remarks.front();
    const auto after = stations();
    ASSERT_EQ(after.size(), before.size()) << "sections lost by the update";
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].first, before[i].first) << i;
        EXPECT_NEAR(after[i].second, before[i].second, 1e-6) << before[i].first;
    }
}

// The route x holder table's rows for the management's update to composite
// sections, which keeps the road and replaces its composite set (Yes to
// deleting the old one) or works on a copy of it (No): what holds on to the
// road set meanwhile (its profile, with the plan shown again or the
// profile window still shown; the road diagrams editor on its diagrams)
// stays on the road set through the update, its Undo and Redo, and the new
// update that frees the set the redo record held. Run under the
// sanitizers.
enum class TCompositeHolder { Profile, ProfileWindowShown, DiagramEditor };

struct TCompositeUpdateCase {
    const char* Name;
    TCompositeHolder Holder;
    int Answer;
};

const TCompositeUpdateCase CompositeUpdateCases[] = {
    {"CompositeUpdateReplacing_Profile", TCompositeHolder::Profile, mrYes},
    {"CompositeUpdateReplacing_ProfileWindowShown", TCompositeHolder::ProfileWindowShown, mrYes},
    {"CompositeUpdateReplacing_DiagramEditor", TCompositeHolder::DiagramEditor, mrYes},
    {"CompositeUpdateInPlace_Profile", TCompositeHolder::Profile, mrNo},
    {"CompositeUpdateInPlace_ProfileWindowShown", TCompositeHolder::ProfileWindowShown, mrNo},
    {"CompositeUpdateInPlace_DiagramEditor", TCompositeHolder::DiagramEditor, mrNo},
};

// (The case is the fixtures parameter.)
struct CompositeUpdateEndHoldersTable : CompositeSectionsSteps {
    // The Profile button's entry of that road shown.
    bool ShowProfile(const std::string& Name)
    {
        for (QAction* a : Form->LsePopup()->actions())
            if (!a->isSeparator() && a->text().toStdString() == Name) {
                a->trigger();
                Pump();
                return true;
            }
        return false;
    }
    // The road set there with its profile on its own diagrams, one
    // composite set, the editor (when open) on the set's diagrams, and the
    // window shown drawing.
    void ExpectHeld(const TCompositeUpdateCase& C, const char* When)
    {
        const TRoadSet* main = Manager().RoadSetById(MainId);
        ASSERT_NE(main, nullptr) << When;
        auto* lse = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(MainId));
        ASSERT_NE(lse, nullptr) << When;
        EXPECT_EQ(static_cast<const void*>(lse->Diagrammata),
                  static_cast<const void*>(dynamic_cast<const ILseDiagrams*>(main->Diagrammata.get())))
            << When << ": the profile draws its own road set's diagrams";
        EXPECT_EQ(CompositeSets(), 1u) << When;
        EXPECT_FALSE(Links().empty()) << When;
        if (C.Holder == TCompositeHolder::DiagramEditor) {
            ASSERT_NE(Form->DiagEditForm, nullptr);
            EXPECT_TRUE(Form->DiagEditForm->isVisible()) << When;
            EXPECT_EQ(static_cast<const void*>(Form->DiagEditForm->Diagrammata),
                      static_cast<const void*>(main->Diagrammata.get()))
                << When;
            Form->DiagEditForm->repaint();
        }
        ASSERT_NE(Form->CurrentWorkspace(), nullptr) << When;
        Form->CurrentWorkspace()->repaint();
        Pump();
    }
};

TEST_P(CompositeUpdateEndHoldersTable, TheRoadsProfileAndDiagramEditorStayOnItThroughTheUpdateAndItsSteps)
{
    const TCompositeUpdateCase& c = CompositeUpdateCases[GetParam()];
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(BuildCompositeSet());
    TRoundTrip::KnownFault("a new composite set's works catalogue (ComSec TypErgasies) reads back otherwise");
    ASSERT_TRUE(ShowProfile("Main alignment")) << "the Profile button lists the Main alignment";
    if (c.Holder == TCompositeHolder::DiagramEditor) {
        Step("mi_ShowDiagrams");
        ASSERT_TRUE(Form->DiagEditForm && Form->DiagEditForm->isVisible());
        ASSERT_EQ(static_cast<const void*>(Form->DiagEditForm->Diagrammata),
                  static_cast<const void*>(Manager().RoadSetById(MainId)->Diagrammata.get()));
    }
    if (c.Holder != TCompositeHolder::ProfileWindowShown)
        Step("tlbOriz");
    ASSERT_NO_FATAL_FAILURE(UpdateToComposite(c.Answer));
    EXPECT_EQ(Remarks, std::vector<std::string>{});
    ASSERT_NO_FATAL_FAILURE(ExpectHeld(c, "after the update"));
    // Edit > Undo and Redo of the plan's history, from the plan.
    Step("tlbOriz");
    Step("mi_Undo");
    ASSERT_NO_FATAL_FAILURE(ExpectHeld(c, "after Undo"));
    Step("mi_Redo");
    ASSERT_NO_FATAL_FAILURE(ExpectHeld(c, "after Redo"));
    Step("mi_Undo");
    // The update again, from the profile window when it was shown: the
    // redo record, with the set the first update made, goes.
    if (c.Holder == TCompositeHolder::ProfileWindowShown) {
        ASSERT_TRUE(ShowProfile("Main alignment"));
    }
    ASSERT_NO_FATAL_FAILURE(UpdateToComposite(c.Answer));
    ASSERT_NO_FATAL_FAILURE(ExpectHeld(c, "after the update that drops the redo record"));
    // The profile drawn again, and the composite set's own window.
    ASSERT_TRUE(ShowProfile("Main alignment"));
    ASSERT_NO_FATAL_FAILURE(ExpectHeld(c, "the profile shown again"));
    QPointer<TCommonForm> shown = ShowCompositeWindow();
    ASSERT_TRUE(shown);
    shown->repaint();
    Pump();
}

INSTANTIATE_TEST_SUITE_P(ProfileAndDiagramEditor, CompositeUpdateEndHoldersTable,
                         ::testing::Range<size_t>(0, std::size(CompositeUpdateCases)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return CompositeUpdateCases[i.param].Name; });

INSTANTIATE_TEST_SUITE_P(EnglishSample, CompositeSectionsDeletion,
                         ::testing::Range<size_t>(0, std::size(CompositeCases)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return CompositeCases[i.param].Name; });

}  // namespace
}  // namespace vialtro::testing
