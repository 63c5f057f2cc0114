/*
 * Turns changes of a viewport's place, size, window or surface into pixel rectangles, world
 * scales, scissor and region projections. Modify and SurfaceResized settle the rectangle, then
 * both go through Update, which refits the window and passes it to SetWindow, resets the scissor,
 * refreshes the raster transforms and lays out the regions again. SetWindow and
 * SetScissorRectangle write the shared vcCurrentState only for the current viewport. The vcSet and
 * vcGet functions at the end forward to the current viewport, and the scissor cut they manage is
 * one state shared by all viewports.
 */
#include "engine/viewport.h"

#include "engine/context.h"
#include "engine/current_state.h"
#include "engine/matrices.h"
#include "engine/raster_frame.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/utils.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>

namespace polyra {

namespace {

// Saturates rather than wraps, so edges computed in 64 bits stay ordered when they leave the
// 32-bit range.
int32_t Clamp32(int64_t V)
{
    return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

double Sign(double V) { return V > 0 ? 1 : (V < 0 ? -1 : 0); }

// Reads a row (a, b, c, d) as the plane with normal (a, b, c) and constant d.
vcTPlane PlaneOf(const vcTVector4& V) { return vcPlane(vcVector3(V.X, V.Y, V.Z), V.W); }

}  // namespace

vcTViewport::vcTViewport() { SetRegionCount(1); }

vcTViewport::~vcTViewport()
{
    // Stops being current while the surface is still attached, then leaves the surface's list, so
    // neither keeps a pointer to the dying object.
    if (vcCurrentState.Viewport == this)
        vcSetViewport(nullptr);
    if (Surface)
        DetachSurface();
    vcForgetViewport(this);
}

bool vcTViewport::IsCurrent() const { return vcCurrentState.Viewport == this; }

void vcTViewport::ApplyConstraints(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2) const
{
    const vcTResizeConstraints& c = ResizeConstraints;
    // The edges are inclusive, hence the + 1; 64 bits because the span of two int32 edges can
    // exceed int32.
    int64_t w = int64_t(X2) - X1 + 1, h = int64_t(Y2) - Y1 + 1;
    int64_t x1 = X1, y1 = Y1;
    x1 = std::max<int64_t>(x1, c.MinX);
    y1 = std::max<int64_t>(y1, c.MinY);
    w = std::max<int64_t>(w, c.MinWidth);
    h = std::max<int64_t>(h, c.MinHeight);
    // Maxima are applied after minima, so where the two contradict each other the maximum wins.
    x1 = std::min<int64_t>(x1, c.MaxX);
    y1 = std::min<int64_t>(y1, c.MaxY);
    w = std::min<int64_t>(w, c.MaxWidth);
    h = std::min<int64_t>(h, c.MaxHeight);
    // Keep the far edges representable.
    w = std::min<int64_t>(w, int64_t(INT32_MAX) - x1 + 1);
    // With y1 = 2147483647 only a height of 1 is left, and the far edge y1 + h - 1 still fits.
    h = std::min<int64_t>(h, int64_t(INT32_MAX) - y1 + 1);
    X1 = static_cast<int32_t>(x1);
    Y1 = static_cast<int32_t>(y1);
    X2 = static_cast<int32_t>(x1 + w - 1);
    Y2 = static_cast<int32_t>(y1 + h - 1);
}

void vcTViewport::Modify(int32_t pX, int32_t pY, int32_t pWidth, int32_t pHeight)
{
    int32_t oldWidth = FWidth, oldHeight = FHeight;
    int32_t x1 = pX, y1 = pY;
    // Inclusive far edge: pX = 10 and pWidth = 100 give x2 = 109, and the width comes back below
    // as 109 - 10 + 1.
    int32_t x2 = Clamp32(int64_t(pX) + pWidth - 1), y2 = Clamp32(int64_t(pY) + pHeight - 1);
    ApplyConstraints(x1, y1, x2, y2);
    FX = x1;
    FY = y1;
    FWidth = x2 - x1 + 1;
    FHeight = y2 - y1 + 1;
    // Distances are measured from the constrained rectangle, before Update, so the next surface
    // resize starts from what was really set.
    StoreAnchorOffsets();
    Update(oldWidth, oldHeight);
}

void vcTViewport::StoreAnchorOffsets()
{
    if (!Surface)
        return;
    // Index of the last column and row, to match the inclusive x2 and y2. On a surface 800 wide, a
    // viewport at 700 with width 100 and Right = 3 stores 799 - 799 = 0.
    int64_t sw = int64_t(Surface->Width) - 1, sh = int64_t(Surface->Height) - 1;
    int64_t x2 = int64_t(FX) + FWidth - 1, y2 = int64_t(FY) + FHeight - 1;
    AnchorOffset.Left = Clamp32(Anchors.Left == 1 ? FX : sw - FX);
    AnchorOffset.Top = Clamp32(Anchors.Top == 2 ? FY : sh - FY);
    AnchorOffset.Right = Clamp32(Anchors.Right == 1 ? x2 : sw - x2);
    AnchorOffset.Bottom = Clamp32(Anchors.Bottom == 2 ? y2 : sh - y2);
}

// Inverse of StoreAnchorOffsets for the surface's present size: a right offset of 0 on a surface
// grown to 1000 gives x2 = 999. The offsets are not stored again, so a rectangle limited by the
// constraints on a small surface regains its distances when the surface grows.
void vcTViewport::ApplyAnchors()
{
    if (!Surface)
        return;
    int64_t sw = int64_t(Surface->Width) - 1, sh = int64_t(Surface->Height) - 1;
    int32_t x1 = Clamp32(Anchors.Left == 1 ? AnchorOffset.Left : sw - AnchorOffset.Left);
    int32_t y1 = Clamp32(Anchors.Top == 2 ? AnchorOffset.Top : sh - AnchorOffset.Top);
    int32_t x2 = Clamp32(Anchors.Right == 1 ? AnchorOffset.Right : sw - AnchorOffset.Right);
    int32_t y2 = Clamp32(Anchors.Bottom == 2 ? AnchorOffset.Bottom : sh - AnchorOffset.Bottom);
    ApplyConstraints(x1, y1, x2, y2);
    FX = x1;
    FY = y1;
    FWidth = x2 - x1 + 1;
    FHeight = y2 - y1 + 1;
}

void vcTViewport::SurfaceResized()
{
    // Taken before ApplyAnchors overwrites the size; Update needs the ratio of new to old.
    int32_t oldWidth = FWidth, oldHeight = FHeight;
    ApplyAnchors();
    Update(oldWidth, oldHeight);
}

// Gives the window the signed extents W = right - left and H = top - bottom by moving only the
// sides in the set. With both sides of an axis the centre stays, with one the opposite side stays,
// with none the axis is unchanged.
void vcTViewport::FitWindow(double W, double H, vcTRectSideSet Sides)
{
    bool left = Sides.Contains(vcrsLeft), right = Sides.Contains(vcrsRight);
    if (left && right) {
        double c = (FLeft + FRight) / 2;
        FLeft = c - W / 2;
        FRight = c + W / 2;
    } else if (left) {
        FLeft = FRight - W;
    } else if (right) {
        FRight = FLeft + W;
    }
    bool bottom = Sides.Contains(vcrsBottom), top = Sides.Contains(vcrsTop);
    if (bottom && top) {
        double c = (FBottom + FTop) / 2;
        FBottom = c - H / 2;
        FTop = c + H / 2;
    } else if (bottom) {
        FBottom = FTop - H;
    } else if (top) {
        FTop = FBottom + H;
    }
}

// Derives the scales from the window, then lets the aspect lock change one scale and refits the
// window to it. For 200 x 100 pixels and the window 0..1 by 0..1 the scales are 200 and -100; mode
// 3 makes FScaleX 100, and with the right side variable the window becomes 0..2 wide.
void vcTViewport::SetWindow(double Left, double Right, double Bottom, double Top)
{
    FLeft = Left;
    FRight = Right;
    FBottom = Bottom;
    FTop = Top;
    FScaleX = FWidth / (Right - Left);
    FScaleY = FHeight / (Bottom - Top);
    // Only the magnitude is copied; each axis keeps its own sign, so a window with y growing
    // upward stays that way.
    auto xFollowsY = [this] { FScaleX = Sign(FScaleX) * std::fabs(FScaleY); };
    auto yFollowsX = [this] { FScaleY = Sign(FScaleY) * std::fabs(FScaleX); };
    switch (AspectLock.Mode) {
    case 0: break;
    case 1: yFollowsX(); break;
    case 2: xFollowsY(); break;
    case 3: FWidth >= FHeight ? xFollowsY() : yFollowsX(); break;
    case 4: FWidth >= FHeight ? yFollowsX() : xFollowsY(); break;
    default: break;
    }
    // The height is negated because FScaleY divides by bottom - top while FitWindow expects top -
    // bottom.
    if (AspectLock.Mode != 0)
        FitWindow(FWidth / FScaleX, -FHeight / FScaleY, AspectLock.Variable);
    if (IsCurrent()) {
        vcTMatrix3x3& m = vcCurrentState.Matrix[0];
        m[0] = FScaleX;
        m[4] = FScaleY;
        // The translation is chosen so that FLeft lands on column FX and FTop on row FY. It has to
        // use the window as refitted above, not the arguments.
        m[6] = FX - FLeft * FScaleX;
        m[7] = FY - FTop * FScaleY;
        vcUpdateTransforms(1);
    }
}

void vcTViewport::GetWindow(double& Left, double& Right, double& Bottom, double& Top) const
{
    Left = FLeft;
    Right = FRight;
    Bottom = FBottom;
    Top = FTop;
}

// Scales the window by the change in size along the ResizeMode sides. Going from 100 to 200 pixels
// with the right side set turns 0..1 into 0..2 and keeps FScaleX at 100; with no horizontal side
// set the window stays and the scale doubles. The old sizes are divisors and must not be 0.
void vcTViewport::Update(int32_t OldWidth, int32_t OldHeight)
{
    FitWindow((FRight - FLeft) * (double(FWidth) / OldWidth), (FTop - FBottom) * (double(FHeight) / OldHeight),
              ResizeMode);
    SetWindow(FLeft, FRight, FBottom, FTop);
    // Every move or resize opens the scissor to the whole viewport again; a narrower one has to be
    // set afterwards.
    SetScissorRectangle(0, 0, FWidth - 1, FHeight - 1);
    // OpenGL counts rows from the bottom: on a surface 600 high, FY = 0 with FHeight = 100 becomes
    // y = 500.
    if (IsCurrent() && Surface && vcIsOpenGLContext())
        vcCurrentState.Context->ApplyViewport(FX, Surface->Height - FY - FHeight, FWidth, FHeight);
    HalfWidth = FWidth * 0.5;
    HalfHeight = FHeight * 0.5;
    vcTRasterFrame& f = vcRasterFrame;
    // Four scales followed by four offsets. The factor 16 yields 28.4 screen coordinates and
    // 16777216 (2 to the 24th) the 8.24 depth; y is negated because clip y grows upward and rows
    // grow downward.
    f.ViewportTransformS = {static_cast<float>(HalfWidth * 16), static_cast<float>(-HalfHeight * 16), 16777216.0f,
                            1.0f, static_cast<float>((FX + HalfWidth) * 16), static_cast<float>((FY + HalfHeight) * 16),
                            0.0f, 0.0f};
    f.ViewportTransformD = {HalfWidth, -HalfHeight, 1.0, 1.0, FX + HalfWidth, FY + HalfHeight, 0.0, 0.0};
    LayoutRegions();
    UpdateRegionProjections();
}

namespace {

// The scissor of vcSetScissorCut and the one its primitives are cut at, in
// surface pixels.
struct TScissorCut {
    bool On = false;
    vcTRectanglei Scissor{};
    vcTRectanglei Cut{};
};
TScissorCut ScissorCut;

// The scissor the clip rectangles are loaded from while the current
// scissor is C.
const vcTRectanglei& ClipScissor(const vcTRectanglei& C)
{
    const vcTRectanglei& s = ScissorCut.Scissor;
    // The cut is recognised by comparing all four edges, so a different scissor set meanwhile
    // clips at itself, and the cut applies again once the same rectangle returns.
    const bool cut = ScissorCut.On && C.Left == s.Left && C.Top == s.Top && C.Right == s.Right && C.Bottom == s.Bottom;
    return cut ? ScissorCut.Cut : C;
}

}  // namespace

void vcTViewport::SetScissorRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    vcTRectanglei& s = State.Scissor;
    s.Left = std::max(X1, 0);
    s.Top = std::max(Y1, 0);
    s.Right = std::min(X2, FWidth - 1);
    s.Bottom = std::min(Y2, FHeight - 1);
    // State.Scissor stays relative to the viewport, while these edges are in surface pixels. A
    // viewport at 700 with width 200 on a surface 800 wide keeps 0..199 there and gets 700..799
    // here.
    int64_t l = int64_t(s.Left) + FX, t = int64_t(s.Top) + FY, r = int64_t(s.Right) + FX, b = int64_t(s.Bottom) + FY;
    if (Surface) {
        int64_t w = Surface->Width, h = Surface->Height;
        l = std::max<int64_t>(l, 0);
        t = std::max<int64_t>(t, 0);
        r = std::min<int64_t>(r, w - 1);
        b = std::min<int64_t>(b, h - 1);
        if (l > w - 1 || r < 0 || t > h - 1 || b < 0) {
            // Wholly off the surface: nothing may be drawn, not even (0, 0).
            l = t = 0;
            r = b = -1;
        }
    }
    vcTRectanglei& c = State.CurrentScissor;
    c.Left = Clamp32(l);
    c.Top = Clamp32(t);
    c.Right = Clamp32(r);
    c.Bottom = Clamp32(b);
    // For a viewport that is not current only its own State changes; the shared state, the clip
    // rectangles and OpenGL are left alone.
    if (!IsCurrent())
        return;
    vcCurrentState.Scissor = s;
    vcCurrentState.CurrentScissor = c;
    vcSWSetClipRectangles(ClipScissor(c));
    // Rows are flipped for OpenGL, and the + 1 turns inclusive edges into sizes; the empty scissor
    // (0, 0, -1, -1) gives size 0 by 0.
    if (Surface && vcIsOpenGLContext())
        vcCurrentState.Context->ApplyScissor(c.Left, Surface->Height - c.Bottom - 1, c.Right - c.Left + 1,
                                             c.Bottom - c.Top + 1);
}

void vcTViewport::GetScissor(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2) const
{
    X1 = State.Scissor.Left;
    Y1 = State.Scissor.Top;
    X2 = State.Scissor.Right;
    Y2 = State.Scissor.Bottom;
}

void vcTViewport::SetPixel(int32_t X, int32_t Y, uint32_t Color)
{
    const vcTRectanglei& c = State.CurrentScissor;
    if (Surface && X >= c.Left && X <= c.Right && Y >= c.Top && Y <= c.Bottom)
        Surface->SetPixel(X, Y, Color);
}

// Unlike SetPixel this ignores the scissor; without a surface the result is 0.
uint32_t vcTViewport::GetPixel(int32_t X, int32_t Y) const { return Surface ? Surface->GetPixel(X, Y) : 0; }

// Leaves any previous surface first, so a viewport is listed by one surface at a time. Passing
// null only detaches.
void vcTViewport::AttachSurface(vcTSurface* ASurface)
{
    if (Surface)
        DetachSurface();
    Surface = ASurface;
    if (!Surface)
        return;
    // The vector may be longer than ViewportCount; only the first ViewportCount entries are in
    // use.
    if (Surface->ViewportCount >= static_cast<int32_t>(Surface->Viewport.size()))
        Surface->Viewport.resize(Surface->Viewport.size() + 8);
    Surface->Viewport[Surface->ViewportCount++] = this;
    // Same bounds again, but now with a surface: this measures the anchor offsets and limits the
    // scissor to the surface.
    Modify(FX, FY, FWidth, FHeight);
}

void vcTViewport::DetachSurface()
{
    if (!Surface)
        return;
    auto& list = Surface->Viewport;
    int32_t& count = Surface->ViewportCount;
    for (int32_t i = 0; i < count; ++i)
        if (list[i] == this) {
            // The last entry fills the gap, so the order of the list is not kept; this also works
            // when the viewport is itself the last entry.
            list[i] = list[count - 1];
            list[count - 1] = nullptr;
            --count;
            break;
        }
    Surface = nullptr;
}

// Only stores the lock; the window and scales change at the next SetWindow or Update.
void vcTViewport::SetAspectLock(int32_t Mode, vcTRectSideSet Variable)
{
    AspectLock.Mode = Mode;
    AspectLock.Variable = Variable;
}

void vcTViewport::SetResizeMode(vcTRectSideSet Sides) { ResizeMode = Sides; }

void vcTViewport::SetAnchors(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    Anchors.Left = Left;
    Anchors.Top = Top;
    Anchors.Right = Right;
    Anchors.Bottom = Bottom;
}

// Replaces all regions, so positions and matrices set on the old ones are lost. Count is limited
// to 0..4, and the starts are spaced evenly: 4 regions begin at 0, 0.25, 0.5 and 0.75.
void vcTViewport::SetRegionCount(int32_t Count)
{
    Count = std::clamp(Count, 0, static_cast<int32_t>(MultiRegions.size()));
    for (auto& region : MultiRegions)
        region.reset();
    MultiRegionCount = Count;
    for (int32_t j = 0; j < Count; ++j) {
        MultiRegions[j] = std::make_unique<vcTMultiRegion>();
        MultiRegions[j]->Owner = this;
        MultiRegions[j]->Position = double(j) / Count;
        MultiRegions[j]->MatrixP = vcMatrix4Identity();
        MultiRegions[j]->MatrixC = vcMatrix4Identity();
    }
    LayoutRegions();
    UpdateRegionProjections();
}

void vcTViewport::LayoutRegions()
{
    for (int32_t i = 0; i < MultiRegionCount; ++i) {
        vcTMultiRegion& r = *MultiRegions[i];
        // A region ends where the next one starts, the last at 1.0. Both neighbours round the
        // shared border with the same ceil, so there is no gap or overlap: two bands of 101 rows
        // get 51 and 50.
        double p = r.Position, q = i + 1 < MultiRegionCount ? MultiRegions[i + 1]->Position : 1.0;
        if (MultiRegionMode == 0) {
            int32_t a = static_cast<int32_t>(std::ceil(p * FHeight)), b = static_cast<int32_t>(std::ceil(q * FHeight));
            r.X = FX;
            r.Y = FY + a;
            r.Width = FWidth;
            r.Height = b - a;
        } else if (MultiRegionMode == 1) {
            int32_t a = static_cast<int32_t>(std::ceil(p * FWidth)), b = static_cast<int32_t>(std::ceil(q * FWidth));
            r.X = FX + a;
            r.Y = FY;
            r.Width = b - a;
            r.Height = FHeight;
        } else if (MultiRegionMode == 2) {
            r.X = FX;
            r.Y = FY;
            r.Width = FWidth;
            r.Height = FHeight;
        }
        r.HalfWidth = r.Width / 2.0;
        r.HalfHeight = r.Height / 2.0;
    }
}

// Recovers the bounds by building the clip planes from sums and differences of the projection's
// rows and intersecting them three at a time. L, R, B and T are therefore measured on the near
// plane.
void vcTViewport::GetFrustumBounds(double& L, double& R, double& B, double& T, double& N, double& F) const
{
    const vcTMatrix4& m = vcCurrentState.ProjectionMatrix3;
    vcTVector4 r0 = vcMatrix4Row(m, 0), r1 = vcMatrix4Row(m, 1), r2 = vcMatrix4Row(m, 2), r3 = vcMatrix4Row(m, 3);
    vcTPlane left = PlaneOf(vcVector4Add(r3, r0)), right = PlaneOf(vcVector4Subtract(r3, r0));
    vcTPlane bottom = PlaneOf(vcVector4Add(r3, r1)), top = PlaneOf(vcVector4Subtract(r3, r1));
    // The near plane is row 2 alone because clip depth runs from 0 to w here, not from -w to w.
    vcTPlane nearPlane = PlaneOf(r2), farPlane = PlaneOf(vcVector4Subtract(r3, r2));
    vcTVector3 lbn = vcIntersectPlanes3(left, bottom, nearPlane);
    L = lbn.X;
    B = lbn.Y;
    N = lbn.Z;
    R = vcIntersectPlanes3(right, bottom, nearPlane).X;
    T = vcIntersectPlanes3(right, top, nearPlane).Y;
    F = vcIntersectPlanes3(left, bottom, farPlane).Z;
}

void vcTViewport::UpdateRegionProjections()
{
    if (MultiRegionMode == 2) {
        for (int32_t i = 0; i < MultiRegionCount; ++i)
            MultiRegions[i]->MatrixP = vcCurrentState.ProjectionMatrix3;
        return;
    }
    // For any other mode the matrices keep their values.
    if (MultiRegionMode != 0 && MultiRegionMode != 1)
        return;
    double l, r, b, t, n, f;
    GetFrustumBounds(l, r, b, t, n, f);
    for (int32_t i = 0; i < MultiRegionCount; ++i) {
        double p = MultiRegions[i]->Position;
        double q = i + 1 < MultiRegionCount ? MultiRegions[i + 1]->Position : 1.0;
        // Bands are stacked downward but b to t runs upward, so slices are dealt out in reverse:
        // with two regions the lower half, i = 0, goes to region 1, the lower band on screen.
        if (MultiRegionMode == 0)
            MultiRegions[MultiRegionCount - 1 - i]->MatrixP =
                vcMatrix4Frustum(l, r, b + (t - b) * p, b + (t - b) * q, n, f, false);
        else
            MultiRegions[i]->MatrixP = vcMatrix4Frustum(l + (r - l) * p, l + (r - l) * q, b, t, n, f, false);
    }
}

// The variable is assigned only after Modify has succeeded. Its previous value is overwritten, not
// freed.
void vcCreateViewport(vcTViewport*& Viewport, int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    auto viewport = std::make_unique<vcTViewport>();
    viewport->Modify(X, Y, Width, Height);
    Viewport = viewport.release();
}

void vcFreeViewport(vcTViewport*& Viewport)
{
    // The variable is already null when the destructor runs at the end of the scope; a null
    // viewport is accepted and does nothing.
    std::unique_ptr<vcTViewport> owned(Viewport);
    Viewport = nullptr;
}

void vcSetViewportBounds(int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    if (vcTViewport* v = vcGetViewport())
        v->SetBounds(X, Y, Width, Height);
}

void vcSetAspectLock(int32_t Mode, vcTRectSideSet Variable)
{
    if (vcTViewport* v = vcGetViewport())
        v->SetAspectLock(Mode, Variable);
}

void vcSetResizeMode(vcTRectSideSet Sides)
{
    if (vcTViewport* v = vcGetViewport())
        v->SetResizeMode(Sides);
}

void vcSetAnchors(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    if (vcTViewport* v = vcGetViewport())
        v->SetAnchors(Left, Top, Right, Bottom);
}

void vcSetScissor(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    if (vcTViewport* v = vcGetViewport())
        v->SetScissorRectangle(X1, Y1, X2, Y2);
}

// Without a current viewport the arguments keep the values the caller gave them.
void vcGetScissor(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2)
{
    if (vcTViewport* v = vcGetViewport())
        v->GetScissor(X1, Y1, X2, Y2);
}

void vcSetScissorCut(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t CutX1, int32_t CutY1, int32_t CutX2,
                     int32_t CutY2)
{
    vcTViewport* v = vcGetViewport();
    if (!v)
        return;
    // Switched off first, so neither of the two calls below is matched against the previous cut.
    ScissorCut.On = false;
    v->SetScissorRectangle(CutX1, CutY1, CutX2, CutY2);
    // Setting the larger scissor for a moment yields it in surface pixels, limited to viewport and
    // surface; it must be copied before the next call replaces it.
    const vcTRectanglei cut = vcCurrentState.CurrentScissor;
    v->SetScissorRectangle(X1, Y1, X2, Y2);
    ScissorCut = {true, vcCurrentState.CurrentScissor, cut};
    // The call above loaded the clip rectangles while the cut was off, so they are loaded again
    // with it on.
    vcSWSetClipRectangles(ClipScissor(vcCurrentState.CurrentScissor));
}

void vcEndScissorCut()
{
    // Switches back only the clipping; the scissor itself stays as set.
    ScissorCut.On = false;
    vcSWSetClipRectangles(vcCurrentState.CurrentScissor);
}

void vcSetWindow(double Left, double Right, double Bottom, double Top)
{
    if (vcTViewport* v = vcGetViewport())
        v->SetWindow(Left, Right, Bottom, Top);
}

void vcGetWindow(double& Left, double& Right, double& Bottom, double& Top)
{
    if (vcTViewport* v = vcGetViewport())
        v->GetWindow(Left, Right, Bottom, Top);
}

void vcSetCentredViewport(vcTContext& Context)
{
    // Saves the current context, which vcPopState restores after the new context's viewport has
    // been set up.
    vcPushState(vcsmContext);
    vcSetContext(&Context);
    const double w = Context.GetClientWidth(), h = Context.GetClientHeight();
    // The lock must precede vcSetWindow, which applies it. With all four sides variable, any refit
    // keeps the centre at 0, 0.
    vcSetAspectLock(3, vcTRectSideSet{vcrsLeft, vcrsTop, vcrsRight, vcrsBottom});
    vcSetResizeMode(vcTRectSideSet{vcrsLeft, vcrsTop, vcrsRight, vcrsBottom});
    vcSetAnchors(1, 2, 3, 4);
    // A client area of 800 x 600 gives -400..400 by -300..300 with y growing upward, one world
    // unit per pixel when the viewport fills it.
    vcSetWindow(-w / 2, w / 2, -h / 2, h / 2);
    vcPopState();
}

}  // namespace polyra
