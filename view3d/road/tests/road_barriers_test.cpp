// Guard rail runs and their meshes, and the station and section-name tags:
// how barriers chain into runs, where posts, reflectors and end pieces go,
// what a run of one barrier gets, lighting by day and night, and the tags'
// places and texts.
#include "view3d/road/road_class_options.h"
#include "view3d/road/road_furniture.h"
#include "view3d/road/road_render_view.h"
#include "view3d/tuning/tuning_switches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/vectors.h"
#include "road_model_test_support.h"

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing_road;

// The fixture road of Count sections 12.5 m apart, built; the class
// options restored afterwards.
struct TRailedRoad {
    TTestRoad Road;
    TYUpSpace Space;
    std::unique_ptr<TCSectionList> L;
    std::array<TT3dRoadClassOptions, 2> Options = T3dRoadClassOptions();
    explicit TRailedRoad(int Count = 12)
    {
        AddFixtureSections(Road, Count, 12.5, 1000);
        L = std::make_unique<TCSectionList>(&Road, &Space);
        Build(*L);
    }
    ~TRailedRoad() { T3dRoadClassOptions() = Options; }
    void Rail(size_t Section, TCSectionBarrierKind Kind, double Distance)
    {
        L->CSections[Section]->Barriers.push_back({Kind, Distance});
    }
    // Every barrier's section index, run by run.
    std::vector<std::vector<size_t>> Runs() const
    {
        std::vector<std::vector<size_t>> out;
        for (const auto& r : L->BarrierRuns) {
            auto& v = out.emplace_back();
            for (const TCSectionBarrier* b : r->Barriers)
                for (size_t i = 0; i < L->CSections.size(); ++i)
                    if (L->CSections[i].get() == b->Owner)
                        v.push_back(i);
        }
        return out;
    }
};

constexpr auto Left = TCSectionBarrierKind::bkSingleLeft;
constexpr auto Right = TCSectionBarrierKind::bkSingleRight;

TEST(RoadBarrierRuns, BarriersChainWhileTheirOffsetsDifferByLessThanFiveAndTheirKindsAgree)
{
    TRailedRoad r;
    r.Rail(1, Left, -5.5);
    r.Rail(2, Left, -5.5);
    r.Rail(3, Left, -1.0);  // 4.5 from the one before: joins
    r.Rail(4, Left, 4.0);   // exactly 5 from the one before: a new run
    r.Rail(2, Right, -5.5);  // the same offset, the other kind: its own run
    r.Rail(6, Right, 5.5);
    r.Rail(8, Right, 5.5);  // section 7 has none: the run ends there
    r.L->GenerateBarrierRuns();
    const std::vector<std::vector<size_t>> expected = {{1, 2, 3}, {2}, {4}, {6}, {8}};
    EXPECT_EQ(r.Runs(), expected);
    // A run links its barriers in order; the last links none.
    const TCSectionBarrierRun& first = *r.L->BarrierRuns[0];
    EXPECT_EQ(first.Barriers[0]->NextBarrier, first.Barriers[1]);
    EXPECT_EQ(first.Barriers[2]->NextBarrier, nullptr);
    // Rebuilding gives the same runs, not more.
    r.L->GenerateBarrierRuns();
    EXPECT_EQ(r.Runs(), expected);
}

TEST(RoadBarrierRuns, PostsEveryStepReflectorsEveryFourMetresAndEndPiecesFourLongDroppingFortyCentimetres)
{
    TRailedRoad r;
    for (auto& o : T3dRoadClassOptions())
        o.BarrierPostSpacing = 2;  // posts every 5 m
    for (size_t i = 2; i <= 6; ++i)
        r.Rail(i, Left, -5.5);
    r.L->GenerateBarrierRuns();
    ASSERT_EQ(r.L->BarrierRuns.size(), 1u);
    const TCSectionBarrierRun& run = *r.L->BarrierRuns[0];
    size_t posts = 0, reflectors = 0;
    for (const TCSectionBarrier* b : run.Barriers) {
        posts += b->MeshPosts.size();
        reflectors += b->MeshLights.size();
        EXPECT_EQ(b->MeshBeam != nullptr, b != run.Barriers.back());
    }
    // 25 to 75: posts at 25, 30, ..., 75; reflectors at 25, 29, ..., 73.
    EXPECT_EQ(posts, 11u);
    EXPECT_EQ(reflectors, 13u);
    // The end pieces: 4 m before the first and after the last barrier,
    // their far ring 0.4 lower than the rail.
    const TCSectionBarrier& a = *run.Barriers.front();
    const TCSectionBarrier& z = *run.Barriers.back();
    ASSERT_NE(a.MeshBeamFalloffs[0], nullptr);
    ASSERT_NE(z.MeshBeamFalloffs[1], nullptr);
    EXPECT_EQ(a.MeshBeamFalloffs[1], nullptr);
    EXPECT_EQ(z.MeshBeamFalloffs[0], nullptr);
    const vcTTriangleMesh& start = *a.MeshBeamFalloffs[0];
    const int32_t n = start.VertexCount / 2;
    // Ring 0 (far) and ring 1 (at the barrier), profile point 0 of each.
    const vcTVector3 far = start.Vertices[0], near = start.Vertices[size_t(n)];
    EXPECT_NEAR(near.Z - far.Z, 4, 0.01);
    const vcTVector3 beam0 = a.MeshBeam->Vertices[0];
    EXPECT_NEAR(near.Y, beam0.Y, 1e-9);
    EXPECT_NEAR((near.Y - far.Y) - 0.4, 0.02 * 4, 0.01);  // the drop plus the road's 2 % grade
    // The rail's top edge 0.8 above the barrier point.
    double top = -HUGE_VAL;
    for (int32_t k = 0; k < n; ++k)
        top = std::max(top, a.MeshBeam->Vertices[size_t(k)].Y);
    EXPECT_NEAR(top - a.Position.Y, 0.8, 0.01);
    // Bounding volumes hold the beam.
    EXPECT_TRUE(std::isfinite(a.BoundingSphere.Radius));
    EXPECT_GT(a.BoundingSphere.Radius, 6);
}

TEST(RoadBarrierRuns, ALoneBarrierHasOnePostNoBeamAndInAOneSectionModelAnUnboundedSphere)
{
    TRailedRoad r;
    r.Rail(5, Right, 4.5);
    r.L->GenerateBarrierRuns();
    ASSERT_EQ(r.L->BarrierRuns.size(), 1u);
    const TCSectionBarrier& b = *r.L->BarrierRuns[0]->Barriers[0];
    EXPECT_EQ(b.MeshPosts.size(), 1u);
    EXPECT_EQ(b.MeshBeam, nullptr);
    EXPECT_TRUE(b.MeshLights.empty());
    EXPECT_NE(b.MeshBeamFalloffs[0], nullptr);
    EXPECT_NE(b.MeshBeamFalloffs[1], nullptr);

    TRailedRoad one(1);
    one.Rail(0, Left, -5.5);
    one.L->GenerateBarrierRuns();
    ASSERT_EQ(one.L->BarrierRuns.size(), 1u);
    const TCSectionBarrier& c = *one.L->BarrierRuns[0]->Barriers[0];
    EXPECT_EQ(c.MeshBeamFalloffs[0], nullptr);
    EXPECT_EQ(c.MeshBeamFalloffs[1], nullptr);
    EXPECT_FALSE(std::isfinite(c.BoundingSphere.Radius));
    // Never culled, even by a frustum that holds nothing.
    std::array<vcTPlane, 6> nothing{};
    for (auto& p : nothing)
        p = vcTPlane{{{0, 0, 0}}, -1};
    one.L->GetVisibility(nothing);
    EXPECT_TRUE(c.Visible);
}

TEST(RoadBarrierRuns, APostStepOfMinusThreeMakesNoPostsInsteadOfLoopingForever)
{
    TRailedRoad r;
    r.Rail(2, Left, -5.5);
    r.Rail(3, Left, -5.5);
    // Both classes: the fixture may be either.
    const auto set = [](auto Field, int32_t Value) {
        for (auto& o : T3dRoadClassOptions())
            o.*Field = Value;
    };
    set(&TT3dRoadClassOptions::BarrierPostSpacing, -3);
    r.L->GenerateBarrierRuns();
    ASSERT_EQ(r.L->BarrierRuns.size(), 1u);
    EXPECT_TRUE(r.L->BarrierRuns[0]->Barriers[0]->MeshPosts.empty());
    // Every post kind builds; one outside the kinds builds none.
    for (int32_t kind : {0, 1, 2, 3}) {
        set(&TT3dRoadClassOptions::BarrierPostSpacing, 2);
        set(&TT3dRoadClassOptions::BarrierPostType, kind);
        r.L->GenerateBarrierRuns();
        ASSERT_FALSE(r.L->BarrierRuns[0]->Barriers[0]->MeshPosts.empty()) << kind;
        EXPECT_GT(r.L->BarrierRuns[0]->Barriers[0]->MeshPosts[0]->FaceCount, 0) << kind;
    }
    set(&TT3dRoadClassOptions::BarrierPostType, 9);
    r.L->GenerateBarrierRuns();
    EXPECT_TRUE(r.L->BarrierRuns[0]->Barriers[0]->MeshPosts.empty());
}

double Brightness(const vcTTriangleMesh& M)
{
    double sum = 0;
    for (int32_t i = 0; i < M.FaceCount; ++i)
        for (const vcTColor4& c : M.Faces[size_t(i)].Colors)
            sum += c.R + c.G + c.B;
    return sum / std::max(1, M.FaceCount);
}

TEST(RoadBarrierRuns, AtNightTheReflectorsKeepTheirGlowWhileTheBeamDarkens)
{
    TRailedRoad r;
    r.Rail(2, Left, -5.5);
    r.Rail(3, Left, -5.5);
    r.L->GenerateBarrierRuns();
    TCSectionBarrierRun& run = *r.L->BarrierRuns[0];
    const TCSectionBarrier& b = *run.Barriers[0];
    ASSERT_FALSE(b.MeshLights.empty());
    const vcTVector3 d = vcVector3Normalize(vcVector3(0.3, -0.9, 0.3));
    run.Light(d, {1, 1, 1}, 0.35, 0.55, 0.1);
    const double beamDay = Brightness(*b.MeshBeam);
    run.Light(d, {0.2, 0.2, 0.22}, 0.35, 0.55, 0.1);
    const double beamNight = Brightness(*b.MeshBeam), glow1 = Brightness(*b.MeshLights[0]);
    run.Light(d, {0.1, 0.1, 0.12}, 0.35, 0.55, 0.1);
    const double beamDarker = Brightness(*b.MeshBeam), glow2 = Brightness(*b.MeshLights[0]);
    EXPECT_LT(beamNight, beamDay);
    EXPECT_LT(beamDarker, beamNight);
    EXPECT_GT(glow1, 0);
    EXPECT_EQ(glow1, glow2);
    EXPECT_GT(glow1, beamNight);
}

TEST(RoadTags, TagsFromStationHundredAtLeastHundredMetresApartWithStationAndNameTexts)
{
    TRailedRoad r(40);  // sections every 12.5 m up to 487.5
    for (size_t i = 0; i < r.L->CSections.size(); ++i)
        r.L->CSections[i]->Name = "S" + std::to_string(i);
    r.L->GenerateTagRuns();
    ASSERT_EQ(r.L->TagRuns.size(), 2u);
    const auto stations = [&](const TCSectionTagRun& Run) {
        std::vector<double> s;
        for (const auto& t : Run.Tags)
            s.push_back(t->Owner->Position);
        return s;
    };
    const std::vector<double> expected = {100, 200, 300, 400};
    EXPECT_EQ(stations(*r.L->TagRuns[0]), expected);
    EXPECT_EQ(stations(*r.L->TagRuns[1]), expected);
    EXPECT_EQ(r.L->TagRuns[0]->Tags[0]->Text, "0 + 100.00");
    EXPECT_EQ(r.L->TagRuns[1]->Tags[0]->Text, "S8");
    // Station tags on the right edge, name tags on the left.
    EXPECT_GT(r.L->TagRuns[0]->Tags[0]->Position.X, 4.9);
    EXPECT_LT(r.L->TagRuns[1]->Tags[0]->Position.X, -4.9);
    ASSERT_NE(r.L->TagRuns[0]->Tags[0]->MeshLabel, nullptr);
    EXPECT_GT(r.L->TagRuns[0]->Tags[0]->MeshLabel->FaceCount, 0);
    EXPECT_TRUE(std::isfinite(r.L->TagRuns[0]->Tags[0]->BoundingSphere.Radius));

    struct TCase {
        double Station;
        const char* Text;
    };
    for (const TCase& c : {TCase{1000, "1 + 000.00"}, TCase{999.996, "0 + 1000.00"}, TCase{1234.5, "1 + 234.50"},
                           TCase{0, "0 + 000.00"}, TCase{25000.25, "25 + 000.25"}})
        EXPECT_EQ(RoadTagStationText(c.Station), c.Text) << c.Station;
}

TEST(RoadTags, ByDayTheFaceTurnedToTheLightIsBrighterAtNightBothAreEqual)
{
    TRailedRoad r(20);
    r.L->GenerateTagRuns();
    ASSERT_FALSE(r.L->TagRuns[0]->Tags.empty());
    TCSectionTag& t = *r.L->TagRuns[0]->Tags[0];
    // The sun from behind the road's start, shining along +z (forward).
    const vcTVector3 d = vcVector3Normalize(vcVector3(0, -0.5, 1));
    t.TextColor = vcColor4(1, 1, 1, 0.6);
    t.Light(d, {1, 1, 1}, 0.3, 0.6, 0.1);
    // The plate's normal is -forward, which the light meets from in front.
    EXPECT_NE(t.ColorT1.R, t.ColorT2.R);
    EXPECT_GT(t.ColorT1.R, t.ColorT2.R);
    EXPECT_EQ(t.ColorT1.A, 0.6);
    t.Light(d, {0.1, 0.1, 0.1}, 0.3, 0.6, 0.1);
    EXPECT_EQ(t.ColorT1.R, t.ColorT2.R);
    EXPECT_NEAR(t.ColorT1.R, 0.1 * 1.0, 1e-12);  // min(1, 0.3 + 0.6 + 0.1 + 0.4)
}

TEST(RoadTags, AModelWithoutSectionsOrBarriersMakesNoRunsAndNoTags)
{
    TTestRoad none;
    TYUpSpace space;
    TCSectionList empty(&none, &space);
    empty.GenerateBarrierRuns();
    empty.GenerateTagRuns();
    EXPECT_TRUE(empty.BarrierRuns.empty());
    ASSERT_EQ(empty.TagRuns.size(), 2u);
    EXPECT_TRUE(empty.TagRuns[0]->Tags.empty());
}

}  // namespace
}  // namespace vialtro
