#pragma once
// A printer job written into a PDF file by Qt's PDF engine: Begin remembers
// how the printer was set (output format, file, printer name, page layout)
// and points it at a temporary file beside the target; End puts the printer
// back as it was and, when the job is kept, renames the file over the
// target, else removes it. A target is never touched by a job that failed.
#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <filesystem>
#include <string>

namespace vialtro {

class TPrinterPdfFile {
public:
    TPrinterPdfFile() = default;
    TPrinterPdfFile(const TPrinterPdfFile&) = delete;
    TPrinterPdfFile& operator=(const TPrinterPdfFile&) = delete;
    // An unfinished job is thrown away and the printer put back.
    ~TPrinterPdfFile();

    // False, with the reason in Message, when no file can be made beside
    // FileName; the printer is then left as it was.
    bool Begin(QPrinter& Printer, const std::filesystem::path& FileName, std::string& Message);
    // The job has ended (the printer's painter is finished): with Commit the
    // file replaces the target. False, with the reason, when it could not.
    bool End(bool Commit, std::string& Message);
    bool Active() const { return FPrinter != nullptr; }

private:
    QPrinter* FPrinter = nullptr;
    std::filesystem::path FTemp, FTarget;
    QPrinter::OutputFormat FFormat = QPrinter::NativeFormat;
    QString FOutputFile, FPrinterName;
    QPageLayout FLayout;
};

}  // namespace vialtro
