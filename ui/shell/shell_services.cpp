/*
 * Defines the shared WMS settings and the one service table, created on first use.
 */
#include "ui/shell/shell_services.h"

namespace vialtro {

std::vector<TWmsLayer> WmsLayers;
bool WmsBackgroundDownload = true;
bool WmsImageCorrection = true;

TShellServices& ShellServices()
{
    static TShellServices services;
    return services;
}

}  // namespace vialtro
