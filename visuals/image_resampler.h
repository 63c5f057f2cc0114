#pragma once
// A box-filter resampler that shrinks 24- and 32-bit images by averaging,
// for every destination pixel, exactly the source pixels its footprint
// covers. An area-sum table of the source's first three bytes per pixel is
// built once; any destination size is then read from it with four table
// reads per pixel and channel, whatever the shrink factor.
//
// Table: one row per source row, one 12-byte entry per source pixel (three
// unsigned 32-bit sums, for bytes 0, 1 and 2 of a pixel in memory order:
// blue, green, red for the engine's surfaces), rows TablePitch bytes apart;
// entry (x, y) sums the byte over every source pixel (x', y') with x' <= x
// and y' <= y. Byte 3 (alpha) is not summed. The sums stay below 2^32 for
// images up to 16 843 009 pixels; larger sources are refused. The caller
// owns the table memory: Height rows of at least Width * 12 bytes.
//
// Footprints tile the source from its left and top edges in steps of
// source size / destination size (16.16 fixed point); each source pixel
// counts in the one footprint that holds its left (top) edge. A footprint
// that holds no whole source pixel (a destination larger than the source)
// takes the source pixel under its start.
#include <cstdint>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

// The largest source the 32-bit sums hold (255 per pixel and channel).
constexpr int64_t MaxAreaSumPixels = 16843009;

// A view of a bitmap's pixels: ScanLine0 the first byte of row 0, Pitch the
// step from one row to the next (negative for bottom-up bitmaps, anything
// for a bitmap of one row).
struct TBitmapPixels {
    const uint8_t* ScanLine0 = nullptr;
    int64_t Pitch = 0;
    int32_t Width = 0, Height = 0;
    int32_t BitsPerPixel = 32;
};

// The table of a 32-bit surface (an 8-bit one raises EVialtroError
// "Unsupported pixel format").
void SurfaceToChannels(const polyra::vcTSurface& Surface, void* Table, int64_t TablePitch);
// The table of a 24-bit (3 bytes per pixel) or 32-bit bitmap; another depth
// raises EVialtroError "Unsupported pixel format" and writes nothing. So do
// an empty bitmap and one beyond MaxAreaSumPixels ("Image too large").
void BitmapToChannels(const TBitmapPixels& Bitmap, void* Table, int64_t TablePitch);
// Writes bytes 0, 1 and 2 of every pixel of the destination (4 bytes per
// pixel, rows DstPitch bytes apart) with the averages over the source
// rectangle (Left, Top, Width, Height) of the table; byte 3 is left as it
// was. Nothing is written for an empty destination or source rectangle.
void ResampleChannelsToPixels(int32_t Left, int32_t Top, int32_t Width, int32_t Height, const void* Table,
                              int64_t TablePitch, int32_t DstWidth, int32_t DstHeight, uint8_t* Dst,
                              int64_t DstPitch);

}  // namespace vialtro
