/*
 * Puts text and byte arrays into a stream as a little-endian int32 length followed by the bytes,
 * and sends record controls as reads and writes with negative counts. The readers take the length
 * first and then gather the data through ReadUpTo, so a stream that ends early yields the bytes
 * that came. Controls and data share the stream's Read and Write, and reach it in the order the
 * caller makes the calls.
 */
#include "document/stream_helpers.h"

#include "core/codepage.h"
#include "document/record_stream.h"

#include <algorithm>

namespace vialtro {

namespace {

// Reads up to count bytes in pieces, so that a damaged length allocates no
// more than the stream really delivers.
std::string ReadUpTo(TStream& stream, int32_t count)
{
    // With a length of 100000 and 70000 bytes left, the first round takes 65536, the second asks
    // for 34464, gets 4464 and ends the loop.
    constexpr int32_t Piece = 65536;
    std::string bytes;
    while (count > 0) {
        const int32_t want = std::min(count, Piece);
        const size_t old = bytes.size();
        bytes.resize(old + static_cast<size_t>(want));
        // A negative result counts as 0, so the resize below cannot cut into the pieces already
        // read.
        const int32_t got = std::max(stream.Read(bytes.data() + old, want), 0);
        bytes.resize(old + static_cast<size_t>(got));
        if (got < want)
            break;
        count -= got;
    }
    return bytes;
}

int32_t ReadLength(TStream& stream, bool& ok)
{
    uint8_t b[4] = {};
    // With fewer than four bytes the missing ones stay 0 and the number means nothing; callers
    // test ok before using it.
    ok = stream.Read(b, 4) == 4;
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

void WriteLength(TStream& stream, int32_t n)
{
    const auto v = static_cast<uint32_t>(n);
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    stream.WriteBuffer(b, 4);
}

int32_t Control(TStream& stream, int32_t code, bool read)
{
    int32_t dummy = 0;
    return read ? stream.Read(&dummy, code) : stream.Write(&dummy, code);
}

}  // namespace

void StreamWriteAnsiText(std::string_view text, TStream& stream)
{
    // The length counts the converted bytes: a Greek letter is two bytes in UTF-8 but one in the
    // stream.
    const std::string bytes = Utf8ToAnsi(text);
    WriteLength(stream, static_cast<int32_t>(bytes.size()));
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void StreamReadAnsiText(std::string& text, TStream& stream)
{
    bool ok = false;
    const int32_t n = ReadLength(stream, ok);
    text = ok && n > 0 ? AnsiToUtf8(ReadUpTo(stream, n)) : std::string();
}

int32_t StreamWriteMemory(const TMemoryStream& memory, TStream& stream)
{
    const auto size = static_cast<int32_t>(memory.DataSize());
    WriteLength(stream, size);
    // The four length bytes are not counted in the result; empty memory writes the length 0 alone.
    return size > 0 ? stream.Write(memory.Memory(), size) : 0;
}

int32_t StreamReadMemory(TMemoryStream& memory, TStream& stream)
{
    // Cleared before the length is read, so a failed or zero length leaves nothing of the earlier
    // contents.
    memory.Clear();
    bool ok = false;
    const int32_t n = ReadLength(stream, ok);
    if (!ok || n <= 0)
        return 0;
    const std::string bytes = ReadUpTo(stream, n);
    memory.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    memory.SetPosition(0);
    return static_cast<int32_t>(bytes.size());
}

std::string StreamedBytes(const std::function<void(TStream&)>& write)
{
    TMemoryStream memory;
    write(memory);
    return {reinterpret_cast<const char*>(memory.Memory()), static_cast<size_t>(memory.DataSize())};
}

int32_t StreamBeginRecord(TStream& stream) { return Control(stream, -1, false); }
int32_t StreamEndRecord(TStream& stream) { return Control(stream, -2, false); }
int32_t StreamBeginMultiRecord(TStream& stream) { return Control(stream, -4, false); }
int32_t StreamEndMultiRecord(TStream& stream) { return Control(stream, -5, false); }
int32_t StreamReadRecord(TStream& stream) { return Control(stream, -3, true); }
int32_t StreamReadMultiRecord(TStream& stream) { return Control(stream, -6, true); }
int32_t StreamBlockVersion(TStream& stream) { return Control(stream, -11, true); }

int32_t StreamWriteElements(TStream& stream, const void* data, int32_t count, int32_t size)
{
    // The stream is handed the descriptor, not the elements; the const_cast only fits the field
    // that reading shares.
    RStreamElements e{const_cast<void*>(data), count, size};
    return stream.Write(&e, -13);
}

int32_t StreamReadElements(TStream& stream, void* data, int32_t count, int32_t size)
{
    RStreamElements e{data, count, size};
    return stream.Read(&e, -13);
}

}  // namespace vialtro
