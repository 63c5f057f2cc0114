// Ellipses and elliptic arcs: defining points, creation and edit modes,
// transformations, hits, snaps, printing and the stream.
#include "drawing_view_test_support.h"
#include "output_test_support.h"

#include "geometry/plane_geometry.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using vialtro::testing::TDrawingProject;
using vialtro::testing::TInsertion;

namespace {

// As the project is a member, it outlives the line types that TearDown frees.
struct DrawingEllipse : ::testing::Test {
    void SetUp() override { CreateLineTypes(); }
    void TearDown() override { FreeLineTypes(); }
    // The plain pointer is taken before the item is moved into the layer, since the local owner is
    // empty afterwards. The cast relies on the kind asked for.
    TDrawingEllipse* New()
    {
        auto item = NewDrawingItemOfKind(DrawingEllipseKind, *P.Drawing->GetDefaultLayer());
        auto* e = static_cast<TDrawingEllipse*>(item.get());
        P.Drawing->GetDefaultLayer()->AddItem(std::move(item));
        return e;
    }
    // The radii and the angle are set through the setters, which also place the defining points,
    // so the ellipse is ready for GetPoint.
    TDrawingEllipse* Full(double rx, double ry, double angle = 0)
    {
        TDrawingEllipse* e = New();
        e->SetClosed(true);
        e->SetRX(rx);
        e->SetRY(ry);
        e->SetAngle(angle);
        return e;
    }
    TDrawingProject P;
};

void ExpectPoint(TRealPoint got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.xi, x, 1e-9) << what;
    EXPECT_NEAR(got.yi, y, 1e-9) << what;
}

}  // namespace

TEST_F(DrawingEllipse, ModeOnePutsTheSecondPointOnThePerpendicular)
{
    TDrawingEllipse* e = New();
    TInsertion ins(*P.View, *e);
    EXPECT_EQ(ins.Start(1), -3);
    EXPECT_EQ(e->PrePrompt(), "Δώστε το κέντρο της έλλειψης.");
    EXPECT_EQ(ins.Click(0, 0), 1);
    EXPECT_EQ(e->PrePrompt(), "Δώστε την πρώτη ακτίνα της έλλειψης.");
    EXPECT_EQ(ins.Click(10, 0), 1);
    EXPECT_EQ(e->PrePrompt(), "Δώστε την δεύτερη ακτίνα της έλλειψης.");
    // The click is at distance 5 from the centre but not on the perpendicular to the first axis.
    // Only the distance is used: the axis end goes to (0, 5), and points 3 and 4 mirror points 1
    // and 2 through the centre.
    EXPECT_EQ(ins.Click(3, 4), 0);
    EXPECT_EQ(ins.Last, -3);
    EXPECT_TRUE(e->Closed);
    EXPECT_NEAR(e->RX, 10, 1e-12);
    EXPECT_NEAR(e->RY, 5, 1e-12);
    EXPECT_NEAR(e->Angle, 0, 1e-12);
    ExpectPoint(e->GetPoint(1), 10, 0, "first axis end");
    ExpectPoint(e->GetPoint(2), 0, 5, "second axis end");
    ExpectPoint(e->GetPoint(3), -10, 0, "mirror of point 1");
    ExpectPoint(e->GetPoint(4), 0, -5, "mirror of point 2");
}

// Here the second click gives only a length, 3. The last one, 8 above the centre, fixes the
// direction of both axes: the second axis points to 90 degrees and the first lies a quarter turn
// back, at 0.
TEST_F(DrawingEllipse, ModeTwoTakesTheFirstRadiusAndTheSecondAxisEnd)
{
    TDrawingEllipse* e = New();
    TInsertion ins(*P.View, *e);
    ins.Start(2);
    ins.Click(1, 1);
    ins.Click(4, 1);
    ins.Click(1, 9);
    EXPECT_EQ(ins.Last, -3);
    EXPECT_NEAR(e->RX, 3, 1e-12);
    EXPECT_NEAR(e->RY, 8, 1e-12);
    ExpectPoint(e->GetPoint(2), 1, 9, "the second axis end is kept");
    ExpectPoint(e->GetPoint(1), 4, 1, "the first turned a quarter clockwise of it");
}

// The third click puts the second axis at 10 degrees, so the first is at 10 - 90 = -80, stored as
// 280. The angles of the arc are measured from that axis: -270 + 280 = 10 is the start, and 85 +
// 280 = 365, that is 5 degrees, is the end. The arc thus goes almost all the way round, 355
// degrees.
TEST_F(DrawingEllipse, CreatedArcStartsAtPolarNinety)
{
    TDrawingEllipse* e = New();
    TInsertion ins(*P.View, *e);
    ins.Start(3);
    const double d10 = 10 * M_PI / 180, d5 = 5 * M_PI / 180;
    ins.Click(0, 0);
    ins.Click(4, 0);
    ins.Click(8 * std::cos(d10), 8 * std::sin(d10));
    EXPECT_EQ(e->PrePrompt(), "Ορίστε το τόξο που θέλετε");
    ins.Click(8 * std::cos(d5), 8 * std::sin(d5));
    EXPECT_EQ(ins.Last, -3);
    EXPECT_FALSE(e->Closed);
    EXPECT_NEAR(e->Angle, 280, 1e-9);
    EXPECT_NEAR(e->StartAngle, -270, 1e-9);
    EXPECT_NEAR(e->EndAngle, 85, 1e-9);
    ExpectPoint(e->GetPoint(1), 8 * std::cos(d10), 8 * std::sin(d10), "start on the second axis");
}

TEST_F(DrawingEllipse, ArcOfNoSweepOrUnfinishedCreationIsDeleted)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    {
        TDrawingEllipse* e = New();
        TInsertion ins(*P.View, *e);
        ins.Start(3);
        ins.Click(0, 0);
        ins.Click(4, 0);
        ins.Click(0, 8);
        // The start lies on the second axis, at 90 degrees, and this click is in the same
        // direction, so the arc would have no sweep and the creation ends with -2, as an
        // unfinished one does.
        ins.Click(0, 9);
        EXPECT_EQ(ins.Last, -2);
    }
    {
        TDrawingEllipse* e = New();
        TInsertion ins(*P.View, *e);
        ins.Start(1);
        ins.Click(0, 0);
        EXPECT_EQ(ins.Done(), -2);
    }
    EXPECT_EQ(layer.Count(), 0);
}

TEST_F(DrawingEllipse, PointEditsKeepTheMirrorsAndTheRadii)
{
    TDrawingEllipse* e = Full(10, 5);
    // Point 1 carries the first axis: at (0, 6) it gives the angle 90 and the radius 6, and point
    // 3 follows to the other side. Moving the centre shifts all points by the same amount, so
    // point 3 goes from (0, -6) to (1, -5).
    e->SetPoint(1, {0, 6});
    EXPECT_NEAR(e->Angle, 90, 1e-9);
    EXPECT_NEAR(e->RX, 6, 1e-9);
    ExpectPoint(e->GetPoint(3), 0, -6, "opposite point mirrored");
    e->SetPoint(0, {1, 1});
    ExpectPoint(e->GetPoint(3), 1, -5, "a moved centre carries the points");
    // Mode 4 on the second axis: the radius is the cursor's distance.
    auto& cd = P.View->Data;
    TInsertion ins(*P.View, *e);
    P.View->Data.Item = 2;
    P.View->Current = e;
    cd.Item = 2;
    EXPECT_EQ(e->PreCreate(4), -4);
    // Start isn't used for the edit, so the point is chosen and Running is set by hand. The index
    // is written again so that the click works on point 2 whatever PreCreate left there.
    cd.Item = 2;
    ins.Running = true;
    // The second axis now points to the left, as the ellipse is turned by 90 degrees, while the
    // click is straight above the centre (1, 1). Its distance 3 becomes the radius all the same,
    // and the first radius stays 6.
    ins.Click(1, 4);
    EXPECT_EQ(ins.Last, -4);
    EXPECT_NEAR(e->RY, 3, 1e-9);
    EXPECT_NEAR(e->RX, 6, 1e-9);
}

TEST_F(DrawingEllipse, ArcRadiusInTheInspectorMovesItsEnds)
{
    TDrawingEllipse* e = New();
    e->SetStartAngle(0);
    e->SetEndAngle(90);
    e->SetRX(10);
    e->SetRY(5);
    ExpectPoint(e->GetPoint(1), 10, 0, "start");
    ExpectPoint(e->GetPoint(2), 0, 5, "end at polar 90");
    // The end points of an arc are derived from the radii, so a new radius must move them at once;
    // the end at polar 90 goes from (0, 5) to (0, 2).
    e->SetRY(2);
    ExpectPoint(e->GetPoint(2), 0, 2, "the end follows the radius");
    double x, y;
    ASSERT_TRUE(EllipsePointXY(0, 10, 5, 0, 0, 270, x, y));
    EXPECT_NEAR(y, -5, 1e-9);
}

TEST_F(DrawingEllipse, TransformsOfFullEllipsesAndArcs)
{
    TDrawingEllipse* e = Full(10, 5);
    e->Rotate(0, 0, 90);
    EXPECT_NEAR(e->Angle, 90, 1e-9);
    EXPECT_NEAR(e->RX, 10, 1e-9);
    // One zero factor is enough to refuse the whole scaling, the valid factor 2 for Y included;
    // otherwise the ellipse would collapse to a line.
    e->Scale(0, 0, 0, 2);
    EXPECT_NEAR(e->RX, 10, 1e-9) << "a zero factor changes nothing";
    e->Scale(0, 0, 2, 2);
    EXPECT_NEAR(e->RX, 20, 1e-9);
    EXPECT_NEAR(e->RY, 10, 1e-9);
    e->Translate(5, 0, 0);
    ExpectPoint(e->GetPoint(0), 5, 0, "moved centre");
    TDrawingEllipse* a = New();
    a->SetRX(4);
    a->SetRY(2);
    a->SetEndAngle(90);
    a->Rotate(0, 0, 30);
    EXPECT_NEAR(a->Angle, 30, 1e-9);
    // The arc is turned by 30 degrees, yet the factors go straight to its own radii: 4 * 2 = 8 and
    // 2 * 3 = 6. They aren't applied along the drawing's axes.
    a->Scale(0, 0, 2, 3);
    EXPECT_NEAR(a->RX, 8, 1e-9);
    EXPECT_NEAR(a->RY, 6, 1e-9);
}

TEST_F(DrawingEllipse, DistancesPicksAndBoxes)
{
    TDrawingEllipse* e = Full(10, 5);
    TFloatData fd;
    EXPECT_EQ(e->DistFromItem(0, 0, fd), 0) << "the centre";
    EXPECT_NEAR(e->DistFromItem(0, 6, fd), 1, 1e-9) << "one off the curve at polar 90";
    // The offsets from point 1 are 0.2 and 0.1, and the larger one counts; the straight distance
    // would be about 0.22.
    EXPECT_NEAR(e->DistFromItem(10.2, 0.1, fd), 0.2, 1e-9) << "Chebyshev distance to point 1";
    auto& cd = P.View->Data;
    // As with circles, the first pick of a point makes it current and returns false, and the next
    // pick there returns true. The five points are the centre and the four axis ends.
    EXPECT_FALSE(e->SelectItemAt(0.1, -5));
    EXPECT_EQ(cd.Item, 4);
    EXPECT_EQ(cd.Count, 5);
    EXPECT_TRUE(e->SelectItemAt(0, -5.1));
    EXPECT_TRUE(e->IsItemInBox(-11, 6, 11, -6, false));
    // The axis end at X = -10 is outside this box, which is enough to fail when all points are
    // required. With true as the last argument the centre alone will do.
    EXPECT_FALSE(e->IsItemInBox(-9, -6, 11, 6, false));
    EXPECT_TRUE(e->IsItemInBox(-1, -1, 1, 1, true));
    e->ReCalcLimits();
    // The curve itself reaches down only to -5. Taking the larger radius in all directions gives
    // limits that hold for any turn of the ellipse.
    EXPECT_EQ(e->GetminY(), -10) << "limits by the larger radius";
}

TEST_F(DrawingEllipse, SnapsOnlyInDrawingViews)
{
    TDrawingEllipse* e = Full(10, 5);
    P.View->SnapNear = 1;
    double sx, sy;
    int32_t code = 0;
    P.View->Flags.Line = true;
    EXPECT_NEAR(e->SnapOnItem(0, 5.5, sx, sy, code), 0.5, 1e-9);
    EXPECT_EQ(code, 151);
    ExpectPoint({sx, sy}, 0, 5, "on the curve");
    // Both switches are on now, and the cursor is 0.5 from the curve and from point 3 alike. The
    // point wins, as code 152 shows.
    P.View->Flags.Vertex = true;
    EXPECT_NEAR(e->SnapOnItem(-10.5, 0, sx, sy, code), 0.5, 1e-9);
    EXPECT_EQ(code, 152);
    P.View->Flags = {};
    EXPECT_EQ(e->SnapOnItem(0, 5.5, sx, sy, code), Undefined) << "no switches, no snap";
}

TEST_F(DrawingEllipse, ADxfHatchesByThePatternNotTheBorderAndKeepsTheChord)
{
    // Each call is kept as a pair in the order made, with -1 in place of the curve type for a full
    // ellipse, so one list covers fills, borders and chords.
    struct Rec : vialtro::testing::TRecordingOutput {
        std::vector<std::pair<bool, int>> Calls;  // filled, curve type (-1 full)
        void PrnEllipse(double, double, double, double, double, bool Filled) override
        {
            Calls.push_back({Filled, -1});
        }
        void PrnEllipseArc(double, double, double, double, double, double, double, bool Filled,
                           int32_t CurveType) override
        {
            Calls.push_back({Filled, CurveType});
        }
    } rec;
    TDrawingEllipse* e = Full(4, 2);
    rec.Driver = 3;
    e->PrintTo(rec);
    e->SetPattern(&SolidPolygonPattern());
    rec.Driver = 0;
    e->PrintTo(rec);
    e->SetClosed(false);
    e->SetDrawChord(true);
    e->SetBorder(false);
    e->PrintTo(rec);
    e->SetPattern(&NonePolygonPattern());
    e->PrintTo(rec);
    // A DXF hatches by the pattern, never by the border, and keeps the chord.
    rec.Driver = 3;
    e->PrintTo(rec);
    e->SetPattern(&SolidPolygonPattern());
    e->PrintTo(rec);
    // The first entry is the DXF ellipse without a pattern, the next two are the fill and the
    // border of the filled one. A fill for another driver has type 0, without the chord; the last
    // entry is the DXF arc, filled and with its chord in one call.
    const std::vector<std::pair<bool, int>> expected = {{false, -1}, {true, -1}, {false, -1}, {true, 0},
                                                        {false, 1},  {false, 1}, {true, 1}};
    EXPECT_EQ(rec.Calls, expected);
}

TEST_F(DrawingEllipse, CloneCopiesThePoints)
{
    TDrawingEllipse* e = New();
    e->SetRX(7);
    e->SetRY(3);
    e->SetAngle(20);
    e->SetStartAngle(10);
    e->SetEndAngle(200);
    e->SetDrawChord(true);
    // The clone is owned by this pointer, and the typed one beside it is valid only as long as it
    // lives. Comparing point 3 shows that the defining points are carried over along with the
    // radii and angles.
    auto copy = e->CloneObject();
    auto* c = dynamic_cast<TDrawingEllipse*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->RY, 3);
    ExpectPoint(c->GetPoint(3), e->GetPoint(3).xi, e->GetPoint(3).yi, "points cloned");
    EXPECT_EQ(e->ObjectName(false, {}), "Ελλειπτικό τόξο");
    EXPECT_EQ(c->ObjectIdentifier(), "Drawing ellipse");
}
