// A damaged project file opened with File > Open in each language: one
// changed letter of a block's name or a changed block version opened a
// project without its plan, its sections or its profile, without a word, and
// Save then wrote the emptied models over the file's good ones. Now the open
// names what it could not read and says the project opened without it (and
// Save asks first), or refuses the file where nothing would be left to work
// on. The sample as saved, and a new project's first save, open without a
// word.
#include "app/tests/damaged_file.h"
#include "app/tests/started_program_fixture.h"

#include "app/file_dialogs.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "sections/sec_set.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

std::string BytesOf(const fs::path& File)
{
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TShownMessage {
    std::string Text;
    std::vector<std::string> List;
};

class DamagedFileOpen : public ::testing::TestWithParam<const char*> {
public:
    TStartedProgram Program{TStartedProgram::InLanguage(GetParam())};
    std::vector<TShownMessage> Shown;
    std::deque<int> Answers;
    TMessageBoxHandler OldBox;
    TFileDialogs OldDialogs = FileDialogs();
    std::optional<fs::path> Chosen;

    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        OldBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back({r.Text, r.List});
            if (Answers.empty())
                return static_cast<int>(mrOk);
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        });
        FileDialogs().Open = [this](QWidget*, const TFileDialogRequest&) { return Chosen; };
        FileDialogs().Save = [this](QWidget*, const TFileDialogRequest&) { return Chosen; };
    }
    void TearDown() override
    {
        FileDialogs() = OldDialogs;
        SetMessageBoxHandler(OldBox);
    }
    // The language's sample, saved by the program.
    fs::path CopyOfSample(const std::string& Name)
    {
        const fs::path file = Program.Root / (Name + ".qzw");
        fs::copy_file(TStartedProgram::SourceSample(std::string(GetParam()) == "EN" ? "Sample_EN.qzw" : "Sample.qzw"),
                      file, fs::copy_options::overwrite_existing);
        return file;
    }
    static TDirectoryBlock BlockOf(const fs::path& File, const std::string& Name)
    {
        for (const TDirectoryBlock& b : DirectoryBlocks(File))
            if (b.Name == Name)
                return b;
        ADD_FAILURE() << "no block " << Name;
        return {};
    }
    // File > Open of the file in the program's first window.
    TMainForm* OpenWithFileOpen(const fs::path& File)
    {
        Chosen = File;
        TMainForm* first = MainFormList.front();
        first->Action("mi_OpenFile")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        const auto it = std::find_if(MainFormList.begin(), MainFormList.end(), [&File](TMainForm* f) {
            return f->Project && f->Project->FName == File;
        });
        return it == MainFormList.end() ? nullptr : *it;
    }
    // The one message shown, and that it names each of Lines among its
    // lines, the first of them first.
    void ExpectOneMessage(const std::string& Text, const std::vector<std::string>& Lines)
    {
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].Text, Text);
        ASSERT_FALSE(Shown[0].List.empty());
        EXPECT_EQ(Shown[0].List.front(), Lines.front());
        for (const std::string& line : Lines)
            EXPECT_NE(std::find(Shown[0].List.begin(), Shown[0].List.end(), line), Shown[0].List.end()) << line;
    }
};

std::string Missing(const std::string& Block) { return TranslateTextFmt("Λείπει το μπλοκ \"%s\".", {Block}); }
std::string NotRead(const std::string& Block)
{
    return TranslateTextFmt("Το μπλοκ \"%s\" δεν το διαβάζει κανένα μέρος του προγράμματος.", {Block});
}
std::string OfVersion(const std::string& Block, int Version)
{
    return TranslateTextFmt("Το μπλοκ \"%s\" είναι της έκδοσης %s, που το πρόγραμμα δεν διαβάζει.",
                            {Block, std::to_string(Version)});
}
std::string OpenedWithout()
{
    return TranslateText("Το έργο άνοιξε χωρίς αυτά τα μέρη του αρχείου, που δεν διαβάστηκαν:");
}
std::string Refused()
{
    return TranslateText("Πρόβλημα κατά την ανάγνωση του αρχείου.") + "\n" +
           TranslateText("Το έργο δεν ανοίγει χωρίς αυτά τα μέρη του αρχείου, που δεν διαβάστηκαν:");
}

// The plan's block renamed: the plan showed no road, the road list was
// empty. Now the open is refused and says why; the same for the section set's
// block and its index, without which every section is lost.
TEST_P(DamagedFileOpen, ARenamedPlanOrSectionSetBlockIsRefusedNamingItNotOpenedEmpty)
{
    for (const std::string name : {"Χάραξη", "Sec0_v0", "Sec0_v0_Index"}) {
        SCOPED_TRACE(name);
        const fs::path file = CopyOfSample("Damaged");
        const TDirectoryBlock block = BlockOf(file, name);
        ASSERT_TRUE(DamageFile(file, block, TFileDamage::NameLetter));
        const std::string before = BytesOf(file);
        Shown.clear();
        EXPECT_EQ(OpenWithFileOpen(file), nullptr) << "refused";
        ExpectOneMessage(Refused(), {Missing(name), NotRead(DamagedName(block))});
        EXPECT_TRUE(BytesOf(file) == before);
    }
}

// One letter of a section's block name, or its block version from 1 to 0:
// the section opened with the four standard curves (or as one line of
// points at 0, 0), its areas gone, without a word; Save wrote that over the
// file. Now the open names the block, the project opens without it, and
// Save asks first: No writes nothing, Yes writes the models and keeps the
// unread block as it was, so that the next open names it again.
TEST_P(DamagedFileOpen, ASectionBlockRenamedOrOfAnotherVersionIsNamedAndSaveAsksFirst)
{
    for (const TFileDamage damage : {TFileDamage::NameLetter, TFileDamage::Version}) {
        SCOPED_TRACE(FileDamageName(damage));
        const fs::path file = CopyOfSample(std::string("Section") + FileDamageName(damage));
        const TDirectoryBlock block = BlockOf(file, "Sec0_v0_Diatomh10");
        ASSERT_TRUE(DamageFile(file, block, damage));
        const std::string before = BytesOf(file);
        const std::vector<std::string> lines = {Missing(block.Name), damage == TFileDamage::NameLetter
                                                                         ? NotRead(DamagedName(block))
                                                                         : OfVersion(block.Name, 0)};
        Shown.clear();
        TMainForm* form = OpenWithFileOpen(file);
        ASSERT_NE(form, nullptr);
        ExpectOneMessage(OpenedWithout(), lines);
        EXPECT_TRUE(form->Project->OpenedWithoutParts);
        EXPECT_TRUE(BytesOf(file) == before);

        Shown.clear();
        Answers = {mrNo};
        form->Action("mi_SaveFile")->trigger();
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].Text, TranslateText("Το έργο άνοιξε χωρίς μέρη του αρχείου του. Να γραφτούν τα μοντέλα "
                                               "του χωρίς αυτά; Τα μπλοκ που δεν διαβάστηκαν κρατιούνται όπως ήταν."));
        EXPECT_TRUE(BytesOf(file) == before) << "No writes nothing";

        Shown.clear();
        Answers = {mrYes};
        form->Action("mi_SaveFile")->trigger();
        EXPECT_EQ(Shown.size(), 1u);
        EXPECT_FALSE(form->Project->OpenedWithoutParts);
        Answers.clear();
        form->Action("mi_CloseFile")->trigger();
        QApplication::processEvents();

        // The block of another name was kept unread: the next open names it
        // again. The one of the section's own name gave way to the section
        // the save wrote.
        Shown.clear();
        TMainForm* again = OpenWithFileOpen(file);
        ASSERT_NE(again, nullptr);
        if (damage == TFileDamage::NameLetter) {
            ASSERT_EQ(Shown.size(), 1u);
            EXPECT_EQ(Shown[0].List, std::vector<std::string>{lines[1]});
        } else {
            EXPECT_TRUE(Shown.empty());
        }
        again->Action("mi_CloseFile")->trigger();
        QApplication::processEvents();
    }
}

// The profile's block renamed opened the road without its profile; the
// terrain's and the 3D scene's, the project without them: each is named.
TEST_P(DamagedFileOpen, ARenamedProfileTerrainOrSceneBlockIsNamed)
{
    for (const std::string name : {"Lse0_v0", "Έδαφος (r2003.29.07)", "Vialtro3d (2006.12.22)"}) {
        SCOPED_TRACE(name);
        const fs::path file = CopyOfSample("Damaged");
        const TDirectoryBlock block = BlockOf(file, name);
        ASSERT_TRUE(DamageFile(file, block, TFileDamage::NameLetter));
        Shown.clear();
        TMainForm* form = OpenWithFileOpen(file);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].Text, OpenedWithout());
        EXPECT_NE(std::find(Shown[0].List.begin(), Shown[0].List.end(), NotRead(DamagedName(block))),
                  Shown[0].List.end());
        if (name == "Lse0_v0") {
            EXPECT_EQ(Shown[0].List.front(), Missing(name));
        }
        form->Action("mi_CloseFile")->trigger();
        QApplication::processEvents();
    }
}

// The sample as the program saved it, and the first save of each kind of
// new project, open without a word and save the same bytes again.
TEST_P(DamagedFileOpen, TheSampleAndANewProjectsFirstSaveOpenWithoutAWord)
{
    const fs::path sample = CopyOfSample("Whole");
    const std::string bytes = BytesOf(sample);
    Shown.clear();
    TMainForm* form = OpenWithFileOpen(sample);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Shown.empty());
    EXPECT_TRUE(form->Project->UnreadParts.empty());
    EXPECT_FALSE(form->Project->OpenedWithoutParts);
    form->Action("mi_CloseFile")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(BytesOf(sample) == bytes);

    for (const char* command : {"mi_NewFileOriz", "mi_NewFileMhk", "mi_NewFileDiat"}) {
        SCOPED_TRACE(command);
        MainFormList.front()->Action(command)->trigger();
        QApplication::processEvents();
        const auto made = std::find_if(MainFormList.begin(), MainFormList.end(),
                                       [](TMainForm* f) { return f->Project && f->Project->FName.empty(); });
        ASSERT_NE(made, MainFormList.end());
        const fs::path file = Program.Root / (std::string(command) + ".qzw");
        Chosen = file;
        Shown.clear();
        (*made)->Action("mi_SaveFile")->trigger();
        ASSERT_TRUE(fs::exists(file));
        (*made)->Action("mi_CloseFile")->trigger();
        QApplication::processEvents();
        Shown.clear();
        TMainForm* opened = OpenWithFileOpen(file);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? "" : Shown[0].Text);
        EXPECT_TRUE(opened->Project->UnreadParts.empty());
        opened->Action("mi_CloseFile")->trigger();
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, DamagedFileOpen, ::testing::Values("EN", "EL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace vialtro::testing
