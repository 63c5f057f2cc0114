/*
 * Reads and writes a file of nested chunks that carries its own symbol table, a tree giving the
 * id, name and value types of the chunks. While writing, the tree grows with the chunks and later
 * values are held to the types already recorded; Close then writes it as the "Symbols" chunk and
 * saves the file. Reading takes two passes: SymbolPrePass finds and loads the tree and rewinds,
 * after which chunks and values are checked against it. ChunkStack holds the open chunks,
 * Symbols.Current follows them in the tree, and Symbols.State decides which checks apply.
 */
#include "document/qzw.h"

#include "core/codepage.h"
#include "core/file_error_text.h"
#include "core/stream.h"
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <array>

namespace vialtro {

namespace {

// The five names of the symbol table's own chunks, by id.
constexpr std::array<std::string_view, 5> SystemNames = {"Chunk", "Id", "Name", "Iterated", "DataType"};

// Deeper symbol tables are refused, so that a hostile file cannot exhaust
// the stack of the recursive reader.
constexpr int32_t MaxSymbolDepth = 256;

std::string Quoted(std::string_view name)
{
    return "'" + std::string(name) + "'";
}

// Folds A to Z only, whatever the locale: 'Q' becomes 'q', while digits, '_' and bytes outside
// ASCII come back unchanged.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The child of parent with that id and name, nullptr when none; raises when
// the id belongs to another name or the name to another id.
TNode* FindPair(const TNode& parent, uint32_t id, std::string_view name)
{
    // Within one parent an id and a name belong together. With a child 3 "Points", asking for 3
    // "points" returns it, while 3 "Lines" and 4 "Points" both raise.
    for (const auto& child : parent.Children) {
        const bool sameId = child->Id == id;
        const bool sameName = SameChunkName(child->Name, name);
        if (sameId && sameName)
            return child.get();
        if (sameId)
            throw EQZWStructureError("Chunk id " + std::to_string(child->Id) + " has already been assigned the name " +
                                     Quoted(child->Name));
        if (sameName)
            throw EQZWStructureError("The name " + Quoted(child->Name) + " has already been assigned to chunk id " +
                                     std::to_string(child->Id));
    }
    return nullptr;
}

}  // namespace

std::string_view DataTypeWord(TDataType type)
{
    // The words stand in the numeric order of TDataType, since the value is the index. A value
    // past the table gives "Unknown", so that building an error message cannot itself read outside
    // it.
    const auto i = static_cast<size_t>(type);
    static constexpr std::array<std::string_view, DataTypeCount> words = {
        "Raw",     "Boolean", "Byte",   "Word",   "LongWord", "Cardinal",   "ShortInt", "SmallInt",
        "LongInt", "Integer", "Single", "Double", "Real",     "Char",       "AnsiString", "String",
    };
    return i < words.size() ? words[i] : std::string_view("Unknown");
}

// Accepts ASCII letters, '_' and, after the first character, digits: "A1" passes, "1A" and the
// empty name do not.
bool IsValidChunkName(std::string_view name)
{
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

// Names are compared without regard to ASCII case, so two chunks of one parent cannot differ by
// case alone.
bool SameChunkName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Opening and closing

std::string TQZW::ReadWholeFile(const std::filesystem::path& fileName, uint64_t limit)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EStreamError(FileErrorText(TFileStep::OpenFile, fileName.string(), errno), errno);
    // The size comes from the position at the end of the file; tellg answers -1 when the stream
    // has failed, which is reported as a read error.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        throw EStreamError(FileErrorText(TFileStep::ReadFile, fileName.string(), EIO), EIO);
    // Checked before the buffer is allocated, so that an oversized file costs no memory. A file of
    // exactly limit bytes is still accepted.
    if (static_cast<uint64_t>(size) > limit)
        throw EQZWStructureError("The file " + fileName.filename().string() + " is too large for a chunk file");
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    // A file that became shorter after it was measured ends here, rather than being parsed with
    // zero bytes at its tail.
    if (in.gcount() != size)
        throw EStreamError(FileErrorText(TFileStep::ReadFile, fileName.string(), EIO), EIO);
    return bytes;
}

void TQZW::WriteWholeFile(const std::filesystem::path& fileName, const std::string& bytes)
{
    // An error code that converts to true means failure; its value goes into the exception beside
    // the text.
    if (const std::error_code ec = platform::WriteFileAtomically(fileName, bytes))
        throw EStreamError(FileErrorText(TFileStep::CreateFile, fileName.string(), ec), ec.value());
}

TQZW::TQZW(TQZWMode mode, std::filesystem::path fileName) : FileMode(mode), FileName(std::move(fileName))
{
    // The root chunk stays at the bottom of the stack for the life of the object. It gives the
    // first real chunk depth 1, and a stack of size 1 means that no chunk is open.
    auto root = std::make_unique<TChunk>();
    root->Id = 0;
    root->Name = "Root";
    root->Depth = 0;
    ChunkStack.push_back(std::move(root));
    // Only the state is set here. A writer still needs StartWriting, which makes the tree that
    // BeginWriteChunk works on.
    Symbols.State = mode == TQZWMode::fmWrite ? TSymbolState::stCreating : TSymbolState::stSearching;
}

TQZW::~TQZW() = default;

// Begins an empty tree and must run before the first chunk is written. Symbols.Root owns the
// nodes; Symbols.Current is a plain pointer into them, so replacing the root invalidates it unless
// it is set again, as here.
void TQZW::StartWriting()
{
    Symbols.State = TSymbolState::stCreating;
    Symbols.Root = std::make_unique<TNode>();
    Symbols.Root->Id = 0;
    Symbols.Root->Name = "Root";
    Symbols.Root->Depth = 0;
    Symbols.Root->Count = 1;
    Symbols.Root->DataIndex = 0;
    Symbols.Current = Symbols.Root.get();
}

void TQZW::Close()
{
    if (FClosed)
        return;
    // Set before the work, so that a second call does nothing even when the first one raised part
    // way.
    FClosed = true;
    if (FileMode != TQZWMode::fmWrite)
        return;
    // Chunks left open by a failed writer are ended, so that the file keeps
    // its structure.
    while (ChunkStack.size() > 1)
        WriteEnd();
    // Leaving stCreating stops recording: the chunks of the table below are then not added to the
    // very tree that WriteNode is walking. The open chunks had to be ended before this, while
    // EndWriteChunk still settles their nodes.
    Symbols.State = TSymbolState::stWriting;
    WriteBegin(SymbolsChunkId, "Symbols");
    if (Symbols.Root)
        WriteNode(*Symbols.Root);
    WriteEnd();
    Symbols.State = TSymbolState::stClosed;
    // Comes last, once the table is complete and its chunk is ended.
    SaveFile();
}

// ---------------------------------------------------------------------------
// Writing

void TQZW::BeginWriteChunk(uint32_t id, std::string_view name)
{
    if (!IsValidChunkName(name))
        throw EQZWError("Invalid chunk name " + Quoted(name));
    // The pairing is checked before the chunk is pushed, so that a refused
    // chunk leaves the writer as it was.
    auto chunk = std::make_unique<TChunk>();
    chunk->Id = id;
    chunk->Name = std::string(name);
    chunk->Depth = Top().Depth + 1;
    // Outside stCreating, as when Close writes the symbol table, a chunk is only put on the stack
    // and leaves the tree alone.
    if (Symbols.State != TSymbolState::stCreating) {
        ChunkStack.push_back(std::move(chunk));
        return;
    }
    TNode* current = Symbols.Current;
    TNode* node = FindPair(*current, id, name);
    // The first chunk of this pair under the current parent makes the node; later ones share it,
    // so the tree describes kinds of chunks and not single occurrences.
    if (!node) {
        auto created = std::make_unique<TNode>();
        created->Parent = current;
        created->Id = id;
        created->Name = std::string(name);
        created->Depth = current->Depth + 1;
        node = created.get();
        current->Children.push_back(std::move(created));
    }
    ChunkStack.push_back(std::move(chunk));
    Symbols.Current = node;
    // The types of this occurrence are compared from the first one again, while Count goes on
    // counting the occurrences within the present parent chunk.
    node->DataIndex = 0;
    ++node->Count;
}

// Checks a value's type against the one recorded at the same position, or records it when the
// position is new. If the first occurrence stored two Doubles, a second may store one, two, or two
// and then an Integer, which makes the list three long; an Integer in second place raises.
void TQZW::StoreType(TDataType type)
{
    if (Symbols.State != TSymbolState::stCreating)
        return;
    TNode& n = *Symbols.Current;
    if (n.DataIndex < n.DataCount) {
        const TDataType recorded = n.DataTypes[static_cast<size_t>(n.DataIndex)];
        if (recorded != type)
            throw EQZWStructureError("Data mismatch in chunk id " + std::to_string(n.Id) + ", name " + Quoted(n.Name) +
                                     " (" + std::to_string(n.DataIndex) + "): " + std::string(DataTypeWord(type)) +
                                     " instead of " + std::string(DataTypeWord(recorded)) + " sent");
    } else {
        if (n.DataTypes.size() <= static_cast<size_t>(n.DataCount))
            n.DataTypes.reserve(n.DataTypes.size() + 256);
        n.DataTypes.resize(static_cast<size_t>(n.DataCount));
        n.DataTypes.push_back(type);
        ++n.DataCount;
    }
    ++n.DataIndex;
}

void TQZW::EndWriteChunk()
{
    // The root must never be popped, since Top and the depths rely on it.
    if (ChunkStack.size() <= 1)
        throw EQZWStructureError("WriteEnd without an open chunk");
    if (Symbols.State == TSymbolState::stCreating) {
        TNode& n = *Symbols.Current;
        n.DataTypes.resize(static_cast<size_t>(n.DataCount));
        n.DataTypes.shrink_to_fit();
        // Iterated means more than one occurrence inside a single parent chunk. Two in one parent
        // set it; one in each of two parents do not, because Count goes back to 0 at each parent's
        // end. Once set, it stays set.
        for (const auto& child : n.Children) {
            if (child->Count > 1)
                child->Iterated = true;
            child->Count = 0;
        }
        // Goes back up in step with the stack, so that the next chunk or value is recorded under
        // the enclosing chunk.
        Symbols.Current = n.Parent;
    }
    ChunkStack.pop_back();
}

// Writes a chunk that holds exactly one value. Its id and name pass the same pairing check as
// other chunks, and its type must agree with earlier leaves of that pair under the same parent.
void TQZW::WriteLeaf(uint32_t id, std::string_view name, TDataType type, const TValue& value)
{
    WriteBegin(id, name);
    PutValue(type, value);
    WriteEnd();
}

// Writes a node and, by recursion, its subtree. The ids 0 to 4 are the indexes of SystemNames and
// the cases of ReadNode, so the three must change together. A childless node with two Double
// values becomes a "Chunk" holding Id, Name, Iterated and two DataType chunks, whose order is the
// order of the values.
void TQZW::WriteNode(const TNode& node)
{
    WriteBegin(0, "Chunk");
    WriteLongWord(1, "Id", node.Id);
    WriteString(2, "Name", node.Name);
    WriteBoolean(3, "Iterated", node.Iterated);
    for (const auto& child : node.Children)
        WriteNode(*child);
    for (const TDataType type : node.DataTypes)
        WriteByte(4, "DataType", static_cast<uint8_t>(type));
    WriteEnd();
}

// ---------------------------------------------------------------------------
// Reading

void TQZW::BeginReadChunk(uint32_t id, std::string_view name, bool byId)
{
    std::string pairName(name);
    switch (Symbols.State) {
    case TSymbolState::stSearching:
        // Until the table turns up, other chunks are let through with a placeholder for the
        // missing half of the pair, since no tree exists to check them. Finding the table switches
        // to stReading, which lasts until the pre-pass ends.
        if (byId ? id == SymbolsChunkId : SameChunkName(name, "Symbols")) {
            Symbols.State = TSymbolState::stReading;
            id = SymbolsChunkId;
            pairName = "Symbols";
        } else if (byId) {
            pairName = "Unknown";
        } else {
            id = 0xFFFFFFFEu;
        }
        break;
    case TSymbolState::stReading: {
        bool found = false;
        // The position in SystemNames is the id: 2 stands for "Name" and "Name" for 2. Anything
        // else inside the table raises.
        for (uint32_t i = 0; i < SystemNames.size() && !found; ++i) {
            if (byId ? id == i : SameChunkName(name, SystemNames[i])) {
                id = i;
                pairName = std::string(SystemNames[i]);
                found = true;
            }
        }
        if (!found) {
            if (byId)
                throw EQZWStructureError("Unknown system chunk id (" + std::to_string(id) + ")");
            throw EQZWStructureError("Unknown system chunk name (" + Quoted(name) + ")");
        }
        break;
    }
    case TSymbolState::stOpen: {
        TNode* node = nullptr;
        // Only children of the current node are searched, so the same id may mean different chunks
        // under different parents.
        for (const auto& child : Symbols.Current->Children) {
            if (byId ? child->Id == id : SameChunkName(child->Name, name)) {
                node = child.get();
                break;
            }
        }
        if (!node) {
            if (byId)
                throw EQZWStructureError("Chunk id " + std::to_string(id) + " not found");
            throw EQZWStructureError("Chunk name " + Quoted(name) + " not found");
        }
        // From here values are checked against this node, starting at its first type again for
        // every occurrence.
        Symbols.Current = node;
        node->DataIndex = 0;
        id = node->Id;
        pairName = node->Name;
        break;
    }
    default:
        throw EQZWStructureError("The file is not open for reading");
    }
    auto chunk = std::make_unique<TChunk>();
    chunk->Id = id;
    chunk->Name = std::move(pairName);
    chunk->Depth = Top().Depth + 1;
    ChunkStack.push_back(std::move(chunk));
}

// Checks that the next value of the current chunk has the requested type, then moves on. With the
// types Double and Integer recorded, LoadDouble followed by LoadInteger passes, a second
// LoadDouble raises a mismatch, and a third load of whatever type raises "No more data". The list
// covers the longest occurrence written, so passing here does not prove that a shorter one holds
// the value.
void TQZW::LoadType(TDataType type)
{
    // The table's own values are loaded before the tree is in use, so they pass unchecked.
    if (Symbols.State != TSymbolState::stOpen)
        return;
    TNode& n = *Symbols.Current;
    if (n.DataIndex >= n.DataCount)
        throw EQZWStructureError("No more data in chunk id " + std::to_string(n.Id) + ", name " + Quoted(n.Name) +
                                 " (" + std::to_string(n.DataIndex) + ")");
    const TDataType recorded = n.DataTypes[static_cast<size_t>(n.DataIndex)];
    if (recorded != type)
        throw EQZWStructureError("Data mismatch in chunk id " + std::to_string(n.Id) + ", name " + Quoted(n.Name) +
                                 " (" + std::to_string(n.DataIndex) + "): " + std::string(DataTypeWord(type)) +
                                 " instead of " + std::string(DataTypeWord(recorded)) + " requested");
    ++n.DataIndex;
}

void TQZW::EndReadChunk()
{
    if (ChunkStack.size() <= 1)
        throw EQZWStructureError("ReadEnd without an open chunk");
    ChunkStack.pop_back();
    // Only stOpen moves through the tree. The root has no parent, and Current stays on it.
    if (Symbols.State == TSymbolState::stOpen && Symbols.Current->Parent)
        Symbols.Current = Symbols.Current->Parent;
}

// Walks the top-level chunks once to find the table, then prepares the second, checked pass.
// Chunks before the table are opened and ended without loading their values.
void TQZW::SymbolPrePass()
{
    Symbols.State = TSymbolState::stSearching;
    while (ReadBegin()) {
        if (Chunk().Id == SymbolsChunkId && Symbols.State == TSymbolState::stReading)
            ReadSymbolTable();
        ReadEnd();
    }
    Symbols.State = TSymbolState::stOpen;
    // Without a tree no later chunk could be looked up, so such a file is refused here and not at
    // its first read.
    if (!Symbols.Root)
        throw EQZWStructureError("The file holds no symbol table");
    // The second pass starts at the root, matching the rewound file, so the first chunk is looked
    // up among the top-level ones.
    Symbols.Current = Symbols.Root.get();
    Rewind();
}

void TQZW::ReadSymbolTable()
{
    while (ReadBegin()) {
        // The outermost "Chunk" is the root node with everything below it. Should there be
        // several, the last one replaces the others.
        if (Chunk().Id == 0)
            Symbols.Root = ReadNode(0);
        ReadEnd();
    }
    if (!Symbols.Root)
        return;
    // The table does not list itself, as it is written with recording off. It gets a node under
    // the root here, because in stOpen a chunk without one raises, and a reader going through the
    // top level would stop with an error on reaching "Symbols".
    auto symbols = std::make_unique<TNode>();
    symbols->Id = SymbolsChunkId;
    symbols->Name = "Symbols";
    symbols->Depth = 1;
    TNode& root = *Symbols.Root;
    FindPair(root, symbols->Id, symbols->Name);
    symbols->Parent = &root;
    root.Children.push_back(std::move(symbols));
    Symbols.Current = &root;
}

std::unique_ptr<TNode> TQZW::ReadNode(int32_t depth)
{
    // The root has depth 0, so depth 256 is the last one accepted and 257 raises.
    if (depth > MaxSymbolDepth)
        throw EQZWSymbolsError("The symbol table is nested too deeply");
    auto node = std::make_unique<TNode>();
    node->Depth = depth;
    while (ReadBegin()) {
        switch (Chunk().Id) {
        case 0: {
            // The child is read whole before it is compared, since its id and name come from
            // chunks inside it. A pair already present raises below; half a pair raises inside
            // FindPair.
            std::unique_ptr<TNode> child = ReadNode(depth + 1);
            if (FindPair(*node, child->Id, child->Name))
                throw EQZWSymbolsError("Chunk id " + std::to_string(child->Id) + ", name " + Quoted(child->Name) +
                                       " already exists");
            child->Parent = node.get();
            node->Children.push_back(std::move(child));
            break;
        }
        case 1: node->Id = LoadLongWord(); break;
        case 2: node->Name = LoadString(); break;
        case 3: node->Iterated = LoadBoolean(); break;
        case 4: {
            // The range is checked before the cast, so that DataTypes holds only values of the
            // enumeration.
            const uint8_t type = LoadByte();
            if (type >= DataTypeCount)
                throw EQZWSymbolsError("Unknown data type " + std::to_string(type) + " in the symbol table");
            node->DataTypes.push_back(static_cast<TDataType>(type));
            ++node->DataCount;
            break;
        }
        default: break;
        }
        // Ends the chunk begun by the loop. After case 0 the recursive call has already used up
        // the chunks inside it.
        ReadEnd();
    }
    node->DataTypes.resize(static_cast<size_t>(node->DataCount));
    return node;
}

// ---------------------------------------------------------------------------
// The typed operations

void TQZW::PutValue(TDataType type, const TValue& value)
{
    StoreType(type);
    StoreValue(type, value);
}

TQZW::TValue TQZW::GetValue(TDataType type)
{
    LoadType(type);
    TValue value;
    LoadValue(type, value);
    return value;
}

// Raw data goes straight into the caller's buffer, which must have room for count bytes. The
// symbol table records only that the value is raw, not its length.
void TQZW::Load(void* buffer, uint32_t count)
{
    LoadType(TDataType::dtRaw);
    TValue value;
    value.RawOut = buffer;
    value.RawCount = count;
    LoadValue(TDataType::dtRaw, value);
}

bool TQZW::LoadBoolean() { return GetValue(TDataType::dtBoolean).AsBoolean; }
uint8_t TQZW::LoadByte() { return static_cast<uint8_t>(GetValue(TDataType::dtByte).AsInteger); }
uint16_t TQZW::LoadWord() { return static_cast<uint16_t>(GetValue(TDataType::dtWord).AsInteger); }
// LongWord and Cardinal give the same C++ type but are distinct in the symbol table: a value
// stored with StoreLongWord raises when asked for with LoadCardinal. The same holds for LongInt
// and Integer, and for Double and Real.
uint32_t TQZW::LoadLongWord() { return static_cast<uint32_t>(GetValue(TDataType::dtLongWord).AsInteger); }
uint32_t TQZW::LoadCardinal() { return static_cast<uint32_t>(GetValue(TDataType::dtCardinal).AsInteger); }
int8_t TQZW::LoadShortInt() { return static_cast<int8_t>(GetValue(TDataType::dtShortInt).AsInteger); }
int16_t TQZW::LoadSmallInt() { return static_cast<int16_t>(GetValue(TDataType::dtSmallInt).AsInteger); }
int32_t TQZW::LoadLongInt() { return static_cast<int32_t>(GetValue(TDataType::dtLongInt).AsInteger); }
int32_t TQZW::LoadInteger() { return static_cast<int32_t>(GetValue(TDataType::dtInteger).AsInteger); }
float TQZW::LoadSingle() { return static_cast<float>(GetValue(TDataType::dtSingle).AsReal); }
double TQZW::LoadDouble() { return GetValue(TDataType::dtDouble).AsReal; }
double TQZW::LoadReal() { return GetValue(TDataType::dtReal).AsReal; }
char16_t TQZW::LoadChar() { return GetValue(TDataType::dtChar).AsChar; }
std::string TQZW::LoadAnsiString() { return GetValue(TDataType::dtAnsiString).AsText; }
// Asks for the same recorded type as LoadAnsiString, so either one reads what StoreAnsiString
// wrote.
std::string TQZW::LoadGreekString() { return GetValue(TDataType::dtAnsiString).AsText; }
std::string TQZW::LoadString() { return GetValue(TDataType::dtString).AsText; }

namespace {

// The 64-bit field holds all the integer kinds without loss, including the unsigned 32-bit maximum
// 4294967295; the Load methods narrow it again.
TQZWValue Integer(int64_t v)
{
    TQZWValue x;
    x.AsInteger = v;
    return x;
}

TQZWValue Real(double v)
{
    TQZWValue x;
    x.AsReal = v;
    return x;
}

TQZWValue Boolean(bool v)
{
    TQZWValue x;
    x.AsBoolean = v;
    return x;
}

TQZWValue Char(char16_t v)
{
    TQZWValue x;
    x.AsChar = v;
    return x;
}

TQZWValue Text(std::string v)
{
    TQZWValue x;
    x.AsText = std::move(v);
    return x;
}

// 8-bit text holds only what the code page can.
TQZWValue AnsiText(std::string_view v)
{
    // The round trip through the code page drops at once what it cannot hold, while the value
    // stays UTF-8 like other text.
    return Text(AnsiToUtf8(Utf8ToAnsi(v)));
}

// Keeps only the pointer, so the buffer must stay valid until the value has been stored. Text, by
// contrast, is held by the value itself.
TQZWValue Raw(const void* buffer, uint32_t count)
{
    TQZWValue x;
    x.RawIn = buffer;
    x.RawCount = count;
    return x;
}

}  // namespace

// The Store methods add values to the chunk that is already open, so one chunk can hold several of
// them in sequence.
void TQZW::Store(const void* buffer, uint32_t count) { PutValue(TDataType::dtRaw, Raw(buffer, count)); }
void TQZW::StoreBoolean(bool value) { PutValue(TDataType::dtBoolean, Boolean(value)); }
void TQZW::StoreByte(uint8_t value) { PutValue(TDataType::dtByte, Integer(value)); }
void TQZW::StoreWord(uint16_t value) { PutValue(TDataType::dtWord, Integer(value)); }
void TQZW::StoreLongWord(uint32_t value) { PutValue(TDataType::dtLongWord, Integer(value)); }
void TQZW::StoreCardinal(uint32_t value) { PutValue(TDataType::dtCardinal, Integer(value)); }
void TQZW::StoreShortInt(int8_t value) { PutValue(TDataType::dtShortInt, Integer(value)); }
void TQZW::StoreSmallInt(int16_t value) { PutValue(TDataType::dtSmallInt, Integer(value)); }
void TQZW::StoreLongInt(int32_t value) { PutValue(TDataType::dtLongInt, Integer(value)); }
void TQZW::StoreInteger(int32_t value) { PutValue(TDataType::dtInteger, Integer(value)); }
// Widening float to double is exact, so LoadSingle can narrow the value back without change.
void TQZW::StoreSingle(float value) { PutValue(TDataType::dtSingle, Real(value)); }
void TQZW::StoreDouble(double value) { PutValue(TDataType::dtDouble, Real(value)); }
void TQZW::StoreReal(double value) { PutValue(TDataType::dtReal, Real(value)); }
void TQZW::StoreChar(char16_t value) { PutValue(TDataType::dtChar, Char(value)); }
void TQZW::StoreAnsiString(std::string_view value) { PutValue(TDataType::dtAnsiString, AnsiText(value)); }
void TQZW::StoreString(std::string_view value) { PutValue(TDataType::dtString, Text(std::string(value))); }

// The Write methods wrap their one value in a chunk of its own, so they are for leaves; several
// values in one chunk need WriteBegin, Store calls and WriteEnd.
void TQZW::Write(uint32_t id, std::string_view name, const void* buffer, uint32_t count)
{
    WriteLeaf(id, name, TDataType::dtRaw, Raw(buffer, count));
}
void TQZW::WriteBoolean(uint32_t id, std::string_view name, bool value)
{
    WriteLeaf(id, name, TDataType::dtBoolean, Boolean(value));
}
void TQZW::WriteByte(uint32_t id, std::string_view name, uint8_t value)
{
    WriteLeaf(id, name, TDataType::dtByte, Integer(value));
}
void TQZW::WriteWord(uint32_t id, std::string_view name, uint16_t value)
{
    WriteLeaf(id, name, TDataType::dtWord, Integer(value));
}
void TQZW::WriteLongWord(uint32_t id, std::string_view name, uint32_t value)
{
    WriteLeaf(id, name, TDataType::dtLongWord, Integer(value));
}
void TQZW::WriteCardinal(uint32_t id, std::string_view name, uint32_t value)
{
    WriteLeaf(id, name, TDataType::dtCardinal, Integer(value));
}
void TQZW::WriteShortInt(uint32_t id, std::string_view name, int8_t value)
{
    WriteLeaf(id, name, TDataType::dtShortInt, Integer(value));
}
void TQZW::WriteSmallInt(uint32_t id, std::string_view name, int16_t value)
{
    WriteLeaf(id, name, TDataType::dtSmallInt, Integer(value));
}
void TQZW::WriteLongInt(uint32_t id, std::string_view name, int32_t value)
{
    WriteLeaf(id, name, TDataType::dtLongInt, Integer(value));
}
void TQZW::WriteInteger(uint32_t id, std::string_view name, int32_t value)
{
    WriteLeaf(id, name, TDataType::dtInteger, Integer(value));
}
void TQZW::WriteSingle(uint32_t id, std::string_view name, float value)
{
    WriteLeaf(id, name, TDataType::dtSingle, Real(value));
}
void TQZW::WriteDouble(uint32_t id, std::string_view name, double value)
{
    WriteLeaf(id, name, TDataType::dtDouble, Real(value));
}
void TQZW::WriteReal(uint32_t id, std::string_view name, double value)
{
    WriteLeaf(id, name, TDataType::dtReal, Real(value));
}
void TQZW::WriteChar(uint32_t id, std::string_view name, char16_t value)
{
    WriteLeaf(id, name, TDataType::dtChar, Char(value));
}
// Takes UTF-8 like WriteString, but keeps only what the code page can hold; WriteString passes the
// text on as it is.
void TQZW::WriteAnsiString(uint32_t id, std::string_view name, std::string_view value)
{
    WriteLeaf(id, name, TDataType::dtAnsiString, AnsiText(value));
}
void TQZW::WriteString(uint32_t id, std::string_view name, std::string_view value)
{
    WriteLeaf(id, name, TDataType::dtString, Text(std::string(value)));
}

}  // namespace vialtro
