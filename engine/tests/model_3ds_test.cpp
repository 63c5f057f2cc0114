// The 3D Studio reader and its model classes, over files made by the tests'
// own writer.
#include "engine/model_3ds.h"

#include "core/memory_stream.h"
#include "engine/matrices.h"
#include "engine/ray_queries.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"
#include "writer_3ds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>

namespace polyra {
namespace {

using testing::TChunkWriter3ds;
using testing::TModelSpec3ds;

// Tests the 3D Studio reader and its mesh and node classes. File tests build bytes with the
// writer, pass them through StreamOf and TReader, and look at the model or, through ErrorOf, at
// the message; damage is made by patching bytes found by chunk id. Mesh tests skip the file:
// MeshOf fills a mesh by hand and the steps run in the reader's manner, with degenerate faces
// found before edges are linked, and edges linked before T-junctions are sought. Slow pairwise
// versions of the welding and T-junction rules serve as the reference for the indexed ones.
vialtro::TMemoryStream StreamOf(const std::vector<uint8_t>& Bytes)
{
    vialtro::TMemoryStream s;
    // data() of an empty vector may be null, so nothing is written then and the stream stays
    // empty.
    if (!Bytes.empty())
        s.WriteBuffer(Bytes.data(), int32_t(Bytes.size()));
    // Writing leaves the position behind the last byte; without the rewind the reader would find
    // nothing to read.
    s.SetPosition(0);
    return s;
}

// Reads a model with a private texture manager and a callback that hands out
// 2 x 2 surfaces and counts its calls by name.
struct TReader {
    // Manager and Stream are declared before File, so they outlive it: members are destroyed in
    // reverse order, also when the constructor throws and the destructor does not run.
    vcTTextureManager Manager;
    std::map<std::string, int> Loads;
    vialtro::TMemoryStream Stream;
    std::unique_ptr<TFile3ds> File;

    explicit TReader(const std::vector<uint8_t>& Bytes, bool Weld = false, bool TJunctions = false)
        : Stream(StreamOf(Bytes))
    {
        File = std::make_unique<TFile3ds>(Stream, "models/lamp.3ds");
        File->TextureManager = &Manager;
        File->ReqWelding = Weld;
        File->ReqTJunctions = TJunctions;
        // The callback keeps this, so a reader must stay where it was built. The unique_ptr member
        // and the declared destructor see to that: the struct can be neither copied nor moved.
        File->LoadTextureCallBack = [this](const std::string& Name) {
            ++Loads[Name];
            auto s = std::make_unique<vcTSurface>(2, 2, 32, true);
            return s;
        };
        // The constructor of TFile3ds has already checked the first chunk; the rest is parsed
        // here, so the options and callbacks above must be set by now. An error from either step
        // leaves through this constructor, which is what ErrorOf relies on.
        File->Read();
    }
    ~TReader() { File.reset(); }
};

// Gives the message of the reader's error, or "no error" when the bytes read well, so that a test
// comparing strings shows what happened in both cases. An exception of another type is not caught
// and fails the test by itself.
std::string ErrorOf(const std::vector<uint8_t>& Bytes)
{
    try {
        TReader r(Bytes);
    } catch (const E3dsFileError& e) {
        return e.what();
    }
    return "no error";
}

// The smallest useful model: one mesh, without materials, groups or nodes. The nine coordinates
// all differ, so an exchanged axis or a shifted vertex shows in the values. Tests add to the
// returned copy what they need.
TModelSpec3ds OneTriangle()
{
    TModelSpec3ds m;
    testing::TMeshSpec3ds mesh;
    mesh.Name = "Tri";
    mesh.Vertices = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    mesh.Faces = {0, 1, 2};
    m.Meshes = {mesh};
    return m;
}

TEST(File3ds, AFirstChunkOtherThanTheMagicIsRefusedWithTheFileName)
{
    std::vector<uint8_t> bytes = testing::WriteModel3ds(OneTriangle());
    // Chunk ids are stored low byte first, so this turns 0x4D4D into 0x4D3D. The error comes from
    // the constructor, before Read is called.
    bytes[0] = 0x3D;
    vialtro::TMemoryStream s = StreamOf(bytes);
    try {
        TFile3ds f(s, "models/lamp.3ds");
        FAIL();
    } catch (const E3dsFileError& e) {
        EXPECT_STREQ(e.what(), "models/lamp.3ds is not a valid AutoDesk 3D Studio file");
    }
    // A stream too short to hold even the first chunk's header is refused in the same way.
    vialtro::TMemoryStream empty;
    EXPECT_THROW(TFile3ds(empty, "e.3ds"), E3dsFileError);
}

TEST(File3ds, ExchangesYAndZAndReversesTheCornersOfFaces)
{
    TReader r(testing::WriteModel3ds(OneTriangle()));
    ASSERT_EQ(r.File->MeshCount, 1);
    const TMesh3ds& m = *r.File->Meshes[0];
    // The file's vertex (1, 2, 3) becomes (1, 3, 2). Exchanging two axes mirrors the model and
    // would turn its faces inside out, so the corners 0, 1, 2 are reversed to 2, 1, 0 to keep the
    // outer side outside.
    EXPECT_EQ(m.Vertices[0].X, 1);
    EXPECT_EQ(m.Vertices[0].Y, 3);
    EXPECT_EQ(m.Vertices[0].Z, 2);
    EXPECT_EQ(m.Faces[0].Vertex[0], 2);
    EXPECT_EQ(m.Faces[0].Vertex[1], 1);
    EXPECT_EQ(m.Faces[0].Vertex[2], 0);
    // No material group: the default material.
    ASSERT_EQ(m.MaterialCount, 1);
    EXPECT_EQ(m.Materials[0]->Material->Name, "DefaultMaterial");
    // Nodes come from the key-frame part of a file, and objects are the nodes without a parent. A
    // file with meshes alone therefore has neither, though its mesh is read.
    EXPECT_EQ(r.File->NodeCount, 0);
    EXPECT_EQ(r.File->ObjectCount, 0);
}

TEST(File3ds, TheLampReadsItsNodesMaterialsAndMapsLoadingEachTextureOnce)
{
    TModelSpec3ds spec = testing::LampModel3ds();
    // A copy of the glass material under another name, so that two materials ask for the same
    // texture and the same opacity map.
    testing::TMaterialSpec3ds again = spec.Materials[1];
    again.Name = "Glass2";
    spec.Materials.push_back(again);
    TReader r(testing::WriteModel3ds(spec));
    TFile3ds& f = *r.File;
    EXPECT_EQ(f.MaterialCount, 3);
    EXPECT_EQ(f.MeshCount, 2);
    EXPECT_EQ(f.NodeCount, 3);
    ASSERT_EQ(f.ObjectCount, 1);
    const TNode3ds& root = *f.Objects[0];
    EXPECT_EQ(root.Mesh, nullptr);
    EXPECT_EQ(root.Name, "Lamp");
    ASSERT_EQ(root.Children.size(), 2u);
    // The root has no mesh of its own, so its totals are those of its children: two boxes of 12
    // faces and 8 vertices give 24 and 16.
    EXPECT_EQ(root.FaceCount, 24);
    EXPECT_EQ(root.VertexCount, 16);
    EXPECT_EQ(r.Loads["models/lamp.tga"], 1);
    EXPECT_EQ(r.Loads["models/lampmask.tga"], 1);
    EXPECT_EQ(f.Materials[1]->TextureMap->Id, f.Materials[2]->TextureMap->Id);
    EXPECT_EQ(f.MapCount, 1);
    // The surface handed out is 2 x 2 pixels of 32 bits, which is 16 bytes. Both glass materials
    // name the map, yet it is counted once, as the equal ids above show.
    EXPECT_EQ(f.MapSize, 16);
    // The head: groups in the order materials first appear among its faces.
    const TMesh3ds& head = *f.Meshes[1];
    ASSERT_EQ(head.MaterialCount, 2);
    EXPECT_EQ(head.Materials[0]->Material->Name, "Glass");
    EXPECT_EQ(head.Materials[0]->FaceCount, 10);
    EXPECT_EQ(head.Materials[1]->Material->Name, "Metal");
    // A closed box: every edge has two faces.
    EXPECT_EQ(head.EdgeCount, 18);
    EXPECT_EQ(head.OneConnectedCount, 0);
    r.File.reset();
    EXPECT_TRUE(r.Manager.TexturesShared.empty() || r.Manager.Textures.empty());
}

// Wraps what Body writes in the chunks a material needs around it: 0x4D4D, then 0x3D3D, then
// 0xAFFF. Body must end each chunk it begins, or the three End calls here would close the wrong
// ones.
std::vector<uint8_t> MaterialFile(const std::function<void(TChunkWriter3ds&)>& Body)
{
    TChunkWriter3ds w;
    w.Begin(0x4D4D);
    w.Begin(0x3D3D);
    w.Begin(0xAFFF);
    Body(w);
    w.End();
    w.End();
    w.End();
    return w.Bytes;
}

TEST(File3ds, TheLastValueOfAPercentageOrColourWinsWhateverItsKind)
{
    TReader r(MaterialFile([](TChunkWriter3ds& w) {
        // The chunk holds two values of different kinds, the word 50 and then the float 0.75; the
        // later one replaces the earlier, so 0.75 is left. The colour below is given in bytes,
        // which are divided by 255: 128 becomes about 0.502.
        w.Begin(0xA040);
        w.Begin(0x0030);
        w.Word(50);
        w.End();
        w.Begin(0x0031);
        w.Single(0.75f);
        w.End();
        w.End();
        w.Begin(0xA020);
        w.Begin(0x0011);
        const uint8_t c[3] = {255, 128, 0};
        w.Raw(c, 3);
        w.End();
        w.End();
        w.Begin(0x7777);  // unknown, skipped
        w.DWord(12345);
        w.End();
    }));
    const TMaterial3ds& m = *r.File->Materials[0];
    EXPECT_FLOAT_EQ(m.Shininess, 0.75f);
    EXPECT_FLOAT_EQ(m.Diffuse.R, 1);
    EXPECT_FLOAT_EQ(m.Diffuse.G, float(128 / 255.0));
    EXPECT_FLOAT_EQ(m.Diffuse.B, 0);
}

TEST(File3ds, UnknownNamesGiveTheirErrors)
{
    TModelSpec3ds m = OneTriangle();
    // The model has no material called Steel. A group that names an unknown material is an error,
    // whereas a mesh without groups gets the default material.
    m.Meshes[0].Groups = {{"Steel", {0}}};
    EXPECT_EQ(ErrorOf(testing::WriteModel3ds(m)), "Material 'Steel' not found");
    m = OneTriangle();
    m.Nodes = {{1, "Pole"}};
    EXPECT_EQ(ErrorOf(testing::WriteModel3ds(m)), "Mesh 'Pole' not found");
    // Names match whatever their letter case: "tri" finds the mesh "Tri", so the lookup of the
    // mesh succeeds and it is the parent, id 7, that is missing.
    m.Nodes = {{1, "tri", 7}};
    EXPECT_EQ(ErrorOf(testing::WriteModel3ds(m)), "Node 7 not found");
    // A node that is its own parent would also be its own child, and a walk down the children, as
    // drawing does, would not end.
    m.Nodes = {{1, "TRI", 1}};
    EXPECT_EQ(ErrorOf(testing::WriteModel3ds(m)), "Node 1 names itself as its parent");
    // The name $$$DUMMY marks a node without a mesh, so it is not looked up among the meshes and
    // Mesh stays null. The second node hangs under it by its id, 1.
    m.Nodes = {{1, "$$$DUMMY"}, {2, "tri", 1}};
    TReader r(testing::WriteModel3ds(m));
    EXPECT_EQ(r.File->Nodes[0]->Mesh, nullptr);
    EXPECT_EQ(r.File->Nodes[1]->Mesh, r.File->Meshes[0].get());
    EXPECT_EQ(r.File->Nodes[1]->Parent, r.File->Nodes[0].get());
}

// Offsets of the chunks of the one-triangle file, found by kind.
size_t Find(const std::vector<uint8_t>& Bytes, uint16_t Id)
{
    // Looks for the two id bytes, low byte first, at any offset, so data that happens to hold the
    // same pair would match too if it came earlier. Writing i + 1 < size() instead of i < size() -
    // 1 keeps an empty vector from wrapping round.
    for (size_t i = 0; i + 1 < Bytes.size(); ++i)
        if (Bytes[i] == (Id & 0xFF) && Bytes[i + 1] == (Id >> 8))
            return i;
    // 0 stands for "not found" but is also the offset of the first chunk, so a caller unsure of
    // its id has to check, as the pivot test does.
    return 0;
}

// A chunk starts with a 2-byte id and a 4-byte length that counts these 6 bytes as well. So the
// length lies at offset 2 of a chunk and its data at offset 6, which is where the numbers in the
// tests come from. memcpy is used because the offset need not be aligned; the bytes written must
// lie inside the vector.
void SetDWord(std::vector<uint8_t>& Bytes, size_t At, uint32_t V) { std::memcpy(Bytes.data() + At, &V, 4); }
void SetWord(std::vector<uint8_t>& Bytes, size_t At, uint16_t V) { std::memcpy(Bytes.data() + At, &V, 2); }

// A damage names the chunk at fault by the chunk-name table and the chunks
// it lies in.
TEST(File3ds, DamagedChunksCountsAndIndicesAreRefusedNotFollowed)
{
    const std::vector<uint8_t> good = testing::WriteModel3ds(OneTriangle());
    const std::string damaged = "The 3D Studio file models/lamp.3ds is damaged: ";
    const std::string triangles = " of M3dMagic > Meshes > Object > Triangles";
    struct Case {
        const char* Name;
        std::function<void(std::vector<uint8_t>&)> Spoil;
        // Null when a case does not fix which check stops the reader; then just the common
        // beginning of the message is compared.
        const char* Reason;
        // The chunk at fault followed by the chunks around it, as the message gives them.
        std::string Where;
    } cases[] = {
        {"zero length", [](auto& b) { SetDWord(b, Find(b, 0x3D3D) + 2, 0); }, "a chunk's length does not fit its parent",
         "Meshes (0x3D3D) of M3dMagic"},
        {"past the parent", [](auto& b) { SetDWord(b, Find(b, 0x4110) + 2, 4000); },
         "a chunk's length does not fit its parent", "Vertices (0x4110)" + triangles},
        {"root past the file", [](auto& b) { SetDWord(b, 2, 4000); }, "the first chunk does not fit the file",
         "M3dMagic (0x4D4D)"},
        {"vertex count", [](auto& b) { b[Find(b, 0x4110) + 6] = 9; }, "a chunk is shorter than its data",
         "Vertices (0x4110)" + triangles},
        {"corner", [](auto& b) { b[Find(b, 0x4120) + 8] = 3; }, "a face names a vertex beyond the vertex list",
         "Faces (0x4120)" + triangles},
        {"cut off", [](auto& b) { b.resize(b.size() - 3); }, "the first chunk does not fit the file",
         "M3dMagic (0x4D4D)"},
        {"unknown kind past its parent", [](auto& b) {
             const size_t at = Find(b, 0x4110);
             // 0x4F00 is not in the name table, so the message gives the bare number. The length
             // of an unknown chunk has to be checked like that of a known one, because skipping it
             // means moving on by that length.
             SetWord(b, at, 0x4F00);
             SetDWord(b, at + 2, 4000);
         }, "a chunk's length does not fit its parent", "0x4F00" + triangles},
        {"name without end", [](auto& b) {
             const size_t at = Find(b, 0x4000);
             // Leaves the object's chunk 3 bytes of data, just the letters of "Tri" without the
             // closing zero. The last letter is changed below, so the name runs to the end of the
             // chunk with no zero in it.
             SetDWord(b, at + 2, 6 + 3);
             SetDWord(b, 2, uint32_t(b.size()));
             b[at + 6 + 2] = 'x';
         }, nullptr, {}},
    };
    for (const auto& c : cases) {
        // Damage goes into a fresh copy, so one case does not carry over into the next.
        std::vector<uint8_t> b = good;
        c.Spoil(b);
        const std::string error = ErrorOf(b);
        if (c.Reason)
            EXPECT_EQ(error, damaged + c.Reason + ", in chunk " + c.Where) << c.Name;
        else
            EXPECT_EQ(error.rfind(damaged, 0), 0u) << c.Name << ": " << error;
    }
    TModelSpec3ds m = OneTriangle();
    m.Meshes[0].Groups = {{"DefaultMaterial", {}}};
    m.Materials = {{"Paint"}};
    // The mesh has a single face, number 0, so index 1 is the first one beyond the list. "paint"
    // still finds "Paint", which leaves the index as the sole error.
    m.Meshes[0].Groups = {{"paint", {1}}};
    EXPECT_EQ(ErrorOf(testing::WriteModel3ds(m)), damaged + "a material group names a face beyond the face list, in "
                                                            "chunk Materials (0x4130)" + triangles + " > Faces");
    m = OneTriangle();
    // Eight zeros are four U, V pairs, one more than the three vertices can take.
    m.Meshes[0].Mapping.assign(8, 0);
    EXPECT_EQ(ErrorOf(testing::WriteModel3ds(m)),
              damaged + "more mapping coordinates than vertices, in chunk MappingCoordinates (0x4140)" + triangles);
}

// The table holds the name of every kind the reader handles; the engine's
// start-up enters it and its shut-down clears it, and a reader that meets
// it empty enters it again.
TEST(File3ds, TheChunkNameTableNamesTheKindsTheReaderHandles)
{
    EXPECT_EQ(vcChunkNames3ds().size(), 50u);
    EXPECT_EQ(vcChunkNames3ds().at(0x4D4D), "M3dMagic");
    EXPECT_EQ(vcChunkNames3ds().at(0xAFFF), "MatEntry");
    EXPECT_EQ(vcChunkNames3ds().at(0xB022), "ScalingTrack");
    EXPECT_EQ(vcDescribeChunk3ds(0x4130), "Materials (0x4130)");
    // An id that is not in the table is described by its number alone.
    EXPECT_EQ(vcDescribeChunk3ds(0x0002), "0x0002");
    vcClearChunkNames3ds();
    EXPECT_TRUE(vcChunkNames3ds().empty());
    std::vector<uint8_t> b = testing::WriteModel3ds(OneTriangle());
    b[Find(b, 0x4120) + 6] = 200;  // more faces than the chunk holds
    EXPECT_EQ(ErrorOf(b), "The 3D Studio file models/lamp.3ds is damaged: a chunk is shorter than its data, in chunk "
                          "Faces (0x4120) of M3dMagic > Meshes > Object > Triangles");
    // The table is shared by the whole program. Reading has filled it again, so tests that run
    // after this one find the names they expect.
    EXPECT_EQ(vcChunkNames3ds().size(), 50u);
}

TEST(File3ds, ATexturePathOutsideTheModelsFolderIsCutToItsBaseName)
{
    TModelSpec3ds m = OneTriangle();
    m.Materials = {{"Paint"}, {"Sign"}};
    // Both kinds of separator and a drive letter are cut off, and the folder of the model,
    // "models/" from the name TReader passes, is put in front. The letter case of the base name is
    // kept when a callback does the loading.
    m.Materials[0].Texture = "../../etc/passwd";
    m.Materials[1].Texture = "C:\\maps\\Sign.TGA";
    TReader r(testing::WriteModel3ds(m));
    EXPECT_EQ(r.Loads.size(), 2u);
    EXPECT_EQ(r.Loads["models/passwd"], 1);
    EXPECT_EQ(r.Loads["models/Sign.TGA"], 1);
}

TEST(File3ds, AFileOpenedByNameFindsItsTextureInItsFolderWhateverTheLetterCase)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "model_3ds_by_name";
    // Files left by an earlier run that was broken off would otherwise take part in the search.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // An unusual width, 3, by which the surface found later is recognised as this one.
    vcTSurface sign(3, 1, 32, true);
    sign.SaveToFileTGA((folder / "sign.tga").string());
    TModelSpec3ds m = OneTriangle();
    m.Materials = {{"Sign"}};
    m.Materials[0].Texture = "C:\\maps\\Sign.TGA";
    const std::vector<uint8_t> bytes = testing::WriteModel3ds(m);
    std::ofstream((folder / "lamp.3ds").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    vcTTextureManager manager;
    {
        // No callback is set, so the reader has to find and load the texture itself: the material
        // says Sign.TGA, the disk holds sign.tga. The block ends the file's life before the
        // manager's and before the folder is removed.
        TFile3ds f((folder / "lamp.3ds").string());
        f.TextureManager = &manager;
        f.Read();
        EXPECT_EQ(f.FileName, "lamp.3ds");
        // Joining an empty name adds the closing separator, which FilePath carries too.
        EXPECT_EQ(f.FilePath, (folder / "").string());
        ASSERT_EQ(f.MaterialCount, 1);
        ASSERT_NE(f.Materials[0]->TextureMap, nullptr);
        ASSERT_NE(f.Materials[0]->TextureMap->Surface, nullptr);
        EXPECT_EQ(f.Materials[0]->TextureMap->Surface->Width, 3);
        const vcTTextureObject* texture = manager.GetTexture(f.Materials[0]->TextureMap->Id);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->FileName, (folder / "sign.tga").string());
    }
    fs::remove_all(folder);
}

TEST(File3ds, TheLocalMatrixExchangesYAndZAndAShortOneOrAShortPivotIsDamaged)
{
    TModelSpec3ds m = OneTriangle();
    m.Meshes[0].LocalMatrix = {1, 2, 0, 0, 1, 3, 4, 0, 1, 10, 11, 12};
    {
        TReader r(testing::WriteModel3ds(m));
        const TMesh3ds& mesh = *r.File->Meshes[0];
        // The file gives three axes and an origin: (1, 2, 0), (0, 1, 3), (4, 0, 1) and (10, 11,
        // 12). Y and Z change places inside each axis, giving (1, 0, 2), (0, 3, 1), (4, 1, 0), and
        // the second and third axes change places as well. Written as columns, (1, 0, 2), (4, 1,
        // 0), (0, 3, 1) are the matrix expected here.
        const vcTMatrix3 want = {{{1, 4, 0}, {0, 1, 3}, {2, 0, 1}}};
        EXPECT_EQ(mesh.LocalMatrix, want);
        EXPECT_EQ(mesh.LocalVector.X, 10);
        EXPECT_EQ(mesh.LocalVector.Y, 12);
        EXPECT_EQ(mesh.LocalVector.Z, 11);
    }
    {
        // Vertices are taken back through the local matrix: (1, 3, 2) less
        // (10, 12, 11), over (2, 4, 3).
        TModelSpec3ds d = OneTriangle();
        d.Meshes[0].LocalMatrix = {2, 0, 0, 0, 3, 0, 0, 0, 4, 10, 11, 12};
        TReader r(testing::WriteModel3ds(d));
        const TVertex3ds& v = r.File->Meshes[0]->Vertices[0];
        // In numbers: (1 - 10) / 2 = -4.5, (3 - 12) / 4 = -2.25 and (2 - 11) / 3 = -3. The factors
        // 3 and 4 follow their axes when Y and Z are exchanged, so the new Y is divided by 4.
        EXPECT_FLOAT_EQ(v.X, -4.5f);
        EXPECT_FLOAT_EQ(v.Y, -2.25f);
        EXPECT_FLOAT_EQ(v.Z, -3.0f);
    }
    TModelSpec3ds flat = OneTriangle();
    // The determinant is -3 + 12 - 9 = 0, so there is no inverse to take the vertices back with.
    // The chunk itself is well formed, hence a different message from that of a damaged one.
    flat.Meshes[0].LocalMatrix = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    EXPECT_EQ(ErrorOf(testing::WriteModel3ds(flat)), "models/lamp.3ds: Cannot invert 3x3 matrix");
    const std::string damaged = "The 3D Studio file models/lamp.3ds is damaged: a chunk is shorter than its data";
    std::vector<uint8_t> b = testing::WriteModel3ds(m);
    // 40 bytes of data hold 10 floats where the matrix needs 12, that is 48 bytes.
    SetDWord(b, Find(b, 0x4160) + 2, 6 + 40);
    EXPECT_EQ(ErrorOf(b), damaged + ", in chunk LocalMatrix (0x4160) of M3dMagic > Meshes > Object > Triangles");
    b = testing::WriteModel3ds(testing::LampModel3ds());
    const size_t pivot = Find(b, 0xB013);
    ASSERT_NE(pivot, 0u);
    // Makes sure that the bytes found are the header of a pivot chunk, three floats long, and not
    // data that looks like its id. Below, the length is cut to two floats.
    ASSERT_EQ(b[pivot + 2], 6 + 12);
    SetDWord(b, pivot + 2, 6 + 8);
    EXPECT_EQ(ErrorOf(b), damaged + ", in chunk Pivot (0xB013) of M3dMagic > KeyFrameData > Node");
}

// Meshes built directly.

std::unique_ptr<TMesh3ds> MeshOf(const std::vector<vcTVector3>& Points,
                                 const std::vector<std::array<uint16_t, 3>>& Faces)
{
    // The mesh belongs to no file, hence the null. No step has been run on it: welding, degenerate
    // faces, edges and normals are left for the test to call, in that order where it needs them.
    auto mesh = std::make_unique<TMesh3ds>(nullptr);
    TMesh3ds& m = *mesh;
    for (const auto& p : Points) {
        TVertex3ds v;
        v.X = float(p.X);
        v.Y = float(p.Y);
        v.Z = float(p.Z);
        // A vertex whose Index is its own number stands for itself; welding points Index at an
        // earlier vertex instead. The later steps read vertices through Index, so it must be set
        // even in tests that do not weld.
        v.Index = int32_t(m.Vertices.size());
        m.Vertices.push_back(v);
    }
    // The counts are kept beside the vectors and loops run by them, so a test that adds faces or
    // vertices later has to set them again.
    m.VertexCount = int32_t(m.Vertices.size());
    for (const auto& f : Faces) {
        TFace3ds face;
        for (int k = 0; k < 3; ++k)
            face.Vertex[k] = f[size_t(k)];
        m.Faces.push_back(face);
    }
    m.FaceCount = int32_t(m.Faces.size());
    return mesh;
}

TEST(Mesh3ds, VerticesWeldBelowTheToleranceOnly)
{
    auto owned = MeshOf({vcVector3(0, 0, 0), vcVector3(0.05, 0, 0), vcVector3(0.2, 0, 0), vcVector3(0.3, 0, 0), vcVector3(0.3, 0, 0.1)}, {});
    TMesh3ds& m = *owned;
    m.WeldVertices(0.1);
    EXPECT_EQ(m.Vertices[1].Index, 0);
    EXPECT_EQ(m.Vertices[2].Index, 2);
    // In single precision 0.3 - 0.2 comes to about 0.100000009, just over the tolerance, so vertex
    // 3 keeps its own number. Vertex 1, at 0.05, is the one that welds.
    EXPECT_EQ(m.Vertices[3].Index, 3);
    // 0.1 apart in single precision: not below the tolerance.
    EXPECT_EQ(m.Vertices[4].Index, vcVector3Length(vcVector3(0, 0, float(0.1))) < 0.1 ? 3 : 4);
    EXPECT_EQ(m.DuplicateCount, m.Vertices[4].Index == 3 ? 2 : 1);
}

// The rules as every pair gives them, beside the indexed steps.
std::vector<int32_t> PairwiseWeld(const TMesh3ds& M, double Eps)
{
    std::vector<int32_t> index(size_t(M.VertexCount));
    for (int32_t i = 0; i < M.VertexCount; ++i) {
        index[size_t(i)] = i;
        const auto& a = M.Vertices[size_t(i)];
        for (int32_t j = 0; j < i; ++j) {
            const auto& b = M.Vertices[size_t(j)];
            // Just vertices that stand for themselves can be welded to, and the lowest-numbered
            // one wins, so Index leads to its target in one step. With Eps 0.1 and points at 0,
            // 0.08 and 0.16, the second welds to the first; the third is near the second alone,
            // which is no target, and stays. A distance that is not a number fails the comparison,
            // so such vertices stay apart.
            if (index[size_t(j)] == j &&
                vcVector3Length(vcVector3(double(a.X) - b.X, double(a.Y) - b.Y, double(a.Z) - b.Z)) < Eps) {
                index[size_t(i)] = j;
                break;
            }
        }
    }
    return index;
}

// The marks of comparing every vertex with every edge: whether each vertex
// lies strictly inside some edge within Epsilon, and each edge has one.
struct TPairwiseMarks {
    std::vector<bool> Vertices, Edges;
    // The number of marked vertices; a vertex near several edges counts once.
    int32_t Count = 0;
};

TPairwiseMarks PairwiseTJunctions(const TMesh3ds& M, double Epsilon)
{
    TPairwiseMarks marks;
    marks.Vertices.assign(size_t(M.VertexCount), false);
    marks.Edges.assign(M.Edges.size(), false);
    for (int32_t i = 0; i < M.VertexCount; ++i) {
        const TVertex3ds& v = M.Vertices[size_t(i)];
        for (size_t k = 0; k < M.Edges.size(); ++k) {
            const TEdge3ds& e = M.Edges[k];
            const int32_t a = M.Vertices[size_t(e.Vertex[0])].Index, b = M.Vertices[size_t(e.Vertex[1])].Index;
            // A vertex welded to one end of the edge coincides with that end for the mesh and
            // cannot be a junction on it. Comparing the Index values, not the vertex numbers,
            // covers its duplicates.
            if (a == v.Index || b == v.Index)
                continue;
            const TVertex3ds& va = M.Vertices[size_t(a)];
            const TVertex3ds& vb = M.Vertices[size_t(b)];
            double t;
            const double d = vcDistancePointSegment3(vcVector3(v.X, v.Y, v.Z), vcVector3(va.X, va.Y, va.Z), vcVector3(vb.X, vb.Y, vb.Z), t);
            // t is the place along the edge, 0 at one end and 1 at the other. The margins keep out
            // vertices whose nearest point is an end, and distances that are not numbers fail the
            // test.
            if (t > 0.00001 && t < 0.99999 && d < Epsilon) {
                marks.Vertices[size_t(i)] = true;
                marks.Edges[k] = true;
            }
        }
        marks.Count += marks.Vertices[size_t(i)];
    }
    return marks;
}

TEST(Mesh3ds, TheIndexedStepsGiveWhatComparingEveryPairGives)
{
    // The seed is fixed, so a failure repeats. The distributions may still give other numbers with
    // another standard library, which is why results are compared with the pairwise reference and
    // the totals just with low bounds.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> place(0, 3);
    std::vector<vcTVector3> points;
    // X and Y fall on steps of 0.05 and Z on steps of 0.25. Many points thus coincide, lie one
    // step apart and weld, or lie two steps apart, right at the tolerance of 0.1, where an indexed
    // search is most easily off by one cell.
    for (int i = 0; i < 600; ++i)
        points.push_back(vcVector3(std::round(place(random) * 20) / 20, std::round(place(random) * 20) / 20,
                           std::round(place(random) * 4) / 4));
    const double inf = std::numeric_limits<double>::infinity();
    // The two infinite points do not weld, as infinity less infinity is not a number. The twin
    // points at 3e38 do: that is still finite in single precision, and their distance is 0.
    points.push_back(vcVector3(inf, 0, 0));
    points.push_back(vcVector3(inf, 0, 0));
    points.push_back(vcVector3(std::nan(""), 0, 0));
    points.push_back(vcVector3(3e38, -3e38, 1e30));
    points.push_back(vcVector3(3e38, -3e38, 1e30));
    std::vector<std::array<uint16_t, 3>> faces;
    std::uniform_int_distribution<int> pick(0, int(points.size()) - 1);
    // Values 0 to 3 are two group bits. Faces with 0 share no group with any face, so their
    // corners should keep the plain face normal.
    std::uniform_int_distribution<uint32_t> groups(0, 3);
    for (int i = 0; i < 900; ++i)
        faces.push_back({uint16_t(pick(random)), uint16_t(pick(random)), uint16_t(pick(random))});
    auto owned = MeshOf(points, faces);
    TMesh3ds& m = *owned;
    for (auto& f : m.Faces)
        f.SmoothingGroups = groups(random);
    // A fan of 60 faces around vertex 0: the crowded path of the normals.
    for (uint16_t i = 1; i <= 60; ++i) {
        TFace3ds f;
        f.Vertex[0] = 0;
        f.Vertex[1] = i;
        f.Vertex[2] = uint16_t(i + 1);
        f.SmoothingGroups = i % 3;
        m.Faces.push_back(f);
    }
    m.FaceCount = int32_t(m.Faces.size());
    // Worked out before welding, so that the reference sees the mesh as it was built.
    const std::vector<int32_t> expected = PairwiseWeld(m, 0.1);
    m.WeldVertices(0.1);
    int32_t duplicates = 0;
    for (int32_t i = 0; i < m.VertexCount; ++i) {
        ASSERT_EQ(m.Vertices[size_t(i)].Index, expected[size_t(i)]) << i;
        duplicates += expected[size_t(i)] != i;
    }
    EXPECT_EQ(m.DuplicateCount, duplicates);
    EXPECT_GT(duplicates, 20);

    m.GetDegenerateFaces();
    // Edges are linked after the degenerate faces are known, since those get no edges, and before
    // the T-junction search and its reference, which both go through the edges.
    m.LinkEdges();
    m.GetTJunctions(0.1);
    const TPairwiseMarks marks = PairwiseTJunctions(m, 0.1);
    for (int32_t i = 0; i < m.VertexCount; ++i)
        ASSERT_EQ(m.Vertices[size_t(i)].TJunction, marks.Vertices[size_t(i)]) << i;
    EXPECT_EQ(m.TJunctionCount, marks.Count);
    EXPECT_GT(marks.Count, 10);

    m.GenerateNormals();
    for (int32_t i = 0; i < m.FaceCount; ++i) {
        const TFace3ds& f = m.Faces[size_t(i)];
        if (f.Degenerate)
            continue;
        for (int k = 0; k < 3; ++k) {
            // The rule for a corner's normal: start with the face's own, add the normal of each
            // other face that is not degenerate, shares a smoothing group and touches the same
            // welded vertex, then scale to length 1.
            vcTVector3 n = f.Normal;
            for (int32_t j = 0; j < m.FaceCount; ++j) {
                const TFace3ds& g = m.Faces[size_t(j)];
                if (j == i || g.Degenerate || !(g.SmoothingGroups & f.SmoothingGroups))
                    continue;
                const int32_t vi = m.Vertices[f.Vertex[k]].Index;
                for (int l = 0; l < 3; ++l)
                    if (m.Vertices[g.Vertex[l]].Index == vi) {
                        n = vcVector3Add(n, g.Normal);
                        break;
                    }
            }
            const double length = vcVector3Length(n);
            // Normals that cancel out give a sum of length 0, which is left as it is rather than
            // divided by.
            if (length != 0)
                n = vcVector3Scale(n, 1 / length);
            // Faces with a corner at infinity or not a number have normals that cannot be compared
            // within a tolerance, so they are passed over.
            if (std::isfinite(n.X)) {
                EXPECT_NEAR(f.Normals[k].X, n.X, 1e-9) << i;
                EXPECT_NEAR(f.Normals[k].Y, n.Y, 1e-9) << i;
                EXPECT_NEAR(f.Normals[k].Z, n.Z, 1e-9) << i;
            }
        }
    }
}

// The T-junction search walks the grid cells along each edge (or, for
// vertices crowded into a few cells by far ones, the k-d tree) and must mark
// what comparing every pair marks: random long edges, planted junctions just
// inside and outside the tolerance, flat, collinear and far-off meshes,
// coincident and non-finite vertices.
TEST(Mesh3ds, TJunctionsThroughTheGridMarkWhatComparingEveryPairMarks)
{
    std::mt19937 random(6);
    const auto uniform = [&](double Lo, double Hi) { return std::uniform_real_distribution<double>(Lo, Hi)(random); };
    struct TCase {
        const char* Name;
        std::vector<vcTVector3> Points;
        bool Weld = false;
    };
    std::vector<TCase> cases;
    // N random points in a cube of the given side; a Z of 0 or more puts them all in that plane
    // instead.
    const auto cloud = [&](int N, double Side, double Z) {
        std::vector<vcTVector3> p;
        for (int i = 0; i < N; ++i)
            p.push_back(vcVector3(uniform(0, Side), uniform(0, Side), Z < 0 ? uniform(0, Side) : Z));
        return p;
    };
    cases.push_back({"random long edges", cloud(1500, 10, -1)});
    cases.push_back({"flat", cloud(1200, 10, 0)});
    std::vector<vcTVector3> line;
    for (int i = 0; i < 400; ++i)
        line.push_back(vcVector3(uniform(0, 50), 0, 0));
    cases.push_back({"collinear", line});
    std::vector<vcTVector3> crowded = cloud(900, 1, -1);
    crowded.push_back(vcVector3(3e38, -3e38, 1e30));
    cases.push_back({"crowded by a far vertex", crowded});
    std::vector<vcTVector3> far;
    // At 1e7 neighbouring single-precision numbers are 1 apart and at 2e7 they are 2 apart. MeshOf
    // rounds X and Y to such steps, so many points fall together and cell numbers are worked out
    // from large coordinates.
    for (int i = 0; i < 900; ++i)
        far.push_back(vcVector3(1e7 + uniform(0, 40), -2e7 + uniform(0, 40), uniform(0, 4)));
    cases.push_back({"far from the origin", far});
    std::vector<vcTVector3> coincident;
    // The 600 vertices fall on 42 places: 7 by 3 in the plane, at two heights 0.05 apart. Welding
    // joins the two heights and leaves 21 vertices that stand for themselves.
    for (int i = 0; i < 600; ++i)
        coincident.push_back(vcVector3(double(i % 7), double(i % 3), 0.05 * (i % 2)));
    cases.push_back({"coincident", coincident, true});
    std::vector<vcTVector3> odd = cloud(600, 5, -1);
    odd.push_back(vcVector3(std::numeric_limits<double>::infinity(), 0, 0));
    odd.push_back(vcVector3(std::nan(""), 1, 1));
    cases.push_back({"non-finite", odd, true});
    for (TCase& c : cases) {
        std::vector<std::array<uint16_t, 3>> faces;
        std::uniform_int_distribution<int> pick(0, int(c.Points.size()) - 1);
        for (size_t i = 0; i < c.Points.size(); ++i)
            faces.push_back({uint16_t(pick(random)), uint16_t(pick(random)), uint16_t(pick(random))});
        // Vertices planted beside edges, within the tolerance and beyond it,
        // near the middle and near the ends.
        for (int i = 0; i < 60; ++i) {
            const auto& f = faces[size_t(i)];
            const vcTVector3 a = c.Points[f[0]], b = c.Points[f[1]];
            // Both end values lie just inside the limits 0.00001 and 0.99999, so these vertices
            // still count as inside the edge. With i % 2 and i % 3, six in a row cover every
            // pairing of place and offset. The offset is along Y, so beside a sloping edge the
            // true distance is smaller than it.
            const double t = i % 3 == 0 ? 0.5 : (i % 3 == 1 ? 0.00002 : 0.99997);
            const double off = i % 2 ? 0.0999 : 0.1001;
            c.Points.push_back(vcVector3(a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t + off, a.Z + (b.Z - a.Z) * t));
        }
        auto owned = MeshOf(c.Points, faces);
        TMesh3ds& m = *owned;
        // Welding has to come first: degenerate faces, edges and the reference depend on the Index
        // values it sets.
        if (c.Weld)
            m.WeldVertices(0.1);
        m.GetDegenerateFaces();
        m.LinkEdges();
        const TPairwiseMarks expected = PairwiseTJunctions(m, 0.1);
        m.GetTJunctions(0.1);
        for (int32_t i = 0; i < m.VertexCount; ++i)
            ASSERT_EQ(m.Vertices[size_t(i)].TJunction, expected.Vertices[size_t(i)]) << c.Name << " vertex " << i;
        for (size_t k = 0; k < m.Edges.size(); ++k)
            ASSERT_EQ(m.Edges[k].TJunction, expected.Edges[k]) << c.Name << " edge " << k;
        EXPECT_EQ(m.TJunctionCount, expected.Count) << c.Name;
        // Guards against a case without junctions, where the comparison would pass without testing
        // anything.
        EXPECT_GT(expected.Count, 0) << c.Name;
    }
}

TEST(Mesh3ds, AVertexMidEdgeIsATJunctionAndOneAtAnEdgeEndIsNot)
{
    auto owned = MeshOf({vcVector3(0, 0, 0), vcVector3(2, 0, 0), vcVector3(0, 0, 2), vcVector3(1, 0.05, 0), vcVector3(2.0, 0.05, 0), vcVector3(1, 5, -1)},
                        {{0, 1, 2}, {3, 4, 5}});
    TMesh3ds& m = *owned;
    m.GetDegenerateFaces();
    m.LinkEdges();
    m.GetTJunctions(0.1);
    // Vertex 3 lies 0.05 from the middle of the edge from (0, 0, 0) to (2, 0, 0), so t is 0.5.
    // Vertex 4 is just as near, but its nearest point is the end (2, 0, 0), where t is 1, beyond
    // the upper limit.
    EXPECT_TRUE(m.Vertices[3].TJunction);
    EXPECT_FALSE(m.Vertices[4].TJunction);
    EXPECT_EQ(m.TJunctionCount, 1);
    EXPECT_TRUE(m.Edges[0].TJunction);
}

TEST(Mesh3ds, AnEdgeOfThreeFacesKeepsTheFirstAndTheLatestFace)
{
    auto owned = MeshOf({vcVector3(0, 0, 0), vcVector3(1, 0, 0), vcVector3(0, 1, 0), vcVector3(0, -1, 0), vcVector3(0, 0, 1)},
                        {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    TMesh3ds& m = *owned;
    m.GetDegenerateFaces();
    m.LinkEdges();
    // The three faces share the edge between vertices 0 and 1, which is one edge whichever way a
    // face runs along it. It has two places for faces, so the third face takes the second place,
    // over face 1, while FaceCount goes on to 3. The other two edges of each face make the six
    // edges with one face.
    const TEdge3ds& e = m.Edges[size_t(m.Faces[0].Edge[0])];
    EXPECT_EQ(e.FaceCount, 3);
    EXPECT_EQ(e.Face[0], 0);
    EXPECT_EQ(e.Face[1], 2);
    EXPECT_EQ(m.NConnectedCount, 1);
    EXPECT_EQ(m.OneConnectedCount, 6);
}

TEST(Mesh3ds, AMirroredMapOfScaleOneDoublesUAndFlipsV)
{
    auto owned = MeshOf({vcVector3(0, 0, 0), vcVector3(1, 0, 0), vcVector3(0, 1, 0)}, {{0, 1, 2}});
    TMesh3ds& m = *owned;
    m.Vertices[0].U = 0.25f;
    m.Vertices[0].V = 0.75f;
    TMaterial3ds material;
    material.TextureMap = std::make_unique<TMap3ds>();
    material.TextureMap->Mirror = true;
    m.Faces[0].Material = &material;
    m.TransformTexCoords();
    EXPECT_FLOAT_EQ(m.Faces[0].U1, 0.5f);
    EXPECT_FLOAT_EQ(m.Faces[0].V1, -2.5f);
    material.TextureMap->Mirror = false;
    // The corners' coordinates are worked out from those of the vertices, not from the last
    // result, so calling this again after a change does not add up: U is back at 0.25, not carried
    // on from 0.5.
    m.TransformTexCoords();
    EXPECT_FLOAT_EQ(m.Faces[0].U1, 0.25f);
    EXPECT_FLOAT_EQ(m.Faces[0].V1, -0.75f);
}

// Nodes.

std::unique_ptr<TKeyFrameT3ds> PositionKey(uint32_t Frame, float X)
{
    auto k = std::make_unique<TKeyFrameT3ds>();
    k->FrameIndex = Frame;
    k->Position = {X, 0, 0};
    return k;
}

void AddKey(TTrack3ds& T, std::unique_ptr<TKeyFrame3ds> K)
{
    T.FrameStart = std::min(T.FrameStart, int32_t(K->FrameIndex));
    T.FrameEnd = std::max(T.FrameEnd, int32_t(K->FrameIndex));
    // The frame number is read above because K is empty once moved. Keys go to the end of the
    // list, so a test adds them in the order of their frames.
    T.KeyFrames.push_back(std::move(K));
    ++T.KeyFrameCount;
}

TEST(Node3ds, PositionsInterpolateBetweenKeysAndHoldBeforeAndAfter)
{
    TNode3ds n;
    AddKey(*n.Tracks[0], PositionKey(0, 0));
    AddKey(*n.Tracks[0], PositionKey(10, 10));
    // Halfway between frames 0 and 10 gives half of the way from 0 to 10. Frames before the first
    // key or after the last take that key's position and are not extrapolated.
    EXPECT_EQ(n.GetKfPosition(5).X, 5);
    EXPECT_EQ(n.GetKfPosition(-3).X, 0);
    EXPECT_EQ(n.GetKfPosition(25).X, 10);
    EXPECT_EQ(n.GetKfPosition(10).X, 10);
    // Empty tracks: no rotation, scale 1.
    EXPECT_EQ(n.GetKfScaling(3).X, 1);
    EXPECT_EQ(n.GetKfRotation(3).W, 1);
}

TEST(Node3ds, AChildIsPlacedByItsParentsMatrixWithoutTheParentsPivot)
{
    TNode3ds parent, child;
    parent.Name = "Pole";
    child.Name = "Head";
    AddKey(*parent.Tracks[0], PositionKey(0, 5));
    parent.Pivot = {1, 0, 0};
    AddKey(*child.Tracks[0], PositionKey(0, 2));
    child.Pivot = {0.5f, 0, 0};
    parent.AddChild(&child);
    child.Parent = &parent;
    vcTMatrix4 m = vcMatrix4Identity();
    ASSERT_EQ(parent.GetNode("HEAD", m), &child);
    // The parent's key 5 plus the child's key 2 less the child's pivot 0.5 is 6.5. The parent's
    // pivot of 1 does not enter, as a pivot shifts a node's own mesh and not its children.
    EXPECT_DOUBLE_EQ(vcMatrix4TransformPoint(m, vcVector3(0, 0, 0)).X, 5 + 2 - 0.5);
    vcTMatrix4 unchanged = vcMatrix4Translation(1, 2, 3);
    // When no node has the name, the result is null and the matrix passed in keeps its value;
    // element [1][3] is its shift in Y.
    EXPECT_EQ(parent.GetNode("Base", unchanged), nullptr);
    EXPECT_EQ(unchanged[1][3], 2);
}

TEST(Node3ds, EverySilhouetteEdgeOfAClosedMeshGivesTwoShadowTriangles)
{
    // A tetrahedron lit from above: the bottom face is dark, three lit faces
    // meet it in the three silhouette edges.
    auto owned = MeshOf({vcVector3(0, 0, 0), vcVector3(1, 0, 0), vcVector3(0, 0, 1), vcVector3(0, 1, 0)},
                        {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}});
    TMesh3ds& m = *owned;
    m.GetDegenerateFaces();
    m.LinkEdges();
    m.GenerateNormals();
    // Four triangles have 12 sides, and in a closed mesh two faces share each, which makes 6
    // edges. This also makes sure that both faces of an edge can be looked up below.
    ASSERT_EQ(m.EdgeCount, 6);
    TNode3ds n;
    n.Mesh = &m;
    const vcTVector3 light = vcVector3Normalize(vcVector3(0.1, -1, 0.2));
    // Sets Visible on the faces as it goes; the counts below read these marks, so the call must
    // come first.
    n.GetShadowVolume(light, 0, vcMatrix4Identity());
    int lit = 0;
    for (const auto& f : m.Faces)
        lit += f.Visible;
    // With all faces lit or all dark there would be no silhouette, and the comparison of 0 with 0
    // would prove nothing.
    ASSERT_GT(lit, 0);
    ASSERT_LT(lit, 4);
    int silhouette = 0;
    for (const auto& e : m.Edges)
        silhouette += m.Faces[size_t(e.Face[0])].Visible != m.Faces[size_t(e.Face[1])].Visible;
    EXPECT_EQ(m.ShadowFaceCount, 2 * silhouette);
    // Each pair spans the edge and its copy moved by 200000 L.
    for (int32_t i = 0; i < m.ShadowFaceCount; i += 2) {
        // Two triangles in a row fill one four-sided strip: the side from P2 to P3 of the first
        // runs along the light, the second starts its own far side at that same point. The light
        // has length 1, so the sides are 200000 long.
        const auto& a = m.ShadowFaces[size_t(i)];
        const auto& b = m.ShadowFaces[size_t(i) + 1];
        EXPECT_NEAR(vcVector3Length(vcVector3Subtract(a.P3, a.P2)), 200000, 1e-6);
        EXPECT_NEAR(vcVector3Length(vcVector3Subtract(b.P2, a.P3)), 0, 1e-9);
        EXPECT_NEAR(vcVector3Length(vcVector3Subtract(b.P3, vcVector3Add(b.P1, vcVector3Scale(light, 200000)))), 0,
                    1e-6);
    }
}

}  // namespace
}  // namespace polyra

namespace polyra {
namespace {

// The seeds of the reader's fuzz target are the writer's models; with
// VIALTRO_UPDATE_GOLDEN=1 they are written again.
TEST(File3ds, TheFuzzSeedsAreTheWritersModelsAndRead)
{
    TModelSpec3ds grid;
    testing::TMeshSpec3ds mesh;
    mesh.Name = "Grid";
    for (int j = 0; j <= 6; ++j)
        for (int i = 0; i <= 6; ++i) {
            // Each of the 7 x 7 points is entered twice, the second 0.03 further in X, so point
            // (i, j) has the vertices (j * 7 + i) * 2 and the one after it. Reading with welding
            // then has real work to do.
            mesh.Vertices.insert(mesh.Vertices.end(), {float(i), float(j), float((i * j) % 3) * 0.5f});
            mesh.Vertices.insert(mesh.Vertices.end(), {float(i) + 0.03f, float(j), float((i * j) % 3) * 0.5f});
        }
    for (uint16_t j = 0; j < 6; ++j)
        for (uint16_t i = 0; i < 6; ++i) {
            // For the first square a = 0, b = 3, c = 16 and d = 14. b is the second copy of the
            // point to the right while the others are first copies, so neighbouring squares share
            // their corners just after welding.
            const uint16_t a = uint16_t((j * 7 + i) * 2), b = uint16_t(a + 3), c = uint16_t(a + 14 + 2),
                           d = uint16_t(a + 14);
            mesh.Faces.insert(mesh.Faces.end(), {a, b, c, a, c, d});
        }
    mesh.Smoothing.assign(mesh.Faces.size() / 3, 1);
    grid.Meshes = {mesh};
    const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
        {"lamp.3ds", testing::WriteModel3ds(testing::LampModel3ds())},
        {"triangle.3ds", testing::WriteModel3ds(OneTriangle())},
        {"grid.3ds", testing::WriteModel3ds(grid)},
    };
    const std::string folder = std::string(VIALTRO_TEST_DATA) + "/../../../fuzz/corpus/model_3ds/";
    const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN");
    for (const auto& [name, bytes] : seeds) {
        // Welding and the T-junction search are both switched on, so a seed passes through these
        // steps as well.
        TReader r(bytes, true, true);
        EXPECT_GT(r.File->VertexCount, 0) << name;
        if (update && std::string(update) == "1") {
            std::filesystem::create_directories(folder);
            // The temporary stream is closed at the end of this statement, so the read below sees
            // the whole file.
            std::ofstream(folder + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
        }
        // A seed that is not there reads as an empty vector and fails the comparison, so a new
        // model has to be written once in update mode.
        std::ifstream in(folder + name, std::ios::binary);
        const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, bytes) << name;
    }
}

}  // namespace
}  // namespace polyra

namespace polyra {
namespace {

TEST(Mesh3ds, WeldedCornersMakeADegenerateFaceWithoutEdgesOrNormalsThatStillDraws)
{
    TModelSpec3ds m;
    testing::TMeshSpec3ds mesh;
    mesh.Name = "Sliver";
    mesh.Vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.02f, 0, 0};
    mesh.Faces = {0, 1, 2, 0, 3, 2};
    m.Meshes = {mesh};
    // Vertex 3 lies 0.02 from vertex 0 and welds to it, so the second face has the corners 0, 0, 2
    // and no area. It gets no edges, shown by -1, and zero normals, but it stays in its material
    // group, which still counts 2 faces.
    TReader r(testing::WriteModel3ds(m), true);
    const TMesh3ds& s = *r.File->Meshes[0];
    EXPECT_EQ(s.DuplicateCount, 1);
    EXPECT_EQ(s.DegenerateCount, 1);
    EXPECT_TRUE(s.Faces[1].Degenerate);
    EXPECT_EQ(s.Faces[1].Edge[0], -1);
    EXPECT_EQ(s.EdgeCount, 3);
    EXPECT_EQ(vcVector3Length(s.Faces[1].Normals[0]), 0);
    ASSERT_EQ(s.MaterialCount, 1);
    EXPECT_EQ(s.Materials[0]->FaceCount, 2);
}

TEST(Mesh3ds, ColoursStartAtSelfIlluminationAndLightAddsUpToOne)
{
    TModelSpec3ds m = OneTriangle();
    m.Materials = {{"Plain"}, {"Mapped"}};
    m.Materials[0].Diffuse[0] = 255;
    m.Materials[0].Diffuse[1] = 0;
    m.Materials[0].Diffuse[2] = 0;
    m.Materials[1].Texture = "road.tga";
    m.Materials[1].SelfIllumination = 0.5f;
    m.Meshes[0].Vertices.insert(m.Meshes[0].Vertices.end(), {0, 0, 0, 1, 0, 0, 0, 1, 0});
    m.Meshes[0].Faces.insert(m.Meshes[0].Faces.end(), {3, 4, 5});
    m.Meshes[0].Groups = {{"Plain", {0}}, {"Mapped", {1}}};
    testing::TMeshSpec3ds empty;
    empty.Name = "Camera01";
    m.Meshes.push_back(empty);
    TReader r(testing::WriteModel3ds(m));
    TMesh3ds& s = *r.File->Meshes[0];
    EXPECT_EQ(s.Faces[0].Colors[0].R, 0);
    EXPECT_EQ(s.Faces[1].Colors[2].G, 0.5);
    s.Light(vcTColor3{1, 1, 1}, 0.75);
    // Light adds colour times amount times the diffuse colour to what is there: red gets 0 + 0.75
    // * 1, green stays 0 because the diffuse green is 0.
    EXPECT_EQ(s.Faces[0].Colors[0].R, 0.75);
    EXPECT_EQ(s.Faces[0].Colors[0].G, 0);
    EXPECT_EQ(s.Faces[1].Colors[1].B, 1);  // 0.5 + 0.75, clamped
    const TMesh3ds& camera = *r.File->Meshes[1];
    // A mesh without vertices leaves its box at the starting values, the largest single-precision
    // number and its opposite. Their middle is 0, and the sphere's radius is half the box's
    // diagonal, √3 times that number, which a double can still hold.
    EXPECT_EQ(camera.BoundingBox.C1.X, 3.4028234663852886e38);
    EXPECT_EQ(camera.BoundingSphere.C.X, 0);
    EXPECT_DOUBLE_EQ(camera.BoundingSphere.R, std::sqrt(3.0) * 3.4028234663852886e38);
}

TEST(File3ds, ProgressCountsWeldedVerticesAndNormalFacesOverTheFile)
{
    TModelSpec3ds m = testing::LampModel3ds();
    std::vector<uint8_t> bytes = testing::WriteModel3ds(m);
    vialtro::TMemoryStream stream = StreamOf(bytes);
    vcTTextureManager manager;
    TFile3ds f(stream, "lamp.3ds");
    f.TextureManager = &manager;
    f.ReqWelding = true;
    f.LoadTextureCallBack = [](const std::string&) { return std::make_unique<vcTSurface>(1, 1, 32, true); };
    std::map<TProgressStage3ds, std::pair<int32_t, int32_t>> last;
    f.ProgressCallBack = [&](TProgressStage3ds Stage, const std::string&, int32_t Index, int32_t Count) {
        // Keeps the latest call for each stage, so after Read the map shows where each one ended.
        last[Stage] = {Index, Count};
    };
    f.Read();
    // The counts run over both meshes together, 16 vertices and 24 faces, and do not start again
    // with the second mesh.
    EXPECT_EQ(last[TProgressStage3ds::pgWelding], std::make_pair(16, 16));
    EXPECT_EQ(last[TProgressStage3ds::pgGeneratingNormals], std::make_pair(24, 24));
    // T-junctions were not asked for, so their stage is not reported. count is used because []
    // would add the missing entry.
    EXPECT_EQ(last.count(TProgressStage3ds::pgTJunctions), 0u);
    EXPECT_EQ(last[TProgressStage3ds::pgLoading].second, int32_t(bytes.size()));
}

}  // namespace
}  // namespace polyra

namespace polyra {
namespace {

TEST(Node3ds, ThreeMaterialGroupsGiveThreeTriangleListsOfTheirOwnFacesAndVertices)
{
    TModelSpec3ds m;
    m.Materials = {{"Red"}, {"Green"}, {"Blue"}};
    testing::TMeshSpec3ds strip;
    strip.Name = "Strip";
    for (int i = 0; i < 5; ++i)
        strip.Vertices.insert(strip.Vertices.end(), {float(i), 0, 0, float(i), 1, 0});
    strip.Faces = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7};
    // The groups are stored as Green, Red, Blue, but faces 0 and 1 are red, 2 and 3 green, 4 and 5
    // blue. The lists come in the order in which materials first appear among the faces, so Red is
    // first.
    strip.Groups = {{"Green", {2, 3}}, {"Red", {0, 1}}, {"Blue", {4, 5}}};
    m.Meshes = {strip};
    testing::TNodeSpec3ds node(1, "Strip");
    node.Pivot[0] = 1;
    node.Position = {{0, {10, 0, 0, 0}}};
    m.Nodes = {node};
    TReader r(testing::WriteModel3ds(m));
    const TNode3ds& n = *r.File->Objects[0];
    std::vector<std::unique_ptr<vcTTriangleMesh>> lists;
    n.ConvertToTriangleMeshList(lists);
    ASSERT_EQ(lists.size(), 3u);
    const char* names[3] = {"Red", "Green", "Blue"};
    for (size_t g = 0; g < 3; ++g) {
        const vcTTriangleMesh& mesh = *lists[g];
        EXPECT_EQ(n.Mesh->Materials[g]->Material->Name, names[g]);
        EXPECT_EQ(mesh.FaceCount, 2);
        EXPECT_EQ(mesh.VertexCount, 4);
        // Placed by the key frame and the pivot: the group's first vertex
        // at x = g, moved by 10 - 1.
        EXPECT_EQ(mesh.Vertices[0].X, 9 + double(g));
        EXPECT_EQ(mesh.BoundingBox.P1.X, 9 + double(g));
        // Corners are renumbered for the list they are in: the blue faces use vertices 4 to 7 of
        // the strip but 0 to 3 of their own list.
        for (int32_t f = 0; f < mesh.FaceCount; ++f)
            for (int32_t v : mesh.Faces[size_t(f)].V)
                EXPECT_LT(v, 4);
        // Finalized: the face normals are made.
        EXPECT_NEAR(vcVector3Length(mesh.Faces[0].Normal), 1, 1e-12);
    }
    const std::unique_ptr<vcTTriangleMesh> all = n.ConvertToTriangleMesh();
    ASSERT_TRUE(all);
    // The single mesh takes over the whole vertex list, with vertices 8 and 9, which no face uses;
    // the lists by material hold just the vertices their faces need.
    EXPECT_EQ(all->VertexCount, 10);
    EXPECT_EQ(all->FaceCount, 6);
    EXPECT_EQ(all->Vertices[0].X, 9);
    EXPECT_EQ(all->Vertices.size(), 10u);
    std::vector<std::unique_ptr<vcTTriangleMesh>> none;
    TNode3ds dummy;
    // A node without a mesh has nothing to convert: the single conversion gives null and the other
    // leaves the list empty.
    EXPECT_FALSE(dummy.ConvertToTriangleMesh());
    dummy.ConvertToTriangleMeshList(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace polyra
