// The rounding of the slope ends of a bank 4 m high (slopes 2:3 from -10 and
// to 10 on level ground) and the joining of unified layers across the two
// branches.
#include "sections/pipeline/slope_rounding.h"

#include "sections/pipeline/closing.h"
#include "sections/pipeline/tests/section_test_support.h"
#include "sections/tests/curve_fixture.h"
#include "sections/typical/tests/typ_station_support.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {


struct TRoundSection : TCurveTestSection {
    vialtro::test::TStationSet stations;
    std::unique_ptr<TTypikh> typ;
    TTypPranes* slopes = nullptr;
    TRoundSection()
    {
        typ = std::make_unique<TTypikh>(&stations);
        slopes = &typ->NewPranes(-1, "fill");
        slopes->Rounded = true;
        slopes->Tfac = 1.5;
        slopes->Tmax = 3;
        section.PranhLid = section.PranhRid = slopes->id;
        section.XomStateL = section.XomStateR = 1;
        SetPoints(section.Fys(), {{-20, 0}, {20, 0}});
        RefillGroundOutline(section);
        SetPoints(section.Tex(), {{-10, 0}, {-4, 4}, {0, 4}, {4, 4}, {10, 0}});
        for (int32_t i : {0, 1, 3, 4})
            section.Tex()->Point(i).IsWhat = 1;
        section.Tex()->Point(0).DimSet = 0x100;
    }
};

double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace

TEST(CalcStrogPranon, FillSlopeEndsBecomeATangentArcOfFourPoints)
{
    TRoundSection s;
    ASSERT_TRUE(CalcStrogPranon(s.section, *s.typ));
    TCurve* tex = s.section.Tex();
    ASSERT_EQ(tex->Count(), 11) << ::testing::PrintToString(XYs(*tex));
    // Slope 4 high: tangents min(3, 1.5 x 4) = 3 from the old catch points.
    EXPECT_NEAR(tex->GetX(0), -13, 1e-9);
    EXPECT_NEAR(tex->GetY(0), 0, 1e-9);
    EXPECT_NEAR(Dist(-10, 0, tex->GetX(3), tex->GetY(3)), 3, 1e-9);
    EXPECT_NEAR(tex->GetX(10), 13, 1e-9);
    EXPECT_NEAR(Dist(10, 0, tex->GetX(7), tex->GetY(7)), 3, 1e-9);
    // The arc points lie on one circle with the tangent points, inside the
    // corner.
    for (int32_t i : {1, 2}) {
        EXPECT_GT(tex->GetY(i), 0);
        EXPECT_LT(Dist(-10, 0, tex->GetX(i), tex->GetY(i)), 3);
    }
    // The arc's circle passes through all four points.
    const auto centre = [&](int32_t a, int32_t b, int32_t c) {
        const double ax = tex->GetX(a), ay = tex->GetY(a), bx = tex->GetX(b), by = tex->GetY(b);
        const double cx = tex->GetX(c), cy = tex->GetY(c);
        const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                           (cx * cx + cy * cy) * (ay - by)) / d;
        const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                           (cx * cx + cy * cy) * (bx - ax)) / d;
        return std::pair{ux, uy};
    };
    const auto [ux, uy] = centre(0, 1, 3);
    EXPECT_NEAR(Dist(ux, uy, tex->GetX(2), tex->GetY(2)), Dist(ux, uy, tex->GetX(0), tex->GetY(0)), 1e-6);
    EXPECT_EQ(tex->Point(0).DimSet, 0x100u);
    EXPECT_EQ(tex->Point(0).Side, sdLeft);
    EXPECT_EQ(tex->Point(10).Side, sdRight);
    EXPECT_EQ(tex->Point(0).IsWhat, 1);
}

TEST(CalcStrogPranon, TangentIsCappedByTmaxAndFollowsTfacOnLowSlopes)
{
    for (double tmax : {1.0, 10.0}) {
        TRoundSection s;
        s.slopes->Tmax = tmax;
        ASSERT_TRUE(CalcStrogPranon(s.section, *s.typ));
        // The slope runs from the catch point up to the edge 4 higher.
        const double want = std::min(tmax, 1.5 * 4);
        EXPECT_NEAR(s.section.Tex()->GetX(0), -10 - want, 1e-9) << tmax;
    }
}

TEST(CalcStrogPranon, SidesNotInCutOrFillOrNotRoundedKeepTheirCorner)
{
    TRoundSection s;
    s.section.XomStateL = -1;
    s.section.PranhRid = -1;
    ASSERT_TRUE(CalcStrogPranon(s.section, *s.typ));
    ExpectXYNear(*s.section.Tex(), {{-10, 0}, {-4, 4}, {0, 4}, {4, 4}, {10, 0}});
    TRoundSection t;
    t.slopes->Rounded = false;
    ASSERT_TRUE(CalcStrogPranon(t.section, *t.typ));
    EXPECT_EQ(t.section.Tex()->Count(), 5);
}

// A slope in line with the ground, and ground rising vertically at the
// catch point: the radius would divide by a cosine of 0.
TEST(CalcStrogPranon, StraightOrVerticalCornerIsNotRounded)
{
    TRoundSection s;
    SetPoints(s.section.Tex(), {{-10, 0}, {-4, 0}, {4, 0}, {10, 0}});
    s.section.Tex()->Point(0).IsWhat = 1;
    s.section.Tex()->Point(1).IsWhat = 1;
    SetPoints(s.section.Fys(), {{-20, 0}, {20, 0}});
    ASSERT_TRUE(CalcStrogPranon(s.section, *s.typ));
    for (const TSecPoint* p : s.section.Tex()->PList) {
        EXPECT_TRUE(std::isfinite(p->X()));
        EXPECT_TRUE(std::isfinite(p->Y()));
    }
    EXPECT_NEAR(s.section.Tex()->GetX(0), -10, 1e-9);

    TRoundSection v;
    SetPoints(v.section.FysPer(), {{-10, 20}, {-10, 0}, {20, 0}});
    v.section.XomStateR = -1;
    ASSERT_TRUE(CalcStrogPranon(v.section, *v.typ));
    for (const TSecPoint* p : v.section.Tex()->PList) {
        EXPECT_TRUE(std::isfinite(p->X()));
        EXPECT_TRUE(std::isfinite(p->Y()));
    }
}

TEST(MakeEniaiesStroseis, LayersOfOneUnifiedLayerJoinAtTheAxisAndSnapsFollow)
{
    TCurveTestSection s;
    TCurve* left = s.section.NewCurveByEKS(5, klLeft, sdLeft);
    SetPoints(left, {{-8, 3}, {-7, 4}, {0, 4.1}, {0, 3.6}});
    TCurve* right = s.section.NewCurveByEKS(5, klRight, sdRight);
    SetPoints(right, {{0, 3.6}, {0, 4.1}, {7, 4}, {8, 3}});
    TCurve* lonely = s.section.NewCurveByEKS(6, klLeft, sdLeft);
    SetPoints(lonely, {{-8, 2}, {0, 2}});
    left->EniaiaIdx = right->EniaiaIdx = 0;
    lonely->EniaiaIdx = 1;
    left->isMainStrosi = right->isMainStrosi = true;
    left->_CalcOrder = 5;
    right->_CalcOrder = 3;
    TCurve* snapped = s.section.NewCurveByEKS(7, klRight, sdRight);
    snapped->SetSnapTo(1);
    snapped->Setid2SnapTo(right->id);
    const int32_t rightId = right->id;
    MakeEniaiesStroseis(s.section);
    EXPECT_EQ(s.section.CurveById(rightId), nullptr);
    ExpectXYNear(*left, {{-8, 3}, {-7, 4}, {0, 4.1}, {7, 4}, {8, 3}}, 1e-6);
    EXPECT_EQ(left->EniaiaIdx, -1);
    EXPECT_EQ(left->CalcOrder(), 3);
    EXPECT_EQ(snapped->id2SnapTo(), left->id);
    // Without a partner nothing happens.
    EXPECT_EQ(lonely->EniaiaIdx, 1);
    EXPECT_EQ(lonely->Count(), 2);
}
