#pragma once
// Models the visualiser tests draw: a client with two servers, two groups
// and their tasks, and a server with three workers and two clients, one of
// which the client diagram knows; the charts' clock pinned to a fixed tick.
#include "drawing_test_support.h"
#include "grid/client_visualiser.h"
#include "grid/server_visualiser.h"
#include "grid/vis/vis_renderer.h"

#include <cstdint>
#include <memory>

namespace polyra {
class vcTFontManager;
}

namespace vialtro::testing {

inline constexpr int32_t FixtureNow = 10000000;
// 2026-12-30 14:00 as a grid time.
inline constexpr double FixtureDay = 46386.0 + 14.0 / 24;
// The client's address as the server knows it, which is the client's view
// of that server's bound address.
TNetAddress FixtureClientAddress();

polyra::vcTVector2i Vi(int32_t x, int32_t y);

std::unique_ptr<TGridMsgClientModel> MakeClientFixture();
std::unique_ptr<TGridMsgServerModel> MakeServerFixture();
TGridNetVisLog MakeLogFixture(int32_t lines);

// A glyph cache of its own for its lifetime, so that a golden picture does
// not depend on the glyphs earlier tests left in the program's cache (a
// cached glyph of a near transform is reused).
class TFreshGlyphs {
public:
    TFreshGlyphs();
    ~TFreshGlyphs();

private:
    std::unique_ptr<polyra::vcTFontManager> FPrevious;
};

// Pins the charts' clock at FixtureNow for its lifetime.
class TPinnedClock {
public:
    TPinnedClock();
    ~TPinnedClock();

private:
    gridvis::TVisTickSource FPrevious;
};

// A diagram drawn at a fifth of its size on a white surface, its (0, 0) at
// (originX, originY) of the surface, with the glyphs pinned as in the
// engine's own golden sheets, fresh glyphs and the clock pinned.
class TDiagramTest : public polyra::testing::TDrawingTest {
protected:
    void OpenDiagram(int32_t width, int32_t height, int32_t originX, int32_t originY);
    // The surface's pixel under the diagram's point (x, y).
    uint32_t At(double x, double y) const;
    TPinnedClock Clock;
    TFreshGlyphs Glyphs;

private:
    int32_t FOriginX = 0, FOriginY = 0;
};

}  // namespace vialtro::testing
