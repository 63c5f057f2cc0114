// The value texts of the rows of a vertex's data table.
#include "road/road.h"

#include "document/prefs.h"
#include "document/project.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/cubic_element.h"
#include "road/road_pi.h"

#include <cmath>
#include <string>

namespace vialtro {

namespace {

// These defaults stand when the road has no project or the project has no preferences, so a table
// can still be written.
struct TTextPrefs {
    int LengthAcc = 2, AngleAcc = 3;
    bool Degrees = true;
};

TTextPrefs TextPrefsOf(const TRoad& road)
{
    TTextPrefs p;
    const TProject* project = road.Project();
    if (project && project->Prefs) {
        // The range 0 to 12 matches the 12 significant digits Number allows; a negative setting
        // becomes 0.
        p.LengthAcc = std::clamp(project->Prefs->PrnRoadLengthAcc, 0, 12);
        p.AngleAcc = std::clamp(project->Prefs->PrnRoadAngleAcc, 0, 12);
        p.Degrees = project->Prefs->PrnDegAngleUnits;
    }
    return p;
}

// Fixed notation with at most 12 significant digits: the decimals give way
// to the integer digits of large values.
std::string Number(double v, int decimals)
{
    // NaN and infinity are printed as zero, which also keeps them away from the logarithm and the
    // integer cast below.
    if (!std::isfinite(v))
        return FixedText(0, decimals);
    const double a = std::fabs(v);
    // Values below 1, zero included, count as one integer digit, so log10 never sees 0. For
    // 1234567890.5 with 4 decimals the logarithm is about 9.09, giving 10 integer digits and
    // leaving 2 decimals. From 13 integer digits on the difference is negative and is held at 0.
    const int intDigits = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 1;
    return FixedText(v, std::max(0, std::min(decimals, 12 - intDigits)));
}

// Picks the field by the element's runtime type. A dynamic_cast of null gives null, so a missing
// element ends at 0 like one of another type, and callers need no check of their own.
double R(const TKorElement* e)
{
    if (const auto* c = dynamic_cast<const TGeneralCycleElement*>(e))
        return c->R;
    if (const auto* t = dynamic_cast<const TTransitionFields*>(e))
        return t->R;
    return 0;
}

double A(const TKorElement* e)
{
    if (const auto* t = dynamic_cast<const TTransitionFields*>(e))
        return t->A;
    if (const auto* g = dynamic_cast<const TEggElement*>(e))
        return g->A;
    return 0;
}

// Works like R and A, but looks through three types.
double E(const TKorElement* e)
{
    if (const auto* t = dynamic_cast<const TTransitionFields*>(e))
        return t->e;
    if (const auto* s = dynamic_cast<const TCycleSideElement*>(e))
        return s->e;
    if (const auto* g = dynamic_cast<const TEggElement*>(e))
        return g->e;
    return 0;
}

// With these three a missing element counts as 0, also inside the differences the tables build:
// without an incoming element, End(out) - Start(in) is simply End(out).
double Len(const TKorElement* e) { return e ? e->Length : 0; }
double Start(const TKorElement* e) { return e ? e->Kilopos : 0; }
double End(const TKorElement* e) { return e ? e->EndKiloPos() : 0; }

// The distance of the egg clothoid's centre foot from a vertex.
double EggDistance(const TKorElement* e, const TRoadPI& pi)
{
    const auto* g = dynamic_cast<const TEggElement*>(e);
    return g ? std::hypot(g->XE0 - pi.X, g->YE0 - pi.Y) : 0;
}

}  // namespace

// Expects degrees whatever the preference is, and converts only for display.
std::string TRoad::AngleText(double Degrees) const
{
    const TTextPrefs p = TextPrefsOf(*this);
    if (p.Degrees)
        return Number(Degrees, p.AngleAcc) + "°";
    // The order of evaluation keeps this in floating point: 90 * 400 / 360 gives 100, whereas 400
    // / 360 taken first would be the integer 1.
    return Number(Degrees * 400 / 360, p.AngleAcc) + "g";
}

// Entry point that sends a row to the layout of the vertex's curve family. The family methods
// dereference iPI(iKor) unchecked and rely on the null test made here.
std::string TRoad::PIValueText(int iKor, int Row) const
{
    const TRoadPI* pi = iKor >= 0 ? iPI(iKor) : nullptr;
    if (!pi)
        return "0";
    switch (pi->KorType) {
    case KorClassic:
        return PIValueTextClassic(iKor, Row);
    case KorCubic:
        return PIValueTextCubic(iKor, Row);
    case KorKanistr:
        return PIValueTextBasket(iKor, Row);
    case KorEgg:
    // An auxiliary vertex goes the same way because its curve is stored at the vertex before it,
    // which PIValueTextEgg looks up.
    case KorAuxiliary:
    case KorTwoClassic:
    case KorTwoArcs:
        return PIValueTextEgg(iKor, Row);
    default:
        return "0";
    }
}

namespace {

// Rows 0 to 4, the same in every family; Beta as given (a basket curve
// passes the angle computed from its neighbours).
bool CommonRow(const TRoad& road, const TRoadPI& pi, int Row, double Beta, std::string& text)
{
    const int acc = TextPrefsOf(road).LengthAcc;
    switch (Row) {
    case 0:
        text = Number(pi.DesignSpeed, acc) + " km/h";
        return true;
    case 1:
        text = Number(pi.X, acc);
        return true;
    case 2:
        text = Number(pi.Y, acc);
        return true;
    case 3:
        text = road.AngleText(Beta);
        return true;
    case 4:
        // The supplement of the row above: a Beta of 150 degrees gives 30 here.
        text = road.AngleText(180 - Beta);
        return true;
    default:
        return false;
    }
}

}  // namespace

std::string TRoad::PIValueTextClassic(int iKor, int Row) const
{
    const TRoadPI& pi = *iPI(iKor);
    std::string text;
    // Rows 0 to 4 are finished here, so the switch below starts at 5.
    if (CommonRow(*this, pi, Row, pi.Beta, text))
        return text;
    const int acc = TextPrefsOf(*this).LengthAcc;
    const TKorElement* in = pi.Element(0);
    const TKorElement* arc = pi.Element(1);
    const TKorElement* out = pi.Element(2);
    double v = 0;
    switch (Row) {
    case 5: v = R(arc); break;
    case 6: v = pi.KKiloPos; break;
    case 7: v = pi.KDelta; break;
    case 8: v = End(out) - Start(in); break;
    case 9: v = Len(arc); break;
    case 10: v = Len(in); break;
    case 11: v = A(in); break;
    case 12: v = E(in); break;
    case 13: v = pi.KA; break;
    // Rows 14 and 15 measure back from KKiloPos, rows 20 and 21 forward from it, so elements on
    // their own side give positive values. With KKiloPos 500 and an incoming element from 430 to
    // 470 they show 70 and 30.
    case 14: v = pi.KKiloPos - Start(in); break;
    case 15: v = pi.KKiloPos - End(in); break;
    case 16: v = Len(out); break;
    case 17: v = A(out); break;
    case 18: v = E(out); break;
    case 19: v = pi.KAT; break;
    case 20: v = End(out) - pi.KKiloPos; break;
    case 21: v = Start(out) - pi.KKiloPos; break;
    // A row outside the layout gives an empty text, unlike the "0" of a missing vertex.
    default: return {};
    }
    return Number(v, acc);
}

// The classic layout serves here too, since R, A and E choose by element type and give 0 where
// nothing fits.
std::string TRoad::PIValueTextCubic(int iKor, int Row) const { return PIValueTextClassic(iKor, Row); }

std::string TRoad::PIValueTextBasket(int iKor, int Row) const
{
    const TRoadPI& pi = *iPI(iKor);
    // The angles from the neighbours, on copies: the vertex keeps its own.
    double alpha = 0, delta = 0, beta = pi.Beta, lamda = 0;
    // CommonRow reads beta in rows 3 and 4 only, so other rows skip the calculation.
    if (Row == 3 || Row == 4)
        GetKorAngles(iKor, alpha, delta, beta, lamda);
    std::string text;
    if (CommonRow(*this, pi, Row, beta, text))
        return text;
    const int acc = TextPrefsOf(*this).LengthAcc;
    const TKorElement* side1 = pi.Element(0);
    const TKorElement* mid = pi.Element(1);
    const TKorElement* side2 = pi.Element(2);
    // Angle rows return this text directly, because it already carries its unit and the angle
    // decimals; the other rows leave through Number with the length decimals.
    auto phi = [this](const TKorElement* e) { return AngleText(e ? e->f : 0); };
    double v = 0;
    switch (Row) {
    case 5: v = R(mid); break;
    case 6: return phi(mid);
    case 7: v = pi.KKiloPos; break;
    case 8: v = pi.KDelta; break;
    case 9: v = End(side2) - Start(side1); break;
    case 10: v = Len(mid); break;
    case 11: v = R(side1); break;
    case 12: return phi(side1);
    case 13: v = E(side1); break;
    case 14: v = Len(side1); break;
    case 15: v = pi.KA; break;
    case 16: v = R(side2); break;
    case 17: return phi(side2);
    case 18: v = E(side2); break;
    case 19: v = Len(side2); break;
    case 20: v = pi.KAT; break;
    default: return {};
    }
    return Number(v, acc);
}

std::string TRoad::PIValueTextEgg(int iKor, int Row) const
{
    const TRoadPI& pi = *iPI(iKor);
    std::string text;
    if (CommonRow(*this, pi, Row, pi.Beta, text))
        return text;
    const int acc = TextPrefsOf(*this).LengthAcc;
    // Rows 6 and 7 come from the vertex itself, so they are answered before the owner of the curve
    // is looked up, even for an auxiliary vertex at index 0.
    if (Row == 6)
        return Number(pi.KKiloPos, acc);
    if (Row == 7)
        return Number(pi.KDelta, acc);
    // One curve spans two vertices: the first holds the elements, and the auxiliary one after it
    // shows the same elements from its own side. At index 0 there is no vertex before it, and the
    // remaining rows stay empty.
    const bool second = pi.KorType == KorAuxiliary;
    const TRoadPI* first = second ? (iKor > 0 ? iPI(iKor - 1) : nullptr) : &pi;
    if (!first)
        return {};
    const TKorElement* in = first->Element(0);
    const TKorElement* arc1 = first->Element(1);
    const TKorElement* egg = first->Element(2);
    // The counts are tested before indexing; an element that isn't there stays null and reads as
    // 0.
    const TKorElement* arc2 = first->ElementCount() >= 2 ? first->Element(-2) : nullptr;
    const TKorElement* out = first->ElementCount() >= 1 ? first->Element(-1) : nullptr;
    const bool twoArcs = first->KorType == KorTwoClassic;
    double v = 0;
    if (!second) {
        switch (Row) {
        case 5: v = R(arc1); break;
        case 8: v = End(out) - Start(in); break;
        // For KorTwoClassic both vertices show the sum of the arcs, otherwise each shows its own.
        // Arcs of 80 and 50 give 130 on both, or 80 here and 50 at the auxiliary vertex.
        case 9: v = Len(arc1) + (twoArcs ? Len(arc2) : 0); break;
        case 10: v = Len(in); break;
        case 11: v = A(in); break;
        case 12: v = E(in); break;
        case 13: v = pi.KA; break;
        case 14: v = Len(egg); break;
        case 15: v = A(egg); break;
        case 16: v = E(egg); break;
        // Measured from the vertex being shown, as in row 13 of the other branch, so the two
        // vertices can give different distances to the same point.
        case 17: v = EggDistance(egg, pi); break;
        default: return {};
        }
    } else {
        switch (Row) {
        case 5: v = R(arc2); break;
        case 8: v = End(out) - Start(in); break;
        case 9: v = twoArcs ? Len(arc1) + Len(arc2) : Len(arc2); break;
        // The egg element takes rows 10 to 12 here and the outgoing one 14 to 16, the reverse of
        // the first vertex, where the incoming element comes before the egg.
        case 10: v = Len(egg); break;
        case 11: v = A(egg); break;
        case 12: v = E(egg); break;
        case 13: v = EggDistance(egg, pi); break;
        case 14: v = Len(out); break;
        case 15: v = A(out); break;
        case 16: v = E(out); break;
        // Taken from the first vertex, not from the auxiliary one, whereas row 13 above reads KA
        // from the vertex shown.
        case 17: v = first->KAT; break;
        default: return {};
        }
    }
    return Number(v, acc);
}

}  // namespace vialtro
