// The recomputation of a grade line: spacing of the PIs, the circular
// vertical curve of each interior PI, the fit check of neighbouring curves,
// the curve points and labels, the minimum radii and the break points.
#include "core/error.h"
#include "core/real_point.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "profile/model/poly_line.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace vialtro {

namespace {

struct TNode {
    double v, value;
};

// Linear interpolation in a table of ascending nodes (matched within 1e-4);
// below and above give the values outside it.
template <size_t N>
double Interpolate(const TNode (&table)[N], double v, double below, double above)
{
    if (v < table[0].v - 1e-4)
        return below;
    if (v > table[N - 1].v + 1e-4)
        return above;
    for (size_t i = 0; i < N; ++i)
        if (std::abs(v - table[i].v) <= 1e-4)
            return table[i].value;
    for (size_t i = 1; i < N; ++i)
        if (v < table[i].v) {
            const TNode& a = table[i - 1];
            const TNode& b = table[i];
            return a.value + (b.value - a.value) * (v - a.v) / (b.v - a.v);
        }
    return above;
}

const TLseRoadOptions& OptionsOf(const TLse* lse)
{
    static const TLseRoadOptions defaults;
    return lse ? lse->Options : defaults;
}

void EndsOnPI(TLsePolyPI& p)
{
    p._ArcE1X = p._ArcE2X = p.x;
    p._ArcE1Y = p._ArcE2Y = p.y;
}

// Whether the curve of interior PI V, between P and N, is its tangents: a
// radius that is no number greater than 0 or is infinite, or a curve that
// over the stretch it can take (its tangent length, at most the distance
// to either neighbour) leaves its tangents by less than a micrometre or
// than its circle, centred that far away, can resolve in a double. Such a
// curve is no curve: between equal grades it is the straight (a radius of
// 1e18 m there made a circle that answered elevations of 1e20 m).
bool CurveIsItsTangents(const TLsePolyPI& P, const TLsePolyPI& V, const TLsePolyPI& N)
{
    const double r = V._ArcRadius;
    if (!(r > 0) || !std::isfinite(r))
        return true;
    const double run1 = std::abs(V.x - P.x), run2 = std::abs(N.x - V.x);
    if (!(run1 > 0) || !(run2 > 0))
        return true;
    const double g1 = (V.y - P.y) / (V.x - P.x), g2 = (N.y - V.y) / (N.x - V.x);
    const double reach = std::min({r / 2 * std::abs(g1 - g2), run1, run2});
    const double offset = reach / (2 * r) * reach;
    const double resolution = std::max(1e-6, 64 * std::numeric_limits<double>::epsilon() * r);
    return !(offset > resolution);
}

std::unique_ptr<TCurvePoint> PointOf(TPolyLine* owner, const TLsePolyPI& pi, double x, double y)
{
    auto c = std::make_unique<TCurvePoint>(owner);
    c->x = x;
    c->y = y;
    c->isInterpolation = pi.isInterpolation;
    c->isBreak = pi.isBreak;
    c->isClockWise = pi.isClockWise;
    return c;
}

}  // namespace

std::string TPolyLine::PIName(int64_t i) { return "K" + std::to_string(i); }

bool TPolyLine::HasCurve(int i) const
{
    const int n = static_cast<int>(PIList.Count());
    return i > 0 && i < n - 1 && !CurveIsItsTangents(*PIList[i - 1], *PIList[i], *PIList[i + 1]);
}

void TPolyLine::CalcAllPIs()
{
    TLse* lse = Lse();
    const bool current = IsCurrent();
    if (current)
        lse->UpdateBuildInfo();
    const int n = static_cast<int>(PIList.Count());
    for (int i = 0; i < n; ++i) {
        TLsePolyPI& p = *PIList[i];
        if (i > 0 && std::abs(p.x - PIList[i - 1]->x) < 0.001)
            p.x = PIList[i - 1]->x + 0.001;
        EndsOnPI(p);
        // Every recomputation starts from curves that fit; the checks below
        // clear what overlaps now.
        p.OkL = p.OkR = true;
    }
    for (int i = 0; i < n; ++i)
        CalcPI(i);
    FillCurve();
    if (current) {
        lse->CalculateDiagrams();
        lse->UpdateRoadLseInfo();
    }
}

void TPolyLine::CalcPI(int pnt)
{
    const int n = static_cast<int>(PIList.Count());
    TLsePolyPI& V = *PIList[pnt];
    if (pnt == 0 || pnt == n - 1) {
        EndsOnPI(V);
        return;
    }
    const TLsePolyPI& P = *PIList[pnt - 1];
    const TLsePolyPI& N = *PIList[pnt + 1];
    if (!CurveIsItsTangents(P, V, N)) {
        FilletXY(V.x, V.y, V._ArcRadius, P.x, P.y, N.x, N.y, V._ArcX, V._ArcY, V._ArcE1X, V._ArcE1Y, V._ArcE2X,
                 V._ArcE2Y, V._ArcF1, V._ArcF2, V.isClockWise);
        CheckPI(pnt);
    } else {
        EndsOnPI(V);
        V.isClockWise = (N.x - P.x) * (V.y - P.y) - (N.y - P.y) * (V.x - P.x) > 0;
    }
}

std::string TPolyLine::CheckPI(int p)
{
    const int n = static_cast<int>(PIList.Count());
    TLsePolyPI& V = *PIList[p];
    if (p == 0 || p == n - 1 || CurveIsItsTangents(*PIList[p - 1], V, *PIList[p + 1])) {
        EndsOnPI(V);
        V.OkL = V.OkR = true;
        return {};
    }
    std::string result;
    const std::string number = std::to_string(p + 1);
    int code = 0;
    TLsePolyPI& P = *PIList[p - 1];
    const bool leftFits = PointOnSegment(P._ArcE2X, P._ArcE2Y, V.x, V.y, V._ArcE1X, V._ArcE1Y, code, 0.001);
    if (leftFits) {
        V.OkL = true;
    } else {
        result = TranslateTextFmt("Επικάλυψη του τόξου της %sης κορυφής με την προηγούμενη της.", {number});
        V.OkL = false;
        P.OkR = false;
        if (P.x > V._ArcE1X) {
            V._ArcE1X = P.x;
            V._ArcE1Y = P.y;
        }
    }
    TLsePolyPI& N = *PIList[p + 1];
    if (PointOnSegment(N._ArcE1X, N._ArcE1Y, V.x, V.y, V._ArcE2X, V._ArcE2Y, code, 0.001)) {
        V.OkR = true;
    } else {
        V.OkR = false;
        N.OkL = false;
        if (V._ArcE2X > N.x) {
            V._ArcE2X = N.x;
            V._ArcE2Y = N.y;
        }
        result = TranslateTextFmt(leftFits ? "Επικάλυψη του τόξου της %sης κορυφής με την επόμενή της."
                                           : "Επικάλυψη του τόξου της %sης κορυφής με τις γειτονικές της.",
                                  {number});
    }
    return result;
}

void TPolyLine::FillCurve()
{
    Curve.Clear();
    const int n = static_cast<int>(PIList.Count());
    for (int i = 0; i < n; ++i) {
        TLsePolyPI& pi = *PIList[i];
        if (i == 0 || i == n - 1 || pi._ArcRadius <= 0) {
            auto c = PointOf(this, pi, pi.x, pi.y);
            c->Ok = pi.OkL && pi.OkR;
            Curve.Add(std::move(c));
            pi.T = pi.d = 0;
            continue;
        }
        const TLsePolyPI& P = *PIList[i - 1];
        const TLsePolyPI& N = *PIList[i + 1];
        // A curve that is its tangents keeps its two points, both on the
        // PI, with the straight between them.
        const bool tangents = CurveIsItsTangents(P, pi, N);
        auto start = PointOf(this, pi, pi._ArcE1X, pi._ArcE1Y);
        start->f = pi._ArcF1;
        start->Ok = pi.OkL;
        Curve.Add(std::move(start));
        auto end = PointOf(this, pi, pi._ArcE2X, pi._ArcE2Y);
        if (!tangents) {
            end->isArc = true;
            end->Radious = pi._ArcRadius;
            end->cx = pi._ArcX;
            end->cy = pi._ArcY;
        }
        end->f = pi._ArcF2;
        end->Ok = pi.OkR;
        Curve.Add(std::move(end));
        if (!tangents && pi.x != P.x && pi.x != N.x) {
            const double g1 = (pi.y - P.y) / (pi.x - P.x);
            const double g2 = (N.y - pi.y) / (N.x - pi.x);
            pi.T = pi._ArcRadius / 2 * std::abs(g1 - g2);
            pi.d = pi.T * pi.T / (2 * pi._ArcRadius);
        } else {
            pi.T = pi.d = 0;
        }
    }
}

void TPolyLine::DecreasePIRadius(TLsePolyPI* CurPi)
{
    if (!CurPi || (CurPi->OkL && CurPi->OkR))
        return;
    CurPi->_ArcRadius /= 2;
    CalcAllPIs();
    if (!(CurPi->OkL && CurPi->OkR)) {
        CurPi->_ArcRadius = 0;
        CalcAllPIs();
    }
}

namespace {

// The length of each tangent of PI V's curve: R tan(delta / 2), delta the
// angle between the grades in the profile's own plane; 0 without a curve.
double TangentLength(const TLsePolyPI& P, const TLsePolyPI& V, const TLsePolyPI& N, double R)
{
    if (!(R > 0))
        return 0;
    const double a1 = std::atan2(V.y - P.y, V.x - P.x), a2 = std::atan2(N.y - V.y, N.x - V.x);
    return R * std::tan(std::abs(a2 - a1) / 2);
}

}  // namespace

std::vector<std::string> TPolyLine::FitCurves(int from, int to)
{
    std::vector<std::string> said;
    const int n = static_cast<int>(PIList.Count());
    const auto curveOf = [&](int i) {
        return i > 0 && i < n - 1 && HasCurve(i)
                   ? TangentLength(*PIList[i - 1], *PIList[i], *PIList[i + 1], PIList[i]->_ArcRadius)
                   : 0.0;
    };
    // A curve longer than one of its sides has no room whatever its
    // neighbours do (a height edit beside R 1e7 leaves it kilometres long).
    const auto tooLongAlone = [&](int p) {
        const TLsePolyPI& P = *PIList[p - 1];
        const TLsePolyPI& V = *PIList[p];
        const TLsePolyPI& N = *PIList[p + 1];
        return TangentLength(P, V, N, V._ArcRadius) >
               std::min(std::hypot(V.x - P.x, V.y - P.y), std::hypot(N.x - V.x, N.y - V.y)) + 0.001;
    };
    // The edited PIs first, then their neighbours: a neighbour whose curve
    // the edit left no room for gives way, not the other way round.
    std::vector<int> edited, neighbours;
    for (int p = std::max(from, 1); p <= std::min(to, n - 2); ++p)
        edited.push_back(p);
    for (const int p : {from - 1, to + 1})
        if (p >= 1 && p <= n - 2 && (p < from || p > to))
            neighbours.push_back(p);
    std::vector<int> order = edited;
    order.insert(order.end(), neighbours.begin(), neighbours.end());
    const auto sideLength = [&](int q) {
        return std::hypot(PIList[q + 1]->x - PIList[q]->x, PIList[q + 1]->y - PIList[q]->y);
    };
    // The curves of set that do not fit take the largest radii that do,
    // beside the curves of the others as they are. Where curves of the set
    // overrun each other they share the side in the proportion of the
    // tangents asked for, so that neither is sized as if the other gave way:
    // the tightest side first, each curve reduced by the factor of the
    // tightest side it has, and the room that leaves is the others'.
    const auto fit = [&](const std::vector<int>& set) {
        std::vector<double> wanted(static_cast<size_t>(n), 0.0), factor(static_cast<size_t>(n), 1.0);
        std::vector<char> free(static_cast<size_t>(n), 0), inSet(static_cast<size_t>(n), 0);
        for (const int p : set) {
            const double r = PIList[p]->_ArcRadius;
            inSet[static_cast<size_t>(p)] = 1;
            if (r > 0) {
                // An endless radius asks for all the room there is.
                const double unit = TangentLength(*PIList[p - 1], *PIList[p], *PIList[p + 1], 1);
                wanted[static_cast<size_t>(p)] = std::isfinite(r) ? r * unit : unit > 0 ? 1e300 : 0;
                free[static_cast<size_t>(p)] = wanted[static_cast<size_t>(p)] > 0;
            }
        }
        // The tangent PI q has on a side, as far as it is settled.
        const auto held = [&](int q) {
            return inSet[static_cast<size_t>(q)] ? factor[static_cast<size_t>(q)] * wanted[static_cast<size_t>(q)]
                                                 : curveOf(q);
        };
        for (;;) {
            double tightest = 1;
            int side = -1;
            for (int q = 0; q + 1 < n; ++q) {
                const bool a = free[static_cast<size_t>(q)], b = free[static_cast<size_t>(q + 1)];
                if (!a && !b)
                    continue;
                const double room = sideLength(q) - (a ? 0 : held(q)) - (b ? 0 : held(q + 1));
                const double asked = (a ? wanted[static_cast<size_t>(q)] : 0) + (b ? wanted[static_cast<size_t>(q + 1)] : 0);
                if (asked <= room + 0.001)
                    continue;
                const double f = std::max(room, 0.0) / asked;
                if (f < tightest) {
                    tightest = f;
                    side = q;
                }
            }
            if (side < 0)
                break;
            for (const int q : {side, side + 1})
                if (free[static_cast<size_t>(q)]) {
                    factor[static_cast<size_t>(q)] = tightest;
                    free[static_cast<size_t>(q)] = 0;
                }
        }
        std::vector<double> old(static_cast<size_t>(n), 0.0);
        bool changed = false;
        for (const int p : set) {
            TLsePolyPI& V = *PIList[p];
            old[static_cast<size_t>(p)] = V._ArcRadius;
            if (factor[static_cast<size_t>(p)] < 1) {
                // To the centimetre below, so that the curve ends short of
                // the neighbours within the fit check's millimetre.
                const double r = factor[static_cast<size_t>(p)] * wanted[static_cast<size_t>(p)] /
                                 TangentLength(*PIList[p - 1], V, *PIList[p + 1], 1);
                V._ArcRadius = std::max(std::floor(r * 100 - 1e-6) / 100, 0.0);
                changed = true;
            }
        }
        if (changed)
            CalcAllPIs();
        for (const int p : set) {
            TLsePolyPI& V = *PIList[p];
            if (!HasCurve(p) && V._ArcRadius == old[static_cast<size_t>(p)])
                continue;
            while (V._ArcRadius > 0 && !(V.OkL && V.OkR)) {
                V._ArcRadius = V._ArcRadius >= 0.02 ? std::floor(V._ArcRadius * 90) / 100 : 0;
                CalcAllPIs();
            }
            if (V._ArcRadius == old[static_cast<size_t>(p)])
                continue;
            const std::string name = PIName(p);
            said.push_back(V._ArcRadius > 0
                               ? TranslateTextFmt("Η καμπύλη της κορυφής %s δεν χωράει ανάμεσα στις γειτονικές της: η "
                                                  "ακτίνα της μειώθηκε από %s σε %s.",
                                                  {name, FixedDecimalsText(old[static_cast<size_t>(p)], 2),
                                                   FixedDecimalsText(V._ArcRadius, 2)})
                               : TranslateTextFmt("Η καμπύλη της κορυφής %s δεν χωράει ανάμεσα στις γειτονικές της και "
                                                  "αφαιρέθηκε.",
                                                  {name}));
        }
    };
    // First the curves too long for their sides, beside the curves that are
    // not, so that a curve which fits keeps its radius; then the edited
    // curves that overrun a neighbour's; then the neighbours.
    std::vector<int> alone;
    for (const int p : order)
        if (tooLongAlone(p))
            alone.push_back(p);
    fit(alone);
    fit(edited);
    fit(neighbours);
    return said;
}

double TPolyLine::CalculateMinHk(int n) const
{
    if (n == 0)
        throw EVialtroError(
            TranslateText("Δεν είναι δυνατός ο υπολογισμός του minHk για το πρώτο σημείο της πολυγωνικής."));
    if (n < 0 || n >= PIList.Count())
        return -1;
    const TLsePolyPI& a = *PIList[n - 1];
    const TLsePolyPI& b = *PIList[n];
    if (std::abs(a.x - b.x) < 1e-4)
        return -1;
    const TLseRoadOptions& o = OptionsOf(Lse());
    static const TNode braking[] = {{50, 4.4}, {60, 4.2}, {70, 4.0}, {80, 3.8}, {90, 3.6},
                                    {100, 3.4}, {110, 3.3}, {120, 3.1}, {130, 3.0}};
    static const TNode objectHeight[] = {{40, 0.05}, {50, 0.07}, {60, 0.10}, {70, 0.13}, {80, 0.16}, {90, 0.20},
                                         {100, 0.25}, {110, 0.30}, {120, 0.35}, {130, 0.42}, {140, 0.49}};
    const double V = o.V85Speed;
    const double v = V / 3.6;
    const double s = (b.y - a.y) / (b.x - a.x) * 100;
    const double decel = Interpolate(braking, V, 4.4, 3.0) + 0.0981 * s;
    // On a grade too steep to stop on there is no stopping distance.
    if (decel <= 0)
        return -1;
    const double S = 2 * v + (v * v / 2) / decel;
    const double h1 = o.Ha;
    const double h2 = Interpolate(objectHeight, V, 0, 0.45);
    const double k = S / (std::sqrt(h1) + std::sqrt(h2));
    minHk = 0.5 * k * k;
    return minHk;
}

double TPolyLine::CalculateMinHw(int) const
{
    static const TNode sag[] = {{50, 1350}, {60, 1900}, {70, 2500}, {80, 3300}, {90, 4200},
                                {100, 5200}, {110, 6300}, {120, 7500}, {130, 10000}};
    minHw = Interpolate(sag, OptionsOf(Lse()).DesignSpeed, 1350, 10000);
    return minHw;
}

bool TPolyLine::IsCrest(int n) const
{
    const TLsePolyPI& p = *PIList[n];
    const double ux = p._ArcE2X - p._ArcE1X, uy = p._ArcE2Y - p._ArcE1Y;
    const double vx = p._ArcX - p._ArcE1X, vy = p._ArcY - p._ArcE1Y;
    return ux * vy - uy * vx < 0;
}

void TPolyLine::AddBreakPoint(double kmPos)
{
    double yP = 0;
    const int i = PIList.YatX(kmPos, yP);
    if (i >= 0) {
        if (std::abs(PIList[i]->x - kmPos) > 0.0005) {
            TLsePolyPI* pi = Addpoint(i, kmPos, yP);
            pi->isInterpolation = true;
        }
        PIList[i]->isBreak = true;
    }
    double yC = 0;
    const int j = Curve.YatX(kmPos, yC);
    if (j >= 0) {
        const TCurvePoint& at = *Curve[j];
        if (std::abs(at.x - kmPos) > 0.0005) {
            auto c = std::make_unique<TCurvePoint>(this);
            c->x = kmPos;
            c->y = yC;
            c->isInterpolation = true;
            c->isArc = at.isArc;
            if (at.isArc) {
                c->Radious = at.Radious;
                c->cx = at.cx;
                c->cy = at.cy;
                c->isClockWise = at.isClockWise;
                c->f = AngleOfVector(kmPos - at.cx, yC - at.cy);
            }
            Curve.Insert(j, std::move(c));
        }
        Curve[j]->isBreak = true;
    }
}

void TPolyLine::RemoveBreakPoint(double kmPos)
{
    for (int64_t i = 0; i < PIList.Count(); ++i)
        if (PIList[i]->isInterpolation && std::abs(PIList[i]->x - kmPos) <= 0.0005) {
            PIList.Delete(i);
            break;
        }
    for (int64_t i = 0; i < Curve.Count(); ++i)
        if (Curve[i]->isInterpolation && std::abs(Curve[i]->x - kmPos) <= 0.0005) {
            Curve.Delete(i);
            break;
        }
}

void TPolyLine::AllignFlags(flalMode Mode, double dy, double h)
{
    for (const auto& pi : PIList) {
        pi->Flag->_dx = 0;
        if (Mode == flalMode::KmH)
            pi->Flag->_dy = h - (pi->y + pi->Flag->Dy());
        else if (Mode == flalMode::KmDy)
            pi->Flag->_dy = dy;
    }
}

}  // namespace vialtro
