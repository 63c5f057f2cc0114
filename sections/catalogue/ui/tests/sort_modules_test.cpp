// The calculation order of a carriageway's lines, level by level: the form
// on a small typical section, and the section window's command on the
// sample's typical section with its undo.
#include "sections/catalogue/ui/ordering_lists.h"

#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/tests/test_folders.h"
#include "document/undo.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/tests/sec_window_fixture.h"
#include "sections/view/grx_dia.h"
#include "sections/works_catalogue.h"
#include "ui/context_help.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/section_commands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QListWidget>
#include <QStyleFactory>
#include <QToolBar>

#include <algorithm>
#include <filesystem>

namespace vialtro {
namespace {

class TNoHost : public ICommonFormHost {
public:
    void SwitchToWorkspace(bool) override {}
    void ReplayLastCommand() override {}
    void PrevItem() override {}
    void NextItem() override {}
    void Redo() override {}
    void ShowWorkspace(int32_t) override {}
    TDockableFormHost* QuickSettingsHost() override { return nullptr; }
    QWidget* ActiveControl() const override { return nullptr; }
    void SetActiveControl(QWidget*) override {}
    void UpdateMainMenu() override {}
    TDockableFormHost* SectionControlsHost() override { return nullptr; }
    TInspector2Form* InspectorForm(int32_t) override { return nullptr; }
};

class SortModules : public testing::SectionWindowTest {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        SetGlobalTexts();
    }
    // A carriageway of two levels: A, B, C above and the earthworks line
    // with D, E below.
    void Build()
    {
        Set = &SetWithSections(1);
        TTypikh& typ = AddTypical(*Set, "Τυπική");
        Odo = typ.Odostrosia(0);
        ASSERT_NE(Odo, nullptr);
        TTypLevel* top = Odo->NewLevel(-1);
        TTypLevel* bottom = Odo->NewLevel(-1);
        const TErgasies& works = *Set->Ergasies;
        std::vector<int32_t> codes;
        for (const TErgasiaItem* w : works.Ergasies)
            if (w->eCode() != 2 && !w->Name.empty() && codes.size() < 4)
                codes.push_back(w->eCode());
        ASSERT_EQ(codes.size(), 4u);
        for (int32_t i = 0; i < 3; ++i)
            top->NewModule(-1)->eCode = codes[static_cast<size_t>(i)];
        bottom->NewModule(-1)->eCode = 2;
        bottom->NewModule(-1)->eCode = codes[3];
        Top = top;
        Bottom = bottom;
    }
    static std::vector<TTypModule*> Modules(const TTypLevel& l)
    {
        std::vector<TTypModule*> m;
        for (int32_t i = 0; i < l.Modules.Count(); ++i)
            m.push_back(l.Module(i));
        return m;
    }
    static std::vector<std::string> Rows(const QListWidget& list)
    {
        std::vector<std::string> r;
        for (int i = 0; i < list.count(); ++i)
            r.push_back(list.item(i)->text().toStdString());
        return r;
    }
    static void DropAfter(TD_SortModulesForm& f, int Row, int Target)
    {
        f.ListView1->doItemsLayout();
        const QRect r = f.ListView1->visualItemRect(f.ListView1->item(Target));
        f.ListView1->DropAt(Row, r.top() + r.height() - 2);
    }
    static void DropBefore(TD_SortModulesForm& f, int Row, int Target)
    {
        f.ListView1->doItemsLayout();
        const QRect r = f.ListView1->visualItemRect(f.ListView1->item(Target));
        f.ListView1->DropAt(Row, r.top() + 2);
    }

    TSecProjectModel* Set = nullptr;
    TTypOdostrosia* Odo = nullptr;
    TTypLevel* Top = nullptr;
    TTypLevel* Bottom = nullptr;
};

TEST_F(SortModules, TheOrderOfEachLevelIsKeptAcrossLevelsAndStoredOnlyWhenAsked)
{
    Build();
    const std::vector<TTypModule*> top = Modules(*Top), bottom = Modules(*Bottom);
    TD_SortModulesForm f;
    f.SetDataToFrame(*Odo, Set);
    f.resize(320, 420);
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.cbLevels->count(), 2);
    EXPECT_EQ(f.cbLevels->itemText(0).toStdString(), "1. " + top[0]->Name());
    EXPECT_EQ(f.cbLevels->itemText(1).toStdString(), "2. " + bottom[0]->Name());
    EXPECT_EQ(f.aLev, Top);
    EXPECT_EQ(Rows(*f.ListView1), (std::vector<std::string>{top[0]->Name(), top[1]->Name(), top[2]->Name()}));

    DropAfter(f, 0, 2);  // A after C: B C A
    f.ShowLevel(1);
    EXPECT_EQ(f.aLev, Bottom);
    EXPECT_EQ(Rows(*f.ListView1), (std::vector<std::string>{bottom[0]->Name(), bottom[1]->Name()}));
    DropBefore(f, 1, 0);  // E before the earthworks line
    EXPECT_EQ(Rows(*f.ListView1), (std::vector<std::string>{bottom[1]->Name(), bottom[0]->Name()}));
    // Back on the first level: its order as left.
    f.ShowLevel(0);
    EXPECT_EQ(Rows(*f.ListView1), (std::vector<std::string>{top[1]->Name(), top[2]->Name(), top[0]->Name()}));
    // Nothing stored yet: a cancelled form leaves the carriageway.
    EXPECT_EQ(Modules(*Top), top);
    EXPECT_EQ(Modules(*Bottom), bottom);

    EXPECT_EQ(f.GetDataFromFrame(), "");
    EXPECT_EQ(Modules(*Top), (std::vector<TTypModule*>{top[1], top[2], top[0]}));
    // The bottom level closes on its earthworks line, which stays first.
    EXPECT_EQ(Modules(*Bottom), bottom);
    EXPECT_EQ(Bottom->Module(0)->eCode, 2);
    // The lines keep their ids.
    EXPECT_EQ(Top->Module(2)->id, top[0]->id);
}

// A line drawn from a point of another comes after it whatever the list
// says, and the user is told.
TEST_F(SortModules, ALineDrawnFromALaterOneIsPutBackAfterItAndTheUserTold)
{
    Build();
    const std::vector<TTypModule*> top = Modules(*Top);
    // C's first point is drawn from A's first point.
    TTypPoint* a = top[0]->NewPoint(-1);
    TTypPoint* c = top[2]->NewPoint(-1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    SetTypPointRef(a, c->DxPointRec);
    SetTypPointRef(a, c->DyPointRec);
    c->DxF = c->DyF = 1;
    ASSERT_EQ(c->DxPoint(), a);
    int32_t moved = 0;
    ASSERT_EQ(Odo->CheckPoint(c, moved), "");
    TD_SortModulesForm f;
    f.SetDataToFrame(*Odo, Set);
    f.resize(320, 420);
    f.show();
    QApplication::processEvents();
    DropBefore(f, 2, 0);  // C before A
    EXPECT_EQ(f.GetDataFromFrame(),
              "Η σειρά άλλαξε ώστε κάθε γραμμή να υπολογίζεται μετά από τις γραμμές από τις οποίες ορίζεται.");
    const std::vector<TTypModule*> now = Modules(*Top);
    EXPECT_LT(std::find(now.begin(), now.end(), top[0]) - now.begin(),
              std::find(now.begin(), now.end(), top[2]) - now.begin());
}

// The ordering lists open the help topic of the ordering of works (the roads
// of a composite section that of the section choice).
TEST_F(SortModules, TheOrderingListsCarryTheirHelpTopics)
{
    Build();
    TD_SortFamiliesFrame families;
    TD_SortLinesFrame lines;
    TD_SortSthlesFrame columns;
    TD_SortRoadsFrame roads;
    EXPECT_EQ(HelpContextOf(families.ListView1), 2159);
    EXPECT_EQ(HelpContextOf(lines.ListView1), 2159);
    EXPECT_EQ(HelpContextOf(columns.ListView1), 2159);
    EXPECT_EQ(HelpContextOf(roads.ListView1), 1000);
    const std::unique_ptr<TD_SortForm> form(NewSortLinesForm(nullptr, *Set->Ergasies, true));
    EXPECT_EQ(HelpContextOf(form.get()), 2159);
}

TEST_F(SortModules, TheFormDrawsAsTheGolden)
{
    Build();
    TD_SortModulesForm f;
    f.SetDataToFrame(*Odo, Set);
    f.resize(320, 360);
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "sort_modules_form"));
}

// The window's command in the typical-section mode of the sample: the left
// carriageway's first level, its last line dragged to the top, stored in one
// undo block that gives the old order back.
TEST_F(SortModules, TheWindowsCommandStoresTheOrderInOneUndoBlock)
{
    testing::TempFolder icons;
    RegisterProgramIcons(icons.Path);
    RegisterSectionView(ProjectModelRegistry());
    InitializeDockCommon(96);
    CreateLineTypes();
    RegisterSortModulesCommand();
    const std::filesystem::path sample = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path()
                                             .parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";
    ASSERT_TRUE(Project.LoadFromFile(sample)) << sample;
    TSecProjectModel* set = nullptr;
    for (const auto& s : Project.SecList)
        if (auto* m = dynamic_cast<TSecProjectModel*>(s.get()); m && !m->Composite() && m->TypikhCount() > 0) {
            set = m;
            break;
        }
    ASSERT_NE(set, nullptr);
    TNoHost host;
    std::unique_ptr<TDiaForm> window(NewDiaForm(Project, set->RoadSetId(), false, &host, nullptr, nullptr));
    ASSERT_NE(window, nullptr);
    window->resize(1000, 600);
    window->show();
    QApplication::processEvents();
    window->SetModeClick(ssTypicals);
    window->WorkspaceSet();
    QAction* entry = window->Command("btnSortModules");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(entry->isVisible());
    TTypOdostrosia* left = window->PreviewTypikh()->OdostrosiaById(set->TypDiatomh->OdoLid);
    ASSERT_NE(left, nullptr);
    // A level of more than one line, not the bottom one.
    int level = -1;
    for (int32_t i = 0; i + 1 < left->Levels.Count() && level < 0; ++i)
        if (left->Level(i)->Modules.Count() > 1)
            level = i;
    ASSERT_GE(level, 0) << "the sample's left carriageway has no level of two lines";
    // A line drawn from no other, which may stand anywhere in its level.
    TTypLevel* shown = left->Level(level);
    shown->NewModule(-1)->eCode = shown->Module(0)->eCode;
    const auto ids = [&] {
        std::vector<int32_t> v;
        const TTypLevel* l = window->PreviewTypikh()->OdostrosiaById(set->TypDiatomh->OdoLid)->Level(level);
        for (int32_t i = 0; i < l->Modules.Count(); ++i)
            v.push_back(l->Module(i)->id);
        return v;
    };
    const std::vector<int32_t> before = ids();
    std::vector<int32_t> asked;
    SortModulesFormRunner() = [&](TD_SortModulesForm& f) {
        f.resize(320, 420);
        f.show();
        QApplication::processEvents();
        f.ShowLevel(level);
        DropBefore(f, f.ListView1->count() - 1, 0);
        for (TTypModule* m : f.OrderOf(*f.aLev))
            asked.push_back(m->id);
        return true;
    };
    const int blocks = window->GetUndo()->BlockCount();
    Messages.clear();
    entry->trigger();
    SortModulesFormRunner() = nullptr;
    ASSERT_NE(asked, before);
    EXPECT_EQ(window->GetUndo()->BlockCount(), blocks + 1);
    EXPECT_EQ(window->GetUndo()->UndoCaptions().front(), "Ταξινόμηση γραμμών");
    // The free line moved to the top: the order stands as asked.
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(ids(), asked);
    ASSERT_TRUE(window->GetUndo()->UndoAction());
    EXPECT_EQ(ids(), before);
    window.reset();
    SectionCommands().erase("Ταξινόμηση γραμμών");
    FreeLineTypes();
    FinalizeDockCommon();
    FreeProgramIcons();
}

}  // namespace
}  // namespace vialtro
