#pragma once
// The paper routines' printer on Qt: the paper and printable area of a
// QPrinter's page layout, "Kestomar Paper" as a custom QPageSize of that
// name set on the printer's layout (the next page of a running job takes
// it), the printers listed by QPrinterInfo, and the messages and the
// question shown in message boxes.
#include "graphics/drivers/printer_paper.h"

class QPrinter;

namespace vialtro {

class TQtPrinterAccess : public TPrinterAccess {
public:
    explicit TQtPrinterAccess(QPrinter& APrinter) : Printer(APrinter) {}
    // A printer printing to a PDF file counts as a printer.
    bool HasPrinter() const override;
    // True when the system lists a printer.
    bool HasDevice() const override;
    bool CurrentPaper(TPaper& Paper, std::string& Message) const override;
    bool UsePaper(const std::string& Name, double Width, double Height, bool Landscape, bool ResetNow) override;
    void ShowMessage(const std::string& Text) override;
    TPaperAnswer AskPaper(const std::string& Text) override;
    std::string OutputFile() const override;
    // A save dialog for a PDF file.
    std::string AskOutputFile(const std::string& Proposed) override;

    QPrinter& Printer;
};

// The program's printer: the one its print dialogs set up and its print
// jobs print on (made on first use, with the application object there),
// and the paper routines' access to it.
QPrinter& ProgramPrinter();
TQtPrinterAccess& ProgramPrinterAccess();

}  // namespace vialtro
