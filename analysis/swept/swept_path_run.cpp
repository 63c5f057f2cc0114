// The swept-path computation of one side of a road: the current vehicle is
// driven step by step along the path of the side, every unit following the
// one in front of it, and the tracks of its corners, wheel edges and axle
// centres are recorded as lines of the road.
#include "analysis/swept/car.h"
#include "analysis/swept/car_library.h"
#include "analysis/swept/car_part_drawing.h"
#include "analysis/swept/car_part_geometry.h"
#include "analysis/swept/swept_path_calc.h"
#include "core/log.h"
#include "engine/curves.h"
#include "core/print_options.h"
#include "core/program_settings.h"
#include "core/road_options.h"
#include "core/translate.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "document/project.h"
#include "document/undo.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>

namespace vialtro {

double SweptPathStep = 0.5;
std::function<std::unique_ptr<TSweptPathProgress>(TRoad& Road, const std::string& Caption)> NewSweptPathProgress;

namespace {

// At the preset step of 0.5 m this lets a run cover 50 km before it is stopped; at 0.001 m, the
// shortest step DrawSweptPath accepts, only 100 m.
constexpr int MaxSteps = 100000;
// The absolute track ids that have a slot in Tracks: 311 goes to slot 0 and 376 to slot 65.
constexpr int FirstTrack = 311, LastTrack = 376;

TRealPoint U(double deg) { return {std::cos(DegToRad(deg)), std::sin(DegToRad(deg))}; }
TRealPoint Plus(TRealPoint a, TRealPoint b) { return {a.xi + b.xi, a.yi + b.yi}; }
TRealPoint Minus(TRealPoint a, TRealPoint b) { return {a.xi - b.xi, a.yi - b.yi}; }
TRealPoint Times(double k, TRealPoint a) { return {k * a.xi, k * a.yi}; }
// Zero stays zero, so a factor built from an angle of 0 drops its term instead of picking a side.
double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
double Tan(double deg) { return std::tan(DegToRad(deg)); }

// The points of the vehicle's chain: front axle F, rear axle R, coupling C,
// drawbar hitch H and virtual rear axle Q of every unit, with the headings
// of the units and of their drawbars.
struct TChain {
    // Index k is the unit counted from the front. A point is filled only where the vehicle type
    // has it: ctArtic leaves F[1] at zero, and H[0] is set only for ctComb2 with a drawbar.
    std::array<TRealPoint, 4> F{}, R{}, C{}, H{}, Q{};
    std::array<double, 4> Th{}, Bar{};
    double RearDir = 0;     // direction of motion of the rear axle of a rear-steered unit
    double TrailerDir = 0;  // the same of a rear-steered trailer
    double Corridor = 0;    // the offset beside the path that leads a trailer's rear axle
};

// Tracks are kept relative to the axis, as station and signed offset, which is the form the road's
// lines store.
struct TTrackPoint {
    double Xth, W;
};

// One drive of one vehicle along one side. Run places the chain and then, for each step, moves it,
// tests the limits and records tracks; StoreTracks or Draw afterwards use the state it left, so
// they must come after it. The calculator, the vehicle and the error record are held by reference
// and must outlive the object. The vehicle needs at least as many parts as its type has units,
// since P indexes without a check.
class TRun {
public:
    TRun(const TSweptPathCalc& Calc, const TCar& Car, int S, TErrorRecord& Err)
        : Calc(Calc), Road(Calc.Road), Car(Car), S(S), Err(Err)
    {
        // S * D is the travel direction along the stationing. Without UniDirectional D is the same
        // for both sides, so they are driven in opposite directions; with it D follows S, so both
        // go the same way. For S = -1 and D = 1 the vehicle travels against the stationing, and V
        // = 180 turns an axis azimuth into its heading.
        const TRoadOptions& o = Road.Options;
        if (!o.UniDirectional)
            D = o.RightTrafficDirection ? 1 : -1;
        else
            D = o.SameDirection ? S : -S;
        V = S * D > 0 ? 0 : 180;
        Step = std::fabs(SweptPathStep);
        Refined = SweptPathStep > 0;
        Type = Car.CarType;
        const TPartFrame& p1 = Car.Part[0];
        // From the front axle to the rear end of the whole vehicle. The travel goes this far past
        // the road's end so that the last unit clears it too.
        Ahead = Car.CalcTotalLength() - p1.Front;
    }

    // Action 2 records the tracks and tests the limits; actions 1 and 3
    // only drive the vehicle to the station Target.
    bool Run();
    // The tracks written into the lines of the road.
    void StoreTracks();
    // The vehicle where the run left it: into Layer (or by the engine),
    // with the markers of the preview and its angles in Data (action 1).
    void Draw(TDrawingLayer* Layer, int32_t Colour, TCurrentData* Data);
    double Start() const { return Calc.GetFirstCurveXth(0, S, D); }
    int Direction() const { return S * D; }

    int Action = 2;
    // Left Undefined, the run goes over the whole road and past its end.
    double Target = Undefined;

private:
    const TPartFrame& P(int k) const { return Car.Part[static_cast<size_t>(k)]; }
    // The path distance passed here only matters where the side has no path line or the line has
    // no width.
    TRealPoint PathPoint(double s) const { return Calc.GetPathXY(S, s, Calc.PathDist(S), -1); }
    double Dir() const { return S * D; }
    // The follower rule: X follows its leader from Yold to Ynew at distance
    // a; Th gets the heading from X to the leader.
    TRealPoint Follow(TRealPoint Xold, TRealPoint Yold, TRealPoint Ynew, double a, double& Th) const;
    void Place(double Th0);
    void Advance();
    void SteerSingleRear();
    void SteerTrailerRear();
    // The direction the rear wheels of a rear-steered trailer are drawn
    // along: the way its guide runs at the rear axle when the road leads
    // them, else the way the rear axle moved in the last step.
    double TrailerRearDirection() const;
    // The point that leads a trailer's rear axle in the road-led mode 4 at
    // station x, Offset beside the path where a corridor leads it.
    TRealPoint TrailerGuide(double x, double Offset) const;
    void CheckAngleLimit();
    void CheckPart(int k, double x);
    void RecordTracks(bool Forced);
    void AddPartTracks(TRealPoint Pt, double Th, int k, int aFront, int aWheels, int aRear, int aCorner, int aBody,
                       bool Forced);
    void AddTrackPair(int id, TRealPoint Pt, double Th, double w, double Est, bool Forced);
    void AddSteeredWheelPair(int id, TRealPoint Pt, double Th, double w, double Est, bool Forced);
    void AddTrackPoint(int id, TRealPoint X, double Est, bool Forced);
    double Estimate(int k) const;

    const TSweptPathCalc& Calc;
    TRoad& Road;
    const TCar& Car;
    int S;
    TErrorRecord& Err;
    int D = 1;
    double V = 0;
    double Step = 0.5;
    bool Refined = true;
    int Type = 0;
    double Ahead = 0;
    double s = 0;
    TChain N, O;         // the chain now and before the step
    TRealPoint Pprev{};  // the front axle before the step
    double Phi = 0;      // the direction of the front wheels in the last step
    double Tangent = 0;  // the path direction at the front axle
    // Alpha and Artic are refreshed after they have been used, so the rear steering works from the
    // angles of the step before. This avoids solving for the steering and the position at once.
    double Alpha = 0;    // the steering of part 1 in the last step
    double Artic = 0;    // the articulation of a rear-steered trailer in the last step
    // Also read by RecordTracks, which leaves out the track of the virtual axle when this gets too
    // short.
    double TrailerE = 0; // the effective wheelbase of a rear-steered trailer
    double SingleE = 0;
    // Once set it stays set: it ends the loop in Run and makes Run return false.
    bool ErrorFlag = false;
    // Deques, because travel against the stationing adds points at the front. Each track thus
    // stays in rising station order whichever way the vehicle goes.
    std::array<std::deque<TTrackPoint>, LastTrack - FirstTrack + 1> Tracks;
};

TRealPoint TRun::Follow(TRealPoint Xold, TRealPoint Yold, TRealPoint Ynew, double a, double& Th) const
{
    // The simple rule aims the follower from its old place at the leader's new one and sets it
    // exactly a behind. With Xold (0, 0), Ynew (5, 1) and a = 5, Th is 11.31 degrees and X about
    // (0.097, 0.019).
    Th = PointBearing(Xold, Ynew);
    if (Th == NoDirection)
        Th = PointBearing(Yold, Ynew);
    // Built from Ynew and the heading, not by moving Xold, so the distance a is kept exactly and
    // no error builds up over many steps.
    TRealPoint X = Minus(Ynew, Times(a, U(Th)));
    if (!Refined)
        return X;
    // The follower moves towards the middle of the leader's step.
    const TRealPoint M{(Yold.xi + Ynew.xi) / 2, (Yold.yi + Ynew.yi) / 2};
    TRealPoint cross;
    // The refined heading replaces the simple one only when a crossing is found and gives a
    // direction; otherwise the simple result stands. X is computed again from it so that the
    // distance is still a.
    if (LineCircleCross(Xold, M, Ynew, a, cross) == 1) {
        const double t = PointBearing(cross, Ynew);
        if (t != NoDirection) {
            Th = t;
            X = Minus(Ynew, Times(a, U(Th)));
        }
    }
    return X;
}

// Every unit straight behind the one in front of it along Th0.
void TRun::Place(double Th0)
{
    // N.F[0] must be set before the call; everything else is laid out from it. The first step
    // copies this chain to O and every Follow starts from there, so each point already has to be
    // at its proper distance.
    N.Th.fill(Th0);
    N.Bar.fill(Th0);
    const TRealPoint u = U(Th0);
    const TPartFrame& p1 = P(0);
    N.R[0] = Minus(N.F[0], Times(p1.WB, u));
    // With no steering yet the virtual rear axle coincides with the real one.
    N.Q[0] = N.R[0];
    switch (Type) {
    case ctArtic:
        N.C[0] = Minus(N.R[0], Times(p1.Car_S, u));
        N.R[1] = Minus(N.C[0], Times(P(1).Car_T, u));
        break;
    case ctComb2:
        // A negative Car_S puts the coupling ahead of the rear axle: -0.5 lies 0.5 m in front of
        // it. Otherwise C sits on the axle, and a drawbar starts from H instead.
        N.C[0] = p1.Car_S < 0 ? Plus(N.R[0], Times(std::fabs(p1.Car_S), u)) : N.R[0];
        // The same condition decides on a drawbar in Advance and Draw. The three must agree, or
        // one of them would use an H[0] or Bar[1] that was not kept up to date.
        if (p1.Car_S > 0 && P(1).Car_T > 0) {
            N.H[0] = Minus(N.R[0], Times(p1.Car_S, u));
            N.F[1] = Minus(N.H[0], Times(P(1).Car_T, u));
        } else {
            N.F[1] = N.C[0];
        }
        N.R[1] = Minus(N.F[1], Times(P(1).WB, u));
        N.Q[1] = N.R[1];
        break;
    case ctComb3:
    case ctComb4: {
        N.C[0] = Minus(N.R[0], Times(p1.Car_S, u));
        N.F[1] = N.C[0];
        N.R[1] = Minus(N.F[1], Times(P(1).WB, u));
        const int units = Type == ctComb3 ? 3 : 4;
        // The second unit rides directly on the coupling of the first, while units from index 2 on
        // hang by a drawbar of length Car_T. C[k - 1] therefore has to be known before F[k], and
        // F[k] before R[k].
        for (int k = 2; k < units; ++k) {
            N.C[k - 1] = Minus(N.R[k - 1], Times(P(k - 1).Car_S, u));
            N.F[k] = Minus(N.C[k - 1], Times(P(k).Car_T, u));
            N.R[k] = Minus(N.F[k], Times(P(k).WB, u));
        }
        break;
    }
    default: break;
    }
    N.RearDir = N.TrailerDir = Th0;
}

// Replaces the steered rear axle by a virtual fixed one, e behind the front axle, and lets that
// one follow. The real axle is then put at its true wheelbase on the resulting heading.
void TRun::SteerSingleRear()
{
    const TPartFrame& p1 = P(0);
    double e = p1.WB;
    if (p1.BackWheelTurn == 3 || p1.BackWheelTurn == 4) {
        double w = 0;
        // The search starts one wheelbase behind the front axle, seen in the direction of travel,
        // which is close to where the rear axle was.
        const double x = Calc.KmPosOfPointFrom(O.R[0], s - Dir() * p1.WB, w);
        double rho = 0;
        if (x != Undefined) {
            double ax = 0, ay = 0;
            int kor = 0, el = -1;
            const double az = Road.ExtItemsofAxis(x, ax, ay, kor, el, 0);
            if (az != Undefined && std::isfinite(az))
                rho = az + V;
        }
        // The rear steering wanted is the unsigned angle between the road's travel direction at
        // the rear axle and the vehicle's old heading. With 12 degrees between them and a
        // BackStAngle of 8, the line below leaves 8; a BackStAngle of 0 sets no cap.
        double beta = AngleDifference(NormalizeAngle360(rho), NormalizeAngle360(O.Th[0]));
        if (p1.BackStAngle > 0)
            beta = std::min(beta, p1.BackStAngle);
        e = EffectiveWheelbase(p1, Alpha, beta);
    } else if (std::fabs(Alpha) > 0.001) {
        e = EffectiveWheelbase(p1, Alpha, 0);
    }
    SingleE = e;
    N.Q[0] = Follow(O.Q[0], O.F[0], N.F[0], e, N.Th[0]);
    N.R[0] = Minus(N.F[0], Times(p1.WB, U(N.Th[0])));
    // A steered rear axle does not move along the vehicle's heading, so its real displacement is
    // kept for drawing the wheels. If the axle did not move, the heading stands in.
    const double psi = PointBearing(O.R[0], N.R[0]);
    N.RearDir = psi == NoDirection ? N.Th[0] : psi;
    // Q may sit elsewhere than e behind F once e changed; keep it on the heading.
    N.Q[0] = Minus(N.F[0], Times(e, U(N.Th[0])));
}

// Moves the trailer's rear axle for one step, either as a follower with an effective wheelbase
// (modes 1 and 2) or led by the road (the others). Advance must already have set N.Th[0] and
// N.F[1], and Run the Tangent. In each case it leaves R, Q, Th, TrailerDir, TrailerE and Artic
// consistent with one heading.
void TRun::SteerTrailerRear()
{
    const TPartFrame& p1 = P(0);
    const TPartFrame& p2 = P(1);
    // Taken before the last line overwrites it: the articulation the previous step ended with.
    const double u = Artic;
    const double delta = AngleDifference(Tangent, N.Th[0]);
    double e = p2.WB;
    if (p2.BackWheelTurn == 1 || p2.BackWheelTurn == 2) {
        if (std::fabs(u) > 0.001) {
            // The angle at which the coupling point moves relative to the first unit, which is 0
            // when the coupling sits on the rear axle. With Car_S = -0.5, WB = 3.6 and delta = 20
            // the arctangent is atan(0.0506), about 2.9 degrees; the two factors behind it only
            // set the sign.
            const double gamma = std::atan(-p1.Car_S * Tan(delta) / p1.WB) * DegPerRad *
                                 TurnDirection(Tangent, N.Th[0]) * Sign(u);
            e = EffectiveWheelbase(p2, std::fabs(u), 0, gamma);
        }
        N.Q[1] = Follow(O.Q[1], O.F[1], N.F[1], e, N.Th[1]);
        // Follow worked with the effective length e, so only its heading is taken over. The real
        // axle goes at the true wheelbase, and Q is set again at e on that heading.
        N.R[1] = Minus(N.F[1], Times(p2.WB, U(N.Th[1])));
        N.Q[1] = Minus(N.F[1], Times(e, U(N.Th[1])));
    } else {
        // The rear axle is led by the road.
        double w = 0;
        // This also yields w, the offset from the axis the rear axle had before the step, which
        // mode 3 holds on to.
        const double x = Calc.KmPosOfPointFrom(O.R[1], s - Dir() * (p1.WB + p2.WB), w);
        if (x == Undefined) {
            // With no station there is nothing to lead the axle, so the trailer follows as an
            // unsteered one with its true wheelbase.
            N.R[1] = Follow(O.R[1], O.F[1], N.F[1], p2.WB, N.Th[1]);
        } else {
            TRealPoint r = O.R[1];
            double rho = Undefined;
            if (p2.BackWheelTurn == 3) {
                double xi = x;
                // Looks for a point that has offset w and also lies one wheelbase behind F[1].
                // Each round puts the point at offset w, pulls it to the right distance and takes
                // the station found there for the next round; a failed search ends the rounds with
                // the last values.
                for (int i = 0; i < 10; ++i) {
                    Road.ExtPointPerpToAxis(xi, w, r.xi, r.yi);
                    const double b = PointBearing(r, N.F[1]);
                    if (b != NoDirection)
                        r = Minus(N.F[1], Times(p2.WB, U(b)));
                    double w2 = 0;
                    const double x2 = Calc.KmPosOfPointFrom(r, xi, w2);
                    if (x2 == Undefined)
                        break;
                    xi = x2;
                }
                double ax = 0, ay = 0;
                int kor = 0, el = -1;
                const double az = Road.ExtItemsofAxis(xi, ax, ay, kor, el, 0);
                if (az != Undefined && std::isfinite(az))
                    rho = az + V;
            } else if (p2.BackWheelCorridor != 0) {
                // The point need not be one wheelbase from F[1]. Only its bearing to F[1] is used,
                // as R[1] is set anew from the heading at the end.
                r = TrailerGuide(x, 0);
                rho = Calc.GetPathAngle(S, x, -1) + V;
            } else if (p2.BackWheelOffset != 0 && p2.StAngle != 0) {
                double xi = x;
                const double A = SignedAngleDifference(O.Th[0], O.Th[1]);
                // The offset grows in proportion to the articulation before the step and reaches
                // BackWheelOffset when that equals StAngle. For D = 1, an offset of 2, A = 10 and
                // StAngle = 40 it is -0.5. The test above keeps StAngle from being a zero divisor.
                N.Corridor = -D * p2.BackWheelOffset * A / p2.StAngle;
                // Same idea as the rounds of mode 3, but the guide beside the path takes the place
                // of the constant offset from the axis.
                for (int i = 0; i < 5; ++i) {
                    r = TrailerGuide(xi, N.Corridor);
                    const double b = PointBearing(r, N.F[1]);
                    if (b != NoDirection)
                        r = Minus(N.F[1], Times(p2.WB, U(b)));
                    double w2 = 0;
                    const double x2 = Calc.KmPosOfPointFrom(r, xi, w2);
                    if (x2 == Undefined)
                        break;
                    xi = x2;
                }
                rho = Calc.GetPathAngle(S, xi, -1) + V;
            } else {
                r = PathPoint(x);
                rho = Calc.GetPathAngle(S, x, -1) + V;
            }
            N.R[1] = r;
            const double b = PointBearing(N.R[1], N.F[1]);
            // Without a bearing the trailer keeps the heading it had before the step.
            N.Th[1] = b == NoDirection ? O.Th[1] : b;
            // The angle between the guide and the new trailer heading is what the rear wheels have
            // to make up. It counts as 0 when the guide has no direction and is held within plus
            // and minus BackStAngle where that is positive.
            double C = rho == Undefined ? 0 : SignedAngleDifference(NormalizeAngle360(rho), N.Th[1]);
            if (p2.BackStAngle > 0)
                C = std::clamp(C, -p2.BackStAngle, p2.BackStAngle);
            const double deltaS = SignedAngleDifference(Tangent, N.Th[0]);
            double radius = 0, angle = 0;
            e = TrailerSteerWheelbase(p1, p2.WB, -deltaS, -u, -C, radius, angle);
            N.Q[1] = Minus(N.F[1], Times(e, U(N.Th[1])));
        }
    }
    // Every branch ends here, so the distance between F[1] and R[1] is exactly the wheelbase
    // whatever led the axle.
    N.R[1] = Minus(N.F[1], Times(p2.WB, U(N.Th[1])));
    // Measured only after R[1] has its final place; measured earlier it could describe a guide
    // point instead of the axle.
    const double moved = PointBearing(O.R[1], N.R[1]);
    N.TrailerDir = moved == NoDirection ? N.Th[1] : moved;
    TrailerE = e;
    Artic = -SignedAngleDifference(N.Th[1], N.Th[0]);
}

TRealPoint TRun::TrailerGuide(double x, double Offset) const
{
    const TPartFrame& p2 = P(1);
    if (p2.BackWheelCorridor != 0)
        return Calc.GetPathXY(S, x, Calc.PathOdostromaDist(S), 51);
    if (p2.BackWheelOffset != 0 && p2.StAngle != 0)
        return Calc.GetPathXYCorridor(S, x, Calc.PathDist(S), Offset);
    return PathPoint(x);
}

// Reads both N and O, so it gives the direction for the last step made and is only meaningful
// after Run.
double TRun::TrailerRearDirection() const
{
    const TPartFrame& p2 = P(1);
    const int mode = p2.BackWheelTurn;
    if (mode != 3 && mode != 4)
        return N.TrailerDir;
    double w = 0;
    const double x = Calc.KmPosOfPointFrom(N.R[1], s - Dir() * (P(0).WB + p2.WB), w);
    // Off the road the wheels stand straight.
    if (x == Undefined || !std::isfinite(x))
        return N.Th[1];
    // Mode 3 holds a constant offset from the axis, so the axis azimuth, turned by V for travel
    // against the stationing, is the direction.
    if (mode == 3) {
        double ax = 0, ay = 0;
        int kor = 0, el = -1;
        const double az = Road.ExtItemsofAxis(x, ax, ay, kor, el, 0);
        return az == Undefined || !std::isfinite(az) ? N.Th[1] : NormalizeAngle360(az + V);
    }
    // Along the guide, from a point just behind the rear axle to the point
    // beside it; a corridor's offset there lies between those of the last
    // two steps.
    const double xe = x - 0.0002 * Dir();
    double offE = N.Corridor;
    // For example, with offsets of -0.4 at x0 = 100 and -0.5 at x = 100.5, the point 0.2 mm back
    // gets -0.49996. Using N.Corridor for both points would lose the sideways drift of the guide.
    if (p2.BackWheelCorridor == 0 && p2.BackWheelOffset != 0 && p2.StAngle != 0) {
        double w0 = 0;
        const double x0 = Calc.KmPosOfPointFrom(O.R[1], x, w0);
        // Stations this close would make the division below blow up, so the mean of the two
        // offsets is used.
        if (x0 == Undefined || !std::isfinite(x0) || std::fabs(x - x0) < 0.00001)
            offE = (O.Corridor + N.Corridor) / 2;
        else
            offE = O.Corridor + (N.Corridor - O.Corridor) * (xe - x0) / (x - x0);
    }
    const double d = PointBearing(TrailerGuide(xe, offE), TrailerGuide(x, N.Corridor));
    return d == NoDirection ? N.Th[1] : d;
}

// Moves the whole chain by one step. Run must have copied N to O and set N.F[0] and Tangent first.
// The units go strictly front to back, because each one follows the new position of a point on the
// unit ahead.
void TRun::Advance()
{
    const TPartFrame& p1 = P(0);
    if (Type == ctSingle && p1.BackWheelTurn != 0)
        SteerSingleRear();
    else
        N.R[0] = Follow(O.R[0], O.F[0], N.F[0], p1.WB, N.Th[0]);
    const TRealPoint u1 = U(N.Th[0]);
    switch (Type) {
    case ctArtic:
        N.C[0] = Minus(N.R[0], Times(p1.Car_S, u1));
        // The leader here is the coupling, not a front axle, and the distance is Car_T. Th[1]
        // therefore runs from the trailer's axle to the coupling.
        N.R[1] = Follow(O.R[1], O.C[0], N.C[0], P(1).Car_T, N.Th[1]);
        break;
    case ctComb2:
        N.C[0] = p1.Car_S < 0 ? Plus(N.R[0], Times(std::fabs(p1.Car_S), u1)) : N.R[0];
        if (p1.Car_S > 0 && P(1).Car_T > 0) {
            N.H[0] = Minus(N.R[0], Times(p1.Car_S, u1));
            // The drawbar is a follower of its own: the trailer's front axle trails the hitch, and
            // the heading of the bar goes to Bar[1] for drawing.
            N.F[1] = Follow(O.F[1], O.H[0], N.H[0], P(1).Car_T, N.Bar[1]);
        } else {
            N.F[1] = N.C[0];
        }
        if (P(1).BackWheelTurn != 0)
            SteerTrailerRear();
        else
            N.R[1] = Follow(O.R[1], O.F[1], N.F[1], P(1).WB, N.Th[1]);
        break;
    case ctComb3:
    case ctComb4: {
        N.C[0] = Minus(N.R[0], Times(p1.Car_S, u1));
        N.F[1] = N.C[0];
        N.R[1] = Follow(O.R[1], O.F[1], N.F[1], P(1).WB, N.Th[1]);
        const int units = Type == ctComb3 ? 3 : 4;
        for (int k = 2; k < units; ++k) {
            // The coupling is fixed to the unit ahead, so it is placed with that unit's new
            // heading and not with u1 of the first unit.
            N.C[k - 1] = Minus(N.R[k - 1], Times(P(k - 1).Car_S, U(N.Th[k - 1])));
            N.F[k] = Follow(O.F[k], O.C[k - 1], N.C[k - 1], P(k).Car_T, N.Bar[k]);
            N.R[k] = Follow(O.R[k], O.F[k], N.F[k], P(k).WB, N.Th[k]);
        }
        break;
    }
    default: break;
    }
}

// Keeps the worst excess of the run, not the latest one. For a limit of 40, an angle of 38 gives
// -2 and changes nothing, 43 records 3 and the travel goes on, and 46 records 6, which is over 5
// and stops it. Nothing here clears the record, so each computation needs a fresh one.
void TRun::CheckPart(int k, double x)
{
    if (x > Err.AngleDiff) {
        Err.AngleDiff = x;
        Err.Part = k;
        Err.Xth = s;
    }
    if (Err.AngleDiff > 5)
        ErrorFlag = true;
}

void TRun::CheckAngleLimit()
{
    // The steering needed now: the front wheels run along the path's
    // tangent at the front axle, not along the chord of the last step.
    CheckPart(1, AngleDifference(Tangent, N.Th[0]) - P(0).StAngle);
    const int units = CarTypeUnits(Type);
    // StAngle of the first part limits the steering; that of a later part limits its angle to the
    // unit ahead. The reported number is 1-based, so the joint between indices 0 and 1 counts as
    // part 2.
    for (int k = 1; k < units; ++k)
        CheckPart(k + 1, AngleDifference(N.Th[k - 1], N.Th[k]) - P(k).StAngle);
}

// A rough station for a point of unit k, good enough to start the search along the axis. At s =
// 100, travelling with the stationing and with wheelbases of 4 and 8, unit 1 gets 100 - (1.2 * 4 +
// 8 / 2) = 91.2.
double TRun::Estimate(int k) const
{
    double sum = 0;
    for (int i = 0; i < k; ++i)
        sum += P(i).WB;
    return s - Dir() * (1.2 * sum + P(k).WB / 2);
}

void TRun::AddTrackPoint(int id, TRealPoint X, double Est, bool Forced)
{
    if (id == 0)
        return;
    // The sign of the id only names the side, and a run has one side, so the slot comes from the
    // absolute value. An id outside the range is dropped.
    const int slot = std::abs(id) - FirstTrack;
    if (slot < 0 || slot >= static_cast<int>(Tracks.size()))
        return;
    double w = 0;
    const double x = Calc.KmPosOfPointFrom(X, Est, w);
    // Also catches -98765, the answer for a point with no station.
    if (x < -1000 || !std::isfinite(x) || !std::isfinite(w))
        return;
    std::deque<TTrackPoint>& line = Tracks[static_cast<size_t>(slot)];
    const bool forward = Dir() > 0;
    if (!line.empty()) {
        // The end of the track that was added last, which is the front one when travelling against
        // the stationing.
        const TTrackPoint& e = forward ? line.back() : line.front();
        // A point that does not advance in the direction of travel is dropped, even a forced one.
        // Corners can swing back in a turn, and the track must keep its stations strictly in
        // order.
        if (!(Dir() * (x - e.Xth) > 0))
            return;
        // Thins the straight stretches: after a point at 100 with offset 1.25, one at 105 with
        // 1.2505 is left out, while one at 110.5 is kept because more than 10 m have passed.
        // Forced skips this test so that the track ends where the travel ended.
        if (!Forced && std::fabs(x - e.Xth) <= 10 && std::fabs(w - e.W) <= 0.001)
            return;
    }
    if (forward)
        line.push_back({x, w});
    else
        line.push_front({x, w});
}

void TRun::AddTrackPair(int id, TRealPoint Pt, double Th, double w, double Est, bool Forced)
{
    if (id == 0)
        return;
    // D * 90 turns from the heading towards the road's axis on either side and in either direction
    // of travel, as long as the vehicle runs roughly along the road. The first id of a pair is
    // therefore the inner edge and the next one the outer.
    AddTrackPoint(id * S, Plus(Pt, Times(w, U(Th + D * 90))), Est, Forced);
    AddTrackPoint((id + 1) * S, Plus(Pt, Times(w, U(Th - D * 90))), Est, Forced);
}

// Finds the outer edges of the steered front wheels, which stand at Phi while the vehicle stands
// at Th. With several front axles each side takes its point from one end of the axle group, the
// end depending on the way the wheels are turned.
void TRun::AddSteeredWheelPair(int id, TRealPoint Pt, double Th, double w, double Est, bool Forced)
{
    const TPartFrame& p1 = P(0);
    const int na = static_cast<int>(p1.FrontWheels.size());
    const auto group = [&](int axle) {
        const double n = na > 0 ? p1.FrontWheels[static_cast<size_t>(axle)] : 1;
        // The width over all tyres on one side of an axle: two tyres of 0.3 with a gap of 0.05
        // give 0.65. Without a list of front wheels one tyre is assumed.
        return p1.TireWidth * n + p1.TireSpacing * (n - 1);
    };
    const double g = SignedAngleDifference(Phi, Th);
    const double sigma = Sign(-g) * D;
    // Half the length of the axle group, signed: three axles with an LRA of 1.3 give 1.3 either
    // way. A single axle needs no shift.
    const double shift = na > 1 ? sigma * (na - 1) * p1.LRA / 2 : 0;
    // The axle at the front end for a positive shift, else at the rear end.
    const int ahead = 0, behind = na > 0 ? na - 1 : 0;
    const int axleA = na > 1 ? (sigma > 0 ? ahead : behind) : 0;
    const int axleB = na > 1 ? (sigma > 0 ? behind : ahead) : 0;
    const double mA = group(axleA), mB = group(axleB);
    TRealPoint a = Plus(Pt, Times(shift, U(Th)));
    // Goes out along the axle to the inner edge of the tyres, then across them at right angles to
    // the wheels. With the wheels straight the two parts add up to w again.
    a = Plus(a, Times(w - mA, U(Th + D * 90)));
    a = Plus(a, Times(mA, U(Phi + D * 90)));
    TRealPoint b = Plus(Pt, Times(-shift, U(Th)));
    b = Plus(b, Times(w - mB, U(Th - D * 90)));
    b = Plus(b, Times(mB, U(Phi - D * 90)));
    AddTrackPoint(id * S, a, Est, Forced);
    AddTrackPoint((id + 1) * S, b, Est, Forced);
}

// Pt is the unit's reference point, and the rear axle and rear corners are measured back from it
// along Th. An id of 0 leaves out that pair.
void TRun::AddPartTracks(TRealPoint Pt, double Th, int k, int aFront, int aWheels, int aRear, int aCorner,
                         int aBody, bool Forced)
{
    const TPartFrame& p = P(k);
    const double est = Estimate(k);
    const TRealPoint u = U(Th);
    const auto id = [](int a) { return a; };
    AddTrackPair(id(aFront), Plus(Pt, Times(p.Front, u)), Th, p.Width / 2, est, Forced);
    // Only the first unit has wheels turned against its heading here; the wheels of the others
    // stand square to the unit.
    if (aWheels != 0) {
        if (k == 0)
            AddSteeredWheelPair(aWheels, Pt, Th, p.WhWidth / 2, est, Forced);
        else
            AddTrackPair(id(aWheels), Pt, Th, p.WhWidth / 2, est, Forced);
    }
    // The body's own edge at the reference point is recorded only where the body reaches out
    // beyond the wheels.
    if (p.WhWidth < p.Width)
        AddTrackPair(id(aBody), Pt, Th, p.Width / 2, est, Forced);
    const TRealPoint rear = Minus(Pt, Times(p.WB, u));
    AddTrackPair(id(aRear), rear, Th, std::max(p.Width, p.WhWidth) / 2, est, Forced);
    AddTrackPair(id(aCorner), Minus(rear, Times(p.Rear, u)), Th, p.Width / 2, est, Forced);
    const bool centre = (Type == ctComb2) ? k == 1 : k == 0;
    if (centre)
        AddTrackPoint(315 * S, rear, est, Forced);
}

// Chooses the line ids by vehicle type. In each type 311 and 317 belong to the first unit, and 313
// and 319 to the rear axle and rear corners of the last one, so these ids can be read without
// knowing the type.
void TRun::RecordTracks(bool Forced)
{
    switch (Type) {
    case ctSingle:
        AddPartTracks(N.F[0], N.Th[0], 0, 311, 317, 313, 319, 321, Forced);
        if (P(0).BackWheelTurn != 0)
            AddTrackPair(323, N.Q[0], N.Th[0], P(0).Width / 2, Estimate(0), Forced);
        break;
    case ctArtic:
        AddPartTracks(N.F[0], N.Th[0], 0, 311, 317, 327, 325, 321, Forced);
        // F[1] is not kept for this type, so the trailer's tracks are measured from its axle R[1].
        AddPartTracks(N.R[1], N.Th[1], 1, 329, 0, 313, 319, 0, Forced);
        break;
    case ctComb2: {
        AddPartTracks(N.F[0], N.Th[0], 0, 311, 317, 327, 325, 0, Forced);
        AddPartTracks(N.F[1], N.Th[1], 1, 329, 0, 313, 319, 0, Forced);
        const TPartFrame& p2 = P(1);
        if (p2.BackWheelTurn == 3 || p2.BackWheelTurn == 4) {
            const double len = p2.WB + p2.Rear;
            // About one pair for each metre of trailer: 9.6 m gives 10 pairs with ids 335 to 354.
            // The cap of 20 ends at 374, inside the slots. A length that rounds to 0 skips the
            // loop and with it the division by n.
            const int n = std::min(static_cast<int>(std::nearbyint(len)), 20);
            const TRealPoint E = Minus(N.F[1], Times(len, U(N.Th[1])));
            // Stops one short of E, since the rear corners are already recorded as 319 and 320.
            for (int c = 0; c < n; ++c) {
                const double t = static_cast<double>(c) / n;
                const TRealPoint at = Plus(N.F[1], Times(t, Minus(E, N.F[1])));
                AddTrackPair(335 + 2 * c, at, N.Th[1], p2.Width / 2, Estimate(1), Forced);
            }
        }
        // With a wheelbase of 8 the virtual axle is recorded only when it lies more than 1.6
        // behind the trailer's front axle.
        if (p2.BackWheelTurn != 0 && TrailerE > 0.2 * p2.WB)
            AddTrackPair(323, N.Q[1], N.Th[1], p2.Width / 2, Estimate(1), Forced);
        break;
    }
    case ctComb3:
        AddPartTracks(N.F[0], N.Th[0], 0, 311, 317, 327, 325, 0, Forced);
        AddPartTracks(N.F[1], N.Th[1], 1, 329, 0, 0, 0, 0, Forced);
        AddPartTracks(N.F[2], N.Th[2], 2, 331, 0, 313, 319, 0, Forced);
        break;
    case ctComb4:
        AddPartTracks(N.F[0], N.Th[0], 0, 311, 317, 327, 325, 0, Forced);
        AddPartTracks(N.F[1], N.Th[1], 1, 329, 0, 0, 0, 0, Forced);
        AddPartTracks(N.F[2], N.Th[2], 2, 331, 0, 0, 0, 0, Forced);
        AddPartTracks(N.F[3], N.Th[3], 3, 333, 0, 313, 319, 0, Forced);
        break;
    default: break;
    }
}

// False only when an angle went too far over its limit. Reaching the step limit still returns true
// and shows in Err.Stopped; the preview and the insertion test no limits and so end with true.
bool TRun::Run()
{
    s = Calc.GetFirstCurveXth(0, S, D);
    // For a road ending at 500 and an Ahead of 10.5, travel with the stationing goes from -10.5 to
    // 510.5 and travel against it from 510.5 to -10.5.
    const double sT = Target != Undefined ? Target : (Dir() > 0 ? Road.EndXth() + Ahead : -Ahead);
    const double s0 = s;
    const bool tracks = Action == 2;
    std::unique_ptr<TSweptPathProgress> progress;
    if (tracks && NewSweptPathProgress)
        progress = NewSweptPathProgress(Road, TranslateText(S < 0 ? "Αριστερή πλευρά" : "Δεξιά πλευρά"));
    const TRoadPI* last = Road.iPI(-1);
    // A road of one tangent has its last vertex at station 0.
    const double span = last && last->KKiloPos > 0 ? last->KKiloPos : std::fabs(sT - s0);

    double ax = 0, ay = 0;
    int kor = 0, el = -1;
    const double az = Road.ExtItemsofAxis(s, ax, ay, kor, el, 0);
    Road.ExtPointPerpToAxis(s, S * Calc.PathDist(S), N.F[0].xi, N.F[0].yi);
    N.F[0] = PathPoint(s);
    Place(NormalizeAngle360((az == Undefined || !std::isfinite(az) ? 0 : az) + V));
    // The vehicle starts unsteered, which also gives Phi a value to keep if the first step has no
    // direction.
    Phi = Tangent = N.Th[0];
    if (tracks)
        RecordTracks(false);

    int steps = 0;
    double sinceRecord = 0;
    bool lastStep = false;
    while (!lastStep) {
        s += Step * Dir();
        if (++steps > MaxSteps) {
            // Takes back the step that was not driven, so that the station reported is the one the
            // chain really stands at.
            s -= Step * Dir();
            Err.Stopped = true;
            Err.StopXth = s;
            Calc.Report(TranslateTextFmt("Ο υπολογισμός σταμάτησε στη ΧΘ %f. Χρησιμοποιήστε μεγαλύτερο βήμα.", {s}),
                        false);
            if (tracks)
                RecordTracks(true);
            break;
        }
        if (progress)
            progress->SetProgress(std::max(0.0, 1 - std::fabs(sT - s) / span));
        // The whole chain is copied by value, so Advance can overwrite N point by point while the
        // old positions stay readable in O.
        O = N;
        Pprev = O.F[0];
        // An overshoot is cut back to sT and ends the loop. With a step of 0.5 from 0 to 1 the
        // stations are 0.5, 1 and once more 1, as landing exactly on sT is not yet past it. Pprev
        // is then taken 0.2 mm before sT, so that the wheels still get a direction when the front
        // axle hardly moved.
        if (Dir() * (s - sT) > 0) {
            Pprev = PathPoint(sT - 0.0002 * Dir());
            s = sT;
            lastStep = true;
        }
        N.F[0] = PathPoint(s);
        const TRealPoint behind = PathPoint(s - 0.0002 * Dir());
        const double t = PointBearing(behind, N.F[0]);
        // Must be set before Advance, which needs it for the rear steering of a trailer. Taken
        // over 0.2 mm it is the direction at the axle itself, whereas Phi is the chord of the
        // step.
        Tangent = t == NoDirection ? O.Th[0] : t;
        Advance();
        const double phi = PointBearing(Pprev, N.F[0]);
        Phi = phi == NoDirection ? Phi : phi;
        // A single vehicle with rear steering has its front wheels set to the path's direction
        // instead of the chord.
        if (Type == ctSingle && P(0).BackWheelTurn != 0)
            Phi = Tangent;
        // Comes after Advance on purpose, as SteerSingleRear is to see the value of the previous
        // step.
        Alpha = AngleDifference(Tangent, N.Th[0]);
        if (!tracks)
            continue;
        CheckAngleLimit();
        sinceRecord += Step;
        // Short steps are not all recorded: with a step of 0.03 the tracks get points at steps 1,
        // 5, 9 and so on, as 4 * 0.03 is the first sum above 0.1. The first and last steps are
        // recorded whatever the distance.
        if (steps == 1 || lastStep || sinceRecord > 0.1) {
            RecordTracks(lastStep);
            sinceRecord = 0;
        }
        if (ErrorFlag) {
            if (Type == ctComb3)
                LogLine("error");
            // The tracks up to this point are kept, and DrawSweptPath stores them as well.
            break;
        }
    }
    return !ErrorFlag;
}

void TRun::StoreTracks()
{
    const bool single = Type == ctSingle;
    for (int id = FirstTrack; id <= LastTrack - 1; ++id) {
        // A line that exists is cleared even when this run has no points for it, so tracks of an
        // earlier vehicle with more units do not stay behind.
        TParLine* line = Road.ParLineByID(id * S);
        // A single vehicle fills no track above 324, so no empty lines are made for it there.
        if (!line && (!single || id <= 324))
            line = Road.NewParLine(id * S);
        if (!line)
            continue;
        line->Quiet = true;
        line->Clear();
        for (const TTrackPoint& t : Tracks[static_cast<size_t>(id - FirstTrack)]) {
            TParPoint* p = line->NewPoint();
            p->_Xth = t.Xth;
            p->_W = t.W;
            p->_ID1 = p->_ID2 = ParStraight;
            p->FollowAxis = true;
        }
        line->Quiet = false;
        line->ResetDrawing();
        line->Changed();
    }
}


// Data is given for the preview only, and Layer for the insertion only; a null Layer draws through
// the engine. The joints are drawn in the Data block for one case and in the !Data block for the
// other, so each appears once.
void TRun::Draw(TDrawingLayer* Layer, int32_t Colour, TCurrentData* Data)
{
    TCar& car = const_cast<TCar&>(Car);
    const int units = CarTypeUnits(Type);
    const bool helpers = SweptDebugDraw;
    const bool drawbar = Type == ctComb2 && P(0).Car_S > 0 && P(1).Car_T > 0;
    const bool rear1 = Type == ctSingle && P(0).BackWheelTurn != 0;
    const bool rear2 = Type == ctComb2 && P(1).BackWheelTurn != 0;
    if (Type == ctComb2 || Type == ctArtic) {
        // Written into the shared vehicle of the library, not into a copy. DrawSweptPath sets both
        // angles to 0 before each run, so they stay 0 for the types not listed here.
        car.Part[0].Calc_CarAngle = N.Th[0];
        car.Part[0].Calc_WheelAngle = Phi;
    }
    if (Data) {
        switch (Type) {
        case ctSingle:
            DrawPointMarker(N.F[0].xi, N.F[0].yi, 4);
            DrawPointMarker(N.R[0].xi, N.R[0].yi, 1);
            break;
        case ctComb2:
            DrawPointMarker(N.F[0].xi, N.F[0].yi, 1);
            DrawPointMarker(N.F[1].xi, N.F[1].yi, 5);
            if (drawbar) {
                DrawPointMarker(N.H[0].xi, N.H[0].yi, 5);
                polyra::vcCircleOutline(N.H[0].xi, N.H[0].yi, P(1).TireWidth / 2);
                AddDrawingSegment(nullptr, N.H[0], N.F[1], -1);
            } else if (rear2) {
                DrawPointMarker(N.R[1].xi, N.R[1].yi, 5);
                if (helpers)
                    DrawPointMarker(N.Q[1].xi, N.Q[1].yi, 12);
            }
            break;
        case ctComb3:
        case ctComb4:
            for (const TRealPoint& p : {N.F[0], N.R[0], N.C[1], N.F[2]})
                DrawPointMarker(p.xi, p.yi, 1);
            if (Type == ctComb3)
                polyra::vcCircleOutline(N.C[1].xi, N.C[1].yi, P(1).TireWidth / 2);
            AddDrawingSegment(nullptr, N.C[1], N.F[2], -1);
            if (Type == ctComb4) {
                DrawPointMarker(N.C[2].xi, N.C[2].yi, 1);
                DrawPointMarker(N.F[3].xi, N.F[3].yi, 1);
                AddDrawingSegment(nullptr, N.C[2], N.F[3], -1);
            }
            break;
        case ctArtic:
            if (helpers) {
                DrawPointMarker(N.F[0].xi, N.F[0].yi, 1);
                DrawPointMarker(N.C[0].xi, N.C[0].yi, 1);
            }
            break;
        default: break;
        }
    }
    // The couplings the units themselves do not draw.
    if (Type == ctArtic) {
        AddDrawingSegment(Layer, N.C[0], Minus(N.R[0], Times(P(0).Rear, U(N.Th[0]))), -1);
        AddDrawingSegment(Layer, N.C[0], Minus(N.C[0], Times(P(1).Front, U(N.Th[1]))), -1);
    }
    if (!Data) {
        if (drawbar)
            AddDrawingSegment(Layer, N.H[0], N.F[1], -1);
        for (int k = 2; k < units && Type != ctComb2; ++k) {
            AddDrawingSegment(Layer, N.C[k - 1], N.F[k], -1);
            AddDrawingCircle(Layer, N.C[k - 1], 0.125, -1);
        }
    }
    // The rear wheels of a rear-steered trailer.
    double trailerPsi = rear2 ? TrailerRearDirection() : 0;
    if (rear2 && Data && P(1).BackWheelTurn != 3 && P(1).BackWheelTurn != 4) {
        // The preview takes a rear angle just beyond the limit for the limit.
        const double lim = P(1).BackStAngle;
        const double a = SignedAngleDifference(N.Th[1], trailerPsi);
        // With a limit of 20, an angle of 20.3 is drawn as 20, while 20.6 is left as it is and
        // shows as exceeded.
        if (std::fabs(a) > lim && std::fabs(a) - lim < 0.5)
            trailerPsi = NormalizeAngle360(N.Th[1] - Sign(a) * lim);
    }
    // The units, front to back.
    const bool within1 = AngleDifference(Tangent, N.Th[0]) <= P(0).StAngle;
    // Parts are numbered from 1 here. Rear wheels without steering simply take the heading of the
    // unit.
    DrawCarPart(Car, N.F[0], N.Th[0], Phi, rear1 ? N.RearDir : N.Th[0], 1, Colour, within1, Layer, helpers);
    for (int k = 1; k < units; ++k) {
        const TPartFrame& p = P(k);
        const double artic = AngleDifference(N.Th[k - 1], N.Th[k]);
        bool within = artic <= p.StAngle;
        TRealPoint front = N.F[k];
        double before = N.Th[k - 1];
        double psi = N.Th[k];
        if (Type == ctArtic) {
            front = N.C[0];
        } else if (Type == ctComb2) {
            front = drawbar ? N.F[1] : N.C[0];
            // The front wheels of a unit on a drawbar turn with the bar; without one they take the
            // heading of the unit ahead.
            if (drawbar)
                before = N.Bar[1];
            if (rear2) {
                psi = trailerPsi;
                // The small tolerance is for an angle just set to the limit, which rounding could
                // otherwise push over it.
                within = within && AngleDifference(N.Th[1], trailerPsi) <= p.BackStAngle + 1e-9;
                // The preview leaves out a trailer far beyond its limit.
                if (Data && SweptPathStep >= 0 && artic - p.StAngle >= 20)
                    continue;
            }
        } else if (k == 1) {
            // The second unit sits on the coupling of the first without a drawbar, so its front
            // wheels keep the first unit's heading.
            front = N.C[0];
        } else {
            before = N.Bar[k];
        }
        DrawCarPart(Car, front, N.Th[k], before, psi, k + 1, Colour, within, Layer, helpers);
    }
    if (Data) {
        // One angle for each joint from the front to the back. Joints the vehicle does not have
        // are set to Undefined, so no value of an earlier vehicle remains.
        Data->PreOfsY = -SignedAngleDifference(Phi, N.Th[0]);
        Data->PreScaleX = units > 1 ? -SignedAngleDifference(N.Th[1], N.Th[0]) : Undefined;
        Data->PreScaleY = units > 2 ? -SignedAngleDifference(N.Th[2], N.Th[1]) : Undefined;
        Data->PreAngle = units > 3 ? -SignedAngleDifference(N.Th[3], N.Th[2]) : Undefined;
        Data->PreZ = rear1 ? SignedAngleDifference(N.Th[0], N.RearDir)
                           : (rear2 ? SignedAngleDifference(N.Th[1], trailerPsi) : Undefined);
    }
}

// The palette colour of the plan line style of a side's envelope.
int32_t EnvelopeColour(int S)
{
    const char* name = S < 0 ? "Περιβάλλουσα αρ." : "Περιβάλλουσα δεξ.";
    // A style matches by its stored name or by the translated one, since the options may hold
    // either. The first match wins, and without one a fixed colour for the side is used.
    for (const TLinesPrintOption& o : GeneralPrintOptions().LineOptions)
        if (o.Name == name || o.Name == TranslateText(name))
            return o.Color;
    return S < 0 ? 0x80FFFF : 0x80FF80;
}

// The plan draws by z-index: a junction lies one above its main road, and
// an item two above the highest road is drawn over every road and junction.
int32_t ZIndexAboveRoads(const TRoad& Road)
{
    // Held in 64 bits so that adding 2 to the largest 32-bit index cannot overflow; the result is
    // then capped. With the highest road at 7 the vehicle gets 9, above a junction at 8.
    int64_t top = Road.zIndex;
    if (const auto* plan = dynamic_cast<const THoriz*>(Road.Owner))
        for (int i = 0; i < plan->Count(); ++i)
            top = std::max<int64_t>(top, plan->Road(i)->zIndex);
    return static_cast<int32_t>(std::min<int64_t>(top + 2, std::numeric_limits<int32_t>::max()));
}

}  // namespace

double TSweptPathCalc::KmPosOfPointFrom(TRealPoint X, double Estimate, double& W) const
{
    double k = Estimate;
    if (std::isfinite(k) && std::isfinite(X.xi) && std::isfinite(X.yi)) {
        // So large that the first round always counts as progress.
        double last = 1e300, lastA = 0;
        for (int i = 0; i < 50; ++i) {
            // The vertex walk only runs forward from its hint.
            while (FHint > 0 && k < Road.KorEndXth(FHint - 1))
                --FHint;
            double qx = 0, qy = 0;
            int kor = 0, el = -1;
            const double az = Road.ExtItemsofAxis(k, qx, qy, kor, el, FHint);
            // No usable azimuth at this station ends the walk, and the road's own search takes
            // over.
            if (kor < 0 || az == Undefined || !std::isfinite(az))
                break;
            // Kept for the next call: successive calls mostly ask for points close together, so
            // the walk starts near the right vertex. All callers of one calculator share it.
            FHint = kor;
            const double t = DegToRad(az);
            // Along the axis: the foot of the point lies a ahead of k.
            const double a = (X.xi - qx) * std::cos(t) + (X.yi - qy) * std::sin(t);
            // Rounding ends the walk once the steps stop shrinking.
            const bool settled = !(std::fabs(a) < last);
            // The steps stopped shrinking while still longer than rounding explains, so the walk
            // is not closing in on a foot point.
            if (settled && last > 1e-7)
                break;
            // Within a micrometre the last step is taken without another
            // look at the axis: the offset then errs by a^2 / 2R.
            if (settled || std::fabs(a) <= 1e-6) {
                // Positive to the right of the axis direction: at azimuth 0, a point 2 below the
                // axis in yi gives W = 2.
                W = (X.xi - qx) * std::sin(t) - (X.yi - qy) * std::cos(t);
                // Once settled, a is only rounding noise and k is the better answer.
                return settled ? k : k + a;
            }
            last = std::fabs(a);
            // Beside a curve the plain steps shrink by a constant factor r;
            // the step a / (1 - r) lands where they would end.
            double step = a;
            if (i > 0 && lastA != 0) {
                // After steps of 1 and 0.2 the factor r is 0.2, and 0.2 / 0.8 = 0.25 equals the
                // whole remaining sum 0.2 + 0.04 + 0.008 and so on. From 0.5 upwards r is not
                // relied on and the plain step is taken.
                const double r = a / lastA;
                if (std::fabs(r) < 0.5)
                    step = a / (1 - r);
            }
            lastA = a;
            k += step;
        }
    }
    return Road.KmPosOfPointNear(X.xi, X.yi, Estimate, W, 0);
}

bool TSweptPathCalc::DrawSweptPath(int action, int aSideSign, TErrorRecord& errorRecord)
{
    const TCar* car = CurrentCar();
    if (action < 1 || action > 3)
        return false;
    // Guarantees that the run can index a part for each unit of the type; a type with no units is
    // refused.
    if (!car || CarTypeUnits(car->CarType) == 0 ||
        static_cast<int>(car->Part.size()) < CarTypeUnits(car->CarType))
        return false;
    // A step of no length never moves the vehicle.
    if (!(std::fabs(SweptPathStep) >= 0.001) || !std::isfinite(SweptPathStep)) {
        // Only the full computation reports this; the preview and the insertion just return false.
        if (action == 2)
            Report(TranslateTextFmt("Το βήμα υπολογισμού τροχιών %f δεν είναι έγκυρο.", {SweptPathStep}), true);
        return false;
    }
    TGrx* grx = action != 2 ? Road.GetGrx() : nullptr;
    if (action != 2 && !grx)
        return false;
    int S = aSideSign;
    double mouse = Undefined;
    if (action != 2) {
        const TCurrentData& data = grx->CurrentData;
        double d = 0;
        mouse = std::isfinite(data.PreX) && std::isfinite(data.PreY) ? Road.KmPosOfPoint(TRealPoint{data.PreX, data.PreY}, d)
                                                                     : Undefined;
        if (action == 1) {
            // Too far from the road to mean it: with a PlatosLeft of 3.75 the preview stops beyond
            // 27.5 m on either side.
            if (mouse == Undefined || !std::isfinite(d) || std::fabs(d) > 2 * Road.Options.PlatosLeft + 20)
                return false;
            // The side changes only well beyond the axis.
            TCurrentData& cd = grx->CurrentData;
            // PreOfsX remembers the side between calls, 0 meaning none chosen yet. With the right
            // side chosen, an offset of -1 keeps it and -3.5 changes to the left, so the vehicle
            // does not flicker between the sides near the axis.
            if (cd.PreOfsX == 0 || std::fabs(d) > 3) {
                S = d >= 0 ? 1 : -1;
                cd.PreOfsX = S;
            } else {
                S = cd.PreOfsX > 0 ? 1 : -1;
            }
        } else if (mouse == Undefined) {
            return false;
        }
    }
    if (S != 1 && S != -1)
        return false;
    TCar& cur = const_cast<TCar&>(*car);
    cur.Part[0].Calc_CarAngle = cur.Part[0].Calc_WheelAngle = 0;
    TRun run(*this, *car, S, errorRecord);
    run.Action = action;
    if (action != 2) {
        // Never before the start of the travel.
        const double s0 = run.Start();
        // For a start at -10.5 and travel with the stationing, a mouse station of -20 is taken as
        // -10.5.
        run.Target = run.Direction() * (mouse - s0) < 0 ? s0 : mouse;
    }
    if (action == 2) {
        // The tracks are stored even after a failed run, so the plan shows how far the vehicle
        // got.
        const bool ok = run.Run();
        run.StoreTracks();
        return ok;
    }
    const int32_t colour = EnvelopeColour(S);
    if (action == 1) {
        run.Run();
        run.Draw(nullptr, colour, &grx->CurrentData);
        return true;
    }
    TProject* project = Road.Project();
    auto* drawing = project ? dynamic_cast<TDrawing*>(project->PlanDrawing.get()) : nullptr;
    if (!drawing)
        return false;
    TDrawingLayer* layer = nullptr;
    // The named layer is used if one is set and the current layer is not asked for, and is made
    // when missing. If this yields no layer, the default one is tried before giving up.
    if (!SweptVehicleLayerCurrent && !SweptVehicleLayer.empty()) {
        layer = drawing->LayerByName(SweptVehicleLayer);
        if (!layer)
            layer = drawing->NewLayer(SweptVehicleLayer);
    } else {
        layer = drawing->CurrentLayer();
    }
    if (!layer)
        layer = drawing->GetDefaultLayer();
    if (!layer)
        return false;
    TUndo* undo = drawing->GetUndo();
    if (undo)
        undo->NewBlock(TranslateText("Εισαγωγή οχήματος"));
    // Closes the undo block on every way out of the function, an exception included. There may be
    // no undo object, hence the test.
    struct TClose {
        TUndo* Undo;
        ~TClose()
        {
            if (Undo)
                Undo->BlockDone();
        }
    } close{undo};
    run.Run();
    // The number of items before drawing, so that only the vehicle's new items are raised and the
    // rest of the layer keeps its order.
    const size_t first = layer->List.size();
    run.Draw(layer, colour, nullptr);
    // The vehicle stands on the road: the plan draws it over the filled
    // surfaces of the roads and junctions, which would hide it otherwise.
    const int32_t above = ZIndexAboveRoads(Road);
    for (size_t k = first; k < layer->List.size(); ++k)
        layer->List[k]->ZIndex = above;
    return true;
}

void TSweptPathCalc::CreateSweptPathCar()
{
    const TGrx* grx = Road.GetGrx();
    if (!grx)
        return;
    TErrorRecord rec;
    // The side comes from the last preview; when none has chosen one, PreOfsX is 0 and the left
    // side is taken. The record is dropped, as an insertion tests no limits.
    DrawSweptPath(3, grx->CurrentData.PreOfsX > 0 ? 1 : -1, rec);
}

void TSweptPathCalc::Report(const std::string& Text, bool Error) const
{
    // Without a message pane for the road the text is silently dropped, so a computation can also
    // run where no plan window exists.
    if (const auto& pane = RoadServices().MessagePane)
        if (TRoadMessagePane* p = pane(Road))
            p->AddOrizMessage(Text, nullptr, Error ? 2 : 1);
}

}  // namespace vialtro
