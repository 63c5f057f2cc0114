// A typical section placed at the station of a section: the point kinds,
// the answers for points that cannot be placed, oblique sections, and the
// edits of a definition by a dragged or an inserted position.
#include "sections/typical/tests/typ_station_support.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "sections/typical/typ_typikh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// A one-branch typical section with one left carriageway of two levels,
// its main axis at (0, 100), evaluated at station 500 of a normal section.
struct TStationFixture : ::testing::Test {
    TStationSet Set;
    TTypikh Typ{&Set};
    TDiatomh Dia{nullptr};
    TTypOdostrosia* Odo = nullptr;
    TTypModule* Mod = nullptr;
    TTypPoint* P0 = nullptr;

    // The crossfall at a point, by the function the template chose.
    double Klish(const TTypPoint& P) const { return (Typ.*Typ.KlishFrom)(P); }

    void SetUp() override
    {
        Odo = &Typ.NewOdostrosia(-1, "Αριστερά");
        Odo->Side = 1;
        Odo->Klados = 3;
        Odo->NewLevel(-1)->Paxos = 0.14;
        Odo->NewLevel(-1);
        Mod = Odo->Level(0)->NewModule(-1);
        P0 = Mod->NewPoint(-1);  // kind 0 at the main axis
        Typ.Axes[2] = {0, 100};
        Typ.KmAA = 500;
        Dia.Set_KmAA(500);
        Typ.CurDia = &Dia;
        Typ.CalcNormal();
    }

    std::string Place(TTypPoint& p)
    {
        double x = 0, y = 0;
        return Typ.FindXYfromTypPoint(x, y, p);
    }
    // P0 placed, then a new point of the module placed after it.
    TTypPoint* Next() { return Mod->NewPoint(-1); }
    TTypPoint* Kind1FromDiagrams()
    {
        TTypPoint* p = Next();
        p->Kind = 1;
        p->DxF = 2;
        p->DXCalcCode = -2;
        p->KlishF = 2;
        p->KlishCalcCode = -4;
        return p;
    }
    std::string BadPoint() const { return TranslateText("Λάθος ορισμός σημείου :") + " "; }
};

TEST_F(TStationFixture, KindOneFromWidthAndCrossfallDiagramsFollowsTheAxis)
{
    Set.SetDiagram(-2, 3.5);
    Set.SetDiagram(-4, -2.5);
    TTypPoint* p = Kind1FromDiagrams();
    ASSERT_EQ(Place(*P0), "");
    EXPECT_DOUBLE_EQ(P0->X, 0);
    EXPECT_DOUBLE_EQ(P0->Y, 100);
    ASSERT_EQ(Place(*p), "");
    EXPECT_DOUBLE_EQ(Klish(*p), 2.5);
    EXPECT_DOUBLE_EQ(p->X, -3.5);
    EXPECT_NEAR(p->Y, 99.9125, 1e-12);
}

TEST_F(TStationFixture, KindZeroOffsetOnALeftModuleLiesLeftOfTheAxis)
{
    P0->Dx = 3.5;
    ASSERT_EQ(Place(*P0), "");
    EXPECT_DOUBLE_EQ(P0->X, -3.5);
    EXPECT_DOUBLE_EQ(P0->Y, 100);
}

TEST_F(TStationFixture, KindThreeVerticalSlopeLiesItsLengthBelow)
{
    ASSERT_EQ(Place(*P0), "");
    TTypPoint* p = Next();
    p->Kind = 3;
    p->Klish = 200000;
    p->Mhkos = 2;
    ASSERT_EQ(Place(*p), "");
    EXPECT_DOUBLE_EQ(p->X, 0);
    EXPECT_DOUBLE_EQ(p->Y, 98);

    p->Klish = 3 / 4.0 * 100;  // 3 down over 4 across: length 5
    p->Mhkos = 5;
    ASSERT_EQ(Place(*p), "");
    EXPECT_NEAR(p->X, -4, 1e-12);
    EXPECT_NEAR(p->Y, 97, 1e-12);
}

TEST_F(TStationFixture, TheFirstLevelAxisIsNotPlacedAndTheNextRestsOnIt)
{
    EXPECT_EQ(Place(*Odo->Level(0)->LevelAxisPnt), "Error in First Level Axis.");
    TTypPoint& top = *Odo->Level(0)->LevelAxisPnt;
    top.X = 0;
    top.Y = 100;
    TTypPoint& axis = *Odo->Level(1)->LevelAxisPnt;
    axis.DxF = 1;
    axis.DyF = 1;
    SetTypPointRef(&top, axis.DxPointRec);
    SetTypPointRef(&top, axis.DyPointRec);
    ASSERT_EQ(Place(axis), "");
    EXPECT_DOUBLE_EQ(axis.Dy, 0.14);
    EXPECT_DOUBLE_EQ(axis.X, 0);
    EXPECT_NEAR(axis.Y, 99.86, 1e-12);
}

TEST_F(TStationFixture, KindOneWithoutADiagramValueKeepsItsPlace)
{
    Set.Diagrams.ReNewDiagramma(-2, "d").NewPoint(0, 3.5);  // one point: no value
    Set.SetDiagram(-4, -2.5);
    ASSERT_EQ(Place(*P0), "");
    TTypPoint* p = Kind1FromDiagrams();
    p->X = 7;
    p->Y = 8;
    EXPECT_EQ(Place(*p), TranslateText("Ένα διάγραμμα δεν έχει τιμή."));
    EXPECT_DOUBLE_EQ(p->X, 7);
    EXPECT_DOUBLE_EQ(p->Y, 8);

    Set.SetDiagram(-2, 3.5);
    Set.Diagrams.ReNewDiagramma(-4, "d");  // a crossfall without a value
    EXPECT_EQ(Place(*p), TranslateText("Ένα διάγραμμα δεν έχει τιμή."));
}

TEST_F(TStationFixture, MissingReferencesOfKindsFourAndFiveAreNamed)
{
    ASSERT_EQ(Place(*P0), "");
    TTypPoint* p = Next();
    p->Kind = 4;
    p->X = 7;
    p->Y = 8;
    EXPECT_EQ(Place(*p), " " + TranslateText("Μη ορισμένο \"SegPoint\""));
    EXPECT_DOUBLE_EQ(p->X, 7);
    EXPECT_DOUBLE_EQ(p->Y, 8);
    p->Kind = 5;
    EXPECT_EQ(Place(*p), " " + TranslateText("Μη ορισμένο \"Klish2Point\""));
    EXPECT_DOUBLE_EQ(p->X, 7);
}

// A left module: P0 at the axis (0, 100), P1 3 to the left and 1 down, and
// a kind-4 point from P1 that meets the line through P0 and P1 extended.
struct TSegmentFixture : TStationFixture {
    TTypPoint* P1 = nullptr;
    TTypPoint* P2 = nullptr;
    TTypPoint* P3 = nullptr;
    void SetUp() override
    {
        TStationFixture::SetUp();
        P1 = Next();
        P1->Dx = 3;
        P1->Dy = 1;
        // P2 lies 1 further left and 1 lower than P1.
        P2 = Next();
        P2->DxF = P2->DyF = 1;
        SetTypPointRef(P1, P2->DxPointRec);
        SetTypPointRef(P1, P2->DyPointRec);
        P2->Dx = 1;
        P2->Dy = 1;
        P3 = Next();
        P3->Kind = 4;
        ASSERT_EQ(Place(*P0), "");
        ASSERT_EQ(Place(*P1), "");
        ASSERT_EQ(Place(*P2), "");
    }
};

TEST_F(TSegmentFixture, KindFourMeetsTheExtendedSegmentAndSegDxBelowTheToleranceIsNone)
{
    // From P2 flat to the left, the line P0-P1 (slope 1:3) extended: it
    // reaches height 99 at X -3, which is P1; from P2 (−4, 98) flat it meets
    // the line at X −6.
    SetTypPointRef(P1, P3->SegPointRec);
    ASSERT_EQ(Place(*P3), "");
    EXPECT_NEAR(P3->X, -6, 1e-9);
    EXPECT_NEAR(P3->Y, 98, 1e-9);

    P3->SegDx = 1e-6;
    ASSERT_EQ(Place(*P3), "");
    EXPECT_NEAR(P3->X, -6, 1e-9);
    P3->SegDx = 0.5;
    ASSERT_EQ(Place(*P3), "");
    EXPECT_NEAR(P3->X, -6.5, 1e-9);
    EXPECT_NEAR(P3->Y, 98, 1e-9);
}

TEST_F(TSegmentFixture, KindFourDraggedAlongItsSlopeLineLandsThere)
{
    SetTypPointRef(P1, P3->SegPointRec);
    ASSERT_EQ(Place(*P3), "");
    ASSERT_TRUE(Typ.UpdateModulePoint(*P3, -7, 98));
    EXPECT_NEAR(P3->SegDx, 1, 1e-6);
    EXPECT_NEAR(P3->Klish, 0, 1e-12);
    ASSERT_EQ(Place(*P3), "");
    EXPECT_NEAR(P3->X, -7, 1e-6);
    EXPECT_NEAR(P3->Y, 98, 1e-9);
}

TEST_F(TSegmentFixture, KindFourMissingTheSegmentHasNoPlace)
{
    // Falling to the left from P2 at 1:1 runs away below the line P0-P1.
    SetTypPointRef(P1, P3->SegPointRec);
    P3->Klish = 100;
    EXPECT_EQ(Place(*P3), BadPoint());
    EXPECT_EQ(P3->X, 1e9);
    EXPECT_EQ(P3->Y, 1e9);
}

// A kind-2 point whose slope is flat never reaches its height: with a
// height difference the division was by zero, without one 0/0 (NaN, which
// the range test let through).
TEST_F(TStationFixture, KindTwoWithAFlatSlopeHasNoPlace)
{
    ASSERT_EQ(Place(*P0), "");
    TTypPoint* p = Next();
    p->Kind = 2;
    p->DyF = 1;
    SetTypPointRef(P0, p->DyPointRec);
    for (double dy : {1.0, 0.0}) {
        p->Dy = dy;
        p->Klish = 0;
        EXPECT_EQ(Place(*p), BadPoint()) << dy;
        EXPECT_EQ(p->X, 1e9) << dy;
        EXPECT_EQ(p->Y, 1e9) << dy;
    }
    p->Dy = 1;
    p->Klish = 50;
    ASSERT_EQ(Place(*p), "");
    EXPECT_DOUBLE_EQ(p->X, -2);
    EXPECT_DOUBLE_EQ(p->Y, 99);
}

TEST_F(TStationFixture, DefinitionsThatAreNotFiniteAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double bad : {nan, inf, -inf}) {
        P0->Dx = bad;
        EXPECT_EQ(Place(*P0), BadPoint());
        EXPECT_EQ(P0->X, 1e9);
        EXPECT_EQ(P0->Y, 1e9);
    }
    P0->Dx = 0;
    ASSERT_EQ(Place(*P0), "");
    TTypPoint* p = Next();
    p->Kind = 1;
    p->Dx = 2;
    p->Klish = nan;
    EXPECT_EQ(Place(*p), BadPoint());

    // A position that is not finite changes nothing and inserts nothing.
    p->Klish = 10;
    ASSERT_EQ(Place(*p), "");
    const double dx = p->Dx, klish = p->Klish;
    EXPECT_FALSE(Typ.UpdateModulePoint(*p, nan, 5));
    EXPECT_FALSE(Typ.UpdateModulePoint(*p, 5, inf));
    EXPECT_EQ(p->Dx, dx);
    EXPECT_EQ(p->Klish, klish);
    EXPECT_EQ(Typ.AddModulePoint(*p, 1, inf, 0), nullptr);
    EXPECT_EQ(Mod->Points.Count(), 2);
}

TEST_F(TStationFixture, KindOneDraggedStraightAboveItsPredecessorTurnsVertical)
{
    ASSERT_EQ(Place(*P0), "");
    TTypPoint* p = Next();
    p->Kind = 1;
    p->Dx = 2;
    p->Klish = 10;
    ASSERT_EQ(Place(*p), "");
    ASSERT_TRUE(Typ.UpdateModulePoint(*p, 0, 103));
    EXPECT_EQ(p->Klish, 100000);
    EXPECT_DOUBLE_EQ(p->X, 0);
    EXPECT_DOUBLE_EQ(p->Y, 103);

    // Dragged to 4 left and 1 down: slope 25, offset 4.
    ASSERT_TRUE(Typ.UpdateModulePoint(*p, -4, 99));
    EXPECT_DOUBLE_EQ(p->Klish, 25);
    EXPECT_DOUBLE_EQ(p->Dx, 4);
    ASSERT_EQ(Place(*p), "");
    EXPECT_DOUBLE_EQ(p->X, -4);
    EXPECT_DOUBLE_EQ(p->Y, 99);
}

TEST_F(TStationFixture, KindOneDragKeepsTheSlopeThatComesFromADiagram)
{
    Set.SetDiagram(-2, 3.5);
    Set.SetDiagram(-4, -2.5);
    ASSERT_EQ(Place(*P0), "");
    TTypPoint* p = Kind1FromDiagrams();
    ASSERT_EQ(Place(*p), "");
    // Dragged to a fall of 4 %: the stored part becomes 1.5, the diagram's
    // 2.5 stays where it comes from.
    ASSERT_TRUE(Typ.UpdateModulePoint(*p, -3.5, 100 - 0.04 * 3.5));
    EXPECT_NEAR(p->Klish, 1.5, 1e-9);
    ASSERT_EQ(Place(*p), "");
    EXPECT_NEAR(p->Y, 100 - 0.04 * 3.5, 1e-9);
}

TEST_F(TStationFixture, KindZeroDragMovesItsOffsets)
{
    P0->Dx = 1;
    ASSERT_EQ(Place(*P0), "");
    ASSERT_TRUE(Typ.UpdateModulePoint(*P0, -3, 98));
    EXPECT_DOUBLE_EQ(P0->Dx, 3);
    EXPECT_DOUBLE_EQ(P0->Dy, 2);
    ASSERT_EQ(Place(*P0), "");
    EXPECT_DOUBLE_EQ(P0->X, -3);
    EXPECT_DOUBLE_EQ(P0->Y, 98);
}

TEST_F(TStationFixture, InsertingAtTheStartOfALeftModuleRefersToTheLevelAxis)
{
    TTypPoint& axis = *Odo->Level(0)->LevelAxisPnt;
    axis.X = 0;
    axis.Y = 100;
    // After P0 in the order of the view is before it in a left module.
    TTypPoint* n = Typ.AddModulePoint(*P0, 2, -1, 99.5);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(Mod->Point(0), n);
    EXPECT_EQ(Mod->Point(1), P0);
    EXPECT_EQ(n->DxPoint(), &axis);
    EXPECT_EQ(n->DyPoint(), &axis);
    EXPECT_EQ(n->DxF, 1);
    EXPECT_EQ(n->DyF, 1);
    EXPECT_DOUBLE_EQ(n->Dx, 1);
    EXPECT_DOUBLE_EQ(n->Dy, 0.5);
    ASSERT_EQ(Place(*n), "");
    EXPECT_DOUBLE_EQ(n->X, -1);
    EXPECT_DOUBLE_EQ(n->Y, 99.5);

    // Before P0 in the view is after it: defined from P0.
    P0->X = -2;
    P0->Y = 99;
    TTypPoint* m = Typ.AddModulePoint(*P0, 1, -3, 98);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Mod->Point(2), m);
    EXPECT_EQ(m->DxPoint(), P0);
    EXPECT_DOUBLE_EQ(m->Dx, 1);
    EXPECT_DOUBLE_EQ(m->Dy, 1);
}

TEST_F(TStationFixture, ShoulderRulesAddToTheStoredSlope)
{
    Set.Options.EpErisma = {4, 4};
    Set.Options.EpNorm = {2.5, 2.5};
    Set.Options.EpiklErismaType = 1;
    TTypPoint* p = Next();
    p->Kind = 1;
    p->KlishF = 4;
    struct Case {
        double superelevation;
        int32_t code;
        int32_t type;
        double slope;
    };
    const Case cases[] = {
        {-2.5, 0, 1, 4},  // c 2.5: the larger of c and N
        {-6, 0, 1, 6},
        {3, 0, 1, 4},   // c -3: 8 > 3 + 4, N
        {5, 0, 1, 3},   // c -5: 8 - 5
        {9, 0, 1, 0},   // not below 0
        {3, 0, 0, 6},   // c <= 0: the outer-curve crossfall
        {-3, 0, 0, 4},  // c > 0: N
        {-3, 1, 1, 4},  // n <= c <= N: N
        {-6, 1, 1, 6},
        {-3, 2, 1, 4},  // the larger of 4 and c
        {-3, 7, 1, 0},  // no rule
    };
    for (const Case& c : cases) {
        Set.SetDiagram(-4, c.superelevation);
        Set.Options.EpiklErismaType = c.type;
        p->KlishCalcCode = c.code;
        EXPECT_DOUBLE_EQ(Klish(*p), c.slope) << c.superelevation << " " << c.code << " " << c.type;
    }
}

TEST_F(TStationFixture, AnObliqueCrossfallFromItsDiagramUsesThePrecomputedEdgeSlope)
{
    // Grade 100 everywhere; at the left edge station the carriageway is 4
    // wide and rises 3 %, so the edge lies 0.12 above the grade; the
    // oblique section meets it 6 from the axis: 2 %.
    Set.SetDiagram(0, 100);
    Set.SetDiagram(-2, 4);
    Set.SetDiagram(-3, 5);
    Set.SetDiagram(-4, 3);
    Dia.ObliqueOdoLeft = 6;
    Dia.ObliqueKatLeft = 8;
    Dia.XthOdoLeft = 510;
    Dia.XthKatLeft = 520;
    Dia.KlisiFactor = 1.5;
    Typ.CalcOblique();
    EXPECT_NEAR(Typ.EpiklOdL, 2, 1e-12);
    EXPECT_DOUBLE_EQ(Typ.EpiklStragisisFolL, std::max(Set.Options.EpiklStrag * 1.5, 2.0));
    // At the platform edge station the shoulder is 1 wide beside the same
    // edge; the rules give 4, 6 and -3 % over the 2 between the two
    // oblique widths.
    EXPECT_NEAR(Typ.EpiklErAixL, 2, 1e-9);
    EXPECT_NEAR(Typ.EpiklErOutL, 3, 1e-9);
    EXPECT_NEAR(Typ.EpiklErFolL, -1.5, 1e-9);
    TTypPoint* shoulder = Next();
    shoulder->Kind = 1;
    shoulder->KlishF = 4;
    shoulder->Klish = 1;
    for (auto [code, type, slope] : {std::tuple{0, 1, 1.5 + 2}, {0, 0, 1.5 + 3}, {1, 1, 1.5 - 1.5}, {2, 1, 1.5 + 6}}) {
        Set.Options.EpiklErismaType = type;
        shoulder->KlishCalcCode = code;
        EXPECT_NEAR(Klish(*shoulder), slope, 1e-9) << code << " " << type;
    }
    Set.Options.EpiklErismaType = 1;
    Mod->Points.Remove(shoulder);

    TTypPoint* p = Kind1FromDiagrams();
    p->Klish = 1;
    EXPECT_NEAR(Klish(*p), 1 * 1.5 - 2, 1e-12);
    // The width of diagram -2 is the oblique one.
    ASSERT_EQ(Place(*P0), "");
    ASSERT_EQ(Place(*p), "");
    EXPECT_DOUBLE_EQ(p->X, -6);

    Typ.CalcNormal();
    EXPECT_NEAR(Klish(*p), 1 - 3, 1e-12);
}

// Without diagrams and oblique widths every crossfall of an oblique section
// is a finite 0, not a division by a width of zero.
TEST_F(TStationFixture, AnObliqueSectionWithoutDiagramsOrWidthsHasFlatCrossfalls)
{
    Typ.CalcOblique();
    for (double v : {Typ.EpiklOdL, Typ.EpiklOdR, Typ.EpiklErAixL, Typ.EpiklErAixR, Typ.EpiklErOutL, Typ.EpiklErOutR,
                     Typ.EpiklErFolL, Typ.EpiklErFolR})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(Typ.EpiklStragisisFolL, Set.Options.EpiklStrag);
    ASSERT_EQ(Place(*P0), "");
    EXPECT_DOUBLE_EQ(P0->Y, 100);
}

TEST_F(TStationFixture, TheSlopeOfAReferenceSegmentFollowsTheSideOfThePoint)
{
    ASSERT_EQ(Place(*P0), "");
    TTypPoint* a = Next();
    a->Dx = 4;
    a->Dy = 0.1;  // falls 2.5 % to the left
    ASSERT_EQ(Place(*a), "");
    EXPECT_NEAR(Typ.SegmentKlish(*a), 2.5, 1e-9);
    EXPECT_EQ(Typ.SegmentKlish(*P0), Undefined);

    TTypPoint* b = Next();
    b->Kind = 1;
    b->Dx = 2;
    b->KlishF = 1;
    SetTypPointRef(a, b->KlishPointRec);
    EXPECT_NEAR(Klish(*b), 2.5, 1e-9);

    // Seen from a right carriageway the same segment runs towards the axis.
    Odo->Side = 2;
    EXPECT_NEAR(Klish(*b), -2.5, 1e-9);
    // A reference without a point before it gives the undefined slope.
    SetTypPointRef(P0, b->KlishPointRec);
    EXPECT_EQ(Klish(*b), Undefined);
}

}  // namespace
