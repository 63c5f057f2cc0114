#include "graphics/drawable_panel.h"

#include "graphics/grx.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

void FillRect(double x1, double y1, double x2, double y2)
{
    vcBegin(vcpmPolygonFilled);
    vcVertex2(x1, y1);
    vcVertex2(x2, y1);
    vcVertex2(x2, y2);
    vcVertex2(x1, y2);
    vcEnd();
}

}  // namespace

TDrawablePanel::TDrawablePanel(TGrx* ARenderer) : Renderer(ARenderer)
{
    DPIScale = ARenderer ? ARenderer->DPIScale : 1;
    TDrawablePanel::SetDefaults();
}

void TDrawablePanel::SetDefaults()
{
    const double s = DPIScale;
    TitleBorder = 8 * s;
    TitleSize = 16;
    SubtitleSize = 8;
    MinWidth = 128 * s;
    WidthBorder = 8 * s;
    WidthSlack = 64 * s;
    TextHorSpacing = 8 * s;
    TextUnderSpacing = 7 * s;
    Left = Top = 64 * s;
    ReqAlign = Align = TDrawablePanelAlign::alNone;
}

void TDrawablePanel::GetSize()
{
    vcPushState(vcsmText);
    vcSetTextHeight(DevScale * TitleSize);
    TitleWidth = std::nearbyint(vcTextExtent(TitleText).X / DevScale);
    vcSetTextHeight(DevScale * SubtitleSize);
    SubtitleWidth = std::nearbyint(vcTextExtent(SubtitleText).X / DevScale);
    vcPopState();
    CaptionWidth = std::nearbyint(WidthBorder + TitleWidth + TextHorSpacing + SubtitleWidth + WidthBorder);
    CaptionHeight = std::nearbyint(CaptionBarHeight());
}

void TDrawablePanel::SetColor(uint32_t Color) { vcSetColor(Color); }

void TDrawablePanel::SetColor(double R, double G, double B, double A)
{
    vcSetColor4f(static_cast<float>(R), static_cast<float>(G), static_cast<float>(B), static_cast<float>(A));
}

void TDrawablePanel::SetTextAlignment(int32_t Alignment) { vcSetTextAlignment(static_cast<vcTRectAlignment>(Alignment)); }

void TDrawablePanel::DrawText(double X, double Y, double Height, const std::string& Text)
{
    const double h = std::nearbyint(DevScale * Height);
    vcSetTextHeight(h);
    vcSetTextFontSize(static_cast<int32_t>(h));
    vcTextOut(X * DevScale, Y * DevScale, Text);
}

void TDrawablePanel::DrawPanel()
{
    const double bar = CaptionBarHeight();
    vcSetColor4f(1, 0.5f, 0, 1);
    FillRect(Left, Top, Left + Width, Top + bar);
    // The client area: dark and half transparent on a view.
    if (!Collapsed) {
        vcSetColor4f(static_cast<float>(ColorB.R), static_cast<float>(ColorB.G), static_cast<float>(ColorB.B), 0.5f);
        FillRect(Left, Top + bar, Left + Width, Top + Height);
    }
    vcSetColor4f(static_cast<float>(ColorB.R), static_cast<float>(ColorB.G), static_cast<float>(ColorB.B), 1);
}

void TDrawablePanel::DrawButtons()
{
    if (ButtonCount <= 0)
        return;
    const double c = (TitleSize + 2) * DPIScale;
    vcSetColor4f(0.9f, 0.65f, 0.4f, 1);
    for (int32_t a = 0; a < ButtonCount; ++a) {
        const double x = Left + Width - TitleBorder - a * (TitleBorder + c);
        vcBegin(vcpmLineLoop);
        vcVertex2(x - c, Top + TitleBorder);
        vcVertex2(x, Top + TitleBorder);
        vcVertex2(x, Top + TitleBorder + c);
        vcVertex2(x - c, Top + TitleBorder + c);
        vcEnd();
    }
}

void TDrawablePanel::DrawCaption()
{
    vcPushState(vcsmColor | vcsmText);
    vcSetColor4f(0, 0, 0, 1);
    const double y = Top + TitleBorder + TitleSize * DPIScale;
    DrawText(Left + WidthBorder, y, TitleSize, TitleText);
    if (!SubtitleText.empty())
        DrawText(Left + WidthBorder + TitleWidth + TextHorSpacing, y, SubtitleSize, SubtitleText);
    vcPopState();
}

void TDrawablePanel::Draw()
{
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    DrawPanel();
    DrawButtons();
    DrawCaption();
    if (!Collapsed)
        DrawClientArea();
    vcPopState();
}

bool TDrawablePanel::GetPanelButtonFromPoint(double X, double Y, int32_t& Index) const
{
    Index = -1;
    const double c = (TitleSize + 2) * DPIScale;
    for (int32_t a = 0; a < ButtonCount; ++a) {
        const double left = std::nearbyint(Left + Width - TitleBorder - c - a * (TitleBorder + c));
        const double top = std::nearbyint(Top + TitleBorder);
        const double right = std::nearbyint(Left + Width - TitleBorder - a * (TitleBorder + c));
        const double bottom = std::nearbyint(Top + TitleBorder + c);
        if (left <= X && X < right && top <= Y && Y < bottom)
            Index = a;
    }
    return Index >= 0;
}

void DrawPanels(TGrx& View, const std::vector<TDrawablePanel*>& Panels)
{
    const double w = View.ContextWidth(), h = View.ContextHeight();
    for (TDrawablePanel* p : Panels) {
        p->UpdateState();
        vcPushState(vcsmText | vcsmMatrix);
        vcSetTransformation(false);
        p->GetSize();
        vcPopState();
        if (p->ReqAlign != TDrawablePanelAlign::alNone) {
            p->Align = p->ReqAlign;
            p->ReqAlign = TDrawablePanelAlign::alNone;
        }
        const double m = 64 * p->DPIScale;
        using A = TDrawablePanelAlign;
        switch (p->Align) {
        case A::alTopLeft: p->Left = m, p->Top = m; break;
        case A::alTopMiddle: p->Left = (w - p->Width) / 2, p->Top = m; break;
        case A::alTopRight: p->Left = w - m - p->Width, p->Top = m; break;
        case A::alMiddleRight: p->Left = w - m - p->Width, p->Top = (h - p->Height) / 2; break;
        case A::alBottomRight: p->Left = w - m - p->Width, p->Top = h - m - p->Height; break;
        case A::alBottomMiddle: p->Left = (w - p->Width) / 2, p->Top = h - m - p->Height; break;
        case A::alBottomLeft: p->Left = m, p->Top = h - m - p->Height; break;
        case A::alMiddleLeft: p->Left = m, p->Top = (h - p->Height) / 2; break;
        case A::alNone: break;
        }
        p->Draw();
    }
}

}  // namespace vialtro
