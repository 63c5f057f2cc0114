// Frame videos as a player opens them: the input is taken once as the
// Header.txt of a frame folder and once as a single frame file, and each
// frame that opens is fetched. Opening bounds every number of the header and
// the trailer by the file it came from.
#include "engine/surface.h"
#include "fuzz_temp_file.h"
#include "view3d/video/frame_video.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

void Play(vialtro::vcTVideoPlayerFrames& p)
{
    p.Open();
    if (p.Width < 1 || p.Height < 1 || p.Rate < 1 || p.FrameCount < 0)
        std::abort();
    for (int32_t i = 0; i < p.FrameCount && i < 16; ++i) {
        try {
            p.GetSurfaceFromIndex(i);
        } catch (const vialtro::EVideoFailedToGetFrame&) {
        }
    }
    p.GetSurfaceFromTime(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = fuzz::TempFilePath("frame_video.avf");
    const std::filesystem::path folder = file.parent_path() / "frame_video_folder";
    try {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Header.txt", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        vcTVideoPlayerFrames p(folder.string());
        p.SeparateFiles = true;
        Play(p);
    } catch (const EVideoException&) {
    }
    try {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        vcTVideoPlayerFrames p(file.string());
        Play(p);
    } catch (const EVideoException&) {
    }
    return 0;
}
