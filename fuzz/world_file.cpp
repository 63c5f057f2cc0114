// A world file beside a picture as it may be found: the input is the file's
// text. Reading it takes the six numbers or refuses the text, looks at no
// more than the first six lines and never reads out of bounds.
#include "graphics/drawing_image.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    vialtro::TWorldFile w;
    if (vialtro::ReadWorldFile(std::string_view(reinterpret_cast<const char*>(data), size), w))
        if (!std::isfinite(w.X) || !std::isfinite(w.Y) || !std::isfinite(w.PixelHeight))
            __builtin_trap();
    return 0;
}
