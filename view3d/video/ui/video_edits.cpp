/*
 * Checks and reads the number edits of the video pages. Both the colouring and the reading go
 * through the same two parsers, so a text shown in black is exactly one that would be taken.
 */
#include "view3d/video/ui/video_edits.h"

#include <QLineEdit>
#include <QPalette>

#include <charconv>
#include <cmath>
#include <string>

namespace vialtro {

namespace {

// The whole text must be a number: "12a", " 5" and "+5" all fail. Value is written only on
// success.
bool ParseInteger(const QLineEdit& Edit, int32_t Min, int32_t Max, int32_t& Value)
{
    const std::string t = Edit.text().toStdString();
    int32_t v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || v < Min || v > Max)
        return false;
    Value = v;
    return true;
}

bool ParseFloat(const QLineEdit& Edit, double Min, double Max, double& Value)
{
    const std::string t = Edit.text().toStdString();
    double v = 0;
    // The fixed format stops "1e3" at the e, so it is refused; "inf" and "nan" do parse and need
    // the finite test.
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v) || v < Min || v > Max)
        return false;
    Value = v;
    return true;
}

void SetTextColour(QLineEdit& Edit, bool Valid)
{
    QPalette p = Edit.palette();
    p.setColor(QPalette::Text, Valid ? QColor(Qt::black) : QColor(Qt::gray));
    Edit.setPalette(p);
}

}  // namespace

void ValidateIntegerEdit(QLineEdit& Edit, int32_t Min, int32_t Max)
{
    int32_t v = 0;
    SetTextColour(Edit, ParseInteger(Edit, Min, Max, v));
}

void ValidateFloatEdit(QLineEdit& Edit, double Min, double Max)
{
    double v = 0;
    SetTextColour(Edit, ParseFloat(Edit, Min, Max, v));
}

void ReadIntegerEdit(const QLineEdit& Edit, int32_t Min, int32_t Max, int32_t& Value)
{
    ParseInteger(Edit, Min, Max, Value);
}

void ReadFloatEdit(const QLineEdit& Edit, double Min, double Max, double& Value)
{
    ParseFloat(Edit, Min, Max, Value);
}

}  // namespace vialtro
