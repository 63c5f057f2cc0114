// Ramp roads between two crossing roads (loops and direct ramps in the
// quarters of their crossing) and a road end turned into a diverging and a
// merging branch joined by a merge, on small plans with the real
// interchange engine.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/junction_ramps.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

struct TPane : TRoadMessagePane {
    std::vector<std::string> Texts;
    void ClearOrizMessages() override {}
    void AddOrizMessage(const std::string& text, const TMsgEvent*, int) override { Texts.push_back(text); }
};

// A plan of two straight 2 km roads crossing at right angles at the
// origin: road 1 west to east, road 2 south to north. The quarter dialog
// answers Chosen with options that the test may change; message boxes and
// plan messages are collected.
struct TCrossing {
    TProjectModelRegistry SavedRegistry = ProjectModelRegistry();
    TMessageBoxHandler SavedBox;
    TInterQuarterDialog SavedDialog = InterQuarterDialog();
    std::function<TRoadMessagePane*(const TRoad&)> SavedPane = RoadServices().MessagePane;
    std::unique_ptr<TProject> Project;
    TRoad* Road1 = nullptr;
    TRoad* Road2 = nullptr;
    std::vector<TMessageRequest> Messages;
    TPane Pane;
    int Chosen = 15;
    int Offered = -1;  // the quarters the dialog may offer
    int Free = -1;     // those it is asked for, holding no ramp of the kind
    TDirectRampOptions Direct = DirectRampDefaults();
    TLoopOptions Loop = LoopDefaults();

    TCrossing()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Road1 = Road({{-1000, 0}, {1000, 0}});
        Road2 = Road({{0, -1000}, {0, 1000}});
        SavedBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return 0;
        });
        RoadServices().MessagePane = [this](const TRoad&) { return &Pane; };
        InterQuarterDialog() = [this](const TInterQuarterRequest& r, TDirectRampOptions (&O)[4],
                                      TLoopOptions (&L)[4]) {
            Offered = r.Available;
            Free = r.Quarter;
            for (int q = 0; q < 4; ++q) {
                O[q] = Direct;
                L[q] = Loop;
            }
            return Chosen;
        };
    }
    ~TCrossing()
    {
        InterQuarterDialog() = SavedDialog;
        RoadServices().MessagePane = SavedPane;
        SetMessageBoxHandler(SavedBox);
        Project.reset();
        ProjectModelRegistry() = SavedRegistry;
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
    int Interchanges() const
    {
        int n = 0;
        while (const_cast<TCrossing*>(this)->Plan().iInterchange(n))
            ++n;
        return n;
    }
    // The roads made after the two crossing ones.
    std::vector<TRoad*> Ramps()
    {
        std::vector<TRoad*> out;
        for (int i = 2; TRoad* r = Plan().Road(i); ++i)
            out.push_back(r);
        return out;
    }
};

}  // namespace

namespace {

// The side of road (-1 left, +1 right) and the direction along it from the
// crossing (-1 towards its start) of a point.
std::pair<int, int> Quadrant(const TRoad& road, double crossingXth, const TRoadPI& pi)
{
    double d = 0;
    const double s = road.KmPosOfPoint(TRealPoint{pi.X, pi.Y}, d);
    return {d < 0 ? -1 : 1, s < crossingXth ? -1 : 1};
}

int Merges(THoriz& plan)
{
    int n = 0;
    while (plan.iInterMerge(n))
        ++n;
    return n;
}

}  // namespace

TEST(LoopRamps, EachQuarterLiesOnItsOwnSidesAndAllFourAreBuiltInOrderOneToFour)
{
    // One quarter at a time: where its ramp's middle vertex lies.
    std::vector<std::pair<double, double>> alone;
    for (int q = 1; q <= 4; ++q) {
        TCrossing t;
        t.Chosen = 1 << (q - 1);
        t.Loop.DstParam = 35;
        t.Loop.DstParam2 = 25;
        t.Plan().FindRoadInterchanges(*t.Road1, *t.Road2, true);
        ASSERT_EQ(t.Ramps().size(), 1u) << q;
        TRoad* ramp = t.Ramps()[0];
        EXPECT_EQ(ramp->PICount(), 5) << q;
        EXPECT_TRUE(ramp->Calculated) << q;
        EXPECT_EQ(t.Interchanges(), 2) << q;
        int quarter = 0;
        EXPECT_EQ(t.Plan().RoadRampType(ramp, quarter), 2) << q;
        // Road 2 starts right of road 1: the roles are exchanged, so that
        // the south-north road is road 1 of the quarters.
        const TRampQuarter d = DecodeRampQuarter(q, false, true);
        const TRoadPI& mid = *ramp->iPI(2);
        EXPECT_EQ(Quadrant(*t.Road2, 1000, mid), std::make_pair(d.Side1, d.SgnFwd1)) << q;
        // The ramp starts on road 1 in quarters 1 and 4.
        double dist = 0;
        t.Road2->KmPosOfPoint(TRealPoint{ramp->iPI(0)->X, ramp->iPI(0)->Y}, dist);
        EXPECT_EQ(std::fabs(std::fabs(dist) - 3.75) < 0.01, d.FirstSide) << q;
        // Whichever road it starts on, the ramp enters its first curve on
        // the entry clothoid and leaves its last on the exit one.
        const auto* entry = dynamic_cast<const TKlothElement*>(ramp->iPI(1)->Element(0));
        const auto* exit = dynamic_cast<const TKlothElement*>(ramp->iPI(3)->Element(-1));
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(exit, nullptr);
        EXPECT_NEAR(entry->A, 35, 1e-9) << q;
        EXPECT_NEAR(exit->A, 25, 1e-9) << q;
        alone.push_back({mid.X, mid.Y});
    }
    TCrossing t;
    t.Loop.DstParam = 35;
    t.Loop.DstParam2 = 25;
    t.Plan().FindRoadInterchanges(*t.Road1, *t.Road2, true);
    EXPECT_EQ(t.Offered, 15);
    EXPECT_EQ(t.Free, 15);
    const std::vector<TRoad*> ramps = t.Ramps();
    ASSERT_EQ(ramps.size(), 4u);
    EXPECT_EQ(t.Interchanges(), 8);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(ramps[i]->iPI(2)->X, alone[i].first, 1e-6) << i;
        EXPECT_NEAR(ramps[i]->iPI(2)->Y, alone[i].second, 1e-6) << i;
    }
    EXPECT_TRUE(t.Messages.empty());
    // A second time every quarter holds a loop: none is asked for, though
    // direct ramps still may be.
    t.Chosen = 0;
    t.Plan().FindRoadInterchanges(*t.Road1, *t.Road2, true);
    EXPECT_EQ(t.Free, 0);
    t.Plan().FindRoadInterchanges(*t.Road1, *t.Road2, false);
    EXPECT_EQ(t.Free, 15);
    EXPECT_EQ(t.Ramps().size(), 4u);
}

TEST(LoopRamps, MarginSearchStopsAfterOnePassWhenTheCurvesFitAndAfter101WhenTheyNever)
{
    // Road 2 crossing road 1 at 45 degrees: the loop of the acute quarter
    // fits at once, that of the obtuse one never does.
    struct TCase {
        int Quarter;
        int Passes;
    };
    for (const TCase c : {TCase{1, 1}, TCase{4, 1}, TCase{2, 101}, TCase{3, 101}}) {
        TCrossing t;
        const double a = DegToRad(45);
        TRoad* r2 = t.Road({{-1000 * std::cos(a), -1000 * std::sin(a)}, {1000 * std::cos(a), 1000 * std::sin(a)}});
        const TRampQuarter q = DecodeRampQuarter(c.Quarter, false, true);
        double x = 0, y = 0;
        ASSERT_GE(FindParlineCrossXth(t.Road1->ParLineByID(245 * q.Side1), r2->ParLineByID(245 * q.Side2), 1000, x,
                                      y),
                  0);
        TRealPoint K[5];
        EXPECT_EQ(SearchLoopVertices(t.Plan(), *t.Road1, *r2, q, LoopDefaults(), TRealPoint{x, y}, Undefined,
                                     Undefined, K),
                  c.Passes)
            << c.Quarter;
        for (const TRealPoint& p : K)
            EXPECT_TRUE(std::isfinite(p.xi) && std::isfinite(p.yi)) << c.Quarter;
        EXPECT_EQ(LoopCurvesFit(0, K[0], K[1], K[2], K[3], K[4], 50, 30, 30), c.Passes == 1) << c.Quarter;
    }
}

TEST(DirectRamps, DistanceOptionsGiveThreeFourOrFiveVertices)
{
    struct TCase {
        bool UseDist;
        double Extra;
        int PIs;
    };
    const TCase cases[] = {{false, 0, 3}, {false, 20, 3}, {true, 0, 4}, {true, 10, 5}, {true, -5, 4}};
    for (const TCase& c : cases) {
        TCrossing t;
        t.Chosen = 2;
        t.Direct.UseDist = c.UseDist;
        t.Direct.Dist = 50;
        t.Direct.ExtraDist = c.Extra;
        t.Plan().FindRoadInterchanges(*t.Road1, *t.Road2, false);
        ASSERT_EQ(t.Ramps().size(), 1u) << c.UseDist << " " << c.Extra;
        TRoad* ramp = t.Ramps()[0];
        EXPECT_EQ(ramp->PICount(), c.PIs) << c.UseDist << " " << c.Extra;
        EXPECT_TRUE(ramp->Calculated) << c.UseDist << " " << c.Extra;
        EXPECT_EQ(t.Interchanges(), 2) << c.UseDist << " " << c.Extra;
        int quarter = 0;
        EXPECT_EQ(t.Plan().RoadRampType(ramp, quarter), 1);
        // The two ends of a ramp of three vertices depend on each other: no
        // clearance is measured.
        if (c.PIs == 3) {
            double dist = -1, extra = -1;
            EXPECT_FALSE(t.Plan().DirectUseDist(*t.Plan().iInterchange(0), *t.Plan().iInterchange(1), dist, extra));
            EXPECT_EQ(dist, 0);
            EXPECT_EQ(extra, -1);
        }
    }
}

TEST(DirectRamps, MissingHardShoulderLineIsToldInThePlanMessagesAndTheOtherQuartersAreStillBuilt)
{
    TCrossing t;
    // The south-north road (road 1 of the quarters) loses its left line:
    // quarters 1 and 3 have no line to start from.
    t.Road2->Options.LeaLeft = 0;
    t.Road2->Calculate();
    ASSERT_EQ(t.Road2->ParLineByID(-245), nullptr);
    t.Plan().FindRoadInterchanges(*t.Road1, *t.Road2, false);
    const std::string text = TranslateTextFmt("Δεν βρέθηκε ΛΕΑ στον δρόμο %s.", {t.Road2->Name()});
    ASSERT_EQ(t.Pane.Texts.size() >= 2, true);
    int missing = 0;
    for (const std::string& m : t.Pane.Texts)
        if (m == text)
            ++missing;
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(t.Ramps().size(), 2u);
    EXPECT_EQ(t.Interchanges(), 4);
    EXPECT_TRUE(t.Messages.empty());
}

TEST(DirectRamps, RebuildOnTheSameRoadKeepsTheRoadAndItsRoadSetAndReplacesItsVertices)
{
    TCrossing t;
    t.Chosen = 1;
    t.Plan().FindRoadInterchanges(*t.Road1, *t.Road2, false);
    ASSERT_EQ(t.Ramps().size(), 1u);
    TRoad* ramp = t.Ramps()[0];
    const int32_t set = ramp->RoadSetID;
    const TRealPoint oldFirst{ramp->iPI(0)->X, ramp->iPI(0)->Y};
    ASSERT_EQ(ramp->PICount(), 3);
    // As the ramp dialog's Apply does: the interchanges go, then the ramp
    // is built again on the crossing's data with other options.
    for (int i = t.Interchanges() - 1; i >= 0; --i) {
        TInterchange* inter = t.Plan().iInterchange(i);
        t.Plan().DeletingInterchange(*inter);
        t.Plan().DeleteJunction(inter);
    }
    double xth1 = 0, xth2 = 0;
    bool flipped = false;
    EXPECT_EQ(t.Plan().RampRoadsData(*t.Road2, *t.Road1, xth1, xth2, flipped), 1);
    EXPECT_NEAR(xth1, 1000, 1e-6);
    EXPECT_NEAR(xth2, 1000, 1e-6);
    // Road 1 comes from road 2's left.
    EXPECT_TRUE(flipped);
    TDirectRampOptions o = DirectRampDefaults();
    o.UseDist = true;
    o.Dist = 50;
    o.ExtraDist = 10;
    int quarter = 1;
    EXPECT_EQ(t.Plan().CreateDirectBetween(*t.Road2, *t.Road1, ramp, quarter, xth1, xth2, flipped, o), ramp);
    EXPECT_EQ(t.Plan().Count(), 3);
    EXPECT_EQ(ramp->RoadSetID, set);
    EXPECT_EQ(ramp->PICount(), 5);
    EXPECT_TRUE(ramp->Calculated);
    EXPECT_GT(Distance2D(oldFirst.xi, oldFirst.yi, ramp->iPI(0)->X, ramp->iPI(0)->Y), 1);
    EXPECT_EQ(t.Interchanges(), 2);
    // Its clearance from the crossing of the hard-shoulder lines.
    double dist = 0, extra = -1;
    EXPECT_TRUE(t.Plan().DirectUseDist(*t.Plan().iInterchange(0), *t.Plan().iInterchange(1), dist, extra));
    EXPECT_GT(dist, 0);
}

// A crossing nearer than 10 m to the second road's start read that road's
// side from the point (0, 0) the axis gave before its start: the second
// road counted as not flipped whatever its direction.
TEST(RampRoads, ACrossingNearTheSecondRoadsStartTakesItsSideFromItsFirstTangentProlonged)
{
    TCrossing t;
    const struct {
        double X, StartY, EndY;
        bool Flipped;
    } cases[] = {{300, 5, -1000, true},   // from road 1's left, 5 m before the crossing
                 {500, 20, -1000, true},  // the same 20 m before it
                 {-300, -5, 1000, false}, // from its right, 5 m before
                 {-500, -20, 1000, false}};
    for (const auto& c : cases) {
        TRoad* road = t.Road({{c.X, c.StartY}, {c.X, c.EndY}});
        double xth1 = 0, xth2 = 0;
        bool flipped = !c.Flipped;
        ASSERT_EQ(t.Plan().RampRoadsData(*t.Road1, *road, xth1, xth2, flipped), 1) << c.X;
        EXPECT_NEAR(xth2, std::fabs(c.StartY), 1e-6) << c.X;
        EXPECT_EQ(flipped, c.Flipped) << c.X;
    }
}

TEST(RampRoads, AllRampsOfOneCommandAreOneUndoBlockAndAFailedRampDoesNotStay)
{
    // Road 2 starts 60 m south of road 1: the southern ramps' lanes do not
    // fit on it, those ramps are taken out again with a message.
    TCrossing t;
    t.Road2->iPI(0)->Y = -60;
    t.Road2->Calculate();
    const int blocks = t.Project->OrizUndo->BlockCount();
    t.Plan().FindRoadInterchanges(*t.Road1, *t.Road2, true);
    EXPECT_EQ(t.Project->OrizUndo->BlockCount(), blocks + 1);
    const std::vector<TRoad*> ramps = t.Ramps();
    EXPECT_EQ(ramps.size(), 2u);
    for (TRoad* r : ramps) {
        int q = 0;
        EXPECT_EQ(t.Plan().RoadRampType(r, q), 2);
        EXPECT_GT(r->iPI(2)->Y, 0);
    }
    EXPECT_EQ(t.Interchanges(), 4);
    int failed = 0;
    for (const std::string& m : t.Pane.Texts)
        if (m == TranslateText("Δεν είναι δυνατή η δημιουργία μερισμού ή συμβολής."))
            ++failed;
    EXPECT_EQ(failed, 2);
    // Every road set belongs to a road.
    for (const auto& set : t.Project->Manager->RoadSets)
        EXPECT_NE(t.Plan().RoadByRoadSetID(set->Id), nullptr);
    // One undo takes every ramp and junction back.
    t.Project->OrizUndo->UndoAction();
    EXPECT_EQ(t.Plan().Count(), 2);
    EXPECT_EQ(t.Interchanges(), 0);
}

TEST(RampRoads, RingRoadsAndDifferentDrivingSidesAreRefusedAndRoadsThatDoNotCrossAreLeftSilently)
{
    {
        TCrossing t;
        t.Road1->Options.RightTrafficDirection = !t.Road2->Options.RightTrafficDirection;
        t.Plan().FindRoadInterchanges(*t.Road1, *t.Road2, false);
        ASSERT_EQ(t.Messages.size(), 1u);
        EXPECT_EQ(t.Messages[0].Text, TranslateText("Οι δρόμοι έχουν διαφορετική πλευρά οδήγησης."));
        EXPECT_EQ(t.Messages[0].Kind, TMsgKind::Error);
        EXPECT_EQ(t.Offered, -1);
    }
    {
        // A ring of six sides about the crossing road's axis.
        TCrossing t;
        TRoad* ring = t.Plan().NewRoad(true);
        const double R = 40, d = R / std::cos(M_PI / 6);
        for (int i = 0; i <= 6; ++i) {
            TRoadPI* pi = ring->NewPI();
            pi->X = 300 + d * std::cos(2 * M_PI * i / 6);
            pi->Y = d * std::sin(2 * M_PI * i / 6);
            pi->KorType = KorClassic;
            pi->ZeroedElements();
            static_cast<TCycleElement*>(pi->Element(1))->R = R;
        }
        ring->Calculate();
        TRealPoint centre;
        ASSERT_TRUE(ring->IsCircularRoad(centre));
        t.Plan().FindRoadInterchanges(*t.Road1, *ring, true);
        ASSERT_EQ(t.Messages.size(), 1u);
        EXPECT_EQ(t.Messages[0].Text, TranslateText("Δεν μπορεί να δημιουργηθεί κόμβος με κυκλικό δρόμο."));
        EXPECT_EQ(t.Messages[0].Kind, TMsgKind::Error);
        EXPECT_EQ(t.Offered, -1);
        EXPECT_EQ(t.Ramps().size(), 1u);
    }
    {
        TCrossing t;
        TRoad* apart = t.Road({{2000, 10}, {3000, 10}});
        t.Plan().FindRoadInterchanges(*apart, *t.Road2, true);
        EXPECT_TRUE(t.Messages.empty());
        EXPECT_TRUE(t.Pane.Texts.empty());
        EXPECT_EQ(t.Offered, -1);
        EXPECT_EQ(t.Interchanges(), 0);
    }
}

TEST(RampQuarters, QuarterDecodesIntoDirectionsSidesAndTheStartingRoad)
{
    struct TCase {
        int Quarter;
        bool Flipped, Loop;
        TRampQuarter Want;
    };
    const TCase cases[] = {
        {1, false, true, {-1, 1, -1, -1, true}},   {2, false, true, {-1, -1, 1, -1, false}},
        {3, false, true, {1, 1, -1, 1, false}},    {4, false, true, {1, -1, 1, 1, true}},
        {1, true, true, {-1, -1, -1, 1, true}},    {4, true, true, {1, 1, 1, -1, true}},
        {2, false, false, {-1, -1, 1, -1, true}},  {1, false, false, {-1, 1, -1, -1, false}},
        {0, false, true, {-1, -1, 1, 1, false}},   {5, true, false, {-1, 1, 1, -1, false}},
    };
    for (const TCase& c : cases) {
        const TRampQuarter q = DecodeRampQuarter(c.Quarter, c.Flipped, c.Loop);
        EXPECT_EQ(q.SgnFwd1, c.Want.SgnFwd1) << c.Quarter;
        EXPECT_EQ(q.SgnFwd2, c.Want.SgnFwd2) << c.Quarter;
        EXPECT_EQ(q.Side1, c.Want.Side1) << c.Quarter;
        EXPECT_EQ(q.Side2, c.Want.Side2) << c.Quarter;
        EXPECT_EQ(q.FirstSide, c.Want.FirstSide) << c.Quarter;
    }
    EXPECT_TRUE(IsLaneSide(true, 1));
    EXPECT_TRUE(IsLaneSide(false, -1));
    EXPECT_FALSE(IsLaneSide(true, -1));
    EXPECT_FALSE(IsLaneSide(false, 1));
}

// ---- road ends into a diverging and a merging branch ----

namespace {

// A road from (100, 2), 2 m beside road 1's axis, whose first leg of
// length leg makes the angle with road 1, then turns north.
TRoad* EndOnRoad1(TCrossing& t, double angle, double leg)
{
    const double a = DegToRad(angle);
    const double x1 = 100 + leg * std::cos(a), y1 = 2 + leg * std::sin(a);
    return t.Road({{100, 2}, {x1, y1}, {x1 + 100, y1 + 300}});
}

}  // namespace

TEST(DivergeAndMerge, FirstLegOfTwentyNineDegreesIsRefusedAndThirtyAccepted)
{
    // The angle of the first leg alone: 30 degrees either way passes.
    struct TAngle {
        double Angle;
        bool Accepted;
    };
    for (const TAngle c : {TAngle{29, false}, TAngle{30, true}, TAngle{150, true}, TAngle{151, false}}) {
        TCrossing t;
        TRoad* R = EndOnRoad1(t, c.Angle, 400);
        EXPECT_EQ(t.Plan().CanDetectDivergeAndMerge(*t.Road1, *R->iPI(0)), c.Accepted) << c.Angle;
        t.Plan().DetectDivergeAndMerge(*t.Road1, *R->iPI(0));
        bool angleRefused = false;
        for (const TMessageRequest& m : t.Messages)
            angleRefused = angleRefused || m.Text == TranslateText("Μη αποδεκτή γωνία μεταξύ των δρόμων.");
        EXPECT_EQ(angleRefused, !c.Accepted) << c.Angle;
        if (!c.Accepted) {
            EXPECT_EQ(t.Plan().Count(), 3) << c.Angle;
            EXPECT_EQ(t.Interchanges(), 0) << c.Angle;
        }
    }
}

TEST(DivergeAndMerge, BothBranchesAndTheRoadEndMeetAtTheMergesPoint)
{
    for (const double angle : {40.0, 90.0, 135.0}) {
        TCrossing t;
        TRoad* R = EndOnRoad1(t, angle, 400);
        EXPECT_TRUE(t.Plan().DetectDivergeAndMerge(*t.Road1, *R->iPI(0))) << angle;
        ASSERT_EQ(Merges(t.Plan()), 1) << angle;
        const auto c = angle;
        EXPECT_TRUE(t.Messages.empty()) << c;
        // Two branches whose far ends and the road's end meet at one point.
        ASSERT_EQ(t.Plan().Count(), 5) << c;
        EXPECT_EQ(t.Interchanges(), 2) << c;
        const TInterMerge* m = t.Plan().iInterMerge(0);
        const TRoadPI* K = R->iPI(0);
        for (const TRoad* b : {m->Road1(), m->Road2()}) {
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->Calculated);
            EXPECT_NEAR(b->iPI(-1)->X, K->X, 1e-9);
            EXPECT_NEAR(b->iPI(-1)->Y, K->Y, 1e-9);
        }
        EXPECT_EQ(m->MainRoad(), R);
        EXPECT_TRUE(m->MainRoadSign);
        EXPECT_DOUBLE_EQ(m->OriginalX, 100);
        EXPECT_DOUBLE_EQ(m->OriginalY, 2);
        EXPECT_NEAR(m->HandleX, K->X, 1e-9);
        // Road 1 of the merge is the diverging branch.
        const TInterchange* i1 = nullptr;
        for (int i = 0; const TInterchange* inter = t.Plan().iInterchange(i); ++i)
            if (inter->DivergeRoad() == m->Road1())
                i1 = inter;
        ASSERT_NE(i1, nullptr);
        EXPECT_TRUE(i1->DivergeRec.Diverge);
        EXPECT_TRUE(R->Calculated);
    }
}

TEST(DivergeAndMerge, FailureIsReportedWithoutAMergeAndUndoTakesTheBranchesBack)
{
    // The end 30 m from road 1's start: the diverging branch's lane does
    // not fit before it.
    TCrossing t;
    TRoad* R = t.Road({{-970, 2}, {-970, 300}, {-900, 600}});
    t.Project->OrizUndo->NewBlock("conversion");
    EXPECT_FALSE(t.Plan().DetectDivergeAndMerge(*t.Road1, *R->iPI(0)));
    t.Project->OrizUndo->BlockDone();
    EXPECT_EQ(Merges(t.Plan()), 0);
    ASSERT_EQ(t.Messages.size(), 1u);
    EXPECT_EQ(t.Messages[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(t.Messages[0].Text, TranslateText("Πρόβλημα κατά τη δημιουργία μερισμού ή συμβολής.") + " " +
                                      TranslateText("Επιλέξτε \"Διαγραφή κλάδων και επαναφορά\"."));
    // The road's end stays where it was.
    EXPECT_DOUBLE_EQ(R->iPI(0)->X, -970);
    EXPECT_DOUBLE_EQ(R->iPI(0)->Y, 2);
    EXPECT_GT(t.Plan().Count(), 3);
    // What was made is undone as one.
    t.Project->OrizUndo->UndoAction();
    EXPECT_EQ(t.Plan().Count(), 3);
    EXPECT_EQ(t.Interchanges(), 0);
    EXPECT_EQ(R->PICount(), 3);
}

TEST(DivergeAndMerge, BranchesThatReachPastTheNextVertexDropTheEndAndStartFromIt)
{
    // A first leg of 38 m square to road 1: the branches' curves end
    // beyond the second vertex, which becomes the road's end.
    TCrossing t;
    TRoad* R = t.Road({{100, 2}, {100, 40}, {100, 400}});
    const TRealPoint second{R->iPI(1)->X, R->iPI(1)->Y};
    const bool made = t.Plan().DetectDivergeAndMerge(*t.Road1, *R->iPI(0));
    EXPECT_TRUE(made);
    EXPECT_TRUE(t.Messages.empty());
    EXPECT_EQ(R->PICount(), 2);
    ASSERT_EQ(Merges(t.Plan()), 1);
    EXPECT_DOUBLE_EQ(t.Plan().iInterMerge(0)->OriginalX, second.xi);
    EXPECT_DOUBLE_EQ(t.Plan().iInterMerge(0)->OriginalY, second.yi);
    // The branches of the first try are gone with their road sets.
    EXPECT_EQ(t.Plan().Count(), 5);
    EXPECT_EQ(t.Interchanges(), 2);
    for (const auto& set : t.Project->Manager->RoadSets)
        EXPECT_NE(t.Plan().RoadByRoadSetID(set->Id), nullptr);
}

TEST(DivergeAndMerge, SelectionOfOtherThanTwoRoadsOrOfDifferentDrivingSidesIsRefused)
{
    TCrossing t;
    TRoad* R = EndOnRoad1(t, 90, 400);
    t.Plan().ConvertToDivergeAndMerge({R});
    R->Options.RightTrafficDirection = !t.Road1->Options.RightTrafficDirection;
    t.Plan().ConvertToDivergeAndMerge({t.Road1, R});
    R->Options.RightTrafficDirection = t.Road1->Options.RightTrafficDirection;
    ASSERT_EQ(t.Messages.size(), 2u);
    EXPECT_EQ(t.Messages[0].Text, TranslateText("Πρέπει να επιλέξετε δύο δρόμους."));
    EXPECT_EQ(t.Messages[1].Text, TranslateText("Οι δρόμοι έχουν διαφορετική πλευρά οδήγησης."));
    EXPECT_EQ(Merges(t.Plan()), 0);
    // The pair: the one end on road 1 is converted, nothing is told.
    t.Messages.clear();
    t.Plan().ConvertToDivergeAndMerge({t.Road1, R});
    EXPECT_EQ(Merges(t.Plan()), 1);
    EXPECT_TRUE(t.Messages.empty());
}
TEST(DirectRamps, WhenBothEndsLieInsideMainRoadCurvesOnlyTheEndOnTheSharperCurveTakesAnEggCurve)
{
    // Two roads crossing inside curves of radius 800 and 1500.
    TCrossing t;
    auto curve = [&](TRoad* r, double R) {
        TRoadPI* pi = r->iPI(1);
        pi->KorType = KorClassic;
        pi->ZeroedElements();
        static_cast<TCycleElement*>(pi->Element(1))->R = R;
        r->Calculate();
    };
    TRoad* a = t.Road({{-1000, 0}, {0, 0}, {1000, -300}});
    TRoad* b = t.Road({{30, -1000}, {0, 0}, {-300, 1000}});
    curve(a, 800);
    curve(b, 1500);
    t.Plan().FindRoadInterchanges(*a, *b, false);
    int both = 0;
    for (TRoad* r : t.Ramps()) {
        if (r == a || r == b)
            continue;
        TInterchange *i1 = nullptr, *i2 = nullptr;
        ASSERT_EQ(t.Plan().GetInterchangesWithDivergeRoad(r, i1, i2), 2);
        EXPECT_TRUE(r->Calculated);
        bool want[2] = {false, false};
        double radius[2] = {0, 0};
        TInterchange* ends[2] = {i1, i2};
        for (int e = 0; e < 2; ++e) {
            bool outer = false;
            t.Plan().CurveEvaluation(*ends[e]->MainRoad(), ends[e]->DivergeRec.SrcSide, ends[e]->X, ends[e]->Y, outer,
                                     want[e], radius[e]);
            // An end that wants none never gets one.
            if (!want[e]) {
                EXPECT_FALSE(ends[e]->DivergeRec.UseEgg);
            }
        }
        if (!want[0] || !want[1])
            continue;
        ++both;
        const int sharper = radius[0] < radius[1] ? 0 : 1;
        EXPECT_TRUE(ends[sharper]->DivergeRec.UseEgg);
        EXPECT_FALSE(ends[1 - sharper]->DivergeRec.UseEgg);
    }
    EXPECT_EQ(both, 1);
}
TEST(RampRoads, RadiusThatIsNoPositiveNumberOrTooLargeLeavesNoRampAndIsTold)
{
    for (const bool loop : {true, false})
        for (const double R : {0.0, -50.0, std::nan(""), 1e9}) {
            TCrossing t;
            t.Loop.DstRadius = R;
            t.Direct.DstRadius = R;
            t.Plan().FindRoadInterchanges(*t.Road1, *t.Road2, loop);
            EXPECT_TRUE(t.Ramps().empty()) << loop << " " << R;
            EXPECT_EQ(t.Interchanges(), 0) << loop << " " << R;
            int told = 0;
            for (const std::string& m : t.Pane.Texts)
                told += m == TranslateText("Δεν είναι δυνατή η δημιουργία μερισμού ή συμβολής.");
            EXPECT_EQ(told, 4) << loop << " " << R;
            for (const auto& set : t.Project->Manager->RoadSets)
                EXPECT_NE(t.Plan().RoadByRoadSetID(set->Id), nullptr) << loop << " " << R;
            EXPECT_TRUE(t.Road1->Calculated && t.Road2->Calculated);
        }
}
