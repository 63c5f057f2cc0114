#pragma once
// The surfaces of a 3D object (the terrain and every road model) as a
// COLLADA 1.4.1 document with two plain colour materials, for the KML
// export of the 3D window: metres in the object's local frame, Z up
// (x east, y north, z height from the object's box minimum); positions,
// averaged unit vertex normals in the same axes and triangles, no
// textures, stripes, lights or cameras.
#include "engine/vector_types.h"
#include "view3d/export/export_object.h"
#include "view3d/export/export_xml.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TTerrain;
class TCSectionList;

class TT3dDAEExporter : public TExportXml {
public:
    explicit TT3dDAEExporter(const std::filesystem::path& AFileName) : TExportXml(AFileName) {}

    // The world position of the view's origin; the document does not use it.
    polyra::vcTVector3 WorldOffset{};
    // The time of the stamps; the current time when not set.
    std::optional<std::time_t> StampTime;

    // The whole document; call once between construction and Close.
    void WriteT3dObject(const TT3dExportObject& T3dObject);
    void WriteTerrain(std::string_view Name, const TTerrain* Terrain);
    void WriteRoad(std::string_view Name, const TCSectionList& CSectionList);
    void WriteEffectsMaterials();

    // "yyyy-mm-ddThh:nn:ssZ" in UTC.
    static std::string TimeStamp(std::time_t Time);

private:
    void WriteNode(std::string_view Name, std::string_view Symbol, std::string_view Target);
    void BeginGeometry(std::string_view Name);
    void EndGeometry();
    void BeginPositions(std::string_view Name, size_t Count);
    void WritePosition(double East, double North, double Height);
    void EndPositions(std::string_view Name, size_t Count);
    void BeginNormals(std::string_view Name, size_t Count);
    void WriteNormal(const polyra::vcTVector3& N);
    void EndNormals(std::string_view Name, size_t Count);
    void WriteVertices(std::string_view Name);
    void BeginTriangles(std::string_view Name, std::string_view Symbol, size_t Count);
    void WriteTriangle(int32_t A, int32_t B, int32_t C);
    void EndTriangles();
    void WriteAccessor(std::string_view Array, size_t Count);
};

// One vertex normal (east, north, height) per terrain 3D vertex: the sum
// of the face normals of the triangles at it, made unit; zero where none.
std::vector<polyra::vcTVector3> TerrainVertexNormals(const TTerrain& Terrain);
// The same over a road model's 3D vertices, from each triangle's NormalE
// (east, height, north), given back as (east, north, height).
std::vector<polyra::vcTVector3> RoadVertexNormals(const TCSectionList& CSectionList);

}  // namespace vialtro
