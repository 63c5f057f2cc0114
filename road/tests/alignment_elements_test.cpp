// Roads built from imported alignment elements: the curve groups found in a
// run of straights, arcs and spirals, the vertices at the crossings of the
// groups' outer tangents, and the runs and elements that are refused.
#include "road/alignment_elements.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    std::vector<std::string> Messages;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        RoadServices().ActiveFormMessage = [this](TProject&, const std::string& s) { Messages.push_back(s); };
    }
    ~TPlanProject()
    {
        RoadServices().ActiveFormMessage = nullptr;
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
};

constexpr double Deg = M_PI / 180;

// A run built by walking: each element starts where the last one ended,
// heading on in the direction the last one left.
struct TRun {
    TAlignmentElements Elements;
    double X = 0, Y = 0, Heading = 0;  // radians

    TRun& Line(double length)
    {
        auto e = std::make_unique<TAlignmentLine>();
        e->StartX = X, e->StartY = Y;
        X += length * std::cos(Heading), Y += length * std::sin(Heading);
        e->EndX = X, e->EndY = Y;
        Elements.push_back(std::move(e));
        return *this;
    }
    // An arc turning left (turn > 0) or right by turn degrees.
    TRun& Arc(double R, double turn)
    {
        auto e = std::make_unique<TAlignmentCurve>();
        const double side = turn > 0 ? 1 : -1;
        e->StartX = X, e->StartY = Y;
        e->Radius = R;
        e->Ccw = turn > 0;
        e->CenterX = X - side * R * std::sin(Heading);
        e->CenterY = Y + side * R * std::cos(Heading);
        Heading += turn * Deg;
        X = e->CenterX + side * R * std::sin(Heading);
        Y = e->CenterY - side * R * std::cos(Heading);
        e->EndX = X, e->EndY = Y;
        Elements.push_back(std::move(e));
        return *this;
    }
    // A spiral taken as a short straight of its length (the builder reads
    // its ends, its length and its tangent point).
    TRun& Spiral(double length)
    {
        auto e = std::make_unique<TAlignmentSpiral>();
        e->StartX = X, e->StartY = Y;
        e->Length = length;
        e->PIX = X + length / 2 * std::cos(Heading);
        e->PIY = Y + length / 2 * std::sin(Heading);
        X += length * std::cos(Heading), Y += length * std::sin(Heading);
        e->EndX = X, e->EndY = Y;
        Elements.push_back(std::move(e));
        return *this;
    }
};

std::vector<TRealPoint> Vertices(const TRoad& road)
{
    std::vector<TRealPoint> out;
    for (int i = 0; i < road.PICount(); ++i)
        out.push_back({road.iPI(i)->X, road.iPI(i)->Y});
    return out;
}

double ArcRadius(const TRoadPI& pi) { return static_cast<const TCycleElement*>(pi.Element(1))->R; }

}  // namespace

TEST(AlignmentElements, PatternsAreTriedInTableOrderSoLongerGroupsWin)
{
    const auto& patterns = AlignmentPatterns();
    ASSERT_EQ(patterns.size(), 17u);
    // Every pattern, given as a run by itself, is found as itself: none is
    // hidden by a shorter one tried before it.
    for (int p = 0; p < 17; ++p) {
        TAlignmentElements run;
        for (char c : patterns[p]) {
            if (c == 'L')
                run.push_back(std::make_unique<TAlignmentLine>());
            else if (c == 'C')
                run.push_back(std::make_unique<TAlignmentCurve>());
            else
                run.push_back(std::make_unique<TAlignmentSpiral>());
        }
        EXPECT_EQ(MatchAlignmentPattern(run, 0), p) << patterns[p];
    }
    // An element of no known kind adds no letter, so the run S S matches
    // nothing, nor does an element of unknown kind alone.
    TAlignmentElements odd;
    odd.push_back(std::make_unique<TAlignmentBase>());
    EXPECT_EQ(MatchAlignmentPattern(odd, 0), -1);
}

TEST(AlignmentElements, VerticesSitAtTheCrossingsOfEachGroupsOuterTangents)
{
    const double T = 200 * std::tan(15 * Deg);  // tangent length of a 30 degree arc of 200 m
    {
        SCOPED_TRACE("L C L: the first line's start, the crossing of the lines, the last line's end");
        TPlanProject pp;
        TRun run;
        run.Line(100).Arc(200, 30).Line(100);
        TRoad* road = pp.Plan().RoadByRoadSetID(BuildRoadFromAlignmentElements(*pp.Project, run.Elements, "", "", 0));
        ASSERT_NE(road, nullptr);
        const auto v = Vertices(*road);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_NEAR(v[0].xi, 0, 1e-12);
        EXPECT_NEAR(v[1].xi, 100 + T, 1e-6);
        EXPECT_NEAR(v[1].yi, 0, 1e-6);
        EXPECT_NEAR(v[2].xi, run.X, 1e-9);
        EXPECT_NEAR(v[2].yi, run.Y, 1e-9);
        EXPECT_EQ(ArcRadius(*road->iPI(1)), 200);
        EXPECT_EQ(road->iPI(0)->KorType, KorClassic);
        EXPECT_EQ(ArcRadius(*road->iPI(0)), 0);
        EXPECT_TRUE(pp.Messages.empty());
    }
    {
        SCOPED_TRACE("L L: three vertices without curves");
        TPlanProject pp;
        TRun run;
        run.Line(100);
        run.Heading = 20 * Deg;
        run.Line(80);
        TRoad* road = pp.Plan().RoadByRoadSetID(BuildRoadFromAlignmentElements(*pp.Project, run.Elements, "", "", 0));
        ASSERT_NE(road, nullptr);
        const auto v = Vertices(*road);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_NEAR(v[1].xi, 100, 1e-9);
        EXPECT_NEAR(v[1].yi, 0, 1e-9);
        EXPECT_EQ(ArcRadius(*road->iPI(1)), 0);
    }
    {
        SCOPED_TRACE("L C L C L: L C L, then C L on the second arc's start tangent and the last line");
        TPlanProject pp;
        TRun run;
        run.Line(100).Arc(200, 30).Line(100);
        const double x1 = run.X, y1 = run.Y, h1 = run.Heading;
        run.Arc(300, -20).Line(150);
        TRoad* road = pp.Plan().RoadByRoadSetID(BuildRoadFromAlignmentElements(*pp.Project, run.Elements, "", "", 0));
        ASSERT_NE(road, nullptr);
        const auto v = Vertices(*road);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_NEAR(v[1].xi, 100 + T, 1e-6);
        EXPECT_EQ(ArcRadius(*road->iPI(1)), 200);
        EXPECT_EQ(ArcRadius(*road->iPI(2)), 300);
        // The second vertex lies on the second arc's start tangent, at its
        // tangent length from the arc's start.
        const double T2 = 300 * std::tan(10 * Deg);
        EXPECT_NEAR(v[2].xi, x1 + T2 * std::cos(h1), 1e-6);
        EXPECT_NEAR(v[2].yi, y1 + T2 * std::sin(h1), 1e-6);
        EXPECT_NEAR(v[3].xi, run.X, 1e-9);
    }
    {
        SCOPED_TRACE("C L: no start vertex of its own");
        TPlanProject pp;
        TRun run;
        run.Arc(200, 30).Line(100);
        TRoad* road = pp.Plan().RoadByRoadSetID(BuildRoadFromAlignmentElements(*pp.Project, run.Elements, "", "", 0));
        ASSERT_NE(road, nullptr);
        const auto v = Vertices(*road);
        ASSERT_EQ(v.size(), 2u);
        // The crossing of the arc's start tangent (the x axis) and the line.
        EXPECT_NEAR(v[0].xi, T, 1e-6);
        EXPECT_NEAR(v[0].yi, 0, 1e-6);
        EXPECT_EQ(ArcRadius(*road->iPI(0)), 200);
    }
}

TEST(AlignmentElements, SpiralsBecomeTheGroupsClothoidsWithParameterRootOfLengthTimesRadius)
{
    TPlanProject pp;
    TRun run;
    run.Line(200).Spiral(60).Arc(300, 25).Spiral(40).Line(200);
    const int32_t id = BuildRoadFromAlignmentElements(*pp.Project, run.Elements, "Άξονας", "Από LandXML", 1250);
    ASSERT_GE(id, 0);
    TRoad* road = pp.Plan().RoadByRoadSetID(id);
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->PICount(), 3);
    const TRoadPI& pi = *road->iPI(1);
    EXPECT_EQ(pi.KorType, KorClassic);
    const auto* in = static_cast<const TKlothElement*>(pi.Element(0));
    const auto* out = static_cast<const TKlothElement*>(pi.Element(2));
    EXPECT_EQ(in->R, 300);
    EXPECT_EQ(in->L, 60);
    EXPECT_DOUBLE_EQ(in->A, std::sqrt(60.0 * 300));
    EXPECT_EQ(out->R, 300);
    EXPECT_EQ(out->L, 40);
    EXPECT_DOUBLE_EQ(out->A, std::sqrt(40.0 * 300));
    EXPECT_EQ(ArcRadius(pi), 300);
    // The name, the description and the start station reach the road set.
    TRoadSet* set = pp.Project->Manager->RoadSetById(id);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Name, "Άξονας");
    EXPECT_EQ(set->Options.StartKilometer, 1250);
    EXPECT_EQ(road->Options.RoadDescription, "Από LandXML");
}

TEST(AlignmentElements, UnknownSequenceRemovesThePartialRoadAndQuotesUpToFourLetters)
{
    TPlanProject pp;
    TRun run;
    // L C L is built first, then S S C L S matches nothing.
    run.Line(100).Arc(200, 30).Line(100).Spiral(30).Spiral(30).Arc(200, 10).Line(50).Spiral(20);
    const int before = pp.Plan().Count();
    EXPECT_EQ(BuildRoadFromAlignmentElements(*pp.Project, run.Elements, "", "", 0), -1);
    EXPECT_EQ(pp.Plan().Count(), before);
    EXPECT_TRUE(pp.Project->Manager->RoadSets.empty());
    ASSERT_EQ(pp.Messages.size(), 1u);
    EXPECT_EQ(pp.Messages[0], TranslateText("Άγνωστη ακολουθία καμπυλών") + ": SSCL");
}

TEST(AlignmentElements, BadElementsAreRefusedAndLeaveNoRoadNorUndefinedVertex)
{
    struct TCase {
        const char* Name;
        void (*Spoil)(TAlignmentElements&);
    };
    const TCase cases[] = {
        {"NaN start", [](TAlignmentElements& e) { e[0]->StartX = std::numeric_limits<double>::quiet_NaN(); }},
        {"infinite end", [](TAlignmentElements& e) { e[2]->EndY = HUGE_VAL; }},
        {"zero radius", [](TAlignmentElements& e) { static_cast<TAlignmentCurve&>(*e[1]).Radius = 0; }},
        {"negative radius", [](TAlignmentElements& e) { static_cast<TAlignmentCurve&>(*e[1]).Radius = -200; }},
        {"no centre", [](TAlignmentElements& e) { static_cast<TAlignmentCurve&>(*e[1]).CenterX = NAN; }},
        // The arc's tangents made parallel: its end tangent runs along the
        // first line's direction.
        {"parallel tangents",
         [](TAlignmentElements& e) {
             auto& c = static_cast<TAlignmentCurve&>(*e[1]);
             c.EndX = c.CenterX, c.EndY = c.CenterY + c.Radius;
             e[2]->StartX = c.EndX, e[2]->StartY = c.EndY;
             e[2]->EndX = c.EndX - 100, e[2]->EndY = c.EndY;
         }},
        // The last line of no length: its end falls on the group's vertex.
        {"duplicate points", [](TAlignmentElements& e) {
             e[2]->StartX = e[2]->EndX = 100 + 200 * std::tan(15 * M_PI / 180);
             e[2]->StartY = e[2]->EndY = 0;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPlanProject pp;
        TRun run;
        run.Line(100).Arc(200, 30).Line(100);
        c.Spoil(run.Elements);
        EXPECT_EQ(BuildRoadFromAlignmentElements(*pp.Project, run.Elements, "", "", 0), -1);
        EXPECT_EQ(pp.Plan().Count(), 0);
        EXPECT_EQ(pp.Messages.size(), 1u);
    }
    // A spiral of no length.
    TPlanProject pp;
    TRun run;
    run.Line(100).Spiral(30).Arc(200, 30).Line(100);
    static_cast<TAlignmentSpiral&>(*run.Elements[1]).Length = -5;
    EXPECT_EQ(BuildRoadFromAlignmentElements(*pp.Project, run.Elements, "", "", 0), -1);
    EXPECT_EQ(pp.Plan().Count(), 0);
}

TEST(AlignmentElements, ThousandsOfElementsBuildOneVertexPerGroup)
{
    TPlanProject pp;
    TRun run;
    run.Line(100);
    for (int k = 0; k < 1500; ++k)
        run.Arc(500, k % 2 ? -10 : 10).Line(100);
    const int32_t id = BuildRoadFromAlignmentElements(*pp.Project, run.Elements, "", "", 0);
    ASSERT_GE(id, 0);
    // L C L, then C L for every further arc.
    EXPECT_EQ(pp.Plan().RoadByRoadSetID(id)->PICount(), 1500 + 2);
}

#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"

namespace {

// East 100 m, a 30 degree arc of radius 200 to the left, 100 m on.
std::unique_ptr<TDrawingLine> LineArcLine(bool withArc)
{
    auto line = std::make_unique<TDrawingLine>(nullptr);
    const double ex = 100 + 200 * std::sin(30 * Deg), ey = 200 - 200 * std::cos(30 * Deg);
    line->AddPoint(-1, 0, 0, 0, false);
    line->AddPoint(-1, 100, 0, 0, false);
    line->AddPoint(-1, ex, ey, 0, false);
    line->AddPoint(-1, ex + 100 * std::cos(30 * Deg), ey + 100 * std::sin(30 * Deg), 0, false);
    if (withArc)
        line->GetPoint(1)->AssignBulge(std::tan(7.5 * Deg));
    return line;
}

}  // namespace

TEST(RoadFromDrawingLine, ArcsAndStraightsBecomeOneCurveGroupPerArc)
{
    TPlanProject pp;
    auto line = LineArcLine(true);
    TRoad* road = pp.Plan().ImportRoadFromDrawingLine(line.get());
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->PICount(), 3);
    EXPECT_NEAR(road->iPI(1)->X, 100 + 200 * std::tan(15 * Deg), 1e-6);
    EXPECT_NEAR(road->iPI(1)->Y, 0, 1e-6);
    EXPECT_NEAR(ArcRadius(*road->iPI(1)), 200, 1e-6);
    // The drawing line itself is left as it was.
    EXPECT_EQ(line->Count(), 4);
}

TEST(RoadFromDrawingLine, LinesWithoutArcsOrWithFewerThanThreeVerticesMakeNoRoad)
{
    TPlanProject pp;
    auto straight = LineArcLine(false);
    EXPECT_EQ(pp.Plan().ImportRoadFromDrawingLine(straight.get()), nullptr);
    auto shortLine = std::make_unique<TDrawingLine>(nullptr);
    shortLine->AddPoint(-1, 0, 0, 0, false);
    shortLine->AddPoint(-1, 100, 0, 0, false);
    shortLine->GetPoint(0)->AssignBulge(0.2);
    EXPECT_EQ(pp.Plan().ImportRoadFromDrawingLine(shortLine.get()), nullptr);
    EXPECT_EQ(pp.Plan().ImportRoadFromDrawingLine(nullptr), nullptr);
    EXPECT_EQ(pp.Plan().Count(), 0);
    EXPECT_TRUE(pp.Messages.empty());
}
