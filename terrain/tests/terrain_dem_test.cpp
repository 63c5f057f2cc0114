// The height mesh: its packed height and patch formats (layout, round trip,
// refusal of bad input), the patch index tables (counts and that inner and
// link triangles tile the patch exactly), heights at levels and across the
// tiling period, normals, shadows and the light map, and ray picking
// against a brute-force scan of every triangle.
#include "core/memory_stream.h"
#include "engine/surface.h"
#include "engine/vectors.h"
#include "terrain/terrain_dem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace vialtro {
namespace {

using polyra::vcTVector3;
using polyra::vcVector3;

// A mesh built as the program builds a generated one.
void Build(TTerrainDEM& m, int32_t size, bool tiling, double scale, const std::function<double(int32_t, int32_t)>& h)
{
    // A failed ASSERT here leaves Build but not the test that called it, so the test would go on
    // with an unbuilt mesh.
    ASSERT_TRUE(m.SetSize(size));
    m.Tiling = tiling;
    // Heights are stored as fractions and multiplied by this scale to get world units; 0.5 at
    // scale 512 is a height of 256.
    m.VerticalScale = scale;
    for (int32_t r = 0; r < size; ++r)
        for (int32_t c = 0; c < size; ++c)
            m.Vertex(c, r).Height = h(c, r);
    // Everything from here on is derived from the heights, so it must follow the loop that fills
    // them. A later change to a vertex height does not by itself renew the patches, arrays or
    // tree.
    m.CalculateNormals();
    m.CalculateSlopes();
    m.CalculateTextures();
    m.GeneratePatches();
    m.GenerateArrays();
    m.GenerateTree(8);
    m.RayRange = 8192;
}

// Smooth hills in 0..1 that repeat with the period of a mesh of the size.
double Hills(int32_t c, int32_t r, int32_t size)
{
    // The period spans size - 1 cells, not size vertices, so the last column and row repeat the
    // first and a tiling mesh meets itself without a step. The two waves add at most 0.45 to
    // either side of 0.5, which keeps the heights within 0.05 to 0.95.
    const double k = 2 * 3.14159265358979323846 / (size - 1);
    return 0.5 + 0.25 * std::sin(3 * k * c) * std::cos(2 * k * r) + 0.2 * std::sin(k * (c + r));
}

TEST(TerrainDEMFormats, TheHeightDataHasItsHeaderAndEightByteVerticesAndRoundTripsToItsQuantum)
{
    TTerrainDEM m;
    Build(m, 33, true, 512, [](int32_t c, int32_t r) { return Hills(c, r, 33); });
    TMemoryStream st;
    m.SaveDataToStream(st);
    // The header takes 4 bytes of signature, 4 of version, 4 of size, 8 of scale, 1 for tiling and
    // 3 zero bytes, 24 in all; with 33 * 33 records of 8 bytes the stream holds 8736.
    ASSERT_EQ(st.DataSize(), 24 + 8 * 33 * 33);
    const uint8_t* b = st.Memory();
    EXPECT_EQ(std::memcmp(b, "KVDM", 4), 0);
    int32_t version = 0, size = 0;
    double scale = 0;
    // The fields are copied out with memcpy because the scale starts at offset 12, which is not a
    // multiple of 8 and so not a proper address for reading a double directly.
    std::memcpy(&version, b + 4, 4);
    std::memcpy(&size, b + 8, 4);
    std::memcpy(&scale, b + 12, 8);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(size, 33);
    EXPECT_EQ(scale, 512);
    EXPECT_EQ(b[20], 1);
    EXPECT_EQ(b[21] | b[22] | b[23], 0);
    // Vertex (c = 3, r = 2): its height as uint16 x 65535 at its record.
    const uint8_t* v = b + 24 + 8 * (2 * 33 + 3);
    // The low byte comes first. The record is number 2 * 33 + 3 = 69, so it starts at byte 24 + 8
    // * 69 = 576.
    EXPECT_EQ(v[0] | (v[1] << 8), std::lround(m.Vertex(3, 2).Height * 65535));

    TTerrainDEM back;
    // Writing left the position at the end of the stream, so it has to go back before the load.
    st.Seek(0, TSeekOrigin::soBeginning);
    ASSERT_TRUE(back.LoadDataFromStream(st));
    EXPECT_EQ(back.Size, 33);
    EXPECT_TRUE(back.Tiling);
    EXPECT_EQ(back.VerticalScale, 512);
    for (size_t i = 0; i < m.Vertices.size(); ++i) {
        const TTerrainDEMVertex &a = m.Vertices[i], &c = back.Vertices[i];
        // Rounding to the nearest step of 1/65535 can be off by half a step. Normal components run
        // from -1 to 1, so one step of 1/255 of that range is 2/255, and a full step is allowed
        // for them; the slope and the weights run from 0 to 1 and are held to half a step.
        EXPECT_NEAR(c.Height, a.Height, 0.5 / 65535 + 1e-12);
        EXPECT_NEAR(c.Normal.X, a.Normal.X, 2.0 / 255);
        EXPECT_NEAR(c.Normal.Y, a.Normal.Y, 2.0 / 255);
        EXPECT_NEAR(c.Normal.Z, a.Normal.Z, 2.0 / 255);
        EXPECT_NEAR(c.Slope, a.Slope, 0.5 / 255 + 1e-12);
        EXPECT_NEAR(c.Textures[0], a.Textures[0], 0.5 / 255 + 1e-12);
        EXPECT_NEAR(c.Textures[1], a.Textures[1], 0.5 / 255 + 1e-12);
    }
}

TEST(TerrainDEMFormats, ThePatchesTakeTwentyEightBytesAndRoundTripTheirErrorPositionsAndHeights)
{
    for (bool tiling : {true, false}) {
        TTerrainDEM m;
        Build(m, 65, tiling, 512, [](int32_t c, int32_t r) { return Hills(c, r, 65); });
        TMemoryStream st;
        m.SaveDataToStream(st);
        // The patches follow the height data directly, so the size at this point is also the
        // offset of the patch block.
        const int64_t data = st.DataSize();
        m.SavePatchesToStream(st);
        // 64 cells a side make 4 by 4 patches of 16 cells: 8 header bytes and 16 records of 28
        // bytes, 456 together.
        ASSERT_EQ(st.DataSize() - data, 8 + 28 * 4 * 4);
        EXPECT_EQ(std::memcmp(st.Memory() + data, "KVDP", 4), 0);
        TTerrainDEM back;
        st.Seek(0, TSeekOrigin::soBeginning);
        ASSERT_TRUE(back.LoadDataFromStream(st));
        ASSERT_TRUE(back.LoadPatchesFromStream(st));
        ASSERT_EQ(back.PatchCount, 4);
        // One step of the stored heights in world units, about 0.0078 at this scale.
        const double q = 512.0 / 65535;
        for (int32_t pi = 0; pi < 4; ++pi)
            for (int32_t pj = 0; pj < 4; ++pj) {
                const TTerrainDEMPatch &a = m.Patch(pi, pj), &b = back.Patch(pi, pj);
                EXPECT_NEAR(b.MinHeight, a.MinHeight, q);
                EXPECT_NEAR(b.MaxHeight, a.MaxHeight, q);
                // Level 0 is the full mesh and has no error against itself, so the comparison
                // starts at level 1.
                for (int32_t k = 1; k <= 4; ++k) {
                    // A position on the patch's far column or row (16) is
                    // stored as 0: the format keeps four bits.
                    const double cx = tiling ? a.P1[k].X / 16 : a.P1[k].X / 16 - 16 * pj;
                    // In a tiling mesh these positions count from the patch's own corner, in the
                    // other kind from the corner of the mesh. There the patch's first row is taken
                    // off: for pi = 2 a Z of 560 is row 35, which is row 3 of the patch.
                    const double cz = tiling ? a.P1[k].Z / 16 : a.P1[k].Z / 16 - 16 * pi;
                    if (cx < 16 && cz < 16) {
                        EXPECT_EQ(b.P1[k].X, a.P1[k].X) << pi << pj << k;
                        EXPECT_EQ(b.P1[k].Z, a.P1[k].Z) << pi << pj << k;
                    }
                    // The heights are stored apart from the position and have to survive even
                    // where the position check above is skipped.
                    EXPECT_NEAR(b.P1[k].Y, a.P1[k].Y, q);
                    EXPECT_NEAR(b.P2[k].Y, a.P2[k].Y, q);
                }
            }
    }
}

TEST(TerrainDEMFormats, BadHeightOrPatchDataIsRefusedAndLeavesTheMeshAsItWas)
{
    TTerrainDEM source;
    Build(source, 17, false, 100, [](int32_t c, int32_t r) { return (c + r) / 32.0; });
    TMemoryStream good;
    source.SaveDataToStream(good);
    source.SavePatchesToStream(good);
    const std::vector<uint8_t> bytes(good.Memory(), good.Memory() + good.DataSize());
    // Makes a damaged copy: the bytes are first cut to keep and then overwritten from at on, and
    // whatever would land past the cut is dropped. An empty put gives a plain truncation.
    const auto with = [&](size_t at, std::vector<uint8_t> put, size_t keep) {
        std::vector<uint8_t> b(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(keep, bytes.size())));
        for (size_t i = 0; i < put.size() && at + i < b.size(); ++i)
            b[at + i] = put[i];
        return b;
    };
    // For size 17 the height data ends at 24 + 8 * 289 = 2336 and the single patch adds 8 + 28, so
    // the good stream has 2372 bytes.
    const size_t all = bytes.size(), data = 24 + 8 * 17 * 17;
    // The numbers are little-endian, and a short put changes just the low bytes of a field. 0x01,
    // 0x20 makes 0x2001 = 8193, which is a power of two plus one like the accepted sizes and so
    // tests the upper limit, whereas 100 tests the form. 0xF1 followed by three 0xFF is -15 in
    // two's complement.
    struct TCase {
        const char* What;
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {"signature", with(0, {'K', 'V', 'D', 'X'}, all)},
        {"version 2", with(4, {2}, all)},
        {"size 100", with(8, {100}, all)},
        {"size 8193", with(8, {0x01, 0x20}, all)},
        {"size -15", with(8, {0xF1, 0xFF, 0xFF, 0xFF}, all)},
        {"tiling byte 2", with(20, {2}, all)},
        {"vertices cut short", with(0, {}, data - 1)},
        {"header cut short", with(0, {}, 10)},
    };
    for (const TCase& c : cases) {
        TTerrainDEM m;
        // Size, scale and heights all differ from the source mesh, so a load that wrote part of
        // its data before refusing would show up below.
        Build(m, 33, true, 7, [](int32_t, int32_t) { return 0.25; });
        TMemoryStream st;
        st.WriteBuffer(c.Bytes.data(), static_cast<int32_t>(c.Bytes.size()));
        st.Seek(0, TSeekOrigin::soBeginning);
        EXPECT_FALSE(m.LoadDataFromStream(st)) << c.What;
        EXPECT_EQ(m.Size, 33) << c.What;
        EXPECT_EQ(m.VerticalScale, 7) << c.What;
        EXPECT_EQ(m.Vertex(5, 5).Height, 0.25) << c.What;
    }
    // Patches: a wrong signature, cut short, or before any height data.
    for (size_t keep : {all - 1, data + 6}) {
        // The first length lacks one byte of the last patch record, the second ends inside the 8
        // byte patch header. Both keep the height data whole, so the first load has to succeed and
        // leave the stream at the patch block.
        TTerrainDEM m;
        TMemoryStream st;
        st.WriteBuffer(bytes.data(), static_cast<int32_t>(keep));
        st.Seek(0, TSeekOrigin::soBeginning);
        ASSERT_TRUE(m.LoadDataFromStream(st));
        EXPECT_FALSE(m.LoadPatchesFromStream(st)) << keep;
        EXPECT_TRUE(m.Patches.empty());
    }
    {
        TTerrainDEM m;
        TMemoryStream st;
        // The signature of the height data is put where the patch block should begin with its own.
        const std::vector<uint8_t> b = with(data, {'K', 'V', 'D', 'M'}, all);
        st.WriteBuffer(b.data(), static_cast<int32_t>(b.size()));
        st.Seek(0, TSeekOrigin::soBeginning);
        ASSERT_TRUE(m.LoadDataFromStream(st));
        EXPECT_FALSE(m.LoadPatchesFromStream(st));
        TTerrainDEM empty;
        st.Seek(static_cast<int64_t>(data), TSeekOrigin::soBeginning);
        EXPECT_FALSE(empty.LoadPatchesFromStream(st));
    }
}

// Twice the area of a triangle given by three vertex indices of a 17 by 17 patch, where index v
// stands for column v % 17 and row v / 17. Leaving out the half keeps the values whole, so sums
// can be compared exactly; the absolute value makes the winding irrelevant. Half a cell, such as
// indices 0, 1 and 18, gives 1.
double Area2(const uint16_t* t)
{
    const auto x = [](uint16_t v) { return double(v % 17); };
    const auto y = [](uint16_t v) { return double(v / 17); };
    return std::fabs((x(t[1]) - x(t[0])) * (y(t[2]) - y(t[0])) - (y(t[1]) - y(t[0])) * (x(t[2]) - x(t[0])));
}

TEST(TerrainDEMTables, LevelCountsAreAsDrawnAndInnerPlusLinkTrianglesCoverThePatchOnce)
{
    const TTerrainDEMTables& t = TerrainDEMTables();
    // Level k has 16 / 2^k cells a side with two triangles each. The inner part leaves out a ring
    // one cell wide: at level 1 that is 8 - 2 = 6 cells a side, 2 * 36 = 72 triangles. Level 3 has
    // nothing inside its ring, and level 4 is a single cell that is drawn whole.
    const int32_t whole[5] = {512, 128, 32, 8, 2}, inner[5] = {392, 72, 8, 0, 2};
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(t.PatchTriangleCounts[k], whole[k]) << k;
        EXPECT_EQ(t.PatchInnerTriangleCounts[k], inner[k]) << k;
        double area = 0;
        for (int32_t i = 0; i < t.PatchTriangleCounts[k]; ++i) {
            area += Area2(&t.PatchTriangles[k][i * 3]);
            // Every corner lies on the level's grid.
            for (int32_t j = 0; j < 3; ++j) {
                const uint16_t v = t.PatchTriangles[k][i * 3 + j];
                EXPECT_EQ((v % 17) % (1 << k), 0);
                EXPECT_EQ((v / 17) % (1 << k), 0);
            }
        }
        // The patch is 16 by 16 cells, and Area2 counts double.
        EXPECT_EQ(area, 2 * 256) << k;
    }
    // Rows are the inner level b and columns the outer level a, the reverse of the index order in
    // the tables. A side has one triangle for each segment of its outer edge, 16 / 2^a, and one
    // for each segment of the inner edge, 16 / 2^b - 2: for b = 0 and a = 2 that is 4 + 14 = 18.
    // The outer edge is never finer than the inner one, so entries with a below b stay 0 and are
    // not checked.
    const int32_t links[4][5] = {{30, 22, 18, 16, 15}, {0, 14, 10, 8, 7}, {0, 0, 6, 4, 3}, {0, 0, 0, 2, 1}};
    for (int32_t b = 0; b <= 3; ++b)
        for (int32_t a = b; a <= 4; ++a) {
            EXPECT_EQ(t.PatchLinkTriangleCounts[a][b], links[b][a]) << a << " " << b;
            // The inner triangles and the four sides' links fill the
            // 16 x 16 patch without gaps or overlaps (no triangle folds).
            double area = 0;
            for (int32_t i = 0; i < t.PatchInnerTriangleCounts[b]; ++i)
                area += Area2(&t.PatchInnerTriangles[b][i * 3]);
            for (int32_t side = 0; side < 4; ++side)
                for (int32_t i = 0; i < t.PatchLinkTriangleCounts[a][b]; ++i) {
                    const uint16_t* tri = t.PatchLinkTriangles[a][b][side][i];
                    // A triangle without area would not change the sum, so each one is checked by
                    // itself.
                    EXPECT_GT(Area2(tri), 0) << a << b << side << i;
                    area += Area2(tri);
                }
            EXPECT_EQ(area, 2 * 256) << a << " " << b;
        }
}

TEST(TerrainDEMHeights, ATilingMeshRepeatsAndOneThatDoesNotIsZeroOutside)
{
    TTerrainDEM m;
    Build(m, 513, true, 512, [](int32_t c, int32_t r) { return Hills(c, r, 513); });
    for (double z : {0.0, 77.0, 4000.5})
        for (int32_t k = 0; k <= 4; ++k) {
            // The period is 512 cells of 16 units, 8192. The next check also goes to a negative X,
            // where a plain remainder would come out negative.
            EXPECT_NEAR(m.GetHeightFromXY(k, 16 * 512 + 5, z), m.GetHeightFromXY(k, 5, z), 1e-9) << k;
            EXPECT_NEAR(m.GetHeightFromXY(k, 5 - 16 * 512, z + 16 * 512), m.GetHeightFromXY(k, 5, z), 1e-9) << k;
        }
    // At a vertex the height is the vertex's own.
    EXPECT_NEAR(m.GetHeightFromXY(0, 16 * 7, 16 * 9), 512 * m.Vertex(7, 9).Height, 1e-9);
    TTerrainDEM flat;
    Build(flat, 17, false, 10, [](int32_t, int32_t) { return 0.5; });
    // Inside, this mesh has height 5 everywhere, so a 0 can come only from the position being
    // outside. The far edge lies at 256, and 257 is already beyond it.
    EXPECT_EQ(flat.GetHeightFromXY(0, -1, 10), 0);
    EXPECT_EQ(flat.GetHeightFromXY(0, 10, 16 * 16 + 1), 0);
    EXPECT_NEAR(flat.GetHeightFromXY(2, 100, 100), 5, 1e-12);
    // Not a number counts as outside too and gives 0 instead of spreading into the result.
    EXPECT_EQ(flat.GetHeightFromXY(0, std::nan(""), 3), 0);
    // Level k reads only every 2^k-th vertex: a bump on an odd vertex is
    // seen at level 0 and not at level 1.
    flat.Vertex(3, 3).Height = 1;
    // Position 48 is vertex 3. Level 0 reads it and gives 1 * 10, while level 1 interpolates
    // between vertices 2 and 4, which still hold 0.5, and gives 5. Heights are read from the
    // vertices directly, so the change needs no rebuild.
    EXPECT_NEAR(flat.GetHeightFromXY(0, 48, 48), 10, 1e-12);
    EXPECT_NEAR(flat.GetHeightFromXY(1, 48, 48), 5, 1e-12);
}

TEST(TerrainDEMLighting, NormalsSlopesAndTexturesOfATiltedPlane)
{
    TTerrainDEM m;
    // y = 16 per column in world units: a 45 degree slope along x.
    Build(m, 17, false, 256, [](int32_t c, int32_t) { return c / 16.0; });
    const double s = std::sqrt(0.5);
    // The steps of 5 take in column 0 and row 0, so the normals have to be exact on the border as
    // well. The columns visited lie at different heights yet expect the same weights.
    for (int32_t r = 0; r < 17; r += 5)
        for (int32_t c = 0; c < 17; c += 5) {
            const TTerrainDEMVertex& v = m.Vertex(c, r);
            EXPECT_NEAR(v.Normal.X, -s, 1e-12);
            EXPECT_NEAR(v.Normal.Y, s, 1e-12);
            EXPECT_NEAR(v.Normal.Z, 0, 1e-12);
            EXPECT_NEAR(v.Slope, 0.5, 1e-12);
            EXPECT_NEAR(v.Textures[0], 0.25, 1e-12);
            EXPECT_NEAR(v.Textures[1], 0.75, 1e-12);
        }
    // The ambient pass sets the intensity and the directional passes add to it.
    m.LightAmbient(0.2);
    m.LightDirectional(vcVector3(1, -1, 0), 0.5);  // from the upper left, facing the slope
    // The vector is the way the light travels. It meets the slope head on, so the sum is 0.2 + 0.5
    // * 1; without bringing the vector to unit length it would be 0.2 + 0.5 * 1.414, about 0.91.
    EXPECT_NEAR(m.Vertex(4, 4).Intensity, 0.7, 1e-12);
    m.LightDirectional(vcVector3(-1, 1, 0), 0.5);  // from below: adds nothing
    EXPECT_NEAR(m.Vertex(4, 4).Intensity, 0.7, 1e-12);
    m.LightDirectional(vcVector3(1, -1, 0), 5);
    // 0.7 + 5 is cut off at 1.
    EXPECT_EQ(m.Vertex(4, 4).Intensity, 1);
}

TEST(TerrainDEMLighting, ShadowsBehindACliffAndNoneFromAboveOrTwice)
{
    // Flat ground at 0, a cliff of height 1 from column 9 on; the light
    // comes low from +x.
    TTerrainDEM m;
    Build(m, 17, false, 16, [](int32_t c, int32_t) { return c >= 9 ? 1.0 : 0.0; });
    // Even light, so that differences in intensity can come from the shadows alone.
    m.LightAmbient(0.8);
    const std::vector<TTerrainDEMVertex> before = m.Vertices;
    // Straight overhead (or straight up) nothing changes, the cache neither.
    m.ComputeShadows(vcVector3(0, -1, 0), 0.5, 64);
    // A vertical light has no horizontal part, so there is no direction in which to walk over the
    // mesh looking for something in the way.
    m.ComputeShadows(vcVector3(0, 2, 0), 0.5, 64);
    EXPECT_FALSE(m.ShadowCache.Valid);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(m.Vertices[i].Intensity, before[i].Intensity);
        EXPECT_EQ(m.Vertices[i].Shadow, before[i].Shadow);
    }
    // The walk goes against the light, towards +x, and climbs 0.1 per unit or 1.6 per column. From
    // column 7 it reaches the cliff at column 9 at height 3.2, well below the cliff's 16, and so
    // is blocked.
    const vcTVector3 light = vcVector3(-1, -0.1, 0);
    m.ComputeShadows(light, 0.5, 64);
    ASSERT_TRUE(m.ShadowCache.Valid);
    // Before smoothing: column 8 is blocked at the first step (1), column 7
    // at the second (1 - 1/64), column 6 at the third (1 - 2/64); on top of
    // the cliff the walk rises above the highest height at once (0).
    const double g8 = 1, g7 = 1 - 1.0 / 64, g6 = 1 - 2.0 / 64;
    // The smoothing takes the vertex itself, two samples from column 6 and two from column 8:
    // (0.984375 + 1.9375 + 2) / 5 = 0.984375.
    EXPECT_NEAR(m.Vertex(7, 8).Shadow, (g7 + 2 * g6 + 2 * g8) / 5, 1e-12);
    EXPECT_NEAR(m.Vertex(12, 8).Shadow, 0, 1e-12);
    // The factor scales how much of the light a full shadow takes away: 0.8 * (1 - 0.5 * 0.984375)
    // = 0.40625.
    EXPECT_NEAR(m.Vertex(7, 8).Intensity, 0.8 * (1 - 0.5 * m.Vertex(7, 8).Shadow), 1e-12);
    EXPECT_NEAR(m.Vertex(12, 8).Intensity, 0.8, 1e-12);
    // The border of a mesh that does not tile takes the untouched scratch.
    EXPECT_EQ(m.Vertex(0, 0).Shadow, 0);
    // The same light again does no work: the intensities stay.
    const double once = m.Vertex(7, 8).Intensity;
    // Shadows multiply the intensity in place, so applying them a second time would darken 0.40625
    // to about 0.21.
    m.ComputeShadows(light, 0.5, 64);
    EXPECT_EQ(m.Vertex(7, 8).Intensity, once);
    // Lit anew, the same light casts no shadows again yet the intensities
    // take them (a second lighting pass keeps its shadows).
    const double shadow = m.Vertex(7, 8).Shadow;
    // This puts the intensity back to 0.8, and the kept shadows are then applied to it once, which
    // gives 0.40625 again.
    m.LightAmbient(0.8);
    m.ComputeShadows(light, 0.5, 64);
    EXPECT_EQ(m.Vertex(7, 8).Intensity, once);
    EXPECT_EQ(m.Vertex(7, 8).Shadow, shadow);
    // Another factor is another computation.
    m.ComputeShadows(light, 0.25, 64);
    // There is no new lighting in between, so the weaker factor works on intensities that are
    // already darkened. Starting from 0.8 it would give about 0.60, which is more than before, not
    // less.
    EXPECT_LT(m.Vertex(7, 8).Intensity, once);
}

TEST(TerrainDEMLighting, TheLightMapOfATilingMeshKeepsAWhiteBorder)
{
    TTerrainDEM m;
    Build(m, 17, true, 16, [](int32_t, int32_t) { return 0.0; });
    m.LightAmbient(0.5);
    m.CreateLightmap(polyra::vcColor3(1, 0, 0), true);
    ASSERT_TRUE(m.Lightmap);
    EXPECT_TRUE(m.LightmapInvalidated);
    // The map has one pixel per cell, so 17 vertices a side give 16 pixels.
    EXPECT_EQ(m.Lightmap->Width, 16);
    EXPECT_EQ(m.Lightmap->Height, 16);
    EXPECT_EQ(m.Lightmap->GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(m.Lightmap->GetPixel(15, 7), 0xFFFFFFFFu);
    // The border is one pixel wide: 15 is still white and 14 already has the light colour times
    // the intensity, 0.5 of red at full alpha.
    EXPECT_EQ(m.Lightmap->GetPixel(14, 14), polyra::vcPackARGBf(0.5, 0, 0, 1));
    m.CreateLightmap(polyra::vcColor3(1, 1, 1), false);
    // With false as the second argument the corner takes the computed colour as well.
    EXPECT_EQ(m.Lightmap->GetPixel(0, 0), polyra::vcPackARGBf(0.5, 0.5, 0.5, 1));
}

// The nearest hit over every triangle of the mesh, for comparison.
bool BruteForcePick(const TTerrainDEM& m, const vcTVector3& o, const vcTVector3& d, double& best)
{
    // On a miss best keeps this largest value, so callers have to look at the result first.
    best = std::numeric_limits<double>::max();
    bool hit = false;
    const auto at = [&](int32_t c, int32_t r) { return vcVector3(16.0 * c, m.VerticalScale * m.Vertex(c, r).Height, 16.0 * r); };
    for (int32_t r = 0; r + 1 < m.Size; ++r)
        for (int32_t c = 0; c + 1 < m.Size; ++c) {
            // Both triangles share the diagonal from (c, r) to (c + 1, r + 1). It has to be the
            // split that the mesh itself uses, since the other diagonal gives different heights
            // inside a cell.
            const vcTVector3 tri[2][3] = {{at(c, r), at(c + 1, r), at(c + 1, r + 1)}, {at(c, r), at(c + 1, r + 1), at(c, r + 1)}};
            for (const auto& t : tri) {
                // Moeller-Trumbore, both sides.
                const vcTVector3 e1 = vcVector3(t[1].X - t[0].X, t[1].Y - t[0].Y, t[1].Z - t[0].Z);
                const vcTVector3 e2 = vcVector3(t[2].X - t[0].X, t[2].Y - t[0].Y, t[2].Z - t[0].Z);
                const vcTVector3 p = vcVector3(d.Y * e2.Z - d.Z * e2.Y, d.Z * e2.X - d.X * e2.Z, d.X * e2.Y - d.Y * e2.X);
                const double det = e1.X * p.X + e1.Y * p.Y + e1.Z * p.Z;
                // The ray runs parallel to the triangle, or the triangle has no area; dividing by
                // det would be meaningless.
                if (std::fabs(det) < 1e-12)
                    continue;
                const vcTVector3 s = vcVector3(o.X - t[0].X, o.Y - t[0].Y, o.Z - t[0].Z);
                const double u = (s.X * p.X + s.Y * p.Y + s.Z * p.Z) / det;
                const vcTVector3 q = vcVector3(s.Y * e1.Z - s.Z * e1.Y, s.Z * e1.X - s.X * e1.Z, s.X * e1.Y - s.Y * e1.X);
                const double v = (d.X * q.X + d.Y * q.Y + d.Z * q.Z) / det;
                const double tt = (e2.X * q.X + e2.Y * q.Y + e2.Z * q.Z) / det;
                // u and v are the weights of the second and third corner and have to stay within
                // the triangle. tt counts in lengths of d, which need not be a unit vector; hits
                // behind the origin and hits no nearer than the best so far are passed over.
                if (u < 0 || v < 0 || u + v > 1 || tt < 0 || tt >= best)
                    continue;
                best = tt;
                hit = true;
            }
        }
    return hit;
}

TEST(TerrainDEMPicking, TheTreeFindsTheNearestHitAScanOfEveryTriangleFinds)
{
    TTerrainDEM m;
    Build(m, 65, false, 300, [](int32_t c, int32_t r) { return Hills(c, r, 65); });
    // A fixed seed gives the same rays on every run, so the k printed on failure leads back to the
    // same ray. The unsigned product wraps by definition, and the upper 24 bits divided by 2^24
    // give a number from 0 up to but not including 1.
    uint32_t seed = 7;
    const auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    int32_t hits = 0;
    for (int32_t k = 0; k < 200; ++k) {
        // The origins lie above the highest possible point, 300 * 0.95 = 285, and partly outside
        // the mesh, which spans 0 to 1024. That gives rays entering over an edge and some that
        // miss.
        const vcTVector3 o = vcVector3(-200 + 1400 * rnd(), 400 + 200 * rnd(), -200 + 1400 * rnd());
        const vcTVector3 target = vcVector3(1024 * rnd(), 100 * rnd(), 1024 * rnd());
        const vcTVector3 d = vcVector3(target.X - o.X, target.Y - o.Y, target.Z - o.Z);
        double want = 0, u = 0, v = 0, t = 0;
        vcTVector3 p{};
        const bool expected = BruteForcePick(m, o, d, want);
        ASSERT_EQ(m.PickTriangle(o, d, u, v, t, p), expected) << k;
        if (!expected)
            continue;
        ++hits;
        EXPECT_NEAR(t, want, 1e-9) << k;
        EXPECT_NEAR(p.Y, m.GetHeightFromXY(0, p.X, p.Z), 1e-6) << k;
        EXPECT_GE(u, 0);
        EXPECT_GE(v, 0);
        EXPECT_LE(u + v, 1 + 1e-12);
    }
    // Guards against a comparison in which nearly every ray misses and the checks in the loop are
    // hardly reached.
    EXPECT_GT(hits, 150);
    EXPECT_GT(m.RayBoxCount, 0);
    // A ray that points away meets nothing and leaves its arguments.
    double t = -5;
    vcTVector3 p = vcVector3(1, 2, 3);
    // The ray starts above the surface and points upwards; the shorter overload leaves out u and
    // v.
    EXPECT_FALSE(m.PickTriangle(vcVector3(100, 1000, 100), vcVector3(0, 1, 0), t, p));
    EXPECT_EQ(t, -5);
    EXPECT_EQ(p.Y, 2);
}

TEST(TerrainDEMPicking, ATilingMeshIsHitInTheCopyUnderTheRay)
{
    TTerrainDEM m;
    Build(m, 33, true, 100, [](int32_t c, int32_t r) { return Hills(c, r, 33); });
    // One period of the mesh: 32 cells of 16 units, 512.
    const double e = 16 * 32;
    double t0 = 0, t1 = 0;
    vcTVector3 p0{}, p1{};
    ASSERT_TRUE(m.PickTriangle(vcVector3(100, 500, 200), vcVector3(0.1, -1, 0.2), t0, p0));
    ASSERT_TRUE(m.PickTriangle(vcVector3(100 + 3 * e, 500, 200 - 2 * e), vcVector3(0.1, -1, 0.2), t1, p1));
    EXPECT_NEAR(t1, t0, 1e-9);
    // The point comes back in the ray's own coordinates, in the copy that was hit, and is not
    // folded back into the first one.
    EXPECT_NEAR(p1.X, p0.X + 3 * e, 1e-9);
    EXPECT_NEAR(p1.Z, p0.Z - 2 * e, 1e-9);
    EXPECT_NEAR(p0.Y, m.GetHeightFromXY(0, p0.X, p0.Z), 1e-6);
}

TEST(TerrainDEMPatches, HeightRangesAndLevelErrorsAreThoseOfThePatchVertices)
{
    TTerrainDEM m;
    Build(m, 33, false, 200, [](int32_t c, int32_t r) { return Hills(c, r, 33); });
    // An ASSERT, because the loops below index the patches by this count.
    ASSERT_EQ(m.PatchCount, 2);
    for (int32_t pi = 0; pi < 2; ++pi)
        for (int32_t pj = 0; pj < 2; ++pj) {
            const TTerrainDEMPatch& p = m.Patch(pi, pj);
            double lo = 1e9, hi = -1e9;
            // Both ends count: a patch has 17 vertices a side and shares its border vertices with
            // its neighbours.
            for (int32_t r = 0; r <= 16; ++r)
                for (int32_t c = 0; c <= 16; ++c) {
                    lo = std::min(lo, 200 * m.Vertex(16 * pj + c, 16 * pi + r).Height);
                    hi = std::max(hi, 200 * m.Vertex(16 * pj + c, 16 * pi + r).Height);
                }
            EXPECT_EQ(p.MinHeight, lo);
            EXPECT_EQ(p.MaxHeight, hi);
            for (int32_t k = 1; k <= 4; ++k) {
                // P1 lies on the simplified surface of level k and P2 at the same kind of spot on
                // the full mesh, so their distance in height is the error of that level.
                EXPECT_NEAR(p.P1[k].Y, m.GetHeightFromXY(k, p.P1[k].X, p.P1[k].Z), 1e-9);
                EXPECT_NEAR(p.P2[k].Y, m.GetHeightFromXY(0, p.P2[k].X, p.P2[k].Z), 1e-9);
                // No dropped vertex of the patch has a larger error.
                const double worst = std::fabs(p.P1[k].Y - p.P2[k].Y);
                for (int32_t r = 0; r <= 16; ++r)
                    for (int32_t c = 0; c <= 16; ++c) {
                        const double x = 16.0 * (16 * pj + c), z = 16.0 * (16 * pi + r);
                        EXPECT_LE(std::fabs(m.GetHeightFromXY(k, x, z) - m.GetHeightFromXY(0, x, z)), worst + 1e-12);
                    }
            }
            // The arrays: positions and the texture weights as alpha.
            EXPECT_FLOAT_EQ(p.Positions[17 * 3 + 2][0], float(16 * (16 * pj + 2)));
            // Entry 17 * 3 + 2 is row 3, column 2 of the patch, and pi counts rows while pj counts
            // columns.
            EXPECT_FLOAT_EQ(p.Positions[17 * 3 + 2][1], float(200 * m.Vertex(16 * pj + 2, 16 * pi + 3).Height));
            // The first texture weight, scaled to 0 to 255, sits in the top byte of the packed
            // colour.
            EXPECT_EQ(p.Colors1[0] >> 24, std::lround(255 * m.Vertex(16 * pj, 16 * pi).Textures[0]));
        }
}

// The mesh every creator makes: 513 x 513, tiling, vertical scale 512. It is
// lit and shadowed, a ray from above finds the surface, and both streams
// give back the mesh that was saved (to their quanta).
TEST(TerrainDEMPicking, AGeneratedTilingMeshIsLitShadowedPickedAndRoundTripsItsTwoStreams)
{
    TTerrainDEM m;
    Build(m, 513, true, 512, [](int32_t c, int32_t r) { return Hills(c, r, 513); });
    m.LightAmbient(0.3);
    m.LightDirectional(vcVector3(0.5, -0.4, 0.3), 0.7);
    m.ComputeShadows(vcVector3(0.5, -0.4, 0.3), 0.5, 64);
    // Starting values at opposite ends of the intensity range, so that the first vertex can
    // replace both.
    double lit = 0, dark = 1;
    for (const TTerrainDEMVertex& v : m.Vertices) {
        lit = std::max(lit, v.Intensity);
        dark = std::min(dark, v.Intensity);
    }
    EXPECT_GT(lit, dark);
    EXPECT_TRUE(m.ShadowCache.Valid);
    double t = 0;
    vcTVector3 p{};
    ASSERT_TRUE(m.PickTriangle(vcVector3(3000, 2000, 5000), vcVector3(0.2, -1, -0.1), t, p));
    EXPECT_NEAR(p.Y, m.GetHeightFromXY(0, p.X, p.Z), 1e-6);
    TMemoryStream st;
    m.SaveDataToStream(st);
    m.SavePatchesToStream(st);
    // 512 cells a side make 32 by 32 patches, so the patch block adds 8 + 28 * 1024 bytes to the
    // height data.
    EXPECT_EQ(st.DataSize(), 24 + 8 * 513 * 513 + 8 + 28 * 32 * 32);
    st.Seek(0, TSeekOrigin::soBeginning);
    TTerrainDEM back;
    ASSERT_TRUE(back.LoadDataFromStream(st));
    ASSERT_TRUE(back.LoadPatchesFromStream(st));
    // The streams carry heights and patches but neither the arrays, the tree nor the ray range;
    // these have to be made again before the loaded mesh can be picked.
    back.GenerateArrays();
    back.GenerateTree(8);
    back.RayRange = 8192;
    // Sampling every 97th vertex keeps the check short on more than 263000 of them.
    for (size_t i = 0; i < m.Vertices.size(); i += 97)
        EXPECT_NEAR(back.Vertices[i].Height, m.Vertices[i].Height, 0.5 / 65535 + 1e-12);
    for (size_t i = 0; i < m.Patches.size(); i += 7)
        EXPECT_NEAR(back.Patches[i].MaxHeight, m.Patches[i].MaxHeight, 512.0 / 65535);
    double t2 = 0;
    vcTVector3 p2{};
    ASSERT_TRUE(back.PickTriangle(vcVector3(3000, 2000, 5000), vcVector3(0.2, -1, -0.1), t2, p2));
    // Wider than the height step of about 0.0078, because rounded heights also shift the place
    // where the slanted ray meets the surface.
    EXPECT_NEAR(p2.Y, p.Y, 0.05);
}

}  // namespace
}  // namespace vialtro
