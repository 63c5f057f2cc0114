#include "geometry/ring_bridges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vialtro;

namespace {

std::vector<TRealPoint> Box(double x1, double y1, double x2, double y2, bool CounterClockwise)
{
    std::vector<TRealPoint> r = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    if (!CounterClockwise)
        std::reverse(r.begin(), r.end());
    return r;
}

bool Inside(const std::vector<TRealPoint>& Ring, double x, double y)
{
    std::vector<double> xs, ys;
    for (const TRealPoint& p : Ring) {
        xs.push_back(p.xi);
        ys.push_back(p.yi);
    }
    return PointInPolygonXY(x, y, xs, ys);
}

}  // namespace

// Holes filled over by the outline's fill: the joined ring leaves each hole
// outside (even-odd and by area), whatever turn the file gives the rings,
// with no edge crossing another; a hole of two points is left out, and a
// hole behind another is bridged past it.
TEST(RingBridges, HolesStayOutsideTheJoinedRingWhoseEdgesNeverCross)
{
    struct TCase {
        const char* Name;
        std::vector<std::vector<TRealPoint>> Rings;
        double Area;
        std::vector<TRealPoint> Out, In;
    };
    const std::vector<TCase> cases = {
        {"one hole", {Box(0, 0, 100, 100, true), Box(30, 30, 70, 70, true)}, 8400, {{50, 50}}, {{10, 50}, {90, 90}}},
        {"turned rings", {Box(0, 0, 100, 100, false), Box(30, 30, 70, 70, true)}, 8400, {{50, 50}}, {{10, 50}}},
        // The nearest corner of the first hole lies behind the second.
        {"a hole behind another",
         {Box(0, 0, 100, 100, true), Box(40, 40, 60, 60, true), Box(10, 10, 20, 90, false)},
         10000 - 800 - 400,
         {{15, 50}, {50, 50}},
         {{30, 50}, {5, 50}, {80, 50}}},
        {"a two-point hole", {Box(0, 0, 100, 100, true), {{10, 10}, {20, 20}}}, 10000, {}, {{15, 15}}},
        {"a hole that is not all there",
         {Box(0, 0, 100, 100, true), {{10, 10}, {20, NAN}, {20, 20}}, Box(40, 40, 60, 60, true)},
         9600,
         {{50, 50}},
         {{15, 15}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TRealPoint> ring;
        for (const TRingVertex& v : BridgeHoles(c.Rings))
            ring.push_back(c.Rings[v.Ring][v.Index]);
        EXPECT_NEAR(RingDoubleArea(ring) / 2, c.Area, 1e-9);
        for (const TRealPoint& p : c.Out)
            EXPECT_FALSE(Inside(ring, p.xi, p.yi)) << p.xi << " " << p.yi;
        for (const TRealPoint& p : c.In)
            EXPECT_TRUE(Inside(ring, p.xi, p.yi)) << p.xi << " " << p.yi;
        const size_t n = ring.size();
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 2; j < n; ++j) {
                if (i == 0 && j + 1 == n)
                    continue;
                double x = 0, y = 0;
                const TRealPoint a = ring[i], b = ring[(i + 1) % n], d = ring[j], e = ring[(j + 1) % n];
                if (SegmentsCrossPointXY(a.xi, a.yi, b.xi, b.yi, d.xi, d.yi, e.xi, e.yi, 0, x, y))
                    ADD_FAILURE() << "edges " << i << " and " << j << " cross at " << x << " " << y;
            }
    }
}
