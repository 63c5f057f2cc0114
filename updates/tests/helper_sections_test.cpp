// A helper road's sections against its stations: when they agree the set
// records the road's build, and any disagreement (counts, the end, a
// station, a plan point, a station without its section line) leaves the
// set as out of date; an empty index changes nothing.
#include "sample_updates_fixture.h"
#include "sections/section_index.h"
#include "updates/helper_sections.h"

#include <functional>
#include <limits>

using namespace vialtro;
using vialtro::testing::SampleUpdates;

namespace {

struct HelperSections : SampleUpdates {
    void Rebuild()
    {
        ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
        Road->BuildInfo.RoadBuildNo = 23;
        Road->BuildInfo.RoadBuildDate = 45000.5;
        Sections()->TSec::BuildInfo.RoadBuildNo = 3;
        Sections()->TSec::BuildInfo.RoadBuildDate = 1;
    }
};

TEST_F(HelperSections, OnlySectionsThatAgreeWithTheStationsWithinAMillimetreTakeTheRoadsBuild)
{
    struct TCase {
        const char* name;
        std::function<void(TSecProjectModel&, TRoad&)> change;
        bool agree;
    };
    const TCase cases[] = {
        {"as built", [](TSecProjectModel&, TRoad&) {}, true},
        {"plan point 0.9 mm off", [](TSecProjectModel& s, TRoad&) { s.SecIndex[2]->Diatomh->HorX += 0.0009; }, true},
        {"plan point 2 mm off", [](TSecProjectModel& s, TRoad&) { s.SecIndex[2]->Diatomh->HorY += 0.002; }, false},
        {"one section fewer", [](TSecProjectModel& s, TRoad&) { s.DelDiatByIndex(s.SecIndex.Count() - 1); }, false},
        {"last section 2 mm beyond the end",
         [](TSecProjectModel& s, TRoad&) {
             TIndexItem* last = s.SecIndex[s.SecIndex.Count() - 1];
             ASSERT_TRUE(s.SecIndex.MoveTo(last, last->KmAA + 0.002));
         },
         false},
        {"a station moved 2 mm", [](TSecProjectModel&, TRoad& r) { r.DiaPlaceList[1]->KiloPos += 0.002; }, false},
        {"a station without its section-line point",
         [](TSecProjectModel&, TRoad& r) { r.DiaPlaceList[1]->IntermedX = std::numeric_limits<double>::quiet_NaN(); },
         false},
        {"a station whose section-line point is undefined",
         [](TSecProjectModel&, TRoad& r) { r.DiaPlaceList[1]->IntermedY = Undefined; }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        TSecProjectModel& sec = *Sections();
        c.change(sec, *Road);
        EXPECT_EQ(UpdateHelperSecIfNeeded(*Project, Set->Id), c.agree);
        EXPECT_EQ(sec.TSec::BuildInfo.RoadBuildNo, c.agree ? 23 : 3);
        EXPECT_EQ(sec.TSec::BuildInfo.RoadBuildDate, c.agree ? 45000.5 : 1);
        EXPECT_EQ(Set->HorToSec(false) == 4, c.agree);
    }
}

TEST_F(HelperSections, EmptyIndexOrNoSectionsOrNoRoadChangeNothing)
{
    Rebuild();
    TSecProjectModel& sec = *Sections();
    while (sec.SecIndex.Count() > 0)
        sec.DelDiatByIndex(0);
    // Stations but no sections: they differ.
    EXPECT_FALSE(UpdateHelperSecIfNeeded(*Project, Set->Id));
    // Neither: nothing to compare, and the last entry of the empty index is
    // not read.
    Road->DiaPlaceList.clear();
    EXPECT_FALSE(UpdateHelperSecIfNeeded(*Project, Set->Id));
    EXPECT_EQ(sec.TSec::BuildInfo.RoadBuildNo, 3);
    EXPECT_FALSE(UpdateHelperSecIfNeeded(*Project, -1));
    EXPECT_FALSE(UpdateHelperSecIfNeeded(*Project, 123456));
}

}  // namespace
