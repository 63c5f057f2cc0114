// An ini file as it may be found on disk: any bytes, any encoding. Every read
// must give a value or the default, the program's settings must read from
// it without failing, and what the object writes must read back as the same
// sections and values.
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#ifdef VIALTRO_FUZZ_DOCK_LAYOUTS
#include "ui/dock_layouts/vialtro_dock_settings.h"
#endif
#ifdef VIALTRO_FUZZ_VISUAL_STATES
#include "properties/visual_state_settings.h"
#include "properties/visual_states.h"
#endif

#include <algorithm>
#include <cstdint>
#include <vector>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A name below a file that is no folder: whatever the object would write
    // back is refused, so a run leaves no files behind.
    TMyIniFile ini("/dev/null/fuzz.ini", bytes);
    for (const std::string& section : ini.ReadSections()) {
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadBool(section, key, false);
            (void)ini.ReadFloat(section, key, 0.0);
            (void)ini.ReadDate(section, key, 0.0);
        }
    }
    ReadProgramSettings(ini, TScreenSize{1920, 1080});
    if (LseShowXDecs < 0 || LseShowXDecs > 20 || LseShowYDecs < 0 || LseShowYDecs > 20)
        __builtin_trap();
#ifdef VIALTRO_FUZZ_DOCK_LAYOUTS
    // The dock layouts: any stored layout reads, and what is written reads
    // back as the same layouts.
    BuildDockSettingsList(1366, 768);
    ReadDockSettings(ini);
    {
        TMyIniFile out("/dev/null/dock.ini", "");
        WriteDockSettings(out);
        std::vector<std::string> names;
        for (const auto& l : DockSettingsList)
            if (!l->System)
                names.push_back(l->Name);
        const std::string visible = CurrentDockSettings->Visible;
        BuildDockSettingsList(1366, 768);
        ReadDockSettings(TMyIniFile("/dev/null/dock2.ini", out.Text()));
        size_t k = 0;
        for (const auto& l : DockSettingsList)
            if (!l->System && (k >= names.size() || l->Name != names[k++]))
                __builtin_trap();
        if (k != names.size() || CurrentDockSettings->Visible != visible)
            __builtin_trap();
        FreeDockSettingsList();
    }
#endif
#ifdef VIALTRO_FUZZ_VISUAL_STATES
    // The property display states: any section reads, and what is written
    // reads back as the same states.
    {
        VisualStates().clear();
        LoadObjectPropertyVisualStates(ini);
        TMyIniFile out("/dev/null/states.ini", "");
        SaveObjectPropertyVisualStates(out);
        std::vector<TObjectPropertyVisualState> saved;
        for (const auto& state : VisualStates())
            saved.push_back(*state);
        VisualStates().clear();
        LoadObjectPropertyVisualStates(TMyIniFile("/dev/null/states2.ini", out.Text()));
        for (const TObjectPropertyVisualState& state : saved)
            if (IsPropertyVisible(state.Identifier) != state.Visible ||
                IsPropertyMinimized(state.Identifier) != state.Minimized ||
                GetPropertyHeight(state.Identifier) != std::max(state.Height, -1))
                __builtin_trap();
        VisualStates().clear();
    }
#endif
    ini.WriteFloat("Fuzz", "Real", 1.25);
    ini.WriteString("Fuzz", "Text", "a=b;c");
    const std::string text = ini.Text();
    TMyIniFile again("/dev/null/again.ini", "\xEF\xBB\xBF" + text);
    if (again.Text() != text)
        __builtin_trap();
    for (const std::string& section : ini.ReadSections())
        if (again.ReadSectionValues(section) != ini.ReadSectionValues(section))
            __builtin_trap();
    return 0;
}
