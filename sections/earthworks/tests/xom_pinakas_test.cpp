// The earthworks table definition: a new table, its record (golden bytes,
// the order of its items, longer header lists, ids in the record names, a
// damaged block) and its default texts in the settings file.
#include "sections/earthworks/xom_pinakas.h"

#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "sections/sec_set.h"
#include "sections/tests/block_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace vialtro {
namespace {

using testing::TBlockFile;

// The codes come in list order, so comparing two results checks the order of the sub-columns as
// well as their codes.
std::vector<int32_t> SubCodes(const TXomSthlhItem& c)
{
    std::vector<int32_t> codes;
    for (const TYposthlhItem* y : c.Yposthles)
        codes.push_back(y->ypCode);
    return codes;
}

// Expected codes are read from the built-in catalogue instead of being written out, so the tests
// follow a change of the catalogue.
std::vector<int32_t> CatalogueSubCodes(int32_t sCode)
{
    std::vector<int32_t> codes;
    for (const TYposthlhItem* y : BuiltInErgasies().Sthlh(sCode).Yposthles)
        codes.push_back(y->ypCode);
    return codes;
}

// A table with something in every field.
std::unique_ptr<TXomPinakas> FilledTable(const TSec* owner)
{
    auto t = std::make_unique<TXomPinakas>(owner);
    t->id = 3;
    // Both flags are true in a new table, so false shows that they were really copied or stored.
    t->MeEfMhkh = false;
    t->SymMhEpilegmenon = false;
    t->Titlos = "Πίνακας";
    t->TitloiL[0] = "L0";
    t->TitloiR[4] = "R4";
    t->DefHeaders[7] = "Σύνολο;";
    t->KinGHeaders[4] = "S-";
    // Column 1 exists without being added, because a new table starts with two columns. The
    // changes sit in the second column and in its first sub-column, to show that both levels are
    // carried along.
    t->XomSthlh(1)->SynPlin = 0;
    t->XomSthlh(1)->Yposthles.Item(0)->ypTotal = 12.5;
    return t;
}

TEST(XomPinakasDefaults, NewTableHasCatalogueColumnsOneAndTwoByApplicableLengths)
{
    TSec set;
    // The names must be set before the table is made, because its titles are put together from
    // them in the constructor.
    set.PosostaName = {"Γαίες", "Ημίβραχος", "Βράχος", "Δ", "Ε"};
    TXomPinakas t(&set);
    ASSERT_EQ(t.XomSthles.Count(), 2);
    EXPECT_EQ(t.XomSthlh(0)->sCode, 1);
    EXPECT_EQ(t.XomSthlh(1)->sCode, 2);
    EXPECT_EQ(SubCodes(*t.XomSthlh(0)), CatalogueSubCodes(1));
    EXPECT_EQ(SubCodes(*t.XomSthlh(1)), CatalogueSubCodes(2));
    EXPECT_EQ(t.XomSthlh(0)->SynPlin, BuiltInErgasies().Sthlh(1).SynPlin);
    EXPECT_FALSE(t.XomSthlh(0)->Yposthles.CodeItems());
    EXPECT_TRUE(t.MeEfMhkh);
    EXPECT_TRUE(t.SymMhEpilegmenon);
    EXPECT_EQ(t.Titlos, "ΠΙΝΑΚΑΣ ΧΩΜΑΤΙΣΜΩΝ");
    EXPECT_EQ(t.TitloiL[4], "5η Γραμμή Αριστερά");
    EXPECT_EQ(t.TitloiR[0], "1η Γραμμή Δεξιά");
    EXPECT_EQ(t.DefHeaders[xhSecName], "Όνομα\\Διατομής");
    EXPECT_EQ(t.KinGHeaders[xkVolumeFromStart], "Όγκος\\από αρχή");
    EXPECT_EQ(t.Yposthlh[0], "Εμβαδό");
    EXPECT_EQ(t.Yposthlh[4], "Τρέχοντα μέτρα");
    // After five fixed titles come three per class, for percentage, area and volume. Index 9 is 5
    // + 3 * 1 + 1, the area of the second class, and index 19 is 5 + 3 * 4 + 2, the volume of the
    // fifth.
    EXPECT_EQ(t.Yposthlh[5], "Ποσ. Γαίες");
    EXPECT_EQ(t.Yposthlh[9], "Εμβ. Ημίβραχος");
    EXPECT_EQ(t.Yposthlh[19], "Όγκ. Ε");
    // Renaming the classes later leaves the titles as they were made.
    set.PosostaName[0] = "Άλλο";
    EXPECT_EQ(t.Yposthlh[5], "Ποσ. Γαίες");
}

TEST(XomPinakasDefaults, NewSthlhRefusesACodeTheTableHasAndTakesDefaultsForAnUnknownCode)
{
    TXomPinakas t;
    // Code 2 is one of the two starting columns, so the call returns null and the count stays at
    // 2.
    EXPECT_EQ(t.NewSthlh(-1, 2), nullptr);
    EXPECT_EQ(t.XomSthles.Count(), 2);
    // Index 0 puts the column in front of the existing ones, where the tests below use -1 to add
    // at the end.
    TXomSthlhItem* c = t.NewSthlh(0, 777);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(t.XomSthlh(0), c);
    // The catalogue has no column 777, so the new one takes its values from DefSthlh.
    EXPECT_EQ(c->SynPlin, BuiltInErgasies().DefSthlh.SynPlin);
    EXPECT_EQ(SubCodes(*c), CatalogueSubCodes(777));
}

TEST(XomPinakasClone, CloneOntoATableKeepsItsIdAndHeadersAndReplacesItsColumns)
{
    auto source = FilledTable(nullptr);
    TXomPinakas target;
    // The id, a header and a third column are set apart from the source's, so that the checks can
    // tell what is kept from what is replaced.
    target.id = 9;
    target.DefHeaders[7] = "kept";
    target.NewSthlh(-1, 5);
    EXPECT_EQ(&source->clone(target), &target);
    EXPECT_EQ(target.id, 9);
    EXPECT_EQ(target.DefHeaders[7], "kept");
    // The source has "S-" here, so equality with a new table's header shows that this list is not
    // copied either.
    EXPECT_EQ(target.KinGHeaders[4], TXomPinakas().KinGHeaders[4]);
    EXPECT_FALSE(target.MeEfMhkh);
    EXPECT_FALSE(target.SymMhEpilegmenon);
    EXPECT_EQ(target.Titlos, "Πίνακας");
    EXPECT_EQ(target.TitloiR[4], "R4");
    // Two and not three: the added column 5 is gone, so the columns are replaced and not merged.
    ASSERT_EQ(target.XomSthles.Count(), 2);
    EXPECT_EQ(target.XomSthlh(1)->SynPlin, 0);
    EXPECT_EQ(target.XomSthlh(1)->Yposthles.Item(0)->ypTotal, 12.5);
    // A different address shows that the column was cloned and is not shared between the tables.
    EXPECT_NE(target.XomSthlh(1), source->XomSthlh(1));

    // Onto a new table: the id and headers of a new table, the rest copied.
    auto fresh = source->clone();
    EXPECT_EQ(fresh->id, 0);
    EXPECT_EQ(fresh->DefHeaders[7], TXomPinakas().DefHeaders[7]);
    EXPECT_EQ(fresh->TitloiL[0], "L0");
    ASSERT_EQ(fresh->XomSthles.Count(), 2);
    EXPECT_EQ(fresh->XomSthlh(1)->Yposthles.Item(0)->ypTotal, 12.5);
}

TEST(XomPinakasNames, RefreshAllNamesKeepsTextsThatHaveNoTranslation)
{
    TXomPinakas t;
    // Texts a user has typed have no translation and must come through the refresh unchanged,
    // while a default header stays readable.
    t.Titlos = "κάτι άγνωστο";
    t.Yposthlh[3] = "Επιφάνεια";
    t.RefreshAllNames();
    EXPECT_EQ(t.Titlos, "κάτι άγνωστο");
    EXPECT_EQ(t.Yposthlh[3], "Επιφάνεια");
    EXPECT_EQ(t.KinGHeaders[2], "Μεταφορά");
}

TEST(XomPinakasRecord, GoldenBytesInTheOrderOfTheRecord)
{
    auto t = FilledTable(nullptr);
    TBlockFile file;
    file.Write("S_XomPin3", [&](TRecordStream& s) { t->SaveToStream(s); });
    const std::string bytes = file.Bytes("S_XomPin3");
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "xom_pinakas.bin";
    // A missing golden file, or the environment variable, writes the current bytes as the new
    // reference. The run is then failed on purpose: the comparison below would pass against a file
    // just made from the same bytes, so a second run is needed for a real check.
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_EQ(bytes, testing::ReadFile(golden));

    // The first record, field by field.
    auto r = file.Read("S_XomPin3");
    const int32_t length = StreamReadRecord(*r.Stream);
    ASSERT_GT(length, 0);
    // Reading with the plain field reader, not with LoadFromStream, pins the layout itself; a
    // matching mistake in saving and loading would otherwise go unseen.
    TFieldReader f(*r.Stream, length);
    EXPECT_EQ(f.Int32(), 3);
    EXPECT_EQ(f.AnsiText(), "Πίνακας");
    EXPECT_EQ(f.Byte(), 0);
    EXPECT_EQ(f.Byte(), 0);
    EXPECT_EQ(f.AnsiText(), "L0");
    // Skips the other four left titles and the first four right ones, 4 + 4 = 8, to reach R4.
    for (int k = 0; k < 8; ++k)
        (void)f.AnsiText();
    EXPECT_EQ(f.AnsiText(), "R4");
    EXPECT_EQ(f.AnsiText(), "Εμβαδό");
    // The remaining 19 of the 20 sub-column titles.
    for (int k = 0; k < 19; ++k)
        (void)f.AnsiText();
    // Unlike the titles, the two header lists are stored with a count in front: 8 here and 6
    // further down.
    EXPECT_EQ(f.Int32(), 8);
    for (int k = 0; k < 7; ++k)
        (void)f.AnsiText();
    EXPECT_EQ(f.AnsiText(), "Σύνολο;");
    EXPECT_EQ(f.Int32(), 6);
    for (int k = 0; k < 4; ++k)
        (void)f.AnsiText();
    EXPECT_EQ(f.AnsiText(), "S-");
    (void)f.AnsiText();
    // Complete and at the end together mean that the record has neither too few fields nor bytes
    // left over.
    EXPECT_TRUE(f.Complete());
    EXPECT_TRUE(f.AtEnd());
    StreamEndRecord(*r.Stream);
    // The columns follow the first record as a keyed list of their own, with its count and class
    // name in the header.
    RKeyListHeader h;
    ASSERT_TRUE(ReadKeyListHeader(*r.Stream, h));
    EXPECT_EQ(h.Count, 2);
    EXPECT_EQ(h.ClassName, "TXomSthlhItem");

    // And read back whole.
    auto again = file.Read("S_XomPin3");
    TXomPinakas back;
    ASSERT_TRUE(back.LoadFromStream(*again.Stream));
    // Saving what was loaded must give the same bytes, which would show up a field that loading
    // drops or changes.
    TBlockFile second;
    second.Write("S_XomPin3", [&](TRecordStream& s) { back.SaveToStream(s); });
    EXPECT_EQ(second.Bytes("S_XomPin3"), bytes);
}

TEST(XomPinakasRecord, LongerHeaderListsLoadTheirFirstTextsAndTheColumnsStillLoad)
{
    TBlockFile file;
    file.Write("S_XomPin0", [&](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Int32(0);
        w.AnsiText("T");
        w.Bool(false);
        w.Bool(true);
        // The 30 texts are the titles in record order: 5 left, 5 right and 20 for sub-columns. The
        // last one, x29, therefore ends up in Yposthlh[19].
        for (int k = 0; k < 30; ++k)
            w.AnsiText("x" + std::to_string(k));
        // Ten and nine headers against the eight and six that a table holds. The surplus texts
        // have to be read past, or the second list would start in the wrong place.
        w.Int32(10);
        for (int k = 0; k < 10; ++k)
            w.AnsiText("g" + std::to_string(k));
        w.Int32(9);
        for (int k = 0; k < 9; ++k)
            w.AnsiText("k" + std::to_string(k));
        StreamEndRecord(s);
        TXomPinakas columns;
        // Added to the two starting columns, so code 7 is expected at index 2.
        columns.NewSthlh(-1, 7);
        SaveKeyedList(columns.XomSthles, s);
    });
    auto r = file.Read("S_XomPin0");
    TXomPinakas t;
    ASSERT_TRUE(t.LoadFromStream(*r.Stream));
    EXPECT_EQ(t.DefHeaders[0], "g0");
    EXPECT_EQ(t.DefHeaders[7], "g7");
    EXPECT_EQ(t.KinGHeaders[0], "k0");
    EXPECT_EQ(t.KinGHeaders[5], "k5");
    EXPECT_FALSE(t.MeEfMhkh);
    EXPECT_EQ(t.Yposthlh[19], "x29");
    ASSERT_EQ(t.XomSthles.Count(), 3);
    EXPECT_EQ(t.XomSthlh(2)->sCode, 7);
}

TEST(XomPinakasRecord, AHeaderCountBeyondTheBytesLeftOrAShortListKeepsEarlierHeaders)
{
    TBlockFile file;
    file.Write("S_XomPin0", [&](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Int32(0);
        w.AnsiText("T");
        w.Bool(true);
        w.Bool(true);
        for (int k = 0; k < 30; ++k)
            w.AnsiText("x");
        // Three headers for a list of eight: the first three are replaced and the rest keep their
        // texts.
        w.Int32(3);
        for (int k = 0; k < 3; ++k)
            w.AnsiText("g");
        // A count of two billion with no text behind it. Loading has to notice that the record
        // can't hold so many, leave this list alone and still go on to the columns.
        w.Int32(2000000000);
        StreamEndRecord(s);
        SaveKeyedList(TXomPinakas().XomSthles, s);
    });
    auto r = file.Read("S_XomPin0");
    TXomPinakas t;
    // Taken before loading, so that the checks compare with what the table held beforehand.
    const std::string total = t.DefHeaders[7], main = t.KinGHeaders[0];
    ASSERT_TRUE(t.LoadFromStream(*r.Stream));
    EXPECT_EQ(t.DefHeaders[2], "g");
    EXPECT_EQ(t.DefHeaders[7], total);
    EXPECT_EQ(t.KinGHeaders[0], main);
    EXPECT_EQ(t.XomSthles.Count(), 2);
}

TEST(XomPinakasRecord, ABlockWithoutItsColumnListKeepsTheTableAsItWas)
{
    TBlockFile file;
    file.Write("S_XomPin0", [&](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        // The record breaks off after the id and the title, and no column list follows. Both
        // fields are readable, so the test shows that loading doesn't put them into the table
        // before the whole block has proved good.
        w.Int32(4);
        w.AnsiText("damaged");
        StreamEndRecord(s);
    });
    auto r = file.Read("S_XomPin0");
    TXomPinakas t;
    EXPECT_FALSE(t.LoadFromStream(*r.Stream));
    EXPECT_EQ(t.id, 0);
    EXPECT_EQ(t.Titlos, "ΠΙΝΑΚΑΣ ΧΩΜΑΤΙΣΜΩΝ");
    EXPECT_EQ(t.XomSthles.Count(), 2);
}

TEST(XomPinakasRecord, AColumnListOfAnotherClassKeepsTheTableAsItWas)
{
    TBlockFile file;
    file.Write("S_XomPin0", [&](TRecordStream& s) {
        TXomPinakas other;
        other.Titlos = "other";
        other.SaveToStream(s);
    });
    // The same record with its column list renamed: the catalogue's own
    // column class is not a table column.
    std::string bytes = file.Bytes("S_XomPin0");
    const size_t at = bytes.find("TXomSthlhItem");
    ASSERT_NE(at, std::string::npos);
    // Both class names have 13 characters, so the lengths stored in the block still fit and the
    // class name is the single difference.
    bytes.replace(at, 13, "TYposthlhItem");
    TBlockFile renamed;
    // The altered bytes are written as a raw block into a new container. The block is closed
    // before the container, and the container before it is opened for reading.
    auto container = TKesFile::Rewrite(renamed.Path());
    {
        TBlockStream b = TBlockStream::CreateNew(*container, "S_XomPin0");
        b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        b.Close();
    }
    container->Close();
    auto r = TKesFile::CreateRead(renamed.Path());
    TXomPinakas t;
    // With a third column the count tells a table left alone, 3, from one set back to its
    // defaults, 2.
    t.NewSthlh(-1, 9);
    // Load returns no result to test here; the failure is seen in the container's Corrupt flag.
    t.Load(*r, "S_XomPin0");
    EXPECT_TRUE(r->Corrupt());
    EXPECT_EQ(t.Titlos, "ΠΙΝΑΚΑΣ ΧΩΜΑΤΙΣΜΩΝ");
    EXPECT_EQ(t.XomSthles.Count(), 3);
}

TEST(XomPinakasRecord, TablesZeroAndTenOfASetAreBothFoundWhenTheSetLoads)
{
    testing::TempFolder folder;
    const auto path = folder.Path / "p.qzw";
    TSec set;
    const std::string d = set.SecDescriptor();
    {
        auto container = TKesFile::Rewrite(path);
        TXomPinakes tables(&set);
        TXomPinakas* a = tables.NewPinakas();
        TXomPinakas* b = tables.NewPinakas();
        // The first table keeps the id 0 it was given. An id of two digits makes the entry names
        // _XomPin0 and _XomPin10, with a gap between them, so a search that reads one digit or
        // stops at the first missing id would lose the second table.
        b->id = 10;
        b->Titlos = "ten";
        a->Titlos = "zero";
        tables.Save(*container, d);
        container->Close();
    }
    auto container = TKesFile::CreateRead(path);
    EXPECT_GE(container->FindEntry(d + "_XomPin0"), 0);
    EXPECT_GE(container->FindEntry(d + "_XomPin10"), 0);
    TXomPinakes back(&set);
    back.Load(*container, d);
    ASSERT_EQ(back.Count(), 2);
    // Compared as a set, because the order in which the tables are loaded is not part of the test.
    std::set<std::string> titles{back.Item(0)->Titlos, back.Item(1)->Titlos};
    EXPECT_EQ(titles, (std::set<std::string>{"zero", "ten"}));
    // One more than the highest id loaded, not the number of tables, so a new table can't take the
    // name of a stored one.
    EXPECT_EQ(back.NextId, 11);
    EXPECT_EQ(back.NewPinakas()->id, 11);

    // A set without tables gets one with defaults.
    TXomPinakes none(&set);
    // No entry begins with this descriptor, so the list makes a table itself.
    none.Load(*container, "Other");
    ASSERT_EQ(none.Count(), 1);
    EXPECT_EQ(none.Item(0)->XomSthles.Count(), 2);
}

TEST(XomPinakasSettings, DefaultTextsComeBackAndBothSurplusHeadersStayApart)
{
    testing::TempFolder folder;
    TXomPinakas t;
    t.Titlos = "Τίτλος";
    t.TitloiL[2] = "αριστερά";
    t.TitloiR[3] = "δεξιά";
    t.DefHeaders[xhTotal] = "Σύνολα";
    // The two surplus headers get different texts; stored under one key, the later would overwrite
    // the earlier and one of the checks below would fail.
    t.KinGHeaders[xkSurplusPlus] = "Πλεόνασμα\\+";
    t.KinGHeaders[xkSurplusMinus] = "Πλεόνασμα\\-";
    // Titles and headers are saved by separate calls into the same folder, and Defaults reads both
    // back in one.
    t.SaveDefaultTitles(folder.Path);
    t.SaveDefaultHeaders(folder.Path);
    TXomPinakas back;
    back.Defaults(folder.Path);
    EXPECT_EQ(back.Titlos, "Τίτλος");
    EXPECT_EQ(back.TitloiL[2], "αριστερά");
    EXPECT_EQ(back.TitloiR[3], "δεξιά");
    // A title that was not changed comes back with its built-in text.
    EXPECT_EQ(back.TitloiR[0], "1η Γραμμή Δεξιά");
    EXPECT_EQ(back.DefHeaders[xhTotal], "Σύνολα");
    EXPECT_EQ(back.KinGHeaders[xkSurplusPlus], "Πλεόνασμα\\+");
    EXPECT_EQ(back.KinGHeaders[xkSurplusMinus], "Πλεόνασμα\\-");
}

TEST(XomPinakasSettings, AnOlderFileWithTheSharedSurplusKeyGivesItToBothAndPelvoIniIsTheFallback)
{
    testing::TempFolder folder;
    // One Surplus key, with no separate entries for plus and minus. The stream is a temporary, so
    // the file is written out and closed at the end of this statement, before Defaults looks for
    // it.
    std::ofstream(folder.Path / "Pelvo.ini", std::ios::binary)
        << "[CSECTIONS Table KGaion Headers]\r\nSurplus=Old\r\n[CSECTIONS Table Titles]\r\nmaintitle=Παλιός\r\n";
    TXomPinakas t;
    t.Defaults(folder.Path);
    EXPECT_EQ(t.KinGHeaders[xkSurplusPlus], "Old");
    EXPECT_EQ(t.KinGHeaders[xkSurplusMinus], "Old");
    EXPECT_EQ(t.Titlos, "Παλιός");
    // The file has no entry for this header, so the built-in text stays. The maintitle key belongs
    // to the titles section and sets Titlos, not this header.
    EXPECT_EQ(t.KinGHeaders[xkMainTitle], "Κίνηση Γαιών");
}

}  // namespace
}  // namespace vialtro
