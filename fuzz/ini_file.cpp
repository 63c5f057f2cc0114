// An ini file as it may be found on disk: any bytes, any encoding. Every read
// must give a value or the default, the program's settings must read from
// it without failing, and what the object writes must read back as the same
// sections and values.
#include "core/my_ini_file.h"
#include "core/program_settings.h"

#include <cstdint>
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
