#pragma once
// TRecordStream: a block stream with records, so that a reader takes what it
// knows of a record and skips the rest, and readers and writers of different
// versions stay in step.
//
// Encoding in a block (BlockVersion 1, every block written now): data written
// while no record is open lies in the block as it is. A record is an int32
// packed size (bits 0-27 the size, bits 28-31 the flag 0) and that many bytes.
// A multi-record is a packed size with flag 1 whose size is the element size,
// an int32 element count, and the elements end to end. Records and
// multi-records begun inside a record become part of its data. Blocks of
// BlockVersion 0 use bits 0-23 for the size and 24-31 for the flag and hold
// no nested records.
//
// The controls travel as negative counts through Read and Write, so that code
// which only knows TStream can drive them (see stream_helpers.h):
//   Write: -1 BeginRecord, -2 EndRecord, -4 BeginMultiRecord,
//          -5 EndMultiRecord, -7 BeginNestedRecord, -8 EndNestedRecord
//   Read:  -3 ReadRecord, -6 ReadMultiRecord, -9 ReadNestedRecord,
//          -10 ResetRecord, -11 BlockVersion, -12 FileVersion
//   Both:  -13 WriteElements / ReadElements, the buffer an RStreamElements
//
// A damaged block never makes the reader allocate more than the block holds:
// a record whose size passes the bytes that remain delivers what remains, and
// a multi-record whose count cannot fit gives -1; both mark the container
// Corrupt. Writing raises instead of storing a record the encoding cannot
// hold (a size beyond the packed size's bits, elements of unequal size).
#include "document/block_stream.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace vialtro {

// A record control used in a way that would store wrong bytes.
class ERecordStreamError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// The bytes of a record: a buffer that keeps its memory from record to
// record and leaves the bytes it grows by as they are (they are always
// filled before they are read).
class TRecordData {
public:
    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    char* data() { return FBytes.get(); }
    const char* data() const { return FBytes.get(); }
    void clear() { FSize = 0; }
    void resize(size_t size);
    void append(const void* bytes, size_t count);
    void swap(TRecordData& other) noexcept;

private:
    std::unique_ptr<char[]> FBytes;
    size_t FSize = 0;
    size_t FCapacity = 0;
};

// Count elements of Size bytes each, end to end at Data: the buffer of the
// -13 controls.
struct RStreamElements {
    void* Data = nullptr;
    int32_t Count = 0;
    int32_t Size = 0;
};

// One open record.
struct RBlockRecord {
    TRecordData RecData;        // the bytes written so far, the record read, or the element read
    int32_t FileStartPos = -1;  // where a record read began; -1 for records being written
    int32_t RecCount = 0;       // elements begun (writing) or not yet read (reading); 1 for a record
    int32_t RecStart = 0;       // start of the element being written
    int32_t RecEnd = 0;         // end of the readable data
    int32_t RecSize = 0;        // the record's size; for a multi-record the element size
    int32_t RecPos = 0;         // read or write position in RecData
    int32_t RecMode = 0;        // the state, below
    RBlockRecord* DataBlock = nullptr;  // a multi-record read: the record whose data holds its elements
    RBlockRecord* RecParent = nullptr;  // the enclosing open record
};
using PBlockRecord = RBlockRecord*;

// RecMode values.
inline constexpr int32_t rmFinished = 0;
inline constexpr int32_t rmReading = 1;
inline constexpr int32_t rmWriting = 2;
inline constexpr int32_t rmElementReading = 3;
inline constexpr int32_t rmElementWriting = 4;
inline constexpr int32_t rmMultiReading = 5;
inline constexpr int32_t rmMultiWriting = 6;

class TRecordStream final : public TBlockStream {
public:
    using TBlockStream::TBlockStream;
    ~TRecordStream() override;

    static TRecordStream CreateNew(TKesFile& aArchive, std::string_view name);
    static TRecordStream CreateNewMulti(TKesFile& aArchive, std::string_view name);
    static TRecordStream CreateNewMulti(TKesFile& aArchive, std::string_view name, int32_t index);

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // Read of count bytes (count > 0) where a record is open for reading:
    // the same bytes and state; -1, reading nothing, where none is and
    // Read goes to the block or to no record. Inline: a reader of fields
    // takes each field of a block's hundreds of thousands of records so.
    int32_t ReadOpenRecord(void* buffer, int32_t count)
    {
        if (!rec || (rec->RecMode != rmReading && rec->RecMode != rmElementReading))
            return -1;
        const int32_t n = std::min(count, rec->RecEnd - rec->RecPos);
        if (n <= 0)
            return 0;
        std::memcpy(buffer, rec->RecData.data() + rec->RecPos, static_cast<size_t>(n));
        rec->RecPos += n;
        return n;
    }

    // The controls, also reachable as negative counts.
    int32_t BeginRecord();
    int32_t EndRecord();
    int32_t BeginNestedRecord();
    int32_t EndNestedRecord();
    // A whole record of size bytes at once, at the top of the block or
    // inside the record being written (or an element of a multi-record):
    // the same bytes as BeginRecord, Write and EndRecord there, without a
    // record of its own on the stack and a second copy of its bytes. false,
    // writing nothing, where a multi-record's element would begin or the
    // block has the old encoding: the three calls are for those. A
    // section's points go so, hundreds of thousands of them at every save
    // of the sections and at every step of the undo.
    bool WriteWholeRecord(const void* data, int32_t size);
    int32_t BeginMultiRecord();
    int32_t EndMultiRecord();
    int32_t ReadRecord();
    int32_t ReadNestedRecord();
    int32_t ReadMultiRecord();
    int32_t ResetRecord();
    // Count elements at once in the multi-record being written: the same
    // bytes as Count records of Size bytes begun and ended one by one. The
    // elements written: 0 when no multi-record is being written; raises as
    // EndRecord does for a size unlike the elements' before.
    int32_t WriteElements(const void* data, int32_t count, int32_t size);
    // Up to Count whole elements at once from the multi-record being read,
    // when its elements are of Size bytes: the same bytes and state as
    // reading them one by one. The elements read: 0 for another element
    // size or when no multi-record is being read, fewer where the elements
    // or their bytes end.
    int32_t ReadElements(void* data, int32_t count, int32_t size);
    // The block's directory fields: 1 and 102 for blocks written now; -1
    // for a stream without a block.
    int32_t BlockVersion() const;
    int32_t FileVersion() const;

    // The innermost open record, nullptr when none is open.
    PBlockRecord rec = nullptr;

    // St as a record stream, nullptr for another kind: a comparison of
    // types (the class is final) where a cast would search the hierarchy,
    // for the readers made once per record.
    static TRecordStream* Of(TStream& St)
    {
        return typeid(St) == typeid(TRecordStream) ? static_cast<TRecordStream*>(&St) : nullptr;
    }

    // St as a record stream that plain records can go to or come from as
    // runs of their packed sizes and bytes: one of a block, with no record
    // open. nullptr otherwise, where records go one by one.
    static TRecordStream* ForRecordRuns(TStream& St)
    {
        TRecordStream* rs = Of(St);
        return rs && !rs->rec && rs->BlockVersion() >= 0 ? rs : nullptr;
    }

    // Packed sizes in the encoding of a block version.
    // Inline: a profile packs one for each of its hundreds of thousands of
    // station records.
    static uint32_t PackRecSize(int32_t size, int32_t flag, int32_t version = 1)
    {
        const int shift = version >= 1 ? 28 : 24;
        const uint32_t mask = (1u << shift) - 1;
        return (static_cast<uint32_t>(flag) << shift) | (static_cast<uint32_t>(size) & mask);
    }
    static void UnpackRecSize(uint32_t pck, int32_t& size, int32_t& flag, int32_t version = 1);
    static int32_t PackedRecSize(uint32_t pck, int32_t version = 1);
    // The largest record (or multi-record element) a block version holds.
    static int64_t LargestRecord(int32_t version) { return version >= 1 ? 0x0FFFFFFF : 0x00FFFFFF; }
    // Raises where a record of size bytes cannot be held in a block of
    // that version, as EndRecord does.
    static void CheckRecordSize(int64_t size, int32_t version);

private:
    bool NewEncoding() const { return BlockVersion() >= 1; }
    PBlockRecord Push(int32_t mode);
    // Reads a record's packed size and data from the block (source nullptr)
    // or from an open record's data, and pushes it.
    int32_t OpenRecord(PBlockRecord source);
    void Pop();
    int32_t BlockRemaining() const;
    int32_t BlockPosition() const { return Handle ? Handle->BlockPos : 0; }
    // Reads from the block or from a record's data.
    int32_t ReadSource(PBlockRecord source, void* buffer, int32_t count);
    int32_t SourceRemaining(PBlockRecord source) const;
    void CheckSize(int64_t size) const;
    void WriteToBlock(uint32_t header, const int32_t* count, const TRecordData& data);

    std::vector<std::unique_ptr<RBlockRecord>> FRecords;
    TRecordData FSpareData;  // the bytes of the last closed record, kept for their memory
    // Closed records kept for reuse: a block of a million small records
    // would otherwise take and give back a record at each one.
    std::vector<std::unique_ptr<RBlockRecord>> FSpareRecords;
};

// Plain records and multi-records written at the top of a block in runs:
// each goes into a buffer as its packed size and bytes, and the buffer
// reaches the block in one write as it fills, without the record stack or
// a copy through the container's cluster buffer. The block gets the same
// bytes as from the same records begun, written and ended one by one.
//
// For a stream that ForRecordRuns accepts; nothing else may write to the
// stream from the writer's first record until Flush. What is not flushed
// is dropped, so that a save that raised part-way writes no more.
class TRecordRunWriter {
public:
    static constexpr size_t DefaultRunBytes = size_t{1} << 20;
    explicit TRecordRunWriter(TRecordStream& stream, size_t runBytes = DefaultRunBytes);
    // The run's buffer is kept for the thread's next writer: fresh memory
    // for each would cost a page fault every 4 KB.
    ~TRecordRunWriter();
    TRecordRunWriter(const TRecordRunWriter&) = delete;
    TRecordRunWriter& operator=(const TRecordRunWriter&) = delete;

    // Room for the bytes of a plain record of at most maxSize bytes; End
    // takes where they end. A record larger than the run gets a buffer of
    // its own size.
    uint8_t* Begin(size_t maxSize)
    {
        CheckNoElementsDue();
        if (static_cast<size_t>(FEnd - FAt) < 4 + maxSize)
            MakeRoom(4 + maxSize);
        FRecord = FAt;
        return FAt + 4;
    }
    // Raises, writing nothing of the record, where the block's encoding
    // cannot hold its size.
    void End(uint8_t* end)
    {
        const int64_t size = end - (FRecord + 4);
        if (size > FLargest)
            TRecordStream::CheckRecordSize(size, FVersion);
        Put(FRecord, TRecordStream::PackRecSize(static_cast<int32_t>(size), 0, FVersion));
        FAt = end;
    }
    // A record of exactly these bytes.
    void Record(const void* bytes, size_t size)
    {
        uint8_t* at = Begin(size);
        if (size > 0)
            std::memcpy(at, bytes, size);
        End(at + size);
    }

    // A multi-record of count elements of size bytes each: its packed size
    // and count now, then the count elements' bytes in order, by Element
    // or Elements, before any other record.
    void BeginMulti(int32_t count, int32_t size);
    // Room for the bytes of the next element.
    uint8_t* Element()
    {
        if (FElementsDue <= 0)
            ElementNotDue();
        if (FEnd - FAt < FElementSize)
            MakeRoom(static_cast<size_t>(FElementSize));
        uint8_t* at = FAt;
        FAt += FElementSize;
        --FElementsDue;
        return at;
    }
    // The bytes of the next count elements, end to end.
    void Elements(const void* data, int32_t count);

    // count plain records of exactly size bytes each: fill(bytes, i) puts
    // the bytes of record i at bytes, its packed size already before them.
    // Raises, writing nothing, where the block's encoding cannot hold size.
    template <class F>
    void Records(int64_t count, int32_t size, F&& fill)
    {
        CheckNoElementsDue();
        if (count <= 0)
            return;
        if (size < 0 || size > FLargest)
            TRecordStream::CheckRecordSize(size, FVersion);
        const uint32_t packed = TRecordStream::PackRecSize(size, 0, FVersion);
        const size_t step = 4 + static_cast<size_t>(size);
        for (int64_t i = 0; i < count;) {
            if (static_cast<size_t>(FEnd - FAt) < step)
                MakeRoom(step);
            const int64_t room = static_cast<int64_t>(static_cast<size_t>(FEnd - FAt) / step);
            const int64_t last = std::min(count, i + room);
            uint8_t* at = FAt;
            for (; i < last; ++i, at += step) {
                Put(at, packed);
                fill(at + 4, i);
            }
            FAt = at;
        }
    }

    // Up to count plain records of up to maxSize bytes each: put(bytes, i)
    // puts the bytes of record i at bytes, where maxSize bytes are free,
    // and returns where they end, or nullptr to end the records before
    // record i. The records put. What the loop keeps stays in registers:
    // the bytes are written through pointers that could be anything's.
    // Raises, writing nothing of it, for a record the block's encoding
    // cannot hold.
    template <class F>
    int64_t RecordsUpTo(int64_t count, size_t maxSize, F&& put)
    {
        CheckNoElementsDue();
        uint8_t* at = FAt;
        uint8_t* end = FEnd;
        int64_t i = 0;
        for (; i < count; ++i) {
            if (static_cast<size_t>(end - at) < 4 + maxSize) {
                FAt = at;
                MakeRoom(4 + maxSize);
                at = FAt;
                end = FEnd;
            }
            uint8_t* const last = put(at + 4, i);
            if (!last)
                break;
            const int64_t size = last - (at + 4);
            if (size > FLargest) {
                FAt = at;
                TRecordStream::CheckRecordSize(size, FVersion);
            }
            // A plain record's packed size is its size.
            Put(at, static_cast<uint32_t>(size));
            at = last;
        }
        FAt = at;
        return i;
    }

    // The bytes of a piece of records put on a work thread: [Data, At)
    // filled, room up to End, grown as a piece needs.
    struct TPieceBytes {
        std::unique_ptr<uint8_t[]> Data;
        uint8_t* At = nullptr;
        uint8_t* End = nullptr;
        // Room for need bytes more at At, the bytes filled kept.
        void Grow(size_t need);
    };
    // The records of piece [first, last) put into bytes; the records put.
    using TPiecePut = std::function<int64_t(TPieceBytes& bytes, int64_t first, int64_t last)>;
    // The fewest records of a piece.
    static constexpr int64_t PieceRecords = 1024;

    // As RecordsUpTo, the records put in pieces on the work threads
    // (platform::RunPieces) while the ones put before go to the block: put
    // is called for different records at once and may not throw, and where
    // it ends the records before record i, the records after it may have
    // been put too but are not written. The block gets the same bytes as
    // from RecordsUpTo. Few records go as they do there.
    template <class F>
    int64_t RecordsUpToInPieces(int64_t count, size_t maxSize, F&& put)
    {
        if (count < 2 * PieceRecords || static_cast<int64_t>(maxSize) > FLargest || !ManyWorkThreads())
            return RecordsUpTo(count, maxSize, put);
        return PutInPieces(count, maxSize, [&put, maxSize](TPieceBytes& bytes, int64_t first, int64_t last) {
            uint8_t* at = bytes.At;
            uint8_t* end = bytes.End;
            int64_t i = first;
            for (; i < last; ++i) {
                if (static_cast<size_t>(end - at) < 4 + maxSize) {
                    bytes.At = at;
                    bytes.Grow(4 + maxSize);
                    at = bytes.At;
                    end = bytes.End;
                }
                uint8_t* const stop = put(at + 4, i);
                if (!stop)
                    break;
                // A plain record's packed size is its size.
                Put(at, static_cast<uint32_t>(stop - (at + 4)));
                at = stop;
            }
            bytes.At = at;
            return i - first;
        });
    }

    // The run so far to the block; raises where the block cannot take it
    // or a multi-record still lacks elements.
    void Flush();

    // A little-endian field at at; the place after it.
    template <class T>
    static uint8_t* Put(uint8_t* at, T v)
    {
        static_assert(std::endian::native == std::endian::little, "the fields are copied as they lie in memory");
        std::memcpy(at, &v, sizeof v);
        return at + sizeof v;
    }

private:
    // Writes the run, and grows the buffer where it cannot hold bytes.
    void MakeRoom(size_t bytes);
    struct TPieceWindows;
    int64_t PutInPieces(int64_t count, size_t maxSize, const TPiecePut& put);
    // Whether pieces would run on more than one thread.
    static bool ManyWorkThreads();
    void WriteRun();
    void CheckNoElementsDue() const
    {
        if (FElementsDue > 0)
            ElementsStillDue();
    }
    [[noreturn]] void ElementsStillDue() const;
    [[noreturn]] void ElementNotDue() const;

    TRecordStream& FStream;
    int32_t FVersion = 1;
    int64_t FLargest = 0;
    size_t FRunBytes = 0;
    std::unique_ptr<uint8_t[]> FBuffer;
    uint8_t* FAt = nullptr;
    uint8_t* FEnd = nullptr;
    uint8_t* FRecord = nullptr;
    int32_t FElementSize = 0;
    int32_t FElementsDue = 0;
};

// Plain records read from the top of a block in runs: the block is read
// in pieces of up to the buffer's size, each ending on a cluster's end
// where it can, so that whole clusters go from the file to the buffer
// without a copy through the container's file cache, and the records that
// lie whole in the buffer are handed out as they lie there, each its packed
// size and bytes. A record it cannot hand out so (a flag, a record cut off
// at the block's end) is left to the record stream: the reader then gives
// back what it read ahead, and the stream stands at that record's start,
// to read it as it reads any record. The buffer grows for a record larger
// than itself only as far as the bytes left in the block can hold it.
//
// For a stream that ForRecordRuns accepts; on any other it hands out
// nothing. Nothing else may read from the stream while the reader holds
// bytes read ahead, that is from a Peek that found records until Finish or
// a Peek that found none. Finish (or the destructor) gives back what was
// read ahead: the stream's position and the container's count of bytes
// read are then as after reading the records taken one by one.
class TRecordRunReader {
public:
    static constexpr size_t DefaultBufferBytes = size_t{512} << 10;
    explicit TRecordRunReader(TStream& stream, size_t bufferBytes = DefaultBufferBytes);
    ~TRecordRunReader() { Finish(); }
    TRecordRunReader(const TRecordRunReader&) = delete;
    TRecordRunReader& operator=(const TRecordRunReader&) = delete;

    // Count records end to end in [Bytes, End), each its packed size and
    // then its bytes.
    struct RRecords {
        const uint8_t* Bytes = nullptr;
        const uint8_t* End = nullptr;
        int32_t Count = 0;
    };
    // Up to n plain records from the next one on that lie whole in the
    // buffer, which is filled from the block first when not even the next
    // one does, and that accept(bytes, size) takes (the record's size bytes
    // after its packed size): the first it does not take ends them. They
    // stay the next records until Take. Count 0 when the next record is not
    // a plain record the block holds whole, is not taken, or n is 0:
    // nothing is held read ahead then.
    template <class Accept>
    RRecords Peek(int32_t n, Accept&& accept)
    {
        for (;;) {
            if (!Ready(n))
                return {};
            const uint8_t* const begin = FBuffer.get() + FPos;
            const uint8_t* const end = FBuffer.get() + FEnd;
            const uint8_t* at = begin;
            int32_t count = 0;
            size_t need = 4;
            while (count < n && end - at >= 4) {
                uint32_t packed;
                std::memcpy(&packed, at, 4);
                const size_t size = packed & FLengthMask;
                if ((packed & ~FLengthMask) != 0) {
                    need = 0;
                    break;
                }
                if (static_cast<size_t>(end - at) - 4 < size) {
                    need = 4 + size;
                    break;
                }
                if (!accept(at + 4, size)) {
                    need = 0;
                    break;
                }
                at += 4 + size;
                ++count;
            }
            if (count > 0)
                return {begin, at, count};
            if (!More(need, FBufferBytes))
                return {};
        }
    }
    RRecords Peek(int32_t n)
    {
        return Peek(n, [](const uint8_t*, size_t) { return true; });
    }
    // Up to n records whose packed size is that of a plain record of
    // exactly size bytes, as Peek: the first other record ends them.
    RRecords PeekSized(int32_t n, int32_t size)
    {
        const uint32_t want = TRecordStream::PackRecSize(size, 0, FVersion);
        const size_t step = 4 + static_cast<size_t>(size);
        for (;;) {
            if (!Ready(n))
                return {};
            const uint8_t* const begin = FBuffer.get() + FPos;
            const size_t available = FEnd - FPos;
            const auto fit = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(n), available / step));
            int32_t count = 0;
            for (const uint8_t* at = begin; count < fit; ++count, at += step) {
                uint32_t packed;
                std::memcpy(&packed, at, 4);
                if (packed != want)
                    break;
            }
            if (count > 0)
                return {begin, begin + static_cast<size_t>(count) * step, count};
            // The next record is another, or not whole in the buffer.
            uint32_t packed = want;
            if (available >= 4)
                std::memcpy(&packed, begin, 4);
            if (!More(fit > 0 || packed != want ? 0 : step, static_cast<size_t>(n) * step))
                return {};
        }
    }
    // The records of the last Peek up to end (the end of one of them)
    // handed out: the next record is the one at end.
    void Take(const uint8_t* end) { FPos = static_cast<size_t>(end - FBuffer.get()); }
    // Up to n records of exactly size bytes, run after run as PeekSized
    // finds them: take(bytes, count) gets each run's count records, end to
    // end each after its packed size, before they are taken. The records
    // handed out; the next record is then the first other one.
    template <class F>
    int32_t ReadSized(int32_t n, int32_t size, F&& take)
    {
        int32_t done = 0;
        while (done < n) {
            const RRecords records = PeekSized(n - done, size);
            if (records.Count == 0)
                break;
            take(records.Bytes, records.Count);
            Take(records.End);
            done += records.Count;
        }
        return done;
    }
    // Gives back what was read ahead; the reader then hands out nothing
    // more.
    void Finish();
    // Whether the stream is one the reader reads records from.
    bool Active() const { return FRecords != nullptr; }
    // The block's version, which its packed sizes are in.
    int32_t Version() const { return FVersion; }

private:
    // Whether records can be handed out, n of them asked for.
    bool Ready(int32_t n) const { return FRecords && n > 0 && !FRecords->rec; }
    // The buffer made to hold need bytes from the next record on; where
    // need is 0 (the next record is not one to hand out) or the block
    // cannot, what was read ahead goes back and false.
    bool More(size_t need, size_t wanted);
    // Makes the buffer hold need bytes from the next record on, reading no
    // more than about wanted bytes past them where the caller knows it
    // needs no more; false where the block cannot.
    bool Fill(size_t need, size_t wanted);
    void GiveBack();

    TStream& FStream;
    TRecordStream* FRecords = nullptr;
    int32_t FVersion = 1;
    uint32_t FLengthMask = 0;
    std::unique_ptr<uint8_t[]> FBuffer;
    size_t FCapacity = 0;
    size_t FBufferBytes = 0;
    size_t FPos = 0;
    size_t FEnd = 0;
};

}  // namespace vialtro
