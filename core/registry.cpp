/*
 * Answers registry lookups from Registry.ini by scanning its sections for one whose trimmed name
 * matches the key without regard to case, building a new file object on each call.
 */
#include "core/registry.h"

#include "core/case_fold.h"
#include "core/folders.h"
#include "core/my_ini_file.h"

namespace vialtro {

namespace {

std::string_view TrimBackslashes(std::string_view s)
{
    while (!s.empty() && s.front() == '\\')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == '\\')
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string RegistryReadString(std::string_view key, std::string_view name)
{
    if (SettingsFolder.empty())
        return {};
    try {
        TMyIniFile file(SettingsFolder / "Registry.ini");
        std::string_view wanted = TrimBackslashes(key);
        // A matching section that lacks the value is passed over, so a key spelled twice in
        // different case can still answer from the later one.
        for (const std::string& section : file.ReadSections())
            if (SameTextIgnoringCase(TrimBackslashes(section), wanted) && file.ValueExists(section, name))
                return file.ReadString(section, name, "");
    } catch (const EIniFileError&) {
        // An unreadable view reads as an empty registry.
    }
    return {};
}

}  // namespace vialtro
