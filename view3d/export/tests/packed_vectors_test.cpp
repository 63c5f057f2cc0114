// The packed single-precision vectors: what a round trip through a single
// gives back, and values a single cannot hold.
#include "terrain/terrain_vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vialtro {
namespace {

// Pins down what is lost when double vectors and boxes are packed into singles and unpacked again.
// The tests go through the named functions and the implicit conversions, comparing with a plain
// cast to float or with values a single holds exactly.
TEST(PackedVectors, APackedDoubleComesBackAsTheNearestSingleNotTheDouble)
{
    // None of these has an exact single: near a million singles lie 0.0625 apart, so 1000000.3
    // comes back as 1000000.3125.
    const polyra::vcTVector3 v{{{0.1, -1.0 / 3.0, 1e6 + 0.3}}};
    const polyra::vcTVector3 back = Vector3FromSingles(Vector3ToSingles(v));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(back.Coords[k], double(float(v.Coords[k])));
        EXPECT_NE(back.Coords[k], v.Coords[k]);
    }
    const polyra::vcTVector2 w = Vector2FromSingles(Vector2ToSingles(polyra::vcTVector2{{{0.1, 0.7}}}));
    EXPECT_EQ(w.X, double(0.1f));
    EXPECT_EQ(w.Y, double(0.7f));
    // Implicit both ways, and exact for values a single holds.
    TVector3pack p = polyra::vcTVector3{{{0.5, -2.25, 1024}}};
    polyra::vcTVector3 q = p;
    EXPECT_EQ(q.X, 0.5);
    EXPECT_EQ(q.Y, -2.25);
    EXPECT_EQ(q.Z, 1024);
    // Coords and the named members must show the same storage, index 1 being Y.
    EXPECT_EQ(p.Coords[1], p.Y);
}

TEST(PackedVectors, ValuesBeyondTheSingleRangeBecomeInfiniteAndNaNStaysNaN)
{
    // The largest finite single is about 3.4e38, so 1e39 overflows to infinity with its sign kept.
    const TVector3pack p = Vector3ToSingles(polyra::vcTVector3{{{1e39, -1e39, std::nan("")}}});
    EXPECT_TRUE(std::isinf(p.X) && p.X > 0);
    EXPECT_TRUE(std::isinf(p.Y) && p.Y < 0);
    EXPECT_TRUE(std::isnan(p.Z));
}

TEST(PackedVectors, ABoxPacksBothCornersInHalfTheRoom)
{
    const polyra::vcTAxisAlignedBox3 b{{{{0.1, 0.2, 0.3}}}, {{{10.1, 20.2, 1e40}}}};
    const TAxisAlignedBox3pack p = b;
    const polyra::vcTAxisAlignedBox3 back = p;
    EXPECT_EQ(back.P1.X, double(0.1f));
    EXPECT_EQ(back.P2.Y, double(20.2f));
    EXPECT_TRUE(std::isinf(back.P2.Z));
    // Six singles take 24 bytes against 48 for six doubles; padding in the packed type would break
    // this.
    static_assert(sizeof(TAxisAlignedBox3pack) * 2 == sizeof(polyra::vcTAxisAlignedBox3));
    static_assert(sizeof(TVector2pack) * 2 == sizeof(polyra::vcTVector2));
}

}  // namespace
}  // namespace vialtro
