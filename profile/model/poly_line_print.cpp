// Printing a stretch of a grade line on the print job's output driver:
// elevations multiplied by the print's height ratio and raised by the
// drawing offsets of the breaks.
#include "geometry/plane_geometry.h"
#include "graphics/generic_output.h"
#include "profile/model/lse.h"
#include "profile/model/poly_line.h"

namespace vialtro {

namespace {

// The last of n stations below FromX (0 when none) and the first beyond ToX
// (the last when none).
template <class X>
void Stretch(int n, double FromX, double ToX, X x, int& c, int& k)
{
    // For stations 0, 100, 200, 300 and a stretch from 120 to 180 this gives c = 1 and k = 2, so
    // the pieces that cross the limits are included. A station equal to a limit does not count as
    // outside it.
    c = 0;
    for (int i = n - 1; i >= 0; --i)
        if (x(i) < FromX) {
            c = i;
            break;
        }
    // With n = 0 this would be -1; the callers return or skip before that.
    k = n - 1;
    for (int i = 0; i < n; ++i)
        if (x(i) > ToX) {
            k = i;
            break;
        }
}

double Lerp(double x0, double y0, double x1, double y1, double x)
{
    // Two points at one station would divide by zero, so the second elevation is taken. Between
    // (100, 10) and (200, 20), station 125 gives 12.5.
    return x1 == x0 ? y1 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

}  // namespace

void TPolyLine::PrintSegment(double FromX, double ToX)
{
    TLse* lse = Lse();
    TGenericOutput* prn = lse ? lse->Printing.Prn : nullptr;
    if (!prn)
        return;
    // Multiplies elevations only; stations go to the driver as they are.
    const double a = lse->Printing.PRatio;
    const int nc = static_cast<int>(Curve.Count());
    if (CurveProps.PrintLine && nc > 0) {
        int c = 0, k = 0;
        Stretch(nc, FromX, ToX, [this](int i) { return Curve[i]->x; }, c, k);
        prn->SetLayer(CurveProps.Layer);
        for (int i = c + 1; i <= k; ++i) {
            const TCurvePoint& p = *Curve[i - 1];
            const TCurvePoint& e = *Curve[i];
            double sx = p.x, sy = p.y;
            // Only the first piece can begin before FromX, and it is cut there. On an arc the cut
            // point lies on the chord and serves just to give the starting direction.
            if (i - 1 == c && p.x < FromX) {
                sx = FromX;
                sy = Lerp(p.x, p.y, e.x, e.y, FromX);
            }
            prn->PrnSetPen(CurveProps.Color, CurveProps.LWidth, CurveProps.LType, CurveProps.LTypeFactor, false);
            const double h = SectionDy(e.x, false);
            if (e.isArc) {
                // Scaling elevations makes the circle an ellipse, so directions are taken from
                // scaled differences: with ratio 10 and radius 5, the point (3, 4) from the centre
                // becomes (3, 40) on half-axes 5 and 50. The offset h moves centre and point alike
                // and drops out.
                const double from = AngleOfVector(sx - e.cx, (sy - e.cy) * a);
                const double to = AngleOfVector(e.x - e.cx, (e.y - e.cy) * a);
                if (e.isClockWise)
                    prn->PrnEllipseArc(e.cx, (e.cy + h) * a, e.Radious, e.Radious * a, to, from, 0, false, 0);
                else
                    prn->PrnEllipseArc(e.cx, (e.cy + h) * a, e.Radious, e.Radious * a, from, to, 0, false, 0);
            } else {
                // The offset is added before the ratio is applied, so it is scaled too: (100 + 5)
                // * 10 = 1050.
                prn->PrnLine(sx, (sy + h) * a, e.x, (e.y + h) * a);
            }
        }
    }
    const int n = static_cast<int>(PIList.Count());
    if (KoryfesProps.PrintLine && n > 0) {
        int c = 0, k = 0;
        Stretch(n, FromX, ToX, [this](int i) { return PIList[i]->x; }, c, k);
        prn->SetLayer(KoryfesProps.Layer);
        const auto pen = [&] {
            prn->PrnSetPen(KoryfesProps.Color, KoryfesProps.LWidth, KoryfesProps.LType, 1.0, false);
        };
        pen();
        prn->PrnPolylineBegin(false);
        for (int j = c; j <= k; ++j) {
            const TLsePolyPI& pi = *PIList[j];
            double x = pi.x, y = pi.y;
            // The last vertex has no successor to interpolate towards and is printed at its own
            // station.
            if (x < FromX && j < n - 1) {
                y = Lerp(pi.x, pi.y, PIList[j + 1]->x, PIList[j + 1]->y, FromX);
                x = FromX;
            }
            prn->PrnPolyPoint(x, (y + SectionDy(x, false)) * a);
            if (pi.isBreak && j < n - 1) {
                // The polygon steps to the offset after the break.
                prn->PrnPolylineEnd(0);
                pen();
                prn->PrnPolylineBegin(false);
                // The same point again with the next vertex's offset: at elevation 100 and ratio
                // 10, offsets 5 and 8 end one polyline at 1050 and begin the next at 1080.
                prn->PrnPolyPoint(x, (y + SectionDy(PIList[j + 1]->x, false)) * a);
            }
        }
        prn->PrnPolylineEnd(0);
    }
}

void TMhkoLine::PrintSegment(double FromX, double ToX)
{
    TLse* lse = Lse();
    TGenericOutput* prn = lse ? lse->Printing.Prn : nullptr;
    const int n = static_cast<int>(Points.Count());
    // Point k has its elevation here and its station in Sections[k], so fewer sections than points
    // would index past their end.
    if (!prn || !Props.PrintLine || n == 0 || lse->Sections.Count() < n)
        return;
    const double ratio = lse->Printing.PRatio;
    const auto X = [lse](int k) { return lse->Sections[k]->x; };
    int c = 0, e = 0;
    Stretch(n, FromX, ToX, X, c, e);
    prn->SetLayer(Props.Layer);
    prn->PrnSetPen(Props.Color, Props.LWidth, Props.LType, Props.LTypeFactor, false);
    prn->PrnPolylineBegin(false);
    for (int k = c; k <= e; ++k) {
        const TMhkoPoint& p = *Points[k];
        // An invalid point breaks the line instead of being bridged: with point 2 of 0 to 4
        // invalid, 0-1 and 3-4 are printed.
        if (!p.Valid) {
            prn->PrnPolylineEnd(0);
            prn->PrnPolylineBegin(false);
            continue;
        }
        double x = X(k), y = p.y;
        if (x < FromX && k < n - 1) {
            y = Lerp(x, y, X(k + 1), Points[k + 1]->y, FromX);
            x = FromX;
        }
        // SectionDy is given the section's index here, not a station as in TPolyLine.
        prn->PrnPolyPoint(x, (y + SectionDy(k, false)) * ratio);
        // The break is marked on the section; the point is repeated with the next section's
        // offset, giving a step at one station.
        if (lse->Sections[k]->BreakPoint && k < n - 1) {
            prn->PrnPolylineEnd(0);
            prn->PrnPolylineBegin(false);
            prn->PrnPolyPoint(x, (y + SectionDy(k + 1, false)) * ratio);
        }
    }
    // Closes whichever polyline is open, the first one or the last begun in the loop.
    prn->PrnPolylineEnd(0);
}

}  // namespace vialtro
