#pragma once
// A small uncompressed AVI for the page and window tests.
#include "engine/surface.h"
#include "view3d/video/avi_video.h"

#include <filesystem>

namespace vialtro::testing {

// Uncompressed frames of 160 x 90: colour bands that move with the frame.
inline void WriteVideo(const std::filesystem::path& File, int32_t Frames)
{
    vcTVideoRecorderAVI r(File.string(), 160, 90, 25);
    r.FCCHandler = 0;
    r.RecordingBegin();
    polyra::vcTSurface s(160, 90, 32, true);
    for (int32_t f = 0; f < Frames; ++f) {
        for (int32_t y = 0; y < 90; ++y)
            for (int32_t x = 0; x < 160; ++x) {
                const int32_t band = ((x + 8 * f) / 40) % 4;
                const uint32_t c[4] = {0xFFC03020, 0xFF30A040, 0xFF2040C0, 0xFFE0E0E0};
                reinterpret_cast<uint32_t*>(s.GetScanlineOffset(y))[x] = y < 10 ? 0xFF202020 : c[band];
            }
        r.AppendFrame(s);
    }
    r.RecordingEnd();
}

}  // namespace vialtro::testing
