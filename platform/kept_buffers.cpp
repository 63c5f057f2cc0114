#include "platform/kept_buffers.h"

#include <array>
#include <utility>

namespace vialtro::platform {

namespace {

struct TKept {
    std::unique_ptr<std::uint8_t[]> Data;
    std::size_t Size = 0;
};

// A save or a load holds a file cache and a run at once.
struct TKeptBuffers {
    std::array<TKept, 4> Slots;
    ~TKeptBuffers();
};

// Set as the thread's kept buffers go, so that a buffer given back later in
// the thread's end (a stream of a static object) is only freed.
thread_local bool KeptGone = false;
thread_local TKeptBuffers Kept;

TKeptBuffers::~TKeptBuffers() { KeptGone = true; }

}  // namespace

std::unique_ptr<std::uint8_t[]> TakeKeptBuffer(std::size_t Bytes, std::size_t& Size)
{
    TKept* best = nullptr;
    if (KeptGone) {
        Size = 0;
        return nullptr;
    }
    for (TKept& k : Kept.Slots)
        if (k.Data && k.Size >= Bytes && (!best || k.Size < best->Size))
            best = &k;
    if (!best) {
        Size = 0;
        return nullptr;
    }
    Size = std::exchange(best->Size, 0);
    return std::move(best->Data);
}

void KeepBuffer(std::unique_ptr<std::uint8_t[]> Data, std::size_t Size)
{
    if (!Data || Size > KeptBufferLimit || KeptGone)
        return;
    // An empty place, else the place of the smallest kept.
    TKept* slot = &Kept.Slots[0];
    for (TKept& k : Kept.Slots) {
        if (!k.Data) {
            slot = &k;
            break;
        }
        if (k.Size < slot->Size)
            slot = &k;
    }
    if (slot->Data && slot->Size >= Size)
        return;
    slot->Data = std::move(Data);
    slot->Size = Size;
}

std::size_t KeptBufferBytes()
{
    std::size_t bytes = 0;
    if (KeptGone)
        return 0;
    for (const TKept& k : Kept.Slots)
        bytes += k.Data ? k.Size : 0;
    return bytes;
}

}  // namespace vialtro::platform
