/*
 * Computes repeatable 2D and 3D noise by blending random values placed at whole-number
 * coordinates. vcInitNoise fills the shared tables in Noise from a seed and has to run first,
 * since zeroed tables give 0 everywhere. The fractal functions add up octaves of the plain noise
 * at doubling frequency and halving weight, under the octave and period settings kept in the same
 * state.
 */
#include "engine/noise.h"

#include <array>
#include <cmath>

namespace polyra {

namespace {

struct TNoiseState {
    std::array<uint32_t, 256> Permutation{};
    std::array<double, 256> Value{};
    int32_t Octaves = 4;
    uint32_t OctaveMask = 0xFFFFFFFFu;
    uint32_t PeriodMask = 15;
};

TNoiseState Noise;

// The linear congruential generator: seed = seed * $08088405 + 1.
struct TRandom {
    uint32_t Seed;
    uint32_t Next()
    {
        Seed = Seed * 0x08088405u + 1;
        return Seed;
    }
    // Scales the draw by its high bits, giving 0 to N - 1: a draw of 0x80000000 with N = 256 gives
    // 128.
    uint32_t Below(uint32_t N) { return uint32_t((uint64_t(Next()) * N) >> 32); }
    double Real() { return Next() * (1.0 / 4294967296.0); }
};

double Smooth(double T) { return T * T * (3 - 2 * T); }

// Truncated toward zero. Coordinates too large for a cell number (all
// whole numbers) and non-finite ones sample the node of cell 0.
int64_t Truncated(double V) { return std::abs(V) < 9.0e18 ? static_cast<int64_t>(V) : 0; }
double Fraction(double V) { return std::abs(V) < 9.0e18 ? V - double(static_cast<int64_t>(V)) : 0; }

// The limit lies just below 2^63, so the cast stays in range.
int64_t Floored(double V) { return std::abs(V) < 9.0e18 ? static_cast<int64_t>(std::floor(V)) : 0; }

double Node2(uint32_t X, uint32_t Y)
{
    // Looking X up before adding Y breaks up the regular pattern a plain sum would show along
    // diagonals.
    return Noise.Value[Noise.Permutation[(Noise.Permutation[X & 255] + Y) & 255]];
}

}  // namespace

void vcInitNoise(uint32_t Seed)
{
    TRandom r{Seed};
    for (uint32_t i = 0; i < 256; ++i)
        Noise.Permutation[i] = i;
    // Swaps keep every number in the table exactly once. The draws are separate statements because
    // their order decides the noise a seed gives.
    for (int k = 0; k < 1025; ++k) {
        const uint32_t a = r.Below(256);
        const uint32_t b = r.Below(256);
        std::swap(Noise.Permutation[a], Noise.Permutation[b]);
    }
    for (double& v : Noise.Value)
        v = r.Real();
    // The settings are reset here, so set octaves and period after this call.
    Noise.Octaves = 4;
    Noise.OctaveMask = 0xFFFFFFFFu;
    Noise.PeriodMask = 15;
}

void vcSetNoiseOctaves(int32_t Count) { Noise.Octaves = Count; }
void vcSetNoiseOctaveMask(uint32_t Mask) { Noise.OctaveMask = Mask; }
// Period has to be a power of two for the mask to wrap evenly: 16 gives 15.
void vcSetNoisePeriod(int32_t Period) { Noise.PeriodMask = uint32_t(Period - 1); }

double vcNoise2(double X, double Y, uint32_t Mask)
{
    const int64_t ix = Truncated(X), iy = Truncated(Y);
    const double fx = Fraction(X), fy = Fraction(Y);
    // The next cell wraps as well: with mask 15, cell 15 is followed by cell 0, so the noise
    // tiles.
    const uint32_t x0 = uint32_t(ix) & Mask, x1 = (x0 + 1) & Mask;
    const uint32_t y0 = uint32_t(iy) & Mask, y1 = (y0 + 1) & Mask;
    const double sx = Smooth(fx), sy = Smooth(fy);
    const double a = Node2(x0, y0) + sx * (Node2(x1, y0) - Node2(x0, y0));
    const double b = Node2(x0, y1) + sx * (Node2(x1, y1) - Node2(x0, y1));
    return a + sy * (b - a);
}

double vcNoiseLattice3(int32_t X, int32_t Y, int32_t Z)
{
    const auto& p = Noise.Permutation;
    return Noise.Value[p[(uint32_t(Z) + p[(uint32_t(Y) + p[uint32_t(X) & 255]) & 255]) & 255]];
}

double vcNoise3(double X, double Y, double Z)
{
    const uint32_t m = Noise.PeriodMask;
    // The tables have 256 entries, so longer periods still repeat after 256 cells.
    const int32_t x0 = int32_t(uint32_t(Floored(X)) & m & 255), x1 = int32_t((uint32_t(x0) + 1) & m & 255);
    const int32_t y0 = int32_t(uint32_t(Floored(Y)) & m & 255), y1 = int32_t((uint32_t(y0) + 1) & m & 255);
    const int32_t z0 = int32_t(uint32_t(Floored(Z)) & m & 255), z1 = int32_t((uint32_t(z0) + 1) & m & 255);
    const double sx = Smooth(Fraction(X)), sy = Smooth(Fraction(Y)), sz = Smooth(Fraction(Z));
    auto lx = [&](int32_t y, int32_t z) {
        const double a = vcNoiseLattice3(x0, y, z);
        return a + sx * (vcNoiseLattice3(x1, y, z) - a);
    };
    const double a0 = lx(y0, z0), b0 = lx(y1, z0), a1 = lx(y0, z1), b1 = lx(y1, z1);
    const double c0 = a0 + sy * (b0 - a0), c1 = a1 + sy * (b1 - a1);
    return c0 + sz * (c1 - c0);
}

double vcFractalNoise2(double X, double Y)
{
    uint32_t mask = Noise.PeriodMask;
    double sum = 0, total = 0, frequency = 1, weight = 1;
    for (int32_t k = 0; k < Noise.Octaves; ++k) {
        // Bit k switches octave k; from octave 32 on, the bits are used again from bit 0.
        if (Noise.OctaveMask & (1u << (k & 31))) {
            sum += weight * vcNoise2(X * frequency, Y * frequency, mask);
            total += weight;
        }
        // Mask and frequency grow together, 15 to 31 to 63, so each octave repeats over the same
        // distance in X and Y. Skipped octaves advance them too.
        mask = 2 * mask + 1;
        frequency *= 2;
        weight /= 2;
    }
    // Dividing by the used weights, 1.875 for four octaves, keeps the result in the range of a
    // single octave. With no octave used it returns 0 instead of dividing by zero.
    return total > 0 ? sum / total : 0;
}

double vcFractalNoise3(double X, double Y, double Z)
{
    double sum = 0, total = 0, frequency = 1, weight = 1;
    for (int32_t k = 0; k < Noise.Octaves; ++k) {
        if (Noise.OctaveMask & (1u << (k & 31))) {
            sum += weight * vcNoise3(X * frequency, Y * frequency, Z * frequency);
            total += weight;
        }
        frequency *= 2;
        weight /= 2;
    }
    return total > 0 ? sum / total : 0;
}

}  // namespace polyra
