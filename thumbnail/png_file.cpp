#include "thumbnail/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace vialtro {

bool WriteOpaquePng(const std::filesystem::path& file, const TRgbImage& image)
{
    if (image.Empty() || image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height * 3)
        return false;
    std::vector<uint8_t> rgba(static_cast<size_t>(image.Width) * image.Height * 4);
    for (size_t i = 0, j = 0; i < image.Pixels.size(); i += 3, j += 4) {
        rgba[j] = image.Pixels[i];
        rgba[j + 1] = image.Pixels[i + 1];
        rgba[j + 2] = image.Pixels[i + 2];
        rgba[j + 3] = 255;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width);
    png.height = static_cast<png_uint_32>(image.Height);
    png.format = PNG_FORMAT_RGBA;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    bool ok = png_image_write_to_stdio(&png, out, 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&png);
    ok = std::fflush(out) == 0 && !std::ferror(out) && ok;
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
        std::remove(file.c_str());
    return ok;
}

}  // namespace vialtro
