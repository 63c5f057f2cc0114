// The default ring dimensions of a ring road, from its width options.
#include "core/real_point.h"
#include "geometry/cycle_element.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

// A closed ring of six sides about (0, 0): every vertex carries an arc of
// radius R on the common centre.
void Ring(TRoad& road, double R)
{
    const int k = 6;
    const double d = R / std::cos(M_PI / k);
    for (int i = 0; i <= k; ++i) {
        TRoadPI* pi = road.NewPI();
        pi->X = d * std::cos(2 * M_PI * i / k);
        pi->Y = d * std::sin(2 * M_PI * i / k);
        pi->KorType = KorClassic;
        pi->ZeroedElements();
        static_cast<TCycleElement*>(pi->Element(1))->R = R;
    }
    road.Calculate();
}

}  // namespace

TEST(RoundAboutData, InnerSideIsLeftUnderRightHandTrafficAndRightOtherwise)
{
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right);
        TRoad road;
        Ring(road, 20);
        TRealPoint c;
        ASSERT_TRUE(road.IsCircularRoad(c));
        TRoadOptions& o = road.Options;
        o.RightTrafficDirection = right;
        o.PlatosLeft = 4, o.PlatosRight = 3;
        o.ErismaLeft = 1.5, o.ErismaRight = 0.5;
        o.LeaLeft = 0.25, o.LeaRight = 0.75;
        ASSERT_TRUE(road.DefaultRoundAboutData());
        const TGradeOptions& g = road.GradeOptions;
        const double a = std::hypot(road.iPI(0)->X - c.xi, road.iPI(0)->Y - c.yi) - 0.0004;
        EXPECT_EQ(g.Apron, right ? o.ErismaLeft : o.ErismaRight);
        EXPECT_EQ(g.Shoulder, right ? o.ErismaRight : o.ErismaLeft);
        EXPECT_EQ(g.InnMargin, right ? o.LeaLeft : o.LeaRight);
        EXPECT_EQ(g.Margin, right ? o.LeaRight : o.LeaLeft);
        EXPECT_DOUBLE_EQ(g.RingWidth, 4 + 3 - 0.25 - 0.75);
        EXPECT_DOUBLE_EQ(g.ICD, 2 * (a + (right ? o.PlatosRight : o.PlatosLeft)));
    }
    // A road that is no ring keeps its ring data.
    TRoad straight;
    for (double x : {0.0, 100.0})
        straight.NewPI()->X = x;
    const double icd = straight.GradeOptions.ICD;
    EXPECT_FALSE(straight.DefaultRoundAboutData());
    EXPECT_EQ(straight.GradeOptions.ICD, icd);
}
