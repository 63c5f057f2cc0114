/*
 * Sends the triangles of a 3D object to a DXF driver as 3D faces, sorted into layers.
 * ExportT3dObject first walks the road models to collect the layer names, defines these layers,
 * and only then draws the terrain and the roads, switching layers on the way. The collecting and
 * the drawing pass walk the same triangles and build names with the same function, so a layer that
 * is drawn on has been defined.
 */
#include "view3d/export/t3d_dxf_output.h"

#include "graphics/drivers/dxf_output.h"
#include "terrain/terrain.h"
#include "view3d/road/road_model.h"

#include <algorithm>

namespace vialtro {

namespace {
const std::string TerrainLayer = "Terrain";
constexpr uint32_t FacePen = 0xFF0000;
}  // namespace

std::string TaskIndexLayerName(int32_t TaskIndex) { return "TaskIndex" + std::to_string(TaskIndex); }

TT3dDxfOutput::TT3dDxfOutput(TProject* Project, const std::filesystem::path& aFileName, TAcadVersion aAcadVersion)
    : DxfOutput(std::make_unique<TDxfOutput>(Project, std::string(), aFileName, aAcadVersion))
{
}

TT3dDxfOutput::TT3dDxfOutput(TProject* Project, const std::filesystem::path& aFileName, TAcadVersion aAcadVersion,
                             const std::filesystem::path& TemplateFile)
    : DxfOutput(std::make_unique<TDxfOutput>(Project, std::string(), aFileName, aAcadVersion, TemplateFile))
{
}

// Defined here, where TDxfOutput is a complete type, as the unique_ptr needs in order to delete
// it.
TT3dDxfOutput::~TT3dDxfOutput() = default;

void TT3dDxfOutput::ExportT3dObject(const TT3dExportObject& AT3dObject)
{
    // Only the address is kept, and the private methods read the object through it.
    T3dObject = &AT3dObject;
    DxfOutput->BeginOut(std::string());
    CollectLayers();
    WriteLayerTable();
    WriteTerrainFaces();
    if (T3dObject->HasRoadSet)
        WriteRoadFaces();
    DxfOutput->EndOut();
}

// Keeps the names in the order of their first use, each once.
void TT3dDxfOutput::AddLayerName(const std::string& Name)
{
    if (std::find(Layers.begin(), Layers.end(), Name) == Layers.end())
        Layers.push_back(Name);
}

void TT3dDxfOutput::CollectLayers()
{
    Layers.clear();
    AddLayerName(TerrainLayer);
    if (!T3dObject->HasRoadSet)
        return;
    for (const TCSectionList* L : T3dObject->RoadModels) {
        int32_t task = -1;
        // Looks up a name only when the task changes: tasks 3, 3, 5, 3 cause three lookups and add
        // two layers.
        for (const TCSectionTriangle& t : L->CSectionTriangles)
            if (t.TaskIndex != task) {
                task = t.TaskIndex;
                AddLayerName(TaskIndexLayerName(task));
            }
    }
}

void TT3dDxfOutput::WriteLayerTable()
{
    for (const std::string& name : Layers)
        DxfOutput->DXF->AddLayer(name, "CONTINUOUS", 1);
}

void TT3dDxfOutput::SetPen() { DxfOutput->PrnSetPen(FacePen, 10.0, 1, 1.0, false); }

void TT3dDxfOutput::WriteTerrainFaces()
{
    DxfOutput->SetLayer(TerrainLayer);
    SetPen();
    const TTerrain* T = T3dObject->Terrain;
    if (!T)
        return;
    for (int32_t i = 0, n = T->TriangleCount(); i < n; ++i) {
        const TTerrainTriangle& t = T->GetTriangle(i);
        // The corners come from the terrain's points, not from T3dVertices, which hold the local
        // frame.
        const TTerrainPoint& a = T->GetPoint(t.Points[0]);
        const TTerrainPoint& b = T->GetPoint(t.Points[1]);
        const TTerrainPoint& c = T->GetPoint(t.Points[2]);
        DxfOutput->Prn3DTriangle(a.FX, a.FY, a.FZ, b.FX, b.FY, b.FZ, c.FX, c.FY, c.FZ);
    }
}

void TT3dDxfOutput::WriteRoadFaces()
{
    SetPen();
    for (const TCSectionList* L : T3dObject->RoadModels) {
        int32_t task = -1;
        const auto& v = L->CSectionVertices;
        for (const TCSectionTriangle& t : L->CSectionTriangles) {
            if (t.TaskIndex != task) {
                task = t.TaskIndex;
                DxfOutput->SetLayer(TaskIndexLayerName(task));
            }
            // The indices are checked by at(): a negative one becomes a huge size_t, and like any
            // index past the end it throws std::out_of_range, which ends the export.
            const auto& a = v.at(size_t(t.V[0])).Pos;
            const auto& b = v.at(size_t(t.V[1])).Pos;
            const auto& c = v.at(size_t(t.V[2])).Pos;
            DxfOutput->Prn3DTriangle(a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z);
        }
    }
}

}  // namespace vialtro
