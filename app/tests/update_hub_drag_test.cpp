// A vertex of the sample's central road dragged in the plan window: the
// road's calculation brings its profile and its cross sections up to date
// through the update hub, in that order, and the sections take the terrain
// across every station; with edited sections the road asks first, and No
// leaves them as they were.
#include "road/road_pi.h"
#include "sample_window_fixture.h"

#include "core/translate.h"
#include "engine/qt/polyra_control.h"

#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "core/memory_stream.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "profile/model/poly_line.h"
#include "profile/model/section.h"
#include "plan/ui/oriz_workspace.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_services.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "document/undo.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_walk_network.h"
#include "updates/road_update_hub.h"

#include <QtTest/QTest>

#include <cmath>
#include <numbers>

using namespace vialtro;
using vialtro::testing::SampleWindow;

namespace {

struct UpdateHubDrag : SampleWindow {
    UpdateHubDrag()
    {
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterUpdateHub();
    }
    ~UpdateHubDrag() override { RoadServices().UpdateHub = nullptr; }

    TRoad* Road = nullptr;
    TRoadSet* Set = nullptr;

    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(OpenSample());
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->Name == "Κεντρικός άξονας")
                Set = set.get();
        ASSERT_NE(Set, nullptr);
        Road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(Set->Id));
        ASSERT_NE(Road, nullptr);
        ASSERT_EQ(Set->HorToSec(false), 4);
    }
    TSecProjectModel* Sections() const
    {
        return dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(Set->Id, false));
    }
    // Vertex Κ5 picked up and put down Offset pixels away (ten to the right,
    // four down unless told).
    void DragVertex(QPoint Offset = QPoint(10, 4))
    {
        int k5 = -1;
        for (int i = 0; i < Road->PICount(); ++i)
            if (Road->GetKorName(i) == "Κ5")
                k5 = i;
        ASSERT_GT(k5, 0);
        QWidget* control = Plan->PolyraControl;
        Plan->Grx()->ZoomExtents();
        double px, py;
        Plan->Grx()->WorldToPixel(Road->iPI(k5)->X, Road->iPI(k5)->Y, px, py);
        const QPoint p(int(std::lround(px)), int(std::lround(py)));
        QTest::keyClick(control, Qt::Key_1, Qt::AltModifier);
        QTest::keyClick(control, Qt::Key_2, Qt::AltModifier);
        QTest::mouseMove(control, p);
        QTest::mouseClick(control, Qt::LeftButton, {}, p);
        if (Plan->MouseFunc() != 400)
            QTest::mouseClick(control, Qt::LeftButton, {}, p);
        ASSERT_EQ(Plan->MouseFunc(), 400) << "the vertex is picked up";
        const double x0 = Road->iPI(k5)->X;
        QTest::mouseMove(control, p + Offset);
        QTest::mouseClick(control, Qt::LeftButton, {}, p + Offset);
        ASSERT_EQ(Plan->MouseFunc(), 0);
        ASSERT_NE(Road->iPI(k5)->X, x0);
        ASSERT_TRUE(Road->Calculated);
    }
    // A section's ground raised 1 m at its first point, as a step of the
    // section's own history records an edit in the sections window.
    void EditSectionByHand()
    {
        TDiatomh* edited = Sections()->SecIndex.GetItem(5)->Diatomh.get();
        edited->SecUndo->NewBlock("edit");
        edited->SecUndo->AddAction(atModified, edited);
        edited->Fys()->Point(0).SetY(edited->Fys()->GetY(0) + 1);
        edited->SecUndo->BlockDone();
        ASSERT_TRUE(edited->HandEdited);
        ASSERT_TRUE(Sections()->HoldsHandEdits());
    }
    std::vector<std::string> SectionBytes() const
    {
        std::vector<std::string> all;
        for (const TIndexItem* e : Sections()->SecIndex) {
            TMemoryStream m;
            e->Diatomh->SaveToStream(m);
            all.emplace_back(reinterpret_cast<const char*>(m.Memory()), size_t(m.DataSize()));
        }
        return all;
    }
};

TEST_F(UpdateHubDrag, AVertexDragLeavesTheProfileAndTheSectionsUpToDate)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::vector<std::string> before = SectionBytes();
    auto* profile = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(Set->Id));
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(profile->Tex(), nullptr);
    const int64_t vertices = profile->Tex()->PIList.Count();
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    EXPECT_TRUE(Messages.empty()) << Messages.front().Text;
    // The grade line follows the road set's profile diagram, which is the
    // grade itself.
    ASSERT_NE(profile->Tex(), nullptr);
    EXPECT_EQ(profile->Tex()->PIList.Count(), vertices);

    auto* lse = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(Set->Id));
    ASSERT_NE(lse, nullptr);
    ASSERT_EQ(lse->Sections.Count(), static_cast<int64_t>(Road->DiaPlaceList.size()));
    for (size_t k = 0; k < Road->DiaPlaceList.size(); ++k) {
        EXPECT_NEAR(lse->Sections[int64_t(k)]->x, Road->DiaPlaceList[k]->KiloPos, 0.0005) << k;
        EXPECT_EQ(lse->Sections[int64_t(k)]->Name, Road->DiaPlaceList[k]->Name) << k;
    }

    TSecProjectModel* sec = Sections();
    ASSERT_NE(sec, nullptr);
    ASSERT_EQ(sec->SecIndex.Count(), static_cast<int32_t>(Road->DiaPlaceList.size())) << "no section left over";
    TTerrain* terrain = dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet).CurrentTerrain;
    ASSERT_NE(terrain, nullptr);
    for (size_t k = 0; k < Road->DiaPlaceList.size(); ++k) {
        const TDiaPlace& p = *Road->DiaPlaceList[k];
        TIndexItem* e = sec->SecIndex.GetItem(static_cast<int32_t>(k));
        ASSERT_NE(e->Diatomh, nullptr);
        TDiatomh& d = *e->Diatomh;
        EXPECT_NEAR(d.KmAA(), p.KiloPos, 0.0005) << p.Name;
        EXPECT_EQ(d.Name(), p.Name);
        EXPECT_EQ(d.HorX, p.X) << p.Name;
        EXPECT_EQ(d.HorY, p.Y) << p.Name;
        EXPECT_EQ(d.Gonia, p.Angle) << p.Name;
        const TCurve& ground = *d.Fys();
        const double a = (p.DiaAngle() - p.Angle) * std::numbers::pi / 180;
        for (double x : {-9.5, 0.0, 6.25}) {
            double y = 0;
            bool found = false;
            for (int32_t i = 0; i + 1 < ground.Count() && !found; ++i)
                if (x >= ground.GetX(i) && x <= ground.GetX(i + 1) && ground.GetX(i + 1) > ground.GetX(i)) {
                    y = ground.GetY(i) + (ground.GetY(i + 1) - ground.GetY(i)) * (x - ground.GetX(i)) /
                                             (ground.GetX(i + 1) - ground.GetX(i));
                    found = true;
                }
            ASSERT_TRUE(found) << p.Name << " " << x;
            double z = 0;
            ASSERT_TRUE(terrain->GetZFromXY(p.X - x * std::cos(a), p.Y - x * std::sin(a), z));
            EXPECT_NEAR(y, z, 1e-9) << p.Name << " " << x;
        }
    }
    EXPECT_NE(SectionBytes(), before);
    EXPECT_EQ(Set->HorToLse(), 4);
    EXPECT_EQ(Set->HorToSec(false), 4);
    EXPECT_EQ(sec->BuildInfo().SecBuildNo, 0);
}

// The sections' ground is sampled over the terrain's walk copy, made by the
// first update after the open: a second drag, which changes the road and
// not the terrain, samples over the same copy; an edit of the terrain then
// retires it, and the next drag makes it again from the edited terrain.
TEST_F(UpdateHubDrag, VertexDragsKeepTheTerrainsWalkCopyAndATerrainEditRenewsIt)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TTerrain* terrain = dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet).CurrentTerrain;
    ASSERT_NE(terrain, nullptr);
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    const TTerrainWalkNetwork* copy = terrain->WalkNetwork();
    ASSERT_NE(copy, nullptr) << "made by the update";
    ASSERT_NO_FATAL_FAILURE(DragVertex(QPoint(-10, -4)));
    EXPECT_EQ(terrain->WalkNetwork(), copy) << "a plan edit keeps it";
    TTerrainPoint& p = terrain->PointList[0];
    p.SetZ(*terrain, p.FZ + 1);
    EXPECT_EQ(terrain->WalkNetwork(), nullptr) << "a terrain edit retires it";
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    EXPECT_NE(terrain->WalkNetwork(), nullptr);
}

// No to the question kept every section as it was, the road moved under
// them: the sections the user never touched stayed where the old axis had
// them. No keeps the section edited by hand as the user left it, and the
// others follow the road as the update gives them.
TEST_F(UpdateHubDrag, NoToTheQuestionKeepsTheSectionEditedByHandAndUpdatesTheOthers)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Sections()->TSec::BuildInfo.SecBuildNo = 3;
    ASSERT_NO_FATAL_FAILURE(EditSectionByHand());
    const std::vector<std::string> before = SectionBytes();
    Answers = {mrNo};
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text,
              TranslateText("Έχουν γίνει αλλαγές στις Διατομές που θα χαθούν, να γίνει η ενημέρωση εδάφους;"));
    EXPECT_EQ(Messages[0].Caption, Road->Name() + " - " + TranslateText("Ενημέρωση Διατομών."));
    const std::vector<std::string> after = SectionBytes();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[5], before[5]) << "the section edited by hand";
    EXPECT_TRUE(Sections()->SecIndex.GetItem(5)->Diatomh->HandEdited);
    size_t followed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        followed += i != 5 && after[i] != before[i];
    EXPECT_GT(followed, 0u) << "the others follow the road";
    EXPECT_EQ(Set->HorToSec(false), 4);
    EXPECT_EQ(Set->HorToLse(), 4);
}

// The question read the sections' build count, which every computation
// raises: sections only computed since the last ground update were asked
// about, though the update loses nothing of theirs. They are updated
// without a question; an edit by hand is asked about, Yes updates the
// ground and the update leaves no record of the edit behind.
TEST_F(UpdateHubDrag, OnlyAnEditByHandIsAskedAboutAndTheUpdateClearsItsRecord)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Computed again since the update, as a batch leaves them.
    Sections()->TSec::BuildInfo.SecBuildNo = 3;
    ASSERT_FALSE(Sections()->HoldsHandEdits());
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    EXPECT_TRUE(Messages.empty()) << Messages.front().Text;
    EXPECT_EQ(Set->HorToSec(false), 4);
    // An edit by hand: asked, and Yes.
    ASSERT_NO_FATAL_FAILURE(EditSectionByHand());
    Answers = {mrYes};
    ASSERT_NO_FATAL_FAILURE(DragVertex(QPoint(-10, -4)));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text,
              TranslateText("Έχουν γίνει αλλαγές στις Διατομές που θα χαθούν, να γίνει η ενημέρωση εδάφους;"));
    EXPECT_EQ(Set->HorToSec(false), 4);
    EXPECT_FALSE(Sections()->HoldsHandEdits());
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    EXPECT_TRUE(Messages.empty()) << Messages.front().Text;
}

}  // namespace
