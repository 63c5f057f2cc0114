#pragma once
// The predefined video sizes and frame rates of the video pages, their
// lookups, and the texts of aspect ratios, durations and playback speeds;
// numbered file names that overwrite nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

struct TVideoResolution {
    int32_t Width, Height;
};

// By aspect class: 0 = 5:4, 1 = 4:3, 2 = 16:9.
const std::array<std::vector<TVideoResolution>, 3>& VideoResolutions();
inline constexpr std::array<int32_t, 8> VideoFrameRates = {10, 15, 20, 24, 25, 30, 45, 60};
// Samples a pixel for the GPU antialiasing levels 1 to 4.
inline constexpr std::array<int32_t, 4> VideoSamplesGPU = {2, 4, 8, 8};

// The first exact match, searching the classes in order; the outputs are
// left alone when there is none.
bool FindVideoResolution(int32_t Width, int32_t Height, int32_t& Class, int32_t& Index);
int32_t VideoResolutionClass(int32_t Width, int32_t Height);
int32_t VideoResolutionIndex(int32_t Class, int32_t Width, int32_t Height);
bool FindVideoFrameRate(int32_t Rate, int32_t& Index);
int32_t VideoFrameRateIndex(int32_t Rate);

// "5:4", "4:3", "16:9", tested in that order, else the translated "Άτυπη".
std::string AspectRatioName(int32_t Width, int32_t Height);
// Hours, minutes and seconds: 3723500 gives "1:02:03".
std::string FormatDurationHMS(int64_t Milliseconds);
// The playback speed of a step, 2^(Step - 2): 3 gives "(x2.00)".
std::string FormatSpeedFactor(int32_t Step);

// Base + " (n)" for the first n from 1 on for which Base + " (n)" +
// Extension does not exist. Base itself is not tested.
std::string UniqueNumberedFileName(const std::string& Base, const std::string& Extension);

}  // namespace vialtro
