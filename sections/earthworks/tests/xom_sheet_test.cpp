// The table laid out as cells for the exports: column letters, where the
// headers, the section rows and the totals go by method, the two rows of a
// section in the workbook and their merges, and the text file's fields.
#include "sections/earthworks/xom_sheet.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace vialtro {
namespace {

class TSheetSections : public TXomSections {
public:
    struct TS {
        std::string Name;
        double Km;
        double Area;
    };
    std::vector<TS> S;
    mutable std::map<int32_t, TCalcedSthlh> Values;
    int32_t Count() const override { return static_cast<int32_t>(S.size()); }
    std::string Name(int32_t i) const override { return S[i].Name; }
    double Chainage(int32_t i) const override { return S[i].Km; }
    bool Selected(int32_t) const override { return true; }
    const TCalcedSthlh* CalcedValue(int32_t i, int32_t code) const override
    {
        TCalcedSthlh& v = Values[i * 100 + code];
        v.sCode = code;
        v.Embado = S[i].Area;
        return &v;
    }
    TPosostaArray Pososta(int32_t) const override { return {100, 0, 0, 0, 0}; }
};

TSheetSections ThreeSections()
{
    TSheetSections s;
    s.S = {{"A1", 0, 10}, {"A;2", 20, 10}, {"A\"3", 40, 10}};
    return s;
}

// One column of catalogue code 1 with area and volume.
void OneColumn(TXomPinakas& t)
{
    t.XomSthles.Clear();
    auto col = std::make_unique<TXomSthlhItem>();
    col->sCode = 1;
    col->Yposthles.NewYposthlh(-1, 1);
    col->Yposthles.NewYposthlh(-1, 2);
    t.XomSthles.Add(std::move(col));
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(XomSheetLetters, ColumnLettersCarryPastZ)
{
    const std::pair<int32_t, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {30, "AD"}, {52, "AZ"},
                                                     {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [n, letters] : cases)
        EXPECT_EQ(ColumnLetters(n), letters) << n;
}

TEST(XomSheetNames, ARoadNameWithAFolderSeparatorSuggestsOneFileName)
{
    EXPECT_EQ(XomExportFileName("Οδός Α/Β"), "Οδός Α_Β");
    EXPECT_EQ(XomExportFileName("a\\b/c"), "a_b_c");
    EXPECT_EQ(XomExportFileName(".."), "_");
    EXPECT_EQ(XomExportFileName("Κόμβος 1"), "Κόμβος 1");
}

TEST(XomSheetLayout, FirstSubColumnIsColumnFourForMeanAreasAndFiveForApplicableLengths)
{
    for (const bool byLengths : {false, true}) {
        TXomPinakas t;
        OneColumn(t);
        t.MeEfMhkh = byLengths;
        // Title lines of the user's own (the built-in ones come out empty).
        t.TitloiL[0] = "Οδός Α-Β";
        t.TitloiR[4] = "Φύλλο 1";
        TXomRun run(t, BuiltInErgasies());
        TXomSheet sheet(false);
        const TSheetSections s = ThreeSections();
        ASSERT_TRUE(run.DoCalculations(s, sheet));
        const int32_t first = byLengths ? 5 : 4;
        EXPECT_EQ(sheet.FixedColumns, first - 1);
        EXPECT_EQ(sheet.Width, first + 1);
        EXPECT_EQ(sheet.Text(11, first), t.Yposthlh[0]);
        EXPECT_EQ(sheet.Text(11, first + 1), t.Yposthlh[1]);
        // Rows 12..14 the sections, then the totals.
        EXPECT_EQ(sheet.Text(12, 1), "A1");
        EXPECT_EQ(sheet.Text(14, 1), "A\"3");
        EXPECT_EQ(sheet.TotalsRow, 15);
        EXPECT_EQ(sheet.Text(15, 1), t.DefHeaders[xhTotal]);
        EXPECT_EQ(sheet.Text(15, first), "");  // areas are not totalled
        // 100 + 200 + 100 by lengths; 0 + 200 + 200 by mean areas.
        EXPECT_EQ(sheet.Text(15, first + 1), "400.00");
        EXPECT_EQ(sheet.Text(13, 2), "20.000");  // chainages to the millimetre
        EXPECT_EQ(sheet.Text(13, 3), "20.00");
        if (byLengths) {
            EXPECT_EQ(sheet.Text(13, 4), "20.00");
        }
        // Two-line headers: "Όνομα\Διατομής" over rows 10 and 11.
        const auto [top, bottom] = SplitXomHeader(t.DefHeaders[xhSecName]);
        EXPECT_EQ(sheet.Text(10, 1), top);
        EXPECT_EQ(sheet.Text(11, 1), bottom);
        EXPECT_EQ(sheet.Text(7, 1), t.Titlos);
        EXPECT_EQ(sheet.Text(1, 1), t.TitloiL[0]);
        EXPECT_EQ(sheet.Text(5, sheet.Width), t.TitloiR[4]);
        EXPECT_EQ(sheet.Text(2, 1), "") << "a built-in line";
        // Text rows are never merged.
        EXPECT_TRUE(sheet.Merges.empty());
    }
}

TEST(XomSheetText, EveryLineStartsAndEndsWithASemicolonAndOddFieldsAreQuoted)
{
    TXomPinakas t;
    OneColumn(t);
    TXomRun run(t, BuiltInErgasies());
    TXomSheet sheet(false);
    const TSheetSections s = ThreeSections();
    ASSERT_TRUE(run.DoCalculations(s, sheet));
    const std::vector<std::string> lines = Lines(sheet.CsvText());
    ASSERT_EQ(lines.size(), 16u);  // rows 0 to the totals row
    for (const std::string& line : lines) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.front(), ';') << line;
        EXPECT_EQ(line.back(), ';') << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    EXPECT_EQ(lines[12], ";A1;0.000;0.00;10.00;10.00;100.00;");
    EXPECT_EQ(lines[13], ";\"A;2\";20.000;20.00;20.00;10.00;200.00;");
    EXPECT_EQ(lines[14], ";\"A\"\"3\";40.000;20.00;10.00;10.00;100.00;");
    EXPECT_EQ(lines[15].rfind(";" + t.DefHeaders[xhTotal] + ";", 0), 0u);
    EXPECT_NE(lines[15].find(";400.00;"), std::string::npos);

    // A header with a line break is quoted too.
    t.DefHeaders[xhTotal] = "Σύν\nολο";
    TXomSheet again(false);
    ASSERT_TRUE(run.DoCalculations(s, again));
    EXPECT_NE(again.CsvText().find(";\"Σύν\nολο\";"), std::string::npos);
}

TEST(XomSheetWorkbook, SectionsTakeTwoRowsAndMergeAcrossTheRowBetweenThem)
{
    TXomPinakas t;
    OneColumn(t);
    TXomRun run(t, BuiltInErgasies());
    run.Gaies = true;
    TXomSheet sheet(true);
    const TSheetSections s = ThreeSections();
    ASSERT_TRUE(run.DoCalculations(s, sheet));
    // Sections start on rows 12, 14 and 16; values stand on the second.
    EXPECT_EQ(sheet.FirstDiaH, 12);
    EXPECT_EQ(sheet.LastDiaH, 16);
    EXPECT_EQ(sheet.Text(13, 1), "A1");
    EXPECT_EQ(sheet.Text(12, 3), "");  // the first section has no distance back
    EXPECT_EQ(sheet.Text(14, 3), "20.00");
    EXPECT_EQ(sheet.Text(15, 1), "A;2");
    EXPECT_EQ(sheet.TotalsRow, 18);
    const TXomCell* volume = sheet.Cell(15, 6);
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->IsNumber);
    EXPECT_EQ(volume->Number, 200.0);
    EXPECT_TRUE(sheet.Cell(18, 6)->Bold);
    // 4 fixed, 2 sub-columns, 5 earth-movement columns.
    EXPECT_EQ(sheet.Width, 11);
    EXPECT_EQ(sheet.LastColumn, 11);
    EXPECT_EQ(sheet.Text(9, 7), t.KinGHeaders[xkMainTitle]);

    auto merged = [&](TXomRange r) {
        return std::find(sheet.Merges.begin(), sheet.Merges.end(), r) != sheet.Merges.end();
    };
    EXPECT_TRUE(merged({7, 1, 7, 11}));
    EXPECT_TRUE(merged({9, 1, 9, 4}));
    EXPECT_TRUE(merged({9, 5, 9, 6}));
    EXPECT_TRUE(merged({10, 5, 10, 6}));
    EXPECT_TRUE(merged({9, 7, 9, 11}));
    EXPECT_TRUE(merged({18, 1, 18, 4}));
    // Sections 1 and 2 merge their two rows (column C across the row
    // between them); the last one stays apart.
    EXPECT_TRUE(merged({12, 1, 13, 1}));
    EXPECT_TRUE(merged({13, 3, 14, 3}));
    EXPECT_TRUE(merged({14, 8, 15, 8}));
    EXPECT_FALSE(merged({16, 1, 17, 1}));
    // No two merges share a cell.
    for (size_t a = 0; a < sheet.Merges.size(); ++a)
        for (size_t b = a + 1; b < sheet.Merges.size(); ++b) {
            const TXomRange &p = sheet.Merges[a], &q = sheet.Merges[b];
            const bool apart = p.Row2 < q.Row1 || q.Row2 < p.Row1 || p.Col2 < q.Col1 || q.Col2 < p.Col1;
            EXPECT_TRUE(apart) << a << " " << b;
        }
}

TEST(XomSheetWorkbook, ThirtyColumnsEndInColumnAD)
{
    // 4 fixed columns, 21 sub-columns over two columns, 5 earth-movement
    // columns: 30.
    TXomPinakas t;
    t.XomSthles.Clear();
    for (int32_t code : {1, 2}) {
        auto col = std::make_unique<TXomSthlhItem>();
        col->sCode = code;
        for (int32_t k = 1; k <= (code == 1 ? 20 : 1); ++k)
            col->Yposthles.NewYposthlh(-1, k);
        t.XomSthles.Add(std::move(col));
    }
    TXomRun run(t, BuiltInErgasies());
    run.Gaies = true;
    TXomSheet sheet(true);
    const TSheetSections s = ThreeSections();
    ASSERT_TRUE(run.DoCalculations(s, sheet));
    EXPECT_EQ(sheet.Width, 30);
    EXPECT_EQ(ColumnLetters(sheet.LastColumn), "AD");
}

}  // namespace
}  // namespace vialtro
