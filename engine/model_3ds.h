#pragma once
// Models in the 3D Studio binary format (".3ds"): the reader TFile3ds, the
// materials and texture maps, the triangle meshes with their processing
// steps (welding, edges, T-junctions, material groups, normals, colours) and
// the node hierarchy with its key-frame tracks and shadow volumes.
//
// Positions are in the engine's axes: the file's y and z are exchanged on
// reading and the corners of every face are taken in reverse order.
//
// The reader trusts nothing in the file: every chunk must lie within its
// parent, every string end within its chunk, every count fit the bytes that
// follow and every index the array it names; a node may not be its own
// ancestor. Whatever fails raises E3dsFileError and frees what was read.
// Texture files are looked for by their base name in the model's folder.
#include "core/error.h"
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
class TMemoryStream;
}

namespace polyra {

class vcTSurface;
class vcTTextureManager;
class TFile3ds;
class TMaterial3ds;
class vcTTriangleMesh;

class E3dsFileError : public vialtro::EVialtroError {
public:
    using vialtro::EVialtroError::EVialtroError;
};

struct TVector3ds {
    float X = 0, Y = 0, Z = 0;
};

struct TColor3ds {
    float R = 1, G = 1, B = 1;
};

struct TVertex3ds {
    float X = 0, Y = 0, Z = 0;
    float U = 0, V = 0;
    int32_t Index = 0;
    bool TJunction = false;
};

struct TEdge3ds {
    int32_t Vertex[2] = {0, 0};
    int32_t Face[2] = {-1, -1};
    int32_t FaceCount = 0;
    bool TJunction = false;
};

struct TFace3ds {
    TMaterial3ds* Material = nullptr;
    uint16_t Vertex[3] = {0, 0, 0};
    int32_t Edge[3] = {-1, -1, -1};
    uint32_t Flags = 0;
    uint32_t SmoothingGroups = 0;
    bool Degenerate = false;
    vcTVector3 Normal{};
    vcTVector3 Normals[3]{};
    vcTColor3 Colors[3]{};
    float U1 = 0, V1 = 0, U2 = 0, V2 = 0, U3 = 0, V3 = 0;
    bool Visible = false;
};

struct TShadowFace3ds {
    vcTVector3 P1, P2, P3;
};

struct TBoundingSphere3ds {
    vcTVector3 C{};
    double R = 0;
};

struct TBoundingBox3ds {
    vcTVector3 C1{}, C2{};
};

class TMap3ds {
public:
    TMap3ds() = default;
    // Releases one use of the shared texture.
    ~TMap3ds();
    TMap3ds(const TMap3ds&) = delete;
    TMap3ds& operator=(const TMap3ds&) = delete;

    float Percentage = 1.0f;
    std::string FileName;
    uint16_t Flags = 0;
    bool Tile = false;
    bool Mirror = false;
    float ScaleU = 1, ScaleV = 1;
    float OffsetU = 0, OffsetV = 0;
    float Angle = 0;
    int32_t Id = 0;
    std::unique_ptr<vcTSurface> Surface;
    // The manager that holds Id.
    vcTTextureManager* Manager = nullptr;
};

class TMaterial3ds {
public:
    std::string Name;
    TColor3ds Ambient, Diffuse, Specular;
    float Shininess = 1.0f;
    float Transparency = 0;
    float SelfIllumination = 0;
    bool TwoSided = false;
    std::unique_ptr<TMap3ds> TextureMap, SpecularMap, OpacityMap, BumpMap, ReflectionMap;
};

// The shared material of faces that no material group of a file names.
TMaterial3ds& vcDefaultMaterial3ds();

class TMeshMaterial3ds {
public:
    TMaterial3ds* Material = nullptr;
    std::vector<int32_t> Faces;
    int32_t FaceCount = 0;
    void AddFace(int32_t Index);
};

class TMesh3ds {
public:
    explicit TMesh3ds(TFile3ds* AOwner);
    ~TMesh3ds();
    TMesh3ds(const TMesh3ds&) = delete;
    TMesh3ds& operator=(const TMesh3ds&) = delete;

    TFile3ds* Owner;
    std::string Name;
    std::vector<TVertex3ds> Vertices;
    int32_t VertexCount = 0;
    std::vector<TEdge3ds> Edges;
    int32_t EdgeCount = 0;
    std::vector<TFace3ds> Faces;
    int32_t FaceCount = 0;
    vcTMatrix3 LocalMatrix;
    vcTVector3 LocalVector{};
    std::vector<std::unique_ptr<TMeshMaterial3ds>> Materials;
    int32_t MaterialCount = 0;
    int32_t DuplicateCount = 0, TJunctionCount = 0, OneConnectedCount = 0, NConnectedCount = 0,
            DegenerateCount = 0;
    TBoundingSphere3ds BoundingSphere;
    TBoundingBox3ds BoundingBox;
    std::vector<TShadowFace3ds> ShadowFaces;
    int32_t ShadowFaceCount = 0;
    uint32_t OpenGLListId = 0;
    bool Compiled = false;

    TMeshMaterial3ds* NewMeshMaterial(TMaterial3ds* Material);
    TMeshMaterial3ds* GetMeshMaterial(TMaterial3ds* Material);
    // Each vertex gets as Index the first earlier non-duplicate vertex
    // closer than Epsilon, or itself.
    void WeldVertices(double Epsilon);
    void GetDegenerateFaces();
    int32_t LinkEdge(int32_t Face, int32_t P1, int32_t P2);
    void LinkEdges();
    // Marks vertices lying within Epsilon of the inside of an edge.
    void GetTJunctions(double Epsilon);
    void AssignMaterials();
    void TransformVertices();
    void TransformTexCoords();
    void CalculateBoundingVolumes();
    void GenerateNormals();
    void ResetColors();
    void Light(const vcTColor3& Color, double Intensity);
    void Light(const vcTVector3& Direction, const vcTColor3& Color, double Intensity, const vcTMatrix4& M);
    void ClearShadowFaces();
    void AddShadowFace(const vcTVector3& P1, const vcTVector3& P2, const vcTVector3& P3);
    void GenerateDisplayList();
    void ReleaseDisplayList();

private:
    struct TEdgeTable;
    std::unique_ptr<TEdgeTable> EdgeTable;
};

// Key frames: Tension, Continuity and Bias are kept, not applied.
class TKeyFrame3ds {
public:
    virtual ~TKeyFrame3ds() = default;
    uint32_t FrameIndex = 0;
    float Tension = 0, Continuity = 0, Bias = 0;
    float EaseTo = -1, EaseFrom = -1;
};

class TKeyFrameT3ds : public TKeyFrame3ds {
public:
    TVector3ds Position;
};

class TKeyFrameR3ds : public TKeyFrame3ds {
public:
    TVector3ds Axis;
    float Angle = 0;
    vcTQuaternion Quaternion{0, 0, 0, 1};
};

class TKeyFrameS3ds : public TKeyFrame3ds {
public:
    TVector3ds Scale;
};

class TTrack3ds {
public:
    int32_t FrameStart = 2147483647;
    int32_t FrameEnd = -2147483647;
    std::vector<std::unique_ptr<TKeyFrame3ds>> KeyFrames;
    int32_t KeyFrameCount = 0;
};

class TNode3ds {
public:
    TNode3ds();
    ~TNode3ds();
    TNode3ds(const TNode3ds&) = delete;
    TNode3ds& operator=(const TNode3ds&) = delete;

    uint16_t Id = 0;
    std::string Name;
    TMesh3ds* Mesh = nullptr;
    TVector3ds Pivot;
    TBoundingSphere3ds BoundingSphere[2];
    TBoundingBox3ds BoundingBox[2];
    std::unique_ptr<TTrack3ds> Tracks[3];
    TNode3ds* Parent = nullptr;
    std::vector<TNode3ds*> Children;
    int32_t VertexCount = 0, EdgeCount = 0, FaceCount = 0, DuplicateCount = 0, TJunctionCount = 0,
            OneConnectedCount = 0, NConnectedCount = 0, DegenerateCount = 0;

    void AddChild(TNode3ds* Node);
    // An empty track gives position 0, no rotation and scale 1.
    vcTVector3 GetKfPosition(int32_t FrameIndex) const;
    vcTVector3 GetKfScaling(int32_t FrameIndex) const;
    vcTQuaternion GetKfRotation(int32_t FrameIndex) const;
    // Translation times rotation times scaling.
    vcTMatrix4 GetKfMatrix(int32_t FrameIndex) const;
    void CalculateBoundingVolumes(int32_t FrameIndex, const vcTMatrix4& ParentMatrix);
    void GetCounts();
    void GetShadowVolume(const vcTVector3& D, int32_t FrameIndex, const vcTMatrix4& ParentMatrix);
    void GetShadowVolumeNaive(const vcTVector3& D, int32_t FrameIndex, const vcTMatrix4& ParentMatrix);
    // The node of that name (letter case ignored) in the subtree, Matrix
    // replaced by its placement at frame 0; null and Matrix unchanged.
    TNode3ds* GetNode(const std::string& AName, vcTMatrix4& Matrix);
    // A new finalized triangle mesh of every vertex and the faces of the
    // material groups in group order, placed at frame 0 without the parents
    // (the key-frame matrix times the translation by minus the pivot);
    // null without a mesh.
    std::unique_ptr<vcTTriangleMesh> ConvertToTriangleMesh() const;
    // One such mesh per material group, in group order, appended to
    // MeshList: only the vertices the group's faces use, in vertex order and
    // numbered from 0. Nothing without a mesh.
    void ConvertToTriangleMeshList(std::vector<std::unique_ptr<vcTTriangleMesh>>& MeshList) const;
    void GenerateDisplayList();
    void ReleaseDisplayList();
    void ResetColors();
    void Light(const vcTColor3& Color, double Intensity);
    void Light(const vcTVector3& Direction, const vcTColor3& Color, double Intensity, const vcTMatrix4& Matrix,
               int32_t FrameIndex);
};

enum class TProgressStage3ds { pgLoading, pgWelding, pgTJunctions, pgGeneratingNormals };

using TLoadTextureCallBack3ds = std::function<std::unique_ptr<vcTSurface>(const std::string& FileName)>;
using TProgressCallBack3ds =
    std::function<void(TProgressStage3ds Stage, const std::string& Name, int32_t Index, int32_t Count)>;

// The chunk-name table: the names of the chunk kinds the reader handles
// (M3dMagic, Meshes, MatEntry, Vertices, ...), entered by the engine's
// start-up and cleared by its shut-down. The reader's errors name the chunk
// at fault and the chunks it lies in through it; a lookup while the table
// is empty enters it first.
const std::map<uint16_t, std::string>& vcChunkNames3ds();
void vcEnterChunkNames3ds();
void vcClearChunkNames3ds();
// "Vertices (0x4110)", or "0x1234" for a kind without a name.
std::string vcDescribeChunk3ds(uint16_t Id);

struct TChunk3ds {
    uint16_t Id = 0;
    uint32_t Length = 0;
    uint32_t Position = 0;
    int32_t Depth = 0;
};

class TFile3ds {
public:
    // Over a stream the caller keeps, read from its start; the first chunk
    // must be 0x4D4D ("%s is not a valid AutoDesk 3D Studio file").
    TFile3ds(vialtro::TMemoryStream& AStream, const std::string& AFileName);
    // Loads the file into a stream of its own.
    explicit TFile3ds(const std::string& AFileName);
    ~TFile3ds();
    TFile3ds(const TFile3ds&) = delete;
    TFile3ds& operator=(const TFile3ds&) = delete;

    bool OwnsStream = false;
    vialtro::TMemoryStream* Stream = nullptr;
    std::vector<TChunk3ds> ChunkStack;
    TChunk3ds Root;
    TMaterial3ds* CurrentMaterial = nullptr;
    TMesh3ds* CurrentMesh = nullptr;
    TNode3ds* CurrentNode = nullptr;
    int32_t WeldingIndex = 0, TJunctionIndex = 0, NormalsIndex = 0;
    std::string FileName, FilePath;
    double MasterScale = 1;
    std::vector<std::unique_ptr<TMaterial3ds>> Materials;
    int32_t MaterialCount = 0;
    std::vector<std::unique_ptr<TMesh3ds>> Meshes;
    int32_t MeshCount = 0;
    std::vector<std::unique_ptr<TNode3ds>> Nodes;
    int32_t NodeCount = 0;
    std::vector<TNode3ds*> Objects;
    int32_t ObjectCount = 0;
    int32_t VertexCount = 0, FaceCount = 0;
    int32_t MapCount = 0;
    int64_t MapSize = 0;
    int32_t KfRevision = 0;
    std::string KfFileName;
    int32_t KfLength = 0, KfFrameStart = 0, KfFrameEnd = 0, KfFrameIndex = 0;
    bool ReqWelding = false, ReqTJunctions = false;
    TLoadTextureCallBack3ds LoadTextureCallBack;
    TProgressCallBack3ds ProgressCallBack;
    // The manager of the shared textures (the application's unless set).
    vcTTextureManager* TextureManager = nullptr;

    // Walks the chunk tree and processes every mesh.
    void Read();

private:
    struct TLookup;
    std::unique_ptr<TLookup> Lookup;
    std::unique_ptr<vialtro::TMemoryStream> OwnStream;
    const uint8_t* Data = nullptr;
    uint32_t Size = 0;
    uint32_t Pos = 0;

    void OpenRoot();
    // Raises the damage, naming the chunk on top of the stack, or Child
    // (a sub-chunk of it) when given, and the chunks it lies in.
    [[noreturn]] void Damaged(const char* What, const TChunk3ds* Child = nullptr) const;
    uint32_t ChunkEnd() const { return ChunkStack.back().Position + ChunkStack.back().Length; }
    void Need(uint32_t Bytes) const;
    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadDWord();
    float ReadSingle();
    std::string ReadString();
    bool NextChunk(TChunk3ds& Chunk);
    void EndChunk();
    void WalkMagic();
    void WalkMeshes();
    void WalkMaterial();
    void ReadColor(TColor3ds& Color);
    void ReadPercentage(float& Value);
    void ReadMap(std::unique_ptr<TMap3ds>& Map);
    void LoadTexture(TMap3ds& Map);
    void WalkObject();
    void WalkTriangles();
    void WalkFaces();
    void WalkKeyFrames();
    void WalkNode();
    void ReadNodeHeader();
    void ReadTrack(int Kind);
    void Process();
    void Progress(TProgressStage3ds Stage, const std::string& Name, int32_t Index, int32_t Count) const;
    friend class TMesh3ds;
};

}  // namespace polyra
