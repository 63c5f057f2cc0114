// The paper record and the paper check on a printer that only pretends.
#include "graphics/drivers/printer_paper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

class TFakePrinter : public TPrinterAccess {
public:
    bool HasPrinter() const override { return Installed; }
    bool HasDevice() const override { return Installed && !FileOnly; }
    bool CurrentPaper(TPaper& P, std::string& Message) const override
    {
        if (!Readable) {
            Message = "Error in GetPrinterPaper -> Cannot identify PaperSize";
            return false;
        }
        P = Paper;
        return true;
    }
    bool UsePaper(const std::string& Name, double Width, double Height, bool Landscape, bool) override
    {
        Forms.push_back({Name, Width, Height, Landscape});
        return true;
    }
    void ShowMessage(const std::string& Text) override { Messages.push_back(Text); }
    TPaperAnswer AskPaper(const std::string& Text) override
    {
        Questions.push_back(Text);
        return Answer;
    }

    struct TForm {
        std::string Name;
        double Width, Height;
        bool Landscape;
    };
    bool Installed = true, Readable = true, FileOnly = false;
    TPaper Paper;
    TPaperAnswer Answer = paYes;
    std::vector<TForm> Forms;
    std::vector<std::string> Messages, Questions;
};

// A4 with 4 mm margins.
TFakePrinter A4Printer()
{
    TFakePrinter p;
    p.Paper.Device = "Office";
    p.Paper.Number = 9;
    p.Paper.Name = "A4";
    p.Paper.Width = 210;
    p.Paper.Length = 297;
    p.Paper.PrintableWidth = 202;
    p.Paper.PrintableHeight = 289;
    p.Paper.OffsetLeft = 4;
    p.Paper.OffsetTop = 4;
    return p;
}

}  // namespace

TEST(PrinterPaper, StandardAndCustomPapersComeFromThePrinterList)
{
    TFakePrinter a4 = A4Printer();
    PrinterInfoRec rec;
    GetPrinterPaper(a4, rec);
    EXPECT_EQ(rec.Source, 1);
    EXPECT_EQ(rec.PaperName, "A4");
    EXPECT_EQ(rec.PaperWidth, 2100);
    EXPECT_EQ(rec.PaperLength, 2970);
    EXPECT_EQ(rec.W, 202000);
    EXPECT_EQ(rec.H, 289000);
    EXPECT_EQ(rec.Orientation, 1);
    EXPECT_EQ(rec.Device, "Office");

    TFakePrinter custom = A4Printer();
    custom.Paper.Number = UserPaperSize;
    custom.Paper.Name = "Custom";
    custom.Paper.Width = 123.4;
    GetPrinterPaper(custom, rec);
    EXPECT_EQ(rec.Source, 1);
    EXPECT_EQ(rec.PaperSize, UserPaperSize);
    EXPECT_TRUE(rec.PaperName.empty());
    EXPECT_EQ(rec.PaperWidth, 1234);
}

TEST(PrinterPaper, PaperSizeAndImageableAreaAreInThousandthsOfAMillimetreLikeTheirReaders)
{
    TFakePrinter a4 = A4Printer();
    PrinterInfoRec rec;
    GetPrinterPaper(a4, rec);
    EXPECT_EQ(rec.cX, 210000);
    EXPECT_EQ(rec.cY, 297000);
    EXPECT_EQ(rec.ImageableArea.Left, 4000);
    EXPECT_EQ(rec.ImageableArea.Top, 4000);
    EXPECT_EQ(rec.ImageableArea.Right, 206000);
    EXPECT_EQ(rec.ImageableArea.Bottom, 293000);
}

TEST(PrinterPaper, NoPrinterOrAnUnreadableOneLeavesAClearedRecord)
{
    TFakePrinter none = A4Printer();
    none.Installed = false;
    PrinterInfoRec rec;
    rec.W = 5;
    GetPrinterPaper(none, rec);
    EXPECT_EQ(rec.Source, 0);
    EXPECT_EQ(rec.W, 0);
    bool ask = true;
    EXPECT_FALSE(ConfirmPrinterPaper(none, rec, ask));

    TFakePrinter broken = A4Printer();
    broken.Readable = false;
    GetPrinterPaper(broken, rec);
    EXPECT_EQ(rec.Source, 0);
    ASSERT_EQ(broken.Messages.size(), 1u);
    EXPECT_EQ(broken.Messages[0], "Error in GetPrinterPaper -> Cannot identify PaperSize");
}

TEST(PrinterPaper, ConfirmComparesOnlyThePrintableSizeAndYesToAllStopsAsking)
{
    TFakePrinter printer = A4Printer();
    PrinterInfoRec page;
    GetPrinterPaper(printer, page);
    page.PaperName = "Letter";
    page.Orientation = 2;
    bool ask = true;
    EXPECT_TRUE(ConfirmPrinterPaper(printer, page, ask));
    EXPECT_TRUE(printer.Questions.empty());

    // 200.5 mm wide: shown as 200 mm.
    page.W = 200500;
    printer.Answer = paNo;
    EXPECT_FALSE(ConfirmPrinterPaper(printer, page, ask));
    ASSERT_EQ(printer.Questions.size(), 1u);
    EXPECT_NE(printer.Questions[0].find("(200 mm x 289 mm)"), std::string::npos);
    EXPECT_NE(printer.Questions[0].find("(202 mm x 289 mm)"), std::string::npos);
    EXPECT_NE(printer.Questions[0].find("\r    "), std::string::npos);
    EXPECT_TRUE(ask);

    printer.Answer = paYesToAll;
    EXPECT_TRUE(ConfirmPrinterPaper(printer, page, ask));
    EXPECT_FALSE(ask);
    printer.Answer = paNo;
    EXPECT_TRUE(ConfirmPrinterPaper(printer, page, ask));
    EXPECT_EQ(printer.Questions.size(), 2u);
}

TEST(PrinterPaper, SetPrinterPaperUsesThePrintableSizeAndRefusesAnUndefinedPage)
{
    TFakePrinter printer = A4Printer();
    PrinterInfoRec page;
    SetPrinterPaper(printer, false, page);
    EXPECT_TRUE(printer.Forms.empty());
    ASSERT_EQ(printer.Messages.size(), 1u);
    EXPECT_EQ(printer.Messages[0], "Error in SetPrinterPaper XP -> Undefined Page");
    page.Source = 2;
    page.W = 400000;
    page.H = 250500;
    page.Orientation = 2;
    SetPrinterPaper(printer, true, page);
    ASSERT_EQ(printer.Forms.size(), 1u);
    EXPECT_EQ(printer.Forms[0].Name, "Kestomar Paper");
    EXPECT_DOUBLE_EQ(printer.Forms[0].Width, 400);
    EXPECT_DOUBLE_EQ(printer.Forms[0].Height, 250.5);
    EXPECT_TRUE(printer.Forms[0].Landscape);
}

// A layout takes the printer's paper when there is a printer, keeps the
// paper it has when there is none, and only a record without paper falls
// back to A4 across, with a report; a printer that only writes files (what
// a system without printers gives) is no printer.
TEST(PrinterPaper, ALayoutWithoutAPrinterOrAPaperFallsBackToA4AndSaysSo)
{
    struct TCase {
        const char* Name;
        bool Installed, FileOnly, Read, Stored;
        int32_t W;
        bool Fallback;
    };
    const TCase cases[] = {
        {"a printer, read", true, false, true, false, 202000, false},
        {"a printer, kept", true, false, false, true, 410000, false},
        {"a printer, nothing stored, not read", true, false, false, false, 287000, true},
        {"a file printer, nothing stored", true, true, true, false, 287000, true},
        {"a file printer, a paper stored", true, true, true, true, 410000, false},
        {"no printer, nothing stored", false, false, true, false, 287000, true},
    };
    for (const TCase& c : cases) {
        TFakePrinter p = A4Printer();
        p.Installed = c.Installed;
        p.FileOnly = c.FileOnly;
        PrinterInfoRec rec;
        if (c.Stored) {
            rec.Source = 1;
            rec.W = 410000;
            rec.H = 287000;
        }
        std::string report;
        EXPECT_EQ(TakeLayoutPaper(&p, c.Read, rec, report), !c.Fallback) << c.Name;
        EXPECT_EQ(rec.W, c.W) << c.Name;
        EXPECT_EQ(report.empty(), !c.Fallback) << c.Name;
        if (c.Fallback) {
            EXPECT_EQ(rec.H, 200000) << c.Name;
            EXPECT_EQ(rec.PaperName, "A4") << c.Name;
            EXPECT_EQ(rec.Orientation, 2) << c.Name;
        }
        EXPECT_TRUE(p.Messages.empty()) << c.Name;
    }
    std::string report;
    PrinterInfoRec rec;
    EXPECT_FALSE(TakeLayoutPaper(nullptr, true, rec, report));
    EXPECT_EQ(rec.W, 287000);
    EXPECT_FALSE(report.empty());
}
