#pragma once
// The two tool windows of the main window that follow the plan window's
// current road: TLseGroundForm "Μηκοτομή Εδάφους" draws the road's ground
// line and grade line along the chainage with their gradients;
// TSecGroundForm "Έδαφος Διατομής" draws the terrain across the station
// selected in the plan. Both paint into an engine panel of their own and
// zoom with the wheel; the plan window binds them (Ergo, Grx, ParentForm)
// while it is the current workspace.
#include "ui/docking/dockable_form_base.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
class QWheelEvent;

namespace vialtro {

class TCurve;
class TDiaPlace;
class TDiagramma;
class TGrx;
class TOrizForm;
class TPolyraPanel;
class TProject;
class TRoad;

// The value a profile diagram point shows (codes 15 and 16 scaled).
double GroundPreviewDisplayedValue(int32_t Code, double V, double MinY, double MaxY);
// The gradient label of a segment of a profile diagram: "2.50 %" or, for
// code 16, "2.50 ‰"; empty when the segment is flat, vertical or shorter
// on screen (ScreenLength pixels) than four fixed-font heights.
std::string GroundPreviewGradientLabel(int32_t Code, double DX, double DV, double ScreenLength);

class TGroundPreviewBase : public TDockableForm {
public:
    explicit TGroundPreviewBase(QWidget* Parent = nullptr);
    ~TGroundPreviewBase() override;

    TProject* Ergo = nullptr;
    TGrx* Grx = nullptr;
    TRoad* LastRoad = nullptr;

    QToolBar* ToolBar1 = nullptr;
    QAction *mi_ZoomExtents = nullptr, *mi_Prev = nullptr, *mi_Next = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    TPolyraPanel* pnl = nullptr;

    // The main window's item steps (a station of a road selected only).
    std::function<void()> OnNextItem, OnPrevItem;

    virtual void ZoomExtents() = 0;
    // Lets go of the project and everything drawn from it.
    virtual void Unbind();
    void mi_PrevClick();
    void mi_NextClick();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    // Repaints the panel now.
    void Repaint();
    // The plan's selection changed: what is drawn follows it.
    virtual void SelectionChanged() { Repaint(); }

protected:
    void wheelEvent(QWheelEvent* Event) override;
    // The scene over the cleared panel, while a project is bound.
    virtual void PaintScene() = 0;
    bool StationSelected() const;
};

class TLseGroundForm : public TGroundPreviewBase {
public:
    explicit TLseGroundForm(QWidget* Parent = nullptr);
    // The plan window; its current road is drawn.
    TOrizForm* ParentForm = nullptr;
    // The current road's ground and grade lines fitted to the panel.
    void ZoomExtents() override;
    void Unbind() override;
    // One diagram of the road set, in the current context.
    static void DrawDiagram(const TDiagramma& D);

protected:
    void PaintScene() override;
    TRoad* CurrentRoad() const;
};

class TSecGroundForm : public TGroundPreviewBase {
public:
    explicit TSecGroundForm(QWidget* Parent = nullptr);
    ~TSecGroundForm() override;
    TDiaPlace* myDia = nullptr;
    std::unique_ptr<TCurve> myCurve;
    TRoad* myRoad = nullptr;
    // Follows the plan's selected station; the status text.
    std::string UpdateSection();
    void ZoomExtents() override;
    // The station is sampled again: the one selected may be another at the
    // same address.
    void SelectionChanged() override;
    // The axis and the sampled ground, in the current context.
    static void DrawSection(const TCurve& Curve);
    void Unbind() override;

protected:
    void PaintScene() override;
};

// The main window's two previews, bound by the plan window.
struct TGroundPreviews {
    QPointer<TLseGroundForm> Lse;
    QPointer<TSecGroundForm> Sec;
};
TGroundPreviews& GroundPreviews();

}  // namespace vialtro
