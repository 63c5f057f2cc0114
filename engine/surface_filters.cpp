// The filters of vcTSurface: channel operations, thresholds, gamma, grey,
// premultiplied alpha, combining, blurs, gradients, resampling and the
// mip-map chain.
#include "engine/surface.h"

#include "engine/color_scale.h"
#include "engine/colors.h"
#include "engine/immediate_2d.h"
#include "engine/pixel_rows.h"
#include "engine/polyra_exception.h"
#include "engine/rounding.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/utils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace polyra {

// Eight segments of 256 steps share their end points, which makes 8 * 256 + 1 = 2049 entries.
// Entry 256 * s ends segment s - 1 and starts segment s.
vcTColorRampEntry vcColorRamp[2049];

// Blends from the colour already stored at the segment's first entry to the given one, so segments
// have to be filled in ascending order. Refilling one later moves the start of the next without
// recomputing the entries after it. Components are expected in 0..1, since nothing clamps them
// before packing.
void vcFillColorRamp(int32_t Segment, double Red, double Green, double Blue)
{
    if (Segment < 0 || Segment > 7)
        return;
    const vcTColorRampEntry s = vcColorRamp[256 * Segment];
    for (int32_t i = 1; i <= 256; ++i) {
        vcTColorRampEntry& e = vcColorRamp[256 * Segment + i];
        e.Red = s.Red + (Red - s.Red) * i / 256;
        e.Green = s.Green + (Green - s.Green) * i / 256;
        e.Blue = s.Blue + (Blue - s.Blue) * i / 256;
        e.Color = (uint32_t(vcRoundToInt32(e.Red * 255)) << 16) | (uint32_t(vcRoundToInt32(e.Green * 255)) << 8) |
                  uint32_t(vcRoundToInt32(e.Blue * 255));
    }
}

namespace {

// The ramp as the engine fills it at start.
const bool ColorRampFilled = [] {
    vcColorRamp[0] = {0, 0, 0, 0};
    // Each row is the colour a segment ends on, as red, green, blue: from black at entry 0 through
    // white at 256, cyan at 512, blue at 768, magenta at 1024, red at 1280, yellow at 1536 and
    // green at 1792 back to black at 2048.
    const double Targets[8][3] = {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1},
                                  {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    for (int32_t s = 0; s < 8; ++s)
        vcFillColorRamp(s, Targets[s][0], Targets[s][1], Targets[s][2]);
    return true;
}();

// On any other format this writes a debug message and the calling filter returns with the pixels
// untouched, so callers get no error to handle.
bool Is32(const vcTSurface& S)
{
    if (S.BitsPerPixel == 32)
        return true;
    vcDebugOutput("Unsupported pixel format");
    return false;
}

// The whole pixel block, spare rows included, as 32-bit pixels.
template <typename F>
void ForBlock(vcTSurface& S, F Op)
{
    auto* p = reinterpret_cast<uint32_t*>(S.PixelBuffer.Offset);
    // Length counts bytes. The block is taken as one run without regard to pitch, so Op can depend
    // on a pixel's value but not on its position.
    const int64_t n = S.PixelBuffer.Length / 4;
    for (int64_t i = 0; i < n; ++i)
        p[i] = Op(p[i]);
}

// The image row by row.
template <typename F>
void ForRows(vcTSurface& S, F Op)
{
    for (int32_t y = 0; y < S.Height; ++y) {
        auto* p = reinterpret_cast<uint32_t*>(S.GetScanlineOffset(y));
        for (int32_t x = 0; x < S.Width; ++x)
            p[x] = Op(p[x]);
    }
}

// Byte 0 is blue, 1 green, 2 red and 3 alpha. The mask wraps other indexes into that range, which
// keeps the shift at 24 or less; ByteOf(0x80FF4020, 2) gives 0xFF.
inline uint32_t ByteOf(uint32_t P, int32_t Index) { return (P >> (8 * (Index & 3))) & 255; }
// Reads the single pixel (X, Y) without a bounds check; callers keep the coordinates inside the
// image.
inline uint32_t Row(const vcTSurface& S, int32_t X, int32_t Y)
{
    return reinterpret_cast<const uint32_t*>(S.GetScanlineOffset(Y))[X];
}

// Scales a factor of 0..1 to 0..255 and pins anything outside to the nearer end; 0.299 becomes 76.
uint8_t Weight(double W) { return static_cast<uint8_t>(std::clamp(vcRoundToInt32(W * 255), 0, 255)); }

// The gradient parameter of (X, Y) along (X1, Y1) -> (X2, Y2), clamped.
struct TGradient {
    // L is the squared length of the axis, so the dot product over L is the share of the way
    // covered. For (0, 0) -> (4, 2) L is 20, and pixel (3, 0) gets 12 / 20 = 0.6.
    int64_t X1, Y1, Dx, Dy, L;
    double At(int32_t X, int32_t Y) const
    {
        // With coinciding end points there is no direction to project on, and the whole surface
        // takes the colour for 0.
        if (L == 0)
            return 0;
        return vcClamp01(double((X - X1) * Dx + (Y - Y1) * Dy) / double(L));
    }
};

// The source spans and weights of one axis of area-weighted resampling.
struct TSpan {
    int32_t First;
    std::vector<double> Weights;
};

// Destination pixel j covers the source range from j * s to (j + 1) * s, and each source pixel
// weighs as much as its overlap with it. Shrinking 5 to 2 gives s = 2.5: pixel 0 takes sources 0,
// 1, 2 with weights 1, 1, 0.5 and pixel 1 takes 2, 3, 4 with 0.5, 1, 1.
std::vector<TSpan> Spans(int32_t Source, int32_t Destination)
{
    std::vector<TSpan> spans(static_cast<size_t>(Destination));
    const double s = double(Source) / Destination;
    for (int32_t j = 0; j < Destination; ++j) {
        const double a = j * s, b = std::min((j + 1) * s, double(Source));
        TSpan& span = spans[static_cast<size_t>(j)];
        span.First = static_cast<int32_t>(std::floor(a));
        // The - 1 leaves out a pixel that only touches the end of the range: for b = 2 the last
        // one is 1.
        const int32_t last = std::min(static_cast<int32_t>(std::ceil(b)) - 1, Source - 1);
        for (int32_t l = span.First; l <= last; ++l)
            span.Weights.push_back(std::min(b, l + 1.0) - std::max(double(l), a));
    }
    return spans;
}

}  // namespace

void vcTSurface::SetAlphaFromColorKey(uint32_t ColorKey, uint8_t Alpha)
{
    if (!Is32(*this))
        return;
    // Only the low 24 bits are compared, so the key's top byte and a pixel's old alpha play no
    // part. Matches get alpha 0, the rest Alpha.
    const uint32_t key = ColorKey & 0xFFFFFF, a = uint32_t(Alpha) << 24;
    ForBlock(*this, [&](uint32_t p) { return (p & 0xFFFFFF) | ((p & 0xFFFFFF) == key ? 0 : a); });
}

void vcTSurface::SetAlphaFromSurface(const vcTSurface& SrcSurface, int32_t ByteIndex)
{
    if (!Is32(*this) || !Is32(SrcSurface))
        return;
    // Pixels are paired by running index up to the smaller pixel count, so they correspond by
    // position only when both widths agree.
    const int64_t n = std::min(int64_t(SrcSurface.Width) * SrcSurface.Height, int64_t(Width) * Height);
    auto* d = reinterpret_cast<uint32_t*>(PixelBuffer.Offset);
    const auto* s = reinterpret_cast<const uint32_t*>(SrcSurface.PixelBuffer.Offset);
    for (int64_t i = 0; i < n; ++i)
        d[i] = (d[i] & 0xFFFFFF) | (ByteOf(s[i], ByteIndex) << 24);
}

void vcTSurface::SetAlphaFromIntensity()
{
    if (!Is32(*this))
        return;
    auto* p = reinterpret_cast<uint32_t*>(PixelBuffer.Offset);
    const int64_t n = int64_t(Width) * Height;
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t c = p[i];
        // The weights add up to 1, which keeps v within 0..255; pure red gives 76.245 and so an
        // alpha of 76.
        const double v = 0.299 * ByteOf(c, 2) + 0.587 * ByteOf(c, 1) + 0.114 * ByteOf(c, 0);
        p[i] = (c & 0xFFFFFF) | (uint32_t(vcRoundToInt32(v) & 255) << 24);
    }
}

void vcTSurface::SetAlphaFromValue(double Value)
{
    if (!Is32(*this))
        return;
    // Value is meant to lie in 0..1, as the mask wraps instead of clamping: 0.2 gives 51.
    const uint32_t a = uint32_t(vcRoundToInt32(Value * 255) & 255) << 24;
    ForBlock(*this, [&](uint32_t p) { return (p & 0xFFFFFF) | a; });
}

void vcTSurface::SetAlphaFromThreshold(uint8_t Threshold, uint8_t ValueBelow, uint8_t ValueAboveOrEqual)
{
    if (!Is32(*this))
        return;
    // Comparing the sum with three times the threshold tests the mean without a division. For
    // Threshold 100 the limit is 300, which 90, 100, 110 just reaches.
    const uint32_t t = 3u * Threshold;
    ForBlock(*this, [&](uint32_t p) {
        const uint32_t sum = ByteOf(p, 0) + ByteOf(p, 1) + ByteOf(p, 2);
        return (p & 0xFFFFFF) | (uint32_t(sum >= t ? ValueAboveOrEqual : ValueBelow) << 24);
    });
}

void vcTSurface::SetColorFromAlpha()
{
    if (!Is32(*this))
        return;
    // Multiplying a byte by 0x010101 copies it into all three colour bytes: 0x80 becomes 0x808080.
    ForBlock(*this, [](uint32_t p) { return (p & 0xFF000000u) | ((p >> 24) * 0x010101u); });
}

void vcTSurface::SetColorFromColor(uint32_t Color)
{
    if (!Is32(*this))
        return;
    const uint32_t c = Color & 0xFFFFFF;
    ForBlock(*this, [&](uint32_t p) { return (p & 0xFF000000u) | c; });
}

void vcTSurface::SetColorFromDepth(bool PseudoColor)
{
    if (!Is32(*this) || !DepthBuffer.Offset)
        return;
    for (int32_t y = 0; y < Height; ++y) {
        const auto* d = reinterpret_cast<const uint32_t*>(DepthBuffer.Offset + y * DepthBuffer.Pitch);
        auto* p = reinterpret_cast<uint32_t*>(PixelBuffer.Offset + y * PixelBuffer.Pitch);
        for (int32_t x = 0; x < Width; ++x) {
            // Shifting the 24-bit depth by 13 leaves an index of 0..2047, so the ramp's last entry
            // is not reached; 0x800000 picks entry 1024. Without PseudoColor the raw depth is
            // spread over the colour bytes and alpha becomes 0.
            const uint32_t depth = d[x] & 0xFFFFFF;
            p[x] = PseudoColor ? vcColorRamp[depth >> 13].Color : depth;
        }
    }
}

void vcTSurface::ApplyThreshold(int32_t ByteIndex, uint8_t Threshold, uint8_t ValueBelow, uint8_t ValueAboveOrEqual)
{
    if (!Is32(*this))
        return;
    // Only the chosen byte is tested and replaced, so index 3 thresholds alpha and leaves the
    // colour alone.
    const int32_t shift = 8 * (ByteIndex & 3);
    ForBlock(*this, [&](uint32_t p) {
        const uint32_t v = ((p >> shift) & 255) >= Threshold ? ValueAboveOrEqual : ValueBelow;
        return (p & ~(255u << shift)) | (v << shift);
    });
}

void vcTSurface::ConvertToGrayScale(double R, double G, double B)
{
    if (!Is32(*this))
        return;
    const uint32_t wr = Weight(R), wg = Weight(G), wb = Weight(B);
    ForBlock(*this, [&](uint32_t p) {
        // Holding the sums to 16 bits means the shift leaves at most 255, so the copied grey
        // cannot run into alpha. Weights 0.299, 0.587, 0.114 become 76, 150, 29, and white then
        // gives 65025 >> 8 = 254.
        uint32_t s = std::min<uint32_t>(ByteOf(p, 0) * wb + ByteOf(p, 1) * wg, 65535);
        s = std::min<uint32_t>(s + ByteOf(p, 2) * wr, 65535);
        return (p & 0xFF000000u) | ((s >> 8) * 0x010101u);
    });
}

void vcTSurface::ConvertToLinearRGB(double Gamma)
{
    if (!Is32(*this))
        return;
    uint32_t t[256];
    // The exponent is the reciprocal of the one in ApplyGamma, so the two curves undo each other
    // up to rounding. With Gamma 2 a value of 64 becomes 128 here. Gamma must not be 0.
    for (int i = 0; i < 256; ++i)
        t[i] = uint32_t(std::clamp(vcRoundToInt32(std::pow(i / 255.0, 1.0 / Gamma) * 255), 0, 255));
    ForRows(*this, [&](uint32_t p) {
        return (p & 0xFF000000u) | (t[ByteOf(p, 2)] << 16) | (t[ByteOf(p, 1)] << 8) | t[ByteOf(p, 0)];
    });
}

void vcTSurface::ApplyGamma(double Gamma)
{
    // A gamma of 1 maps each value to itself, so it returns before the format is even checked.
    if (Gamma == 1 || !Is32(*this))
        return;
    vcTGammaRamp32 ramp;
    for (int i = 0; i < 256; ++i) {
        const uint32_t t = uint32_t(std::clamp(vcRoundToInt32(std::pow(i / 255.0, Gamma) * 255), 0, 255));
        // Entries are stored already shifted into their channel's byte, so three lookups can be
        // joined without more shifting. With Gamma 2 a value of 64 becomes 16.
        ramp.Red[i] = t << 16;
        ramp.Green[i] = t << 8;
        ramp.Blue[i] = t;
    }
    vcMapPixelRows(Width, Height, PixelBuffer.Offset, PixelBuffer.Pitch, ramp);
}

void vcTSurface::PremultiplyAlpha()
{
    if (!Is32(*this))
        return;
    ForRows(*this, [](uint32_t p) {
        // The shift divides by 256: 200 at alpha 128 becomes 100, and 255 at alpha 255 becomes
        // 254. Calling this again scales the colours once more, so apply it once per image.
        const uint32_t a = p >> 24;
        return (p & 0xFF000000u) | (((ByteOf(p, 2) * a) >> 8) << 16) | (((ByteOf(p, 1) * a) >> 8) << 8) |
               ((ByteOf(p, 0) * a) >> 8);
    });
}

// Lays this surface over the other one within their common area. This surface's alpha sets the mix
// and the larger alpha is kept: at alpha 51, f is 0.2, and 200 over 100 gives 120.
void vcTSurface::CombineWith(const vcTSurface& Surface)
{
    if (!Is32(*this) || !Is32(Surface))
        return;
    const int32_t w = std::min(Width, Surface.Width), h = std::min(Height, Surface.Height);
    for (int32_t y = 0; y < h; ++y) {
        auto* a = reinterpret_cast<uint32_t*>(GetScanlineOffset(y));
        const auto* b = reinterpret_cast<const uint32_t*>(Surface.GetScanlineOffset(y));
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t pa = a[x], pb = b[x], aa = pa >> 24, ab = pb >> 24;
            // This test comes first, so where both pixels are fully transparent this surface's
            // pixel stays as it is.
            if (ab == 0)
                continue;
            if (aa == 0) {
                a[x] = pb;
                continue;
            }
            const double f = aa / 255.0;
            uint32_t r = std::max(aa, ab) << 24;
            for (int c = 0; c < 3; ++c)
                r |= uint32_t(vcRoundToInt32(ByteOf(pa, c) * f + ByteOf(pb, c) * (1 - f))) << (8 * c);
            a[x] = r;
        }
    }
}

// Takes the plain mean of the 3 x 3 neighbourhood, all nine weights equal. Coordinates wrap at the
// edges, so opposite borders blend into each other. Results go to temp because later pixels still
// need their unblurred neighbours; alpha comes out as 255.
void vcTSurface::ApplyGaussianBlur()
{
    if (!Is32(*this))
        return;
    vcTSurface temp(Width, Height, 32, true);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int32_t j = -1; j <= 1; ++j) {
                int32_t yy = y + j;
                // yy is at most one row outside, so a single correction is enough: row -1 of 64
                // becomes 63.
                yy = yy < 0 ? yy + Height : (yy >= Height ? yy - Height : yy);
                for (int32_t i = -1; i <= 1; ++i) {
                    int32_t xx = x + i;
                    xx = xx < 0 ? xx + Width : (xx >= Width ? xx - Width : xx);
                    const uint32_t p = Row(*this, xx, yy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += ByteOf(p, c);
                }
            }
            uint32_t r = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                r |= uint32_t(vcRoundToInt32(sum[c] / 9.0)) << (8 * c);
            temp.SetPixel(x, y, r);
        }
    CopyFrom(temp);
}

void vcTSurface::ApplyBlurFilter(int32_t Size)
{
    if (Size < 1 || !Is32(*this))
        return;
    const int32_t r = (Size - 1) / 2;
    // Pixels beyond the edge add nothing while the divisor stays the same, so borders darken. On a
    // uniform 90 with Size 3 a corner sums four pixels and gets 360 / 9 = 40.
    const double divisor = double(Size) * Size;
    vcTSurface temp(Width, Height, 32, true);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int32_t yy = std::max(0, y - r); yy <= std::min(Height - 1, y + r); ++yy)
                for (int32_t xx = std::max(0, x - r); xx <= std::min(Width - 1, x + r); ++xx) {
                    const uint32_t p = Row(*this, xx, yy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += ByteOf(p, c);
                }
            uint32_t v = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                v |= uint32_t(vcRoundToInt32(sum[c] / divisor)) << (8 * c);
            temp.SetPixel(x, y, v);
        }
    CopyFrom(temp);
}

void vcTSurface::Blur3x3From(const vcTSurface& Surface)
{
    if (!Is32(*this) || !Is32(Surface))
        return;
    vcBlurPixelRows3x3(std::min(Width, Surface.Width), std::min(Height, Surface.Height), Surface.PixelBuffer.Offset,
                       Surface.PixelBuffer.Pitch, PixelBuffer.Offset, PixelBuffer.Pitch);
}

void vcTSurface::BlurNxNFrom(const vcTSurface& Surface, int32_t FilterSize)
{
    if (FilterSize < 2 || FilterSize > 11 || !Is32(*this) || !Is32(Surface))
        return;
    const int32_t n = FilterSize;
    // This is 65536 / (n * n) rounded up, 7282 for n = 3. Rounding down would put the product for
    // n * n equal bytes slightly below that byte times 65536.
    const int32_t factor = (65536 + n * n - 1) / (n * n);
    // Only positions where the whole n x n window fits in the source count: 100 columns and n = 5
    // leave 96.
    const int32_t w = std::min(Width, Surface.Width - n + 1), h = std::min(Height, Surface.Height - n + 1);
    if (w <= 0 || h <= 0)
        return;
    vcBlurPixelRowsNxN(w, h, Surface.PixelBuffer.Offset, Surface.PixelBuffer.Pitch, PixelBuffer.Offset,
                       PixelBuffer.Pitch, n, factor);
}

namespace {

// Every pixel of the surface := the packed colour Color(t) of its gradient
// parameter along (X1, Y1) -> (X2, Y2).
template <class F>
void FillRamp(vcTSurface& S, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, F Color)
{
    // Widening before the subtraction keeps end points that lie far apart from overflowing 32
    // bits.
    const int64_t dx = int64_t(X2) - X1, dy = int64_t(Y2) - Y1;
    const TGradient g{X1, Y1, dx, dy, dx * dx + dy * dy};
    for (int32_t y = 0; y < S.Height; ++y) {
        auto* p = reinterpret_cast<uint32_t*>(S.GetScanlineOffset(y));
        for (int32_t x = 0; x < S.Width; ++x)
            p[x] = Color(g.At(x, y));
    }
}

}  // namespace

// The parameter is clamped, so pixels before the start take C1 and those past the end take C2.
void vcTSurface::FillGradient(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const vcTColor4& C1,
                              const vcTColor4& C2)
{
    if (Is32(*this))
        FillRamp(*this, X1, Y1, X2, Y2, [&](double T) { return vcColor4ToARGB(vcColor4Lerp(C1, C2, T)); });
}

// The scale is asked only for values from 0 to 1, so its colours have to be laid out over that
// range.
void vcTSurface::FillGradient(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const vcTColorScale4& ColorScale)
{
    if (Is32(*this))
        FillRamp(*this, X1, Y1, X2, Y2,
                 [&](double T) { return vcColor4ToARGB(ColorScale.GetColorFromValue(T, 0)); });
}

void vcTSurface::DrawHorGradientRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t C1, uint32_t C2)
{
    if (X2 <= X1)
        return;
    // The column colour is passed through the shared drawing state, so the caller's colour is
    // saved here and restored after the loop. The early return above comes before the push and
    // leaves the stack balanced.
    vcPushState(vcsmColor);
    for (int32_t x = X1; x < X2; ++x) {
        // X2 is exclusive and C2 is not quite reached: a width of 4 uses 0, 0.25, 0.5 and 0.75.
        vcSetColor(vcARGBLerp(C1, C2, double(x - X1) / (X2 - X1)));
        DrawVerLine(x, Y1, Y2 - 1, 0xFFFFFFFFu);
    }
    vcPopState();
}

void vcTSurface::DrawVerGradientRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t C1, uint32_t C2)
{
    if (Y2 <= Y1)
        return;
    vcPushState(vcsmColor);
    for (int32_t y = Y1; y < Y2; ++y) {
        vcSetColor(vcARGBLerp(C1, C2, double(y - Y1) / (Y2 - Y1)));
        DrawHorLine(X1, X2 - 1, y, 0xFFFFFFFFu);
    }
    vcPopState();
}

void vcTSurface::ResizeTo(vcTSurface& DstSurface) const
{
    // Equal sizes are handed to CopyTo before the format check, so this path is not limited to 32
    // bits here.
    if (DstSurface.Width == Width && DstSurface.Height == Height) {
        CopyTo(DstSurface);
        return;
    }
    if (!Is32(*this) || !Is32(DstSurface))
        return;
    // Spans depend on one axis only, so they are worked out once and multiplied pairwise per pixel
    // below.
    const std::vector<TSpan> columns = Spans(Width, DstSurface.Width), rows = Spans(Height, DstSurface.Height);
    for (int32_t i = 0; i < DstSurface.Height; ++i) {
        const TSpan& rs = rows[size_t(i)];
        auto* out = reinterpret_cast<uint32_t*>(DstSurface.GetScanlineOffset(i));
        for (int32_t j = 0; j < DstSurface.Width; ++j) {
            const TSpan& cs = columns[size_t(j)];
            double sum[4] = {0, 0, 0, 0}, total = 0;
            for (size_t k = 0; k < rs.Weights.size(); ++k) {
                const auto* src = reinterpret_cast<const uint32_t*>(GetScanlineOffset(rs.First + int32_t(k))) + cs.First;
                for (size_t l = 0; l < cs.Weights.size(); ++l) {
                    const double w = rs.Weights[k] * cs.Weights[l];
                    const uint32_t p = src[l];
                    sum[0] += w * ByteOf(p, 2);
                    sum[1] += w * ByteOf(p, 1);
                    sum[2] += w * ByteOf(p, 0);
                    sum[3] += w * ByteOf(p, 3);
                    total += w;
                }
            }
            // total is the source area covered, 6.25 when 5 x 5 shrinks to 2 x 2. Dividing by it
            // and by 255 brings the sums to 0..1. Colours are not weighted by alpha, unlike in
            // DownsampleTo.
            const double f = total > 0 ? 1.0 / (255.0 * total) : 0;
            out[j] = vcColor4ToARGB({sum[0] * f, sum[1] * f, sum[2] * f, sum[3] * f});
        }
    }
}

void vcTSurface::DownsampleTo(vcTSurface& DstSurface) const
{
    if (!Is32(*this) || !Is32(DstSurface))
        return;
    // Blocks have whole-number sizes, so a remainder is not read: 10 columns to 4 give a = 2 and
    // skip columns 8 and 9. The destination must not have a zero width or height.
    const int32_t a = Width / DstSurface.Width, b = Height / DstSurface.Height;
    for (int32_t i = 0; i < DstSurface.Height; ++i) {
        auto* out = reinterpret_cast<uint32_t*>(DstSurface.GetScanlineOffset(i));
        for (int32_t j = 0; j < DstSurface.Width; ++j) {
            uint64_t sa = 0, sr = 0, sg = 0, sb = 0;
            for (int32_t y = b * i; y < b * (i + 1); ++y)
                for (int32_t x = a * j; x < a * (j + 1); ++x) {
                    const uint32_t p = Row(*this, x, y), alpha = p >> 24;
                    sa += alpha;
                    // Weighting by alpha keeps transparent pixels from tinting the result: red 200
                    // at alpha 255 beside red 0 at alpha 0 gives red 200 with alpha 127.
                    sr += ByteOf(p, 2) * alpha;
                    sg += ByteOf(p, 1) * alpha;
                    sb += ByteOf(p, 0) * alpha;
                }
            // A block without any alpha would divide by zero, so it becomes 0. The same happens
            // when the destination is larger than the source, as the blocks are then empty.
            out[j] = sa == 0 ? 0
                             : uint32_t((sa / (uint64_t(a) * b)) << 24) | uint32_t((sr / sa) << 16) |
                                   uint32_t((sg / sa) << 8) | uint32_t(sb / sa);
        }
    }
}

void vcTSurface::ReduceTo(vcTSurface& DstSurface, int32_t DstWidth, int32_t DstHeight) const
{
    // Odd sizes throw before anything else is looked at, whereas a format mismatch only writes a
    // message.
    if ((Width & 1) || (Height & 1))
        throw EPolyraException("Size must be even");
    if (BitsPerPixel != DstSurface.BitsPerPixel) {
        vcDebugOutput("Unsupported pixel format");
        return;
    }
    // The requested size is cut to half the source and to the destination, so neither surface is
    // overrun.
    const int32_t w = std::min({DstWidth, Width / 2, DstSurface.Width});
    const int32_t h = std::min({DstHeight, Height / 2, DstSurface.Height});
    if (w <= 0 || h <= 0)
        return;
    if (BitsPerPixel == 32)
        vcReducePixelRows2x2(w, h, PixelBuffer.Offset, PixelBuffer.Pitch, DstSurface.PixelBuffer.Offset,
                             DstSurface.PixelBuffer.Pitch);
    else
        vcReduceByteRows2x2(w, h, PixelBuffer.Offset, PixelBuffer.Pitch, DstSurface.PixelBuffer.Offset,
                            DstSurface.PixelBuffer.Pitch);
}

void vcSetSurfaceAlpha(vcTSurface& Surface, double Value) { Surface.SetAlphaFromValue(Value); }

void vcBuildMipMaps(vcTSurface& Surface)
{
    // A size that is not a power of two is only reported; the chain is built all the same, with
    // halves rounded down.
    if (!vcIsPowerOfTwo(uint32_t(Surface.Width)))
        vcDebugOutput("Surface width not a power of two");
    if (!vcIsPowerOfTwo(uint32_t(Surface.Height)))
        vcDebugOutput("Surface height not a power of two");
    Surface.FreeMipMaps();
    int32_t w = Surface.Width, h = Surface.Height;
    const vcTMipMap* previous = &Surface.PixelBuffer;
    // Ends as soon as either side is 1: 256 x 64 gets six levels, the last one 4 x 1.
    while (w > 1 && h > 1) {
        w /= 2;
        h /= 2;
        vcTMipMap* level = Surface.AddMipMap(w, h);
        if (Surface.BitsPerPixel == 32)
            vcReducePixelRows2x2(w, h, previous->Offset, previous->Pitch, level->Offset, level->Pitch);
        else
            vcReduceByteRows2x2(w, h, previous->Offset, previous->Pitch, level->Offset, level->Pitch);
        // Each level is reduced from the one before it, so AddMipMap has to leave earlier levels
        // where they are while the next is added.
        previous = level;
    }
}

}  // namespace polyra
