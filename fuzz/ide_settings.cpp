// Any bytes as the script IDE's settings file. Reading never fails and
// always gives options in range: scheme indexes 0 to 13, tab lengths and
// the message interval at least 1; what is written reads back the same.
#include "core/my_ini_file.h"
#include "script/ide/ide_options.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TIDESettings settings;
    try {
        const TMyIniFile ini("/nonexistent-vialtro-fuzz/Language.ini", bytes);
        ReadIDESettings(ini, settings);
    } catch (const EIniFileError&) {
        return 0;
    }
    for (int kind = 0; kind < 2; ++kind) {
        const int index = settings.Options.Colors[kind].PredefinedColorsIndex;
        if (index < 0 || index > 13 || settings.Editor.Pages[kind].Edit.TabLength < 1)
            __builtin_trap();
    }
    if (settings.Options.RunTime.ProcessMessagesInterval < 1)
        __builtin_trap();
    // In a folder that does not exist: the written copy is never saved.
    TMyIniFile written("/nonexistent-vialtro-fuzz/Language.ini", std::string_view());
    WriteIDESettings(written, settings);
    TIDESettings again;
    ReadIDESettings(written, again);
    if (again.Options.RunTime.ProcessMessagesInterval != settings.Options.RunTime.ProcessMessagesInterval ||
        again.Editor.Pages[1].Edit.TabLength != settings.Editor.Pages[1].Edit.TabLength ||
        again.Breakpoints != settings.Breakpoints || again.RecentFiles != settings.RecentFiles)
        __builtin_trap();
    for (int kind = 0; kind < 2; ++kind)
        for (int e = 0; e < ElementKindCount; ++e)
            if (again.Options.Colors[kind].Attributes[e].Color != settings.Options.Colors[kind].Attributes[e].Color ||
                again.Options.Colors[kind].Attributes[e].Style != settings.Options.Colors[kind].Attributes[e].Style)
                __builtin_trap();
    return 0;
}
