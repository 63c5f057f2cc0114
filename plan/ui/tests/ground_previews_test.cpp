// The ground profile and ground section previews over the sample road: the
// profile frames itself on the road's ground line once per road, computes
// a missing ground diagram at its first paint and labels only the
// gradients long enough on screen; the section preview follows the
// selected station and shows only its background and a message without
// one; the step buttons act only while a station is selected.
#include "road/dia_place.h"
#include "road/road.h"
#include "road/interchange_hooks.h"
#include "road/intersection_steps.h"
#include "road/road_hooks.h"
#include "road/road_services.h"

#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/project_models.h"
#include "graphics/grx.h"
#include "plan/ui/ground_previews.h"
#include "sections/curve.h"
#include "ui/tests/widget_golden.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "ui/workwindow/polyra_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>

#include <filesystem>
#include <memory>
#include <string>

using namespace vialtro;

TEST(GroundPreviewLabels, AGradientIsLabelledOnlyWhenItsSegmentIsLongEnoughOnScreen)
{
    const int oldHeight = FixedFontHeight;
    FixedFontHeight = 8;
    struct Case {
        int32_t Code;
        double DX, DV, ScreenLength;
        const char* Label;
    };
    for (const Case& c : {Case{0, 10, 0.25, 31.9, ""}, Case{0, 10, 0.25, 32, "2.50 %"}, Case{11, 20, -1, 500, "-5.00 %"},
                          Case{16, 10, -0.25, 100, "25.00 \u2030"}, Case{0, 10, 0.0005, 500, ""},
                          Case{0, 0.0005, 3, 500, ""}})
        EXPECT_EQ(GroundPreviewGradientLabel(c.Code, c.DX, c.DV, c.ScreenLength), c.Label)
            << c.Code << " " << c.DX << " " << c.DV << " " << c.ScreenLength;
    FixedFontHeight = oldHeight;
}

TEST(GroundPreviewLabels, StraightAndCantCodesAreScaledAndAZeroValueDividesNothing)
{
    EXPECT_DOUBLE_EQ(GroundPreviewDisplayedValue(15, 0, 0, 10), 0);
    EXPECT_DOUBLE_EQ(GroundPreviewDisplayedValue(15, 0.001, 0, 10), 20);
    EXPECT_DOUBLE_EQ(GroundPreviewDisplayedValue(15, -0.001, 0, 10), -20);
    EXPECT_DOUBLE_EQ(GroundPreviewDisplayedValue(15, 2, 0, 10), 5);
    EXPECT_DOUBLE_EQ(GroundPreviewDisplayedValue(16, 0.3, 0, 10), 3);
    EXPECT_DOUBLE_EQ(GroundPreviewDisplayedValue(11, 123.4, 0, 10), 123.4);
}

namespace {

class GroundPreviewForms : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        // The road sets get their profile diagrams, and the ground under
        // the axis comes from the current terrain.
        SavedHooks = RoadHooks();
        SavedServices = RoadServices();
        SavedInterchangeHooks = InterchangeHooks();
        SavedSteps = IntersectionSteps();
        SavedFactory = ProjectModelRegistry().Diagrams;
        RegisterDiagrams(ProjectModelRegistry());
        RoadHooks().GroundHeight = [](TRoad& road, double x, double y, double& z) {
            auto* set = road.Project() ? dynamic_cast<TTerrainSet*>(road.Project()->TerrainSet.get()) : nullptr;
            return set && set->CurrentTerrain && set->CurrentTerrain->GetZFromXY(x, y, z);
        };
        TOrizSampleTest::SetUp();
        Lse = std::make_unique<TLseGroundForm>();
        Sec = std::make_unique<TSecGroundForm>();
        Saved = vialtro::GroundPreviews();
        vialtro::GroundPreviews().Lse = Lse.get();
        vialtro::GroundPreviews().Sec = Sec.get();
        Form->InitializeForms();
        for (TGroundPreviewBase* f : {static_cast<TGroundPreviewBase*>(Lse.get()), static_cast<TGroundPreviewBase*>(Sec.get())})
            f->resize(420, 300);
    }
    void TearDown() override
    {
        Form->FinalizeForms();
        vialtro::GroundPreviews() = Saved;
        Lse.reset();
        Sec.reset();
        TOrizSampleTest::TearDown();
        ProjectModelRegistry().Diagrams = SavedFactory;
        RoadServices() = SavedServices;
        RoadHooks() = SavedHooks;
        InterchangeHooks() = SavedInterchangeHooks;
        IntersectionSteps() = SavedSteps;
    }
    TRoadHooks SavedHooks;
    TInterchangeHooks SavedInterchangeHooks;
    TIntersectionSteps SavedSteps;
    TRoadServices SavedServices;
    decltype(ProjectModelRegistry().Diagrams) SavedFactory;
    TRoad& Road() { return *Horiz().RoadList.at(0); }
    void SelectStation(int Item)
    {
        Form->Grx()->SetCurrentItem(&Road());
        Form->Grx()->CurrentData.SelMode = 1;
        Form->Grx()->CurrentData.Item = Item;
    }
    static void Paint(QWidget& W)
    {
        W.show();
        vialtro::testing::Pump();
        W.grab();
    }
    std::unique_ptr<TLseGroundForm> Lse;
    std::unique_ptr<TSecGroundForm> Sec;
    TGroundPreviews Saved;
};

TEST_F(GroundPreviewForms, TheProfileFramesOnceOnItsRoadAndKeepsTheFrameWhenTheSameRoadIsSelectedAgain)
{
    Road().CalculateLseDiagrams();
    Form->Grx()->SetCurrentItem(&Road());
    EXPECT_EQ(Lse->Ergo, Project.get());
    // The first paint frames the whole road: its ground line and grade
    // line fill the panel.
    Paint(*Lse);
    EXPECT_EQ(Lse->LastRoad, &Road());
    EXPECT_EQ(Lse->StatusPanel0->text().toStdString(), Road().Name());
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Lse, "plan_ground_profile_preview"));
    Lse->pnl->Translate(100, 5);
    const auto moved = Lse->pnl->Camera.Position;
    Form->Grx()->SetCurrentItem(nullptr);
    Form->Grx()->SetCurrentItem(&Road());
    Lse->grab();
    EXPECT_DOUBLE_EQ(Lse->pnl->Camera.Position.X, moved.X);
    EXPECT_DOUBLE_EQ(Lse->pnl->Camera.Position.Y, moved.Y);
    Lse->mi_ZoomExtents->trigger();
    EXPECT_NE(Lse->pnl->Camera.Position.X, moved.X) << "zoom to extents centres on the ground line again";
}

// The profile's status named the last road drawn after it was no longer
// current (an empty panel over "Main alignment"), and after the window let
// go of its project, over the next project's plan.
TEST_F(GroundPreviewForms, TheProfileNamesNoRoadThatItDoesNotDraw)
{
    ASSERT_GT(Horiz().RoadList.size(), 1u) << "with one road that road is always current";
    Road().CalculateLseDiagrams();
    Form->Grx()->SetCurrentItem(&Road());
    Paint(*Lse);
    EXPECT_EQ(Lse->StatusPanel0->text().toStdString(), Road().Name());
    Lse->pnl->Translate(100, 5);
    const auto moved = Lse->pnl->Camera.Position;
    Form->Grx()->SetCurrentItem(nullptr);
    Lse->grab();
    EXPECT_EQ(Lse->StatusPanel0->text().toStdString(), "Δεν έχετε επιλέξει δρόμο.");
    // The same road current again keeps the frame the user moved.
    Form->Grx()->SetCurrentItem(&Road());
    Lse->grab();
    EXPECT_EQ(Lse->StatusPanel0->text().toStdString(), Road().Name());
    EXPECT_DOUBLE_EQ(Lse->pnl->Camera.Position.X, moved.X);
    // Let go of the project, it names nothing of it.
    Lse->Unbind();
    Lse->grab();
    EXPECT_TRUE(Lse->StatusPanel0->text().isEmpty()) << Lse->StatusPanel0->text().toStdString();
}

// The paint wrote the ground line of a road with none into its road set:
// the project changed by a look at it.
TEST_F(GroundPreviewForms, ACalculatedRoadWithoutGroundLineShowsItWithoutWritingTheRoadSet)
{
    TDiagrammata* diags = RoadDiagrams(Road());
    ASSERT_NE(diags, nullptr);
    Road().Calculated = true;
    diags->DeleteDiagram(11);
    ASSERT_EQ(diags->DiagrammaByCode(11), nullptr);
    const int32_t count = diags->Count();
    Form->Grx()->SetCurrentItem(&Road());
    Paint(*Lse);
    const QImage shot = Lse->pnl->grab().toImage();
    int green = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            green += qGreen(p) > 120 && qRed(p) < 90 && qBlue(p) < 90;
        }
    EXPECT_GT(green, shot.width() / 2) << "the ground line is drawn";
    EXPECT_EQ(diags->DiagrammaByCode(11), nullptr);
    EXPECT_EQ(diags->Count(), count);
}

TEST_F(GroundPreviewForms, WithoutAStationTheSectionShowsOnlyItsBackgroundAndSaysSo)
{
    Form->Grx()->SetCurrentItem(&Road());
    Paint(*Sec);
    EXPECT_EQ(Sec->StatusPanel0->text().toStdString(), "Δεν έχετε επιλέξει διατομή.");
    EXPECT_EQ(Sec->myCurve, nullptr);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Sec, "plan_ground_section_preview_empty"));
}

TEST_F(GroundPreviewForms, TheSectionFollowsTheSelectedStation)
{
    ASSERT_GT(Road().DiaPlaceList.size(), 3u);
    SelectStation(2);
    Paint(*Sec);
    TDiaPlace* station = Road().iDiaPlace(2);
    EXPECT_EQ(Sec->myDia, station);
    EXPECT_EQ(Sec->StatusPanel0->text().toStdString(), Road().Name() + " Διατομή " + station->Name);
    ASSERT_NE(Sec->myCurve, nullptr);
    EXPECT_GT(Sec->myCurve->Count(), 1);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Sec, "plan_ground_section_preview"));
    SelectStation(3);
    Sec->grab();
    EXPECT_EQ(Sec->myDia, Road().iDiaPlace(3));
}

TEST_F(GroundPreviewForms, TheStepButtonsActOnlyWhileAStationIsSelected)
{
    int next = 0, prev = 0;
    for (TGroundPreviewBase* f : {static_cast<TGroundPreviewBase*>(Lse.get()), static_cast<TGroundPreviewBase*>(Sec.get())}) {
        f->OnNextItem = [&] { ++next; };
        f->OnPrevItem = [&] { ++prev; };
        Form->Grx()->SetCurrentItem(&Road());
        Form->Grx()->CurrentData.SelMode = 0;
        f->mi_Next->trigger();
        f->mi_Prev->trigger();
        SelectStation(1);
        f->mi_Next->trigger();
        f->mi_Prev->trigger();
    }
    EXPECT_EQ(next, 2);
    EXPECT_EQ(prev, 2);
}

}  // namespace

namespace {

// The titles went through Qt's own lookup, which has no translator here:
// "Μηκοτομή Εδάφους" and "Έδαφος Διατομής" in the English interface.
TEST_F(GroundPreviewForms, InEnglishBothPreviewsAreTitledInEnglish)
{
    const vialtro::TTranslationFile table = vialtro::ReadTranslationFile(
        std::filesystem::path(VIALTRO_TEST_DATA) / ".." / ".." / ".." / ".." / "resources" / "i18n" / "i18n.txt");
    vialtro::SetTranslations(table.Entries, table.Present);
    vialtro::SetTranslationLanguages("EL", "EN");
    struct TGreekAgain {
        ~TGreekAgain() { vialtro::FreeTranslations(); }
    } greekAgain;
    TLseGroundForm profile;
    TSecGroundForm section;
    EXPECT_EQ(profile.windowTitle().toStdString(), "Ground Profile");
    EXPECT_EQ(section.windowTitle().toStdString(), "Section Ground");
    const auto* zoom = profile.findChild<QAction*>("mi_ZoomExtents");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->toolTip().toStdString(), "Zoom to the project's extents");
}

}  // namespace
