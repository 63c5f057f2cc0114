// The plan view's block: golden bytes, what comes back and what does not,
// and blocks that do not match the project.
#include "plan_test_support.h"

#include "plan/terrain_set_view_settings.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "graphics/drawing_layer.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;
using namespace vialtro::plan_test;

namespace {

// Each object has a directory of its own, so tests running at the same time do not write over each
// other's plan.qzw.
struct TTempFile {
    fs::path Path;
    TTempFile()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-plan-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs a writable string. Path
        // names a file that does not exist yet.
        Path = fs::path(::mkdtemp(pattern.data())) / "plan.qzw";
    }
    ~TTempFile() { fs::remove_all(Path.parent_path()); }
};

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bytes of block "Grx0" as the view writes it.
std::string SaveView(const fs::path& file, TGrxOriz& view)
{
    {
        // The inner scope finishes with the container that writes before the same file is opened
        // for reading.
        auto container = TKesFile::Rewrite(file);
        view.Save(*container, "Grx0");
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "Grx0");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Puts any bytes under the name the view loads from, so a damaged block can be tested inside a
// sound container.
void WriteRaw(const fs::path& file, const std::string& bytes)
{
    auto container = TKesFile::Rewrite(file);
    TBlockStream b = TBlockStream::CreateNew(*container, "Grx0");
    b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    b.Close();
    container->Close();
}

bool LoadView(const fs::path& file, TGrxOriz& view, const std::string& name = "Grx0")
{
    auto container = TKesFile::CreateRead(file);
    return view.Load(*container, name);
}

// A plan of two drawing layers (the default one and another) and one road, its view with some switches
// turned from their defaults.
struct TStoredPlan {
    TPlanFixture f;
    std::unique_ptr<TRoad> road;
    TStoredPlan()
    {
        f.Drawing.NewLayer("Κείμενα");
        road = std::make_unique<TRoad>(&f.Project);
        road->NewPI();
        road->NewPI()->X = 100;
        f.Contents->RoadList = {road.get()};
        // Called once the second layer and the road are in the plan, so that both have settings
        // for TurnSwitches to change.
        f.View->CreateDefaultViewSettings();
    }
};

// The view must have settings for drawing layer 1 and road 0, which are used here without a null
// check. The positions and scales are exact in binary, so tests can compare them with EXPECT_EQ.
void TurnSwitches(TGrxOriz& v)
{
    v.ViewX = 1234.5;
    v.ViewY = -678.25;
    v.ViewScaleX = 0.5;
    v.ViewScaleY = 0.25;
    v.WorkspaceVisible = true;
    v.ViewVars.GridVisible = true;
    v.ViewVars.EktypSelectable = true;
    v.ViewVars.SnapDrawingPoint = true;
    v.ViewVars.SnapRoadLinePoint = true;
    v.ViewVars.SnapPerp = true;
    v.ViewVars.IntersectionsHelpPointsVisible = true;
    v.ViewVars.RoadsVisible = false;
    v.DrawingLayerSettings(1)->Selectable = false;
    TRoadLayerViewVars& r = *v.RoadSettings(0);
    r.KorDetail = true;
    r.ShowSweptPathEdges = false;
    r.ShowPathAllLeftRight = 2;
    r.MhkoMandatoryVisible = false;
}

TEST(PlanViewBlock, GoldenBytes)
{
    TTempFile file;
    TStoredPlan p;
    TurnSwitches(*p.f.View);
    const std::string bytes = SaveView(file.Path, *p.f.View);
    const auto golden = fs::path(VIALTRO_TEST_DATA) / "plan_view_block.bin";
    // A missing golden file, or the variable set to any value, writes the file and fails the test,
    // so a new golden file cannot go unnoticed.
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary blocks.
    EXPECT_TRUE(bytes == ReadAll(golden));
    // The first record: Int32 0, four doubles, 3 bytes, Int32 0, 49 bytes.
    int32_t size = 0;
    // The record starts with its length, which does not count its own 4 bytes: 92 here, so the
    // record ends at byte 96.
    std::memcpy(&size, bytes.data(), 4);
    EXPECT_EQ(size, 4 + 32 + 3 + 4 + 49);
    double viewX = 0;
    // Byte 8 comes after the length and the leading Int32, 4 bytes each.
    std::memcpy(&viewX, bytes.data() + 8, 8);
    EXPECT_EQ(viewX, 1234.5);
    // The switch bytes: RoadsVisible first, WorkspaceVisible 46th.
    const size_t flags = 4 + 4 + 32 + 3 + 4;
    // The switches start at 4 + 4 + 32 + 3 + 4 = 47. RoadsVisible was turned off, so its byte is
    // 0; offset 48 below is byte 95, the last of the record.
    EXPECT_EQ(bytes[flags + 0], 0);
    EXPECT_EQ(bytes[flags + 13], 1);  // GridVisible
    EXPECT_EQ(bytes[flags + 45], 1);
    EXPECT_EQ(bytes[flags + 48], 1);
}

TEST(PlanViewBlock, KeptSwitchesComeBackAndTheOthersKeepTheirCreationValues)
{
    TTempFile file;
    TStoredPlan a;
    TurnSwitches(*a.f.View);
    TGrxOriz& v = *a.f.View;
    // The switches from here to DebugPanelVisible are turned too, but the block does not bring
    // them back.
    v.ViewVars.Snap = false;
    v.ViewVars.SnapGrid = true;
    v.ViewVars.WMSVisible = true;
    v.ViewVars.RulersVisible = v.ViewVars.ScrollBarsVisible = v.ViewVars.SecWindowVisible = false;
    v.ViewVars.DebugPanelVisible = true;
    // Written from the terrain settings, not read back from this block but
    // from the terrain settings' own.
    v.ViewVars.TerrainSet->Volume.Fillings.Visible = false;
    v.ViewVars.TerrainSet->Terrain.Visible = false;
    const std::string bytes = SaveView(file.Path, v);

    TStoredPlan b;
    ASSERT_TRUE(LoadView(file.Path, *b.f.View));
    TGrxOriz& w = *b.f.View;
    EXPECT_EQ(w.ViewX, 1234.5);
    EXPECT_EQ(w.ViewY, -678.25);
    EXPECT_EQ(w.ViewScaleX, 0.5);
    EXPECT_EQ(w.ViewScaleY, 0.25);
    EXPECT_TRUE(w.WorkspaceVisible);
    EXPECT_TRUE(w.ViewVars.GridVisible);
    EXPECT_TRUE(w.ViewVars.EktypSelectable);
    EXPECT_TRUE(w.ViewVars.SnapDrawingPoint);
    EXPECT_TRUE(w.ViewVars.SnapRoadLinePoint);
    EXPECT_TRUE(w.ViewVars.SnapPerp);
    EXPECT_TRUE(w.ViewVars.IntersectionsHelpPointsVisible);
    EXPECT_FALSE(w.ViewVars.RoadsVisible);
    // Snap was written from a view where it was false and SnapGrid from one where it was true;
    // both show their creation values here.
    EXPECT_TRUE(w.ViewVars.Snap);
    EXPECT_FALSE(w.ViewVars.SnapGrid);
    EXPECT_FALSE(w.ViewVars.WMSVisible);
    EXPECT_TRUE(w.ViewVars.RulersVisible);
    EXPECT_TRUE(w.ViewVars.ScrollBarsVisible);
    EXPECT_TRUE(w.ViewVars.SecWindowVisible);
    EXPECT_FALSE(w.ViewVars.DebugPanelVisible);
    EXPECT_FALSE(w.ViewVars.TerrainSet->Volume.Fillings.Visible);
    EXPECT_FALSE(w.ViewVars.TerrainSet->Terrain.Visible);
    ASSERT_EQ(w.ViewVars.DrawingLayers.size(), 2u);
    EXPECT_TRUE(w.DrawingLayerSettings(0)->Selectable);
    EXPECT_FALSE(w.DrawingLayerSettings(1)->Selectable);
    // The settings point to the layer of the project that loads, not of the one that saved.
    EXPECT_EQ(w.DrawingLayerSettings(1)->LayerObj, b.f.Drawing.Layer(1));
    ASSERT_EQ(w.ViewVars.RoadLayers.size(), 1u);
    const TRoadLayerViewVars& r = *w.RoadSettings(0);
    EXPECT_EQ(r.LayerObj, b.road.get());
    EXPECT_TRUE(r.KorDetail);
    EXPECT_FALSE(r.ShowSweptPathEdges);
    EXPECT_EQ(r.ShowPathAllLeftRight, 2);
    EXPECT_FALSE(r.MhkoMandatoryVisible);
    // TurnSwitches leaves this one alone, so it shows that a default beside the changed switches
    // is kept as well.
    EXPECT_TRUE(r.ShowSweptPathAxis);
    // Written again, the same bytes, but for the terrain bytes taken from
    // the terrain settings.
    TurnSwitches(w);
    w.ViewVars.TerrainSet->Volume.Fillings.Visible = false;
    w.ViewVars.TerrainSet->Terrain.Visible = false;
    // Snap is false in the first view and true in this one, so equal bytes also show that the
    // block does not depend on it.
    EXPECT_TRUE(SaveView(file.Path, w) == bytes);
}

TEST(PlanViewBlock, APlanWithoutRoadsStoresAnEmptyRoadListAndLoadsItBack)
{
    TTempFile file;
    TPlanFixture a;
    const std::string bytes = SaveView(file.Path, *a.View);
    TPlanFixture b;
    ASSERT_TRUE(LoadView(file.Path, *b.View));
    EXPECT_EQ(b.View->ViewVars.DrawingLayers.size(), 1u);
    EXPECT_TRUE(b.View->ViewVars.RoadLayers.empty());
    // With no roads, index 0 is already past the end, and the answer is null.
    EXPECT_EQ(b.View->RoadSettings(0), nullptr);
    EXPECT_TRUE(SaveView(file.Path, *b.View) == bytes);
    // A missing block drops the view.
    EXPECT_FALSE(LoadView(file.Path, *b.View, "Grx7"));
}

TEST(PlanViewBlock, ListsThatDoNotMatchTheProjectAreReconciled)
{
    TTempFile file;
    TStoredPlan a;
    // This switch and the one below mark the stored entries, so that they can be told from
    // defaults after loading.
    a.f.View->DrawingLayerSettings(0)->Visible = false;
    a.f.View->RoadSettings(0)->KorDetail = true;
    SaveView(file.Path, *a.f.View);

    // More layers and roads in the project than in the block: the missing
    // ones get defaults.
    TStoredPlan b;
    b.f.Drawing.NewLayer("Τρίτο");
    auto second = std::make_unique<TRoad>(&b.f.Project);
    // The project now has three layers and two roads against two and one in the block, so layer 2
    // and road 1 are the ones without stored settings.
    b.f.Contents->RoadList.push_back(second.get());
    ASSERT_TRUE(LoadView(file.Path, *b.f.View));
    EXPECT_FALSE(b.f.View->DrawingLayerSettings(0)->Visible);
    EXPECT_TRUE(b.f.View->DrawingLayerSettings(2)->Visible);
    EXPECT_EQ(b.f.View->DrawingLayerSettings(2)->LayerObj, b.f.Drawing.Layer(2));
    EXPECT_TRUE(b.f.View->RoadSettings(0)->KorDetail);
    EXPECT_FALSE(b.f.View->RoadSettings(1)->KorDetail);
    EXPECT_EQ(b.f.View->RoadSettings(1)->LayerObj, second.get());
    // An index outside the list, above or below, gives null.
    EXPECT_EQ(b.f.View->RoadSettings(2), nullptr);
    EXPECT_EQ(b.f.View->RoadSettings(-1), nullptr);

    // Fewer: the extras are dropped.
    TPlanFixture c;
    ASSERT_TRUE(LoadView(file.Path, *c.View));
    EXPECT_EQ(c.View->ViewVars.DrawingLayers.size(), 1u);
    EXPECT_TRUE(c.View->ViewVars.RoadLayers.empty());
}

// The block with its first record's fields replaced.
std::string WithPosition(std::string bytes, double x, double y, double sx, double sy)
{
    const double v[4] = {x, y, sx, sy};
    // The four doubles fill bytes 8 to 39, so the block must have at least 40. The string is a
    // copy, and the caller's bytes stay whole for the next case.
    std::memcpy(bytes.data() + 8, v, sizeof v);
    return bytes;
}

TEST(PlanViewBlock, UnusableScalesAndTruncationTakeDefaultsWithoutACrash)
{
    TTempFile file;
    TStoredPlan a;
    TurnSwitches(*a.f.View);
    const std::string bytes = SaveView(file.Path, *a.f.View);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        double X, Y, SX, SY;
        double WantX, WantSX;
    } cases[] = {
        {nan, 5, nan, 0.5, 0, 1},
        {3, 4, 0, -2, 3, 1},
        {std::numeric_limits<double>::infinity(), 4, 1e9, 0.5, 0, MaxViewScale},
    };
    // A NaN or infinite X becomes 0, while a usable one such as 3 is kept. A scale that is NaN or
    // 0 becomes 1, and 1e9 is held at MaxViewScale. The Y scale of -2 must come out above 0.
    for (const TCase& c : cases) {
        WriteRaw(file.Path, WithPosition(bytes, c.X, c.Y, c.SX, c.SY));
        TStoredPlan b;
        ASSERT_TRUE(LoadView(file.Path, *b.f.View));
        EXPECT_EQ(b.f.View->ViewX, c.WantX);
        EXPECT_EQ(b.f.View->ViewScaleX, c.WantSX);
        EXPECT_GT(b.f.View->ViewScaleY, 0);
    }
    // Cut anywhere: what came whole is kept, the rest takes defaults.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{20}, size_t{60}, bytes.size() / 2, bytes.size() - 3}) {
        // The lengths stop at different places: 0 has nothing, 3 not even a whole length field, 20
        // ends inside the four doubles, 60 among the switch bytes, and the last is 3 bytes short.
        WriteRaw(file.Path, bytes.substr(0, cut));
        TStoredPlan b;
        // Even an empty block loads with true, since the block is there.
        EXPECT_TRUE(LoadView(file.Path, *b.f.View)) << cut;
        EXPECT_NE(b.f.View->RoadSettings(0), nullptr);
        EXPECT_NE(b.f.View->DrawingLayerSettings(1), nullptr);
        // Nothing is compared here; the view put together from a cut block only has to be complete
        // enough to be written.
        SaveView(file.Path, *b.f.View);
    }
    // A count beyond the bytes reads nothing more.
    std::string counted = bytes;
    // The first record takes 4 + 92 = 96 bytes. The layer record's own length is the next 4, so
    // its count is at byte 100.
    const size_t layers = 4 + 92;
    int32_t huge = 1 << 30;
    std::memcpy(counted.data() + layers + 4, &huge, 4);
    WriteRaw(file.Path, counted);
    TStoredPlan d;
    EXPECT_TRUE(LoadView(file.Path, *d.f.View));
    // The count says 1073741824, but the list may not grow past the project's two layers.
    EXPECT_LE(d.f.View->ViewVars.DrawingLayers.size(), 2u);
}

}  // namespace
