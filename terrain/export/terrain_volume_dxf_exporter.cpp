/*
 * Goes over the volume's chunks twice: the first pass gathers the distinct layer names and
 * declares them in the DXF, the second draws the chunks' entities on those layers. Both passes get
 * the name from ChunkLayerName, so an entity lands on the layer declared for it. ExportVolume sets
 * the output, the volume and the name list as members before it calls the helpers, which
 * dereference them unchecked.
 */
#include "terrain/export/terrain_volume_dxf_exporter.h"

#include "graphics/drivers/dxf_output.h"
#include "graphics/dxf/dxf.h"
#include "terrain/terrain_volume.h"

#include <algorithm>

namespace vialtro {

std::string TTerrainVolumeDxfExporter::ChunkLayerName(const TTerrainVolumeChunk& Chunk)
{
    return "TERRAIN_VOLUME_" + Chunk.Name;
}

void TTerrainVolumeDxfExporter::ExportVolume(TDxfOutput& ADxfOutput, const TTerrainVolume& Volume)
{
    DxfOutput = &ADxfOutput;
    FVolume = &Volume;
    Layers = std::make_unique<std::vector<std::string>>();
    // The list lives for this export only, whatever the driver raises.
    struct TRelease {
        TTerrainVolumeDxfExporter& E;
        ~TRelease() { E.Layers.reset(); }
    } release{*this};
    DxfOutput->BeginOut("");
    CollectClassLayers(Volume.Cuttings);
    CollectClassLayers(Volume.Fillings);
    WriteLayers();
    ExportClassChunks(Volume.Cuttings);
    ExportClassChunks(Volume.Fillings);
}

void TTerrainVolumeDxfExporter::AddLayer(const std::string& Name)
{
    // A cutting and a filling chunk with the same name share one layer, which is declared once.
    if (std::find(Layers->begin(), Layers->end(), Name) == Layers->end())
        Layers->push_back(Name);
}

void TTerrainVolumeDxfExporter::CollectClassLayers(const TTerrainVolumeClass& VolumeClass)
{
    for (const TTerrainVolumeChunk& chunk : VolumeClass.Chunks)
        AddLayer(ChunkLayerName(chunk));
}

void TTerrainVolumeDxfExporter::WriteLayers()
{
    for (const std::string& name : *Layers)
        DxfOutput->DXF->AddLayer(name, "CONTINUOUS", 1);
}

void TTerrainVolumeDxfExporter::ExportClassChunks(const TTerrainVolumeClass& VolumeClass)
{
    for (const TTerrainVolumeChunk& chunk : VolumeClass.Chunks)
        ExportChunk(chunk);
}

void TTerrainVolumeDxfExporter::ExportChunk(const TTerrainVolumeChunk& Chunk)
{
    const std::vector<TTerrainVolumeColumn>& columns = FVolume->Columns;
    DxfOutput->SetLayer(ChunkLayerName(Chunk));
    DxfOutput->PrnSetPen(0xFFFFFF, 10, 1, 1.0, false);
    for (const TTerrainVolumeBoundary& b : Chunk.Boundaries) {
        // An empty loop has no first point to close on; front() below needs at least one.
        if (b.Points.empty())
            continue;
        DxfOutput->PrnPolylineBegin(false);
        for (int32_t p : b.Points) {
            // Boundary points are indices into the volume's columns, and at() throws on one out of
            // range.
            const TTerrainVolumeColumn& c = columns.at(static_cast<size_t>(p));
            DxfOutput->PrnPolyPoint(c.X, c.Y);
        }
        // Repeating the first point closes the loop: indices 4, 7, 9 are written as 4, 7, 9, 4.
        const TTerrainVolumeColumn& first = columns.at(static_cast<size_t>(b.Points.front()));
        DxfOutput->PrnPolyPoint(first.X, first.Y);
        DxfOutput->PrnPolylineEnd(0);
    }
    DxfOutput->PrnPoint(Chunk.Centroid.X, Chunk.Centroid.Y, Chunk.Centroid.Z, 1.0, psCircle);
    for (const TTerrainVolumeSolidFace& f : Chunk.SolidFaces)
        DxfOutput->Prn3DTriangle(f.V1.X, f.V1.Y, f.V1.Z, f.V2.X, f.V2.Y, f.V2.Z, f.V3.X, f.V3.Y, f.V3.Z);
}

}  // namespace vialtro
