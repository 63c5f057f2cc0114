// Diagrams made for a section set from the road's diagrams, the sections'
// ground and the superelevation.
#include "sections/works/diagram_tools.h"

#include "core/message_box.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/works/tests/works_fixture.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// The name is built from the code, so code 2 gives "d2", the text the typical copies are checked
// against.
TDiagramma& Diagram(TDiagrammata& set, int32_t code, std::vector<std::pair<double, double>> pts)
{
    TDiagramma& d = set.ReNewDiagramma(code, "d" + std::to_string(code));
    for (auto [x, y] : pts)
        d.AddPoint(-1, x, y, 0);
    return d;
}

// Every message box answered OK, its texts kept.
}  // namespace

TEST(DiagramTools, CrossSlopesFromSuperelevationGoToTheRaisedSide)
{
    TDiagrammata road;
    // With the width 1.5 passed below, the slope in percent is the size of the superelevation /
    // 1.5 * 100: -0.12 gives 8 on the right, 0.06 gives 4 on the left. The middle value would give
    // about 0.0003 but counts as zero, hence the exact comparisons with 0.
    Diagram(road, 16, {{0, -0.12}, {50, 0.000005}, {100, 0.06}});
    ASSERT_TRUE(CreateEpikliseisFromSuperElevation(road, 1.5));
    const TDiagramma* left = road.DiagrammaByCode(-4);
    const TDiagramma* right = road.DiagrammaByCode(4);
    ASSERT_TRUE(left && right);
    // Both sides get a point at each superelevation station, with 0 on the side that is not
    // raised.
    ASSERT_EQ(right->Count(), 3);
    ASSERT_EQ(left->Count(), 3);
    EXPECT_NEAR(right->Points()[0].Y, 8, 1e-9);
    EXPECT_EQ(left->Points()[0].Y, 0);
    EXPECT_EQ(right->Points()[1].Y, 0);
    EXPECT_EQ(left->Points()[1].Y, 0);
    EXPECT_NEAR(left->Points()[2].Y, 4, 1e-9);
    EXPECT_EQ(right->Points()[2].Y, 0);
}

TEST(DiagramTools, NoSuperelevationLeavesBothCrossSlopesEmpty)
{
    TDiagrammata road;
    // An old left diagram with a point, to show that a failed call still empties it and leaves an
    // empty right one beside it.
    Diagram(road, -4, {{0, 3}});
    EXPECT_FALSE(CreateEpikliseisFromSuperElevation(road, 1.5));
    ASSERT_NE(road.DiagrammaByCode(4), nullptr);
    EXPECT_EQ(road.DiagrammaByCode(-4)->Count(), 0);
    EXPECT_EQ(road.DiagrammaByCode(4)->Count(), 0);
    // Superelevation exists now, so this time the false comes from the width 0, which cannot serve
    // as a divisor.
    Diagram(road, 16, {{0, 0.1}});
    EXPECT_FALSE(CreateEpikliseisFromSuperElevation(road, 0));
}

TEST(DiagramTools, TypicalDiagramsSpanEveryRoadDiagram)
{
    TDiagrammata road, typ;
    Diagram(road, 1, {{0, 3}, {500, 3}});
    Diagram(road, 2, {{100, 4}, {800, 4}});
    Diagram(road, 0, {{200, 7}, {300, 9}});
    Diagram(road, 3, {});
    Diagram(typ, 77, {{0, 1}});
    // The filled road diagrams reach from 0 (code 1) to 800 (code 2), and 400 is the middle of
    // that range.
    EXPECT_EQ(MakeTypDiagrammata(road, typ), 400);
    // Diagrams the target set held before the call are dropped.
    EXPECT_EQ(typ.DiagrammaByCode(77), nullptr);
    const TDiagramma* d2 = typ.DiagrammaByCode(2);
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->Name, "d2(T)");
    EXPECT_EQ(d2->Count(), 2);
    // The design line's copy: 2 over the range met by then (0 to 800).
    const TDiagramma* d0 = typ.DiagrammaByCode(0);
    ASSERT_NE(d0, nullptr);
    ASSERT_EQ(d0->Count(), 2);
    EXPECT_EQ(d0->Points()[0].X, 0);
    EXPECT_EQ(d0->Points()[1].X, 800);
    EXPECT_EQ(d0->Points()[0].Y, 2);
    // The empty road diagram is not copied, its standard stand-in spans the
    // range.
    const TDiagramma* d3 = typ.DiagrammaByCode(3);
    ASSERT_NE(d3, nullptr);
    EXPECT_NE(d3->Name.find(" (T)"), std::string::npos);
    EXPECT_EQ(d3->Points().front().X, 0);
    EXPECT_EQ(d3->Points().back().X, 800);
}

TEST(DiagramTools, FakeDiagramsWithoutAnyRoadDiagramSpanEverything)
{
    TDiagrammata road;
    MakeFakeDiagrammata(road);
    const TDiagramma* d = road.DiagrammaByCode(16);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Points().front().X, -1e9);
    EXPECT_EQ(d->Points().back().X, 1e9);
    EXPECT_NE(d->Name.find(" (O)"), std::string::npos);
}

TEST(DiagramTools, ExistingRoadCrossSlopeFromTheGround)
{
    TBoxes boxes;
    TWorksSection f;
    // At 5 m to the right the ground is at 101, 1 above the axis, so the slope is 1 / 5 = 20 %.
    TWorksSection::SetXY(f.dia->Fys(), {{-10, 99}, {0, 100}, {10, 102}});
    TDiatomh* other = nullptr;
    ASSERT_TRUE(f.set.NewDiatByKmAA("300", 300, DiaMode::dmIndexed, other));
    // This ground ends at 1, short of the offset 5, so the section gives no point and the result
    // has one point only.
    TWorksSection::SetXY(other->Fys(), {{-1, 100}, {1, 100}});
    TDiagrammata road;
    Diagram(road, 5, {{0, 5}, {1000, 5}});
    CreateYfistEpikliseis(f.set, road, 5, 7);
    const TDiagramma* d = road.DiagrammaByCode(7);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Count(), 1);
    EXPECT_EQ(d->Points()[0].X, 100);
    EXPECT_NEAR(d->Points()[0].Y, 20, 1e-9);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("1"), std::string::npos);

    // To the left with the negative code.
    Diagram(road, -5, {{0, 10}, {1000, 10}});
    CreateYfistEpikliseis(f.set, road, -5, -7);
    ASSERT_EQ(road.DiagrammaByCode(-7)->Count(), 1);
    // At 10 m to the left the ground is 1 below the axis: a fall away from the axis is negative on
    // this side too.
    EXPECT_NEAR(road.DiagrammaByCode(-7)->Points()[0].Y, -10, 1e-9);
}
