#pragma once
// The print job of a road's cross-section set: the marked sections of its
// index (or its typical section) laid out on pages, each at the smallest
// enabled scale at which its sheet fits, and the pages sent to a route.
// This part holds the layout and the DXF route, which writes every page of
// the range into one DXF file through the section DXF driver, the pages
// side by side (vertical fill) or one under another (horizontal fill).
// The sections printed lose their mark only once the route has written its
// file, so a failed export leaves the selection as it was. The PDF route
// draws each page on a PDF page of the whole paper, its margins white.
#include "graphics/dxf/dxf_common.h"
#include "sections/print/section_pages.h"
#include "sections/print/section_sheet.h"

#include <filesystem>
#include <functional>
#include <vector>
#include <string>

namespace vialtro {

class TSec;

class TD_Ektyp {
public:
    // The set, its print preferences and its works catalogue (not owned).
    TD_Ektyp(TSec& Sec, TPrintPrefs& Prefs, const TErgasies& Works);

    // Lays the marked sections out on paper of that size (micrometres; the
    // DXF page instead when isForDxf) whose page setup keeps PaperMargins
    // (cm) free.
    TLayoutResult CreatePages(bool isForDxf, int32_t PaperW, int32_t PaperH, const TPageMargins& PaperMargins = {});
    // One page with the typical section (the printer paper also for DXF).
    TLayoutResult CreatePageTypikhs(bool isForDxf, int32_t PaperW, int32_t PaperH);
    // No pages; every section loses its coordinate-band rows.
    void FreePages();
    // The pages FromPage..ToPage (-1: the first, the last) into a DXF file;
    // false, nothing written, without pages or when the DXF document could
    // not be prepared. TemplateFile overrides the release's template.
    bool DxfOut(const std::filesystem::path& FileName, TAcadVersion aAcadVersion, int32_t FromPage, int32_t ToPage,
                const std::filesystem::path& TemplateFile = {});

    // The pages FromPage..ToPage into a PDF file through the PDF driver,
    // pages of the whole paper with its margins free; without the PDF library the message
    // "Δεν μπορεί να γίνει εξαγωγή PDF." and false.
    bool PrintPdf(const std::filesystem::path& FileName, bool aBlackAndWhite, int32_t FromPage, int32_t ToPage);

    // The drawing of one page through a printer or bitmap driver: the used
    // block centred on the page with the margins (Preview: on the whole
    // paper, for the preview bitmap). The sections drawn are added to
    // Printed (nothing for the typical page).
    void DrawPrinterPage(TGenericOutput& out, int32_t Page, std::vector<int32_t>& Printed);
    void DrawPreviewPage(TGenericOutput& out, int32_t Page);
    // The page on a driver of the whole paper, the used block centred
    // between the margins; the sections drawn added to Printed when given.
    void DrawPaperPage(TGenericOutput& out, int32_t Page, std::vector<int32_t>* Printed);
    // The sections printed lose their mark (never on a typical page).
    void Unmark(const std::vector<int32_t>& Printed);
    // The section placed at a page's position: its name (the typical
    // section's name on a typical page).
    std::string PlacedName(const PrintDiatPage& placed) const;
    // The pages a route takes of FromPage..ToPage (-1: the first, the
    // last); false when there is none.
    bool Range(int32_t FromPage, int32_t ToPage, int32_t& from, int32_t& to) const;

    TSec& Sec;
    TPrintPrefs& Prefs;
    // What the sheets read of the set; the owner may add the road-set
    // callbacks.
    TSheetSet Sheet;
    TSectionPageLayout Layout;
    TSectionSheet Printer;
    // The diagrams of the set's road, asked at every layout; none without.
    std::function<const IRoadSetDiagramsRead*()> RoadDiagrams;
    // The pages hold the typical section.
    bool isTypikh = false;

private:
    TDiatomh* SectionAt(int32_t DiatIndex) const;
    // The sheet of a placed section (the typical one on a typical page).
    TDiatomh* SheetSection(const PrintDiatPage& placed) const;
    void DrawSheet(TDiatomh& d, PrintDiatPage& org, TGenericOutput& out);
    void PlaceAndDraw(TGenericOutput& out, const PrintPage& page, double ox, double oy, double width, double height,
                      std::vector<int32_t>* printed);
};

}  // namespace vialtro
