#pragma once
// TTerrainVolumeDxfExporter writes a finished terrain volume into a DXF
// output: one layer "TERRAIN_VOLUME_" + chunk name per chunk (line type
// "CONTINUOUS", colour index 1), and on it the chunk's outline loops as
// closed-by-repetition 2D polylines, its centroid as a point and its closed
// solid as 3D faces. Cuttings first, then fillings.
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDxfOutput;
class TTerrainVolume;
class TTerrainVolumeClass;
struct TTerrainVolumeChunk;

class TTerrainVolumeDxfExporter {
public:
    // A volume without chunks only starts the output.
    void ExportVolume(TDxfOutput& ADxfOutput, const TTerrainVolume& Volume);

    // The layer name of a chunk.
    static std::string ChunkLayerName(const TTerrainVolumeChunk& Chunk);

    TDxfOutput* DxfOutput = nullptr;
    // The layer names of the running export, each once, in order of first
    // use; null outside an export.
    std::unique_ptr<std::vector<std::string>> Layers;

private:
    void AddLayer(const std::string& Name);
    void CollectClassLayers(const TTerrainVolumeClass& VolumeClass);
    void WriteLayers();
    void ExportClassChunks(const TTerrainVolumeClass& VolumeClass);
    void ExportChunk(const TTerrainVolumeChunk& Chunk);

    const TTerrainVolume* FVolume = nullptr;
};

}  // namespace vialtro
