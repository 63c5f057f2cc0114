/*
 * Hands out one shared factory map, built on first use.
 */
#include "ui/workwindow/workspaces.h"

namespace vialtro {

std::map<int32_t, TWorkspaceFactory>& WorkspaceFactories()
{
    static std::map<int32_t, TWorkspaceFactory> factories;
    return factories;
}

}  // namespace vialtro
