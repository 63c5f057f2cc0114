// A road end lying on another road turned into an interchange: the angle of
// its first leg, the deck edge, the lane shortened until it fits, the second
// conversion of the same end and the undo record.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

// A plan with a calculated straight main road along y = 0 from x = -1000 to
// 1000 (stations 0 to 2000); the interchange engine and the dialog replaced
// by recorders, the message boxes collected.
struct TRoadEnds {
    TProjectModelRegistry SavedRegistry = ProjectModelRegistry();
    TInterchangeHooks SavedHooks = InterchangeHooks();
    TMessageBoxHandler SavedBox;
    std::unique_ptr<TProject> Project;
    TRoad* Main = nullptr;
    std::vector<TMessageRequest> Messages;
    int Built = 0, Finalized = 0, Dialogs = 0;
    bool DialogAnswer = true;

    TRoadEnds()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Main = Road({{-1000, 0}, {1000, 0}});
        SavedBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return 0;
        });
        TInterchangeHooks& h = InterchangeHooks();
        h.NewDivergeRoad = [this](TInterchange&, double, bool, bool, bool, bool) -> TRoad* {
            ++Built;
            return nullptr;
        };
        h.FinalizeInterchanges = [this](THoriz&) { ++Finalized; };
        h.DetectInterValuesFromDstRoad = nullptr;
        h.EditNewInterchange = [this](TInterchange&) {
            ++Dialogs;
            return DialogAnswer;
        };
    }
    ~TRoadEnds()
    {
        SetMessageBoxHandler(SavedBox);
        InterchangeHooks() = SavedHooks;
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
    // A three-vertex road starting at (x, y), its first leg at the angle
    // (degrees) to the main axis, then turning away from the main road.
    TRoad* Ramp(double x, double y, double angle)
    {
        const double a = DegToRad(angle);
        const double x1 = x + 150 * std::cos(a), y1 = y + 150 * std::sin(a);
        return Road({{x, y}, {x1, y1}, {x1 + 50, y1 + 150}});
    }
    int Interchanges()
    {
        int n = 0;
        while (Plan().iInterchange(n))
            ++n;
        return n;
    }
};

const std::string AngleText = "Μη αποδεκτή γωνία μεταξύ των δρόμων.";

}  // namespace

TEST(RoadEndsIntoInterchanges, FirstLegOfThirtyDegreesIsAcceptedAndThirtyOneRefusedWithTheAngleMessage)
{
    struct TCase {
        double Angle;
        bool Made;
    };
    const TCase cases[] = {{5, true}, {30, true}, {31, false}, {90, false}, {150, true}, {149, false}};
    for (const TCase& c : cases) {
        TRoadEnds t;
        TRoad* R = t.Ramp(0, 2, c.Angle);
        EXPECT_EQ(t.Plan().DetectDiverge(*t.Main, *R->iPI(0), false, false, 0), c.Made) << c.Angle;
        EXPECT_EQ(t.Interchanges(), c.Made ? 1 : 0) << c.Angle;
        EXPECT_EQ(t.Built, c.Made ? 1 : 0) << c.Angle;
        if (c.Made) {
            EXPECT_TRUE(t.Messages.empty()) << c.Angle;
        } else {
            ASSERT_EQ(t.Messages.size(), 1u) << c.Angle;
            EXPECT_EQ(t.Messages[0].Text, TranslateText(AngleText));
            EXPECT_EQ(t.Messages[0].Kind, TMsgKind::Error);
        }
    }
}

TEST(RoadEndsIntoInterchanges, EndOnOrBeyondTheDeckEdgeOrOfATwoVertexRoadIsNotConverted)
{
    TRoadEnds t;
    const double deck = std::fabs(t.Main->ParLineByID(101)->GetWidthAtXth(1000));
    ASSERT_GT(deck, 2);
    for (const double offset : {deck, -deck, deck + 1}) {
        TRoad* R = t.Ramp(0, offset, 10);
        EXPECT_FALSE(t.Plan().DetectDiverge(*t.Main, *R->iPI(0), false, false, 0)) << offset;
    }
    TRoad* two = t.Road({{0, 2}, {150, 30}});
    EXPECT_FALSE(t.Plan().DetectDiverge(*t.Main, *two->iPI(0), false, false, 0));
    EXPECT_EQ(t.Interchanges(), 0);
    EXPECT_TRUE(t.Messages.empty());
    // Just inside the edge it is.
    TRoad* R = t.Ramp(0, deck - 0.01, 10);
    EXPECT_TRUE(t.Plan().DetectDiverge(*t.Main, *R->iPI(0), false, false, 0));
}

TEST(RoadEndsIntoInterchanges, LaneThatDoesNotFitLosesItsTaperThenItsLaneTenMetresAtATime)
{
    // A diverge whose lane lies before its station, 105 m from the main
    // road's start: the default 150 m lane and 60 m taper do not fit.
    TRoadEnds t;
    TRoad* R = t.Ramp(-1000 + 105, 2, 10);
    TInterchange* inter = t.Plan().NewDetectedInterchange(*t.Main, *R->iPI(0), [] {
        TRampOptions none;
        none.SrcRoadLane = Undefined;
        return none;
    }(), true, false, 0);
    ASSERT_NE(inter, nullptr);
    const TDivergeRec& d = inter->DivergeRec;
    EXPECT_NEAR(d.Xth, 105, 1e-6);
    EXPECT_TRUE(d.DstApoklisi);
    EXPECT_TRUE(d.DetectedOrMoved);
    EXPECT_TRUE(d.DivLock);
    // The taper down to 10 (no more than 15), then the lane to 90, where
    // the lane starts at 5.
    EXPECT_DOUBLE_EQ(d.TransLength, 10);
    EXPECT_DOUBLE_EQ(d.DecelerationLength, 90);
    ASSERT_EQ(t.Messages.size(), 1u);
    EXPECT_EQ(t.Messages[0].Kind, TMsgKind::Information);
    EXPECT_EQ(t.Messages[0].Caption, inter->InterName());
    const std::string text =
        TranslateTextFmt("Μειώθηκε το μήκος λωρίδας αλλαγής ταχύτητας απο %f σε %f.", {210.0, 100.0}) + "\r" +
        TranslateTextFmt("Μειώθηκε το μήκος συναρμογής απο %f σε %f.", {60.0, 10.0});
    EXPECT_EQ(t.Messages[0].Text, text);
    EXPECT_EQ(t.Built, 1);
    EXPECT_EQ(t.Finalized, 1);
}

TEST(RoadEndsIntoInterchanges, LaneThatCannotBeShortenedEnoughIsRefusedAndTakenOut)
{
    // 15 m from the start: even the shortest lane (taper 10, lane 20 after
    // the common length 10 + 10.11) begins before the road.
    TRoadEnds t;
    TRoad* R = t.Ramp(-1000 + 15, 2, 10);
    EXPECT_FALSE(t.Plan().DetectDiverge(*t.Main, *R->iPI(0), true, false, 0));
    EXPECT_EQ(t.Interchanges(), 0);
    EXPECT_EQ(t.Built, 0);
    ASSERT_EQ(t.Messages.size(), 1u);
    EXPECT_EQ(t.Messages[0].Text, InterchangeErrorText(1, true));
    // Without the dialog the refusal is silent.
    TRoadEnds u;
    TRoad* S = u.Ramp(-1000 + 15, 2, 10);
    EXPECT_FALSE(u.Plan().DetectDiverge(*u.Main, *S->iPI(0), false, false, 0));
    EXPECT_TRUE(u.Messages.empty());
}

TEST(RoadEndsIntoInterchanges, SecondConversionOfTheSameEndWithinOneMetreDoesNothing)
{
    TRoadEnds t;
    TRoad* R = t.Ramp(0, 2, 10);
    t.Project->OrizUndo->NewBlock("block");
    EXPECT_TRUE(t.Plan().DetectDiverge(*t.Main, *R->iPI(0), true, false, 0));
    EXPECT_EQ(t.Dialogs, 1);
    // The end moved 0.9 m along the main road: still the same interchange.
    R->iPI(0)->X += 0.9;
    R->Calculate();
    EXPECT_FALSE(t.Plan().DetectDiverge(*t.Main, *R->iPI(0), true, false, 0));
    EXPECT_EQ(t.Interchanges(), 1);
    EXPECT_EQ(t.Dialogs, 1);
    EXPECT_EQ(t.Built, 1);
    // The one made is recorded as created in the open block, once.
    int created = 0;
    for (const auto& act : t.Project->OrizUndo->ActList())
        if (act->ActType == atCreated && act->After == t.Plan().iInterchange(0))
            ++created;
    EXPECT_EQ(created, 1);
    // A cancelled dialog makes nothing either.
    TRoadEnds u;
    u.DialogAnswer = false;
    TRoad* S = u.Ramp(0, 2, 10);
    EXPECT_FALSE(u.Plan().DetectDiverge(*u.Main, *S->iPI(0), true, false, 0));
    EXPECT_EQ(u.Interchanges(), 0);
}

TEST(RoadEndsIntoInterchanges, ConversionOfTwoSelectedRoadsTriesEveryEndAndTellsWhenNoneWasMade)
{
    TRoadEnds t;
    t.Plan().ConvertToDiverge({t.Main});
    ASSERT_EQ(t.Messages.size(), 1u);
    EXPECT_EQ(t.Messages[0].Text, TranslateText("Πρέπει να επιλέξετε δύο δρόμους."));
    // A road whose last vertex lies on the main road, its first far away.
    TRoad* R = t.Road({{600, 400}, {500, 40}, {350, 2}});
    t.Messages.clear();
    t.Plan().ConvertToDiverge({R, t.Main});
    EXPECT_EQ(t.Interchanges(), 1);
    EXPECT_TRUE(t.Messages.empty());
    ASSERT_NE(t.Plan().iInterchange(0), nullptr);
    EXPECT_TRUE(t.Plan().iInterchange(0)->DivergeRec.DstInversed);
    EXPECT_EQ(t.Plan().iInterchange(0)->DivergeRec.DstSign, -1);
    // A second time the same end is already joined: nothing made.
    t.Plan().ConvertToDiverge({R, t.Main});
    EXPECT_EQ(t.Interchanges(), 1);
    ASSERT_EQ(t.Messages.size(), 1u);
    EXPECT_EQ(t.Messages[0].Text, TranslateText("Δεν είναι δυνατή η δημιουργία μερισμού ή συμβολής."));
}

TEST(RoadEndsIntoInterchanges, CurveOfTheDivergingRoadIsReadBackWithItsClothoidsSwappedFromTheEnd)
{
    // The same curve (radius 60, clothoids 40 in and 30 out along the road)
    // on a road that starts at the main road and on one that ends there.
    for (const bool fromEnd : {false, true}) {
        TRoadEnds t;
        TRoad* R = fromEnd ? t.Road({{250, 400}, {150, 28}, {0, 2}}) : t.Road({{0, 2}, {150, 28}, {250, 400}});
        TRoadPI& V = *R->iPI(1);
        V.KorType = KorClassic;
        V.DefaultElements();
        dynamic_cast<TCycleElement*>(V.Element(1))->R = 60;
        dynamic_cast<TKlothElement*>(V.Element(0))->A = 40;
        dynamic_cast<TKlothElement*>(V.Element(2))->A = 30;
        R->Calculate();
        ASSERT_TRUE(R->Calculated);
        ASSERT_TRUE(t.Plan().DetectDiverge(*t.Main, *R->iPI(fromEnd ? -1 : 0), false, false, 0)) << fromEnd;
        const TDivergeRec& d = t.Plan().iInterchange(0)->DivergeRec;
        EXPECT_EQ(d.DstInversed, fromEnd);
        EXPECT_DOUBLE_EQ(d.DstRadius, 60);
        // The parameter at the main road first.
        EXPECT_DOUBLE_EQ(d.DstParam, fromEnd ? 30 : 40);
        EXPECT_DOUBLE_EQ(d.DstParam2, fromEnd ? 40 : 30);
        EXPECT_DOUBLE_EQ(d.DstAngle, 180 - V.Beta);
        // The straight from the main road to the curve.
        const double straight = fromEnd ? R->iPI(-1)->KKiloPos - V.CurveEnd() : V.CurveStart();
        EXPECT_GT(straight, 1);
        EXPECT_NEAR(d.D1Length, straight, 1e-9);
    }
}
