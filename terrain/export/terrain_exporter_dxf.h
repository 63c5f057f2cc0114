#pragma once
// TTerrainExporterDxf writes one terrain into a DXF output by its DXF export
// settings: 3D faces for the triangles, point entities with name and
// elevation texts and a separator line between them, 3D polylines for
// breaklines, perimeters and oases, and the contours as polylines at their
// elevation (straight or smoothed by Bezier pieces) with elevation texts set
// beside them every HeightTextDistance centimetres of paper. Unlike the
// printed page, contours keep no gaps and labels are not thinned out.
//
// Lengths given on paper (text sizes, spacings) become world units as
// k × S / 100, S the print scale handed to ExportTerrain; text sizes handed
// to the driver stay paper sizes (the driver scales them).
#include "engine/vector_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDxfOutput;
class TTerrain;
class TTerrainContour;
class TTerrainDxfExportSettings;
class TTerrainExporterDxf;
class TTerrainTextLabel;
struct TTerrainDxfExportSettingsText;
class TTerrainPoint;

class TTerrainExporterDxfItem {
public:
    explicit TTerrainExporterDxfItem(TTerrainExporterDxf* AOwner) : Owner(AOwner) {}
    TTerrainExporterDxf* Owner;
};

class TTerrainExporterDxfPoint : public TTerrainExporterDxfItem {
public:
    TTerrainExporterDxfPoint(TTerrainExporterDxf* AOwner, const TTerrainPoint* AItem)
        : TTerrainExporterDxfItem(AOwner), Item(AItem)
    {
    }
    const TTerrainPoint* Item;
    polyra::vcTVector2 TextLabelSize{};
};

class TTerrainExporterDxfContour : public TTerrainExporterDxfItem {
public:
    TTerrainExporterDxfContour(TTerrainExporterDxf* AOwner, const TTerrainContour* AItem);
    ~TTerrainExporterDxfContour();

    // One empty label slot per segment.
    void InitializeTextLabels();
    // Bisector normals of the inner vertices scaled by SplineFactor; the end
    // normals zero.
    void CalculateNormals(double SplineFactor);
    // The inner Bezier control points of every segment, at half the
    // segment's length along the turned normals; the midpoint at either end
    // of the contour.
    void CalculateControlPoints();
    // Labels every Spacing2 along the contour, the first after Spacing1, each
    // on the first segment longer than Border + TextLabelSize.X; the distance
    // runs along the segments without a label. Splines: anchored at the
    // Bezier point t = 0.5, else at the midpoint; turned along the segment,
    // never upside down.
    void GenerateTextLabels(bool Splines, double Spacing1, double Spacing2, double Border);
    int32_t LabelCount() const;

    // The clipped contour while the export runs; null afterwards.
    const TTerrainContour* Item;
    uint32_t Color = 0;
    std::vector<polyra::vcTVector2> Normals, ControlPoints1, ControlPoints2;
    std::vector<std::unique_ptr<TTerrainTextLabel>> TextLabels;
    polyra::vcTVector2 TextLabelSize{};
};

class TTerrainExporterDxf {
public:
    TTerrainExporterDxf();
    ~TTerrainExporterDxf();

    // Writes the terrain. Settings with Output off write nothing and leave
    // the terrain as it was; otherwise the contours are clipped by the
    // terrain's clippers for the export and restored afterwards, also when
    // an error passes ("Terrain layer DXF export settings not found" for a
    // point of a layer without an entry). The items stay until the next
    // export, the contour items without their contours.
    void ExportTerrain(TDxfOutput& ADxfOutput, double APrintScale, TTerrainDxfExportSettings& ASettings,
                       TTerrain& ATerrain);

    void UpdateState();
    void ExportTriangles();
    void ExportTriangle(int32_t Index);
    void ExportPoints();
    void ExportPoint(TTerrainExporterDxfPoint& Point);
    void ExportPointText(TTerrainExporterDxfPoint& Point);
    void ExportLines();
    void ExportLine(int32_t Index);
    void ExportContours();
    void ExportContour(TTerrainExporterDxfContour& Contour);
    void ExportContourText(TTerrainExporterDxfContour& Contour);

    TTerrainExporterDxfPoint& NewPoint(const TTerrainPoint& Item);
    TTerrainExporterDxfContour& NewContour(const TTerrainContour& Item);
    TTerrainExporterDxfPoint& GetPoint(int32_t Index) const;
    TTerrainExporterDxfContour& GetContour(int32_t Index) const;
    int32_t PointCount() const { return static_cast<int32_t>(Points.size()); }
    int32_t ContourCount() const { return static_cast<int32_t>(Contours.size()); }

    std::vector<std::unique_ptr<TTerrainExporterDxfPoint>> Points;
    std::vector<std::unique_ptr<TTerrainExporterDxfContour>> Contours;
    TDxfOutput* DxfOutput = nullptr;
    double PrintScale = 1;
    TTerrainDxfExportSettings* Settings = nullptr;
    TTerrain* Terrain = nullptr;

private:
    void SetPen(uint32_t Color);
    const TTerrainDxfExportSettingsText& ContourTextSettings(const TTerrainExporterDxfContour& Contour) const;
};

}  // namespace vialtro
