#include "core/print_options.h"

#include "core/my_ini_file.h"

namespace vialtro {

namespace {

void SetFlag(unsigned& set, unsigned flag, bool on) { set = on ? (set | flag) : (set & ~flag); }

}  // namespace

void LoadLinesPrintOption(TLinesPrintOption& option, const TMyIniFile& ini, std::string_view section)
{
    option.Print = ini.ReadBool(section, "Print", option.Print);
    option.Color = ini.ReadInteger(section, "Color", option.Color);
    option.LnType = ini.ReadInteger(section, "LnType", option.LnType);
    option.LnWidth = ini.ReadInteger(section, "LnWidth", option.LnWidth);
    option.Layer = ini.ReadString(section, "Layer", option.Layer);
}

void SaveLinesPrintOption(const TLinesPrintOption& option, TMyIniFile& ini, std::string_view section)
{
    ini.WriteBool(section, "Print", option.Print);
    ini.WriteInteger(section, "Color", option.Color);
    ini.WriteInteger(section, "LnType", option.LnType);
    ini.WriteInteger(section, "LnWidth", option.LnWidth);
    ini.WriteString(section, "Layer", option.Layer);
}

void LoadLettersPrintOption(TLettersPrintOption& option, const TMyIniFile& ini, std::string_view section)
{
    option.Print = ini.ReadBool(section, "Print", option.Print);
    option.Color = ini.ReadInteger(section, "Color", option.Color);
    option.FontName = ini.ReadString(section, "Font Name", option.FontName);
    SetFlag(option.FontStyle, PrintFontBold,
            ini.ReadBool(section, "Font Bold", (option.FontStyle & PrintFontBold) != 0));
    SetFlag(option.FontStyle, PrintFontItalics,
            ini.ReadBool(section, "Font Italics", (option.FontStyle & PrintFontItalics) != 0));
    option.Size = ini.ReadFloat(section, "Size", option.Size);
    option.Layer = ini.ReadString(section, "Layer", option.Layer);
}

void SaveLettersPrintOption(const TLettersPrintOption& option, TMyIniFile& ini, std::string_view section)
{
    ini.WriteBool(section, "Print", option.Print);
    ini.WriteInteger(section, "Color", option.Color);
    ini.WriteString(section, "Font Name", option.FontName);
    ini.WriteBool(section, "Font Bold", (option.FontStyle & PrintFontBold) != 0);
    ini.WriteBool(section, "Font Italics", (option.FontStyle & PrintFontItalics) != 0);
    ini.WriteFloat(section, "Size", option.Size);
    ini.WriteString(section, "Layer", option.Layer);
}

}  // namespace vialtro
