#include "ui/dock_layouts/dock_settings.h"

namespace vialtro {

std::vector<std::string> SplitWindowString(std::string_view S)
{
    std::vector<std::string> items;
    size_t i = 0;
    const auto separator = [](char c) { return c == ',' || static_cast<unsigned char>(c) <= ' '; };
    while (i < S.size()) {
        while (i < S.size() && separator(S[i]))
            ++i;
        if (i >= S.size())
            break;
        std::string item;
        if (S[i] == '"') {
            // A quoted item: "" inside stands for one quote.
            ++i;
            while (i < S.size()) {
                if (S[i] == '"') {
                    if (i + 1 < S.size() && S[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += S[i++];
            }
            while (i < S.size() && !separator(S[i]))
                item += S[i++];
        } else {
            while (i < S.size() && !separator(S[i]))
                item += S[i++];
        }
        if (!item.empty())
            items.push_back(std::move(item));
    }
    return items;
}

void TDockSettings::RegisterFrame(std::string Name, int32_t Left, int32_t Top, int32_t Width, int32_t Height)
{
    Frames.push_back(TDockSettingsFrame{std::move(Name), Left, Top, Width, Height});
}

TDockSettingsFrame& TDockSettings::FindFrame(std::string_view Name)
{
    for (TDockSettingsFrame& f : Frames)
        if (f.Name == Name)
            return f;
    throw EDockSettingsError("Frame " + std::string(Name) + " not found");
}

const TDockSettingsFrame& TDockSettings::FindFrame(std::string_view Name) const
{
    return const_cast<TDockSettings*>(this)->FindFrame(Name);
}

}  // namespace vialtro
