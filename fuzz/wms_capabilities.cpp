// A WMS capabilities document as a server may send it: any bytes into the
// layer list. Never a crash, a hang or memory beyond a small multiple of
// the text; a document type is never read.
#include "online/wms/wms_client.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto layers = vialtro::ParseWMSCapabilities(std::string_view(reinterpret_cast<const char*>(data), size));
    size_t n = 0;
    for (const auto& l : layers)
        n += l.Name.size() + l.Title.size() + l.Srs.size();
    return n == static_cast<size_t>(-1);
}
