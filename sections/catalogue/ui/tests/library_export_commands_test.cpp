// The section window's exports of the works catalogue and the typical
// sections into library files, and the import of the works of a road of
// another project file: each run through its registered command, what it
// wrote read back by the set defaults' readers.
#include "sections/catalogue/ui/import_typikh_form.h"
#include "sections/ui/section_set_dialogs.h"

#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/tests/sec_window_fixture.h"
#include "sections/works/road_pick.h"
#include "sections/works/set_defaults.h"
#include "sections/works_catalogue.h"
#include "ui/workwindow/section_commands.h"
#include "ui/workwindow/test_work_form.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vialtro {
namespace {

class LibraryExports : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        Saved = SectionCommands();
        RegisterImportTypikhCommands();
        RegisterSectionSetDialogs();
        Window.Project = &Project;
        Window.ChooseFile = [this](bool, const std::string&, const std::string&) {
            ++Asked;
            return File.string();
        };
    }
    void TearDown() override
    {
        SectionCommands() = Saved;
        SectionWindowTest::TearDown();
    }
    std::map<std::string, TSectionCommand> Saved;
    TTestWorkForm Window;
    testing::TempFolder Folder;
    std::filesystem::path File;
    int Asked = 0;
};

TEST_F(LibraryExports, TheWorksCatalogueExportReadsBackIntoAnotherSet)
{
    TSecProjectModel& set = SetWithSections(2);
    set.Ergasies->Ergasia(16).Name = "Σχέδιο οδηγού";
    File = Folder.Path / "works.KTE";
    ASSERT_TRUE(RunSectionCommand("Εξαγωγή Τυπ. Εργασιών", Window, &set));
    ASSERT_TRUE(std::filesystem::exists(File));
    TSecProjectModel other(nullptr);
    ASSERT_TRUE(LoadDefErgasies(other, File, true));
    EXPECT_EQ(other.Ergasies->Ergasia(16).Name, "Σχέδιο οδηγού");
    EXPECT_EQ(other.Ergasies->Ergasies.Count(), set.Ergasies->Ergasies.Count());
}

TEST_F(LibraryExports, TheTypicalSectionsExportReadsBackAndASetWithoutOneWarns)
{
    TSecProjectModel& set = SetWithSections(2);
    AddTypical(set, "Πεδινή");
    AddTypical(set, "Ορεινή");
    File = Folder.Path / "typicals.KTD";
    ASSERT_TRUE(RunSectionCommand("Εξαγωγή Τυπ. Διατομών", Window, &set));
    TSecProjectModel other(nullptr);
    other.Typikes.Clear();
    ASSERT_EQ(LoadDefaultTypikes(other, File), 2);
    EXPECT_EQ(other.TypikhAt(0)->Name(), "Πεδινή");
    EXPECT_EQ(other.TypikhAt(1)->Name(), "Ορεινή");

    set.Typikes.Clear();
    File = Folder.Path / "none.KTD";
    Asked = 0;
    Messages.clear();
    ASSERT_TRUE(RunSectionCommand("Εξαγωγή Τυπ. Διατομών", Window, &set));
    EXPECT_EQ(Asked, 0);
    EXPECT_FALSE(std::filesystem::exists(File));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], TranslateText("Δεν υπάρχουν τυπικές διατομές."));
}

// The works of the sample's road replace the set's: the road asked for,
// the outcome told, the road named by its road set's name when it has no
// description of its own (the question and the outcome said 'Road ""').
TEST_F(LibraryExports, TheWorksOfARoadOfAProjectFileReplaceTheSetsWorks)
{
    TSecProjectModel& set = SetWithSections(1);
    Project.Manager->RoadSetById(1)->Name = "Main alignment";
    set.Options.RoadDescription.clear();
    set.Ergasies->Ergasia(16).Name = "Αλλαγμένο";
    File = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path().parent_path() /
           "samples" / "Sample.qzw";
    ASSERT_TRUE(std::filesystem::exists(File)) << File;
    std::vector<std::string> offered;
    const TRoadPickHandler old = SetRoadPickHandler([&](const TRoadPickRequest& r) {
        offered = r.Choices;
        return 0;
    });
    Answers = {mrYes};
    ASSERT_TRUE(RunSectionCommand("Εισαγωγή Τυπ. Εργασιών από Αρχεία Vialtro", Window, &set));
    SetRoadPickHandler(old);
    EXPECT_FALSE(offered.empty());
    EXPECT_NE(set.Ergasies->Ergasia(16).Name, "Αλλαγμένο");
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().find("επιτυχία"), std::string::npos) << Messages.back();
    for (const std::string& m : Messages)
        EXPECT_NE(m.find("\"Main alignment\""), std::string::npos) << m;
}

}  // namespace
}  // namespace vialtro
