#pragma once
// A dock layout: one visibility string (the names of the windows that are
// to be visible), four dock sites (left, right, top and bottom side panels
// of a main window) and the floating rectangle of every named window.
//
// Window strings are lists of window names separated by commas or blanks;
// an item in double quotes may hold either. Strings the program writes
// separate names by one comma.
#include "core/error.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class EDockSettingsError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// The items of a window string, in order; empty items are dropped.
std::vector<std::string> SplitWindowString(std::string_view S);

// A window's floating rectangle in screen pixels; Left = Top = -1 records a
// window that was docked when the layout was taken.
struct TDockSettingsFrame {
    std::string Name;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

struct TDockSettingsSite {
    bool TabHost = false;  // the panel holds a tab host whose tabs are Docked
    int32_t PageIndex = 0;  // kept for the record; never stored or applied
    std::string Docked;  // the docking string of the panel
    int32_t Size = 0;  // the panel's dock size; 0 lets the panel choose
};

class TDockSettings {
public:
    virtual ~TDockSettings() = default;
    std::string Visible;
    std::array<TDockSettingsSite, 4> Sites;
    std::vector<TDockSettingsFrame> Frames;

    void RegisterFrame(std::string Name, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    // The frame of that name (letter case counts); raises "Frame %s not found".
    TDockSettingsFrame& FindFrame(std::string_view Name);
    const TDockSettingsFrame& FindFrame(std::string_view Name) const;

protected:
    TDockSettings() = default;
    TDockSettings(const TDockSettings&) = default;
    TDockSettings& operator=(const TDockSettings&) = default;
};

}  // namespace vialtro
