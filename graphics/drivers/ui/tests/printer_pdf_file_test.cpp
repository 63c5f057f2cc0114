// A printer job written into a PDF file: the target replaced only by a job
// that was kept, the printer set as it was in every case.
#include "graphics/drivers/ui/printer_pdf_file.h"

#include "core/tests/test_folders.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <filesystem>
#include <fstream>

using namespace vialtro;

namespace {

int32_t Files(const std::filesystem::path& Dir)
{
    int32_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(Dir))
        n += e.is_regular_file() ? 1 : 0;
    return n;
}

void PrintOnePage(QPrinter& Printer)
{
    QPainter p;
    ASSERT_TRUE(p.begin(&Printer));
    p.drawLine(0, 0, 100, 100);
    p.end();
}

}  // namespace

TEST(PrinterPdfFile, AJobThrownAwayLeavesTheTargetAsItWasAndThePrinterAsSet)
{
    vialtro::testing::TempFolder dir;
    const std::filesystem::path target = dir.Path / "out.pdf", other = dir.Path / "other.pdf";
    std::ofstream(target) << "earlier";
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(other.string()));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(4, 4, 4, 4)));
    const QPageLayout layout = printer.pageLayout();
    const auto asSet = [&] {
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(printer.outputFileName().toStdString(), other.string());
        EXPECT_TRUE(printer.pageLayout().isEquivalentTo(layout));
    };
    std::string message;
    {
        TPrinterPdfFile file;
        ASSERT_TRUE(file.Begin(printer, target, message)) << message;
        EXPECT_NE(printer.outputFileName().toStdString(), target.string());
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF()));
        PrintOnePage(printer);
        EXPECT_TRUE(file.End(false, message));
        asSet();
    }
    EXPECT_EQ(vialtro::testing::ReadFile(target), "earlier");
    // An unfinished job is thrown away when the file goes.
    {
        TPrinterPdfFile file;
        ASSERT_TRUE(file.Begin(printer, target, message));
    }
    asSet();
    EXPECT_EQ(vialtro::testing::ReadFile(target), "earlier");
    EXPECT_EQ(Files(dir.Path), 1);
    EXPECT_FALSE(std::filesystem::exists(other));

    // A kept job replaces the target and leaves nothing else behind.
    {
        TPrinterPdfFile file;
        ASSERT_TRUE(file.Begin(printer, target, message));
        PrintOnePage(printer);
        EXPECT_TRUE(file.End(true, message)) << message;
    }
    asSet();
    EXPECT_EQ(vialtro::testing::ReadFile(target).rfind("%PDF", 0), 0u);
    EXPECT_EQ(Files(dir.Path), 1);

    // No file can be made in a missing folder: the printer is not touched.
    TPrinterPdfFile file;
    EXPECT_FALSE(file.Begin(printer, dir.Path / "missing" / "x.pdf", message));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(file.Active());
    asSet();
}
