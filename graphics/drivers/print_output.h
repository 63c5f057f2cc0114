#pragma once
// TPrintOutput: the output driver of printers and bitmaps. It draws the
// generic output stream on a raster canvas in device pixels (x right, y
// down): pens and brushes, discs, lines and polygons clipped to the device,
// elliptic arcs as chords, gradient rectangles and point markers. The canvas
// itself is the device's (a printer page or a bitmap), reached through
// TPrintCanvas; the concrete drivers on Qt supply it in SetWorld.
//
// Line widths become pens of round(width / 2540 × DpiX) pixels. Raster
// content arrives at the canvas as pairs of a mask (white where nothing is
// drawn) and a colour bitmap (black outside the content), composited by an
// AND of the mask and an OR of the colours, or through a clip region made
// from the mask on devices without raster operations.
#include "graphics/drivers/device_clip.h"
#include "graphics/drivers/engine_raster.h"
#include "graphics/generic_output.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
class vcTViewport;
}  // namespace polyra

namespace vialtro {

// The pen and brush of a canvas; colours $BBGGRR.
struct TCanvasState {
    uint32_t PenColor = 0;
    int32_t PenWidth = 1;
    uint32_t BrushColor = 0xFFFFFF;
};

// One span of pixels [X1, X2) of row Y.
struct TPixelRun {
    int32_t X1 = 0, X2 = 0, Y = 0;
};

// Where a canvas draws: the caller's bitmap or the printer.
enum TCanvasOwner : uint8_t { coNone, coBitmap, coPrinter };

class TPrintCanvas {
public:
    virtual ~TPrintCanvas() = default;
    virtual TCanvasOwner Owner() const = 0;
    // The class of the object behind the canvas, for messages.
    virtual std::string OwnerClass() const = 0;
    virtual void SetState(const TCanvasState& State) = 0;
    virtual void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
    // Filled with the brush, outlined with the pen.
    virtual void Polygon(const int32_t* XY, int32_t Count) = 0;
    virtual void Ellipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) = 0;
    virtual void Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) = 0;
    // Mask and colours of W × H pixels $00RRGGBB, rows top down, placed at
    // (X, Y): with ClipRegion the colours through the mask's non-white
    // pixels (MaskRuns), else the mask ANDed and the colours ORed.
    virtual void DrawMasked(int32_t X, int32_t Y, int32_t W, int32_t H, const uint32_t* Mask, const uint32_t* Colors,
                            bool ClipRegion) = 0;
};

// The runs of the pixels of a W × H bitmap whose low 24 bits differ from
// those of Color, placed at (X, Y): the region a mask lets through.
std::vector<TPixelRun> MaskRuns(int32_t X, int32_t Y, int32_t W, int32_t H, const uint32_t* Pixels, uint32_t Color);

class TPrintOutput : public TGenericOutput {
public:
    explicit TPrintOutput(TProject* AProject);
    ~TPrintOutput() override;

    void DriverStoreSettings() override;
    void DriverRestoreSettings() override;
    void DriverPen() override;
    void DriverBrush() override;
    void DriverPoint(double X, double Y) override;
    void DriverLine(double X1, double Y1, double X2, double Y2) override;
    void DriverPolygon(const TPrnPoint* Points, int32_t Count) override;
    void DriverEllipseArc(double X, double Y, double RadiusX, double RadiusY, double Angle, double StartAngle,
                          double EndAngle) override;

    void PrnPoint(double X, double Y, double Z, double Size, TPrintPointShape Shape) override;
    // Texts as glyph coverage from the engine's font manager, each glyph a
    // mask and colour pair, Size centimetres of paper high (from ScaleY).
    void PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                   polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double tX, double tY,
                   double Displacement) override;
    void PrnStringF(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                    polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double tX, double tY,
                    double Displacement) override;
    polyra::vcTVector2 PrnStringSize(const std::string& Text, const std::string& FontType,
                                     polyra::vcTFontStyles FontStyle, double Size, double Angle) override;
    // A placed image, Size world units high, rendered by the engine in tiles
    // of at most RasterTileSize device pixels; tiles beyond the printable
    // window are neither rendered nor sent.
    void PrnImage(const polyra::vcTImage* Image, polyra::vcTRectAlignment Alignment, double Size, double Angle,
                  double X, double Y, double Displacement) override;
    void PrnGradientRect(double X1, double Y1, double X2, double Y2, int32_t C1, int32_t C2,
                         bool Horizontal) override;

    // The device point of (X, Y) by the base's mapping, unrounded arithmetic
    // kept in doubles; false when it is not finite.
    bool DevicePoint(double X, double Y, double& x, double& y) const;
    // Composites a mask and colour pair onto the canvas (see TPrintCanvas).
    void DrawMaskedBitmap(int32_t X, int32_t Y, int32_t W, int32_t H, const uint32_t* Mask, const uint32_t* Colors);

    std::vector<TDevicePoint> Vertices, InVertices;  // the polygon being clipped; grown as needed
    int32_t VerticesCount = 0;
    TDeviceRect ClipRect;
    TCanvasState State, StoredState;
    bool UseClippingRegion = false;
    int32_t DpiX = 75;
    TPrintCanvas* Canvas = nullptr;  // not owned; set by SetWorld
    // False until SetWorld has set up a page of positive size: nothing is drawn.
    bool PageReady = false;

protected:
    // The page set-up shared by the printer and the bitmap: the mapping of
    // a device of W × H pixels at Dpi pixels per inch, the ruler band of the
    // project's plan grid, the default pen and brush and the clip rectangle.
    void SetWorldDevice(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                        double aScaleY, const TPageMargins& PageMargins, int32_t W, int32_t H, int32_t Dpi);
    // Renders one tile of a placed image (Kind 0 the mask, 1 the colours)
    // into Pixels, rows top down; false when the engine could not.
    bool RenderImageTile(int32_t Kind, const polyra::vcTImage& Image, double PixelScaleX, double PixelScaleY,
                         double Angle, int32_t W, int32_t H, const TRasterTile& Tile, std::vector<uint32_t>& Pixels);
    // The device segment drawn after clipping, when anything is left.
    void DeviceLine(double x1, double y1, double x2, double y2);

private:
    std::vector<polyra::vcTVector2> FArc;
    std::vector<int32_t> FXY;
    std::vector<uint32_t> FMask, FColors;
    TEngineScratch FScratch;
};

}  // namespace vialtro
