/*
 * Finds the clickable area under the mouse and carries a gesture from press to release. A press
 * chooses the action by the area's kind and keeps the area in ActionArea; moves then drag a thumb
 * or cancel a button, and the release ends the action. A held button repeats its OnDown through
 * one timer that changes its handler and interval at the first tick. SetAction(acNone) is where a
 * gesture is cleared up.
 */
#include "graphics/world_overlay2d_input_manager.h"

#include "graphics/overlay_timer.h"
#include "graphics/world_overlay2d.h"

namespace vialtro {

void TWorldOverlay2dInputArea::GetStateColors(const TOverlayAreaColors& AreaColors,
                                              const TOverlayAreaColors& AreaColorsAlt, TOverlayFrameColors& Colors,
                                              TOverlayFrameColors& ColorsAlt) const
{
    // A pressed area can be hot as well, so Down has to be tested first.
    if (Down) {
        Colors = AreaColors.Down;
        ColorsAlt = AreaColorsAlt.Down;
    } else if (Hot) {
        Colors = AreaColors.Hot;
        ColorsAlt = AreaColorsAlt.Hot;
    } else {
        Colors = AreaColors.Normal;
        ColorsAlt = AreaColorsAlt.Normal;
    }
}

TWorldOverlay2dInputManager::TWorldOverlay2dInputManager(TWorldOverlay2d* AOwner)
    : Owner(AOwner), BtnDownTimer(NewOverlayTimer())
{
    BtnDownTimer->SetEnabled(false);
}

TWorldOverlay2dInputManager::~TWorldOverlay2dInputManager()
{
    // The handlers set on the timer capture this, so the timer is stopped and destroyed while the
    // other members still exist.
    BtnDownTimer->SetEnabled(false);
    BtnDownTimer.reset();
}

TWorldOverlay2dInputArea& TWorldOverlay2dInputManager::NewArea(TWorldOverlay2dInputAreaKind Kind)
{
    // Areas holds pointers, so the returned reference stays valid as more areas are added.
    Areas.push_back(std::make_unique<TWorldOverlay2dInputArea>(Kind));
    return *Areas.back();
}

TWorldOverlay2dInputArea& TWorldOverlay2dInputManager::NewAutoRepeatButton(TWorldOverlay2dInputAreaDownEvent OnDown)
{
    TWorldOverlay2dInputArea& area = NewArea(akButton);
    area.AutoRepeat = true;
    area.AutoRepeatDelay = 500;
    area.AutoRepeatInterval = 100;
    area.OnDown = std::move(OnDown);
    return area;
}

TWorldOverlay2dInputArea* TWorldOverlay2dInputManager::GetAreaFromPosition(int32_t X, int32_t Y) const
{
    // Where areas overlap, the visible one created first wins, so creation order matters.
    for (const auto& area : Areas)
        if (area->Visible && area->ContainsPoint(X, Y))
            return area.get();
    return nullptr;
}

void TWorldOverlay2dInputManager::SetAction(TWorldOverlay2dInputManagerActionTag Tag)
{
    if (Tag == ActionTag)
        return;
    ActionTag = Tag;
    if (Tag == acNone) {
        ActionArea = nullptr;
        ActionOffset = ActionOffsetX = ActionOffsetY = 0;
        BtnDownTimer->SetEnabled(false);
    }
    if (Owner)
        Owner->InvalidateWorld();
}

void TWorldOverlay2dInputManager::FireDown()
{
    if (ActionArea && ActionArea->OnDown)
        ActionArea->OnDown(*ActionArea);
}

void TWorldOverlay2dInputManager::OnMouseDown(int32_t X, int32_t Y, bool& Handled)
{
    TWorldOverlay2dInputArea* area = GetAreaFromPosition(X, Y);
    Handled = area != nullptr;
    if (!area)
        return;
    switch (area->Kind) {
    case akButton:
        SetAction(acButtonDown);
        // Set before OnDown runs: a handler that calls SetAction(acNone) clears it, and the
        // comparison below then sees that.
        ActionArea = area;
        area->Down = true;
        if (area->OnDown) {
            area->OnDown(*area);
            // The handler may have ended the gesture (a groove that reached
            // its thumb): no timer then.
            if (area->AutoRepeat && ActionArea == area) {
                BtnDownTimer->SetInterval(static_cast<uint32_t>(area->AutoRepeatDelay));
                BtnDownTimer->SetHandler([this] { BtnDownTimerInitial(); });
                BtnDownTimer->SetEnabled(true);
            }
        }
        break;
    case akHorThumb:
        SetAction(acHorThumbMove);
        ActionArea = area;
        // Keeps the thumb from jumping to the mouse: with Value 120 and a press at 130 the offset
        // is -10, and a move to 150 puts the thumb at 140.
        ActionOffset = area->Value - X;
        break;
    case akVerThumb:
        SetAction(acVerThumbMove);
        ActionArea = area;
        ActionOffset = area->Value - Y;
        break;
    }
}

void TWorldOverlay2dInputManager::BtnDownTimerInitial()
{
    if (!ActionArea)
        return;
    TWorldOverlay2dInputArea* area = ActionArea;
    BtnDownTimer->SetInterval(static_cast<uint32_t>(area->AutoRepeatInterval));
    BtnDownTimer->SetHandler([this] { BtnDownTimerRepeat(); });
    FireDown();
}

void TWorldOverlay2dInputManager::BtnDownTimerRepeat() { FireDown(); }

void TWorldOverlay2dInputManager::OnMouseMove(int32_t X, int32_t Y, bool& Handled)
{
    Handled = true;
    switch (ActionTag) {
    case acNone: {
        TWorldOverlay2dInputArea* area = GetAreaFromPosition(X, Y);
        if (area != HotArea) {
            if (HotArea)
                HotArea->Hot = false;
            HotArea = area;
            if (area)
                area->Hot = true;
            if (Owner)
                Owner->InvalidateWorld();
        }
        // Hovering is not claimed, so the view can still use the move.
        Handled = false;
        break;
    }
    case acButtonDown:
        // Leaving the button drops the press: coming back does not resume it, and the later
        // release is reported as unhandled.
        if (ActionArea && !ActionArea->ContainsPoint(X, Y)) {
            ActionArea->Hot = false;
            ActionArea->Down = false;
            SetAction(acNone);
        }
        break;
    case acHorThumbMove:
    case acVerThumbMove: {
        if (!Owner || !ActionArea)
            break;
        const TOverlayRealRect& p = Owner->ProjectRect;
        // With MinValue 100, MaxValue 299 and a project from 0 to 1000, travel is 200 and thumb
        // position 150 gives view x 1000 * 50 / 200 = 250. The + 1 keeps the divisor from being
        // zero when both ends are equal.
        const double travel = double(ActionArea->MaxValue) - ActionArea->MinValue + 1;
        double vx = 0, vy = 0;
        // A drag changes one axis; the other is written back as read.
        Owner->GetViewPos(vx, vy);
        if (ActionTag == acHorThumbMove)
            Owner->SetViewPos(p.Left + (p.Right - p.Left) * (X + ActionOffset - ActionArea->MinValue) / travel, vy);
        else
            Owner->SetViewPos(vx, p.Top - (p.Top - p.Bottom) * (Y + ActionOffset - ActionArea->MinValue) / travel);
        Owner->InvalidateWorld();
        break;
    }
    }
}

void TWorldOverlay2dInputManager::OnMouseUp(int32_t, int32_t, bool& Handled)
{
    // Read before SetAction below resets the tag.
    Handled = ActionTag != acNone;
    if (ActionTag == acButtonDown) {
        TWorldOverlay2dInputArea* area = ActionArea;
        if (area) {
            area->Down = false;
            if (area->OnClick)
                area->OnClick(*area);
        }
    }
    SetAction(acNone);
}

}  // namespace vialtro
