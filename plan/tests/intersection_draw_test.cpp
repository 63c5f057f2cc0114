// Intersections in the plan: printed on a recording driver against a golden
// call list and into a DXF file an outside reader audits, drawn by the plan
// view against golden frames, their islands copied into the drawing, their
// construction labels, and their placing by a click.
#include "drawing_test_support.h"
#include "dxf_test_support.h"
#include "ezdxf_audit.h"

#include "core/program_globals.h"
#include "core/road_options.h"
#include "document/prefs.h"
#include "document/project.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/generic_output.h"
#include "graphics/graphics_start.h"
#include "graphics/grx2d.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_print_options.h"
#include "road/road_services.h"
#include "road/tests/blank_plan_view.h"
#include "road/tests/intersection_fixture.h"
#include "road/tests/island_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <variant>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::test_junction;

namespace {

// Runs intersections through the plan's print and draw paths and checks what comes out. For the
// call-list tests a recording output hangs on the view's Prn pointer, a print or drawing method
// runs, and the test then reads the log, the point count or the texts. The DXF test hangs a real
// file output on the same pointer instead. The base fixture sets up and frees the line types,
// marker images and print defaults; the derived one adds a real plan view with an off-screen
// context for golden frames, clicks and snapping.
std::string Num(double v)
{
    // A value with more than 27 characters before the decimal point would be cut by snprintf, not
    // written past the buffer: 27 plus ".000" and the ending zero fill the 32 bytes.
    char b[32];
    const double r = std::round(v * 1000) / 1000;
    // Rounding -0.0004 gives negative zero, which compares equal to 0 and is replaced, so the log
    // reads 0.000 and not -0.000.
    std::snprintf(b, sizeof b, "%.3f", r == 0 ? 0.0 : r);
    return b;
}

// Every call of a print as a line, numbers to the millimetre.
class TCallLog : public TGenericOutput {
public:
    explicit TCallLog(TProject* p, int32_t driver = 0) : TGenericOutput(p) { Driver = driver; }
    // Logged on every call, also when the layer does not change. The tests depend on that: they
    // search backwards from a shape for the last "layer " line to learn where it was drawn.
    void SetLayer(const std::string& aLayer) override
    {
        Layer = aLayer;
        Log << "layer " << aLayer << "\n";
    }
    // The width goes through the stream's own formatting, not through Num, and the two unnamed
    // arguments are left out of the log, so a change in them does not show in the golden list.
    void PrnSetPen(int32_t AColor, double ALineWidth, int32_t ALineType, double, bool) override
    {
        Log << "pen " << AColor << " " << ALineWidth << " " << ALineType << "\n";
    }
    // Only the presence of a pattern is logged. Its address would differ from run to run and could
    // not be compared with a stored list.
    void PrnSetBrush(int32_t AColor, TPolygonPattern* APattern, double, double, double APatternAngle,
                     double) override
    {
        Log << "brush " << AColor << " " << (APattern ? "pattern" : "none") << " " << Num(APatternAngle) << "\n";
    }
    void PrnPolylineBegin(bool Closed) override { Log << "polyline" << (Closed ? " closed" : "") << "\n"; }
    void PrnPolygonBegin() override { Log << "polygon\n"; }
    // Points of polylines and polygons share this one call, so the counter covers both; which
    // shape a point belongs to follows from the header line above it in the log.
    void PrnPolyPoint(double X, double Y) override
    {
        Log << "  " << Num(X) << " " << Num(Y) << "\n";
        ++Points;
    }
    void PrnPolylineEnd(double) override { Log << "end\n"; }
    void PrnPolygonEnd() override { Log << "end\n"; }
    void PrnLine(double X1, double Y1, double X2, double Y2) override
    {
        Log << "line " << Num(X1) << " " << Num(Y1) << " " << Num(X2) << " " << Num(Y2) << "\n";
    }
    void PrnPoint(double X, double Y, double, double Size, TPrintPointShape) override
    {
        Log << "point " << Num(X) << " " << Num(Y) << " " << Num(Size) << "\n";
    }
    // The log gets the rounded position while Texts keeps the exact one, so that distances to a
    // centre can be measured without rounding. Font, alignment and angle are not recorded.
    void PrnString(const std::string& Text, polyra::vcTRectAlignment, const std::string&, polyra::vcTFontStyles,
                   int32_t, double, double, double X, double Y, double) override
    {
        Log << "text " << Text << " " << Num(X) << " " << Num(Y) << "\n";
        Texts.push_back({Text, {X, Y}});
    }
    std::ostringstream Log;
    std::string Layer;
    // Counts only what comes through PrnPolyPoint; single lines, point marks and texts do not add
    // to it.
    int Points = 0;
    std::vector<std::pair<std::string, TRealPoint>> Texts;
};

using TPrintView = TBlankPlanView;

// The print defaults on both roads, the construction marks printed too.
void PrintDefaults(TJunctionPlan& j)
{
    // Has to come before the loop, in which each road takes its own copy of the general print
    // options.
    InitHorizontalLineDefaults();
    for (TRoad* r : {j.Main, j.Sec}) {
        r->CopyFromGeneralPrintOptions();
        // Set after the copy, which would otherwise overwrite it.
        r->PrintOptions.LineOptions[18].Print = true;
    }
}

TPrintView& AddPrintView(TProject& project)
{
    auto view = std::make_unique<TPrintView>(&project);
    // Taken before the move below, after which the local pointer is empty. The project's list owns
    // the view, so the returned reference is good for as long as the project lives.
    TPrintView& v = *view;
    project.ListOfGrx.push_back(std::move(view));
    project.GrxInProject = &v;
    // Four pixels a metre is enough for the construction labels to be printed; at one pixel a
    // metre they are left out, as the label test shows.
    v.ViewScaleX = v.ViewScaleY = 4;
    return v;
}

std::filesystem::path GoldenDir() { return std::filesystem::path(VIALTRO_TEST_DATA) / "golden"; }

::testing::AssertionResult MatchesGoldenText(const std::string& text, const std::string& name)
{
    const auto golden = GoldenDir() / name;
    // Only the exact value "1" rewrites the golden file. The comparison below then reads back what
    // was just written, so an updating run passes and the new list has to be judged by its
    // difference from the old one.
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::ofstream(golden, std::ios::binary) << text;
    // Read and written in binary, so that line endings are not translated and the comparison is
    // byte for byte.
    std::ifstream in(golden, std::ios::binary);
    // A missing golden file is a failure and not a skipped check; the message names the path that
    // was tried.
    if (!in)
        return ::testing::AssertionFailure() << "no golden file " << golden;
    std::ostringstream expected;
    expected << in.rdbuf();
    if (expected.str() != text)
        return ::testing::AssertionFailure() << name << " differs from its golden list";
    return ::testing::AssertionSuccess();
}

// Builds the graphics tables that drawing needs before each test and frees them after it, so no
// test sees tables left by another.
class IntersectionPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
    }
    void TearDown() override
    {
        // The frame tests make the context of their own view current. The test's locals, and that
        // view with them, are gone before TearDown runs, so the pointer is cleared first.
        polyra::vcSetContext(nullptr);
        FreeLineTypes();
        FreeMarkerImages();
        GeneralPrintOptions() = SavedPrintDefaults;
    }
    // The program-wide print defaults that the tests set, put back after.
    TRoadPrintOptions SavedPrintDefaults = GeneralPrintOptions();
};

TEST_F(IntersectionPrint, TheRightAngleCrossingPrintsTheGoldenCallList)
{
    TIslandPlan t(TIslandKind::Crossing90);
    ASSERT_TRUE(t.Calculate());
    PrintDefaults(t.J);
    TProject& project = *t.J.Project;
    TPrintView& view = AddPrintView(project);
    TCallLog out(&project);
    view.Prn = &out;
    view.SetCurrentItem(t.X);
    t.X->Print();
    // The view lives on in the project while the log is a local that goes first, so the pointer is
    // taken off before the log ends.
    view.Prn = nullptr;
    const std::string log = out.Log.str();
    // The corners, the paved fill and the islands are all there.
    EXPECT_NE(log.find("polygon\n"), std::string::npos);
    EXPECT_NE(log.find("_ODOSTROMA"), std::string::npos);
    EXPECT_NE(log.find("_INTERSECTIONS"), std::string::npos);
    // A floor that does not depend on the golden file, so an almost empty print fails even in a
    // run that rewrites the list.
    EXPECT_GT(out.Points, 100);
    // The paved area is filled with the pavement fill's layer and solid
    // brush, not with whatever brush the drawing before it left.
    const size_t fill = log.find("polygon\n");
    // Searching backwards from the first polygon finds the layer and the brush in force when the
    // fill began, whatever was set earlier in the log.
    const size_t layer = log.rfind("layer ", fill), brush = log.rfind("brush ", fill);
    ASSERT_NE(layer, std::string::npos);
    // Line option 21 of the main road supplies both the layer here and the brush colour checked
    // below.
    const std::string fillLayer = t.J.Main->LayerWithSuffixDxf(t.J.Main->PrintOptions.LineOptions[21].Layer);
    EXPECT_EQ(log.substr(layer, log.find('\n', layer) - layer), "layer " + fillLayer);
    ASSERT_NE(brush, std::string::npos) << "no brush for the paved area";
    // The brush line has to follow the layer line, which shows that it was set for this fill and
    // not carried over from before the layer change.
    EXPECT_GT(brush, layer);
    // "none 0.000" is the log's form of a brush without a pattern at angle zero, that is, a solid
    // fill.
    EXPECT_EQ(log.substr(brush, log.find('\n', brush) - brush),
              "brush " + std::to_string(t.J.Main->PrintOptions.LineOptions[21].Color) + " none 0.000");
    EXPECT_TRUE(MatchesGoldenText(log, "intersection_90_print_calls.txt"));
}

TEST_F(IntersectionPrint, PrintingAnUncalculatedIntersectionPrintsNothing)
{
    TIslandPlan t(TIslandKind::Crossing90);
    // Calculated first on purpose, so the records are full. An intersection that never had a
    // design could give an empty log for want of data and would prove nothing about the flag.
    ASSERT_TRUE(t.Calculate());
    PrintDefaults(t.J);
    TPrintView& view = AddPrintView(*t.J.Project);
    TCallLog out(t.J.Project.get());
    view.Prn = &out;
    // Its corner records still hold the last design: they must not be printed.
    t.X->Calculated = false;
    t.X->Print();
    view.Prn = nullptr;
    // Not even a layer or pen call may get through, since those would leave lines in the log as
    // well.
    EXPECT_EQ(out.Log.str(), "");
}

TEST_F(IntersectionPrint, AnIslandWithoutALineOptionPrintsOnTheRoadsIslandLayerNotThePreviousOne)
{
    TIslandPlan t(TIslandKind::Crossing90);
    ASSERT_TRUE(t.Calculate());
    PrintDefaults(t.J);
    TIntersection& x = *t.X;
    // The islands of the calculation are removed so that the log holds just the two made below, in
    // a known order.
    x.IslandList.clear();
    // First an island of the deck edge, then one without a line.
    for (int id : {101, -1}) {
        TIsland& island = x.NewIsland(1);
        // The order 101, then -1 matters: the first island leaves its own layer set, and the
        // second would print on it if it did not choose a layer itself.
        island.ParId = id;
        island.AddPoint({1000, 10});
        island.AddPoint({1005, 15});
        island.AddPoint({1010, 10});
    }
    TPrintView& view = AddPrintView(*t.J.Project);
    TCallLog out(t.J.Project.get());
    view.Prn = &out;
    // DrawIslands is called directly and not by way of Print, so the test sets the counter and the
    // printing flag itself.
    x.DrawCount = 0;
    x.Printing = true;
    x.DrawIslands(false, false);
    view.Prn = nullptr;
    const std::string log = out.Log.str();
    // The inner search finds the first island's outline and the outer one starts a character
    // further on, so this is the position of the second outline.
    const size_t second = log.find("polyline", log.find("polyline") + 1);
    ASSERT_NE(second, std::string::npos) << log;
    const size_t layer = log.rfind("layer ", second);
    ASSERT_NE(layer, std::string::npos);
    // Line option 4 of the main road names the layer that an island with the id -1 has to fall
    // back on.
    EXPECT_EQ(log.substr(layer, log.find('\n', layer) - layer), "layer " + t.J.Main->LayerWithSuffixDxf(
                                                                              t.J.Main->PrintOptions.LineOptions[4].Layer))
        << log;
}

TEST_F(IntersectionPrint, TheRightAngleCrossingWritesADxfFileThatPassesTheOutsideAudit)
{
    TIslandPlan t(TIslandKind::Crossing90);
    ASSERT_TRUE(t.Calculate());
    PrintDefaults(t.J);
    TProject& project = *t.J.Project;
    TPrintView& view = AddPrintView(project);
    const auto dir = dxftest::ScratchDir("intersection_print");
    const auto file = dir / "crossing.dxf";
    {
        // The inner block ends the output's life before the audit, so the outside reader does not
        // open a file that is still being written.
        TDxfOutput out{&project, "0", file, TAcadVersion::AutoCadv2000,
                       dxftest::TemplateOf(TAcadVersion::AutoCadv2000)};
        ASSERT_TRUE(out.DXF && out.DXF->Ready);
        out.BeginOut("");
        out.SetWorld(0, 0, 0, 0, 0, 1000, 1000, TPageMargins{});
        view.Prn = &out;
        view.SetCurrentItem(t.X);
        t.X->Print();
        view.Prn = nullptr;
        out.EndOut();
    }
    const auto audit = dxftest::AuditWithEzdxf(file);
    // Checked before Clean, because the verdict says something about the file only if the reader
    // actually ran.
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
    int polylines = 0;
    // The second half of each key is the entity type. Both polyline types are added up over all
    // first halves, so it does not matter which of the two the writer uses.
    for (const auto& [key, n] : audit.Counts)
        if (key.second == "LWPOLYLINE" || key.second == "POLYLINE")
            polylines += n;
    EXPECT_GT(polylines, 8) << audit.Output;
}

// ---- the construction labels ----

TEST_F(IntersectionPrint, AFourArcCornerInQuarterOneIsLabelledO3O1AndOoAndNothingAtScaleOne)
{
    TIslandPlan t(TIslandKind::Crossing90);
    ASSERT_TRUE(t.Calculate());
    PrintDefaults(t.J);
    TIntersection& x = *t.X;
    // With right turns off in quarters 2 to 4, the labels recorded below can come only from
    // quarter 1.
    for (int q = 2; q <= 4; ++q)
        x.Options[q].RightTurn = false;
    TIntersectionOptions& o = x.Options[1];
    o.Active = o.RightTurn = true;
    o.QuarterType = Ras4;
    // A reference into the intersection's own record: the hand-set points below replace the
    // calculated ones, so each label has a known centre to be measured from.
    TQuarterRec& R = x.ROdo;
    R.Main[1] = {980, 5};
    R.Main2[1] = {985, 6};
    R.Sec2[1] = {993, 12};
    R.Sec3[1] = {994, 18};
    R.Sec3T[1] = {994, 19};
    R.Sec[1] = {995, 20};
    R.Center1[1] = {982, 30};
    R.Center2[1] = {975, 25};
    R.Center3[1] = {970, 15};
    R.Center4[1] = {965, 22};
    R.R4[1] = 12;
    TPrintView& view = AddPrintView(*t.J.Project);
    TCallLog out(t.J.Project.get());
    view.Prn = &out;
    view.SetCurrentItem(&x);
    view.CurrentData.Item = 0;
    x.Printing = true;
    x.DrawHelpElements();
    std::vector<std::string> labels;
    for (const auto& [text, at] : out.Texts)
        labels.push_back(text);
    // The list is compared in the order the labels are printed, so a change of drawing order fails
    // here too.
    EXPECT_EQ(labels, (std::vector<std::string>{"O2", "O3", "O1", "Oo"}));
    // Each sits beyond its own centre.
    ASSERT_EQ(out.Texts.size(), 4u);
    // Labels and centres are not numbered alike: O3 belongs to Center1, O1 to Center3 and Oo to
    // Center4. O2, the first text, is checked by name only.
    EXPECT_LT(PointDistance(out.Texts[1].second, R.Center1[1]), 6);
    EXPECT_LT(PointDistance(out.Texts[2].second, R.Center3[1]), 6);
    EXPECT_LT(PointDistance(out.Texts[3].second, R.Center4[1]), 6);
    // Zoomed out to a pixel a metre: the lines, no labels.
    out.Texts.clear();
    // The log is still attached and its texts have just been cleared, so a label printed at this
    // scale would show up.
    view.ViewScaleX = view.ViewScaleY = 1;
    x.DrawHelpElements();
    EXPECT_TRUE(out.Texts.empty());
    view.Prn = nullptr;
}

// ---- the islands into the drawing ----

// The attribute "ParID" an item got, or nothing.
std::optional<int32_t> ParIdOf(const TProject& project, const TDrawingItem* item)
{
    // Attributes are kept by the item's address, so only an item still in the drawing can be
    // looked up.
    const auto it = project.ItemAttributes.find(item);
    if (it == project.ItemAttributes.end())
        return std::nullopt;
    // The value is stored unsigned and turned back by the cast: an id of -142 is held as
    // 4294967154 and comes out as -142. An attribute of the right name but another value type is
    // passed over.
    for (const TAttribute& a : it->second)
        if (a.Name == "ParID")
            if (const auto* v = std::get_if<uint32_t>(&a.Value))
                return static_cast<int32_t>(*v);
    return std::nullopt;
}

TEST_F(IntersectionPrint, IslandsToDrawingCopiesOnlyTheArcsOfAnIntersectionAndNeverItsSegmentOutlines)
{
    TIslandPlan t(TIslandKind::Crossing90);
    ASSERT_TRUE(t.Calculate());
    TProject& project = *t.J.Project;
    // IslandsToDrawing writes into the plan drawing, so the project gets an empty one first.
    project.PlanDrawing = std::make_unique<TDrawing>(&project);
    TIntersection& x = *t.X;
    // A main-road segment outline of quarter 4 holds an arc too.
    TIsland& segment = x.NewIsland(12);
    segment.ParId = 51;
    // The radius of 10 marks this arc, so the loop at the end can tell whether it was copied.
    segment.AddArc({1000, 0}, 10, 0, 90, true);
    // Works out the expected number with a filter of its own: helper, debug and segment islands
    // and the types 9 to 16 are left out. The island of type 12 added above falls in that range
    // and is not counted.
    int arcs = 0;
    for (const auto& island : x.IslandList)
        if (!island->Helper && !island->Debug && !island->Segments && (island->iType < 9 || island->iType > 16))
            for (int i = 0; i < island->Count(); ++i)
                arcs += island->Element(i)->Kind == TIslandElement::TKind::Arc;
    // Without an arc to copy, the comparisons below would pass as 0 equal to 0.
    ASSERT_GT(arcs, 0);
    const std::vector<TDrawingItem*> made = x.IslandsToDrawing();
    auto* drawing = dynamic_cast<TDrawing*>(project.PlanDrawing.get());
    TDrawingLayer* layer = drawing->LayerByName("Debug");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(static_cast<int>(made.size()), arcs);
    // The layer and the returned list must agree, so every item made is both handed back and
    // placed on the "Debug" layer.
    EXPECT_EQ(layer->Count(), arcs);
    for (TDrawingItem* item : made) {
        auto* arc = dynamic_cast<TDrawingCircle*>(item);
        ASSERT_NE(arc, nullptr) << "lines and points of an intersection are not copied";
        EXPECT_NE(arc->Rad, 10) << "the segment outline's arc was copied";
        EXPECT_TRUE(ParIdOf(project, item).has_value());
    }
}

TEST_F(IntersectionPrint, IslandsToDrawingJoinsAnAccessOutlineWithLinesAndDropsItsPenUpArcs)
{
    TJunctionPlan j(TKind::Access);
    TProject& project = *j.Project;
    project.PlanDrawing = std::make_unique<TDrawing>(&project);
    TIntersection& x = *j.X;
    // Only the two hand-made outlines below may give items, so that lines and arcs can be counted
    // by hand.
    x.IslandList.clear();
    TIsland& ditch = x.NewIsland(30);
    ditch.ParId = -142;
    ditch.AddPoint({0, 0});
    ditch.AddPoint({10, 0});
    ditch.AddArc({10, 5}, 5, 270, 0, true);  // from (10, 0) to (15, 5)
    ditch.AddPoint({15, 20});
    // Its entry at 270 degrees is (15, 25 - 5) = (15, 20), the point just added, so nothing has to
    // be joined up to it.
    TIslandArc* up = ditch.AddArc({15, 25}, 5, 270, 0, true);
    up->PenUp = true;
    ditch.AddPoint({40, 40});
    // Type 14 lies in the skipped range 9 to 16. If it were copied, its two points would make a
    // third line and fail the count.
    TIsland& skipped = x.NewIsland(14);
    skipped.AddPoint({0, 0});
    skipped.AddPoint({5, 5});
    const std::vector<TDrawingItem*> made = x.IslandsToDrawing();
    int lines = 0, arcs = 0;
    for (TDrawingItem* item : made) {
        if (auto* l = dynamic_cast<TDrawingLine*>(item)) {
            ++lines;
            EXPECT_EQ(l->LType, 2);
        } else if (dynamic_cast<TDrawingCircle*>(item)) {
            ++arcs;
        }
        // Joining lines get the outline's id as well as the arc; an item without the attribute
        // fails here too, since an empty optional does not equal -142.
        EXPECT_EQ(ParIdOf(project, item), -142);
    }
    // (0,0)-(10,0), the arc, (15,5)-(15,20), (15,20) to the pen-up arc's
    // entry (15,20): none, then nothing after the pen-up arc.
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(lines, 2);
    auto* drawing = dynamic_cast<TDrawing*>(project.PlanDrawing.get());
    EXPECT_EQ(drawing->LayerByName("Debug")->Count(), static_cast<int>(made.size()));
}

// ---- the plan view's frames ----

class IntersectionFrames : public IntersectionPrint {
protected:
    void SetUp() override
    {
        IntersectionPrint::SetUp();
        // Saved before any view is made, because ViewOf registers the plan view and the road
        // services are shared by the whole program.
        SavedServices = RoadServices();
    }
    void TearDown() override
    {
        RoadServices() = SavedServices;
        IntersectionPrint::TearDown();
    }
    // The plan view of the junction's project, made and listed as the
    // program does, zoomed on the crossing.
    TGrxOriz& ViewOf(TJunctionPlan& j, double halfWidth)
    {
        // The registry is thrown away on return, since the view is constructed directly below. The
        // call is made for what registering sets up outside the registry.
        TProjectModelRegistry scratch;
        RegisterPlanView(scratch);
        auto view = std::make_unique<TGrxOriz>(j.Project.get());
        TGrxOriz& v = *view;
        j.Project->ListOfGrx.push_back(std::move(view));
        j.Project->GrxInProject = &v;
        v.CreateDefaultViewSettings();
        v.CreateDemonstrationContext(1024, 768);
        // Drawing goes to the current context, so the view's own is made current here; the base
        // TearDown clears it again.
        polyra::vcSetContext(v.ContextD.get());
        const double cx = j.X->InterX, cy = j.X->InterY;
        // The factor 0.75 is 768 / 1024, which keeps the scale equal both ways. A half width of 60
        // shows 120 by 90 metres, about 8.5 pixels a metre.
        v.SetExtents(cx - halfWidth, cx + halfWidth, cy - halfWidth * 0.75, cy + halfWidth * 0.75);
        v.ChangeWorld();
        return v;
    }
    TRoadServices SavedServices;
};

TEST_F(IntersectionFrames, TheRightAngleCrossingDrawsItsCornersIslandsAndQuarterAreasAsTheGoldenFrame)
{
    TIslandPlan t(TIslandKind::Crossing90);
    ASSERT_TRUE(t.Calculate());
    // Made after the calculation, as the view is centred on the intersection's InterX and InterY.
    TGrxOriz& view = ViewOf(t.J, 60);
    view.RenderScene();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*view.ContextD->Surface, "intersection_90_plan"));
}

TEST_F(IntersectionFrames, TheRingAccessDrawsItsCornersAndHalfDiscAsTheGoldenFrame)
{
    TJunctionPlan j(TKind::Access);
    j.X->Calculate(true);
    // Stops before the frame is drawn if the design failed, so the cause shows and not just a
    // differing picture.
    ASSERT_TRUE(j.X->Calculated);
    TGrxOriz& view = ViewOf(j, 45);
    view.RenderScene();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*view.ContextD->Surface, "intersection_access_plan"));
}

// ---- placing by a click ----

TEST_F(IntersectionFrames, PlacingRefusesAPointNearAnotherIntersectionOfItsRoadsAndASecondOnTheSamePair)
{
    TJunctionPlan j(TKind::Crossing);
    TGrxOriz& view = ViewOf(j, 60);
    TIntersection& first = *j.X;
    // PreX and PreY stand for the clicked point in plan coordinates; (1000, 0) is where the two
    // roads cross.
    view.CurrentData.PreX = 1000;
    view.CurrentData.PreY = 0;
    ASSERT_TRUE(first.PlaceAt(view)) << "the first intersection of the two roads";
    EXPECT_TRUE(first.Calculated);
    // A second one on the same two roads, in either role, is refused.
    TIntersection& second = *j.Plan->NewInterSection(false);
    view.CurrentData.PreX = 1000;
    view.CurrentData.PreY = 0;
    EXPECT_FALSE(second.PlaceAt(view));
    // A new intersection has no main road, marked by -1, and the refusal must come before any road
    // id is written to it.
    EXPECT_EQ(second.MainRoadId, -1) << "a refused placing leaves the intersection as it was";
    // Only one road under the point: nothing.
    view.CurrentData.PreX = 500;
    EXPECT_FALSE(second.PlaceAt(view));
}

TEST_F(IntersectionFrames, TheItemAnswersItsPromptHelpSnapAndIslandsByIndex)
{
    TIslandPlan t(TIslandKind::Crossing90);
    ASSERT_TRUE(t.Calculate());
    TGrxOriz& view = ViewOf(t.J, 60);
    TIntersection& x = *t.X;
    EXPECT_EQ(x.GetHelpId(), 2246);
    EXPECT_FALSE(x.PrePrompt().empty());
    // The snap reach. The point tried below is off by 0.5 and 0.25, well inside it.
    view.MouseSnapNearX = 2;
    double sx = 0, sy = 0;
    int res = 0;
    // The centres stand 10 apart, at x = 1010 to 1040, so only the one of quarter 1 is within the
    // reach of 2.
    for (int q = 1; q <= 4; ++q)
        x.ROdo.Center[q] = {1000.0 + 10 * q, 50};
    const TRealPoint c = x.ROdo.Center[1];
    // The result is the larger of the two axis offsets, max(0.5, 0.25) = 0.5; the straight
    // distance would be about 0.559.
    EXPECT_NEAR(x.SnapOnItem(c.xi + 0.5, c.yi - 0.25, sx, sy, res), 0.5, 1e-9);
    EXPECT_EQ(res, 152);
    EXPECT_EQ(sx, c.xi);
    // An inactive quarter's centre is no snap point.
    x.Options[1].Active = false;
    res = 0;
    const double d = x.SnapOnItem(c.xi + 0.5, c.yi - 0.25, sx, sy, res);
    // A miss gives Undefined and leaves res alone, which is why res was set back to 0 before the
    // call.
    EXPECT_EQ(d, Undefined);
    EXPECT_EQ(res, 0);
    x.Options[1].Active = true;
    ASSERT_GE(x.IslandList.size(), 3u);
    // Negative indexes count from the end. With three islands, 3 and -4 are the first ones outside
    // the list, and both give null.
    EXPECT_EQ(x.iIsland(-1), x.IslandList.back().get());
    EXPECT_EQ(x.iIsland(static_cast<int>(x.IslandList.size())), nullptr);
    EXPECT_EQ(x.iIsland(-static_cast<int>(x.IslandList.size()) - 1), nullptr);
}

}  // namespace
