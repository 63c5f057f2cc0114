#include "core/pieced_memory_stream.h"

#include "platform/memory_advice.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vialtro {

namespace {

constexpr int64_t HugePageBytes = int64_t{2} << 20;

}  // namespace

void TPiecedMemoryStream::Reserve(int64_t end)
{
    while (FCapacity < end) {
        const int64_t size =
            FPieces.empty() ? FirstPieceBytes : std::min(FPieces.back().Size * 2, LargestPieceBytes);
        // Whole huge pages for the large pieces, where the advice can take
        // all of them.
        void* bytes = size >= HugePageBytes
                          ? std::aligned_alloc(static_cast<size_t>(HugePageBytes), static_cast<size_t>(size))
                          : std::malloc(static_cast<size_t>(size));
        if (!bytes)
            throw std::bad_alloc();
        if (size >= HugePageBytes)
            platform::AdviseHugePages(bytes, static_cast<size_t>(size));
        TPiece piece;
        piece.Bytes.reset(static_cast<uint8_t*>(bytes));
        piece.Start = FCapacity;
        piece.Size = size;
        FPieces.push_back(std::move(piece));
        FCapacity += size;
    }
}

size_t TPiecedMemoryStream::PieceAt(int64_t pos) const
{
    const auto after = std::upper_bound(FPieces.begin(), FPieces.end(), pos,
                                        [](int64_t p, const TPiece& piece) { return p < piece.Start; });
    return static_cast<size_t>(after - FPieces.begin()) - 1;
}

void TPiecedMemoryStream::Zero(int64_t from, int64_t to)
{
    for (size_t k = from < to ? PieceAt(from) : FPieces.size(); from < to; ++k) {
        const TPiece& piece = FPieces[k];
        const int64_t n = std::min(to, piece.Start + piece.Size) - from;
        std::memset(piece.Bytes.get() + (from - piece.Start), 0, static_cast<size_t>(n));
        from += n;
    }
}

const uint8_t* TPiecedMemoryStream::BytesAt(int64_t pos, int64_t& Contiguous) const
{
    Contiguous = 0;
    if (pos < 0 || pos >= FSize)
        return nullptr;
    const TPiece& piece = FPieces[PieceAt(pos)];
    Contiguous = std::min(FSize, piece.Start + piece.Size) - pos;
    return piece.Bytes.get() + (pos - piece.Start);
}

int32_t TPiecedMemoryStream::Read(void* buffer, int32_t count)
{
    if (count <= 0 || FPosition < 0 || FPosition >= FSize)
        return 0;
    const int64_t start = FPosition;
    const int64_t end = std::min<int64_t>(FSize, FPosition + count);
    auto* out = static_cast<uint8_t*>(buffer);
    for (size_t k = PieceAt(FPosition); FPosition < end; ++k) {
        const TPiece& piece = FPieces[k];
        const int64_t n = std::min(end, piece.Start + piece.Size) - FPosition;
        std::memcpy(out, piece.Bytes.get() + (FPosition - piece.Start), static_cast<size_t>(n));
        out += n;
        FPosition += n;
    }
    return static_cast<int32_t>(end - start);
}

int32_t TPiecedMemoryStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0 || FPosition < 0)
        return 0;
    const int64_t end = FPosition + count;
    Reserve(end);
    if (FPosition > FSize)
        Zero(FSize, FPosition);
    const auto* in = static_cast<const uint8_t*>(buffer);
    for (size_t k = PieceAt(FPosition); FPosition < end; ++k) {
        const TPiece& piece = FPieces[k];
        const int64_t n = std::min(end, piece.Start + piece.Size) - FPosition;
        std::memcpy(piece.Bytes.get() + (FPosition - piece.Start), in, static_cast<size_t>(n));
        in += n;
        FPosition += n;
    }
    FSize = std::max(FSize, end);
    return count;
}

int64_t TPiecedMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    case TSeekOrigin::soEnd: FPosition = FSize + offset; break;
    }
    return FPosition;
}

void TPiecedMemoryStream::SetSize(int64_t newSize)
{
    newSize = std::max<int64_t>(newSize, 0);
    if (newSize > FSize) {
        Reserve(newSize);
        Zero(FSize, newSize);
    }
    FSize = newSize;
    FPosition = std::min(FPosition, FSize);
}

}  // namespace vialtro
