/*
 * Runs short scripts against terrains built in C++ and compares the printed output, the error
 * message and the terrain left behind. A test fills a terrain through SetOf and AddPoints, puts
 * Prologue before its script so that t names the first terrain of the first project, and hands the
 * text to the fixture's Run. Output written before an error still counts, so many cases check
 * both. Tables of cases either build a fixture per case or share one, and where it is shared a
 * case sees what earlier ones changed.
 */
#include "bindings_fixture.h"

#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// The project holds its set through a base type, hence the cast. The reference is borrowed from
// the project and is good only while the project lives.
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
    // A real prints with a decimal and an integer without, so the height reads 3.0 while the count
    // and the index are bare. Lines end in CR LF.
    EXPECT_EQ(run.Output, "1\r\n3.0\r\n0\r\n");
    // Looked up again in the terrain, because the script's writes must reach the stored point and
    // not a copy the script holds.
    EXPECT_EQ(t.PointList[0].FX, 7);
    EXPECT_EQ(std::string(t.PointList[0].FName), "A1");
    EXPECT_FALSE(t.PointList[0].GetEnabled());
}

namespace {

// Points at (x, y, z) added to the terrain.
void AddPoints(TTerrain& t, std::initializer_list<std::array<double, 3>> points)
{
    // The scripts rely on the list order: the first triple becomes p[0] in an empty terrain, the
    // second p[1], and so on.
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
        // A new fixture for each order keeps triangles of earlier orders out of the terrain.
        TBindingsFixture f;
        AddPoints(*SetOf(f.AddProject()).Terrains[0], {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
        // The digits stand at offsets 0, 3 and 6 of the text: "0, 2, 1" becomes newTriangle(p[0],
        // p[2], p[1]).
        const std::string o = order;
        const RBindingsRun run =
            f.Run(Prologue + "p = t.points\nr = t.newTriangle(p[" + o.substr(0, 1) + "], p[" + o.substr(3, 1) +
                  "], p[" + o.substr(6, 1) + "])\nq = r.getPlane()\nwriteLn([q.x, q.y, q.z, q.w])\n");
        EXPECT_EQ(run.Error, "") << order;
        // The normal (0, 0, -1) points down. The last term is zero because the triangle lies in
        // the plane z = 0, which passes through the origin.
        EXPECT_EQ(run.Output, "[0.0, 0.0, -1.0, 0.0]\r\n") << order;
    }
}

TEST(ScriptTerrainModule, HeightsOutsideTheTrianglesAreEmptyNotZero)
{
    TBindingsFixture f;
    // The ground lies at height 1, so a real height cannot be mistaken for a zero. The place (1,
    // 1) is inside the triangle, as 1 + 1 is less than 10, and (50, 50) is far outside.
    AddPoints(*SetOf(f.AddProject()).Terrains[0], {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}});
    const RBindingsRun run = f.Run(Prologue +
                                   "p = t.points\nt.newTriangle(p[0], p[1], p[2])\n"
                                   "writeLn(t.getHeight(1, 1))\nwriteLn(t.getHeight(50, 50) == nil)\n"
                                   "writeLn(t.getSlope(50, 50) == nil)\n"
                                   "v = Vector2()\nv.x = 1\nv.y = 1\nwriteLn(sizeof t.getHeights([v]))\n");
    EXPECT_EQ(run.Error, "");
    // The closing 0 is the length of a profile along one vertex: a single place gives no entries,
    // even though it lies on the triangle.
    EXPECT_EQ(run.Output, "1.0\r\ntrue\r\ntrue\r\n0\r\n");
}

// A fan of three triangles around point 0 at the centre.
TEST(ScriptTerrainModule, DeletingAPointTakesTheTrianglesThatUseIt)
{
    TBindingsFixture f;
    TTerrain& t = *SetOf(f.AddProject()).Terrains[0];
    // Point 4 is in no triangle and is the only one with a height other than zero. A sum of 5.0
    // after the deletion therefore shows that it survived.
    AddPoints(t, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {-10, -10, 0}, {20, 20, 5}});
    const RBindingsRun run = f.Run(Prologue +
                                   "p = t.points\n"
                                   "t.newTriangle(p[0], p[1], p[2])\nt.newTriangle(p[0], p[2], p[3])\n"
                                   "t.newTriangle(p[0], p[3], p[1])\n"
                                   "last = p[4]\n"
                                   "writeLn([sizeof t.points, sizeof t.triangles])\n"
                                   "t.deletePoint(p[0])\n"
                                   "writeLn([sizeof t.points, sizeof t.triangles])\n"
                                   "z = 0.0\nfor q in t.points do\n  z += q.position.z\nwriteLn(z)\n"
                                   "writeLn(last.position.z)\n");
    // All three triangles use point 0, so they go with it: 5 points and 3 triangles become 4 and
    // 0. The variable last stands for index 4, while the remaining indices run from 0 to 3.
    EXPECT_EQ(run.Output, "[5, 3]\r\n[4, 0]\r\n5.0\r\n");
    // The value read before the deletion stands for an index the terrain
    // no longer has.
    EXPECT_EQ(run.Error, "Object no longer exists");
}

TEST(ScriptTerrainModule, TerrainsAreAddedAndDeletedButNeverTheLastOne)
{
    TBindingsFixture f;
    TTerrainSet& set = SetOf(f.AddProject());
    TTerrainSet& other = SetOf(f.AddProject());
    // The names s and o are sets of two different projects, so a terrain of o is never one of s.
    const std::string sets = "import VialtroRoot\ns = projects[0].horizontal.terrain\n"
                             "o = projects[1].horizontal.terrain\n";
    // Even with a terrain of another set the only terrain stays.
    EXPECT_EQ(f.Run(sets + "s.deleteTerrain(o.terrains[0])\n").Error, "Cannot delete last terrain");
    // With two terrains in s the foreign one is refused for its owner. With one terrain, as above,
    // the count is the reason given, so the count is tested before the ownership.
    const RBindingsRun run = f.Run(sets + "u = s.newTerrain()\nwriteLn(sizeof s.terrains)\n"
                                          "s.deleteTerrain(s.terrains[0])\nwriteLn(sizeof s.terrains)\n"
                                          "s.newTerrain()\ns.deleteTerrain(o.terrains[0])\n");
    EXPECT_EQ(run.Output, "2\r\n1\r\n");
    EXPECT_EQ(run.Error, "Terrain not owned by TerrainSet");
    // The count goes from 1 to 2, back to 1 and to 2 again; the refused deletion at the end
    // changes nothing.
    EXPECT_EQ(set.Count(), 2);
    // The script deleted the terrain that was first, so the current one must be a terrain still in
    // the list, here its new first.
    EXPECT_EQ(set.CurrentTerrain, set.Terrains[0].get());
    EXPECT_EQ(other.Count(), 1);
}

TEST(ScriptTerrainModule, TrianglesAndLinesTakeOnlyPointsOfTheirTerrain)
{
    TBindingsFixture f;
    TTerrainSet& set = SetOf(f.AddProject());
    AddPoints(*set.Terrains[0], {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}});
    AddPoints(*set.NewTerrain(), {{0, 0, 0}});
    // The foreign terrain o belongs to the same set as t, so being in the same project is not
    // enough for a point to be accepted. The triangle r uses points 0, 1 and 2 and leaves point 3
    // free for the cases.
    const std::string both = Prologue + "o = projects[0].horizontal.terrain.terrains[1]\np = t.points\n"
                                        "r = t.newTriangle(p[0], p[1], p[2])\n";
    // Text runs after the common beginning. Output is what it prints before it ends or fails, and
    // an empty Error means that it ran to its end.
    struct RCase {
        const char* Text;
        const char* Output;
        const char* Error;
    } cases[] = {
        {"writeLn(sizeof r.points)\nx = r.points[3]", "3\r\n", "List index out of bounds [0..2]: 3"},
        {"t.newTriangle(p[0], p[1], o.points[0])", "", "One or more points are not owned by terrain"},
        {"r.points[0] = o.points[0]", "", "Point not owned by triangle's terrain"},
        {"t.deletePoint(o.points[0])", "", "Point not owned by terrain"},
        {"l = t.newLine(1)\nl.insertPoint(1, p[0])", "", "List index out of bounds [0..0]: 1"},
        {"l = t.newLine(1)\nl.insertPoint(0, o.points[0])", "", "Point not owned by line's terrain"},
        {"l = t.newLine(1)\nl.insertPoint(0, p[0])\nl.appendPoint(p[1])\nl.points[0] = p[3]\n"
         "writeLn([l.points[0].index, l.points[1].index, l.points[2].index])\nl.deletePoint(3)",
         "[3, 0, 1]\r\n", "List index out of bounds [0..2]: 3"},
        {"r.points[0] = p[3]\nwriteLn(sizeof t.triangles)\nwriteLn(r.getPlane().z)", "1\r\n-1.0\r\n", ""},
        {"c = t.newContour(true, 12.5)\nwriteLn([c.major, c.z, c.index])\nt.deleteContour(c)\n"
         "writeLn(sizeof t.contours)",
         "[true, 12.5, 0]\r\n0\r\n", ""},
    };
    for (const RCase& c : cases) {
        // The cases move corners and make lines or contours, so each gets its own project, with
        // four points in the first terrain and one in the second.
        TBindingsFixture g;
        TTerrainSet& s = SetOf(g.AddProject());
        AddPoints(*s.Terrains[0], {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}});
        AddPoints(*s.NewTerrain(), {{0, 0, 0}});
        const RBindingsRun run = g.Run(both + c.Text + "\n");
        // A new line has no points, so only position 0 is open to insertPoint. In the line case,
        // inserting p[0] and appending p[1] gives 0, 1; assigning p[3] to l.points[0] then puts it
        // in front and replaces nothing, which gives 3, 0, 1 and the bounds [0..2].
        EXPECT_EQ(run.Output, c.Output) << c.Text;
        // Assigning r.points[0] does replace the corner, and the terrain still has one triangle.
        // Point 3 lies across the edge from point 0, which reverses the turning direction of the
        // corners, yet the plane must still face down with z = -1.
        EXPECT_EQ(run.Error, c.Error) << c.Text;
    }
}

TEST(ScriptTerrainModule, TheHeightProfileNamesTheGivenVerticesAndTheCrossings)
{
    TBindingsFixture f;
    // The height equals x at all four points, so the expected z of a profile entry is simply its
    // x.
    AddPoints(*SetOf(f.AddProject()).Terrains[0], {{0, 0, 0}, {10, 0, 10}, {0, 10, 0}, {10, 10, 10}});
    const RBindingsRun run = f.Run(Prologue +
                                   "p = t.points\nt.newTriangle(p[0], p[1], p[2])\nt.newTriangle(p[1], p[3], p[2])\n"
                                   "a = Vector2()\na.x = 2\na.y = 2\nb = Vector2()\nb.x = 8\nb.y = 8\n"
                                   "for d in t.getHeights([a, b]) do\n"
                                   "  writeLn([d.specified, d.position.x, d.position.y, d.position.z])\n");
    EXPECT_EQ(run.Error, "");
    // The two triangles share the edge from (10, 0) to (0, 10), where x + y = 10. The way from (2,
    // 2) to (8, 8) crosses it at (5, 5), and that entry alone is marked as not specified.
    EXPECT_EQ(run.Output, "[true, 2.0, 2.0, 2.0]\r\n[false, 5.0, 5.0, 5.0]\r\n[true, 8.0, 8.0, 8.0]\r\n");
}

// A coordinate an expression reads (p.position.z + 1, a comparison, a sum)
// is taken straight from the point, without the bound position and
// coordinate a member read makes: it must see what was written, raise what
// the member read raises once the point is gone, and leave every other
// member to the member read.
TEST(ScriptTerrainModule, ACoordinateReadStraightFromThePointAgreesWithItsBoundValues)
{
    // One terrain serves all the cases, so their order matters: the deletion comes last because
    // the others need three points.
    TBindingsFixture f;
    TTerrain& t = *SetOf(f.AddProject()).Terrains[0];
    AddPoints(t, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    struct RCase {
        std::string Script;
        std::string Output;
        std::string Error;
    };
    // In the first case q is bound to the point, so writing q.x = 10 shows up when p.position.x is
    // read. In the last case p stands for index 2, and after the deletion only 0 and 1 are left.
    const RCase cases[] = {
        {"p = t.points[0]\np.position.z = 7\nwriteLn(p.position.z + 0.5)\nq = p.position\nq.x = 10\n"
         "s = 0.0\ns += p.position.x\nwriteLn(s)\n",
         "7.5\r\n10.0\r\n", ""},
        {"a = t.points[1]\nb = t.points[2]\nwriteLn(a.position.y < b.position.y)\nwriteLn(b.position.x - a.position.x)\n"
         "writeLn(a.index + 1)\n",
         "true\r\n3.0\r\n2\r\n", ""},
        {"p = t.points[1]\nwriteLn(p.position.w + 1)\n", "", "Unknown identifier: 'w'"},
        {"p = t.points[2]\nt.deletePoint(t.points[0])\ns = 0.0\ns += p.position.x\n", "", "Object no longer exists"},
    };
    for (const RCase& c : cases) {
        const RBindingsRun run = f.Run(Prologue + c.Script);
        EXPECT_EQ(run.Output, c.Output) << c.Script;
        EXPECT_EQ(run.Error, c.Error) << c.Script;
    }
    // Only the last case deletes a point, which takes the count from 3 to 2.
    EXPECT_EQ(t.PointCount(), 2);
}

// A terrain point takes only finite coordinates: a NaN height went into the
// terrain, and every section cut through it afterwards took it for ground.
// A refused write leaves the point as it was, also a whole position of
// which only one coordinate is bad.
TEST(ScriptTerrainModule, APointRefusesACoordinateThatIsNotAFiniteNumber)
{
    TBindingsFixture f;
    TTerrain& t = *SetOf(f.AddProject()).Terrains[0];
    AddPoints(t, {{1, 2, 3}});
    struct RCase {
        std::string Script;
        std::string Error;
    };
    // The case with v has good x and y values and a bad z. Writing them one after another would
    // leave 5 and 6 in the point before z is refused, which the comparison with 1, 2 and 3 would
    // catch.
    const RCase cases[] = {
        {"p.position.z = Math::nan\n", "Terrain point z must be a finite number (not nan)"},
        {"p.position.z = Math::infinity\n", "Terrain point z must be a finite number (not inf)"},
        {"p.position.x = Math::negInfinity\n", "Terrain point x must be a finite number (not -inf)"},
        {"p.position.y = 0.0 / 0.0\n", "Terrain point y must be a finite number (not nan)"},
        {"v: Vector3\nv.x = 5\nv.y = 6\nv.z = Math::nan\np.position = v\n",
         "Terrain point z must be a finite number (not nan)"},
        {"q = t.newPoint()\nq.position.z = Math::nan\n", "Terrain point z must be a finite number (not nan)"},
        {"c = t.newContour(true, Math::nan)\n", "Contour height must be a finite number (not nan)"},
    };
    // The terrain is shared, so a write that slipped through would also show in the cases after
    // it.
    for (const RCase& c : cases) {
        const RBindingsRun run = f.Run(Prologue + "import Math\np = t.points[0]\n" + c.Script);
        EXPECT_EQ(run.Error, c.Error) << c.Script;
        EXPECT_EQ(t.PointList[0].FX, 1) << c.Script;
        EXPECT_EQ(t.PointList[0].FY, 2) << c.Script;
        EXPECT_EQ(t.PointList[0].FZ, 3) << c.Script;
        // This takes in the point that the script itself made with newPoint, whose height was
        // refused after the point existed.
        for (int32_t i = 0; i < t.PointCount(); ++i)
            EXPECT_TRUE(std::isfinite(t.PointList[i].FZ)) << c.Script;
        // The contour must be refused before it joins the terrain, so none may be left.
        EXPECT_EQ(t.ContourCount(), 0) << c.Script;
    }
    // A finite height is taken.
    const RBindingsRun run = f.Run(Prologue + "p = t.points[0]\np.position.z = -12.5\n");
    EXPECT_EQ(run.Error, "");
    // The value -12.5 is exact in binary, so plain equality will do. It also shows that heights
    // below zero are accepted.
    EXPECT_EQ(t.PointList[0].FZ, -12.5);
}

// A loop over a terrain's points finds the terrain once and reads each
// point without asking the count first: a body that deletes points, or
// the terrain itself, must still meet the errors of the element access,
// never a point past the end or a terrain that is gone.
TEST(ScriptTerrainModule, ALoopWhoseBodyDeletesPointsOrTheTerrainRaisesTheAccessError)
{
    struct RCase {
        std::string Script;
        std::string Output;
        std::string Error;
    };
    // The scripts delete the second terrain, since a set refuses to give up its only one.
    const std::string two = "import VialtroRoot\ns = projects[0].horizontal.terrain\nu = s.terrains[1]\n";
    // In the first case four points become three, then two; the third pass asks for index 2 when
    // only 0 and 1 remain. In the second case q is fetched before its terrain goes, so reading its
    // position must fail and print nothing. The third reads the same point before and after the
    // deletion.
    const RCase cases[] = {
        {Prologue + "for q in t.points do\n  t.deletePoint(t.points[0])\n  writeLn(sizeof t.points)\n",
         "3\r\n2\r\n", "List index out of bounds [0..1]: 2"},
        {two + "for q in u.points do\n  s.deleteTerrain(u)\n  writeLn(q.position.z)\n", "", "Object no longer exists"},
        {two + "p = u.points[1]\nwriteLn(p.position.y)\ns.deleteTerrain(u)\nwriteLn(p.position.y)\n", "12.0\r\n",
         "Object no longer exists"},
    };
    for (const RCase& c : cases) {
        // The cases delete points or a terrain, so none may start from what another left.
        TBindingsFixture f;
        TTerrainSet& set = SetOf(f.AddProject());
        AddPoints(*set.Terrains[0], {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}});
        AddPoints(*set.NewTerrain(), {{0, 11, 5}, {1, 12, 6}, {2, 13, 7}});
        const RBindingsRun run = f.Run(c.Script);
        EXPECT_EQ(run.Output, c.Output) << c.Script;
        EXPECT_EQ(run.Error, c.Error) << c.Script;
    }
}
