// The program's scale libraries: the built-in scales, the user's files
// read and merged at start-up and written back at exit.
#include "terrain/scale_libraries.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "document/qzw_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <vector>

namespace vialtro {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Runs each test on its own temporary folder and a fresh start-up. The libraries and the folder
// path are globals, so SetUp() and TearDown() must set and clear them as a pair, or one test's
// lists would reach the next.
class ScaleLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is set before Start(), whose load steps look for the files there.
        ScaleLibraryFolder = Folder.Path;
        // Answering mrOk at once keeps a warning from waiting for a user, and the collected texts
        // let a test count the warnings. The handler captures this fixture, so TearDown() has to
        // put the earlier one back before the fixture goes.
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return int(mrOk);
        });
        Start();
    }
    void TearDown() override
    {
        FreeBuiltInColorScales();
        FreeBuiltInNumericalScales();
        ScaleLibraryFolder.clear();
        SetMessageBoxHandler(Saved);
    }
    // The start-up steps, in their order.
    void Start()
    {
        // The built-in tables come first and the files are merged into them. A built-in list is
        // then already in place when a file brings one of the same name, and it is the one that
        // stays.
        CreateBuiltInNumericalScales();
        CreateBuiltInColorScales();
        LoadNumericalScaleLibrary();
        LoadColorScaleLibrary();
    }
    void Restart()
    {
        // Saving comes before freeing because the files are written from the lists in memory.
        // Whatever a test finds after Start() must have passed through the files or be built in.
        ASSERT_TRUE(SaveNumericalScaleLibrary());
        ASSERT_TRUE(SaveColorScaleLibrary());
        FreeBuiltInColorScales();
        FreeBuiltInNumericalScales();
        Start();
    }
    // A value-list file written chunk by chunk.
    template <class F>
    void WriteFile(const std::filesystem::path& path, F body)
    {
        // The file's folder may not exist yet in a fresh temporary folder; when it does, this call
        // does nothing.
        std::filesystem::create_directories(path.parent_path());
        auto f = TQZWText::Open(TQZWMode::fmWrite, path);
        body(*f);
        // Closing here completes the file before Start() reads it.
        f->Close();
    }
    testing::TempFolder Folder;
    TMessageBoxHandler Saved;
    std::vector<std::string> Messages;
};

TEST_F(ScaleLibraries, WithoutFilesTheLibrariesHoldTheBuiltInTablesAndExitWritesOnlyTheRoots)
{
    ASSERT_NE(NumericalScaleLibrary, nullptr);
    const TListOfRealsGroup& n = *NumericalScaleLibrary;
    EXPECT_EQ(n.Name, TranslateText("Αριθμητικές Κλίμακες"));
    // The root is not a system folder although each of its five folders is.
    EXPECT_FALSE(n.System);
    std::vector<std::string> folders;
    for (const auto& g : n.Groups) {
        folders.push_back(g->Name);
        EXPECT_TRUE(g->System);
    }
    EXPECT_EQ(folders, (std::vector<std::string>{TranslateText("Κλίσεις Δρόμου"), TranslateText("Κλίσεις Εδάφους"),
                                                 TranslateText("Προσανατολισμός"), TranslateText("Υψόμετρα"),
                                                 TranslateText("Αποστάσεις")}));
    ASSERT_NE(DefaultElevationValues, nullptr);
    // From 100 to 400 in steps of 25 there are 13 values, and the two infinities make 15. The
    // steps are exact in a double, so the loop does reach 400 and the lists can be compared
    // exactly.
    std::vector<double> elevation{-Inf};
    for (double v = 100; v <= 400; v += 25)
        elevation.push_back(v);
    elevation.push_back(Inf);
    EXPECT_EQ(DefaultElevationValues->Values(), elevation);
    EXPECT_EQ(DefaultAspectValues->Values(), (std::vector<double>{0, 45, 90, 135, 180, 225, 270, 315}));
    EXPECT_EQ(DefaultSlopeValues->Count(), 11);
    EXPECT_EQ(n.GetGroup(3).ListCount(), 6);
    ASSERT_NE(ColorScaleLibrary, nullptr);
    EXPECT_EQ(ColorScaleLibrary->GroupCount(), 4);
    EXPECT_EQ(ColorScaleLibrary->GetGroup(1).ListCount(), 8);
    ASSERT_NE(DefaultAspectColors, nullptr);
    EXPECT_EQ(DefaultAspectColors->Count(), 6);
    EXPECT_EQ(DefaultElevationColors->GetColor(0).G, 0.25);
    EXPECT_EQ(DefaultSlopeColors->GetColor(2).R, 0.5);
    EXPECT_EQ(DemoTerrainValues2->Count(), 11);
    EXPECT_EQ(DemoTerrainColors1->Name, "Terrain Demo 1");

    ASSERT_TRUE(SaveNumericalScaleLibrary());
    ASSERT_TRUE(SaveColorScaleLibrary());
    for (const auto& file : {NumericalScalesFile(), ColorScalesFile()})
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // Reading the files back shows that system folders and lists are not written: only the named
    // root remains, with nothing in it.
    std::unique_ptr<TListOfRealsGroup> values;
    ASSERT_TRUE(ReadValueListsFile(NumericalScalesFile(), values));
    EXPECT_EQ(values->Name, TranslateText("Αριθμητικές Κλίμακες"));
    EXPECT_EQ(values->GroupCount() + values->ListCount(), 0);
    std::unique_ptr<TListOfColorsGroup> colors;
    ASSERT_TRUE(ReadColorListsFile(ColorScalesFile(), colors));
    EXPECT_EQ(colors->GroupCount() + colors->ListCount(), 0);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ScaleLibraries, UserListsSurviveARestartButNeverReplaceABuiltInListOfTheirName)
{
    TListOfRealsGroup& mine = NumericalScaleLibrary->NewGroup();
    mine.Name = "Δικές μου";
    TListOfReals& heights = mine.NewList();
    heights.Name = "Λόφοι";
    // The values are given out of order on purpose: 12.5 comes before 1e-7 here and after it once
    // the file is loaded. The long fraction checks that the text form loses no digits.
    for (double v : {-Inf, 12.5, 1e-7, 123456.789012345})
        heights.Append(v);
    // This user list sits in a built-in folder under a built-in name. Its single value, 42, would
    // show up if it replaced or joined the built-in list.
    TListOfReals& clash = NumericalScaleLibrary->GetGroup(0).NewList();
    clash.Name = TranslateText("Κλίμακα 1");
    clash.Append(42);
    TListOfColors& warm = ColorScaleLibrary->NewList();
    warm.Name = "Ζεστά";
    warm.Append({0.1, 0.2, 0.3});
    // The references taken above belong to the libraries that are freed here, so the lists are
    // looked up again by name below.
    Restart();

    TListOfRealsGroup* back = NumericalScaleLibrary->GetGroup("Δικές μου");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetList("Λόφοι"), nullptr);
    EXPECT_EQ(back->GetList("Λόφοι")->Values(), (std::vector<double>{-Inf, 1e-7, 12.5, 123456.789012345}));
    const TListOfRealsGroup& road = NumericalScaleLibrary->GetGroup(0);
    // Two is the number of built-in lists in this folder; three would mean that the clashing list
    // had been added beside them.
    ASSERT_EQ(road.ListCount(), 2);
    EXPECT_EQ(road.GetList(0).Values(), (std::vector<double>{0, 0.5, 1, 1.5, 2, 2.5, 5, Inf}));
    ASSERT_NE(ColorScaleLibrary->GetList("Ζεστά"), nullptr);
    EXPECT_EQ(ColorScaleLibrary->GetList("Ζεστά")->GetColor(0).B, 0.3);
    // The dropped list is gone from the next file too.
    Restart();
    EXPECT_EQ(NumericalScaleLibrary->GetGroup(0).ListCount(), 2);
}

TEST_F(ScaleLibraries, AHandEditedFileLoadsSortedAndAMissingChannelIsZero)
{
    // SetUp() has already started the libraries once, so they are freed before the files are
    // written and Start() runs again.
    FreeBuiltInColorScales();
    FreeBuiltInNumericalScales();
    WriteFile(NumericalScalesFile(), [](TQZW& f) {
        f.WriteBegin(0, "Group");
        f.WriteString(1, "Name", "Root");
        f.WriteBegin(2, "List");
        f.WriteString(0, "Name", "Edited");
        // Six values go in and five come out: the second 10 is dropped, the rest are sorted, and
        // both spellings of infinity are understood.
        for (const char* v : {"30", "10", "-inf", "10", "+Inf", "20"})
            f.WriteString(1, "Value", v);
        f.WriteEnd();
        f.WriteEnd();
    });
    WriteFile(ColorScalesFile(), [](TQZW& f) {
        f.WriteBegin(0, "Group");
        f.WriteBegin(2, "List");
        f.WriteString(0, "Name", "NoGreen");
        f.WriteBegin(1, "Value");
        // Number 1, between Red and Blue, is left out, and the green channel must then read as 0.
        f.WriteReal(0, "Red", 0.5);
        f.WriteReal(2, "Blue", 1);
        f.WriteEnd();
        f.WriteEnd();
        f.WriteEnd();
    });
    Start();
    ASSERT_NE(NumericalScaleLibrary->GetList("Edited"), nullptr);
    EXPECT_EQ(NumericalScaleLibrary->GetList("Edited")->Values(), (std::vector<double>{-Inf, 10, 20, 30, Inf}));
    // The file calls its root "Root", but merging leaves the library its own name.
    EXPECT_EQ(NumericalScaleLibrary->Name, TranslateText("Αριθμητικές Κλίμακες"));
    const TListOfColors* c = ColorScaleLibrary->GetList("NoGreen");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Count(), 1);
    EXPECT_EQ((std::vector<double>{c->GetColor(0).R, c->GetColor(0).G, c->GetColor(0).B}),
              (std::vector<double>{0.5, 0, 1}));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ScaleLibraries, AFileThatIsNotALibraryWarnsMergesNothingAndIsNotWrittenOver)
{
    FreeBuiltInColorScales();
    FreeBuiltInNumericalScales();
    // The outermost chunk is a list where a group has to stand, which gives the "Group expected"
    // message.
    WriteFile(NumericalScalesFile(), [](TQZW& f) {
        f.WriteBegin(2, "List");
        f.WriteString(0, "Name", "Stray");
        f.WriteEnd();
    });
    // Here the structure is right but a channel is not a number. The list around it is not merged
    // either.
    WriteFile(ColorScalesFile(), [](TQZW& f) {
        f.WriteBegin(0, "Group");
        f.WriteBegin(2, "List");
        f.WriteBegin(1, "Value");
        f.WriteString(0, "Red", "not a real");
        f.WriteEnd();
        f.WriteEnd();
        f.WriteEnd();
    });
    const std::string before = testing::ReadFile(NumericalScalesFile());
    Start();
    // One warning for each file. The numerical file is loaded first, so Messages[0] is about that
    // one.
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[0].find("Group expected"), std::string::npos) << Messages[0];
    EXPECT_EQ(NumericalScaleLibrary->GroupCount(), 5);
    EXPECT_EQ(NumericalScaleLibrary->ListCount(), 0);
    EXPECT_EQ(ColorScaleLibrary->ListCount(), 0);
    // The user's file stays as it was at exit.
    EXPECT_FALSE(SaveNumericalScaleLibrary());
    EXPECT_FALSE(SaveColorScaleLibrary());
    EXPECT_EQ(testing::ReadFile(NumericalScalesFile()), before);
}

TEST_F(ScaleLibraries, ReplacingALibraryWholeFindsTheDefaultListsAgain)
{
    TListOfRealsGroup copy;
    copy.CopyFrom(*NumericalScaleLibrary, false);
    // The extra list tells the new contents from the old: the library had no list directly under
    // its root before.
    copy.NewList().Name = "Extra";
    TListOfColorsGroup colors;
    colors.CopyFrom(*ColorScaleLibrary, false);
    ReplaceNumericalScaleLibrary(copy);
    ReplaceColorScaleLibrary(colors);
    EXPECT_EQ(NumericalScaleLibrary->ListCount(), 1);
    ASSERT_NE(DefaultElevationValues, nullptr);
    // The owner shows that the default pointer leads into the library's present folders and not to
    // a list of the replaced contents.
    EXPECT_EQ(DefaultElevationValues->Owner, &NumericalScaleLibrary->GetGroup(3));
    EXPECT_EQ(DefaultElevationValues->Count(), 15);
    EXPECT_EQ(DefaultSlopeValues->Owner, &NumericalScaleLibrary->GetGroup(1));
    EXPECT_EQ(DefaultAspectColors->Owner, &ColorScaleLibrary->GetGroup(3));
    EXPECT_EQ(DefaultSlopeColors->GetColor(1).G, 0.5);
}

}  // namespace
}  // namespace vialtro
