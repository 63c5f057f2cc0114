// The shared panels of the visualiser drawn into a white software surface,
// one pixel per unit, and probed where their bands must and must not be.
#include "drawing_test_support.h"

#include "engine/current_state.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "grid/visualiser.h"
#include "grid/vis/vis_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using namespace polyra;
using polyra::testing::TDrawingTest;

// A channel of a colour at an alpha over white.
int32_t OverWhite(double c, double alpha) { return int32_t(std::lround(255 * (c * alpha + (1 - alpha)))); }

::testing::AssertionResult Near(uint32_t pixel, const vcTColor3& color, double alpha)
{
    // The pixel holds red, green and blue from the high byte down, and its alpha byte is ignored.
    // A channel of 0.25 at alpha 0.5 over white is expected at 255 * 0.625, rounded to 159, and a
    // difference of 2 is let through for the rounding of the blending.
    const int32_t r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
    const int32_t er = OverWhite(color.R, alpha), eg = OverWhite(color.G, alpha), eb = OverWhite(color.B, alpha);
    if (std::abs(r - er) <= 2 && std::abs(g - eg) <= 2 && std::abs(b - eb) <= 2)
        return ::testing::AssertionSuccess();
    // The stream stays in hex, so the expected channels print in the same base as the pixel.
    return ::testing::AssertionFailure() << std::hex << "pixel " << pixel << " expected about " << er << " " << eg
                                         << " " << eb;
}

class VisRendererTest : public TDrawingTest {
protected:
    void SetUp() override { Open(1100, 720, 0xFFFFFFFFu); }
    static constexpr uint32_t White = 0xFFFFFFFFu;
};

// The port is 80 even for a stopped service, so a "-" in the port's text comes from the state and
// not from a missing number.
std::unique_ptr<TGridNetServiceDesc> Service(int32_t protocol, bool running, int32_t connections)
{
    auto s = std::make_unique<TGridNetServiceDesc>();
    s->Name = "service";
    s->Protocol = protocol;
    s->Running = running;
    s->Port = 80;
    for (int32_t i = 0; i < connections; ++i)
        s->Connections.push_back(std::make_unique<TGridNetConnectionDesc>());
    return s;
}

TEST_F(VisRendererTest, TitleBarIs32HighAtHalfAlphaAndSubtitle20AtAQuarter)
{
    const vcTColor3 color{0.25, 0.75, 0.25};
    int32_t cursor = 10;
    // The cursor is both the top of a bar and, after the call, the top of the next: 10 + 32 = 42,
    // then 42 + 20 = 62.
    DrawTitleBar(cursor, 600, color, "Title");
    EXPECT_EQ(cursor, 42);
    DrawSubtitleBar(cursor, 600, color, "Subtitle");
    EXPECT_EQ(cursor, 62);
    // Column 590 lies near the right end of the 600 wide bars, clear of their texts. The first and
    // last row of each bar are probed, then the pixels just outside, so a bar one row too high or
    // too low shows up.
    EXPECT_TRUE(Near(Pixel(590, 10), color, 0.5));
    EXPECT_TRUE(Near(Pixel(590, 41), color, 0.5));
    EXPECT_TRUE(Near(Pixel(590, 42), color, 0.25));
    EXPECT_TRUE(Near(Pixel(590, 61), color, 0.25));
    EXPECT_EQ(Pixel(590, 62), White);
    EXPECT_EQ(Pixel(590, 9), White);
    EXPECT_EQ(Pixel(601, 20), White);
}

TEST_F(VisRendererTest, StoppedUdpServiceIsNotDrawnButTheCursorMoves64)
{
    TGridMsgModel model;
    // The skipped service still takes 64 units, so the running one starts there and not at 0.
    model.Services.push_back(Service(1, false, 0));
    model.Services.push_back(Service(0, true, 0));
    DrawModelServices(model);
    // Nothing of the first service; the second's title bar at 64.
    EXPECT_EQ(Pixel(1000, 10), White);
    EXPECT_EQ(Pixel(1000, 63), White);
    EXPECT_TRUE(Near(Pixel(1000, 64), {0.25, 0.75, 0.25}, 0.5));
}

// A panel has as many rows as connections but at least four, so 2 connections give 4 rows and 7
// give 7. Being stopped hides a service only if it has no connections as well.
TEST_F(VisRendererTest, PanelWithoutConnectionsIsFourRowsHighAndStoppedTcpWithConnectionsIsDrawn)
{
    struct TCase {
        int32_t Connections;
        int32_t Rows;
    };
    for (const TCase c : {TCase{0, 4}, TCase{2, 4}, TCase{7, 7}}) {
        // The cases share one surface, so what the last one drew has to go first.
        Surface->Fill(White, 1);
        TGridMsgModel model;
        model.Services.push_back(Service(0, false, c.Connections));
        DrawModelServices(model);
        // The rows start at 84, below 32 + 32 + 20 of bars. Four rows of 24 end at 180 and seven
        // at 252.
        const int32_t top = 32 + 32 + 20, bottom = top + 24 * c.Rows;
        if (c.Connections == 0) {
            // Stopped and without connections: not drawn.
            EXPECT_EQ(CountOther(White), 0);
            continue;
        }
        // The first and last pixel row of the background and the white one after it fix the
        // panel's height exactly.
        EXPECT_TRUE(Near(Pixel(1000, top), {0.25, 0.75, 0.25}, 0.1)) << c.Connections;
        EXPECT_TRUE(Near(Pixel(1000, bottom - 1), {0.25, 0.75, 0.25}, 0.1)) << c.Connections;
        EXPECT_EQ(Pixel(1000, bottom), White) << c.Connections;
    }
    struct TTexts {
        int32_t Protocol;
        bool Running;
        int32_t Connections;
        const char* Port;
        const char* Count;
    };
    // The port shows only while the service runs. The count shows only for protocol 0, where it is
    // "0" without connections; for the other protocol it is "-".
    for (const TTexts t : {TTexts{0, false, 2, "-", "2"}, TTexts{0, true, 0, "80", "0"}, TTexts{1, true, 0, "80", "-"},
                           TTexts{1, false, 0, "-", "-"}}) {
        const gridvis::TServiceTexts texts = gridvis::ServiceTexts(*Service(t.Protocol, t.Running, t.Connections));
        EXPECT_EQ(texts.Protocol, t.Protocol == 0 ? "TCP" : "UDP");
        EXPECT_EQ(texts.Port, t.Port);
        EXPECT_EQ(texts.Connections, t.Count);
    }
    // A running one without connections still has its four empty rows.
    Surface->Fill(White, 1);
    int32_t cursor = 0;
    DrawServicePanel(cursor, *Service(0, true, 0));
    // 180 in all, the last 96 being the four empty rows.
    EXPECT_EQ(cursor, 32 + 32 + 20 + 96);
}

TEST_F(VisRendererTest, SessionWithTwentyQueriesShowsItsLastSixteen)
{
    TGridNetSessionDesc session;
    for (int32_t i = 0; i < 20; ++i) {
        auto q = std::make_unique<TGridNetSessionQueryDesc>();
        // Query i has i + 1 capital I's: the rows differ in ink.
        q->Strings = {std::string(size_t(i + 1), 'I')};
        session.Queries.push_back(std::move(q));
    }
    int32_t cursor = 0;
    DrawSessionPanel(cursor, session);
    // Sixteen rows of 24 make 384, so the four oldest of the twenty queries are left out and add
    // no height.
    EXPECT_EQ(cursor, 32 + 32 + 20 + 384);
    // The first row holds query 4 (5 letters), the last query 19 (20 letters):
    // the ink of the longest row reaches further right than the first's.
    const auto inkRight = [this](int32_t y0) {
        // Gives the column of the rightmost dark pixel in one row, or 0 if the row has none. The
        // search starts at 112, so what stands further left does not count, and the limit of 120
        // on red leaves out the light bands.
        int32_t right = 0;
        for (int32_t y = y0; y < y0 + 24; ++y)
            for (int32_t x = 112; x < 500; ++x) {
                const uint32_t p = Pixel(x, y);
                if (((p >> 16) & 255) < 120)
                    right = std::max(right, x);
            }
        return right;
    };
    const int32_t top = 84;
    // Row 0 and row 15 are the first and last of the sixteen. Row 16 would be the next, and its 0
    // shows that nothing is drawn below the panel.
    const int32_t first = inkRight(top), last = inkRight(top + 15 * 24);
    EXPECT_GT(first, 112);
    EXPECT_GT(last, first);
    EXPECT_EQ(inkRight(top + 16 * 24), 0);
}

TEST_F(VisRendererTest, EveryOperationRestoresTheStateItChanged)
{
    // The values are unlike one another and unlike what the panels set for themselves, so a
    // setting left behind by a drawing call shows in the check after it.
    vcSetColor(0xFF123456u);
    vcSetTextFontSize(33);
    vcSetTextHeight(7);
    vcSetTextAlignment(vcalTopRight);
    vcSetLinePatternIndex(0xF0F0F0F0u);
    // The name goes into the message, so a failure tells which call left the state changed. As the
    // checks run one after another, a later call can fail for what an earlier one left.
    const auto check = [](const char* what) {
        EXPECT_EQ(vcCurrentState.Color, 0xFF123456u) << what;
        EXPECT_EQ(vcCurrentState.TextFontSize, 33) << what;
        EXPECT_EQ(vcCurrentState.TextHeight, 7) << what;
        EXPECT_EQ(vcCurrentState.TextAlignment, vcalTopRight) << what;
    };
    int32_t cursor = 0;
    DrawTitleBar(cursor, 100, {1, 0, 0}, "a");
    check("title");
    DrawSubtitleBar(cursor, 100, {1, 0, 0}, "a");
    check("subtitle");
    DrawFieldRow(cursor, 100, {1, 0, 0}, {{"a", 10, "b", 10}});
    check("field row");
    DrawHeaderRow(cursor, 100, {1, 0, 0}, {{"a", 10}});
    check("header");
    DrawPanelBackground(cursor, 100, 10, {1, 0, 0});
    check("background");
    DrawLabelValue(cursor, 24, 16, 128, "a", "b");
    check("label value");
    DrawWatermark("w");
    check("watermark");
    DrawEventLog({});
    check("event log");
    // The contact is closed because an open one draws nothing and so would have no state to
    // restore.
    TGridNetVisContacts contacts(1);
    contacts[0].Closed = true;
    contacts[0].ClientPoint.X = 10;
    contacts[0].ServerPoint.X = 200;
    DrawContacts(contacts);
    check("contacts");
}

TEST_F(VisRendererTest, OpenContactDrawsNothingButHoldsItsLane)
{
    vcSetTransformation(true);
    vcSetWindow(0, 1100, 720, 0);
    // Each contact has its own lane by its index, 896 for the first and 1024 for the second. If
    // open contacts were skipped in the count, the closed one would run at 896, which is 296 on
    // the surface, and the probe at 424 would find white.
    TGridNetVisContacts contacts(2);
    // Contact 1 would run in the lane at 1024; shifted up to lie on the surface.
    contacts[0].ClientPoint.X = 100;
    contacts[0].ServerPoint.X = 300;
    contacts[1].Closed = true;
    contacts[1].ClientPoint.X = 500;
    contacts[1].ClientPoint.Y = 900;
    contacts[1].ServerPoint.X = 900;
    contacts[1].ServerPoint.Y = 900;
    // The lanes lie below the 720 high window, so the drawing is moved up by 600 to bring both
    // into view.
    vcTranslate(0, -600);
    DrawContacts(contacts);
    // The closed contact's lane: y 1024 - 600 = 424 between its ends.
    EXPECT_TRUE(Near(Pixel(700, 424), {0.25, 0.25, 0.5}, 0.5));
    // 40 above the lane is white again, so the line is narrower than its distance to the next
    // lane.
    EXPECT_EQ(Pixel(700, 424 - 40), White);
    // Nothing of the open one, whose lane would be at 896 - 600.
    EXPECT_EQ(Pixel(200, 296), White);
}

}  // namespace
}  // namespace vialtro
