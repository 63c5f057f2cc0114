#include "visuals/section_stripe.h"

#include "core/error.h"
#include "engine/quad_tree.h"
#include "engine/ray_queries.h"
#include "engine/vectors.h"
#include "stripe_test_road.h"
#include "visuals/section_stripe_diagram.h"
#include "visuals/t3d_road_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

namespace vialtro {
namespace {

using namespace polyra;
using testing::EvenStations;
using testing::TStripeTestRoad;

double Dot(const vcTVector3& A, const vcTVector3& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
double Length(const vcTVector3& A) { return std::sqrt(Dot(A, A)); }

TEST(RoadFrame, PointsOnTheSurfaceFallByTheCrossfallAndBlendNearTheAxis)
{
    TT3dRoadFrame f;
    f.Position = vcVector3(10, 50, -3);
    f.Angle = 0.4;
    f.SlopeL = 0.04;
    f.SlopeR = -0.025;
    const vcTVector3 axis = f.GetPointAtDistance(0);
    EXPECT_DOUBLE_EQ(axis.X, 10);
    EXPECT_DOUBLE_EQ(axis.Y, 50);
    EXPECT_DOUBLE_EQ(axis.Z, -3);
    const vcTVector3 right = f.GetPointAtDistance(3);
    EXPECT_NEAR(right.Y, 50 - 0.075, 1e-12);
    // Positive distances lie towards Angle - 90 degrees.
    EXPECT_NEAR(right.X, 10 + 3 * std::cos(0.4 - M_PI / 2), 1e-12);
    EXPECT_NEAR(right.Z, -3 + 3 * std::sin(0.4 - M_PI / 2), 1e-12);
    EXPECT_NEAR(f.GetPointAtDistance(-2).Y, 50 + 0.08, 1e-12);
    // Within 1 m of the axis the two crossfalls meet without a jump.
    EXPECT_NEAR(f.GetPointAtDistance(1).Y, 50 - 0.025, 1e-12);
    EXPECT_NEAR(f.GetPointAtDistance(-1).Y, 50 + 0.04, 1e-12);
    EXPECT_NEAR(f.GetPointAtDistance(0.5).Y, 50 + 0.5 * (0.75 * -0.065 + 0.04), 1e-12);
}

TEST(RoadFrame, BasisIsOrthonormalAndFollowsTheGradeAndTheCrossfallOfItsSide)
{
    TT3dRoadFrame f;
    f.Angle = 1.1;
    f.Slope = 0.06;
    f.SlopeL = 0.03;
    f.SlopeR = -0.02;
    for (double d : {-4.0, -1.0, -0.3, 0.0, 0.7, 1.0, 5.0}) {
        vcTVector3 l, u, fw;
        f.GetBasis(d, l, u, fw);
        for (const vcTVector3* v : {&l, &u, &fw})
            EXPECT_NEAR(Length(*v), 1, 1e-12) << d;
        EXPECT_NEAR(Dot(l, u), 0, 1e-12) << d;
        EXPECT_NEAR(Dot(l, fw), 0, 1e-12) << d;
        EXPECT_NEAR(Dot(u, fw), 0, 1e-12) << d;
        EXPECT_GT(u.Y, 0.99) << d;
        // Forward rises by the grade along the direction of travel.
        EXPECT_NEAR(fw.Y / std::hypot(fw.X, fw.Z), 0.06, 1e-12) << d;
        EXPECT_NEAR(std::atan2(fw.Z, fw.X), 1.1, 1e-12) << d;
    }
    // On a level road the lateral vector runs along the surface of its side.
    f.Slope = 0;
    for (double d : {-3.0, 2.0}) {
        vcTVector3 l, u, fw;
        f.GetBasis(d, l, u, fw);
        const vcTVector3 a = f.GetPointAtDistance(d), b = f.GetPointAtDistance(d + (d > 0 ? 1 : -1));
        const vcTVector3 along = vcVector3Subtract(b, a);
        EXPECT_NEAR(std::fabs(Dot(vcVector3Scale(along, 1 / Length(along)), l)), 1, 1e-12) << d;
    }
}

TEST(StripeDiagram, DrunkWavesOnlyBetweenStations200And300UnderItsEnvelope)
{
    const TCSectionStripeDiagramDrunk drunk(0);
    for (double s : {0.0, 199.9, 200.0, 250.0, 300.0, 300.1, 1e6})
        EXPECT_NEAR(drunk.GetValue(s), 0, 1e-12) << s;
    EXPECT_NEAR(drunk.GetValue(200 + 100.0 / 32), 1.0 / 16, 1e-12);      // first crest
    EXPECT_NEAR(drunk.GetValue(250 - 100.0 / 32), -(1 - 1.0 / 16), 1e-12);  // trough before the middle
    EXPECT_DOUBLE_EQ(TCSectionStripeDiagramDrunk(2).GetValue(100), 2);
    EXPECT_DOUBLE_EQ(TCSectionStripeDiagramStraight(-1.5).GetValue(250), -1.5);
}

// The ribbons of a stripe: runs of sample pairs joined by triangles, with
// their first and last station and their lateral extent.
struct TRibbon {
    double From, To, Left, Right;
};

std::vector<TRibbon> Ribbons(const TCSectionStripe& S)
{
    std::set<std::pair<int32_t, int32_t>> joined;
    for (int32_t i = 0; i < S.TriangleCount; ++i)
        if (S.Triangles[size_t(i)].Indices[1] == S.Triangles[size_t(i)].Indices[0] + 1)
            joined.emplace(S.Triangles[size_t(i)].Indices[0], S.Triangles[size_t(i)].Indices[2]);
    std::vector<TRibbon> ribbons;
    for (int32_t v = 0; v + 1 < S.VertexCount; v += 2) {
        const auto& l = S.Vertices[size_t(v)].Pos;
        const auto& r = S.Vertices[size_t(v + 1)].Pos;
        if (v == 0 || !joined.count({v - 2, v + 1}))
            ribbons.push_back({l.Y, l.Y, l.X, r.X});
        TRibbon& last = ribbons.back();
        last.To = l.Y;
        last.Left = std::min(last.Left, l.X);
        last.Right = std::max(last.Right, r.X);
    }
    return ribbons;
}

struct StripeOnStraightRoad : ::testing::Test {
    TStripeTestRoad Road{EvenStations(200, 20)};
    TCSectionStripe Stripe{&Road};

    void Build(TCSectionStripeKind Kind, TCSectionStripeRoadKind RoadKind, double Lo, double Hi, bool Wide = false)
    {
        Stripe.SetKind(Kind);
        Stripe.SetRoadKind(RoadKind);
        Stripe.SetWide(Wide);
        Stripe.SetRangeLo(Lo);
        Stripe.SetRangeHi(Hi);
        Stripe.Generate();
    }
};

TEST_F(StripeOnStraightRoad, DashesAreAlignedToWholePeriodsFromStationZero)
{
    struct TCase {
        TCSectionStripeKind Kind;
        TCSectionStripeRoadKind RoadKind;
        double Lo, Hi;
        std::vector<std::pair<double, double>> Dashes;
    };
    const TCase cases[] = {
        {skSingleDashed1To2, rkHighway, 0, 100, {{0, 6}, {18, 24}, {36, 42}, {54, 60}, {72, 78}, {90, 96}}},
        {skSingleDashed1To2, rkHighway, 0, 93, {{0, 6}, {18, 24}, {36, 42}, {54, 60}, {72, 78}, {90, 93}}},
        // Phase 2 into the period of 18: the rest of the dash, 4 m, first.
        {skSingleDashed1To2, rkHighway, 20, 60, {{20, 24}, {36, 42}, {54, 60}}},
        // Starting in a gap: the next whole period.
        {skSingleDashed1To2, rkHighway, 7, 40, {{18, 24}, {36, 40}}},
        {skSingleDashed1To1, rkNonResidential, 0, 20, {{0, 4}, {8, 12}, {16, 20}}},
        {skSingleDashed2To1, rkResidential, 0, 10, {{0, 3}, {4.5, 7.5}, {9, 10}}},
        {skSingleContinuous, rkHighway, 13, 151, {{13, 151}}},
    };
    for (const TCase& c : cases) {
        Build(c.Kind, c.RoadKind, c.Lo, c.Hi);
        const std::vector<TRibbon> r = Ribbons(Stripe);
        ASSERT_EQ(r.size(), c.Dashes.size()) << c.Kind << " " << c.Lo;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_NEAR(r[i].From, c.Dashes[i].first, 1e-9) << c.Kind << " " << c.Lo << " dash " << i;
            EXPECT_NEAR(r[i].To, c.Dashes[i].second, 1e-9) << c.Kind << " " << c.Lo << " dash " << i;
        }
    }
}

TEST_F(StripeOnStraightRoad, LineWidthsAndDoubleLinesFollowTheRoadKind)
{
    struct TCase {
        TCSectionStripeKind Kind;
        TCSectionStripeRoadKind RoadKind;
        bool Wide;
        std::vector<std::pair<double, double>> Lines;  // left and right edge of each line
    };
    const TCase cases[] = {
        {skSingleContinuous, rkHighway, false, {{-0.075, 0.075}}},
        {skSingleContinuous, rkHighway, true, {{-0.15, 0.15}}},
        {skSingleContinuous, rkResidential, true, {{-0.125, 0.125}}},
        {skSingleContinuous, rkNonResidential, false, {{-0.06, 0.06}}},
        // Two lines of their width, centred at plus and minus the width.
        {skDoubleContinuous, rkResidential, false, {{0.06, 0.18}, {-0.18, -0.06}}},
        {skDoubleContinuous, rkHighway, true, {{0.15, 0.45}, {-0.45, -0.15}}},
    };
    for (const TCase& c : cases) {
        Build(c.Kind, c.RoadKind, 0, 10, c.Wide);
        const std::vector<TRibbon> r = Ribbons(Stripe);
        ASSERT_EQ(r.size(), c.Lines.size()) << c.Kind << " " << c.RoadKind;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_NEAR(r[i].Left, c.Lines[i].first, 1e-12) << c.Kind << " " << c.RoadKind << " " << i;
            EXPECT_NEAR(r[i].Right, c.Lines[i].second, 1e-12) << c.Kind << " " << c.RoadKind << " " << i;
        }
    }
    // Continuous on the left of the axis (+W), dashed 1 to 2 on the right.
    Build(skDoubleContinuousDashed1To2, rkHighway, 0, 40);
    const std::vector<TRibbon> r = Ribbons(Stripe);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_NEAR(r[0].Left, 0.075, 1e-12);
    EXPECT_NEAR(r[0].To, 40, 1e-12);
    EXPECT_NEAR(r[1].Right, -0.075, 1e-12);
    EXPECT_NEAR(r[3].From, 36, 1e-9);
    Build(skDoubleDashed2To1, rkHighway, 0, 20);
    EXPECT_EQ(Ribbons(Stripe).size(), 6u);  // 0-6, 9-15 and 18-20 on each side
}

TEST_F(StripeOnStraightRoad, SamplesLieEveryStepOnEverySectionAndAtTheEnd)
{
    Road.Simplify = false;
    Build(skSingleContinuous, rkHighway, 3.05, 3.15);
    // Shorter than a step, no section inside: two samples, one quad.
    EXPECT_EQ(Stripe.VertexCount, 4);
    EXPECT_EQ(Stripe.TriangleCount, 2);

    Build(skSingleContinuous, rkHighway, 0, 50);
    EXPECT_EQ(Stripe.VertexCount, 2 * 251);  // 0, 0.2, ..., 50; 20 and 40 are steps too
    Build(skSingleContinuous, rkHighway, 0.1, 50);
    // 0.1, 0.3, ..., 49.9, the sections at 20 and 40, and 50.
    EXPECT_EQ(Stripe.VertexCount, 2 * (250 + 2 + 1));
    std::vector<double> stations;
    for (int32_t v = 0; v < Stripe.VertexCount; v += 2)
        stations.push_back(Stripe.Vertices[size_t(v)].Pos.Y);
    EXPECT_TRUE(std::is_sorted(stations.begin(), stations.end()));
    EXPECT_THAT(stations, ::testing::Contains(20.0));
    EXPECT_THAT(stations, ::testing::Contains(40.0));
    for (size_t i = 1; i < stations.size(); ++i)
        EXPECT_GT(stations[i] - stations[i - 1], 1e-6) << i;  // no sliver between a step and a section

    // On a straight, level road the reduction keeps the ends and the sections.
    Road.Simplify = true;
    Build(skSingleContinuous, rkHighway, 0.1, 50);
    EXPECT_EQ(Stripe.VertexCount, 2 * 4);
}

TEST(StripeOnWindingRoad, SimplifiedSamplesStayWithinToleranceOfTheKeptChords)
{
    // A winding climb: the reduction must drop samples, keep the centre
    // line within the tolerance and keep every section crossed.
    TStripeTestRoad road(EvenStations(300, 25), 150, 0.04);
    road.Step = 0.1;
    TCSectionStripe all(&road), thin(&road);
    for (TCSectionStripe* s : {&all, &thin}) {
        s->SetRangeLo(0);
        s->SetRangeHi(300);
        s->SetRoadAsSource(true);
    }
    road.Simplify = false;
    all.Generate();
    road.Simplify = true;
    thin.Generate();
    // The samples of the last dash (here the whole line) stay in Points.
    ASSERT_GT(all.PointCount, 2500);
    ASSERT_LT(thin.PointCount, all.PointCount / 4);
    ASSERT_EQ(thin.VertexCount, 2 * thin.PointCount);
    int32_t k = 0;
    for (int32_t j = 0; j < all.PointCount; ++j) {
        const TCSectionStripePoint& p = all.Points[size_t(j)];
        while (k + 2 < thin.PointCount && thin.Points[size_t(k + 1)].Center.Pos.Y <= p.Center.Pos.Y)
            ++k;
        double t;
        const double d = vcDistancePointSegment3(p.Center.World, thin.Points[size_t(k)].Center.World,
                                                 thin.Points[size_t(k + 1)].Center.World, t);
        ASSERT_LE(d, road.Tolerance) << "station " << p.Center.Pos.Y;
    }
    std::set<double> kept;
    for (int32_t j = 0; j < thin.PointCount; ++j)
        kept.insert(thin.Points[size_t(j)].Center.Pos.Y);
    for (double s : road.Stations)
        EXPECT_TRUE(kept.count(s)) << s;
}

TEST_F(StripeOnStraightRoad, ContainsPointTestsRoadCoordinatesLateralThenStation)
{
    Build(skSingleDashed1To2, rkHighway, 0, 100);
    EXPECT_TRUE(Stripe.ContainsPoint(vcVector2(0, 3)));
    EXPECT_TRUE(Stripe.ContainsPoint(vcVector2(0.07, 20)));
    EXPECT_FALSE(Stripe.ContainsPoint(vcVector2(0, 10)));    // between two dashes
    EXPECT_FALSE(Stripe.ContainsPoint(vcVector2(0, 120)));   // beyond the range
    EXPECT_FALSE(Stripe.ContainsPoint(vcVector2(3, 0.05)));  // station and distance swapped
    EXPECT_FALSE(Stripe.ContainsPoint(vcVector2(0.2, 3)));
    Stripe.SetDisplacement(2);
    Stripe.Generate();
    EXPECT_TRUE(Stripe.ContainsPoint(vcVector2(2, 3)));
    EXPECT_FALSE(Stripe.ContainsPoint(vcVector2(0, 3)));
}

TEST_F(StripeOnStraightRoad, EverySetterInvalidatesEvenWithTheSameValue)
{
    EXPECT_FALSE(Stripe.Invalidated());
    Stripe.Generate();
    EXPECT_EQ(Stripe.VertexCount, 0);  // a new stripe is not built
    const std::function<void()> setters[] = {
        [&] { Stripe.SetKind(Stripe.Kind()); },
        [&] { Stripe.SetRoadKind(Stripe.RoadKind()); },
        [&] { Stripe.SetWide(Stripe.Wide()); },
        [&] { Stripe.SetRangeLo(Stripe.RangeLo()); },
        [&] { Stripe.SetRangeHi(Stripe.RangeHi()); },
        [&] { Stripe.SetDisplacement(Stripe.Displacement()); },
        [&] { Stripe.SetRoadAsSource(Stripe.RoadAsSource()); },
        [&] { Stripe.SetDiagram(Stripe.Diagram()); },
    };
    Stripe.SetRangeHi(30);
    Stripe.Generate();
    EXPECT_FALSE(Stripe.Invalidated());
    for (size_t i = 0; i < std::size(setters); ++i) {
        setters[i]();
        EXPECT_TRUE(Stripe.Invalidated()) << i;
        Stripe.Generate();
        EXPECT_FALSE(Stripe.Invalidated()) << i;
    }
}

TEST_F(StripeOnStraightRoad, RebuildingReusesTheArraysAndGivesTheSameMesh)
{
    Build(skSingleDashed1To1, rkHighway, 0, 200);
    const auto vertices = Stripe.Vertices.size(), triangles = Stripe.Triangles.size();
    const int32_t count = Stripe.VertexCount;
    const double lastY = Stripe.Vertices[size_t(count - 1)].World.Y;
    Stripe.Invalidate();
    Stripe.Generate();
    EXPECT_EQ(Stripe.VertexCount, count);
    EXPECT_EQ(Stripe.Vertices.size(), vertices);
    EXPECT_EQ(Stripe.Triangles.size(), triangles);
    EXPECT_DOUBLE_EQ(Stripe.Vertices[size_t(count - 1)].World.Y, lastY);
    EXPECT_EQ(Stripe.Vertices.size() % 1024, 0u);
    EXPECT_EQ(Stripe.Triangles.size() % 256, 0u);
}

TEST_F(StripeOnStraightRoad, TextureRunsAcrossTheStripeAndRepeatsAlongItWithItsAspect)
{
    Road.Simplify = false;
    Build(skSingleContinuous, rkHighway, 10, 10.4);  // three samples
    ASSERT_EQ(Stripe.TriangleCount, 4);
    const TCSectionStripeTriangle& t = Stripe.Triangles[0];
    EXPECT_THAT(t.Indices, ::testing::ElementsAre(0, 1, 3));
    EXPECT_THAT(Stripe.Triangles[1].Indices, ::testing::ElementsAre(0, 3, 2));
    // v = station / width * (32 / 128).
    EXPECT_DOUBLE_EQ(t.TexCoords[0].X, 0);
    EXPECT_DOUBLE_EQ(t.TexCoords[1].X, 1);
    EXPECT_NEAR(t.TexCoords[0].Y, 10 / 0.15 * 0.25, 1e-9);
    EXPECT_NEAR(t.TexCoords[2].Y, 10.2 / 0.15 * 0.25, 1e-9);
    EXPECT_THAT(Stripe.Triangles[3].Indices, ::testing::ElementsAre(2, 5, 4));
}

TEST_F(StripeOnStraightRoad, EdgesAreLiftedAlongTheirNormalsAndTheCentreIsNot)
{
    Road.Simplify = false;
    Stripe.SetDisplacement(3);
    Build(skSingleContinuous, rkHighway, 0, 10);
    const TT3dRoadFrame f = Road.GetFrame(0);
    vcTVector3 l, u, fw;
    f.GetBasis(3 + 0.075, l, u, fw);
    const vcTVector3 right = Stripe.Vertices[1].World;
    const vcTVector3 expected = vcVector3Add(f.GetPointAtDistance(3.075), vcVector3Scale(u, 0.01));
    EXPECT_NEAR(right.X, expected.X, 1e-12);
    EXPECT_NEAR(right.Y, expected.Y, 1e-12);
    EXPECT_NEAR(right.Z, expected.Z, 1e-12);
}

TEST_F(StripeOnStraightRoad, DrapedEdgesTakeTheRoadHeightNotTheTerrainAboveIt)
{
    // The terrain sheet lies above the road and comes first in the tree.
    Road.Simplify = false;
    Road.Tree->QueryMask = 3;
    Stripe.SetRoadAsSource(true);
    Stripe.SetDisplacement(-2.5);
    Build(skSingleContinuous, rkHighway, 30, 31);
    for (int32_t v = 0; v < Stripe.VertexCount; ++v) {
        const TCSectionStripeVertex& x = Stripe.Vertices[size_t(v)];
        const double surface = Road.GetFrame(x.Pos.Y).GetPointAtDistance(x.Pos.X).Y;
        EXPECT_NEAR(x.World.Y, surface + 0.01, 1e-3) << v;
    }
    EXPECT_EQ(Road.Tree->QueryMask, 3);  // the tree's mask is given back
}

TEST_F(StripeOnStraightRoad, AnEdgeOffTheRoadKeepsTheFrameHeightNotZero)
{
    // No road triangle under the edge: it used to drop to height 0.
    Road.Simplify = false;
    Stripe.SetRoadAsSource(true);
    Stripe.SetDisplacement(6);  // the right edge lies 0.075 m beyond the road
    Build(skSingleContinuous, rkHighway, 30, 31);
    const TT3dRoadFrame f = Road.GetFrame(30);
    const double expected = f.GetPointAtDistance(6.075).Y;
    EXPECT_NEAR(Stripe.Vertices[1].World.Y, expected + 0.01, 1e-3);
    EXPECT_GT(Stripe.Vertices[1].World.Y, 90);
}

TEST_F(StripeOnStraightRoad, InterpolatedPointsComeFromTheSectionsInSceneCoordinates)
{
    Road.Simplify = false;
    Stripe.SetDisplacement(-6);  // the left edge lies beyond the sections' points
    Build(skSingleContinuous, rkHighway, 5, 6);
    const TT3dRoadFrame f = Road.GetFrame(5);
    vcTVector3 l, u, fw;
    // On the section: the plan's Y is the scene's Z, the height its Y; the
    // road runs along +X, so the right (positive distances) lies towards -Z.
    f.GetBasis(-5.925, l, u, fw);
    const vcTVector3& right = Stripe.Vertices[1].World;
    EXPECT_NEAR(right.X, 5 + 0.01 * u.X, 1e-12);
    EXPECT_NEAR(right.Z, 5.925 + 0.01 * u.Z, 1e-12);
    EXPECT_NEAR(right.Y, 100 - 0.025 * 5.925 + 0.01 * u.Y, 1e-12);
    // Beyond the section: the frame's surface there.
    f.GetBasis(-6.075, l, u, fw);
    const vcTVector3& left = Stripe.Vertices[0].World;
    EXPECT_NEAR(left.Y, f.GetPointAtDistance(-6.075).Y + 0.01 * u.Y, 1e-12);
    EXPECT_NEAR(left.Z, 6.075 + 0.01 * u.Z, 1e-12);
}

TEST_F(StripeOnStraightRoad, BadRangesFailCleanlyOrBuildNothing)
{
    // Before the first section: the road model's error, still invalidated.
    Stripe.SetRangeLo(-5);
    Stripe.SetRangeHi(10);
    EXPECT_THROW(Stripe.Generate(), EVialtroError);
    EXPECT_TRUE(Stripe.Invalidated());
    // Beyond the last section the walk ends at the last section.
    Build(skSingleContinuous, rkHighway, 150, 1e9);
    ASSERT_GT(Stripe.VertexCount, 0);
    EXPECT_DOUBLE_EQ(Stripe.Vertices[size_t(Stripe.VertexCount - 1)].Pos.Y, 200);
    // Dashes past the end meet the road model's error, once.
    Stripe.SetKind(skSingleDashed1To2);
    EXPECT_THROW(Stripe.Generate(), EVialtroError);
    // A reversed or empty range has no ribbon.
    for (auto [lo, hi] : {std::pair{50.0, 40.0}, std::pair{50.0, 50.0}}) {
        Build(skSingleContinuous, rkHighway, lo, hi);
        EXPECT_EQ(Stripe.TriangleCount, 0) << lo << " " << hi;
        Build(skSingleDashed1To1, rkHighway, lo, hi);
        EXPECT_EQ(Stripe.TriangleCount, 0) << lo << " " << hi;
    }
    // Not a number: refused or nothing, never a hang.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (TCSectionStripeKind kind : {skSingleContinuous, skSingleDashed1To2}) {
        for (auto [lo, hi] : {std::pair{nan, 10.0}, std::pair{0.0, nan}, std::pair{nan, nan}}) {
            Stripe.SetKind(kind);
            Stripe.SetRangeLo(lo);
            Stripe.SetRangeHi(hi);
            try {
                Stripe.Generate();
            } catch (const EVialtroError&) {
            }
            for (int32_t v = 0; v < Stripe.VertexCount; ++v)
                EXPECT_TRUE(std::isfinite(Stripe.Vertices[size_t(v)].World.Y));
        }
    }
}

TEST_F(StripeOnStraightRoad, AMissingStripeTextureIsReported)
{
    const int32_t id = Road.TextureId;
    Road.TextureId = id + 1000;
    Stripe.SetRangeHi(10);
    try {
        Stripe.Generate();
        ADD_FAILURE() << "no error";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Texture not found");
    }
    EXPECT_TRUE(Stripe.Invalidated());
    Road.TextureId = id;
}

TEST_F(StripeOnStraightRoad, ADiagramMovesTheStripeByStation)
{
    TCSectionStripeDiagramDrunk drunk(0.5);
    TStripeTestRoad road(EvenStations(400, 20));
    road.Simplify = false;
    Stripe.Owner = &road;
    Stripe.SetDiagram(&drunk);
    Build(skSingleContinuous, rkHighway, 190, 199);
    for (int32_t v = 0; v < Stripe.VertexCount; v += 2)
        EXPECT_NEAR(Stripe.Vertices[size_t(v)].Pos.X, 0.5 - 0.075, 1e-12);
    Build(skSingleContinuous, rkHighway, 200 + 100.0 / 32, 200 + 100.0 / 32 + 0.1);
    EXPECT_NEAR(Stripe.Vertices[0].Pos.X, 0.5 + 1.0 / 16 - 0.075, 1e-12);
}

}  // namespace
}  // namespace vialtro
