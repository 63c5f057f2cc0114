/*
 * Paints one image scaled into a widget, through OpenGL or through the engine's software renderer,
 * and passes mouse and key input on in image coordinates. CreateDisplay builds the context and
 * texture, ShowImage fills the texture, SetImageSize works out the placement and sets Valid, and
 * Draw paints image, frame and caption. Painting and ClientToImage share Geometry, so a click
 * meets the picture where it is drawn. Engine and OpenGL calls act on the current context, so
 * drawing, uploading and teardown select this one between vcPushState and vcPopState.
 */
#include "view3d/video/ui/display_control.h"
#include <cmath>
#include <QWheelEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include "ui/dialogs/input_events.h"

#include "core/translate.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/curves.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/viewport.h"
#include "graphics/gl_shaders.h"
#include "view3d/resources/common_resources.h"

#include <QApplication>
#include <QPalette>

namespace vialtro {

using namespace polyra;

namespace {

constexpr const char* FullScreenCaption = "[Esc] Επιστροφή [Space] Παύση / Επανεκκίνηση";

// 0xAARRGGBB of a Qt colour with alpha 0, as the display clears.
uint32_t ClearColorOf(const QColor& C) { return static_cast<uint32_t>(C.rgb() & 0xFFFFFF); }

}  // namespace

TDisplayControl::TDisplayControl(QWidget* Parent) : TPolyraControl(Parent) {}

// Leaving the members to their own destructors would release the texture without its context being
// current.
TDisplayControl::~TDisplayControl() { DestroyDisplay(); }

void TDisplayControl::CreateDisplay(TDisplayMode AMode)
{
    // Must run before Mode changes, because DestroyDisplay reads the old Mode to decide whether
    // there are shader objects to delete.
    DestroyDisplay();
    Mode = AMode;
    if (Mode == TDisplayMode::dmOpenGL) {
        Context = std::make_unique<vcTControl>(Host(), 32, 0, 0, 0, true);
        // Shader objects belong to the context that is current when they are made, so this one is
        // selected first and the caller's is restored afterwards.
        vcPushState(vcsmContext);
        vcSetContext(Context.get());
        // The shader needs the extensions, a loaded entry point and a source text. If one is
        // absent, DrawImage shows a disabled picture darkened instead.
        UseGLSL = vcGLExtensions.ARB_shading_language_100 && vcGLExtensions.ARB_fragment_shader &&
                  vcGL.glCreateShader && !ShaderMonoFragment.empty();
        if (UseGLSL) {
            MonoShader = CompileGLShader(GL_FRAGMENT_SHADER, ShaderMonoFragment);
            MonoProgram = LinkGLProgram({MonoShader});
        }
        vcPopState();
    } else {
        Context = std::make_unique<vcTControl>(Host());
        Context->Resize();
    }
    DisplayTexture = std::make_unique<TDisplayTexture>(Mode);
}

void TDisplayControl::DestroyDisplay()
{
    // Without a context there is nothing to release, so a repeated call does nothing.
    if (!Context)
        return;
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    // The texture belongs to this context: it goes while the context is current.
    DisplayTexture.reset();
    // UseGLSL is set in CreateDisplay when the program is built. Clearing it together with the
    // handles keeps a later call from deleting them twice.
    if (Mode == TDisplayMode::dmOpenGL && UseGLSL) {
        vcGL.glDetachShader(MonoProgram, MonoShader);
        vcGL.glDeleteShader(MonoShader);
        vcGL.glDeleteProgram(MonoProgram);
        MonoShader = MonoProgram = 0;
        UseGLSL = false;
    }
    vcPopState();
    // The caller's context is current again before this one goes. Moving it out first leaves
    // Context null while it is destroyed, so a Draw arriving meanwhile returns at once.
    auto context = std::move(Context);
    context.reset();
}

void TDisplayControl::SetImageSize(int32_t Width, int32_t Height)
{
    // The software context has a buffer of its own that must follow the widget's size before the
    // next drawing.
    if (Context && Mode == TDisplayMode::dmSoftware)
        Context->Resize();
    // Uses the widget's size at this moment, so the placement has to be computed again when the
    // widget changes size. Until the first call Valid holds back both the picture and the input.
    Geometry.SetImageSize(Width, Height, width(), height(), Padding.X, Padding.Y);
    Valid = true;
}

void TDisplayControl::ShowImage(const vcTSurface& Surface)
{
    if (!DisplayTexture)
        return;
    if (!Context) {
        DisplayTexture->CopyFromSurface(Surface);
        return;
    }
    vcPushState(vcsmContext);
    // The state has to be popped on failure too, or the stack would stay unbalanced and this
    // context current for the caller; the exception then goes on.
    try {
        vcSetContext(Context.get());
        DisplayTexture->CopyFromSurface(Surface);
    } catch (...) {
        vcPopState();
        throw;
    }
    vcPopState();
}

vcTVector2 TDisplayControl::ClientToImage(int32_t X, int32_t Y) const
{
    vcTVector2 p;
    // The result keeps its fraction; RouteInput does the rounding to whole pixels.
    Geometry.ClientToImage(X, Y, p.X, p.Y);
    return p;
}

void TDisplayControl::Draw()
{
    if (!Context)
        return;
    const QColor background = FullScreen ? QColor(Qt::black) : QApplication::palette().color(QPalette::Button);
    const int32_t w = width(), h = height();
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    if (Mode == TDisplayMode::dmOpenGL) {
        vcGL.glDepthMask(GL_FALSE);
        vcGL.glEnable(GL_BLEND);
        vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        vcGL.glEnable(GL_TEXTURE_2D);
        vcGL.glClearColor(static_cast<float>(background.redF()), static_cast<float>(background.greenF()),
                          static_cast<float>(background.blueF()), 0);
        // Clearing happens even while Valid is false, so the widget shows its background rather
        // than old contents.
        vcGL.glClear(GL_COLOR_BUFFER_BIT);
        if (Valid) {
            vcGL.glViewport(0, 0, w, h);
            vcGL.glMatrixMode(GL_PROJECTION);
            vcGL.glLoadIdentity();
            // Puts the origin at the top left with y running down, one unit per pixel, so the
            // widget coordinates in Geometry can be used directly.
            vcGL.glOrtho(0, w, h, 0, -1, 1);
            vcGL.glMatrixMode(GL_MODELVIEW);
            vcGL.glLoadIdentity();
            DrawImage();
            // Lines on pixel centres.
            vcGL.glTranslated(0.375, 0.375, 0);
            DrawFrame();
            // Takes back the shift made for the lines, so that it does not move the caption.
            vcGL.glLoadIdentity();
            if (FullScreen)
                DrawCaption(TranslateText(FullScreenCaption));
        }
        Context->SwapBuffers();
    } else {
        vcSetClearColor(ClearColorOf(background));
        vcClear();
        if (Valid) {
            // The same top-left pixel coordinates as in the OpenGL branch, which lets both use one
            // Geometry.
            vcSetWindow(0, w, h, 0);
            DrawImage();
            DrawFrame();
            if (FullScreen)
                DrawCaption(TranslateText(FullScreenCaption));
        }
        vcUpdate(0);
    }
    vcPopState();
}

void TDisplayControl::DrawImage()
{
    // Besides skipping an empty texture, this keeps the division by Width below from meeting 0.
    if (!DisplayTexture || DisplayTexture->Width <= 0)
        return;
    const double x0 = Geometry.DisplayX, y0 = Geometry.DisplayY;
    const double x1 = x0 + Geometry.DisplayWidth, y1 = y0 + Geometry.DisplayHeight;
    // The texture may be larger than the image, so the coordinates stop at the part in use: an
    // image 640 wide in a texture of 1024 ends at u = 0.625.
    const double u = static_cast<double>(DisplayTexture->ImageWidth) / DisplayTexture->Width;
    double vTop = 0, vBottom = static_cast<double>(DisplayTexture->ImageHeight) / DisplayTexture->Height;
    // As computed, v = 0 lies on the upper edge of the picture; exchanging the two turns the
    // picture over.
    if (TopDown)
        std::swap(vTop, vBottom);
    if (Mode == TDisplayMode::dmOpenGL) {
        // Saves the blending, binding and colour changed below. Draw's blending must come back, as
        // the shadow in DrawFrame depends on it.
        vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
        vcGL.glDisable(GL_BLEND);
        if (Disabled) {
            if (UseGLSL) {
                vcGL.glUseProgram(MonoProgram);
                vcGL.glUniform1i(vcGL.glGetUniformLocation(MonoProgram, "Texture"), 0);
                vcGL.glColor4d(1, 1, 1, 1);
            } else {
                // Without the shader, a half-grey vertex colour multiplies the texels under the
                // default texture environment and halves their brightness.
                vcGL.glColor4d(0.5, 0.5, 0.5, 1);
            }
        } else {
            vcGL.glColor4d(1, 1, 1, 1);
        }
        vcGL.glBindTexture(GL_TEXTURE_2D, DisplayTexture->TexId);
        vcGL.glBegin(GL_QUADS);
        vcGL.glTexCoord2d(0, vTop);
        vcGL.glVertex2d(x0, y0);
        vcGL.glTexCoord2d(u, vTop);
        vcGL.glVertex2d(x1, y0);
        vcGL.glTexCoord2d(u, vBottom);
        vcGL.glVertex2d(x1, y1);
        vcGL.glTexCoord2d(0, vBottom);
        vcGL.glVertex2d(x0, y1);
        vcGL.glEnd();
        // The current program is not covered by glPopAttrib, so it has to be switched off by hand
        // or it would affect the frame and the caption.
        if (Disabled && UseGLSL)
            vcGL.glUseProgram(0);
        vcGL.glPopAttrib();
    } else {
        if (!DisplayTexture->TexSurface)
            return;
        vcPushState(vcsmTexture | vcsmColor | vcsmSurfaceShader);
        vcSetSurfaceShaderOp(Disabled ? 14 : 1);
        vcSetTexture(DisplayTexture->TexSurface.get(), 0);
        vcSetTextureMagFilter(1);
        vcSetTextureMinFilter(2);
        vcSetTextureMipFilter(1, 0);
        vcSetTextureMipBias(0);
        vcSetTextureShaderArg1(1);
        vcSetTextureShaderArg2(0);
        vcSetTextureShaderOp(0);
        vcSetColor(0xFFFFFFFF);
        vcBeginFormat(vcpmQuads, vcvfVertex2d | vcvfTexCoord2d);
        vcTexCoord2d(0, vTop);
        vcVertex2(x0, y0);
        vcTexCoord2d(u, vTop);
        vcVertex2(x1, y0);
        vcTexCoord2d(u, vBottom);
        vcVertex2(x1, y1);
        vcTexCoord2d(0, vBottom);
        vcVertex2(x0, y1);
        vcEnd();
        vcPopState();
    }
}

void TDisplayControl::DrawFrame()
{
    const double x0 = Geometry.DisplayX, y0 = Geometry.DisplayY;
    // The last column and row are inclusive: a picture at 10 that is 100 wide has its right line
    // at 109.
    const double x1 = x0 + Geometry.DisplayWidth - 1, y1 = y0 + Geometry.DisplayHeight - 1;
    if (Mode == TDisplayMode::dmOpenGL) {
        vcGL.glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
        vcGL.glDisable(GL_TEXTURE_2D);
        vcGL.glColor4d(1, 1, 1, 1);
        vcGL.glBegin(GL_LINE_LOOP);
        vcGL.glVertex2d(x0, y0);
        vcGL.glVertex2d(x1, y0);
        vcGL.glVertex2d(x1, y1);
        vcGL.glVertex2d(x0, y1);
        vcGL.glEnd();
        // The shadow is left out in full screen, where black on a black background would not show.
        if (!FullScreen) {
            vcGL.glColor4d(0, 0, 0, 0.2);
            vcGL.glBegin(GL_QUADS);
            vcGL.glVertex2d(x0 + 3, y1 + 1);
            vcGL.glVertex2d(x1 + 4, y1 + 1);
            vcGL.glVertex2d(x1 + 4, y1 + 4);
            vcGL.glVertex2d(x0 + 3, y1 + 4);
            // The right bar ends at y1 + 1, where the lower bar begins. An overlap would blend the
            // 0.2 twice and leave a darker corner.
            vcGL.glVertex2d(x1 + 1, y0 + 3);
            vcGL.glVertex2d(x1 + 4, y0 + 3);
            vcGL.glVertex2d(x1 + 4, y1 + 1);
            vcGL.glVertex2d(x1 + 1, y1 + 1);
            vcGL.glEnd();
        }
        vcGL.glPopAttrib();
    } else {
        vcPushState(vcsmColor | vcsmLine | vcsmPolygon);
        vcSetLineSmoothing(false);
        vcSetPolygonSmoothing(false);
        vcSetColor(0xFFFFFFFF);
        // The engine's pixel centres lie on whole coordinates: the outline's
        // four sides and the bars cover whole pixels (an outline of lines
        // leaves its corners open).
        vcRectangleFilled(x0 - 0.5, y0 - 0.5, x1 + 0.5, y0 + 0.5);
        vcRectangleFilled(x0 - 0.5, y1 - 0.5, x1 + 0.5, y1 + 0.5);
        // The upright sides fit between the horizontal ones. Half a unit either way covers one
        // pixel: x0 = 10 fills 9.5 to 10.5.
        vcRectangleFilled(x0 - 0.5, y0 + 0.5, x0 + 0.5, y1 - 0.5);
        vcRectangleFilled(x1 - 0.5, y0 + 0.5, x1 + 0.5, y1 - 0.5);
        if (!FullScreen) {
            vcSetColor4f(0, 0, 0, 0.2f);
            vcRectangleFilled(x0 + 2.5, y1 + 0.5, x1 + 4.5, y1 + 4.5);
            // Stops at y1 + 0.5, the top of the bar before it, so the translucent black is not
            // applied twice at the corner.
            vcRectangleFilled(x1 + 0.5, y0 + 2.5, x1 + 4.5, y1 + 0.5);
        }
        vcPopState();
    }
}

void TDisplayControl::DrawCaption(const std::string& Text)
{
    const int32_t x = Geometry.DisplayX + Geometry.DisplayWidth / 2;
    const int32_t bottom = Geometry.DisplayY + Geometry.DisplayHeight;
    // The caption goes below the picture if 16 pixels are left there, else into it. In a widget
    // 600 high, a bottom at 500 gives 516, while a bottom at 590 gives 574.
    const int32_t y = height() < bottom + 16 ? bottom - 16 : bottom + 16;
    vcPushState(vcsmText | vcsmColor);
    vcSetTextAlignment(vcalTopMiddle);
    vcSetTextFont(font().family().toStdString());
    // Qt reports -1 point for a font set in pixels, so 9 stands in then.
    const int32_t size = font().pointSize() > 0 ? font().pointSize() : 9;
    vcSetTextFontSize(size);
    vcSetTextHeight(size);
    vcSetTextSmoothing(false);
    vcSetColor(0xFFFFFFFF);
    vcTextOut(x, y, Text);
    vcPopState();
}

// The handlers keep a reference to Input, which must outlive them, and their own copies of
// Changed, which may be empty.
void TDisplayControl::RouteInput(TInputManager& Input, std::function<void()> Changed)
{
    const auto at = [this](const QPointF& P, int32_t& X, int32_t& Y) {
        // The pointer position is cut to a whole widget pixel, then the image position is rounded
        // to the nearest whole one; under the default rounding mode a tie goes to the even number,
        // so 2.5 becomes 2.
        const polyra::vcTVector2 p = ClientToImage(int32_t(P.x()), int32_t(P.y()));
        X = int32_t(std::nearbyint(p.X));
        Y = int32_t(std::nearbyint(p.Y));
    };
    OnMouseDown = [this, &Input, Changed, at](polyra::TPolyraControl*, QMouseEvent* E) {
        // Before SetImageSize has run there is no placement to convert with, so the event is
        // dropped; the other mouse handlers do the same.
        if (!Valid)
            return;
        int32_t x = 0, y = 0;
        at(E->position(), x, y);
        bool handled = false;
        // Changed follows whether or not the press was handled, as handled is not looked at here.
        Input.MouseDown(InputButtonOf(E->button()), InputShiftOf(E->modifiers(), E->buttons()), x, y, handled);
        if (Changed)
            Changed();
    };
    OnMouseMove = [this, &Input, at](polyra::TPolyraControl*, QMouseEvent* E) {
        if (!Valid)
            return;
        int32_t x = 0, y = 0;
        at(E->position(), x, y);
        bool handled = false;
        // Unlike the other handlers, a move does not call Changed.
        Input.MouseMove(InputShiftOf(E->modifiers(), E->buttons()), x, y, handled);
    };
    OnMouseUp = [this, &Input, Changed, at](polyra::TPolyraControl*, QMouseEvent* E) {
        if (!Valid)
            return;
        int32_t x = 0, y = 0;
        at(E->position(), x, y);
        bool handled = false;
        // On release Qt no longer lists the button in buttons(), so the released one is passed
        // separately through button().
        Input.MouseUp(InputButtonOf(E->button()), InputShiftOf(E->modifiers(), E->buttons()), x, y, handled);
        if (Changed)
            Changed();
    };
    // A key goes to the cameras first; one they do not take goes on to what
    // the display did with keys before (the full-screen keys of the pages).
    OnKeyDown = [this, &Input, Changed, previous = OnKeyDown](polyra::TPolyraControl* C, QKeyEvent* E) {
        // previous holds the handler as it was when RouteInput ran. A second call of RouteInput
        // would wrap the first, and a key its Input leaves alone would reach the earlier one.
        bool handled = false;
        // A key code of 0 means the key has no counterpart for Input, and handled then stays
        // false. The same path serves keys pressed before an image is placed, so the earlier
        // handler still gets them.
        if (Valid)
            if (const uint16_t k = InputKeyOfQtKey(E->key()))
                Input.KeyDown(k, InputShiftOf(E->modifiers(), Qt::NoButton), handled);
        if (handled) {
            E->accept();
            if (Changed)
                Changed();
        } else if (previous) {
            previous(C, E);
        } else {
            // An ignored key event is passed by Qt to the parent widget, so shortcuts there keep
            // working.
            E->ignore();
        }
    };
    OnMouseWheel = [this, &Input, Changed, at](polyra::TPolyraControl*, QWheelEvent* E) {
        if (!Valid)
            return;
        int32_t x = 0, y = 0;
        at(E->position(), x, y);
        // The position is converted once and serves both steps, and both receive the full wheel
        // delta. Changed comes once, after the second.
        bool handled = false;
        // Two steps a notch.
        for (int i = 0; i < 2; ++i)
            Input.MouseWheel(InputShiftOf(E->modifiers(), E->buttons()), E->angleDelta().y(), x, y, handled);
        if (Changed)
            Changed();
    };
}

}  // namespace vialtro
