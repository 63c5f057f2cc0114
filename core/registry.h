#pragma once
// The few registry values the program reads (the installer's language, the
// user's nation, the profile of an installed AutoCAD) come from a read-only
// view: the file Registry.ini in the settings folder, one section per key
// ("[HKEY_CURRENT_USER\Software\Kestomar Software]") and one line per value.
// Key paths match without regard to case and to leading or trailing
// backslashes. A missing file, key or value reads as empty; nothing here
// ever writes.
#include <string>
#include <string_view>

namespace vialtro {

// The value `name` of the key `key` (e.g. "HKEY_CURRENT_USER\Software\X").
std::string RegistryReadString(std::string_view key, std::string_view name);

}  // namespace vialtro
