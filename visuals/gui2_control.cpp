/*
 * Draws a panel's control as a framed, shadowed rectangle with clipped content, and converts
 * points between the control and the overlay. Render lets OnShow adjust the control, paints
 * shadow, fill and border, then runs either the custom renderer or the icon inside a scissor
 * rectangle. A title bar takes its rounding from the panel's state and is filled with a two-colour
 * gradient. Animation times come from one replaceable tick source shared by all controls.
 */
#include "visuals/gui2_control.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_mesh.h"
#include "engine/transforms_2d.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "visuals/gui2_panel.h"
#include "visuals/line_mesh_drawing.h"

#include <chrono>

namespace vialtro {

using namespace polyra;

namespace {

uint32_t SteadyTickCount()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return uint32_t(uint64_t(ms.count()));  // keeps the low 32 bits: the count wraps
}

TGui2TickSource TickSource = SteadyTickCount;

constexpr double CornerRadius = 8;

}  // namespace

uint32_t Gui2TickCount() { return TickSource(); }

TGui2TickSource SetGui2TickSource(TGui2TickSource Source)
{
    TGui2TickSource previous = TickSource;
    // TickSource never becomes null, so Gui2TickCount can call it without a test.
    TickSource = Source ? Source : SteadyTickCount;
    return previous;
}

TGui2Icon::TGui2Icon(TGui2Control* AOwner, vcTVector2i APosition, const vcTLineMesh* AMesh)
    : Owner(AOwner), Position(APosition), Mesh(AMesh)
{
}

void TGui2Icon::Render() const
{
    vcPushMatrix();
    vcTranslate(Position.X, Position.Y);
    vcTranslate(2, 2);
    vcSetColor4f(0, 0, 0, 0.5f);
    if (Mesh)
        RenderLineMeshGL(*Mesh);
    vcTranslate(-2, -2);
    vcSetColor4f(1, 1, 1, 0.7f);
    if (Mesh)
        RenderLineMeshGL(*Mesh);
    vcPopMatrix();
}

TGui2Control::TGui2Control(TGui2Panel* AOwner, vcTVector2i APosition, vcTVector2i ASize, const vcTColor3& AColor,
                           std::string AHint)
    : Owner(AOwner), Color(AColor), Position(APosition), Size(ASize), Hint(std::move(AHint))
{
}

TGui2Control::~TGui2Control() = default;

void TGui2Control::CreateIcon(vcTVector2i APosition, const vcTLineMesh* AMesh)
{
    Icon = std::make_unique<TGui2Icon>(this, APosition, AMesh);
}

vcTColor4 TGui2Control::GetBackColor() const
{
    return vcColor4FromColor3(Color, Hit && Enabled && IsButton() ? 1.0 : 0.5);
}

vcTColor4 TGui2Control::GetForeColor() const
{
    return vcColor4(1, 1, 1, Hit && Enabled && IsButton() ? 1.0 : 0.7);
}

vcTVector2i TGui2Control::ClientToScreen(vcTVector2i P) const
{
    // With the panel at (100, 50) and the control at (10, 20), the point (3, 4) becomes (113, 74);
    // ScreenToClient undoes this.
    return vcVector2iAdd(vcVector2iAdd(P, Position), Owner->Position);
}

vcTVector2i TGui2Control::ScreenToClient(vcTVector2i P) const
{
    return vcVector2iSubtract(P, vcVector2iAdd(Owner->Position, Position));
}

THintPosition TGui2Control::GetHintPosition() const
{
    THintPosition h;
    h.Transformed = true;
    h.Viewport = ClientToScreen(vcVector2i(Size.X / 2, Size.Y / 2));
    return h;
}

std::string TGui2Control::GetHintText() { return OnGetHintText ? OnGetHintText(this) : Hint; }

void TGui2Control::AnimationBegin()
{
    // Animate stays false here, so Render passes an elapsed time of 0 until it is set.
    PreAnimate = true;
    Animate = false;
}

void TGui2Control::AnimationEnd()
{
    PreAnimate = false;
    Animate = false;
    TimeStamp = 0;
}

void TGui2Control::Render()
{
    // Runs before the corner points are computed, so a position or size changed by the handler
    // counts in this same pass.
    if (OnShow)
        OnShow(this);
    const vcTVector2i tl = ClientToScreen(vcVector2i(0, 0));
    const vcTVector2i br = ClientToScreen(Size);
    const bool bar = Owner->TitleBar == this;
    uint32_t m = uint32_t(Corners), mL = uint32_t(Corners) & 1, mR = uint32_t(Corners) & 2;
    // For the two ends of the bar, 9 is 1 + 8, both left corners, and 6 is 2 + 4, both right ones.
    if (bar && Owner->State == psMinimized) {
        m = 31;
        mL = 9;
        mR = 6;
    } else if (bar && Owner->State == psAttached) {
        m = mL = mR = 0;
    }

    vcPushMatrix();
    vcTranslate(Position.X + 2, Position.Y + 2);
    vcSetColor4f(0, 0, 0, 0.5f);
    vcRoundRectCornersFilled(0, 0, Size.X, Size.Y, CornerRadius, m);
    vcSetColor4f(0, 0, 0, 1);
    vcRoundRectCornersOutline(0, 0, Size.X, Size.Y, CornerRadius, m);
    vcPopMatrix();

    vcPushMatrix();
    vcTranslate(Position.X, Position.Y);
    if (bar) {
        const auto* titleBar = static_cast<const TGui2TitleBar*>(this);
        const vcTColor4 c1 = vcColor4FromColor3(titleBar->Color1, 0.8);
        const vcTColor4 c2 = vcColor4FromColor3(titleBar->Color2, 0.8);
        if (Owner->State == psAttached) {
            Gui2PixelGradient(tl.X, tl.Y, br.X - 1, br.Y - 1, c1, c2);
        } else {
            vcSetColor4(c1);
            vcRoundRectCornersFilled(0, 0, 8, Size.Y, CornerRadius, mL);
            vcSetColor4(c2);
            vcRoundRectCornersFilled(Size.X - 8, 0, Size.X, Size.Y, CornerRadius, mR);
            // Takes overlay pixels, unlike the rounded ends, which are relative to the control.
            // With tl.X 100 and br.X 300 the ends cover 100 to 107 and 292 to 299, the gradient
            // 108 to 291.
            Gui2PixelGradient(tl.X + 8, tl.Y, br.X - 9, br.Y - 1, c1, c2);
        }
    } else {
        vcSetColor4(GetBackColor());
        vcRoundRectCornersFilled(0, 0, Size.X, Size.Y, CornerRadius, m);
    }
    vcSetColor4f(0, 0, 0, 1);
    vcRoundRectCornersOutline(0, 0, Size.X, Size.Y, CornerRadius, m);

    vcTRectanglei clip;
    clip.Left = tl.X + 1;
    clip.Top = tl.Y + 1;
    clip.Right = br.X - 1;
    clip.Bottom = br.Y - 1;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The control's clip replaces the current scissor rectangle, so the old one is saved here and
    // put back after the content.
    vcGetScissor(x1, y1, x2, y2);
    vcSetScissor(clip.Left, clip.Top, clip.Right, clip.Bottom);
    if (OnCustomRender) {
        // Drops the control's translation so that the handler can draw in overlay pixels; the pop
        // below restores the matrix. The unsigned difference survives a wrap: 10 minus 4294967290
        // gives 16.
        vcLoadIdentity();
        OnCustomRender(this, Animate ? Gui2TickCount() - TimeStamp : 0, clip);
    } else if (Icon) {
        Icon->Render();
    }
    vcSetScissor(x1, y1, x2, y2);
    vcPopMatrix();
}

}  // namespace vialtro
