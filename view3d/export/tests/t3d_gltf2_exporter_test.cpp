// The glTF 2.0 model of a 3D object: the document and buffer bytes, the
// axis and corner conversions, the interleaved index views, the meshes
// listed without roads, the escaped buffer name, and outside checks of
// the buffer layout (a Python check of every accessor, assimp, pngcheck).
#include "view3d/export/t3d_gltf2_exporter.h"

#include "core/file_error_text.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "export_test_support.h"
#include "model_fixture.h"
#include "view3d/export/export_file.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vialtro {
namespace {

using namespace exporttest;

TT3dGltfLight Light()
{
    TT3dGltfLight l;
    l.Direction = {{{0.5, -0.75, 0.25}}};
    l.Color = {{{1, 0.9, 0.8}}};
    l.Ambient = 0.3;
    l.Diffuse1 = 0.7;
    return l;
}

// The python check of a written model: buffer length, every accessor
// inside its view, indices below the vertex count, min and max equal to
// the positions.
const char* const CheckScript = R"PY(
import json, struct, sys, os
g = json.load(open(sys.argv[1], encoding='utf-8'))
folder = os.path.dirname(sys.argv[1])
buf = g['buffers'][0]
data = open(os.path.join(folder, buf['uri']), 'rb').read()
assert buf['byteLength'] == len(data), ('byteLength', buf['byteLength'], len(data))
sizes = {'SCALAR': 1, 'VEC2': 2, 'VEC3': 3, 'VEC4': 4}
for m in g['meshes']:
    for p in m['primitives']:
        count = g['accessors'][p['attributes']['POSITION']]['count']
        for a in list(p['attributes'].values()) + [p['indices']]:
            acc = g['accessors'][a]
            view = g['bufferViews'][acc['bufferView']]
            assert view['byteOffset'] % 4 == 0
            assert view['byteOffset'] + view['byteLength'] <= len(data)
            need = acc['count'] * sizes[acc['type']] * 4
            assert need <= view['byteLength'], (a, need, view['byteLength'])
        acc = g['accessors'][p['indices']]
        view = g['bufferViews'][acc['bufferView']]
        idx = struct.unpack_from('<%dI' % acc['count'], data, view['byteOffset'])
        assert max(idx) < count, ('index', max(idx), count)
        pos = g['accessors'][p['attributes']['POSITION']]
        view = g['bufferViews'][pos['bufferView']]
        v = struct.unpack_from('<%df' % (3 * pos['count']), data, view['byteOffset'])
        for k in range(3):
            lo = min(v[k::3]); hi = max(v[k::3])
            assert abs(lo - pos['min'][k]) <= 1e-6 * max(1, abs(lo)), ('min', k, lo, pos['min'][k])
            assert abs(hi - pos['max'][k]) <= 1e-6 * max(1, abs(hi)), ('max', k, hi, pos['max'][k])
print('ok', len(g['meshes']), sum(len(m['primitives']) for m in g['meshes']), len(data))
)PY";

TEST(T3dGltf, TheObjectGivesTheCommittedDocumentAndBuffer)
{
    testing::TempFolder Folder;
    ModelFixture F;
    TT3dGLTF2Exporter x(F.GltfTex());
    const TT3dExportObject o = F.Object(true);
    x.ExportT3dObject(&o, Light(), Folder.Path / "model.gltf");
    ExpectGolden(Folder.Path / "model.gltf", "model.gltf");
    ExpectGolden(Folder.Path / "model.bin", "model.bin");
    EXPECT_EQ(x.FBinSize, int64_t(std::filesystem::file_size(Folder.Path / "model.bin")));
}

TEST(T3dGltf, AxesCornersAndMergesFollowTheGltfFrame)
{
    ModelFixture F;
    TT3dGLTF2Exporter x(F.GltfTex());
    const TT3dExportObject o = F.Object(true);
    testing::TempFolder Folder;
    x.ExportT3dObject(&o, Light(), Folder.Path / "m.gltf");
    // Terrain: 4 points, point 0 twice for its two blend weights.
    EXPECT_EQ(x.FTerrain.VertexCount(), 5);
    EXPECT_EQ(x.FTerrain.GetIndices(0), (TUInt32Array{0, 1, 2, 3, 4, 1}));
    // Corner p2 of the first triangle, point 2 = local (10, 2.5, 10): z negated.
    EXPECT_EQ(x.FTerrain.Positions()[3], 10.0f);
    EXPECT_EQ(x.FTerrain.Positions()[4], 2.5f);
    EXPECT_EQ(x.FTerrain.Positions()[5], -10.0f);
    // Normals (0, 1, 0) become (0, -1, 0).
    EXPECT_EQ(x.FTerrain.Normals()[1], -1.0f);
    EXPECT_EQ(x.FTerrain.MinPos().Z, -10);
    EXPECT_EQ(x.FTerrain.MaxPos().Z, 0);
    // Roads: asphalt slot 1, dirt slot 2, road dirt slot 3; corners (c, a, b).
    EXPECT_EQ(x.FRoad.GetIndices(1).size(), 6u);
    EXPECT_EQ(x.FRoad.GetIndices(2).size(), 3u);
    EXPECT_EQ(x.FRoad.GetIndices(3).size(), 6u);
    EXPECT_EQ(x.FRoad.Positions()[2], -5.0f) << "vertex c = 3 of the first road triangle lies 5 m north";
    EXPECT_EQ(x.FRoad.Colors()[0], 1.0f) << "corner c carries intensity 1.0";
    EXPECT_EQ(x.FStripes.GetIndices(5).size(), 9u);
    EXPECT_EQ(TT3dGLTF2Exporter::RoadMaterialIndex(""), 1);
    EXPECT_EQ(TT3dGLTF2Exporter::RoadMaterialIndex("Road\\Cement1.bmp"), 1);
    EXPECT_EQ(TT3dGLTF2Exporter::RoadMaterialIndex("Road\\Dirt5.bmp"), 4);
    // Index views interleave the meshes by slot: terrain 0, road 1, road 2,
    // road 3, stripes 5, after the 13 attribute views.
    EXPECT_EQ(x.FTerrainSlices.Indices[0].Count, 6);
    EXPECT_LT(x.FTerrainSlices.Indices[5].Offset, 0);
    EXPECT_LT(x.FRoadSlices.TexWeight.Offset, 0);
    const std::string doc = ReadBytes(Folder.Path / "m.gltf");
    EXPECT_NE(doc.find("\"indices\": 13, \"mode\": 4, \"material\": 0"), std::string::npos);
    EXPECT_NE(doc.find("\"indices\": 14, \"mode\": 4, \"material\": 1"), std::string::npos);
    EXPECT_NE(doc.find("\"indices\": 17, \"mode\": 4, \"material\": 5"), std::string::npos);
    EXPECT_NE(doc.find("\"_TEXWEIGHTS\": 4"), std::string::npos);
    EXPECT_NE(doc.find("\"lightPos2\": [0.500000, 0.750000, 0.250000, 0.000000]"), std::string::npos);
}

TEST(T3dGltf, WithoutRoadsTheRoadAndStripeMeshesAreStillListed)
{
    testing::TempFolder Folder;
    ModelFixture F;
    TT3dGLTF2Exporter x(F.GltfTex());
    const TT3dExportObject o = F.Object(false);
    x.ExportT3dObject(&o, Light(), Folder.Path / "t.gltf");
    const std::string doc = ReadBytes(Folder.Path / "t.gltf");
    EXPECT_NE(doc.find("    { \"name\": \"Road\", \"primitives\": [\r\n      ]\r\n    },"), std::string::npos);
    EXPECT_NE(doc.find("    { \"name\": \"Stripes\", \"primitives\": [\r\n      ]\r\n    }\r\n"), std::string::npos);
    EXPECT_NE(doc.find("{ \"mesh\": 2, \"name\": \"Stripes\" }"), std::string::npos);
    EXPECT_LT(x.FRoadSlices.Position.Offset, 0);
    // No terrain either: an empty buffer and no views at all.
    const TT3dExportObject none{nullptr, false, {}, nullptr, {}, {}};
    x.ExportT3dObject(&none, Light(), Folder.Path / "n.gltf");
    const std::string e = ReadBytes(Folder.Path / "n.gltf");
    EXPECT_NE(e.find("\"byteLength\": 0 }"), std::string::npos);
    EXPECT_NE(e.find("\"bufferViews\": [\r\n  ],"), std::string::npos);
    EXPECT_EQ(x.FBinSize, 0);
    x.ExportT3dObject(nullptr, Light(), Folder.Path / "nothing.gltf");
    EXPECT_FALSE(std::filesystem::exists(Folder.Path / "nothing.gltf"));
}

TEST(T3dGltf, TheBufferNameIsWrittenAsEscapedUtf8)
{
    testing::TempFolder Folder;
    ModelFixture F;
    TT3dGLTF2Exporter x(F.GltfTex());
    const TT3dExportObject o = F.Object(false);
    const std::string name = "δρόμος \"A\\B\".gltf";
    x.ExportT3dObject(&o, Light(), Folder.Path / name);
    const std::string doc = ReadBytes(Folder.Path / name);
    EXPECT_NE(doc.find("{ \"uri\": \"δρόμος \\\"A\\\\B\\\".bin\""), std::string::npos) << doc.substr(0, 300);
    EXPECT_EQ(TT3dGLTF2Exporter::JsonString("a\tb\x01"), "\"a\\tb\\u0001\"");
    const std::string python = PythonWith("json");
    ASSERT_FALSE(python.empty());
    std::string out;
    WriteBytes(Folder.Path / "check.py", CheckScript);
    EXPECT_EQ(RunCommand(python + " '" + (Folder.Path / "check.py").string() + "' '" + (Folder.Path / name).string() +
                             "'",
                         out, Folder.Path),
              0)
        << out;
}

TEST(T3dGltf, AFailedExportNamesTheFileAndWhatWasWritten)
{
    testing::TempFolder Folder;
    ModelFixture F;
    TT3dGLTF2Exporter x(F.GltfTex());
    const TT3dExportObject o = F.Object(true);
    std::filesystem::create_directory(Folder.Path / "m.bin");
    try {
        x.ExportT3dObject(&o, Light(), Folder.Path / "m.gltf");
        FAIL() << "no error";
    } catch (const EExportError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find((Folder.Path / "m.bin").string()), std::string::npos) << m;
        // The reason from the program's table, not the system's words, and
        // the files already written, in the interface's language.
        EXPECT_NE(m.find(FileErrorReason(EISDIR)), std::string::npos) << m;
        std::string written = TranslateTextFmt("(Γράφτηκαν: %s)", {(Folder.Path / "grass.png").string()});
        written.pop_back();  // the first of the files written
        EXPECT_NE(m.find(written), std::string::npos) << m;
    }
}

TEST(T3dGltf, OutsideReadersLoadTheModelItsBufferAndItsImages)
{
    testing::TempFolder Folder;
    ModelFixture F;
    TT3dGLTF2Exporter x(F.GltfTex());
    const TT3dExportObject o = F.Object(true);
    const auto file = Folder.Path / "model.gltf";
    x.ExportT3dObject(&o, Light(), file);
    std::string out;
    const std::string python = PythonWith("json");
    WriteBytes(Folder.Path / "check.py", CheckScript);
    ASSERT_EQ(RunCommand(python + " '" + (Folder.Path / "check.py").string() + "' '" + file.string() + "'", out,
                         Folder.Path),
              0)
        << out;
    EXPECT_EQ(out.rfind("ok 3 5 ", 0), 0u) << out;
    ASSERT_TRUE(HaveCommand("pngcheck")) << "pngcheck is missing";
    std::string pngs;
    for (const char* p : TT3dGLTF2Exporter::ImageNames)
        pngs += " '" + (Folder.Path / p).string() + "'";
    EXPECT_EQ(RunCommand("pngcheck -q" + pngs, out, Folder.Path), 0) << out;
    ASSERT_TRUE(HaveCommand("assimp")) << "assimp (assimp-utils) is missing";
    ASSERT_EQ(RunCommand("assimp info '" + file.string() + "'", out, Folder.Path), 0) << out;
    // One mesh per primitive: terrain grass, road asphalt, dirt and road
    // dirt, stripes; 2 + 3 + 2 + 3 triangles.
    EXPECT_NE(out.find("Meshes:             5"), std::string::npos) << out;
    EXPECT_NE(out.find("Faces:              10"), std::string::npos) << out;
    EXPECT_NE(out.find("'stripe.png'"), std::string::npos) << out;
}

// A triangle with two corners in one place (in the buffer's single
// precision) is left out, and a stripe's entries past its live counts are
// never read: the reader sees triangles only.
TEST(T3dGltf, TrianglesWithoutAreaAndStaleStripeEntriesAreLeftOut)
{
    testing::TempFolder Folder;
    ModelFixture F;
    F.Terrain->T3dVertices[2] = F.Terrain->T3dVertices[1];
    TT3dGLTF2Exporter x(F.GltfTex());
    const TT3dExportObject o = F.Object(true);
    const auto file = Folder.Path / "model.gltf";
    x.ExportT3dObject(&o, Light(), file);
    EXPECT_EQ(x.FTerrain.GetIndices(0).size(), 3u);
    EXPECT_EQ(x.FStripes.GetIndices(5).size(), 9u);
    std::string out;
    ASSERT_EQ(RunCommand("assimp info '" + file.string() + "'", out, Folder.Path), 0) << out;
    EXPECT_NE(out.find("Primitive Types:    triangles\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Faces:              9\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace vialtro
