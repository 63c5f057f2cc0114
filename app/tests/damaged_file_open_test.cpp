// A damaged project file opened with File > Open in each language: one
// changed letter of a block's name or a changed block version opened a
// project without its plan, its sections or its profile, without a word, and
// Save then wrote the emptied models over the file's good ones. Now the open
// names what it could not read and says the project opened without it (and
// Save asks first), or refuses the file where nothing would be left to work
// on. The parts are named in words of the interface's language (the
// English message once named them by the file's Greek block names), the
// blocks in the log. The sample as saved, and a new project's first save,
// open without a word.
#include "app/tests/damaged_file.h"
#include "app/tests/interface_walk.h"
#include "app/tests/started_program_fixture.h"

#include "app/file_dialogs.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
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
    bool English() const { return std::string(GetParam()) == "EN"; }
    // The line of the language: the English or the Greek.
    const std::string& Of(const std::vector<std::string>& Lines) const { return Lines.at(English() ? 0 : 1); }
    // The one message shown: its text, its lines as expected (the first of
    // them first), none of them twice, the English without a Greek letter.
    void ExpectOneMessage(const std::string& Text, const std::vector<std::vector<std::string>>& Lines)
    {
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].Text, Text);
        const std::vector<std::string>& list = Shown[0].List;
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front(), Of(Lines.front()));
        for (const std::vector<std::string>& line : Lines)
            EXPECT_NE(std::find(list.begin(), list.end(), Of(line)), list.end()) << Of(line);
        for (const std::string& line : list)
            EXPECT_EQ(std::count(list.begin(), list.end(), line), 1) << line;
        if (English()) {
            EXPECT_FALSE(HasGreekLetter(QString::fromStdString(Shown[0].Text))) << Shown[0].Text;
            for (const std::string& line : list)
                EXPECT_FALSE(HasGreekLetter(QString::fromStdString(line))) << line;
        }
    }
    // The log's lines since Mark.
    std::string LogSince(uintmax_t Mark) const
    {
        std::ifstream in(LogFilePath(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(Mark));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static uintmax_t LogMark() { return fs::exists(LogFilePath()) ? fs::file_size(LogFilePath()) : 0; }
};


// The lines of the sample's parts, in English and in Greek; its road is
// "Main alignment" in the English sample, "Κεντρικός άξονας" in the Greek.
const std::vector<std::string> UnknownBlock = {
    "One part of the file that no part of the program reads (its name is in the program's log).",
    "Ένα μέρος του αρχείου που δεν το διαβάζει κανένα μέρος του προγράμματος (το όνομά του είναι στο ημερολόγιο "
    "του προγράμματος)."};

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
// empty. Now the open is refused and says why; the same for the road sets'
// block, the section set's block and its index, without which every section
// is lost. The parts are
// named in words (the English message named them "Χάραξη", "Sec0_v0"), the
// set's hundreds of section blocks in one line, the renamed block as a part
// no part of the program reads; the log names the blocks.
TEST_P(DamagedFileOpen, ARenamedPlanOrSectionSetBlockIsRefusedNamingThePartInWordsNotOpenedEmpty)
{
    struct TRow {
        std::string Block;
        std::vector<std::vector<std::string>> Lines;
    };
    const std::vector<TRow> rows = {
        {"Χάραξη",
         {{"The plan: the data is missing from the file.", "Η οριζοντιογραφία: τα δεδομένα λείπουν από το αρχείο."},
          UnknownBlock}},
        // Without the road sets the roads are named by their numbers, not
        // by the names the open gave the sets it made for the plan's roads.
        {"Manager",
         {{"The list of roads: the data is missing from the file.",
           "Ο κατάλογος των οδών: τα δεδομένα λείπουν από το αρχείο."},
          {"The profile of road no. 1: the data could not be read.",
           "Η μηκοτομή της οδού αρ. 1: τα δεδομένα δεν διαβάστηκαν."},
          UnknownBlock}},
        {"Sec0_v0",
         {{"The cross sections of road Main alignment: the data is missing from the file.",
           "Οι διατομές της οδού Κεντρικός άξονας: τα δεδομένα λείπουν από το αρχείο."},
          {"The index of the cross sections of road Main alignment: the data could not be read.",
           "Το ευρετήριο των διατομών της οδού Κεντρικός άξονας: τα δεδομένα δεν διαβάστηκαν."},
          UnknownBlock}},
        {"Sec0_v0_Index",
         {{"The index of the cross sections of road Main alignment: the data is missing from the file.",
           "Το ευρετήριο των διατομών της οδού Κεντρικός άξονας: τα δεδομένα λείπουν από το αρχείο."},
          {"The cross sections of road Main alignment: the data could not be read.",
           "Οι διατομές της οδού Κεντρικός άξονας: τα δεδομένα δεν διαβάστηκαν."},
          UnknownBlock}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Block);
        const fs::path file = CopyOfSample("Damaged");
        const TDirectoryBlock block = BlockOf(file, row.Block);
        ASSERT_TRUE(DamageFile(file, block, TFileDamage::NameLetter));
        const std::string before = BytesOf(file);
        Shown.clear();
        const uintmax_t mark = LogMark();
        EXPECT_EQ(OpenWithFileOpen(file), nullptr) << "refused";
        ExpectOneMessage(Refused(), row.Lines);
        const std::string log = LogSince(mark);
        EXPECT_NE(log.find("Part of the file not read: " + row.Block + " (missing, essential)"), std::string::npos)
            << log;
        EXPECT_NE(log.find("Part of the file not read: " + DamagedName(block) + " (no model reads it)"),
                  std::string::npos);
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
        // Named by its station and road; of another version, once.
        const std::vector<std::vector<std::string>> lines =
            damage == TFileDamage::NameLetter
                ? std::vector<std::vector<std::string>>{{"Cross section 0+200.00 of road Main alignment: the data is "
                                                         "missing from the file.",
                                                         "Η διατομή 0+200.00 της οδού Κεντρικός άξονας: τα δεδομένα "
                                                         "λείπουν από το αρχείο."},
                                                        UnknownBlock}
                : std::vector<std::vector<std::string>>{
                      {"Cross section 0+200.00 of road Main alignment: the data is of version 0, which the program "
                       "does not read.",
                       "Η διατομή 0+200.00 της οδού Κεντρικός άξονας: τα δεδομένα είναι της έκδοσης 0, που το "
                       "πρόγραμμα δεν διαβάζει."}};
        Shown.clear();
        TMainForm* form = OpenWithFileOpen(file);
        ASSERT_NE(form, nullptr);
        ExpectOneMessage(OpenedWithout(), lines);
        EXPECT_EQ(Shown[0].List.size(), lines.size());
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
            EXPECT_EQ(Shown[0].List, std::vector<std::string>{Of(lines[1])});
        } else {
            EXPECT_TRUE(Shown.empty());
        }
        again->Action("mi_CloseFile")->trigger();
        QApplication::processEvents();
    }
}

// The profile's block renamed opened the road without its profile; the
// terrain's and the 3D scene's, the project without them: each is named in
// words, the blocks read with the renamed one (the terrain's DEM and
// extensions, the scene's road models) with it.
TEST_P(DamagedFileOpen, ARenamedProfileTerrainOrSceneBlockIsNamedInWords)
{
    struct TRow {
        std::string Block;
        std::vector<std::string> Line;
    };
    const std::vector<TRow> rows = {
        {"Lse0_v0",
         {"The profile of road Main alignment: the data is missing from the file.",
          "Η μηκοτομή της οδού Κεντρικός άξονας: τα δεδομένα λείπουν από το αρχείο."}},
        {"Έδαφος (r2003.29.07)",
         {"The terrain: the data could not be read.", "Το έδαφος: τα δεδομένα δεν διαβάστηκαν."}},
        {"Vialtro3d (2006.12.22)",
         {"The 3D model: the data could not be read.", "Το τρισδιάστατο μοντέλο: τα δεδομένα δεν διαβάστηκαν."}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Block);
        const fs::path file = CopyOfSample("Damaged");
        const TDirectoryBlock block = BlockOf(file, row.Block);
        ASSERT_TRUE(DamageFile(file, block, TFileDamage::NameLetter));
        Shown.clear();
        TMainForm* form = OpenWithFileOpen(file);
        ASSERT_NE(form, nullptr);
        ExpectOneMessage(OpenedWithout(), {row.Line, UnknownBlock});
        EXPECT_EQ(Shown[0].List.size(), 2u);
        form->Action("mi_CloseFile")->trigger();
        QApplication::processEvents();
    }
}

// A plan road whose road set the file's list of roads lacks, or whose
// record names no road set: the open made it a set of its own without a
// word, with a name and settings of the interface's language that Save
// wrote and the file did not hold, and took that as the file's state, so
// that Close did not ask and the repair was made afresh, in whatever
// language, at every open. The open names the road, marks the project
// changed with no step of the history, and Close asks; once saved, the
// file opens without a word and as it was saved.
TEST_P(DamagedFileOpen, APlanRoadWithoutItsRoadSetOpensWithTheSetMadeNamedAndTheProjectMarked)
{
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "a set the list lacks" : "no set named");
        // The file: the sample with one road more, made in its plan with
        // two vertices, whose road set is taken out of the list (and, for
        // the second, its record's name of it) before the copy is written.
        const fs::path damaged = Program.Root / (std::string(named ? "Unlisted" : "Unnamed") + " set.qzw");
        {
            TMainForm* form = OpenWithFileOpen(CopyOfSample("Roads"));
            ASSERT_NE(form, nullptr);
            auto& plan = dynamic_cast<THoriz&>(*form->Project->Horiz);
            TRoad* road = plan.NewRoad(true);
            for (const auto& [x, y] : {std::pair{478250.0, 4205450.0}, std::pair{478450.0, 4205450.0}}) {
                TRoadPI* pi = road->NewPI(-1);
                pi->X = x;
                pi->Y = y;
                pi->DefaultElements();
            }
            const int32_t id = road->RoadSetID;
            auto& sets = form->Project->Manager->RoadSets;
            const auto set = std::find_if(sets.begin(), sets.end(), [id](const auto& s) { return s->Id == id; });
            ASSERT_NE(set, sets.end());
            form->Project->UnregisterRoadSet(set->get());
            sets.erase(set);
            if (!named)
                road->RoadSetID = -1;
            ASSERT_TRUE(form->Project->SaveToFile(damaged, true, nullptr));
            Answers = {mrNo};
            form->Action("mi_CloseFile")->trigger();
            QApplication::processEvents();
            Answers.clear();
        }
        const std::string before = BytesOf(damaged);
        Shown.clear();
        TMainForm* form = OpenWithFileOpen(damaged);
        ASSERT_NE(form, nullptr);
        const int32_t id = dynamic_cast<THoriz&>(*form->Project->Horiz).RoadList.back()->RoadSetID;
        const TRoadSet* set = form->Project->Manager->RoadSetById(id);
        ASSERT_NE(set, nullptr) << "the plan road has a road set";
        ASSERT_EQ(Shown.size(), 1u) << "the repair named";
        EXPECT_EQ(Shown[0].Text, TranslateText("Ο κατάλογος των οδών του αρχείου δεν είχε αυτούς τους δρόμους της "
                                               "οριζοντιογραφίας. Προστέθηκαν με όνομα και ρυθμίσεις εξ ορισμού· το "
                                               "έργο σημειώθηκε αλλαγμένο, ώστε η αποθήκευση να κρατήσει τη διόρθωση:"));
        EXPECT_EQ(Shown[0].List, std::vector<std::string>{set->Name});
        if (English()) {
            EXPECT_FALSE(HasGreekLetter(QString::fromStdString(Shown[0].Text))) << Shown[0].Text;
            EXPECT_EQ(set->Name.rfind("Road ", 0), 0u) << set->Name;
        }
        EXPECT_TRUE(form->Project->Modified()) << "the project marked changed";
        EXPECT_TRUE(form->Project->GetUndo()->UndoCaptions().empty()) << "the open is no step";
        EXPECT_FALSE(form->Action("mi_Undo")->isEnabled());
        // Close asks; Cancel keeps it.
        Shown.clear();
        Answers = {mrCancel};
        form->Action("mi_CloseFile")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Shown.size(), 1u) << "Close asks";
        ASSERT_NE(form->Project, nullptr);
        EXPECT_TRUE(BytesOf(damaged) == before) << "the open wrote nothing";
        // Saved, the repair is the file's: it opens without a word,
        // unmarked, its road under the name the repair gave it.
        const std::string name = set->Name;
        Answers.clear();
        form->Action("mi_SaveFile")->trigger();
        EXPECT_FALSE(form->Project->Modified());
        form->Action("mi_CloseFile")->trigger();
        QApplication::processEvents();
        Shown.clear();
        TMainForm* again = OpenWithFileOpen(damaged);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? "" : Shown[0].Text);
        EXPECT_FALSE(again->Project->Modified());
        const TRoadSet* kept = again->Project->Manager->RoadSetById(id);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->Name, name);
        again->Action("mi_CloseFile")->trigger();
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
