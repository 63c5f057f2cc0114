/*
 * Checks the dashed sight stripe, and the marker that carries such a stripe and an obstacle, on a
 * road model built anew for each test. TMarkedRoad sets up the texture, the road and the model,
 * and SetSight writes sight distances straight into the model's frames. A test sets properties,
 * calls Generate and then reads the vertices or transforms.
 */
#include "view3d/road/road_visibility_marker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/application.h"
#include "engine/texture_manager.h"
#include "engine/vectors.h"
#include "road_model_test_support.h"
#include "view3d/road/road_furniture.h"

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing_road;

constexpr double Inf = std::numeric_limits<double>::infinity();

// The fixture road over 487.5 m with a stripe texture in the scene.
struct TMarkedRoad {
    // Plan (X, Y, height) into a Y-up scene with the road along z.
    struct TSpace : TRoadModelObjectSpace {
        // Plan Y becomes z, and the height less 95 becomes Y. So in the transforms below [2][3]
        // reads as the station and [1][3] as the height.
        vcTVector3 TransformVector(const vcTVector3& V) const override { return vcVector3(V.X, V.Z - 95, V.Y); }
        int32_t Texture = -1;
        int32_t StripeTextureId() const override { return Texture; }
    } Space;
    TTestRoad Road;
    std::unique_ptr<TCSectionList> L;
    TMarkedRoad()
    {
        vcTTextureManager& t = *vcGetApplication().TextureManager;
        // The texture has to exist before Build, so that a model asking the space for its id gets
        // a real one instead of -1.
        Space.Texture = t.CreateTexture(32, 128, 0, 0, 0, 0);
        t.GetTexture(Space.Texture)->Pixels.Width = 32;
        t.GetTexture(Space.Texture)->Pixels.Height = 128;
        AddFixtureSections(Road, 40, 12.5, 1000);
        L = std::make_unique<TCSectionList>(&Road, &Space);
        Build(*L);
    }
    ~TMarkedRoad() { vcGetApplication().TextureManager->DestroyTexture(Space.Texture); }
    void SetSight(double Left, double Right)
    {
        for (auto& f : L->T3dFrames) {
            f.VisibilityL = Left;
            f.VisibilityR = Right;
        }
    }
};

TEST(RoadVisibilityStripe, DashesLineUpWithPeriodsFromStationZero)
{
    TMarkedRoad r;
    TT3dVisibilityStripe s(r.L.get());
    s.SetRangeLo(7.5);
    s.SetRangeHi(16);
    s.SetDisplacement(-1.75);
    s.SetRoadAsSource(true);
    s.Generate();
    EXPECT_FALSE(s.Invalidated());
    ASSERT_GT(s.TriangleCount, 0);
    std::set<double> ys;
    for (int32_t i = 0; i < s.VertexCount; ++i)
        ys.insert(std::round(s.Vertices[size_t(i)].Pos.Y * 1e6) / 1e6);
    // A partial dash 7.5 .. 8, then dashes from 9, 12 and 15 (period 3).
    for (double y : {7.5, 8.0, 9.0, 11.0, 12.0, 14.0, 15.0, 16.0})
        EXPECT_TRUE(ys.count(y)) << y;
    for (double y : ys) {
        EXPECT_FALSE(y > 8 && y < 9) << y;
        EXPECT_FALSE(y > 11 && y < 12) << y;
        EXPECT_FALSE(y > 14 && y < 15) << y;
    }
    // 1 m wide around the displaced offset; lifted 0.05 and 0.5.
    for (int32_t i = 0; i < s.VertexCount; ++i) {
        const auto& v = s.Vertices[size_t(i)];
        EXPECT_NEAR(std::fabs(v.Pos.X + 1.75), 0.5, 1e-12);
        const vcTVector3 d = vcVector3Subtract(v.WorldG, v.WorldS);
        EXPECT_NEAR(std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z), 0.45, 1e-9);
    }
    EXPECT_TRUE(s.ContainsPoint(vcVector2(-1.75, 10)));
    // The dash 6 to 8 has ended and the one from 9 has not begun, so a gap counts as outside.
    EXPECT_FALSE(s.ContainsPoint(vcVector2(-1.75, 8.5)));
}

TEST(RoadVisibilityMarker, ObstacleAtTheSightDistanceWithinTheRoadOnly)
{
    TMarkedRoad r;
    TT3dVisibilityMarker& m0 = *r.L->VisibilityMarkers[0];
    TT3dVisibilityMarker& m1 = *r.L->VisibilityMarkers[1];
    EXPECT_EQ(m1.Side(), 1);
    struct TCase {
        const char* Name;
        int32_t Side;
        double Position, Left, Right;
        bool Visible;
        double Lo, Hi;
    };
    // The stripe stops 1 m short of both marker and obstacle: from 200 with 60 m back the obstacle
    // is at 140 and the stripe runs 141 to 199. With 2 m both ends meet at 199, leaving an
    // obstacle but no stripe. 50 - 60 = -10 and 450 + 60 = 510 fall off the road of 0 to 487.5, so
    // no obstacle is shown.
    const TCase cases[] = {
        {"looking back 60 m", 0, 200, 60, 0, true, 141, 199},
        {"looking ahead 60 m", 1, 200, 0, 60, true, 201, 259},
        {"unlimited", 0, 200, Inf, 0, false, 0, 0},
        {"past the start", 0, 50, 60, 0, false, 0, 0},
        {"past the last frame", 1, 450, 0, 60, false, 0, 0},
        {"two metres", 0, 200, 2, 0, true, 199, 199},
    };
    for (const TCase& c : cases) {
        r.SetSight(c.Left, c.Right);
        TT3dVisibilityMarker& m = c.Side == 0 ? m0 : m1;
        m.SetPosition(c.Position);
        // SetPosition alone would not do: given the position it already has, as m0 is with 200 in
        // the first and third cases, it does not invalidate the marker, although the sight
        // distance has changed.
        m.Invalidate();
        m.Generate();
        EXPECT_FALSE(m.Invalidated()) << c.Name;
        EXPECT_EQ(m.ObstacleVisible, c.Visible) << c.Name;
        if (c.Visible) {
            EXPECT_EQ(m.Stripe->RangeLo(), c.Lo) << c.Name;
            EXPECT_EQ(m.Stripe->RangeHi(), c.Hi) << c.Name;
            // The obstacle stands on the lane at the far end (the road runs
            // along z; the crossfall under the grade moves it a millimetre).
            const double end = c.Side == 0 ? c.Position - c.Left : c.Position + c.Right;
            EXPECT_NEAR(m.ObstacleTransform[2][3], end, 0.01) << c.Name;
        }
        if (c.Visible && c.Hi > c.Lo)
            EXPECT_GT(m.Stripe->TriangleCount, 0) << c.Name;
        else
            EXPECT_EQ(m.Stripe->TriangleCount, 0) << c.Name;
        EXPECT_NEAR(m.Transform[2][3], c.Position, 0.01) << c.Name;
        // Half a metre above the surface.
        const TT3dRoadFrame f = r.L->GetFrame(c.Position);
        // Half a lane width from the first lane's Position on the marker's side; the road surface
        // is measured there.
        const double x = r.L->Lanes[size_t(c.Side)].front()->Position + r.L->Lanes[size_t(c.Side)].front()->Width / 2;
        EXPECT_NEAR(m.Transform[1][3] - f.GetPointAtDistance(x).Y, 0.5, 0.01) << c.Name;
    }
    // Setting what it already has does not invalidate it.
    m0.SetPosition(200);
    m0.Generate();
    m0.SetPosition(200);
    m0.SetSide(0);
    EXPECT_FALSE(m0.Invalidated());
    m0.SetPosition(201);
    EXPECT_TRUE(m0.Invalidated());
}

}  // namespace
}  // namespace vialtro
