// The sidebar's track views over a real project: the plan and 3D views
// that a track asks for, each node's picture at the display size with its
// own view position or camera, a picture per buffer (the second picture of
// a cross-fade must not overwrite the first), and a file that is no
// project stopping its track.
#include "app/demonstration_track_views.h"

#include "core/error.h"
#include "core/language.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/translation_file.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "graphics/graphics_start.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "terrain/terrain_start.h"
#include "view3d/camera/camera.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <algorithm>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

const fs::path Sample =
    fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";

uint64_t Checksum(const polyra::vcTSurface& S)
{
    uint64_t h = 1469598103934665603ull;
    for (int32_t y = 0; y < S.Height; ++y) {
        const uint8_t* row = S.PixelBuffer.Offset + int64_t(y) * S.PixelBuffer.Pitch;
        for (int32_t x = 0; x < S.Width * 4; ++x)
            h = (h ^ row[x]) * 1099511628211ull;
    }
    return h;
}

class DemonstrationTrackViews : public ::testing::Test {
protected:
    TProjectModelRegistry SavedModels = ProjectModelRegistry();
    TAnimationTrackList List;
    TDemonstrationTrackViews Views;
    void SetUp() override
    {
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        RegisterProjectScene3d();
        List.DisplayWidth = 160;
        List.DisplayHeight = 120;
        List.Views = &Views;
    }
    void TearDown() override
    {
        List.Reset();
        ProjectModelRegistry() = SavedModels;
        polyra::vcSetContext(nullptr);
    }
};

TEST_F(DemonstrationTrackViews, EachNodeDrawsItsOwnViewIntoAPictureOfItsBuffer)
{
    TAnimationTrack* track = List.AddTrack(Sample.string());
    track->FileSections.Drawing = track->FileSections.Road = true;
    TAnimationNode2d* a = track->AddNode2d(5, fmSeparate);
    a->ViewSettings.RenderingMode = r2DefaultOnPaper;
    a->Scale = {0.5, 0.5};
    TAnimationNode2d* b = track->AddNode2d(5, fmSeparate);
    b->ViewSettings.RenderingMode = r2Sketch;
    b->Position = {-1e6, 50};
    b->Scale = {2, 2};
    TAnimationNode3dRoadSurvey* c = track->AddNode3dRoadSurvey(5, fmSeparate);
    c->Position = 10;
    c->PositionStep = 2;
    c->Angles = {0.5, 2.5, 200};
    track->Close();
    ASSERT_TRUE(track->ReqGraphics2d && track->ReqGraphics3dEditor);

    List.LoadTrack(0);
    ASSERT_TRUE(Views.Project && Views.Plan && Views.View3d);
    EXPECT_TRUE(Views.Project->Demonstration);

    // The first node looks at the whole plan, the second far off it.
    Views.Plan->ZoomExtents();
    a->Position = {Views.Plan->ViewX, Views.Plan->ViewY};
    a->Scale = {Views.Plan->ViewScaleX, Views.Plan->ViewScaleY};
    a->TimeStamp = 0;
    polyra::vcTSurface* first = a->Render(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width, 160);
    EXPECT_EQ(first->Height, 120);
    EXPECT_EQ(Views.Plan->RenderingMode, TGrxRenderingMode::rmDefaultOnPaper);
    const uint64_t before = Checksum(*first);

    b->TimeStamp = b->Time + 1;
    polyra::vcTSurface* second = b->Render(1);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(Checksum(*first), before);
    EXPECT_NE(Checksum(*second), before);
    EXPECT_EQ(Views.Plan->ViewX, -1e6);
    EXPECT_EQ(Views.Plan->ViewY, 50);
    EXPECT_EQ(Views.Plan->ViewScaleX, 2);

    c->TimeStamp = c->Time + 3;
    polyra::vcTSurface* scene = c->Render(0);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Width, 160);
    EXPECT_EQ(scene->Height, 120);
    TCamera& camera = *Views.View3d->Cameras[0];
    EXPECT_EQ(camera.Mode, cmRoadSurvey);
    EXPECT_TRUE(Views.View3d->UseSoftware());

    // A picture at a new display size after the resize.
    List.DisplayWidth = 96;
    List.DisplayHeight = 64;
    List.Resize();
    a->TimeStamp = 2;
    polyra::vcTSurface* resized = a->Render(0);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->Width, 96);
    EXPECT_EQ(resized->Height, 64);

    List.Reset();
    EXPECT_FALSE(Views.Project);
}

// The loading list of the start page names the blocks being read by their
// captions, in the interface's language: the file's own block names
// ("Σχέδιο", "Έδαφος", "Χάραξη", "Επιλογές") are Greek whatever the
// interface's language, and the list's stages and captions were English in
// the Greek interface.
TEST_F(DemonstrationTrackViews, TheLoadingListSpeaksTheInterfacesLanguageAndNamesTheBlocksByTheirCaptions)
{
    const TTranslationFile table =
        ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
    ASSERT_FALSE(table.Entries.empty());
    SetTranslations(table.Entries, table.Present);
    const std::string saved = CurrentLanguage;
    struct TRow {
        const char* Language;
        std::vector<std::string> Shows;  // stages the list must show
        const char* NotLetters;          // letters no stage may hold (beside the file's identifiers)
    };
    const TRow rows[] = {
        {"EN", {"Loading file", "Reading Drawing", "Reading Terrain (", "Reading Terrain volume", "Initializing graphics"}, "greek"},
        {"EL", {"Φόρτωση αρχείου", "Ανάγνωση Σχέδιο", "Ανάγνωση Έδαφος (", "Ανάγνωση Ογκομέτρηση εδάφους",
                "Αρχικοποίηση γραφικών"}, "english words"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Language);
        SetTranslationLanguages("EL", row.Language);
        std::vector<std::string> shown;
        TAnimationTrackList list;
        list.Views = &Views;
        list.DisplayWidth = 160;
        list.DisplayHeight = 120;
        list.OnInitializing = [&shown](int32_t, const std::string& Text) { shown.push_back(Text); };
        TAnimationTrack* track = list.AddTrack(Sample.string());
        track->FileSections.Drawing = track->FileSections.Road = true;
        track->AddNode2d(5, fmSeparate);
        track->Close();
        list.LoadTrack(0);
        ASSERT_TRUE(Views.Project);
        for (const std::string& start : row.Shows)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                    [&start](const std::string& text) { return text.rfind(start, 0) == 0; }))
                << "no stage begins with " << start;
        for (const std::string& text : shown) {
            if (std::string(row.NotLetters) == "greek") {
                EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; }))
                    << "a Greek text in the English list: " << text;
            } else {
                for (const char* word : {"Loading", "Reading", "Initializing", "Drawing", "Preferences", "Road"})
                    EXPECT_EQ(text.find(word), std::string::npos) << "an English word in the Greek list: " << text;
            }
        }
        list.Reset();
    }
    SetTranslationLanguages("EL", saved);
    FreeTranslations();
}

TEST_F(DemonstrationTrackViews, AFileThatIsNoProjectStopsItsTrackAndLeavesNoProject)
{
    const fs::path bad = fs::path(::testing::TempDir()) / "demonstration_not_a_project.qzw";
    {
        std::ofstream out(bad, std::ios::binary);
        out << "this is no project file at all";
    }
    TAnimationTrack* track = List.AddTrack(bad.string());
    track->AddNode2d(5, fmSeparate);
    track->Close();
    EXPECT_THROW(List.LoadTrack(0), EVialtroError);
    EXPECT_FALSE(Views.Project);
    fs::remove(bad);
}

}  // namespace
