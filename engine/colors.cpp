/*
 * Converts colours between double channels, packed pixels, platform colours and the hue models,
 * and does arithmetic on them. Most operations on packed colours unpack to doubles, compute there
 * and pack again, so they saturate only at the end, in vcChannelToByte; modulation and the greys
 * work on the bytes directly. The table of system colours is the one piece of shared state, read
 * whenever a negative platform colour is resolved.
 */
#include "engine/colors.h"

#include "engine/rounding.h"
#include "engine/vectors.h"

#include <cmath>
#include <utility>

namespace polyra {

namespace {

// The system colours of a standard light desktop, $00BBGGRR by index.
int32_t SystemColors[31] = {
    0x00C8C8C8, 0x00000000, 0x00D1B499, 0x00DBCDBF, 0x00F0F0F0, 0x00FFFFFF, 0x00646464, 0x00000000,
    0x00000000, 0x00000000, 0x00B4B4B4, 0x00FCF7F4, 0x00ABABAB, 0x00D77800, 0x00FFFFFF, 0x00F0F0F0,
    0x00A0A0A0, 0x006D6D6D, 0x00000000, 0x00000000, 0x00FFFFFF, 0x00696969, 0x00E3E3E3, 0x00000000,
    0x00E1FFFF, 0x00000000, 0x00CC6600, 0x00EAD1B9, 0x00F2E4D7, 0x00D77800, 0x00F0F0F0};

uint32_t Channel(uint32_t Packed, int Shift) { return (Packed >> Shift) & 0xFF; }

// The hue shared by the two colour models.
double Hue(double R, double G, double B, double Mx, double Mn)
{
    // Mx and Mn must be the exact largest and smallest channel, since the branches below compare
    // for equality. A grey gives hue 0, which also avoids a division by 0.
    double d = Mx - Mn;
    if (d == 0)
        return 0;
    double h;
    if (R == Mx)
        h = (G - B) / d;
    else if (G == Mx)
        h = (B - R) / d + 2;
    else
        h = (R - G) / d + 4;
    h *= 60;
    // Only the branch for red can go negative: (1, 0, 0.5) gives -0.5, then -30, then 330 degrees.
    if (h < 0)
        h += 360;
    return h;
}

}  // namespace

uint32_t vcChannelToByte(double X)
{
    double v = vcRoundHalfEven(X * 255);
    // The negated test catches a not-a-number as well. Saturating has to come before the cast,
    // because a double outside the range of uint32_t has no defined conversion. An X of 0.5 gives
    // 127.5 and then 128.
    if (!(v > 0))
        return 0;
    if (v > 255)
        return 255;
    return static_cast<uint32_t>(v);
}

uint32_t vcPackRGBf(double R, double G, double B)
{
    return (vcChannelToByte(R) << 16) | (vcChannelToByte(G) << 8) | vcChannelToByte(B);
}

uint32_t vcPackARGBf(double R, double G, double B, double A)
{
    return (vcChannelToByte(A) << 24) | vcPackRGBf(R, G, B);
}

uint32_t vcColor3ToARGB(const vcTColor3& C, double Alpha) { return vcPackARGBf(C.R, C.G, C.B, Alpha); }

uint32_t vcColor4ToARGB(const vcTColor4& C) { return vcPackARGBf(C.R, C.G, C.B, C.A); }

vcTColor3 vcColor3FromRGB(uint32_t Packed)
{
    return {Channel(Packed, 16) / 255.0, Channel(Packed, 8) / 255.0, Channel(Packed, 0) / 255.0};
}

vcTColor4 vcColor4FromARGB(uint32_t Packed)
{
    return {Channel(Packed, 16) / 255.0, Channel(Packed, 8) / 255.0, Channel(Packed, 0) / 255.0,
            Channel(Packed, 24) / 255.0};
}

vcTSingle4 vcSingle4FromColor4(const vcTColor4& C)
{
    return {static_cast<float>(C.R), static_cast<float>(C.G), static_cast<float>(C.B), static_cast<float>(C.A)};
}

uint32_t vcColor3ToTColor(const vcTColor3& C)
{
    return (vcChannelToByte(C.B) << 16) | (vcChannelToByte(C.G) << 8) | vcChannelToByte(C.R);
}

int32_t vcGetSystemColor(int Index)
{
    if (Index < 0 || Index >= 31)
        return 0;
    return SystemColors[Index];
}

void vcSetSystemColor(int Index, int32_t Color)
{
    // The mask keeps stored values non-negative, so a system colour never resolves to another
    // system colour.
    if (Index >= 0 && Index < 31)
        SystemColors[Index] = Color & 0x00FFFFFF;
}

uint32_t vcRGBFromTColor(int32_t Color)
{
    // $80000005 is negative and reads entry 5; a low byte above 30 gives black.
    uint32_t c = Color < 0 ? static_cast<uint32_t>(vcGetSystemColor(Color & 0xFF)) : static_cast<uint32_t>(Color);
    return vcSwapRedBlue(c);
}

vcTColor3 vcColor3FromTColor(int32_t Color) { return vcColor3FromRGB(vcRGBFromTColor(Color)); }

vcTColor4 vcColor4AddClamped(const vcTColor4& A, const vcTColor4& B)
{
    return {vcClamp01(A.R + B.R), vcClamp01(A.G + B.G), vcClamp01(A.B + B.B), vcClamp01(A.A + B.A)};
}

// Alpha is scaled along with the colour: a byte of 128 scaled by 2 saturates at 255.
uint32_t vcARGBScale(uint32_t Packed, double S) { return vcColor4ToARGB(vcColor4Scale(vcColor4FromARGB(Packed), S)); }

uint32_t vcARGBModulate(uint32_t A, uint32_t B)
{
    uint32_t r = 0;
    // Dividing by 256 means that full times full gives 65025 >> 8 = 254, so modulating by white
    // still darkens a little.
    for (int shift = 0; shift < 32; shift += 8)
        r |= ((Channel(A, shift) * Channel(B, shift)) >> 8) << shift;
    return r;
}

// A negative channel with a fractional E gives a not-a-number, which becomes 0 when packed.
vcTColor3 vcColor3Power(const vcTColor3& C, double E) { return {std::pow(C.R, E), std::pow(C.G, E), std::pow(C.B, E)}; }

vcTColor4 vcColor4Power(const vcTColor4& C, double E)
{
    return {std::pow(C.R, E), std::pow(C.G, E), std::pow(C.B, E), std::pow(C.A, E)};
}

uint32_t vcARGBPower(uint32_t Packed, double E) { return vcColor4ToARGB(vcColor4Power(vcColor4FromARGB(Packed), E)); }

// T is not limited, so a value outside 0..1 extrapolates beyond A or B.
vcTColor3 vcColor3Lerp(const vcTColor3& A, const vcTColor3& B, double T)
{
    return {A.R + T * (B.R - A.R), A.G + T * (B.G - A.G), A.B + T * (B.B - A.B)};
}

vcTColor4 vcColor4Lerp(const vcTColor4& A, const vcTColor4& B, double T)
{
    return {A.R + T * (B.R - A.R), A.G + T * (B.G - A.G), A.B + T * (B.B - A.B), A.A + T * (B.A - A.A)};
}

uint32_t vcARGBLerp(uint32_t A, uint32_t B, double T)
{
    return vcColor4ToARGB(vcColor4Lerp(vcColor4FromARGB(A), vcColor4FromARGB(B), T));
}

bool vcColor3Same(const vcTColor3& A, const vcTColor3& B, double Epsilon)
{
    return vcSameReal(A.R, B.R, Epsilon) && vcSameReal(A.G, B.G, Epsilon) && vcSameReal(A.B, B.B, Epsilon);
}

bool vcColor4Same(const vcTColor4& A, const vcTColor4& B, double Epsilon)
{
    return vcSameReal(A.R, B.R, Epsilon) && vcSameReal(A.G, B.G, Epsilon) && vcSameReal(A.B, B.B, Epsilon)
        && vcSameReal(A.A, B.A, Epsilon);
}

void vcColor4Swap(vcTColor4& A, vcTColor4& B) { std::swap(A, B); }

void vcSwapInt(int32_t& A, int32_t& B) { std::swap(A, B); }

uint32_t vcARGBToGray(uint32_t Packed)
{
    // 85 / 256 is just under a third: pure red gives 85 * 255 = 21675, and then 84.
    uint32_t g = (85 * (Channel(Packed, 16) + Channel(Packed, 8) + Channel(Packed, 0))) >> 8;
    return (Packed & 0xFF000000u) | (g << 16) | (g << 8) | g;
}

uint32_t vcARGBToGrayWeighted(uint32_t Packed, uint32_t Weights)
{
    uint32_t sum = Channel(Packed, 16) * Channel(Weights, 16) + Channel(Packed, 8) * Channel(Weights, 8)
        + Channel(Packed, 0) * Channel(Weights, 0);
    // Large weights can push the sum past 16 bits, as three weights of 255 on white give 195075.
    // The cap holds g to 255, so it stays within its byte.
    if (sum > 65535)
        sum = 65535;
    uint32_t g = sum >> 8;
    return (Packed & 0xFF000000u) | (g << 16) | (g << 8) | g;
}

void vcRGBToHSL(double R, double G, double B, double& H, double& S, double& L)
{
    double mx = std::fmax(R, std::fmax(G, B)), mn = std::fmin(R, std::fmin(G, B));
    double d = mx - mn;
    H = Hue(R, G, B, mx, mn);
    L = (mx + mn) / 2;
    // For black and for white the divisor below would be 0, so greys are taken out first. (1, 0.5,
    // 0.5) has L = 0.75 and S = 0.5 / 0.5 = 1.
    if (d == 0)
        S = 0;
    else if (L < 0.5)
        S = d / (mx + mn);
    else
        S = d / (2 - mx - mn);
}

void vcRGBToHSV(double R, double G, double B, double& H, double& S, double& V)
{
    double mx = std::fmax(R, std::fmax(G, B)), mn = std::fmin(R, std::fmin(G, B));
    H = Hue(R, G, B, mx, mn);
    V = mx;
    // Black has mx = 0 and takes saturation 0 instead of dividing by it.
    S = mx != 0 ? 1 - mn / mx : 0;
}

double vcHSLComponent(double M1, double M2, double H)
{
    // H counts sixths of a circle. It is wrapped only once, which is enough for the h - 2 to h + 2
    // that vcHSLToRGB passes when its hue is 0 or more.
    if (H < 0)
        H += 6;
    if (H > 6)
        H -= 6;
    if (H < 1)
        return M1 + (M2 - M1) * H;
    if (H < 3)
        return M2;
    if (H < 4)
        return M1 + (M2 - M1) * (4 - H);
    return M1;
}

void vcHSLToRGB(double H, double S, double L, double& R, double& G, double& B)
{
    if (S == 0) {
        R = G = B = L;
        return;
    }
    double m2 = L < 0.5 ? L * (1 + S) : L + S - L * S;
    double m1 = 2 * L - m2;
    // The whole sectors are reduced modulo 6 and the fraction is added back. H = 120, S = 1, L =
    // 0.5 gives m1 = 0, m2 = 1 and h = 2, so red looks up 4, green 2 and blue 0: pure green.
    double sector = std::floor(H / 60);
    double h = std::fmod(sector, 6.0) + (H / 60 - sector);
    R = vcHSLComponent(m1, m2, h + 2);
    G = vcHSLComponent(m1, m2, h);
    B = vcHSLComponent(m1, m2, h - 2);
}

void vcHSVToRGB(double H, double S, double V, double& R, double& G, double& B)
{
    double sector = std::floor(H / 60);
    // An infinite or not-a-number hue also returns here, leaving R, G and B with whatever the
    // caller had in them.
    if (!std::isfinite(sector) || sector < 0)
        return;
    double f = H / 60 - sector;
    double p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
    // Reducing before the cast keeps a huge hue within int, and 360 falls back to sector 0. H = 90
    // with S = V = 1 gives sector 1 and q = 0.5, so the colour is (0.5, 1, 0).
    switch (static_cast<int>(std::fmod(sector, 6.0))) {
    case 0: R = V; G = t; B = p; break;
    case 1: R = q; G = V; B = p; break;
    case 2: R = p; G = V; B = t; break;
    case 3: R = p; G = q; B = V; break;
    case 4: R = t; G = p; B = V; break;
    default: R = V; G = p; B = q; break;
    }
}

}  // namespace polyra
