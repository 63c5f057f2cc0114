#pragma once
// The program's dock layouts: the layout class that registers a frame for
// every named tool window, the nine built-in layouts, the default layout by
// screen size, and the layouts' sections of the settings file:
// "Current Docking Configuration" for the arrangement at the last exit and
// "Docking Configuration " + name for every layout the user stored.
#include "ui/dock_layouts/dock_settings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TMyIniFile;

class TVialtroDockSettings : public TDockSettings {
public:
    TVialtroDockSettings();
    TVialtroDockSettings(const TVialtroDockSettings&) = default;
    TVialtroDockSettings& operator=(const TVialtroDockSettings&) = default;
    std::string Name;
    bool System = false;  // built in: never written to the settings file
};

// Built-in layouts first, then the user's.
extern std::vector<std::unique_ptr<TVialtroDockSettings>> DockSettingsList;
// The arrangement written at exit and read at start (not in the list).
extern std::unique_ptr<TVialtroDockSettings> CurrentDockSettings;
// The layout last applied to a main window (not owned).
extern TVialtroDockSettings* AppliedDockSettings;

// The name of the default layout for a primary screen of W x H pixels.
std::string DefaultDockSettingsName(int32_t W, int32_t H);
// A copy of the default layout of that name; raises for an unknown name.
std::unique_ptr<TVialtroDockSettings> MakeDefaultDockSettings(std::string_view Name);

// Logs "Creating dock settings list", makes the nine built-in layouts and the
// default current layout for the screen; AppliedDockSettings := current.
void BuildDockSettingsList(int32_t ScreenWidth, int32_t ScreenHeight);
void FreeDockSettingsList();
// The list's entry at Index; raises outside the list.
TVialtroDockSettings& DockSettingsByIndex(int32_t Index);
// The first listed layout of that name (ASCII letter case ignored).
TVialtroDockSettings* FindDockSettings(std::string_view Name);
// Base + n for the smallest n from 1 that names no listed layout.
std::string UniqueDockSettingsName(std::string_view Base);

void ReadDockLayout(const TMyIniFile& File, std::string_view Section, TVialtroDockSettings& Layout);
void WriteDockLayout(TMyIniFile& File, std::string_view Section, const TVialtroDockSettings& Layout);
// The user's layouts (appended to the list) and the current layout.
void ReadDockSettings(const TMyIniFile& File);
// Replaces every "Docking Configuration..." section by the user's layouts
// and writes the current layout.
void WriteDockSettings(TMyIniFile& File);
// Hands ReadDockSettings and WriteDockSettings to the settings file.
void RegisterDockSettingsFileClient();

// A layout name as it stands in a section name or a value: a backslash is
// doubled; brackets, "=", ";", control characters and blanks at either end
// become \xHH, so that any name reads back equal.
std::string EscapeDockSettingsName(std::string_view Name);
std::string UnescapeDockSettingsName(std::string_view Text);

}  // namespace vialtro
