// The marks a station leaves from its road's designed surface: the slope
// arrow across the pavement and the mandatory point the plan places in the
// road set's profile.
#include "diagrams/model/station_marks.h"

#include "core/road_options.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "profile/model/lse_project_model.h"
#include "profile/model/mandatory_point.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// A straight road eastwards along y = 0 from 0 to 100 with a level profile
// at 100 and pavements 3.5 m wide, the cross slopes as given, and a plan
// drawing with a line layer and an arrow layer.
struct TSlopeRoad {
    TSlopeRoad(double left, double right, double width = 3.5)
    {
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        project = std::make_unique<TProject>();
        project->Manager->AddRoadSet(3);
        road = std::make_unique<TRoad>(project.get());
        road->RoadSetID = 3;
        TRoadOptions& o = road->Options;
        o.PlatosLeft = o.PlatosRight = width;
        o.PlatosCircLeft = o.PlatosCircRight = width;
        o.EpNormLeft = -left;
        o.EpNormRight = -right;
        o.RightTrafficDirection = true;
        road->AutoDiaPlace = false;
        for (const double x : {0.0, 100.0}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = 0;
            pi->KorType = KorNone;
            pi->Elements.clear();
        }
        road->Calculate(true);
        EXPECT_TRUE(road->Calculated);
        for (int id : {51, -51})
            if (!road->ParLineByID(id))
                road->UpdateParLine(id, nullptr, true);
        Diagram(0, 100, 100);
        Diagram(-4, left, left);
        Diagram(4, right, right);
        drawing = std::make_unique<TDrawing>(project.get());
        lines = drawing->GetDefaultLayer();
        arrows = drawing->NewLayer("arrows");
        station = road->AddDiaPlace(40);
    }
    ~TSlopeRoad()
    {
        drawing.reset();
        road.reset();
        project.reset();
        ProjectModelRegistry() = TProjectModelRegistry{};
    }
    void Diagram(int code, double a, double b)
    {
        TDiagramma& d = RoadDiagrams(*road)->ReNewDiagramma(code, "d");
        d.NewPoint(0, a);
        d.NewPoint(100, b);
    }
    std::vector<TDrawingLine*> Lines(TDrawingLayer& layer)
    {
        std::vector<TDrawingLine*> out;
        for (const auto& item : layer.List)
            if (auto* l = dynamic_cast<TDrawingLine*>(item.get()))
                out.push_back(l);
        return out;
    }
    std::unique_ptr<TProject> project;
    std::unique_ptr<TRoad> road;
    std::unique_ptr<TDrawing> drawing;
    TDrawingLayer* lines = nullptr;
    TDrawingLayer* arrows = nullptr;
    TDiaPlace* station = nullptr;
};

}  // namespace

TEST(SlopeArrow, ACrownFallsFromTheAxisToTheEdgeWithHalvedStepsAndAHeadAtItsMiddle)
{
    TSlopeRoad r(-2.5, -2.5);
    ASSERT_NE(r.station, nullptr);
    TDrawingLine* line = CreateDrawingSlopeOnDiaplace(*r.station, *r.lines, *r.arrows, false);
    ASSERT_NE(line, nullptr);
    // The axis point, 0.5 m steps out to 3.0, a halved step to 3.25, then
    // only the last midpoint of the ever smaller steps towards the edge.
    ASSERT_EQ(line->Count(), 9);
    const double offsets[] = {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.25};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(line->GetPointX(i), 40, 1e-6) << i;
        EXPECT_NEAR(line->GetPointY(i), -offsets[i], 1e-6) << i;
    }
    EXPECT_LE(-line->GetPointY(8), 3.5 + 1e-12);
    EXPECT_GT(-line->GetPointY(8), 3.4);
    EXPECT_NEAR(line->GetPointZ(0), 100 - 0.5 * 0.025, 1e-9);  // the start side's height
    EXPECT_NEAR(line->GetPointZ(4), 100 - 2 * 0.025, 1e-9);
    // The head at vertex 4 (2 m out), its strokes back towards the axis.
    const std::vector<TDrawingLine*> heads = r.Lines(*r.arrows);
    ASSERT_EQ(heads.size(), 1u);
    const TDrawingLine& head = *heads[0];
    ASSERT_EQ(head.Count(), 3);
    EXPECT_NEAR(head.GetPointX(1), 40, 1e-9);
    EXPECT_NEAR(head.GetPointY(1), -2, 1e-9);
    for (int i : {0, 2}) {
        EXPECT_NEAR(std::hypot(head.GetPointX(i) - 40, head.GetPointY(i) + 2), 0.5, 1e-9);
        EXPECT_NEAR(head.GetPointY(i), -2 + 0.5 * std::cos(30 * RadPerDeg), 1e-9);
        EXPECT_NEAR(head.GetPointZ(i), 100 - 2 * 0.025, 1e-9);
    }
    EXPECT_NEAR(head.GetPointX(0) + head.GetPointX(2), 80, 1e-9);
    // Inverted it starts on the left and falls to the left edge.
    TDrawingLine* left = CreateDrawingSlopeOnDiaplace(*r.station, *r.lines, *r.arrows, true);
    ASSERT_NE(left, nullptr);
    ASSERT_GT(left->Count(), 2);
    for (int i = 1; i < left->Count(); ++i)
        EXPECT_GT(left->GetPointY(i), left->GetPointY(i - 1));
}

TEST(SlopeArrow, AOneSidedSlopeRunsToEitherEdgeAndLeftHandTrafficTurnsItBack)
{
    // Falling to the right all across: the left side rises from the axis.
    TSlopeRoad r(2.5, -2.5);
    TDrawingLine* down = CreateDrawingSlopeOnDiaplace(*r.station, *r.lines, *r.arrows, false);
    ASSERT_NE(down, nullptr);
    EXPECT_NEAR(down->GetPointY(down->Count() - 1), -3.5, 0.1);
    TDrawingLine* up = CreateDrawingSlopeOnDiaplace(*r.station, *r.lines, *r.arrows, true);
    ASSERT_NE(up, nullptr);
    EXPECT_NEAR(up->GetPointY(up->Count() - 1), 3.5, 0.1);
    EXPECT_EQ(r.Lines(*r.arrows).size(), 2u);
    // With left-hand traffic the right-side start heads over the axis at
    // once: two vertices, no head.
    r.road->Options.RightTrafficDirection = false;
    TDrawingLine* back = CreateDrawingSlopeOnDiaplace(*r.station, *r.lines, *r.arrows, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Count(), 2);
    EXPECT_EQ(r.Lines(*r.arrows).size(), 2u);
}

TEST(SlopeArrow, ANarrowPavementGivesTwoVerticesAndNoHeadAndNoFallGivesNoLine)
{
    TSlopeRoad narrow(-2.5, -2.5, 0.6);
    TDrawingLine* line = CreateDrawingSlopeOnDiaplace(*narrow.station, *narrow.lines, *narrow.arrows, false);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Count(), 2);
    EXPECT_TRUE(narrow.Lines(*narrow.arrows).empty());

    TSlopeRoad flat(-2.5, -2.5);
    RoadDiagrams(*flat.road)->Clear();
    EXPECT_EQ(CreateDrawingSlopeOnDiaplace(*flat.station, *flat.lines, *flat.arrows, false), nullptr);
    EXPECT_TRUE(flat.Lines(*flat.lines).empty());
    flat.station->X = std::nan("");
    EXPECT_EQ(CreateDrawingSlopeOnDiaplace(*flat.station, *flat.lines, *flat.arrows, false), nullptr);
}

TEST(UserMandatoryPoint, CaptionedByTheAxisDistanceAtTheGroundHeightAndRenewedUnderTheSameCaption)
{
    TSlopeRoad r(-2.5, -2.5);
    EXPECT_FALSE(AddUserMandatory(*r.road, {30, -4.256}));  // no profile yet
    auto lse = std::make_unique<TLseProjectModel>(r.project.get());
    lse->SetRoadSetId(3);
    TLse& profile = *lse;
    r.project->LseList.push_back(std::move(lse));
    const auto saved = RoadHooks().GroundHeight;
    RoadHooks().GroundHeight = [](TRoad&, double x, double, double& z) {
        z = 50 + x / 10;
        return x < 60;
    };
    EXPECT_TRUE(AddUserMandatory(*r.road, {30, -4.256}));
    ASSERT_EQ(profile.MandatoryPoints.Count(), 1);
    const TMandatoryPoint& p = *profile.MandatoryPoints[0];
    EXPECT_EQ(p.fCaption, "Από άξονα: 4.26");
    EXPECT_NEAR(p.fX, 30, 1e-9);
    EXPECT_DOUBLE_EQ(p.fY, 53);
    EXPECT_NEAR(p.fDistFromHorAxis, 4.256, 1e-9);
    // The same axis distance elsewhere renews it; the other side is another.
    EXPECT_TRUE(AddUserMandatory(*r.road, {70, -4.256}));
    EXPECT_TRUE(AddUserMandatory(*r.road, {70, 4.256}));
    ASSERT_EQ(profile.MandatoryPoints.Count(), 2);
    EXPECT_NEAR(profile.MandatoryPoints[0]->fX, 70, 1e-9);
    EXPECT_EQ(profile.MandatoryPoints[0]->fY, 0);  // no ground there
    EXPECT_EQ(profile.MandatoryPoints[1]->fCaption, "Από άξονα: -4.26");
    // Off the road, or not a number: nothing.
    EXPECT_FALSE(AddUserMandatory(*r.road, {150, 0}));
    EXPECT_FALSE(AddUserMandatory(*r.road, {std::nan(""), 0}));
    EXPECT_EQ(profile.MandatoryPoints.Count(), 2);
    // The plan's station tool reaches it through the road's services.
    RegisterRoadDiagrams();
    ASSERT_TRUE(RoadServices().AddUserMandatory);
    RoadServices().AddUserMandatory(*r.road, 20, -1);
    EXPECT_EQ(profile.MandatoryPoints.Count(), 3);
    RoadHooks().GroundHeight = saved;
}
