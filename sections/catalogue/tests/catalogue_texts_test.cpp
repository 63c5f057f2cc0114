// The texts of the manager's trees, the drop rule of the ordering lists and
// the typical works file.
#include "sections/catalogue/catalogue_texts.h"
#include "sections/catalogue/typ_ergasies_file.h"

#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/record_stream.h"
#include "geometry/unique_list.h"
#include "sections/keyed_list.h"
#include "document/kes_file.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace vialtro;

namespace {

// The whole file as raw bytes, read in binary mode so that two saves can be compared exactly.
std::string Bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Covers each branch of FactorText and the values at their edges: 0.001 still counts as zero,
// while 1.0000001 is not 1 and must keep its digits.
TEST(CatalogueTexts, AFactorLabelShowsItsSignAndMagnitudeAndTinyFactorsAsZero)
{
    struct Case {
        double Factor;
        const char* Text;
    };
    // The blank after the sign belongs to the zero and one forms only; a printed magnitude follows
    // its sign directly, as in "+0.5 x". Zero itself takes the plus sign.
    for (const Case c : {Case{0.0004, "+ 0 x Άμμος"}, Case{0.001, "+ 0 x Άμμος"}, Case{0.5, "+0.5 x Άμμος"},
                         Case{1, "+ Άμμος"}, Case{-1, "- Άμμος"}, Case{-2.25, "-2.25 x Άμμος"},
                         Case{0, "+ 0 x Άμμος"}, Case{1.0000001, "+1.0000001 x Άμμος"}})
        EXPECT_EQ(FactorText(c.Factor, "Άμμος"), c.Text) << c.Factor;
}

TEST(CatalogueTexts, AWorkNodeNamesTheColumnsItFeedsInTheOrderOfItsFactors)
{
    TErgasies e;
    e.Defaults();
    ASSERT_GE(e.Sthles.Count(), 2);
    TErgasiaItem& w = *e.Ergasies.Item(0);
    // Without factors the label must be the bare name, with no brackets or trailing blank.
    w.SeSthlh.Clear();
    EXPECT_EQ(WorkNodeText(w, e), w.Name);
    // The columns are taken in reverse, the second before the first, so a label built in the
    // catalogue's own column order would fail.
    const TSthlhItem& a = *e.Sthles.Item(1);
    const TSthlhItem& b = *e.Sthles.Item(0);
    w.AddFactor(a.sCode, 1);
    w.AddFactor(b.sCode, 0.5);
    EXPECT_EQ(WorkNodeText(w, e), w.Name + "    [" + a.Name + ", " + b.Name + "] ");
}

// Row 0 dropped on the lower half of row 2 aims at place 3 and lands at 2 once it is out of the
// list. Row 4 on the lower half of row 1 stays at 2, since taking it out moves nothing before it.
// Row 1 on the lower half of row 0 aims at its own place, which gives -1.
TEST(CatalogueTexts, ADropOnTheLowerHalfPlacesAfterOnTheUpperBeforeAndOnItselfNowhere)
{
    struct Case {
        int32_t Dragged, Target;
        bool Lower;
        int32_t Index;
    };
    // Five rows.
    for (const Case c : {Case{0, 2, true, 2}, Case{0, 2, false, 1}, Case{4, 1, false, 1}, Case{4, 1, true, 2},
                         Case{1, 1, true, -1}, Case{1, 1, false, -1}, Case{1, 0, true, -1}, Case{0, 4, true, 4},
                         Case{2, -1, false, -1}, Case{3, 2, true, -1}})
        EXPECT_EQ(DropIndex(c.Dragged, c.Target, c.Lower, 5), c.Index)
            << c.Dragged << " on " << c.Target << (c.Lower ? " lower" : " upper");
}

// Checks the layout of the record list by list first, then loads it through the catalogue itself.
TEST(TypicalWorksFile, HoldsTheFourListsUnderTheirClassNamesAndReadsBackAlike)
{
    vialtro::testing::TempFolder folder;
    const auto file = folder.Path / "Default.KTE";
    TErgasies e;
    e.Defaults();
    e.Ergasia(13).Name = "Βάθρο";
    ASSERT_EQ(SaveTypErgasies(e, file), "");
    {
        // Four lists one after the other, each under its class name; the
        // old calculation order empty.
        auto c = TKesFile::CreateRead(file);
        TRecordStream s(*c, "_TypErgasies");
        for (const char* cls : {"TCodeItem", "TFamilyItem", "TErgasiaItem", "TSthlhItem"}) {
            const int64_t at = s.Position();
            RKeyListHeader header;
            ASSERT_TRUE(ReadKeyListHeader(s, header)) << cls;
            if (std::string(cls) == "TCodeItem")
                // An empty list names no class.
                EXPECT_EQ(header.Count, 0);
            else
                EXPECT_EQ(header.ClassName, cls);
            // Reading the header has moved the stream into the list, and SkipKeyedList reads from
            // the start of a list, so the position goes back before the skip to the next one.
            s.SetPosition(at);
            ASSERT_TRUE(SkipKeyedList(s)) << cls;
        }
    }
    TErgasies back;
    auto c = TKesFile::CreateRead(file);
    // The catalogue loaded into never had Defaults called, so the names and counts compared below
    // come from the file.
    back.Load(*c, "");
    EXPECT_EQ(back.Ergasia(13).Name, "Βάθρο");
    EXPECT_EQ(back.Ergasies.Count(), e.Ergasies.Count());
    EXPECT_EQ(back.Sthles.Count(), e.Sthles.Count());
    EXPECT_EQ(back.CalcOrderOld.Count(), 0);
}

// Three saves are needed: the second shows that the first file becomes ".old", the third that an
// ".old" already there gives way to the newer one.
TEST(TypicalWorksFile, ASecondSaveKeepsThePreviousFileAsOld)
{
    vialtro::testing::TempFolder folder;
    const auto file = folder.Path / "Default.KTE";
    auto old = file;
    old += ".old";
    TErgasies e;
    e.Defaults();
    ASSERT_EQ(SaveTypErgasies(e, file), "");
    const std::string first = Bytes(file);
    e.Ergasia(13).Name = "Δεύτερη";
    ASSERT_EQ(SaveTypErgasies(e, file), "");
    EXPECT_EQ(Bytes(old), first);
    const std::string second = Bytes(file);
    e.Ergasia(13).Name = "Τρίτη";
    ASSERT_EQ(SaveTypErgasies(e, file), "");
    EXPECT_EQ(Bytes(old), second);
    // The temporary file was renamed into place, so none is left behind.
    auto tmp = file;
    tmp += ".tmp";
    EXPECT_FALSE(std::filesystem::exists(tmp));
}

// The write fails before anything is moved: the earlier file and its ".old"
// stay as they were.
TEST(TypicalWorksFile, AFailedSaveLeavesTheEarlierFileInPlace)
{
    vialtro::testing::TempFolder folder;
    const auto file = folder.Path / "Default.KTE";
    TErgasies e;
    e.Defaults();
    ASSERT_EQ(SaveTypErgasies(e, file), "");
    const std::string before = Bytes(file);
    // A folder where the temporary file should go.
    auto tmp = file;
    tmp += ".tmp";
    std::filesystem::create_directory(tmp);
    // The folder must not be empty: the save's own cleanup calls remove on the temporary name,
    // which would delete an empty folder but fails on this one.
    std::filesystem::create_directory(tmp / "x");
    e.Ergasia(13).Name = "Άλλη";
    EXPECT_NE(SaveTypErgasies(e, file), "");
    EXPECT_EQ(Bytes(file), before);
    // An ".old" here would mean that the earlier file had been moved before the write was known to
    // be good.
    auto old = file;
    old += ".old";
    EXPECT_FALSE(std::filesystem::exists(old));
}
