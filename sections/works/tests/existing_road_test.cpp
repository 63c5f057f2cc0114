// The existing road fitted into the design line, the dimension points of
// the design outline and the points of a curve for the 3D road model.
#include "sections/works/existing_road.h"

#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/works/tests/works_fixture.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// A closing that keeps the points of every curve it is given.
class TCapturingClosing : public TRecordingClosing {
public:
    bool CloseCurve(TCurve& curve, bool withArea) override
    {
        Shapes.push_back(TWorksSection::XY(curve));
        Works.push_back(curve.eCode());
        return TRecordingClosing::CloseCurve(curve, withArea);
    }
    std::vector<TXY> Shapes;
    std::vector<int32_t> Works;
};

}  // namespace

TEST(Points3D, CurveLeftOfTheAxisGivesNothing)
{
    TWorksSection f;
    TCurve* c = f.Curve(2, {{-10, 0}, {-5, 1}});
    T3DSecArray p{{1, 1, 1, 1, true}};
    EXPECT_FALSE(Fill3DPoints(*c, p));
    EXPECT_TRUE(p.empty());
    TCurve* right = f.Curve(2, {{5, 0}, {10, 1}});
    EXPECT_FALSE(Fill3DPoints(*right, p));
    EXPECT_TRUE(p.empty());
}

TEST(Points3D, PointOnTheAxisIsTheAxisPoint)
{
    TWorksSection f;
    TCurve* c = f.Curve(2, {{-5, 0}, {0, 1}, {5, 0}});
    T3DSecArray p;
    ASSERT_TRUE(Fill3DPoints(*c, p));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].side, -1);
    EXPECT_EQ(p[1].side, 0);
    EXPECT_TRUE(p[1].Axis);
    EXPECT_EQ(p[2].side, 1);
    EXPECT_FALSE(p[0].Axis || p[2].Axis);
}

TEST(Points3D, AxisPointIsInsertedOnTheCrossedSegment)
{
    TWorksSection f;
    TCurve* c = f.Curve(2, {{-5, 0}, {-4, 0}, {5, 1}});
    c->Point(2).eCode = 6;
    c->Point(1).eCode = -2;
    T3DSecArray p;
    ASSERT_TRUE(Fill3DPoints(*c, p));
    // The point of negative work skipped, one axis point inserted.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].dx, 0);
    EXPECT_NEAR(p[1].z, 4.0 / 9, 1e-9);
    EXPECT_EQ(p[1].code, 6);
    EXPECT_TRUE(p[1].Axis);
    int32_t axes = 0;
    for (const T3DSecPoint& q : p)
        axes += q.Axis;
    EXPECT_EQ(axes, 1);
    EXPECT_EQ(p[2].dx, 5);
    EXPECT_EQ(p[2].side, 1);
}

TEST(DimensionPoints, FirstPointMetWinsOnEachSide)
{
    TWorksSection f;
    TCurve* tp = f.dia->TexPer();
    TWorksSection::SetXY(tp, {{-10, 0}, {-6, 1}, {-3, 2}, {0, 2}, {3, 2}, {6, 1}, {10, 0}});
    for (int32_t i = 0; i < tp->Count(); ++i) {
        tp->Point(i).Side = i < 3 ? 1 : (i == 3 ? 3 : 2);
        tp->Point(i).fCode = 1;
    }
    for (int32_t i : {1, 2, 4, 5})
        tp->Point(i).DimSet = DimFlagBit(dfOdo);
    tp->Point(2).DimSet |= DimFlagBit(dfTexEnd);
    TDimPointArray dims{};
    FillDimPoints(*f.dia, dims);
    // Kind 1: left from the start, right from the end.
    EXPECT_TRUE(dims[0][0].valid);
    EXPECT_EQ(dims[0][0].pIdx, 1);
    EXPECT_EQ(dims[0][0].cId, tp->id);
    EXPECT_EQ(dims[0][1].pIdx, 5);
    // Kind 7 on the left from its mark; on the right the fallback: the last
    // edge point that is not on the left.
    EXPECT_EQ(dims[6][0].pIdx, 2);
    EXPECT_TRUE(dims[6][1].valid);
    EXPECT_EQ(dims[6][1].pIdx, 6);
    EXPECT_FALSE(dims[2][0].valid);
    EXPECT_EQ(dims[2][0].X, -1);
}

TEST(DimensionPoints, BermPairsAndClearing)
{
    TWorksSection f;
    TCurve* tp = f.dia->TexPer();
    TWorksSection::SetXY(tp, {{-10, 0}, {-8, 1}, {-6, 1}, {-3, 2}, {0, 2}, {3, 2}, {6, 1}, {8, 1}, {10, 0}});
    for (int32_t i = 0; i < tp->Count(); ++i)
        tp->Point(i).Side = i < 4 ? 1 : (i == 4 ? 3 : 2);
    tp->Point(1).DimSet = DimFlagBit(dfPagina);
    tp->Point(7).DimSet = DimFlagBit(dfPagina);
    TDimPointArray dims{};
    FillDimPoints(*f.dia, dims);
    ASSERT_EQ(f.dia->PaginesL.size(), 2u);
    EXPECT_EQ(f.dia->PaginesL[0].X, -6);
    EXPECT_EQ(f.dia->PaginesL[1].X, -8);
    ASSERT_EQ(f.dia->PaginesR.size(), 2u);
    EXPECT_EQ(f.dia->PaginesR[0].X, 6);
    EXPECT_EQ(f.dia->PaginesR[1].X, 8);

    TCurve* c = f.Curve(5, {{0, 0}, {1, 1}});
    c->Point(0).DimSet = DimFlagBit(dfOdo);
    tp->fCode = -2;
    ClearAllDimPoints(*f.dia);
    EXPECT_EQ(c->Point(0).DimSet, 0u);
    // The outlines (negative family) keep theirs.
    EXPECT_EQ(tp->Point(1).DimSet, DimFlagBit(dfPagina));
}

namespace {

// A design line on slopes down to a level ground at 0, computed into the
// design outline by the second stage.
struct ExistingRoadFixture : TWorksSection {
    TCapturingClosing capture;
    ExistingRoadFixture()
    {
        SetXY(dia->Fys(), {{-30, 0}, {30, 0}});
        SetXY(dia->FysPer(), XY(*dia->Fys()));
        SetXY(dia->TexPer(), XY(*dia->Fys()));
        SetXY(dia->Tex(), {{-15, -1}, {-10, 5}, {10, 5}, {15, -1}});
    }
};

}  // namespace

TEST(ExistingRoad, OnlyTheRightDiagramLeavesTheLeftLimitAtTheGroundsStart)
{
    ExistingRoadFixture f;
    f.dia->OdoYfistamenosDel = true;
    TDiagrammata diagrams;
    TDiagramma& d = diagrams.ReNewDiagramma(5, "right");
    d.NewPoint(0, 3);
    d.NewPoint(1000, 3);
    EXPECT_TRUE(CalcYfistameno(*f.dia, &diagrams, f.capture));
    ASSERT_EQ(f.capture.Shapes.size(), 1u);
    EXPECT_EQ(f.capture.Works[0], ExistingRoadStripWork);
    EXPECT_EQ(f.capture.Shapes[0], (TXY{{-30, -0.1}, {-30, 0}, {3, 0}, {3, -0.1}}));
    // The strip is gone, the outlines are the ground again.
    for (TCurve* c : f.dia->Curves)
        EXPECT_NE(c->eCode(), ExistingRoadStripWork);
    EXPECT_EQ(TWorksSection::XY(*f.dia->TexPer()), TWorksSection::XY(*f.dia->FysPer()));
    EXPECT_EQ(TWorksSection::XY(*f.dia->FysPer()), (TXY{{-30, 0}, {30, 0}}));
}

TEST(ExistingRoad, FoldedDiagramsAreWarnedAndSwapped)
{
    ExistingRoadFixture f;
    f.dia->OdoYfistamenosDel = true;
    TDiagrammata diagrams;
    for (auto [code, v] : {std::pair{-5, -4.0}, std::pair{5, -6.0}}) {
        TDiagramma& d = diagrams.ReNewDiagramma(code, "d");
        d.NewPoint(0, v);
        d.NewPoint(1000, v);
    }
    f.set.Errors->EchoOff();
    EXPECT_TRUE(CalcYfistameno(*f.dia, &diagrams, f.capture));
    EXPECT_TRUE(f.HasText("για δίπλωμα μεταξύ τους."));
    ASSERT_EQ(f.capture.Shapes.size(), 1u);
    EXPECT_EQ(f.capture.Shapes[0].front().first, -6);
    EXPECT_EQ(f.capture.Shapes[0].back().first, 4);
    EXPECT_FALSE(f.set.Errors->Echo());
}

TEST(ExistingRoad, NoDiagramRemovesNothingAndTheDesignLineIsRebuilt)
{
    ExistingRoadFixture f;
    f.dia->OdoYfistamenosDel = true;
    TDiagrammata diagrams;
    EXPECT_TRUE(CalcYfistameno(*f.dia, &diagrams, f.capture));
    EXPECT_TRUE(f.capture.Shapes.empty());
    // Cut at the ground.
    const TXY tex = TWorksSection::XY(*f.dia->Tex());
    ASSERT_GE(tex.size(), 2u);
    EXPECT_NEAR(tex.front().second, 0, 1e-9);
    EXPECT_NEAR(tex.back().second, 0, 1e-9);
}

TEST(ExistingRoad, OutlineWithoutDesignPointsKeepsTheDesignLine)
{
    ExistingRoadFixture f;
    for (TSecPoint* p : f.dia->Tex()->PList)
        p->fCode = 0;
    const TXY before = TWorksSection::XY(*f.dia->Tex());
    CalcYfistameno(*f.dia, nullptr, f.capture);
    EXPECT_EQ(TWorksSection::XY(*f.dia->Tex()), before);
}

TEST(ExistingRoad, UndefinedDiagramValueCountsAsNoLimit)
{
    ExistingRoadFixture f;
    f.dia->OdoYfistamenosDel = true;
    TDiagrammata diagrams;
    TDiagramma& d = diagrams.ReNewDiagramma(5, "right");
    d.NewPoint(0, -98765);
    d.NewPoint(1000, -98765);
    // Both limits undefined: nothing removed, no folding warning.
    EXPECT_TRUE(CalcYfistameno(*f.dia, &diagrams, f.capture));
    EXPECT_TRUE(f.capture.Shapes.empty());
    EXPECT_FALSE(f.HasText("για δίπλωμα μεταξύ τους."));
    // With the left one defined the right limit is the ground's end.
    TDiagramma& l = diagrams.ReNewDiagramma(-5, "left");
    l.NewPoint(0, 2);
    l.NewPoint(1000, 2);
    EXPECT_TRUE(CalcYfistameno(*f.dia, &diagrams, f.capture));
    ASSERT_EQ(f.capture.Shapes.size(), 1u);
    EXPECT_EQ(f.capture.Shapes[0].front().first, -2);
    EXPECT_EQ(f.capture.Shapes[0].back().first, 30);
}
