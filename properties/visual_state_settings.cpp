#include "properties/visual_state_settings.h"

#include "core/case_fold.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "properties/value_kinds.h"
#include "properties/visual_states.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace vialtro {
namespace {

std::string_view Trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

}  // namespace

void LoadObjectPropertyVisualStates(const TMyIniFile& ini)
{
    // The states by folded identifier, so that a long section reads in
    // linear time.
    std::unordered_map<std::string, TObjectPropertyVisualState*> byIdentifier;
    for (auto& state : VisualStates())
        byIdentifier.emplace(FoldCase(state->Identifier), state.get());
    for (const auto& [key, text] : ini.ReadSectionValues(VisualStatesSection)) {
        const std::string_view name = Trimmed(key);
        const size_t blank = name.find_last_of(' ');
        if (blank == std::string_view::npos)
            continue;
        const std::string_view identifier = Trimmed(name.substr(0, blank));
        const std::string_view attribute = name.substr(blank + 1);
        int32_t value = 0;
        if (!ParseInteger(Trimmed(text), value))
            continue;
        enum { Visible, Minimized, Height } field;
        if (SameTextIgnoringAsciiCase(attribute, "Visible"))
            field = Visible;
        else if (SameTextIgnoringAsciiCase(attribute, "Minimized"))
            field = Minimized;
        else if (SameTextIgnoringAsciiCase(attribute, "Height"))
            field = Height;
        else
            continue;
        TObjectPropertyVisualState*& state = byIdentifier[FoldCase(identifier)];
        if (!state)
            state = &GetVisualState(identifier);
        switch (field) {
        case Visible: state->Visible = value != 0; break;
        case Minimized: state->Minimized = value != 0; break;
        case Height: state->Height = value; break;
        }
    }
}

void SaveObjectPropertyVisualStates(TMyIniFile& ini)
{
    ini.EraseSection(VisualStatesSection);
    for (const auto& state : VisualStates()) {
        if (!state->Visible)
            ini.WriteBool(VisualStatesSection, state->Identifier + " Visible", false);
        if (state->Minimized)
            ini.WriteBool(VisualStatesSection, state->Identifier + " Minimized", true);
        if (state->Height >= 0)
            ini.WriteInteger(VisualStatesSection, state->Identifier + " Height", state->Height);
    }
}

void RegisterVisualStateSettingsFileClient()
{
    RegisterSettingsFileClient(TSettingsFileClient{"Object Property Settings", &LoadObjectPropertyVisualStates,
                                                   &SaveObjectPropertyVisualStates});
}

}  // namespace vialtro
