// The hatching of an interchange's gore: short strokes at 45 degrees
// between the roads' hard-shoulder lines, 1 m apart.
#include "core/beep.h"
#include "core/real_point.h"
#include "geometry/clothoid.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

constexpr double DegPerRad = 180.0 / std::numbers::pi;
// 90 / pi: the clothoid's tangent angle in degrees at arc length e is
// e^2 / A^2 times this.
constexpr double HalfDegPerRad = 90.0 / std::numbers::pi;
constexpr int MaxMoves = 101;

TRealPoint Along(TRealPoint P, double l, double degrees)
{
    const double a = degrees / DegPerRad;
    return {P.xi + l * std::cos(a), P.yi + l * std::sin(a)};
}

bool Finite(TRealPoint P) { return std::isfinite(P.xi) && std::isfinite(P.yi); }

}  // namespace

void TInterchange::ZebraStroke(std::vector<TZebraStroke>& Strokes, TRealPoint P, bool ToMain, bool ToRamp) const
{
    const TDivergeRec& r = DivergeRec;
    if (!Finite(P))
        return;
    if (ToMain) {
        const TRoad* main = MainRoad();
        const TParLine* line = main ? main->ParLineByID(r.SrcSide * 245) : nullptr;
        if (!line)
            return;
        const double s0 = main->KmPosOfPoint(P);
        if (s0 == Undefined)
            return;
        const double h = main->ItemsofAxis(s0);
        const double delta = h + (r.SrcSide == 1 ? 45 : 225);
        TRealPoint Q = P;
        double l = 999999;
        int moves = 0;
        while (l > 0.001) {
            double a = 0;
            const double s = main->KmPosOfPoint(Q, a);
            double W = 0, wx = 0, wy = 0;
            if (s == Undefined || !line->GetWidthXYAtXth(s, W, wx, wy))
                return;
            l = r.SrcSide * (a - W);
            Q = Along(Q, l, delta);
            if (++moves >= MaxMoves) {
                SystemBeep();
                return;
            }
        }
        Strokes.push_back({P, Q});
    }
    if (ToRamp) {
        const TRoad* ramp = DivergeRoad();
        if (!ramp || !ramp->ParLineByID(-245) || !ramp->ParLineByID(245))
            return;
        const TParLine* line = ramp->ParLineByID(-r.DstSide * 245);
        const bool minus45 = r.Diverge != r.DstInversed;
        TRealPoint Q = P;
        double l = 999999;
        int moves = 0;
        while (l > 0.0001) {
            double a = 0;
            const double s = ramp->KmPosOfPoint(Q, a);
            if (s == Undefined)
                return;
            const double h = ramp->ItemsofAxis(s);
            double W = 0, wx = 0, wy = 0;
            if (!line->GetWidthXYAtXth(s, W, wx, wy))
                return;
            l = -r.DstSide * (a - W);
            if (W < -9000)
                SystemBeep();
            Q = Along(Q, l, h + (minus45 ? -45 : -225));
            if (++moves >= MaxMoves)
                return;
        }
        Strokes.push_back({P, Q});
    }
}

bool TInterchange::ZebraKlothStrokes(std::vector<TZebraStroke>& Strokes, double& X, double& Y, double& Angle) const
{
    const TDivergeRec& r = DivergeRec;
    const KlothItemType* C = r.ZebraCenterLine;
    if (!C)
        return false;
    const double L = std::fabs(C->LenStart - C->LenStop);
    if (!(L > 0) || !std::isfinite(L) || C->AParam == 0)
        return false;
    double s = C->FirstKloth ? C->LenStart : C->LenStop;
    const double step = C->FirstKloth ? 1 : -1;
    // Ties go to the even neighbour (the default rounding mode).
    const long n = std::lround(std::nearbyint(r.Diverge ? L : L + 0.5));
    const double A2 = C->AParam * C->AParam;
    for (long i = 0; i + 1 < n; ++i) {
        s += step;
        const bool last = s < 0;
        if (last)
            s = 0;
        double x = 0, y = 0;
        KlothItemPointAt(s, *C, x, y);
        ZebraStroke(Strokes, {x, y}, true, true);
        if (last)
            break;
    }
    KlothItemPointAt(s + step, *C, X, Y);
    const double e = C->FirstKloth ? C->LenStop : C->LenStart;
    Angle = C->LineAngle - C->DevSign * e * e / A2 * HalfDegPerRad;
    return true;
}

void TInterchange::ZebraTailStrokes(std::vector<TZebraStroke>& Strokes, double X, double Y) const
{
    const TDivergeRec& r = DivergeRec;
    const TRoad* main = MainRoad();
    const TParLine* edge = main ? main->ParLineByID(r.SrcSide * 51) : nullptr;
    if (!edge)
        return;
    ZebraStroke(Strokes, {X, Y}, true, false);
    double s = main->KmPosOfPoint(TRealPoint{X, Y});
    if (s == Undefined)
        return;
    const long n = std::lround(std::nearbyint(r.DstWidenLength / 2));
    for (long i = 0; i + 1 < n; ++i) {
        s += r.DstApoklisi ? 1 : -1;
        double W = 0;
        TRealPoint Q;
        if (!edge->GetWidthXYAtXth(s, W, Q))
            continue;
        ZebraStroke(Strokes, Q, true, false);
    }
}

std::vector<TInterchange::TZebraStroke> TInterchange::ZebraStrokes() const
{
    std::vector<TZebraStroke> strokes;
    const TDivergeRec& r = DivergeRec;
    double X = 0, Y = 0, Angle = 0;
    if (ZebraKlothStrokes(strokes, X, Y, Angle))
        ZebraTailStrokes(strokes, X, Y);
    const TRealPoint O{r.OdoCrossX, r.OdoCrossY}, S{r.ZebraSplitX, r.ZebraSplitY};
    if (Finite(O) && Finite(S))
        strokes.push_back({O, S});
    return strokes;
}

}  // namespace vialtro
