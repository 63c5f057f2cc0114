// The 3D Studio file reader: the chunk walk over a file held in memory, the
// objects it fills and the processing of the meshes once read.
#include "engine/model_3ds.h"

#include "core/memory_stream.h"
#include "engine/application.h"
#include "engine/image_files.h"
#include "engine/matrices.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_set>

namespace polyra {

namespace {

// Nodes deeper than this below a root are refused: the hierarchy's walks
// recurse.
constexpr int32_t MaxNodeDepth = 256;

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold above 127. The material and mesh lookups are keyed by this form, so "Box01" and "BOX01"
// name one object.
std::string Lower(std::string Text)
{
    for (char& c : Text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return Text;
}

// Plain text replacement of the first "%s", not printf: a '%' inside Text, such as in a file name,
// is copied as it stands. A pattern without "%s" comes back unchanged.
std::string Format(const char* Pattern, const std::string& Text)
{
    std::string out = Pattern;
    const size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, Text);
    return out;
}

// Counts the node itself and its ancestors: 0 for null, 1 for a root, 2 for its child. The loop
// ends because parent links close no cycle, which ReadNodeHeader sees to before it sets one.
int32_t NodeDepth(const TNode3ds* Node)
{
    int32_t depth = 0;
    for (; Node; Node = Node->Parent)
        ++depth;
    return depth;
}

// The name after the last '/' or '\'.
std::string BaseName(const std::string& Name)
{
    // Either separator counts: "maps\wood.tga" gives "wood.tga". A name that ends in a separator
    // gives an empty string, which LoadTexture refuses.
    const size_t at = Name.find_last_of("/\\");
    return at == std::string::npos ? Name : Name.substr(at + 1);
}

// The file of that name in Folder, letter case ignored; the name as given
// (in Folder) when none matches.
std::string FindInFolder(const std::string& Folder, const std::string& Name)
{
    namespace fs = std::filesystem;
    // Folder is empty or ends in its separator, as the constructors leave it, so results are built
    // by plain concatenation. The "." stands in for an empty folder in the search alone, not in
    // the result.
    const fs::path folder = Folder.empty() ? fs::path(".") : fs::path(Folder);
    std::error_code error;
    // The exact name is tried first, so the folder is listed only when that fails.
    if (fs::exists(folder / Name, error))
        return Folder + Name;
    const std::string wanted = Lower(Name);
    // With the error code, a folder that cannot be listed ends the loop instead of throwing, and
    // the name as given is returned. Where entries differ only in letter case, the first one the
    // directory yields wins, in no defined order.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (Lower(entry) == wanted)
            return Folder + entry;
    }
    return Folder + Name;
}

// The first of the objects so far under a key.
template <typename K, typename T>
T* FirstOf(const std::map<K, std::set<int32_t>>& Index, const std::vector<std::unique_ptr<T>>& Items, const K& Key)
{
    const auto found = Index.find(Key);
    // The set under a key can be empty: a material that gets its name or a node that gets its id
    // takes its index out of the old set.
    if (found == Index.end() || found->second.empty())
        return nullptr;
    // Sets are ordered, so begin() is the lowest index, that of the object read first. Of two
    // materials with one name the earlier is found.
    return Items[size_t(*found->second.begin())].get();
}

struct TChunkName3ds {
    uint16_t Id;
    const char* Name;
};

// The chunk kinds the reader handles, with their names.
constexpr TChunkName3ds ChunkKinds[] = {
    {0x4D4D, "M3dMagic"},         {0x3D3D, "Meshes"},           {0x0100, "MasterScale"},
    {0xAFFF, "MatEntry"},         {0xA000, "MatName"},          {0xA010, "MatAmbient"},
    {0xA020, "MatDiffuse"},       {0xA030, "MatSpecular"},      {0xA040, "MatShininess"},
    {0xA050, "MatTransparency"},  {0xA081, "MatTwoSide"},       {0xA084, "SelfIllumination"},
    {0xA200, "TextureMap"},       {0xA204, "SpecularMap"},      {0xA210, "OpacityMap"},
    {0xA220, "ReflectionMap"},    {0xA230, "BumpMap"},          {0x0010, "ColorFloat"},
    {0x0011, "ColorByte"},        {0x0012, "ColorByteLinear"},  {0x0013, "ColorFloatLinear"},
    {0x0030, "PercentageInteger"}, {0x0031, "PercentageFloat"}, {0xA300, "Filename"},
    {0xA351, "Flags"},            {0xA354, "ScaleU"},           {0xA356, "ScaleV"},
    {0xA358, "OffsetU"},          {0xA35A, "OffsetV"},          {0xA35C, "Angle"},
    {0x4000, "Object"},           {0x4100, "Triangles"},        {0x4110, "Vertices"},
    {0x4120, "Faces"},            {0x4130, "Materials"},        {0x4150, "SmoothingGroups"},
    {0x4140, "MappingCoordinates"}, {0x4160, "LocalMatrix"},    {0xB000, "KeyFrameData"},
    {0xB00A, "Header"},           {0xB008, "Segment"},          {0xB009, "CurrentTime"},
    {0xB002, "Node"},             {0xB030, "NodeId"},           {0xB010, "NodeHeader"},
    {0xB011, "InstanceName"},     {0xB013, "Pivot"},            {0xB020, "PositionTrack"},
    {0xB021, "RotationTrack"},    {0xB022, "ScalingTrack"},
};

std::map<uint16_t, std::string>& ChunkNameTable()
{
    static std::map<uint16_t, std::string> table;
    return table;
}

}  // namespace

// Gives the table as it stands, which is empty until vcEnterChunkNames3ds or a first
// vcDescribeChunk3ds has filled it.
const std::map<uint16_t, std::string>& vcChunkNames3ds() { return ChunkNameTable(); }

// emplace leaves an existing entry alone, so a repeated call changes nothing.
void vcEnterChunkNames3ds()
{
    std::map<uint16_t, std::string>& table = ChunkNameTable();
    for (const TChunkName3ds& kind : ChunkKinds)
        table.emplace(kind.Id, kind.Name);
}

// Only the entries go: a reference from vcChunkNames3ds stays valid, and the next
// vcDescribeChunk3ds fills the table again.
void vcClearChunkNames3ds() { ChunkNameTable().clear(); }

// A known id gives its name and number, 0x4120 "Faces (0x4120)"; an unknown one gives the bare
// number. ChunkName cuts the text at " (", so that form must stay as it is.
std::string vcDescribeChunk3ds(uint16_t Id)
{
    if (ChunkNameTable().empty())
        vcEnterChunkNames3ds();
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", unsigned(Id));
    const auto found = ChunkNameTable().find(Id);
    return found == ChunkNameTable().end() ? std::string(hex) : found->second + " (" + hex + ")";
}

namespace {

// The name of a chunk kind, or its number.
std::string ChunkName(uint16_t Id)
{
    const std::string described = vcDescribeChunk3ds(Id);
    const size_t at = described.find(" (");
    return at == std::string::npos ? described : described.substr(0, at);
}

}  // namespace

// The lookups of materials and meshes by name (letter case ignored) and of
// nodes by id, kept as the objects are read.
struct TFile3ds::TLookup {
    // The sets hold positions in the file's Materials, Meshes and Nodes vectors. Several objects
    // may share a key, hence a set for each.
    std::map<std::string, std::set<int32_t>> Materials, Meshes;
    std::map<uint16_t, std::set<int32_t>> Nodes;
};

// The stream is kept by pointer and OpenRoot takes the address of its memory, so it must outlive
// the reading and must not be written to meanwhile.
TFile3ds::TFile3ds(vialtro::TMemoryStream& AStream, const std::string& AFileName) : Stream(&AStream), Lookup(std::make_unique<TLookup>())
{
    const size_t at = AFileName.find_last_of("/\\");
    // The separator stays on the path: "models/car.3ds" splits into "models/" and "car.3ds".
    // Textures are later looked for in this folder.
    FilePath = at == std::string::npos ? std::string() : AFileName.substr(0, at + 1);
    FileName = at == std::string::npos ? AFileName : AFileName.substr(at + 1);
    OpenRoot();
}

TFile3ds::TFile3ds(const std::string& AFileName) : Lookup(std::make_unique<TLookup>())
{
    const size_t at = AFileName.find_last_of("/\\");
    FilePath = at == std::string::npos ? std::string() : AFileName.substr(0, at + 1);
    FileName = at == std::string::npos ? AFileName : AFileName.substr(at + 1);
    const std::vector<uint8_t> bytes = vcReadImageFile(AFileName);
    OwnStream = std::make_unique<vialtro::TMemoryStream>();
    // With no bytes the stream stays empty, and OpenRoot refuses it as too short for a chunk
    // header.
    if (!bytes.empty())
        OwnStream->WriteBuffer(bytes.data(), int32_t(bytes.size()));
    OwnStream->SetPosition(0);
    Stream = OwnStream.get();
    OwnsStream = true;
    OpenRoot();
}

TFile3ds::~TFile3ds()
{
    // Nodes point to meshes and faces point to materials, so the pointing side goes first.
    Nodes.clear();
    Meshes.clear();
    Materials.clear();
}

void TFile3ds::OpenRoot()
{
    // Positions and lengths are 32 bits wide throughout the walk, so a larger file is refused
    // before its size is cast down.
    if (Stream->DataSize() > int64_t(UINT32_MAX))
        throw E3dsFileError(Format("%s is too large for a 3D Studio file", FilePath + FileName));
    Data = Stream->Memory();
    Size = uint32_t(Stream->DataSize());
    Pos = 0;
    uint16_t id = 0;
    uint32_t length = 0;
    // A chunk header takes 6 bytes: a 16-bit id and a 32-bit length, which counts the header too.
    if (Size >= 6) {
        std::memcpy(&id, Data, 2);
        std::memcpy(&length, Data + 2, 4);
    }
    if (Size < 6 || id != 0x4D4D)
        throw E3dsFileError(Format("%s is not a valid AutoDesk 3D Studio file", FilePath + FileName));
    Root.Id = id;
    Root.Length = length;
    Root.Position = 0;
    Root.Depth = 0;
    // Each later chunk is checked against its parent, so this test against the file's size is what
    // holds all reads inside the data. A root shorter than the file is accepted, and the bytes
    // behind it are not read.
    if (length < 6 || length > Size)
        Damaged("the first chunk does not fit the file");
    Pos = 6;
    ChunkStack.push_back(Root);
    TextureManager = nullptr;
}

// Throws in every case, and callers rely on that by going on as if the checked condition held. A
// chunk passed as Child is not on the stack yet, so the whole stack is its path; otherwise the
// innermost chunk is the place and is left out of the path, as in "Faces (0x4120) of M3dMagic >
// Meshes > Object > Triangles".
void TFile3ds::Damaged(const char* What, const TChunk3ds* Child) const
{
    std::string where;
    size_t outer = ChunkStack.size();
    if (Child) {
        where = vcDescribeChunk3ds(Child->Id);
    } else if (outer > 0) {
        where = vcDescribeChunk3ds(ChunkStack.back().Id);
        --outer;
    } else {
        where = vcDescribeChunk3ds(Root.Id);
    }
    std::string path;
    for (size_t i = 0; i < outer; ++i)
        path += (i ? " > " : "") + ChunkName(ChunkStack[i].Id);
    throw E3dsFileError("The 3D Studio file " + FilePath + FileName + " is damaged: " + What + ", in chunk " + where +
                        (path.empty() ? std::string() : " of " + path));
}

void TFile3ds::Need(uint32_t Bytes) const
{
    // Written as a subtraction because Pos + Bytes could wrap around 32 bits. It needs Pos at or
    // before the chunk's end, which holds since reads move Pos only after this check.
    if (Bytes > ChunkEnd() - Pos)
        Damaged("a chunk is shorter than its data");
}

uint8_t TFile3ds::ReadByte()
{
    Need(1);
    return Data[Pos++];
}

uint16_t TFile3ds::ReadWord()
{
    Need(2);
    uint16_t v;
    // Copied rather than read through a cast pointer, as chunk data may start at an odd address.
    std::memcpy(&v, Data + Pos, 2);
    Pos += 2;
    return v;
}

uint32_t TFile3ds::ReadDWord()
{
    Need(4);
    uint32_t v;
    std::memcpy(&v, Data + Pos, 4);
    Pos += 4;
    return v;
}

float TFile3ds::ReadSingle()
{
    const uint32_t bits = ReadDWord();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// The search for the closing zero stops at the chunk's end, so a name cannot run into the next
// chunk. Pos moves past the zero: "ab" takes three bytes.
std::string TFile3ds::ReadString()
{
    const uint32_t end = ChunkEnd();
    const void* zero = std::memchr(Data + Pos, 0, end - Pos);
    if (!zero)
        Damaged("a name runs past the end of its chunk");
    const uint32_t length = uint32_t(static_cast<const uint8_t*>(zero) - (Data + Pos));
    std::string text(reinterpret_cast<const char*>(Data + Pos), length);
    Pos += length + 1;
    return text;
}

// Reads the next header inside the chunk on top of the stack and pushes it, so the readers are
// then bounded by the child. Each true must be paired with one EndChunk, or the following call
// would look for chunks inside that child. At the parent's end it returns false and pushes
// nothing.
bool TFile3ds::NextChunk(TChunk3ds& Chunk)
{
    const TChunk3ds& parent = ChunkStack.back();
    const uint32_t end = parent.Position + parent.Length;
    if (Pos >= end)
        return false;
    if (end - Pos < 6)
        Damaged("a chunk header is cut off");
    Chunk.Position = Pos;
    std::memcpy(&Chunk.Id, Data + Pos, 2);
    std::memcpy(&Chunk.Length, Data + Pos + 2, 4);
    Chunk.Depth = parent.Depth + 1;
    // A length under 6 could not even cover its header. With 20 bytes left in the parent a length
    // of 21 is refused, so a child ends at or before its parent's end. The chunk is not pushed
    // yet, so it is handed to Damaged for the message.
    if (Chunk.Length < 6 || Chunk.Length > end - Pos)
        Damaged("a chunk's length does not fit its parent", &Chunk);
    Pos += 6;
    // The push may move the stack's storage, so the parent reference must not be used after it.
    ChunkStack.push_back(Chunk);
    return true;
}

// Jumps to the chunk's end however much was read; unknown kinds and unread remainders are skipped
// this way. Pos is set before the pop, because afterwards ChunkEnd() means the parent.
void TFile3ds::EndChunk()
{
    Pos = ChunkEnd();
    ChunkStack.pop_back();
}

void TFile3ds::Progress(TProgressStage3ds Stage, const std::string& Name, int32_t Index, int32_t Count) const
{
    if (ProgressCallBack)
        ProgressCallBack(Stage, Name, Index, Count);
}

// The walk.

void TFile3ds::WalkMagic()
{
    TChunk3ds c;
    while (NextChunk(c)) {
        // Sections are taken in file order. Nodes look their meshes up by name while being read,
        // so the meshes have to come before the key frames.
        if (c.Id == 0x3D3D)
            WalkMeshes();
        else if (c.Id == 0xB000)
            WalkKeyFrames();
        EndChunk();
    }
}

void TFile3ds::WalkMeshes()
{
    TChunk3ds c;
    while (NextChunk(c)) {
        switch (c.Id) {
        case 0x0100:
            MasterScale = ReadSingle();
            break;
        // Faces look their materials up by name as they are read, so a material must come before
        // the objects that use it.
        case 0xAFFF:
            WalkMaterial();
            break;
        case 0x4000:
            WalkObject();
            break;
        default:
            break;
        }
        EndChunk();
    }
}

void TFile3ds::WalkMaterial()
{
    auto material = std::make_unique<TMaterial3ds>();
    CurrentMaterial = material.get();
    Materials.push_back(std::move(material));
    const int32_t index = MaterialCount++;
    auto& byName = Lookup->Materials;
    // Entered at once under the name it is constructed with, so the 0xA000 case has an index to
    // take out whenever it runs.
    byName[Lower(CurrentMaterial->Name)].insert(index);
    TMaterial3ds& m = *CurrentMaterial;
    TChunk3ds c;
    while (NextChunk(c)) {
        switch (c.Id) {
        case 0xA000: {
            // The index moves from the old name's set to the new one's; left behind, it would let
            // the material be found under a name it no longer has.
            byName[Lower(m.Name)].erase(index);
            m.Name = ReadString();
            byName[Lower(m.Name)].insert(index);
            break;
        }
        case 0xA010: ReadColor(m.Ambient); break;
        case 0xA020: ReadColor(m.Diffuse); break;
        case 0xA030: ReadColor(m.Specular); break;
        case 0xA040: ReadPercentage(m.Shininess); break;
        case 0xA050: ReadPercentage(m.Transparency); break;
        case 0xA084: ReadPercentage(m.SelfIllumination); break;
        case 0xA081: m.TwoSided = true; break;
        case 0xA200: ReadMap(m.TextureMap); break;
        case 0xA204: ReadMap(m.SpecularMap); break;
        case 0xA210: ReadMap(m.OpacityMap); break;
        case 0xA220: ReadMap(m.ReflectionMap); break;
        case 0xA230: ReadMap(m.BumpMap); break;
        default: break;
        }
        EndChunk();
    }
    // Done after the loop because the two maps may come in either order. The opacity surface gets
    // its alpha from its intensity first, since the texture's alpha is then taken from that
    // surface.
    if (m.TextureMap && m.OpacityMap && m.TextureMap->Surface && m.OpacityMap->Surface) {
        m.OpacityMap->Surface->SetAlphaFromIntensity();
        m.TextureMap->Surface->SetAlphaFromSurface(*m.OpacityMap->Surface, 3);
    }
    if (m.ReflectionMap && m.ReflectionMap->Surface)
        m.ReflectionMap->Surface->SetAlphaFromValue(1.0);
}

// Float kinds are stored as read, byte kinds are divided by 255, so 51 gives 0.2. If several
// colour chunks are present the last one wins; with none the colour keeps its value.
void TFile3ds::ReadColor(TColor3ds& Color)
{
    TChunk3ds c;
    while (NextChunk(c)) {
        if (c.Id == 0x0010 || c.Id == 0x0013) {
            Color.R = ReadSingle();
            Color.G = ReadSingle();
            Color.B = ReadSingle();
        } else if (c.Id == 0x0011 || c.Id == 0x0012) {
            float* channel[3] = {&Color.R, &Color.G, &Color.B};
            for (float* x : channel) {
                *x = float(ReadByte() / 255.0);
                Progress(TProgressStage3ds::pgLoading, std::string(), int32_t(Pos), int32_t(Size));
            }
        }
        EndChunk();
    }
}

// The integer form counts hundredths, so 75 gives 0.75, while the float form is stored as read.
// Without either chunk Value is left as it was.
void TFile3ds::ReadPercentage(float& Value)
{
    TChunk3ds c;
    while (NextChunk(c)) {
        if (c.Id == 0x0030)
            Value = float(ReadWord() / 100.0);
        else if (c.Id == 0x0031)
            Value = ReadSingle();
        EndChunk();
    }
}

void TFile3ds::ReadMap(std::unique_ptr<TMap3ds>& Map)
{
    Map = std::make_unique<TMap3ds>();
    TMap3ds& map = *Map;
    TChunk3ds c;
    while (NextChunk(c)) {
        switch (c.Id) {
        case 0x0030: map.Percentage = float(ReadWord() / 100.0); break;
        case 0xA300:
            map.FileName = ReadString();
            LoadTexture(map);
            break;
        case 0xA351:
            map.Flags = ReadWord();
            // Both settings are single bits of the flags word: 0x12 turns on both, 0x10 tiling
            // alone.
            map.Tile = map.Flags & 0x10;
            map.Mirror = map.Flags & 0x02;
            break;
        case 0xA354: map.ScaleU = ReadSingle(); break;
        case 0xA356: map.ScaleV = ReadSingle(); break;
        case 0xA358: map.OffsetU = ReadSingle(); break;
        case 0xA35A: map.OffsetV = ReadSingle(); break;
        case 0xA35C: map.Angle = ReadSingle(); break;
        default: break;
        }
        EndChunk();
    }
}

void TFile3ds::LoadTexture(TMap3ds& Map)
{
    // A second file name of the map replaces the first.
    if (Map.Id != 0 && Map.Manager)
        Map.Manager->UnloadSharedTexture(Map.Id);
    // Id and surface are cleared before the steps that can throw, so a failed load leaves no
    // reference to the texture just given up.
    Map.Id = 0;
    Map.Surface.reset();
    // Folders in the stored name are dropped: "C:\maps\wood.tga" is looked for as "wood.tga"
    // beside the model. What is left must name a file, so an empty name, "." and ".." are refused.
    const std::string base = BaseName(Map.FileName);
    if (base.empty() || base == "." || base == "..")
        Damaged("a texture map names no file");
    vcTTextureManager& manager = TextureManager ? *TextureManager : *vcGetApplication().TextureManager;
    // Only the model's folder is looked in (or the callback's store).
    const std::string path = LoadTextureCallBack ? FilePath + base : FindInFolder(FilePath, base);
    // A path loaded before is not loaded again: the map takes the shared id and the surface of
    // that texture.
    const int32_t shared = manager.QuerySharedTexture(path);
    if (shared > 0) {
        Map.Id = shared;
        Map.Manager = &manager;
        Map.Surface = manager.GetTexture(shared)->GetSurface();
        return;
    }
    std::unique_ptr<vcTSurface> surface =
        LoadTextureCallBack ? LoadTextureCallBack(path) : vcTSurface::LoadFromFile(path, 0);
    if (!surface)
        throw E3dsFileError(Format("Texture %s could not be loaded", path));
    const int32_t id =
        manager.LoadSharedTextureFromSurface(*surface, vcGLLinear, vcGLLinearMipmapLinear, vcGLRGBA8, vcGLBGRA);
    if (id <= 0)
        throw E3dsFileError(Format("Texture %s could not be loaded", path));
    if (vcTTextureObject* texture = manager.GetTexture(id))
        texture->FileName = path;
    // Entered under the same path that the query above uses, so the next map with this file takes
    // the shared branch.
    manager.TexturesShared[path] = id;
    Map.Id = id;
    Map.Manager = &manager;
    // Moved last, as the upload above still reads the surface.
    Map.Surface = std::move(surface);
}

// Makes a mesh for each object, also for one without a 0x4100 chunk, which then keeps its mesh as
// constructed. The name has to be read before NextChunk, because it lies ahead of the object's
// first child.
void TFile3ds::WalkObject()
{
    const std::string name = ReadString();
    auto mesh = std::make_unique<TMesh3ds>(this);
    mesh->Name = name;
    CurrentMesh = mesh.get();
    Meshes.push_back(std::move(mesh));
    // The old value of MeshCount is the position just pushed. The push and the count must stay
    // paired, or the lookup would point at the wrong mesh.
    Lookup->Meshes[Lower(name)].insert(MeshCount++);
    TChunk3ds c;
    while (NextChunk(c)) {
        if (c.Id == 0x4100)
            WalkTriangles();
        EndChunk();
    }
}

void TFile3ds::WalkTriangles()
{
    TMesh3ds& mesh = *CurrentMesh;
    TChunk3ds c;
    while (NextChunk(c)) {
        switch (c.Id) {
        case 0x4110: {
            const uint16_t count = ReadWord();
            // Twelve bytes per vertex, checked before the vector is sized, so a false count fails
            // without allocating. A 16-bit count times 12 cannot overflow 32 bits.
            Need(uint32_t(count) * 12);
            mesh.Vertices.assign(count, TVertex3ds());
            for (TVertex3ds& v : mesh.Vertices) {
                // The file's second and third coordinates change places: (1, 2, 3) becomes X 1, Y
                // 3, Z 2. The swap mirrors the model, which is why WalkFaces reverses the corners
                // of a face.
                v.X = ReadSingle();
                v.Z = ReadSingle();
                v.Y = ReadSingle();
            }
            mesh.VertexCount = count;
            break;
        }
        case 0x4120:
            WalkFaces();
            break;
        case 0x4140: {
            const uint16_t count = ReadWord();
            // The coordinates are written into vertices already read, so the count may not exceed
            // them.
            if (count > mesh.VertexCount)
                Damaged("more mapping coordinates than vertices");
            Need(uint32_t(count) * 8);
            for (uint16_t i = 0; i < count; ++i) {
                mesh.Vertices[i].U = ReadSingle();
                mesh.Vertices[i].V = ReadSingle();
            }
            break;
        }
        case 0x4160: {
            float m[12];
            for (float& x : m)
                x = ReadSingle();
            // The file's three vectors become the columns of the matrix, with the second and third
            // swapped both among the vectors and inside each, to match the vertices. For example
            // m[5], the third value of the second vector, lands in row 1, column 2.
            const float order[9] = {m[0], m[6], m[3], m[2], m[8], m[5], m[1], m[7], m[4]};
            for (int i = 0; i < 9; ++i)
                mesh.LocalMatrix[size_t(i / 3)][size_t(i % 3)] = order[i];
            mesh.LocalVector = vcTVector3{{{m[9], m[11], m[10]}}};
            break;
        }
        default:
            break;
        }
        EndChunk();
    }
    // Vertices read after the faces must still hold every corner.
    for (int32_t i = 0; i < mesh.FaceCount; ++i)
        for (const uint16_t v : mesh.Faces[size_t(i)].Vertex)
            if (v >= mesh.VertexCount)
                Damaged("a face names a vertex beyond the vertex list");
}

void TFile3ds::WalkFaces()
{
    TMesh3ds& mesh = *CurrentMesh;
    const uint16_t count = ReadWord();
    Need(uint32_t(count) * 8);
    mesh.Faces.assign(count, TFace3ds());
    mesh.FaceCount = count;
    for (TFace3ds& f : mesh.Faces) {
        const uint16_t a = ReadWord(), b = ReadWord(), c = ReadWord();
        f.Flags = ReadWord();
        if (a >= mesh.VertexCount || b >= mesh.VertexCount || c >= mesh.VertexCount)
            Damaged("a face names a vertex beyond the vertex list");
        // Corners are stored in reverse, so 10, 11, 12 in the file becomes 12, 11, 10. This makes
        // up for the mirroring of the axis swap and keeps the outer side of the face.
        f.Vertex[0] = c;
        f.Vertex[1] = b;
        f.Vertex[2] = a;
    }
    // Child chunks begin right behind the last face, so all faces must have been read by now.
    TChunk3ds chunk;
    while (NextChunk(chunk)) {
        if (chunk.Id == 0x4130) {
            const std::string name = ReadString();
            // Found among the materials read so far; an unknown name ends the reading with an
            // error and no default is put in.
            TMaterial3ds* material = FirstOf(Lookup->Materials, Materials, Lower(name));
            if (!material)
                throw E3dsFileError(Format("Material '%s' not found", name));
            const uint16_t n = ReadWord();
            Need(uint32_t(n) * 2);
            for (uint16_t i = 0; i < n; ++i) {
                const uint16_t face = ReadWord();
                if (face >= mesh.FaceCount)
                    Damaged("a material group names a face beyond the face list");
                // Where two groups name the same face, the later one decides.
                mesh.Faces[face].Material = material;
            }
        } else if (chunk.Id == 0x4150) {
            // This list has no count of its own: it holds one 32-bit value for each face, in face
            // order.
            Need(uint32_t(mesh.FaceCount) * 4);
            for (TFace3ds& f : mesh.Faces)
                f.SmoothingGroups = ReadDWord();
        }
        EndChunk();
    }
}

void TFile3ds::WalkKeyFrames()
{
    TChunk3ds c;
    while (NextChunk(c)) {
        switch (c.Id) {
        case 0xB00A:
            KfRevision = ReadWord();
            KfFileName = ReadString();
            KfLength = int32_t(ReadDWord());
            break;
        case 0xB008:
            KfFrameStart = int32_t(ReadDWord());
            KfFrameEnd = int32_t(ReadDWord());
            break;
        case 0xB009:
            KfFrameIndex = int32_t(ReadDWord());
            break;
        case 0xB002:
            WalkNode();
            break;
        default:
            break;
        }
        EndChunk();
    }
}

void TFile3ds::WalkNode()
{
    auto node = std::make_unique<TNode3ds>();
    CurrentNode = node.get();
    Nodes.push_back(std::move(node));
    const int32_t index = NodeCount++;
    auto& byId = Lookup->Nodes;
    // Entered under the id it is constructed with, so a node without a 0xB030 chunk can still be
    // found. That chunk moves the index to the id it gives.
    byId[CurrentNode->Id].insert(index);
    TChunk3ds c;
    while (NextChunk(c)) {
        switch (c.Id) {
        case 0xB030:
            byId[CurrentNode->Id].erase(index);
            CurrentNode->Id = ReadWord();
            byId[CurrentNode->Id].insert(index);
            break;
        case 0xB010: ReadNodeHeader(); break;
        case 0xB011: CurrentNode->Name = ReadString(); break;
        case 0xB013: {
            const float x = ReadSingle(), y = ReadSingle(), z = ReadSingle();
            // The same swap of the second and third value as for the vertices; positions, scales
            // and rotation axes get it in ReadTrack.
            CurrentNode->Pivot = {x, z, y};
            break;
        }
        case 0xB020: ReadTrack(0); break;
        case 0xB021: ReadTrack(1); break;
        case 0xB022: ReadTrack(2); break;
        default: break;
        }
        EndChunk();
    }
}

void TFile3ds::ReadNodeHeader()
{
    TNode3ds& node = *CurrentNode;
    const std::string name = ReadString();
    // These two words are not used, but they have to be consumed to reach the parent's id behind
    // them.
    ReadWord();
    ReadWord();
    const uint16_t parent = ReadWord();
    // A node of this name stands for no mesh. Any other name must belong to a mesh already read.
    if (Lower(name) == "$$$dummy") {
        node.Mesh = nullptr;
    } else {
        node.Mesh = FirstOf(Lookup->Meshes, Meshes, Lower(name));
        if (!node.Mesh)
            throw E3dsFileError(Format("Mesh '%s' not found", name));
    }
    // 0xFFFF means no parent: the node stays a root, which Process later gathers into Objects.
    if (parent == 0xFFFF)
        return;
    TNode3ds* p = FirstOf(Lookup->Nodes, Nodes, parent);
    if (!p)
        throw E3dsFileError(Format("Node %s not found", std::to_string(parent)));
    // Parents are nodes read before, so a node that is not its own parent
    // and takes one parent only closes no cycle.
    if (p == &node)
        throw E3dsFileError(Format("Node %s names itself as its parent", std::to_string(parent)));
    if (node.Parent)
        Damaged("a node names two parents");
    // The parent's depth counts itself, so a parent at depth 255 may still take a child and one at
    // 256 may not.
    if (NodeDepth(p) >= MaxNodeDepth)
        Damaged("the node hierarchy is too deep");
    node.Parent = p;
    p->AddChild(&node);
}

void TFile3ds::ReadTrack(int Kind)
{
    auto track = std::make_unique<TTrack3ds>();
    // Five words ahead of the key count are passed over.
    for (int i = 0; i < 5; ++i)
        ReadWord();
    const uint32_t count = ReadDWord();
    // Every key takes at least its frame, flags and three singles.
    if (count > (ChunkEnd() - Pos) / 18)
        Damaged("a track counts more keys than it holds");
    // The check above bounds the count by the bytes that are there, so this cannot ask for more
    // than the file could fill.
    track->KeyFrames.reserve(count);
    // Points into a key that the track owns through a unique_ptr, so it stays valid when the
    // vector of keys grows.
    const TKeyFrameR3ds* previous = nullptr;
    for (uint32_t k = 0; k < count; ++k) {
        std::unique_ptr<TKeyFrame3ds> key;
        if (Kind == 0)
            key = std::make_unique<TKeyFrameT3ds>();
        else if (Kind == 1)
            key = std::make_unique<TKeyFrameR3ds>();
        else
            key = std::make_unique<TKeyFrameS3ds>();
        key->FrameIndex = ReadDWord();
        const uint16_t flags = ReadWord();
        float* spline[5] = {&key->Tension, &key->Continuity, &key->Bias, &key->EaseTo, &key->EaseFrom};
        // Bit b says that value b follows, in the order of the array. Flags of 5 read Tension and
        // Bias only, and the others keep their defaults.
        for (int b = 0; b < 5; ++b)
            if (flags & (1 << b))
                *spline[b] = ReadSingle();
        if (Kind == 1) {
            auto* r = static_cast<TKeyFrameR3ds*>(key.get());
            r->Angle = ReadSingle();
            const float x = ReadSingle(), y = ReadSingle(), z = ReadSingle();
            r->Axis = {x, z, y};
            // A zero angle gives the identity whatever the axis holds.
            r->Quaternion = r->Angle == 0 ? vcQuaternionIdentity()
                                          : vcQuaternionFromAxisAngle(vcTVector4{{{r->Axis.X, r->Axis.Y, r->Axis.Z,
                                                                                   r->Angle}}});
            // Each key's rotation is relative to the key before it. Multiplying by the previous
            // result leaves an absolute orientation in each key, so keys must be handled in file
            // order.
            if (previous)
                r->Quaternion = vcQuaternionMultiply(r->Quaternion, previous->Quaternion);
            previous = r;
        } else {
            const float x = ReadSingle(), y = ReadSingle(), z = ReadSingle();
            const TVector3ds value{x, z, y};
            if (Kind == 0)
                static_cast<TKeyFrameT3ds*>(key.get())->Position = value;
            else
                static_cast<TKeyFrameS3ds*>(key.get())->Scale = value;
        }
        const int32_t frame = int32_t(key->FrameIndex);
        track->FrameStart = std::min(track->FrameStart, frame);
        track->FrameEnd = std::max(track->FrameEnd, frame);
        track->KeyFrames.push_back(std::move(key));
        ++track->KeyFrameCount;
    }
    // Stored last, so an error within a key leaves the node without a half-filled track. A second
    // track of the same kind replaces the first.
    CurrentNode->Tracks[Kind] = std::move(track);
}

// Reading.

void TFile3ds::Read()
{
    try {
        // Starts behind the root's header with the root alone on the stack, the state OpenRoot has
        // checked.
        Pos = 6;
        ChunkStack.assign(1, Root);
        WalkMagic();
        Process();
    } catch (const E3dsFileError&) {
        // This error already names the file, so it passes unchanged; the handler below adds the
        // file name to the others.
        throw;
    } catch (const vialtro::EVialtroError& e) {
        throw E3dsFileError(FilePath + FileName + ": " + e.what());
    }
}

// Each step runs over all meshes before the next one starts, and the order matters: indices are
// reset before welding, and normals and bounding volumes come after the transform.
void TFile3ds::Process()
{
    VertexCount = FaceCount = 0;
    for (const auto& m : Meshes) {
        VertexCount += m->VertexCount;
        FaceCount += m->FaceCount;
    }
    std::unordered_set<std::string> maps;
    MapCount = 0;
    MapSize = 0;
    for (const auto& m : Materials) {
        // One map stands for each material in the statistics: the texture map, else the opacity
        // map, else the reflection map.
        const TMap3ds* map = m->TextureMap ? m->TextureMap.get()
                             : m->OpacityMap ? m->OpacityMap.get()
                                             : m->ReflectionMap.get();
        // insert() reports whether the name is new, so a file used by several materials counts
        // once. The size assumes four bytes per pixel: 256 by 128 adds 131072.
        if (map && maps.insert(map->FileName).second) {
            ++MapCount;
            if (map->Surface)
                MapSize += int64_t(map->Surface->Width) * map->Surface->Height * 4;
        }
    }
    WeldingIndex = TJunctionIndex = NormalsIndex = 0;
    for (auto& m : Meshes)
        for (int32_t i = 0; i < m->VertexCount; ++i)
            m->Vertices[size_t(i)].Index = i;
    if (ReqWelding)
        for (auto& m : Meshes)
            m->WeldVertices(0.1);
    // Follows the welding, which can bring corners of a face together.
    for (auto& m : Meshes)
        m->GetDegenerateFaces();
    for (auto& m : Meshes)
        m->LinkEdges();
    if (ReqTJunctions)
        for (auto& m : Meshes)
            m->GetTJunctions(0.1);
    for (auto& m : Meshes)
        m->AssignMaterials();
    for (auto& m : Meshes)
        m->TransformVertices();
    for (auto& m : Meshes)
        m->TransformTexCoords();
    for (auto& m : Meshes)
        m->CalculateBoundingVolumes();
    for (auto& m : Meshes)
        m->GenerateNormals();
    for (auto& m : Meshes)
        m->ResetColors();
    // Objects holds plain pointers to the roots, which stay owned by Nodes. Clearing first keeps a
    // repeated call from listing them twice.
    Objects.clear();
    for (const auto& n : Nodes)
        if (!n->Parent)
            Objects.push_back(n.get());
    ObjectCount = int32_t(Objects.size());
    for (TNode3ds* o : Objects)
        o->GetCounts();
}

}  // namespace polyra
