// The preview of a dragged vertex that calculates only the groups near it:
// the same road as a whole preview, and after the drop the same road as one
// full calculation.
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/kor_element.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

// Every number of the vertices, their groups and the lines, in order, with
// what kind of number it is: 0 a position or length, 1 a station.
struct TRoadState {
    std::vector<double> Values;
    std::vector<int> Kinds;
    void Add(double v, int kind = 0)
    {
        Values.push_back(v);
        Kinds.push_back(kind);
    }
};

// The limits of an item in the plan.
void AddLimits(TRoadState& s, const TBoundedGrxItem& item)
{
    for (double v : {item.GetminX(), item.GetminY(), item.GetmaxX(), item.GetmaxY()})
        s.Add(v);
}

TRoadState StateOf(const TRoad& road)
{
    TRoadState s;
    s.Add(road.Calculated);
    s.Add(road.PICount());
    AddLimits(s, road);
    for (int i = 0; i < road.PICount(); ++i) {
        const TRoadPI& pi = *road.iPI(i);
        AddLimits(s, pi);
        for (double v : {pi.X, pi.Y, pi.XKT, pi.YKT, pi.Xd, pi.Yd, pi.KA, pi.KAT, pi.KDelta, pi.AE, pi.ATET, pi.AVDVA,
                         pi.Alpha, pi.Delta, pi.Beta, pi.Lamda, pi.Zapo, pi.ZapoT})
            s.Add(v);
        s.Add(pi.KKiloPos, 1);
        s.Add(pi.CalcError);
        for (const auto& e : pi.Elements) {
            for (double v : {e->Length, e->X1, e->Y1, e->X2, e->Y2, e->XZ1, e->YZ1, e->XZ2, e->YZ2, e->XK, e->YK, e->f})
                s.Add(v);
            s.Add(e->Kilopos, 1);
        }
    }
    s.Add(road.ParLinesCount());
    for (int l = 0; l < road.ParLinesCount(); ++l) {
        const TParLine& line = *road.ParLine(l);
        s.Add(line.ID);
        s.Add(line.Count());
        s.Add(line.Parent ? line.Parent->ID : 9999);
        AddLimits(s, line);
        for (int k = 0; k < line.Count(); ++k) {
            const TParPoint& p = *line.iPoint(k);
            for (double v : {p._X, p._Y, p._W, p._R, p._StartW, p._StopW, p._Ld, double(p._FixNext), double(p._PenUp),
                             double(p._ID1), double(p._ID2), double(p.OldMethod), double(p.FollowAxis)})
                s.Add(v);
            s.Add(p._Xth, 1);
        }
    }
    return s;
}

// Equal to the last bit, or within Tolerance (stations and positions that
// moved along with the change of length).
void ExpectSame(const TRoadState& a, const TRoadState& b, double Tolerance, const std::string& what)
{
    ASSERT_EQ(a.Values.size(), b.Values.size()) << what;
    for (size_t i = 0; i < a.Values.size(); ++i) {
        const double x = a.Values[i], y = b.Values[i];
        if (std::isnan(x) && std::isnan(y))
            continue;
        if (Tolerance == 0)
            ASSERT_EQ(x, y) << what << ": value " << i;
        else
            ASSERT_NEAR(x, y, Tolerance) << what << ": value " << i;
    }
}

// The groups of a road: clothoids and arcs at every inner vertex, or mixed
// with simple arcs (every third vertex from 1) and corners with no curve
// (every third from 2).
enum class TGroups { Clothoids, Mixed };

// Two roads made alike, calculated.
void MakeRoad(TRoad& road, int basketEvery = 0, TGroups groups = TGroups::Clothoids)
{
    test_road::BuildAccuracyRoad(road, 20261217, 40, basketEvery);
    if (groups == TGroups::Mixed)
        for (int i = 1; i + 1 < road.PICount(); ++i) {
            TRoadPI& pi = *road.iPI(i);
            if (pi.KorType != KorClassic || i % 3 == 0)
                continue;
            if (i % 3 == 2) {
                pi.KorType = KorNone;
                pi.DefaultElements();
                continue;
            }
            for (int e : {0, 2}) {
                auto* t = static_cast<TKlothElement*>(pi.Element(e));
                t->A = t->L = t->e = 0;
            }
            auto* arc = static_cast<TCycleElement*>(pi.Element(1));
            arc->e1 = arc->e2 = 0;
        }
    road.Calculate();
}

// Where a drag of the vertex starts: the vertex, or the centre of its arc
// for its radius.
std::pair<double, double> DragStart(const TRoad& road, int Item, bool Radius)
{
    const TRoadPI& pi = *road.iPI(Item);
    if (Radius)
        for (const auto& e : pi.Elements)
            if (const auto* arc = dynamic_cast<const TCycleElement*>(e.get()))
                return {arc->XO, arc->YO};
    return {pi.X, pi.Y};
}

}  // namespace

TEST(DragPreview, APreviewNearTheVertexIsTheWholeRoadsPreview)
{
    // Vertex: the ends, next to them, the middle, with basket groups.
    // Simple arcs and corners: a corner moved (20), an arc moved (19, and
    // its radius), a clothoid group between the two (21), the ends.
    struct TCase {
        int Item;
        int BasketEvery;
        bool Radius;
        TGroups Groups = TGroups::Clothoids;
    };
    const TGroups mixed = TGroups::Mixed;
    for (const TCase c : {TCase{0, 0, false}, {1, 0, false}, {2, 0, false}, {20, 0, false}, {20, 3, false},
                          {37, 0, false}, {38, 0, false}, {39, 0, false}, {20, 0, true}, {21, 3, true},
                          {0, 0, false, mixed}, {19, 0, false, mixed}, {20, 0, false, mixed}, {21, 0, false, mixed},
                          {19, 0, true, mixed}, {38, 0, false, mixed}, {39, 0, false, mixed}}) {
        const std::string what = "vertex " + std::to_string(c.Item) + (c.Radius ? " radius" : "") +
                                 (c.BasketEvery ? " with baskets" : "") +
                                 (c.Groups == mixed ? " among arcs and corners" : "");
        TRoad road, whole;
        MakeRoad(road, c.BasketEvery, c.Groups);
        MakeRoad(whole, c.BasketEvery, c.Groups);
        TRoadEditState s, t;
        RoadPreCreate(s, c.Radius ? RoadSetRadius : RoadMoveVertex, 0);
        RoadPreCreate(t, c.Radius ? RoadSetRadius : RoadMoveVertex, 0);
        s.Item = t.Item = c.Item;
        road.ForgetPreviewBase();
        const auto [x0, y0] = DragStart(road, c.Item, c.Radius);
        std::string status;
        for (int step = 1; step <= 4; ++step) {
            const double x = x0 + 1.5 * step, y = y0 - 1.0 * step;
            RoadPreInsert(road, s, x, y, false, status);
            // The same preview of a road that had none before.
            whole.ForgetPreviewBase();
            RoadPreInsert(whole, t, x, y, false, status);
            ASSERT_EQ(road.Calculated, whole.Calculated) << what;
            ExpectSame(StateOf(road), StateOf(whole), 1e-9, what + ", step " + std::to_string(step));
        }
    }
}

TEST(DragPreview, OnlyTheFirstPreviewOfADragCalculatesTheWholeRoad)
{
    TRoad road;
    MakeRoad(road);
    road.ForgetPreviewBase();
    TRoadPI& pi = *road.iPI(20);
    pi.X += 2;
    EXPECT_FALSE(road.CalculatePreviewOf(20));
    pi.X += 2;
    EXPECT_TRUE(road.CalculatePreviewOf(20));
    pi.Y += 2;
    EXPECT_TRUE(road.CalculatePreviewOf(20));
    // Another vertex moved since: the whole road.
    road.iPI(5)->X += 1;
    pi.Y += 2;
    EXPECT_FALSE(road.CalculatePreviewOf(20));
    EXPECT_TRUE(road.CalculatePreviewOf(20));
    // A full calculation, and a copy of the road, start over.
    road.Calculate();
    EXPECT_FALSE(road.CalculatePreviewOf(20));
    TRoad copy;
    road.CloneObject(copy);
    EXPECT_FALSE(copy.CalculatePreviewOf(20));
    EXPECT_TRUE(copy.CalculatePreviewOf(20));
}

TEST(DragPreview, AFailingGroupFailsThePreviewAsTheWholeCalculationDoes)
{
    TRoad road, whole;
    MakeRoad(road);
    MakeRoad(whole);
    road.ForgetPreviewBase();
    const double x0 = road.iPI(20)->X, y0 = road.iPI(20)->Y;
    road.iPI(20)->X += 1;
    road.CalculatePreviewOf(20);
    ASSERT_TRUE(road.Calculated);
    // Onto its neighbour: the groups overlap.
    for (TRoad* r : {&road, &whole}) {
        r->iPI(20)->X = r->iPI(21)->X - 1;
        r->iPI(20)->Y = r->iPI(21)->Y;
    }
    EXPECT_TRUE(road.CalculatePreviewOf(20));
    whole.Calculate(true);
    EXPECT_FALSE(road.Calculated);
    EXPECT_TRUE(road.iPI(20)->CalcError || road.iPI(21)->CalcError);
    ExpectSame(StateOf(road), StateOf(whole), 1e-9, "failed");
    // Back near its place: calculated again, the lines made whole.
    for (TRoad* r : {&road, &whole}) {
        r->iPI(20)->X = x0 + 2;
        r->iPI(20)->Y = y0 - 1;
    }
    EXPECT_TRUE(road.CalculatePreviewOf(20));
    whole.Calculate(true);
    EXPECT_TRUE(road.Calculated);
    ExpectSame(StateOf(road), StateOf(whole), 1e-9, "again");
}

TEST(DragPreview, ARoadWithWideningsOrATwoVertexGroupNearIsPreviewedWhole)
{
    {
        TRoad road;
        test_road::BuildAccuracyRoad(road, 20261217, 40);
        road.NewDiaplat(51, 900, 2, 30, 0, 0, 2, nullptr);
        road.Calculate();
        road.ForgetPreviewBase();
        for (int k = 0; k < 3; ++k) {
            road.iPI(20)->X += 1;
            EXPECT_FALSE(road.CalculatePreviewOf(20)) << k;
        }
    }
    {
        TRoad road;
        test_road::BuildAccuracyRoad(road, 20261217, 40);
        road.iPI(22)->KorType = KorEgg;
        road.iPI(22)->DefaultElements();
        road.Calculate();
        road.ForgetPreviewBase();
        for (int k = 0; k < 3; ++k) {
            road.iPI(20)->X += 1;
            EXPECT_FALSE(road.CalculatePreviewOf(20)) << k;
        }
    }
}

TEST(DragPreview, TheRoadAfterTheDropIsTheRoadOfOneFullCalculation)
{
    // The same drag, once with previews near the vertex and once with every
    // preview calculating the whole road, through a place where the road
    // cannot be calculated: the same road after the drop, to the last bit.
    for (const bool radius : {false, true}) {
        TRoad road, reference;
        MakeRoad(road);
        MakeRoad(reference);
        const int item = 20;
        const auto [x0, y0] = DragStart(road, item, radius);
        TRoadEditState s, t;
        RoadPreCreate(s, radius ? RoadSetRadius : RoadMoveVertex, 0);
        RoadPreCreate(t, radius ? RoadSetRadius : RoadMoveVertex, 0);
        s.Item = t.Item = item;
        road.ForgetPreviewBase();
        std::vector<std::pair<double, double>> path;
        for (int step = 1; step <= 6; ++step)
            path.emplace_back(x0 + step, y0 - 0.5 * step);
        // Where the road cannot be calculated (onto the next vertex; a
        // radius far too large), and back.
        if (radius)
            path.emplace_back(x0 + 5 * (x0 - road.iPI(item)->X), y0 + 5 * (y0 - road.iPI(item)->Y));
        else
            path.emplace_back(road.iPI(item + 1)->X - 1, road.iPI(item + 1)->Y);
        path.emplace_back(x0 + 6.5, y0 - 3);
        std::string status;
        int near = 0;
        for (const auto& [x, y] : path) {
            RoadPreInsert(road, s, x, y, false, status);
            reference.ForgetPreviewBase();
            RoadPreInsert(reference, t, x, y, false, status);
            near += road.Calculated;
        }
        EXPECT_GE(near, 6) << (radius ? "radius" : "vertex");
        EXPECT_LT(near, static_cast<int>(path.size())) << "the road was calculated everywhere";
        const double x = x0 + 7, y = y0 - 3.5;
        RoadPreInsert(road, s, x, y, true, status);
        road.Calculate();
        RoadPreInsert(reference, t, x, y, true, status);
        reference.Calculate();
        ExpectSame(StateOf(road), StateOf(reference), 0, radius ? "radius" : "vertex");
    }
}

}  // namespace vialtro

namespace vialtro {

TEST(ParLineLimits, ALinesLimitsAreThoseOfWideningThemByEachPointInTurn)
{
    // Points along a line, back and forth, with coordinates left out
    // (Undefined) and ones that are not numbers, first or later.
    const double nan = std::nan("");
    const std::vector<std::vector<std::pair<double, double>>> cases = {
        {},
        {{5, 7}},
        {{1, 1}, {2, 3}, {4, 2}, {8, 9}, {16, 4}},
        {{16, 4}, {8, 9}, {4, 2}, {2, 3}, {1, 1}},
        {{3, -2}, {-1, 5}, {7, 0}, {-4, -6}, {2, 2}},
        {{Undefined, Undefined}, {Undefined, 3}, {4, Undefined}, {2, 8}, {-1, 1}},
        {{Undefined, Undefined}, {Undefined, Undefined}},
        {{nan, 2}, {3, 4}, {-5, nan}, {1, -7}},
        {{1, 2}, {nan, nan}, {-3, 5}, {6, -1}},
        {{Undefined, nan}, {2, 3}, {-2, -3}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        TParLine line(nullptr, 1), reference(nullptr, 1);
        reference.ClearLimits();
        for (const auto& [x, y] : cases[k]) {
            TParPoint* p = line.OldPoint();
            p->_X = x;
            p->_Y = y;
            reference.ExpandLimits(x, y);
        }
        line.ReCalcLimits();
        const double got[4] = {line.GetminX(), line.GetmaxX(), line.GetminY(), line.GetmaxY()};
        const double want[4] = {reference.GetminX(), reference.GetmaxX(), reference.GetminY(), reference.GetmaxY()};
        for (int c = 0; c < 4; ++c) {
            if (std::isnan(want[c]))
                EXPECT_TRUE(std::isnan(got[c])) << "case " << k << ", limit " << c;
            else
                EXPECT_EQ(got[c], want[c]) << "case " << k << ", limit " << c;
        }
        EXPECT_FALSE(line.GetLimitsInvalidated()) << "case " << k;
    }
}

}  // namespace vialtro
