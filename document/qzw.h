#pragma once
// TQZW: the chunk format of the settings libraries (the translation table
// i18n.alf, the numeric and colour scale libraries). A chunk file is a tree of
// chunks; each chunk has a numeric id and a name and holds an ordered sequence
// of typed values and child chunks. The file carries its own symbol table,
// the top-level chunk "Symbols" (id 4294967295), which lists for every chunk
// path its id, its name, whether it repeats and the types of its values.
//
// Two forms encode the same document: TQZWBinary (qzw_binary.h, signature
// "KVDF") and TQZWText (qzw_text.h). OpenQZWFile (qzw_file.h) reads either.
//
// Writing:
//   auto f = TQZWText::Open(TQZWMode::fmWrite, path);
//   f->WriteBegin(1, "Scale");
//   f->WriteString(2, "Name", "Slopes");
//   f->WriteBegin(3, "Values"); f->StoreDouble(0.5); f->WriteEnd();
//   f->WriteEnd();
//   f->Close();                       // writes the symbol table and the file
// Reading:
//   while (f->ReadBegin()) {          // false: no more child chunks here
//       switch (f->Chunk().Id) { ... Load... in the order stored ... }
//       f->ReadEnd();                 // skips whatever was not read
//   }
//
// Text is UTF-8 on the caller's side. AnsiString values hold 8-bit text of the
// system's code page (Windows-1253), so a character outside it reads back as
// '?'; String values hold UTF-16; Char values one UTF-16 code unit.
//
// Every error is an exception; EQZWError and its subclasses tell a bad chunk
// file from other failures (file errors are EStreamError). After an error only
// Close or destruction may follow. Destroying a file being written without
// Close writes nothing.
#include "core/error.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

enum class TQZWMode : uint8_t { fmRead = 0, fmWrite = 1 };

enum class TDataType : uint8_t {
    dtRaw = 0,
    dtBoolean = 1,
    dtByte = 2,
    dtWord = 3,
    dtLongWord = 4,
    dtCardinal = 5,
    dtShortInt = 6,
    dtSmallInt = 7,
    dtLongInt = 8,
    dtInteger = 9,
    dtSingle = 10,
    dtDouble = 11,
    dtReal = 12,
    dtChar = 13,
    dtAnsiString = 14,
    dtString = 15,
};
inline constexpr int DataTypeCount = 16;

// The word of a type in error messages ("Raw", "Boolean", ..., "String").
std::string_view DataTypeWord(TDataType type);

class EQZWError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};
class EQZWStructureError : public EQZWError {
public:
    using EQZWError::EQZWError;
};
class EQZWSymbolsError : public EQZWError {
public:
    using EQZWError::EQZWError;
};
class EQZWUnknownSignature : public EQZWError {
public:
    using EQZWError::EQZWError;
};
class EQZWTextScanError : public EQZWError {
public:
    using EQZWError::EQZWError;
};
class EQZWTextParseError : public EQZWError {
public:
    using EQZWError::EQZWError;
};

// One open chunk.
struct TChunk {
    uint32_t Id = 0;
    std::string Name;
    int32_t Depth = 0;
    // Binary form: the header kind, the header's offset in the file, its
    // size, the length of the data after it and the header's feature word.
    uint8_t Level = 0;
    uint32_t Position = 0;
    uint32_t DataOffset = 0;
    uint32_t DataLength = 0;
    uint32_t Features = 0;
    // Text form: whether the chunk was written as one line (name = value),
    // or as a braced block.
    bool Leaf = false;
    bool Braced = false;
};

// One node of the symbol table: every chunk with the same path of (id, name)
// pairs from the root.
struct TNode {
    TNode* Parent = nullptr;
    uint32_t Id = 0;
    std::string Name;
    int32_t Depth = 0;
    int32_t Count = 0;  // writing: how often begun in the current instance of the parent
    bool Iterated = false;
    std::vector<std::unique_ptr<TNode>> Children;
    std::vector<TDataType> DataTypes;
    int32_t DataCount = 0;
    int32_t DataIndex = 0;  // the next value to store or read in the current instance
};

enum class TSymbolState : uint8_t { stSearching, stReading, stOpen, stCreating, stWriting, stClosed };

struct TSymbols {
    TSymbolState State = TSymbolState::stSearching;
    std::unique_ptr<TNode> Root;
    TNode* Current = nullptr;
};

inline constexpr uint32_t SymbolsChunkId = 0xFFFFFFFFu;

// One value passing between TQZW and a form.
struct TQZWValue {
    bool AsBoolean = false;
    int64_t AsInteger = 0;
    double AsReal = 0;
    char16_t AsChar = 0;
    std::string AsText;  // UTF-8; for 8-bit text already limited to the code page
    const void* RawIn = nullptr;
    void* RawOut = nullptr;
    uint32_t RawCount = 0;
};

class TQZW {
public:
    virtual ~TQZW();
    TQZW(const TQZW&) = delete;
    TQZW& operator=(const TQZW&) = delete;

    // Writing: writes the "Symbols" chunk and then the file (chunks left open
    // are ended first). Reading: nothing. Afterwards the object only waits to
    // be destroyed.
    void Close();

    // Values of the chunk on top of the stack, in the order stored.
    void Load(void* buffer, uint32_t count);
    bool LoadBoolean();
    uint8_t LoadByte();
    uint16_t LoadWord();
    uint32_t LoadLongWord();
    uint32_t LoadCardinal();
    int8_t LoadShortInt();
    int16_t LoadSmallInt();
    int32_t LoadLongInt();
    int32_t LoadInteger();
    float LoadSingle();
    double LoadDouble();
    double LoadReal();
    char16_t LoadChar();
    std::string LoadAnsiString();
    // The stored 8-bit text taken as Windows-1253 (the system's code page
    // here, so the same as LoadAnsiString).
    std::string LoadGreekString();
    std::string LoadString();

    void Store(const void* buffer, uint32_t count);
    void StoreBoolean(bool value);
    void StoreByte(uint8_t value);
    void StoreWord(uint16_t value);
    void StoreLongWord(uint32_t value);
    void StoreCardinal(uint32_t value);
    void StoreShortInt(int8_t value);
    void StoreSmallInt(int16_t value);
    void StoreLongInt(int32_t value);
    void StoreInteger(int32_t value);
    void StoreSingle(float value);
    void StoreDouble(double value);
    void StoreReal(double value);
    void StoreChar(char16_t value);
    void StoreAnsiString(std::string_view value);
    void StoreString(std::string_view value);

    // A chunk that holds one value.
    void Write(uint32_t id, std::string_view name, const void* buffer, uint32_t count);
    void WriteBoolean(uint32_t id, std::string_view name, bool value);
    void WriteByte(uint32_t id, std::string_view name, uint8_t value);
    void WriteWord(uint32_t id, std::string_view name, uint16_t value);
    void WriteLongWord(uint32_t id, std::string_view name, uint32_t value);
    void WriteCardinal(uint32_t id, std::string_view name, uint32_t value);
    void WriteShortInt(uint32_t id, std::string_view name, int8_t value);
    void WriteSmallInt(uint32_t id, std::string_view name, int16_t value);
    void WriteLongInt(uint32_t id, std::string_view name, int32_t value);
    void WriteInteger(uint32_t id, std::string_view name, int32_t value);
    void WriteSingle(uint32_t id, std::string_view name, float value);
    void WriteDouble(uint32_t id, std::string_view name, double value);
    void WriteReal(uint32_t id, std::string_view name, double value);
    void WriteChar(uint32_t id, std::string_view name, char16_t value);
    void WriteAnsiString(uint32_t id, std::string_view name, std::string_view value);
    void WriteString(uint32_t id, std::string_view name, std::string_view value);

    // The next child chunk of the current one, or false when there is none.
    virtual bool ReadBegin() = 0;
    // Moves to the end of the current chunk, whatever was read of it.
    virtual void ReadEnd() = 0;
    virtual void WriteBegin(uint32_t id, std::string_view name) = 0;
    virtual void WriteEnd() = 0;

    // The chunk most recently begun and not yet ended (the root, id 0 and
    // name "Root", when none is).
    const TChunk& Chunk() const { return *ChunkStack.back(); }

    TQZWMode FileMode;
    std::filesystem::path FileName;
    std::vector<std::unique_ptr<TChunk>> ChunkStack;
    TSymbols Symbols;

protected:
    using TValue = TQZWValue;

    TQZW(TQZWMode mode, std::filesystem::path fileName);

    // The forms' encodings, called after the type bookkeeping.
    virtual void LoadValue(TDataType type, TValue& value) = 0;
    virtual void StoreValue(TDataType type, const TValue& value) = 0;
    // A chunk of one value: WriteBegin, the value, WriteEnd.
    virtual void WriteLeaf(uint32_t id, std::string_view name, TDataType type, const TValue& value);
    // Returns the read position to the first top-level chunk.
    virtual void Rewind() = 0;
    // Writes the finished document to the file.
    virtual void SaveFile() = 0;

    // The bookkeeping of beginning, storing and ending while writing.
    void BeginWriteChunk(uint32_t id, std::string_view name);
    void StoreType(TDataType type);
    void EndWriteChunk();
    // The bookkeeping of beginning (by id or by name), loading and ending
    // while reading.
    void BeginReadChunk(uint32_t id, std::string_view name, bool byId);
    void LoadType(TDataType type);
    void EndReadChunk();
    // Run by the forms' Open for reading, after the file is read.
    void SymbolPrePass();
    void StartWriting();
    TChunk& Top() { return *ChunkStack.back(); }
    // The whole file; raises EStreamError when it cannot be read and
    // EQZWStructureError when it is larger than limit.
    static std::string ReadWholeFile(const std::filesystem::path& fileName, uint64_t limit);
    // Writes the file safely (a failure leaves the old file as it was).
    static void WriteWholeFile(const std::filesystem::path& fileName, const std::string& bytes);

private:
    void ReadSymbolTable();
    std::unique_ptr<TNode> ReadNode(int32_t depth);
    void WriteNode(const TNode& node);
    void PutValue(TDataType type, const TValue& value);
    TValue GetValue(TDataType type);
    bool FClosed = false;
};

// Whether a name follows the chunk-name rule: a letter or underscore, then
// letters, digits and underscores.
bool IsValidChunkName(std::string_view name);
// Chunk names compare without regard to letter case.
bool SameChunkName(std::string_view a, std::string_view b);

}  // namespace vialtro
