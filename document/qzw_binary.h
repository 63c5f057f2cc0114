#pragma once
// TQZWBinary: the binary form of the chunk format. The file is the signature
// "KVDF" (stored as the root's first four Byte values) and the top-level
// chunks, the "Symbols" chunk last; each chunk is a header of 1, 2, 4 or 16
// (or more) bytes with its id and data length, then its values and child
// chunks. Values are little-endian; AnsiString is an int32 byte count and
// the bytes, String an int32 count of UTF-16 code units and the units.
//
// Open for reading raises EQZWUnknownSignature "Not a valid Kestomar Vialtro
// data file" for a file without the signature (callers that accept both
// forms then open it as TQZWText), and EQZWStructureError when a chunk or a
// value runs past the chunk that holds it.
#include "document/qzw.h"

namespace vialtro {

class TQZWBinary : public TQZW {
public:
    static std::unique_ptr<TQZWBinary> Open(TQZWMode mode, const std::filesystem::path& fileName);

    bool ReadBegin() override;
    void ReadEnd() override;
    void WriteBegin(uint32_t id, std::string_view name) override;
    void WriteEnd() override;

    // The whole file in memory; the read or write position.
    const std::string& MemoryStream() const { return FMemory; }
    uint32_t Position() const { return FPosition; }

protected:
    TQZWBinary(TQZWMode mode, const std::filesystem::path& fileName) : TQZW(mode, fileName) {}
    void LoadValue(TDataType type, TValue& value) override;
    void StoreValue(TDataType type, const TValue& value) override;
    void Rewind() override;
    void SaveFile() override;

private:
    uint64_t ChunkEnd(const TChunk& chunk) const;
    // Bytes at the read position, checked against the end of the chunk.
    const uint8_t* Take(uint64_t count);
    uint64_t TakeUnsigned(int bytes);
    void Put(const void* data, size_t count);
    void PutUnsigned(uint64_t value, int bytes);

    std::string FMemory;
    uint32_t FPosition = 0;
};

}  // namespace vialtro
