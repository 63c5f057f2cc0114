// The vertex tables in the plan view: a table beside each vertex of a
// calculated road whose view shows its print pages, a two-column table twice
// as wide with its middle line, the end tables three rows high without a
// split; nothing on a road not calculated, with the pages hidden, with the
// tables off in the print options or at a view scale below 0.1.
#include "blank_plan_view.h"
#include "drawing_test_support.h"
#include "document/project.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "geometry/kloth_element.h"
#include "road/road.h"
#include "road/road_draw_pinakakia.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace vialtro;

namespace {

// A plan view on a 200 x 160 pixel surface showing x -100..100, y -80..80,
// a road of three vertices (the middle one with unequal clothoids, so a
// two-column table) with its tables placed and measured, and the view's
// print pages shown; the service is put back after.
struct TTablePlan : public ::testing::Test {
    std::unique_ptr<test_junction::TPlanOnSurface> Plan;
    test_junction::TBlankPlanView* View = nullptr;
    polyra::vcTOffScreen* Off = nullptr;
    std::unique_ptr<TRoad> Road;
    std::function<bool(const TRoad&)> SavedPages = RoadServices().PrintPagesVisible;
    bool PagesShown = true;
    void SetUp() override
    {
        Plan = std::make_unique<test_junction::TPlanOnSurface>();
        View = Plan->View;
        Off = Plan->Off.get();
        View->ViewScaleX = View->ViewScaleY = 1;
        RoadServices().PrintPagesVisible = [this](const TRoad&) { return PagesShown; };
        Road = std::make_unique<TRoad>(&Plan->Project);
        test_road::PlainLineOptions(*Road);
        TRoadPI* a = Road->NewPI();
        a->X = -90, a->Y = -60;
        test_road::ClothoidVertex(*Road, 0, 40, 60, 40);
        TRoadPI* c = Road->NewPI();
        c->X = 90, c->Y = -60;
        Road->Calculate(true);
        static_cast<TKlothElement*>(Road->iPI(1)->Element(2))->A = 55;
        for (auto& m : Road->PinakakiMetrics)
            m = {30, 24, 12, 4, 10, 20};
        Road->PinakakiMetricsReady = true;
        Road->PrintOptions.LineOptions[15].Print = Road->PrintOptions.LetterOptions[3].Print = true;
        const double places[3][2] = {{-60, -40}, {0, -10}, {60, -40}};
        for (int i = 0; i < 3; ++i)
            Road->iPI(i)->Pinakaki = {places[i][0], places[i][1], 0};
    }
    void TearDown() override
    {
        Road.reset();
        RoadServices().PrintPagesVisible = SavedPages;
        Plan.reset();
    }
    // The number of pixels painted.
    int Paint()
    {
        polyra::vcSetContext(Off);
        Off->Surface->Fill(0, 1);
        DrawPinakakia(*Road);
        const std::vector<uint32_t> pixels = polyra::testing::SurfacePixels(*Off->Surface);
        int painted = 0;
        for (uint32_t p : pixels)
            painted += (p & 0xFFFFFF) != 0;
        return painted;
    }
};

TEST_F(TTablePlan, TablesLieBesideTheirVerticesAsTheGoldenAndNotWhereTheyCannotBeSeen)
{
    ASSERT_TRUE(Road->Calculated);
    ASSERT_TRUE(Road->PinakakiIsDouble(1));
    EXPECT_DOUBLE_EQ(Road->PinakakiWidth(1), 2 * Road->PinakakiWidth(0));
    EXPECT_DOUBLE_EQ(Road->PinakakiHeight(0), 12);
    const int painted = Paint();
    EXPECT_GT(painted, 0);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Off->Surface, "road_pinakakia"));
    PagesShown = false;
    EXPECT_EQ(Paint(), 0) << "the print pages hidden";
    PagesShown = true;
    View->ViewScaleX = 0.05;
    EXPECT_EQ(Paint(), 0) << "a view scale below 0.1";
    View->ViewScaleX = 1;
    Road->PrintOptions.LetterOptions[3].Print = false;
    EXPECT_EQ(Paint(), 0) << "the tables off in the print options";
    Road->PrintOptions.LetterOptions[3].Print = true;
    Road->Calculated = false;
    EXPECT_EQ(Paint(), 0) << "a road not calculated";
    Road->Calculated = true;
    // A table turned by 90 degrees stands upright: taller than wide.
    Road->iPI(1)->Pinakaki.Angle = 90;
    Road->iPI(0)->Pinakaki = Road->iPI(2)->Pinakaki = {200, 200, 0};
    Paint();
    int minX = 200, maxX = -1, minY = 160, maxY = -1;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            if ((Off->Surface->GetPixel(x, y) & 0xFFFFFF) != 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_GT(maxY - minY, maxX - minX) << "the turned table";
}

}  // namespace
