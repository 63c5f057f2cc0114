// The profile print job: its default styles, its stored block with the
// printer paper and the pages, and the pages' extent on the profile.
#include "profile/print/lektyp.h"

#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/tests/profile_test_support.h"
#include "profile/print/printing_page.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::profileprint::TPrintingPage;

namespace {

// Each test starts with a fresh profile and its print job. SavedBlock and LoadBlock pass the raw
// bytes of the job's block through one temporary container, so a test can compare what Save wrote
// or feed Load a record made by hand.
struct TJobFixture : ::testing::Test {
    TJobFixture()
    {
        // Registered before the profile is built, since Job() casts Lse->Printing to TLEktyp& and
        // that cast throws std::bad_cast if the profile holds another kind of job.
        RegisterProfilePrintJob();
        Lse = std::make_unique<TLse>();
        Lse->LseDescriptor = "Lse_7";
    }
    // The hook is static and outlives the fixture, so it is cleared here; a later test in the same
    // program would otherwise inherit it.
    ~TJobFixture() override { TLse::NewPrintJob = nullptr; }
    TLEktyp& Job() const { return dynamic_cast<TLEktyp&>(Lse->Printing); }

    // The job's block as Save writes it.
    std::string SavedBlock(const TLEktyp& job) const
    {
        {
            // The writer lives in its own scope, so it is closed and destroyed before the same
            // path is opened for reading.
            auto out = TKesFile::Rewrite(Temp.Path);
            job.Save(*out);
            out->Close();
        }
        auto in = TKesFile::CreateRead(Temp.Path);
        TBlockStream b(*in, job.BlockName());
        // Sized from the block itself, so the string holds the whole content and a size comparison
        // in a test counts every byte.
        std::string bytes(static_cast<size_t>(b.Size()), '\0');
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }
    // A container whose job block holds these bytes, read into job.
    bool LoadBlock(TLEktyp& job, const std::string& bytes) const
    {
        {
            auto out = TKesFile::Rewrite(Temp.Path);
            // Rewrite starts the container afresh, so this block is all it holds. The block is
            // closed before its container.
            TBlockStream b = TBlockStream::CreateNew(*out, job.BlockName());
            b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
            b.Close();
            out->Close();
        }
        auto in = TKesFile::CreateRead(Temp.Path);
        job.Load(*in);
        // Damage is reported through the container's Corrupt flag and not by an exception or a
        // result of Load, so it has to be read after Load.
        return !in->Corrupt();
    }

    vialtro::testing::TTempContainer Temp;
    std::unique_ptr<TLse> Lse;
};

// Codes in list order, so one comparison checks which styles exist, their order and that none
// appears twice.
std::vector<int> Codes(const TLineAxesList& list)
{
    std::vector<int> codes;
    for (size_t i = 0; i < list.Count(); ++i)
        codes.push_back(list.GetItem(static_cast<int64_t>(i))->code);
    return codes;
}

// A first record by hand: count, device, the three words, names, eleven
// int32 and the flag byte.
std::string HandRecord(int32_t count, const std::string& device, const uint8_t (&words)[12])
{
    vialtro::testing::TTempContainer t;
    return t.Write([&](TRecordStream& s) {
        TFieldWriter w(s);
        // The begin and end calls frame the fields as one record, whose int32 length comes before
        // the count.
        StreamBeginRecord(s);
        w.Int32(count);
        w.AnsiText(device);
        // Written raw, so a test can put any value into the upper half of each four-byte word.
        w.Bytes(words, 12);
        w.AnsiText("A3");
        w.AnsiText("");
        // The values run 1000, 2000 and so on to 11000. Each field gets its own number, so a field
        // read from the wrong place shows up.
        for (int32_t v = 1; v <= 11; ++v)
            w.Int32(v * 1000);
        w.Bool(true);
        StreamEndRecord(s);
    });
}

}  // namespace

TEST_F(TJobFixture, DefaultStylesComeInTheirOrderOnceAndTheTableLinesNameIsResetEveryCall)
{
    TLEktyp& job = Job();
    // Nothing has been called on the job yet, so construction alone must fill both lists. The
    // order is not numeric: 36 stands between 3 and 5, and 37 follows 8.
    EXPECT_EQ(Codes(job.DefAxes), (std::vector<int>{0, 1, 2, 3, 36, 5, 6, 7, 8, 37, 11, 12, 9, 10, 38}));
    EXPECT_EQ(Codes(job.DefPrints), (std::vector<int>{0, 1, 2, 3, 6, 4, 5, 34}));
    EXPECT_EQ(job.DefAxes.ByCode(37)->AxisOrder, 7);
    EXPECT_TRUE(job.DefAxes.ByCode(37)->PrintAxis);
    EXPECT_EQ(job.DefAxes.ByCode(3)->AxisDecs, 1);
    const TLineHeader& grid = *job.DefPrints.ByCode(4);
    EXPECT_EQ(grid.Color, 16579668);
    EXPECT_EQ(grid.LWidth, 1);
    EXPECT_DOUBLE_EQ(grid.AxisFontSize, 0.15);
    EXPECT_DOUBLE_EQ(job.DefPrints.ByCode(3)->AxisFontSize, 0.3);
    EXPECT_DOUBLE_EQ(job.DefPrints.ByCode(6)->AxisFontSize, 0.3);
    EXPECT_EQ(job.DefPrints.ByCode(34)->AxisDecs, 2);
    EXPECT_TRUE(job.DefPrints.ByCode(2)->AxisName.empty());
    EXPECT_EQ(job.DefPrints.ByCode(34)->Layer, job.DefPrints.ByCode(34)->AxisLayer);

    // Both names are overwritten to show the difference between them: a repeated call resets the
    // name of code 2 and leaves the stored name of code 3.
    job.DefPrints.ByCode(2)->Name = "stored";
    job.DefPrints.ByCode(3)->Name = "stored";
    job.DefAxesDefaults();
    job.DefPrintsDefaults();
    // The counts stay at 15 and 8, so calling the defaults again adds no second copy of a style.
    EXPECT_EQ(job.DefAxes.Count(), 15u);
    EXPECT_EQ(job.DefPrints.Count(), 8u);
    EXPECT_EQ(job.DefPrints.ByCode(2)->Name, TranslateText("Γραμμές πινάκων"));
    EXPECT_EQ(job.DefPrints.ByCode(3)->Name, "stored");
}

TEST_F(TJobFixture, ListsWithoutTheSuperelevationBandGetItPrintedAtOrderSeven)
{
    TLEktyp& job = Job();
    // An emptied list stands for one that lacks code 37; the defaults must add it with its order
    // and its print flag.
    job.DefAxes.Clear();
    job.DefAxesDefaults();
    ASSERT_NE(job.DefAxes.ByCode(37), nullptr);
    EXPECT_EQ(job.DefAxes.ByCode(37)->AxisOrder, 7);
    EXPECT_TRUE(job.DefAxes.ByCode(37)->PrintAxis);
}

TEST_F(TJobFixture, PrinterRecordAndPagesComeBackAsSaved)
{
    TLEktyp& job = Job();
    job.PrnRec.Device = "Plotter";
    job.PrnRec.Orientation = 2;
    job.PrnRec.Collate = 1;
    job.PrnRec.PaperSize = 9;
    job.PrnRec.PaperName = "A4";
    // Paper sizes are in thousandths of a millimetre and page sizes in centimetres: 420000 is 420
    // mm, which gives a page width of 42. The record is filled before the pages are made, because
    // a new page takes its size from it.
    job.PrnRec.W = 420000;
    job.PrnRec.H = 297000;
    job.PrnRec.ImageableArea = {1, 2, 3, 4};
    job.NarrowFlags = true;
    TPrintingPage* p = job.NewPrintingPage();
    EXPECT_EQ(p->Index, 0);
    EXPECT_DOUBLE_EQ(p->Width(), 42);
    EXPECT_DOUBLE_EQ(p->Height(), 29.7);
    p->SetXc(500);
    p->SetYc(100);
    p->AxisH = 95;
    EXPECT_EQ(job.NewPrintingPage()->Index, 1);
    const std::string bytes = SavedBlock(job);

    TLse other;
    other.LseDescriptor = "Lse_7";
    TLEktyp& back = dynamic_cast<TLEktyp&>(other.Printing);
    ASSERT_TRUE(LoadBlock(back, bytes));
    EXPECT_EQ(back.PrnRec.Orientation, 2);
    EXPECT_EQ(back.PrnRec.Collate, 1);
    EXPECT_EQ(back.PrnRec.PaperSize, 9);
    EXPECT_EQ(back.PrnRec.Device, "Plotter");
    EXPECT_EQ(back.PrnRec.ImageableArea.Right, 3);
    EXPECT_EQ(back.PrnRec.W, 420000);
    EXPECT_TRUE(back.NarrowFlags);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.PrintingPage(0)->Xc(), 500);
    EXPECT_EQ(back.PrintingPage(0)->AxisH, 95);
    // The position is not stored.
    EXPECT_EQ(back.PrintingPage(0)->Index, -1);
    // Two pages have the indices 0 and 1. An index equal to the count and a negative one both give
    // null.
    EXPECT_EQ(back.PrintingPage(2), nullptr);
    EXPECT_EQ(back.PrintingPage(-1), nullptr);
    // Saving the loaded job again must give the same bytes, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(SavedBlock(back), bytes);
}

TEST_F(TJobFixture, TwoPageRecordMatchesItsGoldenBytes)
{
    TLEktyp& job = Job();
    job.PrnRec.Device = "HP DesignJet";
    job.PrnRec.Orientation = 2;
    job.PrnRec.Collate = 1;
    job.PrnRec.PaperSize = 8;
    job.PrnRec.PaperName = "A3";
    job.PrnRec.PaperWidth = 2970;
    job.PrnRec.PaperLength = 4200;
    job.PrnRec.cX = 420000;
    job.PrnRec.cY = 297000;
    job.PrnRec.ImageableArea = {5000, 4000, 415000, 293000};
    job.PrnRec.Source = 1;
    job.PrnRec.W = 410000;
    job.PrnRec.H = 289000;
    // The two centres differ, so pages written in the wrong order would change the bytes.
    for (double x : {200.0, 600.0}) {
        TPrintingPage* p = job.NewPrintingPage();
        p->SetXc(x);
        p->SetYc(101.5);
        p->AxisH = 88.25;
    }
    const std::string bytes = SavedBlock(job);
    const std::string golden = std::string(VIALTRO_TEST_DATA) + "/two_page_print_record.bin";
    // Any value of the variable rewrites the golden file, and the comparison below then reads what
    // was just written. The temporary stream is closed at the end of its statement, before the
    // file is opened again.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << bytes;
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden;
    const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, want);
    // Count, device, words, names, eleven int32, flag; five doubles a page.
    const size_t first = 4 + 4 + (4 + 12) + 12 + (4 + 2) + 4 + 11 * 4 + 1;
    // The first record takes 91 bytes and each page 44, four for the length and forty for the
    // doubles, so the block has 91 + 2 * 44 = 179 bytes.
    EXPECT_EQ(bytes.size(), first + 2 * (4 + 5 * 8));
}

TEST_F(TJobFixture, StoredWordsAreReadByTheirLowHalvesAndLongDeviceNamesAreCut)
{
    // Orientation 2 with collate above it, collate 1 with paper 9 above it,
    // paper 9 with garbage above it.
    const uint8_t words[12] = {2, 0, 1, 0, 1, 0, 9, 0, 9, 0, 0xAB, 0xCD};
    TLEktyp& job = Job();
    ASSERT_TRUE(LoadBlock(job, HandRecord(0, std::string(300, 'd'), words)));
    // Read as a whole little-endian int32 the first word would be 65538; its low half alone is 2.
    EXPECT_EQ(job.PrnRec.Orientation, 2);
    EXPECT_EQ(job.PrnRec.Collate, 1);
    EXPECT_EQ(job.PrnRec.PaperSize, 9);
    EXPECT_EQ(job.PrnRec.Device, std::string(255, 'd'));
    // The last of the eleven numbers, 11 * 1000. It comes out right only if all 300 bytes of the
    // device name were consumed, although 255 are kept.
    EXPECT_EQ(job.PrnRec.H, 11000);
    EXPECT_TRUE(job.NarrowFlags);
}

TEST_F(TJobFixture, StoredPageCountZeroKeepsThePagesAndAMissingBlockChangesNothing)
{
    TLEktyp& job = Job();
    // This page exists before the load. A stored count of zero replaces the printer record but
    // must not clear the page list.
    job.NewPrintingPage()->SetXc(10);
    const uint8_t words[12] = {1, 0, 0, 0, 0, 0, 9, 0, 9, 0, 0, 0};
    ASSERT_TRUE(LoadBlock(job, HandRecord(0, "P", words)));
    EXPECT_EQ(job.Count(), 1);
    EXPECT_EQ(job.PrnRec.Device, "P");

    job.PrnRec.Device = "kept";
    {
        // A container with no block in it: Load finds nothing under the job's name and must leave
        // both the record and the pages alone.
        auto out = TKesFile::Rewrite(Temp.Path);
        out->Close();
    }
    auto in = TKesFile::CreateRead(Temp.Path);
    job.Load(*in);
    EXPECT_EQ(job.PrnRec.Device, "kept");
    EXPECT_EQ(job.Count(), 1);
}

TEST_F(TJobFixture, PageCountBeyondTheBytesLeftIsRefusedAsDamage)
{
    const uint8_t words[12] = {1, 0, 0, 0, 0, 0, 9, 0, 9, 0, 0, 0};
    TLEktyp& job = Job();
    // No page record follows the first one, so a count of a million cannot be met. The load must
    // fail without leaving any page behind.
    EXPECT_FALSE(LoadBlock(job, HandRecord(1000000, "P", words)));
    EXPECT_EQ(job.Count(), 0);
    // A negative count is damage too, not an empty list.
    EXPECT_FALSE(LoadBlock(job, HandRecord(-3, "P", words)));
    // A record cut inside its fields leaves the printer record as it was.
    job.PrnRec.Device = "kept";
    std::string cut = HandRecord(0, "P", words);
    // Length, count and the device "P" take 13 bytes, so a cut at 20 falls inside the three words.
    // The device name has been read in full by then, yet the job must keep its old one: the record
    // is taken over only when complete.
    cut.resize(20);
    EXPECT_FALSE(LoadBlock(job, cut));
    EXPECT_EQ(job.PrnRec.Device, "kept");
}

TEST_F(TJobFixture, AJobWithoutPagesWritesCountZeroAndNothingAfter)
{
    const std::string bytes = SavedBlock(Job());
    int32_t count = -1;
    // Checked first, because the copies below read the first eight bytes.
    ASSERT_GE(bytes.size(), 8u);
    // The count follows the four-byte record length, hence the offset of 4.
    std::memcpy(&count, bytes.data() + 4, 4);
    EXPECT_EQ(count, 0);
    int32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    // The block ends where its first record ends, so no page record follows.
    EXPECT_EQ(bytes.size(), 4u + static_cast<size_t>(length));
}

TEST_F(TJobFixture, PageSpansItsPaperAtThePrintScalesAndAnEdgeClickIsOutside)
{
    TLEktyp& job = Job();
    TPrintingPage* p = job.NewPrintingPage();
    p->SetWidth(42);
    p->SetHeight(29.7);
    p->SetXc(500);
    p->SetYc(100);
    // The width of 42 cm is 420 m at 1:1000, half of it on each side of the centre: 500 - 210 =
    // 290. Vertically 29.7 cm is 29.7 m at 1:100, so the lower edge lies at 100 - 14.85 = 85.15.
    EXPECT_DOUBLE_EQ(p->WX1(), 290);
    EXPECT_DOUBLE_EQ(p->WX2(), 710);
    EXPECT_NEAR(p->WY1(), 85.15, 1e-9);
    EXPECT_NEAR(p->WY2(), 114.85, 1e-9);
    // The limits are stored apart from the edges and take their values when recalculated.
    p->ReCalcLimits();
    EXPECT_DOUBLE_EQ(p->GetminX(), 290);
    EXPECT_NEAR(p->GetmaxY(), 114.85, 1e-9);
    TFloatData fd;
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_LT(p->DistFromItem(500, 100, fd), inf);
    // The first four points lie exactly on the edges and the last one well outside. All of them
    // count as a miss, which is an infinite distance.
    for (auto [x, y] : {std::pair{290.0, 100.0}, {710, 100}, {500, p->WY1()}, {500, p->WY2()}, {800, 100}})
        EXPECT_EQ(p->DistFromItem(x, y, fd), inf) << x << " " << y;
    // The page is not selected even by a point at its centre, where the distance above is finite.
    EXPECT_FALSE(p->SelectItemAt(500, 100));
    // The pages of every job are sized by the profile's own scales.
    job.PrintScaleX = 500;
    // The edges follow the job's scale without a new layout: 42 cm at 1:500 is 210 m, and 500 -
    // 105 = 395.
    EXPECT_DOUBLE_EQ(p->WX1(), 395);
}

TEST_F(TJobFixture, CentreMoveMarksLimitsStaleOnlyOnceThePageHasAWidth)
{
    TPrintingPage* p = Job().NewPrintingPage();
    p->SetWidth(Undefined);
    // Cleared by hand, so that a flag found set afterwards could only come from moving the centre.
    p->SetLimitsInvalidated(false);
    p->SetXc(5);
    EXPECT_FALSE(p->GetLimitsInvalidated());
    p->SetWidth(42);
    p->SetXc(6);
    EXPECT_TRUE(p->GetLimitsInvalidated());
    p->Translate(10, 3, 0);
    EXPECT_EQ(p->Xc(), 16);
    EXPECT_EQ(p->Yc(), Undefined + 3);
}

TEST_F(TJobFixture, DeletedPageLeavesTheJobAndUndoPutsItBack)
{
    TLEktyp& job = Job();
    TPrintingPage* p = job.NewPrintingPage();
    job.NewPrintingPage();
    // Ownership passes to the caller, so p stays valid while the page is outside the job.
    std::unique_ptr<TCloneable> taken = job.ExtractItem(p);
    ASSERT_EQ(taken.get(), p);
    EXPECT_EQ(job.Count(), 1);
    // A page that is no longer in the list gives null, not a second owner.
    EXPECT_EQ(job.ExtractItem(p), nullptr);
    EXPECT_EQ(job.AddItem(std::move(taken)), nullptr);
    EXPECT_EQ(job.Count(), 2);
    // The page was the first and comes back as the last: it is appended, not put back at its old
    // position.
    EXPECT_EQ(job.PrintingPage(1), p);
    auto clone = p->CloneObject();
    auto* copy = dynamic_cast<TPrintingPage*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Width(), p->Width());
    // The copy belongs to no job, so it has the size of the page but no position.
    EXPECT_EQ(copy->Index, -1);
    job.PrintingPage(0)->DeleteItem();
    EXPECT_EQ(job.Count(), 1);
}

TEST_F(TJobFixture, ProfileSaveAndLoadCarryItsPrintBlock)
{
    TMhkoLine* ground = Lse->NewMLine();
    for (double x : {0.0, 50.0, 100.0}) {
        // Every section gets its ground point in the same step, which keeps the points and the
        // stations paired by index.
        Lse->NewSection(-1)->x = x;
        ground->Addpoint(-1, 100 + x / 10, true);
    }
    Job().PrnRec.W = 287000;
    Job().PrnRec.Orientation = 2;
    Job().NewPrintingPage()->SetXc(42);
    {
        auto out = TKesFile::Rewrite(Temp.Path);
        Lse->Save(*out);
        out->Close();
    }
    // Built while the hook is still registered, so its Printing is a TLEktyp as well and the cast
    // below holds.
    TLse back;
    back.LseDescriptor = Lse->LseDescriptor;
    auto in = TKesFile::CreateRead(Temp.Path);
    ASSERT_TRUE(back.Load(*in));
    auto& job = dynamic_cast<TLEktyp&>(back.Printing);
    EXPECT_EQ(job.PrnRec.Orientation, 2);
    EXPECT_EQ(job.PrnRec.W, 287000);
    ASSERT_EQ(job.Count(), 1);
    EXPECT_EQ(job.PrintingPage(0)->Xc(), 42);
    EXPECT_EQ(back.Sections.Count(), 3);
}
