/*
 * Draws rulers, scroll bars, dimensions, corner panels and a grid over a 2D view, and gives these
 * parts the geometry they share. Draw hands the parts the surface, derives the client and view
 * rectangles and the grid steps from them, and only then draws whatever is visible. GetElementRect
 * places a strip along an edge and shortens its ends where a corner panel or another strip stands.
 * GetSubdivision ranks grid marks through a table that MapSubdivisions must have filled first.
 * Questions and requests to the owner of the view go through optional callbacks, each with a
 * fallback when unset.
 */
#include "graphics/world_overlay2d.h"

#include "graphics/world_overlay2d_dimensions.h"
#include "graphics/world_overlay2d_grid.h"
#include "graphics/world_overlay2d_input_manager.h"
#include "graphics/world_overlay2d_rulers.h"
#include "graphics/world_overlay2d_scroll_bars.h"

#include "engine/image_list.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"

#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// The overlay's icons: 0 to 3 the left, right, up and down arrows of the
// scroll-bar buttons, dark grey on the transparent magenta.
class TOverlayArrowImages final : public vcTPlatformImageList {
public:
    int32_t Count() const override { return 4; }
    int32_t Width() const override { return 9; }
    int32_t Height() const override { return 9; }
    void GetBitmap(int32_t Index, vcTSurface& Bitmap) const override
    {
        // Writes one 32-bit pixel and drops any outside the bitmap, so a bitmap smaller than the
        // arrow gets a cropped arrow rather than a write past its memory.
        const auto put = [&Bitmap](int32_t x, int32_t y, uint32_t c) {
            if (x >= 0 && y >= 0 && x < Bitmap.Width && y < Bitmap.Height)
                *reinterpret_cast<uint32_t*>(Bitmap.GetPixelOffset(x, y)) = c;
        };
        // The whole bitmap is filled first; whatever the arrow doesn't cover keeps the transparent
        // colour.
        for (int32_t y = 0; y < Bitmap.Height; ++y)
            for (int32_t x = 0; x < Bitmap.Width; ++x)
                put(x, y, 0xFF00FF);
        constexpr uint32_t ink = 0x303030;
        // A filled triangle with its point 2 pixels from the edge it points
        // to, 4 pixels long and 7 wide.
        for (int32_t t = 0; t <= 3; ++t)
            for (int32_t u = -t; u <= t; ++u)
                switch (Index) {
                // For the left arrow, t = 0 sets the single pixel (2, 4) and t = 3 sets column 5
                // from row 1 to row 7. The other cases mirror this or swap the axes.
                case 0: put(2 + t, 4 + u, ink); break;
                case 1: put(6 - t, 4 + u, ink); break;
                case 2: put(4 + u, 2 + t, ink); break;
                case 3: put(4 + u, 6 - t, ink); break;
                default: break;
                }
    }
};

const TOverlayArrowImages& OverlayArrowImages()
{
    // One function-local instance serves all overlays, so the address given to SetImageList stays
    // valid while they live.
    static const TOverlayArrowImages images;
    return images;
}

}  // namespace

void TWorldOverlay2dOptions::SetDefaults(double DPIScale)
{
    Border = 0;
    Corners = 0;
    // The size is rounded to whole pixels: 36 at scale 1, 45 at 1.25.
    CornerSize = static_cast<int32_t>(std::nearbyint(36 * DPIScale));
    SwitchThreshold = 1;
}

TWorldOverlay2d::TWorldOverlay2d(double ADPIScale)
{
    Images = std::make_unique<vcTImageList>();
    Images->SetImageList(&OverlayArrowImages());
    InputManager = std::make_unique<TWorldOverlay2dInputManager>(this);
    // The scale is set before the parts are made, since their constructors receive this overlay.
    DPIScale = ADPIScale;
    Rulers = std::make_unique<TWorldOverlay2dRulers>(this);
    ScrollBars = std::make_unique<TWorldOverlay2dScrollBars>(this);
    // The input manager must exist by now, which is why it is made before the scroll bars.
    ScrollBars->InitializeInput(InputManager.get());
    Grid = std::make_unique<TWorldOverlay2dGrid>(this);
    Dimensions = std::make_unique<TWorldOverlay2dDimensions>(this);
    Options.SetDefaults(DPIScale);
}

TWorldOverlay2d::~TWorldOverlay2d()
{
    // The order is spelled out here so that it doesn't depend on the order in which the members
    // are declared. The images go last.
    InputManager.reset();
    Dimensions.reset();
    Grid.reset();
    ScrollBars.reset();
    Rulers.reset();
    Images.reset();
}

// The engine transforms a whole point, so the coordinate not asked for is filled in from the view
// position. It would matter only if the transformation mixed the axes.
double TWorldOverlay2d::ScreenX(double WorldX) const { return vcTransformX(WorldX, ViewPosition.Y); }
double TWorldOverlay2d::ScreenY(double WorldY) const { return vcTransformY(ViewPosition.X, WorldY); }
double TWorldOverlay2d::WorldX(double ScreenX) const { return vcInverseTransformX(ScreenX, 0); }
double TWorldOverlay2d::WorldY(double ScreenY) const { return vcInverseTransformY(0, ScreenY); }

void TWorldOverlay2d::Draw()
{
    // This comes before the early return, so the parts never keep the surface of an earlier frame
    // when there is none now.
    Rulers->Surface = ScrollBars->Surface = Grid->Surface = Dimensions->Surface = Surface;
    ClientRect = {OverlayRect.Left + Options.Border, OverlayRect.Top + Options.Border,
                  OverlayRect.Right - Options.Border, OverlayRect.Bottom - Options.Border};
    // The rectangles include their last pixel: an overlay from 0 to 799 with a border of 10 leaves
    // 10 to 789, which is 780 wide.
    ClientWidth = ClientRect.Right - ClientRect.Left + 1;
    ClientHeight = ClientRect.Bottom - ClientRect.Top + 1;
    if (!Surface || ClientWidth <= 0 || ClientHeight <= 0)
        return;
    const double w = Surface->Width * 0.5 * ViewScale.X, h = Surface->Height * 0.5 * ViewScale.Y;
    // The view position is the centre and ViewScale is world units per pixel: 800 pixels at 0.5
    // reach 200 units to each side. World Y grows upwards, so Top is the larger value, the reverse
    // of ClientRect.
    ViewRect = {ViewPosition.X - w, ViewPosition.Y + h, ViewPosition.X + w, ViewPosition.Y - h};
    // The caller's matrix and shader are saved here and restored by vcPopState at the end. The
    // early return above comes before this, so the stack stays balanced.
    vcPushState(vcsmMatrix | vcsmSurfaceShader);
    vcSetSurfaceShaderOp(OverlayPlainOp);
    vcSetTransformation(false);
    // Only a grid drawn switches its colours over bright pixels.
    if (Grid->Options.Visible && Grid->Options.GetReqProcessing())
        Surface->SetAlphaFromThreshold(static_cast<uint8_t>(std::clamp(Options.SwitchThreshold, 0, 255)), 255, 0);
    // The steps depend on ViewRect and the client size, so they are computed after those and
    // before any part is drawn.
    GetIntervalStep();
    DrawCorners();
    // The grid is drawn before the bars, rulers and dimensions, so that these cover it.
    if (Grid->Options.Visible)
        Grid->Draw();
    if (ScrollBars->Options.Visible)
        ScrollBars->Draw();
    else
        for (const auto& area : InputManager->Areas)
            area->Visible = false;  // a bar not drawn takes no clicks
    if (Rulers->Options.Visible)
        Rulers->Draw();
    if (Dimensions->Options.Visible)
        Dimensions->Draw();
    vcPopState();
}

void TWorldOverlay2d::GetIntervalStep()
{
    const double spacing = std::nearbyint(80 * DPIScale);
    // The aim is one interval per 80 pixels at scale 1: a client width of 780 gives 9.75, rounded
    // to 10.
    double nx = std::nearbyint(ClientWidth / spacing), ny = std::nearbyint(ClientHeight / spacing);
    // The negated comparison also turns a NaN into 1, which a plain test for less than 2 would let
    // through.
    if (!(nx >= 2))
        nx = 1;
    if (!(ny >= 2))
        ny = 1;
    double lo, hi;
    // The range is taken relative to the origin, so the step suits values as they count from
    // there. Only the step is kept; lo and hi are discarded.
    CalcOverlayIntervalStep(ViewRect.Left - OriginX, ViewRect.Right - OriginX, true, static_cast<int32_t>(nx), lo,
                            hi, GridStepX);
    // The bottom comes first because it is the lower world value.
    CalcOverlayIntervalStep(ViewRect.Bottom - OriginY, ViewRect.Top - OriginY, true, static_cast<int32_t>(ny), lo,
                            hi, GridStepY);
}

TGridSubdivision TWorldOverlay2d::MapSubdivision(TGridSubdivision Subdivision,
                                                 TGridSubdivisionSet ActiveSubdivisions) const
{
    if (Subdivision == gsNone)
        return gsNone;
    // The search starts at the mark's own level, which is taken at once if active, and goes down
    // to gsTenth. The remainder test passes over a level whose factor doesn't divide the mark's
    // own: 25 accepts a factor of 5 but not one of 10.
    for (int i = Subdivision; i >= gsTenth; --i)
        if (InSet(ActiveSubdivisions, i) && SubdivisionFactors[Subdivision] % SubdivisionFactors[i] == 0)
            return static_cast<TGridSubdivision>(i);
    return gsNone;
}

void TWorldOverlay2d::MapSubdivisions(TGridSubdivisionSet ActiveSubdivisions)
{
    MappedSubdivisions[gsNone] = gsNone;
    // The answers are worked out once for a set of active levels, so GetSubdivision needs only a
    // lookup for each mark. A change of the set calls for a new run.
    for (int i = gsTenth; i <= gsMajor; ++i)
        MappedSubdivisions[i] = MapSubdivision(static_cast<TGridSubdivision>(i), ActiveSubdivisions);
}

TGridSubdivision TWorldOverlay2d::GetSubdivision(double Value, double GridStep, int32_t Index) const
{
    TGridSubdivision level;
    // The coarser test must come first, as a multiple of 5 steps is also one of 2.5. With a step
    // of 10, 100 is gsMajor and 75 gsHalfMajor; 30 with Index 0 is gsOne, 35 with Index 5 gsHalf,
    // and 32 with Index 2 gsTenth. The remainders are compared with zero exactly, so Value has to
    // be an exact multiple.
    if (std::fmod(Value, 5 * GridStep) == 0)
        level = gsMajor;
    else if (std::fmod(Value, 2.5 * GridStep) == 0)
        level = gsHalfMajor;
    else if (Index == 0)
        level = gsOne;
    else if (Index == 5)
        level = gsHalf;
    else
        level = gsTenth;
    return MappedSubdivisions[level];
}

TOverlayCorner TWorldOverlay2d::GetCornerFromEdges(TOverlayEdge Edge1, TOverlayEdge Edge2)
{
    // The edges are compared as a set, so their order doesn't matter. The same edge twice, or two
    // opposite edges, matches no corner and throws.
    const uint8_t pair = SetOf({Edge1, Edge2});
    if (pair == SetOf({oeLeft, oeTop}))
        return coTopLeft;
    if (pair == SetOf({oeTop, oeRight}))
        return coTopRight;
    if (pair == SetOf({oeRight, oeBottom}))
        return coBottomRight;
    if (pair == SetOf({oeBottom, oeLeft}))
        return coBottomLeft;
    throw EWorldOverlayError("TWorldOverlay.GetCornerFromEdges: Edges not adjacent");
}

TOverlayRect TWorldOverlay2d::GetUnmodifiedElementRect(TOverlayEdge Edge, int32_t Size) const
{
    TOverlayRect r = ClientRect;
    switch (Edge) {
    // Both ends are included, hence the 1: a strip of 20 pixels starting at 0 ends at 19.
    case oeLeft: r.Right = r.Left + Size - 1; break;
    case oeTop: r.Bottom = r.Top + Size - 1; break;
    case oeRight: r.Left = r.Right - Size + 1; break;
    case oeBottom: r.Top = r.Bottom - Size + 1; break;
    }
    return r;
}

void TWorldOverlay2d::AdjustRectCoordinate(TOverlayElement Element, TOverlayEdge IncidentEdge,
                                           TOverlayEdge AdjacentEdge, int32_t Spacing, TOverlayRect& Rect)
{
    const TWorldOverlay2dOptionsRulers& ro = Rulers->Options;
    const TWorldOverlay2dOptionsScrollBars& so = ScrollBars->Options;
    const TWorldOverlay2dOptionsDimensions& dop = Dimensions->Options;
    const TOverlayEdge a = AdjacentEdge;
    int32_t c = 0;
    // A corner panel takes precedence over everything else at that end. Otherwise the first
    // matching case decides alone; the sizes are not added up.
    if (InSet(Options.Corners, GetCornerFromEdges(IncidentEdge, a)))
        c = Options.CornerSize;
    else
        switch (Element) {
        case oeRuler:
            if (InSet(ro.Placement, a))
                c = ro.CornerSize;
            else if (so.Visible && InSet(so.Placement, a) && so.Extend && ScrollBars->WillScrollBarBeDrawn(a))
                c = so.Size;
            else if (InSet(dop.Placement, a) && !dop.Extend)
                c = dop.Size;
            break;
        case oeScrollBar:
            if (InSet(so.Placement, a))
                c = so.CornerSize;
            else if (InSet(ro.Placement, a) && !ro.Extend)
                c = ro.Size;
            else if (InSet(dop.Placement, a) && !dop.Extend)
                c = dop.Size;
            break;
        case oeDimension:
            if (InSet(dop.Placement, a))
                c = dop.CornerSize;
            else if (InSet(ro.Placement, a) && !ro.Extend)
                c = ro.Size;
            else if (InSet(so.Placement, a) && !so.Extend)
                c = so.Size;
            break;
        }
    // With nothing in the way the strip keeps its full length, and Spacing is not applied either.
    if (c <= 0)
        return;
    switch (a) {
    // A corner of 36 with a spacing of 2 moves the left end from 0 to 38.
    case oeLeft: Rect.Left += Spacing + c; break;
    case oeTop: Rect.Top += Spacing + c; break;
    case oeRight: Rect.Right -= Spacing + c; break;
    case oeBottom: Rect.Bottom -= Spacing + c; break;
    }
}

TOverlayRect TWorldOverlay2d::GetElementRect(TOverlayElement Element, TOverlayEdge Edge, int32_t Size,
                                             int32_t Spacing)
{
    TOverlayRect r = GetUnmodifiedElementRect(Edge, Size);
    // A strip is shortened only at its two ends, so the edges passed on are always neighbours of
    // its own and GetCornerFromEdges doesn't throw.
    if (Edge == oeTop || Edge == oeBottom) {
        AdjustRectCoordinate(Element, Edge, oeLeft, Spacing, r);
        AdjustRectCoordinate(Element, Edge, oeRight, Spacing, r);
    } else {
        AdjustRectCoordinate(Element, Edge, oeTop, Spacing, r);
        AdjustRectCoordinate(Element, Edge, oeBottom, Spacing, r);
    }
    return r;
}

void TWorldOverlay2d::NarrowByEdgeElements(double& Left, double& Top, double& Right, double& Bottom) const
{
    // Placement is a set, so one kind of element can narrow several sides. The calls add up: a
    // ruler of 20 and a scroll bar of 16 on the left move Left by 36. Y grows downwards here, as
    // in screen coordinates.
    const auto narrow = [&](uint8_t Placement, int32_t Size) {
        if (InSet(Placement, oeLeft))
            Left += Size;
        if (InSet(Placement, oeTop))
            Top += Size;
        if (InSet(Placement, oeRight))
            Right -= Size;
        if (InSet(Placement, oeBottom))
            Bottom -= Size;
    };
    // The pointers are tested because the parts are made one after another, and this may run
    // before they all exist.
    if (Rulers && Rulers->Options.Visible)
        narrow(Rulers->Options.Placement, Rulers->Options.Size);
    if (ScrollBars && ScrollBars->Options.Visible)
        narrow(ScrollBars->Options.Placement, ScrollBars->Options.Size);
}

std::string TWorldOverlay2d::GetUnitString(int32_t Tag, double Value, int32_t Digits) const
{
    if (GetUnitStringProc)
        return GetUnitStringProc(Tag, Value, Digits);
    return LengthUnitText(Value, Digits);
}

void TWorldOverlay2d::GetViewPos(double& X, double& Y) const
{
    // Without a callback X and Y keep the values the caller gave them, so they should be set
    // beforehand.
    if (GetViewPosProc)
        GetViewPosProc(X, Y);
}

void TWorldOverlay2d::SetViewPos(double X, double Y) const
{
    if (SetViewPosProc)
        SetViewPosProc(X, Y);
}

void TWorldOverlay2d::MoveWorld(int32_t OffsetX, int32_t OffsetY) const
{
    if (MoveWorldProc)
        MoveWorldProc(OffsetX, OffsetY);
}

void TWorldOverlay2d::InvalidateWorld() const
{
    if (InvalidateWorldProc)
        InvalidateWorldProc();
}

bool TWorldOverlay2d::GetCursorPos(int32_t& X, int32_t& Y) const
{
    // Without a callback the answer is false and X and Y are left alone.
    return GetCursorPosProc && GetCursorPosProc(X, Y);
}

void TWorldOverlay2d::DrawCorner(int32_t X, int32_t Y)
{
    TOverlayFrameColors colors;
    colors.SetValues(OverlayGrey(0.5), OverlayGrey(0.25), OverlayGrey(0.75));
    // X and Y are the panel's upper left pixel, and the far corner is included, so the panel is
    // exactly CornerSize wide and high.
    DrawBevelPanel(*Surface, {X, Y, X + Options.CornerSize - 1, Y + Options.CornerSize - 1}, beAll, colors, colors,
                   true);
}

void TWorldOverlay2d::DrawCorners()
{
    const int32_t s = Options.CornerSize;
    const TOverlayRect& r = ClientRect;
    if (InSet(Options.Corners, coTopLeft))
        DrawCorner(r.Left, r.Top);
    if (InSet(Options.Corners, coTopRight))
        DrawCorner(r.Right - s + 1, r.Top);
    if (InSet(Options.Corners, coBottomRight))
        DrawCorner(r.Right - s + 1, r.Bottom - s + 1);
    if (InSet(Options.Corners, coBottomLeft))
        DrawCorner(r.Left, r.Bottom - s + 1);
}

}  // namespace vialtro
