// The recomputation of a grade line against closed forms of the circular
// vertical curve, the fit checks of neighbouring curves, the minimum radii
// and the break points of a drawing break.
#include "profile/model/lse.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TPI {
    double x, y, r;
};

TPolyLine* GradeLine(TLse& lse, const std::vector<TPI>& pis)
{
    TPolyLine* line = lse.NewPLine();
    for (const TPI& p : pis)
        line->Addpoint(-1, p.x, p.y)->_ArcRadius = p.r;
    line->CalcAllPIs();
    return line;
}

// The circle of radius R tangent to the two grades at V, from the grades'
// angles alone.
struct TClosedForm {
    double E1x, E1y, E2x, E2y, Cx, Cy, t, Radius;
    double YAt(double x, bool crest) const
    {
        const double h = std::sqrt(Radius * Radius - (x - Cx) * (x - Cx));
        return crest ? Cy + h : Cy - h;
    }
};

TClosedForm Circle(double vx, double vy, double g1, double g2, double R)
{
    const double a1 = std::atan(g1), a2 = std::atan(g2);
    const double delta = std::abs(a1 - a2);
    TClosedForm c{};
    c.Radius = R;
    c.t = R * std::tan(delta / 2);
    c.E1x = vx - c.t * std::cos(a1);
    c.E1y = vy - c.t * std::sin(a1);
    c.E2x = vx + c.t * std::cos(a2);
    c.E2y = vy + c.t * std::sin(a2);
    const double side = g1 > g2 ? -1 : 1;  // a crest has its centre below
    c.Cx = c.E1x - side * R * std::sin(a1);
    c.Cy = c.E1y + side * R * std::cos(a1);
    return c;
}

}  // namespace

// One table: the crest of the closed-form example, its mirrored sag and a
// steep symmetric crest where circle and parabola part by a centimetre.
TEST(GradeLineCurve, CircularCurveMatchesClosedForms)
{
    struct TRow {
        double y0, yV, y2, R;
        bool crest;
    };
    const TRow rows[] = {
        {100, 106, 102, 5000, true},
        {100, 94, 98, 5000, false},
        {100, 116, 100, 2000, true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.R);
        TLse lse;
        TPolyLine* line = GradeLine(lse, {{0, row.y0, 300}, {200, row.yV, row.R}, {400, row.y2, 300}});
        const double g1 = (row.yV - row.y0) / 200, g2 = (row.y2 - row.yV) / 200;
        const TClosedForm ref = Circle(200, row.yV, g1, g2, row.R);
        const TLsePolyPI& v = *line->PIList[1];
        EXPECT_NEAR(v._ArcX, ref.Cx, 1e-6);
        EXPECT_NEAR(v._ArcY, ref.Cy, 1e-6);
        EXPECT_NEAR(v._ArcE1X, ref.E1x, 1e-6);
        EXPECT_NEAR(v._ArcE1Y, ref.E1y, 1e-6);
        EXPECT_NEAR(v._ArcE2X, ref.E2x, 1e-6);
        EXPECT_NEAR(v._ArcE2Y, ref.E2y, 1e-6);
        EXPECT_NEAR(std::hypot(v._ArcE1X - 200, v._ArcE1Y - row.yV), ref.t, 1e-6);
        EXPECT_EQ(v.isClockWise, row.crest);
        EXPECT_EQ(line->IsCrest(1), row.crest);
        // The labels are the usual approximations of the parabola.
        EXPECT_NEAR(v.T, row.R / 2 * std::abs(g1 - g2), 1e-9);
        EXPECT_NEAR(v.d, v.T * v.T / (2 * row.R), 1e-9);
        // Elevations on the curve and on both tangents.
        double y = 0;
        for (double x : {ref.E1x + 1, 150.0, 200.0, ref.E2x - 1}) {
            ASSERT_GE(line->Curve.YatX(x, y), 0) << x;
            EXPECT_NEAR(y, ref.YAt(x, row.crest), 1e-6) << x;
        }
        ASSERT_GE(line->Curve.YatX(20, y), 0);
        EXPECT_NEAR(y, row.y0 + g1 * 20, 1e-9);
        ASSERT_GE(line->Curve.YatX(390, y), 0);
        EXPECT_NEAR(y, row.yV + g2 * 190, 1e-9);
        // The turning point of the curve is above (below) its centre.
        double slope = 1;
        ASSERT_EQ(line->Curve.SlopeAtX(ref.Cx, slope), 1);
        EXPECT_NEAR(slope, 0, 1e-6);
        // The circle and the parabola of the same K part by about a centimetre
        // at most.
        const double L = row.R * std::abs(g1 - g2);
        const double parabolaTop = row.yV - (row.crest ? 1 : -1) * L / 8 * std::abs(g1 - g2);
        if (std::abs(g1) == std::abs(g2)) {
            EXPECT_NEAR(ref.YAt(200, row.crest) - parabolaTop, row.crest ? 0.0096 : -0.0096, 1e-3);
        }
    }
}

TEST(GradeLineCurve, ExampleCrestGivesThePublishedFigures)
{
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100, 300}, {200, 106, 5000}, {400, 102, 300}});
    const TLsePolyPI& v = *line->PIList[1];
    EXPECT_NEAR(v._ArcX, 224.99188, 1e-5);
    EXPECT_NEAR(v._ArcY, -4895.49974, 1e-5);
    EXPECT_NEAR(v._ArcE1X, 75.05933, 1e-5);
    EXPECT_NEAR(v._ArcE1Y, 102.25178, 1e-5);
    EXPECT_NEAR(v._ArcE2X, 324.97189, 1e-5);
    EXPECT_NEAR(v._ArcE2Y, 103.50056, 1e-5);
    EXPECT_NEAR(std::hypot(v._ArcE1X - 200, v._ArcE1Y - 106), 124.99688, 1e-5);
    EXPECT_NEAR(v.T, 125.000, 1e-9);
    EXPECT_NEAR(v.d, 1.5625, 1e-9);
    double y = 0;
    ASSERT_EQ(line->Curve.YatX(150, y), 2);
    EXPECT_NEAR(y, 103.93785, 1e-5);
    ASSERT_GE(line->Curve.YatX(224.99188, y), 0);
    EXPECT_NEAR(y, 104.50026, 1e-5);
    // K from the curve's ends: about R / 100.
    EXPECT_NEAR((v._ArcE2X - v._ArcE1X) / (100 * 0.05), 49.98, 0.005);
}

TEST(GradeLineCurve, CurvePointsOfStraightGradesAndShortLines)
{
    TLse lse;
    TPolyLine* straight = GradeLine(lse, {{0, 100, 300}, {100, 101, 300}, {200, 102, 300}});
    ASSERT_EQ(straight->Curve.Count(), 4);
    EXPECT_NEAR(straight->Curve[1]->x, 100, 1e-9);
    EXPECT_NEAR(straight->Curve[2]->x, 100, 1e-9);
    TPolyLine* two = GradeLine(lse, {{0, 100, 300}, {100, 101, 300}});
    EXPECT_EQ(two->Curve.Count(), 2);
    // Radius 0 or below: no curve.
    TPolyLine* none = GradeLine(lse, {{0, 100, 300}, {100, 105, -4}, {200, 100, 300}});
    EXPECT_EQ(none->Curve.Count(), 3);
    EXPECT_TRUE(none->PIList[1]->isClockWise);  // still a crest
}

// A PI between equal grades with a radius of 1e18 to 1e20 m made a circle
// centred that far away: its elevations came out near 1e20 m. A curve that
// cannot be told from its tangents is the straight (the broken line where
// the grades differ in their last digits); a curve of the same radius that
// can is still its circle.
TEST(GradeLineCurve, ACurveIndistinguishableFromItsTangentsAnswersTheStraightsElevations)
{
    const double radii[] = {1e6, 1e18, 1e20, 1e300, std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity()};
    struct TGrades {
        const char* Name;
        double EndY;  // of the PI at 200; the others stand at (0, 100) and (100, 101)
    } grades[] = {{"equal", 102}, {"nearly equal", 102 + 1e-9}, {"nearly equal, the other way", 102 - 1e-10}};
    for (const TGrades& g : grades)
        for (const double r : radii) {
            SCOPED_TRACE(std::string(g.Name) + ", R " + std::to_string(r));
            TLse lse;
            TPolyLine* line = GradeLine(lse, {{0, 100, 0}, {100, 101, r}, {200, g.EndY, 0}});
            for (double x = 0; x <= 200; x += 0.25) {
                // The two grades by hand.
                const double straight = x <= 100 ? 100 + x / 100 : 101 + (g.EndY - 101) * (x - 100) / 100;
                double y = 0;
                ASSERT_GE(line->Curve.YatX(x, y), 0) << x;
                ASSERT_NEAR(y, straight, 1e-6) << x;
            }
            EXPECT_EQ(line->PIList[1]->T, 0);
            EXPECT_EQ(line->PIList[1]->d, 0);
            EXPECT_TRUE(line->PIList[1]->OkL && line->PIList[1]->OkR);
        }
    // Grades that differ: the circle of the closed form.
    TLse lse;
    TPolyLine* crest = GradeLine(lse, {{0, 100, 0}, {100, 101, 1000}, {200, 100, 0}});
    const TClosedForm c = Circle(100, 101, 0.01, -0.01, 1000);
    for (const double x : {92.0, 96.0, 100.0, 104.0, 108.0}) {
        double y = 0;
        ASSERT_GE(crest->Curve.YatX(x, y), 0);
        EXPECT_NEAR(y, c.YAt(x, true), 1e-9) << x;
    }
    EXPECT_NEAR(crest->PIList[1]->T, 10, 1e-9);
}

// Fitting curves of very large radius between grades that differ by
// 1e-6: looked up every millimetre, every station from the first PI to the
// last has an elevation, the circle's by hand inside the curve (a parabola
// in x of curvature (1 + g1²)^1.5 / R from the tangent point: the circle to
// well under a micrometre here) and the grades outside. The side-of-chord
// test of the arc failed by rounding at R 1e9 (152 stations refused),
// 1e8 (18) and 1e7 (1). Sag and crest.
TEST(GradeLineCurve, EveryStationInsideAFlatFittingCurveHasAnElevation)
{
    for (const double endY : {290.001, 289.999})
        for (const double R : {1e7, 1e8, 1e9}) {
            SCOPED_TRACE("end " + std::to_string(endY) + ", R " + std::to_string(R));
            TLse lse;
            TPolyLine* line = GradeLine(lse, {{0, 250, 0}, {1000, 270, R}, {2000, endY, 0}});
            const double g1 = 0.02, g2 = (endY - 270) / 1000;
            const TClosedForm c = Circle(1000, 270, g1, g2, R);
            ASSERT_GT(c.t, 4);
            const double k = std::pow(1 + g1 * g1, 1.5) / R * (g2 > g1 ? 1 : -1);
            int64_t refused = 0;
            double worst = 0;
            for (int64_t mm = 0; mm <= 2000000; ++mm) {
                const double x = static_cast<double>(mm) / 1000;
                double hand = 0;
                if (x <= c.E1x)
                    hand = 250 + g1 * x;
                else if (x >= c.E2x)
                    hand = 270 + g2 * (x - 1000);
                else
                    hand = c.E1y + g1 * (x - c.E1x) + k * (x - c.E1x) * (x - c.E1x) / 2;
                double y = 0;
                if (line->Curve.YatX(x, y) < 0) {
                    ++refused;
                    continue;
                }
                worst = std::max(worst, std::abs(y - hand));
            }
            EXPECT_EQ(refused, 0);
            EXPECT_LT(worst, 1e-6);
        }
}

// The slope of a flat curve at every millimetre is the circle's own tangent,
// the grades' outside it. Read as a difference of elevations two millimetres
// apart it swung by 0.003 % from one station to the next (2.003, 1.997 on a
// curve whose slope goes from 2.0000 to 2.0001 %), the rounding of each
// elevation (1e-7 m at R 1e9) divided by the step. Sag and crest; the
// tangent points themselves, where the circle's tangent is the grade, are
// rows too.
TEST(GradeLineCurve, SlopesInsideAFlatCurveAreTheCirclesTangentNotADifferenceOfRoundedHeights)
{
    for (const double endY : {290.001, 289.999})
        for (const double R : {1e7, 1e9}) {
            SCOPED_TRACE("end " + std::to_string(endY) + ", R " + std::to_string(R));
            TLse lse;
            TPolyLine* line = GradeLine(lse, {{0, 250, 0}, {1000, 270, R}, {2000, endY, 0}});
            const double g1 = 0.02, g2 = (endY - 270) / 1000;
            const TClosedForm c = Circle(1000, 270, g1, g2, R);
            const bool crest = g2 < g1;
            double worst = 0;
            std::vector<double> stations;
            for (int64_t mm = 0; mm <= 2000000; ++mm)
                stations.push_back(static_cast<double>(mm) / 1000);
            for (int64_t k = 0; k < line->Curve.Count(); ++k)
                stations.push_back(line->Curve[k]->x);
            for (const double x : stations) {
                // Within a millimetre of a tangent point the circle's
                // tangent and the grade part by 1e-12 %.
                long double hand = 0;
                if (x <= c.E1x)
                    hand = g1;
                else if (x >= c.E2x)
                    hand = g2;
                else {
                    const long double dx = static_cast<long double>(x) - c.Cx;
                    const long double h = std::sqrt(static_cast<long double>(R) * R - dx * dx);
                    hand = crest ? -dx / h : dx / h;
                }
                double slope = 0;
                ASSERT_EQ(line->Curve.SlopeAtX(x, slope), 1) << x;
                worst = std::max(worst, static_cast<double>(std::abs(slope - 100 * hand)));
            }
            EXPECT_LT(worst, 1e-6) << "per cent";
            double perMil = 0;
            ASSERT_EQ(line->Curve.SlopeAtX(1000, perMil, true), 1);
            EXPECT_NEAR(perMil, 1000 * (g1 + g2) / 2, 1e-5) << "per mille, at the PI";
        }
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 250, 0}, {1000, 270, 0}});
    double slope = 7;
    EXPECT_EQ(line->Curve.SlopeAtX(1200, slope), -1) << "past the line's end";
    EXPECT_EQ(slope, 0);
}

// Two vertical curves that touch: the straight between them is a few 1e-14
// m long, and its slope was that of its rounded ends. PIs (0,100),
// (100,102, R 2500.499950009998), (200,100, R 2500.4999500099584),
// (300,102) read +50 % at 150.00000000000068 where the line falls 2 %; over
// radii a few units of the last digit apart about one station in ten near a
// joint read 0, 12.5, 25, 50 or 100 %. At every double within 256 of the
// joint and at the curve points beside it, the slope is the grade between
// the curves and the elevation is on it, by hand.
TEST(GradeLineCurve, TheSlopeWhereTwoCurvesTouchIsTheGradeBetweenThem)
{
    struct TRow {
        const char* Name;
        double L, g1, g2, g3;  // PIs L apart, the grades between them
        double R1, R2;          // 0: the radii whose tangents meet halfway
    };
    const TRow rows[] = {
        {"the reported line", 100, 0.02, -0.02, 0.02, 2500.499950009998, 2500.4999500099584},
        {"crest then sag", 100, 0.02, -0.02, 0.02, 0, 0},
        {"sag then crest", 80, -0.03, 0.04, -0.01, 0, 0},
        {"two crests", 250, 0.05, 0.01, -0.02, 0, 0},
        {"flat", 1000, 0.02, 0.0199, 0.02, 0, 0},
    };
    int64_t queries = 0;
    for (const TRow& row : rows)
        for (int nudge = -3; nudge <= 3; ++nudge) {
            SCOPED_TRACE(std::string(row.Name) + ", R1 moved by " + std::to_string(nudge) + " units of the last digit");
            const double y1 = 100 + row.g1 * row.L, y2 = y1 + row.g2 * row.L, y3 = y2 + row.g3 * row.L;
            const double a1 = std::atan(row.g1), a2 = std::atan(row.g2), a3 = std::atan(row.g3);
            const double half = std::hypot(row.L, y2 - y1) / 2;
            double R1 = row.R1 > 0 ? row.R1 : half / std::tan(std::abs(a2 - a1) / 2);
            const double R2 = row.R2 > 0 ? row.R2 : half / std::tan(std::abs(a3 - a2) / 2);
            for (int k = 0; k < std::abs(nudge); ++k)
                R1 = std::nextafter(R1, nudge > 0 ? 1e300 : 0.0);
            TLse lse;
            TPolyLine* line =
                GradeLine(lse, {{0, 100, 0}, {row.L, y1, R1}, {2 * row.L, y2, R2}, {3 * row.L, y3, 0}});
            ASSERT_TRUE(line->PIList[1]->OkR && line->PIList[2]->OkL) << "the curves fit";
            const double joint = 1.5 * row.L;
            std::vector<double> stations;
            double x = joint;
            for (int k = 0; k < 256; ++k)
                x = std::nextafter(x, 0.0);
            for (int k = 0; k <= 512; ++k, x = std::nextafter(x, 1e300))
                stations.push_back(x);
            for (int64_t k = 0; k < line->Curve.Count(); ++k)
                if (std::abs(line->Curve[k]->x - joint) < 1e-6)
                    stations.push_back(line->Curve[k]->x);
            int64_t wrong = 0;
            std::string first;
            for (const double at : stations) {
                ++queries;
                double slope = 0, y = 0;
                ASSERT_EQ(line->Curve.SlopeAtX(at, slope), 1) << at;
                ASSERT_GE(line->Curve.YatX(at, y), 0) << at;
                const double hand = y1 + row.g2 * (at - row.L);
                if (std::abs(slope - 100 * row.g2) > 1e-9 || std::abs(y - hand) > 1e-9) {
                    if (wrong++ == 0) {
                        char text[160];
                        std::snprintf(text, sizeof text, "at %.17g: %.6f %% (grade %.6f %%), H %.9f (%.9f)", at, slope,
                                      100 * row.g2, y, hand);
                        first = text;
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << first;
        }
    EXPECT_GT(queries, 5 * 7 * 513);
}

// A curve too long for its tangents, after the user's edit, takes the
// largest radius that fits between its neighbours and says so, naming its
// PI; every station between the line's ends keeps a grade elevation. With
// R 1e7 at K1 (T = R dg / 2 = 1,430 m beside tangents of 1,000 m) stations
// 0+520-0+580 and 2+420-2+480 had none, and nothing was said. A curve that
// fits, and a neighbour the edit left room for, keep their radii. The
// slope is continuous over the whole line: a radius kept as no curve broke
// it (1.986 then 2.014 %).
TEST(GradeLineCurve, ACurveTooLongForItsTangentsIsReducedToFitWithAMessageNamingItsPI)
{
    struct TRow {
        const char* Name;
        std::vector<TPI> PIs;
        int Edited;
        std::vector<double> Radii;  // after the fit; -1 where reduced
        size_t Said;
    };
    const TRow rows[] = {
        {"too long for both tangents", {{500, 250, 0}, {1500, 269.857, 1e7}, {2500, 290.001, 0}}, 1, {0, -1, 0}, 1},
        {"fits", {{500, 250, 0}, {1500, 269.857, 1e6}, {2500, 290.001, 0}}, 1, {0, 1e6, 0}, 0},
        // Grades of +-10 %: each tangent is R / 10, each side 100.499 long.
        {"overruns the neighbour's curve",
         {{0, 100, 0}, {100, 110, 500}, {200, 100, 1000}, {300, 110, 0}},
         2,
         {0, 500, -1, 0},
         1},
        {"no room left by the neighbour",
         {{0, 100, 0}, {100, 110, 1004.98}, {200, 100, 500}, {300, 110, 0}},
         2,
         {0, 1004.98, 0, 0},
         1},
        // R 1e10 between 1.986 and 2.014 %: its curve leaves the tangents by
        // less than its circle resolves, so the line took it for no curve
        // and broke there, silently (T = 1.4e6 m beside sides of 1,000 m).
        {"too large to tell from its tangents", {{500, 250, 0}, {1500, 269.86, 1e10}, {2500, 290, 0}}, 1, {0, -1, 0}, 1},
        {"R 1e18 too", {{500, 250, 0}, {1500, 269.86, 1e18}, {2500, 290, 0}}, 1, {0, -1, 0}, 1},
        // Grades 1e-12 apart: the tangents of R 1e10 are 5 mm long.
        {"too large to tell, and fits", {{0, 100, 0}, {100, 101, 1e10}, {200, 102 + 1e-10, 0}}, 1, {0, 1e10, 0}, 0},
        {"too large to tell, between equal grades", {{0, 100, 0}, {100, 101, 1e18}, {200, 102, 0}}, 1, {0, 1e18, 0}, 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TLse lse;
        TPolyLine* line = GradeLine(lse, row.PIs);
        const std::vector<std::string> said = line->FitCurves(row.Edited, row.Edited);
        ASSERT_EQ(said.size(), row.Said);
        // Named as the profile's status bar names it: K1 is the second PI.
        for (const std::string& s : said)
            EXPECT_NE(s.find("της κορυφής K" + std::to_string(row.Edited) + " "), std::string::npos) << s;
        for (size_t i = 0; i < row.Radii.size(); ++i) {
            const TLsePolyPI& pi = *line->PIList[static_cast<int64_t>(i)];
            EXPECT_TRUE(pi.OkL && pi.OkR) << i;
            if (row.Radii[i] >= 0)
                EXPECT_EQ(pi.Radius(), row.Radii[i]) << i;
            else
                EXPECT_LT(pi.Radius(), row.PIs[i].r) << i;
        }
        if (row.Radii[static_cast<size_t>(row.Edited)] < 0) {
            // The largest radius: its curve ends within a few centimetres
            // of the room it had.
            const TLsePolyPI& v = *line->PIList[row.Edited];
            const TLsePolyPI& prev = *line->PIList[row.Edited - 1];
            const TLsePolyPI& next = *line->PIList[row.Edited + 1];
            EXPECT_GT(v._ArcE1X - prev._ArcE2X, -1e-3);
            EXPECT_GT(next._ArcE1X - v._ArcE2X, -1e-3);
            EXPECT_LT(std::min(v._ArcE1X - prev._ArcE2X, next._ArcE1X - v._ArcE2X), 0.05);
        }
        // Every station, at every metre, has its grade elevation, and the
        // slope changes by no more than the curve's over a metre.
        int64_t without = 0;
        double jump = 0, before = 0;
        for (double x = row.PIs.front().x; x <= row.PIs.back().x; x += 1) {
            double y = 0, slope = 0;
            without += line->Curve.YatX(x, y) < 0;
            line->Curve.SlopeAtX(x, slope);
            if (x > row.PIs.front().x)
                jump = std::max(jump, std::abs(slope - before));
            before = slope;
        }
        EXPECT_EQ(without, 0);
        // Where every inner PI keeps a curve.
        double sharpest = 1e300;
        for (int64_t i = 1; i + 1 < line->PIList.Count(); ++i)
            sharpest = std::min(sharpest, line->PIList[i]->Radius());
        if (sharpest > 0) {
            EXPECT_LE(jump, 100 * 1.02 / sharpest) << "per cent over a metre, grades up to 10 %";
        }
    }
}

// Neighbouring curves that overrun each other, all of them read or edited
// at once (a file's grade line, the two PIs a deleted row leaves side by
// side). The fit sized the first as if the second gave way, then shrank it
// against the second's unfitted curve: R 20,000 twice between grades of
// +-2 % lost K1 ("removed", a 4 % break) and kept K2 at 5,000.99; R 4,000
// twice gave K1 1,000.99 and K2 4,000. By hand: every side is
// hypot(100, 2) = 100.02 m, a tangent is R tan(atan 0.02) = R / 50; curves
// that overrun each other share the side in the proportion of the
// tangents they ask for, so R 20,000 and R 4,000 pairs both get 50.01 m,
// R 2,500.49 to the centimetre below; 4,000 beside 2,000 share 100.02 as
// 80 : 40 (3,333.99 and 1,666.99); a curve too long for its own sides
// (R 20,000) takes what a curve that fits (R 4,000, 80 m) leaves it:
// 20.02 m, R 1,000.99. In a run of three the tightest side is shared
// first and the next curve has the room that leaves.
TEST(GradeLineCurve, NeighbouringCurvesThatOverrunEachOtherShareTheirSideInsteadOfTheFirstGivingWay)
{
    struct TRow {
        const char* Name;
        std::vector<double> Asked;  // the radii of K1, K2, ...
        std::vector<double> Hand;
    };
    const TRow rows[] = {
        {"pair, both too long for their sides", {20000, 20000}, {2500.49, 2500.49}},
        {"pair, each fits alone", {4000, 4000}, {2500.49, 2500.49}},
        {"pair, unequal", {4000, 2000}, {3333.99, 1666.99}},
        {"pair, one too long for its sides", {20000, 4000}, {1000.99, 4000}},
        {"pair that fits", {4000, 1000}, {4000, 1000}},
        {"three, all too long for their sides", {20000, 20000, 20000}, {2500.49, 2500.49, 2500.49}},
        {"three, each fits alone", {4000, 4000, 4000}, {2500.49, 2500.49, 2500.49}},
        {"three, the last has room", {4000, 4000, 1000}, {2500.49, 2500.49, 1000}},
        {"three, the outer ones too long", {20000, 4000, 20000}, {1000.99, 4000, 1000.99}},
        {"three, the middle one too long", {4000, 20000, 4000}, {4000, 1000.99, 4000}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        std::vector<TPI> pis{{0, 100, 0}};
        for (size_t i = 0; i < row.Asked.size(); ++i)
            pis.push_back({100.0 * static_cast<double>(i + 1), i % 2 ? 100.0 : 102.0, row.Asked[i]});
        pis.push_back({100.0 * static_cast<double>(row.Asked.size() + 1), row.Asked.size() % 2 ? 100.0 : 102.0, 0});
        TLse lse;
        TPolyLine* line = GradeLine(lse, pis);
        const int last = static_cast<int>(row.Asked.size());
        const std::vector<std::string> said = line->FitCurves(1, last);
        size_t reduced = 0;
        for (size_t i = 0; i < row.Asked.size(); ++i) {
            const TLsePolyPI& pi = *line->PIList[static_cast<int64_t>(i + 1)];
            EXPECT_NEAR(pi.Radius(), row.Hand[i], 1e-6) << "K" << i + 1;
            EXPECT_TRUE(pi.OkL && pi.OkR) << "K" << i + 1;
            reduced += row.Hand[i] != row.Asked[i];
        }
        std::string radii;
        for (size_t i = 0; i < row.Asked.size(); ++i)
            radii += " " + std::to_string(line->PIList[static_cast<int64_t>(i + 1)]->Radius());
        std::printf("neighbouring curves %s:%s\n", row.Name, radii.c_str());
        ASSERT_EQ(said.size(), reduced) << ::testing::PrintToString(said);
        for (const std::string& s : said)
            EXPECT_NE(s.find("μειώθηκε"), std::string::npos) << s;
    }
}

// A height edit that lengthens a neighbour's curve: K3 at 1050 lowered to
// 213 turns K2's R 1e7 into tangents of 35.7 km. K3's own curve, R 8000 (T
// 121.8 m), fits; it was taken away because the fit tried it first beside
// K2's 35.7 km, and K2 then took the whole side (R 61,461.02, a 3 % break at
// K3). K2 alone gives way, to the room K1 and K3 leave it, and is the one
// named.
TEST(GradeLineCurve, AHeightEditReducesTheNeighbourThatNoLongerFitsAndKeepsTheEditedCurve)
{
    TLse lse;
    TPolyLine* line =
        GradeLine(lse, {{0, 240.4, 0}, {350, 226, 10000}, {700, 220.75, 1e7}, {1050, 215.493, 8000}, {1410.8, 216, 0}});
    line->PIList[3]->y = 213;
    line->CalcAllPIs();
    const std::vector<std::string> said = line->FitCurves(3, 3);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("της κορυφής K2 "), std::string::npos) << said[0];
    EXPECT_EQ(line->PIList[1]->Radius(), 10000);
    EXPECT_EQ(line->PIList[3]->Radius(), 8000);
    const TLsePolyPI& k1 = *line->PIList[1];
    const TLsePolyPI& k2 = *line->PIList[2];
    const TLsePolyPI& k3 = *line->PIList[3];
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(line->PIList[i]->OkL && line->PIList[i]->OkR) << i;
    EXPECT_LT(k2.Radius(), 1e7);
    // As little as needed: K2's curve reaches K1's within a few centimetres
    // and leaves room before K3's.
    EXPECT_GT(k2._ArcE1X - k1._ArcE2X, -1e-3);
    EXPECT_LT(k2._ArcE1X - k1._ArcE2X, 0.05);
    EXPECT_GT(k3._ArcE1X - k2._ArcE2X, 1);
    // By hand: the tangents R tan(dg / 2) along each grade.
    const auto tangent = [](double g1, double g2, double r) {
        return r * std::tan(std::abs(std::atan(g2) - std::atan(g1)) / 2);
    };
    const double g1 = (226 - 240.4) / 350, g2 = (220.75 - 226) / 350, g3 = (213 - 220.75) / 350,
                 g4 = (216 - 213) / 360.8;
    const double room = std::hypot(350, 226 - 220.75) - tangent(g1, g2, 10000);
    EXPECT_NEAR(tangent(g2, g3, k2.Radius()), room, 0.05);
    EXPECT_LT(tangent(g2, g3, k2.Radius()) + tangent(g3, g4, 8000), std::hypot(350, 220.75 - 213));
}

// The active PI's radius set from the properties (R 1e10 between 1.986 and
// 2.014 %, sides of 1,000 m) was kept as no curve, silently, the grade
// broken there; it is reduced as the line editor reduces it, with one
// warning naming K1 and both radii, and the radius the properties show
// again is the one the curve has.
TEST(GradeLineCurve, AnActivePIsRadiusTooLargeToTellFromItsTangentsIsReducedAndTold)
{
    std::vector<std::string> shown;
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return 0;
    });
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{500, 250, 0}, {1500, 269.86, 0}, {2500, 290, 0}});
    line->ActivePoint = 1;
    line->SetActiveR(1e10);
    SetMessageBoxHandler(old);
    const double r = line->PIList[1]->Radius();
    EXPECT_LT(r, 1e10);
    EXPECT_TRUE(line->HasCurve(1));
    EXPECT_EQ(line->ActiveR, r);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("κορυφής K1 "), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("10000000000.00 σε " + FixedDecimalsText(r, 2)), std::string::npos) << shown[0];
}

TEST(GradeLineCurve, PIsCloserThanAMillimetreAreSeparated)
{
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100, 300}, {50, 101, 300}, {50, 102, 300}, {50.0005, 101, 300}});
    EXPECT_NEAR(line->PIList[2]->x - line->PIList[1]->x, 0.001, 1e-12);
    EXPECT_NEAR(line->PIList[3]->x - line->PIList[2]->x, 0.001, 1e-12);
}

TEST(GradeLineCurve, OverlappingCurvesAreFlaggedAndReportedOnBothPIs)
{
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100, 0}, {100, 110, 3000}, {150, 100, 3000}, {300, 110, 0}});
    const TLsePolyPI& a = *line->PIList[1];
    const TLsePolyPI& b = *line->PIList[2];
    EXPECT_FALSE(a.OkR);
    EXPECT_FALSE(b.OkL);
    EXPECT_GE(b._ArcE1X, a.x);  // moved no further back than the earlier PI
    EXPECT_EQ(line->CheckPI(2), "Επικάλυψη του τόξου της 3ης κορυφής με την προηγούμενη της.");
    EXPECT_EQ(line->CheckPI(1), "Επικάλυψη του τόξου της 2ης κορυφής με την επόμενή της.");
}

TEST(GradeLineCurve, MendedOverlapIsDrawnAgain)
{
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100, 0}, {100, 110, 3000}, {150, 100, 3000}, {300, 110, 0}});
    ASSERT_FALSE(line->PIList[1]->OkR);
    line->PIList[1]->SetRadius(50);
    line->PIList[2]->SetRadius(50);
    for (const auto& pi : line->PIList) {
        EXPECT_TRUE(pi->OkL);
        EXPECT_TRUE(pi->OkR);
    }
    for (int64_t i = 0; i < line->Curve.Count(); ++i)
        EXPECT_TRUE(line->Curve[i]->Ok) << i;
}

TEST(GradeLineCurve, DecreasePIRadiusDropsACurveThatStillDoesNotFit)
{
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100, 0}, {100, 110, 100000}, {200, 100, 0}});
    TLsePolyPI* pi = line->PIList[1];
    ASSERT_FALSE(pi->OkL && pi->OkR);
    line->DecreasePIRadius(pi);
    EXPECT_EQ(pi->Radius(), 0);
    TPolyLine* fits = GradeLine(lse, {{0, 100, 0}, {100, 110, 1200}, {200, 100, 0}});
    ASSERT_FALSE(fits->PIList[1]->OkL);  // fits at 600
    fits->DecreasePIRadius(fits->PIList[1]);
    EXPECT_EQ(fits->PIList[1]->Radius(), 600);
}

TEST(GradeLineRadii, MinimumCrestAndSagRadii)
{
    struct TRow {
        double V85, y1, S, h2, minHk;
    };
    for (const TRow& row : {TRow{100, 100, 169.03, 0.25, 6348.9}, TRow{60, 96, 69.81, 0.10, 1406.5}}) {
        TLse lse;
        lse.Options.V85Speed = row.V85;
        TPolyLine* line = GradeLine(lse, {{0, 100, 0}, {100, row.y1, 0}, {200, 99, 0}});
        const double minHk = line->CalculateMinHk(1);
        EXPECT_NEAR(minHk, row.minHk, 0.05) << row.V85;
        // The stopping distance behind it, with the eye height 1.
        EXPECT_NEAR(std::sqrt(2 * minHk) * (1 + std::sqrt(row.h2)), row.S, 0.005) << row.V85;
    }
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100, 0}, {100, 100, 0}, {200, 99, 0}});
    EXPECT_THROW(line->CalculateMinHk(0), EVialtroError);
    for (auto [V, minHw] : {std::pair{45.0, 1350.0}, {55.0, 1625.0}, {140.0, 10000.0}, {100.0, 5200.0}}) {
        lse.Options.DesignSpeed = V;
        EXPECT_DOUBLE_EQ(line->CalculateMinHw(1), minHw) << V;
    }
    // A grade too steep to brake on has no stopping distance.
    lse.Options.V85Speed = 60;
    TPolyLine* steep = GradeLine(lse, {{0, 100, 0}, {10, 50, 0}, {20, 49, 0}});
    EXPECT_EQ(steep->CalculateMinHk(1), -1);
}

TEST(GradeLineBreaks, BreakMarksANearPIOrInsertsAnInterpolatedOne)
{
    TLse lse;
    TPolyLine* line = GradeLine(lse, {{0, 100, 0}, {100, 110, 1000}, {200, 100, 0}});
    line->AddBreakPoint(100.0003);
    ASSERT_EQ(line->PIList.Count(), 3);
    EXPECT_TRUE(line->PIList[1]->isBreak);
    line->AddBreakPoint(0);
    ASSERT_EQ(line->PIList.Count(), 4);
    EXPECT_TRUE(line->PIList[1]->isInterpolation);
    EXPECT_TRUE(line->PIList[1]->isBreak);
    // A break on the curve splits the arc piece in two with the same circle.
    const int64_t before = line->Curve.Count();
    line->AddBreakPoint(99);
    ASSERT_EQ(line->Curve.Count(), before + 1);
    double y = 0, y2 = 0;
    ASSERT_GE(line->Curve.YatX(99.5, y), 0);
    line->RemoveBreakPoint(99);
    ASSERT_GE(line->Curve.YatX(99.5, y2), 0);
    EXPECT_NEAR(y, y2, 1e-9);
    EXPECT_EQ(line->Curve.Count(), before);
}
