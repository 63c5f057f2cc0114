#include "app/start_page_button.h"

#include "app/start_page_drawing.h"
#include "engine/immediate_2d.h"

#include <cmath>
#include <numbers>

namespace vialtro::welcome {

using namespace polyra;

namespace {

struct TPair {
    TRgba Top, Bottom;
};

TPair PresetColors(TStartPageButton::TPreset Preset, bool Hot)
{
    switch (Preset) {
    case TStartPageButton::Grey: return {{0.75f, 0.75f, 0.75f, 1}, {0.5f, 0.5f, 0.5f, 1}};
    case TStartPageButton::Orange:
        return Hot ? TPair{{1, 0.625f, 0.25f, 1}, {0.625f, 0.25f, 0.25f, 1}}
                   : TPair{{1, 0.75f, 0.25f, 1}, {1, 0.5f, 0, 1}};
    case TStartPageButton::Blue: return {{0.25f, 0.625f, 1, 1}, {0, 0.25f, 0.75f, 1}};
    }
    return {};
}

// A rounded rectangle as a polygon of quarter circles.
void RoundRect(double X1, double Y1, double X2, double Y2, double R)
{
    R = std::fmin(R, std::fmin((X2 - X1) / 2, (Y2 - Y1) / 2));
    const int steps = 8;
    vcBegin(vcpmPolygonFilled);
    auto corner = [&](double CX, double CY, double A0) {
        for (int i = 0; i <= steps; ++i) {
            const double a = A0 + i * (std::numbers::pi / 2) / steps;
            vcVertex2(CX + R * std::cos(a), CY + R * std::sin(a));
        }
    };
    corner(X2 - R, Y2 - R, 0);
    corner(X1 + R, Y2 - R, std::numbers::pi / 2);
    corner(X1 + R, Y1 + R, std::numbers::pi);
    corner(X2 - R, Y1 + R, 3 * std::numbers::pi / 2);
    vcEnd();
}

}  // namespace

TStartPageButton::TStartPageButton(int32_t AWidth, int32_t AHeight, int32_t ARadius, double AScale,
                                   TPreset AEnabledPreset, TContent AContent)
    : Width(AWidth), Height(AHeight), FRadius(ARadius), FScale(AScale), FEnabled(AEnabledPreset), FContent(AContent)
{
}

TStartPageButton::~TStartPageButton() = default;

int32_t TStartPageButton::TotalWidth() const { return Width + static_cast<int32_t>(std::lround(4 * FScale)); }
int32_t TStartPageButton::TotalHeight() const { return Height + static_cast<int32_t>(std::lround(4 * FScale)); }

void TStartPageButton::Render()
{
    const double x1 = X, y1 = Y, x2 = X + Width, y2 = Y + Height;
    const double shadow = std::lround(4 * FScale);
    vcSetColor4f(0, 0, 0, 0.2f);
    RoundRect(x1 + shadow, y1 + shadow, x2 + shadow, y2 + shadow, FRadius);
    const TPair c = State == Disabled ? PresetColors(Grey, false) : PresetColors(FEnabled, State == Hot);
    vcSetColor4f(c.Bottom.R, c.Bottom.G, c.Bottom.B, 1);
    RoundRect(x1, y1, x2, y2, FRadius);
    vcSetColor4f(c.Top.R, c.Top.G, c.Top.B, 1);
    RoundRect(x1 + 1, y1 + 1, x2 - 1, y1 + Height / 2.0, FRadius * 0.75);
    vcSetColor4f(1, 1, 1, 0.25f);
    RoundRect(x1 + FRadius / 2.0, y1 + 2, x2 - FRadius / 2.0, y1 + Height / 3.0, FRadius / 2.0);

    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    vcSetColor4f(1, 1, 1, 0.9f);
    switch (FContent) {
    case Text: {
        TTextStyle style;
        style.Height = std::lround(TextSize * FScale);
        style.Bold = true;
        style.Alignment = vcalCenter;
        style.Color = {1, 1, 1, 1};
        DrawText(cx, cy, Caption, style);
        break;
    }
    case ArrowRight: {
        const double h = Height * 0.25, w = Height * 0.3;
        vcBegin(vcpmPolygonFilled);
        vcVertex2(cx - w, cy - h / 2);
        vcVertex2(cx, cy - h / 2);
        vcVertex2(cx, cy - h);
        vcVertex2(cx + w, cy);
        vcVertex2(cx, cy + h);
        vcVertex2(cx, cy + h / 2);
        vcVertex2(cx - w, cy + h / 2);
        vcEnd();
        break;
    }
    case SmallArrowLeft:
    case SmallArrowRight: {
        const double s = FContent == SmallArrowLeft ? -1 : 1, w = Width * 0.25;
        vcBegin(vcpmPolygonFilled);
        vcVertex2(cx - s * w, cy - 2 * w);
        vcVertex2(cx + s * w, cy);
        vcVertex2(cx - s * w, cy + 2 * w);
        vcEnd();
        break;
    }
    }
}

}  // namespace vialtro::welcome
