#pragma once
// The paper of a printer or of a print page, and the checks made before a
// page is printed: GetPrinterPaper reads the current printer's paper,
// SetPrinterPaper makes it use a paper named "Kestomar Paper" sized to a
// page's printable area, ConfirmPrinterPaper asks the user whether to go on
// when the printer's printable area differs from the page's.
//
// Units: PaperWidth and PaperLength in tenths of a millimetre (Source 1) or
// thousandths (Source 2); cX, cY, ImageableArea, W and H in thousandths of a
// millimetre for every source.
#include <cstdint>
#include <string>

namespace vialtro {

class TFieldReader;
class TFieldWriter;

struct TPaperRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct PrinterInfoRec {
    std::string Device{};
    int16_t Orientation = 0;  // 1 portrait, 2 landscape
    int16_t Collate = 0;
    int16_t PaperSize = 0;  // the paper's number; 256 a size of the user's
    std::string PaperName{};
    std::string FormName{};
    int32_t PaperWidth = 0, PaperLength = 0;
    int32_t cX = 0, cY = 0;    // the whole paper
    TPaperRect ImageableArea{};  // the printable part of the paper
    int32_t Source = 0;        // 0 not identified, 1 the printer's paper list, 2 a form list
    int32_t W = 0, H = 0;      // the printable width and height
};

// The longest printer device name a stored record keeps (the printer
// record's fixed field less its terminator).
inline constexpr size_t MaxPrinterDeviceLength = 255;

// The device name as the printer record's fixed field holds it: up to its
// first NUL and at most MaxPrinterDeviceLength characters (UTF-8 kept whole).
std::string FixedDeviceName(const std::string& name);

// The printer record as the print jobs store it: the device name, three
// 4-byte words (orientation with collation above it, collation with the
// paper size above it, the paper size), the paper and form names, then
// PaperWidth, PaperLength, cX, cY, the imageable area (top, left, right,
// bottom), Source, W and H as int32. A reader keeps the low 16 bits of each
// word and cuts the device name to MaxPrinterDeviceLength.
void WritePrinterInfoRec(TFieldWriter& w, const PrinterInfoRec& Rec);
void ReadPrinterInfoRec(TFieldReader& r, PrinterInfoRec& Rec);

// The user-defined paper number.
inline constexpr int16_t UserPaperSize = 256;
// The name of the paper SetPrinterPaper defines.
inline constexpr const char* CustomPaperName = "Kestomar Paper";

enum TPaperAnswer : uint8_t { paYes, paNo, paYesToAll };

// What the paper routines need of the printer and of the user.
class TPrinterAccess {
public:
    // What the printer reports of its current paper, millimetres.
    struct TPaper {
        std::string Device;
        bool Landscape = false;
        bool Collate = false;
        int16_t Number = 0;     // the paper's number in the printer's list, UserPaperSize for a size of the user's
        std::string Name;       // empty for a size of the user's
        double Width = 0, Length = 0;              // the paper
        double PrintableWidth = 0, PrintableHeight = 0;
        double OffsetLeft = 0, OffsetTop = 0;      // of the printable area on the paper
    };
    virtual ~TPrinterAccess() = default;
    virtual bool HasPrinter() const = 0;
    // Whether a printer device is installed: a printer that writes only
    // into a file (the one a system without printers gives) is none.
    virtual bool HasDevice() const { return HasPrinter(); }
    // False when the printer cannot tell (the message then says why).
    virtual bool CurrentPaper(TPaper& Paper, std::string& Message) const = 0;
    // Makes the printer use a paper of that name and size (millimetres),
    // its printable area the whole paper; with ResetNow in the running job,
    // from the next page the job starts on (no page is started here). False
    // when the printer refused it.
    virtual bool UsePaper(const std::string& Name, double Width, double Height, bool Landscape, bool ResetNow) = 0;
    // A plain message, untranslated.
    virtual void ShowMessage(const std::string& Text) = 0;
    // The warning with the buttons Yes, No and Yes to All.
    virtual TPaperAnswer AskPaper(const std::string& Text) = 0;
    // The file the printer writes into when it prints to a file (a print
    // dialog's print to a file); empty when it prints on paper or has no
    // file named.
    virtual std::string OutputFile() const { return {}; }
    // The PDF file a print that the printer would write into its file goes
    // into instead, asked of the user with Proposed offered; empty when
    // they cancelled or there is nobody to ask.
    virtual std::string AskOutputFile(const std::string&) { return {}; }
};

// The paper a print job lays out on when it has none at all (no printer
// and nothing stored): A4 across, printable 287 × 200 mm (5 mm margins).
PrinterInfoRec FallbackPaper();
// Whether a record holds no paper at all: neither width nor height.
inline bool HasNoPaper(const PrinterInfoRec& Rec) { return Rec.W <= 0 && Rec.H <= 0; }

// The paper a print job lays its pages out on. With ReadPrinter and a
// printer device, Rec becomes the printer's paper; otherwise Rec is kept.
// When Rec then holds no paper at all it becomes the fallback paper and
// Report says so (translated); false then. Laying out, previewing and DXF
// so never need a printer.
bool TakeLayoutPaper(TPrinterAccess* Printer, bool ReadPrinter, PrinterInfoRec& Rec, std::string& Report);

// Fills Rec from the printer; a cleared record (Source 0) when there is no
// printer or it cannot tell, the problem shown.
void GetPrinterPaper(TPrinterAccess& Printer, PrinterInfoRec& Rec);
// Defines "Kestomar Paper" of Rec's printable size (W × H) and selects it;
// "Error in SetPrinterPaper XP -> Undefined Page" for a record of Source 0.
void SetPrinterPaper(TPrinterAccess& Printer, bool ResetNow, const PrinterInfoRec& Rec);
// True when printing may go on: asks only while AskPaper is set and the
// printable sizes differ; "Yes to All" clears AskPaper. False with no printer.
bool ConfirmPrinterPaper(TPrinterAccess& Printer, const PrinterInfoRec& PageRec, bool& AskPaper);

}  // namespace vialtro
