// Polygon sets: vertex defaults, areas with holes, edge walks, the point
// limit, simplification, ownership of lines across sets.
#include "parcels/kernel/poly_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

TVector2 V(double x, double y) { return TVector2{x, y}; }

// Corners run from (x, y) counter-clockwise; with ccw false the same array is read backwards,
// which makes CalcSurface negative. The line belongs to s, so the returned pointer is good only
// while a set holds it.
TVertexList* Square(TPolySet& s, double x, double y, double side, bool ccw)
{
    TVertexList* l = s.NewLine(true);
    const TVector2 p[4] = {V(x, y), V(x + side, y), V(x + side, y + side), V(x, y + side)};
    for (int i = 0; i < 4; ++i)
        l->AddAfterLast(p[ccw ? i : 3 - i]);
    return l;
}

}  // namespace

TEST(PolySet, AFreshVertexHasItsDefaultsAlsoWhenReused)
{
    TPolySet s;
    TVertexList* l = s.NewLine(false);
    TVertex* v = l->AddAfterLastT();
    v->Index = 5;
    v->KthmIndex = 3;
    v->InitialOwner = u'A';
    v->EdgePos = TEdgePos::edgeInner;
    v->Temporal = true;
    l->Clear();
    // Clear released one dirtied vertex and two are requested, so at least one of them is not that
    // vertex; both must show the same defaults.
    for (TVertex* w : {l->AddAfterLastT(), l->AddAfterLastT()}) {
        EXPECT_TRUE(std::isnan(w->X()) && std::isnan(w->Y()));
        EXPECT_EQ(w->Index, -1);
        EXPECT_EQ(w->KthmIndex, -1);
        EXPECT_EQ(w->InitialOwner, u'U');
        EXPECT_EQ(w->EdgePos, TEdgePos::edgeUndef);
        EXPECT_FALSE(w->Temporal);
        EXPECT_FALSE(w->NotAccessible);
        EXPECT_EQ(w->StartPoint, nullptr);
    }
}

TEST(PolySet, AreasAreSignedAndHolesSubtract)
{
    TPolySet s;
    EXPECT_EQ(Square(s, 0, 0, 1, true)->CalcSurface(), 1);
    EXPECT_EQ(Square(s, 5, 5, 1, false)->CalcSurface(), -1);
    TPolySet holed;
    Square(holed, 480000, 4200000, 10, true);
    Square(holed, 480003, 4200003, 2, false);
    // The set adds up signed areas: 100 for the outer ring and -4 for the clockwise one give 96. A
    // hole is thus marked only by its direction.
    EXPECT_NEAR(holed.CalcSurface(), 96, 1e-6);
    // The closing pair counts for an open list too.
    TVertexList* open = s.NewLine(false);
    for (TVector2 p : {V(0, 0), V(2, 0), V(0, 2)})
        open->AddAfterLast(p);
    EXPECT_EQ(open->CalcSurface(), 2);
    holed.Negate();
    EXPECT_NEAR(holed.CalcSurface(), -96, 1e-6);
}

TEST(PolySet, EdgeWalksVisitTheClosingEdgeOfRingsAndStopEverywhere)
{
    TPolySet s;
    TVertexList* ring = Square(s, 0, 0, 1, true);
    TVertexList* open = s.NewLine(false);
    for (TVector2 p : {V(0, 0), V(1, 0), V(2, 0), V(3, 0)})
        open->AddAfterLast(p);
    int n = 0;
    ring->ProcessEdges([&](TVertex*, TVertex*, TVertexList&, bool&) { ++n; });
    EXPECT_EQ(n, 4);
    n = 0;
    open->ProcessEdges([&](TVertex*, TVertex*, TVertexList&, bool&) { ++n; });
    EXPECT_EQ(n, 3);
    n = 0;
    // The closing edge is the ring's fourth. Were stop to end only the ring's own walk, the three
    // edges of the open line would bring n to 7.
    s.ProcessEdges([&](TVertex* a, TVertex* b, TVertexList& l, bool& stop) {
        ++n;
        stop = &l == ring && b == ring->First() && a == ring->Last();
    });
    EXPECT_EQ(n, 4) << "a stop on the closing edge ends the whole walk";
    // Setting del removes the visited vertex during the walk: the ring loses (1, 0) and (1, 1),
    // the open line loses (1, 0).
    s.ProcessVertices([](TVertex* v, TVertexList&, bool& del) { del = v->X() == 1; });
    EXPECT_EQ(ring->Count(), 2);
    EXPECT_EQ(open->Count(), 3);
    s.Reindex();
    // Numbering runs on through the set: the ring's two vertices take 0 and 1, the open line's
    // three take 2 to 4.
    EXPECT_EQ(open->Last()->Index, 4);
    EXPECT_EQ(ring->Last()->NextCyclic(), ring->First());
}

TEST(PolySet, TheListRaisesAtItsPointLimitKeepingTheVertex)
{
    TPolySet s;
    TVertexList* l = s.NewLine(false);
    for (int32_t i = 0; i < TVertexList::MaxPoints - 1; ++i)
        l->AddAfterLast(V(i, 0));
    try {
        // The vertex that brings the count up to MaxPoints already raises, but only after it is
        // linked in. Code that catches the error must reckon with a list that has grown.
        l->AddAfterLast(V(-1, -1));
        FAIL();
    } catch (const EGeometricError& e) {
        EXPECT_EQ(std::string(e.what()), "too many points...");
    }
    EXPECT_EQ(l->Count(), TVertexList::MaxPoints);
    EXPECT_EQ(l->Last()->X(), -1);
}

TEST(PolySet, SimplifyDropsOnlyVerticesWithinTheTolerance)
{
    struct Case {
        double off;
        int32_t kept;
    };
    // The second vertex lies c.off away from the chord (0, 0) to (10, 0). With a tolerance of
    // 1e-3, 1e-6 is dropped and 0.01 stays; the corner at (10, 0) is kept in both.
    for (const Case& c : {Case{1e-6, 3}, Case{0.01, 4}}) {
        TPolySet s;
        TVertexList* l = s.NewLine(false);
        for (TVector2 p : {V(0, 0), V(5, c.off), V(10, 0), V(10, 10)})
            l->AddAfterLast(p);
        l->Simplify(1e-3);
        EXPECT_EQ(l->Count(), c.kept) << c.off;
    }
    // The last vertex of a ring on the chord to the first.
    TPolySet s;
    TVertexList* ring = s.NewLine(true);
    // (0, 5) lies between (0, 10) and the first vertex, so it goes only if the closing edge is
    // considered too. The area stays 100.
    for (TVector2 p : {V(0, 0), V(10, 0), V(10, 10), V(0, 10), V(0, 5)})
        ring->AddAfterLast(p);
    ring->Simplify(1e-3);
    EXPECT_EQ(ring->Count(), 4);
    EXPECT_EQ(ring->CalcSurface(), 100);
}

TEST(PolySet, BoxesAndCopies)
{
    TPolySet empty;
    const TBox2 e = empty.FindBoundingBox();
    // The box of an empty set is inside out, so a minimum or maximum taken with any real point
    // yields that point.
    EXPECT_TRUE(std::isinf(e.P1.X) && e.P1.X > 0 && std::isinf(e.P2.Y) && e.P2.Y < 0);
    TPolySet s;
    Square(s, 0, 0, 1, true);
    Square(s, 5, -2, 1, true);
    const TBox2 b = s.FindBoundingBox();
    EXPECT_EQ(b.P1.X, 0);
    EXPECT_EQ(b.P1.Y, -2);
    EXPECT_EQ(b.P2.X, 6);
    EXPECT_EQ(b.P2.Y, 1);
    TPolySet copy;
    // The target starts with a line of its own: a count of 2 after CopyTo, not 3, shows that the
    // old contents are replaced.
    Square(copy, 9, 9, 9, true);
    s.CopyTo(copy);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_NE(copy.Line(0), s.Line(0));
    EXPECT_EQ(copy.TotalPointCount(), 8);
    EXPECT_TRUE(copy.Line(1)->Closed);
    EXPECT_EQ(copy.Line(1)->Owner, &copy);
    copy.DelLine(0);
    copy.PackLines();
    EXPECT_EQ(copy.Count(), 1);
    // The second square has moved down to index 0, so line indices taken before the deletion no
    // longer hold.
    EXPECT_EQ(copy.Line(0)->First()->X(), 5);
}

// Lines swapped between sets stay valid when one set goes; a set that does
// not own its lines never frees them, and an owning set refuses a line that
// another owning set holds.
TEST(PolySet, OwnershipOfLinesAcrossSets)
{
    auto a = std::make_unique<TPolySet>();
    TPolySet b;
    TVertexList* la = Square(*a, 0, 0, 1, true);
    Square(b, 0, 0, 2, true);
    a->SwapLines(b);
    EXPECT_EQ(la->Owner, &b);
    a.reset();
    ASSERT_EQ(b.Count(), 1);
    // An area of 1, not 4, shows that b now holds la, while the square of side 2 went to the other
    // set.
    EXPECT_EQ(b.Line(0)->CalcSurface(), 1);

    TPolySet view;
    // Ownership is switched off before adding, since an owning set would throw on lines that b
    // owns.
    view.SetOwnsObjects(false);
    view.AddAfterLast(b);
    EXPECT_EQ(view.Line(0), la);
    view.Clear();
    EXPECT_EQ(la->Count(), 4) << "still owned by b";

    TPolySet other;
    EXPECT_THROW(other.AddAfterLast(la), EVialtroError);
    EXPECT_EQ(other.Count(), 0);
}
