#pragma once
// TDrawablePanel: a small captioned box drawn over a view (legends, the
// plan's section preview, the statistics panel). The panel keeps its
// rectangle in device pixels; a descendant sizes it (GetSize) and draws its
// content below the caption (DrawClientArea). On a view the caption bar is
// opaque orange and the client area a half-transparent dark box.
//
// DrawPanels lays the panels a view shows out and draws them: a panel
// aligned to a corner or an edge is docked there, 64 pixels (at the view's
// DPI scale) from the frame; a free panel stays where it is.
#include "engine/colors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TGrx;

enum class TDrawablePanelAlign : uint8_t {
    alNone,
    alTopLeft,
    alTopMiddle,
    alTopRight,
    alMiddleRight,
    alBottomRight,
    alBottomMiddle,
    alBottomLeft,
    alMiddleLeft,
};

class TDrawablePanel {
public:
    // On the view's DPI scale; SetDefaults.
    explicit TDrawablePanel(TGrx* ARenderer);
    virtual ~TDrawablePanel() = default;

    // The screen metrics of a new panel; both alignments none.
    virtual void SetDefaults();
    // The caption's size from its texts.
    virtual void GetSize();
    // The panel's data before layout and drawing.
    virtual void UpdateState() {}
    virtual void DrawPanel();
    virtual void DrawButtons();
    virtual void DrawCaption();
    virtual void DrawClientArea() = 0;
    // The frame, buttons, caption and (unless collapsed) the content, with
    // the engine's transformation off.
    virtual void Draw();

    void SetColor(uint32_t Color);
    void SetColor(double R, double G, double B, double A);
    void SetTextAlignment(int32_t Alignment);
    void DrawText(double X, double Y, double Height, const std::string& Text);
    // The caption button under the pixel, 0 the rightmost; false on none.
    bool GetPanelButtonFromPoint(double X, double Y, int32_t& Index) const;
    // The caption bar's height: 2 TitleBorder + TitleSize x DPIScale.
    double CaptionBarHeight() const { return 2 * TitleBorder + TitleSize * DPIScale; }

    TGrx* Renderer;
    TDrawablePanelAlign ReqAlign = TDrawablePanelAlign::alNone, Align = TDrawablePanelAlign::alNone;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    std::string TitleText, SubtitleText;
    double TitleBorder = 8, TitleSize = 16, SubtitleSize = 8;
    double MinWidth = 128, WidthBorder = 8, WidthSlack = 64, TextHorSpacing = 8, TextUnderSpacing = 7;
    double DevScale = 1, DPIScale = 1;
    bool Collapsed = false;
    int32_t ButtonCount = 0;

protected:
    polyra::vcTColor3 ColorB{0, 0, 0}, ColorF{1, 1, 1};
    double CaptionWidth = 0, CaptionHeight = 0, TitleWidth = 0, SubtitleWidth = 0;
};

// Sizes, docks and draws the panels over the view's current target.
void DrawPanels(TGrx& View, const std::vector<TDrawablePanel*>& Panels);

}  // namespace vialtro
