// Heights at plan points: the hint road asked first and alone when it
// answers, the first calculated road otherwise; drawing lines taking the
// roads' or the terrain's heights; road ends on another road's axis; the
// roads a loaded project marked for calculation.
#include "document/project.h"
#include "graphics/drawing_line.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace vialtro;

namespace {

// Fixture that swaps the process-wide registry and road services for test ones. Saved and
// SavedServices are initialised before the constructor body overwrites the globals, so the
// destructor can put the originals back. ZAtPoint captures this, so the fixture must stay at one
// address while the lambda is installed.
struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    TRoadServices SavedServices = RoadServices();
    std::unique_ptr<TProject> Project;
    // Calls of ZAtPoint per road. Reading a road that was never asked inserts a zero, so the tests
    // can compare with 0 directly.
    std::map<const TRoad*, int> Asked;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        // A road's surface: 10 m either side of its axis, at the height of
        // 100 plus its x.
        RoadServices().ZAtPoint = [this](const TRoad& road, double x, double y) {
            const TRealPoint P{x, y};
            ++Asked[&road];
            double d = 0;
            const double s = road.KmPosOfPoint(P, d);
            // Exactly 10 m off still has a height. The point (300, 2) beside an axis along y = 0
            // gives 100 + 300 = 400, whatever its offset.
            return s == Undefined || std::fabs(d) > 10 ? Undefined : 100 + P.xi;
        };
    }
    ~TPlanProject()
    {
        // The project goes first, while the registry and services it was built with are still
        // installed.
        Project.reset();
        RoadServices() = SavedServices;
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    // Adds a two-vertex road to the plan. The order of calls matters to tests that depend on list
    // order; with calculate false the road has its vertices but no calculated axis.
    TRoad& Straight(double x0, double y0, double x1, double y1, bool calculate = true)
    {
        TRoad& road = *Plan().NewRoad(true);
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y1}}) {
            TRoadPI* pi = road.NewPI();
            pi->X = x;
            pi->Y = y;
        }
        if (calculate)
            road.Calculate();
        return road;
    }
};

}  // namespace

// The point lies 2 m from a and 3 m from b, so either could answer. Since a was added first, a
// zero count for it shows that the hint overrides list order.
TEST(PlanHeights, HintRoadThatHasTheHeightIsTheOnlyRoadAsked)
{
    TPlanProject pp;
    TRoad& a = pp.Straight(0, 0, 1000, 0);
    TRoad& b = pp.Straight(0, 5, 1000, 5);
    TRoad* hint = &b;
    double z = 0;
    EXPECT_TRUE(pp.Plan().GetRoadZAtPoint({300, 2}, z, hint));
    EXPECT_DOUBLE_EQ(z, 400);
    EXPECT_EQ(hint, &b);
    EXPECT_EQ(pp.Asked[&a], 0);
}

// The hint is 500 m away and yields Undefined. The uncalculated road passes right through the
// point yet is skipped; a and b are both 3 m off, so a wins by being earlier, and the hint is
// moved to it.
TEST(PlanHeights, HintWithoutTheHeightGivesWayToTheFirstCalculatedRoadInListOrder)
{
    TPlanProject pp;
    TRoad& far = pp.Straight(0, 500, 1000, 500);
    TRoad& uncalculated = pp.Straight(0, 0, 1000, 0, false);
    TRoad& a = pp.Straight(0, 3, 1000, 3);
    TRoad& b = pp.Straight(0, -3, 1000, -3);
    TRoad* hint = &far;
    double z = 0;
    EXPECT_TRUE(pp.Plan().GetRoadZAtPoint({200, 0}, z, hint));
    EXPECT_DOUBLE_EQ(z, 300);
    EXPECT_EQ(hint, &a);
    EXPECT_EQ(pp.Asked[&uncalculated], 0);
    EXPECT_EQ(pp.Asked[&b], 0);
    // Off every road: no height, the hint stays and Z is undefined.
    EXPECT_FALSE(pp.Plan().GetRoadZAtPoint({200, 200}, z, hint));
    // z still held 300 from the call before, so this shows that a failed search overwrites it.
    EXPECT_EQ(z, Undefined);
    EXPECT_EQ(hint, &a);
}

TEST(PlanHeights, DrawingLineVerticesTakeTheRoadsOrTerrainHeightOrKeepTheirOwn)
{
    for (const bool terrain : {false, true}) {
        SCOPED_TRACE(terrain);
        // A fresh project and line for each pass keep the heights written by one from reaching the
        // other.
        TPlanProject pp;
        TRoad& road = pp.Straight(0, 0, 1000, 0);
        RoadServices().TerrainZAtXY = [](TProject&, double x, double y, double& z) {
            if (y > 100)
                return false;
            z = 50 + y;
            return true;
        };
        TDrawingLine line(nullptr);
        // The heights 7, 8 and 9 differ from every expected new value. The second vertex is 300 m
        // off the road and past the terrain's limit of y = 100, so it keeps 8 in both passes.
        line.AddPoint(-1, 100, 2, 7, false);
        line.AddPoint(-1, 200, 300, 8, false);
        line.AddPoint(-1, 300, -4, 9, false);
        const std::vector<TCloneable*> sel = {&road, &line};
        EXPECT_TRUE(terrain ? pp.Plan().UpdateSelectedZFromTerrain(sel) : pp.Plan().UpdateSelectedZFromRoads(sel));
        EXPECT_DOUBLE_EQ(line.GetPointZ(0), terrain ? 52 : 200);
        EXPECT_DOUBLE_EQ(line.GetPointZ(1), 8);
        EXPECT_DOUBLE_EQ(line.GetPointZ(2), terrain ? 46 : 400);
        // Without a drawing line the answer is false.
        const std::vector<TCloneable*> roadsOnly = {&road};
        EXPECT_FALSE(terrain ? pp.Plan().UpdateSelectedZFromTerrain(roadsOnly)
                             : pp.Plan().UpdateSelectedZFromRoads(roadsOnly));
    }
}

TEST(PlanHeights, RoadEndsOnAnotherRoadOnlyWithinTheToleranceOfItsAxis)
{
    // Road a runs along y = 0 from x = 0 to 1000 and the tolerance is 0.5. The last case starts
    // only 0.1 off the line of that axis but 10 m past its end, so sideways distance alone is not
    // enough.
    struct TCase {
        const char* Name;
        double X0, Y0, X1, Y1;
        bool Ends;
    } cases[] = {
        {"first vertex near", 500, 0.4, 500, 300, true},
        {"last vertex near", 500, 300, 500, -0.4, true},
        {"both off", 500, 30, 500, 300, false},
        {"beyond the road's end", 1010, 0.1, 1300, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPlanProject pp;
        TRoad& a = pp.Straight(0, 0, 1000, 0);
        TRoad& b = pp.Straight(c.X0, c.Y0, c.X1, c.Y1);
        EXPECT_EQ(pp.Plan().RoadBEndsOnRoadA(a, b, 0.5), c.Ends);
    }
}

TEST(PlanHeights, LoadedRoadsMarkedForCalculationAreCalculatedAndUnmarked)
{
    TPlanProject pp;
    TRoad& marked = pp.Straight(0, 0, 1000, 0, false);
    TRoad& other = pp.Straight(0, 50, 1000, 50, false);
    marked.NeedRecalc = true;
    // Set beforehand so that the later false proves Initialize cleared it.
    marked.PinakakiMetricsReady = true;
    pp.Plan().Initialize();
    EXPECT_TRUE(marked.Calculated);
    EXPECT_FALSE(marked.NeedRecalc);
    EXPECT_FALSE(marked.PinakakiMetricsReady);
    // Being uncalculated is not enough: without NeedRecalc, Initialize leaves the road alone.
    EXPECT_FALSE(other.Calculated);
}
