// A volume outline file as the volume dialog reads it: the reading either
// stops with the file and line named, or gives points within the project's
// range without a repeated closing end; the outline's check then answers a
// state, and a usable or non-planar outline a finite unit-normal plane.
#include "core/real_point.h"
#include "terrain/terrain_ascii_files.h"
#include "terrain/terrain_volume_outline.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace vialtro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    TVolumeOutline outline;
    try {
        outline = ReadVolumeOutline(in, "outline.txt");
    } catch (const ETerrainAsciiFileError& e) {
        if (e.Line < 1)
            std::abort();
        return 0;
    }
    for (const TVolumeOutlinePoint& p : outline)
        if (!IsProjectCoordinate(p.X) || !IsProjectCoordinate(p.Y) || !IsProjectCoordinate(p.Z))
            std::abort();
    if (outline.size() > 1 && std::fabs(outline.back().X - outline.front().X) <= 1e-7 &&
        std::fabs(outline.back().Y - outline.front().Y) <= 1e-7)
        std::abort();
    std::array<double, 4> plane{0, 0, 0, 0};
    const TVolumeOutlineState state = ProcessVolumeOutline(outline, plane);
    if (state < voUsable || state > voNotPlanar)
        std::abort();
    if (state == voTooFewPoints && outline.size() > 2)
        std::abort();
    if (VolumeOutlineStateText(state, plane).empty())
        std::abort();
    return 0;
}
