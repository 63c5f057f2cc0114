// After a road edit only the culverts that the edit reached are computed
// again: each culvert must end as a calculation of all of them leaves it.
#include "analysis/culverts/tests/winding_culvert_road.h"
#include "analysis/culverts/texniko_record.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
namespace {

constexpr int Culverts = 200;

// A winding 10 km road of 22 vertices with a box culvert every 50 m.
culvert_test::TWindingRoadShape Shape()
{
    culvert_test::TWindingRoadShape shape;
    shape.Vertices = 22;
    shape.GridSide = 150;
    shape.GridSpacing = 80;
    shape.Culverts = Culverts;
    shape.First = 25;
    shape.Step = 50;
    shape.LandTake = false;
    return shape;
}

struct TCulvertRoad : culvert_test::TWindingCulvertRoad {
    TCulvertRoad() : TWindingCulvertRoad(Shape()) { Road->Calculate(); }

    TOrzTexnikoItem& Item(int i) { return static_cast<TOrzTexnikoItem&>(*Road->Texnika[static_cast<size_t>(i)]); }

    // Every culvert's record and every point of the lines they cut.
    std::vector<std::string> State()
    {
        std::vector<std::string> out;
        for (int i = 0; i < Culverts; ++i)
            out.push_back(WriteTexnikoRecord(Item(i).Data()));
        for (const auto& line : Road->ParLinesList) {
            std::string points = std::to_string(line->ID) + ":";
            for (const auto& p : line->ParPoints)
                for (double v : {p->_Xth, p->_W, p->_X, p->_Y})
                    points += std::to_string(v) + ",";
            out.push_back(points);
        }
        return out;
    }
    // The road calculated with every culvert computed again.
    std::vector<std::string> FullState()
    {
        Road->TexnikaBasis.reset();
        Road->Calculate();
        return State();
    }
    int Complete()
    {
        int n = 0;
        for (int i = 0; i < Culverts; ++i)
            n += Item(i).CalcLevel() == 3;
        return n;
    }
    void MoveVertices(int From, int To, double Dx, double Dy)
    {
        for (int i = From; i <= To; ++i) {
            Road->iPI(i)->X += Dx;
            Road->iPI(i)->Y += Dy;
        }
    }
};

// A culvert that was not computed again keeps a slope no calculation gives.
constexpr double Marked = 12345;
void Mark(TOrzTexnikoItem& t) { t.EditData().fState.fSlope = Marked; }
bool ComputedAgain(const TOrzTexnikoItem& t) { return t.Data().fState.fSlope != Marked; }

TEST(TexnikaBatch, CulvertsAnEditReachedEndAsTheCalculationOfAllOfThemLeavesThem)
{
    struct TCase {
        const char* Name;
        int From, To;  // vertices moved, counted from the end when negative
        double Dx, Dy;
    };
    const TCase cases[] = {
        {"the last vertex", -1, -1, 6, -4},
        {"the first vertex", 0, 0, -5, 3},
        {"a middle vertex", 10, 10, 4, 3},
        {"every vertex", 0, -1, 3, 2},
    };
    TCulvertRoad r;
    ASSERT_GE(r.Complete(), Culverts * 9 / 10);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int n = r.Road->PICount();
        r.MoveVertices(c.From < 0 ? n + c.From : c.From, c.To < 0 ? n + c.To : c.To, c.Dx, c.Dy);
        r.Road->Calculate();
        ASSERT_TRUE(r.Road->Calculated);
        const std::vector<std::string> edited = r.State();
        EXPECT_GE(r.Complete(), Culverts * 9 / 10);
        const std::vector<std::string> full = r.FullState();
        ASSERT_EQ(edited.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i)
            EXPECT_EQ(edited[i], full[i]) << (i < Culverts ? "culvert " : "line ") << i;
    }
}

TEST(TexnikaBatch, CulvertsFarFromAnEditAtTheEndAreNotComputedAgain)
{
    TCulvertRoad r;
    for (int i = 0; i < Culverts; ++i)
        Mark(r.Item(i));
    r.MoveVertices(r.Road->PICount() - 1, r.Road->PICount() - 1, 6, -4);
    r.Road->Calculate();
    ASSERT_TRUE(r.Road->Calculated);
    int again = 0;
    for (int i = 0; i < Culverts; ++i)
        again += ComputedAgain(r.Item(i));
    // The last vertex's curve group and the straight after it.
    EXPECT_TRUE(ComputedAgain(r.Item(Culverts - 1)));
    EXPECT_FALSE(ComputedAgain(r.Item(0)));
    EXPECT_FALSE(ComputedAgain(r.Item(Culverts / 2)));
    EXPECT_LE(again, Culverts / 8);
    // The same calculation again changes nothing a culvert reads.
    for (int i = 0; i < Culverts; ++i)
        Mark(r.Item(i));
    r.Road->Calculate();
    for (int i = 0; i < Culverts; ++i)
        EXPECT_FALSE(ComputedAgain(r.Item(i))) << i;
}

// What no station range describes reaches every culvert: the grade line,
// the ground, the road set's start chainage; and the menu's recalculation
// of all culverts computes every one.
TEST(TexnikaBatch, AChangeOfTheGradeLineTheGroundOrTheStartChainageReachesEveryCulvert)
{
    TCulvertRoad r;
    const std::vector<std::function<void()>> changes = {
        [&] { r.Grade->NewPoint(5000.5, r.Grade->ValueAt(5000.5) + 0.5); },
        [&] {
            auto* set = static_cast<TTerrainSet*>(r.Project.TerrainSet.get());
            auto terrain = std::make_unique<TTerrain>(set);
            terrain_test::GridNetwork(*terrain, 150, 80,
                                      [](double x, double y) { return culvert_test::HillyGround(x, y) - 1; },
                                      [](int, int) { return false; });
            terrain->CalculateExtents();
            set->CurrentTerrain = terrain.get();
            set->Terrains.push_back(std::move(terrain));
        },
        [&] { r.Road->GetRoadSet()->Options.StartKilometer += 1000; },
        [&] { r.Road->RecalcAllTexnika(); },
    };
    for (size_t k = 0; k < changes.size(); ++k) {
        SCOPED_TRACE(k);
        for (int i = 0; i < Culverts; ++i)
            Mark(r.Item(i));
        changes[k]();
        if (k + 1 < changes.size())
            r.Road->Calculate();
        for (int i = 0; i < Culverts; i += 7)
            EXPECT_TRUE(ComputedAgain(r.Item(i))) << i;
    }
}

}  // namespace
}  // namespace vialtro
