#pragma once
// Advice to the kernel about large buffers.
#include <cstddef>

namespace vialtro::platform {

// Asks the kernel to back the whole 2 MiB pages inside [Data, Data + Bytes)
// with huge pages, so that filling a large fresh buffer takes a few hundred
// page faults instead of hundreds of thousands. Only advice: the contents
// and the buffer's use do not change, and where the system does not take it
// nothing happens.
void AdviseHugePages(void* Data, std::size_t Bytes);

// Backs [Data, Data + Bytes) with memory now, as writing to every page
// would, so that the page faults of a large fresh buffer are taken here
// (where callers can split them between threads) and not by the writes
// that fill it. Only advice too: the contents stay; where the kernel cannot
// do it, nothing happens and the writes take the faults as before (false).
bool PrefaultForWrite(void* Data, std::size_t Bytes);

// Reserves room for n elements in a vector and gives that advice for the
// fresh room.
template <class TVector>
void ReserveAdvised(TVector& v, std::size_t n)
{
    if (n <= v.capacity())
        return;
    v.reserve(n);
    AdviseHugePages(v.data(), v.capacity() * sizeof(*v.data()));
}

}  // namespace vialtro::platform
