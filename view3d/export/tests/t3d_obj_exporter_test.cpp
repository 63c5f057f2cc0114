// The OBJ and MTL files of a 3D object: their bytes, the material
// switches and global indices across road models and stripes, the bitmaps
// beside them, and an outside reader (assimp) loading the model back.
#include "view3d/export/t3d_obj_exporter.h"

#include "core/file_error_text.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "export_test_support.h"
#include "model_fixture.h"
#include "obj_read_back.h"
#include "view3d/export/export_file.h"

#include <gtest/gtest.h>

#include <cerrno>


namespace vialtro {
namespace {

using namespace exporttest;

std::vector<std::string> LinesOf(const std::string& Bytes)
{
    std::vector<std::string> out;
    size_t p = 0;
    while (p < Bytes.size()) {
        const size_t e = Bytes.find("\r\n", p);
        if (e == std::string::npos)
            break;
        out.push_back(Bytes.substr(p, e - p));
        p = e + 2;
    }
    return out;
}

// The normals as the scene holds them after its rendering mode built them:
// pointing away from the side they light (down for ground and road).
void SceneNormals(ModelFixture& F)
{
    for (auto& s : F.Terrain->TriangleShading)
        s.NormalsR.fill(TVector3pack(0, -1, 0));
    for (TCSectionList* L : {F.Road1.get(), F.Road2.get()})
        for (TCSectionTriangle& t : L->CSectionTriangles)
            for (auto& n : t.NormalsR)
                n = {{{0, -1, 0}}};
}

TEST(T3dObj, TheObjectGivesTheCommittedObjMtlAndBitmaps)
{
    testing::TempFolder Folder;
    ModelFixture F;
    SceneNormals(F);
    TT3dOBJExporter x(F.Tex());
    x.ExportT3dObject(F.Object(true), Folder.Path / "object.obj");
    ExpectGolden(Folder.Path / "object.obj", "object.obj");
    ExpectGolden(Folder.Path / "object.mtl", "object.mtl");
    for (const char* b : TT3dOBJExporter::BitmapNames)
        EXPECT_TRUE(std::filesystem::exists(Folder.Path / b)) << b;
    std::string out;
    ASSERT_EQ(RunCommand("identify -format '%m %w %h\\n' '" + (Folder.Path / "stripe.bmp").string() + "'", out,
                         Folder.Path),
              0)
        << out;
    EXPECT_EQ(out, "BMP3 2 2\n");
    // 4 terrain + 6 + 4 road + 3 x 3 stripe vertices.
    EXPECT_EQ(x.VertexCount, 23);
    EXPECT_EQ(x.TexCoordCount, 6 + 9 + 6 + 9);
    EXPECT_EQ(x.NormalCount, 6 + 9 + 6 + 9);
}

TEST(T3dObj, MaterialsSwitchWithTheTextureAndIndicesRunOnAcrossModelsAndStripes)
{
    testing::TempFolder Folder;
    ModelFixture F;
    SceneNormals(F);
    TT3dOBJExporter x(F.Tex());
    x.ExportT3dObject(F.Object(true), Folder.Path / "object.obj");
    const auto lines = LinesOf(ReadBytes(Folder.Path / "object.obj"));
    std::vector<std::string> materials, faces;
    for (const auto& l : lines) {
        if (l.rfind("usemtl ", 0) == 0)
            materials.push_back(l.substr(7));
        if (l.rfind("f ", 0) == 0)
            faces.push_back(l);
    }
    EXPECT_EQ(materials, (std::vector<std::string>{"grass", "asphalt", "asphalt", "dirt", "asphalt", "stripe_w",
                                                   "stripe_y", "rdirt1"}));
    ASSERT_EQ(faces.size(), 2u + 3 + 2 + 2 + 1);
    // Corners in the order that faces them up in the file's frame (the
    // scene's corners, whose frame has north where the file has south, run
    // the other way there); each corner's texture and normal with it.
    EXPECT_EQ(faces[0], "f 1/1/1 2/2/2 3/3/3");
    EXPECT_EQ(faces[2], "f 5/7/7 6/8/8 8/9/9");
    // The stripes: their normals up.
    EXPECT_EQ(faces[5], "f 11/16/16 12/17/17 13/18/18");
    EXPECT_EQ(faces[6], "f 14/19/19 15/20/20 16/21/21");
    // The second model's first vertex follows the first model's stripes.
    EXPECT_EQ(faces[7], "f 17/22/22 18/23/23 20/24/24");
    EXPECT_EQ(faces[9], "f 21/28/28 22/29/29 23/30/30");
    // Every number has 2 decimals.
    for (const auto& l : lines)
        if (l.rfind("v", 0) == 0) {
            for (size_t p = l.find('.'); p != std::string::npos; p = l.find('.', p + 1))
                EXPECT_TRUE(p + 3 == l.size() || l[p + 3] == ' ') << l;
        }
}

TEST(T3dObj, WithoutRoadsOnlyTheTerrainIsWrittenAndTheFullMtlStill)
{
    testing::TempFolder Folder;
    ModelFixture F;
    TT3dOBJExporter x(F.Tex());
    x.ExportT3dObject(F.Object(false), Folder.Path / "t.obj");
    const std::string b = ReadBytes(Folder.Path / "t.obj");
    EXPECT_EQ(b.find("g road"), std::string::npos);
    EXPECT_EQ(ReadBytes(Folder.Path / "t.mtl"), ReadBytes(DataDir() / "object.mtl"));
    // No terrain at all: the header, the empty terrain group, no faces.
    TT3dExportObject none{nullptr, false, {}, nullptr, {}, {}};
    x.ExportT3dObject(none, Folder.Path / "n.obj");
    EXPECT_EQ(ReadBytes(Folder.Path / "n.obj"),
              "# Kestomar Vialtro\r\n\r\nmtllib n.mtl\r\n"
              "# Origin (0, 0, 0) at E 0.00, N 0.00, H 0.00; x east, y up, z south\r\n"
              "# Terrain\r\ng terrain\r\nusemtl grass\r\n\r\n\r\n\r\n");
}

TEST(T3dObj, AFailedExportNamesTheFileAndWhatWasWritten)
{
    testing::TempFolder Folder;
    ModelFixture F;
    TT3dOBJExporter x(F.Tex());
    std::filesystem::create_directory(Folder.Path / "object.obj");  // the OBJ cannot be made
    try {
        x.ExportT3dObject(F.Object(true), Folder.Path / "object.obj");
        FAIL() << "no error";
    } catch (const EExportError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find((Folder.Path / "object.obj").string()), std::string::npos) << m;
        // The reason from the program's table, not the system's words, and
        // the files already written, in the interface's language.
        EXPECT_NE(m.find(FileErrorReason(EISDIR)), std::string::npos) << m;
        std::string written = TranslateTextFmt("(Γράφτηκαν: %s)", {(Folder.Path / "object.mtl").string()});
        written.pop_back();  // the first of the files written
        EXPECT_NE(m.find(written), std::string::npos) << m;
    }
    // A texture the manager does not hold.
    TT3dObjTextures t = F.Tex();
    TT3dTexture missing;
    missing.Id = 999;
    t.Textures[5] = &missing;
    TT3dOBJExporter y(t);
    EXPECT_THROW(y.ExportT3dObject(F.Object(false), Folder.Path / "b.obj"), EExportError);
}

// A face whose corners meet in one place as the file writes them (to the
// centimetre) has no area: it is left out, and the reader sees triangles
// only; a stripe's entries past its live counts are never written.
TEST(T3dObj, FacesWithoutAreaAndStaleStripeEntriesAreLeftOut)
{
    testing::TempFolder Folder;
    ModelFixture F;
    // Terrain point 2 three millimetres from point 1: triangle (0, 1, 2)
    // collapses, (0, 2, 3) keeps its area.
    F.Terrain->T3dVertices[2] = F.Terrain->T3dVertices[1];
    F.Terrain->T3dVertices[2].Pos[0] += 0.003;
    TT3dOBJExporter x(F.Tex());
    x.ExportT3dObject(F.Object(true), Folder.Path / "object.obj");
    const auto lines = LinesOf(ReadBytes(Folder.Path / "object.obj"));
    size_t faces = 0;
    for (const auto& l : lines)
        faces += l.rfind("f ", 0) == 0;
    EXPECT_EQ(faces, 9u);
    EXPECT_EQ(x.VertexCount, 23) << "stale stripe vertices written";
    std::string out;
    ASSERT_EQ(RunCommand("assimp info '" + (Folder.Path / "object.obj").string() + "'", out, Folder.Path), 0) << out;
    EXPECT_NE(out.find("Primitive Types:    triangles\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Faces:              9\n"), std::string::npos) << out;
}

TEST(T3dObj, AnOutsideReaderLoadsTheMeshesFacesAndMaterials)
{
    testing::TempFolder Folder;
    ModelFixture F;
    TT3dOBJExporter x(F.Tex());
    x.ExportT3dObject(F.Object(true), Folder.Path / "object.obj");
    ASSERT_TRUE(HaveCommand("assimp")) << "assimp (assimp-utils) is missing";
    std::string out;
    ASSERT_EQ(RunCommand("assimp info '" + (Folder.Path / "object.obj").string() + "'", out, Folder.Path), 0) << out;
    EXPECT_NE(out.find("Faces:              10"), std::string::npos) << out;
    EXPECT_NE(out.find("'stripe_y'"), std::string::npos) << out;
    EXPECT_NE(out.find("'rdirt1'"), std::string::npos) << out;
}

// As assimp reads the file: a right-handed model, y up, x east and z
// south (not the scene's mirror image with north in z), every face wound
// counter-clockwise towards its normals and the ground facing up, whether
// the scene has its rendering normals, none at all (its design mode), or a
// triangle whose corners run the other way; the box is the terrain's, in
// the frame whose origin the file's comment names.
TEST(T3dObj, EveryFaceWindsTowardsItsNormalsInARightHandedModelAsAssimpReadsIt)
{
    ASSERT_TRUE(HaveCommand("assimp")) << "assimp (assimp-utils) is missing";
    enum { Rendering, Design, Reversed };
    for (int c : {Rendering, Design, Reversed}) {
        SCOPED_TRACE(c);
        testing::TempFolder Folder;
        ModelFixture F;
        SceneNormals(F);
        if (c == Design)
            for (auto& sh : F.Terrain->TriangleShading)
                sh.NormalsR.fill(TVector3pack(0, 0, 0));
        if (c == Reversed)
            std::swap(F.Terrain->TriangleList[1].Points[1], F.Terrain->TriangleList[1].Points[2]);
        TT3dExportObject o = F.Object(true);
        o.OriginE = 1000, o.OriginN = 2000, o.OriginH = 50;
        TT3dOBJExporter x(F.Tex());
        x.ExportT3dObject(o, Folder.Path / "object.obj");
        EXPECT_NE(ReadBytes(Folder.Path / "object.obj").find("# Origin (0, 0, 0) at E 1000.00, N 2000.00, H 50.00"),
                  std::string::npos);
        const TObjReadBack back = ReadObjWithAssimp(Folder.Path / "object.obj", Folder.Path);
        ASSERT_TRUE(back.Ran) << back.Output;
        ASSERT_TRUE(back.Meshes.count("terrain")) << back.Output;
        int faces = 0;
        for (const auto& [name, m] : back.Meshes) {
            faces += m.Faces;
            EXPECT_EQ(m.NormalsBehind, 0) << name << "\n" << back.Output;
            EXPECT_EQ(m.FacingDown, 0) << name << "\n" << back.Output;
        }
        EXPECT_EQ(faces, 10) << back.Output;
        // The terrain's points, east 1000 .. 1010, north 2000 .. 2010,
        // height 50 .. 52.5: x = east, y = height, z = -north.
        const TObjMesh& t = back.Meshes.at("terrain");
        EXPECT_NEAR(t.Min[0], 0, 1e-6);
        EXPECT_NEAR(t.Max[0], 10, 1e-6);
        EXPECT_NEAR(t.Min[1], 0, 1e-6);
        EXPECT_NEAR(t.Max[1], 2.5, 1e-6);
        EXPECT_NEAR(t.Min[2], -10, 1e-6);
        EXPECT_NEAR(t.Max[2], 0, 1e-6);
        EXPECT_EQ(t.Normals, 6);
    }
}

}  // namespace
}  // namespace vialtro
