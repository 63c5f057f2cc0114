// The built-in tours: their order, lengths and looks, the rendered tours
// left out when only software rendering is allowed, the second demo
// project found whatever the case of its name, a missing project stopping
// its tour, and the short labels put into a loaded project.
#include "app/demonstration_track_views.h"
#include "app/demonstration_tracks.h"

#include "core/error.h"
#include "core/folders.h"
#include "document/project.h"
#include "graphics/graphics_start.h"
#include "plan/grx_oriz.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "view3d/scene/project/project_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// Three parent steps climb from the test data folder to the tree that holds samples: if
// VIALTRO_TEST_DATA were /src/app/tests/data, the path would be /src/samples/Sample.qzw.
const fs::path Sample =
    fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";

// Points the two global resource folders at a fresh temporary tree for the life of one object, so
// a test sees only the project files it writes itself. It has to be constructed before
// MakeDemonstrationTracks, because the tests expect the tours' filenames to lie under these
// folders as soon as the list is returned.
struct TFolders {
    // These initializers run before the constructor's body, so they still catch the folders as
    // they were before the redirection.
    fs::path SavedCommon = CommonResourcesFolder, SavedLanguage = LanguageResourcesFolder;
    fs::path Root;
    TFolders()
    {
        // mkdtemp writes the chosen name over the six X's in place, hence a modifiable string and
        // data() rather than a constant.
        std::string pattern = (fs::temp_directory_path() / "vialtro-tours-XXXXXX").string();
        Root = ::mkdtemp(pattern.data());
        CommonResourcesFolder = Root / "Common";
        LanguageResourcesFolder = Root / "EN";
        // Both WelcomeScreen folders start empty, so a tour's project is missing unless the test
        // creates it.
        fs::create_directories(CommonResourcesFolder / "WelcomeScreen");
        fs::create_directories(LanguageResourcesFolder / "WelcomeScreen");
    }
    ~TFolders()
    {
        // The globals are put back before the tree is deleted, so they don't name a removed
        // folder.
        CommonResourcesFolder = SavedCommon;
        LanguageResourcesFolder = SavedLanguage;
        fs::remove_all(Root);
    }
};

TEST(DemonstrationTracks, NineToursInOrderWithTheirLengthsLooksAndNoLoop)
{
    TFolders folders;
    auto list = MakeDemonstrationTracks(false);
    struct TRow {
        // Compared with its case: with no file on disk to match, the fifth tour keeps the
        // "Demo2.QZW" it asks for, while the last two ask for "Demo2.qzw".
        const char* Name;
        const char* File;
        double Duration, Opacity;
        size_t Plan, Survey, Surface, Init;
        bool Rendering;
    };
    // The durations add up to 1024, which the list's TotalDuration must equal; the loop sums them
    // from the tracks themselves.
    const TRow rows[9] = {
        {"Intersections", "Intersections.qzw", 65, 0.5, 6, 0, 0, 0, false},
        {"Horizontal 1", "Demo1.qzw", 120, 0.5, 17, 0, 0, 0, false},
        {"Horizontal 2", "Demo1.qzw", 105, 0.5, 12, 2, 0, 0, false},
        {"Horizontal 3", "NiceRoad.qzw", 162, 0.5, 15, 6, 0, 2, false},
        {"3d1", "Demo2.QZW", 80, 0.5, 0, 4, 0, 0, false},
        {"3d2", "Demo1.qzw", 115, 0.5, 0, 8, 0, 0, true},
        {"Mountain road", "MountainRoad.qzw", 165, 0.75, 0, 9, 6, 0, true},
        {"Two branch cross section", "Demo2.qzw", 87, 0.75, 0, 6, 1, 1, true},
        {"Procedural sky", "Demo2.qzw", 125, 0.75, 0, 0, 12, 1, true},
    };
    ASSERT_EQ(list->Tracks.size(), 9u);
    double total = 0;
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(rows[i].Name);
        const TAnimationTrack& t = *list->Tracks[i];
        EXPECT_EQ(t.Name, rows[i].Name);
        EXPECT_EQ(fs::path(t.Filename).filename(), rows[i].File);
        EXPECT_EQ(fs::path(t.Filename).parent_path().filename(), "WelcomeScreen");
        EXPECT_DOUBLE_EQ(t.CurrentDuration, rows[i].Duration);
        EXPECT_EQ(t.Appearance.Opacity, rows[i].Opacity);
        EXPECT_FALSE(t.Appearance.Gloss.Visible);
        EXPECT_TRUE(t.Appearance.Separated);
        EXPECT_FALSE(t.Appearance.Extruded);
        EXPECT_FALSE(t.Looping);
        size_t plan = 0, survey = 0, surface = 0;
        // Each comparison adds 0 or 1, so one pass counts the three kinds of node.
        for (const auto& n : t.Nodes) {
            plan += !n->Is3d();
            survey += dynamic_cast<const TAnimationNode3dRoadSurvey*>(n.get()) != nullptr;
            surface += dynamic_cast<const TAnimationNode3dRoadSurface*>(n.get()) != nullptr;
        }
        EXPECT_EQ(plan, rows[i].Plan);
        EXPECT_EQ(survey, rows[i].Survey);
        EXPECT_EQ(surface, rows[i].Surface);
        // Catches a 3D node of some other type, which would be missed by the counts, and a node
        // matched by both casts, which would be counted twice.
        EXPECT_EQ(t.Nodes.size(), plan + survey + surface);
        // Only the sum over the two lists is fixed, not how the nodes are split between 2D and 3D.
        EXPECT_EQ(t.Init2dNodes.size() + t.Init3dNodes.size(), rows[i].Init);
        EXPECT_EQ(t.FileSections.Has(TProjectFileSections::fs3DRendering), rows[i].Rendering);
        // The load handler belongs to the first four tours, the same ones that have plan nodes in
        // the table.
        EXPECT_EQ(bool(t.OnLoadProject), i < 4);
        total += t.CurrentDuration;
    }
    EXPECT_DOUBLE_EQ(list->TotalDuration, total);
    // The sections the plan tours read for themselves.
    EXPECT_TRUE(list->Tracks[0]->FileSections.Drawing && list->Tracks[0]->FileSections.Road);
    EXPECT_FALSE(list->Tracks[3]->FileSections.Drawing);
    EXPECT_TRUE(list->Tracks[3]->FileSections.Road && list->Tracks[3]->FileSections.Editor3D);
    EXPECT_TRUE(list->Tracks[4]->FileSections.Editor3D);
    EXPECT_FALSE(list->Tracks[4]->FileSections.Road);
    // Intersections lies under the language resources.
    EXPECT_EQ(fs::path(list->Tracks[0]->Filename).parent_path().parent_path(), LanguageResourcesFolder);
    EXPECT_EQ(fs::path(list->Tracks[1]->Filename).parent_path().parent_path(), CommonResourcesFolder);
}

TEST(DemonstrationTracks, SoftwareOnlyKeepsTheFirstFiveAndNoneOfThemRenders)
{
    TFolders folders;
    auto list = MakeDemonstrationTracks(true);
    ASSERT_EQ(list->Tracks.size(), 5u);
    for (const auto& t : list->Tracks) {
        EXPECT_FALSE(t->ReqGraphics3dRendering) << t->Name;
        // Having 3D nodes doesn't exclude a tour: by the table above, the first five hold 2 + 6 +
        // 4 = 12 of them. What is ruled out is the rendering mode, and the cast to the 3D node
        // type relies on Is3d() having been checked.
        for (const auto& n : t->Nodes)
            if (n->Is3d()) {
                EXPECT_NE(static_cast<const TAnimationNode3d&>(*n).ViewSettings.RenderingMode, r3Rendering) << t->Name;
            }
    }
}

// On Linux "Demo2.QZW" and "Demo2.qzw" are two names: the tour asking for
// the first must find the file written as the second.
TEST(DemonstrationTracks, TheDemoProjectIsFoundWhateverTheCaseOfItsName)
{
    TFolders folders;
    const fs::path written = CommonResourcesFolder / "WelcomeScreen" / "Demo2.qzw";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // list is built and its name looked up.
    std::ofstream(written) << "x";
    auto list = MakeDemonstrationTracks(true);
    EXPECT_EQ(fs::path(list->Tracks[4]->Filename), written);
    // Without a match the path comes back as asked, not empty, so a later error can still name the
    // file.
    EXPECT_EQ(FindFileIgnoringCase(CommonResourcesFolder / "WelcomeScreen", "Missing.qzw"),
              CommonResourcesFolder / "WelcomeScreen" / "Missing.qzw");
}

TEST(DemonstrationTracks, AMissingProjectStopsItsTourWithItsName)
{
    TFolders folders;
    auto list = MakeDemonstrationTracks(true);
    TDemonstrationTrackViews views;
    list->Views = &views;
    try {
        // Index 1 is "Horizontal 1", whose Demo1.qzw doesn't exist in the empty temporary folder.
        list->LoadTrack(1);
        // FAIL() returns from the test, so the check after the catch runs only when the expected
        // error was thrown.
        FAIL() << "no error";
    } catch (const EVialtroError& e) {
        EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Demo1.qzw"), std::string::npos);
    }
    EXPECT_FALSE(views.Project);
}

TEST(DemonstrationTracks, LabelsBecomePrefixAndIndex)
{
    // A copy of the global registry, put back at the end so that the registrations below don't
    // carry over into other tests.
    TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    RegisterProjectScene3d();
    {
        TAnimationTrackList list;
        TDemonstrationTrackViews views;
        list.Views = &views;
        TAnimationTrack* track = list.AddTrack(Sample.string());
        track->FileSections.Drawing = track->FileSections.Road = true;
        track->AddNode2d(5, fmSeparate);
        track->Close();
        // Has to be set before LoadTrack, the call that loads the project whose labels are
        // examined below.
        track->OnLoadProject = NormalizeDemonstrationLabels;
        list.LoadTrack(0);
        ASSERT_TRUE(views.Project);
        auto* set = dynamic_cast<TTerrainSet*>(views.Project->TerrainSet.get());
        ASSERT_TRUE(set && !set->Terrains.empty());
        const TTerrain& terrain = *set->Terrains[0];
        // More than three points are needed because index 3 is read below.
        ASSERT_GT(terrain.PointList.size(), 3u);
        // Numbering starts at zero and follows the position in the list: with a prefix "P", the
        // first point is "P0" and the fourth "P3".
        EXPECT_EQ(terrain.PointList[0].FName.View(), terrain.Settings.PointNamePrefix + "0");
        EXPECT_EQ(terrain.PointList[3].FName.View(), terrain.Settings.PointNamePrefix + "3");
        auto* plan = dynamic_cast<THoriz*>(views.Project->Horiz.get());
        ASSERT_TRUE(plan && plan->Count() > 0);
        const TRoad& road = *plan->Road(0);
        ASSERT_GT(road.PIList.size(), 1u);
        // The vertex prefix comes from a function, unlike the terrain's and the stations', which
        // come from the settings of the object itself.
        EXPECT_EQ(road.PIList[1]->TopLabel, VertexLabelPrefix() + "1");
        ASSERT_FALSE(road.DiaPlaceList.empty());
        // The subtraction is unsigned and would wrap round on an empty list, hence the assertion
        // just before it.
        const size_t last = road.DiaPlaceList.size() - 1;
        const TDiaPlace& station = *road.DiaPlaceList[last];
        // The station's code picks the prefix, but the number is its place in the whole list, not
        // a count per code: the last of 12 stations whose code maps to "K" would be "K11".
        EXPECT_EQ(station.Name, road.Options.cDiaName[size_t(station.Code)] + std::to_string(last));
        // Lets go of the project while views still exists; views is declared after list and is
        // therefore destroyed first.
        list.Reset();
    }
    ProjectModelRegistry() = saved;
}

}  // namespace
