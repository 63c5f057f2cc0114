/*
 * Answers, for a station on one side of a road, where the line a design vehicle follows lies and
 * which way it runs, and hooks the calculator into the road services. Point queries pick the
 * side's parallel line by its signed id and fall back to an offset from the axis where the line
 * gives no usable width. No path is stored here: options and lines are read from the road at each
 * call, so a change to them shows in the next one.
 */
#include "analysis/swept/swept_path_calc.h"

#include "analysis/swept/car_library.h"
#include "core/road_options.h"
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/road.h"

#include <cmath>

namespace vialtro {

namespace {

int SideOf(double SideSign) { return static_cast<int>(std::lround(SideSign)); }

// With -1 as parID the path itself is meant: side -1 gives 260 * -1 = -260, while parID 51 on that
// side gives -51.
int LineId(double SideSign, int parID) { return (parID == -1 ? 260 : parID) * SideOf(SideSign); }

// The line's width and point at a station; false where it has none.
bool WidthAndPoint(const TParLine& line, double Xth, double& W, TRealPoint& P)
{
    // Preset so that a width the line leaves untouched fails the test below, even if the call
    // itself returns true.
    W = Undefined;
    return line.GetWidthXYAtXth(Xth, W, P) && W != Undefined && std::isfinite(W);
}

}  // namespace

double TSweptPathCalc::PathDist(double SideSign) const
{
    return SideSign > 0 ? Road.Options.SweptPathDistRight : Road.Options.SweptPathDistLeft;
}

double TSweptPathCalc::PathDistLeft() const { return Road.Options.SweptPathDistLeft; }

double TSweptPathCalc::PathDistRight() const { return Road.Options.SweptPathDistRight; }

double TSweptPathCalc::PathOdostromaDist(double SideSign) const
{
    const TRoadOptions& o = Road.Options;
    return SideSign > 0 ? o.PlatosRight - o.SweptPathDistRight : o.PlatosLeft - o.SweptPathDistLeft;
}

double TSweptPathCalc::GetFirstCurveXth(double /*Xth*/, double SideSign, double Direction) const
{
    const TCar* car = CurrentCar();
    // The distance from the front axle back to the rear end of the vehicle: 12 m in all with 1.5 m
    // ahead of the axle gives 10.5, so travel with the stationing starts at -10.5.
    const double ahead = car && !car->Part.empty() ? car->CalcTotalLength() - car->Part[0].Front : 0.0;
    return SideSign * Direction < 0 ? Road.EndXth() + ahead : -ahead;
}

TRealPoint TSweptPathCalc::AxisPoint(double aKmPos, double Dist) const
{
    // The axis is prolonged along its end tangents, where the vehicle
    // stands before the start and after the end of the road.
    TRealPoint P;
    Road.ExtPointPerpToAxis(aKmPos, Dist, P.xi, P.yi);
    return P;
}

double TSweptPathCalc::GetPathAngle(double SideSign, double aKmPos, int parID) const
{
    const TParLine* line = Road.ParLineByID(LineId(SideSign, parID));
    // The second point is taken 1 mm further back and must not fall below station 0.
    if (line && aKmPos >= 0.001) {
        double W1 = 0, W2 = 0;
        TRealPoint P1, P2;
        if (WidthAndPoint(*line, aKmPos, W1, P1) && WidthAndPoint(*line, aKmPos - 0.001, W2, P2))
            return PointBearing(P2, P1);
    }
    double x = 0, y = 0;
    int koryfi = 0, element = -1;
    return Road.ExtItemsofAxis(aKmPos, x, y, koryfi, element, 0);
}

TRealPoint TSweptPathCalc::GetPathXY(double SideSign, double aKmPos, double Offset, int parID) const
{
    const double o = SideSign * Offset;
    const TParLine* line = Road.ParLineByID(LineId(SideSign, parID));
    if (!line)
        return AxisPoint(aKmPos, o);
    double W = Undefined;
    TRealPoint P;
    if (aKmPos < 0) {
        if (!WidthAndPoint(*line, 0, W, P))
            return AxisPoint(aKmPos, o);
        // The width at station 0 is kept before the start. W and o share their sign, so W - o
        // moves towards the axis on either side: 5 - 1 = 4 right, -5 + 1 = -4 left.
        return AxisPoint(aKmPos, parID == -1 ? W : W - o);
    }
    if (!WidthAndPoint(*line, aKmPos, W, P))
        return AxisPoint(aKmPos, o);
    return parID == -1 ? P : AxisPoint(aKmPos, W - o);
}

TRealPoint TSweptPathCalc::GetPathXYCorridor(double SideSign, double aKmPos, double Offset, double rearOffset) const
{
    const TParLine* line = Road.ParLineByID(LineId(SideSign, -1));
    double W = Undefined;
    TRealPoint P;
    if (line) {
        if (aKmPos < 0) {
            if (WidthAndPoint(*line, 0, W, P))
                return AxisPoint(aKmPos, W);
        } else if (WidthAndPoint(*line, aKmPos, W, P)) {
            return AxisPoint(aKmPos, W + SideSign * rearOffset);
        }
    }
    return AxisPoint(aKmPos, SideSign * (Offset + rearOffset));
}

void RegisterSweptPathCalc()
{
    TRoadServices& services = RoadServices();
    services.NewSweptPath = [](TRoad& road) { return std::make_unique<TSweptPathCalc>(road); };
    // The placement tool of the road: the preview at the mouse point and
    // the insertion when it completes.
    services.DrawSweptPathAt = [](TRoad& road, TDiaPlace&) {
        if (auto* calc = dynamic_cast<TSweptPathCalc*>(road.SweptPath.get())) {
            TErrorRecord rec;
            calc->DrawSweptPath(1, 1, rec);
        }
    };
    services.CreateSweptPathCar = [](TRoad& road, TDiaPlace&) {
        if (auto* calc = dynamic_cast<TSweptPathCalc*>(road.SweptPath.get()))
            calc->CreateSweptPathCar();
    };
}

}  // namespace vialtro
