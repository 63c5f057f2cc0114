/*
 * Checks the sight curve as a doubly linked list of nodes backed by a pool, together with the
 * geometry and the storage built on it. Small curves are filled by hand, changed by one operation
 * and read back through helpers that walk the links from the first node. Forward walks prove order
 * and content, and a separate check proves that the back links, both ends and the count still
 * agree, so a test that alters the list needs both. The later tests cover offsets from a chord,
 * table lookup, simplification, the binary stream and the text dump, including input that is cut
 * short or malformed.
 */
#include "road/sight/sight_curve.h"

#include "core/memory_stream.h"
#include "road/road_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace vialtro::sight {
namespace {

// Follows fNext alone, so a broken fPrev or a stale Last goes unnoticed here.
std::vector<double> Xs(const TCurve& c)
{
    std::vector<double> v;
    for (pCurveNode p = c.First(); p; p = p->fNext)
        v.push_back(p->fPoint.X);
    return v;
}

// The chainage is stored apart from the point, and a new node holds -1 until someone sets it.
std::vector<double> Xths(const TCurve& c)
{
    std::vector<double> v;
    for (pCurveNode p = c.First(); p; p = p->fNext)
        v.push_back(p->fXth);
    return v;
}

// Walks both ways and checks the links agree with Count, First and Last.
void ExpectLinked(const TCurve& c)
{
    int n = 0;
    pCurveNode prev = nullptr;
    for (pCurveNode p = c.First(); p; p = p->fNext) {
        EXPECT_EQ(p->fPrev, prev);
        prev = p;
        ++n;
    }
    // On an empty curve prev is still null, so Last must be null too.
    EXPECT_EQ(prev, c.Last());
    EXPECT_EQ(n, c.Count());
}

std::string TempPath(const char* name)
{
    // The process id keeps test processes running at the same time from sharing a file.
    return (std::filesystem::temp_directory_path() / ("vialtro-sight-" + std::to_string(::getpid()) + name)).string();
}

TEST(SightCurve, NodesAddedAnywhereKeepFirstLastAndCountRight)
{
    TCurve c(64);
    // Adding before the first node of an empty curve must set both ends. The returned pointer
    // stays usable while neighbours are linked around it.
    pCurveNode mid = c.AddBeforeFirst(2, 0);
    c.AddAfterLast(4, 0);
    c.AddBeforeFirst(0, 0);
    c.AddAfter(mid, vcTVector2{{{3, 0}}});
    c.AddBefore(mid, vcTVector2{{{1, 0}}});
    EXPECT_EQ(Xs(c), (std::vector<double>{0, 1, 2, 3, 4}));
    ExpectLinked(c);
    // A new node is valid, not clipped, its chainage not set.
    EXPECT_FALSE(c.Last()->fInvalid);
    EXPECT_FALSE(c.Last()->fEnforcedByCliping);
    EXPECT_EQ(c.Last()->fXth, -1.0);
    // The range includes both its ends: nodes 1, 2 and 3 go, and mid must not be used after this.
    EXPECT_EQ(c.DeleteNodeRange(mid->fPrev, mid->fNext), 3);
    EXPECT_EQ(Xs(c), (std::vector<double>{0, 4}));
    ExpectLinked(c);
    // Removing the whole range must also reset both end pointers, or the next insertion would link
    // to a released node.
    EXPECT_EQ(c.DeleteNodeRange(c.First(), c.Last()), 2);
    EXPECT_EQ(c.First(), nullptr);
    EXPECT_EQ(c.Last(), nullptr);
    EXPECT_EQ(c.Count(), 0);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(SightCurve, ThePoolKeepsAtMostItsSizeOfReleasedNodesAndReusesThemReset)
{
    TCurve c(4);
    for (int i = 0; i < 10; ++i)
        c.AddAfterLast(i, i);
    // Marks a node with values a new one never has, so state surviving a trip through the pool
    // would show below.
    c.First()->fInvalid = true;
    c.First()->fXth = 7;
    c.Clear();
    EXPECT_EQ(c.AvailableInPool(), 4);
    EXPECT_EQ(c.Count(), 0);
    // A node from the pool comes back as new.
    for (int i = 0; i < 6; ++i) {
        pCurveNode n = c.AddAfterLast(vcTVector2{{{double(i), 0}}});
        EXPECT_FALSE(n->fInvalid);
        EXPECT_EQ(n->fXth, -1.0);
        EXPECT_EQ(n->fCoresponding, nullptr);
    }
    // Six additions use up the four pooled nodes and need two more, so an empty pool must not stop
    // the curve from growing.
    EXPECT_EQ(c.AvailableInPool(), 0);
    EXPECT_EQ(c.Count(), 6);
    ExpectLinked(c);
}

TEST(SightCurve, ReverseMirrorsTheChainagesSoTheyStillIncrease)
{
    TCurve c(64);
    for (double x : {100.0, 150.0, 400.0})
        c.AddAfterLast(x, 0);
    for (pCurveNode p = c.First(); p; p = p->fNext)
        p->fXth = p->fPoint.X;
    c.Reverse();
    EXPECT_EQ(Xs(c), (std::vector<double>{400, 150, 100}));
    // The new chainage is first + last - old: 100 + 400 - 150 = 350. The points keep their
    // coordinates and only change order.
    EXPECT_EQ(Xths(c), (std::vector<double>{100, 350, 400}));
    ExpectLinked(c);
    TCurve empty(8);
    empty.Reverse();
    EXPECT_EQ(empty.Count(), 0);
}

TEST(SightCurve, RemoveDuplicatesDropsOnlySuccessorsWithinTheTolerance)
{
    struct Case {
        double tolerance;
        std::vector<double> in, out;
    };
    // Each coordinate is compared by itself against the last node kept. In the first case 0.05
    // goes, its y being 0.1 from that of 0. Then 0.1 stays because its y is 0.2 away from 0;
    // measured from the dropped node it would have gone as well.
    const Case cases[] = {
        // y = 2x: the second coordinate decides too.
        {0.1, {0, 0.05, 0.1, 0.3, 0.3}, {0, 0.1, 0.3}},
        // 0: relative to the magnitude (1e-6 at a million).
        {0, {5, 5, 5 + 1e-13, 6, 1e6, 1e6 + 1e-7, 1e6 + 1e-5}, {5, 6, 1e6, 1e6 + 1e-5}},
        {0, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& k : cases) {
        TCurve c(16);
        for (double x : k.in)
            c.AddAfterLast(x, 2 * x);
        c.RemoveDuplicates(k.tolerance);
        EXPECT_EQ(Xs(c), k.out);
        ExpectLinked(c);
    }
}

TEST(SightCurve, SignedOffsetIsPositiveOnTheRightAndAZeroChordNeverDivides)
{
    double t = 0;
    // Direction east: a point south lies on the right.
    EXPECT_DOUBLE_EQ(SegmentOffsetOfXY(5, -2, 0, 0, 10, 0, t), 2);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(SegmentOffsetOfXY(20, 3, 0, 0, 10, 0, t), -3);
    // The position along the chord is not clamped: x = 20 on a chord of 10 gives 2, and the offset
    // is still taken from the extended line, not from the end point.
    EXPECT_DOUBLE_EQ(t, 2);
    const double d = SegmentOffsetOfXY(3, 4, 1, 1, 1, 1, t);
    EXPECT_TRUE(std::isfinite(d));
    // Without a direction there is no side, so the result is the plain distance from (3, 4) to (1,
    // 1).
    EXPECT_DOUBLE_EQ(d, std::hypot(2, 3));
    EXPECT_EQ(t, 0);
}

TEST(SightCurve, LookupReturnsEntriesExactlyEndsBeyondAndInterpolatesBetween)
{
    TXYLookup l(4);
    l.Values() = {{{{0, 10}}}, {{{10, 20}}}, {{{20, 0}}}, {{{40, 40}}}};
    struct Case {
        double x, y;
    };
    // The last case needs the match tolerance: interpolating at 10 + 1e-7 would give about 20 -
    // 2e-7, which is outside the 1e-12 allowed, so the entry itself must be returned.
    for (const Case& k : {Case{-5, 10}, Case{0, 10}, Case{10, 20}, Case{20, 0}, Case{40, 40}, Case{99, 40},
                          Case{5, 15}, Case{15, 10}, Case{30, 20}, Case{10 + 1e-7, 20}})
        EXPECT_NEAR(l.ValueAt(k.x), k.y, 1e-12) << k.x;
    // Two entries at one X: a value of one of them, never a division by zero.
    TXYLookup same(3);
    same.Values() = {{{{0, 1}}}, {{{5, 2}}}, {{{5, 3}}}};
    // Takes the match tolerance away, so nearness to an entry cannot hide a division by the zero
    // width between the two at 5.
    same.SetFloatError(0);
    const double v = same.ValueAt(5);
    EXPECT_TRUE(v == 2 || v == 3) << v;
    EXPECT_TRUE(std::isfinite(same.ValueAt(4.9)));
    EXPECT_EQ(TXYLookup(0).ValueAt(1), -98765.0);
}

TEST(SightCurve, SimplifyKeepsTheEndsOfAStraightCurveAndTheCornersOfABentOne)
{
    TCurve straight(64);
    for (int i = 0; i <= 10; ++i)
        straight.AddAfterLast(i, 0);
    TDouglasPeuckerCurveSimplifier s;
    s.fCurve = &straight;
    // Points exactly on the chord deviate by 0 and are dropped even at tolerance 0.
    s.fTolerance = 0;
    s.Simplify();
    EXPECT_EQ(Xs(straight), (std::vector<double>{0, 10}));

    // A roof with a small bump: tolerance 0 keeps every corner, 1 only the top.
    for (double tol : {0.0, 1.0}) {
        TCurve roof(64);
        for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2, 2}, {5, 5}, {6, 5.2}, {7, 5}, {10, 0}})
            roof.AddAfterLast(x, y);
        s.fCurve = &roof;
        s.fTolerance = tol;
        s.Simplify();
        // At tolerance 0 the node at 2 goes because it lies on the line from (0, 0) to (5, 5). At
        // 1 the node at 6 is 5.2 from the base and stays; 5 and 7 are then about 0.5 and 0.67 from
        // the new chords and go.
        EXPECT_EQ(Xs(roof), tol == 0 ? (std::vector<double>{0, 5, 6, 7, 10}) : (std::vector<double>{0, 6, 10}));
        ExpectLinked(roof);
    }
    // A single node and an empty curve are left alone.
    TCurve one(4);
    one.AddAfterLast(1, 1);
    s.fCurve = &one;
    s.Simplify();
    EXPECT_EQ(one.Count(), 1);
}

TEST(SightCurve, TheStreamHoldsTheRoadsStoredBytesAndReadsBackWhole)
{
    // The same nodes written by this curve and kept by the road's record.
    TCurve c(64);
    TRoadKeptSightCurve kept;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{12.5, 80}, {20, 95.25}, {31, -4}}) {
        c.AddAfterLast(x, y);
        kept.AddAfterLast(x, y);
    }
    TMemoryStream s;
    c.SaveToStream(s);
    ASSERT_EQ(static_cast<size_t>(s.DataSize()), kept.Bytes.size());
    // Flags and chainages are still at their defaults here, so this also ties the defaults written
    // by the two classes together. Changing the layout on one side alone breaks it.
    EXPECT_EQ(std::memcmp(s.Memory(), kept.Bytes.data(), kept.Bytes.size()), 0);

    c.First()->fInvalid = true;
    c.Last()->fEnforcedByCliping = true;
    c.Last()->fXth = 1234.5;
    TMemoryStream s2;
    c.SaveToStream(s2);
    s2.SetPosition(0);
    TCurve back(64);
    // Loading must replace the content, so this node may not survive.
    back.AddAfterLast(99, 99);
    ASSERT_TRUE(back.LoadFromStream(s2));
    EXPECT_EQ(Xs(back), Xs(c));
    EXPECT_TRUE(back.First()->fInvalid);
    EXPECT_TRUE(back.Last()->fEnforcedByCliping);
    EXPECT_EQ(back.Last()->fXth, 1234.5);

    // No nodes: an empty curve. A count beyond the bytes: what came whole.
    TCurve empty(8);
    TMemoryStream s3;
    empty.SaveToStream(s3);
    s3.SetPosition(0);
    ASSERT_TRUE(back.LoadFromStream(s3));
    EXPECT_EQ(back.Count(), 0);
    TMemoryStream cut;
    c.SaveToStream(cut);
    // Ten bytes less cuts into the third node: the load reports failure but keeps the two that
    // came whole.
    cut.SetSize(cut.DataSize() - 10);
    cut.SetPosition(0);
    EXPECT_FALSE(back.LoadFromStream(cut));
    EXPECT_EQ(back.Count(), 2);
}

TEST(SightCurve, TheDumpFileRoundTripsAndAnOverlongFieldIsRefused)
{
    TCurve c(16);
    c.AddAfterLast(0.1, -2.5);
    c.AddAfterLast(1e6 + 0.25, 50000);
    c.Last()->fInvalid = true;
    const std::string file = TempPath("dump.txt");
    ASSERT_TRUE(c.GenerateDumpFile(file));
    {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The file is read in binary so that line ends are compared as written. Chainages are not
        // part of the dump.
        EXPECT_EQ(text, "0.1,-2.5,0\n1000000.25,50000,1\n");
    }
    TCurve back(16);
    ASSERT_TRUE(back.LoadFromDumpFile(file));
    EXPECT_EQ(Xs(back), Xs(c));
    EXPECT_FALSE(back.First()->fInvalid);
    EXPECT_TRUE(back.Last()->fInvalid);

    struct Case {
        const char* text;
        bool ok;
        int count;
    };
    // A refused line ends the load but leaves the nodes read before it. The last field may end at
    // the end of the file and may hold something other than a digit, whereas a coordinate must be
    // a number and all three fields must be present.
    const Case cases[] = {
        {"", true, 0},
        {"1,2,0", true, 1},
        {"1,2,0\r\n3,4,x\n", true, 2},
        {"1,2,0\n1234567890123456789012345678901,2,0\n", false, 1},
        {"1,abc,0\n", false, 0},
        {"1,2", false, 0},
    };
    for (const Case& k : cases) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // it is loaded.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << k.text;
        EXPECT_EQ(back.LoadFromDumpFile(file), k.ok) << k.text;
        EXPECT_EQ(back.Count(), k.count) << k.text;
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(back.LoadFromDumpFile(file));
}

}  // namespace
}  // namespace vialtro::sight
