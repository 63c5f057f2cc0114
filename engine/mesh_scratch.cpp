#include "engine/mesh_scratch.h"

#include "platform/memory_advice.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace polyra {

namespace {

struct TBlock {
    void* Data = nullptr;
    size_t Bytes = 0;
    bool Lent = false;
};

// Whole huge pages, so the kernel may back a large block with them.
constexpr size_t Granule = size_t(2) << 20;

class TPool {
public:
    ~TPool()
    {
        for (TBlock& b : Blocks)
            std::free(b.Data);
    }

    int32_t Lend(size_t Bytes)
    {
        Bytes = Bytes == 0 ? 1 : Bytes;
        // The smallest free block that is large enough.
        int32_t best = -1;
        for (size_t i = 0; i < Blocks.size(); ++i) {
            const TBlock& b = Blocks[i];
            // (Not a block far larger than asked, which a later pass may want.)
            if (!b.Lent && b.Data && b.Bytes >= Bytes && b.Bytes <= 2 * Bytes + Granule &&
                (best < 0 || b.Bytes < Blocks[size_t(best)].Bytes))
                best = int32_t(i);
        }
        if (best < 0) {
            const size_t bytes = Bytes >= Granule ? (Bytes + Granule - 1) / Granule * Granule : Bytes;
            void* data = bytes >= Granule ? std::aligned_alloc(Granule, bytes) : std::malloc(bytes);
            if (!data) {
                // Room for a new block by giving back the free ones.
                Release();
                data = bytes >= Granule ? std::aligned_alloc(Granule, bytes) : std::malloc(bytes);
                if (!data)
                    throw std::bad_alloc();
            }
            if (bytes >= Granule)
                vialtro::platform::AdviseHugePages(data, bytes);
            best = Slot();
            Blocks[size_t(best)] = TBlock{data, bytes, false};
        }
        Blocks[size_t(best)].Lent = true;
        return best;
    }

    void GiveBack(int32_t Index)
    {
        TBlock& b = Blocks[size_t(Index)];
        b.Lent = false;
        size_t kept = 0;
        for (const TBlock& o : Blocks)
            if (!o.Lent)
                kept += o.Bytes;
        if (kept > vcMeshScratchKeep) {
            std::free(b.Data);
            b = TBlock{};
        }
    }

    void* Data(int32_t Index) const { return Blocks[size_t(Index)].Data; }

    void Release()
    {
        for (TBlock& b : Blocks)
            if (!b.Lent && b.Data) {
                std::free(b.Data);
                b = TBlock{};
            }
    }

    size_t Bytes() const
    {
        size_t n = 0;
        for (const TBlock& b : Blocks)
            n += b.Bytes;
        return n;
    }

private:
    int32_t Slot()
    {
        for (size_t i = 0; i < Blocks.size(); ++i)
            if (!Blocks[i].Data)
                return int32_t(i);
        Blocks.push_back(TBlock{});
        return int32_t(Blocks.size() - 1);
    }

    std::vector<TBlock> Blocks;
};

TPool& Pool()
{
    [[gnu::tls_model("initial-exec")]] thread_local TPool pool;
    return pool;
}

}  // namespace

vcTScratchLease::vcTScratchLease(size_t Bytes) : Block(Pool().Lend(Bytes)) {}

vcTScratchLease::~vcTScratchLease()
{
    if (Block >= 0)
        Pool().GiveBack(Block);
}

void* vcTScratchLease::Data() const { return Block >= 0 ? Pool().Data(Block) : nullptr; }

void vcReleaseMeshScratch() { Pool().Release(); }

size_t vcMeshScratchBytes() { return Pool().Bytes(); }

}  // namespace polyra
