/*
 * Carries a paper record between storage, the printer and the page: it cuts and serialises the
 * record, fills it from the printer's report in millimetres, and decides which paper a job is laid
 * out or printed on. Layout and confirmation both read the printer through GetPrinterPaper, which
 * clears the record first, so a failed read looks like no paper. The printer and the user are
 * reached only through TPrinterAccess. The writer and the reader must keep the same field order.
 */
#include "graphics/drivers/printer_paper.h"

#include "core/translate.h"
#include "document/field_stream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

// The limit counts characters, not bytes, by stepping from lead byte to lead byte: 300 two-byte
// Greek letters are cut after 255 of them, at byte 510.
std::string FixedDeviceName(const std::string& name)
{
    std::string s = name.substr(0, name.find('\0'));
    size_t chars = 0, i = 0;
    while (i < s.size()) {
        // Tested before the step, so i stands at the start of the first character too many and the
        // cut never splits one. A name of exactly 255 characters leaves the loop uncut.
        if (chars == MaxPrinterDeviceLength)
            return s.substr(0, i);
        const auto c = static_cast<unsigned char>(s[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    // A last character with bytes missing can carry i past the end, hence the minimum.
    return s.substr(0, std::min(i, s.size()));
}

void WritePrinterInfoRec(TFieldWriter& w, const PrinterInfoRec& Rec)
{
    w.AnsiText(FixedDeviceName(Rec.Device));
    // Orientation, collation and paper size as the printer record lays them
    // out in three words: each 16-bit field twice but the orientation.
    for (int16_t v : {Rec.Orientation, Rec.Collate, Rec.Collate, Rec.PaperSize, Rec.PaperSize, int16_t{0}}) {
        // The low byte goes first whatever the machine's byte order: 256 is written as 0, 1. The
        // cast to unsigned keeps the shift plain for negative values.
        const uint8_t b[2] = {static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF),
                              static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8)};
        w.Bytes(b, 2);
    }
    w.AnsiText(Rec.PaperName);
    w.AnsiText(Rec.FormName);
    // The area goes out top before left, unlike the order of TPaperRect's fields;
    // ReadPrinterInfoRec depends on this sequence.
    for (int32_t v : {Rec.PaperWidth, Rec.PaperLength, Rec.cX, Rec.cY, Rec.ImageableArea.Top, Rec.ImageableArea.Left,
                      Rec.ImageableArea.Right, Rec.ImageableArea.Bottom, Rec.Source, Rec.W, Rec.H})
        w.Int32(v);
}

void ReadPrinterInfoRec(TFieldReader& r, PrinterInfoRec& Rec)
{
    Rec.Device = FixedDeviceName(r.AnsiText());
    uint8_t words[12] = {};
    r.Bytes(words, 12);
    const auto half = [&](int at) {
        return static_cast<int16_t>(static_cast<uint16_t>(words[at] | (words[at + 1] << 8)));
    };
    // Offsets 0, 4 and 8 are the low halves of the three words; the repeated values at 2 and 6 and
    // the zero at 10 are ignored.
    Rec.Orientation = half(0);
    Rec.Collate = half(4);
    Rec.PaperSize = half(8);
    Rec.PaperName = r.AnsiText();
    Rec.FormName = r.AnsiText();
    Rec.PaperWidth = r.Int32();
    Rec.PaperLength = r.Int32();
    Rec.cX = r.Int32();
    Rec.cY = r.Int32();
    Rec.ImageableArea.Top = r.Int32();
    Rec.ImageableArea.Left = r.Int32();
    Rec.ImageableArea.Right = r.Int32();
    Rec.ImageableArea.Bottom = r.Int32();
    Rec.Source = r.Int32();
    Rec.W = r.Int32();
    Rec.H = r.Int32();
}


namespace {

// Millimetres as whole units of 1 / Per of a millimetre.
int32_t Units(double Millimetres, double Per)
{
    const double v = std::nearbyint(Millimetres * Per);
    // Non-finite or too large values become 0 instead of overflowing the cast. For the printable
    // sizes, 0 then counts as missing.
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
    // Whole millimetres only, the fraction dropped: 287900 shows as 287.
    return "(" + std::to_string(Rec.W / 1000) + " mm x " + std::to_string(Rec.H / 1000) + " mm)";
}

}  // namespace

PrinterInfoRec FallbackPaper()
{
    PrinterInfoRec rec;
    rec.Orientation = 2;
    rec.PaperSize = 9;
    rec.PaperName = "A4";
    rec.PaperWidth = 2970;
    rec.PaperLength = 2100;
    rec.cX = 297000;
    rec.cY = 210000;
    // Left, top, right, bottom. W and H below must stay the differences: 292000 - 5000 = 287000
    // and 205000 - 5000 = 200000.
    rec.ImageableArea = {5000, 5000, 292000, 205000};
    rec.Source = 1;
    rec.W = 287000;
    rec.H = 200000;
    return rec;
}

bool TakeLayoutPaper(TPrinterAccess* Printer, bool ReadPrinter, PrinterInfoRec& Rec, std::string& Report)
{
    // Reading replaces Rec even when the printer cannot tell its paper, so a stored paper is then
    // lost and the fallback applies. Without a device the stored paper is kept.
    if (ReadPrinter && Printer && Printer->HasDevice())
        GetPrinterPaper(*Printer, Rec);
    // Report is written only on the fallback path; on success the caller's text stays as it was.
    if (!HasNoPaper(Rec))
        return true;
    Rec = FallbackPaper();
    Report = TranslateText("Δεν βρέθηκε εκτυπωτής: οι σελίδες στήθηκαν σε χαρτί A4 (287 mm x 200 mm).");
    return false;
}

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
    // A user's size keeps the empty name left by the clearing above.
    if (paper.Number != UserPaperSize)
        Rec.PaperName = paper.Name;
    // The same length is kept in two units: 210 mm is 2100 here and 210000 in cX or cY.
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
    // Derived from the rounded W and H, so the area's extent agrees with them exactly.
    Rec.ImageableArea.Right = Rec.ImageableArea.Left + Rec.W;
    Rec.ImageableArea.Bottom = Rec.ImageableArea.Top + Rec.H;
}

void SetPrinterPaper(TPrinterAccess& Printer, bool ResetNow, const PrinterInfoRec& Rec)
{
    if (Rec.Source != 1 && Rec.Source != 2) {
        Printer.ShowMessage("Error in SetPrinterPaper XP -> Undefined Page");
        return;
    }
    // An empty size is refused before the printer is touched. The printable size is passed as the
    // paper's full size, in millimetres: 287000 becomes 287.0.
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
    // The sizes are compared exactly, so a difference of a thousandth of a millimetre is enough to
    // ask. The printer is read even when AskPaper is off, so a failed read still shows its
    // message.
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
    // Only No stops the job. Yes to All clears the caller's flag, so later calls given the same
    // flag return before the question.
    switch (Printer.AskPaper(text)) {
    case paNo: return false;
    case paYesToAll: AskPaper = false; return true;
    default: return true;
    }
}

}  // namespace vialtro
