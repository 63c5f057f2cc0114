#pragma once
// TTerrainVolumeRenderer2d draws the terrain set's cut-and-fill volume in
// the plan view through the engine's immediate 2D interface: the chunks as
// lit prisms (with their inner edges when asked) or as hatched areas, the
// white outline loops, a label per chunk that counts and the centroids of
// the chunks and of a class of several. The prisms' normals, intensities and
// colours are kept until the volume is calculated again (its Iteration
// changes): a change of colour or light alone reaches them only then.
#include "plan/terrain_set_view_settings.h"

#include "engine/vector_types.h"
#include "terrain/terrain_view_settings.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace vialtro {

class TTerrainVolume;
class TTerrainVolumeClass;
class TTerrainVolumeRenderer2d;
struct TTerrainVolumeChunkSettings;
struct TTerrainVolumeTriangle;

class TTerrainVolumeRenderer2dItem {
public:
    explicit TTerrainVolumeRenderer2dItem(TTerrainVolumeRenderer2d* AOwner) : Owner(AOwner) {}
    TTerrainVolumeRenderer2d* Owner;
};

class TTerrainVolumeRenderer2dTriangle : public TTerrainVolumeRenderer2dItem {
public:
    using TTerrainVolumeRenderer2dItem::TTerrainVolumeRenderer2dItem;
    void CalculateNormal();
    void CalculateIntensity(const TTerrainSetShadingTriangleLighting& Lighting);

    const TTerrainVolumeTriangle* Item = nullptr;
    const TTerrainVolumeClassSettings* ClassSettings = nullptr;
    const TTerrainVolumeChunkSettings* ChunkSettings = nullptr;
    polyra::vcTVector3 V[3]{};
    uint32_t Color = 0;  // lit, 0x00RRGGBB
    polyra::vcTVector3 Normal{};
    double Intensity = 1;
};

class TTerrainVolumeRenderer2d {
public:
    TTerrainVolumeRenderer2d();
    ~TTerrainVolumeRenderer2d();
    TTerrainVolumeRenderer2d(const TTerrainVolumeRenderer2d&) = delete;
    TTerrainVolumeRenderer2d& operator=(const TTerrainVolumeRenderer2d&) = delete;

    // Draws the volume in the current view's transformation.
    void RenderVolume(const TTerrainVolume& AVolume, const TTerrainSetViewSettingsVolume& AVolumeSettings,
                      const TTerrainSetShadingTriangleLighting& AVolumeSettingsLighting);
    void UpdateState();
    TTerrainVolumeRenderer2dTriangle& NewTriangle(const TTerrainVolumeTriangle& Item);
    TTerrainVolumeRenderer2dTriangle& GetTriangle(int32_t Index) const;
    int32_t TriangleCount() const { return static_cast<int32_t>(Triangles.size()); }
    void RenderChunksAsPrisms();
    void RenderVolumeClassPrismEdges(const TTerrainVolumeClass& VolumeClass);
    void RenderChunksAsPolygons(const TTerrainVolumeClass& VolumeClass);
    void RenderVolumeClassBoundaries(const TTerrainVolumeClass& VolumeClass);
    void RenderVolumeClassLabels(const TTerrainVolumeClass& VolumeClass);
    // Kind 0 a chunk's mark, 1 a class's (larger), 2 the one chunk of a
    // class ("chunk / class", larger); its label unless thinned out.
    void RenderVolumeClassCentroid(const std::string& Name, const std::string& ClassName,
                                   const polyra::vcTVector3& Centroid, int32_t Kind, bool Labelled);
    // "(name) C.G. = (x, y, z)" of a centre of gravity of that kind.
    static std::string CentroidLabel(const std::string& Name, const std::string& ClassName, double X, double Y,
                                     double Z, int32_t Kind);

    // The labels that would overlap another (a larger chunk's or one
    // placed before), found by PlaceLabels for the frame: a chunk's label
    // and a centre of gravity's are thinned together. A chunk's label left
    // out keeps its point, a centre's its mark. A class's own centre is
    // keyed by the class's chunk count.
    void PlaceLabels();
    using TLabelKey = std::pair<const TTerrainVolumeClass*, size_t>;
    std::set<TLabelKey> HiddenLabels, HiddenCentroidLabels;
    // The pixel boxes of the labels written, in the order placed.
    std::vector<polyra::vcTRectangle> LabelBounds;
    static constexpr double LabelHeight = 8, CentroidLabelHeight = 8;

    int32_t Iteration = -1;
    const TTerrainVolume* Volume = nullptr;
    const TTerrainSetViewSettingsVolume* VolumeSettings = nullptr;
    TTerrainSetShadingTriangleLighting VolumeSettingsLighting;

private:
    // The state the chunk labels are written and measured in.
    static void SetLabelText();
    std::vector<std::unique_ptr<TTerrainVolumeRenderer2dTriangle>> Triangles;
};

}  // namespace vialtro
