// The plan view's frames on the software rasteriser, against golden
// pictures: a small z-order scene, and the sample project as the program
// opens it.
#include "drawing_test_support.h"
#include "plan_test_support.h"

#include "core/program_globals.h"
#include "document/project.h"
#include "engine/surface.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/terrain_start.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vialtro;
using namespace vialtro::plan_test;
using polyra::testing::MatchesGolden;

namespace {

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
        polyra::vcSetContext(nullptr);
        FreeLineTypes();
        FreeMarkerImages();
    }
};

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
    page.Fill = junction.Fill = interchange.Fill = true;
    page.Color = 0xFF20C020;
    junction.Color = 0xFFD02020;
    interchange.Color = 0xFF2040E0;
    f.Contents->Pages = {&page};
    f.Contents->AtGrade = {&junction};
    f.Contents->Changes = {&interchange};
    f.Contents->JunctionRoads[&junction] = {mainRoad.get(), secRoad.get()};
    f.Contents->JunctionRoads[&interchange] = {secRoad.get(), nullptr};
    TDrawingLine* line = f.Drawing.Layer(0)->NewLine();
    line->ZIndex = 3;
    line->SetColor(0xFFFFFF);
    line->AddPoint(-1, -70, -50, 0, false);
    line->AddPoint(-1, 70, 50, 0, false);
    line->ReCalcLimits();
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
    f.Look(0, 0, 1);
    const std::optional<TRgbImage> picture = f.View->ThumbnailPicture(64, 48);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width, 64);
    EXPECT_EQ(picture->Height, 48);
    ASSERT_EQ(picture->Pixels.size(), 64u * 48u * 3u);
    size_t red = 0;
    for (size_t i = 0; i < picture->Pixels.size(); i += 3)
        if (picture->Pixels[i] > 200 && picture->Pixels[i + 1] < 60)
            ++red;
    EXPECT_GT(red, 20u) << "the line, fitted into the picture";
    EXPECT_EQ(f.View->ViewX, 0);
    EXPECT_EQ(f.View->ViewScaleX, 1);
    EXPECT_FALSE(f.View->ThumbnailPicture(0, 10).has_value());
}

TEST_F(PlanViewFrames, TheSampleProjectThroughThePlanView)
{
    TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    {
        const auto sample = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() /
                            "samples" / "Sample.qzw";
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(sample));
        TGrxOriz* view = nullptr;
        for (const auto& v : project.ListOfGrx)
            if (!view)
                view = dynamic_cast<TGrxOriz*>(v.get());
        ASSERT_NE(view, nullptr) << "a file without views opens with one plan view";
        project.GrxInProject = view;
        view->CreateDemonstrationContext(1024, 768);
        polyra::vcSetContext(view->ContextD.get());
        view->ZoomExtents();
        view->ChangeWorld();
        view->RenderScene();
        EXPECT_TRUE(MatchesGolden(*view->ContextD->Surface, "plan_view_sample"));
        polyra::vcSetContext(nullptr);
    }
    ProjectModelRegistry() = saved;
}

}  // namespace
