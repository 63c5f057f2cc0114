/*
 * Holds the ascending list of table sizes and turns a requested size into the first one that is
 * large enough.
 */
#include "core/hash_table.h"

#include <algorithm>

namespace vialtro {

const std::array<int32_t, 31> HashTableCapacities = {
    1,        2,        3,        7,         13,        31,        61,        127,
    251,      509,      1021,     2039,      4093,      8191,      16381,     32749,
    65521,    131071,   262139,   524287,    1048573,   2097143,   4194301,   8388593,
    16777213, 33554393, 67108859, 134217689, 268435399, 536870909, 1073741789};

int32_t HashTableCapacity(int64_t wish)
{
    if (wish > MaxHashTableCapacity)
        throw EContainerError("Requested capacity exceeds limits");
    // The test above keeps the search from ending at end(); a wish of 100 gives 127.
    return *std::lower_bound(HashTableCapacities.begin(), HashTableCapacities.end(), wish);
}

}  // namespace vialtro
