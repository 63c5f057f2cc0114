#include "engine/mesh_generators.h"

#include "engine/engine_startup.h"
#include "engine/generator_path.h"
#include "engine/line_mesh.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <tuple>
#include <vector>

namespace polyra {
namespace {


// The generator settings of the engine's start-up, restored afterwards.
class MeshGenerators : public ::testing::Test {
protected:
    void SetUp() override
    {
        vcSetMeshColor(vcColor4(1, 1, 1, 1));
        vcSetMeshCurveMode(0);
        vcSetMeshCurveQuality(0.1);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(MeshGenerators, StartUpSetsTheDefaults)
{
    vcSetMeshCurveMode(1);
    vcSetMeshCurveQuality(3);
    vcSetMeshColor(vcColor4(1, 0, 0, 1));
    int starts = 0;  // the engine tests run with the engine started
    for (; vcEngineStarted(); ++starts)
        vcStopEngine();
    EXPECT_FALSE(vcSortedFaceList());
    vcStartEngine();
    EXPECT_EQ(vcMeshCurveMode(), 0);
    EXPECT_EQ(vcMeshCurveQuality(), 0.1);
    EXPECT_EQ(vcMeshColor().G, 1);
    EXPECT_TRUE(vcSortedFaceList());
    vcStopEngine();
    EXPECT_FALSE(vcSortedFaceList());
    for (int k = 0; k < starts; ++k)
        vcStartEngine();
}

TEST_F(MeshGenerators, SpheresHaveTheirCountsAndLieOnTheRadius)
{
    const auto octahedron = vcCreateGeosphereMesh(1, 1, false);
    EXPECT_EQ(octahedron->VertexCount, 6);
    EXPECT_EQ(octahedron->FaceCount, 8);
    const auto geo = vcCreateGeosphereMesh(2, 2, true);
    EXPECT_EQ(geo->VertexCount, 18);
    EXPECT_EQ(geo->FaceCount, 32);
    for (int32_t i = 0; i < geo->VertexCount; ++i)
        EXPECT_NEAR(vcVector3Length(geo->Vertices[size_t(i)]), 2, 1e-12);
    EXPECT_EQ(geo->Faces[5].SmoothingGroups, 1u);
    // Wound counter-clockwise seen from outside: every face normal points out.
    for (const auto* mesh : {geo.get(), octahedron.get()})
        for (int32_t f = 0; f < mesh->FaceCount; ++f)
            EXPECT_GT(vcVector3Dot(mesh->Faces[size_t(f)].Normal, mesh->Vertices[size_t(mesh->Faces[size_t(f)].V[0])]),
                      0);
    EXPECT_EQ(vcCreateGeosphereMesh(1, 4, false)->VertexCount, 258);  // 4^4 + 2
    const auto sphere = vcCreateSphereMesh(3, false);
    EXPECT_EQ(sphere->VertexCount, 1118);
    EXPECT_EQ(sphere->FaceCount, 2232);
    EXPECT_NEAR(sphere->BoundingBox.P2.Y, 3, 1e-12);
    EXPECT_EQ(sphere->Faces[100].SmoothingGroups, 0u);
    const auto dome = vcCreateDomeMesh(1, 4, 8, true);
    EXPECT_EQ(dome->VertexCount, 33);
    EXPECT_EQ(dome->FaceCount, 8 + 3 * 16);
    EXPECT_NEAR(dome->BoundingBox.P1.Y, 0, 1e-12);  // the horizon ring, open
}

TEST_F(MeshGenerators, BoxesAndFrustum)
{
    const auto box = vcCreateBoxMesh(2, 4, 6);
    EXPECT_EQ(box->VertexCount, 8);
    EXPECT_EQ(box->FaceCount, 12);
    EXPECT_EQ(box->BoundingBox.P1.X, -1);
    EXPECT_EQ(box->BoundingBox.P2.Y, 2);
    EXPECT_EQ(box->BoundingBox.P2.Z, 3);
    for (int32_t f = 0; f < box->FaceCount; ++f) {  // outward
        const vcTFace3& face = box->Faces[size_t(f)];
        EXPECT_GT(vcVector3Dot(face.Normal, box->Vertices[size_t(face.V[0])]), 0);
    }
    EXPECT_EQ(box->Faces[1].TexCoords[2].X, 0);
    EXPECT_EQ(box->Faces[1].TexCoords[2].Y, 1);
    const auto lines = vcCreateCubeLineMesh(2);
    EXPECT_EQ(lines->VertexCount, 8);
    EXPECT_EQ(lines->LineCount, 12);
    EXPECT_EQ(lines->Size.X, 2);
    const auto frustum = vcCreateFrustumLineMesh(2, 1, 1, 10);
    EXPECT_EQ(frustum->LineCount, 12);
    EXPECT_EQ(frustum->Vertices[6].X, 10);
    EXPECT_EQ(frustum->Vertices[6].Y, 5);
    EXPECT_EQ(frustum->Vertices[6].Z, 10);
}

TEST_F(MeshGenerators, CylinderSidesAndCaps)
{
    const auto c = vcCreateCylinderMesh(2, 1, 1, 8, true, true, true);
    EXPECT_EQ(c->VertexCount, 16);
    EXPECT_EQ(c->FaceCount, 16 + 6 + 6);
    EXPECT_EQ(c->BoundingBox.P2.Y, 1);
    EXPECT_NEAR(c->Faces[2].TexCoords[0].X, 2 * std::numbers::pi / 8, 1e-12);  // arc length of the second quad
    EXPECT_EQ(c->Faces[0].TexCoords[2].Y, 2);
    EXPECT_EQ(c->Faces[0].SmoothingGroups, 1u);
    EXPECT_EQ(c->Faces[16].SmoothingGroups, 0u);
    const auto open = vcCreateCylinderMesh(2, 1, 0.5, 8, false, false, false);
    EXPECT_EQ(open->FaceCount, 16);
}

TEST_F(MeshGenerators, FlatShapes)
{
    const auto circle = vcCreateCircleLineMesh(2);
    EXPECT_EQ(circle->VertexCount, 63);
    EXPECT_EQ(circle->LineCount, 63);
    EXPECT_EQ(circle->Lines[62].V[1], 0);
    const auto disc = vcCreateDiscMesh(2);
    EXPECT_EQ(disc->FaceCount, 61);
    EXPECT_LT(disc->Faces[0].Normal.Z, 0);  // clockwise seen from +z
    // Angles swapped: from π/2 counter-clockwise up to 2π.
    const auto arc = vcCreateArcLineMesh(1, 0, std::numbers::pi / 2, false);
    EXPECT_NEAR(arc->Vertices[0].Y, 1, 1e-12);
    const vcTVector3& last = arc->Vertices[size_t(arc->VertexCount - 1)];
    EXPECT_NEAR(last.X, 1, 1e-12);
    EXPECT_NEAR(last.Y, 0, 1e-12);
    EXPECT_EQ(arc->LineCount, arc->VertexCount - 1);
    EXPECT_NEAR(arc->BoundingBox.P1.Y, -1, 1e-3);
    const auto segment = vcCreateArcSegmentMesh(1, 0, std::numbers::pi, true);
    EXPECT_EQ(segment->FaceCount, segment->VertexCount - 2);
    const auto rect = vcCreateRoundRectLineMesh(10, 10, 0, 0, 1);
    EXPECT_EQ(rect->LineCount, rect->VertexCount);
    EXPECT_EQ(rect->Vertices[0].X, 0);  // the left end of the lower edge's corner
    EXPECT_NEAR(rect->Vertices[0].Y, 1, 1e-12);
    EXPECT_EQ(rect->BoundingBox.P2.X, 10);
    const auto filled = vcCreateRoundRectMesh(0, 0, 10, 10, 1);
    EXPECT_EQ(filled->FaceCount, filled->VertexCount - 2);
}

TEST_F(MeshGenerators, CurveModeOneStepsBySagitta)
{
    vcSetMeshCurveMode(1);
    vcSetMeshCurveQuality(0.01);
    EXPECT_DOUBLE_EQ(vcPathArcStep(1, 0, std::numbers::pi / 2), std::numbers::pi / 16);
    EXPECT_DOUBLE_EQ(vcPathArcStep(1000, 0, std::numbers::pi / 2), std::numbers::pi / 2 / 256);
    vcSetMeshCurveQuality(10);
    EXPECT_DOUBLE_EQ(vcPathArcStep(1, 0, std::numbers::pi / 2), std::numbers::pi / 2);  // the first halving
    vcSetMeshCurveMode(2);  // refused
    EXPECT_EQ(vcMeshCurveMode(), 1);
}

TEST_F(MeshGenerators, CornerBandLegs)
{
    const auto band = vcCreateCornerBandLineMesh(0, 48, 64, 64);
    // The inner path: (-48, 64), the quarter arc, (64, -48); the outer the same at 64.
    EXPECT_EQ(band->Vertices[0].X, -48);
    EXPECT_EQ(band->Vertices[0].Y, 64);
    EXPECT_EQ(band->BoundingBox.P1.X, -64);
    EXPECT_EQ(band->BoundingBox.P2.X, 64);
    EXPECT_EQ(band->BoundingBox.P1.Y, -64);
    EXPECT_EQ(band->BoundingBox.P2.Y, 64);
    const int32_t half = band->VertexCount / 2;
    EXPECT_EQ(band->Vertices[size_t(half - 1)].X, 64);
    EXPECT_EQ(band->Vertices[size_t(half - 1)].Y, -48);
    EXPECT_EQ(band->LineCount, band->VertexCount - 2 + 2);
    const auto filled = vcCreateCornerBandMesh(std::numbers::pi / 2, 48, 64, 64);
    EXPECT_EQ(filled->FaceCount, filled->VertexCount - 2);
    EXPECT_NEAR(filled->BoundingBox.P2.X, 64, 1e-9);  // turned a quarter
    EXPECT_NEAR(filled->BoundingBox.P1.Y, -64, 1e-9);
    for (int32_t f = 0; f < filled->FaceCount; ++f)
        EXPECT_NEAR(std::fabs(filled->Faces[size_t(f)].Normal.Z), 1, 1e-9);
}

TEST_F(MeshGenerators, GeneratedMeshesTakeTheGeneratorColour)
{
    vcSetMeshColor(vcColor4(0, 0.5, 1, 1));
    const auto box = vcCreateBoxMesh(1, 1, 1);
    EXPECT_EQ(box->Faces[3].Colors[0].G, 0.5);
    EXPECT_TRUE(box->Monochrome);
    const auto circle = vcCreateCircleLineMesh(1);
    EXPECT_EQ(circle->Lines[3].MaterialColor.B, 1);
}

TEST_F(MeshGenerators, HostileSettingsAndCountsEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double quality : {0.0, -1.0, nan, 1e-300}) {
        for (const int32_t mode : {0, 1}) {
            vcSetMeshCurveMode(mode);
            vcSetMeshCurveQuality(quality);
            const auto circle = vcCreateCircleLineMesh(1);
            EXPECT_LE(circle->VertexCount, vcMaxArcPathPoints + 1) << quality << " " << mode;
            EXPECT_GT(circle->VertexCount, 0);
        }
    }
    SetUp();
    for (const double angle : {nan, std::numeric_limits<double>::infinity(), -1e300, 1e300}) {
        const auto arc = vcCreateArcLineMesh(1, angle, 1, true);
        EXPECT_LE(arc->VertexCount, vcMaxArcPathPoints + 1) << angle;
    }
    EXPECT_EQ(vcCreateArcLineMesh(1, -1e300, 1e300, true)->VertexCount <= vcMaxArcPathPoints + 1, true);
    EXPECT_EQ(vcCreateGeosphereMesh(1, 0, false)->FaceCount, 8);
    EXPECT_EQ(vcCreateGeosphereMesh(1, -5, false)->FaceCount, 8);
    EXPECT_EQ(vcCreateDomeMesh(1, 0, 8, false)->FaceCount, 0);
    EXPECT_EQ(vcCreateDomeMesh(1, 3, 0, false)->FaceCount, 0);
    EXPECT_EQ(vcCreateCylinderMesh(1, 1, 1, 0, true, true, false)->FaceCount, 0);
}

// The arc builders took whole turns off a huge start angle by
// floor(A0 / 2 pi) * 2 pi, which left a huge remainder for about one angle
// in sixteen, and then added turns to it that never arrived
// (vcCreateArcLineMesh(1, 8.9455538400472883e+204, 1, true) never returned).
// Every finite angle now gives an arc on the circle that ends at its end
// angle and takes at most one turn's points; angles that are not finite give
// no mesh.
TEST_F(MeshGenerators, ArcsAtAnglesAcrossTheWholeDoubleRangeEnd)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> angles = {1e5,
                                  3.3e5,
                                  1e6,
                                  1e7,
                                  4.5e15,
                                  1e18,
                                  1e100,
                                  8.9455538400472883e+204,
                                  1e300,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  1e-310};
    std::mt19937_64 random(67);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(5, 307);
    for (int i = 0; i < 400; ++i)
        angles.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    const size_t given = angles.size();
    for (size_t i = 0; i < given; ++i)
        angles.push_back(-angles[i]);
    vcPathArc(0, 0, 0, 1, 0, 2 * std::numbers::pi, true);
    const int32_t turn = vcPathCount + 1;  // a full circle and its end point
    for (const double a : angles)
        for (const double other : {1.0, -1.0, 0.0})
            for (const bool ccw : {true, false}) {
                vcPathArc(1, 0, 0, 1, a, other, ccw);
                ASSERT_GE(vcPathCount, 1) << a;
                ASSERT_LE(vcPathCount, turn) << a;
                for (int32_t k = 0; k < vcPathCount; ++k)
                    ASSERT_NEAR(std::hypot(vcPathPoints[size_t(k)].X, vcPathPoints[size_t(k)].Y), 1, 1e-12) << a;
                // The last point is the end angle's, or the first point
                // again after a span of more than a turn.
                const double start = ccw ? a : other, end = ccw ? other : a;
                const vcTVector2 last = vcPathPoints[size_t(vcPathCount - 1)];
                const vcTVector2 expect =
                    end - start > 2 * std::numbers::pi ? vcPathPoints[0] : vcVector2(std::cos(end), std::sin(end));
                if (std::fabs(end) <= 1 || end - start > 2 * std::numbers::pi) {
                    EXPECT_NEAR(last.X, expect.X, 1e-9) << a << " " << other << " " << ccw;
                    EXPECT_NEAR(last.Y, expect.Y, 1e-9) << a << " " << other << " " << ccw;
                }
                const auto line = vcCreateArcLineMesh(1, a, other, ccw);
                ASSERT_LE(line->VertexCount, turn) << a;
                const auto segment = vcCreateArcSegmentMesh(1, a, other, ccw);
                ASSERT_LE(segment->FaceCount, turn) << a;
            }
    for (const double bad : {std::nan(""), inf, -inf}) {
        EXPECT_EQ(vcCreateArcLineMesh(1, bad, 1, true)->VertexCount, 0) << bad;
        EXPECT_EQ(vcCreateArcSegmentMesh(1, 0, bad, false)->VertexCount, 0) << bad;
    }
}

// A span of more than one turn covers the circle once, with the steps of a
// full circle: a span of 5e5 radians used to take 65,536 steps of 7.6
// radians each, chords straight across the circle.
TEST_F(MeshGenerators, ArcSpansOfMoreThanOneTurnCoverTheCircleOnce)
{
    vcPathArc(0, 0, 0, 1, 0, 2 * std::numbers::pi, true);
    const int32_t turn = vcPathCount + 1;
    for (const double start : {0.0, 323.18, -2.5, 1e12})
        for (const double span : {2 * std::numbers::pi + 1e-6, 20.0, 1e5, 5e5, 999999.0, 1e6, 3e6, 1e15}) {
            vcPathArc(1, 0, 0, 1, start, start + span, true);
            ASSERT_EQ(vcPathCount, turn) << start << " " << span;
            for (int32_t k = 1; k < vcPathCount; ++k) {
                const vcTVector2 &p = vcPathPoints[size_t(k - 1)], &q = vcPathPoints[size_t(k)];
                ASSERT_LE(std::hypot(q.X - p.X, q.Y - p.Y), 0.1 + 1e-9) << start << " " << span << " " << k;
            }
            EXPECT_NEAR(vcPathPoints[0].X, vcPathPoints[size_t(vcPathCount - 1)].X, 1e-9);
            EXPECT_NEAR(vcPathPoints[0].Y, vcPathPoints[size_t(vcPathCount - 1)].Y, 1e-9);
        }
    // Spans of a turn or less are as they were.
    vcPathArc(1, 0, 0, 1, 0, std::numbers::pi, true);
    EXPECT_EQ(vcPathCount, 33);  // 0, 0.1, ... 3.1 and pi
    vcPathArc(1, 0, 0, 1, std::numbers::pi, 0, true);  // the end rises by a turn
    EXPECT_EQ(vcPathCount, 33);
}

// With a quality of 0 the step is the span over the most points, and for a
// span of a subnormal, or of a few doubles' spacing far from zero, that step
// no longer moved the angle on: vcCreateArcLineMesh(1, 4.9e-324, -0.0,
// false) added points until memory ran out.
TEST_F(MeshGenerators, ArcsOfSpansTooSmallToStepEnd)
{
    for (const int32_t mode : {0, 1})
        for (const double quality : {0.0, -1.0, 1e-300}) {
            vcSetMeshCurveMode(mode);
            vcSetMeshCurveQuality(quality);
            for (const auto& [a0, a1, ccw] : {std::tuple{4.9e-324, -0.0, false}, std::tuple{0.0, 4.9e-324, true},
                                              std::tuple{1e6, 1e6 + 1e-10, true}, std::tuple{-1e6, -1e6 + 3e-10, true},
                                              std::tuple{5e5, std::nextafter(5e5, 1e6), true}}) {
                vcPathArc(1, 0, 0, 1, a0, a1, ccw);
                EXPECT_LE(vcPathCount, vcMaxArcPathPoints + 1) << a0 << " " << mode << " " << quality;
                EXPECT_LE(vcCreateArcLineMesh(1, a0, a1, ccw)->VertexCount, vcMaxArcPathPoints + 1) << a0;
            }
        }
}

}  // namespace
}  // namespace polyra
