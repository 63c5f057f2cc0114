#pragma once
// The current 3D object as a glTF 2.0 model: a ".gltf" document, one ".bin"
// buffer beside it and eleven PNG textures in the same folder. Three meshes
// (terrain, road surfaces, road stripes) with the program's textures as
// materials, per-vertex colours, the terrain's blend weights as the custom
// attribute "_TEXWEIGHTS" and, in "extras", the terrain texture scales and
// the sky's lighting. glTF is Y up and right-handed: a position (x, y, z) of
// the local frame is written (x, y, -z), a normal (x, y, z) as (-x, -y, z).
#include "view3d/export/export_object.h"
#include "view3d/export/gltf_mesh.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace polyra {
class vcTTextureManager;
}

namespace vialtro {

class TT3dTexture;
class TT3dSky;
class TExportFile;

// The eleven images in the document's order (grass, asphalt, dirt, rdirt1,
// rdirt2, stripe, grass_detail, dirt2, dirt2_detail, rock1, rock1_detail),
// the manager holding their pixels, and the shared texture of a road
// triangle's texture resource (null when unknown).
struct TT3dGltfTextures {
    std::array<const TT3dTexture*, 11> Images{};
    polyra::vcTTextureManager* Manager = nullptr;
    std::function<const TT3dTexture*(const std::string&)> RoadTexture;
};

// The 3D scene's own textures in that manager.
TT3dGltfTextures SharedGltfTextures(polyra::vcTTextureManager& Manager);

// The light of the document's extras, as the sky gives it.
struct TT3dGltfLight {
    polyra::vcTVector3 Direction{};
    polyra::vcTVector3 Color{};  // red, green, blue
    double Ambient = 0, Diffuse1 = 0;
};
TT3dGltfLight GltfLightOfSky(const TT3dSky& Sky);

struct TAttributeSlice {
    int32_t Offset = -1, Length = 0, Count = 0;
};

struct TMeshSlices {
    TAttributeSlice Position, Normal, TexCoord, Color, TexWeight;
    std::array<TAttributeSlice, 6> Indices;
};

class TT3dGLTF2Exporter {
public:
    explicit TT3dGLTF2Exporter(TT3dGltfTextures ATextures) : Textures(std::move(ATextures)) {}

    // Writes the PNG textures, the .bin and the .gltf, in that order; a file
    // that cannot be written raises EExportError naming it and the files
    // written before it.
    void ExportT3dObject(const TT3dExportObject* T3dObject, const TT3dGltfLight& Light,
                         const std::filesystem::path& FileName);

    static constexpr const char* ImageNames[11] = {"grass.png",  "asphalt.png",  "dirt.png",
                                                   "rdirt1.png", "rdirt2.png",   "stripe.png",
                                                   "grass_detail.png", "dirt2.png", "dirt2_detail.png",
                                                   "rock1.png",  "rock1_detail.png"};

    TT3dGltfTextures Textures;
    TMeshData FTerrain, FRoad, FStripes;
    int64_t FBinSize = 0;
    TMeshSlices FTerrainSlices, FRoadSlices, FStripeSlices;

    // The material slot of a road triangle's texture: 1 asphalt (and any
    // other or none), 2 terrain dirt, 3 and 4 the road dirts.
    static int32_t RoadMaterialIndex(const std::string& Texture);
    // A JSON string literal of UTF-8 text.
    static std::string JsonString(const std::string& Text);

private:
    void CollectTerrain(const TT3dExportObject& O);
    void CollectRoads(const TT3dExportObject& O);
    void CollectStripes(const std::vector<const TCSectionStripe*>& Stripes);
    void SaveTextures(const std::filesystem::path& FileName, std::string& Done);
    void WriteBinary(const std::filesystem::path& FileName);
    void WriteJson(const std::filesystem::path& FileName, const TT3dGltfLight& Light);
};

}  // namespace vialtro
