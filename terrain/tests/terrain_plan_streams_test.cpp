/*
 * Checks the arrays a terrain builds for its plan drawing, together with neighbouring line, label
 * and view settings. A typical test fills the Fixture's terrain with points and triangles, relinks
 * it, runs CreateStreams2 with the view and shading settings, and reads the result through
 * Streams2. CalculateColors is also run alone, to show that colours follow changed intensities and
 * sources without a full build. TTestScale stands in for a colour scale with known limits, so
 * expected shades and texture coordinates can be worked out by hand.
 */
#include "terrain/terrain_plan_streams.h"

#include "terrain/modifier_keys.h"
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"
#include "terrain_test_support.h"

#include "core/program_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Intervals [Limits[i], Limits[i + 1]) with one grey shade each.
class TTestScale : public TColorScale2 {
public:
    // Limits must ascend, since Find takes the first interval that fits. Three limits such as
    // {100, 200, 300} make two intervals.
    explicit TTestScale(std::vector<double> limits) : Limits(std::move(limits)) {}
    std::vector<double> Limits;

    // Returns the interval's index, or -1 when none holds the value. With {100, 200, 300}, 200
    // gives 1, but 300 gives -1 because the upper end is open. NaN fails both comparisons and
    // gives -1 too.
    int32_t Find(double v) const
    {
        for (size_t i = 0; i + 1 < Limits.size(); ++i)
            if (Limits[i] <= v && v < Limits[i + 1])
                return static_cast<int32_t>(i);
        return -1;
    }
    // A value outside the limits takes shade 0 here, even when it lies above the last limit; the
    // overload below throws instead.
    polyra::vcTColor3 GetColorFromValue(double v) const override { return GetShadeColor(std::max(Find(v), 0)); }
    polyra::vcTColor3 GetColorFromValue(double v, int32_t) const override
    {
        const int32_t i = Find(v);
        if (i < 0)
            throw EColorScaleInterval("Containing interval not found for value");
        return GetShadeColor(i);
    }
    bool IsSingleInfiniteInterval() const override
    {
        return Limits.size() == 2 && Limits[0] == -Inf && Limits[1] == Inf;
    }
    // Skips infinite ends, so {-Inf, 100, 200, Inf} gives 100. Without a finite limit the result
    // is 0.
    double MinRealValue() const override
    {
        for (double v : Limits)
            if (std::isfinite(v))
                return v;
        return 0;
    }
    double MaxRealValue() const override
    {
        for (auto it = Limits.rbegin(); it != Limits.rend(); ++it)
            if (std::isfinite(*it))
                return *it;
        return 0;
    }
    int32_t GetCount() const override { return static_cast<int32_t>(Limits.size()) - 1; }
    std::vector<double> GetLimits() const override { return Limits; }
    polyra::vcTColor3 GetShadeColor(int32_t i) const override
    {
        // Interval 0 is 0.1 grey, interval 1 is 0.2, so neighbouring intervals can be told apart
        // in the expected colours. The tenth reaches white.
        const double g = (i + 1) / 10.0;
        return {g, g, g};
    }
};

// The view settings keep a pointer to the terrain, so t is declared first and destroyed last. The
// current layer is entered in them as well, because a colour taken from a point's layer is looked
// up there.
struct Fixture {
    TTerrain t{nullptr};
    TTerrainViewSettings vs;
    TTerrainSetShading sh;
    Fixture()
    {
        vs.Terrain = &t;
        t.CurrentLayer = t.NewLayer();
        vs.InsertLayer(t.CurrentLayer);
    }
};

// Writes the point indexes straight into the line without checking them, so callers must add the
// points first. Empty and single-point lists are allowed.
void LineOf(TTerrain& t, int32_t kind, std::initializer_list<int32_t> points, int32_t ltype = 1, bool excluded = false)
{
    TTerrainLine& l = t.NewLine(kind);
    l.POBPointList = points;
    l.FLType = ltype;
    l.FColor = 0x123456;
    l.Flags.Set(TTerrainFlags::Excluded, excluded);
}

}  // namespace

// The ramp attribute held 255 of the ramp's 256 colours, so a fully lit
// triangle (index 255) read past it and the drawing reported a vertex index
// out of range.
TEST(TerrainPlanStreams, AFullyLitTriangleReadsInsideTheIntensityRamp)
{
    Fixture f;
    AddPoints(f.t, {{0, 0, 5}, {0, 10, 5}, {10, 0, 5}});
    AddTriangles(f.t, {{0, 1, 2}});
    Relink(f.t);
    f.sh.Triangles.Lighting.Ambient = 1;
    for (bool blue : {false, true}) {
        f.t.CreateStreams2(f.vs, f.sh, blue);
        const TTerrainPlanStreams& s = *f.t.Streams2;
        ASSERT_EQ(s.ColorIndicesL[0], 255);
        EXPECT_EQ(s.ColorIndexAttributeL->Length, 256);
    }
}

TEST(TerrainPlanStreams, IndexWidthSwitchesAt65536Points)
{
    // These counts lie on either side of the switch: 65535 points still use the 16-bit arrays,
    // 65536 the 32-bit ones. The array not in use must stay empty.
    for (int32_t n : {65535, 65536}) {
        Fixture f;
        for (int32_t i = 0; i < n; ++i) {
            TTerrainPoint& p = f.t.NewPoint();
            // Lays the points out in rows of 256, so points 0, 1 and 256 are (0,0), (1,0) and
            // (0,1): a triangle with a real area.
            p.FX = i % 256;
            p.FY = i / 256;
        }
        AddTriangles(f.t, {{0, 1, 256}});
        Relink(f.t);
        f.t.CreateStreams2(f.vs, f.sh);
        const TTerrainPlanStreams& s = *f.t.Streams2;
        EXPECT_EQ(s.LongIndexes, n == 65536) << n;
        // Three corners plus one closing entry make 4. The edges below follow the same pattern:
        // three edges of two indexes, plus one, make 7.
        EXPECT_EQ(s.TriangleIndexW.size(), n == 65536 ? 0u : 4u) << n;
        EXPECT_EQ(s.TriangleIndexL.size(), n == 65536 ? 4u : 0u) << n;
        EXPECT_EQ(s.EdgeIndexW.size() + s.EdgeIndexL.size(), 7u) << n;
        EXPECT_EQ(s.VertexPos2f.size(), static_cast<size_t>(n) + 4);
    }
}

TEST(TerrainPlanStreams, IntensityIndexRoundsHalvesToEvenAndClamps)
{
    // 0.5 * 255 is 127.5, halfway between two indexes, and the even one, 128, is taken.
    EXPECT_EQ(TerrainIntensityIndex(0.5), 128);
    EXPECT_EQ(TerrainIntensityIndex(1.0), 255);
    EXPECT_EQ(TerrainIntensityIndex(1.7), 255);
    EXPECT_EQ(TerrainIntensityIndex(-0.2), 0);
    // NaN needs an answer of its own, because converting it to an integer is undefined in C++.
    EXPECT_EQ(TerrainIntensityIndex(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(TerrainGreyRamp()[2], 0xFF020202u);
    EXPECT_EQ(TerrainBlueRamp()[2], 0xFF000002u);
}

TEST(TerrainPlanStreams, LightAboveOneDoesNotOverflowTheIntensityIndex)
{
    Fixture f;
    AddPoints(f.t, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    AddTriangles(f.t, {{0, 1, 2}});
    Relink(f.t);
    // An unnormalised direction pushes the intensity above 1.
    f.sh.Triangles.Lighting.Direction = polyra::vcTVector3{{{0, 0, -5}}};
    f.sh.Triangles.Lighting.Ambient = 0.2;
    f.t.CreateStreams2(f.vs, f.sh);
    // Proves that the setup really exceeds 1; otherwise the clamp to 255 below would not be
    // exercised.
    ASSERT_GT(f.t.IntensityOf(0), 1.0f);
    EXPECT_EQ(f.t.Streams2->ColorIndicesL[0], 255);
    // CalculateColors must use the stored intensity and not work it out again from the lighting,
    // or this 0.5 would be lost and the index would not become 128.
    f.t.SetIntensity(0, 0.5f);
    f.t.CalculateColors(f.vs, f.sh);
    EXPECT_EQ(f.t.Streams2->ColorIndicesL[0], 128);
}

TEST(TerrainPlanStreams, LineSegmentsByKindTypeAndExclusion)
{
    Fixture f;
    AddPoints(f.t, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 2}});
    LineOf(f.t, pobBreakline, {0, 1, 2});
    // One point or none makes no segment, so these two lines leave the breakline count at 2.
    LineOf(f.t, pobBreakline, {4});
    LineOf(f.t, pobBreakline, {});
    // A perimeter closes on itself: four points give four segments, the last from 3 back to 0.
    LineOf(f.t, pobPerimeter, {0, 1, 2, 3});
    // Neither this line of type 2 nor the excluded one below may appear in either index list.
    LineOf(f.t, pobOasis, {1, 2, 4}, 2);
    LineOf(f.t, pobBreakline, {3, 4}, 1, true);
    f.t.CreateStreams2(f.vs, f.sh);
    const TTerrainPlanStreams& s = *f.t.Streams2;
    EXPECT_EQ(s.BreaklineCount, 2);
    EXPECT_EQ(s.BoundaryCount, 4);
    // Two indexes a segment, then one extra 0 after the last. The counts above are segments and
    // leave that entry out.
    EXPECT_EQ(s.BreaklineIndexW, (std::vector<uint16_t>{0, 1, 1, 2, 0}));
    EXPECT_EQ(s.BoundaryIndexW, (std::vector<uint16_t>{0, 1, 1, 2, 2, 3, 3, 0, 0}));
    EXPECT_EQ(s.ColorsBoundaries[3], 0xFF123456u);
    EXPECT_EQ(s.ColorsBreaklines.size(), 3u);
}

TEST(TerrainPlanStreams, ElevationTextureCoordinateFromTheScaleLimits)
{
    struct Case {
        std::vector<double> limits;
        double z, u;
    };
    // The first case is (150 - 100) / (200 - 100) = 0.5 and the second (164 - 100) / 128 + 0.5 =
    // 1. A scale without finite limits gives 0.
    const Case cases[] = {
        {{-Inf, 100, 200, Inf}, 150, 0.5},
        {{-Inf, 100, Inf}, 164, 1.0},  // equal finite limits: (Z - min) / 128 + 0.5
        {{-Inf, Inf}, 150, 0.0},
    };
    for (const Case& c : cases) {
        Fixture f;
        AddPoints(f.t, {{1000, 2000, c.z}, {1010, 2000, c.z}});
        f.sh.ColorMapping.Elevation.ColorScale = std::make_shared<TTestScale>(c.limits);
        f.t.CreateStreams2(f.vs, f.sh);
        const TTerrainPlanStreams& s = *f.t.Streams2;
        EXPECT_FLOAT_EQ(s.VertexTex1f[0].U, static_cast<float>(c.u)) << c.z;
        // Positions are stored relative to the middle of the extent: X runs from 1000 to 1010, so
        // the origin is 1005 and the second point lies at 5. Small offsets keep their precision in
        // a float.
        EXPECT_EQ(s.StreamX, 1005);
        EXPECT_EQ(s.VertexPos2f[1][0], 5.0f);
        EXPECT_TRUE(s.PointVisible[0]);
    }
}

TEST(TerrainPlanStreams, ValueOutsideAContinuousScaleTakesTheNearestEndAndTheBuildFinishes)
{
    Fixture f;
    AddPoints(f.t, {{0, 0, 50}, {10, 0, 500}, {0, 10, 150}});
    AddTriangles(f.t, {{0, 1, 2}});
    Relink(f.t);
    f.sh.Points.Source = TTerrainSetShadingColorSource::csElevation;
    // Heights 50 and 500 lie outside these limits, where the test scale's two-argument lookup
    // throws. The one-argument lookup would give 500 the first shade, so the 0.2 expected below
    // must come from the build choosing the last interval itself.
    f.sh.ColorMapping.Elevation.ColorScale = std::make_shared<TTestScale>(std::vector<double>{100, 200, 300});
    f.sh.ColorMapping.Elevation.Continuous = true;
    // The triangle rises 45 per unit in X and 10 in Y, so its slope is far above this scale's
    // upper end as well.
    f.sh.ColorMapping.Slope.ColorScale = std::make_shared<TTestScale>(std::vector<double>{0, 1});
    f.sh.ColorMapping.Slope.Continuous = true;
    ASSERT_NO_THROW(f.t.CreateStreams2(f.vs, f.sh));
    EXPECT_FALSE(f.t.UpdateStreams2);
    const TTerrainPlanStreams& s = *f.t.Streams2;
    EXPECT_EQ(s.PointColors[0], polyra::vcColor3ToARGB({0.1, 0.1, 0.1}, 1.0));  // below: first interval
    EXPECT_EQ(s.PointColors[1], polyra::vcColor3ToARGB({0.2, 0.2, 0.2}, 1.0));  // above: last interval
    EXPECT_EQ(s.PointColors[2], polyra::vcColor3ToARGB({0.1, 0.1, 0.1}, 1.0));
    // Three points plus four further entries, as with the vertex positions.
    EXPECT_EQ(s.PointColors.size(), 7u);
}

TEST(TerrainPlanStreams, PointAndTriangleColourSources)
{
    Fixture f;
    AddPoints(f.t, {{0, 0}, {10, 0}, {0, 10}});
    f.t.PointList[1].FColor = 0x00FF00;
    AddTriangles(f.t, {{0, 1, 2}});
    Relink(f.t);
    f.t.TriangleList[0].FColor = 0x0000FF;
    f.t.SetIntensity(0, 0.5f);
    f.vs.GetLayerSettings(f.t.PointList[0].FLayer).Color = 0xAA0000;
    struct Case {
        TTerrainSetShadingColorSource src;
        uint32_t point1;
    };
    // Point 1 is checked against three different colours: the terrain's in the view settings, its
    // layer's and its own. A mixed-up source therefore shows at once.
    for (const Case& c : {Case{TTerrainSetShadingColorSource::csTerrainColor, 0xFF8080FF},
                          Case{TTerrainSetShadingColorSource::csTerrainLayerColor, 0xFFAA0000},
                          Case{TTerrainSetShadingColorSource::csColor, 0xFF00FF00}}) {
        f.sh.Points.Source = c.src;
        // No CreateStreams2 has run in this test, so CalculateColors must provide the colour
        // arrays by itself.
        f.t.CalculateColors(f.vs, f.sh);
        EXPECT_EQ(f.t.Streams2->PointColors[1], c.point1);
    }
    f.sh.Triangles.Source = TTerrainSetShadingColorSource::csColor;
    f.t.CalculateColors(f.vs, f.sh);
    EXPECT_EQ(f.t.Streams2->ColorsC[0], 0xFF0000FFu);
    // ColorsCL carries the light: 0xFF at intensity 0.5 is 127.5, stored as 0x80. ColorsC keeps
    // the plain colour.
    EXPECT_EQ(f.t.Streams2->ColorsCL[0], 0xFF000080u);
    f.sh.Triangles.Source = TTerrainSetShadingColorSource::csTerrainColor;
    f.t.CalculateColors(f.vs, f.sh);
    EXPECT_EQ(f.t.Streams2->ColorsC[0], 0xFF8080FFu);
}

TEST(TerrainPlanStreams, ContoursGetTheirSmoothFormWhenChanged)
{
    Fixture f;
    TTerrainContour& c = f.t.NewContour();
    c.NewPoint(-1, 0, 0);
    c.NewPoint(-1, 4, 0);
    f.t.ContoursChanged = true;
    f.t.CreateStreams2(f.vs, f.sh);
    ASSERT_EQ(c.Control1.size(), 2u);
    // The control point lies midway between X 0 and X 4.
    EXPECT_EQ(c.Control1[0].X, 2);
    EXPECT_FALSE(c.GetLimitsInvalidated());
    EXPECT_TRUE(std::isnan(f.t.CachedArea));
}

TEST(TerrainPlanStreams, FreeStreamsDropsEveryAttributeAndStream)
{
    Fixture f;
    AddPoints(f.t, {{0, 0}, {10, 0}, {0, 10}});
    f.t.CreateStreams2(f.vs, f.sh);
    ASSERT_TRUE(f.t.Streams2->PosAttribute);
    f.t.FreeStreams2();
    // The Streams2 object itself outlives the call; its attributes, streams and arrays are what
    // go.
    EXPECT_FALSE(f.t.Streams2->PosAttribute);
    EXPECT_FALSE(f.t.Streams2->EdgeStream);
    EXPECT_TRUE(f.t.Streams2->PointColors.empty());
}

TEST(TerrainPlanStreams, PendingPointEnteredOnce)
{
    Fixture f;
    AddPoints(f.t, {{0, 0}, {10, 0}, {0, 10}});
    f.t.UpdatePointTree();
    f.t.InvalidatePoint(1, false);
    f.t.InvalidatePoint(1, false);
    ASSERT_TRUE(f.t.PointTreeInvalid);
    // Both calls name point 1, and the second must not add another entry.
    EXPECT_EQ(f.t.PointTreeInvalid->size(), 1u);
}

// The result tells whether this call made the table, not whether one exists: a second call with
// true returns false, and a call with false drops the table.
TEST(TerrainPlanStreams, TextLabelTableReportsOnlyItsCreation)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {1, 1}});
    EXPECT_TRUE(t.CreateTextLabelData(true));
    EXPECT_EQ(t.PointTextLabelData->Count(), 2);
    EXPECT_FALSE(t.CreateTextLabelData(true));
    EXPECT_FALSE(t.CreateTextLabelData(false));
    EXPECT_FALSE(t.PointTextLabelData);
}

TEST(TerrainPlanStreams, CtrlAndShiftInvertTheLineSettings)
{
    // These settings and the key query are shared by the whole program, so they are put back at
    // the end. The checks are EXPECT, not ASSERT, so that a failure still reaches the restoring
    // lines.
    const bool v = TerrainLineValidation, p = TerrainLinePointInclusion;
    TerrainLineValidation = true;
    TerrainLinePointInclusion = false;
    EXPECT_TRUE(TTerrain::GetReqValidateItem());
    EXPECT_FALSE(TTerrain::GetReqIncludePoints());
    SetModifierKeysQuery([] { return TModifierKeys{true, true}; });
    EXPECT_FALSE(TTerrain::GetReqValidateItem());
    EXPECT_TRUE(TTerrain::GetReqIncludePoints());
    SetModifierKeysQuery(nullptr);
    TerrainLineValidation = v;
    TerrainLinePointInclusion = p;
}

TEST(TerrainViewSettings, DefaultsOfANewEntry)
{
    TTerrain t(nullptr);
    TTerrainViewSettings vs;
    vs.Terrain = &t;
    vs.InsertLayer(t.NewLayer()).Color = 1;
    vs.Color = 0;
    vs.ContourElevations = true;
    // Resets existing layer entries along with the view's own fields, as the layer colour changed
    // from 1 shows.
    vs.SetDefaults();
    EXPECT_EQ(vs.Color, 0x8080FFu);
    EXPECT_FALSE(vs.ContourElevations);
    EXPECT_TRUE(vs.Points);
    EXPECT_EQ(vs.Layers[0].Color, 0xFF8080u);
    EXPECT_EQ(vs.HeightTextDistance, 128.0);
    t.TerrainMode = 1;
    vs.ForPrinting = true;
    // The same call gives other defaults now that the terrain mode and printing flag are set:
    // points are hidden and the height text distance drops from 128 to 8.
    vs.SetDefaults();
    EXPECT_FALSE(vs.Points);
    EXPECT_EQ(vs.HeightTextDistance, 8.0);
    EXPECT_THROW(vs.GetLayerSettings(nullptr), std::out_of_range);
    TTerrainSetShading sh;
    sh.Triangles.Source = TTerrainSetShadingColorSource::csSlope;
    sh.SetDefaults();
    EXPECT_EQ(sh.Triangles.Source, TTerrainSetShadingColorSource::csElevation);
    EXPECT_EQ(sh.Points.Source, TTerrainSetShadingColorSource::csColor);
    EXPECT_NEAR(sh.Triangles.Lighting.Direction.X, 0.6667, 1e-4);
    EXPECT_EQ(sh.Triangles.Lighting.Ambient, 0.2);
}
