/*
 * Keeps a 2D window on a project: a centre, two scales in pixels per world unit and an angle, from
 * which points are converted between world and pixels. Changes to the window or the selection
 * raise a flag and ask the control for a repaint, and RenderScene paints with the target's size
 * frozen. The view also refers to items it does not own, in its selection, preview, snap and
 * scratch lists. Views made on the views' thread are therefore listed in LiveViews, through which
 * the static notices ItemEnds, ItemsLeave and ExtensionVertexEnds make them let go of what is
 * ending.
 */
#include "graphics/grx.h"

#include "graphics/drawable_panel_manager.h"
#include "graphics/extension_vertex.h"
#include "graphics/screen_drawing.h"

#include "core/program_settings.h"
#include "document/project.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "visuals/image_resampler.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

// RenderScene raises it before drawing anything, so the first paint runs with 2 and two successive
// paints never see the same number.
uint64_t GrxPaintCount = 1;

// Built on first use, so it does not depend on the order in which statics are initialised. Its
// functions may be unset, which is why callers here test them before the call.
TGrxServices& GrxServices()
{
    static TGrxServices services;
    return services;
}

namespace {

double ClampScale(double s) { return std::clamp(s, MinViewScale, MaxViewScale); }

// Every view alive on the views' thread, in the order they were made. Never
// destroyed: items held in other statics (the clipboard's) end after it.
std::vector<TGrx*>& LiveViews()
{
    static auto* views = new std::vector<TGrx*>;
    return *views;
}

}  // namespace

TGrx::TGrx(TCloneable* aOwner) : TCloneable(aOwner)
{
    TProject* project = Project();
    if (project)
        Demonstration = project->Demonstration;
    TGrxServices& services = GrxServices();
    if (aOwner && project && project->MainForm && services.ScreenDPIScale) {
        const double s = services.ScreenDPIScale();
        // A scale that is zero, negative or not finite is ignored, and DPIScale keeps the value it
        // had.
        if (std::isfinite(s) && s > 0)
            DPIScale = s;
    }
    PanelManager = std::make_unique<TDrawablePanelManager>(this);
    // Only a view made on the views' thread is listed, and only listed views hear that an item or
    // a vertex ends.
    if (TViewItemRefBase::OnViewsThread())
        LiveViews().push_back(this);
}

TGrx::~TGrx()
{
    // Leaves the list first, so that no notice about an ending item reaches a view that is being
    // taken apart.
    std::erase(LiveViews(), this);
    PanelManager.reset();
    const vcTContext* current = vcGetContext();
    // The engine's current context must not be one of the three freed below, or vcGetContext would
    // go on returning a dead pointer. A context of another view stays current.
    if (current && (current == ContextD.get() || current == ContextR.get() || current == ContextW.get()))
        vcSetContext(nullptr);
    ContextR.reset();
    ContextD.reset();
    ContextW.reset();
}

// ---- contexts -------------------------------------------------------------------

vcTContext* TGrx::GetContext() { return ContextW.get(); }

void TGrx::CreateContext(vcTControlHost* Control)
{
    ContextW = std::make_unique<vcTControl>(Control);
    vcSetCentredViewport(*ContextW);
}

void TGrx::CreateDemonstrationContext(int32_t Width, int32_t Height)
{
    ContextD = std::make_unique<vcTOffScreen>(Width, Height);
    vcSetCentredViewport(*ContextD);
}

// Cuts the largest centred part with the wanted aspect out of the window's surface, after an inset
// on the side that limits it, and shrinks it. The picture is never larger than the surface, so it
// may be smaller than asked for. Nothing is returned without a 32-bit surface that is larger than
// its insets.
std::optional<TRgbImage> TGrx::ThumbnailPicture(int width, int height)
{
    vcTContext* context = GetContext();
    if (width <= 0 || height <= 0 || !context || !context->Surface)
        return std::nullopt;
    const vcTSurface& surface = *context->Surface;
    const int32_t inset = ThumbnailInset();
    const int32_t W = surface.Width, H = surface.Height;
    if (W <= 2 * inset || H <= 2 * inset || static_cast<int64_t>(W) * H > MaxAreaSumPixels ||
        surface.BitsPerPixel != 32)
        return std::nullopt;
    const int32_t w = std::min(W, width), h = std::min(H, height);
    const double aspect = static_cast<double>(w) / h;
    int32_t left = 0, top = 0, cw = W, ch = H;
    // The surface is wider than the picture, so the height decides and the sides are cut. A
    // surface of 1000 by 500 for a picture of 200 by 200, with an inset of 10, gives ch = 480, cw
    // = 480 and left = 500 - 240 = 260.
    if (static_cast<double>(W) / H > aspect) {
        top = inset;
        ch = H - 2 * inset;
        cw = std::clamp(static_cast<int32_t>(std::lround(ch * aspect)), 1, W);
        left = static_cast<int32_t>(std::lround(W / 2.0 - cw / 2.0));
    } else {
        left = inset;
        cw = W - 2 * inset;
        ch = std::clamp(static_cast<int32_t>(std::lround(cw / aspect)), 1, H);
        top = static_cast<int32_t>(std::lround(H / 2.0 - ch / 2.0));
    }
    // Twelve bytes of channel data for each surface pixel; computed in 64 bits, as the buffer size
    // below is a product that grows with the whole surface.
    const int64_t pitch = static_cast<int64_t>(W) * 12;
    std::vector<uint8_t> table(static_cast<size_t>(pitch) * H);
    SurfaceToChannels(surface, table.data(), pitch);
    std::vector<uint8_t> shrunk(static_cast<size_t>(w) * h * 4);
    ResampleChannelsToPixels(left, top, cw, ch, table.data(), pitch, w, h, shrunk.data(), int64_t(w) * 4);
    TRgbImage image;
    image.Width = w;
    image.Height = h;
    image.Pixels.resize(static_cast<size_t>(w) * h * 3);
    // The surface's bytes are blue, green, red.
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        image.Pixels[i * 3] = shrunk[i * 4 + 2];
        image.Pixels[i * 3 + 1] = shrunk[i * 4 + 1];
        image.Pixels[i * 3 + 2] = shrunk[i * 4];
    }
    return image;
}

vcTContext* TGrx::RenderTarget()
{
    // Snapshots and video frames render into the view's off-screen
    // contexts while those are current.
    vcTContext* current = vcGetContext();
    if (current && (current == ContextD.get() || current == ContextR.get()))
        return current;
    return GetContext();
}

// During a paint this is the width RenderScene froze, otherwise that of the present target.
// Without a target it is 0.
int32_t TGrx::ContextWidth()
{
    if (FRendering)
        return FRenderWidth;
    vcTContext* c = RenderTarget();
    return c ? std::max(0, c->GetClientWidth()) : 0;
}

int32_t TGrx::ContextHeight()
{
    if (FRendering)
        return FRenderHeight;
    vcTContext* c = RenderTarget();
    return c ? std::max(0, c->GetClientHeight()) : 0;
}

// ---- the world window ---------------------------------------------------------

void TGrx::SetViewX(double AViewX)
{
    ViewX = AViewX;
    ChangeWorld();
}

void TGrx::SetViewY(double AViewY)
{
    ViewY = AViewY;
    ChangeWorld();
}

void TGrx::SetViewScale(double AViewScale)
{
    ViewScaleX = ViewScaleY = AViewScale;
    ChangeWorld();
}

void TGrx::GetViewPosition(double& X, double& Y) const
{
    X = ViewX;
    Y = ViewY;
}

// Unlike MoveWorldAbsolute it requests no repaint; a caller that wants the move to show has to
// call ChangeWorld as well.
void TGrx::SetViewPosition(double X, double Y)
{
    ViewX = X;
    ViewY = Y;
}

void TGrx::MoveWorld(double dX, double dY)
{
    ViewX += dX;
    ViewY += dY;
    ChangeWorld();
}

// Moves the view's centre by a distance given in pixels. At scale 4 without rotation, 20 pixels
// right and 8 down become 5 units in x and -2 in y.
void TGrx::MoveWorldPixels(double dX, double dY)
{
    // The inverse of the transform without its translation: the screen's y
    // runs downwards, the world's upwards.
    const double a = RotationRadians();
    const double ux = dX / ViewScaleX, uy = -dY / ViewScaleY;
    const double c = std::cos(a), s = std::sin(a);
    MoveWorld(c * ux + s * uy, -s * ux + c * uy);
}

void TGrx::MoveWorldAbsolute(double X, double Y)
{
    ViewX = X;
    ViewY = Y;
    ChangeWorld();
}

// Trims the factor, not the scale, so that the caller can apply the same factor to both axes and
// to the centre. If the largest scale is 1000 and the view stands at 800, a factor of 2 comes back
// as 1.25.
void TGrx::AdjustZoomFactor(double& ZoomFactor, double ViewScale)
{
    if (ViewScale * ZoomFactor < MinViewScale)
        ZoomFactor = MinViewScale / ViewScale;
    if (ViewScale * ZoomFactor > MaxViewScale)
        ZoomFactor = MaxViewScale / ViewScale;
}

void TGrx::ZoomWorld(double ZoomFactor)
{
    AdjustZoomFactor(ZoomFactor, ViewScaleX);
    AdjustZoomFactor(ZoomFactor, ViewScaleY);
    ViewScaleX *= ZoomFactor;
    ViewScaleY *= ZoomFactor;
    ChangeWorld();
}

// Zooms about a pixel, and the world point under it stays where it is. With the centre at 100, the
// point at 140 and a factor of 2, the new centre is 140 - 40 / 2 = 120: the distance halves while
// the scale doubles.
void TGrx::ZoomWorld(double ZoomFactor, double ZoomX, double ZoomY)
{
    AdjustZoomFactor(ZoomFactor, ViewScaleX);
    AdjustZoomFactor(ZoomFactor, ViewScaleY);
    double zx = 0, zy = 0;
    // Has to come before the centre and the scales change, because the conversion reads them.
    PixelToWorld(ZoomX, ZoomY, zx, zy);
    ViewX = zx - (zx - ViewX) / ZoomFactor;
    ViewY = zy - (zy - ViewY) / ZoomFactor;
    ViewScaleX *= ZoomFactor;
    ViewScaleY *= ZoomFactor;
    ChangeWorld();
}

// The smaller of the two ratios becomes the scale of both axes, so the whole box fits: 100 by 200
// units in 800 by 600 pixels give 8 and 3, hence 3. A side of practically no length is widened by
// 20 units to keep the division finite; the centre is taken before that.
void TGrx::ComputeExtents(double Left, double Right, double Bottom, double Top, int32_t w, int32_t h, double& vX,
                          double& vY, double& sX, double& sY)
{
    vX = (Right + Left) / 2;
    vY = (Top + Bottom) / 2;
    if (Right - Left < 0.00001)
        Right += 20;
    if (Top - Bottom < 0.00001)
        Top += 20;
    sX = sY = std::min(w / (Right - Left), h / (Top - Bottom));
}

void TGrx::SetExtents(double Left, double Right, double Bottom, double Top)
{
    double vx = ViewX, vy = ViewY, sx = ViewScaleX, sy = ViewScaleY;
    ComputeExtents(Left, Right, Bottom, Top, ContextWidth(), ContextHeight(), vx, vy, sx, sy);
    // Whatever a view computed: a centre or a scale that is not a number
    // (a fit to nothing, a division by a zero width) keeps the old one, and
    // the scales stay inside the zoom range.
    if (std::isfinite(vx) && std::isfinite(vy)) {
        ViewX = vx;
        ViewY = vy;
    }
    // A view without a target has size 0 and so computes the scale 0, which is refused here,
    // although the centre above has already moved.
    if (std::isfinite(sx) && sx > 0)
        ViewScaleX = ClampScale(sx);
    if (std::isfinite(sy) && sy > 0)
        ViewScaleY = ClampScale(sy);
    ChangeWorld();
}

// The window as a world box around the centre: 800 pixels at scale 4 show 200 units, from ViewX -
// 100 to ViewX + 100.
void TGrx::GetExtents(double& Left, double& Right, double& Bottom, double& Top)
{
    const double w = ContextWidth(), h = ContextHeight();
    Left = ViewX - 0.5 * w / ViewScaleX;
    Right = ViewX + 0.5 * w / ViewScaleX;
    Bottom = ViewY - 0.5 * h / ViewScaleY;
    Top = ViewY + 0.5 * h / ViewScaleY;
}

void TGrx::GatherExtents()
{
    // Reads the limits the items already hold; bringing outdated ones up to date is the work of
    // ForceReCalcLimits.
    FillGrxList(GrxAllItems | GrxTriangles);
    for (const TGrxItem* item : GrxList)
        WidenLimits(*item);
}

void TGrx::ZoomExtents()
{
    ClearLimits();
    GatherExtents();
    // The box must have both a width and a height. Without items, or with items that form a single
    // point or a level line, the view stays as it was.
    if (maxX > minX && maxY > minY)
        SetExtents(minX, maxX, minY, maxY);
}

// ViewAngle is in degrees. With the internal features off it has no effect, and LoadWorldTransform
// tests the same switch, so that the drawing and the pointer's coordinates agree.
double TGrx::RotationRadians() const
{
    return InternalFeaturesEnabled ? ViewAngle * std::numbers::pi / 180 : 0.0;
}

// The exact inverse of WorldToPixel, and the two must change together. In a window 800 pixels wide
// at scale 4 without rotation, pixel 600 lies (600 - 400) / 4 = 50 units right of the centre.
void TGrx::PixelToWorld(double px, double py, double& X, double& Y)
{
    const double ux = (px - ContextWidth() / 2.0) / ViewScaleX;
    const double uy = (ContextHeight() / 2.0 - py) / ViewScaleY;
    const double a = RotationRadians(), c = std::cos(a), s = std::sin(a);
    X = ViewX + c * ux + s * uy;
    Y = ViewY - s * ux + c * uy;
}

void TGrx::WorldToPixel(double X, double Y, double& px, double& py)
{
    const double a = RotationRadians(), c = std::cos(a), s = std::sin(a);
    const double dx = X - ViewX, dy = Y - ViewY;
    const double rx = c * dx - s * dy, ry = s * dx + c * dy;
    px = ContextWidth() / 2.0 + rx * ViewScaleX;
    py = ContextHeight() / 2.0 - ry * ViewScaleY;
}

// Expects ordered corners and answers false for a box whose minimum exceeds its maximum, such as
// the limits of an empty item. BoxInWorld sorts its corners instead. In both, a box that only
// touches the window's edge counts as inside.
bool TGrx::AbsBoxInWorld(double bX1, double bY1, double bX2, double bY2)
{
    double l, r, b, t;
    GetExtents(l, r, b, t);
    return bX1 <= bX2 && bY1 <= bY2 && bX1 <= r && bX2 >= l && bY1 <= t && bY2 >= b;
}

bool TGrx::BoxInWorld(double X1, double Y1, double X2, double Y2)
{
    double l, r, b, t;
    GetExtents(l, r, b, t);
    return r >= std::min(X1, X2) && l <= std::max(X1, X2) && t >= std::min(Y1, Y2) && b <= std::max(Y1, Y2);
}

// Tests the bounding box of the points, widened on all four sides by margin in world units. True
// therefore means that the box meets the window, not that the line between the points crosses it.
bool TGrx::TwoPointsInWorld(double X1, double Y1, double X2, double Y2, double margin)
{
    return BoxInWorld(std::min(X1, X2) - margin, std::min(Y1, Y2) - margin, std::max(X1, X2) + margin,
                      std::max(Y1, Y2) + margin);
}

bool TGrx::TriPointsInWorld(double X1, double Y1, double X2, double Y2, double X3, double Y3, double margin)
{
    return BoxInWorld(std::min({X1, X2, X3}) - margin, std::min({Y1, Y2, Y3}) - margin,
                      std::max({X1, X2, X3}) + margin, std::max({Y1, Y2, Y3}) + margin);
}

bool TGrx::FourPointsInWorld(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                             double margin)
{
    return BoxInWorld(std::min({X1, X2, X3, X4}) - margin, std::min({Y1, Y2, Y3, Y4}) - margin,
                      std::max({X1, X2, X3, X4}) + margin, std::max({Y1, Y2, Y3, Y4}) + margin);
}

// ---- change and render ----------------------------------------------------------

void TGrx::Invalidate()
{
    // Any raised flag means that a repaint is already on its way, so a run of changes asks the
    // control only once.
    if (!Changed && !PreChanged && !CurrentChanged && ContextW)
        ContextW->Invalidate();
}

void TGrx::ChangeWorld()
{
    // The request has to go out before the flag is raised; in the other order Invalidate would
    // find the flag set and stay silent. ChangePreview and ChangeCurrent follow the same order.
    Invalidate();
    Changed = true;
}

void TGrx::ChangePreview()
{
    Invalidate();
    PreChanged = true;
}

// Runs Move with PreChanged raised, so that Invalidate passes on no request made meanwhile. The
// result tells whether a repaint was pending before; false means that the caller still has to see
// to one.
bool TGrx::MoveHoldingPreviewRequest(const std::function<void()>& Move)
{
    const bool pending = Changed || PreChanged || CurrentChanged;
    PreChanged = true;
    try {
        Move();
    } catch (...) {
        if (!pending) {
            PreChanged = false;
            TGrx::ChangePreview();
        }
        throw;
    }
    return pending;
}

void TGrx::ChangeCurrent()
{
    Invalidate();
    CurrentChanged = true;
}

void TGrx::CachingOn()
{
    if (vcTContext* c = RenderTarget(); c && c->Surface)
        c->Surface->SetCaching(true);
    WorldCaching = TWorldCaching::wcOn;
}

void TGrx::CachingOff()
{
    if (vcTContext* c = RenderTarget(); c && c->Surface)
        c->Surface->SetCaching(false);
    WorldCaching = TWorldCaching::wcOff;
}

// Does the same to the surface as CachingOff; only the recorded state differs, which lets other
// code tell a pause from caching that is off.
void TGrx::CachingSuspend()
{
    if (vcTContext* c = RenderTarget(); c && c->Surface)
        c->Surface->SetCaching(false);
    WorldCaching = TWorldCaching::wcSuspended;
}

TGrx* RenderingGrx = nullptr;

void TGrx::RenderScene()
{
    ++GrxPaintCount;
    DemonstrationRendering = Demonstration;
    TGrx* previous = RenderingGrx;
    RenderingGrx = this;
    // The target's size stands still during a paint: the visibility tests
    // of every item read it.
    FRenderWidth = ContextWidth();
    FRenderHeight = ContextHeight();
    // Raised only after both sizes are read: with the flag up, ContextWidth and ContextHeight
    // answer from these two fields and would return the size of an earlier paint.
    FRendering = true;
    // A destructor does the resetting, so that an exception from an item's drawing cannot leave
    // the size frozen or RenderingGrx pointing at this view. Previous brings back the outer view
    // when one paint runs inside another.
    struct TRestore {
        TGrx* Self;
        TGrx* Previous;
        ~TRestore()
        {
            Self->FRendering = false;
            DemonstrationRendering = false;
            RenderingGrx = Previous;
        }
    } restore{this, previous};
    if (Demonstration)
        RenderSceneDemonstration();
    else
        RenderSceneDefault();
}

void TGrx::LoadWorldTransform(bool Rotate)
{
    vcLoadIdentity();
    // The calls act on a point in the reverse of their written order: rotation about the centre,
    // scaling about it, then the shift of the centre to the origin. This is the arithmetic of
    // WorldToPixel.
    vcTranslate(-ViewX, -ViewY);
    vcScaleAbout(ViewScaleX, ViewScaleY, ViewX, ViewY);
    if (Rotate && InternalFeaturesEnabled)
        vcRotateAbout(ViewAngle * std::numbers::pi / 180, ViewX, ViewY);
}

void TGrx::PreDraw()
{
    if (PreItem)
        PreItem->PreDraw();
}

void TGrx::DrawSelected()
{
    if (LimitsEmpty())
        return;
    // The first pass draws everything but images and the second the images, each from the end of
    // the selection to its start. Items outside the window are skipped.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = SelectedItems.size(); i-- > 0;) {
            TGrxItem* item = SelectedItems[i];
            if (item->IsDrawingImage() != (pass == 1))
                continue;
            if (AbsBoxInWorld(item->minX(), item->minY(), item->maxX(), item->maxY()))
                item->DrawSelected();
        }
}

void TGrx::DrawCurrent()
{
    // DrawOp is 1 only while the current item draws, which lets its DrawSelected tell this call
    // from the one for the selection.
    CurrentData.DrawOp = 1;
    if (TGrxItem* item = _CurrentItem;
        item && AbsBoxInWorld(item->minX(), item->minY(), item->maxX(), item->maxY()))
        item->DrawSelected();
    CurrentData.DrawOp = 0;
}

void TGrx::DrawSpecial(const std::vector<TGrxItem*>& DrawList)
{
    for (TGrxItem* item : DrawList)
        item->DrawSpecial(CurrentData.PreX, CurrentData.PreY, CurrentData.PreAngle, CurrentData.PreScaleX,
                          CurrentData.PreScaleY);
}

void TGrx::DrawExtSnapsPreview()
{
    vcSetColor4f(0, 0, 1, 1);
    for (const TExtSnap& snap : ExtSnaps)
        if (snap.Item && snap.Item->DrawsExtensions())
            snap.Item->DrawExtension(snap.X, snap.Y, snap.Index);
}

void TGrx::DrawExtMarks()
{
    if (ExtMarkedPnt.empty())
        return;
    vcSetColor4f(1, 1, 0, 1);
    for (const IExtensionVertex* v : ExtMarkedPnt)
        DrawPointMarker(v->VertexX(), v->VertexY(), 2);
}

// ---- items and selection --------------------------------------------------------

void TGrx::ReCalcLimits(TGrxItem& Item)
{
    if (Item.GetLimitsInvalidated()) {
        Item.ReCalcLimits();
        Item.SetLimitsInvalidated(false);
    }
}

void TGrx::ClearLimits()
{
    // The empty box from which WidenLimits grows the limits by minimum and maximum; it has to be
    // set before each new gathering, or the old extent would remain in the result.
    minX = minY = EmptyLimitMin;
    maxX = maxY = EmptyLimitMax;
}

void TGrx::WidenLimits(const TGrxItem& Item)
{
    maxX = std::max(maxX, Item.maxX());
    maxY = std::max(maxY, Item.maxY());
    minX = std::min(minX, Item.minX());
    minY = std::min(minY, Item.minY());
}

void TGrx::ForceReCalcLimits()
{
    // Items widen the limits of the view the project's slot designates.
    TProject* project = Project();
    TProjectView* slot = project ? project->GrxInProject : nullptr;
    if (project)
        project->GrxInProject = this;
    FillGrxList(GrxAllItems);
    ClearLimits();
    // Only items flagged as outdated compute their limits again, but every item widens the view's,
    // since those were emptied just above.
    for (TGrxItem* item : GrxList) {
        ReCalcLimits(*item);
        WidenLimits(*item);
    }
    if (project)
        project->GrxInProject = slot;
}

void TGrx::ReCalcLimits(bool force)
{
    if (force)
        ForceReCalcLimits();
    else
        ReCalcLimits();
}

void TGrx::SelectAll()
{
    FillGrxList(GrxAllItems | GrxSelectableLayers);
    // Selecting runs the items' own code, while GrxList is a scratch list that other methods
    // refill or clear. Walking a copy keeps the loop valid.
    const std::vector<TGrxItem*> items = GrxList;
    for (TGrxItem* item : items)
        if (item->IsDrawingItem())
            item->SelectItem();
    SetCurrentItem(nullptr);
}

void TGrx::ClearSelected()
{
    // Items of a big selection lie all over memory: each is fetched a few
    // items ahead of its turn.
    constexpr size_t Ahead = 8;
    const size_t count = SelectedItems.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) {
            // An item's own fields follow the base's, a line further on.
            const char* next = reinterpret_cast<const char*>(SelectedItems[i + Ahead]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        SelectedItems[i]->SetSelected(false);
    }
    // Empties the list only now that every item has lost its mark; emptied earlier, the items
    // would stay marked with nothing left to find them by.
    SelectionCleared();
}

namespace {

// The item, or a part of it (its vertices, its labels). Part is a live item
// or nothing: every reference of a view is emptied by its item's end.
bool PartOf(const TCloneable* Part, const TCloneable& Item)
{
    // Climbs the owners, so a vertex counts as part of the item that owns it, at any depth. A null
    // Part gives false.
    for (const TCloneable* o = Part; o; o = o->Owner)
        if (o == &Item)
            return true;
    return false;
}

template <class T, class U>
bool Holds(const std::vector<T>& List, const U* Gone)
{
    return std::find(List.begin(), List.end(), Gone) != List.end();
}

}  // namespace

void TGrx::ItemLeaving(const TGrxItem& Item)
{
    // Losing the item being created, or the one a created part belongs to, ends the preview as a
    // whole: mode, marker and caching go together.
    if (PartOf(PreItem, Item)) {
        PreItem = nullptr;
        PreviewMode = false;
        CurrentData.PreMode = -1;
        CachingOff();
    }
    if (PartOf(SnapItem, Item))
        SnapItem = nullptr;
    ItemsLeaving();
    // Repeated here because ItemsLeaving keeps the marks while a preview runs.
    ClearExtMarks();
    ExtPntCandidate = nullptr;
    ClearSelected();
}

void TGrx::ItemsLeaving()
{
    FloatObjects.clear();
    FloatTexts.clear();
    GrxList.clear();
    for (auto& list : GrxLists)
        list.clear();
    // The snap item is found again by the next snap.
    SnapItem = nullptr;
    // A creation or a drag keeps the vertices it snaps on; it never runs
    // beside a deletion.
    if (!PreviewMode) {
        ClearExtMarks();
        ExtPntCandidate = nullptr;
    }
    if (OnItemsLeaving)
        OnItemsLeaving();
}

void TGrx::ItemEnds(const TGrxItem* Gone)
{
    // The views first: the end of the item being created ends its creation,
    // which the emptied reference would no longer tell.
    if (!TViewItemRefBase::OnViewsThread())
        return;
    for (TGrx* view : LiveViews())
        view->ForgetItem(Gone);
    TViewItemRefBase::ItemEnds(Gone);
}

void TGrx::ExtensionVertexEnds(const IExtensionVertex* Gone)
{
    if (LiveViews().empty() || !TViewItemRefBase::OnViewsThread())
        return;
    for (TGrx* view : LiveViews())
        view->ForgetExtensionVertex(Gone);
}

void TGrx::ItemsLeave(const std::function<bool(const TGrxItem*)>& Leaves)
{
    if (!TViewItemRefBase::OnViewsThread())
        return;
    for (TGrx* view : LiveViews())
        view->ForgetItems(Leaves, true);
    TViewItemRefBase::ItemsLeave(Leaves);
}

void TGrx::ForgetItem(const TGrxItem* Gone)
{
    // Compares addresses only and passes false for Unmark, because an item that is ending must not
    // be called any more.
    ForgetItems([Gone](const TGrxItem* Item) { return Item == Gone; }, false);
    // A part of the current item ended (a station of a road picked in it,
    // freed by the road's recalculation): what the window shows of the part
    // is read again, as for an item of the selection.
    if (_CurrentItem.get() && Gone->Owner == _CurrentItem.get() && SelectionLost)
        SelectionLost();
}

// Drops every reference to the items for which Gone holds. Unmark is true for items that leave but
// still live, which then also lose their selected mark; with false they are ending and are
// compared by address alone.
template <class TGone>
void TGrx::ForgetItems(const TGone& Gone, bool Unmark)
{
    if (PreItem.get() && Gone(PreItem.get())) {
        PreItem = nullptr;
        PreviewMode = false;
        CurrentData.PreMode = -1;
        // CachingOff without its virtual context look-up.
        for (vcTContext* c : {static_cast<vcTContext*>(ContextW.get()), static_cast<vcTContext*>(ContextR.get()),
                              static_cast<vcTContext*>(ContextD.get())})
            if (c && c->Surface)
                c->Surface->SetCaching(false);
        WorldCaching = TWorldCaching::wcOff;
        TGrx::ChangeWorld();
    }
    if (_CurrentItem.get() && Gone(_CurrentItem.get())) {
        _CurrentItem = nullptr;
        CurrentData.Item = -1;
        CurrentData.Count = 0;
        CurrentData.SubItemPicked = false;
    }
    // The lists the view fills for themselves are filled again when needed.
    // What a pass left in them is only ever compared by address: a notice of
    // many items (Unmark), whose test reads the item, empties them whole
    // without reading an entry.
    const auto holds = [&](const auto& List) {
        return std::any_of(List.begin(), List.end(), [&](const auto* i) { return i && Gone(i); });
    };
    bool listed = Unmark;
    if (!listed) {
        listed = holds(GrxList);
        for (const TCloneable* o : FloatObjects)
            listed = listed || (o && Gone(static_cast<const TGrxItem*>(o)));
        for (const auto& list : GrxLists)
            listed = listed || holds(list);
    }
    if (listed) {
        FloatObjects.clear();
        FloatTexts.clear();
        GrxList.clear();
        for (auto& list : GrxLists)
            list.clear();
        // The window's hint and status bar named what the pointer rested on.
        if (OnItemsLeaving)
            OnItemsLeaving();
    }
    for (TExtSnap& snap : ExtSnaps)
        if (snap.Key && Gone(snap.Key))
            snap = {};
    // The items that stay keep their order in the selection.
    const auto left = std::remove_if(SelectedItems.begin(), SelectedItems.end(), [&](TGrxItem* i) {
        if (!Gone(i))
            return false;
        if (Unmark)
            i->SetSelected(false);
        return true;
    });
    // The entries are erased before SelectionLost is called, so that its handler already finds the
    // shortened list. It is not called if nothing was removed.
    if (left != SelectedItems.end()) {
        SelectedItems.erase(left, SelectedItems.end());
        TGrx::ChangeWorld();
        if (SelectionLost)
            SelectionLost();
    }
}

void TGrx::ForgetExtensionVertex(const IExtensionVertex* Gone)
{
    if (ExtPntCandidate == Gone)
        ExtPntCandidate = nullptr;
    // The stored snaps came from the marked vertices, so losing one of these discards them all
    // until the next snap.
    if (std::erase(ExtMarkedPnt, Gone) > 0)
        ExtSnaps = {};
}

void TGrx::SelectionCleared()
{
    SelectedItems.clear();
    SetCurrentItem(nullptr);
    CurrentData.Item = -1;
    ChangeWorld();
}

void TGrx::DeselectItem(TGrxItem* item)
{
    // The mark and the list entry go together, and a current item that is deselected stops being
    // current too.
    item->SetSelected(false);
    std::erase(SelectedItems, item);
    if (_CurrentItem == item) {
        SetCurrentItem(nullptr);
        CurrentData.Item = -1;
        CurrentData.Count = 0;
    }
}

void TGrx::SubItemChanged()
{
    GetSelectedSubItemInScreen();
    ChangeWorld();
}

void TGrx::SelectionChanged()
{
    if (TProject* project = Project(); project && Owner)
        project->Change();
}

// ---- extension snapping ---------------------------------------------------------

int TGrx::SnapOnExtension(double xi, double yi, double& sX, double& sY)
{
    if (ExtMarkedPnt.empty())
        return SnapNone;
    // A snap on an intersection outranks an extension: sX and sY then stay as they came in, and
    // the marks are still walked to fill ExtSnaps for the preview.
    const bool keep = CurrentData.PreSnap == SnapIntersection;
    if (!keep) {
        sX = xi;
        sY = yi;
    }
    ExtSnaps = {};
    if (!SnapEnabled)
        return SnapNone;
    int result = SnapNone;
    int counted = 0, lastDistance = 0;
    for (IExtensionVertex* v : ExtMarkedPnt) {
        int distance = 0, index = 0;
        double px = xi, py = yi;
        if (v->ExtensionSnap(xi, yi, distance, index, px, py) != SnapExtension)
            continue;
        // After the first hit only a strictly nearer one is accepted, and the second accepted one
        // ends the loop. Distances of 7, 9 and 4 store the hits 7 and 4, and the point of the
        // last, 4, is returned.
        if (counted > 0 && distance >= lastDistance)
            continue;
        result = SnapExtension;
        if (!keep) {
            sX = px;
            sY = py;
        }
        TExtSnap& snap = ExtSnaps[static_cast<size_t>(counted)];
        snap.Item = v->ExtensionOwner();
        // Item is an interface pointer, whose address can differ from that of the item itself.
        // ForgetItems needs the item's address for its comparison, so it is worked out here, while
        // the object is alive.
        snap.Key = dynamic_cast<const TGrxItem*>(snap.Item);
        snap.X = sX;
        snap.Y = sY;
        if (snap.Item && snap.Item->DrawsExtensions())
            snap.Index = index;
        lastDistance = distance;
        if (++counted == 2)
            break;
    }
    return keep ? SnapIntersection : result;
}

void TGrx::ClearExtMarks()
{
    ExtMarkedPnt.clear();
    ExtSnaps = {};
}

void TGrx::SetExtPntCandidate(IExtensionVertex* Vertex)
{
    if (!Vertex) {
        ExtPntCandidate = nullptr;
        return;
    }
    // The first candidate keeps its place and its starting time until it is cleared with null or
    // used by ExtensionPulse. Repeated calls while the pointer rests on a vertex thus do not
    // restart the wait.
    if (ExtPntCandidate)
        return;
    ExtPntCandidate = Vertex;
    ExtPntTimeLocked = GrxServices().TickCount ? GrxServices().TickCount() : 0;
}

void TGrx::ExtensionPulse()
{
    if (!ExtPntCandidate)
        return;
    const uint32_t now = GrxServices().TickCount ? GrxServices().TickCount() : 0;
    // A difference of exactly 500 still waits and 501 goes on. If no TickCount is set, both times
    // are 0 and no mark is ever changed.
    if (now - ExtPntTimeLocked <= 500)
        return;
    // Resting on a vertex toggles it: one already marked loses its mark, another is added at the
    // end, and so is tried last by SnapOnExtension.
    if (auto it = std::find(ExtMarkedPnt.begin(), ExtMarkedPnt.end(), ExtPntCandidate); it != ExtMarkedPnt.end())
        ExtMarkedPnt.erase(it);
    else
        ExtMarkedPnt.push_back(ExtPntCandidate);
    // Cleared so that the next pulse does not toggle the same vertex back; it has to be offered
    // again and waited for anew.
    ExtPntCandidate = nullptr;
    ExtSnaps = {};
    ChangeWorld();
}

}  // namespace vialtro
