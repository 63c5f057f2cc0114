/*
 * Public fields stand behind the view's answers, so a test sets them directly and reads back what
 * an item changed. An insertion begins in Start, which selects the item and calls its PreCreate;
 * Move and Click then feed points to PreInsert, and Done closes it through PreDone and carries out
 * the answer. Both sides meet in the view's Data, Current and PreItem, and an item must be current
 * before the view lets it be created. The project owns the view; the other pointers to it are
 * borrowed.
 */
#pragma once
// The view of the drawing tests: a project view that answers what drawing
// items ask of their view, with the base selection and insertion steps of
// the view object, and a driver that runs an insertion the way a work
// window does with each answer (creation and edit acts recorded, a
// cancelled item deleted).
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_view.h"
#include "graphics/layer_view_vars.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace vialtro::testing {

class TTestDrawingView : public TProjectView, public IDrawingView {
public:
    // ---- TProjectView ----
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return true; }
    void Save(TKesFile&, const std::string&) override {}
    void ReCalcLimits(bool) override {}
    void ZoomExtents() override {}
    void ClearZSearchSeed() override {}
    // Current is left alone, so an item can be current without being selected.
    void ClearSelected() override
    {
        for (TGrxItem* item : Selected)
            item->SetSelected(false);
        Selected.clear();
    }

    // ---- IDrawingView ----
    TDrawingViewKind ViewKind() const override { return Kind; }
    double MouseClickNearX() const override { return ClickNear; }
    double MouseSnapNearX() const override { return SnapNear; }
    double MouseSnapNearY() const override { return SnapNear; }
    TDrawingCurrentData& CurrentData() override { return Data; }
    TGrxItem* CurrentItem() const override { return Current; }
    std::vector<TGrxItem*> Selection() const override { return Selected; }
    void AddFormMessage(const std::string& text) override { Messages.push_back(text); }
    bool PreviewMode() const override { return PreItem != nullptr; }
    TDrawingSnapFlags SnapFlags() const override { return Flags; }
    bool DrawingPointsVisible() const override { return PointsVisible; }
    bool Demonstration() const override { return Demo; }
    void GetPrintScales(double& x, double& y) const override
    {
        x = PrintScaleX;
        y = PrintScaleY;
    }
    TGenericOutput* Prn() const override { return Output; }
    double ViewScaleX() const override { return ScaleX; }
    double ViewScaleY() const override { return ScaleY; }
    void RedrawWorld() override { ++WorldChanges; }
    void WidenLimits(double x0, double y0, double x1, double y1) override
    {
        // The starting box is inside out (1e100 to -1e100), so the first call sets all four sides:
        // widening by (0, 0, 4, 2) gives just that box.
        MinX = std::min(MinX, x0);
        MinY = std::min(MinY, y0);
        MaxX = std::max(MaxX, x1);
        MaxY = std::max(MaxY, y1);
    }
    IExtensionVertex* ExtPntCandidate() const override { return Candidate; }
    void SetExtPntCandidate(IExtensionVertex* c, uint32_t t) override
    {
        Candidate = c;
        TimeLocked = t;
    }
    uint32_t ExtPntTimeLocked() const override { return TimeLocked; }
    uint32_t TickCount() const override { return Ticks; }
    void RegisterDrawingLayer(TDrawingLayer& layer) override
    {
        // Registering a layer again destroys its earlier record, so a pointer got from
        // LayerViewVars does not outlive that.
        LayerVars[&layer] = std::make_unique<TLayerViewVars>(&layer);
    }
    void UnregisterDrawingLayer(TDrawingLayer& layer) override { LayerVars.erase(&layer); }
    TLayerViewVars* LayerViewVars(const TDrawingLayer& layer) const override
    {
        auto it = LayerVars.find(&layer);
        return it == LayerVars.end() ? nullptr : it->second.get();
    }

    // The base steps of the view object.
    bool SelectItem(TGrxItem& item) override
    {
        // The answer is true only for an item that was current before the call: the first call on
        // a new item gives false, the second true.
        TGrxItem* before = Current;
        // An open insertion freezes the selection and Data.
        if (PreItem)
            return &item == before;
        if (Current != &item)
            Data.Item = 0;
        Current = &item;
        // An item already selected is not added to the list twice, and the mode fields below keep
        // their values.
        if (item.GetSelected())
            return before == &item;
        item.SetSelected(true);
        Selected.push_back(&item);
        Data.SelMode = 0;
        Data.Item = -1;
        Data.Count = -1;
        Data.Wrap = false;
        Data.PreMode = -1;
        return before == &item;
    }
    int32_t PreCreate(TGrxItem& item, int32_t mode) override
    {
        // One insertion at a time, and only for the item that SelectItem made current.
        if (PreItem || Current != &item)
            return -1;
        PreItem = &item;
        Data.PreMode = mode;
        Data.PreFinished = false;
        Data.PrePhase = -1;
        Data.PreSnap = 150;
        return 0;
    }
    int32_t PreInsert(TGrxItem& item, double, double, bool) override { return PreItem == &item ? 0 : -1; }
    // A second call answers -1, because the first cleared PreItem, which also ends PreviewMode.
    int32_t PreDone(TGrxItem& item) override
    {
        if (PreItem != &item)
            return -1;
        PreItem = nullptr;
        return 0;
    }

    TDrawingViewKind Kind = TDrawingViewKind::Plan;
    double ClickNear = 0.5, SnapNear = 1.5;
    TDrawingCurrentData Data;
    TGrxItem* Current = nullptr;
    TGrxItem* PreItem = nullptr;
    std::vector<TGrxItem*> Selected;
    TDrawingSnapFlags Flags;
    bool PointsVisible = false;
    bool Demo = false;
    double PrintScaleX = 1000, PrintScaleY = 1000;
    TGenericOutput* Output = nullptr;
    double ScaleX = 1, ScaleY = 1;
    std::vector<std::string> Messages;
    int WorldChanges = 0;
    double MinX = 1e100, MinY = 1e100, MaxX = -1e100, MaxY = -1e100;
    IExtensionVertex* Candidate = nullptr;
    // The clock stands still until a test changes Ticks, so results do not depend on real time.
    uint32_t TimeLocked = 0, Ticks = 1000;
    std::map<const TDrawingLayer*, std::unique_ptr<TLayerViewVars>> LayerVars;
};

// A project with a plan drawing and the test view as its current view.
struct TDrawingProject {
    TDrawingProject()
    {
        auto v = std::make_unique<TTestDrawingView>();
        // The raw pointer is taken before the move below, which leaves v empty.
        View = v.get();
        Project.ListOfGrx.push_back(std::move(v));
        Project.GrxInProject = View;
        Drawing = std::make_unique<TDrawing>(&Project);
    }
    ~TDrawingProject()
    {
        // Undo records name items by pointer, so they are dropped before the drawing goes; the
        // drawing goes while the project it was built on still stands.
        Project.OrizUndo->Reset();
        Drawing.reset();
    }
    TProject Project;
    TTestDrawingView* View;
    std::unique_ptr<TDrawing> Drawing;
};

// What a work window does with the protocol's answers.
class TInsertion {
public:
    TInsertion(TTestDrawingView& view, TDrawingItem& item) : View(view), Item(&item) {}

    // Makes the item current, then PreCreate; the answer.
    int32_t Start(int32_t mode, double pressX = 0, double pressY = 0)
    {
        // Must come first: the view's PreCreate refuses an item that is not current.
        View.SelectItem(*Item);
        View.Data.PreX = pressX;
        View.Data.PreY = pressY;
        const int32_t r = Item->PreCreate(mode);
        // For -4 the undo block is written now, ahead of the first PreInsert. -3 keeps the
        // insertion running as well, but its creation is recorded only in Done.
        if (r == -4) {
            if (TUndo* undo = Item->GetUndo()) {
                undo->NewBlock("edit");
                undo->AddAction(atModified, Item);
                undo->BlockDone();
            }
        } else if (r == -2) {
            View.ClearSelected();
        } else if (r == -1 || r == 0) {
            // Done may delete the item and clear the pointer, so only r is used after this.
            Done();
        }
        Running = r == -3 || r == -4;
        return r;
    }
    void Move(double x, double y) { Item->PreInsert(x, y, false); }
    int32_t Click(double x, double y, int32_t snap = 150)
    {
        View.Data.PreSnap = snap;
        const int32_t r = Item->PreInsert(x, y, true);
        if (r == -1 || r == 0)
            Done();
        // This is PreInsert's answer; the one from PreDone, if it ran, is in Last.
        return r;
    }
    // Ends the mouse action; PreDone's answer.
    int32_t Done()
    {
        // After a deletion there is no item to ask, and Last still holds the -2 that caused it.
        if (!Item)
            return Last;
        Last = Item->PreDone();
        Running = false;
        if (Last == -3) {
            if (TUndo* undo = Item->GetUndo()) {
                undo->NewBlock("create");
                undo->AddAction(atCreated, Item);
                undo->BlockDone();
            }
        } else if (Last == -2) {
            // The view lets go of the item first: ClearSelected still writes to it, and Current
            // would point to a deleted item.
            View.ClearSelected();
            if (View.Current == Item)
                View.Current = nullptr;
            Item->DeleteItem();
            Item = nullptr;
        }
        return Last;
    }
    // Move and Click use Item without a check, so they may be called only while this is false.
    bool Deleted() const { return Item == nullptr; }

    TTestDrawingView& View;
    TDrawingItem* Item;
    // 1 is none of the answers acted on here, so it marks that PreDone has not run yet.
    int32_t Last = 1;
    bool Running = false;
};

}  // namespace vialtro::testing
