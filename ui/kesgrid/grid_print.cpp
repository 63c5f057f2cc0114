#include "ui/kesgrid/grid_print.h"

#include "ui/kesgrid/eval.h"
#include "ui/kesgrid/grid_export.h"
#include "ui/kesgrid/work_grid.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace vialtro::kesgrid {

namespace {

// Rounds to the nearest whole number, ties to the even neighbour.
int Nearest(double v)
{
    const double r = std::nearbyint(v);
    if (!(r > -1e9 && r < 1e9))
        return r > 0 ? 1'000'000'000 : -1'000'000'000;
    return static_cast<int>(r);
}

constexpr double NoBorder = 0.0;
double BorderInches(uint32_t style)
{
    switch (style) {
    case BorderThin: return 0.0015;
    case BorderMedium: return 0.004;
    case BorderThick: return 0.006;
    case BorderDouble: return 0.006;
    case BorderThickDouble: return 0.008;
    case BorderDotted: return 0.0015;
    case BorderDashed: return 0.0015;
    default: return NoBorder;
    }
}

}  // namespace

int PrintedBorderWidth(uint32_t style, int dpiHor) { return Nearest(BorderInches(style) * 2.54 * dpiHor); }

// ------------------------------------------------------------ printer space

void TPrinterSpace::SetPrinter(QPrinter& printer)
{
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const int dpi = std::max(printer.resolution(), 1);
    SetMetrics(dpi, dpi, Nearest(paper.width()), Nearest(paper.height()), Nearest(page.width()),
               Nearest(page.height()), Nearest(page.left() - paper.left()), Nearest(page.top() - paper.top()));
    PrinterName = printer.printerName().toStdString();
    if (PrinterName.empty() && printer.outputFormat() == QPrinter::PdfFormat)
        PrinterName = "PDF";
    Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
}

void TPrinterSpace::SetMetrics(int dpiH, int dpiV, int totalWidth, int totalHeight, int width, int height, int offsetX,
                               int offsetY)
{
    dpiHor = std::max(dpiH, 1);
    dpiVer = std::max(dpiV, 1);
    TotalPWidthPxls = totalWidth;
    TotalPHeightPxls = totalHeight;
    PWidthPxls = width;
    PHeightPxls = height;
    HorDispPxls = offsetX;
    VerDispPxls = offsetY;
    PixelsToDots(TotalPWidthPxls, TotalPHeightPxls, TotalPWidth, TotalPHeight);
    PixelsToDots(PWidthPxls, PHeightPxls, PWidth, PHeight);
    PixelsToDots(HorDispPxls, VerDispPxls, HorDisp, VerDisp);
}

void TPrinterSpace::DotsToPixels(double dotsDX, double dotsDY, int& pixelsDX, int& pixelsDY) const
{
    pixelsDX = Nearest(dotsDX * dpiHor / 72.0);
    pixelsDY = Nearest(dotsDY * dpiVer / 72.0);
}

void TPrinterSpace::PixelsToDots(int pixelsDX, int pixelsDY, double& dotsDX, double& dotsDY) const
{
    dotsDX = pixelsDX * 72.0 / dpiHor;
    dotsDY = pixelsDY * 72.0 / dpiVer;
}

// ------------------------------------------------------------- page finder

void TKesgrid_PageFinder::FindColWidthPxls(TWorkGrid& grid, const TPrinterSpace& space)
{
    fColWidthPxls.assign(static_cast<size_t>(grid.ColCount()), 0);
    for (int32_t c = 0; c < grid.ColCount(); ++c) {
        int px = 0, unused = 0;
        space.DotsToPixels(grid.ColWidthPt(c), 0, px, unused);
        fColWidthPxls[static_cast<size_t>(c)] = std::max(px, 0);
    }
}

void TKesgrid_PageFinder::FindRowHeightPxls(TWorkGrid& grid, const TPrinterSpace& space)
{
    fRowHeightPxls.assign(static_cast<size_t>(grid.RowCount()), 0);
    for (int32_t r = 0; r < grid.RowCount(); ++r) {
        int px = 0, unused = 0;
        space.DotsToPixels(0, grid.RowHeightPt(r), unused, px);
        fRowHeightPxls[static_cast<size_t>(r)] = std::max(px, 0);
    }
}

void TKesgrid_PageFinder::FindPageBreaks(TWorkGrid& grid, const TPrinterSpace& space, int headerHeightPxls,
                                         int footerHeightPxls, int fixedHeightPxls)
{
    FindRowHeightPxls(grid, space);
    FindColWidthPxls(grid, space);
    FindColPageBreaks(grid, space);
    FindRowPageBreaks(grid, space, headerHeightPxls + footerHeightPxls + fixedHeightPxls);
}

void TKesgrid_PageFinder::FindColPageBreaks(TWorkGrid&, const TPrinterSpace& space)
{
    fColPageBreaks.assign(fColWidthPxls.size(), false);
    int64_t running = 0;
    for (size_t c = 0; c < fColWidthPxls.size(); ++c) {
        running += fColWidthPxls[c];
        if (running >= space.PWidthPxls) {
            fColPageBreaks[c] = true;
            running = fColWidthPxls[c];
        }
    }
}

void TKesgrid_PageFinder::FindRowPageBreaks(TWorkGrid& grid, const TPrinterSpace& space, int reservedHeightPxls)
{
    fRowPageBreaks.assign(fRowHeightPxls.size(), false);
    int64_t running = reservedHeightPxls;
    for (size_t r = static_cast<size_t>(std::max(grid.FixedRows(), 0)); r < fRowHeightPxls.size(); ++r) {
        running += fRowHeightPxls[r];
        if (running >= space.PHeightPxls) {
            fRowPageBreaks[r] = true;
            running = int64_t(reservedHeightPxls) + fRowHeightPxls[r];
        }
    }
}

TDrawMask BuildDrawMask(TWorkGrid& grid, int32_t r0, int32_t r1, int32_t c0, int32_t c1)
{
    TDrawMask mask;
    mask.Rows = std::max(r1 - r0 + 1, 0);
    mask.Cols = std::max(c1 - c0 + 1, 0);
    mask.Draw.assign(static_cast<size_t>(mask.Rows) * static_cast<size_t>(mask.Cols), true);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) {
            const size_t at = static_cast<size_t>((r - r0) * mask.Cols + (c - c0));
            if (!mask.Draw[at])
                continue;
            TCellData* cell = grid.Store().StoredCell(c, r);
            if (!cell || !cell->IsMultiCell())
                continue;
            const TCellRect block = cell->MultiRect();
            for (int32_t br = std::max(block.Top, r0); br <= std::min(block.Bottom, r1); ++br)
                for (int32_t bc = std::max(block.Left, c0); bc <= std::min(block.Right, c1); ++bc)
                    mask.Draw[static_cast<size_t>((br - r0) * mask.Cols + (bc - c0))] = false;
            mask.Draw[at] = true;
        }
    return mask;
}

// ------------------------------------------------------------------ engine

TKesgrid_print::TKesgrid_print() = default;
TKesgrid_print::~TKesgrid_print() = default;

int TKesgrid_print::HeightOf(TWorkGrid* grid, TKesgrid_PageFinder& finder, int points) const
{
    if (grid) {
        int64_t sum = 0;
        for (int h : finder.fRowHeightPxls)
            sum += h;
        return static_cast<int>(std::min<int64_t>(sum, 1'000'000'000));
    }
    return Nearest(points * fPrinterSpace->dpiVer / 72.0);
}

void TKesgrid_print::Prepare(TPrinterSpace& space, TKesgrid_PageFinder& finder, TWorkGrid& grid, bool paging)
{
    fGrid = &grid;
    fPrinterSpace = &space;
    fMainPageFinder = &finder;
    fFonts.clear();
    fHeaderGrid.reset();
    fFooterGrid.reset();
    fHeaderGrid = CreateHeaderGrid();
    fFooterGrid = CreateFooterGrid();
    finder.FindColWidthPxls(grid, space);
    finder.FindRowHeightPxls(grid, space);
    if (fHeaderGrid) {
        fHeaderPageFinder.FindColWidthPxls(*fHeaderGrid, space);
        fHeaderPageFinder.FindRowHeightPxls(*fHeaderGrid, space);
    }
    if (fFooterGrid) {
        fFooterPageFinder.FindColWidthPxls(*fFooterGrid, space);
        fFooterPageFinder.FindRowHeightPxls(*fFooterGrid, space);
    }
    fHeaderHeightPxls = HeightOf(fHeaderGrid.get(), fHeaderPageFinder, 10);
    fFooterHeightPxls = HeightOf(fFooterGrid.get(), fFooterPageFinder, 10);
    int64_t fixed = 0;
    for (int32_t r = 0; r < grid.FixedRows() && r < grid.RowCount(); ++r)
        fixed += finder.fRowHeightPxls[static_cast<size_t>(r)];
    fFixedHeightPxls = static_cast<int>(std::min<int64_t>(fixed, 1'000'000'000));
    fPages.clear();
    fPages.shrink_to_fit();
    if (!paging)
        return;
    finder.FindPageBreaks(grid, space, fHeaderHeightPxls, fFooterHeightPxls, fFixedHeightPxls);
    fPages.reserve(100);
    const int32_t lastRow = grid.RowCount() - 1, lastCol = grid.ColCount() - 1;
    auto addRowBand = [&](int32_t top, int32_t bottom) {
        int32_t left = 0;
        for (int32_t c = 1; c <= lastCol; ++c)
            if (finder.fColPageBreaks[static_cast<size_t>(c)]) {
                if (fPages.size() == fPages.capacity())
                    fPages.reserve(fPages.size() + 100);
                fPages.push_back({left, top, c - 1, bottom});
                left = c;
            }
        if (fPages.size() == fPages.capacity())
            fPages.reserve(fPages.size() + 100);
        fPages.push_back({left, top, lastCol, bottom});
    };
    int32_t top = grid.FixedRows();
    for (int32_t r = top + 1; r <= lastRow; ++r)
        if (finder.fRowPageBreaks[static_cast<size_t>(r)]) {
            addRowBand(top, r - 1);
            top = r;
        }
    addRowBand(top, lastRow);
    fPages.shrink_to_fit();
}

void TKesgrid_print::PreparePage(int page)
{
    PrepareHeader(page);
    PrepareFooter(page);
}

int TKesgrid_print::MapX(double x) const { return Nearest(dx + x * ScaleDown); }
int TKesgrid_print::MapY(double y) const { return Nearest(dy + y * ScaleDown); }

QRect TKesgrid_print::MapRect(int left, int top, int right, int bottom) const
{
    return QRect(QPoint(MapX(left), MapY(top)), QPoint(MapX(right), MapY(bottom)));
}

void TKesgrid_print::PrintBand(TWorkGrid& grid, TKesgrid_PageFinder& finder, int32_t r0, int32_t r1, int32_t c0,
                               int32_t c1, int& y)
{
    if (r1 < r0 || c1 < c0)
        return;
    const TDrawMask mask = BuildDrawMask(grid, r0, r1, c0, c1);
    for (int32_t r = r0; r <= r1; ++r) {
        int x = 0;
        for (int32_t c = c0; c <= c1; ++c) {
            if (mask.At(r - r0, c - c0))
                PrintCell(grid, finder, r, c, x, y);
            x += finder.fColWidthPxls[static_cast<size_t>(c)];
        }
        y += finder.fRowHeightPxls[static_cast<size_t>(r)];
    }
}

void TKesgrid_print::PrintPage(int page)
{
    if (!DestCanvas || !fGrid || page < 0 || page >= PageCount())
        return;
    TWorkGrid& grid = *fGrid;
    TKesgrid_PageFinder& finder = *fMainPageFinder;
    const TCellRect& P = fPages[static_cast<size_t>(page)];
    int y = 0;
    if (fHeaderGrid) {
        PrepareHeader(page);
        PrintBand(*fHeaderGrid, fHeaderPageFinder, 0, fHeaderGrid->RowCount() - 1, 0, fHeaderGrid->ColCount() - 1, y);
    }
    int64_t width = 0, height = 0;
    for (int32_t c = P.Left; c <= P.Right; ++c)
        width += finder.fColWidthPxls[static_cast<size_t>(c)];
    for (int32_t r = 0; r < grid.FixedRows(); ++r)
        height += finder.fRowHeightPxls[static_cast<size_t>(r)];
    for (int32_t r = P.Top; r <= P.Bottom; ++r)
        height += finder.fRowHeightPxls[static_cast<size_t>(r)];
    const int right = static_cast<int>(std::min<int64_t>(width, 1'000'000'000));
    const int bottom = static_cast<int>(std::min<int64_t>(y + height, 1'000'000'000));
    DestCanvas->save();
    DestCanvas->setClipRect(QRect(QPoint(MapX(0) - 1, MapY(y) - 1), QPoint(MapX(right) + 1, MapY(bottom) + 1)));
    PrintBand(grid, finder, 0, grid.FixedRows() - 1, P.Left, P.Right, y);
    PrintBand(grid, finder, P.Top, P.Bottom, P.Left, P.Right, y);
    DestCanvas->restore();
    if (fFooterGrid) {
        PrepareFooter(page);
        int fy = fPrinterSpace->PHeightPxls - fFooterHeightPxls;
        PrintBand(*fFooterGrid, fFooterPageFinder, 0, fFooterGrid->RowCount() - 1, 0, fFooterGrid->ColCount() - 1, fy);
    }
}

void TKesgrid_print::PreviewPage(int page)
{
    if (!DestCanvas || !fPrinterSpace)
        return;
    DestCanvas->fillRect(MapRect(0, 0, fPrinterSpace->PWidthPxls, fPrinterSpace->PHeightPxls), Qt::white);
    DestCanvas->setBrush(Qt::NoBrush);
    PrintPage(page);
}

bool TKesgrid_print::Print(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    DestCanvas = &painter;
    ScaleDown = 1.0;
    dx = dy = 0.0;
    for (int i = 0; i < PageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        PrintPage(i);
    }
    painter.end();
    // The painter ends here; nothing may draw on it afterwards.
    DestCanvas = nullptr;
    return true;
}

bool TKesgrid_print::ExportToExcel()
{
    if (!fGrid)
        return false;
    TExcelExporter exporter;
    return exporter.ExportToExcel(*fGrid);
}

const TKesgrid_print::TPrintFont& TKesgrid_print::FontOf(TCellData& cell, double scale)
{
    const int pixels = std::max(Nearest(cell.TextSize() * fPrinterSpace->dpiVer / 72.0 * scale), 1);
    const std::string key = cell.Font() + '\x1f' + std::to_string(pixels) + '\x1f' +
                            std::to_string(int(cell.TextBold()) | int(cell.TextItalics()) << 1 |
                                           int(cell.TextUnderline()) << 2 | int(cell.TextStrikeOut()) << 3);
    auto it = fFonts.find(key);
    if (it != fFonts.end())
        return *it->second;
    QFont f(QString::fromStdString(cell.Font()));
    f.setPixelSize(pixels);
    f.setBold(cell.TextBold());
    f.setItalic(cell.TextItalics());
    f.setUnderline(cell.TextUnderline());
    f.setStrikeOut(cell.TextStrikeOut());
    auto made = std::make_unique<TPrintFont>(TPrintFont{f, QFontMetrics(f)});
    return *fFonts.emplace(key, std::move(made)).first->second;
}

void TKesgrid_print::DrawBorders(int L, int T, int R, int B, const uint32_t styles[4], const int widths[4])
{
    QPainter& p = *DestCanvas;
    // Sides in the order left, right, top, bottom.
    static constexpr int order[4] = {SideLeft, SideRight, SideTop, SideBottom};
    const int wl = widths[SideLeft], wt = widths[SideTop], wr = widths[SideRight], wb = widths[SideBottom];
    for (int side : order) {
        const uint32_t style = styles[side];
        if (style == BorderNone || style > BorderDashed)
            continue;
        QPen pen(Qt::black);
        pen.setWidth(0);
        pen.setStyle(style == BorderDotted ? Qt::DotLine : style == BorderDashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(pen);
        int count = widths[side];
        bool edgeLong = false;
        if (style == BorderDouble || style == BorderThickDouble) {
            count = Nearest(fPrinterSpace->dpiHor * (style == BorderDouble ? 0.00381 : 0.00762)) + 1;
            edgeLong = true;
        }
        for (int i = 0; i < count; ++i) {
            // A double line: its two strokes at the ends of the band.
            if (edgeLong && i != 0 && i != count - 1)
                continue;
            switch (side) {
            case SideLeft:
                p.drawLine(QPoint(MapX(L - i), MapY(edgeLong ? T : T - wt)), QPoint(MapX(L - i), MapY(edgeLong ? B : B + wb)));
                break;
            case SideRight:
                p.drawLine(QPoint(MapX(R + i), MapY(edgeLong ? T : T - wt)), QPoint(MapX(R + i), MapY(edgeLong ? B : B + wb)));
                break;
            case SideTop:
                p.drawLine(QPoint(MapX(edgeLong ? L : L - wl), MapY(T - i)), QPoint(MapX(edgeLong ? R : R + wr), MapY(T - i)));
                break;
            default:
                p.drawLine(QPoint(MapX(edgeLong ? L : L - wl), MapY(B + i)), QPoint(MapX(edgeLong ? R : R + wr), MapY(B + i)));
                break;
            }
        }
    }
}

void TKesgrid_print::TextRect(int left, int top, int right, int bottom, int x, int y, const QString& s,
                              const TPrintFont& f, bool turned)
{
    QPainter& p = *DestCanvas;
    p.save();
    p.setClipRect(MapRect(left, top, right, bottom), Qt::IntersectClip);
    p.setFont(f.Font);
    if (turned) {
        p.translate(MapX(x), MapY(y));
        p.rotate(-90);
        p.drawText(0, f.Metrics.ascent(), s);
    } else {
        p.drawText(MapX(x), MapY(y) + f.Metrics.ascent(), s);
    }
    p.restore();
}

void TKesgrid_print::DrawWrappedText(int left, int top, int right, int bottom, int x, int y, const QString& s,
                                     const TPrintFont& measure, const TPrintFont& f)
{
    // Widths are measured in page pixels whatever the scale.
    const int limit = right - left;
    const int64_t n = s.size();
    // Lines far below the cell cannot show on the page.
    const int64_t lastY = int64_t(bottom) + int64_t(fPrinterSpace->PHeightPxls);
    int64_t lineStart = 0;
    while (lineStart < n && y <= lastY) {
        double width = 0;
        int64_t lastBreak = -1;
        int c = 0;
        for (int64_t i = lineStart; i < n; ++i) {
            const QChar ch = s[i];
            width += measure.Metrics.horizontalAdvance(ch);
            c = measure.Metrics.height();
            if (ch == QLatin1Char(',') || ch == QLatin1Char(' ') || i == n - 1)
                lastBreak = i;
            if (width >= limit || i == n - 1) {
                const int64_t end = lastBreak >= lineStart ? lastBreak : lineStart;
                TextRect(left, y, right, y + c - 2, x, y, s.mid(lineStart, end - lineStart + 1), f, false);
                y += c + 1;
                lineStart = end + 1;
                break;
            }
        }
    }
    (void)top;
}

void TKesgrid_print::PrintCell(TWorkGrid& grid, TKesgrid_PageFinder& finder, int32_t row, int32_t col, int x, int y)
{
    TCellData* cell = grid.GetCellData(col, row);
    TCellData* first = cell->MultiStartCell();
    const auto colW = [&finder](int32_t c) { return finder.fColWidthPxls[static_cast<size_t>(c)]; };
    const auto rowH = [&finder](int32_t r) { return finder.fRowHeightPxls[static_cast<size_t>(r)]; };
    int L = x, T = y, R = x + colW(col) - 1, B = y + rowH(row) - 1;
    int32_t endC = col, endR = row;
    if (cell->IsMultiCell()) {
        const TCellRect block = first->MultiRect();
        endC = std::min(block.Right, grid.ColCount() - 1);
        endR = std::min(block.Bottom, grid.RowCount() - 1);
        int before = 0, all = 0;
        for (int32_t c = block.Left; c <= endC; ++c) {
            all += colW(c);
            if (c < col)
                before += colW(c);
        }
        L = x - before;
        R = L + all - 1;
        before = all = 0;
        for (int32_t r = block.Top; r <= endR; ++r) {
            all += rowH(r);
            if (r < row)
                before += rowH(r);
        }
        T = y - before;
        B = T + all - 1;
    }
    // An empty position reads through the store's one lent default cell, so
    // each cell is asked right after it is fetched.
    uint32_t styles[4];
    styles[SideLeft] = first->LeftBorder();
    styles[SideTop] = first->TopBorder();
    TCellData* last = grid.GetCellData(endC, endR);
    styles[SideRight] = last->RightBorder();
    styles[SideBottom] = last->BottomBorder();
    first = grid.GetCellData(col, row)->MultiStartCell();
    int widths[4];
    for (int i = 0; i < 4; ++i)
        widths[i] = PrintedBorderWidth(styles[i], fPrinterSpace->dpiHor);
    DrawBorders(L, T, R, B, styles, widths);

    const std::string shown = CellShownText(*first);
    if (shown.empty())
        return;
    const QString text = QString::fromStdString(shown);
    const bool turned = first->TextDirection() == 90;
    // Extents before scaling, in page pixels.
    const TPrintFont& measure = FontOf(*first, 1.0);
    const int w = measure.Metrics.horizontalAdvance(text);
    const int h = measure.Metrics.height();
    const TPrintFont& f = FontOf(*first, ScaleDown);
    const int mx = Nearest(fPrinterSpace->dpiHor * 0.0127), my = Nearest(fPrinterSpace->dpiVer * 0.0127);
    const int W = R - L + 1, H = B - T + 1;
    double number = 0;
    int tx = L, ty = T;
    switch (first->TextHorAlign()) {
    case HorGeneral: tx = TextAsNumber(shown, number) ? L + W - w - mx : L + mx; break;
    case HorLeft: tx = L + mx; break;
    case HorCentre: tx = L + Nearest((W - (turned ? h : w)) / 2.0); break;
    default: tx = L + W - w - mx; break;
    }
    switch (first->TextVerAlign()) {
    case VerTop: ty = T + my; break;
    case VerCentre: ty = T + Nearest((turned ? H + w : H - h) / 2.0); break;
    case VerBottom: ty = T + H - h - my; break;
    default: ty = T + Nearest((H - h) / 2.0); break;
    }
    if (first->TextWrap())
        DrawWrappedText(L, T, R, B, tx, ty, text, measure, f);
    else
        TextRect(L, T, R, B, tx, ty, text, f, turned);
}

}  // namespace vialtro::kesgrid
