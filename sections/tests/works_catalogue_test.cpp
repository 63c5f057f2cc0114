// The earthwork catalogue: its built-in contents and how they are kept on
// every load, lookups that never fail, new codes, upkeep, and the stored
// record with its golden bytes and its reader's guards.
#include "sections/works_catalogue.h"
#include "sections/default_works.h"

#include "core/tests/test_folders.h"
#include "core/case_fold.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "document/translation_file.h"
#include "core/translate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

// A project file in a fresh folder of its own, removed with it.
struct TTempFile {
    vialtro::testing::TempFolder Folder;
    // Path is initialised from Folder, so Folder has to stay declared before it.
    fs::path Path = Folder.Path / "catalogue.qzw";
};

// Block names are built from this prefix; the catalogue's block becomes "Sec7_TypErgasies".
const char* const Descriptor = "Sec7";

// The bytes of the catalogue's block after a save.
std::string SavedBytes(TErgasies& catalogue, const fs::path& file)
{
    {
        // The writing container is closed and destroyed before the same file is opened for
        // reading. The catalogue is not const because Save empties its CalcOrderOld list.
        auto container = TKesFile::Rewrite(file);
        catalogue.Save(*container, Descriptor);
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    // Reads the whole block as raw bytes, so comparisons also cover list headers and record
    // framing, not just field values.
    TBlockStream b(*container, ErgasiesBlockName(Descriptor));
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// A catalogue loaded from the file as a section set loads it.
std::unique_ptr<TErgasies> Loaded(const fs::path& file)
{
    // Defaults() is deliberately not called here: built-in items found in the result were stored
    // in the file or added by Load itself.
    auto catalogue = std::make_unique<TErgasies>();
    auto container = TKesFile::CreateRead(file);
    catalogue->Load(*container, Descriptor);
    return catalogue;
}

// The catalogue's block written by hand.
void WriteCatalogueBlock(const fs::path& file, const std::function<void(TRecordStream&)>& write)
{
    auto container = TKesFile::Rewrite(file);
    // Goes around TErgasies::Save, so a test can write lists in a wrong order, with wrong classes
    // or false counts. The record stream is closed before the container that holds it.
    TRecordStream s = TRecordStream::CreateNew(*container, ErgasiesBlockName(Descriptor));
    write(s);
    s.Close();
    container->Close();
}

std::unique_ptr<TErgasies> NewCatalogue()
{
    auto c = std::make_unique<TErgasies>();
    c->Defaults();
    return c;
}

std::vector<int32_t> OrderCodes(const TErgasies& c)
{
    // Lists the family codes in the sequence of CalcOrder, so a whole calculation order can be
    // compared in one assertion.
    std::vector<int32_t> codes;
    for (const TOrderItem& o : c.CalcOrder)
        codes.push_back(o.fCode);
    return codes;
}

// A list header as the catalogue writes it: integer keys, the default
// tolerance.
void WriteKeyedListHeader(TStream& St, int32_t count, std::string_view className)
{
    WriteKeyListHeader(St, ktInteger, DefaultKeyEpsilon, count, className);
}

}  // namespace

TEST(WorksCatalogueDefaults, NewCatalogueHoldsEveryBuiltInItem)
{
    auto c = NewCatalogue();
    EXPECT_EQ(c->Families.Count(), 29);
    EXPECT_EQ(c->Ergasies.Count(), 39);
    EXPECT_EQ(c->Sthles.Count(), 26);
    // Family 2 is absent on a first run: its order is -1000, which keeps it out of CalcOrder until
    // the defaults run again.
    const std::vector<int32_t> order = {3, 4, 17, 12, 16, 1, 15, 20, 21, 22, 18,
                                        6, 13, 23, 9, 10, 11, 5, 8, 14, -6, 19};
    EXPECT_EQ(OrderCodes(*c), order);
    // Orders count from 1, so the entry at index 20, family -6, has order 21.
    EXPECT_EQ(c->CalcOrder[20].Order, 21);
    EXPECT_EQ(c->Family(2).CalcOrder, -1000);
    for (const auto& f : c->Families)
        EXPECT_TRUE(f->Master()) << f->fCode();
    for (const auto& e : c->Ergasies)
        EXPECT_TRUE(e->Master()) << e->eCode();

    // A few settings of the tables.
    const TFamilyItem& f6 = c->Family(6);
    EXPECT_EQ(f6.ShapedByfCode, 8);
    ASSERT_EQ(f6.SplitTomes.Count(), 2);
    EXPECT_EQ(f6.SplitTomes.Item(1)->Code, 16);
    EXPECT_EQ(c->Family(22).BoundaryfCode, 0);
    EXPECT_EQ(c->Family(16).FTScope, -1);
    EXPECT_EQ(c->Family(19).CalcPerRoad, FamilyCompCalcWay::fcwNone);
    EXPECT_EQ(c->Family(1).CalcPerRoad, FamilyCompCalcWay::fcwPerRoad);
    const TErgasiaItem& e2 = c->Ergasia(2);
    EXPECT_EQ(e2.eCodePlus(), 2);
    EXPECT_EQ(e2.eCodeMinus(), 1);
    EXPECT_EQ(e2.Color, 16711680);
    EXPECT_EQ(c->Ergasia(3).LType, 2);
    EXPECT_FALSE(c->Ergasia(3).PrintCoords);
    EXPECT_FALSE(c->Ergasia(-6).Visible);
    EXPECT_TRUE(c->Ergasia(-6).PrintCoords);
    EXPECT_EQ(c->GetSCode(31, 0), 20);
    EXPECT_EQ(c->Ergasia(8).Name, "N.Jersey");
    const TSthlhItem& s21 = c->Sthlh(21);
    EXPECT_EQ(s21.XomatName1, "ΠΤΠ Α265");
    EXPECT_EQ(s21.XomatName2, "Ασφ. Κυκλοφορίας");
    EXPECT_FALSE(s21.YpomnhmaShow);
    ASSERT_EQ(c->Sthlh(17).Yposthles.Count(), 1);
    EXPECT_EQ(c->Sthlh(17).Yposthles.Item(0)->ypCode, 5);
    EXPECT_EQ(c->Sthlh(2).SynPlin, 1);
}

// A Greek word: a Greek letter, the ones that stand as symbols in every
// language (Δ, ε) aside.
bool HasGreekWord(const std::string& Text)
{
    // Letters in this set pass when they stand alone. Capitals that look like Latin ones, such as
    // the Greek Α, are not in it, so even a single one counts as Greek.
    const std::u32string symbols = U"ΓΔΘΛΞΠΣΦΨΩαβγδεζηθλμξπρσςτφψω";
    std::u32string t;
    for (size_t i = 0; i < Text.size();) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        // The lead byte gives the length of the UTF-8 sequence, and the mask below keeps its
        // payload bits. For Δ, bytes CE 94, n is 2 and the mask 0x1F: 0x0E shifted by 6 and joined
        // with 0x14 gives U+0394.
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t u = n == 1 ? c : c & (0x7F >> n);
        // The second condition stops at the end of the text, so a sequence cut short does not read
        // past it.
        for (int k = 1; k < n && i + k < Text.size(); ++k)
            u = (u << 6) | (static_cast<unsigned char>(Text[i + k]) & 0x3F);
        t += u;
        i += n;
    }
    // The two ranges are the Unicode blocks Greek and Coptic, and Greek Extended with its accented
    // forms.
    const auto greek = [](char32_t u) { return (u >= 0x370 && u <= 0x3FF) || (u >= 0x1F00 && u <= 0x1FFF); };
    // A symbol letter still counts as part of a word when a neighbour is Greek: "Δx" passes, "ΔΕ"
    // does not. The index checks keep the neighbours inside the text.
    for (size_t i = 0; i < t.size(); ++i)
        if (greek(t[i]) && (symbols.find(t[i]) == std::u32string::npos || (i > 0 && greek(t[i - 1])) ||
                            (i + 1 < t.size() && greek(t[i + 1]))))
            return true;
    return false;
}

// 70 of the 82 built-in names had no English entry: the catalogue manager,
// the work boxes and the status bar ("TOIX Τοιχίο") showed them in Greek.
TEST(WorksCatalogueDefaults, InEnglishEveryBuiltInNameIsEnglish)
{
    const TTranslationFile table =
        ReadTranslationFile(fs::path(VIALTRO_TEST_DATA) / ".." / ".." / ".." / "resources" / "i18n" / "i18n.txt");
    // Translations are shared by the whole process, so later tests would see English names if they
    // were not released.
    SetTranslations(table.Entries, table.Present);
    SetTranslationLanguages("EL", "EN");
    // The destructor releases the translations on each way out of the test, including an
    // exception, so the Greek names other tests expect come back.
    struct TGreekAgain {
        ~TGreekAgain() { FreeTranslations(); }
    } greekAgain;
    // Names are plain strings filled in by Defaults(), so the catalogue is made after the language
    // has been set.
    auto c = NewCatalogue();
    for (const auto& f : c->Families)
        EXPECT_FALSE(HasGreekWord(f->Name)) << "family " << f->fCode() << " \"" << f->Name << "\"";
    for (const auto& e : c->Ergasies) {
        EXPECT_FALSE(HasGreekWord(e->Name)) << "work " << e->eCode() << " \"" << e->Name << "\"";
        EXPECT_FALSE(HasGreekWord(e->Layer)) << "work " << e->eCode() << " layer \"" << e->Layer << "\"";
    }
    for (const auto& s : c->Sthles)
        for (const std::string* text : {&s->Name, &s->XomatName1, &s->XomatName2})
            EXPECT_FALSE(HasGreekWord(*text)) << "column \"" << *text << "\"";
    EXPECT_EQ(c->Family(12).Name, "WALL");
    EXPECT_EQ(c->Ergasia(11).Name, "Wall");
    // The fallback catalogue of a set without its own answers in English too.
    EXPECT_EQ(DefaultSectionWorks().Ergasia(11).Name, "Wall");
    EXPECT_EQ(DefaultSectionWorks().Family(12).Name, "WALL");
}

TEST(WorksCatalogueDefaults, SecondRunRenumbersAndRestoresWithoutDuplicates)
{
    auto c = NewCatalogue();
    // Changes one field of a built-in family, one family name and one work name, to show which of
    // them a second run overwrites. Family settings and names go back to the table's, while a work
    // keeps the name the user gave it.
    c->Family(16).TargetJoinWay = 1;
    c->Family(4).Name = "Δική μου";
    c->Ergasia(5).Name = "Η βάση μου";
    c->DefaultFamilies();
    c->DefaultErgasies();
    c->DefaultStiles();

    EXPECT_EQ(c->Families.Count(), 29);
    EXPECT_EQ(c->Ergasies.Count(), 39);
    EXPECT_EQ(c->Sthles.Count(), 26);
    // On the second run family 2 takes order 1, and each family in the list below moves down one
    // place: family 3 goes from 1 to 2, family 14 from 20 to 21.
    EXPECT_EQ(c->Family(2).CalcOrder, 1);
    const std::vector<int32_t> shifted = {3, 4, 17, 12, 16, 1, 15, 20, 21, 22, 18, 6, 13, 23, 9, 10, 11, 5, 8, 14};
    for (size_t i = 0; i < shifted.size(); ++i)
        EXPECT_EQ(c->Family(shifted[i]).CalcOrder, static_cast<int32_t>(i) + 2) << shifted[i];
    // The negative family keeps the order 21 it had, so it now shares that number with family 14.
    EXPECT_EQ(c->Family(-6).CalcOrder, 21);
    EXPECT_EQ(c->Family(19).CalcOrder, 22);
    EXPECT_EQ(c->Family(16).TargetJoinWay, 3);
    EXPECT_EQ(c->Family(4).Name, "ΕΞΓ");
    EXPECT_EQ(c->Ergasia(5).Name, "Η βάση μου");
    EXPECT_EQ(c->CalcOrder.front().fCode, 2);
}

// A catalogue whose file gave a family the highest order there is: the
// default families ordered after it overflowed the order (found by the
// catalogue's fuzz target). The orders are numbered again first, and the
// defaults then order the built-in families as in any other catalogue.
TEST(WorksCatalogueDefaults, AStoredOrderAtTheTopOfTheRangeLeavesRoomForTheDefaults)
{
    auto c = NewCatalogue();
    // Orders at the very top of the range leave no number for a family placed after them, so
    // adding one would overflow a 32-bit integer.
    c->Family(3).CalcOrder = std::numeric_limits<int32_t>::max();
    c->Family(4).CalcOrder = std::numeric_limits<int32_t>::max() - 1;
    c->Family(12).CalcOrder = 7;
    c->DefaultFamilies();

    // The families of the built-in table come in the table's sequence, as in
    // every catalogue; the one family of a negative code keeps its own order.
    auto fresh = NewCatalogue();
    // The fresh catalogue also gets a second run, because the first leaves family 2 out of the
    // order and the two sequences would differ.
    fresh->DefaultFamilies();
    // Drops the negative codes from a copy of the list, so only the sequence of the other families
    // is compared.
    auto positive = [](std::vector<int32_t> codes) {
        codes.erase(std::remove_if(codes.begin(), codes.end(), [](int32_t code) { return code < 0; }), codes.end());
        return codes;
    };
    EXPECT_EQ(positive(OrderCodes(*c)), positive(OrderCodes(*fresh)));
    int32_t highest = 0;
    for (const auto& f : c->Families)
        highest = std::max(highest, f->CalcOrder);
    // With 29 families the limit is 58. It is loose on purpose: it shows that the huge stored
    // orders were replaced by small ones without fixing the exact numbers.
    EXPECT_LE(highest, 2 * c->Families.Count());
}

TEST(WorksCatalogueDefaults, DeletedWorkReturnsOnReload)
{
    TTempFile file;
    auto c = NewCatalogue();
    // Delete takes a position, not a code, so IndexOf translates the code 22 first.
    c->Ergasies.Delete(c->Ergasies.IndexOf(22));
    c->Ergasia(5).Name = "Άλλη";
    ASSERT_EQ(c->Ergasies.Count(), 38);
    SavedBytes(*c, file.Path);
    auto back = Loaded(file.Path);
    // Load runs the defaults over what it read: the missing work 22 is added again with its column
    // 21, while the renamed work 5 keeps its stored name.
    EXPECT_EQ(back->Ergasies.Count(), 39);
    EXPECT_EQ(back->Ergasia(22).Name, "Ασφαλτική Κυκλοφορίας");
    EXPECT_EQ(back->GetSCode(22, 0), 21);
    EXPECT_EQ(back->Ergasia(5).Name, "Άλλη");
}

TEST(WorksCatalogue, LookupOfMissingCodeAnswersBuiltInDefault)
{
    auto c = NewCatalogue();
    // A lookup returns a reference, so a missing code answers with the catalogue's own default
    // item. The same call leaves cErg pointing at the item it returned.
    TErgasiaItem& e = c->Ergasia(999);
    EXPECT_EQ(&e, &c->DefErg);
    EXPECT_EQ(c->cErg, &c->DefErg);
    EXPECT_EQ(e.Name, "Εργασία");
    EXPECT_EQ(e.eCode(), 0);
    EXPECT_EQ(e.Color, 11053224);
    EXPECT_FALSE(e.PrintLine);
    // The getters that take a family code go through the same lookup, so an unknown family gives
    // the default's values and moves cFam to DefFam.
    EXPECT_EQ(c->GetTargetTrimFunction(999), 0);
    EXPECT_EQ(c->GetTargetJoinWay(999), 1);
    EXPECT_EQ(c->cFam, &c->DefFam);
    EXPECT_EQ(c->Sthlh(999).Name, "Στήλη#Mass Table Column#");
    EXPECT_EQ(c->Sthlh(999).YpomnhmaOrder, 15);
    // The default's code cannot be changed.
    c->DefErg.SeteCode(5);
    EXPECT_EQ(c->DefErg.eCode(), 0);
}

TEST(WorksCatalogue, NewCodesStartAt101)
{
    auto c = NewCatalogue();
    EXPECT_EQ(c->NewErgasiaCode(), 101);
    EXPECT_EQ(c->NewFamilyCode(), 101);
    EXPECT_EQ(c->NewSthlhCode(), 101);
    auto e = std::make_unique<TErgasiaItem>();
    // Works are keyed by their code, so it is set before the item is added.
    e->SeteCode(150);
    ASSERT_GE(c->Ergasies.Add(std::move(e)), 0);
    // The new code is the highest one plus one, not the first gap: after 150 comes 151, though 101
    // is still free.
    EXPECT_EQ(c->NewErgasiaCode(), 151);
}

TEST(WorksCatalogue, DuplicateKeyIsRefused)
{
    auto c = NewCatalogue();
    auto e = std::make_unique<TErgasiaItem>();
    e->SeteCode(5);
    // Code 5 already belongs to a built-in work, so Add answers -1 and the count stays the same.
    EXPECT_EQ(c->Ergasies.Add(std::move(e)), -1);
    EXPECT_EQ(c->Ergasies.Count(), 39);
    TYposthlhList subs;
    // Position -1 appends code 1, and position 0 then puts code 2 in front of it. The third call
    // repeats code 1 and is refused, which leaves code 1 at index 1.
    EXPECT_EQ(subs.NewYposthlh(-1, 1), 0);
    EXPECT_EQ(subs.NewYposthlh(0, 2), 0);
    EXPECT_EQ(subs.NewYposthlh(7, 1), -1);
    EXPECT_EQ(subs.Item(1)->ypCode, 1);
}

TEST(WorksCatalogue, IntegrityDropsOnlyTheDeletedColumn)
{
    auto c = NewCatalogue();
    // Work 5 already counts towards column 5. Adding 21 and then 6 puts the column to be deleted
    // in the middle, so the test can see that the later factor keeps its pairing.
    c->Ergasia(5).AddFactor(21, 2.0);
    c->Ergasia(5).AddFactor(6, 0.5);
    c->Sthles.Delete(c->Sthles.IndexOf(21));
    // Deleting a column leaves the references to it in the works, and this call removes them. Work
    // 22 had only column 21 and ends with none; work 5 keeps 5 and 6, with 0.5 still beside 6.
    c->FixErgasiesIntegrity();
    EXPECT_EQ(c->GetSCount(22), 0);
    ASSERT_EQ(c->GetSCount(5), 2);
    EXPECT_EQ(c->GetSCode(5, 0), 5);
    EXPECT_EQ(c->GetSCode(5, 1), 6);
    EXPECT_EQ(c->GetSFactor(5, 1), 0.5);
    EXPECT_EQ(c->GetSCount(23), 1);
}

TEST(WorksCatalogue, NameLookups)
{
    auto c = NewCatalogue();
    // The long name is the family name followed by the work name. The family part does not have to
    // match: work 5 belongs to ΣΟ, yet ΤΕΧ finds it, and extra spaces are ignored.
    TErgasiaItem* base = c->ErgasiaByNameBig("ΤΕΧ  Βάση ");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->eCode(), 5);
    EXPECT_EQ(c->ErgasiaByNameBig("Βάση"), base);
    EXPECT_EQ(c->ErgasiaByName("n.jersey")->eCode(), 8);
    // Case is folded but the accent is written here: the capital Ά folds to the ά of the stored
    // name.
    EXPECT_EQ(c->ErgasiaByName("ΒΆΣΗ"), base);
    EXPECT_EQ(c->FamilyByName("σο")->fCode(), 6);
    EXPECT_EQ(c->ErgasiaByName("Καμία"), nullptr);
    EXPECT_EQ(c->Ergasia(5).NameBig(*c), "ΣΟ Βάση");
    // Setting a long name drops its first word and the spaces around the rest. The dropped word
    // does not change the family.
    c->Ergasia(5).SetNameBig("  ΧΧ   Νέα Βάση ");
    EXPECT_EQ(c->Ergasia(5).Name, "Νέα Βάση");
    EXPECT_EQ(c->ErgasiaByFamilyCount(6), 7);
    EXPECT_EQ(c->ErgasiaByFamilyCount(7), 0);
    // The index counts from 0 in the catalogue's own sequence, so with seven works in family 6 the
    // index 7 is the first that answers null.
    EXPECT_EQ(c->ErgasiaByFamily(6, 1)->eCode(), 22);
    EXPECT_EQ(c->ErgasiaByFamily(6, 7), nullptr);
}

TEST(WorksCatalogue, WorkChoices)
{
    auto c = NewCatalogue();
    // An empty family list means no filter by family. With the flag false, the works of negative
    // families are left out: 32 of the 39 remain.
    const TErgasiaChoices all = c->ErgasiesChoices(5, false, {});
    EXPECT_EQ(all.Entries.size(), 32u);
    for (const TErgasiaChoice& e : all.Entries)
        EXPECT_GE(e.Work->fCode(), 0) << e.Text;
    ASSERT_GE(all.Selected, 0);
    EXPECT_EQ(all.Entries[static_cast<size_t>(all.Selected)].Work->eCode(), 5);
    // Comparing neighbours is enough to prove the whole list sorted. The texts are folded first
    // because the order ignores case.
    for (size_t i = 1; i < all.Entries.size(); ++i)
        EXPECT_LE(FoldCase(all.Entries[i - 1].Text), FoldCase(all.Entries[i].Text));
    // A work not listed selects the last entry.
    const TErgasiaChoices some = c->ErgasiesChoices(999, false, {8, 7, 6});
    EXPECT_EQ(some.Entries.size(), 9u);
    // Nine entries give the last index 8, which is what an unknown code selects.
    EXPECT_EQ(some.Selected, 8);
    // Family 7 has no works, so the seven entries are the ones the flag adds: the 39 works less
    // the 32 listed without it.
    const TErgasiaChoices hidden = c->ErgasiesChoices(-6, true, {7});
    EXPECT_EQ(hidden.Entries.size(), 7u);
    EXPECT_EQ(hidden.Entries[static_cast<size_t>(hidden.Selected)].Work->eCode(), -6);
    // Without the flag nothing is listed, and the selection is -1 instead of an index into an
    // empty list.
    EXPECT_EQ(c->ErgasiesChoices(0, false, {7}).Selected, -1);
}

TEST(WorksCatalogue, SortForScreenNumbersWorksInFamily)
{
    auto c = NewCatalogue();
    // Fills each family's Ergs with its works sorted by name and numbers them in OrderInFamily.
    // ErgasiaByFamilyOrder depends on that numbering.
    c->SortFamiliesByName();
    TFamilyItem& f = c->Family(6);
    ASSERT_EQ(f.Ergs.size(), 7u);
    // By the case-folded characters: the accented "έ" comes before "α".
    EXPECT_EQ(f.Ergs[0]->Name, "Έρεισμα");
    EXPECT_EQ(f.Ergs[1]->Name, "Αντιολισθηρή");
    EXPECT_EQ(f.Ergs[2]->Name, "Ασφ. Προεπάλειψη");
    // This is the sorted sequence, where index 1 is work 4. ErgasiaByFamily(6, 1) follows the
    // catalogue's own sequence and gives work 22.
    EXPECT_EQ(c->ErgasiaByFamilyOrder(6, 1)->eCode(), 4);
    for (size_t i = 0; i < f.Ergs.size(); ++i)
        EXPECT_EQ(f.Ergs[i]->OrderInFamily, static_cast<int32_t>(i));
}

TEST(WorksCatalogue, CloneHoldsNoBuiltInItems)
{
    auto c = NewCatalogue();
    auto copy = c->Clone();
    // The current-item pointer has to lead to the copy's own default. A pointer taken over from
    // the source would dangle once the source is destroyed.
    EXPECT_EQ(copy->cErg, &copy->DefErg);
    EXPECT_EQ(copy->Families.Count(), 29);
    EXPECT_EQ(copy->Ergasies.Count(), 39);
    EXPECT_EQ(copy->Sthles.Count(), 26);
    // The items are copied with their contents, but the built-in mark is not carried over.
    EXPECT_FALSE(copy->Family(6).Master());
    EXPECT_FALSE(copy->Ergasia(5).Master());
    EXPECT_EQ(copy->Family(6).SplitTomes.Count(), 2);
    EXPECT_EQ(copy->Sthlh(1).Yposthles.ClassName, "TCodeItem");
    EXPECT_EQ(OrderCodes(*copy), OrderCodes(*c));
}

TEST(WorksCatalogue, CompositeFix)
{
    auto c = NewCatalogue();
    c->FixErgasiesComposite();
    EXPECT_EQ(c->Family(3).TargetJoinWay, 4);
    EXPECT_EQ(c->Family(3).TargetTrimFunction, 0);
    for (int32_t f : {3, 1, 13})
        EXPECT_EQ(c->Family(f).LTScope, -1) << f;
    // Family 4 ends with 1, which shows that the scope of -1 is not given to all families alike.
    EXPECT_EQ(c->Family(4).LTScope, 1);
}

TEST(WorksCatalogue, OldCalcOrderCodeNamingNoFamilyIsSkipped)
{
    auto c = NewCatalogue();
    // The position in the old list becomes the order. The unknown 999 still uses up its place, so
    // family 4 gets 1 and family 3 gets 3, not 2.
    for (int32_t code : {4, 999, 3})
        c->CalcOrderOld.AddCode(code);
    c->ConvertCalcOrderOldToNew();
    EXPECT_EQ(c->Family(4).CalcOrder, 1);
    EXPECT_EQ(c->Family(3).CalcOrder, 3);
    // A lookup of 999 would answer with DefFam, so an order written without checking would land in
    // the shared default.
    EXPECT_EQ(c->DefFam.CalcOrder, -1000);
    EXPECT_TRUE(c->CalcOrderOld.Empty());
}

TEST(WorksCatalogueRecord, BlockHoldsFourListsInOrder)
{
    TTempFile file;
    auto c = NewCatalogue();
    // Gives the old order list an entry, so the test can tell that Save empties it: the first
    // header read back has count 0 and no class name.
    c->CalcOrderOld.AddCode(3);
    SavedBytes(*c, file.Path);
    EXPECT_TRUE(c->CalcOrderOld.Empty());
    auto container = TKesFile::CreateRead(file.Path);
    ASSERT_GE(container->FindEntry("Sec7_TypErgasies"), 0);
    TRecordStream s(*container, "Sec7_TypErgasies");
    const std::vector<std::pair<int32_t, std::string>> lists = {
        {0, ""}, {29, "TFamilyItem"}, {39, "TErgasiaItem"}, {26, "TSthlhItem"}};
    for (const auto& [count, cls] : lists) {
        RKeyListHeader h;
        // A header that cannot be read ends the test, because everything after it would be read
        // from the wrong place.
        ASSERT_TRUE(ReadKeyListHeader(s, h));
        EXPECT_EQ(h.KeyType, 0);
        EXPECT_EQ(h.Count, count);
        EXPECT_EQ(h.ClassName, cls);
        // The items have to be passed over in full, since the next list's header starts right
        // after the last of them.
        EXPECT_TRUE(SkipKeyedItems(s, h.ClassName, h.Count));
    }
    // A negative answer means no record is left, so nothing follows the fourth list.
    EXPECT_LT(StreamReadRecord(s), 0);
}

TEST(WorksCatalogueRecord, GoldenBytesAndSaveLoadSaveIdentical)
{
    TTempFile file;
    auto c = NewCatalogue();
    const std::string bytes = SavedBytes(*c, file.Path);
    const auto golden = fs::path(VIALTRO_TEST_DATA) / "default_catalogue.bin";
    // When the golden file is missing it is written from the present output, but the run still
    // fails, so a new reference cannot be accepted unnoticed. After a deliberate change of the
    // format, deleting the file and running twice renews it.
    if (!fs::exists(golden)) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_EQ(bytes, vialtro::testing::ReadFile(golden));

    // A load completes and renumbers the built-in families once; from then
    // on a save and a load change nothing.
    auto back = Loaded(file.Path);
    TTempFile again;
    // The second save is compared with this one and not with the first bytes, because loading runs
    // the defaults again and gives family 2 the order 1.
    const std::string loaded = SavedBytes(*back, again.Path);
    auto backAgain = Loaded(again.Path);
    TTempFile third;
    EXPECT_EQ(SavedBytes(*backAgain, third.Path), loaded);
}

TEST(WorksCatalogueRecord, EveryStoredFieldComesBack)
{
    TTempFile file;
    auto c = NewCatalogue();
    auto f = std::make_unique<TFamilyItem>();
    f->SetfCode(101);
    f->Name = "Δική";
    // This value is expected to come back as fcwNone, so the field is not kept for a family of the
    // user's own. Family 1 has fcwPerRoad after loading because the defaults set it.
    f->CalcPerRoad = FamilyCompCalcWay::fcwCommon;
    f->TargetfCode = -2;
    f->TargetTrimFunction = 2;
    f->TargetJoinWay = 6;
    f->SortBy = 1;
    f->TSSide = 2;
    f->FTSOrder = 3;
    f->LTSOrder = 0;
    f->FTScope = 7;
    f->LTScope = -1;
    f->ShapedByfCode = 9;
    f->Expanded = true;
    f->BoundaryfCode = 0;
    f->ScreenOrder = 5;
    // Both code lists get one entry with a different code, so a reader that swapped them would be
    // noticed: GetVTCode reads this list and GetSTCode the split one.
    f->InValidTomes.AddCode(4);
    f->SplitTomes.AddCode(6);
    c->Families.Add(std::move(f));
    TErgasiaItem& e = c->Ergasia(5);
    e.Invert = true;
    e.LWidth = 25;
    e.Layer = "Στρώση";
    e.SeteCodeMinus(7);
    c->Sthlh(3).XomatName2 = "Δεύτερη";
    c->Sthlh(3).Expanded = true;
    SavedBytes(*c, file.Path);

    auto back = Loaded(file.Path);
    const TFamilyItem& g = back->Family(101);
    EXPECT_EQ(g.Name, "Δική");
    EXPECT_EQ(g.CalcPerRoad, FamilyCompCalcWay::fcwNone);
    EXPECT_EQ(g.TargetfCode, -2);
    EXPECT_EQ(g.TargetTrimFunction, 2);
    EXPECT_EQ(g.TargetJoinWay, 6);
    EXPECT_EQ(g.SortBy, 1);
    EXPECT_EQ(g.TSSide, 2);
    EXPECT_EQ(g.FTSOrder, 3);
    EXPECT_EQ(g.LTSOrder, 0);
    EXPECT_EQ(g.FTScope, 7);
    EXPECT_EQ(g.LTScope, -1);
    EXPECT_EQ(g.ShapedByfCode, 9);
    EXPECT_TRUE(g.Expanded);
    EXPECT_EQ(g.BoundaryfCode, 0);
    EXPECT_EQ(g.ScreenOrder, 5);
    EXPECT_EQ(back->GetVTCode(101, 0), 4);
    EXPECT_EQ(back->GetSTCode(101, 0), 6);
    // The built-in mark depends on the table, not on having been stored: after the same load
    // family 6 has it and family 101 does not.
    EXPECT_FALSE(g.Master());
    EXPECT_TRUE(back->Family(6).Master());
    EXPECT_EQ(back->Family(1).CalcPerRoad, FamilyCompCalcWay::fcwPerRoad);
    const TErgasiaItem& h = back->Ergasia(5);
    EXPECT_TRUE(h.Invert);
    EXPECT_EQ(h.LWidth, 25);
    EXPECT_EQ(h.Layer, "Στρώση");
    EXPECT_EQ(h.eCodeMinus(), 7);
    EXPECT_EQ(back->Sthlh(3).XomatName2, "Δεύτερη");
    EXPECT_TRUE(back->Sthlh(3).Expanded);
    EXPECT_EQ(back->Sthlh(3).Yposthles.Count(), 2);
}

TEST(WorksCatalogueRecord, MissingRecordReadsNothing)
{
    TTempFile file;
    {
        // Makes a valid container with no catalogue block in it.
        auto container = TKesFile::Rewrite(file.Path);
        container->Close();
    }
    auto back = Loaded(file.Path);
    // Without a block Load does not add the built-in items either, so the catalogue stays empty
    // and the caller has to deal with that.
    EXPECT_EQ(back->Families.Count(), 0);
    EXPECT_EQ(back->Ergasies.Count(), 0);
}

// A list whose header names a class other than the one expected for it is
// passed over: its items are never read as the expected class.
TEST(WorksCatalogueRecord, ReaderAcceptsOnlyTheExpectedClassPerList)
{
    TTempFile file;
    auto source = NewCatalogue();
    WriteCatalogueBlock(file.Path, [&](TRecordStream& s) {
        SaveKeyedList(source->CalcOrderOld, s);
        // The works where the families belong, then the works again.
        WriteKeyedListHeader(s, 2, "TErgasiaItem");
        source->Ergasia(5).SaveToStream(s);
        source->Ergasia(6).SaveToStream(s);
        WriteKeyedListHeader(s, 1, "TErgasiaItem");
        source->Ergasia(5).SaveToStream(s);
        // Columns whose sub-columns are code items.
        TSthlhItem column;
        column.sCode = 40;
        column.Yposthles.ClassName = "TCodeItem";
        column.Yposthles.NewYposthlh(-1, 3);
        WriteKeyedListHeader(s, 1, "TSthlhItem");
        column.SaveToStream(s);
    });
    TErgasies c;
    auto container = TKesFile::CreateRead(file.Path);
    TRecordStream s(*container, ErgasiesBlockName(Descriptor));
    // LoadFromStream is called directly because Load would add the built-in items and hide what
    // was read. A known class in the wrong place is skipped and does not count as a failure.
    EXPECT_TRUE(c.LoadFromStream(s));
    EXPECT_EQ(c.Families.Count(), 0);
    ASSERT_EQ(c.Ergasies.Count(), 1);
    EXPECT_EQ(c.Ergasies.Item(0)->eCode(), 5);
    ASSERT_EQ(c.Sthles.Count(), 1);
    ASSERT_EQ(c.Sthles.Item(0)->Yposthles.Count(), 1);
    EXPECT_EQ(c.Sthles.Item(0)->Yposthles.Item(0)->ypCode, 3);
    // The class name stored with the sub-columns comes back with them, and CodeItems() reports it.
    EXPECT_TRUE(c.Sthles.Item(0)->Yposthles.CodeItems());
}

TEST(WorksCatalogueRecord, UnknownClassEndsTheReadingAndKeepsWhatWasRead)
{
    TTempFile file;
    auto source = NewCatalogue();
    WriteCatalogueBlock(file.Path, [&](TRecordStream& s) {
        SaveKeyedList(source->CalcOrderOld, s);
        SaveKeyedList(source->Families, s);
        // Items of a class the reader does not know cannot be skipped, because their length is
        // unknown. Reading has to stop here, and the two bytes stand for contents it cannot
        // interpret.
        WriteKeyedListHeader(s, 3, "TSomethingElse");
        s.Write("\x01\x02", 2);
    });
    auto container = TKesFile::CreateRead(file.Path);
    TErgasies c;
    TRecordStream s(*container, ErgasiesBlockName(Descriptor));
    // The result is false, yet the 29 families read before the unknown list stay in the catalogue.
    // A caller must not take false to mean that nothing was loaded.
    EXPECT_FALSE(c.LoadFromStream(s));
    EXPECT_EQ(c.Families.Count(), 29);
    EXPECT_EQ(c.Ergasies.Count(), 0);
}

TEST(WorksCatalogueRecord, DamagedFieldsAreGuarded)
{
    TTempFile file;
    WriteCatalogueBlock(file.Path, [&](TRecordStream& s) {
        WriteKeyedListHeader(s, 0, "");
        // A negative count is taken as an empty list. The reader goes straight on to the next
        // header, as the work read below shows.
        WriteKeyedListHeader(s, -5, "TFamilyItem");
        // A count far beyond the records that follow.
        WriteKeyedListHeader(s, 1000000, "TErgasiaItem");
        TErgasiaItem e;
        e.SeteCode(40);
        // A line type of 0 is below the lowest accepted value and is read back as 1.
        e.LType = 0;
        e.SaveToStream(s);
        e.SaveToStream(s);  // the same key again
    });
    auto container = TKesFile::CreateRead(file.Path);
    TErgasies c;
    TRecordStream s(*container, ErgasiesBlockName(Descriptor));
    // Two records follow where a million were announced, so reading runs out and reports failure.
    // The first is kept and the second, with the same key 40, is refused, which leaves one work.
    EXPECT_FALSE(c.LoadFromStream(s));
    ASSERT_EQ(c.Ergasies.Count(), 1);
    EXPECT_EQ(c.Ergasies.Item(0)->LType, 1);
}
