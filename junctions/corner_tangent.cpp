// The tangent length of a quarter's corner by its type.
#include "geometry/clothoid.h"
#include "geometry/junction_corners.h"
#include "geometry/plane_geometry.h"
#include "junctions/intersection_options.h"

#include <cmath>

namespace vialtro {

namespace {

// Angles stay in degrees throughout; these three convert at the point of use, so a value already
// in radians must not be passed to them.
double SinD(double a) { return std::sin(DegToRad(a)); }
double CosD(double a) { return std::cos(DegToRad(a)); }
double TanD(double a) { return std::tan(DegToRad(a)); }

// A clothoid of length L completed on R: its shift p, its end (X, Y) and
// the abscissa Xm of its circle centre; all 0 for no clothoid (a radius or
// length of 0 or less, or a length that cannot end on R).
struct TClothoidEnd {
    double p = 0, X = 0, Y = 0, Xm = 0;
};

TClothoidEnd ClothoidOn(double R, double L)
{
    TClothoidEnd c;
    if (!(R > 0) || !(L > 0))
        return c;
    // The length is the given value, so A goes in as 0 and the flag 1 has KlothParams work from
    // len; ClothoidOfParameter does the reverse with flag 0.
    double A = 0, len = L, p = 0;
    // A refusal returns the zero record, and the corner then comes out as a plain arc with shift 0
    // and centre abscissa 0.
    if (!KlothParams(R, A, len, p, 1))
        return c;
    double rSinTau = 0, tau = 0;
    KlothElements(R, len, A, p, c.X, c.Y, c.Xm, rSinTau, tau);
    c.p = p;
    return c;
}

// An angle given as an arc length over its radius, in degrees.
double ArcAngle(double length, double R) { return R > 0 ? length / R * DegPerRad : 0; }

}  // namespace

double TIntersectionOptions::TangentLength(double x, bool FirstSide, bool NoAsymmetry) const
{
    double X = 0, Y = 0;
    return TangentLengthAndOffsets(x, X, Y, FirstSide, NoAsymmetry);
}

// Each leg lies at its own distance from the main arc's centre: the radius plus that side's shift,
// d1 or d2. The length up to the centre's foot is base, (radius + own shift) * tan(x/2), corrected
// by (d1 - d2) / sin x; m adds the run from that foot to the start of the curve. X and Y stay 0
// where a branch sets none, as in Ras4.
double TIntersectionOptions::TangentLengthAndOffsets(double x, double& X, double& Y, bool FirstSide,
                                                     bool NoAsymmetry) const
{
    X = Y = 0;
    const double t = TanD(x / 2);
    const double sinX = SinD(x);
    // The sine is 0 at 0 and 180 degrees, where nothing can be divided by it: Ras4 and Taper3 then
    // return Undefined, the other types drop the asymmetry term.
    const bool straight = std::abs(sinX) < 1e-9;
    double d1 = 0, d2 = 0, base = 0, m = 0;
    switch (QuarterType) {
        case RasSimple:
        case Cloth: {
            const double R = QuarterType == Cloth ? ClothRadius : RasRadius;
            const TClothoidEnd c1 = QuarterType == Cloth ? ClothoidOn(R, ClothParam1) : TClothoidEnd();
            const TClothoidEnd c2 = QuarterType == Cloth ? ClothoidOn(R, ClothParam2) : TClothoidEnd();
            // Both shifts are kept although one side is asked for, because the asymmetry term
            // needs their difference.
            d1 = c1.p;
            d2 = c2.p;
            const TClothoidEnd& c = FirstSide ? c1 : c2;
            base = (R + c.p) * t;
            m = c.Xm;
            X = c.X;
            Y = c.Y;
            break;
        }
        case Ras3:
        case Aashto3: {
            const bool ras = QuarterType == Ras3;
            const double R1 = ras ? RasRadius1 : AashtoRadius1, R2 = ras ? RasRadius2 : AashtoRadius2,
                         R3 = ras ? RasRadius3 : AashtoRadius3;
            const double f1 = ras ? RasRadiusAngle1 : ArcAngle(AashtoOffset1, R1);
            const double f3 = ras ? RasRadiusAngle3 : ArcAngle(AashtoOffset2, R3);
            // Radii 24, 12, 36 with angles 15.75 and 20.25 give d1 = 12 * (1 - 0.9625) = 0.45 and
            // d2 = 24 * (1 - 0.9382) = 1.48; at x = 90 the first side is 12.45 + 3.26 + 1.03 =
            // 16.74.
            d1 = (R1 - R2) * (1 - CosD(f1));
            d2 = (R3 - R2) * (1 - CosD(f3));
            if (FirstSide) {
                base = (R2 + d1) * t;
                m = (R1 - R2) * SinD(f1);
                X = R1 * SinD(f1);
                Y = R1 * (1 - CosD(f1));
            } else {
                base = (R2 + d2) * t;
                m = (R3 - R2) * SinD(f3);
                X = R3 * SinD(f3);
                Y = R3 * (1 - CosD(f3));
            }
            break;
        }
        case Taper:
            base = TaperRadius * t;
            if (FirstSide) {
                // The value counts here as a length along the leg, while CornerTangentLength takes
                // it as the LT of a slope 1 : LT.
                m = TaperLT1;
                X = TaperLT1;
            }
            break;
        case Taper2: {
            const double R1 = Taper2Radius1, R2 = Taper2Radius2;
            const double theta = ArcAngle(Taper2Offset2, R2);
            d2 = (R2 - R1) * (1 - CosD(theta));
            if (FirstSide) {
                base = R1 * t;
                m = Taper2LT;
                X = Taper2LT;
            } else {
                base = (R1 + d2) * t;
                m = (R2 - R1) * SinD(theta);
                X = R2 * SinD(theta);
                Y = R2 * (1 - CosD(theta));
            }
            break;
        }
        case Ras4: {
            if (straight)
                return Undefined;
            const double R1 = Ras4Radius1, R2 = Ras4Radius2, R3 = Ras4Radius3;
            double R4 = Ras4Radius4, Lt = Ras4TaperLength, f4 = Ras4RadiusAngle4;
            const double f1 = Ras4RadiusAngle1, f3 = Ras4RadiusAngle3;
            if (f4 <= 0) {
                // With f4 at 0 the fourth arc drops out: the R4 terms cancel, d2 becomes (R3 - R2)
                // * (1 - cos f3), c1 equals c2, and both sides reduce to the three-arc formula.
                R4 = Lt = f4 = 0;
            } else if (R4 <= 0 && Lt <= 0) {
                f4 = 0;
            }
            d1 = (R1 - R2) * (1 - CosD(f1));
            d2 = (R4 - R2) - (R3 - R2) * CosD(f3 + f4) - (R4 - R3) * CosD(f4);
            const double c1 = CosD((x + f4) / 2), c2 = CosD((x - f4) / 2);
            double T = 0;
            if (FirstSide) {
                T = ((R2 + d2) - (R2 + d1) * c1 / c2) / sinX + (R1 - R2) * SinD(f1) + (R2 + d1) * TanD((x - f4) / 2);
                // The taper meets the leg at the angle f4, so its height Lt * sin f4 moves the
                // corner point: this side grows by that height over sin x.
                if (Lt > 0)
                    T += Lt * SinD(f4) / sinX;
            } else {
                T = (R2 + d2) * TanD((x + f4) / 2) - ((R2 + d2) * c2 / c1 - (R2 + d1)) / sinX +
                    (R3 - R2) * SinD(f3 + f4) + (R4 - R3) * SinD(f4);
                if (Lt > 0)
                    T += Lt * CosD(f4) - Lt * SinD(f4) / TanD(x);
            }
            return T;
        }
        case Taper3: {
            if (straight)
                return Undefined;
            const double R1 = Taper3Radius1, R2 = Taper3Radius2, R3 = Taper3Radius3;
            const double f1 = Taper3Angle1, f3 = Taper3Angle3, Q = Taper3LT, F = Taper3Offset;
            const double tau = std::atan(1 / Q) * DegPerRad;
            d1 = (R1 - R2) * (1 - CosD(f1));
            d2 = (R3 - R2) * (1 - CosD(f3 + tau)) + F;
            // With h1 = R2 + d1 and h2 = R2 + d2, the first two terms equal (h2 - h1 * cos x) /
            // sin x, the same foot distance that base less asym yields in the other branches.
            if (FirstSide)
                return (R2 + d2) * sinX - ((R2 + d1) - (R2 + d2) * CosD(x)) / TanD(x) + (R1 - R2) * SinD(f1);
            // The arc stops tau short of the leg's direction, at the height R3 * (1 - cos tau) +
            // F, and the taper needs Q times that height to come down. For R3 = 24, Q = 10 and F =
            // 2 this is 21.19, less 24 * sin tau = 2.39.
            return ((R2 + d1) - (R2 + d2) * CosD(x)) / sinX + (R3 - R2) * SinD(f3 + tau) +
                   (R3 * (1 - CosD(tau)) + F) * Q - R3 * SinD(tau);
        }
        default:
            return Undefined;
    }
    // A larger shift on one leg shortens that leg and lengthens the other, hence the opposite
    // signs below.
    const double asym = x > 0 && !NoAsymmetry && !straight ? (d1 - d2) / sinX : 0;
    return FirstSide ? base + m - asym : base + m + asym;
}

namespace {

// The shift, the centre abscissa of a clothoid of parameter A ending on R
// (none for a radius or parameter of 0 or less, or one that cannot end on
// R).
TClothoidEnd ClothoidOfParameter(double R, double A)
{
    TClothoidEnd c;
    if (!(R > 0) || !(A > 0))
        return c;
    double a = A, L = 0, p = 0;
    if (!KlothParams(R, a, L, p, 0))
        return c;
    double rSinTau = 0, tau = 0;
    KlothElements(R, L, a, p, c.X, c.Y, c.Xm, rSinTau, tau);
    c.p = p;
    return c;
}

// The taper's angle of a ratio 1 : LT; none at a ratio of 0.1 or less.
double TaperAngle(double LT) { return LT > 0.1 ? std::atan(1 / LT) * DegPerRad : 0; }

// The added length of a taper of angle b and offset p before an arc R.
double TaperRun(double R, double b, double p)
{
    double u = R * TanD(b / 2);
    // Without a taper angle the sine would be 0; u is then 0 as well and the run comes out as 0.
    if (b > 0.0001)
        u += p / SinD(b);
    // The result equals p * LT - R * tan(b/2): for R = 15, p = 1.2 and LT = 10 it is 12 - 0.75 =
    // 11.25.
    return u * CosD(b) - R * SinD(b);
}

}  // namespace

// The closing formula is that of TangentLengthAndOffsets, but the inputs are read differently:
// clothoid values as the parameter A, tapers as slopes with an offset, and AASHTO offsets through
// CornerArcAngle. The two methods can therefore differ for the same record.
double TIntersectionOptions::CornerTangentLength(double Delta, bool First) const
{
    const double t = TanD(Delta / 2);
    const double sinD = SinD(Delta);
    const bool straight = std::abs(sinD) < 1e-9;
    double p1 = 0, p2 = 0, B = 0, m = 0;
    switch (QuarterType) {
        case RasSimple:
        case Cloth: {
            const double R = QuarterType == Cloth ? ClothRadius : RasRadius;
            const TClothoidEnd c1 = QuarterType == Cloth ? ClothoidOfParameter(R, ClothParam1) : TClothoidEnd();
            const TClothoidEnd c2 = QuarterType == Cloth ? ClothoidOfParameter(R, ClothParam2) : TClothoidEnd();
            p1 = c1.p;
            p2 = c2.p;
            B = (R + (First ? p1 : p2)) * t;
            m = First ? c1.Xm : c2.Xm;
            break;
        }
        case Taper: {
            const double R = TaperRadius;
            p1 = TaperOffset1;
            p2 = TaperOffset2;
            const double b = TaperAngle(First ? TaperLT1 : TaperLT2);
            m = TaperRun(R, b, First ? p1 : p2);
            B = (R + (First ? p1 : p2)) * t;
            break;
        }
        case Taper2: {
            const double R1 = Taper2Radius1, R2 = Taper2Radius2;
            p1 = Taper2Offset;
            const double g = CornerArcAngle(R1, R2, Taper2Offset2);
            p2 = (R2 - R1) * (1 - CosD(g));
            if (First) {
                m = TaperRun(R1, TaperAngle(Taper2LT), p1);
                B = (R1 + p1) * t;
            } else {
                m = (R2 - R1) * SinD(g);
                B = (R1 + p2) * t;
            }
            break;
        }
        case Ras3:
        case Aashto3: {
            const bool ras = QuarterType == Ras3;
            const double R1 = ras ? RasRadius1 : AashtoRadius1, R2 = ras ? RasRadius2 : AashtoRadius2,
                         R3 = ras ? RasRadius3 : AashtoRadius3;
            const double g1 = ras ? RasRadiusAngle1 : CornerArcAngle(R2, R1, AashtoOffset1);
            const double g3 = ras ? RasRadiusAngle3 : CornerArcAngle(R2, R3, AashtoOffset2);
            p1 = (R1 - R2) * (1 - CosD(g1));
            p2 = (R3 - R2) * (1 - CosD(g3));
            m = First ? (R1 - R2) * SinD(g1) : (R3 - R2) * SinD(g3);
            B = (R2 + (First ? p1 : p2)) * t;
            break;
        }
        case Ras4:
        case Taper3: {
            if (straight)
                return Undefined;
            // The same lengths as the access corner's with these values.
            double X = 0, Y = 0;
            // X and Y are only placeholders, and the last argument has no effect, since both types
            // return before NoAsymmetry is read.
            return TangentLengthAndOffsets(Delta, X, Y, First, false);
        }
        default:
            return Undefined;
    }
    const double D = Delta > 0 && !straight ? (p1 - p2) / sinD : 0;
    return First ? B + m - D : B + m + D;
}

}  // namespace vialtro
