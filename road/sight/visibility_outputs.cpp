// The outputs of the sight-distance diagram: the preview of one page, the
// printer (one spooler document a page), every page into a PDF file and
// the whole diagram as one page in a DXF file.
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/drivers/pdf_output.h"
#include "graphics/dxf/dxf.h"
#include "graphics/generic_output.h"
#include "graphics/pdf/hpdf.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/sight/visibility_print.h"

#include <string>

namespace vialtro::sight {

namespace {

std::string Tx(const char* text) { return FinishText(TranslateText(text)); }

// Frees the driver and clears Prn when the output throws.
struct TOutputGuard {
    TVisibilityPrint& Job;
    bool Done = false;
    // Acts on any way out with Done still false. A finished output sets Done, either to keep its
    // driver or because it has freed it already.
    ~TOutputGuard()
    {
        if (Done)
            return;
        // Prn points to the object that Output owns, so it is cleared before that object is
        // destroyed.
        Job.Prn = nullptr;
        Job.Output.reset();
    }
};

// The page's centre is in diagram units (station and height) while its width and height are
// centimetres of paper; the two scales relate them.
void SetPageWorld(TGenericOutput& out, const profileprint::TPrintingPage& page, double sx, double sy)
{
    out.SetWorld(page.Xc(), page.Yc(), page.Width(), page.Height(), 0, sx, sy, TPageMargins{});
}

// The pages are drawn at the vertical scale they were laid out at; the
// setting comes back after.
class TSheetScaleScope {
public:
    // With PrintScaleY 1000 and SheetScaleY 2000 the drawing code sees 2000 while this object
    // lives. A SheetScaleY of 0 or less leaves the setting alone.
    explicit TSheetScaleScope(TVisibilityPrint& job) : FJob(job), FSaved(job.PrintScaleY)
    {
        if (job.SheetScaleY > 0)
            job.PrintScaleY = job.SheetScaleY;
    }
    ~TSheetScaleScope() { FJob.PrintScaleY = FSaved; }
    TSheetScaleScope(const TSheetScaleScope&) = delete;
    TSheetScaleScope& operator=(const TSheetScaleScope&) = delete;

private:
    TVisibilityPrint& FJob;
    int32_t FSaved;
};

}  // namespace

// Takes ownership of the driver and frees the one before it, so a reference kept from an earlier
// output is dead after this call.
TGenericOutput& TVisibilityPrint::UseDriver(std::unique_ptr<TGenericOutput> driver)
{
    FreeDriver();
    Output = std::move(driver);
    Prn = Output.get();
    return *Output;
}

void TVisibilityPrint::FreeDriver()
{
    Prn = nullptr;
    Output.reset();
}

void TVisibilityPrint::DrawPage(TGenericOutput& out, profileprint::TPrintingPage& page)
{
    SetPageWorld(out, page, PrintScaleX, PrintScaleY);
    PrintWorld(page, page.Index == 0);
}

// On success the driver stays in Output, with Prn set, until another output or FreeDriver replaces
// it, so the caller can still reach what was drawn. An unknown page or a null driver returns
// before the previous driver is touched.
bool TVisibilityPrint::Preview(std::unique_ptr<TGenericOutput> BitmapOutput, int32_t pl)
{
    profileprint::TPrintingPage* page = PrintingPage(pl);
    if (!page || !BitmapOutput)
        return false;
    TGenericOutput& out = UseDriver(std::move(BitmapOutput));
    TOutputGuard guard{*this};
    TSheetScaleScope scale(*this);
    out.BeginOut("");
    DrawPage(out, *page);
    out.EndOut();
    guard.Done = true;
    return true;
}

// Page numbers count from 0 and both ends are included; a negative ToPage means up to the last
// page.
bool TVisibilityPrint::Print(bool BlackAndWhite, int32_t FromPage, int32_t ToPage)
{
    Message.clear();
    if (!PagesToPrint(FromPage, ToPage))
        return false;
    if (!TLEktyp::NewPrinterOutput)
        return false;
    // Only ToPage is limited to the last page: with 3 pages, a request for 5 to 9 becomes 5 to 2,
    // prints nothing and counts as success.
    if (FromPage > ToPage)
        return true;
    const TProject* project = Owner ? Owner->Project() : nullptr;
    const std::string stem = project ? project->FName.stem().string() : std::string();
    // Into the printer's file each page would be a job of its own over the
    // file another print named, its letters pictures: the pages go into one
    // file of their own by the PDF driver instead.
    if (std::string file; TLEktyp::PrinterWritesAFile(
            TLEktyp::PagesFileStem(stem, TranslateText("Ορατότητα"), FromPage + 1), file))
        return !file.empty() && PrintPdf(file, BlackAndWhite, FromPage, ToPage);
    PRatio = 1.0;
    TSheetScaleScope scale(*this);
    for (int32_t i = FromPage; i <= ToPage; ++i) {
        // Each page gets a driver of its own, so when a later one cannot be made the earlier pages
        // have already gone out.
        std::unique_ptr<TGenericOutput> driver = TLEktyp::NewPrinterOutput(Owner ? Owner->Project() : nullptr);
        if (!driver)
            return false;
        TGenericOutput& out = UseDriver(std::move(driver));
        TOutputGuard guard{*this};
        out.BlackAndWhite = BlackAndWhite;
        // Names count pages from 1: with the stem "A", index 0 becomes "A_Page 1".
        out.BeginOut(stem + "_Page " + std::to_string(i + 1));
        DrawPage(out, *PrintingPage(i));
        out.EndOut();
        FreeDriver();
        guard.Done = true;
    }
    return true;
}

// Adjusts the range in place: with 10 pages, -1 to -1 becomes 0 to 9, and 2 to 50 becomes 2 to 9.
bool TVisibilityPrint::PagesToPrint(int32_t& FromPage, int32_t& ToPage)
{
    if (PageCount() == 0) {
        Message = Tx("Δεν υπάρχουν σελίδες για εκτύπωση.");
        return false;
    }
    if (FromPage < 0)
        FromPage = 0;
    if (ToPage < 0 || ToPage > PageCount() - 1)
        ToPage = PageCount() - 1;
    return true;
}

bool TVisibilityPrint::PrintPdf(const std::string& FileName, bool BlackAndWhite, int32_t FromPage, int32_t ToPage)
{
    Message.clear();
    if (!PagesToPrint(FromPage, ToPage))
        return false;
    if (!HaruLibraryLoaded()) {
        Message = Tx("Δεν μπορεί να γίνει εξαγωγή PDF.");
        return false;
    }
    PRatio = 1.0;
    auto driver = std::make_unique<TPrintOutputPdf>(Owner ? Owner->Project() : nullptr);
    // SetPage is called through the PDF class, so this pointer is kept when ownership moves to
    // Output; it is dead after FreeDriver.
    TPrintOutputPdf* pdf = driver.get();
    TGenericOutput& out = UseDriver(std::move(driver));
    TOutputGuard guard{*this};
    TSheetScaleScope scale(*this);
    out.BlackAndWhite = BlackAndWhite;
    out.BeginOut(FileName);
    for (int32_t i = FromPage; i <= ToPage; ++i) {
        profileprint::TPrintingPage& page = *PrintingPage(i);
        // The size is handed over before NextPage starts the page that is to have it.
        pdf->SetPage(page.Width(), page.Height());
        out.NextPage();
        DrawPage(out, page);
    }
    out.EndOut();
    FreeDriver();
    guard.Done = true;
    return true;
}

bool TVisibilityPrint::DxfOut(const std::string& FileName, TAcadVersion AcadVersion)
{
    Message.clear();
    const auto* road = dynamic_cast<const TRoad*>(Owner);
    const profileprint::TPrintingPage* first = PrintingPage(0);
    if (!first || !road || road->DiaPlaceList.empty() || PrintScaleX <= 0) {
        Message = Tx("Δεν υπάρχουν σελίδες για εκτύπωση.");
        return false;
    }
    FreeDriver();
    auto driver = std::make_unique<TDxfOutput>(Owner->Project(), std::string(), FileName, AcadVersion);
    TDxfOutput* dxf = driver.get();
    // The driver is still local here, so a failed start destroys it and leaves Output empty.
    if (!dxf->DXF || !dxf->DXF->Ready) {
        Message = Tx("Δεν μπορεί να δημιουργηθεί το αρχείο DXF.");
        return false;
    }
    // The whole diagram as one page from the names column to the last
    // station; the pages of the print stay as they are.
    const double S = PrintScaleX;
    const double from = road->DiaPlaceList.front()->KiloPos, to = road->DiaPlaceList.back()->KiloPos;
    profileprint::TPrintingPage page(this);
    page.Index = 0;
    page.SetHeight(first->Height());
    page.SetYc(first->Yc());
    // In centimetres: a names column of 0.05 m and 1500 m of road at 1:1000 give 5 + 150 = 155.
    page.SetWidth(AxesNamesBox.W * 100 + (to - from) / S * 100);
    // Continuing those numbers, the centre is from + (0.775 - 0.05) * 1000 = from + 725. Half the
    // page is 775 m, so it starts 50 m before the first station, just the names column, and ends
    // at the last one.
    page.SetXc(from + (page.Width() / 200 - AxesNamesBox.W) * S);
    const int32_t savedScaleY = PrintScaleY;
    PrintScaleY = 2 * PrintScaleX;
    Output = std::move(driver);
    Prn = Output.get();
    TOutputGuard guard{*this};
    // Puts the vertical scale back on every way out, an exception from the drawing included.
    struct TRestore {
        int32_t& Scale;
        int32_t Saved;
        ~TRestore() { Scale = Saved; }
    } restore{PrintScaleY, savedScaleY};
    dxf->SetWorld(0, 0, page.Width(), page.Height(), 0, PrintScaleX, PrintScaleY, TPageMargins{});
    dxf->BeginOut("");
    dxf->PrintScaleX = PrintScaleX;
    dxf->PrintScaleY = PrintScaleY;
    // The cast prevents an integer division: 1000 / 2000 must give 0.5, not 0.
    dxf->ratio = static_cast<double>(PrintScaleX) / PrintScaleY;
    PrintWorld(page, true);
    dxf->EndOut();
    guard.Done = true;
    return true;
}

}  // namespace vialtro::sight
