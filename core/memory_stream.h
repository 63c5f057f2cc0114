/*
 * Keeps the bytes in a vector whose length is the stream's size, beside a position that reads,
 * writes and seeks share.
 */
#pragma once
// A stream over bytes held in memory, growing as it is written.
#include "core/stream.h"

#include <vector>

namespace vialtro {

class TMemoryStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;
    int64_t Size() override { return static_cast<int64_t>(FMemory.size()); }

    int64_t DataSize() const { return static_cast<int64_t>(FMemory.size()); }
    // The pointer holds only until the vector reallocates, which a growing Write or SetSize can
    // cause.
    const uint8_t* Memory() const { return FMemory.data(); }
    uint8_t* Memory() { return FMemory.data(); }
    void Clear();

private:
    std::vector<uint8_t> FMemory;
    int64_t FPosition = 0;
};

}  // namespace vialtro
