#include "terrain/terrain_record.h"

#include "core/codepage.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "core/stream.h"
#include "document/stream_helpers.h"

#include <algorithm>
#include <cstring>

namespace vialtro {

namespace {

template <typename T>
void Put(std::vector<uint8_t>& bytes, T value)
{
    using U = std::make_unsigned_t<T>;
    U u = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        u = static_cast<U>(u >> 8);
    }
}

}  // namespace

void TTerrainRecordOut::Int32(int32_t v) { Put(FBytes, v); }
void TTerrainRecordOut::UInt32(uint32_t v) { Put(FBytes, v); }
void TTerrainRecordOut::Int64(int64_t v) { Put(FBytes, v); }
void TTerrainRecordOut::Byte(uint8_t v) { FBytes.push_back(v); }

void TTerrainRecordOut::Double(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Put(FBytes, bits);
}

void TTerrainRecordOut::Float(float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Put(FBytes, bits);
}

void TTerrainRecordOut::Text(std::string_view text)
{
    const std::string ansi = Utf8ToAnsi(text);
    Put(FBytes, static_cast<int32_t>(ansi.size()));
    FBytes.insert(FBytes.end(), ansi.begin(), ansi.end());
}

void TTerrainRecordOut::WriteRecord(TStream& stream)
{
    StreamBeginRecord(stream);
    WriteBytes(stream);
    StreamEndRecord(stream);
}

void TTerrainRecordOut::WriteRecord(TRecordRunWriter& run)
{
    run.Record(FBytes.data(), FBytes.size());
    FBytes.clear();
}

void TTerrainRecordOut::WriteBytes(TStream& stream)
{
    if (!FBytes.empty())
        stream.WriteBuffer(FBytes.data(), static_cast<int32_t>(FBytes.size()));
    FBytes.clear();
}

TTerrainRecordRun::TTerrainRecordRun(TStream& stream) : FStream(stream)
{
    auto* records = dynamic_cast<TRecordStream*>(&stream);
    if (!records || records->rec || !records->HasBlock())
        return;
    FRecords = records;
    FVersion = records->BlockVersion();
    int32_t length = 0;
    int32_t flag = 0;
    TRecordStream::UnpackRecSize(0xFFFFFFFFu, length, flag, FVersion);
    FLengthMask = static_cast<uint32_t>(length);
}

bool TTerrainRecordRun::NextFromBlock(const uint8_t*& bytes, int32_t& size)
{
    // A record the stream could not read stays open on it: what follows is
    // read inside that record, by the stream.
    if (!FRecords || FRecords->rec)
        return false;
    for (;;) {
        const size_t available = FEnd - FPos;
        size_t need = 4;
        if (available >= 4) {
            const uint8_t* b = FBuffer.data() + FPos;
            const uint32_t packed = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                    static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
            int32_t length = 0;
            int32_t flag = 0;
            TRecordStream::UnpackRecSize(packed, length, flag, FVersion);
            if (flag != 0 || length < 0)
                break;
            need = 4 + static_cast<size_t>(length);
            if (need <= available) {
                bytes = b + 4;
                size = length;
                FPos += need;
                return true;
            }
        }
        if (FSpareHeld) {
            // The bytes read ahead follow the part of a record left here.
            FSpareHeld = false;
            const size_t got = FSpareEnd - SpareGap;
            if (got == 0) {
                FBlockEnd = true;
            } else if (available <= SpareGap) {
                std::memcpy(FSpare.data() + SpareGap - available, FBuffer.data() + FPos, available);
                std::swap(FBuffer, FSpare);
                FPos = SpareGap - available;
                FEnd = FSpareEnd;
            } else {
                std::memmove(FBuffer.data(), FBuffer.data() + FPos, available);
                FPos = 0;
                FEnd = available;
                if (FBuffer.size() < FEnd + got)
                    FBuffer.resize(FEnd + got);
                std::memcpy(FBuffer.data() + FEnd, FSpare.data() + SpareGap, got);
                FEnd += got;
            }
            continue;
        }
        if (FBlockEnd)
            break;
        // The part of a record at the end moves to the front, and the rest
        // of the buffer is filled from the block. A record larger than the
        // buffer grows it, as far as the block can still hold the record.
        if (FBuffer.size() < FReadBytes)
            FBuffer.resize(FReadBytes);
        std::memmove(FBuffer.data(), FBuffer.data() + FPos, available);
        FPos = 0;
        FEnd = available;
        if (need > FBuffer.size()) {
            const int64_t left = std::min(FStream.Size() - FStream.Position(), FRecords->Arc.FileSize());
            if (static_cast<int64_t>(need - available) > left)
                break;
            FBuffer.resize(std::max(need, FReadBytes));
        }
        // The read ends on a cluster's end where it can, so that the next
        // one begins with a whole cluster: whole clusters go from the file
        // to the buffer without a copy through the container's buffers.
        int64_t room = static_cast<int64_t>(FBuffer.size() - FEnd);
        if (const int64_t past = (FStream.Position() + room) % KesClusterSize; room - past >= KesClusterSize)
            room -= past;
        const int32_t got = FStream.Read(FBuffer.data() + FEnd, static_cast<int32_t>(room));
        if (got <= 0)
            FBlockEnd = true;
        else
            FEnd += static_cast<size_t>(got);
    }
    // The record stream reads this record itself, from its start.
    GiveBack();
    return false;
}

void TTerrainRecordRun::ReadAhead()
{
    if (!FRecords || FRecords->rec || FSpareHeld || FBlockEnd || !FInStep)
        return;
    if (FSpare.size() < SpareGap + FReadBytes)
        FSpare.resize(SpareGap + FReadBytes);
    // Ending on a cluster's end where it can, as a refill.
    int64_t room = static_cast<int64_t>(FReadBytes);
    if (const int64_t past = (FStream.Position() + room) % KesClusterSize; room - past >= KesClusterSize)
        room -= past;
    const int32_t got = FStream.Read(FSpare.data() + SpareGap, static_cast<int32_t>(room));
    FSpareEnd = SpareGap + static_cast<size_t>(std::max(got, 0));
    FSpareHeld = true;
}

void TTerrainRecordRun::GiveBack()
{
    const size_t ahead = static_cast<size_t>(Ahead());
    FSpareHeld = false;
    if (ahead > 0)
        FRecords->GiveBack(static_cast<int32_t>(ahead));
    FPos = FEnd = 0;
    FBlockEnd = false;
}

void TTerrainRecordRun::Finish()
{
    if (!FRecords)
        return;
    GiveBack();
    FRecords = nullptr;
}

TTerrainRecordIn::TTerrainRecordIn(TStream& stream, bool direct) : FStream(stream), FDirect(direct)
{
    if (!direct)
        return;
    // Inside an open record of a record stream the record's data bounds the
    // reads; elsewhere the stream's end.
    if (auto* rs = dynamic_cast<TRecordStream*>(&stream); rs && rs->rec) {
        FAvailable = std::max<int64_t>(0, rs->rec->RecEnd - rs->rec->RecPos);
    } else {
        const int64_t size = stream.Size();
        const int64_t pos = stream.Position();
        FAvailable = size > pos ? size - pos : 0;
    }
}

bool TTerrainRecordIn::OpenFromStream()
{
    if (FDirect)
        return true;
    const int32_t length = StreamReadRecord(FStream);
    if (length < 0) {
        FFailed = true;
        FAvailable = 0;
        return false;
    }
    FOpen = true;
    uint8_t* bytes = FSmall;
    if (static_cast<size_t>(length) > sizeof FSmall) {
        FLarge.resize(static_cast<size_t>(length));
        bytes = FLarge.data();
    }
    const int32_t got = length > 0 ? FStream.Read(bytes, length) : 0;
    FBytes = bytes;
    FAvailable = std::max(got, 0);
    FPos = 0;
    return true;
}

void TTerrainRecordIn::CloseRecord()
{
    FOpen = false;
    StreamEndRecord(FStream);
}

bool TTerrainRecordIn::Take(void* data, int64_t count)
{
    if (FFailed || count < 0 || count > Remaining()) {
        FFailed = true;
        return false;
    }
    if (FDirect) {
        if (count > 0 && FStream.Read(data, static_cast<int32_t>(count)) != count) {
            FFailed = true;
            return false;
        }
    } else if (count > 0) {
        std::memcpy(data, FBytes + FPos, static_cast<size_t>(count));
    }
    FPos += count;
    return true;
}

bool TTerrainRecordIn::TextBytes(int32_t n, std::string& v)
{
    // A text cut off keeps the bytes that came.
    const int64_t take = std::min<int64_t>(n, Remaining());
    std::string bytes(static_cast<size_t>(take), '\0');
    const bool whole = Take(bytes.data(), take) && take == n;
    v = AnsiToUtf8(bytes);
    if (!whole)
        FFailed = true;
    return whole;
}

int32_t TTerrainRecordIn::Count(int32_t elementSize)
{
    int32_t n = 0;
    if (!Int32(n))
        return -1;
    if (n < 0 || (elementSize > 0 && static_cast<int64_t>(n) * elementSize > Remaining())) {
        FFailed = true;
        return -1;
    }
    return n;
}

}  // namespace vialtro
