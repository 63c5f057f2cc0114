#pragma once
// The editing aids of a 3D view: the gadgets that lie on a plane in its
// scene (the ruler, the axis cross, the compass, the lighting dome and the
// legend, under one manager) and the three in-view panels "Προβολή",
// "Χώρος" and "Έδαφος" over its picture.
//
// The view makes them once, when its editor starts: the panels show by the
// view settings' panel switches, the gadgets by their gadget switches, at
// the place of the first camera. The gadgets are drawn in the scene of
// both back ends, the panels over the software picture; recorded pictures
// show neither. Pointer input comes through two input objects of the
// window's input manager: the panels ahead of everything (a press on a
// panel works its control), the gadgets after the terrain and road editing
// but before the cameras (a press on a gadget drags it or works its icon;
// the gadget under a resting pointer has the focus); the rest goes on. The
// view's own picking sees no gadgets, so that editing and hints reach the
// scene under them. The window's
// timer calls Tick, which ends a lost focus after its grace and keeps the
// animated icons turning. Main thread only.
#include "view3d/gadgets/gui3_axis_legend.h"
#include "view3d/gadgets/gui3_compass.h"
#include "view3d/gadgets/gui3_lighting.h"
#include "view3d/gadgets/gui3_ruler.h"
#include "view3d/overlay/editor_panels.h"
#include "visuals/hints.h"
#include "visuals/input_manager.h"

#include <array>
#include <memory>

namespace vialtro {

class TGrx3d;
class TInputManager;
class TInputObject;
class TGui2Button;
class TGui2PanelButton;
class TGui2Slider;

class TGrx3dEditor final : public TEditorPanelsHost, public TGui3View {
public:
    explicit TGrx3dEditor(TGrx3d& AGrx);
    ~TGrx3dEditor() override;

    TGrx3d& Grx;
    std::unique_ptr<TGui3ObjectManager> Gui3ObjectManager;
    std::unique_ptr<TGui3AxisSystem> Gui3AxisSystem;
    std::unique_ptr<TGui3AxisSystemS> Gui3AxisSystemS;
    std::unique_ptr<TGui3Compass> Gui3Compass;
    std::unique_ptr<TGui3Lighting> Gui3Lighting;
    std::unique_ptr<TGui3Legend> Gui3Legend;
    TGui2Panel* ProjectionPanel = nullptr;
    TGui2Panel* SpacePanel = nullptr;
    TGui2Panel* TerrainPanel = nullptr;

    // The gadget of a guide button.
    TGui3Object* Gadget(TEditorGuide Guide) const;
    // Panels and gadgets shown by the view settings, the gadgets at their
    // anchors around the first camera's gadget place, at scale 1.
    void Reset();
    // Whether the view shows the gadgets or the panels at all.
    bool GadgetsShown() const;
    bool PanelsShown() const;
    // The gadgets in the scene, under their shadows when the view casts
    // shadows; in the back end of the current context.
    void RenderGadgets();
    // The panels in the inner area of the software overlay.
    void RenderPanels();
    // The nearest shown gadget along a ray of the view's world frame.
    bool PickGadget(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double& T, TGui3Object*& Hit);
    // The focus grace and the animated icons; true when the view must be
    // drawn again.
    bool Tick();

    // ---- pointer ----
    void RegisterWithInputManager(TInputManager* AInputManager);
    void Unregister();
    // X and Y in client pixels of the view's control.
    static constexpr int32_t PanelsPriority = 1000, GadgetsPriority = 3500;
    void PanelsMouseDown(TMouseButton Button, int32_t X, int32_t Y, bool& Handled);
    void GadgetsMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    // The shown gadget under a resting pointer takes the focus; one that
    // lost it keeps its frame for the grace.
    void GadgetsHover(int32_t X, int32_t Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    // What the pointer is doing, for the window's status.
    std::string ActionString() const;
    // The hint of the panel control under a client point, in the hint
    // mark-up, at the control's centre. OverPanel tells whether a shown
    // panel lies under the point at all (then the scene under it gives no
    // hint either).
    bool PanelHint(int32_t X, int32_t Y, THint& Hint, bool& OverPanel);

    // ---- TEditorPanelsHost ----
    void SetGuideVisible(TEditorGuide Guide, bool Visible) override;
    bool PointerX(int32_t& X) const override;
    void CachingSuspend() override;

    // ---- TGui3View ----
    double Gui3AxisElevation() const override;
    double Gui3AxisSize() const override;
    double Gui3Heading() const override;
    void OnGui3SetDefaults(TGui3Object& Sender) override;
    void OnGui3ChangeElevation(double Value) override;
    void OnGui3ChangeAxisSize(double Value) override;
    void OnGui3ChangeHeading(double Value) override;

private:
    enum TPointerAction { paNone, paPanelButton, paPanelSubButton, paSlider, paDrag, paGadget };
    TPointerAction FAction = paNone;
    TInputManager* FInputManager = nullptr;
    TInputObject* FPanelsInput = nullptr;
    TInputObject* FGadgetsInput = nullptr;
    TInputObject* FActiveInput = nullptr;
    TGui2Panel* FPanel = nullptr;
    TGui2Button* FButton = nullptr;
    TGui2PanelButton* FSubButton = nullptr;
    TGui2Slider* FSlider = nullptr;
    polyra::vcTVector2i FAnchor{};

    polyra::vcTVector2i OverlayPoint(int32_t X, int32_t Y) const;
    bool PanelMouseDown(int32_t X, int32_t Y);
    bool GadgetMouseDown(int32_t Button, uint32_t Shift, int32_t X, int32_t Y);
    void EndAction();
    void Activate(TInputObject* Object);
    void Redraw(bool UpdateGraphics);
};

}  // namespace vialtro
