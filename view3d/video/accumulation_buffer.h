#pragma once
// The sum of several renders of one frame in 16-bit channels, divided back
// into one 32-bit image: the motion blur of the video recorder and the
// render grid. A buffer is filled and read by one pair only: Store with
// Read, or StoreSSE with ReadSSE.
//
// StoreSSE/ReadSSE keep the four bytes of a pixel in their memory order
// (word k sums byte k), add with saturation at 65535, and read each word as
// (w * (65535 / Divisor)) >> 16: a channel of 255 in every render reads back
// as 254 (a word above 32767 after scaling, reachable only with more
// renders than the divisor, packs to 0). They take the surface's pixels as one run of pixel pairs; with an
// odd pixel count the last pixel is left alone.
//
// Store/Read sum red, green and blue in words 0, 1 and 2 with plain 16-bit
// addition and read them back divided, alpha 0.
#include <cstdint>
#include <memory>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TAccumulationBuffer {
public:
    // Raises std::invalid_argument for a size that is not positive or whose
    // block would pass 2 GiB.
    TAccumulationBuffer(int32_t AWidth, int32_t AHeight);

    const int32_t Width, Height;
    const int64_t BlockPitch;
    const int32_t BlockLength;
    uint16_t* Block() { return FBlock.get(); }

    void Clear();
    // The surface has the buffer's size and 32 bits a pixel, else
    // std::invalid_argument.
    void StoreSSE(const polyra::vcTSurface& Surface);
    void ReadSSE(polyra::vcTSurface& Surface, uint32_t Divisor) const;
    void Store(const polyra::vcTSurface& Surface);
    void Read(polyra::vcTSurface& Surface, uint32_t Divisor) const;

    // The paired forms one word at a time, for machines without the vector
    // instructions; the same bytes as StoreSSE and ReadSSE.
    void StorePairsScalar(const polyra::vcTSurface& Surface);
    void ReadPairsScalar(polyra::vcTSurface& Surface, uint32_t Divisor) const;

private:
    void Check(const polyra::vcTSurface& Surface) const;
    struct TFree {
        void operator()(uint16_t* p) const noexcept;
    };
    std::unique_ptr<uint16_t[], TFree> FBlock;
};

}  // namespace vialtro
