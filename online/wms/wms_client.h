#pragma once
// The WMS client: the capabilities of a server (its layers and the
// coordinate systems each is offered in), and one map image for a window of
// the plan, fetched directly as a WMS 1.1.1 GetMap or through GDAL's WMS
// driver warped into the project's coordinate system. No Qt; every call is
// synchronous and safe on a worker thread (messages are given back, never
// shown from here).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

struct TWMSLayer {
    std::string Name;
    std::string Title;
    // Its own SRS or CRS entries, else those of the root layer.
    std::vector<std::string> Srs;
};

// The layers of the last capabilities request.
std::vector<TWMSLayer>& WMSLayers();

// The base address with "?" or "&" as it needs before the parameters.
std::string WMSJoinURL(std::string_view Base, std::string_view Parameters);

// The layers of a WMS 1.1.1 or 1.3.0 capabilities document: the layers
// under the root layer of each capability, names compared in upper case.
// No document type is read and no entity of one expanded; a text that is no
// XML gives no layer.
std::vector<TWMSLayer> ParseWMSCapabilities(std::string_view Text);

// Asks the server at Url for its capabilities and refills WMSLayers()
// (empty when the request failed). Always true.
bool GetWMSCapabilities(const std::string& Url);

// What a map image is fetched with.
struct TWMSSettings {
    std::string ServerUrl;
    std::string Layers;
    std::string ProjectCrs;
    std::string WmsCrs;
    // Warped into the project's system through GDAL; else a direct GetMap.
    bool Reprojection = true;
    // The folder GDAL's tile cache goes into (its "wmscache" sub-folder).
    std::string CacheFolder;
};

// The settings of the program: server, layers, both systems, the cache.
TWMSSettings ProgramWMSSettings();

enum class TWMSImageFormat { Bmp, Jpeg };

struct TWMSImage {
    std::string Bytes;  // the encoded image
    TWMSImageFormat Format = TWMSImageFormat::Jpeg;
    // Upper-left, upper-right, lower-right, lower-left, in project
    // coordinates.
    std::array<std::array<double, 2>, 4> Corners{};
    bool Cancelled = false;
    // Why it failed, in words, for the user.
    std::string Error;
};

// The direct GetMap address of a window already in the WMS system.
std::string WMSGetMapURL(const TWMSSettings& Settings, double ULx, double ULy, double LRx, double LRy, int Width,
                         int Height);
// GDAL's WMS description of the same request (texts escaped for XML).
std::string WMSGdalDescription(const TWMSSettings& Settings, double ULx, double ULy, double LRx, double LRy,
                               int Width, int Height);

// One image of Width x Height pixels of the window from (ULx, ULy) to
// (LRx, LRy) in project coordinates. Terminated is asked while the image
// comes (true ends it: Cancelled); Progress gets the share done. False with
// Error set when the server is not set, cannot be reached or the warp fails.
bool GetWMSImage(const TWMSSettings& Settings, double ULx, double ULy, double LRx, double LRy, int Width,
                 int Height, TWMSImage& Image, const std::function<bool()>& Terminated = {},
                 const std::function<void(double)>& Progress = {});

}  // namespace vialtro
