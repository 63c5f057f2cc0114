#pragma once
// The earthworks table drawn page by page with a QPainter: title lines and
// main title on the first page, the header on every page, a box around
// every header and value cell, the section rows, a carried-forward totals
// row at the foot of a full page and a brought-forward one under the
// header of the next, and the totals row at the end. The table is centred
// on the page and measured in the font given; a table wider than the page
// is drawn smaller, by the factor Fit, so that every column is on it.
//
// Every length is in the units of the painter's page (pixels of the
// 878-pixel preview page; a printer's painter is scaled to that page), and
// text is measured on a 96-dpi image, so that a page prints as it is
// previewed.
#include "sections/earthworks/xom_run.h"

#include <QFont>
#include <QImage>
#include <QTransform>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace vialtro {

// The quotient of a length in pixels by pixels per inch, rounded.
int32_t PixelsToInches(int32_t pixels, int32_t ppi);

class TXomPageDrawer : public TXomTarget {
public:
    // newPage is called for every page after the first and gives the
    // painter of the next page (the drawer clears it); nullptr keeps the
    // painter it had.
    TXomPageDrawer(QPainter& painter, int32_t pageWidth, int32_t pageHeight, const QFont& font,
                   std::function<QPainter*()> newPage);

    void Begin(const TXomRun& run) override;
    void Row(const TXomRun& run, const TXomRow& row) override;
    void Totals(const TXomRun& run, const TXomTotals& totals) override;

    int32_t Pages() const { return FPages; }

    // Layout of the last run.
    int32_t Dh = 0, Dw = 0;
    double keno = 0.1;
    int32_t MargH = 10, MargW = 0;
    int32_t Width = 0;
    std::array<int32_t, 31> Sthl_Platos{};
    std::string StrKm = "999999.999";
    int32_t StartH = 0, CurW = 0, CurH = 0;
    bool DyoGrammes = false;
    // The factor the table is drawn at (1 when it fits the page's width),
    // and the page in the table's units.
    double Fit = 1;
    int32_t TableWidth = 0, TableHeight = 0;

    // The labels of the totals rows drawn, page by page, in order
    // (for those who check the paging).
    struct TTotalsRow {
        int32_t Page = 0;
        int32_t Kind = 0;  // 0 final, 1 carried forward, 2 brought forward
    };
    std::vector<TTotalsRow> TotalsRows;

private:
    struct TCol {
        int32_t Left = 0, Right = 0;
        int32_t Entry = 0;
        int32_t Code = 0;  // sub-column code; 0 for the fixed and earth columns
        bool FirstOfGroup = false, LastOfGroup = false;
    };
    struct TSnapshot {
        std::vector<std::vector<double>> Totals;
        double SumEpipl = 0, SumMetaf = 0, VApArxis = 0;
    };

    int32_t g() const;
    int32_t TextWidth(const std::string& s) const;
    int32_t HeaderWidth(const std::string& s);
    // A page begun: the table's scale on the painter (once), then white.
    void ClearPage();
    void MeasureColumns(const TXomRun& run);
    void LayColumns();
    void DrawTableCell(int32_t left, int32_t right, int32_t y, const std::string& text, bool centred, bool boxed,
                       bool twoLines);
    void DrawText(int32_t x, int32_t y, const std::string& text);
    void DrawRule(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void OutputTitles(const TXomRun& run);
    void OutputHeader(const TXomRun& run);
    void OutputTotals(const TXomRun& run, int32_t kind, double distance, const TSnapshot& s);
    void StartNextPage(const TXomRun& run, const TSnapshot& s);
    TSnapshot Snapshot(const TXomRun& run) const;

    QPainter* FPainterPtr;
    int32_t FPageWidth, FPageHeight;
    QFont FFont;
    QImage FMeasure;
    std::function<QPainter*()> FNewPage;
    int32_t FPages = 0;
    bool FByLengths = true;
    bool FEarth = false;
    int32_t FFixed = 0;
    std::vector<TCol> FCols;
    // Per table column, its columns' range in FCols.
    std::vector<std::pair<size_t, size_t>> FGroups;
    size_t FEarthAt = 0;
    TSnapshot FBefore;
    // The painter's transform once the table's scale was applied to it.
    QTransform FFitted;
    bool FFitApplied = false;
    // The rows of this page whose reason spans the value columns (top and
    // bottom): the value columns' rules pass them by.
    std::vector<std::pair<int32_t, int32_t>> FReasonRows;
    size_t FFirstValue = 0;
};

}  // namespace vialtro
