// A DXF template as it may be found: the input is the file's text. Loading
// either raises the writer's error (the document is then not Ready) or
// keeps a header that opens a section, a handle seed index on its
// placeholder, and layout descriptions of whole pairs whose places all lie
// within them, so that copying a layout never reads past its end.
#include "graphics/dxf/dxf_profile.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    vialtro::TDXF_File profile;
    try {
        profile.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const vialtro::EDxfError&) {
        return 0;
    }
    if (!profile.Header.empty() && (profile.Header.size() < 4 || profile.Header[1] != "SECTION"))
        __builtin_trap();
    if (profile.HandleSeedPos >= 0 &&
        (static_cast<size_t>(profile.HandleSeedPos) >= profile.Header.size() ||
         profile.Header[static_cast<size_t>(profile.HandleSeedPos)] != vialtro::HandleSeedPlaceholder))
        __builtin_trap();
    for (const auto& d : profile.Layouts) {
        const auto n = static_cast<int32_t>(d->Desctiption.size());
        if (n % 2 != 0)
            __builtin_trap();
        for (int32_t p : {d->HandlePos, d->PaperSpaceBlockRecord, d->OwnerPointerPos, d->OwnerPointerPos2})
            if (p != -1 && (p < 2 || p > n || p % 2 != 0))
                __builtin_trap();
    }
    return 0;
}
