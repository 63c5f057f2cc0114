#pragma once
// What a drawing item asks of the view it lies in: the pick and snap
// tolerances, the view's record of the current item and of the creation in
// progress, its snap switches, the marks it wants while a creation runs,
// the print scales and output driver, extension-mark candidates, and the
// base steps of selection and of the insertion protocol that the view runs
// for every item.
//
// The view object implements it; the drawing items find it as the view the
// project designates now (TGrxItem::GetGrxView). Items outside a view of
// this kind draw and snap as in "any other view": no snap switches, no
// marks, print scales 1.
#include "core/real_point.h"
#include "graphics/grx.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TCloneable;
class TDrawingLayer;
class TGenericOutput;
class TGrxItem;
class TLayerViewVars;

// The view's record of its current item and of the creation in progress:
// the view object's own record.
using TDrawingCurrentData = TCurrentData;

// The clicks of a creation that takes Points points: each call stores the
// pointer as the point of the current step; a final click (with the
// preview valid, PreState 0) moves to the next step: 1 until the last
// point, then PreFinished and 0. A move answers -1.
int32_t CollectCreationPoint(TDrawingCurrentData& cd, double px, double py, bool pfinal, int32_t Points);
// The edit of one grabbed point: a final click (preview valid) ends it
// with 0; a move answers -1.
int32_t FinishPointEdit(TDrawingCurrentData& cd, bool pfinal);

// The snap switches of a view for drawing items (all off in views that have
// none).
struct TDrawingSnapFlags {
    bool Vertex = false;
    bool Extension = false;
    bool Line = false;
    bool Middle = false;
    bool Horizontal = false;
    bool Vertical = false;
    bool Perpendicular = false;
};

// Kinds of view the drawing items tell apart.
enum class TDrawingViewKind { Other, Plan, Profile, Section };

class IDrawingView {
public:
    virtual ~IDrawingView() = default;

    virtual TDrawingViewKind ViewKind() const { return TDrawingViewKind::Other; }
    // World lengths of the pick tolerance (6 pixels) and the snap
    // tolerances (15 pixels along X and Y).
    virtual double MouseClickNearX() const = 0;
    virtual double MouseSnapNearX() const = 0;
    virtual double MouseSnapNearY() const = 0;

    virtual TDrawingCurrentData& CurrentData() = 0;
    virtual TGrxItem* CurrentItem() const = 0;
    // The selected items in selection order.
    virtual std::vector<TGrxItem*> Selection() const { return {}; }
    // A creation runs (the item being created is PreItem).
    virtual bool PreviewMode() const = 0;

    virtual TDrawingSnapFlags SnapFlags() const { return {}; }
    // The view shows the vertices of drawing items.
    virtual bool DrawingPointsVisible() const { return false; }
    // While a creation runs: the middles of line segments and the defining
    // points of circles are marked as snap targets.
    virtual bool MarkLineMiddles() const { return true; }
    virtual bool MarkCircleCentres() const { return false; }
    // The print scales that size line types, texts and images.
    virtual void GetPrintScales(double& PrintScaleX, double& PrintScaleY) const
    {
        PrintScaleX = 1;
        PrintScaleY = 1;
    }
    // The output driver of a print in progress, nothing otherwise.
    virtual TGenericOutput* Prn() const { return nullptr; }
    // Screen pixels per world unit, the DPI scale of the view's screen, and
    // whether the view renders its demonstration scene.
    virtual double ViewScaleX() const { return 1; }
    virtual double ViewScaleY() const { return 1; }
    virtual double DPIScale() const { return 1; }
    virtual bool Demonstration() const { return false; }
    // The visible world window; false when the view has none.
    virtual bool GetExtents(double& Left, double& Right, double& Bottom, double& Top) const { return false; }
    // A message for the messages of the view's work window (the log where
    // there is none).
    virtual void AddFormMessage(const std::string& Text);
    virtual void RedrawWorld() {}
    // Widens the view's limits by an item's.
    virtual void WidenLimits(double minX, double minY, double maxX, double maxY) {}

    // The vertex proposed for an extension mark and when it was proposed.
    virtual IExtensionVertex* ExtPntCandidate() const { return nullptr; }
    virtual void SetExtPntCandidate(IExtensionVertex* Candidate, uint32_t TimeLocked) {}
    virtual uint32_t ExtPntTimeLocked() const { return 0; }
    // The system's millisecond tick count.
    virtual uint32_t TickCount() const { return 0; }

    // The view's settings of a drawing layer: made when the project
    // registers the layer, dropped when it unregisters it; nothing in views
    // that keep none.
    virtual void RegisterDrawingLayer(TDrawingLayer& Layer) {}
    virtual void UnregisterDrawingLayer(TDrawingLayer& Layer) {}
    virtual TLayerViewVars* LayerViewVars(const TDrawingLayer& Layer) const { return nullptr; }

    // The base steps every item's selection and insertion starts with.
    // SelectItem: true when the item already was the current item.
    virtual bool SelectItem(TGrxItem& Item) = 0;
    // -1 when refused (a creation runs, or the item is not current), else 0.
    virtual int32_t PreCreate(TGrxItem& Item, int32_t Mode) = 0;
    // -1 when the view is not creating this item, else 0.
    virtual int32_t PreInsert(TGrxItem& Item, double px, double py, bool pfinal) = 0;
    // -1 when the view is not creating this item, else 0 (the creation ends).
    virtual int32_t PreDone(TGrxItem& Item) = 0;
};

// A view object as the drawing items see it: the view's own tolerances,
// current-item record, extension candidate, output driver and base steps
// of selection and insertion. The plan and profile views derive from it
// beside TGrx2d and answer the drawing's switches; a view object that does
// not gets this plain answer (no snap switches, print scales 1).
class TGrxDrawingView : public IDrawingView {
public:
    explicit TGrxDrawingView(TGrx& Grx) : FGrx(&Grx) {}
    void Retarget(TGrx& Grx) { FGrx = &Grx; }
    TGrx& Grx() const { return *FGrx; }

    double MouseClickNearX() const override { return FGrx->MouseClickNearX; }
    double MouseSnapNearX() const override { return FGrx->MouseSnapNearX; }
    double MouseSnapNearY() const override { return FGrx->MouseSnapNearY; }
    TDrawingCurrentData& CurrentData() override { return FGrx->CurrentData; }
    TGrxItem* CurrentItem() const override { return FGrx->CurrentItem(); }
    std::vector<TGrxItem*> Selection() const override { return FGrx->SelectedItems; }
    bool PreviewMode() const override { return FGrx->PreviewMode; }
    TGenericOutput* Prn() const override { return FGrx->Prn; }
    double ViewScaleX() const override { return FGrx->ViewScaleX; }
    double ViewScaleY() const override { return FGrx->ViewScaleY; }
    double DPIScale() const override { return FGrx->DPIScale; }
    bool Demonstration() const override { return FGrx->Demonstration; }
    bool GetExtents(double& Left, double& Right, double& Bottom, double& Top) const override
    {
        FGrx->GetExtents(Left, Right, Bottom, Top);
        return true;
    }
    void RedrawWorld() override { FGrx->ChangeWorld(); }
    void WidenLimits(double minX, double minY, double maxX, double maxY) override;
    IExtensionVertex* ExtPntCandidate() const override { return FGrx->ExtPntCandidate; }
    void SetExtPntCandidate(IExtensionVertex* Candidate, uint32_t TimeLocked) override;
    uint32_t ExtPntTimeLocked() const override { return FGrx->ExtPntTimeLocked; }
    uint32_t TickCount() const override;
    bool SelectItem(TGrxItem& Item) override;
    int32_t PreCreate(TGrxItem& Item, int32_t Mode) override;
    int32_t PreInsert(TGrxItem& Item, double px, double py, bool pfinal) override;
    int32_t PreDone(TGrxItem& Item) override;

private:
    TGrx* FGrx;
};

// The drawing view of an item's view: the view itself when it is one, the
// plain answer of TGrxDrawingView for another view object; nothing when
// the item has no view.
IDrawingView* DrawingViewOf(const TGrxItem& Item);

}  // namespace vialtro
