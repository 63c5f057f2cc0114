// Vertices beyond the fixed-point range or not a number: the conversion
// turned them into INT32_MIN, a vertex far to the right drawn far to the
// left. They are clipped in double precision before the conversion.
#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;

constexpr uint32_t Ink = 0xFF000000u, Paper = 0xFFFFFFFFu;

class FarPrimitives : public TDrawingTest {
protected:
    void SetUp() override
    {
        Open(64, 48, Paper);
        vcSetColor(Ink);
    }
    std::vector<uint32_t> Drawn(const std::function<void()>& Draw)
    {
        Surface->Fill(Paper, 1);
        Draw();
        return testing::SurfacePixels(*Surface);
    }
};

TEST_F(FarPrimitives, AVertexBeyondTheFixedRangeDrawsAsAFarVertexOnItsOwnSide)
{
    // 1e7 pixels still fits the fixed point; 1e300 does not. Within the
    // surface both edges towards it are level to far below a pixel (the
    // other vertices lie off the pixel boundaries).
    struct TCase {
        const char* Name;
        std::function<void(double)> Draw;
    };
    const TCase cases[] = {
        {"filled triangle", [](double Far) { vcTriangleFilled(Far, -5, 60, 40.3, 10, 10.6); }},
        {"filled triangle, far left", [](double Far) { vcTriangleFilled(-Far, 20, 60, 40.3, 10, 10.6); }},
        {"filled rectangle", [](double Far) { vcRectangleFilled(5, 5, Far, 30); }},
        {"line", [](double Far) { vcLine(10, 12, Far, 12); }},
        {"line down", [](double Far) { vcLine(20, 4, 20, Far); }},
        {"triangle outline", [](double Far) { vcTriangleOutline(Far, 20, 30, 40.3, 10, 10.6); }},
    };
    for (const TCase& c : cases) {
        const std::vector<uint32_t> near = Drawn([&] { c.Draw(1e7); });
        const std::vector<uint32_t> far = Drawn([&] { c.Draw(1e300); });
        EXPECT_NE(CountOther(Paper), 0) << c.Name;
        EXPECT_EQ(far, near) << c.Name;
    }
}

TEST_F(FarPrimitives, AnUndefinedVertexDrawsNothingOfWhatUsesIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf}) {
        Drawn([&] { vcTriangleFilled(bad, 5, 60, 40, 10, 10); });
        EXPECT_EQ(CountOther(Paper), 0) << bad;
    }
    // A strip keeps its segments that do not touch the undefined vertex.
    const std::vector<uint32_t> first = Drawn([] { vcLine(4, 4, 40, 4); });
    const std::vector<uint32_t> strip = Drawn([&] {
        vcBegin(vcpmLineStrip);
        vcVertex2(4, 4);
        vcVertex2(40, 4);
        vcVertex2(nan, 30);
        vcVertex2(50, 40);
        vcEnd();
    });
    EXPECT_EQ(strip, first);
}

}  // namespace
}  // namespace polyra
