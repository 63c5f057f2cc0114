#pragma once
// Buffers a thread keeps from one user to the next: a file's cache, a run of
// records. Memory fresh from the system costs a page fault for every 4 KB
// on first use, which for a buffer of a megabyte filled once costs more
// than filling it; a buffer given back here is handed to the next user on
// the same thread that asks for as many bytes. A thread keeps a few, none
// larger than KeptBufferLimit.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vialtro::platform {

inline constexpr std::size_t KeptBufferLimit = std::size_t{4} << 20;

// A buffer of Bytes bytes or more that the thread kept, its size in Size;
// nullptr (and Size 0) when it kept none so large.
std::unique_ptr<std::uint8_t[]> TakeKeptBuffer(std::size_t Bytes, std::size_t& Size);

// Data, of Size bytes, kept for the thread's next TakeKeptBuffer, in place
// of a smaller one when the thread keeps all it keeps; freed when it is
// larger than KeptBufferLimit or smaller than every one kept.
void KeepBuffer(std::unique_ptr<std::uint8_t[]> Data, std::size_t Size);

// The bytes the calling thread keeps.
std::size_t KeptBufferBytes();

}  // namespace vialtro::platform
