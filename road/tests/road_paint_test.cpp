// The road painted in the plan: the axis vertices through arcs and
// transitions and their cache, the side-slope ticks, the areas between the
// lines by pen runs, the road outline, the sampling zones of the stations,
// and the whole picture on the software rasteriser against golden images.
#include "core/road_options.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/manager.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "blank_plan_view.h"
#include "drawing_test_support.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/generic_output.h"
#include "graphics/grx2d.h"
#include "graphics/layer_view_vars.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/slope_line_steps.h"
#include "road/slope_tesselation.h"
#include "document/color_scale.h"
#include "road/tests/test_road_builder.h"
#include "road/tests/profile_diagram_stand_in.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

using namespace vialtro;

namespace {

// The lines and polygons a print sends, one entry a call.
class TRecordingOutput : public TGenericOutput {
public:
    explicit TRecordingOutput(TProject* p, int32_t driver) : TGenericOutput(p) { Driver = driver; }
    void SetLayer(const std::string& aLayer) override { Layers.push_back(aLayer); }
    void PrnLine(double X1, double Y1, double X2, double Y2) override { Lines.push_back({X1, Y1, X2, Y2}); }
    void PrnPolygonBegin() override { Polygons.emplace_back(); }
    void PrnPolyPoint(double X, double Y) override { Polygons.back().push_back({X, Y}); }
    void PrnPolygonEnd() override {}
    std::vector<std::string> Layers;
    std::vector<std::array<double, 4>> Lines;
    std::vector<std::vector<TRealPoint>> Polygons;
};

// The road's display switches, saved and put back.
struct TViewVarsScope {
    TRoadLayerViewVars Vars{nullptr};
    std::function<const TRoadLayerViewVars*(const TRoad&)> Saved = RoadServices().RoadViewSettings;
    TViewVarsScope()
    {
        RoadServices().RoadViewSettings = [this](const TRoad&) { return &Vars; };
    }
    ~TViewVarsScope() { RoadServices().RoadViewSettings = Saved; }
};

// A plan view on a 200 x 160 pixel surface showing x -100..100, y -80..80.
using TPlan = test_junction::TPlanOnSurface;

TRoadPI* AddVertex(TRoad& road, double x, double y)
{
    TRoadPI* pi = road.NewPI();
    pi->X = x;
    pi->Y = y;
    return pi;
}

// A road of the plan with stations every 20 m and slope lines on both
// sides: fill up to station 3, cut from station 4 on.
struct TPaintRoad {
    TRoad Road;
    explicit TPaintRoad(TProject& project, bool curved = true) : Road(&project)
    {
        test_road::PlainLineOptions(Road);
        AddVertex(Road, -90, -50);
        if (curved)
            test_road::ClothoidVertex(Road, 0, 50, 60, 40);
        AddVertex(Road, 90, -50);
        Road.Calculate(true);
        const double end = Road.EndXth();
        for (int i = 0; i * 20.0 <= end; ++i) {
            TDiaPlace* d = Road.AddDiaPlace(i * 20.0);
            d->OdoPlatosLeft = d->OdoPlatosRight = d->OdoUserLeft = d->OdoUserRight = 3.5;
            d->KatPlatosLeft = d->KatPlatosRight = d->KatUserLeft = d->KatUserRight = 4.5;
            d->PranType = i <= 3 ? 1 : 4;
            d->TexBeginLeft = d->TexBeginRight = 4.5;
            d->TexEndLeft = d->TexEndRight = 9;
            d->Name = std::to_string(i + 1);
        }
        for (int id : {111, -111, 121, -121}) {
            if (std::abs(id) == 111)
                Road.CalcBegPranesFromSec(id);
            else
                Road.CalcKatalipsiFromSec(id);
        }
        Road.ResetPranh();
    }
};

double Length(const TRoad::TPranhTick& t) { return std::hypot(t.X2 - t.X1, t.Y2 - t.Y1); }

// ---- the axis ----

TEST(AxisDraw, ArcsTakeTheirVertexCountFromThePixelRadiusAndAnErrorBreaksTheAxis)
{
    TPlan plan;
    TRoad road(&plan.Project);
    test_road::PlainLineOptions(road);
    AddVertex(road, -90, 0);
    test_road::ArcVertex(road, 0, 90, 50);
    AddVertex(road, 90, 0);
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
    // A quarter turn of radius 50 at 1 pixel a metre: round(50 / 5 + 10) =
    // 20 parts a turn, 5 for the quarter: 6 arc vertices between the
    // group's two ends.
    const auto& runs = road.AxisDrawRuns();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].Pieces.size(), 3u);
    EXPECT_EQ(runs[0].Pieces[1].Points.size(), 8u);
    const TRealPoint mid = runs[0].Pieces[1].Points[4];
    const auto* arc = static_cast<const TCycleElement*>(road.iPI(1)->Element(1));
    EXPECT_NEAR(std::hypot(mid.xi - arc->XO, mid.yi - arc->YO), 50, 1e-9);
    // Kept while nothing changes; zooming in 5 times gives 5 * 50 / 5 + 10
    // = 60 parts a turn, 15 for the quarter.
    EXPECT_EQ(&road.AxisDrawRuns(), &runs);
    polyra::vcSetWindow(-20, 20, -16, 16);
    EXPECT_EQ(road.AxisDrawRuns()[0].Pieces[1].Points.size(), 18u);
    // A vertex with a calculation error ends the polyline there.
    road.iPI(1)->CalcError = true;
    polyra::vcSetWindow(-100, 100, -80, 80);
    EXPECT_EQ(road.AxisDrawRuns().size(), 2u);
}

TEST(AxisDraw, ClothoidsAreDrawnAVertexAMetreAndARecalculationRenewsTheVertices)
{
    TPlan plan;
    TRoad road(&plan.Project);
    test_road::PlainLineOptions(road);
    AddVertex(road, -90, 0);
    test_road::ClothoidVertex(road, 0, 90, 60, 40);
    AddVertex(road, 90, 0);
    road.Calculate(true);
    const TKorElement& in = *road.iPI(1)->Element(0);
    const TKorElement& out = *road.iPI(1)->Element(2);
    const auto points = road.AxisDrawRuns()[0].Pieces[1].Points;
    // Every vertex lies on the axis, and the clothoids add about one vertex
    // a metre beside the arc's.
    const double transitions = in.Length + out.Length;
    EXPECT_GE(static_cast<double>(points.size()), transitions);
    double x = 0, y = 0;
    int k = 0, e = 0;
    for (const TRealPoint& p : points) {
        double s = 0, d = 0;
        s = road.KmPosOfPoint(TRealPoint{p.xi, p.yi}, d);
        ASSERT_NE(s, Undefined);
        EXPECT_LT(std::fabs(d), 0.02) << p.xi << " " << p.yi;
    }
    // Moving the middle vertex and calculating again moves the vertices.
    road.iPI(1)->Y = 80;
    road.Calculate(true);
    road.ItemsofAxis(road.EndXth() / 2, x, y, k, e, 0);
    const auto& moved = road.AxisDrawRuns()[0].Pieces[1].Points;
    double nearest = INFINITY;
    for (const TRealPoint& p : moved)
        nearest = std::min(nearest, std::hypot(p.xi - x, p.yi - y));
    EXPECT_LT(nearest, 1.0);
    EXPECT_NE(moved.front().yi, points.front().yi);
    // A vertex put back without a word (as a drag let go) is drawn where it
    // is, not where the kept vertices had it.
    road.iPI(0)->X = -95;
    EXPECT_DOUBLE_EQ(road.AxisDrawRuns()[0].Pieces[0].Points[0].xi, -95);
}

// ---- side-slope ticks ----

TEST(SlopeTicks, LongAndShortTicksAlternateAndTheKindSwitchesAtTheMidpoint)
{
    TPlan plan;
    TPaintRoad r(plan.Project, false);
    r.Road.PrintOptions.PranhInterval = 2;
    r.Road.PreCalcPranh(false, false);
    const auto& ticks = r.Road.PranhTicks(false);
    // A tick every metre from the first station to the last.
    const double last = r.Road.DiaPlaceList.back()->KiloPos;
    ASSERT_EQ(ticks.size(), static_cast<size_t>(std::floor(last)) + 1);
    // The slope is 4.5 m wide: long ticks across it, short ones half of it,
    // from the slope start on fills and from the land take on cuts.
    EXPECT_NEAR(Length(ticks[0]), 4.5, 1e-6);
    EXPECT_NEAR(Length(ticks[1]), 2.25, 1e-6);
    // Fill before the midpoint of stations 3 and 4 (70 m), cut from there.
    EXPECT_EQ(ticks[69].Code, 0);
    EXPECT_EQ(ticks[70].Code, 1);
    // The ends on the lines: the slope start and the land take across the
    // deck edge they are measured from.
    const auto onLine = [&](int id, double t) {
        const TParLine* line = r.Road.ParLineByID(id);
        TRealPoint p{};
        int k = 0;
        r.Road.PointPerpToAxis(t, line->GetWidthAtXth(t) + line->Parent->GetWidthAtXth(t), p, k);
        return p;
    };
    const TRealPoint start = onLine(111, 1), take = onLine(121, 71);
    EXPECT_NEAR(ticks[1].X1, start.xi, 1e-6);
    EXPECT_NEAR(ticks[1].Y1, start.yi, 1e-6);
    EXPECT_NEAR(ticks[71].X1, take.xi, 1e-6);
    EXPECT_NEAR(ticks[71].Y1, take.yi, 1e-6);
}

TEST(SlopeTicks, AHostileSpacingCannotHangAPaintAndPrintsTakeTheirOwnSpacing)
{
    TPlan plan;
    TPaintRoad r(plan.Project, false);
    const double last = r.Road.DiaPlaceList.back()->KiloPos;
    // Stored spacings below a centimetre are taken as one.
    r.Road.PrintOptions.PranhInterval = 1e-300;
    r.Road.PreCalcPranh(true, false);
    EXPECT_EQ(r.Road.PranhTicks(true).size(), static_cast<size_t>(std::floor(last / 0.005 + 1e-6)) + 1);
    // Paper at 1:1000 ticks every 5 m (a long or short one every 2.5 m),
    // DXF keeps the road's 2 m.
    r.Road.PrintOptions.PranhInterval = 2;
    plan.Project.Prefs->SetPrintScaleX(1000);
    for (size_t row : {12u, 13u}) {
        r.Road.PrintOptions.LineOptions[row].Print = true;
        r.Road.PrintOptions.LineOptions[row].Layer = row == 12 ? "CUT" : "FILL";
    }
    for (const auto& [driver, spacing] : std::vector<std::pair<int, double>>{{1, 2.5}, {3, 1.0}}) {
        TRecordingOutput out(&plan.Project, driver);
        plan.View->Prn = &out;
        r.Road.PreCalcPranh(false, true);
        plan.View->Prn = nullptr;
        EXPECT_EQ(out.Lines.size(), static_cast<size_t>(std::floor(last / spacing + 1e-6)) + 1) << driver;
        ASSERT_FALSE(out.Layers.empty());
        // Fills on the fill slope row's layer, cuts on the cut row's.
        EXPECT_EQ(out.Layers.front(), r.Road.LayerWithSuffixDxf(r.Road.PrintOptions.LineOptions[13].Layer));
        EXPECT_EQ(out.Layers.back(), r.Road.LayerWithSuffixDxf(r.Road.PrintOptions.LineOptions[12].Layer));
    }
    // Printing stores nothing for the screen.
    EXPECT_TRUE(r.Road.PranhTicks(false).empty());
}

TEST(SlopeTicks, ASideWithoutLinesIsComputedOncePerResetAndAHiddenLandTakeMakesNoTick)
{
    TPlan plan;
    TPaintRoad r(plan.Project, false);
    r.Road.PrintOptions.PranhInterval = 2;
    r.Road.DelParLine(-121);
    r.Road.DrawPranhTicks();
    EXPECT_TRUE(r.Road.PranhTicks(true).empty());
    EXPECT_FALSE(r.Road.PranhTicks(false).empty());
    EXPECT_TRUE(r.Road.PranhDoneL);
    // The line back: the next paint does not walk the side again until the
    // ticks are reset.
    r.Road.CalcKatalipsiFromSec(-121);
    r.Road.PranhDoneL = true;
    r.Road.DrawPranhTicks();
    EXPECT_TRUE(r.Road.PranhTicks(true).empty());
    r.Road.ResetPranh();
    r.Road.DrawPranhTicks();
    EXPECT_FALSE(r.Road.PranhTicks(true).empty());
    // The land take hidden from 30 to 50 m: no tick in between.
    const size_t all = r.Road.PranhTicks(false).size();
    r.Road.ParLineByID(121)->PenUpSegment(30, 50);
    r.Road.ResetPranh();
    r.Road.PreCalcPranh(false, false);
    const size_t hidden = r.Road.PranhTicks(false).size();
    EXPECT_LT(hidden, all);
    EXPECT_GE(hidden, all - 21);
}

// ---- areas between lines ----

TEST(RoadAreas, PenRunsSplitThePolygonsUnlessTheRunCountsDiffer)
{
    TPlan plan;
    TPaintRoad r(plan.Project, false);
    TParLine* a = r.Road.ParLineByID(101);
    TParLine* b = r.Road.ParLineByID(121);
    ASSERT_TRUE(a && b);
    a->PenUpSegment(40, 60);
    b->PenUpSegment(40, 60);
    TRoad::TPenRunLine ra, rb;
    r.Road.ParLinesPenRuns(a, b, ra, rb);
    ASSERT_EQ(ra.Runs.size(), 2u);
    ASSERT_EQ(rb.Runs.size(), 2u);
    EXPECT_EQ(ra.Runs[0].Start, 0);
    EXPECT_EQ(ra.Runs[1].Stop, static_cast<int>(ra.Points.size()) - 1);
    TRecordingOutput out(&plan.Project, 1);
    plan.View->Prn = &out;
    r.Road.PrintParLinesPolygonRuns(a, b);
    ASSERT_EQ(out.Polygons.size(), 2u);
    // The first polygon runs along line 1 and back along line 2.
    EXPECT_EQ(out.Polygons[0].front().xi, ra.Points[0].X);
    EXPECT_EQ(out.Polygons[0].back().xi, rb.Points[0].X);
    // One line interrupted, the other whole: the area is sent once.
    out.Polygons.clear();
    r.Road.PrintParLinesPolygonRuns(a, r.Road.ParLineByID(-121));
    EXPECT_EQ(out.Polygons.size(), 1u);
    plan.View->Prn = nullptr;
}

TEST(RoadAreas, TheRoadOutlineFallsBackFromLandTakeToPavementEdgeToDeck)
{
    TPlan plan;
    TPaintRoad r(plan.Project, false);
    TDrawPntArray points;
    const auto widthAtStart = [&](const TDrawPntArray& p) { return p.front().Y; };
    ASSERT_GT(r.Road.BuildRoadPolygon(points), 0);
    // Right edge first (y below the axis on a road heading east).
    EXPECT_LT(widthAtStart(points), -50 - 8);
    r.Road.DelParLine(121);
    r.Road.DelParLine(-121);
    ASSERT_GT(r.Road.BuildRoadPolygon(points), 0);
    const double deckOrPavement = widthAtStart(points);
    EXPECT_GT(deckOrPavement, -50 - 5);
    // No outer lines at all: nothing.
    for (int id : {52, 51, 101, 102})
        r.Road.DelParLine(id);
    EXPECT_EQ(r.Road.BuildRoadPolygon(points), 0);
}

// ---- sampling zones ----

TEST(DiaZones, ZonesOfStationsCloserThanTheZoneLengthMeetAtTheirMidpoint)
{
    TPlan plan;
    TPaintRoad r(plan.Project, false);
    r.Road.Options.DiaZoneLength = 30;
    double s1 = 0, s2 = 0;
    r.Road.DiaZoneSpan(0, s1, s2);
    EXPECT_DOUBLE_EQ(s1, -15);  // the first zone's start stays
    EXPECT_DOUBLE_EQ(s2, 10);
    r.Road.DiaZoneSpan(1, s1, s2);
    EXPECT_DOUBLE_EQ(s1, 10);
    EXPECT_DOUBLE_EQ(s2, 30);
    r.Road.Options.DiaZoneLength = 10;
    r.Road.DiaZoneSpan(1, s1, s2);
    EXPECT_DOUBLE_EQ(s1, 15);
    EXPECT_DOUBLE_EQ(s2, 25);
    r.Road.DiaZoneSpan(99, s1, s2);
    EXPECT_EQ(s1, Undefined);
}

// ---- slope colouring ----

// The surface slope, saved and put back: a stand-in of Fn.
struct TSlopeScope {
    std::function<double(const TRoad&, double, double)> Saved = RoadServices().SlopeAtXth;
    explicit TSlopeScope(std::function<double(const TRoad&, double, double)> Fn)
    {
        RoadServices().SlopeAtXth = std::move(Fn);
    }
    ~TSlopeScope() { RoadServices().SlopeAtXth = Saved; }
};

// The area the valid cells cover in the road's own coordinates.
double CoveredArea(const TSlopeTesselation& t)
{
    double area = 0;
    for (const auto& cell : t.Cells) {
        if (!cell->Valid)
            continue;
        const auto& b = cell->Boundary;
        for (size_t i = 0; i < b.size(); ++i) {
            const auto& p = t.Vertices[static_cast<size_t>(b[i])].PosT;
            const auto& q = t.Vertices[static_cast<size_t>(b[(i + 1) % b.size()])].PosT;
            area += p.X * q.Y - q.X * p.Y;
        }
    }
    return std::fabs(area) / 2;
}

TEST(SlopeColouring, TheDefaultStepsGoFourLevelsDeepAndCellsCoverThePavementToItsEnd)
{
    TPlan plan;
    plan.Project.ColorScales = DefaultColorScales();
    TPaintRoad r(plan.Project, false);
    r.Road.Options.SlopeMaxSamplingStep = 1.0;
    r.Road.Options.SlopeMinSamplingStep = 0.05;
    // The slope changes its zone every 30 m along the road.
    TSlopeScope slope([](const TRoad&, double s, double) { return std::floor(s / 30) * 4.0; });
    r.Road.CalcSlopeTesselation();
    const TSlopeTesselation* t = r.Road.SlopeTesselation.get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->MaxSubdivisionLevel(), 4);
    // 180 m of 7 m of pavement in 1 m cells (four columns a side, the
    // outer ones cut at the edge); a length that is a whole number of
    // steps ends at the road's end without an empty row.
    const double L = r.Road.iPI(-1)->KKiloPos;
    ASSERT_DOUBLE_EQ(L, 180);
    EXPECT_EQ(t->RootCellCount(), 180 * 8);
    EXPECT_NEAR(CoveredArea(*t), L * 7, 1e-6);
    double last = 0;
    for (int32_t i = 0; i < t->VertexCount; ++i)
        last = std::max(last, t->Vertices[static_cast<size_t>(i)].PosT.Y);
    EXPECT_DOUBLE_EQ(last, L);
    // Equal neighbours merged: far fewer cells than the root grid, and the
    // zone boundaries every 30 m kept.
    EXPECT_LT(t->ValidCellCount(), 60);
    // Its counts: the valid cells, and afterwards the corner flags on the
    // vertices of their outlines only.
    const std::vector<std::string> stats = r.Road.SlopeTesselation->GetStatistics();
    ASSERT_EQ(stats.size(), 7u);
    EXPECT_EQ(stats[1], "  Vertices " + std::to_string(t->VertexCount));
    EXPECT_EQ(stats[5], "    Valid " + std::to_string(t->ValidCellCount()));
    int32_t flagged = 0;
    for (int32_t i = 0; i < t->VertexCount; ++i)
        flagged += t->Vertices[size_t(i)].Corner ? 1 : 0;
    EXPECT_EQ(stats[3], "    Valid " + std::to_string(flagged));
    EXPECT_LT(flagged, t->VertexCount) << "vertices inside merged cells lose their flag";
    // A profile change drops it; the next paint makes it again.
    r.Road.NotifyLseChanged();
    EXPECT_EQ(r.Road.SlopeTesselation, nullptr);
}

TEST(SlopeColouring, AnUnknownSlopeMapsAsMinusOneAndHostileStepsAreBounded)
{
    TPlan plan;
    plan.Project.ColorScales = DefaultColorScales();
    TPaintRoad r(plan.Project, false);
    TSlopeScope slope([](const TRoad&, double, double) { return -1.0; });
    TSlopeTesselation t;
    t.Road = &r.Road;
    t.ColorScale = &plan.Project.ColorScales[0];
    EXPECT_EQ(t.SamplePoint(0, 10), plan.Project.ColorScales[0].GetIndexFromValue(-1));
    // A root step of a nanometre neither hangs nor exhausts memory: it
    // widens to keep within the most root cells.
    r.Road.Options.SlopeMaxSamplingStep = 1e-9;
    r.Road.Options.SlopeMinSamplingStep = -5;
    t.MaxRootCells = 20000;
    t.Calculate();
    EXPECT_GE(t.RootStep(), 0.01);
    EXPECT_LE(t.RootCellCount(), 20000);
    EXPECT_GT(t.RootCellCount(), 10000);
    EXPECT_NEAR(CoveredArea(t), 180 * 7, 1e-6);
    // No pavement edges: no cells; not calculated: nothing made.
    r.Road.DelParLine(-51);
    r.Road.DelParLine(51);
    r.Road.Options.SlopeMaxSamplingStep = 1;
    r.Road.CalcSlopeTesselation();
    ASSERT_NE(r.Road.SlopeTesselation, nullptr);
    EXPECT_EQ(r.Road.SlopeTesselation->RootCellCount(), 0);
    r.Road.Calculated = false;
    r.Road.NotifyLseChanged();
    r.Road.CalcSlopeTesselation();
    EXPECT_EQ(r.Road.SlopeTesselation, nullptr);
}

// ---- stations in 3D ----

TEST(Stations3d, LinesAndPointsSitOnTheDesignSurfaceAndHiddenSectionsDrawNothing)
{
    TPlan plan;
    TPaintRoad r(plan.Project, false);
    auto& services = RoadServices();
    const auto savedPoint = services.ZAtPoint;
    const auto savedXth = services.ZAtXth;
    // A surface rising 1 m every 10 m eastwards; none beyond x = 50.
    services.ZAtPoint = [](const TRoad&, double x, double) { return x > 50 ? Undefined : x / 10; };
    services.ZAtXth = [](const TRoad& road, double s, double, double) {
        double x = 0, y = 0;
        int k = 0, e = 0;
        road.ItemsofAxis(s, x, y, k, e, 0);
        return x > 50 ? Undefined : x / 10;
    };
    std::vector<std::array<double, 3>> seen;
    TRoad::T3dStationView view;
    view.TransformVector = [&seen](double x, double y, double z) {
        seen.push_back({x, y, z});
        return polyra::vcTVector3{x / 100, z / 100, y / 100};
    };
    r.Road.Options.DiaZoneWidthLeft = r.Road.Options.DiaZoneWidthRight = 5;
    r.Road.Draw3d(view);
    // Stations from x = -90 every 20 m: those up to x = 50 (8 of 10) give
    // a line (two ends) and a point, all at the surface's height.
    const size_t onSurface = 8;
    EXPECT_EQ(seen.size(), onSurface * 3);
    for (const auto& p : seen)
        EXPECT_DOUBLE_EQ(p[2], p[0] / 10);
    // Lines off: points only; sections hidden: nothing.
    seen.clear();
    view.SecLinesVisible = false;
    r.Road.Draw3d(view);
    EXPECT_EQ(seen.size(), onSurface);
    seen.clear();
    view.SecVisible = false;
    r.Road.Draw3d(view);
    EXPECT_TRUE(seen.empty());
    services.ZAtPoint = savedPoint;
    services.ZAtXth = savedXth;
}

// ---- slope lines ----

TEST(SlopeLineSteps, LengthsSplitIntoEqualStepsNoLongerThanTheBound)
{
    struct TCase {
        double Length, MaxStep;
        int Count;
        double Step;
    };
    for (const TCase& c : std::vector<TCase>{{10, 3, 4, 2.5},
                                             {10, 4, 3, 10.0 / 3},
                                             {10, 20, 1, 10},
                                             {7.5, 3, 3, 2.5},   // 2.5 rounds to 2: one more
                                             {0, 3, 1, 0},
                                             {10, 0, 1, 10},     // no bound: one step
                                             {NAN, 3, 1, 0},
                                             {1e300, 1e-300, 1, 1e300}}) {
        double step = -1;
        EXPECT_EQ(SplitIntoSteps(c.Length, c.MaxStep, step), c.Count) << c.Length << " " << c.MaxStep;
        EXPECT_DOUBLE_EQ(step, c.Step) << c.Length << " " << c.MaxStep;
    }
    EXPECT_DOUBLE_EQ(PeriodicForwardDifference(350, 10, 360), 20);
    EXPECT_DOUBLE_EQ(PeriodicForwardDifference(10, 350, 360), 340);
    EXPECT_DOUBLE_EQ(PeriodicDifference(350, 10, 360), 20);
    EXPECT_DOUBLE_EQ(PeriodicDifference(10, 350, 360), -20);
    EXPECT_DOUBLE_EQ(PeriodicDifference(10, 100, 360), 90);
    EXPECT_DOUBLE_EQ(WrapPeriod(370, 360), 10);
    EXPECT_DOUBLE_EQ(WrapPeriod(-10, 360), 350);
    EXPECT_DOUBLE_EQ(WrapPeriod(10, 360), 10);
}

// A slope half along x from the axis with heights falling by Fall a metre.
TDrawingLine* Half(TDrawingLayer& layer, int vertices, double dir, double fall)
{
    TDrawingLine* line = layer.NewLine();
    for (int i = 0; i < vertices; ++i)
        line->AddPoint(-1, dir * i, 0, 100 - fall * i, false);
    return line;
}

TEST(SlopeArrows, TheArrowTipSitsNearTheMiddleAndPointsDownhill)
{
    TPlan plan;
    TRoad road(&plan.Project);
    TDrawingLayer lines(&plan.Project), arrows(&plan.Project);
    // Five vertices: tip at vertex 2 (2.5 rounded to 2, less one, plus one)
    // for direction 0, at vertex 3 otherwise; barbs of a 0.75 step 0.25.
    TDrawingLine* five = Half(lines, 5, 1, 1);
    const TDrawingLine* a = road.AddSlopeArrow(five, 0, &arrows, 0.75);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Count(), 3);
    EXPECT_DOUBLE_EQ(a->GetPointX(1), 2);
    EXPECT_NEAR(std::hypot(a->GetPointX(0) - 2, a->GetPointY(0)), 0.25, 1e-12);
    // The line falls towards +x: the barbs lie behind the tip.
    EXPECT_LT(a->GetPointX(0), 2);
    EXPECT_DOUBLE_EQ(road.AddSlopeArrow(five, 1, &arrows, 2)->GetPointX(1), 3);
    // A rising line turns the arrow round.
    TDrawingLine* rising = Half(lines, 5, 1, -1);
    EXPECT_GT(road.AddSlopeArrow(rising, 0, &arrows, 2)->GetPointX(0), 2);
    // Two vertices: the tip at the last one; none without a layer.
    EXPECT_DOUBLE_EQ(road.AddSlopeArrow(Half(lines, 2, 1, 1), 0, &arrows, 2)->GetPointX(1), 1);
    EXPECT_EQ(road.AddSlopeArrow(five, 0, nullptr, 2), nullptr);
    EXPECT_EQ(road.AddSlopeArrow(Half(lines, 1, 1, 1), 0, &arrows, 2), nullptr);
}

TEST(SlopeArrows, HalvesFallingTheSameWayKeepAnArrowEachAndOppositeHalvesShareOne)
{
    TPlan plan;
    TRoad road(&plan.Project);
    TDrawingLayer lines(&plan.Project), arrows(&plan.Project);
    TDrawingLine *a1 = nullptr, *a2 = nullptr;
    // Both fall away from the axis: one line through the axis, the shorter
    // half in front, an arrow on each half before the join.
    TDrawingLine* edgeL = lines.NewLine();
    TDrawingLine* edgeR = lines.NewLine();
    TDrawingLine* axis = lines.NewLine();
    TDrawingLine* joined = road.MergeAndAddArrows(Half(lines, 4, -1, 1), Half(lines, 6, 1, 1), edgeL, edgeR, axis,
                                                  &arrows, 1, a1, a2);
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(a1 && a2);
    EXPECT_EQ(arrows.Count(), 2);
    EXPECT_EQ(joined->Count(), 9);
    EXPECT_DOUBLE_EQ(joined->GetPointX(0), -3);
    EXPECT_DOUBLE_EQ(joined->GetPointX(-1), 5);
    EXPECT_EQ(lines.Count(), 4);  // the edges, the axis and the joined line
    EXPECT_DOUBLE_EQ(edgeL->GetPointX(0), -3);
    EXPECT_DOUBLE_EQ(edgeR->GetPointX(0), 5);
    EXPECT_DOUBLE_EQ(axis->GetPointX(0), 0);
    // One rises, one falls: the water runs across the axis, one arrow.
    joined = road.MergeAndAddArrows(Half(lines, 4, -1, -1), Half(lines, 4, 1, 1), nullptr, nullptr, nullptr, &arrows,
                                    1, a1, a2);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ((a1 != nullptr) + (a2 != nullptr), 1);
    EXPECT_EQ(arrows.Count(), 3);
    // A lone flat half gets exactly one arrow and no joined line.
    EXPECT_EQ(road.MergeAndAddArrows(Half(lines, 3, 1, 0), nullptr, nullptr, nullptr, nullptr, &arrows, 1, a1, a2),
              nullptr);
    EXPECT_NE(a1, nullptr);
    EXPECT_EQ(arrows.Count(), 4);
    EXPECT_EQ(road.MergeAndAddArrows(nullptr, nullptr, nullptr, nullptr, nullptr, &arrows, 1, a1, a2), nullptr);
}

// ---- the picture ----

class RoadPaint : public ::testing::Test {
protected:
    TPlan Plan;
    TViewVarsScope Vars;
    void Paint(TRoad& road, bool selected)
    {
        polyra::vcSetContext(Plan.Off.get());
        Plan.Off->Surface->Fill(0, 1);
        road.Draw();
        if (selected)
            road.DrawSelected();
    }
};

TEST_F(RoadPaint, GoldenFilledRoadWithTicksStationsAndItsSelection)
{
    TPaintRoad r(Plan.Project);
    Vars.Vars.SecLinesVisible = true;
    Vars.Vars.KorDetail = true;
    r.Road.Options.DiaZoneWidthLeft = r.Road.Options.DiaZoneWidthRight = 12;
    r.Road.PrintOptions.PranhInterval = 2;
    Plan.View->ViewScaleX = 1;
    Paint(r.Road, false);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Plan.Off->Surface, "road_paint_filled"));
    // Selected with its middle vertex picked: the curve's construction.
    r.Road.SelectItem();
    Plan.View->SetCurrentItem(&r.Road);
    Plan.View->CurrentData.SelMode = 0;
    Plan.View->CurrentData.Item = 1;
    Paint(r.Road, true);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Plan.Off->Surface, "road_paint_selected"));
    // Unfilled, without slopes: the vertex polygon, the axis and stations.
    Vars.Vars.RoadFilled = false;
    Vars.Vars.PranhVisible = false;
    Vars.Vars.KorDetail = false;
    r.Road.SetSelected(false);
    Paint(r.Road, false);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Plan.Off->Surface, "road_paint_lines"));
    // Slope coloured: the slope rises along the road and across it.
    Plan.Project.ColorScales = DefaultColorScales();
    r.Road.Options.SlopeMaxSamplingStep = 1.0;
    r.Road.Options.SlopeMinSamplingStep = 0.05;
    r.Road.Options.SlopeColorScaleIndex = 4;  // twelve zones from 0 to 20 %
    TSlopeScope slope([](const TRoad&, double s, double d) { return s / 20 + std::fabs(d); });
    Vars.Vars.RoadFilled = true;
    Vars.Vars.RoadSlopes = true;
    Paint(r.Road, false);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Plan.Off->Surface, "road_paint_slopes"));
}

// The profile's mandatory points the plan is given, put back after a test.
struct TMandatoryMarksScope {
    decltype(RoadServices().ProfileMandatoryMarks) Saved = RoadServices().ProfileMandatoryMarks;
    explicit TMandatoryMarksScope(std::vector<TRoadProfileMark> Marks)
    {
        RoadServices().ProfileMandatoryMarks = [Marks](const TRoad&) { return Marks; };
    }
    ~TMandatoryMarksScope() { RoadServices().ProfileMandatoryMarks = Saved; }
};

// The profile's marks beside the axis: its mandatory points right of the
// axis for a positive distance (one without a distance left out), its
// diagram's points as red ticks 20 pixels long to the left, numbered;
// none too far out, and none on a road not calculated.
TEST_F(RoadPaint, GoldenProfileMarksBesideTheAxisAndNoneTooFarOut)
{
    TPaintRoad r(Plan.Project);
    TRoadSet* set = Plan.Project.Manager->AddRoadSet(-1);
    ASSERT_NE(set, nullptr);
    r.Road.RoadSetID = set->Id;
    ASSERT_EQ(r.Road.GetRoadSet(), set);
    const double end = r.Road.EndXth();
    set->Diagrammata = std::make_unique<vialtro::testing::TProfileDiagram>(
        std::vector<TRealPoint>{{0.2 * end, 100}, {0.5 * end, 101}, {0.8 * end, 100.5}});
    TMandatoryMarksScope marks({{0.3 * end, 12, "M1"}, {0.6 * end, -98765, "none"}, {0.7 * end, -10, "M2"}});
    Vars.Vars.RoadFilled = false;
    Vars.Vars.PranhVisible = false;
    Plan.View->ViewScaleX = 1;
    Paint(r.Road, false);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Plan.Off->Surface, "road_paint_profile_marks"));
    // Below half a pixel a metre, and on a road not calculated, the same
    // picture as without any marks.
    const auto picture = [&] {
        Paint(r.Road, false);
        const polyra::vcTSurface& f = *Plan.Off->Surface;
        std::vector<uint32_t> p;
        for (int32_t y = 0; y < f.Height; ++y)
            for (int32_t x = 0; x < f.Width; ++x)
                p.push_back(f.GetPixel(x, y));
        return p;
    };
    const auto withAndWithout = [&] {
        const std::vector<uint32_t> with = picture();
        auto diagrams = std::move(set->Diagrammata);
        auto hook = std::move(RoadServices().ProfileMandatoryMarks);
        RoadServices().ProfileMandatoryMarks = nullptr;
        const std::vector<uint32_t> without = picture();
        set->Diagrammata = std::move(diagrams);
        RoadServices().ProfileMandatoryMarks = std::move(hook);
        return with == without;
    };
    EXPECT_FALSE(withAndWithout()) << "the marks show at 1 pixel a metre";
    Plan.View->ViewScaleX = 0.4;
    EXPECT_TRUE(withAndWithout());
    Plan.View->ViewScaleX = 1;
    r.Road.Calculated = false;
    EXPECT_TRUE(withAndWithout());
}

TEST_F(RoadPaint, GoldenRoundaboutWithItsGradeArrows)
{
    TRoad road(&Plan.Project);
    test_road::PlainLineOptions(road);
    road.SelectItem();
    ASSERT_EQ(road.PreCreate(5), -3);
    road.PreInsert(0, 0, true);
    road.PreInsert(40, 0, true);
    road.PreDone();
    road.Calculate();
    ASSERT_TRUE(road.IsRoadClosed());
    road.GradeOptions.RoundAbout = true;
    road.GradeOptions.Center = {0, 0};
    road.GradeOptions.Direction1 = 30;
    road.GradeOptions.Direction2 = 210;
    road.GradeOptions.SlopeCount = 2;
    Plan.View->SetCurrentItem(&road);
    Plan.View->CurrentData.Item = -1;
    Paint(road, true);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Plan.Off->Surface, "road_paint_roundabout"));
}

// ---- the sight rays ----

// A table that needs 30 m ahead and 20 m behind everywhere; its rays run
// 5 m across from the station's point on the x axis. It can refuse to be
// built, or fail after a number of rays.
struct TRayTable : TRoadSafetyTable {
    std::vector<double> Asked;
    bool Builds = true;
    size_t FailAfter = 1000;
    void SetCalculated(bool) override {}
    void Calculate() override {}
    bool IsCalculated() const override { return Builds; }
    void FindShAtXth(double Xth, double& ShRight, double& ShLeft) override
    {
        ShRight = 30;
        ShLeft = 20;
    }
    void LoadRayAtXth(double Xth, polyra::vcTVector2& RayRight1, polyra::vcTVector2& RayRight2,
                      polyra::vcTVector2& RayLeft1, polyra::vcTVector2& RayLeft2, double& ShRight,
                      double& ShLeft) override
    {
        if (Asked.size() >= FailAfter)
            throw std::runtime_error("no operating speed");
        FindShAtXth(Xth, ShRight, ShLeft);
        Asked.push_back(Xth);
        RayRight1 = RayLeft1 = {Xth - 90, -40};
        RayRight2 = RayLeft2 = {Xth - 90, -45};
    }
};

TEST_F(RoadPaint, SightRaysSweepThePickedCurveEveryTenMetresAndOnlyThere)
{
    TPaintRoad r(Plan.Project);
    auto table = std::make_unique<TRayTable>();
    TRayTable* t = table.get();
    r.Road.SafetyTable = std::move(table);
    Vars.Vars.KorDetail = true;
    Vars.Vars.ShowOpticalRays = true;
    Vars.Vars.RoadFilled = false;
    r.Road.SelectItem();
    Plan.View->SetCurrentItem(&r.Road);
    Plan.View->CurrentData.SelMode = 0;
    Plan.View->CurrentData.Item = 1;
    TRoadPI& pi = *r.Road.iPI(1);
    const double start = pi.CurveStart(), end = pi.CurveEnd();
    std::vector<double> expected;
    if (pi.LeftTurnKor())
        for (double x = end + 20; x > start; x -= 10)
            expected.push_back(x);
    else
        for (double x = start - 30; x < end; x += 10)
            expected.push_back(x);
    ASSERT_GT(expected.size(), 3u);
    const auto picture = [&] {
        std::vector<uint32_t> p;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                p.push_back(Plan.Off->Surface->GetPixel(x, y));
        return p;
    };
    Paint(r.Road, false);
    EXPECT_EQ(t->Asked, expected);
    const auto withRays = picture();
    // The first and last vertices, another pick mode, the rays switched
    // off or a table that cannot be built: no rays.
    const auto none = [&](const char* what) {
        t->Asked.clear();
        Paint(r.Road, false);
        EXPECT_TRUE(t->Asked.empty()) << what;
    };
    Plan.View->CurrentData.Item = 0;
    none("first vertex");
    Plan.View->CurrentData.Item = 2;
    none("last vertex");
    Plan.View->CurrentData.Item = 1;
    Plan.View->CurrentData.SelMode = 1;
    none("station pick mode");
    Plan.View->CurrentData.SelMode = 0;
    Vars.Vars.ShowOpticalRays = false;
    none("rays hidden");
    EXPECT_NE(picture(), withRays);
    Vars.Vars.ShowOpticalRays = true;
    t->Builds = false;
    none("no table");
    // A station without an operating speed ends the sweep, the paint goes on.
    t->Builds = true;
    t->FailAfter = 2;
    t->Asked.clear();
    Paint(r.Road, false);
    EXPECT_EQ(t->Asked, std::vector<double>(expected.begin(), expected.begin() + 2));
}

}  // namespace
