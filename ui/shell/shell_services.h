#pragma once
// What the shell's dialogs need of windows and models above them or built
// later, as hooks the program registers at start-up and tests replace. A
// hook left empty means the service is not there: the control that would
// use it is disabled, or the step is skipped.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

class TGrx;

// One layer of a WMS server's capabilities: its name and the coordinate
// systems it is offered in.
struct TWmsLayer {
    std::string Name;
    std::vector<std::string> Crs;
};

// The layers of the last capabilities request; the request replaces them.
extern std::vector<TWmsLayer> WmsLayers;
// How map images are fetched, for this run only: in the background, and
// corrected to the project's coordinate system.
extern bool WmsBackgroundDownload;
extern bool WmsImageCorrection;

struct TShellServices {
    // Requests the capabilities of the server at Url and refills WmsLayers;
    // false when the request failed (it reports its own errors).
    std::function<bool(const std::string& Url)> GetWMSCapabilities;
    // Runs the version check at once and waits for it, keeps its result as
    // the program's latest-version information and gives the message that
    // tells it.
    std::function<std::string()> CheckVersionNow;
    // The library file chooser: caption, import-button caption and the mask
    // of the files listed in the cross-section library folder; the full name
    // of the chosen file, or nothing when the user cancelled.
    std::function<std::optional<std::string>(const std::string& Caption, const std::string& Button,
                                             const std::string& Mask)>
        ChooseLibraryFile;
    // Frees the map image under View when it is the plan view.
    std::function<void(TGrx* View)> DropWmsBackground;
    // Stores the arrangement of the calling main window as a new user layout.
    std::function<void()> StoreDockSettings;
    // Writes the list of the GDAL drivers to the log.
    std::function<void()> LogGdalDrivers;
    // Opens an address in the default browser.
    std::function<void(const std::string& Url)> OpenUrl;
};

TShellServices& ShellServices();

}  // namespace vialtro
