// The mass-haul print job: its tidy vertical scales, its pages, its record
// (golden bytes, stored counts, duplicates, missing styles, bad scales) and
// the record kept after the curve in the profile's record.
#include "profile/print/bruckner_print.h"

#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/mass_haul_sections.h"
#include "profile/model/lse.h"
#include "profile/model/tests/profile_test_support.h"
#include "profile/print/printing_page.h"
#include "profile/print/tidy_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

// Sections A to E at 0 to 80 by 20 with cut 10, 6, 1, 0, 0 and fill 0, 2,
// 5, 6, 0.
class TSections : public IMassHaulSections {
public:
    int32_t SectionCount() const override { return 5; }
    double SectionStation(int32_t i) const override { return 20.0 * i; }
    std::string SectionName(int32_t i) const override { return std::string(1, static_cast<char>('A' + i)); }
    // The index goes unchecked into five values, so i has to stay within 0 to 4, the range that
    // SectionCount() gives.
    double SectionCut(int32_t i) const override { return std::array<double, 5>{10, 6, 1, 0, 0}[static_cast<size_t>(i)]; }
    double SectionFill(int32_t i) const override { return std::array<double, 5>{0, 2, 5, 6, 0}[static_cast<size_t>(i)]; }
    int32_t SecBuildNo() const override { return 3; }
};

struct TBrucknerFixture : ::testing::Test {
    // The profile stands alone here, without a project. The registrations come first, since
    // generating the curve also creates the job.
    TBrucknerFixture()
    {
        RegisterProfilePrintJob();
        RegisterBrucknerPrintJob();
        Lse = std::make_unique<TLse>();
        Lse->LseDescriptor = "Lse_9";
        EXPECT_TRUE(Lse->GenerateBrucknerFromSections(&Sections));
    }
    ~TBrucknerFixture() override
    {
        Lse.reset();
        TLse::NewPrintJob = nullptr;
        TLse::NewBrucknerPrint = nullptr;
    }
    TBrucknerPrint& Job() const { return dynamic_cast<TBrucknerPrint&>(*Lse->BrucknerPrint); }
    TSections Sections;
    std::unique_ptr<TLse> Lse;
};

std::string Saved(const TBrucknerPrint& job)
{
    vialtro::testing::TTempContainer t;
    return t.Write([&](TRecordStream& s) { job.SaveToStream(s); });
}

// Returns the verdict of LoadFromStream. ok starts as false, so a callback that does not run
// counts as a refused record.
bool Read(TBrucknerPrint& job, const std::string& bytes)
{
    vialtro::testing::TTempContainer t;
    t.WriteRaw(bytes);
    bool ok = false;
    t.Read([&](TRecordStream& s) { ok = job.LoadFromStream(s); });
    return ok;
}

// Keeps the order of the list, so the tests compare the order of the codes as well as their
// presence.
std::vector<int> Codes(const TLineAxesList& list)
{
    std::vector<int> codes;
    for (size_t i = 0; i < list.Count(); ++i)
        codes.push_back(list.GetItem(static_cast<int64_t>(i))->code);
    return codes;
}

std::string ReadBytes(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(TidyScale, StrictFitAndPowersOfTen)
{
    // The height h at the scale has to exceed r: 250000 * 0.2 equals 50000 and is refused, so
    // 300000 follows. 10000 * 0.1 equals 1000 as well, but a quotient that is itself a power of
    // ten is accepted as it stands.
    struct TCase {
        double r, h;
        int32_t scale;
    };
    const TCase cases[] = {
        {50000, 0.2, 300000},  // 0.25 gives exactly r: refused
        {1000, 0.1, 10000},    // r / h a power of ten: c itself
        {0, 0.2, 1},           // a flat curve: the smallest scale
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TidyVerticalScale(c.r, c.h), c.scale) << c.r << " " << c.h;
    // A height of zero or less has no fitting scale, so the result is empty instead of a number.
    EXPECT_FALSE(TidyVerticalScale(100, 0).has_value());
    EXPECT_FALSE(TidyVerticalScale(100, -0.1).has_value());
}

TEST_F(TBrucknerFixture, NewJobHasItsBandsItemsStylesAndNoVerticalScale)
{
    // Ten bands and four print items are also the numbers to which an incomplete record is filled
    // up on reading.
    EXPECT_EQ(Codes(Job().DefAxes), (std::vector<int>{2, 0, 1, 17, 18, 19, 14, 15, 16, 13}));
    EXPECT_EQ(Codes(Job().DefPrints), (std::vector<int>{4, 3, 23, 24}));
    // -1 means that no vertical scale has been chosen, a state in which CreatePrintPages makes no
    // pages.
    EXPECT_EQ(Job().PrnScaleYBruckner, -1);
    EXPECT_EQ(Job().PrnScaleYSurf, -1);
    EXPECT_EQ(Job().PrintScaleY, -1);
    EXPECT_EQ(Job().PrintScaleX, Lse->Printing.PrintScaleX);
    EXPECT_EQ(Job().PropsBruckner.Name, "Bruckner");
    EXPECT_EQ(Job().PropsDistr.Color, 0x0000A8);
    // A new curve has a new job; no curve, no job.
    Lse->GenerateBrucknerFromSections(nullptr);
    // Job() must not be called from here on, since it follows the pointer that is now null.
    EXPECT_EQ(Lse->BrucknerPrint, nullptr);
}

TEST_F(TBrucknerFixture, PagesCoverTheCurveAndTheNamesColumnAndAreTheSameTwice)
{
    Lse->LseMode = 3;
    Job().PrnRec.W = 287000;
    Job().PrnRec.H = 200000;
    Job().PaperInPm = {0.287, 0.2};
    Job().FillPrintedAxes();
    Job().CalcAuxBoxes();
    // No vertical scale chosen: no pages.
    EXPECT_FALSE(Job().CreatePrintPages(true));
    EXPECT_EQ(Job().Count(), 0);
    ASSERT_TRUE(Job().FindNiceYScaleBruckner());
    ASSERT_TRUE(Job().FindNiceYScaleSurf());
    EXPECT_GT(Job().PrnScaleYBruckner, 0);
    // Measured again now that the vertical scales exist, so that the width read into names is the
    // one the pages use.
    Job().CalcAuxBoxes();
    ASSERT_TRUE(Job().CreatePrintPages(true)) << Job().Message;
    const double names = Job().AxesNamesBox.W;
    const TBrucknerLine& c = *Lse->BrucknerLine;
    const double S = Job().PrintScaleX, P = Job().PaperInPm.W * S;
    // The names column takes its room on the paper beside the curve, so its width in the drawing
    // is added to the length. An 80 m curve at 1:500 with a column of 0.04 m would need 80 + 20 =
    // 100 m, and a page of 0.287 * 500 = 143.5 m holds it: one page.
    const auto expected = static_cast<int32_t>(std::ceil((c.Bruckner->fMaxX - c.Bruckner->fMinX + names * S) / P));
    EXPECT_EQ(Job().Count(), expected);
    // A second run has to replace the pages instead of adding to them, and must not widen the
    // names column.
    EXPECT_TRUE(Job().CreatePrintPages(true));
    EXPECT_EQ(Job().AxesNamesBox.W, names);
    EXPECT_EQ(Job().Count(), expected);
    const profileprint::TPrintingPage& p0 = *Job().PrintingPage(0);
    EXPECT_NEAR(p0.Xc() - P / 2, c.Bruckner->fMinX - names * S, 1e-9);

    // k page widths just covering the length give k pages; a length one
    // metre longer than k widths gives k + 1.
    const double span = c.Bruckner->fMaxX - c.Bruckner->fMinX + names * S;
    for (int k : {1, 2, 3}) {
        // Rounded up, so that k widths do not fall short of the span. For 100 m at 1:500 and k = 2
        // the width is 100 / 2 / 500 * 1e6 = 100000, or 50 m a page. PaperInPm is left alone: the
        // page count follows PrnRec.
        Job().PrnRec.W = static_cast<int32_t>(std::ceil(span / k / S * 1e6));
        ASSERT_TRUE(Job().CreatePrintPages(true));
        EXPECT_EQ(Job().Count(), k);
        // Rounded down from a span one metre shorter: 99000 in the same example, so two pages
        // reach 99 m and a third is needed.
        Job().PrnRec.W = static_cast<int32_t>(std::floor((span - 1) / k / S * 1e6));
        ASSERT_TRUE(Job().CreatePrintPages(true));
        EXPECT_EQ(Job().Count(), k + 1);
    }
    // Paper without a size: no pages.
    Job().PrnRec.W = 0;
    // The four pages left by the loop have to go as well: a refusal does not keep the old list.
    EXPECT_FALSE(Job().CreatePrintPages(true));
    EXPECT_EQ(Job().Count(), 0);
}

TEST_F(TBrucknerFixture, RecordRoundTripsAndMatchesItsGoldenBytes)
{
    // Values away from the defaults, so that a field lost on the way shows in the checks after
    // reading.
    Job().PrnScaleYBruckner = 300000;
    Job().PrnScaleYSurf = 200;
    Job().PropsFreeDist.Color = 0x123456;
    Job().DefAxes.ByCode(14)->PrintAxis = false;
    const std::string bytes = Saved(Job());
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "bruckner_record.bin";
    const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN");
    // The file is written when asked for or when it is missing, and the test fails in both cases,
    // so a new golden file is noticed.
    if ((u && std::string(u) == "1") || !fs::exists(golden)) {
        // The stream is a temporary that closes at the end of the statement, before ReadBytes
        // opens the same file.
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    // Compared inside EXPECT_TRUE, so a difference does not print the binary bytes.
    EXPECT_TRUE(bytes == ReadBytes(golden)) << "differs from " << golden;
    TBrucknerPrint back(*Lse);
    ASSERT_TRUE(Read(back, bytes));
    EXPECT_EQ(back.PrnScaleYBruckner, 300000);
    EXPECT_EQ(back.PrnScaleYSurf, 200);
    EXPECT_EQ(back.PropsFreeDist.Color, 0x123456);
    EXPECT_FALSE(back.DefAxes.ByCode(14)->PrintAxis);
    // Saving the copy again covers the stored fields that are not checked one by one.
    EXPECT_EQ(Saved(back), bytes);
}

namespace {

// The counts are given apart from the lists, so a record can claim more bands than it holds. Six
// numbers form a record of their own, followed by seven headers, the bands and the print items.
std::string HandRecord(int32_t nAxes, int32_t nPrints, const std::vector<TLineHeader*>& axes,
                       const std::vector<TLineHeader*>& prints, int32_t scaleY)
{
    vialtro::testing::TTempContainer t;
    return t.Write([&](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        // The fourth number is read back as PrintScaleX and the fifth as PrnScaleYBruckner.
        for (int32_t v : {7, nAxes, nPrints, 2000, scaleY, 0})
            w.Int32(v);
        StreamEndRecord(s);
        TLineHeader h;
        // These default headers have to precede the bands, or the reader would take the first
        // bands for them.
        for (int i = 0; i < 7; ++i)
            h.SaveToStream(s);
        for (TLineHeader* a : axes)
            a->SaveToStream(s);
        for (TLineHeader* p : prints)
            p->SaveToStream(s);
    });
}

}  // namespace

TEST_F(TBrucknerFixture, StoredCountsAreReadDuplicatesDroppedAndMissingStylesAdded)
{
    TLineHeader km, km2, vol, grid;
    km.code = 2;
    // The orders 30 and 31 tell the two bands of code 2 apart, so the test sees that the first one
    // was kept.
    km.AxisOrder = 30;
    km2.code = 2;
    km2.AxisOrder = 31;
    vol.code = 14;
    grid.code = 4;
    grid.Color = 7;
    // Three bands stored (one twice), one print item: the counts stored
    // are read, the second band of code 2 dropped, the rest completed.
    ASSERT_TRUE(Read(Job(), HandRecord(3, 1, {&km, &km2, &vol}, {&grid}, -5)));
    // Codes 2 and 14 come from the record and the other eight are added: ten again. The stored
    // bands keep their places at the front.
    EXPECT_EQ(Job().DefAxes.Count(), 10u);
    EXPECT_EQ(Job().DefAxes.GetItem(0)->code, 2);
    EXPECT_EQ(Job().DefAxes.GetItem(0)->AxisOrder, 30);
    EXPECT_EQ(Job().DefAxes.GetItem(1)->code, 14);
    EXPECT_EQ(Job().DefPrints.Count(), 4u);
    EXPECT_EQ(Job().DefPrints.ByCode(4)->Color, 7);
    EXPECT_EQ(Job().PrintScaleX, 2000);
    EXPECT_EQ(Job().PrnScaleYBruckner, -1);  // a negative scale is no choice
    // Counts the bytes cannot hold are refused.
    TBrucknerPrint other(*Lse);
    // A million bands are claimed and none is stored, so the count has to be checked against the
    // bytes before it is used.
    EXPECT_FALSE(Read(other, HandRecord(1000000, 0, {}, {}, 100)));
    EXPECT_FALSE(Read(other, HandRecord(0, -2, {}, {}, 100)));
    // An empty record keeps every setting.
    other.PrnScaleYSurf = 55;
    EXPECT_TRUE(Read(other, vialtro::testing::Record("")));
    EXPECT_EQ(other.PrnScaleYSurf, 55);
}

TEST_F(TBrucknerFixture, ProfileRecordCarriesTheJobAfterTheCurve)
{
    Job().PrnScaleYBruckner = 4000;
    Job().DefPrints.ByCode(23)->Visible = false;
    vialtro::testing::TTempContainer t;
    {
        // The inner block closes and destroys the writer before the container is opened for
        // reading.
        auto out = TKesFile::Rewrite(t.Path);
        Lse->Save(*out);
        out->Close();
    }
    TLse back;
    back.LseDescriptor = Lse->LseDescriptor;
    auto in = TKesFile::CreateRead(t.Path);
    ASSERT_TRUE(back.Load(*in));
    ASSERT_NE(back.BrucknerLine, nullptr);
    // The pointer cast gives null for a missing job or one of another type, which the next check
    // reports.
    auto* job = dynamic_cast<TBrucknerPrint*>(back.BrucknerPrint.get());
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->PrnScaleYBruckner, 4000);
    EXPECT_FALSE(job->DefPrints.ByCode(23)->Visible);
}
