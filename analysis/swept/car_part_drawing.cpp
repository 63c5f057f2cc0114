/*
 * Draws one unit of a vehicle in plan, with body, coupling, axles and tyres, either straight
 * through the engine or as items of a drawing layer. DrawCarPart first finds the centre the unit
 * turns about, then moves into a frame with the unit's reference point as origin, x to the right
 * and y forward, and places everything there. TPen hides which output is in use and keeps its own
 * matrix for the layer case. The second unit also needs the working angles of the first, which
 * must be set beforehand.
 */
#include "analysis/swept/car_part_drawing.h"

#include "analysis/swept/car.h"
#include "analysis/swept/car_part_geometry.h"
#include "document/undo.h"
#include "engine/builtin_patterns.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {

// Gives 0 for 0, so a product with it vanishes when there is no turn to either side.
double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
TRealPoint U(double deg) { return {std::cos(DegToRad(deg)), std::sin(DegToRad(deg))}; }

// Does nothing for a null item or one without an undo list.
void Record(TDrawingItem* item)
{
    if (TUndo* undo = item ? item->GetUndo() : nullptr)
        undo->AddAction(atCreated, item);
}

// The output of one drawing: the engine, or items of a layer with the
// routine's own transform (an affine matrix and its stack).
class TPen {
public:
    // A null Layer selects the engine; ItemColour is used for layer items only.
    TPen(TDrawingLayer* Layer, int32_t ItemColour) : Layer(Layer), ItemColour(ItemColour) {}

    void Begin(bool Closed)
    {
        Pts.clear();
        Open = !Closed;
    }
    void Vertex(double x, double y) { Pts.push_back({x, y}); }
    void End()
    {
        // The engine gets the points untransformed, because Push, Translate and Rotate have
        // already changed its own matrix. Layer items have none and need Apply.
        if (!Layer) {
            polyra::vcBegin(Open ? polyra::vcpmLineStrip : polyra::vcpmLineLoop);
            for (const TRealPoint& p : Pts)
                polyra::vcVertex2(p.xi, p.yi);
            polyra::vcEnd();
            return;
        }
        TDrawingLine* line = Layer->NewLine();
        for (const TRealPoint& p : Pts) {
            const TRealPoint q = Apply(p);
            line->AddPoint(-1, q.xi, q.yi, 0, false);
        }
        line->SetClosed(!Open);
        line->SetColor(ItemColour);
        // The dash pattern is engine state in one case and a property of each line in the other,
        // hence the remembered flag.
        if (Dashed) {
            line->SetLType(2);
            line->SetLTypeFactor(DashScale);
        }
        Record(line);
    }
    void Polygon(std::initializer_list<TRealPoint> pts)
    {
        Begin(true);
        for (const TRealPoint& p : pts)
            Vertex(p.xi, p.yi);
        End();
    }
    void Segment(double x1, double y1, double x2, double y2)
    {
        if (!Layer) {
            polyra::vcLine(x1, y1, x2, y2);
            return;
        }
        Begin(false);
        Vertex(x1, y1);
        Vertex(x2, y2);
        End();
    }
    // Must be paired with DashOff, which pops the engine state pushed here; calls cannot be
    // nested, since Dashed is a single flag.
    void DashOn(double Scale)
    {
        if (!Layer) {
            polyra::vcPushState(polyra::vcsmLine);
            polyra::vcSetLinePattern(polyra::vcLinePatternDash4());
            polyra::vcSetLinePatternScale(Scale);
        }
        Dashed = true;
        DashScale = Scale;
    }
    void DashOff()
    {
        if (!Layer)
            polyra::vcPopState();
        Dashed = false;
    }
    void Circle(double x, double y, double r)
    {
        if (!Layer) {
            polyra::vcCircle(x, y, r);
            return;
        }
        const TRealPoint c = Apply({x, y});
        TDrawingCircle* circle = Layer->NewArc();
        circle->SetCenterX(c.xi);
        circle->SetCenterY(c.yi);
        // The radius needs no transformation, because the matrix is built from shifts and
        // rotations alone.
        circle->SetRad(r);
        circle->SetClosed(true);
        circle->SetColor(ItemColour);
        Record(circle);
    }
    void Push()
    {
        if (!Layer)
            polyra::vcPushMatrix();
        Stack.push_back(M);
    }
    void Pop()
    {
        if (!Layer)
            polyra::vcPopMatrix();
        // A Pop without a Push leaves the layer matrix unchanged.
        if (!Stack.empty()) {
            M = Stack.back();
            Stack.pop_back();
        }
    }
    void Translate(double x, double y)
    {
        if (!Layer)
            polyra::vcTranslate(x, y);
        // The shift is taken along the current axes: after Rotate(90), Translate(1, 0) moves the
        // origin by (0, 1) in plan.
        M[2] += M[0] * x + M[1] * y;
        M[5] += M[3] * x + M[4] * y;
    }
    // Degrees, counter-clockwise.
    void Rotate(double deg)
    {
        if (!Layer)
            polyra::vcRotate(DegToRad(deg));
        const double c = std::cos(DegToRad(deg)), s = std::sin(DegToRad(deg));
        // Works from a copy, because M[1] and M[4] need the values that the lines before them
        // overwrite.
        const std::array<double, 6> m = M;
        M[0] = m[0] * c + m[1] * s;
        M[1] = -m[0] * s + m[1] * c;
        M[3] = m[3] * c + m[4] * s;
        M[4] = -m[3] * s + m[4] * c;
    }

private:
    TRealPoint Apply(TRealPoint p) const { return {M[0] * p.xi + M[1] * p.yi + M[2], M[3] * p.xi + M[4] * p.yi + M[5]}; }

    TDrawingLayer* Layer;
    int32_t ItemColour;
    std::vector<TRealPoint> Pts;
    bool Open = false, Dashed = false;
    double DashScale = 1;
    // Two rows of three, each with the factors of x and y and then the shift; it starts as the
    // identity.
    std::array<double, 6> M{1, 0, 0, 0, 1, 0};
    std::vector<std::array<double, 6>> Stack;
};

// The tyres of an axle: m per side fit in half the track.
struct TAxleLayout {
    double a, p, b;
    int m;
};

// Gives half a tyre width (a), the distance between neighbouring tyres (p), the tyres drawn per
// side (m) and the width of such a group (b). With tyres of 0.25, gaps of 0.125 and a track of
// 2.0, p is 0.375 and 2.0 / 0.75 allows two tyres; two requested give b = 0.625.
TAxleLayout Layout(const TPartFrame& Part, int n)
{
    TAxleLayout l;
    l.a = Part.TireWidth / 2;
    l.p = Part.TireWidth + Part.TireSpacing;
    // Without a positive p there is nothing to divide by, and the requested number is kept.
    const int fit = l.p > 0 ? static_cast<int>(std::trunc(Part.WhWidth / (2 * l.p))) : n;
    l.m = std::max(0, std::min(n, fit));
    l.b = Part.TireWidth + (l.m - 1) * l.p;
    return l;
}

void Tyre(TPen& pen, const TPartFrame& Part)
{
    // The tyre is centred on the local origin and rolls along y, so a rotation of 0 means straight
    // ahead.
    const double a = Part.TireWidth / 2, d = Part.TireDiameter / 2;
    pen.Polygon({{-a, -0.7 * d}, {-a, 0.7 * d}, {-0.65 * a, d}, {0.65 * a, d}, {a, 0.7 * d}, {a, -0.7 * d},
                 {0.65 * a, -d}, {-0.65 * a, -d}, {-a, -0.7 * d}});
    pen.DashOn(0.02);
    for (double x : {0.0, -0.58 * a, 0.58 * a})
        pen.Segment(x, -d, x, d);
    pen.DashOff();
}

void TyreAt(TPen& pen, const TPartFrame& Part, double x, double y)
{
    pen.Push();
    pen.Translate(x, y);
    Tyre(pen, Part);
    pen.Pop();
}

// The axle line between the inner edges of its tyre groups.
void AxleLine(TPen& pen, const TPartFrame& Part, double b, double y)
{
    // With a track of 2.0 and b = 0.625 the line runs from -0.375 to 0.375.
    const double h = Part.WhWidth / 2;
    pen.Segment(-h + b, y, h - b, y);
}

// Both tyre groups of an axle at y, straight.
void RigidTyres(TPen& pen, const TPartFrame& Part, const TAxleLayout& l, double y)
{
    const double h = Part.WhWidth / 2;
    for (int i = 0; i < l.m; ++i) {
        // Counts from the outer edge inwards: half a track of 1, a = 0.125 and p = 0.375 put the
        // left tyres at -0.875 and -0.5.
        TyreAt(pen, Part, -h + l.a + i * l.p, y);
        TyreAt(pen, Part, h - l.a - i * l.p, y);
    }
}

// The rotation (degrees against the local x axis) of an axle at From whose
// wheels roll about the local centre Centre.
double TowardsCentre(TRealPoint From, TRealPoint Centre, double delta)
{
    // A wheel rolls at right angles to the line to its centre. For a centre on the right (delta >
    // 0) the bearing itself is the rotation; on the left it is the bearing plus 180. Straight
    // beside the wheel, both come to straight ahead. A wheel lying on the centre is not turned.
    const double b = PointBearing(From, Centre);
    return b == NoDirection ? 0 : b + 90 - Sign(delta) * 90;
}

// A tyre group of one side (x = -1 left, +1 right) turned by Angle about the
// inner edge of the group.
void SteeredGroup(TPen& pen, const TPartFrame& Part, const TAxleLayout& l, double x, double y, double Angle)
{
    const double h = Part.WhWidth / 2;
    pen.Push();
    // The origin moves to the inner edge of the group, and the tyres are placed outwards from it.
    // At angle 0 they stand exactly where RigidTyres would put them.
    pen.Translate(x * (h - l.b), y);
    pen.Rotate(Angle);
    for (int i = 0; i < l.m; ++i)
        TyreAt(pen, Part, x * (l.b - l.a) - x * i * l.p, 0);
    pen.Pop();
}

}  // namespace

void DrawCarPart(const TCar& Car, TRealPoint P, double Theta, double Phi, double Psi, int k, int32_t Colour,
                 bool WithinLimit, TDrawingLayer* Layer, bool ShowHelpers)
{
    // k counts from 1; a unit that does not exist draws nothing, and the engine state has not been
    // touched yet.
    if (k < 1 || k > static_cast<int>(Car.Part.size()))
        return;
    const TPartFrame& part = Car.Part[static_cast<size_t>(k - 1)];
    const TPartFrame& p1 = Car.Part[0];
    const bool artic = Car.CarType == ctArtic;
    const int32_t itemColour = WithinLimit ? ByLayerColor : OverLimitColor;
    TPen pen(Layer, itemColour);
    if (!Layer) {
        // Colour holds red, green and blue from the high byte to the low one: 0xFF0000 is pure
        // red. It has no effect on layer items, which take itemColour.
        if (WithinLimit)
            polyra::vcSetColor4f(static_cast<float>(((Colour >> 16) & 255) / 255.0),
                                 static_cast<float>(((Colour >> 8) & 255) / 255.0),
                                 static_cast<float>((Colour & 255) / 255.0), 1);
        else
            polyra::vcSetColor4f(1, 0.1f, 0.1f, 1);
        polyra::vcPushState(2);
        polyra::vcSetLineFilter(2);
    }

    // The turning centre.
    const double H = artic && k >= 2 ? part.Car_T : part.WB;
    const TRealPoint rear{P.xi - H * U(Theta).xi, P.yi - H * U(Theta).yi};
    // Positive when the turning centre lies on the right of the unit, negative on the left.
    const double delta = -SignedAngleDifference(Phi, Theta);
    bool hasCentre = false, hasVirtual = false;
    TRealPoint C{}, V{}, local{};
    double phi = Phi;
    // Almost straight, the radius grows without limit, so no centre is set and the wheels below
    // take their angles directly.
    if (std::fabs(delta) > 0.001) {
        double r = 0;
        if (artic && k == 2) {
            const double d1 = AngleDifference(p1.Calc_WheelAngle, p1.Calc_CarAngle);
            // The pin is usually not on the tractor's rear axle, so it moves at an angle to the
            // tractor's heading, which is taken off the articulation. With WB 4 and 45 degrees of
            // steering R1 is 4; Car_S of -0.5 gives -7.1 degrees, so 20 degrees of articulation
            // count as 27.1, and Car_T 8 gives a radius of about 15.6.
            const double R1 = p1.WB / std::tan(DegToRad(std::fabs(d1)));
            const double A = std::fabs(delta) - std::atan(p1.Car_S / R1) * DegPerRad;
            r = part.Car_T / std::tan(DegToRad(std::fabs(A)));
        } else {
            // A wheelbase of 6 at 30 degrees gives a radius of about 10.4.
            r = H / std::tan(DegToRad(std::fabs(delta)));
        }
        hasCentre = std::isfinite(r);
        C = {rear.xi + r * U(Theta - Sign(delta) * 90).xi, rear.yi + r * U(Theta - Sign(delta) * 90).yi};
        // The same centre in the unit's own frame, from which the wheel angles are taken; C is for
        // the helper circles in plan.
        local = {Sign(delta) * r, -H};
        if (part.BackWheelTurn != 0) {
            // Steered rear wheels shift the centre along the unit. e becomes the distance from P
            // back to the point V beside which it lies, and eps and l decide the side.
            double e = part.WB, eps = delta, h = 0, l = 1;
            const bool roadLed = part.BackWheelTurn == 3 || part.BackWheelTurn == 4;
            bool fromTrailer = false;
            if (k == 2) {
                const double d1 = AngleDifference(p1.Calc_WheelAngle, p1.Calc_CarAngle);
                const double g = std::atan(-p1.Car_S * std::tan(DegToRad(d1)) / p1.WB) * DegPerRad;
                const double w = SignedAngleDifference(Theta, p1.Calc_CarAngle);
                // The second unit follows the heading of the first, not Phi. The turntable further
                // down is rotated by this phi as well.
                phi = p1.Calc_CarAngle;
                h = -g * TurnDirection(p1.Calc_WheelAngle, p1.Calc_CarAngle) * Sign(w);
                // Both factors Sign(w) cancel here, leaving w less g in the direction of the first
                // unit's turn. The signed h itself goes to EffectiveWheelbase.
                eps = w + Sign(w) * h;
                if (roadLed) {
                    eps = -SignedAngleDifference(p1.Calc_WheelAngle, p1.Calc_CarAngle);
                    double radius = 0, angle = 0;
                    // Returns the wheelbase and fills radius and angle, so the general calculation
                    // below is skipped.
                    e = TrailerSteerWheelbase(p1, part.WB, eps, -w, -SignedAngleDifference(Psi, Theta), radius, angle);
                    r = radius;
                    l = Sign(angle);
                    fromTrailer = true;
                }
            }
            if (!fromTrailer) {
                const double eff =
                    EffectiveWheelbase(part, AngleDifference(phi, Theta), AngleDifference(Theta, Psi), h);
                if (k == 2) {
                    e = eff;
                    r = e / std::tan(DegToRad(std::fabs(eps)));
                } else if (k == 1) {
                    r = eff / std::tan(DegToRad(std::fabs(delta)));
                    // With modes 3 and 4 the first unit keeps V at its real wheelbase, and only
                    // the radius follows from the effective one. Units from the third on keep the
                    // radius found above.
                    e = roadLed ? part.WB : eff;
                } else {
                    e = eff;
                }
            }
            // If either value is not finite, the centre found for fixed rear wheels stays in
            // force.
            if (std::isfinite(r) && std::isfinite(e)) {
                hasVirtual = true;
                V = {P.xi - e * U(Theta).xi, P.yi - e * U(Theta).yi};
                const TRealPoint n = U(Theta - l * Sign(eps) * 90);
                C = {V.xi + r * n.xi, V.yi + r * n.yi};
                local = {Sign(delta) * r, -e};
                hasCentre = true;
            }
        }
    }

    // Helpers, in plan coordinates.
    if (ShowHelpers) {
        if (hasCentre)
            pen.Circle(C.xi, C.yi, k == 1 ? part.TireWidth / 2 : part.TireWidth / 4);
        if (hasVirtual)
            pen.Circle(V.xi, V.yi, part.TireWidth / 4);
    }
    if (artic && k == 2)
        pen.Circle(P.xi, P.yi, part.TireWidth / 4);

    // From here to the matching Pop, coordinates are local. The shift comes before the rotation,
    // so that P itself is not rotated; the 90 degrees are taken off because forward is +y.
    pen.Push();
    pen.Translate(P.xi, P.yi);
    pen.Rotate(Theta - 90);
    // Repeats the centre through the local frame with another radius, so the two circles are
    // concentric when both positions agree.
    if (ShowHelpers && hasCentre)
        pen.Circle(local.xi, local.yi, k >= 2 ? 2.5 * part.TireWidth / 2 : part.TireWidth / 4);

    // The body.
    const double w = part.Width;
    const bool combination = Car.CarType == ctComb2 || Car.CarType == ctComb3 || Car.CarType == ctComb4;
    // The size test comes before Part[1] is read. Both pin distances must be positive for the
    // second unit to count as having a drawbar.
    const bool drawbar = Car.CarType == ctComb2 && p1.Car_S > 0 && Car.Part.size() > 1 && Car.Part[1].Car_T > 0;
    if (k == 1) {
        // The front axle is at y = 0: Front 1.5, WB 6 and Rear 2.5 give a body from 1.5 to -8.5.
        // With a cab, the part behind it is drawn RearWidth wide.
        const double lf = part.Front, lr = part.WB + part.Rear;
        if (combination && Car.CabLength > 0) {
            const double cab = lf - Car.CabLength, rw = Car.RearWidth / 2;
            pen.Polygon({{-w / 2, lf}, {w / 2, lf}, {w / 2, cab}, {-w / 2, cab}});
            pen.Polygon({{-rw, cab}, {rw, cab}, {rw, -lr}, {-rw, -lr}});
        } else {
            pen.Polygon({{-w / 2, lf}, {w / 2, lf}, {w / 2, -lr}, {-w / 2, -lr}});
        }
        pen.Circle(0, 0, part.TireWidth / 2);
    } else {
        double yt = part.Front, yb = -(part.WB + part.Rear);
        if (artic) {
            yt = -part.Front;
            yb = -(part.Car_T + part.Rear);
        }
        pen.Polygon({{-w / 2, yt}, {w / 2, yt}, {w / 2, yb}, {-w / 2, yb}});
        if (k == 2 && combination && !drawbar)
            pen.Circle(0, 0, Car.RearWidth / 3);
        if (k >= 3 || (k == 2 && drawbar))
            pen.Circle(0, 0, part.TireWidth / 2);
    }

    // Front axles.
    const int nf = static_cast<int>(part.FrontWheels.size());
    // These units turn their front axles as a whole under a turntable, while the first unit turns
    // the wheels of each side by themselves. A second unit without a drawbar shows no front axle.
    const bool turntable = k >= 3 || (k == 2 && drawbar);
    if (k == 1 || turntable) {
        if (turntable) {
            pen.Push();
            pen.Rotate(phi - Theta);
        }
        for (int j = 0; j < nf; ++j) {
            // Spreads the axles evenly about the reference point: two axles 1.3 apart lie at 0.65
            // and -0.65.
            const double y = (nf - 2 * j - 1) * part.LRA / 2;
            const TAxleLayout l = Layout(part, part.FrontWheels[static_cast<size_t>(j)]);
            AxleLine(pen, part, l.b, y);
            if (turntable) {
                RigidTyres(pen, part, l, y);
                continue;
            }
            for (double x : {-1.0, 1.0}) {
                const TRealPoint pivot{x * (part.WhWidth / 2 - l.b), y};
                // Aimed at a common centre, the two sides get different angles, the inner one the
                // larger. Otherwise both take the plain steering angle.
                const bool toCentre = std::fabs(delta) > 0.1 && part.BackWheelTurn != 3 && part.BackWheelTurn != 4;
                const double angle = toCentre && hasCentre ? TowardsCentre(pivot, local, delta) : Phi - Theta;
                SteeredGroup(pen, part, l, x, y, angle);
            }
        }
        if (turntable)
            pen.Pop();
    }

    // Rear axles.
    const int nr = static_cast<int>(part.BackWheels.size());
    const double rearAngle = AngleDifference(Psi, Theta);
    const bool roadLed = part.BackWheelTurn == 3 || part.BackWheelTurn == 4;
    // Modes 3 and 4 can hold the rear wheels straight in a bend, so there the rear angle decides
    // and not delta.
    const bool steerToCentre = hasCentre && (roadLed ? rearAngle > 0.01 : std::fabs(delta) > 0.1);
    if (part.BackWheelBlock == 2) {
        pen.Push();
        // Turns the complete rear group about the point H behind the origin: shift there, rotate,
        // shift back.
        pen.Translate(0, -H);
        pen.Rotate(Psi - Theta);
        pen.Translate(0, H);
    }
    for (int i = 0; i < nr; ++i) {
        // Three axles 1.3 apart with H = 8 lie at -6.7, -8 and -9.3.
        const double y = -H - (2 * i + 1 - nr) * part.LRA / 2;
        const TAxleLayout l = Layout(part, part.BackWheels[static_cast<size_t>(i)]);
        // Block 2 counts as not steered here, because the matrix set before the loop has already
        // turned the group.
        const bool steered = part.BackWheelTurn != 0 && part.BackWheelBlock <= 1;
        if (!steered) {
            // With three or more tyres a side the line runs on to the outermost tyre, as the inner
            // ones stand spread along the axle.
            AxleLine(pen, part, l.m >= 3 && part.BackWheelBlock != 1 ? part.TireWidth : l.b, y);
            RigidTyres(pen, part, l, y);
            continue;
        }
        if (part.BackWheelBlock == 1) {
            const double angle = steerToCentre ? TowardsCentre({0, y}, local, delta) : Psi - Theta;
            pen.Push();
            pen.Translate(0, y);
            pen.Rotate(angle);
            // The frame already sits on the axle, hence 0 in place of y.
            AxleLine(pen, part, l.m >= 3 ? part.TireWidth : l.b, 0);
            RigidTyres(pen, part, l, 0);
            pen.Pop();
            continue;
        }
        AxleLine(pen, part, l.m >= 3 ? part.TireWidth : l.b, y);
        for (double x : {-1.0, 1.0}) {
            // One or two tyres turn together about their inner edge; three or more each turn about
            // their own centre.
            if (l.m < 3) {
                const TRealPoint pivot{x * (part.WhWidth / 2 - l.b), y};
                const double angle = steerToCentre ? TowardsCentre(pivot, local, delta) : Psi - Theta;
                SteeredGroup(pen, part, l, x, y, angle);
                continue;
            }
            for (int t = 0; t < l.m; ++t) {
                const TRealPoint at{x * (part.WhWidth / 2 - l.a - t * l.p), y};
                const double angle = steerToCentre ? TowardsCentre(at, local, delta) : Psi - Theta;
                pen.Push();
                pen.Translate(at.xi, at.yi);
                pen.Rotate(angle);
                Tyre(pen, part);
                pen.Pop();
            }
        }
    }
    // Must test the same condition as the Push before the loop, or the Pop below would restore the
    // wrong matrix.
    if (part.BackWheelBlock == 2)
        pen.Pop();
    pen.Pop();
    if (!Layer)
        polyra::vcPopState();
}

// Both ends are plan coordinates. The engine draws in its current colour; Colour is for layer
// items.
void AddDrawingSegment(TDrawingLayer* Layer, TRealPoint A, TRealPoint B, int32_t Colour)
{
    if (!Layer) {
        polyra::vcLine(A.xi, A.yi, B.xi, B.yi);
        return;
    }
    TDrawingLine* line = Layer->NewLine();
    line->AddPoint(-1, A.xi, A.yi, 0, false);
    line->AddPoint(-1, B.xi, B.yi, 0, false);
    line->SetColor(Colour);
    Record(line);
}

void AddDrawingCircle(TDrawingLayer* Layer, TRealPoint C, double Radius, int32_t Colour)
{
    if (!Layer) {
        polyra::vcCircle(C.xi, C.yi, Radius);
        return;
    }
    TDrawingCircle* circle = Layer->NewArc();
    circle->SetCenterX(C.xi);
    circle->SetCenterY(C.yi);
    circle->SetRad(Radius);
    // NewArc supplies the item, and closing it makes the arc a full circle.
    circle->SetClosed(true);
    circle->SetColor(Colour);
    Record(circle);
}

}  // namespace vialtro
