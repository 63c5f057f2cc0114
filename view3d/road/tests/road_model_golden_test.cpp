// The fixture road's model, counted and hashed, and the build's answers to
// bad input.
#include "view3d/road/road_model.h"

#include "view3d/road/tests/road_model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

using namespace vialtro;
using namespace vialtro::testing_road;

namespace {

// Folds each triangle's corners and task into one number, xor then multiply per byte in the FNV-1a
// manner. The result depends on the order of the triangles and on which corner comes first, so a
// mere reordering changes it. Shifting out the low byte first (258 gives 2, 1, 0, 0) keeps it
// independent of the machine's byte order, and the unsigned cast keeps negative values well
// defined.
uint64_t HashTriangles(const TCSectionList& L)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](int32_t v) {
        for (int k = 0; k < 4; ++k) {
            h ^= uint8_t(uint32_t(v) >> (8 * k));
            h *= 1099511628211ull;
        }
    };
    for (const TCSectionTriangle& t : L.CSectionTriangles) {
        mix(t.V[0]);
        mix(t.V[1]);
        mix(t.V[2]);
        mix(t.TaskIndex);
    }
    return h;
}

std::string Summary(const TCSectionList& L)
{
    // Walls are the triangles of task 0; an edge is linked once it has a second triangle.
    size_t walls = 0, linked = 0;
    for (const TCSectionTriangle& t : L.CSectionTriangles)
        walls += t.TaskIndex == 0;
    for (const TCSectionEdge& e : L.CSectionEdges)
        linked += e.Triangles[1] != nullptr;
    std::ostringstream s;
    // The hash goes last because std::hex stays in force on the stream and would turn later counts
    // hexadecimal.
    s << "sections " << L.CSections.size() << "\n"
      << "vertices " << L.CSectionVertices.size() << "\n"
      << "triangles " << L.CSectionTriangles.size() << "\n"
      << "walls " << walls << "\n"
      << "edges " << L.CSectionEdges.size() << "\n"
      << "linked " << linked << "\n"
      << "polygons " << L.CSectionPolygons.size() << "\n"
      << "tasks " << L.SegmentTasks.size() << "\n"
      << "frames " << L.T3dFrames.size() << "\n"
      << "hash " << std::hex << HashTriangles(L) << "\n";
    return s.str();
}

}  // namespace

TEST(RoadModelGolden, FixtureRoadWithAMedianOnSlopedGround)
{
    TTestRoad road;
    AddFixtureSections(road, 8, 12.5, 4);
    TIdentitySpace space;
    TCSectionList L(&road, &space);
    L.Update1();
    // The clip falls between the two updates, so Update2 works on its result.
    TestClip(L, 0.6, 1.2, true);
    L.Update2();
    // Stops here on a broken model, before its summary could be written out as the golden.
    ASSERT_EQ(CheckModel(L), "");
    const std::string got = Summary(L);
    const std::string path = std::string(VIALTRO_TEST_DATA) + "/road_model_golden.txt";
    std::ifstream in(path);
    // A missing golden is written from this run and the test still fails, so new values are never
    // accepted unnoticed. The next run compares against them.
    if (!in) {
        std::ofstream(path) << got;
        FAIL() << "no golden; written: " << path;
    }
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str());
}

TEST(RoadModelBadInput, NanOffsetsDuplicateStationsAndOneSectionBuildWithoutCrash)
{
    TIdentitySpace space;
    {
        TTestRoad road;
        // One section has a NaN offset, the other a NaN height, and their point counts differ as
        // well.
        road.AddSection(0, {{-3, 0, 6}, {std::nan(""), 0, 6}, {0, 0, 6}, {3, 0, 6}}, 2);
        road.AddSection(10, {{-3, 0, 6}, {0, std::nan(""), 6}, {3, 0, 6}}, 1);
        TCSectionList L(&road, &space);
        EXPECT_NO_THROW(Build(L));
        EXPECT_EQ(CheckModel(L), "");
    }
    {
        TTestRoad road;
        // Two sections share station 5 at heights 0 and 1, which makes an interval of no length
        // with a step in it.
        road.AddSection(5, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
        road.AddSection(5, {{-3, 1, 6}, {0, 1, 6}, {3, 1, 6}}, 1);
        road.AddSection(9, {{-3, 1, 6}, {0, 1, 6}, {3, 1, 6}}, 1);
        TCSectionList L(&road, &space);
        EXPECT_NO_THROW(Build(L));
        EXPECT_EQ(CheckModel(L), "");
        TCSection *a = nullptr, *b = nullptr;
        EXPECT_NO_THROW(L.GetCSectionsFromPosition(7, a, b));
    }
    {
        TTestRoad road;
        road.AddSection(0, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
        TCSectionList L(&road, &space);
        EXPECT_NO_THROW(Build(L));
        EXPECT_EQ(CheckModel(L), "");
        // A lone section spans no distance, yet the frame at its own station remains.
        EXPECT_EQ(L.T3dFrames.size(), 1u);
        EXPECT_TRUE(L.CSectionTriangles.empty() || CheckModel(L).empty());
    }
    {
        // A zero-length road: every section at station 0 and one place.
        TTestRoad road;
        road.AddSection(0, {{0, 0, 6}, {0, 0, 6}, {0, 0, 6}}, 1);
        road.AddSection(0, {{0, 0, 6}, {0, 0, 6}, {0, 0, 6}}, 1);
        TCSectionList L(&road, &space);
        EXPECT_NO_THROW(Build(L));
        EXPECT_EQ(CheckModel(L), "");
    }
}
