// What engine windows decide without a window system: border icons, the
// window and client limits across the frame, and edge docking.
#include "engine/window_layout.h"

#include <gtest/gtest.h>

namespace polyra {
namespace {

TEST(WindowLayout, BorderIconsBringTheSystemMenuAndTheCaption)
{
    struct TCase {
        vcTBorderIcons Asked, Given;
    };
    const TCase cases[] = {
        {0, 0},
        {vcbiCaption, vcbiCaption},
        {vcbiSystemMenu, vcbiSystemMenu | vcbiCaption},
        {vcbiMaximize, vcbiMaximize | vcbiSystemMenu | vcbiCaption},
        {vcbiMinimize, vcbiMinimize | vcbiSystemMenu | vcbiCaption},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(vcCompleteBorderIcons(c.Asked), c.Given) << c.Asked;
}

// Records what the limits tell their owner.
struct TOwner : vcTConstraintsOwner {
    void ConstraintsChanged(int32_t Index, int32_t Mask) override { Calls.push_back({Index, Mask}); }
    std::vector<std::pair<int32_t, int32_t>> Calls;
};

vcTRectanglei Frame(int32_t L, int32_t T, int32_t R, int32_t B)
{
    vcTRectanglei f;
    f.Left = L;
    f.Top = T;
    f.Right = R;
    f.Bottom = B;
    return f;
}

// A client limit set last survives a change of the frame (another style)
// and the window limit moves; a window limit set last holds the other way.
TEST(WindowLayout, StylesFollowTheKindTheIconsAndTheState)
{
    const uint32_t base = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    struct Case {
        int32_t Style;
        vcTBorderIcons Icons;
        bool StayOnTop, Visible;
        uint32_t Expected, ExpectedEx;
    };
    const Case cases[] = {
        {0, 0, false, false, base, WS_EX_APPWINDOW},
        {1, 0, false, true, base | WS_BORDER | WS_VISIBLE, WS_EX_APPWINDOW},
        {2, vcCompleteBorderIcons(vcbiMaximize), false, false,
         base | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, WS_EX_APPWINDOW},
        {3, vcbiMinimize, true, false, base | WS_BORDER | WS_MINIMIZEBOX, WS_EX_TOOLWINDOW | WS_EX_TOPMOST},
        {4, 0, false, false, base | WS_THICKFRAME, WS_EX_TOOLWINDOW},
        {7, 0, false, false, base, WS_EX_TOOLWINDOW},
    };
    for (const Case& k : cases) {
        const vcTWindowStyles s = vcWindowStyles(k.Style, k.Icons, k.StayOnTop, k.Visible, 0, {});
        EXPECT_EQ(s.Style, k.Expected) << k.Style;
        EXPECT_EQ(s.ExStyle, k.ExpectedEx) << k.Style;
    }
    // Full screen: a visible topmost popup; minimised and maximised keep
    // the styles of the last creation.
    const vcTWindowStyles full = vcWindowStyles(2, vcbiCaption, false, false, 3, {});
    EXPECT_EQ(full.Style, WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(full.ExStyle, WS_EX_TOPMOST);
    const vcTWindowStyles last{base | WS_BORDER, WS_EX_APPWINDOW};
    for (int32_t state : {1, 2}) {
        const vcTWindowStyles kept = vcWindowStyles(4, 0, true, true, state, last);
        EXPECT_EQ(kept.Style, last.Style);
        EXPECT_EQ(kept.ExStyle, last.ExStyle);
    }
}

TEST(WindowLayout, TheLimitSetLastHoldsWhenTheFrameChanges)
{
    TOwner owner;
    vcTSizeConstraints window(&owner, 0), client(&owner, 1);
    vcTClientLimitFlags flags;
    client.SetMinSize(200, 100);
    window.SetMaxWidth(900);
    EXPECT_EQ(owner.Calls, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {0, 4}}));
    for (auto [index, mask] : owner.Calls)
        vcMarkConstraints(flags, index, mask);
    vcUpdateConstraints(window, client, flags, Frame(4, 30, 4, 4));
    EXPECT_EQ(window.MinWidth(), 208);
    EXPECT_EQ(window.MinHeight(), 134);
    EXPECT_EQ(client.MaxWidth(), 892);
    // A thinner frame: the client minimum and the window maximum stay.
    vcUpdateConstraints(window, client, flags, Frame(1, 1, 1, 1));
    EXPECT_EQ(client.MinWidth(), 200);
    EXPECT_EQ(window.MinWidth(), 202);
    EXPECT_EQ(window.MinHeight(), 102);
    EXPECT_EQ(window.MaxWidth(), 900);
    EXPECT_EQ(client.MaxWidth(), 898);
}

vcTRectanglei Box(int32_t X, int32_t Y, int32_t W, int32_t H) { return Frame(X, Y, X + W, Y + H); }

void ExpectAt(const vcTRectanglei& R, int32_t X, int32_t Y)
{
    EXPECT_EQ(R.Left, X);
    EXPECT_EQ(R.Top, Y);
}

TEST(WindowLayout, WindowsDockToListedEdgesWithinTheThresholdAndAlign)
{
    vcTDockSite self, other;
    self.SetId(1);
    self.SetDockList(1u << 1);
    other.SetId(1);
    other.SetDockList(1u << 1);
    const std::vector<vcTDockNeighbour> others = {{Box(100, 100, 200, 150), &other}};
    // Left of self onto the right of the other, tops aligned.
    vcTRectanglei r = Box(310, 108, 50, 50);
    vcDockRect(r, self, others);
    ExpectAt(r, 300, 100);
    // Bottoms aligned when the tops are too far apart.
    r = Box(290, 190, 50, 50);
    vcDockRect(r, self, others);
    ExpectAt(r, 300, 200);
    // Right of self onto the left of the other.
    r = Box(45, 120, 50, 50);
    vcDockRect(r, self, others);
    ExpectAt(r, 50, 120);
    // Top of self under the bottom of the other, left edges aligned.
    r = Box(110, 260, 50, 30);
    vcDockRect(r, self, others);
    ExpectAt(r, 100, 250);
    // Beyond the threshold nothing moves.
    r = Box(317, 120, 50, 50);
    vcDockRect(r, self, others);
    ExpectAt(r, 317, 120);
    self.SetThreshold(20);
    vcDockRect(r, self, others);
    ExpectAt(r, 300, 100);
}

TEST(WindowLayout, EdgesThatAreNotListedOrAbove63OrZeroDoNotDock)
{
    vcTDockSite self, other;
    self.SetId(2);
    self.SetDockList(1u << 1);
    other.SetId(1);
    other.SetDockList(1u << 1);  // does not list 2
    std::vector<vcTDockNeighbour> others = {{Box(100, 100, 200, 150), &other}};
    vcTRectanglei r = Box(305, 100, 50, 50);
    vcDockRect(r, self, others);
    ExpectAt(r, 305, 100);
    self.SetId(64);
    other.SetDockList(~uint64_t(0));
    self.SetDockList(~uint64_t(0));
    vcDockRect(r, self, others);
    ExpectAt(r, 305, 100);
    self.SetId(0);
    vcDockRect(r, self, others);
    ExpectAt(r, 305, 100);
    self.SetId(5);
    vcDockRect(r, self, others);
    ExpectAt(r, 300, 100);
}

}  // namespace
}  // namespace polyra
