/*
 * Loads the textures, meshes, lamp models, line patterns, shader texts and backdrop terrain that
 * the 3D views share, and keeps them in global variables. The common stage makes the meshes,
 * checks or builds packs and reads the shader texts; the rendering stage then turns pack entries
 * into textures, models and terrain. An image travels from the pack's stream to a surface, then to
 * an id of the application's texture manager, and ends in a global texture object. Loading and
 * releasing textures both go through that manager, so it has to exist at both times. Two flags
 * record which stages have finished and steer both loading and release.
 */
#include "view3d/resources/common_resources.h"

#include "core/error.h"
#include "core/folders.h"
#include "core/translate.h"
#include "core/memory_stream.h"
#include "core/resource_files.h"
#include "document/resource_stream.h"
#include "engine/application.h"
#include "engine/colors.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/model_3ds.h"
#include "engine/noise.h"
#include "engine/polygon_pattern.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/triangle_mesh.h"
#include "graphics/resource_builder.h"
#include "terrain/terrain_dem.h"
#include "view3d/resources/resource_arrows.h"
#include "view3d/resources/static_packs.h"
#include "view3d/resources/synthetic_texture_pack.h"
#include "visuals/view_icons.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace vialtro {

using namespace polyra;

// These pointers own the small texture objects; the id inside belongs to the texture manager.
// FreeTexture therefore unloads the id before it drops the object, and a plain reset is kept for
// objects that share another's id.
std::unique_ptr<TT3dTexture> TexSun, TexSunFlare, TexMoonFlare, TexTestGrid;
std::array<std::unique_ptr<TT3dTexture>, 3> TexLensFlares;
std::unique_ptr<TT3dTexture> TexRoadDamage, TexRoadStripe, TexRoadArrow, TexRoadZebra, TexRoadText;
// Set 0 is the plain line, sets 1 and 2 are the S and L test patterns.
std::array<TRoadLineTextureSet, 3> RoadLineTextures;
std::unique_ptr<TT3dTexture> TexMoon;
// Points into TexMoon without owning it, so it must be cleared whenever TexMoon goes.
TT3dTexture* TexPlanet = nullptr;
std::unique_ptr<TT3dTexture> TexGrass1Blurred, TexGrass1Detail, TexGrass2Blurred, TexGrass2Detail;
std::unique_ptr<TT3dTexture> TexDirt1, TexDirt2, TexRock1, TexRock2;
std::unique_ptr<TT3dTexture> TexDirt1Detail, TexDirt2Detail, TexRock1Detail, TexRock2Detail;
std::unique_ptr<TT3dTexture> TexGrassBladesDark, TexGrassBladesDarkF, TexGrassBladesLight, TexGrassBladesLightF;
std::unique_ptr<TT3dTexture> TexRoadAsphalt1, TexRoadCement1, TexRoadCement2, TexRoadCement3, TexRoadCement4,
    TexRoadCement5, TexRoadDirt6, TexRoadDirt5, TexRoadMetal1;
std::unique_ptr<vcTTriangleMesh> MeshUnitBox, MeshUnitSphere;
std::unique_ptr<vcTLineMesh> MeshUnitSphereLines;
std::unique_ptr<vcTLineMesh> MeshArrowLines, MeshTurnArrowLines;
std::unique_ptr<vcTTriangleMesh> MeshArrow, MeshTurnArrow;
std::array<std::unique_ptr<TFile3ds>, 3> LampModels;
std::vector<std::unique_ptr<vcTPolygonPattern>> RoadLinePatterns;
std::string ShaderTerrainVertex, ShaderTerrainFragment, ShaderMonoFragment;
// The index is the quality number in the entry's name, 0 to 10.
std::array<std::unique_ptr<TMemoryStream>, 11> VideoCompressOptions;
std::unique_ptr<TTerrainDEM> BackdropTerrain;
// The common stage has no flag of its own: EnsureRenderResources takes a set EditorResourcesReady
// as the sign that it has run.
bool EditorResourcesReady = false, RenderResourcesReady = false;
TResourceProgressEvent OnResourceProgress;

namespace {

// The lamp files' bytes, kept while the readers live.
std::array<std::unique_ptr<TMemoryStream>, 3> LampStreams;

vcTTextureManager& Textures() { return *vcGetApplication().TextureManager; }

// The packs the program ships: the user's own copy, else the installed one.
std::filesystem::path CommonPack(const char* Name) { return CommonResourceFile(Name); }

// An empty path is refused, and a folder that does not exist fails the access test too, so both
// count as not writable.
bool FolderWritable(const std::filesystem::path& Folder)
{
    return !Folder.empty() && ::access(Folder.c_str(), W_OK) == 0;
}

void Progress(int32_t Index, const char* Greek) { ReportResourceProgress(Index, TranslateText(Greek)); }

// A static pack that fails its check cannot be made: the step is reported
// and the stage fails, the file left as it is.
void RequireStaticPack(const char* Name, int32_t Version, int32_t Step, const char* Text)
{
    // The check gives the same false for a missing file and for a wrong version. The code below
    // tells the two apart for the message, and opens the pack again just to name the version it
    // holds.
    const std::filesystem::path file = CommonPack(Name);
    if (CheckResourcePack(file, Version))
        return;
    Progress(Step, Text);
    if (!std::filesystem::exists(file))
        throw EVialtroError("File " + file.string() + " not found");
    TResourceStream pack(file, TFileMode::fmRead);
    throw EVialtroError("File " + file.string() + " has version " + std::to_string(pack.Version) + ", not " +
                        std::to_string(Version));
}

}  // namespace

std::string ReadPackText(TResourceStream& Pack, const std::string& Name)
{
    // The bytes are copied out at once, because the pack serves its entries through one stream. In
    // the result the last line is ended as well: the lines a and b give a CR LF b CR LF.
    TMemoryStream& s = Pack.GetMemoryStream(Name);
    const std::string raw(reinterpret_cast<const char*>(s.Memory()), size_t(s.DataSize()));
    std::string text;
    for (const std::string& line : SplitConfigurationLines(raw))
        text += line + "\r\n";
    return text;
}

std::unique_ptr<vcTSurface> ReadPackImage(TResourceStream& Pack, const std::string& Name)
{
    // The lower-case copy serves the extension test alone, so .BMP is accepted while the pack is
    // still asked for the name as given. The cast to unsigned char is needed because std::tolower
    // is undefined for negative values.
    std::string lower = Name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The length test comes first, since for a name under four characters size() - 4 would wrap
    // around and compare would throw std::out_of_range.
    const bool tga = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".tga") == 0;
    const bool bmp = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".bmp") == 0;
    if (!tga && !bmp)
        throw EVialtroError("Unknown file format");
    TMemoryStream& stream = Pack.GetMemoryStream(Name);
    return vcTSurface::LoadFromStream(stream, tga ? 2 : 3);
}

namespace {

int32_t MakeTexture(const vcTSurface& Surface)
{
    const int32_t id = Textures().LoadSharedTextureFromSurface(Surface, 0x2601, 0x2703, 0x8058, 0x80E1);
    // Ids of 0 and below count as failure, which lets the release functions take an Id above 0 as
    // the sign that there is something to unload.
    if (id <= 0)
        throw EVialtroError("Texture could not be created");
    return id;
}

// Wraps an id that already exists and loads nothing, so several objects can carry the same id at
// different scales.
std::unique_ptr<TT3dTexture> NewTexture(int32_t Id, double Scale)
{
    auto t = std::make_unique<TT3dTexture>();
    t->Id = Id;
    t->Scale = Scale;
    return t;
}

std::unique_ptr<TT3dTexture> PlainTexture(TResourceStream& Pack, const std::string& Name, double Scale)
{
    // The decoded surface is a temporary that lives until the whole statement ends, long enough
    // for the upload, and is then freed.
    return NewTexture(MakeTexture(*ReadPackImage(Pack, Name)), Scale);
}

// Opaque white with the alpha of the image's first byte (its grey level).
int32_t AlphaTextureId(TResourceStream& Pack, const std::string& Name)
{
    // A mask pixel whose lowest byte is 0x40 becomes 0x40FFFFFF: white, with the grey level as its
    // alpha. The other bytes of the source pixel are ignored.
    auto image = ReadPackImage(Pack, Name);
    vcTSurface white(image->Width, image->Height, 32, true);
    for (int32_t y = 0; y < image->Height; ++y)
        for (int32_t x = 0; x < image->Width; ++x)
            *reinterpret_cast<uint32_t*>(white.GetPixelOffset(x, y)) =
                0x00FFFFFFu | ((image->GetPixel(x, y) & 0xFFu) << 24);
    return MakeTexture(white);
}

// Decodes the image twice, once here for its size and once in AlphaTextureId for the pixels. The
// reset between the two keeps the first copy from staying in memory during the second.
TRoadLineTexture LineTexture(TResourceStream& Pack, const std::string& Name, int32_t SizeX, int32_t SizeY)
{
    auto image = ReadPackImage(Pack, Name);
    TRoadLineTexture t;
    // Width and height come from the file, while the part holding the line starts at 0, 0 and has
    // the size the caller gives.
    t.Texture = {image->Width, image->Height, 0, 0, SizeX, SizeY};
    image.reset();
    t.Id = AlphaTextureId(Pack, Name);
    return t;
}

void FreeTexture(std::unique_ptr<TT3dTexture>& T)
{
    // An empty pointer passes through, so the release can run over a half-loaded set and may be
    // repeated.
    if (T && T->Id > 0)
        Textures().UnloadSharedTexture(T->Id);
    T.reset();
}

void FreeLineTexture(TRoadLineTexture& T)
{
    if (T.Id > 0)
        Textures().UnloadSharedTexture(T.Id);
    // Back to the defaults, with Id 0, so a second call does not unload the same id again.
    T = {};
}

// Target is the address of the global pointer, not of the texture, so a row stays valid while the
// texture behind it is freed and loaded again.
struct TStaticEntry {
    const char* Name;
    double Scale;
    std::unique_ptr<TT3dTexture>* Target;
};

// One table drives loading, release and the lookup by name, so a new row takes part in all three.
// The order matters: LoadStaticTextures makes the detail variants after the first eight rows, so
// the dirt and rock bases must stay among those.
const std::vector<TStaticEntry>& StaticEntries()
{
    static const std::vector<TStaticEntry> entries = {
        {"Terrain\\Grass1Blurred.bmp", 0.005, &TexGrass1Blurred},
        {"Terrain\\Grass1Detail.bmp", 0.1, &TexGrass1Detail},
        {"Terrain\\Grass2Blurred.bmp", 0.005, &TexGrass2Blurred},
        {"Terrain\\Grass2Detail.bmp", 0.1, &TexGrass2Detail},
        {"Terrain\\Dirt1.bmp", 0.005, &TexDirt1},
        {"Terrain\\Dirt2.bmp", 0.005, &TexDirt2},
        {"Terrain\\Rock1.bmp", 0.005, &TexRock1},
        {"Terrain\\Rock2.bmp", 0.005, &TexRock2},
        {"Terrain\\GrassBladesDarkBlurred.tga", 1, &TexGrassBladesDark},
        {"Terrain\\GrassBladesDarkBlurredF.tga", 1, &TexGrassBladesDarkF},
        {"Terrain\\GrassBladesLightBlurred.tga", 1, &TexGrassBladesLight},
        {"Terrain\\GrassBladesLightBlurredF.tga", 1, &TexGrassBladesLightF},
        {"Road\\Asphalt1.bmp", 0.02, &TexRoadAsphalt1},
        {"Road\\Cement1.bmp", 0.04, &TexRoadCement1},
        {"Road\\Cement2.bmp", 0.02, &TexRoadCement2},
        {"Road\\Cement3.bmp", 0.02, &TexRoadCement3},
        {"Road\\Cement4.bmp", 0.04, &TexRoadCement4},
        {"Road\\Cement5.bmp", 0.06, &TexRoadCement5},
        {"Road\\Dirt6.bmp", 0.01, &TexRoadDirt6},
        {"Road\\Dirt5.bmp", 0.01, &TexRoadDirt5},
        {"Road\\Metal1.bmp", 0.5, &TexRoadMetal1}};
    return entries;
}

// A base of scale 0.005 gives a detail of scale 0.05 on the same id. Without a base the result has
// id 0 and scale 0. As the id is shared, the detail is usable just as long as the base stays
// loaded.
std::unique_ptr<TT3dTexture> DetailOf(const std::unique_ptr<TT3dTexture>& Base)
{
    return NewTexture(Base ? Base->Id : 0, (Base ? Base->Scale : 0) * 10);
}

// Sky images and the test grid go in with their own colours; the road marks and lines go in as
// white with the image as alpha.
void LoadSyntheticTextures(TResourceStream& Pack)
{
    TexSun = PlainTexture(Pack, "Sky\\Sun.bmp", 1);
    TexSunFlare = PlainTexture(Pack, "Sky\\SunFlare.bmp", 1);
    TexMoonFlare = PlainTexture(Pack, "Sky\\MoonFlare.bmp", 1);
    // The array counts from 0, the entry names from 1.
    for (size_t i = 0; i < 3; ++i)
        TexLensFlares[i] = PlainTexture(Pack, "Sky\\LensFlare" + std::to_string(i + 1) + ".bmp", 1);
    TexTestGrid = PlainTexture(Pack, "Misc\\TestGrid.bmp", 1);
    TexRoadDamage = NewTexture(AlphaTextureId(Pack, "Road\\Damage.bmp"), 1);
    TexRoadStripe = NewTexture(AlphaTextureId(Pack, "Road\\Stripe.bmp"), 1);
    TexRoadArrow = NewTexture(AlphaTextureId(Pack, "Road\\Arrow.bmp"), 1);
    TexRoadZebra = NewTexture(AlphaTextureId(Pack, "Road\\Zebra.bmp"), 1);
    TexRoadText = NewTexture(AlphaTextureId(Pack, "Road\\Text.bmp"), 1);
    RoadLineTextures[0].Line = LineTexture(Pack, "Road\\Line.bmp", 32, 512);
    RoadLineTextures[0].JoinRound = LineTexture(Pack, "Road\\LineRound.bmp", 32, 32);
    RoadLineTextures[1].Line = LineTexture(Pack, "Road\\LineTestPatternS.bmp", 32, 512);
    RoadLineTextures[2].Line = LineTexture(Pack, "Road\\LineTestPatternL.bmp", 32, 512);
    RoadLineTextures[1].JoinRound = LineTexture(Pack, "Road\\LineTestPatternSRound.bmp", 64, 64);
    RoadLineTextures[2].JoinRound = LineTexture(Pack, "Road\\LineTestPatternLRound.bmp", 64, 64);
}

void LoadStaticTextures(TResourceStream& Pack)
{
    vcTTextureManager& textures = Textures();
    // The gamma is a setting of the shared texture manager, not of one load. Both ways out set it
    // to 1; left at 1.8 it would also apply to textures loaded later.
    textures.SurfaceGamma = 1.8;
    try {
        TexMoon = PlainTexture(Pack, "Sky\\Moon.bmp", 1);
        // Taken after the assignment above, which replaces the moon's object; an earlier pointer
        // would refer to the old one.
        TexPlanet = TexMoon.get();
        const auto& entries = StaticEntries();
        for (size_t i = 0; i < 8; ++i)
            *entries[i].Target = PlainTexture(Pack, entries[i].Name, entries[i].Scale);
        // The four bases were loaded by the loop above. Moved before it, DetailOf would find empty
        // pointers and give details with id 0.
        TexDirt1Detail = DetailOf(TexDirt1);
        TexDirt2Detail = DetailOf(TexDirt2);
        TexRock1Detail = DetailOf(TexRock1);
        TexRock2Detail = DetailOf(TexRock2);
        for (size_t i = 8; i < entries.size(); ++i)
            *entries[i].Target = PlainTexture(Pack, entries[i].Name, entries[i].Scale);
    } catch (...) {
        textures.SurfaceGamma = 1;
        throw;
    }
    textures.SurfaceGamma = 1;
}

void LoadLampModels(TResourceStream& Pack)
{
    // Each level has its own slot in LampStreams, because a model goes on using its bytes after
    // this function returns.
    for (size_t level = 0; level < 3; ++level)
        LampModels[level] =
            ReadPackModel(Pack, "T3d\\Objects\\Lamp1-L" + std::to_string(level) + ".3ds", LampStreams[level]);
}

void LoadRoadLinePatterns(TResourceStream& Pack) { RoadLinePatterns = ReadPackPatterns(Pack, "T3d\\Misc\\RoadLinePatterns.pat"); }

}  // namespace

std::unique_ptr<TFile3ds> ReadPackModel(TResourceStream& Pack, const std::string& Name,
                                        std::unique_ptr<TMemoryStream>& Bytes)
{
    TMemoryStream& entry = Pack.GetMemoryStream(Name);
    // The reader keeps its stream: a copy of its own, since the pack serves
    // every entry through one stream.
    Bytes = std::make_unique<TMemoryStream>();
    // Writing leaves the position at the end of the stream, so it is set back to 0 before the
    // reader gets it.
    Bytes->WriteBuffer(entry.Memory(), int32_t(entry.DataSize()));
    Bytes->SetPosition(0);
    auto model = std::make_unique<TFile3ds>(*Bytes, Name);
    // Called by the reader for each map the model names. The map comes through the same pack, so
    // its read is enclosed in Push and Pop, and the catch keeps the two paired when the image
    // cannot be read.
    model->LoadTextureCallBack = [&Pack](const std::string& FileName) {
        Pack.Push();
        try {
            auto surface = ReadPackImage(Pack, FileName);
            Pack.Pop();
            return surface;
        } catch (...) {
            Pack.Pop();
            throw;
        }
    };
    model->Read();
    // The callback holds a reference to the caller's pack, which may be gone while the model lives
    // on, so it is removed as soon as reading ends.
    model->LoadTextureCallBack = nullptr;
    // Bounds and light are worked out from what Read has filled in, so this has to follow it. The
    // identity matrix adds no transformation of its own.
    for (TNode3ds* object : model->Objects) {
        object->CalculateBoundingVolumes(0, vcMatrix4Identity());
        object->Light(vcColor3(1, 1, 1), 1);
    }
    return model;
}

std::vector<std::unique_ptr<vcTPolygonPattern>> ReadPackPatterns(TResourceStream& Pack, const std::string& Name)
{
    // The parser fills a list that belongs to the engine. It is emptied first so that the result
    // holds this text's patterns alone, which also drops whatever another user had left there.
    vcFreePolygonPatterns();
    try {
        vcLoadPolygonPatternsFromText(ReadPackText(Pack, Name));
    } catch (...) {
        // A failed parse may have filled part of the list, so it is emptied before the error
        // passes on.
        vcFreePolygonPatterns();
        throw;
    }
    std::vector<std::unique_ptr<vcTPolygonPattern>> patterns;
    // Bounded by both the count and the vector's size. The copies are the caller's own, so
    // emptying the engine's list afterwards does not touch them.
    for (int32_t i = 0; i < vcPolygonPatternCount && size_t(i) < vcPolygonPatterns.size(); ++i) {
        auto copy = std::make_unique<vcTPolygonPattern>();
        copy->CopyFrom(*vcPolygonPatterns[size_t(i)]);
        patterns.push_back(std::move(copy));
    }
    vcFreePolygonPatterns();
    return patterns;
}

namespace {

// Also runs after a stage that failed halfway, so every step has to accept what was not loaded
// yet.
void ReleaseRenderResources()
{
    BackdropTerrain.reset();
    // The bases unload their ids; the detail variants only go as objects.
    for (const TStaticEntry& e : StaticEntries())
        FreeTexture(*e.Target);
    // Going through FreeTexture here would unload the id of each base a second time.
    TexDirt1Detail.reset();
    TexDirt2Detail.reset();
    TexRock1Detail.reset();
    TexRock2Detail.reset();
    // Cleared before the moon is freed, so that it does not point to a destroyed object.
    TexPlanet = nullptr;
    FreeTexture(TexMoon);
    for (auto* t : {&TexSun, &TexSunFlare, &TexMoonFlare, &TexTestGrid, &TexRoadDamage, &TexRoadStripe,
                    &TexRoadArrow, &TexRoadZebra, &TexRoadText})
        FreeTexture(*t);
    for (auto& t : TexLensFlares)
        FreeTexture(t);
    for (auto& set : RoadLineTextures) {
        FreeLineTexture(set.Line);
        FreeLineTexture(set.JoinRound);
    }
    RoadLinePatterns.clear();
    for (size_t i = 0; i < 3; ++i) {
        // The model goes before its stream, since the reader was built on that stream.
        LampModels[i].reset();
        LampStreams[i].reset();
    }
}

}  // namespace

void ReportResourceProgress(int32_t TaskIndex, const std::string& Text)
{
    if (OnResourceProgress)
        OnResourceProgress(TaskIndex, Text);
}

bool CheckResourcePack(const std::filesystem::path& File, int32_t Version)
{
    std::error_code error;
    // This form reports trouble through the error code instead of throwing, so an unreadable path
    // simply counts as missing.
    if (!std::filesystem::is_regular_file(File, error))
        return false;
    // Only the stored version is compared; the entries themselves are not looked at.
    TResourceStream pack(File, TFileMode::fmRead);
    const bool matches = pack.Version == Version;
    pack.Close();
    return matches;
}

// Gives a place, not a promise that a current pack is there: a writable common folder is returned
// even when it holds no pack or an old one. Callers follow up with CheckResourcePack and build
// when it fails. The common and the rendering stage both ask for the synthetic textures this way
// and rely on getting the same answer.
std::filesystem::path GeneratedPackPath(const std::string& Name, int32_t Version)
{
    const std::filesystem::path common = std::filesystem::path(CommonResourcesFolder) / Name;
    if (FolderWritable(common.parent_path()))
        return common;
    try {
        // A folder that cannot be written still serves when its pack has the right version. With
        // another version, or none, the cache is used.
        if (CheckResourcePack(common, Version))
            return common;
    } catch (const EVialtroError&) {
        // A damaged pack that cannot be replaced there is rebuilt in the cache.
    }
    std::filesystem::path cache = std::filesystem::path(CacheFolder) / Name;
    std::error_code error;
    // A failure here is not reported; it shows when the pack is opened for writing.
    std::filesystem::create_directories(cache.parent_path(), error);
    return cache;
}

std::unique_ptr<TTerrainDEM> GenerateBackdropTerrain()
{
    auto dem = std::make_unique<TTerrainDEM>();
    // 513 vertices make 512 cells.
    constexpr int32_t size = 513;
    if (!dem->SetSize(size))
        throw EVialtroError("Invalid terrain size");
    dem->VerticalScale = 512;
    dem->Tiling = true;
    // The noise settings are state inside the engine, so they have to be in place before the first
    // sample is taken.
    vcInitNoise(0);
    vcSetNoiseOctaves(5);
    // An integer division: 512 / 128 = 4. The coordinates below run from 0 to 512 / 128.0 = 4.0,
    // exactly one period, so the last row and column repeat the first and the terrain can be tiled
    // without a seam.
    vcSetNoisePeriod((size - 1) / 128);
    for (int32_t i = 0; i < size; ++i)
        for (int32_t j = 0; j < size; ++j) {
            const double n = vcFractalNoise2(i / 128.0, j / 128.0);
            // The eighth power flattens low ground and leaves few peaks: n = 0.5 gives 16 / 256 =
            // 0.0625. From about n = 0.707 on, the value reaches 1 and is capped there.
            dem->Vertex(i, j).Height = std::min(16 * std::pow(n, 8), 1.0);
        }
    // The heights must be final before this point, as the steps from here on build on them.
    dem->CalculateNormals();
    dem->CalculateSlopes();
    dem->CalculateTextures();
    dem->GeneratePatches();
    dem->GenerateArrays();
    dem->GenerateTree(8);
    dem->RayRange = 8192;
    return dem;
}

// A changed generator needs a higher BackdropTerrainPackVersion too; otherwise packs already on
// disk still match and go on being used.
void BuildBackdropTerrainPack(const std::filesystem::path& File)
{
    auto dem = GenerateBackdropTerrain();
    TResourceStream pack(File, TFileMode::fmWrite);
    pack.Version = BackdropTerrainPackVersion;
    TMemoryStream data, patches;
    dem->SaveDataToStream(data);
    dem->SavePatchesToStream(patches);
    pack.Store(data, "Terrain1.dtd");
    pack.Store(patches, "Terrain1.dtp");
    pack.Close();
}

std::unique_ptr<TTerrainDEM> ReadBackdropTerrain(const std::filesystem::path& File)
{
    TResourceStream pack(File, TFileMode::fmRead);
    auto dem = std::make_unique<TTerrainDEM>();
    // Each entry is taken in completely before the next is asked for, as they share the pack's
    // stream.
    if (!dem->LoadDataFromStream(pack.GetMemoryStream("Terrain1.dtd")))
        throw EVialtroError("Unknown file format");
    if (!dem->LoadPatchesFromStream(pack.GetMemoryStream("Terrain1.dtp")))
        throw EVialtroError("Unknown file format");
    pack.Close();
    // Arrays, tree and ray range are set up again here rather than taken from the pack. The 8 and
    // the 8192 repeat those of GenerateBackdropTerrain and have to change together with them, or a
    // terrain would differ by how it was obtained.
    dem->GenerateArrays();
    dem->GenerateTree(8);
    dem->RayRange = 8192;
    return dem;
}

void InitCommonMeshes()
{
    MeshUnitBox = vcCreateBoxMesh(1, 1, 1);
    MeshUnitSphere = vcCreateSphereMesh(1, true);
    // Taken from the sphere mesh, so the sphere must exist first. The result can be empty, hence
    // the test before its colours are set.
    MeshUnitSphereLines = MeshUnitSphere->GetLineMesh();
    MeshUnitBox->SetColorsFromMaterials();
    MeshUnitSphere->SetColorsFromMaterials();
    if (MeshUnitSphereLines)
        MeshUnitSphereLines->SetColorsFromMaterials();
    MeshArrowLines = BuildArrowLineMesh();
    MeshArrow = BuildArrowTriangleMesh();
    MeshTurnArrowLines = BuildCurvedArrowLineMesh();
    MeshTurnArrow = BuildCurvedArrowTriangleMesh();
}

void InitCommonResources()
{
    Progress(0, "Δημιουργία συνθετικών μοντέλων");
    InitCommonMeshes();

    RequireStaticPack(CommonDataPackName, CommonDataPackVersion, 1,
                      "Δημιουργία αρχείου κοινών δεδομένων (πρώτη εκτέλεση μόνο)");
    Progress(2, "Ανάγνωση κοινών δεδομένων");
    {
        TResourceStream pack(CommonPack(CommonDataPackName), TFileMode::fmRead);
        ShaderTerrainVertex = ReadPackText(pack, "T3d\\Shaders\\GLSL\\Shader1v.txt");
        ShaderTerrainFragment = ReadPackText(pack, "T3d\\Shaders\\GLSL\\Shader1p.txt");
        ShaderMonoFragment = ReadPackText(pack, "T3d\\Shaders\\GLSL\\Monop.txt");
        for (size_t n = 0; n < VideoCompressOptions.size(); ++n) {
            // The next request reuses the pack's stream, so every block is copied into a stream of
            // its own and rewound for its reader.
            TMemoryStream& entry = pack.GetMemoryStream("T3d\\Video\\CompressOptions\\ATI\\Options WMV9 (Quality " +
                                                        std::to_string(n) + ").dat");
            auto block = std::make_unique<TMemoryStream>();
            block->WriteBuffer(entry.Memory(), int32_t(entry.DataSize()));
            block->SetPosition(0);
            VideoCompressOptions[n] = std::move(block);
        }
        pack.Close();
    }
    const std::filesystem::path d1 = GeneratedPackPath(SyntheticTexturePackName, SyntheticTexturePackVersion);
    // Covers a missing file and one of another version alike; the build is skipped when the pack
    // is current.
    if (!CheckResourcePack(d1, SyntheticTexturePackVersion)) {
        Progress(3, "Δημιουργία συνθετικών υφών (πρώτη εκτέλεση μόνο)");
        BuildSyntheticTexturePack(d1);
    }
    Progress(4, "Ανάγνωση κοινών συνθετικών υφών");
    {
        // Opening it here lets an unreadable pack fail in this stage. The textures themselves are
        // loaded by InitRenderResources.
        TResourceStream pack(d1, TFileMode::fmRead);
        pack.Close();
    }
    // A check without loading: on success step 7 is not reported, and the textures are read in the
    // rendering stage.
    RequireStaticPack(StaticTexturePackName, StaticTexturePackVersion, 7,
                      "Δημιουργία αρχείου στατικών υφών (πρώτη εκτέλεση μόνο)");
}

// Expects InitCommonResources to have run, because the flag set here makes EnsureRenderResources
// skip that stage. The flag comes last, so icons that fail to initialise leave it clear.
void InitEditorResources()
{
    Progress(8, "Αρχικοποίηση γραφικού περιβάλλοντος");
    InitializeViewIcons();
    EditorResourcesReady = true;
}

void InitRenderResources()
{
    try {
        Progress(8, "Ανάγνωση δεδομένων Απόδοσης");
        {
            // Every pack is opened in a block of its own and closed before the next one, so one
            // pack is open at a time.
            TResourceStream pack(CommonPack(CommonDataPackName), TFileMode::fmRead);
            LoadLampModels(pack);
            LoadRoadLinePatterns(pack);
            pack.Close();
        }
        Progress(9, "Ανάγνωση συνθετικών υφών Απόδοσης");
        {
            TResourceStream pack(GeneratedPackPath(SyntheticTexturePackName, SyntheticTexturePackVersion),
                                 TFileMode::fmRead);
            LoadSyntheticTextures(pack);
            pack.Close();
        }
        {
            TResourceStream pack(CommonPack(StaticTexturePackName), TFileMode::fmRead);
            Progress(11, "Ανάγνωση στατικών υφών");
            LoadStaticTextures(pack);
            pack.Close();
        }
        const std::filesystem::path d2 = GeneratedPackPath(BackdropTerrainPackName, BackdropTerrainPackVersion);
        if (!CheckResourcePack(d2, BackdropTerrainPackVersion)) {
            Progress(12, "Δημιουργία συνθετικών εδαφών (πρώτη εκτέλεση μόνο)");
            BuildBackdropTerrainPack(d2);
        }
        Progress(13, "Ανάγνωση συνθετικών εδαφών");
        BackdropTerrain = ReadBackdropTerrain(d2);
    } catch (...) {
        // What this run loaded goes again, so that the next run starts clean.
        ReleaseRenderResources();
        throw;
    }
    // Outside the try block and after the last load, so the flag stands for a complete set.
    RenderResourcesReady = true;
}

void EnsureRenderResources()
{
    if (RenderResourcesReady)
        return;
    // When the editor stage has not run, a rendering stage that failed is retried together with
    // the common one, which makes the meshes again and reads the shader texts again.
    if (!EditorResourcesReady)
        InitCommonResources();
    InitRenderResources();
}

// Clears no flag; FreeEditorResources and FreeRenderResources do that.
void FreeCommonResources()
{
    for (auto& block : VideoCompressOptions)
        block.reset();
    MeshUnitBox.reset();
    MeshUnitSphere.reset();
    MeshUnitSphereLines.reset();
    MeshArrowLines.reset();
    MeshArrow.reset();
    MeshTurnArrowLines.reset();
    MeshTurnArrow.reset();
}

void FreeEditorResources()
{
    EditorResourcesReady = false;
    FinalizeViewIcons();
}

const TT3dTexture* ResourceTexture(const std::string& Name)
{
    // Built once and filled with the addresses of the globals, so a lookup sees what is loaded at
    // that moment, also after a release and a new load. Names must match exactly, case and
    // backslashes included. The sun, flare and road line textures are not listed and give null.
    static const std::map<std::string, std::unique_ptr<TT3dTexture>*> known = [] {
        std::map<std::string, std::unique_ptr<TT3dTexture>*> m = {
            {"Misc\\TestGrid.bmp", &TexTestGrid}, {"Road\\Damage.bmp", &TexRoadDamage},
            {"Road\\Stripe.bmp", &TexRoadStripe}, {"Road\\Arrow.bmp", &TexRoadArrow},
            {"Road\\Zebra.bmp", &TexRoadZebra},   {"Road\\Text.bmp", &TexRoadText},
            {"Sky\\Moon.bmp", &TexMoon}};
        for (const TStaticEntry& e : StaticEntries())
            m.emplace(e.Name, e.Target);
        return m;
    }();
    const auto it = known.find(Name);
    return it == known.end() ? nullptr : it->second->get();
}

TNode3ds* ResourceModel(const std::string& Name)
{
    for (size_t level = 0; level < LampModels.size(); ++level) {
        const TFile3ds* model = LampModels[level].get();
        // A model without objects is passed over and the result is null. The object returned
        // belongs to its model, so the pointer ends with FreeRenderResources.
        if (model && model->ObjectCount > 0 && Name == "Lamp1-L" + std::to_string(level) + ".3ds")
            return model->Objects[0];
    }
    return nullptr;
}

void FreeRenderResources()
{
    // Cleared before the release starts, so the flag does not claim a set that is partly gone.
    RenderResourcesReady = false;
    ReleaseRenderResources();
}

void FreeLoadedResources()
{
    // This test has to come first: the two calls below clear the flags it reads, and after them
    // the common meshes would be left behind.
    if (EditorResourcesReady || RenderResourcesReady)
        FreeCommonResources();
    if (EditorResourcesReady)
        FreeEditorResources();
    if (RenderResourcesReady)
        FreeRenderResources();
}

}  // namespace vialtro
