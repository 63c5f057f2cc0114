// Plan lines strung through consecutive sections: walls broken where a
// section has none, the station reach beyond each line's ends, the pairs of
// the side point lists in passes, and a point chosen by a record.
#include "sections/works/plan_lines.h"

#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "sections/works/from_sec_update.h"
#include "sections/works/walls.h"
#include "sections/works/tests/works_fixture.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::test;

namespace {

constexpr int32_t WallWork = 11;

// Sections at the given stations, each with its axis point at
// (1000 + station, 500) and an azimuth of 90 degrees (offsets run along -Y).
struct PlanSet {
    TSec set;
    std::vector<TDiatomh*> dia;
    explicit PlanSet(const std::vector<double>& stations)
    {
        for (double km : stations) {
            TDiatomh* d = nullptr;
            set.NewDiatByKmAA(std::to_string(static_cast<int>(km)), km, DiaMode::dmIndexed, d);
            d->HorX = 1000 + km;
            d->HorY = 500;
            d->Azimuth = 90;
            dia.push_back(d);
        }
        // The new set's placeholder entry goes, as in a set of a road.
        if (set.SecIndex.Count() > static_cast<int32_t>(stations.size()))
            set.DelDiatByIndex(set.SecIndex.KmAAExist(-1e10, 0.0005));
    }
    void LeftWall(size_t i)
    {
        TCurve* c = dia[i]->NewCurveByEKS(WallWork, 0, 0);
        c->SetSide(1);
        TWorksSection::SetXY(c, {{-8, 7}, {-8, 10}, {-7.4, 10}, {-7, 7}});
    }
};

std::vector<std::string> Names(const TToixioLines& lines)
{
    std::vector<std::string> r;
    for (const auto& l : lines)
        r.push_back(l->name);
    return r;
}

}  // namespace

// Five sections, the third without a wall: two lines; each reaches half the
// gap beyond its ends to the neighbouring sections of its own ends.
TEST(PlanLines, AWallLineBreaksAtASectionWithoutWallAndReachesHalfTheGapsBeyondItsEnds)
{
    PlanSet s({0, 20, 50, 60, 100});
    for (size_t i : {0u, 1u, 3u, 4u})
        s.LeftWall(i);
    TToixioLines lines;
    MakeHorToixiaLines(s.set, lines, 1, 1, true, WholeSetStation, WholeSetStation);
    ASSERT_EQ(Names(lines), (std::vector<std::string>{"Wall 0", "Wall 1"}));
    ASSERT_EQ(lines[0]->pnt.size(), 2u);
    ASSERT_EQ(lines[1]->pnt.size(), 2u);
    EXPECT_EQ(lines[0]->dxFirst, 0);
    EXPECT_EQ(lines[0]->dxLast, 15) << "half the gap after its own last section";
    EXPECT_EQ(lines[1]->dxFirst, 5);
    EXPECT_EQ(lines[1]->dxLast, 0);
    // The outer top of a left wall: offset -8 at 10, 8 m to the left of an
    // axis running along +X (azimuth 90: X = HorX, Y = HorY + 8).
    const TXYZPnt& p = lines[1]->pnt[1];
    EXPECT_NEAR(p.X, 1100, 1e-9);
    EXPECT_NEAR(p.Y, 508, 1e-9);
    EXPECT_EQ(p.Z, 10);

    struct Case {
        int32_t ud;
        bool outer;
        double x, z;
    };
    for (const Case& c : {Case{1, false, -7.4, 10}, Case{2, true, -8, 7}, Case{2, false, -7, 7}}) {
        MakeHorToixiaLines(s.set, lines, 1, c.ud, c.outer, WholeSetStation, WholeSetStation);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines[0]->pnt[0].Y, 500 - c.x, 1e-9) << c.ud << c.outer;
        EXPECT_EQ(lines[0]->pnt[0].Z, c.z) << c.ud << c.outer;
    }
    MakeHorToixiaLines(s.set, lines, 2, 1, true, WholeSetStation, WholeSetStation);
    EXPECT_TRUE(lines.empty()) << "no right walls";
}

TEST(PlanLines, AStationRangeKeepsItsSectionsAndAReversedOneGivesNothing)
{
    PlanSet s({0, 20, 50, 60, 100});
    for (size_t i : {0u, 1u, 3u, 4u})
        s.LeftWall(i);
    TToixioLines lines;
    MakeHorToixiaLines(s.set, lines, 1, 1, true, 20, 60);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->pnt.size(), 1u);
    EXPECT_EQ(lines[0]->dxFirst, 10);
    EXPECT_EQ(lines[0]->dxLast, 15);
    EXPECT_EQ(lines[1]->pnt.size(), 1u);
    EXPECT_EQ(lines[1]->dxFirst, 5);
    EXPECT_EQ(lines[1]->dxLast, 20) << "a line ending inside the set reaches towards the next section";
    MakeHorToixiaLines(s.set, lines, 1, 1, true, 60, 20);
    EXPECT_TRUE(lines.empty());
    MakeHorToixiaLines(s.set, lines, 1, 1, true, 101, WholeSetStation);
    EXPECT_TRUE(lines.empty());
}

// Five left side points give two pairs in two passes; each pass that finds
// pairs starts its own pairs of lines.
TEST(PlanLines, SidePointPairsAreReadInPassesAndAnOddLastPointIsLeft)
{
    PlanSet s({0, 20, 40});
    s.dia[0]->PaginesL = {{-5, 1}, {-6, 2}, {-7, 3}, {-8, 4}, {-9, 5}};
    s.dia[1]->PaginesL = {{-5, 1}, {-6, 2}};
    s.dia[2]->PaginesL = {{-5, 1}, {-6, 2}, {-7, 3}, {-8, 4}};
    s.dia[2]->PaginesR = {{5, 1}, {6, 2}};
    TToixioLines lines;
    MakeHorPaginesLines(s.set, lines, 1, WholeSetStation, WholeSetStation);
    EXPECT_EQ(Names(lines),
              (std::vector<std::string>{"Pagina 0", "Pagina 0", "Pagina 2", "Pagina 2", "Pagina 4", "Pagina 4"}));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]->pnt.size(), 3u);
    EXPECT_EQ(lines[1]->pnt.size(), 3u);
    EXPECT_EQ(lines[2]->pnt.size(), 1u);
    EXPECT_EQ(lines[2]->pnt[0].Z, 3);
    EXPECT_EQ(lines[3]->pnt[0].Z, 4);
    EXPECT_EQ(lines[4]->pnt[0].Z, 3);
    // The second pass's pair at the first section ends before the second.
    EXPECT_EQ(lines[2]->dxLast, 10);
    EXPECT_EQ(lines[3]->dxLast, 10);
    EXPECT_EQ(lines[4]->dxFirst, 10);
    EXPECT_EQ(lines[5]->dxFirst, 10);
    MakeHorPaginesLines(s.set, lines, 2, WholeSetStation, WholeSetStation);
    EXPECT_EQ(Names(lines), (std::vector<std::string>{"Pagina 0", "Pagina 0"}));
}

// The chosen point: by number on the last line of a work (0 and past the end
// held at the ends), with an offset step, and a flag of the dimension points.
TEST(PlanLines, ASelectiveLineFollowsTheChosenPointOfEverySection)
{
    PlanSet s({0, 20});
    for (TDiatomh* d : s.dia) {
        TCurve* first = d->NewCurveByEKS(4, 0, 0);
        TWorksSection::SetXY(first, {{-1, 50}, {1, 50}});
        TCurve* last = d->NewCurveByEKS(4, 0, 0);
        TWorksSection::SetXY(last, {{-4, 10}, {0, 12}, {4, 16}});
    }
    TErgasiaItem work;
    work.SeteCode(4);
    TFromSecUpdateRec rec;
    rec.SrcLine = &work;
    rec.SrcLineNo = -1;
    rec.xMode = 3;
    struct Case {
        int32_t refNo;
        double dx;
        double offset, z;
    };
    TToixioLines lines;
    for (const Case& c : {Case{0, 0, -4, 10}, Case{2, 0, 0, 12}, Case{9, 0, 4, 16}, Case{-1, 0, 4, 16},
                          Case{2, 2, 2, 14}}) {
        rec.RefNo = c.refNo;
        rec.Dx = c.dx;
        MakeSelectiveLines(s.set, lines, 1, rec, WholeSetStation, WholeSetStation);
        ASSERT_EQ(Names(lines), (std::vector<std::string>{"Line 0"})) << c.refNo;
        ASSERT_EQ(lines[0]->pnt.size(), 2u);
        EXPECT_NEAR(lines[0]->pnt[1].Y, 500 - c.offset, 1e-9) << c.refNo << " " << c.dx;
        EXPECT_EQ(lines[0]->pnt[1].Z, c.z) << c.refNo << " " << c.dx;
    }
    rec.SrcLineNo = 1;
    rec.xMode = 1;
    rec.Dx = 0.5;
    MakeSelectiveLines(s.set, lines, 1, rec, WholeSetStation, WholeSetStation);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->pnt[0].Z, 50) << "the first line of the work by creation";
    rec.SrcLine = nullptr;
    MakeSelectiveLines(s.set, lines, 1, rec, WholeSetStation, WholeSetStation);
    EXPECT_TRUE(lines.empty());
}

// A chosen dimension flag takes the design outline's point of that flag:
// the pavement edge on the right, not the deck edge or a ditch beside it.
TEST(PlanLines, ASelectiveLineByAFlagTakesThePointOfThatFlag)
{
    PlanSet s({0, 20});
    for (TDiatomh* d : s.dia) {
        TCurve* outline = d->TexPer();
        outline->ClearPoints();
        const struct {
            double X, Y;
            TDimFlag Flag;
        } marks[] = {{1, 100, dfDx}, {3.5, 101, dfOdo}, {4.5, 102, dfKat}, {5.5, 103, dfTafBi}, {6.5, 104, dfTexEnd}};
        for (const auto& m : marks)
            if (TSecPoint* p = outline->NewPoint(-1, spPoint, m.X, m.Y, 0)) {
                p->Side = 2;
                p->DimSet = DimFlagBit(m.Flag);
            }
    }
    TFromSecUpdateRec rec;
    rec.xMode = 0;
    rec.FlagSide = 2;
    TToixioLines lines;
    for (const auto& [flag, z] : {std::pair{dfOdo, 101.0}, {dfKat, 102.0}, {dfTexEnd, 104.0}}) {
        rec.Flag = flag;
        MakeSelectiveLines(s.set, lines, 1, rec, WholeSetStation, WholeSetStation);
        ASSERT_EQ(lines.size(), 1u) << flag;
        ASSERT_EQ(lines[0]->pnt.size(), 2u) << flag;
        EXPECT_EQ(lines[0]->pnt[0].Z, z) << flag;
    }
}

TEST(XYZLines, TheCurrentPointIsHeldOnTheLine)
{
    TToixioLine line;
    EXPECT_EQ(line.CurPnt(), nullptr);
    line.NewPnt(1, 2, 3);
    line.NewPnt(4, 5, 6);
    line.SetCurPnt(-5);
    EXPECT_EQ(line.CurPnt()->X, 1);
    line.SetCurPnt(7);
    EXPECT_EQ(line.CurPnt()->Z, 6);
    EXPECT_EQ(line.dxFirst, 0);
    EXPECT_EQ(line.dxLast, 0);
}
