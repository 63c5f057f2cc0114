/*
 * Draws raster output through a QPainter, on the caller's image or in a printer job. Each driver
 * wraps its painter in a canvas and hands it to the base class through Canvas before
 * SetWorldDevice. The canvas collects lines into batches, so the other shapes and a change of
 * state flush first to keep the drawing order. The bitmap driver begins its painter in SetWorld,
 * the printer driver in BeginOut, which must therefore come before its SetWorld. On 32-bit images
 * thin lines and masked pictures are written straight into the pixels.
 */
#include "graphics/drivers/ui/print_canvas.h"

#include "core/error.h"
#include "core/file_error_text.h"
#include "core/translate.h"

#include <QImage>
#include <QPaintEngine>
#include <QPrinter>
#include <QRegion>

#include <algorithm>
#include <vector>

namespace vialtro {

namespace {

// Red sits in the lowest byte: 0x0000C0 gives a red of 192.
QColor FromBGR(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

void PreparePainter(QPainter& Painter)
{
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

}  // namespace

void TQtPrintCanvas::SetState(const TCanvasState& State)
{
    // An unchanged state returns without a flush, so lines of one pen keep gathering in one batch.
    // FStateSet lets the first call through whatever FState holds by default.
    if (FStateSet && State.PenColor == FState.PenColor && State.PenWidth == FState.PenWidth &&
        State.BrushColor == FState.BrushColor)
        return;
    // The waiting lines belong to the old pen and have to be drawn before the painter gets the new
    // one.
    Flush();
    FState = State;
    FStateSet = true;
    QPen pen(FromBGR(State.PenColor));
    // On a bitmap, pens of up to a pixel draw one pixel wide as the cosmetic
    // pen does, on its fast path; a printer gets the pixel as a width.
    pen.setWidth(State.PenWidth > 1 || !Bitmap ? std::max(State.PenWidth, 1) : 0);
    if (State.PenWidth > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    Painter.setPen(pen);
    Painter.setBrush(QBrush(FromBGR(State.BrushColor)));
}

void TQtPrintCanvas::Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    // These lines pass by the queue. Order still holds, because SetState has flushed the wider
    // lines before the pen became thin.
    if (Bitmap && FStateSet && FState.PenWidth <= 1 &&
        (Bitmap->format() == QImage::Format_RGB32 || Bitmap->format() == QImage::Format_ARGB32)) {
        // One-pixel lines straight into the bitmap, both ends included.
        const uint32_t c = 0xFF000000u | (FState.PenColor & 0xFF) << 16 | (FState.PenColor & 0xFF00) |
                           ((FState.PenColor >> 16) & 0xFF);
        const int32_t w = Bitmap->width(), h = Bitmap->height();
        uchar* bits = Bitmap->bits();
        const qsizetype pitch = Bitmap->bytesPerLine();
        // Bresenham's walk with dy kept negative. From (0, 0) to (3, 1) err starts at 2 and the
        // pixels are (0, 0), (1, 0), (2, 1), (3, 1). The 64-bit sums hold the difference of any
        // two 32-bit coordinates.
        const int64_t dx = std::abs(int64_t(X2) - X1), dy = -std::abs(int64_t(Y2) - Y1);
        const int32_t sx = X1 < X2 ? 1 : -1, sy = Y1 < Y2 ? 1 : -1;
        int64_t err = dx + dy;
        int32_t x = X1, y = Y1;
        for (;;) {
            // Points off the image are walked but not drawn, so the visible part of a line has the
            // same pixels as the whole line would.
            if (x >= 0 && x < w && y >= 0 && y < h)
                reinterpret_cast<uint32_t*>(bits + y * pitch)[x] = c;
            // Tested after drawing, so a line whose ends coincide still gives one pixel.
            if (x == X2 && y == Y2)
                break;
            const int64_t e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
        return;
    }
    FLines.emplace_back(X1, Y1, X2, Y2);
    // Bounds the memory held by a long run of lines with one pen.
    if (FLines.size() >= 4096)
        Flush();
}

void TQtPrintCanvas::Flush()
{
    if (FLines.empty())
        return;
    Painter.drawLines(FLines.data(), int(FLines.size()));
    FLines.clear();
}

void TQtPrintCanvas::Polygon(const int32_t* XY, int32_t Count)
{
    Flush();
    std::vector<QPoint> points(static_cast<size_t>(Count));
    for (int32_t i = 0; i < Count; ++i)
        points[i] = QPoint(XY[2 * i], XY[2 * i + 1]);
    Painter.drawPolygon(points.data(), Count);
}

void TQtPrintCanvas::Ellipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    Flush();
    // A QRect made from two corners includes both, hence the -1: from 10 to 20 the width is 10.
    Painter.drawEllipse(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)));
}

void TQtPrintCanvas::Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    Flush();
    Painter.drawRect(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)));
}

// Mask and Colors each hold W × H pixels, row by row without padding. A black mask pixel takes the
// colour; a white one with black in Colors leaves the page as it was. The raster operations are
// done in memory or by the painter; with ClipRegion the mask becomes a clip instead, for devices
// that lack them.
void TQtPrintCanvas::DrawMasked(int32_t X, int32_t Y, int32_t W, int32_t H, const uint32_t* Mask,
                                const uint32_t* Colors, bool ClipRegion)
{
    Flush();
    if (!ClipRegion && Bitmap && (Bitmap->format() == QImage::Format_RGB32 || Bitmap->format() == QImage::Format_ARGB32)) {
        // AND of the mask, then OR of the colours, on the pixels in the image.
        const int32_t x0 = std::max(X, 0), x1 = std::min<int32_t>(X + W, Bitmap->width());
        const int32_t y0 = std::max(Y, 0), y1 = std::min<int32_t>(Y + H, Bitmap->height());
        for (int32_t y = y0; y < y1; ++y) {
            auto* dst = reinterpret_cast<uint32_t*>(Bitmap->scanLine(y));
            const uint32_t* m = Mask + size_t(y - Y) * size_t(W);
            const uint32_t* c = Colors + size_t(y - Y) * size_t(W);
            for (int32_t x = x0; x < x1; ++x)
                dst[x] = (dst[x] & (m[x - X] | 0xFF000000u)) | (c[x - X] & 0xFFFFFF);
        }
        return;
    }
    // The QImage wraps the caller's pixels without copying them, so Colors has to stay alive while
    // it is drawn.
    const QImage colors(reinterpret_cast<const uchar*>(Colors), W, H, W * 4, QImage::Format_RGB32);
    Painter.save();
    if (ClipRegion) {
        const std::vector<TPixelRun> runs = MaskRuns(X, Y, W, H, Mask, 0xFFFFFF);
        if (runs.empty()) {
            // An empty clip region would let everything through.
            Painter.restore();
            return;
        }
        std::vector<QRect> rects;
        rects.reserve(runs.size());
        for (const TPixelRun& r : runs)
            rects.emplace_back(r.X1, r.Y, r.X2 - r.X1, 1);
        // setRects takes the list as given: its rectangles must be sorted by row, then by x, and
        // must not overlap or touch within a row. The order of the runs therefore matters.
        QRegion region;
        region.setRects(rects.data(), int(rects.size()));
        Painter.setClipRegion(region);
        Painter.drawImage(X, Y, colors);
    } else {
        const QImage mask(reinterpret_cast<const uchar*>(Mask), W, H, W * 4, QImage::Format_RGB32);
        // AND with the mask blackens the shape and keeps the rest; OR then fills the black with
        // the colours.
        Painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        Painter.drawImage(X, Y, mask);
        Painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        Painter.drawImage(X, Y, colors);
    }
    Painter.restore();
    // The restore gave the painter back the pen and brush of FState.
}

// ---- bitmap ----

TPrintOutputBitmap::TPrintOutputBitmap(TProject* AProject) : TPrintOutput(AProject) { Driver = 2; }

// Without EndOut the painter is still active here and the last lines are drawn now, so the image
// must live until one of the two has run.
TPrintOutputBitmap::~TPrintOutputBitmap()
{
    if (FCanvas && FPainter.isActive())
        FCanvas->Flush();
    if (FPainter.isActive())
        FPainter.end();
}

void TPrintOutputBitmap::BeginOut(const std::string&) { UseClippingRegion = false; }

void TPrintOutputBitmap::EndOut()
{
    if (FCanvas)
        FCanvas->Flush();
    // FCanvas stays allocated, but its painter is about to end, so the base class must no longer
    // reach it.
    Canvas = nullptr;
    PageReady = false;
    if (FPainter.isActive())
        FPainter.end();
}

void TPrintOutputBitmap::SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi,
                                  double aScaleX, double aScaleY, const TPageMargins& PageMargins)
{
    // A repeated call finishes the drawing on the earlier image first, since the painter can only
    // begin again once it has ended.
    if (FCanvas && FPainter.isActive())
        FCanvas->Flush();
    if (FPainter.isActive())
        FPainter.end();
    // Cleared before the checks, so that a throw below leaves no canvas on an ended painter.
    Canvas = nullptr;
    if (!Bitmap || Bitmap->isNull())
        throw EVialtroError("The bitmap driver has no bitmap to draw on");
    if (!FPainter.begin(Bitmap))
        throw EVialtroError("The bitmap driver cannot draw on its bitmap");
    PreparePainter(FPainter);
    FCanvas = std::make_unique<TQtPrintCanvas>(FPainter, coBitmap, Bitmap);
    Canvas = FCanvas.get();
    // The bitmap always counts as 75 dpi: 620 pixels make 620 / 75 × 2.54, about 21 cm.
    SetWorldDevice(aXc, aYc, aWidth, aHeight, aStrofi, aScaleX, aScaleY, PageMargins, Bitmap->width(),
                   Bitmap->height(), 75);
}

// ---- printer ----

int32_t IsPostScriptPrinter(QPrinter& Printer)
{
    QPaintEngine* engine = Printer.paintEngine();
    if (!engine)
        return -2;
    // Qt's PDF engine is also the engine of its CUPS printers.
    const QPaintEngine::Type type = engine->type();
    return type == QPaintEngine::Pdf ||
                   !engine->hasFeature(QPaintEngine::RasterOpModes)
               ? 1
               : 0;
}

ENoPrinter::ENoPrinter() : EVialtroError(TranslateText("Δεν βρέθηκε εκτυπωτής.")) {}

std::string PrinterStartFailure(const QPrinter& Printer)
{
    const std::string file = Printer.outputFileName().toStdString();
    if (Printer.outputFormat() == QPrinter::PdfFormat && !file.empty())
        return FileCreationErrorText(file);
    return TranslateText("Ο εκτυπωτής δεν μπόρεσε να ξεκινήσει την εκτύπωση.");
}

EPrinterNotStarted::EPrinterNotStarted(const QPrinter& Printer) : EVialtroError(PrinterStartFailure(Printer)) {}

TPrintOutputPrinter::TPrintOutputPrinter(TProject* AProject, QPrinter& APrinter)
    : TPrintOutput(AProject), Printer(APrinter)
{
    Driver = 1;
}

TPrintOutputPrinter::~TPrintOutputPrinter()
{
    if (FCanvas && FPainter.isActive())
        FCanvas->Flush();
    if (FPainter.isActive())
        FPainter.end();
}

void TPrintOutputPrinter::BeginOut(const std::string& PlotName)
{
    // The title is set before the painter begins, because that is when the print job starts.
    Printer.setDocName(QString::fromStdString(PlotName));
    // Without a printer the program's printer writes a PDF file it has no
    // name for; begun anyway it would fail and stay unusable.
    if (Printer.outputFormat() == QPrinter::PdfFormat && Printer.outputFileName().isEmpty())
        throw ENoPrinter();
    if (!FPainter.begin(&Printer))
        throw EPrinterNotStarted(Printer);
    PreparePainter(FPainter);
    FCanvas = std::make_unique<TQtPrintCanvas>(FPainter, coPrinter);
    // The -2 for a missing engine counts as no clipping here.
    UseClippingRegion = IsPostScriptPrinter(Printer) == 1;
}

void TPrintOutputPrinter::NextPage()
{
    if (FPainter.isActive()) {
        // Lines still waiting belong to the page being left; flushed after newPage they would land
        // on the next one.
        FCanvas->Flush();
        Printer.newPage();
    }
}

void TPrintOutputPrinter::EndOut()
{
    if (FCanvas && FPainter.isActive())
        FCanvas->Flush();
    Canvas = nullptr;
    PageReady = false;
    // Ending the painter is what completes the print job, so the flush has to come before it.
    if (FPainter.isActive())
        FPainter.end();
}

// Unlike the bitmap driver's, this keeps the painter of the running job and may be called for each
// page. The size is read from the printer on each call, so a layout changed between pages is taken
// up.
void TPrintOutputPrinter::SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi,
                                   double aScaleX, double aScaleY, const TPageMargins& PageMargins)
{
    if (!FPainter.isActive())
        throw EVialtroError("The printer page is set up before the print job has begun");
    Canvas = FCanvas.get();
    SetWorldDevice(aXc, aYc, aWidth, aHeight, aStrofi, aScaleX, aScaleY, PageMargins, Printer.width(),
                   Printer.height(), Printer.logicalDpiX());
}

}  // namespace vialtro
