// The small value classes of a profile and their lookups: stations, ground
// points, vertical PIs, curve points and line styles, with their records.
#include "profile/model/lse.h"
#include "profile/model/lse_stations_state.h"
#include "profile/model/pi_flag.h"
#include "profile_test_support.h"

#include "core/my_ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

// Builds a ground line from (station, elevation) pairs. Only the first line of a profile creates
// stations; a later line takes its points by index and ignores the x of its pairs, so it must be
// given as many pairs, in the same order, as there are stations.
TMhkoLine* GroundLine(TLse& lse, const std::vector<std::pair<double, double>>& points)
{
    TMhkoLine* line = lse.NewMLine();
    const bool first = lse.MLines.Count() == 1;
    for (auto [x, y] : points) {
        if (first)
            lse.NewSection(-1)->x = x;
        line->Addpoint(-1, y, true);
    }
    return line;
}

// Gives every PI the same radius, the two end ones too. The radius is set on the PI that Addpoint
// returns, so CalcAllPIs has to come last, when all positions and radii are in place.
TPolyLine* GradeLine(TLse& lse, const std::vector<std::pair<double, double>>& pis, double r = 0)
{
    TPolyLine* line = lse.NewPLine();
    for (auto [x, y] : pis)
        line->Addpoint(-1, x, y)->_ArcRadius = r;
    line->CalcAllPIs();
    return line;
}

}  // namespace

TEST(ProfileLookups, TangentPolygonToleranceAtItsEnds)
{
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100}, {100, 102}});
    double y = 0;
    // The tangent is carried on past its last PI within a small tolerance: 100 + 0.02 × 100.0004 =
    // 102.000008. At 0.0006 beyond the end the station is refused, and y is overwritten with
    // -98765 instead of keeping the old answer.
    EXPECT_EQ(line->PIList.YatX(100.0004, y), 1);
    EXPECT_NEAR(y, 102.000008, 1e-9);
    EXPECT_EQ(line->PIList.YatX(100.0006, y), -1);
    EXPECT_EQ(y, -98765);
    // Lengths are measured along the slope, not horizontally: half of the tangent is hypot(50, 1).
    // A station beyond the last PI gets the full length, hypot(100, 2), with no extrapolation.
    EXPECT_NEAR(line->PIList.LengthAtX(50), std::hypot(50, 1), 1e-9);
    EXPECT_NEAR(line->PIList.LengthAtX(500), std::hypot(100, 2), 1e-9);
}

TEST(ProfileLookups, CoincidentStationsAnswerTheRightPointInsteadOfDividingByZero)
{
    TLse lse;
    TPolyLine* line = lse.NewPLine();
    line->Addpoint(-1, 10, 101);
    line->Addpoint(-1, 10, 105);  // not recomputed: the two PIs coincide
    line->Addpoint(-1, 20, 106);
    double y = 0;
    // The station is 0.0002 before both PIs at 10, inside the tolerance, where interpolating
    // between them would divide by a zero width. The second PI's elevation is taken, so the length
    // runs from (10, 101) to (9.9998, 105): 0.0002 across and 4 up.
    EXPECT_EQ(line->PIList.YatX(9.9998, y), 1);
    EXPECT_EQ(y, 105);
    EXPECT_EQ(line->PIList.LengthAtX(9.9998), std::hypot(0.0002, 4));
    // Two stations at 5 carry 51 and 52. Which of them answers is left open; the lookup has to
    // succeed with a finite elevation.
    GroundLine(lse, {{0, 50}, {5, 51}, {5, 52}, {9, 53}});
    EXPECT_GE(lse.Fys()->Points.YatX(5, y), 0);
    EXPECT_TRUE(std::isfinite(y));
}

TEST(ProfileLookups, GroundElevationsAndStationIntervals)
{
    TLse lse;
    TMhkoLine* line = GroundLine(lse, {{0, 100}});
    double y = 7;
    // A single point makes no interval, so the lookup fails. Unlike the PI list's YatX, a failed
    // ground lookup here leaves y alone, which the starting value 7 makes visible.
    EXPECT_EQ(line->Points.YatX(0, y), -1);
    EXPECT_EQ(y, 7);  // left as it was
    // SectionAfter gives the index of the first station strictly beyond x, or -1 when there is
    // none. That is why asking at 0, exactly on the only station, already finds nothing.
    EXPECT_EQ(lse.Sections.SectionAfter(-1), 0);
    EXPECT_EQ(lse.Sections.SectionAfter(0), -1);
    EXPECT_EQ(lse.Sections.SectionAfter(1), -1);
    // The ground now runs 100, 104, 102, 103 at stations 0, 10, 20, 30, so 15 lies midway between
    // 104 and 102 and gives 103, and 2.5 gives 100 + 4 × 0.25 = 101.
    for (auto [x, h] : {std::pair{10.0, 104.0}, {20.0, 102.0}, {30.0, 103.0}}) {
        lse.NewSection(-1)->x = x;
        line->Addpoint(-1, h, true);
    }
    // Lookups at increasing stations and then back, through the kept index.
    for (auto [x, expected] : {std::pair{5.0, 102.0}, {15.0, 103.0}, {25.0, 102.5}, {30.0, 103.0}, {2.5, 101.0}}) {
        ASSERT_GE(line->Points.YatX(x, y), 1) << x;
        EXPECT_DOUBLE_EQ(y, expected) << x;
    }
    EXPECT_EQ(line->Points.YatX(31, y), -1);
    EXPECT_EQ(lse.Sections.SectionAfter(15), 2);
    EXPECT_EQ(lse.Sections.SectionAfter(31), -1);
    lse.Sections[1]->dy = 1;
    lse.Sections[3]->dy = 3;
    // A station 0.0004 short of 10 gets exactly the 1 set there, and one far past the end gets the
    // last station's 3. With no stations at all the answer is -98765.
    EXPECT_EQ(lse.Sections.SectionDy(9.9996), 1);
    EXPECT_EQ(lse.Sections.SectionDy(100), 3);
    TSectionList empty;
    EXPECT_EQ(empty.SectionDy(0), -98765);
}

TEST(ProfileLookups, GradeLineSlopeAtTheEndsAndOutside)
{
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100}, {100, 102}, {200, 101}});
    double slope = 7;
    // Slopes come in per cent by default: 2 m over 100 m reads 2. With the third argument true
    // they come in per mille, so the second tangent, falling 1 m over 100 m, reads -10.
    EXPECT_EQ(line->Curve.SlopeAtX(0, slope), 1);
    EXPECT_NEAR(slope, 2, 1e-6);
    EXPECT_EQ(line->Curve.SlopeAtX(200, slope, true), 1);
    EXPECT_NEAR(slope, -10, 1e-6);
    // Outside the line the slope is reset to 0, not to the -98765 that elevation lookups use, so a
    // caller has to look at the return value to tell this from level ground.
    EXPECT_EQ(line->Curve.SlopeAtX(300, slope), -1);
    EXPECT_EQ(slope, 0);
}

TEST(ProfileLookups, ArcPieceWithCoincidingEndsTakesTheLowerIntersection)
{
    TCurvePointList curve;
    auto a = std::make_unique<TCurvePoint>();
    a->x = 10, a->y = 5;
    curve.Add(std::move(a));
    auto b = std::make_unique<TCurvePoint>();
    // Both ends of the piece are at (10, 5) on a circle of radius 5 around (10, 0). With no width
    // to interpolate over, the circle is cut at the station, giving about +5 and -5, and the lower
    // one is expected.
    b->x = 10, b->y = 5, b->isArc = true, b->cx = 10, b->cy = 0, b->Radious = 5;
    curve.Add(std::move(b));
    double y = 0;
    EXPECT_EQ(curve.YatX(10.0002, y), 1);
    EXPECT_NEAR(y, -5, 1e-6);
    // Around x = 100 the radius 5 covers only 95 to 105, so a vertical at 10.0002 misses the
    // circle. The point is edited in place, hence the call to Changed() before the next lookup.
    // The failure also resets the kept index to -1.
    curve[1]->cx = 100;  // the circle does not reach the station
    curve.Changed();
    EXPECT_EQ(curve.YatX(10.0002, y), -1);
    EXPECT_EQ(y, -98765);
    EXPECT_EQ(curve.LastAcquired, -1);
}

namespace {

// The crest of PIs (0, 100), (200, 106) with R 5000, (400, 102): the
// elevation of its tangents and of its circle, from the PIs alone.
struct TCrest {
    // The order of the members matters: line is built inside lse, and v refers to the middle PI of
    // that line, so each initializer needs the member before it. The curve runs from about 75.059
    // to 324.972.
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100}, {200, 106}, {400, 102}}, 5000);
    const TLsePolyPI& v = *line->PIList[1];
    double Elevation(double x) const
    {
        if (x <= v._ArcE1X)
            return 100 + 0.03 * x;
        if (x >= v._ArcE2X)
            return 106 - 0.02 * (x - 200);
        // The centre lies below the road on a crest, so the upper half of the circle is the right
        // one, hence the plus before the root.
        return v._ArcY + std::sqrt(5000.0 * 5000.0 - (x - v._ArcX) * (x - v._ArcX));
    }
};

}  // namespace

// Just past the curve's end the curve piece was tried first, refused the
// station by its circle check and ended the search: no elevation although
// the tangent beyond holds it.
TEST(ProfileLookups, StationsWithinTheToleranceOfACurvesEndsHaveAnElevation)
{
    TCrest c;
    for (double end : {c.v._ArcE1X, c.v._ArcE2X})
        for (double d : {-0.00045, -0.0003, -0.0001, 0.0, 0.0001, 0.0003, 0.00045}) {
            const double x = end + d;
            double y = 0;
            // Clearing the kept index makes each lookup start without a hint from the one before.
            c.line->Curve.LastAcquired = -1;
            ASSERT_GE(c.line->Curve.YatX(x, y), 1) << "end " << end << " + " << d;
            EXPECT_NEAR(y, c.Elevation(x), 1e-7) << "end " << end << " + " << d;
        }
    double y = 0;
    ASSERT_GE(c.line->Curve.YatX(c.v._ArcE2X + 0.0003, y), 1);
    // The curve ends near 324.97188, so the station is 124.97218 past the PI and the tangent gives
    // 106 - 0.02 × 124.97218 = 103.5005563.
    EXPECT_NEAR(y, 103.5005563, 1e-7);
}

// The piece where the last lookup ended once decided the next answer: after
// YatX(250) a station just before the curve's start was refused by the
// curve's circle, while looked up alone it lies on the tangent.
TEST(ProfileLookups, AnAnswerDoesNotDependOnThePreviousLookup)
{
    {
        TCrest c;
        double y = 0;
        // Station 250 lies on the circle, so this lookup leaves the kept index at the arc piece,
        // the state the next lookup has to cope with.
        ASSERT_GE(c.line->Curve.YatX(250, y), 1);
        EXPECT_GE(c.line->Curve.YatX(c.v._ArcE1X - 0.0003, y), 1);
        // The station is about 75.05903, still on the first tangent: 100 + 0.03 × 75.05903 =
        // 102.25177.
        EXPECT_NEAR(y, 102.2517710, 1e-7);
    }
    // Long lines of 40 PIs 100 m apart: curves that fit, with tangents
    // between them, and straight PIs; then curves too large to fit, whose
    // points go back and forth. Stations at random, at every curve point and
    // just beside it, each looked up fresh, in increasing order and shuffled.
    for (const bool fit : {true, false}) {
        TLse lse;
        TPolyLine* line = lse.NewPLine();
        std::mt19937 random(5);
        std::uniform_real_distribution<double> dy(fit ? -3 : -6, fit ? 3 : 6);
        // PIs 3, 10, 17 and so on stay straight; of the others the odd ones get 1500 and the even
        // ones 800 or 4000. A grade change of 0.1 at radius 4000 needs tangents of about 200 m,
        // twice the spacing of the PIs, which is how the second line gets overlapping curves.
        for (int i = 0; i < 40; ++i)
            line->Addpoint(-1, 100.0 * i, 100 + dy(random))->_ArcRadius =
                i % 7 == 3 ? 0 : (i % 2 ? 1500 : (fit ? 800 : 4000));
        line->CalcAllPIs();
        TCurvePointList& curve = line->Curve;
        std::vector<double> xs;
        // The line spans 0 to 3900, so a few random stations fall off either end and the refusals
        // are compared as well.
        std::uniform_real_distribution<double> any(-1, 3901);
        for (int i = 0; i < 5000; ++i)
            xs.push_back(any(random));
        // The offsets fall on both sides of the 0.0005 tolerance: 0.0004 is still within reach of
        // a point, 0.0006 no longer is.
        for (int64_t i = 0; i < curve.Count(); ++i)
            for (double d : {-0.0006, -0.0004, -0.0003, -0.0001, 0.0, 0.0001, 0.0003, 0.0004, 0.0006})
                xs.push_back(curve[i]->x + d);
        struct TAnswer {
            int piece;
            double y;
        };
        // Reference answers, keyed by the exact double. The later passes look up the same values
        // from xs, so each finds its entry, and a station that occurs twice simply stores the same
        // answer again.
        std::map<double, TAnswer> fresh;
        for (double x : xs) {
            curve.LastAcquired = -1;
            double y = 0;
            const int piece = curve.YatX(x, y);
            fresh[x] = {piece, y};
        }
        // Checked only when the curves fit: where they overlap, the PIs give no single elevation
        // to compare with.
        if (fit) {
            // Every station along the line has the elevation of its PIs'
            // tangents and circles.
            const auto elevation = [line](double x) {
                const TLsePolyPointList& pis = line->PIList;
                // Only inner PIs can carry a curve, so the first and last are left out; a station
                // on no arc falls through to the tangents below.
                for (int64_t j = 1; j + 1 < pis.Count(); ++j) {
                    const TLsePolyPI& v = *pis[j];
                    if (v._ArcRadius > 0 && x > v._ArcE1X && x < v._ArcE2X) {
                        const double h = std::sqrt(v._ArcRadius * v._ArcRadius - (x - v._ArcX) * (x - v._ArcX));
                        // A clockwise curve is a crest and uses the upper half of its circle; a
                        // sag uses the lower half.
                        return v.isClockWise ? v._ArcY + h : v._ArcY - h;
                    }
                }
                // Index of the PI that ends the tangent: x = 250 gives 2 + 1 = 3, the tangent from
                // 200 to 300. The clamp serves stations slightly off the ends: -0.0004 would give
                // 0 and 3900.0004 would give 40, and both are moved to an existing tangent.
                const int64_t j = std::clamp<int64_t>(static_cast<int64_t>(std::floor(x / 100)) + 1, 1, 39);
                return pis[j - 1]->y + (pis[j]->y - pis[j - 1]->y) * (x - pis[j - 1]->x) / 100;
            };
            // Near a point too the piece that holds the station answers,
            // not the one before it carried on past its end.
            for (auto [x, a] : fresh) {
                if (x > -0.0005 && x < 3900.0005) {
                    EXPECT_GE(a.piece, 1) << x;
                    EXPECT_NEAR(a.y, elevation(x), 1e-8) << x;
                }
            }
        }
        std::vector<double> increasing = xs;
        std::sort(increasing.begin(), increasing.end());
        std::vector<double> shuffled = xs;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        // The kept index is deliberately not cleared in these passes. Each lookup inherits the
        // piece of the one before, and the shuffled pass starts from where the increasing one
        // stopped.
        for (const auto* order : {&increasing, &shuffled}) {
            int differ = 0;
            for (double x : *order) {
                double y = 0;
                const int piece = curve.YatX(x, y);
                // Piece and elevation are compared exactly: a different piece counts even if it
                // gives nearly the same height. Mismatches are counted so that a failure prints
                // one line and not thousands.
                if (piece != fresh[x].piece || y != fresh[x].y)
                    ++differ;
            }
            EXPECT_EQ(differ, 0) << (fit ? "curves that fit, " : "curves too large, ")
                                 << (order == &increasing ? "increasing" : "shuffled");
        }
    }
}

// A crest that ends exactly where a sag begins: the curve points hold a
// straight piece of no length at the joint. Past the joint that piece, or
// the crest's circle, held the station within the tolerance and answered
// for the sag (the joint's elevation, off by the grade times the distance);
// the sag, whose stations hold it, answers.
TEST(ProfileLookups, PastTheJointOfTouchingCurvesTheLaterCurveAnswers)
{
    for (const double grade : {0.44, 0.05, -0.3}) {
        SCOPED_TRACE(grade);
        const double R1 = 900, R2 = 1400, Jx = 500, Jy = 120;
        // Unit normal of the common grade at the joint. Putting one centre R1 below and the other
        // R2 above along it makes both circles pass through (500, 120) with the same tangent, so
        // the grade has no break there.
        const double nx = -grade / std::hypot(1.0, grade), ny = 1 / std::hypot(1.0, grade);
        const double c1x = Jx - R1 * nx, c1y = Jy - R1 * ny;  // the crest's centre, below
        const double c2x = Jx + R2 * nx, c2y = Jy + R2 * ny;  // the sag's centre, above
        const auto crest = [&](double x) { return c1y + std::sqrt(R1 * R1 - (x - c1x) * (x - c1x)); };
        const auto sag = [&](double x) { return c2y - std::sqrt(R2 * R2 - (x - c2x) * (x - c2x)); };
        TCurvePointList curve;
        // A curve point describes the piece that ends at it, reaching back to the previous point:
        // isArc, the centre and the radius belong to that piece, not to the one that follows.
        const auto add = [&curve](double x, double y, bool arc, double cx, double cy, double r) {
            auto p = std::make_unique<TCurvePoint>();
            p->x = x, p->y = y, p->isArc = arc, p->cx = cx, p->cy = cy, p->Radious = r;
            curve.Add(std::move(p));
        };
        // The first point only opens the line. The crest ends at the second, the piece of no
        // length at the third, and the sag at the fourth.
        add(Jx - 40, crest(Jx - 40), false, 0, 0, 0);
        add(Jx, Jy, true, c1x, c1y, R1);
        add(Jx, Jy, false, 0, 0, 0);
        add(Jx + 40, sag(Jx + 40), true, c2x, c2y, R2);
        for (const double d : {-0.0004, -0.0001, 0.0, 0.0001, 0.0003, 0.00045, 0.001}) {
            for (const int start : {-1, 1, 2, 3}) {
                // Simulates a previous lookup that ended nowhere, on the crest, on the empty piece
                // or on the sag; the answer must be the same for all four.
                curve.LastAcquired = start;
                double y = 0;
                ASSERT_GE(curve.YatX(Jx + d, y), 1) << d;
                // At the joint itself both curves give 120. Past it, staying at the joint's
                // elevation would be off by 0.44 × 0.00045, about 0.0002, at the steepest grade,
                // far more than the 1e-9 allowed.
                EXPECT_NEAR(y, d <= 0 ? crest(Jx + d) : sag(Jx + d), 1e-9) << "joint + " << d;
            }
        }
        // The slope there is the sag's own.
        double slope = 0;
        ASSERT_EQ(curve.SlopeAtX(Jx + 0.003, slope), 1);
        // Reference slope from a central difference, 0.001 to either side of the station. Both
        // samples lie past the joint, so they belong to the sag, and the factor 100 turns the
        // ratio into per cent.
        EXPECT_NEAR(slope, 100 * (sag(Jx + 0.004) - sag(Jx + 0.002)) / 0.002, 1e-5);
    }
}

TEST(ProfileStations, GroundPointMovesItsStationUpToItsNeighbours)
{
    TLse lse;
    TMhkoLine* a = GroundLine(lse, {{0, 1}, {10, 2}, {20, 3}});
    TMhkoLine* b = GroundLine(lse, {{0, 5}, {10, 6}, {20, 7}});
    // Moving the middle point to 25 would pass the station at 20, so it stops at 20. The end
    // stations below have no neighbour on their outer side and go as far as asked.
    a->SetPointX(1, 25);
    EXPECT_EQ(lse.Sections[1]->x, 20);
    EXPECT_EQ(b->GetPointX(1), 20);  // every line moves with the station
    a->SetPointX(0, -1000);
    EXPECT_EQ(lse.Sections[0]->x, -1000);
    a->SetPointX(2, 1e6);
    EXPECT_EQ(lse.Sections[2]->x, 1e6);
    // SetPointXS takes a chainage in place of x but obeys the same limit: -5000 stops at the -1000
    // of station 0.
    b->SetPointXS(1, -5000);  // below the chainage of station 0
    EXPECT_EQ(lse.Sections[1]->x, -1000);
    EXPECT_EQ(b->GetPointXS(1), -1000);
    // The point is first made invalid, to show that giving it an elevation also turns it valid
    // again.
    a->Points[1]->y = -1;
    a->Points[1]->Valid = false;
    a->SetPointY(1, 4);
    EXPECT_TRUE(a->Points[1]->Valid);
    EXPECT_EQ(a->GetPointX(3), Undefined);
    a->SetPointX(3, 7);  // no such point: nothing moves
    EXPECT_EQ(lse.Sections[2]->x, 1e6);
}

// A ground point knows neither its line nor its index: the points of a
// line's copy and those brought back by the history answer through the line
// that holds them, at their own stations, and a new elevation marks that
// line's limits alone.
TEST(ProfileStations, AGroundPointAnswersThroughTheLineThatHoldsIt)
{
    TLse lse;
    TMhkoLine* a = GroundLine(lse, {{0, 1}, {10, 2}, {20, 3}});
    TMhkoLine* b = GroundLine(lse, {{0, 5}, {10, 6}, {20, 7}});
    auto copy = a->CloneObject();
    auto& clone = dynamic_cast<TMhkoLine&>(*copy);
    ASSERT_EQ(clone.Points.Count(), 3);
    EXPECT_EQ(clone.GetPointX(2), 20);
    EXPECT_EQ(clone.GetPointY(2), 3);
    clone.SetPointY(2, 30);
    EXPECT_EQ(a->GetPointY(2), 3);  // the copy's points are its own
    double y = 0;
    // The returned 2 is the index of the point that closes the interval from 10 to 20. The
    // elevation is halfway between the copy's own 2 and 30, not the original's 3.
    EXPECT_EQ(clone.Points.YatX(15, y), 2);
    EXPECT_DOUBLE_EQ(y, 16);

    // live works on the profile itself, while kept is a detached snapshot taken before the
    // deletion. Deleting a point of one line removes the station, so the other line loses its
    // point too; kept->CloneObject(live) then copies the snapshot back into the profile.
    TLseStationsState live(&lse);
    const auto kept = live.CloneObject();
    a->DeletePoint(1);
    ASSERT_EQ(b->Points.Count(), 2);
    kept->CloneObject(live);
    ASSERT_EQ(b->Points.Count(), 3);
    for (const TMhkoLine* line : {a, b})
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(line->Points.IndexOf(line->Points[i]), i);
            EXPECT_EQ(line->GetPointX(i), 10.0 * static_cast<double>(i));
        }
    EXPECT_EQ(a->GetPointY(1), 2);
    EXPECT_EQ(b->GetPointY(1), 6);
    // Both marks are cleared first, so that what is seen afterwards comes from SetPointY alone.
    a->SetLimitsInvalidated(false);
    b->SetLimitsInvalidated(false);
    b->SetPointY(1, 9);
    EXPECT_TRUE(b->GetLimitsInvalidated());
    EXPECT_FALSE(a->GetLimitsInvalidated());
}

TEST(ProfileRecords, PIRecordLayoutWithItsFlag)
{
    TLse lse;
    TPolyLine* line = lse.NewPLine();
    TLsePolyPI* pi = line->Addpoint(-1, 12.5, 101.25);
    pi->_ArcRadius = 800;
    pi->OkL = false;
    pi->isBreak = true;
    pi->T = 3;
    pi->d = 0.5;
    pi->Flag->_dx = 2;
    pi->Flag->_dy = 9;
    TTempContainer file;
    const std::string bytes = file.Write([&](TRecordStream& s) { pi->SaveToStream(s); });
    std::string data;
    // Station, elevation and radius come first. The eight values after them are still -98765
    // because the line was never recomputed for this PI.
    for (double v : {12.5, 101.25, 800.0})
        PutDouble(data, v);
    for (int i = 0; i < 8; ++i)
        PutDouble(data, -98765);
    for (uint8_t b : {0, 0, 1, 0, 1})  // OkL, isInterpolation, isBreak, isClockWise, OkR
        PutByte(data, b);
    PutDouble(data, 3);
    PutDouble(data, 0.5);
    std::string flag;
    PutDouble(flag, 2);
    PutDouble(flag, 9);
    PutByte(flag, 1);
    // The flag is written as a record of its own behind the PI's record, not as part of it.
    EXPECT_EQ(bytes, Record(data) + Record(flag));

    TLsePolyPI back(line);
    file.Read([&](TRecordStream& s) { EXPECT_TRUE(back.LoadFromStream(s)); });
    EXPECT_EQ(back.x, 12.5);
    EXPECT_EQ(back.Radius(), 800);
    EXPECT_FALSE(back.OkL);
    EXPECT_TRUE(back.isBreak);
    EXPECT_EQ(back.d, 0.5);
    EXPECT_EQ(back.Flag->_dy, 9);
}

TEST(ProfileRecords, NonFiniteStationsAndRadiiReadAsUndefined)
{
    std::string data;
    // The record stops after three doubles: a NaN station, a good elevation and an infinite
    // radius. Only the two non-finite ones turn into -98765; the elevation between them must
    // survive.
    PutDouble(data, std::numeric_limits<double>::quiet_NaN());
    PutDouble(data, 100);
    PutDouble(data, std::numeric_limits<double>::infinity());
    TTempContainer file;
    file.WriteRaw(Record(data));
    TLse lse;
    TPolyLine* line = lse.NewPLine();
    TLsePolyPI pi(line);
    file.Read([&](TRecordStream& s) { pi.LoadFromStream(s); });
    EXPECT_EQ(pi.x, -98765);
    EXPECT_EQ(pi.y, 100);
    EXPECT_EQ(pi.Radius(), -98765);  // no curve
}

TEST(ProfileRecords, LineHeaderOfAnOlderFileKeepsItsLaterDefaults)
{
    TLineHeader h;
    h.Name = "Έδαφος";
    h.AxisColor = 5;
    h.AxisH = 3;
    h.Horizontal = false;
    h.Height = 0.7;
    TTempContainer file;
    file.Write([&](TRecordStream& s) { h.SaveToStream(s); });
    TLineHeader back;
    // Set to something other than the saved 0.7, so that a stored height would show up; 0.4
    // surviving proves that the record does not carry it.
    back.Height = 0.4;
    file.Read([&](TRecordStream& s) { back.LoadFromStream(s); });
    EXPECT_EQ(back.Name, "Έδαφος");
    EXPECT_EQ(back.AxisColor, 5);
    EXPECT_EQ(back.AxisH, 3);
    EXPECT_FALSE(back.Horizontal);
    EXPECT_EQ(back.Height, 0.4);  // not stored

    // A record that ends after AxisDecs.
    std::string data;
    // The values must follow the stream's order: five texts, the code 7, and so on up to the final
    // 3, which is AxisDecs. Fields after that are absent, so a freshly made header has to show its
    // own defaults for them.
    for (const char* t : {"N", "L", "A", "AL", "Arial"})
        PutText(data, t);
    PutInt(data, 7);
    PutByte(data, 1);
    for (int32_t v : {1, 2, 3})
        PutInt(data, v);
    PutDouble(data, 1);
    PutByte(data, 1);
    PutByte(data, 0);
    PutDouble(data, 0.2);
    PutInt(data, 10);
    PutInt(data, 3);
    file.WriteRaw(Record(data));
    TLineHeader old;
    file.Read([&](TRecordStream& s) { old.LoadFromStream(s); });
    EXPECT_EQ(old.code, 7);
    EXPECT_EQ(old.AxisDecs, 3);
    EXPECT_FALSE(old.PrintLine);
    EXPECT_EQ(old.AxisColor, 16777215);
    EXPECT_EQ(old.AxisH, -98765);
    EXPECT_TRUE(old.Horizontal);
}

TEST(ProfileRecords, LineHeaderIniSectionRoundTrip)
{
    const auto path = std::filesystem::temp_directory_path() / "vialtro-profile-styles.ini";
    // A file left behind by an interrupted run must not feed old values into this one.
    std::filesystem::remove(path);
    TLineHeader h;
    h.code = 33;
    h.Visible = false;
    h.Name = "Κλίσεις";
    h.LTypeFactor = 2.5;
    h.AxisFontSize = 0.3;
    h.AxisOrder = 4;
    h.AxisH = 12;
    TMyIniFile ini(path, "");
    h.SaveToIni(ini, "Slopes");
    TLineHeader back;
    back.LoadFromIni(ini, "Slopes");
    EXPECT_EQ(back.code, 33);
    EXPECT_FALSE(back.Visible);
    EXPECT_EQ(back.Name, "Κλίσεις");
    EXPECT_EQ(back.LTypeFactor, 2.5);
    EXPECT_EQ(back.AxisFontSize, 0.3);
    EXPECT_EQ(back.AxisOrder, 4);
    EXPECT_EQ(back.AxisH, -98765);  // not written
    TLineHeader untouched;
    // The section asked for does not exist, so the header keeps its initial empty name and code
    // -1.
    untouched.LoadFromIni(TMyIniFile(path, "[Other]\nName=x\n"), "Slopes");
    EXPECT_EQ(untouched.Name, "");
    EXPECT_EQ(untouched.code, -1);
    // A decimal comma is accepted, 1,5 being read as 1.5, while text that is no number yields 0.15
    // and not 0.
    TMyIniFile comma(path, "[S]\nLTypeFactor=1,5\nAxisFontSize=x\n");
    untouched.LoadFromIni(comma, "S");
    EXPECT_EQ(untouched.LTypeFactor, 1.5);
    EXPECT_EQ(untouched.AxisFontSize, 0.15);
    std::filesystem::remove(path);
}

TEST(ProfileRecords, UndoCopyOfAGradeLineKeepsBreakPIsAndFlagOffsets)
{
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100}, {50, 103}, {100, 101}}, 400);
    // These are set by hand after the line was computed, so they reach the clone only if they are
    // copied field by field.
    line->PIList[1]->isInterpolation = true;
    line->PIList[1]->isBreak = true;
    line->PIList[1]->Flag->_dx = 4;
    line->PIList[1]->Flag->_dy = 6;
    line->PIList[1]->Flag->isPrintable = false;
    auto copy = line->CloneObject();
    auto& clone = dynamic_cast<TPolyLine&>(*copy);
    ASSERT_EQ(clone.PIList.Count(), 3);
    const TLsePolyPI& pi = *clone.PIList[1];
    EXPECT_TRUE(pi.isInterpolation);
    EXPECT_TRUE(pi.isBreak);
    EXPECT_EQ(pi._ArcE1X, line->PIList[1]->_ArcE1X);
    EXPECT_EQ(pi.Flag->_dx, 4);
    EXPECT_EQ(pi.Flag->_dy, 6);
    EXPECT_FALSE(pi.Flag->isPrintable);
    // The copied flag must belong to the copied PI; pointing back at the original would leave it
    // dangling once that line is gone.
    EXPECT_EQ(pi.Flag->Owner, &pi);
    ASSERT_EQ(clone.Curve.Count(), line->Curve.Count());
    EXPECT_EQ(clone.Curve[2]->cy, line->Curve[2]->cy);
    // The styles stay the clone's own.
    EXPECT_EQ(clone.KoryfesProps.Name, "Πολυγωνική");
}

TEST(ProfileRecords, GradeLineRoundTripKeepsItsStoredCurve)
{
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100}, {50, 103}, {100, 101}}, 400);
    // A value no recomputation could give. Finding 555 after loading shows that the stored curve
    // points are used as they are and not rebuilt from the PIs.
    line->Curve[1]->y = 555;  // no longer matches the PIs
    line->KoryfesProps.Name = "Β";
    TTempContainer file;
    file.Write([&](TRecordStream& s) { line->SaveToStream(s); });
    TPolyLine back(&lse);
    file.Read([&](TRecordStream& s) { back.LoadFromStream(s); });
    ASSERT_EQ(back.PIList.Count(), 3);
    ASSERT_EQ(back.Curve.Count(), line->Curve.Count());
    EXPECT_EQ(back.Curve[1]->y, 555);
    EXPECT_EQ(back.PIList[1]->_ArcX, line->PIList[1]->_ArcX);
    EXPECT_EQ(back.KoryfesProps.Name, "Β");
}

TEST(ProfileRecords, FuzzSeedReadsAsThreeLines)
{
    std::ifstream in(std::filesystem::path(VIALTRO_SOURCE_DIR) / "fuzz/corpus/profile_lines/three_lines",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A seed that cannot be opened gives an empty string; stopping here names the cause, where the
    // reads below would fail less clearly.
    ASSERT_FALSE(bytes.empty());
    TTempContainer file;
    file.WriteRaw(bytes);
    TLse lse;
    TPolyLine* grade = lse.NewPLine();
    TMhkoLine* ground = lse.NewMLine();
    // The seed holds the grade line, the ground line and the mandatory points one after the other,
    // so they have to be read in that order.
    file.Read([&](TRecordStream& s) {
        grade->LoadFromStream(s);
        ground->LoadFromStream(s);
        lse.MandatoryPoints.LoadFromStream(s);
    });
    ASSERT_EQ(grade->PIList.Count(), 3);
    EXPECT_EQ(grade->Curve.Count(), 4);
    EXPECT_EQ(grade->KoryfesProps.Name, "P");
    EXPECT_EQ(grade->RealLengthProps.code, 35);
    ASSERT_EQ(ground->Points.Count(), 4);
    EXPECT_FALSE(ground->Points[2]->Valid);
    ASSERT_EQ(lse.MandatoryPoints.Count(), 2);
    EXPECT_EQ(lse.MandatoryPoints[0]->fCaption, "A");
    EXPECT_FALSE(lse.MandatoryPoints[1]->Visible);
    EXPECT_EQ(lse.MandatoryPoints[1]->fDistFromHorAxis, 2.5);
    EXPECT_EQ(lse.MandatoryPoints.LineHeader.Name, "M");
    // The stored curve answers as the recomputed one does.
    double stored = 0, computed = 0;
    // The stored answer is taken first, since CalcAllPIs replaces the curve it comes from.
    ASSERT_GE(grade->Curve.YatX(150, stored), 0);
    grade->CalcAllPIs();
    ASSERT_GE(grade->Curve.YatX(150, computed), 0);
    EXPECT_NEAR(stored, computed, 1e-4);
}

TEST(ProfileRecords, MandatoryPointListRoundTripAndAStyleFlagOfZero)
{
    TLse lse;
    lse.MandatoryPoints.Add(10, 100)->fCaption = "Κόμβος";
    lse.MandatoryPoints.Add(20, 101)->Visible = false;
    lse.MandatoryPoints.Insert(0, 5, 99);
    // The default caption counts the points, not the position: this one is the third to be made,
    // though it is inserted at the front. The insertion also moves the other two to indexes 1 and
    // 2, where they are checked after reading.
    EXPECT_EQ(lse.MandatoryPoints[0]->fCaption, "Υποχρεωτικό σημείο 3");
    lse.MandatoryPoints.LineHeader.Name = "Μ";
    TTempContainer file;
    file.Write([&](TRecordStream& s) { lse.MandatoryPoints.SaveToStream(s); });
    TMandatoryPointList back(&lse);
    file.Read([&](TRecordStream& s) { back.LoadFromStream(s); });
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back[1]->fCaption, "Κόμβος");
    EXPECT_FALSE(back[2]->Visible);
    EXPECT_EQ(back[2]->fX, 20);
    EXPECT_EQ(back.LineHeader.Name, "Μ");
    std::string data;
    PutInt(data, 0);
    PutByte(data, 0);
    // No points and a style flag of 0, followed by a record of 40 zero bytes. The list must keep
    // its default style name and not take a style from what follows.
    file.WriteRaw(Record(data) + Record(std::string(40, '\0')));
    TMandatoryPointList noStyle(&lse);
    file.Read([&](TRecordStream& s) { noStyle.LoadFromStream(s); });
    EXPECT_EQ(noStyle.Count(), 0);
    EXPECT_EQ(noStyle.LineHeader.Name, "Υποχρεωτικά σημεία");
}
