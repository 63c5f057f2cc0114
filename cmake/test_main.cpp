// The main of the test programs without windows. As in the widget tests' main,
// no test opens a viewer or a browser on the desktop: a file or an address
// that the code would hand to the desktop fails the test that asked for it,
// unless the test put its own opener in place.
#include <gtest/gtest.h>

#include "own_temp_folder.h"

#include "platform/system_open.h"

int main(int argc, char** argv)
{
    const TOwnTempFolder temp;
    vialtro::platform::RefuseOutsidePrograms([](const std::string& target) {
        ADD_FAILURE() << "The desktop would have been asked to open \"" << target
                      << "\" (an outside program started by a test)";
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
