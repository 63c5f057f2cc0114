#include "graphics/drawable_panel.h"

#include "graphics/generic_output.h"
#include "graphics/grx.h"

#include "core/stream.h"
#include "document/stream_helpers.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include <algorithm>

#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

uint32_t PackColor(double R, double G, double B, double A)
{
    auto c = [](double v) {
        const double r = std::nearbyint(std::fmin(std::fmax(v, 0.0), 1.0) * 255);
        return static_cast<uint32_t>(r);
    };
    return c(A) << 24 | c(R) << 16 | c(G) << 8 | c(B);
}

}  // namespace

TDrawablePanel::TDrawablePanel(TGrx* ARenderer) : View(ARenderer)
{
    DPIScale = ARenderer ? ARenderer->DPIScale : 1;
    ColorB = {0, 0, 0};
    ColorF = {1, 1, 1};
    vcCreateSurfaceViewport(SurfaceColor, 1, 1, ViewportColor);
    vcCreateSurfaceViewport(SurfaceAlpha, 1, 1, ViewportAlpha);
    TDrawablePanel::SetDefaults();
}

TDrawablePanel::~TDrawablePanel() = default;

TDrawablePanel::TDrawablePanel(IPanelPrintJob* ARenderer) : PrintJob(ARenderer)
{
    DPIScale = 1;
    ColorB = {1, 1, 1};
    ColorF = {0, 0, 0};
    TDrawablePanel::SetDefaults();
}

void TDrawablePanel::SetDefaults()
{
    const double s = DPIScale;
    const bool screen = OnView();
    TitleBorder = (screen ? 8 : 2) * s;
    TitleSize = screen ? 16 : 4;
    SubtitleSize = screen ? 8 : 2;
    MinWidth = (screen ? 128 : 32) * s;
    WidthBorder = (screen ? 8 : 2) * s;
    WidthSlack = (screen ? 64 : 16) * s;
    TextHorSpacing = (screen ? 8 : 2) * s;
    TextUnderSpacing = (screen ? 7 : 2) * s;
    Shadow = !screen;
    ShadowOffset = screen ? 0 : s;
    Left = Top = screen ? 64 * s : 16;
    ReqAlign = Align = TDrawablePanelAlign::alNone;
    Place = {TDrawablePanelAlign::alNone, Left, Top};
}

void TDrawablePanel::RequestAlign(TDrawablePanelAlign Align)
{
    ReqAlign = Align;
    Place = {Align, Left, Top};
}

double TDrawablePanel::RoundIfDev(double X) const { return OnView() ? std::nearbyint(X) : X; }

double TDrawablePanel::TextWidth(double Height, const std::string& Text) const
{
    if (Text.empty() || !(DevScale > 0))
        return 0;
    if (OnView()) {
        vcPushState(vcsmText);
        const double h = std::nearbyint(DevScale * Height);
        vcSetTextHeight(h);
        vcSetTextFontSize(static_cast<int32_t>(h));
        const double w = vcTextExtent(Text).X;
        vcPopState();
        return RoundIfDev(std::ceil(w) / DevScale);
    }
    TGenericOutput& out = PrintJob->Output();
    // DrawParts draws in page space: measured there, the print space as it was after.
    const TPrintSpace space = out.PrintSpace;
    out.SetPrintSpace(psPage);
    double w = 0;
    try {
        w = out.PrnStringSize(Text, out.curTextFont, out.curTextFontStyle, DevScale * Height, 0).X / DevScale;
    } catch (const EAbstractCall&) {
        // An output that measures no text: the engine's measure.
        const vcTStateScope scope(vcsmText);
        vcSetTextHeight(DevScale * Height);
        w = vcTextExtent(Text).X / DevScale;
    }
    out.SetPrintSpace(space);
    return std::isfinite(w) ? w : 0;
}

void TDrawablePanel::GetSize()
{
    TitleWidth = TextWidth(TitleSize, TitleText);
    SubtitleWidth = TextWidth(SubtitleSize, SubtitleText);
    CaptionWidth = RoundIfDev(WidthBorder + TitleWidth + TextHorSpacing + SubtitleWidth + WidthBorder);
    CaptionHeight = RoundIfDev(CaptionBarHeight());
}

void TDrawablePanel::CalculateSize()
{
    // On paper no view of the engine is current: the state is kept by a
    // scope that needs none.
    const vcTStateScope scope(vcsmText | vcsmMatrix);
    vcSetTransformation(false);
    GetSize();
}

TPanelDevRect TDrawablePanel::GetDevRect() const
{
    auto r = [this](double v) { return static_cast<int32_t>(std::nearbyint(Transform(v))); };
    return {r(Left), r(Top), r(Left + Width), r(Top + Height)};
}

// ---- drawing state ----------------------------------------------------------

void TDrawablePanel::SetColor(uint32_t Color)
{
    if (OnView())
        vcSetColor(Color);
    else
        PrintJob->Output().PrnSetColor(static_cast<int32_t>(Color & 0xFFFFFF));
}

void TDrawablePanel::SetColor(double R, double G, double B, double A)
{
    if (OnView())
        vcSetColor4f(static_cast<float>(R), static_cast<float>(G), static_cast<float>(B), static_cast<float>(A));
    else
        SetColor(PackColor(R, G, B, A));
}

void TDrawablePanel::SetColor(const vcTColor3& Color) { SetColor(Color.R, Color.G, Color.B, 1); }

void TDrawablePanel::SetLineWidth(double W)
{
    if (!OnView())
        PrintJob->Output().PrnSetLineWidth(W);
}

void TDrawablePanel::SetTextAlignment(int32_t Alignment)
{
    if (OnView())
        vcSetTextAlignment(static_cast<vcTRectAlignment>(Alignment));
    else
        PrintJob->Output().PrnSetTextAlignment(static_cast<vcTRectAlignment>(Alignment));
}

void TDrawablePanel::SetTextFont(const std::string& Name)
{
    if (OnView())
        vcSetTextFont(Name);
    else
        PrintJob->Output().PrnSetTextFont(Name);
}

void TDrawablePanel::SetTextFontStyle(vcTFontStyles Style)
{
    if (OnView())
        vcSetTextFontStyles(Style);
    else
        PrintJob->Output().PrnSetTextFontStyle(Style);
}

void TDrawablePanel::SetTextHeight(double H)
{
    if (OnView())
        vcSetTextHeight(H);
    else
        PrintJob->Output().PrnSetTextHeight(H);
}

void TDrawablePanel::SetTextOrientation(double Degrees)
{
    if (OnView())
        vcSetTextOrientation(Degrees);
    else
        PrintJob->Output().PrnSetTextOrientation(Degrees);
}

// ---- primitives ---------------------------------------------------------------

void TDrawablePanel::DrawText(double X, double Y, double Height, const std::string& Text)
{
    if (OnView()) {
        const double h = std::nearbyint(DevScale * Height);
        vcSetTextHeight(h);
        vcSetTextFontSize(static_cast<int32_t>(h));
        vcTextOut(Transform(X), Transform(Y), Text);
    } else {
        TGenericOutput& out = PrintJob->Output();
        out.PrnSetTextHeight(DevScale * Height);
        out.PrnText(Transform(X), Transform(Y), Text);
    }
}

void TDrawablePanel::DrawLine(double X1, double Y1, double X2, double Y2)
{
    Transform(X1, Y1);
    Transform(X2, Y2);
    if (OnView()) {
        vcBegin(vcpmLines);
        vcVertex2(X1, Y1);
        vcVertex2(X2, Y2);
        vcEnd();
    } else {
        PrintJob->Output().PrnLine(X1, Y1, X2, Y2);
    }
}

void TDrawablePanel::Filled(bool Fill, std::initializer_list<double> Points)
{
    vcBegin(Fill ? vcpmPolygonFilled : vcpmLineLoop);
    for (auto p = Points.begin(); p != Points.end(); p += 2)
        vcVertex2(Transform(p[0]), Transform(p[1]));
    vcEnd();
}

void TDrawablePanel::DrawRectL(double X1, double Y1, double X2, double Y2)
{
    if (OnView())
        Filled(false, {X1, Y1, X2, Y1, X2, Y2, X1, Y2});
    else
        PrintJob->Output().PrnRectangle(Transform(X1), Transform(Y1), Transform(X2), Transform(Y2), false);
}

void TDrawablePanel::DrawRectF(double X1, double Y1, double X2, double Y2)
{
    if (OnView())
        Filled(true, {X1, Y1, X2, Y1, X2, Y2, X1, Y2});
    else
        PrintJob->Output().PrnRectangle(Transform(X1), Transform(Y1), Transform(X2), Transform(Y2), true);
}

void TDrawablePanel::DrawTriangleL(double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    if (OnView())
        Filled(false, {X1, Y1, X2, Y2, X3, Y3});
    else
        PrintJob->Output().PrnTriangle(Transform(X1), Transform(Y1), Transform(X2), Transform(Y2), Transform(X3),
                                       Transform(Y3), false);
}

void TDrawablePanel::DrawTriangleF(double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    if (OnView())
        Filled(true, {X1, Y1, X2, Y2, X3, Y3});
    else
        PrintJob->Output().PrnTriangle(Transform(X1), Transform(Y1), Transform(X2), Transform(Y2), Transform(X3),
                                       Transform(Y3), true);
}

void TDrawablePanel::DrawQuadL(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4)
{
    if (OnView())
        Filled(false, {X1, Y1, X2, Y2, X3, Y3, X4, Y4});
    else
        PrintJob->Output().PrnQuad(Transform(X1), Transform(Y1), Transform(X2), Transform(Y2), Transform(X3),
                                   Transform(Y3), Transform(X4), Transform(Y4), false);
}

void TDrawablePanel::DrawQuadF(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4)
{
    if (OnView())
        Filled(true, {X1, Y1, X2, Y2, X3, Y3, X4, Y4});
    else
        PrintJob->Output().PrnQuad(Transform(X1), Transform(Y1), Transform(X2), Transform(Y2), Transform(X3),
                                   Transform(Y3), Transform(X4), Transform(Y4), true);
}

// ---- the panel ------------------------------------------------------------------

void TDrawablePanel::DrawPanel()
{
    if (OnView()) {
        const double bar = CaptionBarHeight();
        SetColor(1, 0.5, 0, 1);
        DrawRectF(Left, Top, Left + Width, Top + bar);
        SetColor(ColorB);
        return;
    }
    if (Shadow) {
        SetColor(ColorF);
        DrawRectF(Left + ShadowOffset, Top + ShadowOffset, Left + Width + ShadowOffset, Top + Height + ShadowOffset);
    }
    SetColor(ColorB);
    DrawRectF(Left, Top, Left + Width, Top + Height);
    SetLineWidth(8);
    SetColor(ColorF);
    DrawRectL(Left, Top, Left + Width, Top + Height);
    SetLineWidth(1);
}

void TDrawablePanel::DrawButtons()
{
    if (!OnView() || ButtonCount <= 0)
        return;
    // Halfway between the button face (0.8 grey) and the caption's orange.
    SetColor((0.8 + 1) / 2, (0.8 + 0.5) / 2, (0.8 + 0) / 2, 1);
    const double c = (TitleSize + 2) * DPIScale;
    for (int32_t a = 0; a < ButtonCount; ++a) {
        const double x = Left + Width - TitleBorder - a * (TitleBorder + c);
        DrawRectL(x - c, Top + TitleBorder, x, Top + TitleBorder + c);
    }
}

void TDrawablePanel::DrawCaption()
{
    const vcTStateScope scope(vcsmColor | vcsmText | vcsmLine);
    vcSetLineSmoothing(false);
    SetColor(0, 0, 0, 1);
    const double y = Top + TitleBorder + TitleSize * DPIScale;
    DrawText(Left + WidthBorder, y, TitleSize, TitleText);
    if (!SubtitleText.empty())
        DrawText(Left + WidthBorder + TitleWidth + TextHorSpacing, y, SubtitleSize, SubtitleText);
    if (!OnView())
        DrawLine(Left, y + TextUnderSpacing, Left + Width, y + TextUnderSpacing);
}

void TDrawablePanel::Draw()
{
    if (OnView())
        Compose();
    else
        DrawParts();
}

// The panel drawn at 0, 0 of its colour image under the drawing state of
// the view, its opacity image made, and the colour image laid over the
// view's surface at the panel's place by that opacity.
void TDrawablePanel::Compose()
{
    vcTViewport* view = vcGetViewport();
    if (!view || !view->Surface)
        return;
    const int32_t w = std::max(1, static_cast<int32_t>(std::nearbyint(Width)));
    const int32_t h = std::max(1, static_cast<int32_t>(std::nearbyint(Height)));
    const int32_t x = view->FX + static_cast<int32_t>(std::nearbyint(Left));
    const int32_t y = view->FY + static_cast<int32_t>(std::nearbyint(Top));
    {
        // The view's drawing state goes with the panel into its own
        // viewport (not the view's mapping and scissor); the panel draws at
        // 0, 0 there. Place and viewport come back however the drawing ends.
        vcTState carried;
        carried.Load(vcsmAll & ~(vcsmMatrix | vcsmScissor | vcsmRaster));
        struct TRestore {
            TDrawablePanel& Panel;
            double Left, Top;
            ~TRestore()
            {
                Panel.Left = Left;
                Panel.Top = Top;
                vcPopState();
            }
        };
        vcPushState(vcsmViewport);
        const TRestore restore{*this, Left, Top};
        vcSetViewport(ViewportColor);
        carried.Store();
        if (SurfaceColor->Width != w || SurfaceColor->Height != h)
            vcResizeSurface(*SurfaceColor, w, h);
        Left = Top = 0;
        SurfaceColor->Fill(PackColor(ColorB.R, ColorB.G, ColorB.B, 1), 1);
        DrawParts();
    }
    // The opacity in the blue byte: the caption bar white, the client area
    // grey (1 - hot) x 0.5 unless collapsed, the rest black.
    if (SurfaceAlpha->Width != w || SurfaceAlpha->Height != h)
        vcResizeSurface(*SurfaceAlpha, w, h);
    SurfaceAlpha->Fill(0xFF000000u, 1);
    const int32_t bar = std::clamp(static_cast<int32_t>(std::nearbyint(CaptionBarHeight())), 0, h);
    SurfaceAlpha->Fill(0xFFFFFFFFu, 1, 0, 0, w, bar);
    if (!Collapsed && bar < h) {
        const double g = (1 - std::clamp(HotInfo.ChangeFactor, 0.0, 1.0)) * 0.5;
        SurfaceAlpha->Fill(PackColor(g, g, g, 1), 1, 0, bar, w, h - bar);
    }
    SurfaceColor->SetAlphaFromSurface(*SurfaceAlpha, 0);
    // Laid over by its opacity (op 9: every channel, alpha too).
    vcPushState(vcsmSurfaceShader);
    vcSetSurfaceShaderOp(9);
    SurfaceColor->ApplyTo(*view->Surface, x, y);
    vcPopState();
}

void TDrawablePanel::DrawParts()
{
    const vcTStateScope scope(vcsmAll);
    vcSetTransformation(false);
    TGenericOutput* out = OnView() ? nullptr : &PrintJob->Output();
    if (out) {
        out->SetPrintSpace(psPage);
        out->SetColorTranslation(false);
        out->SetColorGamma(2.2);
        out->PrnSetPen(0, 10, 1, 1, false);
    }
    DrawPanel();
    DrawButtons();
    DrawCaption();
    if (!Collapsed)
        DrawClientArea();
    if (out) {
        out->PrnSetTextAlignment(static_cast<vcTRectAlignment>(6));
        out->SetPrintSpace(psWorld);
        out->SetColorTranslation(true);
        out->SetColorGamma(1);
    }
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

// ---- the stored placement --------------------------------------------------------

void WriteDrawablePanelLayout(TStream& Stream, const TDrawablePanel& Panel)
{
    StreamBeginRecord(Stream);
    const auto align = static_cast<uint8_t>(Panel.Align);
    const uint8_t collapsed = Panel.Collapsed ? 1 : 0;
    Stream.Write(&align, 1);
    Stream.Write(&Panel.Left, 8);
    Stream.Write(&Panel.Top, 8);
    Stream.Write(&collapsed, 1);
    StreamEndRecord(Stream);
}

bool ReadDrawablePanelLayout(TStream& Stream, TDrawablePanel& Panel)
{
    if (StreamReadRecord(Stream) < 0)
        return false;
    uint8_t align = 0, collapsed = 0;
    double left = Panel.Left, top = Panel.Top;
    if (Stream.Read(&align, 1) != 1)
        align = 0;
    if (Stream.Read(&left, 8) != 8 || !std::isfinite(left))
        left = Panel.Left;
    if (Stream.Read(&top, 8) != 8 || !std::isfinite(top))
        top = Panel.Top;
    Stream.Read(&collapsed, 1);
    StreamEndRecord(Stream);
    Panel.ReqAlign = align <= 8 ? static_cast<TDrawablePanelAlign>(align) : TDrawablePanelAlign::alNone;
    Panel.Left = left;
    Panel.Top = top;
    Panel.Place = {Panel.ReqAlign, left, top};
    Panel.Collapsed = false;
    return true;
}

}  // namespace vialtro
