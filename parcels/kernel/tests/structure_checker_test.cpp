// Neighbouring sets repaired: corners snapped together, vertices snapped
// onto a neighbour's edge or inserted into it, the reporting mode that
// changes nothing, and a failure that leaves every set as it was.
#include "parcels/kernel/structure_checker.h"

#include <gtest/gtest.h>

#include <string>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

TVector2 V(double x, double y) { return TVector2{x, y}; }

TVertexList* Ring(TPolySet& s, const std::vector<TVector2>& p)
{
    TVertexList* l = s.NewLine(true);
    for (const TVector2& q : p)
        l->AddAfterLast(q);
    return l;
}

std::string Picture(const TPolySet& s)
{
    std::string out;
    for (int32_t i = 0; i < s.Count(); ++i) {
        for (const TVertex* v = s.Line(i)->First(); v; v = v->NextV())
            out += PointText(v->Point, 7);
        out += "|";
    }
    return out;
}

}  // namespace

TEST(StructureChecker, CornersCloserThanTheToleranceCoincide)
{
    TPolySet a, b;
    Ring(a, {V(480000, 4200000), V(480010, 4200000), V(480010, 4200010), V(480000, 4200010)});
    Ring(b, {V(480010.0005, 4200000), V(480020, 4200000), V(480020, 4200010), V(480010, 4200010.0003)});
    TStructureChecker c;
    c.Calculate({&a, &b}, 0.001, nullptr);
    EXPECT_EQ(c.VertexVertexSnaps(), 2);
    const TVertex* a2 = a.Line(0)->ItemT(1);
    const TVertex* b1 = b.Line(0)->First();
    EXPECT_EQ(a2->X(), b1->X());
    EXPECT_EQ(a2->Y(), b1->Y());
    EXPECT_EQ(a.Line(0)->ItemT(2)->Y(), b.Line(0)->ItemT(3)->Y());
}

TEST(StructureChecker, AVertexNearAnEdgeMovesOntoItOrIsInsertedIntoIt)
{
    {
        TPolySet a, b;
        Ring(a, {V(0, 0), V(10, 0), V(10, 10), V(0, 10)});
        // b's corner 0.0005 outside the middle of a's right side.
        Ring(b, {V(10.0005, 5), V(20, 0), V(20, 10)});
        TStructureChecker c;
        c.Calculate({&a, &b}, 0.001, nullptr);
        EXPECT_EQ(c.VertexSegmentSnaps(), 1);
        EXPECT_NEAR(b.Line(0)->First()->X(), 10, 1e-12);
        EXPECT_EQ(b.Line(0)->First()->Y(), 5);
        EXPECT_EQ(a.Line(0)->Count(), 4) << "the edge keeps its vertices";
    }
    {
        // c's corner snaps onto b's first; near a's edge, b's corner (not
        // snapped) moves onto the edge, c's (snapped) stays and the edge gets
        // a vertex where it is.
        TPolySet a, b, c;
        Ring(a, {V(0, 0), V(10, 0), V(10, 10), V(0, 10)});
        Ring(b, {V(10.0006, 5), V(20, 0), V(20, 10)});
        Ring(c, {V(10.0009, 5), V(15, -10), V(25, -10)});
        TStructureChecker k;
        k.Calculate({&a, &b, &c}, 0.001, nullptr);
        EXPECT_EQ(k.VertexVertexSnaps(), 1);
        EXPECT_NEAR(b.Line(0)->First()->X(), 10, 1e-12);
        EXPECT_EQ(c.Line(0)->First()->X(), 10.0006);
        ASSERT_EQ(a.Line(0)->Count(), 5);
        EXPECT_EQ(a.Line(0)->ItemT(2)->X(), 10.0006);
        EXPECT_EQ(a.Line(0)->ItemT(2)->Y(), 5);
    }
}

TEST(StructureChecker, ReportingModeMovesNothingAndListsThePairs)
{
    TPolySet a, b;
    Ring(a, {V(0, 0), V(10, 0), V(10, 10), V(0, 10)});
    Ring(b, {V(10.0005, 0), V(20, 0), V(20, 10), V(10.00001, 10)});
    const std::string pa = Picture(a), pb = Picture(b);
    std::vector<TStructureReport> report;
    TStructureChecker c;
    c.Calculate({&a, &b}, 0.001, &report);
    EXPECT_EQ(Picture(a), pa);
    EXPECT_EQ(Picture(b), pb);
    ASSERT_EQ(report.size(), 1u) << "the pair 1e-5 apart is not listed";
    EXPECT_EQ(report[0].ToString(), "(10.001,0.000) <-> (10.000,0.000)");
}

TEST(StructureChecker, AFailureLeavesTheSetsAsTheyWere)
{
    TPolySet empty;
    TStructureChecker c;
    try {
        c.Calculate({&empty}, 0.001, nullptr);
        FAIL();
    } catch (const EGeometricError& e) {
        EXPECT_EQ(std::string(e.what()), "Ο πίνακας κορυφών είναι κενός");
    }
    // A snap happens, then an edge of 1.5e-5 (longer than the tolerance of
    // 1e-5, shorter than the primitives') stops the repair.
    TPolySet a, b;
    Ring(a, {V(0, 0), V(10, 0), V(10, 1.5e-5), V(10, 10), V(0, 10)});
    Ring(b, {V(0, 10.000005), V(-10, 10), V(-10, 0)});
    const std::string pa = Picture(a), pb = Picture(b);
    EXPECT_THROW(c.Calculate({&a, &b}, 1e-5, nullptr), EGeometricError);
    EXPECT_EQ(Picture(a), pa);
    EXPECT_EQ(Picture(b), pb) << "the snap before the failure is not kept";
}

TEST(StructureChecker, AVertexInTheCellBesideAnEdgeIsStillSnappedOntoIt)
{
    // b's corner lies 0.0005 inside a's right side at x = 10, which is also
    // a cell border of the checker's grid: the vertex sits in the cell left
    // of it, the edge in the cell right of it.
    TPolySet a, b;
    Ring(a, {V(0, 0), V(10, 0), V(10, 10), V(0, 10)});
    Ring(b, {V(10.0005, 0), V(20, 0), V(20, 10), V(9.9995, 5)});
    TStructureChecker c;
    c.Calculate({&a, &b}, 0.001, nullptr);
    EXPECT_EQ(c.VertexSegmentSnaps(), 1);
    EXPECT_EQ(b.Line(0)->ItemT(3)->X(), 10) << "the vertex beside the edge was not moved onto it";
    EXPECT_EQ(b.Line(0)->ItemT(3)->Y(), 5);
}
