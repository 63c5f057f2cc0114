#pragma once
// TGrxLse: the profile view, the world of the profile work window (x the
// station, y the elevation). It draws one road set's profile: the drawing
// items of the profile's own drawing, the ground lines, grade lines and
// mandatory points, then the band rows under the profile area and the
// diagram panel at the bottom; it finds, selects and snaps by the work
// mode of the profile and its switches; it keeps one remembered view per
// work mode and the regions between drawing breaks; and it is stored in a
// block of its own.
//
// The per-layer settings of the profile's drawing are kept by layer, so
// that layers added to or removed from any drawing never shift them.
#include "graphics/drawing_view.h"
#include "graphics/grx2d.h"
#include "profile/model/lse_view_vars.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class ILseDiagrams;
class TDrawing;
class TDrawingLayer;
class TLayerViewVars;
class TLse;

class TGrxLse : public TGrx2d, public TGrxDrawingView {
public:
    // The remembered view of a work mode; ViewX -98765 when never set.
    struct TViewParams {
        double ViewX = Undefined, ViewY = 0, ViewScaleX = 1, ViewScaleY = 10;
    };
    struct TCarpetVars {
        bool CarpetVisible = true;
        bool GridVisible = false;
    };
    // A drawing region between breaks: x1 to x2, drawn with the offset of
    // station iSec.
    struct TClippingRegion {
        double x1, x2;
        int32_t iSec;
    };
    // The diagram panel's height in pixels (not scaled by the screen).
    static constexpr int DiagramPanelHeight = 80;

    explicit TGrxLse(TCloneable* aOwner);
    ~TGrxLse() override;

    int32_t ViewType() const override { return ViewTypeProfile; }
    int32_t RoadSetId() const override { return FRoadSetId; }
    void SetRoadSetId(int32_t id) { FRoadSetId = id; }

    // The project's profile of RoadSetId, nothing when none.
    TLse* Lse() const;
    // A ruler's label: Tag 0 the chainage, else the ordinate of the mode
    // shown (a height, an area or a volume) with its unit.
    std::string RulerText(int32_t Tag, double Value, int32_t Digits) const;
    ILseDiagrams* DiagrFromSource() const;
    TDrawing* Drawing() const;

    // ---- settings ----
    // One entry per layer of the profile's drawing.
    void CreateDefaultViewSettings();
    // The settings of a layer of the profile's drawing, made with the
    // defaults when missing; nothing for another drawing's layer.
    TLayerViewVars* DrawingLayerSettings(const TDrawingLayer& Layer);
    TLayerViewVars* GetDrawingViewVarsByLayer(const void* Layer) const;
    void RegisterDrawingLayer(TDrawingLayer& Layer) override;
    void UnregisterDrawingLayer(TDrawingLayer& Layer) override;
    TLayerViewVars* LayerViewVars(const TDrawingLayer& Layer) const override;

    // ---- modes and layout ----
    void InitData();
    // Switches the profile's work mode, remembering the view of the old
    // mode and restoring that of the new; false when the profile refuses.
    bool SetMode(int32_t NewState);
    // The profile's mode is 0, 1 or 4.
    bool ProfileMode() const;
    bool DiagramPanelShown() const;
    int DiagramPanelSpace() const { return DiagramPanelShown() ? DiagramPanelHeight : 0; }
    void FindClippingRegions();
    // The height of the band rows this view shows in the profile's mode.
    double CarpetSpace() const;

    // ---- drawing ----
    // A grade line's preview dragged over the cached world: each frame tells
    // where it differs from the last; any other frame as the 2D view draws
    // it.
    void RenderSceneDefault() override;
    void Draw() override;
    void DrawDemonstration() override { Draw(); }
    void DrawOverlay() override;
    void DrawDiagrams();
    // The curve's bands in modes 2 and 3, when this view shows them.
    void DrawMassHaulCarpet();

    // The number of times the world was drawn.
    int64_t WorldDrawCount = 0;

    // ---- a dragged preview ----
    // A rectangle of pixels, corners included.
    struct TPixelRect {
        int32_t X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
        bool Empty() const { return X2 < X1 || Y2 < Y1; }
        bool Contains(const TPixelRect& R) const
        {
            return R.Empty() || (R.X1 >= X1 && R.Y1 >= Y1 && R.X2 <= X2 && R.Y2 <= Y2);
        }
    };
    // The grade line whose preview follows the pointer over the cached
    // world (the current item under edit), nothing otherwise.
    TGrxItem* DraggedPreview() const;
    // Runs Move, a pointer move of the dragged preview, which asks for no
    // repaint itself. Dirty is the part of the window the next frame draws
    // again (empty: nothing changed); false when that is the whole window.
    bool MoveDraggedPreview(const std::function<void()>& Move, TPixelRect& Dirty);
    // The part of the window the last frame drew.
    const TPixelRect& LastFrameRect() const { return FFrameRect; }
    // What a preview drew, in order: each primitive with its numbers and
    // the state it was drawn in.
    struct TPreviewMark {
        int32_t Kind = 0, Code = 0, LineType = 0, MarkerState = -1;
        double A[5] = {0, 0, 0, 0, 0};
        double Colour[5] = {0, 0, 0, 0, 0};
        bool operator==(const TPreviewMark&) const = default;
    };
    struct TPreviewShape {
        bool Valid = false;
        std::vector<TPreviewMark> Marks;
    };

    // ---- items, picking, snapping ----
    // Options: 1 not only what is in sight, 2 selectable only, 5 stop after
    // the drawing items, 6 no drawing items, 7 no structures (bits 1 << n).
    void FillGrxList(int Options) override;
    void ReCalcLimits() override;
    TGrxItem* FindItemNear(double xi, double yi, double MouseNear, TFloatData& floatData) override;
    // Every near item, top-most (drawn last) first.
    std::vector<TGrxItem*> FindItemListNear(double xi, double yi, double MouseNear) override;
    void SelectItemsInBox(double aX1, double aY1, double aX2, double aY2) override;
    // The snap code: 150 none, 152 a station, else the snapped item's.
    double SnapOnItem(double xi, double yi, double& sX, double& sY) override;
    void ZoomExtents() override;
    void ComputeExtents(double Left, double Right, double Bottom, double Top, int32_t w, int32_t h, double& vX,
                        double& vY, double& sX, double& sY) override;

    // ---- storage ----
    bool Load(TKesFile& AF, const std::string& BName) override;
    void Save(TKesFile& AF, const std::string& BName) override;

    // ---- what the drawing items ask ----
    TDrawingViewKind ViewKind() const override { return TDrawingViewKind::Profile; }
    TDrawingSnapFlags SnapFlags() const override;
    bool DrawingPointsVisible() const override { return ViewVars.DrawingPointsVisible; }
    void WidenLimits(double x0, double y0, double x1, double y1) override
    {
        TGrxDrawingView::WidenLimits(x0, y0, x1, y1);
    }
    using TGrx::WidenLimits;
    using TGrx::CurrentData;
    using TGrx::CurrentItem;
    using TGrx::Demonstration;
    using TGrx::DPIScale;
    using TGrx::ExtPntCandidate;
    using TGrx::ExtPntTimeLocked;
    using TGrx::GetExtents;
    using TGrx::MouseClickNearX;
    using TGrx::MouseSnapNearX;
    using TGrx::MouseSnapNearY;
    using TGrx::PreviewMode;
    using TGrx::Prn;
    using TGrx::SetExtPntCandidate;
    using TGrx::ViewScaleX;
    using TGrx::ViewScaleY;

    std::vector<int32_t> DiagrSet{15, -4, 4};
    TGrxLseViewVars ViewVars;
    std::vector<std::unique_ptr<TLayerViewVars>> DrawingLayers;
    TCarpetVars BrucknerViewVars, SurfViewVars;
    std::vector<TClippingRegion> ClippingRegions;
    TViewParams SurfView, BrucknerView, MhkoView, PrintView;

private:
    void RememberView(int32_t mode);
    void RestoreView(const TViewParams& v);
    void FillDrawing(int Options);
    // Tries one snap candidate; box: with the box test.
    void TrySnap(TGrxItem& Item, double x0, double y0, bool box, double& best, double& sX, double& sY, int& result);

    // The preview recorded, and drawn when Draw.
    TPreviewShape RecordPreview(bool Draw);
    // Where two previews differ, in pixels; false when that cannot be told
    // short of the whole window.
    bool PreviewRect(const TPreviewShape& Last, const TPreviewShape& Now, TPixelRect& Rect);
    bool PartialPreviewPossible(bool Last);
    TPixelRect WholeWindow();

    int32_t FRoadSetId = -1;
    TPreviewShape FPreview;
    TPixelRect FFrameRect;
};

// Registers the profile (ProjectModelRegistry().Profile) and its view
// (view type 3) with the project models.
void RegisterProfile(TProjectModelRegistry& registry);

}  // namespace vialtro
