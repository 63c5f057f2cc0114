#include "document/manager.h"

#include "project_test_support.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

TEST(Manager, NewRoadSetsAreNumberedAfterTheLastNumberedName)
{
    struct Case {
        std::vector<std::string> Names;
        std::string Next;
    };
    const Case cases[] = {
        {{}, "Δρόμος 1"},
        {{"Δρόμος 1", "Δρόμος 5"}, "Δρόμος 6"},
        {{"Δρόμος 3", "Άξονας"}, "Δρόμος 4"},
        {{"Δρόμος 2", "Δρόμος 0"}, "Δρόμος 3"},  // a zero is passed over
        {{"Δρόμος 7x"}, "Δρόμος 1"},
        {{"Δρόμος 2147483647"}, "Δρόμος 2147483648"},  // the largest number still counts on
    };
    for (const Case& c : cases) {
        TProject project;
        for (const std::string& name : c.Names)
            project.Manager->AddRoadSet(-1)->Name = name;
        EXPECT_EQ(project.Manager->AddRoadSet(-1)->Name, c.Next);
    }
    TProject project;
    TRoadSet* first = project.Manager->AddRoadSet(-1);
    EXPECT_EQ(first->Id, 0);
    EXPECT_FALSE(first->LseExists || first->SecExists || first->CompSecExists);
    EXPECT_TRUE(first->AutoUpdateOrizToLseGround && first->AutoUpdateSecToOriz);
}

// An explicit id above MaxId used to leave MaxId behind, so that a later
// new id repeated it.
TEST(Manager, NewIdNeverRepeatsAnIdInUse)
{
    TProject project;
    project.Manager->AddRoadSet(7);
    EXPECT_EQ(project.Manager->AddRoadSet(-1)->Id, 8);
    // A file may claim that every id has been handed out: the next is the
    // lowest one free, not an overflow.
    project.Manager->AddRoadSet(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(project.Manager->AddRoadSet(-1)->Id, 0);
    EXPECT_EQ(project.Manager->AddRoadSet(-1)->Id, 1);
    EXPECT_EQ(project.Manager->AllocateTexnikoID(), 0);
    EXPECT_EQ(project.Manager->AllocateTexnikoID(), 1);
}

TEST(Manager, ShortNameCutsLongNames)
{
    TProject project;
    TRoadSet* rs = project.Manager->AddRoadSet(-1);
    rs->Name = "Δρόμος 12345678";  // 15 characters
    EXPECT_EQ(rs->ShortName(), rs->Name);
    rs->Name = "Δρόμος 123456789";  // 16 characters
    EXPECT_EQ(rs->ShortName(), "Δρόμος 123456..");
}

struct ManagerFile : ::testing::Test {
    TestInstallation Installation;
    TempFolder Folder;
    std::filesystem::path Path = Folder / "m.qzw";
};

TEST_F(ManagerFile, RoadSetsComeBackWithFlagsAndSwitches)
{
    {
        TProject project;
        TRoadSet* a = project.Manager->AddRoadSet(-1);
        a->Name = "Κεντρικός";
        a->SecExists = true;
        a->AutoUpdateOrizToSec = false;
        project.Manager->AddRoadSet(4)->CompSecExists = true;
        project.Manager->MaxTexnikoID = 12;
        auto arc = TKesFile::Rewrite(Path);
        project.Manager->Save(*arc);
        arc->Close();
    }
    TProject project;
    auto arc = TKesFile::CreateRead(Path);
    project.Manager->Load(*arc);
    EXPECT_FALSE(arc->Corrupt());
    TManager& m = *project.Manager;
    ASSERT_EQ(m.RoadSets.size(), 2u);
    EXPECT_EQ(m.MaxId, 4);
    EXPECT_EQ(m.MaxTexnikoID, 12);
    EXPECT_EQ(m.RoadSets[0]->Name, "Κεντρικός");
    EXPECT_TRUE(m.RoadSets[0]->SecExists);
    EXPECT_FALSE(m.RoadSets[0]->AutoUpdateOrizToSec);
    EXPECT_TRUE(m.RoadSets[0]->AutoUpdateOrizToLsePoly);
    EXPECT_EQ(m.RoadSets[1]->Id, 4);
    EXPECT_TRUE(m.RoadSets[1]->CompSecExists);
}

// Writes a "Manager" block by hand: the head, then one record per entry.
void WriteManagerBlock(const std::filesystem::path& path, int32_t maxId, int32_t count,
                       const std::vector<std::pair<int32_t, int>>& records)
{
    auto arc = TKesFile::Rewrite(path);
    TRecordStream rs = TRecordStream::CreateNew(*arc, "Manager");
    TFieldWriter w(rs);
    StreamBeginRecord(rs);
    w.Int32(maxId);
    w.Int32(count);
    w.Int64(0);
    StreamEndRecord(rs);
    for (auto [id, bytes] : records) {
        StreamBeginRecord(rs);
        w.Int32(id);
        w.AnsiText("R" + std::to_string(id));
        for (int i = 0; i < bytes; ++i)
            w.Byte(1);
        StreamEndRecord(rs);
    }
    rs.Close();
    arc->Close();
}

TEST_F(ManagerFile, RecordsWithoutTheSwitchesLoadThemOff)
{
    WriteManagerBlock(Path, 3, 1, {{3, 4}});  // road flag and three existence flags only
    TProject project;
    auto arc = TKesFile::CreateRead(Path);
    project.Manager->Load(*arc);
    EXPECT_FALSE(arc->Corrupt());
    ASSERT_EQ(project.Manager->RoadSets.size(), 1u);
    const TRoadSet& rs = *project.Manager->RoadSets[0];
    EXPECT_TRUE(rs.LseExists && rs.SecExists && rs.CompSecExists);
    EXPECT_FALSE(rs.AutoUpdateOrizToLseGround || rs.AutoUpdateOrizToLsePoly || rs.AutoUpdateOrizToSec ||
                 rs.AutoUpdateSecToOriz);
}

TEST_F(ManagerFile, DamagedRecordsAreRefused)
{
    struct Case {
        int32_t MaxId, Count;
        std::vector<std::pair<int32_t, int>> Records;
        size_t Loaded;
        int32_t LoadedMaxId;
    };
    const Case cases[] = {
        {5, 1000000, {{1, 8}}, 1, 5},          // more road sets promised than records
        {0, 2, {{1, 8}, {1, 8}}, 1, 1},        // the same id twice; MaxId covers the id
        {0, 2, {{-4, 8}, {2, 8}}, 1, 2},       // a negative id
        {0, 1, {{2, 0}}, 0, 0},                // a record without its flags
        {0, -3, {}, 0, -1},                    // a negative count
    };
    for (const Case& c : cases) {
        WriteManagerBlock(Path, c.MaxId, c.Count, c.Records);
        TProject project;
        auto arc = TKesFile::CreateRead(Path);
        project.Manager->Load(*arc);
        EXPECT_TRUE(arc->Corrupt()) << c.Count;
        EXPECT_EQ(project.Manager->RoadSets.size(), c.Loaded) << c.Count;
        EXPECT_EQ(project.Manager->MaxId, c.LoadedMaxId) << c.Count;
    }
}

TEST(ManagerIntegrity, RoadSetsFollowTheModels)
{
    RegisteredTestModels models;
    TProject project;
    TTestWindow window;
    project.MainForm = &window;
    TManager& m = *project.Manager;
    m.AddRoadSet(-1);                            // 0: nothing of it left
    m.AddRoadSet(-1);                            // 1: has a plan road
    TRoadSet* withProfile = m.AddRoadSet(-1);    // 2: has a profile
    PlanOf(project).AddRoad(1);
    PlanOf(project).AddRoad(9);                  // a road without road set
    auto lse = std::make_unique<TTestProfile>(project);
    lse->Id = withProfile->Id;
    project.LseList.push_back(std::move(lse));

    m.FixIntegrity();
    std::vector<int32_t> ids;
    for (const auto& rs : m.RoadSets)
        ids.push_back(rs->Id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 9}));
    EXPECT_TRUE(m.RoadSetById(2)->LseExists);
    EXPECT_EQ(m.HorRoadCount(), 2);
    EXPECT_GE(window.RoadUpdates, 5);
}

// A road set of which nothing is left (a script's new road, before its
// road has a vertex) was written, and an open dropped it: the file gave
// back other road sets than it was given. Save writes the road sets an
// open keeps.
TEST(ManagerIntegrity, SaveWritesOnlyTheRoadSetsAnOpenKeeps)
{
    TestInstallation installation;
    RegisteredTestModels models;
    TempFolder folder;
    const std::filesystem::path path = folder / "m.qzw";
    {
        TProject project;
        TManager& m = *project.Manager;
        m.AddRoadSet(-1);  // 0: nothing of it
        m.AddRoadSet(-1);  // 1: has a plan road
        PlanOf(project).AddRoad(1);
        auto arc = TKesFile::Rewrite(path);
        m.Save(*arc);
        arc->Close();
        EXPECT_EQ(m.RoadSets.size(), 2u) << "the save changes nothing of the project";
    }
    TProject project;
    auto arc = TKesFile::CreateRead(path);
    project.Manager->Load(*arc);
    EXPECT_FALSE(arc->Corrupt());
    std::vector<int32_t> ids;
    for (const auto& rs : project.Manager->RoadSets)
        ids.push_back(rs->Id);
    EXPECT_EQ(ids, std::vector<int32_t>{1});
    EXPECT_EQ(project.Manager->MaxId, 1);
}

TEST(ManagerIntegrity, StatesCompareBuildNumbers)
{
    RegisteredTestModels models;
    TProject project;
    TRoadSet* rs = project.Manager->AddRoadSet(-1);
    EXPECT_EQ(rs->HorToLse(), 0);  // no profile, even without a road
    EXPECT_EQ(rs->LseToHor(), 0);  // no road
    auto lse = std::make_unique<TTestProfile>(project);
    lse->Id = rs->Id;
    lse->Build.RoadBuildNo = -1;
    lse->Build.LseBuildNo = 3;
    TTestProfile* profile = lse.get();
    project.LseList.push_back(std::move(lse));
    EXPECT_EQ(rs->HorToLse(), 1);  // no road
    TTestRoad* road = PlanOf(project).AddRoad(rs->Id);
    road->Build.RoadBuildNo = 5;
    road->Build.LseBuildNo = 3;
    EXPECT_EQ(rs->HorToLse(), 2);  // never built from the road
    profile->Build.RoadBuildNo = 4;
    EXPECT_EQ(rs->HorToLse(), 3);
    profile->Build.RoadBuildNo = 5;
    EXPECT_EQ(rs->HorToLse(), 4);
    EXPECT_EQ(rs->LseToHor(), 4);
    EXPECT_EQ(rs->HorToSec(false), 1);  // no section set
    EXPECT_EQ(rs->LseToSec(false), 0);
}

TEST(ManagerIntegrity, DeleteRoadIsUndoneWithItsRoadSet)
{
    RegisteredTestModels models;
    TProject project;
    TRoadSet* rs = project.Manager->AddRoadSet(-1);
    PlanOf(project).AddRoad(rs->Id);
    project.Manager->DeleteRoad(rs->Id, false);
    EXPECT_TRUE(PlanOf(project).Roads.empty());
    EXPECT_TRUE(project.Manager->RoadSets.empty());
    EXPECT_EQ(project.OrizUndo->UndoCaptions(), std::vector<std::string>{"Διαγραφή Δρόμου"});
    ASSERT_TRUE(project.OrizUndo->UndoAction());
    EXPECT_EQ(PlanOf(project).Roads.size(), 1u);
    ASSERT_EQ(project.Manager->RoadSets.size(), 1u);

    // A refused deletion leaves no entry behind.
    PlanOf(project).RefuseDeletion = true;
    project.OrizUndo->Reset();
    project.Manager->DeleteRoad(project.Manager->RoadSets[0]->Id, true);
    EXPECT_EQ(PlanOf(project).Roads.size(), 1u);
    EXPECT_TRUE(project.OrizUndo->ActList().empty());
}

TEST(ManagerIntegrity, DeleteLseRemovesTheProfileAndItsWindow)
{
    RegisteredTestModels models;
    TProject project;
    TTestWindow window;
    project.MainForm = &window;
    TRoadSet* rs = project.Manager->AddRoadSet(-1);
    auto lse = std::make_unique<TTestProfile>(project);
    lse->Id = rs->Id;
    project.LseList.push_back(std::move(lse));
    project.Manager->DeleteRoadSet(rs->Id, false);
    EXPECT_TRUE(project.LseList.empty());
    EXPECT_EQ(window.ClosedLse, std::vector<int32_t>{0});
    EXPECT_TRUE(project.Manager->RoadSets.empty());  // nothing of it remains
}

// Profiles and section sets deleted inside an edit used to be freed with no
// act: undo brought their road back without them.
TEST(ManagerIntegrity, ProfileAndSectionsDeletedInAnEditComeBackOnUndoAndGoAgainOnRedo)
{
    RegisteredTestModels models;
    TProject project;
    TTestWindow window;
    project.MainForm = &window;
    TRoadSet* rs = project.Manager->AddRoadSet(-1);
    TRoadSet* other = project.Manager->AddRoadSet(-1);
    auto add = [&](int32_t id, bool composite) {
        auto sec = std::make_unique<TTestSections>(project);
        sec->Id = id;
        sec->Comp = composite;
        project.SecList.push_back(std::move(sec));
    };
    auto lse = std::make_unique<TTestProfile>(project);
    lse->Id = rs->Id;
    TTestProfile* profile = lse.get();
    project.LseList.push_back(std::move(lse));
    add(rs->Id, false);
    add(rs->Id, true);  // the composite set stays
    add(other->Id, false);
    TSectionSetModel* sections = project.SecList[0].get();

    TUndo& undo = *project.OrizUndo;
    undo.NewBlock("delete");
    project.Manager->DeleteLseAndSec(rs->Id);
    undo.BlockDone();
    EXPECT_EQ(project.LseByRoadSetId(rs->Id), nullptr);
    EXPECT_EQ(project.SecByRoadSetId(rs->Id, false), nullptr);
    EXPECT_NE(project.SecByRoadSetId(rs->Id, true), nullptr);
    EXPECT_NE(project.SecByRoadSetId(other->Id, false), nullptr);
    EXPECT_EQ(window.ClosedLse, std::vector<int32_t>{rs->Id});

    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(project.LseByRoadSetId(rs->Id), profile);
    EXPECT_EQ(project.SecByRoadSetId(rs->Id, false), sections);
    EXPECT_EQ(project.SecList.size(), 3u);

    ASSERT_TRUE(undo.RedoAction());
    EXPECT_EQ(project.LseByRoadSetId(rs->Id), nullptr);
    EXPECT_EQ(project.SecByRoadSetId(rs->Id, false), nullptr);
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(project.LseByRoadSetId(rs->Id), profile);

    // Outside an edit they are simply deleted; a road set with neither
    // records nothing.
    undo.Reset();
    project.Manager->DeleteLseAndSec(rs->Id);
    EXPECT_EQ(project.LseByRoadSetId(rs->Id), nullptr);
    EXPECT_TRUE(undo.ActList().empty());
    undo.NewBlock("again");
    project.Manager->DeleteLseAndSec(rs->Id);
    undo.BlockDone();
    EXPECT_TRUE(undo.ActList().empty());  // an empty block leaves nothing
}

}  // namespace
