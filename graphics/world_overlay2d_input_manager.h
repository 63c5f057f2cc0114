#pragma once
// The clickable parts of a 2D view's overlay (the scroll bars' buttons,
// grooves and thumbs) as rectangular input areas: the manager decides which
// area is hot, fires an area's handlers on press and release, repeats a
// held button on a timer (first after AutoRepeatDelay, then every
// AutoRepeatInterval) and turns a thumb drag into a new view position. The
// work window hands it its mouse events first and skips those it reports
// as handled.
#include "graphics/overlay_drawing.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vialtro {

class IOverlayTimer;
class TWorldOverlay2d;
class TWorldOverlay2dInputArea;

enum TWorldOverlay2dInputAreaKind : uint8_t { akButton, akHorThumb, akVerThumb };

struct TOverlayAreaColors {
    TOverlayFrameColors Normal, Hot, Down;
};

using TWorldOverlay2dInputAreaDownEvent = std::function<void(TWorldOverlay2dInputArea& Sender)>;
using TWorldOverlay2dInputAreaClickEvent = std::function<void(TWorldOverlay2dInputArea& Sender)>;

class TWorldOverlay2dInputArea {
public:
    explicit TWorldOverlay2dInputArea(TWorldOverlay2dInputAreaKind AKind) : Kind(AKind) {}
    bool ContainsPoint(int32_t X, int32_t Y) const
    {
        return Bounds.Left <= X && X <= Bounds.Right && Bounds.Top <= Y && Y <= Bounds.Bottom;
    }
    // The Down colours while down, else the Hot ones while hot, else Normal.
    void GetStateColors(const TOverlayAreaColors& AreaColors, const TOverlayAreaColors& AreaColorsAlt,
                        TOverlayFrameColors& Colors, TOverlayFrameColors& ColorsAlt) const;

    TWorldOverlay2dInputAreaKind Kind;
    bool Hot = false;
    bool Down = false;
    bool Visible = true;
    TOverlayRect Bounds{0, 0, 0, 0};
    TWorldOverlay2dInputArea* Data = nullptr;  // a groove's thumb
    int32_t Value = 0;                          // a thumb's centre
    int32_t MinValue = 0, MaxValue = 0;         // a thumb's travel
    bool AutoRepeat = false;
    int32_t AutoRepeatDelay = 0;
    int32_t AutoRepeatInterval = 0;
    TWorldOverlay2dInputAreaDownEvent OnDown;
    TWorldOverlay2dInputAreaClickEvent OnClick;
};

enum TWorldOverlay2dInputManagerActionTag : uint8_t { acNone, acButtonDown, acHorThumbMove, acVerThumbMove };

class TWorldOverlay2dInputManager {
public:
    explicit TWorldOverlay2dInputManager(TWorldOverlay2d* AOwner);
    ~TWorldOverlay2dInputManager();

    TWorldOverlay2dInputArea& NewArea(TWorldOverlay2dInputAreaKind Kind);
    // A button that repeats after 500 ms, then every 100 ms.
    TWorldOverlay2dInputArea& NewAutoRepeatButton(TWorldOverlay2dInputAreaDownEvent OnDown);
    // The first visible area containing the point, or nothing.
    TWorldOverlay2dInputArea* GetAreaFromPosition(int32_t X, int32_t Y) const;
    void SetAction(TWorldOverlay2dInputManagerActionTag Tag);

    // The button and the modifier keys are not looked at.
    void OnMouseDown(int32_t X, int32_t Y, bool& Handled);
    void OnMouseMove(int32_t X, int32_t Y, bool& Handled);
    void OnMouseUp(int32_t X, int32_t Y, bool& Handled);

    IOverlayTimer& Timer() { return *BtnDownTimer; }

    TWorldOverlay2d* Owner;
    TWorldOverlay2dInputManagerActionTag ActionTag = acNone;
    TWorldOverlay2dInputArea* ActionArea = nullptr;
    int32_t ActionOffset = 0;
    int32_t ActionOffsetX = 0, ActionOffsetY = 0;
    TWorldOverlay2dInputArea* HotArea = nullptr;
    std::vector<std::unique_ptr<TWorldOverlay2dInputArea>> Areas;

private:
    void BtnDownTimerInitial();
    void BtnDownTimerRepeat();
    void FireDown();

    std::unique_ptr<IOverlayTimer> BtnDownTimer;
};

}  // namespace vialtro
