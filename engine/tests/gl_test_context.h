#pragma once
// An engine context that draws with OpenGL into an EGL pbuffer of the
// machine's driver (Mesa's llvmpipe where the tests run), with a read-back
// of the OpenGL pixels into its surface for comparisons.
#include "egl_engine_context.h"
#include "core/tests/test_folders.h"
#include "engine/context.h"
#include "engine/gl/egl_context.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/surface.h"
#include "engine/texture_opengl.h"
#include "engine/viewport.h"

#include <cstring>
#include <vector>

namespace polyra::testing {

class TGLContext : public TEGLEngineContext {
public:
    TGLContext(int32_t Width, int32_t Height, int32_t Samples = 0) : TEGLEngineContext(Width, Height, Samples)
    {
        vcTViewport* viewport = nullptr;
        vcCreateSurfaceViewport(Surface, Width, Height, viewport);
    }

    // The OpenGL pixels, top row first, into the surface as $AARRGGBB.
    void ReadBack()
    {
        const int32_t w = Surface->Width, h = Surface->Height;
        std::vector<uint8_t> rgba(size_t(w) * h * 4);
        vcGL.glFinish();
        vcGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        vcGL.glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rgba.data());
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(Surface->PixelBuffer.Offset + y * Surface->PixelBuffer.Pitch,
                        rgba.data() + size_t(h - 1 - y) * w * 4, size_t(w) * 4);
    }
};

}  // namespace polyra::testing

#include "drawing_test_support.h"

#include <cstdlib>
#include <string>

namespace polyra::testing {

// Compares with tests/data/golden/<Name>.png allowing a channel difference
// up to Tolerance on at most MaxFraction of the pixels (the same rules as
// MatchesGolden for a missing golden and VIALTRO_UPDATE_GOLDEN).
inline ::testing::AssertionResult MatchesGoldenWithin(const vcTSurface& Surface, const std::string& Name,
                                                      int32_t Tolerance, double MaxFraction)
{
    const std::string golden = std::string(VIALTRO_TEST_DATA) + "/golden/" + Name + ".png";
    std::vector<uint32_t> pixels = SurfacePixels(Surface);
    const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        WritePng(golden, Surface.Width, Surface.Height, pixels);
        return ::testing::AssertionSuccess();
    }
    int32_t w = 0, h = 0;
    std::vector<uint32_t> expected;
    if (!ReadPng(golden, w, h, expected) || w != Surface.Width || h != Surface.Height) {
        WritePng((vialtro::testing::OutputFolder() / (Name + ".png")).string(), Surface.Width, Surface.Height, pixels);
        return ::testing::AssertionFailure() << "no golden image " << golden << " of this size";
    }
    int64_t off = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        int32_t worst = 0;
        for (int32_t s = 0; s < 24; s += 8)
            worst = std::max(worst, std::abs(int32_t(pixels[i] >> s & 255) - int32_t(expected[i] >> s & 255)));
        off += worst > Tolerance;
    }
    if (double(off) <= MaxFraction * double(pixels.size()))
        return ::testing::AssertionSuccess();
    WritePng((vialtro::testing::OutputFolder() / (Name + ".png")).string(), Surface.Width, Surface.Height, pixels);
    return ::testing::AssertionFailure() << off << " of " << pixels.size() << " pixels differ from " << golden;
}

}  // namespace polyra::testing
