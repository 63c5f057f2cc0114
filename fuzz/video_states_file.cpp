// Video state files: any bytes in the list block of a container are read
// as a list of states and merged into another, or refused, without a crash.
#include "fuzz_block_file.h"
#include "view3d/video/tests/test_camera.h"
#include "view3d/video/video_state.h"
#include "view3d/video/video_states_file.h"

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace vialtro;
    try {
        auto file = fuzz::BlockFile("video_states.avs", VideoStatesBlockName, Data, Size);
        TT3dObjectVideoStates into(nullptr, nullptr, test::StandInCameraFactory());
        const int32_t before = into.Count();
        try {
            MergeVideoStatesFile(*file, into);
        } catch (const std::exception&) {
            // A refused file leaves the list as it was.
            if (into.Count() != before)
                __builtin_trap();
        }
    } catch (const std::exception&) {
    }
    return 0;
}
