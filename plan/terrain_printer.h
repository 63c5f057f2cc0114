#pragma once
// TTerrainPrinter2d puts one terrain on a plan print page through the print
// job's output driver: shaded triangles (or raster cells), triangle edges,
// elevation band boundaries, breaklines and boundaries, contours with
// elevation labels set into gaps of the line, and points with a symbol,
// name and elevation. Labels that would collide are thinned out by the text
// label grid, contour labels first. Paper lengths k become k × S / 100
// world units, S the project's print scale.
//
// While a terrain prints, its contours are clipped by the project's
// clippers and the driver prints with the display gamma and no colour
// translation; both are given back however the printing ends.
#include "engine/vector_types.h"
#include "terrain/text_grid.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TPrefs;
class TPrinting;
class TTerrain;
class TTerrainContour;
class TTerrainPoint;
class TTerrainPrinter2d;
class TTerrainTextLabel;
class TTerrainTriangle;
class TTerrainViewSettings;
struct TTerrainSetShading;

class TTerrainPrinter2dItem {
public:
    explicit TTerrainPrinter2dItem(TTerrainPrinter2d* AOwner) : Owner(AOwner) {}
    TTerrainPrinter2d* Owner;
};

class TTerrainPrinter2dPoint : public TTerrainPrinter2dItem {
public:
    using TTerrainPrinter2dItem::TTerrainPrinter2dItem;
    // A label at (X + 0.1 × S_X / 100, Y) bounded by its extents.
    void GenerateTextLabel();
    // The box of the texts at the anchor (world axes, Y up; Top the
    // smaller Y).
    polyra::vcTRectangle GetTextLabelBounds(const polyra::vcTVector2& Anchor) const;
    // That box turned about the anchor by -PageRotation, bounded.
    polyra::vcTRectangle GetTextLabelExtents(const polyra::vcTVector2& Anchor) const;

    const TTerrainPoint* Item = nullptr;
    uint32_t Color = 0;
    TTerrainTextLabel* TextLabel = nullptr;  // owned by the printer's list
    std::array<double, 4> TextLabelSizes{};  // name w, h, elevation w, h
};

class TTerrainPrinter2dTriangle : public TTerrainPrinter2dItem {
public:
    using TTerrainPrinter2dItem::TTerrainPrinter2dItem;
    void CalculateNormal();
    void CalculateSlope();
    void CalculateIntensity();
    // The triangle shaded on black into Width × Height pixels ($00RRGGBB,
    // rows from the top), its corners in pixels with y upward from the
    // raster's bottom edge: the elevation ramp interpolated over the
    // corners' texture coordinates (scaled by the lighting) or its flat
    // colour.
    bool GetImageData(double X1, double Y1, double X2, double Y2, double X3, double Y3, int32_t Width,
                      int32_t Height, std::vector<uint32_t>& Pixels) const;

    const TTerrainTriangle* Item = nullptr;
    polyra::vcTVector3 V[3]{};
    double TexCoords[3]{};
    uint32_t Color = 0;
    polyra::vcTVector3 Normal{};
    double Slope = 0;
    double Intensity = 1;
};

class TTerrainPrinter2dContour : public TTerrainPrinter2dItem {
public:
    using TTerrainPrinter2dItem::TTerrainPrinter2dItem;
    void InitializeTextLabels();
    void CalculateNormals(double SplineFactor);
    void CalculateControlPoints();
    // Labels on segments longer than Border + the text width, the first
    // after Spacing1, the next ones Spacing2 further along the unlabelled
    // segments; each centred on its segment with its gap parameter U.
    void GenerateTextLabels(double Spacing1, double Spacing2, double Border, double TextHeight);

    // The clipped contour while the terrain prints; null afterwards.
    const TTerrainContour* Item = nullptr;
    uint32_t Color = 0;
    std::vector<polyra::vcTVector2> Normals, ControlPoints1, ControlPoints2;
    std::vector<TTerrainTextLabel*> TextLabels;  // not owned
    polyra::vcTVector2 TextLabelSize{};
};

class TTerrainPrinter2d {
public:
    explicit TTerrainPrinter2d(TPrinting* APrinting);
    ~TTerrainPrinter2d();

    // Raises "Terrain view settings not found" for a terrain without print
    // settings and "Terrain layer settings not found" for a point whose
    // layer has no entry when points take their layer's colour.
    void PrintTerrain(TTerrain& ATerrain);
    TTerrainPrinter2dTriangle& GetTriangle(int32_t Index) const;

    void UpdateState();
    void GenerateTextLabels();
    void GetTextLabelSizesPoints();
    void GetTextLabelSizesContours();
    void PrintPoints();
    void PrintPoint(const TTerrainPrinter2dPoint& Point);
    void PrintPointTextLabel(const TTerrainPrinter2dPoint& Point);
    void PrintLines();
    void PrintTriangles();
    void PrintDEMQuads();
    void PrintContours();
    void PrintContour(const TTerrainPrinter2dContour& Contour);
    void PrintContourTextLabels(const TTerrainPrinter2dContour& Contour);
    TTerrainTextLabel& NewTextLabel();
    int32_t PointCount() const { return static_cast<int32_t>(Points.size()); }
    int32_t ContourCount() const { return static_cast<int32_t>(Contours.size()); }
    int32_t TextLabelCount() const { return static_cast<int32_t>(TextLabels.size()); }
    TTerrainPrinter2dPoint& GetPoint(int32_t Index) const { return *Points.at(static_cast<size_t>(Index)); }
    TTerrainPrinter2dContour& GetContour(int32_t Index) const { return *Contours.at(static_cast<size_t>(Index)); }
    TTerrainTextLabel& GetTextLabel(int32_t Index) const { return *TextLabels.at(static_cast<size_t>(Index)); }

    // Print scales of the project (1000 without one).
    double ScaleX() const;
    double ScaleY() const;
    double PageRotation() const;

    std::vector<std::unique_ptr<TTerrainPrinter2dPoint>> Points;
    std::vector<std::unique_ptr<TTerrainPrinter2dTriangle>> Triangles;
    std::vector<std::unique_ptr<TTerrainPrinter2dContour>> Contours;
    bool ReqPointNames = false, ReqPointElevations = false, ReqContourElevations = false;
    TTextGrid TextGrid{64, 8};
    std::vector<std::unique_ptr<TTerrainTextLabel>> TextLabels;
    TPrinting* Printing;
    TTerrain* Terrain = nullptr;
    const TTerrainViewSettings* PrintSettings = nullptr;
    const TTerrainSetShading* PrintSettingsShading = nullptr;
    const TPrefs* PrintPreferences = nullptr;

private:
    void PrintTriangleFaces();
};

}  // namespace vialtro
