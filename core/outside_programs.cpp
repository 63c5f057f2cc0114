#include "core/outside_programs.h"

#include "core/coordinate_systems.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/registry.h"
#include "platform/system_open.h"

namespace vialtro {

namespace fs = std::filesystem;

std::filesystem::path HelpFolder;

namespace {

TOpenHandler& Handler()
{
    static TOpenHandler handler;
    return handler;
}

const std::string AutoCADKey = "HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD";

}  // namespace

TOpenHandler SetOpenHandler(TOpenHandler handler)
{
    TOpenHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

bool OpenWithSystem(const std::string& target)
{
    if (Handler())
        return Handler()(target);
    return platform::SystemOpen(target);
}

std::string MapAddressAt(double x, double y)
{
    if (auto t = NewCoordinateTransformation(ProjectCrs, "epsg:4326")) {
        TTransformedPoint p = TransformPoint(*t, x, y, 0);
        x = p.x;
        y = p.y;
    }
    std::string address = "https://www.openstreetmap.org/search?query=" + IniRealText(y) + "," + IniRealText(x);
    std::string quoted;
    for (char c : address) {
        if (c == '"')
            quoted += "%22";
        else
            quoted += c;
    }
    return quoted;
}

void ShowMapAt(double x, double y) { OpenWithSystem(MapAddressAt(x, y)); }

fs::path HelpTopicFile(int context)
{
    fs::path topic = HelpFolder / (std::to_string(context) + ".html");
    std::error_code ec;
    if (fs::is_regular_file(topic, ec))
        return topic;
    return HelpFolder / "index.html";
}

void ShowHelpTopic(int context) { OpenWithSystem(HelpTopicFile(context).string()); }

void OpenFileFolder(const fs::path& file)
{
    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    OpenWithSystem((ec ? folder : absolute).string());
}

std::string AutoCADProfileKey()
{
    std::string release = RegistryReadString(AutoCADKey, "CurVer");
    if (release.empty())
        return {};
    std::string product = RegistryReadString(AutoCADKey + "\\" + release, "CurVer");
    if (product.empty())
        return {};
    return "Software\\Autodesk\\AutoCAD\\" + release + "\\" + product;
}

std::string AutoCADUserRoot()
{
    std::string profile = AutoCADProfileKey();
    if (profile.empty())
        return {};
    return RegistryReadString("HKEY_CURRENT_USER\\" + profile, "RoamableRootFolder");
}

std::string AutoCADHatchFile()
{
    std::string profile = AutoCADProfileKey();
    if (profile.empty())
        return {};
    std::string hatch = RegistryReadString("HKEY_CURRENT_USER\\" + profile + "\\FixedProfile\\General", "ISOHatch");
    std::string root = AutoCADUserRoot();
    if (hatch.empty() || root.empty())
        return {};
    return root + "Support\\" + hatch;
}

}  // namespace vialtro
