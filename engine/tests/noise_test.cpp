/*
 * Checks the seeded noise functions for repeatable samples, tiling, interpolation between lattice
 * nodes and results that stay in 0..1. The seed, period and octave mask are global state, so each
 * test seeds with vcInitNoise before it samples.
 */
#include "engine/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace polyra;

namespace {

std::vector<double> Samples()
{
    std::vector<double> s;
    // The last x is 49 * 0.37 = 18.13, so the samples also run past the period of 16 that
    // DefaultPeriodTiles checks.
    for (int i = 0; i < 50; ++i)
        s.push_back(vcFractalNoise2(i * 0.37, i * 0.11));
    for (int i = 0; i < 50; ++i)
        s.push_back(vcFractalNoise3(i * 0.37, i * 0.11, i * 0.23));
    return s;
}

}  // namespace

TEST(Noise, SameSeedSameSamples)
{
    vcInitNoise(1234);
    const std::vector<double> a = Samples();
    vcInitNoise(99);
    EXPECT_NE(Samples(), a);
    vcInitNoise(1234);
    EXPECT_EQ(Samples(), a);
    for (double v : a) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1);
    }
}

TEST(Noise, DefaultPeriodTiles)
{
    vcInitNoise(7);
    for (double x : {0.0, 0.3, 5.75, 11.5})
        for (double y : {0.0, 2.2, 9.9})
            EXPECT_NEAR(vcFractalNoise2(x + 16, y), vcFractalNoise2(x, y), 1e-12);
    vcSetNoisePeriod(256);
    // The mask 255 wraps cells at 256, so 259.5 falls in cell 3 with the same fraction as 3.5.
    EXPECT_DOUBLE_EQ(vcNoise2(3.5 + 256, 1, 255), vcNoise2(3.5, 1, 255));
    vcSetNoiseOctaveMask(0);
    EXPECT_EQ(vcFractalNoise2(1.5, 2.5), 0);
}

TEST(Noise, OneOctaveAtNodesMidpointsAndNegativeFractions)
{
    vcInitNoise(42);
    const double n0 = vcNoise2(0, 3, 15), n1 = vcNoise2(1, 3, 15);
    EXPECT_DOUBLE_EQ(vcNoise2(0.5, 3, 15), (n0 + n1) / 2);
    // -0.5 truncates to cell 0 with fraction -0.5, whose weight is 1.
    EXPECT_DOUBLE_EQ(vcNoise2(-0.5, 3, 15), n1);
    EXPECT_DOUBLE_EQ(vcNoise3(2, 3, 4), vcNoiseLattice3(2, 3, 4));
}

TEST(Noise, HugeAndNonFiniteCoordinatesGiveANodeValue)
{
    vcInitNoise(0);
    // Huge and non-finite coordinates give a value, not undefined behaviour.
    for (double x : {1e300, -1e20, std::nan(""), HUGE_VAL}) {
        const double v = vcFractalNoise2(x, 0), w = vcNoise3(x, 0, 0);
        // A NaN result fails both comparisons, so this rejects it too.
        EXPECT_TRUE(v >= 0 && v < 1) << x;
        EXPECT_TRUE(w >= 0 && w < 1) << x;
    }
}
