/*
 * Encodes and decodes the chunk tree in a byte buffer that holds the whole file. On writing,
 * values are appended to the buffer, and a chunk's header is inserted in front of its data when
 * the chunk ends, because only then is the length known. On reading, one position moves through
 * the buffer, and the innermost open chunk bounds every value taken. The base class keeps the
 * chunk stack and symbol bookkeeping, so its begin and end calls are paired here with moves of the
 * position.
 */
#include "document/qzw_binary.h"

#include "core/codepage.h"

#include <cstring>

namespace vialtro {

namespace {

constexpr char Signature[4] = {'K', 'V', 'D', 'F'};

std::string ChunkLabel(const TChunk& chunk)
{
    return "chunk id " + std::to_string(chunk.Id) + ", name '" + chunk.Name + "'";
}

}  // namespace

// The signature goes through StoreByte and LoadByte, not straight to the buffer, so the root's
// type bookkeeping counts it as four values in both modes.
std::unique_ptr<TQZWBinary> TQZWBinary::Open(TQZWMode mode, const std::filesystem::path& fileName)
{
    std::unique_ptr<TQZWBinary> file(new TQZWBinary(mode, fileName));
    if (mode == TQZWMode::fmWrite) {
        file->StartWriting();
        for (const char c : Signature)
            file->StoreByte(static_cast<uint8_t>(c));
        return file;
    }
    // Positions and lengths are 32-bit, hence the size limit.
    file->FMemory = ReadWholeFile(fileName, 0xFFFFFFFFu);
    // The root must span the file before the first LoadByte, since Take checks against the end of
    // the top chunk and a root of length 0 would refuse every read.
    TChunk& root = file->Top();
    root.Position = 0;
    root.DataOffset = 0;
    root.DataLength = static_cast<uint32_t>(file->FMemory.size());
    for (const char c : Signature) {
        // Testing the size first makes a file shorter than four bytes raise EQZWUnknownSignature
        // too; LoadByte alone would end in Take's EQZWStructureError, and a caller could not go on
        // to try the text form.
        if (file->FPosition >= file->FMemory.size() || file->LoadByte() != static_cast<uint8_t>(c))
            throw EQZWUnknownSignature("Not a valid Kestomar Vialtro data file");
    }
    file->SymbolPrePass();
    return file;
}

// Byte position and value index have to move together: both are set to just after the signature,
// or to fewer values if the root's symbol lists fewer.
void TQZWBinary::Rewind()
{
    FPosition = 4;
    // The root's first four values are the signature.
    TNode& root = *Symbols.Root;
    root.DataIndex = std::min(root.DataCount, 4);
}

void TQZWBinary::SaveFile()
{
    WriteWholeFile(FileName, FMemory);
}

// Summed in 64 bits, so three 32-bit fields cannot wrap round.
uint64_t TQZWBinary::ChunkEnd(const TChunk& chunk) const
{
    return static_cast<uint64_t>(chunk.Position) + chunk.DataOffset + chunk.DataLength;
}

// The pointer leads into FMemory, so it holds only while the buffer is unchanged. The position
// stays where it was when the check raises.
const uint8_t* TQZWBinary::Take(uint64_t count)
{
    if (FPosition + count > ChunkEnd(Top()))
        throw EQZWStructureError("Reading past the end of " + ChunkLabel(Top()));
    const auto* p = reinterpret_cast<const uint8_t*>(FMemory.data()) + FPosition;
    FPosition += static_cast<uint32_t>(count);
    return p;
}

// Assembles little-endian bytes whatever the machine's own order: 2C 01 gives 300. At most 8 bytes
// fit.
uint64_t TQZWBinary::TakeUnsigned(int bytes)
{
    const uint8_t* p = Take(static_cast<uint64_t>(bytes));
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

void TQZWBinary::Put(const void* data, size_t count)
{
    FMemory.append(static_cast<const char*>(data), count);
    FPosition = static_cast<uint32_t>(FMemory.size());
}

void TQZWBinary::PutUnsigned(uint64_t value, int bytes)
{
    char b[8];
    for (int i = 0; i < bytes; ++i)
        b[i] = static_cast<char>(value >> (8 * i));
    Put(b, static_cast<size_t>(bytes));
}

// ---------------------------------------------------------------------------
// Chunks

bool TQZWBinary::ReadBegin()
{
    // A child's header must start at the position. Values stored ahead of the child have to be
    // loaded first, or their bytes would be taken for a header.
    const uint64_t end = ChunkEnd(Top());
    if (FPosition == end)
        return false;
    if (FPosition > end)
        throw EQZWStructureError("The read position passed the end of " + ChunkLabel(Top()));
    const uint32_t start = FPosition;
    const uint8_t h = static_cast<uint8_t>(TakeUnsigned(1));
    uint32_t id = 0;
    uint64_t length = 0;
    uint64_t headerSize = 0;
    uint32_t features = 0;
    uint8_t level = 0;
    // One-byte header: bit 0 set, id in bits 1 to 4, length in bits 5 to 7, with 0 standing for 8.
    // For example 135 is id 3 with 4 bytes of data, and 5 is id 2 with 8 bytes.
    if (h & 1) {
        id = (h >> 1) & 0x0F;
        length = h >> 5;
        if (length == 0)
            length = 8;
        headerSize = 1;
        level = 0;
    } else if (h & 2) {
        id = h >> 2;
        length = TakeUnsigned(1);
        if (length == 0)
            length = 256;
        headerSize = 2;
        level = 1;
    } else if ((h >> 2) == 2) {
        id = static_cast<uint32_t>(TakeUnsigned(1));
        length = TakeUnsigned(2);
        headerSize = 4;
        level = 2;
    } else {
        // The fields read here and the first byte fill 16 bytes; each extension adds another 16 to
        // the header.
        id = static_cast<uint32_t>(TakeUnsigned(4));
        const uint64_t extensions = TakeUnsigned(3);
        length = TakeUnsigned(4);
        features = static_cast<uint32_t>(TakeUnsigned(4));
        headerSize = (extensions + 1) * 16;
        level = static_cast<uint8_t>(h >> 2);
    }
    // Checked while the parent is still on top, so a child can never reach beyond it.
    if (start + headerSize + length > end)
        throw EQZWStructureError("A chunk at offset " + std::to_string(start) + " runs past the end of " +
                                 ChunkLabel(Top()));
    // The header carries no name, so the chunk is looked up by id.
    BeginReadChunk(id, {}, true);
    TChunk& chunk = Top();
    chunk.Level = level;
    chunk.Position = start;
    chunk.DataOffset = static_cast<uint32_t>(headerSize);
    chunk.DataLength = static_cast<uint32_t>(length);
    chunk.Features = features;
    // Steps over extension blocks, which are not read.
    FPosition = static_cast<uint32_t>(start + headerSize);
    return true;
}

void TQZWBinary::ReadEnd()
{
    // The move comes before EndReadChunk, while the chunk is still on top. With only the root open
    // the position stays.
    if (ChunkStack.size() > 1)
        FPosition = static_cast<uint32_t>(ChunkEnd(Top()));
    EndReadChunk();
}

void TQZWBinary::WriteBegin(uint32_t id, std::string_view name)
{
    BeginWriteChunk(id, name);
    // Marks where the data starts and where WriteEnd will insert the header.
    Top().Position = static_cast<uint32_t>(FMemory.size());
}

void TQZWBinary::WriteEnd()
{
    if (ChunkStack.size() <= 1) {
        EndWriteChunk();  // raises
        return;
    }
    TChunk& chunk = Top();
    // Counts the child chunks with their headers, as these have already been inserted.
    const uint64_t length = FMemory.size() - chunk.Position;
    if (length > 0xFFFFFFFFu)
        throw EQZWStructureError("The data of " + ChunkLabel(chunk) + " is too long");
    const auto n = static_cast<uint32_t>(length);
    const uint32_t id = chunk.Id;
    uint8_t header[16] = {};
    size_t size = 0;
    // Picks the shortest header that fits. An empty chunk cannot use the first two forms, where a
    // zero length means 8 or 256. Thus id 20 with 300 bytes takes 4 bytes of header, and id 300
    // takes 16 whatever its length.
    if (id < 16 && n >= 1 && n <= 8) {
        header[0] = static_cast<uint8_t>(1 | (id << 1) | ((n % 8) << 5));
        size = 1;
        chunk.Level = 0;
    } else if (id < 64 && n >= 1 && n <= 256) {
        header[0] = static_cast<uint8_t>(2 | (id << 2));
        header[1] = static_cast<uint8_t>(n % 256);
        size = 2;
        chunk.Level = 1;
    } else if (id >= 256 || n > 65535) {
        header[0] = 3 << 2;
        for (int i = 0; i < 4; ++i) {
            header[1 + i] = static_cast<uint8_t>(id >> (8 * i));
            header[8 + i] = static_cast<uint8_t>(n >> (8 * i));
        }
        size = 16;
        chunk.Level = 3;
    } else {
        header[0] = 2 << 2;
        header[1] = static_cast<uint8_t>(id);
        header[2] = static_cast<uint8_t>(n);
        header[3] = static_cast<uint8_t>(n >> 8);
        size = 4;
        chunk.Level = 2;
    }
    // Only bytes of this chunk shift. Enclosing chunks start at or before this point, so their
    // Position stays valid.
    FMemory.insert(chunk.Position, reinterpret_cast<const char*>(header), size);
    chunk.DataOffset = static_cast<uint32_t>(size);
    chunk.DataLength = n;
    FPosition = static_cast<uint32_t>(FMemory.size());
    EndWriteChunk();
}

// ---------------------------------------------------------------------------
// Values

void TQZWBinary::LoadValue(TDataType type, TValue& value)
{
    switch (type) {
    case TDataType::dtRaw:
        // An empty raw value is skipped, so memcpy never sees a null buffer.
        if (value.RawCount > 0)
            std::memcpy(value.RawOut, Take(value.RawCount), value.RawCount);
        break;
    case TDataType::dtBoolean: value.AsBoolean = TakeUnsigned(1) != 0; break;
    case TDataType::dtByte: value.AsInteger = static_cast<int64_t>(TakeUnsigned(1)); break;
    // The cast restores the sign: byte FE is -2 here but 254 as dtByte.
    case TDataType::dtShortInt: value.AsInteger = static_cast<int8_t>(TakeUnsigned(1)); break;
    case TDataType::dtWord: value.AsInteger = static_cast<int64_t>(TakeUnsigned(2)); break;
    case TDataType::dtSmallInt: value.AsInteger = static_cast<int16_t>(TakeUnsigned(2)); break;
    case TDataType::dtLongWord:
    case TDataType::dtCardinal: value.AsInteger = static_cast<int64_t>(TakeUnsigned(4)); break;
    case TDataType::dtLongInt:
    case TDataType::dtInteger: value.AsInteger = static_cast<int32_t>(TakeUnsigned(4)); break;
    case TDataType::dtSingle: {
        const auto bits = static_cast<uint32_t>(TakeUnsigned(4));
        float f = 0;
        std::memcpy(&f, &bits, 4);
        value.AsReal = f;
        break;
    }
    case TDataType::dtDouble:
    case TDataType::dtReal: {
        const uint64_t bits = TakeUnsigned(8);
        std::memcpy(&value.AsReal, &bits, 8);
        break;
    }
    case TDataType::dtChar: value.AsChar = static_cast<char16_t>(TakeUnsigned(1)); break;
    case TDataType::dtAnsiString: {
        const auto n = static_cast<int32_t>(TakeUnsigned(4));
        // Must precede Take: -1 would widen to 2^64 - 1, and adding the position would wrap past
        // the bounds check.
        if (n < 0)
            throw EQZWStructureError("A text of negative length in " + ChunkLabel(Top()));
        const uint8_t* p = Take(static_cast<uint64_t>(n));
        value.AsText = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n)));
        break;
    }
    case TDataType::dtString: {
        const auto n = static_cast<int32_t>(TakeUnsigned(4));
        if (n < 0)
            throw EQZWStructureError("A text of negative length in " + ChunkLabel(Top()));
        // The count is in code units and is widened before doubling, so it cannot overflow 32
        // bits.
        const uint8_t* p = Take(2 * static_cast<uint64_t>(n));
        value.AsText = Utf16LeBytesToUtf8(std::string_view(reinterpret_cast<const char*>(p), 2 * static_cast<size_t>(n)));
        break;
    }
    }
}

void TQZWBinary::StoreValue(TDataType type, const TValue& value)
{
    switch (type) {
    case TDataType::dtRaw: Put(value.RawIn, value.RawCount); break;
    case TDataType::dtBoolean: PutUnsigned(value.AsBoolean ? 1 : 0, 1); break;
    case TDataType::dtByte:
    // Signed and unsigned types share a case because only the low bytes are kept; LoadValue tells
    // them apart.
    case TDataType::dtShortInt: PutUnsigned(static_cast<uint64_t>(value.AsInteger), 1); break;
    case TDataType::dtWord:
    case TDataType::dtSmallInt: PutUnsigned(static_cast<uint64_t>(value.AsInteger), 2); break;
    case TDataType::dtLongWord:
    case TDataType::dtCardinal:
    case TDataType::dtLongInt:
    case TDataType::dtInteger: PutUnsigned(static_cast<uint64_t>(value.AsInteger), 4); break;
    case TDataType::dtSingle: {
        const auto f = static_cast<float>(value.AsReal);
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        PutUnsigned(bits, 4);
        break;
    }
    case TDataType::dtDouble:
    case TDataType::dtReal: {
        uint64_t bits = 0;
        std::memcpy(&bits, &value.AsReal, 8);
        PutUnsigned(bits, 8);
        break;
    }
    case TDataType::dtChar: PutUnsigned(value.AsChar & 0xFF, 1); break;
    case TDataType::dtAnsiString: {
        const std::string bytes = Utf8ToAnsi(value.AsText);
        // The length is that of the converted text, not of the UTF-8: a Greek letter takes two
        // bytes there but counts as one here.
        PutUnsigned(bytes.size(), 4);
        Put(bytes.data(), bytes.size());
        break;
    }
    case TDataType::dtString: {
        const std::string bytes = Utf8ToUtf16LeBytes(value.AsText);
        // Halved to give code units: "abc" stores 3, then 6 bytes.
        PutUnsigned(bytes.size() / 2, 4);
        Put(bytes.data(), bytes.size());
        break;
    }
    }
}

}  // namespace vialtro
