// The diagrams a plan road builds in its road set: widths from the
// widenings, the ground along the axis, the cross slopes of the curve
// groups' run-offs with the joins of neighbouring run-offs, the cant, and
// the heights and slopes of the surface read back from them.
#include "diagrams/model/road_diagrams.h"

#include "core/msg_event.h"
#include "core/road_options.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// A project with one road set whose diagrams the road builds.
struct TRoadWithDiagrams {
    TRoadWithDiagrams()
    {
        // The registry is global, so it is emptied before the diagrams are registered, and this
        // happens before the project and its road set are created. The road and the set share the
        // id 3, which ties them together.
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        project = std::make_unique<TProject>();
        set = project->Manager->AddRoadSet(3);
        road = std::make_unique<TRoad>(project.get());
        road->RoadSetID = 3;
        TRoadOptions& o = road->Options;
        // A pavement of 3.5 and a shoulder of 1 make the deck 4.5 wide, the start value the width
        // tests expect. The normal slope is entered as a positive 2.5 and appears as -2.5 in the
        // cross-slope diagrams.
        o.PlatosLeft = o.PlatosRight = 3.5;
        o.ErismaLeft = o.ErismaRight = 1;
        o.PlatosCircLeft = o.PlatosCircRight = 3.5;
        o.EpNormLeft = o.EpNormRight = 2.5;
        o.EpErismaLeft = o.EpErismaRight = 4;
        // Type 1 selects the German rules and type 2 the American ones. In EniaiaEpiklish 2 is the
        // linear mode and 1 the uniform mode. Tests that need another combination change these
        // before they calculate.
        o.EpCalcType = 1;
        o.EniaiaEpiklish = 2;
        o.DsMin = 0.35;
        // With a distance of 0 no gap between neighbouring run-offs is short enough to be joined,
        // so joins happen only in the tests that raise these options.
        o.UnionDistOmoropes = o.UnionDistAntiropes = 0;
        // Stations are added by the tests themselves. The ground test depends on this, as the
        // sampling changes once the road has stations.
        road->AutoDiaPlace = false;
    }
    ~TRoadWithDiagrams()
    {
        // The road was given a raw pointer to the project and goes first. Both are released by
        // hand so that they are gone before the registry they were built with is emptied.
        road.reset();
        project.reset();
        ProjectModelRegistry() = TProjectModelRegistry{};
    }
    // Dereferences without a test, so it may be used only while the road has its diagram set. Diag
    // in turn gives null for a code that is not there.
    TDiagrammata& Diagrams() { return *RoadDiagrams(*road); }
    TDiagramma* Diag(int code) { return Diagrams().DiagrammaByCode(code); }
    TRoadPI* Vertex(double x, double y)
    {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = y;
        // A plain corner without a curve, as the ends of a road need it. A vertex that is to have
        // a curve is passed to Curve afterwards.
        pi->KorType = KorNone;
        pi->Elements.clear();
        return pi;
    }
    // A clothoid group of radius R and clothoids A (0: none) with its
    // superelevation.
    static void Curve(TRoadPI& pi, double R, double A, double e)
    {
        pi.KorType = KorClassic;
        // DefaultElements has to run after the type is set: the casts below rely on the order
        // clothoid, arc, clothoid of the classic group.
        pi.DefaultElements();
        auto* in = static_cast<TKlothElement*>(pi.Element(0));
        auto* arc = static_cast<TCycleElement*>(pi.Element(1));
        auto* out = static_cast<TKlothElement*>(pi.Element(2));
        for (TKlothElement* t : {in, out}) {
            t->R = R;
            t->A = A;
            // KlothParams fills L and e from R and A. A curve without clothoids skips it and sets
            // both to zero. The arc copies e from its neighbours, so it is filled after this loop.
            if (A > 0)
                KlothParams(R, t->A, t->L, t->e, 0);
            else
                t->L = t->e = 0;
        }
        arc->R = R;
        arc->e1 = in->e;
        arc->e2 = out->e;
        pi.MaxEpCurve = pi.MaxEpCurve2 = e;
        // With these values a superelevation of 7 needs a run-off of 3.5 * (2.5 + 7) / 0.5 = 66.5
        // m, of which EpiklInLine puts 50 %, or 33.25 m, on the tangent.
        pi.DsCycle = 0.5;
        pi.EpiklInLine = 50;
    }
    void Calculate()
    {
        road->Calculate(true);
        ASSERT_TRUE(road->Calculated);
    }
    // The cross-slope diagrams emptied and the run-offs of one vertex.
    void RunOffOf(int index)
    {
        // Both sides are emptied first because CalcKorEpikl adds to what is there. The result is
        // the raw run-off of one vertex, before the joins and before the auxiliary points are
        // removed.
        Diagrams().ReNewDiagramma(-4, "L");
        Diagrams().ReNewDiagramma(4, "R");
        CalcKorEpikl(*road, index);
    }
    std::vector<int> Codes(int code)
    {
        std::vector<int> out;
        for (const auto& p : Diag(code)->Points())
            out.push_back(p.pCode);
        return out;
    }
    // Returns the first point with the code, or null. The pointer leads into the diagram's own
    // points, so it must not be kept across a rebuild.
    const TDiagrammaPoint* WithCode(int diag, int pCode)
    {
        for (const auto& p : Diag(diag)->Points())
            if (p.pCode == pCode)
                return &p;
        return nullptr;
    }
    std::unique_ptr<TProject> project;
    // Not owned: the set belongs to the project's manager and goes with the project.
    TRoadSet* set = nullptr;
    std::unique_ptr<TRoad> road;
};

}  // namespace

// ---- widths and ground ----

TEST(RoadWidthDiagrams, WideningsRiseAndReturnAndTheOtherDiagramsKeepTheirStartValue)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    f.Vertex(300, 0);
    f.Calculate();
    for (int code : {-2, 2, -3, 3, -1, 1}) {
        SCOPED_TRACE(code);
        const TDiagramma* d = f.Diag(code);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->Count(), 2);
        // Without widenings each diagram is a level line from 0 to the road's end: axis offsets at
        // 0, pavement at 3.5, deck at 3.5 + 1 = 4.5.
        const double start = std::abs(code) == 1 ? 0.0 : std::abs(code) == 2 ? 3.5 : 4.5;
        EXPECT_EQ(d->iPoint(0)->X, 0);
        EXPECT_EQ(d->iPoint(0)->Y, start);
        EXPECT_DOUBLE_EQ(d->iPoint(1)->X, 300);
        EXPECT_EQ(d->iPoint(1)->Y, start);
    }
    // A widening of 1.5 starting at 50 over 20 m lifts the left pavement from 3.5 to 5 at 70. The
    // second one starts at 150 and takes 1.5 off over 30 m, which is back to 3.5 at 180. With the
    // two road ends this makes six points.
    f.road->NewDiaplat(-51, 50, 1.5, 20, 10, 20, DiaplQuadratic, nullptr);
    f.road->NewDiaplat(-51, 150, -1.5, 30, 5, 6, DiaplCubic, nullptr);
    f.road->DiaplatChanged();
    const TDiagramma* d = f.Diag(-2);
    ASSERT_EQ(d->Count(), 6);
    const double X[] = {0, 50, 70, 150, 180, 300}, Y[] = {3.5, 3.5, 5, 5, 3.5, 3.5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(d->iPoint(i)->X, X[i]) << i;
        EXPECT_DOUBLE_EQ(d->iPoint(i)->Y, Y[i]) << i;
    }
    // The two numbers after the length become R of the point where the transition starts and of
    // the one where it ends. The kind of transition is kept as the code of the starting point.
    EXPECT_EQ(d->iPoint(1)->R, 10);
    EXPECT_EQ(d->iPoint(2)->R, 20);
    EXPECT_EQ(d->iPoint(1)->pCode, DiaplQuadratic);
    EXPECT_EQ(d->iPoint(3)->pCode, DiaplCubic);
    EXPECT_EQ(f.Diag(2)->Count(), 2);  // the right side has no widening
}

TEST(RoadWidthDiagrams, OneSideLeavesTheOtherSideButAlwaysRebuildsTheAxisOffsets)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    f.Vertex(100, 0);
    f.Calculate();
    // A point at 200, past the 100 m road, marks every one of these diagrams. A rebuilt diagram
    // loses it and has 2 points again, an untouched one keeps 3.
    for (int code : {-3, -2, -1, 1, 2, 3})
        f.Diag(code)->NewPoint(200, 99);
    // Side 1 is the right one: codes 2 and 3 are rebuilt and -2 and -3 are not. The axis offsets
    // -1 and 1 are rebuilt whichever side is asked for.
    CalculateWidthDiagrams(*f.road, 1);
    EXPECT_EQ(f.Diag(-2)->Count(), 3);
    EXPECT_EQ(f.Diag(-3)->Count(), 3);
    for (int code : {-1, 1, 2, 3})
        EXPECT_EQ(f.Diag(code)->Count(), 2) << code;
}

TEST(RoadWidthDiagrams, StationWidthsFromTheDiagramsAndTheConnectedCopyTurnsUndefinedIntoZero)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    f.Vertex(100, 0);
    f.Calculate();
    TDiaPlace* in = f.road->AddDiaPlace(50);
    TDiaPlace* out = f.road->AddDiaPlace(100);
    ASSERT_TRUE(in && out);
    out->KiloPos = 150;  // beyond the diagrams
    CalcDiaplacesWidthsFromDiagramms(*f.road);
    EXPECT_EQ(in->OdoPlatosLeft, 3.5);
    EXPECT_EQ(in->KatUserRight, 4.5);
    EXPECT_EQ(out->OdoPlatosRight, Undefined);
    // The connected copy fills the user widths and the deck widths but not this field. The 7 is a
    // mark that would be lost if it did.
    out->OdoPlatosLeft = 7;
    CalcDiaplacesWidthsFromDiagramms_Connected(*f.road);
    EXPECT_EQ(out->OdoUserLeft, 0);
    EXPECT_EQ(out->KatUserRight, 0);
    EXPECT_EQ(out->OdoPlatosLeft, 7);
}

TEST(RoadGroundDiagram, SampledEveryTwentyMetresUpToTheEndAndGapsWhereTheTerrainIsMissing)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    f.Vertex(95, 0);
    auto saved = RoadHooks().GroundHeight;
    // The hook's result tells whether there is ground at the point. It is false from 30 to 50, so
    // the sample at 40 leaves no point although z was filled in.
    RoadHooks().GroundHeight = [](TRoad&, double x, double, double& z) {
        z = x / 10;
        return x < 30 || x > 50;  // no terrain at 40
    };
    f.Calculate();
    const TDiagramma* g = f.Diag(11);
    ASSERT_NE(g, nullptr);
    std::vector<double> xs;
    for (const auto& p : g->Points())
        xs.push_back(p.X);
    // The samples fall at 0, 20, 40, 60 and 80. The one at 40 is dropped, and the next step would
    // be 100, past the end at 95; the end itself gets no sample of its own.
    EXPECT_EQ(xs, (std::vector<double>{0, 20, 60, 80}));
    EXPECT_DOUBLE_EQ(g->iPoint(2)->Y, 6);
    // With stations the ground is taken at them.
    f.road->AddDiaPlace(10);
    f.road->AddDiaPlace(90);
    f.road->CalculateLseDiagrams();
    // The stations replace the regular samples and are not added to them: only 10 and 90 remain,
    // the second with a height of 90 / 10 = 9.
    ASSERT_EQ(f.Diag(11)->Count(), 2);
    EXPECT_DOUBLE_EQ(f.Diag(11)->iPoint(1)->Y, 9);
    // Without a terrain to ask the ground diagram stays as it was.
    RoadHooks().GroundHeight = nullptr;
    f.road->CalculateLseDiagrams();
    EXPECT_EQ(f.Diag(11)->Count(), 2);
    // The hook is shared by all roads of the process, so the former one is put back for the tests
    // that follow.
    RoadHooks().GroundHeight = saved;
}

TEST(RoadProfileDiagram, PointsFollowTheirPlanPositionWhenTheRoadMoves)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    f.Vertex(100, 0);
    f.Calculate();
    TDiagramma& z = f.Diagrams().ReNewDiagramma(0, "Z");
    z.NewPoint(0, 10);
    z.NewPoint(50, 12);
    z.NewPoint(100, 11);
    // Stores the plan position of each profile point. It has to run before the road moves, because
    // the later calculation finds the new stations from these positions.
    CalcHorXYOfDiag(*f.road, 0);
    EXPECT_DOUBLE_EQ(z.iPoint(1)->HorX, 50);
    // The road now starts 10 m earlier: the same plan point lies at 60.
    f.road->iPI(0)->X = -10;
    f.Calculate();
    EXPECT_NEAR(z.iPoint(1)->X, 60, 1e-6);
    EXPECT_NEAR(z.iPoint(1)->HorX, 50, 1e-6);
}

// ---- run-offs at a vertex ----

TEST(RunOffAtVertex, NormalCrownKeptWhenTheOuterSlopeEqualsTheNegatedSuperelevation)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    TRoadPI* v = f.Vertex(500, 0);
    f.Vertex(1000, 400);
    // The superelevation of -2.5 equals the slope the outer side already has. The change to spread
    // is 2.5 + (-2.5) = 0, so there is no run-off and each side has just two points of code 0.
    TRoadWithDiagrams::Curve(*v, 300, 150, -2.5);
    f.Calculate();
    f.RunOffOf(1);
    EXPECT_EQ(f.Codes(-4), (std::vector<int>{0, 0}));
    EXPECT_EQ(f.Codes(4), (std::vector<int>{0, 0}));
    for (int code : {-4, 4})
        for (const auto& p : f.Diag(code)->Points())
            EXPECT_EQ(p.Y, -2.5);
}

// Curves without transitions: the run-off r = bo (qo + e) / dc is shared
// between the tangent and the arc by EpiklInLine, the arc part at most 0.9
// of half the arc.
TEST(RunOffAtVertex, WithoutTransitionsTheRunOffIsSplitByTheTangentShareAndTheArcLimit)
{
    struct TCase {
        double EndY;  // the deflection of the road
        bool Limited;
    };
    // The first road turns by about 50 degrees and its half arc of about 131 m has ample room for
    // the 33.25 m share. The second turns by about 6.8 degrees: its half arc is about 17.9 m, so
    // the arc part stops at about 16.1 m.
    for (const TCase c : {TCase{600, false}, TCase{60, true}}) {
        SCOPED_TRACE(c.EndY);
        TRoadWithDiagrams f;
        f.Vertex(0, 0);
        TRoadPI* v = f.Vertex(500, 0);
        f.Vertex(1000, c.EndY);
        TRoadWithDiagrams::Curve(*v, 300, 0, 7);
        f.Calculate();
        f.RunOffOf(1);
        const double A = v->CurveStart(), ma = v->Element(1)->Length / 2;
        const double r = 3.5 * (2.5 + 7) / 0.5;
        const double u = c.Limited ? 0.9 * ma : r / 2;
        // Makes sure that each case really falls on the side of the limit it was chosen for;
        // otherwise both could test the same branch.
        EXPECT_EQ(c.Limited, r / 2 > 0.9 * ma);
        // The road turns left: the right side is the outer one.
        const TDiagrammaPoint* start = f.WithCode(4, 1);
        const TDiagrammaPoint* full = f.WithCode(4, 3);
        ASSERT_TRUE(start && full);
        // What the arc cannot take is moved to the tangent, so the whole length r is kept. In the
        // limited case the run-off starts about 66.5 - 16.1 = 50.4 m before the curve.
        EXPECT_NEAR(start->X, A - (r - u), 1e-9);
        EXPECT_NEAR(full->X, A + u, 1e-9);
        EXPECT_EQ(start->Y, -2.5);
        EXPECT_EQ(full->Y, 7);
        EXPECT_EQ(f.WithCode(-4, 3)->Y, -7);
    }
}

TEST(RunOffAtVertex, GermanLinearModeWritesItsAuxiliaryPointsOnBothEdges)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    TRoadPI* v = f.Vertex(500, 0);
    f.Vertex(1000, 400);
    TRoadWithDiagrams::Curve(*v, 300, 150, 7);
    f.Calculate();
    f.RunOffOf(1);
    // Codes 1, 12, 3 belong to the entry and 8, 19, 10 to the exit in mirrored order. 12 and 19
    // are the auxiliary points, which a full rebuild removes again.
    const std::vector<int> expected{1, 12, 3, 8, 19, 10};
    EXPECT_EQ(f.Codes(-4), expected);
    EXPECT_EQ(f.Codes(4), expected);
    for (const auto& p : f.Diag(4)->Points())
        EXPECT_EQ(p.I1, 1);
}

TEST(RunOffAtVertex, AmericanRulesWithHalfSlopePassThroughZeroAtTheGroupEnds)
{
    TRoadWithDiagrams f;
    f.road->Options.EpCalcType = 2;
    f.road->Options.AASHTOHalfKlisi = true;
    f.road->Options.DsMin = 0.3;  // the edge gradient along the clothoid is larger
    f.Vertex(0, 0);
    TRoadPI* v = f.Vertex(500, 0);
    f.Vertex(1000, 400);
    TRoadWithDiagrams::Curve(*v, 300, 150, 7);
    f.Calculate();
    f.RunOffOf(1);
    // Codes 2 and 9 are the zero crossings of the outer side. They sit exactly at the ends of the
    // curve group, so the part from the normal slope to zero lies wholly on the tangents, before
    // the start and after the end.
    const TDiagrammaPoint* a = f.WithCode(4, 2);
    const TDiagrammaPoint* b = f.WithCode(4, 9);
    ASSERT_TRUE(a && b);
    EXPECT_DOUBLE_EQ(a->X, v->CurveStart());
    EXPECT_EQ(a->Y, 0);
    EXPECT_DOUBLE_EQ(b->X, v->CurveEnd());
    EXPECT_EQ(b->Y, 0);
    EXPECT_LT(f.WithCode(4, 1)->X, a->X);
    EXPECT_GT(f.WithCode(4, 10)->X, b->X);
}

TEST(RunOffAtVertex, TwoArcsMeetingSpreadTheChangeOfSuperelevationAboutTheirJoint)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    f.Vertex(500, 0);
    f.Vertex(900, 150);
    f.Vertex(1300, 600);
    TRoadPI& g = test_road::TwoVertexGroup(*f.road, 1, KorTwoArcs, 300, 500, 150, 180);
    g.MaxEpCurve = 7;
    g.MaxEpCurve2 = 5;
    g.DsCycle = 0.5;
    f.Calculate();
    const int n = g.ElementCount();
    const double C = g.Element(2)->Kilopos, D = g.Element(n - 2)->Kilopos;
    // The third element and the last but one start at the same station, so nothing of any length
    // lies between the arcs. The spread below is centred on that station.
    ASSERT_DOUBLE_EQ(C, D);
    f.RunOffOf(1);
    // The superelevation changes from 7 to 5, so the change of 2 needs 3.5 * 2 / 0.5 = 14 m, 7 m
    // before the joint and 7 m after it.
    const double spread = 3.5 * 2 / 0.5;
    for (int side : {-4, 4}) {
        SCOPED_TRACE(side);
        const TDiagrammaPoint* p4 = f.WithCode(side, 4);
        const TDiagrammaPoint* p7 = f.WithCode(side, 7);
        ASSERT_TRUE(p4 && p7);
        EXPECT_NEAR(p4->X, C - spread / 2, 1e-9);
        EXPECT_NEAR(p7->X, C + spread / 2, 1e-9);
    }
}

TEST(RunOffAtVertex, ARoadOfTwoVerticesHasTheNormalSlopeAtBothEnds)
{
    TRoadWithDiagrams f;
    // The left slope differs from the right one, so taking both sides from the same option would
    // be noticed.
    f.road->Options.EpNormLeft = 3;
    f.Vertex(0, 0);
    f.Vertex(120, 0);
    f.Calculate();
    CalculateEpiklDiagrams(*f.road, true);
    for (int side : {-4, 4}) {
        const TDiagramma* d = f.Diag(side);
        ASSERT_EQ(d->Count(), 2);
        EXPECT_EQ(d->iPoint(0)->X, 0);
        EXPECT_DOUBLE_EQ(d->iPoint(1)->X, 120);
        EXPECT_EQ(d->iPoint(1)->Y, side < 0 ? -3 : -2.5);
    }
}

// Under American rules with an edge gradient below the minimum the exit
// run-off is not clipped to the tangent: ending after the road's end it is
// reported at its vertex, with the missing length.
TEST(RunOffAtVertex, ARunOffPastTheRoadEndIsReportedAtItsVertex)
{
    TRoadWithDiagrams f;
    f.road->Options.EpCalcType = 2;
    f.Vertex(0, 0);
    TRoadPI* v = f.Vertex(500, 0);
    TRoadPI* end = f.Vertex(1000, 400);
    TRoadWithDiagrams::Curve(*v, 300, 150, 7);
    v->TopLabel = "K1";
    // The first calculation is needed to know where the curve ends and how much tangent follows.
    // The end vertex is placed from these values afterwards.
    f.Calculate();
    // The road now ends 10 m after the curve group.
    const double along = std::hypot(end->X - v->X, end->Y - v->Y);
    // The end vertex moves along its own tangent, so the deflection and the curve stay as they
    // were. The new distance is the old one less the tangent after the curve, plus the 10 m that
    // shall remain.
    const double keep = (along - (f.road->EndXth() - v->CurveEnd()) + 10) / along;
    end->X = v->X + (end->X - v->X) * keep;
    end->Y = v->Y + (end->Y - v->Y) * keep;
    f.Calculate();
    ASSERT_NEAR(f.road->EndXth() - v->CurveEnd(), 10, 1e-6);
    // Messages of the two calculations are dropped, so a match can come only from the rebuild.
    f.road->RoadMsg.clear();
    CalculateEpiklDiagrams(*f.road, true);
    // z = qo bo / DsMin = 25 m beyond the group, 15 m past the end.
    const std::string missing = "Δεν υπάρχει το ελάχιστο μήκος απόσβεσης μετά την κορυφή K1.Λείπουν 15.000 μέτρα.";
    const TRoadMessage* found = nullptr;
    // The list may hold other messages as well, so the text is searched for rather than expected
    // at a fixed place.
    for (const auto& m : f.road->RoadMsg)
        if (m.Text.find(missing) != std::string::npos)
            found = &m;
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->Text.find("[Λάθος]"), std::string::npos);
    ASSERT_TRUE(found->Event);
    // The event carries the plan coordinates of the vertex, here 500 and 0, and not the place
    // where the run-off ends.
    EXPECT_EQ(found->Event->EventType, 1);
    EXPECT_EQ(found->Event->EventData1, 500);
    EXPECT_EQ(found->Event->EventData2, 0);
}

// ---- the rebuild and its joins ----

namespace {

// Two curves without transitions whose run-offs leave a gap of `gap` m on
// the tangent between them (the run-off gradient chosen to make it so).
void TwoCurvesWithGap(TRoadWithDiagrams& f, bool sameWay, double gap)
{
    f.Vertex(0, 0);
    TRoadPI* a = f.Vertex(500, 0);
    TRoadPI* b = f.Vertex(900, 200);
    // The first curve turns left. An end at 700 turns left again at the second vertex; an end at
    // 200 makes the road level again, which is a right turn.
    f.Vertex(1400, sameWay ? 700 : 200);
    TRoadWithDiagrams::Curve(*a, 400, 0, 7);
    TRoadWithDiagrams::Curve(*b, 400, 0, 7);
    // The tangent between the curves is known only after this calculation. The run-off values set
    // below do not alter the plan geometry, so no second calculation is needed.
    f.Calculate();
    const double tangent = b->CurveStart() - a->CurveEnd();
    // Run-offs of 150 m whose shares on the tangent leave the gap.
    const double r = 150;
    for (TRoadPI* v : {a, b}) {
        // The run-off formula solved for the gradient: 3.5 * 9.5 / 150 is about 0.222. Each curve
        // then takes (tangent - gap) / 2 of the tangent, written as a percentage of its 150 m.
        // With about 288 m of tangent and a gap of 10 this is about 92.6 %.
        v->DsCycle = 3.5 * (2.5 + 7) / r;
        v->EpiklInLine = (tangent - gap) / (2 * r) * 100;
    }
}

}  // namespace

TEST(SuperelevationJoins, SameWayGapBelowTheOptionTakesTheValuesOfTheLine)
{
    // The gap is 10 m: an option of 20 joins the run-offs and one of 5 leaves them apart.
    for (const double dist : {20.0, 5.0}) {
        SCOPED_TRACE(dist);
        TRoadWithDiagrams f;
        f.road->Options.UnionDistOmoropes = dist;
        TwoCurvesWithGap(f, true, 10);
        CalculateEpiklDiagrams(*f.road, true);
        for (int side : {-4, 4}) {
            const TDiagramma* d = f.Diag(side);
            int c = 0;
            // Looks for the point where the run-off of vertex 2 starts. The point before it is the
            // end of the run-off of vertex 1, and together they bound the gap.
            while (c < d->Count() && !(d->iPoint(c)->pCode == 1 && d->iPoint(c)->I1 == 2))
                ++c;
            ASSERT_LT(c, d->Count() - 1);
            const TDiagrammaPoint &p10 = *d->iPoint(c - 1), &p1 = *d->iPoint(c);
            ASSERT_EQ(p10.pCode, 10);
            EXPECT_NEAR(p1.X - p10.X, 10, 1e-6);
            const TDiagrammaPoint &before = *d->iPoint(c - 2), &after = *d->iPoint(c + 1);
            // The reference line runs from the last full slope of the first curve to the first
            // full slope of the second. A joined pair takes its heights from this line instead of
            // dropping to -2.5 and rising again; its stations do not move.
            const auto line = [&](double x) {
                return before.Y + (after.Y - before.Y) * (x - before.X) / (after.X - before.X);
            };
            if (dist > 10) {
                EXPECT_EQ(p10.I2, 1);
                EXPECT_EQ(p1.I2, 1);
                EXPECT_NEAR(p10.Y, line(p10.X), 1e-9);
                EXPECT_NEAR(p1.Y, line(p1.X), 1e-9);
            } else {
                EXPECT_EQ(p10.I2, 0);
                EXPECT_EQ(p10.Y, -2.5);
            }
        }
    }
}

TEST(SuperelevationJoins, OppositeWayJoinOnlyUnderGermanRulesInLinearMode)
{
    struct TCase {
        int Eniaia, CalcType;
        bool Joined;
    };
    // One case meets both conditions and each of the others breaks one: uniform mode in the
    // second, American rules in the third.
    for (const TCase c : {TCase{2, 1, true}, TCase{1, 1, false}, TCase{2, 2, false}}) {
        SCOPED_TRACE(c.Eniaia * 10 + c.CalcType);
        TRoadWithDiagrams f;
        f.road->Options.UnionDistAntiropes = 20;
        f.road->Options.EniaiaEpiklish = c.Eniaia;
        f.road->Options.EpCalcType = c.CalcType;
        TwoCurvesWithGap(f, false, 10);
        CalculateEpiklDiagrams(*f.road, true);
        const TDiagramma* d = f.Diag(4);
        int c1 = 0;
        while (!(d->iPoint(c1)->pCode == 1 && d->iPoint(c1)->I1 == 2))
            ++c1;
        const TDiagrammaPoint &p10 = *d->iPoint(c1 - 1), &p1 = *d->iPoint(c1);
        if (c.Joined) {
            // On opposite curves the edge passes from +7 to -7. The join puts both points at slope
            // zero and draws them together to 0.1 mm, so the edge crosses zero without a level
            // stretch.
            EXPECT_EQ(p10.Y, 0);
            EXPECT_EQ(p1.Y, 0);
            EXPECT_NEAR(p1.X - p10.X, 0.0001, 1e-9);
        } else {
            EXPECT_NE(p10.Y, 0);
            EXPECT_GT(p1.X - p10.X, 1);
        }
    }
}

TEST(SuperelevationJoins, UniformModeJoinsTheMatchingPairOnTheOtherSide)
{
    TRoadWithDiagrams f;
    f.road->Options.EniaiaEpiklish = 1;
    TwoCurvesWithGap(f, true, 10);
    // The outer (right) edge leaves the 10 m gap; the inner edge a larger one.
    f.road->Options.UnionDistOmoropes = 12;
    CalculateEpiklDiagrams(*f.road, true);
    auto pair = [&](int side) {
        const TDiagramma* d = f.Diag(side);
        int c = 0;
        while (!(d->iPoint(c)->pCode == 1 && d->iPoint(c)->I1 == 2))
            ++c;
        // The points are copied, so the results of both sides can be compared without holding on
        // to the diagrams.
        return std::pair{*d->iPoint(c - 1), *d->iPoint(c)};
    };
    const auto [r10, r1] = pair(4);
    EXPECT_EQ(r10.I2, 1);
    EXPECT_EQ(r1.I2, 1);
    const auto [l10, l1] = pair(-4);
    EXPECT_GT(l1.X - l10.X, 12);
    // I2 tells how a pair was joined: 1 by its own gap, 11 because the matching pair on the other
    // side was joined.
    EXPECT_EQ(l10.I2, 11);
    EXPECT_EQ(l1.I2, 11);
}

TEST(SuperelevationJoins, NoAuxiliaryPointSurvivesTheRebuild)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    TRoadPI* v = f.Vertex(500, 0);
    f.Vertex(1000, 400);
    TRoadWithDiagrams::Curve(*v, 300, 150, 7);
    f.Calculate();
    CalculateEpiklDiagrams(*f.road, true);
    EXPECT_TRUE(f.road->AutoCalcEpikl);
    for (int side : {-4, 4}) {
        // The six raw codes lose 12 and 19, and the rebuild adds a point of code 0 at the start
        // and at the end of the road.
        EXPECT_EQ(f.Codes(side), (std::vector<int>{0, 1, 3, 8, 10, 0})) << side;
    }
}

// With DsMin 0 the stretching moves of an opposite join divide by zero:
// they are left out and every point keeps a finite station.
TEST(SuperelevationJoins, ZeroMinimumGradientKeepsThePointsOfAnOppositeJoin)
{
    TRoadWithDiagrams f;
    // The first curve turns left and the second right, and the option is wide, so that the
    // opposite join is tried and the moves with DsMin come into play.
    f.road->Options.UnionDistAntiropes = 50;
    f.road->Options.DsMin = 0;
    f.Vertex(0, 0);
    TRoadPI* a = f.Vertex(500, 0);
    TRoadPI* b = f.Vertex(800, 150);
    f.Vertex(1300, 150);
    TRoadWithDiagrams::Curve(*a, 400, 200, 7);
    TRoadWithDiagrams::Curve(*b, 400, 200, 7);
    f.Calculate();
    CalculateEpiklDiagrams(*f.road, true);
    for (int side : {-4, 4})
        for (const auto& p : f.Diag(side)->Points()) {
            EXPECT_TRUE(std::isfinite(p.X));
            EXPECT_TRUE(std::isfinite(p.Y));
        }
}

TEST(SuperelevationRebuild, UserEditedDiagramsStayUnlessForced)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    f.Vertex(100, 0);
    f.Calculate();
    TDiagramma& left = f.Diagrams().ReNewDiagramma(-4, "L");
    // The single point of -9 stands for a user's edit. Clearing AutoCalcEpikl tells the rebuild
    // that the diagram is no longer its own.
    left.NewPoint(0, -9);
    f.road->AutoCalcEpikl = false;
    CalculateEpiklDiagrams(*f.road, false);
    // The refusal leaves the point in place and is not silent: the last message of the road says
    // that nothing was calculated.
    EXPECT_EQ(left.Count(), 1);
    ASSERT_FALSE(f.road->RoadMsg.empty());
    EXPECT_NE(f.road->RoadMsg.back().Text.find("δεν υπολογίστηκε"), std::string::npos);
    // Forcing replaces the edit with the two end points and also sets the flag again, so later
    // rebuilds run without being forced.
    CalculateEpiklDiagrams(*f.road, true);
    EXPECT_EQ(left.Count(), 2);
    EXPECT_TRUE(f.road->AutoCalcEpikl);
}

TEST(SuperelevationRebuild, CantOnlyForARailCorridorAndTheStraightsAndCurvesAlways)
{
    for (const int corridor : {0, 1}) {
        TRoadWithDiagrams f;
        f.road->Options.CorridorType = corridor;
        f.Vertex(0, 0);
        TRoadPI* v = f.Vertex(500, 0);
        f.Vertex(1000, -400);  // a right turn
        TRoadWithDiagrams::Curve(*v, 300, 150, 7);
        v->SuperElevation = 0.12;
        f.Calculate();
        TDiagramma& cant = f.Diagrams().ReNewDiagramma(16, "C");
        // A single point that no calculation would give. On the road corridor it has to survive,
        // on the rail corridor it is replaced by six points.
        cant.NewPoint(0, 5);
        CalculateEpiklDiagrams(*f.road, true);
        if (corridor == 0) {
            EXPECT_EQ(cant.Count(), 1);
        } else {
            ASSERT_EQ(cant.Count(), 6);
            // The third point is the start of the arc, where the full cant is reached. It is
            // positive although the curve turns right.
            EXPECT_DOUBLE_EQ(cant.iPoint(2)->Y, 0.12);
            EXPECT_DOUBLE_EQ(cant.iPoint(2)->X, v->Element(1)->Kilopos);
        }
        const TDiagramma* ek = f.Diag(15);
        ASSERT_NE(ek, nullptr);
        EXPECT_EQ(ek->Count(), 6);
        // The radius, too, is written without a sign for the right turn: 300 from the start of the
        // arc.
        EXPECT_DOUBLE_EQ(ek->iPoint(2)->Y, 300);
    }
}

TEST(SuperelevationStations, ShoulderSlopeFromThePavementSlope)
{
    TRoadWithDiagrams f;
    TRoadOptions& o = f.road->Options;
    o.EpErismaLeft = o.EpErismaRight = 4;
    struct TCase {
        int Type;
        double Pavement, Shoulder;
    };
    o.EpiklDiff = 8;
    o.EpiklOuterCurve = 2;
    // Type 1 keeps a difference of 8 to the pavement: 5 - 8 = -3. For 2 the result -6 is held at
    // the normal -4, while a pavement at -6, steeper than the shoulder, takes it along. Type 2
    // looks at the sign only: a rising pavement gives -2 from EpiklOuterCurve, a falling one the
    // normal -4.
    for (const TCase c : {TCase{1, -6, -6}, TCase{1, 5, -3}, TCase{1, 2, -4}, TCase{2, 3, -2}, TCase{2, -3, -4}}) {
        o.EpiklErismaType = c.Type;
        EXPECT_EQ(ErEpiklFromEpikl(*f.road, c.Pavement, -1), c.Shoulder) << c.Type << " " << c.Pavement;
    }
}

TEST(SuperelevationStations, StationsTakeTheirCrossSlopesFromTheDiagrams)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    f.Vertex(100, 0);
    f.Calculate();
    TDiaPlace* d = f.road->AddDiaPlace(50);
    CalculateEpiklDiagrams(*f.road, true);
    f.road->Options.EpiklErismaType = 1;
    f.road->Options.EpiklDiff = 8;
    // Reads the diagrams and does not build them, so it has to follow the rebuild. The shoulder
    // comes from the pavement slope just read: -2.5 - 8 is -10.5, which is held at -4.
    CalcDiaplacesEpikl(*f.road);
    EXPECT_EQ(d->OdoEpiklLeft, -2.5);
    EXPECT_EQ(d->OdoEpiklRight, -2.5);
    EXPECT_EQ(d->EriEpiklLeft, -4);
}

// ---- heights and slopes ----

namespace {

// A straight 100 m road whose profile climbs 4 % from 100 m, with cross
// slopes of -2.5 % on both sides.
void GradedStraight(TRoadWithDiagrams& f)
{
    f.Vertex(0, 0);
    f.Vertex(100, 0);
    f.Calculate();
    // Written after the calculation so that these hand-made values are the ones the height
    // functions read.
    TDiagramma& z = f.Diagrams().ReNewDiagramma(0, "Z");
    z.NewPoint(0, 100);
    z.NewPoint(100, 104);
    for (int side : {-4, 4}) {
        TDiagramma& d = f.Diagrams().ReNewDiagramma(side, "E");
        d.NewPoint(0, -2.5);
        d.NewPoint(100, -2.5);
    }
}

}  // namespace

TEST(RoadHeights, HeightAtStationAndOffsetWithTheEndExtension)
{
    TRoadWithDiagrams f;
    GradedStraight(f);
    const TRoad& r = *f.road;
    // The last argument prolongs the road beyond its ends. Within 0.5 m the height of the end
    // itself is used, so -0.3 gives 100 without following the grade; -0.6 is too far and gives
    // Undefined.
    EXPECT_DOUBLE_EQ(GetZAtXth(r, -0.3, 0, 0.5), 100);
    EXPECT_EQ(GetZAtXth(r, -0.6, 0, 0.5), Undefined);
    EXPECT_DOUBLE_EQ(GetZAtXth(r, 100.4, 0, 0.5), 104);
    EXPECT_DOUBLE_EQ(GetZAtXth(r, 50, 0, 0), 102);
    // The cross slope takes 3.5 * 2.5 / 100 = 0.0875 off the axis height of 102. The sign of the
    // offset only selects the side.
    EXPECT_NEAR(GetZAtXth(r, 50, -3.5, 0), 102 - 0.0875, 1e-12);
    EXPECT_NEAR(GetZAtPoint(r, {50, 3.5}), 102 - 0.0875, 1e-9);
    EXPECT_EQ(RoadServices().ZAtXth(r, 50, 0, 0), 102);
    // The run-off lines ask the height with the ends prolonged.
    ASSERT_TRUE(RoadServices().ZAtXth);
    EXPECT_DOUBLE_EQ(RoadServices().ZAtXth(r, 100.4, 0, 0.5), 104);
    EXPECT_EQ(RoadServices().ZAtXth(r, 100.6, 0, 0.5), Undefined);
}

TEST(RoadHeights, UndefinedCrossSlopeGivesNoHeightOffTheAxis)
{
    TRoadWithDiagrams f;
    GradedStraight(f);
    TDiagramma& left = f.Diagrams().ReNewDiagramma(-4, "E");
    // The left diagram starts at 60, so there is no cross slope to read at 30. On the axis none is
    // needed, and the profile alone gives 100 + 30 * 0.04 = 101.2.
    left.NewPoint(60, -2.5);
    left.NewPoint(100, -2.5);
    EXPECT_EQ(GetZAtXth(*f.road, 30, -3, 0), Undefined);
    EXPECT_DOUBLE_EQ(GetZAtXth(*f.road, 30, 0, 0), 101.2);
}

TEST(RoadHeights, SlopesAlongAndAcrossTheSurface)
{
    TRoadWithDiagrams f;
    GradedStraight(f);
    const TRoad& r = *f.road;
    EXPECT_NEAR(LseSlopeAtXth(r, 0), 4, 1e-9);
    EXPECT_NEAR(LseSlopeAtXth(r, 50), 4, 1e-9);
    double angle = 0;
    // The steepest slope combines 4 % along and 2.5 % across to about 4.72 %. The angle is worked
    // out only on request and is Undefined otherwise.
    EXPECT_NEAR(GetSlopeAtXth(r, 50, 3.5, false, angle), std::sqrt(4 * 4 + 2.5 * 2.5), 1e-9);
    EXPECT_EQ(angle, Undefined);
    double a0 = 0, aRight = 0;
    GetSlopeAtXth(r, 50, 0, true, a0);
    // On the axis the two sides could give different directions. Offset 0 gives the same angle as
    // a point on the right, so the right side decides there.
    GetSlopeAtXth(r, 50, 2, true, aRight);
    EXPECT_DOUBLE_EQ(a0, aRight);
    EXPECT_NEAR(a0, std::atan2(-2.5, -4.0), 1e-9);
    EXPECT_NEAR(RoadServices().SlopeAtXth(r, 50, -1), std::sqrt(4 * 4 + 2.5 * 2.5), 1e-9);
    // A cross slope changing by 1 % per 10 m adds its change at the offset.
    TDiagramma& right = f.Diagrams().ReNewDiagramma(4, "E");
    right.NewPoint(0, -2.5);
    // The slope rises by 0.1 % per metre and is 2.5 % at station 50. At an offset of 10 this adds
    // 10 * 0.1 = 1 % to the 4 % along the road, hence the 5 in the expected value.
    right.NewPoint(100, 7.5);
    EXPECT_NEAR(CalcDsAtXth(r, 50, 1), 0.1, 1e-12);
    EXPECT_NEAR(GetSlopeAtXth(r, 50, 10, false, angle), std::sqrt(5 * 5 + 2.5 * 2.5), 1e-9);
}

TEST(RoadHeights, MissingOrOnePointDiagramsGiveUndefinedNeverACrash)
{
    TRoadWithDiagrams f;
    f.Vertex(0, 0);
    f.Vertex(100, 0);
    f.Calculate();
    const TRoad& r = *f.road;
    double angle = 0;
    // The functions report failure in different ways: heights and the change of slope give
    // Undefined, the steepest slope gives -1 and sets its angle to Undefined.
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(GetZAtXth(r, 50, 1, 0), Undefined);
        EXPECT_EQ(GetSlopeAtXth(r, 50, 1, true, angle), -1);
        EXPECT_EQ(angle, Undefined);
        EXPECT_EQ(CalcDsAtXth(r, 50, 1), Undefined);
    };
    f.Diagrams().Clear();
    check("no diagrams");
    EXPECT_EQ(LseSlopeAtXth(r, 50), Undefined);
    // One point defines no slope. The missing right side is tested apart from the one-point case,
    // as offset 1 reads the right diagram.
    f.Diagrams().ReNewDiagramma(0, "Z").NewPoint(0, 100);
    f.Diagrams().ReNewDiagramma(-4, "E").NewPoint(0, -2.5);
    check("one-point profile, no right side");
    f.Diagrams().ReNewDiagramma(4, "E").NewPoint(0, -2.5);
    check("one-point diagrams");
    // A station that is not a number must end as Undefined and not pass through the range checks.
    EXPECT_EQ(GetZAtXth(r, std::nan(""), 0, 0), Undefined);
    // A road without a project has no diagram set at all, which is a different case from an empty
    // set.
    TRoad alone;
    EXPECT_EQ(GetZAtXth(alone, 0, 0, 0), Undefined);
    EXPECT_EQ(GetSlopeAtXth(alone, 0, 0, false, angle), -1);
}

TEST(RoadSideLines, RemovalOfTheLinesFromTheSectionsKeepsEveryOtherLine)
{
    TRoadWithDiagrams f;
    for (int id : {51, -52, 101, 102, -111, 121, 41, 131, -141, 142, 143, 81, -51})
        f.road->NewParLine(id);
    int resets = 0;
    auto saved = RoadHooks().ResetPranh;
    // The replacement counts its calls through a reference to a local variable, so it is taken out
    // again right after the one call under test.
    RoadHooks().ResetPranh = [&](TRoad&) { ++resets; };
    f.road->DeUpdateFromSec();
    RoadHooks().ResetPranh = saved;
    std::vector<int> ids;
    for (int i = 0; i < f.road->ParLinesCount(); ++i)
        ids.push_back(f.road->ParLine(i)->ID);
    // The remaining lines keep their order and their signs, and both 51 and -51 stay. The road is
    // reset once for the whole removal, not once for each line.
    EXPECT_EQ(ids, (std::vector<int>{51, 101, 41, 81, -51}));
    EXPECT_EQ(resets, 1);
}

// ---- readiness ----

namespace {

// A cross-section set of the road set, with its build number.
class TFakeSections : public TCloneable, public TSectionSetModel {
public:
    explicit TFakeSections(TProject& project, int32_t id, bool composite)
        : TCloneable(&project), Id(id), Comp(composite)
    {
    }
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    int32_t RoadSetId() const override { return Id; }
    void SetRoadSetId(int32_t id) override { Id = id; }
    TBuildInfo BuildInfo() const override { return Build; }
    // No stations are given here; the readiness checks in this test take theirs from the road.
    std::vector<TSectionStation> SectionStations() const override { return {}; }
    bool Composite() const override { return Comp; }
    void SetComposite(bool composite) override { Comp = composite; }
    void FixCompositeStructure() override {}
    void Comp_FixLinksIntegrity() override {}
    void Comp_DeleteGuides(int32_t) override {}
    void Comp_ReleaseSubSections() override {}
    void InitializeComposite() override {}
    int32_t Id;
    bool Comp;
    TBuildInfo Build;
    // Not part of the section interface: the test's replacement service casts to this class and
    // reads the number from here.
    int Uncalculated = 0;
};

}  // namespace

TEST(RoadReadiness, FirstFailingCheckGivesItsMessage)
{
    TRoadWithDiagrams f;
    auto saved = RoadServices().UncalculatedSections;
    RoadServices().UncalculatedSections = [](const TSectionSetModel& s) {
        return dynamic_cast<const TFakeSections&>(s).Uncalculated;
    };
    // A mark for the success case: a check that passes must leave the text alone. From here on
    // each failure is put right before the next is provoked, so the test also fixes the order of
    // the checks.
    std::string why = "kept";
    auto terrain = [&] { return IsRoadReadyForTerrain(*f.road, why); };
    EXPECT_FALSE(terrain());
    EXPECT_EQ(why, "Ο δρόμος δεν είναι υπολογισμένος.");
    f.Vertex(0, 0);
    f.Vertex(100, 0);
    f.Calculate();
    EXPECT_FALSE(terrain());
    EXPECT_EQ(why, "Ο δρόμος δεν έχει διατομές.");
    f.road->AddDiaPlace(0);
    // The last station at 10.5 is also the end the profile has to reach in the coverage cases
    // further down.
    f.road->AddDiaPlace(10.5);
    // A composite set is no set for the terrain.
    f.project->SecList.push_back(std::make_unique<TFakeSections>(*f.project, 3, true));
    EXPECT_FALSE(terrain());
    EXPECT_EQ(why, "Ο δρόμος δεν έχει αντίστοιχες διατομές.");
    auto owned = std::make_unique<TFakeSections>(*f.project, 3, false);
    // The reference is taken before the pointer moves into the project's list. The object itself
    // does not move, so the test can go on changing it.
    TFakeSections& sections = *owned;
    f.project->SecList.push_back(std::move(owned));
    sections.Build.SecBuildNo = 5;
    // Two faults at once: the build numbers differ and two sections are uncalculated. The outdated
    // plan has to be reported first.
    sections.Uncalculated = 2;
    EXPECT_FALSE(terrain());
    EXPECT_EQ(why, "Πρέπει να γίνει ενημέρωση οριζοντιογραφίας από διατομές.");
    f.road->BuildInfo.SecBuildNo = 5;
    EXPECT_FALSE(terrain());
    EXPECT_EQ(why, "Δεν έχουν υπολογιστεί 2 διατομές.");
    sections.Uncalculated = 1;
    EXPECT_FALSE(terrain());
    EXPECT_EQ(why, "Δεν έχει υπολογιστεί 1 διατομή.");
    sections.Uncalculated = 0;
    why = "kept";
    EXPECT_TRUE(terrain());
    EXPECT_EQ(why, "kept");

    // Ready for 3D: the deck edges, the cross slopes and the profile.
    auto threeD = [&] { return IsRoadReadyFor3D(*f.road, why); };
    f.road->DelParLine(-101);
    EXPECT_FALSE(threeD());
    EXPECT_EQ(why, "Δεν βρέθηκε το διάγραμμα καταστρώματος (αριστερά)");
    f.road->NewParLine(-102);  // a user deck edge will do
    f.road->DelParLine(101);
    EXPECT_FALSE(threeD());
    EXPECT_EQ(why, "Δεν βρέθηκε το διάγραμμα καταστρώματος (δεξιά)");
    f.road->NewParLine(101);
    // Removes the cross slopes and the profile together, so the messages that follow show the
    // order: left slopes, right slopes, then the profile.
    f.Diagrams().Clear();
    EXPECT_FALSE(threeD());
    EXPECT_EQ(why, "Δεν βρέθηκε το διάγραμμα επικλίσεων (αριστερά)");
    f.Diagrams().ReNewDiagramma(-4, "L");
    EXPECT_FALSE(threeD());
    EXPECT_EQ(why, "Δεν βρέθηκε το διάγραμμα επικλίσεων (δεξιά)");
    f.Diagrams().ReNewDiagramma(4, "R");
    EXPECT_FALSE(threeD());
    EXPECT_EQ(why, "Δεν βρέθηκε το διάγραμμα μηκοτομής");
    TDiagramma& z = f.Diagrams().ReNewDiagramma(0, "Z");
    EXPECT_FALSE(threeD());
    EXPECT_EQ(why, "Το διάγραμμα μηκοτομής δεν περιέχει σημεία");
    struct TCase {
        double Start, End;
        bool Covers;
    };
    // The profile has to span the stations from 0 to 10.5 with a small tolerance. Being 0.4 mm
    // short at either end is accepted, 1 mm short is not.
    for (const TCase c : {TCase{0.0004, 10.5, true}, TCase{0.001, 10.5, false}, TCase{0, 10.4996, true},
                          TCase{0, 10.499, false}}) {
        z.ClearPoints();
        z.NewPoint(c.Start, 100);
        z.NewPoint(c.End, 101);
        // Emptied because a passing check does not touch the text, and a message of the case
        // before would otherwise remain.
        why.clear();
        EXPECT_EQ(threeD(), c.Covers) << c.Start << " " << c.End;
        if (!c.Covers) {
            EXPECT_EQ(why, "Το διάγραμμα μηκοτομής δεν καλύπτει το σύνολο των διατομών");
        }
    }
    RoadServices().UncalculatedSections = saved;
}

// The sample project's roads carry the superelevation of their curves and
// their width diagrams, as the diagrams window shows them.
TEST(RoadDiagramsOfTheSample, RoadsCarryTheirRunOffsAndWidths)
{
    ProjectModelRegistry() = TProjectModelRegistry{};
    // Registered before the file is loaded, so that the road sets can take up their diagrams while
    // they are read.
    RegisterDiagrams(ProjectModelRegistry());
    const std::filesystem::path sample =
        std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() / "samples" /
        "Sample.qzw";
    TProject project;
    auto container = TKesFile::CreateRead(sample);
    project.Manager->Load(*container);
    const TRoadSet& main = *project.Manager->RoadSets[0];
    // The road set holds its diagrams through a general model type. The cast gives null if
    // something else, or nothing, was loaded there.
    const auto* set = dynamic_cast<const TDiagrammata*>(main.Diagrammata.get());
    ASSERT_NE(set, nullptr);
    for (int side : {-4, 4}) {
        const TDiagramma* d = set->DiagrammaByCode(side);
        ASSERT_NE(d, nullptr);
        EXPECT_GT(d->Count(), 2);
        double lo = 1e9, hi = -1e9;
        for (const auto& p : d->Points()) {
            lo = std::min(lo, p.Y);
            hi = std::max(hi, p.Y);
            EXPECT_NE(p.pCode, 12);
            EXPECT_NE(p.pCode, 19);
        }
        // A road with only its normal slope would have equal limits. A difference shows that the
        // superelevation of the curves is in the diagram.
        EXPECT_LT(lo, hi) << side;
    }
    for (int code : {-3, -2, -1, 1, 2, 3, 15})
        EXPECT_NE(set->DiagrammaByCode(code), nullptr) << code;
    ProjectModelRegistry() = TProjectModelRegistry{};
}
