/*
 * Converts field values to little-endian bytes on a stream and back, whatever the byte order of
 * the host. The writer lays out each number in a local array and hands it over in one call. The
 * reader's fields pass through Take, which leaves to TakeAny what it cannot copy from the open
 * record. Both add to FConsumed what they deliver, and once FComplete is cleared each later field
 * fails without touching the stream.
 */
#include "document/field_stream.h"

#include "core/codepage.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <algorithm>
#include <cstring>

namespace vialtro {

namespace {

template <typename T>
void PutLittleEndian(TStream& stream, T value)
{
    uint8_t bytes[sizeof(T)];
    using U = std::make_unsigned_t<T>;
    // Unsigned, so that the right shifts bring in zeros: -2 as an int32_t is 0xFFFFFFFE and goes
    // out as FE FF FF FF.
    U u = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<uint8_t>(u & 0xFF);
        u = static_cast<U>(u >> 8);
    }
    stream.WriteBuffer(bytes, sizeof(T));
}

}  // namespace

void TFieldWriter::Int32(int32_t v) { PutLittleEndian(FStream, v); }
void TFieldWriter::UInt32(uint32_t v) { PutLittleEndian(FStream, v); }
void TFieldWriter::Int64(int64_t v) { PutLittleEndian(FStream, v); }

void TFieldWriter::Double(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutLittleEndian(FStream, bits);
}

void TFieldWriter::Byte(uint8_t v) { FStream.WriteBuffer(&v, 1); }

void TFieldWriter::AnsiText(std::string_view text) { StreamWriteAnsiText(text, FStream); }

void TFieldWriter::Bytes(const void* data, int32_t count) { FStream.WriteBuffer(data, count); }

TFieldReader::TFieldReader(TStream& stream, int64_t available)
    : FStream(stream),
      FRecords(TRecordStream::Of(stream)),
      FAvailable(available == 0 && !FRecords ? -1 : available)
{
}

bool TFieldReader::TakeAny(void* data, int32_t count)
{
    // The count is compared with what remains before any byte moves: with 10 available and 8
    // consumed, a field of 4 is refused.
    if (!FComplete || count < 0 || (FAvailable >= 0 && count > FAvailable - FConsumed)) {
        FComplete = false;
        return false;
    }
    int32_t got = 0;
    if (count > 0) {
        // A negative result means that the record did not serve the field, and the stream itself
        // is asked.
        got = FRecords ? FRecords->ReadOpenRecord(data, count) : -1;
        if (got < 0)
            got = FStream.Read(data, count);
    }
    if (got != count) {
        FComplete = false;
        return false;
    }
    FConsumed += count;
    return true;
}

uint32_t TFieldReader::UInt32()
{
    uint8_t b[4];
    return Take(b, 4) ? LittleEndian<uint32_t>(b) : 0;
}

int64_t TFieldReader::Int64()
{
    uint8_t b[8];
    return Take(b, 8) ? LittleEndian<int64_t>(b) : 0;
}

std::string TFieldReader::AnsiText()
{
    const int32_t n = Count(1);
    if (n <= 0)
        return std::string();
    // Read in pieces: without a known length the stream itself bounds it.
    std::string bytes;
    int32_t left = n;
    while (left > 0 && FComplete) {
        const int32_t piece = std::min(left, 65536);
        const size_t old = bytes.size();
        bytes.resize(old + static_cast<size_t>(piece));
        if (!Take(bytes.data() + old, piece))
            return std::string();
        left -= piece;
    }
    return AnsiToUtf8(bytes);
}

void TFieldReader::Bytes(void* data, int32_t count)
{
    // A short read may have left part of the field in data; the caller gets zeros instead.
    if (!Take(data, count) && count > 0)
        std::memset(data, 0, static_cast<size_t>(count));
}

void TFieldReader::Skip(int32_t count)
{
    uint8_t buffer[256];
    while (count > 0 && FComplete) {
        const int32_t piece = std::min<int32_t>(count, sizeof buffer);
        Take(buffer, piece);
        count -= piece;
    }
}

int32_t TFieldReader::Count(int32_t elementSize)
{
    const int32_t n = Int32();
    // Dividing avoids the overflow a product could have: 100 bytes left and elements of 8 allow a
    // count up to 12.
    if (!FComplete || n < 0 || (FAvailable >= 0 && elementSize > 0 && n > (FAvailable - FConsumed) / elementSize)) {
        FComplete = false;
        return -1;
    }
    return n;
}

}  // namespace vialtro
