// Circles and arcs: defining points, fitting through three points,
// transformations, limits, printing, hits, snaps and the creation modes.
#include "drawing_view_test_support.h"
#include "output_test_support.h"

#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vialtro;
using vialtro::testing::TDrawingProject;
using vialtro::testing::TInsertion;

namespace {

// The project is a member, so it is built before SetUp creates the line types and destroyed after
// TearDown has freed them. Items left in the drawing are therefore destroyed when the line types
// are already gone.
struct DrawingCircle : ::testing::Test {
    void SetUp() override { CreateLineTypes(); }
    void TearDown() override { FreeLineTypes(); }
    // Each call puts another item into the default layer, which owns it. The tests hold only a
    // plain pointer and must not delete it.
    TDrawingCircle* Arc() { return P.Drawing->GetDefaultLayer()->NewArc(); }
    TDrawingProject P;
};

// Each coordinate is compared on its own, so a point may be off by 1e-9 in both X and Y and still
// pass.
void ExpectPoint(TRealPoint got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.xi, x, 1e-9) << what;
    EXPECT_NEAR(got.yi, y, 1e-9) << what;
}

}  // namespace

// The new item spans 0 to 360 degrees and is still named as an arc: the Closed flag, not the
// sweep, makes it a circle. The first argument of ObjectName picks the plural.
TEST_F(DrawingCircle, NewItemIsAZeroArcAtTheOrigin)
{
    TDrawingCircle* c = Arc();
    EXPECT_FALSE(c->Closed);
    EXPECT_EQ(c->StartAngle, 0);
    EXPECT_EQ(c->EndAngle, 360);
    EXPECT_EQ(c->Rad, 0);
    EXPECT_EQ(c->ObjectIdentifier(), "Drawing cirle");
    EXPECT_EQ(c->ObjectName(false, {}), "Κυκλικό τόξο");
    c->SetClosed(true);
    EXPECT_EQ(c->ObjectName(true, {}), "Κύκλοι");
}

// Points 1, 2 and 3 are the start, end and middle of the arc, derived from the radius and the
// angles in degrees.
TEST_F(DrawingCircle, RadiusAndAnglesPlaceTheArcPoints)
{
    TDrawingCircle* c = Arc();
    c->SetEndAngle(90);
    c->SetRad(5);
    ExpectPoint(c->GetPoint(1), 5, 0, "start");
    ExpectPoint(c->GetPoint(2), 0, 5, "end");
    ExpectPoint(c->GetPoint(3), 5 * std::cos(M_PI / 4), 5 * std::sin(M_PI / 4), "middle");
    // The arc now runs through zero. Its sweep is 90 degrees, so the middle is 300 + 45 = 345; the
    // plain mean of 300 and 30, 165, would lie on the opposite side of the circle.
    c->SetStartAngle(300);
    c->SetEndAngle(30);
    ExpectPoint(c->GetPoint(3), 5 * std::cos(345 * M_PI / 180), 5 * std::sin(345 * M_PI / 180),
                "the middle of 300..30 lies at 345");
}

// All three clicks lie 10 from the origin. The third one decides which of the two arcs between the
// first two is meant: (6, 8) lies at about 53 degrees, inside 0..90, while (-6, -8) lies at about
// 233, so the arc runs the other way round from 90 and its end is given as 360, not 0.
TEST_F(DrawingCircle, ModeOneFitsTheArcThroughThreeClicks)
{
    struct Case {
        TRealPoint third;
        double start, end;
    };
    for (const Case k : {Case{{6, 8}, 0, 90}, Case{{-6, -8}, 90, 360}}) {
        TDrawingCircle* c = Arc();
        TInsertion ins(*P.View, *c);
        EXPECT_EQ(ins.Start(1), -3);
        EXPECT_EQ(c->PrePrompt(), "Δώστε το πρώτο σημείο του τόξου.");
        // Click returns 1 while the item waits for more points and 0 on the click that completes
        // it; Last then holds -3, the code of a finished creation.
        EXPECT_EQ(ins.Click(10, 0), 1);
        EXPECT_EQ(c->PrePrompt(), "Δώστε το δεύτερο σημείο του τόξου.");
        EXPECT_EQ(ins.Click(0, 10), 1);
        EXPECT_EQ(c->PrePrompt(), "Δώστε την ακτίνα του τόξου.");
        EXPECT_EQ(ins.Click(k.third.xi, k.third.yi), 0);
        EXPECT_EQ(ins.Last, -3);
        ExpectPoint(c->GetPoint(0), 0, 0, "centre");
        EXPECT_NEAR(c->Rad, 10, 1e-9);
        EXPECT_NEAR(c->StartAngle, k.start, 1e-9);
        EXPECT_NEAR(c->EndAngle, k.end, 1e-9);
    }
}

TEST_F(DrawingCircle, ModeThreeMakesACircleFromCentreAndPoint)
{
    TDrawingCircle* c = Arc();
    TInsertion ins(*P.View, *c);
    ins.Start(3);
    EXPECT_EQ(ins.Click(0, 0), 1);
    EXPECT_EQ(c->PrePrompt(), "Δώστε την ακτίνα του κύκλου.");
    // Only the distance of this click counts: hypot(3, 4) = 5. Point 1 of the circle lies at angle
    // 0, at (5, 0), and not where the click was.
    EXPECT_EQ(ins.Click(3, 4), 0);
    EXPECT_EQ(ins.Last, -3);
    EXPECT_TRUE(c->Closed);
    EXPECT_NEAR(c->Rad, 5, 1e-12);
    ExpectPoint(c->GetPoint(1), 5, 0, "point 1");
}

// The second click is 3 to the right of the centre and sets both the radius and the start angle 0.
// The last click is 8 above the centre but gives only the direction, 90 degrees; the radius stays
// 3. The cursor move in between doesn't count as a point.
TEST_F(DrawingCircle, ModeTwoFromCentreStartAndEnd)
{
    TDrawingCircle* c = Arc();
    TInsertion ins(*P.View, *c);
    ins.Start(2);
    ins.Click(1, 1);
    ins.Move(4, 1);
    ins.Click(4, 1);
    ins.Click(1, 9);
    EXPECT_EQ(ins.Last, -3);
    EXPECT_NEAR(c->Rad, 3, 1e-12);
    EXPECT_NEAR(c->StartAngle, 0, 1e-12);
    EXPECT_NEAR(c->EndAngle, 90, 1e-12);
}

// Mode 1 needs three clicks. Ending after one gives -2, and the item is taken out of its layer, so
// the pointer must not be used after Done.
TEST_F(DrawingCircle, UnfinishedCreationIsDeleted)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    TDrawingCircle* c = Arc();
    TInsertion ins(*P.View, *c);
    ins.Start(1);
    ins.Click(0, 0);
    EXPECT_EQ(ins.Done(), -2);
    EXPECT_EQ(layer.Count(), 0);
}

// The points are set one by one, and the third would complete the fit. No circle passes through
// three points of one straight line, so the radius keeps its initial 0.
TEST_F(DrawingCircle, CollinearPointsLeaveTheArcAlone)
{
    TDrawingCircle* d = Arc();
    d->SetPoint(1, {0, 0});
    d->SetPoint(2, {1, 0});
    d->SetPoint(3, {2, 0});
    EXPECT_EQ(d->Rad, 0) << "collinear points: no arc";
}

TEST_F(DrawingCircle, ScaleOfACircleRefitsThroughPointOne)
{
    TDrawingCircle* c = Arc();
    c->SetClosed(true);
    c->SetRad(1);
    // The factors differ, yet the result has to stay a circle. Point 1 moves from (1, 0) to (2,
    // 0), and its distance from the centre gives the radius 2; the Y factor has no say in it.
    c->Scale(0, 0, 2, 1);
    EXPECT_NEAR(c->Rad, 2, 1e-12);
    c->Translate(1, 1, 0);
    ExpectPoint(c->GetPoint(0), 1, 1, "moved centre");
    ExpectPoint(c->GetPoint(1), 3, 1, "moved point 1");
}

TEST_F(DrawingCircle, RotationTurnsTheArc)
{
    TDrawingCircle* c = Arc();
    c->SetEndAngle(90);
    c->SetRad(10);
    // A turn of 90 degrees about the arc's own centre is added to both angles, so 0..90 becomes
    // 90..180 and the sweep and radius are kept.
    c->Rotate(0, 0, 90);
    EXPECT_NEAR(c->StartAngle, 90, 1e-9);
    EXPECT_NEAR(c->EndAngle, 180, 1e-9);
    EXPECT_NEAR(c->Rad, 10, 1e-9);
}

TEST_F(DrawingCircle, LimitsOfArcsAndCircles)
{
    TDrawingCircle* c = Arc();
    c->SetEndAngle(90);
    c->SetRad(10);
    // The limits are recalculated after each change and before they are read. Closing the arc
    // brings in the lower half of the circle, so the lowest Y drops to -10.
    c->ReCalcLimits();
    EXPECT_NEAR(c->GetminX(), 0, 1e-9) << "the centre is included";
    EXPECT_NEAR(c->GetmaxX(), 10, 1e-9);
    EXPECT_NEAR(c->GetmaxY(), 10, 1e-9);
    c->SetClosed(true);
    c->ReCalcLimits();
    EXPECT_EQ(c->GetminY(), -10);
}

TEST_F(DrawingCircle, DistancesAndPicks)
{
    TDrawingCircle* c = Arc();
    c->SetEndAngle(90);
    c->SetRad(10);
    TFloatData fd;
    // The point is 9.8 from the curve but 0.2 from the centre, and the smaller distance wins. The
    // next one lies at 30 degrees, 11 from the centre (11 * sin 30 = 5.5), so it is 1 outside the
    // curve.
    EXPECT_NEAR(c->DistFromItem(0, 0.2, fd), 0.2, 1e-12) << "near the centre: the distance to it";
    EXPECT_NEAR(c->DistFromItem(11 * std::cos(M_PI / 6), 5.5, fd), 1, 1e-12) << "off the curve by 1";
    c->SetClosed(true);
    c->Pattern = &SolidPolygonPattern();
    EXPECT_EQ(c->DistFromItem(3, -3, fd), 0) << "inside a filled circle";
    auto& cd = P.View->Data;
    EXPECT_FALSE(c->SelectItemAt(40, 40));
    EXPECT_EQ(cd.Item, 0) << "away from the points the centre is current";
    // The first pick near point 1 makes it current and returns false; the next pick at the same
    // point returns true. Count is 4: the centre and the three arc points.
    EXPECT_FALSE(c->SelectItemAt(10.1, 0));
    EXPECT_EQ(cd.Item, 1);
    EXPECT_TRUE(c->SelectItemAt(10.1, 0.1));
    EXPECT_EQ(cd.Count, 4);
}

// Adding or subtracting 360 leaves a double of 1e300 or infinity unchanged, so bringing such an
// angle into range by repeated steps would loop for ever. Much of the test is simply that the
// calls return; the last two have no expectation at all.
TEST_F(DrawingCircle, HugeOrNonFiniteAnglesEndTheTestsAtOnce)
{
    TDrawingCircle* c = Arc();
    c->SetRad(10);
    c->SetStartAngle(1e300);
    c->SetEndAngle(2e300);
    TFloatData fd;
    EXPECT_GE(c->DistFromItem(10, 0, fd), 0);
    c->SetStartAngle(std::numeric_limits<double>::infinity());
    EXPECT_GE(c->DistFromItem(10, 0, fd), 0);
    P.View->Flags.Line = true;
    // The cursor is only about 0.01 off the circle of radius 10, far within this reach, so the
    // refusal comes from the infinite start angle and not from the distance.
    P.View->SnapNear = 5;
    double sx, sy;
    int32_t code = 0;
    EXPECT_EQ(c->SnapOnItem(10, 0.5, sx, sy, code), Undefined) << "no hit for an angle that is not finite";
    c->SetStartAngle(std::nan(""));
    int32_t pnt;
    c->Point[1]->SnapOnExtension(10, 0, sx, sy, code, pnt);
    c->ReCalcLimits();
}

TEST_F(DrawingCircle, SnapsOnDefiningPointsAndTheCurve)
{
    TDrawingCircle* c = Arc();
    c->SetEndAngle(90);
    c->SetRad(10);
    P.View->SnapNear = 1;
    double sx, sy;
    int32_t code;
    P.View->Flags.Vertex = true;
    // The nearest defining point is the centre, 0.5 away, within the reach of 1. Code 152 marks a
    // snap on a point and 151 one on the curve.
    EXPECT_NEAR(c->SnapOnItem(0.5, 0, sx, sy, code), 0.5, 1e-12);
    EXPECT_EQ(code, 152);
    P.View->Flags = {};
    P.View->Flags.Line = true;
    // The cursor is about 10.4 from the centre, so the snap distance is 0.4 and the returned point
    // is pulled in to radius 10. The mirrored cursor below is as close to the full circle, but at
    // about 235 degrees it is outside 0..90.
    EXPECT_NEAR(c->SnapOnItem(6, 8.5, sx, sy, code), std::hypot(6, 8.5) - 10, 1e-12);
    EXPECT_EQ(code, 151);
    EXPECT_NEAR(std::hypot(sx, sy), 10, 1e-12);
    code = 0;
    EXPECT_EQ(c->SnapOnItem(-6, -8.5, sx, sy, code), Undefined) << "off the arc";
    EXPECT_EQ(c->SnapOnItem(0, 0, sx, sy, code), Undefined) << "the centre has no direction";
}

TEST_F(DrawingCircle, ADxfHatchesTheCircleByItsPatternAndKeepsTheArcsChord)
{
    // The recorder keeps only what the expectations need: the fill flag of each full circle and
    // the curve type of each arc, in call order. Driver 3 stands for the DXF output.
    struct Rec : vialtro::testing::TRecordingOutput {
        std::vector<bool> Circles;
        std::vector<int> ArcTypes;
        void PrnCircle(double, double, double, bool Filled) override { Circles.push_back(Filled); }
        void PrnCircleArc(double, double, double, double, double, bool, int32_t type) override
        {
            ArcTypes.push_back(type);
        }
    } rec;
    TDrawingCircle* c = Arc();
    c->SetClosed(true);
    c->SetRad(2);
    rec.Driver = 3;
    c->PrintTo(rec);
    EXPECT_EQ(rec.Circles, std::vector<bool>{false}) << "no pattern, no hatch, whatever the border";
    rec.Driver = 0;
    rec.Circles.clear();
    c->Pattern = &SolidPolygonPattern();
    c->PrintTo(rec);
    EXPECT_EQ(rec.Circles, (std::vector<bool>{true, false})) << "the fill, then the border";
    c->SetClosed(false);
    c->DrawChord = true;
    // With the pattern still set, the arc is printed twice: the fill with type 0, then the border
    // with type 1, which carries the chord. The DXF print further down adds a single call of type
    // 1.
    c->PrintTo(rec);
    EXPECT_EQ(rec.ArcTypes, (std::vector<int>{0, 1}));
    // A DXF keeps the chord the plan draws.
    rec.Driver = 3;
    c->PrintTo(rec);
    EXPECT_EQ(rec.ArcTypes, (std::vector<int>{0, 1, 1}));
}

// The points to test are the centre, (10, 0), (0, 10) and the middle. With false as the last
// argument all of them must be inside, so the box ending at X = 5 fails; with true one is enough,
// here the centre.
TEST_F(DrawingCircle, BoxSelectionUsesTheDefiningPoints)
{
    TDrawingCircle* c = Arc();
    c->SetEndAngle(90);
    c->SetRad(10);
    EXPECT_TRUE(c->IsItemInBox(-1, 11, 11, -1, false)) << "Y bounds in either order";
    EXPECT_FALSE(c->IsItemInBox(-1, -1, 5, 11, false));
    EXPECT_TRUE(c->IsItemInBox(-1, -1, 1, 1, true));
}
