/*
 * Fixed tables of video sizes and frame rates, with lookups that turn a size or rate into its
 * place in them, and small formatters for the texts shown beside them. The index functions wrap
 * the search functions and give -1 where those give false. Nothing here keeps state but the size
 * table, which is built on first use and then only read.
 */
#include "view3d/video/video_tables.h"

#include "core/translate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace vialtro {

const std::array<std::vector<TVideoResolution>, 3>& VideoResolutions()
{
    static const std::array<std::vector<TVideoResolution>, 3> table = [] {
        std::array<std::vector<TVideoResolution>, 3> t;
        t[0].push_back({320, 256});
        // Steps of 160 by 128 keep the ratio at 5:4: i = 0 gives 480 x 384 and i = 5 gives 1280 x
        // 1024.
        for (int32_t i = 0; i <= 5; ++i)
            t[0].push_back({480 + 160 * i, 384 + 128 * i});
        t[1] = {{320, 240}, {512, 384}, {640, 480}, {768, 576}, {800, 600}, {1024, 768}, {1280, 960}};
        t[2] = {{256, 144}, {512, 288}, {768, 432}, {1024, 576}, {1280, 720}};
        return t;
    }();
    return table;
}

int32_t VideoResolutionIndex(int32_t Class, int32_t Width, int32_t Height)
{
    // The range test comes before the indexing, so a class of -1 from a failed lookup gives -1
    // again.
    if (Class < 0 || Class > 2)
        return -1;
    const auto& list = VideoResolutions()[static_cast<size_t>(Class)];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Width == Width && list[i].Height == Height)
            return static_cast<int32_t>(i);
    return -1;
}

bool FindVideoResolution(int32_t Width, int32_t Height, int32_t& Class, int32_t& Index)
{
    for (int32_t c = 0; c < 3; ++c)
        if (const int32_t i = VideoResolutionIndex(c, Width, Height); i >= 0) {
            Class = c;
            Index = i;
            return true;
        }
    return false;
}

int32_t VideoResolutionClass(int32_t Width, int32_t Height)
{
    int32_t c = -1, i = -1;
    return FindVideoResolution(Width, Height, c, i) ? c : -1;
}

bool FindVideoFrameRate(int32_t Rate, int32_t& Index)
{
    const auto it = std::find(VideoFrameRates.begin(), VideoFrameRates.end(), Rate);
    if (it == VideoFrameRates.end())
        return false;
    Index = static_cast<int32_t>(it - VideoFrameRates.begin());
    return true;
}

int32_t VideoFrameRateIndex(int32_t Rate)
{
    int32_t i = -1;
    return FindVideoFrameRate(Rate, i) ? i : -1;
}

std::string AspectRatioName(int32_t Width, int32_t Height)
{
    // Cross-multiplying in 64 bits compares exactly and cannot overflow: 1280 x 1024 gives 4 *
    // 1280 = 5 * 1024 = 5120, so "5:4".
    const int64_t w = Width, h = Height;
    if (4 * w == 5 * h)
        return "5:4";
    if (3 * w == 4 * h)
        return "4:3";
    if (9 * w == 16 * h)
        return "16:9";
    return TranslateText("Άτυπη");
}

std::string FormatDurationHMS(int64_t Milliseconds)
{
    // 3723500 leaves r = 123500 after one hour, then m = 2 and s = 3; the last 500 ms are cut off,
    // not rounded.
    const int64_t h = Milliseconds / 3600000;
    const int64_t r = Milliseconds - 3600000 * h;
    const int64_t m = r / 60000;
    const int64_t s = (r - 60000 * m) / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%.2lld:%.2lld", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
    return text;
}

std::string FormatSpeedFactor(int32_t Step)
{
    const float factor = std::ldexp(1.0f, Step - 2);
    char text[64];
    std::snprintf(text, sizeof text, "(x%3.2f)", static_cast<double>(factor));
    return text;
}

std::string UniqueNumberedFileName(const std::string& Base, const std::string& Extension)
{
    std::error_code ec;
    for (int64_t n = 1;; ++n) {
        std::string candidate = Base + " (" + std::to_string(n) + ")";
        // The link itself is tested, not its target, so a dangling link counts as taken. The
        // returned name lacks the extension, which the caller must add.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate + Extension, ec)))
            return candidate;
    }
}

}  // namespace vialtro
