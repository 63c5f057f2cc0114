#pragma once
// The printer and bitmap output drivers on Qt: the raster driver's canvas
// as a QPainter (no antialiasing, GDI-like round pens), the bitmap driver
// drawing into the caller's QImage and the printer driver printing one job
// through a QPrinter.
#include "core/error.h"
#include "graphics/drivers/print_output.h"

#include <QPainter>

#include <memory>
#include <vector>

class QImage;
class QPrinter;

namespace vialtro {

class TQtPrintCanvas : public TPrintCanvas {
public:
    // With Bitmap (the image the painter draws on, no transform set) the
    // raster operations are done in its memory.
    TQtPrintCanvas(QPainter& APainter, TCanvasOwner AOwner, QImage* ABitmap = nullptr)
        : Painter(APainter), FOwner(AOwner), Bitmap(ABitmap)
    {
    }
    TCanvasOwner Owner() const override { return FOwner; }
    std::string OwnerClass() const override { return FOwner == coPrinter ? "QPrinter" : "QImage"; }
    void SetState(const TCanvasState& State) override;
    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void Polygon(const int32_t* XY, int32_t Count) override;
    void Ellipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) override;
    void Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) override;
    void DrawMasked(int32_t X, int32_t Y, int32_t W, int32_t H, const uint32_t* Mask, const uint32_t* Colors,
                    bool ClipRegion) override;
    // Draws the lines collected so far; before the painter ends.
    void Flush();

private:
    QPainter& Painter;
    TCanvasOwner FOwner;
    QImage* Bitmap;
    TCanvasState FState;
    bool FStateSet = false;
    std::vector<QLine> FLines;  // lines of the current pen, drawn together
};

// Draws on a bitmap the caller owns, sizes and assigns before SetWorld
// (kind 2); the bitmap is never freed here. Whatever the caller put in it
// stays under the drawing. EndOut finishes the painting.
class TPrintOutputBitmap : public TPrintOutput {
public:
    explicit TPrintOutputBitmap(TProject* AProject);
    ~TPrintOutputBitmap() override;
    void BeginOut(const std::string& PlotName) override;
    void EndOut() override;
    void SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                  double aScaleY, const TPageMargins& PageMargins) override;

    QImage* Bitmap = nullptr;  // not owned

private:
    QPainter FPainter;
    std::unique_ptr<TQtPrintCanvas> FCanvas;
};

// The program has no printer to print on: what the user is told, in the
// interface's language.
class ENoPrinter : public EVialtroError {
public:
    ENoPrinter();
};

// Why a printer did not start, in the interface's language: for a printer
// into a PDF file, which file and the system's reason (Qt's printer says
// neither); otherwise that the printer could not start printing.
std::string PrinterStartFailure(const QPrinter& Printer);

// The printer did not start: PrinterStartFailure's text.
class EPrinterNotStarted : public EVialtroError {
public:
    explicit EPrinterNotStarted(const QPrinter& Printer);
};

// Prints one job on the printer (kind 1): BeginOut starts the document
// titled with the plot name, NextPage starts a page, EndOut ends it. The
// printer object is the caller's and must outlive the job.
class TPrintOutputPrinter : public TPrintOutput {
public:
    TPrintOutputPrinter(TProject* AProject, QPrinter& APrinter);
    ~TPrintOutputPrinter() override;
    void BeginOut(const std::string& PlotName) override;
    void EndOut() override;
    void NextPage() override;
    void SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                  double aScaleY, const TPageMargins& PageMargins) override;

    QPrinter& Printer;

private:
    QPainter FPainter;
    std::unique_ptr<TQtPrintCanvas> FCanvas;
};

// 1 when the printer's paint engine writes PDF or PostScript (every printer
// path of Qt on Linux) or cannot do raster operations: raster output then
// goes through clip regions; 0 otherwise; −2 when no engine is there to ask.
int32_t IsPostScriptPrinter(QPrinter& Printer);

}  // namespace vialtro
