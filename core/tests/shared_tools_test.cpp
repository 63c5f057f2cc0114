/*
 * Checks small shared routines: index and angle wrapping, the texts of choice lists, label and CSV
 * handling, the DOS code page, the colour table and the swaps. Most cases are plain calls with
 * fixed results. The choice list and colour tests call SetGlobalTexts first, since their lookups
 * work with global texts such as ByLayerText. The colour test also replaces the global
 * DrawingColors table, which the conversions extend, and puts it back at its end.
 */
#include "core/shared_tools.h"

#include "core/global_texts.h"

#include <gtest/gtest.h>

using namespace vialtro;

TEST(SharedTools, NumbersAndIndices)
{
    EXPECT_EQ(WrapIndex(-1, 5), 4);
    EXPECT_EQ(WrapIndex(5, 5), 0);
    EXPECT_EQ(WrapIndex(0, 5), 0);
    // The % operator of C++ would give -1 for -11 % 5; the wrapped index is -11 + 15 = 4.
    EXPECT_EQ(WrapIndex(-11, 5), 4);
    EXPECT_EQ(RealModulo(-90, 360), 270);
    EXPECT_EQ(RealModulo(0, 360), 0);
    EXPECT_EQ(RealModulo(725, 360), 5);
    // A zero modulus gives 0 and not NaN.
    EXPECT_EQ(RealModulo(5, 0), 0);
    // The lowest and third bytes change places, 12 34 56 to 56 34 12, and the top byte FF is
    // dropped.
    EXPECT_EQ(SwapRB(0xFF123456u), 0x563412u);
}

TEST(SharedTools, ChoiceListTexts)
{
    SetGlobalTexts();
    EXPECT_EQ(LineWidthFromText(ByLayerText), 65535);
    EXPECT_EQ(LineWidthFromText("25"), 25);
    // Only whole numbers are widths; other text throws.
    EXPECT_THROW(LineWidthFromText("2.5"), EConvertError);
    EXPECT_EQ(AlignmentText(4), "Κέντρο");
    EXPECT_EQ(AlignmentText(9), "");
    EXPECT_EQ(AlignmentFromText("Κάτω δεξιά"), 8);
    // Unknown texts do not throw in these lookups but fall to a fixed index: 0 for an alignment, 1
    // for cut and fill.
    EXPECT_EQ(AlignmentFromText("άγνωστο"), 0);
    EXPECT_EQ(SnapModeFromText("Διαμορφώνει"), 2);
    EXPECT_EQ(BranchText(3), "Μοναδικός");
    EXPECT_EQ(SideFromText("Κέντρο"), 3);
    EXPECT_EQ(CutFillText(1), "Επιχώματος");
    EXPECT_EQ(CutFillFromText("Ορύγματος"), 0);
    EXPECT_EQ(CutFillFromText("κάτι"), 1);
}

TEST(SharedTools, TextUtilities)
{
    EXPECT_EQ(PadText("7", "0", 3, true), "007");
    EXPECT_EQ(PadText("7", "0", 1, true), "7");
    // The number of missing characters, 4 - 2 = 2, is the number of copies of the filler. A filler
    // of two characters therefore gives a result of six, not four.
    EXPECT_EQ(PadText("ab", "-=", 4, false), "ab-=-=");
    // Counts characters, not bytes: "αβ" has four bytes in UTF-8 but still gets one blank.
    EXPECT_EQ(PadText("αβ", " ", 3, true), " αβ");

    struct Split {
        const char* Text;
        const char* Prefix;
        int Number;
    };
    for (const Split& c : {Split{"A12", "A", 12}, Split{"12", "", 12}, Split{"ABC", "ABC", -7}, Split{"Κ3", "Κ", 3}}) {
        // Marks an untouched number: "ABC" has no digits at its end and must leave -7, while the
        // prefix is replaced in each case.
        int number = -7;
        std::string prefix = "old";
        SplitLabelNumber(c.Text, number, prefix);
        EXPECT_EQ(prefix, c.Prefix);
        EXPECT_EQ(number, c.Number);
    }

    std::string s = "1.5,2.5";
    double v = 0;
    EXPECT_TRUE(TakeCommaReal(s, v));
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(s, "2.5");
    // False here means that no comma followed, not that there was no number: the last value is
    // still taken and the text emptied. A part that is no number also gives false but leaves the
    // text as it was, as "x,1" shows, so a caller tells the two apart by the text.
    EXPECT_FALSE(TakeCommaReal(s, v));
    EXPECT_EQ(v, 2.5);
    EXPECT_EQ(s, "");
    s = "x,1";
    EXPECT_FALSE(TakeCommaReal(s, v));
    EXPECT_EQ(s, "x,1");

    EXPECT_TRUE(IsCsvFile("/a/b.CsV"));
    // The extension is taken from the last part of the path, so a dot in a folder's name does not
    // count.
    EXPECT_FALSE(IsCsvFile("/a.csv/b"));
    EXPECT_FALSE(IsOemTextFile("x.txt"));
}

// A quoted field keeps its separators and quotes; split at the separator
// outside quotes only, it comes back as it went.
TEST(SharedTools, CsvFieldsComeBackAsTheyWereQuoted)
{
    // Quotes inside a field are doubled and the whole field is wrapped in quotes.
    EXPECT_EQ(CsvQuoted("Δ1, \"α\""), "\"Δ1, \"\"α\"\"\"");
    EXPECT_EQ(CsvQuoted(""), "\"\"");
    // The fields contain both separators, so each round has one that must not split inside quotes.
    for (const char sep : {',', ';'}) {
        const std::vector<std::string> fields = {"Δ1, \"α\"", "", "a;b", "12.5"};
        std::string line;
        for (const std::string& f : fields)
            line += (line.empty() ? "" : std::string(1, sep)) + CsvQuoted(f);
        EXPECT_EQ(CsvFields(line, sep), fields) << sep;
    }
    // Unquoted fields are read as well, and two separators in a row enclose an empty field.
    EXPECT_EQ(CsvFields("\"x\",1.5,,2", ','), (std::vector<std::string>{"x", "1.5", "", "2"}));
    // An empty line is one empty field, not an empty list.
    EXPECT_EQ(CsvFields("", ','), (std::vector<std::string>{""}));
}

TEST(SharedTools, OemTextIsTheGreekDosCodePage)
{
    EXPECT_EQ(OemToText("ABC\x80\x98\xE1"), "ABCΑαά");
    EXPECT_EQ(TextToOem("Αα"), "\x80\x98");
    // A character outside the code page becomes a question mark.
    EXPECT_EQ(TextToOem("€"), "?");
    // Both directions cut the text at 255 characters.
    EXPECT_EQ(OemToText(std::string(300, 'x')).size(), 255u);
    EXPECT_EQ(TextToOem(std::string(300, 'x')).size(), 255u);
}

TEST(SharedTools, ColourTextsFindTheirRowsAndAddNewColours)
{
    SetGlobalTexts();
    // The conversions below append to this global table, so it is saved here and restored at the
    // end.
    const std::vector<TDrawingColor> saved = DrawingColors;
    DrawingColors = {{"Μαύρο/Λευκό", 0xFFFFFF}, {"Κόκκινο", 0xFF0000}, {"Πράσινο", 0x00FF00}};
    EXPECT_EQ(ColorToText(0x00FF00), "Πράσινο");
    EXPECT_EQ(ColorToText(0), "Μαύρο/Λευκό");  // black shares the first row
    EXPECT_EQ(ColorToText(-1), ByLayerText);
    EXPECT_EQ(TextToColor(ByLayerText), -1);
    EXPECT_EQ(TextToColor("Κόκκινο"), 0xFF0000);
    // This entry is not a row of the table; it gives 0xFFFFFF and does not throw.
    EXPECT_EQ(TextToColor("Άλλο χρώμα..."), 0xFFFFFF);

    // A colour outside the table is written as [r, g, b] and stays offered.
    EXPECT_EQ(ColorToText(0x0A141E), "[10, 20, 30]");
    // 0x0A, 0x14 and 0x1E are 10, 20 and 30. Writing the text added a row to the three above.
    ASSERT_EQ(DrawingColors.size(), 4u);
    // Reading the text back finds that row and adds none.
    EXPECT_EQ(TextToColor("[10, 20, 30]"), 0x0A141E);
    EXPECT_EQ(DrawingColors.size(), 4u);
    // Each part gives its low byte; a typed colour joins the table.
    EXPECT_EQ(TextToColor("[ 1 , 258, 3]"), 0x010203);
    // 258 is 0x102, so its low byte is 2. The row keeps the text as typed, blanks included.
    EXPECT_EQ(DrawingColors.back().Name, "[ 1 , 258, 3]");
    RegisterColorText(0xFF0000, "Ξανά κόκκινο");  // already in the table
    EXPECT_EQ(DrawingColors.size(), 5u);
    for (const char* bad : {"", "[", "[1, 2]", "[a, 2, 3]", "Κάτι"})
        EXPECT_THROW(TextToColor(bad), EConvertError) << bad;
    // The refused texts threw without adding a row.
    EXPECT_EQ(DrawingColors.size(), 5u);
    DrawingColors = saved;
}

TEST(SharedTools, SwapRoutinesExchangeBothVariables)
{
    bool b1 = true, b2 = false;
    SwapBools(b1, b2);
    EXPECT_TRUE(!b1 && b2);
    int32_t i1 = 1, i2 = -2;
    SwapInts(i1, i2);
    EXPECT_EQ(i1, -2);
    EXPECT_EQ(i2, 1);
    double r1 = 1.5, r2 = -0.25;
    SwapReals(r1, r2);
    EXPECT_EQ(r1, -0.25);
    EXPECT_EQ(r2, 1.5);
    // One text short and one long, since standard strings usually keep short texts inside the
    // object and long ones on the heap.
    std::string s1 = "a", s2 = "long text beyond any small buffer";
    SwapStrings(s1, s2);
    EXPECT_EQ(s1, "long text beyond any small buffer");
    EXPECT_EQ(s2, "a");
    TRealPoint p1{1, 2}, p2{3, 4};
    SwapRealPoints(p1, p2);
    EXPECT_TRUE(p1.xi == 3 && p1.yi == 4 && p2.xi == 1 && p2.yi == 2);
    int x = 0, y = 0;
    // The addresses are compared, since x and y hold the same value: the pointers change places,
    // not what they point to.
    void* v1 = &x;
    void* v2 = &y;
    SwapPointers(v1, v2);
    EXPECT_TRUE(v1 == &y && v2 == &x);
    int* o1 = &x;
    int* o2 = &y;
    SwapObjects(o1, o2);
    EXPECT_TRUE(o1 == &y && o2 == &x);
}
