// The cubic-parabola groups (every parabola type) and the groups over two
// vertices against an evaluation the test makes on its own in long double:
// each transition's ordinate and arc length integrated from its slope, the
// group's tangent lengths in closed form from the shifts, and the two-vertex
// groups integrated from their curvature (linear along the clothoids, the
// egg's from 1/R1 to 1/R2) from the group's start to its end.
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/cubic_element.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/tests/gauss_reference.h"
#include "geometry/transition_curve.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace vialtro;
using vialtro::reference::Real;

namespace {

Real Integrate(const std::function<Real(Real)>& f, Real a, Real b)
{
    if (b <= a)
        return 0;
    return reference::Gauss().Integrate(f, a, b, std::max<long>(4, static_cast<long>((b - a) / 2) + 4));
}

// The slope of a transition of type T, abscissa length L, on R.
Real Slope(int T, Real x, Real L, Real R)
{
    const Real t = L / (2 * R);
    const Real k1 = std::pow(1 + t * t, Real(1.5));
    const Real tk = t * k1;
    const Real kO = std::pow(1 + tk * tk, Real(1.5));
    const Real s = x * x / (2 * R * L);
    switch (T) {
    case 1:
        return s * kO;
    case 2:
        return std::tan(std::asin(s));
    case 3:
        return s * k1;
    case 4:
        return x * x * x / (3 * R * L * L);
    default:
        return s;
    }
}

struct TRefTransition {
    int T = 0;
    Real L = 0, R = 0;
    Real Y(Real x) const
    {
        return Integrate([&](Real t) { return Slope(T, t, L, R); }, 0, x);
    }
    Real Length() const
    {
        return Integrate([&](Real t) { return std::sqrt(1 + Slope(T, t, L, R) * Slope(T, t, L, R)); }, 0, L);
    }
    Real Tau() const { return std::atan(Slope(T, L, L, R)); }
    Real Shift() const { return Y(L) - R * (1 - std::cos(Tau())); }
    Real Xm() const { return L - R * std::sin(Tau()); }
};

struct TWorst {
    double Point = 0, Station = 0, JointPos = 0, JointAz = 0;
    void Joints(const TRoadPI& pi)
    {
        // Between elements of positive length: the queries never reach an
        // element of none (the egg of kinds 22 and 23).
        std::vector<const TKorElement*> run;
        for (int k = 0; k < pi.ElementCount(); ++k)
            if (pi.Element(k)->Length > 0)
                run.push_back(pi.Element(k));
        for (size_t k = 0; k + 1 < run.size(); ++k) {
            const TKorElement* a = run[k];
            const TKorElement* b = run[k + 1];
            const double s = b->Kilopos;
            double ax, ay, bx, by;
            const double aa = a->AngleXYOfKiloPos(a->EndKiloPos(), ax, ay);
            const double ba = b->AngleXYOfKiloPos(s, bx, by);
            JointPos = std::max(JointPos, std::hypot(ax - bx, ay - by));
            double d = std::fabs(aa - ba);
            d = std::min(d, 360 - d);
            JointAz = std::max(JointAz, d);
            Station = std::max(Station, std::fabs(a->EndKiloPos() - s));
        }
    }
};

TProject& ProjectWithType(int type)
{
    static TProject project;
    if (!project.Prefs)
        project.Prefs = std::make_unique<TPrefs>(&project);
    project.Prefs->KlothEditType = 1;
    project.Prefs->DefaultParabolaType = type;
    return project;
}

// A cubic group of type T on the middle vertex of three, with the test's
// own account of the point deviation from the shape and of the stations.
void CheckCubic(int T, double R, double L1, double L2, double turn, TWorst& worst)
{
    TProject& project = ProjectWithType(T);
    TRoad road(&project);
    const double px = 400, py = 0;
    const double ox = 400 + 500 * std::cos(turn * M_PI / 180), oy = 500 * std::sin(turn * M_PI / 180);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {px, py}, {ox, oy}}) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
    TRoadPI* pi = road.iPI(1);
    pi->KorType = KorCubic;
    pi->DefaultElements();
    auto* in = static_cast<TCubicElement*>(pi->Element(0));
    auto* arc = static_cast<TCycleElement*>(pi->Element(1));
    auto* out = static_cast<TCubicElement*>(pi->Element(2));
    arc->R = R;
    for (auto [e, L] : {std::pair{in, L1}, {out, L2}}) {
        e->R = R;
        e->L = L;
        e->ParabolaType = T;
        TransitionParams(R, e->A, e->L, e->e, 1, T);
    }
    road.Calculate();
    ASSERT_TRUE(road.Calculated) << "type " << T;

    const TRefTransition t1{T, L1, R}, t2{T, L2, R};
    const Real gamma = Real(turn) * 3.141592653589793238462643383279503L / 180;
    const Real sign = turn > 0 ? 1 : -1;
    const Real ga = std::fabs(gamma);
    const Real e1 = t1.Shift(), e2 = t2.Shift();
    const Real T1 = t1.Xm() + ((R + e2) - (R + e1) * std::cos(ga)) / std::sin(ga);
    const Real T2 = t2.Xm() + ((R + e1) - (R + e2) * std::cos(ga)) / std::sin(ga);
    const Real tsx = px - T1, tsy = 0;  // entering along +x
    const Real cx = std::cos(gamma), cy = std::sin(gamma);
    const Real stx = px + T2 * cx, sty = py + T2 * cy;
    const Real Lt1 = t1.Length(), Lt2 = t2.Length();
    const Real Lc = R * (ga - t1.Tau() - t2.Tau());
    const Real S0 = T1 > 0 ? px - T1 : 0;
    const Real expected[] = {S0, S0 + Lt1, S0 + Lt1 + Lc, S0 + Lt1 + Lc + Lt2};
    for (int k = 0; k < 3; ++k)
        worst.Station = std::max(worst.Station, std::fabs(pi->Element(k)->Kilopos - static_cast<double>(expected[k])));
    worst.Station = std::max(worst.Station, std::fabs(pi->CurveEnd() - static_cast<double>(expected[3])));
    // The centre: xm along the tangent from TS, R + e inwards.
    const Real ocx = tsx + t1.Xm(), ocy = tsy + sign * (R + e1);

    for (double s = 0; s <= road.EndXth(); s += 0.5) {
        int element = -1;
        const int v = road.WhichTop(s, element, 0);
        TRealPoint p;
        road.ItemsofAxis(s, p);
        double dev;
        if (v != 1 || element < 0) {
            // On a straight: off the entering or the leaving tangent.
            dev = s < pi->CurveStart() ? std::fabs(p.yi)
                                       : std::fabs(static_cast<double>((p.xi - px) * cy - (p.yi - py) * cx));
        } else if (element == 0) {
            const Real u = p.xi - tsx, w = sign * (p.yi - tsy);
            dev = static_cast<double>(std::fabs(w - t1.Y(u)));
        } else if (element == 1) {
            dev = static_cast<double>(std::fabs(std::hypot(Real(p.xi) - ocx, Real(p.yi) - ocy) - R));
        } else {
            // The exit in its frame: from ST back along the leaving tangent.
            const Real dx = stx - p.xi, dy = sty - p.yi;
            const Real u = dx * cx + dy * cy;
            const Real w = sign * (dx * cy - dy * cx);
            dev = static_cast<double>(std::fabs(w - t2.Y(u)));
        }
        worst.Point = std::max(worst.Point, dev);
    }
    worst.Joints(*pi);
}

TEST(CurveGroupAccuracy, CubicGroupsOfEveryParabolaTypeFollowTheirShapes)
{
    for (int T = 0; T <= 4; ++T) {
        TWorst worst;
        for (double turn : {24.0, -31.0})
            CheckCubic(T, 450, 70, 55, turn, worst);
        std::printf("cubic type %d: point %.3g m, station %.3g m, joint %.3g m, %.3g deg\n", T, worst.Point,
                    worst.Station, worst.JointPos, worst.JointAz);
        EXPECT_LT(worst.Point, 1e-9) << "type " << T;
        EXPECT_LT(worst.Station, 1e-6) << "type " << T;
        // The joints meet to the transitions' inverse of the arc length.
        EXPECT_LT(worst.JointPos, 1e-8) << "type " << T;
        EXPECT_LT(worst.JointAz, 1e-9) << "type " << T;
    }
}

// ---- two vertices ----

struct TTwoDesign {
    int Kind = KorEgg;
    double R1 = 0, R2 = 0, A1 = 0, A2 = 0;
};

// The road Q, V1, V2, N with the group on V1.
void BuildTwo(TRoad& road, const TTwoDesign& d, double g1, double g2, double middleLeg = 260)
{
    const double leg = 260;
    double x = 0, y = 0, h = 0;
    const double turns[] = {0, g1, g2};
    for (int k = 0; k < 4; ++k) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
        if (k < 3) {
            h += k > 0 ? turns[k] : 0;
            const double l = k == 1 ? middleLeg : leg;
            x += l * std::cos(h * M_PI / 180);
            y += l * std::sin(h * M_PI / 180);
        }
    }
    // The middle leg is shorter so that the group needs both vertices.
    TRoadPI* pi = road.iPI(1);
    pi->KorType = d.Kind;
    road.CheckSlavery();
    pi->DefaultElements();
    auto* in = static_cast<TKlothElement*>(pi->Element(0));
    auto* arc1 = static_cast<TCycleElement*>(pi->Element(1));
    auto* arc2 = static_cast<TCycleElement*>(pi->Element(3));
    auto* out = static_cast<TKlothElement*>(pi->Element(4));
    arc1->R = d.R1;
    arc2->R = d.R2;
    in->A = d.A1;
    out->A = d.A2;
    KlothParams(d.R1, in->A, in->L, in->e, 0);
    KlothParams(d.R2, out->A, out->L, out->e, 0);
    arc1->e1 = in->e;
    arc2->e2 = out->e;
}

// The group integrated from its curvature, from the road's TS along the
// entering tangent; the element lengths are the road's.
void CheckTwo(const TTwoDesign& d, double g1, double g2, TWorst& worst, double& endOff, double& endAz,
              double& middle)
{
    TProject& project = ProjectWithType(0);
    project.Prefs->KlothEditType = 0;
    TRoad road(&project);
    // The egg's arcs overlap on the middle line: a shorter middle leg.
    BuildTwo(road, d, g1, g2, d.Kind == KorEgg ? 220 : 260);
    road.Calculate();
    ASSERT_TRUE(road.Calculated) << "kind " << d.Kind;
    const TRoadPI* pi = road.iPI(1);
    const auto* egg = static_cast<const TEggElement*>(pi->Element(2));
    const double R1 = static_cast<const TCycleElement*>(pi->Element(1))->R;
    const double R2 = static_cast<const TCycleElement*>(pi->Element(3))->R;
    const Real sign = g1 > 0 ? 1 : -1;
    const Real L1 = pi->Element(0)->Length, Lc1 = pi->Element(1)->Length, Le = egg->Length;
    const Real Lc2 = pi->Element(3)->Length, L2 = pi->Element(4)->Length;
    const Real k1 = Real(1) / R1, k2 = Real(1) / R2;
    const Real kStart[] = {0, k1, k1, k2, k2}, kEnd[] = {k1, k1, k2, k2, 0};
    const Real bounds[] = {0, L1, L1 + Lc1, L1 + Lc1 + Le, L1 + Lc1 + Le + Lc2, L1 + Lc1 + Le + Lc2 + L2};
    // The turn of each piece in closed form (the curvature is linear on it).
    auto heading = [&](Real s) {
        Real h = 0;
        for (int k = 0; k < 5 && bounds[k] < s; ++k) {
            const Real a = bounds[k], b = std::min(s, bounds[k + 1]);
            const Real span = bounds[k + 1] - bounds[k];
            const Real kb = kStart[k] + (kEnd[k] - kStart[k]) * (b - a) / span;
            if (b > a)
                h += (b - a) * (kStart[k] + kb) / 2;
        }
        return sign * h;
    };
    const TKorElement* first = pi->Element(0);
    // The start on the entering tangent (the x axis), heading east.
    middle = std::fabs(first->Y1);
    const Real S0 = first->Kilopos;
    // Points every 2 m by integrating the heading from the previous one, in
    // pieces that end at the joints (the curvature jumps there).
    Real x = first->X1, y = first->Y1, sPrev = 0;
    const Real total = bounds[5];
    auto advance = [&](Real a, Real b) {
        for (int k = 0; k < 5; ++k) {
            const Real lo = std::max(a, bounds[k]), hi = std::min(b, bounds[k + 1]);
            if (hi > lo) {
                x += Integrate([&](Real t) { return std::cos(heading(t)); }, lo, hi);
                y += Integrate([&](Real t) { return std::sin(heading(t)); }, lo, hi);
            }
        }
    };
    for (Real s = 0; s <= total + 1e-9; s += 2) {
        const Real sEnd = std::min(s, total);
        advance(sPrev, sEnd);
        sPrev = sEnd;
        TRealPoint p;
        road.ItemsofAxis(static_cast<double>(S0 + sEnd), p);
        worst.Point = std::max(worst.Point, static_cast<double>(std::hypot(Real(p.xi) - x, Real(p.yi) - y)));
    }
    advance(sPrev, total);
    // The end must lie on the leaving tangent V2 N, heading along it.
    const TRoadPI* v2 = road.iPI(2);
    const TRoadPI* n = road.iPI(3);
    const Real lx = n->X - v2->X, ly = n->Y - v2->Y, ll = std::hypot(lx, ly);
    endOff = std::max(endOff, static_cast<double>(std::fabs(((x - v2->X) * ly - (y - v2->Y) * lx) / ll)));
    const Real want = std::atan2(ly, lx), got = heading(total);
    endAz = std::max(endAz, static_cast<double>(std::fabs(std::remainder(want - got, 2 * 3.14159265358979323846L))));
    worst.Station = std::max(worst.Station, std::fabs(pi->CurveEnd() - static_cast<double>(S0 + total)));
    worst.Joints(*pi);
    // The arcs of kinds 22 and 23 touch the middle line V1 V2.
    if (d.Kind != KorEgg) {
        const TRoadPI* v1 = road.iPI(1);
        const double mx = v2->X - v1->X, my = v2->Y - v1->Y, ml = std::hypot(mx, my);
        for (const TCycleElement* a : {static_cast<const TCycleElement*>(pi->Element(1)),
                                       static_cast<const TCycleElement*>(pi->Element(3))}) {
            const double dist = std::fabs(((a->XO - v1->X) * my - (a->YO - v1->Y) * mx) / ml);
            middle = std::max(middle, std::fabs(dist - a->R));
        }
    }
}

TEST(CurveGroupAccuracy, TwoVertexGroupsFollowTheirCurvatureAndMeetTheLeavingTangent)
{
    const TTwoDesign designs[] = {
        {KorEgg, 600, 300, 250, 180},
        {KorEgg, 300, 550, 170, 240},
        {KorTwoClassic, 0, 0, 200, 200},
        {KorTwoArcs, 400, 0, 220, 160},
    };
    for (const TTwoDesign& design : designs) {
        for (double side : {1.0, -1.0}) {
            TTwoDesign d = design;
            double g1 = 18, g2 = 34;
            if (d.R1 > 0 && d.R2 > 0 && d.R1 < d.R2)
                std::swap(g1, g2);
            if (d.Kind == KorTwoClassic)
                d.R1 = d.R2 = 1;  // solved
            if (d.Kind == KorTwoArcs)
                d.R2 = 1;  // kept as stored; set below from the middle line
            TWorst worst;
            double endOff = 0, endAz = 0, middle = 0;
            if (d.Kind == KorTwoArcs) {
                // R2 so that the two arcs meet on the middle line.
                const double e1 = KlothShiftOf(d.A1, d.R1);
                double R2 = 300;
                for (int k = 0; k < 60; ++k) {
                    const double e2 = KlothShiftOf(d.A2, R2);
                    R2 = (260 - d.R1 * std::tan(g1 * M_PI / 360) - e1 / std::sin(g1 * M_PI / 180) -
                          e2 / std::sin(g2 * M_PI / 180)) /
                         std::tan(g2 * M_PI / 360);
                }
                d.R2 = R2;
            }
            CheckTwo(d, side * g1, side * g2, worst, endOff, endAz, middle);
            std::printf("two-vertex kind %d side %+.0f: point %.3g m, station %.3g m, joint %.3g m, %.3g deg, "
                        "end off the tangent %.3g m, %.3g rad, middle line %.3g m\n",
                        d.Kind, side, worst.Point, worst.Station, worst.JointPos, worst.JointAz, endOff, endAz,
                        middle);
            // The egg clothoid's parameter is solved to a closure of 1e-7 m,
            // and the egg element gives its azimuth as the direction of a
            // 1 cm chord (half its turn over 1 cm off, some 1e-3 degrees
            // here); the other kinds close to rounding.
            const bool egg = d.Kind == KorEgg;
            EXPECT_LT(worst.Point, egg ? 1e-7 : 1e-9) << d.Kind;
            EXPECT_LT(worst.Station, 1e-6) << d.Kind;
            EXPECT_LT(worst.JointPos, egg ? 1e-7 : 1e-8) << d.Kind;
            EXPECT_LT(worst.JointAz, egg ? 2e-3 : 1e-9) << d.Kind;
            EXPECT_LT(endOff, egg ? 1e-7 : 1e-9) << d.Kind;
            EXPECT_LT(endAz, 1e-9) << d.Kind;
            EXPECT_LT(middle, 1e-9) << d.Kind;
        }
    }
}

}  // namespace
