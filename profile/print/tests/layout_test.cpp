// The page layout of the profile print job: the printed bands in order,
// the band heights, and the pages laid along the profile.
#include "profile/print/lektyp.h"
#include "core/message_box.h"

#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/print/printing_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

// A job whose names column is given, not measured.
struct TFixedColumnJob : TLEktyp {
    using TLEktyp::TLEktyp;
    void CalcAuxBoxes() override
    {
        AxesNamesBox = {Column, 0};
        InfoBox = {Column, PaperInPm.H * PrintScaleX};
    }
    double Column = 30;
};

// A profile with stations from 0 to 1000 and a ground line at those
// elevations.
std::unique_ptr<TLse> Profile(std::vector<double> stations, double low)
{
    auto lse = std::make_unique<TLse>();
    TMhkoLine* ground = lse->NewMLine();
    for (double x : stations) {
        lse->NewSection(-1)->x = x;
        ground->Addpoint(-1, x == stations.front() ? low : low + 10, true);
    }
    return lse;
}

std::vector<double> PageStarts(const TLEktyp& job)
{
    std::vector<double> starts;
    for (int32_t i = 0; i < job.Count(); ++i)
        starts.push_back(job.PrintingPage(i)->WX1());
    return starts;
}

void ExpectStarts(const TLEktyp& job, const std::vector<double>& want)
{
    const std::vector<double> got = PageStarts(job);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

}  // namespace

TEST(ProfilePageLayout, PagesStartAtTheNamesColumnAndRepeatItOnlyWithLabelsOnEveryPage)
{
    auto lse = Profile({0, 500, 1000}, 101.7);
    TFixedColumnJob job(*lse);
    job.PrnRec.W = 287000;
    job.PrnRec.H = 200000;
    ASSERT_TRUE(job.CreatePrintPages(true)) << job.Message;
    ExpectStarts(job, {-32, 255, 542, 829});
    EXPECT_DOUBLE_EQ(job.PrintingPage(0)->Width(), 28.7);
    EXPECT_EQ(job.PrintingPage(3)->Index, 3);
    EXPECT_EQ(job.HRef, 101);
    EXPECT_EQ(job.PrintingPage(0)->AxisH, 101);
    EXPECT_DOUBLE_EQ(job.PRatio, 10);
    // The page's bottom edge lies at the datum less the band table.
    EXPECT_NEAR(job.PrintingPage(0)->WY1() * job.PRatio, 1010, 1e-9);

    lse->PlotLabelsInEveryPage = true;
    ASSERT_TRUE(job.CreatePrintPages(true));
    ExpectStarts(job, {-32, 225, 482, 739, 996});
}

TEST(ProfilePageLayout, DatumTakesTheFloorOfTheLowestPointOnlyWhenUndefined)
{
    for (auto [low, datum] : {std::pair{101.7, 101.0}, {-3.2, -4.0}, {250.0, 250.0}}) {
        auto lse = Profile({0, 100}, low);
        TFixedColumnJob job(*lse);
        job.PrnRec.W = 287000;
        job.PrnRec.H = 200000;
        ASSERT_TRUE(job.CreatePrintPages(true));
        EXPECT_EQ(job.HRef, datum) << low;
        job.HRef = 7;
        ASSERT_TRUE(job.CreatePrintPages(true));
        EXPECT_EQ(job.HRef, 7);
    }
}

TEST(ProfilePageLayout, LayoutThatCouldNeverEndIsRefusedWithoutPages)
{
    auto lse = Profile({0, 1000}, 100);
    TFixedColumnJob job(*lse);
    job.PrnRec.W = 287000;
    job.PrnRec.H = 200000;
    // The names column fills the page and every page repeats it.
    lse->PlotLabelsInEveryPage = true;
    job.Column = 287;
    EXPECT_FALSE(job.CreatePrintPages(true));
    EXPECT_EQ(job.Count(), 0);
    EXPECT_FALSE(job.Message.empty());
    lse->PlotLabelsInEveryPage = false;
    job.Column = 30;
    // No paper.
    job.PrnRec.W = 0;
    EXPECT_FALSE(job.CreatePrintPages(true));
    EXPECT_EQ(job.Count(), 0);
    // Scales below 1.
    job.PrnRec.W = 287000;
    for (auto [sx, sy] : {std::pair{0, 100}, {1000, 0}, {-5, 100}}) {
        job.PrintScaleX = sx;
        job.PrintScaleY = sy;
        EXPECT_FALSE(job.CreatePrintPages(true)) << sx << " " << sy;
        EXPECT_EQ(job.Count(), 0);
    }
    // Paper of a thousandth of a millimetre over a long road.
    job.PrintScaleX = 1000;
    job.PrintScaleY = 100;
    job.PrnRec.W = 1;
    job.Column = 0;
    EXPECT_FALSE(job.CreatePrintPages(true));
    EXPECT_EQ(job.Count(), 0);
}

// A program without a printer.
struct TNoPrinter : TPrinterAccess {
    bool HasPrinter() const override { return false; }
    bool CurrentPaper(TPaper&, std::string&) const override { return false; }
    bool UsePaper(const std::string&, double, double, bool, bool) override { return false; }
    void ShowMessage(const std::string& Text) override { Shown.push_back(Text); }
    TPaperAnswer AskPaper(const std::string&) override { return paNo; }
    std::vector<std::string> Shown;
};

TEST(ProfilePageLayout, WithoutAPrinterABlankPaperRecordLaysOutOnTheFallbackA4)
{
    auto lse = Profile({0, 500, 1000}, 101.7);
    TNoPrinter none;
    TPrinterAccess* const saved = TLEktyp::Printer;
    // Nothing stored and no printer to read (the stored record kept), then
    // a printer layer that finds no printer (the record read blank).
    for (TPrinterAccess* printer : {static_cast<TPrinterAccess*>(nullptr), static_cast<TPrinterAccess*>(&none)}) {
        TLEktyp::Printer = printer;
        TFixedColumnJob job(*lse);
        ASSERT_TRUE(job.CreatePrintPages(false)) << job.Message;
        ExpectStarts(job, {-32, 255, 542, 829});
        EXPECT_DOUBLE_EQ(job.PrintingPage(0)->Width(), 28.7);
        EXPECT_DOUBLE_EQ(job.PrintingPage(0)->Height(), 20);
        EXPECT_EQ(job.PrnRec.W, 287000);
        EXPECT_EQ(job.PrnRec.H, 200000);
        EXPECT_EQ(job.PrnRec.PaperName, "A4");
        EXPECT_EQ(job.PrnRec.Orientation, 2);
    }
    TLEktyp::Printer = saved;
    EXPECT_TRUE(none.Shown.empty());
}

// A printer of A3 across: printable 410 × 287 mm.
struct TA3Printer : TNoPrinter {
    bool HasPrinter() const override { return true; }
    bool CurrentPaper(TPaper& Paper, std::string&) const override
    {
        Paper.Device = "Plotter";
        Paper.Landscape = true;
        Paper.Number = 8;
        Paper.Name = "A3";
        Paper.Width = 420;
        Paper.Length = 297;
        Paper.PrintableWidth = 410;
        Paper.PrintableHeight = 287;
        return true;
    }
};

TEST(ProfilePageLayout, RegeneratedPagesAskOnlyWhenThePrinterPaperChangedAndADismissedQuestionKeepsThem)
{
    auto lse = Profile({0, 500, 1000}, 101.7);
    TA3Printer a3;
    TPrinterAccess* const saved = TLEktyp::Printer;
    int answer = mrNo;
    std::vector<std::string> asked;
    const TMessageBoxHandler savedBox = SetMessageBoxHandler([&](const TMessageRequest& r) {
        asked.push_back(r.Text);
        return answer;
    });
    TFixedColumnJob job(*lse);
    TLEktyp::Printer = nullptr;
    ASSERT_TRUE(job.CreatePrintPages(false));  // on the fallback A4
    ASSERT_EQ(job.Count(), 4);
    // The same paper: laid out again without a question.
    TLEktyp::Printer = &a3;
    job.PrnRec.W = 410000;
    job.PrnRec.H = 287000;
    EXPECT_TRUE(job.RegeneratePages());
    EXPECT_TRUE(asked.empty());
    EXPECT_DOUBLE_EQ(job.PrintingPage(0)->Width(), 41);
    // Another paper: No keeps the recorded one, Yes takes the printer's,
    // a dismissed question leaves the pages as they are.
    job.PrnRec = FallbackPaper();
    EXPECT_TRUE(job.RegeneratePages());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_DOUBLE_EQ(job.PrintingPage(0)->Width(), 28.7);
    answer = mrCancel;
    const profileprint::TPrintingPage* kept = job.PrintingPage(0);
    EXPECT_FALSE(job.RegeneratePages());
    EXPECT_EQ(job.PrintingPage(0), kept);
    answer = mrYes;
    EXPECT_TRUE(job.RegeneratePages());
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_DOUBLE_EQ(job.PrintingPage(0)->Width(), 41);
    EXPECT_EQ(job.PrnRec.PaperName, "A3");
    SetMessageBoxHandler(savedBox);
    TLEktyp::Printer = saved;
}

TEST(ProfilePageLayout, ProfileWithoutLinesGetsNoPages)
{
    TLse lse;
    TFixedColumnJob job(lse);
    job.PrnRec.W = 287000;
    job.PrnRec.H = 200000;
    EXPECT_TRUE(job.CreatePrintPages(true));
    EXPECT_EQ(job.Count(), 0);
}

TEST(ProfilePageLayout, EqualOrdersPrintInListOrderEveryTime)
{
    auto lse = Profile({0, 1000}, 100);
    TLEktyp job(*lse);
    job.FillPrintedAxes();
    std::vector<int> codes;
    for (const TLineHeader* h : job.Axes)
        codes.push_back(h->code);
    // The ground line's band comes first (order -1).
    EXPECT_EQ(codes, (std::vector<int>{-1, 0, 1, 2, 3, 5, 6, 7, 37, 8}));
    job.DefAxes.ByCode(8)->AxisOrder = 7;
    job.FillPrintedAxes();
    EXPECT_EQ(job.Axes[7]->code, 7);
    EXPECT_EQ(job.Axes[8]->code, 8);
    EXPECT_EQ(job.Axes[9]->code, 37);
}

TEST(ProfilePageLayout, BandWithoutDataTakesNoHeight)
{
    auto lse = Profile({0, 1000}, 100);
    TLEktyp job(*lse);
    for (size_t i = 0; i < job.DefAxes.Count(); ++i)
        job.DefAxes.GetItem(static_cast<int64_t>(i))->PrintAxis = false;
    job.DefPrints.ByCode(3)->Visible = false;
    lse->MLines[0]->Props.PrintAxis = false;
    job.CalcAuxBoxes();
    EXPECT_EQ(job.AxesNamesBox.H, 0);
    EXPECT_EQ(job.AxesNamesBox.W, 0);

    // Without diagrams the superelevation bands and the curvature band are
    // empty; the station band is not.
    for (int code : {0, 5, 7, 37})
        job.DefAxes.ByCode(code)->PrintAxis = true;
    job.CalcAuxBoxes();
    const double s = job.DefAxes.ByCode(0)->AxisFontSize;
    EXPECT_NEAR(job.AxesNamesBox.H, (1.3 * s / 100 + 0.001) * 1000, 1e-9);
    EXPECT_EQ(job.DefAxes.ByCode(7)->AxisH, Undefined);
    EXPECT_EQ(job.DefAxes.ByCode(37)->AxisH, Undefined);
    EXPECT_GT(job.AxesNamesBox.W, 0);
    EXPECT_EQ(job.InfoBox.W, job.AxesNamesBox.W);

    // The ground line's band spans its elevations.
    lse->MLines[0]->Props.PrintAxis = true;
    job.CalcAuxBoxes();
    EXPECT_GT(lse->MLines[0]->Props.AxisH, 0);
    EXPECT_GT(job.AxesNamesBox.H, (1.3 * s / 100 + 0.001) * 1000);
}

// The lowest and highest elevation of the ground line between two
// stations, the ends interpolated.
static std::pair<double, double> GroundRange(const TLse& lse, double from, double to)
{
    double lo = 1e100, hi = -1e100;
    const TMhkoLine& g = *lse.MLines[0];
    for (int64_t k = 0; k + 1 < g.Points.Count(); ++k) {
        const double x0 = lse.Sections[k]->x, x1 = lse.Sections[k + 1]->x;
        const double y0 = g.Points[k]->y, y1 = g.Points[k + 1]->y;
        for (double x : {std::max(x0, from), std::min(x1, to)}) {
            if (x < x0 || x > x1 || x < from || x > to)
                continue;
            const double y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    }
    return {lo, hi};
}

TEST(ProfilePageLayout, APageWhoseLineLeavesTheSheetAboveTheDatumTakesItsOwn)
{
    // 60 m of rise over 1.5 km; at 1:1000 / 1:100 a 200 mm sheet holds 20 m
    // above the datum.
    auto lse = std::make_unique<TLse>();
    TMhkoLine* ground = lse->NewMLine();
    for (int i = 0; i <= 15; ++i) {
        lse->NewSection(-1)->x = i * 100.0;
        ground->Addpoint(-1, 105.5 + 4.0 * i, true);
    }
    TFixedColumnJob job(*lse);
    job.PrnRec.W = 287000;
    job.PrnRec.H = 200000;
    ASSERT_TRUE(job.CreatePrintPages(true)) << job.Message;
    ASSERT_EQ(job.Count(), 6);
    EXPECT_EQ(job.HRef, 105);
    EXPECT_EQ(job.PrintingPage(0)->AxisH, 105) << "the first page's line fits the profile's datum";
    const double room = 20;
    for (int32_t i = 0; i < job.Count(); ++i) {
        const profileprint::TPrintingPage& page = *job.PrintingPage(i);
        const double from = page.WX1() + (i == 0 ? job.Column : 0);
        const auto [lo, hi] = GroundRange(*lse, from, std::min(page.WX2(), 1500.0));
        EXPECT_GE(lo, page.AxisH) << "page " << i + 1;
        EXPECT_LE(hi, page.AxisH + room) << "page " << i + 1;
        EXPECT_EQ(page.AxisH, std::floor(page.AxisH)) << "a whole metre";
        // The page hangs its sheet from its own datum.
        EXPECT_NEAR(page.WY1() * job.PRatio, page.AxisH * job.PRatio, 1e-6) << "page " << i + 1;
        if (i > 0) {
            EXPECT_GT(page.AxisH, job.HRef) << "page " << i + 1;
        }
    }
}

// Two lines 30 m apart: at 1:1000 / 1:100 the 200 mm sheet holds 20 m
// above the datum, and the page hung from the lower line lost the upper
// one. A page whose lines are taller than its sheet now takes the smallest
// tidy vertical scale that holds them both (1:200 here), and the job's
// scale stays the job's.
TEST(ProfilePageLayout, APageTallerThanItsSheetTakesAVerticalScaleThatHoldsBothLines)
{
    auto lse = std::make_unique<TLse>();
    TMhkoLine* ground = lse->NewMLine();
    TMhkoLine* upper = lse->NewMLine();
    for (int i = 0; i <= 2; ++i) {
        lse->NewSection(-1)->x = i * 100.0;
        ground->Addpoint(-1, 100.5, true);
        upper->Addpoint(-1, 130.5, true);
    }
    TFixedColumnJob job(*lse);
    job.PrnRec.W = 287000;
    job.PrnRec.H = 200000;
    ASSERT_TRUE(job.CreatePrintPages(true)) << job.Message;
    ASSERT_EQ(job.Count(), 1);
    const profileprint::TPrintingPage& page = *job.PrintingPage(0);
    EXPECT_EQ(page.AxisH, 100);
    EXPECT_EQ(page.PageScaleY, 200);
    EXPECT_EQ(job.PrintScaleY, 100);
    // The sheet above the datum at the page's scale holds both lines.
    const double room = 20.0 * page.PageScaleY / job.PrintScaleY;
    EXPECT_GT(page.AxisH + room, 130.5);
    // Its centre puts the datum at the sheet's foot at the page's scale.
    const double ratio = static_cast<double>(job.PrintScaleX) / page.PageScaleY;
    EXPECT_NEAR(page.Yc() * ratio - page.Height() / 100 * job.PrintScaleX / 2, page.AxisH * ratio, 1e-6);

    // Lines that fit keep the job's scale.
    for (int i = 0; i <= 2; ++i)
        upper->Points[i]->y = 110.5;
    ASSERT_TRUE(job.CreatePrintPages(true)) << job.Message;
    EXPECT_EQ(job.PrintingPage(0)->PageScaleY, 0);
}

TEST(ProfilePageLayout, PagesLaidOutOnTheFallbackPaperSaySo)
{
    auto lse = Profile({0, 500, 1000}, 101.7);
    TPrinterAccess* const saved = TLEktyp::Printer;
    TLEktyp::Printer = nullptr;
    TFixedColumnJob job(*lse);
    ASSERT_TRUE(job.CreatePrintPages(false));
    EXPECT_EQ(job.PrnRec.W, 287000);
    EXPECT_NE(job.PaperReport.find("A4"), std::string::npos) << job.PaperReport;
    // A paper of its own says nothing.
    job.PrnRec.W = 410000;
    job.PrnRec.H = 287000;
    ASSERT_TRUE(job.CreatePrintPages(true));
    EXPECT_TRUE(job.PaperReport.empty());
    TLEktyp::Printer = saved;
}
