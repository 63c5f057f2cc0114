#pragma once
// Locality-preserving orders of plan positions: a position's place on a
// Hilbert curve over a 65536 x 65536 grid, and a stable radix sort by such
// keys. Elements sorted by their key lie near their plan neighbours in
// memory, so that walks from one to the next stay in the cache.
#include "platform/memory_advice.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace vialtro {

// Position of (x, y) on a Hilbert curve over a 65536 x 65536 grid: two bits
// per level from the top, the lower levels seen through the curve's turn so
// far (an exchange of x and y, a complement of both: four states). A table
// takes four levels at a time.
inline uint32_t HilbertKey(uint32_t x, uint32_t y)
{
    struct TTable {
        // Index: state << 8 | four x bits << 4 | four y bits; entry: the four
        // levels' digits << 2 | the state after them.
        std::array<uint16_t, 1024> Entry{};
        TTable()
        {
            for (uint32_t state = 0; state < 4; ++state)
                for (uint32_t xb = 0; xb < 16; ++xb)
                    for (uint32_t yb = 0; yb < 16; ++yb) {
                        uint32_t swap = state & 1, complement = state >> 1, digits = 0;
                        for (int32_t b = 3; b >= 0; --b) {
                            uint32_t rx = xb >> b & 1, ry = yb >> b & 1;
                            if (swap)
                                std::swap(rx, ry);
                            rx ^= complement;
                            ry ^= complement;
                            digits = digits << 2 | ((3 * rx) ^ ry);
                            if (ry == 0) {
                                complement ^= rx;
                                swap ^= 1;
                            }
                        }
                        Entry[state << 8 | xb << 4 | yb] =
                            static_cast<uint16_t>(digits << 2 | complement << 1 | swap);
                    }
        }
    };
    static const TTable table;
    uint32_t state = 0, d = 0;
    for (int32_t shift = 12; shift >= 0; shift -= 4) {
        const uint32_t e = table.Entry[state << 8 | (x >> shift & 15) << 4 | (y >> shift & 15)];
        d = d << 8 | e >> 2;
        state = e & 3;
    }
    return d;
}

// Sorts by the low Bits bits of Key(item), equal keys keeping their order
// (stable passes of 11 bits).
template <class T, class TKey>
void RadixSort(std::vector<T>& v, int32_t Bits, TKey Key)
{
    std::vector<T> tmp;
    platform::ReserveAdvised(tmp, v.size());
    tmp.resize(v.size());
    std::array<uint32_t, 2048> count;
    for (int32_t shift = 0; shift < Bits; shift += 11) {
        count.fill(0);
        for (const T& k : v)
            ++count[Key(k) >> shift & 2047];
        uint32_t sum = 0;
        for (uint32_t& c : count) {
            const uint32_t n = c;
            c = sum;
            sum += n;
        }
        for (const T& k : v)
            tmp[count[Key(k) >> shift & 2047]++] = k;
        v.swap(tmp);
    }
}

}  // namespace vialtro
