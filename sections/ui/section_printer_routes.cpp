#include "sections/ui/section_printer_routes.h"

#include "core/translate.h"
#include "document/project.h"
#include "graphics/drivers/ui/print_canvas.h"
#include "graphics/drivers/ui/printer_access.h"
#include "graphics/drivers/ui/printer_pdf_file.h"
#include "sections/print/section_pages.h"
#include "sections/print/section_print_job.h"

#include <QPrinter>

#include <cmath>
#include <exception>
#include <vector>

namespace vialtro {

namespace {

// One job of the pages from..to on the printer; the sections drawn in
// Printed. Throws when the printer cannot start.
void PrintJob(TD_Ektyp& Job, TProject* Project, QPrinter& Printer, bool BlackAndWhite, int32_t from, int32_t to,
              std::vector<int32_t>& Printed)
{
    TPrintOutputPrinter out(Project, Printer);
    out.BlackAndWhite = BlackAndWhite;
    out.BeginOut(SectionPrintJobName(Project, from));
    for (int32_t p = from; p <= to; ++p) {
        if (p > from)
            out.NextPage();
        Job.DrawPrinterPage(out, p, Printed);
    }
    out.EndOut();
}

std::string PrintFailed(const std::exception&)
{
    return TranslateText("Η εκτύπωση απέτυχε.");
}

}  // namespace

std::string SectionPrintJobName(const TProject* Project, int32_t FromPage)
{
    const std::string base =
        Project && !Project->FName.empty() ? Project->FName.stem().string() : std::string("Vialtro");
    return PrintPageJobName(base, FromPage);
}

bool PrintSectionPages(TD_Ektyp& Job, TProject* Project, QPrinter& Printer, bool BlackAndWhite, int32_t FromPage,
                       int32_t ToPage, std::string& Message)
{
    int32_t from = 0, to = -1;
    if (!Job.Range(FromPage, ToPage, from, to))
        return false;
    std::vector<int32_t> printed;
    try {
        PrintJob(Job, Project, Printer, BlackAndWhite, from, to, printed);
    } catch (const std::exception& e) {
        Message = PrintFailed(e);
        return false;
    }
    Job.Unmark(printed);
    return true;
}

bool PrintSectionPagesPdf(TD_Ektyp& Job, TProject* Project, QPrinter& Printer, const std::filesystem::path& FileName,
                          int32_t FromPage, int32_t ToPage, std::string& Message)
{
    int32_t from = 0, to = -1;
    if (!Job.Range(FromPage, ToPage, from, to))
        return false;
    TPrinterPdfFile file;
    if (!file.Begin(Printer, FileName, Message))
        return false;
    // The drivers map the page the job sets onto the printer's whole
    // drawing area: a paper of the usable page without printer margins
    // keeps every section at its scale.
    PrinterInfoRec paper;
    paper.Source = 1;
    paper.W = static_cast<int32_t>(std::lround(Job.Layout.PageWidthMeters * 1e6));
    paper.H = static_cast<int32_t>(std::lround(Job.Layout.PageHeightMeters * 1e6));
    paper.Orientation = paper.W > paper.H ? 2 : 1;
    TQtPrinterAccess access(Printer);
    if (paper.W <= 0 || paper.H <= 0 ||
        !access.UsePaper(CustomPaperName, paper.W / 1000.0, paper.H / 1000.0, paper.Orientation == 2, false)) {
        file.End(false, Message);
        Message = TranslateText("Δεν μπορεί να γίνει εξαγωγή PDF.") + " " + FileName.string();
        return false;
    }
    std::vector<int32_t> printed;
    try {
        PrintJob(Job, Project, Printer, false, from, to, printed);
    } catch (const std::exception& e) {
        file.End(false, Message);
        Message = PrintFailed(e);
        return false;
    }
    if (!file.End(true, Message))
        return false;
    Job.Unmark(printed);
    return true;
}

}  // namespace vialtro
