#pragma once
// TT3dViewForm: the dockable "3D" window of a main window. It shows one
// scene object of the project in the editing back end through a 3D view
// of its own (listed among the project's views but not saved), with its
// own cameras taking the pointer through the window's input manager; a
// drop-down button chooses the object (or none) and a button brings up the
// view's "3D Options" in the main window's quick-settings host.
#include "ui/docking/dockable_form_base.h"
#include "view3d/workspace/overlay_panel_drag.h"
#include "visuals/input_manager.h"

#include <cstdint>
#include <memory>
#include <string>

class QMenu;
class QTimer;
class QToolButton;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace polyra {
class TPolyraControl;
}

namespace vialtro {

class TCamera;
class TDockableFormHost;
class TGrx3d;
class TProject;
class TT3dQuickSettingsForm;

// The cursor number of a camera's gesture (1 none, 3 pan, 8 to 10 the
// rotations); 0: the cursor stays.
int32_t CameraActionCursor(const TCamera& Camera);

class TT3dViewForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TT3dViewForm(QWidget* Parent = nullptr);
    ~TT3dViewForm() override;

    polyra::TPolyraControl* PolyraControl = nullptr;
    QToolButton* tbCurrentT3dObject = nullptr;
    QMenu* pmCurrentT3dObject = nullptr;
    QToolButton* tbQuickSettings = nullptr;
    TT3dQuickSettingsForm* QuickSettingsForm = nullptr;
    // The main window's quick-settings host; none: the button only shows.
    TDockableFormHost* QuickSettingsHost = nullptr;
    // Set before Initialize; none while unbound.
    TProject* Project = nullptr;
    TGrx3d* Grx3d = nullptr;  // in the project's views
    int32_t T3dObjectId = -1;
    std::unique_ptr<TInputManager> InputManager;

    // Binds the window to Project: its view on the first object with roads
    // (else the first), its cameras in the input, its quick settings in the
    // host.
    void Initialize();
    // Lets the project go: the view leaves the project's views and is freed.
    void Finalize();
    // The project's scene list changed: the menu anew, and the default
    // object when the one shown is gone.
    void UpdateT3dObjects();
    void ReadT3dObjectsFromProject();
    void InvalidateContext();
    // The first object with road models, else the first; -1 without any.
    int32_t GetDefaultT3dObjectId() const;
    // -1 keeps the view's object and paints "<Καμία επιλογή>".
    void SetT3dObjectId(int32_t Id);
    // The next object, then none, then the first again.
    void tbCurrentT3dObjectClick();
    void tbQuickSettingsClick();
    std::string NoObjectText() const;
    // The control's cursor follows a camera's gesture.
    void CameraActionChanged(TCamera& Camera);
    // Why the last frame failed; empty after a frame that drew.
    std::string PaintErrorText;
    // The drag of one of the view's overlay panels by its caption.
    TOverlayPanelDrag PanelDrag;
    bool MovingPanel() const { return PanelDrag.Moving; }

private:
    void RegisterCameras();
    void UpdateCaption();
    void ActivatePanel();
    void ObjectChosen();
    void Paint();
    bool KeyDown(QKeyEvent* E);
    void MouseDown(QMouseEvent* E);
    void MouseMove(QMouseEvent* E);
    void MouseUp(QMouseEvent* E);
    void RouteMouse(QMouseEvent* E, void (TInputManager::*Route)(TMouseButton, TShiftState, int32_t, int32_t, bool&));
    void MouseWheel(QWheelEvent* E);
    void Resize();
    // The project's changes reach the view as requests to draw its world
    // again; however many come within a frame, the window draws once at its
    // end, and not at all while it does not show (it draws when it shows
    // again).
    static constexpr int FollowFrameMs = 16;
    void Follow();

    QTimer* FFollowTimer = nullptr;
};

}  // namespace vialtro
