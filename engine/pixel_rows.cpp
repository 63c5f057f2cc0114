/*
 * Works on rectangular blocks of 32-bit pixels, or of bytes, given by a base address and a pitch
 * in bytes: filling, copying, gamma mapping, combining, blending, halving and blurring. Mapped
 * copies choose among several routines that give the same pixels; the path is picked from the
 * processor's features on first use and can be changed through vcSetMappingPath. The byte-table
 * routines refuse ramps they cannot represent before writing anything, so that the caller can
 * continue with the gathering routine. The combining functions take their row routine from
 * vcRasterFrame, which must be set up beforehand.
 */
#include "engine/pixel_rows.h"

#include "engine/raster_frame.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <immintrin.h>
#include <memory>

namespace polyra {

namespace {

// The table entries are already shifted into place, so three lookups and two ORs make the pixel.
// The alpha of P is not read; the result has whatever the entries hold in their top byte.
inline uint32_t Mapped(uint32_t P, const vcTGammaRamp32& T)
{
    return T.Red[(P >> 16) & 255] | T.Green[(P >> 8) & 255] | T.Blue[P & 255];
}

// The pitch counts bytes, not pixels. The product is taken in 64 bits, and a negative pitch walks
// upwards through memory.
inline uint32_t* PixelRow(uint8_t* Base, int64_t Pitch, int32_t Row) { return reinterpret_cast<uint32_t*>(Base + Row * Pitch); }

inline const uint32_t* PixelRow(const uint8_t* Base, int64_t Pitch, int32_t Row)
{
    return reinterpret_cast<const uint32_t*>(Base + Row * Pitch);
}

}  // namespace

const vcTGammaRamp32& vcIdentityGammaRamp32()
{
    // Built on the first call and shared afterwards; the language guards the initialisation
    // against concurrent first calls. Mapping through this ramp is not a plain copy, because it
    // clears the alpha: 0xFF123456 becomes 0x00123456.
    static const vcTGammaRamp32 ramp = [] {
        vcTGammaRamp32 r;
        for (uint32_t i = 0; i < 256; ++i) {
            r.Red[i] = i << 16;
            r.Green[i] = i << 8;
            r.Blue[i] = i;
        }
        return r;
    }();
    return ramp;
}

void vcFillPixelRows(uint32_t Value, int32_t Width, int32_t Rows, uint8_t* Destination, int64_t Pitch)
{
    if (Width <= 0)
        return;
    // Four pixels a store: the compiler leaves the plain fill a pixel at a
    // time, and a whole surface cleared each frame is two million of them.
    const __m128i four = _mm_set1_epi32(static_cast<int>(Value));
    for (int32_t y = 0; y < Rows; ++y) {
        uint32_t* d = PixelRow(Destination, Pitch, y);
        int32_t x = 0;
        // A width of 23 takes one step of 16, one of 4 and three single pixels. Bytes between
        // Width and the pitch are left alone.
        for (; x + 16 <= Width; x += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), four);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), four);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 8), four);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 12), four);
        }
        for (; x + 4 <= Width; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), four);
        for (; x < Width; ++x)
            d[x] = Value;
    }
}

void vcCopyByteRows(int32_t WidthInBytes, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                    uint8_t* Destination, int64_t DestinationPitch)
{
    // A negative width must stop here, as the cast to size_t below would make it enormous.
    if (WidthInBytes <= 0)
        return;
    // memmove lets a row overlap its own target, but the rows go from 0 up. For blocks sharing
    // memory this order decides which source rows are read before they are overwritten.
    for (int32_t y = 0; y < Rows; ++y)
        std::memmove(Destination + y * DestinationPitch, Source + y * SourcePitch, static_cast<size_t>(WidthInBytes));
}

void vcCopyPixelRows(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch, uint8_t* Destination,
                     int64_t DestinationPitch)
{
    // The byte width is computed in 32 bits, so Width has to stay below 2^29.
    if (Width > 0)
        vcCopyByteRows(Width * 4, Rows, Source, SourcePitch, Destination, DestinationPitch);
}

namespace {

void CopyRowMappedPlain(int32_t Width, const uint32_t* S, uint32_t* D, const vcTGammaRamp32& Table)
{
    int32_t x = 0;
    for (; x + 4 <= Width; x += 4) {
        // All four pixels are read before the first is written, so mapping a row onto itself
        // works.
        const uint32_t a = S[x], b = S[x + 1], c = S[x + 2], d = S[x + 3];
        D[x] = Mapped(a, Table);
        D[x + 1] = Mapped(b, Table);
        D[x + 2] = Mapped(c, Table);
        D[x + 3] = Mapped(d, Table);
    }
    for (; x < Width; ++x)
        D[x] = Mapped(S[x], Table);
}

// Large blocks look each pixel up in two tables of 65536 entries made from
// the ramp: one indexed by the pixel's low 16 bits (green and blue), one by
// its high 16 bits (alpha and red), so two loads a pixel instead of three
// and no byte picking. They are made again whenever the ramp differs from
// the one they were made of; that costs far more than mapping a small
// block, so small blocks keep to the ramp's own tables.
constexpr int64_t WideTablePixels = 4096;

struct TWideTables {
    // A full copy of the ramp, compared by content; a pointer would not notice a ramp edited in
    // place. It means something only once Entries is allocated.
    vcTGammaRamp32 From;
    std::unique_ptr<uint32_t[]> Entries;  // 65536 by the low half, then 65536 by the high half
};

const uint32_t* WideTables(const vcTGammaRamp32& Table)
{
    // One set of tables per thread, so no lock is needed. The initial-exec model reaches the
    // variable at an offset from the thread pointer without a call to the loader's lookup
    // function.
    [[gnu::tls_model("initial-exec")]] thread_local TWideTables wide;
    // The pointer returned stays valid for the life of the thread, but its contents change when
    // the same thread asks for another ramp.
    if (wide.Entries && std::memcmp(&wide.From, &Table, sizeof Table) == 0)
        return wide.Entries.get();
    if (!wide.Entries)
        wide.Entries = std::make_unique<uint32_t[]>(2 * 65536);
    uint32_t* low = wide.Entries.get();
    uint32_t* high = low + 65536;
    for (uint32_t i = 0; i < 65536; ++i) {
        // For the pixel 0x80402010 the low index is 0x2010, which picks Green[0x20] and
        // Blue[0x10]. The high index is 0x8040, which picks Red[0x40]; the alpha part of the index
        // is ignored, so the red table simply repeats 256 times.
        low[i] = Table.Green[i >> 8] | Table.Blue[i & 255];
        high[i] = Table.Red[i & 255];
    }
    // Recorded after the tables are complete, so that a match with From always means finished
    // entries.
    wide.From = Table;
    return low;
}

void CopyRowsMappedWide(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                        uint8_t* Destination, int64_t DestinationPitch, const vcTGammaRamp32& Table)
{
    const uint32_t* low = WideTables(Table);
    const uint32_t* high = low + 65536;
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* s = PixelRow(Source, SourcePitch, y);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        int32_t x = 0;
        for (; x + 4 <= Width; x += 4) {
            const uint32_t a = s[x], b = s[x + 1], c = s[x + 2], e = s[x + 3];
            // The two halves of a pixel index separate tables, and the OR joins red from one with
            // green and blue from the other.
            d[x] = low[a & 0xFFFF] | high[a >> 16];
            d[x + 1] = low[b & 0xFFFF] | high[b >> 16];
            d[x + 2] = low[c & 0xFFFF] | high[c >> 16];
            d[x + 3] = low[e & 0xFFFF] | high[e >> 16];
        }
        for (; x < Width; ++x)
            d[x] = low[s[x] & 0xFFFF] | high[s[x] >> 16];
    }
}

// Eight pixels at a time, each table entry fetched by a gather.
__attribute__((target("avx2"))) void CopyRowsMappedAVX2(int32_t Width, int32_t Rows, const uint8_t* Source,
                                                        int64_t SourcePitch, uint8_t* Destination,
                                                        int64_t DestinationPitch, const vcTGammaRamp32& Table)
{
    // The target attribute allows AVX2 instructions in this function alone, so it may be called
    // only where the processor has them. The choice of path takes care of that.
    const __m256i byte = _mm256_set1_epi32(255);
    const int* red = reinterpret_cast<const int*>(Table.Red);
    const int* green = reinterpret_cast<const int*>(Table.Green);
    const int* blue = reinterpret_cast<const int*>(Table.Blue);
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* s = PixelRow(Source, SourcePitch, y);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        int32_t x = 0;
        for (; x + 8 <= Width; x += 8) {
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            // The scale of 4 turns an index into a byte offset, since the entries are 32 bits
            // wide. The entries arrive shifted into place, so a ramp with bits outside its
            // channels works here as well.
            const __m256i r = _mm256_i32gather_epi32(red, _mm256_and_si256(_mm256_srli_epi32(p, 16), byte), 4);
            const __m256i g = _mm256_i32gather_epi32(green, _mm256_and_si256(_mm256_srli_epi32(p, 8), byte), 4);
            const __m256i b = _mm256_i32gather_epi32(blue, _mm256_and_si256(p, byte), 4);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_or_si256(_mm256_or_si256(r, g), b));
        }
        // The last 0 to 7 pixels; a full load here would reach past the end of the row.
        CopyRowMappedPlain(Width - x, s + x, d + x, Table);
    }
}

// Per-function targets, so that the rest of the code stays free of these instructions. A function
// so marked may run only after the matching processor check, and its helpers must not ask for more
// than it does if they are to be inlined.
#define VIALTRO_AVX512BW __attribute__((target("avx512f,avx512bw")))
#define VIALTRO_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// The 256 bytes of one channel's table as four registers.
struct TByteTable {
    // Part[k] holds the entries 64 * k to 64 * k + 63.
    __m512i Part[4];
};

// Each of the 64 bytes of Index looked up in the table.
VIALTRO_VBMI inline __m512i LookUpBytes(const TByteTable& T, __m512i Index)
{
    // The permute uses the low 7 bits of an index byte and ignores the top one, so both halves of
    // the table are looked up and the right one is chosen afterwards. Index 200 has the low bits
    // 72, which is byte 8 of Part[3], entry 192 + 8.
    const __m512i low = _mm512_permutex2var_epi8(T.Part[0], Index, T.Part[1]);
    const __m512i high = _mm512_permutex2var_epi8(T.Part[2], Index, T.Part[3]);
    // The top bit of each index byte forms the mask: set means an entry from 128 up, taken from
    // the second half.
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(Index), low, high);
}

// The channel's bytes when every entry holds only its channel's byte (at
// Shift); false otherwise.
VIALTRO_AVX512BW bool ChannelBytes(const uint32_t* Entries, int Shift, uint8_t* Bytes)
{
    const __m512i others = _mm512_set1_epi32(~(255 << Shift));
    const __m128i shift = _mm_cvtsi32_si128(Shift);
    for (int i = 0; i < 256; i += 16) {
        const __m512i e = _mm512_loadu_si512(Entries + i);
        // One stray bit in any entry rejects the ramp, because a byte table could not carry it.
        // For red, 0x00400000 passes and becomes 0x40, while 0x00400001 fails. Alpha bits count as
        // stray too, which is why the byte routines may write an alpha of 0.
        if (_mm512_test_epi32_mask(e, others))
            return false;
        // Shifts the channel down to the lowest byte and narrows sixteen entries to sixteen bytes.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Bytes + i),
                         _mm512_maskz_cvtepi32_epi8(0xFFFF, _mm512_maskz_srl_epi32(0xFFFF, e, shift)));
    }
    return true;
}

VIALTRO_AVX512BW TByteTable ByteTable(const uint8_t* Bytes)
{
    TByteTable t;
    for (int k = 0; k < 4; ++k)
        t.Part[k] = _mm512_loadu_si512(Bytes + 64 * k);
    return t;
}

// The byte tables of a ramp whose entries each hold only their channel's
// byte; false for any other.
struct TChannelTables {
    TByteTable Red, Green, Blue;
    bool Alike;  // one table for all three channels
};

VIALTRO_AVX512BW bool ChannelTables(const vcTGammaRamp32& Table, TChannelTables& T)
{
    // T is filled only after the three channels have passed, so the caller must not use it when
    // the result is false.
    uint8_t bytes[3][256];
    if (!ChannelBytes(Table.Red, 16, bytes[0]) || !ChannelBytes(Table.Green, 8, bytes[1]) ||
        !ChannelBytes(Table.Blue, 0, bytes[2]))
        return false;
    T.Red = ByteTable(bytes[0]);
    T.Green = ByteTable(bytes[1]);
    T.Blue = ByteTable(bytes[2]);
    // Compared after the shift has been removed, so equal curves match although their ramp entries
    // sit at different bit positions.
    T.Alike = std::memcmp(bytes[0], bytes[1], 256) == 0 && std::memcmp(bytes[0], bytes[2], 256) == 0;
    return true;
}

// One mask bit per byte of a register. Blue is the lowest byte of a pixel, then green, then red;
// the fourth bit of each group is in none of the masks, which leaves the alpha byte 0.
constexpr __mmask64 BlueBytes = 0x1111111111111111ull, GreenBytes = BlueBytes << 1, RedBytes = BlueBytes << 2;

// Sixteen pixels, each byte from its channel's table, the alpha byte 0.
VIALTRO_VBMI inline __m512i MapSixteen(__m512i P, const TByteTable& Red, const TByteTable& Green,
                                       const TByteTable& Blue)
{
    // Each table is applied to all 64 bytes and the mask keeps the ones of its channel. The
    // zeroing move for blue comes first, as it clears the alpha bytes that the later blends pass
    // through.
    __m512i out = _mm512_maskz_mov_epi8(BlueBytes, LookUpBytes(Blue, P));
    out = _mm512_mask_blend_epi8(GreenBytes, out, LookUpBytes(Green, P));
    return _mm512_mask_blend_epi8(RedBytes, out, LookUpBytes(Red, P));
}

// Sixteen pixels whose three channels share one table (one gamma for all).
VIALTRO_VBMI inline __m512i MapSixteenAlike(__m512i P, const TByteTable& Table)
{
    return _mm512_maskz_mov_epi8(BlueBytes | GreenBytes | RedBytes, LookUpBytes(Table, P));
}

// Sixteen pixels at a time, every byte looked up in its channel's byte
// table by byte permutes (once for all channels when their tables are
// equal); tables whose entries reach into other channels go the gathering
// way.
VIALTRO_VBMI bool CopyRowsMappedVBMI(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                                     uint8_t* Destination, int64_t DestinationPitch, const vcTGammaRamp32& Table)
{
    TChannelTables t;
    // Fails before a single pixel is written, so the caller can start over with another routine.
    if (!ChannelTables(Table, t))
        return false;
    const TByteTable &red = t.Red, &green = t.Green, &blue = t.Blue;
    const bool alike = t.Alike;
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* s = PixelRow(Source, SourcePitch, y);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        int32_t x = 0;
        // Four registers a step, so that their permutes overlap.
        if (alike) {
            // With one shared table a register needs a single lookup instead of three.
            for (; x + 64 <= Width; x += 64) {
                const __m512i a = _mm512_loadu_si512(s + x), b = _mm512_loadu_si512(s + x + 16);
                const __m512i c = _mm512_loadu_si512(s + x + 32), e = _mm512_loadu_si512(s + x + 48);
                _mm512_storeu_si512(d + x, MapSixteenAlike(a, red));
                _mm512_storeu_si512(d + x + 16, MapSixteenAlike(b, red));
                _mm512_storeu_si512(d + x + 32, MapSixteenAlike(c, red));
                _mm512_storeu_si512(d + x + 48, MapSixteenAlike(e, red));
            }
            for (; x + 16 <= Width; x += 16)
                _mm512_storeu_si512(d + x, MapSixteenAlike(_mm512_loadu_si512(s + x), red));
        } else {
            for (; x + 32 <= Width; x += 32) {
                const __m512i a = _mm512_loadu_si512(s + x), b = _mm512_loadu_si512(s + x + 16);
                _mm512_storeu_si512(d + x, MapSixteen(a, red, green, blue));
                _mm512_storeu_si512(d + x + 16, MapSixteen(b, red, green, blue));
            }
            for (; x + 16 <= Width; x += 16)
                _mm512_storeu_si512(d + x, MapSixteen(_mm512_loadu_si512(s + x), red, green, blue));
        }
        if (x < Width) {
            // One bit per remaining pixel, 1 to 15 of them: with 5 left the mask is 0x1F.
            const __mmask16 rest = static_cast<__mmask16>((1u << (Width - x)) - 1);
            // Masked loads and stores do not touch the elements left out, so nothing past the row
            // is read or written. The three-table form also serves equal tables, where it gives
            // the same pixels.
            _mm512_mask_storeu_epi32(d + x, rest,
                                     MapSixteen(_mm512_maskz_loadu_epi32(rest, s + x), red, green, blue));
        }
    }
    return true;
}

// Processors with AVX-512 but without byte permutes look the bytes up by
// word permutes: a table's 256 bytes are 128 words in four registers; a
// byte's word is its index halved, its half the index's lowest bit.

// The byte at the index in the low byte of each word (its high byte 0), in
// the low byte of the word.
VIALTRO_AVX512BW inline __m512i LookUpWordBytes(const TByteTable& T, __m512i Index)
{
    // Index 203 halves to word 101. The permute uses its low 6 bits, 37, which is word 5 of
    // Part[3] and holds the entries 202 and 203.
    const __m512i word = _mm512_srli_epi16(Index, 1);
    const __m512i low = _mm512_permutex2var_epi16(T.Part[0], word, T.Part[1]);
    const __m512i high = _mm512_permutex2var_epi16(T.Part[2], word, T.Part[3]);
    // Bit 7 of the index, lost to the permute, decides between the two halves of the table.
    const __m512i both = _mm512_mask_blend_epi16(_mm512_test_epi16_mask(Index, _mm512_set1_epi16(0x80)), low, high);
    // An odd index wants the upper byte of its word, so the shift is 8 for odd and 0 for even
    // indices. For 203 it is 8, which brings entry 203 down; the mask then removes any neighbour
    // left above.
    const __m512i half = _mm512_slli_epi16(_mm512_and_si512(Index, _mm512_set1_epi16(1)), 3);
    return _mm512_and_si512(_mm512_srlv_epi16(both, half), _mm512_set1_epi16(0xFF));
}

// Sixteen pixels: the low byte of each pixel's low word is blue, of its high
// word red; the high byte of the low word is green. The alpha byte is 0.
VIALTRO_AVX512BW inline __m512i MapSixteenByWords(__m512i P, const TByteTable& Red, const TByteTable& Green,
                                                  const TByteTable& Blue)
{
    const __m512i lowBytes = _mm512_and_si512(P, _mm512_set1_epi16(0xFF));
    // The mask 0xAAAAAAAA picks the odd words, the upper halves of the pixels, where the low byte
    // is red. The even words keep the blue lookup.
    const __m512i blueRed = _mm512_mask_blend_epi16(0xAAAAAAAAu, LookUpWordBytes(Blue, lowBytes),
                                                    LookUpWordBytes(Red, lowBytes));
    // The shift also brings the alpha byte down in the upper words, and it goes through the green
    // table needlessly; the final mask clears the result.
    const __m512i green = LookUpWordBytes(Green, _mm512_srli_epi16(P, 8));
    return _mm512_and_si512(_mm512_or_si512(blueRed, _mm512_slli_epi16(green, 8)), _mm512_set1_epi32(0x00FFFFFF));
}

// The same when the three channels share one table.
VIALTRO_AVX512BW inline __m512i MapSixteenAlikeByWords(__m512i P, const TByteTable& Table)
{
    // Two lookups cover all bytes here, where separate tables need three: one for the even bytes
    // and one for the odd ones. The alpha is mapped along and then cleared.
    const __m512i low = LookUpWordBytes(Table, _mm512_and_si512(P, _mm512_set1_epi16(0xFF)));
    const __m512i high = LookUpWordBytes(Table, _mm512_srli_epi16(P, 8));
    return _mm512_and_si512(_mm512_or_si512(low, _mm512_slli_epi16(high, 8)), _mm512_set1_epi32(0x00FFFFFF));
}

// As CopyRowsMappedVBMI, by word permutes.
VIALTRO_AVX512BW bool CopyRowsMappedWords(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                                          uint8_t* Destination, int64_t DestinationPitch,
                                          const vcTGammaRamp32& Table)
{
    TChannelTables t;
    // As in the byte-permute version, nothing has been written when this returns false.
    if (!ChannelTables(Table, t))
        return false;
    const TByteTable &red = t.Red, &green = t.Green, &blue = t.Blue;
    const bool alike = t.Alike;
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* s = PixelRow(Source, SourcePitch, y);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        int32_t x = 0;
        if (alike) {
            for (; x + 32 <= Width; x += 32) {
                const __m512i a = _mm512_loadu_si512(s + x), b = _mm512_loadu_si512(s + x + 16);
                _mm512_storeu_si512(d + x, MapSixteenAlikeByWords(a, red));
                _mm512_storeu_si512(d + x + 16, MapSixteenAlikeByWords(b, red));
            }
        }
        // Also takes the 16 to 31 pixels an alike row may have left over; with equal tables both
        // forms agree.
        for (; x + 16 <= Width; x += 16)
            _mm512_storeu_si512(d + x, MapSixteenByWords(_mm512_loadu_si512(s + x), red, green, blue));
        if (x < Width) {
            const __mmask16 rest = static_cast<__mmask16>((1u << (Width - x)) - 1);
            _mm512_mask_storeu_epi32(d + x, rest,
                                     MapSixteenByWords(_mm512_maskz_loadu_epi32(rest, s + x), red, green, blue));
        }
    }
    return true;
}

bool HasAVX512BW() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"); }

vcTMappingPath BestMappingPath()
{
    // Feature queries depend on this having run, which is not certain when the first call comes
    // from a static constructor.
    __builtin_cpu_init();
    // Tried from the most capable path down. Byte permutes alone are not enough, since the routine
    // also uses the AVX-512F and AVX-512BW instructions.
    if (HasAVX512BW() && __builtin_cpu_supports("avx512vbmi"))
        return vcTMappingPath::AVX512VBMI;
    if (HasAVX512BW())
        return vcTMappingPath::AVX512BW;
    // AMD's gathers are slower than plain lookups (measured on Zen 4).
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_is("intel"))
        return vcTMappingPath::AVX2;
    return vcTMappingPath::Plain;
}

vcTMappingPath& ChosenMappingPath()
{
    // Detection runs once, on first use. The reference is handed out so that vcSetMappingPath can
    // replace the value; that later assignment is a plain store without a lock.
    static vcTMappingPath path = BestMappingPath();
    return path;
}

}  // namespace

vcTMappingPath vcMappingPath() { return ChosenMappingPath(); }

// Returns the path actually taken, which may differ from the one asked for when the processor
// lacks it.
vcTMappingPath vcSetMappingPath(vcTMappingPath Path)
{
    __builtin_cpu_init();
    // Asks for support only, not for the maker, so AVX2 can be forced on processors where the
    // automatic choice would prefer plain lookups.
    if (Path == vcTMappingPath::AVX2 && !__builtin_cpu_supports("avx2"))
        Path = vcTMappingPath::Plain;
    // The best path is then one without AVX-512, because the automatic choice makes the same test
    // first.
    if (Path == vcTMappingPath::AVX512BW && !HasAVX512BW())
        Path = BestMappingPath();
    // Comparing with the best path covers the three features at once; the replacement can still be
    // the word-permute path.
    if (Path == vcTMappingPath::AVX512VBMI && BestMappingPath() != vcTMappingPath::AVX512VBMI)
        Path = BestMappingPath();
    ChosenMappingPath() = Path;
    return ChosenMappingPath();
}

void vcCopyPixelRowsMapped(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                           uint8_t* Destination, int64_t DestinationPitch, const vcTGammaRamp32& Table)
{
    // The row routines count on a positive width, and an empty block should not cause byte tables
    // to be made.
    if (Width <= 0 || Rows <= 0)
        return;
    switch (ChosenMappingPath()) {
    case vcTMappingPath::AVX512VBMI:
        if (CopyRowsMappedVBMI(Width, Rows, Source, SourcePitch, Destination, DestinationPitch, Table))
            return;
        // The ramp has bits outside its channels. Any processor with AVX-512F also has AVX2, so
        // the gathering routine can run here.
        CopyRowsMappedAVX2(Width, Rows, Source, SourcePitch, Destination, DestinationPitch, Table);
        return;
    case vcTMappingPath::AVX512BW:
        if (CopyRowsMappedWords(Width, Rows, Source, SourcePitch, Destination, DestinationPitch, Table))
            return;
        // Reached for the same kind of ramp, with the same guarantee that AVX2 is present.
        [[fallthrough]];
    case vcTMappingPath::AVX2:
        CopyRowsMappedAVX2(Width, Rows, Source, SourcePitch, Destination, DestinationPitch, Table);
        return;
    case vcTMappingPath::Plain:
        break;
    }
    // The product is taken in 64 bits so that large sizes cannot overflow. A block of 64 by 64 has
    // exactly 4096 pixels and already uses the wide tables; 64 by 63 does not.
    if (int64_t(Width) * Rows >= WideTablePixels) {
        CopyRowsMappedWide(Width, Rows, Source, SourcePitch, Destination, DestinationPitch, Table);
        return;
    }
    for (int32_t y = 0; y < Rows; ++y)
        CopyRowMappedPlain(Width, PixelRow(Source, SourcePitch, y), PixelRow(Destination, DestinationPitch, y),
                           Table);
}

void vcCombinePixelRows(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                        uint8_t* Destination, int64_t DestinationPitch)
{
    if (Width <= 0)
        return;
    // Fetched once, so the whole block goes through the same operation. The routine receives a
    // positive count, but Rows of 0 or less calls it not at all.
    vcTSurfaceRowCombiner combine = vcRasterFrame.SurfaceCombinerRow;
    for (int32_t y = 0; y < Rows; ++y)
        combine(PixelRow(Destination, DestinationPitch, y), PixelRow(Source, SourcePitch, y), Width);
}

void vcCombinePixelRowsMapped(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                              uint8_t* Destination, int64_t DestinationPitch, const vcTGammaRamp32& Table)
{
    if (Width <= 0)
        return;
    vcTSurfaceRowCombiner combine = vcRasterFrame.SurfaceCombinerRow;
    constexpr int32_t chunk = 256;
    // Mapped pixels go through this buffer because the source must stay unchanged. A width of 600
    // is handled as 256, 256 and 88 pixels; splitting a row does not alter the outcome, as the
    // combiners treat pixels independently.
    uint32_t mapped[chunk];
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* s = PixelRow(Source, SourcePitch, y);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        for (int32_t x = 0; x < Width; x += chunk) {
            int32_t n = std::min(chunk, Width - x);
            // The combiner sees the alpha that the ramp entries supply, not that of the source
            // pixel.
            for (int32_t i = 0; i < n; ++i)
                mapped[i] = Mapped(s[x + i], Table);
            combine(d + x, mapped, n);
        }
    }
}

// Moves the destination towards the source by Weight / 256 in all four channels, alpha included.
// Weight 0 leaves the destination as it is and 256 gives the source exactly. The weight is the
// same for the whole block and the alphas play no part in it.
void vcBlendPixelRows(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                      uint8_t* Destination, int64_t DestinationPitch, int32_t Weight)
{
    if (Width <= 0)
        return;
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(Weight));
    const __m128i low = _mm_set1_epi16(0xFF);
    // The 16-bit product keeps bits 8..15 of (S - D) * W, which is all the
    // sum modulo 256 needs.
    auto half = [&](__m128i s, __m128i d) {
        __m128i p = _mm_mullo_epi16(_mm_sub_epi16(s, d), w);
        // The mask brings the sum back to 0..255 before the saturating pack, which would otherwise
        // clamp lanes that look negative or too large.
        return _mm_and_si128(_mm_add_epi16(d, _mm_srai_epi16(p, 8)), low);
    };
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* s = PixelRow(Source, SourcePitch, y);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        int32_t x = 0;
        for (; x + 4 <= Width; x += 4) {
            __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
            __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
        }
        for (; x < Width; ++x) {
            uint32_t sp = s[x], dp = d[x], r = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                int32_t sc = (sp >> shift) & 255, dc = (dp >> shift) & 255;
                // The shift rounds down for negative differences too, matching the SSE2 step: from
                // 201 towards 100 at weight 128, -12928 >> 8 is -51, giving 150.
                r |= static_cast<uint32_t>((dc + (((sc - dc) * Weight) >> 8)) & 255) << shift;
            }
            d[x] = r;
        }
    }
}

void vcMapPixelRows(int32_t Width, int32_t Rows, uint8_t* Buffer, int64_t Pitch, const vcTGammaRamp32& Table)
{
    for (int32_t y = 0; y < Rows; ++y) {
        uint32_t* p = PixelRow(Buffer, Pitch, y);
        for (int32_t x = 0; x < Width; ++x)
            p[x] = (p[x] & 0xFF000000u) | Mapped(p[x], Table);
    }
}

// Width and Rows are the size of the result; the source must hold twice as many columns and rows.
// Averages are cut, not rounded: 10, 11, 11 and 11 add up to 43 and give 10.
void vcReduceByteRows2x2(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                         uint8_t* Destination, int64_t DestinationPitch)
{
    for (int32_t y = 0; y < Rows; ++y) {
        const uint8_t* a = Source + 2 * y * SourcePitch;
        const uint8_t* b = a + SourcePitch;
        uint8_t* d = Destination + y * DestinationPitch;
        for (int32_t x = 0; x < Width; ++x)
            d[x] = static_cast<uint8_t>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1]) >> 2);
    }
}

void vcReducePixelRows2x2(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                          uint8_t* Destination, int64_t DestinationPitch)
{
    const __m128i zero = _mm_setzero_si128();
    // Two output pixels from four source pixels of each row, in 16-bit lanes.
    auto pair = [&](const uint32_t* A, const uint32_t* B) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B));
        // Adds the two rows first, so lo holds the sums of columns 0 and 1 and hi those of columns
        // 2 and 3.
        __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        // Regroups the columns to add 0 to 1 and 2 to 3. The largest sum is 4 * 255 = 1020, far
        // within a lane, and after the shift no value exceeds 255, so the packing below clamps
        // nothing.
        __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
        return _mm_srli_epi16(sum, 2);
    };
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* a = PixelRow(Source, SourcePitch, 2 * y);
        const uint32_t* b = PixelRow(Source, SourcePitch, 2 * y + 1);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        int32_t x = 0;
        // Four result pixels take eight source pixels from each of the two rows.
        for (; x + 4 <= Width; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                             _mm_packus_epi16(pair(a + 2 * x, b + 2 * x), pair(a + 2 * x + 4, b + 2 * x + 4)));
        for (; x < Width; ++x) {
            // The same sum and cut for the last 1 to 3 pixels, so the result does not depend on
            // where the SSE2 part stops.
            uint32_t p0 = a[2 * x], p1 = a[2 * x + 1], p2 = b[2 * x], p3 = b[2 * x + 1], r = 0;
            for (int shift = 0; shift < 32; shift += 8)
                r |= ((((p0 >> shift) & 255) + ((p1 >> shift) & 255) + ((p2 >> shift) & 255) +
                       ((p3 >> shift) & 255)) >> 2) << shift;
            d[x] = r;
        }
    }
}

void vcBlurPixelRows3x3(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                        uint8_t* Destination, int64_t DestinationPitch)
{
    // Starts at 1 and stops one short of the end because the window needs a neighbour on every
    // side. The border of the destination is not written, and a block under 3 pixels wide or high
    // is left untouched. Source and Destination should be separate, since row y is read again for
    // row y + 1.
    for (int32_t y = 1; y + 1 < Rows; ++y) {
        const uint32_t* rows[3] = {PixelRow(Source, SourcePitch, y - 1), PixelRow(Source, SourcePitch, y),
                                   PixelRow(Source, SourcePitch, y + 1)};
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        for (int32_t x = 1; x + 1 < Width; ++x) {
            uint32_t r = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 0;
                for (const uint32_t* row : rows)
                    sum += ((row[x - 1] >> shift) & 255) + ((row[x] >> shift) & 255) + ((row[x + 1] >> shift) & 255);
                // Multiplying and shifting stands in for a division by nine. Nine bytes of 255 add
                // up to 2295, and 2295 * 7282 >> 16 is 255, so a plain white area stays white.
                r |= std::min<uint32_t>((sum * 7282) >> 16, 255) << shift;
            }
            d[x] = r;
        }
    }
}

// Here the window has the pixel at its top left corner and reaches right and down, so the source
// needs N - 1 more columns and rows than Width and Rows. Pixels already written are not read
// again, so with equal pitches the blur can run in place.
void vcBlurPixelRowsNxN(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                        uint8_t* Destination, int64_t DestinationPitch, int32_t N, int32_t Factor)
{
    // The factor is used as a signed 16-bit fraction of 65536. For an average it is about 65536 /
    // (N * N): with N = 2 that is 16384, and four bytes of 255 give 1020 * 16384 >> 16 = 255.
    const int32_t f = static_cast<int16_t>(Factor);
    for (int32_t y = 0; y < Rows; ++y) {
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        for (int32_t x = 0; x < Width; ++x) {
            int32_t sums[4] = {0, 0, 0, 0};
            for (int32_t j = 0; j < N; ++j) {
                const uint32_t* s = PixelRow(Source, SourcePitch, y + j) + x;
                for (int32_t i = 0; i < N; ++i)
                    for (int c = 0; c < 4; ++c)
                        sums[c] += (s[i] >> (8 * c)) & 255;
            }
            uint32_t r = 0;
            for (int c = 0; c < 4; ++c) {
                // The sum is taken as signed 16 bits as well. Up to N = 11 the largest sum, 255 *
                // 121 = 30855, fits. The clamp catches what a large or negative factor produces,
                // so one channel cannot spill into the next.
                const int32_t v = (static_cast<int16_t>(sums[c]) * f) >> 16;
                r |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << (8 * c);
            }
            d[x] = r;
        }
    }
}

}  // namespace polyra
