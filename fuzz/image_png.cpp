// A PNG image through libpng, read by the surface's stream loader.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return vialtro::fuzz::FuzzImage(data, size, polyra::vcImageFilePNG, 8300);
}
