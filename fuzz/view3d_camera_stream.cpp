// The camera state as a 3D view block or a video state file holds it: the
// input is the bytes of a block, read as camera states one after another.
// Reading stays inside each record, keeps the mode within its range and
// never leaves a number that is not finite in the camera.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "view3d/camera/camera.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool Finite(const polyra::vcTVector3& V) { return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        auto container = vialtro::fuzz::BlockFile("view3d_camera_stream.qzw", "Camera", data, size);
        TRecordStream s(*container, "Camera");
        for (int n = 0; n < 64 && !container->Corrupt() && s.Position() < s.Size(); ++n) {
            TCamera camera(nullptr, 1.5707963267948966, 1, 20000);
            const int64_t before = s.Position();
            camera.LoadFromStream(s);
            if (camera.Mode > cmRoaming || !Finite(camera.AsFree.Position) || !Finite(camera.AsFree.Normal) ||
                !Finite(camera.AsRoadSurvey.Angles) || !std::isfinite(camera.AsRoadSurvey.Position) ||
                !Finite(camera.AsRoadSurface.Position) || !std::isfinite(camera.AsRoadSurface.Angle) ||
                !Finite(camera.AsRoaming.Position) || !std::isfinite(camera.AsRoaming.Phi) ||
                !std::isfinite(camera.AsRoaming.Theta))
                std::abort();
            if (s.Position() == before)
                break;
        }
    } catch (const std::exception&) {
    }
    return 0;
}
