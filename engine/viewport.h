#pragma once
// vcTViewport: a rectangle of a surface into which the engine draws, with the
// world window mapped onto it, its own render state and a stack of eight
// saved states. A viewport follows its surface when the surface is resized
// (anchors), keeps or adapts its world scale when its own size changes
// (resize mode), can force equal scales on both axes (aspect lock), and
// limits drawing to a scissor rectangle.
//
// Mapping: world (x, y) lies at pixel column FX + (x - FLeft) * FScaleX and
// row FY + (y - FTop) * FScaleY, with FScaleX = FWidth / (FRight - FLeft) and
// FScaleY = FHeight / (FBottom - FTop) (negative when world y grows upward).
//
// Ownership: a surface owns the viewports attached to it and frees them with
// itself. An unattached viewport belongs to whoever created it
// (vcCreateViewport / vcFreeViewport). Freeing an attached viewport detaches
// it first; freeing the current viewport first makes none current.
#include "engine/state.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace polyra {

class vcTSurface;
class vcTViewport;

enum vcTRectSide : uint8_t { vcrsLeft, vcrsTop, vcrsRight, vcrsBottom };

// A set of sides; as a bit mask vcrsLeft 1, vcrsTop 2, vcrsRight 4, vcrsBottom 8.
struct vcTRectSideSet {
    uint8_t Bits = 0;
    constexpr vcTRectSideSet() = default;
    constexpr vcTRectSideSet(std::initializer_list<vcTRectSide> Sides)
    {
        for (vcTRectSide s : Sides)
            Bits = static_cast<uint8_t>(Bits | (1 << s));
    }
    constexpr bool Contains(vcTRectSide Side) const { return (Bits >> Side) & 1; }
    friend constexpr bool operator==(vcTRectSideSet, vcTRectSideSet) = default;
};

// Mode 0 no lock, 1 y follows x, 2 x follows y, 3 and 4 by the longer side;
// Variable: the world-window sides that move when the lock changes the window.
struct vcTAspectLock {
    int32_t Mode = 0;
    vcTRectSideSet Variable = {vcrsTop, vcrsRight};
};

struct vcTResizeConstraints {
    int32_t MinX = -2147483647, MinY = -2147483647, MinWidth = 1, MinHeight = 1;
    int32_t MaxX = 2147483647, MaxY = 2147483647, MaxWidth = 2147483647, MaxHeight = 2147483647;
};

// One of at most four sub-regions of a viewport, each with its own pixel
// rectangle and projection matrix.
class vcTMultiRegion {
public:
    vcTViewport* Owner = nullptr;
    double HalfWidth = 0, HalfHeight = 0;
    vcTMatrix4 MatrixP{}, MatrixC{};
    double Position = 0;  // 0..1, where the region starts along the split axis
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

class vcTViewport {
public:
    // For each side its distance in pixels from the surface side it follows.
    vcTRectanglei AnchorOffset{};
    double FLeft = 0, FTop = 1, FRight = 1, FBottom = 0;
    double FScaleX = 1, FScaleY = -1;
    int32_t FX = 0, FY = 0;
    int32_t FWidth = 1, FHeight = 1;
    double HalfWidth = 0.5, HalfHeight = 0.5;
    vcTAspectLock AspectLock;
    vcTRectSideSet ResizeMode = {vcrsTop, vcrsRight};
    vcTResizeConstraints ResizeConstraints;
    // Per side the surface side it follows: left and right 1 (left edge) or
    // 3 (right edge), top and bottom 2 (top edge) or 4 (bottom edge).
    vcTRectanglei Anchors{{{1, 2, 3, 4}}};
    vcTState State{vcsmAll};
    std::array<vcTState, 8> StateStack;
    int32_t StateStackPointer = 0;
    vcTSurface* Surface = nullptr;
    std::array<std::unique_ptr<vcTMultiRegion>, 4> MultiRegions;
    int32_t MultiRegionCount = 0;
    int32_t MultiRegionMode = 1;  // 0 bands stacked, 1 side by side, 2 each the whole viewport

    vcTViewport();
    vcTViewport(const vcTViewport&) = delete;
    vcTViewport& operator=(const vcTViewport&) = delete;
    ~vcTViewport();

    // Moves and sizes the viewport in surface pixels.
    void Modify(int32_t pX, int32_t pY, int32_t pWidth, int32_t pHeight);
    void SetBounds(int32_t X, int32_t Y, int32_t Width, int32_t Height) { Modify(X, Y, Width, Height); }
    // The scissor, inclusive, relative to the viewport's top-left pixel; it
    // is limited to the viewport and, in surface pixels, to the surface. A
    // scissor wholly off the surface is empty (0, 0, -1, -1).
    void SetScissorRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void SetScissor(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { SetScissorRectangle(X1, Y1, X2, Y2); }
    void GetScissor(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2) const;
    // Surface pixels: written when inside the current scissor.
    void SetPixel(int32_t X, int32_t Y, uint32_t Color);
    uint32_t GetPixel(int32_t X, int32_t Y) const;
    void AttachSurface(vcTSurface* ASurface);
    void DetachSurface();
    void SetAspectLock(int32_t Mode, vcTRectSideSet Variable);
    void SetResizeMode(vcTRectSideSet Sides);
    void SetAnchors(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
    void SetWindow(double Left, double Right, double Bottom, double Top);
    void GetWindow(double& Left, double& Right, double& Bottom, double& Top) const;

    // Steps of the geometry rules.
    void ApplyConstraints(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2) const;
    void StoreAnchorOffsets();
    void ApplyAnchors();
    void FitWindow(double W, double H, vcTRectSideSet Sides);
    void Update(int32_t OldWidth, int32_t OldHeight);
    // The surface's Resize calls it for every attached viewport.
    void SurfaceResized();
    void SetRegionCount(int32_t Count);
    void LayoutRegions();
    // Left, right, bottom, top, near and far of the current 3D projection.
    void GetFrustumBounds(double& L, double& R, double& B, double& T, double& N, double& F) const;
    // Also to be called whenever the 3D projection matrix is set.
    void UpdateRegionProjections();

private:
    bool IsCurrent() const;
};

// Viewport := a new viewport placed at (X, Y, Width, Height), not attached.
void vcCreateViewport(vcTViewport*& Viewport, int32_t X, int32_t Y, int32_t Width, int32_t Height);
// Frees the viewport (detaching it first) and sets the variable to null.
void vcFreeViewport(vcTViewport*& Viewport);

// The same operations on the current viewport (nothing without one).
void vcSetViewportBounds(int32_t X, int32_t Y, int32_t Width, int32_t Height);
void vcSetAspectLock(int32_t Mode, vcTRectSideSet Variable);
void vcSetResizeMode(vcTRectSideSet Sides);
void vcSetAnchors(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
void vcSetScissor(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
void vcGetScissor(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2);
// The scissor X1..Y2 of the current viewport, as vcSetScissor sets it,
// with lines and polygons cut where the larger scissor CutX1..CutY2 cuts
// them: a primitive crossing the scissor's edge keeps there the pixels a
// frame under the larger scissor gives it, and only those inside the
// scissor are written. The cut holds whenever this scissor is set again (as
// the restores of the state stack do) until vcEndScissorCut.
void vcSetScissorCut(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t CutX1, int32_t CutY1, int32_t CutX2,
                     int32_t CutY2);
// Lines and polygons cut at the current scissor again.
void vcEndScissorCut();
void vcSetWindow(double Left, double Right, double Bottom, double Top);
void vcGetWindow(double& Left, double& Right, double& Bottom, double& Top);

class vcTContext;
// The viewport of a new context: follows its control on every side, locked
// aspect, the world window centred on 0, 0 in pixels. The current context
// is left as it was.
void vcSetCentredViewport(vcTContext& Context);

}  // namespace polyra
