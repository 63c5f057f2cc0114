#include "platform/system_open.h"

#include <gtest/gtest.h>

namespace vialtro::platform {
namespace {

// The file manager gets its file as one URI inside a comma-separated list
// argument: a "&", a "," or a blank in a vehicle's name must travel encoded.
TEST(SystemOpen, AFileUriEncodesEveryByteButTheUnreservedOnesAndTheSlash)
{
    EXPECT_EQ(FileUri("/home/u/SweptPathCars/P-T_Passenger&Camper.json"),
              "file:///home/u/SweptPathCars/P-T_Passenger%26Camper.json");
    EXPECT_EQ(FileUri("/a b,c~d/x%y"), "file:///a%20b%2Cc~d/x%25y");
    EXPECT_EQ(FileUri("/\xCE\xB1"), "file:///%CE%B1");
}

}  // namespace
}  // namespace vialtro::platform
