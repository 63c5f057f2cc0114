// The share of the road with enough sight distance: both directions and a
// direction not computed are errors; the chosen direction's own ratio and
// the road's multiplier are reported.
#include "road/sight/sight_share.h"

#include "core/translate.h"
#include "document/project.h"
#include "road/road.h"
#include "road/sight/sight_curve.h"

#include <gtest/gtest.h>

#include <memory>

namespace vialtro::sight {
namespace {

TEST(SightShare, TheChosenDirectionsOwnRatioAndTheRoadsMultiplierAreReported)
{
    TProject project;
    TRoad road(&project);
    road.Options.NeededVisLengthMul = 1.5;
    EXPECT_TRUE(SightShareMessage(road, false, true).Error);
    EXPECT_EQ(SightShareMessage(road, false, true).Text,
              TranslateText("Θα πρέπει να επιλέξετε μία από τις δύο κατευθύνσεις κίνησης"));
    const std::string notComputed = TranslateText("Θα πρέπει να γίνει υπολογισμός του διαθέσιμου μήκους ορατότητας");
    EXPECT_EQ(SightShareMessage(road, false, false).Text, notComputed);
    // Only the left direction computed: the right one is still an error,
    // the left one reports its own ratio.
    road.TtlAvailableVisLengthL = std::make_unique<TCurve>(16);
    road.AvailToNeededRatioL = 0.8125;
    road.AvailToNeededRatioR = 0.5;
    const TSightShareMessage right = SightShareMessage(road, false, false);
    EXPECT_TRUE(right.Error);
    EXPECT_EQ(right.Text, notComputed);
    const TSightShareMessage left = SightShareMessage(road, true, false);
    EXPECT_FALSE(left.Error);
    EXPECT_EQ(left.Text, TranslateTextFmt("Μήκη ορατότητας κατά %s φορές μεγαλύτερα από τα ελάχιστα απαιτούμενα "
                                          "στο #13 %s της οδού (τέλος προς αρχη)",
                                          {"1.5", "81.25"}));
    EXPECT_NE(left.Text.find("1.5"), std::string::npos);
    EXPECT_NE(left.Text.find("81.25"), std::string::npos);
    EXPECT_EQ(left.Text.find("1.3"), std::string::npos);
    // A curve whose ratio was never computed is not reported as a share.
    road.TtlAvailableVisLengthR = std::make_unique<TCurve>(16);
    road.AvailToNeededRatioR = -98765;
    EXPECT_TRUE(SightShareMessage(road, false, false).Error);
    road.AvailToNeededRatioR = 1;
    EXPECT_NE(SightShareMessage(road, false, false).Text.find("100.00"), std::string::npos);
}

}  // namespace
}  // namespace vialtro::sight
