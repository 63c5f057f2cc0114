// Critical points: their defaults, and their order by station with
// near-equal stations kept as they came.
#include "parcels/kernel/critical_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vialtro::parcels;

TEST(CriticalPoints, AFreshPointIsUndefined)
{
    TKthmCriticalPointList l;
    TKthmCriticalPoint* p = l.AddAfterLast();
    p->KmPos = 3;
    // Any address that is not null will do; nothing here follows it.
    p->Dromos = reinterpret_cast<vialtro::TRoad*>(&l);
    // The point was filled in before Clear so that, if the list hands the same instance out again,
    // a value left over would show.
    l.Clear();
    TKthmCriticalPoint* q = l.AddAfterLast();
    EXPECT_TRUE(std::isnan(q->KmPos));
    EXPECT_TRUE(std::isnan(q->AxisDist));
    EXPECT_EQ(q->Dromos, nullptr);
    for (const TLine2& line : {q->Line, q->ClipLine})
        EXPECT_TRUE(std::isnan(line.P1.X) && std::isnan(line.P1.Y) && std::isnan(line.P2.X) &&
                    std::isnan(line.P2.Y));
}

TEST(CriticalPoints, SortByStationKeepsNearEqualOnesInOrder)
{
    TKthmCriticalPointList l;
    // AxisDist records the insertion index. 5 and 4.999995 differ by 5e-6 and count as equal, so
    // index 1 stays ahead of 4 although its station is larger.
    const std::vector<double> stations{10, 5, 10.00001, 7, 4.999995};
    for (size_t i = 0; i < stations.size(); ++i) {
        TKthmCriticalPoint* p = l.AddAfterLast();
        p->KmPos = stations[i];
        p->AxisDist = static_cast<double>(i);
    }
    l.Sort();
    std::vector<double> order;
    for (auto* p = l.First(); p; p = static_cast<TKthmCriticalPoint*>(p->Next()))
        order.push_back(p->AxisDist);
    EXPECT_EQ(order, (std::vector<double>{1, 4, 3, 0, 2}));
}
