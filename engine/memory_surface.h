#pragma once
// Plain pixel blocks: vcTMemorySurface, a buffer the engine does not own, and
// vcTMipMap, one level of a surface's pixel chain. Length is a 64-bit byte
// count so that large surfaces (print bitmaps) are described exactly.
#include <cstdint>

namespace polyra {

class vcTSurface;

struct vcTMemorySurface {
    int32_t Width = 0;        // pixels per row
    int32_t Height = 0;       // rows
    uint8_t* Offset = nullptr;  // first byte of row 0
    int64_t Length = 0;       // size of the block in bytes
    int64_t Pitch = 0;        // bytes from one row to the next
};

struct vcTMipMap {
    vcTSurface* Owner = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Offset = nullptr;
    int64_t Length = 0;
    int64_t Pitch = 0;
    vcTMipMap* Next = nullptr;  // the next smaller level, or null
};

// Fills the record's fields in the order given.
inline vcTMemorySurface vcMemorySurface(int32_t Width, int32_t Height, void* Pixels, int64_t Length, int64_t Pitch)
{
    return {Width, Height, static_cast<uint8_t*>(Pixels), Length, Pitch};
}

}  // namespace polyra
