#include "platform/stack_room.h"

#include <pthread.h>

#include <cstdint>
#include <limits>

namespace vialtro::platform {

namespace {

// The lowest address of the calling thread's stack (it grows down), asked
// once a thread: for the main thread the system reads its memory map.
struct TThreadStackBounds {
    std::uintptr_t Low = 0;
    bool Known = false;
};

TThreadStackBounds AskThreadStackBounds()
{
    TThreadStackBounds bounds;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return bounds;
    void* address = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attr, &address, &size) == 0 && address != nullptr && size > 0) {
        bounds.Low = reinterpret_cast<std::uintptr_t>(address);
        bounds.Known = true;
    }
    pthread_attr_destroy(&attr);
    return bounds;
}

}  // namespace

std::size_t StackLeft()
{
    thread_local const TThreadStackBounds bounds = AskThreadStackBounds();
    if (!bounds.Known)
        return std::numeric_limits<std::size_t>::max();
    // The frame's own address: a sanitizer may keep the locals elsewhere.
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return here > bounds.Low ? static_cast<std::size_t>(here - bounds.Low) : 0;
}

}  // namespace vialtro::platform
