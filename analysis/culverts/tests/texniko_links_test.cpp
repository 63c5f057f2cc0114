// The links of a road's culverts with the profile: one structure for each
// complete culvert with its ends by the kind of its heads, a structure
// edited on the profile that recomputes its culvert, and the way back that
// removes only the culverts whose structure the user deleted, undoably.
#include "analysis/culverts/texniko_links.h"

#include "analysis/culverts/orz_texniko_item.h"

#include "embanked_road.h"

#include "core/message_box.h"
#include "document/undo.h"
#include "profile/model/lse.h"
#include "profile/model/lse_project_model.h"
#include "profile/model/lse_texniko.h"
#include "road/horiz.h"
#include "road/road_services.h"
#include "sections/curve.h"
#include "sections/diatomh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vialtro {
namespace {

struct TQuiet {
    TMessageBoxHandler Saved = SetMessageBoxHandler([](const TMessageRequest&) { return 1; });
    ~TQuiet() { SetMessageBoxHandler(Saved); }
};

// A plan road like the embanked one, in the project's plan, with the
// profile of its road set and the plane as the current terrain.
struct TLinkedRoad {
    TQuiet quiet;
    TProject project;
    THoriz* plan = nullptr;
    TRoad* road = nullptr;
    TLse* lse = nullptr;
    TLinkedRoad()
    {
        TOrzTexnikoItem::Register();
        auto horiz = std::make_unique<THoriz>(&project);
        plan = horiz.get();
        project.Horiz = std::move(horiz);
        plan->AddItem(std::make_unique<TRoad>(plan));
        road = plan->RoadList.back().get();
        culvert_test::BuildEmbankedRoad(project, *road, 60);
        culvert_test::TEmbankedRoad ground(60);  // only for its plane
        auto set = std::make_unique<TTerrainSet>(&project);
        auto t = std::make_unique<TTerrain>(set.get());
        terrain_test::PlaneGrid(*t, 40);
        set->CurrentTerrain = t.get();
        set->Terrains.push_back(std::move(t));
        project.TerrainSet = std::move(set);
        auto profile = std::make_unique<TLseProjectModel>(&project);
        profile->TLse::SetRoadSetId(road->RoadSetID);
        lse = profile.get();
        project.LseList.push_back(std::move(profile));
    }
    ~TLinkedRoad() { RoadServices().NewTexniko = nullptr; }
    TOrzTexnikoItem* Culvert(double Station, double Height = 2)
    {
        auto* t = dynamic_cast<TOrzTexnikoItem*>(road->NewTexniko());
        t->Calculator().SetKmPos(Station);
        if (Height != 2)
            t->Calculator().SetHeight(Height);
        return t;
    }
};

TEST(TexnikoLinks, APlanToProfileSyncGivesEachCompleteCulvertOneStructureWithItsEnds)
{
    TLinkedRoad r;
    TOrzTexnikoItem* complete = r.Culvert(200);
    TOrzTexnikoItem* failed = r.Culvert(170, 40);
    ASSERT_EQ(complete->CalcLevel(), 3);
    ASSERT_LT(failed->CalcLevel(), 3);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(SyncRoadTexnikaToLse(*r.road));
        ASSERT_EQ(r.lse->Texnika.Count(), 1) << round;
    }
    const TLseTexniko& p = *r.lse->Texnika[0];
    const TOrzTexnikoData& c = complete->Data();
    EXPECT_EQ(p.fOrzID, c.fID);
    EXPECT_EQ(c.fLseID, p.fID);
    EXPECT_EQ(failed->Data().fLseID, -1);
    EXPECT_TRUE(p.fCalculated);
    EXPECT_EQ(p.fCenter.X, 200);
    EXPECT_EQ(p.fCenter.Y, c.fState.fAxisAltitude);
    // Heads in fill: the invert line's level under each top end, at the
    // station of the invert end.
    const auto& s = c.fState;
    ASSERT_EQ(s.fLeftSideType, 0);
    ASSERT_EQ(s.fRightSideType, 0);
    const double xBL = -std::hypot(s.fBottomL.X - s.fCenter.X, s.fBottomL.Y - s.fCenter.Y);
    const double xTL = -std::hypot(s.fTopL.X - s.fCenter.X, s.fTopL.Y - s.fCenter.Y);
    const double xTR = std::hypot(s.fTopR.X - s.fCenter.X, s.fTopR.Y - s.fCenter.Y);
    EXPECT_DOUBLE_EQ(p.fLeft.X, s.fLeftKmPos);
    EXPECT_DOUBLE_EQ(p.fLeft.Y, s.fBottomL.Z + s.fSlope / 100 * (xTL - xBL));
    EXPECT_DOUBLE_EQ(p.fRight.X, s.fRightKmPos);
    EXPECT_DOUBLE_EQ(p.fRight.Y, s.fBottomL.Z + s.fSlope / 100 * (xTR - xBL));
    // Without a profile nothing is done.
    r.lse->SetRoadSetId(-7);
    EXPECT_FALSE(SyncRoadTexnikaToLse(*r.road));
}

TEST(TexnikoLinks, AStructureEditedOnTheProfileRecomputesItsCulvertAtTheStructuresLevel)
{
    TLinkedRoad r;
    TOrzTexnikoItem* c = r.Culvert(200);
    ASSERT_TRUE(SyncRoadTexnikaToLse(*r.road));
    TLseTexniko& p = *r.lse->Texnika[0];
    // Calculated and of the same type: the culvert stays.
    const TOrzTexnikoData before = c->Data();
    p.fCenter.Y -= 1;
    ASSERT_TRUE(SyncLseTexnikaToRoad(*r.lse));
    EXPECT_EQ(c->Data().fState.fAxisAltitude, before.fState.fAxisAltitude);
    // Moved on the profile, 10 m up the ground's rise of 1:10 and 1 m
    // higher: the culvert follows at the structure's level.
    p.LseSetKmPos(210);
    p.LseSetBaseAltitude(before.fState.fAxisAltitude + 1);
    ASSERT_FALSE(p.fCalculated);
    ASSERT_TRUE(SyncLseTexnikaToRoad(*r.lse));
    EXPECT_EQ(c->KmPos(), 210);
    EXPECT_NEAR(c->Data().fState.fAxisAltitude, p.fCenter.Y, 1e-9);
    EXPECT_EQ(c->Data().fFixedPoint, before.fFixedPoint);
    // A structure placed on the profile gets its culvert.
    TLseTexniko* placed = r.lse->NewTexniko();
    placed->fCenter = {300, p.fCenter.Y};
    ASSERT_TRUE(SyncLseTexnikaToRoad(*r.lse));
    ASSERT_EQ(r.road->Texnika.size(), 2u);
    EXPECT_EQ(r.road->Texnika[1]->ID(), placed->fOrzID);
    EXPECT_EQ(r.road->Texnika[1]->KmPos(), 300);
    EXPECT_EQ(r.road->Texnika[1]->CalcLevel(), 3);
    EXPECT_NEAR(dynamic_cast<TOrzTexnikoItem&>(*r.road->Texnika[1]).Data().fState.fAxisAltitude, placed->fCenter.Y, 1e-9);
}

// The way back from the profile once removed every culvert without a
// structure: those still incomplete and those never synchronised too,
// outside the history.
TEST(TexnikoLinks, TheWayBackRemovesOnlyCulvertsWhoseStructureWasDeletedInOneUndoableBlock)
{
    TLinkedRoad r;
    TOrzTexnikoItem* a = r.Culvert(200);
    TOrzTexnikoItem* b = r.Culvert(170, 40);
    ASSERT_TRUE(SyncRoadTexnikaToLse(*r.road));
    TOrzTexnikoItem* never = r.Culvert(300);
    ASSERT_EQ(r.lse->Texnika.Count(), 1);
    const int64_t idA = a->ID(), idB = b->ID(), idNever = never->ID();
    // An update with nothing deleted keeps every culvert.
    ASSERT_TRUE(SyncLseTexnikaToRoad(*r.lse));
    ASSERT_EQ(r.road->Texnika.size(), 3u);
    // The user deletes a's structure.
    r.lse->Texnika.First()->DeleteItem();
    ASSERT_EQ(r.lse->Texnika.Count(), 0);
    TUndo* undo = r.road->GetUndo();
    ASSERT_NE(undo, nullptr);
    const int blocks = undo->BlockCount();
    ASSERT_TRUE(SyncLseTexnikaToRoad(*r.lse));
    EXPECT_EQ(r.road->TexnikoByID(idA), nullptr);
    EXPECT_NE(r.road->TexnikoByID(idB), nullptr);
    EXPECT_NE(r.road->TexnikoByID(idNever), nullptr);
    EXPECT_EQ(undo->BlockCount(), blocks + 1);
    // Undone, the culvert is back.
    ASSERT_TRUE(undo->UndoAction());
    EXPECT_NE(r.road->TexnikoByID(idA), nullptr);
    EXPECT_EQ(r.road->Texnika.size(), 3u);
}

TEST(TexnikoLinks, SendingACulvertToItsSectionAddsItsCurvesEveryTime)
{
    TLinkedRoad r;
    TOrzTexnikoItem* c = r.Culvert(200);
    ASSERT_EQ(c->CalcLevel(), 3);
    const size_t middle = c->Data().fPranes.size() - 2;
    TDiatomh section(nullptr);
    const int32_t before = section.Curves.Count();
    ASSERT_TRUE(TexnikoToSec(section, *c));
    // The embankment's middle run, both slabs, the H0 and top lines and
    // the two coping marks of heads in fill.
    const int32_t added = section.Curves.Count() - before;
    EXPECT_EQ(added, 1 + 2 + 2 + 2);
    EXPECT_EQ(section.Curves[before]->Count(), static_cast<int32_t>(middle));
    EXPECT_EQ(section.Curves[before + 1]->Count(), 5);  // the slab closed
    ASSERT_TRUE(TexnikoToSec(section, *c));
    EXPECT_EQ(section.Curves.Count() - before, 2 * added);
}

}  // namespace
}  // namespace vialtro
