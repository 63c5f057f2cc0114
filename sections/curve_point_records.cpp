// The point records that follow a curve's record in a section's block: in
// blocks of the current version each is the point's kind, the packed size of
// the point's own record and its bytes, read in runs straight from the
// block where the stream allows it, one by one otherwise.
#include "sections/curve.h"

#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <algorithm>
#include <cstring>

namespace vialtro {

namespace {

// The largest point record of the nested form: the kind, the inner packed
// size and the point's bytes (with room for fields a later version adds).
constexpr int32_t MostNestedPointBytes = 8 + TSecPoint::MostFieldBytes + 64;
// The bytes a plain point's record takes in a block, for the run buffer:
// what the reader reads ahead of the curve's points and gives back costs a
// second copy. Circles and arcs, which hold more, make it read on.
constexpr size_t PointRecordBytes = 4 + 8 + (TSecPoint::MostFieldBytes - 5 * 8);
constexpr size_t MostRunBufferBytes = size_t{512} << 10;
// The fewest bytes a point record takes in a block (its packed size), and
// the most points the list makes room for ahead: a damaged count or block
// size reserves no more than that.
constexpr int64_t LeastPointRecordBytes = 4;
constexpr int64_t MostPointsReserved = int64_t{1} << 20;

}  // namespace

void TCurve::ReadPointRecords(TStream& St, int32_t count)
{
    const bool nested = StreamBlockVersion(St) >= 1;
    // Room for the points the block can hold of those counted.
    const int64_t fit = std::max<int64_t>(0, St.Size() - St.Position()) / LeastPointRecordBytes;
    PList.Reserve(Count() + static_cast<int32_t>(std::min({int64_t{count}, fit, MostPointsReserved})));
    // The kind, the packed size of the point's record and its bytes: the
    // point appended, or nothing for a record of another shape.
    const auto put = [this](const uint8_t* bytes, int32_t length) {
        int32_t kind = 0;
        uint32_t packed = 0;
        std::memcpy(&kind, bytes, 4);
        std::memcpy(&packed, bytes + 4, 4);
        int32_t size = 0, flag = 0;
        TRecordStream::UnpackRecSize(packed, size, flag);
        if (flag != 0)
            return;
        // Made for the reading: the record gives every field, and what a
        // shorter record lacks stays the curve's codes, as for a new point.
        std::unique_ptr<TSecPoint> p = NewSecPointOfKind(kind, this, nullptr, this);
        if (!p)
            return;
        GiveCodes(*p);
        p->GetFields(bytes + 8, std::min(size, length - 8));
        Place(Count(), std::move(p));
    };
    const auto runs = [&](int32_t left) {
        int32_t done = 0;
        const size_t buffer = std::min(MostRunBufferBytes, static_cast<size_t>(left) * PointRecordBytes);
        TRecordRunReader reader(St, buffer);
        while (done < left) {
            const TRecordRunReader::RRecords records = reader.Peek(left - done, [](const uint8_t*, size_t size) {
                return size >= 8 && size <= static_cast<size_t>(MostNestedPointBytes);
            });
            if (records.Count == 0)
                break;
            const uint8_t* at = records.Bytes;
            for (int32_t k = 0; k < records.Count; ++k) {
                uint32_t packedSize = 0;
                std::memcpy(&packedSize, at, 4);
                const auto size = TRecordStream::PackedRecSize(packedSize, reader.Version());
                put(at + 4, size);
                at += 4 + static_cast<size_t>(size);
            }
            reader.Take(records.End);
            done += records.Count;
        }
        reader.Finish();
        return done;
    };
    for (int32_t i = 0; i < count; ++i) {
        if (nested) {
            i += runs(count - i);
            if (i >= count)
                break;
        }
        // A record the runs do not take, by itself.
        if (!ReadSecPointRecord(St, [this](int32_t kind) { return NewPoint(Count(), kind, 0, 0, 0); }))
            break;
    }
}

}  // namespace vialtro
