#pragma once
// Printing a spreadsheet grid on pages, and drawing the same pages at a
// smaller scale for the print preview.
//
// TPrinterSpace holds the printer's resolution and page metrics;
// TKesgrid_PageFinder turns the grid's column widths and row heights from
// points into printer pixels and chooses the page breaks; TKesgrid_print
// keeps the list of pages and draws one page cell by cell (borders, fonts,
// alignment, wrapping, text turned by 90 degrees, merged blocks split over
// pages) on a painter, through one scale and one offset, so that paper
// (scale 1) and preview (scale below 1) share the drawing.
//
// A page is a rectangle of cells: its columns and its body rows. The grid's
// fixed rows are printed above the body rows of every page; fixed columns
// are not repeated. Pages run across the grid first, then down. Positions
// are in page pixels (printer pixels from the top-left of the printable
// area). Cell fill colours are not printed.
#include "ui/kesgrid/cells.h"

#include <QFont>
#include <QFontMetrics>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class QPrinter;
class QRect;

namespace vialtro::kesgrid {

class TWorkGrid;

class TPrinterSpace {
public:
    TPrinterSpace() = default;
    explicit TPrinterSpace(QPrinter& printer) { SetPrinter(printer); }
    // Reads the metrics of a printer.
    void SetPrinter(QPrinter& printer);
    // Sets the metrics from pixel values (a printer without a device).
    void SetMetrics(int dpiH, int dpiV, int totalWidth, int totalHeight, int width, int height, int offsetX,
                    int offsetY);
    // Points to pixels, rounded to the nearest with ties to even, and back.
    void DotsToPixels(double dotsDX, double dotsDY, int& pixelsDX, int& pixelsDY) const;
    void PixelsToDots(int pixelsDX, int pixelsDY, double& dotsDX, double& dotsDY) const;

    int dpiHor = 96;
    int dpiVer = 96;
    int TotalPWidthPxls = 0;
    int TotalPHeightPxls = 0;
    int PWidthPxls = 0;
    int PHeightPxls = 0;
    double TotalPWidth = 0;
    double TotalPHeight = 0;
    double PWidth = 0;
    double PHeight = 0;
    int HorDispPxls = 0;
    int VerDispPxls = 0;
    double HorDisp = 0;
    double VerDisp = 0;
    // The printer's name and orientation, for the preview's status bar.
    std::string PrinterName;
    bool Landscape = false;
};

class TKesgrid_PageFinder {
public:
    virtual ~TKesgrid_PageFinder() = default;
    void FindColWidthPxls(TWorkGrid& grid, const TPrinterSpace& space);
    void FindRowHeightPxls(TWorkGrid& grid, const TPrinterSpace& space);
    // Row heights, column widths, column breaks, then row breaks with the
    // three heights reserved on every page.
    void FindPageBreaks(TWorkGrid& grid, const TPrinterSpace& space, int headerHeightPxls, int footerHeightPxls,
                        int fixedHeightPxls);
    // A column begins a new page where the running width would reach the
    // printable width; a column as wide as the page stands alone.
    virtual void FindColPageBreaks(TWorkGrid& grid, const TPrinterSpace& space);
    // Rows after the fixed ones alike, below the reserved height.
    virtual void FindRowPageBreaks(TWorkGrid& grid, const TPrinterSpace& space, int reservedHeightPxls);

    std::vector<int> fColWidthPxls;
    std::vector<int> fRowHeightPxls;
    std::vector<bool> fColPageBreaks;
    std::vector<bool> fRowPageBreaks;
};

// Which cell positions of a region draw: each merged block once, by its
// first cell inside the region. Rows by columns.
struct TDrawMask {
    int32_t Rows = 0, Cols = 0;
    std::vector<bool> Draw;
    bool At(int32_t r, int32_t c) const { return Draw[static_cast<size_t>(r * Cols + c)]; }
};
TDrawMask BuildDrawMask(TWorkGrid& grid, int32_t r0, int32_t r1, int32_t c0, int32_t c1);

// Page pixels of a printed border style (0.0015 inch × 2.54 for thin).
int PrintedBorderWidth(uint32_t style, int dpiHor);

class TKesgrid_print {
public:
    TKesgrid_print();
    virtual ~TKesgrid_print();

    // Measures and pages the grid; without paging there are no pages. The
    // grid, the space and the finder must outlive the engine's use.
    void Prepare(TPrinterSpace& space, TKesgrid_PageFinder& finder, TWorkGrid& grid, bool paging);
    int PageCount() const { return static_cast<int>(fPages.size()); }
    const TCellRect& Page(int i) const { return fPages[static_cast<size_t>(i)]; }
    void PreparePage(int page);
    // Draws a page (below PageCount) on DestCanvas at ScaleDown and (dx, dy).
    void PrintPage(int page);
    // The white sheet, then the page.
    void PreviewPage(int page);
    // Every page on the printer, each after the first on a new sheet; false
    // when the printer could not begin.
    bool Print(QPrinter& printer);
    // The grid to a workbook (see grid_export.h); false when it failed.
    bool ExportToExcel();

    const TPrinterSpace* PrinterSpace() const { return fPrinterSpace; }
    int HeaderHeightPxls() const { return fHeaderHeightPxls; }
    int FooterHeightPxls() const { return fFooterHeightPxls; }
    int FixedHeightPxls() const { return fFixedHeightPxls; }

    QPainter* DestCanvas = nullptr;
    double ScaleDown = 1.0;
    double dx = 0.0;
    double dy = 0.0;

protected:
    // No header or footer grid: the bands are empty and 10 points high.
    virtual std::unique_ptr<TWorkGrid> CreateHeaderGrid() { return nullptr; }
    virtual std::unique_ptr<TWorkGrid> CreateFooterGrid() { return nullptr; }
    virtual void PrepareHeader(int) {}
    virtual void PrepareFooter(int) {}

private:
    struct TPrintFont {
        QFont Font;
        QFontMetrics Metrics;
    };
    int MapX(double x) const;
    int MapY(double y) const;
    QRect MapRect(int left, int top, int right, int bottom) const;
    void PrintBand(TWorkGrid& grid, TKesgrid_PageFinder& finder, int32_t r0, int32_t r1, int32_t c0, int32_t c1,
                   int& y);
    void PrintCell(TWorkGrid& grid, TKesgrid_PageFinder& finder, int32_t row, int32_t col, int x, int y);
    void DrawBorders(int L, int T, int R, int B, const uint32_t styles[4], const int widths[4]);
    void TextRect(int left, int top, int right, int bottom, int x, int y, const QString& s, const TPrintFont& f,
                  bool turned);
    void DrawWrappedText(int left, int top, int right, int bottom, int x, int y, const QString& s,
                         const TPrintFont& measure, const TPrintFont& f);
    // The cell's font at a scale of page pixels.
    const TPrintFont& FontOf(TCellData& cell, double scale);
    int HeightOf(TWorkGrid* grid, TKesgrid_PageFinder& finder, int points) const;

    TWorkGrid* fGrid = nullptr;
    TPrinterSpace* fPrinterSpace = nullptr;
    TKesgrid_PageFinder* fMainPageFinder = nullptr;
    std::unique_ptr<TWorkGrid> fHeaderGrid;
    std::unique_ptr<TWorkGrid> fFooterGrid;
    int fHeaderHeightPxls = 0;
    int fFooterHeightPxls = 0;
    int fFixedHeightPxls = 0;
    TKesgrid_PageFinder fHeaderPageFinder;
    TKesgrid_PageFinder fFooterPageFinder;
    std::vector<TCellRect> fPages;
    // Fonts met while drawing, by name, size and styles.
    std::unordered_map<std::string, std::unique_ptr<TPrintFont>> fFonts;
};

}  // namespace vialtro::kesgrid
