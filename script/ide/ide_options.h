#pragma once
// The script IDE's own options, the predefined colour schemes of the
// syntax colouring and the settings file that keeps options, open files,
// breakpoints, tool-window arrangement and recent files between sessions.
// Plain values and the ini file; the windows read and write through them.
#include "script/editor/editor_options.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TMyIniFile;

struct TIDEOptionsEditor {
    bool AutoSaveFiles = true;
    bool AutoSaveDesktop = true;
    bool RestoreDebugLayout = true;
};

// The user's own colours of a new window: black, no style.
TElementAttributeArray BlackAttributes();

struct TIDEOptionsColors {
    bool UsePredefinedColors = true;
    int32_t PredefinedColorsIndex = 0;
    TElementAttributeArray Attributes = BlackAttributes();
};

struct TIDEOptionsRunTime {
    bool RunInThread = false;
    bool ProcessMessages = true;
    int32_t ProcessMessagesInterval = 100;  // milliseconds, at least 1
};

struct TIDEOptions {
    TIDEOptionsEditor Editor;
    std::array<TIDEOptionsColors, 2> Colors;  // index: TEditorPageTag
    TIDEOptionsRunTime RunTime;
};

// The fourteen colour schemes, in the order the settings file numbers
// them. Built anew by InitializePredefinedColors (names translated, all
// but "Turbo Pascal").
extern TPredefinedColorArray PredefinedColors;
void InitializePredefinedColors();

// The colour in the text form of the settings file: a colour name such as
// clBlack or clWindowText where the value has one, else "$" and eight
// hexadecimal digits of the 0x00BBGGRR value. Reading accepts both (and a
// plain decimal number); anything else answers false.
std::string ColorToText(TColorValue color);
bool TextToColor(std::string_view text, TColorValue& color);
// The named colours in the order of the colour boxes.
std::vector<std::pair<std::string, TColorValue>> NamedColorList();

// The key stem of an element: its settings name with the first letter and
// every ASCII letter after a blank in upper case ("Reserved Word").
std::string ElementKeyName(int kind);

// The eight recent files, full paths, most recent first; an empty entry
// ends the list.
using TScriptRecentFiles = std::array<std::string, 8>;
// A new name goes in front and pushes the last one out; a listed one
// (letter case ignored) swaps places with the first.
void AddRecentFile(TScriptRecentFiles& files, const std::string& fileName);
int RecentFileCount(const TScriptRecentFiles& files);

// Everything the settings file holds.
struct TIDESettings {
    TIDEOptions Options;
    TEditorOptions Editor;
    // Open files by the page index they had; the active one's name.
    std::vector<std::pair<int, std::string>> OpenFiles;
    std::string ActiveFile;
    // Breakpoints in their text form, in page order.
    std::vector<std::string> Breakpoints;
    std::string Visible, DockedLeft, DockedRight, DockedBottom;
    TScriptRecentFiles RecentFiles{};
};

// The colours a page kind shows: the chosen scheme's or the user's own.
const TElementAttributeArray& ColorsInUse(const TIDEOptionsColors& colors);

// Reads every section into settings (the values already there are the
// defaults of colours and styles). Bad numbers are brought into range:
// the scheme index to 0..13, tab lengths and the interval to at least 1.
// Open files and breakpoints are read only when "Auto Save Desktop" is on.
void ReadIDESettings(const TMyIniFile& ini, TIDESettings& settings);
// Writes every section; "Open Files" and "Breakpoints" are emptied first
// and filled only when "Auto Save Desktop" is on.
void WriteIDESettings(TMyIniFile& ini, const TIDESettings& settings);

// A whole number, blanks around it allowed; false for anything else.
bool ParseWholeNumber(std::string_view text, int32_t& value);

// The settings file of the IDE in the settings folder.
std::string IDESettingsFileName();

}  // namespace vialtro
