#pragma once
// Working memory of the passes over large meshes (welding, smoothing,
// edges, strips): blocks kept from one pass to the next on each thread, so
// that finalizing one large mesh after another does not ask the system for
// a hundred megabytes of fresh pages each time, whose first touch costs far
// more than the pass's own work. A block is lent to one array at a time;
// blocks are kept up to a total (vcMeshScratchKeep) and given back beyond
// it, or all at once by vcReleaseMeshScratch.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace polyra {

// The bytes the blocks not lent may keep on a thread.
inline constexpr size_t vcMeshScratchKeep = size_t(256) << 20;

// A lent block of at least Bytes bytes (aligned for any element type),
// given back when the lease ends; its contents are left as the last user
// left them.
class vcTScratchLease {
public:
    vcTScratchLease() = default;
    explicit vcTScratchLease(size_t Bytes);
    ~vcTScratchLease();
    vcTScratchLease(vcTScratchLease&& Other) noexcept : Block(Other.Block) { Other.Block = -1; }
    vcTScratchLease& operator=(vcTScratchLease&&) = delete;
    vcTScratchLease(const vcTScratchLease&) = delete;
    vcTScratchLease& operator=(const vcTScratchLease&) = delete;
    void* Data() const;

private:
    int32_t Block = -1;
};

// N elements of a trivial type in a lent block, not initialised.
template <class T>
class vcTScratchArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    explicit vcTScratchArray(size_t N) : Lease(N * sizeof(T)), Items(static_cast<T*>(Lease.Data())), Count(N) {}
    // N copies of Value.
    vcTScratchArray(size_t N, const T& Value) : vcTScratchArray(N)
    {
        for (size_t i = 0; i < N; ++i)
            Items[i] = Value;
    }
    T* data() const { return Items; }
    size_t size() const { return Count; }
    T& operator[](size_t I) const { return Items[I]; }
    T* begin() const { return Items; }
    T* end() const { return Items + Count; }

private:
    vcTScratchLease Lease;
    T* Items;
    size_t Count;
};

// Frees the calling thread's blocks that are not lent.
void vcReleaseMeshScratch();
// The bytes of the calling thread's blocks, lent or not.
size_t vcMeshScratchBytes();

}  // namespace polyra
