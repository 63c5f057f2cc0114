#include "road/sight/needed_free_space.h"

#include "core/error.h"
#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "geometry/line.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/tests/sight_roads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include <string>

namespace vialtro::sight {
namespace {

using test::BuildRoad;
using test::PlainOptions;
using test::StationsEvery;

struct TFreeSpaceRun {
    TProject Project;
    TRoad Road{&Project};
    TLine V85;
    TDiagrammata Diagrams{&Project};
    TCurve Left{256}, Right{256};
    TNeededFreeSpaceFinder Finder;

    void Prepare(double speed)
    {
        V85.Add(0, speed);
        V85.Add(Road.iPI(-1)->CurveEnd(), speed);
        Finder.fRoad = &Road;
        Finder.fV85Line = &V85;
        Finder.fDiagrammata = &Diagrams;
        Finder.fNeededFreeSpaceLeft = &Left;
        Finder.fNeededFreeSpaceRight = &Right;
    }
};

int ClippedNodes(const TCurve& c)
{
    int n = 0;
    for (pCurveNode p = c.First(); p; p = p->fNext)
        n += p->fEnforcedByCliping ? 1 : 0;
    return n;
}

TEST(NeededFreeSpace, StoppingDistanceOfTheSpeedTheGradeAndABrakeThatCannotStop)
{
    TNeededFreeSpaceFinder f;
    EXPECT_DOUBLE_EQ(f.dCoeff.ValueAt(100), 3.4);
    EXPECT_DOUBLE_EQ(f.dCoeff.ValueAt(40), 4.4);
    EXPECT_DOUBLE_EQ(f.dCoeff.ValueAt(150), 3.0);
    EXPECT_NEAR(f.dCoeff.ValueAt(105), 3.35, 1e-12);
    const double v = 100 / 3.6;
    EXPECT_NEAR(StoppingSightDistance(100, 3.4, 0), 2 * v + v * v / 6.8, 1e-9);
    EXPECT_NEAR(StoppingSightDistance(100, 3.4, 0), 169.0, 0.05);
    EXPECT_NEAR(StoppingSightDistance(100, 3.4, 5), 2 * v + v * v / 2 / (3.4 + 0.4905), 1e-9);
    // Downhill so steep that the grade outweighs the brakes: no distance
    // rather than a division by zero or a negative one.
    EXPECT_EQ(StoppingSightDistance(100, 3.4, -3.4 / 0.0981), Undefined);
    EXPECT_EQ(StoppingSightDistance(100, 3.4, -50), Undefined);
    EXPECT_EQ(StoppingSightDistance(std::nan(""), 3.4, 0), Undefined);
}

TEST(NeededFreeSpace, StraightRoadKeepsTheDeckEdgesAndTheirWidths)
{
    TFreeSpaceRun r;
    PlainOptions(r.Road);
    BuildRoad(r.Road, {{0, 0}, {600, 0}});
    StationsEvery(r.Road, 50);
    r.Prepare(100);
    EXPECT_NEAR(r.Finder.FindShForward(100), 169.03, 0.01);
    EXPECT_NEAR(r.Finder.FindShBackward(100), 169.03, 0.01);
    r.Finder.FindNeededFreeSpace();
    for (const TCurve* c : {&r.Left, &r.Right}) {
        ASSERT_GE(c->Count(), 2);
        EXPECT_EQ(ClippedNodes(*c), 0);
        for (pCurveNode n = c->First(); n; n = n->fNext)
            EXPECT_NEAR(std::fabs(n->fPoint.Y), 4.5, 1e-9);
    }
    const TDiagramma* left = r.Diagrams.DiagrammaByCode(-6);
    const TDiagramma* right = r.Diagrams.DiagrammaByCode(6);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->Name, DiagramKindNames(-6).Full);
    ASSERT_EQ(right->Count(), static_cast<int>(r.Road.DiaPlaceList.size()));
    for (int i = 0; i < right->Count(); ++i) {
        EXPECT_NEAR(right->Points()[i].Y, 4.5, 1e-9);
        EXPECT_NEAR(left->Points()[i].Y, 4.5, 1e-9);
        EXPECT_NEAR(right->Points()[i].R, 4.5 - 1.75, 1e-9);
        EXPECT_NEAR(left->Points()[i].R, 4.5 - 1.75, 1e-9);
    }
}

// On a left-hand bend the sight chords of the inner (left) lane cut across
// the inside of the bend: the boundary there moves out to the middle
// ordinate of the chord; the outer side keeps its deck edge. Each side's
// driver keeps inside its own hard shoulder.
TEST(NeededFreeSpace, InnerSideOfABendOpensToTheChordsMiddleOrdinateWithItsOwnShoulder)
{
    TFreeSpaceRun r;
    PlainOptions(r.Road);
    r.Road.Options.LeaLeft = 0.5;
    r.Road.Options.LeaRight = 1.0;
    BuildRoad(r.Road, {{0, 0}, {400, 0, 150, 80}, {400, 400}});
    ASSERT_TRUE(r.Road.Calculated);
    const TRoadPI& pi = *r.Road.iPI(1);
    const double mid = (pi.CurveStart() + pi.CurveEnd()) * 0.5;
    StationsEvery(r.Road, 20);
    r.Road.AddDiaPlace(mid);
    r.Prepare(80);
    r.Finder.FindNeededFreeSpace();
    EXPECT_GT(ClippedNodes(r.Left), 0);
    EXPECT_EQ(ClippedNodes(r.Right), 0);
    const TDiagramma& left = *r.Diagrams.DiagrammaByCode(-6);
    const TDiagramma& right = *r.Diagrams.DiagrammaByCode(6);
    double atMid = 0;
    for (int i = 0; i < left.Count(); ++i) {
        const auto& p = left.Points()[i];
        EXPECT_GE(p.Y, 4.5 - 1e-9);
        EXPECT_NEAR(p.R, 4.5 - 0.5 - 1.75, 1e-9);
        EXPECT_NEAR(right.Points()[i].Y, 4.5, 1e-9);
        EXPECT_NEAR(right.Points()[i].R, 4.5 - 1.0 - 1.75, 1e-9);
        if (std::fabs(p.X - mid) < 1e-6)
            atMid = p.Y;
    }
    // The driver's path runs 3.5 - 0.5 - 1.75 m inside the axis, radius
    // Rp = 150 - 1.25; the chord of the stopping distance at 80 km/h (along
    // the axis, an angle Sh / 150) stands off it by Rp (1 - cos(Sh / 300)).
    const double v = 80 / 3.6, sh = 2 * v + v * v / 7.6, rp = 150 - 1.25;
    const double want = 1.25 + rp * (1 - std::cos(sh / 300));
    EXPECT_NEAR(atMid, want, 0.05);
}

// Trying each chord only against the boundary near its chainages gives
// the boundary that trying it against every node gives, on tight bends
// both ways too.
TEST(NeededFreeSpace, TheChordWindowGivesTheBoundaryOfTheWholeCurve)
{
    const auto run = [](double margin, std::vector<double>& out) {
        TFreeSpaceRun r;
        PlainOptions(r.Road);
        r.Road.Options.LeaLeft = 0.5;
        BuildRoad(r.Road, {{0, 0}, {150, 0, 45, 30}, {200, 120, 40, 25}, {350, 100, 60, 35}, {380, 300}});
        ASSERT_TRUE(r.Road.Calculated);
        StationsEvery(r.Road, 10);
        r.Prepare(70);
        r.Finder.fWindowMargin = margin;
        r.Finder.FindNeededFreeSpace();
        EXPECT_GT(ClippedNodes(r.Left) + ClippedNodes(r.Right), 0);
        for (const TCurve* c : {&r.Left, &r.Right})
            for (pCurveNode n = c->First(); n; n = n->fNext) {
                out.push_back(n->fPoint.X);
                out.push_back(n->fPoint.Y);
            }
        for (int code : {-6, 6})
            for (const auto& p : r.Diagrams.DiagrammaByCode(code)->Points())
                out.push_back(p.Y);
    };
    std::vector<double> windowed, whole;
    run(5.0, windowed);
    run(std::numeric_limits<double>::infinity(), whole);
    EXPECT_EQ(windowed, whole);
}

TEST(NeededFreeSpace, StationBeyondTheBoundaryGetsNoValue)
{
    TFreeSpaceRun r;
    PlainOptions(r.Road);
    BuildRoad(r.Road, {{0, 0}, {600, 0}});
    StationsEvery(r.Road, 100);
    r.Road.ParLineByID(101)->iPoint(-1)->_SetXth(450);
    r.Prepare(60);
    r.Finder.FindNeededFreeSpace();
    const TDiagramma& right = *r.Diagrams.DiagrammaByCode(6);
    ASSERT_EQ(right.Count(), 7);
    EXPECT_NEAR(right.Points()[4].Y, 4.5, 1e-9);
    EXPECT_EQ(right.Points()[5].Y, Undefined);
    EXPECT_EQ(right.Points()[6].Y, Undefined);
}

// Without an operating speed the computation stops with the message and
// leaves the diagrams as they were; a road shorter than the stopping
// distance keeps its deck edges.
TEST(NeededFreeSpace, MissingSpeedStopsBeforeTheDiagramsAndShortRoadsKeepTheirEdges)
{
    TFreeSpaceRun r;
    PlainOptions(r.Road);
    BuildRoad(r.Road, {{0, 0}, {0, 100}});
    StationsEvery(r.Road, 50);
    r.Diagrams.ReNewDiagramma(6, "old").NewPoint(0, 7);
    r.Finder.fRoad = &r.Road;
    r.Finder.fDiagrammata = &r.Diagrams;
    r.Finder.fNeededFreeSpaceLeft = &r.Left;
    r.Finder.fNeededFreeSpaceRight = &r.Right;
    try {
        r.Finder.FindNeededFreeSpace();
        FAIL() << "no error";
    } catch (const EVialtroError& e) {
        EXPECT_NE(std::string(e.what()).find("V85"), std::string::npos);
    }
    EXPECT_EQ(r.Diagrams.DiagrammaByCode(6)->Name, "old");
    r.Prepare(120);
    r.Finder.FindNeededFreeSpace();
    EXPECT_EQ(ClippedNodes(r.Left) + ClippedNodes(r.Right), 0);
    EXPECT_EQ(r.Diagrams.DiagrammaByCode(6)->Points()[1].Y, 4.5);
}

}  // namespace
}  // namespace vialtro::sight
