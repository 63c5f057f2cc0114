#pragma once
// The page layout of the cross-section print: the marked sections of a set
// laid out on pages, each at the smallest enabled scale at which its sheet
// fits in the space left, filling the page in columns that go right
// (vertical fill) or in rows that go down (horizontal fill), with the
// preferences' spacings, margins and limit of sections a page. A section
// whose sheet fits no empty page at the enabled scales is left out and
// named in Unfitted, or, with OtherScales given, placed at the first of
// them at which it fits (its sheet prints its scale).
//
// How big a sheet is at a scale is the sheet's own measuring pass, which
// the layout asks for through Measure; what the layout keeps for every
// placed section is that measurement with the offset of the sheet's centre
// from the page's centre. Paper sizes are in micrometres, the page and the
// offsets in metres of paper, the sheet's rectangles in world metres.
#include "core/real_point.h"
#include "graphics/generic_output.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace vialtro {

class TPrintPrefs;

// A rectangle with nothing in it (all four sides 0).
inline bool RectIsEmpty(const TRealRect& r) { return r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0; }

// One placed section.
struct PrintDiatPage {
    int32_t DiatIndex = -1;  // in the section index
    TRealRect Rect;           // the whole sheet (frame), world
    TRealRect LinesRect;      // the drawing area, world
    double DimY = Undefined;  // the dimension line, world; Undefined for none
    double HRef = 0;          // the reference-height line, whole metres
    int32_t ScaleX = -1, ScaleY = -1;
    double OffsX = 0, OffsY = 0;  // sheet centre to page centre, paper metres
};

struct PrintPage {
    std::vector<PrintDiatPage> Diats;
    double PageW = 0, PageH = 0;  // paper metres used
};
using TPrintPages = std::vector<PrintPage>;

// How a layout ended.
enum class TLayoutResult {
    Laid,       // at least one page
    NoSection,  // nothing marked, or nothing that fits even alone
    NoPaper,    // the paper has no size (no printer)
};

class TSectionPageLayout {
public:
    // The sheet of the section at that index at Info.ScaleX (= ScaleY): its
    // rectangles, dimension line and reference height; an all-zero Rect
    // when nothing of it is printable.
    using TMeasure = std::function<void(int32_t DiatIndex, PrintDiatPage& Info)>;
    // The extent (world) of the lines a section's sheet draws, the same at
    // every scale and inside the sheet at each of them; false when unknown.
    using TExtent = std::function<bool(int32_t DiatIndex, TRealRect& Extent)>;
    // Whether the section at that index is marked for printing.
    using TChecked = std::function<bool(int32_t DiatIndex)>;

    // The enabled scale denominators ascending after the disabled ones (0).
    void CollectScales(const TPrintPrefs& Prefs);
    // The measurement of the current section at the smallest enabled scale
    // whose sheet fits strictly inside the free space (paper metres): 1 and
    // Info filled; 0 when none fits; -1 when nothing is printable.
    int FitScale(double freeWidth, double freeHeight);
    // The smallest of Ladder (ascending) at which the sheet of the section
    // at that index fits an empty page of the last layout; 0 for none.
    int32_t FittingScale(int32_t DiatIndex, const std::vector<int32_t>& Ladder);
    // Lays the marked ones of Count sections out on pages. PaperW, PaperH:
    // the printer's paper (micrometres); for DXF the preferences' virtual
    // page, or a page of 100 m without one.
    TLayoutResult CreatePages(const TPrintPrefs& Prefs, int32_t Count, const TChecked& Checked,
                              const TMeasure& Measure, int32_t PaperW, int32_t PaperH, bool isForDxf);
    // One page with the typical section's sheet at the top left, at the
    // smallest enabled scale that fits the page (DiatIndex -1).
    TLayoutResult CreateTypicalPage(const TPrintPrefs& Prefs, const TMeasure& Measure, int32_t PaperW, int32_t PaperH);
    void FreePages();

    std::array<int32_t, 5> Scales{};
    TPrintPages PrintPages;
    int32_t PagesCount = 0;
    int32_t CurPage = -1;
    double PageWidthMeters = 0, PageHeightMeters = 0;
    // The paper laid out on, micrometres.
    int32_t PaperW = 0, PaperH = 0;
    // What the paper's page setup keeps free on each side (cm), given
    // before a layout for a printer's or a PDF file's paper; none for DXF.
    TPageMargins PaperMarginsCm;
    // The margins of the last layout (cm): on each side the larger of the
    // preferences' margin and the page setup's. A project stores its own
    // margins (0 in older ones) and keeps them as stored; the page setup's
    // margins still keep the sheets off the paper's edge.
    TPageMargins MarginsCm;
    // The last measurement.
    PrintDiatPage tmpInfo;
    // Scales (ascending) tried for a section that fits no empty page at the
    // enabled ones; empty: such a section is left out.
    std::vector<int32_t> OtherScales;
    // After a layout: the marked sections left out because their sheet fits
    // no empty page, and those placed at one of OtherScales.
    std::vector<int32_t> Unfitted, AtOtherScale;
    // When set, a scale at which a section's lines alone leave the free
    // space is passed over unmeasured; each section is measured at most once
    // per scale in a layout, and measured again at the scale it is placed
    // at when another measurement came after, so the measurer is left as
    // the plain search would leave it.
    TExtent Extent;

private:
    bool NextCheckedSection();
    // FitScale over the given scales (0s passed over).
    int FitAt(const int32_t* scales, size_t count, double freeWidth, double freeHeight);
    // Appends tmpInfo to the page; false when no section is left (the page
    // then closed).
    bool PlaceSection(PrintPage& Page);
    void CloseRun(PrintPage& Page, bool intoNext);
    void ClosePage(PrintPage& Page);
    // MarginsCm and the usable page from the paper and the preferences.
    void TakeMargins(const TPrintPrefs& Prefs, bool isForDxf);

    int32_t FCount = 0;
    int32_t DiatomhIndex = -1;
    TChecked FChecked;
    TMeasure FMeasure;
    // Measurements of this layout by section and scale, the extents of the
    // sections and the scale each section was last measured at.
    std::map<std::pair<int32_t, int32_t>, PrintDiatPage> FMeasured;
    std::map<int32_t, std::optional<TRealRect>> FExtents;
    std::map<int32_t, int32_t> FLastScale;
    void ForgetMeasurements();
    bool FVertical = true;
    double FGapX = 0, FGapY = 0;
    double FCurX = 0, FCurY = 0;
    bool FPageClosed = false;
};

// The name of the print job of a page: the project's name and the page
// number from 0 in the program's page-name pattern.
std::string PrintPageJobName(const std::string& ProjectName, int32_t Page);

}  // namespace vialtro
