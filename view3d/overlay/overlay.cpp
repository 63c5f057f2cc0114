/*
 * Draws the flat layer over a software-rendered scene, in pixels with y running downwards. Render
 * and RenderScreen share one sequence: SetSize refreshes Width and Height and may veto the
 * drawing, the viewport and matrix states are pushed, RenderFrame works over the whole context,
 * and SetInnerViewport then narrows the drawing to the area inside Border. The read-outs and the
 * screen texts take their places from Width, Height and Border, so they depend on that order. The
 * loading, serving and error screens differ only in the two strings they hand to RenderScreen.
 */
#include "view3d/overlay/overlay.h"

#include "core/text_format.h"
#include "core/translate.h"
#include "engine/colors.h"
#include "engine/context.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/rounding.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "graphics/drawable_panel_manager.h"
#include "graphics/grx.h"
#include "view3d/tuning/tuning_switches.h"

#include <cmath>
#include <initializer_list>

namespace vialtro {

using namespace polyra;

namespace {

// The software context presents its surface with gamma 1/2.2: colours that
// must come out as given are raised to 2.2 first.
float Linear(double C) { return float(std::pow(C, 2.2)); }

vcTFontStyles BoldItalic()
{
    vcTFontStyles s;
    s.Include(vcfsBold);
    s.Include(vcfsItalics);
    return s;
}

// When FormatText gives no value the result is an empty string, so a read-out is left blank
// instead of failing the frame.
std::string FormatOr(std::string_view Format, std::initializer_list<TFormatArg> Args)
{
    return FormatText(Format, std::span<const TFormatArg>(Args.begin(), Args.size())).value_or(std::string());
}

}  // namespace

std::string OverlayChainageText(double ChainageValue)
{
    // NaN and the infinities have to be caught before the cast below, because converting them to
    // an integer is undefined.
    if (!std::isfinite(ChainageValue))
        return "-";
    // Halves go to the even neighbour: 2.5 reads "2" and 3.5 reads "4".
    return FormatOr("%d", {static_cast<long long>(vcRoundHalfEven(ChainageValue))});
}

void TT3dOverlaySoftware::RenderBorder(double X1, double Y1, double X2, double Y2, double S)
{
    // The top and bottom bands take the full width and the side bands start S below and stop S
    // above them. No corner is painted twice, which would show with a translucent colour.
    vcRectangleFilled(X1, Y1, X2, Y1 + S);
    vcRectangleFilled(X2 - S, Y1 + S, X2, Y2 - S);
    vcRectangleFilled(X1, Y2 - S, X2, Y2);
    vcRectangleFilled(X1, Y1 + S, X1 + S, Y2 - S);
}

void TT3dOverlaySoftware::RenderInsetFrame(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight)
{
    vcPushState(vcsmColor | vcsmPolygon | vcsmLine);
    vcSetColor4f(1, 1, 1, 1);
    vcRectangleOutline(X, Y, X + AWidth - 1, Y + AHeight - 1);
    vcSetColor4f(0, 0, 0, 0.4f);
    // The two shadow strips start 4 pixels in from the panel's corners. The lower one owns the
    // bottom right corner and the right one stops at Y + AHeight, so the 0.4 black is not laid
    // down twice there.
    vcRectangleFilled(X + 4, Y + AHeight, X + AWidth + 4, Y + AHeight + 4);
    vcRectangleFilled(X + AWidth, Y + 4, X + AWidth + 4, Y + AHeight);
    vcPopState();
}

void TT3dOverlaySoftware::RenderOutlineText(double X, double Y, double AHeight, const std::string& Text)
{
    // The four shifted copies use whatever colour the caller set. The white copy comes last to lie
    // on top, and the state pop then gives the caller's colour back for its next call.
    vcTextOutHeight(X - 1, Y, AHeight, Text);
    vcTextOutHeight(X + 1, Y, AHeight, Text);
    vcTextOutHeight(X, Y - 1, AHeight, Text);
    vcTextOutHeight(X, Y + 1, AHeight, Text);
    vcPushState(vcsmColor);
    vcSetColor4f(1, 1, 1, 1);
    vcTextOutHeight(X, Y, AHeight, Text);
    vcPopState();
}

bool TT3dOverlaySoftware::SetSize()
{
    // Without a Grx or a render target both sizes become 0, and the test below then fails even for
    // a border of 0.
    vcTContext* c = Grx ? Grx->RenderTarget() : nullptr;
    Width = c ? c->GetWidth() : 0;
    Height = c ? c->GetHeight() : 0;
    // The comparison is strict so that at least one pixel is left inside: with a border of 10 a
    // width of 20 is refused and 21 passes.
    return 2 * Border < Width && 2 * Border < Height;
}

void TT3dOverlaySoftware::SetInnerViewport()
{
    // Viewport and window get the same size, so one unit stays one pixel and (0, 0) is the inner
    // area's top left corner.
    vcSetViewportBounds(Border, Border, Width - 2 * Border, Height - 2 * Border);
    vcSetWindow(0, Width - 2 * Border, Height - 2 * Border, 0);
}

void TT3dOverlaySoftware::RenderFrame(const TT3dOverlayLayout& Layout)
{
    vcPushState(vcsmColor | vcsmPolygon);
    if (Grx->Recording || Grx->FullScreen || Grx->Demonstration) {
        vcSetColor4f(0, 0, 0, 1);
    } else {
        const vcTColor3 face = vcColor3FromTColor(vcGetSystemColor(15));
        // The system colour must come out as given, hence Linear on each channel. The black above
        // needs no conversion, since 0 raised to 2.2 is still 0.
        vcSetColor4f(Linear(face.R), Linear(face.G), Linear(face.B), 1);
    }
    RenderBorder(2, 2, Width - 2, Height - 2, 2);
    // The layout's positions are measured in the whole context, so this has to run before
    // SetInnerViewport moves the origin. The separators are 2 pixels wide, centred on the second
    // cell's edge, and stop at Border at both ends.
    switch (Layout.ViewMode) {
    case 1:
        vcRectangleFilled(Layout.Position.X - 1, Border, Layout.Position.X + 1, Height - Border);
        break;
    case 2:
        vcRectangleFilled(Border, Layout.Position.Y - 1, Width - Border, Layout.Position.Y + 1);
        break;
    case 3:
        RenderInsetFrame(Layout.Position.X, Layout.Position.Y, Layout.Size.X, Layout.Size.Y);
        break;
    default:
        break;
    }
    vcPopState();
}

void TT3dOverlaySoftware::RenderFPS()
{
    vcTContext* c = Grx->RenderTarget();
    vcPushState(vcsmText | vcsmColor);
    vcSetTextFontStyles(BoldItalic());
    vcSetColor4f(0, 0, 0, 1);
    const int32_t b = Border;
    // Width - 2 * b is the inner area's right edge, so label and number start 224 and 176 pixels
    // to its left. With a width of 800 and a border of 8 that is x = 560 and x = 608.
    RenderOutlineText(Width - 2 * b - 224, Height - 2 * b - 40, 12, "FPS");
    RenderOutlineText(Width - 2 * b - 176, Height - 2 * b - 40, 32,
                      FormatOr("%3.2f", {c ? c->FramesPerSecond : 0.0}));
    vcPopState();
}

void TT3dOverlaySoftware::RenderChainage()
{
    const std::string label = TranslateText("Χ.Θ.#Chainage#");
    vcPushState(vcsmText | vcsmColor);
    vcSetTextFontStyles(BoldItalic());
    vcSetColor4f(0, 0, 0, 1);
    const int32_t b = Border;
    RenderOutlineText(b + 8, b + 40, 12, label);
    // The label's width counts its characters, not its bytes.
    int64_t chars = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte Greek
    // letter counts once. At 10 pixels a character, a label of 4 characters puts the number at b +
    // 58.
    for (unsigned char ch : label)
        chars += (ch & 0xC0) != 0x80;
    RenderOutlineText(double(b + 8 + 10 * chars + 10), b + 40, 32, OverlayChainageText(Grx->ChainageValue));
    vcPopState();
}

void TT3dOverlaySoftware::Render(const TT3dOverlayLayout& Layout)
{
    if (!Grx || !SetSize())
        return;
    // A pushed viewport keeps none of its settings: the matrices are pushed
    // on their own, or the overlay's would stay for the next frame's scene.
    vcPushState(vcsmViewport);
    vcPushState(vcsmMatrix);
    vcSetViewportBounds(0, 0, Width, Height);
    vcSetWindow(0, Width, Height, 0);
    RenderFrame(Layout);
    SetInnerViewport();
    // While recording or demonstrating, the chainage is the only read-out: the frame rate, the
    // panels and the hooks are all skipped.
    if (Grx->Recording || Grx->Demonstration) {
        if (Grx->Chainage)
            RenderChainage();
    } else {
        vcTContext* c = Grx->RenderTarget();
        if (c && c->RealTime && T3dSwitches().FramesPerSecond)
            RenderFPS();
        if (Grx->PanelManager) {
            // Over the whole area, where the panel manager places them, picks
            // their captions and drags them.
            vcSetViewportBounds(0, 0, Width, Height);
            vcSetWindow(0, Width, Height, 0);
            Grx->PanelManager->DrawPanels();
            // The hooks below draw in inner coordinates, so the panel manager's full-size window
            // must not stay in force.
            SetInnerViewport();
        }
        if (Hooks.EditorPanels)
            Hooks.EditorPanels();
        if (Hooks.DebugPanels)
            Hooks.DebugPanels();
        if (Hooks.Hints)
            Hooks.Hints();
        if (Hooks.IconButtons) {
            // Only the window's vertical ends are swapped, which turns y upwards. These buttons
            // come last, so nothing after them needs the downward window, and the matrix pop
            // discards this one.
            vcSetWindow(0, Width - 2 * Border, 0, Height - 2 * Border);
            Hooks.IconButtons();
        }
    }
    vcPopState();
    vcPopState();
}

void TT3dOverlaySoftware::RenderScreen(const std::string& Title, const std::string& Line,
                                       const TT3dOverlayLayout& Layout)
{
    if (!Grx || !SetSize())
        return;
    vcPushState(vcsmViewport);
    vcPushState(vcsmMatrix);
    vcSetViewportBounds(0, 0, Width, Height);
    vcSetWindow(0, Width, Height, 0);
    RenderFrame(Layout);
    SetInnerViewport();
    vcPushState(vcsmText | vcsmColor);
    vcSetColor4f(1, 1, 1, 1);
    vcSetTextFontSize(12);
    vcSetTextFontStyles(BoldItalic());
    vcTextOutHeight(32, Height - 88, 12, Title);
    vcSetTextFontSize(8);
    vcSetTextFontStyles(vcTFontStyles{});
    vcTextOutHeight(32, Height - 48, 8, Line);
    vcPopState();
    // The bar goes straight into the pixels: opaque for 128, then fading
    // over 192 more.
    vcTViewport* v = vcGetViewport();
    if (v && v->Surface) {
        vcTSurface& s = *v->Surface;
        const float r = Linear(1), g = Linear(0.6), bl = Linear(0.1);
        for (int32_t b = 0; b < 320; ++b) {
            // The fade starts one step below opaque and ends at nothing: b = 127 gives 1, b = 128
            // gives 1 - 1/192 and b = 319 gives 1 - 192/192 = 0.
            const double a = b < 128 ? 1.0 : 1.0 - (b - 127) / 192.0;
            const uint32_t c = vcColor3ToARGB({r, g, bl}, a);
            const int32_t x = 32 + b;
            // The colour is stored over the pixel without blending, through a raw pointer. Each
            // pixel is therefore checked against the surface: a context 60 pixels high passes
            // SetSize with a small border, yet Height - 72 is -12.
            for (int32_t y : {Height - 72, Height - 71})
                if (x >= 0 && x < s.Width && y >= 0 && y < s.Height)
                    *reinterpret_cast<uint32_t*>(s.GetPixelOffset(x, y)) = c;
        }
    }
    vcPopState();
    vcPopState();
}

// The task index has no effect here; the description, with three dots added, is what reaches the
// screen.
void TT3dOverlaySoftware::RenderLoadingState(int32_t, const std::string& TaskDescription,
                                             const TT3dOverlayLayout& Layout)
{
    RenderScreen(TranslateText("Αρχικοποίηση 3D Σχεδιασμού"), TaskDescription + "...", Layout);
}

void TT3dOverlaySoftware::RenderServingState(const TT3dOverlayLayout& Layout)
{
    RenderScreen(TranslateText("Λειτουργία δημιουργίας video"), TranslateText("Διακομιστής video..."), Layout);
}

void TT3dOverlaySoftware::RenderPaintError(const std::string& Text, const TT3dOverlayLayout& Layout)
{
    RenderScreen(TranslateText("Σφάλμα σχεδίασης 3D"), Text, Layout);
}

}  // namespace vialtro
