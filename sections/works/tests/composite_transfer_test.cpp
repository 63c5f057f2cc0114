// Offsets carried between a sub-section and its composite section.
#include "sections/works/composite_transfer.h"

#include "sections/curve.h"
#include "sections/diatomh.h"

#include <gtest/gtest.h>

using namespace vialtro;

TEST(CompositeTransfer, OffsetsMoveByTheDistanceFromTheMainRoad)
{
    TDiatomh sub(nullptr), comp(nullptr, true);
    sub.DistFromMain = 10;
    comp.DistFromMain = 0;
    EXPECT_EQ(TransferX(sub, comp, 3), 13);
    sub.ReversedKPos = true;
    EXPECT_EQ(TransferX(sub, comp, 3), 7);
    // And back again.
    EXPECT_EQ(TransferX(comp, sub, 7), 3);
}

TEST(CompositeTransfer, ReversedCurveStaysClockwise)
{
    TDiatomh sub(nullptr), comp(nullptr, true);
    sub.DistFromMain = 10;
    sub.ReversedKPos = true;
    TCurve* c = sub.NewCurveByEKS(2, 3, 3);
    c->NewPoint(-1, spPoint, -2, 0, 0);
    c->NewPoint(-1, spPoint, 4, 1, 0);
    TransferCurveX(sub, comp, *c);
    // -(x - 10): -2 to 12, 4 to 6; left to right again.
    ASSERT_EQ(c->Count(), 2);
    EXPECT_EQ(c->GetX(0), 6);
    EXPECT_EQ(c->GetY(0), 1);
    EXPECT_EQ(c->GetX(1), 12);
}
