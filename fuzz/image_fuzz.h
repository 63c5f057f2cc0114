#pragma once
// The body of the image file fuzz targets: any bytes, read as one format by
// the surface's stream loader. A damaged file must raise one of the
// program's errors and nothing else; an image that loads must be no larger
// than its bytes can describe, and must save and load again as the same
// pixels where the format is lossless.
#include "core/error.h"
#include "core/memory_stream.h"
#include "engine/image_files.h"
#include "engine/surface.h"
#include "engine/utils.h"

#include <cstdint>
#include <cstring>

namespace vialtro::fuzz {

inline int FuzzImage(const uint8_t* Data, size_t Size, int32_t FileType, uint64_t MaxPixelsPerByte)
{
    static const bool quiet = [] {
        polyra::vcSetDebugOutputHandler([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    TMemoryStream stream;
    if (Size > 0)
        stream.WriteBuffer(Data, static_cast<int32_t>(Size));
    stream.SetPosition(0);
    std::unique_ptr<polyra::vcTSurface> surface;
    try {
        surface = polyra::vcTSurface::LoadFromStream(stream, FileType);
    } catch (const EVialtroError&) {
        return 0;
    }
    const uint64_t pixels = uint64_t(surface->Width) * uint64_t(surface->Height);
    if (pixels > MaxPixelsPerByte * Size + 65536)
        __builtin_trap();
    if (FileType == polyra::vcImageFileRaw || FileType == polyra::vcImageFileTGA) {
        polyra::vcTSurfaceSaveOptions options;
        options.Tag = FileType;
        options.AsRaw.BitsPerPixel = 32;
        TMemoryStream saved;
        surface->SaveToStream(saved, options);
        saved.SetPosition(0);
        auto again = polyra::vcTSurface::LoadFromStream(saved, FileType);
        if (again->Width != surface->Width || again->Height != surface->Height)
            __builtin_trap();
        for (int32_t y = 0; y < surface->Height; ++y)
            if (std::memcmp(again->GetScanlineOffset(y), surface->GetScanlineOffset(y), size_t(surface->Width) * 4))
                __builtin_trap();
    }
    return 0;
}

}  // namespace vialtro::fuzz
