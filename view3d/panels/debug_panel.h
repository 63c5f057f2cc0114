#pragma once
// The panel toolkit of the 3D view: movable, resizable, translucent panels
// drawn inside the viewport in window pixels, each with a frame, racks of
// texts and tool-bar buttons, a vertical layout of controls, a history of
// pages (main controls, rebuilt from their class on every visit), scroll
// bars and hit-testing. The manager (panel_manager.h) orders, renders and
// feeds input to the panels; trees and memos (panel_tree.h, panel_memo.h)
// are the pages.
//
// Ownership: a panel owns its controls, a rack its rackables, a tool bar
// its buttons, a button its icons, a scrollable control its scroll bars;
// every child keeps a plain pointer to its owner. Render thread only.
#include "view3d/panels/panel_drawing.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vialtro::panels3d {

class TDebugPanel;
class TDebugPanelManager;
class TDebugPanelMainControl;

struct TDebugPanelSettings {
    TDebugPanelColors BorderColor;  // Pen: frame outline; Brush: frame band
    vcTVector2i BorderSize{};
    bool Borders = false;
    bool BordersShadow = false;
    TDebugPanelButtonColors ButtonColors;
    int32_t CornerRadius = 0;
    double Opacity = 0;  // factor of the alpha of every colour drawn
    bool Rounded = false;
    vcTColor4 ShadowColor{};
    vcTVector2i ShadowOffset{};
    bool Tree = false;
};

// A page class: how to build a main control, and the class it derives
// from, so that a search for a class also finds its descendants.
struct TDebugPanelMainControlClassRec {
    const char* Name;
    const TDebugPanelMainControlClassRec* Base;
    std::unique_ptr<TDebugPanelMainControl> (*Create)(TDebugPanel* AParent);
    bool InheritsFrom(const TDebugPanelMainControlClassRec* C) const;
};
using TDebugPanelMainControlClass = const TDebugPanelMainControlClassRec*;

enum TDebugPanelControlAlignment : uint8_t { caTop, caClient, caBottom };
enum TDebugPanelAlignment : uint8_t { paLeft, paClient, paRight };
enum TDebugPanelTextAlignment : uint8_t { taLeft, taCenter, taRight };

class TDebugPanelControl {
public:
    explicit TDebugPanelControl(TDebugPanel* AParent) : Parent(AParent) { }
    virtual ~TDebugPanelControl() = default;
    TDebugPanelControl(const TDebugPanelControl&) = delete;
    TDebugPanelControl& operator=(const TDebugPanelControl&) = delete;

    TDebugPanel* Parent;
    vcTVector2i Position{}, Size{};
    vcTColor4 BorderColor{};
    bool Borders = false;
    vcTVector2i ReqSize{}, AdjSize{};
    bool Persistent = false;
    TDebugPanelControlAlignment Alignment = caTop;

    virtual vcTVector2i ClientToScreen(vcTVector2i P) const;
    virtual vcTVector2i ScreenToClient(vcTVector2i P) const;
    virtual void Compose() { }
    virtual void AdjustSize() { }
    virtual void Render(const TRectangle& Rect, bool Software) { (void)Rect, (void)Software; }
    virtual void ClearHotFlags() { }
    virtual bool HotFlagsChanged() const { return false; }
    virtual void DoPicking(int32_t X, int32_t Y) { (void)X, (void)Y; }

    // The control's screen rectangle clipped to Rect; false when they do
    // not meet.
    bool ClipToScreen(const TRectangle& Rect, TRectangle& R) const;
    double Opacity() const;
};

enum TDebugPanelScrollBarKind : uint8_t { skHorizontal, skVertical };
enum TDebugPanelScrollBarHitAreaId : uint8_t { aiNone, aiScrollBar, aiScrollBarUp, aiScrollBarDown, aiScrollBarThumb };

struct TDebugPanelScrollBarSettings {
    vcTColor4 Pen{}, Brush{};
    int32_t Width = 0, Margin = 0, ButtonSize = 0;
    vcTColor4 ButtonColor{};
    int32_t ThumbMargin = 0, ThumbSizeMin = 0;
    int32_t Step = 0, Page = 0;
};

class TDebugPanelScrollableControl;

// An indicator of the scroll position: its areas are drawn, never hit.
class TDebugPanelScrollBar {
public:
    explicit TDebugPanelScrollBar(TDebugPanelScrollableControl* AParent) : Parent(AParent) { }

    TDebugPanelScrollableControl* Parent;
    TDebugPanelScrollBarKind Kind = skVertical;
    vcTVector2i Position{}, Size{};
    std::array<TRectangle, 5> HitAreas{};

    vcTVector2i ClientToScreen(vcTVector2i P) const;
    vcTVector2i ScreenToClient(vcTVector2i P) const;
    void GetSize();
    void ComposeHorizontal();
    void ComposeVertical();
    void Compose();
    void RenderButton(TDebugPanelScrollBarHitAreaId Area, uint32_t Sides, bool Software);
    void Render(const TRectangle& Rect, bool Software);
};

class TDebugPanelScrollableControl : public TDebugPanelControl {
public:
    explicit TDebugPanelScrollableControl(TDebugPanel* AParent);

    vcTVector2i Offset{};  // <= 0 when scrolled
    bool HasScrollBar = false;
    std::unique_ptr<TDebugPanelScrollBar> ScrollBarH, ScrollBarV;
    bool ScrollBarsVisible = false;
    TDebugPanelScrollBarSettings ScrollBarSettings;

    vcTVector2i ClientToScreen(vcTVector2i P) const override;
    vcTVector2i ScreenToClient(vcTVector2i P) const override;
    void Render(const TRectangle& Rect, bool Software) override;
    // The visible part in content coordinates, without the bars when shown.
    TRectangle VisibleArea() const;
};

class TDebugPanelMainControl : public TDebugPanelScrollableControl {
public:
    explicit TDebugPanelMainControl(TDebugPanel* AParent) : TDebugPanelScrollableControl(AParent) { }
    std::string Title;
    virtual TDebugPanelMainControlClass ClassType() const = 0;
    // The page the Root button opens (none here; trees name one).
    virtual TDebugPanelMainControlClass RootClass() const { return nullptr; }
};

struct TDebugPanelRackSettings {
    vcTVector2i ButtonSize{};
    int32_t ButtonSpacing = 0;
    double ButtonScale = 0;  // of the 10 x 10 icon design grid
};

class TDebugPanelRack;

class TDebugPanelRackable {
public:
    explicit TDebugPanelRackable(TDebugPanelRack* AParent) : Parent(AParent) { }
    virtual ~TDebugPanelRackable() = default;
    TDebugPanelRackable(const TDebugPanelRackable&) = delete;
    TDebugPanelRackable& operator=(const TDebugPanelRackable&) = delete;

    TDebugPanelRack* Parent;
    TDebugPanelNodeStyle Style;
    TDebugPanelAlignment Alignment = paLeft;
    vcTVector2i Position{}, Size{};
    bool Hot = false, HotStored = false;

    virtual void GetSize() = 0;
    virtual void Compose() = 0;
    virtual void Render(const TRectangle& Rect, bool Software) = 0;
    virtual void ClearHotFlags() { }
    virtual bool HotFlagsChanged() const { return false; }
    virtual void DoPicking(int32_t X, int32_t Y) { (void)X, (void)Y; }
    vcTVector2i ClientToScreen(vcTVector2i P) const;
    TDebugPanel* Panel() const;
};

class TDebugPanelText : public TDebugPanelRackable {
public:
    using TDebugPanelRackable::TDebugPanelRackable;
    TDebugPanelTextAlignment TextAlignment = taLeft;
    std::string Text;
    void GetSize() override;
    void Compose() override { GetSize(); }
    void Render(const TRectangle& Rect, bool Software) override;
};

class TDebugPanelToolBar;

class TDebugPanelToolBarButton {
public:
    explicit TDebugPanelToolBarButton(TDebugPanelToolBar* AParent) : Parent(AParent) { }
    virtual ~TDebugPanelToolBarButton() = default;
    TDebugPanelToolBarButton(const TDebugPanelToolBarButton&) = delete;
    TDebugPanelToolBarButton& operator=(const TDebugPanelToolBarButton&) = delete;

    TDebugPanelToolBar* Parent;
    vcTVector2i Position{}, Size{};
    bool Enabled = true;
    bool Hot = false, HotStored = false;
    TDebugPanelButtonColors Colors;
    std::vector<std::unique_ptr<polyra::vcTLineMesh>> Icons;
    int32_t IconIndex = 0;

    virtual void Update() { }
    virtual void OnClick() { }
    void Render(bool Software);
    vcTVector2i ClientToScreen(vcTVector2i P) const;
    TDebugPanel* Panel() const;
};

class TDebugPanelToolBar : public TDebugPanelRackable {
public:
    using TDebugPanelRackable::TDebugPanelRackable;
    std::vector<std::unique_ptr<TDebugPanelToolBarButton>> Buttons;
    TDebugPanelToolBarButton* HitButton = nullptr;

    template <class T>
    T* NewButton()
    {
        auto b = std::make_unique<T>(this);
        T* raw = b.get();
        Buttons.push_back(std::move(b));
        return raw;
    }
    void GetSize() override;
    void Compose() override;
    void Render(const TRectangle& Rect, bool Software) override;
    void ClearHotFlags() override;
    bool HotFlagsChanged() const override;
    void DoPicking(int32_t X, int32_t Y) override;
};

class TDebugPanelRack : public TDebugPanelControl {
public:
    using TDebugPanelControl::TDebugPanelControl;
    TDebugPanelNodeStyle Style;
    TDebugPanelRackSettings Settings;
    std::vector<std::unique_ptr<TDebugPanelRackable>> Rackables;
    TDebugPanelRackable* HitRackable = nullptr;

    template <class T>
    T* NewRackable()
    {
        auto r = std::make_unique<T>(this);
        T* raw = r.get();
        Rackables.push_back(std::move(r));
        return raw;
    }
    void DeleteRackable(TDebugPanelRackable* Rackable);
    void GetSize();
    void Compose() override;
    void AdjustSize() override;
    void Render(const TRectangle& Rect, bool Software) override;
    void ClearHotFlags() override;
    bool HotFlagsChanged() const override;
    void DoPicking(int32_t X, int32_t Y) override;
};

// The panel tool-bar buttons that need no page of a kind.
class TDebugPanelToolBarButtonBack : public TDebugPanelToolBarButton {
public:
    explicit TDebugPanelToolBarButtonBack(TDebugPanelToolBar* AParent);
    void Update() override;
    void OnClick() override;
};
class TDebugPanelToolBarButtonForward : public TDebugPanelToolBarButton {
public:
    explicit TDebugPanelToolBarButtonForward(TDebugPanelToolBar* AParent);
    void Update() override;
    void OnClick() override;
};
class TDebugPanelToolBarButtonMinimize : public TDebugPanelToolBarButton {
public:
    explicit TDebugPanelToolBarButtonMinimize(TDebugPanelToolBar* AParent);
    void Update() override;
    void OnClick() override;
};
class TDebugPanelToolBarButtonMaximize : public TDebugPanelToolBarButton {
public:
    explicit TDebugPanelToolBarButtonMaximize(TDebugPanelToolBar* AParent);
    void Update() override { Enabled = true; }
    void OnClick() override;
};
class TDebugPanelToolBarButtonClose : public TDebugPanelToolBarButton {
public:
    explicit TDebugPanelToolBarButtonClose(TDebugPanelToolBar* AParent);
    void Update() override { Enabled = true; }
    void OnClick() override;
};

class TDebugPanel {
public:
    TDebugPanel() = default;
    virtual ~TDebugPanel() = default;
    TDebugPanel(const TDebugPanel&) = delete;
    TDebugPanel& operator=(const TDebugPanel&) = delete;

    TDebugPanelManager* Owner = nullptr;
    vcTVector2i Position{}, Size{};
    bool Minimized = false;
    bool HasFocus = false;
    vcTVector2i MaximumSize{};
    vcTVector2i AdjustedSize{}, RequiredSize{}, UserSize{}, ClientSize{};
    TDebugPanelSettings Settings;
    TDebugPanelText* Title = nullptr;
    std::vector<std::unique_ptr<TDebugPanelControl>> Controls;
    TDebugPanelMainControl* MainControl = nullptr;
    TDebugPanelControl* HitControl = nullptr;
    bool HitMove = false, HitResizeX = false, HitResizeY = false;
    std::vector<TDebugPanelMainControlClass> History;
    int32_t HistoryCount = 0, HistoryIndex = -1;

    // A new, empty panel of the same class (a page torn off a panel goes
    // into one).
    virtual std::unique_ptr<TDebugPanel> NewOfSameClass() const = 0;

    vcTVector2i ClientToScreen(vcTVector2i P) const;
    vcTVector2i ScreenToClient(vcTVector2i P) const;
    template <class T>
    T* NewControl()
    {
        auto c = std::make_unique<T>(this);
        T* raw = c.get();
        Controls.push_back(std::move(c));
        return raw;
    }
    void GetRequiredSize();
    void Compose();
    bool GetAutoSize();
    void ResetSize(bool AutoSize);
    void SetMainControl(TDebugPanelMainControlClass C);
    void NewMainControl(TDebugPanelMainControlClass C);
    void PerformBack();
    void PerformForward();
    void PerformRoot();
    void RenderBorders(bool Software);
    void Render(bool Software);
    void ClearHotFlags();
    bool HotFlagsChanged() const;
    void DoPicking(int32_t X, int32_t Y);
    // The total height of the bottom-aligned controls.
    int32_t BottomHeight() const;
    bool Shown(const TDebugPanelControl& C) const { return !Minimized || C.Persistent; }

private:
    void RenderOutline(vcTVector2i Offset, bool Software);
};

}  // namespace vialtro::panels3d
