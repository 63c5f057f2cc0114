#include "graphics/drivers/ui/print_canvas.h"

#include "core/error.h"

#include <QImage>
#include <QPaintEngine>
#include <QPrinter>
#include <QRegion>

#include <vector>

namespace vialtro {

namespace {

QColor FromBGR(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

void PreparePainter(QPainter& Painter)
{
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

}  // namespace

void TQtPrintCanvas::SetState(const TCanvasState& State)
{
    QPen pen(FromBGR(State.PenColor));
    pen.setWidth(State.PenWidth);
    if (State.PenWidth > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    Painter.setPen(pen);
    Painter.setBrush(QBrush(FromBGR(State.BrushColor)));
}

void TQtPrintCanvas::Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { Painter.drawLine(X1, Y1, X2, Y2); }

void TQtPrintCanvas::Polygon(const int32_t* XY, int32_t Count)
{
    std::vector<QPoint> points(static_cast<size_t>(Count));
    for (int32_t i = 0; i < Count; ++i)
        points[i] = QPoint(XY[2 * i], XY[2 * i + 1]);
    Painter.drawPolygon(points.data(), Count);
}

void TQtPrintCanvas::Ellipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    Painter.drawEllipse(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)));
}

void TQtPrintCanvas::Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    Painter.drawRect(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)));
}

void TQtPrintCanvas::DrawMasked(int32_t X, int32_t Y, int32_t W, int32_t H, const uint32_t* Mask,
                                const uint32_t* Colors, bool ClipRegion)
{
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
        QRegion region;
        region.setRects(rects.data(), int(rects.size()));
        Painter.setClipRegion(region);
        Painter.drawImage(X, Y, colors);
    } else {
        const QImage mask(reinterpret_cast<const uchar*>(Mask), W, H, W * 4, QImage::Format_RGB32);
        Painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        Painter.drawImage(X, Y, mask);
        Painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        Painter.drawImage(X, Y, colors);
    }
    Painter.restore();
}

// ---- bitmap ----

TPrintOutputBitmap::TPrintOutputBitmap(TProject* AProject) : TPrintOutput(AProject) { Driver = 2; }

TPrintOutputBitmap::~TPrintOutputBitmap()
{
    if (FPainter.isActive())
        FPainter.end();
}

void TPrintOutputBitmap::BeginOut(const std::string&) { UseClippingRegion = false; }

void TPrintOutputBitmap::EndOut()
{
    Canvas = nullptr;
    PageReady = false;
    if (FPainter.isActive())
        FPainter.end();
}

void TPrintOutputBitmap::SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi,
                                  double aScaleX, double aScaleY, const TPageMargins& PageMargins)
{
    if (FPainter.isActive())
        FPainter.end();
    Canvas = nullptr;
    if (!Bitmap || Bitmap->isNull())
        throw EVialtroError("The bitmap driver has no bitmap to draw on");
    if (!FPainter.begin(Bitmap))
        throw EVialtroError("The bitmap driver cannot draw on its bitmap");
    PreparePainter(FPainter);
    FCanvas = std::make_unique<TQtPrintCanvas>(FPainter, coBitmap);
    Canvas = FCanvas.get();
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

TPrintOutputPrinter::TPrintOutputPrinter(TProject* AProject, QPrinter& APrinter)
    : TPrintOutput(AProject), Printer(APrinter)
{
    Driver = 1;
}

TPrintOutputPrinter::~TPrintOutputPrinter()
{
    if (FPainter.isActive())
        FPainter.end();
}

void TPrintOutputPrinter::BeginOut(const std::string& PlotName)
{
    Printer.setDocName(QString::fromStdString(PlotName));
    if (!FPainter.begin(&Printer))
        throw EVialtroError("The printer could not start the document");
    PreparePainter(FPainter);
    FCanvas = std::make_unique<TQtPrintCanvas>(FPainter, coPrinter);
    UseClippingRegion = IsPostScriptPrinter(Printer) == 1;
}

void TPrintOutputPrinter::NextPage()
{
    if (FPainter.isActive())
        Printer.newPage();
}

void TPrintOutputPrinter::EndOut()
{
    Canvas = nullptr;
    PageReady = false;
    if (FPainter.isActive())
        FPainter.end();
}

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
