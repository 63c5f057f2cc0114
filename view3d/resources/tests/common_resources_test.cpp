/*
 * Checks how the resource packs are built, verified, loaded and freed, using real files in
 * temporary folders. The fixture writes both static packs, points the global folders at them and
 * records the progress steps; the tests run the stages and compare steps, loaded globals and file
 * bytes. The resources are globals shared by the whole process, so each fixture test must end with
 * them freed and the folders restored. The tests outside the fixture cover the shader texts, the
 * packs written by the build and the generated packs on their own.
 */
#include "view3d/resources/common_resources.h"

#include "core/error.h"
#include "core/folders.h"
#include "core/translate.h"
#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "engine/application.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/model_3ds.h"
#include "engine/off_screen.h"
#include "engine/polygon_pattern.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/triangle_mesh.h"
#include "terrain/terrain_dem.h"
#include "view3d/resources/static_packs.h"
#include "view3d/resources/synthetic_texture_pack.h"
#include "visuals/gui2_icons.h"
#include "visuals/gui3_icons.h"
#include "visuals/view_icons.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vialtro {
namespace {

using namespace polyra;

// The raw content, for showing that a file was left untouched. A file that cannot be opened gives
// an empty vector.
std::vector<uint8_t> FileBytes(const std::filesystem::path& File)
{
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A well-formed pack without entries, so that a check can fail on its version rather than on its
// form.
void WriteEmptyPack(const std::filesystem::path& File, int32_t Version)
{
    TResourceStream pack(File, TFileMode::fmWrite);
    pack.Version = Version;
    pack.Close();
}

// A resources folder holding the delivered packs, and a cache folder.
class CommonResources : public ::testing::Test {
protected:
    // Each test its own folder: the tests may run in parallel processes.
    std::filesystem::path Root = std::filesystem::path(::testing::TempDir()) /
                                 ("common_resources_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                  "_" + std::to_string(::getpid()));
    // Uses Root, so it must be declared after it: members are initialised in the order of
    // declaration.
    std::filesystem::path Common = Root / "Common";
    TPath SavedCommon, SavedCache;
    // The indices reported through OnResourceProgress, in order of arrival.
    std::vector<int32_t> Steps;

    void SetUp() override
    {
        // Clears what an earlier run with the same process number may have left.
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Common);
        std::filesystem::create_directories(Root / "Cache");
        // The translation table is found through the folders on first use.
        (void)TranslateText("Ανάγνωση κοινών δεδομένων");
        // Saved before the globals are redirected; TearDown puts them back.
        SavedCommon = CommonResourcesFolder;
        SavedCache = CacheFolder;
        CommonResourcesFolder = Common;
        CacheFolder = Root / "Cache";
        {
            // The inner block destroys the stream before any stage opens the file.
            TResourceStream s1(Common / CommonDataPackName, TFileMode::fmWrite);
            s1.Version = CommonDataPackVersion;
            StoreCommonDataEntries(s1);
            s1.Close();
        }
        {
            TResourceStream s2(Common / StaticTexturePackName, TFileMode::fmWrite);
            s2.Version = StaticTexturePackVersion;
            StoreStaticTextures(s2);
            s2.Close();
        }
        // The handler holds this fixture's address, so TearDown must remove it before the fixture
        // goes.
        OnResourceProgress = [this](int32_t Index, const std::string&) { Steps.push_back(Index); };
    }
    void TearDown() override
    {
        // A test may have stopped halfway or freed things itself, so the two later stages are
        // freed only if their flags say they are ready.
        if (RenderResourcesReady)
            FreeRenderResources();
        if (EditorResourcesReady)
            FreeEditorResources();
        // Runs without a check, also after tests that have already freed the common resources.
        FreeCommonResources();
        OnResourceProgress = nullptr;
        CommonResourcesFolder = SavedCommon;
        CacheFolder = SavedCache;
        std::filesystem::remove_all(Root);
    }
    // Starts with an empty step list, so the expectations cover this run alone.
    void RunBothStages()
    {
        Steps.clear();
        InitCommonResources();
        InitRenderResources();
    }
};

TEST_F(CommonResources, FirstStartBuildsBothGeneratedPacksAndTheNextBuildsNothing)
{
    RunBothStages();
    // Steps 3 and 12 belong to building the two generated packs; they are missing from the second
    // run below.
    EXPECT_EQ(Steps, (std::vector<int32_t>{0, 2, 3, 4, 8, 9, 11, 12, 13}));
    EXPECT_TRUE(RenderResourcesReady);
    // The literal must follow SyntheticTexturePackVersion when that is raised.
    EXPECT_TRUE(CheckResourcePack(Common / SyntheticTexturePackName, 5));
    EXPECT_TRUE(CheckResourcePack(Common / BackdropTerrainPackName, 1));
    // What the stages loaded.
    EXPECT_NE(ShaderTerrainVertex.find("void main()\r\n"), std::string::npos);
    EXPECT_FALSE(ShaderMonoFragment.empty());
    // ASSERT stops the test here, as the next check reads through one of these pointers.
    for (const auto& block : VideoCompressOptions)
        ASSERT_TRUE(block && block->DataSize() == 64);
    // Byte 4 of a block holds its quality.
    EXPECT_EQ(VideoCompressOptions[7]->Memory()[4], 7);
    ASSERT_TRUE(MeshUnitBox && MeshUnitSphere && MeshUnitSphereLines);
    for (const auto& lamp : LampModels) {
        ASSERT_TRUE(lamp);
        EXPECT_GE(lamp->MeshCount, 1);
    }
    EXPECT_GT(LampModels[0]->MeshCount, LampModels[2]->MeshCount);
    EXPECT_EQ(LampModels[0]->MapCount, 2);
    EXPECT_EQ(RoadLinePatterns.size(), 5u);
    EXPECT_EQ(vcPolygonPatternCount, 0);  // the engine's list served only as the parsing area
    EXPECT_GT(TexSun->Id, 0);
    // TexPlanet is a second pointer to the moon's object, not a texture of its own.
    EXPECT_EQ(TexPlanet, TexMoon.get());
    // The detail texture shares the engine texture and differs in its scale, so the same image can
    // be laid at two sizes.
    EXPECT_EQ(TexDirt2Detail->Id, TexDirt2->Id);
    EXPECT_DOUBLE_EQ(TexDirt2Detail->Scale, 0.05);
    EXPECT_DOUBLE_EQ(TexRoadMetal1->Scale, 0.5);
    EXPECT_EQ(RoadLineTextures[1].JoinRound.Texture.Width, 64);
    EXPECT_EQ(RoadLineTextures[0].Line.Texture.Height, 512);
    EXPECT_EQ(RoadLineTextures[0].JoinRound.Texture.ImageSizeX, 32);
    // The road passes find the textures by their names in the packs, each
    // with its own scale.
    const std::pair<const char*, const TT3dTexture*> named[] = {
        {"Road\\Asphalt1.bmp", TexRoadAsphalt1.get()}, {"Road\\Damage.bmp", TexRoadDamage.get()},
        {"Road\\Metal1.bmp", TexRoadMetal1.get()},     {"Road\\Arrow.bmp", TexRoadArrow.get()},
        {"Terrain\\Dirt1.bmp", TexDirt1.get()},        {"Misc\\TestGrid.bmp", TexTestGrid.get()}};
    for (const auto& [name, texture] : named) {
        ASSERT_NE(texture, nullptr) << name;
        // The lookup must return the very object the global holds, not an equal one.
        EXPECT_EQ(ResourceTexture(name), texture) << name;
        EXPECT_GT(ResourceTexture(name)->Id, 0) << name;
    }
    EXPECT_DOUBLE_EQ(ResourceTexture("Road\\Asphalt1.bmp")->Scale, 0.02);
    // An unknown or empty name gives null, not an exception.
    EXPECT_EQ(ResourceTexture("Road\\NoSuch.bmp"), nullptr);
    EXPECT_EQ(ResourceTexture(""), nullptr);
    ASSERT_TRUE(BackdropTerrain);
    EXPECT_EQ(BackdropTerrain->Size, 513);
    EXPECT_DOUBLE_EQ(BackdropTerrain->RayRange, 8192);

    FreeRenderResources();
    FreeCommonResources();
    EXPECT_FALSE(RenderResourcesReady);
    EXPECT_EQ(ResourceTexture("Road\\Asphalt1.bmp"), nullptr) << "freed with the resources";
    // The images hold random details, so a rebuild would almost surely change the bytes. Equal
    // files therefore show that the second start kept the pack.
    const auto d1 = FileBytes(Common / SyntheticTexturePackName);
    RunBothStages();
    EXPECT_EQ(Steps, (std::vector<int32_t>{0, 2, 4, 8, 9, 11, 13}));
    EXPECT_EQ(FileBytes(Common / SyntheticTexturePackName), d1);
}

// The editor stage after the common one makes the panels' and the gadgets'
// icons; rendering then needs no common stage; the exit frees the icons and
// a later editor stage makes them again.
// Lamp models whose meshes have no key-frame nodes read as models without
// objects, and a road placed lamps without anything to draw: every level is
// one object over all its meshes, standing 8 m tall in centimetres, and the
// road models find it by its file name.
TEST_F(CommonResources, EveryLampLevelIsOneObjectOverAllItsMeshesThatRoadModelsFindByName)
{
    EXPECT_EQ(ResourceModel("Lamp1-L0.3ds"), nullptr);  // nothing loaded yet
    RunBothStages();
    // The number of meshes at levels 0, 1 and 2.
    const int32_t meshes[3] = {3, 2, 1};
    for (int32_t level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const TFile3ds& model = *LampModels[size_t(level)];
        ASSERT_EQ(model.MeshCount, meshes[level]);
        ASSERT_EQ(model.ObjectCount, 1);
        TNode3ds* lamp = model.Objects[0];
        // The root has no mesh itself; the meshes hang below it as children, which lets one object
        // stand for the whole lamp.
        EXPECT_EQ(lamp->Mesh, nullptr);
        EXPECT_EQ(int32_t(lamp->Children.size()), meshes[level]);
        // Twelve faces a mesh, summed over the children: 36, 24 and 12.
        EXPECT_EQ(lamp->FaceCount, 12 * meshes[level]);
        EXPECT_NEAR(lamp->BoundingBox[1].C1.Y, 0, 1e-3);
        EXPECT_NEAR(lamp->BoundingBox[1].C2.Y, 800, 1e-3);
        // The lookup gives the root node inside the model, not the model file.
        EXPECT_EQ(ResourceModel("Lamp1-L" + std::to_string(level) + ".3ds"), lamp);
    }
    EXPECT_EQ(ResourceModel("Lamp1-L3.3ds"), nullptr);
    EXPECT_EQ(ResourceModel("Car.3ds"), nullptr);
    FreeRenderResources();
    FreeCommonResources();
    EXPECT_EQ(ResourceModel("Lamp1-L0.3ds"), nullptr);
}

TEST_F(CommonResources, TheEditorStageMakesThePanelAndGadgetIconsAndTheExitFreesThem)
{
    // Drops icons that an earlier test in the same process may have made, so the check below
    // proves that this stage made them.
    FinalizeViewIcons();
    InitCommonResources();
    // The common stage has reported steps too; only those of the editor stage are wanted.
    Steps.clear();
    InitEditorResources();
    EXPECT_EQ(Steps, (std::vector<int32_t>{8}));
    EXPECT_TRUE(EditorResourcesReady);
    EXPECT_FALSE(RenderResourcesReady);
    ASSERT_TRUE(ViewIconsInitialized());
    EXPECT_TRUE(Gui2Icons[giGrid] && Gui2Icons[giGrid]->LineCount > 0);
    EXPECT_TRUE(Gui3Icons[icClose].Outline && Gui3Icons[icClose].Outline->LineCount > 0);
    Steps.clear();
    InitRenderResources();
    // Step 8 is reported again although the editor stage ran it. Step 12 appears because no
    // backdrop pack exists yet in this test's folder.
    EXPECT_EQ(Steps, (std::vector<int32_t>{8, 9, 11, 12, 13}));
    FreeEditorResources();
    EXPECT_FALSE(EditorResourcesReady);
    EXPECT_FALSE(ViewIconsInitialized());
    EXPECT_FALSE(Gui2Icons[giGrid]);
    EXPECT_FALSE(Gui3Icons[icClose].Outline);
    EXPECT_TRUE(RenderResourcesReady);  // the rendering resources stay
    // Leaves both stages ready, so TearDown frees both.
    InitEditorResources();
    EXPECT_TRUE(Gui2Icons[giGrid] && Gui3Icons[icClose].Outline);
}

TEST_F(CommonResources, GeneratedPacksOfAnotherVersionAreRebuilt)
{
    // One version is below the expected 5 and the other above the expected 1: any difference leads
    // to a rebuild, not just an older pack.
    WriteEmptyPack(Common / SyntheticTexturePackName, 4);
    WriteEmptyPack(Common / BackdropTerrainPackName, 2);
    RunBothStages();
    EXPECT_EQ(Steps, (std::vector<int32_t>{0, 2, 3, 4, 8, 9, 11, 12, 13}));
    TResourceStream d1(Common / SyntheticTexturePackName, TFileMode::fmRead);
    EXPECT_EQ(d1.Version, 5);
    // One entry for each name in SyntheticTextureNames.
    EXPECT_EQ(d1.GetFiles().size(), 18u);
    TResourceStream d2(Common / BackdropTerrainPackName, TFileMode::fmRead);
    EXPECT_EQ(d2.Version, 1);
    // Must hold before the two entries are indexed.
    ASSERT_EQ(d2.GetFiles().size(), 2u);
    EXPECT_EQ(d2.GetFiles()[0].Name, "Terrain1.dtd");
    EXPECT_EQ(d2.GetFiles()[1].Name, "Terrain1.dtp");
}

TEST_F(CommonResources, AFailedBuildLeavesTheOldPackAndTheStageRunsAgain)
{
    WriteEmptyPack(Common / SyntheticTexturePackName, 4);
    const auto old = FileBytes(Common / SyntheticTexturePackName);
    // Replaces the fixture's recorder. Step 3 is reported only when the synthetic pack has to be
    // built, which the version 4 file ensures, so the exception interrupts that build.
    OnResourceProgress = [](int32_t Index, const std::string&) {
        if (Index == 3)
            throw EVialtroError("stopped");
    };
    EXPECT_THROW(InitCommonResources(), EVialtroError);
    EXPECT_EQ(FileBytes(Common / SyntheticTexturePackName), old);
    // The stages also run without a handler.
    OnResourceProgress = nullptr;
    InitCommonResources();
    EXPECT_TRUE(CheckResourcePack(Common / SyntheticTexturePackName, 5));
}

TEST_F(CommonResources, StaticPacksThatFailTheirCheckFailTheStageAndStayUntouched)
{
    // Missing: step 1 and the missing file.
    std::filesystem::remove(Common / CommonDataPackName);
    // Written out instead of EXPECT_THROW because the message is checked too.
    try {
        InitCommonResources();
        FAIL() << "no exception";
    } catch (const EVialtroError& e) {
        EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos) << e.what();
    }
    // Step 1 reports the failed check, and nothing is reported after it.
    EXPECT_EQ(Steps, (std::vector<int32_t>{0, 1}));
    // A static pack is not generated as a replacement; the stage just fails.
    EXPECT_FALSE(std::filesystem::exists(Common / CommonDataPackName));
    // A wrong version of the static textures: step 7, the file kept.
    Steps.clear();
    {
        // Puts the common pack back, so the stage passes it and reaches the static textures.
        TResourceStream s1(Common / CommonDataPackName, TFileMode::fmWrite);
        s1.Version = 1;
        StoreCommonDataEntries(s1);
        s1.Close();
    }
    WriteEmptyPack(Common / StaticTexturePackName, 2);
    const auto s2 = FileBytes(Common / StaticTexturePackName);
    EXPECT_THROW(InitCommonResources(), EVialtroError);
    // Only the last step matters here, as earlier ones were reported on the way.
    EXPECT_EQ(Steps.back(), 7);
    EXPECT_EQ(FileBytes(Common / StaticTexturePackName), s2);
    // A file named like a pack without its signature: the pack's error.
    std::ofstream(Common / CommonDataPackName, std::ios::binary) << "not a pack at all";
    // The unnamed stream above closes at the end of its statement, so the text is on disk by now.
    // This is the error class of the stream, raised before any version can be compared.
    EXPECT_THROW(InitCommonResources(), EResourceStreamError);
}

TEST_F(CommonResources, AMissingEntryFailsTheRenderingStageWhichRunsAgainLater)
{
    // The common stage checks the full pack first. It is then swapped for an empty one with the
    // right version, so the fault shows only when an entry is loaded.
    InitCommonResources();
    {
        TResourceStream s2(Common / StaticTexturePackName, TFileMode::fmWrite);
        s2.Version = 1;
        s2.Close();
    }
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    // Other textures may already be in the shared manager, so the tests compare with this count
    // and not with zero.
    const size_t before = textures.Textures.size();
    try {
        InitRenderResources();
        FAIL() << "no exception";
    } catch (const EVialtroError& e) {
        EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(RenderResourcesReady);
    EXPECT_EQ(textures.Textures.size(), before);  // what was loaded went again
    // The gamma must return to 1 even after a failure, or later textures would be changed by it.
    EXPECT_DOUBLE_EQ(textures.SurfaceGamma, 1);
    EXPECT_FALSE(TexSun);
}

TEST_F(CommonResources, StaticTexturesGetGamma18AndTheMoonIsFreedOnce)
{
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    const size_t before = textures.Textures.size();
    RunBothStages();
    EXPECT_DOUBLE_EQ(textures.SurfaceGamma, 1);
    // The stored moon is the image with gamma 1 / 1.8; the sun is unchanged.
    auto moon = CreateStaticTexture("Sky\\Moon.bmp");
    // Repeats on a fresh image what loading does to static textures, to get the expected pixel.
    moon->ApplyGamma(1 / 1.8);
    auto stored = textures.GetTexture(TexMoon->Id)->GetSurface();
    EXPECT_EQ(stored->GetPixel(10, 20), moon->GetPixel(10, 20));
    // The sun has no random part, so a newly made image can be compared with the stored one. At
    // its centre the grey is about 0.86, where a gamma would show.
    auto sun = CreateSyntheticTexture("Sky\\Sun.bmp");
    EXPECT_EQ(textures.GetTexture(TexSun->Id)->GetSurface()->GetPixel(64, 64), sun->GetPixel(64, 64));
    FreeRenderResources();
    // The moon has two pointers but one texture; the count matches only if it is released exactly
    // once.
    EXPECT_EQ(textures.Textures.size(), before);
    EXPECT_EQ(TexPlanet, nullptr);
    EXPECT_FALSE(TexMoon);
}

TEST(StaticPackContent, ShaderTextsCompileAndLinkAsPrograms)
{
    std::unique_ptr<vcTOffScreen> context;
    try {
        // Without an off-screen context the test is skipped, not failed.
        context = std::make_unique<vcTOffScreen>(8, 8, 32, 24, 8, 0, false);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen OpenGL: " << e.what();
    }
    vcSetContext(context.get());
    // Returns the shader even if it did not compile, so the remaining texts are still tested and
    // the log is printed.
    auto compile = [](GLenum Kind, const std::string& Text) {
        const GLuint shader = vcGL.glCreateShader(Kind);
        const char* source = Text.c_str();
        // A null length array means the text ends at its zero byte. OpenGL copies it, so the
        // pointer need not outlive the call.
        vcGL.glShaderSource(shader, 1, &source, nullptr);
        vcGL.glCompileShader(shader);
        GLint ok = 0;
        vcGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        char log[1024] = {};
        vcGL.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        EXPECT_EQ(ok, GL_TRUE) << log;
        return shader;
    };
    // Deleting the program detaches its shaders but does not delete them; that happens at the end
    // of the test.
    auto link = [](std::initializer_list<GLuint> Shaders) {
        const GLuint program = vcGL.glCreateProgram();
        for (GLuint s : Shaders)
            vcGL.glAttachShader(program, s);
        vcGL.glLinkProgram(program);
        GLint ok = 0;
        vcGL.glGetProgramiv(program, GL_LINK_STATUS, &ok);
        EXPECT_EQ(ok, GL_TRUE);
        vcGL.glDeleteProgram(program);
    };
    const GLuint v = compile(GL_VERTEX_SHADER, StaticShaderText(0));
    const GLuint f = compile(GL_FRAGMENT_SHADER, StaticShaderText(1));
    const GLuint m = compile(GL_FRAGMENT_SHADER, StaticShaderText(2));
    link({v, f});
    // Links without a vertex shader, which leaves the vertex work to OpenGL's fixed pipeline.
    link({m});
    for (GLuint s : {v, f, m})
        vcGL.glDeleteShader(s);
    // The context is released before its owner is destroyed at the end of the scope.
    vcSetContext(nullptr);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// The packs that the build writes into the development installation.
TEST(DeliveredPacks, TheBuildWritesBothStaticPacksAtVersion1WithTheSlidesKept)
{
    // The pack paths are macros, set when the tests are built.
    TResourceStream s1(VIALTRO_COMMON_DATA_PACK, TFileMode::fmRead);
    EXPECT_EQ(s1.Version, 1);
    bool lamp = false, slide = false;
    for (const auto& e : s1.GetFiles()) {
        lamp = lamp || e.Name == "T3d\\Objects\\Lamp1-L2.3ds";
        // True for a name that does not start with T3d\, so one entry outside the 3D data is
        // enough to show that the slides were kept.
        slide = slide || e.Name.rfind("T3d\\", 0) != 0;
    }
    EXPECT_TRUE(lamp);
    EXPECT_TRUE(slide);
    TResourceStream s2(VIALTRO_STATIC_TEXTURE_PACK, TFileMode::fmRead);
    EXPECT_EQ(s2.Version, 1);
    EXPECT_EQ(s2.GetFiles().size(), 22u);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(GeneratedPacks, AResourcesFolderThatCannotBeWrittenSendsThemToTheCache)
{
    const TPath savedCommon = CommonResourcesFolder, savedCache = CacheFolder;
    (void)TranslateText("Ανάγνωση κοινών δεδομένων");
    const std::filesystem::path cache =
        std::filesystem::path(::testing::TempDir()) / ("generated_packs_cache_" + std::to_string(::getpid()));
    // A folder whose parent does not exist, so writing there is expected to fail.
    CommonResourcesFolder = "/nonexistent-vialtro-folder/Common";
    CacheFolder = cache;
    EXPECT_EQ(GeneratedPackPath(SyntheticTexturePackName, 5), cache / SyntheticTexturePackName);
    // The test has not made the cache folder; the call above must have created it.
    EXPECT_TRUE(std::filesystem::is_directory(cache));
    CommonResourcesFolder = cache;
    EXPECT_EQ(GeneratedPackPath(SyntheticTexturePackName, 5), cache / SyntheticTexturePackName);
    // Removed while the paths still point to it; the saved folders are restored afterwards.
    std::filesystem::remove_all(cache);
    CommonResourcesFolder = savedCommon;
    CacheFolder = savedCache;
}

TEST(GeneratedPacks, TheBackdropTerrainReadBackHasTheGeneratedHeights)
{
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("backdrop_" + std::to_string(::getpid()) + ".dat");
    auto generated = GenerateBackdropTerrain();
    EXPECT_EQ(generated->Size, 513);
    EXPECT_TRUE(generated->Tiling);
    EXPECT_DOUBLE_EQ(generated->VerticalScale, 512);
    double highest = 0;
    // Every eighth vertex in both directions, 65 by 65, including the last row and column at 512.
    for (int32_t i = 0; i < 513; i += 8)
        for (int32_t j = 0; j < 513; j += 8)
            highest = std::max(highest, generated->Vertex(i, j).Height);
    EXPECT_GT(highest, 0);
    // Heights are fractions from 0 to 1; VerticalScale is kept apart from them.
    EXPECT_LE(highest, 1);
    BuildBackdropTerrainPack(file);
    auto read = ReadBackdropTerrain(file);
    // The file goes before the comparison, so the terrain read must not depend on it any more.
    std::filesystem::remove(file);
    ASSERT_EQ(read->Size, 513);
    // A sparse sample is compared. The tolerance is one step of a 16-bit number over the range 0
    // to 1.
    for (int32_t i = 0; i < 513; i += 37)
        for (int32_t j = 0; j < 513; j += 41)
            EXPECT_NEAR(read->Vertex(i, j).Height, generated->Vertex(i, j).Height, 1.0 / 65535);  // stored in 16 bits
    EXPECT_DOUBLE_EQ(read->RayRange, 8192);
    EXPECT_TRUE(read->Usable());
}

}  // namespace
}  // namespace vialtro
