// The settings of a 3D view as its view block holds them: the input is the
// bytes of a block, read as the settings of a view over three scene objects.
// Reading stays inside each record, never reads more object entries than
// the view has, keeps the layouts and lighting modes within their ranges
// and leaves no number in a camera that is not finite.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "view3d/scene/view_settings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

class TNoScene : public vialtro::TCameraScene {
public:
    polyra::vcTAxisAlignedBox3 SceneBox() const override { return {}; }
    bool HasRoads() const override { return false; }
    int32_t FrameCount() const override { return 0; }
    vialtro::TT3dRoadFrame GetFrame(double) const override { return {}; }
    double SupportHeight(double, double) const override { return 0; }
};

bool Finite(const polyra::vcTVector3& V) { return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        auto container = vialtro::fuzz::BlockFile("view3d_view_settings.qzw", "Grx0", data, size);
        TRecordStream s(*container, "Grx0");
        TNoScene a, b, c;
        TT3dViewSettings settings(nullptr, {{&a, nullptr}, {&b, nullptr}, {&c, nullptr}}, 1);
        settings.LoadFromStream(s);
        if (settings.T3dObjectViewSettings.size() != 3)
            std::abort();
        for (const auto& o : settings.T3dObjectViewSettings) {
            if (o->ViewMode > vmInset || o->Road.LightingMode > rlSmooth)
                std::abort();
            for (const auto& cam : o->Cameras)
                if (cam->Mode > cmRoaming || !Finite(cam->AsFree.Position) || !Finite(cam->AsFree.Normal) ||
                    !Finite(cam->AsRoadSurvey.Angles) || !Finite(cam->AsRoadSurface.Position) ||
                    !Finite(cam->AsRoaming.Position))
                    std::abort();
        }
    } catch (const std::exception&) {
    }
    return 0;
}
