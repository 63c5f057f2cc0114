/*
 * Builds the bytes of a 3D Studio file in memory from plain descriptions of its contents. A caller
 * fills a TModelSpec3ds, or takes the ready one from LampModel3ds, and WriteModel3ds walks its
 * materials, meshes and nodes in that order and emits them as nested chunks. The chunk writer
 * keeps a stack of open chunks, so Begin and End have to be paired like brackets. The descriptions
 * are not validated: indices, names and counts reach the file as given.
 */
#pragma once
// A small writer of 3D Studio files for the tests, the fuzz seeds and the
// benchmarks: chunks opened and closed around their data, and a model
// description written as the reader expects it (file axes: z up).
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace polyra::testing {

// A chunk is a 2-byte id, a 4-byte length and then its data, which may hold further chunks. Bytes
// is a finished file once each Begin has had its End; until then the length of an open chunk reads
// 0. Numbers are copied in the byte order of the host, so the little-endian layout of the format
// needs a little-endian machine.
class TChunkWriter3ds {
public:
    std::vector<uint8_t> Bytes;

    void Begin(uint16_t Id)
    {
        // An offset is kept instead of a pointer, because later appends can reallocate Bytes.
        Open.push_back(Bytes.size());
        Word(Id);
        DWord(0);
    }
    void End()
    {
        // Closes the innermost open chunk, so at least one must be open. The length is counted
        // from the id and includes the 6 header bytes: a chunk holding just String("ab") gets 6 +
        // 3 = 9.
        const size_t at = Open.back();
        Open.pop_back();
        const uint32_t length = uint32_t(Bytes.size() - at);
        std::memcpy(Bytes.data() + at + 2, &length, 4);
    }
    void Word(uint16_t V) { Raw(&V, 2); }
    void DWord(uint32_t V) { Raw(&V, 4); }
    void Single(float V) { Raw(&V, 4); }
    // The terminating zero is written too, so an empty string still takes one byte.
    void String(const std::string& S) { Raw(S.c_str(), S.size() + 1); }
    void Raw(const void* P, size_t N)
    {
        const auto* b = static_cast<const uint8_t*>(P);
        Bytes.insert(Bytes.end(), b, b + N);
    }

private:
    std::vector<size_t> Open;
};

struct TMaterialSpec3ds {
    // Not explicit, so a bare string converts to a white material of that name without maps.
    TMaterialSpec3ds(std::string AName = {}) : Name(std::move(AName)) {}
    std::string Name;
    uint8_t Diffuse[3] = {255, 255, 255};
    float SelfIllumination = -1;  // written when not negative
    std::string Texture, Opacity;
    bool Mirror = false;
};

struct TMeshSpec3ds {
    std::string Name;
    std::vector<float> Vertices;        // x, y, z in file axes
    std::vector<float> Mapping;         // u, v
    // The size must be a multiple of three, since the writer reads each face's three indices
    // without a bounds check.
    std::vector<uint16_t> Faces;        // a, b, c
    std::vector<uint32_t> Smoothing;    // one per face, when given
    std::vector<float> LocalMatrix;     // the 12 values of the file's local matrix, when given
    // Material name and the faces that take it.
    std::vector<std::pair<std::string, std::vector<uint16_t>>> Groups;
};

// The fourth number is written for rotation keys alone; position and scale tracks ignore it.
struct TKeySpec3ds {
    uint32_t Frame;
    float Value[4];  // x, y, z (rotation: angle, x, y, z)
};

struct TNodeSpec3ds {
    TNodeSpec3ds(uint16_t AId, std::string AMesh, uint16_t AParent = 0xFFFF)
        : Id(AId), Mesh(std::move(AMesh)), Parent(AParent)
    {
    }
    uint16_t Id;
    std::string Mesh;  // or "$$$DUMMY"
    // Refers to another node by its Id, not by its place in the Nodes vector.
    uint16_t Parent = 0xFFFF;
    std::string Name;
    float Pivot[3] = {0, 0, 0};
    std::vector<TKeySpec3ds> Position, Rotation, Scale;
};

struct TModelSpec3ds {
    std::vector<TMaterialSpec3ds> Materials;
    std::vector<TMeshSpec3ds> Meshes;
    std::vector<TNodeSpec3ds> Nodes;
};

// An empty track is still written, with a key count of 0. One position key makes 6 header bytes,
// 10 zero bytes, a 4-byte count and 4 + 2 + 12 for the key, 38 in all; a rotation key is 4 bytes
// longer.
inline void WriteTrack3ds(TChunkWriter3ds& W, uint16_t Id, const std::vector<TKeySpec3ds>& Keys, bool Rotation)
{
    W.Begin(Id);
    for (int i = 0; i < 5; ++i)
        W.Word(0);
    W.DWord(uint32_t(Keys.size()));
    for (const auto& k : Keys) {
        W.DWord(k.Frame);
        W.Word(0);
        for (int i = 0; i < (Rotation ? 4 : 3); ++i)
            W.Single(k.Value[i]);
    }
    W.End();
}

inline std::vector<uint8_t> WriteModel3ds(const TModelSpec3ds& M)
{
    TChunkWriter3ds w;
    w.Begin(0x4D4D);
    w.Begin(0x3D3D);
    w.Begin(0x0100);
    w.Single(1);
    w.End();
    for (const auto& m : M.Materials) {
        w.Begin(0xAFFF);
        w.Begin(0xA000);
        w.String(m.Name);
        w.End();
        w.Begin(0xA020);
        w.Begin(0x0011);
        w.Raw(m.Diffuse, 3);
        w.End();
        w.End();
        // Zero passes this test and is written, so a material with value 0 differs in the file
        // from one that has no such chunk.
        if (m.SelfIllumination >= 0) {
            w.Begin(0xA084);
            w.Begin(0x0031);
            w.Single(m.SelfIllumination);
            w.End();
            w.End();
        }
        // Writes one map chunk for either kind of map. It reads Mirror from the material of the
        // current pass, so both maps of a material get the extra chunk or neither does.
        auto map = [&](uint16_t Id, const std::string& File) {
            w.Begin(Id);
            w.Begin(0x0030);
            w.Word(100);
            w.End();
            w.Begin(0xA300);
            w.String(File);
            w.End();
            if (m.Mirror) {
                w.Begin(0xA351);
                w.Word(0x02);
                w.End();
            }
            w.End();
        };
        if (!m.Texture.empty())
            map(0xA200, m.Texture);
        if (!m.Opacity.empty())
            map(0xA210, m.Opacity);
        w.End();
    }
    for (const auto& mesh : M.Meshes) {
        w.Begin(0x4000);
        w.String(mesh.Name);
        w.Begin(0x4100);
        w.Begin(0x4110);
        // Counts are 16-bit words: a mesh can describe at most 65535 vertices, mapping pairs or
        // faces, and a larger number would wrap.
        w.Word(uint16_t(mesh.Vertices.size() / 3));
        for (float x : mesh.Vertices)
            w.Single(x);
        w.End();
        if (!mesh.Mapping.empty()) {
            w.Begin(0x4140);
            w.Word(uint16_t(mesh.Mapping.size() / 2));
            for (float x : mesh.Mapping)
                w.Single(x);
            w.End();
        }
        if (!mesh.LocalMatrix.empty()) {
            w.Begin(0x4160);
            for (float x : mesh.LocalMatrix)
                w.Single(x);
            w.End();
        }
        w.Begin(0x4120);
        w.Word(uint16_t(mesh.Faces.size() / 3));
        for (size_t i = 0; i < mesh.Faces.size(); i += 3) {
            w.Word(mesh.Faces[i]);
            w.Word(mesh.Faces[i + 1]);
            w.Word(mesh.Faces[i + 2]);
            w.Word(7);
        }
        // Groups and smoothing are written before the face chunk is closed, which makes them its
        // children.
        for (const auto& [name, faces] : mesh.Groups) {
            w.Begin(0x4130);
            w.String(name);
            w.Word(uint16_t(faces.size()));
            for (uint16_t f : faces)
                w.Word(f);
            w.End();
        }
        if (!mesh.Smoothing.empty()) {
            w.Begin(0x4150);
            for (uint32_t s : mesh.Smoothing)
                w.DWord(s);
            w.End();
        }
        w.End();
        w.End();
        w.End();
    }
    // The node section below must be a sibling of this chunk, inside the outermost one, so this
    // one is closed first.
    w.End();
    if (!M.Nodes.empty()) {
        w.Begin(0xB000);
        w.Begin(0xB00A);
        w.Word(5);
        w.String("MAXSCENE");
        w.DWord(100);
        w.End();
        w.Begin(0xB008);
        w.DWord(0);
        w.DWord(100);
        w.End();
        for (const auto& n : M.Nodes) {
            w.Begin(0xB002);
            w.Begin(0xB030);
            w.Word(n.Id);
            w.End();
            w.Begin(0xB010);
            w.String(n.Mesh);
            w.Word(0);
            w.Word(0);
            w.Word(n.Parent);
            w.End();
            if (!n.Name.empty()) {
                w.Begin(0xB011);
                w.String(n.Name);
                w.End();
            }
            w.Begin(0xB013);
            w.Raw(n.Pivot, 12);
            w.End();
            WriteTrack3ds(w, 0xB020, n.Position, false);
            WriteTrack3ds(w, 0xB021, n.Rotation, true);
            WriteTrack3ds(w, 0xB022, n.Scale, false);
            w.End();
        }
        w.End();
    }
    w.End();
    return w.Bytes;
}

// A street lamp: a square post of 4 m and a lamp head on it, two materials
// (the head textured with an opacity map), a dummy root node with a pivot
// and the two meshes below it.
inline TModelSpec3ds LampModel3ds()
{
    TModelSpec3ds m;
    TMaterialSpec3ds metal;
    metal.Name = "Metal";
    metal.Diffuse[0] = 128;
    metal.Diffuse[1] = 128;
    metal.Diffuse[2] = 140;
    metal.SelfIllumination = 0.2f;
    TMaterialSpec3ds glass;
    glass.Name = "Glass";
    glass.Texture = "lamp.tga";
    glass.Opacity = "lampmask.tga";
    glass.SelfIllumination = 0.5f;
    m.Materials = {metal, glass};
    // Corners 0 to 3 run round the bottom and 4 to 7 lie above them. The 12 triangles come in
    // pairs, bottom (0, 1), top (2, 3), then the four sides, wound counter-clockwise seen from
    // outside.
    auto box = [](const std::string& Name, float X0, float Y0, float Z0, float X1, float Y1, float Z1) {
        TMeshSpec3ds b;
        b.Name = Name;
        b.Vertices = {X0, Y0, Z0, X1, Y0, Z0, X1, Y1, Z0, X0, Y1, Z0,
                      X0, Y0, Z1, X1, Y0, Z1, X1, Y1, Z1, X0, Y1, Z1};
        b.Mapping = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1};
        b.Faces = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                   1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
        b.Smoothing.assign(12, 1);
        return b;
    };
    TMeshSpec3ds post = box("Post", -0.1f, -0.1f, 0, 0.1f, 0.1f, 4);
    post.Groups = {{"Metal", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
    TMeshSpec3ds head = box("Head", -0.2f, -0.6f, 3.8f, 0.2f, 0.1f, 4.1f);
    // Faces 2 and 3, the top of the head, are metal. The other group says "glass" while the
    // material is "Glass", so the reader finds it only by ignoring case.
    head.Groups = {{"Metal", {2, 3}}, {"glass", {0, 1, 4, 5, 6, 7, 8, 9, 10, 11}}};
    m.Meshes = {post, head};
    TNodeSpec3ds root{0, "$$$dummy"};
    root.Name = "Lamp";
    root.Pivot[2] = 0;
    root.Position = {{0, {0, 0, 0, 0}}};
    root.Rotation = {{0, {0, 0, 0, 1}}};
    root.Scale = {{0, {1, 1, 1, 0}}};
    TNodeSpec3ds p{1, "Post", 0};
    p.Position = {{0, {0, 0, 0, 0}}};
    p.Rotation = {{0, {0, 0, 0, 1}}};
    p.Scale = {{0, {1, 1, 1, 0}}};
    TNodeSpec3ds h{2, "Head", 0};
    // The pivot is the middle of the head's depth: (-0.6 + 0.1) / 2 = -0.25. The position key
    // repeats it.
    h.Pivot[1] = -0.25f;
    h.Position = {{0, {0, -0.25f, 0, 0}}};
    h.Rotation = {{0, {0, 0, 0, 1}}};
    h.Scale = {{0, {1, 1, 1, 0}}};
    m.Nodes = {root, p, h};
    return m;
}

}  // namespace polyra::testing
