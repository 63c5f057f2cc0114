#pragma once
// The work windows a main window can show as its workspace, by workspace
// type (0 plan, 1 profile, 2 sections, 3 3D). Each kind of work window
// registers its factory at start-up; the main window asks for the window of
// a type the first time it shows that workspace. A type nobody registered
// has no window.
#include <cstdint>
#include <functional>
#include <map>

class QWidget;

namespace vialtro {

class ICommonFormHost;
class TCommonForm;
class TProject;

struct TWorkspaceArgs {
    TProject* Project = nullptr;
    ICommonFormHost* Host = nullptr;
    QWidget* ParentForm = nullptr;  // the main window
    QWidget* Parent = nullptr;      // the widget the new window is made in
    int32_t RoadSetId = -1;         // the road set of a profile or sections window
    bool Composite = false;         // a sections window on the composite set of the road set
};

// A new work window, bound to the project and ready to be shown (its
// InitializeForm done), or nothing when the project cannot have one.
using TWorkspaceFactory = std::function<TCommonForm*(const TWorkspaceArgs&)>;

inline constexpr int32_t WorkspacePlan = 0;
inline constexpr int32_t WorkspaceProfile = 1;
inline constexpr int32_t WorkspaceSections = 2;
inline constexpr int32_t Workspace3d = 3;

std::map<int32_t, TWorkspaceFactory>& WorkspaceFactories();

}  // namespace vialtro
