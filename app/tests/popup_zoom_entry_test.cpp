// The first entry of the work windows' pop-ups, "Zoom Window", in the
// interface's language: the plan's, the profile's and the cross sections'
// pop-ups wrote it in English whatever the language, so the Greek
// interface showed an English entry above its Greek ones.
#include "app/main_form.h"
#include "app/tests/started_program_fixture.h"

#include "plan/ui/oriz_form.h"
#include "profile/ui/lse_form.h"
#include "sections/ui/dia_form.h"
#include "ui/workwindow/menu_tools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <filesystem>
#include <string>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

struct TZoomEntryCase {
    const char* Name;
    const char* Language;
    const char* Sample;
    const char* Shower;
    // The entry as the user reads it in that language.
    const char* Expected;
};

void Pump()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The pop-up's entry of that tag, at any depth.
QAction* EntryOf(QMenu& Menu, int32_t Tag)
{
    for (QAction* a : Menu.actions()) {
        if (a->menu())
            if (QAction* inner = EntryOf(*a->menu(), Tag))
                return inner;
        if (!a->menu() && !a->isSeparator() && MenuTag(*a) == Tag)
            return a;
    }
    return nullptr;
}

struct PopupZoomEntry : ::testing::TestWithParam<TZoomEntryCase> {
    TStartedProgram Program{[] {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = GetParam().Language;
        return options;
    }()};
};

TEST_P(PopupZoomEntry, TheZoomWindowEntryOfThePopUpIsInTheInterfacesLanguage)
{
    const TZoomEntryCase& c = GetParam();
    ASSERT_TRUE(Program.Started);
    const fs::path source =
        fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / c.Sample;
    const fs::path file = Program.Root / c.Sample;
    fs::copy_file(source, file, fs::copy_options::overwrite_existing);
    TMainForm* form = MainFormList.front()->LoadFile(file);
    ASSERT_NE(form, nullptr);
    form->show();
    Pump();
    form->Action(c.Shower)->trigger();
    Pump();
    TCommonForm* work = form->CurrentWorkspace();
    ASSERT_NE(work, nullptr);
    // A right click on empty space far from every item.
    if (auto* plan = dynamic_cast<TOrizForm*>(work))
        plan->BuildOrizPopupMenu(1e9, 1e9);
    else if (auto* profile = dynamic_cast<TLseForm*>(work))
        profile->BuildPopupMenu(1e9, 1e9);
    else if (auto* sections = dynamic_cast<TDiaForm*>(work))
        sections->BuildPopupMenu(1e9, 1e9);
    else
        FAIL() << "no work window of " << c.Shower;
    QAction* zoom = EntryOf(*work->Generalpopup, 100);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->text().toStdString(), c.Expected);
    // The same words as the View menu's entry of that command.
    EXPECT_EQ(zoom->text(), form->Action("mi_ZoomWindow")->text());
}

const TZoomEntryCase ZoomEntryCases[] = {
    {"PlanEnglish", "EN", "Sample_EN.qzw", "mi_ShowOriz", "Zoom Window"},
    {"PlanGreek", "EL", "Sample.qzw", "mi_ShowOriz", "Zoom Παράθυρο"},
    {"ProfileEnglish", "EN", "Sample_EN.qzw", "tlbLse", "Zoom Window"},
    {"ProfileGreek", "EL", "Sample.qzw", "tlbLse", "Zoom Παράθυρο"},
    {"SectionsEnglish", "EN", "Sample_EN.qzw", "tlbSec", "Zoom Window"},
    {"SectionsGreek", "EL", "Sample.qzw", "tlbSec", "Zoom Παράθυρο"},
};

INSTANTIATE_TEST_SUITE_P(EachWorkWindowAndLanguage, PopupZoomEntry, ::testing::ValuesIn(ZoomEntryCases),
                         [](const ::testing::TestParamInfo<TZoomEntryCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace vialtro::testing
