#pragma once
// Seeded, tileable fractal value noise in two and three dimensions: random
// values on an integer lattice that repeats with the period, blended with
// the smoothstep weight 3 t^2 - 2 t^3 and summed over octaves. The state is
// process-wide (main thread only); one seed always gives the same noise.
#include <cstdint>

namespace polyra {

// Fills the tables from the seed with the engine's linear congruential
// generator, and resets to 4 octaves, all octaves on, period 16.
void vcInitNoise(uint32_t Seed);
void vcSetNoiseOctaves(int32_t Count);
void vcSetNoiseOctaveMask(uint32_t Mask);
// A power of two, at most 256.
void vcSetNoisePeriod(int32_t Period);
// In [0, 1) for coordinates >= 0; 0 when no octave is on.
double vcFractalNoise2(double X, double Y);
double vcFractalNoise3(double X, double Y, double Z);
// One octave; negative coordinates extrapolate from the cell truncated
// toward zero.
double vcNoise2(double X, double Y, uint32_t Mask);
double vcNoise3(double X, double Y, double Z);
double vcNoiseLattice3(int32_t X, int32_t Y, int32_t Z);

}  // namespace polyra
