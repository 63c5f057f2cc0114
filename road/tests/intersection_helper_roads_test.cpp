// The helper roads of an access: built from a quarter's computed axis,
// named and reused by name, their connection moved when the corner has no
// room, deleted (and put back by undo) when the quarter no longer needs
// them; and the egg and basket curves their vertices take.
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

using F = TConnectedQuarterRec;

struct TPlan {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TPlan()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    ~TPlan()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    TRoad* Road(std::initializer_list<std::pair<double, double>> points)
    {
        TRoad* road = Plan().NewRoad(true);
        for (auto [x, y] : points) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        return road;
    }
    int RoadSetCount() const { return static_cast<int>(Project->Manager->RoadSets.size()); }
};

// An access of the (one-way) road "Δ2", which leaves a main road along x at
// station 300 northwards, with quarter 1's axis computed: from the main
// road at 45 degrees to a corner of radius R on the lane's middle line at
// y = 20, and on along that line. The corner needs a tangent of Needed m;
// the connection at station Limit leaves Limit - 20 m for it.
struct TAccess : TPlan {
    static constexpr double Needed = 35;
    TRoad* Main;
    TRoad* Sec;
    TIntersection* X;
    TRealPoint S;
    double R = Needed / std::tan(std::numbers::pi / 8);
    // Reversed: the secondary road runs from y = 200 onto the main road,
    // Limit its station there.
    explicit TAccess(double Limit, double mainLeg = 40, bool oneWay = true, bool reversed = false)
        : Main(Road({{0, 0}, {600, 0}})), Sec(nullptr), X(Plan().NewInterSection(true))
    {
        Sec = Plan().NewRoad(true);
        Sec->Options.UniDirectional = oneWay;
        const std::vector<std::pair<double, double>> ends =
            reversed ? std::vector<std::pair<double, double>>{{300, 200}, {300, 0}}
                     : std::vector<std::pair<double, double>>{{300, 0}, {300, 200}};
        for (auto [x, y] : ends) {
            TRoadPI* pi = Sec->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        Sec->Calculate();
        Sec->GetRoadSet()->Name = "Δ2";
        X->ConnectedRoad = true;
        X->MainRoadId = Main->RoadSetID;
        X->SecondaryRoadId = Sec->RoadSetID;
        X->InterX = 300;
        X->InterY = 0;
        X->MainXth = 300;
        X->SecXth = reversed ? 200 : 0;
        X->Options[2].Active = X->Options[4].Active = false;
        for (int q = 1; q <= 4; ++q)
            X->RSAxis.RValid[q] = X->RLea.RValid[q] = X->ROdo.RValid[q] = true;
        // On a two-way road the carriageway on the left.
        S = X->LaneMiddlePoint(Limit, {290, reversed ? 200 - Limit : Limit});
        const double sx = S.xi;
        TConnectedQuarterRec& v = V();
        v.At(F::fSecLimitXth) = Limit;
        v.At(F::fSecWidth) = v.At(F::fStartWidth) = 4;
        v.At(F::fRadius) = v.At(F::fRadius1) = v.At(F::fRadius3) = R;
        v.SetCrossed(true);
        v.SetPointAt(F::fMainAxisPoint, {sx - mainLeg, 20 - mainLeg});
        v.SetPointAt(F::fMainEdgePoint, {sx - mainLeg - 5, 15 - mainLeg});
        v.SetPointAt(F::fPI, {sx - 10, 10});
        v.SetPointAt(F::fSecTangent, {sx - 10, 20});
        // Tangent to the 45-degree leg and to the lane's middle line.
        v.SetPointAt(F::fCenter, {sx - R, 20 - R + R * std::sqrt(2.0)});
        v.SetPointAt(F::fStart, {sx, 30});
    }
    TConnectedQuarterRec& V() { return X->V_Connected[1]; }
    bool HasMessage(const std::string& text) const
    {
        for (const auto& m : X->MessageList)
            if (m.Text.find(text) != std::string::npos)
                return true;
        return false;
    }
    TRoad* Helper() const { return Plan_()->RoadByRoadSetID(X->InRoadId); }
    THoriz* Plan_() const { return static_cast<THoriz*>(Project->Horiz.get()); }
};

}  // namespace

TEST(HelperRoads, CornerWithoutRoomMovesTheConnectionByWhatIsMissingAndThePairedQuarterWithIt)
{
    // 30 m of room where 35 m are needed (and 2 m to spare): 7 m further
    // along the secondary road, which leads away from the main road.
    TAccess a(50);
    bool adjusted = false;
    ASSERT_TRUE(a.X->CreateConnectedAxis(1, adjusted));
    EXPECT_TRUE(adjusted);
    EXPECT_NEAR(a.V().At(F::fSecLimitXth), 57, 1e-9);
    EXPECT_NEAR(a.X->V_Connected[3].At(F::fSecLimitXth), 57, 1e-9);
    EXPECT_TRUE(a.HasMessage(TranslateTextFmt("Δεν επαρκεί το μήκος του κλάδου %s με μία επανάληψη.", {"Δ2"})));
    TRoad* helper = a.Helper();
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->Calculated);
    ASSERT_EQ(helper->PICount(), 3);
    EXPECT_NEAR(helper->iPI(2)->Y, 57, 1e-9);
    EXPECT_NEAR(helper->iPI(1)->X, a.S.xi, 1e-9);
    EXPECT_NEAR(helper->iPI(1)->Y, 20, 1e-9);
    // The radius truncated to the centimetre, a plain arc.
    const auto* arc = dynamic_cast<const TGeneralCycleElement*>(helper->iPI(1)->Element(1));
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->R, std::trunc(a.R * 100) / 100);
    // Room enough: placed in one pass, nothing moved.
    TAccess b(60);
    ASSERT_TRUE(b.X->CreateConnectedAxis(1, adjusted));
    EXPECT_FALSE(adjusted);
    EXPECT_EQ(b.V().At(F::fSecLimitXth), 60);
    EXPECT_FALSE(b.HasMessage(TranslateTextFmt("Δεν επαρκεί το μήκος του κλάδου %s με μία επανάληψη.", {"Δ2"})));
}

TEST(HelperRoads, NewRoadIsNamedOneWayNarrowAndNotUpdatingItsSectionsAndIsReusedAndRenamedByName)
{
    TAccess a(60);
    bool adjusted = false;
    ASSERT_TRUE(a.X->CreateConnectedAxis(1, adjusted));
    TRoad* helper = a.Helper();
    ASSERT_NE(helper, nullptr);
    TRoadSet* set = helper->GetRoadSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Name, "Δ2_ob");
    EXPECT_FALSE(set->AutoUpdateOrizToSec);
    EXPECT_FALSE(helper->AutoDiaPlace);
    EXPECT_TRUE(helper->Options.UniDirectional);
    EXPECT_EQ(helper->zIndex, a.Sec->zIndex + 1);
    EXPECT_EQ(helper->Options.PlatosCircLeft, 2);
    EXPECT_EQ(helper->Options.PlatosLeft, 2 + a.Sec->Options.LeaLeft);
    // One cross fall over the whole carriageway.
    EXPECT_EQ(helper->Options.EpNormLeft, -helper->Options.EpNormRight);

    // The road goes, its road set with a profile stays: the next
    // calculation gives the road set its road again.
    const int32_t id = set->Id;
    set->LseExists = true;
    a.Plan_()->ExtractItem(helper);
    a.X->InRoadId = -1;
    const int sets = a.RoadSetCount();
    ASSERT_TRUE(a.X->CreateConnectedAxis(1, adjusted));
    EXPECT_EQ(a.X->InRoadId, id);
    EXPECT_EQ(a.RoadSetCount(), sets);
    ASSERT_NE(a.Helper(), nullptr);

    // A name from before the secondary road was reversed follows it.
    a.Helper()->GetRoadSet()->Name = "Δ2_ib";
    ASSERT_TRUE(a.X->CreateConnectedAxis(1, adjusted));
    EXPECT_EQ(a.Helper()->GetRoadSet()->Name, "Δ2_ob");
    EXPECT_EQ(a.X->InRoadId, id);
}

TEST(HelperRoads, HelperThatNeverComputesKeepsItsIdAndReportsTheQuarter)
{
    // The leg from the main road is too short for the corner at any of the
    // retried radii.
    TAccess a(60, 20);
    bool adjusted = false;
    EXPECT_FALSE(a.X->CreateConnectedAxis(1, adjusted));
    EXPECT_GE(a.X->InRoadId, 0);
    ASSERT_NE(a.Helper(), nullptr);
    EXPECT_FALSE(a.Helper()->Calculated);
    EXPECT_TRUE(a.HasMessage(TranslateTextFmt("Δεν μπόρεσε να υπολογιστεί ο βοηθητικός άξονας στο τεταρτημόριο %d", {1})));
}

TEST(HelperRoads, DroppedQuarterDeletesTheWholeRoadSetUndoablyAndAFailedAxisCornerOnlyTheRoad)
{
    struct TCase {
        const char* name;
        bool crossed;
        double limit;
        bool axisCornerValid;
        bool wholeSet;
        const char* message;  // empty: none
        bool byQuarter;       // the message names the quarter, else the road
    };
    const TCase cases[] = {
        {"axis not reaching the main road", false, 60, true, true, "Δεν υπολογίστηκε ο βοηθητικός στο τεταρτημόριο %d.", true},
        {"connection beyond the road", true, 250, true, true, "Δεν επαρκεί το μήκος του κλάδου %s.", false},
        {"connection before its start", true, -1, true, true, "Δεν επαρκεί το μήκος του κλάδου %s.", false},
        {"carriageway-axis corner failed", true, 60, false, false, "", false},
    };
    for (const TCase& c : cases) {
        for (bool insideEdit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (insideEdit ? " inside an edit" : ""));
            TAccess a(60);
            bool adjusted = false;
            ASSERT_TRUE(a.X->CreateConnectedAxis(1, adjusted));
            const int32_t id = a.X->InRoadId;
            const int sets = a.RoadSetCount();
            a.V().SetCrossed(c.crossed);
            a.V().At(F::fSecLimitXth) = c.limit;
            a.X->RSAxis.RValid[1] = c.axisCornerValid;
            a.X->ClearMessages();
            TUndo& undo = *a.Project->GetUndo();
            if (insideEdit)
                undo.NewBlock("edit");
            a.X->CreateHelperAxes();
            if (insideEdit)
                undo.BlockDone();
            EXPECT_EQ(a.X->InRoadId, -1);
            EXPECT_EQ(a.Plan_()->RoadByRoadSetID(id), nullptr);
            // (Without a profile nothing keeps the road set of a deleted
            // road: the manager lets it go either way.)
            if (c.wholeSet) {
                EXPECT_EQ(a.Project->Manager->RoadSetById(id), nullptr);
                EXPECT_EQ(a.RoadSetCount(), sets - 1);
            }
            if (*c.message)
                EXPECT_TRUE(a.HasMessage(c.byQuarter ? TranslateTextFmt(c.message, {1})
                                                     : TranslateTextFmt(c.message, {"Δ2"})));
            else
                EXPECT_TRUE(a.X->MessageList.empty());
            // One undo puts the road and its road set back.
            ASSERT_TRUE(undo.UndoAction());
            EXPECT_NE(a.Plan_()->RoadByRoadSetID(id), nullptr);
            EXPECT_NE(a.Project->Manager->RoadSetById(id), nullptr);
            EXPECT_EQ(a.RoadSetCount(), sets);
        }
    }
}

TEST(HelperRoads, QuarterThatIsACornerOfItsOwnOrInactiveBuildsNothing)
{
    // An inactive quarter is passed over, its road left as it is.
    TAccess a(60);
    bool adjusted = false;
    ASSERT_TRUE(a.X->CreateConnectedAxis(1, adjusted));
    const int32_t id = a.X->InRoadId;
    a.X->Options[1].Active = false;
    a.X->ClearMessages();
    a.X->CreateHelperAxes();
    EXPECT_EQ(a.X->InRoadId, id);
    EXPECT_NE(a.Helper(), nullptr);
    EXPECT_TRUE(a.X->MessageList.empty());
}

TEST(CurveGroupHelpers, BasketSetFromItsSideAnglesThenTheGivenShiftMatchesTheRoadsOwnSolution)
{
    for (bool givenIsFirst : {false, true}) {
        SCOPED_TRACE(givenIsFirst);
        TPlan p;
        TRoad* road = p.Road({{0, 0}, {300, 0}, {500, 250}});
        TRoadPI& pi = *road->iPI(1);
        ASSERT_TRUE(SetBasketCurve(pi, 300, 150, 250, 8, 10, 1.5, givenIsFirst));
        EXPECT_EQ(pi.KorType, KorKanistr);
        auto* first = dynamic_cast<TCycleSideElement*>(pi.Element(0));
        auto* middle = dynamic_cast<TCycleElement*>(pi.Element(1));
        auto* last = dynamic_cast<TCycleSideElement*>(pi.Element(2));
        ASSERT_TRUE(first && middle && last);
        EXPECT_EQ(first->R, 300);
        EXPECT_EQ(middle->R, 150);
        EXPECT_EQ(last->R, 250);
        EXPECT_DOUBLE_EQ(givenIsFirst ? middle->e1 : middle->e2, 1.5);
        const double a1 = first->f, a3 = last->f;
        // The other side keeps the shift of its given angle.
        EXPECT_NE(givenIsFirst ? a1 : a3, givenIsFirst ? 8 : 10);
        road->Calculate();
        ASSERT_TRUE(road->Calculated);
        // The road's calculation of the curve from its shifts agrees.
        EXPECT_NEAR(first->f, a1, 1e-6);
        EXPECT_NEAR(last->f, a3, 1e-6);
        EXPECT_NEAR(first->f + middle->f + last->f, 180 - pi.Beta, 1e-6);
    }
}

TEST(CurveGroupHelpers, BasketOnAnEndVertexOrWithBadValuesLeavesTheVertex)
{
    TPlan p;
    TRoad* road = p.Road({{0, 0}, {300, 0}, {500, 250}});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int32_t kind = road->iPI(1)->KorType;
    EXPECT_FALSE(SetBasketCurve(*road->iPI(0), 300, 150, 250, 8, 10, 1.5, false));
    EXPECT_FALSE(SetBasketCurve(*road->iPI(1), nan, 150, 250, 8, 10, 1.5, false));
    EXPECT_FALSE(SetBasketCurve(*road->iPI(1), 300, 150, 250, 8, 10, HUGE_VAL, false));
    EXPECT_EQ(road->iPI(1)->KorType, kind);
}

TEST(CurveGroupHelpers, EggOverTwoVerticesFromTheRadiiAndItsParameterWithoutEndTransitions)
{
    TPlan p;
    TRoad* road = p.Road({{0, 0}, {200, 0}, {300, 60}, {320, 200}});
    TRoadPI& pi = *road->iPI(1);
    ASSERT_TRUE(pi.SetEggTransition(300, 150, 120));
    EXPECT_EQ(pi.KorType, KorEgg);
    auto* in = dynamic_cast<TKlothElement*>(pi.Element(0));
    auto* arc1 = dynamic_cast<TGeneralCycleElement*>(pi.Element(1));
    auto* egg = dynamic_cast<TEggElement*>(pi.Element(2));
    auto* arc2 = dynamic_cast<TGeneralCycleElement*>(pi.Element(3));
    auto* out = dynamic_cast<TKlothElement*>(pi.Element(4));
    ASSERT_TRUE(in && arc1 && egg && arc2 && out);
    EXPECT_EQ(in->L, 0);
    EXPECT_EQ(in->A, 0);
    EXPECT_EQ(out->L, 0);
    EXPECT_EQ(arc1->R, 300);
    EXPECT_EQ(arc2->R, 150);
    EXPECT_EQ(egg->A, 120);
    // Lengths from the clothoid's origin: A^2 / R on each radius.
    EXPECT_NEAR(egg->L1, 120.0 * 120 / 300, 1e-9);
    EXPECT_NEAR(egg->L2, 120.0 * 120 / 150, 1e-9);
    EXPECT_GT(egg->e, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (auto [r1, r2, a] : {std::tuple{0.0, 150.0, 120.0}, {300.0, -1.0, 120.0}, {300.0, 150.0, nan}}) {
        TRoadPI& other = *road->iPI(2);
        const int32_t kind = other.KorType;
        EXPECT_FALSE(other.SetEggTransition(r1, r2, a));
        EXPECT_EQ(other.KorType, kind);
    }
}

TEST(HelperRoads, SecondAxisMovingTheSharedConnectionBuildsEveryQuarterAgainOnce)
{
    // On a two-way secondary road quarter 3 mirrors quarter 1 on the
    // other carriageway with a corner that needs 40 m: at 60 m quarter 1
    // fits, quarter 3 moves the shared connection to 62 m, and both are
    // built again there.
    TAccess a(60, 40, false);
    const double sx = a.X->LaneMiddlePoint(60, {310, 60}).xi, R3 = 40 / std::tan(std::numbers::pi / 8);
    TConnectedQuarterRec& v3 = a.X->V_Connected[3];
    v3 = a.V();
    v3.At(F::fRadius) = v3.At(F::fRadius1) = v3.At(F::fRadius3) = R3;
    v3.SetPointAt(F::fMainAxisPoint, {sx + 40, -20});
    v3.SetPointAt(F::fMainEdgePoint, {sx + 45, -25});
    v3.SetPointAt(F::fPI, {sx + 10, 10});
    v3.SetPointAt(F::fSecTangent, {sx + 10, 20});
    v3.SetPointAt(F::fCenter, {sx + R3, 20 - R3 + R3 * std::sqrt(2.0)});
    a.X->CreateHelperAxes();
    const std::string again = TranslateText("Αναπροσαρμογή μήκους βοηθητικών.");
    int restarts = 0;
    for (const auto& m : a.X->MessageList)
        restarts += m.Text.find(again) != std::string::npos;
    EXPECT_EQ(restarts, 1);
    EXPECT_NEAR(a.V().At(F::fSecLimitXth), 62, 1e-9);
    EXPECT_NEAR(v3.At(F::fSecLimitXth), 62, 1e-9);
    const TRoad* entry = a.Plan_()->RoadByRoadSetID(a.X->InRoadId);
    const TRoad* exit = a.Plan_()->RoadByRoadSetID(a.X->OutRoadId);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(entry->GetRoadSet()->Name, "Δ2_ob");
    EXPECT_EQ(exit->GetRoadSet()->Name, "Δ2_oa");
    // Both were built again at the moved connection.
    EXPECT_NEAR(entry->iPI(-1)->Y, 62, 1e-9);
    EXPECT_NEAR(exit->iPI(-1)->Y, 62, 1e-9);
    EXPECT_TRUE(entry->Calculated);
    EXPECT_TRUE(exit->Calculated);
}

TEST(HelperRoads, SecondaryRoadEndingAtTheMainRoadRunsTheHelperFromItsConnectionBackwards)
{
    // The same corner seen from a secondary road that ends at the main
    // road: its connection at station 150 (50 m from the main road) moves
    // 7 m back along the road, and the helper runs from it to the main road.
    TAccess a(150, 40, true, true);
    bool onStart = true;
    ASSERT_TRUE(a.X->HalfSecond(onStart));
    ASSERT_FALSE(onStart);
    bool adjusted = false;
    ASSERT_TRUE(a.X->CreateConnectedAxis(1, adjusted));
    EXPECT_TRUE(adjusted);
    EXPECT_NEAR(a.V().At(F::fSecLimitXth), 143, 1e-9);
    EXPECT_NEAR(a.X->V_Connected[3].At(F::fSecLimitXth), 143, 1e-9);
    TRoad* helper = a.Helper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetRoadSet()->Name, "Δ2_ib");
    EXPECT_TRUE(helper->Calculated);
    ASSERT_EQ(helper->PICount(), 3);
    EXPECT_NEAR(helper->iPI(0)->Y, 57, 1e-9);
    EXPECT_NEAR(helper->iPI(1)->Y, 20, 1e-9);
    EXPECT_NEAR(helper->iPI(2)->X, a.S.xi - 40, 1e-9);
    EXPECT_NEAR(helper->iPI(2)->Y, -20, 1e-9);
    // With the stations against the traffic for quarter 1.
    EXPECT_FALSE(helper->Options.SameDirection);
    // The road reversed once more: renamed on the next calculation.
    std::swap(a.Sec->iPI(0)->Y, a.Sec->iPI(-1)->Y);
    a.Sec->Calculate();
    a.X->SecXth = 0;
    a.V().At(F::fSecLimitXth) = 60;
    ASSERT_TRUE(a.X->HalfSecond(onStart));
    ASSERT_TRUE(onStart);
    ASSERT_TRUE(a.X->CreateConnectedAxis(1, adjusted));
    EXPECT_EQ(a.Helper(), helper);
    EXPECT_EQ(helper->GetRoadSet()->Name, "Δ2_ob");
    EXPECT_TRUE(helper->Options.SameDirection);
}

TEST(HelperRoads, FourVertexHelperThatNeverComputesRetriesTenTimesOnAShrinkingConnectionRadius)
{
    // The lane line crosses the axis's end tangent: four vertices. The leg
    // from the main road is too short for the corner, which the retries
    // (on the connection's radius) never mend.
    TAccess a(60);
    const double sx = a.S.xi;
    TConnectedQuarterRec& v = a.V();
    v.At(F::fRadius) = v.At(F::fRadius1) = v.At(F::fRadius3) = 10;
    v.SetPointAt(F::fMainAxisPoint, {sx + 6, 9});
    v.SetPointAt(F::fMainEdgePoint, {sx, -10});
    v.SetPointAt(F::fPI, {sx + 7, 10});
    v.SetPointAt(F::fSecTangent, {sx + 3, 20});
    v.SetPointAt(F::fCenter, {sx - 13, 30});
    TIntersection::THelperAxisPlacement h;
    {
        TConnectedQuarterRec kept = v;
        TRealPoint axis;
        a.X->HelperAxisVertices(1, a.S, a.Sec->ItemsofAxis(60, axis), h);
        v = kept;
    }
    ASSERT_EQ(h.Count, 4);
    ASSERT_EQ(h.SideRadius, 0);
    bool adjusted = false;
    EXPECT_FALSE(a.X->CreateConnectedAxis(1, adjusted));
    EXPECT_FALSE(adjusted);
    TRoad* helper = a.Helper();
    ASSERT_NE(helper, nullptr);
    ASSERT_EQ(helper->PICount(), 4);
    EXPECT_FALSE(helper->Calculated);
    const auto radius = [&](int i) {
        const auto* arc = dynamic_cast<const TGeneralCycleElement*>(helper->iPI(i)->Element(1));
        return arc ? arc->R : -1;
    };
    // The corner keeps its radius; the connection's shrank by 0.99 ten
    // times, rounded to the centimetre.
    EXPECT_DOUBLE_EQ(radius(1), std::trunc(h.R1 * 100) / 100);
    EXPECT_DOUBLE_EQ(radius(2), std::round(std::trunc(h.R2 * 100) / 100 * std::pow(0.99, 10) * 100) / 100);
    EXPECT_TRUE(a.HasMessage(TranslateTextFmt("Δεν μπόρεσε να υπολογιστεί ο βοηθητικός άξονας στο τεταρτημόριο %d", {1})));
    EXPECT_EQ(a.X->InRoadId, helper->RoadSetID);
}

#include "road/design_intersection.h"
#include "road/par_line.h"
#include "road/tests/golden_text.h"
#include "road/tests/intersection_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TEST(FixedMiddleAxes, AccessOnARingBuildsItsAxesAndHelperRoadsAndMatchesItsGoldenText)
{
    using namespace test_junction;
    for (bool oneWay : {false, true}) {
        SCOPED_TRACE(oneWay);
        TJunctionPlan p(TKind::Access);
        p.Sec->Options.UniDirectional = oneWay;
        p.Sec->Calculate();
        p.Sec->GetRoadSet()->Name = "Δ2";
        p.X->Name = "Π1";
        auto* design = dynamic_cast<TDesignIntersection*>(p.X);
        ASSERT_NE(design, nullptr);
        ASSERT_TRUE(design->CalculateIntersection(true));
        const std::string dump = DumpAccess(*p.X);
        test_junction::CheckGoldenText(VIALTRO_TEST_DATA, dump,
                                       oneWay ? "intersection_access_one_way.txt" : "intersection_access_ring.txt");
        // Every helper road the access holds computes and is named after
        // the secondary road, which starts at the ring.
        int helpers = 0;
        for (int q = 1; q <= 4; ++q) {
            if (!p.X->Options[q].Active || !p.X->V_Connected[q].Crossed())
                continue;
            const int32_t id = q == 1 || q == 4 ? p.X->InRoadId : p.X->OutRoadId;
            const TRoad* road = p.Plan->RoadByRoadSetID(id);
            ASSERT_NE(road, nullptr) << q;
            EXPECT_TRUE(road->Calculated) << q;
            EXPECT_EQ(road->Name(), p.X->HelperRoadName(q));
            // The axis ends on the ring, folded to at most a right angle.
            const double a = p.X->V_Connected[q].At(TConnectedQuarterRec::fMainAngle);
            EXPECT_GE(a, 0);
            EXPECT_LE(a, 90);
            ++helpers;
        }
        // A two-way road gets an entry and an exit, a one-way road one of them.
        EXPECT_EQ(helpers, oneWay ? 1 : 2);
        // The same again: the helper roads are updated in place.
        const int32_t in = p.X->InRoadId, out = p.X->OutRoadId;
        ASSERT_TRUE(design->CalculateIntersection(true));
        EXPECT_EQ(p.X->InRoadId, in);
        EXPECT_EQ(p.X->OutRoadId, out);
        EXPECT_EQ(DumpAccess(*p.X), dump);
    }
}

TEST(FixedMiddleAxes, MissingHardShoulderLineOfTheSecondaryRoadStandsInAsItsPavementEdge)
{
    using namespace test_junction;
    TJunctionPlan p(TKind::Access);
    for (int id : {245, -245, 240, 51, 0})
        EXPECT_EQ(p.X->SecLineId(id), id);
    for (int side : {-1, 1})
        if (TParLine* line = p.Sec->ParLineByID(245 * side))
            p.Sec->DelParLine(line);
    EXPECT_EQ(p.X->SecLineId(245), 51);
    EXPECT_EQ(p.X->SecLineId(-245), -51);
    EXPECT_EQ(p.X->SecLineId(240), 240);
}
