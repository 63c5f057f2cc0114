// The section of a culvert painted with the engine: the computed culvert as
// a golden picture, the culvert and the caller's line state untouched, and
// a structure without ground or embankment still painted.
#include "analysis/culverts/texniko_section_paint.h"

#include "analysis/culverts/texniko_calculator.h"
#include "analysis/culverts/texniko_record.h"

#include "embanked_road.h"

#include "drawing_test_support.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using culvert_test::TEmbankedRoad;

void FitWindow(const TOrzTexnikoData& d)
{
    double x0, y0, x1, y1;
    ASSERT_TRUE(TexnikoSectionExtent(d, x0, y0, x1, y1));
    // 320 × 200 at one scale for both axes, a margin around.
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double k = std::max((x1 - x0) / 300, (y1 - y0) / 180);
    polyra::vcSetWindow(cx - 160 * k, cx + 160 * k, cy - 100 * k, cy + 100 * k);
}

int32_t Lit(const polyra::vcTSurface& s)
{
    int32_t n = 0;
    for (uint32_t p : polyra::testing::SurfacePixels(s))
        n += (p & 0xFFFFFFu) != 0;
    return n;
}

TEST(TexnikoSectionPaint, TheComputedCulvertPaintsAsTheGoldenSectionAndStaysAsItWas)
{
    TEmbankedRoad a(60);
    TOrzTexnikoData d;
    d.fName = "Κιβωτοειδής οχετός";
    d.fKmPos = 200;
    TTexnikoCalculator c{d, a.road};
    c.Terrain = &a.terrain;
    ASSERT_TRUE(c.CalcTexnikoAuto());
    ASSERT_FALSE(d.fGround.empty());
    ASSERT_FALSE(d.fPranes.empty());
    const std::string stored = WriteTexnikoRecord(d);


    polyra::vcTOffScreen off(320, 200);
    polyra::vcSetContext(&off);
    FitWindow(d);
    off.Surface->Fill(0xFF000000u, 1);
    polyra::vcSetLinePatternScale(3);
    c.DebugDrawSec();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*off.Surface, "culvert_section"));
    EXPECT_EQ(WriteTexnikoRecord(d), stored);
    // The caller's line state is as it was: the sections' patterns stay
    // inside.
    polyra::vcTState now;
    now.Load(polyra::vcsmLine);
    EXPECT_EQ(now.LinePatternScale, 3);
    // The inspector's picture is the same painting.
    off.Surface->Fill(0xFF000000u, 1);
    c.InspectorDrawSec();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*off.Surface, "culvert_section"));
}

TEST(TexnikoSectionPaint, WithoutGroundAndEmbankmentTheStructureIsPaintedAllTheSame)
{
    TOrzTexnikoData d;
    d.fState.fBottomL = {-10, 0, 50};
    d.fState.fBottomR = {10, 0, 49};
    d.fState.fAxisAltitude = 49.5;
    d.fState.fCalcLevel = 2;
    TProject project;
    TRoad road{&project};
    TTexnikoCalculator c{d, road};
    polyra::vcTOffScreen off(320, 200);
    polyra::vcSetContext(&off);
    FitWindow(d);
    off.Surface->Fill(0xFF000000u, 1);
    c.DebugDrawSec();
    EXPECT_GT(Lit(*off.Surface), 200);
}

}  // namespace
}  // namespace vialtro
