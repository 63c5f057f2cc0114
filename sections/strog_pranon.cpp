#include "sections/strog_pranon.h"

#include "geometry/plane_geometry.h"
#include "geometry/space_helpers.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_line_geometry.h"
#include "sections/works_catalogue.h"

#include <cmath>

namespace vialtro {

namespace {

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

void Add(TCurve& line, double x, double y) { line.NewPoint(-1, 1, x, y, 0); }

}  // namespace

void RoundChordThrough(TCurve& line, double mx, double my)
{
    if (line.Count() != 2)
        return;
    const double x0 = line.GetX(0), y0 = line.GetY(0), x1 = line.GetX(1), y1 = line.GetY(1);
    double cx = 0, cy = 0, r = 0;
    if (!Finite(mx, my) || !CircleFrom3Points(x0, y0, mx, my, x1, y1, cx, cy, r) || !Finite(cx, cy) ||
        !std::isfinite(r))
        return;
    const double a0 = AngleOfVector(x0 - cx, y0 - cy);
    const double a1 = AngleOfVector(x1 - cx, y1 - cy);
    const double am = AngleOfVector(mx - cx, my - cy);
    // The sweep from the first end to the last, counter-clockwise when the
    // third point lies on that side, else clockwise.
    const double ccw = NormalizeAngle360(a1 - a0);
    const double sweep = NormalizeAngle360(am - a0) < ccw ? ccw : ccw - 360;
    double px[2], py[2];
    for (int32_t k = 1; k <= 2; ++k)
        PointOnArcStep(cx, cy, r, a0, a0 + sweep, 3, k, px[k - 1], py[k - 1]);
    if (!Finite(px[0], py[0]) || !Finite(px[1], py[1]))
        return;
    line.NewPoint(1, 1, px[0], py[0], 0);
    line.NewPoint(2, 1, px[1], py[1], 0);
}

TCurve* TStrogPranon::DoAdd(int32_t side, int32_t which)
{
    if (!mDiatomh || (side != 1 && side != 2))
        return nullptr;
    const TCurve& tex = *mDiatomh->Tex();
    const int32_t n = tex.Count();
    if (n < 2)
        return nullptr;
    const bool isFill = side == 1 ? tex.GetY(1) > tex.GetY(0) : tex.GetY(n - 2) > tex.GetY(n - 1);
    if ((which == 1 && isFill) || (which == 2 && !isFill))
        return nullptr;
    return useMethod1 ? DoAddMethod1(side, isFill) : DoAddMethod2(side, isFill);
}

TCurve* TStrogPranon::NewLine(int32_t side, bool isFill)
{
    const TErgasiaItem* work = isFill ? ToLineEpix : ToLineOryg;
    return mDiatomh->NewCurveByEKS(work ? work->eCode() : 0, klSingle, side);
}

bool TStrogPranon::Begin(int32_t side, bool isFill, TStart& st)
{
    if (!mDiatomh || mDiatomh->Tex()->Count() < 2)
        return false;
    st.Tex = mDiatomh->Tex();
    st.Ground = mDiatomh->FysPer();
    st.Line = NewLine(side, isFill);
    st.Left = side == 1;
    const int32_t c = st.Left ? 0 : st.Tex->Count() - 1;
    st.Cx = st.Tex->GetX(c);
    st.Cy = st.Tex->GetY(c);
    return true;
}

TCurve* TStrogPranon::DoAddMethod1(int32_t side, bool isFill)
{
    TStart st;
    if (!Begin(side, isFill, st))
        return nullptr;
    const TCurve& tex = *st.Tex;
    const TCurve& ground = *st.Ground;
    TCurve* line = st.Line;
    const bool left = st.Left;
    const double Cx = st.Cx, Cy = st.Cy;
    // Searched from the end that lies on this side.
    const int32_t from = left ? 1 : 2;
    const double xI = left ? Cx + a : Cx - a;
    const double xO = left ? Cx - b : Cx + b;
    double yI = 0, yO = 0;
    int32_t index = -1;
    // A height that cannot be found ends the construction: the line keeps
    // what it has.
    if (!ground.YatX(xO, yO, index, from))
        return line;
    if (left)
        Add(*line, xO, yO);
    if (!tex.YatX(xI, yI, index, from))
        return line;
    Add(*line, xI, yI);
    if (!left)
        Add(*line, xO, yO);
    const double x0 = line->GetX(0), y0 = line->GetY(0), x1 = line->GetX(1), y1 = line->GetY(1);
    const double Yc = x1 != x0 ? y0 + (y1 - y0) * (Cx - x0) / (x1 - x0) : y0;
    RoundChordThrough(*line, Cx, Yc + Proportion * (Cy - Yc));
    return line;
}

TCurve* TStrogPranon::DoAddMethod2(int32_t side, bool isFill)
{
    TStart st;
    if (!Begin(side, isFill, st))
        return nullptr;
    const TCurve& tex = *st.Tex;
    const TCurve& ground = *st.Ground;
    TCurve* line = st.Line;
    const bool left = st.Left;
    const int32_t nt = tex.Count();
    const double Cx = st.Cx, Cy = st.Cy;
    const double r = InRad;

    // The ground point: the first segment from the outer end of the
    // outline that the circle crosses, its outermost crossing.
    bool haveG = false;
    double Gx = 0, Gy = 0;
    const int32_t ng = ground.Count();
    for (int32_t k = 0; k + 1 < ng && !haveG; ++k) {
        const int32_t i = left ? k : ng - 1 - k;
        const int32_t j = left ? i + 1 : i - 1;
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        int count = 0, code1 = 0, code2 = 0;
        IntersectSegmentCircle(ground.GetX(i), ground.GetY(i), ground.GetX(j), ground.GetY(j), Cx, Cy, r, X1, Y1,
                               X2, Y2, count, code1, code2);
        if (count == 0)
            continue;
        haveG = true;
        Gx = X1;
        Gy = Y1;
        if (count == 2 && (left ? X2 < X1 : X2 > X1)) {
            Gx = X2;
            Gy = Y2;
        }
    }
    // The slope point: the first segment inwards from the catch point that
    // the circle crosses once.
    bool haveS = false;
    double Sx = 0, Sy = 0;
    for (int32_t k = 0; k + 1 < nt && !haveS; ++k) {
        const int32_t i = left ? k : nt - 1 - k;
        const int32_t j = left ? i + 1 : i - 1;
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        int count = 0, code1 = 0, code2 = 0;
        IntersectSegmentCircle(tex.GetX(i), tex.GetY(i), tex.GetX(j), tex.GetY(j), Cx, Cy, r, X1, Y1, X2, Y2, count,
                               code1, code2);
        if (count == 1) {
            haveS = true;
            Sx = X1;
            Sy = Y1;
        }
    }
    const auto add = [&](bool have, double x, double y) {
        if (have)
            Add(*line, x, y);
    };
    if (left) {
        add(haveG, Gx, Gy);
        add(haveS, Sx, Sy);
    } else {
        add(haveS, Sx, Sy);
        add(haveG, Gx, Gy);
    }
    if (!haveG || !haveS)
        return line;
    // The foot of the perpendicular from the catch point onto the chord.
    const double dx = Sx - Gx, dy = Sy - Gy;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? ((Cx - Gx) * dx + (Cy - Gy) * dy) / len2 : 0;
    const double Fx = Gx + t * dx, Fy = Gy + t * dy;
    RoundChordThrough(*line, Cx + Proportion * (Fx - Cx), Cy + Proportion * (Fy - Cy));
    return line;
}

}  // namespace vialtro
