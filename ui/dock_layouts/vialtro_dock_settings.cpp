#include "ui/dock_layouts/vialtro_dock_settings.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/log.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/translate.h"

namespace vialtro {

std::vector<std::unique_ptr<TVialtroDockSettings>> DockSettingsList;
std::unique_ptr<TVialtroDockSettings> CurrentDockSettings;
TVialtroDockSettings* AppliedDockSettings = nullptr;

namespace {

constexpr std::string_view CurrentSection = "Current Docking Configuration";
constexpr std::string_view LayoutSectionPrefix = "Docking Configuration";

struct TFrameDefault {
    const char* Name;
    int32_t Width, Height;
};

constexpr TFrameDefault FrameDefaults[] = {
    {"HorInspector", 256, 512},   {"LseInspector", 256, 512},        {"SecInspector", 256, 512},
    {"T3dInspector", 256, 512},   {"QuickSettings", 256, 256},       {"SecControls", 256, 256},
    {"Messages", 512, 128},       {"DrawingLayers", 512, 256},       {"Terrains", 512, 256},
    {"ScriptInteractive", 512, 256}, {"ScriptIDE", 640, 640},        {"HorRoadProfile", 256, 256},
    {"HorRoadCrossSection", 256, 256}, {"T3dView", 512, 384},        {"DiagramsView", 512, 512},
};

struct TLayoutRow {
    const char* Name;
    bool Translated;
    const char* Visible;
    const char* Docked[4];
    bool Tabs[4];
};

#define A "HorInspector LseInspector T3dInspector QuickSettings"
#define B "SecInspector HorRoadProfile HorRoadCrossSection T3dView"
#define V "HorInspector QuickSettings T3dView DiagramsView"
#define MS "Messages ScriptInteractive"

const TLayoutRow BuiltInLayouts[] = {
    {"Ελεύθερο#Undocked#", true, "", {"", "", "", ""}, {false, false, false, false}},
    {"Βασικό 1", true, "HorInspector QuickSettings", {A, B, "", MS}, {false, false, false, true}},
    {"Βασικό 2", true, "HorInspector QuickSettings Messages", {A, B, "", MS}, {false, false, false, false}},
    {"3D 1", false, "HorInspector QuickSettings T3dView", {A, B, "", MS}, {false, false, false, true}},
    {"3D 2", false, "HorInspector QuickSettings T3dView Messages", {A, B, MS, ""}, {false, false, true, false}},
    {"3D / Επικλίσεις Αριστερά", true, V, {A, B " DiagramsView", "", MS}, {false, false, false, true}},
    {"3D / Επικλίκλεις Πάνω", true, V, {A, "SecInspector HorRoadProfile HorRoadCrossSection", "T3dView DiagramsView", MS},
     {false, false, false, true}},
    {"Επικλίσεις 1", true, V, {A, B, "", "Messages DiagramsView ScriptInteractive"}, {false, false, false, true}},
    {"Επικλίσεις 2", true, V, {A, B, MS, "DiagramsView"}, {false, false, false, false}},
};

#define C "HorInspector LseInspector T3dInspector SecControls"
#define D C " QuickSettings"
#define E "HorRoadProfile HorRoadCrossSection T3dView SecInspector"
#define MDS "Messages DiagramsView ScriptInteractive"

const TLayoutRow DefaultLayouts[] = {
    {"Default Tiny", false, "", {"", "", "", ""}, {false, false, false, false}},
    {"Default Small", false, "HorInspector SecControls", {C, "", "", ""}, {false, false, false, false}},
    {"Default Normal 1", false, "HorInspector SecControls", {C, "", "", MDS}, {false, false, false, true}},
    {"Default Normal 2", false, "HorInspector SecControls T3dView", {C, "T3dView", "", MDS}, {false, false, false, true}},
    {"Default Normal 3", false, "HorInspector SecControls QuickSettings", {D, "", "", MDS}, {false, false, false, true}},
    {"Default Large 1", false, "HorInspector SecControls QuickSettings T3dView", {D, E, "", MDS},
     {false, false, false, true}},
    {"Default Large 2", false, "HorInspector SecControls QuickSettings T3dView Messages DiagramsView",
     {D, E, "", "Messages DiagramsView"}, {false, false, false, true}},
};

#undef A
#undef B
#undef V
#undef MS
#undef C
#undef D
#undef E
#undef MDS

std::unique_ptr<TVialtroDockSettings> MakeLayout(const TLayoutRow& Row)
{
    auto layout = std::make_unique<TVialtroDockSettings>();
    layout->Name = Row.Translated ? TranslateText(Row.Name) : std::string(Row.Name);
    layout->System = true;
    layout->Visible = Row.Visible;
    for (size_t i = 0; i < 4; ++i) {
        layout->Sites[i].Docked = Row.Docked[i];
        layout->Sites[i].TabHost = Row.Tabs[i];
    }
    return layout;
}

std::string SiteKey(size_t Site, std::string_view What)
{
    return "Site " + std::to_string(Site) + " " + std::string(What);
}

}  // namespace

TVialtroDockSettings::TVialtroDockSettings()
{
    for (const TFrameDefault& f : FrameDefaults)
        // No place yet: a window first floats centred on its main window.
        RegisterFrame(f.Name, -1, -1, f.Width, f.Height);
}

std::string DefaultDockSettingsName(int32_t W, int32_t H)
{
    if (H <= 600)
        return W > 800 ? "Default Small" : "Default Tiny";
    if (H <= 768)
        return W > 1024 ? "Default Normal 2" : "Default Normal 1";
    if (H <= 1050)
        return W > 1280 ? "Default Large 1" : "Default Normal 3";
    return "Default Large 2";
}

std::unique_ptr<TVialtroDockSettings> MakeDefaultDockSettings(std::string_view Name)
{
    for (const TLayoutRow& row : DefaultLayouts)
        if (Name == row.Name)
            return MakeLayout(row);
    throw EDockSettingsError("Unknown default dock layout " + std::string(Name));
}

void BuildDockSettingsList(int32_t ScreenWidth, int32_t ScreenHeight)
{
    LogLine("Creating dock settings list");
    DockSettingsList.clear();
    for (const TLayoutRow& row : BuiltInLayouts)
        DockSettingsList.push_back(MakeLayout(row));
    CurrentDockSettings = MakeDefaultDockSettings(DefaultDockSettingsName(ScreenWidth, ScreenHeight));
    AppliedDockSettings = CurrentDockSettings.get();
}

void FreeDockSettingsList()
{
    AppliedDockSettings = nullptr;
    CurrentDockSettings.reset();
    DockSettingsList.clear();
}

TVialtroDockSettings& DockSettingsByIndex(int32_t Index)
{
    if (Index < 0 || static_cast<size_t>(Index) >= DockSettingsList.size())
        throw EDockSettingsError("List index out of bounds (" + std::to_string(Index) + ")");
    return *DockSettingsList[static_cast<size_t>(Index)];
}

TVialtroDockSettings* FindDockSettings(std::string_view Name)
{
    for (auto& layout : DockSettingsList)
        if (SameTextIgnoringAsciiCase(layout->Name, Name))
            return layout.get();
    return nullptr;
}

std::string UniqueDockSettingsName(std::string_view Base)
{
    for (int32_t n = 1;; ++n) {
        std::string name = std::string(Base) + std::to_string(n);
        if (!FindDockSettings(name))
            return name;
    }
}

std::string EscapeDockSettingsName(std::string_view Name)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(Name.size());
    for (size_t i = 0; i < Name.size(); ++i) {
        const auto c = static_cast<unsigned char>(Name[i]);
        const bool edgeBlank = c == ' ' && (i == 0 || i + 1 == Name.size());
        // A byte that starts no valid UTF-8 sequence is escaped: written
        // raw it made the file read as Greek code page, and the name came
        // back changed.
        size_t sequence = 0;
        if (c >= 0x80) {
            const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
            if (length && i + length <= Name.size() && IsValidUtf8(Name.substr(i, length)))
                sequence = length;
        }
        if (sequence) {
            out.append(Name.substr(i, sequence));
            i += sequence - 1;
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F || c >= 0x80 || c == '[' || c == ']' || c == '=' || c == ';' || edgeBlank) {
            out += "\\x";
            out += Hex[c >> 4];
            out += Hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string UnescapeDockSettingsName(std::string_view Text)
{
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\\' && i + 1 < Text.size() && Text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (Text[i] == '\\' && i + 3 < Text.size() && Text[i + 1] == 'x' && hex(Text[i + 2]) >= 0 &&
                   hex(Text[i + 3]) >= 0) {
            out += static_cast<char>(hex(Text[i + 2]) * 16 + hex(Text[i + 3]));
            i += 3;
        } else {
            out += Text[i];
        }
    }
    return out;
}

void ReadDockLayout(const TMyIniFile& File, std::string_view Section, TVialtroDockSettings& Layout)
{
    if (File.ValueExists(Section, "Name"))
        Layout.Name = UnescapeDockSettingsName(File.ReadString(Section, "Name", ""));
    Layout.Visible = File.ReadString(Section, "Visible", Layout.Visible);
    for (size_t i = 0; i < Layout.Sites.size(); ++i) {
        TDockSettingsSite& site = Layout.Sites[i];
        site.TabHost = File.ReadBool(Section, SiteKey(i, "Tabbed"), site.TabHost);
        site.Size = File.ReadInteger(Section, SiteKey(i, "Size"), site.Size);
        site.Docked = File.ReadString(Section, SiteKey(i, "Docked"), site.Docked);
    }
    for (TDockSettingsFrame& f : Layout.Frames) {
        f.Left = File.ReadInteger(Section, f.Name + " Left", f.Left);
        f.Top = File.ReadInteger(Section, f.Name + " Top", f.Top);
        f.Width = File.ReadInteger(Section, f.Name + " Width", f.Width);
        f.Height = File.ReadInteger(Section, f.Name + " Height", f.Height);
        // -1, -1: the window had no floating place (it was docked, or never
        // floated), and is centred on its main window when it floats; any
        // other negative corner reads as 0.
        if (f.Left == -1 && f.Top == -1)
            continue;
        if (f.Left < 0)
            f.Left = 0;
        if (f.Top < 0)
            f.Top = 0;
    }
}

void WriteDockLayout(TMyIniFile& File, std::string_view Section, const TVialtroDockSettings& Layout)
{
    File.WriteString(Section, "Name", EscapeDockSettingsName(Layout.Name));
    File.WriteString(Section, "Visible", Layout.Visible);
    for (size_t i = 0; i < Layout.Sites.size(); ++i) {
        const TDockSettingsSite& site = Layout.Sites[i];
        File.WriteBool(Section, SiteKey(i, "Tabbed"), site.TabHost);
        File.WriteInteger(Section, SiteKey(i, "Size"), site.Size);
        File.WriteString(Section, SiteKey(i, "Docked"), site.Docked);
    }
    for (const TDockSettingsFrame& f : Layout.Frames) {
        File.WriteInteger(Section, f.Name + " Left", f.Left);
        File.WriteInteger(Section, f.Name + " Top", f.Top);
        File.WriteInteger(Section, f.Name + " Width", f.Width);
        File.WriteInteger(Section, f.Name + " Height", f.Height);
    }
}

void ReadDockSettings(const TMyIniFile& File)
{
    for (const std::string& section : File.ReadSections()) {
        if (section.compare(0, LayoutSectionPrefix.size(), LayoutSectionPrefix) != 0)
            continue;
        auto layout = std::make_unique<TVialtroDockSettings>();
        ReadDockLayout(File, section, *layout);
        DockSettingsList.push_back(std::move(layout));
    }
    if (!CurrentDockSettings)
        CurrentDockSettings = MakeDefaultDockSettings("Default Large 2");
    ReadDockLayout(File, CurrentSection, *CurrentDockSettings);
}

void WriteDockSettings(TMyIniFile& File)
{
    for (const std::string& section : File.ReadSections())
        if (section.compare(0, LayoutSectionPrefix.size(), LayoutSectionPrefix) == 0)
            File.EraseSection(section);
    for (const auto& layout : DockSettingsList) {
        if (layout->System)
            continue;
        // Two layouts whose names differ only in letter case would share a
        // section; the later one gets a numbered section of its own.
        const std::string base = std::string(LayoutSectionPrefix) + " " + EscapeDockSettingsName(layout->Name);
        std::string section = base;
        for (int32_t n = 2; File.SectionExists(section); ++n)
            section = base + " (" + std::to_string(n) + ")";
        WriteDockLayout(File, section, *layout);
    }
    if (CurrentDockSettings)
        WriteDockLayout(File, CurrentSection, *CurrentDockSettings);
}

void RegisterDockSettingsFileClient()
{
    RegisterSettingsFileClient(TSettingsFileClient{"Docking", [](const TMyIniFile& f) { ReadDockSettings(f); },
                                                   [](TMyIniFile& f) { WriteDockSettings(f); }});
}

}  // namespace vialtro
