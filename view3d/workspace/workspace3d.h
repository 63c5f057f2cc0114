#pragma once
// The "3D" window as workspace type 3 of the main window.
class QWidget;

namespace vialtro {

class ICommonFormHost;
class TProject;
class TVialtro3dForm;

// A 3D window on the project's 3D view (made when the project has none),
// bound and ready to show; none when the project has no 3D scene.
TVialtro3dForm* NewVialtro3dForm(TProject& Project, ICommonFormHost* Host, QWidget* ParentForm, QWidget* Parent);

// Registers the factory of the 3D window with the main window.
void RegisterWorkspace3d();

}  // namespace vialtro
