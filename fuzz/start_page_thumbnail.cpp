// A project file as the start page finds it in its recent and example lists:
// whatever its bytes, reading its thumbnail ends in a picture or the
// placeholder, within the 512 x 384 thumbnail, and never raises.
#include "app/file_list.h"
#include "engine/surface.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vialtro-fuzz-thumbnail-" + std::to_string(::getpid()) + ".qzw");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    vialtro::welcome::TFileEntry entry;
    entry.Filename = file;
    entry.ReadThumbnail();
    if (!entry.Thumbnail || entry.Thumbnail->Width != 512 || entry.Thumbnail->Height != 384)
        std::abort();
    const auto small = entry.GetThumbnailAsSurface(128, 96);
    if (small->Width != 128 || small->Height != 96)
        std::abort();
    std::filesystem::remove(file);
    return 0;
}
