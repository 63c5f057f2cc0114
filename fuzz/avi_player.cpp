// An AVI file as the player opens it: the stream's size and rate are held
// to bounds, and the first frames are decoded.
#include "fuzz_temp_file.h"
#include "view3d/video/avi_video.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = fuzz::TempFilePath("avi_player.avi");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        vcTVideoPlayerAVI p(file.string());
        if (p.Width < 1 || p.Height < 1 || p.Width > MaxFrameVideoSide || p.Height > MaxFrameVideoSide || p.Rate < 1)
            std::abort();
        p.Open();
        for (int32_t i = 0; i < 4; ++i)
            p.GetSurfaceFromIndex(i);
    } catch (const EVideoException&) {
    }
    return 0;
}
