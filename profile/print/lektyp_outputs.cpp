// The outputs of a profile print job: the preview of one page, the printer
// (one document a page), a PDF file of the pages and the whole profile as
// one strip in a DXF file.
#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/drivers/pdf_output.h"
#include "graphics/dxf/dxf.h"
#include "graphics/generic_output.h"
#include "graphics/pdf/hpdf.h"
#include "profile/model/lse.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace vialtro {

using profileprint::TPrintingPage;

std::function<std::unique_ptr<TGenericOutput>(TProject*)> TLEktyp::NewPrinterOutput;

namespace {

// The driver of one output, freed and taken off the view and the job when
// the output throws.
struct TOutputGuard {
    TLEktyp& Job;
    bool Done = false;
    ~TOutputGuard()
    {
        if (Done)
            return;
        if (Job.Grx)
            Job.Grx->SetPrn(nullptr);
        Job.Prn = nullptr;
        Job.Output.reset();
    }
};

// The profile prints as its print layout shows it: an output started in
// another work mode runs in the print mode (the break PIs on the grade
// lines, every line shifted at the drawing breaks) and leaves the profile
// in its own mode again, also when the output throws. A job drawn in the
// profile's own mode (the mass-haul and areas diagrams) leaves it alone.
class TPrintModeScope {
public:
    TPrintModeScope(TLse& lse, const TLEktyp& job) : FLse(lse), FMode(job.OutputsInPrintMode() ? lse.LseMode : 1)
    {
        if (FMode == 1)
            return;
        FLse.SetPrintMode(true);
        FLse.LseMode = 1;
    }
    ~TPrintModeScope()
    {
        if (FMode == 1)
            return;
        FLse.SetPrintMode(false);
        FLse.LseMode = FMode;
    }
    TPrintModeScope(const TPrintModeScope&) = delete;
    TPrintModeScope& operator=(const TPrintModeScope&) = delete;

private:
    TLse& FLse;
    uint8_t FMode;
};

// A page with a vertical scale of its own is drawn at it: its heights,
// its datum and the scale its band table names; the job's scale after.
class TPageScaleScope {
public:
    TPageScaleScope(TLEktyp& job, const TPrintingPage& page)
        : FJob(job), FScaleY(job.PrintScaleY), FRatio(job.PRatio), FOwn(page.PageScaleY > 0)
    {
        if (FOwn) {
            job.PrintScaleY = page.PageScaleY;
            job.PRatio = static_cast<double>(job.PrintScaleX) / page.PageScaleY;
        }
    }
    ~TPageScaleScope()
    {
        if (!FOwn)
            return;
        FJob.PrintScaleY = FScaleY;
        FJob.PRatio = FRatio;
    }
    TPageScaleScope(const TPageScaleScope&) = delete;
    TPageScaleScope& operator=(const TPageScaleScope&) = delete;

private:
    TLEktyp& FJob;
    int32_t FScaleY;
    double FRatio;
    bool FOwn;
};

}  // namespace

void TLEktyp::SetPageWorld(TGenericOutput& out, const TPrintingPage& page)
{
    out.SetWorld(page.Xc(), page.Yc() * PRatio, page.Width(), page.Height(), 0, PrintScaleX, PrintScaleX,
                 TPageMargins{});
}

bool TLEktyp::ShowsNames(int32_t i) const { return FLse.PlotLabelsInEveryPage || i == 0; }

namespace {

// The driver of an earlier output freed, the new one the target of the
// job and of the view.
TGenericOutput& UseDriver(TLEktyp& job, std::unique_ptr<TGenericOutput> driver)
{
    if (job.Grx)
        job.Grx->SetPrn(nullptr);
    job.Prn = nullptr;
    job.Output = std::move(driver);
    job.Prn = job.Output.get();
    if (job.Grx)
        job.Grx->SetPrn(job.Prn);
    job.PRatio = job.PrintScaleY != 0 ? static_cast<double>(job.PrintScaleX) / job.PrintScaleY : job.PRatio;
    return *job.Output;
}

void FreeDriver(TLEktyp& job)
{
    if (job.Grx)
        job.Grx->SetPrn(nullptr);
    job.Prn = nullptr;
    job.Output.reset();
}


// The page range of a print: false when it holds no page.
bool PageRange(int32_t count, int32_t& from, int32_t& to)
{
    if (from < 0)
        from = 0;
    if (to < 0 || to > count - 1)
        to = count - 1;
    return count > 0 && to >= from;
}

}  // namespace

void TLEktyp::Preview(std::unique_ptr<TGenericOutput> BitmapOutput, int32_t pl, IPrintView* AGrx)
{
    TPrintingPage* page = PrintingPage(pl);
    if (!page || !BitmapOutput)
        return;
    Grx = AGrx;
    TPrintModeScope mode(FLse, *this);
    TGenericOutput& out = UseDriver(*this, std::move(BitmapOutput));
    TOutputGuard guard{*this};
    out.BeginOut("");
    TPageScaleScope scale(*this, *page);
    SetPageWorld(out, *page);
    PrintWorld(*page, ShowsNames(pl));
    out.EndOut();
    guard.Done = true;
}

bool TLEktyp::PrinterWritesAFile(const std::string& JobName, std::string& File)
{
    File.clear();
    const std::string printerFile = Printer ? Printer->OutputFile() : std::string();
    if (printerFile.empty())
        return false;
    const std::filesystem::path proposed = std::filesystem::path(printerFile).parent_path() / (JobName + ".pdf");
    File = Printer->AskOutputFile(proposed.string());
    return true;
}

std::string TLEktyp::PagesFileStem(const std::string& Project, const std::string& Sheet, int32_t FirstPage)
{
    return Project + "_" + Sheet + "_" + TranslateText("Σελίδα") + " " + std::to_string(FirstPage);
}

std::string TLEktyp::SheetName() const { return TranslateText("Μηκοτομή"); }

void TLEktyp::Print(bool BlackAndWhite, IPrintView* AGrx, int32_t FromPage, int32_t ToPage)
{
    Grx = AGrx;
    if (!PageRange(Count(), FromPage, ToPage) || !NewPrinterOutput)
        return;
    const TProject* project = FLse.Project();
    const std::string stem = project ? project->FName.stem().string() : std::string();
    // A job a page into the printer's file would write each page over the
    // file another print named, its letters as pictures: the pages go into
    // one file of their own through the PDF driver, texts as text, each on
    // its own paper.
    if (std::string file;
        PrinterWritesAFile(PagesFileStem(stem, SheetName(), FromPage + 1), file)) {
        if (!file.empty())
            PrintPDF(file, BlackAndWhite, AGrx, FromPage, ToPage);
        return;
    }
    CheckPrinterPage = true;
    TPrintModeScope mode(FLse, *this);
    for (int32_t i = FromPage; i <= ToPage; ++i) {
        std::unique_ptr<TGenericOutput> driver = NewPrinterOutput(FLse.Project());
        if (!driver)
            break;
        TGenericOutput& out = UseDriver(*this, std::move(driver));
        TOutputGuard guard{*this};
        out.BlackAndWhite = BlackAndWhite;
        out.BeginOut(stem + "_Page " + std::to_string(i + 1));
        TPageScaleScope scale(*this, *PrintingPage(i));
        SetPageWorld(out, *PrintingPage(i));
        PrintWorld(*PrintingPage(i), ShowsNames(i));
        out.EndOut();
        FreeDriver(*this);
        guard.Done = true;
    }
}

void TLEktyp::PrintPDF(const std::string& FileName, bool BlackAndWhite, IPrintView* AGrx, int32_t FromPage,
                       int32_t ToPage)
{
    Grx = AGrx;
    if (!PageRange(Count(), FromPage, ToPage))
        return;
    CheckPrinterPage = true;
    if (!HaruLibraryLoaded()) {
        ShowMessageBoxEx(TranslateText("Δεν μπορεί να γίνει εξαγωγή PDF."), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
        return;
    }
    TPrintModeScope mode(FLse, *this);
    auto driver = std::make_unique<TPrintOutputPdf>(FLse.Project());
    TPrintOutputPdf* pdf = driver.get();
    TGenericOutput& out = UseDriver(*this, std::move(driver));
    TOutputGuard guard{*this};
    out.BlackAndWhite = BlackAndWhite;
    out.BeginOut(FileName);
    for (int32_t i = FromPage; i <= ToPage; ++i) {
        TPrintingPage& page = *PrintingPage(i);
        pdf->SetPage(page.Width(), page.Height());
        out.NextPage();
        TPageScaleScope scale(*this, page);
        SetPageWorld(out, page);
        PrintWorld(page, ShowsNames(i));
    }
    out.EndOut();
    FreeDriver(*this);
    guard.Done = true;
}

std::unique_ptr<TPrintingPage> TLEktyp::DxfStrip()
{
    if (Count() == 0)
        return nullptr;
    const TPrintingPage& first = *PrintingPage(0);
    auto strip = std::make_unique<TPrintingPage>(this);
    double width = 0, centres = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        width += PrintingPage(i)->Width();
        centres += PrintingPage(i)->Xc();
    }
    strip->SetWidth(width);
    strip->SetHeight(first.Height());
    strip->SetXc(centres / Count());
    strip->SetYc(first.Yc());
    strip->AxisH = first.AxisH;
    strip->Index = 0;
    strip->ReCalcLimits();
    return strip;
}

void TLEktyp::DxfOut(const std::string& aFileName, TAcadVersion aAcadVersion)
{
    // In print mode first: a profile never shown in its print layout gets
    // its pages there, which the strip is made of.
    TPrintModeScope mode(FLse, *this);
    std::unique_ptr<TPrintingPage> strip = DxfStrip();
    if (!strip)
        return;
    const std::string layer = FLse.Drawing ? FLse.Drawing->GetDefaultLayerName() : DefaultLayerName;
    auto driver = std::make_unique<TDxfOutput>(FLse.Project(), layer, aFileName, aAcadVersion);
    TDxfOutput* dxf = driver.get();
    TGenericOutput& out = UseDriver(*this, std::move(driver));
    if (!dxf->DXF || !dxf->DXF->Ready) {
        FreeDriver(*this);
        return;
    }
    TOutputGuard guard{*this};
    out.BeginOut("");
    out.SetWorld(0, 0, 0, 0, 0, PrintScaleX, PrintScaleX, TPageMargins{});
    PrintWorld(*strip, true);
    out.EndOut();
    guard.Done = true;
}

void TLEktyp::DxfOutPage(TPrintingPage& aPage, double aPrintScaleY, const std::string& aFileName,
                         TAcadVersion aAcadVersion)
{
    FreeDriver(*this);
    auto driver = std::make_unique<TDxfOutput>(FLse.Project(), std::string(), aFileName, aAcadVersion);
    TDxfOutput* dxf = driver.get();
    if (!dxf->DXF || !dxf->DXF->Ready)
        return;
    Output = std::move(driver);
    Prn = Output.get();
    if (Grx)
        Grx->SetPrn(Prn);
    TOutputGuard guard{*this};
    SetPageWorld(*dxf, aPage);
    dxf->BeginOut("");
    dxf->PrintScaleX = PrintScaleX;
    dxf->PrintScaleY = aPrintScaleY;
    dxf->ratio = PrintScaleX / aPrintScaleY;
    PrintWorld(aPage, true);
    dxf->EndOut();
    guard.Done = true;
    ShowMessageBoxEx(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information,
                     MsgButtons({TMsgButton::OK}));
}

}  // namespace vialtro
