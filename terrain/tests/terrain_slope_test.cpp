// A triangle's slope and the slope extents are made from tan(arccos(-Z)) of
// its normal. The cheaper estimate that most triangles take must give the
// same single-precision slope, and the extents gathered from estimates the
// same least and largest tangent, bit for bit, as the full computation.
// Triangles ordered in batches must get the normals, slopes and extents that
// each gets ordered alone.
#include "terrain/terrain.h"
#include "terrain/terrain_triangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

uint32_t Bits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float FromBits(uint32_t u)
{
    float f = 0;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

uint64_t Bits(double d)
{
    uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// What CalculateNormals stored before it took estimates.
float FullSlope(float z)
{
    const float s = static_cast<float>(SlopeTangent(z));
    return s < 0 ? 0.0f : s;
}

// The slope and the answered tangent of one Z against the full computation.
void ExpectAsComputedInFull(float z)
{
    float slope = -7;
    const TSlopeTangent t = SlopeFromNormalZ(z, slope);
    const double full = SlopeTangent(z);
    if (std::isnan(z)) {
        EXPECT_TRUE(std::isnan(slope));
        EXPECT_TRUE(t.Exact && std::isnan(t.Value));
        return;
    }
    ASSERT_EQ(Bits(slope), Bits(FullSlope(z))) << "Z " << z;
    if (t.Exact)
        ASSERT_EQ(Bits(t.Value), Bits(full)) << "Z " << z;
    else
        ASSERT_LE(std::fabs(t.Value - full), TSlopeTangent::Tolerance * t.Value) << "Z " << z;
}

}  // namespace

TEST(TerrainSlope, TheEstimatedSlopeOfEveryNormalZIsTheSlopeComputedInFull)
{
    // Every 17th single-precision Z over the range of estimates, [-1, -2^-7],
    // and every 1021st of the rest of [-1, 1].
    const uint32_t first = Bits(-0x1p-7f), last = Bits(-1.0f);
    int64_t estimated = 0, full = 0;
    for (uint32_t u = first; u <= last; u += 17) {
        const float z = FromBits(u);
        ExpectAsComputedInFull(z);
        float slope = 0;
        (SlopeFromNormalZ(z, slope).Exact ? full : estimated)++;
        if (::testing::Test::HasFatalFailure())
            return;
    }
    EXPECT_GT(estimated, 1000 * full) << "almost every Z of the range takes the estimate";
    EXPECT_GT(full, 0) << "the values near a rounding boundary are computed in full";
    for (uint32_t u = 0; u < Bits(0x1p-7f); u += 1021)
        ExpectAsComputedInFull(-FromBits(u));
    for (uint32_t u = 0; u <= Bits(1.0f); u += 1021)
        ExpectAsComputedInFull(FromBits(u));
    for (float z : {-1.0f, std::nextafter(-1.0f, 0.0f), -0x1p-7f, std::nextafter(-0x1p-7f, 0.0f),
                    std::nextafter(-0x1p-7f, -1.0f), -0.0f, 0.0f, 1e-30f, -1e-30f, 1.0f,
                    std::numeric_limits<float>::quiet_NaN()})
        ExpectAsComputedInFull(z);
}

TEST(TerrainSlope, ExtentsGatheredFromEstimatesEqualTheFullLoopInEveryOrder)
{
    std::mt19937 rng(37);
    std::vector<float> zs;
    // Gentle, steep, vertical, degenerate, facing up and unreadable normals,
    // neighbouring values whose tangents differ in the last places, and the
    // values whose slope the estimate cannot round.
    std::uniform_real_distribution<float> gentle(-1.0f, -0.7f), any(-1.0f, 1.0f);
    for (int i = 0; i < 2000; ++i)
        zs.push_back(gentle(rng));
    for (int i = 0; i < 200; ++i)
        zs.push_back(any(rng));
    const float near = -0.8f;
    for (int k = 0; k < 8; ++k)
        zs.push_back(FromBits(Bits(near) + static_cast<uint32_t>(k)));
    for (float z : {-1.0f, -0x1p-7f, -1e-9f, -0.0f, 0.0f, 1e-9f, 1.0f, std::numeric_limits<float>::quiet_NaN()})
        zs.push_back(z);
    for (uint32_t u = Bits(-0.5f), found = 0; found < 4; ++u) {
        float slope = 0;
        if (SlopeFromNormalZ(FromBits(u), slope).Exact) {
            zs.push_back(FromBits(u));
            ++found;
        }
    }
    auto expectSame = [](const std::vector<float>& order, const char* what) {
        double least = DBL_MAX, largest = -DBL_MAX;
        TSlopeTangentRange range;
        for (float z : order) {
            least = std::min(least, SlopeTangent(z));
            largest = std::max(largest, SlopeTangent(z));
            float slope = 0;
            range.Add(SlopeFromNormalZ(z, slope), z);
        }
        EXPECT_EQ(Bits(range.Least), Bits(least)) << what;
        EXPECT_EQ(Bits(range.Largest), Bits(largest)) << what;
        // A terrain's slope extents, gathered the same way from its
        // triangles' normals.
        TTerrain terrain(nullptr);
        for (float z : order)
            terrain.NewTriangle().Normal.Z = z;
        terrain.CalculateExtentsSlope();
        EXPECT_EQ(Bits(terrain.MinimumSlope), Bits(least)) << what;
        EXPECT_EQ(Bits(terrain.MaximumSlope), Bits(largest)) << what;
    };
    // Only gentle normals: both ends come from estimates.
    std::vector<float> gentleOnly(zs.begin(), zs.begin() + 2000);
    std::sort(gentleOnly.begin(), gentleOnly.end());
    expectSame(gentleOnly, "gentle, ascending");
    std::reverse(gentleOnly.begin(), gentleOnly.end());
    expectSame(gentleOnly, "gentle, descending");

    std::vector<float> order = zs;
    expectSame(order, "as made");
    std::sort(order.begin(), order.end(), [](float a, float b) { return Bits(a) < Bits(b); });
    expectSame(order, "by bits");
    std::reverse(order.begin(), order.end());
    expectSame(order, "by bits, reversed");
    for (int k = 0; k < 5; ++k) {
        std::shuffle(order.begin(), order.end(), rng);
        expectSame(order, "shuffled");
    }
    std::vector<float> nanFirst{std::numeric_limits<float>::quiet_NaN(), -0.9f, -0.95f};
    expectSame(nanFirst, "a NaN first");
}

TEST(TerrainSlope, TrianglesOrderedInBatchesGetWhatEachOrderedAloneGets)
{
    // Gentle, steep and vertical faces, counter-clockwise ones, faces of a
    // repeated point (no normal), nearly collinear ones that stay as they
    // are and may face up, in runs of every length about a batch.
    auto fill = [](TTerrain& t) {
        t.Settings.PointNaming = false;
        std::mt19937 r(61);
        for (int i = 0; i < 240; ++i) {
            TTerrainPoint& p = t.NewPoint();
            const int k = std::uniform_int_distribution<int>(0, 9)(r);
            if (i >= 2 && k == 0) {
                // Above the point before: a vertical face with the one before that.
                p.FX = t.PointList[static_cast<size_t>(i - 1)].FX;
                p.FY = t.PointList[static_cast<size_t>(i - 1)].FY;
                p.FZ = t.PointList[static_cast<size_t>(i - 1)].FZ + 5;
            } else if (i >= 2 && k == 1) {
                // On the line through the two points before, a little off it.
                const TTerrainPoint& a = t.PointList[static_cast<size_t>(i - 2)];
                const TTerrainPoint& b = t.PointList[static_cast<size_t>(i - 1)];
                p.FX = 2 * b.FX - a.FX + 1e-13;
                p.FY = 2 * b.FY - a.FY;
                p.FZ = std::uniform_real_distribution<double>(0, 30)(r);
            } else {
                p.FX = std::uniform_real_distribution<double>(0, 100)(r);
                p.FY = std::uniform_real_distribution<double>(0, 100)(r);
                p.FZ = k == 2 ? 1000 * std::uniform_real_distribution<double>(0, 30)(r)
                              : std::uniform_real_distribution<double>(0, 30)(r);
            }
        }
        for (int i = 0; i < 237; ++i)
            t.NewTriangle().Points = {i, i + 1, i + 2};
        for (int i = 0; i < 200; ++i) {
            std::uniform_int_distribution<int32_t> any(0, 239);
            const int32_t a = any(r);
            t.NewTriangle().Points = {a, std::uniform_int_distribution<int>(0, 3)(r) == 0 ? a : any(r), any(r)};
        }
    };
    TTerrain alone(nullptr), batched(nullptr);
    fill(alone);
    fill(batched);
    TSlopeTangentRange aloneRange, batchedRange;
    for (TTerrainTriangle& t : alone.TriangleList)
        aloneRange.Add(t.SetVertexOrder(alone), t.Normal.Z);
    const size_t count = batched.TriangleList.size();
    for (size_t first = 0, run = 1; first < count; first += run, run = run % 35 + 1)
        OrderTriangles(batched, first, std::min(count, first + run), batchedRange);

    int32_t steep = 0, degenerate = 0;
    for (size_t i = 0; i < count; ++i) {
        const TTerrainTriangle &a = alone.TriangleList[i], &b = batched.TriangleList[i];
        ASSERT_EQ(b.Points, a.Points) << "triangle " << i;
        ASSERT_EQ(batched.LinesOf(b), alone.LinesOf(a)) << "triangle " << i;
        ASSERT_EQ(Bits(b.Normal.X), Bits(a.Normal.X)) << "triangle " << i;
        ASSERT_EQ(Bits(b.Normal.Y), Bits(a.Normal.Y)) << "triangle " << i;
        ASSERT_EQ(Bits(b.Normal.Z), Bits(a.Normal.Z)) << "triangle " << i;
        ASSERT_EQ(Bits(b.Slope), Bits(a.Slope)) << "triangle " << i;
        steep += a.Normal.Z > -0x1p-7f && a.Normal.Z != 0;
        degenerate += a.Normal.X == 0 && a.Normal.Y == 0 && a.Normal.Z == 0;
    }
    EXPECT_EQ(Bits(batchedRange.Least), Bits(aloneRange.Least));
    EXPECT_EQ(Bits(batchedRange.Largest), Bits(aloneRange.Largest));
    EXPECT_GT(steep, 0) << "faces past the estimate's reach";
    EXPECT_GT(degenerate, 0) << "faces without a normal";
}
