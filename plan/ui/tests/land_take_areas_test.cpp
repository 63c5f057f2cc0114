// The land-take areas export of the plan window: the label prefixes of an
// all-roads run, the file (UTF-8 with byte-order mark) with and without
// the labels, the layer it draws into, and the distances it refuses.
#include "road/road_pi.h"

#include "plan/ui/land_take_areas.h"
#include "plan/ui/small_plan_dialogs.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "core/text_file_lines.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "parcels/ergo/kthm_ergo.h"
#include "plan/plan_contents.h"
#include "road/par_line.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include <filesystem>

using namespace vialtro;

namespace {

// The expected pairs follow spreadsheet-style column letters: k gives the first prefix and k + 1
// the second. There is no zero digit, so 26 is Z and 27 is AA. For example, 701 = 26 * 26 + 25
// gives ZY, 702 gives ZZ, and 703 is the first with three letters.
TEST(LandTakePrefixes, PairsRunThroughTheLettersAndOnPastAZ)
{
    const std::pair<int, std::pair<std::string, std::string>> cases[] = {
        {1, {"A", "B"}},    {3, {"C", "D"}},    {25, {"Y", "Z"}},   {27, {"AA", "AB"}},
        {29, {"AC", "AD"}}, {51, {"AY", "AZ"}}, {53, {"BA", "BB"}}, {701, {"ZY", "ZZ"}},
        {703, {"AAA", "AAB"}}};
    for (const auto& [k, prefixes] : cases)
        EXPECT_EQ(LandTakePrefixes(k), prefixes) << k;
    // The fourteenth road of a run.
    EXPECT_EQ(LandTakePrefixes(1 + 2 * 13).first, "AA");
}

// Replaces the message box, the file chooser, the folder display, the road selection and the
// dialog with callbacks, so CalcEmvadaKatalipsis runs unattended and its effects can be read from
// the members below.
class LandTakeAreas : public vialtro::testing::TOrizSampleTest {
protected:
    // The base set-up must come first, because the callbacks are attached to its Form.
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        // The handler is shared beyond this fixture and captures this, so the earlier one is kept
        // for TearDown to put back.
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return int(mrOk);
        });
        File = Folder.Path / "areas.csv";
        // File is read when the callback runs, not when it is set, so a test may still point it
        // elsewhere after SetUp.
        Form->ChooseFile = [this](bool Save, const std::string&, const std::string& Ext) {
            EXPECT_TRUE(Save);
            EXPECT_EQ(Ext, "csv");
            return File.string();
        };
        Form->ShowFolder = [this](const std::string& F) { Shown = F; };
        // AllRoads is also read at call time. The selection names Road(0) in both cases; only the
        // flag tells a single-road run from an all-roads run.
        Form->SelectRoad = [this](const std::vector<TRoad*>&, bool AllRoadsOption) -> std::optional<TRoadSelection> {
            EXPECT_TRUE(AllRoadsOption);
            return TRoadSelection{&Road(0), AllRoads};
        };
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Previous);
        TOrizSampleTest::TearDown();
    }
    TRoad& Road(int i) { return *Horiz().RoadList.at(static_cast<size_t>(i)); }
    // Land-take lines 15 m either side of a road over its length.
    static void AddLandTakeLines(TRoad& R)
    {
        // The sign of the id picks the side: -121 lies at -15 and 121 at 15. A line the road
        // already has under that id is kept as it is, whatever its distance.
        for (int id : {121, -121})
            if (!R.ParLineByID(id))
                R.MakeParLineBetween(0, R.EndXth(), id < 0 ? -15 : 15, id);
    }
    // The dialog answered by Fill, then OK.
    void Answer(std::function<void(TCalcRoadAreaForm&)> Fill)
    {
        // Fill is captured by value because the callback outlives this call. Shows goes up before
        // Fill runs, so Fill sees 1 on the first showing and can answer each showing differently.
        // A dialog of another type makes the reference cast throw.
        Form->ExecDialog = [this, Fill](QDialog& d) {
            ++Shows;
            Fill(dynamic_cast<TCalcRoadAreaForm&>(d));
            return int(QDialog::Accepted);
        };
    }
    std::string Written() { return vialtro::testing::ReadFile(File); }
    vialtro::testing::TempFolder Folder;
    std::filesystem::path File;
    // Stays empty until the export asks for a folder to be shown, which the tests use as the sign
    // that it did not finish.
    std::string Shown;
    bool AllRoads = false;
    int Shows = 0;
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
};

TEST_F(LandTakeAreas, WithoutLabelsTheFileHoldsTheHeaderAndTheAreasAndTheLayerIsLeftAlone)
{
    AddLandTakeLines(Road(0));
    TDrawing& drawing = *Horiz().Drawing();
    TDrawingLayer* layer = drawing.NewLayer("ROAD_AREAS");
    // This one line is a marker: a count of 1 after the run means the layer was neither emptied
    // nor drawn into, although the box for emptying it is still checked.
    layer->NewLine();
    Answer([](TCalcRoadAreaForm& d) {
        // The defaults of every run.
        EXPECT_TRUE(d.chkAddLabels->isChecked());
        EXPECT_EQ(d.edLabelLayer->text(), "ROAD_AREAS");
        EXPECT_TRUE(d.chkEmptyLayer->isChecked());
        EXPECT_EQ(d.edLabelChord->text(), "1.000");
        EXPECT_EQ(d.edLabelDistance->text(), "2.000");
        EXPECT_FALSE(d.chkAreaNotSimplified->isChecked());
        d.chkAddLabels->setChecked(false);
    });
    CalcEmvadaKatalipsis(*Form);
    const std::vector<std::string> lines = SplitTextLines(Written());
    ASSERT_GE(lines.size(), 2u);
    // The byte-order mark stays attached to the first line after splitting, so it is part of the
    // expected header.
    EXPECT_EQ(lines[0], "\xEF\xBB\xBF" "Δρόμος; Επιφάνεια επέμβασης; Επιφάνεια χρήσης");
    EXPECT_EQ(lines[1].rfind(Road(0).Name() + "; ", 0), 0u) << lines[1];
    // A final newline may leave one empty item after the split; both forms are accepted, but no
    // label table may follow.
    EXPECT_TRUE(lines.size() == 2 || (lines.size() == 3 && lines[2].empty()));
    EXPECT_EQ(layer->Count(), 1);
    EXPECT_EQ(Shown, Folder.Path.string());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(LandTakeAreas, WithLabelsTheOutlinesGoToTheEmptiedLayerAndTheFileIsTheGolden)
{
    AddLandTakeLines(Road(0));
    TDrawing& drawing = *Horiz().Drawing();
    TDrawingLayer* layer = drawing.NewLayer("ROAD_AREAS");
    TDrawingLine* old = layer->NewLine();
    old->AddPoint(-1, 0, 0, 0, false);
    Answer([](TCalcRoadAreaForm&) {});
    CalcEmvadaKatalipsis(*Form);
    EXPECT_GT(layer->Count(), 2);
    // The old line is only compared by address and never dereferenced, since emptying the layer
    // may have destroyed it.
    for (int i = 0; i < layer->Count(); ++i)
        EXPECT_NE(layer->Item(i), old);
    const std::string text = Written();
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "land_take_areas_sample.csv";
    // Only the exact value 1 rewrites the golden file. The comparison below then reads back a copy
    // of this run's output, so such a run does not test the earlier golden.
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::filesystem::copy_file(File, golden, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(text, vialtro::testing::ReadFile(golden));
    const std::vector<std::string> lines = SplitTextLines(text);
    // These checks do not depend on the golden, so a regenerated one must still hold the point
    // table header and both label series.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Α/Α; X; Y"), lines.end());
    // The separator belongs to the prefix, so A10 or A11 cannot pass for A1.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("A1; ", 0) == 0; }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("B1; ", 0) == 0; }));
}

TEST_F(LandTakeAreas, AnAllRoadsRunLabelsEachRoadWithLandTakeLinesByItsOwnPair)
{
    ASSERT_GE(Horiz().Count(), 2);
    AddLandTakeLines(Road(0));
    AddLandTakeLines(Road(1));
    AllRoads = true;
    Answer([](TCalcRoadAreaForm&) {});
    CalcEmvadaKatalipsis(*Form);
    const std::vector<std::string> lines = SplitTextLines(Written());
    const auto starts = [&](const char* Prefix) {
        return std::any_of(lines.begin(), lines.end(), [Prefix](const std::string& l) { return l.rfind(Prefix, 0) == 0; });
    };
    // Road(0) takes the pair for k = 1, A and B, and Road(1) the pair for k = 3, C and D. An E1
    // would mean that a third road had been labelled.
    for (const char* prefix : {"A1; ", "B1; ", "C1; ", "D1; "})
        EXPECT_TRUE(starts(prefix)) << prefix;
    EXPECT_FALSE(starts("E1; "));
    // One area line for each of the two roads: roads without the lines are
    // left out.
    int areaLines = 0;
    // Counting starts after the header and stops at the first empty line, which keeps the label
    // tables out of the count.
    for (size_t i = 1; i < lines.size() && !lines[i].empty(); ++i)
        ++areaLines;
    EXPECT_EQ(areaLines, 2);
}

TEST_F(LandTakeAreas, ADistanceThatIsNoNumberIsRefusedAndTheDialogShownAgain)
{
    AddLandTakeLines(Road(0));
    // The first showing fails on the chord "1,5x", the second on the distance "abc", and the third
    // passes with 0.5 and 2. Labels are off throughout, so the distances are checked even when no
    // labels are wanted.
    Answer([this](TCalcRoadAreaForm& d) {
        d.chkAddLabels->setChecked(false);
        d.edLabelChord->setText(Shows == 1 ? "1,5x" : "0.5");
        d.edLabelDistance->setText(Shows == 1 ? "2" : "abc");
        if (Shows == 3)
            d.edLabelDistance->setText("2");
    });
    CalcEmvadaKatalipsis(*Form);
    EXPECT_EQ(Shows, 3);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Μη αποδεκτός αριθμός.", "Μη αποδεκτός αριθμός."}));
    EXPECT_TRUE(std::filesystem::exists(File));
}

TEST_F(LandTakeAreas, CancellingTheDialogOrTheFileWritesNothing)
{
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    CalcEmvadaKatalipsis(*Form);
    EXPECT_FALSE(std::filesystem::exists(File));
    // The second half accepts the dialog but returns an empty file name, which counts as
    // cancelling. Labels keep their default here, so the unchanged layer count shows that nothing
    // is added to the drawing before a file is chosen.
    Answer([](TCalcRoadAreaForm&) {});
    Form->ChooseFile = [](bool, const std::string&, const std::string&) { return std::string(); };
    const int layers = Horiz().Drawing()->Count();
    CalcEmvadaKatalipsis(*Form);
    EXPECT_FALSE(std::filesystem::exists(File));
    EXPECT_EQ(Horiz().Drawing()->Count(), layers);
    EXPECT_TRUE(Shown.empty());
}

TEST_F(LandTakeAreas, AFileThatCannotBeWrittenIsReported)
{
    // The parent folder does not exist, so the file cannot be opened for writing.
    File = Folder.Path / "no such folder" / "areas.csv";
    Answer([](TCalcRoadAreaForm& d) { d.chkAddLabels->setChecked(false); });
    CalcEmvadaKatalipsis(*Form);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Shown.empty());
}

// The parcels menu's deletions: the zones are kept after the expropriation
// calculation until it is undone; the parcels are always deleted.
class ParcelsDeletions : public vialtro::testing::TOrizSampleTest {
protected:
    // The registry entry and the hooks are copied before anything can change them. The parcels
    // work is registered ahead of the base set-up so that the project has the TKthmErgo that
    // Work() casts to.
    void SetUp() override
    {
        SavedWork = ProjectModelRegistry().ParcelsWork;
        SavedHooks = PlanContentsHooks();
        parcels::RegisterParcelsWork(ProjectModelRegistry());
        TOrizSampleTest::SetUp();
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return int(mrOk);
        });
    }
    // Undoes SetUp with the shared hooks and registry entry last, after the base has taken down
    // what was built with them.
    void TearDown() override
    {
        SetMessageBoxHandler(Previous);
        TOrizSampleTest::TearDown();
        PlanContentsHooks() = SavedHooks;
        ProjectModelRegistry().ParcelsWork = SavedWork;
    }
    parcels::TKthmErgo& Work() { return dynamic_cast<parcels::TKthmErgo&>(*Project->KthmErgo); }
    void Run(const char* Entry)
    {
        // The action is looked up by its object name. A failed assertion leaves only this helper,
        // not the calling test, but it does keep a null action from being triggered.
        QAction* a = Form->findChild<QAction*>(Entry);
        ASSERT_NE(a, nullptr) << Entry;
        a->trigger();
    }
    // decltype on the member gives its declared type, so this holds a copy that later registration
    // cannot alter.
    decltype(ProjectModelRegistry().ParcelsWork) SavedWork;
    TPlanContentsHooks SavedHooks;
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
};

TEST_F(ParcelsDeletions, ZonesAreKeptWhileTheExpropriationIsCalculatedAndParcelsAreAlwaysDeleted)
{
    Work().NewApal(parcels::TApalLevel::apalUser);
    Work().NewKthma(true);
    // The frozen level stands for a finished calculation: the zone deletion is refused with one
    // message, while the property deletion still goes through.
    Work().SetApalLevel(parcels::TApalLevel::apalFrozen);
    Run("mi_DeleteCadastreZones");
    EXPECT_EQ(Work().ApalCount(), 1);
    EXPECT_EQ(Messages, std::vector<std::string>{"Πρέπει να γίνει αναίρεση υπολογισμού"});
    Run("mi_DeleteCadastreProperties");
    EXPECT_EQ(Work().KthmaCount(), 0);
    // Going back to the user level has the effect of undoing the calculation, so the same menu
    // entry now deletes the zone and adds no second message.
    Work().SetApalLevel(parcels::TApalLevel::apalUser);
    Run("mi_DeleteCadastreZones");
    EXPECT_EQ(Work().ApalCount(), 0);
    EXPECT_EQ(Messages.size(), 1u);
}

}  // namespace
