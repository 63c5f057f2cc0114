#include "bindings_fixture.h"

#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

TTerrainSet& SetOf(TProject& project) { return *dynamic_cast<TTerrainSet*>(project.TerrainSet.get()); }

// The terrain of the first project reached the script's way.
const std::string Prologue = "import VialtroRoot\nimport VialtroGraphics\nt = projects[0].horizontal.terrain.terrains[0]\n";

}  // namespace

TEST(ScriptTerrainModule, PointsAreReadAndWrittenThroughTheTerrain)
{
    TBindingsFixture f;
    TTerrain& t = *SetOf(f.AddProject()).Terrains[0];
    TTerrainPoint& p = t.NewPoint();
    p.FX = 1;
    p.FY = 2;
    p.FZ = 3;
    const RBindingsRun run = f.Run(Prologue +
                                   "writeLn(sizeof t.points)\n"
                                   "p = t.points[0]\n"
                                   "writeLn(p.position.z)\n"
                                   "p.position.x = 7\n"
                                   "p.name = 'A1'\n"
                                   "p.enabled = false\n"
                                   "writeLn(p.index)\n");
    EXPECT_EQ(run.Error, "");
    EXPECT_EQ(run.Output, "1\r\n3.0\r\n0\r\n");
    EXPECT_EQ(t.PointList[0].FX, 7);
    EXPECT_EQ(std::string(t.PointList[0].FName), "A1");
    EXPECT_FALSE(t.PointList[0].GetEnabled());
}

namespace {

// Points at (x, y, z) added to the terrain.
void AddPoints(TTerrain& t, std::initializer_list<std::array<double, 3>> points)
{
    for (const auto& xyz : points) {
        TTerrainPoint& p = t.NewPoint();
        p.FX = xyz[0];
        p.FY = xyz[1];
        p.FZ = xyz[2];
    }
}

}  // namespace

// The stored vertices run clockwise, so the plane of a flat triangle faces
// down whichever way its points were given.
TEST(ScriptTerrainModule, ThePlaneOfAFlatTriangleIsTheSameInEveryPointOrder)
{
    const char* orders[] = {"0, 1, 2", "0, 2, 1", "1, 0, 2", "1, 2, 0", "2, 0, 1", "2, 1, 0"};
    for (const char* order : orders) {
        TBindingsFixture f;
        AddPoints(*SetOf(f.AddProject()).Terrains[0], {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
        const std::string o = order;
        const RBindingsRun run =
            f.Run(Prologue + "p = t.points\nr = t.newTriangle(p[" + o.substr(0, 1) + "], p[" + o.substr(3, 1) +
                  "], p[" + o.substr(6, 1) + "])\nq = r.getPlane()\nwriteLn([q.x, q.y, q.z, q.w])\n");
        EXPECT_EQ(run.Error, "") << order;
        EXPECT_EQ(run.Output, "[0.0, 0.0, -1.0, 0.0]\r\n") << order;
    }
}

TEST(ScriptTerrainModule, HeightsOutsideTheTrianglesAreEmptyNotZero)
{
    TBindingsFixture f;
    AddPoints(*SetOf(f.AddProject()).Terrains[0], {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}});
    const RBindingsRun run = f.Run(Prologue +
                                   "p = t.points\nt.newTriangle(p[0], p[1], p[2])\n"
                                   "writeLn(t.getHeight(1, 1))\nwriteLn(t.getHeight(50, 50) == nil)\n"
                                   "writeLn(t.getSlope(50, 50) == nil)\n"
                                   "v = Vector2()\nv.x = 1\nv.y = 1\nwriteLn(sizeof t.getHeights([v]))\n");
    EXPECT_EQ(run.Error, "");
    EXPECT_EQ(run.Output, "1.0\r\ntrue\r\ntrue\r\n0\r\n");
}
