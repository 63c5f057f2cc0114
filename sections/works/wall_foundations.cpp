/*
 * Draws the foundation under a wall line as new curves of the section. AddWallFoundation finds the
 * two ends of the wall's lowest level, offsets them by the record's distances and hangs a short
 * sloped stub on each. The optional bedding line starts from the same two points, and failing to
 * create it does not change the result.
 */
#include "sections/works/wall_foundations.h"

#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/section_line_geometry.h"

#include <cmath>

namespace vialtro {

namespace {

constexpr double EndRise = 0.01;
constexpr double ClosedTolerance = 0.00001;

struct TXY {
    double X = 0, Y = 0;
};

TXY Towards(const TXY& p, double pitch, double h, double sign)
{
    TXY q;
    PointBySlopeAndHeight(p.X, p.Y, pitch, h, sign, q.X, q.Y);
    return q;
}

}  // namespace

bool AddWallFoundation(TDiatomh& d, const TCurve* w, const TWallFoundationRec& r)
{
    if (!w || w->Count() == 0 || w->OrygEpix != r.OrygEpix)
        return false;
    int32_t n = w->Count();
    // The repeated last point of a closed wall is left out of the search. The n > 1 test keeps a
    // single point, which would otherwise match itself.
    if (n > 1 && std::fabs(w->GetX(n - 1) - w->GetX(0)) <= ClosedTolerance &&
        std::fabs(w->GetY(n - 1) - w->GetY(0)) <= ClosedTolerance)
        --n;
    TXY a{w->GetX(0), w->GetY(0)};
    TXY b = a;
    for (int32_t i = 1; i < n; ++i) {
        const double x = w->GetX(i), y = w->GetY(i);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        // Ties in height widen the base: for lowest points (0, 0) and (2, 0), a ends as the left
        // one and b as the right one.
        if (y < a.Y || (y == a.Y && x < a.X))
            a = {x, y};
        if (y < b.Y || (y == b.Y && x > b.X))
            b = {x, y};
    }
    // The loop screens only the points after the first, so a first point that is not finite is
    // caught here.
    if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
        return false;

    const TXY p1{a.X - r.LeftDist, a.Y - r.BottomDist};
    const TXY p2{b.X + r.RightDist, b.Y - r.BottomDist};
    TCurve* f = d.NewCurveByEKS(r.ToLine, 0, 0);
    if (!f)
        return false;
    f->NewPoint(-1, spPoint, p1.X, p1.Y, 0);
    f->NewPoint(-1, spPoint, p2.X, p2.Y, 0);
    const TXY l = Towards(p1, r.LeftPitch, EndRise, -1);
    const TXY rr = Towards(p2, r.RightPitch, EndRise, 1);
    // Index 0 puts the left stub before p1, so the line runs l, p1, p2, rr.
    f->NewPoint(0, spPoint, l.X, l.Y, 0);
    f->NewPoint(-1, spPoint, rr.X, rr.Y, 0);

    if (r.WithYlikoEdrasis) {
        TCurve* e = d.NewCurveByEKS(r.YlikoEdrasis, 0, 0);
        if (e) {
            if (!r.WithSlopes) {
                e->NewPoint(-1, spPoint, a.X, a.Y, 0);
                e->NewPoint(-1, spPoint, b.X, b.Y, 0);
            } else {
                const TXY q1{a.X - r.YEWidthFromToix, a.Y};
                const TXY q2{b.X + r.YEWidthFromToix, b.Y};
                const TXY e1 = Towards(q1, r.YEPitch, -EndRise, -1);
                const TXY e2 = Towards(q2, r.YEPitch, -EndRise, 1);
                e->NewPoint(-1, spPoint, e1.X, e1.Y, 0);
                e->NewPoint(-1, spPoint, q1.X, q1.Y, 0);
                e->NewPoint(-1, spPoint, q2.X, q2.Y, 0);
                e->NewPoint(-1, spPoint, e2.X, e2.Y, 0);
            }
        }
    }
    return true;
}

}  // namespace vialtro
