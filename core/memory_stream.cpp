/*
 * Reads and writes copy bytes between the caller's buffer and one vector at a shared position, and
 * each transfer moves that position on by the bytes it copied. Seek may set the position anywhere,
 * even below zero or past the end, so both transfers check it before they touch the memory.
 */
#include "core/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace vialtro {

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    const int64_t size = Size();
    if (count <= 0 || FPosition < 0 || FPosition >= size)
        return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, size - FPosition));
    std::memcpy(buffer, FMemory.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0 || FPosition < 0)
        return 0;
    const int64_t end = FPosition + count;
    // With 4 bytes held and the position at 10, writing 2 grows the vector to 12, and bytes 4 to 9
    // become zero.
    if (end > Size())
        FMemory.resize(static_cast<size_t>(end));
    std::memcpy(FMemory.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    case TSeekOrigin::soEnd: FPosition = Size() + offset; break;
    }
    return FPosition;
}

void TMemoryStream::SetSize(int64_t newSize)
{
    FMemory.resize(static_cast<size_t>(std::max<int64_t>(newSize, 0)));
    FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear()
{
    FMemory.clear();
    FPosition = 0;
}

}  // namespace vialtro
