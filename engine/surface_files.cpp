// The image files of vcTSurface: raw pixels, TGA, BMP, JPEG and PNG.
#include "engine/surface.h"

#include "core/error.h"
#include "core/memory_stream.h"
#include "engine/image_codecs.h"
#include "engine/image_files.h"
#include "engine/tga.h"
#include "engine/utils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

namespace polyra {

static_assert(vcMaxImagePixels * 4 == vcMaxSurfaceBytes, "decoders refuse what no 32-bit surface could hold");

namespace {

// The rest of a stream, from its position to its end.
std::vector<uint8_t> RestOfStream(vialtro::TStream& Stream)
{
    const int64_t available = std::max<int64_t>(0, Stream.Size() - Stream.Position());
    std::vector<uint8_t> bytes(static_cast<size_t>(available));
    for (int64_t done = 0; done < available;) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(available - done, 1 << 30));
        Stream.ReadBuffer(bytes.data() + done, n);
        done += n;
    }
    return bytes;
}

void FillStream(vialtro::TMemoryStream& Stream, const std::vector<uint8_t>& Bytes)
{
    if (!Bytes.empty())
        Stream.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
    Stream.SetPosition(0);
}

void WriteAll(vialtro::TStream& Stream, const std::vector<uint8_t>& Bytes)
{
    for (size_t done = 0; done < Bytes.size();) {
        const auto n = static_cast<int32_t>(std::min<size_t>(Bytes.size() - done, size_t(1) << 30));
        Stream.WriteBuffer(Bytes.data() + done, n);
        done += static_cast<size_t>(n);
    }
}

void SaveBytes(const std::string& FileName, const std::vector<uint8_t>& Bytes)
{
    vcWriteImageFile(FileName, std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
}

void Put32(std::vector<uint8_t>& Out, uint32_t V)
{
    for (int i = 0; i < 4; ++i)
        Out.push_back(static_cast<uint8_t>(V >> (8 * i)));
}

}  // namespace

// The surface's pixels as 32-bit values, rows from the top; an 8-bit surface
// gives opaque greys.
static std::vector<uint32_t> PixelsOf(const vcTSurface& S)
{
    std::vector<uint32_t> out(size_t(S.Width) * S.Height);
    for (int32_t y = 0; y < S.Height; ++y) {
        const uint8_t* row = S.GetScanlineOffset(y);
        uint32_t* o = out.data() + size_t(y) * S.Width;
        if (S.BitsPerPixel == 32)
            std::memcpy(o, row, size_t(S.Width) * 4);
        else
            for (int32_t x = 0; x < S.Width; ++x)
                o[x] = 0xFF000000u | (uint32_t(row[x]) * 0x010101u);
    }
    return out;
}

// Sizes the surface to the image and takes its pixels: all four bytes on a
// 32-bit surface; on an 8-bit one the palette index of an indexed image,
// else the blue byte (the level of a grey image). Opaque makes alpha 255.
static void TakeImage(vcTSurface& S, const vcTDecodedImage& Image, bool Opaque)
{
    S.Resize(Image.Width, Image.Height);
    for (int32_t y = 0; y < Image.Height; ++y) {
        uint8_t* row = S.GetScanlineOffset(y);
        const uint32_t* in = Image.Pixels.data() + size_t(y) * Image.Width;
        if (S.BitsPerPixel == 32) {
            auto* out = reinterpret_cast<uint32_t*>(row);
            for (int32_t x = 0; x < Image.Width; ++x)
                out[x] = Opaque ? in[x] | 0xFF000000u : in[x];
        } else if (!Image.Indices.empty()) {
            std::memcpy(row, Image.Indices.data() + size_t(y) * Image.Width, size_t(Image.Width));
        } else {
            for (int32_t x = 0; x < Image.Width; ++x)
                row[x] = static_cast<uint8_t>(in[x]);
        }
    }
}

std::unique_ptr<vcTSurface> vcTSurface::LoadFromFile(const std::string& FileName, int32_t FileType)
{
    auto surface = std::make_unique<vcTSurface>(1, 1, 32, true);
    std::string name = FileName;
    if (FileType == 0)
        FileType = vcResolveImageFileName(name, true);
    switch (FileType) {
    case vcImageFileRaw: surface->LoadFromFileRaw(name); break;
    case vcImageFileTGA: surface->LoadFromFileTGA(name); break;
    case vcImageFileBitmap: surface->LoadFromFileBitmap(name); break;
    case vcImageFileJPEG: surface->LoadFromFileJPEG(name); break;
    case vcImageFilePNG: surface->LoadFromFilePNG(name); break;
    default: vcDebugOutput("Unknown file format");
    }
    return surface;
}

std::unique_ptr<vcTSurface> vcTSurface::LoadFromStream(vialtro::TStream& Stream, int32_t FileType)
{
    auto surface = std::make_unique<vcTSurface>(1, 1, 32, true);
    switch (FileType) {
    case vcImageFileRaw: surface->LoadFromStreamRaw(Stream); break;
    case vcImageFileTGA: surface->LoadFromStreamTGA(Stream); break;
    case vcImageFileBitmap: surface->LoadFromStreamBitmap(Stream); break;
    case vcImageFileJPEG: surface->LoadFromStreamJPEG(Stream); break;
    case vcImageFilePNG: surface->LoadFromStreamPNG(Stream); break;
    default: vcDebugOutput("Unknown file format");
    }
    return surface;
}

void vcTSurface::LoadFromFileRaw(const std::string& FileName)
{
    vialtro::TMemoryStream stream;
    FillStream(stream, vcReadImageFile(FileName));
    LoadFromStreamRaw(stream);
}

void vcTSurface::LoadFromStreamRaw(vialtro::TStream& Stream)
{
    int32_t header[3];
    Stream.ReadBuffer(header, sizeof header);
    const int32_t w = header[0], h = header[1], bits = header[2];
    if (bits != 24 && bits != 32) {
        vcDebugOutput("Format not supported");
        return;
    }
    if (w < 1 || h < 1)
        throw vialtro::EVialtroError("Invalid raw image size");
    // The pixels must all be there before the surface is sized for them.
    const int64_t bytesPerPixel = bits / 8;
    const int64_t available = std::max<int64_t>(0, Stream.Size() - Stream.Position());
    if (int64_t(w) * h > available / bytesPerPixel)
        throw vialtro::EReadError("Stream read error");
    std::vector<uint8_t> data(size_t(int64_t(w) * h * bytesPerPixel));
    for (size_t done = 0; done < data.size();) {
        const auto n = static_cast<int32_t>(std::min<size_t>(data.size() - done, size_t(1) << 30));
        Stream.ReadBuffer(data.data() + done, n);
        done += static_cast<size_t>(n);
    }
    Resize(w, h);
    const uint8_t* p = data.data();
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = GetScanlineOffset(y);
        for (int32_t x = 0; x < w; ++x, p += bytesPerPixel) {
            const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                               (bytesPerPixel == 4 ? uint32_t(p[3]) << 24 : 0);
            if (BitsPerPixel == 32)
                reinterpret_cast<uint32_t*>(row)[x] = v;
            else
                row[x] = p[0];
        }
    }
}

void vcTSurface::LoadFromFileTGA(const std::string& FileName)
{
    vialtro::TMemoryStream stream;
    FillStream(stream, vcReadImageFile(FileName));
    LoadFromStreamTGA(stream);
}

void vcTSurface::LoadFromStreamTGA(vialtro::TStream& Stream)
{
    TTGA tga;
    tga.LoadFromStream(Stream);
    if (tga.Width < 1 || tga.Height < 1)
        throw vialtro::EVialtroError("Invalid TGA image size");
    vcTDecodedImage image;
    image.Width = tga.Width;
    image.Height = tga.Height;
    image.Pixels.reserve(size_t(tga.Width) * tga.Height);
    for (const auto& row : tga.Pixels)
        image.Pixels.insert(image.Pixels.end(), row.begin(), row.end());
    TakeImage(*this, image, false);
}

void vcTSurface::LoadFromFileBitmap(const std::string& FileName)
{
    TakeImage(*this, vcDecodeBitmap(vcReadImageFile(FileName)), true);
}

void vcTSurface::LoadFromStreamBitmap(vialtro::TStream& Stream)
{
    TakeImage(*this, vcDecodeBitmap(RestOfStream(Stream)), true);
}

std::unique_ptr<vcTSurface> vcTSurface::LoadFromResourceName(const std::string& ResourceName, int32_t FileType)
{
    auto surface = std::make_unique<vcTSurface>(1, 1, 32, true);
    if (FileType == vcImageFileBitmap)
        surface->LoadFromResourceNameBitmap(ResourceName);
    else
        vcDebugOutput("Unknown file format");
    return surface;
}

void vcTSurface::LoadFromResourceNameBitmap(const std::string& ResourceName)
{
    if (ResourceName.empty() || ResourceName.find_first_of("/\\") != std::string::npos)
        throw vialtro::EStreamError("Cannot open the resource \"" + ResourceName + "\"", ENOENT);
    const std::filesystem::path file = std::filesystem::path(vcResourceFolder) / (ResourceName + ".bmp");
    TakeImage(*this, vcDecodeBitmap(vcReadImageFile(file.string())), true);
}

void vcTSurface::LoadFromFileJPEG(const std::string& FileName)
{
    TakeImage(*this, vcDecodeJPEG(vcReadImageFile(FileName)), true);
}

void vcTSurface::LoadFromStreamJPEG(vialtro::TStream& Stream)
{
    TakeImage(*this, vcDecodeJPEG(RestOfStream(Stream)), true);
}

void vcTSurface::LoadFromFilePNG(const std::string& FileName)
{
    TakeImage(*this, vcDecodePNG(vcReadImageFile(FileName)), false);
}

void vcTSurface::LoadFromStreamPNG(vialtro::TStream& Stream)
{
    TakeImage(*this, vcDecodePNG(RestOfStream(Stream)), false);
}

void vcTSurface::SaveToFile(const std::string& FileName) const
{
    SaveToFile(FileName, vcSurfaceSaveOptionsFromFileName(FileName));
}

void vcTSurface::SaveToFile(const std::string& FileName, const vcTSurfaceSaveOptions& Options) const
{
    switch (Options.Tag) {
    case vcImageFileRaw: SaveToFileRaw(FileName, Options.AsRaw); break;
    case vcImageFileTGA: SaveToFileTGA(FileName, Options.AsTGA); break;
    case vcImageFileBitmap: SaveToFileBitmap(FileName, Options.AsBitmap); break;
    case vcImageFileJPEG: SaveToFileJPEG(FileName, Options.AsJPEG); break;
    case vcImageFilePNG: SaveToFilePNG(FileName, Options.AsPNG); break;
    default: vcDebugOutput("Unknown file format");
    }
}

void vcTSurface::SaveToStream(vialtro::TStream& Stream, const vcTSurfaceSaveOptions& Options) const
{
    switch (Options.Tag) {
    case vcImageFileRaw: SaveToStreamRaw(Stream, Options.AsRaw); break;
    case vcImageFileTGA: SaveToStreamTGA(Stream, Options.AsTGA); break;
    case vcImageFileBitmap: SaveToStreamBitmap(Stream, Options.AsBitmap); break;
    case vcImageFileJPEG: SaveToStreamJPEG(Stream, Options.AsJPEG); break;
    default: vcDebugOutput("Unknown file format");
    }
}

void vcTSurface::SaveToFileRaw(const std::string& FileName) const
{
    SaveToFileRaw(FileName, vcSurfaceSaveOptionsRaw(24, true, true, false));
}

void vcTSurface::SaveToFileRaw(const std::string& FileName, const vcTSurfaceSaveOptionsRaw& Options) const
{
    vialtro::TMemoryStream stream;
    SaveToStreamRaw(stream, Options);
    vcWriteImageFile(FileName, std::string_view(reinterpret_cast<const char*>(stream.Memory()),
                                                static_cast<size_t>(stream.DataSize())));
}

void vcTSurface::SaveToStreamRaw(vialtro::TStream& Stream, const vcTSurfaceSaveOptionsRaw& Options) const
{
    std::vector<uint8_t> out;
    if (Options.WriteDimensions) {
        Put32(out, uint32_t(Width));
        Put32(out, uint32_t(Height));
    }
    if (Options.WriteBitsPerPixel)
        Put32(out, uint32_t(Options.BitsPerPixel));
    if (Options.BitsPerPixel != 24 && Options.BitsPerPixel != 32) {
        vcDebugOutput("Format not supported");
        WriteAll(Stream, out);
        return;
    }
    const int bytes = Options.BitsPerPixel / 8;
    out.reserve(out.size() + size_t(Width) * Height * bytes);
    for (uint32_t p : PixelsOf(*this)) {
        if (Options.InvertRGBOrder)
            p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(p >> (8 * i)));
    }
    WriteAll(Stream, out);
}

// The codec object of a TGA save: the rows bottom-up.
static TTGA TgaOf(const vcTSurface& S, int32_t BitsPerPixel)
{
    TTGA tga;
    tga.Width = S.Width;
    tga.Height = S.Height;
    tga.BitsPerPixel = BitsPerPixel;
    const std::vector<uint32_t> pixels = PixelsOf(S);
    tga.Pixels.resize(size_t(S.Height));
    for (int32_t y = 0; y < S.Height; ++y)
        tga.Pixels[size_t(y)].assign(pixels.begin() + ptrdiff_t(y) * S.Width,
                                     pixels.begin() + ptrdiff_t(y + 1) * S.Width);
    tga.Flip(false, true);
    return tga;
}

void vcTSurface::SaveToFileTGA(const std::string& FileName) const { SaveToFileTGA(FileName, vcSurfaceSaveOptionsTGA(32)); }

void vcTSurface::SaveToFileTGA(const std::string& FileName, const vcTSurfaceSaveOptionsTGA& Options) const
{
    TgaOf(*this, Options.BitsPerPixel).SaveToFile(FileName);
}

void vcTSurface::SaveToStreamTGA(vialtro::TStream& Stream, const vcTSurfaceSaveOptionsTGA& Options) const
{
    TgaOf(*this, Options.BitsPerPixel).SaveToStream(Stream);
}

// 24 or 32; another depth is reported and written as 32.
static int32_t BitmapDepth(int32_t BitsPerPixel)
{
    if (BitsPerPixel == 24 || BitsPerPixel == 32)
        return BitsPerPixel;
    vcDebugOutput("Format not supported");
    return 32;
}

void vcTSurface::SaveToFileBitmap(const std::string& FileName) const
{
    SaveToFileBitmap(FileName, vcSurfaceSaveOptionsBitmap(24));
}

void vcTSurface::SaveToFileBitmap(const std::string& FileName, const vcTSurfaceSaveOptionsBitmap& Options) const
{
    const std::filesystem::path folder = std::filesystem::path(FileName).parent_path();
    std::error_code ec;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    const std::vector<uint32_t> pixels = PixelsOf(*this);
    SaveBytes(FileName, vcEncodeBitmap(Width, Height, pixels.data(), int64_t(Width) * 4,
                                       BitmapDepth(Options.BitsPerPixel)));
}

void vcTSurface::SaveToStreamBitmap(vialtro::TStream& Stream, const vcTSurfaceSaveOptionsBitmap& Options) const
{
    const std::vector<uint32_t> pixels = PixelsOf(*this);
    WriteAll(Stream, vcEncodeBitmap(Width, Height, pixels.data(), int64_t(Width) * 4,
                                    BitmapDepth(Options.BitsPerPixel)));
}

void vcTSurface::SaveToFileJPEG(const std::string& FileName) const
{
    SaveToFileJPEG(FileName, vcSurfaceSaveOptionsJPEG(100));
}

void vcTSurface::SaveToFileJPEG(const std::string& FileName, const vcTSurfaceSaveOptionsJPEG& Options) const
{
    const std::vector<uint32_t> pixels = PixelsOf(*this);
    SaveBytes(FileName, vcEncodeJPEG(Width, Height, pixels.data(), int64_t(Width) * 4, Options.Quality));
}

void vcTSurface::SaveToStreamJPEG(vialtro::TStream& Stream, const vcTSurfaceSaveOptionsJPEG& Options) const
{
    const std::vector<uint32_t> pixels = PixelsOf(*this);
    WriteAll(Stream, vcEncodeJPEG(Width, Height, pixels.data(), int64_t(Width) * 4, Options.Quality));
}

void vcTSurface::SaveToFilePNG(const std::string& FileName) const { SaveToFilePNG(FileName, vcSurfaceSaveOptionsPNG(32)); }

void vcTSurface::SaveToFilePNG(const std::string& FileName, const vcTSurfaceSaveOptionsPNG& Options) const
{
    const std::vector<uint32_t> pixels = PixelsOf(*this);
    SaveBytes(FileName, vcEncodePNG(Width, Height, pixels.data(), int64_t(Width) * 4,
                                    BitmapDepth(Options.BitsPerPixel)));
}

}  // namespace polyra
