#pragma once
// The profile window as workspace type 1 of the main window.
#include <cstdint>

class QWidget;

namespace vialtro {

class ICommonFormHost;
class TLseForm;
class TProject;

// A profile window on the profile of a road set: it shows the project's
// profile view of that road set (made when the project has none) and is
// captioned "Μηκοτομή (" + the road set's short name + ")"; bound and ready
// to show. Nothing when the road set has no profile.
TLseForm* NewLseForm(TProject& Project, int32_t RoadSetId, ICommonFormHost* Host, QWidget* ParentForm, QWidget* Parent);

// Registers the factory of the profile window with the main window, and the
// profile lines with the point-list window.
void RegisterLseWorkspace();

}  // namespace vialtro
