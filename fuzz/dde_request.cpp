// A request frame as another process sends it to the running program.
#include "core/dde_service.h"
#include "platform/local_service.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto payload = vialtro::platform::DecodeRequestFrame(bytes)) {
        vialtro::TDdeService service;  // not started: answers without opening anything
        service.Answer(*payload);
    }
    if (auto request = vialtro::DecodeDdeRequest(bytes))
        vialtro::DdeExecuteFileName(request->Topic, request->Command);
    return 0;
}
