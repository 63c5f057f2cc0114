// The wind-turbine platform dialog: defaults and corners in the table, the
// parameter file both ways, the CSV of the corners and the terrains made.
#include "terrain/ui/platform_ground_dlg.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "ui/controls/grid_extra.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <fstream>
#include <sstream>

namespace vialtro {
namespace {

// Gives a test a temporary folder, a project with an empty terrain set, and a message box handler
// that records each text and answers OK. The destructor puts the old handler back, because the
// recording one points into this object.
struct TDlgFixture {
    testing::TempFolder Tmp;
    std::vector<std::string> Messages;
    TMessageBoxHandler OldHandler;
    std::unique_ptr<TProject> Project = std::make_unique<TProject>();
    // Not owned: it points into the set that Project holds and is valid only as long as Project
    // is.
    TTerrainSet* Set = nullptr;
    TDlgFixture()
    {
        auto set = std::make_unique<TTerrainSet>(Project.get());
        // Taken before the move below, which leaves the local pointer empty.
        Set = set.get();
        Project->TerrainSet = std::move(set);
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return ButtonResult(TMsgButton::OK);
        });
    }
    ~TDlgFixture() { SetMessageBoxHandler(OldHandler); }
    std::string Path(const char* name) const { return (Tmp.Path / name).string(); }
    void Write(const char* name, const std::string& text) const { std::ofstream(Path(name), std::ios::binary) << text; }
    std::string Read(const char* name) const
    {
        std::ifstream f(Path(name), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

// Joins columns 1 to 3 of a table row, the X, Y and Z of a corner. Row 0 is the header, so corners
// are rows 1 to 6.
std::string Row(const TGridExtra& g, int r)
{
    return g.Cells(1, r) + " " + g.Cells(2, r) + " " + g.Cells(3, r);
}

}  // namespace

TEST(PlatformGroundDlg, DefaultsShowTheSixCornersAsTheGolden)
{
    TPlatformGroundDlg dlg;
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Πλατεία Ανεμογεννήτριας");
    EXPECT_EQ(dlg.exo->text().toStdString(), "5.00");
    EXPECT_EQ(dlg.eh->text().toStdString(), "40.00");
    EXPECT_EQ(dlg.g->RowCount(), 7);
    EXPECT_EQ(dlg.g->ColCount(), 4);
    EXPECT_EQ(dlg.g->Cells(1, 0), "X");
    // With the default values X runs from -5 in two steps of 15 to 25, and Y goes from 5 down by
    // 40 to -35. The corners go around the rectangle, so the lower side is listed from right to
    // left.
    const char* want[6] = {"-5.00 5.00 0.00",   "10.00 5.00 0.00",  "25.00 5.00 0.00",
                           "25.00 -35.00 0.00", "10.00 -35.00 0.00", "-5.00 -35.00 0.00"};
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(Row(*dlg.g, r), want[r - 1]) << r;
    // The angle is kept but does not turn the corners: its edit is off.
    EXPECT_FALSE(dlg.eAngle->isEnabled());
    dlg.resize(700, 480);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(dlg, "platform_ground_dlg"));
}

TEST(PlatformGroundDlg, TypedValuesAreCleanedAndTheCalculationFollowsTheEdits)
{
    TPlatformGroundDlg dlg;
    dlg.ek->setText("2x");
    // Called by hand with the edit it should clean. The trailing letter goes, while the leading
    // minus of -100 further down must survive.
    dlg.eChange(dlg.ek);
    EXPECT_EQ(dlg.ek->text().toStdString(), "2");
    dlg.ex->setText("-100");
    dlg.eChange(dlg.ex);
    EXPECT_EQ(dlg.ex->text().toStdString(), "-100");
    dlg.tbCalcClick();
    // X is -100 + 10 = -90, and Z is 2 percent of Y: 5 * 0.02 = 0.10 here and -35 * 0.02 = -0.70
    // in row 5.
    EXPECT_EQ(Row(*dlg.g, 2), "-90.00 5.00 0.10");
    EXPECT_EQ(Row(*dlg.g, 5), "-90.00 -35.00 -0.70");
    EXPECT_NEAR(dlg.Platform.p[0].X, -100, 0);
}

TEST(PlatformGroundDlg, ParameterFileRoundTripsAndABadOneChangesNoEdit)
{
    TDlgFixture f;
    TPlatformGroundDlg dlg;
    dlg.ez->setText("101.5");
    dlg.ekl->setText("2");
    dlg.SaveParameters(f.Path("p.txt"));
    // Twelve lines, each the text of an edit as it stands: the typed 101.5 and 2 are not padded to
    // two decimals. Loading does format them, as 101.50 and 2.00 below.
    EXPECT_EQ(f.Read("p.txt"),
              "0.00\r\n0.00\r\n101.5\r\n5.00\r\n5.00\r\n0.00\r\n15.00\r\n40.00\r\n15.00\r\n0.00\r\n0.00\r\n2\r\n");

    TPlatformGroundDlg other;
    ASSERT_TRUE(other.LoadParameters(f.Path("p.txt")));
    EXPECT_EQ(other.ez->text().toStdString(), "101.50");
    EXPECT_EQ(other.ekl->text().toStdString(), "2.00");
    // Loading also recalculates, with no click on the calculation. The corner at X = -5 with 2
    // percent lies 0.1 below 101.5, that is at 101.4.
    EXPECT_NEAR(other.Platform.p[1].Z, 101.5 - 0.3 + 0.2, 1e-9);
    EXPECT_TRUE(f.Messages.empty());

    // Eleven lines, then a bad number: a message naming file and line, no edit changed.
    f.Write("short.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n");
    f.Write("bad.txt", "1\n2\n3\n4\nfive\n6\n7\n8\n9\n10\n11\n12\n");
    for (const char* name : {"short.txt", "bad.txt"}) {
        f.Messages.clear();
        EXPECT_FALSE(other.LoadParameters(f.Path(name)));
        ASSERT_EQ(f.Messages.size(), 1u);
        EXPECT_NE(f.Messages[0].find(name), std::string::npos) << f.Messages[0];
        // Both files begin with a good 1, yet this edit still shows 0.00: the whole file has to be
        // read before the first edit is set.
        EXPECT_EQ(other.ex->text().toStdString(), "0.00");
        EXPECT_EQ(other.ez->text().toStdString(), "101.50");
    }
    // Messages is cleared at the start of each pass, so what is left here is the message about
    // bad.txt, whose fifth line is the word.
    EXPECT_NE(f.Messages[0].find(" 5"), std::string::npos) << f.Messages[0];
    // A file that is not there.
    f.Messages.clear();
    EXPECT_FALSE(other.LoadParameters(f.Path("none.txt")));
    EXPECT_EQ(f.Messages.size(), 1u);
}

TEST(PlatformGroundDlg, FileCommandsUseTheChosenFileAndACancelDoesNothing)
{
    TDlgFixture f;
    TPlatformGroundDlg dlg;
    std::string chosen;
    std::vector<std::string> exts;
    // Stands in for the file dialog. It reads chosen by reference, so it returns an empty name,
    // meaning cancel, until the test assigns a path.
    dlg.ChooseFile = [&](bool, const std::string&, const std::string& Ext) {
        exts.push_back(Ext);
        return chosen;
    };
    dlg.miShmeiaOutClick();
    dlg.miAsciiOutClick();
    dlg.miAsciiInClick();
    EXPECT_EQ(exts, (std::vector<std::string>{".csv", ".txt", ".txt"}));
    EXPECT_TRUE(f.Messages.empty());
    chosen = f.Path("pts.csv");
    dlg.miShmeiaOutClick();
    // Semicolons part the columns and the decimal mark is a point. The rows are the six corners in
    // the order of the table, without the rotation point.
    EXPECT_EQ(f.Read("pts.csv"),
              "X;Y;Z\r\n-5.00;5.00;0.00\r\n10.00;5.00;0.00\r\n25.00;5.00;0.00\r\n25.00;-35.00;0.00\r\n"
              "10.00;-35.00;0.00\r\n-5.00;-35.00;0.00\r\n");
}

TEST(PlatformGroundDlg, GroundTwiceMakesTwoTriangulatedTerrainsWithTheRotationPointFirstAndOff)
{
    TDlgFixture f;
    TPlatformGroundDlg dlg;
    // Without a project there is no set to add to, so the result is null and no terrain is made.
    EXPECT_EQ(dlg.tbGroundClick(), nullptr);  // no project
    dlg.Project = f.Project.get();
    TTerrain* a = dlg.tbGroundClick();
    TTerrain* b = dlg.tbGroundClick();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The set owns both terrains; a and b only point to them. A second click adds a terrain and
    // does not replace the first.
    ASSERT_EQ(f.Set->Terrains.size(), 2u);
    for (TTerrain* t : {a, b}) {
        ASSERT_EQ(t->PointCount(), 7);
        EXPECT_FALSE(t->PointList[0].GetEnabled());
        EXPECT_TRUE(t->PointList[6].GetEnabled());
        // The rectangle of the six corners in four triangles (the disabled
        // rotation point is not a vertex).
        EXPECT_EQ(t->TriangleCount(), 4);
    }
}

}  // namespace vialtro
