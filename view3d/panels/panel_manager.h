#pragma once
// The z-ordered list of a 3D window's in-view panels, and the input object
// "Panels" that turns mouse events into panel actions: hovering over and
// clicking tree nodes and tool-bar buttons, tearing a page off into a new
// panel, moving, resizing and scrolling panels.
#include "view3d/panels/debug_panel.h"
#include "visuals/input_manager.h"

#include <functional>

namespace vialtro::panels3d {

class TDebugPanelTreeNode;

class TDebugPanelManager {
public:
    explicit TDebugPanelManager(void* AOwner) : Owner(AOwner) { }
    virtual ~TDebugPanelManager() = default;
    TDebugPanelManager(const TDebugPanelManager&) = delete;
    TDebugPanelManager& operator=(const TDebugPanelManager&) = delete;

    void* Owner;  // the 3D window
    std::vector<std::unique_ptr<TDebugPanel>> Panels;  // back to front
    TDebugPanel* HitDebugPanel = nullptr;

    template <class T>
    T* NewPanel()
    {
        return static_cast<T*>(AddPanel(std::make_unique<T>()));
    }
    TDebugPanel* AddPanel(std::unique_ptr<TDebugPanel> Panel);
    // The first panel from the back whose page is of the class or derived.
    TDebugPanel* GetPanel(TDebugPanelMainControlClass C) const;
    bool Exists(TDebugPanelMainControlClass C) const { return GetPanel(C) != nullptr; }
    virtual void ClosePanel(TDebugPanel* Panel);
    void BringToForeground(TDebugPanel* Panel);
    void Render(bool Software);
    bool HotFlagsChanged() const;
    void DoPicking(int32_t X, int32_t Y);
};

enum TDebugPanelActionTag : uint8_t {
    paNone,
    paHotTreeButton,
    paHotTreeProperty,
    paHotTreeControl,
    paDragTreeControl,
    paHotToolBarButton,
    paMove,
    paResize,
    paScroll
};

struct TDebugPanelAction {
    TDebugPanelActionTag Tag = paNone;
    TDebugPanel* CurrenTDebugPanel = nullptr;
    TDebugPanelControl* CurrentControl = nullptr;
    TDebugPanelTreeNode* CurrentNode = nullptr;
    TDebugPanelToolBarButton* CurrentButton = nullptr;
    vcTVector2i AnchorS{};
    bool ResizeX = false, ResizeY = false;
};

class TDebugPanelManagerInput;

class TDebugPanelInputObject : public TInputObject {
public:
    using TInputObject::TInputObject;
    std::string GetActionString() const override;
};

class TDebugPanelManagerInput : public TDebugPanelManager {
public:
    explicit TDebugPanelManagerInput(void* AOwner);
    ~TDebugPanelManagerInput() override;

    // Hidden panels are neither drawn nor given input.
    bool Visible = false;
    TDebugPanelAction Action;
    TInputManager* InputManager = nullptr;
    TDebugPanelInputObject* InputObject = nullptr;
    std::function<void()> InvalidateProc;

    void RegisterWithInputManager(TInputManager* AInputManager);
    void Unregister();
    void InvalidateGraphics();
    void SetAction(TDebugPanelActionTag Tag);
    void ClosePanel(TDebugPanel* Panel) override;

    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled);
};

}  // namespace vialtro::panels3d
