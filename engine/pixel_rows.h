#pragma once
// Row routines over rectangular blocks of pixels, each block given as a start
// address and a pitch (bytes from one row to the next) per buffer; the
// callers clip the rectangles and compute the addresses. Pixels are 32-bit
// packed colours unless a routine says bytes. No routine makes a call per
// pixel except the combining ones, which hand each row to the current
// surface combiner's row form.
#include <cstdint>

namespace polyra {

// The three-part lookup table of pixel mapping (software gamma): Red is
// indexed by the red byte, Green by the green byte, Blue by the blue byte,
// each entry already in its channel's place; a mapped pixel is the OR of its
// three entries, so its alpha comes from the table (0 in a gamma ramp).
struct vcTGammaRamp32 {
    uint32_t Red[256];
    uint32_t Green[256];
    uint32_t Blue[256];
};

// The ramp that maps every channel to itself (alpha 0).
const vcTGammaRamp32& vcIdentityGammaRamp32();

void vcFillPixelRows(uint32_t Value, int32_t Width, int32_t Rows, uint8_t* Destination, int64_t Pitch);
void vcCopyByteRows(int32_t WidthInBytes, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                    uint8_t* Destination, int64_t DestinationPitch);
void vcCopyPixelRows(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch, uint8_t* Destination,
                     int64_t DestinationPitch);
// The instruction sets the mapped copy uses, chosen once from the
// processor: for tables whose entries each hold only their channel's byte,
// byte permutes (AVX-512 VBMI) or, without them, word permutes (AVX-512
// BW); else gathers (AVX2, on Intel processors: on AMD's they are slower
// than lookups), else lookups: in the ramp's three tables for small blocks,
// and for large ones in two tables of 65536 entries made from it (by a
// pixel's low and high 16 bits). Every way gives the same pixels.
// Setting a path (tests, benchmarks) keeps it within what the processor can
// run and returns the one in force.
enum class vcTMappingPath { Plain, AVX2, AVX512VBMI, AVX512BW };
vcTMappingPath vcMappingPath();
vcTMappingPath vcSetMappingPath(vcTMappingPath Path);
// Destination pixel = the mapped source pixel (the source alpha is not kept).
void vcCopyPixelRowsMapped(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                           uint8_t* Destination, int64_t DestinationPitch, const vcTGammaRamp32& Table);
// The current surface combiner writes each source pixel, as colour, into
// the destination pixel.
void vcCombinePixelRows(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                        uint8_t* Destination, int64_t DestinationPitch);
void vcCombinePixelRowsMapped(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                              uint8_t* Destination, int64_t DestinationPitch, const vcTGammaRamp32& Table);
// Per channel D + (((S - D) * Weight) >> 8), the shift rounding toward minus
// infinity; Weight 0..256 (0 leaves the destination, 256 copies the source).
void vcBlendPixelRows(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                      uint8_t* Destination, int64_t DestinationPitch, int32_t Weight);

// In place: pixel = (pixel and $FF000000) or the mapped pixel (alpha kept).
void vcMapPixelRows(int32_t Width, int32_t Rows, uint8_t* Buffer, int64_t Pitch, const vcTGammaRamp32& Table);
// Halving: each output byte (8-bit) or channel (32-bit) is the sum of its
// 2 x 2 source bytes or channels shifted right by 2. The source block is
// twice the output block in both directions.
void vcReduceByteRows2x2(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                         uint8_t* Destination, int64_t DestinationPitch);
void vcReducePixelRows2x2(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                          uint8_t* Destination, int64_t DestinationPitch);
// Every pixel not on the block's border becomes, per channel, the sum of the
// 3 x 3 source pixels around it times 7282 shifted right by 16; the border
// rows and columns of the destination are not written.
void vcBlurPixelRows3x3(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                        uint8_t* Destination, int64_t DestinationPitch);
// Every destination pixel (x, y) becomes, per channel, the sum of the N x N
// source pixels from (x, y) to (x + N - 1, y + N - 1) times Factor (a
// signed 16-bit value, ceil(65536 / N^2) for a mean) keeping the high 16
// bits, limited to 0..255. The source block is N - 1 pixels wider and
// taller than the destination block; N from 2 to 11 keeps the sums in 16 bits.
void vcBlurPixelRowsNxN(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                        uint8_t* Destination, int64_t DestinationPitch, int32_t N, int32_t Factor);

}  // namespace polyra
