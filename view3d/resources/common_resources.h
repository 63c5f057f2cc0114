#pragma once
// The shared resources of every 3D view, loaded once per process in three
// stages from four resource packs in the common resources folder: the
// static packs ResourcesS1.dat (common data) and ResourcesS2.dat (static
// textures), delivered with the program, and the generated packs
// ResourcesD1.dat (synthetic textures) and ResourcesD2.dat (the backdrop
// terrain), built on the first run and whenever their stored version is
// not the expected one. A stage reports its steps to OnResourceProgress; a
// stage that fails leaves its flag clear and runs again when next needed.
#include "view3d/resources/t3d_texture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTTriangleMesh;
class vcTLineMesh;
class vcTPolygonPattern;
class vcTSurface;
class TFile3ds;
class TNode3ds;
}  // namespace polyra

namespace vialtro {

class TMemoryStream;
class TResourceStream;
class TTerrainDEM;

constexpr const char* CommonDataPackName = "ResourcesS1.dat";
constexpr const char* SyntheticTexturePackName = "ResourcesD1.dat";
constexpr const char* StaticTexturePackName = "ResourcesS2.dat";
constexpr const char* BackdropTerrainPackName = "ResourcesD2.dat";
constexpr int32_t BackdropTerrainPackVersion = 1;

// A line texture of the 3D thick lines: the image's size and the rectangle
// of it that holds the line.
struct TThickLineTexture {
    int32_t Width = 0, Height = 0;
    int32_t ImagePosX = 0, ImagePosY = 0;
    int32_t ImageSizeX = 0, ImageSizeY = 0;
};

struct TRoadLineTexture {
    int32_t Id = 0;
    TThickLineTexture Texture;
};

struct TRoadLineTextureSet {
    TRoadLineTexture Line, JoinRound;
};

// Synthetic textures (scale 1).
extern std::unique_ptr<TT3dTexture> TexSun, TexSunFlare, TexMoonFlare, TexTestGrid;
extern std::array<std::unique_ptr<TT3dTexture>, 3> TexLensFlares;
extern std::unique_ptr<TT3dTexture> TexRoadDamage, TexRoadStripe, TexRoadArrow, TexRoadZebra, TexRoadText;
extern std::array<TRoadLineTextureSet, 3> RoadLineTextures;
// Static textures; TexPlanet is TexMoon, and the detail variants share the
// id of their base at ten times its scale.
extern std::unique_ptr<TT3dTexture> TexMoon;
extern TT3dTexture* TexPlanet;
extern std::unique_ptr<TT3dTexture> TexGrass1Blurred, TexGrass1Detail, TexGrass2Blurred, TexGrass2Detail;
extern std::unique_ptr<TT3dTexture> TexDirt1, TexDirt2, TexRock1, TexRock2;
extern std::unique_ptr<TT3dTexture> TexDirt1Detail, TexDirt2Detail, TexRock1Detail, TexRock2Detail;
extern std::unique_ptr<TT3dTexture> TexGrassBladesDark, TexGrassBladesDarkF, TexGrassBladesLight,
    TexGrassBladesLightF;
extern std::unique_ptr<TT3dTexture> TexRoadAsphalt1, TexRoadCement1, TexRoadCement2, TexRoadCement3, TexRoadCement4,
    TexRoadCement5, TexRoadDirt6, TexRoadDirt5, TexRoadMetal1;

extern std::unique_ptr<polyra::vcTTriangleMesh> MeshUnitBox, MeshUnitSphere;
extern std::unique_ptr<polyra::vcTLineMesh> MeshUnitSphereLines;
// The block arrow (the rotation pivot mark) and the turn arrow, outlined and
// filled.
extern std::unique_ptr<polyra::vcTLineMesh> MeshArrowLines, MeshTurnArrowLines;
extern std::unique_ptr<polyra::vcTTriangleMesh> MeshArrow, MeshTurnArrow;
extern std::array<std::unique_ptr<polyra::TFile3ds>, 3> LampModels;
extern std::vector<std::unique_ptr<polyra::vcTPolygonPattern>> RoadLinePatterns;
extern std::string ShaderTerrainVertex, ShaderTerrainFragment, ShaderMonoFragment;
extern std::array<std::unique_ptr<TMemoryStream>, 11> VideoCompressOptions;
extern std::unique_ptr<TTerrainDEM> BackdropTerrain;

extern bool EditorResourcesReady, RenderResourcesReady;

// A texture of the resources by its name in the packs ("Road\\Asphalt1.bmp",
// "Road\\Damage.bmp", ...), with its own scale; null for a name the
// resources have no texture of, or while the stage that loads it has not
// run.
const TT3dTexture* ResourceTexture(const std::string& Name);

// The first object of a 3D Studio model of the resources by its file name
// ("Lamp1-L0.3ds", "Lamp1-L1.3ds", "Lamp1-L2.3ds"); null for a name the
// resources hold no model of, or while the models are not loaded.
polyra::TNode3ds* ResourceModel(const std::string& Name);

using TResourceProgressEvent = std::function<void(int32_t TaskIndex, const std::string& TaskDescription)>;
extern TResourceProgressEvent OnResourceProgress;

// Calls OnResourceProgress when it is set.
void ReportResourceProgress(int32_t TaskIndex, const std::string& Text);

// False when the file is missing or its stored version differs; a file
// that is no pack raises the pack's error.
bool CheckResourcePack(const std::filesystem::path& File, int32_t Version);
// Where a generated pack is read and built: the common resources folder,
// or the cache folder when the former cannot be written and holds no valid
// pack.
std::filesystem::path GeneratedPackPath(const std::string& Name, int32_t Version);

// The readers of pack entries that the stages use. Text: the entry's lines
// joined with CR LF. Image: BMP or TGA by the name's extension ("Unknown file
// format" for another). Model: a 3D Studio file read completely, its maps
// taken from the same pack, its objects bounded and lit white; Bytes keeps
// the file's bytes for as long as the model lives. Patterns: hatch pattern
// text parsed through the engine's list, which is left empty.
std::string ReadPackText(TResourceStream& Pack, const std::string& Name);
std::unique_ptr<polyra::vcTSurface> ReadPackImage(TResourceStream& Pack, const std::string& Name);
std::unique_ptr<polyra::TFile3ds> ReadPackModel(TResourceStream& Pack, const std::string& Name,
                                                std::unique_ptr<TMemoryStream>& Bytes);
std::vector<std::unique_ptr<polyra::vcTPolygonPattern>> ReadPackPatterns(TResourceStream& Pack,
                                                                         const std::string& Name);

// The backdrop terrain: generated (size 513), stored into and read from a pack.
std::unique_ptr<TTerrainDEM> GenerateBackdropTerrain();
void BuildBackdropTerrainPack(const std::filesystem::path& File);
std::unique_ptr<TTerrainDEM> ReadBackdropTerrain(const std::filesystem::path& File);

// The synthetic meshes of the common stage (its first step), made again on
// every call; they need no pack.
void InitCommonMeshes();
void InitCommonResources();
// The editor stage: the icon meshes of the in-view panels, then the
// gadgets' control icons; sets EditorResourcesReady.
void InitEditorResources();
void InitRenderResources();
// The rendering stage (with the common one before it when no stage has
// loaded that yet), once for the program: nothing when it is ready; what
// a stage raises passes on, and the next call tries again.
void EnsureRenderResources();
void FreeCommonResources();
// Clears EditorResourcesReady and frees the gadget icons, then the panel
// icons.
void FreeEditorResources();
void FreeRenderResources();
// What the stages loaded, by their flags, as the program's exit frees it:
// the common resources when either stage ran, then the editor's, then the
// rendering's.
void FreeLoadedResources();

}  // namespace vialtro
