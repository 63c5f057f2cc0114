#pragma once
// Colour records and their conversions. vcTColor3 / vcTColor4 hold channels
// as doubles in 0..1; packed colours are unsigned 32-bit $AARRGGBB (in memory
// blue, green, red, alpha), the form of every engine pixel; the platform
// colour of the user interface is $00BBGGRR, negative values naming system
// colours.
//
// A channel becomes a byte as the nearest integer of x * 255, ties to even.
// Packing saturates each channel to 0..255 (a not-a-number gives 0), so a
// channel outside 0..1 never spills into its neighbour: vcPackRGBf(1.5, 0, 0)
// is $00FF0000.
#include <cstdint>

#include "engine/vector_types.h"

namespace polyra {

struct vcTColor3 {
    double R, G, B;
};

struct vcTColor4 {
    double R, G, B, A;
};

// The byte of one channel: rnd(X * 255), saturated to 0..255.
uint32_t vcChannelToByte(double X);

inline vcTColor3 vcColor3(double R, double G, double B) { return {R, G, B}; }
inline vcTColor4 vcColor4(double R, double G, double B, double A) { return {R, G, B, A}; }
inline vcTColor4 vcColor4FromColor3(const vcTColor3& C, double A) { return {C.R, C.G, C.B, A}; }
inline vcTColor3 vcColor3Copy(const vcTColor3& C) { return C; }
inline vcTColor3 vcColor3Copy(const vcTColor4& C) { return {C.R, C.G, C.B}; }

inline uint32_t vcPackRGB(uint8_t R, uint8_t G, uint8_t B) { return (uint32_t(R) << 16) | (uint32_t(G) << 8) | B; }
inline uint32_t vcPackARGB(uint8_t R, uint8_t G, uint8_t B, uint8_t A)
{
    return (uint32_t(A) << 24) | vcPackRGB(R, G, B);
}
uint32_t vcPackRGBf(double R, double G, double B);
uint32_t vcPackARGBf(double R, double G, double B, double A);
uint32_t vcColor3ToARGB(const vcTColor3& C, double Alpha);
uint32_t vcColor4ToARGB(const vcTColor4& C);
// Bits 24-31 are ignored.
vcTColor3 vcColor3FromRGB(uint32_t Packed);
vcTColor4 vcColor4FromARGB(uint32_t Packed);
inline vcTSingle4 vcSingle4(float X, float Y, float Z, float W) { return {X, Y, Z, W}; }
vcTSingle4 vcSingle4FromColor4(const vcTColor4& C);

// Platform colours ($00BBGGRR; a negative value is a system colour whose
// index is its low byte).
uint32_t vcColor3ToTColor(const vcTColor3& C);
// The platform colour with a system colour resolved, as $00RRGGBB.
uint32_t vcRGBFromTColor(int32_t Color);
vcTColor3 vcColor3FromTColor(int32_t Color);
// The current value ($00BBGGRR) of system colour Index (0..30); the user
// interface installs the desktop's colours at start, the defaults are those
// of a standard light desktop. Other indices read as 0.
int32_t vcGetSystemColor(int Index);
void vcSetSystemColor(int Index, int32_t Color);
// Bits 0-7 and 16-23 exchanged, bits 24-31 cleared.
inline uint32_t vcSwapRedBlue(uint32_t C) { return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF); }

// Arithmetic, channel by channel, unclamped unless named.
inline vcTColor3 vcColor3Add(const vcTColor3& A, const vcTColor3& B) { return {A.R + B.R, A.G + B.G, A.B + B.B}; }
inline vcTColor4 vcColor4Add(const vcTColor4& A, const vcTColor4& B)
{
    return {A.R + B.R, A.G + B.G, A.B + B.B, A.A + B.A};
}
vcTColor4 vcColor4AddClamped(const vcTColor4& A, const vcTColor4& B);
inline vcTColor3 vcColor3Subtract(const vcTColor3& A, const vcTColor3& B) { return {A.R - B.R, A.G - B.G, A.B - B.B}; }
inline vcTColor3 vcColor3Scale(const vcTColor3& C, double S) { return {C.R * S, C.G * S, C.B * S}; }
inline vcTColor4 vcColor4Scale(const vcTColor4& C, double S) { return {C.R * S, C.G * S, C.B * S, C.A * S}; }
uint32_t vcARGBScale(uint32_t Packed, double S);
inline vcTColor3 vcColor3Modulate(const vcTColor3& A, const vcTColor3& B) { return {A.R * B.R, A.G * B.G, A.B * B.B}; }
inline vcTColor4 vcColor4Modulate(const vcTColor4& C, const vcTColor4& F)
{
    return {C.R * F.R, C.G * F.G, C.B * F.B, C.A * F.A};
}
// Each of the four bytes floor(a * b / 256).
uint32_t vcARGBModulate(uint32_t A, uint32_t B);
vcTColor3 vcColor3Power(const vcTColor3& C, double E);
vcTColor4 vcColor4Power(const vcTColor4& C, double E);
uint32_t vcARGBPower(uint32_t Packed, double E);
vcTColor3 vcColor3Lerp(const vcTColor3& A, const vcTColor3& B, double T);
vcTColor4 vcColor4Lerp(const vcTColor4& A, const vcTColor4& B, double T);
uint32_t vcARGBLerp(uint32_t A, uint32_t B, double T);
bool vcColor3Same(const vcTColor3& A, const vcTColor3& B, double Epsilon);
bool vcColor4Same(const vcTColor4& A, const vcTColor4& B, double Epsilon);
void vcColor4Swap(vcTColor4& A, vcTColor4& B);
// 0 below 0, 1 above 1, else X (a not-a-number passes through).
inline double vcClamp01(double X) { return X < 0 ? 0 : (X > 1 ? 1 : X); }
void vcSwapInt(int32_t& A, int32_t& B);

// Grey conversions of packed colours; alpha is kept from the source.
// floor(85 * (R + G + B) / 256): white gives 254.
uint32_t vcARGBToGray(uint32_t Packed);
// floor(min(65535, R*Wr + G*Wg + B*Wb) / 256), the weights being the red,
// green and blue bytes of Weights.
uint32_t vcARGBToGrayWeighted(uint32_t Packed, uint32_t Weights);

// Colour models: hue in degrees, the rest in 0..1.
void vcRGBToHSL(double R, double G, double B, double& H, double& S, double& L);
void vcRGBToHSV(double R, double G, double B, double& H, double& S, double& V);
void vcHSLToRGB(double H, double S, double L, double& R, double& G, double& B);
double vcHSLComponent(double M1, double M2, double H);
// H >= 0; for a negative hue no output is written.
void vcHSVToRGB(double H, double S, double V, double& R, double& G, double& B);

}  // namespace polyra
