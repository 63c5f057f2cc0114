/*
 * Turns a station on a transition into a plan point, an azimuth or a radius, and projects a plan
 * point back onto a station. Each of these measures from the tangent-side end: an entry counts
 * forwards from Kilopos, an exit backwards from Kilopos + Length. The transition routines give the
 * local shape, and the angles held by Vertex() place it in the plan.
 */
#include "geometry/cubic_element.h"

#include "document/field_stream.h"
#include "geometry/plane_geometry.h"
#include "geometry/transition_curve.h"

#include <cmath>

namespace vialtro {

using namespace transition_detail;

std::string TCubicElement::GetString() const { return "L = " + FixedText(L, 3); }

double TCubicElement::CalcKlothAngle(double s) const
{
    const TKorAngles a = Vertex().StoredAngles();
    const bool exit = ElementType == ElementCubicOut;
    // An exit is measured against the direction of travel, so its tangent angle counts the
    // opposite way. For a left exit with Delta 30 and tau 5, base is 210 and the result 210 - 5 +
    // 180 = 385, normalised to 25.
    double sign = LeftTurn() ? -1.0 : 1.0;
    if (!exit)
        sign = -sign;
    const double base = NormalizeAngle360((exit ? a.Delta : a.Alpha) + 180);
    const double x = TransitionXAtLength(s, R, L, ParabolaType);
    const double tau = TransitionAngle(x, A, R, ParabolaType);
    return NormalizeAngle360(base + sign * tau + (exit ? 180 : 0));
}

double TCubicElement::AxisKlothAngle(double CurKilo) const
{
    if (CurKilo < Kilopos || CurKilo > Kilopos + Length)
        return 0;
    // With Kilopos 100 and Length 40, station 110 lies at s = 10 on an entry and s = 30 on an
    // exit.
    return CalcKlothAngle(ElementType == ElementCubicOut ? Kilopos + Length - CurKilo : CurKilo - Kilopos);
}

double TCubicElement::AngleXYOfKiloPos(double KPos, double& x, double& y) const
{
    const bool exit = ElementType == ElementCubicOut;
    const double s = exit ? Kilopos + Length - KPos : KPos - Kilopos;
    const double u = TransitionXAtLength(s, R, L, ParabolaType);
    double v = 0.0;
    // Types 1 and 3 take their ordinate from L and R, the others from A alone.
    if (ParabolaType == 1 || ParabolaType == 3)
        TransitionYAtXRL(u, L, R, ParabolaType, v);
    else
        TransitionYAtX(u, A, ParabolaType, v);
    if (exit)
        PlaceExit(*this, Vertex().StoredAngles(), u, v, x, y);
    else
        PlaceEntry(*this, Vertex().StoredAngles(), u, v, x, y);
    return AxisKlothAngle(KPos);
}

double TCubicElement::RadiusAtKiloPos(double KPos) const
{
    // The radius is A^2 over the distance from the zero-curvature end: A = 100 at 50 m gives 200.
    // At that end -1 stands for a straight, which also avoids a division by zero.
    if (ElementType == ElementCubicOut)
        return KPos == EndKiloPos() ? -1.0 : A * A / (EndKiloPos() - KPos);
    return KPos == Kilopos ? -1.0 : A * A / (KPos - Kilopos);
}

bool TCubicElement::KmPosOfPoint(double XPoint, double YPoint, double& kmpos, double& dfromstreet) const
{
    if (!(L > 0))
        return false;
    const bool exit = ElementType == ElementCubicOut;
    double d0, d1;
    EndNormals(*this, *this, exit, Vertex().VertexPoint(), XPoint, YPoint, d0, d1);
    // The search is bounded like the clothoid's.
    if (exit)
        return TransitionStation(XPoint, YPoint, d0, d1, -Length, Kilopos + Length, true, 1000, kmpos, dfromstreet);
    return TransitionStation(XPoint, YPoint, d0, d1, Length, Kilopos, true, 1000, kmpos, dfromstreet);
}

void TCubicElement::Translate(double XOff, double YOff, double ZOff)
{
    TKorElement::Translate(XOff, YOff, ZOff);
    TranslateTransitionFields(XOff, YOff);
}

std::unique_ptr<TCloneable> TCubicElement::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TCubicElement>(aOwner);
}

void TCubicElement::AssignTo(TCloneable& clone) const
{
    TKorElement::AssignTo(clone);
    auto& c = static_cast<TCubicElement&>(clone);
    c.CopyTransitionFields(*this);
    c.ParabolaType = ParabolaType;
}

void TCubicElement::SaveOwnRecord(TStream& St) const
{
    SaveTransitionFields(St);
    TFieldWriter(St).Int32(ParabolaType);
}

void TCubicElement::LoadOwnRecord(TStream& St)
{
    // Reads must follow the order of SaveOwnRecord. ParabolaType is replaced only after a complete
    // read, so a short record leaves its value alone.
    if (!LoadTransitionFields(St))
        return;
    TFieldReader r(St);
    const int32_t type = r.Int32();
    if (r.Complete())
        ParabolaType = type;
}

}  // namespace vialtro
