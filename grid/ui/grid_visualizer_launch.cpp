/*
 * Holds the two launch hooks as function-local statics, created empty on first call, so start-up
 * order does not matter.
 */
#include "grid/ui/grid_visualizer_launch.h"

namespace vialtro {

std::function<void(QWidget* parent, TGridNet* node)>& GridLocalVisualizerLaunch()
{
    static std::function<void(QWidget*, TGridNet*)> launch;
    return launch;
}

std::function<void(QWidget* parent)>& GridRemoteVisualizerLaunch()
{
    static std::function<void(QWidget*)> launch;
    return launch;
}

}  // namespace vialtro
