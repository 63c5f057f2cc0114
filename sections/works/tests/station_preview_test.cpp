// The section picture of a station of the sample road: drawn against a
// golden image, its frame stored in the panel or taken from it when locked,
// the profile's pavement in red while the section is not computed, and
// nothing without a section.
#include "sections/works/station_preview.h"

#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "drawing_test_support.h"
#include "profile/model/lse_project_model.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain_start.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace vialtro {
namespace {

class StationPreview : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override
    {
        polyra::testing::TDrawingTest::SetUp();
        SavedRegistry = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        const auto sample = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
                            "samples" / "Sample.qzw";
        ASSERT_TRUE(Project->LoadFromFile(sample));
        Plan = dynamic_cast<THoriz*>(Project->Horiz.get());
        ASSERT_NE(Plan, nullptr);
        for (const auto& set : Project->Manager->RoadSets)
            if (set->SecExists && !Road)
                Road = Plan->RoadByRoadSetID(set->Id);
        ASSERT_NE(Road, nullptr);
        ASSERT_GT(Road->DiaPlaceList.size(), 4u);
    }
    void TearDown() override
    {
        Project.reset();
        ProjectModelRegistry() = SavedRegistry;
        polyra::testing::TDrawingTest::TearDown();
    }
    TDiaPlace& Station(size_t k) { return *Road->DiaPlaceList.at(k); }
    TDiatomh* Section(size_t k)
    {
        auto* sec = dynamic_cast<TSecProjectModel*>(Project->SecByRoadSetId(Road->RoadSetID, false));
        return sec ? sec->GetCSectionByIndex(static_cast<int32_t>(k)) : nullptr;
    }
    TProjectModelRegistry SavedRegistry;
    std::unique_ptr<TProject> Project;
    THoriz* Plan = nullptr;
    TRoad* Road = nullptr;
};

TEST_F(StationPreview, AStationsSectionIsDrawnCentredInItsRectangle)
{
    Open(320, 180);
    ASSERT_TRUE(HintCustomDraw2D(Station(3), {0, 0, 320, 180}, nullptr));
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "station_preview_section"));
}

TEST_F(StationPreview, ALockedPanelKeepsItsCentreAndScaleWhenAnotherStationIsShown)
{
    Open(320, 180);
    TStationPreviewFrame frame;
    ASSERT_TRUE(HintCustomDraw2D(Station(3), {0, 0, 320, 180}, &frame));
    EXPECT_GT(frame.LockS, 0);
    const TStationPreviewFrame first = frame;
    // Unlocked, another station stores its own frame.
    ASSERT_TRUE(HintCustomDraw2D(Station(1), {0, 0, 320, 180}, &frame));
    EXPECT_TRUE(frame.LockX != first.LockX || frame.LockY != first.LockY || frame.LockS != first.LockS);
    // Locked, the frame stays whatever is shown.
    frame = first;
    frame.LockScale = true;
    ASSERT_TRUE(HintCustomDraw2D(Station(1), {0, 0, 320, 180}, &frame));
    EXPECT_EQ(frame.LockX, first.LockX);
    EXPECT_EQ(frame.LockY, first.LockY);
    EXPECT_EQ(frame.LockS, first.LockS);
}

TEST_F(StationPreview, ASectionNotYetComputedShowsThePavementOfTheProfileInRed)
{
    TDiatomh* section = Section(3);
    ASSERT_NE(section, nullptr);
    // A grade line through the station 2 m above the ground.
    TRoadSet* set = Project->Manager->RoadSetById(Road->RoadSetID);
    ASSERT_NE(set, nullptr);
    auto* diagrams = dynamic_cast<TDiagrammata*>(set->Diagrammata.get());
    ASSERT_NE(diagrams, nullptr);
    ASSERT_TRUE(diagrams->HasDiagram(0));
    diagrams->AddDiagramPoint(0, 0, 162, 0);
    diagrams->AddDiagramPoint(0, 1000, 162, 0);
    // The grade line lies within the section's extent: both pictures have
    // one frame, and what the second adds is the red dashed pavement.
    Open(320, 180);
    section->CalcOk = true;
    TStationPreviewFrame computed, uncomputed;
    ASSERT_TRUE(HintCustomDraw2D(Station(3), {0, 0, 320, 180}, &computed));
    const std::unique_ptr<polyra::vcTSurface> before = Surface->Clone();
    for (int32_t y = 0; y < Surface->Height; ++y)
        for (int32_t x = 0; x < Surface->Width; ++x)
            before->SetPixel(x, y, Surface->GetPixel(x, y));
    Open(320, 180);
    section->CalcOk = false;
    ASSERT_TRUE(HintCustomDraw2D(Station(3), {0, 0, 320, 180}, &uncomputed));
    EXPECT_EQ(uncomputed.LockX, computed.LockX);
    EXPECT_EQ(uncomputed.LockY, computed.LockY);
    EXPECT_EQ(uncomputed.LockS, computed.LockS);
    int added = 0, red = 0;
    for (int32_t y = 0; y < Surface->Height; ++y)
        for (int32_t x = 0; x < Surface->Width; ++x) {
            const uint32_t c = Surface->GetPixel(x, y);
            if (c == before->GetPixel(x, y))
                continue;
            ++added;
            // Premultiplied red of any coverage: no green, no blue.
            red += (c & 0xFFFFu) == 0 && ((c >> 16) & 255) > 0;
        }
    EXPECT_GT(added, 40);
    EXPECT_GE(red, added * 9 / 10);
}

TEST_F(StationPreview, AStationWithoutASectionDrawsNothing)
{
    Open(64, 48);
    // A road of its own has no section set.
    TRoad* other = Plan->NewRoad(true);
    for (const TRealPoint p : {TRealPoint{0, 0}, TRealPoint{100, 0}}) {
        TRoadPI* pi = other->NewPI();
        pi->X = p.xi;
        pi->Y = p.yi;
    }
    other->Calculate();
    TDiaPlace* station = other->NewDiaPlace();
    ASSERT_NE(station, nullptr);
    station->SetKilopos(50, false);
    TStationPreviewFrame frame;
    EXPECT_FALSE(HintCustomDraw2D(*station, {0, 0, 64, 48}, &frame));
    EXPECT_EQ(frame.LockS, 0);
    // A station the road does not hold.
    TDiaPlace loose(Road);
    EXPECT_FALSE(HintCustomDraw2D(loose, {0, 0, 64, 48}, nullptr));
}

}  // namespace
}  // namespace vialtro
