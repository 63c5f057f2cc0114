/*
 * Sends preferences through a file and back, and checks which values come from the record, which
 * from defaults and which from the program settings. The round-trip tests share one path: a
 * project is filled and saved, then a second project loads the file, so a value that survives must
 * have travelled through it. The last test writes its records field by field to get short and bad
 * ones. The grid font is program-wide state, which the fixture puts back after each test.
 */
#include "document/prefs.h"

#include "document/block_stream.h"
#include "document/kes_file.h"

#include "core/program_settings.h"
#include "project_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

// Member order matters: Path is built from Folder, and OldFont is read once Installation is up.
// The destructor body runs before the members go, so the font is restored while Installation still
// stands.
struct PrefsTest : ::testing::Test {
    TestInstallation Installation;
    TempFolder Folder;
    std::filesystem::path Path = Folder / "p.qzw";
    std::string OldFont = PlotGridFont;
    ~PrefsTest() override { PlotGridFont = OldFont; }

    void Save(TPrefs& prefs)
    {
        auto arc = TKesFile::Rewrite(Path);
        prefs.Save(*arc);
        arc->Close();
    }
    // Loads the file into new preferences; returns whether the container
    // stayed sound.
    bool Load(TPrefs& prefs)
    {
        auto arc = TKesFile::CreateRead(Path);
        prefs.Load(*arc);
        return !arc->Corrupt();
    }
};

TEST_F(PrefsTest, NewPreferencesHaveTheirDefaults)
{
    TProject project;
    const TPrefs& p = *project.Prefs;
    EXPECT_EQ(p.PrintScaleX(), 1000);
    EXPECT_EQ(p.PrintScaleY(), 1000);
    EXPECT_EQ(p.NoOldRoadShift, 15.0);
    EXPECT_EQ(p.PlGrid.GridType, 0);
    EXPECT_EQ(p.PlGrid.GridStep, 100);
    // Compared with the global rather than a literal, since the default follows the current
    // setting.
    EXPECT_EQ(p.PlGrid.CrossFont, PlotGridFont);
    EXPECT_TRUE(p.PlGrid.Rulers);
    // Every DXF layer name as an open gives it.
    EXPECT_EQ(p.DxfLayerRoad, "DROMOS");
    EXPECT_EQ(p.DxfLayerTriangles, "TRIGONA");
    EXPECT_EQ(p.DxfLayerKthmata, "KTHMATA");
    EXPECT_EQ(p.DxfLayerIndexPoints, "INDEXPOINTS");
    EXPECT_TRUE(p.ParabProjection && p.ParabLengthAccurate && p.UseTriangles && p.PrnDegAngleUnits);
    EXPECT_EQ(p.PrnRoadLengthAcc, 2);
    EXPECT_EQ(p.PrnRoadAngleAcc, 3);
    EXPECT_EQ(p.PrnOverlayLayer, "PINAKIDA");
    EXPECT_EQ(p.PrnRoadDxfStep, 0.2);
}

// A new project's preferences held six DXF layer names blank, which an
// open fills with their defaults: saved and opened, the block came back
// other than it went.
TEST_F(PrefsTest, ANewProjectsPreferencesReadBackAsTheyWereSaved)
{
    // Returns the raw bytes of the whole block, so that a changed field shows even if no test
    // names it.
    const auto block = [this] {
        auto arc = TKesFile::CreateRead(Path);
        TBlockStream b(*arc, TPrefs::BlockName);
        std::string bytes(static_cast<size_t>(b.Size()), '\0');
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    };
    TProject saved;
    Save(*saved.Prefs);
    // Taken before the second Save, which writes over the same path.
    const std::string written = block();
    // Two empty blocks would compare equal and prove nothing.
    ASSERT_FALSE(written.empty());
    TProject loaded;
    ASSERT_TRUE(Load(*loaded.Prefs));
    Save(*loaded.Prefs);
    EXPECT_TRUE(block() == written) << "the preferences read back write other bytes";
}

TEST_F(PrefsTest, StoredFieldsComeBackAndTheOthersFollowTheSettings)
{
    TProject saved;
    TPrefs& p = *saved.Prefs;
    p.SetPrintScaleX(500);
    // Unlike both the X scale and the default: the 500 read back below can be neither this 250 nor
    // a new project's 1000, so it follows X.
    p.SetPrintScaleY(250);
    p.SetPageType(3);
    p.NoOldRoadShift = 7.5;
    p.PlGrid.GridType = 2;
    p.PlGrid.GridStep = 50;
    p.PlGrid.CrossLabel = true;
    p.PlGrid.CrossFont = "Stored Font";
    p.DxfLayerRoad = "   ";
    p.DxfLayerRoadOria = " \t\r\n";
    p.DxfLayerPoints = "ΣΗΜΕΙΑ";
    p.Bookmarks[2][31] = 9;
    p.PrnRoadLengthAcc = 4;
    p.PrnOverlayLayer = "ΠΙΝΑΚΙΔΑ";
    p.KanistrEditType = 2;
    p.ParabProjection = false;
    p.PrnRoadDxfStep = 0.5;
    p.OMOEAbsS = true;
    Save(p);

    // Changed between the save and the load, so a font taken from the saved project would show up
    // as "Stored Font".
    PlotGridFont = "Changed Font";
    TProject loaded;
    TPrefs& q = *loaded.Prefs;
    ASSERT_TRUE(Load(q));
    EXPECT_EQ(q.PrintScaleX(), 500);
    EXPECT_EQ(q.PrintScaleY(), 500);  // the Y scale is not stored
    EXPECT_EQ(q.PageType(), 3);
    EXPECT_EQ(q.NoOldRoadShift, 7.5);
    EXPECT_EQ(q.PlGrid.GridType, 2);
    EXPECT_EQ(q.PlGrid.GridStep, 50);
    EXPECT_TRUE(q.PlGrid.CrossLabel);
    EXPECT_EQ(q.PlGrid.CrossFont, "Changed Font");  // from the program settings
    EXPECT_EQ(q.DxfLayerRoad, "DROMOS");            // a blank name gets its default
    EXPECT_EQ(q.DxfLayerRoadOria, "ORIA");          // control characters are blanks too
    EXPECT_EQ(q.DxfLayerPoints, "ΣΗΜΕΙΑ");
    EXPECT_EQ(q.DxfLayerTriangles, "TRIGONA");
    EXPECT_EQ(q.Bookmarks[2][31], 9);
    EXPECT_EQ(q.PrnRoadLengthAcc, 4);
    EXPECT_EQ(q.PrnOverlayLayer, "ΠΙΝΑΚΙΔΑ");
    EXPECT_EQ(q.KanistrEditType, 2);
    EXPECT_FALSE(q.ParabProjection);
    EXPECT_EQ(q.PrnRoadDxfStep, 0.5);
    EXPECT_TRUE(q.OMOEAbsS);
}

TEST_F(PrefsTest, ScaleWritesInvalidateOnlyOnChange)
{
    // Must precede the project: the cast below throws unless the plan drawing is the test one.
    RegisteredTestModels models;
    TProject project;
    auto& drawing = dynamic_cast<TTestDrawing&>(*project.PlanDrawing);
    // Writing the default 1000 again counts nothing; the X and Y writes that follow count one
    // each, giving 2.
    project.Prefs->SetPrintScaleX(1000);
    EXPECT_EQ(drawing.ScaleChanges, 0);
    project.Prefs->SetPrintScaleX(2000);
    project.Prefs->SetPrintScaleY(2000);
    EXPECT_EQ(drawing.ScaleChanges, 2);
}

// A block of an older version ends early; a value out of range is refused.
TEST_F(PrefsTest, ShortRecordsKeepDefaultsAndBadValuesAreRefused)
{
    // Fields carry no names, so their order and widths here must match what the preferences read.
    // Without full the record stops after NoOldRoadShift and gridType goes unused; with it, the
    // record still ends at the grid type.
    auto write = [&](double scale, int32_t gridType, bool full) {
        auto arc = TKesFile::Rewrite(Path);
        TRecordStream rs = TRecordStream::CreateNew(*arc, TPrefs::BlockName);
        TFieldWriter w(rs);
        StreamBeginRecord(rs);
        w.Double(scale);
        w.Int32(0);
        w.Int32(-1);
        w.Int32(-1);
        for (int i = 0; i < 4; ++i)
            w.Double(-1);
        w.Double(20.0);  // NoOldRoadShift
        if (full) {
            w.Double(-1);
            w.Int32(1);
            for (int i = 0; i < 3; ++i)
                w.Byte(0);
            w.Int32(gridType);
        }
        StreamEndRecord(rs);
        rs.Close();
        arc->Close();
    };
    // 250 and 20 differ from the defaults 1000 and 15, so they show that the short record was read
    // up to its end; the grid step and layer name lie beyond it.
    write(250, 0, false);
    TProject older;
    EXPECT_TRUE(Load(*older.Prefs));
    EXPECT_EQ(older.Prefs->PrintScaleX(), 250);
    EXPECT_EQ(older.Prefs->NoOldRoadShift, 20.0);
    EXPECT_EQ(older.Prefs->PlGrid.GridStep, 100);
    EXPECT_EQ(older.Prefs->DxfLayerRoad, "DROMOS");

    // Both the scale 0 and the grid type 7 are bad. The single false from Load cannot tell them
    // apart, so each field is checked for its default.
    write(0, 7, true);
    TProject bad;
    EXPECT_FALSE(Load(*bad.Prefs));
    EXPECT_EQ(bad.Prefs->PrintScaleX(), 1000);
    EXPECT_EQ(bad.Prefs->PlGrid.GridType, 0);
    EXPECT_EQ(bad.Prefs->DXF_Text_Ax_Direction, 1);
}

}  // namespace
