/*
 * Draws a scene through a 2D camera and lets the mouse pan and rotate it. CreateContext has to run
 * once first; until then painting does nothing and Changed asks for no redraw. The camera holds
 * the world point at the middle of the panel, a scale in pixels per world unit and a rotation.
 * Paint sets these up as a matrix around OnRenderScene, while a mouse press stores an anchor in
 * Camera.Action that later moves measure against.
 */
#include "ui/workwindow/polyra_panel.h"

#include "core/error.h"
#include "engine/application.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/font_manager.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"

#include <QMouseEvent>

#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

// The angle of an integer vector, 0 to 2 pi.
double Angle(const vcTVector2i& V)
{
    // atan2 answers from -pi to pi, so negative angles get a full turn added: the vector (0, -1)
    // gives -pi/2 and becomes 3 pi/2.
    const double a = std::atan2(static_cast<double>(V.Y), static_cast<double>(V.X));
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

}  // namespace

TPolyraPanel::TPolyraPanel(QWidget* Parent) : TPolyraControl(Parent)
{
    OnPaint = [this](TPolyraControl*) { Paint(); };
}

TPolyraPanel::~TPolyraPanel()
{
    // The context is destroyed with the members after this body, so the library must not keep it
    // as its current one.
    if (FContext && vcGetContext() == FContext.get())
        vcSetContext(nullptr);
}

void TPolyraPanel::CreateContext()
{
    // A second call throws and leaves the existing context and camera as they are.
    if (FContext)
        throw EVialtroError("Cannot reinitialize context");
    FContextGamma = 2.4;
    FContext = std::make_unique<vcTControl>(Host());
    FContext->Resize();
    FContext->SetGamma(1 / FContextGamma);
    // Saves the context that was current, so that vcPopState brings it back after the setup.
    vcPushState(vcsmContext);
    vcSetContext(FContext.get());
    vcSetAspectLock(3, vcTRectSideSet{vcrsLeft, vcrsTop, vcrsRight, vcrsBottom});
    vcSetResizeMode(vcTRectSideSet{vcrsLeft, vcrsTop, vcrsRight, vcrsBottom});
    vcSetAnchors(1, 2, 3, 4);
    const double w = FContext->GetWidth(), h = FContext->GetHeight();
    // One unit per pixel with the origin in the middle: an 800 by 600 panel spans -400 to 400 and
    // -300 to 300.
    vcSetWindow(-w / 2, w / 2, -h / 2, h / 2);
    vcPopState();
    Camera.Action = {};
    ResetCamera();
    RotationEnabled = false;
    PanEnabled = true;
}

vcTVector2 TPolyraPanel::ScreenToWorld(int32_t X, int32_t Y) const
{
    // Screen Y runs down and world Y up, hence the swapped subtraction. On an 800 by 600 panel at
    // scale 2 and position (10, 0), pixel (500, 300) gives X = 100 / 2 + 10 = 60 and Y = 0.
    // Rotation takes no part.
    const double sx = static_cast<double>(X - width() / 2), sy = static_cast<double>(height() / 2 - Y);
    return vcVector2(sx / Camera.ScaleX + Camera.Position.X, sy / Camera.ScaleY + Camera.Position.Y);
}

vcTVector2 TPolyraPanel::WorldToScreen(const vcTVector2& P) const
{
    const double x = (P.X - Camera.Position.X) * Camera.ScaleX, y = (P.Y - Camera.Position.Y) * Camera.ScaleY;
    return vcVector2(x + width() / 2.0, height() / 2.0 - y);
}

void TPolyraPanel::Changed()
{
    if (FContext)
        update();
}

void TPolyraPanel::Zoom(double ZoomFactor)
{
    // The world point under the last tracked mouse position stays in place. With that point at
    // 100, the camera at 0, scale 1 and factor 2, the camera moves to 50 and the point is still
    // 100 pixels from the middle. The factor must not be 0.
    const vcTVector2 w = ScreenToWorld(FMousePos.X, FMousePos.Y);
    Camera.Position.X = w.X - (w.X - Camera.Position.X) / ZoomFactor;
    Camera.Position.Y = w.Y - (w.Y - Camera.Position.Y) / ZoomFactor;
    Camera.ScaleX *= ZoomFactor;
    Camera.ScaleY *= ZoomFactor;
    Changed();
}

void TPolyraPanel::ResetCamera()
{
    // No redraw is requested here or in SetScale, unlike in Translate and Center.
    Camera.Position = vcVector2(0, 0);
    Camera.Rotation = 0;
    Camera.ScaleX = Camera.ScaleY = 1;
}

void TPolyraPanel::SetScale(double ScaleX, double ScaleY)
{
    Camera.ScaleX = ScaleX;
    Camera.ScaleY = ScaleY;
}

void TPolyraPanel::Translate(double DX, double DY)
{
    Camera.Position.X += DX;
    Camera.Position.Y += DY;
    Changed();
}

void TPolyraPanel::Center(double CX, double CY)
{
    Camera.Position = vcVector2(CX, CY);
    Changed();
}

// Rounding to a power of two keeps lines over 64 and up to 128 pixels apart: scale 1 gives 128
// units, scale 3 gives 32 units or 96 pixels. ScaleX must be positive.
double TPolyraPanel::GridSpacing() const { return 128 * std::exp2(std::floor(std::log2(1 / Camera.ScaleX))); }

void TPolyraPanel::DrawGrid()
{
    vcPushState(vcsmAll);
    const double s = GridSpacing();
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (const auto& [x, y] : {std::pair{0, 0}, {width(), 0}, {0, height()}, {width(), height()}}) {
        const vcTVector2 w = ScreenToWorld(x, y);
        minX = std::fmin(minX, w.X);
        minY = std::fmin(minY, w.Y);
        maxX = std::fmax(maxX, w.X);
        maxY = std::fmax(maxY, w.Y);
    }
    // Rounding outward to multiples of s ties the lines to world positions, so they move with the
    // scene: -400 to 400 at spacing 128 becomes -512 to 512.
    minX = std::floor(minX / s) * s;
    minY = std::floor(minY / s) * s;
    maxX = std::ceil(maxX / s) * s;
    maxY = std::ceil(maxY / s) * s;
    auto style = [s](double Bound) {
        const auto k = static_cast<int64_t>(std::nearbyint(Bound / s));
        if (k % 10 == 0) {
            vcSetColor4f(1, 1, 1, 0.5f);
            vcSetLinePatternIndex(0xFFFFFFFF);
        } else if (k % 5 == 0) {
            vcSetColor4f(1, 1, 1, 0.4f);
            vcSetLinePatternIndex(0xFFFFFFFF);
        } else {
            vcSetColor4f(1, 1, 1, 0.4f);
            vcSetLinePatternIndex(286331153);
        }
    };
    // Bounded: a panel of a few thousand pixels holds at most a few dozen lines.
    for (double x = minX; x <= maxX; x += s) {
        style(x);
        vcSetLinePatternOffset(minY);
        vcBegin(vcpmLines);
        vcVertex2(x, minY);
        vcVertex2(x, maxY);
        vcEnd();
    }
    for (double y = minY; y <= maxY; y += s) {
        style(y);
        vcSetLinePatternOffset(minX);
        vcBegin(vcpmLines);
        vcVertex2(minX, y);
        vcVertex2(maxX, y);
        vcEnd();
    }
    vcPopState();
}

void TPolyraPanel::Paint()
{
    if (!FContext)
        return;
    vcTFontManager* fonts = vcGetApplication().FontManager.get();
    // There may be no font manager; the same local pointer guards the push here and the pop at the
    // end, so they stay paired.
    if (fonts) {
        fonts->PushState();
        fonts->SetCharacterGamma(1 / FContextGamma);
    }
    vcPushState(vcsmContext);
    vcSetContext(FContext.get());
    vcPushState(vcsmMatrix);
    vcLoadIdentity();
    // As in WorldToScreen, the camera position is taken off a point before the scale applies,
    // which puts that position at the middle of the panel.
    vcScale(Camera.ScaleX, Camera.ScaleY);
    vcRotate(Camera.Rotation);
    vcTranslate(-Camera.Position.X, -Camera.Position.Y);
    if (OnRenderScene)
        OnRenderScene(*this);
    vcUpdate(0);
    // The states come off in reverse order, first the matrix and then the former context.
    vcPopState();
    vcPopState();
    if (fonts)
        fonts->PopState();
}

void TPolyraPanel::resizeEvent(QResizeEvent* Event)
{
    if (FContext) {
        FContext->Resize();
        update();
    }
    TPolyraControl::resizeEvent(Event);
}

void TPolyraPanel::mousePressEvent(QMouseEvent* Event)
{
    const QPoint p = Event->position().toPoint();
    const Qt::MouseButton b = Event->button();
    // Rotation has first claim on the right button. CreateContext switches rotation off, so at
    // first the right button pans like the middle one.
    if (b == Qt::RightButton && RotationEnabled) {
        Camera.Action.Tag = TCameraActionTag::caRotate;
        Camera.Action.AnchorS = vcVector2i(p.x() - width() / 2, p.y() - height() / 2);
    } else if ((b == Qt::MiddleButton || b == Qt::RightButton) && PanEnabled) {
        Camera.Action.Tag = TCameraActionTag::caPan;
        Camera.Action.AnchorW = ScreenToWorld(p.x(), p.y());
    }
    TPolyraControl::mousePressEvent(Event);
}

void TPolyraPanel::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::MiddleButton)
        Camera.Action = {};
    TPolyraControl::mouseReleaseEvent(Event);
}

void TPolyraPanel::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint p = Event->position().toPoint();
    // Ends a drag whose release did not clear the action, such as one with the right button, at
    // the first move without a button held.
    if (Camera.Action.Tag != TCameraActionTag::caNone && Event->buttons() == Qt::NoButton)
        Camera.Action = {};
    switch (Camera.Action.Tag) {
    case TCameraActionTag::caNone:
        // Updated only outside a drag, so a Zoom during one still uses the position from before
        // it.
        FMousePos = vcVector2i(p.x(), p.y());
        FWorld = ScreenToWorld(p.x(), p.y());
        break;
    case TCameraActionTag::caPan: {
        const vcTVector2 w = ScreenToWorld(p.x(), p.y());
        // Shifts the camera until the anchor is under the mouse again: with anchor 10 and 14 now
        // under the mouse, the position drops by 4. The anchor is a world point and so stays valid
        // for the whole drag.
        Camera.Position.X -= w.X - Camera.Action.AnchorW.X;
        Camera.Position.Y -= w.Y - Camera.Action.AnchorW.Y;
        Changed();
        break;
    }
    case TCameraActionTag::caRotate: {
        const vcTVector2i v = vcVector2i(p.x() - width() / 2, p.y() - height() / 2);
        Camera.Rotation -= Angle(v) - Angle(Camera.Action.AnchorS);
        // The anchor moves along here, because each step adds only the turn since the previous
        // one.
        Camera.Action.AnchorS = v;
        Changed();
        break;
    }
    }
    TPolyraControl::mouseMoveEvent(Event);
}

}  // namespace vialtro
