#include "properties/kloth_form_model.h"

#include "core/translate.h"
#include "geometry/clothoid.h"
#include "geometry/transition_curve.h"
#include "graphics/drawing_kloth.h"
#include "properties/value_kinds.h"

#include <cmath>

namespace vialtro {

namespace {

double ReadNumber(const std::string& text)
{
    double v = 0;
    return ParseReal(text, v) ? v : 0;
}

std::string F6(double v) { return FormatFixed(v, 6); }
std::string F4(double v) { return FormatFixed(v, 4); }

}  // namespace

std::string TKlothFormModel::InfiniteText() { return TranslateText("Άπειρη"); }

double TKlothFormModel::ShiftOf() const
{
    return Cubic ? TransitionShiftOf(A, R, CubicAccuracy) : KlothShiftOf(A, R);
}

void TKlothFormModel::StartLength()
{
    if (R1 <= 0)
        return;
    if (R1 > 1e100)
        L1 = 0;
    else
        L1 = Type4() ? std::sqrt(A * A * A / R1) : A * A / R1;
}

void TKlothFormModel::CommonTexts()
{
    ed_L1 = F4(L1);
    if (Cubic) {
        ed_LCurve = F4(TransitionLengthAtXR(L, R, CubicAccuracy));
        ed_tAngle = F4(TransitionAngle(L, A, R, CubicAccuracy));
    } else {
        ed_tAngle = F4(L / (2 * R) * 57.29577951308232);
    }
}

void TKlothFormModel::CalcFromParameter()
{
    if (!(R > 0))
        return;
    L = Type4() ? std::sqrt(A * A * A / R) : A * A / R;
    e = ShiftOf();
    StartLength();
    if (Cubic)
        LL = TransitionLengthAtXR(L, R, CubicAccuracy);
    ed_LA = F6(L);
    ed_EA = F6(e);
    CommonTexts();
}

void TKlothFormModel::CalcFromLength()
{
    if (!(R > 0))
        return;
    A = Type4() ? std::cbrt(L * L * R) : std::sqrt(L * R);
    e = ShiftOf();
    StartLength();
    if (Cubic)
        LL = TransitionLengthAtXR(L, R, CubicAccuracy);
    ed_AL = F6(A);
    ed_EL = F6(e);
    CommonTexts();
}

void TKlothFormModel::CalcFromShift()
{
    if (!(R > 0))
        return;
    L = Cubic ? TransitionLengthFromShift(e, R, CubicAccuracy) : KlothLengthFromShift(e, R);
    A = Type4() ? std::cbrt(L * L * R) : std::sqrt(L * R);
    StartLength();
    if (Cubic)
        LL = TransitionLengthAtXR(L, R, CubicAccuracy);
    ed_AE = F6(A);
    ed_LE = F6(L);
    CommonTexts();
}

void TKlothFormModel::CalcFromCurveLength()
{
    if (!(R > 0))
        return;
    const double x = TransitionXAtLengthR(LL, R, CubicAccuracy, ParabLengthAccurate);
    // No parabola of the type has that curve length on R: the curve and the
    // texts stay as they were.
    if (!std::isfinite(x))
        return;
    L = x;
    A = Type4() ? std::cbrt(L * L * R) : std::sqrt(L * R);
    e = ShiftOf();
    StartLength();
    ed_LLL = F6(L);
    ed_eLL = F6(e);
    CommonTexts();
}

void TKlothFormModel::CalcActivePage()
{
    switch (ActivePage) {
    case 0: CalcFromParameter(); break;
    case 1: CalcFromLength(); break;
    case 2: CalcFromShift(); break;
    case 3: CalcFromCurveLength(); break;
    default: break;
    }
}

void TKlothFormModel::InputChanged(int32_t page, const std::string& text)
{
    switch (page) {
    case 0: ed_A = text; break;
    case 1: ed_L = text; break;
    case 2: ed_e = text; break;
    case 3: ed_LL = text; break;
    default: return;
    }
    if (FillingForm)
        return;
    const double v = ReadNumber(text);
    switch (page) {
    case 0: A = v; break;
    case 1: L = v; break;
    case 2: e = v; break;
    case 3: LL = v; break;
    default: break;
    }
    R = ReadNumber(ed_R);
    switch (page) {
    case 0: CalcFromParameter(); break;
    case 1: CalcFromLength(); break;
    case 2: CalcFromShift(); break;
    case 3: CalcFromCurveLength(); break;
    default: break;
    }
}

void TKlothFormModel::RChanged(const std::string& text)
{
    ed_R = text;
    if (FillingForm)
        return;
    R = ReadNumber(text);
    CalcActivePage();
}

void TKlothFormModel::R1Changed(const std::string& text)
{
    ed_R1 = text;
    if (FillingForm)
        return;
    if (CheckBox1) {
        R1 = std::numeric_limits<double>::infinity();
    } else {
        R1 = ReadNumber(text);
        FLastR1 = R1;
    }
    CalcActivePage();
}

void TKlothFormModel::CheckBoxClicked(bool checked)
{
    CheckBox1 = checked;
    R1Enabled = !checked;
    // Setting the edit's text raises its change as the user's typing does.
    if (checked)
        R1Changed(InfiniteText());
    else
        R1Changed(F6(std::isfinite(R1) && R1 <= 1e100 ? R1 : FLastR1));
}

void TKlothFormModel::PageChanged(int32_t page)
{
    ActivePage = page;
    CalcActivePage();
    switch (page) {
    case 0: ed_A = F6(A); break;
    case 1: ed_L = F6(L); break;
    case 2: ed_e = F6(e); break;
    case 3: ed_LL = F6(LL); break;
    default: break;
    }
}

void TKlothFormModel::FillFormFromKloth(const TDrawingKloth& item, bool parabLengthAccurate)
{
    FillingForm = true;
    L = item.L2;
    A = item.A;
    R = item.R2;
    R1 = item.R1;
    Cubic = item.Cubic;
    CubicAccuracy = item.CubicAccuracy;
    ParabLengthAccurate = parabLengthAccurate;
    if (Cubic) {
        LL = TransitionLengthAtXR(L, R, CubicAccuracy);
        e = TransitionShiftOf(A, R, CubicAccuracy);
    } else {
        e = KlothShiftOf(A, R);
    }
    L1 = item.L1;
    if (R1 > 1e100) {
        CheckBox1 = true;
        R1Enabled = false;
        ed_R1 = InfiniteText();
    } else {
        CheckBox1 = false;
        R1Enabled = true;
        FLastR1 = R1;
        ed_R1 = F6(R1);
    }
    ed_R = F6(R);
    ed_A = F6(A);
    ed_L = F6(L);
    ed_e = F6(e);
    if (Cubic)
        ed_LL = F6(LL);
    CalcActivePage();
    SetCaptions();
    FillingForm = false;
}

void TKlothFormModel::SetCaptions()
{
    const auto t = [](const char* s) { return TranslateText(s); };
    if (Cubic) {
        Caption = t("Ιδιότητες Κυβικής Παραβολής");
        TabCaptions = {"A --> X, ε, L", "X --> A, ε, L", "ε --> A, X, L", "L --> A, X, ε"};
        TabSheetCVisible = true;
        StaticText1 = StaticText6 = StaticText12 = t("Προβολή (X)") + "   ";
        StaticText7 = t("Προβολή Αρχής (X)");
        LabelL = t("Προβολή (X)") + "     ";
        LCurveVisible = true;
    } else {
        Caption = t("Ιδιότητες Κλωθοειδούς");
        TabCaptions = {"A --> L, ε", "L --> A, ε", "ε --> A, L", "L --> A, X, ε"};
        TabSheetCVisible = false;
        StaticText1 = StaticText12 = t("Τελικό  Μήκος (L)");
        StaticText6 = t("Τελικό  Μήκος (L)") + " ";
        StaticText7 = t("Αρχικό  Μήκος (L)");
        LabelL = t("Τελικό  Μήκος (L)");
        LCurveVisible = false;
    }
}

void TKlothFormModel::FillKlothFromForm(TDrawingKloth& item) const
{
    item.R1 = R1;
    item.R2 = R;
    item.A = A;
    item.L2 = L;
    item.L1 = L1;
    item.Recalc();
}

}  // namespace vialtro
