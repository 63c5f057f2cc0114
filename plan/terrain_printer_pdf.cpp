/*
 * Fills one terrain triangle through a TPrintOutput1 by lending it, for the length of the call, a
 * shading object that takes its pixels from the printer's triangles. For another kind of output it
 * returns false and draws nothing.
 */
#include "plan/terrain_printer_pdf.h"

#include "plan/terrain_printer.h"

#include "graphics/drivers/pdf_output.h"

namespace vialtro {

namespace {

class TPrinterShading : public TTerrainPrintShading {
public:
    explicit TPrinterShading(TTerrainPrinter2d& P) : FPrinter(P) {}
    bool GetImageData(int32_t Index, double X1, double Y1, double X2, double Y2, double X3, double Y3, int32_t,
                      int32_t, int32_t Width, int32_t Height, std::vector<uint32_t>& Pixels) override
    {
        return FPrinter.GetTriangle(Index).GetImageData(X1, Y1, X2, Y2, X3, Y3, Width, Height, Pixels);
    }

private:
    TTerrainPrinter2d& FPrinter;
};

}  // namespace

bool PrintTerrainTriangleImage(TGenericOutput& Output, TTerrainPrinter2d& Printer, int32_t Index, const double X[3],
                               const double Y[3])
{
    auto* pdf = dynamic_cast<TPrintOutput1*>(&Output);
    if (!pdf)
        return false;
    TPrinterShading shading(Printer);
    TTerrainPrintShading* saved = pdf->TerrainShading;
    // The shading lives on this stack frame, so the driver's earlier pointer goes back on both the
    // normal and the throwing path.
    pdf->TerrainShading = &shading;
    try {
        pdf->PrnTerrainTriangle(Index, X, Y);
    } catch (...) {
        pdf->TerrainShading = saved;
        throw;
    }
    pdf->TerrainShading = saved;
    return true;
}

}  // namespace vialtro
