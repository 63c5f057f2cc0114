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
const std::string Prologue = "import VialtroRoot\nt = projects[0].horizontal.terrain.terrains[0]\n";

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
