/*
 * Checks three independent helpers: the creation of message events, the storing of print options
 * in settings sections, and the natural ordering of names. The print options are saved and loaded
 * through one settings object in a temporary folder. The tests share no state.
 */
#include "core/msg_event.h"
#include "core/my_ini_file.h"
#include "core/natural_compare.h"
#include "core/print_options.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::testing::TempFolder;

TEST(MsgEvent, NoEventForTypeZeroAndIncreasingCounters)
{
    EXPECT_EQ(NewMsgEvent(0, 1, 2), nullptr);
    EXPECT_EQ(NewMsgEvent(-3, 1, 2), nullptr);
    auto a = NewMsgEvent(1, 10.5, -2);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ErrorType, 0);
    EXPECT_EQ(a->EventType, 1);
    EXPECT_EQ(a->EventData1, 10.5);
    EXPECT_EQ(a->EventData2, -2);
    EXPECT_GE(a->EventDateTime, 0.0);
    EXPECT_LT(a->EventDateTime, 1.0);
    // Starts from the first event's counter. A thousand events in a tight loop can fall within one
    // microsecond, and the counter must still rise with each of them.
    int64_t last = a->EventMicroSecs;
    for (int i = 0; i < 1000; ++i) {
        auto e = NewMsgEvent(2, 0, 0);
        EXPECT_GT(e->EventMicroSecs, last);
        last = e->EventMicroSecs;
    }
}

TEST(PrintOptions, LettersOptionKeepsFlagsThatTheSectionDoesNotName)
{
    TempFolder memFolder;  // a changed object writes itself back when it goes
    const fs::path memIni = memFolder.Path / "mem.ini";
    // The section names only the italics flag, so loading must add it to the bold flag already in
    // the record and leave the size alone.
    TMyIniFile ini(memIni, "[Lt]\nFont Italics=1\n");
    TLettersPrintOption o;
    o.FontStyle = PrintFontBold;
    o.Size = 2.5;
    LoadLettersPrintOption(o, ini, "Lt");
    EXPECT_EQ(o.FontStyle, PrintFontBold | PrintFontItalics);
    EXPECT_EQ(o.Size, 2.5);

    // Width 65535 must come back as it is; kept as a signed 16-bit number it would turn into -1.
    TLinesPrintOption lines{"Άξονας", true, 0xFF0000, 3, 65535, "AXIS"};
    SaveLinesPrintOption(lines, ini, "Ln");
    TLinesPrintOption back;
    LoadLinesPrintOption(back, ini, "Ln");
    // The name is not among the saved keys, so a fresh record keeps its empty one.
    EXPECT_EQ(back.Name, "");
    EXPECT_TRUE(back.Print);
    EXPECT_EQ(back.Color, 0xFF0000);
    EXPECT_EQ(back.LnType, 3);
    EXPECT_EQ(back.LnWidth, 65535);
    EXPECT_EQ(back.Layer, "AXIS");
    EXPECT_EQ(ini.ReadSection("Ln"), (std::vector<std::string>{"Print", "Color", "LnType", "LnWidth", "Layer"}));

    o.FontName = "Arial";
    o.Layer = "TXT";
    // FontStyle is one set of flags in the record but two keys in the section; loading joins them
    // again.
    SaveLettersPrintOption(o, ini, "Lt2");
    EXPECT_EQ(ini.ReadSection("Lt2"), (std::vector<std::string>{"Print", "Color", "Font Name", "Font Bold",
                                                                 "Font Italics", "Size", "Layer"}));
    TLettersPrintOption back2;
    LoadLettersPrintOption(back2, ini, "Lt2");
    EXPECT_EQ(back2.FontStyle, PrintFontBold | PrintFontItalics);
    EXPECT_EQ(back2.FontName, "Arial");
    EXPECT_EQ(back2.Size, 2.5);
}

TEST(NaturalCompare, DigitRunsCompareAsNumbersAndLettersWithoutCase)
{
    // Compared byte by byte, "10" would come before "2".
    EXPECT_LT(LogicalStringCompare("Δρόμος 2", "Δρόμος 10"), 0);
    EXPECT_GT(LogicalStringCompare("Δρόμος 10", "Δρόμος 2"), 0);
    // Case is ignored for accented Greek letters too.
    EXPECT_EQ(LogicalStringCompare("ΔΡΌΜΟΣ 1", "δρόμος 1"), 0);
    EXPECT_LT(LogicalStringCompare("a", "B"), 0);
    // The numbers 9 and 10 decide before the "y" is reached.
    EXPECT_LT(LogicalStringCompare("x9y", "x10"), 0);
    EXPECT_LT(LogicalStringCompare("abc", "abcd"), 0);
    // Leading zeros do not count, so different texts can compare as equal.
    EXPECT_EQ(LogicalStringCompare("007", "7"), 0);
    std::vector<std::string> names = {"Κ10", "Κ2", "κ1", "Κ100"};
    std::vector<size_t> order = {0, 1, 2, 3};
    // Sorts the indices and leaves the names in place. The result 2, 1, 0, 3 reads κ1, Κ2, Κ10,
    // Κ100.
    std::sort(order.begin(), order.end(),
              [&](size_t i, size_t j) { return LogicalStringListCompare(names, i, j) < 0; });
    EXPECT_EQ(order, (std::vector<size_t>{2, 1, 0, 3}));
}
