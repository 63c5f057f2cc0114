#pragma once
// Per-thread lists of freed blocks of one size, for small objects that a
// computation makes and drops by the thousand (points of lines): a block
// freed goes on its thread's list and the next object of that size made on
// the thread takes it, without a trip through the allocator. Each block is
// its own allocation, so that an object made on one thread may be freed on
// another or after its thread ended; a list keeps at most Most blocks (the
// rest go back at once) and gives them back when its thread ends. The list
// is short: it serves the churn of small lines, while the blocks of a large
// line dropped go back to the allocator, which hands out neighbouring
// memory again, where a long list would hand them back one by one from all
// over the heap to the next large line. The
// sanitizers' builds take every block from the allocator, so that they see
// each object's use.
//
//   static void* operator new(size_t n) { return TThreadBlocks<sizeof(T)>::Take(n); }
//   static void operator delete(void* p, size_t n) noexcept { TThreadBlocks<sizeof(T)>::Give(p, n); }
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

template <size_t Size>
class TThreadBlocks {
public:
    static constexpr int32_t Most = 1 << 12;

    // A block for an object of n bytes: from the list when n is the list's
    // size and it holds one.
    static void* Take(size_t n)
    {
#if VIALTRO_THREAD_BLOCKS
        if (n == Size && !Gone)
            if (TBlock* b = List.Free) {
                List.Free = b->Next;
                --List.Count;
                return b;
            }
#endif
        return ::operator new(n);
    }
    static void Give(void* p, size_t n) noexcept
    {
        if (!p)
            return;
#if VIALTRO_THREAD_BLOCKS
        if (n == Size && !Gone && List.Count < Most) {
            if (List.Count == 0)
                Enlist();
            auto* b = static_cast<TBlock*>(p);
            b->Next = List.Free;
            List.Free = b;
            ++List.Count;
            return;
        }
#endif
        ::operator delete(p);
    }
    // The blocks the calling thread's list holds.
    static int32_t Kept() { return List.Count; }

private:
    static_assert(Size >= sizeof(void*), "a block holds the link of the list");
    struct TBlock {
        TBlock* Next;
    };
    // Plain data, reached without the guard that a thread's object with a
    // destructor takes at every use (a point read from a file takes a
    // block): the reaper, made when the thread first keeps a block, gives
    // the list's blocks back when the thread ends.
    struct TList {
        TBlock* Free;
        int32_t Count;
    };
    struct TReaper {
        ~TReaper()
        {
            Gone = true;
            while (TBlock* b = List.Free) {
                List.Free = b->Next;
                ::operator delete(b);
            }
            List.Count = 0;
        }
    };
    static void Enlist()
    {
        static thread_local TReaper reaper;
        (void)reaper;
    }
    static inline thread_local constinit TList List{};
    // Set once the thread's list is gone: later frees go to the allocator.
    static inline thread_local constinit bool Gone = false;
};

}  // namespace vialtro
