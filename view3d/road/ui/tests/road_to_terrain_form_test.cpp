// Roads to terrains on the sample project's road: the dialog's defaults
// and breakline levels, a road becoming its own terrain with or without
// breaklines, the ground fitting through the ground clipping, and bad
// numbers that convert nothing.
#include "view3d/road/ui/road_to_terrain_form.h"

#include "core/convert_error.h"
#include "core/language.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/translation_file.h"
#include "profile/model/lse_project_model.h"
#include "road/horiz.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "terrain/validation/tests/structural_findings.h"
#include "terrain/validation/validate_terrain.h"
#include "ui/tests/widget_golden.h"
#include "ui/tests/widget_texts.h"
#include "view3d/road/road_model.h"
#include "view3d/road/road_model_clip.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <memory>

namespace vialtro {
namespace {

// Each test gets its own copy of the sample project, the terrain set cast out of it and the id of
// a road set with sections. The model registry, the ground clipping and the message box handler
// are shared by the whole program, so SetUp saves them and TearDown puts them back; a test may
// replace them freely in between.
class RoadToTerrain : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedRegistry = ProjectModelRegistry();
        SavedClip = RoadGroundClip();
        // Emptied so that a test sees no ground clipping unless it sets one itself. SavedClip
        // still holds the program's own for the test that needs it.
        RoadGroundClip() = nullptr;
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        // The five parent_path calls climb from the test data directory to the one that holds
        // samples.
        const auto sample = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path()
                                .parent_path().parent_path() / "samples" / "Sample.qzw";
        ASSERT_TRUE(Project->LoadFromFile(sample));
        // The test on RoadSetId keeps the first road set with sections; later ones do not replace
        // it.
        for (const auto& set : Project->Manager->RoadSets)
            if (set->SecExists && RoadSetId < 0)
                RoadSetId = set->Id;
        ASSERT_GE(RoadSetId, 0);
        Set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
        ASSERT_NE(Set, nullptr);
        ASSERT_GE(Set->Count(), 1);
        // Messages are collected and answered with OK, so no dialog waits for a user and a test
        // can check the texts.
        OldBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return ButtonResult(TMsgButton::OK);
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is taken out before the fixture goes. The
        // project is destroyed while the registry it was loaded with is still in place.
        SetMessageBoxHandler(OldBox);
        Project.reset();
        ProjectModelRegistry() = SavedRegistry;
        RoadGroundClip() = SavedClip;
    }
    static int32_t Breaklines(const TTerrain& T)
    {
        int32_t n = 0;
        // The comparison counts as 1 or 0, so n ends as the number of breaklines.
        for (const TTerrainLine& l : T.POBList)
            n += l.FPOBType == pobBreakline;
        return n;
    }
    TProjectModelRegistry SavedRegistry;
    TRoadGroundClip SavedClip;
    TMessageBoxHandler OldBox;
    std::vector<std::string> Boxes;
    std::unique_ptr<TProject> Project;
    TTerrainSet* Set = nullptr;
    int32_t RoadSetId = -1;
};

TEST_F(RoadToTerrain, DefaultsAndBreaklineLevelsFollowTheTwoChecksAsTheGolden)
{
    TRoadToTerrainForm form;
    form.ImportData(*Project, Set->GetTerrain(0)->Id);
    EXPECT_EQ(form.windowTitle().toStdString(), "Μετατροπή σε Έδαφος");
    EXPECT_EQ(form.edDisplacement->text().toStdString(), "2");
    EXPECT_EQ(form.edSlope->text().toStdString(), "1");
    EXPECT_TRUE(form.cbInsertBreaklines->isChecked());
    EXPECT_FALSE(form.cmRoadLine->isEnabled());
    EXPECT_EQ(form.cmGround->count(), Set->Count());
    EXPECT_EQ(form.cmGround->currentIndex(), 0);
    // No ground clipping: the fitting is not offered.
    EXPECT_FALSE(form.cbGround->isEnabled());
    EXPECT_FALSE(form.cbGround->isChecked());
    EXPECT_FALSE(form.cmGround->isEnabled());
    form.resize(form.sizeHint());
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "road_to_terrain_form"));

    // Enabled by hand: without a clipping ImportData leaves the box disabled, and a disabled box
    // ignores click().
    form.cbGround->setEnabled(true);
    // Breaklines decide first: with the ground fitted but breaklines unticked the level is still
    // tmNoBreaklines. The ground only chooses between the two levels that have breaklines.
    const struct {
        bool Breaklines, Ground;
        TBreaklineLevel Level;
    } cases[] = {{true, true, TBreaklineLevel::tmAllBreaklines},
                 {true, false, TBreaklineLevel::tmSurfaceBreaklines},
                 {false, true, TBreaklineLevel::tmNoBreaklines},
                 {false, false, TBreaklineLevel::tmNoBreaklines}};
    for (const auto& c : cases) {
        form.cbInsertBreaklines->setChecked(c.Breaklines);
        // click() emits clicked as a user's press does, which setChecked() does not, so the ground
        // controls follow. Since it toggles, it is used only when the state differs from the case.
        if (form.cbGround->isChecked() != c.Ground)
            form.cbGround->click();
        EXPECT_EQ(form.BreaklineLevel(), c.Level) << c.Breaklines << c.Ground;
        EXPECT_EQ(form.cmGround->isEnabled(), c.Ground);
        EXPECT_EQ(form.edSlope->isEnabled(), c.Ground);
    }
}

TEST_F(RoadToTerrain, EachRoadBecomesItsOwnTerrainWithBreaklinesOnlyWhenAsked)
{
    TRoadToTerrainForm form;
    form.ImportData(*Project, Set->GetTerrain(0)->Id);
    const int32_t before = Set->Count();
    const int32_t groundPoints = Set->GetTerrain(0)->PointCount();
    // The same road twice has to give two separate terrains with equal points. They are appended
    // in order: with 3 terrains before, with[0] is found at index 3.
    const std::vector<TTerrain*> with = form.ConvertRoadsToTerrain({RoadSetId, RoadSetId});
    ASSERT_EQ(with.size(), 2u);
    ASSERT_EQ(Set->Count(), before + 2);
    EXPECT_EQ(Set->GetTerrain(before), with[0]);
    EXPECT_NE(with[0], with[1]);
    EXPECT_GT(with[0]->PointCount(), 100);
    EXPECT_GT(with[0]->TriangleCount(), 100);
    EXPECT_EQ(with[0]->PointCount(), with[1]->PointCount());
    EXPECT_GT(Breaklines(*with[0]), 0);
    EXPECT_NE(with[0]->CurrentLayer, nullptr);
    // The surface does not depend on the breaklines: the same road without them has no breakline
    // but the same number of triangles.
    form.cbInsertBreaklines->setChecked(false);
    const std::vector<TTerrain*> without = form.ConvertRoadsToTerrain({RoadSetId});
    ASSERT_EQ(without.size(), 1u);
    EXPECT_EQ(Breaklines(*without[0]), 0);
    EXPECT_EQ(without[0]->TriangleCount(), with[0]->TriangleCount());
    EXPECT_EQ(Set->GetTerrain(0)->PointCount(), groundPoints);
}

TEST_F(RoadToTerrain, TheGroundFittingClipsTheChosenGroundForEveryRoadAndAddsTheConnectingSlope)
{
    std::vector<TTerrain*> clipped;
    // A stand-in for the clipping: one cut point beside each road edge of
    // every strip between two sections, a metre out and half a metre up.
    RoadGroundClip() = [&](TTerrain& Ground, TCSectionList& Model) {
        clipped.push_back(&Ground);
        EXPECT_FALSE(Model.CSections.empty());
        TRoadModelClipOutline clip(Model);
        for (int32_t i = 0; i + 1 < clip.SectionCount(); ++i) {
            const std::vector<polyra::vcTVector3> a = clip.SectionProfile(i), b = clip.SectionProfile(i + 1);
            // A profile of fewer than two points has no separate left and right edge, so its strip
            // gets no cut points.
            if (a.size() < 2 || b.size() < 2)
                continue;
            for (int side = 0; side < 2; ++side) {
                const polyra::vcTVector3 e = side == 0 ? a.front() : a.back(), o = side == 0 ? a.back() : a.front(),
                                         n = side == 0 ? b.front() : b.back();
                // The unit vector in plan from the opposite edge to this one points away from the
                // road. For e = (6, 0) and o = (-4, 0) the length is 10 and the vector (1, 0), so
                // p lies 1 m outside the middle of the edge. Edges that coincide in plan give (0,
                // 0) instead of a division by zero.
                const double len = std::hypot(e.X - o.X, e.Y - o.Y);
                const double ox = len > 0 ? (e.X - o.X) / len : 0, oy = len > 0 ? (e.Y - o.Y) / len : 0;
                const polyra::vcTVector3 p{{{(e.X + n.X) / 2 + ox, (e.Y + n.Y) / 2 + oy, (e.Z + n.Z) / 2 + 0.5}}};
                clip.AddSidePoint(i, side, -1, p, clip.NewUniqueId());
            }
        }
    };
    // A second terrain, empty but for its name, shows that the terrain chosen by id is the one
    // clipped and not simply the first.
    Set->NewTerrain()->Name = "Δεύτερο";
    TTerrain* second = Set->GetTerrain(Set->Count() - 1);
    TRoadToTerrainForm form;
    form.ImportData(*Project, second->Id);
    EXPECT_TRUE(form.cbGround->isEnabled());
    EXPECT_TRUE(form.cbGround->isChecked());
    EXPECT_EQ(form.cmGround->currentText().toStdString(), "Δεύτερο");
    EXPECT_EQ(form.BreaklineLevel(), TBreaklineLevel::tmAllBreaklines);
    const std::vector<TTerrain*> fitted = form.ConvertRoadsToTerrain({RoadSetId, RoadSetId});
    // One clipping for each road given, both on the chosen terrain.
    EXPECT_EQ(clipped, (std::vector<TTerrain*>{second, second}));
    ASSERT_EQ(fitted.size(), 2u);
    // The sides and end caps come with the fitting.
    form.cbGround->click();
    const std::vector<TTerrain*> plain = form.ConvertRoadsToTerrain({RoadSetId});
    // Still 2: with the fitting unticked the third conversion did not call the clipping.
    EXPECT_EQ(clipped.size(), 2u);
    EXPECT_GT(fitted[0]->TriangleCount(), plain[0]->TriangleCount());
}

TEST_F(RoadToTerrain, TheProgramsGroundClippingCarriesTheKeptGroundIntoTheRoadsTerrainAndLeavesTheGround)
{
    // The program's own clipping is there from the start.
    ASSERT_TRUE(static_cast<bool>(SavedClip));
    RoadGroundClip() = SavedClip;
    TTerrain* ground = Set->GetTerrain(0);
    ASSERT_GT(ground->TriangleCount(), 0);
    // Taken before the conversions, to be compared afterwards: the clipping may read the ground
    // but not change it.
    const int32_t points = ground->PointCount(), triangles = ground->TriangleCount();
    TRoadToTerrainForm form;
    form.ImportData(*Project, ground->Id);
    EXPECT_TRUE(form.cbGround->isChecked());
    const std::vector<TTerrain*> fitted = form.ConvertRoadsToTerrain({RoadSetId});
    // The same road without the ground gives the base for the differences below, which then
    // measure only what the fitting added.
    form.cbGround->click();
    const std::vector<TTerrain*> plain = form.ConvertRoadsToTerrain({RoadSetId});
    ASSERT_EQ(fitted.size(), 1u);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_TRUE(Boxes.empty()) << (Boxes.empty() ? "" : Boxes[0]);
    EXPECT_EQ(ground->PointCount(), points);
    EXPECT_EQ(ground->TriangleCount(), triangles);
    // Most of the ground lies beside the road: its triangles come along.
    EXPECT_GT(fitted[0]->TriangleCount() - plain[0]->TriangleCount(), triangles / 2);
    EXPECT_GT(fitted[0]->PointCount() - plain[0]->PointCount(), points / 2);
    // The fitted road is a valid network: where the ground runs a few
    // millimetres off the road edge and the cut points crowd together, the
    // side walls leave no sliver that the connecting slope flattens to
    // nothing in plan.
    EXPECT_TRUE(ValidateTerrain(*fitted[0], nullptr, false)) << testing_validation::StructuralFindings();
    // Called after the expectation, whose failure text is built from the validation's findings.
    FreeValidationData();
    // Nor is any triangle turned over or without area in plan.
    for (size_t i = 0; i < fitted[0]->TriangleList.size(); ++i) {
        const auto& t = fitted[0]->TriangleList[i].Points;
        const TTerrainPoint &a = fitted[0]->PointList[size_t(t[0])], &b = fitted[0]->PointList[size_t(t[1])],
                            &c = fitted[0]->PointList[size_t(t[2])];
        // Twice the signed area in plan. For (0,0), (0,1), (1,0) it is 0*0 - 1*1 = -1, the sign
        // required here; the reverse order gives +1. The small negative limit also rejects
        // triangles that have collapsed to a line.
        EXPECT_LT((b.FX - a.FX) * (c.FY - a.FY) - (c.FX - a.FX) * (b.FY - a.FY), -1e-8) << "triangle " << i;
    }
}

TEST_F(RoadToTerrain, ABadDisplacementOrSlopeKeepsTheDialogOpenAndConvertsNothing)
{
    TRoadToTerrainForm form;
    form.ImportData(*Project, Set->GetTerrain(0)->Id);
    const int32_t before = Set->Count();
    // Letters, a decimal comma, an empty box and a number with a unit. Each OK click brings one
    // message, hence the 4 boxes counted after the loop.
    for (const char* bad : {"abc", "1,5", "", "2cm"}) {
        form.edDisplacement->setText(bad);
        form.bnOk->click();
        EXPECT_NE(form.result(), QDialog::Accepted) << bad;
        // The conversion reads the numbers itself, so it refuses them even when it is called
        // without the OK button.
        EXPECT_THROW(form.ConvertRoadsToTerrain({RoadSetId}), EConvertError) << bad;
        EXPECT_EQ(Set->Count(), before) << bad;
    }
    EXPECT_EQ(Boxes.size(), 4u);
    // A failed EXPECT does not stop the test, so an empty list must not be indexed.
    if (!Boxes.empty()) {
        EXPECT_EQ(Boxes[0], "Ο αριθμός \"abc\" δεν είναι έγκυρος.");
    }
    form.edDisplacement->setText("2.5");
    form.bnOk->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    std::string message;
    EXPECT_TRUE(RoadReadyForTerrain(*Project, RoadSetId, message));
    // An id that no road set has is answered with a message here, while the conversion below
    // throws for it.
    EXPECT_FALSE(RoadReadyForTerrain(*Project, 987654, message));
    EXPECT_EQ(message, "Ο επιλεγμένος δρόμος δεν έχει διατομές.");
    EXPECT_THROW(form.ConvertRoadsToTerrain({987654}), EVialtroError);
}

TEST_F(RoadToTerrain, TheDialogSpeaksEnglish)
{
    // The translations are global, so the language is remembered and set back before the table is
    // freed.
    const std::string saved = CurrentLanguage;
    const auto table = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path()
                           .parent_path().parent_path() / "resources" / "i18n" / "i18n.txt";
    const TTranslationFile file = ReadTranslationFile(table);
    SetTranslations(file.Entries, file.Present);
    SetTranslationLanguages("EL", "EN");
    {
        // Made after the switch of language, as its texts are set during construction; the inner
        // block destroys it before the language changes back.
        TRoadToTerrainForm form;
        EXPECT_EQ(form.windowTitle().toStdString(), "Convert to Terrain");
        std::vector<std::pair<std::string, QString>> texts;
        vialtro::testing::CollectWidgetTexts(form, texts);
        // Guards the loop below, which would pass without checking anything if no texts were
        // collected.
        EXPECT_GT(texts.size(), 8u);
        for (const auto& [where, text] : texts)
            EXPECT_FALSE(vialtro::testing::HasGreek(text)) << where << ": \"" << text.toStdString() << "\"";
    }
    SetTranslationLanguages("EL", saved);
    FreeTranslations();
}

}  // namespace
}  // namespace vialtro
