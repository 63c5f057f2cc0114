#pragma once
// TGrxDia: the view object of the cross-section work window, bound to the
// section set of one road set (ordinary or composite). In the sections
// mode of the set it shows the current cross section, in the
// typical-sections mode the free section through which the current typical
// section is edited: the section's axes with their arrows and names, its
// areas, curves and splitters, the selection, the reference marks of the
// typical point being edited, the dimension flags, the red-line height, the
// previews of an automatic wall and of a crop axis, the rulers and a caption
// panel with the section's name and chainage. It answers the hit tests, box
// selection and snapping (vertex 152, segment 151, intersection 16, none
// 150) of the work window and keeps its settings in the project's "Grx"
// block of its index.
//
// The curves draw, measure and snap themselves; they read the view's label
// and snap switches through ISectionCurveView.
#include "graphics/drawable_panel.h"
#include "graphics/grx2d.h"
#include "properties/code_editors.h"
#include "sections/curve_view.h"
#include "sections/sec_point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDiatomh;
class TDiagrammata;
class TSecProjectModel;
class TSecPoint;
class TTypPoint;
class TTypikh;

// The switches of a section view, stored one byte each.
struct TGrxSecViewSettings {
    bool GridVisible = false;
    bool RulersVisible = false;
    bool ScrollBarsVisible = false;
    bool AxisVisible = false;
    bool XYVisible = false;
    bool DXVisible = false;
    bool DYVisible = false;
    bool KLVisible = false;
    bool LockedScale = false;
    bool InfoVisible = false;
    bool SnapPoint = false;
    bool SnapExtension = false;
    bool SnapLine = false;
    bool SnapTomh = false;
    bool SnapEnabled = false;
    bool MasSelectEmb = false;
    bool DotsInCurves = false;
    bool HErythras = false;
    bool HideLines = false;
    bool Splitters = false;
    // Every switch to its default but SnapTomh, which stays.
    void SetDefaults();
};

// What the view asks of the work window that shows it. A view without a
// window skips the drawing steps that need one.
class ISecViewWindow {
public:
    virtual ~ISecViewWindow() = default;
    // A reference point is being picked in the view.
    virtual bool PendingMode() const = 0;
    // The typical point editor when it is shown: the point it edits and the
    // point of the typical section it was taken from (nullptr when none).
    virtual bool TypicalPointEditorVisible() const { return false; }
    virtual const TTypPoint* EditedTypPoint() const { return nullptr; }
    virtual const TTypPoint* OriginalTypPoint() const { return nullptr; }
    // The point-flags dialog is shown for this section set.
    virtual bool PointFlagsDialogShownFor(const TSecProjectModel&) const { return false; }
    // A property editor asks for an object of the view: the window waits
    // for the pick (nothing without a window that picks).
    virtual void InitSelectObject() {}
    // The current row of the window's inspector; 0 without one.
    virtual int32_t InspectorRow() const { return 0; }
};

class TGrxDia;

// The caption panel of the section view: a panel that shows only its
// caption (the section's name and chainage).
class TSecLegend : public TDrawablePanel {
public:
    explicit TSecLegend(TGrxDia* ARenderer);
    void SetDefaults() override;
    void UpdateState() override;
    void GetSize() override;
    void DrawClientArea() override {}
};

class TGrxDia : public TGrx2d, public ISectionCurveView, public ISectionPickView {
public:
    // Owned by the project (aOwner).
    explicit TGrxDia(TCloneable* aOwner);
    ~TGrxDia() override;

    int32_t ViewType() const override { return ViewTypeSections; }
    int32_t RoadSetId() const override { return FRoadSetId; }
    void SetRoadSetId(int32_t id) { FRoadSetId = id; }
    bool Composite() const override { return FComposite; }
    void SetComposite(bool c) { FComposite = c; }

    // The section set shown: the project's set of (RoadSetId, Composite);
    // nullptr when it does not exist.
    TSecProjectModel* CurSec() const;
    TSectionSetModel* SecDuVRoot() const override;
    // ---- object picks for the inspector's editors ----
    // The inspector row remembered in SelectedData, the window put into
    // the pick; the picked object lands in SelectedData.Item.
    void StartObjectPick(int32_t inspectorRow) override;
    bool PickedCurve(int32_t& id, int32_t& calcOrder) const override;
    int32_t InspectorRow() const override { return FForm ? FForm->InspectorRow() : 0; }

    // The work window that shows the view; nullptr without one.
    ISecViewWindow* CurForm() const { return FForm; }
    void SetForm(ISecViewWindow* Form) { FForm = Form; }
    // The section shown: the current section in the sections mode, the
    // typical-editing section otherwise; nullptr without a set.
    TDiatomh* ShownSection() const;
    // The diagrams of the shown section: the set's typical diagrams in the
    // typical-sections mode, the road set's otherwise.
    TDiagrammata* ShownDiagrammata() const;

    // ---- drawing ----
    void Draw() override;
    void DrawDemonstration() override { Draw(); }
    void DrawOverlay() override;
    // An axis line at world X with its name, in a colour; the main axis
    // with its two arrows when withflags.
    void DrawAxis(double X, const std::string& No, double r, double g, double b, bool ismain, bool withflags);
    void DrawTypicalRefPoints();
    void DrawDimensionFlags();
    void GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels) override;

    // ---- items, picking, snapping ----
    // Options: bit 1 << 1 every item, not only those in sight (bits of
    // 1 << n for element n).
    void FillGrxList(int Options) override;
    void ReCalcLimits() override;
    // The shown section's items, in sight or not, with their limits brought
    // up to date: a view that shows nothing of the section yet still fits it.
    void GatherExtents() override;
    std::vector<TGrxItem*> FindItemListNear(double xi, double yi, double MouseNear) override;
    TGrxItem* FindItemNear(double xi, double yi, double MouseNear, TFloatData& floatData) override;
    void SelectItemsInBox(double aX1, double aY1, double aX2, double aY2) override;
    // The snap code (150, 151, 152 or 16) with the snapped point.
    double SnapOnItem(double xi, double yi, double& sX, double& sY) override;
    // The lists dropped, and the curve vertex of the last snap with them.
    void ItemsLeaving() override;
    // The first crossing of two curves near the pointer within the snap
    // tolerance (a square about it): true with its point.
    bool SnapOnIntersection(double xi, double yi, double& sX, double& sY);

    // ---- storage ----
    bool Load(TKesFile& AF, const std::string& BName) override;
    void Save(TKesFile& AF, const std::string& BName) override;

    // ---- what the curves ask ----
    const TSecCurveViewVars& CurveViewVars() const override;
    void SetSnapSecPoint(TSecPoint* p) override { SnapSecPoint = p; }
    TSecPoint* FirstCurveRefPnt() const override { return FirstCurveRefPntP; }
    void SetFirstCurveRefPntOK(bool v) override { FirstCurveRefPntOK = v; }

    using TGrx::CurrentData;
    using TGrx::CurrentItem;
    using TGrx::DPIScale;
    using TGrx::MouseClickNearX;
    using TGrx::MouseSnapNearX;
    using TGrx::MouseSnapNearY;
    using TGrx::ViewScaleX;
    using TGrx::ViewScaleY;

    TGrxSecViewSettings ViewVars;
    // Sections chosen by the work window; not owned.
    std::vector<TDiatomh*> DiatomesSelected;
    TViewItemRef<TGrxItem> DiaCurItem;
    TCurrentData DiaCurData;
    TViewItemRef<TGrxItem> TypCurItem;
    TCurrentData TypCurData;
    double DiatomesViewX = 0, DiatomesViewY = 0, DiatomesViewScaleX = 1, DiatomesViewScaleY = 1;
    double TypikesViewX = 0, TypikesViewY = 0, TypikesViewScaleX = 1, TypikesViewScaleY = 1;
    // From creation until settings are loaded.
    bool isNew = true;
    // The curve vertex of the last vertex snap; cleared by every snap query.
    TViewItemRef<TSecPoint> SnapSecPoint;
    bool FirstCurveRefPntOK = false;
    TViewItemRef<TSecPoint> FirstCurveRefPntP;
    bool AutoToixioOn = false;
    double AutoToixioX = 0, AutoToixioY = 0;
    bool AutoCropAxisOn = false;
    double AutoCropAxisX = 0, AutoCropAxisY = 0;
    std::unique_ptr<TSecLegend> SecLegend;

private:
    // The typical section of the typical-editing section; nullptr when none.
    TTypikh* EditedTypikh() const;
    void DrawJoinedAxes(TDiatomh& shown);
    void DrawPendingPrompt();
    void DrawRedLine(TDiatomh& shown);
    void DrawPreviewMark(double X, double Y);
    // The outline and height of the wall of the set's current wall table
    // that would stand at AutoToixioX; nothing when none fits there.
    void DrawAutoWall(TSecProjectModel& sec, TDiatomh& section);

    int32_t FRoadSetId = -1;
    bool FComposite = false;
    ISecViewWindow* FForm = nullptr;
    mutable TSecCurveViewVars FCurveVars;
};

// Element n of the options of TGrxDia::FillGrxList.
constexpr int SecListOption(int n) { return 1 << n; }

// Registers the section view (view type 2) with the project models.
void RegisterSectionView(TProjectModelRegistry& registry);

}  // namespace vialtro
