// A project file as a file manager hands it to qzwloader: arbitrary bytes
// opened as a container, its thumbnail block read, decoded as JPEG or bitmap
// and scaled into squares; the same bytes also straight into both decoders.
#include "core/error.h"
#include "document/rgb_image.h"
#include "fuzz_temp_file.h"
#include "thumbnail/thumbnail_reader.h"
#include "thumbnail/thumbnail_square.h"

#include <string_view>

using namespace vialtro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (4u << 20))
        return 0;
    const auto& path = vialtro::fuzz::WriteTempFile("qzw_thumbnail", data, size);
    try {
        const TThumbnailPicture thumbnail = LoadThumbnailFromFile(path);
        // An odd size: the scaled sides and offsets do not come out even.
        if (thumbnail.Kind == TThumbnailPicture::TKind::Picture)
            DrawThumbnailSquare(thumbnail.Picture, 97);
    } catch (const EVialtroError&) {
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto jpeg = DecodeJpeg(bytes))
        DrawThumbnailSquare(*jpeg, 48);
    if (auto bmp = DecodeThumbnailBmp(bytes))
        DrawThumbnailSquare(*bmp, 48);
    return 0;
}
