// The sample project's 3D scene: it opens with the terrain's object and the
// central road's object built from the road set, writes its block back
// byte for byte, rebuilds the road object from the project, and follows the
// project's terrains and road sets.
#include "view3d/scene/project/project_scene.h"

#include "core/error.h"
#include "diagrams/model/diagrammata.h"
#include "document/kes_file.h"
#include "document/block_stream.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "profile/model/lse_project_model.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "view3d/road/road_model_check.h"
#include "view3d/scene/grx3d.h"
#include "view3d/road/road_stripe_manager.h"
#include "view3d/scene/project/scene_export_object.h"
#include "view3d/scene/project/project_road_model.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace vialtro {
namespace {

const std::filesystem::path Sample = std::filesystem::path(VIALTRO_TEST_DATA)
                                         .parent_path()
                                         .parent_path()
                                         .parent_path()
                                         .parent_path()
                                         .parent_path() /
                                     "samples" / "Sample.qzw";

class ProjectScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedRegistry = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterProjectScene3d();
    }
    void TearDown() override
    {
        std::filesystem::remove(Copy);
        ProjectModelRegistry() = SavedRegistry;
    }
    std::unique_ptr<TProject> Open(const std::filesystem::path& File)
    {
        auto p = std::make_unique<TProject>();
        EXPECT_TRUE(p->ReadDocument(File));
        return p;
    }
    static TProjectVialtro3d& Scene(TProject& P) { return dynamic_cast<TProjectVialtro3d&>(*P.Vialtro3d); }
    static std::string BlockBytes(const std::filesystem::path& File, const char* Name)
    {
        auto container = TKesFile::CreateRead(File);
        TBlockStream b(*container, Name);
        std::string bytes(size_t(b.Size()), '\0');
        b.Read(bytes.data(), int32_t(bytes.size()));
        return bytes;
    }
    static int32_t MainRoadSet(TProject& P)
    {
        for (const auto& set : P.Manager->RoadSets)
            if (set->SecExists)
                return set->Id;
        return -1;
    }

    TProjectModelRegistry SavedRegistry;
    std::filesystem::path Copy = std::filesystem::path(::testing::TempDir()) /
                                 ("project_scene_" +
                                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                                  std::to_string(::getpid()) + ".qzw");
};

TEST_F(ProjectScene, SampleOpensWithTheCentralRoadObjectAndWritesItsBlockBackByteForByte)
{
    auto project = Open(Sample);
    TProjectVialtro3d& scene = Scene(*project);
    ASSERT_EQ(scene.Count(), 2);
    const TT3dObject& terrainOnly = *scene.GetT3dObject(0);
    const TT3dObject& road = *scene.GetT3dObject(1);
    auto& terrains = dynamic_cast<TTerrainSet&>(*project->TerrainSet);
    EXPECT_EQ(terrainOnly.Terrain, terrains.Terrains.front().get());
    EXPECT_FALSE(terrainOnly.HasRoads());
    ASSERT_TRUE(road.HasRoads());
    EXPECT_TRUE(road.OwnsTerrain());
    EXPECT_EQ(road.Name, "Κεντρικός άξονας, " + terrains.Terrains.front()->Name);
    // The maker names the road object as the one the 3D window opens on.
    EXPECT_EQ(scene.LastUpdated, 1);

    const auto& model = dynamic_cast<const TProjectRoadModel&>(road.CSectionListSet->GetCSectionList(0));
    EXPECT_EQ(model.RoadSetId(), MainRoadSet(*project));
    EXPECT_EQ(CheckRoadModel(model.Model()), "");
    EXPECT_GT(model.TriangleCount(), 1000);
    EXPECT_GT(model.FrameCount(), 1000);
    // The build stamps are the road's as it stands.
    EXPECT_GE(model.RoadHorBuild(), 0);
    // Every road vertex lies inside the object's box, in its local frame.
    const polyra::vcTVector3 size = {{{road.BoundingBox.P2.X - road.BoundingBox.P1.X,
                                       road.BoundingBox.P2.Z - road.BoundingBox.P1.Z,
                                       road.BoundingBox.P2.Y - road.BoundingBox.P1.Y}}};
    for (int32_t i = 0; i < int32_t(model.Model().T3dVertices.size()); i += 97) {
        const polyra::vcTVector3 v = model.T3dVertex(i);
        EXPECT_GE(v.X, -1e-6);
        EXPECT_LE(v.X, size.X + 1e-6);
        EXPECT_GE(v.Z, -1e-6);
        EXPECT_LE(v.Z, size.Z + 1e-6);
    }

    ASSERT_TRUE(project->SaveToFile(Copy, true, nullptr));
    const std::string written = BlockBytes(Copy, "Vialtro3d (2006.12.22)");
    const std::string stored = BlockBytes(Sample, "Vialtro3d (2006.12.22)");
    EXPECT_EQ(written.size(), stored.size());
    EXPECT_TRUE(written == stored) << "the 3D block read from the sample writes other bytes";
    auto again = Open(Copy);
    EXPECT_EQ(Scene(*again).Count(), 2);
}

// A road object built before its road's last calculation, saved and opened
// again: it took the stamps of the road as it stood at the open, so a model
// out of step with its road showed as up to date after an open. It keeps
// the stamps it was stored with.
TEST_F(ProjectScene, ARoadObjectOlderThanItsRoadIsStillOlderAfterSaveAndOpen)
{
    auto project = Open(Sample);
    const TT3dObject& road = *Scene(*project).GetT3dObject(1);
    ASSERT_TRUE(road.HasRoads());
    const TT3dRoadModel& model = road.CSectionListSet->GetCSectionList(0);
    const int32_t horBuild = model.RoadHorBuild(), secBuild = model.RoadSecBuild();
    ASSERT_GE(horBuild, 0);
    // The road calculated again since the model was built.
    auto* plan = dynamic_cast<TRoad*>(project->Horiz->RoadByRoadSetId(model.RoadSetId()));
    ASSERT_NE(plan, nullptr);
    plan->BuildInfo.RoadBuildNo = horBuild + 3;
    ASSERT_TRUE(project->SaveToFile(Copy, true, nullptr));
    auto again = Open(Copy);
    const TT3dObject& read = *Scene(*again).GetT3dObject(1);
    ASSERT_TRUE(read.HasRoads());
    const TT3dRoadModel& readModel = read.CSectionListSet->GetCSectionList(0);
    EXPECT_EQ(readModel.RoadHorBuild(), horBuild);
    EXPECT_EQ(readModel.RoadSecBuild(), secBuild);
    auto* readPlan = dynamic_cast<TRoad*>(again->Horiz->RoadByRoadSetId(model.RoadSetId()));
    ASSERT_NE(readPlan, nullptr);
    EXPECT_EQ(readPlan->BuildInfo.RoadBuildNo, horBuild + 3);
}

// The terrain settings every 3D view shares are written by the views, with
// each view's own: a project saved with its 3D view and read back without
// one held a block the project it came from did not (the comparison took
// the shared copy for data of the project).
TEST_F(ProjectScene, TheSharedTerrainSettingsOfTheThreeDViewsAreNoDataOfTheProject)
{
    auto project = Open(Sample);
    ASSERT_NE(project->FindOrCreateGrx3d(), nullptr);
    const std::vector<TProject::TSavedBlock> held = project->SavedBlocks();
    ASSERT_TRUE(project->SaveToFile(Copy, true, nullptr));
    {
        auto container = TKesFile::CreateRead(Copy);
        ASSERT_TRUE(TBlockStream(*container, T3dTerrainSettingsBlockName).HasBlock());
    }
    auto again = Open(Copy);
    std::string differ;
    const std::vector<TProject::TSavedBlock> read = again->SavedBlocks();
    for (const auto& b : read)
        if (std::find(held.begin(), held.end(), b) == held.end())
            differ += " \"" + b.Name + "\"";
    for (const auto& b : held)
        if (std::find(read.begin(), read.end(), b) == read.end())
            differ += " \"" + b.Name + "\"";
    EXPECT_EQ(differ, "");
}

// View > 3D on either sample showed the bare terrain (object 0) and its OBJ
// held no road: the 3D window's view opens on the object LastUpdated names,
// the sample's road, and a second view made later opens on object 0.
TEST_F(ProjectScene, TheThreeDWindowOfEitherSampleOpensOnItsRoad)
{
    for (const char* name : {"Sample.qzw", "Sample_EN.qzw"}) {
        SCOPED_TRACE(name);
        auto project = Open(Sample.parent_path() / name);
        TProjectVialtro3d& scene = Scene(*project);
        ASSERT_EQ(scene.Count(), 2);
        auto* view = dynamic_cast<TGrx3d*>(project->FindOrCreateGrx3d());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->CurrentT3dObject(), nullptr);
        EXPECT_TRUE(view->CurrentT3dObject()->HasRoads());
        EXPECT_GT(view->CurrentT3dObject()->CSectionListSet->GetCSectionList(0).TriangleCount(), 1000);
        EXPECT_EQ(scene.LastUpdated, -1);
        // The same work window's view again, still on the road.
        EXPECT_EQ(project->FindOrCreateGrx3d(), view);
        EXPECT_TRUE(view->CurrentT3dObject()->HasRoads());
    }
}

TEST_F(ProjectScene, RebuiltRoadObjectKeepsItsNameAndGoesToTheEnd)
{
    auto project = Open(Sample);
    TProjectVialtro3d& scene = Scene(*project);
    auto& terrains = dynamic_cast<TTerrainSet&>(*project->TerrainSet);
    const int32_t roadSet = MainRoadSet(*project);
    const std::string name = scene.GetT3dObject(1)->Name;
    const int32_t triangles = scene.GetT3dObject(1)->CSectionListSet->GetCSectionList(0).TriangleCount();
    std::vector<int32_t> steps;
    TT3dObject* rebuilt = scene.UpdateT3dObject(terrains.Terrains.front()->Id, {roadSet},
                                                [&](int32_t i, int32_t n) { steps.push_back(i * 100 + n); });
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_EQ(scene.Count(), 2);
    EXPECT_EQ(scene.GetT3dObject(1), rebuilt);
    EXPECT_EQ(rebuilt->Name, name);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 24);
    EXPECT_EQ(steps.back(), 2324);
    const auto& model = dynamic_cast<const TProjectRoadModel&>(rebuilt->CSectionListSet->GetCSectionList(0));
    EXPECT_EQ(CheckRoadModel(model.Model()), "");
    // The same road on the same ground as the maker built it.
    EXPECT_NEAR(model.TriangleCount(), triangles, triangles / 100);
}

TEST_F(ProjectScene, SceneFollowsTheProjectsTerrainsAndRoadSets)
{
    auto project = Open(Sample);
    TProjectVialtro3d& scene = Scene(*project);
    auto& terrains = dynamic_cast<TTerrainSet&>(*project->TerrainSet);
    int registered = 0, unregistered = 0;
    project->OnT3dObjectsChanged = [&] { ++registered; };

    TTerrain* added = terrains.NewTerrain();
    ASSERT_EQ(scene.Count(), 3);
    EXPECT_EQ(scene.GetT3dObject(2)->Terrain, added);
    EXPECT_EQ(scene.LastUpdated, 2);
    EXPECT_EQ(registered, 1);

    project->OnT3dObjectsChanged = [&] { ++unregistered; };
    // The original terrain goes: its own object goes, the road object on
    // it keeps its copy.
    TTerrain* first = terrains.Terrains.front().get();
    terrains.RemoveTerrain(first);
    ASSERT_EQ(scene.Count(), 2);
    EXPECT_TRUE(scene.GetT3dObject(0)->HasRoads());
    EXPECT_EQ(scene.GetT3dObject(1)->Terrain, added);
    EXPECT_EQ(scene.LastUpdated, 1);

    // A road set taken out: the objects of that road alone go.
    scene.RoadSetUnregistered(MainRoadSet(*project) + 1000);
    EXPECT_EQ(scene.Count(), 2);
    project->UnregisterRoadSet(project->Manager->RoadSetById(MainRoadSet(*project)));
    ASSERT_EQ(scene.Count(), 1);
    EXPECT_FALSE(scene.GetT3dObject(0)->HasRoads());
    EXPECT_EQ(unregistered, 2);
}

// The sample's profile was made for its road set and wrote its grade line
// into the road's profile diagram: the full update of the road object
// passes the check of the roads and rebuilds it.
TEST_F(ProjectScene, TheSamplesCentralRoadIsReadyForTheFullUpdate)
{
    auto project = Open(Sample);
    TProjectVialtro3dHost host(*project);
    std::string message;
    EXPECT_TRUE(host.IsRoadReadyFor3D(MainRoadSet(*project), message)) << message;
    TProjectVialtro3d& scene = Scene(*project);
    message.clear();
    EXPECT_TRUE(scene.ValidateRoads({MainRoadSet(*project)}, message)) << message;
}

TEST_F(ProjectScene, RoadWithoutPlanRoadIsNotReadyAndNamesTheRoadSet)
{
    auto project = Open(Sample);
    TProjectVialtro3dHost host(*project);
    std::string message;
    EXPECT_FALSE(host.IsRoadReadyFor3D(4242, message));
    EXPECT_NE(message.find("Οριζοντιογραφία"), std::string::npos) << message;
    // A model of a road set the project lacks fails its build with a reason.
    TT3dObject none(nullptr);
    std::unique_ptr<TT3dRoadModel> model = host.NewCSectionList(4242, none);
    EXPECT_EQ(model->RoadHorBuild(), -1);
    EXPECT_THROW(model->Update1(), EVialtroError);
}


// The export object carries the user's stripes of each road model, made up
// to date; one that cannot be laid on the road is left out rather than
// failing the whole export.
TEST_F(ProjectScene, TheExportObjectLeavesOutAUserStripeThatCannotBeLaidOnTheRoad)
{
    auto project = Open(Sample);
    TT3dObject& road = *Scene(*project).GetT3dObject(1);
    auto& model = dynamic_cast<TProjectRoadModel&>(road.CSectionListSet->GetCSectionList(0));
    TCSectionList& list = model.Model();
    auto stripe = std::make_unique<road3d::TStripe>(nullptr, &list);
    stripe->SetRangeLo(1e9);  // past the road's end
    stripe->SetRangeHi(1e9 + 10);
    list.ManagedStripes.push_back(std::move(stripe));
    TT3dExportObject o;
    ASSERT_NO_THROW(o = MakeT3dExportObject(road));
    ASSERT_EQ(o.RoadManagedStripes.size(), o.RoadModels.size());
    EXPECT_TRUE(o.RoadManagedStripes[0].empty());
    EXPECT_TRUE(list.ManagedStripes[0]->Invalidated());
}

}  // namespace
}  // namespace vialtro
