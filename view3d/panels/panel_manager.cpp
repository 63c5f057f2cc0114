/*
 * Owns the panels in back-to-front order, so one list position decides painting, focus and who is
 * hit first. Mouse handling is a small state machine in Action: a move picks the part under the
 * cursor and sets a hot tag, a press can turn it into moving, resizing, scrolling or dragging, and
 * a release carries out a click. A panel is composed before it is picked or painted, since both
 * work on the laid-out geometry. Action and HitDebugPanel only borrow pointers to panels and their
 * parts, so they have to be cleared when those are freed.
 */
#include "view3d/panels/panel_manager.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "view3d/panels/panel_tree.h"

#include <algorithm>

namespace vialtro::panels3d {

using namespace polyra;

namespace {

vcTVector2i V(int32_t X, int32_t Y) { return vcTVector2i{{{X, Y}}}; }

// The right and bottom edges are excluded: a panel at 10 with size 5 covers 10 to 14.
bool Contains(const TDebugPanel& P, int32_t X, int32_t Y)
{
    return X >= P.Position.X && X < P.Position.X + P.Size.X && Y >= P.Position.Y && Y < P.Position.Y + P.Size.Y;
}

}  // namespace

TDebugPanel* TDebugPanelManager::AddPanel(std::unique_ptr<TDebugPanel> Panel)
{
    // A tree page reaches the manager through this pointer to ask whether another page is already
    // open.
    Panel->Owner = this;
    // Appended last, so a new panel is frontmost and gets the focus at the next Render.
    Panels.push_back(std::move(Panel));
    return Panels.back().get();
}

TDebugPanel* TDebugPanelManager::GetPanel(TDebugPanelMainControlClass C) const
{
    // A panel without a page is skipped. Null means that no open panel shows such a page.
    for (const auto& p : Panels)
        if (p->MainControl && p->MainControl->ClassType()->InheritsFrom(C))
            return p.get();
    return nullptr;
}

void TDebugPanelManager::ClosePanel(TDebugPanel* Panel)
{
    // Dropped before the erase, which frees the panel.
    if (HitDebugPanel == Panel)
        HitDebugPanel = nullptr;
    std::erase_if(Panels, [Panel](const auto& p) { return p.get() == Panel; });
}

// Only the owning pointer travels to the end of the list. The panel keeps its address, so pointers
// to it in Action and HitDebugPanel stay valid. A panel that is not in the list changes nothing.
void TDebugPanelManager::BringToForeground(TDebugPanel* Panel)
{
    auto it = std::find_if(Panels.begin(), Panels.end(), [Panel](const auto& p) { return p.get() == Panel; });
    if (it == Panels.end())
        return;
    std::unique_ptr<TDebugPanel> p = std::move(*it);
    Panels.erase(it);
    Panels.push_back(std::move(p));
}

void TDebugPanelManager::Render(bool Software)
{
    vcPushState(vcsmColor | vcsmText);
    if (!Software) {
        vcGL.glPushAttrib(GL_LINE_BIT | GL_SCISSOR_BIT);
        vcGL.glEnable(GL_LINE_SMOOTH);
        vcGL.glEnable(GL_SCISSOR_TEST);
    }
    for (size_t i = 0; i < Panels.size(); ++i) {
        TDebugPanel& p = *Panels[i];
        // The last panel in the list has the focus. The others are painted at half their opacity,
        // 0.8 becoming 0.4, by changing their settings for this one call; if the value were not
        // put back, it would halve again at every frame.
        p.HasFocus = i + 1 == Panels.size();
        p.Compose();
        const double opacity = p.Settings.Opacity;
        if (!p.HasFocus)
            p.Settings.Opacity = opacity / 2;
        p.Render(Software);
        p.Settings.Opacity = opacity;
    }
    if (!Software)
        vcGL.glPopAttrib();
    vcPopState();
}

bool TDebugPanelManager::HotFlagsChanged() const
{
    return std::any_of(Panels.begin(), Panels.end(), [](const auto& p) { return p->HotFlagsChanged(); });
}

// Walks from the front, so that a panel covering another takes the hit, and stops there. The flags
// are cleared before picking because a tree saves its earlier flags in that step, for
// HotFlagsChanged to compare with.
void TDebugPanelManager::DoPicking(int32_t X, int32_t Y)
{
    HitDebugPanel = nullptr;
    for (auto it = Panels.rbegin(); it != Panels.rend(); ++it) {
        TDebugPanel& p = **it;
        p.Compose();
        p.ClearHotFlags();
        if (Contains(p, X, Y)) {
            HitDebugPanel = &p;
            p.DoPicking(X, Y);
            return;
        }
    }
}

// The input object.

std::string TDebugPanelInputObject::GetActionString() const
{
    // Indexed by the tag's value, so the order must follow TDebugPanelActionTag and a new tag
    // needs its name here.
    static const char* const names[] = {"None",     "HotTreeButton",    "HotTreeProperty", "HotTreeControl", "DragTreeControl",
                                        "HotToolBarButton", "Move", "Resize", "Scroll"};
    const auto* manager = static_cast<const TDebugPanelManagerInput*>(Actor);
    return manager ? names[manager->Action.Tag] : names[0];
}

// No input object exists yet, so the call only resets the fields of Action.
TDebugPanelManagerInput::TDebugPanelManagerInput(void* AOwner) : TDebugPanelManager(AOwner) { SetAction(paNone); }

TDebugPanelManagerInput::~TDebugPanelManagerInput()
{
    // The registered callbacks capture this object, so they have to go before it does. The input
    // manager must still be alive here.
    if (InputManager && InputObject)
        Unregister();
}

void TDebugPanelManagerInput::RegisterWithInputManager(TInputManager* AInputManager)
{
    InputManager = AInputManager;
    auto object = std::make_unique<TDebugPanelInputObject>(AInputManager);
    object->Actor = this;
    object->Name = "Panels";
    object->SetPriority(500);
    object->OnKeyDown = [this](uint16_t Key, TShiftState Shift, bool& Handled) { KeyDown(Key, Shift, Handled); };
    object->OnMouseDown = [this](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) {
        MouseDown(B, S, X, Y, H);
    };
    object->OnMouseMove = [this](TShiftState S, int32_t X, int32_t Y, bool& H) { MouseMove(S, X, Y, H); };
    object->OnMouseUp = [this](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) { MouseUp(B, S, X, Y, H); };
    object->OnMouseWheel = [this](TShiftState S, int32_t D, int32_t X, int32_t Y, bool& H) { MouseWheel(S, D, X, Y, H); };
    // Kept as a plain pointer, because the next line hands ownership to the input manager.
    InputObject = object.get();
    AInputManager->InsertToWaiting(std::move(object));
}

void TDebugPanelManagerInput::Unregister()
{
    // Going to none first puts an active input object back among the waiting ones, from where it
    // is then removed.
    SetAction(paNone);
    if (InputManager && InputObject)
        InputManager->RemoveFromWaiting(InputObject);
    InputObject = nullptr;
}

void TDebugPanelManagerInput::InvalidateGraphics()
{
    if (InvalidateProc)
        InvalidateProc();
}

// The input object changes lists only when the tag enters or leaves none; going from a hot tag to
// a drag leaves it active. None clears all the fields below, while another tag keeps what Action
// already holds, so callers set the pointers they need after this call.
void TDebugPanelManagerInput::SetAction(TDebugPanelActionTag Tag)
{
    if (InputObject) {
        if (Action.Tag == paNone && Tag != paNone)
            InputObject->MoveToActive();
        else if (Action.Tag != paNone && Tag == paNone)
            InputObject->MoveToWaiting();
    }
    if (Tag != Action.Tag)
        InvalidateGraphics();
    Action.Tag = Tag;
    if (Tag == paNone) {
        Action.CurrenTDebugPanel = nullptr;
        Action.CurrentControl = nullptr;
        Action.CurrentNode = nullptr;
        Action.CurrentButton = nullptr;
        Action.AnchorS = V(0, 0);
        Action.ResizeX = Action.ResizeY = false;
    }
}

void TDebugPanelManagerInput::ClosePanel(TDebugPanel* Panel)
{
    // An action on the panel ends with it.
    if (Action.CurrenTDebugPanel == Panel) {
        // The tag is left as it is: the handlers test these pointers before they use them, and the
        // next move with no button down resets it.
        Action.CurrenTDebugPanel = nullptr;
        Action.CurrentControl = nullptr;
        Action.CurrentNode = nullptr;
        Action.CurrentButton = nullptr;
    }
    TDebugPanelManager::ClosePanel(Panel);
}

void TDebugPanelManagerInput::KeyDown(uint16_t, TShiftState, bool&) { }

void TDebugPanelManagerInput::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    if (!Visible)
        return;
    // Picked again at the press, so that the hit flags read below belong to this very position.
    DoPicking(X, Y);
    TDebugPanel* panel = HitDebugPanel;
    if (!panel)
        return;
    if (Button == TMouseButton::mbLeft) {
        BringToForeground(panel);
        if (panel->HitMove) {
            SetAction(paMove);
            Action.CurrenTDebugPanel = panel;
            // The grip point inside the panel: pressed at 120 on a panel at 100 the anchor is 20,
            // and a move to 150 puts the panel at 130.
            Action.AnchorS = V(X - panel->Position.X, Y - panel->Position.Y);
        } else if (Action.Tag == paHotTreeControl) {
            // The hovered node, its tree and its panel stay in Action from the hot state; the drag
            // needs them to find the page to open.
            SetAction(paDragTreeControl);
            Action.AnchorS = V(X, Y);
        } else if (panel->HitResizeX || panel->HitResizeY) {
            SetAction(paResize);
            Action.CurrenTDebugPanel = panel;
            // Cursor minus size, so that MouseMove gets the new size as cursor minus anchor and
            // the panel does not jump at the first move.
            Action.AnchorS = V(X - panel->UserSize.X, Y - panel->UserSize.Y);
            Action.ResizeX = panel->HitResizeX;
            Action.ResizeY = panel->HitResizeY;
        } else if (Action.Tag == paHotTreeButton || Action.Tag == paHotTreeProperty ||
                   Action.Tag == paHotToolBarButton) {
            // Carried out at the release; the press stays with the panel, so
            // that nothing under it (the editing panels, a camera) takes the
            // press and with it the release.
        } else {
            // The panel has come forward, but the press itself stays unhandled.
            return;
        }
        Handled = true;
    } else if (Button == TMouseButton::mbMiddle) {
        // With nothing scrollable under the cursor the cast gives null and the press is left
        // unhandled. Scrolling does not bring the panel forward.
        auto* control = dynamic_cast<TDebugPanelScrollableControl*>(panel->HitControl);
        if (!control)
            return;
        SetAction(paScroll);
        Action.CurrenTDebugPanel = panel;
        Action.CurrentControl = control;
        Action.AnchorS = V(X - control->Offset.X, Y - control->Offset.Y);
        Handled = true;
    }
}

void TDebugPanelManagerInput::MouseUp(TMouseButton Button, TShiftState, int32_t, int32_t, bool& Handled)
{
    if (!Visible)
        return;
    const bool left = Button == TMouseButton::mbLeft;
    TDebugPanel* panel = Action.CurrenTDebugPanel;
    switch (Action.Tag) {
    case paHotTreeButton:
        if (left && panel) {
            // Read before the node toggles, because ResetSize is to be given the mode the panel
            // had before its rows changed.
            const bool autoSize = panel->GetAutoSize();
            // The hot button state records no CurrentNode, so the node comes from the tree, which
            // drops HitNode once it is no longer listed.
            if (auto* tree = dynamic_cast<TDebugPanelTree*>(Action.CurrentControl); tree && tree->HitNode)
                tree->HitNode->Expanded = !tree->HitNode->Expanded;
            panel->ResetSize(autoSize);
            InvalidateGraphics();
            Handled = true;
        }
        break;
    case paHotTreeProperty:
        if (left && panel && Action.CurrentNode) {
            const bool autoSize = panel->GetAutoSize();
            // The callback must leave the panel in place, as it is resized right after.
            if (Action.CurrentNode->OnClick.AsProperty)
                Action.CurrentNode->OnClick.AsProperty(Action.CurrentNode);
            panel->ResetSize(autoSize);
            InvalidateGraphics();
            Handled = true;
        }
        break;
    case paDragTreeControl:
        // Reached when the node was released before the drag tore off a panel; its page then opens
        // in the panel that held the tree.
        if (left && panel && Action.CurrentNode) {
            const TDebugPanelMainControlClass page = Action.CurrentNode->OnClick.AsControl;
            // The page replaces the tree that held the node.
            Action.CurrentNode = nullptr;
            Action.CurrentControl = nullptr;
            if (page)
                panel->NewMainControl(page);
            InvalidateGraphics();
            Handled = true;
        }
        break;
    case paHotToolBarButton:
        if (left && Action.CurrentButton) {
            TDebugPanelToolBarButton* button = Action.CurrentButton;
            // The click may free the button, its panel and the page.
            Action.CurrentButton = nullptr;
            Action.CurrentControl = nullptr;
            Action.CurrentNode = nullptr;
            button->OnClick();
            InvalidateGraphics();
            Handled = true;
        }
        break;
    case paMove:
    case paScroll:
        // The other states are not ended by the release but by the next move with no button down.
        SetAction(paNone);
        Handled = true;
        break;
    default:
        break;
    }
}

void TDebugPanelManagerInput::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    if (!Visible)
        return;
    // A hot state ends here at every hover move and is set afresh by the picking below; a drag or
    // a resize ends at the first move without a button.
    if (Action.Tag != paNone && !Shift.Contains(ssLeft) && !Shift.Contains(ssRight) && !Shift.Contains(ssMiddle))
        SetAction(paNone);
    TDebugPanel* panel = Action.CurrenTDebugPanel;
    switch (Action.Tag) {
    case paMove:
        if (panel) {
            panel->Position = V(X - Action.AnchorS.X, Y - Action.AnchorS.Y);
            InvalidateGraphics();
            Handled = true;
        }
        return;
    case paResize:
        if (panel && panel->MainControl) {
            panel->GetRequiredSize();
            vcTVector2i v = V(X - Action.AnchorS.X, Y - Action.AnchorS.Y);
            if (!Action.ResizeX)
                v.X = panel->UserSize.X;
            if (!Action.ResizeY)
                v.Y = panel->UserSize.Y;
            v.X = std::max(v.X, 0);
            v.Y = std::max(v.Y, 0);
            TDebugPanelMainControl& m = *panel->MainControl;
            const int32_t h = panel->BottomHeight();
            // The gap between the content's right edge and the new width. It is closed by
            // scrolling back first, and only the rest is taken off the width. For content 400 wide
            // at position 0: width 300 with offset -150 leaves a gap of 50, so the offset becomes
            // -100 and the width stays. Width 450 with offset -20 leaves 70, so the offset becomes
            // 0 and the width stops at 400.
            int32_t e = v.X - m.Offset.X - m.Position.X - m.AdjSize.X;
            if (e > 0) {
                const int32_t oldOffset = m.Offset.X;
                if (e < -m.Offset.X)
                    m.Offset.X = v.X - m.AdjSize.X - m.Position.X;
                else
                    m.Offset.X = 0;
                v.X -= e - std::min(e, -oldOffset);
            }
            // The same downwards, with the bottom height h kept free. For content 200 high, h 20,
            // offset -30 and height 240 the gap is 50: 30 goes to the offset, and the height ends
            // at 220.
            e = v.Y - m.Offset.Y - m.Position.Y - m.AdjSize.Y - h;
            if (e > 0) {
                const int32_t t = std::min(e, -m.Offset.Y);
                m.Offset.Y += t;
                v.Y += t - e;
            }
            panel->UserSize = V(std::min(v.X, panel->MaximumSize.X), std::min(v.Y, panel->MaximumSize.Y));
            InvalidateGraphics();
            Handled = true;
        }
        return;
    case paScroll:
        if (panel) {
            panel->GetRequiredSize();
            const int32_t h = panel->BottomHeight();
            // MouseDown stores only a control that passed the dynamic cast, and ClosePanel clears
            // panel and control together, so a panel here implies a control.
            auto* c = static_cast<TDebugPanelScrollableControl*>(Action.CurrentControl);
            // The offset runs from view size minus content size up to 0: content 400 wide in a
            // view of 300 scrolls between -100 and 0.
            c->Offset = V(std::min(X - Action.AnchorS.X, 0), std::min(Y - Action.AnchorS.Y, 0));
            if (c->Position.X + c->Offset.X + c->AdjSize.X < panel->ClientSize.X)
                c->Offset.X = panel->ClientSize.X - c->Position.X - c->AdjSize.X;
            if (c->Position.Y + c->Offset.Y + c->AdjSize.Y < panel->ClientSize.Y - h)
                c->Offset.Y = panel->ClientSize.Y - h - c->Position.Y - c->AdjSize.Y;
            // Content smaller than the view stays at its top left.
            c->Offset = V(std::min(c->Offset.X, 0), std::min(c->Offset.Y, 0));
            InvalidateGraphics();
            Handled = true;
        }
        return;
    default:
        break;
    }
    DoPicking(X, Y);
    TDebugPanel* hit = HitDebugPanel;
    if (Action.Tag == paDragTreeControl) {
        // The page is torn off only once the cursor is over no panel at all; until then the drag
        // waits.
        if (hit || !panel || !Action.CurrentNode)
            return;
        const TDebugPanelMainControlClass page = Action.CurrentNode->OnClick.AsControl;
        TDebugPanel* torn = AddPanel(panel->NewOfSameClass());
        torn->Position = V(X, Y);
        if (page)
            torn->NewMainControl(page);
        torn->ResetSize(true);
        SetAction(paMove);
        Action.CurrenTDebugPanel = torn;
        Action.CurrentNode = nullptr;
        Action.CurrentControl = nullptr;
        // From the next move on, the cursor holds the new panel 16 pixels inside its top left
        // corner.
        Action.AnchorS = V(16, 16);
        Handled = true;
        return;
    }
    if (hit && hit->HitControl) {
        if (auto* tree = dynamic_cast<TDebugPanelTree*>(hit->HitControl)) {
            TDebugPanelTreeNode* node = tree->HitNode;
            if (!node) {
                SetAction(paNone);
                return;
            }
            // The button comes before the node's own click, so that a branch which also opens a
            // page or property can still be expanded.
            if (node->HitButton) {
                SetAction(paHotTreeButton);
            } else if (node->Tag == ntProperty) {
                SetAction(paHotTreeProperty);
                Action.CurrentNode = node;
            } else if (node->Tag == ntControl) {
                SetAction(paHotTreeControl);
                Action.CurrentNode = node;
            } else {
                return;
            }
            Action.CurrenTDebugPanel = hit;
            Action.CurrentControl = tree;
            Handled = true;
            return;
        }
        if (auto* rack = dynamic_cast<TDebugPanelRack*>(hit->HitControl)) {
            auto* bar = dynamic_cast<TDebugPanelToolBar*>(rack->HitRackable);
            if (!bar || !bar->HitButton)
                return;
            SetAction(paHotToolBarButton);
            Action.CurrentButton = bar->HitButton;
            Action.CurrenTDebugPanel = hit;
            Action.CurrentControl = rack;
            Handled = true;
            return;
        }
    }
    SetAction(paNone);
    // Catches highlights that change while the tag stays none.
    if (HotFlagsChanged())
        InvalidateGraphics();
}

void TDebugPanelManagerInput::MouseWheel(TShiftState, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled)
{
    if (!Visible || Panels.empty())
        return;
    // The wheel acts on the frontmost panel only, and only with the cursor over it.
    TDebugPanel& front = *Panels.back();
    front.Compose();
    if (!Contains(front, X, Y) || !front.MainControl)
        return;
    TDebugPanelMainControl& m = *front.MainControl;
    const int32_t h = front.BottomHeight();
    // A delta of 120 scrolls by 15 pixels, and one smaller than 8 divides to zero. Content 500
    // high in a view of 300 keeps the offset between -200 and 0.
    m.Offset.Y = std::min(m.Offset.Y + WheelDelta / 8, 0);
    if (m.Position.Y + m.Offset.Y + m.AdjSize.Y < front.ClientSize.Y - h)
        m.Offset.Y = front.ClientSize.Y - h - m.Position.Y - m.AdjSize.Y;
    // Content shorter than the view stays at its top.
    m.Offset.Y = std::min(m.Offset.Y, 0);
    InvalidateGraphics();
    Handled = true;
}

}  // namespace vialtro::panels3d
