#pragma once
// The current 3D object as a Wavefront OBJ file with its MTL material file
// and six texture bitmaps beside it: the terrain (grass), the road models
// (asphalt and the dirt textures) and their stripes (white or yellow), in
// the object's local frame turned right-handed (x east, y up, z south),
// every number with 2 decimals; each face's winding agrees with its
// normals (the ground and the stripes face up). A comment names the
// project point at the origin. Indices are 1-based and global to the file.
// Text files are UTF-8 with CR LF, written as they are made.
#include "view3d/export/export_object.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>
#include <string>

namespace polyra {
class vcTTextureManager;
}

namespace vialtro {

class TT3dTexture;
class TExportFile;

// The shared textures the materials use, in the order grass, asphalt, dirt,
// rdirt1, rdirt2, stripe, and the texture manager holding their pixels.
struct TT3dObjTextures {
    std::array<const TT3dTexture*, 6> Textures{};
    polyra::vcTTextureManager* Manager = nullptr;
};

// The 3D scene's own textures (grass blurred, road asphalt, terrain dirt,
// the two road dirts, road stripe) in that manager.
TT3dObjTextures SharedObjTextures(polyra::vcTTextureManager& Manager);

class TT3dOBJExporter {
public:
    explicit TT3dOBJExporter(const TT3dObjTextures& ATextures) : Textures(ATextures) {}

    // Writes the MTL, the OBJ and the bitmaps, in that order; a file that
    // cannot be written raises EExportError naming it and the files done
    // so far.
    void ExportT3dObject(const TT3dExportObject& T3dObject, const std::filesystem::path& Filename);
    // The files written beside Filename: its materials, then the bitmaps.
    static std::vector<std::filesystem::path> CompanionFiles(const std::filesystem::path& Filename);

    TT3dObjTextures Textures;
    int32_t VertexCount = 0, TexCoordCount = 0, NormalCount = 0;
    int32_t VertexOffset = 0, TexCoordOffset = 0, NormalOffset = 0;

    static constexpr const char* BitmapNames[6] = {"grass.bmp", "asphalt.bmp", "dirt.bmp",
                                                   "rdirt1.bmp", "rdirt2.bmp", "stripe.bmp"};

private:
    void WriteMtl(TExportFile& F);
    void ExportTerrain(TExportFile& F, const TT3dExportObject& O);
    void ExportRoad(TExportFile& F, const TT3dExportObject& O);
    void ExportStripes(TExportFile& F, const TT3dExportObject& O, size_t Model);
    void ExportStripe(TExportFile& F, const TCSectionStripe& Stripe);
    void SaveBitmaps(const std::filesystem::path& Folder);
    double Scale(int Texture) const;
};

}  // namespace vialtro
