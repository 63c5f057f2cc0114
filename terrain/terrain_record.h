#pragma once
// The fields of the terrain's records, assembled and parsed in one place.
//
// TTerrainRecordOut gathers a record's fields (little-endian integers, IEEE
// doubles, bytes, ANSI text) and writes them as one record, or as bare bytes
// on a plain stream where the record markers write nothing.
//
// TTerrainRecordIn reads fields either from a record taken whole from a
// record stream or straight from a stream (a plain memory stream, or the
// data of a record that holds nested records). A field that is not there
// whole is not read: the target keeps its value and the reader reports
// false. Counts are bounded by the bytes that remain.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vialtro {

class TStream;
class TRecordStream;
class TRecordRunWriter;

// Records that follow each other at the top of a record stream (no record
// open), taken from the block in reads of up to BufferBytes (or what
// SetReadBytes sets), each ending on a cluster's end where it can, instead
// of one by one. It hands out the
// bytes of each well-formed record that lies whole in its buffer, which
// grows for a larger record the block can still hold. A record it cannot
// hand out so (a damaged header, a multi-record, a record cut off at the
// block's end) it leaves to the record stream at that record's position,
// so that every record reads as it would one by one. Whatever it read
// ahead goes back to the stream when it finishes: the position and the
// container's count of bytes read are as after reading the records one by
// one. On any other stream it hands out nothing.
class TTerrainRecordRun {
public:
    // The buffer's size: a read of it goes from the file to the buffer
    // without a copy through the container's file cache.
    static constexpr size_t BufferBytes = size_t{512} << 10;
    explicit TTerrainRecordRun(TStream& stream);
    ~TTerrainRecordRun() { Finish(); }
    TTerrainRecordRun(const TTerrainRecordRun&) = delete;
    TTerrainRecordRun& operator=(const TTerrainRecordRun&) = delete;
    // The next record's bytes, valid until the next call; false when the
    // stream must read the next record itself (it stands at its start).
    // While the records lie whole in the buffer they are taken here, without
    // a call.
    [[gnu::always_inline]] bool Next(const uint8_t*& bytes, int32_t& size)
    {
        const size_t available = FEnd - FPos;
        if (FInStep && available >= 4) {
            const uint8_t* b = FBuffer.data() + FPos;
            const uint32_t packed = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                    static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
            const uint32_t length = packed & FLengthMask;
            // A flag, or a record not whole in the buffer, goes the long way.
            if ((packed & ~FLengthMask) == 0 && 4 + static_cast<size_t>(length) <= available) {
                bytes = b + 4;
                size = static_cast<int32_t>(length);
                FPos += 4 + static_cast<size_t>(length);
                return true;
            }
        }
        FInStep = NextFromBlock(bytes, size);
        return FInStep;
    }
    // The bytes read ahead from the next record on, while the records come
    // from the buffer (none otherwise): for a caller that takes many whole
    // records at once, finding them as Next would (a header without a flag
    // and a record whole in these bytes) and moving past them with Skip.
    // Valid until the next call of Next.
    const uint8_t* Window(size_t& Bytes) const
    {
        Bytes = FInStep ? FEnd - FPos : 0;
        return FBuffer.data() + FPos;
    }
    // The length bits of a record header in this block's version.
    uint32_t LengthMask() const { return FLengthMask; }
    // Moves past Bytes of whole records at the start of the window.
    void Skip(size_t Bytes) { FPos += Bytes; }
    // From the next read of the block on, reads of up to Bytes (never less
    // than BufferBytes): for a caller that takes the window's records in
    // pieces, fewer and larger windows.
    void SetReadBytes(size_t Bytes) { FReadBytes = std::max(Bytes, BufferBytes); }
    // Reads the block's next bytes (as a refill would) into a second buffer
    // that the next refill takes without a copy: for a caller that reads
    // them while the window's records are taken on other threads (the window
    // stays as it is). Nothing when bytes are held so already, at the
    // block's end, or when the run hands out nothing.
    void ReadAhead();
    // Gives back what was read ahead; the run then hands out nothing more.
    void Finish();
    TStream& Stream() const { return FStream; }
    // The bytes read ahead of the records handed out: the stream's position
    // less these is where the records stand.
    int64_t Ahead() const { return static_cast<int64_t>(FEnd - FPos + (FSpareHeld ? FSpareEnd - SpareGap : 0)); }

private:
    bool NextFromBlock(const uint8_t*& bytes, int32_t& size);
    void GiveBack();

    TStream& FStream;
    TRecordStream* FRecords = nullptr;
    int32_t FVersion = 0;
    // The length bits of a record header in this block's version.
    uint32_t FLengthMask = 0;
    // The last record came from the buffer: the stream has not read since.
    bool FInStep = false;
    std::vector<uint8_t> FBuffer;
    size_t FReadBytes = BufferBytes;
    size_t FPos = 0;
    size_t FEnd = 0;
    bool FBlockEnd = false;
    // What ReadAhead read: bytes [SpareGap, FSpareEnd) of FSpare. The gap
    // takes the part of a record left at the buffer's end when the buffers
    // change places.
    static constexpr size_t SpareGap = size_t{64} << 10;
    std::vector<uint8_t> FSpare;
    size_t FSpareEnd = 0;
    bool FSpareHeld = false;
};

class TTerrainRecordOut {
public:
    void Int32(int32_t v);
    void UInt32(uint32_t v);
    void Int64(int64_t v);
    void Double(double v);
    void Float(float v);
    void Byte(uint8_t v);
    void Bool(bool v) { Byte(v ? 1 : 0); }
    // UTF-8 in, an int32 byte count and the Windows-1253 bytes out.
    void Text(std::string_view text);
    // Begin record, the bytes, end record; the buffer is emptied.
    void WriteRecord(TStream& stream);
    // The bytes as the next record of a run; the buffer is emptied.
    void WriteRecord(TRecordRunWriter& run);
    // The bytes alone; the buffer is emptied.
    void WriteBytes(TStream& stream);
    void Clear() { FBytes.clear(); }
    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
};

class TTerrainRecordIn {
public:
    // direct: the fields come straight from the stream (a plain memory
    // stream, where records have no markers, or the data of an open record
    // that holds nested records), bounded by the stream's end; otherwise
    // Open takes the next record of a record stream whole.
    TTerrainRecordIn(TStream& stream, bool direct);
    // Open takes the next record from the run (or, where the run leaves it
    // to the stream, from the record stream).
    explicit TTerrainRecordIn(TTerrainRecordRun& run) : FStream(run.Stream()), FRun(&run), FDirect(false) {}
    ~TTerrainRecordIn() { Close(); }
    TTerrainRecordIn(const TTerrainRecordIn&) = delete;
    TTerrainRecordIn& operator=(const TTerrainRecordIn&) = delete;
    // False, with nothing to read, when no record follows (never when direct).
    [[gnu::always_inline]] bool Open()
    {
        const uint8_t* bytes = nullptr;
        int32_t size = 0;
        if (FRun && FRun->Next(bytes, size))
            return Open(bytes, size);
        return OpenFromStream();
    }
    // The bytes of a record that a run handed out, looked at first by the
    // caller; valid while the fields are read.
    bool Open(const uint8_t* bytes, int32_t size)
    {
        FBytes = bytes;
        FAvailable = size;
        FPos = 0;
        return true;
    }

    [[gnu::always_inline]] bool Int32(int32_t& v) { return Field(v); }
    [[gnu::always_inline]] bool UInt32(uint32_t& v) { return Field(v); }
    [[gnu::always_inline]] bool Int64(int64_t& v) { return Field(v); }
    [[gnu::always_inline]] bool Double(double& v) { return Field(v); }
    [[gnu::always_inline]] bool Float(float& v) { return Field(v); }
    [[gnu::always_inline]] bool Byte(uint8_t& v) { return Field(v); }
    // Text: UTF-8 from the ANSI bytes; empty when the count cannot be read,
    // the bytes that remain when it is cut off. Most texts of a large
    // network (point names) are empty: those are read here.
    [[gnu::always_inline]] bool Text(std::string& v)
    {
        int32_t n = 0;
        if (!Int32(n)) {
            v.clear();
            return false;
        }
        if (n <= 0) {
            v.clear();
            return true;
        }
        return TextBytes(n, v);
    }
    // A count of elements of elementSize bytes each that fits in the bytes
    // that remain; -1 otherwise (and nothing more is read).
    int32_t Count(int32_t elementSize);
    int64_t Remaining() const { return FAvailable > FPos ? FAvailable - FPos : 0; }
    // Closes the record taken from a record stream (skipping what is left).
    void Close()
    {
        if (FOpen)
            CloseRecord();
    }

private:
    // Open where the run hands out no record: the record stream reads it.
    bool OpenFromStream();
    void CloseRecord();
    bool Take(void* data, int64_t count);
    // The bytes of a text whose count n > 0 was read.
    bool TextBytes(int32_t n, std::string& v);
    // A little-endian field: from a record's bytes in place, else by Take.
    template <class T>
    [[gnu::always_inline]] bool Field(T& v)
    {
        uint8_t b[sizeof(T)];
        if (!FDirect && !FFailed && FPos + static_cast<int64_t>(sizeof(T)) <= FAvailable) {
            std::memcpy(b, FBytes + FPos, sizeof(T));
            FPos += static_cast<int64_t>(sizeof(T));
        } else if (!Take(b, sizeof(T))) {
            return false;
        }
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, b, sizeof(T));
        } else {
            std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>> u = 0;
            for (size_t i = sizeof(T); i-- > 0;)
                u = static_cast<decltype(u)>((u << 8) | b[i]);
            std::memcpy(&v, &u, sizeof(T));
        }
        return true;
    }

    TStream& FStream;
    TTerrainRecordRun* FRun = nullptr;
    bool FDirect;
    bool FOpen = false;
    // A record's bytes: small records (points, triangles, vertices) stay in
    // place, larger ones go to FLarge.
    uint8_t FSmall[96];
    std::vector<uint8_t> FLarge;
    const uint8_t* FBytes = nullptr;
    int64_t FPos = 0;
    int64_t FAvailable = -1;
    bool FFailed = false;
};

}  // namespace vialtro
