#include "visuals/image_resampler.h"

#include "core/error.h"
#include "engine/surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vialtro {

namespace {

struct TSums {
    uint32_t C[3];
};
static_assert(sizeof(TSums) == 12);

TSums* Row(void* Table, int64_t Pitch, int64_t Y) { return reinterpret_cast<TSums*>(static_cast<uint8_t*>(Table) + Y * Pitch); }
const TSums* Row(const void* Table, int64_t Pitch, int64_t Y)
{
    return reinterpret_cast<const TSums*>(static_cast<const uint8_t*>(Table) + Y * Pitch);
}

// Each entry is the one above plus the running sum of its own row, which is
// S(x, y - 1) + p + S(x - 1, y) - S(x - 1, y - 1) summed out.
template <int BytesPerPixel>
void BuildTable(const uint8_t* Pixels, int64_t Pitch, int32_t Width, int32_t Height, void* Table, int64_t TablePitch)
{
    const TSums* above = nullptr;
    for (int32_t y = 0; y < Height; ++y) {
        const uint8_t* p = Pixels + y * Pitch;
        TSums* row = Row(Table, TablePitch, y);
        uint32_t b = 0, g = 0, r = 0;
        if (above) {
            for (int32_t x = 0; x < Width; ++x, p += BytesPerPixel) {
                b += p[0];
                g += p[1];
                r += p[2];
                row[x].C[0] = above[x].C[0] + b;
                row[x].C[1] = above[x].C[1] + g;
                row[x].C[2] = above[x].C[2] + r;
            }
        } else {
            for (int32_t x = 0; x < Width; ++x, p += BytesPerPixel) {
                b += p[0];
                g += p[1];
                r += p[2];
                row[x] = TSums{{b, g, r}};
            }
        }
        above = row;
    }
}

void CheckSize(int64_t Width, int64_t Height)
{
    if (Width < 1 || Height < 1)
        throw EVialtroError("Empty image");
    if (Width * Height > MaxAreaSumPixels)
        throw EVialtroError("Image too large");
}

// The whole source pixels of footprints along one axis: footprint i starts
// at i * Step (16.16, from Origin) and holds pixels First[i] .. Last[i].
void Footprints(int32_t Origin, int32_t Size, int32_t Count, std::vector<int32_t>& First, std::vector<int32_t>& Last)
{
    const uint64_t step = (uint64_t(Size) << 16) / uint64_t(Count);
    const int64_t last = int64_t(Origin) + Size - 1;
    First.resize(size_t(Count));
    Last.resize(size_t(Count));
    uint64_t v = uint64_t(Origin) << 16;
    for (int32_t i = 0; i < Count; ++i) {
        const uint64_t next = v + step;
        int64_t c0 = int64_t((v + 65535) >> 16);
        int64_t c1 = std::min(int64_t((next - 1) >> 16), last);
        if (c1 < c0) {
            // No whole pixel: the one under the footprint's start.
            c0 = c1 = std::min(int64_t(v >> 16), last);
        }
        First[size_t(i)] = int32_t(c0);
        Last[size_t(i)] = int32_t(c1);
        v = next;
    }
}

// floor(Sum / N) as a multiplication: with M = ceil(2^64 / N) the high half
// of Sum * M is exact for every 32-bit Sum (N > 1).
struct TDivider {
    uint64_t N = 0, M = 0;
    void Set(uint64_t AN)
    {
        if (AN == N)
            return;
        N = AN;
        M = N > 1 ? ~uint64_t(0) / N + 1 : 0;
    }
    uint32_t Divide(uint32_t Sum) const
    {
        if (N <= 1)
            return Sum;
        return uint32_t((static_cast<unsigned __int128>(Sum) * M) >> 64);
    }
};

}  // namespace

void SurfaceToChannels(const polyra::vcTSurface& Surface, void* Table, int64_t TablePitch)
{
    if (Surface.BitsPerPixel != 32)
        throw EVialtroError("Unsupported pixel format");
    CheckSize(Surface.Width, Surface.Height);
    BuildTable<4>(Surface.PixelBuffer.Offset, Surface.PixelBuffer.Pitch, Surface.Width, Surface.Height, Table,
                  TablePitch);
}

void BitmapToChannels(const TBitmapPixels& Bitmap, void* Table, int64_t TablePitch)
{
    if (Bitmap.BitsPerPixel != 24 && Bitmap.BitsPerPixel != 32)
        throw EVialtroError("Unsupported pixel format");
    CheckSize(Bitmap.Width, Bitmap.Height);
    const int64_t pitch = Bitmap.Height < 2 ? 0 : Bitmap.Pitch;
    if (Bitmap.BitsPerPixel == 24)
        BuildTable<3>(Bitmap.ScanLine0, pitch, Bitmap.Width, Bitmap.Height, Table, TablePitch);
    else
        BuildTable<4>(Bitmap.ScanLine0, pitch, Bitmap.Width, Bitmap.Height, Table, TablePitch);
}

void ResampleChannelsToPixels(int32_t Left, int32_t Top, int32_t Width, int32_t Height, const void* Table,
                              int64_t TablePitch, int32_t DstWidth, int32_t DstHeight, uint8_t* Dst,
                              int64_t DstPitch)
{
    if (DstWidth < 1 || DstHeight < 1 || Width < 1 || Height < 1 || Left < 0 || Top < 0)
        return;
    std::vector<int32_t> c0, c1, r0, r1;
    Footprints(Left, Width, DstWidth, c0, c1);
    Footprints(Top, Height, DstHeight, r0, r1);
    TDivider divider;
    for (int32_t j = 0; j < DstHeight; ++j) {
        const int32_t top = r0[size_t(j)], bottom = r1[size_t(j)];
        const TSums* below = Row(Table, TablePitch, bottom);
        const TSums* above = top > 0 ? Row(Table, TablePitch, top - 1) : nullptr;
        const uint64_t rows = uint64_t(bottom - top + 1);
        uint8_t* out = Dst + j * DstPitch;
        for (int32_t i = 0; i < DstWidth; ++i, out += 4) {
            const int32_t left = c0[size_t(i)], right = c1[size_t(i)];
            divider.Set(rows * uint64_t(right - left + 1));
            for (int k = 0; k < 3; ++k) {
                uint32_t sum = below[right].C[k];
                if (above)
                    sum -= above[right].C[k];
                if (left > 0) {
                    sum -= below[left - 1].C[k];
                    if (above)
                        sum += above[left - 1].C[k];
                }
                out[k] = uint8_t(divider.Divide(sum));
            }
        }
    }
}

}  // namespace vialtro
