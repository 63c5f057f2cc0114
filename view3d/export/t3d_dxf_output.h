#pragma once
// The current 3D object as a DXF drawing of 3D faces in world coordinates
// (east, north, height): layer "Terrain" for the terrain's triangles, one
// layer "TaskIndex<n>" for each segment task of the road models. The layer
// is switched whenever the task changes from one triangle to the next
// within a road model (and at the start of every model), and each layer is
// defined once. Every face is drawn in red, width 10. One object serves one
// export: create, ExportT3dObject, free.
#include "core/text_helpers.h"
#include "view3d/export/export_object.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TProject;
class TDxfOutput;

class TT3dDxfOutput {
public:
    TT3dDxfOutput(TProject* Project, const std::filesystem::path& aFileName, TAcadVersion aAcadVersion);
    // With the DXF template of the version given (tests).
    TT3dDxfOutput(TProject* Project, const std::filesystem::path& aFileName, TAcadVersion aAcadVersion,
                  const std::filesystem::path& TemplateFile);
    ~TT3dDxfOutput();
    TT3dDxfOutput(const TT3dDxfOutput&) = delete;
    TT3dDxfOutput& operator=(const TT3dDxfOutput&) = delete;

    // Writes and saves the drawing; the driver's file errors reach the
    // caller. An object without a terrain writes the terrain layer alone.
    void ExportT3dObject(const TT3dExportObject& AT3dObject);

    std::unique_ptr<TDxfOutput> DxfOutput;
    const TT3dExportObject* T3dObject = nullptr;
    std::vector<std::string> Layers;

private:
    void AddLayerName(const std::string& Name);
    void CollectLayers();
    void WriteLayerTable();
    void SetPen();
    void WriteTerrainFaces();
    void WriteRoadFaces();
};

// "TaskIndex" and the task index, no separator.
std::string TaskIndexLayerName(int32_t TaskIndex);

}  // namespace vialtro
