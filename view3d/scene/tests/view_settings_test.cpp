/*
 * Checks the settings a 3D view keeps for its scene objects and roads: the defaults, the removal
 * of an object, the stored record layout, the reading of files that do not match, and the choice
 * of colour legends. Make builds the settings over empty scenes and counts change notices in
 * Changes. Write, Read and RecordSizes work on one stream in a temporary container file, so a test
 * can write records by hand or from real settings and then look at the sizes or load them again.
 */
#include "view3d/scene/view_settings.h"

#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"
#include "../../../terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

namespace vialtro {
namespace {

using namespace polyra;

// An empty scene. The settings tests need objects only for their addresses, by which the settings
// are found.
class TNoScene : public TCameraScene {
public:
    vcTAxisAlignedBox3 SceneBox() const override { return {}; }
    bool HasRoads() const override { return false; }
    int32_t FrameCount() const override { return 0; }
    TT3dRoadFrame GetFrame(double) const override { return {}; }
    double SupportHeight(double, double) const override { return 0; }
};

class ViewSettings : public ::testing::Test {
protected:
    TNoScene A, B, C;
    int Changes = 0;
    std::filesystem::path File =
        std::filesystem::path(::testing::TempDir()) /
        ("view_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()) + ".qzw");
    void TearDown() override { std::filesystem::remove(File); }

    // The objects get no terrain. The callback refers to the fixture, so the settings must not
    // outlive the test.
    std::unique_ptr<TT3dViewSettings> Make(std::vector<TCameraScene*> Objects, int32_t Roads = 0)
    {
        std::vector<TT3dViewSettings::TSceneObject> list;
        for (TCameraScene* o : Objects)
            list.push_back({o, nullptr});
        return std::make_unique<TT3dViewSettings>(nullptr, list, Roads, [this] { ++Changes; });
    }
    void Write(const std::function<void(TRecordStream&)>& Fill)
    {
        auto container = TKesFile::Rewrite(File);
        TRecordStream s = TRecordStream::CreateNew(*container, "Grx0");
        Fill(s);
        // The stream is closed before the container that holds it.
        s.Close();
        container->Close();
    }
    void Read(TT3dViewSettings& Settings)
    {
        auto container = TKesFile::CreateRead(File);
        TRecordStream s(*container, "Grx0");
        Settings.LoadFromStream(s);
    }
    std::vector<int32_t> RecordSizes()
    {
        auto container = TKesFile::CreateRead(File);
        TRecordStream s(*container, "Grx0");
        std::vector<int32_t> sizes;
        // Ending a record whose content was not read moves on to the next one. An empty record has
        // size 0 and is counted; only a negative size ends the loop.
        for (int32_t n; (n = StreamReadRecord(s)) >= 0;) {
            sizes.push_back(n);
            StreamEndRecord(s);
        }
        return sizes;
    }
};

TEST_F(ViewSettings, NewViewDefaultsEveryObjectAndRoadEntryAndItsCameras)
{
    auto s = Make({&A, &B, &C}, 2);
    ASSERT_EQ(s->T3dObjectViewSettings.size(), 3u);
    ASSERT_EQ(s->RoadViewSettings.size(), 2u);
    EXPECT_TRUE(s->GetRoadViewSettings(1).SecVisible);
    EXPECT_FALSE(s->GetRoadViewSettings(1).SecNamesVisible);
    const TT3dObjectViewSettings& o = s->GetT3dObjectViewSettings(2);
    EXPECT_EQ(o.T3dObject, &C);
    for (const auto& c : o.Cameras) {
        EXPECT_EQ(c->FOV, 1.5707963267948966);
        EXPECT_EQ(c->NearZ, 1);
        EXPECT_EQ(c->FarZ, 20000);
        EXPECT_EQ(c->AsFree.MaxHeight, 5000);
        EXPECT_FALSE(c->ExternalView);
    }
    for (const auto& c : o.CamerasExt) {
        EXPECT_EQ(c->NearZ, 10);
        EXPECT_EQ(c->FarZ, 100000);
        EXPECT_EQ(c->AsFree.MaxHeight, 40000);
        EXPECT_TRUE(c->ExternalView);
    }
    EXPECT_EQ(o.Road.Visibility.ColorScaleIndex, 7);
    EXPECT_EQ(o.Road.SketchFillColor.B, 1.0);
    EXPECT_EQ(o.Road.SketchFillColor.R, 0.8);
    EXPECT_EQ(o.ViewMode, vmSingle);
    // A camera change rebuilds the view.
    o.Cameras[1]->AsRoaming.Move(1);
    EXPECT_EQ(Changes, 1);
    // The cameras reach their sibling through the settings.
    EXPECT_EQ(o.ViewCamera(1), o.Cameras[1].get());
}

TEST_F(ViewSettings, RemovingAnObjectDropsExactlyItsSettings)
{
    auto s = Make({&A, &B, &C});
    // Marks the settings of C, so that after the removal the test can tell them from default ones.
    s->GetT3dObjectViewSettings(2).ViewMode = vmInset;
    s->RemoveT3dObject(&B);
    ASSERT_EQ(s->T3dObjectViewSettings.size(), 2u);
    EXPECT_EQ(s->GetT3dObjectViewSettingsIndex(&B), -1);
    EXPECT_EQ(s->GetT3dObjectViewSettings(&C)->ViewMode, vmInset);
    // C moves from index 2 to 1, so indices must not be kept across a removal. A lookup by a
    // removed object gives null, while an index past the end throws.
    EXPECT_EQ(s->GetT3dObjectViewSettingsIndex(&C), 1);
    EXPECT_EQ(s->GetT3dObjectViewSettings(&B), nullptr);
    EXPECT_THROW(s->GetT3dObjectViewSettings(2), std::out_of_range);
}

TEST_F(ViewSettings, StoredLayoutIsTheSwitchRecordThenFourPartsPerObject)
{
    auto s = Make({&A, &B});
    s->Shadows = false;
    s->Gui3.Compass = false;
    s->GetT3dObjectViewSettings(1).ViewMode = vmSplitHorizontal;
    s->GetT3dObjectViewSettings(1).ViewLocked = true;
    s->GetT3dObjectViewSettings(0).Road.LightingMode = rlSmooth;
    s->GetT3dObjectViewSettings(0).Road.Visibility.ColorScaleIndex = 3;
    s->GetT3dObjectViewSettings(0).Road.Surfaces = false;
    s->GetT3dObjectViewSettings(0).Cameras[1]->Mode = cmRoadSurvey;
    Write([&](TRecordStream& st) { s->SaveToStream(st); });
    // One object's entry has 13 records: an empty one, 11 bytes for the road, five records for
    // each of the two cameras, and 2 bytes for view mode and lock. With the 16-byte switch record
    // in front, two objects make 27 records.
    const std::vector<int32_t> entry = {0, 11, 1, 73, 32, 32, 41, 1, 73, 32, 32, 41, 2};
    std::vector<int32_t> expected = {16};
    expected.insert(expected.end(), entry.begin(), entry.end());
    expected.insert(expected.end(), entry.begin(), entry.end());
    EXPECT_EQ(RecordSizes(), expected);
    {
        auto container = TKesFile::CreateRead(File);
        TRecordStream st(*container, "Grx0");
        ASSERT_EQ(StreamReadRecord(st), 16);
        uint8_t bytes[16];
        ASSERT_EQ(st.Read(bytes, 16), 16);
        EXPECT_EQ(bytes[2], 0);   // Shadows
        EXPECT_EQ(bytes[3], 0);   // reserved
        EXPECT_EQ(bytes[12], 0);  // Compass
        EXPECT_EQ(bytes[15], 1);  // T3dObject
    }
    auto loaded = Make({&A, &B});
    Read(*loaded);
    EXPECT_FALSE(loaded->Shadows);
    EXPECT_FALSE(loaded->Gui3.Compass);
    EXPECT_EQ(loaded->GetT3dObjectViewSettings(1).ViewMode, vmSplitHorizontal);
    EXPECT_TRUE(loaded->GetT3dObjectViewSettings(1).ViewLocked);
    EXPECT_EQ(loaded->GetT3dObjectViewSettings(0).Road.LightingMode, rlSmooth);
    EXPECT_EQ(loaded->GetT3dObjectViewSettings(0).Road.Visibility.ColorScaleIndex, 3);
    EXPECT_EQ(loaded->GetT3dObjectViewSettings(0).Cameras[1]->Mode, cmRoadSurvey);
    // Not stored: the road surfaces are shown again.
    EXPECT_TRUE(loaded->GetT3dObjectViewSettings(0).Road.Surfaces);
}

TEST_F(ViewSettings, FileWithFewerOrMoreObjectEntriesReadsOnlyWhatFitsAndStops)
{
    auto two = Make({&A, &B});
    two->GetT3dObjectViewSettings(0).ViewMode = vmInset;
    two->GetT3dObjectViewSettings(1).ViewMode = vmSplitVertical;
    Write([&](TRecordStream& st) { two->SaveToStream(st); });
    auto three = Make({&A, &B, &C});
    // Two stored entries for three objects: the first two are filled and the third keeps its
    // defaults, down to its camera angles.
    Read(*three);
    EXPECT_EQ(three->GetT3dObjectViewSettings(1).ViewMode, vmSplitVertical);
    EXPECT_EQ(three->GetT3dObjectViewSettings(2).ViewMode, vmSingle);
    EXPECT_EQ(three->GetT3dObjectViewSettings(2).Cameras[0]->AsRoadSurvey.Angles.Z, 50);
    auto one = Make({&A});
    // The other way round, the second stored entry is left unread and no settings are added for
    // it.
    Read(*one);
    ASSERT_EQ(one->T3dObjectViewSettings.size(), 1u);
    EXPECT_EQ(one->GetT3dObjectViewSettings(0).ViewMode, vmInset);
}

TEST_F(ViewSettings, UnknownViewModeAndLightingModeKeepTheirValues)
{
    // Writes the records by hand in the order of the layout test, with values and lengths that
    // SaveToStream would not give.
    Write([&](TRecordStream& st) {
        TFieldWriter w(st);
        StreamBeginRecord(st);
        for (int i = 0; i < 16; ++i)
            w.Byte(i == 3 ? 0xFF : 1);
        StreamEndRecord(st);
        StreamBeginRecord(st);
        StreamEndRecord(st);
        StreamBeginRecord(st);
        // A road record of 3 bytes instead of 11: cross sections off, a second switch on, and a
        // lighting mode of 7, which does not exist and leaves rlFlat as it was.
        w.Byte(0);
        w.Byte(1);
        w.Byte(7);
        StreamEndRecord(st);
        // Five empty records for each of the two cameras. They have to be there, or the record
        // with the view mode would be taken for a camera's.
        for (int c = 0; c < 10; ++c) {
            StreamBeginRecord(st);
            StreamEndRecord(st);
        }
        StreamBeginRecord(st);
        // 4 is no view mode, so vmSingle stays, but the lock in the next byte is still read.
        w.Byte(4);
        w.Byte(1);
        StreamEndRecord(st);
    });
    auto s = Make({&A});
    Read(*s);
    EXPECT_TRUE(s->GridFilled);
    const TT3dObjectViewSettings& o = s->GetT3dObjectViewSettings(0);
    EXPECT_FALSE(o.Road.CrossSections);
    EXPECT_EQ(o.Road.LightingMode, rlFlat);
    EXPECT_EQ(o.ViewMode, vmSingle);
    EXPECT_TRUE(o.ViewLocked);
    // The short road record left the later fields at their defaults.
    EXPECT_EQ(o.Road.Visibility.ColorScaleIndex, 7);
}

TEST_F(ViewSettings, LegendsFollowTheColourSourcesAndTheLegendSwitch)
{
    using enum TTerrainSetShadingColorSource;
    TTerrain terrain(nullptr);
    terrain.CurrentLayer = terrain.NewLayer();
    terrain_test::AddPoints(terrain, {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}});
    terrain_test::AddTriangles(terrain, {{0, 1, 2}});
    // Built here and not by Make, because this object needs a terrain.
    std::vector<TT3dViewSettings::TSceneObject> list = {{&A, &terrain}};
    TT3dViewSettings s(nullptr, list, 0);
    TTerrainSetShading& sh = *s.TerrainShading;
    const TT3dObjectViewSettings* o = &s.GetT3dObjectViewSettings(0);
    std::vector<TColorScaleLegend*> panels;
    sh.Points.Source = csElevation;
    sh.Triangles.Source = csElevation;
    s.GetVisiblePanels(o, panels);
    // Points and triangles share the elevation colours, and the shared legend is listed once.
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0], sh.ColorMapping.Elevation.Legend.get());
    // Emptied before each call, so each count belongs to one call alone.
    panels.clear();
    sh.Triangles.Source = csSlope;
    // A plain colour has no scale to explain, so only the slope legend of the triangles remains.
    sh.Points.Source = csColor;
    s.GetVisiblePanels(o, panels);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0], sh.ColorMapping.Slope.Legend.get());
    panels.clear();
    sh.ColorMapping.Legend = false;
    s.GetVisiblePanels(o, panels);
    EXPECT_TRUE(panels.empty());
}

}  // namespace
}  // namespace vialtro
