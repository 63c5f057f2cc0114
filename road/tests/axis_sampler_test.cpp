// The forward walk along a road's axis against the station-by-station
// query: on roads of clothoid groups, basket curves, cubic transitions,
// two-vertex groups and corners without a curve it must answer the very
// same points, at element ends, just before and after them, at the corners
// and between, and also when the stations leave the axis or step back.
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/cubic_element.h"
#include "geometry/cycle_element.h"
#include "geometry/transition_curve.h"
#include "road/axis_sampler.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

TProject& Project()
{
    static TProject project;
    if (!project.Prefs) {
        project.Prefs = std::make_unique<TPrefs>(&project);
        project.Prefs->KlothEditType = 1;
    }
    return project;
}

void AddVertices(TRoad& road, std::initializer_list<std::pair<double, double>> points)
{
    for (auto [x, y] : points) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
}

void Cubic(TRoadPI& pi, double R, double L)
{
    pi.KorType = KorCubic;
    pi.DefaultElements();
    static_cast<TCycleElement*>(pi.Element(1))->R = R;
    for (int k : {0, 2}) {
        auto* e = static_cast<TCubicElement*>(pi.Element(k));
        e->R = R;
        e->L = L;
        TransitionParams(R, e->A, e->L, e->e, 1, e->ParabolaType);
    }
}

struct TRoadCase {
    std::string Name;
    std::function<void(TRoad&)> Build;
};

const std::vector<TRoadCase>& Roads()
{
    static const std::vector<TRoadCase> cases = {
        {"clothoid groups", [](TRoad& r) { test_road::BuildAccuracyRoad(r, 20261217, 14); }},
        {"basket curves", [](TRoad& r) { test_road::BuildAccuracyRoad(r, 5, 14, 2); }},
        {"corners without a curve",
         [](TRoad& r) { AddVertices(r, {{0, 0}, {120, 40}, {260, -10}, {300, 150}, {480, 170}}); }},
        {"curves and bare corners",
         [](TRoad& r) {
             test_road::BuildAccuracyRoad(r, 99, 10);
             for (int i : {3, 4, 7}) {
                 r.iPI(i)->KorType = KorNone;
                 r.iPI(i)->Elements.clear();
             }
         }},
        {"cubic transitions",
         [](TRoad& r) {
             AddVertices(r, {{0, 0}, {400, 0}, {700, 260}, {1100, 250}});
             Cubic(*r.iPI(1), 450, 70);
             Cubic(*r.iPI(2), 380, 55);
         }},
        {"a group over two vertices",
         [](TRoad& r) {
             AddVertices(r, {{0, 0}, {260, 0}, {504, 89}, {680, 300}, {900, 320}});
             test_road::TwoVertexGroup(r, 1, KorTwoClassic, 300, 300, 150, 150);
         }},
    };
    return cases;
}

std::unique_ptr<TRoad> Calculated(const TRoadCase& c)
{
    auto road = std::make_unique<TRoad>(&Project());
    c.Build(*road);
    road->Calculate();
    return road;
}

// The stations a drawing asks: every element's ends, their neighbouring
// doubles, each vertex's station and points near it, a fine even grid, and
// stations off both ends; ascending.
std::vector<double> StationsOf(const TRoad& road)
{
    std::vector<double> s;
    const auto around = [&s](double v) {
        s.push_back(v);
        s.push_back(std::nextafter(v, -INFINITY));
        s.push_back(std::nextafter(v, INFINITY));
    };
    for (const auto& pi : road.PIList) {
        around(pi->KKiloPos);
        for (double d : {-0.0006, -0.0004, -0.0001, 0.0001, 0.0004, 0.0006})
            s.push_back(pi->KKiloPos + d);
        for (const auto& e : pi->Elements) {
            around(e->Kilopos);
            around(e->Kilopos + e->Length);
            s.push_back(e->Kilopos + e->Length / 3);
        }
    }
    const double end = road.EndXth();
    for (int i = -3; i <= 1003; ++i)
        s.push_back(end * i / 1000);
    std::sort(s.begin(), s.end());
    return s;
}

// The query as the axis was drawn before the walk: each station asked
// with the vertex of the one before as its hint, the first vertex after a
// station off the axis.
struct THintedQuery {
    const TRoad& Road;
    int Vertex = 0;
    bool At(double s, double& x, double& y)
    {
        int element = -1;
        Road.ItemsofAxis(s, x, y, Vertex, element, std::max(Vertex, 0));
        if (Vertex >= 0)
            return true;
        Vertex = 0;
        return false;
    }
};

void ExpectSamePoints(const TRoad& road, const std::vector<double>& stations, const std::string& name)
{
    TAxisSampler walk(road);
    THintedQuery query{road};
    int on = 0;
    for (double s : stations) {
        double wx = 1, wy = 1, qx = 2, qy = 2;
        const bool w = walk.At(s, wx, wy);
        const bool q = query.At(s, qx, qy);
        ASSERT_EQ(w, q) << name << " at " << s;
        on += w;
        if (!w)
            continue;
        // The same doubles, not merely close ones: the drawing's pixels
        // must not move.
        ASSERT_EQ(wx, qx) << name << " at " << s;
        ASSERT_EQ(wy, qy) << name << " at " << s;
    }
    EXPECT_GT(on, static_cast<int>(stations.size()) / 2) << name;
}

TEST(AxisSampler, WalkAnswersTheStationQueryExactlyOnEveryKindOfGroup)
{
    for (const TRoadCase& c : Roads()) {
        const std::unique_ptr<TRoad> road = Calculated(c);
        ASSERT_TRUE(road->Calculated) << c.Name;
        ExpectSamePoints(*road, StationsOf(*road), c.Name);
    }
}

TEST(AxisSampler, StationsThatStepBackOrLeaveTheAxisStillGiveTheQuerysPoints)
{
    for (const TRoadCase& c : Roads()) {
        const std::unique_ptr<TRoad> road = Calculated(c);
        ASSERT_TRUE(road->Calculated) << c.Name;
        const std::vector<double> up = StationsOf(*road);
        // Forward runs broken by steps back within a group, back to the
        // start, and off both ends of the axis.
        std::vector<double> mixed;
        const double end = road->EndXth();
        for (size_t i = 0; i < up.size(); ++i) {
            mixed.push_back(up[i]);
            if (i % 97 == 0)
                mixed.push_back(up[i / 2]);
            if (i % 151 == 0) {
                mixed.push_back(-5);
                mixed.push_back(end + 5);
            }
            if (i % 89 == 0 && i >= 3)
                mixed.push_back(up[i - 3]);
        }
        ExpectSamePoints(*road, mixed, c.Name);
    }
}

// The short forms of the query start their walk where the bisection of the
// groups' ends puts them (a vertex's table asks at every vertex, which from
// the first vertex cost a walk along the road each): their answers are the
// walk's from the first vertex, bit for bit.
TEST(AxisSampler, TheShortQueryStartingFromItsHintAnswersAsTheWalkFromTheStart)
{
    for (const TRoadCase& c : Roads()) {
        const std::unique_ptr<TRoad> road = Calculated(c);
        ASSERT_TRUE(road->Calculated) << c.Name;
        for (double st : StationsOf(*road)) {
            double x = 0, y = 0;
            int v = -1, e = -1, k = -1;
            const double az = road->ItemsofAxis(st, x, y, v, e, 0);
            TRealPoint p;
            ASSERT_EQ(road->ItemsofAxis(st, p, k), az) << c.Name << " at " << st;
            ASSERT_EQ(k, v) << c.Name << " at " << st;
            ASSERT_EQ(p.xi, x) << c.Name << " at " << st;
            ASSERT_EQ(p.yi, y) << c.Name << " at " << st;
        }
    }
}

TEST(AxisSampler, RoadsOfFewerThanTwoVerticesHaveNoAxisToWalk)
{
    TRoad road(&Project());
    AddVertices(road, {{10, 20}});
    TAxisSampler walk(road);
    double x = 5, y = 5;
    EXPECT_FALSE(walk.At(0, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(AxisSampler, AStationARoundingBeyondAnEndAnswersThatEndNotTheOrigin)
{
    // An end station summed another way lands a few 1e-11 m off the
    // road's own: the query and the walk answer the end point there, and
    // nothing only farther out.
    for (const TRoadCase& c : Roads()) {
        const std::unique_ptr<TRoad> road = Calculated(c);
        ASSERT_TRUE(road->Calculated) << c.Name;
        const int n = road->PICount();
        const double start = road->iPI(0)->KKiloPos, end = road->iPI(-1)->KKiloPos;
        const struct {
            double Station, At;
            int Vertex;
        } cases[] = {{end + 2.6e-11, end, n - 1},
                       {end + 5e-7, end, n - 1},
                       {start - 2.6e-11, start, 0},
                       {start - 5e-7, start, 0}};
        for (const auto& k : cases) {
            double ex = 0, ey = 0, x = 0, y = 0;
            int ev = -1, v = -1, ee = -1, e = -1;
            const double az0 = road->ItemsofAxis(k.At, ex, ey, ev, ee, 0);
            const double az = road->ItemsofAxis(k.Station, x, y, v, e, 0);
            EXPECT_EQ(v, ev) << c.Name << " at " << k.Station;
            EXPECT_GE(v, 0) << c.Name << " at " << k.Station;
            EXPECT_EQ(x, ex) << c.Name << " at " << k.Station;
            EXPECT_EQ(y, ey) << c.Name << " at " << k.Station;
            EXPECT_EQ(az, az0) << c.Name << " at " << k.Station;
            EXPECT_FALSE(x == 0 && y == 0 && (ex != 0 || ey != 0)) << c.Name;
            TAxisSampler walk(*road);
            double wx = 0, wy = 0;
            EXPECT_TRUE(walk.At(k.Station, wx, wy)) << c.Name << " at " << k.Station;
            EXPECT_EQ(wx, ex) << c.Name << " at " << k.Station;
            EXPECT_EQ(wy, ey) << c.Name << " at " << k.Station;
        }
        // Beyond the band no form of the query answers a point: the
        // azimuth and the point are undefined, also where only the point
        // is kept, and the prolonged query answers the end tangent.
        for (double beyond : {end + 1e-3, start - 1e-3, end + 50, start - 50}) {
            double x = 1, y = 1;
            int v = 0, e = 0;
            EXPECT_EQ(road->ItemsofAxis(beyond, x, y, v, e, 0), Undefined) << c.Name << " at " << beyond;
            EXPECT_EQ(v, -1) << c.Name;
            EXPECT_EQ(x, Undefined) << c.Name;
            EXPECT_EQ(y, Undefined) << c.Name;
            TRealPoint p{1, 1};
            EXPECT_EQ(road->ItemsofAxis(beyond, p), Undefined) << c.Name << " at " << beyond;
            EXPECT_FALSE(p.xi != Undefined || p.yi != Undefined) << c.Name << " at " << beyond;
            EXPECT_EQ(road->ItemsofAxis(beyond), Undefined) << c.Name << " at " << beyond;
            const bool after = beyond > end;
            const TRoadPI* a = road->iPI(after ? -2 : 1);
            const TRoadPI* b = road->iPI(after ? -1 : 0);
            TRealPoint q{};
            const double az = road->ExtItemsofAxis(beyond, q);
            const double reach = after ? beyond - end : start - beyond;
            const double l = std::hypot(b->X - a->X, b->Y - a->Y);
            EXPECT_NEAR(q.xi, b->X + (b->X - a->X) / l * reach, 1e-6) << c.Name << " at " << beyond;
            EXPECT_NEAR(q.yi, b->Y + (b->Y - a->Y) / l * reach, 1e-6) << c.Name << " at " << beyond;
            EXPECT_TRUE(az != Undefined) << c.Name;
        }
    }
}

}  // namespace

namespace {

// The drawn points of a road's axis at a step, by station.
std::vector<std::pair<double, TRealPoint>> DrawnPoints(const TRoad& road, double step)
{
    std::vector<std::pair<double, TRealPoint>> points;
    for (const TRoad::TAxisSample& s : road.AxisSamples(step))
        points.emplace_back(s.Station, TRealPoint{s.X, s.Y});
    return points;
}

// The stations of the curve groups' ends, and of the corners and ends of
// the straights; the groups' spans.
struct TAxisShape {
    std::vector<double> Ends;
    std::vector<std::pair<double, double>> Groups;
    explicit TAxisShape(const TRoad& road)
    {
        for (const auto& pi : road.PIList) {
            double a = INFINITY, b = -INFINITY;
            for (const auto& e : pi->Elements)
                if (e->Length > 0) {
                    a = std::min(a, e->Kilopos);
                    b = std::max(b, e->Kilopos + e->Length);
                }
            if (a < b) {
                Groups.emplace_back(a, b);
                Ends.push_back(a);
                Ends.push_back(b);
            } else if (pi->KorType != KorAuxiliary) {
                Ends.push_back(pi->KKiloPos);
            }
        }
    }
    bool InGroup(double s) const
    {
        return std::any_of(Groups.begin(), Groups.end(), [s](auto g) { return s > g.first && s < g.second; });
    }
    bool IsEnd(double s) const
    {
        return std::any_of(Ends.begin(), Ends.end(), [s](double e) { return std::fabs(e - s) < 1e-9; });
    }
};

}  // namespace

// Curves are drawn through points about the step apart; straights only
// through their ends and corners, where a polyline through more points
// would draw the same line. Every point lies on the axis.
TEST(AxisSamples, CurvesAreSampledAtTheStepAndStraightsAtTheirEndsAndCorners)
{
    for (const TRoadCase& c : Roads())
        for (double step : {0.7, 3.0, 40.0}) {
            const std::unique_ptr<TRoad> road = Calculated(c);
            const TAxisShape shape(*road);
            const std::vector<TRoad::TAxisSample> samples = road->AxisSamples(step);
            ASSERT_GE(samples.size(), 2u) << c.Name;
            EXPECT_EQ(samples.front().Station, 0) << c.Name;
            EXPECT_EQ(samples.back().Station, road->EndXth()) << c.Name;
            for (double s : shape.Ends)
                EXPECT_TRUE(std::any_of(samples.begin(), samples.end(),
                                        [s](const TRoad::TAxisSample& a) { return a.Station == s; }))
                    << c.Name << ": no point at " << s;
            for (size_t i = 0; i < samples.size(); ++i) {
                const TRoad::TAxisSample& a = samples[i];
                EXPECT_TRUE(a.Shown) << c.Name << ": nothing hides the axis without a view";
                TRealPoint p;
                road->ItemsofAxis(a.Station, p);
                EXPECT_NEAR(a.X, p.xi, 1e-6) << c.Name << " at " << a.Station;
                EXPECT_NEAR(a.Y, p.yi, 1e-6) << c.Name << " at " << a.Station;
                EXPECT_TRUE(shape.IsEnd(a.Station) || shape.InGroup(a.Station))
                    << c.Name << ": a point inside a straight at " << a.Station;
                if (i + 1 == samples.size())
                    continue;
                const double b = samples[i + 1].Station;
                ASSERT_LT(a.Station, b) << c.Name;
                if (shape.InGroup((a.Station + b) / 2)) {
                    EXPECT_LE(b - a.Station, 1.5 * step * (1 + 1e-12)) << c.Name << " at " << a.Station;
                }
            }
        }
}
// Moving a vertex changes the length of the road before the curves further
// on, not those curves: their drawn points must stay where they were, so
// that a drag frame, which leaves them on the screen, matches a whole one.
TEST(AxisSamples, DraggingAVertexLeavesTheDrawnPointsOfCurvesFarFromItInPlace)
{
    TRoad road(&Project());
    test_road::BuildAccuracyRoad(road, 20261217, 14);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    const double step = 2.5;
    const double from = road.iPI(6)->CurveStart();
    std::vector<TRealPoint> before;
    for (const auto& [s, p] : DrawnPoints(road, step))
        if (s >= from)
            before.push_back(p);
    road.iPI(2)->X += 9;
    road.iPI(2)->Y -= 4;
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    ASSERT_NE(road.iPI(6)->CurveStart(), from) << "the move did not change the stations further on";
    std::vector<TRealPoint> after;
    for (const auto& [s, p] : DrawnPoints(road, step))
        if (s >= road.iPI(6)->CurveStart())
            after.push_back(p);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].xi, before[i].xi, 1e-8) << i;
        EXPECT_NEAR(after[i].yi, before[i].yi, 1e-8) << i;
    }
}
