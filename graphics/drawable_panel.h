#pragma once
// TDrawablePanel: a small captioned box drawn over a view (legends, the
// plan's section preview, the statistics panel) or onto a printed page. The
// same object draws through the engine into a view (a half-transparent dark
// box under an opaque orange caption bar, which the view's panel manager
// docks to a corner or an edge and lets the user drag) or through the print
// output driver onto paper (a white box with a black frame and a shadow).
// A descendant sizes the panel (GetSize) and draws its content below the
// caption (DrawClientArea) through the primitives here, which hide the
// difference between the two targets.
//
// On a view the panel draws into a colour image of its own (over its
// background colour) and an opacity image (the caption opaque, the client
// area half transparent, clear when the panel is fully hot, anything else
// clear), and the colour image is laid over the view by that opacity.
//
// Lengths are device pixels on screen and page units on paper (DevScale
// device units each); every rounding goes to the nearest integer, halves to
// even.
#include "core/hot_info.h"
#include "engine/colors.h"
#include "engine/state.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
class vcTViewport;
}

namespace vialtro {

class TDrawablePanel;
class TDrawablePanelManager;
class TGenericOutput;
class TGrx;
class TStream;

// Clockwise from the top-left corner; stored as one byte.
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

// What the panels and their manager need of a print job: its current
// output, the current page (its size times 10 gives the paper's client
// rectangle), the panels to print on it and its panel manager.
class IPanelPrintJob {
public:
    virtual ~IPanelPrintJob() = default;
    virtual TGenericOutput& Output() = 0;
    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;
    virtual void GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels) = 0;
};

// A panel's device rectangle.
struct TPanelDevRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TPanelDevRect&, const TPanelDevRect&) = default;
};

class TDrawablePanel {
public:
    // On a view: its DPI scale, black background, white foreground. On
    // paper: scale 1, white background, black foreground. Then SetDefaults.
    explicit TDrawablePanel(TGrx* ARenderer);
    explicit TDrawablePanel(IPanelPrintJob* ARenderer);
    virtual ~TDrawablePanel();
    TDrawablePanel(const TDrawablePanel&) = delete;
    TDrawablePanel& operator=(const TDrawablePanel&) = delete;

    // The metrics of a new panel on its target; both alignments none.
    virtual void SetDefaults();
    // The caption's size from its texts; a descendant sets Width and Height.
    virtual void GetSize();
    // The panel's data before layout and drawing.
    virtual void UpdateState() {}
    virtual void DrawPanel();
    virtual void DrawButtons();
    virtual void DrawCaption();
    virtual void DrawClientArea() = 0;
    // The frame, the buttons, the caption and, unless collapsed, the content.
    virtual void Draw();

    // GetSize under a saved engine state with the transformation off.
    void CalculateSize();
    // Rounded on screen, unchanged on paper.
    double RoundIfDev(double X) const;
    // Panel units to device units.
    double Transform(double X) const { return X * DevScale; }
    void Transform(double& X, double& Y) const
    {
        X *= DevScale;
        Y *= DevScale;
    }
    TPanelDevRect GetDevRect() const;
    // The caption bar's height: 2 TitleBorder + TitleSize x DPIScale.
    double CaptionBarHeight() const { return 2 * TitleBorder + TitleSize * DPIScale; }

    // Drawing state, to the engine on a view and to the output on paper.
    void SetColor(uint32_t Color);
    void SetColor(double R, double G, double B, double A);
    void SetColor(const polyra::vcTColor3& Color);
    // Paper only.
    void SetLineWidth(double W);
    void SetTextAlignment(int32_t Alignment);
    void SetTextFont(const std::string& Name);
    void SetTextFontStyle(polyra::vcTFontStyles Style);
    void SetTextHeight(double H);
    void SetTextOrientation(double Degrees);
    // The width in panel units of a text that DrawText draws at Height:
    // measured by the engine as the view draws it (the rounded height and
    // font size), on paper by the output's own font in page space.
    double TextWidth(double Height, const std::string& Text) const;
    // Primitives in panel units.
    void DrawText(double X, double Y, double Height, const std::string& Text);
    void DrawLine(double X1, double Y1, double X2, double Y2);
    void DrawRectL(double X1, double Y1, double X2, double Y2);
    void DrawRectF(double X1, double Y1, double X2, double Y2);
    void DrawTriangleL(double X1, double Y1, double X2, double Y2, double X3, double Y3);
    void DrawTriangleF(double X1, double Y1, double X2, double Y2, double X3, double Y3);
    void DrawQuadL(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4);
    void DrawQuadF(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4);

    // The caption button under the pixel, 0 the rightmost; false on none.
    bool GetPanelButtonFromPoint(double X, double Y, int32_t& Index) const;

    bool OnView() const { return View != nullptr; }

    // The target: one of the two is set, fixed at creation.
    TGrx* View = nullptr;
    IPanelPrintJob* PrintJob = nullptr;
    TDrawablePanelAlign ReqAlign = TDrawablePanelAlign::alNone, Align = TDrawablePanelAlign::alNone;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    // The place the project keeps for the panel: as read, as set up, or
    // where the user dropped it. A layout at a paint moves the panel on the
    // screen (Align, Left, Top) by the room it finds, never this, so what
    // Save writes does not depend on the window's size or on what was
    // painted last.
    struct TPlace {
        TDrawablePanelAlign Align = TDrawablePanelAlign::alNone;
        double Left = 0, Top = 0;
    };
    TPlace Place;
    // Asks the next layout for Align and keeps it as the panel's place.
    void RequestAlign(TDrawablePanelAlign Align);
    std::string TitleText, SubtitleText;
    double TitleBorder = 8, TitleSize = 16, SubtitleSize = 8;
    double MinWidth = 128, WidthBorder = 8, WidthSlack = 64, TextHorSpacing = 8, TextUnderSpacing = 7;
    bool Shadow = false;
    double ShadowOffset = 0;
    double DevScale = 1, DPIScale = 1;
    bool Marked = false;
    THotInfo HotInfo;
    bool Collapsed = false;
    int32_t ButtonCount = 0;
    // The height a view's panel manager gives the panel before sizing it
    // (device pixels), 0 for any: a panel that can shrink keeps within it.
    double MaxHeight = 0;

protected:
    polyra::vcTColor3 ColorB{0, 0, 0}, ColorF{1, 1, 1};
    double CaptionWidth = 0, CaptionHeight = 0, ClientHeight = 0, TitleWidth = 0, SubtitleWidth = 0;
    // On a view: the panel's colour and opacity images, each with a
    // viewport over it; resized only when the panel's rounded size changes.
    std::unique_ptr<polyra::vcTSurface> SurfaceColor, SurfaceAlpha;
    polyra::vcTViewport *ViewportColor = nullptr, *ViewportAlpha = nullptr;

private:
    // The frame, buttons, caption and content at Left, Top of the current
    // viewport (on paper, of the page).
    void DrawParts();
    void Compose();
    void Filled(bool Fill, std::initializer_list<double> Points);
};

// The stored placement of a panel inside a record of a record stream:
// begin (-1), the alignment byte, Left and Top as doubles, the collapsed
// byte, end (-2); a reader closes the record with -2 too. Reading puts the alignment into ReqAlign (settled at the
// next layout; a value outside 0..8 gives alNone), keeps the default place
// for a coordinate that is not finite and opens the panel expanded; false
// when the stream holds no record there (the panel is left as it was).
void WriteDrawablePanelLayout(TStream& Stream, const TDrawablePanel& Panel);
bool ReadDrawablePanelLayout(TStream& Stream, TDrawablePanel& Panel);

}  // namespace vialtro
