/*
 * Holds the colour schemes and named colours of the script IDE, and moves its options, open files,
 * breakpoints, tool window layout and recent files between TIDESettings and a settings file.
 * ReadIDESettings and WriteIDESettings are mirror images: they go through the same sections and
 * keys, with one helper pair run once per page kind, so a key changed on one side must change on
 * the other. Colours travel as text through ColorToText and TextToColor. The scheme table is
 * turned into PredefinedColors on first need, and ColorsInUse then picks between a scheme and the
 * user's own colours.
 */
#include "script/ide/ide_options.h"

#include "core/case_fold.h"
#include "core/folders.h"
#include "core/my_ini_file.h"
#include "core/translate.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace vialtro {

// Stays empty until InitializePredefinedColors runs, which ColorsInUse does by itself on first
// need; other readers have to make that call first.
TPredefinedColorArray PredefinedColors;

namespace {

// Values with the high bit set stand for system colours, as in the second part of NamedColors; the
// rest are plain colours.
constexpr TColorValue clGrayText = 0x80000011;
constexpr TColorValue W = clWindow, T = clWindowText, G = clGrayText;

// One built-in scheme. Colors, Bold and Italic are all indexed by element kind, and the 16-bit
// masks leave room for 16 kinds at most.
struct TSchemeRow {
    const char* Name;
    std::array<TColorValue, ElementKindCount> Colors;
    uint16_t Bold;    // bit per element
    uint16_t Italic;  // bit per element
};

// Bit(1) is 0x0002 and Bit(11) is 0x0800.
constexpr uint16_t Bit(int kind) { return static_cast<uint16_t>(1u << kind); }
// Elements 1 to 11 in bold (the two single-colour schemes).
constexpr uint16_t AllBold = 0x0FFE;

// The settings keep a scheme by its position here, so a new row belongs at the end: one put in
// earlier would shift the scheme that saved indexes select. Row 0 is the default. Colours have
// blue in the high byte and red in the low one: 0x800000 is navy and 0x000080 maroon, as
// NamedColors shows.
const TSchemeRow SchemeRows[] = {
    {"Αρχική Εμφάνιση",
     {W, 0x800000, T, T, 0x008000, 0x008000, 0x008000, 0x808000, 0x008080, 0x808080, 0x808080, 0x000080, T, 0xE8E8E8,
      0xF0F0F0, 0xE8A0A0},
     Bit(1), 0},
    {"Ευδιάκριτο Μπλε",
     {0x302020, 0x00C0FF, 0xFFFFFF, 0xC08080, 0xFF8000, 0xFF8000, 0xFF8000, 0x00C000, 0x0080C0, 0xC09090, 0xC09090,
      0xFFC0C0, 0xFFFFFF, 0x202030, 0x303048, 0x00C0FF},
     0, 0},
    {"Ευδιάκριτο Μαύρο",
     {0x000000, 0x00C0FF, 0xFFFFFF, 0xC08080, 0xFF8000, 0xFF8000, 0xFF8000, 0x00C000, 0x0080C0, 0xC09090, 0xC09090,
      0xFFC0C0, 0xFFFFFF, 0x202030, 0x303048, 0x00C0FF},
     0, 0},
    {"Γήινο Καστανό",
     {0x202030, 0x00C0FF, 0xFFFFFF, 0x008080, 0x0080C0, 0x0080C0, 0x0080C0, 0x0040C0, 0x00C0C0, 0x0080FF, 0x0080FF,
      0x000080, 0xFFFFFF, 0x202030, 0x303048, 0x00C0FF},
     0, 0},
    {"Γήινο Μαύρο",
     {0x000000, 0x00C0FF, 0xFFFFFF, 0x008080, 0x0080C0, 0x0080C0, 0x0080C0, 0x0040C0, 0x00C0C0, 0x0080FF, 0x0080FF,
      0x000080, 0xFFFFFF, 0x202030, 0x303048, 0x00C0FF},
     0, 0},
    {"Άνοιξη",
     {0xE8F0F0, 0x008040, T, T, 0x008080, 0x008080, 0x008080, 0x004080, 0x008080, 0x808080, 0x808080, 0x000080, T,
      0xE8E8E8, 0xF0F0F0, 0xE8A0A0},
     Bit(1), 0},
    {"Καλοκαίρι",
     {W, 0x804000, T, T, 0x004080, 0x004080, 0x004080, 0x008080, 0x004080, 0x808080, 0x808080, 0x000080, T, 0xE8E8E8,
      0xF0F0F0, 0xE8A0A0},
     Bit(1), 0},
    {"Χειμώνας",
     {0xF0F0F0, 0x804040, T, T, 0x408080, 0x408080, 0x408080, 0x800080, 0x408080, 0x808080, 0x808080, 0x000080, T,
      0xE8E8E8, 0xF0F0F0, 0xE8A0A0},
     Bit(1), 0},
    {"Φθινόπωρο",
     {0xD0E0F0, 0x0080C0, T, T, 0x0040C0, 0x0040C0, 0x0040C0, 0x008080, 0x0040C0, 0x808080, 0x808080, 0x000080, T,
      0xE8E8E8, 0xF0F0F0, 0xE8A0A0},
     Bit(1), 0},
    {"Ουδέτερο", {W, T, T, T, T, T, T, T, T, G, G, G, T, 0xE8E8E8, 0xF0F0F0, 0xE8A0A0}, Bit(1), Bit(11)},
    {"Οικολογικό",
     {0x000000, 0x00FF00, 0x008000, 0x00A000, 0x00FF00, 0x00FF00, 0x00FF00, 0x00C080, 0x800080, 0x00C0C0, 0x00C0C0,
      0x000080, 0x008000, 0xE8E8E8, 0xF0F0F0, 0xE8A0A0},
     0, 0},
    {"Turbo Pascal",
     {0x800000, 0xFFFFFF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFFFF00, 0x800080, 0x808080, 0x808080,
      0x000080, 0x00FFFF, 0xE8E8E8, 0xF0F0F0, 0xE8A0A0},
     Bit(1), 0},
    {"Amstrad Πράσινο",
     {0x006030, 0x00FF80, 0x00FF80, 0x00FF80, 0x00FF80, 0x00FF80, 0x00FF80, 0x00FF80, 0x00FF80, 0x00FF80, 0x00FF80,
      0x00FF80, 0x00FF80, 0xE8E8E8, 0xF0F0F0, 0xE8A0A0},
     AllBold, 0},
    {"Amstrad Έγχρωμο",
     {0x800000, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF,
      0x00FFFF, 0x00FFFF, 0xE8E8E8, 0xF0F0F0, 0xE8A0A0},
     AllBold, 0},
};

// Pairs a name with its value for lookups both ways. The values in the table differ from one
// another, so a colour written by name reads back as the same value.
struct TNamedColor {
    const char* Name;
    TColorValue Value;
};

// The named colours, standard ones first, then the system colours.
const TNamedColor NamedColors[] = {
    {"clBlack", 0x000000},        {"clMaroon", 0x000080},          {"clGreen", 0x008000},
    {"clOlive", 0x008080},        {"clNavy", 0x800000},            {"clPurple", 0x800080},
    {"clTeal", 0x808000},         {"clGray", 0x808080},            {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},          {"clLime", 0x00FF00},            {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},         {"clFuchsia", 0xFF00FF},         {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},        {"clMoneyGreen", 0xC0DCC0},      {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},        {"clMedGray", 0xA4A0A0},         {"clScrollBar", 0x80000000},
    {"clBackground", 0x80000001}, {"clActiveCaption", 0x80000002}, {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},       {"clWindow", 0x80000005},        {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},   {"clWindowText", 0x80000008},    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A}, {"clInactiveBorder", 0x8000000B}, {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},  {"clHighlightText", 0x8000000E}, {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},  {"clGrayText", 0x80000011},      {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013}, {"clBtnHighlight", 0x80000014}, {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},    {"clInfoText", 0x80000017},      {"clInfoBk", 0x80000018},
};

// Indexed by page kind, in step with Editor.Pages and Options.Colors of the settings.
const char* const PageSections[2] = {"Editor Session", "Editor File"};

// Reads one page kind. The editor switches fall back to fixed defaults, but the custom colours and
// styles fall back to what colors already holds, so the caller's values survive missing keys.
void ReadPageKind(const TMyIniFile& ini, const char* section, TEditorPageOptions& page, TIDEOptionsColors& colors,
                  bool& hideTab)
{
    // One flag serves both page kinds. The value found in the first section is the default for the
    // second, so "Editor File" decides when both have the key.
    hideTab = ini.ReadBool(section, "Hide Tab On Single Page", hideTab);
    TSyntaxEditOptions& e = page.Edit;
    e.AutoIndent = ini.ReadBool(section, "Auto Indent", true);
    e.BackspaceUnindents = ini.ReadBool(section, "Backspace Unindents", true);
    e.UseSyntaxHighlight = ini.ReadBool(section, "Use Syntax Highlight", true);
    e.DisplayLineNumbers = ini.ReadBool(section, "Display Line Numbers", true);
    e.DrawSeparatorLine = ini.ReadBool(section, "Draw Separator Line", true);
    e.TabLength = std::max(1, ini.ReadInteger(section, "Tab Length", 2));
    e.DoubleBuffered = ini.ReadBool(section, "Double Buffered", true);
    colors.UsePredefinedColors = ini.ReadBool(section, "Use Predefined Colors", true);
    // Bounded by SchemeRows because PredefinedColors may still be empty at this point. With 14
    // rows a stored 20 becomes 13 and a negative index becomes 0.
    colors.PredefinedColorsIndex =
        std::clamp(ini.ReadInteger(section, "Predefined Colors Index", 0), 0, static_cast<int>(std::size(SchemeRows)) - 1);
    for (int kind = 0; kind < ElementKindCount; ++kind) {
        const std::string key = ElementKeyName(kind);
        TElementAttributes& a = colors.Attributes[kind];
        TColorValue c = a.Color;
        // Text that is no colour leaves the present one in place.
        if (TextToColor(ini.ReadString(section, key + " Color", ColorToText(a.Color)), c))
            a.Color = c;
        // Sets or clears a single style bit and keeps the others; a stored false has to clear a
        // bit that was set before.
        const auto bit = [&](const char* suffix, uint8_t mask) {
            if (ini.ReadBool(section, key + suffix, (a.Style & mask) != 0))
                a.Style = static_cast<uint8_t>(a.Style | mask);
            else
                a.Style = static_cast<uint8_t>(a.Style & ~mask);
        };
        bit(" Bold", fsBold);
        bit(" Italic", fsItalic);
        bit(" Underline", fsUnderline);
    }
    // Comes last, since it depends on the scheme choice and the custom colours read above.
    page.Attributes = ColorsInUse(colors);
}

// Writes the custom colours even while a predefined scheme is in use, so they are still there when
// the user switches back. The page's Attributes are not written: reading derives them again from
// colors.
void WritePageKind(TMyIniFile& ini, const char* section, const TEditorPageOptions& page,
                   const TIDEOptionsColors& colors, bool hideTab)
{
    ini.WriteBool(section, "Hide Tab On Single Page", hideTab);
    const TSyntaxEditOptions& e = page.Edit;
    ini.WriteBool(section, "Auto Indent", e.AutoIndent);
    ini.WriteBool(section, "Backspace Unindents", e.BackspaceUnindents);
    ini.WriteBool(section, "Use Syntax Highlight", e.UseSyntaxHighlight);
    ini.WriteBool(section, "Display Line Numbers", e.DisplayLineNumbers);
    ini.WriteBool(section, "Draw Separator Line", e.DrawSeparatorLine);
    ini.WriteInteger(section, "Tab Length", e.TabLength);
    ini.WriteBool(section, "Double Buffered", e.DoubleBuffered);
    ini.WriteBool(section, "Use Predefined Colors", colors.UsePredefinedColors);
    ini.WriteInteger(section, "Predefined Colors Index", colors.PredefinedColorsIndex);
    for (int kind = 0; kind < ElementKindCount; ++kind) {
        const std::string key = ElementKeyName(kind);
        const TElementAttributes& a = colors.Attributes[kind];
        ini.WriteString(section, key + " Color", ColorToText(a.Color));
        ini.WriteBool(section, key + " Bold", (a.Style & fsBold) != 0);
        ini.WriteBool(section, key + " Italic", (a.Style & fsItalic) != 0);
        ini.WriteBool(section, key + " Underline", (a.Style & fsUnderline) != 0);
    }
}

// The number after a key's prefix ("File 3" → 3), or -1.
int KeyNumber(std::string_view key, std::string_view prefix)
{
    // A key that is the prefix alone has no number and gives -1 too.
    if (key.size() <= prefix.size() || !SameTextIgnoringAsciiCase(key.substr(0, prefix.size()), prefix))
        return -1;
    int n = 0;
    for (char c : key.substr(prefix.size())) {
        // Tested before the multiplication: n is at most 100000000 here, so the next step gives at
        // most 1000000009, which fits a 32-bit int.
        if (c < '0' || c > '9' || n > 100000000)
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

TElementAttributeArray BlackAttributes()
{
    TElementAttributeArray attributes{};
    for (TElementAttributes& a : attributes)
        a = {0, 0};
    return attributes;
}

std::vector<std::pair<std::string, TColorValue>> NamedColorList()
{
    std::vector<std::pair<std::string, TColorValue>> list;
    for (const TNamedColor& named : NamedColors)
        list.emplace_back(named.Name, named.Value);
    return list;
}

// Rebuilds the whole list, with names translated as of this call. Clearing it invalidates
// references that ColorsInUse returned earlier into a scheme.
void InitializePredefinedColors()
{
    PredefinedColors.clear();
    for (const TSchemeRow& row : SchemeRows) {
        TPredefinedColors scheme;
        // The view makes this a comparison of text, not of pointers. This one name goes in
        // untranslated.
        scheme.Name = std::string_view(row.Name) == "Turbo Pascal" ? row.Name : TranslateText(row.Name);
        // The row's entry for ekPlainText has no effect, as it is overwritten after the loop.
        for (int kind = 0; kind < ElementKindCount; ++kind) {
            scheme.Attributes[kind].Color = row.Colors[kind];
            uint8_t style = 0;
            if (row.Bold & Bit(kind))
                style |= fsBold;
            if (row.Italic & Bit(kind))
                style |= fsItalic;
            scheme.Attributes[kind].Style = style;
        }
        // Plain text takes the identifier's colour, without style.
        scheme.Attributes[ekPlainText] = {scheme.Attributes[ekIdentifier].Color, 0};
        PredefinedColors.push_back(std::move(scheme));
    }
}

// Gives the name when the table has the exact value, else eight hex digits: 0x0000FF becomes
// "clRed" and 0x302020 becomes "$00302020". TextToColor reads both forms back.
std::string ColorToText(TColorValue color)
{
    for (const TNamedColor& named : NamedColors)
        if (named.Value == color)
            return named.Name;
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
    return text;
}

// Takes a colour name in any ASCII case, "$" with hex digits, or a decimal number. On false, color
// is left untouched, which ReadPageKind relies on.
bool TextToColor(std::string_view text, TColorValue& color)
{
    for (const TNamedColor& named : NamedColors)
        if (SameTextIgnoringAsciiCase(text, named.Name)) {
            color = named.Value;
            return true;
        }
    // Has to follow the name lookup, as names such as "clInactiveCaptionText" are longer than 11
    // characters. The longest plain numbers needed are shorter: "4294967295" has 10 and
    // "$FFFFFFFF" has 9.
    if (text.empty() || text.size() > 11)
        return false;
    const bool hex = text.front() == '$';
    // Copied into a string because strtoull needs a terminating zero, which a view does not
    // promise.
    const std::string digits(hex ? text.substr(1) : text);
    if (digits.empty())
        return false;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(digits.c_str(), &end, hex ? 16 : 10);
    // Refuses trailing characters ("12ab"), values over 32 bits ("$1FFFFFFFF") and a leading sign,
    // which strtoull itself would accept.
    if (end == nullptr || *end != '\0' || value > 0xFFFFFFFFull || digits.front() == '-' || digits.front() == '+')
        return false;
    color = static_cast<TColorValue>(value);
    return true;
}

// Capitalises the first letter of each word, so "plain text" would give "Plain Text". The result
// is part of the settings keys; a changed element name would leave its saved colours unread.
std::string ElementKeyName(int kind)
{
    std::string name = ElementNames[kind];
    bool upper = true;
    for (char& c : name) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        upper = c == ' ';
    }
    return name;
}

void AddRecentFile(TScriptRecentFiles& files, const std::string& fileName)
{
    // A file already listed trades places with the first one and keeps its stored spelling: adding
    // c to a, b, c gives c, b, a. Nothing drops out.
    for (size_t i = 0; i < files.size(); ++i)
        if (!files[i].empty() && SameTextIgnoringCase(files[i], fileName)) {
            std::swap(files[0], files[i]);
            return;
        }
    // Runs from the end so that each name is moved before its slot is overwritten; the last one
    // drops out.
    for (size_t i = files.size() - 1; i > 0; --i)
        files[i] = files[i - 1];
    files[0] = fileName;
}

// Counts up to the first empty slot, so names after a gap are not counted.
int RecentFileCount(const TScriptRecentFiles& files)
{
    int n = 0;
    while (n < static_cast<int>(files.size()) && !files[n].empty())
        ++n;
    return n;
}

// Returns a reference either into colors or into PredefinedColors, valid only while that owner
// lives and the list is not rebuilt.
const TElementAttributeArray& ColorsInUse(const TIDEOptionsColors& colors)
{
    if (colors.UsePredefinedColors) {
        if (PredefinedColors.empty())
            InitializePredefinedColors();
        // Clamped again because the index may have been set by something other than ReadPageKind.
        const int index = std::clamp(colors.PredefinedColorsIndex, 0, static_cast<int>(PredefinedColors.size()) - 1);
        return PredefinedColors[index].Attributes;
    }
    return colors.Attributes;
}

void ReadIDESettings(const TMyIniFile& ini, TIDESettings& s)
{
    TIDEOptions& o = s.Options;
    o.Editor.AutoSaveFiles = ini.ReadBool("Editor", "Auto Save Files", true);
    o.Editor.AutoSaveDesktop = ini.ReadBool("Editor", "Auto Save Desktop", true);
    o.Editor.RestoreDebugLayout = ini.ReadBool("Editor", "Restore Debug Layout", true);
    bool hideTab = false;
    for (int kind = 0; kind < 2; ++kind)
        ReadPageKind(ini, PageSections[kind], s.Editor.Pages[kind], o.Colors[kind], hideTab);
    s.Editor.Common.HideTabOnSinglePage = hideTab;
    o.RunTime.RunInThread = ini.ReadBool("Runtime", "Run In Thread", false);
    o.RunTime.ProcessMessages = ini.ReadBool("Runtime", "Process Messages", true);
    // Kept at 1 or more; a stored 0 or negative interval becomes 1.
    o.RunTime.ProcessMessagesInterval = std::max(1, ini.ReadInteger("Runtime", "Process Messages Interval", 100));

    // Emptied first so that nothing from an earlier read remains. They stay empty when the desktop
    // is not saved.
    s.OpenFiles.clear();
    s.ActiveFile.clear();
    s.Breakpoints.clear();
    if (o.Editor.AutoSaveDesktop) {
        // "Active File" shares the section with the numbered files and is sorted out by its key.
        // "File 3" yields the pair of 3 and the name; a key without a usable number keeps its file
        // under -1.
        for (const auto& [key, value] : ini.ReadSectionValues("Open Files")) {
            if (SameTextIgnoringAsciiCase(key, "Active File"))
                s.ActiveFile = value;
            else if (!value.empty())
                s.OpenFiles.emplace_back(KeyNumber(key, "File "), value);
        }
        // Only the values count here; the keys' numbers are ignored.
        for (const auto& [key, value] : ini.ReadSectionValues("Breakpoints"))
            if (!value.empty())
                s.Breakpoints.push_back(value);
    }
    s.Visible = ini.ReadString("Debug windows", "Visible", "");
    s.DockedLeft = ini.ReadString("Debug windows", "Docked Left", "");
    s.DockedRight = ini.ReadString("Debug windows", "Docked Right", "");
    s.DockedBottom = ini.ReadString("Debug windows", "Docked Bottom", "");
    for (size_t i = 0; i < s.RecentFiles.size(); ++i)
        s.RecentFiles[i] = ini.ReadString("Recent Files", "File " + std::to_string(i), "");
}

void WriteIDESettings(TMyIniFile& ini, const TIDESettings& s)
{
    const TIDEOptions& o = s.Options;
    ini.WriteBool("Editor", "Auto Save Files", o.Editor.AutoSaveFiles);
    ini.WriteBool("Editor", "Auto Save Desktop", o.Editor.AutoSaveDesktop);
    ini.WriteBool("Editor", "Restore Debug Layout", o.Editor.RestoreDebugLayout);
    for (int kind = 0; kind < 2; ++kind)
        WritePageKind(ini, PageSections[kind], s.Editor.Pages[kind], o.Colors[kind],
                      s.Editor.Common.HideTabOnSinglePage);
    ini.WriteBool("Runtime", "Run In Thread", o.RunTime.RunInThread);
    ini.WriteBool("Runtime", "Process Messages", o.RunTime.ProcessMessages);
    ini.WriteInteger("Runtime", "Process Messages Interval", o.RunTime.ProcessMessagesInterval);
    // Erased before writing because a shorter list would otherwise leave old higher-numbered keys
    // behind, which would come back at the next read. With Auto Save Desktop off the sections stay
    // erased.
    ini.EraseSection("Open Files");
    ini.EraseSection("Breakpoints");
    if (o.Editor.AutoSaveDesktop) {
        for (const auto& [index, name] : s.OpenFiles)
            ini.WriteString("Open Files", "File " + std::to_string(index), name);
        ini.WriteString("Open Files", "Active File", s.ActiveFile);
        for (size_t i = 0; i < s.Breakpoints.size(); ++i)
            ini.WriteString("Breakpoints", "Breakpoint " + std::to_string(i), s.Breakpoints[i]);
    }
    ini.WriteString("Debug windows", "Visible", s.Visible);
    ini.WriteString("Debug windows", "Docked Left", s.DockedLeft);
    ini.WriteString("Debug windows", "Docked Right", s.DockedRight);
    ini.WriteString("Debug windows", "Docked Bottom", s.DockedBottom);
    // Writes the empty slots as well, so names from an earlier, fuller list are overwritten and
    // the section needs no erasing.
    for (size_t i = 0; i < s.RecentFiles.size(); ++i)
        ini.WriteString("Recent Files", "File " + std::to_string(i), s.RecentFiles[i]);
}

// Accepts spaces around the number, but no tabs and no leading plus: " 42 " gives 42. Use value
// only when the result is true, since "12ab" returns false after 12 has been stored in it.
bool ParseWholeNumber(std::string_view text, int32_t& value)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // from_chars reports a number beyond 32 bits as an error, and the end check below refuses
    // leftover characters.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::string IDESettingsFileName() { return (SettingsFolder / "Language.ini").string(); }

}  // namespace vialtro
