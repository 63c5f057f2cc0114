// The corner solutions of the quarters: every solved corner closes on its
// two road lines, corners that cannot exist fail with a message, and the
// mark points on the deck-edge corners.
#include "core/tests/test_folders.h"
#include "document/project.h"
#include "geometry/circle_geometry.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/junction_corners.h"
#include "geometry/plane_geometry.h"
#include "graphics/polygon_pattern_library.h"
#include "junctions/island.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TSolvePlan {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TSolvePlan()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    ~TSolvePlan()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    TRoad* Road(std::initializer_list<std::pair<double, double>> pts)
    {
        TRoad* road = Plan().NewRoad(true);
        for (auto [x, y] : pts) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        return road;
    }
};

// A main road along x and a secondary road crossing it at (200, 0) under
// the angle a (degrees from the main road's direction); with curved, the
// secondary road bends through the crossing on a clothoid group of radius
// 300.
struct TCrossing {
    TSolvePlan P;
    TRoad* Main;
    TRoad* Sec;
    TIntersection* X;
    explicit TCrossing(double a, bool curved = false)
    {
        const double c = std::cos(DegToRad(a)), s = std::sin(DegToRad(a));
        Main = P.Road({{0, 0}, {400, 0}});
        if (curved) {
            Sec = P.Road({{170, -200}, {200, 0}, {170, 200}});
            TRoadPI& pi = *Sec->iPI(1);
            pi.KorType = KorClassic;
            pi.DefaultElements();
            for (const int e : {0, 2}) {
                auto* t = static_cast<TKlothElement*>(pi.Element(e));
                t->R = 300;
                t->A = 100;
                KlothParams(300, t->A, t->L, t->e, 0);
            }
            static_cast<TCycleElement*>(pi.Element(1))->R = 300;
            Sec->Calculate();
        } else
            Sec = P.Road({{200 - 200 * c, -200 * s}, {200 + 200 * c, 200 * s}});
        X = P.Plan().NewInterSection(false);
        X->MainRoadId = Main->RoadSetID;
        X->SecondaryRoadId = Sec->RoadSetID;
        X->MainXth = 200;
        X->SecXth = 200;
        X->InterX = 200;
        X->InterY = 0;
    }
};

double Dist(TRealPoint a, TRealPoint b) { return std::hypot(a.xi - b.xi, a.yi - b.yi); }

// How far p lies from the road's line of the quarter's side.
double OffLine(const TIntersection& x, bool onMain, int q, int code, TRealPoint p)
{
    const TParLine* line = x.QuarterLine(onMain, q, code);
    const TRoad* road = onMain ? x.MainRoad() : x.SecRoad();
    if (!line || !road)
        return 1e9;
    const double st = road->KmPosOfPoint(p);
    double w = 0;
    TRealPoint f;
    if (!line->GetWidthXYAtXth(st, w, f))
        return 1e9;
    return Dist(p, f);
}

// The gaps of one corner: a junction off one of its elements, two arcs
// without a common tangent (centres and junction not in line), a straight
// not tangent to the arc it meets, a clothoid whose end misses its
// junction. The largest gap is answered with a description.
struct TClosure {
    double Gap = 0;
    std::string Where;
    void Take(double g, const std::string& w)
    {
        if (!(g <= Gap)) {
            Gap = std::isfinite(g) ? g : 1e9;
            Where = w;
        }
    }
    void OnArc(TRealPoint p, TRealPoint c, double r, const std::string& w) { Take(std::abs(Dist(p, c) - r), w); }
    // Two arcs at p: p on both, the centres on one line through p.
    void ArcArc(TRealPoint p, TRealPoint c1, double r1, TRealPoint c2, double r2, const std::string& w)
    {
        OnArc(p, c1, r1, w + " first");
        OnArc(p, c2, r2, w + " second");
        const double cross =
            (c1.xi - p.xi) * (c2.yi - p.yi) - (c1.yi - p.yi) * (c2.xi - p.xi);
        Take(std::abs(cross) / std::max(r1, r2), w + " tangent");
    }
    // A straight from a to p meets the arc (c, r) at p.
    void LineArc(TRealPoint a, TRealPoint p, TRealPoint c, double r, const std::string& w)
    {
        OnArc(p, c, r, w);
        const double len = Dist(a, p);
        if (len > 1e-9)
            Take(std::abs((p.xi - a.xi) * (c.xi - p.xi) + (p.yi - a.yi) * (c.yi - p.yi)) / len, w + " tangent");
    }
};

// The closure of quarter q's corner in R (at-grade; the main road's and
// the secondary road's lines of the code carry Main and Sec).
TClosure Closure(const TIntersection& x, const TQuarterRec& R, int q, int code)
{
    TClosure c;
    const int type = x.Options[q].RightTurn ? x.Options[q].QuarterType : RasSimple;
    c.Take(OffLine(x, true, q, code, R.Main[q]), "Main off its line");
    c.Take(OffLine(x, false, q, code, R.Sec[q]), "Sec off its line");
    // The leg a point leaves: the line's direction there.
    const auto legTangent = [&](bool onMain, TRealPoint p, TRealPoint centre, double r, const char* w) {
        const TRoad* road = onMain ? x.MainRoad() : x.SecRoad();
        TRealPoint a;
        const double theta = road->ItemsofAxis(road->KmPosOfPoint(p), a);
        const double dx = std::cos(DegToRad(theta)), dy = std::sin(DegToRad(theta));
        c.Take(std::abs((centre.xi - p.xi) * dx + (centre.yi - p.yi) * dy), w);
        c.OnArc(p, centre, r, w);
    };
    switch (type) {
        case RasSimple:
            legTangent(true, R.Main[q], R.Center[q], R.R[q], "Main tangent");
            legTangent(false, R.Sec[q], R.Center[q], R.R[q], "Sec tangent");
            break;
        case Ras3:
        case Aashto3:
            legTangent(true, R.Main[q], R.Center1[q], R.R1[q], "Main tangent");
            c.ArcArc(R.Main2[q], R.Center1[q], R.R1[q], R.Center2[q], R.R2[q], "Main2");
            c.ArcArc(R.Sec2[q], R.Center2[q], R.R2[q], R.Center3[q], R.R3[q], "Sec2");
            legTangent(false, R.Sec[q], R.Center3[q], R.R3[q], "Sec tangent");
            break;
        case Taper:
            c.LineArc(R.Main[q], R.Main2[q], R.Center[q], R.R[q], "Main2");
            c.LineArc(R.Sec[q], R.Sec2[q], R.Center[q], R.R[q], "Sec2");
            break;
        case Cloth: {
            c.OnArc(R.Main2[q], R.Center[q], R.R[q], "Main2");
            c.OnArc(R.Sec2[q], R.Center[q], R.R[q], "Sec2");
            // The clothoid of parameter A from the leg reaches its junction.
            const auto end = [&](bool onMain, TRealPoint p, double A, TRealPoint j, const char* w) {
                const double L = A * A / R.R[q];
                const double X = ClothoidXAtLength(R.R[q], L, L), Y = ClothoidYAtLength(R.R[q], L, L);
                const TRoad* road = onMain ? x.MainRoad() : x.SecRoad();
                TRealPoint a;
                double theta = road->ItemsofAxis(road->KmPosOfPoint(p), a);
                // Along the leg towards the vertex, across towards the centre.
                const TRealPoint v = R.Kor[q];
                if (std::cos(DegToRad(theta)) * (v.xi - p.xi) + std::sin(DegToRad(theta)) * (v.yi - p.yi) < 0)
                    theta += 180;
                const double nx = -std::sin(DegToRad(theta)), ny = std::cos(DegToRad(theta));
                const double side = nx * (R.Center[q].xi - p.xi) + ny * (R.Center[q].yi - p.yi) > 0 ? 1 : -1;
                const TRealPoint e{p.xi + X * std::cos(DegToRad(theta)) + side * Y * nx,
                                   p.yi + X * std::sin(DegToRad(theta)) + side * Y * ny};
                c.Take(Dist(e, j), w);
            };
            end(true, R.Main[q], R.Param1[q], R.Main2[q], "first clothoid end");
            end(false, R.Sec[q], R.Param2[q], R.Sec2[q], "second clothoid end");
            break;
        }
        case Taper2:
            c.LineArc(R.Main[q], R.Main2[q], R.Center1[q], R.R1[q], "Main2");
            c.ArcArc(R.Sec2[q], R.Center1[q], R.R1[q], R.Center2[q], R.R2[q], "Sec2");
            legTangent(false, R.Sec[q], R.Center2[q], R.R2[q], "Sec tangent");
            break;
        case Ras4:
            legTangent(true, R.Main[q], R.Center1[q], R.R1[q], "Main tangent");
            c.ArcArc(R.Main2[q], R.Center1[q], R.R1[q], R.Center2[q], R.R2[q], "Main2");
            c.ArcArc(R.Sec2[q], R.Center2[q], R.R2[q], R.Center3[q], R.R3[q], "Sec2");
            if (R.R4[q] > 0) {
                // The third arc ends at Sec3T; the taper from there to Sec3
                // touches it and the fourth arc, which touches the leg.
                if (Dist(R.Sec3T[q], R.Sec3[q]) > 1e-9) {
                    c.LineArc(R.Sec3[q], R.Sec3T[q], R.Center3[q], R.R3[q], "Sec3T");
                    c.LineArc(R.Sec3T[q], R.Sec3[q], R.Center4[q], R.R4[q], "Sec3");
                } else {
                    c.ArcArc(R.Sec3[q], R.Center3[q], R.R3[q], R.Center4[q], R.R4[q], "Sec3");
                }
                legTangent(false, R.Sec[q], R.Center4[q], R.R4[q], "Sec tangent");
            } else {
                c.OnArc(R.Sec3T[q], R.Center3[q], R.R3[q], "Sec3T");
                legTangent(false, R.Sec[q], R.Center3[q], R.R3[q], "Sec tangent");
            }
            break;
        case Taper3:
            legTangent(true, R.Main[q], R.Center1[q], R.R1[q], "Main tangent");
            c.ArcArc(R.Main2[q], R.Center1[q], R.R1[q], R.Center2[q], R.R2[q], "Main2");
            c.ArcArc(R.Sec2[q], R.Center2[q], R.R2[q], R.Center3[q], R.R3[q], "Sec2");
            c.LineArc(R.Sec[q], R.Sec3[q], R.Center3[q], R.R3[q], "Sec3");
            break;
        default: break;
    }
    return c;
}

const char* TypeName(int t)
{
    static const char* Names[] = {"one arc", "three arcs by angles", "three arcs by offsets", "taper-arc-taper",
                                  "clothoids", "taper and two arcs", "four arcs", "three arcs and a taper"};
    return t >= 0 && t < 8 ? Names[t] : "?";
}

}  // namespace

// Every corner type at every deflection, in every quarter and on the three
// lines, closes within 1e-6 m on straight legs: junctions on both elements
// they join with a common tangent, the legs touched, clothoid ends at their
// junctions.
TEST(IntersectionSolve, EveryCornerTypeClosesOnStraightLegsAtEveryDeflection)
{
    // Each corner type with all its arcs: the four-radii corner with its
    // fourth arc after a taper, touching the third arc, and without it.
    struct TCorner {
        int Type;
        double Angle4 = 5.4, Taper = 5;
    };
    std::vector<TCorner> corners;
    for (int type = 0; type < 8; ++type)
        corners.push_back({type});
    corners.push_back({Ras4, 5.4, 0});
    corners.push_back({Ras4, 0, 5});
    // Angle 0 stands for the curved secondary road.
    for (double angle : {20.0, 45.0, 60.0, 90.0, 120.0, 150.0, 0.0}) {
        for (const TCorner& corner : corners) {
            const int type = corner.Type;
            TCrossing c(angle == 0 ? 90 : angle, angle == 0);
            TIntersection& x = *c.X;
            for (int q = 1; q <= 4; ++q) {
                x.Options[q].QuarterType = type;
                x.Options[q].RightTurn = true;
                x.Options[q].Ras4RadiusAngle4 = corner.Angle4;
                x.Options[q].Ras4TaperLength = corner.Taper;
                x.Options[q].Active = true;
            }
            TQuarterRec* recs[] = {&x.ROdo, &x.RKat, &x.RLea};
            const int codes[] = {51, 101, 245};
            ASSERT_TRUE(x.CalcRoadLineSect(51, x.ROdo));
            for (int q = 1; q <= 4; ++q) {
                x.Options[q].DeckWidthMain = x.Options[q].DeckWidthSec = 0.5;
                x.Options[q].ShoulderWidthMain = x.Options[q].ShoulderWidthSec = 0.5;
            }
            for (int l = 0; l < 3; ++l) {
                if (l > 0)
                    x.CalcRoadLineSect(codes[l], *recs[l]);
                x.SetQuarterLineParams(codes[l], *recs[l]);
                bool anyActive = false;
                for (int q = 1; q <= 4; ++q)
                    anyActive = anyActive || x.Options[q].Active;
                if (!anyActive)
                    break;
                const size_t before = x.MessageList.size();
                bool solved = x.SolveCorners(*recs[l], codes[l]);
                if (!solved) {
                    // The corner that cannot exist was told and left; the
                    // other quarters solve without it.
                    EXPECT_GT(x.MessageList.size(), before);
                    solved = x.SolveCorners(*recs[l], codes[l]);
                    if (!solved)
                        solved = x.SolveCorners(*recs[l], codes[l]);
                    if (!solved)
                        solved = x.SolveCorners(*recs[l], codes[l]);
                }
                EXPECT_TRUE(solved) << TypeName(type) << " " << angle << " line " << codes[l];
                for (int q = 1; q <= 4; ++q) {
                    if (!x.Options[q].Active)
                        continue;
                    const TClosure cl = Closure(x, *recs[l], q, codes[l]);
                    EXPECT_LE(cl.Gap, 1e-6) << TypeName(type) << " (fourth arc's angle " << corner.Angle4
                                            << ", taper " << corner.Taper << ") at " << angle << " quarter " << q
                                            << " line " << codes[l] << ": " << cl.Where << " " << cl.Gap;
                    if (type == Ras4 && corner.Angle4 > 0) {
                        EXPECT_GT(recs[l]->R4[q], 0) << "the fourth arc was dropped at " << angle;
                    }
                    for (TRealPoint p : {recs[l]->Main2[q], recs[l]->Sec2[q], recs[l]->Center[q]})
                        EXPECT_TRUE(std::isfinite(p.xi) && std::isfinite(p.yi));
                }
            }
            int active = 0;
            for (int q = 1; q <= 4; ++q)
                active += x.Options[q].Active ? 1 : 0;
            // Right angles and their neighbours keep every corner.
            if (angle == 0 || (angle >= 45 && angle <= 120))
                EXPECT_EQ(active, 4) << TypeName(type) << " " << angle;
            else
                EXPECT_GE(active, 2) << TypeName(type) << " " << angle;
            // A quarter that does not fit was told and takes no part.
            for (int q = 1; q <= 4; ++q)
                if (!x.Options[q].Active) {
                    EXPECT_FALSE(x.MessageList.empty()) << TypeName(type) << " " << angle;
                }
        }
    }
}

// In quarter 1 the first arc of a corner by offsets takes its angle from
// the second offset (the corner runs from the secondary road there); in
// quarter 2 from the first.
TEST(IntersectionSolve, OffsetsOfThreeArcsFollowTheQuarterOrder)
{
    TCrossing c(90);
    TIntersection& x = *c.X;
    for (int q = 1; q <= 4; ++q) {
        x.Options[q].QuarterType = Aashto3;
        x.Options[q].RightTurn = true;
        x.Options[q].AashtoOffset1 = 0.5;
        x.Options[q].AashtoOffset2 = 1.5;
        x.Options[q].AashtoRadius1 = 40;
        x.Options[q].AashtoRadius3 = 40;
    }
    ASSERT_TRUE(x.CalcRoadLineSect(51, x.ROdo));
    x.SetQuarterLineParams(51, x.ROdo);
    ASSERT_TRUE(x.SolveCorners(x.ROdo, 51));
    const TQuarterRec& R = x.ROdo;
    for (int q : {1, 2}) {
        const double first = AngleDifference(R.A11[q], R.A12[q]);
        const double offset = q == 1 ? 1.5 : 0.5;
        EXPECT_NEAR(first, CornerArcAngle(R.R2[q], R.R1[q], offset), 1e-9) << q;
    }
}

// Corners without room: zero and negative radii, radii whose chord is
// longer than the arc allows, NaN options. Each fails with the quarter's
// message and leaves the quarter; nothing in the record turns NaN.
TEST(IntersectionSolve, CornersThatCannotExistFailWithTheirQuarterAndLine)
{
    struct TRow {
        int Type;
        double TCornerParams::* Field;
        double Value;
    };
    const TRow rows[] = {
        {RasSimple, &TCornerParams::RasRadius, 0},
        {RasSimple, &TCornerParams::RasRadius, -5},
        {Cloth, &TCornerParams::ClothParam1, std::nan("")},
        {Ras3, &TCornerParams::RasRadiusAngle1, 80},  // the arcs turn more than the deflection
        {Taper3, &TCornerParams::Taper3Angle1, std::nan("")},
    };
    for (const TRow& row : rows) {
        TCrossing c(90);
        TIntersection& x = *c.X;
        for (int q = 1; q <= 4; ++q) {
            x.Options[q].QuarterType = row.Type;
            x.Options[q].RightTurn = true;
        }
        ASSERT_TRUE(x.CalcRoadLineSect(51, x.ROdo));
        x.SetQuarterLineParams(51, x.ROdo);
        if (!x.Options[2].Active)
            continue;  // the fit already refused it
        // The quarter's values break after the fit.
        x.Options[2].*row.Field = row.Value;
        if (row.Type == RasSimple)
            x.ROdo.R[2] = row.Value;
        x.ROdo.Param1[2] = row.Type == Cloth ? row.Value : x.ROdo.Param1[2];
        x.MessageList.clear();
        EXPECT_FALSE(x.SolveCorners(x.ROdo, 51)) << row.Type;
        EXPECT_FALSE(x.Options[2].Active) << row.Type;
        ASSERT_FALSE(x.MessageList.empty()) << row.Type;
        EXPECT_EQ(x.MessageList[0].Kind, 3);
        EXPECT_NE(x.MessageList[0].Text.find(" 2 "), std::string::npos) << x.MessageList[0].Text;
        const TQuarterRec& R = x.ROdo;
        for (int q = 1; q <= 4; ++q)
            for (TRealPoint p : {R.Center[q], R.Center1[q], R.Center2[q], R.Main2[q], R.Sec2[q]})
                EXPECT_FALSE(std::isnan(p.xi) || std::isnan(p.yi)) << row.Type << " " << q;
    }
}

// The mark point lies where the ray from the deck crossing towards the
// corner's centre meets the corner; with nothing on the ray it falls back
// to the corner's radius from the centre.
TEST(IntersectionSolve, MarkPointsOnTheDeckCornerAndTheirFallback)
{
    TCrossing c(90);
    TIntersection& x = *c.X;
    for (int q = 1; q <= 4; ++q) {
        x.Options[q].QuarterType = RasSimple;
        x.Options[q].RasRadius = 15;
        x.Options[q].RightTurn = true;
    }
    ASSERT_TRUE(x.CalcRoadLineSect(51, x.ROdo));
    x.SetQuarterLineParams(51, x.ROdo);
    ASSERT_TRUE(x.CalcRoadLineSect(101, x.RKat));
    x.SetQuarterLineParams(101, x.RKat);
    ASSERT_TRUE(x.SolveCorners(x.RKat, 101));
    x.CalculateMarkPoints();
    for (int q = 1; q <= 4; ++q) {
        const TRealPoint m = x.Options[q].MarkPoint, C = x.RKat.Center[q], P = x.RKat.Cross[q];
        EXPECT_NEAR(Dist(m, C), x.RKat.R[q], 1e-9) << q;
        // On the ray from the crossing through the centre, before the centre.
        EXPECT_NEAR(Dist(P, m) + Dist(m, C), Dist(P, C), 1e-9) << q;
        double d = 0;
        TRealPoint m2;
        EXPECT_TRUE(x.CalcCornerMarkPoint(P, C, 2, q, d, m2));  // the pavement record
        EXPECT_GT(d, 0);
    }
    // A corner whose points lie far off the ray: the fallback.
    TQuarterRec far = x.RKat;
    for (int q = 1; q <= 4; ++q) {
        x.RKat.Main[q] = x.RKat.Sec[q] = {5000, 5000};
        x.RKat.Center[q] = {far.Cross[q].xi + 3, far.Cross[q].yi + 4};
        x.RKat.R[q] = 0;
    }
    x.CalculateMarkPoints();
    for (int q = 1; q <= 4; ++q) {
        double d = 0;
        TRealPoint m;
        EXPECT_FALSE(x.CalcCornerMarkPoint(x.RKat.Cross[q], x.RKat.Center[q], 3, q, d, m));
        EXPECT_EQ(d, -1);
        // At radius 0 from the centre: the centre itself.
        EXPECT_NEAR(Dist(x.Options[q].MarkPoint, x.RKat.Center[q]), 0, 1e-9);
    }
    // A ray that meets nothing within 200 m keeps the deck radius.
    x.RKat.R[1] = 7;
    x.CalculateMarkPoints();
    EXPECT_NEAR(Dist(x.Options[1].MarkPoint, x.RKat.Center[1]), 7, 1e-9);
}

namespace {

// A closed ring of radius r about (cx, cy), as the program draws a circle
// road.
TRoad* Ring(TSolvePlan& p, double cx, double cy, double r)
{
    TRoad* road = p.Plan().NewRoad(true);
    TRoadEditState s;
    RoadPreCreate(s, RoadCircle, 0);
    std::string status;
    RoadPreInsert(*road, s, cx, cy, true, status);
    RoadPreInsert(*road, s, cx + r, cy, true, status);
    RoadPreDone(*road, s, 0);
    road->Calculate();
    return road;
}

// The solver's signs of quarter q as the ring fitting gives them.
struct TSigns {
    int pM, pS, sM, sS;
};
TSigns SignsOf(const TIntersection& x, int q)
{
    return {x.QuarterSign(q), x.SecRoadSign(q), q == 3 || q == 4 ? 1 : -1, x.SecRoadXthSign(q)};
}

}  // namespace

// Two straight roads at a right angle: the solver places a one-arc corner
// with both tangent points the radius from the crossing, as the at-grade
// fit does; a radius below 1 mm answers the crossing itself.
TEST(CurveCorner, StraightRoadsAtARightAngleGiveTheTangentLengthOfTheArc)
{
    TCrossing c(90);
    TIntersection& x = *c.X;
    ASSERT_TRUE(x.CalcRoadLineSect(51, x.ROdo));
    for (int q = 1; q <= 4; ++q) {
        TIntersectionOptions o = x.Options[q];
        o.QuarterType = RasSimple;
        o.RasRadius = 12;
        const TSigns s = SignsOf(x, q);
        TRealPoint M, M2{1, 2}, K = x.ROdo.Cross[q], S, S2, S3;
        double tap = 5;
        ASSERT_TRUE(x.CalcK1toK3ofCurve(x.MainRoad(), x.SecRoad(), 51, 51, s.pM, s.pS, s.sM, s.sS, q, 0, o, M, M2, K,
                                        S, S2, S3, tap))
            << q;
        EXPECT_NEAR(Dist(K, x.ROdo.Cross[q]), 0, 1e-6) << q;
        EXPECT_NEAR(Dist(M, K), 12, 1e-6) << q;
        EXPECT_NEAR(Dist(S, K), 12, 1e-6) << q;
        EXPECT_LE(OffLine(x, true, q, 51, M), 1e-6) << q;
        EXPECT_LE(OffLine(x, false, q, 51, S), 1e-6) << q;
        // On the quarter's side of the crossing along each road.
        EXPECT_NEAR(M.xi - K.xi, q <= 2 ? -12 : 12, 1e-6) << q;
        EXPECT_EQ(tap, 0);

        o.RasRadius = 0.0005;
        M2 = {1, 2};
        K = x.ROdo.Cross[q];
        tap = 5;
        EXPECT_TRUE(x.CalcK1toK3ofCurve(x.MainRoad(), x.SecRoad(), 51, 51, s.pM, s.pS, s.sM, s.sS, q, 0, o, M, M2, K,
                                        S, S2, S3, tap));
        EXPECT_EQ(M, x.ROdo.Cross[q]);
        EXPECT_EQ(S, x.ROdo.Cross[q]);
        EXPECT_EQ(M2, (TRealPoint{1, 2}));
        EXPECT_EQ(tap, 5);
    }
}

// A straight secondary road leaving a ring of radius 25: the corner's arc
// touches the ring's edge and the secondary road's edge; each type's
// tangent points lie on their lines, within the pass limit.
TEST(CurveCorner, CornerBetweenARingAndAStraightRoadTouchesBothLines)
{
    TSolvePlan p;
    TRoad* ring = Ring(p, 0, 0, 25);
    ASSERT_TRUE(ring->IsRoadClosed());
    ASSERT_NEAR(ring->EndXth(), 2 * Pi * 25, 0.01);
    TRoad* sec = p.Road({{0, -25}, {0, -300}});
    TIntersection& x = *p.Plan().NewInterSection(true);
    x.MainRoadId = ring->RoadSetID;
    x.SecondaryRoadId = sec->RoadSetID;
    x.ConnectedRoad = true;
    x.MainXth = 0;
    x.SecXth = 0;
    x.InterX = 0;
    x.InterY = -25;
    x.FlippedRoad2 = true;  // the secondary road leaves on the ring's right
    int solved = 0;
    for (int q = 1; q <= 4; ++q) {
        TQuarterRec rec;
        if (!x.QuarterValid(q) || !x.CalcQuarterCross(q, 51, rec))
            continue;
        for (int type : {RasSimple, Ras3, Aashto3, Taper, Cloth, Taper2}) {
            TIntersectionOptions o = x.Options[q];
            o.QuarterType = type;
            const TSigns s = SignsOf(x, q);
            TRealPoint M, M2, K = rec.Cross[q], S, S2, S3;
            double tap = 0;
            const bool ok = x.CalcK1toK3ofCurve(ring, sec, 51, 51, s.pM, s.pS, s.sM, s.sS, q, 0, o, M, M2, K, S, S2,
                                                S3, tap);
                if (!ok)
                continue;
            ++solved;
            for (TRealPoint pt : {M, M2, K, S, S2, S3})
                EXPECT_TRUE(std::isfinite(pt.xi) && std::isfinite(pt.yi)) << type;
            EXPECT_LE(OffLine(x, true, x.ConnectedAndCorner(q) ? 5 - q : q, 51, M), 1e-3) << q << " " << type;
            EXPECT_LE(OffLine(x, false, q, 51, S), 1e-6) << q << " " << type;
            if (type == RasSimple) {
                // The arc of the corner: tangent to the ring's edge circle at
                // Main and to the secondary edge at Sec.
                TRealPoint O;
                double a = 0, b = 0;
                const bool side = (q == 1 || q == 4) != x.ConnectedAndCorner(q);
                ASSERT_TRUE(ArcCenterFrom2Points(M, S, o.RasRadius, side, O, a, b) ||
                            ArcCenterFrom2Points(M, S, o.RasRadius, !side, O, a, b));
                const double ringEdge = Dist(M, {0, 0});
                EXPECT_NEAR(std::abs(Dist(O, {0, 0}) - ringEdge), o.RasRadius, 1e-3) << q;
                EXPECT_NEAR(std::abs(O.xi - S.xi), o.RasRadius, 1e-3) << q;
            }
        }
    }
    EXPECT_EQ(solved, 12);  // both quarters, every type
}

namespace {

// A ring of radius 25 about the origin with a straight secondary road
// leaving it southwards from its axis: an access on the ring's right.
struct TRingAccess {
    TSolvePlan P;
    TRoad* RingRoad = Ring(P, 0, 0, 25);
    TRoad* Sec = P.Road({{0, -25}, {0, -300}});
    TIntersection* X = P.Plan().NewInterSection(true);
    TRingAccess()
    {
        X->MainRoadId = RingRoad->RoadSetID;
        X->SecondaryRoadId = Sec->RoadSetID;
        X->ConnectedRoad = true;
        X->MainXth = RingRoad->KmPosOfPoint(TRealPoint{0, -25});
        X->SecXth = 0;
        X->InterX = 0;
        X->InterY = -25;
        X->FlippedRoad2 = true;
        for (int q = 1; q <= 4; ++q) {
            X->ROdo.RValid[q] = X->RKat.RValid[q] = X->RLea.RValid[q] = X->RSAxis.RValid[q] = true;
        }
    }
};

}  // namespace

// A point on the ring's axis is inside for every code and margin; beyond
// the ring line by less than the margin it is inside too, and the
// projection lies on the line moved out by the margin.
TEST(RingCorner, PointsOnTheAxisAndWithinTheMarginAreInsideTheRing)
{
    TRingAccess a;
    TIntersection& x = *a.X;
    for (int code : {51, 101, 245, 240})
        for (double margin : {0.0, 0.5, 3.0}) {
            EXPECT_TRUE(x.PointInRoundabout(code, {25, 0}, margin)) << code;
            EXPECT_TRUE(x.PointInRoundabout(code, {0, 25}, margin)) << code;
        }
    const double w = std::abs(a.RingRoad->ParLineByID(51)->GetWidthAtXth(10));
    // The ring's line of code 51 lies on its outer side at 25 + w.
    const TRealPoint justOut{0, 25 + w + 0.3}, farOut{0, 25 + w + 2};
    EXPECT_FALSE(x.PointInRoundabout(51, justOut, 0));
    EXPECT_TRUE(x.PointInRoundabout(51, justOut, 0.5));
    EXPECT_FALSE(x.PointInRoundabout(51, farOut, 0.5));
    TRealPoint proj;
    EXPECT_TRUE(x.PointInRoundabout(51, justOut, proj, 0.5));
    EXPECT_NEAR(Dist(proj, {0, 0}), 25 + w + 0.5, 1e-3);
    EXPECT_TRUE(x.PointInRoundabout(51, {0, 20}, 0));  // inside the ring's axis
}

// The pavement corners of the access fit between the ring's edge and the
// secondary road's edge and solve: each arc touches both lines.
TEST(RingCorner, AccessCornersOnARingOfRadius25FitAndSolve)
{
    for (int type : {RasSimple, Ras3, Aashto3, Cloth}) {
        TRingAccess a;
        TIntersection& x = *a.X;
        for (int q = 1; q <= 4; ++q) {
            x.Options[q].QuarterType = type;
            x.Options[q].RightTurn = true;
            x.Options[q].Active = true;
        }
        ASSERT_TRUE(x.CalcRoadLineSect(51, x.ROdo));
        x.AdjustQuarterLineLengths(51, x.ROdo);
        int fitted = 0;
        for (int q = 1; q <= 4; ++q)
            fitted += x.Options[q].Active && x.ROdo.RValid[q] ? 1 : 0;
        EXPECT_EQ(fitted, 2) << type;
        EXPECT_TRUE(x.SolveAccessCorners(x.ROdo, 51)) << type;
        for (int q : {2, 4}) {
            if (!x.Options[q].Active)
                continue;
            const TQuarterRec& R = x.ROdo;
            EXPECT_LE(OffLine(x, false, q, 51, R.Sec[q]), 1e-6) << type << " " << q;
            EXPECT_LE(OffLine(x, true, q, 51, R.Main[q]), 1e-6) << type << " " << q;
            for (TRealPoint p : {R.Main[q], R.Main2[q], R.Sec[q], R.Sec2[q], R.Center[q], R.Center2[q]})
                EXPECT_TRUE(std::isfinite(p.xi) && std::isfinite(p.yi)) << type << " " << q;
            if (type == RasSimple) {
                const double ringEdge = Dist(R.Main[q], {0, 0});
                EXPECT_NEAR(Dist(R.Center[q], {0, 0}), ringEdge + R.R[q], 1e-3) << q;
                EXPECT_NEAR(std::abs(R.Center[q].xi - R.Sec[q].xi), R.R[q], 1e-3) << q;
            }
        }
    }
}

// A corner that never fits: its secondary tangent point lies within 10 m
// of the secondary road's far end, and four arcs have nothing to reduce.
// Each quarter is tried 14 times (each attempt warns of the fourth arc's
// zero angle), then keeps the state of its last attempt.
TEST(RingCorner, CornerThatNeverFitsIsTriedFourteenTimes)
{
    TSolvePlan p;
    TRoad* ring = Ring(p, 0, 0, 25);
    TRoad* sec = p.Road({{0, -25}, {0, -45}});  // 20 m
    TIntersection& x = *p.Plan().NewInterSection(true);
    x.MainRoadId = ring->RoadSetID;
    x.SecondaryRoadId = sec->RoadSetID;
    x.ConnectedRoad = true;
    x.FlippedRoad2 = true;
    for (int q = 1; q <= 4; ++q) {
        x.Options[q].QuarterType = Ras4;
        x.Options[q].RasRadius = 30;
        x.Options[q].Ras4RadiusAngle4 = 0;
        x.Options[q].RightTurn = true;
        x.ROdo.RValid[q] = true;
    }
    ASSERT_TRUE(x.CalcRoadLineSect(51, x.ROdo));
    int before = 0;
    for (int q = 1; q <= 4; ++q)
        before += x.Options[q].Active ? 1 : 0;
    ASSERT_EQ(before, 2);
    x.MessageList.clear();
    x.AdjustQuarterLineLengths(51, x.ROdo);
    int attempts = 0;
    for (const TJunctionMessage& m : x.MessageList)
        attempts += m.Text.find("0.") != std::string::npos && m.Kind == 3 ? 1 : 0;
    EXPECT_EQ(attempts, 2 * 14);
    for (int q = 1; q <= 4; ++q)
        for (TRealPoint pt : {x.ROdo.Main[q], x.ROdo.Sec[q], x.ROdo.Kor[q]})
            EXPECT_FALSE(std::isnan(pt.xi) || std::isnan(pt.yi));
    // Nothing was reduced, so nothing is reported.
    for (const TJunctionMessage& m : x.MessageList)
        EXPECT_EQ(m.Text.find("%"), std::string::npos);
}

// A one-way secondary road: one quarter carries the corner that runs
// against the ring. Whatever the radius, the corner is either trimmed at
// the ring's line and valid, or has collapsed onto the crossing with the
// warning (radius 0, not valid), or the quarter was switched off with the
// information; never NaN.
TEST(RingCorner, OneWayCornerIsTrimmedOrFallsBackOntoTheCrossing)
{
    for (double radius : {4.0, 10.0, 25.0, 80.0}) {
        TRingAccess a;
        a.Sec->Options.UniDirectional = true;
        a.Sec->Options.SameDirection = true;
        a.Sec->Calculate();
        TIntersection& x = *a.X;
        int cq = 0;
        for (int q = 1; q <= 4; ++q) {
            x.Options[q].QuarterType = RasSimple;
            x.Options[q].RasRadius = radius;
            x.Options[q].RightTurn = true;
            if (x.QuarterValid(q) && x.ConnectedAndCorner(q))
                cq = q;
        }
        ASSERT_NE(cq, 0);
        ASSERT_TRUE(x.CalcRoadLineSect(51, x.ROdo));
        x.MessageList.clear();
        x.AdjustQuarterLineLengths(51, x.ROdo);
        x.SolveAccessCorners(x.ROdo, 51);
        const TQuarterRec& R = x.ROdo;
        bool fellBack = false;
        for (const TJunctionMessage& m : x.MessageList)
            fellBack = fellBack || (m.Kind == 3 && m.Text.find(std::to_string(cq) + ",") != std::string::npos);
        if (fellBack && x.Options[cq].Active && !R.RValid[cq]) {
            EXPECT_EQ(R.R[cq], 0) << radius;
            EXPECT_EQ(R.Main[cq], R.Cross[cq]) << radius;
            EXPECT_EQ(R.Sec[cq], R.Cross[cq]) << radius;
        } else if (x.Options[cq].Active && R.RValid[cq]) {
            // Trimmed: the corner starts on the ring's line.
            EXPECT_TRUE(x.PointInRoundabout(51, R.Main[cq], 0.01)) << radius;
        }
        for (int q = 1; q <= 4; ++q)
            for (TRealPoint p : {R.Main[q], R.Sec[q], R.Kor[q], R.Center[q], R.Cross[q]})
                EXPECT_FALSE(std::isnan(p.xi) || std::isnan(p.yi)) << radius;
    }
}

// The solver's trace is written for the axis line 240 in quarter 4 only.
TEST(CurveCorner, TraceOnlyForTheAxisInQuarterFour)
{
    vialtro::testing::PortableInstallation inst;
    TRingAccess a;
    TIntersection& x = *a.X;
    x.Name = "K7";
    const auto run = [&](int code, int q) {
        const TSigns s = SignsOf(x, q);
        TIntersectionOptions o = x.Options[q];
        o.QuarterType = RasSimple;
        o.RasRadius = 10;
        TRealPoint M, M2, K{5, -30}, S, S2, S3;
        double tap = 0;
        x.CalcK1toK3ofCurve(a.RingRoad, a.Sec, code, code, s.pM, s.pS, s.sM, s.sS, q, 0, o, M, M2, K, S, S2, S3,
                            tap);
        const std::string log = vialtro::testing::ReadFile(LogFilePath());
        return log.find("=============== Inter: K7 debug ID, Quarter=(240,4)") != std::string::npos;
    };
    EXPECT_FALSE(run(51, 4));
    EXPECT_FALSE(run(240, 2));
    EXPECT_FALSE(run(101, 4));
    EXPECT_TRUE(run(240, 4));
    const std::string log = vialtro::testing::ReadFile(LogFilePath());
    EXPECT_NE(log.find("CalcK1toK3ofCurve R=10.00000000"), std::string::npos);
    EXPECT_NE(log.find("\r\ni="), std::string::npos);
    // One "CalcType" line per pass, at most 31 passes, the last numbered i.
    const auto lines = vialtro::testing::Lines(log.substr(log.find("=============== Inter: K7")));
    int passes = 0, last = -1;
    for (const std::string& l : lines) {
        passes += l.rfind("CalcType=", 0) == 0 ? 1 : 0;
        if (l.rfind("i=", 0) == 0)
            last = std::stoi(l.substr(2));
    }
    EXPECT_GE(passes, 1);
    EXPECT_LE(passes, 31);
    EXPECT_EQ(last, passes - 1);
}

// An island is filled with the shared island hatch when its hatch angle is
// 0 or more, else with the empty pattern.
TEST(IslandPattern, HatchedIslandsTakeTheSharedIslandPattern)
{
    TSolvePlan p;  // the plan sets where the patterns come from
    CreateIslandPattern();
    TIsland island;
    EXPECT_EQ(island.GetPattern(), &NonePolygonPattern());
    island.PatternAngle = 0;
    EXPECT_EQ(island.GetPattern(), IslandPattern());
    EXPECT_NE(island.Pattern(), nullptr);
    island.PatternAngle = 35;
    EXPECT_EQ(island.Pattern(), IslandPattern());
    island.PatternAngle = -0.5;
    EXPECT_EQ(island.Pattern(), &NonePolygonPattern());
    FreeIslandPattern();
}

// Bad input to the solver: a secondary road shorter than 1 m, parallel
// legs, a NaN crossing or NaN options, a missing hard-shoulder line. Each
// answers without a crash or a hang and leaves no NaN in the points.
TEST(CurveCorner, BadInputAnswersWithoutNaN)
{
    struct TRow {
        const char* What;
        std::initializer_list<std::pair<double, double>> Sec;
        TRealPoint Kor;
        double Radius;
        int Code;
        bool Result;
    };
    const TRow rows[] = {
        {"secondary road of half a metre", {{200, 3}, {200, 3.5}}, {200, 3.5}, 10, 51, false},
        {"parallel legs", {{0, 40}, {400, 40}}, {200, 20}, 10, 51, false},
        {"NaN crossing", {{200, -200}, {200, 200}}, {std::nan(""), 0}, 10, 51, false},
        {"NaN radius: the crossing itself", {{200, -200}, {200, 200}}, {203.5, 3.5}, std::nan(""), 51, true},
        {"no hard-shoulder line: the pavement edge", {{200, -200}, {200, 200}}, {203.5, 3.5}, 10, 245, true},
    };
    for (const TRow& row : rows) {
        TSolvePlan p;
        TRoad* main = p.Road({{0, 0}, {400, 0}});
        TRoad* sec = p.Road(row.Sec);
        TIntersection& x = *p.Plan().NewInterSection(false);
        x.MainRoadId = main->RoadSetID;
        x.SecondaryRoadId = sec->RoadSetID;
        TIntersectionOptions o = x.Options[3];
        o.QuarterType = RasSimple;
        o.RasRadius = row.Radius;
        const TSigns s = SignsOf(x, 3);
        TRealPoint M, M2, K = row.Kor, S, S2, S3;
        double tap = 0;
        EXPECT_EQ(x.CalcK1toK3ofCurve(main, sec, row.Code, row.Code, s.pM, s.pS, s.sM, s.sS, 3, 0, o, M, M2, K, S, S2,
                                      S3, tap),
                  row.Result)
            << row.What;
        if (std::isfinite(row.Kor.xi)) {
            for (TRealPoint pt : {M, K, S})
                EXPECT_TRUE(std::isfinite(pt.xi) && std::isfinite(pt.yi)) << row.What;
        }
        EXPECT_TRUE(std::isfinite(tap)) << row.What;
    }
}

// The line models of the solver: a main road on an arc of radius 400 is a
// circle (its sample circle is over 200 m, so no neighbour test), a
// straight road a straight; the placement follows (circle and straight:
// 100, two straights: 700). Read from the trace of the axis in quarter 4.
TEST(CurveCorner, LinesModelledAsCirclesOrStraightsChooseThePlacement)
{
    vialtro::testing::PortableInstallation inst;
    for (bool curved : {false, true}) {
        TSolvePlan p;
        TRoad* main = p.Road({{0, 0}, {300, 0}, {600, curved ? -120.0 : 0.0}});
        if (curved) {
            TRoadPI& pi = *main->iPI(1);
            pi.KorType = KorClassic;
            pi.DefaultElements();
            for (const int e : {0, 2}) {
                auto* t = static_cast<TKlothElement*>(pi.Element(e));
                t->R = 400;
                t->A = 60;
                KlothParams(400, t->A, t->L, t->e, 0);
            }
            static_cast<TCycleElement*>(pi.Element(1))->R = 400;
            main->Calculate();
        }
        TRoad* sec = p.Road({{300, -200}, {300, 200}});
        TIntersection& x = *p.Plan().NewInterSection(false);
        x.Name = curved ? "curved" : "straight";
        x.MainRoadId = main->RoadSetID;
        x.SecondaryRoadId = sec->RoadSetID;
        x.MainXth = main->KmPosOfPoint(TRealPoint{300, 0});
        x.SecXth = 200;
        TQuarterRec rec;
        ASSERT_TRUE(x.CalcQuarterCross(4, 51, rec));
        TIntersectionOptions o = x.Options[4];
        o.QuarterType = RasSimple;
        o.RasRadius = 12;
        const TSigns s = SignsOf(x, 4);
        TRealPoint M, M2, K = rec.Cross[4], S, S2, S3;
        double tap = 0;
        x.CalcK1toK3ofCurve(main, sec, 240, 240, s.pM, s.pS, s.sM, s.sS, 4, 0, o, M, M2, K, S, S2, S3, tap);
        const std::string log = vialtro::testing::ReadFile(LogFilePath());
        const auto lines = vialtro::testing::Lines(log.substr(log.find("Inter: " + x.Name)));
        std::string first;
        for (const std::string& l : lines)
            if (l.rfind("CalcType=", 0) == 0) {
                first = l;
                break;
            }
        EXPECT_EQ(first, curved ? "CalcType=100" : "CalcType=700");
        EXPECT_NE(std::find(lines.begin(), lines.end(), "::Line"), lines.end());
    }
}

// Without a right turn an access corner is a 2 m arc on every line, and a
// corner that fits at the first attempt reports nothing.
TEST(RingCorner, WithoutARightTurnTheCornerIsATwoMetreArcAndNothingIsReported)
{
    TRingAccess a;
    TIntersection& x = *a.X;
    for (int q = 1; q <= 4; ++q) {
        x.Options[q].QuarterType = Cloth;
        x.Options[q].RightTurn = false;
        x.Options[q].DeckWidthMain = x.Options[q].DeckWidthSec = 1;
    }
    ASSERT_TRUE(x.CalcRoadLineSect(51, x.ROdo));
    x.MessageList.clear();
    x.AdjustQuarterLineLengths(51, x.ROdo);
    x.CalcRoadLineSect(101, x.RKat);
    x.AdjustQuarterLineLengths(101, x.RKat);
    for (int q : {2, 4}) {
        ASSERT_TRUE(x.Options[q].Active) << q;
        EXPECT_EQ(x.ROdo.R[q], 2) << q;
        EXPECT_EQ(x.RKat.R[q], 2) << q;
    }
    EXPECT_TRUE(x.MessageList.empty());
    EXPECT_TRUE(x.SolveAccessCorners(x.ROdo, 51));
    for (int q : {2, 4})
        EXPECT_NEAR(Dist(x.ROdo.Center[q], x.ROdo.Sec[q]), 2, 1e-9) << q;
}
