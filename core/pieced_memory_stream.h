#pragma once
// A stream over bytes held in memory in pieces that never move once made:
// growing copies nothing already written, and the pieces of 2 MB and more
// lie on whole huge pages with the advice to back them so, so that tens of
// megabytes fill with a few dozen page faults instead of tens of thousands.
// The pieces grow from 64 KB, doubling, to 4 MB each, so that a small
// stream holds little. Bytes between the end and a write past it read as
// zero bytes, and the stream reads and writes as TMemoryStream does.
#include "core/stream.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vialtro {

class TPiecedMemoryStream : public TStream {
public:
    static constexpr int64_t FirstPieceBytes = int64_t{64} << 10;
    static constexpr int64_t LargestPieceBytes = int64_t{4} << 20;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    // Shrinking keeps the pieces for the bytes written again.
    void SetSize(int64_t newSize) override;
    int64_t Size() override { return FSize; }

    // The bytes held in pieces, written or not.
    int64_t Capacity() const { return FCapacity; }
    // Where byte pos lies, and in Contiguous how many bytes of the stream
    // follow it there (itself included); nullptr (and 0) outside the
    // stream. The bytes stay where they are until the stream is destroyed.
    const uint8_t* BytesAt(int64_t pos, int64_t& Contiguous) const;

private:
    struct TFree {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    struct TPiece {
        std::unique_ptr<uint8_t, TFree> Bytes;
        int64_t Start = 0;
        int64_t Size = 0;
    };
    // Pieces up to byte end.
    void Reserve(int64_t end);
    // The piece that holds byte pos (below FCapacity).
    size_t PieceAt(int64_t pos) const;
    // Zero bytes over [from, to).
    void Zero(int64_t from, int64_t to);

    std::vector<TPiece> FPieces;
    int64_t FCapacity = 0;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

}  // namespace vialtro
