#include "sections/pipeline/sight_clearance.h"

#include "sections/diatomh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {

constexpr double Tol = 1e-5;
constexpr double NoValue = -98765;

// The indices of the design line from the observer outward.
std::vector<int32_t> Outward(const TCurve& tex, int32_t aSide, double x)
{
    std::vector<int32_t> idx;
    const int32_t n = tex.Count();
    if (aSide == 1) {
        int32_t s = n - 1;
        for (int32_t i = n - 1; i >= 0; --i)
            if (tex.Point(i).X() < x) {
                s = i;
                break;
            }
        for (int32_t i = s; i >= 0; --i)
            idx.push_back(i);
    } else {
        int32_t s = 0;
        for (int32_t i = 0; i < n; ++i)
            if (tex.Point(i).X() >= x) {
                s = i;
                break;
            }
        for (int32_t i = s; i < n; ++i)
            idx.push_back(i);
    }
    return idx;
}

// What stops the view along the walk: the segment k (from the k-th to the
// k+1-th index) that rises through h, or the end of the run of points at
// height h that starts at the end of segment k (or at its start, when the
// walk begins at height h and segment k rises from there).
struct TStop {
    enum { None, Rising, Run } kind = None;
    int32_t k = -1;
    int32_t runEnd = -1;  // position in the walk of the run's last point
    double x = NoValue;   // the crossing's or the run end's X
};

TStop Walk(const TCurve& tex, const std::vector<int32_t>& idx, double h)
{
    TStop s;
    for (size_t k = 0; k + 1 < idx.size(); ++k) {
        const TSecPoint& a = tex.Point(idx[k]);
        const TSecPoint& b = tex.Point(idx[k + 1]);
        // A face rising straight from a point at the eye height (the walk's
        // first point on a flat road seen at dh 0): the view ends at that
        // point, as it does at the end of a run at the eye height.
        if (std::fabs(a.Y() - h) <= Tol && b.Y() > h + Tol) {
            s.kind = TStop::Run;
            s.k = static_cast<int32_t>(k);
            s.runEnd = static_cast<int32_t>(k);
            s.x = a.X();
            return s;
        }
        if (std::fabs(b.Y() - h) <= Tol) {
            size_t r = k + 1;
            while (r + 1 < idx.size() && std::fabs(tex.Point(idx[r + 1]).Y() - h) <= Tol)
                ++r;
            s.kind = TStop::Run;
            s.k = static_cast<int32_t>(k);
            s.runEnd = static_cast<int32_t>(r);
            s.x = tex.Point(idx[r]).X();
            return s;
        }
        if (a.Y() < h - Tol && b.Y() > h + Tol) {
            s.kind = TStop::Rising;
            s.k = static_cast<int32_t>(k);
            s.x = a.X() + (b.X() - a.X()) * (h - a.Y()) / (b.Y() - a.Y());
            return s;
        }
    }
    return s;
}

bool OutlineHeight(TDiatomh& dia, double x, double& y)
{
    int32_t index = 0;
    TCurve* outline = dia.TexPer();
    outline->ReCalcLimits();
    return outline->YatX(x, y, index, 1) && std::isfinite(y);
}

}  // namespace

bool FindFreeSpace(TDiatomh& dia, int32_t aSide, double AxisDist, double dh, double& FreeSpace, double& h,
                   bool& InfiniteFreeSpace)
{
    FreeSpace = NoValue;
    h = NoValue;
    InfiniteFreeSpace = false;
    double y = 0;
    if (!OutlineHeight(dia, AxisDist, y))
        return false;
    h = y + dh;
    const TCurve& tex = *dia.Tex();
    const std::vector<int32_t> idx = Outward(tex, aSide, AxisDist);
    const TStop s = Walk(tex, idx, h);
    if (s.kind == TStop::Rising) {
        if (!std::isfinite(s.x))
            return false;
        FreeSpace = s.x;
    } else if (s.kind == TStop::Run) {
        if (s.runEnd == static_cast<int32_t>(idx.size()) - 1)
            InfiniteFreeSpace = true;
        else
            FreeSpace = s.x;
    }
    if (FreeSpace == NoValue)
        InfiniteFreeSpace = true;
    return true;
}

int32_t FixNeededVisibility(TDiatomh& dia, int32_t aSide, double AxisDist, double dh, double NeededDist, bool KeepOld,
                            int32_t eCode)
{
    const double sign = aSide == 1 ? -1 : 1;
    const double observer = sign * AxisDist;
    const double needed = sign * NeededDist;
    double y = 0;
    if (!OutlineHeight(dia, observer, y))
        return aSide == 2 ? -2 : -1;
    const double h = y + dh;
    TCurve& tex = *dia.Tex();
    const std::vector<int32_t> idx = Outward(tex, aSide, observer);
    const TStop s = Walk(tex, idx, h);
    if (s.kind == TStop::None)
        return 0;
    if (!std::isfinite(s.x))
        return -1;
    // Nearer to the axis than the needed distance?
    if (!(sign * s.x < NeededDist - Tol))
        return 0;

    // The point the kept face starts at and the point at the needed
    // distance are placed in the line; on the right they follow in index
    // order, on the left they come before.
    int32_t at = 0;  // index of the face's start in the line
    if (s.kind == TStop::Rising) {
        const int32_t a = idx[s.k], b = idx[s.k + 1];
        const int32_t insertAt = std::max(a, b);
        TSecPoint* p = tex.NewPoint(insertAt, spPoint, s.x, h, 0);
        if (aSide == 1)
            p->DimSet = 0;
        at = insertAt;
    } else {
        at = idx[s.runEnd];
    }
    if (KeepOld) {
        TCurve* old = dia.NewCurveByEKS(eCode, 0, 0);
        if (aSide == 2) {
            for (int32_t i = at; i < tex.Count(); ++i)
                old->NewPoint(-1, tex.Point(i));
        } else {
            for (int32_t i = 0; i <= at; ++i)
                old->NewPoint(-1, tex.Point(i));
        }
    }
    const double shift = NeededDist - sign * s.x;
    if (aSide == 2) {
        tex.NewPoint(at + 1, spPoint, needed, h, 0);
        for (int32_t i = at + 2; i < tex.Count(); ++i)
            tex.SetX(i, tex.GetX(i) + shift);
    } else {
        TSecPoint* p = tex.NewPoint(at, spPoint, needed, h, 0);
        p->DimSet = 0;
        // The points beyond it lie before it.
        for (int32_t i = 0; i < at; ++i)
            tex.SetX(i, tex.GetX(i) - shift);
    }
    tex.ReCalcLimits();
    return 1;
}

}  // namespace vialtro
