#pragma once
// A checked formatter for user texts with placeholders in the program's
// format syntax: "%" [index ":"] ["-"] [width] ["." precision] type, with the
// types d (integer), u (unsigned), x (hexadecimal), e, f, g, n, m (reals) and
// s (text), "*" for a width or precision taken from an integer argument, and
// "%%" for a percent sign. Reals always use "." as the decimal point.
//
// Translated texts are data, so a placeholder that has no argument, or an
// argument of the wrong kind, must never reach a raw formatting routine:
// FormatText answers nothing instead, and the caller decides what to show.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vialtro {

// One argument of a formatted text: an integer, a real or a text.
class TFormatArg {
public:
    enum class TKind { Integer, Real, Text };

    TFormatArg(int v) : FKind(TKind::Integer), FInteger(v) {}
    TFormatArg(long v) : FKind(TKind::Integer), FInteger(v) {}
    TFormatArg(long long v) : FKind(TKind::Integer), FInteger(v) {}
    TFormatArg(unsigned v) : FKind(TKind::Integer), FInteger(v) {}
    TFormatArg(unsigned long v) : FKind(TKind::Integer), FInteger(static_cast<long long>(v)) {}
    TFormatArg(unsigned long long v) : FKind(TKind::Integer), FInteger(static_cast<long long>(v)) {}
    TFormatArg(double v) : FKind(TKind::Real), FReal(v) {}
    TFormatArg(const char* v) : FKind(TKind::Text), FText(v) {}
    TFormatArg(std::string_view v) : FKind(TKind::Text), FText(v) {}
    TFormatArg(const std::string& v) : FKind(TKind::Text), FText(v) {}

    TKind Kind() const { return FKind; }
    long long Integer() const { return FInteger; }
    double Real() const { return FReal; }
    std::string_view Text() const { return FText; }

private:
    TKind FKind;
    long long FInteger = 0;
    double FReal = 0.0;
    std::string_view FText;  // the caller's text lives for the whole call
};

// The text with its placeholders filled, or nothing when a placeholder is
// malformed, refers to a missing argument or to an argument of another kind.
// When `used` is given, bit i is set for each argument i (of the first 64)
// that a placeholder or a "*" took.
std::optional<std::string> FormatText(std::string_view format, std::span<const TFormatArg> args,
                                      uint64_t* used = nullptr);

// A number's text that reads zero ("-0", "-0.00") loses its minus: a value
// that rounds to zero is shown and written as zero. Other texts are left.
void DropNegativeZeroSign(std::string& text);

// v in fixed notation with the decimals (0 to 18; "." always), a value that
// rounds to zero without a sign.
std::string FixedDecimalsText(double v, int decimals);

}  // namespace vialtro
