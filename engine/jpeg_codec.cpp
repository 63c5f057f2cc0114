// JPEG files through libjpeg. libjpeg reports errors through a callback that
// must not return; it jumps back to the decoder, which raises. Everything
// that lives across the jump is held in one heap record made before it.
#include "engine/image_codecs.h"

#include "core/error.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

namespace polyra {

namespace {

// Scans of a progressive image beyond this are refused: each scan passes
// over the whole image, so a tiny file of many scans would take for ever.
constexpr int MaxScans = 1000;
// Pixels per byte of file beyond which the data cannot describe the image
// (a baseline or progressive image spends at least one bit on each 8 x 8
// block of each component).
constexpr uint64_t MaxPixelsPerByte = 1024;

struct TErrorManager {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr Info)
{
    auto* e = reinterpret_cast<TErrorManager*>(Info->err);
    (*Info->err->format_message)(Info, e->Message);
    std::longjmp(e->Jump, 1);
}

// Warnings are passed over, except that the data ended early: the rest of
// the image would be made up.
void EmitMessage(j_common_ptr Info, int Level)
{
    if (Level < 0 && Info->err->msg_code == JWRN_JPEG_EOF)
        ErrorExit(Info);
}

void OutputMessage(j_common_ptr) {}

void Progress(j_common_ptr Info)
{
    if (Info->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(Info);
        if (d->input_scan_number > MaxScans) {
            Info->err->msg_code = JERR_NOT_COMPILED;
            std::strcpy(reinterpret_cast<TErrorManager*>(Info->err)->Message, "too many scans");
            std::longjmp(reinterpret_cast<TErrorManager*>(Info->err)->Jump, 1);
        }
    }
}

struct TDecoder {
    jpeg_decompress_struct Info;
    TErrorManager Error;
    jpeg_progress_mgr ProgressManager;
    vcTDecodedImage Image;
    std::vector<uint8_t> Row;
    bool Created = false;
    ~TDecoder()
    {
        if (Created)
            jpeg_destroy_decompress(&Info);
    }
};

struct TEncoder {
    jpeg_compress_struct Info;
    TErrorManager Error;
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    std::vector<uint8_t> Row;
    bool Created = false;
    ~TEncoder()
    {
        if (Created)
            jpeg_destroy_compress(&Info);
        std::free(Buffer);
    }
};

void InstallErrors(TErrorManager& E)
{
    jpeg_std_error(&E.Manager);
    E.Manager.error_exit = ErrorExit;
    E.Manager.emit_message = EmitMessage;
    E.Manager.output_message = OutputMessage;
    E.Message[0] = 0;
}

uint8_t Mul255(uint32_t A, uint32_t B) { return static_cast<uint8_t>((A * B + 127) / 255); }

// Runs the decoder; false with Error.Message set when libjpeg gave up.
bool Decode(TDecoder& D, std::span<const uint8_t> Data)
{
    if (setjmp(D.Error.Jump))
        return false;
    jpeg_create_decompress(&D.Info);
    D.Created = true;
    D.Info.err = &D.Error.Manager;
    D.ProgressManager.progress_monitor = Progress;
    D.Info.progress = &D.ProgressManager;
    jpeg_mem_src(&D.Info, Data.data(), static_cast<unsigned long>(Data.size()));
    jpeg_read_header(&D.Info, TRUE);
    const uint64_t w = D.Info.image_width, h = D.Info.image_height;
    if (w == 0 || h == 0 || w > uint64_t(vcMaxImageSide) || h > uint64_t(vcMaxImageSide) ||
        w * h > uint64_t(vcMaxImagePixels) || w * h > MaxPixelsPerByte * Data.size()) {
        std::strcpy(D.Error.Message, "image size out of range for its data");
        return false;
    }
    const bool cmyk = D.Info.jpeg_color_space == JCS_CMYK || D.Info.jpeg_color_space == JCS_YCCK;
    D.Info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&D.Info);
    D.Image.Width = static_cast<int32_t>(D.Info.output_width);
    D.Image.Height = static_cast<int32_t>(D.Info.output_height);
    D.Image.Pixels.resize(size_t(D.Info.output_width) * D.Info.output_height);
    D.Row.resize(size_t(D.Info.output_width) * 4);
    while (D.Info.output_scanline < D.Info.output_height) {
        const size_t y = D.Info.output_scanline;
        JSAMPROW row = D.Row.data();
        if (jpeg_read_scanlines(&D.Info, &row, 1) != 1) {
            std::strcpy(D.Error.Message, "no more scan lines");
            return false;
        }
        uint32_t* out = D.Image.Pixels.data() + y * D.Info.output_width;
        const uint8_t* p = D.Row.data();
        for (size_t x = 0; x < D.Info.output_width; ++x, p += 4) {
            if (cmyk) {
                // Adobe writes CMYK inverted: each byte is 255 minus the ink.
                uint32_t k = p[3];
                out[x] = 0xFF000000u | (uint32_t(Mul255(p[0], k)) << 16) | (uint32_t(Mul255(p[1], k)) << 8) |
                         Mul255(p[2], k);
            } else {
                out[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            }
        }
    }
    jpeg_finish_decompress(&D.Info);
    return true;
}

bool Encode(TEncoder& E, int32_t Width, int32_t Height, const uint32_t* Pixels, int64_t Pitch, int32_t Quality)
{
    if (setjmp(E.Error.Jump))
        return false;
    jpeg_create_compress(&E.Info);
    E.Created = true;
    E.Info.err = &E.Error.Manager;
    jpeg_mem_dest(&E.Info, &E.Buffer, &E.Size);
    E.Info.image_width = static_cast<JDIMENSION>(Width);
    E.Info.image_height = static_cast<JDIMENSION>(Height);
    E.Info.input_components = 3;
    E.Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&E.Info);
    jpeg_set_quality(&E.Info, Quality < 1 ? 1 : (Quality > 100 ? 100 : Quality), TRUE);
    jpeg_start_compress(&E.Info, TRUE);
    E.Row.resize(size_t(Width) * 3);
    while (E.Info.next_scanline < E.Info.image_height) {
        const auto* src = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(Pixels) +
                                                            int64_t(E.Info.next_scanline) * Pitch);
        uint8_t* q = E.Row.data();
        for (int32_t x = 0; x < Width; ++x) {
            *q++ = uint8_t(src[x] >> 16);
            *q++ = uint8_t(src[x] >> 8);
            *q++ = uint8_t(src[x]);
        }
        JSAMPROW row = E.Row.data();
        jpeg_write_scanlines(&E.Info, &row, 1);
    }
    jpeg_finish_compress(&E.Info);
    return true;
}

}  // namespace

vcTDecodedImage vcDecodeJPEG(std::span<const uint8_t> Data)
{
    auto decoder = std::make_unique<TDecoder>();
    std::memset(&decoder->Info, 0, sizeof decoder->Info);
    InstallErrors(decoder->Error);
    if (!Decode(*decoder, Data))
        throw vialtro::EVialtroError(std::string("Invalid JPEG image: ") + decoder->Error.Message);
    return std::move(decoder->Image);
}

std::vector<uint8_t> vcEncodeJPEG(int32_t Width, int32_t Height, const uint32_t* Pixels, int64_t Pitch,
                                  int32_t Quality)
{
    auto encoder = std::make_unique<TEncoder>();
    std::memset(&encoder->Info, 0, sizeof encoder->Info);
    InstallErrors(encoder->Error);
    if (!Encode(*encoder, Width, Height, Pixels, Pitch, Quality))
        throw vialtro::EVialtroError(std::string("JPEG write failed: ") + encoder->Error.Message);
    return std::vector<uint8_t>(encoder->Buffer, encoder->Buffer + encoder->Size);
}

}  // namespace polyra
