// The calculated axis of a long road against an axis the test builds on its
// own from the polygon: tangent lengths in closed form from Fresnel values
// computed by long-double quadrature, arc lengths R (gamma - L1/2R - L2/2R),
// and points by integrating the curvature from each group's start.
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/tests/gauss_reference.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace vialtro;
using vialtro::reference::Real;

namespace {

// One curve group: entry clothoid, circular arc, exit clothoid. TS is where it leaves the incoming
// leg and ST where it joins the outgoing one. Lengths and R are positive; the side of the turn is
// held by Sign alone.
struct TRefGroup {
    Real TSx = 0, TSy = 0, STx = 0, STy = 0;
    Real ThetaIn = 0;  // radians
    Real Sign = 1;     // +1 left, -1 right
    Real R = 0, A1 = 0, A2 = 0, L1 = 0, L2 = 0, Lc = 0;
    Real S0 = 0, SEnd = 0;
};

// Groups must stand in order of rising station. The straights are not stored: At rebuilds each
// from the previous group's ST and the next group's TS.
struct TRefAxis {
    Real X0 = 0, Y0 = 0, Xn = 0, Yn = 0;  // the road's ends
    std::vector<TRefGroup> Groups;         // one per inner vertex
    Real EndXth = 0;

    // The heading turned since the group's start, at arc length s into it.
    static Real Turn(const TRefGroup& g, Real s)
    {
        // Entry curvature s / A1^2 reaches 1/R at L1 = A1^2 / R, so the heading turned there is L1
        // / 2R and the first two branches join without a jump. The result is unsigned; callers
        // apply Sign.
        const Real tau1 = g.L1 / (2 * g.R);
        if (s <= g.L1)
            return s * s / (2 * g.A1 * g.A1);
        if (s <= g.L1 + g.Lc)
            return tau1 + (s - g.L1) / g.R;
        // On the exit clothoid curvature falls as (L2 - u) / A2^2 to zero. At u = L2 this adds L2
        // / 2R, bringing the total to the full turn at the vertex.
        const Real u = s - g.L1 - g.Lc;
        return tau1 + g.Lc / g.R + (g.L2 * u - u * u / 2) / (g.A2 * g.A2);
    }

    // The point and heading at station s.
    void At(Real s, Real& x, Real& y, Real& theta) const
    {
        Real px = X0, py = Y0, ps = 0;  // the end of the previous group
        for (const TRefGroup& g : Groups) {
            if (s < g.S0) {
                theta = std::atan2(g.TSy - py, g.TSx - px);
                x = px + (s - ps) * std::cos(theta);
                y = py + (s - ps) * std::sin(theta);
                return;
            }
            if (s < g.SEnd) {
                const Real sigma = s - g.S0;
                Real ix = 0, iy = 0;
                // The integral is split where the curvature changes its law, so each piece is
                // smooth for the quadrature. Clamping to sigma empties the pieces beyond the
                // point: with L1 = 100, Lc = 200 and sigma = 150 the bounds are 0, 100, 150, 150,
                // and the last piece is skipped.
                const Real bounds[] = {0, std::min(sigma, g.L1), std::min(sigma, g.L1 + g.Lc), sigma};
                for (int k = 0; k < 3; ++k) {
                    const Real a = bounds[k], b = bounds[k + 1];
                    if (b <= a)
                        continue;
                    const long n = std::max<long>(2, static_cast<long>((b - a) / 4) + 2);
                    ix += reference::Gauss().Integrate(
                        [&](Real t) { return std::cos(g.ThetaIn + g.Sign * Turn(g, t)); }, a, b, n);
                    iy += reference::Gauss().Integrate(
                        [&](Real t) { return std::sin(g.ThetaIn + g.Sign * Turn(g, t)); }, a, b, n);
                }
                x = g.TSx + ix;
                y = g.TSy + iy;
                theta = g.ThetaIn + g.Sign * Turn(g, sigma);
                return;
            }
            px = g.STx;
            py = g.STy;
            ps = g.SEnd;
        }
        // Past the last group, or with no group at all, the point lies on the straight to the
        // road's end.
        theta = std::atan2(Yn - py, Xn - px);
        x = px + (s - ps) * std::cos(theta);
        y = py + (s - ps) * std::sin(theta);
    }
};

// Each inner vertex needs a nonzero R and a real change of direction, since the formulas divide by
// R and by sin(ga). Two vertices alone give a plain straight.
TRefAxis BuildReference(const std::vector<test_road::TVertexDesign>& d)
{
    TRefAxis axis;
    const size_t n = d.size();
    axis.X0 = d[0].X;
    axis.Y0 = d[0].Y;
    axis.Xn = d[n - 1].X;
    axis.Yn = d[n - 1].Y;
    Real px = axis.X0, py = axis.Y0, ps = 0;
    for (size_t k = 1; k + 1 < n; ++k) {
        TRefGroup g;
        const Real ix = Real(d[k].X) - d[k - 1].X, iy = Real(d[k].Y) - d[k - 1].Y;
        const Real ox = Real(d[k + 1].X) - d[k].X, oy = Real(d[k + 1].Y) - d[k].Y;
        const Real li = std::sqrt(ix * ix + iy * iy), lo = std::sqrt(ox * ox + oy * oy);
        // Cross and dot product give the signed turn: a leg (100, 0) followed by (0, 100) gives
        // +90 degrees, a left turn.
        const Real gamma = std::atan2(ix * oy - iy * ox, ix * ox + iy * oy);
        g.Sign = gamma >= 0 ? 1 : -1;
        const Real ga = std::fabs(gamma);
        g.ThetaIn = std::atan2(iy, ix);
        g.R = d[k].R;
        g.A1 = d[k].A1;
        g.A2 = d[k].A2;
        g.L1 = g.A1 * g.A1 / g.R;
        g.L2 = g.A2 * g.A2 / g.R;
        Real xe1, ye1, xe2, ye2;
        reference::ReferenceClothoid(static_cast<double>(g.L1), d[k].A1, xe1, ye1);
        reference::ReferenceClothoid(static_cast<double>(g.L2), d[k].A2, xe2, ye2);
        // The clothoid lengths as the doubles the road holds.
        const Real t1 = g.L1 / (2 * g.R), t2 = g.L2 / (2 * g.R);
        // p is how far each clothoid shifts the arc away from its leg; xm is the distance from the
        // clothoid's start to the foot of the arc's centre on that leg.
        const Real p1 = ye1 - g.R * (1 - std::cos(t1)), p2 = ye2 - g.R * (1 - std::cos(t2));
        const Real xm1 = xe1 - g.R * std::sin(t1), xm2 = xe2 - g.R * std::sin(t2);
        // Unequal clothoids shift the centre differently from each leg, so p1 and p2 swap roles
        // between T1 and T2. With equal shifts the fraction reduces to (R + p) tan(ga / 2).
        const Real T1 = xm1 + ((g.R + p2) - (g.R + p1) * std::cos(ga)) / std::sin(ga);
        const Real T2 = xm2 + ((g.R + p1) - (g.R + p2) * std::cos(ga)) / std::sin(ga);
        g.TSx = d[k].X - T1 * ix / li;
        g.TSy = d[k].Y - T1 * iy / li;
        g.STx = d[k].X + T2 * ox / lo;
        g.STy = d[k].Y + T2 * oy / lo;
        // The clothoids must not use up the whole turn: of 60 degrees, two clothoids of 10 leave
        // 40 for the arc. Turn and At rely on Lc not being negative.
        g.Lc = g.R * (ga - t1 - t2);
        // hypot carries no sign, so neighbouring groups must fit on their common leg without
        // overlapping.
        g.S0 = ps + std::hypot(g.TSx - px, g.TSy - py);
        g.SEnd = g.S0 + g.L1 + g.Lc + g.L2;
        px = g.STx;
        py = g.STy;
        ps = g.SEnd;
        axis.Groups.push_back(g);
    }
    axis.EndXth = ps + std::hypot(axis.Xn - px, axis.Yn - py);
    return axis;
}

TEST(RoadAccuracy, LongRoadMatchesAnAxisBuiltFromThePolygon)
{
    TRoad road;
    const auto design = test_road::BuildAccuracyRoad(road);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    // The reference takes only the design, never a calculated result of the road, so the two axes
    // stay independent.
    const TRefAxis ref = BuildReference(design);
    ASSERT_GT(ref.EndXth, 19000);

    // Element stations and the end station.
    double worstStation = std::fabs(road.EndXth() - static_cast<double>(ref.EndXth));
    // Vertex 0 is the road's start and has no group, hence Groups[0] belongs to vertex 1.
    for (size_t k = 0; k < ref.Groups.size(); ++k) {
        const TRefGroup& g = ref.Groups[k];
        const TRoadPI& pi = *road.iPI(static_cast<int>(k) + 1);
        const Real expected[] = {g.S0, g.S0 + g.L1, g.S0 + g.L1 + g.Lc};
        for (int e = 0; e < 3; ++e)
            worstStation = std::max(worstStation,
                                    std::fabs(pi.Element(e)->Kilopos - static_cast<double>(expected[e])));
        worstStation = std::max(worstStation, std::fabs(pi.CurveEnd() - static_cast<double>(g.SEnd)));
    }

    // Axis points every 2 m, and arc points at R from their centre.
    double worstPoint = 0, worstRadius = 0;
    const double end = road.EndXth();
    for (double s = 0; s <= end; s += 2) {
        TRealPoint p;
        int koryfi = 0;
        road.ItemsofAxis(s, p, koryfi);
        Real x, y, theta;
        ref.At(s, x, y, theta);
        worstPoint = std::max(worstPoint, static_cast<double>(std::hypot(p.xi - x, p.yi - y)));
        int element = -1;
        double ax, ay;
        const int v = road.WhichTop(s, element, 0);
        if (element == 1) {
            const auto* arc = static_cast<const TCycleElement*>(road.iPI(v)->Element(1));
            arc->AngleXYOfKiloPos(s, ax, ay);
            worstRadius = std::max(worstRadius, std::fabs(std::hypot(ax - arc->XO, ay - arc->YO) - arc->R));
        }
    }

    // Points off the axis back to their station and offset.
    std::mt19937 rng(7);
    // Dividing by 2^32 keeps the factor below 1. With the fixed seed, the same sequence of points
    // is tried on every run.
    auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); };
    double worstKm = 0, worstOffset = 0;
    int missing = 0;
    for (int q = 0; q < 10000; ++q) {
        const double s = uniform(0, end);
        const double offset = uniform(-40, 40);
        Real x, y, theta;
        ref.At(s, x, y, theta);
        // Positive offsets lie to the right of the direction of travel.
        const double px = static_cast<double>(x + offset * std::sin(theta));
        // Heading along +x (theta = 0), an offset of 5 gives (x, y - 5).
        const double py = static_cast<double>(y - offset * std::cos(theta));
        double d = 0;
        const double km = road.KmPosOfPoint(px, py, d, 0);
        // A point without a station is counted and left out, so the Undefined marker does not
        // swamp the worst errors.
        if (km == Undefined) {
            ++missing;
            continue;
        }
        worstKm = std::max(worstKm, std::fabs(km - s));
        worstOffset = std::max(worstOffset, std::fabs(d - offset));
    }
    std::printf("worst: element station %.3g m, axis point %.3g m, arc radius %.3g m, "
                "KmPosOfPoint station %.3g m, offset %.3g m\n",
                worstStation, worstPoint, worstRadius, worstKm, worstOffset);
    // to_string keeps six decimals, so errors near 1e-9 can be read only from the printed line
    // above.
    RecordProperty("WorstStation", std::to_string(worstStation));
    RecordProperty("WorstPoint", std::to_string(worstPoint));
    RecordProperty("WorstKmPos", std::to_string(worstKm));
    RecordProperty("WorstOffset", std::to_string(worstOffset));
    // Skipped points leave no trace in the worst values, so their count must be checked
    // separately.
    EXPECT_EQ(missing, 0);
    EXPECT_LT(worstStation, 1e-6);
    EXPECT_LT(worstPoint, 1e-9);
    EXPECT_LT(worstRadius, 1e-9);
    EXPECT_LT(worstKm, 1e-6);
    EXPECT_LT(worstOffset, 1e-6);
}

}  // namespace
