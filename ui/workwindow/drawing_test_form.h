#pragma once
// A work window of its own over a project's plan drawing, for trying the
// editing machinery of the work-window base by hand and in tests: its view
// is a 2D view object of the drawing's items; its mouse handlers do what a
// derived window must (the common mouse-down first, the snapped pointer
// kept in DownPos, the preview of the mouse function on every move, the
// click routine on release); its right-click menu is the general popup
// with the edit commands.
#include "graphics/drawing_view.h"
#include "graphics/grx2d.h"
#include "ui/workwindow/common_form.h"

#include <memory>

namespace vialtro {

class TDrawing;
class TProject;

// The view: every item of the drawing, drawn in layer order, picked,
// snapped and caught by boxes.
class TDrawingTestView : public TGrx2d, public TGrxDrawingView, public ICommonFormView {
public:
    explicit TDrawingTestView(TCloneable* aOwner);
    ~TDrawingTestView() override;

    // ---- TProjectView ----
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    // ---- TGrx ----
    polyra::vcTContext* GetContext() override { return Target ? Target : TGrx2d::GetContext(); }
    TDrawingViewKind ViewKind() const override { return TDrawingViewKind::Plan; }
    TDrawingSnapFlags SnapFlags() const override { return Flags; }
    void Draw() override;
    void DrawDemonstration() override { Draw(); }
    void FillGrxList(int) override;
    void ReCalcLimits() override { ForceReCalcLimits(); }
    void SelectItemsInBox(double aX1, double aY1, double aX2, double aY2) override;
    std::vector<TGrxItem*> FindItemListNear(double xi, double yi, double MouseNear) override;
    TGrxItem* FindItemNear(double xi, double yi, double MouseNear, TFloatData& floatData) override;
    double SnapOnItem(double xi, double yi, double& sX, double& sY) override;
    // ---- ICommonFormView ----
    void ZoomWorld(double Factor) override { TGrx::ZoomWorld(Factor); }
    void MoveWorldPixels(int32_t DX, int32_t DY) override { TGrx::MoveWorldPixels(DX, DY); }
    void ChangeWorld() override { TGrx::ChangeWorld(); }
    bool HasContext() const override { return ContextW != nullptr || Target != nullptr; }
    void ResizeContext() override;
    void SetWorldCaching(bool On) override;
    bool HintsIdle() const override { return true; }
    void RestartHintTimer(uint32_t) override {}
    void DeleteSelection(int32_t Mode) override;
    TGrx* Grx() override { return this; }
    int32_t PanelCaptionAt(int32_t X, int32_t Y) override
    {
        return PanelAt ? PanelAt(X, Y) : ICommonFormView::PanelCaptionAt(X, Y);
    }
    void GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels) override { VisiblePanels = Panels; }

    // The overlay panels at a pixel (without it: the panels the view shows).
    std::function<int32_t(int32_t X, int32_t Y)> PanelAt;
    // The overlay panels the view shows over its items.
    std::vector<TDrawablePanel*> Panels;
    std::vector<TGrxItem*> Items() const;
    TDrawing* Drawing = nullptr;
    // An off-screen target in place of the control's context (tests).
    polyra::vcTContext* Target = nullptr;
    TDrawingSnapFlags Flags;
};

class TDrawingTestForm : public TCommonForm {
    Q_OBJECT
public:
    explicit TDrawingTestForm(QWidget* Parent = nullptr);
    ~TDrawingTestForm() override;

    std::unique_ptr<TProject> OwnProject;
    std::unique_ptr<TDrawing> OwnDrawing;
    TDrawingTestView* View = nullptr;

    TInspector2Form* GetInspectorForm() override { return nullptr; }
    TUndo* GetUndo() override;
    TDrawing* GetDrawing() override { return OwnDrawing.get(); }
    bool IsPlanWindow() const override { return true; }

    void PolyraControlMouseDown(QMouseEvent* E) override;
    void PolyraControlMouseMove(QMouseEvent* E) override;
    void PolyraControlMouseUp(QMouseEvent* E) override;
    void PolyraControlPaint() override;
    void PolyraControlResize() override;
    void PopupClicked(const std::vector<TCloneable*>* Objects, int32_t PopResult, double wX, double wY) override;
    // The window's messages, kept in order and written to the log.
    void AddFormMessage(const std::string& s, const void* Obj, bool ShowMessage) override;
    std::vector<std::string> Messages;

    // The pointer at a control pixel, as the mouse handlers take it.
    void PointerMove(int32_t X, int32_t Y, Qt::MouseButtons Buttons = Qt::NoButton);
    void PointerUp(Qt::MouseButton Button, int32_t X, int32_t Y, Qt::KeyboardModifiers Shift = Qt::NoModifier);
    // Renders the view (and the preview of the mouse function) into its
    // context and presents it.
    void RenderFrame();
    // The right-click menu of the edit commands; its entry's tag.
    void FillEditPopup();

private:
    int32_t FDownX = 0, FDownY = 0;
};

}  // namespace vialtro
