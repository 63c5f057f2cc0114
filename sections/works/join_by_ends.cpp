#include "sections/works/join_by_ends.h"

#include "sections/curve.h"
#include "sections/sec_point.h"
#include "sections/tomes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

constexpr double Coincide = 1e-5;

// The points of a curve strictly before a crossing at (t, s), and the first
// point strictly after it (s: 2 at point t, 3 inside the segment ending at
// t, 1 at point t - 1).
int32_t CountBefore(int32_t t, int32_t s) { return s == 1 ? t - 1 : t; }
int32_t FirstAfter(int32_t t, int32_t s) { return s == 2 ? t + 1 : t; }
// The crossing's place along the curve, in segments from its first point.
double Along(const TCurve& c, const TTomhPoint& p)
{
    if (p.s2 == 2)
        return p.t2;
    if (p.s2 == 1 || p.t2 < 1 || p.t2 >= c.Count())
        return p.t2 - 1;
    const double dx = c.GetX(p.t2) - c.GetX(p.t2 - 1), dy = c.GetY(p.t2) - c.GetY(p.t2 - 1);
    const double len = std::hypot(dx, dy);
    const double part = len > 0 ? std::hypot(p.X - c.GetX(p.t2 - 1), p.Y - c.GetY(p.t2 - 1)) / len : 0.5;
    return p.t2 - 1 + part;
}

}  // namespace

bool JoinAtoBinNByEnds(TCurve& A, TCurve& B, TCurve& N)
{
    if (A.Count() < 2 || B.Count() < 2)
        return false;
    A.ReCalcLimits();
    B.ReCalcLimits();
    TTomes tomes;
    A.FindTomes(B, tomes);
    const int32_t n = tomes.GetCount();
    if (n < 2)
        return false;
    const TTomhPoint* first = tomes.GetTomh(0, swCurve1);
    int32_t li = n - 1;
    const TTomhPoint* last = tomes.GetTomh(li, swCurve1);
    while (li > 0 && std::fabs(last->X - first->X) <= Coincide && std::fabs(last->Y - first->Y) <= Coincide)
        last = tomes.GetTomh(--li, swCurve1);
    if (li == 0)
        return false;

    struct TP {
        const TSecPoint* src;
        double x, y;
    };
    std::vector<TP> inner;
    for (int32_t i = FirstAfter(first->t1, first->s1); i < CountBefore(last->t1, last->s1); ++i)
        inner.push_back({&A.Point(i), A.GetX(i), A.GetY(i)});
    const TTomhPoint* start = first;
    const TTomhPoint* end = last;
    if (Along(B, *first) > Along(B, *last)) {
        std::swap(start, end);
        std::reverse(inner.begin(), inner.end());
    }
    std::vector<TP> out;
    for (int32_t i = 0; i < CountBefore(start->t2, start->s2) && i < B.Count(); ++i)
        out.push_back({&B.Point(i), B.GetX(i), B.GetY(i)});
    out.push_back({nullptr, start->X, start->Y});
    out.insert(out.end(), inner.begin(), inner.end());
    out.push_back({nullptr, end->X, end->Y});
    for (int32_t i = std::max(FirstAfter(end->t2, end->s2), 0); i < B.Count(); ++i)
        out.push_back({&B.Point(i), B.GetX(i), B.GetY(i)});

    // The sources may be points of N itself: copy them before N changes.
    TCurve copies(B.Owner);
    std::vector<int32_t> at;
    for (const TP& p : out) {
        at.push_back(p.src ? copies.Count() : -1);
        if (p.src)
            copies.NewPoint(-1, *p.src);
    }
    N.ClearPoints();
    for (size_t k = 0; k < out.size(); ++k)
        if (at[k] >= 0)
            N.NewPoint(-1, copies.Point(at[k]));
        else
            N.NewPoint(-1, spPoint, out[k].x, out[k].y, 0);
    N.ReCalcLimits();
    return true;
}

}  // namespace vialtro
