// Every entry of every work window's menus, tool bars and pop-up menus, on
// the sample after the program's own start-up: each one runs a command (a
// command registered elsewhere is registered), and is enabled, unless the
// table below names it with the reason it is hidden or greyed on the
// sample. A new entry without a command, or one greyed for no stated
// reason, fails.
#include "app/main_form.h"
#include "app/program_body.h"
#include "app/tests/started_program_fixture.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "core/program_settings.h"
#include "diagrams/ui/diagrams_view_form.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/ui/lse_form.h"
#include "road/horiz.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/section_commands.h"
#include "ui/workwindow/workspaces.h"
#include "view3d/workspace/t3d_view_form.h"
#include "view3d/workspace/vialtro3d_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <map>
#include <set>
#include <stdlib.h>
#include <string>
#include <vector>

namespace vialtro {
namespace {

// The number of receivers of an action's triggered signal: QObject keeps
// the count protected; a member pointer named through a class derived from
// QObject reaches it on any object.
struct TReceivers : QObject {
    static int Of(const QAction& a)
    {
        const auto count = &TReceivers::receivers;
        return (a.*count)(SIGNAL(triggered(bool)));
    }
};

// What an entry is: a command registered elsewhere (named), one bound to
// its window, or one that runs nothing.
struct TEntry {
    std::string Window;  // "plan", "profile", "sections", ...
    std::string Where;   // "menu", "tool bar", "pop-up"
    std::string Name;    // the object name, else the text
    std::string Text;
    bool Visible = true;
    bool Enabled = true;
    bool Bound = false;
    std::string Registered;  // the command's name, when registered elsewhere
    bool RegisteredFound = true;
};

void Collect(QAction* a, const std::string& window, const std::string& where, std::vector<TEntry>& out,
             std::set<QAction*>& seen, bool parentVisible = true)
{
    if (!a || a->isSeparator() || !seen.insert(a).second)
        return;
    const bool visible = parentVisible && a->isVisible();
    if (QMenu* m = a->menu()) {
        for (QAction* child : m->actions())
            Collect(child, window, where, out, seen, visible);
        return;
    }
    // A widget in a tool bar (a track bar, a drop-down button) is no entry.
    if (qobject_cast<QWidgetAction*>(a))
        return;
    TEntry e;
    e.Window = window;
    e.Where = where;
    e.Text = a->text().toStdString();
    e.Name = a->objectName().isEmpty() ? e.Text : a->objectName().toStdString();
    e.Visible = visible;
    e.Enabled = a->isEnabled();
    e.Bound = TReceivers::Of(*a) > 0;
    if (const QVariant c = a->property("secCommand"); c.isValid()) {
        e.Registered = c.toString().toStdString();
        e.RegisteredFound = SectionCommandRegistered(e.Registered);
    } else if (const QVariant l = a->property("lseCommand"); l.isValid()) {
        e.Registered = l.toString().toStdString();
        e.RegisteredFound = LseCommands().count(e.Registered) != 0;
    }
    out.push_back(e);
}

// The menus, tool bars and child pop-ups of a window.
std::vector<TEntry> EntriesOf(QWidget& w, const std::string& window)
{
    std::vector<TEntry> out;
    std::set<QAction*> seen;
    for (QMenuBar* bar : w.findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            Collect(a, window, "menu", out, seen);
    for (QToolBar* bar : w.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            Collect(a, window, "tool bar", out, seen);
    for (QMenu* m : w.findChildren<QMenu*>())
        for (QAction* a : m->actions())
            Collect(a, window, "menu", out, seen);
    return out;
}

class WorkWindowMenus : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
    }
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-menus-XXXXXX").string();
        Root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(Root / "Development");
        TFolderSources sources;
        sources.ExecutablePath = Root / "vialtro";
        log_internal::Restart();
        // The language's folders, the vehicle library's among them, which the
        // start-up builds after the language is chosen, are the process's.
        Saved = {DocumentationFolder, LanguageLibraryFolder, LanguageResourcesFolder, CrossSectionLibrarySubfolder,
                 VehiclesFolder};
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
        // The resources an installation holds, from the build's own.
        const std::filesystem::path built =
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Resources" / "Common";
        std::filesystem::create_directories(Root / "Resources" / "Common");
        for (const char* f : {"Kestomar.pat", "DxfTemplate.dxf", "DxfTemplate2007.dxf"})
            std::filesystem::copy_file(built / f, Root / "Resources" / "Common" / f);
        // The program's own start-up, as RunProgram makes it; the settings
        // it reads are put back after it.
        WriteProgramSettings(Root / "Before.ini");
        Started = StartProgramServices(TScreenSize{1366, 768}, sources);
        ASSERT_TRUE(Started);
        WelcomeScreen = false;
        const auto sourceRoot = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();
        const std::filesystem::path file = Root / "Sample.qzw";
        std::filesystem::copy_file(sourceRoot / "samples" / "Sample.qzw", file);
        Form = new TMainForm();
        Form->resize(1366, 768);
        Form->show();
        ASSERT_TRUE(Form->DoLoadFile(file));
        Form->InitializeProject();
    }
    void TearDown() override
    {
        // The test's project saved, read back and compared, its windows
        // closed.
        vialtro::testing::CloseMainWindowsAfterRoundTrip(Root);
        if (Started)
            StopProgramServices();
        Wiring.PutBack();
        ReadProgramSettings(Root / "Before.ini", TScreenSize{});
        SetMessageBoxHandler(Old);
        log_internal::Restart();
        DocumentationFolder = Saved[0];
        LanguageLibraryFolder = Saved[1];
        LanguageResourcesFolder = Saved[2];
        CrossSectionLibrarySubfolder = Saved[3];
        VehiclesFolder = Saved[4];
        std::filesystem::remove_all(Root);
    }
    // The first road set with a profile and sections.
    int32_t RoadSet() const
    {
        for (const auto& rs : Form->Project->Manager->RoadSets)
            if (Form->Project->LseByRoadSetId(rs->Id) && Form->Project->SecByRoadSetId(rs->Id, false))
                return rs->Id;
        return -1;
    }
    TCommonForm* Show(int32_t Workspace)
    {
        const int32_t id = RoadSet();
        Form->tlbLseTag = id;
        Form->tlbSecTag = id;
        Form->tlbSecIsComp = false;
        Form->ShowWorkspace(Workspace);
        QApplication::processEvents();
        return Form->CurrentWorkspace();
    }
    // The entries of the window's context menu, built at a world point with
    // the current selection; the menu is closed as soon as it shows.
    std::vector<TEntry> PopupEntries(TCommonForm& W, const std::string& window, const std::function<void()>& open)
    {
        std::vector<TEntry> out;
        std::set<QAction*> seen;
        QTimer::singleShot(0, [&] {
            if (W.Generalpopup) {
                for (QAction* a : W.Generalpopup->actions())
                    Collect(a, window, "pop-up", out, seen);
                W.Generalpopup->close();
            }
        });
        open();
        QApplication::processEvents();
        return out;
    }

    std::filesystem::path Root;
    std::vector<TPath> Saved;
    TMessageBoxHandler Old;
    // Taken before the start, put back after its end.
    vialtro::testing::TProgramWiring Wiring;
    bool Started = false;
    std::vector<std::string> Messages;
    TMainForm* Form = nullptr;
};

// The entries of a built context menu.
std::vector<TEntry> BuiltPopup(TCommonForm& W, const std::string& window)
{
    std::vector<TEntry> out;
    std::set<QAction*> seen;
    if (W.Generalpopup)
        for (QAction* a : W.Generalpopup->actions())
            Collect(a, window, "pop-up", out, seen);
    return out;
}

// Selects an item as the user's click would, with a picked point.
void Pick(TGrx& View, TGrxItem& Item, int32_t Point)
{
    View.ClearSelected();
    Item.SelectItem();
    View.SetCurrentItem(&Item);
    View.CurrentData.Item = Point;
}

// Every entry of the work windows in the states the sample opens in, and
// the context menus over empty space and over the main items.
std::vector<TEntry> AllEntries(TMainForm& Form, const std::function<TCommonForm*(int32_t)>& Show,
                               const std::function<std::vector<TEntry>(TCommonForm&, const std::function<void()>&)>& Shown)
{
    std::vector<TEntry> all;
    const auto add = [&](const std::vector<TEntry>& e) { all.insert(all.end(), e.begin(), e.end()); };
    auto* plan = dynamic_cast<TOrizForm*>(Show(WorkspacePlan));
    EXPECT_NE(plan, nullptr);
    if (!plan)
        return all;
    add(EntriesOf(*plan, "plan"));
    add(Shown(*plan, [&] { plan->CreateAndShowOrizPopupMenu(0, 0); }));
    const auto* horiz = dynamic_cast<const THoriz*>(Form.Project->Horiz.get());
    if (TRoad* road = horiz ? horiz->Road(0) : nullptr; road && road->iDiaPlace(0)) {
        Pick(*plan->Grx(), *road, 0);
        add(Shown(*plan, [&] { plan->CreateAndShowOrizPopupMenu(road->iDiaPlace(0)->X, road->iDiaPlace(0)->Y); }));
        plan->Grx()->ClearSelected();
    }

    auto* profile = dynamic_cast<TLseForm*>(Show(WorkspaceProfile));
    EXPECT_NE(profile, nullptr);
    if (profile && profile->Lse) {
        add(EntriesOf(*profile, "profile"));
        profile->BuildPopupMenu(0, 0);
        add(BuiltPopup(*profile, "profile"));
        if (!profile->Lse->MLines.Empty()) {
            Pick(*profile->LseGrx(), *profile->Lse->MLines.First(), 3);
            profile->BuildPopupMenu(0, 0);
            add(BuiltPopup(*profile, "profile"));
        }
        if (TPolyLine* grade = profile->Lse->Tex()) {
            Pick(*profile->LseGrx(), *grade, 1);
            profile->BuildPopupMenu(0, 0);
            add(BuiltPopup(*profile, "profile"));
        }
        profile->LseGrx()->ClearSelected();
    }

    auto* sections = dynamic_cast<TDiaForm*>(Show(WorkspaceSections));
    EXPECT_NE(sections, nullptr);
    if (sections && sections->Sec && sections->Sec->Diatomh) {
        add(EntriesOf(*sections, "sections"));
        sections->ShowPopupMenu = false;
        sections->BuildPopupMenu(0, 0);
        add(BuiltPopup(*sections, "sections"));
        Pick(*sections->DiaGrx(), *sections->Sec->Diatomh->Fys(), 1);
        sections->BuildPopupMenu(0, 0);
        add(BuiltPopup(*sections, "sections"));
        sections->DiaGrx()->ClearSelected();
    }

    if (TCommonForm* v3d = Show(Workspace3d))
        add(EntriesOf(*v3d, "3D"));
    if (Form.DiagramsViewForm)
        add(EntriesOf(*Form.DiagramsViewForm, "diagrams"));
    if (Form.T3dViewForm)
        add(EntriesOf(*Form.T3dViewForm, "3D view"));
    return all;
}

// An entry hidden or greyed on the sample on purpose, and why.
struct TExpected {
    const char* Window;
    const char* Name;
    const char* Reason;
};

// clang-format off
const TExpected Expected[] = {
    // Hidden.
    {"plan", "mi_ImportTerrainFromDEM", "an internal feature: shown only with the setting \"Enable Internal Features\""},
    {"plan", "mi_XY", "in the Parcels menu's developer submenu, shown only with the setting \"Enable Internal Features\""},
    {"plan", "mi_ConvertToTIN", "a raster terrain's command: the sample's current terrain is a triangulated network"},
    {"plan", "mi_EmptyDem", "a raster terrain's command: the sample's current terrain is a triangulated network"},
    {"profile", "mi_ImportLinePatterns", "hidden and without a command, as the profile's menu has it"},
    {"profile", "mi_ImportPolygonPatterns", "hidden and without a command, as the profile's menu has it"},
    {"profile", "mi_ExportLinePatterns", "hidden and without a command, as the profile's menu has it"},
    {"profile", "mi_ExportPolygonPatterns", "hidden and without a command, as the profile's menu has it"},
    {"profile", "mi_BrucknerToPoly", "hidden and disabled at the window's creation, as the profile's menu has it"},
    {"profile", "mi_LandXML", "the program has no LandXML export (the main window's command does nothing)"},
    {"sections", "LandXML", "the program has no LandXML export (the main window's command does nothing)"},
    {"sections", "btnStrogPranon", "always hidden; the batch entry \"Στρογγύλευση Πρανών\" does the work"},
    {"3D", "mi_TerrainNewPoint", "the terrain's editing in 3D is offered only with the setting \"Enable Internal Features\""},
    {"3D", "mi_TerrainNewLine", "the terrain's editing in 3D is offered only with the setting \"Enable Internal Features\""},
    {"3D", "mi_TextureGenerator", "an internal feature: shown only with the setting \"Enable Internal Features\""},
    {"3D", "mi_ToggleGuiManager", "an internal feature: shown only with the setting \"Enable Internal Features\""},
    {"3D", "mi_StartGridServices", "an internal feature: shown only with the setting \"Enable Internal Features\""},
    {"3D", "tbDebugPanels", "an internal feature: shown only with the setting \"Enable Internal Features\""},
    // Greyed on the sample as it opens.
    {"plan", "mi_AutoAdjustBoundary", "needs a terrain boundary being adjusted"},
    {"plan", "mi_FitZ", "takes the heights of another terrain: the sample has one"},
    {"plan", "mi_CalculateAdjustedHull", "needs a terrain boundary being adjusted"},
    {"profile", "mi_lseCreatePrintPages", "the print layout's entries: enabled in print mode only (the mode test)"},
    {"profile", "mi_LseLockSeg", "the print layout's entries: enabled in print mode only (the mode test)"},
    {"profile", "mi_LseUnLockSeg", "the print layout's entries: enabled in print mode only (the mode test)"},
    {"profile", "mi_LseUnLockAll", "the print layout's entries: enabled in print mode only (the mode test)"},
    {"profile", "mi_LseFlagsDelete", "the print layout's entries: enabled in print mode only (the mode test)"},
    {"profile", "mi_LseFlagsAdd", "the print layout's entries: enabled in print mode only (the mode test)"},
    {"profile", "mi_LseFlagsAllign", "print mode with a PI flag as the current item"},
    {"profile", "bt_FlagsAllign", "print mode with a PI flag as the current item"},
    {"profile", "mi_LsePrintMovements", "the mass-haul, areas and drawing modes only"},
    {"profile", "bt_LseNewDistrLine", "the mass-haul mode only"},
    {"profile", "bt_LseBrucknerVertTransp", "the mass-haul mode only"},
    {"profile", "bt_LseOptimizeDistrLine", "the mass-haul mode only"},
    {"profile", "bt_LseRefreshBruckner", "the mass-haul and areas modes only"},
    {"sections", "mi_DStateDiatomes", "only the entry of the other mode is enabled: this is the sections mode"},
    {"sections", "Επικόλληση σημείων", "the pop-up's paste is greyed while the set's clip line is empty"},
    {"sections", "Ενημέρωση Σύνθετης", "a composite section only; the sample has none"},
    {"sections", "btnCompSync", "a composite section only; the sample has none"},
    {"sections", "btnCompSplit", "a composite section only; the sample has none"},
    {"sections", "btnCompAddSplitter", "a composite section only; the sample has none"},
    {"3D", "mi_UpdateT3dComplete", "needs a current 3D object with a plan road"},
    {"3D", "mi_UpdateT3dVisibility", "needs a current 3D object whose road has its sight curves computed"},
    {"3D", "mi_InsertVisibilityMarker", "needs the visibility of a current 3D object's road"},
    {"3D", "tbInsertVisibilityMarker", "needs the visibility of a current 3D object's road"},
    {"3D", "mi_SkySettings", "the 3D view's settings need the hardware renderer, which the offscreen test has not"},
    {"3D", "tbSkySettings", "the 3D view's settings need the hardware renderer, which the offscreen test has not"},
    {"3D", "mi_RoadOptions", "the 3D view's settings need the hardware renderer, which the offscreen test has not"},
    {"3D", "tbRoadOptions", "the 3D view's settings need the hardware renderer, which the offscreen test has not"},
    {"3D", "mi_VisibilitySettings", "the 3D view's settings need the hardware renderer, which the offscreen test has not"},
    {"3D", "tbVisibilitySettings", "the 3D view's settings need the hardware renderer, which the offscreen test has not"},
};
// clang-format on

const TExpected* Find(const TEntry& e)
{
    for (const TExpected& x : Expected)
        if (e.Window == x.Window && e.Name == x.Name)
            return &x;
    return nullptr;
}

TEST_F(WorkWindowMenus, EveryEntryRunsACommandAndIsEnabledOrNamedWithItsReason)
{
    const std::vector<TEntry> all = AllEntries(
        *Form, [this](int32_t w) { return Show(w); },
        [this](TCommonForm& W, const std::function<void()>& open) { return PopupEntries(W, "plan", open); });
    ASSERT_GT(all.size(), 500u);
    // The context menus were read in every window that has one.
    std::map<std::string, int> popups, entries;
    for (const TEntry& e : all) {
        popups[e.Window] += e.Where == "pop-up" ? 1 : 0;
        ++entries[e.Window];
    }
    for (const char* w : {"plan", "profile", "sections"})
        EXPECT_GT(popups[w], 3) << w;
    for (const char* w : {"plan", "profile", "sections", "3D", "diagrams", "3D view"})
        EXPECT_GT(entries[w], 0) << w;
    std::set<std::string> used;
    for (const TEntry& e : all) {
        const std::string where = e.Window + " " + e.Where + " " + e.Name + " (" + e.Text + ")";
        EXPECT_TRUE(e.Bound) << where << ": runs nothing";
        const TExpected* x = Find(e);
        if (x)
            used.insert(std::string(e.Window) + "/" + e.Name);
        if (!e.RegisteredFound) {
            EXPECT_TRUE(x && !e.Visible) << where << ": command \"" << e.Registered << "\" is not registered";
        }
        if (!e.Visible || !e.Enabled) {
            EXPECT_NE(x, nullptr) << where << (e.Visible ? ": greyed" : ": hidden") << " with no reason in the table";
        }
    }
    // The table names nothing the windows no longer have.
    for (const TExpected& x : Expected)
        EXPECT_TRUE(used.count(std::string(x.Window) + "/" + x.Name)) << x.Window << " " << x.Name << ": not found";
}

// Entries greyed on the sample as it opens are enabled where their
// condition holds: the print layout's in print mode, the other mode's entry
// in the typical-sections mode.
TEST_F(WorkWindowMenus, ModeEntriesAreEnabledInTheModeTheyNeed)
{
    auto* profile = dynamic_cast<TLseForm*>(Show(WorkspaceProfile));
    ASSERT_NE(profile, nullptr);
    profile->ModeButtonClick(1);
    ASSERT_EQ(profile->Lse->LseMode, 1);
    for (const char* name : {"mi_lseCreatePrintPages", "mi_LseLockSeg", "mi_LseUnLockSeg", "mi_LseUnLockAll",
                             "mi_LseFlagsDelete", "mi_LseFlagsAdd"}) {
        QAction* a = profile->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
    profile->ModeButtonClick(0);
    auto* sections = dynamic_cast<TDiaForm*>(Show(WorkspaceSections));
    ASSERT_NE(sections, nullptr);
    sections->SetModeClick(ssTypicals);
    sections->PrepareMainMenu();
    QAction* back = sections->findChild<QAction*>("mi_DStateDiatomes");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(sections->findChild<QAction*>("mi_DStateTypikes")->isEnabled());
}

// The section window's commands this issue added are registered by the
// program's start-up and enabled on the sample.
TEST_F(WorkWindowMenus, TheSectionWindowsExportsAndImportsAreRegisteredAndEnabled)
{
    auto* sections = dynamic_cast<TDiaForm*>(Show(WorkspaceSections));
    ASSERT_NE(sections, nullptr);
    sections->PrepareMainMenu();
    std::set<std::string> enabled;
    for (QAction* a : sections->findChildren<QAction*>())
        if (const QVariant c = a->property("secCommand"); c.isValid() && a->isEnabled())
            enabled.insert(c.toString().toStdString());
    for (const char* c :
         {"Εισαγωγή Τυπ. Εργασιών από Αρχεία Vialtro", "Εισαγωγή από ASCII: Ποσοστών", "Εξαγωγή σε ASCII: Γραμμών",
          "Εξαγωγή σε ASCII: Ποσοστών", "Εξαγωγή σε ASCII: Εμβαδών", "Εξαγωγή σε ASCII: Στοιχείων Διατομών",
          "Εξαγωγή σε ASCII: Στοιχείων Υπολογισμού", "Εξαγωγή σε ASCII: Εφαρμοσμένων Τοιχίων",
          "Εξαγωγή σε ASCII: Διαγραμμάτων", "Εξαγωγή σε ASCII: Υδραυλικών Στοιχείων",
          "Εξαγωγή σε ASCII: Βιβλιοθήκης Σχεδίων", "Εξαγωγή σε ASCII: Βιβλιοθήκης Τοιχίων", "Εξαγωγή σε DXF",
          "Όλοι οι δρόμοι: Εξαγωγή σε DXF", "Εξαγωγή Πινάκα Χωματισμών", "Εξαγωγή Τυπ. Διατομών",
          "Εξαγωγή Τυπ. Εργασιών"})
        EXPECT_TRUE(enabled.count(c)) << c;
    for (const char* name : {"btnVisibility", "mi_DYfistEpiklLeft", "mi_DYfistEpiklRight",
                             "Δημιουργία Διαγρ. Επικλ. από Υπερύψωση"}) {
        QAction* a = sections->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
    auto* profile = dynamic_cast<TLseForm*>(Show(WorkspaceProfile));
    ASSERT_NE(profile, nullptr);
    for (const char* name : {"mi_SurfDXFOut", "mi_ExportMhkoDxfAllRoads", "mi_InsertTexniko", "mi_DelAllTexnika"}) {
        QAction* a = profile->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
}

// The profile and sections buttons, and View > Profile, with no road chosen
// (the project has several): each says so, and no window changes.
TEST_F(WorkWindowMenus, TheWorkspaceButtonsSayThatNoRoadIsChosen)
{
    ASSERT_GT(Form->Project->Manager->RoadSets.size(), 1u);
    for (const char* button : {"tlbLse", "tlbSec", "mi_ShowLse"}) {
        SCOPED_TRACE(button);
        TCommonForm* plan = Show(WorkspacePlan);
        ASSERT_NE(plan, nullptr);
        Form->tlbLseTag = -1;
        Form->tlbSecTag = -1;
        Messages.clear();
        Form->Action(button)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Messages, std::vector<std::string>{TranslateText("Δεν έχετε επιλέξει δρόμο.")});
        EXPECT_EQ(Form->CurrentWorkspace(), plan);
    }
}

}  // namespace
}  // namespace vialtro
