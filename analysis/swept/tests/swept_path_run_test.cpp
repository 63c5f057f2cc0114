#include "analysis/swept/car_library.h"
#include "analysis/swept/swept_path_calc.h"
#include "core/program_settings.h"
#include "core/road_options.h"
#include "document/project.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace vialtro {
namespace {

constexpr double Pi = 3.14159265358979323846;

// The messages the plan window would show.
class TPane final : public TRoadMessagePane {
public:
    void ClearOrizMessages() override { Lines.clear(); }
    void AddOrizMessage(const std::string& text, const TMsgEvent*, int kind) override
    {
        Lines.push_back({text, kind});
    }
    std::vector<std::pair<std::string, int>> Lines;
};

// A road east along y = 0 to (100, 0), then through a circular arc of axis
// radius AxisR (no transitions) to a last vertex: Deflection degrees to the
// left. The right path runs 2 m from the axis, the left one 1.5 m.
class SweptRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        CarLibrary.Clear();
        CreateBuiltInCars();
        SavedStep = SweptPathStep;
        RoadServices().MessagePane = [this](const TRoad&) -> TRoadMessagePane* { return &Pane; };
    }
    void TearDown() override
    {
        RoadServices().MessagePane = nullptr;
        NewSweptPathProgress = nullptr;
        SweptPathStep = SavedStep;
        CarLibrary.Clear();
        SweptPathCar = "PassengerCar";
    }
    void Build(double AxisR, double Deflection, double Leg = 100)
    {
        Road.Options.PlatosLeft = Road.Options.PlatosRight = 3.5;
        Road.Options.SweptPathDistLeft = 1.5;
        Road.Options.SweptPathDistRight = 2;
        Road.Options.RightTrafficDirection = true;
        const double a = DegToRad(Deflection);
        for (const TRealPoint p : {TRealPoint{0, 0}, TRealPoint{100, 0}, TRealPoint{100 + Leg * std::cos(a), Leg * std::sin(a)}}) {
            TRoadPI* pi = Road.NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
        }
        TRoadPI& pi = *Road.iPI(1);
        pi.KorType = KorClassic;
        pi.DefaultElements();
        static_cast<TCycleElement*>(pi.Element(1))->R = AxisR;
        for (int k : {0, 2}) {
            auto* t = static_cast<TKlothElement*>(pi.Element(k));
            t->R = AxisR;
            t->A = 0;
            t->L = 0;
        }
        Road.Calculate(true);
        R = AxisR;
        Tangent = AxisR * std::tan(a / 2);
        ArcStart = 100 - Tangent;
        ArcLength = AxisR * a;
        Defl = a;
    }
    // The right path (2 m right of the axis) at station s, from the road's
    // shape alone.
    TRealPoint PathAt(double s) const
    {
        const double pr = R + 2;
        if (s <= ArcStart)
            return {s, -2};
        if (s <= ArcStart + ArcLength) {
            const double f = (s - ArcStart) / R;
            return {ArcStart + pr * std::sin(f), R - pr * std::cos(f)};
        }
        const double t = s - ArcStart - ArcLength;
        const TRealPoint end{ArcStart + pr * std::sin(Defl), R - pr * std::cos(Defl)};
        return {end.xi + t * std::cos(Defl), end.yi + t * std::sin(Defl)};
    }
    const TParLine& Line(int id) const
    {
        const TParLine* line = Road.ParLineByID(id);
        EXPECT_NE(line, nullptr) << id;
        static TParLine none(nullptr);
        return line ? *line : none;
    }

    TProject Project;
    TRoad Road{&Project};
    TSweptPathCalc Calc{Road};
    TPane Pane;
    double SavedStep = 0.5;
    double R = 0, Tangent = 0, ArcStart = 0, ArcLength = 0, Defl = 0;
};

TEST_F(SweptRun, TheFixtureRoadIsATangentAnArcAndATangent)
{
    Build(13, 90);
    EXPECT_NEAR(Road.EndXth(), 2 * (100 - 13) + 13 * Pi / 2, 1e-6);
    for (double s : {-5.0, 40.0, 90.0, 95.0, 100.0, 120.0, 200.0}) {
        TRealPoint p;
        Road.ExtPointPerpToAxis(s, 2, p.xi, p.yi);
        EXPECT_NEAR(p.xi, PathAt(s).xi, 1e-7) << s;
        EXPECT_NEAR(p.yi, PathAt(s).yi, 1e-7) << s;
    }
}

// The bicycle model: a point X drawn by a leader Y at the distance L moves
// towards it, dX/ds = (Y - X)/L * (Y' . (Y - X))/L. Integrated with RK4.
struct TBicycle {
    std::vector<TRealPoint> Rear, Trailer;
};

TBicycle Reference(const SweptRun& Fx, const std::function<TRealPoint(double)>& Path, double s0, double s1,
                   double WB1, double WB2)
{
    const double h = 1e-4;
    const auto d = [&](double s, double ds) {
        const TRealPoint a = Path(s - ds), b = Path(s + ds);
        return TRealPoint{(b.xi - a.xi) / (2 * ds), (b.yi - a.yi) / (2 * ds)};
    };
    (void)Fx;
    TBicycle out;
    TRealPoint x1{Path(s0).xi - WB1, Path(s0).yi};
    TRealPoint x2{x1.xi - WB2, x1.yi};
    const auto f = [](TRealPoint Y, TRealPoint dY, TRealPoint X, double L) {
        const double ex = (Y.xi - X.xi) / L, ey = (Y.yi - X.yi) / L;
        const double v = dY.xi * ex + dY.yi * ey;
        return TRealPoint{ex * v, ey * v};
    };
    // The state (x1, x2) with x1 led by the path and x2 by x1.
    struct St {
        TRealPoint a, b;
    };
    const auto deriv = [&](double s, const St& y) {
        const TRealPoint F = Path(s), dF = d(s, 1e-5);
        const TRealPoint d1 = f(F, dF, y.a, WB1);
        const TRealPoint d2 = WB2 > 0 ? f(y.a, d1, y.b, WB2) : TRealPoint{0, 0};
        return St{d1, d2};
    };
    St y{x1, x2};
    const auto axpy = [](const St& y, double k, const St& dy) {
        return St{{y.a.xi + k * dy.a.xi, y.a.yi + k * dy.a.yi}, {y.b.xi + k * dy.b.xi, y.b.yi + k * dy.b.yi}};
    };
    const int n = static_cast<int>(std::ceil((s1 - s0) / h));
    out.Rear.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        out.Rear.push_back(y.a);
        out.Trailer.push_back(y.b);
        const double s = s0 + i * h;
        const St k1 = deriv(s, y);
        const St k2 = deriv(s + h / 2, axpy(y, h / 2, k1));
        const St k3 = deriv(s + h / 2, axpy(y, h / 2, k2));
        const St k4 = deriv(s + h, axpy(y, h, k3));
        y.a.xi += h / 6 * (k1.a.xi + 2 * k2.a.xi + 2 * k3.a.xi + k4.a.xi);
        y.a.yi += h / 6 * (k1.a.yi + 2 * k2.a.yi + 2 * k3.a.yi + k4.a.yi);
        y.b.xi += h / 6 * (k1.b.xi + 2 * k2.b.xi + 2 * k3.b.xi + k4.b.xi);
        y.b.yi += h / 6 * (k1.b.yi + 2 * k2.b.yi + 2 * k3.b.yi + k4.b.yi);
    }
    return out;
}

// The largest distance of the line's points (in the plan) from the curve.
double LargestDeviation(const TRoad& Road, const TParLine& Line, const std::vector<TRealPoint>& Curve)
{
    double worst = 0;
    size_t j = 0;
    for (const auto& p : Line.ParPoints) {
        TRealPoint q;
        Road.ExtPointPerpToAxis(p->_Xth, p->_W, q.xi, q.yi);
        // The curve is walked once: its points come in the same order.
        double best = 1e300;
        size_t bestJ = j;
        for (size_t k = j; k + 1 < Curve.size(); ++k) {
            const double dd = PointDistance(q, Curve[k]);
            if (dd < best) {
                best = dd;
                bestJ = k;
            } else if (dd > best + 1) {
                break;
            }
        }
        j = bestJ > 2 ? bestJ - 2 : 0;
        const size_t a = bestJ > 0 ? bestJ - 1 : 0, b = std::min(bestJ + 1, Curve.size() - 1);
        double dist = best;
        for (size_t k = a; k < b; ++k)
            dist = std::min(dist, std::fabs(SignedDistToSegmentXY(Curve[k].xi, Curve[k].yi, Curve[k + 1].xi,
                                                                  Curve[k + 1].yi, q.xi, q.yi)));
        worst = std::max(worst, dist);
    }
    return worst;
}

TEST_F(SweptRun, RearAxlesFollowTheBicycleModelWithTheRefinedRule)
{
    Build(13, 90);
    struct TCase {
        const char* Car;
        double Step, Tolerance, Floor;
    };
    // The refined rule is second order in the step, the simple one first
    // order: at 0.5 m it strays some centimetres.
    for (const TCase& c : {TCase{"SU-9_SingleUnitTrack", 0.01, 1e-6, 0}, TCase{"WB-19_InterstateSemitrailer", 0.01, 1e-6, 0},
                           TCase{"WB-19_InterstateSemitrailer", 0.5, 2e-3, 1e-4},
                           TCase{"WB-19_InterstateSemitrailer", -0.5, 0.3, 0.05}}) {
        SCOPED_TRACE(std::string(c.Car) + " " + std::to_string(c.Step));
        SweptPathCar = c.Car;
        SweptPathStep = c.Step;
        const TCar& car = *CurrentCar();
        ASSERT_EQ(car.Part[0].BackWheelTurn, 0);
        const double wb1 = car.Part[0].WB;
        const double wb2 = car.CarType == ctComb2 ? car.Part[1].WB : 0;
        TErrorRecord rec;
        ASSERT_TRUE(Calc.DrawSweptPath(2, 1, rec));
        const double s0 = Calc.GetFirstCurveXth(0, 1, 1);
        const TBicycle ref = Reference(*this, [this](double s) { return PathAt(s); }, s0, Road.EndXth() - s0, wb1, wb2);
        const TParLine& track = Line(315);
        ASSERT_GT(track.Count(), 20);
        const double dev = LargestDeviation(Road, track, wb2 > 0 ? ref.Trailer : ref.Rear);
        EXPECT_LT(dev, c.Tolerance);
        EXPECT_GT(dev, c.Floor);
    }
}

TEST_F(SweptRun, OnALongArcTheRearAxleSettlesInsideThePathByTheWheelbase)
{
    Build(13, 170);
    SweptPathCar = "SU-9_SingleUnitTrack";
    SweptPathStep = 0.1;
    CurrentCar()->Part[0].StAngle = 60;
    TErrorRecord rec;
    ASSERT_TRUE(Calc.DrawSweptPath(2, 1, rec));
    const double wb = CurrentCar()->Part[0].WB;
    const double settled = std::sqrt(15.0 * 15 - wb * wb) - 13;
    const TParLine& track = Line(315);
    const double late = ArcStart + ArcLength - 1;
    const double w = track.GetWidthAtXth(late);
    EXPECT_NEAR(w, settled, 0.01);
}

}  // namespace
}  // namespace vialtro
