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
    void BuildStraight()
    {
        Road.Options.SweptPathDistRight = 2;
        Road.Options.SweptPathDistLeft = 1.5;
        Road.Options.RightTrafficDirection = true;
        for (const TRealPoint p : {TRealPoint{0, 0}, TRealPoint{100, 0}}) {
            TRoadPI* pi = Road.NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
        }
        Road.Calculate(true);
    }
    // First: the length of the first leg (PathAt holds for 100 only).
    void Build(double AxisR, double Deflection, double Leg = 100, double First = 100)
    {
        Road.Options.PlatosLeft = Road.Options.PlatosRight = 3.5;
        Road.Options.SweptPathDistLeft = 1.5;
        Road.Options.SweptPathDistRight = 2;
        Road.Options.RightTrafficDirection = true;
        const double a = DegToRad(Deflection);
        for (const TRealPoint p : {TRealPoint{100 - First, 0}, TRealPoint{100, 0}, TRealPoint{100 + Leg * std::cos(a), Leg * std::sin(a)}}) {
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
    Build(13, 165, 300);
    SweptPathCar = "SU-9_SingleUnitTrack";
    SweptPathStep = 0.1;
    CurrentCar()->Part[0].StAngle = 60;
    TErrorRecord rec;
    ASSERT_TRUE(Calc.DrawSweptPath(2, 1, rec));
    const double wb = CurrentCar()->Part[0].WB;
    const double settled = std::sqrt(15.0 * 15 - wb * wb) - 13;
    const TParLine& track = Line(315);
    // The rear axle lags the front one by about the wheelbase.
    const double late = ArcStart + ArcLength - wb - 2;
    const double w = track.GetWidthAtXth(late);
    EXPECT_NEAR(w, settled, 0.01);
}


// The ids of the side's lines that hold points.
std::set<int> LinesWithPoints(const TRoad& Road, int S)
{
    std::set<int> ids;
    for (const auto& line : Road.ParLinesList)
        if (line->ID * S >= 301 && line->ID * S <= 376 && line->Count() > 0)
            ids.insert(line->ID * S);
    return ids;
}

TEST_F(SweptRun, EachCarTypeRecordsTheTracksOfItsUnits)
{
    Build(60, 45);
    SweptPathStep = 0.5;
    struct TCase {
        const char* Car;
        std::set<int> Ids;
    };
    const std::set<int> comb4{311, 312, 313, 314, 315, 317, 318, 319, 320, 325, 326,
                              327, 328, 329, 330, 331, 332, 333, 334};
    const std::set<int> single{311, 312, 313, 314, 315, 317, 318, 319, 320};
    for (const TCase& c : {TCase{"WB-30T_TripleTrailerCombination", comb4}, TCase{"SU-9_SingleUnitTrack", single}}) {
        SCOPED_TRACE(c.Car);
        SweptPathCar = c.Car;
        TErrorRecord rec;
        ASSERT_TRUE(Calc.DrawSweptPath(2, 1, rec));
        EXPECT_EQ(LinesWithPoints(Road, 1), c.Ids);
        // Track 316 is never written, nor any line of the other side.
        EXPECT_EQ(Line(316).Count(), 0);
        EXPECT_TRUE(LinesWithPoints(Road, -1).empty());
    }
}

TEST_F(SweptRun, EveryBuiltInVehicleDrivesBothSidesOfAWideCurve)
{
    Build(150, 60);
    SweptPathStep = 0.5;
    const std::vector<std::string> names = CarLibrary.Names();
    ASSERT_EQ(names.size(), 34u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        SweptPathCar = name;
        for (int S : {-1, 1}) {
            TErrorRecord rec;
            EXPECT_TRUE(Calc.DrawSweptPath(2, S, rec));
            EXPECT_FALSE(rec.Stopped);
            const TParLine& rear = Line(315 * S);
            ASSERT_GT(rear.Count(), 5);
            for (const auto& p : rear.ParPoints) {
                ASSERT_TRUE(std::isfinite(p->_Xth) && std::isfinite(p->_W));
                // The rear axle keeps near the path on so wide a curve.
                EXPECT_NEAR(p->_W, S > 0 ? 2 : -1.5, 1.5);
            }
        }
    }
}

TEST_F(SweptRun, EveryRearSteeringModeDrivesAndTracesItsVirtualAxle)
{
    Build(40, 60);
    SweptPathStep = 0.5;
    struct TCase {
        const char* Car;
        int Part;
    };
    for (const TCase& c : {TCase{"SU-9_SingleUnitTrack", 0}, TCase{"WBT-35F_Wind-Blade_Truck", 1}}) {
        for (uint8_t mode = 1; mode <= 4; ++mode) {
            for (uint8_t corridor = 0; corridor <= (mode == 4 ? 1 : 0); ++corridor) {
                SCOPED_TRACE(std::string(c.Car) + " mode " + std::to_string(mode) + " corridor " +
                             std::to_string(corridor));
                SweptPathCar = c.Car;
                TPartFrame& p = CurrentCar()->Part[static_cast<size_t>(c.Part)];
                p.BackWheelTurn = mode;
                p.BackWheelCorridor = corridor;
                p.BackStAngle = 20;
                for (TPartFrame& q : CurrentCar()->Part)
                    q.StAngle = 80;
                TErrorRecord rec;
                EXPECT_TRUE(Calc.DrawSweptPath(2, 1, rec));
                for (int id : {315, 323, 324}) {
                    const TParLine& line = Line(id);
                    EXPECT_GT(line.Count(), 5) << id;
                    for (const auto& pt : line.ParPoints)
                        ASSERT_TRUE(std::isfinite(pt->_W) && std::fabs(pt->_W) < 10) << id << " " << pt->_W;
                }
                // A trailer led by the road traces its sides along its length.
                if (c.Part == 1 && mode >= 3) {
                    EXPECT_GT(Line(335).Count(), 5);
                }
            }
        }
    }
}

TEST_F(SweptRun, OnAStraightRoadASingleUnitKeepsConstantOffsetsAndAPointEveryTenMetres)
{
    BuildStraight();
    SweptPathCar = "SU-9_SingleUnitTrack";
    SweptPathStep = 0.5;
    TErrorRecord rec;
    ASSERT_TRUE(Calc.DrawSweptPath(2, 1, rec));
    const TPartFrame& p = CurrentCar()->Part[0];
    struct TCase {
        int Id;
        double W;
    };
    for (const TCase& c : {TCase{311, 2 - p.Width / 2}, TCase{312, 2 + p.Width / 2}, TCase{315, 2},
                           TCase{313, 2 - std::max(p.Width, p.WhWidth) / 2}}) {
        SCOPED_TRACE(c.Id);
        const TParLine& line = Line(c.Id);
        ASSERT_GE(line.Count(), 3);
        for (int i = 0; i < line.Count(); ++i) {
            EXPECT_NEAR(line.iPoint(i)->_W, c.W, 1e-6);
            if (i > 0 && i + 1 < line.Count()) {
                const double gap = line.iPoint(i)->_Xth - line.iPoint(i - 1)->_Xth;
                EXPECT_GT(gap, 10);
                EXPECT_LT(gap, 10.6);
            }
        }
    }
}

TEST_F(SweptRun, ALeftSideOfATwoWayRoadIsDrivenAgainstTheStationingAndStoredInOrder)
{
    Build(60, 45);
    SweptPathCar = "WB-19_InterstateSemitrailer";
    TErrorRecord rec;
    ASSERT_TRUE(Calc.DrawSweptPath(2, -1, rec));
    const TParLine& rear = Line(-315);
    ASSERT_GT(rear.Count(), 10);
    for (int i = 1; i < rear.Count(); ++i)
        EXPECT_LT(rear.iPoint(i - 1)->_Xth, rear.iPoint(i)->_Xth);
    // The path lies left of the axis; the trailer's axle starts beyond the end.
    EXPECT_NEAR(rear.iPoint(0)->_W, -1.5, 0.5);
    EXPECT_GT(rear.iPoint(-1)->_Xth, Road.EndXth());
    EXPECT_LT(rear.iPoint(0)->_Xth, 0);
}

TEST_F(SweptRun, ALimitExceededByThreeDegreesCompletesAndBySixStops)
{
    // A wide curve asks a few degrees of steering only.
    Build(100, 60);
    SweptPathCar = "SU-9_SingleUnitTrack";
    SweptPathStep = 0.5;
    TPartFrame& p = CurrentCar()->Part[0];
    p.StAngle = 0;
    TErrorRecord probe;
    ASSERT_TRUE(Calc.DrawSweptPath(2, 1, probe));
    const double needed = probe.AngleDiff;
    ASSERT_GT(needed, 3);
    ASSERT_LT(needed, 5);
    ASSERT_EQ(probe.Part, 1);

    p.StAngle = needed - 3;
    TErrorRecord three;
    EXPECT_TRUE(Calc.DrawSweptPath(2, 1, three));
    EXPECT_NEAR(three.AngleDiff, 3, 1e-9);
    EXPECT_EQ(three.Part, 1);
    EXPECT_EQ(three.Xth, probe.Xth);
    const double endThree = Line(315).iPoint(-1)->_Xth;

    p.StAngle = needed - 6;
    TErrorRecord six;
    EXPECT_FALSE(Calc.DrawSweptPath(2, 1, six));
    EXPECT_GT(six.AngleDiff, 5);
    EXPECT_LT(six.AngleDiff, 5.5);
    EXPECT_LT(six.Xth, probe.Xth);
    EXPECT_LT(Line(315).iPoint(-1)->_Xth, endThree);
}

TEST_F(SweptRun, TheSteeringOfASemitrailerTractorIsTestedAtTheTangentNotTheChord)
{
    // A path radius of 12 m needs asin(5.94 / 12) = 29.7 degrees against a
    // limit of 28.4; the chord of a 0.5 m step reads 1.2 degrees less.
    Build(10, 170, 300, 300);
    SweptPathCar = "WB-19_InterstateSemitrailer";
    SweptPathStep = 0.5;
    TErrorRecord rec;
    EXPECT_TRUE(Calc.DrawSweptPath(2, 1, rec));
    EXPECT_EQ(rec.Part, 1);
    EXPECT_GT(rec.AngleDiff, 0.8);
    EXPECT_LT(rec.AngleDiff, std::asin(5.94 / 12) * 180 / Pi - 28.4 + 0.05);
}

TEST_F(SweptRun, AStepOfNoLengthIsRefusedAndChangesNothing)
{
    Build(60, 45);
    SweptPathCar = "SU-9_SingleUnitTrack";
    for (double step : {0.0, std::nan(""), 0.0004}) {
        SweptPathStep = step;
        Pane.Lines.clear();
        TErrorRecord rec;
        EXPECT_FALSE(Calc.DrawSweptPath(2, 1, rec));
        EXPECT_EQ(Road.ParLineByID(311), nullptr);
        ASSERT_EQ(Pane.Lines.size(), 1u);
        EXPECT_EQ(Pane.Lines[0].second, 2);
    }
    // Nor does the command report a computed side.
    SweptPathStep = 0;
    Pane.Lines.clear();
    Calc.CreateSweptPath(2);
    ASSERT_EQ(Pane.Lines.size(), 1u);
    EXPECT_EQ(Pane.Lines[0].first.find("Έγινε"), std::string::npos);
}

TEST_F(SweptRun, TheStepLimitStopsTheTravelAndTheSideIsReportedIncomplete)
{
    Build(60, 45);
    SweptPathCar = "SU-9_SingleUnitTrack";
    SweptPathStep = 0.001;  // 200 m need 220000 steps
    TErrorRecord rec;
    EXPECT_TRUE(Calc.DrawSweptPath(2, 1, rec));
    EXPECT_TRUE(rec.Stopped);
    const double s0 = Calc.GetFirstCurveXth(0, 1, 1);
    EXPECT_NEAR(rec.StopXth, s0 + 100000 * 0.001, 1e-6);
    ASSERT_EQ(Pane.Lines.size(), 1u);
    EXPECT_NEAR(s0, -7.93, 1e-9);
    EXPECT_EQ(Pane.Lines[0].first, "Ο υπολογισμός σταμάτησε στη ΧΘ 92.07. Χρησιμοποιήστε μεγαλύτερο βήμα.");
    EXPECT_NE(Pane.Lines[0].first.find("Χρησιμοποιήστε μεγαλύτερο βήμα."), std::string::npos);
    EXPECT_LT(Line(311).iPoint(-1)->_Xth, rec.StopXth + 1.5);
    EXPECT_LT(Line(315).iPoint(-1)->_Xth, rec.StopXth);

    Pane.Lines.clear();
    Calc.CreateSweptPath(2);
    ASSERT_EQ(Pane.Lines.size(), 2u);
    EXPECT_EQ(Pane.Lines[1].first.find("Έγινε υπολογισμός τροχιών."), std::string::npos);
    EXPECT_EQ(Pane.Lines[1].first.rfind("Δεξιά: ", 0), 0u);
    EXPECT_NE(Pane.Lines[1].first.find("ΧΘ"), std::string::npos);
}

TEST_F(SweptRun, TheProgressStaysBetweenZeroAndOneOnARoadOfOneTangent)
{
    BuildStraight();
    std::vector<double> seen;
    struct TBar : TSweptPathProgress {
        std::vector<double>* Seen;
        void SetProgress(double v) override { Seen->push_back(v); }
    };
    NewSweptPathProgress = [&](TRoad&, const std::string& caption) {
        EXPECT_EQ(caption, "Δεξιά πλευρά");
        auto bar = std::make_unique<TBar>();
        bar->Seen = &seen;
        return bar;
    };
    SweptPathCar = "SU-9_SingleUnitTrack";
    TErrorRecord rec;
    EXPECT_TRUE(Calc.DrawSweptPath(2, 1, rec));
    ASSERT_FALSE(seen.empty());
    for (double v : seen)
        EXPECT_TRUE(std::isfinite(v) && v >= 0 && v <= 1) << v;
    EXPECT_GT(seen.back(), 0.99);
}

TEST_F(SweptRun, BothSidesLeaveEnvelopesAndKeptTracksCutToTheRoad)
{
    Build(30, 60);
    SweptPathCar = "WB-19_InterstateSemitrailer";
    Calc.CreateSweptPath(0);
    std::set<int> kept{301, 302};
    for (int id = 311; id <= 318; ++id)
        if (id != 316)
            kept.insert(id);
    for (int S : {-1, 1}) {
        SCOPED_TRACE(S);
        EXPECT_EQ(LinesWithPoints(Road, S), kept);
        for (int id : kept) {
            const TParLine& line = Line(id * S);
            if (line.Count() == 0)
                continue;
            EXPECT_EQ(line.iPoint(0)->_Xth, 0) << id;
            EXPECT_EQ(line.iPoint(-1)->_Xth, Road.EndXth()) << id;
        }
        // The inner envelope never lies outside a kept track, the outer one
        // never inside.
        const TParLine& inner = Line(301 * S);
        const TParLine& outer = Line(302 * S);
        for (int id : {311, 312, 313, 314, 317, 318}) {
            const TParLine& t = Line(id * S);
            for (double x = 1; x < Road.EndXth(); x += 2.5) {
                const double w = t.GetWidthAtXth(x);
                EXPECT_LE(S * (inner.GetWidthAtXth(x) - w), 0.02) << id << " " << x;
                EXPECT_GE(S * (outer.GetWidthAtXth(x) - w), -0.02) << id << " " << x;
            }
        }
    }
    ASSERT_EQ(Pane.Lines.size(), 2u);
    EXPECT_EQ(Pane.Lines[0].first, "Αριστερά: Έγινε υπολογισμός τροχιών.");
    EXPECT_EQ(Pane.Lines[1].first, "Δεξιά: Έγινε υπολογισμός τροχιών.");
    EXPECT_EQ(Pane.Lines[1].second, 1);
}

TEST_F(SweptRun, AFailedSideLosesItsLinesAndIsReportedFirst)
{
    Build(30, 60);
    SweptPathCar = "WB-19_InterstateSemitrailer";
    // The left side runs on the inside of the turn.
    Road.Options.SweptPathDistLeft = 24;
    Road.Calculate(true);
    ASSERT_NEAR(Calc.GetPathXY(-1, 50, 0, -1).yi, 24, 1e-9);
    Calc.CreateSweptPath(0);
    EXPECT_TRUE(LinesWithPoints(Road, -1).empty());
    for (const auto& line : Road.ParLinesList)
        EXPECT_FALSE(line->ID <= -301 && line->ID >= -375) << line->ID;
    EXPECT_FALSE(LinesWithPoints(Road, 1).empty());
    ASSERT_EQ(Pane.Lines.size(), 2u);
    EXPECT_EQ(Pane.Lines[0].first.rfind("Αριστερά, όχημα 1, ΧΘ ", 0), 0u) << Pane.Lines[0].first;
    EXPECT_NE(Pane.Lines[0].first.find("Ο υπολογισμός τροχιών δεν μπορεί να γίνει."), std::string::npos);
    EXPECT_EQ(Pane.Lines[0].second, 2);
    EXPECT_EQ(Pane.Lines[1].first, "Δεξιά: Έγινε υπολογισμός τροχιών.");
}

TEST_F(SweptRun, ACommandForNoKnownSideDoesNothing)
{
    Build(30, 60);
    for (int side : {-1, 3, 7})
        Calc.CreateSweptPath(side);
    EXPECT_TRUE(Pane.Lines.empty());
    EXPECT_TRUE(LinesWithPoints(Road, 1).empty());
    EXPECT_TRUE(LinesWithPoints(Road, -1).empty());
}

// Lines of the right side with the given (station, offset) points.
void SetLine(TRoad& Road, int id, std::initializer_list<std::pair<double, double>> pts)
{
    TParLine* line = Road.ParLineByID(id);
    if (!line)
        line = Road.NewParLine(id);
    line->Clear();
    for (auto [x, w] : pts) {
        TParPoint* p = line->NewPoint();
        p->_Xth = x;
        p->_W = w;
        p->_ID1 = p->_ID2 = ParStraight;
    }
}

std::vector<std::pair<double, double>> PointsOf(const TRoad& Road, int id)
{
    std::vector<std::pair<double, double>> out;
    if (const TParLine* line = Road.ParLineByID(id))
        for (const auto& p : line->ParPoints)
            out.emplace_back(p->_Xth, p->_W);
    return out;
}

TEST_F(SweptRun, ThinningDropsPointsOnTheChordButNotAcrossWideGapsNorOnTheRearAxleCentre)
{
    Build(30, 60);
    using V = std::vector<std::pair<double, double>>;
    SetLine(Road, 311, {{0, 2.0}, {0.5, 2.0}, {1.0, 2.0}});
    SetLine(Road, 312, {{0, 2.0}, {1.5, 2.0}, {3.0, 2.0}});
    SetLine(Road, 313, {{0, 2.0}, {0.5, 2.1}, {1.0, 2.0}});
    SetLine(Road, 315, {{0, 2.0}, {0.5, 2.0}, {1.0, 2.0}});
    SetLine(Road, 317, {{0, 1}, {0.2, 1}, {0.4, 1}, {0.6, 1}, {0.8, 1}, {1.0, 1}, {1.2, 1}, {1.4, 1}, {1.6, 1}});
    Calc.OptimizeParLines(1);
    EXPECT_EQ(PointsOf(Road, 311), (V{{0, 2.0}, {1.0, 2.0}}));
    EXPECT_EQ(PointsOf(Road, 312), (V{{0, 2.0}, {1.5, 2.0}, {3.0, 2.0}}));
    EXPECT_EQ(PointsOf(Road, 313), (V{{0, 2.0}, {0.5, 2.1}, {1.0, 2.0}}));
    EXPECT_EQ(PointsOf(Road, 315), (V{{0, 2.0}, {0.5, 2.0}, {1.0, 2.0}}));
    // Passes repeat while they take three points or more: four, then two.
    EXPECT_EQ(PointsOf(Road, 317), (V{{0, 1}, {0.8, 1}, {1.6, 1}}));
}

TEST_F(SweptRun, AnEnvelopeTakesATrackWhereItIsExtremeAndJoinsItBackHalfway)
{
    Build(30, 60);
    using V = std::vector<std::pair<double, double>>;
    // Front corners and rear edges of the right side, and a wheel track that
    // reaches inside them between stations 20 and 30.
    SetLine(Road, 311, {{-5, 2.0}, {50, 2.0}, {Road.EndXth() + 5, 2.0}});
    SetLine(Road, 313, {{-20, 2.5}, {Road.EndXth() + 20, 2.5}});
    SetLine(Road, 314, {{-20, 3.5}, {Road.EndXth() + 20, 3.5}});
    SetLine(Road, 317, {{10, 2.2}, {20, 1.5}, {30, 1.5}, {40, 3.0}});
    Calc.CreateCombinedSweptPath(1);
    const V inner = PointsOf(Road, 301);
    // Where the track starts to lead no point is added: the envelope runs
    // from the corner's first point to the track's first one taken.
    EXPECT_EQ(inner.front(), (std::pair<double, double>{0, 2.0 - 0.5 * 5 / 25}));
    EXPECT_EQ(inner.back(), (std::pair<double, double>{Road.EndXth(), 2.0}));
    const TParLine& e = Line(301);
    EXPECT_NEAR(e.GetWidthAtXth(25), 1.5, 1e-9);
    // The transition halfway between the last taken and the first refused point.
    EXPECT_EQ(e.ParPointAtXth(35) >= 0, true);
    EXPECT_NEAR(e.GetWidthAtXth(35), 2.0, 1e-9);
    EXPECT_NEAR(e.GetWidthAtXth(5), 2.0 - 0.5 * 10 / 25, 1e-9);
    // The outer envelope is the outer rear edge.
    EXPECT_NEAR(Line(302).GetWidthAtXth(100), 3.5, 1e-9);
    // The wheel track stays, every one from 319 on goes.
    EXPECT_NE(Road.ParLineByID(317), nullptr);
    SetLine(Road, 319, {{0, 3}, {10, 3}});
    Calc.CreateCombinedSweptPath(1);
    EXPECT_EQ(Road.ParLineByID(319), nullptr);
}

}  // namespace
}  // namespace vialtro
