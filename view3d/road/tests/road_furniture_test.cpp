#include "view3d/road/road_furniture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <numbers>

#include "core/my_ini_file.h"
#include "engine/matrices.h"
#include "engine/model_3ds.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "road_model_test_support.h"
#include "view3d/road/road_class_options.h"
#include "view3d/tuning/tuning_switches.h"

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing_road;
constexpr double Pi = std::numbers::pi;

// Restores the 3D road class options and switches a test changes.
struct TOptionsGuard {
    std::array<TT3dRoadClassOptions, 2> Saved = T3dRoadClassOptions();
    T3dTuningSwitches Switches = T3dSwitches();
    ~TOptionsGuard()
    {
        T3dRoadClassOptions() = Saved;
        T3dSwitches() = Switches;
    }
};

// A road of Count sections 12.5 m apart on the fixture profile, with a
// median from section Median on; superelevation -2.5 % left, SlopeR right.
struct TFurnitureRoad : TTestRoad {
    double SlopeR = -2.5;
    double SuperelevationAt(bool Left, double) const override { return Left ? -2.5 : SlopeR; }
};

struct TBuilt {
    TFurnitureRoad Road;
    TIdentitySpace Space;
    std::unique_ptr<TCSectionList> L;
    explicit TBuilt(int Count, int Median = 1000, bool TwoCarriageways = false)
    {
        AddFixtureSections(Road, Count, 12.5, Median);
        if (TwoCarriageways)
            for (auto& s : Road.Sections)
                s.DyoKladoi = true;
        Road.Catalogue[6] = {6, "asphalt", 0x404040};
        L = std::make_unique<TCSectionList>(&Road, &Space);
        Build(*L);
        L->ProjectPointsDistance();
    }
};

TEST(RoadClassOptions, HandEditedValuesAreClampedAndTheSectionRoundTrips)
{
    TOptionsGuard guard;
    const std::string text =
        "[Vialtro3d Road Settings]\r\n"
        "Road Arrow Step=-10\r\n"
        "Road Light Step=-10\r\n"
        "Highway Barrier Post Step=99\r\n"
        "Road Axis Type=17\r\n"
        "Highway Axis Color=-3\r\n"
        "Road Barrier Post Type=nonsense\r\n"
        "Highway Insert Arrows=0\r\n";
    TMyIniFile ini("settings.ini", text);
    ReadT3dRoadClassOptions(ini);
    const auto& t = T3dRoadClassOptions();
    EXPECT_EQ(t[0].ArrowSpacing, 0);
    EXPECT_EQ(t[0].LightSpacing, 0);
    EXPECT_EQ(t[1].BarrierPostSpacing, 10);
    EXPECT_EQ(t[0].AxisType, 6);
    EXPECT_EQ(t[1].AxisColor, 0);
    EXPECT_EQ(t[0].BarrierPostType, 3);  // no number: the start value
    EXPECT_FALSE(t[1].InsertArrows);
    // Start values of what the file does not hold.
    EXPECT_EQ(t[1].AxisType, 4);
    EXPECT_TRUE(t[1].InsertLights);
    EXPECT_FALSE(t[0].InsertLights);

    // Written back when it goes: into the temporary folder.
    const std::filesystem::path outPath =
        std::filesystem::temp_directory_path() / ("vialtro_road_options_" + std::to_string(::getpid()) + ".ini");
    struct TRemove {
        std::filesystem::path P;
        ~TRemove() { std::filesystem::remove(P); }
    } remove{outPath};
    TMyIniFile out(outPath, "");
    WriteT3dRoadClassOptions(out);
    EXPECT_EQ(out.ReadInteger("Vialtro3d Road Settings", "Road Arrow Step", 77), 0);
    EXPECT_EQ(out.ReadInteger("Vialtro3d Road Settings", "Highway Axis Type", 77), 4);
    EXPECT_EQ(out.ReadString("Vialtro3d Road Settings", "Highway Insert Lights", ""), "1");
    EXPECT_EQ(out.ReadSection("Vialtro3d Road Settings").size(), 26u);
    T3dRoadClassOptions()[0].ArrowSpacing = 3;
    ReadT3dRoadClassOptions(out);
    EXPECT_EQ(T3dRoadClassOptions()[0].ArrowSpacing, 0);

    EXPECT_EQ(T3dRoadPaintColor(1).G, 0.8);
    EXPECT_EQ(T3dRoadPaintColor(7).G, 1.0);
    EXPECT_EQ(T3dRoadPaintColor(0).A, 0.6);
}

TEST(RoadFurniture, StripesRunEdgeSeparatorsCentreEdgeAndNoCentreOnTwoCarriageways)
{
    TOptionsGuard guard;
    TBuilt r(8);
    const TT3dRoadLaneSettings& ls = r.L->LaneSettings;
    ASSERT_EQ(ls.LaneCountL, 2);
    ASSERT_EQ(ls.LaneCountR, 1);
    ASSERT_EQ(ls.Left.Emergency, 0);
    r.L->GenerateStripes();
    const TT3dRoadClassOptions& o = T3dRoadClassOptionsOf(r.L->RoadClass);
    struct TExpected {
        TCSectionStripeKind Kind;
        double Displacement;
    };
    const std::vector<TExpected> expected = {
        {skSingleContinuous, 0.25 - ls.Left.Surface},  // zero emergency: 0.25 inside the edge
        {TCSectionStripeKind(o.StripeType), -ls.Circulation},
        {TCSectionStripeKind(o.AxisType), 0},
        {skSingleContinuous, ls.Right.Surface - ls.Right.Emergency},
    };
    ASSERT_EQ(r.L->Stripes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TCSectionStripe& s = *r.L->Stripes[i];
        EXPECT_EQ(s.Kind(), expected[i].Kind) << i;
        EXPECT_DOUBLE_EQ(s.Displacement(), expected[i].Displacement) << i;
        EXPECT_EQ(s.RangeLo(), 0);
        EXPECT_EQ(s.RangeHi(), 87);  // the last section at 87.5
        EXPECT_TRUE(s.RoadAsSource());
        EXPECT_EQ(s.RoadKind(), rkResidential);
        EXPECT_EQ(s.Diagram(), nullptr);
        EXPECT_TRUE(s.Invalidated());
    }
    EXPECT_EQ(r.L->Stripes[2]->Color.G, T3dRoadPaintColor(o.AxisColor).G);

    // The stripes read the model through its adapter.
    const TCSectionStripeRoad& road = *r.L->Stripes[0]->Owner;
    EXPECT_EQ(road.GetCSectionsFromPosition(13), std::make_pair(1, 2));
    EXPECT_EQ(road.GetCSectionsFromPosition(87.5), std::make_pair(6, 7));
    EXPECT_EQ(road.NextCSection(7), -1);
    EXPECT_EQ(ThrownText([&] { (void)road.GetCSectionsFromPosition(88); }), "Position out of bounds");

    TBuilt two(8, 1000, true);
    ASSERT_TRUE(two.L->TwoBranches);
    two.L->GenerateStripes();
    for (const auto& s : two.L->Stripes)
        EXPECT_NE(s->Displacement(), 0);

    // A model without sections gets none.
    TFurnitureRoad empty;
    TIdentitySpace space;
    TCSectionList none(&empty, &space);
    none.GenerateStripes();
    none.GenerateMarkings();
    none.GenerateModels();
    EXPECT_TRUE(none.Stripes.empty() && none.Markings.empty() && none.Models.empty());
}

TEST(RoadFurniture, ArrowsEveryStepFromStationHundredInEveryLaneAndNoneOnAShortRoad)
{
    TOptionsGuard guard;
    T3dSwitches().MarkingsClipping = true;
    TBuilt r(40);  // 487.5 m
    auto& o = T3dRoadClassOptions()[size_t(r.L->RoadClass)];
    o.InsertArrows = true;
    o.ArrowSpacing = 5;  // 150 m: arrows at 100 and 250
    r.L->GenerateMarkings();
    const size_t lanes = r.L->Lanes[0].size() + r.L->Lanes[1].size();
    ASSERT_EQ(r.L->Markings.size(), 2 * lanes);
    const auto& first = *r.L->Markings.front();
    const auto& left = *r.L->Lanes[0].front();
    EXPECT_DOUBLE_EQ(first.Position().X, left.Position + left.Width / 2);
    EXPECT_EQ(first.Position().Y, 100);
    EXPECT_EQ(r.L->Markings[1]->Position().Y, 250);
    EXPECT_DOUBLE_EQ(first.Angle(), Pi);
    EXPECT_EQ(r.L->Markings.back()->Angle(), 0);
    EXPECT_FALSE(first.Invalidated());
    // The arrows stand centred in their lanes, clipped to the asphalt under
    // them.
    EXPECT_GT(first.TotalTriangles, 0);
    EXPECT_GT(r.L->Markings[2]->TotalTriangles, 0);

    // A negative step from a hand-edited file does not make a step of 0.
    o.ArrowSpacing = -10;
    r.L->GenerateMarkings();
    EXPECT_EQ(r.L->Markings.size(), 3 * lanes);  // step 100: 100, 200, 300

    o.ArrowSpacing = 5;
    TBuilt shortRoad(20);  // 237.5 m < 100 + 150
    shortRoad.L->GenerateMarkings();
    EXPECT_TRUE(shortRoad.L->Markings.empty());
    o.InsertArrows = false;
    r.L->GenerateMarkings();
    EXPECT_TRUE(r.L->Markings.empty());
}

TEST(RoadFurniture, SignGeneratorsLayOutTheirNodesAndTextures)
{
    TOptionsGuard guard;
    T3dSwitches().MarkingsClipping = true;
    TBuilt r(8);
    const vcTColor4 c{0.1, 0.2, 0.3, 0.4};
    auto arrow = r.L->GenerateArrowSign(vcVector2(-2, 30), Pi, c);
    const TCSectionMarking& a = *arrow->Marking();
    EXPECT_EQ(a.Origin().X, 0.25);
    EXPECT_EQ(a.Origin().Y, 1.8);
    EXPECT_EQ(a.Size().Y, 3.6);
    EXPECT_EQ(a.Texture(), "Road\\Arrow.bmp");
    EXPECT_EQ(a.TexCoord(0).Y, 0.904296875);
    EXPECT_EQ(a.TexCoord(1).X, 1);
    EXPECT_EQ(a.Color.A, 0.4);
    EXPECT_EQ(arrow->Parent(), nullptr);
    EXPECT_EQ(arrow->Owner, r.L.get());
    EXPECT_FALSE(arrow->Invalidated());

    auto text = r.L->GenerateTextSign(vcVector2(-2, 30), 0, c);
    EXPECT_EQ(text->Marking()->TexCoord(1).X, 0.80078125);
    EXPECT_EQ(text->Marking()->Size().X, 3.2);

    auto zebra = r.L->GenerateZebraCrossing(vcVector2(0, 40), 0, c);
    EXPECT_EQ(zebra->Marking(), nullptr);
    ASSERT_EQ(zebra->Nodes.size(), 11u);
    EXPECT_EQ(zebra->Nodes.front()->Position().X, -5);
    EXPECT_EQ(zebra->Nodes.back()->Position().X, 5);
    EXPECT_EQ(zebra->Nodes[3]->Marking()->TexCoord(1).X, 0.9921875);
    int32_t sum = 0;
    for (const auto& n : zebra->Nodes)
        sum += n->TotalTriangles;
    EXPECT_EQ(zebra->TotalTriangles, sum);

    auto test = r.L->GenerateTest(vcVector2(-3, 20), 0, c);
    ASSERT_EQ(test->Nodes.size(), 1u);
    ASSERT_EQ(test->Nodes[0]->Nodes.size(), 1u);
    EXPECT_EQ(test->Marking()->TexCoord(0).X, 0.25);
    EXPECT_EQ(test->Nodes[0]->Marking()->TexCoord(0).X, 0);
    EXPECT_EQ(test->Nodes[0]->Nodes[0]->Position().Y, 2);
    EXPECT_EQ(test->Nodes[0]->Nodes[0]->Marking()->Texture(), "Misc\\TestGrid.bmp");
}

TEST(RoadFurniture, LampsOnlyOnTwoCarriagewaysEveryStepOnTheAxis)
{
    TOptionsGuard guard;
    TBuilt one(40);
    auto& o = T3dRoadClassOptions()[size_t(one.L->RoadClass)];
    o.InsertLights = true;
    one.L->GenerateModels();
    EXPECT_TRUE(one.L->Models.empty());

    TBuilt two(40, 1000, true);
    auto& o2 = T3dRoadClassOptions()[size_t(two.L->RoadClass)];
    o2.InsertLights = true;
    o2.LightSpacing = 5;  // 30 m
    two.L->GenerateModels();
    ASSERT_EQ(two.L->Models.size(), 16u);  // floor(487.5 / 30)
    for (size_t i = 0; i < two.L->Models.size(); ++i) {
        const vcTMatrix4& m = two.L->Models[i]->Transform;
        // On the axis (X = 0) at station 30 i, scaled to metres.
        EXPECT_NEAR(m[0][3], 0, 1e-9);
        EXPECT_NEAR(m[1][3], 30.0 * double(i), 1e-9);
        const double scale = std::hypot(m[0][0], m[1][0], m[2][0]);
        EXPECT_NEAR(scale, 0.01, 1e-12);
    }
    // Culling: the lamp's outer sphere (centimetres) placed by its transform.
    // Nodes are the scene's; this space has none, so nothing is culled.
    std::array<vcTVector3, 8> v = vcFrustumVertices(Pi / 2, 1, 1, 100);
    // A quarter turn about x: looking along the road (plan y), lifted to
    // the road's height (the identity space's z).
    for (auto& q : v)
        q = vcVector3(q.X, q.Z, -q.Y + 100);
    const std::array<vcTPlane, 6> far = vcFrustumPlanes(v);
    two.L->GetVisibility(far);
    for (const auto& m : two.L->Models)
        EXPECT_TRUE(m->Visible);
    TNode3ds node;
    node.BoundingSphere[1].C = vcVector3(0, 0, 0);
    node.BoundingSphere[1].R = 100;  // 1 m
    for (const auto& m : two.L->Models)
        m->Node3ds[0] = &node;
    // The frustum reaches 100 m: the lamps up to there are visible.
    two.L->GetVisibility(far);
    for (size_t i = 0; i < two.L->Models.size(); ++i)
        EXPECT_EQ(two.L->Models[i]->Visible, 30.0 * double(i) <= 101) << i;

    o2.LightSpacing = -10;  // clamped to a 20 m step
    two.L->GenerateModels();
    EXPECT_EQ(two.L->Models.size(), 24u);
    o2.InsertLights = false;
    two.L->GenerateModels();
    EXPECT_TRUE(two.L->Models.empty());
}

TEST(RoadFurniture, ObjectPlacementBlendsTheCrossfallsWithinAMetreOfTheAxis)
{
    TOptionsGuard guard;
    TBuilt r(8);
    r.Road.SlopeR = 4;
    r.L->GetFrames();
    const TT3dRoadFrame f = r.L->GetFrame(30);
    const double al = std::atan(f.SlopeL), ar = std::atan(f.SlopeR);
    ASSERT_NE(al, ar);
    struct TCase {
        double X;
        double Angle;  // of the crossfall about the forward axis
    };
    const TCase cases[] = {{0, (ar - al) / 2}, {2, ar}, {1, ar}, {-1, -al}, {-3, -al}, {0.5, 0.75 * (ar + al) - al}};
    for (const TCase& c : cases) {
        const vcTVector3 p = r.L->GetObjectPosition(vcVector3(c.X, 1.5, 30));
        const vcTVector3 d = vcVector3Subtract(p, f.Position);
        // The lateral axis turned by the crossfall angle, then lifted by the height.
        EXPECT_NEAR(std::hypot(d.X, d.Z, d.Y - 1.5), std::fabs(c.X), 1e-9) << c.X;
        // The rise over the offset is the sine of the crossfall angle (the
        // forward axis is tilted by the 2 % grade only).
        EXPECT_NEAR(std::fabs(d.Y - 1.5), std::fabs(c.X * std::sin(c.Angle)), 1e-3 * std::fabs(c.X)) << c.X;
        const vcTMatrix4 t = r.L->GetObjectTransform(vcVector3(c.X, 1.5, 30));
        EXPECT_NEAR(t[0][3], p.X, 1e-12);
        EXPECT_NEAR(t[1][3], p.Y, 1e-12);
        EXPECT_NEAR(t[2][3], p.Z, 1e-12);
        // The first column is the lateral axis turned half a turn about up.
        const vcTVector3 lateral = vcVector3(t[0][0], t[1][0], t[2][0]);
        if (c.X != 0) {
            const double along = vcVector3Dot(lateral, vcVector3(d.X, d.Y - 1.5, d.Z)) / std::fabs(c.X);
            EXPECT_NEAR(along, c.X > 0 ? -1 : 1, 1e-9) << c.X;
        }
    }
    // A non-number offset takes the left crossfall.
    const vcTVector3 q = r.L->GetObjectPosition(vcVector3(NAN, 0, 30));
    EXPECT_TRUE(std::isnan(q.X));
    // The transform with angle 0 is the default one.
    EXPECT_EQ(r.L->GetObjectTransform(vcVector3(1, 0, 30)), r.L->GetObjectTransform(vcVector3(1, 0, 30), 0));
}

}  // namespace
}  // namespace vialtro
