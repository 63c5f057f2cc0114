// A TGA image, uncompressed or run-length, read by the surface's stream loader.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return vialtro::fuzz::FuzzImage(data, size, polyra::vcImageFileTGA, 64);
}
