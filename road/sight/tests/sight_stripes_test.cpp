// The band rows under the safety window's diagrams: their order and
// captions, which rows can be drawn without their curve, and what the
// sight-distance rows write: the chainage with the road's start, a length
// without it, and the end-of-road mark beside a node without a value.
#include "road/sight/sight_stripes.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/road.h"
#include "road/sight/sight_curve.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vialtro::sight {
namespace {

std::vector<int32_t> Modes(const TStripes& s)
{
    std::vector<int32_t> m;
    for (int32_t i = 0; i < s.CountStripes(); ++i)
        m.push_back(s.iStripe(i)->Mode);
    return m;
}

TEST(SightBandRows, TheRowsComeInTheirOrderAllVisibleWithoutProjections)
{
    TProject project;
    TRoad road(&project);
    TV85Stripes v85(&road);
    v85.SetState();
    EXPECT_EQ(Modes(v85), (std::vector<int32_t>{13, 2, 4, 1}));
    EXPECT_EQ(v85.iStripe(0)->Caption, "V85 (km/h)");
    EXPECT_TRUE(v85.iStripe(0)->BetweenMode);
    EXPECT_TRUE(v85.iStripe(2)->BetweenMode);
    EXPECT_FALSE(v85.iStripe(1)->BetweenMode);
    EXPECT_EQ(v85.iStripe(0)->BACK_COLOR, 0xFF0000FFu);
    EXPECT_EQ(v85.iStripe(3)->BACK_COLOR, 0xFF003000u);
    TVisibilityStripes sight(&road);
    sight.SetState();
    sight.SetState();  // a second time starts again
    EXPECT_EQ(Modes(sight), (std::vector<int32_t>{25, 26, 21, 22, 23, 24, 2}));
    for (const TStripes* s : {static_cast<const TStripes*>(&v85), static_cast<const TStripes*>(&sight)})
        for (int32_t i = 0; i < s->CountStripes(); ++i) {
            EXPECT_TRUE(s->iStripe(i)->Visible);
            EXPECT_FALSE(s->iStripe(i)->DrawProjections);
        }
}

// A row drawn for a curve the road does not hold.
TEST(SightBandRows, OnlyTheChainageRowIsDrawnWithoutItsCurve)
{
    TProject project;
    TRoad road(&project);
    TVisibilityStripes rows(&road);
    rows.SetState();
    for (int32_t code : {21, 22, 23, 24, 25, 26})
        EXPECT_FALSE(rows.StripeByCode(code)->CanDraw()) << code;
    EXPECT_TRUE(rows.StripeByCode(2)->CanDraw());
    road.OrzAvailableVisLengthL = std::make_unique<TCurve>(4);
    EXPECT_TRUE(rows.StripeByCode(22)->CanDraw());
    EXPECT_FALSE(rows.StripeByCode(21)->CanDraw());
    rows.StripeByCode(22)->Visible = false;
    EXPECT_FALSE(rows.StripeByCode(22)->CanDraw());
    TVisibilityStripe other(rows, 7);
    EXPECT_FALSE(other.CanDraw());
}

// A length interpolated across a node without a value, or the start
// chainage added to a length.
TEST(SightBandRows, LengthsAreInterpolatedUntilANodeWithoutValueAndChainagesAddTheStart)
{
    TProject project;
    TRoadSet* set = project.Manager->AddRoadSet(-1);
    set->Options.StartKilometer = 1000;
    TRoad road(&project);
    road.RoadSetID = set->Id;
    auto needed = std::make_unique<TCurve>(8);
    needed->AddAfterLast({0, 100});
    needed->AddAfterLast({10, 120});
    needed->AddAfterLast({20, 140})->fInvalid = true;
    needed->AddAfterLast({30, 160});
    road.NeededVisLengthR = std::move(needed);
    TVisibilityStripes rows(&road);
    rows.SetState();
    const TVisibilityStripe& length = dynamic_cast<const TVisibilityStripe&>(*rows.StripeByCode(23));
    const TVisibilityStripe& chainage = dynamic_cast<const TVisibilityStripe&>(*rows.StripeByCode(2));
    const std::string end = FinishText(TranslateText("ΤΔ#End of road#"));
    struct TCase {
        double S;
        std::string Length, Chainage;
    };
    for (const TCase& c : {TCase{0, "100.00", "1000.00"}, {5, "110.00", "1005.00"}, {10, "120.00", "1010.00"},
                           {15, end, "1015.00"}, {20, "140.00", "1020.00"}, {25, end, "1025.00"},
                           {30, "160.00", "1030.00"}, {31, "", ""}, {-1, "", ""}}) {
        SCOPED_TRACE(c.S);
        EXPECT_EQ(length.ValueText(c.S), c.Length);
        EXPECT_EQ(chainage.ValueText(c.S), c.Chainage);
    }
    EXPECT_EQ(end, "ΤΔ");
}

}  // namespace
}  // namespace vialtro::sight
