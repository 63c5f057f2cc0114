#pragma once
// TVisibilityPrint: the sight-distance diagram print of a road with its
// settings: which sides are printed, where the band values stand, the line
// styles of the eight curves (available on plan, on the profile and in
// total, needed; left and right), the band rows and the page items, and
// the record the road's stream carries.
#include "graphics/drivers/printer_paper.h"
#include "profile/model/lse_printing.h"
#include "core/text_helpers.h"
#include "road/road_services.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
class TRoad;
class TGenericOutput;
class TStream;
}  // namespace vialtro

namespace vialtro::profileprint {
class TPrintingPage;
}

namespace vialtro::sight {

class TVisibilityPrint : public TRoadPrintRecord, public TLsePrinting {
public:
    // The print of aOwner (the road): every default band row and page item,
    // the eight curve styles, scales 1:1000 and no vertical scale yet (-1).
    explicit TVisibilityPrint(TCloneable* aOwner);
    ~TVisibilityPrint() override;

    // The band rows and page items of the tables whose codes are missing.
    void DefAxesDefaults() override;
    void DefPrintsDefaults() override;
    // Axes: the rows of DefAxes printed, by AxisOrder.
    void FillPrintedAxes();

    // The settings record: version 8, the band and item counts and the
    // scales, then the curve styles, the band rows and the page items.
    void SaveToStream(TStream& St) const;
    // Versions 4 (four curve styles) and 8; another version gives no curve
    // styles. False when the record is absent.
    bool LoadFromStream(TStream& St);
    bool Load(TStream& St) override { return LoadFromStream(St); }
    void Save(TStream& St) const override { SaveToStream(St); }
    // The print job's own block stays callable beside the settings record.
    using TLsePrinting::Load;
    using TLsePrinting::Save;

    // The smallest and largest sight distance the diagram shows: the valid
    // nodes of the road's available curves on plan and on the profile and
    // the needed stopping distances of its safety table; 0 to 1000 when
    // none is found (and then false).
    bool FindValueRange(double& Lo, double& Hi) const;
    // PrintScaleY: the smallest round denominator (e, 0.5e ... 0.05e, e a
    // power of ten) at which the value range fits strictly in the paper
    // height left above the bands of the latest layout. False, with
    // PrintScaleY unchanged and the reason in Message, when no height is
    // left or the range is empty.
    bool FindNiceYScale();
    std::string Message;
    // The band stack at the foot of a page: from the printed band of the
    // highest AxisOrder up, each band of a printed side gets its Height and
    // AxisH (its upper edge), metres of paper; AxesNamesBox the width of the
    // names column and the height of the stack. FillPrintedAxes first.
    void CalcAuxBoxes();
    // The pages along the road: HRef a millimetre of paper below the
    // smallest value, the names column widened for the scale texts, the
    // paper of the printer (TLEktyp::Printer; the fallback paper without
    // one), then abutting pages from the names column left of the first
    // cross-section station to the last. False, with no pages and the
    // reason in Message, without a vertical scale, without stations or for
    // more pages than a layout makes. KeepPrnRec is not used.
    // The pages are laid out (and drawn) at SheetScaleY: PrintScaleY, or,
    // when the diagram's range does not fit above its datum at it, the
    // smallest tidy scale that holds it with room for the texts above the
    // highest line. PrintScaleY, the setting, stays as it is.
    bool CreatePrintPages(bool KeepPrnRec) override;
    int32_t SheetScaleY = 0;
    // Ready for output: a vertical scale chosen when there is none, the
    // printed bands stacked and the pages laid out. False, with the reason
    // in Message, when no scale fits or no page could be laid out.
    bool PreparePages();
    int32_t PageCount() const override { return static_cast<int32_t>(Pages.size()); }
    TGrxItem* PageItem(int32_t i) const override;
    profileprint::TPrintingPage* PrintingPage(int32_t i) const;
    PrinterInfoRec PrnRec;

    // One page of the diagram on Prn: the grid, the curves of the printed
    // sides, the scale texts, the bands in AxisOrder and the frame lines.
    // The names column, its closing line, the band names and the scale
    // texts go on the first page (Index 0) only; the bands by step need a
    // dXth above 0. Nothing without Prn or without both scales.
    void PrintWorld(profileprint::TPrintingPage& aPl, bool FirstPage);

    // ---- the outputs ----
    // Each frees the driver of an earlier output first; a driver whose
    // output throws is freed with Prn cleared. Output keeps the driver of
    // the latest preview or DXF until the next output.
    // Page pl drawn on BitmapOutput; false for a page not in the list.
    bool Preview(std::unique_ptr<TGenericOutput> BitmapOutput, int32_t pl);
    // The pages FromPage to ToPage (-1: the first, the last; beyond the
    // list: the last), each its own document on a driver of
    // TLEktyp::NewPrinterOutput named after the project's file and the page
    // number counted from 1. False, with the reason in Message, without
    // pages; FromPage > ToPage prints nothing. When the printer writes
    // into a file the pages go into one PDF file the user names for them
    // (TLEktyp::PrinterWritesAFile); false, with no message, when they
    // cancelled.
    bool Print(bool BlackAndWhite, int32_t FromPage, int32_t ToPage);
    // The pages FromPage to ToPage (as for Print; by default every page)
    // into one PDF file by the PDF driver, each on a PDF page of the page's
    // paper, texts as text. False, with the reason in Message, without
    // pages or without the PDF library.
    bool PrintPdf(const std::string& FileName, bool BlackAndWhite = false, int32_t FromPage = -1,
                  int32_t ToPage = -1);
    // The whole diagram as one page into a DXF file, distances drawn at
    // half the station scale (vertical scale twice the horizontal one). The
    // pages and PrintScaleY are left as they were. False, with the reason
    // in Message, without pages or stations or when the DXF document cannot
    // be made.
    bool DxfOut(const std::string& FileName, TAcadVersion AcadVersion);
    std::unique_ptr<TGenericOutput> Output;

    // The curve style of a code 25 ... 32, nothing for another code.
    TLineHeader* CurveStyle(int32_t Code) const;

    bool PrintL = true;
    bool PrintR = true;
    bool PerSection = false;
    double dXth = 50.0;
    TLineHeader PropsLseAvailL, PropsLseAvailR, PropsOrzAvailL, PropsOrzAvailR, PropsNeededL, PropsNeededR,
        PropsTtlAvailL, PropsTtlAvailR;
    std::vector<TLineHeader*> Axes;  // not owned
    std::vector<std::unique_ptr<profileprint::TPrintingPage>> Pages;

    static constexpr int32_t StreamVersion = 8;

private:
    // The current printer's paper into PrnRec and PaperInPm; the fallback
    // paper when neither the printer nor the record gives one.
    void ReadPaper();
    // Frees the driver of an earlier output and makes driver the current.
    TGenericOutput& UseDriver(std::unique_ptr<TGenericOutput> driver);
    // The page's world set on out, the page drawn on it (the names on the
    // first page only).
    void DrawPage(TGenericOutput& out, profileprint::TPrintingPage& page);
    void FreeDriver();
    // The range of a print: -1 the first and the last page, a last page
    // beyond the list the last. False, with the reason in Message, without
    // pages.
    bool PagesToPrint(int32_t& FromPage, int32_t& ToPage);

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

// Makes every road's sight-distance print a TVisibilityPrint.
void RegisterVisibilityPrint();

}  // namespace vialtro::sight
