/*
 * Turns RGB pictures into JPEG bytes and reads JPEG and Windows bitmap bytes back into them. The
 * JPEG side is split in two: workers that make all the libjpeg calls and report success as a bool,
 * and outer functions that check input, own the results and turn failure into an exception or an
 * empty optional. Bitmaps are parsed by hand, with sizes and offsets checked before any pixel is
 * read. Pixels leave both decoders as tightly packed RGB rows from the top.
 */
#include "document/rgb_image.h"

#include "core/error.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace vialtro {

namespace {

// libjpeg reports errors through error_exit, which must not return: it jumps
// back to the call that set the jump buffer. The workers below keep no C++
// objects of their own between that point and libjpeg's calls.
struct TJpegError {
    // Must stay the first member: libjpeg only knows a pointer to Manager, and JpegErrorExit casts
    // that pointer back to the whole struct.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

extern "C" void JpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    std::longjmp(error->Jump, 1);
}

extern "C" void JpegSilent(j_common_ptr) {}

// Scans of a progressive picture beyond this are refused: each scan passes
// over the whole picture, so a tiny file of many scans would take for ever.
constexpr int MaxJpegScans = 1000;

// Warnings are passed over, except that the data ended early: the rest of
// the picture would be made up.
extern "C" void JpegDecodeMessage(j_common_ptr info, int level)
{
    // libjpeg passes a negative level for warnings and zero or more for trace messages.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        JpegErrorExit(info);
}

extern "C" void JpegDecodeProgress(j_common_ptr info)
{
    // The cast holds because this monitor is installed on decompressors only. Scan 1000 still
    // passes; scan 1001 ends the decoding.
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxJpegScans)
        JpegErrorExit(info);
}

// On success and on failure alike the caller owns whatever buffer out points to and must free it.
bool EncodeWorker(const TRgbImage& image, int quality, unsigned char** out, unsigned long* outSize)
{
    jpeg_compress_struct cinfo;
    TJpegError error;
    cinfo.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    error.Manager.output_message = JpegSilent;
    // Set before jpeg_create_compress, since that call too may report an error. Every libjpeg
    // failure below lands here and becomes false.
    if (setjmp(error.Jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(image.Width);
    cinfo.image_height = static_cast<JDIMENSION>(image.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Rows are packed without padding: a width of 5 gives 15 bytes.
    const size_t stride = static_cast<size_t>(image.Width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const, but the compressor only reads the samples.
        JSAMPROW row = const_cast<JSAMPROW>(image.Pixels.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// On false the image may already be sized and partly filled, so the caller must drop it. Its
// pixels belong to the caller, so a jump out of libjpeg does not lose them.
bool DecodeWorker(const unsigned char* data, unsigned long size, TRgbImage& image)
{
    jpeg_decompress_struct cinfo;
    TJpegError error;
    cinfo.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    error.Manager.output_message = JpegSilent;
    error.Manager.emit_message = JpegDecodeMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = JpegDecodeProgress;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Has to follow jpeg_create_decompress, which clears the struct apart from a few fields such
    // as err.
    cinfo.progress = &progress;
    // The decoder's own buffers stay small whatever the file claims.
    cinfo.mem->max_memory_to_use = 64L * 1024 * 1024;
    jpeg_mem_src(&cinfo, data, size);
    // The limit is on the area, not the sides: 8192 x 2048 passes, 8192 x 2049 does not. It is
    // tested on the header alone, before memory for the pixels is taken.
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
        static_cast<int64_t>(cinfo.image_width) * cinfo.image_height > MaxImagePixels || cinfo.image_width == 0 ||
        cinfo.image_height == 0) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Must be set between reading the header, which fills in defaults, and starting. Grey pictures
    // are widened to three components; a colour space libjpeg cannot convert to RGB ends in the
    // error jump.
    cinfo.out_color_space = JCS_RGB;
    // For a picture of several scans this call reads them all, so the scan limit takes effect
    // mostly here.
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    image.Width = static_cast<int>(cinfo.output_width);
    image.Height = static_cast<int>(cinfo.output_height);
    image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    const size_t stride = static_cast<size_t>(image.Width) * 3;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.Pixels.data() + cinfo.output_scanline * stride;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break;
    }
    const bool whole = cinfo.output_scanline == cinfo.output_height;
    // Reads on to the end marker, so data cut off after the last row but before that marker still
    // raises the early-end warning and fails.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return whole;
}

// Needs four readable bytes but no alignment. Each byte is widened to unsigned first, because
// shifting a byte of 128 or more by 24 would overflow an int. Bytes 54, 0, 0, 0 give 54.
uint32_t Le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::string EncodeJpeg(const TRgbImage& image, int quality)
{
    // The size test matters as much as the empty one: the worker computes row addresses from Width
    // and Height alone.
    if (image.Empty() || image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height * 3)
        throw EVialtroError("EncodeJpeg: empty image");
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = EncodeWorker(image, quality, &out, &outSize);
    std::string bytes;
    if (ok && out)
        bytes.assign(reinterpret_cast<const char*>(out), outSize);
    // jpeg_mem_dest allocates with malloc, hence free and not delete; a null pointer is fine here.
    std::free(out);
    if (!ok)
        throw EVialtroError("EncodeJpeg: the JPEG writer failed");
    return bytes;
}

std::optional<TRgbImage> DecodeJpeg(std::string_view bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    TRgbImage image;
    if (!DecodeWorker(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
                      image))
        return std::nullopt;
    return image;
}

std::optional<TRgbImage> DecodeBmp(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // 54 is the 14-byte file header plus the smallest accepted info header of 40, so the fixed
    // fields read below lie inside the data.
    if (size < 54 || p[0] != 'B' || p[1] != 'M')
        return std::nullopt;
    const uint32_t offset = Le32(p + 10);
    const uint32_t headerSize = Le32(p + 14);
    // Added in 64 bits, as a huge header size would wrap round in 32 and pass.
    if (headerSize < 40 || 14 + static_cast<uint64_t>(headerSize) > size)
        return std::nullopt;
    const auto width = static_cast<int32_t>(Le32(p + 18));
    const auto rawHeight = static_cast<int32_t>(Le32(p + 22));
    const uint16_t bits = Le16(p + 28);
    const uint32_t compression = Le32(p + 30);
    // INT32_MIN is refused because it cannot be negated below.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || compression != 0)
        return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (static_cast<int64_t>(width) * height > MaxImagePixels || (bits != 8 && bits != 24 && bits != 32))
        return std::nullopt;
    // Stored rows are padded to 4 bytes: width 5 at 24 bits is 120 bits, rounded up to 128, so 16
    // bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first, so the subtraction cannot wrap.
    if (offset > size || stride * static_cast<uint64_t>(height) > size - offset)
        return std::nullopt;

    const unsigned char* palette = p + 14 + headerSize;
    uint32_t colours = 0;
    if (bits == 8) {
        // A count of 0 means the full 256 entries.
        colours = Le32(p + 46);
        if (colours == 0 || colours > 256)
            colours = 256;
        // The palette must end before the pixels start, which also keeps it inside the data. With
        // a 40-byte header and 256 colours the offset is at least 1078.
        if (14 + static_cast<uint64_t>(headerSize) + 4ull * colours > offset)
            return std::nullopt;
    }
    TRgbImage image;
    image.Width = width;
    image.Height = height;
    image.Pixels.resize(static_cast<size_t>(width) * height * 3);
    for (int32_t y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first: with height 3, output row 0
        // comes from stored row 2.
        const unsigned char* row = p + offset + stride * static_cast<uint64_t>(topDown ? y : height - 1 - y);
        uint8_t* out = image.Pixels.data() + static_cast<size_t>(y) * width * 3;
        for (int32_t x = 0; x < width; ++x, out += 3) {
            const unsigned char* px;
            if (bits == 8) {
                const uint8_t index = row[x];
                // One index past the palette refuses the whole picture.
                if (index >= colours)
                    return std::nullopt;
                px = palette + 4 * index;
            } else {
                px = row + static_cast<size_t>(x) * (bits / 8);
            }
            // Pixels and palette entries are stored blue, green, red; a fourth byte is ignored.
            out[0] = px[2];
            out[1] = px[1];
            out[2] = px[0];
        }
    }
    return image;
}

}  // namespace vialtro
