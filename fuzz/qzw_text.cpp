// A chunk file in the text form, as the scale libraries are read, walked whole.
#include "document/qzw_text.h"
#include "qzw_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return vialtro::fuzz::FuzzChunkFile("qzw_text", data, size, [](const auto& path) {
        return vialtro::TQZWText::Open(vialtro::TQZWMode::fmRead, path);
    });
}
