// The insertion and editing protocol of ground lines, grade lines, flags
// and mandatory points in a profile view, with picking and snapping.
#include "profile/model/pi_flag.h"
#include "profile_test_view.h"

#include "core/error.h"
#include "document/undo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

// Makes a station for each elevation besides the point, so it suits the first ground line of a
// profile. Later lines must add points alone, or the stations would outnumber the points of the
// lines before them.
TMhkoLine* FirstGround(TLse& lse, const std::vector<double>& ys, double step = 10)
{
    TMhkoLine* line = lse.NewMLine();
    for (size_t i = 0; i < ys.size(); ++i) {
        lse.NewSection(-1)->x = step * static_cast<double>(i);
        line->Addpoint(-1, ys[i], true);
    }
    return line;
}

// Each triple is station, elevation and radius. The radius is written straight to the field after
// the PI is added, so CalcAllPIs has to come last for the curves to take it in.
TPolyLine* Grade(TLse& lse, const std::vector<std::array<double, 3>>& pis)
{
    TPolyLine* line = lse.NewPLine();
    for (const auto& p : pis)
        line->Addpoint(-1, p[0], p[1])->_ArcRadius = p[2];
    line->CalcAllPIs();
    return line;
}

}  // namespace

TEST(GroundLineEditing, CopyModeLiftsTheSourceToTheClickedElevation)
{
    TProfileInView p;
    FirstGround(*p.Lse, {97, 98, 99.5, 96, 95});
    TMhkoLine* copy = p.Lse->NewMLine();
    p.View->CurrentData.PreState = 0;
    EXPECT_EQ(p.Start(*copy, 4), -3);
    // The source has 97 at station 0 and the click is at 100, so the whole line is lifted by 3.
    // One click completes the copy and returns 0, where point-by-point insertion returns 2 and
    // goes on.
    EXPECT_EQ(copy->PreInsert(0, 100, true), 0);
    ASSERT_EQ(copy->Points.Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(copy->Points[i]->y, p.Lse->MLines[0]->Points[i]->y + 3) << i;
    EXPECT_EQ(copy->PreDone(), -3);
    // The copy lies on the stations that exist already; none is added.
    EXPECT_EQ(p.Lse->SectionsCount(), 5);
}

TEST(GroundLineEditing, EndingASecondLineEarlyPadsItWithInvalidPoints)
{
    TProfileInView p;
    FirstGround(*p.Lse, {1, 2, 3, 4, 5});
    TMhkoLine* line = p.Lse->NewMLine();
    ASSERT_EQ(p.Start(*line, 0), -3);
    EXPECT_EQ(line->PreInsert(0, 10, true), 2);
    EXPECT_EQ(line->PreInsert(10, 11, true), 2);
    EXPECT_EQ(line->PreDone(), -3);
    // A line has one point per station, matched by index. Two clicks leave three of the five
    // stations without a point, and these repeat the last elevation, 11, but are marked invalid so
    // that they do not count as measured ground.
    ASSERT_EQ(line->Points.Count(), 5);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(line->Points[i]->y, 11);
        EXPECT_FALSE(line->Points[i]->Valid);
    }
    // A new line ended without a click is deleted.
    TMhkoLine* empty = p.Lse->NewMLine();
    ASSERT_EQ(p.Start(*empty, 0), -3);
    EXPECT_EQ(empty->PreDone(), -2);
}

TEST(GroundLineEditing, FirstLineMakesStationsAndMovesThemWithinItsNeighbours)
{
    TProfileInView p;
    TMhkoLine* line = p.Lse->NewMLine();
    ASSERT_EQ(p.Start(*line, 0), -3);
    line->PreInsert(0, 100, true);
    // A click at or behind the current point is not refused but moved 0.001 past it, so stations
    // keep rising: after the point at 0 this one lands at 0.001.
    line->PreInsert(-5, 101, true);  // not beyond the current point
    line->PreInsert(20, 102, true);
    EXPECT_EQ(line->PreDone(), -3);
    ASSERT_EQ(p.Lse->SectionsCount(), 3);
    EXPECT_DOUBLE_EQ(p.Lse->Sections[1]->x, 0.001);
    EXPECT_EQ(p.Lse->Sections[2]->Name, "2");
    TMhkoLine* other = p.Lse->NewMLine();
    for (int i = 0; i < 3; ++i)
        other->Addpoint(-1, 50, true);
    // Moving the current line's point past its neighbour stops 0.001 before it.
    p.View->SetCurrentItem(line);
    // Item is the index of the point to move and must be set before PreCreate(1) starts the move.
    p.View->CurrentData.Item = 1;
    ASSERT_EQ(line->PreCreate(1), -4);
    EXPECT_EQ(line->PreInsert(30, 104, true), 0);
    line->PreDone();
    EXPECT_DOUBLE_EQ(p.Lse->Sections[1]->x, 19.999);
    // Ground points hold no station of their own; GetPointX reads the shared station, so moving it
    // for one line moves it for the others too.
    EXPECT_EQ(other->GetPointX(1), 19.999);
    // A line that is not current keeps its stations.
    p.View->SetCurrentItem(other);
    p.View->CurrentData.Item = 1;
    ASSERT_EQ(other->PreCreate(1), -4);
    // Here other is the view's current item, and that alone does not let it move a station: the 5
    // is ignored and the elevation 55 is taken.
    other->PreInsert(5, 55, true);
    other->PreDone();
    EXPECT_DOUBLE_EQ(p.Lse->Sections[1]->x, 19.999);
    EXPECT_EQ(other->Points[1]->y, 55);
}

TEST(GroundLineEditing, PickingSnappingAndTheModesThatDrawWithOffsets)
{
    TProfileInView p;
    TMhkoLine* line = FirstGround(*p.Lse, {100, 102, 101, 103});
    TFloatData fd;
    EXPECT_NEAR(line->DistFromItem(10.5, 102.5, fd), std::hypot(0.5, 0.5), 1e-12);
    // The last station is at 30, so nothing is in reach; 1e100 stands for no hit.
    EXPECT_EQ(line->DistFromItem(100, 100, fd), 1e100);
    // The first pick selects the point and returns false; a second pick on the same point returns
    // true, because it was selected already.
    EXPECT_FALSE(line->SelectItemAt(20.2, 101.1));
    EXPECT_EQ(p.View->CurrentData.Item, 2);
    EXPECT_TRUE(line->SelectItemAt(20.2, 101.1));
    double sx = 0, sy = 0;
    int res = 0;
    EXPECT_GE(line->SnapOnItem(15, 101.3, sx, sy, res), 0);
    EXPECT_EQ(res, 151);
    // From (10, 102) the probe is offset by (5, -0.7) and the side runs (10, -1), so t = 50.7 /
    // 101, about 0.502, and the foot is near (15.02, 101.50).
    const double t = (5 * 10 + -0.7 * -1) / 101.0;  // the foot on the side from (10, 102) to (20, 101)
    EXPECT_NEAR(sx, 10 + 10 * t, 1e-12);
    EXPECT_NEAR(sy, 102 - t, 1e-12);
    EXPECT_EQ(line->SnapOnItem(15, 110, sx, sy, res), -98765);
    EXPECT_EQ(res, 150);
    // Outside mode 1 there is no offset to give. The second argument chooses the outcome: true
    // yields 0, false throws. In mode 1 the station's dy comes back.
    EXPECT_EQ(line->SectionDy(1, true), 0);
    EXPECT_THROW(line->SectionDy(1, false), EVialtroError);
    p.Lse->Sections[1]->dy = 4;
    p.Lse->LseMode = 1;
    EXPECT_EQ(line->SectionDy(1, false), 4);
    p.Lse->LseMode = 2;
    EXPECT_EQ(line->SectionDy(1, true), 0);
    EXPECT_THROW(line->SectionDy(1, false), EVialtroError);
}

TEST(GroundLineEditing, TranslateKeepsInvalidPointsInvalid)
{
    TLse lse;
    TMhkoLine* line = FirstGround(lse, {1, 2, 3});
    line->Points[1]->Valid = false;
    line->Translate(0, 2, 0);
    EXPECT_EQ(line->Points[0]->y, 3);
    // The shift applies to invalid points as well, so 2 becomes 4 while the mark stays. A line
    // counts as empty when none of its points is valid, however many it holds.
    EXPECT_EQ(line->Points[1]->y, 4);
    EXPECT_FALSE(line->Points[1]->Valid);
    EXPECT_TRUE(line->Points[2]->Valid);
    EXPECT_FALSE(line->isEmptyLine());
    line->Points[0]->Valid = line->Points[2]->Valid = false;
    EXPECT_TRUE(line->isEmptyLine());
}

TEST(GradeLineEditing, NewLinePIsAndTheEmptyLineThatIsDeleted)
{
    TProfileInView p;
    TPolyLine* line = p.Lse->NewPLine();
    ASSERT_EQ(p.Start(*line, 0), -3);
    // Ending without a click gives -2, the answer that asks for the line's deletion; with PIs
    // placed the same call gives -3.
    EXPECT_EQ(line->PreDone(), -2);
    ASSERT_EQ(p.Start(*line, 0), -3);
    EXPECT_EQ(line->PreInsert(0, 100, true), 2);
    EXPECT_EQ(line->PreInsert(-3, 101, true), 2);  // at or before the selected PI
    EXPECT_EQ(line->PreInsert(100, 102, true), 2);
    EXPECT_EQ(line->PreDone(), -3);
    ASSERT_EQ(line->PIList.Count(), 3);
    EXPECT_DOUBLE_EQ(line->PIList[1]->x, 0.001);
    EXPECT_EQ(line->ActivePoint, 2);
    EXPECT_EQ(line->Curve.Count(), 4);
}

TEST(GradeLineEditing, InsertingBeforeAndAfterTheSelectedPI)
{
    TProfileInView p;
    TPolyLine* line = Grade(*p.Lse, {{{0, 100, 0}}, {{100, 101, 0}}, {{200, 100, 0}}});
    p.View->SetCurrentItem(line);
    p.View->CurrentData.Item = 1;
    ASSERT_EQ(line->PreCreate(2), -4);
    // Mode 2 puts a new PI before the selected one, and the next click goes before the PI just
    // made. Clicking 60 and then 50 therefore gives 0, 50, 60, 100, 200.
    line->PreInsert(60, 1, true);
    line->PreInsert(50, 2, true);
    line->PreDone();
    ASSERT_EQ(line->PIList.Count(), 5);
    EXPECT_EQ(line->PIList[1]->x, 50);
    EXPECT_EQ(line->PIList[2]->x, 60);
    // Index 2 is now the PI at 60. Mode 3 inserts after it and goes on from the new PI, so 70 and
    // 80 are clicked in rising order.
    p.View->CurrentData.Item = 2;
    ASSERT_EQ(line->PreCreate(3), -4);
    line->PreInsert(70, 3, true);
    line->PreInsert(80, 4, true);
    line->PreDone();
    ASSERT_EQ(line->PIList.Count(), 7);
    EXPECT_EQ(line->PIList[3]->x, 70);
    EXPECT_EQ(line->PIList[4]->x, 80);
}

TEST(GradeLineEditing, DraggingACurveEndSetsTheRadius)
{
    TProfileInView p;
    TPolyLine* line = Grade(*p.Lse, {{{0, 100, 0}}, {{200, 106, 5000}}, {{400, 102, 0}}});
    // The curve end for radius 5000, near station 325, is kept before the radius drops to 300.
    // Dragging the end back there must give 5000 again, which checks that the radius is the
    // inverse of the curve end.
    const double e2 = line->PIList[1]->_ArcE2X;
    p.View->SetCurrentItem(line);
    p.View->CurrentData.Item = 1;
    // SelMode tells what of the PI is dragged: 11 is the curve's end handle, -10 the PI itself.
    p.View->CurrentData.SelMode = 11;
    line->PIList[1]->_ArcRadius = 300;
    line->CalcAllPIs();
    ASSERT_EQ(line->PreCreate(1), -4);
    // The elevation passed is 0: for a curve end the station alone decides.
    EXPECT_EQ(line->PreInsert(e2, 0, true), 0);
    line->PreDone();
    EXPECT_NEAR(line->PIList[1]->Radius(), 5000, 1e-6);
    // An end at the PI's own station leaves no tangent length, hence radius 0.
    EXPECT_EQ(line->RadiusFromCurveEnd(1, 200), 0);
    // Moving the selected PI past its neighbour stops short of it.
    p.View->CurrentData.SelMode = -10;
    ASSERT_EQ(line->PreCreate(1), -4);
    line->PreInsert(500, 104, true);
    line->PreDone();
    EXPECT_DOUBLE_EQ(line->PIList[1]->x, 399.999);
    EXPECT_EQ(line->PIList[1]->y, 104);
}

TEST(GradeLineEditing, PickingPIsHandlesAndSides)
{
    TProfileInView p;
    TPolyLine* line = Grade(*p.Lse, {{{0, 100, 0}}, {{200, 106, 5000}}, {{400, 102, 0}}});
    TFloatData fd;
    EXPECT_NEAR(line->DistFromItem(200.3, 106.4, fd), 0.5, 1e-12);
    // The side is at 103 above station 100, so the probe is 0.2 over it vertically; the factor 200
    // / hypot(200, 6) turns this into the distance at right angles.
    EXPECT_NEAR(line->DistFromItem(100, 103.2, fd), std::abs(0.2 * 200 / std::hypot(200, 6)), 1e-9);
    EXPECT_EQ(line->DistFromItem(100, 110, fd), 1e100);
    EXPECT_FALSE(line->SelectItemAt(200.2, 106));
    EXPECT_EQ(p.View->CurrentData.SelMode, -10);
    EXPECT_EQ(p.View->CurrentData.Item, 1);
    EXPECT_TRUE(line->SelectItemAt(200.2, 106));
    EXPECT_FALSE(line->SelectItemAt(300, 103));
    // A side is known by the PI at its far end: the one between PIs 1 and 2 gives 2.
    EXPECT_EQ(p.View->CurrentData.Item, 2);
    // Snapping: the ends first, then the finished line or the polygon.
    double sx = 0, sy = 0;
    int res = 0;
    line->SnapMode = 2;
    EXPECT_NEAR(line->SnapOnItem(0.5, 100.2, sx, sy, res), std::hypot(0.5, 0.2), 1e-12);
    EXPECT_EQ(res, 152);
    double y = 0;
    line->Curve.YatX(150, y);
    // The distance to the curve is taken vertically. At right angles to the slope of about 1.5 %
    // it would be some 0.00003 shorter, more than the tolerance allows.
    EXPECT_NEAR(line->SnapOnItem(150, y + 0.3, sx, sy, res), 0.3, 1e-9);
    EXPECT_EQ(res, 151);
    line->SnapMode = 1;
    // SnapMode 1 works on the PI polygon, so the PI at (200, 106) is found although the curve
    // passes about 1.56 below it.
    EXPECT_GE(line->SnapOnItem(199.5, 105.8, sx, sy, res), 0);
    EXPECT_EQ(res, 152);
    EXPECT_EQ(sx, 200);
    line->SnapMode = 0;
    EXPECT_EQ(line->SnapOnItem(199.5, 105.8, sx, sy, res), -98765);
    EXPECT_EQ(res, 150);
}

TEST(MandatoryPoints, DraggedPISnapsSoTheGradeLinePassesThroughThePoint)
{
    struct TRow {
        double fX;
        bool snaps;
    };
    // Near the dragged PI the line follows it closely and the snap
    // converges; near the fixed end it follows a hundredth of each step and
    // 100 rounds do not get there.
    for (const TRow& row : {TRow{190, true}, TRow{398, false}}) {
        // At 398 the line rises by (400 - 398) / 200 of the PI's lift. Closing a hundredth of the
        // gap in each round leaves 0.99 to the power 100, about 0.37 of the 0.5, far above the
        // 0.0005 wanted.
        SCOPED_TRACE(row.fX);
        TProfileInView p;
        TPolyLine* line = Grade(*p.Lse, {{{0, 100, 0}}, {{200, 106, 2000}}, {{400, 102, 0}}});
        // The snap tries its positions on PrePolyLine, which is read again below, so the copy must
        // be filled before snapping.
        line->CopyToPrePolyLine();
        p.View->SetCurrentItem(line);
        p.View->CurrentData.Item = 1;
        double y = 0;
        line->Curve.YatX(row.fX, y);
        TMandatoryPoint* point = p.Lse->MandatoryPoints.Add(row.fX, y + 0.5);
        EXPECT_TRUE(point->NearLimits(0, 0, 1));
        double sx = 0, sy = 0;
        int res = 0;
        const double d = point->SnapOnItem(200, 106, sx, sy, res);
        if (row.snaps) {
            EXPECT_EQ(res, 152);
            ASSERT_GE(p.Lse->PrePolyLine->Curve.YatX(row.fX, y), 0);
            EXPECT_LE(std::abs(y - point->fY), 0.0005);
            EXPECT_NEAR(d, std::hypot(sx - 200, sy - 106), 1e-12);
            // The PI is shifted in elevation alone, so the returned distance is the height it was
            // lifted.
            EXPECT_EQ(sx, 200);
        } else {
            EXPECT_EQ(res, 150);
            EXPECT_EQ(d, -98765);
        }
    }
}

TEST(MandatoryPoints, PlacingMovingAndTheModesItRefuses)
{
    TProfileInView p;
    TMandatoryPoint* point = p.Lse->MandatoryPoints.Add(10, 5);
    EXPECT_THROW(p.Start(*point, 0), EVialtroError);
    // PreDone closes the refused start before the next one is tried.
    point->PreDone();
    EXPECT_THROW(p.Start(*point, 3), EVialtroError);
    point->PreDone();
    ASSERT_EQ(p.Start(*point, 2), -4);
    // The false marks a mouse move without a click: the position goes to PreX for the preview and
    // fX is left alone.
    EXPECT_EQ(point->PreInsert(12, 6, false), -4);
    EXPECT_EQ(point->PreX, 12);
    EXPECT_EQ(point->PreDone(), -1);
    EXPECT_EQ(point->fX, 10);  // a move without a click changes nothing
    ASSERT_EQ(p.Start(*point, 1), -3);
    EXPECT_EQ(point->PreDone(), -2);
    ASSERT_EQ(p.Start(*point, 2), -4);
    EXPECT_EQ(point->PreInsert(12, 6, true), 0);
    EXPECT_EQ(point->PreDone(), 0);
    EXPECT_EQ(point->fX, 12);
    double sx = 0, sy = 0;
    int res = 0;
    p.View->SetCurrentItem(point);
    EXPECT_NEAR(point->SnapOnItem(12.5, 6.5, sx, sy, res), std::hypot(0.5, 0.5), 1e-12);
    EXPECT_EQ(res, 152);
    point->fCaption = "Κ1";
    EXPECT_EQ(point->ObjectName(false, {}), "Υπ. σημείο (Κ1)");
}

TEST(PIFlags, FlagFollowsItsPIAndMovesByItsOffsets)
{
    TProfileInView p;
    TPolyLine* line = Grade(*p.Lse, {{{0, 100, 0}}, {{200, 106, 0}}, {{400, 102, 0}}});
    TPIFlag& flag = *line->PIList[1]->Flag;
    flag._dy = 5;
    EXPECT_EQ(flag.y(), 111);
    line->PIList[1]->SetX(210);
    line->PIList[1]->SetY(107);
    EXPECT_EQ(flag.x(), 210);
    EXPECT_EQ(flag.y(), 112);
    // Setting the flag's station changes its offset, 215 - 210 = 5, and not the PI.
    flag.SetX(215);
    EXPECT_EQ(flag._dx, 5);
    EXPECT_EQ(line->PIList[1]->x, 210);
    p.Lse->FlagRx = 3;
    p.Lse->FlagRy = 2;
    TFloatData fd;
    flag.isPrintable = false;  // still found
    EXPECT_NEAR(flag.DistFromItem(216, 113, fd), 1.0 / 3, 1e-12);
    // With the flag's centre at 215 and FlagRx 3, a probe at 219 is outside and the distance is
    // infinite.
    EXPECT_TRUE(std::isinf(flag.DistFromItem(219, 113, fd)));
    // Moved with the mouse in the print-pages mode.
    ASSERT_EQ(p.Start(flag, 1), -4);
    // The offsets are taken from the PI at (210, 107): 220 - 210 = 10 and 120 - 107 = 13.
    flag.PreInsert(220, 120, true);
    EXPECT_EQ(flag.PreDone(), -4);
    EXPECT_EQ(flag._dx, 10);
    EXPECT_EQ(flag._dy, 13);
    line->AllignFlags(flalMode::KmH, 0, 150);
    EXPECT_EQ(flag._dx, 0);
    EXPECT_EQ(flag.y(), 150);
}

TEST(ProfileUndo, EditOfAGradeLineComesBackWholeFromTheProfilesHistory)
{
    TProfileInView p;
    TPolyLine* line = Grade(*p.Lse, {{{0, 100, 0}}, {{100, 104, 800}}, {{200, 101, 0}}});
    line->PIList[1]->isBreak = true;
    line->PIList[1]->Flag->_dy = 7;
    ASSERT_EQ(line->GetUndo(), p.Lse->LseUndo.get());
    TUndo& undo = *p.Lse->LseUndo;
    undo.NewBlock("Μετακίνηση");
    // A modification is recorded before the change, since the action has to keep the old state; a
    // creation, further down, is recorded once the line exists.
    undo.AddAction(atModified, line);
    undo.BlockDone();
    line->PIList[1]->SetY(110);
    line->PIList[1]->isBreak = false;
    line->PIList[1]->Flag->_dy = 1;
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(line->PIList[1]->y, 104);
    EXPECT_TRUE(line->PIList[1]->isBreak);
    EXPECT_EQ(line->PIList[1]->Flag->_dy, 7);
    double y = 0;
    ASSERT_GE(line->Curve.YatX(100, y), 0);
    // The curve is usable straight after undo. With radius 800 it passes about 0.5 below the PI at
    // 104.
    EXPECT_LT(y, 104);
    ASSERT_TRUE(undo.RedoAction());
    EXPECT_EQ(line->PIList[1]->y, 110);
    // A grade line created and undone leaves the profile.
    undo.NewBlock("Νέα");
    TPolyLine* added = Grade(*p.Lse, {{{0, 90, 0}}, {{50, 91, 0}}});
    undo.AddAction(atCreated, added);
    undo.BlockDone();
    ASSERT_EQ(p.Lse->PLines.Count(), 2);
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(p.Lse->PLines.Count(), 1);
    EXPECT_EQ(p.Lse->Tex(), line);
}
