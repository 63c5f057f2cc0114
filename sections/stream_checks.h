#pragma once
// What a reader of the section blocks does with a block it cannot use:
// the container is marked Corrupt, and what was read stays.
#include "document/block_stream.h"

namespace vialtro {

inline void MarkBlockCorrupt(TStream& St)
{
    if (auto* block = dynamic_cast<TBlockStream*>(&St))
        block->Arc.SetCorrupt();
}

}  // namespace vialtro
