// Paging and printing of the sheet, its print preview, and its export to a
// workbook (read back with openpyxl).
#include "ui/kesgrid/grid_export.h"
#include "ui/kesgrid/grid_preview.h"
#include "ui/kesgrid/grid_print.h"
#include "ui/kesgrid/work_grid.h"

#include "core/file_error_text.h"
#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vialtro::kesgrid {
namespace {

// Returns the status of the command, where 0 means success. The text goes through the shell, so
// callers put paths in single quotes.
int Shell(const std::string& command) { return std::system(command.c_str()); }

// 5 columns by 130 rows with a fixed title row: three A4 pages at 15 points
// a row. Borders, a bold row, merges, a wrapped text, 90° and 45° texts.
void MakeSheet(TWorkGrid& grid)
{
    // wgoFormulas is among the options because column 3 holds formulas whose results are to be
    // printed.
    grid.SetOptions(wgoDrawCells | wgoRangeSelect | wgoFormulas);
    grid.SetColCount(5);
    // One fixed title row and 130 body rows, so body rows have the indexes 1 to 130.
    grid.SetRowCount(131);
    grid.SetFixedRows(1);
    const char* titles[5] = {"Χ.Θ.", "Όρυγμα", "Επίχωμα", "Σύνολο", "Σχόλιο"};
    for (int c = 0; c < 5; ++c) {
        TCellData* cell = grid.GetCellData(c, 0);
        cell->SetText(titles[c]);
        cell->SetTextBold(true);
        cell->SetTextHorAlign(HorCentre);
        cell->SetBottomBorder(BorderDouble);
        cell->SetRightBorder(BorderThin);
    }
    grid.SetColWidth(4, 200);
    for (int r = 1; r < 131; ++r) {
        grid.GetCellData(0, r)->SetText(std::to_string(r * 20));
        // The digits vary with the row, for example "6.3" in row 13, so a shifted or repeated row
        // shows up in the printed picture.
        grid.GetCellData(1, r)->SetText(std::to_string(r % 7) + "." + std::to_string(r % 10));
        grid.GetCellData(2, r)->SetText(std::to_string(r % 5));
        // References count rows from 1 and the grid from 0: row index 1 gets "=B2+C2".
        grid.GetCellData(3, r)->SetText("=B" + std::to_string(r + 1) + "+C" + std::to_string(r + 1));
        for (int c = 0; c < 5; ++c)
            grid.GetCellData(c, r)->SetRightBorder(r % 10 == 0 ? BorderThick : BorderThin);
        if (r % 10 == 0)
            for (int c = 0; c < 5; ++c)
                grid.GetCellData(c, r)->SetBottomBorder(BorderMedium);
    }
    grid.GetCellData(4, 3)->SetText("Κείμενο που αναδιπλώνεται σε δύο γραμμές, μέσα στο κελί");
    grid.GetCellData(4, 3)->SetTextWrap(true);
    grid.SetRowHeight(3, 40);
    grid.GetCellData(4, 6)->SetText("90°");
    grid.GetCellData(4, 6)->SetTextDirection(90);
    grid.SetRowHeight(6, 50);
    grid.GetCellData(4, 8)->SetText("45° level");
    grid.GetCellData(4, 8)->SetTextDirection(45);
    // The arguments are first column, first row, last column, last row: columns 3 and 4 of rows 10
    // to 12. The text is written to the first cell, the one that a merged block shows.
    grid.MergeCells(3, 10, 4, 12);
    grid.GetCellData(3, 10)->SetText("Συγχώνευση");
    grid.GetCellData(3, 10)->SetTextHorAlign(HorCentre);
    // A block over the edge of pages 1 and 2.
    grid.GetCellData(4, 50)->SetText("Πάνω από το όριο");
    grid.MergeCells(4, 50, 4, 54);
    // These lines add the border styles that the loops above do not use, so that the picture
    // covers them too.
    grid.GetCellData(1, 20)->SetBorder(SideLeft, BorderDotted);
    grid.GetCellData(2, 20)->SetBorder(SideLeft, BorderDashed);
    grid.GetCellData(2, 24)->SetBorder(SideTop, BorderThickDouble);
}

// A4 with 10 mm margins, printed into a PDF file.
void SetPdfPrinter(QPrinter& printer, const std::string& file, int dpi)
{
    // Writing to a PDF file makes the tests independent of the printers installed on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    // Metrics in pixels follow from this value, so a caller that compares pixel sizes has to
    // choose it: 300 for the printed file and 600 for the preview.
    printer.setResolution(dpi);
}

// The share of pixels of A with no pixel of B within one pixel that is
// close to it in every channel.
double DifferentShare(const QImage& A, const QImage& B)
{
    // Pictures of different sizes cannot be compared pixel by pixel and count as wholly different.
    if (A.size() != B.size())
        return 1;
    // Allows 48 of 255 steps in each channel, which absorbs small differences in the smoothing of
    // text edges.
    auto close = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 48 && std::abs(qGreen(a) - qGreen(b)) <= 48 &&
               std::abs(qBlue(a) - qBlue(b)) <= 48;
    };
    int64_t differ = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            bool found = false;
            // The window is cut at the edges of the picture and the search stops at the first
            // match. The measure works in one direction only: a line one pixel wide that is
            // missing from A goes unseen, because white pixels of A find white beside the line in
            // B. Callers therefore compare both ways.
            for (int v = std::max(0, y - 1); v <= std::min(A.height() - 1, y + 1) && !found; ++v)
                for (int u = std::max(0, x - 1); u <= std::min(A.width() - 1, x + 1) && !found; ++u)
                    found = close(A.pixel(x, y), B.pixel(u, v));
            differ += found ? 0 : 1;
        }
    return double(differ) / (double(A.width()) * A.height());
}

TEST(GridPrint, MetricsBordersBandsAndBreaksFollowThePrinter)
{
    TPrinterSpace space;
    // The order is resolution, paper size, printable size and margins, each across and then down:
    // A4 at 600 dots per inch.
    space.SetMetrics(600, 600, 4960, 7016, 4724, 6780, 118, 118);
    // The width in points comes from the printable 4724 pixels and not from the paper's 4960: 4724
    // * 72 / 600 = 566.88.
    EXPECT_DOUBLE_EQ(space.PWidth, 4724 * 72.0 / 600);
    int px = 0, py = 0;
    // Ten points are 10 * 600 / 72 = 83.33 pixels, rounded to 83. The header and footer bands
    // below have the same height.
    space.DotsToPixels(10, 10, px, py);
    EXPECT_EQ(py, 83);  // 83.33
    EXPECT_EQ(PrintedBorderWidth(BorderThin, 600), 2);   // 2.286
    EXPECT_EQ(PrintedBorderWidth(BorderThick, 600), 9);  // 9.144
    EXPECT_EQ(PrintedBorderWidth(BorderNone, 600), 0);
    EXPECT_EQ(PrintedBorderWidth(BorderThin, 300), 1);   // 1.143

    TWorkGrid grid;
    MakeSheet(grid);
    TKesgrid_PageFinder finder;
    TKesgrid_print engine;
    // With false, Prepare measures the bands and the fixed rows but makes no pages, so the page
    // count stays 0.
    engine.Prepare(space, finder, grid, false);
    EXPECT_EQ(engine.PageCount(), 0);
    EXPECT_EQ(engine.HeaderHeightPxls(), 83);
    EXPECT_EQ(engine.FooterHeightPxls(), 83);
    // 15 * 600 / 72 = 125 pixels for the title row.
    EXPECT_EQ(engine.FixedHeightPxls(), 125);  // 15 points
    engine.Prepare(space, finder, grid, true);
    ASSERT_EQ(engine.PageCount(), 3);
    // Body rows follow one another; fixed rows are on no page's list.
    EXPECT_EQ(engine.Page(0).Top, 1);
    EXPECT_EQ(engine.Page(1).Top, engine.Page(0).Bottom + 1);
    EXPECT_EQ(engine.Page(2).Bottom, 130);
    // Adds up what page 1 uses. The fixed title row takes space on it although it is not in the
    // page's row range, so it has to be counted with the bands.
    int64_t used = engine.HeaderHeightPxls() + engine.FooterHeightPxls() + engine.FixedHeightPxls();
    for (int32_t r = engine.Page(0).Top; r <= engine.Page(0).Bottom; ++r)
        used += finder.fRowHeightPxls[size_t(r)];
    EXPECT_LT(used, space.PHeightPxls);
    // Together with the check above this fixes the break: the page's rows fit, and one more row
    // would reach or pass the printable height.
    EXPECT_GE(used + finder.fRowHeightPxls[size_t(engine.Page(0).Bottom + 1)], space.PHeightPxls);
}

TEST(GridPrint, PagesRunAcrossFirstAndAPageWideColumnStandsAlone)
{
    TPrinterSpace space;
    // A printable area of 500 by 700 pixels. At 72 dots per inch the column widths below can be
    // compared with 500 directly.
    space.SetMetrics(72, 72, 600, 800, 500, 700, 0, 0);
    TWorkGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(3);
    grid.SetFixedCols(1);
    // At 72 dpi points are pixels: widths 600, 100, 450, 40.
    grid.SetColWidthPt(0, 600);
    grid.SetColWidthPt(1, 100);
    grid.SetColWidthPt(2, 450);
    grid.SetColWidthPt(3, 40);
    TKesgrid_PageFinder finder;
    TKesgrid_print engine;
    engine.Prepare(space, finder, grid, true);
    ASSERT_EQ(engine.PageCount(), 3);
    // Column 0 is 600 wide, more than a page, and so gets a page to itself instead of being
    // refused or holding up the paging.
    EXPECT_EQ(engine.Page(0), (TCellRect{0, 0, 0, 2}));
    // Columns 1 and 2 need 100 + 450 = 550 and do not fit together, so column 1 ends its page.
    // Columns 2 and 3 need 490 and share the last one.
    EXPECT_EQ(engine.Page(1), (TCellRect{1, 0, 1, 2}));
    EXPECT_EQ(engine.Page(2), (TCellRect{2, 0, 3, 2}));
    // A grid that fits gives one page.
    TWorkGrid small;
    small.SetColCount(3);
    small.SetRowCount(4);
    // The same engine and finder are used again, so Prepare has to replace the earlier three pages
    // and not add to them.
    engine.Prepare(space, finder, small, true);
    ASSERT_EQ(engine.PageCount(), 1);
    EXPECT_EQ(engine.Page(0), (TCellRect{0, 0, 2, 3}));
}

// A page drawn at scale 1 on a white image.
QImage DrawPage(TWorkGrid& grid, int page)
{
    TPrinterSpace space;
    // A4 at 96 dots per inch, with a printable area of 718 by 1047 pixels, which is also the size
    // of the image.
    space.SetMetrics(96, 96, 794, 1123, 718, 1047, 38, 38);
    TKesgrid_PageFinder finder;
    TKesgrid_print engine;
    engine.Prepare(space, finder, grid, true);
    QImage image(space.PWidthPxls, space.PHeightPxls, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A page number past the end leaves the image white, so a comparison fails in the test and
    // nothing outside the page list is drawn.
    if (page < engine.PageCount()) {
        QPainter p(&image);
        // PreviewPage draws on whatever DestCanvas points to, so it must be set first. The painter
        // lives in this block only, and the engine is not used after it.
        engine.DestCanvas = &p;
        engine.PreviewPage(page);
    }
    return image;
}

// Tells whether the rectangle holds a pixel darker than middle grey, so light smoothing does not
// count as ink. The right and bottom of a QRect are inside it, and the rectangle must lie within
// the image.
bool InkIn(const QImage& image, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

TEST(GridPrint, FixedRowsRepeatAMergedBlockPrintsOnBothPagesAndOnly90DegreesTurns)
{
    TWorkGrid grid;
    MakeSheet(grid);
    const QImage first = DrawPage(grid, 0), second = DrawPage(grid, 1);
    // The title row on both pages: the bold "Όρυγμα" at the top.
    const QRect title(80, 0, 80, 18);
    EXPECT_TRUE(InkIn(first, title));
    EXPECT_TRUE(InkIn(second, title));
    // The 20 pixels are exactly the title row, which must come out the same on both pages and not
    // only contain some ink.
    EXPECT_EQ(first.copy(0, 0, 718, 20), second.copy(0, 0, 718, 20));
    // A block over the edge of pages 1 and 2 shows its part on both: its
    // text, centred on the edge, changes both pages.
    TPrinterSpace space;
    space.SetMetrics(96, 96, 794, 1123, 718, 1047, 38, 38);
    TKesgrid_PageFinder finder;
    TKesgrid_print engine;
    engine.Prepare(space, finder, grid, true);
    ASSERT_EQ(engine.PageCount(), 3);
    // The block is placed relative to the real page break, so the test holds when row heights or
    // bands move the break.
    const int32_t edge = engine.Page(0).Bottom;
    TWorkGrid plain, written;
    for (TWorkGrid* g : {&plain, &written}) {
        MakeSheet(*g);
        // Undoes the block from MakeSheet, so that it cannot overlap the new one, whose rows
        // depend on the page break.
        g->UnMergeCell(4, 50);
        // The block takes two rows of the first page and two of the second, so its centre lies on
        // the break.
        g->MergeCells(2, edge - 1, 4, edge + 2);
    }
    // The first cell of the block is on page 1. Page 2 does not contain it, and drawing must still
    // find its text from there.
    TCellData* start = written.GetCellData(2, edge - 1);
    start->SetText("MMMMMMMM");
    start->SetTextSize(20);
    start->SetTextHorAlign(HorCentre);
    EXPECT_NE(DrawPage(plain, 0), DrawPage(written, 0));
    EXPECT_NE(DrawPage(plain, 1), DrawPage(written, 1));
    // Page 3 has no part of the block, so it must be the same in both sheets. This ties the two
    // differences above to the text.
    EXPECT_EQ(DrawPage(plain, 2), DrawPage(written, 2));
    // The mask covers rows from edge + 1 and columns from 0, and At takes the row within the mask.
    // On page 2 the cell (0, 2) is the first visible one of the block and draws all of it; the
    // others are covered and must not draw over it.
    const TDrawMask mask = BuildDrawMask(written, edge + 1, edge + 3, 0, 4);
    EXPECT_TRUE(mask.At(0, 2));
    EXPECT_FALSE(mask.At(0, 3));
    EXPECT_FALSE(mask.At(1, 2));

    // 45° prints as 0°, 90° does not.
    TWorkGrid a, b, c;
    for (TWorkGrid* g : {&a, &b, &c}) {
        g->SetColCount(2);
        g->SetRowCount(2);
        // A higher row leaves room for the turned text.
        g->SetRowHeight(0, 60);
        g->GetCellData(0, 0)->SetText("Text");
    }
    b.GetCellData(0, 0)->SetTextDirection(45);
    c.GetCellData(0, 0)->SetTextDirection(90);
    EXPECT_EQ(DrawPage(a, 0), DrawPage(b, 0));
    EXPECT_NE(DrawPage(a, 0), DrawPage(c, 0));
}

TEST(GridPrint, AThreePageSheetPrintsToAValidPdfWhosePageTwoMatchesItsPicture)
{
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "kesgrid_print_test";
    std::filesystem::create_directories(dir);
    const std::string pdf = (dir / "sheet.pdf").string(), png = (dir / "sheet_page2").string();
    // A file left by an earlier run could pass the checks below even if nothing was printed now.
    std::filesystem::remove(pdf);
    TWorkGrid grid;
    MakeSheet(grid);
    {
        // The inner block ends the printer before other programs open the file.
        QPrinter printer(QPrinter::HighResolution);
        SetPdfPrinter(printer, pdf, 300);
        TPrinterSpace space(printer);
        // The space takes its metrics from the printer, so it must be created after the resolution
        // is set.
        EXPECT_EQ(space.dpiHor, 300);
        TKesgrid_PageFinder finder;
        TKesgrid_print engine;
        engine.Prepare(space, finder, grid, true);
        ASSERT_EQ(engine.PageCount(), 3);
        ASSERT_TRUE(engine.Print(printer));
        // The painter exists only during Print, so no pointer to it may remain afterwards.
        EXPECT_EQ(engine.DestCanvas, nullptr);
    }
    ASSERT_EQ(Shell("qpdf --check '" + pdf + "' > /dev/null"), 0) << pdf;
    // The pattern is tied to both ends of the line, so that 13 or 30 pages do not pass as 3.
    ASSERT_EQ(Shell("pdfinfo '" + pdf + "' | grep -q '^Pages: *3$'"), 0) << pdf;
    // Draws page 2 alone at 72 dots per inch. With -singlefile the program adds only ".png" to the
    // given name, without a page number, which is the name read next.
    ASSERT_EQ(Shell("pdftoppm -r 72 -f 2 -l 2 -png -singlefile '" + pdf + "' '" + png + "'"), 0);
    const QImage printed = QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(printed.isNull());
    const std::string golden = std::string(VIALTRO_TEST_DATA) + "/kesgrid_print_page2.png";
    // With the variable set to 1 the current output becomes the expected picture, and the
    // comparison below then passes by itself. Look at the new picture before keeping it.
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        printed.save(QString::fromStdString(golden));
    const QImage expected = QImage(QString::fromStdString(golden)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << golden;
    // A4 at 72 dots per inch has about 500,000 pixels, so roughly 1,000 may differ. The second
    // call, with the pictures exchanged, finds lines that are missing from the first.
    EXPECT_LT(DifferentShare(printed, expected), 0.002);
    EXPECT_LT(DifferentShare(expected, printed), 0.002);
}

// ----------------------------------------------------------------- preview

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The printer and the sheet are set up before the form gets the grid, because the pages
        // depend on both.
        SetPdfPrinter(form.Printer(), (vialtro::testing::OutputFolder() / "kesgrid_preview.pdf").string(), 600);
        MakeSheet(grid);
        form.SetGrid(&grid);
        // A set window size, since the picture, the centring and the scrolling in these tests all
        // depend on it.
        form.resize(640, 900);
    }
    TfrmKesgridPreview form;
    TWorkGrid grid;
};

TEST_F(PreviewTest, PageOneOfAThreePageSheetMatchesItsPicture)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.StatusText(0), "PDF");
    EXPECT_EQ(form.StatusText(1).toStdString(), "Κατακόρυφη εκτύπωση");
    EXPECT_EQ(form.StatusText(2).toStdString(), "Σελίδα 1 / 3");
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "kesgrid_preview"));
    form.cmdNextClick();
    form.cmdNextClick();
    // The third click comes on the last page and must stay there.
    form.cmdNextClick();
    EXPECT_EQ(form.StatusText(2).toStdString(), "Σελίδα 3 / 3");
    form.cmdFirstClick();
    // Pages count from 0 here and from 1 in the status text.
    EXPECT_EQ(form.PreviewArea->CurrentPage(), 0);
}

TEST_F(PreviewTest, ZoomStaysBetweenFiveAndFifteenAndAPageThatFitsIsCentredAndStill)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TKesgrid_preview& box = *form.PreviewArea;
    // Brings the offsets up to date with the size the box has now that it is shown; they are read
    // just below.
    box.UpdateOffsets();
    // The zoom is a divisor: 9 shows the page at 1/9, and a smaller number gives a larger page.
    EXPECT_EQ(form.Zoom(), 9);
    // The page width on the screen, rounded to whole pixels. Half of the space left over in the
    // box is the offset that centres it.
    const int pw = int(std::nearbyint(form.Engine().ScaleDown * form.Engine().PrinterSpace()->PWidthPxls));
    EXPECT_EQ(form.Engine().dx, (box.width() - pw) / 2);
    EXPECT_FALSE(box.EnabledXScroll());
    const double before = form.Engine().dx;
    // A page that fits must not follow the mouse, so a drag of 50 pixels leaves the offset as it
    // was.
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&box, QPoint(150, 100));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(form.Engine().dx, before);
    for (int i = 0; i < 4; ++i)
        form.cmdZoomInClick();
    // Four steps lead from 9 to 5, and the click after them must change nothing.
    EXPECT_EQ(form.Zoom(), 5);
    form.cmdZoomInClick();
    EXPECT_EQ(form.Zoom(), 5);
    // At 1/5 the page no longer fits: its offset starts at 0 and a drag to
    // the right stops 20 pixels into the box.
    box.UpdateOffsets();
    EXPECT_TRUE(box.EnabledXScroll());
    EXPECT_EQ(form.Engine().dx, 0);
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(100, 100));
    for (int x = 105; x <= 200; x += 5) {
        // The move is built by hand so that it reports the left button as held down, which is what
        // makes it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 100), QPointF(x, 100), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&box, &move);
    }
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(200, 100));
    // The mouse moves in steps of 5 and travels 100 in all, but the offset has to stay under 20.
    // The last step that fits leaves it at 15 or a little more.
    EXPECT_GE(form.Engine().dx, 15);
    EXPECT_LT(form.Engine().dx, 20);
    // Twelve steps from 5 would reach 17, so the limit of 15 must have stopped the zoom.
    for (int i = 0; i < 12; ++i)
        form.cmdZoomOutClick();
    EXPECT_EQ(form.Zoom(), 15);
}

TEST_F(PreviewTest, OnePageKeepsEveryPageButtonOnOneOfOne)
{
    TWorkGrid one;
    one.SetColCount(2);
    one.SetRowCount(3);
    // Replaces the sheet of three pages given in SetUp, so the page count must be worked out
    // again.
    form.SetGrid(&one);
    form.show();
    for (auto click : {&TfrmKesgridPreview::cmdNextClick, &TfrmKesgridPreview::cmdLastClick,
                       &TfrmKesgridPreview::cmdPrevClick, &TfrmKesgridPreview::cmdFirstClick}) {
        (form.*click)();
        EXPECT_EQ(form.StatusText(2).toStdString(), "Σελίδα 1 / 1");
    }
}

// ------------------------------------------------------------------ export

std::string Python()
{
    // Prefers the system's interpreter, since another one found first on the path may lack
    // openpyxl, which the script needs.
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

TEST(GridExport, TheWorkbookHoldsTheSheetsMergesBordersFontsAndValues)
{
    TWorkGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(8);
    grid.GetCellData(0, 0)->SetText("Τίτλος");
    grid.GetCellData(0, 0)->SetTextBold(true);
    grid.GetCellData(0, 0)->SetLeftBorder(BorderThin);
    grid.GetCellData(0, 0)->SetBottomBorder(BorderThick);
    grid.GetCellData(1, 0)->SetText("12.5");
    grid.GetCellData(2, 0)->SetText("=B1*2");
    grid.GetCellData(3, 0)->SetText("=1/0");
    grid.GetCellData(4, 0)->SetText("=1+1");
    grid.GetCellData(1, 1)->SetText("merged");
    // Columns B to D of rows 2 and 3. The workbook gets one merge for each row, B2:D2 and B3:D3,
    // and not a single block.
    grid.MergeCells(1, 1, 3, 2);
    grid.GetCellData(0, 4)->SetText("red");
    // The low byte is red, so 0x0000FF is red here while the workbook writes the same colour as
    // FF0000. The blue cell below checks the other end.
    grid.GetCellData(0, 4)->SetTextColor(0x0000FF);
    grid.GetCellData(0, 5)->SetText("blue");
    grid.GetCellData(0, 5)->SetTextColor(0xFF0000);
    grid.GetCellData(1, 4)->SetText("u");
    // Underline, strike-out and the fill colour are not carried into the workbook, and the script
    // checks that they are absent.
    grid.GetCellData(1, 4)->SetTextUnderline(true);
    grid.GetCellData(1, 4)->SetTextStrikeOut(true);
    grid.GetCellData(1, 4)->SetFillColor(0x00FFFF);
    grid.GetCellData(2, 4)->SetText("up");
    grid.GetCellData(2, 4)->SetTextDirection(90);
    grid.GetCellData(2, 4)->SetTextHorAlign(HorRight);
    grid.GetCellData(4, 7)->SetRightBorder(BorderDashed);
    // Texts are cut to 910 characters, which is the length the script expects for this one.
    grid.GetCellData(0, 6)->SetText(std::string(1000, 'x'));
    std::string greek;
    // 909 letters of two bytes each are 1,818 bytes, and all must arrive. The limit therefore
    // counts characters; a limit in bytes would cut the text and could split a letter.
    for (int i = 0; i < 909; ++i)
        greek += "α";
    grid.GetCellData(1, 6)->SetText(greek);
    // Formulas are written as their results. For this one the script accepts a number or the error
    // text, but not the formula.
    grid.GetCellData(2, 6)->SetText("=SUM(A1:A2)");

    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "kesgrid_export_test";
    std::filesystem::create_directories(dir);
    const std::string book = (dir / "grid.xlsx").string();
    std::filesystem::remove(book);
    TExcelExporter exporter;
    // An empty text means success; otherwise the returned text appears in the test's output.
    ASSERT_EQ(exporter.WriteWorkbook(grid, book), "");
    const std::string script = (dir / "check.py").string();
    // The stream is a temporary object, so the script is written and closed at the end of this
    // statement, before Python reads it. A failed assert ends Python with a status other than 0.
    // The thick bottom border of A1 is looked for on top of A2, where the export puts it.
    std::ofstream(script) << R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
assert wb.sheetnames == ['Vialtro'], wb.sheetnames
ws = wb['Vialtro']
merged = sorted(str(r) for r in ws.merged_cells.ranges)
assert merged == ['B2:D2', 'B3:D3'], merged
a1 = ws['A1']
assert a1.value == 'Τίτλος', a1.value
assert a1.font.b and a1.font.name == 'Arial' and a1.font.sz == 8, (a1.font.b, a1.font.name, a1.font.sz)
assert a1.border.left.style == 'thin', a1.border.left.style
assert ws['A2'].border.top.style == 'thick', ws['A2'].border.top.style
assert ws['A3'].border.top.style is None, ws['A3'].border.top.style
assert not ws['B1'].font.b
assert ws['B1'].value == 12.5 and ws['C1'].value == 25 and ws['E1'].value == 2, (ws['B1'].value, ws['C1'].value)
assert ws['D1'].value == '*****', ws['D1'].value
assert ws['B2'].value == 'merged', ws['B2'].value
assert ws['A5'].font.color.rgb[-6:] == 'FF0000', ws['A5'].font.color.rgb
assert ws['A6'].font.color.rgb[-6:] == '0000FF', ws['A6'].font.color.rgb
b5 = ws['B5']
assert not b5.font.u and not b5.font.strike, (b5.font.u, b5.font.strike)
assert b5.fill.fill_type is None, b5.fill.fill_type
assert ws['C5'].alignment.textRotation == 90 and ws['C5'].alignment.horizontal == 'right'
assert ws['E8'].border.right.style == 'dashed', ws['E8'].border.right.style
assert len(ws['A7'].value) == 910, len(ws['A7'].value)
assert len(ws['B7'].value) == 909, len(ws['B7'].value)
assert ws['C7'].value == '*****' or isinstance(ws['C7'].value, (int, float)), ws['C7'].value
for row in ws.iter_rows():
    for c in row:
        assert not (isinstance(c.value, str) and c.value.startswith('=')), c.coordinate
print('ok')
)";
    EXPECT_EQ(Shell(Python() + " '" + script + "' '" + book + "'"), 0);
}

TEST(GridExport, AFailedWriteIsReportedAndOpensNothing)
{
    std::vector<std::string> messages;
    // Collects the messages and answers at once, as no one is there to close a real box.
    TMessageBoxHandler previous = SetMessageBoxHandler([&messages](const TMessageRequest& r) {
        messages.push_back(r.Text);
        return int(mrOk);
    });
    std::vector<std::string> opened;
    // Replaces the opening of the finished workbook, so the test starts no other program and can
    // count the calls.
    TWorkbookOpener before = SetWorkbookOpener([&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    TWorkGrid grid;
    grid.GetCellData(0, 0)->SetText("x");
    // A sheet wider than a workbook's 16,384 columns cannot be written.
    TWorkGrid wide;
    wide.SetColCount(17000);
    wide.SetRowCount(2);
    // Puts content beyond the limit, so the sheet cannot be written by leaving out empty columns.
    wide.GetCellData(16900, 1)->SetText("far");
    TExcelExporter exporter;
    EXPECT_FALSE(exporter.ExportToExcel(wide));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins; the file name after it varies.
    EXPECT_EQ(messages[0].rfind("Δεν είναι δυνατή η εγγραφή του αρχείου ", 0), 0u) << messages[0];
    // Written, it is opened once.
    EXPECT_TRUE(exporter.ExportToExcel(grid));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(opened[0]));
    // ExportToExcel chooses the file's place itself, so the test removes it by the path the opener
    // received.
    std::filesystem::remove(opened[0]);
    // Both handlers refer to local lists of this test and must be replaced before those go away.
    SetWorkbookOpener(before);
    SetMessageBoxHandler(previous);
}

// Every grid's Excel export writes a workbook into the temporary folder and
// opens it. A temporary folder that takes no file was told as "no temporary
// file" in English, and a failed write as the library's English words;
// now the file and the reason, in the interface's language, and a sheet
// too wide for a workbook says so.
TEST(GridExport, AnUnwritableTemporaryFolderIsToldWithTheFileAndTheReason)
{
    std::filesystem::path dir = vialtro::testing::OutputFolder() / "kesgrid_export_unwritable";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    dir = std::filesystem::canonical(dir);  // as the temporary folder is named
    // A plain file used as the temporary folder: a path below it cannot exist, and the system
    // answers ENOTDIR.
    std::ofstream(dir / "plain") << "x";
    const struct {
        const char* Kind;
        std::filesystem::path Folder;
        // Zero means that the code is not known in advance, since it depends on the system and the
        // user, and is found out in the loop.
        int Error;
    } cases[] = {{"FolderUnderAFile", dir / "plain", ENOTDIR}, {"SystemFolder", "/sys", 0}};
    std::vector<std::string> messages;
    TMessageBoxHandler previous = SetMessageBoxHandler([&messages](const TMessageRequest& r) {
        messages.push_back(r.Text);
        return int(mrOk);
    });
    std::vector<std::string> opened;
    TWorkbookOpener before = SetWorkbookOpener([&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    const QByteArray savedTemp = qgetenv("TMPDIR");
    TWorkGrid grid;
    grid.GetCellData(0, 0)->SetText("x");
    TExcelExporter exporter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        // The count of one message below is meant for each case, so messages of the previous one
        // must go.
        messages.clear();
        qputenv("TMPDIR", QByteArray::fromStdString(c.Folder.string()));
        EXPECT_FALSE(exporter.ExportToExcel(grid));
        ASSERT_EQ(messages.size(), 1u);
        const std::filesystem::path file = c.Folder / "Vialtro.xlsx";
        int error = c.Error;
        if (error == 0) {
            // What the system says there, asked of it directly.
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            // Read straight after the failed call, because later calls may change errno.
            error = errno;
            ASSERT_LT(fd, 0) << file << " takes a file here";
        }
        // The whole message is compared, so the step, the full path and the system's reason must
        // all be right.
        EXPECT_EQ(messages[0], FileErrorText(TFileStep::CreateFile, file.string(), error));
    }
    // Put back before the wide sheet is tried, so that the failure comes from the sheet and not
    // from the folder.
    qputenv("TMPDIR", savedTemp);
    // A sheet wider than a workbook's 16,384 columns: the file could be made.
    TWorkGrid wide;
    wide.SetColCount(17000);
    wide.SetRowCount(2);
    wide.GetCellData(16900, 1)->SetText("far");
    messages.clear();
    EXPECT_FALSE(exporter.ExportToExcel(wide));
    ASSERT_EQ(messages.size(), 1u);
    // Looks for the translated reason inside the message, which may also name the file.
    EXPECT_NE(messages[0].find(TranslateText("Ο πίνακας έχει περισσότερες γραμμές ή στήλες από όσες χωρά ένα βιβλίο Excel.")),
              std::string::npos)
        << messages[0];
    // Covers both folders and the wide sheet: no failed export may open a workbook.
    EXPECT_TRUE(opened.empty());
    SetWorkbookOpener(before);
    SetMessageBoxHandler(previous);
}

}  // namespace
}  // namespace vialtro::kesgrid
