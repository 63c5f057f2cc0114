#pragma once
// A pool of blocks of one size for objects a project holds by the million
// and makes on several threads at once (the points of cross sections, read
// or computed on the work threads). Blocks are cut from slabs of 2 MiB that
// the system is asked to back with huge pages, so that a project's points
// take a page fault per slab instead of one per 4 KiB, and none of them a
// trip through the allocator, whose per-thread heaps grow a page at a time
// under a lock the threads' page faults wait on.
//
// A block freed goes on its thread's list, for the thread's next object. A
// list that grows long, and the list of a thread that ends, go whole to a
// list shared by all threads, where a thread whose slab is used up takes
// them before it cuts a new slab: the points made on the work threads and
// freed on the interface's thread when a project closes serve the next
// project's, on any thread. Slabs are kept for the life of the process.
//
// The sanitizers' builds take every block from the allocator, so that they
// see each object's use (Pooled false).
//
//   static void* operator new(size_t n) { return TBlockPool<sizeof(T)>::Take(n); }
//   static void operator delete(void* p, size_t n) noexcept { TBlockPool<sizeof(T)>::Give(p, n); }
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VIALTRO_POOLED_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIALTRO_POOLED_BLOCKS 0
#endif
#endif
#ifndef VIALTRO_POOLED_BLOCKS
#define VIALTRO_POOLED_BLOCKS 1
#endif

namespace vialtro {

namespace block_pool {

inline constexpr std::size_t SlabBytes = std::size_t{2} << 20;

// A block on a list: the link lives in the block.
struct TBlock {
    TBlock* Next;
};

// A list of blocks: its first block and how many it holds.
struct TChain {
    TBlock* First = nullptr;
    int64_t Count = 0;
};

// The shared lists of one block size (a lock guards them).
class TShared {
public:
    // A chain given to the pool, or one taken from it (empty when it has none).
    static void Put(std::size_t size, TChain chain) noexcept;
    static TChain Get(std::size_t size) noexcept;
    // A new slab of SlabBytes, with the huge-page advice; raises
    // std::bad_alloc when the system has no memory.
    static char* NewSlab();
};

}  // namespace block_pool

template <std::size_t Size, bool Pooled = VIALTRO_POOLED_BLOCKS>
class TBlockPool {
    static_assert(Size >= sizeof(block_pool::TBlock), "a block holds the link of its list");
    // Blocks cut one after another stay aligned for any object.
    static constexpr std::size_t Step = (Size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                        alignof(std::max_align_t);

public:
    // A thread's list beyond this many blocks goes to the shared lists.
    static constexpr int64_t Most = int64_t{1} << 16;

    // A block for an object of n bytes: from the pool when n is its size.
    static void* Take(std::size_t n)
    {
        if constexpr (Pooled) {
            if (n == Size) {
                if (block_pool::TBlock* b = List.Free) {
                    List.Free = b->Next;
                    --List.Count;
                    return b;
                }
                return TakeFresh();
            }
        }
        return ::operator new(n);
    }
    // A block of Size bytes never goes back to the allocator: it may have
    // been cut from a slab.
    static void Give(void* p, std::size_t n) noexcept
    {
        if (!p)
            return;
        if constexpr (Pooled) {
            if (n == Size) {
                auto* b = static_cast<block_pool::TBlock*>(p);
                if (Gone) {
                    // After the thread's list was handed on.
                    b->Next = nullptr;
                    block_pool::TShared::Put(Size, {b, 1});
                    return;
                }
                if (!List.Enlisted)
                    Enlist();
                b->Next = List.Free;
                List.Free = b;
                if (++List.Count >= Most)
                    HandOn();
                return;
            }
        }
        ::operator delete(p);
    }

    // The blocks the calling thread's list holds.
    static int64_t Kept() { return List.Count; }

private:
    // Plain thread data, reached without the guard of a thread's object
    // with a destructor; the reaper, made when the thread first frees a
    // block, hands the list on when the thread ends.
    struct TList {
        block_pool::TBlock* Free;
        int64_t Count;
        char* At;   // the room left in the thread's slab
        char* End;
        bool Enlisted;
    };
    struct TReaper {
        ~TReaper()
        {
            HandOn();
            Gone = true;
        }
    };
    static void Enlist()
    {
        static thread_local TReaper reaper;
        (void)reaper;
        List.Enlisted = true;
    }
    static void HandOn() noexcept
    {
        if (List.Count > 0)
            block_pool::TShared::Put(Size, {List.Free, List.Count});
        List.Free = nullptr;
        List.Count = 0;
    }
    // A block from the thread's slab, from the shared lists when the slab is
    // used up, else from a new slab.
    static void* TakeFresh()
    {
        if (List.At && List.End - List.At >= static_cast<std::ptrdiff_t>(Step)) {
            void* p = List.At;
            List.At += Step;
            return p;
        }
        if (!Gone) {
            const block_pool::TChain chain = block_pool::TShared::Get(Size);
            if (chain.First) {
                if (!List.Enlisted)
                    Enlist();
                block_pool::TBlock* b = chain.First;
                List.Free = b->Next;
                List.Count = chain.Count - 1;
                return b;
            }
        }
        char* slab = block_pool::TShared::NewSlab();
        List.At = slab + Step;
        List.End = slab + block_pool::SlabBytes;
        return slab;
    }

    static inline thread_local constinit TList List{};
    // Set once the thread's list was handed on: later frees go to the
    // shared lists.
    static inline thread_local constinit bool Gone = false;
};

}  // namespace vialtro
