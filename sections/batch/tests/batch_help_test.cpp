// The help topics of the batch dialogs: each opens its own page from F1 or
// a "What's this?" click on any of its controls; the forms without a topic
// of their own open the page of the section choice.
#include "core/outside_programs.h"
#include "sec_window_fixture.h"
#include "sections/batch/import_dia_form.h"
#include "sections/batch/maz_anab_form.h"
#include "sections/batch/maz_calc_form.h"
#include "sections/batch/maz_crop_diats_form.h"
#include "sections/batch/maz_diax_diats_form.h"
#include "sections/batch/maz_diax_form.h"
#include "sections/batch/maz_egarsies_form.h"
#include "sections/batch/maz_exyg_form.h"
#include "sections/batch/maz_fix_visibility_form.h"
#include "sections/batch/maz_mso_form.h"
#include "sections/batch/maz_sxedia_form.h"
#include "sections/batch/maz_toixia_form.h"
#include "sections/batch/point_to_diagr_form.h"
#include "ui/context_help.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace vialtro {
namespace {

// Builds each batch form over a small section set and checks which help topic it answers with and
// which page then opens. SetUp points the global help folder at a temporary one holding three
// pages and swaps the open handler for a recorder, so no outside program starts and Opened holds
// the file names asked for. The first test reads topic numbers straight from the widgets; the
// second sends real help and key events and reads Opened. Folder and handler are process-wide, so
// TearDown has to put both back for later tests.
class BatchHelp : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        // The process id in the name keeps test processes running at the same time from deleting
        // each other's pages.
        Folder = std::filesystem::temp_directory_path() / ("vialtro_help_" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder);
        // Only topic 2162 and the section choice get a page of their own; index.html is the
        // fallback. Adding a page for 2169 here would break the missing page check below.
        for (const char* page : {"index.html", "1000.html", "2162.html"})
            std::ofstream(Folder / page) << "<html></html>";
        SavedFolder = HelpFolder;
        HelpFolder = Folder;
        // Only the file name is kept, so the expectations don't depend on the temporary path. The
        // lambda captures the fixture, so it must not stay installed after the test ends.
        SavedOpen = SetOpenHandler([this](const std::string& target) {
            Opened.push_back(std::filesystem::path(target).filename().string());
            return true;
        });
        // Called before each test while TearDown has no counterpart; the one-entry comparisons of
        // Opened would fail if a repeated call made one event open two pages.
        InstallContextHelp();
    }
    void TearDown() override
    {
        // Put back before the fixture is destroyed, since the recorder writes into its Opened
        // member.
        SetOpenHandler(SavedOpen);
        HelpFolder = SavedFolder;
        std::filesystem::remove_all(Folder);
        SectionWindowTest::TearDown();
    }
    std::filesystem::path Folder, SavedFolder;
    TOpenHandler SavedOpen;
    std::vector<std::string> Opened;
};

TEST_F(BatchHelp, EachBatchFormCarriesItsOwnTopicAndTheOthersThatOfTheSectionChoice)
{
    TSecProjectModel& set = SetWithSections(2);
    using TMake = std::function<std::unique_ptr<QWidget>()>;
    // The makers are called one at a time in the loop, so a single form exists at once. They
    // capture the set by reference and must run inside this test.
    const struct {
        const char* Name;
        TMake Make;
        int Context;
    } cases[] = {
        {"import", [&] { return std::make_unique<TD_ImportDiaForm>(&set, nullptr, nullptr); }, 2161},
        {"calc", [&] { return std::make_unique<TD_MazCalcForm>(&set, nullptr, nullptr); }, 2162},
        {"drawings", [&] { return std::make_unique<TD_MazSxediaForm>(&set, nullptr, nullptr); }, 2163},
        {"benches", [&] { return std::make_unique<TD_MazAnabForm>(&set, nullptr, nullptr); }, 2164},
        {"lines", [&] { return std::make_unique<TD_MazDiaxForm>(&set, nullptr, nullptr); }, 2165},
        {"walls", [&] { return std::make_unique<TD_MazToixiaForm>(&set, nullptr, nullptr); }, 2169},
        {"sections", [&] { return std::make_unique<TD_MazDiaxDiatsForm>(&set, nullptr, nullptr); }, 2170},
        {"visibility", [&] { return std::make_unique<TD_MazFixVisibilityForm>(&set, nullptr, nullptr); }, 2218},
        {"crossfalls", [&] { return std::make_unique<TD_MazEgarsiesForm>(&set, nullptr, nullptr); }, 2225},
        {"barriers", [&] { return std::make_unique<TD_MazMSOForm>(&set, nullptr); }, 2226},
        {"subgrade", [&] { return std::make_unique<TD_MazExygForm>(&set, nullptr, nullptr); }, 2235},
        {"diagram", [&] { return std::make_unique<TD_PointToDiagrForm>(&set, nullptr, nullptr); }, 2242},
        {"crop", [&] { return std::make_unique<TD_MazCropDiatsForm>(&set, nullptr, nullptr); }, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<QWidget> form = c.Make();
        // Read from a form that was not shown, so the topic has to be in place once the
        // constructor returns.
        EXPECT_EQ(HelpContextOf(form.get()), c.Context);
        // Every control of the form answers with the form's topic.
        for (const QPushButton* b : form->findChildren<QPushButton*>())
            EXPECT_EQ(HelpContextOf(b), c.Context) << b->objectName().toStdString();
    }
}

TEST_F(BatchHelp, AWhatsThisClickAndFOneOpenTheFormsPageAndAMissingPageTheIndex)
{
    TSecProjectModel& set = SetWithSections(2);
    TD_MazCalcForm calc(&set, nullptr, nullptr);
    calc.show();
    QApplication::processEvents();
    QPushButton* button = calc.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    // The event carries the same spot twice, in the button's coordinates and in the screen's.
    // sendEvent delivers it synchronously, so Opened can be read on the next line.
    QHelpEvent click(QEvent::WhatsThis, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &click);
    EXPECT_EQ(Opened, (std::vector<std::string>{"2162.html"}));

    // F1 where the focus is.
    Opened.clear();
    calc.activateWindow();
    button->setFocus();
    QApplication::processEvents();
    // Stops here when the platform refuses the focus; otherwise the F1 check would fail for a
    // reason unrelated to help.
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_F1);
    EXPECT_EQ(Opened, (std::vector<std::string>{"2162.html"}));

    // A topic without its page opens the index.
    Opened.clear();
    // Topic 2169 has no file among the three pages, so index.html is expected. The event goes to
    // the form itself this time, not to one of its controls.
    TD_MazToixiaForm walls(&set, nullptr, nullptr);
    QHelpEvent other(QEvent::WhatsThis, QPoint(2, 2), QPoint(2, 2));
    QApplication::sendEvent(&walls, &other);
    EXPECT_EQ(Opened, (std::vector<std::string>{"index.html"}));

    // A window without a topic is left to Qt.
    Opened.clear();
    QWidget plain;
    QHelpEvent none(QEvent::WhatsThis, QPoint(2, 2), QPoint(2, 2));
    QApplication::sendEvent(&plain, &none);
    EXPECT_TRUE(Opened.empty());
}

}  // namespace
}  // namespace vialtro
