#pragma once
// The raw fields that models write into their blocks and records, in a fixed
// order without tags: little-endian integers, IEEE doubles, bytes for flags
// and ANSI text (see stream_helpers.h).
//
// TFieldWriter raises the stream's EWriteError when a field does not go
// through whole, so a save never reports success for lost bytes.
// TFieldReader never raises: a field that is not delivered whole reads as 0
// (or empty) and clears Complete(), and the reader then delivers nothing
// more. Given the number of bytes that remain (a record's length), it also
// refuses counts that cannot fit in them, so a damaged count never makes a
// caller allocate beyond what the file holds.
#include "core/stream.h"
#include "document/record_stream.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace vialtro {

class TFieldWriter {
public:
    explicit TFieldWriter(TStream& stream) : FStream(stream) {}
    void Int32(int32_t v);
    void UInt32(uint32_t v);
    void Int64(int64_t v);
    void Double(double v);
    void Byte(uint8_t v);
    void Bool(bool v) { Byte(v ? 1 : 0); }
    void AnsiText(std::string_view text);
    void Bytes(const void* data, int32_t count);

private:
    TStream& FStream;
};

class TFieldReader {
public:
    // available: the bytes that may be read, -1 when not known. A plain
    // stream (a memory stream of the render grid) answers the record
    // controls with 0 and holds its fields end to end: 0 there means a
    // length not known, not an empty record.
    explicit TFieldReader(TStream& stream, int64_t available = -1);

    int32_t Int32()
    {
        uint8_t b[4];
        return Take(b, 4) ? LittleEndian<int32_t>(b) : 0;
    }
    uint32_t UInt32();
    int64_t Int64();
    double Double()
    {
        uint8_t b[8];
        if (!Take(b, 8))
            return 0.0;
        const uint64_t bits = LittleEndian<uint64_t>(b);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    uint8_t Byte()
    {
        uint8_t b = 0;
        return Take(&b, 1) ? b : 0;
    }
    bool Bool() { return Byte() != 0; }
    std::string AnsiText();
    void Bytes(void* data, int32_t count);
    void Skip(int32_t count);

    // A count of elements of at least elementSize bytes each: the count when
    // it is not negative and (with a known length) fits in the bytes that
    // remain; otherwise -1, and the reader is no longer complete.
    int32_t Count(int32_t elementSize);

    // Whether every field so far came whole.
    bool Complete() const { return FComplete; }
    // The bytes not yet read, -1 when not known.
    int64_t Remaining() const { return FAvailable < 0 ? -1 : FAvailable - FConsumed; }
    // Whether the known length has been read to its end.
    bool AtEnd() const { return FAvailable >= 0 && FConsumed >= FAvailable; }

    template <typename T>
    static T LittleEndian(const uint8_t* bytes)
    {
        using U = std::make_unsigned_t<T>;
        U u = 0;
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&u, bytes, sizeof u);
        else
            for (size_t i = sizeof(T); i-- > 0;)
                u = static_cast<U>((u << 8) | bytes[i]);
        return static_cast<T>(u);
    }

private:
    // A field that lies whole in the record stream's open record is copied
    // from there at once (inline: the records of a section set hold
    // millions of fields); any other goes through TakeAny, which gives the
    // same for it.
    bool Take(void* data, int32_t count)
    {
        if (FRecords && FComplete && count > 0 && (FAvailable < 0 || count <= FAvailable - FConsumed)) {
            const PBlockRecord r = FRecords->rec;
            if (r && (r->RecMode == rmReading || r->RecMode == rmElementReading) && count <= r->RecEnd - r->RecPos) {
                std::memcpy(data, r->RecData.data() + r->RecPos, static_cast<size_t>(count));
                r->RecPos += count;
                FConsumed += count;
                return true;
            }
        }
        return TakeAny(data, count);
    }
    bool TakeAny(void* data, int32_t count);

    TStream& FStream;
    // The stream as a record stream, whose open record the fields are read
    // from directly; nullptr for any other.
    TRecordStream* FRecords;
    int64_t FAvailable;
    int64_t FConsumed = 0;
    bool FComplete = true;
};

}  // namespace vialtro
