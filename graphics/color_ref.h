#pragma once
// Colour values as stored in the project's records and settings of the
// system it replaces: 0x00BBGGRR, red in the lowest byte. The drawing, the
// profile lines and the engine pack red in bits 16-23; these turn one into
// the other by unpacking the channels.
#include <cstdint>

namespace vialtro {

struct TColorChannels {
    uint8_t R = 0, G = 0, B = 0;
};

constexpr TColorChannels UnpackColorRef(uint32_t ColorRef)
{
    return {static_cast<uint8_t>(ColorRef & 0xFF), static_cast<uint8_t>((ColorRef >> 8) & 0xFF),
            static_cast<uint8_t>((ColorRef >> 16) & 0xFF)};
}

// The drawing's packed colour (red in bits 16-23) of the channels.
constexpr int32_t PackDrawingColor(TColorChannels c)
{
    return static_cast<int32_t>((uint32_t(c.R) << 16) | (uint32_t(c.G) << 8) | c.B);
}

constexpr int32_t DrawingColorOfColorRef(uint32_t ColorRef) { return PackDrawingColor(UnpackColorRef(ColorRef)); }

static_assert(UnpackColorRef(16579668).R == 84 && UnpackColorRef(16579668).G == 252 &&
              UnpackColorRef(16579668).B == 252);

}  // namespace vialtro
