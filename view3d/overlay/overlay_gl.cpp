/*
 * Draws the flat layer with immediate OpenGL calls. Render and RenderScreen first ask SetSize
 * whether drawing is possible, then hold a TOverlayState for their whole scope and use Area to set
 * viewport and projection together, first for the whole context and then for the part inside
 * Border. Colour is OpenGL's current colour and not engine state, so the read-outs push text
 * settings alone and leave the colour to TOverlayState, which restores it at the end.
 */
#include "view3d/overlay/overlay.h"

#include "core/text_format.h"
#include "core/translate.h"
#include "engine/context.h"
#include "engine/font_manager.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output_gl.h"
#include "engine/viewport.h"
#include "graphics/grx.h"
#include "view3d/tuning/tuning_switches.h"
#include "visuals/scene_drawing.h"

#include <initializer_list>

namespace vialtro {

using namespace polyra;

namespace {

vcTFontStyles BoldItalic()
{
    vcTFontStyles s;
    s.Include(vcfsBold);
    s.Include(vcfsItalics);
    return s;
}

std::string FormatOr(std::string_view Format, std::initializer_list<TFormatArg> Args)
{
    return FormatText(Format, std::span<const TFormatArg>(Args.begin(), Args.size())).value_or(std::string());
}

// Filled with the current colour. Whether the corners run clockwise on screen depends on which way
// y points, so the quad counts on TOverlayState having switched culling off.
void Rect(double X1, double Y1, double X2, double Y2)
{
    vcGL.glBegin(GL_QUADS);
    vcGL.glVertex2d(X1, Y1);
    vcGL.glVertex2d(X2, Y1);
    vcGL.glVertex2d(X2, Y2);
    vcGL.glVertex2d(X1, Y2);
    vcGL.glEnd();
}

// The attributes the overlay changes, saved with depth writes, culling,
// the depth test and multisampling off.
class TOverlayState {
public:
    TOverlayState()
    {
        // The push has to come before the changes below, or the pop would bring back the changed
        // values. GL_CURRENT_BIT covers the current colour, which is why the drawing methods can
        // set colours without restoring them for the scene.
        vcGL.glPushAttrib(GL_MULTISAMPLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT |
                          GL_ENABLE_BIT);
        vcGL.glDepthMask(GL_FALSE);
        vcGL.glDisable(GL_CULL_FACE);
        vcGL.glDisable(GL_DEPTH_TEST);
        vcGL.glDisable(GL_MULTISAMPLE);
        // With texturing, fog or lighting left on from the scene, the plain glColor values would
        // not reach the screen as set.
        vcGL.glDisable(GL_TEXTURE_2D);
        vcGL.glDisable(GL_FOG);
        vcGL.glDisable(GL_LIGHTING);
    }
    // Runs at the end of the owner's scope, on every way out of it, so the attribute stack stays
    // balanced.
    ~TOverlayState() { vcGL.glPopAttrib(); }
    // A copy would pop an attribute set that it never pushed, so copying is ruled out.
    TOverlayState(const TOverlayState&) = delete;
    TOverlayState& operator=(const TOverlayState&) = delete;
};

}  // namespace

void TT3dOverlayOpenGL::RenderBorder(double X1, double Y1, double X2, double Y2, double S)
{
    Rect(X1, Y1, X2, Y1 + S);
    Rect(X2 - S, Y1 + S, X2, Y2 - S);
    Rect(X1, Y2 - S, X2, Y2);
    Rect(X1, Y1 + S, X1 + S, Y2 - S);
}

void TT3dOverlayOpenGL::RenderInsetFrame(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight)
{
    vcGL.glColor4d(1, 1, 1, 1);
    // The loop closes itself, so four corners are enough. The - 1 keeps the line on the panel's
    // own last column and row: X = 100 with AWidth = 50 ends at 149.
    vcGL.glBegin(GL_LINE_LOOP);
    vcGL.glVertex2d(X, Y);
    vcGL.glVertex2d(X + AWidth - 1, Y);
    vcGL.glVertex2d(X + AWidth - 1, Y + AHeight - 1);
    vcGL.glVertex2d(X, Y + AHeight - 1);
    vcGL.glEnd();
    vcGL.glColor4d(0, 0, 0, 0.4);
    Rect(X + 4, Y + AHeight, X + AWidth + 4, Y + AHeight + 4);
    Rect(X + AWidth, Y + 4, X + AWidth + 4, Y + AHeight);
}

void TT3dOverlayOpenGL::RenderOutlineText(double X, double Y, double AHeight, const std::string& Text)
{
    vcTextOutHeightGL(X - 1, Y, AHeight, Text);
    vcTextOutHeightGL(X + 1, Y, AHeight, Text);
    vcTextOutHeightGL(X, Y - 1, AHeight, Text);
    vcTextOutHeightGL(X, Y + 1, AHeight, Text);
    // The colour lives in OpenGL, so it is read back and set again by hand. Without that the
    // second of two calls in a row, as in RenderFPS, would draw its outline in white on white.
    GLdouble saved[4] = {1, 1, 1, 1};
    vcGL.glGetDoublev(GL_CURRENT_COLOR, saved);
    vcGL.glColor4d(1, 1, 1, 1);
    vcTextOutHeightGL(X, Y, AHeight, Text);
    vcGL.glColor4dv(saved);
}

bool TT3dOverlayOpenGL::SetSize()
{
    vcTContext* c = Grx ? Grx->RenderTarget() : nullptr;
    Width = c ? c->GetWidth() : 0;
    Height = c ? c->GetHeight() : 0;
    // vcGL.glBegin is tested as a pointer: while it is null the method returns false and neither
    // public path goes on to call through it.
    return 2 * Border < Width && 2 * Border < Height && vcGL.glBegin;
}

void TT3dOverlayOpenGL::Area(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight)
{
    // Both calls take the same size, so one unit is one pixel, counted from the area's top left
    // corner with y downwards. Changing one without the other would scale everything drawn
    // afterwards.
    vcSetViewportBounds(X, Y, AWidth, AHeight);
    BeginOverlay2D(0, AWidth, AHeight, 0, OverlayOffset);
}

void TT3dOverlayOpenGL::RenderFrame(const TT3dOverlayLayout& Layout)
{
    // Recording, full screen and demonstration drop only the two bands; the panel separators below
    // are drawn in those modes too.
    if (!(Grx->Recording || Grx->FullScreen || Grx->Demonstration)) {
        vcGL.glColor4d(0, 0, 0, 1);
        // The black band covers pixels 0 to 2 from the edge and the white one 2 to 4, so they
        // touch without overlapping.
        RenderBorder(0, 0, Width, Height, 2);
        vcGL.glColor4d(1, 1, 1, 1);
        RenderBorder(2, 2, Width - 2, Height - 2, 2);
    }
    switch (Layout.ViewMode) {
    case 1:
        Rect(Layout.Position.X - 1, Border, Layout.Position.X + 1, Height - Border);
        break;
    case 2:
        Rect(Border, Layout.Position.Y - 1, Width - Border, Layout.Position.Y + 1);
        break;
    case 3:
        RenderInsetFrame(Layout.Position.X, Layout.Position.Y, Layout.Size.X, Layout.Size.Y);
        break;
    default:
        break;
    }
}

void TT3dOverlayOpenGL::RenderFPS()
{
    vcTContext* c = Grx->RenderTarget();
    vcPushState(vcsmText);
    vcSetTextFontStyles(BoldItalic());
    vcGL.glColor4d(0, 0, 0, 1);
    const int32_t b = Border;
    // Measured back from the inner area's right and bottom edges: a context of 1000 by 600 with a
    // border of 10 puts the label at (756, 540) and the number at (804, 540).
    RenderOutlineText(Width - 2 * b - 224, Height - 2 * b - 40, 12, "FPS");
    RenderOutlineText(Width - 2 * b - 176, Height - 2 * b - 40, 32, FormatOr("%3.2f", {c ? c->FramesPerSecond : 0.0}));
    vcPopState();
}

void TT3dOverlayOpenGL::RenderChainage()
{
    const std::string label = TranslateText("Χ.Θ.#Chainage#");
    vcPushState(vcsmText);
    vcSetTextFontStyles(BoldItalic());
    vcGL.glColor4d(0, 0, 0, 1);
    const int32_t b = Border;
    RenderOutlineText(b + 8, b + 40, 12, label);
    int64_t chars = 0;
    // Counts the bytes that start a UTF-8 character. With 4 characters and a border of 10 the
    // number begins at 10 + 8 + 40 + 10 = 68.
    for (unsigned char ch : label)
        chars += (ch & 0xC0) != 0x80;
    RenderOutlineText(double(b + 8 + 10 * chars + 10), b + 40, 32, OverlayChainageText(Grx->ChainageValue));
    vcPopState();
}

void TT3dOverlayOpenGL::Render(const TT3dOverlayLayout& Layout)
{
    if (!Grx || !SetSize())
        return;
    // Created only after SetSize has passed, since its constructor already calls OpenGL. As a
    // local it outlives the vcPopState at the end, so the attributes come back last.
    TOverlayState state;
    vcPushState(vcsmViewport);
    Area(0, 0, Width, Height);
    RenderFrame(Layout);
    Area(Border, Border, Width - 2 * Border, Height - 2 * Border);
    if (Grx->Recording || Grx->Demonstration) {
        if (Grx->Chainage)
            RenderChainage();
    } else {
        vcTContext* c = Grx->RenderTarget();
        if (c && c->RealTime && T3dSwitches().FramesPerSecond)
            RenderFPS();
        if (Hooks.DebugPanels)
            Hooks.DebugPanels();
        if (Hooks.Hints)
            Hooks.Hints();
        if (Hooks.IconButtons) {
            // The viewport stays on the inner area and only the projection is turned over, so that
            // y runs upwards for the buttons. Anything drawn after them would inherit this.
            BeginOverlay2D(0, Width - 2 * Border, 0, Height - 2 * Border, OverlayOffset);
            Hooks.IconButtons();
        }
    }
    vcPopState();
}

void TT3dOverlayOpenGL::RenderScreen(const std::string& Title, const std::string& Line, const TT3dOverlayLayout& Layout)
{
    if (!Grx || !SetSize())
        return;
    TOverlayState state;
    // A pushed viewport keeps none of its settings: the text settings are
    // pushed on their own, or the viewport would keep the screen's 8-point
    // text for whatever draws in it next (the editor's panels among them).
    vcPushState(vcsmViewport);
    Area(0, 0, Width, Height);
    RenderFrame(Layout);
    Area(Border, Border, Width - 2 * Border, Height - 2 * Border);
    vcGL.glColor4d(1, 1, 1, 1);
    vcPushState(vcsmText);
    vcSetTextFontSize(12);
    vcSetTextFontStyles(BoldItalic());
    vcTextOutHeightGL(32, Height - 88, 12, Title);
    vcSetTextFontSize(8);
    vcSetTextFontStyles(vcTFontStyles{});
    vcTextOutHeightGL(32, Height - 48, 8, Line);
    vcPopState();
    vcGL.glColor4d(1, 0.6, 0.1, 1);
    // The solid part of the bar is 128 pixels long, from 32 to 160, and the fading part goes on
    // from there for 192 more.
    Rect(32, Height - 72, 160, Height - 70);
    vcGL.glBegin(GL_QUADS);
    // The colour is given per vertex and OpenGL blends between them: alpha is 1 at x = 160, 0 at x
    // = 352 and a half at x = 256. It must go back to 1 before the last vertex, which is on the
    // left again.
    vcGL.glColor4d(1, 0.6, 0.1, 1);
    vcGL.glVertex2d(160, Height - 72);
    vcGL.glColor4d(1, 0.6, 0.1, 0);
    vcGL.glVertex2d(352, Height - 72);
    vcGL.glVertex2d(352, Height - 70);
    vcGL.glColor4d(1, 0.6, 0.1, 1);
    vcGL.glVertex2d(160, Height - 70);
    vcGL.glEnd();
    vcPopState();
}

void TT3dOverlayOpenGL::RenderLoadingState(int32_t, const std::string& TaskDescription, const TT3dOverlayLayout& Layout)
{
    RenderScreen(TranslateText("Αρχικοποίηση 3D Απόδοσης"), TaskDescription + "...", Layout);
}

void TT3dOverlayOpenGL::RenderServingState(const TT3dOverlayLayout& Layout)
{
    RenderScreen(TranslateText("Διακομιστής video"), TranslateText("Διακομιστής video..."), Layout);
}

// The reason goes in unchanged as the second line, without the dots that the loading screen adds.
void TT3dOverlayOpenGL::RenderPaintError(const std::string& Text, const TT3dOverlayLayout& Layout)
{
    RenderScreen(TranslateText("Σφάλμα σχεδίασης 3D"), Text, Layout);
}

}  // namespace vialtro
