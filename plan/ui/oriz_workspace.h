#pragma once
// The plan window as workspace type 0 of the main window.
class QWidget;

namespace vialtro {

class ICommonFormHost;
class TGrx;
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
// The plan window showing the view; none when no plan window shows it.
TOrizForm* OrizFormShowing(const TGrx* View);

// A road's messages go to the pane of the plan window on its project
// (RoadServices().MessagePane).
void RegisterOrizMessagePane();

// What the work-window base asks of the plan: the road text of the status
// line while an item is inserted, the terrain height under the measure
// tool, and the map image of a frame drawn in the plan.
void RegisterPlanWindowHooks();

}  // namespace vialtro
