// A chunk file as the translation table is read: the binary form, or the text
// form when the signature is missing, walked whole.
#include "document/qzw_file.h"
#include "qzw_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return vialtro::fuzz::FuzzChunkFile("qzw_binary", data, size,
                                        [](const auto& path) { return vialtro::OpenQZWFile(path); });
}
