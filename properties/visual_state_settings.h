#pragma once
// The display states of properties and groups in the settings file, section
// "Object Property Settings": one key per value that differs from its
// default, the identifier, a blank and the attribute ("<id> Visible" 0,
// "<id> Minimized" 1, "<id> Height" n), booleans as 1 and 0.
namespace vialtro {

class TMyIniFile;

inline constexpr const char* VisualStatesSection = "Object Property Settings";

// Reads the section into the program's states. A name without blank, an
// unknown attribute or a value that is no integer is skipped; reading goes
// on.
void LoadObjectPropertyVisualStates(const TMyIniFile& ini);
// Erases the section, then writes what each state holds away from the
// defaults, in the states' order.
void SaveObjectPropertyVisualStates(TMyIniFile& ini);
// Hands both to the settings reader and writer of Vialtro.ini.
void RegisterVisualStateSettingsFileClient();

}  // namespace vialtro
