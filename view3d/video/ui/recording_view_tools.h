#pragma once
// What the video and picture windows do to the 3D view while it is in its
// recording set-up, beside its layout and cameras: the sky and the
// sight-distance display (the environment and visibility dialogs on the
// view, the sky's named states, a stored sky or visibility written into the
// view), and the display's cursor following the cameras' actions. The sky
// exists only when the view draws through OpenGL; in software the sky
// commands do nothing.
#include "view3d/scene/project/recording_view_state.h"
#include "view3d/scene/view_settings.h"
#include "view3d/sky/sky_settings.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QDialog;
class QMenu;
class QToolBar;
class QWidget;

namespace vialtro {

class TCamera;
class TGrx3d;
class TProject;
struct TCameraAction;

// Runs a dialog modally and gives its result (tests script it).
using TDialogRunner = std::function<int(QDialog&)>;
int ExecDialog(QDialog& Dialog);

// The applied settings with another named state, applied as above.
void SelectSkyState(TGrx3d& Grx, int32_t Index);
// The state after the applied one, the first after the last.
void StepSkyState(TGrx3d& Grx);
// The name of the requested state; empty without a sky.
std::string RequestedSkyStateName(const TGrx3d& Grx);
// The environment dialog on the view's sky; true when it was accepted
// (the sky then holds the dialog's).
bool RunSkySettings(TGrx3d& Grx, QWidget* Owner, const TDialogRunner& Run);
// The visibility dialog on the project's colour scales and the current
// object; true when accepted.
bool RunVisibilitySettings(TProject* Project, TGrx3d& Grx, QWidget* Owner, const TDialogRunner& Run);

// The program cursor (ui/cursors.h) a camera action shows over the display:
// 1 none, 3 pan, 8, 9, 10 rotation about both axes, the pitch alone, the
// heading alone; 0 for the moment before a rotation, which leaves the
// cursor as it is.
int32_t CameraActionCursor(const TCameraAction& Action);
// The view's two cameras report to the window: Display shows the cursor of
// a camera's action, and FocusChanged follows a change of the focus camera.
void FollowCameras(TGrx3d& Grx, QWidget* Display, const std::function<void()>& FocusChanged);

// The tool buttons of both windows: "Επιλογές περιβάλλοντος", the sky
// state button with the menu of the named states, "Επιλογές ορατότητας".
class TViewEnvironmentTools : public QObject {
    Q_OBJECT
public:
    // Adds the buttons to Bar; Changed follows every change of the sky or
    // the visibility made through them.
    TViewEnvironmentTools(QToolBar* Bar, QWidget* Owner, std::function<TGrx3d*()> AGrx,
                          std::function<TProject*()> AProject, std::function<void()> AChanged);
    // Enables the buttons and lists the sky's states, the requested one on
    // the state button.
    void Update(bool SkyEnabled, bool VisibilityEnabled);
    void ShowSkySettings();
    void ShowVisibilitySettings();

    QAction* tbSkySettings;
    QAction* tbSkyState;
    QAction* tbVisibilitySettings;
    QMenu* pmSkyState;
    TDialogRunner RunDialog = ExecDialog;

private:
    QWidget* FOwner;
    std::function<TGrx3d*()> FGrx;
    std::function<TProject*()> FProject;
    std::function<void()> FChanged;
};

}  // namespace vialtro
