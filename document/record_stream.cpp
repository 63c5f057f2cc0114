/*
 * Writes and reads length-prefixed records inside a block. Open records form a stack whose top is
 * rec: Push and Pop change it, and RecMode decides which calls are accepted. A record is gathered
 * in memory and goes out with its header when it ends, to the block or into the record around it;
 * reading loads a record whole and serves it from memory. Negative counts given to Read and Write
 * are the commands that open and close records. TRecordRunWriter and TRecordRunReader bypass the
 * stack and move many records through one buffer.
 */
#include "document/record_stream.h"

#include "platform/kept_buffers.h"
#include "platform/work_pieces.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace vialtro {

namespace {

uint32_t GetUInt32(const uint8_t* p)
{
    // Least significant byte first, whatever the machine's own order. Each byte is widened before
    // its shift, since a plain int could overflow at 24 bits.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void PutUInt32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void AppendUInt32(TRecordData& data, uint32_t v)
{
    uint8_t bytes[4];
    PutUInt32(bytes, v);
    data.append(bytes, 4);
}

}  // namespace

void TRecordData::resize(size_t size)
{
    if (size > FCapacity) {
        // At least doubles, so that many small appends copy little: a capacity of 100 asked for
        // 120 becomes 200. New bytes are not initialised and must be filled by the caller;
        // shrinking keeps the memory.
        const size_t capacity = std::max(size, 2 * FCapacity);
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        if (FSize > 0)
            std::memcpy(bytes.get(), FBytes.get(), FSize);
        FBytes = std::move(bytes);
        FCapacity = capacity;
    }
    FSize = size;
}

void TRecordData::append(const void* bytes, size_t count)
{
    // The bytes must not lie in this object's own buffer, which resize may free before they are
    // copied.
    const size_t old = FSize;
    resize(old + count);
    if (count > 0)
        std::memcpy(FBytes.get() + old, bytes, count);
}

void TRecordData::swap(TRecordData& other) noexcept
{
    std::swap(FBytes, other.FBytes);
    std::swap(FSize, other.FSize);
    std::swap(FCapacity, other.FCapacity);
}

TRecordStream::~TRecordStream()
{
    // Records not ended are lost.
    FRecords.clear();
    // It pointed into the records just freed.
    rec = nullptr;
}

TRecordStream TRecordStream::CreateNew(TKesFile& aArchive, std::string_view name)
{
    return TRecordStream(aArchive, aArchive.RewriteOrNewBlock(name));
}

TRecordStream TRecordStream::CreateNewMulti(TKesFile& aArchive, std::string_view name)
{
    return TRecordStream(aArchive, aArchive.NewBlock(name));
}

TRecordStream TRecordStream::CreateNewMulti(TKesFile& aArchive, std::string_view name, int32_t index)
{
    return TRecordStream(aArchive, aArchive.NewBlock(name, index));
}

// ---------------------------------------------------------------------------
// Packed sizes

void TRecordStream::UnpackRecSize(uint32_t pck, int32_t& size, int32_t& flag, int32_t version)
{
    // The low bits hold the size and the rest the flag: 28 and 4 bits from version 1 on, else 24
    // and 8. In version 1, 0x10000010 is size 16 with flag 1; in version 0 the same pair is
    // 0x01000010. Flag 1 marks a multi-record, whose count follows the header.
    const int shift = version >= 1 ? 28 : 24;
    size = static_cast<int32_t>(pck & ((1u << shift) - 1));
    flag = static_cast<int32_t>(pck >> shift);
}

int32_t TRecordStream::PackedRecSize(uint32_t pck, int32_t version)
{
    int32_t size = 0;
    int32_t flag = 0;
    UnpackRecSize(pck, size, flag, version);
    return size;
}

// ---------------------------------------------------------------------------
// The record stack

PBlockRecord TRecordStream::Push(int32_t mode)
{
    std::unique_ptr<RBlockRecord> record;
    // Finished records are used again, so that a block of many small records does not allocate for
    // each one.
    if (FSpareRecords.empty()) {
        record = std::make_unique<RBlockRecord>();
    } else {
        record = std::move(FSpareRecords.back());
        FSpareRecords.pop_back();
        // As new, keeping the memory of its bytes.
        TRecordData bytes;
        // The bytes are moved out during the reset, which would free them otherwise.
        bytes.swap(record->RecData);
        *record = RBlockRecord{};
        record->RecData.swap(bytes);
    }
    record->RecMode = mode;
    record->RecParent = rec;
    // Takes over the memory of the record that ended last; its old content is dropped by the
    // clear, not read.
    record->RecData.swap(FSpareData);
    record->RecData.clear();
    FRecords.push_back(std::move(record));
    // The records are separate heap objects, so this pointer and RecParent stay valid when the
    // vector grows.
    rec = FRecords.back().get();
    return rec;
}

void TRecordStream::Pop()
{
    if (FRecords.empty())
        return;
    rec->RecMode = rmFinished;
    // The record and its memory are kept for the next Push. A pointer to a popped record must not
    // be used further, as it may soon be another record.
    FSpareData.swap(rec->RecData);
    FSpareRecords.push_back(std::move(FRecords.back()));
    FRecords.pop_back();
    // The enclosing record becomes the current one, or the block itself when none is left.
    rec = FRecords.empty() ? nullptr : FRecords.back().get();
}

int32_t TRecordStream::BlockVersion() const
{
    // Without a block the version is -1, which packs and unpacks sizes as version 0 does.
    if (FromMemory())
        return Handle ? MemoryBlockVersion() : -1;
    const RBlockHeader* entry = Entry();
    if (entry)
        return entry->BlockVersion;
    // A block that has no directory entry counts as the current version.
    return Handle ? KesBlockVersion : -1;
}

int32_t TRecordStream::FileVersion() const
{
    if (FromMemory())
        return Handle ? MemoryFileVersion() : -1;
    const RBlockHeader* entry = Entry();
    if (entry)
        return entry->FileVersion;
    return Handle ? KesFileVersion : -1;
}

int32_t TRecordStream::BlockRemaining() const
{
    if (!Handle)
        return 0;
    // A damaged directory entry may claim more than the whole file holds.
    const int64_t remaining = std::min<int64_t>(Handle->BlockSize - Handle->BlockPos, Arc.FileSize());
    // Never negative, so callers can use it as a limit as it stands.
    return static_cast<int32_t>(std::max<int64_t>(0, remaining));
}

int32_t TRecordStream::SourceRemaining(PBlockRecord source) const
{
    // In these helpers a null source means the block itself; a record has left what lies between
    // RecPos and RecEnd.
    return source ? std::max(0, source->RecEnd - source->RecPos) : BlockRemaining();
}

int32_t TRecordStream::ReadSource(PBlockRecord source, void* buffer, int32_t count)
{
    if (!source)
        return TBlockStream::Read(buffer, count);
    // Gives fewer bytes than asked for at the record's end, and 0 once it is used up.
    const int32_t n = std::min(count, SourceRemaining(source));
    if (n <= 0)
        return 0;
    std::memcpy(buffer, source->RecData.data() + source->RecPos, static_cast<size_t>(n));
    source->RecPos += n;
    return n;
}

void TRecordStream::CheckRecordSize(int64_t size, int32_t version)
{
    // A larger size would spill into the flag bits of the header.
    if (size > LargestRecord(version))
        throw ERecordStreamError("A record of " + std::to_string(size) +
                                 " bytes is larger than the block's encoding can hold");
}

void TRecordStream::CheckSize(int64_t size) const { CheckRecordSize(size, NewEncoding() ? 1 : 0); }

void TRecordStream::WriteToBlock(uint32_t header, const int32_t* count, const TRecordData& data)
{
    uint8_t bytes[8];
    PutUInt32(bytes, header);
    int32_t length = 4;
    if (count) {
        // The count follows only for a multi-record; a plain record passes null and has a header
        // of 4 bytes instead of 8.
        PutUInt32(bytes + 4, static_cast<uint32_t>(*count));
        length = 8;
    }
    // TBlockStream::Write raises when the block cannot take the bytes.
    TBlockStream::Write(bytes, length);
    if (!data.empty())
        TBlockStream::Write(data.data(), static_cast<int32_t>(data.size()));
}

// ---------------------------------------------------------------------------
// Read and Write

int32_t TRecordStream::Write(const void* buffer, int32_t count)
{
    // A negative count is a command, not a size, so code that knows only the stream interface can
    // still open and close records. For -13, buffer points to an RStreamElements that describes a
    // run of elements; an unknown command does nothing and gives 0.
    if (count < 0) {
        switch (count) {
        case -1: return BeginRecord();
        case -2: return EndRecord();
        case -4: return BeginMultiRecord();
        case -5: return EndMultiRecord();
        case -7: BeginNestedRecord(); return 0;
        case -8: EndNestedRecord(); return 0;
        case -13: {
            const auto* e = static_cast<const RStreamElements*>(buffer);
            return e ? WriteElements(e->Data, e->Count, e->Size) : 0;
        }
        default: return 0;
        }
    }
    // With no record open, the bytes go straight to the block without a header.
    if (!rec)
        return TBlockStream::Write(buffer, count);
    // Between the elements of a multi-record there is no place for bytes: an element must be begun
    // first.
    if (rec->RecMode != rmWriting && rec->RecMode != rmElementWriting)
        return 0;
    // Positions in a record are int32_t, so the sum is tested before the append.
    if (rec->RecData.size() + static_cast<size_t>(count) > static_cast<size_t>(INT32_MAX))
        throw ERecordStreamError("A record cannot grow beyond 2 GB");
    rec->RecData.append(buffer, static_cast<size_t>(count));
    rec->RecPos = static_cast<int32_t>(rec->RecData.size());
    return count;
}

int32_t TRecordStream::Read(void* buffer, int32_t count)
{
    // Commands again, as in Write, but those that open a record for reading, step back in front of
    // it or ask for a version.
    if (count < 0) {
        switch (count) {
        case -3: return ReadRecord();
        case -6: return ReadMultiRecord();
        case -9: return ReadNestedRecord();
        case -10: return ResetRecord();
        case -11: return BlockVersion();
        case -12: return FileVersion();
        case -13: {
            const auto* e = static_cast<const RStreamElements*>(buffer);
            return e ? ReadElements(e->Data, e->Count, e->Size) : 0;
        }
        default: return 0;
        }
    }
    if (!rec)
        return TBlockStream::Read(buffer, count);
    // In a multi-record an element must be opened first; until then nothing is read.
    if (rec->RecMode != rmReading && rec->RecMode != rmElementReading)
        return 0;
    return ReadSource(rec, buffer, count);
}

// ---------------------------------------------------------------------------
// Writing

int32_t TRecordStream::BeginRecord()
{
    // What begins depends on the state: a plain record in the block, a nested record inside a
    // record or element, or the next element of a multi-record.
    if (!rec) {
        PBlockRecord r = Push(rmWriting);
        r->RecCount = 1;
        // A record being written has no place in the file to step back to.
        r->FileStartPos = -1;
    } else if (rec->RecMode == rmWriting || rec->RecMode == rmElementWriting) {
        // A record inside a record, or inside an element as a reader reads it.
        BeginNestedRecord();
    } else if (rec->RecMode == rmMultiWriting) {
        ++rec->RecCount;
        // An element is not pushed as a record of its own: it is a stretch of the multi-record's
        // data that begins at RecStart. RecSize is still 0 for the first element, whose length is
        // known only when it ends.
        rec->RecStart = static_cast<int32_t>(rec->RecData.size());
        rec->RecEnd = rec->RecStart + rec->RecSize;
        rec->RecPos = rec->RecStart;
        rec->RecMode = rmElementWriting;
    }
    return 0;
}

int32_t TRecordStream::BeginNestedRecord()
{
    if (!rec)
        return BeginRecord();
    // The old encoding knows no nested records, and between elements BeginRecord is the call to
    // use.
    if (!NewEncoding() || (rec->RecMode != rmWriting && rec->RecMode != rmElementWriting))
        return 0;
    PBlockRecord r = Push(rmWriting);
    r->RecCount = 1;
    r->FileStartPos = -1;
    return 0;
}

int32_t TRecordStream::EndRecord()
{
    if (!rec)
        return -1;
    switch (rec->RecMode) {
    case rmWriting: {
        // A nested record goes into its parent's data, not to the block.
        if (rec->RecParent) {
            EndNestedRecord();
            return -1;
        }
        const int64_t size = static_cast<int64_t>(rec->RecData.size());
        // Tested before the record is popped, so that it is still open if this raises.
        CheckSize(size);
        TRecordData data;
        // The bytes are taken out and the record is popped before the block is written, so an
        // error from the block leaves the stack in order. The swap after the write returns the
        // memory for the next record.
        data.swap(rec->RecData);
        Pop();
        WriteToBlock(PackRecSize(static_cast<int32_t>(size), 0, BlockVersion()), nullptr, data);
        FSpareData.swap(data);
        return static_cast<int32_t>(size);
    }
    case rmElementWriting: {
        const int64_t length = static_cast<int64_t>(rec->RecData.size()) - rec->RecStart;
        // The first element sets the size for the whole multi-record, since it is stored once in
        // the header: after a first element of 12 bytes, one of 8 raises.
        if (rec->RecCount == 1) {
            CheckSize(length);
            rec->RecSize = static_cast<int32_t>(length);
        } else if (length != rec->RecSize) {
            throw ERecordStreamError("A multi-record element of " + std::to_string(length) + " bytes where " +
                                     std::to_string(rec->RecSize) + " were expected");
        }
        rec->RecMode = rmMultiWriting;
        return rec->RecSize;
    }
    case rmReading:
        // Bytes left unread need no skipping: the source moved past the whole record when it was
        // opened.
        Pop();
        return 0;
    case rmElementReading:
        // Back to the state between elements; the result is the number of elements still to come.
        rec->RecData.clear();
        rec->RecPos = rec->RecEnd = 0;
        rec->RecMode = rmMultiReading;
        return rec->RecCount;
    default:
        return -1;
    }
}

int32_t TRecordStream::EndNestedRecord()
{
    if (!rec)
        return -1;
    // EndRecord calls this method only for a record with a parent, so the two cannot call each
    // other without end.
    if (!rec->RecParent)
        return EndRecord();
    if (rec->RecMode != rmWriting)
        return -1;
    const int64_t size = static_cast<int64_t>(rec->RecData.size());
    CheckSize(size);
    TRecordData data;
    data.swap(rec->RecData);
    // The parent must be the current record before the writes below, since Write appends to rec.
    Pop();
    // Through the stream, which appends to the enclosing record's data.
    uint8_t header[4];
    PutUInt32(header, PackRecSize(static_cast<int32_t>(size), 0, BlockVersion()));
    Write(header, 4);
    Write(data.data(), static_cast<int32_t>(data.size()));
    return 0;
}

bool TRecordStream::WriteWholeRecord(const void* data, int32_t size)
{
    // Writes a finished record in one call, without gathering it in a record of its own. False
    // means that nothing was written: the state takes no record, the size is negative, or the
    // block has the old encoding.
    if ((rec && rec->RecMode != rmWriting && rec->RecMode != rmElementWriting) || size < 0 || BlockVersion() < 1)
        return false;
    CheckRecordSize(size, 1);
    // Through the stream, as EndRecord and EndNestedRecord write it: to the
    // block, or appended to the open record's data.
    uint8_t header[4];
    PutUInt32(header, PackRecSize(size, 0, 1));
    Write(header, 4);
    // An empty record is its header alone.
    if (size > 0)
        Write(data, size);
    return true;
}

int32_t TRecordStream::BeginMultiRecord()
{
    // Allowed in the block itself, directly inside another multi-record and, in the new encoding,
    // inside a record. Inside an element nothing is opened.
    const bool accepted = !rec || rec->RecMode == rmMultiWriting || (rec->RecMode == rmWriting && NewEncoding());
    if (!accepted)
        return 0;
    PBlockRecord r = Push(rmMultiWriting);
    // Count and size stay 0 if no element follows, and are stored so.
    r->RecCount = 0;
    r->RecSize = 0;
    r->FileStartPos = -1;
    return 0;
}

int32_t TRecordStream::EndMultiRecord()
{
    if (!rec)
        return -1;
    if (rec->RecMode == rmMultiWriting) {
        // Count and header are taken before Pop, which hands the record on for reuse; the parent
        // stays on the stack, so its pointer remains good.
        const int32_t count = rec->RecCount;
        const uint32_t header = PackRecSize(rec->RecSize, 1, BlockVersion());
        PBlockRecord parent = rec->RecParent;
        // The 8 bytes are the header and the count. With a parent, its data and this record
        // together must still fit an int32_t position.
        if (rec->RecData.size() + 8 + (parent ? parent->RecData.size() : 0) > static_cast<size_t>(INT32_MAX))
            throw ERecordStreamError("A multi-record cannot grow beyond 2 GB");
        TRecordData data;
        data.swap(rec->RecData);
        Pop();
        if (!parent) {
            WriteToBlock(header, &count, data);
            FSpareData.swap(data);
        } else {
            // Appended directly rather than through Write, which refuses bytes when the parent is
            // itself a multi-record between elements.
            AppendUInt32(parent->RecData, header);
            AppendUInt32(parent->RecData, static_cast<uint32_t>(count));
            parent->RecData.append(data.data(), data.size());
            parent->RecPos = static_cast<int32_t>(parent->RecData.size());
        }
        return count;
    }
    // For reading, a multi-record can be ended only when no elements are left; otherwise it stays
    // open and the result is -1.
    if (rec->RecMode == rmMultiReading && rec->RecCount == 0) {
        Pop();
        return 0;
    }
    return -1;
}

int32_t TRecordStream::WriteElements(const void* data, int32_t count, int32_t size)
{
    // Does the work of a BeginRecord, Write and EndRecord for each element with one append, and so
    // is accepted only between elements.
    if (!rec || rec->RecMode != rmMultiWriting || count <= 0 || size < 0)
        return 0;
    // As in EndRecord, the first elements set the size and later ones must match it.
    if (rec->RecCount == 0) {
        CheckSize(size);
        rec->RecSize = size;
    } else if (size != rec->RecSize) {
        throw ERecordStreamError("A multi-record element of " + std::to_string(size) + " bytes where " +
                                 std::to_string(rec->RecSize) + " were expected");
    }
    // The product is formed in 64 bits, so it cannot overflow before it is tested.
    const int64_t bytes = int64_t(count) * size;
    if (static_cast<int64_t>(rec->RecData.size()) + bytes > INT32_MAX)
        throw ERecordStreamError("A record cannot grow beyond 2 GB");
    rec->RecCount += count;
    // Leaves the positions as if the last element had just been written: 3 elements of 4 bytes in
    // an empty multi-record give RecStart 8 and RecEnd 12.
    rec->RecStart = static_cast<int32_t>(rec->RecData.size() + size_t(bytes)) - size;
    rec->RecEnd = rec->RecStart + size;
    rec->RecData.append(data, static_cast<size_t>(bytes));
    rec->RecPos = static_cast<int32_t>(rec->RecData.size());
    return count;
}

// ---------------------------------------------------------------------------
// Reading

int32_t TRecordStream::ReadElements(void* data, int32_t count, int32_t size)
{
    // Only elements of the stored size can be copied in one piece. Size 0 is refused too, as the
    // code below divides by it.
    if (!rec || rec->RecMode != rmMultiReading || size <= 0 || size != rec->RecSize)
        return 0;
    PBlockRecord source = rec->DataBlock;
    // The smallest of what is asked for, what is left of the multi-record and what the source
    // holds in whole elements. This also keeps n * size within the source's int32_t length.
    const int32_t n = std::min({count, rec->RecCount, SourceRemaining(source) / size});
    if (n <= 0)
        return 0;
    const int32_t bytes = n * size;
    const int32_t read = std::max(0, ReadSource(source, data, bytes));
    // Whole elements only: the bytes of one cut off by a damaged block go
    // back to the source for the one by one reader.
    const int32_t whole = read / size;
    // With elements of 8 bytes and 20 bytes read, 2 are whole and 4 bytes go back.
    if (const int32_t part = read - whole * size; part > 0) {
        if (source)
            source->RecPos -= part;
        else
            SeekTo(BlockPosition() - part);
    }
    // Only whole elements are counted off, and no element is open afterwards.
    rec->RecCount -= whole;
    rec->RecData.clear();
    rec->RecPos = rec->RecEnd = 0;
    return whole;
}

int32_t TRecordStream::OpenRecord(PBlockRecord source)
{
    // Noted before the header is read, so that ResetRecord can return to the header itself.
    const int32_t start = source ? source->RecPos : BlockPosition();
    uint8_t header[4];
    const int32_t got = ReadSource(source, header, 4);
    // Pushed in any case, so that the reader ends it as usual.
    PBlockRecord r = Push(rmReading);
    r->FileStartPos = start;
    // The record pushed above stays empty, so reads from it give 0 and EndRecord still has
    // something to end.
    if (got != 4)
        return -1;
    int32_t size = 0;
    int32_t flag = 0;
    UnpackRecSize(GetUInt32(header), size, flag, BlockVersion());
    // This is the header of a multi-record, which ReadMultiRecord has to open.
    if (flag == 1)
        return -1;
    int32_t n = size;
    // The record is cut to the bytes that are there. RecSize keeps the size the header claims,
    // while RecEnd tells what can be read.
    if (n > SourceRemaining(source)) {
        MarkCorrupt();  // the record runs past the block or record that holds it
        n = SourceRemaining(source);
    }
    r->RecData.resize(static_cast<size_t>(n));
    const int32_t read = n > 0 ? ReadSource(source, r->RecData.data(), n) : 0;
    // Cut to what arrived, since resize leaves its new bytes uninitialised.
    r->RecData.resize(static_cast<size_t>(read));
    r->RecSize = size;
    r->RecEnd = read;
    r->RecPos = 0;
    return read;
}

int32_t TRecordStream::ReadRecord()
{
    if (!rec)
        return OpenRecord(nullptr);
    switch (rec->RecMode) {
    // Inside a record or an element, the next record can only be a nested one.
    case rmReading:
    case rmElementReading:
        return ReadNestedRecord();
    case rmMultiReading: {
        if (rec->RecCount <= 0)
            return -1;
        // Counted off when the element is opened, so RecCount is the number not yet opened.
        --rec->RecCount;
        rec->RecMode = rmElementReading;
        PBlockRecord source = rec->DataBlock;
        // ResetRecord returns here to read the element again.
        rec->FileStartPos = source ? source->RecPos : BlockPosition();
        rec->RecPos = 0;
        // A source that ends early gives a short element instead of an error.
        const int32_t n = std::min(rec->RecSize, SourceRemaining(source));
        rec->RecData.resize(static_cast<size_t>(std::max(n, 0)));
        const int32_t read = n > 0 ? ReadSource(source, rec->RecData.data(), n) : 0;
        rec->RecData.resize(static_cast<size_t>(read));
        rec->RecEnd = read;
        return read;
    }
    default:
        return -1;
    }
}

int32_t TRecordStream::ReadNestedRecord()
{
    if (!NewEncoding())
        return -1;
    // ReadRecord comes here only with a record open, so this call does not come back.
    if (!rec)
        return ReadRecord();
    if (rec->RecMode != rmReading && rec->RecMode != rmElementReading)
        return -1;
    return OpenRecord(rec);
}

int32_t TRecordStream::ReadMultiRecord()
{
    PBlockRecord source = nullptr;
    // Elements of an inner multi-record follow in the same source as those of the outer one, whose
    // own RecData holds at most one element; inside a record, the record's data is the source.
    if (!rec)
        source = nullptr;
    else if (rec->RecMode == rmMultiReading)
        source = rec->DataBlock;
    else if (rec->RecMode == rmReading && NewEncoding())
        source = rec;
    else
        return -1;
    const int32_t start = source ? source->RecPos : BlockPosition();
    uint8_t header[4];
    const int32_t got = ReadSource(source, header, 4);
    int32_t size = 0;
    int32_t flag = 0;
    int32_t count = 0;
    bool complete = got == 4;
    if (complete) {
        UnpackRecSize(GetUInt32(header), size, flag, BlockVersion());
        // The count is read only when the flag says that there is one.
        if (flag == 1) {
            uint8_t countBytes[4];
            complete = ReadSource(source, countBytes, 4) == 4;
            count = static_cast<int32_t>(GetUInt32(countBytes));
        }
    }
    // Pushed even when the header is missing or of the wrong kind: with a count of 0,
    // EndMultiRecord can still end it.
    PBlockRecord r = Push(rmMultiReading);
    // The elements are not loaded here; each is read from this source when it is opened.
    r->DataBlock = source;
    r->FileStartPos = start;
    if (!complete || flag == 0)
        return -1;
    // Every element takes at least one byte as far as this check goes, so
    // that a damaged count cannot make a reader loop or allocate without end.
    if (count < 0 || static_cast<int64_t>(count) * std::max(size, 1) > SourceRemaining(source)) {
        MarkCorrupt();
        return -1;
    }
    r->RecSize = size;
    r->RecCount = count;
    return count;
}

int32_t TRecordStream::ResetRecord()
{
    // Steps back in front of the current record or element and closes it, so that the next read
    // command opens it again from its header or first byte.
    if (!NewEncoding() || !rec)
        return 0;
    if (rec->RecMode == rmReading) {
        // Copied before Pop, which gives the record away for reuse.
        const int32_t start = rec->FileStartPos;
        PBlockRecord parent = rec->RecParent;
        Pop();
        if (!parent)
            SeekTo(start);
        else
            parent->RecPos = start;
    } else if (rec->RecMode == rmElementReading) {
        if (rec->DataBlock)
            rec->DataBlock->RecPos = rec->FileStartPos;
        else
            SeekTo(rec->FileStartPos);
        // The element was counted off when it was opened and is now still to come.
        ++rec->RecCount;
        rec->RecData.clear();
        rec->RecPos = rec->RecEnd = 0;
        rec->RecMode = rmMultiReading;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Runs of records

TRecordRunWriter::TRecordRunWriter(TRecordStream& stream, size_t runBytes)
    : FStream(stream),
      FVersion(stream.BlockVersion()),
      FLargest(TRecordStream::LargestRecord(FVersion)),
      FRunBytes(std::max<size_t>(runBytes, 16))
{
}

TRecordRunWriter::~TRecordRunWriter()
{
    // Keeps the memory for a later user but writes nothing: Flush must be called before, or the
    // bytes gathered last do not reach the block.
    if (FBuffer)
        platform::KeepBuffer(std::move(FBuffer), static_cast<size_t>(FEnd - FBuffer.get()));
}

void TRecordRunWriter::MakeRoom(size_t bytes)
{
    // What is gathered goes out first, so a change of buffer has nothing to copy.
    WriteRun();
    const size_t size = std::max(bytes, FRunBytes);
    if (!FBuffer || static_cast<size_t>(FEnd - FBuffer.get()) < size) {
        // Receives the real size of the kept buffer, which may exceed the size asked for; FEnd
        // marks that size and FAt the end of the gathered bytes.
        size_t kept = 0;
        if (auto buffer = platform::TakeKeptBuffer(size, kept)) {
            if (FBuffer)
                platform::KeepBuffer(std::move(FBuffer), static_cast<size_t>(FEnd - FBuffer.get()));
            FBuffer = std::move(buffer);
            FEnd = FBuffer.get() + kept;
        } else {
            // Every byte is written before the run goes out.
            FBuffer = std::make_unique_for_overwrite<uint8_t[]>(size);
            FEnd = FBuffer.get() + size;
        }
    }
    FAt = FBuffer.get();
}

void TRecordRunWriter::BeginMulti(int32_t count, int32_t size)
{
    // The multi-record before must have received all its elements, because its count is already
    // written.
    CheckNoElementsDue();
    if (count < 0 || size < 0)
        throw ERecordStreamError("A multi-record of " + std::to_string(count) + " elements of " +
                                 std::to_string(size) + " bytes");
    // An empty multi-record keeps the element size 0, as one begun and
    // ended without elements.
    const int32_t elementSize = count > 0 ? size : 0;
    TRecordStream::CheckRecordSize(elementSize, FVersion);
    // Calculated in 64 bits; the 8 bytes are the header and the count.
    if (int64_t{count} * elementSize + 8 > INT32_MAX)
        throw ERecordStreamError("A multi-record cannot grow beyond 2 GB");
    if (FEnd - FAt < 8)
        MakeRoom(8);
    FAt = Put(FAt, TRecordStream::PackRecSize(elementSize, 1, FVersion));
    FAt = Put(FAt, static_cast<uint32_t>(count));
    FElementSize = elementSize;
    // Unlike in TRecordStream, the count is written ahead of the elements. Elements counts this
    // number down, and the next multi-record or Flush raises while it is not 0.
    FElementsDue = count;
}

void TRecordRunWriter::Elements(const void* data, int32_t count)
{
    if (count <= 0)
        return;
    // Refused before anything is copied or counted off.
    if (count > FElementsDue)
        ElementNotDue();
    // BeginMulti kept the whole multi-record below 2 GB, so the bytes of a part of it also fit the
    // int32_t of the direct write below.
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(FElementSize);
    FElementsDue -= count;
    if (bytes == 0)
        return;
    if (bytes <= FRunBytes) {
        if (bytes > static_cast<size_t>(FEnd - FAt))
            MakeRoom(bytes);
        std::memcpy(FAt, data, bytes);
        FAt += bytes;
        return;
    }
    // More than a run holds: what is gathered, then the elements from
    // where they lie.
    WriteRun();
    FStream.WriteBuffer(data, static_cast<int32_t>(bytes));
}

void TRecordRunWriter::TPieceBytes::Grow(size_t need)
{
    // Makes sure that need bytes are free behind At. With 60 KB used of 64 KB and 8 KB needed, the
    // new size is the largest of 128, 68 and 64 KB. Growing moves the bytes, so pointers taken
    // before the call are no longer good.
    const size_t used = Data ? static_cast<size_t>(At - Data.get()) : 0;
    const size_t capacity = Data ? static_cast<size_t>(End - Data.get()) : 0;
    if (capacity - used >= need)
        return;
    const size_t size = std::max({2 * capacity, used + need, size_t{64} << 10});
    // Every byte is filled before it is written.
    auto grown = std::make_unique_for_overwrite<uint8_t[]>(size);
    if (used > 0)
        std::memcpy(grown.get(), Data.get(), used);
    Data = std::move(grown);
    At = Data.get() + used;
    End = Data.get() + size;
}

// The two windows of records that PutInPieces puts in turn.
struct TRecordRunWriter::TPieceWindows {
    // Records First up to but not including Last, split into Pieces. Bytes may hold more entries
    // than that from an earlier, larger window; Done tells how many records each piece has put.
    struct TWindow {
        int64_t First = 0, Last = 0;
        size_t Pieces = 0;
        std::vector<TPieceBytes> Bytes;
        std::vector<int64_t> Done;
    };
    TWindow Windows[2];
    // Set while a call works with these windows, so that a call made inside it on the same thread
    // does not overwrite them.
    bool InUse = false;
};

bool TRecordRunWriter::ManyWorkThreads() { return platform::WorkThreads() > 1; }

// Calls put for ranges of records, each with its own bytes, and writes the results in order. put
// returns how many records of its range it has put; fewer than the range ends the whole run there.
// The result is the number of records written. put must stand being called for several pieces at
// once, and count must be at least 1, since learn divides by the records of a window.
int64_t TRecordRunWriter::PutInPieces(int64_t count, size_t maxSize, const TPiecePut& put)
{
    CheckNoElementsDue();
    // The bytes gathered so far come before these records in the block.
    WriteRun();
    // Windows of records of about a run's bytes, each put in pieces while
    // the window before goes to the block; two sets of piece bytes take
    // turns. The calling thread keeps them from one call to the next: fresh
    // memory for each would cost more in page faults than putting the
    // records does.
    thread_local TPieceWindows kept;
    // Used when the kept windows are taken, as in a call from inside put.
    TPieceWindows own;
    TPieceWindows& windowsHeld = kept.InUse ? own : kept;
    windowsHeld.InUse = true;
    struct TRelease {
        TPieceWindows& Windows;
        // As a destructor this also runs when put or a write raises, so the kept windows do not
        // stay marked as in use.
        ~TRelease()
        {
            // Pieces that grew for unusually long records are not kept.
            for (TPieceWindows::TWindow& w : Windows.Windows)
                for (TPieceBytes& bytes : w.Bytes)
                    if (static_cast<size_t>(bytes.End - bytes.Data.get()) > platform::KeptBufferLimit)
                        bytes = TPieceBytes{};
            Windows.InUse = false;
        }
    } release{windowsHeld};
    using TWindow = TPieceWindows::TWindow;
    TWindow* const windows = windowsHeld.Windows;
    int64_t next = 0, written = 0;
    // The bytes of a record, as the records put so far have them; the first
    // window guesses.
    size_t recordBytes = 64;
    // A piece's bytes go to the block in one write, which goes straight to
    // the file, without a copy through the container's cache, where the
    // piece holds at least the cache's bytes: a piece is meant to hold a
    // quarter more, and a window as many bytes as the threads' pieces, or a
    // run's.
    const size_t pieceBytes = static_cast<size_t>(TKesFile::FileCacheBytes) / 4 * 5;
    const size_t windowBytes = std::max(FRunBytes, platform::WorkThreads() * pieceBytes);
    // Takes the next records for a window, splits them into pieces and prepares the bytes. It
    // moves next, so it runs on the calling thread before the window's pieces start.
    const auto plan = [&](TWindow& w) {
        w.First = next;
        const auto records = static_cast<int64_t>(std::max<size_t>(windowBytes / recordBytes, 1));
        w.Last = std::min(count, next + std::max(records, 2 * PieceRecords));
        next = w.Last;
        const auto n = static_cast<size_t>(w.Last - w.First);
        w.Pieces = std::clamp<size_t>(n * recordBytes / pieceBytes, 1,
                                      platform::PiecesFor(n, static_cast<size_t>(PieceRecords)));
        // Grows only, so the memory of pieces a smaller window does not need is still there for a
        // larger one.
        if (w.Bytes.size() < w.Pieces)
            w.Bytes.resize(w.Pieces);
        w.Done.assign(w.Pieces, 0);
        // Room for a piece's records as the records so far have them, and a
        // little more, so that a piece seldom grows its bytes.
        const size_t guess = static_cast<size_t>(w.Last - w.First) / w.Pieces * recordBytes;
        for (size_t p = 0; p < w.Pieces; ++p) {
            TPieceBytes& bytes = w.Bytes[p];
            // Back to the start before Grow, which then sees no used bytes and copies nothing of
            // the former window.
            bytes.At = bytes.Data.get();
            // For a piece of 1000 records at 64 bytes this asks for 64000 + 8000 + 4 bytes and one
            // record of maxSize.
            bytes.Grow(guess + guess / 8 + 4 + maxSize);
        }
    };
    const auto piecesOf = [&](TWindow& w) {
        // Holds references to the window and to put, so both must outlive the run of the pieces.
        // Each piece touches only its own entries of Bytes and Done, and so needs no lock.
        return [&w, &put](size_t p) {
            // The range counts from the start of the window, hence w.First is added for put.
            const platform::TPieceRange r = platform::PieceRange(static_cast<size_t>(w.Last - w.First), w.Pieces, p);
            TPieceBytes& bytes = w.Bytes[p];
            bytes.At = bytes.Data.get();
            w.Done[p] = put(bytes, w.First + static_cast<int64_t>(r.First), w.First + static_cast<int64_t>(r.Last));
        };
    };
    const auto learn = [&](const TWindow& w) {
        size_t bytes = 0;
        for (size_t p = 0; p < w.Pieces; ++p)
            bytes += static_cast<size_t>(w.Bytes[p].At - w.Bytes[p].Data.get());
        // The average with headers, for planning the next window: 36000 bytes for 1000 records
        // give 36. It is at least 4, the size of a header, and so never a zero divisor in plan.
        recordBytes = std::max<size_t>(4, bytes / static_cast<size_t>(w.Last - w.First));
    };
    // The window's pieces to the block in order, up to the first that ended
    // short: false then.
    const auto write = [&](TWindow& w) {
        for (size_t p = 0; p < w.Pieces; ++p) {
            const TPieceBytes& bytes = w.Bytes[p];
            if (const auto n = static_cast<int32_t>(bytes.At - bytes.Data.get()); n > 0)
                FStream.WriteBuffer(bytes.Data.get(), n);
            // A piece that ended short still counts with the records it did put; those of later
            // pieces are left out, as they would follow a gap.
            written += w.Done[p];
            const platform::TPieceRange r = platform::PieceRange(static_cast<size_t>(w.Last - w.First), w.Pieces, p);
            if (w.Done[p] < static_cast<int64_t>(r.Last - r.First))
                return false;
        }
        return true;
    };
    plan(windows[0]);
    // The first window runs alone: nothing is ready to be written yet, and its real record size
    // makes the next plan better than the guess.
    platform::RunPieces(windows[0].Pieces, piecesOf(windows[0]));
    learn(windows[0]);
    for (int current = 0;; current = 1 - current) {
        TWindow& done = windows[current];
        // No records are left to put, so the last window is written without another beside it.
        if (next >= count) {
            write(done);
            break;
        }
        // This window's bytes were written in the round before, or not used yet, so they can be
        // filled again.
        TWindow& w = windows[1 - current];
        plan(w);
        bool whole = true;
        // The write reads only the finished window and the pieces fill only the other, so the two
        // can overlap. whole is looked at after both are done.
        platform::RunPiecesBeside(w.Pieces, piecesOf(w), [&] { whole = write(done); });
        // The window just put is dropped: its records come after the one that was not put.
        if (!whole)
            break;
        learn(w);
    }
    return written;
}

void TRecordRunWriter::Flush()
{
    CheckNoElementsDue();
    WriteRun();
}

void TRecordRunWriter::WriteRun()
{
    if (!FBuffer || FAt == FBuffer.get())
        return;
    const auto bytes = static_cast<int32_t>(FAt - FBuffer.get());
    // Emptied before the write, so that a write that raises is not repeated with the same bytes by
    // a later call.
    FAt = FBuffer.get();
    FStream.WriteBuffer(FBuffer.get(), bytes);
}

void TRecordRunWriter::ElementsStillDue() const
{
    throw ERecordStreamError("A multi-record still lacks " + std::to_string(FElementsDue) + " of its elements");
}

void TRecordRunWriter::ElementNotDue() const
{
    throw ERecordStreamError("An element beyond the count of its multi-record");
}


// ---------------------------------------------------------------------------
// Reading runs of records

TRecordRunReader::TRecordRunReader(TStream& stream, size_t bufferBytes)
    : FStream(stream), FBufferBytes(std::max<size_t>(bufferBytes, 64))
{
    // Null when the stream is not one whose records can be read in runs; version and length mask
    // are then left as they were.
    FRecords = TRecordStream::ForRecordRuns(stream);
    if (!FRecords)
        return;
    FVersion = FRecords->BlockVersion();
    // The largest size has all size bits set, so it also serves as the mask that takes the size
    // out of a header.
    FLengthMask = static_cast<uint32_t>(TRecordStream::LargestRecord(FVersion));
}

bool TRecordRunReader::More(size_t need, size_t wanted)
{
    // False hands the work to the stream itself; the bytes read ahead must go back first, or the
    // stream would go on behind them.
    if (need > 0 && Fill(need, wanted))
        return true;
    // The stream reads the next record itself, from its start.
    GiveBack();
    return false;
}

bool TRecordRunReader::Fill(size_t need, size_t wanted)
{
    const size_t available = FEnd - FPos;
    // Bounded by the file size as well, since a damaged block may claim more than the file holds.
    const int64_t left =
        std::max<int64_t>(0, std::min(FStream.Size() - FStream.Position(), FRecords->Arc.FileSize()));
    // Refused before the buffer is touched, so the unread bytes are still in place to be given
    // back.
    if (static_cast<int64_t>(need - available) > left)
        return false;
    // Moves the unread bytes to the front to free the room behind them; source and target may
    // overlap.
    if (FPos > 0 && available > 0)
        std::memmove(FBuffer.get(), FBuffer.get() + FPos, available);
    FPos = 0;
    FEnd = available;
    // The buffer: no larger than the block can still fill, and larger than
    // its size only for one record that needs it.
    const size_t capacity =
        std::max(need, std::min(FBufferBytes, available + static_cast<size_t>(std::min<int64_t>(left, INT32_MAX))));
    if (capacity > FCapacity) {
        // Every byte is read before it is looked at. A buffer the thread
        // kept from the reader before: a block read curve by curve makes a
        // reader for each, and fresh memory for each costs its page faults.
        size_t kept = 0;
        std::unique_ptr<uint8_t[]> grown = platform::TakeKeptBuffer(capacity, kept);
        if (!grown) {
            grown = std::make_unique_for_overwrite<uint8_t[]>(capacity);
            kept = capacity;
        }
        // The unread bytes are copied before the old buffer is given away.
        if (available > 0)
            std::memcpy(grown.get(), FBuffer.get(), available);
        if (FBuffer)
            platform::KeepBuffer(std::move(FBuffer), FCapacity);
        FBuffer = std::move(grown);
        FCapacity = kept;
    }
    // One read may bring less than is needed, so this goes on until need is met or the stream
    // gives nothing more.
    while (FEnd < need) {
        // No more than the buffer this fill asked for: a kept one may be
        // larger.
        int64_t room = static_cast<int64_t>(std::min(capacity, FCapacity) - FEnd);
        // A caller that says how much it wants gets at most about one cluster more, so that little
        // has to be given back afterwards. Without such a hint the buffer is filled.
        if (wanted > available)
            room = std::min(room, static_cast<int64_t>(std::max(wanted - available, need - FEnd)) + KesClusterSize);
        // The read ends on a cluster's end where it can, so that the next
        // one begins with a whole cluster.
        if (const int64_t past = (FStream.Position() + room) % KesClusterSize; room - past >= KesClusterSize)
            room -= past;
        // The read was shortened above to end on a cluster. With clusters of 100 bytes for the
        // example, position 30 and room 250 would end at 280; 80 are taken off, and the 170 read
        // end at 200.
        const int32_t got = FStream.Read(FBuffer.get() + FEnd, static_cast<int32_t>(std::min<int64_t>(room, INT32_MAX)));
        if (got <= 0)
            return false;
        // Counted at once, so that after a later read fails, GiveBack still knows of the bytes
        // that did arrive.
        FEnd += static_cast<size_t>(got);
    }
    return true;
}

void TRecordRunReader::GiveBack()
{
    // Bytes read from the stream but not handed out; giving them back puts the stream where the
    // caller believes it to be.
    const size_t ahead = FEnd - FPos;
    if (ahead > 0 && FRecords)
        FRecords->GiveBack(static_cast<int32_t>(ahead));
    FPos = FEnd = 0;
}

void TRecordRunReader::Finish()
{
    // A second call, or one for a stream without record runs, does nothing.
    if (!FRecords)
        return;
    // Must come before FRecords is cleared, as the bytes go back through it.
    GiveBack();
    FRecords = nullptr;
    // Nothing more is handed out: the buffer goes to the thread's next
    // reader.
    if (FBuffer)
        platform::KeepBuffer(std::move(FBuffer), FCapacity);
    // The buffer is gone, so no capacity may be left that claims room in it.
    FCapacity = 0;
}

}  // namespace vialtro
