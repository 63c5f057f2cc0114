// The record of a profile structure read from arbitrary bytes. A record
// that is taken has a skew strictly inside (-90, 90), a type of -1, 0 or
// 1, finite sizes and a name of at most three UTF-8 bytes per stored byte
// (a byte of the code page becomes a character of up to three bytes: the
// euro sign, the dashes, and private-use characters for the bytes the code
// page leaves out); writing it and reading the written bytes gives the
// same bytes again.
#include "profile/model/lse_texniko.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TLseTexnikoData d;
    if (!ReadLseTexnikoRecord(bytes, d))
        return 0;
    if (!(d.fPhi > -90 && d.fPhi < 90) || d.fTexType < -1 || d.fTexType > 1 || !std::isfinite(d.fWidth) ||
        !std::isfinite(d.fHeight) || !std::isfinite(d.fDiameter) || d.fName.size() > 3 * size)
        std::abort();
    const std::string once = WriteLseTexnikoRecord(d);
    TLseTexnikoData again;
    if (!ReadLseTexnikoRecord(once, again) || WriteLseTexnikoRecord(again) != once)
        std::abort();
    return 0;
}
