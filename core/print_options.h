#pragma once
// The print options of one kind of line and of one kind of text of a plan
// drawing, with their form in an ini file section.
#include <string>
#include <string_view>

namespace vialtro {

class TMyIniFile;

struct TLinesPrintOption {
    std::string Name;  // the display name; not stored
    bool Print = false;
    int Color = 0;
    int LnType = 0;
    int LnWidth = 0;
    std::string Layer;  // DXF layer name
};

// Font style bits as the engine has them: bit 0 bold, bit 1 italic.
constexpr unsigned PrintFontBold = 1u << 0;
constexpr unsigned PrintFontItalics = 1u << 1;

struct TLettersPrintOption {
    std::string Name;  // not stored
    bool Print = false;
    int Color = 0;
    std::string FontName;
    unsigned FontStyle = 0;
    double Size = 0.0;  // text height
    std::string Layer;
};

// Each key defaults to the option's current value.
void LoadLinesPrintOption(TLinesPrintOption& option, const TMyIniFile& ini, std::string_view section);
void SaveLinesPrintOption(const TLinesPrintOption& option, TMyIniFile& ini, std::string_view section);
void LoadLettersPrintOption(TLettersPrintOption& option, const TMyIniFile& ini, std::string_view section);
void SaveLettersPrintOption(const TLettersPrintOption& option, TMyIniFile& ini, std::string_view section);

}  // namespace vialtro
