#include "graphics/drivers/printer_paper.h"

#include "core/translate.h"

#include <cmath>
#include <limits>

namespace vialtro {

namespace {

// Millimetres as whole units of 1 / Per of a millimetre.
int32_t Units(double Millimetres, double Per)
{
    const double v = std::nearbyint(Millimetres * Per);
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(v);
}

std::string PaperText(const PrinterInfoRec& Rec)
{
    switch (Rec.Source) {
    case 1: return Rec.PaperName;
    case 2: return Rec.FormName;
    default: return TranslateText("Μη ορισμένο");
    }
}

std::string SizeText(const PrinterInfoRec& Rec)
{
    return "(" + std::to_string(Rec.W / 1000) + " mm x " + std::to_string(Rec.H / 1000) + " mm)";
}

}  // namespace

void GetPrinterPaper(TPrinterAccess& Printer, PrinterInfoRec& Rec)
{
    Rec = PrinterInfoRec{};
    if (!Printer.HasPrinter())
        return;
    TPrinterAccess::TPaper paper;
    std::string message;
    if (!Printer.CurrentPaper(paper, message)) {
        Printer.ShowMessage(message);
        return;
    }
    Rec.Device = paper.Device;
    Rec.Orientation = paper.Landscape ? 2 : 1;
    Rec.Collate = paper.Collate ? 1 : 0;
    Rec.PaperSize = paper.Number;
    if (paper.Number != UserPaperSize)
        Rec.PaperName = paper.Name;
    Rec.PaperWidth = Units(paper.Width, 10);
    Rec.PaperLength = Units(paper.Length, 10);
    Rec.Source = 1;
    Rec.W = Units(paper.PrintableWidth, 1000);
    Rec.H = Units(paper.PrintableHeight, 1000);
    // The whole paper and the printable area on it, in the unit of W and H.
    Rec.cX = Units(paper.Width, 1000);
    Rec.cY = Units(paper.Length, 1000);
    Rec.ImageableArea.Left = Units(paper.OffsetLeft, 1000);
    Rec.ImageableArea.Top = Units(paper.OffsetTop, 1000);
    Rec.ImageableArea.Right = Rec.ImageableArea.Left + Rec.W;
    Rec.ImageableArea.Bottom = Rec.ImageableArea.Top + Rec.H;
}

void SetPrinterPaper(TPrinterAccess& Printer, bool ResetNow, const PrinterInfoRec& Rec)
{
    if (Rec.Source != 1 && Rec.Source != 2) {
        Printer.ShowMessage("Error in SetPrinterPaper XP -> Undefined Page");
        return;
    }
    if (Rec.W <= 0 || Rec.H <= 0 ||
        !Printer.UsePaper(CustomPaperName, Rec.W / 1000.0, Rec.H / 1000.0, Rec.Orientation == 2, ResetNow))
        Printer.ShowMessage("Error in SetPrinterPaper XP -> Form Not Added");
}

bool ConfirmPrinterPaper(TPrinterAccess& Printer, const PrinterInfoRec& PageRec, bool& AskPaper)
{
    if (!Printer.HasPrinter())
        return false;
    PrinterInfoRec printer;
    GetPrinterPaper(Printer, printer);
    if (!AskPaper || (printer.W == PageRec.W && printer.H == PageRec.H))
        return true;
    const std::string cr = "\r", indent = "\r    ";
    const std::string printerPaper = PaperText(printer), printerSize = SizeText(printer);
    const std::string pagePaper = PaperText(PageRec), pageSize = SizeText(PageRec);
    const std::string text =
        TranslateTextFmt("Το χαρτί του εκτυπωτή σας είναι %s με εκτυπώσιμη επιφάνεια %s.",
                         {TFormatArg(printerPaper), TFormatArg(printerSize)}) +
        cr +
        TranslateTextFmt("Η σελίδα είναι ορισμένη για χαρτί %s με εκτυπώσιμη επιφάνεια %s.",
                         {TFormatArg(pagePaper), TFormatArg(pageSize)}) +
        cr + cr + TranslateText("Να συνεχιστεί η εκτύπωση;") + indent +
        TranslateText("Ναι: Θα χρησιμοποιηθεί το τρέχον χαρτί του εκτυπωτή για τις συγκεκριμένες σελίδες.") +
        indent +
        TranslateText("Οχι: Θα πρέπει να επιλέξετε άλλο χαρτί στον εκτυπωτή ή να επανακαθορίσετε τις σελίδες.") +
        indent + TranslateText("Ναι σε όλα: Θα χρησιμοποιηθεί το τρέχον χαρτί του εκτυπωτή για όλες τις σελίδες.");
    switch (Printer.AskPaper(text)) {
    case paNo: return false;
    case paYesToAll: AskPaper = false; return true;
    default: return true;
    }
}

}  // namespace vialtro
