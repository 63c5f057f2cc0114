/*
 * Checks the container of crossings between two curves, which keeps the same crossings in four
 * orders at once: by id, by X and along each curve. NewTomh gives a crossing the next id and
 * enters it in all four; removal has to take it out of all four again. Readers name an order and
 * get a crossing by position, or step from a position or an id to its neighbour. The curves are
 * built first, because each crossing is made with a point of each.
 */
#include "sections/tomes.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "sections/curve.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

// Two curves with points along X at 0, 10, 20, 30 with their distances.
struct Pair {
    TCurve One, Two;
    Pair()
    {
        // DistF equals X on both curves, so a distance along a curve can be read straight from a
        // point's X.
        for (TCurve* c : {&One, &Two})
            for (int i = 0; i < 4; ++i)
                c->NewPoint(-1, spPoint, 10.0 * i, 0, 0)->DistF = 10.0 * i;
    }
    TSecPoint* P1(int i) { return One.PList.GetItem(i); }
    TSecPoint* P2(int i) { return Two.PList.GetItem(i); }
};

std::vector<int32_t> Ids(const TTomes& t, int32_t way)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < t.GetCount(); ++i)
        ids.push_back(t.GetTomh(i, way)->id);
    return ids;
}

}  // namespace

TEST(Crossings, OrdersAlongEachCurveAndAcross)
{
    Pair c;
    TTomes t;
    EXPECT_EQ(t.GetCount(), 0);
    EXPECT_EQ(t.GetTomh(0, swCurve1), nullptr);
    // Along curve 1 at 25, 5 and 25.000004 (a tie, kept in creation order);
    // along curve 2 backwards.
    t.NewTomh(25, 0, 0, 3, 3, 1, 3, c.P1(3), c.P2(1));
    t.NewTomh(5, 0, 0, 1, 3, 3, 3, c.P1(1), c.P2(3));
    t.NewTomh(25.000004, 0, 0, 3, 3, 2, 3, c.P1(3), c.P2(2));
    t.NewTomh(0, 0, 0, 0, 2, 0, 2, c.P1(0), c.P2(0));
    EXPECT_EQ(Ids(t, swId), (std::vector<int32_t>{0, 1, 2, 3}));
    // Along curve 1 the crossings lie at 0, 5, 25 and 25.000004, giving ids 3, 1, 0, 2. Along
    // curve 2 they were made with points 0, 1, 2 and 3, giving 3, 0, 2, 1.
    EXPECT_EQ(Ids(t, swCurve1), (std::vector<int32_t>{3, 1, 0, 2}));
    EXPECT_EQ(Ids(t, swCurve2), (std::vector<int32_t>{3, 0, 2, 1}));
    EXPECT_EQ(Ids(t, swX), (std::vector<int32_t>{3, 1, 0, 2}));
    EXPECT_EQ(static_cast<const TNdxRItem*>(t.t1Ndx.GetItem(0))->rkey, 0);
    EXPECT_EQ(t.GetTomh(0, 4), nullptr);
}

TEST(Crossings, NextTomhWrapsNextTomhByIDDoesNot)
{
    Pair c;
    TTomes t;
    for (int i = 0; i < 3; ++i)
        t.NewTomh(5 + 10 * i, 0, 0, i + 1, 3, i + 1, 3, c.P1(i + 1), c.P2(i + 1));
    int32_t index = 2;
    EXPECT_EQ(t.NextTomh(index, swCurve1)->id, 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(t.PrevTomh(index, swCurve1)->id, 2);
    EXPECT_EQ(index, 2);
    // An order that does not exist gives null and leaves the caller's index where it was.
    EXPECT_EQ(t.NextTomh(index, 9), nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(t.NextTomhByID(2, swCurve1), nullptr);
    EXPECT_EQ(t.NextTomhByID(1, swCurve1)->id, 2);
    EXPECT_EQ(t.PrevTomhByID(0, swCurve1), nullptr);
    EXPECT_EQ(t.PrevTomhByID(7, swCurve1), nullptr);
}

TEST(Crossings, RemovalKeepsTheIndexesInStep)
{
    Pair c;
    TTomes t;
    for (int i = 0; i < 3; ++i)
        t.NewTomh(5 + 10 * i, 0, 0, i + 1, 3, i + 1, 3, c.P1(i + 1), c.P2(i + 1));
    EXPECT_EQ(t.Remove(t.TomhByID(1)), 1);
    for (const TSortedList* order : {&t.idNdx, &t.xNdx, &t.t1Ndx, &t.t2Ndx})
        EXPECT_EQ(order->Count(), 2);
    // Ids are not renumbered after a removal, so 0 and 2 remain. Position and id now differ, and
    // Delete below goes by position in the order it is given.
    EXPECT_EQ(Ids(t, swX), (std::vector<int32_t>{0, 2}));
    t.Delete(0, swX);
    EXPECT_EQ(Ids(t, swCurve2), (std::vector<int32_t>{2}));
    t.Delete(99);
    EXPECT_EQ(t.GetCount(), 1);
    t.Clear();
    EXPECT_EQ(t.NewTomh(1, 0, 0, 1, 3, 1, 3, c.P1(1), c.P2(1))->id, 0);
    auto copy = t.GetTomh(0, swId)->CloneObject();
    // A copy has no id of its own until Add gives it the next one, here 1.
    EXPECT_EQ(copy->id, -1);
    EXPECT_EQ(copy->X, 1);
    t.Add(std::move(copy));
    EXPECT_EQ(t.GetTomh(1, swId)->id, 1);
}

TEST(Crossings, EndMarksAtTheCurvesOwnEnds)
{
    Pair c;
    c.One.PList.OrgFirst = c.P1(1);
    c.One.PList.OrgLast = c.P1(2);
    c.Two.PList.OrgLast = c.P2(2);  // without OrgFirst: no marks
    TTomes t;
    TTomhPoint* atFirst = t.NewTomh(10, 0, 0, 1, 2, 2, 2, c.P1(1), c.P2(2));
    // Made with the same curve 1 point as atFirst, but at 15, between two points, so it gets no
    // end mark.
    TTomhPoint* inside = t.NewTomh(15, 0, 0, 1, 3, 2, 3, c.P1(1), c.P2(2));
    TTomhPoint* atLast = t.NewTomh(20, 0, 0, 2, 2, 2, 2, c.P1(2), c.P2(2));
    EXPECT_EQ(atFirst->akro1, 1);
    EXPECT_EQ(inside->akro1, -1);
    EXPECT_EQ(atLast->akro1, 2);
    EXPECT_EQ(atLast->akro2, -1);
}

// The crossings are made inside a section's computation, on a worker of a
// pass: a caller's fault is noted in the log, never in a box.
TEST(Crossings, PointOfAnotherCurveIsLoggedAndAddedAllTheSame)
{
    vialtro::testing::PortableInstallation inst;
    Pair c;
    TCurve third;
    third.NewPoint(-1, spPoint, 0, 0, 0);
    std::vector<std::string> shown;
    auto old = SetMessageBoxHandler([&shown](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return 1;
    });
    TTomes t;
    t.NewTomh(0, 0, 0, 0, 2, 0, 2, c.P1(0), c.P2(0));
    t.NewTomh(0, 0, 0, 0, 2, 0, 2, third.PList.GetItem(0), c.P2(0));
    // The handler refers to the local list shown, so the old one must be back before this test
    // returns.
    SetMessageBoxHandler(old);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(inst.LogLines().back(), "Invalid interception reference. Curve 1");
    EXPECT_EQ(t.GetCount(), 2);
}
