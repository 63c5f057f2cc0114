/*
 * Lets the engine draw a sample over what the canvas already shows, by copying the pixels out,
 * converting them, drawing and copying them back. Two state levels are pushed and must be popped
 * in reverse on both the normal and the throwing path.
 */
#include "properties/engine_sample.h"

#include "engine/state_stack.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "properties/prop_paint_canvas.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

// Both tables round to whole bytes: 128 becomes 56 in linear light and returns as 128, while a
// dark 10 becomes 0 and stays 0.
struct TGammaTables {
    std::array<uint8_t, 256> ToLinear{}, ToDisplay{};
    TGammaTables()
    {
        for (int i = 0; i < 256; ++i) {
            ToLinear[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(std::pow(i / 255.0, 2.2) * 255));
            ToDisplay[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(std::pow(i / 255.0, 1 / 2.2) * 255));
        }
    }
};

const TGammaTables& Gamma()
{
    static const TGammaTables tables;
    return tables;
}

// Alpha is forced to opaque, whatever the source pixel held.
uint32_t Convert(uint32_t px, const std::array<uint8_t, 256>& t)
{
    return 0xFF000000u | (uint32_t(t[(px >> 16) & 0xFF]) << 16) | (uint32_t(t[(px >> 8) & 0xFF]) << 8) |
           t[px & 0xFF];
}

}  // namespace

uint8_t ToLinearByte(uint8_t c) { return Gamma().ToLinear[c]; }
uint8_t ToDisplayByte(uint8_t c) { return Gamma().ToDisplay[c]; }

void DrawEngineSample(IPropPaintCanvas& canvas, const TPropRect& rect, const TEngineSampleProc& draw)
{
    const int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
    if (w <= 0 || h <= 0)
        return;
    std::vector<uint32_t> pixels;
    canvas.ReadPixels(rect, pixels);
    // The loops below index w * h pixels, so a short read is filled up with opaque white.
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFFu);
    const TGammaTables& g = Gamma();

    std::unique_ptr<polyra::vcTSurface> surface;
    polyra::vcTViewport* viewport = nullptr;
    polyra::vcPushState(polyra::vcsmViewport);
    polyra::vcCreateSurfaceViewport(surface, w, h, viewport);
    for (int32_t y = 0; y < h; ++y) {
        // The address is asked for row by row, so no row spacing is assumed.
        auto* row = reinterpret_cast<uint32_t*>(surface->GetScanlineOffset(y));
        for (int32_t x = 0; x < w; ++x)
            row[x] = Convert(pixels[static_cast<size_t>(y) * w + x], g.ToLinear);
    }
    polyra::vcSetViewport(viewport);
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetTransformation(false);
    try {
        draw(w, h, *viewport);
    } catch (...) {
        // The states are unwound before rethrowing, and the canvas keeps its old pixels.
        polyra::vcPopState();
        polyra::vcSetViewport(nullptr);
        polyra::vcPopState();
        throw;
    }
    polyra::vcPopState();
    // The viewport is detached before the surface is destroyed at the end of the function.
    polyra::vcSetViewport(nullptr);
    polyra::vcPopState();
    for (int32_t y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(surface->GetScanlineOffset(y));
        for (int32_t x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = Convert(row[x], g.ToDisplay);
    }
    canvas.WritePixels(rect, pixels);
}

}  // namespace vialtro
