// The road model's data model, sections and build stages.
#include "view3d/road/road_model.h"

#include "view3d/road/tests/road_model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using namespace vialtro::testing_road;
using polyra::vcTVector3;


TEST(RoadModelMaterials, FamilyCodesOutsideTheTableAreUnknownAndBlue)
{
    // Codes 0, 1 and 16 share dirt, 3 and 4 grass, and 13, 17 and 18 overlay. The last four rows
    // probe two gaps inside the range, a negative code and one past 18; these must come back as
    // unknown instead of failing.
    const std::pair<int32_t, TCSectionMaterial> table[] = {
        {0, TCSectionMaterial::mtDirt},     {1, TCSectionMaterial::mtDirt},     {16, TCSectionMaterial::mtDirt},
        {2, TCSectionMaterial::mtGround},   {3, TCSectionMaterial::mtGrass},    {4, TCSectionMaterial::mtGrass},
        {6, TCSectionMaterial::mtAsphalt},  {8, TCSectionMaterial::mtSolid},    {12, TCSectionMaterial::mtWall},
        {13, TCSectionMaterial::mtOverlay}, {17, TCSectionMaterial::mtOverlay}, {18, TCSectionMaterial::mtOverlay},
        {5, TCSectionMaterial::mtUnknown},  {14, TCSectionMaterial::mtUnknown}, {-1, TCSectionMaterial::mtUnknown},
        {19, TCSectionMaterial::mtUnknown}};
    for (auto [family, material] : table)
        EXPECT_EQ(MaterialOfFamily(family), material) << family;
    const vcTVector3 c = GetColorFromMaterial(TCSectionMaterial::mtUnknown);
    EXPECT_EQ(c.X, 0.2);
    EXPECT_EQ(c.Y, 0.1);
    EXPECT_EQ(c.Z, 1.0);
}

TEST(RoadModelTasks, SideTriangleTaskAndRegistryLookups)
{
    TTestRoad road;
    road.Catalogue[6] = {6, "asphalt", 0x336699};
    TCSectionList L(&road, nullptr);
    // The constructor alone registers a first task with id 0, full red and no green, so index 0 is
    // taken before a section is read.
    ASSERT_EQ(L.SegmentTasks.size(), 1u);
    EXPECT_EQ(L.SegmentTasks[0].Id, 0);
    EXPECT_EQ(L.SegmentTasks[0].Color.X, 1.0);
    EXPECT_EQ(L.SegmentTasks[0].Color.Y, 0.0);
    EXPECT_FALSE(L.SegmentTasks[0].Name.empty());
    // Registering looks the code up before it adds one: a second 6 gives the same index, and 0
    // lands on the constructor's task. The colour 0x336699 has red in its high byte, so X is 0x33
    // / 255 = 0.2 and Z is 0x99 / 255 = 0.6.
    const int32_t a = L.RegisterTask(6);
    EXPECT_EQ(L.RegisterTask(6), a);
    EXPECT_EQ(L.RegisterTask(0), 0);  // a catalogue work of code 0 is drawn as a side triangle
    EXPECT_EQ(L.SegmentTasks[size_t(a)].Family, 6);
    EXPECT_DOUBLE_EQ(L.SegmentTasks[size_t(a)].Color.X, 0x33 / 255.0);
    EXPECT_DOUBLE_EQ(L.SegmentTasks[size_t(a)].Color.Z, 0x99 / 255.0);
    // Family 6 means asphalt in the table above, but registering leaves the Material field
    // unknown, so it must not be read as the final material at this point.
    EXPECT_EQ(L.SegmentTasks[size_t(a)].Material, TCSectionMaterial::mtUnknown);
    EXPECT_EQ(L.GetTaskByTaskId(6).Name, "asphalt");
    EXPECT_EQ(ThrownText([&] { L.GetTaskIndexByTaskId(77); }), "TaskId not found");
}

TEST(RoadModelFactories, UniqueIdsStartAtMinusOneAndOnlyDirectionOneKeepsTheOrder)
{
    TTestRoad road;
    TCSectionList L(&road, nullptr);
    L.GetCrossSections();
    EXPECT_EQ(L.GetUniqueId(), -1);
    EXPECT_EQ(L.GetUniqueId(), -2);
    // Direction 1 keeps 10, 11, 12. For -1, 0 and 2 alike the outer corners 10 and 12 change
    // places, which turns the winding round.
    for (int32_t dir : {1, -1, 0, 2}) {
        const TCSectionTriangle* t = L.NewTriangle(3, dir, 10, 11, 12);
        EXPECT_EQ(t->V[0], dir == 1 ? 10 : 12) << dir;
        EXPECT_EQ(t->V[2], dir == 1 ? 12 : 10) << dir;
    }
    const TCSectionEdge* e = L.NewEdge(1, 2, nullptr, nullptr);
    EXPECT_EQ(e->Index, 0);
    EXPECT_EQ(L.NewEdge(2, 3, nullptr, nullptr)->Index, 1);
}

TEST(RoadModelSet, LookupsAndEmptyBoundingBox)
{
    TIdentitySpace space;
    TCSectionListSet set(&space);
    // Without lists the box stays inverted, Min at the largest double and Max at its negative, so
    // the first point merged by minimum and maximum would set both.
    set.CalculateBoundingBox();
    EXPECT_EQ(set.BoundingBox.Min.X, DBL_MAX);
    EXPECT_EQ(set.BoundingBox.Max.Z, -DBL_MAX);
    TTestRoad road;
    set.NewCSectionList(4, &road);
    set.NewCSectionList(9, &road);
    // The ids are compared as a set: {9, 4} matches although 4 was created first, while a missing
    // or an additional id fails.
    EXPECT_TRUE(set.ConsistsOfRoads({9, 4}));
    EXPECT_FALSE(set.ConsistsOfRoads({9}));
    EXPECT_FALSE(set.ConsistsOfRoads({9, 4, 5}));
    EXPECT_EQ(set.GetCSectionListByRoadSetId(5), nullptr);
    EXPECT_FALSE(set.ContainsRoad(5));
    EXPECT_EQ(set.GetCSectionList(0)->RoadHorBuild, 7);
    // Invalidating one list raises the flag for that stream on the set it belongs to, and leaves
    // the R flag alone.
    set.GetCSectionList(1)->InvalidateStreamsE();
    EXPECT_TRUE(set.UpdateStreamsE);
    EXPECT_FALSE(set.UpdateStreamsR);
}

TEST(RoadModelSections, FilterPointsDropsGroundAtTheEnds)
{
    TTestRoad road;
    // Left to right; the profile is read right to left, so the ids of the
    // profile run (1, 1, 5, 5, 1, 1, 1) from its first point.
    road.AddSection(0, {{-3, 0, 1}, {-2, 0, 1}, {-1, 0, 1}, {0, 0, 5}, {1, 0, 5}, {2, 0, 1}, {3, 0, 1}}, 3);
    TCSectionList L(&road, nullptr);
    L.GetCrossSections();
    ASSERT_EQ(L.CSections.size(), 1u);
    // Two points carry 5, yet three remain, so one ground point outlives the filter with its id
    // changed to 5. It gives the last span of that work an end.
    ASSERT_EQ(L.CSections[0]->Points[0].size(), 3u);
    for (const TCSectionPoint& p : L.CSections[0]->Points[0])
        EXPECT_EQ(p.TaskId, 5);
    TCSection s(&L);
    for (int32_t id : {1, 1, 5, 5, 1, 1, 1})
        s.Points[0].push_back({id, 0, false, 0, 0});
    s.FilterPoints();
    ASSERT_EQ(s.Points[0].size(), 3u);
    for (const TCSectionPoint& p : s.Points[0])
        EXPECT_EQ(p.TaskId, 5);
    // Ground from end to end leaves no points, which is what lets a section of ground be dropped
    // as a whole.
    TCSection g(&L);
    for (int k = 0; k < 4; ++k)
        g.Points[0].push_back({1, 0, false, 0, 0});
    g.FilterPoints();
    EXPECT_TRUE(g.Points[0].empty());
}

TEST(RoadModelSections, ProfileOfGroundOnlyIsDroppedNotReadEmpty)
{
    TTestRoad road;
    road.AddSection(0, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 1}}, 1);
    road.AddSection(10, {{-3, 0, 1}, {0, 0, 1}, {3, 0, 1}}, 1);  // ground only
    road.AddSection(20, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 1}}, 1);
    TIdentitySpace space;
    TCSectionList L(&road, &space);
    Build(L);
    // With the section at 10 gone, the link of the first must skip to the one at 20. The 21 frames
    // fit one per metre from 0 to 20 with both ends counted.
    ASSERT_EQ(L.CSections.size(), 2u);
    EXPECT_EQ(L.CSections[0]->NextCSection, L.CSections[1].get());
    EXPECT_EQ(CheckModel(L), "");
    EXPECT_EQ(L.T3dFrames.size(), 21u);
}

TEST(RoadModelSections, RoadSetWithoutSectionsGivesAnEmptyModel)
{
    TTestRoad road;
    // The source does hold a section, but both its points are ground. Build still has to run
    // through: with a section count of 0 the test clipping adds nothing and returns before its
    // caps.
    road.AddSection(0, {{-3, 0, 1}, {3, 0, 1}}, 0);
    TIdentitySpace space;
    TCSectionList L(&road, &space);
    Build(L);
    EXPECT_TRUE(L.CSections.empty());
    EXPECT_TRUE(L.T3dFrames.empty());
    EXPECT_TRUE(L.CSectionTriangles.empty());
    EXPECT_EQ(CheckModel(L), "");
}

TEST(RoadModelSections, AxisOutsideTheDesignLineStopsTheBuild)
{
    TTestRoad road;
    road.AddSection(0, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    // Without valid 3D points the axis is sought at AxisCoordinate on the section's curve, which
    // AddSection laid from -3 to 3. 12.5 is outside, and the message gives it with two decimals
    // and the section's name.
    road.Sections[0].Points3DValid = false;
    road.Sections[0].Points3D.clear();
    road.Sections[0].AxisCoordinate = 12.5;
    TCSectionList L(&road, nullptr);
    EXPECT_EQ(ThrownText([&] { L.GetCrossSections(); }),
              "Axis coordinate 12.50 outside curve bounds at cross section CS0");
}

TEST(RoadModelSections, PointFromDistanceFailsBeyondEitherEdgeAndCapDistanceClamps)
{
    TTestRoad road;
    road.AddSection(0, {{-3, 10, 6}, {0, 11, 6}, {3, 12, 6}}, 1);
    road.AddSection(10, {{-3, 10, 6}, {0, 11, 6}, {3, 12, 6}}, 1);
    TIdentitySpace space;
    TCSectionList L(&road, &space);
    Build(L);
    const TCSection& s = *L.CSections[0];
    // The profile runs from right to left, so its first point has the largest distance. The
    // heights at 0 and 3 are 11 and 12, hence 11.5 at distance 1.5.
    ASSERT_EQ(s.Points[0].front().Distance, 3.0);
    ASSERT_EQ(s.Points[0].back().Distance, -3.0);
    vcTVector3 p{};
    EXPECT_TRUE(s.GetPointFromDistance(3.0, p));
    EXPECT_EQ(p.Z, 12.0);
    EXPECT_TRUE(s.GetPointFromDistance(1.5, p));
    EXPECT_NEAR(p.Z, 11.5, 1e-12);
    EXPECT_NEAR(p.X, 1.5, 1e-12);
    // A marker value: a failing lookup must return false and leave the output as it was.
    p.Z = -1;
    EXPECT_FALSE(s.GetPointFromDistance(3.01, p));
    EXPECT_FALSE(s.GetPointFromDistance(-3.01, p));
    EXPECT_EQ(p.Z, -1);
    EXPECT_EQ(s.CapDistance(9), 3.0);
    EXPECT_EQ(s.CapDistance(-9), -3.0);
    EXPECT_EQ(s.CapDistance(1), 1.0);
}

TEST(RoadModelSections, SharedVertexBecomesOneModelVertexForBothLists)
{
    TTestRoad road;
    TCSectionList L(&road, nullptr);
    TCSection* s = L.NewCSection();
    // The second call differs in X, Y and the id, and by 1e-7 in the second argument, yet gets the
    // first vertex back. That argument is compared with a tolerance, and the vertex keeps the id
    // of the call that made it.
    const int32_t a = s->NewSharedVertex(vcTVector3{{{1, 2, 3}}}, 0.5, 3, -1);
    const int32_t b = s->NewSharedVertex(vcTVector3{{{9, 9, 3}}}, 0.5 + 1e-7, 3, -2);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(s->Vertices[size_t(a)].Shared);
    EXPECT_EQ(s->Vertices[size_t(a)].UniqueId, -1);
    s->Points[0].push_back({6, 0, false, 0, a});
    s->Points[1].push_back({0, 0, false, 0, a});
    // Registering moves the vertices to the list and rewrites the indices in both point lists. The
    // shared vertex must stay a single one there, or the two outlines would no longer have a
    // common corner.
    s->RegisterPoints();
    EXPECT_EQ(L.CSectionVertices.size(), 1u);
    EXPECT_EQ(s->Points[0][0].Index, s->Points[1][0].Index);
    EXPECT_TRUE(s->Vertices.empty());
}

TEST(RoadModelSections, ConsecutiveAxisPointsMakeATwoVertexSegment)
{
    TTestRoad road;
    road.AddSection(0, {{-3, 0, 6}, {-1, 0, 6}, {1, 0, 6}, {3, 0, 6}}, 1);
    // AddSection marks index 1 as the axis, and index 2 becomes a second axis point next to it. As
    // the points all have work 6, the segments split at the axis points alone, and the middle one
    // joins the two.
    road.Sections[0].Points3D[2].Axis = true;
    road.AddSection(10, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    TIdentitySpace space;
    TCSectionList L(&road, &space);
    Build(L);
    const TCSection& s = *L.CSections[0];
    ASSERT_EQ(s.Segments.size(), 3u);
    EXPECT_EQ(s.Segments[1]->IndexCount(), 2);
    EXPECT_EQ(s.Segments[0]->Side, 0);
    EXPECT_EQ(s.Segments[1]->Side, 1);
    EXPECT_EQ(s.Segments[2]->Side, 2);
    EXPECT_EQ(CheckModel(L), "");
}

TEST(RoadModelSections, TransformPointsRightUpAndForwardTiltedByTheGrade)
{
    TTestRoad road;
    road.Grade = 0.1;
    road.AddSection(0, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    road.AddSection(10, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    TCSectionList L(&road, nullptr);
    L.GetCrossSections();
    const polyra::vcTMatrix4 m = L.CSections[0]->GetTransform();
    // Columns: X to the right (east on a road running north), Y up, Z the
    // direction of increasing station (object Z is plan north), the last
    // two tilted up the grade.
    EXPECT_NEAR(m[0][0], 1, 1e-12);
    EXPECT_NEAR(m[2][0], 0, 1e-12);
    // A grade of 0.1 gives the direction (1, 0.1) of length sqrt(1.01), so c is about 0.995 and s
    // about 0.0995.
    const double c = 1 / std::sqrt(1.01), s = 0.1 / std::sqrt(1.01);
    // The sign is left open here; the product further down then demands that the two off-diagonal
    // entries have opposite signs.
    EXPECT_NEAR(std::fabs(m[1][2]), s, 1e-12);
    EXPECT_NEAR(m[2][2], c, 1e-12);
    EXPECT_NEAR(m[1][1], c, 1e-12);
    EXPECT_NEAR(m[1][2] * m[2][1], -s * s, 1e-12);  // Y and Z stay at right angles
    EXPECT_EQ(m[3][3], 1);
}
