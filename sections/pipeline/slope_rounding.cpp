/*
 * Rounds the outer corner of each side slope with an arc, and merges matching pavement or lining
 * layers of the two branches into one line. The rounding takes the slope set and the state of a
 * side, walks out along the ground and in along the design line to find two tangent points, and
 * puts four points in place of the design line's end. The merge collects the marked layers of one
 * branch, looks for a partner in the other, redirects the lines snapped to it, joins the two and
 * deletes the partner. Both change the section in place.
 */
#include "sections/pipeline/slope_rounding.h"

#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "sections/curve.h"
#include "sections/curve_shaping.h"
#include "sections/diatomh.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

inline constexpr int32_t PavementFamily = 6;
inline constexpr int32_t LiningFamily = 13;
// A cosine below this divides the rounding's radius into nonsense.
inline constexpr double CosineFloor = 1e-9;

// Works at one end of the design line, the first point on the left and the last on the right.
// Every early return comes before the first deletion, so a refused corner leaves the points as
// they were.
void RoundSide(TDiatomh& section, const TTypPranes& set, bool left, bool fill)
{
    TCurve* tex = section.Tex();
    TCurve* ground = section.FysPer();
    if (tex == nullptr || ground == nullptr || tex->Count() < 2 || ground->Count() < 2)
        return;
    tex->ReCalcLimits();
    ground->ReCalcLimits();
    const int32_t n = tex->Count();
    const int32_t end = left ? 0 : n - 1;
    const TSecPoint& P0 = tex->Point(end);
    const double px = P0.X(), py = P0.Y();

    // The slope's height over its run of slope points.
    int32_t i = end;
    if (left)
        while (i + 1 < n - 1 && tex->Point(i + 1).IsWhat == 1)
            ++i;
    else
        while (i > 2 && tex->Point(i).IsWhat == 1)
            --i;
    const double h = std::fabs(tex->GetY(i) - py);
    // The tangent length grows with the slope height up to Tmax: with Tfac 0.25 and Tmax 2, a
    // height of 4 gives 1 and a height of 12 gives 2, not 3.
    const double T = std::min(set.Tmax, set.Tfac * h);
    // Written as a negation so that a NaN length is refused together with zero and negative ones.
    if (!(T > 0) || !std::isfinite(T))
        return;

    double ax = 0, ay = 0, bx = 0, by = 0;
    int32_t groundSegments = 0, passed = 0;
    if (!PointAtDistanceAlongCurve(*ground, T, px, py, left ? mdTowardsFirst : mdTowardsLast, ax, ay, groundSegments))
        return;
    // The value of passed is used further down as the number of design line points to delete from
    // this end.
    if (!PointAtDistanceAlongCurve(*tex, T, px, py, left ? mdTowardsLast : mdTowardsFirst, bx, by, passed))
        return;

    const double aA = AngleOfVector(ax - px, ay - py);
    const double aB = AngleOfVector(bx - px, by - py);
    double d = std::fabs(aA - aB);
    // The angle between the legs is taken the short way round: directions of 350 and 10 degrees
    // differ by 340, which becomes 20.
    if (d > 180)
        d = 360 - d;
    const double half = DegToRad(d / 2);
    const double cosA = std::cos(DegToRad(aA)), cosB = std::cos(DegToRad(aB)), cosHalf = std::cos(half);
    // A straight corner has d = 180, so half is 90 degrees and its cosine practically 0.
    if (std::fabs(cosHalf) < CosineFloor)
        return;
    double m = 0;
    const double dxB = bx - px, dxA = ax - px;
    const auto divide = [&](double dx, double c, double& out) {
        if (std::fabs(c) < CosineFloor)
            return false;
        out = dx / c / cosHalf;
        return true;
    };
    // A cosine of 0 (a vertical leg) gives no radius: the corner stays.
    if (left) {
        if (!divide(dxB, cosA, m))
            return;
        if (m < 0 && !divide(dxB, cosB, m))
            return;
    } else {
        if (!divide(dxA, cosB, m))
            return;
        if (m < 0 && !divide(dxA, cosA, m))
            return;
    }
    const double R = m * std::sin(half);
    // Legs that fold onto each other give half = 0 and so R = 0, and m may still be negative after
    // the second attempt; both cases end here.
    if (!(R > 0) || !std::isfinite(R))
        return;

    double cx = 0, cy = 0, t1x = 0, t1y = 0, t2x = 0, t2y = 0, a1 = 0, a2 = 0;
    FilletSortedXY(px, py, R, ax, ay, bx, by, cx, cy, t1x, t1y, t2x, t2y, a1, a2);
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(t1x) || !std::isfinite(t2x))
        return;
    // The arc between the tangents is the short one.
    if (a2 - a1 > 180) {
        // For example 10 to 300 spans 290 degrees; swapped and shifted it runs from 300 to 370,
        // the other 70 degrees.
        std::swap(a1, a2);
        a2 += 360;
    }
    double x13 = 0, y13 = 0, x23 = 0, y23 = 0;
    PointOnArcStep(cx, cy, R, a1, a2, 3, 1, x13, y13);
    PointOnArcStep(cx, cy, R, a1, a2, 3, 2, x23, y23);

    // Copied by value because P0 refers to a point that the deletions below can remove.
    const int32_t isWhat = P0.IsWhat, isWhatSide = P0.IsWhatSide;
    const TDimSet dims = P0.DimSet;
    const int32_t side = left ? sdLeft : sdRight;
    // In the design line's order: the ground tangent point first on the
    // left, last on the right; the one-third arc point first on a fill.
    std::vector<std::pair<double, double>> pts;
    const std::pair<double, double> first13{x13, y13}, second23{x23, y23};
    const auto arc = fill ? std::vector{first13, second23} : std::vector{second23, first13};
    if (left) {
        pts = {{t1x, t1y}, arc[0], arc[1], {t2x, t2y}};
        for (int32_t k = 0; k < passed && tex->Count() > 0; ++k)
            tex->DeletePoint(0);
    } else {
        pts = {{t2x, t2y}, arc[0], arc[1], {t1x, t1y}};
        for (int32_t k = 0; k < passed && tex->Count() > 0; ++k)
            tex->DeletePoint(tex->Count() - 1);
    }
    int32_t at = left ? 0 : tex->Count();
    for (size_t k = 0; k < pts.size(); ++k) {
        TSecPoint* p = tex->NewPoint(at++, spPoint, pts[k].first, pts[k].second, 0);
        p->Side = side;
        p->IsWhat = isWhat;
        p->IsWhatSide = isWhatSide;
        // One point alone inherits DimSet, so the old corner's settings are not repeated on all
        // four.
        const bool groundTangent = left ? k == 0 : k + 1 == pts.size();
        if (groundTangent)
            p->DimSet = dims;
    }
    tex->ReCalcLimits();
}

void RoundSideIfAsked(TDiatomh& section, const TTypikh& typ, bool left)
{
    const int32_t state = left ? section.XomStateL : section.XomStateR;
    // State 1 is rounded as a fill and 0 as a cut; a side in another state is left alone.
    if (state != 0 && state != 1)
        return;
    const TTypPranes* set = typ.PranesById(left ? section.PranhLid : section.PranhRid);
    if (set == nullptr || !set->Rounded)
        return;
    RoundSide(section, *set, left, state == 1);
}

void MakeEniaia(TDiatomh& section, int32_t family)
{
    // The layers are gathered before the joining starts, because DelCurve changes the section's
    // lines and would disturb a search still under way.
    std::vector<TCurve*> first;
    int32_t idx = -1;
    for (int32_t k = 0; TCurve* c = section.CurveByFKS(k, idx, family, klLeft, 0); ++k)
        if (c->EniaiaIdx >= 0)
            first.push_back(c);
    for (TCurve* c1 : first) {
        TCurve* c2 = nullptr;
        for (int32_t k = 0; TCurve* c = section.CurveByFKS(k, idx, family, klRight, 0); ++k)
            if (c->EniaiaIdx == c1->EniaiaIdx) {
                c2 = c;
                break;
            }
        if (c2 == nullptr)
            continue;
        // Two main layers take the smaller order and two others the larger; a mixed pair keeps the
        // order of c1. Orders 3 and 5 thus give 3 for main layers and 5 for the others.
        if (c1->isMainStrosi && c2->isMainStrosi)
            c1->_CalcOrder = std::min(c1->CalcOrder(), c2->CalcOrder());
        else if (!c1->isMainStrosi && !c2->isMainStrosi)
            c1->_CalcOrder = std::max(c1->CalcOrder(), c2->CalcOrder());
        // The references must move to c1 while c2 still exists, since its id is read here.
        for (TCurve* c : section.Curves)
            if (c->SnapTo() == 1 && c->id2SnapTo() == c2->id)
                c->Setid2SnapTo(c1->id);
        // Without a corner near the axis the two are joined end to end.
        JoinAtCorner(*c1, *c2, section.Axes[2].X);
        // A negative index drops the joined layer out of the filter above, so a second run does
        // not pick it again.
        c1->EniaiaIdx = -1;
        c1->ReCalcLimits();
        section.DelCurve(c2);
    }
}

}  // namespace

bool CalcStrogPranon(TDiatomh& section, const TTypikh& typ)
{
    RoundSideIfAsked(section, typ, true);
    RoundSideIfAsked(section, typ, false);
    return true;
}

void MakeEniaiesStroseis(TDiatomh& section) { MakeEniaia(section, PavementFamily); }

void MakeEniaiaEpendysh(TDiatomh& section) { MakeEniaia(section, LiningFamily); }

}  // namespace vialtro
