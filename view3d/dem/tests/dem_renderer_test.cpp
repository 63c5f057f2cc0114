// The raster terrain renderer without drawing: the shared index lists
// (sizes, clockwise triangles, borders that meet), the frustum window and
// its limit, the level of detail by screen error, and what each patch
// draws under the stitching options.
#include "view3d/dem/dem_renderer.h"

#include "engine/matrices.h"
#include "engine/vectors.h"
#include "terrain/terrain_dem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace vialtro {
namespace {

using namespace polyra;

int32_t Count(const std::vector<uint32_t>& L) { return int32_t(L.size() / 3); }

// Twice the signed area of a triangle in (x, z): negative is clockwise.
int64_t Area2(uint32_t A, uint32_t B, uint32_t C)
{
    const int64_t ax = A % 17, az = A / 17, bx = B % 17, bz = B / 17, cx = C % 17, cz = C / 17;
    return (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
}

TEST(DEMIndexLists, LevelsStepByPowersOfTwoFrom512TrianglesTo2)
{
    const TDEMPatchIndexLists& l = DEMPatchIndexLists();
    const int32_t whole[] = {512, 128, 32, 8, 2};
    const int32_t inner[] = {392, 72, 8, 0, 2};
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(Count(l.Whole[size_t(k)]), whole[k]) << k;
        EXPECT_EQ(Count(l.Inner[size_t(k)]), inner[k]) << k;
    }
    for (int32_t own = 0; own < 4; ++own)
        for (int32_t h = 0; h < 5; ++h)
            for (int32_t s = 0; s < 4; ++s) {
                const int32_t expected = h < own ? 0 : 16 / (1 << h) + 16 / (1 << own) - 2;
                EXPECT_EQ(Count(l.Link[size_t(own)][size_t(h)][size_t(s)]), expected) << own << h << s;
            }
    EXPECT_EQ(DEMPatchPositionBytes, 3468);
    EXPECT_EQ(DEMPatchColorBytes, 1156);
}

// Every way a patch can be drawn covers the patch once (the area is the
// whole 16 x 16), every triangle is clockwise from above, and a side's
// border vertices fall only on its border level's steps, so two
// neighbours that take the same border level meet without a crack.
TEST(DEMIndexLists, InnerPartAndStitchingStripsTileThePatchWithoutCracks)
{
    const TDEMPatchIndexLists& l = DEMPatchIndexLists();
    auto checkClockwise = [](const std::vector<uint32_t>& L, int64_t& Area) {
        for (size_t i = 0; i + 2 < L.size(); i += 3) {
            const int64_t a = Area2(L[i], L[i + 1], L[i + 2]);
            EXPECT_LT(a, 0);
            Area -= a;
        }
    };
    for (int32_t k = 0; k < 5; ++k) {
        int64_t area = 0;
        checkClockwise(l.Whole[size_t(k)], area);
        EXPECT_EQ(area, 2 * 256);
    }
    for (int32_t own = 0; own < 4; ++own)
        for (int32_t h = own; h < 5; ++h) {
            int64_t area = 0;
            checkClockwise(l.Inner[size_t(own)], area);
            for (int32_t s = 0; s < 4; ++s) {
                const auto& link = l.Link[size_t(own)][size_t(h)][size_t(s)];
                checkClockwise(link, area);
                for (uint32_t v : link) {
                    const int32_t x = int32_t(v % 17), z = int32_t(v / 17);
                    const bool onSide = (s == 0 && z == 0) || (s == 1 && x == 0) || (s == 2 && z == 16) ||
                                        (s == 3 && x == 16);
                    if (onSide) {
                        EXPECT_EQ((s % 2 == 0 ? x : z) % (1 << h), 0) << own << h << s;
                    }
                }
            }
            EXPECT_EQ(area, 2 * 256) << own << " " << h;
        }
}

// A raster of 4 x 4 patches, 65 points a side, flat at 0 with the error
// points of each patch chosen by the test.
struct TFlatDEM {
    TTerrainDEM T;
    TFlatDEM(bool Tiling = false)
    {
        T.Size = 65;
        T.PatchCount = 4;
        T.Tiling = Tiling;
        T.Patches.resize(16);
    }
};

// The camera at the origin looking along +z; TransformP puts w = z, so a
// point's screen position is (x / z, y / z).
void LookAlongZ(TTerrainDEMRenderer& r, const TTerrainDEM& T)
{
    r.Terrain = &T;
    r.Camera.FOV = 2.6;
    r.Camera.NearZ = 1;
    r.Camera.FarZ = 2000;
    r.Camera.Viewport = {{0, 0, 800, 800}};
    r.Camera.TransformV = vcMatrix4Identity();
    vcTMatrix4 p = vcMatrix4Identity();
    p[3] = {0, 0, 1, 0};
    r.Camera.TransformP = p;
    r.Options.LodScreenError = 2;
}

TEST(DEMRenderer, LevelIsTheCoarsestWithinTheScreenErrorAndBehindTheEyeCountsNothing)
{
    TFlatDEM dem;
    // Patch (x 1, z 1): errors 5, 3, 1, 0.5 for levels 4, 3, 2, 1.
    TTerrainDEMPatch& a = dem.T.Patch(1, 1);
    const double errors[5] = {0, 0.5, 1, 3, 5};
    for (int32_t n = 1; n < 5; ++n) {
        a.P1[n] = vcVector3(0, 0, 1);
        a.P2[n] = vcVector3(0, errors[n], 1);
    }
    // Patch (x 2, z 1): every level too coarse, except that its level-4
    // points lie behind the eye.
    TTerrainDEMPatch& b = dem.T.Patch(1, 2);
    for (int32_t n = 1; n < 5; ++n) {
        b.P1[n] = vcVector3(0, 0, n == 4 ? -5 : 1);
        b.P2[n] = vcVector3(0, 100, n == 4 ? -5 : 1);
    }
    // Patch (x 0, z 2): no level qualifies.
    TTerrainDEMPatch& c = dem.T.Patch(2, 0);
    for (int32_t n = 1; n < 5; ++n) {
        c.P1[n] = vcVector3(0, 0, 1);
        c.P2[n] = vcVector3(0, 100, 1);
    }
    TTerrainDEMRenderer r;
    LookAlongZ(r, dem.T);
    r.PrepareFrame();
    ASSERT_GT(r.FrustumPatchWidth, 0);
    auto cellOf = [&](int32_t Px, int32_t Pz) { return r.Cell(Px - r.FrustumPatchX1, Pz - r.FrustumPatchY1); };
    ASSERT_NE(cellOf(1, 1), nullptr);
    EXPECT_TRUE(cellOf(1, 1)->InFrustum);
    EXPECT_EQ(cellOf(1, 1)->LodLevel, 2);
    EXPECT_EQ(cellOf(2, 1)->LodLevel, 4);
    EXPECT_EQ(cellOf(0, 2)->LodLevel, 0);
    EXPECT_EQ(r.GetScreenError(vcVector3(0, 0, -1), vcVector3(50, 0, 1)), 0);
    EXPECT_DOUBLE_EQ(r.GetScreenError(vcVector3(0, 0, 2), vcVector3(6, 8, 2)), 5);
    // Outside the terrain the window's cells are missing; behind the eye
    // the window does not reach.
    EXPECT_LT(r.FrustumPatchX1, 0);
    const TTerrainDEMFrustumCell* outside = cellOf(-1, 1);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->Missing, -1);
    EXPECT_EQ(outside->LodLevel, 0);
    // Level of detail off: every cell at 0.
    r.Options.Lod = false;
    r.PrepareFrame();
    EXPECT_EQ(cellOf(1, 1)->LodLevel, 0);
    EXPECT_EQ(cellOf(2, 1)->LodLevel, 0);
}

TEST(DEMRenderer, PatchDrawingByStitchingOptions)
{
    TFlatDEM dem;
    // Levels: (1, 1) at 3, its neighbour (2, 1) at 4, (1, 2) at 4, (0, 1)
    // at 3, (1, 0) at 3, (2, 2) at 4.
    auto setLevel = [&](int32_t Px, int32_t Pz, int32_t Level) {
        TTerrainDEMPatch& p = dem.T.Patch(Pz, Px);
        for (int32_t n = 1; n < 5; ++n) {
            p.P1[n] = vcVector3(0, 0, 1);
            p.P2[n] = vcVector3(0, n <= Level ? 0 : 100, 1);
        }
    };
    for (int32_t z = 0; z < 4; ++z)
        for (int32_t x = 0; x < 4; ++x)
            setLevel(x, z, 3);
    setLevel(2, 1, 4);
    setLevel(1, 2, 4);
    setLevel(2, 2, 4);
    TTerrainDEMRenderer r;
    LookAlongZ(r, dem.T);
    r.PrepareFrame();
    auto drawing = [&](int32_t Px, int32_t Pz) {
        return r.PatchDrawing(Px - r.FrustumPatchX1, Pz - r.FrustumPatchY1);
    };
    // Level 3 beside coarser neighbours: strips only, the sides at the
    // neighbours' levels.
    TDEMPatchDrawing d = drawing(1, 1);
    EXPECT_EQ(d.Level, 3);
    EXPECT_FALSE(d.Whole);
    EXPECT_FALSE(d.Inner);
    EXPECT_EQ(d.Links, (std::array<int32_t, 4>{3, 3, 4, 4}));
    // Level 4 keeps its single quad and never gets strips.
    d = drawing(2, 2);
    EXPECT_EQ(d.Level, 4);
    EXPECT_TRUE(d.Whole);
    r.Options.LodLinkMerging = false;
    d = drawing(2, 2);
    EXPECT_TRUE(d.Inner);
    EXPECT_EQ(d.Links, (std::array<int32_t, 4>{-1, -1, -1, -1}));
    // A level-3 patch whose neighbours share its level: whole with merging,
    // strips without.
    r.Options.LodLinkMerging = true;
    EXPECT_TRUE(drawing(0, 0).Whole);
    r.Options.LodLinkMerging = false;
    d = drawing(0, 0);
    EXPECT_FALSE(d.Whole);
    EXPECT_FALSE(d.Inner);
    EXPECT_EQ(d.Links, (std::array<int32_t, 4>{3, 3, 3, 3}));
    // Crack fixing off: whole, whatever the neighbours.
    r.Options.LodCrackFixing = false;
    EXPECT_TRUE(drawing(1, 1).Whole);
    // Level of detail off: level 0, whole unless crack fixing without
    // merging, which gives the inner part and four level-0 strips.
    r.Options.Lod = false;
    r.Options.LodCrackFixing = true;
    r.Options.LodLinkMerging = true;
    r.PrepareFrame();
    d = drawing(1, 1);
    EXPECT_TRUE(d.Whole);
    EXPECT_EQ(d.Level, 0);
    r.Options.LodLinkMerging = false;
    d = drawing(1, 1);
    EXPECT_TRUE(d.Inner);
    EXPECT_EQ(d.Links, (std::array<int32_t, 4>{0, 0, 0, 0}));
    // A missing cell draws nothing and raises no neighbour's border.
    r.Options.Lod = true;
    r.PrepareFrame();
    const TDEMPatchDrawing m = drawing(-1, 1);
    EXPECT_FALSE(m.Whole || m.Inner);
    EXPECT_EQ(drawing(0, 1).Links[1], 3);
}

TEST(DEMRenderer, TiledTerrainFillsTheWindow)
{
    TFlatDEM dem(true);
    TTerrainDEMRenderer r;
    LookAlongZ(r, dem.T);
    r.PrepareFrame();
    for (int32_t y = 0; y < r.FrustumPatchHeight; ++y)
        for (int32_t x = 0; x < r.FrustumPatchWidth; ++x) {
            const TTerrainDEMFrustumCell& c = *r.Cell(x, y);
            EXPECT_EQ(c.Missing, 0);
            EXPECT_EQ(c.PatchIndex.X, (r.FrustumPatchX1 + x) & 3);
            EXPECT_EQ(c.PatchIndex.Y, (r.FrustumPatchY1 + y) & 3);
        }
}

TEST(DEMRenderer, FarViewKeepsTheWindowWithinTheMapAroundTheEye)
{
    TFlatDEM dem(true);
    TTerrainDEMRenderer r;
    LookAlongZ(r, dem.T);
    r.Camera.FarZ = 1e6;
    r.Camera.TransformV = vcMatrix4LookAt(vcVector3(5000, 100, 7000), vcVector3(5000, 100, 9000), vcVector3(0, 1, 0));
    r.PrepareFrame();
    EXPECT_EQ(r.FrustumPatchWidth, TTerrainDEMRenderer::FrustumMapSize);
    EXPECT_EQ(r.FrustumPatchHeight, TTerrainDEMRenderer::FrustumMapSize);
    const int32_t eyeX = int32_t(std::floor(5000 / 256.0)), eyeZ = int32_t(std::floor(7000 / 256.0));
    EXPECT_LE(r.FrustumPatchX1, eyeX);
    EXPECT_GE(r.FrustumPatchX2, eyeX);
    EXPECT_LE(r.FrustumPatchY1, eyeZ);
    EXPECT_GE(r.FrustumPatchY2, eyeZ);
    EXPECT_NEAR(r.Camera.Position.X, 5000, 1e-6);
    EXPECT_NEAR(r.Camera.Position.Z, 7000, 1e-6);
}

TEST(DEMRenderer, NoTerrainOrAnUnusableCameraGivesAnEmptyWindow)
{
    TTerrainDEMRenderer r;
    r.PrepareFrame();
    EXPECT_EQ(r.FrustumPatchWidth, 0);
    TFlatDEM dem;
    LookAlongZ(r, dem.T);
    r.Camera.TransformV[0][0] = std::nan("");
    r.PrepareFrame();
    EXPECT_EQ(r.FrustumPatchWidth, 0);
    EXPECT_EQ(r.Cell(0, 0), nullptr);
}

}  // namespace
}  // namespace vialtro
