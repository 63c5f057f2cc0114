/*
 * Fetches one map image for a window of the plan, and the list of layers a server offers. An image
 * request first takes the window into the server's coordinate system and checks the address and
 * numbers. It then either downloads a GetMap address and hands the bytes on as they come, or
 * describes the same request to GDAL in XML and has the result warped into the project's system as
 * a BMP in memory. Failures come back as a text in the image, while a cancelled request carries a
 * flag and no text. The layer list is one program-wide vector, emptied and refilled by each
 * capabilities request.
 */
#include "online/wms/wms_client.h"

#include "core/coordinate_systems.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "core/memory_stream.h"
#include "online/get_inet_file.h"
#include "platform/gdal_library.h"

#include <pugixml.hpp>

#include <atomic>
#include <charconv>
#include <cmath>

namespace vialtro {

namespace {

// Changes the letters a to z alone, so the result does not depend on the locale and UTF-8 bytes
// pass through untouched.
std::string Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// The second argument must already be in upper case, because only the node's name is converted.
// Text and comment nodes never match.
bool Named(const pugi::xml_node& node, std::string_view upperName)
{
    return node.type() == pugi::node_element && Upper(node.name()) == upperName;
}

// The shortest text that reads back as the same number, with a point.
std::string Number(double v)
{
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// Escapes the five characters with a meaning in XML, for element text and attribute values alike:
// a&b becomes a&amp;b. Text that is already escaped would be escaped a second time.
std::string XmlText(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// A whole address with its scheme, host and separators kept and every other
// character that an address cannot hold percent-encoded.
std::string EncodeAddress(std::string_view url)
{
    // The percent sign is among the kept characters, so parts of an address that are already
    // encoded are not encoded twice.
    static constexpr std::string_view kept = ":/?#[]@!$&'()*+,;=%-._~";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : url) {
        // The unsigned value matters for bytes above 127: with a negative char the shift below
        // would give an index outside the digits. A space, 0x20, becomes %20, and the byte 0xC3
        // becomes %C3.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            kept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A cheap test before any request: more than six characters and http in any case as the first
// four. An https address passes too, since the fifth character is not looked at.
bool ServerUsable(const std::string& url)
{
    if (url.size() <= 6)
        return false;
    std::string scheme = url.substr(0, 4);
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return scheme == "http";
}

// Holds pointers to the caller's functions, so it may not outlive the call that made it. The
// functions themselves may be empty, but the pointers may not be null.
struct TWarpProgress {
    const std::function<bool()>* Terminated;
    const std::function<void(double)>* Progress;
};

// GDAL calls this during the copy; a result of 0 makes it stop, and 1 lets it go on. The share is
// reported before the stop is asked for.
int WarpProgress(double share, const char*, void* data)
{
    const auto* p = static_cast<const TWarpProgress*>(data);
    if (*p->Progress)
        (*p->Progress)(share);
    // A thread asked to end stops the copy.
    return *p->Terminated && (*p->Terminated)() ? 0 : 1;
}

std::string LastGdalError(const platform::TGdalApi& api)
{
    const char* m = api.CPLGetLastErrorMsg();
    return m ? m : "";
}

// The window must already be in the WMS system. GDAL opens the XML description as a raster, a
// virtual data set warps it into ProjectCrs, and the copy to BMP is what really draws the pixels.
// Because the warp chooses its own extent and size, the corners are read back from the result and
// may differ from the window asked for.
bool WarpedImage(const TWMSSettings& s, double ULx, double ULy, double LRx, double LRy, int Width, int Height,
                 TWMSImage& Image, const std::function<bool()>& Terminated, const std::function<void(double)>& Progress)
{
    // The technical reason goes to the log, while the user gets one general sentence.
    const auto fail = [&Image](const std::string& why) {
        LogLine(why);
        Image.Error = TranslateText("Δεν μπόρεσε να γίνει σύνδεση στον WMS server.");
        return false;
    };
    if (!platform::GdalLoaded())
        return fail("GDAL not loaded");
    const platform::TGdalApi& api = platform::Gdal();
    const std::string description = WMSGdalDescription(s, ULx, ULy, LRx, LRy, Width, Height);
    void* source = api.GDALOpen(description.c_str(), platform::GdalRead);
    if (!source)
        return fail(LastGdalError(api));
    const char* sourceWkt = api.GDALGetProjectionRef(source);
    std::string targetWkt;
    // The text from OSRExportToWkt is allocated by GDAL and must be freed through it, also when
    // the export fails after allocating. A system that GDAL does not understand leaves targetWkt
    // empty, which ends the call below.
    if (void* srs = api.OSRNewSpatialReference(nullptr)) {
        char* text = nullptr;
        if (api.OSRSetFromUserInput(srs, s.ProjectCrs.c_str()) == 0 && api.OSRExportToWkt(srs, &text) == 0 && text)
            targetWkt = text;
        if (text)
            api.VSIFree(text);
        api.OSRRelease(srs);
    }
    if (!sourceWkt || !*sourceWkt || targetWkt.empty()) {
        api.GDALClose(source);
        return fail(LastGdalError(api));
    }
    void* warped = api.GDALAutoCreateWarpedVRT(source, sourceWkt, targetWkt.c_str(), 0, 0.125, nullptr);
    if (!warped) {
        api.GDALClose(source);
        return fail(LastGdalError(api));
    }
    // Each image its own in-memory file: two requests never share one.
    static std::atomic<unsigned> serial{0};
    const std::string name = "/vsimem/vialtro_wms_" + std::to_string(++serial) + ".bmp";
    // Lives on this stack frame, which is enough because GDAL calls WarpProgress only while
    // GDALCreateCopy runs.
    TWarpProgress progress{&Terminated, &Progress};
    void* target = api.GDALCreateCopy(api.GDALGetDriverByName("BMP"), name.c_str(), warped, 0, nullptr,
                                      WarpProgress, &progress);
    bool ok = target != nullptr;
    if (target) {
        // The usual six numbers: origin X, the X steps per column and per row, origin Y, the Y
        // steps per column and per row. With 475000, 10, 0, 4210000, 0, -10 and 200 by 200 pixels,
        // the third corner is 477000, 4208000.
        double gt[6] = {0, 1, 0, 0, 0, 1};
        api.GDALGetGeoTransform(target, gt);
        const int w = api.GDALGetRasterXSize(target), h = api.GDALGetRasterYSize(target);
        const double px[4] = {0, double(w), double(w), 0}, py[4] = {0, 0, double(h), double(h)};
        for (int k = 0; k < 4; ++k)
            Image.Corners[k] = {gt[0] + px[k] * gt[1] + py[k] * gt[2], gt[3] + px[k] * gt[4] + py[k] * gt[5]};
        // Must come before the buffer is taken, since closing the data set writes out what is
        // still held back.
        api.GDALClose(target);
    }
    // Read at once, because later GDAL calls may replace the last error message.
    const std::string why = ok ? std::string() : LastGdalError(api);
    // The warped set reads from the source, so it is closed first.
    api.GDALClose(warped);
    api.GDALClose(source);
    unsigned long long length = 0;
    // Done after a failed or stopped copy as well, so that no partial file stays in GDAL's memory
    // file system. The buffer now belongs to this function.
    unsigned char* bytes = api.VSIGetMemFileBuffer(name.c_str(), &length, 1);
    if (ok && bytes && length > 0)
        Image.Bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    if (bytes)
        api.VSIFree(bytes);
    // Comes before the check for failure: a stopped copy also gives no target, and it must end as
    // cancelled without an error text.
    if (Terminated && Terminated()) {
        Image.Cancelled = true;
        Image.Bytes.clear();
        return false;
    }
    if (!ok || Image.Bytes.empty())
        return fail(why);
    Image.Format = TWMSImageFormat::Bmp;
    return true;
}

}  // namespace

// The caller gets a reference to the one list, so a later capabilities request changes what it
// sees.
std::vector<TWMSLayer>& WMSLayers()
{
    static std::vector<TWMSLayer> layers;
    return layers;
}

std::string WMSJoinURL(std::string_view Base, std::string_view Parameters)
{
    std::string url(Base);
    if (url.find('?') != std::string::npos) {
        if (url.empty() || url.back() != '&')
            url += '&';
    } else {
        url += '?';
    }
    url += Parameters;
    return url;
}

std::vector<TWMSLayer> ParseWMSCapabilities(std::string_view Text)
{
    std::vector<TWMSLayer> layers;
    pugi::xml_document doc;
    // No document type is read: pugixml expands only the five predefined
    // and the numeric character references.
    if (!doc.load_buffer(Text.data(), Text.size(), pugi::parse_default))
        return layers;
    // The loops walk down fixed levels: root element, Capability, root layer, then its direct
    // children. Deeper layers are not visited.
    for (pugi::xml_node top = doc.first_child(); top; top = top.next_sibling()) {
        if (!Named(top, "WMT_MS_CAPABILITIES") && !Named(top, "WMS_CAPABILITIES"))
            continue;
        for (pugi::xml_node cap = top.first_child(); cap; cap = cap.next_sibling()) {
            if (!Named(cap, "CAPABILITY"))
                continue;
            for (pugi::xml_node root = cap.first_child(); root; root = root.next_sibling()) {
                if (!Named(root, "LAYER"))
                    continue;
                // Gathered in a pass of its own, so that a system written after the child layers
                // in the root still reaches them.
                std::vector<std::string> parent;
                for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
                    if (Named(c, "SRS") || Named(c, "CRS"))
                        parent.emplace_back(c.text().get());
                for (pugi::xml_node l = root.first_child(); l; l = l.next_sibling()) {
                    if (!Named(l, "LAYER"))
                        continue;
                    TWMSLayer layer;
                    for (pugi::xml_node c = l.first_child(); c; c = c.next_sibling()) {
                        if (Named(c, "NAME"))
                            layer.Name = c.text().get();
                        else if (Named(c, "TITLE"))
                            layer.Title = c.text().get();
                        else if (Named(c, "SRS") || Named(c, "CRS"))
                            layer.Srs.emplace_back(c.text().get());
                    }
                    // Only now is it known whether the layer had systems of its own, since its
                    // elements may come in any order.
                    if (layer.Srs.empty())
                        layer.Srs = parent;
                    layers.push_back(std::move(layer));
                }
            }
        }
    }
    return layers;
}

bool GetWMSCapabilities(const std::string& Url)
{
    // Emptied before the download, so that a failed request does not leave the layers of another
    // server.
    WMSLayers().clear();
    TGetInetFile download;
    std::string text;
    if (download.DownloadToString(WMSJoinURL(Url, "REQUEST=GETCAPABILITIES"), text) != 0)
        return true;
    WMSLayers() = ParseWMSCapabilities(text);
    return true;
}

// Reprojection is not set here and keeps its default, so the program's settings go through GDAL.
TWMSSettings ProgramWMSSettings()
{
    TWMSSettings s;
    s.ServerUrl = WmsServerUrl;
    s.Layers = WmsLayer;
    s.ProjectCrs = ProjectCrs;
    s.WmsCrs = WmsCrs;
    s.CacheFolder = CacheFolder.string();
    // WMSGdalDescription appends the name of the sub-folder without a separator, so the folder
    // must end in one.
    if (!s.CacheFolder.empty() && s.CacheFolder.back() != '/')
        s.CacheFolder += '/';
    return s;
}

std::string WMSGetMapURL(const TWMSSettings& Settings, double ULx, double ULy, double LRx, double LRy, int Width,
                         int Height)
{
    std::string url = WMSJoinURL(Settings.ServerUrl, "FORMAT=image/jpeg");
    url += "&LAYERS=" + Settings.Layers;
    url += "&ANTIALIAS=none&OPACITY=0&SERVICE=WMS&VERSION=1.1.1&REQUEST=GetMap&STYLES=";
    url += "&SRS=" + Settings.WmsCrs;
    // The box is written as smallest X, smallest Y, largest X, largest Y, hence LRy before ULy.
    url += "&BBOX=" + Number(ULx) + "," + Number(LRy) + "," + Number(LRx) + "," + Number(ULy);
    url += "&WIDTH=" + std::to_string(Width) + "&HEIGHT=" + std::to_string(Height);
    url += "&TRANSPARENT=false&EXCEPTIONS=application/vnd.ogc.se_inimage";
    // Encoding is done once on the finished address, so spaces or Greek letters in the layer names
    // are covered as well.
    return EncodeAddress(url);
}

std::string WMSGdalDescription(const TWMSSettings& Settings, double ULx, double ULy, double LRx, double LRy,
                               int Width, int Height)
{
    std::string d = "<GDAL_WMS><Service name=\"WMS\"><Version>1.1.1</Version><ServerUrl>";
    d += XmlText(Settings.ServerUrl) + "</ServerUrl><SRS>" + XmlText(Settings.WmsCrs) + "</SRS>";
    d += "<ImageFormat>image/jpeg</ImageFormat><Layers>" + URLEncode(Settings.Layers) + "</Layers></Service>";
    d += "<DataWindow><UpperLeftX>" + Number(ULx) + "</UpperLeftX><UpperLeftY>" + Number(ULy) + "</UpperLeftY>";
    d += "<LowerRightX>" + Number(LRx) + "</LowerRightX><LowerRightY>" + Number(LRy) + "</LowerRightY>";
    d += "<SizeX>" + std::to_string(Width) + "</SizeX><SizeY>" + std::to_string(Height) + "</SizeY></DataWindow>";
    d += "<Projection>" + XmlText(Settings.WmsCrs) + "</Projection>";
    d += "<Cache><Path>" + XmlText(Settings.CacheFolder) + "wmscache</Path></Cache></GDAL_WMS>";
    return d;
}

bool GetWMSImage(const TWMSSettings& Settings, double ULx, double ULy, double LRx, double LRy, int Width,
                 int Height, TWMSImage& Image, const std::function<bool()>& Terminated,
                 const std::function<void(double)>& Progress)
{
    // Starts from an empty image, so that a reused object keeps no bytes, error or flag of an
    // earlier request.
    Image = TWMSImage{};
    double ux = ULx, uy = ULy, lx = LRx, ly = LRy;
    // Without a transformation, as for equal systems, the window is used as it stands. Otherwise
    // just its two given corners are transformed.
    if (TCoordinateTransformationPtr t = NewCoordinateTransformation(Settings.ProjectCrs, Settings.WmsCrs)) {
        const TTransformedPoint a = TransformPoint(*t, ULx, ULy, 0);
        const TTransformedPoint b = TransformPoint(*t, LRx, LRy, 0);
        ux = a.x, uy = a.y, lx = b.x, ly = b.y;
    }
    if (!ServerUsable(Settings.ServerUrl)) {
        Image.Error = TranslateText("Δεν έχει οριστεί σωστά ο WMS server.");
        return false;
    }
    // A point that cannot be transformed may come out as infinite or not a number, and such values
    // must not reach the address or the XML.
    if (Width <= 0 || Height <= 0 || !std::isfinite(ux) || !std::isfinite(uy) || !std::isfinite(lx) ||
        !std::isfinite(ly)) {
        Image.Error = TranslateText("Δεν μπόρεσε να γίνει σύνδεση στον WMS server.");
        return false;
    }
    if (Settings.Reprojection)
        return WarpedImage(Settings, ux, uy, lx, ly, Width, Height, Image, Terminated, Progress);
    TGetInetFile download;
    download.Terminated = Terminated;
    // Set only when the caller wants progress. 512 of 2048 bytes give 0.25; when the total size is
    // not known the share stays 0.
    if (Progress)
        download.OnProgress = [&Progress](int64_t received, int64_t total) {
            Progress(total > 0 ? static_cast<double>(received) / total : 0);
        };
    TMemoryStream stream;
    const int32_t result = download.DownloadToStream(WMSGetMapURL(Settings, ux, uy, lx, ly, Width, Height), stream);
    // A result of 3 is taken as stopped by the caller and 0 as success; any other value becomes
    // the error text.
    Image.Cancelled = result == 3;
    Image.Format = TWMSImageFormat::Jpeg;
    // The direct image is not warped, so it keeps the asked window in project coordinates,
    // clockwise from the upper-left corner.
    Image.Corners = {{{ULx, ULy}, {LRx, ULy}, {LRx, LRy}, {ULx, LRy}}};
    if (result != 0) {
        if (!Image.Cancelled)
            Image.Error = TranslateText("Δεν μπόρεσε να γίνει σύνδεση στον WMS server.");
        return false;
    }
    Image.Bytes.assign(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.DataSize()));
    return true;
}

}  // namespace vialtro
