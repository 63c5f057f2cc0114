/*
 * Lends a printer to a PDF job and gives it back. Begin saves the settings and FPrinter marks the
 * job as active until End. The temporary file lies in the target's own folder, so that the rename
 * stays on one file system and replaces the target in one step.
 */
#include "graphics/drivers/ui/printer_pdf_file.h"

#include "core/translate.h"

#include <cstdlib>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace vialtro {

namespace fs = std::filesystem;

// Puts the settings back through FPrinter, so the printer must outlive an active job.
TPrinterPdfFile::~TPrinterPdfFile()
{
    if (Active()) {
        std::string ignored;
        End(false, ignored);
    }
}

bool TPrinterPdfFile::Begin(QPrinter& Printer, const fs::path& FileName, std::string& Message)
{
    if (Active()) {
        std::string ignored;
        End(false, ignored);
    }
    const fs::path folder = FileName.parent_path().empty() ? fs::path(".") : FileName.parent_path();
    std::string pattern = (folder / ("." + FileName.filename().string() + ".XXXXXX")).string();
    // mkstemp writes the name it chose into pattern, which is why FTemp is taken from it
    // afterwards.
    const int fd = FileName.filename().empty() ? -1 : ::mkstemp(pattern.data());
    if (fd < 0) {
        Message = TranslateText("Δεν μπορεί να γίνει εξαγωγή PDF.") + " " + FileName.string();
        return false;
    }
    // The file gets the rights a new file of the user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    FPrinter = &Printer;
    FTemp = pattern;
    FTarget = FileName;
    FFormat = Printer.outputFormat();
    FOutputFile = Printer.outputFileName();
    FPrinterName = Printer.printerName();
    FLayout = Printer.pageLayout();
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(QString::fromStdString(FTemp.string()));
    return true;
}

bool TPrinterPdfFile::End(bool Commit, std::string& Message)
{
    if (!Active())
        return false;
    QPrinter& printer = *FPrinter;
    FPrinter = nullptr;
    // Setting a file name can itself switch the output format, so the format is restored after it.
    // The layout comes last, because a change of printer can alter it.
    printer.setOutputFileName(FOutputFile);
    printer.setOutputFormat(FFormat);
    if (FFormat == QPrinter::NativeFormat && !FPrinterName.isEmpty() && printer.printerName() != FPrinterName)
        printer.setPrinterName(FPrinterName);
    printer.setPageLayout(FLayout);
    std::error_code ec;
    if (!Commit) {
        fs::remove(FTemp, ec);
        return true;
    }
    // A failed rename leaves the old target in place and drops the new file.
    fs::rename(FTemp, FTarget, ec);
    if (ec) {
        fs::remove(FTemp, ec);
        Message = TranslateText("Δεν μπορεί να γίνει εξαγωγή PDF.") + " " + FTarget.string();
        return false;
    }
    return true;
}

}  // namespace vialtro
