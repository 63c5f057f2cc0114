#pragma once
// The PDF output driver. TPrintOutput1 draws the generic output stream on a
// page of the PDF wrapper: colours and line widths (written to the page only
// when they change), discs, lines, polylines and polygons clipped to the
// page in real-valued points, elliptic arcs as chords, point markers, texts
// in embedded TrueType fonts, raster images and shaded terrain triangles.
// TPrintOutputPdf (driver kind 4) adds the document: BeginOut creates it,
// SetPage/NextPage/SetWorld make each page and its transform, the clipping
// path keeps the drawing inside the printable window, and EndOut writes the
// file (to a temporary file that is then renamed over the target) and hands
// it to the system's viewer.
//
// Device coordinates are PDF points, x to the right and y upward from the
// page's lower-left corner; nothing is rounded to whole points except the
// page centre (Ox, Oy). Callers ask HaruLibraryLoaded before they create
// the driver.
//
// Fonts: a face name is looked up in the font map that BeginOut builds from
// fontconfig (the TrueType fonts of the system, named "Face (TrueType)" for
// the regular face and "Face Style (TrueType)" for the others). A face that
// is not found is logged and the text printed in "DejaVu Sans". Each font
// file is loaded once per document.
//
// Raster content (images and terrain triangles) goes to the page as raw RGB
// images with a soft mask of their coverage, so that black pixels of a
// picture stay black.
#include "graphics/drivers/device_clip.h"
#include "graphics/drivers/engine_raster.h"
#include "graphics/generic_output.h"
#include "graphics/pdf/hpdf.h"

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class THaruDocument;
class THaruFont;
class THaruPage;

// A device rectangle in points; Top is the smaller y (the page's bottom edge).
struct TPdfRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The shading of terrain triangles on paper, given by the terrain printer.
class TTerrainPrintShading {
public:
    virtual ~TTerrainPrintShading() = default;
    // Triangle Index shaded on black in a raster of Width × Height pixels
    // ($00RRGGBB, rows from the top), its vertices in raster pixels with y
    // upward from the raster's bottom edge, the raster's origin at
    // (ClipX, ClipY) of that frame. False when it cannot.
    virtual bool GetImageData(int32_t Index, double X1, double Y1, double X2, double Y2, double X3, double Y3,
                              int32_t ClipX, int32_t ClipY, int32_t Width, int32_t Height,
                              std::vector<uint32_t>& Pixels) = 0;
};

// Liang–Barsky on real device points: moves the ends onto the rectangle;
// false when nothing is left. A segment on an edge is kept.
bool ClipPdfLine(const TPdfRect& Clip, double& x1, double& y1, double& x2, double& y2);
// Sutherland–Hodgman over the edges 0 (x < Right), 1 (y ≥ Top), 2 (x ≥ Left)
// and 3 (y < Bottom), no rounding; Scratch is reused.
void ClipPdfPolygon(const TPdfRect& Clip, std::vector<TDevicePoint>& Vertices, std::vector<TDevicePoint>& Scratch);

class TPrintOutput1 : public TGenericOutput {
public:
    explicit TPrintOutput1(TProject* AProject);
    ~TPrintOutput1() override;

    // The size of the next page in centimetres.
    void SetPage(double aWidth, double aHeight);
    // The font map of the system's TrueType fonts, and its release.
    void MapFonts();
    void UnMapFonts();
    // The font file of a face name (its regular face); empty when unknown.
    std::string FontFileOf(const std::string& FaceName) const;

    // Real-valued device mappings of the print space.
    double Wx2(double X, double Y) const;
    double Wy2(double X, double Y) const;

    void DriverStoreSettings() override;
    void DriverRestoreSettings() override;
    void DriverPen() override;
    void DriverBrush() override;
    void DriverPoint(double X, double Y) override;
    void DriverLine(double X1, double Y1, double X2, double Y2) override;
    void DriverPolyline(const TPrnPoint* Points, int32_t Count) override;
    void DriverPolygon(const TPrnPoint* Points, int32_t Count) override;
    void DriverEllipseArc(double X, double Y, double RadiusX, double RadiusY, double Angle, double StartAngle,
                          double EndAngle) override;
    // A two-point polyline of which nothing lies on the page does nothing.
    void PrnPolylineEnd(double Elevation) override;
    void PrnPoint(double X, double Y, double Z, double Size, TPrintPointShape Shape) override;
    void PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                   polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double tX, double tY,
                   double Displacement) override;
    void PrnStringF(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                    polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double tX, double tY,
                    double Displacement) override;
    polyra::vcTVector2 PrnStringSize(const std::string& Text, const std::string& FontType,
                                     polyra::vcTFontStyles FontStyle, double Size, double Angle) override;
    void PrnGradientRect(double X1, double Y1, double X2, double Y2, int32_t C1, int32_t C2,
                         bool Horizontal) override;
    void PrnImage(const polyra::vcTImage* Image, polyra::vcTRectAlignment Alignment, double Size, double Angle,
                  double X, double Y, double Displacement) override;
    // A terrain triangle (world vertices) shaded by TerrainShading at 2 pixels
    // per point; nothing without a shading or when no vertex lies inside the
    // printable window.
    void PrnTerrainTriangle(int32_t Index, const double X[3], const double Y[3]);

    // The PDF colour of a colour $00BBGGRR: each channel / 256.
    static THPDF_RGBColor PdfColor(uint32_t Color);

    std::vector<TDevicePoint> Vertices, InVertices, OutVertices;  // grown as a primitive needs
    int32_t VerticesCount = 0, InVerticesCount = 0, OutVerticesCount = 0;
    TPdfRect ClipRect;
    THPDF_RGBColor StoredPen = THPDF_RGBColor::Create(0, 0, 0), StoredBrush = THPDF_RGBColor::Create(0, 0, 0);
    bool UseClippingRegion = false;
    int32_t DpiX = 72;
    double Wdu = 0, Hdu = 0;
    std::unique_ptr<THaruDocument> Pdf;
    THaruPage* Page = nullptr;  // owned by the document's page list
    std::string FileName;
    std::vector<std::string> FontNames, FontFilenames;
    TTerrainPrintShading* TerrainShading = nullptr;  // not owned

protected:
    void SetStroke(const THPDF_RGBColor& Color);
    void SetFill(const THPDF_RGBColor& Color);
    void SetLineWidth(double Width);
    // True when a page with a transform is there to draw on.
    bool Drawing() const { return Page && FWorldSet; }
    // A raster of W × H pixels (colours $00RRGGBB, coverage 0..255, rows from
    // the top) placed with its lower-left corner at (x, y), w × h points.
    void PlaceRaster(double x, double y, double w, double h, int32_t W, int32_t H, const uint32_t* Colors,
                     const uint8_t* Coverage);
    // The library font of a font file, loaded once per document.
    THaruFont* FontOfFile(const std::string& File);
    void ClearFontCache() { FFontsByFile.clear(); }
    // Strokes the lines drawn since the last stroke (DriverLine gathers
    // consecutive lines into one path); before any other page operation.
    void FlushLines();
    bool FWorldSet = false;

private:
    void StrokePath(const std::vector<TDevicePoint>& Points, size_t First, size_t Count);
    TEngineScratch FScratch;
    std::vector<polyra::vcTVector2> FArc;
    std::vector<uint32_t> FMask, FColors;
    std::vector<uint8_t> FBytes, FCoverage;
    std::map<std::string, THaruFont*> FFontsByFile;
    // The font file of each face asked for since the fonts were mapped
    // (empty for a face there is none of), and the faces the log named.
    mutable std::map<std::string, std::string> FFaceFiles;
    std::set<std::string> FMissingFaces;
    bool FLinesOpen = false;
    float FLineEndX = 0, FLineEndY = 0;
};

class TPrintOutputPdf : public TPrintOutput1 {
public:
    explicit TPrintOutputPdf(TProject* AProject);

    void BeginOut(const std::string& PlotName) override;
    // Writes the file safely (the target keeps its bytes when writing fails),
    // frees the document and opens the file in the viewer.
    void EndOut() override;
    // Clips to the printable window, in a saved graphics state.
    void SetClippingPath() override;
    // Lifts the window's clip (restores the saved state).
    void ClearClippingPath() override;
    void NextPage() override;
    void SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                  double aScaleY, const TPageMargins& PageMargins) override;

private:
    bool FClipSaved = false;
};

}  // namespace vialtro
