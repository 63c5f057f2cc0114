#include "road/sight/samplers.h"

#include "core/real_point.h"
#include "engine/vectors.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace vialtro::sight {

namespace {

// Below this chainage interval a bend or a step of the sampled line is not
// split further: a step in a line's width never straightens out, and the
// bisection would otherwise go on until the interval vanishes.
inline constexpr double MinInterval = 1e-4;

// The bisection of both samplers: the curve holds the two end nodes; each
// interval gets a middle node, which stays when Split says so (and both
// halves are then refined, the first one first) and is deleted otherwise.
// An explicit stack keeps long, winding lines from exhausting the stack.
void Bisect(TCurve& Curve, const std::function<void(double, TCurveNode&)>& PointAt,
            const std::function<bool(const TCurveNode&, const TCurveNode&, const TCurveNode&)>& Split)
{
    std::vector<std::pair<pCurveNode, pCurveNode>> stack;
    stack.emplace_back(Curve.First(), Curve.Last());
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        const double xm = (a->fXth + b->fXth) * 0.5;
        pCurveNode m = Curve.AddAfter(a, vcTVector2{});
        PointAt(xm, *m);
        const bool wide = b->fXth - a->fXth >= MinInterval;
        if (wide && Split(*a, *m, *b)) {
            stack.emplace_back(m, b);
            stack.emplace_back(a, m);
        } else {
            Curve.DeleteNodeRange(m, m);
        }
    }
}

double Deviation(const TCurveNode& a, const TCurveNode& m, const TCurveNode& b)
{
    if (a.fInvalid || m.fInvalid || b.fInvalid)
        return 0;
    return ChordDistanceOfNode(a, m, b);
}

}  // namespace

double DriversPathOffset(const TRoad& Road, const TParLine& Pavement, bool Right, double x, int& Hint)
{
    double w = Pavement.GetWidthAtXthHinted(x, Hint);
    if (w == Undefined && Hint > 0) {
        // The hint lies past the chainage: search from the line's start.
        Hint = 0;
        w = Pavement.GetWidthAtXthHinted(x, Hint);
    }
    if (w == Undefined || !std::isfinite(w))
        return Undefined;
    const TRoadOptions& o = Road.Options;
    return Right ? w - o.LeaRight - o.CircLane * 0.5 : w + o.LeaLeft + o.CircLane * 0.5;
}

bool DriversPathPoint(const TRoad& Road, const TParLine& Pavement, bool Right, double x, vcTVector2& P,
                      TPathHint& Hint)
{
    // The axis search only looks forward from its hint.
    if (!(x >= Hint.LastX))
        Hint.Width = Hint.Axis = 0;
    Hint.LastX = x;
    const double d = DriversPathOffset(Road, Pavement, Right, x, Hint.Width);
    if (d == Undefined)
        return false;
    double px = P.X, py = P.Y;
    int element = -1;
    int koryfi = 0;
    const double az = Road.PointPerpToAxis(x, d, px, py, koryfi, element, std::max(Hint.Axis, 0));
    if (koryfi < 0 || az == Undefined || !std::isfinite(px) || !std::isfinite(py))
        return false;
    Hint.Axis = koryfi;
    P.X = px;
    P.Y = py;
    return true;
}

void TDromosSampler::LoadSamplesR() { LoadSamples(true); }
void TDromosSampler::LoadSamplesL() { LoadSamples(false); }

void TDromosSampler::LoadSamples(bool Right)
{
    fCurve->Clear();
    const TDiaPlace* first = fRoad->iDiaPlace(0);
    const TDiaPlace* last = fRoad->iDiaPlace(-1);
    const TParLine* line = Right ? fOdostromaR : fOdostromaL;
    if (!first || !last || !line)
        return;
    TPathHint hint;
    const auto pointAt = [&](double x, TCurveNode& n) {
        n.fXth = x;
        n.fInvalid = !DriversPathPoint(*fRoad, *line, Right, x, n.fPoint, hint);
    };
    pointAt(first->KiloPos, *fCurve->AddAfterLast(vcTVector2{}));
    pointAt(last->KiloPos, *fCurve->AddAfterLast(vcTVector2{}));
    const double tol = fTolerance;
    Bisect(*fCurve, pointAt, [tol](const TCurveNode& a, const TCurveNode& m, const TCurveNode& b) {
        return std::fabs(Deviation(a, m, b)) > tol;
    });
}

void TParLineSampler::LoadSamples(double FromXth, double ToXth)
{
    ACurve->Clear();
    if (!ParLine || ParLine->Count() == 0)
        return;
    const double lineEnd = ParLine->iPoint(-1)->_Xth;
    const double from = FromXth == Undefined ? 0.0 : std::max(0.0, FromXth);
    const double to = ToXth == Undefined ? lineEnd : std::min(lineEnd, ToXth);
    const auto pointAt = [&](double x, TCurveNode& n) {
        n.fXth = x;
        double w = 0, px = 0, py = 0;
        n.fInvalid = !ParLine->GetWidthXYAtXth(x, w, px, py) || !std::isfinite(px) || !std::isfinite(py);
        if (!n.fInvalid)
            n.fPoint = polyra::vcVector2(px, py);
    };
    pointAt(from, *ACurve->AddAfterLast(vcTVector2{}));
    pointAt(to, *ACurve->AddAfterLast(vcTVector2{}));
    if (!(from < to))
        return;
    const double tol = Tolerance, step = MaxStep;
    Bisect(*ACurve, pointAt, [tol, step](const TCurveNode& a, const TCurveNode& m, const TCurveNode& b) {
        return std::fabs(Deviation(a, m, b)) > tol || m.fXth - a.fXth >= step || b.fXth - m.fXth >= step;
    });
}

}  // namespace vialtro::sight
