#include "thumbnail/thumbnail_square.h"

#include "thumbnail/placeholder.h"
#include "thumbnail/thumbnail_reader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {

// For each target pixel along one axis, the source pixels it covers and
// their shares, the shares of one target pixel summing to 1. Target pixel t
// covers [t * from / to, (t + 1) * from / to) in source pixels; in units of
// 1 / to of a source pixel that is [t * from, (t + 1) * from).
struct TAxisWeights {
    std::vector<int> First;     // per target pixel: its first source pixel
    std::vector<int> Count;     // per target pixel: how many source pixels
    std::vector<double> Share;  // the shares, target pixel after target pixel
    std::vector<size_t> Start;  // per target pixel: where its shares start
};

TAxisWeights AxisWeights(int from, int to)
{
    TAxisWeights w;
    w.First.resize(static_cast<size_t>(to));
    w.Count.resize(static_cast<size_t>(to));
    w.Start.resize(static_cast<size_t>(to));
    w.Share.reserve(static_cast<size_t>(from) + static_cast<size_t>(to) * 2);
    for (int t = 0; t < to; ++t) {
        const int64_t lo = int64_t(t) * from, hi = int64_t(t + 1) * from;
        const int first = static_cast<int>(lo / to);
        const int last = static_cast<int>((hi - 1) / to);
        w.First[size_t(t)] = first;
        w.Count[size_t(t)] = last - first + 1;
        w.Start[size_t(t)] = w.Share.size();
        for (int s = first; s <= last; ++s) {
            const int64_t a = std::max(lo, int64_t(s) * to), b = std::min(hi, int64_t(s + 1) * to);
            w.Share.push_back(double(b - a) / double(from));
        }
    }
    return w;
}

}  // namespace

TSquarePlacement PlaceInSquare(int width, int height, int size)
{
    double s = double(size) / width;
    if (height * s > size)
        s = double(size) / height;
    // nearbyint rounds halves to even in the default rounding mode.
    TSquarePlacement p;
    p.Width = std::max(1, static_cast<int>(std::nearbyint(width * s)));
    p.Height = std::max(1, static_cast<int>(std::nearbyint(height * s)));
    p.X = (size - p.Width) / 2;
    p.Y = (size - p.Height) / 2;
    return p;
}

TRgbImage ScaleAreaAverage(const TRgbImage& picture, int width, int height)
{
    TRgbImage out;
    out.Width = width;
    out.Height = height;
    out.Pixels.assign(static_cast<size_t>(width) * height * 3, 0);
    if (picture.Empty() || width <= 0 || height <= 0)
        return out;
    const int sw = picture.Width, sh = picture.Height;
    const TAxisWeights wx = AxisWeights(sw, width);
    const TAxisWeights wy = AxisWeights(sh, height);

    // Down the target rows; each source row is scaled across once, when a
    // target row first needs it, and kept while the next target row shares it.
    std::vector<double> across(static_cast<size_t>(width) * 3);
    int acrossRow = -1;
    const auto scaledRow = [&](int y) -> const double* {
        if (y == acrossRow)
            return across.data();
        const uint8_t* src = picture.Pixels.data() + static_cast<size_t>(y) * sw * 3;
        for (int t = 0; t < width; ++t) {
            double r = 0, g = 0, b = 0;
            const double* share = wx.Share.data() + wx.Start[size_t(t)];
            const uint8_t* p = src + static_cast<size_t>(wx.First[size_t(t)]) * 3;
            for (int k = 0; k < wx.Count[size_t(t)]; ++k, p += 3) {
                r += share[k] * p[0];
                g += share[k] * p[1];
                b += share[k] * p[2];
            }
            across[3 * size_t(t)] = r;
            across[3 * size_t(t) + 1] = g;
            across[3 * size_t(t) + 2] = b;
        }
        acrossRow = y;
        return across.data();
    };
    std::vector<double> sum(static_cast<size_t>(width) * 3);
    for (int t = 0; t < height; ++t) {
        std::fill(sum.begin(), sum.end(), 0.0);
        const double* share = wy.Share.data() + wy.Start[size_t(t)];
        for (int k = 0; k < wy.Count[size_t(t)]; ++k) {
            const double* row = scaledRow(wy.First[size_t(t)] + k);
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += share[k] * row[i];
        }
        uint8_t* dst = out.Pixels.data() + static_cast<size_t>(t) * width * 3;
        for (size_t i = 0; i < sum.size(); ++i)
            dst[i] = static_cast<uint8_t>(std::clamp(std::lround(sum[i]), 0L, 255L));
    }
    return out;
}

TRgbImage DrawThumbnailSquare(const TRgbImage& picture, int size)
{
    TRgbImage square;
    square.Width = square.Height = size;
    square.Pixels.assign(static_cast<size_t>(size) * size * 3, 255);
    if (picture.Empty())
        return square;
    const TSquarePlacement p = PlaceInSquare(picture.Width, picture.Height, size);
    const TRgbImage scaled = ScaleAreaAverage(picture, p.Width, p.Height);
    for (int y = 0; y < p.Height; ++y)
        std::copy_n(scaled.Pixels.data() + static_cast<size_t>(y) * p.Width * 3, static_cast<size_t>(p.Width) * 3,
                    square.Pixels.data() + (static_cast<size_t>(p.Y + y) * size + p.X) * 3);
    return square;
}

std::optional<TRgbImage> RenderThumbnailSquare(const std::filesystem::path& path, int size)
{
    if (size < 1 || size > MaxSquareSize)
        return std::nullopt;
    const TThumbnailPicture thumbnail = LoadThumbnailFromFile(path);
    switch (thumbnail.Kind) {
    case TThumbnailPicture::TKind::Picture: return DrawThumbnailSquare(thumbnail.Picture, size);
    case TThumbnailPicture::TKind::None: return DrawPlaceholder(path.filename().string(), size);
    case TThumbnailPicture::TKind::Undecodable: break;
    }
    return std::nullopt;
}

}  // namespace vialtro
