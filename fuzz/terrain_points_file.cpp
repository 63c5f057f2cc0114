// A points file as the file-driven simplifier reads it: the first byte
// chooses the delimiter and the columns, the rest is the file. A file that
// passes the check is thinned and saved into a terrain, which must then hold
// every point that was not eliminated.
#include "fuzz_temp_file.h"
#include "terrain/simplification/terrain_simplification2.h"
#include "terrain/terrain.h"

using namespace vialtro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const uint8_t options = data[0];
    const char delimiters[] = {' ', '\t', ','};
    const auto& path = vialtro::fuzz::WriteTempFile("terrain_points_file", data + 1, size - 1);
    TTerrain terrain(nullptr);
    terrain.CurrentLayer = terrain.NewLayer();
    terrain_simplification2::TTerrainSimplify s;
    s.Format.Delimiter = delimiters[(options & 3) % 3];
    s.Format.XColumn = (options >> 2) & 3;
    s.Format.YColumn = ((options >> 4) & 3) % 3;
    s.Format.ZColumn = (options >> 6) & 1 ? 3 : 2;
    s.Options.SphereRadius = 0.5 + (options & 7);
    s.InitializeFromFile(path.string(), &terrain);
    try {
        s.Run(true);
    } catch (const EPointsFileError& e) {
        if (terrain.PointCount() != 0 || e.Line < 0)
            __builtin_trap();  // a bad file adds no point
        return 0;
    }
    if (terrain.PointCount() != s.PointsTotal - s.PointsMarked || s.PointsMarked < 0)
        __builtin_trap();
    return 0;
}
