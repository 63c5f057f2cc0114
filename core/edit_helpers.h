#pragma once
// Moving numbers between dialog fields and variables in one fixed way: the
// program's number format ("." as the decimal separator whatever the
// locale), trailing zeros removed on display, and 0 for a field that does not
// hold a number. Angles are shown in degrees or in gon (400 to the full
// turn) while the model keeps degrees.
//
// A field is anything that has a text: the windows hand their edit boxes and
// labels in through TTextControl.
#include <string>
#include <string_view>

namespace vialtro {

class TTextControl {
public:
    virtual ~TTextControl() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

inline constexpr double DegreesToGon = 1.1111111111111112;
inline constexpr double GonToDegrees = 0.9;

// The text of x in fixed notation with 12 significant digits and digits
// decimals (digits >= 1), trailing zeros trimmed: 2.5, 0, 1234.568 for
// 1234.5678 and 3 decimals. Values of 1e12 and beyond, which fixed notation
// cannot show in 12 digits, are written with an exponent (1.00000000000E+15).
void FloatToEdit(TTextControl& edit, double x);
void FloatToEditDigits(TTextControl& edit, double x, int digits);
void TextToEdit(TTextControl& edit, const std::string& text);
void IntToEdit(TTextControl& edit, int i);
// The angle with 4 decimals, trailing zeros trimmed, in gon when gon is set.
// When label is given, every " (°)" and " (gon)" (letter case ignored) is
// removed from its text and the suffix of the unit shown appended.
void AngleToEdit(TTextControl& edit, double degrees, bool gon, TTextControl* label = nullptr);

// The text read as a number (leading blanks allowed); 0 when it is not one.
void EditToFloat(const TTextControl& edit, double& x);
// The same, converted from gon when gon is set.
void EditToAngle(const TTextControl& edit, double& degrees, bool gon);
std::string EditToText(const TTextControl& edit);
void EditToInt(const TTextControl& edit, int& i);

// Removes the trailing zero digits of a fixed-point number and then the
// point when nothing follows it: 12.500 gives 12.5, 3.000 gives 3. A text
// without a point, or with an exponent, is returned as it is (100 stays 100).
std::string TrimFixedZeros(std::string_view s);

}  // namespace vialtro
