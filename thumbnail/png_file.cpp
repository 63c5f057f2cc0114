#include "thumbnail/png_file.h"

#include "platform/atomic_file.h"

#include <png.h>

#include <string>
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
    // The file in memory first: its size, then its bytes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr) || size == 0) {
        png_image_free(&png);
        return false;
    }
    std::string bytes(size, '\0');
    const bool encoded = png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&png);
    if (!encoded)
        return false;
    bytes.resize(size);
    // A temporary file beside the output, flushed, then renamed over it: a
    // failure leaves whatever was at that name as it was.
    return !platform::WriteFileAtomically(file, bytes);
}

}  // namespace vialtro
