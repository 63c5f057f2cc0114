// The height mesh's packed height data and the patches after it, read from
// any bytes; a mesh read whole is then saved again and read back.
#include "core/memory_stream.h"
#include "terrain/terrain_dem.h"

#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 26))
        return 0;
    try {
        TMemoryStream st;
        if (size > 0)
            st.WriteBuffer(data, static_cast<int32_t>(size));
        st.Seek(0, TSeekOrigin::soBeginning);
        TTerrainDEM m;
        if (!m.LoadDataFromStream(st))
            return 0;
        const bool patches = m.LoadPatchesFromStream(st);
        m.CalculateSlopes();
        m.CalculateTextures();
        if (!patches)
            m.GeneratePatches();
        m.GenerateArrays();
        m.GenerateTree(8);
        m.RayRange = 8192;
        double t = 0;
        polyra::vcTVector3 o{}, d{}, p{};
        o.X = 100, o.Y = 1e4, o.Z = 100;
        d.X = 0.3, d.Y = -1, d.Z = 0.2;
        m.PickTriangle(o, d, t, p);
        (void)m.GetHeightFromXY(2, 37.5, 1000.25);
        TMemoryStream out;
        m.SaveDataToStream(out);
        m.SavePatchesToStream(out);
        out.Seek(0, TSeekOrigin::soBeginning);
        TTerrainDEM back;
        if (!back.LoadDataFromStream(out) || !back.LoadPatchesFromStream(out))
            std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
