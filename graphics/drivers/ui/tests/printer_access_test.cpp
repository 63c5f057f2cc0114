// The paper routines on a QPrinter printing to a PDF file.
#include "graphics/drivers/ui/printer_access.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

using namespace vialtro;

TEST(QtPrinterPaper, AnA4PrinterGivesTheListedPaperInTenthsOfAMillimetre)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                        QPageLayout::Millimeter));
    TQtPrinterAccess access(printer);
    PrinterInfoRec rec;
    GetPrinterPaper(access, rec);
    EXPECT_EQ(rec.Source, 1);
    EXPECT_EQ(rec.PaperWidth, 2100);
    EXPECT_EQ(rec.PaperLength, 2970);
    EXPECT_EQ(rec.W, 200000);
    EXPECT_EQ(rec.H, 287000);
    EXPECT_FALSE(rec.PaperName.empty());
}

TEST(QtPrinterPaper, SetPrinterPaperTwiceLeavesOneKestomarPaperOfTheLastSize)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    TQtPrinterAccess access(printer);
    PrinterInfoRec page;
    page.Source = 1;
    page.W = 300000;
    page.H = 200000;
    page.Orientation = 2;
    SetPrinterPaper(access, false, page);
    page.W = 250000;
    page.H = 180500;
    SetPrinterPaper(access, false, page);
    const QPageLayout layout = printer.pageLayout();
    EXPECT_EQ(layout.pageSize().name().toStdString(), "Kestomar Paper");
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    EXPECT_NEAR(printable.width(), 250, 0.01);
    EXPECT_NEAR(printable.height(), 180.5, 0.01);
    // Read back, the printer's printable area is the page's.
    PrinterInfoRec rec;
    GetPrinterPaper(access, rec);
    EXPECT_EQ(rec.PaperSize, UserPaperSize);
    EXPECT_TRUE(rec.PaperName.empty());
    EXPECT_NEAR(rec.W, page.W, 2);
    EXPECT_NEAR(rec.H, page.H, 2);
    bool ask = true;
    EXPECT_TRUE(ConfirmPrinterPaper(access, rec, ask));
}
