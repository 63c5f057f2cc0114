#pragma once
// Helpers of the drawing tests: a fixture with a surface and its viewport
// made current (the transformation off, so that world units are pixels), and
// golden images kept as PNG files under tests/data/golden and compared
// exactly. A missing or different golden image fails the test and leaves
// the drawn image beside the build as golden/<name>.png to look at; with
// VIALTRO_UPDATE_GOLDEN=1 the drawn image becomes the golden one.
#include "engine/state_setters.h"
#include "engine_test_support.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace polyra::testing {

class TDrawingTest : public TEngineTest {
protected:
    void Open(int32_t Width, int32_t Height, uint32_t Background = 0)
    {
        vcTViewport* viewport = nullptr;
        vcCreateSurfaceViewport(Surface, Width, Height, viewport);
        Viewport = viewport;
        vcSetViewport(Viewport);
        vcSetTransformation(false);
        Surface->Fill(Background, 1);
    }
    void SetUp() override { Open(64, 48); }
    // Every drawing test also checks that nothing was written into the
    // spare rows after the last pixel row, which lie inside the allocation
    // and so escape the address sanitizer.
    void TearDown() override
    {
        EXPECT_TRUE(!Surface || SpareRowsUntouched()) << "a drawing wrote past the last pixel row";
        TEngineTest::TearDown();
        Surface.reset();
    }
    uint32_t Pixel(int32_t X, int32_t Y) const { return Surface->GetPixel(X, Y); }
    // The number of pixels that differ from Value.
    int32_t CountOther(uint32_t Value) const;
    // True when every pixel outside the rectangle (inclusive) still holds Value.
    bool UntouchedOutside(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Value) const;
    // True when the bytes of the pixel buffer after its last row are all 0.
    bool SpareRowsUntouched() const;

    std::unique_ptr<vcTSurface> Surface;
    vcTViewport* Viewport = nullptr;
};

// The pixels of a PNG file as $AARRGGBB rows; false when it cannot be read.
bool ReadPng(const std::string& FileName, int32_t& Width, int32_t& Height, std::vector<uint32_t>& Pixels);
bool WritePng(const std::string& FileName, int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels);
std::vector<uint32_t> SurfacePixels(const vcTSurface& Surface);
// Compares the surface with tests/data/golden/<Name>.png (see above).
::testing::AssertionResult MatchesGolden(const vcTSurface& Surface, const std::string& Name);

}  // namespace polyra::testing
