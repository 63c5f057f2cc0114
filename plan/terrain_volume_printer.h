#pragma once
// TTerrainVolumePrinter2d puts a finished terrain volume on a plan print
// page through the print job's output driver: the cut and fill chunks as
// lit prisms or hatched areas, the inner prism edges, the outline loops, a
// label per chunk that counts (name, volume, and with Verbose surface and
// area) and the centroids of the chunks and of both classes. The prisms'
// normals, intensities and colours are prepared once per volume iteration
// and kept for every page until the volume changes.
#include "plan/terrain_set_view_settings.h"
#include "plan/terrain_volume_drawing.h"

#include "engine/vector_types.h"
#include "terrain/terrain_view_settings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TPrinting;
class TTerrainVolume;
class TTerrainVolumeClass;
class TTerrainVolumePrinter2d;
struct TTerrainVolumeTriangle;
struct TTerrainVolumeVec3;

class TTerrainVolumePrinter2dItem {
public:
    explicit TTerrainVolumePrinter2dItem(TTerrainVolumePrinter2d* AOwner) : Owner(AOwner) {}
    TTerrainVolumePrinter2d* Owner;
};

class TTerrainVolumePrinter2dTriangle : public TTerrainVolumePrinter2dItem {
public:
    using TTerrainVolumePrinter2dItem::TTerrainVolumePrinter2dItem;
    // (V2 - V1) x (V3 - V1), of unit length when not null.
    void CalculateNormal();
    // With prism lighting: Ambient + (1 - Ambient) (Normal . Direction) when
    // that product is not negative, else Ambient; without it 1.
    void CalculateIntensity(const TTerrainSetShadingTriangleLighting& Lighting);

    const TTerrainVolumeTriangle* Item = nullptr;
    const TTerrainVolumeClassSettings* ClassSettings = nullptr;
    // The chunk's position in its class (its entry in ClassSettings->Chunks).
    int32_t Chunk = -1;
    polyra::vcTVector3 V[3]{};
    uint32_t Color = 0;
    polyra::vcTVector3 Normal{};
    double Intensity = 1;
};

class TTerrainVolumePrinter2d {
public:
    explicit TTerrainVolumePrinter2d(TPrinting* APrinting);
    ~TTerrainVolumePrinter2d();

    // Prints the volume on the job's current output; the driver prints with
    // the display gamma and no colour translation meanwhile and is set back
    // to translation on and gamma 1 however the printing ends.
    void PrintVolume(const TTerrainVolume& AVolume, const TTerrainSetViewSettingsVolume& AVolumeSettings,
                     const TTerrainSetShadingTriangleLighting& AVolumeSettingsLighting);

    void UpdateState();
    TTerrainVolumePrinter2dTriangle& NewTriangle(const TTerrainVolumeTriangle& Item);
    TTerrainVolumePrinter2dTriangle& GetTriangle(int32_t Index) const;
    int32_t TriangleCount() const { return static_cast<int32_t>(Triangles.size()); }
    void PrintChunksAsPrisms();
    void PrintVolumeClassPrismEdges(const TTerrainVolumeClass& VolumeClass);
    void PrintChunksAsPolygons(const TTerrainVolumeClass& VolumeClass);
    void PrintVolumeClassBoundaries(const TTerrainVolumeClass& VolumeClass);
    void PrintVolumeClassLabels(const TTerrainVolumeClass& VolumeClass);
    void PrintVolumeClassCentroid(const std::string& Name, const TTerrainVolumeVec3& Centroid, bool Global);

    TPrinting* Printing;
    int32_t Iteration = -1;
    const TTerrainVolume* Volume = nullptr;
    const TTerrainSetViewSettingsVolume* VolumeSettings = nullptr;
    TTerrainSetShadingTriangleLighting VolumeSettingsLighting;

private:
    const TTerrainVolumeClassSettings& ClassSettingsOf(const TTerrainVolumeClass& VolumeClass) const;
    void PrintLabelText(const std::string& Text, double X, double Y);
    std::vector<std::unique_ptr<TTerrainVolumePrinter2dTriangle>> Triangles;
};


}  // namespace vialtro
