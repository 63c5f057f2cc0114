// What a calculated interchange does to its roads: the gore's edge lines
// hidden, the side-work lines hidden up to the crossing, the speed-change
// lane line, its widenings on the main road and the widths handed to the
// diverging road.
#include "core/real_point.h"
#include "core/road_options.h"
#include "document/manager.h"
#include "document/project.h"
#include "graphics/generic_output.h"
#include "graphics/grx2d.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/blank_plan_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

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

TRoad* StraightRoad(THoriz& plan, double y)
{
    TRoad* road = plan.NewRoad(true);
    for (const double x : {0.0, 1000.0}) {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road->Calculate();
    return road;
}

// Replaces the road's line by one with a vertex every 100 m from 0 to 1000.
TParLine& EvenLine(TRoad& road, int id)
{
    road.DelParLine(id);
    TParLine& line = *road.NewParLine(id);
    for (int i = 0; i <= 10; ++i) {
        TParPoint* p = line.NewPoint();
        p->_SetXth(100.0 * i);
        p->_SetW(id > 0 ? 4.0 : -4.0);
    }
    return line;
}

std::vector<int> PennedUp(const TParLine& line)
{
    std::vector<int> up;
    for (int i = 0; i < line.Count(); ++i)
        if (line.iPoint(i)->PenIsUp())
            up.push_back(i);
    return up;
}

// A main road along y = 0 and a diverging road along y = 100, both
// calculated, with an interchange on the right of the main road at 300.
struct TJunction {
    TPlanProject P;
    TRoad* Main = StraightRoad(P.Plan(), 0);
    TRoad* Diverge = StraightRoad(P.Plan(), 100);
    TInterchange* Inter = P.Plan().NewInterchange();
    TJunction()
    {
        Inter->MainRoadId = Main->RoadSetID;
        Inter->DivergeRoadId = Diverge->RoadSetID;
        Inter->Calculated = true;
        TDivergeRec& r = Inter->DivergeRec;
        r.Xth = 300;
        r.SrcSide = 1;
        r.DstSide = 1;
        r.DstApoklisi = true;
        r.DstInversed = false;
        r.D1Length = 10;
        r.OdoCrossX = 420;
        r.OdoCrossY = 5;
        r.KatCrossX = 450;
        r.KatCrossY = 8;
    }
};

TEST(InterchangeRoads, GoreEdgesArePennedUpOverTheRightVertexRanges)
{
    struct TCase {
        const char* What;
        bool Apoklisi, Inversed;
        double Xth, OdoX, KatX;
        std::vector<int> Main51, Main101, Main245, Diverge51, Diverge101;
    };
    const std::vector<TCase> cases = {
        // A diverge: from the first vertex after the station to the first
        // after the pavement crossing; the deck edge from the one after.
        {"diverge", true, false, 300, 420, 450, {3, 4, 5}, {4, 5}, {4}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        // A merge: the same vertices in the other order of stations (no
        // vertex of the hard-shoulder line inside the common length).
        {"merge", false, false, 700, 580, 550, {6, 7}, {7}, {}, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}},
        // A diverging road that ends at the junction pens up from the
        // crossing to its last vertex.
        {"inversed", true, true, 300, 420, 450, {3, 4, 5}, {4, 5}, {4}, {5, 6, 7, 8, 9, 10}, {5, 6, 7, 8, 9, 10}},
        // A crossing past the lines' end stays inside the lines.
        {"past the end", true, false, 300, 1200, 1200, {3, 4, 5, 6, 7, 8, 9, 10}, {4, 5, 6, 7, 8, 9, 10}, {4},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TJunction j;
        TDivergeRec& r = j.Inter->DivergeRec;
        r.DstApoklisi = c.Apoklisi;
        r.DstInversed = c.Inversed;
        r.Xth = c.Xth;
        r.OdoCrossX = c.OdoX;
        r.KatCrossX = c.KatX;
        TParLine& m51 = EvenLine(*j.Main, 51);
        TParLine& m101 = EvenLine(*j.Main, 101);
        TParLine& m245 = EvenLine(*j.Main, 245);
        TParLine& other = EvenLine(*j.Main, -51);
        TParLine& d51 = EvenLine(*j.Diverge, -51);
        TParLine& d101 = EvenLine(*j.Diverge, -101);
        TParLine& dOther = EvenLine(*j.Diverge, 51);
        j.Inter->SetDoCutParlines(true);
        j.Inter->CutParlines();
        EXPECT_EQ(PennedUp(m51), c.Main51);
        EXPECT_EQ(PennedUp(m101), c.Main101);
        EXPECT_EQ(PennedUp(m245), c.Main245);
        EXPECT_EQ(PennedUp(d51), c.Diverge51);
        EXPECT_EQ(PennedUp(d101), c.Diverge101);
        EXPECT_TRUE(PennedUp(other).empty());
        EXPECT_TRUE(PennedUp(dOther).empty());
        EXPECT_FALSE(j.Inter->fDoCutParLines);
    }
}

TEST(InterchangeRoads, NothingIsCutBeforeTheRoadsAreCalculated)
{
    TJunction j;
    TParLine& m51 = EvenLine(*j.Main, 51);
    j.Diverge->Calculated = false;
    j.Inter->SetDoCutParlines(true);
    j.Inter->CutParlines();
    EXPECT_TRUE(PennedUp(m51).empty());
    EXPECT_TRUE(j.Inter->fDoCutParLines);
}

TEST(InterchangeRoads, SideWorkLinesArePennedUpToTheDitchCrossing)
{
    TJunction j;
    const TRealPoint D = j.Inter->DitchCrossPoint();
    // Three times the deck crossing less twice the pavement crossing.
    EXPECT_DOUBLE_EQ(D.xi, 3 * 450 - 2 * 420);
    EXPECT_DOUBLE_EQ(D.yi, 3 * 8 - 2 * 5);
    TParLine& ditch = EvenLine(*j.Main, 141);
    TParLine& slope = EvenLine(*j.Main, 111);
    TParLine& otherSide = EvenLine(*j.Main, -141);
    j.Inter->UpdatePranhOnMain();
    // The ditch line is hidden from the junction to D's station (510).
    const int a = ditch.ParPointAtXth(300), b = ditch.ParPointAtXth(510);
    ASSERT_GE(a, 0);
    ASSERT_GT(b, a);
    for (int i = 0; i < ditch.Count(); ++i)
        EXPECT_EQ(ditch.iPoint(i)->PenIsUp(), i >= a && i < b) << i;
    // The slope line up to the deck crossing (450).
    const int s = slope.ParPointAtXth(450);
    ASSERT_GE(s, 0);
    EXPECT_TRUE(slope.iPoint(s - 1)->PenIsUp());
    EXPECT_FALSE(slope.iPoint(s)->PenIsUp());
    EXPECT_TRUE(PennedUp(otherSide).empty());

    // On the diverging road (starting at the junction), from its start.
    TParLine& secDitch = EvenLine(*j.Diverge, -141);
    j.Inter->UpdatePranhOnSec();
    const int e = secDitch.ParPointAtXth(510);
    ASSERT_GE(e, 0);
    for (int i = 0; i < secDitch.Count(); ++i) {
        const double x = secDitch.iPoint(i)->_Xth;
        if (x > 0) {
            EXPECT_EQ(secDitch.iPoint(i)->PenIsUp(), x < 510) << x;
        }
    }
}

TEST(InterchangeRoads, SpeedChangeLaneLineIsAddedOnlyForAWideEnoughLane)
{
    TJunction j;
    TDivergeRec& r = j.Inter->DivergeRec;
    r.DecelerationLength = 150;
    r.TransLength = 60;
    r.SrcRoadLane = 0.4;
    j.Inter->CreateAccelLaneLine();
    EXPECT_EQ(j.Main->ParLineByID(42), nullptr);
    EXPECT_FALSE(j.Inter->ExistsAccelLane());

    TParLine* left = j.Main->NewParLine(-42);
    left->_LType = 1;
    left->_LTypeFactor = 1;
    r.SrcRoadLane = 3.75;
    r.DstRoadLEA = 0.5;
    j.Inter->CreateAccelLaneLine();
    const TParLine* lane = j.Main->ParLineByID(42);
    ASSERT_NE(lane, nullptr);
    EXPECT_DOUBLE_EQ(lane->Xth1, 90);
    EXPECT_DOUBLE_EQ(lane->Xth2, 300);
    const double w = j.Main->ParLineByID(51)->GetWidthAtXth(300) - (3.75 + 0.5);
    EXPECT_DOUBLE_EQ(lane->w, w);
    ASSERT_EQ(lane->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(lane->iPoint(i)->_W, w);
        EXPECT_TRUE(lane->iPoint(i)->FollowAxis);
    }
    EXPECT_DOUBLE_EQ(lane->iPoint(0)->_Xth, 90);
    EXPECT_DOUBLE_EQ(lane->iPoint(1)->_Xth, 300);
    EXPECT_EQ(lane->_LType, 2);
    EXPECT_DOUBLE_EQ(lane->_LTypeFactor, 0.5);
    // The line of the other side is left as it was.
    EXPECT_EQ(left->_LType, 1);
    EXPECT_DOUBLE_EQ(left->_LTypeFactor, 1);

    EXPECT_TRUE(j.Inter->ExistsAccelLane());
    EXPECT_EQ(j.Inter->DeleteAccelLanes(), 1);
    EXPECT_FALSE(j.Inter->ExistsAccelLane());
    EXPECT_EQ(j.Main->ParLineByID(42), nullptr);
    EXPECT_EQ(j.Main->ParLineByID(-42), left);
}

TEST(InterchangeRoads, SpeedChangeLaneStopsAtAnOverlappingOne)
{
    struct TCase {
        double OtherX1, OtherX2, X1, X2;
    };
    // The new lane spans 90 to 300.
    for (const TCase& c : std::vector<TCase>{{250, 400, 90, 250}, {50, 150, 150, 300}, {400, 500, 90, 300}}) {
        SCOPED_TRACE(c.OtherX1);
        TJunction j;
        TParLine* other = j.Main->NewParLine(42);
        other->Xth1 = c.OtherX1;
        other->Xth2 = c.OtherX2;
        j.Inter->DivergeRec.SrcRoadLane = 3.75;
        j.Inter->DivergeRec.DecelerationLength = 150;
        j.Inter->DivergeRec.TransLength = 60;
        j.Inter->CreateAccelLaneLine();
        ASSERT_EQ(j.Main->ParLinesList.back()->ID, 42);
        const TParLine& lane = *j.Main->ParLinesList.back();
        ASSERT_NE(&lane, other);
        EXPECT_DOUBLE_EQ(lane.Xth1, c.X1);
        EXPECT_DOUBLE_EQ(lane.Xth2, c.X2);
    }
}

TEST(InterchangeRoads, DeletingTheLastWideningsTakesOneHardShoulderWidening)
{
    TJunction j;
    TRoad& m = *j.Main;
    auto add = [&](int id, double xth, bool mine) {
        TDiaplat* d = m.NewDiaplat(id, xth, 1.0, 20, 0, 0, 2, nullptr);
        if (mine)
            j.Inter->DiaplatsAdd(*d);
        return d;
    };
    TDiaplat* before = add(51, 200, true);
    add(51, 400, true);
    add(51, 500, true);
    add(101, 450, true);
    add(-101, 470, true);
    TDiaplat* firstShoulder = add(245, 420, true);
    add(245, 460, true);
    TDiaplat* user = add(51, 600, false);
    j.Inter->DeleteLastDiaplats();
    std::vector<const TDiaplat*> left;
    for (const auto& d : m.DiaplatList)
        left.push_back(d.get());
    EXPECT_EQ(left, (std::vector<const TDiaplat*>{before, firstShoulder, user}));

    j.Inter->DeleteFirstDiaplats();
    left.clear();
    for (const auto& d : m.DiaplatList)
        left.push_back(d.get());
    EXPECT_EQ(left, (std::vector<const TDiaplat*>{firstShoulder, user}));
}

TEST(InterchangeRoads, DivergingRoadTakesTheWidthsOfItsSide)
{
    for (const int side : {1, -1}) {
        SCOPED_TRACE(side);
        TJunction j;
        TDivergeRec& r = j.Inter->DivergeRec;
        r.DstSide = side;
        r.DstRoadWidth = 6;
        r.SrcTotalRoadLane = 3.5;
        r.DstRoadLEA = 0.5;
        r.DstRoadErisma = 0.75;
        j.Inter->SyncDstWidths();
        const TRoadOptions& o = j.Diverge->Options;
        EXPECT_DOUBLE_EQ(o.PlatosCircLeft, side == 1 ? 2.5 : 3.5);
        EXPECT_DOUBLE_EQ(o.PlatosCircRight, side == 1 ? 3.5 : 2.5);
        EXPECT_DOUBLE_EQ(side == 1 ? o.LeaRight : o.LeaLeft, 0.5);
        EXPECT_DOUBLE_EQ(side == 1 ? o.ErismaRight : o.ErismaLeft, 0.75);
        EXPECT_DOUBLE_EQ(side == 1 ? o.PlatosRight : o.PlatosLeft, 4.0);
    }
}

TEST(InterchangeRoads, GoreCentreLineGetsOneStrokePerMetreRoundedByKind)
{
    // A 12.5 m centre line: 12.5 rounds (to even) to 12 for a diverge, 13.0
    // to 13 for a merge; the last metre gets no stroke.
    for (const auto& [diverge, strokes] : std::vector<std::pair<bool, size_t>>{{true, 11}, {false, 12}}) {
        SCOPED_TRACE(diverge);
        TJunction j;
        j.Inter->DivergeRoadId = -1;
        j.Inter->DivergeRec.Diverge = diverge;
        j.Inter->FillKloth(100, -10, 300, -10, 100, 0, 12.5, true);
        EvenLine(*j.Main, 245);
        std::vector<TInterchange::TZebraStroke> out;
        double x = 0, y = 0, angle = 0;
        ASSERT_TRUE(j.Inter->ZebraKlothStrokes(out, x, y, angle));
        ASSERT_EQ(out.size(), strokes);
        for (const auto& s : out) {
            // Each stroke runs at 45 degrees up to the hard-shoulder line
            // 4 m right of the axis.
            EXPECT_NEAR(s.B.yi, -4, 1e-3);
            EXPECT_NEAR(std::atan2(s.B.yi - s.A.yi, s.B.xi - s.A.xi), std::atan2(1.0, 1.0), 1e-6);
        }
        // Without the hard-shoulder line every stroke is dropped.
        j.Main->DelParLine(245);
        out.clear();
        ASSERT_TRUE(j.Inter->ZebraKlothStrokes(out, x, y, angle));
        EXPECT_TRUE(out.empty());
        // A centre line of no length has no strokes and no end point.
        j.Inter->FillKloth(100, -10, 300, -10, 100, 0, 0, true);
        EXPECT_FALSE(j.Inter->ZebraKlothStrokes(out, x, y, angle));
    }
}

TEST(InterchangeRoads, KeptHatchingIsRebuiltWhenItsRoadsLinesOrRecordChange)
{
    TJunction j;
    j.Inter->DivergeRoadId = -1;
    j.Inter->FillKloth(100, -10, 300, -10, 100, 0, 12.5, true);
    TParLine& line = EvenLine(*j.Main, 245);
    const uint64_t key = j.Inter->ZebraFingerprint();
    EXPECT_EQ(j.Inter->ZebraFingerprint(), key);
    ASSERT_EQ(j.Inter->Zebra().Strokes.size(), j.Inter->ZebraStrokes().size());
    ASSERT_FALSE(j.Inter->Zebra().Strokes.empty());
    EXPECT_NEAR(j.Inter->Zebra().Strokes.front().B.yi, -4, 1e-3);
    // The hard shoulder 1 m farther out: the strokes follow it.
    for (int i = 0; i < line.Count(); ++i)
        line.iPoint(i)->_SetW(5);
    EXPECT_NE(j.Inter->ZebraFingerprint(), key);
    EXPECT_NEAR(j.Inter->Zebra().Strokes.front().B.yi, -5, 1e-3);
    // So does a change of the record alone.
    const uint64_t moved = j.Inter->ZebraFingerprint();
    j.Inter->DivergeRec.DstApoklisi = !j.Inter->DivergeRec.DstApoklisi;
    EXPECT_NE(j.Inter->ZebraFingerprint(), moved);
}

TEST(InterchangeRoads, OuterEdgeOfTheExtraWidthOnlyForARampWiderThanItsLanes)
{
    TJunction j;
    TDivergeRec& r = j.Inter->DivergeRec;
    j.Inter->FillKloth(100, -10, 300, -10, 100, 0, 12.5, true);
    // Equal widths: neither the arc nor the alternative line.
    r.DstRoadWidth = r.SrcTotalRoadLane = 3.75;
    for (const bool alt : {false, true}) {
        r.AltMode = alt;
        const auto outline = j.Inter->ZebraOutline();
        EXPECT_FALSE(outline.HasArc);
        EXPECT_TRUE(outline.Polyline.empty());
    }
    // 2.25 m wider: the arc 2.25 m outside the ramp's curve, from the
    // split point's direction to the gore end's.
    r.DstRoadWidth = 6;
    r.AltMode = false;
    r.DstRadius = 50;
    r.X0 = 200;
    r.Y0 = 300;
    r.ZebraSplitX = 250;
    r.ZebraSplitY = 300;
    r.ZebraEndX = 200;
    r.ZebraEndY = 350;
    for (const auto& [diverge, backwards] : {std::pair{true, true}, std::pair{false, false}}) {
        r.Diverge = diverge;
        const auto outline = j.Inter->ZebraOutline();
        ASSERT_TRUE(outline.HasArc);
        EXPECT_DOUBLE_EQ(outline.Radius, 52.25);
        EXPECT_DOUBLE_EQ(outline.A1, 0);
        EXPECT_DOUBLE_EQ(outline.A2, 90);
        EXPECT_EQ(outline.Backwards, backwards) << diverge;
    }
    // The alternative line: about a point a metre along the diverging road
    // (y = 100, left is up) at the gore end's offset, from the split point's
    // station to the end's.
    r.Diverge = true;
    r.AltMode = true;
    r.ZebraSplitX = 100;
    r.ZebraSplitY = 101;
    r.ZebraEndX = 110.4;
    r.ZebraEndY = 102;
    const auto outline = j.Inter->ZebraOutline();
    EXPECT_FALSE(outline.HasArc);
    ASSERT_EQ(outline.Polyline.size(), 11u);
    for (const TRealPoint& p : outline.Polyline)
        EXPECT_NEAR(p.yi, 102, 1e-9);
    EXPECT_NEAR(outline.Polyline.front().xi, 100, 1e-9);
    EXPECT_NEAR(outline.Polyline.back().xi, 110.4, 1e-9);
    // The edge of the extra width, 2.25 m left of the diverging road,
    // reached straight down from 5 m left.
    double x = 0, y = 0;
    ASSERT_TRUE(j.Inter->FindZebraEdgePoint(50, 105, -90, x, y));
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 102.25, 1e-8);
    // Parallel to the edge it never gets there.
    EXPECT_FALSE(j.Inter->FindZebraEdgePoint(50, 105, 0, x, y));
}

using TPrintView = test_junction::TBlankPlanView;

class TLineRecorder : public TGenericOutput {
public:
    explicit TLineRecorder(TProject* p) : TGenericOutput(p) { Driver = 3; }
    void SetLayer(const std::string& aLayer) override { Log << "layer " << aLayer << "\n"; }
    void PrnSetPen(int32_t AColor, double ALineWidth, int32_t ALineType, double, bool) override
    {
        Log << "pen " << AColor << " " << ALineWidth << " " << ALineType << "\n";
    }
    void PrnLine(double, double, double, double) override { ++Lines; }
    std::ostringstream Log;
    int Lines = 0;
};

TEST(InterchangeRoads, PrintingPutsTheGoreOnItsLayerWithItsPen)
{
    TJunction j;
    TProject& project = *j.P.Project;
    auto view = std::make_unique<TPrintView>(&project);
    TPrintView* v = view.get();
    project.ListOfGrx.push_back(std::move(view));
    project.GrxInProject = v;
    TLineRecorder out(&project);
    v->Prn = &out;
    j.Inter->FillKloth(100, -10, 300, -10, 100, 0, 12.5, true);
    EvenLine(*j.Main, 245);
    j.Inter->DivergeRec.ZebraSplitX = 120;
    j.Inter->DivergeRec.ZebraSplitY = -20;
    j.Inter->Print();
    EXPECT_EQ(out.Log.str(), "layer Interchange\npen 15 10 1\n");
    // 11 strokes along the centre line to each road, the tail's first
    // stroke and 11 more
    // along the pavement edge (a 25 m widening), and the line from the
    // pavement crossing to the split point.
    EXPECT_EQ(out.Lines, 2 * 11 + 1 + 11 + 1);
    EXPECT_TRUE(j.Inter->Printing);
    // Not calculated: nothing goes to the driver.
    TLineRecorder none(&project);
    v->Prn = &none;
    j.Inter->Calculated = false;
    j.Inter->Print();
    EXPECT_EQ(none.Lines, 0);
    EXPECT_TRUE(none.Log.str().empty());
    v->Prn = nullptr;
}

}  // namespace
