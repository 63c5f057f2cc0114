#pragma once
// The clothoid dialog's values and texts without its widgets: a drawing
// clothoid or cubic parabola entered by its end radius, its start radius
// (or infinity) and one of four quantities, one per page (0 from A, 1 from
// L, 2 from the shift, 3 from the curve length, parabolas only); the others
// are computed live. Each text member is the text of the control of that
// name; the dialog mirrors them. A text that is not a number reads as 0;
// with R <= 0 nothing is computed and the texts stay.
#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace vialtro {

class TDrawingKloth;

class TKlothFormModel {
public:
    // From the item before showing; ParabLengthAccurate is the project's
    // preference. Runs the active page's computation and sets the captions.
    void FillFormFromKloth(const TDrawingKloth& item, bool parabLengthAccurate);
    // After OK: R1, R2, A, L2 and L1 into the item, which recomputes.
    void FillKlothFromForm(TDrawingKloth& item) const;

    void CalcFromParameter();
    void CalcFromLength();
    void CalcFromShift();
    void CalcFromCurveLength();
    void CalcActivePage();

    // ---- events ----
    // The page's input edit changed (ed_A, ed_L, ed_e, ed_LL by page).
    void InputChanged(int32_t page, const std::string& text);
    void RChanged(const std::string& text);
    void R1Changed(const std::string& text);
    void CheckBoxClicked(bool checked);
    void PageChanged(int32_t page);

    static std::string InfiniteText();

    double L1 = 0, A = 0, L = 0, R = 0, e = 0;
    double R1 = std::numeric_limits<double>::infinity();
    double LL = 0;
    int32_t CubicAccuracy = 0;
    bool ParabLengthAccurate = true;
    bool FillingForm = false;
    bool Cubic = false;

    int32_t ActivePage = 0;
    bool CheckBox1 = false;
    bool R1Enabled = true;
    std::string ed_R, ed_R1, ed_A, ed_L, ed_e, ed_LL;
    std::string ed_LA, ed_EA, ed_AL, ed_EL, ed_AE, ed_LE, ed_LLL, ed_eLL;
    std::string ed_L1, ed_tAngle, ed_LCurve;

    // ---- captions of the mode ----
    std::string Caption;
    std::array<std::string, 4> TabCaptions;
    bool TabSheetCVisible = false;
    std::string StaticText1, StaticText6, StaticText12, StaticText7, LabelL;
    bool LCurveVisible = false;

private:
    bool Type4() const { return Cubic && CubicAccuracy == 4; }
    double ShiftOf() const;
    void StartLength();
    void CommonTexts();
    void SetCaptions();
    // The last finite start radius, shown when the box is unticked.
    double FLastR1 = 0;
};

}  // namespace vialtro
