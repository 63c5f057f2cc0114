/*
 * Fills pages with section sheets in one forward walk over the section indexes. DiatomhIndex is
 * the place in the walk: FitAt measures that section into tmpInfo, and PlaceSection copies tmpInfo
 * to the page and moves on to the next marked section. FCurX and FCurY track the open column or
 * row, and PageW and PageH take it in when it closes. Measurements are cached by section and scale
 * until FreePages, which both layout methods call first. PaperMarginsCm, OtherScales and Extent
 * are read during a layout, so they have to be set before it.
 */
#include "sections/print/section_pages.h"

#include "core/translate.h"
#include "sections/print/print_prefs.h"

#include <algorithm>
#include <climits>

namespace vialtro {

// Five scales 500, 100, 200, 50 and 1000 with the 200 disabled become 0, 50, 100, 500, 1000. FitAt
// depends on this order: it skips the leading zeros and takes the first scale that fits.
void TSectionPageLayout::CollectScales(const TPrintPrefs& Prefs)
{
    for (size_t i = 0; i < Scales.size(); ++i)
        Scales[i] = Prefs.ScaleEnabled[i] ? Prefs.Scale[i] : 0;
    std::sort(Scales.begin(), Scales.end());
}

bool TSectionPageLayout::NextCheckedSection()
{
    while (++DiatomhIndex < FCount)
        if (FChecked(DiatomhIndex))
            return true;
    DiatomhIndex = FCount;
    return false;
}

void TSectionPageLayout::ForgetMeasurements()
{
    FMeasured.clear();
    FExtents.clear();
    FLastScale.clear();
}

int TSectionPageLayout::FitScale(double freeWidth, double freeHeight)
{
    return FitAt(Scales.data(), Scales.size(), freeWidth, freeHeight);
}

// Returns 1 at the first scale that fits, 0 when the list runs out and -1 as soon as a measurement
// comes back empty, without trying larger scales. tmpInfo is fit for placing only after a 1; after
// a 0 it may hold a measurement that did not fit.
int TSectionPageLayout::FitAt(const int32_t* scales, size_t count, double freeWidth, double freeHeight)
{
    tmpInfo = PrintDiatPage{};
    tmpInfo.ScaleX = tmpInfo.ScaleY = -1;
    size_t i = 0;
    while (i < count && scales[i] <= 0)
        ++i;
    // The lines' extent, asked once per section and layout.
    const TRealRect* extent = nullptr;
    if (Extent) {
        // An extent that is not known is stored as an empty optional, so the question is not
        // repeated at the next scale or page.
        auto [at, added] = FExtents.try_emplace(DiatomhIndex);
        if (added) {
            TRealRect e{};
            if (Extent(DiatomhIndex, e))
                at->second = e;
        }
        if (at->second)
            extent = &*at->second;
    }
    // Free paper metres times the scale give world metres: 0.19 m at 1:200 holds 38 m, so a sheet
    // 40 m wide fails there but fits at 1:500, which holds 95 m. A sheet of exactly the free size
    // does not fit.
    const auto fits = [&](const TRealRect& r, double s) {
        return freeWidth * s > r.Right - r.Left && freeHeight * s > r.Top - r.Bottom;
    };
    for (; i < count; ++i) {
        const int32_t scale = scales[i];
        // The sheet holds its lines: where they alone do not fit, it does not.
        if (extent && !fits(*extent, scale))
            continue;
        const auto key = std::make_pair(DiatomhIndex, scale);
        auto found = FMeasured.find(key);
        if (found == FMeasured.end()) {
            PrintDiatPage info;
            info.DiatIndex = DiatomhIndex;
            info.ScaleX = info.ScaleY = scale;
            FMeasure(DiatomhIndex, info);
            info.ScaleX = info.ScaleY = scale;
            FLastScale[DiatomhIndex] = scale;
            found = FMeasured.emplace(key, info).first;
        }
        const PrintDiatPage& info = found->second;
        tmpInfo = info;
        if (RectIsEmpty(info.Rect))
            return -1;
        if (fits(info.Rect, scale)) {
            // What the measurer keeps of a section (its band rows) belongs
            // to the scale it is placed at.
            if (FLastScale[DiatomhIndex] != scale) {
                // The result goes unused; the call is made for what it leaves in the measurer,
                // after the fitting measurement came from the cache.
                PrintDiatPage again;
                again.DiatIndex = DiatomhIndex;
                again.ScaleX = again.ScaleY = scale;
                FMeasure(DiatomhIndex, again);
                FLastScale[DiatomhIndex] = scale;
            }
            return 1;
        }
    }
    return 0;
}

// Takes off the gap that PlaceSection put after the last sheet and adds the open run to the page.
// That is an addition, so a second call would count the run twice; FPageClosed prevents it. On an
// empty page the negative position is lost in the max with 0.
void TSectionPageLayout::ClosePage(PrintPage& Page)
{
    if (FVertical) {
        FCurY -= FGapY;
        Page.PageH = std::max(Page.PageH, FCurY);
        Page.PageW += FCurX;
    } else {
        FCurX -= FGapX;
        Page.PageW = std::max(Page.PageW, FCurX);
        Page.PageH += FCurY;
    }
}

// Unlike ClosePage, adds the gap to the next run and returns both positions to 0, so the free
// space must be worked out anew afterwards.
void TSectionPageLayout::CloseRun(PrintPage& Page, bool)
{
    if (FVertical) {
        FCurY -= FGapY;
        Page.PageH = std::max(Page.PageH, FCurY);
        FCurY = 0;
        Page.PageW += FCurX + FGapX;
        FCurX = 0;
    } else {
        FCurX -= FGapX;
        Page.PageW = std::max(Page.PageW, FCurX);
        FCurX = 0;
        Page.PageH += FCurY + FGapY;
        FCurY = 0;
    }
}

bool TSectionPageLayout::PlaceSection(PrintPage& Page)
{
    PrintDiatPage info = tmpInfo;
    // World size over scale gives paper metres. On a page 0.20 m wide a first sheet 0.10 m wide
    // gets OffsX 0.10 - 0 - 0.05 = 0.05, as the page's centre lies that far to the right of the
    // sheet's. OffsY is negated because world y grows upwards while the page fills downwards.
    const double w = (info.Rect.Right - info.Rect.Left) / info.ScaleX;
    const double h = (info.Rect.Top - info.Rect.Bottom) / info.ScaleY;
    if (FVertical) {
        info.OffsX = PageWidthMeters / 2 - Page.PageW - w / 2;
        info.OffsY = -(PageHeightMeters / 2 - FCurY - h / 2);
    } else {
        info.OffsX = PageWidthMeters / 2 - FCurX - w / 2;
        info.OffsY = -(PageHeightMeters / 2 - Page.PageH - h / 2);
    }
    info.DiatIndex = DiatomhIndex;
    Page.Diats.push_back(info);
    if (FVertical) {
        FCurX = std::max(FCurX, w);
        FCurY += h + FGapY;
    } else {
        FCurY = std::max(FCurY, h);
        FCurX += w + FGapX;
    }
    if (NextCheckedSection())
        return true;
    ClosePage(Page);
    FPageClosed = true;
    return false;
}

void TSectionPageLayout::FreePages()
{
    ForgetMeasurements();
    PagesCount = 0;
    PrintPages.clear();
    Unfitted.clear();
    AtOtherScale.clear();
}

// FitAt works on DiatomhIndex and tmpInfo, so both are borrowed for the query and put back. Before
// a first layout, and after a typical page, FCount is 0 and so is the answer.
int32_t TSectionPageLayout::FittingScale(int32_t DiatIndex, const std::vector<int32_t>& Ladder)
{
    if (!FMeasure || DiatIndex < 0 || DiatIndex >= FCount)
        return 0;
    const int32_t at = DiatomhIndex;
    const PrintDiatPage last = tmpInfo;
    DiatomhIndex = DiatIndex;
    const int r = FitAt(Ladder.data(), Ladder.size(), PageWidthMeters, PageHeightMeters);
    const int32_t scale = r == 1 ? tmpInfo.ScaleX : 0;
    DiatomhIndex = at;
    tmpInfo = last;
    return scale;
}

void TSectionPageLayout::TakeMargins(const TPrintPrefs& Prefs, bool isForDxf)
{
    const TPageMargins& p = Prefs.PageMarginsCm;
    const TPageMargins paper = isForDxf ? TPageMargins{} : PaperMarginsCm;
    MarginsCm = {std::max(p.Top, paper.Top), std::max(p.Left, paper.Left), std::max(p.Right, paper.Right),
                 std::max(p.Bottom, paper.Bottom)};
    const TPageMargins& m = MarginsCm;
    PageWidthMeters = PaperW / 1e6 - (m.Left + m.Right) / 100;
    PageHeightMeters = PaperH / 1e6 - (m.Top + m.Bottom) / 100;
}

TLayoutResult TSectionPageLayout::CreatePages(const TPrintPrefs& Prefs, int32_t Count, const TChecked& Checked,
                                              const TMeasure& Measure, int32_t aPaperW, int32_t aPaperH,
                                              bool isForDxf)
{
    FreePages();
    FCount = std::max(Count, 0);
    FChecked = Checked;
    FMeasure = Measure;
    DiatomhIndex = -1;
    CurPage = 0;
    if (!NextCheckedSection())
        return TLayoutResult::NoSection;
    CollectScales(Prefs);
    // At least 1, or no page would ever take a section and the outer loop would not end.
    const int64_t limit = Prefs.DiatomesPerPageType == 1 ? std::max(Prefs.DiatomesPerPageCount, 1) : INT_MAX;
    if (isForDxf) {
        if (Prefs.DxfStyle != 0) {
            aPaperW = Prefs.DxfVirtPageWidth * 1000;
            aPaperH = Prefs.DxfVirtPageHeight * 1000;
        } else {
            aPaperW = aPaperH = 100000000;
        }
    }
    PaperW = aPaperW;
    PaperH = aPaperH;
    if (PaperW <= 0 || PaperH <= 0)
        return TLayoutResult::NoPaper;
    FVertical = Prefs.HorVerScan != 1;
    FGapX = Prefs.BetweenXcm / 100;
    FGapY = Prefs.BetweenYcm / 100;
    TakeMargins(Prefs, isForDxf);
    const bool dxfRuns = isForDxf && Prefs.DxfStyle == 0;

    while (DiatomhIndex < FCount) {
        PrintPages.emplace_back();
        PrintPage& page = PrintPages.back();
        FCurX = FCurY = 0;
        FPageClosed = false;
        int64_t inRun = 0;
        bool more = true;
        while (more && static_cast<int64_t>(page.Diats.size()) < limit) {
            const double freeW = FVertical ? PageWidthMeters - page.PageW : PageWidthMeters - FCurX;
            const double freeH = FVertical ? PageHeightMeters - FCurY : PageHeightMeters - page.PageH;
            int r = FitScale(freeW, freeH);
            // OtherScales gets its turn only on an empty page; on a part-filled one the section
            // first moves to a new run or page, where an enabled scale may still fit.
            if (r == 0 && page.Diats.empty()) {
                // It fits no page at the enabled scales.
                if (!OtherScales.empty() && FitAt(OtherScales.data(), OtherScales.size(), freeW, freeH) == 1) {
                    AtOtherScale.push_back(DiatomhIndex);
                    r = 1;
                } else {
                    Unfitted.push_back(DiatomhIndex);
                }
            }
            // A skipped section still has to advance the walk, or the loop would meet it again. An
            // unprintable one (-1) is not listed in Unfitted.
            if (r == -1 || (r == 0 && page.Diats.empty())) {
                more = NextCheckedSection();
                continue;
            }
            if (r == 1) {
                more = PlaceSection(page);
                if (more && dxfRuns && ++inRun >= limit) {
                    CloseRun(page, true);
                    inRun = 0;
                }
                continue;
            }
            // It does not fit beside the others: a new column or row.
            if ((FVertical && FCurY == 0) || (!FVertical && FCurX == 0))
                break;
            CloseRun(page, true);
            const double w2 = FVertical ? PageWidthMeters - page.PageW : PageWidthMeters - FCurX;
            const double h2 = FVertical ? PageHeightMeters - FCurY : PageHeightMeters - page.PageH;
            // The search restarts from the smallest scale, since the new run has a different free
            // space. The walk has not advanced, so after a failure the same section is the first
            // one tried on the next page.
            if (FitScale(w2, h2) == 1) {
                more = PlaceSection(page);
                continue;
            }
            // The gap just added goes back; the section opens the next page.
            if (FVertical)
                page.PageW -= FGapX;
            else
                page.PageH -= FGapY;
            ClosePage(page);
            FPageClosed = true;
            break;
        }
        if (!FPageClosed)
            ClosePage(page);
        ++PagesCount;
    }
    // Only the last page can be empty: a page is left for another only once it holds a sheet, but
    // the last may have met nothing but skipped sections.
    if (!PrintPages.empty() && PrintPages.back().Diats.empty()) {
        PrintPages.pop_back();
        --PagesCount;
    }
    CurPage = 0;
    return PagesCount > 0 ? TLayoutResult::Laid : TLayoutResult::NoSection;
}

TLayoutResult TSectionPageLayout::CreateTypicalPage(const TPrintPrefs& Prefs, const TMeasure& Measure,
                                                    int32_t aPaperW, int32_t aPaperH)
{
    FreePages();
    FCount = 0;
    FMeasure = Measure;
    DiatomhIndex = -1;
    CurPage = 0;
    CollectScales(Prefs);
    PaperW = aPaperW;
    PaperH = aPaperH;
    if (PaperW <= 0 || PaperH <= 0)
        return TLayoutResult::NoPaper;
    FVertical = true;
    FGapX = Prefs.BetweenXcm / 100;
    FGapY = Prefs.BetweenYcm / 100;
    TakeMargins(Prefs, false);
    PrintPages.emplace_back();
    PrintPage& page = PrintPages.back();
    FCurX = FCurY = 0;
    if (FitScale(PageWidthMeters, PageHeightMeters) == 1) {
        PrintDiatPage info = tmpInfo;
        const double w = (info.Rect.Right - info.Rect.Left) / info.ScaleX;
        const double h = (info.Rect.Top - info.Rect.Bottom) / info.ScaleY;
        info.OffsX = PageWidthMeters / 2 - page.PageW - w / 2;
        info.OffsY = -(PageHeightMeters / 2 - FCurY - h / 2);
        info.DiatIndex = -1;
        page.Diats.push_back(info);
        FCurX = std::max(FCurX, w);
        FCurY += h + FGapY;
        FCurY -= FGapY;
        page.PageH = std::max(page.PageH, FCurY);
        page.PageW += FCurX;
        PagesCount = 1;
    }
    if (PrintPages.back().Diats.empty()) {
        PrintPages.clear();
        PagesCount = 0;
    }
    return PagesCount > 0 ? TLayoutResult::Laid : TLayoutResult::NoSection;
}

std::string PrintPageJobName(const std::string& ProjectName, int32_t Page)
{
    return TranslateTextFmt("%s_Page %d#CSEC Print Page Name#", {ProjectName, Page});
}

}  // namespace vialtro
