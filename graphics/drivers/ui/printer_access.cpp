/*
 * Connects the paper routines to a QPrinter and to Qt's dialogs. The program shares one printer,
 * and the shared access object only refers to it. UsePaper sets the page layout that CurrentPaper
 * reads back, in millimetres both ways. Dialog answers are returned to the caller and change
 * nothing on the printer.
 */
#include "graphics/drivers/ui/printer_access.h"

#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace vialtro {

bool TQtPrinterAccess::HasPrinter() const
{
    if (Printer.outputFormat() == QPrinter::PdfFormat)
        return true;
    return Printer.isValid() && !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool TQtPrinterAccess::HasDevice() const { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

QPrinter& ProgramPrinter()
{
    static QPrinter printer{QPrinter::HighResolution};
    return printer;
}

TQtPrinterAccess& ProgramPrinterAccess()
{
    // Building the access object calls ProgramPrinter, so the printer is made first and, as
    // statics go in reverse order, destroyed last.
    static TQtPrinterAccess access{ProgramPrinter()};
    return access;
}

bool TQtPrinterAccess::CurrentPaper(TPaper& Paper, std::string& Message) const
{
    const QPageLayout layout = Printer.pageLayout();
    // On failure only Message is written; Paper keeps what the caller had in it.
    if (!layout.isValid()) {
        Message = "Error in GetPrinterPaper -> Cannot identify PaperSize";
        return false;
    }
    const QPageSize size = layout.pageSize();
    Paper.Device = Printer.printerName().toStdString();
    Paper.Landscape = layout.orientation() == QPageLayout::Landscape;
    Paper.Collate = Printer.collateCopies();
    // A custom size has no Windows paper number, so it is reported as UserPaperSize, with an empty
    // name.
    Paper.Number = size.id() == QPageSize::Custom ? int16_t(UserPaperSize) : int16_t(size.windowsId());
    Paper.Name = size.id() == QPageSize::Custom ? std::string() : size.name().toStdString();
    // QPageSize knows no orientation, while the paintRect below follows it. A4 in landscape
    // without margins gives a Width of 210 but a PrintableWidth of 297.
    const QSizeF paper = size.size(QPageSize::Millimeter);
    Paper.Width = paper.width();
    Paper.Length = paper.height();
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    Paper.PrintableWidth = printable.width();
    Paper.PrintableHeight = printable.height();
    Paper.OffsetLeft = printable.left();
    Paper.OffsetTop = printable.top();
    return true;
}

// The last parameter is ignored. An invalid size returns false before the printer is touched.
bool TQtPrinterAccess::UsePaper(const std::string& Name, double Width, double Height, bool Landscape, bool)
{
    // The page size is given upright; the orientation turns it to Width × Height.
    const QPageSize size(Landscape ? QSizeF(Height, Width) : QSizeF(Width, Height), QPageSize::Millimeter,
                         QString::fromStdString(Name), QPageSize::ExactMatch);
    // For a landscape sheet of 297 × 210 the size above is 210 × 297, and the orientation turns it
    // back. The margins are zero, so the layout leaves the whole sheet to the drawing.
    const QPageLayout layout(size, Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                             QPageLayout::Millimeter);
    // In a running job the layout is the next page's, which the job starts
    // itself: starting one here too left a blank page between every two.
    return size.isValid() && Printer.setPageLayout(layout);
}

void TQtPrinterAccess::ShowMessage(const std::string& Text)
{
    QMessageBox::warning(nullptr, QString(), QString::fromStdString(Text));
}

TPaperAnswer TQtPrinterAccess::AskPaper(const std::string& Text)
{
    const QMessageBox::StandardButton answer =
        QMessageBox::warning(nullptr, QString::fromStdString(TranslateText("Προειδοποίηση")),
                             QString::fromStdString(Text), QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll);
    switch (answer) {
    case QMessageBox::No: return paNo;
    case QMessageBox::YesToAll: return paYesToAll;
    // Any answer other than No and YesToAll counts as Yes.
    default: return paYes;
    }
}

std::string TQtPrinterAccess::OutputFile() const
{
    // Empty for any other format, even when the printer holds a file name.
    if (Printer.outputFormat() != QPrinter::PdfFormat)
        return {};
    return Printer.outputFileName().toStdString();
}

std::string TQtPrinterAccess::AskOutputFile(const std::string& Proposed)
{
    return AskFileToWrite(nullptr, QString::fromStdString(TranslateText("Εκτύπωση Σελίδων σε Αρχείο PDF")),
                          QString::fromStdString(Proposed), "PDF (*.pdf)")
        .toStdString();
}

}  // namespace vialtro
