// The clippers a printed or exported terrain takes from its project: the
// plan drawing's lines marked for contour clipping and the outlines of the
// printed roads, as their print options ask.
#include "plan/contour_clippers.h"

#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "plan/printing.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"
#include "road/tests/plan_test_project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_clipper.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vialtro;

namespace {

struct TClippedProject {
    // The program-wide print defaults (a new road prints), put back after.
    TRoadPrintOptions SavedDefaults = GeneralPrintOptions();
    test_plan::TPlanProject P;
    TDrawing* Drawing = nullptr;
    TTerrain* Terrain = nullptr;
    TRoad* Road = nullptr;
    TClippedProject()
    {
        InitHorizontalLineDefaults();
        auto drawing = std::make_unique<TDrawing>(P.Project.get());
        Drawing = drawing.get();
        P.Project->PlanDrawing = std::move(drawing);
        auto set = std::make_unique<TTerrainSet>(P.Project.get());
        set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
        Terrain = set->Terrains.back().get();
        P.Project->TerrainSet = std::move(set);
        // A straight road along y = 0 from x = 0 to x = 400.
        Road = P.Plan().NewRoad(true);
        for (double x : {0.0, 400.0}) {
            TRoadPI* pi = Road->NewPI();
            pi->X = x, pi->Y = 0;
        }
        Road->Calculate(true);
    }
    ~TClippedProject() { GeneralPrintOptions() = SavedDefaults; }
    // A contour across the plan at x from y = -100 to y = 100.
    void Across(double x)
    {
        TTerrainContour& c = Terrain->NewContour();
        for (int i = 0; i <= 40; ++i)
            c.NewPoint(-1, x, -100 + i * 5.0);
        c.ReCalcLimits();
    }
    // The contour vertices within the box.
    int Inside(double x1, double y1, double x2, double y2) const
    {
        int n = 0;
        for (const auto& c : Terrain->ContourList)
            for (const TTerrainContourPoint& p : c->PointList)
                n += p.X > x1 && p.X < x2 && p.Y > y1 && p.Y < y2 ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(ContourClippers, PrintedRoadsAndClippingLinesCutTheContoursThePrintsTake)
{
    TTerrain::ClipperSource = nullptr;
    TClippedProject t;
    RegisterPrintPages(ProjectModelRegistry());
    ASSERT_TRUE(TTerrain::ClipperSource) << "the plan gives the terrains their clippers";
    ASSERT_TRUE(t.Road->Calculated);
    TDrawPntArray outline;
    ASSERT_GT(t.Road->BuildRoadPolygon(outline), 2);
    double half = 0;
    for (const TDrawPnt& p : outline)
        half = std::max(half, std::abs(p.Y));
    ASSERT_GT(half, 1);
    // A square of the drawing marked for clipping around x = 300, another
    // not marked around x = 350.
    TDrawingLayer* layer = t.Drawing->NewLayer("CLIP");
    for (auto [x, marked] : {std::pair{300.0, true}, {350.0, false}}) {
        TDrawingLine* l = layer->NewLine();
        for (auto [dx, dy] : {std::pair{-10.0, 52.0}, {10.0, 52.0}, {10.0, 78.0}, {-10.0, 78.0}})
            l->AddPoint(-1, x + dx, dy, 0, false);
        l->ContourClipping = marked;
        l->ReCalcLimits();
    }
    for (double x : {100.0, 300.0, 350.0})
        t.Across(x);
    t.Terrain->ClipContours();
    EXPECT_EQ(t.Inside(90, -half + 0.01, 110, half - 0.01), 0) << "no contour inside the printed road";
    EXPECT_GT(t.Inside(90, half + 1, 110, 100), 0) << "the contour goes on beside it";
    EXPECT_EQ(t.Inside(290, 53, 310, 77), 0) << "nor inside the marked line";
    EXPECT_GT(t.Inside(340, 53, 360, 77), 0) << "an unmarked line cuts nothing";

    // Contours kept inside the road (its print option): the road cuts none.
    t.Terrain->ContourList.clear();
    t.Road->PrintOptions.IsoInRoad = true;
    t.Road->PrintOptions.PointsInRoad = true;
    t.Across(100);
    t.Terrain->ClipContours();
    EXPECT_GT(t.Inside(90, -half + 0.01, 110, half - 0.01), 0);
    // A road that is not printed cuts none either.
    t.Terrain->ContourList.clear();
    t.Road->PrintOptions.IsoInRoad = false;
    t.Road->PrintOptions.Print = false;
    t.Across(100);
    t.Terrain->ClipContours();
    EXPECT_GT(t.Inside(90, -half + 0.01, 110, half - 0.01), 0);
    TTerrain::ClipperSource = nullptr;
}
