// A video state as the render grid sends it (the bare fields over a memory
// stream) and as a list of states in a block. Reading refuses fields out of
// range and thumbnails larger than the bytes that hold them, so it never
// allocates more than the input holds.
#include "document/kes_file.h"
#include "core/memory_stream.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "view3d/video/tests/test_camera.h"
#include "view3d/video/video_state.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const auto factory = test::StandInCameraFactory();
    try {
        TMemoryStream m;
        m.Write(data, static_cast<int32_t>(size));
        m.SetPosition(0);
        TT3dVideoState s(factory);
        s.LoadFromStream(m);
        if (s.MotionBlur.Density < 0 || s.MotionBlur.Density > 3 || !(s.Path.Speed > 0) || s.Properties.Rate <= 0 ||
            static_cast<size_t>(s.Thumbnail.Width) * s.Thumbnail.Height * 3 > size)
            std::abort();
    } catch (const std::exception&) {
    }
    try {
        auto container = fuzz::BlockFile("video_state.qzw", "Video", data, size);
        TRecordStream st(*container, "Video");
        TT3dObjectVideoStates list(nullptr, nullptr, factory);
        list.LoadFromStream(st);
        if (list.Count() < 0)
            std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
