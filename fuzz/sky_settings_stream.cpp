// The sky settings record as a project block or a video state file holds
// it: the input is the bytes of a block, read as sky settings records one
// after another. Reading stays inside each record and holds the preset
// index and the cloud quality to their ranges.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "view3d/sky/sky_settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        auto container = vialtro::fuzz::BlockFile("sky_settings_stream.qzw", "Sky", data, size);
        TRecordStream s(*container, "Sky");
        for (int n = 0; n < 64 && !container->Corrupt() && s.Position() < s.Size(); ++n) {
            TT3dSkySettings settings;
            settings.SetDefaults();
            if (!settings.LoadFromStream(s))
                break;
            if (settings.StateIndex < 0 || settings.StateIndex >= SkyStateCount || settings.Clouds.Quality < 0 ||
                settings.Clouds.Quality > SkyCloudQualityMax)
                std::abort();
        }
    } catch (const std::exception&) {
    }
    return 0;
}
