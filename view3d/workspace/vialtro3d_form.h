#pragma once
// TVialtro3dForm: the "3D" work window. It shows the project's 3D view in
// the window's engine control; the pointer and the keys go through the
// window's input manager to the cameras of the current scene object, and
// the status bar tells the point under the pointer in project coordinates.
#include "ui/workwindow/common_form.h"
#include "visuals/input_manager.h"

#include <memory>
#include <string>

class QToolBar;

namespace vialtro {

class TGrx3d;
namespace panels3d {
class TDebugPanelManager3d;
}

// The input manager's key code of a Qt key (0: none the cameras know).
uint16_t InputKeyOfQtKey(int Key);
// The shift state of Qt's modifiers and held buttons.
TShiftState InputShiftOf(Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons);

class TVialtro3dForm : public TCommonForm {
    Q_OBJECT
public:
    explicit TVialtro3dForm(QWidget* Parent = nullptr);
    ~TVialtro3dForm() override;

    // The window shows View (none: an empty window); the cameras of its
    // current object take the window's input.
    void SetView(TGrx3d* View);
    TGrx3d* View() const { return FView; }
    TInputManager InputManager;
    // The cameras frame the current object at the first resize that gives
    // the control a size (a view new to the project).
    bool FrameWhenSized = false;
    // The text of the last drawing that failed (empty after a good one).
    const std::string& PaintError() const { return FPaintError; }
    // The status bar's text for the pointer at a control pixel: "X=", "Y="
    // over the ground grid, and "Z=" on a terrain or road, 3 decimals;
    // empty elsewhere.
    std::string PointerStatus(int32_t X, int32_t Y);
    // The current object's cameras take the window's input again (after
    // the view changed its current object).
    void BindInput();

    // The cameras of the current object (which the scene may have changed)
    // take the input.
    void UpdateControls() override;
    TInspector2Form* GetInspectorForm() override;

    // ---- the window's commands, each ending with the refresh ----
    // The back end: the tool button switches it, the entries choose it.
    void tbT3dStateClick();
    void SetSoftware(bool Software);
    // The layout: the button steps single, side by side, one above the
    // other, inset and single again (then unlinked, camera 0 focused);
    // "single" from the list unlinks and keeps the focus.
    void tbViewModeClick();
    void SetViewMode(int32_t Mode);
    // The focus camera's mode: free, survey, surface, roaming and free
    // again, or free and roaming alone when the object has no roads; the
    // views are unlinked.
    void tbCameraModeClick();
    void SetCameraMode(int32_t Mode);
    void tbCameraModeSwapClick();
    // Linking makes the unfocused camera follow the focused one at once.
    void tbCameraLockClick();
    // The next sky state, 0 after the last.
    void tbSkyStateClick();
    // The next scene object, 0 after the last.
    void tbCurrentT3dObjectClick();
    void SetCurrentObject(int32_t Index);
    // The refresh after a command: controls, the main menu and the frame.
    void RefreshView();
    QToolBar* ToolBar = nullptr;
    TUndo* GetUndo() override { return nullptr; }
    bool PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
    void PolyraControlMouseDown(QMouseEvent* E) override;
    void PolyraControlMouseMove(QMouseEvent* E) override;
    void PolyraControlMouseUp(QMouseEvent* E) override;
    void PolyraControlMouseWheel(QWheelEvent* E) override;
    void PolyraControlPaint() override;
    void PolyraControlResize() override;

    // ---- the in-view panels (a developer command) ----
    // Hidden at first; "Panels" (shown with internal features on) shows or
    // hides them. They are drawn over the view by both back ends.
    std::unique_ptr<panels3d::TDebugPanelManager3d> DebugPanels;
    void tbDebugPanelsClick();

private:
    void CreateDebugPanels();
    void BindDebugPanels();
    TGrx3d* FView = nullptr;
    std::string FPaintError;
    bool FPaintErrorLogged = false;
    QPoint FPointer{-1, -1};
};

}  // namespace vialtro
