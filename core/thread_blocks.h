#pragma once
// Per-thread lists of freed blocks of one size, for small objects that a
// computation makes and drops by the thousand (points of lines): a block
// freed goes on its thread's list and the next object of that size made on
// the thread takes it, without a trip through the allocator. When its list
// is empty a thread cuts new blocks from a slab of its own, 2 MiB of fresh
// memory taken from the kernel at once (in huge pages where the system has
// them): a set of millions of points read from a file costs a few hundred
// slabs instead of millions of allocations and their page faults. A slab
// counts the blocks not given back to it and goes back to the system with
// the last, so an object made on one thread may be freed on another or
// after its thread ended; a list keeps at most Most blocks (the rest go
// back to their slabs at once) and gives them back when its thread ends.
// The sanitizers' builds take every block from the allocator, so that they
// see each object's use.
//
//   static void* operator new(size_t n) { return TThreadBlocks<sizeof(T), alignof(T)>::Take(n); }
//   static void operator delete(void* p, size_t n) noexcept { TThreadBlocks<sizeof(T), alignof(T)>::Give(p, n); }
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VIALTRO_THREAD_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIALTRO_THREAD_BLOCKS 0
#endif
#endif
#ifndef VIALTRO_THREAD_BLOCKS
#define VIALTRO_THREAD_BLOCKS 1
#endif

namespace vialtro {

// The slabs blocks are cut from: SlabBytes of memory that begin at a
// multiple of SlabBytes, so that a block finds its slab from its address,
// with the slab's count at its start.
class TBlockSlab {
public:
    static constexpr size_t SlabBytes = size_t{1} << 21;
    static constexpr size_t HeaderBytes = 64;

    // A new slab whose count is held, or raises std::bad_alloc. Huge pages
    // are advised unless the slab is for a single block.
    static TBlockSlab* New(int64_t held, bool huge = true);
    static TBlockSlab* Of(const void* block)
    {
        return reinterpret_cast<TBlockSlab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{SlabBytes} - 1));
    }
    char* Begin() { return reinterpret_cast<char*>(this) + HeaderBytes; }
    char* End() { return reinterpret_cast<char*>(this) + SlabBytes; }
    // Gives back n of the slab's count; the slab goes back to the system
    // with the last.
    void Release(int64_t n)
    {
        if (FHeld.fetch_sub(n, std::memory_order_acq_rel) == n)
            Free();
    }
    int64_t Held() const { return FHeld.load(std::memory_order_acquire); }

private:
    explicit TBlockSlab(int64_t held) : FHeld(held) {}
    void Free();
    std::atomic<int64_t> FHeld;
};

template <size_t Size, size_t Align = alignof(std::max_align_t)>
class TThreadBlocks {
public:
    static constexpr int32_t Most = 1 << 16;
    // The distance between two blocks of a slab, and the blocks a slab
    // holds.
    static constexpr size_t Stride = (Size + Align - 1) / Align * Align;
    static constexpr int64_t PerSlab = static_cast<int64_t>((TBlockSlab::SlabBytes - TBlockSlab::HeaderBytes) / Stride);

    // A block for an object of n bytes: from the list when n is the list's
    // size and it holds one, else cut from the thread's slab.
    static void* Take(size_t n)
    {
#if VIALTRO_THREAD_BLOCKS
        if (n == Size) {
            if (Gone)
                // The thread's list is gone (a destructor at its end): a slab
                // of the one block, which goes back with it.
                return TBlockSlab::New(1, false)->Begin();
            if (TBlock* b = List.Free) {
                List.Free = b->Next;
                --List.Count;
                return b;
            }
            return Cut();
        }
#endif
        return ::operator new(n);
    }
    static void Give(void* p, size_t n) noexcept
    {
        if (!p)
            return;
#if VIALTRO_THREAD_BLOCKS
        if (n == Size) {
            if (!Gone && List.Count < Most) {
                if (List.Count == 0)
                    Enlist();
                auto* b = static_cast<TBlock*>(p);
                b->Next = List.Free;
                List.Free = b;
                ++List.Count;
            } else
                TBlockSlab::Of(p)->Release(1);
            return;
        }
#endif
        ::operator delete(p);
    }
    // The blocks the calling thread's list holds.
    static int32_t Kept() { return List.Count; }

private:
    static_assert(Size >= sizeof(void*), "a block holds the link of the list");
    static_assert(Align >= alignof(void*) && (Align & (Align - 1)) == 0, "blocks hold the list's link");
    static_assert(TBlockSlab::HeaderBytes % Align == 0, "the first block is aligned");
    static_assert(PerSlab >= 1, "a slab holds a block");
    struct TBlock {
        TBlock* Next;
    };
    // The thread's list, and the slab being cut with the part of it not
    // cut yet (its count holds every block not cut and one for the
    // cutting). Plain data, reached without the guard a thread's object
    // with a destructor takes at every use: the reaper below, made when the
    // thread first keeps a block or cuts a slab, gives it all back when the
    // thread ends.
    struct TList {
        TBlock* Free;
        int32_t Count;
        TBlockSlab* Slab;
        char* Next;
        char* End;
    };
    struct TReaper {
        ~TReaper()
        {
            Gone = true;
            while (TBlock* b = List.Free) {
                List.Free = b->Next;
                TBlockSlab::Of(b)->Release(1);
            }
            List.Count = 0;
            DropSlab();
        }
    };
    static void Enlist()
    {
        static thread_local TReaper reaper;
        (void)reaper;
    }
    static void* Cut()
    {
        if (static_cast<size_t>(List.End - List.Next) < Stride) {
            Enlist();
            DropSlab();
            List.Slab = TBlockSlab::New(PerSlab + 1);
            List.Next = List.Slab->Begin();
            List.End = List.Next + PerSlab * Stride;
        }
        void* b = List.Next;
        List.Next += Stride;
        return b;
    }
    static void DropSlab()
    {
        if (List.Slab)
            List.Slab->Release(1 + static_cast<int64_t>(static_cast<size_t>(List.End - List.Next) / Stride));
        List.Slab = nullptr;
        List.Next = List.End = nullptr;
    }
    static inline thread_local constinit TList List{};
    // Set once the thread's list is gone: later blocks have slabs of their
    // own and frees go straight back to their slabs.
    static inline thread_local constinit bool Gone = false;
};

}  // namespace vialtro
