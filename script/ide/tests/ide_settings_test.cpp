/*
 * Checks the script editor's settings, history lists, colour schemes, run-loop timing and error
 * texts by calling the functions directly on small local values. The settings tests pass ini text
 * held in memory through ReadIDESettings and WriteIDESettings, then inspect the resulting struct
 * or keys. Most tests build their own state; the scheme test instead fills the shared
 * PredefinedColors table through InitializePredefinedColors before reading it.
 */
#include "core/my_ini_file.h"
#include "script/ide/assign_variable_form.h"
#include "script/ide/ide_breakpoint_form.h"
#include "script/ide/ide_main_form.h"
#include "script/ide/ide_options.h"

#include <gtest/gtest.h>

#include <limits>

namespace vialtro {
namespace {

// The contents come from the text argument, so the path only has to be well formed and no file
// needs to exist there.
TMyIniFile IniOf(const std::string& text) { return TMyIniFile("/nonexistent/Language.ini", text); }

TEST(IDESettings, AMissingFileGivesTheDefaults)
{
    TIDESettings s;
    // Empty text means that no key is found, so the checks below see what a fresh TIDESettings
    // holds after a read that supplies nothing.
    ReadIDESettings(IniOf(""), s);
    for (int kind = 0; kind < 2; ++kind) {
        EXPECT_EQ(s.Editor.Pages[kind].Edit.TabLength, 2);
        EXPECT_TRUE(s.Editor.Pages[kind].Edit.DoubleBuffered);
        EXPECT_TRUE(s.Options.Colors[kind].UsePredefinedColors);
        EXPECT_EQ(s.Options.Colors[kind].PredefinedColorsIndex, 0);
    }
    EXPECT_EQ(s.Options.RunTime.ProcessMessagesInterval, 100);
    EXPECT_FALSE(s.Options.RunTime.RunInThread);
    EXPECT_TRUE(s.Options.RunTime.ProcessMessages);
    EXPECT_TRUE(s.Options.Editor.AutoSaveDesktop);
    EXPECT_FALSE(s.Editor.Common.HideTabOnSinglePage);
}

TEST(IDESettings, ACorruptFileIsBroughtIntoRange)
{
    TIDESettings s;
    // Numbers out of range move to the nearest limit instead of falling back to a default. The
    // scheme index goes from -5 to 0 and from 99 to 13, the last of the fourteen schemes; tab
    // lengths 0 and -7 and interval 0 all become 1.
    ReadIDESettings(IniOf("[Editor Session]\r\nPredefined Colors Index=-5\r\nTab Length=0\r\n"
                          "[Editor File]\r\nPredefined Colors Index=99\r\nTab Length=-7\r\nIdentifier Color=nonsense\r\n"
                          "Hide Tab On Single Page=1\r\n[Runtime]\r\nProcess Messages Interval=0\r\n"),
                    s);
    EXPECT_EQ(s.Options.Colors[ptSession].PredefinedColorsIndex, 0);
    EXPECT_EQ(s.Options.Colors[ptFile].PredefinedColorsIndex, 13);
    EXPECT_EQ(s.Editor.Pages[ptSession].Edit.TabLength, 1);
    EXPECT_EQ(s.Editor.Pages[ptFile].Edit.TabLength, 1);
    EXPECT_EQ(s.Options.RunTime.ProcessMessagesInterval, 1);
    // A colour that cannot be read keeps the value held before.
    EXPECT_EQ(s.Options.Colors[ptFile].Attributes[ekIdentifier].Color, 0u);
    // The file section is read last and wins.
    EXPECT_TRUE(s.Editor.Common.HideTabOnSinglePage);
}

TEST(IDESettings, ColoursAndStylesAreWrittenByElementKeyAndReadBack)
{
    TIDESettings s;
    s.Options.Colors[ptFile].UsePredefinedColors = false;
    // The style is a bit mask, but each bit gets its own key in the file. Bold and underline are
    // therefore read back as 1, and italic is written explicitly as 0.
    s.Options.Colors[ptFile].Attributes[ekReservedWord] = {0x000080, fsBold | fsUnderline};
    s.Options.Colors[ptFile].Attributes[ekIdentifier] = {0x123456, fsItalic};
    s.Options.Colors[ptFile].Attributes[ekWhitespace] = {clWindow, 0};
    TMyIniFile ini("/nonexistent/Language.ini", std::string_view());
    WriteIDESettings(ini, s);
    // 0x000080 has a colour name and is stored by it, whereas 0x123456 below has none and is
    // stored as a dollar sign and eight hex digits.
    EXPECT_EQ(ini.ReadString("Editor File", "Reserved Word Color", ""), "clMaroon");
    EXPECT_EQ(ini.ReadString("Editor File", "Reserved Word Bold", ""), "1");
    EXPECT_EQ(ini.ReadString("Editor File", "Reserved Word Italic", ""), "0");
    EXPECT_EQ(ini.ReadString("Editor File", "Reserved Word Underline", ""), "1");
    EXPECT_EQ(ini.ReadString("Editor File", "Identifier Color", ""), "$00123456");
    EXPECT_EQ(ini.ReadString("Editor File", "Whitespace Color", ""), "clWindow");
    // This element was never set, yet its key is written too. The fallback "x" would show up here
    // if the key were absent.
    EXPECT_EQ(ini.ReadString("Editor File", "Line Numbers Color", "x"), "clBlack");
    TIDESettings back;
    ReadIDESettings(ini, back);
    EXPECT_FALSE(back.Options.Colors[ptFile].UsePredefinedColors);
    for (int kind = 0; kind < ElementKindCount; ++kind) {
        EXPECT_EQ(back.Options.Colors[ptFile].Attributes[kind].Color, s.Options.Colors[ptFile].Attributes[kind].Color);
        EXPECT_EQ(back.Options.Colors[ptFile].Attributes[kind].Style, s.Options.Colors[ptFile].Attributes[kind].Style);
    }
    // The page kind shows its own colours now.
    EXPECT_EQ(back.Editor.Pages[ptFile].Attributes[ekIdentifier].Color, 0x123456u);
}

TEST(IDESettings, ColourTextsOfBothFormsAndBadOnes)
{
    // Names match in any case, a dollar sign starts a hex number, and bare digits are decimal.
    // "$1FFFFFFFF" needs 33 bits and is refused, as are a lone "$", a negative number, an unknown
    // name and empty text.
    struct TCase {
        const char* Text;
        bool Ok;
        TColorValue Color;
    };
    const TCase cases[] = {{"clBlack", true, 0},          {"CLWHITE", true, 0xFFFFFF},  {"$00E8A0A0", true, 0xE8A0A0},
                           {"clWindowText", true, clWindowText}, {"255", true, 255}, {"$", false, 0},
                           {"$1FFFFFFFF", false, 0},      {"-1", false, 0},            {"clNoSuch", false, 0},
                           {"", false, 0}};
    for (const TCase& c : cases) {
        // No case expects 7, so a conversion that reports success without storing a colour fails
        // the check below.
        TColorValue color = 7;
        EXPECT_EQ(TextToColor(c.Text, color), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(color, c.Color) << c.Text;
        }
    }
    EXPECT_EQ(ColorToText(0xE8A0A0), "$00E8A0A0");
}

TEST(IDESettings, WithoutAutoSaveDesktopOpenFilesAndBreakpointsAreWrittenEmptyAndIgnored)
{
    // The file starts with entries in both sections, so finding them empty afterwards proves that
    // writing removes old entries and does not merely skip new ones.
    TMyIniFile ini("/nonexistent/Language.ini",
                   std::string_view("[Open Files]\r\nFile 0=/a.txt\r\n[Breakpoints]\r\nBreakpoint 0=x\r\n"));
    TIDESettings s;
    s.Options.Editor.AutoSaveDesktop = false;
    s.OpenFiles = {{0, "/b.txt"}};
    s.Breakpoints = {"Enabled|/b.txt,1|\"\"|Every,1"};
    WriteIDESettings(ini, s);
    EXPECT_TRUE(ini.ReadSection("Open Files").empty());
    EXPECT_TRUE(ini.ReadSection("Breakpoints").empty());
    // Here the section still lists a file while the option is 0, so the reader has to obey the
    // option and leave the list empty.
    TMyIniFile old("/nonexistent/Language.ini",
                   std::string_view("[Editor]\r\nAuto Save Desktop=0\r\n[Open Files]\r\nFile 0=/a.txt\r\n"));
    TIDESettings read;
    ReadIDESettings(old, read);
    EXPECT_TRUE(read.OpenFiles.empty());
}

TEST(IDERecentFiles, AListedFileSwapsWithTheFirstAndANinthDropsTheEighth)
{
    TScriptRecentFiles files{};
    for (int i = 0; i < 8; ++i)
        AddRecentFile(files, "/f" + std::to_string(i) + ".txt");
    // Most recent first: f7 … f0.
    EXPECT_EQ(files[0], "/f7.txt");
    EXPECT_EQ(files[4], "/f3.txt");
    // The match ignores case and the stored spelling stays. Only two places change: f3 goes from
    // index 4 to 0 and f7 takes index 4, while the entries between them keep their order.
    AddRecentFile(files, "/F3.TXT");
    EXPECT_EQ(files[0], "/f3.txt");
    EXPECT_EQ(files[4], "/f7.txt");
    AddRecentFile(files, "/new.txt");
    EXPECT_EQ(files[0], "/new.txt");
    EXPECT_EQ(files[1], "/f3.txt");
    EXPECT_EQ(files[7], "/f1.txt");  // f0, the eighth, dropped out
    EXPECT_EQ(RecentFileCount(files), 8);
}

TEST(IDEColourSchemes, FourteenSchemesWhosePlainTextTakesTheIdentifierColour)
{
    InitializePredefinedColors();
    // The checks below index the table directly up to 12, so a wrong size has to end the test
    // here.
    ASSERT_EQ(PredefinedColors.size(), 14u);
    for (const TPredefinedColors& scheme : PredefinedColors) {
        EXPECT_EQ(scheme.Attributes[ekPlainText].Color, scheme.Attributes[ekIdentifier].Color) << scheme.Name;
        EXPECT_EQ(scheme.Attributes[ekPlainText].Style, 0) << scheme.Name;
    }
    EXPECT_EQ(PredefinedColors[11].Name, "Turbo Pascal");
    const TPredefinedColors& black = PredefinedColors[2];
    EXPECT_EQ(black.Attributes[ekWhitespace].Color, 0x000000u);
    EXPECT_EQ(black.Attributes[ekIdentifier].Color, 0xFFFFFFu);
    EXPECT_EQ(PredefinedColors[0].Attributes[ekReservedWord].Style, fsBold);
    // The bounds are plain numbers, so reordering the element kinds changes which ones are
    // checked.
    for (int kind = 1; kind <= 11; ++kind)
        EXPECT_EQ(PredefinedColors[12].Attributes[kind].Style, fsBold);
    EXPECT_EQ(PredefinedColors[9].Attributes[ekUnknown].Style, fsItalic);
}

TEST(IDERunControl, MessageProcessingKeepsAFixedGridThroughTheCounterWrapAndANonPositiveInterval)
{
    bool due = false;
    // Only 50 of the 100 ms have passed, so the mark is returned unchanged.
    EXPECT_EQ(NextProcessMessagesMark(1000, 950, 100, due), 950u);
    EXPECT_FALSE(due);
    // 250 ms hold two whole intervals, so the mark advances by 200 and not to the current tick.
    // The remaining 50 ms count towards the next interval, which keeps delays from adding up.
    EXPECT_EQ(NextProcessMessagesMark(1250, 1000, 100, due), 1200u);
    EXPECT_TRUE(due);
    // The tick counter wrapped: 20 after 2^32 - 230 is 250 ms later, and
    // the mark stays on the 100 ms grid of the last one, before the wrap.
    const uint32_t before = std::numeric_limits<uint32_t>::max() - 229;
    // Unsigned subtraction modulo 2^32 gives the 250, and the new mark is 2^32 - 30. Comparing the
    // ticks by size instead would make the current one look older than the mark.
    EXPECT_EQ(NextProcessMessagesMark(20, before, 100, due), before + 200u);
    EXPECT_TRUE(due);
    for (int interval : {0, -5}) {
        // With no usable interval the call is due at once and the mark becomes the current tick,
        // the same result an interval of 1 gives.
        EXPECT_EQ(NextProcessMessagesMark(10, 7, interval, due), 10u);
        EXPECT_TRUE(due);
    }
}

TEST(IDERunControl, ErrorLinesNameTheClassTheFileWithoutFolderAndTheLine)
{
    TRunResults results;
    results.ErrorClass = ecSyntaxError;
    results.SourceFile = "/scripts/lib/a.txt";
    results.LineIndex = 12;
    results.ErrorMsg = "Expected ')'";
    EXPECT_EQ(FormatRunResults(results, "/x/b.txt"), "[Syntax error] a.txt (12): Expected ')'");
    // With no source file in the results, the name comes from the second argument, again without
    // its folder.
    results.SourceFile.clear();
    results.ErrorClass = ecRuntimeError;
    EXPECT_EQ(FormatRunResults(results, "/x/b.txt"), "[Runtime error] b.txt (12): Expected ')'");
}

TEST(ScriptVariableNames, AnEqualNameMovesToTheFrontInItsNewCaseAndANinthDropsTheOldest)
{
    TScriptVariableNames names{};
    for (const char* n : {"a", "b", "c", "d", "e", "f", "g", "h"})
        RememberScriptVariableName(names, n);
    EXPECT_EQ(names[0], "h");
    EXPECT_EQ(names[7], "a");
    // Unlike the recent files, this list shifts instead of swapping. "C" leaves index 5 for the
    // front, h to d each move down one, and b and a stay where they were.
    RememberScriptVariableName(names, "C");
    EXPECT_EQ(names[0], "C");
    EXPECT_EQ(names[1], "h");
    EXPECT_EQ(names[6], "b");
    EXPECT_EQ(names[7], "a");
    RememberScriptVariableName(names, "z");
    EXPECT_EQ(names[0], "z");
    EXPECT_EQ(names[7], "b");
}

TEST(BreakpointCondition, AnIncompleteComparisonShowsTheSyntaxErrorAndMarksItsPlace)
{
    TBreakpointCondition condition;
    condition.SetSource("a >");
    const std::string text = ConditionErrorText(condition);
    ASSERT_EQ(condition.Status, csSyntaxError);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("[Syntax error] (", 0), 0u) << text;
    const size_t blank = text.find("\n\n");
    // Without this stop, npos + 2 would wrap to 1 and the search for '>' would cover almost the
    // whole text instead of the part after the blank line.
    ASSERT_NE(blank, std::string::npos);
    EXPECT_NE(text.substr(blank + 2).find('>'), std::string::npos);
    // A condition of blanks alone counts as no condition, so it passes and yields no error text,
    // even after a faulty source in the same object.
    condition.SetSource("   ");
    EXPECT_EQ(condition.Status, csPassThrough);
    EXPECT_EQ(ConditionErrorText(condition), "");
}

}  // namespace
}  // namespace vialtro
