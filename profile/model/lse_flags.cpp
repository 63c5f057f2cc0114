// The PI flag sizes of a profile and the drawing of its provisional grade
// line.
#include "core/translate.h"
#include "graphics/grx.h"
#include "graphics/measure_text.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "profile/model/profile_canvas.h"

#include <algorithm>
#include <cstdio>

namespace vialtro {

namespace {

double TextWidth(const std::string& text, const TLineHeader* style)
{
    if (!style)
        return 0;
    double w = 0, h = 0;
    MeasureText(text, style->AxisFont, polyra::vcTFontStyles{}, style->AxisFontSize, 100, w, h);
    return w;
}

std::string Fixed(double v, int precision, int decs)
{
    // Fixed notation with the style's decimals, as wide as the precision
    // allows.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decs, 0, precision), v);
    return buffer;
}

}  // namespace

void TLse::UpdateFlags()
{
    const TLineHeader* P1 = Printing.DefPrints.ByCode(1);
    if (Printing.NarrowFlags)
        FlagR = TextWidth("999.99", P1);
    else
        FlagR = std::max(TextWidth(TranslateText("H#Height#") + " = 999.99", P1),
                         TextWidth(TranslateText("Χ.Θ.") + " = 999+999.99", P1));
    FlagR /= 170;
    FlagRx = FlagR * Printing.PrintScaleX;
    FlagRy = FlagR * Printing.PrintScaleY;
    FlagLRLen = 0.01 * TextWidth(Fixed(33.333333333333336, 14, P1 ? P1->AxisDecs : 2), P1);
    FlagTopLen = (P1 ? P1->AxisFontSize : 0) * 0.098;
    TFlagLen = 0.01 * TextWidth("-(999+999.99)", Printing.DefPrints.ByCode(5));
    const TLineHeader* P0 = Printing.DefPrints.ByCode(0);
    DyLen = 0.01 * TextWidth(Fixed(99.88888888, 12, P0 ? P0->AxisDecs : 2), P0);
    TFlagLen += DyLen;
    for (const auto& line : PLines)
        for (const auto& pi : line->PIList)
            if (pi->Flag->_dy == Undefined)
                pi->Flag->_dy = TFlagLen * Printing.PrintScaleY + FlagRy;
}

void TLse::DrawPrePolyLine(TGrx* Grx)
{
    if (!PrePolyLine)
        return;
    UpdateFlags();
    TProfileCanvas& c = ProfileCanvas();
    const TPolyLine& pre = *PrePolyLine;
    c.PushState();
    c.SetLineType(0);
    const auto colour = [&c] { c.SetColor(0.3, 0.3, 0.6, 0.5); };
    if (pre.CurveProps.Visible) {
        colour();
        DrawCurveWithHandles(pre.Curve, Grx, colour);
    }
    if (pre.KoryfesProps.Visible) {
        colour();
        c.BeginStrip();
        for (const auto& pi : pre.PIList)
            c.Vertex(pi->x, pi->y);
        c.EndStrip();
        for (const auto& pi : pre.PIList)
            c.PointMarker(pi->x, pi->y, 4);
        const int item = Grx && Grx->CurrentItem() == &pre ? Grx->CurrentData.Item : -1;
        if (item >= 0 && item < pre.PIList.Count()) {
            c.SetColor(0.8, 0.8, 0, 1);
            c.PointMarker(pre.PIList[item]->x, pre.PIList[item]->y, 6);
        }
    }
    c.PopState();
}

}  // namespace vialtro
