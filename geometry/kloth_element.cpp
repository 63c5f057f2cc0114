/*
 * Converts a station on a clothoid into a plan point, azimuth and radius, and a plan point back
 * into station and offset. Arc length counts from the tangent-side end, where curvature is zero:
 * the start of an entry clothoid but the end of an exit one, so exit branches run against the
 * stations. Going forward, LocalXY yields (u, v), which PlacementFrame puts into the plan, while
 * CalcKlothAngle finds the azimuth separately. Going back, KmPosOfPoint measures the point against
 * both end normals, which rely on the joined arc's centre moving with the element.
 */
#include "geometry/kloth_element.h"

#include "geometry/clothoid.h"
#include "geometry/element_fields.h"
#include "geometry/plane_geometry.h"

#include <cmath>

namespace vialtro {

using namespace element_fields;

// The clothoid's tangent angle s^2 / (2 A^2) in degrees is s^2 / A^2 times this.
constexpr double HalfDegPerRad = 28.64788975654116;

// Position in the list is all that pairs a value with its field, so this order and the one in
// LoadTransitionFields must change together.
void TTransitionFields::SaveTransitionFields(TStream& St) const
{
    Write(St, {R, L, e, A, XO, YO, XE0, YE0, XE, YE, M, MT});
}

bool TTransitionFields::LoadTransitionFields(TStream& St)
{
    return Read(St, {&R, &L, &e, &A, &XO, &YO, &XE0, &YE0, &XE, &YE, &M, &MT});
}

// Only plan coordinates shift; R, L, e, A, M and MT are lengths and stay valid after a move.
void TTransitionFields::TranslateTransitionFields(double XOff, double YOff)
{
    XO += XOff;
    YO += YOff;
    XE0 += XOff;
    YE0 += YOff;
    XE += XOff;
    YE += YOff;
}

namespace transition_detail {

// Both normals point from the curve towards the centre's side, for left and right turns alike. On
// the exit the tangent is taken backwards, from the end to T, which is why its quarter turn has
// the opposite sign to the entry's.
void EndNormals(const TKorElement& el, const TTransitionFields& t, bool exit, TRealPoint T, double px, double py,
                double& d0, double& d1)
{
    const bool left = el.LeftTurn();
    if (!exit) {
        const TRealPoint v = el.Vertex().VertexPoint();
        const double dir = AngleOfVector(v.xi - el.X1, v.yi - el.Y1) + (left ? 90 : -90);
        d0 = SignedDistToDirection(el.X1, el.Y1, dir, px, py);
        d1 = SignedDistToLineXY(el.X2, el.Y2, t.XO, t.YO, px, py);
    } else {
        const double dir = AngleOfVector(T.xi - el.X2, T.yi - el.Y2) + (left ? -90 : 90);
        d0 = SignedDistToDirection(el.X2, el.Y2, dir, px, py);
        d1 = SignedDistToLineXY(el.X1, el.Y1, t.XO, t.YO, px, py);
    }
}

namespace {

TTransitionFrame Frame(double x, double y, double a, double b)
{
    TTransitionFrame f;
    f.X = x;
    f.Y = y;
    f.CosU = std::cos(a);
    f.SinU = std::sin(a);
    f.CosV = std::cos(b);
    f.SinV = std::sin(b);
    return f;
}

}  // namespace

TTransitionFrame EntryFrame(const TKorElement& e, const TKorAngles& an)
{
    const double a = DegToRad(an.Alpha) + M_PI;
    const double b = DegToRad(an.Alpha) + TurnDirection(an.Lamda, an.Alpha) * M_PI / 2;
    return Frame(e.X1, e.Y1, a, b);
}

TTransitionFrame ExitFrame(const TKorElement& e, const TKorAngles& an)
{
    // With t at 1 or -1, u points against Delta either way; the sign of t only decides to which
    // side v points.
    const int t = TurnDirection(an.Delta, an.Lamda);
    const double a = DegToRad(an.Delta) - t * M_PI;
    const double b = DegToRad(an.Delta) - t * M_PI / 2;
    return Frame(e.X2, e.Y2, a, b);
}

void PlaceEntry(const TKorElement& e, const TKorAngles& an, double u, double v, double& x, double& y)
{
    EntryFrame(e, an).Place(u, v, x, y);
}

void PlaceExit(const TKorElement& e, const TKorAngles& an, double u, double v, double& x, double& y)
{
    ExitFrame(e, an).Place(u, v, x, y);
}

}  // namespace transition_detail

using namespace transition_detail;

std::string TKlothElement::GetString() const { return "L = " + FixedText(L, 3); }

// Serves the placement only; CalcKlothAngle picks its exit Delta by its own test of the vertex
// kind.
TKorAngles TKlothElement::ExitAngles() const
{
    return Vertex().VertexKorType() == 1 ? Vertex().StoredAngles() : Vertex().NextVertexAngles();
}

double TKlothElement::CalcKlothAngle(double s) const
{
    const TElementVertex& v = Vertex();
    const TKorAngles a = v.StoredAngles();
    const int kor = v.VertexKorType();
    const double exitDelta = (kor == 20 || kor == 22 || kor == 23) ? v.NextVertexDelta() : a.Delta;
    const bool exit = ElementType == ElementKlothOut;
    const double base = exit ? NormalizeAngle360(exitDelta + 180) : NormalizeAngle360(a.Alpha + 180);
    // With A zero the formula below would divide zero by zero, so a placeholder answers the plain
    // tangent direction.
    if (Placeholder())
        return NormalizeAngle360(base + (exit ? 180 : 0));
    // Azimuth grows along the stations in a left turn. On the exit s runs backwards, so the sign
    // flips.
    double sign = LeftTurn() ? -1.0 : 1.0;
    if (!exit)
        sign = -sign;
    // With A = 100 and s = 50 the tangent turns by 0.25 * 28.648 = 7.16 degrees. At s = 0 the
    // result is Alpha + 180 on the entry and Delta on the exit.
    return NormalizeAngle360(base + sign * s * s / (A * A) * HalfDegPerRad + (exit ? 180 : 0));
}

double TKlothElement::AxisKlothAngle(double CurKilo) const
{
    // A placeholder covers a single station, so rounding could miss it; stations within 1e-8 are
    // pulled onto it.
    if (Placeholder()) {
        if (CurKilo < Kilopos && CurKilo >= Kilopos - 1e-8)
            CurKilo = Kilopos;
        else if (CurKilo > Kilopos + Length && CurKilo <= Kilopos + Length + 1e-8)
            CurKilo = Kilopos + Length;
    }
    if (CurKilo < Kilopos || CurKilo > Kilopos + Length)
        return 0;
    return CalcKlothAngle(ElementType == ElementKlothOut ? Kilopos + Length - CurKilo : CurKilo - Kilopos);
}

TTransitionFrame TKlothElement::PlacementFrame() const
{
    return ElementType == ElementKlothOut ? ExitFrame(*this, ExitAngles()) : EntryFrame(*this, Vertex().StoredAngles());
}

void TKlothElement::LocalXY(double KPos, double& u, double& v) const
{
    if (ElementType == ElementKlothOut)
        KlothXY(Length + Kilopos - KPos, A, u, v);
    else
        KlothXY(KPos - Kilopos, A, u, v);
}

// x and y are set even for a station outside the element, where the returned azimuth is 0.
double TKlothElement::AngleXYOfKiloPos(double KPos, double& x, double& y) const
{
    double u, v;
    LocalXY(KPos, u, v);
    PlacementFrame().Place(u, v, x, y);
    return AxisKlothAngle(KPos);
}

double TKlothElement::RadiusAtKiloPos(double KPos) const
{
    // A = 100 and s = 50 give 200; at the tangent-side end the radius is infinite, reported as -1.
    const double s = ElementType == ElementKlothOut ? EndKiloPos() - KPos : KPos - Kilopos;
    return std::fabs(s) < 1e-8 ? -1.0 : A * A / s;
}

bool TKlothElement::KmPosOfPoint(double XPoint, double YPoint, double& kmpos, double& dfromstreet) const
{
    if (!(L > 0))
        return false;
    const bool left = LeftTurn();
    const bool exit = ElementType == ElementKlothOut;
    const int kor = Vertex().VertexKorType();
    TRealPoint T = Vertex().VertexPoint();
    if (exit && (kor == 20 || kor == 22 || kor == 23 || kor == 25))
        T = {XZ2, YZ2};
    double d0, d1;
    EndNormals(*this, *this, exit, T, XPoint, YPoint, d0, d1);
    if (!exit) {
        // A point on an end normal belongs to that end's station, so only its offset from the
        // tangent there remains to be measured.
        if (std::fabs(d0) < 1e-6) {
            const TRealPoint v = Vertex().VertexPoint();
            kmpos = Kilopos;
            dfromstreet = SignedDistToLineXY(X1, Y1, v.xi, v.yi, XPoint, YPoint);
            return true;
        }
        if (std::fabs(d1) < 1e-6) {
            kmpos = Kilopos + Length;
            // The centre lies square to the tangent, so a quarter turn from its bearing gives the
            // direction of rising stations.
            dfromstreet = SignedDistToDirection(X2, Y2, AngleOfVector(XO - X2, YO - Y2) + (left ? -90 : 90), XPoint,
                                                YPoint);
            return true;
        }
        return TransitionStation(XPoint, YPoint, d0, d1, L, Kilopos, true, 1000, kmpos, dfromstreet);
    }
    if (std::fabs(d0) < 1e-9) {
        kmpos = Kilopos + Length;
        dfromstreet = SignedDistToLineXY(T.xi, T.yi, X2, Y2, XPoint, YPoint);
        return true;
    }
    if (std::fabs(d1) < 1e-6) {
        kmpos = Kilopos;
        dfromstreet =
            SignedDistToDirection(X1, Y1, AngleOfVector(XO - X1, YO - Y1) + (left ? -90 : 90), XPoint, YPoint);
        return true;
    }
    // The negative length goes with the end station as origin, since the exit is measured
    // backwards.
    return TransitionStation(XPoint, YPoint, d0, d1, -L, Kilopos + Length, true, 1000, kmpos, dfromstreet);
}

void TKlothElement::Translate(double XOff, double YOff, double ZOff)
{
    TKorElement::Translate(XOff, YOff, ZOff);
    // Without this the centre would stay behind and KmPosOfPoint would measure against a stale
    // normal.
    TranslateTransitionFields(XOff, YOff);
}

std::unique_ptr<TCloneable> TKlothElement::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TKlothElement>(aOwner);
}

void TKlothElement::AssignTo(TCloneable& clone) const
{
    TKorElement::AssignTo(clone);
    // The cast requires the clone to be a TKlothElement, which is what NewClone creates.
    static_cast<TKlothElement&>(clone).CopyTransitionFields(*this);
}

}  // namespace vialtro
