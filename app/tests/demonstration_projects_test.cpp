// The demonstration projects the build writes beside the test programs,
// loaded as the tours load them: each holds the roads and terrain its tours
// show, every plan view of a tour looks at them, and every flight along a
// road stays on the frames of its road model.
#include "app/demonstration_track_views.h"
#include "app/demonstration_tracks.h"

#include "core/folders.h"
#include "document/manager.h"
#include "document/project.h"
#include "graphics/graphics_start.h"
#include "plan/grx_oriz.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "terrain/scale_libraries.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "view3d/scene/grx3d.h"
#include "view3d/resources/common_resources.h"
#include "view3d/road/road_model.h"
#include "view3d/scene/project/project_road_model.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/scene/scene_objects.h"

#include "ui/tests/widget_golden.h"
#include "welcome_test_support.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// The build's resources, beside the test programs.
fs::path BuildResources() { return fs::path(QCoreApplication::applicationDirPath().toStdString()) / "Resources"; }

struct TBox {
    double X0 = std::numeric_limits<double>::infinity(), Y0 = X0, X1 = -X0, Y1 = -X0;
    void Add(double X, double Y)
    {
        X0 = std::min(X0, X);
        Y0 = std::min(Y0, Y);
        X1 = std::max(X1, X);
        Y1 = std::max(Y1, Y);
    }
    bool Contains(double X, double Y) const { return X0 <= X && X <= X1 && Y0 <= Y && Y <= Y1; }
};

class DemonstrationProjects : public ::testing::Test {
protected:
    TProjectModelRegistry SavedModels = ProjectModelRegistry();
    fs::path SavedCommon = CommonResourcesFolder, SavedLanguage = LanguageResourcesFolder;
    void SetUp() override
    {
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterProjectScene3d();
        CommonResourcesFolder = BuildResources() / "Common";
        LanguageResourcesFolder = BuildResources() / "EN";
    }
    void TearDown() override
    {
        ProjectModelRegistry() = SavedModels;
        CommonResourcesFolder = SavedCommon;
        LanguageResourcesFolder = SavedLanguage;
    }
};

// What the plan views of a tour may look at: its roads' vertices and its
// first terrain's points.
TBox PlanExtent(const TProject& Project)
{
    TBox box;
    auto& plan = dynamic_cast<THoriz&>(*Project.Horiz);
    for (int32_t i = 0; i < plan.Count(); ++i)
        for (const auto& pi : plan.Road(i)->PIList)
            box.Add(pi->X, pi->Y);
    if (auto* terrains = dynamic_cast<TTerrainSet*>(Project.TerrainSet.get()); terrains && terrains->Count() > 0)
        for (const TTerrainPoint& p : terrains->GetTerrain(0)->PointList)
            box.Add(p.FX, p.FY);
    return box;
}

// The frame a road camera of the node stands on at a time.
bool RoadFrame(const TAnimationNode& Node, double Time, double& Frame)
{
    if (auto* s = dynamic_cast<const TAnimationNode3dRoadSurvey*>(&Node))
        Frame = s->GetPosition(Time);
    else if (auto* d = dynamic_cast<const TAnimationNode3dRoadSurface*>(&Node))
        Frame = d->GetPosition(Time).Z;
    else
        return false;
    return true;
}

TEST_F(DemonstrationProjects, EveryTourFindsItsProjectWithRoadsWhereItsViewsLookAndFlies)
{
    auto list = MakeDemonstrationTracks(false);
    ASSERT_EQ(list->Tracks.size(), 9u);
    for (const auto& track : list->Tracks) {
        SCOPED_TRACE(track->Name + " " + track->Filename);
        ASSERT_TRUE(fs::exists(track->Filename)) << "the build writes the demonstration projects";
        TDemonstrationTrackViews views;
        ASSERT_NO_THROW(views.LoadProject(*track));
        TProject& project = *views.Project;
        // The plan tours load the roads; the 3D tours only their model.
        auto& plan = dynamic_cast<THoriz&>(*project.Horiz);
        if (track->FileSections.Has(TProjectFileSections::fsRoad)) {
            ASSERT_GE(plan.Count(), 1);
            for (int32_t i = 0; i < plan.Count(); ++i)
                EXPECT_TRUE(plan.Road(i)->Calculated) << i;
        }

        const TBox box = PlanExtent(project);
        for (const auto* nodes : {&track->Init2dNodes, &track->Nodes})
            for (const auto& node : *nodes)
                if (auto* n = dynamic_cast<const TAnimationNode2d*>(node.get()))
                    for (double t : {n->Time, n->Time + n->Duration}) {
                        const polyra::vcTVector2 p = n->GetPosition(t);
                        EXPECT_TRUE(box.Contains(p.X, p.Y)) << "a plan view at " << p.X << ", " << p.Y << " at " << t;
                    }

        bool flies = false;
        for (const auto& node : track->Nodes)
            flies = flies || dynamic_cast<const TAnimationNode3dRoadSurvey*>(node.get()) ||
                    dynamic_cast<const TAnimationNode3dRoadSurface*>(node.get());
        if (!flies)
            continue;
        auto* view = dynamic_cast<TGrx3d*>(project.FindOrCreateGrx3d());
        ASSERT_NE(view, nullptr);
        view->SetCurrentT3dObjectIndex(1);
        const TT3dObject* object = view->CurrentT3dObject();
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->HasRoads());
        const int32_t frames = object->FrameCount();
        for (const auto& node : track->Nodes)
            for (double t : {node->Time, node->Time + node->Duration}) {
                if (double frame = 0; RoadFrame(*node, t, frame)) {
                    EXPECT_TRUE(frame >= 0 && frame <= frames - 1)
                        << "frame " << frame << " at " << t << " of " << frames;
                }
            }
    }
    list->Reset();
}

TEST_F(DemonstrationProjects, TheToursPlanProjectsHoldTheirTerrainJunctionAndTwoBranchSections)
{
    // The plan tours build up a triangulated terrain with its boundary and
    // breaklines and the road's cross sections; the first shows a junction
    // and the drawing around it; the rendered tours of the second demo show
    // sections of two branches.
    struct TRow {
        fs::path File;
        bool Terrain, Junction, TwoBranches;
    };
    const TRow rows[] = {
        {BuildResources() / "EN" / "WelcomeScreen" / "Intersections.qzw", false, true, false},
        {BuildResources() / "EL" / "WelcomeScreen" / "Intersections.qzw", false, true, false},
        {BuildResources() / "Common" / "WelcomeScreen" / "Demo1.qzw", true, false, false},
        {BuildResources() / "Common" / "WelcomeScreen" / "Demo2.qzw", true, false, true},
        {BuildResources() / "Common" / "WelcomeScreen" / "NiceRoad.qzw", true, false, false},
        {BuildResources() / "Common" / "WelcomeScreen" / "MountainRoad.qzw", true, false, false},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.File.string());
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(r.File));
        auto& plan = dynamic_cast<THoriz&>(*project.Horiz);
        EXPECT_EQ(plan.iIntersection(0) != nullptr, r.Junction);
        auto& terrains = dynamic_cast<TTerrainSet&>(*project.TerrainSet);
        if (!r.Terrain) {
            for (int32_t i = 0; i < terrains.Count(); ++i)
                EXPECT_EQ(terrains.GetTerrain(i)->PointCount(), 0);
            continue;
        }
        ASSERT_GE(terrains.Count(), 1);
        const TTerrain& terrain = *terrains.GetTerrain(0);
        EXPECT_GT(terrain.TriangleList.size(), terrain.PointList.size());
        int32_t boundaries = 0, breaklines = 0;
        for (const TTerrainLine& line : terrain.POBList) {
            boundaries += line.FPOBType == pobPerimeter;
            breaklines += line.FPOBType == pobBreakline;
        }
        EXPECT_EQ(boundaries, 1);
        EXPECT_GE(breaklines, 1);
        // The plan road's lines follow the sections: the slopes' lines the
        // plan tours switch on are there.
        const TRoad& road = *plan.Road(0);
        int32_t slopeLines = 0;
        for (const auto& line : road.ParLinesList)
            slopeLines += std::abs(line->ID) >= 103 && std::abs(line->ID) <= 143 && line->Count() > 1;
        EXPECT_GE(slopeLines, 2);
        // The land take on both sides with a point at every station, and
        // the slopes' starts it closes with, each point with its fill or cut
        // class: the expropriation the plan tours show with the slopes.
        for (int id : {-121, 121, -111, 111}) {
            const TParLine* line = road.ParLineByID(id);
            ASSERT_NE(line, nullptr) << id;
            EXPECT_GE(line->Count(), std::abs(id) == 121 ? int32_t(road.DiaPlaceList.size()) : 2) << id;
            for (const auto& p : line->ParPoints)
                EXPECT_TRUE(p->ColorInteger() == 1 || p->ColorInteger() == 2) << id;
        }
        // Every station of the road has its section, computed.
        auto* sections = dynamic_cast<TSecProjectModel*>(project.SecByRoadSetId(road.RoadSetID, false));
        ASSERT_NE(sections, nullptr);
        ASSERT_EQ(sections->SecIndex.Count(), int32_t(road.DiaPlaceList.size()));
        for (TIndexItem* entry : sections->SecIndex) {
            ASSERT_TRUE(entry->Diatomh);
            EXPECT_TRUE(entry->Diatomh->CalcOk) << entry->KmAA;
            EXPECT_EQ(entry->Diatomh->DyoKladoi, r.TwoBranches) << entry->KmAA;
        }
    }
}

// The rendered tours of the second demo switch the road's models on: a road
// of two carriageways is of the highway class, whose lamps are placed along
// it; a road of one carriageway gets none.
TEST_F(DemonstrationProjects, TheTwoBranchDemoRoadCarriesItsLampModels)
{
    const std::pair<const char*, bool> rows[] = {{"Demo2.qzw", true}, {"Demo1.qzw", false}};
    for (const auto& [name, lamps] : rows) {
        SCOPED_TRACE(name);
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(BuildResources() / "Common" / "WelcomeScreen" / name));
        auto* scene = dynamic_cast<TVialtro3d*>(project.Vialtro3d.get());
        ASSERT_NE(scene, nullptr);
        int32_t roads = 0;
        for (int32_t i = 0; i < scene->Count(); ++i) {
            TT3dObject* object = scene->GetT3dObject(i);
            if (!object || !object->HasRoads())
                continue;
            for (auto& model : object->CSectionListSet->CSectionLists) {
                auto* road = dynamic_cast<TProjectRoadModel*>(model.get());
                ASSERT_NE(road, nullptr);
                TCSectionList& m = road->Model();
                ++roads;
                EXPECT_EQ(m.TwoBranches, lamps);
                EXPECT_EQ(m.RoadClass, lamps ? 1 : 0);
                m.GenerateModels();
                if (lamps)
                    EXPECT_GE(m.Models.size(), 10u);
                else
                    EXPECT_TRUE(m.Models.empty());
            }
        }
        EXPECT_EQ(roads, 1);
    }
}

// One frame of every tour at a fixed time, drawn by the real views over the
// build's projects at the sidebar's small size and compared with its golden
// picture: a tour whose project, view settings or camera went wrong shows
// another picture. The rendered tours need the off-screen OpenGL.
// The share of a frame's pixels that are all but black.
double NearBlackShare(const QImage& Image)
{
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
    int64_t black = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            if (std::max({qRed(c), qGreen(c), qBlue(c)}) < 10)
                ++black;
        }
    return rgb.isNull() ? 1.0 : double(black) / (double(rgb.width()) * rgb.height());
}

TEST_F(DemonstrationProjects, EveryTourDrawsItsFrameAtAFixedTimeAsTheGolden)
{
    struct TFrame {
        double Time;
        bool Rendered;
    };
    const TFrame frames[] = {{40, false}, {60, false}, {95, false}, {120, false}, {30, false},
                             {20, true},  {30, true},  {10, true},  {50, true}};
    // The tours colour by elevation with the built-in scales the program
    // makes at its start.
    const bool scales = !DemoTerrainValues1;
    if (scales) {
        CreateBuiltInNumericalScales();
        CreateBuiltInColorScales();
    }
    struct TScalesBack {
        bool Made;
        ~TScalesBack()
        {
            if (Made) {
                FreeBuiltInNumericalScales();
                FreeBuiltInColorScales();
            }
        }
    } scalesBack{scales};
    // The views outlive the list, which finalises its track through them.
    TDemonstrationTrackViews views;
    auto list = MakeDemonstrationTracks(false);
    // The rendered tours read the 3D resources; they go before the views'
    // contexts do, as at the program's end.
    struct TResourcesBack {
        bool Were;
        void Free()
        {
            if (!Were && RenderResourcesReady) {
                FreeCommonResources();
                FreeRenderResources();
            }
            Were = true;
        }
        ~TResourcesBack() { Free(); }
    } resourcesBack{RenderResourcesReady};
    ASSERT_EQ(list->Tracks.size(), std::size(frames));
    list->DisplayWidth = 256;
    list->DisplayHeight = 192;
    list->Views = &views;
    for (size_t i = 0; i < std::size(frames); ++i) {
        const std::string name = "demonstration_tour_" + std::to_string(i + 1);
        SCOPED_TRACE(name + " " + list->Tracks[i]->Name);
        if (frames[i].Rendered) {
            try {
                polyra::vcTOffScreen probe(16, 16, 32, 24, 8, 0, false);
            } catch (const std::exception& e) {
                std::printf("%s skipped: no off-screen OpenGL (%s)\n", name.c_str(), e.what());
                continue;
            }
        }
        TAnimationTrack* track = list->LoadTrack(int32_t(i));
        ASSERT_NE(track, nullptr);
        track->ChangeTime(frames[i].Time);
        TAnimationNode *previous = nullptr, *current = nullptr;
        double u = 0;
        ASSERT_TRUE(track->GetNodes(previous, current, u, false));
        polyra::vcTSurface* picture = current->Render(0);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->Width, 256);
        ASSERT_EQ(picture->Height, 192);
        const QImage image = vialtro::testing::ImageOf(*picture);
        EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(image, name));
        // A lit frame has next to no black: the road's surface culled away
        // near the camera let the black ground plane show through in its place.
        if (frames[i].Rendered) {
            EXPECT_LT(NearBlackShare(image), 0.01) << "the road or the ground near the camera drew black";
        }
    }
    resourcesBack.Free();
    list->Reset();
    polyra::vcSetContext(nullptr);
}

}  // namespace
