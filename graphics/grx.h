#pragma once
// TGrx: the view object of one work window. It knows where the window looks
// in the world (centre, scales, angle), which items are selected and which
// one is current, which item is being created interactively, and when and
// what to redraw. It is abstract: the plan, profile, section and 3D views
// draw, search and store their items. Every view belongs to the project
// (which lists it among its views) and renders through the engine into its
// control context or an off-screen context.
//
// Redraws are requested with ChangeWorld (everything), ChangePreview (the
// item under creation) and ChangeCurrent (the current item's marks); any
// number of requests between two paints invalidate the control once, and
// the next RenderScene draws the layers whose flags are set. While a
// creation runs the world picture is cached in the surface, so that each
// pointer move restores it and draws only the preview.
//
// Where the views differ by kind (how a fit treats profiles, whether snaps
// land anywhere along an item), the view answers a virtual query; the base
// gives the answer of a plain 2D view.
#include "document/cloneable.h"
#include "document/project_models.h"
#include "graphics/grx_item.h"
#include "graphics/view_item_ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTContext;
class vcTControl;
class vcTControlHost;
class vcTOffScreen;
}  // namespace polyra

namespace vialtro {

class TDrawablePanel;
class TDrawablePanelManager;
class TGenericOutput;
class IExtensionVertex;
class IExtensionOwner;
class TPolygonPattern;

// A view operation that cannot be done ("Not implemented").
class EGrxError : public EGrxItemError {
public:
    using EGrxItemError::EGrxItemError;
};

// Snap codes shared by items, views and work windows.
inline constexpr int SnapIntersection = 16;
inline constexpr int SnapMiddle = 17;
inline constexpr int SnapNone = 150;
inline constexpr int SnapNearest = 151;
inline constexpr int SnapVertex = 152;
inline constexpr int SnapExtension = 153;
inline constexpr int SnapHorizontal = 500;
inline constexpr int SnapVertical = 501;
inline constexpr int SnapPerpendicular = 502;

// The options of FillGrxList (bits): every item, not only those in sight;
// only items of selectable layers; terrain triangles too.
inline constexpr int GrxAllItems = 1;
inline constexpr int GrxSelectableLayers = 2;
inline constexpr int GrxTriangles = 4;

// The scale range of every zoom and fit.
inline constexpr double MinViewScale = 0.0001;
inline constexpr double MaxViewScale = 10000;

// The number of paints of all views so far (starting at 1); items use it to
// tell the project of a change once between two paints.
extern uint64_t GrxPaintCount;

class TGrx;
// The view being rendered (set only during its RenderScene).
extern TGrx* RenderingGrx;

enum class TWorldCaching { wcOff, wcOn, wcSuspended };
enum class TGrxRenderingMode { rmDefault, rmDefaultOnPaper, rmSketch, rmHatchedSketch };

struct TWorldPoint {
    double X = 0, Y = 0;
};

// The state of the current item and of the insertion protocol.
struct TCurrentData {
    int DrawOp = 0;  // 1 while DrawCurrent draws the current item
    int SelMode = 0;
    int SelMode2 = 0;
    int Item = -1;  // the current sub-item, -1 for none
    int FloatItem = 0;
    int Count = 0;
    // The sub-item was chosen by itself (a click on a road's vertex, a step
    // to it), not met on the way to its item (a click on the road's line).
    bool SubItemPicked = false;
    bool Wrap = false;
    bool PreFinished = false;
    std::array<TWorldPoint, 4> PrePnt{};
    double PreOfsX = 0, PreOfsY = 0, PreScaleX = 0, PreScaleY = 0, PreAngle = 0, PreX = 0, PreY = 0, PreZ = 0;
    double T3dPointX = 0, T3dPointY = 0, T3dPointZ = 0;
    int PreIndex = 0, PreState = 0, PrePhase = 0, PreMode = 0, PreSnap = 0;
    void* ExtraData = nullptr;
};

// The inspector row and item of the selection.
struct TSelectedData {
    int InspRow = 0;
    TViewItemRef<TGrxItem> Item;
};

// One of the last two extension snaps: the drawing item whose extension was
// hit, the vertex index and the snapped point.
struct TExtSnap {
    IExtensionOwner* Item = nullptr;
    // The same item as a view item, which its end is told by.
    const TGrxItem* Key = nullptr;
    int Index = 0;
    double X = 0, Y = 0;
};

// What the program gives every view: the screen's DPI scale and the tick
// count in milliseconds. Each is optional (none: scale 1, a tick count of
// 0). The 2D views show no hint boxes (only the 3D view has hints, its own).
struct TGrxServices {
    std::function<double()> ScreenDPIScale;
    std::function<uint32_t()> TickCount;
};
TGrxServices& GrxServices();

class TGrx : public TCloneable, public TProjectView {
public:
    // Owned by the project (aOwner); nothing is created on the engine yet.
    explicit TGrx(TCloneable* aOwner);
    ~TGrx() override;

    // ---- contexts ----
    // The context the view renders into (the control's).
    virtual polyra::vcTContext* GetContext();
    // A software control context on the window control, its viewport set
    // to follow the control with the world window centred on 0, 0.
    virtual void CreateContext(polyra::vcTControlHost* Control);
    // The off-screen context of snapshots.
    virtual void CreateDemonstrationContext(int32_t Width, int32_t Height);
    // The context being rendered into: the current one when it is the
    // view's off-screen context, else GetContext.
    polyra::vcTContext* RenderTarget();
    // Width and height of the render target in pixels (0 without one).
    int32_t ContextWidth();
    int32_t ContextHeight();

    // ---- the world window ----
    void SetViewX(double AViewX);
    void SetViewY(double AViewY);
    // Both scales.
    void SetViewScale(double AViewScale);
    void GetViewPosition(double& X, double& Y) const;
    void SetViewPosition(double X, double Y);
    // World units; pixels (y downwards on the screen); a new centre.
    void MoveWorld(double dX, double dY);
    void MoveWorldPixels(double dX, double dY);
    void MoveWorldAbsolute(double X, double Y);
    // Keeps ViewScale x ZoomFactor inside [0.0001, 10000].
    static void AdjustZoomFactor(double& ZoomFactor, double ViewScale);
    void ZoomWorld(double ZoomFactor);
    // Keeps the world point under the pixel (ZoomX, ZoomY) where it is.
    void ZoomWorld(double ZoomFactor, double ZoomX, double ZoomY);
    // Fits the window to a world box (see ComputeExtents); the result is
    // guarded: a centre that is not finite keeps the old one, scales are
    // clamped to [0.0001, 10000].
    void SetExtents(double Left, double Right, double Bottom, double Top);
    void GetExtents(double& Left, double& Right, double& Bottom, double& Top);
    // Gathers the limits anew and fits them; an empty view keeps its window.
    void ZoomExtents() override;

    // The thumbnail of the document from what the view's window shows: its
    // context's picture cut to the thumbnail's proportions about its centre
    // (ThumbnailInset pixels off every side first) and shrunk by area
    // averaging to at most width x height. Nothing without a picture.
    std::optional<TRgbImage> ThumbnailPicture(int width, int height) override;
    virtual int32_t ThumbnailInset() const { return 0; }

    // Pixel of the render target (y downwards) and world point, by the
    // view's own transform.
    void PixelToWorld(double px, double py, double& X, double& Y);
    void WorldToPixel(double X, double Y, double& px, double& py);

    // Visibility tests against GetExtents.
    bool AbsBoxInWorld(double bX1, double bY1, double bX2, double bY2);
    bool BoxInWorld(double X1, double Y1, double X2, double Y2);
    bool TwoPointsInWorld(double X1, double Y1, double X2, double Y2, double margin);
    bool TriPointsInWorld(double X1, double Y1, double X2, double Y2, double X3, double Y3, double margin);
    bool FourPointsInWorld(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                           double margin);

    // ---- change and render ----
    void ChangeWorld() override;
    virtual void ChangePreview();
    // Runs Move (a drag step) with the view's own preview repaint request
    // held back, for the caller to ask for only the part of the window that
    // changed. Should Move raise, the whole window is asked for, as before it.
    // True when a request was pending already before the move.
    bool MoveHoldingPreviewRequest(const std::function<void()>& Move);
    void ChangeCurrent();
    virtual void CachingOn();
    virtual void CachingOff();
    virtual void CachingSuspend();
    virtual bool WhitePrintMode() { return false; }
    // The one call of a paint, with the view's context current.
    void RenderScene();
    virtual void RenderSceneDefault() = 0;
    virtual void RenderSceneDemonstration() = 0;
    virtual void Draw() = 0;
    virtual void DrawDemonstration() = 0;
    void PreDraw();
    // The selection marks, last selected first, drawing images last.
    void DrawSelected();
    void DrawCurrent();
    void DrawSpecial(const std::vector<TGrxItem*>& DrawList);
    virtual void DrawExtSnapsPreview();
    virtual void DrawExtMarks();

    // ---- items and selection ----
    virtual void FillGrxList(int Options) = 0;
    virtual void ReCalcLimits() = 0;
    // Recomputes the item's limits when they are invalid.
    void ReCalcLimits(TGrxItem& Item);
    // Forced: every item's limits again, and the view's.
    virtual void ForceReCalcLimits();
    void ReCalcLimits(bool force) override;
    // The view's limits empty, and widened by an item's.
    void ClearLimits();
    void WidenLimits(const TGrxItem& Item);
    bool LimitsEmpty() const { return minX > maxX || minY > maxY; }
    virtual void SelectItemsInBox(double aX1, double aY1, double aX2, double aY2) = 0;
    virtual std::vector<TGrxItem*> FindItemListNear(double xi, double yi, double MouseNear) = 0;
    virtual TGrxItem* FindItemNear(double xi, double yi, double MouseNear, TFloatData& floatData) = 0;
    virtual double SnapOnItem(double xi, double yi, double& sX, double& sY) = 0;
    TGrxItem* CurrentItem() const { return _CurrentItem.get(); }
    // The item an insertion works on: while a creation or an edit runs, the
    // item being drawn (PreItem), whatever another route made current since
    // (a window that showed a road in the view, Select All); else the
    // current item, which an insertion begins with.
    TGrxItem* InsertedItem() const { return PreviewMode && PreItem ? PreItem.get() : CurrentItem(); }
    // Stores a different current item and sets CurrentData.Item to 0.
    void SetCurrentItem(TGrxItem* Value)
    {
        if (Value != _CurrentItem) {
            _CurrentItem = Value;
            CurrentData.Item = 0;
            CurrentData.SubItemPicked = false;
        }
    }
    void SelectAll();
    void ClearSelected() override;
    // An item leaves the project (removed, or taken out for Undo): the view
    // lets go of it and of its parts. A creation of it ends, it is no longer
    // the snap item, the selection is cleared and nothing stays listed (see
    // ItemsLeaving).
    void ItemLeaving(const TGrxItem& Item);
    // The items under the pointer and the listed items dropped, and the
    // vertices marked for extension snaps unless a creation runs: the
    // pointer's next move and the next search or paint list them afresh.
    void ItemsLeaving() override;
    // Told after the items under the pointer were dropped (the view's
    // window lets go of the hint and the status text that name them).
    std::function<void()> OnItemsLeaving;
    // The item's end, told by TGrxItem's destructor: every live view lets go
    // of it, comparing addresses only (the item is half destroyed). A
    // creation of it ends; it leaves the selection, the snap, the current
    // item and the extension snaps; the lists of items the views fill for
    // themselves are dropped when they hold it. Nothing virtual is called:
    // a view may be ending too (its own members going).
    static void ItemEnds(const TGrxItem* Gone);
    // Items that stay alive but are about to name other elements (a list of
    // records shifts under items bound to list positions): every live view
    // lets go of each item Leaves accepts, in one pass for all of them. A
    // creation of one ends, and it leaves the snap, the current item, the
    // extension snaps, the lists the views fill for themselves and the
    // selection, whose mark it loses (it is still the element it named).
    // Leaves may call the items' virtual members.
    static void ItemsLeave(const std::function<bool(const TGrxItem*)>& Leaves);
    // A drawing vertex ends: no view keeps it marked for extension snaps.
    static void ExtensionVertexEnds(const IExtensionVertex* Gone);
    // Told when the selection lost an item that ended, inside the item's
    // end: the work window over the view refreshes what shows the selection
    // later (queued, once for many).
    std::function<void()> SelectionLost;
    // ClearSelected, leaving the marks of the items Leave accepts to their
    // owner, which resets them in its own storage.
    template <class TLeave>
    void ClearSelectedLeaving(TLeave&& Leave)
    {
        for (TGrxItem* item : SelectedItems)
            if (!Leave(item))
                item->SetSelected(false);
        SelectionCleared();
    }
    void ClearZSearchSeed() override { ZSearchSeed = -1; }
    // Keeps the current sub-object of the first selected item in sight.
    virtual void GetSelectedSubItemInScreen() {}
    virtual bool GetHint(int X, int Y, std::string& Hint) { return false; }
    virtual void CollectUsedPolygonPatterns(std::vector<const TPolygonPattern*>& Patterns) {}
    virtual void CreatePanels() {}
    virtual void DestroyPanels() {}
    // The overlay panels the view shows now, in layout order.
    virtual void GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels) {}
    // Where the overlay panels dock: the drawing context less what the
    // view's own controls over it take (device pixels, narrowed in place).
    virtual void NarrowPanelArea(double& Left, double& Top, double& Right, double& Bottom) const {}
    // Where the overlay panels may lie inside that area: less what the view
    // draws over its edges, such as rulers and scroll bars (narrowed in
    // place).
    virtual void NarrowPanelRoom(double& Left, double& Top, double& Right, double& Bottom) const {}
    // Whether the snap preview of a dragged panel is hatched.
    virtual bool HatchedPanelDockSites() const { return false; }

    // The selection as the inspector reads and edits it.
    int SelectedCount() const { return static_cast<int>(SelectedItems.size()); }
    TGrxItem* SelectedAt(int i) const { return SelectedItems[static_cast<size_t>(i)]; }
    void DeselectItem(TGrxItem* item);
    int SubItemMode() const { return CurrentData.SelMode; }
    int SubItem() const { return CurrentData.Item; }
    void SetSubItem(int item) { CurrentData.Item = item; }
    int SubItemCount() const { return CurrentData.Count; }
    bool SubItemWrap() const { return CurrentData.Wrap; }
    void SubItemChanged();
    void SelectionChanged();

    // ---- what each kind of view answers ----
    // Snaps that land anywhere along an item (the horizontal and vertical
    // snaps of plan and profile views): items are then never skipped by
    // their limits.
    virtual bool SnapsAlongItems() const { return false; }
    // The fit of SetExtents for a context of w x h pixels: the centre and
    // the two scales. The base centres the box and takes one scale for
    // both axes; a box narrower than 0.00001 counts 20 units wide.
    virtual void ComputeExtents(double Left, double Right, double Bottom, double Top, int32_t w, int32_t h,
                                double& vX, double& vY, double& sX, double& sY);
    // The limits ZoomExtents fits: the base widens them by every item of
    // FillGrxList (all items, terrain triangles too).
    virtual void GatherExtents();

    // ---- extension snapping ----
    // The snap on the marked vertices' extensions: 150, 153, or 16 when the
    // creation has already snapped on an intersection (sX, sY kept).
    int SnapOnExtension(double xi, double yi, double& sX, double& sY);
    void ClearExtMarks();
    // The main window's pulse: a candidate resting 500 ms is marked (or
    // unmarked when it was).
    void ExtensionPulse();
    // The snap of a drawing item found the pointer on this vertex (nothing:
    // on no vertex): a vertex becomes the candidate, stamped with the tick
    // count, when none is pending; nothing clears the candidate.
    void SetExtPntCandidate(IExtensionVertex* Vertex);

    // ---- fields ----
    bool PreviewMode = false;
    bool LimitsInvalidated = false;
    bool PreChanged = false;
    bool CurrentChanged = false;
    bool Changed = false;
    TViewItemRef<TGrxItem> PreItem;
    std::vector<TGrxItem*> GrxList;
    std::array<std::vector<TGrxItem*>, 5> GrxLists;
    // The view's Selected list, in selection order.
    std::vector<TGrxItem*> SelectedItems;
    // The end of clearing the selection: the list emptied, no current item,
    // the world to be drawn again.
    void SelectionCleared();
    bool Grid = false;
    int MouseState = 0, MouseArg = 0;
    bool Recording = false, FullScreen = false, Demonstration = false;
    TGrxRenderingMode RenderingMode = TGrxRenderingMode::rmDefault;
    int RenderingPass = 0;
    std::unique_ptr<polyra::vcTControl> ContextW;
    std::unique_ptr<polyra::vcTOffScreen> ContextR, ContextD;
    TWorldCaching WorldCaching = TWorldCaching::wcOff;
    double TimeCurrent = 0, TimeElapsed = 0;
    int StatsDrawCount = 0;
    bool OverlayVersion = false, OverlayLogo = false, Chainage = false;
    double ChainageValue = 0;
    double ViewX = 0, ViewY = 0;
    double ViewScaleX = 1, ViewScaleY = 1;
    double DPIScale = 1;
    double ViewAngle = 0;
    double MouseClickNearX = 0, MouseClickNearY = 0;
    double MouseSnapNearX = 0, MouseSnapNearY = 0;
    int ZSearchSeed = -1;
    bool MarkVisible = false;
    TWorldPoint Mark;
    double MaxLineStep = 0;
    int MaxScreenStep = 0;
    uint32_t ExtPntTimeLocked = 0;
    IExtensionVertex* ExtPntCandidate = nullptr;
    std::vector<IExtensionVertex*> ExtMarkedPnt;
    std::array<TExtSnap, 2> ExtSnaps{};
    TViewItemRef<TGrxItem> SnapItem;
    bool SnapEnabled = true;
    int FindMode = 0;
    TGenericOutput* Prn = nullptr;
    TCurrentData CurrentData;
    TSelectedData SelectedData;
    TFloatData FloatData;
    std::vector<TCloneable*> FloatObjects;
    std::vector<std::string> FloatTexts;
    double maxX = EmptyLimitMax, maxY = EmptyLimitMax, minX = EmptyLimitMin, minY = EmptyLimitMin;
    bool Opt_WhitePrintMode = false;
    // The overlay panels' layout and drag, made with the view.
    std::unique_ptr<TDrawablePanelManager> PanelManager;
    int RulersIndex = 1;

protected:
    // The engine's 2D transform of the view: identity, then the view's
    // centre, scales and (with the internal features) its angle.
    void LoadWorldTransform(bool Rotate);

private:
    void Invalidate();
    // The view angle applied to the transform, in radians (0 without the
    // internal features).
    double RotationRadians() const;

    // What the view lets go of when an item ends (see ItemEnds).
    void ForgetItem(const TGrxItem* Gone);
    // ForgetItem for every item Gone accepts; Unmark: the selected ones lose
    // their mark (they are alive), and the lists the view fills for itself
    // are emptied without Gone reading their entries.
    template <class TGone>
    void ForgetItems(const TGone& Gone, bool Unmark);
    void ForgetExtensionVertex(const IExtensionVertex* Gone);

    TViewItemRef<TGrxItem> _CurrentItem;
    bool FRendering = false;
    int32_t FRenderWidth = 0, FRenderHeight = 0;
};

}  // namespace vialtro
