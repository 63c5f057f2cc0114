// Drawing polylines: bulge geometry, vertex radius, edits and measures,
// limits, the SVG path, printing, picking, snapping, extension snapping and
// the interactive modes.
#include "drawing_view_test_support.h"
#include "output_test_support.h"

#include "geometry/plane_geometry.h"
#include "geometry/segment_offset.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "core/message_box.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using vialtro::testing::TDrawingProject;
using vialtro::testing::TInsertion;

namespace {

struct DrawingLine : ::testing::Test {
    void SetUp() override { CreateLineTypes(); }
    void TearDown() override { FreeLineTypes(); }

    TDrawingLine* Line(std::initializer_list<TRealPoint> points, bool closed = false)
    {
        TDrawingLine* l = P.Drawing->GetDefaultLayer()->NewLine();
        for (const TRealPoint& p : points)
            l->AddPoint(-1, p.xi, p.yi, 0, false);
        l->Closed = closed;
        return l;
    }
    static std::vector<TRealPoint> Points(const TDrawingLine& l)
    {
        std::vector<TRealPoint> out;
        for (const auto& v : l.Items)
            out.push_back({v->x(), v->y()});
        return out;
    }

    TDrawingProject P;
};

void ExpectPoints(const std::vector<TRealPoint>& got, std::initializer_list<TRealPoint> want)
{
    ASSERT_EQ(got.size(), want.size());
    size_t i = 0;
    for (const TRealPoint& w : want) {
        EXPECT_NEAR(got[i].xi, w.xi, 1e-9) << "point " << i;
        EXPECT_NEAR(got[i].yi, w.yi, 1e-9) << "point " << i;
        ++i;
    }
}

}  // namespace

TEST(SegmentOffset, SignedDistanceToTheRightAndFootParameter)
{
    double t;
    EXPECT_DOUBLE_EQ(SegmentOffsetOfXY(1, -2, 0, 0, 4, 0, t), 2) << "below a segment running +X is to its right";
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_DOUBLE_EQ(SegmentOffsetOfXY(6, 3, 0, 0, 4, 0, t), -3);
    EXPECT_DOUBLE_EQ(t, 1.5);
    EXPECT_DOUBLE_EQ(SegmentOffsetOfXY(3, 4, 0, 0, 0, 0, t), 5) << "a point segment: the distance from it";
    EXPECT_DOUBLE_EQ(t, 0);
}

TEST_F(DrawingLine, HalfCircleBulgeRunsBelowTheChordWithRadiusOneAndLengthPi)
{
    TDrawingLine* l = Line({{0, 0}, {2, 0}});
    l->Items[0]->SetBulge(1);
    EXPECT_DOUBLE_EQ(l->Items[0]->GetRadius(), 1);
    EXPECT_NEAR(l->GetLnLength(), M_PI, 1e-12);
    l->ReCalcLimits();
    EXPECT_NEAR(l->GetminY(), -1, 1e-12) << "through (1, -1)";
    EXPECT_NEAR(l->GetmaxY(), 0, 1e-12);
    EXPECT_NEAR(l->ArcNearestPoint(1, -5, 0).yi, -1, 1e-12);
    l->Items[0]->SetBulge(-1);
    EXPECT_DOUBLE_EQ(l->Items[0]->GetRadius(), -1);
    l->ReCalcLimits();
    EXPECT_NEAR(l->GetmaxY(), 1, 1e-12) << "the clockwise half through (1, 1)";
}

TEST_F(DrawingLine, SetRadiusGivesTheMinorArcOfThatRadius)
{
    TDrawingLine* l = Line({{0, 0}, {6, 0}});
    TDrawingVertexR& v = *l->Items[0];
    struct Case {
        double radius, bulge;
    };
    for (const Case c : {Case{5, 1.0 / 3}, Case{2, 1}, Case{-5, -1.0 / 3}, Case{0, 0}}) {
        v.SetRadius(c.radius);
        EXPECT_NEAR(v.bulge(), c.bulge, 1e-12) << "radius " << c.radius;
    }
    TDrawingVertexR& last = *l->Items[1];
    last.SetBulge(1);
    EXPECT_DOUBLE_EQ(last.GetRadius(), 3) << "the last vertex measures against vertex 0";
}

TEST_F(DrawingLine, PointAccessAndLengthsOfClosedLines)
{
    TDrawingLine* l = Line({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    EXPECT_EQ(l->GetPoint(-1), l->Items[3].get());
    EXPECT_EQ(l->GetPoint(4), nullptr);
    EXPECT_EQ(l->GetPoint(-5), nullptr);
    l->Items[3]->SetBulge(1);
    EXPECT_NEAR(l->GetLnLength(), 3 + M_PI / 2, 1e-12) << "the closing arc counts";
    EXPECT_NEAR(l->GetLnLength3D(), 3 + M_PI / 2, 1e-12);
    EXPECT_NEAR(l->GetArea(), 1, 1e-12) << "bulges are ignored";
}

TEST_F(DrawingLine, ReverseKeepsTheArcs)
{
    TDrawingLine* l = Line({{0, 0}, {2, 0}, {3, 1}});
    l->Items[0]->SetBulge(0.5);
    l->ReverseLine();
    ExpectPoints(Points(*l), {{3, 1}, {2, 0}, {0, 0}});
    EXPECT_EQ(l->Items[0]->bulge(), 0);
    EXPECT_EQ(l->Items[1]->bulge(), -0.5);
    EXPECT_EQ(l->Items[2]->bulge(), 0);
    EXPECT_TRUE(P.Project.OrizUndo->UndoAction()) << "one undo block";
    ExpectPoints(Points(*l), {{0, 0}, {2, 0}, {3, 1}});
}

TEST_F(DrawingLine, ScaleMirrorsBulgesAndIgnoresAZeroFactor)
{
    TDrawingLine* l = Line({{1, 0}, {2, 0}});
    l->Items[0]->SetBulge(0.25);
    l->Scale(0, 0, 0, 1);
    ExpectPoints(Points(*l), {{1, 0}, {2, 0}});
    l->Scale(0, 0, -1, 1);
    ExpectPoints(Points(*l), {{-1, 0}, {-2, 0}});
    EXPECT_EQ(l->Items[0]->bulge(), -0.25);
}

TEST_F(DrawingLine, SimplifyDropsVerticesInsideTheStrip)
{
    TDrawingLine* l = Line({{0, 0}, {1, 0.05}, {2, 0}, {3, 2}});
    l->Simplify(0.1);
    ExpectPoints(Points(*l), {{0, 0}, {2, 0}, {3, 2}});
    TDrawingLine* empty = Line({});
    empty->Simplify(1);
    EXPECT_EQ(empty->Count(), 0);
}

TEST_F(DrawingLine, DeCurveSpacesPointsAlongTheArc)
{
    TDrawingLine* l = Line({{0, 0}, {20, 0}});
    l->Items[0]->SetBulge(1);
    ASSERT_TRUE(l->DeCurve(1));
    ASSERT_EQ(l->Count(), 33) << "floor(10 pi) = 31 steps: 32 arc points, then the end vertex";
    EXPECT_FALSE(l->HasBulges());
    EXPECT_NEAR(l->Items[0]->x(), 0, 1e-12);
    EXPECT_NEAR(l->Items[16]->y(), -10, 0.1) << "the lower half";
    EXPECT_EQ(l->Items[32]->x(), 20);
    for (int i = 1; i < 32; ++i)
        EXPECT_NEAR(Distance2D(l->Items[i - 1]->x(), l->Items[i - 1]->y(), l->Items[i]->x(), l->Items[i]->y()), 1,
                    2e-3);
}

TEST_F(DrawingLine, DeCurveRefusesStepsThatNeverEndAndCapsTinyOnes)
{
    TDrawingLine* l = Line({{0, 0}, {20, 0}});
    l->Items[0]->SetBulge(1);
    EXPECT_FALSE(l->DeCurve(0));
    EXPECT_FALSE(l->DeCurve(-1));
    EXPECT_FALSE(l->DeCurve(std::nan("")));
    EXPECT_EQ(l->Count(), 2) << "a refused step changes nothing";
    ASSERT_TRUE(l->DeCurve(1e-12));
    EXPECT_LE(l->Count(), MaxDeCurvePointsPerArc + 1);
}

TEST_F(DrawingLine, SvgPathOfTheVertices)
{
    TDrawingLine* l = Line({{10, 20}, {13.5, 20}, {13.5, 25}}, true);
    l->Items[0]->SetBulge(0.3);
    EXPECT_EQ(l->GetAsSvgString(10, 10), "M0.00 10.00l3.50 0.00l0.00 5.00z");
    EXPECT_EQ(Line({{1.005, -2}})->GetAsSvgString(0, 0), "M1.00 -2.00");
}

TEST_F(DrawingLine, LimitsCoverArcsAndAnOpenLinesLastVertex)
{
    TDrawingLine* l = Line({{0, 0}, {2, 0}, {5, 3}});
    l->Items[2]->SetBulge(1);
    l->ReCalcLimits();
    EXPECT_EQ(l->GetmaxX(), 5);
    EXPECT_EQ(l->GetmaxY(), 3);
    EXPECT_FALSE(l->GetLimitsInvalidated());
    EXPECT_EQ(P.View->MaxX, 5) << "the view's limits grew";
}

TEST_F(DrawingLine, PrintToADxfDriverSendsOnePolylineWithBulges)
{
    vialtro::testing::TRecordingOutput out;
    out.Driver = 3;
    struct Rec : vialtro::testing::TRecordingOutput {
        int Flat = 0, Space = 0;
        void PrnPolylineEnd(double) override { ++Flat; }
        void PrnPolyline3DEnd() override { ++Space; }
    } rec;
    rec.Driver = 3;
    TDrawingLine* l = Line({{0, 0}, {1, 0}, {1, 1}});
    l->PrintTo(rec);
    EXPECT_EQ(rec.Flat, 1);
    EXPECT_EQ(rec.Space, 0);
    l->Items[2]->SetZ(5);
    l->PrintTo(rec);
    EXPECT_EQ(rec.Flat, 1);
    EXPECT_EQ(rec.Space, 1) << "a vertex off vertex 0's Z makes it a 3D polyline";
}

TEST_F(DrawingLine, PrintOfAFilledLineSendsThePolygonThenTheOutlineWithItsArc)
{
    struct Rec : vialtro::testing::TRecordingOutput {
        int Polygons = 0, Polylines = 0, Arcs = 0;
        void PrnPolygonEnd() override { ++Polygons; }
        void PrnPolylineEnd(double) override { ++Polylines; }
        void PrnCircleArc(double, double, double r, double, double, bool, int32_t) override
        {
            ++Arcs;
            Radius = r;
        }
        double Radius = 0;
    } rec;
    TDrawingLine* l = Line({{0, 0}, {2, 0}, {2, 2}}, true);
    l->Pattern = &SolidPolygonPattern();
    l->Items[0]->SetBulge(-1);
    l->PrintTo(rec);
    EXPECT_EQ(rec.Polygons, 1);
    EXPECT_EQ(rec.Arcs, 1);
    EXPECT_DOUBLE_EQ(rec.Radius, 1);
    EXPECT_EQ(rec.Polylines, 2) << "the run before the arc and the rest";
    rec.Polygons = rec.Polylines = rec.Arcs = 0;
    l->Border = false;
    l->PrintTo(rec);
    EXPECT_EQ(rec.Polygons, 1);
    EXPECT_EQ(rec.Polylines + rec.Arcs, 0) << "no border, no outline";
}

TEST_F(DrawingLine, DistanceFindsTheLaterSegmentAndFilledInsides)
{
    TDrawingLine* l = Line({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    TFloatData fd;
    EXPECT_NEAR(l->DistFromItem(4.1, 0.1, fd), 0.1, 1e-12);
    EXPECT_EQ(fd.SelMode, 1) << "near the shared vertex the later segment wins";
    EXPECT_EQ(l->DistFromItem(2, 2, fd), 1e100) << "no pattern: the inside is not hit";
    l->Pattern = &SolidPolygonPattern();
    EXPECT_EQ(l->DistFromItem(2, 2, fd), 0);
    EXPECT_EQ(fd.SelMode, 0);
    TDrawingLine* empty = Line({});
    EXPECT_EQ(empty->DistFromItem(0, 0, fd), 1e100);
    EXPECT_FALSE(empty->IsItemInBox(-1, -1, 1, 1, true));
    EXPECT_TRUE(empty->IsItemInBox(-1, -1, 1, 1, false));
}

TEST_F(DrawingLine, SelectItemAtPicksVerticesGripsAndTheNearestSegment)
{
    TDrawingLine* l = Line({{0, 0}, {10, 0}, {10, 10}});
    auto& cd = P.View->Data;
    EXPECT_FALSE(l->SelectItemAt(10.1, 0.1)) << "another vertex: not a hit, it becomes current";
    EXPECT_EQ(cd.Item, 1);
    EXPECT_EQ(cd.Count, 3);
    EXPECT_TRUE(l->SelectItemAt(10.1, -0.1)) << "the current vertex again";
    l->Items[1]->SetBulge(0.5);
    const TRealPoint m = l->CurrentArcMiddle();
    EXPECT_TRUE(l->SelectItemAt(m.xi, m.yi));
    EXPECT_EQ(l->SelMode2, 1) << "the arc grip";
    l->Items[1]->SetBulge(0);
    EXPECT_FALSE(l->SelectItemAt(5, 400));
    EXPECT_EQ(cd.Item, 0) << "far from everything the nearest segment is picked";
}

TEST_F(DrawingLine, SnapsOnVerticesMiddlesAndTheLine)
{
    TDrawingLine* l = Line({{0, 0}, {4, 0}});
    P.View->SnapNear = 15;
    double sx = 0, sy = 0;
    int32_t code = 0;
    P.View->Flags.Vertex = true;
    EXPECT_NEAR(l->SnapOnItem(3, 1, sx, sy, code), std::hypot(1, 1), 1e-12);
    EXPECT_EQ(code, 152);
    EXPECT_EQ(sx, 4) << "of two vertices in reach, the nearer";
    P.View->Flags = {};
    P.View->Flags.Middle = true;
    P.View->SnapNear = 1;
    EXPECT_GE(l->SnapOnItem(2.3, 0.2, sx, sy, code), 0);
    EXPECT_EQ(code, 17);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 0);
    l->Items[0]->SetBulge(0.2);
    code = 0;
    EXPECT_EQ(l->SnapOnItem(2.3, 0.2, sx, sy, code), Undefined) << "a bulged segment offers no middle";
    EXPECT_EQ(code, 0) << "nothing written without a snap";
    l->Items[0]->SetBulge(0);
    P.View->Flags = {};
    P.View->Flags.Line = true;
    EXPECT_NEAR(l->SnapOnItem(1, 0.5, sx, sy, code), 0.5, 1e-12);
    EXPECT_EQ(code, 151);
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 0);
}

TEST_F(DrawingLine, PerpendicularFootSnapsOnlyStrictlyInsideTheSegment)
{
    TDrawingLine* target = Line({{0, 0}, {10, 0}});
    TDrawingLine* drawn = Line({{3, 5}});
    P.View->Current = drawn;
    P.View->Data.Item = 0;
    P.View->Flags.Perpendicular = true;
    P.View->SnapNear = 2;
    double sx = 0, sy = 0;
    int32_t code = 0;
    EXPECT_NEAR(target->SnapOnItem(3.5, 0.5, sx, sy, code), 5, 1e-12);
    EXPECT_EQ(code, 502);
    EXPECT_EQ(sx, 3);
    EXPECT_EQ(sy, 0);
    drawn->Items[0]->SetX(0);  // the foot falls on the segment's end
    code = 0;
    EXPECT_EQ(target->SnapOnItem(0.5, 0.5, sx, sy, code), Undefined);
    EXPECT_EQ(code, 0);
}

TEST_F(DrawingLine, VerticalSnapThroughTheLastVertexWhileDrawing)
{
    TDrawingLine* l = Line({{0, 0}, {5, 5}});
    P.View->Current = l;
    P.View->Data.Item = 1;
    P.View->Data.PreMode = 0;
    P.View->Flags.Vertical = true;
    P.View->SnapNear = 1;
    double sx = 0, sy = 0;
    int32_t code = 0;
    EXPECT_NEAR(l->SnapOnItem(5.4, 20, sx, sy, code), 0.4, 1e-12);
    EXPECT_EQ(code, 501);
    EXPECT_EQ(sx, 5);
    EXPECT_EQ(sy, 20);
}

TEST_F(DrawingLine, ExtensionSnapOfLineEndsAndArcEnds)
{
    TDrawingLine* l = Line({{0, 0}, {10, 0}});
    P.View->SnapNear = 1;
    double sx, sy;
    int32_t code, pnt = -1;
    EXPECT_EQ(l->Items[1]->SnapOnExtension(15, 0.1, sx, sy, code, pnt), 0);
    EXPECT_EQ(code, 153);
    EXPECT_EQ(sx, 15);
    EXPECT_EQ(sy, 0);
    EXPECT_EQ(pnt, 1);

    TDrawingCircle* arc = P.Drawing->GetDefaultLayer()->NewArc();
    arc->SetRad(10);
    arc->SetStartAngle(0);
    arc->SetEndAngle(90);
    P.View->SnapNear = 2;
    const TDrawingVertex& start = *arc->Point[1];
    EXPECT_EQ(start.SnapOnExtension(0, -10, sx, sy, code, pnt), 0);
    EXPECT_EQ(code, 153);
    EXPECT_NEAR(sx, 0, 1e-9);
    EXPECT_NEAR(sy, -10, 1e-9);
    EXPECT_EQ(pnt, 1);
}

TEST_F(DrawingLine, ExtensionMarkCandidateIsProposedThenWithdrawn)
{
    TDrawingLine* l = Line({{0, 0}, {10, 0}});
    P.View->Flags.Vertex = P.View->Flags.Extension = true;
    double sx, sy;
    int32_t code;
    l->SnapOnItem(10.2, 0, sx, sy, code);
    EXPECT_EQ(P.View->Candidate, l->Items[1].get());
    EXPECT_EQ(P.View->TimeLocked, 1000u);
    l->SnapOnItem(10.2, 0, sx, sy, code);
    EXPECT_EQ(P.View->Candidate, nullptr) << "withdrawn by the next call";
}

TEST_F(DrawingLine, ModeFourMakesTheClosedRectangle)
{
    TDrawingLine* l = P.Drawing->GetDefaultLayer()->NewLine();
    TInsertion ins(*P.View, *l);
    EXPECT_EQ(ins.Start(4), -3);
    EXPECT_EQ(l->PrePrompt(), "Δώστε σημείο γραμμής.");
    ins.Move(1, 1);
    EXPECT_EQ(l->Count(), 0) << "a pointer move adds nothing";
    EXPECT_EQ(ins.Click(0, 0), 2);
    EXPECT_EQ(ins.Click(3, 2), 0);
    EXPECT_EQ(ins.Last, -3);
    EXPECT_TRUE(l->Closed);
    ExpectPoints(Points(*l), {{0, 0}, {3, 0}, {3, 2}, {0, 2}});
    EXPECT_EQ(P.Project.OrizUndo->BlockCount(), 1) << "the created act";
}

TEST_F(DrawingLine, EndingANewLineAfterOneClickDeletesIt)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    TDrawingLine* l = layer.NewLine();
    TInsertion ins(*P.View, *l);
    ins.Start(0);
    EXPECT_EQ(ins.Click(1, 1), 2);
    EXPECT_EQ(ins.Done(), -2);
    EXPECT_TRUE(ins.Deleted());
    EXPECT_EQ(layer.Count(), 0);
}

TEST_F(DrawingLine, ModeZeroBuildsALineClickByClick)
{
    TDrawingLine* l = P.Drawing->GetDefaultLayer()->NewLine();
    TInsertion ins(*P.View, *l);
    ins.Start(0);
    ins.Click(0, 0);
    ins.Click(5, 0);
    ins.Click(5, 5);
    EXPECT_EQ(P.View->Data.Item, 2);
    EXPECT_EQ(ins.Done(), -3);
    ExpectPoints(Points(*l), {{0, 0}, {5, 0}, {5, 5}});
}

TEST_F(DrawingLine, EditModesInsertMoveAndBend)
{
    TDrawingLine* l = Line({{0, 0}, {10, 0}});
    {
        TInsertion ins(*P.View, *l);
        ins.Start(2);
        P.View->Data.Item = 0;
        EXPECT_EQ(ins.Click(5, 5), 2);
        EXPECT_EQ(ins.Done(), -4);
        ExpectPoints(Points(*l), {{0, 0}, {5, 5}, {10, 0}});
    }
    {
        TInsertion ins(*P.View, *l);
        ins.Start(3);
        P.View->Data.Item = 1;
        EXPECT_EQ(ins.Click(5, -5), 0);
        EXPECT_EQ(ins.Last, -4);
        ExpectPoints(Points(*l), {{0, 0}, {5, -5}, {10, 0}});
    }
    {
        TDrawingLine* s = Line({{0, 0}, {2, 0}});
        TInsertion ins(*P.View, *s);
        ins.Start(5);
        P.View->Data.Item = 0;
        EXPECT_EQ(ins.Click(1, -1), 0);
        EXPECT_NEAR(s->Items[0]->bulge(), 1, 1e-12) << "the arc through (1, -1)";
    }
    EXPECT_EQ(P.Project.OrizUndo->BlockCount(), 3) << "each edit recorded at its start";
}

// The map image's rectangle (edit mode 6) drawn from (1, 2) to (4, 6): the
// insertion's last answer.
int32_t MapRectangle(vialtro::testing::TTestDrawingView& View, TDrawingLine& Line)
{
    TInsertion ins(View, Line);
    ins.Start(6);
    ins.Click(1, 2);
    ins.Click(4, 6);
    return ins.Last;
}

TEST_F(DrawingLine, ModeSixHandsTheRectangleToTheMapServiceAndDropsIt)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    TDrawingLine* l = layer.NewLine();
    std::vector<double> box;
    SetMapImageService([&](IDrawingView*, double x1, double x2, double y2, double y1, TDrawingLayer* lay) {
        box = {x1, x2, y2, y1};
        EXPECT_EQ(lay, &layer);
        return 1;
    });
    const int32_t last = MapRectangle(*P.View, *l);
    SetMapImageService(nullptr);
    EXPECT_EQ(last, -2);
    EXPECT_EQ(box, (std::vector<double>{1, 4, 6, 2}));
    EXPECT_EQ(layer.Count(), 0) << "the auxiliary rectangle is deleted";
}

// With no map service registered (no WMS connection) the rectangle's end
// says so in an error box, draws nothing and still drops the rectangle.
TEST_F(DrawingLine, ModeSixWithoutAMapServiceReportsAndDropsTheRectangle)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    TDrawingLine* l = layer.NewLine();
    std::vector<TMessageRequest> shown;
    const TMessageBoxHandler previous = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r);
        return 1;
    });
    SetMapImageService(nullptr);
    const int32_t last = MapRectangle(*P.View, *l);
    SetMessageBoxHandler(previous);
    EXPECT_EQ(last, -2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, "Δεν μπόρεσε να γίνει σύνδεση στον WMS server.");
    EXPECT_EQ(shown[0].Kind, TMsgKind::Error);
    EXPECT_EQ(layer.Count(), 0) << "the auxiliary rectangle is deleted";
}

TEST_F(DrawingLine, CloneCopiesVerticesAndAttributes)
{
    TDrawingLine* l = Line({{1, 2}, {3, 4}}, true);
    l->Items[0]->SetBulge(0.5);
    l->Color = 0x112233;
    l->ContourClipping = true;
    std::unique_ptr<TCloneable> c = l->CloneObject(nullptr);
    auto* copy = dynamic_cast<TDrawingLine*>(c.get());
    ASSERT_TRUE(copy);
    ExpectPoints(Points(*copy), {{1, 2}, {3, 4}});
    EXPECT_EQ(copy->Items[0]->bulge(), 0.5);
    EXPECT_EQ(copy->Items[0]->Owner, copy);
    EXPECT_EQ(copy->Color, 0x112233);
    EXPECT_TRUE(copy->Closed);
    EXPECT_TRUE(copy->ContourClipping);
    EXPECT_EQ(l->ObjectIdentifier(), "Drawing line");
}
