// The first entry of the work windows' pop-ups, "Zoom Window", in the
// interface's language: the plan's, the profile's and the cross sections'
// pop-ups wrote it in English whatever the language, so the Greek
// interface showed an English entry above its Greek ones.
#include "app/main_form.h"
#include "app/tests/started_program_fixture.h"

#include "plan/ui/oriz_form.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_print_form.h"
#include "sections/ui/dia_form.h"
#include "ui/workwindow/menu_tools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

#include <filesystem>
#include <utility>
#include <vector>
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
QAction* EntryTagged(QMenu& Menu, int32_t Tag)
{
    for (QAction* a : Menu.actions()) {
        if (a->menu())
            if (QAction* inner = EntryTagged(*a->menu(), Tag))
                return inner;
        if (!a->menu() && !a->isSeparator() && MenuTag(*a) == Tag)
            return a;
    }
    return nullptr;
}

// The started program in the language of the case, and a copy of the case's
// sample opened in its main window, the work window Shower shows in front.
template <class TCase>
struct InTheLanguageOfTheCase : ::testing::TestWithParam<TCase> {
    TStartedProgram Program{[] {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = ::testing::TestWithParam<TCase>::GetParam().Language;
        return options;
    }()};
    TMainForm* OpenTheSample(const char* Shower)
    {
        const char* sample = ::testing::TestWithParam<TCase>::GetParam().Sample;
        const fs::path source = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / sample;
        const fs::path file = Program.Root / sample;
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
        TMainForm* form = MainFormList.front()->LoadFile(file);
        if (!form)
            return nullptr;
        form->show();
        Pump();
        form->Action(Shower)->trigger();
        Pump();
        return form;
    }
};

struct PopupZoomEntry : InTheLanguageOfTheCase<TZoomEntryCase> {};

TEST_P(PopupZoomEntry, TheZoomWindowEntryOfThePopUpIsInTheInterfacesLanguage)
{
    const TZoomEntryCase& c = GetParam();
    ASSERT_TRUE(Program.Started);
    TMainForm* form = OpenTheSample(c.Shower);
    ASSERT_NE(form, nullptr);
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
    QAction* zoom = EntryTagged(*work->Generalpopup, 100);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->text().toStdString(), c.Expected);
    // The same words as the View menu's entry of that command.
    EXPECT_EQ(zoom->text(), form->Action("mi_ZoomWindow")->text());
}

const TZoomEntryCase ZoomEntryCases[] = {
    {"PlanEnglish", "EN", "Sample_EN.qzw", "mi_ShowOriz", "Zoom Window"},
    {"PlanGreek", "EL", "Sample.qzw", "mi_ShowOriz", "Μεγέθυνση Παραθύρου"},
    {"ProfileEnglish", "EN", "Sample_EN.qzw", "tlbLse", "Zoom Window"},
    {"ProfileGreek", "EL", "Sample.qzw", "tlbLse", "Μεγέθυνση Παραθύρου"},
    {"SectionsEnglish", "EN", "Sample_EN.qzw", "tlbSec", "Zoom Window"},
    {"SectionsGreek", "EL", "Sample.qzw", "tlbSec", "Μεγέθυνση Παραθύρου"},
};

INSTANTIATE_TEST_SUITE_P(EachWorkWindowAndLanguage, PopupZoomEntry, ::testing::ValuesIn(ZoomEntryCases),
                         [](const ::testing::TestParamInfo<TZoomEntryCase>& info) { return info.param.Name; });

// The profile's zoom-in button, its View menu entry and the print preview's
// "+" read "Scale" in the English interface: the Greek word serves both,
// and the zoom took the scale's English. Each says what it does.
struct TZoomInCase {
    const char* Name;
    const char* Language;
    const char* Sample;
    const char* Expected;
};

struct ProfileZoomIn : InTheLanguageOfTheCase<TZoomInCase> {};

TEST_P(ProfileZoomIn, TheZoomInButtonsOfTheProfileSayZoomInNotScale)
{
    const TZoomInCase& c = GetParam();
    ASSERT_TRUE(Program.Started);
    TMainForm* form = OpenTheSample("tlbLse");
    ASSERT_NE(form, nullptr);
    auto* lse = dynamic_cast<TLseForm*>(form->CurrentWorkspace());
    ASSERT_NE(lse, nullptr);
    std::vector<std::pair<std::string, QString>> texts;
    for (QAction* a : lse->findChildren<QAction*>())
        if (a->objectName() == "bt_lseZoomIn" || a->objectName() == "mi_lseZoomIn")
            texts.push_back({a->objectName().toStdString(), a->text()});
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d))
            texts.push_back({"PrintPreviewZoomIn", p->bZoomIn->toolTip()});
        return static_cast<int>(QDialog::Rejected);
    };
    QAction* preview = lse->findChild<QAction*>("mi_lsePrintPreview");
    ASSERT_NE(preview, nullptr);
    preview->trigger();
    lse->ExecDialog = nullptr;
    ASSERT_EQ(texts.size(), 3u);
    for (const auto& [name, text] : texts)
        EXPECT_EQ(text.toStdString(), c.Expected) << name;
}

const TZoomInCase ZoomInCases[] = {
    {"English", "EN", "Sample_EN.qzw", "Zoom in"},
    {"Greek", "EL", "Sample.qzw", "Μεγέθυνση"},
};

INSTANTIATE_TEST_SUITE_P(EachLanguage, ProfileZoomIn, ::testing::ValuesIn(ZoomInCases),
                         [](const ::testing::TestParamInfo<TZoomInCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace vialtro::testing
