#pragma once
// Samples of the typed editors drawn by the engine in software into the
// canvas pixels under a rectangle: the pixels are copied into a surface and
// taken from display gamma to linear light (2.2), the engine draws with the
// transformation off (pixels one to one, y downward), the surface goes back
// to display gamma (1/2.2) and onto the canvas. The engine's state and
// viewport are saved and restored around the drawing.
#include <cstdint>
#include <functional>

namespace polyra {
class vcTViewport;
}

namespace vialtro {

class IPropPaintCanvas;
struct TPropRect;

using TEngineSampleProc = std::function<void(int32_t Width, int32_t Height, polyra::vcTViewport& Viewport)>;

void DrawEngineSample(IPropPaintCanvas& canvas, const TPropRect& rect, const TEngineSampleProc& draw);

// The gamma conversions of the samples, byte to byte.
uint8_t ToLinearByte(uint8_t c);
uint8_t ToDisplayByte(uint8_t c);

}  // namespace vialtro
