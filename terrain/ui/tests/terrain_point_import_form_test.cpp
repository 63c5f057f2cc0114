#include "terrain/ui/terrain_point_import_form.h"

#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/ui/terrain_simplify_form2.h"
#include "ui/controls/import_ascii_form.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <fstream>

namespace vialtro {
namespace {

// A terrain with two layers, a points file and the messages shown.
struct TImportFixture {
    testing::TempFolder Tmp;
    TTerrain T{nullptr};
    TTerrainLayer* Second;
    std::string File;
    std::vector<std::string> Messages;
    TMessageBoxHandler OldHandler;
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;

    explicit TImportFixture(const std::string& Text)
    {
        BuildFileFilters();
        T.Name = "Έδαφος";
        T.CurrentLayer = T.NewLayer();
        Second = T.NewLayer();
        File = (Tmp.Path / "points.csv").string();
        std::ofstream(File, std::ios::binary) << Text;
        AsciiDelimiters = ",";
        AsciiDelimiters2.clear();
        AsciiMergeDelimiters = false;
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return ButtonResult(TMsgButton::OK);
        });
    }
    ~TImportFixture() { SetMessageBoxHandler(OldHandler); }

    // The import with the column dialog answered by Answer.
    bool Run(const std::function<int(TImportASCIIForm&)>& Answer,
             const std::function<int(TTerrainSimplifyForm2&)>& Simplify = nullptr)
    {
        TTerrainPointImportCalls calls;
        calls.ChooseFile = [this](const std::string& Filter, const std::string& Ext) {
            EXPECT_EQ(Ext, "csv");
            EXPECT_NE(Filter.find("*.txt;*.grd;*.xyz;*.csv"), std::string::npos);
            return File;
        };
        calls.RunColumns = [&](TImportASCIIForm& Form) {
            EXPECT_EQ(Form.windowTitle().toStdString(), "Εισαγωγή σημείων εδάφους από ASCII");
            EXPECT_FALSE(Form.chkInverseXY->isHidden());
            Form.ReadOptions();
            return Answer(Form);
        };
        calls.RunSimplify = Simplify;
        return ImportTerrainPointsFromASCII(nullptr, T, *Second, MinX, MaxX, MinY, MaxY, calls);
    }
};

int Accept(TImportASCIIForm&) { return QDialog::Accepted; }

}  // namespace

TEST(TerrainPointImportForm, ReadableLinesJoinTheLayerAndTheUnreadableOnesAreReportedByNumber)
{
    // Line 3 has text for Z, line 4 has no Z although Z is mapped, line 6 is empty.
    TImportFixture f("100,200,5,A\n1.5,-2,3,B\n7,8,x,C\n9,10\n20,30,4,D\n\n-5,40,1,E\n");
    ASSERT_TRUE(f.Run(Accept));
    ASSERT_EQ(f.T.PointCount(), 4);
    EXPECT_EQ(f.Second->PointCount, 4);
    EXPECT_EQ(f.T.GetPoint(0).FName, "A");
    EXPECT_EQ(f.T.GetPoint(3).FName, "E");
    EXPECT_EQ(f.T.GetPoint(3).FLayer, f.Second);
    EXPECT_EQ(f.MinX, -5);
    EXPECT_EQ(f.MaxX, 100);
    EXPECT_EQ(f.MinY, -2);
    EXPECT_EQ(f.MaxY, 200);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], "Δεν μπόρεσαν να διαβαστούν 2 γραμμές του αρχείου.\nΓραμμές: 3, 4");
}

// A position beyond the project's range (X 2.2e31, which the grid of the
// points could not index) joins no layer; it is named in a message of its
// own after the unreadable lines'.
TEST(TerrainPointImportForm, PositionsBeyondTheProjectRangeAreReportedApartByNumber)
{
    TImportFixture f("100,200,5,A\n2.2e31,200.1,10.6,B\n7,8,x,C\n20,-1e10,4,D\n");
    ASSERT_TRUE(f.Run(Accept));
    ASSERT_EQ(f.T.PointCount(), 1);
    EXPECT_EQ(f.MaxX, 100);
    ASSERT_EQ(f.Messages.size(), 2u);
    EXPECT_EQ(f.Messages[0], "Δεν μπόρεσε να διαβαστεί 1 γραμμή του αρχείου.\nΓραμμές: 3");
    EXPECT_EQ(f.Messages[1], "2 γραμμές του αρχείου έχουν συντεταγμένες εκτός των ορίων του έργου (±1e9 m) και "
                             "δεν εισήχθησαν.\nΓραμμές: 2, 4");
}

// A ground point of Z = -1e300 (or any height beyond ±100000 m) joins no
// layer and is named after the positions' message, by its line.
TEST(TerrainPointImportForm, HeightsBeyondTheProjectRangeAreReportedApartByNumber)
{
    TImportFixture f("100,200,5,A\n101,201,-1e300,B\n2.2e31,200,1,C\n102,202,250000,D\n103,203,-30.5,E\n");
    ASSERT_TRUE(f.Run(Accept));
    ASSERT_EQ(f.T.PointCount(), 2);
    EXPECT_EQ(f.T.GetPoint(1).FZ, -30.5);
    ASSERT_EQ(f.Messages.size(), 2u);
    EXPECT_EQ(f.Messages[0], "1 γραμμή του αρχείου έχει συντεταγμένες εκτός των ορίων του έργου (±1e9 m) και "
                             "δεν εισήχθη.\nΓραμμές: 3");
    EXPECT_EQ(f.Messages[1], "2 γραμμές του αρχείου έχουν υψόμετρο εκτός των ορίων του έργου (±100000 m) και "
                             "δεν εισήχθησαν.\nΓραμμές: 2, 4");
}

TEST(TerrainPointImportForm, InvertedSignsWithoutANameColumnGiveUnnamedPointsAndInvertedExtents)
{
    TImportFixture f("100,200,5\n");
    ASSERT_TRUE(f.Run([](TImportASCIIForm& Form) {
        Form.chkInverseXY->setChecked(true);
        return QDialog::Accepted;
    }));
    ASSERT_EQ(f.T.PointCount(), 1);
    EXPECT_EQ(f.T.GetPoint(0).FX, -100);
    EXPECT_EQ(f.T.GetPoint(0).FY, -200);
    EXPECT_EQ(f.T.GetPoint(0).FZ, 5);
    EXPECT_EQ(f.T.GetPoint(0).FName, "");
    EXPECT_EQ(f.MaxX, -100);
    EXPECT_TRUE(f.Messages.empty());
}

TEST(TerrainPointImportForm, CancelOrAFileWithoutPointsAddsNothingAndReportsFalse)
{
    TImportFixture f("a,b,c\n");
    EXPECT_FALSE(f.Run([](TImportASCIIForm&) { return QDialog::Rejected; }));
    EXPECT_TRUE(f.Messages.empty());
    EXPECT_FALSE(f.Run(Accept));
    EXPECT_EQ(f.T.PointCount(), 0);
    EXPECT_EQ(f.Messages, (std::vector<std::string>{"Δεν μπόρεσε να διαβαστεί 1 γραμμή του αρχείου.\nΓραμμές: 1"}));
    TTerrainPointImportCalls cancelled;
    cancelled.ChooseFile = [](const std::string&, const std::string&) { return std::string(); };
    double a, b, c, d;
    EXPECT_FALSE(ImportTerrainPointsFromASCII(nullptr, f.T, *f.Second, a, b, c, d, cancelled));
}

TEST(TerrainPointImportForm, TheSimplifyChoiceHandsTheFileAndTheColumnsToTheSimplificationWindow)
{
    TImportFixture f("0,0,1\n0.1,0,1\n5,5,2\n");
    int opened = 0;
    const bool imported = f.Run(
        [](TImportASCIIForm& Form) {
            Form.PickField(3, 0);  // X from the third column, so Z loses it
            Form.PickField(1, 2);  // Z from the first
            return TImportASCIIForm::SimplifyResult;
        },
        [&](TTerrainSimplifyForm2& S) {
            ++opened;
            EXPECT_EQ(S.XPos, 2);
            EXPECT_EQ(S.YPos, 1);
            EXPECT_EQ(S.ZPos, 0);
            EXPECT_EQ(S.Terrain, &f.T);
            EXPECT_EQ(S.TerrainSimplify.FileName, f.File);
            return QDialog::Rejected;
        });
    EXPECT_FALSE(imported);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.T.PointCount(), 0);
}

namespace {

struct TSimplifyFixture : TImportFixture {
    TTerrainSimplifyForm2 F;
    explicit TSimplifyFixture(const std::string& Text) : TImportFixture(Text) { F.InitializeFromFile(T, File); }
};

}  // namespace

TEST(TerrainSimplifyForm2, StartsFromTheFileDefaultsWithRunEnabledAsTheGolden)
{
    TSimplifyFixture f("0,0,0\n");
    EXPECT_EQ(f.F.windowTitle().toStdString(), "Απλοποίηση Εδάφους");
    EXPECT_EQ(f.F.bnRun->text().toStdString(), "Προεπισκόπιση");
    EXPECT_EQ(f.F.bnOk->text().toStdString(), "Εκτέλεση");
    EXPECT_EQ(f.F.edSphereRadius->text().toStdString(), "1");
    EXPECT_EQ(f.F.edCylinderRadius->text().toStdString(), "1");
    EXPECT_EQ(f.F.edCylinderHeight->text().toStdString(), "0.1");
    EXPECT_TRUE(f.F.bnOk->isEnabled());
    EXPECT_EQ(f.F.size(), QSize(693, 473));
    EXPECT_EQ(f.F.lbPanels[0]->text().toStdString(), "Έδαφος");
    EXPECT_TRUE(testing::WidgetMatchesGolden(f.F, "terrain_simplify_form2"));
}

TEST(TerrainSimplifyForm2, APreviewOnlyCountsAndTheRunAddsTheKeptPointsWithoutAPreview)
{
    // Two pairs 0.5 apart and one point alone: radius 1 leaves three.
    TSimplifyFixture f("0,0,0\n0.5,0,0\n10,10,1\n10.5,10,1\n20,0,2\n");
    ASSERT_TRUE(f.F.RunAlgorithm());
    f.F.UpdateView();
    EXPECT_EQ(f.T.PointCount(), 0);
    EXPECT_EQ(f.F.lbPanels[2]->text().toStdString(), "3 / 5");
    EXPECT_EQ(f.F.pbProgress->value(), 100);
    TSimplifyFixture g("0,0,0\n0.5,0,0\n10,10,1\n10.5,10,1\n20,0,2\n");
    g.F.bnOk->click();
    EXPECT_EQ(g.T.PointCount(), 3);
    EXPECT_EQ(g.F.result(), QDialog::Accepted);
}

TEST(TerrainSimplifyForm2, ABadLineOrOptionIsReportedTheTerrainKeptAndTheControlsEnabledAgain)
{
    TSimplifyFixture f("0,0,0\n1,1,1\n2,oops,2\n");
    f.F.bnOk->click();
    EXPECT_EQ(f.T.PointCount(), 0);
    EXPECT_NE(f.F.result(), QDialog::Accepted);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_NE(f.Messages[0].find('3'), std::string::npos) << f.Messages[0];
    EXPECT_TRUE(f.F.gbOptions->isEnabled());
    EXPECT_TRUE(f.F.bnOk->isEnabled());
    EXPECT_TRUE(f.F.bnCancel->isEnabled());
    for (const char* bad : {"-1", "0", "abc", ""}) {
        f.Messages.clear();
        f.F.edSphereRadius->setText(bad);
        EXPECT_FALSE(f.F.RunAlgorithm()) << bad;
        EXPECT_EQ(f.Messages.size(), 1u) << bad;
        EXPECT_FALSE(f.F.TestHasBeenRun);
    }
}

TEST(TerrainSimplifyForm2, ThePointsFileTakesTheFirstTickedOfSpaceTabAndComma)
{
    EXPECT_EQ(PointsFileDelimiter(", \t", ""), ' ');
    EXPECT_EQ(PointsFileDelimiter(",\t", ";"), '\t');
    EXPECT_EQ(PointsFileDelimiter(",", ";"), ',');
    EXPECT_EQ(PointsFileDelimiter("", ";|"), ';');
    EXPECT_EQ(PointsFileDelimiter("", ""), ',');
}

}  // namespace vialtro
