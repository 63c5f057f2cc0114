// The structures of a road travel with the plan-to-profile update and back
// through the culverts' routines, and only when asked.
#include "sample_updates_fixture.h"
#include "updates/profile_plan_updates.h"

using namespace vialtro;
using vialtro::testing::SampleUpdates;

namespace {

// Bits of the options word UpdateProfileFromPlan takes. Silent is passed alone first, so that the
// run with Structures added differs from it in one bit only.
constexpr uint32_t Structures = 0x400, Silent = 0x1000;

struct ProfileStructures : SampleUpdates {
    void SetUp() override
    {
        SampleUpdates::SetUp();
        // Both hooks only record the object they are handed and report success, so the tests see
        // whether, how often and for which road or profile the copying was requested, not what it
        // would copy.
        UpdateHooks().SyncRoadTexnikaToLse = [this](TRoad& r) {
            toProfile.push_back(&r);
            return true;
        };
        UpdateHooks().SyncLseTexnikaToRoad = [this](TLse& l) {
            toRoad.push_back(&l);
            return true;
        };
    }
    std::vector<TRoad*> toProfile;
    std::vector<TLse*> toRoad;
};

TEST_F(ProfileStructures, TheRoadsStructuresGoToItsProfileOnlyWhenAsked)
{
    ASSERT_TRUE(UpdateProfileFromPlan(*Project, Set->Id, Silent));
    EXPECT_TRUE(toProfile.empty());
    ASSERT_TRUE(UpdateProfileFromPlan(*Project, Set->Id, Silent | Structures));
    // The list is not cleared between the two runs, so a size of one also covers the first run
    // having added nothing.
    ASSERT_EQ(toProfile.size(), 1u);
    EXPECT_EQ(toProfile[0], Road);
    EXPECT_TRUE(toRoad.empty());
}

TEST_F(ProfileStructures, TheProfilesStructuresComeBackAlsoWithoutGradeLines)
{
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Set->Id));
    ASSERT_NE(lse, nullptr);
    ASSERT_TRUE(UpdatePlanFromProfile(*Project, Set->Id, false, false, false));
    EXPECT_TRUE(toRoad.empty());
    // Without grade lines the update has no heights to bring to the road, yet it must still
    // succeed and hand over the structures.
    lse->PLines.Clear();
    const int32_t before = Road->BuildInfo.LseBuildNo;
    ASSERT_TRUE(UpdatePlanFromProfile(*Project, Set->Id, true, false, true));
    ASSERT_EQ(toRoad.size(), 1u);
    EXPECT_EQ(toRoad[0], lse);
    EXPECT_EQ(Road->BuildInfo.LseBuildNo, before) << "no grade line, no stamp";
    // With no hook set, a request for structures is passed over and the update still returns true.
    UpdateHooks().SyncLseTexnikaToRoad = nullptr;
    EXPECT_TRUE(UpdatePlanFromProfile(*Project, Set->Id, false, false, true)) << "nothing to carry it yet";
}

}  // namespace
