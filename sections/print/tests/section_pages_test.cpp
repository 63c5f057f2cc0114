// The page layout of the cross-section print: the scale each sheet gets,
// how pages fill in rows or columns, the limit of sections a page, the DXF
// page, and what leaves no page at all.
#include "sections/print/section_pages.h"

#include "core/translate.h"
#include "sections/print/print_prefs.h"

#include <gtest/gtest.h>

#include <vector>

namespace vialtro {
namespace {

const bool TranslationsReady = [] {
    SetTranslations({}, {});
    return true;
}();

// Sheets of fixed world sizes (width, height in metres); a size of 0 is a
// section with nothing printable.
struct TSheets {
    std::vector<std::pair<double, double>> Size;
    std::vector<bool> Marked{};
    std::vector<std::pair<int32_t, int32_t>> Asked{};  // index, scale
    TSectionPageLayout::TMeasure Measure()
    {
        return [this](int32_t i, PrintDiatPage& info) {
            Asked.emplace_back(i, info.ScaleX);
            const auto [w, h] = Size[static_cast<size_t>(i)];
            if (w > 0)
                info.Rect = {10, 5 + h, 10 + w, 5};
        };
    }
    TSectionPageLayout::TChecked Checked()
    {
        return [this](int32_t i) { return Marked.empty() || Marked[static_cast<size_t>(i)]; };
    }
    int32_t Count() const { return static_cast<int32_t>(Size.size()); }
};

// A4 upright in micrometres, no margins.
constexpr int32_t A4W = 210000, A4H = 297000;

TEST(SectionPages, ScalesAreTriedAscendingAndASheetMustFitStrictly)
{
    TPrintPrefs prefs;  // 1:100 and 1:200 enabled
    prefs.ScaleEnabled = {true, true, false, true, false};
    TSectionPageLayout layout;
    layout.CollectScales(prefs);
    EXPECT_EQ(layout.Scales, (std::array<int32_t, 5>{0, 0, 50, 100, 250}));
    // 21 m wide: exactly the page's width at 1:100, so 1:250.
    TSheets s{{{21, 5}}};
    ASSERT_EQ(layout.CreatePages(prefs, s.Count(), s.Checked(), s.Measure(), A4W, A4H, false), TLayoutResult::Laid);
    ASSERT_EQ(layout.PagesCount, 1);
    EXPECT_EQ(layout.PrintPages[0].Diats[0].ScaleX, 250);
    EXPECT_EQ(s.Asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 50}, {0, 100}, {0, 250}}));
}

TEST(SectionPages, NoEnabledScaleNoMarkedSectionOrNoPaperGiveNoPages)
{
    TSheets s{{{5, 5}, {5, 5}}};
    TPrintPrefs none;
    none.ScaleEnabled = {false, false, false, false, false};
    TSectionPageLayout layout;
    EXPECT_EQ(layout.CreatePages(none, s.Count(), s.Checked(), s.Measure(), A4W, A4H, false),
              TLayoutResult::NoSection);
    EXPECT_EQ(layout.PagesCount, 0);
    EXPECT_TRUE(layout.PrintPages.empty());

    TPrintPrefs prefs;
    s.Marked = {false, false};
    EXPECT_EQ(layout.CreatePages(prefs, s.Count(), s.Checked(), s.Measure(), A4W, A4H, false),
              TLayoutResult::NoSection);
    s.Marked.clear();
    EXPECT_EQ(layout.CreatePages(prefs, s.Count(), s.Checked(), s.Measure(), 0, 0, false), TLayoutResult::NoPaper);
    EXPECT_EQ(layout.PagesCount, 0);
}

TEST(SectionPages, UnprintableAndTooLargeSectionsAreSkippedAndTheLastPageIsNeverEmpty)
{
    TPrintPrefs prefs;
    // Nothing printable, a sheet that fits, one too large even at 1:200.
    TSheets s{{{0, 0}, {10, 10}, {100, 10}}};
    TSectionPageLayout layout;
    ASSERT_EQ(layout.CreatePages(prefs, s.Count(), s.Checked(), s.Measure(), A4W, A4H, false), TLayoutResult::Laid);
    ASSERT_EQ(layout.PagesCount, 1);
    ASSERT_EQ(layout.PrintPages.size(), 1u);
    ASSERT_EQ(layout.PrintPages[0].Diats.size(), 1u);
    EXPECT_EQ(layout.PrintPages[0].Diats[0].DiatIndex, 1);
    for (const PrintPage& p : layout.PrintPages)
        EXPECT_FALSE(p.Diats.empty());
}

// A section too large for the page at every enabled scale was passed over
// with nothing to say so: it is now named, the scale at which it fits is
// found, and with other scales given it is placed at the first that fits.
TEST(SectionPages, ASectionThatFitsNoPageIsNamedAndPlacedAtAnOtherScaleWhenGiven)
{
    TPrintPrefs prefs;  // 1:100 and 1:200
    // Fits at 1:100; 100 m wide: 50 cm at 1:200, 20 cm at 1:500; 1 km wide.
    TSheets s{{{10, 10}, {100, 10}, {1000, 10}}};
    TSectionPageLayout layout;
    ASSERT_EQ(layout.CreatePages(prefs, s.Count(), s.Checked(), s.Measure(), A4W, A4H, false), TLayoutResult::Laid);
    EXPECT_EQ(layout.Unfitted, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(layout.AtOtherScale.empty());
    const std::vector<int32_t> ladder{250, 500, 1000};
    EXPECT_EQ(layout.FittingScale(1, ladder), 500);
    EXPECT_EQ(layout.FittingScale(2, ladder), 0);

    layout.OtherScales = ladder;
    ASSERT_EQ(layout.CreatePages(prefs, s.Count(), s.Checked(), s.Measure(), A4W, A4H, false), TLayoutResult::Laid);
    EXPECT_EQ(layout.Unfitted, (std::vector<int32_t>{2}));
    EXPECT_EQ(layout.AtOtherScale, (std::vector<int32_t>{1}));
    std::vector<std::pair<int32_t, int32_t>> placed;
    for (const PrintPage& p : layout.PrintPages)
        for (const PrintDiatPage& d : p.Diats)
            placed.emplace_back(d.DiatIndex, d.ScaleX);
    EXPECT_EQ(placed, (std::vector<std::pair<int32_t, int32_t>>{{0, 100}, {1, 500}}));
}

TEST(SectionPages, VerticalFillRunsDownAColumnThenOpensTheNextColumn)
{
    TPrintPrefs prefs;  // vertical fill, spacing 0.5 cm
    // At 1:100 each is 8 cm wide and 12 cm high: two in a column of 29.7 cm.
    TSheets s{{{8, 12}, {8, 12}, {8, 12}}};
    TSectionPageLayout layout;
    ASSERT_EQ(layout.CreatePages(prefs, s.Count(), s.Checked(), s.Measure(), A4W, A4H, false), TLayoutResult::Laid);
    ASSERT_EQ(layout.PagesCount, 1);
    const PrintPage& p = layout.PrintPages[0];
    ASSERT_EQ(p.Diats.size(), 3u);
    const double pw = 0.21, ph = 0.297;
    // First: top left; second below it; third at the top of the next column.
    EXPECT_NEAR(p.Diats[0].OffsX, pw / 2 - 0.04, 1e-12);
    EXPECT_NEAR(p.Diats[0].OffsY, -(ph / 2 - 0.06), 1e-12);
    EXPECT_NEAR(p.Diats[1].OffsX, pw / 2 - 0.04, 1e-12);
    EXPECT_NEAR(p.Diats[1].OffsY, -(ph / 2 - (0.12 + 0.005) - 0.06), 1e-12);
    EXPECT_NEAR(p.Diats[2].OffsX, pw / 2 - (0.08 + 0.005) - 0.04, 1e-12);
    EXPECT_NEAR(p.Diats[2].OffsY, -(ph / 2 - 0.06), 1e-12);
    EXPECT_NEAR(p.PageW, 0.08 + 0.005 + 0.08, 1e-12);
    EXPECT_NEAR(p.PageH, 0.245, 1e-12);
}

TEST(SectionPages, HorizontalFillMakesRowsAndMovesASectionThatDoesNotFitToTheNextPage)
{
    TPrintPrefs prefs;
    prefs.HorVerScan = 1;
    prefs.DiatomesPerPageType = 1;
    prefs.DiatomesPerPageCount = 4;
    // At 1:100 only. Each more than half the width: one a row. Two rows fit
    // in height.
    prefs.ScaleEnabled = {false, true, false, false, false};
    TSheets low{{{12, 10}, {12, 10}}};
    TSectionPageLayout layout;
    ASSERT_EQ(layout.CreatePages(prefs, low.Count(), low.Checked(), low.Measure(), A4W, A4H, false),
              TLayoutResult::Laid);
    ASSERT_EQ(layout.PagesCount, 1);
    ASSERT_EQ(layout.PrintPages[0].Diats.size(), 2u);
    EXPECT_NEAR(layout.PrintPages[0].Diats[1].OffsY, -(0.297 / 2 - (0.10 + 0.005) - 0.05), 1e-12);
    // Too high for two rows: two pages.
    TSheets high{{{12, 18}, {12, 18}}};
    ASSERT_EQ(layout.CreatePages(prefs, high.Count(), high.Checked(), high.Measure(), A4W, A4H, false),
              TLayoutResult::Laid);
    ASSERT_EQ(layout.PagesCount, 2);
    EXPECT_EQ(layout.PrintPages[0].Diats.size(), 1u);
    EXPECT_EQ(layout.PrintPages[1].Diats.size(), 1u);
    EXPECT_EQ(layout.PrintPages[1].Diats[0].DiatIndex, 1);
    // The gap taken back: the first page's height is its one row.
    EXPECT_NEAR(layout.PrintPages[0].PageH, 0.18, 1e-12);
}

TEST(SectionPages, ACountOfOneGivesEachSectionItsOwnPageAndScale)
{
    TPrintPrefs prefs;
    prefs.DiatomesPerPageType = 1;
    prefs.DiatomesPerPageCount = 1;
    TSheets s{{{5, 5}, {30, 5}, {5, 5}}};
    TSectionPageLayout layout;
    ASSERT_EQ(layout.CreatePages(prefs, s.Count(), s.Checked(), s.Measure(), A4W, A4H, false), TLayoutResult::Laid);
    ASSERT_EQ(layout.PagesCount, 3);
    EXPECT_EQ(layout.PrintPages[0].Diats[0].ScaleX, 100);
    EXPECT_EQ(layout.PrintPages[1].Diats[0].ScaleX, 200);
    EXPECT_EQ(layout.PrintPages[2].Diats[0].ScaleX, 100);
}

TEST(SectionPages, DxfWithoutAVirtualPageLaysEverythingOnOneHundredMetrePage)
{
    TPrintPrefs prefs;
    prefs.DxfStyle = 0;
    prefs.PageMarginsCm = {1, 2, 3, 4};
    std::vector<std::pair<double, double>> many(60, {15, 12});
    TSheets s{many};
    TSectionPageLayout layout;
    ASSERT_EQ(layout.CreatePages(prefs, s.Count(), s.Checked(), s.Measure(), A4W, A4H, true), TLayoutResult::Laid);
    EXPECT_EQ(layout.PaperW, 100000000);
    EXPECT_NEAR(layout.PageWidthMeters, 100 - 0.05, 1e-9);
    EXPECT_NEAR(layout.PageHeightMeters, 100 - 0.05, 1e-9);
    ASSERT_EQ(layout.PagesCount, 1);
    EXPECT_EQ(layout.PrintPages[0].Diats.size(), 60u);
    // With the virtual page, its size in millimetres.
    prefs.DxfStyle = 1;
    ASSERT_EQ(layout.CreatePages(prefs, s.Count(), s.Checked(), s.Measure(), 0, 0, true), TLayoutResult::Laid);
    EXPECT_EQ(layout.PaperW, 841000);
    EXPECT_EQ(layout.PaperH, 1189000);
}

TEST(SectionPages, JobNamesNumberThePagesFromZero)
{
    EXPECT_EQ(PrintPageJobName("Οδός", 0), "Οδός_Page 0");
    EXPECT_EQ(PrintPageJobName("road", 2), "road_Page 2");
}

}  // namespace
}  // namespace vialtro
