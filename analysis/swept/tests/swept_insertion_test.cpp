// A vehicle placed with the road's placement tool: the insertion into the
// plan drawing in one undo block, its colours, and the preview drawn by the
// engine with the angles it hands to the view.
#include "analysis/swept/car_library.h"
#include "analysis/swept/car_part_drawing.h"
#include "analysis/swept/swept_path_calc.h"
#include "core/program_settings.h"
#include "core/road_options.h"
#include "document/project.h"
#include "document/undo.h"
#include "drawing_test_support.h"
#include "engine/immediate_2d.h"
#include "engine/transforms_2d.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx2d.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/blank_plan_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using TPlanView = test_junction::TBlankPlanView;

// A project with a plan, its view and drawing, and a road east to (100, 0)
// that turns left by 90 degrees on an arc of axis radius 20 (no
// transitions); the path 2 m right and 1.5 m left of the axis.
struct TPlacement {
    TProjectModelRegistry SavedRegistry = ProjectModelRegistry();
    TRoadServices SavedServices = RoadServices();
    std::unique_ptr<TProject> Project;
    TPlanView* View = nullptr;
    TRoad* Road = nullptr;

    // The default road, or one that turns left by Deflection degrees on an
    // arc of axis radius AxisR between legs of First and Leg metres.
    explicit TPlacement(double AxisR = 20, double Deflection = 90, double First = 100, double Leg = 100)
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterSweptPathCalc();
        Project = std::make_unique<TProject>();
        auto view = std::make_unique<TPlanView>(Project.get());
        View = view.get();
        Project->ListOfGrx.push_back(std::move(view));
        Project->GrxInProject = View;
        Project->PlanDrawing = std::make_unique<TDrawing>(Project.get());
        Road = static_cast<THoriz&>(*Project->Horiz).NewRoad(true);
        Road->Options.PlatosLeft = Road->Options.PlatosRight = 3.5;
        Road->Options.SweptPathDistLeft = 1.5;
        Road->Options.SweptPathDistRight = 2;
        Road->Options.RightTrafficDirection = true;
        const double a = Deflection * 3.14159265358979323846 / 180;
        for (const TRealPoint p :
             {TRealPoint{100 - First, 0}, TRealPoint{100, 0}, TRealPoint{100 + Leg * std::cos(a), Leg * std::sin(a)}}) {
            TRoadPI* pi = Road->NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
        }
        TRoadPI& pi = *Road->iPI(1);
        pi.KorType = KorClassic;
        pi.DefaultElements();
        static_cast<TCycleElement*>(pi.Element(1))->R = AxisR;
        for (int k : {0, 2}) {
            auto* t = static_cast<TKlothElement*>(pi.Element(k));
            t->R = AxisR;
            t->A = 0;
            t->L = 0;
        }
        Road->Calculate();
        CarLibrary.Clear();
        CreateBuiltInCars();
        SweptPathStep = 0.5;
    }
    ~TPlacement()
    {
        CarLibrary.Clear();
        SweptPathCar = "PassengerCar";
        SweptVehicleLayerCurrent = true;
        SweptVehicleLayer = "Vehicle";
        SweptDebugDraw = false;
        RoadServices() = SavedServices;
        Project.reset();
        ProjectModelRegistry() = SavedRegistry;
    }
    TDrawing& Drawing() { return static_cast<TDrawing&>(*Project->PlanDrawing); }
    TSweptPathCalc& Calc() { return *dynamic_cast<TSweptPathCalc*>(Road->SweptPath.get()); }
    TRealPoint At(double station, double offset) const
    {
        TRealPoint p;
        Road->ExtPointPerpToAxis(station, offset, p.xi, p.yi);
        return p;
    }
    void MouseAt(TRealPoint p)
    {
        View->CurrentData.PreX = p.xi;
        View->CurrentData.PreY = p.yi;
    }
    int Items() const
    {
        int n = 0;
        for (int i = 0; i < static_cast<TDrawing&>(*Project->PlanDrawing).Count(); ++i)
            n += static_cast<int>(static_cast<TDrawing&>(*Project->PlanDrawing).Layer(i)->List.size());
        return n;
    }
};

TEST(SweptInsertion, AnInsertedVehicleIsOneUndoBlockWhoseUndoRemovesEveryItem)
{
    TPlacement t;
    SweptPathCar = "WB-19_InterstateSemitrailer";
    t.View->CurrentData.PreOfsX = 1;
    t.MouseAt(t.At(60, 2));
    const int before = t.Items();
    t.Calc().CreateSweptPathCar();
    const int added = t.Items() - before;
    // Two bodies and a cab, the axles and the tyres, each tyre an outline
    // and three tread lines.
    EXPECT_GT(added, 40);
    TUndo* undo = t.Drawing().GetUndo();
    ASSERT_NE(undo, nullptr);
    ASSERT_FALSE(undo->UndoCaptions().empty());
    EXPECT_EQ(undo->UndoCaptions().front(), "Εισαγωγή οχήματος");
    // Within its limits on a tangent the vehicle takes the layer's colour.
    for (const auto& item : t.Drawing().CurrentLayer()->List)
        EXPECT_EQ(item->Color, ByLayerColor);
    ASSERT_TRUE(undo->UndoAction());
    EXPECT_EQ(t.Items(), before);
}

TEST(SweptInsertion, AnInsertedVehicleLiesAboveEveryRoadAndJunctionSoTheirSurfacesDoNotHideIt)
{
    TPlacement t;
    // Another road raised above this one, as a junction's main road is,
    // and its junctions one above it.
    TRoad* other = static_cast<THoriz&>(*t.Project->Horiz).NewRoad(true);
    other->zIndex = 5;
    SweptPathCar = "SU-9_SingleUnitTrack";
    t.View->CurrentData.PreOfsX = 1;
    t.MouseAt(t.At(50, 2));
    t.Calc().CreateSweptPathCar();
    const auto& items = t.Drawing().CurrentLayer()->List;
    ASSERT_FALSE(items.empty());
    for (const auto& item : items)
        EXPECT_GT(item->ZIndex, other->zIndex + 1);
}

TEST(SweptInsertion, AUnitBeyondItsSteeringLimitIsDrawnRed)
{
    TPlacement t;
    SweptPathCar = "SU-9_SingleUnitTrack";
    CurrentCar()->Part[0].StAngle = 1;
    t.View->CurrentData.PreOfsX = 1;
    // In the middle of the arc.
    t.MouseAt(t.At(80 + 10 * std::acos(-1.0) / 2, 2));
    t.Calc().CreateSweptPathCar();
    const auto& items = t.Drawing().CurrentLayer()->List;
    ASSERT_FALSE(items.empty());
    for (const auto& item : items)
        EXPECT_EQ(item->Color, OverLimitColor);
    EXPECT_EQ(OverLimitColor, (255 << 16) | (26 << 8) | 26);
}

TEST(SweptInsertion, AVehicleGoesToTheNamedLayerWhenNotToTheCurrentOne)
{
    TPlacement t;
    SweptPathCar = "SU-9_SingleUnitTrack";
    SweptVehicleLayerCurrent = false;
    SweptVehicleLayer = "Trucks";
    t.View->CurrentData.PreOfsX = -1;
    t.MouseAt(t.At(50, -1.5));
    ASSERT_EQ(t.Drawing().LayerByName("Trucks"), nullptr);
    t.Calc().CreateSweptPathCar();
    const TDrawingLayer* layer = t.Drawing().LayerByName("Trucks");
    ASSERT_NE(layer, nullptr);
    EXPECT_GT(layer->List.size(), 10u);
}

TEST(SweptInsertion, ASingleUnitIsDrawnWithOneItemPerOutlineLineAndCircle)
{
    TPlacement t;
    SweptPathCar = "SU-9_SingleUnitTrack";
    t.View->CurrentData.PreOfsX = 1;
    t.MouseAt(t.At(50, 2));
    t.Calc().CreateSweptPathCar();
    int lines = 0, circles = 0;
    for (const auto& item : t.Drawing().CurrentLayer()->List) {
        if (dynamic_cast<const TDrawingCircle*>(item.get()))
            ++circles;
        else if (dynamic_cast<const TDrawingLine*>(item.get()))
            ++lines;
    }
    // Body and front-axle circle; one front axle of single tyres, one rear
    // axle of twin tyres: axle lines 2, tyres 2 + 4, each 1 + 3 items.
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(lines, 1 + 2 + 6 * 4);
}

class SweptPreview : public polyra::testing::TDrawingTest {};

TEST_F(SweptPreview, ThePreviewKeepsItsSideNearTheAxisAndHandsItsAnglesToTheView)
{
    Open(240, 160);
    TPlacement t;
    SweptPathCar = "WB-19_InterstateSemitrailer";
    TCurrentData& data = t.View->CurrentData;
    data.PreOfsX = 0;
    TErrorRecord rec;
    // 8 px a metre about the middle of the arc.
    polyra::vcLoadIdentity();
    polyra::vcScale(8, 8);
    polyra::vcTranslate(-72, 8);
    t.MouseAt(t.At(95, 2));
    polyra::vcSetColor4f(1, 1, 1, 1);
    ASSERT_TRUE(t.Calc().DrawSweptPath(1, 0, rec));
    EXPECT_EQ(data.PreOfsX, 1);
    // Turning left: the front wheels point counter-clockwise of the heading.
    EXPECT_LT(data.PreOfsY, -5);
    EXPECT_NE(data.PreScaleX, Undefined);
    EXPECT_EQ(data.PreScaleY, Undefined);
    EXPECT_EQ(data.PreAngle, Undefined);
    EXPECT_EQ(data.PreZ, Undefined);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "swept_preview_semitrailer"));
    // 2 m beyond the axis on the other side keeps the side, 3.5 m changes it.
    t.MouseAt(t.At(95, -2));
    ASSERT_TRUE(t.Calc().DrawSweptPath(1, 0, rec));
    EXPECT_EQ(data.PreOfsX, 1);
    t.MouseAt(t.At(95, -3.5));
    ASSERT_TRUE(t.Calc().DrawSweptPath(1, 0, rec));
    EXPECT_EQ(data.PreOfsX, -1);
    // Far from the road nothing is drawn and the view keeps its data.
    data.PreOfsY = 123;
    t.MouseAt(t.At(95, 2 * 3.5 + 21));
    EXPECT_FALSE(t.Calc().DrawSweptPath(1, 0, rec));
    EXPECT_EQ(data.PreOfsY, 123);
    polyra::vcLoadIdentity();
}

// The trailer of a semitrailer whose rear wheels the road leads, previewed
// at station At on the right side of the placement road: the headings and
// the rear-wheel angle the view gets, and the road's own direction at the
// trailer's rear axle found from them.
struct TTrailerPreview {
    double RearAngle = 0;  // as the view has it
    double RoadAngle = 0;  // the rear angle along the road at the rear axle
};

TTrailerPreview PreviewTrailer(TPlacement& t, double At)
{
    TCurrentData& data = t.View->CurrentData;
    data.PreOfsX = 1;
    t.MouseAt(t.At(At, 2));
    TErrorRecord rec;
    polyra::vcLoadIdentity();
    EXPECT_TRUE(t.Calc().DrawSweptPath(1, 1, rec));
    TTrailerPreview r;
    r.RearAngle = data.PreZ;
    // The front wheels run along the path at the mouse station; the view
    // holds the angles of the units against them.
    const double phi = PointBearing(t.At(At - 0.0002, 2), t.At(At, 2));
    const double th1 = phi + data.PreOfsY;
    const double th2 = th1 - data.PreScaleX;
    const TCar& car = *CurrentCar();
    const auto back = [](TRealPoint p, double a, double deg) {
        return TRealPoint{p.xi - a * std::cos(DegToRad(deg)), p.yi - a * std::sin(DegToRad(deg))};
    };
    // The fifth wheel sits on the tractor's rear axle.
    const TRealPoint r2 = back(back(t.At(At, 2), car.Part[0].WB, th1), car.Part[1].WB, th2);
    double w = 0;
    const double x = t.Road->KmPosOfPoint(r2, w);
    const double road = PointBearing(t.At(x - 0.0002, w), t.At(x, w));
    r.RoadAngle = SignedAngleDifference(NormalizeAngle360(th2), road);
    return r;
}

TEST_F(SweptPreview, ARoadLedTrailerTurnsItsRearWheelsAlongTheRoadNotAlongItsLastStep)
{
    Open(64, 48);
    TPlacement t;
    SweptPathCar = "WB-19_InterstateSemitrailer";
    struct TCase {
        uint8_t Mode, Corridor;
        double Offset, Step;
    };
    // The steps' chords bend away from the road by about step / 2R.
    for (const TCase c : {TCase{3, 0, 0, 0.5}, TCase{4, 0, 0, 0.5}, TCase{4, 1, 0, 0.5}, TCase{3, 0, 0, -0.5},
                          TCase{4, 0, 0, 0.25}}) {
        for (double at : {95.0, 104.3, 118.0}) {
            SCOPED_TRACE(std::to_string(c.Mode) + " corridor " + std::to_string(c.Corridor) + " step " +
                         std::to_string(c.Step) + " at " + std::to_string(at));
            SweptPathStep = c.Step;
            TPartFrame& p = CurrentCar()->Part[1];
            p.BackWheelTurn = c.Mode;
            p.BackWheelCorridor = c.Corridor;
            p.BackWheelOffset = c.Offset;
            p.BackStAngle = 40;
            const TTrailerPreview r = PreviewTrailer(t, at);
            ASSERT_NE(r.RearAngle, Undefined);
            EXPECT_NEAR(r.RearAngle, r.RoadAngle, 2e-3);
        }
    }
    polyra::vcLoadIdentity();
}

TEST_F(SweptPreview, ATrailerLedByACorridorBesideThePathTurnsItsRearWheelsAlongTheRoadOnALongArc)
{
    Open(64, 48);
    // 150 degrees on an axis radius of 60: some 157 m of arc.
    TPlacement t(60, 150, 300, 300);
    SweptPathCar = "WB-19_InterstateSemitrailer";
    TPartFrame& p = CurrentCar()->Part[1];
    p.BackWheelTurn = 4;
    p.BackWheelCorridor = 0;
    p.BackWheelOffset = 1;
    p.BackStAngle = 40;
    SweptPathStep = 0.5;
    // Deep in the arc the articulation, and with it the corridor's offset,
    // has settled: the corridor runs along the road.
    const double arcStart = 300 - 60 * std::tan(75 * 3.14159265358979323846 / 180);
    for (double into : {120.0, 140.0}) {
        const TTrailerPreview r = PreviewTrailer(t, arcStart + into);
        EXPECT_NEAR(r.RearAngle, r.RoadAngle, 2e-3) << into;
    }
    polyra::vcLoadIdentity();
}

TEST_F(SweptPreview, APreviewRearAngleJustBeyondTheTrailersLimitIsShownAtTheLimitOnlyWhenTheTrailerSteersItself)
{
    Open(64, 48);
    TPlacement t;
    SweptPathCar = "WB-19_InterstateSemitrailer";
    TPartFrame& p = CurrentCar()->Part[1];
    for (uint8_t mode : {2, 3}) {
        SCOPED_TRACE(mode);
        p.BackWheelTurn = mode;
        p.BackStAngle = 40;
        const double free = PreviewTrailer(t, 104.3).RearAngle;
        ASSERT_GT(std::fabs(free), 1);
        struct TCase {
            double Below;  // the limit below the free rear angle
            bool Snapped;
        };
        for (const TCase c : {TCase{0.3, mode == 2}, TCase{0.49, mode == 2}, TCase{0.7, false}}) {
            p.BackStAngle = std::fabs(free) - c.Below;
            const double a = PreviewTrailer(t, 104.3).RearAngle;
            if (c.Snapped)
                EXPECT_NEAR(a, std::copysign(p.BackStAngle, free), 1e-9) << c.Below;
            else
                EXPECT_GT(std::fabs(a), p.BackStAngle + 0.2) << c.Below;
        }
    }
    polyra::vcLoadIdentity();
}

}  // namespace
}  // namespace vialtro
