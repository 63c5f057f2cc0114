/*
 * Checks the geometry of section curves on small coordinate lists whose results can be worked out
 * by hand. Each test builds its own section, which makes the curves, so no state passes from one
 * test to the next. The tests follow a curve from height lookup through extension, ordering,
 * crossings and offsetting to the side and kind of walls and the area items. Calls within a test
 * often build on each other: an extension must exist before it can be removed, and stored limits
 * answer for the points they were computed from. Faults and warnings are read back from the
 * section set's error list.
 */
#include "curve_fixture.h"
#include "sections/curve.h"
#include "sections/embado.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/tomes.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

using namespace vialtro;
using vialtro::testing::TCurveTestSection;
using vialtro::testing::XYs;

using XY = std::vector<std::pair<double, double>>;

// Points 1 and 2 share x = 5, at heights 0 and 3. Direction 1 answers with point 1 and direction 2
// with point 2, so a caller picks the face of the step through the last argument. Inside a
// segment, as at 7.5 between points 2 and 3, direction 1 gives the index of the segment's end
// point, 3.
TEST(CurveHeights, VerticalStepAnswersTheStepsFirstPointInTheSearchDirection)
{
    TCurveTestSection s;
    TCurve* c = s.Curve({{0, 0}, {5, 0}, {5, 3}, {10, 3}});
    double y = 0;
    int32_t index = 0;
    ASSERT_TRUE(c->YatX(5, y, index, 1));
    EXPECT_DOUBLE_EQ(y, 0);
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(c->YatX(5, y, index, 2));
    EXPECT_DOUBLE_EQ(y, 3);
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(c->YatX(7.5, y, index, 1));
    EXPECT_DOUBLE_EQ(y, 3);
    EXPECT_EQ(index, 3);
}

TEST(CurveHeights, OffsetOutsideTheStoredLimitsIsNotFoundEvenAfterAnUnrecomputedChange)
{
    TCurveTestSection s;
    TCurve* c = s.Curve({{0, 0}, {10, 0}});
    // The stored limits still end at x = 10, so 15 is refused although the new segment from 10 to
    // 20 covers it. After ReCalcLimits the same lookup succeeds; whoever adds points must
    // recompute before asking for heights.
    c->NewPoint(-1, spPoint, 20, 0, 0);  // limits not recomputed
    double y = 1;
    int32_t index = 5;
    EXPECT_FALSE(c->YatX(15, y, index, 1));
    // A failed lookup overwrites both outputs, here 1 and 5, with the not-found values, so a
    // caller cannot keep an earlier answer in them.
    EXPECT_EQ(y, -98765);
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(c->YatX(-0.1, y, index, 2));
    c->ReCalcLimits();
    EXPECT_TRUE(c->YatX(15, y, index, 1));
}

TEST(CurveHeights, OffsetAtAHeightInBothSearchDirections)
{
    TCurveTestSection s;
    TCurve* c = s.Curve({{0, 0}, {10, 10}});
    for (int32_t side : {1, 2}) {
        double x = 0;
        int32_t index = 0;
        // The last argument is the index the search starts from. Height 5 is met inside the only
        // segment and gives its end index 1, while height 0 is met on point 0 itself and gives 0.
        ASSERT_TRUE(c->XatY(5, x, index, side, 1)) << side;
        EXPECT_DOUBLE_EQ(x, 5);
        EXPECT_EQ(index, 1);
        ASSERT_TRUE(c->XatY(0, x, index, side, 1)) << side;
        EXPECT_DOUBLE_EQ(x, 0);
        EXPECT_EQ(index, 0);
        EXPECT_FALSE(c->XatY(11, x, index, side, 1));
        EXPECT_EQ(x, -98765);
        EXPECT_EQ(index, -1);
    }
    double x = 0;
    int32_t index = 0;
    EXPECT_FALSE(c->XatY(5, x, index, 2, 2));  // beyond the last index
}

TEST(CurveHeights, WhichCurveIsHigher)
{
    TCurveTestSection s;
    TCurve* ground = s.Curve({{0, 0}, {10, 0}});
    TCurve* above = s.Curve({{2, 1}, {8, 1}});
    // Meets the ground at x = 2.5 and 7.5. Both ends lie below it, but between the crossings the
    // curve stands at up to 1 above, and that stretch decides the answer.
    TCurve* crossing = s.Curve({{0, -1}, {5, 1}, {10, -1}});
    TCurve* apart = s.Curve({{20, 5}, {30, 5}});
    // The answer is 1 when the curve asked is the higher one and 2 when the argument is, so
    // swapping the two swaps the answer.
    EXPECT_EQ(above->isUpDownFrom(*ground), 1);
    EXPECT_EQ(ground->isUpDownFrom(*above), 2);
    EXPECT_EQ(crossing->isUpDownFrom(*ground), 1);  // two crossings, the middle above
    EXPECT_EQ(apart->isUpDownFrom(*ground), 1);     // no overlap: the highest points
    EXPECT_EQ(ground->isUpDownFrom(*apart), 2);
}

TEST(CurveExtension, ExtendsBothEndsAndRemovesTheExtension)
{
    TCurveTestSection s;
    TCurve* c = s.Curve({{0, 0}, {10, 0}});
    // The second argument chooses the ends: 4 both, 1 the first, 2 the last, and 3 leaves the
    // curve as it is. The added points carry InOut 1, and OrgFirst and OrgLast point at the former
    // ends, which have moved to indexes 1 and 2.
    c->ExtentCurve(2, 4);
    EXPECT_EQ(XYs(*c), (XY{{-2, 0}, {0, 0}, {10, 0}, {12, 0}}));
    EXPECT_EQ(c->Point(0).InOut, 1);
    EXPECT_EQ(c->Point(1).InOut, 0);
    EXPECT_EQ(c->Point(2).InOut, 0);
    EXPECT_EQ(c->Point(3).InOut, 1);
    EXPECT_EQ(c->PList.OrgFirst, &c->Point(1));
    EXPECT_EQ(c->PList.OrgLast, &c->Point(2));
    c->RemoveExtent(4);
    EXPECT_EQ(XYs(*c), (XY{{0, 0}, {10, 0}}));
    EXPECT_EQ(c->PList.OrgFirst, nullptr);
    EXPECT_EQ(c->PList.OrgLast, nullptr);
    c->ExtentCurve(2, 3);
    EXPECT_EQ(XYs(*c), (XY{{0, 0}, {10, 0}}));
    c->ExtentCurve(2, 1);
    EXPECT_EQ(XYs(*c), (XY{{-2, 0}, {0, 0}, {10, 0}}));
    c->ExtentCurve(3, 2);  // the first end's extension stays, the last one is made
    EXPECT_EQ(XYs(*c), (XY{{-2, 0}, {0, 0}, {10, 0}, {13, 0}}));
}

TEST(CurveExtension, FormerEndDroppedOnlyWhereItIsCollinear)
{
    TCurveTestSection s;
    TCurve* c = s.Curve({{0, 0}, {10, 0}});
    c->ExtentCurve(2, 4);
    // Both former ends lie on y = 0 between their neighbours, so dropping them leaves the shape
    // unchanged.
    c->RemoveOriginalEnd(4);
    EXPECT_EQ(XYs(*c), (XY{{-2, 0}, {12, 0}}));
    TCurve* bent = s.Curve({{0, 0}, {10, 0}});
    bent->ExtentCurve(2, 2);
    // Index 2 is the added point (12, 0). Raising it to y = 1 makes the former end (10, 0) a real
    // bend, which must stay; OrgLast is cleared all the same.
    bent->SetY(2, 1);
    bent->RemoveOriginalEnd(2);
    EXPECT_EQ(bent->Count(), 3);
    EXPECT_EQ(bent->PList.OrgLast, nullptr);
}

TEST(CurveExtension, EndsRunningAlongTheLimitAreCutNotExtended)
{
    TCurveTestSection s;
    TCurve* lc = s.Curve({{-5, 0}, {5, 0}});
    TCurve* c = s.Curve({{0, 0}, {3, 0}, {6, 4}});
    // The segment from (0, 0) to (3, 0) runs along the limit line and is cut, so the curve now
    // starts at x = 3. The other end leaves the limit with slope 4/3 and is extended by 1e9, which
    // raises its height by about 0.8e9.
    c->ExtentReduceCurve(1e9, 4, *lc);
    ASSERT_EQ(c->Count(), 3);
    EXPECT_DOUBLE_EQ(c->GetX(0), 3);
    EXPECT_DOUBLE_EQ(c->GetX(1), 6);
    EXPECT_EQ(c->Point(2).InOut, 1);
    EXPECT_GT(c->GetY(2), 1e8);
    // Every segment lies on the limit line, so cutting leaves no points. Callers must expect an
    // empty curve here.
    TCurve* along = s.Curve({{-1, 0}, {1, 0}, {2, 0}});
    along->ExtentReduceCurve(1e9, 4, *lc);
    EXPECT_EQ(along->Count(), 0);
}

TEST(CurveOrder, OpenLinesRunLeftToRightButWallsKeepTheirOrder)
{
    TCurveTestSection s;
    TCurve* line = s.Curve({{10, 0}, {0, 0}});
    line->MakeClockWise();
    EXPECT_EQ(XYs(*line), (XY{{0, 0}, {10, 0}}));
    // Family 12 is what sets this curve apart from the line above with the same points; its order
    // is kept.
    TCurve* wall = s.Curve({{10, 0}, {0, 0}}, 12);
    wall->MakeClockWise();
    EXPECT_EQ(XYs(*wall), (XY{{10, 0}, {0, 0}}));
    TCurve* ring = s.Curve({{0, 0}, {1, 0}, {1, 1}, {0, 0}});  // anticlockwise
    ring->MakeClockWise();
    // Reversing a closed ring keeps its start and closing point (0, 0) and swaps the order of the
    // points between.
    EXPECT_EQ(XYs(*ring), (XY{{0, 0}, {1, 1}, {1, 0}, {0, 0}}));
    line->MakeAntiClockWise();
    EXPECT_EQ(XYs(*line), (XY{{10, 0}, {0, 0}}));
}

TEST(CurveOrder, CoincidentPointsDroppedAndTheFormerEndHandedOn)
{
    TCurveTestSection s;
    TCurve* c = s.Curve({{0, 0}, {0, 0.000001}, {1, 1}});
    c->Arrange();
    EXPECT_EQ(c->Count(), 2);
    TCurve* d = s.Curve({{0, 0}, {1, 1}, {1, 1.000001}});
    // OrgLast is set to one of two points 0.000001 apart, of which one is dropped. Afterwards it
    // must name a point still in the list, or it would point at a former end the curve no longer
    // has.
    d->PList.OrgLast = &d->Point(2);
    d->Arrange();
    ASSERT_EQ(d->Count(), 2);
    EXPECT_EQ(d->PList.OrgLast, &d->Point(1));
    // Points 0.000005 apart in x but 1 apart in height are distinct: both survive the sort, in
    // their given order.
    TCurve* e = s.Curve({{0, 0}, {0.000005, 1}, {-1, 2}});
    e->SortByX();
    EXPECT_EQ(XYs(*e), (XY{{-1, 2}, {0, 0}, {0.000005, 1}}));
}

TEST(CurveOrder, RotationAndScalingLeaveTheCurveClockwise)
{
    TCurveTestSection s;
    TCurve* c = s.Curve({{0, 0}, {10, 0}});
    // Half a turn about the origin takes x = 10 to -10, so the points would run right to left;
    // they are put back in order and index 0 is the former last point.
    c->Rotate(0, 0, 180);
    EXPECT_NEAR(c->GetX(0), -10, 1e-9);
    EXPECT_NEAR(c->GetX(1), 0, 1e-9);
    // The factor -1 in x mirrors the line and reverses its direction again, so index 0 is once
    // more the point at x = 0.
    c->Scale(0, 0, -1, 2);
    EXPECT_NEAR(c->GetX(0), 0, 1e-9);
    EXPECT_NEAR(c->GetX(1), 10, 1e-9);
    c->Translate(1, 2, 0);
    EXPECT_NEAR(c->GetX(0), 1, 1e-9);
    EXPECT_NEAR(c->GetY(1), 2, 1e-9);
    // The limits follow the move without a separate ReCalcLimits: 10 + 1 = 11.
    EXPECT_NEAR(c->maxX(), 11, 1e-9);
}

namespace {

// Turns the crossings, in the order asked for by way, into tuples that can be compared whole. The
// inOut marks are left out and need checks of their own.
std::vector<std::tuple<double, double, int32_t, int32_t, int32_t, int32_t>> Records(const TTomes& t, int32_t way)
{
    std::vector<std::tuple<double, double, int32_t, int32_t, int32_t, int32_t>> v;
    for (int32_t k = 0; k < t.GetCount(); ++k) {
        const TTomhPoint* r = t.GetTomh(k, way);
        v.emplace_back(r->X, r->Y, r->t1, r->s1, r->t2, r->s2);
    }
    return v;
}

}  // namespace

TEST(CurveCrossings, NumberedByTheFirstCurvesSegmentsThenTheSecondsAndKeptOnceAtAVertex)
{
    TCurveTestSection s;
    // The zigzag crosses the level line inside segments and at its vertex
    // (4, 0), met from two segments of the level line and two of the zigzag.
    TCurve* level = s.Curve({{0, 0}, {4, 0}, {10, 0}});
    TCurve* zig = s.Curve({{1, 1}, {2, -1}, {4, 0}, {7, 2}, {8, -2}});
    TTomes t;
    level->FindTomes(*zig, t);
    using R = std::tuple<double, double, int32_t, int32_t, int32_t, int32_t>;
    const auto records = Records(t, swId);
    ASSERT_EQ(records.size(), 3u);
    // The zigzag falls from (1, 1) to (2, -1) and meets y = 0 at 1.5. Each t is the index of the
    // end point of the segment met; s is 3 for a crossing inside a segment and 2 for one on that
    // end point, as in the next record.
    EXPECT_EQ(records[0], (R{1.5, 0, 1, 3, 1, 3}));
    EXPECT_EQ(std::get<2>(records[1]), 1);  // at the level line's vertex, point 1
    EXPECT_EQ(std::get<3>(records[1]), 2);
    EXPECT_EQ(std::get<4>(records[1]), 2);
    EXPECT_EQ(std::get<5>(records[1]), 2);
    EXPECT_NEAR(std::get<0>(records[2]), 7.5, 1e-12);
    EXPECT_EQ(std::get<2>(records[2]), 2);
    // Crossings on the extension are marked as such.
    level->ExtentCurve(5, 4);
    TCurve* post = s.Curve({{-3, -1}, {-3, 1}});
    // The same list is passed again after holding three crossings and ends with one, so a search
    // replaces earlier records instead of adding to them.
    level->FindTomes(*post, t);
    ASSERT_EQ(t.GetCount(), 1);
    EXPECT_EQ(t.GetTomh(0, swId)->inOut1, 1);
    EXPECT_EQ(t.GetTomh(0, swId)->s1, 3);
}

TEST(CurveCrossings, SkippingPairsApartInXFindsTheSameCrossingsInTheSameOrder)
{
    // The fixed seed repeats the same sequence of draws, so a failing round can be run again.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grid(-20, 20);
    for (int round = 0; round < 200; ++round) {
        TCurveTestSection s;
        TCurve* a = s.Curve({});
        TCurve* b = s.Curve({});
        // Sizes vary from 2 to 41 points for a and 2 to 46 for b, which takes in curves of a
        // single segment. Coordinates on a coarse grid make shared vertices, vertical segments and
        // coincident points frequent, where keeping a crossing once matters most.
        const int na = 2 + round % 40, nb = 2 + (round * 7) % 45;
        for (int k = 0; k < na; ++k)
            a->NewPoint(-1, spPoint, round % 3 == 0 ? k : grid(rng), grid(rng) * 0.5, 0);
        for (int k = 0; k < nb; ++k)
            b->NewPoint(-1, spPoint, round % 2 == 0 ? k * 0.7 : grid(rng) * 0.5, grid(rng) * 0.25, 0);
        // Every fifth round a gets end segments 1e9 long, whose wide x ranges leave little to
        // skip.
        if (round % 5 == 0)
            a->ExtentCurve(1e9, 4);
        TTomes fast, all;
        a->FindTomes(*b, fast);
        FindTomesAllPairs(*a, *b, all);
        // Compared without tolerance: both searches must give identical coordinates, indexes and
        // order.
        ASSERT_EQ(Records(fast, swId), Records(all, swId)) << round;
    }
}

TEST(CurveOffset, CornerIsTheCrossingOfTheOffsetLines)
{
    TCurveTestSection s;
    TCurve* c = s.Curve({{0, 0}, {10, 0}, {10, 10}});
    // A positive distance moves the line to the left of its direction: the first segment goes to y
    // = 1, the rising one to x = 9, and they meet at (9, 1).
    ASSERT_TRUE(c->Offset(1));
    const XY got = XYs(*c);
    const XY want{{0, 1}, {9, 1}, {9, 10}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(got[k].first, want[k].first, 1e-9) << k;
        EXPECT_NEAR(got[k].second, want[k].second, 1e-9) << k;
    }
    EXPECT_TRUE(s.set.Texts().empty());
}

TEST(CurveOffset, ParallelSegmentThatCannotBeJoinedFailsWithTheCurveUnchanged)
{
    TCurveTestSection s;
    // The last segment runs back down over the one before it. Their offset lines are x = 9 and x =
    // 11, which never meet, so there is no corner to join them at.
    TCurve* c = s.Curve({{0, 0}, {10, 0}, {10, 10}, {10, 5}});
    EXPECT_FALSE(c->Offset(1));
    EXPECT_EQ(XYs(*c), (XY{{0, 0}, {10, 0}, {10, 10}, {10, 5}}));
    ASSERT_EQ(s.set.Errors.Count(), 1);
    const TSecError* e = s.set.Errors.Item(0);
    EXPECT_EQ(e->Kind, secError);
    EXPECT_EQ(e->Msg.Data1, c);
    EXPECT_EQ(e->Msg.Item1, 2);
    EXPECT_NE(e->Msg.Mess.find("\"" + c->GetNameId() + "\""), std::string::npos) << e->Msg.Mess;
    EXPECT_NE(e->Msg.Mess.find("τα τμήματα 2 και 3"), std::string::npos) << e->Msg.Mess;
}

TEST(CurveOffset, TurningStraightBackRestartsTheChain)
{
    TCurveTestSection s;
    // Here the reversal comes right after the first segment. The way out would lie at y = 1 and
    // the way back at y = -1; the result holds just the way back.
    TCurve* c = s.Curve({{0, 0}, {10, 0}, {5, 0}});
    ASSERT_TRUE(c->Offset(1));
    const XY got = XYs(*c);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].first, 10, 1e-9);
    EXPECT_NEAR(got[0].second, -1, 1e-9);
    EXPECT_NEAR(got[1].first, 5, 1e-9);
    EXPECT_NEAR(got[1].second, -1, 1e-9);
}

TEST(CurveOffset, VanishingSegmentIsJoinedToTheNextLine)
{
    // The short middle step's offset lies beyond the crossing of its
    // neighbours' offset lines: it vanishes.
    TCurveTestSection s;
    TCurve* c = s.Curve({{0, 0}, {10, 0}, {10, 0.5}, {20, 0.5}});
    // The outer segments move down to y = -1 and y = -0.5, hence the bound of -0.5. These lines
    // are parallel, so a corner sought between them would have no finite place.
    ASSERT_TRUE(c->Offset(-1));
    for (const auto& [x, y] : XYs(*c)) {
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
        EXPECT_LE(y, -0.5 + 1e-9);
    }
}

TEST(WallSideAndKind, FromTheAxisAndThePlaceAgainstTheGround)
{
    TCurveTestSection s;
    // The sides expected below are measured from this x: 5 to 6 is right, -6 to -5 left, and -1 to
    // 1 straddles it.
    s.section.Axes[2].X = 0;
    TCurve* ground = s.Curve({{-20, 0}, {20, 0}}, 2, 1);
    // Right of the axis, wholly above the ground: a fill wall.
    TCurve* above = s.Curve({{5, 1}, {5, 4}, {6, 4}, {6, 1}}, 12, 40);
    DetectWallSideAndKind(*ground, *above);
    EXPECT_EQ(above->Side(), sdRight);
    EXPECT_EQ(above->Point(0).Side, sdRight);
    EXPECT_EQ(above->OrygEpix, 1);
    // Left of it, wholly below: a cut wall.
    TCurve* below = s.Curve({{-6, -1}, {-6, -4}, {-5, -4}, {-5, -1}}, 12, 40);
    DetectWallSideAndKind(*ground, *below);
    EXPECT_EQ(below->Side(), sdLeft);
    EXPECT_EQ(below->OrygEpix, 0);
    // Crossing the ground: nearer its foot than its top (h 1 < m 3): fill.
    TCurve* across = s.Curve({{5, -1}, {5, 3}, {6, 3}, {6, -1}}, 12, 40);
    DetectWallSideAndKind(*ground, *across);
    EXPECT_EQ(across->OrygEpix, 1);
    // Over the axis: undecided side; equally deep and high: undecided kind.
    TCurve* middle = s.Curve({{-1, -2}, {-1, 2}, {1, 2}, {1, -2}}, 12, 40);
    DetectWallSideAndKind(*ground, *middle);
    EXPECT_EQ(middle->Side(), -1);
    EXPECT_EQ(middle->OrygEpix, -1);
    // Too few points: unchanged.
    TCurve* stub = s.Curve({{5, 1}, {5, 4}}, 12, 40);
    // 7 is none of the answers 1, 0 and -1 seen above, so finding it again proves the field was
    // not written.
    stub->OrygEpix = 7;
    DetectWallSideAndKind(*ground, *stub);
    EXPECT_EQ(stub->OrygEpix, 7);
}

TEST(WallSideAndKind, GroundHeightInsideAndOutsideTheGround)
{
    TCurveTestSection s;
    TCurve* ground = s.section.Fys();
    ground->NewPoint(-1, spPoint, -10, 0, 0);
    ground->NewPoint(-1, spPoint, 10, 5, 0);
    // x = 0 is halfway between -10 and 10, so the height is halfway between 0 and 5.
    EXPECT_DOUBLE_EQ(GroundHeightAt(0, s.section), 2.5);
    EXPECT_EQ(GroundHeightAt(11, s.section), -98765);
}

TEST(CurveArea, AreaItemOfTheCurveAndTheSelfCrossingWarning)
{
    TCurveTestSection s;
    TCurve* square = s.Curve({{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}}, 6, 5);
    square->Road = 3;
    // The area item copies the curve's work code, id and road. The 2 by 2 square gives 4, and
    // although true asks for the self-crossing check, no message appears.
    TEmbado* e = square->CreateEmbado(true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->eCode(), 5);
    EXPECT_EQ(e->CurveId, square->id);
    EXPECT_EQ(e->Road, 3);
    EXPECT_EQ(e->Kind, 0);
    EXPECT_NEAR(e->Embado(), 4, 1e-9);
    EXPECT_TRUE(s.set.Texts().empty());
    // The outline crosses itself at (1, 1). Its two triangles turn opposite ways and their signed
    // areas cancel, yet an item is still made; the crossing is reported as a warning, not as a
    // failure.
    TCurve* bow = s.Curve({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}, 6, 5);
    ASSERT_NE(bow->CreateEmbado(true), nullptr);
    ASSERT_EQ(s.set.Errors.Count(), 1);
    EXPECT_EQ(s.set.Errors.Item(0)->Kind, secWarning);
    EXPECT_NE(s.set.Errors.Item(0)->Msg.Mess.find("Η \"" + bow->GetName() + "\" τέμνει τον εαυτό της."), std::string::npos);
    // With false the item is made as before but the crossing goes unreported, so the count stays
    // at 1.
    EXPECT_NE(bow->CreateEmbado(false), nullptr);
    EXPECT_EQ(s.set.Errors.Count(), 1);
    // A curve created outside a section gets no area item, so callers must be ready for null.
    TCurve loose;
    EXPECT_EQ(loose.CreateEmbado(true), nullptr);
}
