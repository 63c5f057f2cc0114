#pragma once
// The plan window as workspace type 0 of the main window.
class QWidget;

namespace vialtro {

class ICommonFormHost;
class TOrizForm;
class TProject;

// A plan window on the project: it shows the project's plan view (made
// when the project has none) through its link to the view and the plan,
// and shares the program's quick-search window; bound and ready to show.
TOrizForm* NewOrizForm(TProject& Project, ICommonFormHost* Host, QWidget* ParentForm, QWidget* Parent);

// Registers the factory of the plan window with the main window, and the
// plan window's message pane as the one a road's messages go to.
void RegisterOrizWorkspace();

// The plan window open on the project; none when it has none.
TOrizForm* OrizFormOf(const TProject* Project);

// A road's messages go to the pane of the plan window on its project
// (RoadServices().MessagePane).
void RegisterOrizMessagePane();

}  // namespace vialtro
