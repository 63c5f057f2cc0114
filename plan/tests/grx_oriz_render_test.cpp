// The plan view's frames on the software rasteriser, against golden
// pictures: a small z-order scene, and the sample project as the program
// opens it.
#include "drawing_test_support.h"
#include "plan_test_support.h"

#include "core/program_globals.h"
#include "document/prefs.h"
#include "document/project.h"
#include "engine/surface.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/generic_output.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "geometry/kor_element.h"
#include "terrain/terrain_start.h"
#include "platform/work_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vialtro;
using namespace vialtro::plan_test;
using polyra::testing::MatchesGolden;

namespace {

// SetUp and TearDown run around each test, so the gamma table, marker images and line types are
// built afresh for it. A frame therefore does not depend on which test ran before.
class PlanViewFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
    }
    void TearDown() override
    {
        // The context goes first: a test that stopped at a failed ASSERT may leave a current
        // context whose view was destroyed with the test's own locals.
        polyra::vcSetContext(nullptr);
        FreeLineTypes();
        FreeMarkerImages();
    }
};

// The models of a plan project registered for a test, the registry as it
// was afterwards.
struct TPlanModels {
    // A member initialiser runs before the constructor body, so this copy is taken before the four
    // registrations below change the registry.
    TProjectModelRegistry Saved = ProjectModelRegistry();
    TPlanModels()
    {
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
    }
    // Tests declare this object before their TProject. Locals are destroyed in reverse order, so
    // the project is gone by the time its models are taken out of the registry.
    ~TPlanModels() { ProjectModelRegistry() = Saved; }
};

std::filesystem::path SampleProject()
{
    // Three steps up from the test data directory: /r/a/b/c gives /r, and the sample is then
    // /r/samples/Sample.qzw. A trailing slash on the directory would use up one of the steps.
    return std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" /
           "Sample.qzw";
}

// The sample read into the project and its first plan view made the
// project's, drawing into a context of w x h with the extents in view;
// null when the file has no plan view.
TGrxOriz* OpenSamplePlan(TProject& project, int32_t w, int32_t h)
{
    // A failed read returns null as well, so a caller cannot tell it from a project without a plan
    // view.
    if (!project.LoadFromFile(SampleProject()))
        return nullptr;
    TGrxOriz* view = nullptr;
    // The cast gives null for views of another kind, and the test on view keeps the first match
    // and skips the rest.
    for (const auto& v : project.ListOfGrx)
        if (!view)
            view = dynamic_cast<TGrxOriz*>(v.get());
    if (!view)
        return nullptr;
    // The pointer is borrowed from ListOfGrx, so neither it nor the returned view may be used
    // after the project is destroyed.
    project.GrxInProject = view;
    view->CreateDemonstrationContext(w, h);
    // The context stays current after the return. Callers set it back to null while the project
    // still lives, because the view owns it.
    polyra::vcSetContext(view->ContextD.get());
    view->ZoomExtents();
    return view;
}

TEST_F(PlanViewFrames, ZOrderSceneOfJunctionsDrawingAndAPage)
{
    TPlanFixture f(160, 120);
    auto mainRoad = std::make_unique<TRoad>(&f.Project), secRoad = std::make_unique<TRoad>(&f.Project);
    mainRoad->zIndex = 5;
    secRoad->zIndex = 2;
    f.Contents->RoadList = {mainRoad.get(), secRoad.get()};
    // Listed page first, junction, interchange: drawn interchange (2), line
    // (3), junction over its main road (6), page (top).
    TLogItem page{"P", nullptr, 10, -20, 50, 20}, junction{"J", nullptr, -20, -30, 20, 10},
        interchange{"K", nullptr, -50, -40, -10, 0};
    // Filled boxes hide what lies below them, which makes the order visible. Read as two corners,
    // J and K share x -20 to -10 and y -30 to 0, and the white line runs through that patch: at x
    // -15 its y is about -10.7.
    page.Fill = junction.Fill = interchange.Fill = true;
    page.Color = 0xFF20C020;
    junction.Color = 0xFFD02020;
    interchange.Color = 0xFF2040E0;
    f.Contents->Pages = {&page};
    f.Contents->AtGrade = {&junction};
    f.Contents->Changes = {&interchange};
    f.Contents->JunctionRoads[&junction] = {mainRoad.get(), secRoad.get()};
    // J names the road with zIndex 5 first and K has only the road with 2. The line at 3 falls
    // between them, so it must cover K and be covered by J.
    f.Contents->JunctionRoads[&interchange] = {secRoad.get(), nullptr};
    TDrawingLine* line = f.Drawing.Layer(0)->NewLine();
    line->ZIndex = 3;
    line->SetColor(0xFFFFFF);
    line->AddPoint(-1, -70, -50, 0, false);
    line->AddPoint(-1, 70, 50, 0, false);
    line->ReCalcLimits();
    // Without rulers and scroll bars the golden picture holds the scene alone.
    f.View->ViewVars.RulersVisible = false;
    f.View->ViewVars.ScrollBarsVisible = false;
    f.Look(0, 0, 1);
    f.Paint();
    EXPECT_TRUE(MatchesGolden(*f.Off->Surface, "plan_view_z_order"));
}

TEST_F(PlanViewFrames, TheThumbnailPicturesTheWholePlanAndLeavesTheViewAsItWas)
{
    TPlanFixture f(160, 120);
    TDrawingLine* line = f.Drawing.Layer(0)->NewLine();
    line->SetColor(0xFF0000);
    line->AddPoint(-1, 1000, 1000, 0, false);
    line->AddPoint(-1, 1100, 1050, 0, false);
    line->ReCalcLimits();
    // The view looks at the origin at scale 1 through 160 x 120 pixels, far from a line that
    // starts at 1000, 1000. Red in the picture can then only come from the thumbnail fitting the
    // plan by itself.
    f.Look(0, 0, 1);
    const std::optional<TRgbImage> picture = f.View->ThumbnailPicture(64, 48);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width, 64);
    EXPECT_EQ(picture->Height, 48);
    // Three bytes a pixel with no padding at the row ends: 64 * 48 * 3 = 9216.
    ASSERT_EQ(picture->Pixels.size(), 64u * 48u * 3u);
    size_t red = 0;
    // Each step of 3 is one pixel. It counts as red with its first byte over 200 and its second
    // under 60, so faint edge pixels are left out; the third byte is not looked at.
    for (size_t i = 0; i < picture->Pixels.size(); i += 3)
        if (picture->Pixels[i] > 200 && picture->Pixels[i + 1] < 60)
            ++red;
    // The line's box is 100 x 50, so the width of 64 limits the fit and the line crosses at most
    // 64 columns. Asking for more than 20 leaves room for a margin and soft edges.
    EXPECT_GT(red, 20u) << "the line, fitted into the picture";
    // These are the values given to Look above, so fitting the plan for the picture must not stay
    // behind in the view.
    EXPECT_EQ(f.View->ViewX, 0);
    EXPECT_EQ(f.View->ViewScaleX, 1);
    // A picture without width gives an empty optional, not an image of no pixels.
    EXPECT_FALSE(f.View->ThumbnailPicture(0, 10).has_value());
}

TEST_F(PlanViewFrames, TheSampleProjectThroughThePlanView)
{
    TPlanModels models;
    TProject project;
    TGrxOriz* view = OpenSamplePlan(project, 1024, 768);
    ASSERT_NE(view, nullptr) << "a file without views opens with one plan view";
    view->ChangeWorld();
    view->RenderScene();
    EXPECT_TRUE(MatchesGolden(*view->ContextD->Surface, "plan_view_sample"));
    // Cleared here because the project, and with it the view's context, is destroyed when the test
    // body ends.
    polyra::vcSetContext(nullptr);
}

// Every layer, pen and polyline of a DXF output in order, each vertex with
// its bulge, rounded to the millimetre.
class TPrintLog : public TGenericOutput {
public:
    explicit TPrintLog(TProject* p) : TGenericOutput(p) { Driver = 3; }
    void SetLayer(const std::string& aLayer) override { Log << "layer " << aLayer << "\n"; }
    // The last two arguments are not logged, so a change in them alone does not alter the golden
    // text.
    void PrnSetPen(int32_t AColor, double ALineWidth, int32_t ALineType, double, bool) override
    {
        Log << "pen " << AColor << " " << ALineWidth << " " << ALineType << "\n";
    }
    void PrnPolylineBegin(bool Closed) override
    {
        Log << "begin" << (Closed ? " closed" : "") << "\n";
        // The base class gathers the vertices that PrnPolylineEnd reads from PolyPoints, so it has
        // to be told of the new polyline too.
        TGenericOutput::PrnPolylineBegin(Closed);
    }
    void PrnPolylineEnd(double) override
    {
        // PolyPointCount, not the size of PolyPoints, says how many entries belong to this
        // polyline.
        for (int i = 0; i < PolyPointCount; ++i) {
            const TPrnPoint& p = PolyPoints[static_cast<size_t>(i)];
            char row[96];
            // A bulge gets six decimals because it is a ratio and not a length: 0.41421356 is
            // logged as 0.414214. Rounding also keeps noise in the last digits of a double out of
            // the comparison.
            std::snprintf(row, sizeof row, "  %.3f %.3f %.6f\n", p.X, p.Y, p.Bulge);
            Log << row;
            // The unrounded value is tested, so a bulge too small to show in the log is still
            // counted.
            if (p.Bulge != 0)
                ++Bulges;
        }
        Log << "end " << PolyPointCount << "\n";
    }
    std::ostringstream Log;
    int Bulges = 0;
};

TEST_F(PlanViewFrames, GoldenDxfCallsOfTheSampleRoadsLines)
{
    TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    {
        // The inner block ends the project and the output before the registry is restored below
        // it.
        const auto data = std::filesystem::path(VIALTRO_TEST_DATA);
        const auto sample = data.parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(sample));
        TGrxOriz* view = nullptr;
        for (const auto& v : project.ListOfGrx)
            if (!view)
                view = dynamic_cast<TGrxOriz*>(v.get());
        ASSERT_NE(view, nullptr);
        project.GrxInProject = view;
        auto& plan = static_cast<THoriz&>(*project.Horiz);
        ASSERT_FALSE(plan.RoadList.empty());
        TRoad& road = *plan.RoadList.front();
        // Clothoids and straights walked every 10 m keep the log short.
        project.Prefs->PrnRoadDxfStep = 10;
        TPrintLog out(&project);
        view->Prn = &out;
        int axisBulges = 0;
        for (int i = 0; i < road.ParLinesCount(); ++i) {
            TParLine& line = *road.ParLine(i);
            out.Log << "line " << line.ID << "\n";
            const int before = out.Bulges;
            line.PrintTo(out);
            if (line.ID == 0)
                axisBulges = out.Bulges - before;
        }
        // The output is declared after the project and destroyed before it, so the view must not
        // keep its address.
        view->Prn = nullptr;
        // One bulge vertex for each arc of the axis (the clothoids are
        // walked in points without bulges).
        int arcs = 0;
        // Null elements and arcs of no length are passed over, since these give no bulge vertex to
        // match.
        for (const auto& pi : road.PIList)
            for (int k = 0; k < pi->ElementCount(); ++k)
                if (const TKorElement* e = pi->Element(k);
                    e && e->SampledForm() == TKorElement::TSampledForm::Arc && e->Length > 1e-9)
                    ++arcs;
        // Without this check a sample with no arcs would pass the next line as 0 equal to 0.
        EXPECT_GT(arcs, 0);
        EXPECT_EQ(axisBulges, arcs);
        const auto golden = data / "golden" / "sample_road_dxf_calls.txt";
        if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
            // The stream is a temporary, closed at the end of this statement, so the read below
            // sees the whole new file and the comparison then passes.
            std::ofstream(golden, std::ios::binary) << out.Log.str();
        }
        std::ifstream in(golden, std::ios::binary);
        ASSERT_TRUE(in.good()) << golden;
        std::ostringstream expected;
        expected << in.rdbuf();
        // The file is written and read in binary mode, so line ends are compared as they are.
        EXPECT_EQ(out.Log.str(), expected.str());
    }
    ProjectModelRegistry() = saved;
}

TEST_F(PlanViewFrames, TheSampleWithAStoredInterchangeShowsItsHandle)
{
    TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    {
        const auto data = std::filesystem::path(VIALTRO_TEST_DATA);
        const auto sample = data.parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(sample));
        TGrxOriz* view = nullptr;
        for (const auto& v : project.ListOfGrx)
            if (!view)
                view = dynamic_cast<TGrxOriz*>(v.get());
        ASSERT_NE(view, nullptr);
        project.GrxInProject = view;
        auto& plan = static_cast<THoriz&>(*project.Horiz);
        // The interchange needs two roads, one to leave and one that diverges.
        ASSERT_GE(plan.RoadList.size(), 2u);
        // One interchange on the first road, marked calculated, stored and
        // read back as a file would bring it.
        TRoad& main = *plan.RoadList[0];
        TInterchange& made = *plan.NewInterchange();
        made.MainRoadId = main.RoadSetID;
        made.DivergeRoadId = plan.RoadList[1]->RoadSetID;
        // Half way along the main road: an end at 1000 puts the divergence at 500.
        made.DivergeRec.Xth = main.EndXth() / 2;
        made.CalcDstApoklisi();
        made.CalcHandlePos();
        // The flag is set by hand, as no full calculation is run here; the loaded copy is checked
        // for it below.
        made.Calculated = true;
        const auto file = std::filesystem::temp_directory_path() / "vialtro-plan-interchange.qzw";
        ASSERT_TRUE(project.SaveToFile(file, true, view));
        TProject again;
        ASSERT_TRUE(again.LoadFromFile(file));
        std::filesystem::remove(file);
        // From here on everything is taken from the second project, so the checks see what the
        // file brought and not the objects made above.
        auto& plan2 = static_cast<THoriz&>(*again.Horiz);
        ASSERT_EQ(plan2.InterChangeList.size(), 1u);
        TInterchange& loaded = *plan2.iInterchange(0);
        EXPECT_TRUE(loaded.Calculated);
        TGrxOriz* view2 = nullptr;
        for (const auto& v : again.ListOfGrx)
            if (!view2)
                view2 = dynamic_cast<TGrxOriz*>(v.get());
        ASSERT_NE(view2, nullptr);
        again.GrxInProject = view2;
        view2->CreateDemonstrationContext(320, 240);
        polyra::vcSetContext(view2->ContextD.get());
        view2->ViewX = loaded.HandleX;
        view2->ViewY = loaded.HandleY;
        // The window is 80 x 60 units on 320 x 240 pixels: 4 pixels a unit in both directions,
        // with the handle in the middle.
        view2->SetExtents(loaded.HandleX - 40, loaded.HandleX + 40, loaded.HandleY - 30, loaded.HandleY + 30);
        view2->ChangeWorld();
        view2->RenderScene();
        EXPECT_TRUE(MatchesGolden(*view2->ContextD->Surface, "plan_view_interchange"));
        // A click on the ring picks it.
        TFloatData fd;
        // A point 4 units to the right of the handle's centre, 16 pixels in this picture, counts
        // as on it and gives distance 0.
        EXPECT_EQ(loaded.DistFromItem(loaded.HandleX + 4, loaded.HandleY, fd), 0);
        polyra::vcSetContext(nullptr);
    }
    ProjectModelRegistry() = saved;
}

// The first frame fills the side lines of every road at once, the lines of
// one road on different threads: a search hint shared by the lines of a
// road, or a child line reading its parent while it fills, would move a
// line's points from those one thread gives.
TEST_F(PlanViewFrames, SideLinesFilledOnSeveralThreadsKeepTheirOneThreadPoints)
{
    TPlanModels models;
    {
        // Every line's draw points after the first frame, road by road.
        const auto firstFrame = [&](size_t threads, std::vector<std::vector<TDrawPnt>>& lines) {
            platform::SetWorkThreadLimit(threads);
            // Each run reads the sample anew; in a shared project the second run would find the
            // lines already filled by the first.
            TProject project;
            TGrxOriz* view = OpenSamplePlan(project, 640, 480);
            ASSERT_NE(view, nullptr);
            view->ChangeWorld();
            view->RenderScene();
            polyra::vcSetContext(nullptr);
            platform::SetWorkThreadLimit(0);
            for (const auto& road : static_cast<THoriz&>(*project.Horiz).RoadList)
                for (const auto& line : road->ParLinesList) {
                    // Lines with ID 200 or -200 may be left unfilled by the frame; every other
                    // line must be done.
                    EXPECT_TRUE(line->DrawDone || std::abs(line->ID) == 200) << "line " << line->ID;
                    // Only the first DrawPntCount entries are in use. They are copied because the
                    // project ends with this call.
                    lines.emplace_back(line->DrawPnt.begin(), line->DrawPnt.begin() + line->DrawPntCount);
                }
        };
        std::vector<std::vector<TDrawPnt>> one, many;
        firstFrame(1, one);
        firstFrame(8, many);
        ASSERT_EQ(one.size(), many.size());
        ASSERT_GT(one.size(), 20u) << "the sample's roads and their side lines";
        size_t points = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            // Lines are paired by position, road by road, which works because both runs read the
            // same file.
            ASSERT_EQ(one[i].size(), many[i].size()) << "line " << i;
            points += one[i].size();
            for (size_t k = 0; k < one[i].size(); ++k) {
                const TDrawPnt &a = one[i][k], &b = many[i][k];
                // The comparison is exact, without a tolerance: a different starting hint may
                // shift a point by no more than the last digits.
                ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.PenUp == b.PenUp && a.Forced == b.Forced &&
                            a.Color == b.Color && a.Bulge == b.Bulge)
                    << "line " << i << " point " << k;
            }
        }
        // Guards against a pass on lines that are all empty.
        EXPECT_GT(points, 100000u);
    }
}

}  // namespace
