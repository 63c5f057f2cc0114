#include "sections/ui/section_printer_routes.h"

#include "core/stream.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drivers/ui/print_canvas.h"
#include "sections/print/section_pages.h"
#include "sections/print/section_print_job.h"

#include <QPrinter>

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

// Without a printer, with a printer that did not start (a file it could not
// make) or a file that could not be written, the user is told so and why;
// any other failure is a failed print.
std::string PrintFailed(const std::exception& e)
{
    if (dynamic_cast<const ENoPrinter*>(&e) || dynamic_cast<const EPrinterNotStarted*>(&e) ||
        dynamic_cast<const EStreamError*>(&e))
        return e.what();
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

}  // namespace vialtro
