// A road copied at a lateral offset: the vertices on the offset polygon,
// the radii of the curve groups grown or shrunk by the offset, and the
// options handed over.
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    ~TPlanProject()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
};

// East 500 m, then a turn of 40 degrees to the left (turn > 0) or right,
// then 500 m; a clothoid-arc-clothoid group of radius R at the middle.
TRoad& BentRoad(THoriz& plan, double turn, double R)
{
    TRoad& road = *plan.NewRoad(true);
    const double h = turn * M_PI / 180;
    const double xs[] = {0, 500, 500 + 500 * std::cos(h)}, ys[] = {0, 0, 500 * std::sin(h)};
    for (int i = 0; i < 3; ++i) {
        TRoadPI* pi = road.NewPI();
        pi->X = xs[i];
        pi->Y = ys[i];
    }
    TRoadPI& pi = *road.iPI(1);
    pi.KorType = KorClassic;
    pi.DefaultElements();
    for (int k : {0, 2}) {
        auto* t = static_cast<TKlothElement*>(pi.Element(k));
        t->R = R;
        t->A = std::sqrt(60 * R);
        KlothParams(R, t->A, t->L, t->e, 0);
    }
    auto* arc = static_cast<TCycleElement*>(pi.Element(1));
    arc->R = R;
    arc->e1 = static_cast<TKlothElement*>(pi.Element(0))->e;
    arc->e2 = static_cast<TKlothElement*>(pi.Element(2))->e;
    road.Calculate();
    return road;
}

double Radius(const TRoad& road) { return static_cast<const TCycleElement*>(road.iPI(1)->Element(1))->R; }

}  // namespace

TEST(RoadOffsetCopy, OffsetGrowsLeftTurningRadiusAndShrinksRightTurningOneNeverBelowZero)
{
    struct TCase {
        double Turn, Dist;
        double MinR, MaxR;  // bounds of the copy's radius
    };
    const TCase cases[] = {
        {40, 0, 300, 300},     // the same radius
        {40, 10, 309, 311},    // left turn, copy to the right: larger
        {-40, 10, 289, 291},   // right turn, copy to the right: smaller
        {40, -10, 289, 291},   // left turn, copy to the left: smaller
        {-40, 400, 0, 1e-9},   // right turn beyond its centre: no radius below 0
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << c.Turn << " dist " << c.Dist);
        TPlanProject pp;
        TRoad& src = BentRoad(pp.Plan(), c.Turn, 300);
        TRoad* copy = pp.Plan().CopyOfRoad(src, c.Dist, true, true);
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->PICount(), 3);
        EXPECT_NE(copy->RoadSetID, src.RoadSetID);
        const double R = Radius(*copy);
        if (c.Dist == 0)
            EXPECT_EQ(R, 300);
        else if (c.MaxR < 1) {
            // The arc's radius went to 0 and its shifts with it.
            EXPECT_GE(R, 0);
            EXPECT_EQ(static_cast<const TCycleElement*>(copy->iPI(1)->Element(1))->e1, 0);
        } else {
            EXPECT_GE(R, c.MinR);
            EXPECT_LE(R, c.MaxR);
        }
        // The first vertex lies at dist to the right of the first leg.
        EXPECT_NEAR(copy->iPI(0)->X, 0, 1e-9);
        EXPECT_NEAR(copy->iPI(0)->Y, -c.Dist, 1e-9);
        // The middle vertex on the bisector, at dist from both legs.
        const double half = std::fabs(c.Turn) / 2 * M_PI / 180;
        EXPECT_NEAR(std::hypot(copy->iPI(1)->X - 500, copy->iPI(1)->Y), std::fabs(c.Dist) / std::cos(half), 1e-6);
    }
}

TEST(RoadOffsetCopy, OptionsAreCopiedOnlyWhenAskedButDirectionFlagsAlways)
{
    TPlanProject pp;
    TRoad& src = BentRoad(pp.Plan(), 30, 250);
    src.Options.PlatosLeft = 4.25;
    src.Options.EpNormLeft = 3.5;
    src.Options.UniDirectional = true;
    src.Options.SameDirection = true;
    TRoad* plain = pp.Plan().CopyOfRoad(src, 20, false, false);
    EXPECT_NE(plain->Options.PlatosLeft, 4.25);
    EXPECT_NE(plain->Options.EpNormLeft, 3.5);
    EXPECT_TRUE(plain->Options.UniDirectional);
    EXPECT_TRUE(plain->Options.SameDirection);
    TRoad* full = pp.Plan().CopyOfRoad(src, 0, true, true);
    EXPECT_EQ(full->Options.PlatosLeft, 4.25);
    EXPECT_EQ(full->Options.EpNormLeft, 3.5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(full->iPI(i)->X, src.iPI(i)->X);
        EXPECT_EQ(full->iPI(i)->Y, src.iPI(i)->Y);
    }
}
