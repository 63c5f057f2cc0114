#pragma once
// TGuiManager: a row of screen-space push buttons with vector icons over a
// 3D view, turning clicks on them into events. An icon is a line mesh (with
// a filled face for the two arrows kept for the whole run); a button is a
// rounded rectangle with a shadow that shows an icon, drawn hot under the
// pointer and shifted while pressed. The manager takes the pointer through
// an input object of its own ("Gui", priority 1000) and works in pixels
// with y up (ClientToGui turns client pixels round).
//
// The 3D window keeps one hidden manager at (32, 32) without buttons; a
// window that offers buttons registers it and adds them.
#include "engine/colors.h"
#include "engine/vector_types.h"
#include "visuals/input_manager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTContext;
class vcTLineMesh;
class vcTTriangleMesh;
}  // namespace polyra

namespace vialtro {

class TGuiManager;

class TGuiIcon {
public:
    TGuiIcon();
    ~TGuiIcon();
    std::unique_ptr<polyra::vcTLineMesh> LineMesh;
    std::unique_ptr<polyra::vcTTriangleMesh> FaceMesh;  // none but for the arrows
    // The line mesh's extent after its last transform.
    polyra::vcTVector3 Size{};
};

// The two arrows of the run (left and right), with faces; made by
// CreateGuiArrowIcons and freed by FreeGuiArrowIcons.
extern std::unique_ptr<TGuiIcon> GuiArrowIconLeft, GuiArrowIconRight;
void CreateGuiArrowIcons();
void FreeGuiArrowIcons();

class TGuiButton;
using TGuiButtonClickEvent = std::function<void(TGuiButton& Button)>;

class TGuiButton {
public:
    explicit TGuiButton(TGuiManager* AOwner) : Owner(AOwner) {}

    TGuiManager* Owner;
    // From the manager's Position, y up.
    polyra::vcTVector2i Position{};
    polyra::vcTVector2i Size{};
    int32_t CornerRadius = 0;
    TGuiIcon* Icon = nullptr;  // of the manager's list
    polyra::vcTColor3 Color{};
    bool Enabled = true;
    bool Hot = false;
    bool Pressed = false;
    TGuiButtonClickEvent OnClick;

    // Whether P (manager pixels) lies in the button, edges included; kept
    // in Hot.
    bool IsHot(const polyra::vcTVector2i& P);
    void RenderS(double Alpha1, double Alpha2) const;
    void RenderH(double Alpha1, double Alpha2) const;
    // The icon centred in the button whose lower left corner is at Corner
    // (software, absolute pixels) or at the origin of the current matrix
    // (OpenGL).
    void RenderIconS(const polyra::vcTVector2i& Corner) const;
    void RenderIconH() const;
};

enum TGuiActionTag : uint8_t { gaNone, gaBtnHot, gaBtnPress };

struct TGuiAction {
    TGuiActionTag Tag = gaNone;
    int32_t Index = 0;  // the hot or pressed button
};

class TGuiInputObject : public TInputObject {
public:
    using TInputObject::TInputObject;
    std::string GetActionString() const override;
};

class TGuiManager {
public:
    static constexpr int32_t InputPriority = 1000;

    TGuiManager();
    ~TGuiManager();
    TGuiManager(const TGuiManager&) = delete;
    TGuiManager& operator=(const TGuiManager&) = delete;

    std::vector<std::unique_ptr<TGuiIcon>> Icons;
    std::vector<std::unique_ptr<TGuiButton>> Buttons;
    polyra::vcTVector2i Position{};
    int32_t ButtonCornerRadius = 8;
    int32_t ButtonSpacing = 8;
    bool Visible = false;
    TGuiAction Action;
    TInputManager* InputManager = nullptr;
    TGuiInputObject* InputObject = nullptr;
    // Repaints the view.
    std::function<void()> InvalidateProc;
    // The context the view draws to: its height turns client rows round.
    std::function<polyra::vcTContext*(TGuiManager&)> GetContextProc;

    // The eleven icons of the manager, in list order.
    void CreateIcons();
    void RegisterWithInputManager(TInputManager* AInputManager);
    void Unregister();
    void SetAction(TGuiActionTag Tag);
    void AddIcon(std::unique_ptr<TGuiIcon> Icon);
    TGuiButton* AddButton(int32_t IconIndex, const polyra::vcTVector2i& APosition, const polyra::vcTVector2i& ASize,
                          const polyra::vcTColor3& AColor, TGuiButtonClickEvent AOnClick);
    polyra::vcTVector2i ClientToGui(int32_t X, int32_t Y);
    // Brings every button's Hot up to date; the last hot one, -1 for none.
    int32_t DoPicking(const polyra::vcTVector2i& P);
    void Render(bool Software);

    void KeyDown(uint16_t, TShiftState, bool&) {}
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
};

}  // namespace vialtro
