/*
 * Runs the editor's on-screen controls over a 3D view: a column of panels and a set of gadgets in
 * the scene, which it builds, places, draws, hit-tests and resets from the view settings. Two
 * input objects, one for panels and one for gadgets, pass pointer events to handlers that share a
 * single action state, so one press, drag or release is under way at a time. A press sets FAction
 * and the pointers that belong to it, moves follow it, and MouseUp or Unregister clears it through
 * EndAction. Changes made through a gadget or control reach the view, which is then asked to
 * redraw. The last functions are the view's own side, which makes the editor and connects its
 * input.
 */
#include "view3d/scene/grx3d_editor.h"

#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/vectors.h"
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/scene/grx3d.h"
#include "visuals/gui2_control.h"
#include "visuals/hint_markup.h"
#include "visuals/view_icons.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// The view's hands of pointer input: its panels and its gadgets.
class TGrx3dEditorInput final : public TInputObject {
public:
    // Holds a plain reference to the editor, so the object must leave the input manager before the
    // editor goes; Unregister in the editor's destructor sees to that.
    TGrx3dEditorInput(TInputManager* AOwner, TGrx3dEditor& AEditor) : TInputObject(AOwner), Editor(AEditor) {}
    TGrx3dEditor& Editor;
    std::string GetActionString() const override { return Editor.ActionString(); }
};

constexpr int32_t PanelMargin = 8, PanelGap = 4;

}  // namespace

TGrx3dEditor::TGrx3dEditor(TGrx3d& AGrx) : Grx(AGrx)
{
    Gui3ObjectManager = std::make_unique<TGui3ObjectManager>();
    TGui3ObjectManager& m = *Gui3ObjectManager;
    Gui3AxisSystem = std::make_unique<TGui3AxisSystem>(m, *this);
    Gui3AxisSystemS = std::make_unique<TGui3AxisSystemS>(m, *this);
    Gui3Compass = std::make_unique<TGui3Compass>(m, *this);
    Gui3Lighting = std::make_unique<TGui3Lighting>(m, *this);
    Gui3Legend = std::make_unique<TGui3Legend>(m, *this);
    ProjectionPanel = CreateProjectionPanel(*this);
    SpacePanel = CreateSpacePanel(*this);
    TerrainPanel = CreateTerrainPanel(*this);
    // A column down the left side of the picture.
    int32_t y = PanelMargin;
    // Each panel starts below the one before it: with a first panel 100 high at y = 8, the second
    // lies at 8 + 100 + 4 = 112. The order in this list is the order down the screen.
    for (TGui2Panel* p : {ProjectionPanel, SpacePanel, TerrainPanel}) {
        p->SetPosition(PanelMargin, y);
        y += p->Size.Y + PanelGap;
    }
    // Must come last, as it writes to the panels and gadgets made above.
    Reset();
}

TGrx3dEditor::~TGrx3dEditor()
{
    // The input callbacks hold this object, so they are taken out of the manager while the panels
    // and gadgets they use still exist.
    Unregister();
    // The gadgets leave the manager before it goes.
    Gui3Legend.reset();
    Gui3Lighting.reset();
    Gui3Compass.reset();
    Gui3AxisSystemS.reset();
    Gui3AxisSystem.reset();
}

TGui3Object* TGrx3dEditor::Gadget(TEditorGuide Guide) const
{
    switch (Guide) {
    case egAxisSystem: return Gui3AxisSystem.get();
    case egAxisSystemS: return Gui3AxisSystemS.get();
    case egCompass: return Gui3Compass.get();
    case egLighting: return Gui3Lighting.get();
    case egLegend: return Gui3Legend.get();
    }
    // A value outside the enumeration gives null, which SetGuideVisible takes as nothing to do.
    return nullptr;
}

// Puts panels and gadgets back to what the view settings say, and the gadgets to their starting
// places and scale. Changes made since then through SetGuideVisible or by dragging a gadget are
// lost.
void TGrx3dEditor::Reset()
{
    const TT3dViewSettings& vs = *Grx.ViewSettings;
    ProjectionPanel->Visible = vs.Gui2.Camera;
    SpacePanel->Visible = vs.Gui2.World;
    TerrainPanel->Visible = vs.Gui2.Terrain;
    // The guide buttons start up, whatever the gadgets show.
    if (TGui2CheckButtonPanel* guides = SpacePanelGuides(*SpacePanel))
        for (const auto& b : guides->Buttons)
            b->State = TGui2ButtonState::bsUp;
    TGui3ObjectManager& m = *Gui3ObjectManager;
    // Comes before the offset, position and gadget places are written, so that clearing the
    // manager's state cannot undo them.
    m.ResetState();
    // Only the horizontal part of the world offset is taken; the height stays 0.
    m.Offset = vcVector3(Grx.WorldOffset.X, 0, Grx.WorldOffset.Z);
    // Without a first camera the manager keeps the position that ResetState left.
    if (Grx.Cameras[0])
        m.Position = Grx.Cameras[0]->GetGui3Position();
    const TT3dGui3ViewSettings& g3 = vs.Gui3;
    // The two axis systems and the other gadgets are laid out round the shared position: one axis
    // system at the centre, the other four gadgets 512 away on both axes, one to each corner.
    const struct {
        TGui3Object* Gadget;
        double X, Y;
        bool Visible;
    } places[] = {{Gui3AxisSystem.get(), 0, 0, g3.AxisSystem},
                  {Gui3AxisSystemS.get(), -512, -512, g3.AxisSystemS},
                  {Gui3Compass.get(), -512, 512, g3.Compass},
                  {Gui3Lighting.get(), 512, -512, g3.Lighting},
                  {Gui3Legend.get(), 512, 512, g3.Legend}};
    for (const auto& p : places) {
        p.Gadget->Position = vcVector2(p.X, p.Y);
        p.Gadget->Visible = p.Visible;
        p.Gadget->Scale = 1;
    }
}

// Neither shows on a view without a scene object, nor in the welcome
// screen's demonstrations; the panels stay out of recorded pictures.
bool TGrx3dEditor::GadgetsShown() const
{
    const TT3dViewSettings& vs = *Grx.ViewSettings;
    return vs.Gui && vs.Gui3.Visible && !Grx.Demonstration() && !Grx.Recording && Grx.CurrentT3dObject();
}

bool TGrx3dEditor::PanelsShown() const
{
    const TT3dViewSettings& vs = *Grx.ViewSettings;
    return vs.Gui && vs.Gui2.Visible && !Grx.Demonstration() && !Grx.Recording && Grx.CurrentT3dObject();
}

void TGrx3dEditor::RenderGadgets()
{
    if (!GadgetsShown())
        return;
    const TT3dViewSettings& vs = *Grx.ViewSettings;
    // The gadgets' shadows fall as the scene's do.
    Gui3ObjectManager->LightDirection = vs.TerrainShading->Triangles.Lighting.Direction;
    Gui3ObjectManager->Render(vs.Shadows);
}

void TGrx3dEditor::RenderPanels()
{
    if (!PanelsShown())
        return;
    // A control the pointer came onto starts its animation now.
    for (const auto& p : Gui2Panels)
        for (const auto& c : p->Controls)
            if (c->PreAnimate && !c->Animate) {
                c->PreAnimate = false;
                c->Animate = true;
                // The time is stamped when the first animated frame is drawn, not when the pointer
                // arrived, so the animation does not begin part way through.
                c->TimeStamp = Gui2TickCount();
            }
    g2PreRender();
    // The panels' texts in the engine's first text settings, whatever the
    // drawing before them left selected.
    vcPushState(vcsmAll);
    vcTState(vcsmText).Store();
    vcSetTransformation(true);
    for (const auto& p : Gui2Panels)
        if (p->GetVisible())
            p->Render();
    vcPopState();
}

bool TGrx3dEditor::PickGadget(const vcTVector3& Ro, const vcTVector3& Rd, double& T, TGui3Object*& Hit)
{
    // Cleared before the visibility test, so hidden gadgets also give a null hit. GadgetsHover
    // relies on this to let the focus go.
    Hit = nullptr;
    return GadgetsShown() && Gui3ObjectManager->DoPicking(Ro, Rd, T, Hit);
}

bool TGrx3dEditor::Tick()
{
    bool update = false;
    // Runs whether or not the gadgets show, so a focus that is due to end still ends.
    Gui3ObjectManager->UpdateFocus(update);
    if (PanelsShown())
        for (const auto& p : Gui2Panels)
            if (p->GetVisible())
                for (const auto& c : p->Controls)
                    update = update || c->Animate || c->PreAnimate;
    return update;
}

// ---- pointer ----

void TGrx3dEditor::RegisterWithInputManager(TInputManager* AInputManager)
{
    // Registering twice with the same manager would otherwise insert a second pair of input
    // objects. A different manager replaces the old one, and null just unregisters.
    if (FInputManager == AInputManager)
        return;
    Unregister();
    if (!AInputManager)
        return;
    FInputManager = AInputManager;
    auto make = [&](const char* Name, int32_t Priority, TOnMouseDown Down) {
        auto object = std::make_unique<TGrx3dEditorInput>(AInputManager, *this);
        object->Actor = this;
        object->Name = Name;
        object->SetPriority(Priority);
        object->OnMouseDown = std::move(Down);
        // The gadgets' object moves only its drag; the panels' one lights
        // the controls under a resting pointer too.
        const bool gadgets = Priority == GadgetsPriority;
        // Both objects may see the same move, so each takes only its own. While idle, the gadgets'
        // object hovers and the panels' object lights controls. During a gadget drag (FAction ==
        // paGadget) only the gadgets' object passes the test; during a slider or panel drag only
        // the panels' object does.
        object->OnMouseMove = [this, gadgets](TShiftState S, int32_t X, int32_t Y, bool& H) {
            if (gadgets && FAction == paNone)
                GadgetsHover(X, Y);
            else if ((FAction == paGadget) == gadgets)
                MouseMove(S, X, Y, H);
        };
        // Either object may bring the release: the first ends the action, and a second call finds
        // paNone and does nothing.
        object->OnMouseUp = [this](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) {
            MouseUp(B, S, X, Y, H);
        };
        // The manager takes ownership on the next line, so the plain pointer is read first. The
        // editor keeps it only to activate and remove the object.
        TInputObject* o = object.get();
        AInputManager->InsertToWaiting(std::move(object));
        return o;
    };
    FPanelsInput = make("Editor panels", PanelsPriority, [this](TMouseButton B, TShiftState, int32_t X, int32_t Y,
                                                                 bool& H) { PanelsMouseDown(B, X, Y, H); });
    FGadgetsInput = make("Gadgets", GadgetsPriority, [this](TMouseButton B, TShiftState S, int32_t X, int32_t Y,
                                                            bool& H) { GadgetsMouseDown(B, S, X, Y, H); });
}

void TGrx3dEditor::Unregister()
{
    if (!FInputManager)
        return;
    // An active input object has to be back in the waiting list before RemoveFromWaiting looks for
    // it there, and EndAction needs FInputManager still set to move it.
    EndAction();
    FInputManager->RemoveFromWaiting(FPanelsInput);
    FInputManager->RemoveFromWaiting(FGadgetsInput);
    FInputManager = nullptr;
    FPanelsInput = FGadgetsInput = nullptr;
}

std::string TGrx3dEditor::ActionString() const
{
    switch (FAction) {
    case paNone: return "None";
    case paPanelButton:
    case paPanelSubButton: return "Panel button";
    case paSlider: return "Panel slider";
    case paDrag: return "Panel move";
    case paGadget: return "Gadget";
    }
    return "None";
}

// Gives the hint of the control under the pointer, in the software back end only. OverPanel is set
// even when false is returned for a panel without a hint there, so the caller can tell that a
// panel covers the scene.
bool TGrx3dEditor::PanelHint(int32_t X, int32_t Y, THint& Hint, bool& OverPanel)
{
    OverPanel = false;
    if (!PanelsShown() || !Grx.UseSoftware())
        return false;
    const vcTVector2i p = OverlayPoint(X, Y);
    // The panel drawn last lies on top.
    for (auto it = Gui2Panels.rbegin(); it != Gui2Panels.rend(); ++it) {
        TGui2Panel& panel = **it;
        if (!panel.GetVisible())
            continue;
        int32_t index = -1, sub = -1;
        const bool hit = panel.GetControlsHit(p.X, p.Y, index, sub);
        const bool inside = panel.Position.X <= p.X && p.X < panel.Position.X + panel.Size.X
                            && panel.Position.Y <= p.Y && p.Y < panel.Position.Y + panel.Size.Y;
        // A control may be hit outside the panel's rectangle, so either test is enough to stop at
        // this panel. The right and bottom edges are exclusive: a panel at 8 with width 100 covers
        // 8 to 107.
        if (!hit && !inside)
            continue;
        OverPanel = true;
        if (!hit)
            return false;
        TGui2Control* c = panel.Controls[size_t(index)].get();
        std::string text;
        // A button panel answers for the single button under the pointer; with no button there
        // (sub is -1) the control itself gives the hint.
        if (auto* buttons = dynamic_cast<TGui2ButtonPanel*>(c); buttons && sub >= 0) {
            const TGui2PanelButton& b = *buttons->Buttons[size_t(sub)];
            text = b.GetHintText();
            Hint.Position = b.GetHintPosition();
            Hint.OnCustomDraw = b.HintOnCustomDraw;
        } else {
            text = c->GetHintText();
            Hint.Position = c->GetHintPosition();
            Hint.OnCustomDraw = c->HintOnCustomDraw;
        }
        if (text.empty())
            return false;
        Hint.Camera = nullptr;
        // A leading brace marks text that is mark-up already; plain text is wrapped into a single
        // cell.
        Hint.Text = text[0] == '{' ? text : HintSingleText(text);
        return true;
    }
    return false;
}

// Client pixels to overlay pixels: with a border of 4, client (104, 54) becomes (100, 50). Panel
// positions and control hits are in overlay pixels, while GetRay takes client pixels.
vcTVector2i TGrx3dEditor::OverlayPoint(int32_t X, int32_t Y) const
{
    const int32_t b = Grx.OverlayS.Border;
    return vcVector2i(X - b, Y - b);
}

void TGrx3dEditor::Redraw(bool UpdateGraphics)
{
    if (UpdateGraphics)
        Grx.ChangeWorld();
}

// Finds the topmost control under the point, records it with the action it starts, and returns
// true when one took the press. The recorded pointers are not owned and last until EndAction.
bool TGrx3dEditor::PanelMouseDown(int32_t X, int32_t Y)
{
    const vcTVector2i p = OverlayPoint(X, Y);
    // The panel drawn last lies on top.
    for (auto it = Gui2Panels.rbegin(); it != Gui2Panels.rend(); ++it) {
        TGui2Panel& panel = **it;
        int32_t index = -1, sub = -1;
        if (!panel.GetVisible() || !panel.GetControlsHit(p.X, p.Y, index, sub))
            continue;
        TGui2Control* c = panel.Controls[size_t(index)].get();
        FPanel = &panel;
        // Tested before the general button and slider cases, so that the single button inside the
        // panel takes the press.
        if (auto* buttons = dynamic_cast<TGui2ButtonPanel*>(c); buttons && sub >= 0) {
            FSubButton = buttons->Buttons[size_t(sub)].get();
            FSubButton->NextState();
            FAction = paPanelSubButton;
        } else if (c == panel.TitleBar) {
            // The grip point inside the panel, so it does not jump to the pointer. Pressed at (30,
            // 12) on a panel at (8, 8), the anchor is (22, 4); a move to (50, 20) then asks for
            // position (28, 16).
            FAnchor = vcVector2i(p.X - panel.Position.X, p.Y - panel.Position.Y);
            FAction = paDrag;
        } else if (auto* button = dynamic_cast<TGui2Button*>(c)) {
            FButton = button;
            button->NextState();
            FAction = paPanelButton;
        } else if (auto* slider = dynamic_cast<TGui2Slider*>(c)) {
            FSlider = slider;
            slider->SliderEngaged = true;
            // The slider jumps to the pressed place at once, without waiting for a move.
            slider->SetValueFromPos(p.X);
            FAction = paSlider;
        } else {
            // FButton stays null here, so MouseUp has no button to step.
            FAction = paPanelButton;  // a label or a panel's own frame takes the press
        }
        Grx.ChangeWorld();
        return true;
    }
    return false;
}

bool TGrx3dEditor::GadgetMouseDown(int32_t Button, uint32_t Shift, int32_t X, int32_t Y)
{
    vcTVector3 ro{}, rd{};
    if (!Grx.GetRay(X, Y, ro, rd))
        return false;
    double t = 0;
    TGui3Object* hit = nullptr;
    if (!PickGadget(ro, rd, t, hit))
        return false;
    bool update = false;
    // The press below carries only the ray, so the gadget that was picked gets the focus first.
    // The update flag is not read, as the view is redrawn in any case.
    Gui3ObjectManager->SetFocus(hit, update);
    Gui3ObjectManager->MouseDown(Button, Shift, ro, rd, update);
    FAction = paGadget;
    Grx.ChangeWorld();
    return true;
}

void TGrx3dEditor::PanelsMouseDown(TMouseButton Button, int32_t X, int32_t Y, bool& Handled)
{
    // Another button pressed during an action is swallowed, so it can neither start a second
    // action nor reach the scene.
    if (FAction != paNone) {
        Handled = true;
        return;
    }
    // PanelMouseDown stands last because it changes state as soon as it finds a control; the tests
    // before it must have passed by then.
    if (Button != TMouseButton::mbLeft || !PanelsShown() || !Grx.UseSoftware() || !PanelMouseDown(X, Y))
        return;
    Handled = true;
    Activate(FPanelsInput);
}

void TGrx3dEditor::GadgetsMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    // Tested before the list of active objects, since during the editor's own action that list
    // holds one of its input objects.
    if (FAction != paNone) {
        Handled = true;
        return;
    }
    // An editing action under way keeps its clicks.
    if (FInputManager && !FInputManager->ActiveObjects.empty())
        return;
    if (Button != TMouseButton::mbLeft || !GadgetMouseDown(0, Shift.Bits, X, Y))
        return;
    Handled = true;
    Activate(FGadgetsInput);
}

void TGrx3dEditor::Activate(TInputObject* Object)
{
    // FActiveInput remembers which object was moved, so that EndAction can send the same one back.
    if (!Object)
        return;
    Object->MoveToActive();
    FActiveInput = Object;
}

void TGrx3dEditor::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    const vcTVector2i p = OverlayPoint(X, Y);
    switch (FAction) {
    case paNone: {
        // The pointer lights the control under it and starts its animation.
        if (!PanelsShown() || !Grx.UseSoftware())
            return;
        bool changed = false;
        for (const auto& panel : Gui2Panels) {
            std::vector<uint8_t> before;
            // Packs two flags for the comparison after the hit test: lit only is 1, animated only
            // is 2, both are 3. GetControlsHit updates these flags as it searches, so they must be
            // copied first.
            for (const auto& c : panel->Controls)
                before.push_back(uint8_t(c->Hit | c->Animate << 1));
            int32_t index = -1, sub = -1;
            panel->GetControlsHit(p.X, p.Y, index, sub);
            for (size_t k = 0; k < panel->Controls.size(); ++k)
                changed = changed || before[k] != uint8_t(panel->Controls[k]->Hit | panel->Controls[k]->Animate << 1)
                          || panel->Controls[k]->PreAnimate;
        }
        Redraw(changed);
        return;
    }
    case paGadget: {
        vcTVector3 ro{}, rd{};
        // Stays false when the point gives no ray: the drag goes on without a redraw, and the move
        // still counts as handled.
        bool update = false;
        if (Grx.GetRay(X, Y, ro, rd))
            Gui3ObjectManager->MouseMove(Shift.Bits, ro, rd, update);
        Redraw(update);
        break;
    }
    case paSlider:
        FSlider->SetValueFromPos(p.X);
        Grx.ChangeWorld();
        break;
    case paDrag:
        FPanel->ReqPosition(p.X - FAnchor.X, p.Y - FAnchor.Y);
        Grx.ChangeWorld();
        break;
    case paPanelButton:
    case paPanelSubButton:
        break;
    }
    Handled = true;
}

// Moves the focus to the gadget under the pointer. Off every gadget, with the gadgets hidden or
// without a ray, the hit is null and the manager is told that nothing has the focus.
void TGrx3dEditor::GadgetsHover(int32_t X, int32_t Y)
{
    vcTVector3 ro{}, rd{};
    double t = 0;
    TGui3Object* hit = nullptr;
    if (Grx.GetRay(X, Y, ro, rd))
        PickGadget(ro, rd, t, hit);
    bool update = false;
    Gui3ObjectManager->SetFocus(hit, update);
    Redraw(update);
}

// The release of any button ends the action, not only that of the one that began it.
void TGrx3dEditor::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    if (FAction == paNone)
        return;
    bool update = true;
    switch (FAction) {
    case paGadget: {
        vcTVector3 ro{}, rd{};
        update = false;
        if (Grx.GetRay(X, Y, ro, rd))
            Gui3ObjectManager->MouseUp(Button == TMouseButton::mbLeft ? 0 : Button == TMouseButton::mbRight ? 1 : 2,
                                       Shift.Bits, ro, rd, update);
        break;
    }
    case paPanelButton:
        // A button fires as it comes back up (a radio button fired going down).
        if (FButton)
            FButton->NextState();
        break;
    case paPanelSubButton:
        FSubButton->NextState();
        break;
    case paSlider:
        FSlider->SliderEngaged = false;
        break;
    case paDrag:
    case paNone:
        break;
    }
    // Comes after the switch, which still needs FButton, FSubButton and FSlider; EndAction sets
    // them to null.
    EndAction();
    Redraw(update);
    Handled = true;
}

// Ends whatever is under way without firing a button, and does no harm when nothing is. MouseUp
// calls it after a release, Unregister when the input is taken away.
void TGrx3dEditor::EndAction()
{
    if (FActiveInput && FInputManager)
        for (const auto& o : FInputManager->ActiveObjects)
            if (o.get() == FActiveInput) {
                FActiveInput->MoveToWaiting();
                break;
            }
    FActiveInput = nullptr;
    if (FSlider)
        FSlider->SliderEngaged = false;
    FAction = paNone;
    FPanel = nullptr;
    FButton = nullptr;
    FSubButton = nullptr;
    FSlider = nullptr;
}

// ---- the panels' side ----

void TGrx3dEditor::SetGuideVisible(TEditorGuide Guide, bool Visible)
{
    if (TGui3Object* g = Gadget(Guide)) {
        g->Visible = Visible;
        Grx.ChangeWorld();
    }
}

// False, with X untouched, when the view has no source for the pointer position.
bool TGrx3dEditor::PointerX(int32_t& X) const
{
    int32_t y = 0;
    return Grx.PointerPosition && Grx.PointerPosition(X, y);
}

void TGrx3dEditor::CachingSuspend() { Grx.CachingSuspend(); }

// ---- the gadgets' side ----

double TGrx3dEditor::Gui3AxisElevation() const { return Grx.AxisElevation; }
double TGrx3dEditor::Gui3AxisSize() const { return Grx.AxisSize; }
double TGrx3dEditor::Gui3Heading() const { return Grx.Heading; }

// Puts back the values that the given gadget controls, then redraws. The two axis systems share
// the elevation and axis size, so either of them resets both.
void TGrx3dEditor::OnGui3SetDefaults(TGui3Object& Sender)
{
    if (&Sender == Gui3AxisSystem.get() || &Sender == Gui3AxisSystemS.get()) {
        Grx.Elevation = 128;
        Grx.AxisSize = 1000;
        // Called after Elevation is set, so that the view works from the new value; the step
        // itself is zero.
        Grx.ChangeElevation(0);
    } else if (&Sender == Gui3Compass.get()) {
        Grx.Heading = 0;
    } else if (&Sender == Gui3Lighting.get()) {
        Grx.Heading = 0;
        if (TT3dObject* o = Grx.CurrentT3dObject()) {
            // The streams hold the lighting, so the terrain and each road are made to build theirs
            // again. An object may lack either, hence the two tests.
            if (o->Terrain)
                o->Terrain->InvalidateStreams();
            if (o->CSectionListSet)
                for (const auto& road : o->CSectionListSet->CSectionLists)
                    road->InvalidateStreams();
        }
    }
    Grx.ChangeWorld();
}

void TGrx3dEditor::OnGui3ChangeElevation(double Value)
{
    Grx.ChangeElevation(Value);
    Grx.ChangeWorld();
}

void TGrx3dEditor::OnGui3ChangeAxisSize(double Value)
{
    Grx.OnGui3ChangeAxisSize(Value);
    Grx.ChangeWorld();
}

void TGrx3dEditor::OnGui3ChangeHeading(double Value)
{
    Grx.OnGui3ChangeHeading(Value);
    Grx.ChangeWorld();
}

// ---- the view's side ----

void TGrx3d::CreateEditor()
{
    // The panels' and gadgets' icons are made once for the program.
    InitializeViewIcons();
    // The old editor goes first, so its input objects are out of the manager before the new one
    // inserts its own; assigning directly would build the new editor while the old one still
    // lived.
    Editor.reset();
    Editor = std::make_unique<TGrx3dEditor>(*this);
    if (FEditorInput)
        Editor->RegisterWithInputManager(FEditorInput);
}

void TGrx3d::RegisterEditorInput(TInputManager* AInputManager)
{
    // Kept even when there is no editor yet; CreateEditor registers with it later, and again each
    // time the editor is made anew.
    FEditorInput = AInputManager;
    if (!Editor)
        return;
    if (AInputManager)
        Editor->RegisterWithInputManager(AInputManager);
    else
        Editor->Unregister();
}

bool TGrx3d::EditorTick() { return Editor && Editor->Tick(); }

// Points into the editor's gadget manager, so it holds only until the editor is made anew or
// destroyed; null before the first editor.
vcTVector3* TGrx3d::GadgetPosition() { return Editor ? &Editor->Gui3ObjectManager->Position : nullptr; }

}  // namespace vialtro
