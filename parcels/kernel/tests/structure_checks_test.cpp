// Short edges and tiny rings dropped, rings turned counter-clockwise, and
// sets whose boundary crosses itself flagged (beside the count of meetings
// that the segment search gives for every edge).
#include "parcels/kernel/poly_position.h"
#include "parcels/kernel/structure_checks.h"

#include <gtest/gtest.h>

#include <random>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

TVector2 V(double x, double y) { return TVector2{x, y}; }

TVertexList* Ring(TPolySet& s, const std::vector<TVector2>& p, bool closed = true)
{
    TVertexList* l = s.NewLine(closed);
    for (const TVector2& q : p)
        l->AddAfterLast(q);
    return l;
}

// Whether some edge meets another number than three edges of its set, by
// the segment search of every edge against the whole set.
bool CrossesItselfBySearch(const TPolySet& s)
{
    TIntersectionFinder finder;
    TIntersectionList meetings;
    bool crossed = false;
    const_cast<TPolySet&>(s).ProcessEdges([&](TVertex* a, TVertex* b, TVertexList&, bool& stop) {
        finder.FindIntersections(a->Point, b->Point, s, meetings);
        stop = crossed = meetings.Count() != 3;
    });
    return crossed;
}

}  // namespace

TEST(RemoveShortEdges, DropsCloseVerticesAndEmptyLines)
{
    TPolySet s;
    TVertexList* l = Ring(s, {V(0, 0), V(0.0004, 0), V(10, 0), V(10, 10), V(0, 10), V(0, 1e-5)});
    Ring(s, {});
    RemoveShortEdges(s, 0.001);
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(l->Count(), 4);
    EXPECT_EQ(l->First()->X(), 10) << "the first went: the last lay on it";
    EXPECT_NEAR(l->CalcSurface(), 100, 1e-3);
}

TEST(NormalizeRings, DropsTinyRingsAndTurnsClockwiseOnes)
{
    TPolySet s;
    Ring(s, {V(0, 0), V(0.01, 0), V(0.01, 0.05)});                     // area 0.00025
    TVertexList* cw = Ring(s, {V(0, 0), V(0, 2), V(5, 2), V(5, 0)});  // area -10
    TVertexList* ccw = Ring(s, {V(0, 0), V(1, 0), V(1, 1)});
    NormalizeRings(s, true, true, 0.001);
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Line(0), cw);
    EXPECT_EQ(cw->CalcSurface(), 10);
    EXPECT_EQ(ccw->CalcSurface(), 0.5);
}

TEST(SelfIntersectingFilter, AFigureEightIsFlaggedAHoledSquareIsNot)
{
    TPolySet eight, holed, touching;
    Ring(eight, {V(0, 0), V(2, 2), V(2, 0), V(0, 2)});
    Ring(holed, {V(0, 0), V(10, 0), V(10, 10), V(0, 10)});
    Ring(holed, {V(4, 4), V(4, 6), V(6, 6), V(6, 4)});
    Ring(touching, {V(0, 0), V(10, 0), V(10, 10), V(5, 0), V(0, 10)});  // a vertex on an edge
    TSelfIntersectingFilter f;
    f.Find({&eight, &holed, &touching});
    EXPECT_TRUE(eight.IsSelfIntersecting());
    EXPECT_FALSE(holed.IsSelfIntersecting());
    EXPECT_TRUE(touching.IsSelfIntersecting());
}

// The sweep gives the flag the search of every edge against the set gives.
TEST(SelfIntersectingFilter, AgreesWithTheSearchOfEveryEdge)
{
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> coord(0, 6);
    int flagged = 0;
    for (int k = 0; k < 300; ++k) {
        TPolySet s;
        const int n = 3 + k % 5;
        std::vector<TVector2> p;
        for (int i = 0; i < n; ++i) {
            TVector2 q = V(coord(rng), coord(rng));
            if (!p.empty() && q.X == p.back().X && q.Y == p.back().Y)
                q.X += 1;
            p.push_back(q);
        }
        if (p.front().X == p.back().X && p.front().Y == p.back().Y)
            p.back().Y += 1;
        Ring(s, p);
        TSelfIntersectingFilter f;
        f.ProcessPolySet(s);
        EXPECT_EQ(s.IsSelfIntersecting(), CrossesItselfBySearch(s)) << k;
        flagged += s.IsSelfIntersecting();
    }
    EXPECT_GT(flagged, 50);
    EXPECT_LT(flagged, 300);
}
