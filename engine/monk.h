#pragma once
// The aligned block pool: the engine's vertex buffers and per-attribute
// caches live in blocks whose start is aligned for 16-byte vector loads
// (alignment 16 at start) and whose usable size is the request plus 32 bytes,
// rounded up to the granularity (32 at start): 1 byte gives 64, 33 bytes 96.
// A caller holds only the aligned pointer; the pool finds the block again
// from it.
//
// A broken contract (a block of size zero, a pointer the pool does not hold)
// raises EPolyraPoolError with "Cannot allocate a block of size zero" or
// "Pointer not found"; the command fails, the program goes on. A failure of
// the system allocator raises std::bad_alloc.
//
// The pool is engine-wide and has no lock: only the drawing thread uses it.
// Blocks still listed at program end are returned to the system.
#include <cstdint>

namespace polyra {

struct MonkTBlock {
    void* Memory = nullptr;      // as the system allocator returned it
    uint64_t AllocatedSize = 0;  // usable size + alignment - 1
    void* Aligned = nullptr;     // the pointer handed out
    uint64_t Size = 0;           // usable size in bytes
};

void* MonkGetMem(uint64_t Size);
// Null Pointer: allocates (a size of 0 then means 32 bytes). Size 0: frees
// the block and returns null. Otherwise a new block of the new size holding
// the old contents up to the smaller usable size; the old block is freed.
void* MonkReallocMem(void* Pointer, uint64_t Size);
// Null does nothing.
void MonkFreeMem(void* Pointer);
// Set the alignment or granularity of later blocks (powers of two; another
// value is ignored); each returns the previous setting.
uint64_t MonkSetAlignment(uint64_t Alignment);
uint64_t MonkSetGranularity(uint64_t Granularity);

// The block table, for inspection: the index of the entry handing out
// Pointer (-1 when none), the number of entries and one entry.
int32_t MonkIndexOf(const void* Pointer);
int32_t MonkBlockCount();
const MonkTBlock& MonkBlock(int32_t Index);

}  // namespace polyra
