// Making an intersection where two road axes cross: which road becomes the
// main road, the angle limit, crossings that already have an intersection,
// the checks of an access and the undo of a new intersection.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "road/tests/plan_test_project.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

using test_plan::TPlanProject;

TRoad& Road(THoriz& plan, std::vector<std::pair<double, double>> points, double pavement = 3.5, double shoulder = 1.0)
{
    TRoad& road = *plan.NewRoad(true);
    road.Options.PlatosLeft = road.Options.PlatosRight = pavement;
    road.Options.ErismaLeft = road.Options.ErismaRight = shoulder;
    for (auto [x, y] : points) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road.Calculate();
    return road;
}

// A road through (1000, 0) at angle degrees to the x axis, 600 m each way.
TRoad& Through(THoriz& plan, double angle, double pavement = 3.5)
{
    const double a = angle * std::numbers::pi / 180;
    return Road(plan, {{1000 - 600 * std::cos(a), -600 * std::sin(a)}, {1000 + 600 * std::cos(a), 600 * std::sin(a)}},
                pavement);
}

std::string Text(const char* greek) { return TranslateText(greek); }

// Intersections without their corner design, so that the roles the
// builder chooses are what the test sees (the design may exchange the
// roads again when a corner does not fit).
struct TPlainIntersections {
    TIntersectionFactory Saved = IntersectionFactory();
    TPlainIntersections()
    {
        IntersectionFactory() = [](THoriz* plan) { return std::make_unique<TIntersection>(plan); };
    }
    ~TPlainIntersections() { IntersectionFactory() = Saved; }
};

}  // namespace

TEST(CreateIntersection, AxesBelowThirtyDegreesAreRefusedAndThirtyIsTaken)
{
    for (const double angle : {29.0, 30.0, 90.0}) {
        SCOPED_TRACE(angle);
        TPlanProject pp;
        TRoad& main = Road(pp.Plan(), {{0, 0}, {2000, 0}});
        TRoad& sec = Through(pp.Plan(), angle);
        const bool ok = pp.Plan().CreateIntersection({&main, &sec}, false, nullptr);
        EXPECT_EQ(ok, angle >= 30);
        if (angle < 30) {
            ASSERT_EQ(pp.Boxes.size(), 1u);
            EXPECT_EQ(pp.Boxes[0], Text("Μη αποδεκτή γωνία μεταξύ των δρόμων."));
            EXPECT_EQ(pp.Plan().iIntersection(0), nullptr);
            continue;
        }
        EXPECT_TRUE(pp.Boxes.empty());
        TIntersection* x = pp.Plan().iIntersection(0);
        ASSERT_NE(x, nullptr);
        EXPECT_NEAR(x->InterX, 1000, 1e-6);
        EXPECT_NEAR(x->InterY, 0, 1e-6);
        EXPECT_NEAR(x->MainXth, 1000, 1e-6);
        EXPECT_NEAR(x->SecXth, 600, 1e-6);
        EXPECT_FALSE(x->ConnectedRoad);
        EXPECT_FALSE(x->DoRecalc);
    }
}

TEST(CreateIntersection, CrossingNearTheFirstRoadsEndMakesTheOtherRoadMain)
{
    // The first road selected begins (or ends) at the crossing, or a little
    // before it; within 5 m the roads swap, beyond it the crossing is a
    // four-leg one of equal roads and the first stays main.
    struct TCase {
        double StartY, EndY;
        bool Swapped;
    } cases[] = {{0, 600, true}, {-4, 600, true}, {-600, 4, true}, {-6, 600, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.StartY);
        TPlainIntersections plain;
        TPlanProject pp;
        TRoad& first = Road(pp.Plan(), {{1000, c.StartY}, {1000, c.EndY}});
        TRoad& second = Road(pp.Plan(), {{0, 0}, {2000, 0}});
        ASSERT_TRUE(pp.Plan().CreateIntersection({&first, &second}, false, nullptr)) << pp.Boxes.size();
        TIntersection* x = pp.Plan().iIntersection(0);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->MainRoadId, (c.Swapped ? second : first).RoadSetID);
        EXPECT_EQ(x->SecondaryRoadId, (c.Swapped ? first : second).RoadSetID);
        // The stations follow the roles.
        EXPECT_NEAR(x->MainXth, c.Swapped ? 1000 : -c.StartY, 1e-6);
    }
}

TEST(CreateIntersection, FourLegCrossingMakesTheWiderRoadMainByPavementThenDeck)
{
    struct TCase {
        double Pavement1, Shoulder1, Pavement2, Shoulder2;
        bool SecondMain;
    } cases[] = {
        {3.5, 1.0, 5.0, 1.0, true},   // wider pavement
        {5.0, 1.0, 3.5, 1.0, false},  // the first is wider
        {3.5, 1.0, 3.5, 2.0, true},   // equal pavements, wider deck
        {3.5, 1.0, 3.5, 1.0, false},  // equal: the order of the selection
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pavement2 + c.Shoulder2 * 10);
        TPlainIntersections plain;
        TPlanProject pp;
        TRoad& first = Road(pp.Plan(), {{0, 0}, {2000, 0}}, c.Pavement1, c.Shoulder1);
        TRoad& second = Road(pp.Plan(), {{1000, -600}, {1000, 600}}, c.Pavement2, c.Shoulder2);
        ASSERT_TRUE(pp.Plan().CreateIntersection({&first, &second}, false, nullptr));
        EXPECT_EQ(pp.Plan().iIntersection(0)->MainRoadId, (c.SecondMain ? second : first).RoadSetID);
    }
}

// A third junction of two roads that cross twice made nothing and said
// nothing: it says that every crossing has its junction.
TEST(CreateIntersection, TwiceCrossingPairGetsOneIntersectionPerCrossingThenARefusalThatSaysWhy)
{
    TPlanProject pp;
    TRoad& main = Road(pp.Plan(), {{0, 0}, {2000, 0}});
    TRoad& sec = Road(pp.Plan(), {{500, -400}, {1000, 400}, {1500, -400}});
    THoriz& plan = pp.Plan();
    ASSERT_TRUE(plan.CreateIntersection({&main, &sec}, false, nullptr));
    ASSERT_TRUE(plan.CreateIntersection({&main, &sec}, false, nullptr));
    ASSERT_NE(plan.iIntersection(1), nullptr);
    // The first crossing along the main road first, then the other.
    EXPECT_LT(plan.iIntersection(0)->InterX, 1000);
    EXPECT_GT(plan.iIntersection(1)->InterX, 1000);
    ASSERT_TRUE(pp.Boxes.empty());
    EXPECT_FALSE(plan.CreateIntersection({&main, &sec}, false, nullptr));
    EXPECT_EQ(plan.iIntersection(2), nullptr);
    ASSERT_EQ(pp.Boxes.size(), 1u);
    EXPECT_NE(pp.Boxes[0].find(main.Name()), std::string::npos) << pp.Boxes[0];
    EXPECT_NE(pp.Boxes[0].find(sec.Name()), std::string::npos) << pp.Boxes[0];
}

// An intersection placed where its roads' axes cross nowhere within 20 m
// was left as it was without a word: it says the axes do not cross there.
TEST(CreateIntersection, ExistingIntersectionIsPlacedAtItsNearestCrossingOrRefusedWithAWordBeyondTwentyMetres)
{
    TPlanProject pp;
    TRoad& main = Road(pp.Plan(), {{0, 0}, {2000, 0}});
    TRoad& sec = Road(pp.Plan(), {{1000, -600}, {1000, 600}});
    ASSERT_TRUE(pp.Plan().CreateIntersection({&main, &sec}, false, nullptr));
    TIntersection& x = *pp.Plan().iIntersection(0);
    // The secondary road moved by 15 m: the intersection follows.
    for (int i = 0; i < sec.PICount(); ++i)
        sec.iPI(i)->X += 15;
    sec.Calculate();
    EXPECT_TRUE(pp.Plan().CreateIntersection({}, false, &x));
    EXPECT_NEAR(x.InterX, 1015, 1e-6);
    EXPECT_NEAR(x.MainXth, 1015, 1e-6);
    // Moved by 25 m more it is too far: nothing changes, and it says why.
    for (int i = 0; i < sec.PICount(); ++i)
        sec.iPI(i)->X += 25;
    sec.Calculate();
    ASSERT_TRUE(pp.Boxes.empty());
    EXPECT_FALSE(pp.Plan().CreateIntersection({}, false, &x));
    EXPECT_NEAR(x.InterX, 1015, 1e-6);
    ASSERT_EQ(pp.Boxes.size(), 1u);
    EXPECT_NE(pp.Boxes[0].find(sec.Name()), std::string::npos) << pp.Boxes[0];
}

TEST(CreateIntersection, RefusalsSayWhyAndMakeNothing)
{
    struct TCase {
        const char* Name;
        const char* Message;
    } cases[] = {
        {"one road", "Πρέπει να επιλέξετε δύο δρόμους."},
        {"no crossing", "Δεν βρέθηκε τομή μεταξύ των αξόνων των δρόμων."},
        {"driving sides", "Δεν μπορεί να δημιουργηθεί ισόπεδος κόμβος. Δεν είναι συμβατές οι πλευρές οδήγησης."},
        {"closed road", "Δεν μπορεί να δημιουργηθεί ισόπεδος κόμβος σε κυκλικό δρόμο. Επιλέξτε νέα πρόσβαση "
                        "κυκλικού δρόμου."},
        {"traffic directions", "Δεν μπορεί να δημιουργηθεί ισόπεδος κόμβος. Δεν είναι συμβατές οι φορές κίνησης."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPlanProject pp;
        THoriz& plan = pp.Plan();
        TRoad& main = Road(plan, {{0, 0}, {2000, 0}});
        std::vector<TCloneable*> sel;
        const std::string name = c.Name;
        if (name == "one road") {
            sel = {&main};
        } else if (name == "no crossing") {
            sel = {&main, &Road(plan, {{0, 100}, {2000, 100}})};
        } else if (name == "driving sides") {
            TRoad& sec = Through(plan, 90);
            sec.Options.RightTrafficDirection = !main.Options.RightTrafficDirection;
            sel = {&main, &sec};
        } else if (name == "closed road") {
            TRoad& ring = Road(plan, {{1000, 0}, {1100, 100}, {1000, 200}, {900, 100}, {1000, 0}});
            sel = {&main, &ring};
        } else {
            // A two-way road that starts at a one-way main road on the side
            // its traffic does not keep to.
            main.Options.UniDirectional = true;
            main.Options.SameDirection = true;
            main.Options.RightTrafficDirection = true;
            main.Calculate();
            TRoad& sec = Road(plan, {{1000, 0}, {1000, 600}});
            sec.Options.RightTrafficDirection = true;
            double d = 0;
            TRealPoint q{1000, 5};
            main.KmPosOfPoint(q, d);
            ASSERT_LT(d, 0) << "the road starts on the left";
            sel = {&main, &sec};
        }
        EXPECT_FALSE(plan.CreateIntersection(sel, false, nullptr));
        ASSERT_EQ(pp.Boxes.size(), 1u);
        EXPECT_EQ(pp.Boxes[0], Text(c.Message));
        EXPECT_EQ(plan.iIntersection(0), nullptr);
    }
}

TEST(CreateIntersection, AccessNeedsAOneWayMainRoadWithIncreasingStations)
{
    struct TCase {
        bool OneWay, SameDirection;
        const char* Message;
    } cases[] = {
        {false, false, "Δεν μπορεί να δημιουργηθεί πρόσβαση σε δρόμο Διπλής Κατεύθυνσης."},
        {true, false, "Δεν μπορεί να δημιουργηθεί πρόσβαση σε δρόμο με Φορά Κίνησης: Αντίθετα από τη Χ.Θ."},
        {true, true, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.OneWay) + std::to_string(c.SameDirection));
        TPlanProject pp;
        THoriz& plan = pp.Plan();
        // The branch is selected first; it starts at the main road, so the
        // main road is chosen before its direction is checked.
        TRoad& branch = Road(plan, {{1000, 0}, {1000, -600}});
        TRoad& main = Road(plan, {{0, 0}, {2000, 0}});
        main.Options.UniDirectional = c.OneWay;
        main.Options.SameDirection = c.SameDirection;
        main.Options.RightTrafficDirection = true;
        branch.Options.RightTrafficDirection = false;
        main.Calculate();
        const int z = main.zIndex;
        const bool ok = plan.CreateIntersection({&branch, &main}, true, nullptr);
        if (c.Message) {
            EXPECT_FALSE(ok);
            ASSERT_EQ(pp.Boxes.size(), 1u);
            EXPECT_EQ(pp.Boxes[0], Text(c.Message));
            EXPECT_EQ(plan.iIntersection(0), nullptr);
            EXPECT_TRUE(main.GetRoadSet()->AutoUpdateSecToOriz);
            continue;
        }
        ASSERT_TRUE(ok) << (pp.Boxes.empty() ? "" : pp.Boxes[0]);
        TIntersection* x = plan.iIntersection(0);
        ASSERT_NE(x, nullptr);
        EXPECT_TRUE(x->ConnectedRoad);
        EXPECT_EQ(x->MainRoadId, main.RoadSetID);
        EXPECT_FALSE(main.GetRoadSet()->AutoUpdateSecToOriz);
        EXPECT_FALSE(branch.GetRoadSet()->AutoUpdateSecToOriz);
        EXPECT_EQ(main.zIndex, z + 3);
        EXPECT_EQ(branch.zIndex, main.zIndex - 1);
        // The branch takes the main road's driving side.
        EXPECT_TRUE(branch.Options.RightTrafficDirection);
    }
}

TEST(CreateIntersection, FlippedSecondaryRoadIsOneThatComesFromTheMainRoadsLeft)
{
    // The main road runs east, so its left is north.
    struct TCase {
        double Y0, Y1;
        bool Flipped;
    } cases[] = {{600, -600, true}, {-600, 600, false}, {0, 600, false}, {0, -600, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Y0) + " " + std::to_string(c.Y1));
        TPlainIntersections plain;
        TPlanProject pp;
        TRoad& main = Road(pp.Plan(), {{0, 0}, {2000, 0}});
        TRoad& sec = Road(pp.Plan(), {{1000, c.Y0}, {1000, c.Y1}});
        ASSERT_TRUE(pp.Plan().CreateIntersection({&main, &sec}, false, nullptr));
        TIntersection* x = pp.Plan().iIntersection(0);
        EXPECT_EQ(x->MainRoadId, main.RoadSetID);
        EXPECT_EQ(x->FlippedRoad2, c.Flipped);
    }
}
