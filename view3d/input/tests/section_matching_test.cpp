// The matching object of two cross sections: the bar layout of the
// segments, the group editing and its checks against the axis, the family
// of a group, and the match stored back in the section.
#include "view3d/input/section_matching.h"

#include "core/error.h"
#include "drawing_test_support.h"
#include "engine/current_state.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "engine/line_mesh.h"
#include "engine/state_stack.h"
#include "view3d/road/road_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vialtro {
namespace {

using namespace polyra;

// A section whose segments span the given lateral offsets, on the given
// sides, with tasks 10, 11, ...
struct TSectionFixture {
    TCSectionList List{nullptr, nullptr};
    TCSection Section{&List};
    TSectionFixture(std::initializer_list<std::tuple<double, double, int32_t>> Spans)
    {
        int32_t task = 10;
        for (const auto& [u1, u2, side] : Spans) {
            TCSectionSegment* s = Section.NewSegment(side, task++);
            for (double u : {u1, u2}) {
                TCSectionVertex v;
                v.U = u;
                List.CSectionVertices.push_back(v);
                s->NewIndex(int32_t(List.CSectionVertices.size()) - 1);
            }
        }
    }
};

TEST(TCSectionObject, BarsLieFourUnitsApartWithTwelveAroundTheAxisLeftPositiveRightNegative)
{
    // Widths 1.5 m, 3.5 m on the left; 3.5 m, 1.06 m (8.48 units) on the right.
    TSectionFixture f({{-5, -3.5, 0}, {-3.5, 0, 0}, {0, 3.5, 1}, {3.5, 4.56, 1}});
    TCSectionObject o(&f.Section, vcTVector2{});
    o.ImportSegments();
    ASSERT_EQ(o.SegmentCount, 4);
    EXPECT_EQ(o.AxisSegmentIndex, 2);
    const struct {
        int32_t X1, X2, Task;
    } bars[] = {{4 + 28 + 4 + 12 + 2, 4 + 28 + 4 + 2, 10}, {4 + 28 + 2, 4 + 2, 11}, {-6, -6 - 28, 12},
                {-4 - 28 - 4 - 2, -4 - 28 - 4 - 8 - 2, 13}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(o.Segments[size_t(i)].X1, bars[i].X1) << i;
        EXPECT_EQ(o.Segments[size_t(i)].X2, bars[i].X2) << i;
        EXPECT_EQ(o.Segments[size_t(i)].TaskIndex, bars[i].Task) << i;
    }
    // A section all on the left: the axis index is the count, all bars positive.
    TSectionFixture left({{-5, -3.5, 0}, {-3.5, 0, 0}});
    TCSectionObject l(&left.Section, vcTVector2{});
    l.ImportSegments();
    EXPECT_EQ(l.AxisSegmentIndex, l.SegmentCount);
    for (const auto& s : l.Segments)
        EXPECT_GT(s.X2, 0);
    // The name as vector text.
    f.Section.Name = "A12";
    o.GetNameMesh();
    ASSERT_NE(o.NameMesh, nullptr);
    EXPECT_GT(o.NameMesh->LineCount, 0);
}

using TCSectionObjectInViewport = polyra::testing::TDrawingTest;

TEST_F(TCSectionObjectInViewport, TheNameMeshLeavesTheRasterSettingsAndTheStateStacksAsTheyWere)
{
    TSectionFixture f({{-3.5, 0, 0}});
    f.Section.Name = "A12";
    TCSectionObject o(&f.Section, vcTVector2{});
    vcSetDepthBufferRead(true);
    vcSetDepthBufferWrite(true);
    const int32_t depth = vcGlobalStateStackDepth();
    o.GetNameMesh();
    ASSERT_NE(o.NameMesh, nullptr);
    EXPECT_GT(o.NameMesh->LineCount, 0);
    EXPECT_EQ(vcGlobalStateStackDepth(), depth);
    EXPECT_EQ(vcGetViewport(), Viewport);
    EXPECT_TRUE(vcCurrentState.DepthBufferRead);
    EXPECT_TRUE(vcCurrentState.DepthBufferWrite);
    // Without a current viewport there is no stack for the settings: the
    // call must not take an entry of the global stack that is not its own.
    vcPushState(vcsmViewport);
    vcSetViewport(nullptr);
    o.GetNameMesh();
    EXPECT_NE(o.NameMesh, nullptr);
    EXPECT_EQ(vcGlobalStateStackDepth(), depth + 1);
    vcPopState();
    EXPECT_EQ(vcGetViewport(), Viewport);
    EXPECT_EQ(vcGlobalStateStackDepth(), depth);
}

TEST(TCSectionObject, TheExportTurnsTheGroupsAndEachFamilyRoundAsTheRoadModelReadsThem)
{
    TSectionFixture f({});
    TCSectionObject o(&f.Section, vcTVector2{});
    const struct {
        int32_t G1, G2, Family, Stored;
    } cases[] = {{2, 3, 0, 1}, {2, 3, 1, 0}, {2, 3, 2, 4}, {2, 3, 4, 2}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    for (const auto& c : cases) {
        o.Edit();
        o.SegmentCountC = c.G1;
        o.SegmentCountN = c.G2;
        o.TaskIndexIndex = c.Family;
        o.Accept();
        o.ExportMatchResults();
        ASSERT_EQ(f.Section.MatchResult.Families.Count(), 1);
        EXPECT_EQ(f.Section.MatchResult.Families[0], c.Stored) << c.G1 << " " << c.G2 << " " << c.Family;
    }
    // Several groups go in last first; the import reads them back last first.
    o.Edit();
    for (const auto& [c, n, k] : {std::tuple{1, 1, 0}, std::tuple{2, 3, 2}}) {
        o.SegmentCountC = c;
        o.SegmentCountN = n;
        o.TaskIndexIndex = k;
        o.Accept();
    }
    o.ExportMatchResults();
    const TMatchResult& r = f.Section.MatchResult;
    EXPECT_EQ(r.Groups1[0], 2);
    EXPECT_EQ(r.Groups2[0], 3);
    EXPECT_EQ(r.Families[0], 4);
    EXPECT_EQ(r.Groups1[1], 1);
    TCSectionObject back(&f.Section, vcTVector2{});
    back.ImportMatchResults();
    ASSERT_EQ(back.MatchResult.Groups1.Count(), 2);
    EXPECT_EQ(back.MatchResult.Groups1[0], 1);
    EXPECT_EQ(back.MatchResult.Groups2[1], 3);
    EXPECT_EQ(back.MatchResult.Families[1], 4);  // as stored
}

TEST(TCSectionObject, EditingEndsOnlyWhenEverySegmentOfBothSectionsIsInAGroup)
{
    TSectionFixture a({{-5, -3.5, 0}, {-3.5, 0, 0}, {0, 3.5, 1}}), b({{-3.5, 0, 0}, {0, 3.5, 1}});
    TCSectionObject o(&a.Section, vcTVector2{}), n(&b.Section, vcTVector2{});
    o.ImportSegments();
    n.ImportSegments();
    o.NextCSectionObject = &n;
    o.Edit();
    EXPECT_TRUE(o.Editing);
    o.AdvanceCurrent();
    o.AdvanceCurrent();
    o.AdvanceNext();
    o.Cycle();
    o.Cycle();
    EXPECT_EQ(o.TaskIndexIndex, 2);  // the next section's first
    o.Cycle();
    EXPECT_EQ(o.TaskIndexIndex, 0);  // round again
    o.Delete();
    EXPECT_EQ(o.SegmentCountC + o.SegmentCountN + o.TaskIndexIndex, 0);
    o.AdvanceCurrent();
    o.AdvanceCurrent();
    o.AdvanceNext();
    o.Accept();
    EXPECT_TRUE(o.Editing);
    int32_t c = 0, k = 0;
    o.AdvanceCurrent();
    o.CalculateSegmentIndices(c, k);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(k, 1);
    o.AdvanceNext();
    o.Accept();
    EXPECT_FALSE(o.Editing);
    EXPECT_EQ(o.MatchResult.Groups1.Count(), 2);
    // The second group's family: this section's segment 2 counted from the end.
    EXPECT_EQ(o.GetTaskIndex(1, 1, 2, 1, 0), 10);
    EXPECT_EQ(o.GetTaskIndex(1, 1, 2, 1, 1), 10);  // the next section's segment 1 from the end
    EXPECT_THROW(o.GetTaskIndex(1, 1, 2, 1, 2), EVialtroError);
    EXPECT_THROW(o.GetTaskIndex(1, 1, 2, 5, 1), EVialtroError);
}

TEST(TCSectionObject, AGroupIsValidOnlyWithBothPartsOnOneSideOfTheAxis)
{
    TCSectionObject o(nullptr, vcTVector2{}), n(nullptr, vcTVector2{});
    o.SegmentCount = n.SegmentCount = 4;
    o.AxisSegmentIndex = n.AxisSegmentIndex = 2;  // two segments from the end lie right
    o.NextCSectionObject = &n;
    const struct {
        int32_t CountC, CountN, IndexC, IndexN;
        bool Valid;
    } cases[] = {{0, 0, 0, 0, false}, {2, 2, 0, 0, true},  {1, 1, 1, 1, true},  {2, 1, 1, 0, false},
                 {2, 2, 2, 2, true},  {1, 1, 2, 1, false}, {0, 1, 2, 3, true},  {1, 0, 1, 3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(o.IsSectorValid(c.CountC, c.CountN, c.IndexC, c.IndexN), c.Valid)
            << c.CountC << c.CountN << c.IndexC << c.IndexN;
}

TEST(TCSectionObject, SegmentPointsLieAlongAndAcrossTheSectionsDirection)
{
    TSectionFixture f({});
    f.Section.Angle = std::numbers::pi / 2;
    TCSectionObject o(&f.Section, vcTVector2{{{100, 50}}});
    const struct {
        int32_t Code;
        double X, PX, PY;
    } cases[] = {{0, 10, 108, 40}, {2, 10, 100, 40}, {4, 0, 92, 50}, {1, -3, 104, 53}};
    for (const auto& c : cases) {
        const vcTVector2 p = o.GetSegmentPoint(c.Code, c.X);
        EXPECT_NEAR(p.X, c.PX, 1e-9) << c.Code;
        EXPECT_NEAR(p.Y, c.PY, 1e-9) << c.Code;
    }
}


// ---- drawing ----

// Two sections of two left and two right segments (tasks 10 to 13) drawn
// flat at (200, 150) of a black 400 x 300 surface, world units as pixels
// with y downwards; the road being matched gives the tasks' colours.
class SectionMatchingDrawing : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override
    {
        Saved = vialtro::SectionMatchingDrawing();
        Open(400, 300, Black);
        vcSetTransformation(true);
        vcSetWindow(0, 400, 300, 0);
        Road.SegmentTasks.resize(14);
        vialtro::SectionMatchingDrawing().Road = &Road;
        for (TCSectionObject* o : {&This, &Next})
            o->ImportSegments();
        This.NextCSectionObject = &Next;
    }
    void TearDown() override
    {
        vialtro::SectionMatchingDrawing() = Saved;
        TDrawingTest::TearDown();
    }
    static constexpr uint32_t Black = 0xFF000000u;
    static uint32_t Red(uint32_t P) { return (P >> 16) & 0xFF; }
    static uint32_t Green(uint32_t P) { return (P >> 8) & 0xFF; }
    TSectionMatchingDrawing Saved;
    TCSectionList Road{nullptr, nullptr};
    TSectionFixture A{{-5, -3.5, 0}, {-3.5, 0, 0}, {0, 3.5, 1}, {3.5, 5, 1}};
    TSectionFixture B{{-5, -3.5, 0}, {-3.5, 0, 0}, {0, 3.5, 1}, {3.5, 5, 1}};
    TCSectionObject This{&A.Section, vcTVector2{}}, Next{&B.Section, vcTVector2{}};
};

TEST_F(SectionMatchingDrawing, BarsAreFilledInTheirTasksColourOnTheStripAndNothingElseIsTouchedAboveOrBelow)
{
    This.Draw(200, 150);
    const vcTVector3 task = GetColorFromMaterial(Road.SegmentTasks[10].GetMaterial());
    // Bar 0 spans x 38 to 50 and y -4 to 4 about the place.
    const uint32_t bar = Pixel(200 + 44, 150);
    EXPECT_NEAR(double(Red(bar)), std::round(task.X * 255), 40);
    EXPECT_NEAR(double(Green(bar)), std::round(task.Y * 255), 40);
    // The gap around the axis stays black, and so does everything far above
    // and below the strip.
    EXPECT_EQ(Pixel(200, 150), Black);
    EXPECT_TRUE(UntouchedOutside(0, 120, 399, 180, Black));
}

TEST_F(SectionMatchingDrawing, StoredGroupsAndTheGroupUnderEditFillTheirSectorsAndAGroupOnOneSectionIsATriangle)
{
    // The two right segments of both sections, then the two left ones of
    // this section alone under edit.
    This.Edit();
    This.SegmentCountC = This.SegmentCountN = 2;
    This.Accept();
    This.AdvanceCurrent();
    This.AdvanceCurrent();
    This.DrawSector(0, 200, 150, false);
    // The stored group fills x -52 to -6 from y -48 to 48.
    const uint32_t stored = Pixel(200 - 29, 150);
    EXPECT_NE(stored, Black);
    EXPECT_EQ(Pixel(200 - 29, 150 + 60), Black);
    // The group under edit: the triangle (4, 48), (6, -48), (50, -48), its
    // apex 2 units inside the next section's segment edge at 6.
    const uint32_t edited = Pixel(200 + 20, 150 - 16);
    EXPECT_NE(edited, Black);
    EXPECT_NE(edited, stored) << "the group under edit lies half way to its colour, a stored one a fifth";
    EXPECT_EQ(Pixel(200 + 45, 150 + 40), Black);
    EXPECT_EQ(Pixel(200 + 10, 150 + 47), Black);
}

TEST_F(SectionMatchingDrawing, AGroupAcrossTheAxisIsOutlinedDarkRedAndABadFamilyRaisesWithTheStateRestored)
{
    // One right and one left segment of each section: across the axis.
    vcPushState(vcsmMatrix);
    vcTranslate(200, 150);
    This.DrawSectorFragment(0, 2, 2, 1, 1, 0, 0, false);
    vcPopState();
    EXPECT_EQ(Pixel(200, 150), Black) << "an outline only";
    // The left side at x -34, a smoothed line: its strongest pixel dark red.
    uint32_t red = 0, green = 0;
    for (int32_t x = 163; x <= 169; ++x) {
        red = std::max(red, Red(Pixel(x, 150)));
        green = std::max(green, Green(Pixel(x, 150)));
    }
    EXPECT_GT(red, 0x40u);
    EXPECT_EQ(green, 0u);
    // A family past its group.
    This.Edit();
    This.SegmentCountC = This.SegmentCountN = 2;
    This.TaskIndexIndex = 4;
    This.Accept();
    const int32_t depth = vcGlobalStateStackDepth();
    try {
        This.DrawSector(1, 0, 0, true);
        FAIL() << "no error";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "TaskIndex index outside bounds");
    }
    EXPECT_EQ(vcGlobalStateStackDepth(), depth);
}

}  // namespace
}  // namespace vialtro
