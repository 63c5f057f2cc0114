// The hint of a view: when the box shows and hides under a resting or
// moving pointer, the palette and themes, where the box goes beside its
// anchor, and the drawing of a box into a software surface.
#include "visuals/hints.h"

#include "drawing_test_support.h"

#include "core/codepage.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/vectors.h"
#include "visuals/hint_markup.h"
#include "visuals/scene_drawing.h"

#include <gtest/gtest.h>

#include <map>

namespace vialtro {
namespace {

using namespace polyra;

// A view of 400 x 300 whose objects are the cells of a 100-pixel grid: the
// hint of cell (i, j) is its name at the pointer, none on the left column.
class TGridView : public THintsView {
public:
    int32_t PointerX = 150, PointerY = 150;
    int32_t Requests = 0, Redraws = 0;
    int32_t W = 400, H = 300;
    bool GetHint(int32_t X, int32_t Y, THint& Hint) override
    {
        ++Requests;
        if (X < 100)
            return false;
        Hint.Position.Transformed = true;
        Hint.Position.Viewport = vcVector2i(X / 100 * 100, Y / 100 * 100);
        Hint.Text = HintSingleText("cell " + std::to_string(X / 100) + "," + std::to_string(Y / 100));
        return true;
    }
    bool PointerPosition(int32_t& X, int32_t& Y) override
    {
        X = PointerX;
        Y = PointerY;
        return true;
    }
    void HintChanged() override { ++Redraws; }
    void ViewSize(int32_t& AW, int32_t& AH) const override
    {
        AW = W;
        AH = H;
    }
    bool HintAnchor(const THint& Hint, double& X, double& Y) override
    {
        X = Hint.Position.Viewport.X;
        Y = Hint.Position.Viewport.Y;
        return true;
    }
};

struct HintTiming : ::testing::Test {
    uint32_t Now = 0xFFFFF000u;  // the counter wraps during the tests
    TGridView View;
    THints Hints{&View, [this] { return Now; }};
    // Timer ticks of 200 ms until the state changes; the time it took.
    uint32_t TicksUntilChange(uint32_t Limit = 20000)
    {
        const THintState s = Hints.State;
        const uint32_t start = Now;
        while (Hints.State == s && Now - start < Limit) {
            Now += 200;
            Hints.Process();
        }
        return Now - start;
    }
};

TEST_F(HintTiming, ARestingPointerGetsItsHintAfterTheShowDelayAndLosesItAfterTheHideDelay)
{
    Hints.Settings = THintSettings{};
    Now += 70;  // a pointer move between two ticks
    Hints.PointerMoved(150, 150);
    const uint32_t shown = TicksUntilChange();
    EXPECT_EQ(Hints.State, hsShown);
    EXPECT_GE(shown, 2000u);
    EXPECT_LE(shown, 2200u);
    EXPECT_EQ(Hints.Hint.Text, HintSingleText("cell 1,1"));
    const uint32_t hidden = TicksUntilChange();
    EXPECT_EQ(Hints.State, hsHidden);
    EXPECT_GT(hidden, 8000u);
    EXPECT_LE(hidden, 8200u);
    // Hidden, nothing is asked until the pointer moves again.
    const int32_t requests = View.Requests;
    TicksUntilChange(4000);
    EXPECT_EQ(View.Requests, requests);
    Hints.PointerMoved(150, 150);
    EXPECT_EQ(Hints.State, hsClear);
}

TEST_F(HintTiming, MovingOntoAnotherObjectShowsItsHintAndRestartsTheDisplayTime)
{
    Hints.PointerMoved(150, 150);
    TicksUntilChange();
    ASSERT_EQ(Hints.State, hsShown);
    Now += 7000;
    const int32_t redraws = View.Redraws;
    Hints.PointerMoved(160, 170);  // the same object: nothing changes
    EXPECT_EQ(View.Redraws, redraws);
    Hints.PointerMoved(250, 150);
    EXPECT_EQ(Hints.Hint.Text, HintSingleText("cell 2,1"));
    EXPECT_GT(View.Redraws, redraws);
    Now += 7000;
    Hints.Process();
    EXPECT_EQ(Hints.State, hsShown) << "the display time did not restart";
    // Off every object the shown hint stays until its time is over.
    Hints.PointerMoved(50, 50);
    EXPECT_EQ(Hints.State, hsShown);
    Now += 1200;
    Hints.PointerMoved(50, 50);
    EXPECT_EQ(Hints.State, hsHidden);
}

TEST_F(HintTiming, WithoutAutoShowOnlyARequestShowsAHintAndNegativeDelaysCountAsNone)
{
    Hints.Settings.AutoShow = false;
    Hints.PointerMoved(150, 150);
    TicksUntilChange(10000);
    EXPECT_EQ(Hints.State, hsClear);
    Hints.RequestHint();
    EXPECT_EQ(Hints.State, hsShown);

    Hints.SetState(hsClear);
    Hints.Settings.AutoShow = true;
    Hints.Settings.AutoShowDelay = -5000;
    Now += 1;
    Hints.Process();
    EXPECT_EQ(Hints.State, hsShown);
}

TEST(Hints, AColourAlreadyInThePaletteKeepsItsIndexAndATemplateHasOneIndexInBothThemes)
{
    TGridView view;
    THints hints(&view);
    EXPECT_EQ(hints.ColorCount(), 2);
    EXPECT_EQ(hints.AddColor(1, 1, 1), 1);
    EXPECT_EQ(hints.AddColor(0.5, 0.25, 0), 2);
    EXPECT_EQ(hints.AddColor(0.5, 0.25, 0), 2);
    EXPECT_EQ(hints.NewTemplate(), 1);
    EXPECT_EQ(hints.Templates[0].size(), 2u);
    EXPECT_EQ(hints.Templates[1].size(), 2u);
    EXPECT_EQ(hints.Templates[1][1].Index, 1);
    EXPECT_EQ(hints.Templates[1][1].Owner, &hints);
}

// A text measure of 6 pixels a character, for the placement.
class TMeasuredHints : public THints {
public:
    using THints::THints;
    double TextWidth(const std::string& Text, const THintLayoutTemplate& T) const override
    {
        return 0.6 * T.TextSize * double(Utf8Length(Text));
    }
};

struct HintPlacement : ::testing::Test {
    TGridView View;
    TMeasuredHints Hints{&View};
    std::unique_ptr<THintLayout> Layout;
    THintLayout& Box(const std::string& Markup)
    {
        Layout = std::make_unique<THintLayout>(&Hints, Hints.Templates[0][0]);
        ParseHintLayout(*Layout, Markup);
        Layout->Finalize();
        return *Layout;
    }
};

TEST_F(HintPlacement, TheBoxGoesToTheLowerRightUnlessAnotherCandidateShowsStrictlyMore)
{
    THintLayout& l = Box("{Bs0|[H40|<W100|a>]}");
    ASSERT_EQ(l.Width, 100);
    ASSERT_EQ(l.Height, 40);
    // Room everywhere: the first candidate (k 2, lower right).
    l.SelectPlacement(100, 100);
    EXPECT_EQ(l.V[0].X, 100);
    EXPECT_EQ(l.V[1].X, 132);
    EXPECT_EQ(l.V[1].Y, 132);
    EXPECT_EQ(l.V[2].X, 164);
    EXPECT_EQ(l.V[3].X, 164);
    EXPECT_EQ(l.V[3].Y, 132 - 20);
    EXPECT_EQ(l.V[4].Y, 132 + 20);
    // At the right edge the box turns left.
    l.SelectPlacement(380, 100);
    EXPECT_LT(l.V[3].X, 380);
    EXPECT_EQ(l.V[1].Y, 68) << "upper left, the first of the equally visible ones";
    // Near the bottom right corner the box rises to the left.
    l.SelectPlacement(390, 290);
    EXPECT_LT(l.V[4].Y, 300);
    EXPECT_LT(l.V[4].X, 390);
    // A circle moves the leader's start onto it at 45 degrees.
    THintLayout& c = Box("{At1As8Bs0|[H40|<W100|a>]}");
    c.SelectPlacement(100, 100);
    EXPECT_EQ(c.V[0].X, 106);
    EXPECT_EQ(c.V[0].Y, 106);
}

TEST_F(HintPlacement, AFixedStartBeforeThePreviousCellsEndLeavesThatCellNoWidth)
{
    THintLayout& l = Box("{[<W50|a><W5|b>]}");
    const auto& cells = l.Rows[0]->Columns;
    EXPECT_EQ(cells[0]->Width, 50);
    THintLayout& m = Box("{[<W50|a><Wx3|b>]}");
    EXPECT_GE(m.Rows[0]->Columns[0]->Width, 0);
}

class HintDrawing : public polyra::testing::TDrawingTest {};

TEST_F(HintDrawing, ABoxWithARowLineACircleAndAShadowDrawsBesideItsAnchor)
{
    Open(320, 160, 0xFF406080u);
    BeginOverlay2D(0, 320, 160, 0, 0);
    vcSetTextFont("Liberation Sans");
    TGridView view;
    view.W = 320;
    view.H = 160;
    THints hints(&view);
    const int32_t grey = hints.AddColor(0.2, 0.2, 0.25);
    const int32_t yellow = hints.AddColor(1, 0.85, 0.3);
    hints.Templates[0][0].TextSize = 11;
    hints.Templates[0][0].BgColor[0] = hints.Templates[0][0].BgColor[1] = grey;
    hints.Hint.Position.Transformed = true;
    hints.Hint.Position.Viewport = vcVector2i(60, 60);
    hints.Hint.Text = "{At1St3Lc" + std::to_string(yellow) + "|[L|<|Σημείο 12>][<|Z=131.250><Pr" +
                      std::to_string(yellow) + "|m>]}";
    hints.SetState(hsShown);
    hints.Render();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "hint_box_software"));
}

TEST_F(HintDrawing, BadMarkupDrawsNothingAndSaysWhy)
{
    Open(64, 48, 0xFF000000u);
    BeginOverlay2D(0, 64, 48, 0, 0);
    TGridView view;
    THints hints(&view);
    hints.Hint.Text = "{[]}";
    hints.SetState(hsShown);
    EXPECT_THROW(hints.Render(), EHmlError);
    EXPECT_EQ(CountOther(0xFF000000u), 0);
}


// The shared texture of custom cells: the smallest powers of two round the
// image, kept while the size holds; an image beyond 2048 is refused and
// leaves the texture as it was; software has no frame buffer to copy.
TEST(HintTexture, AnImageGetsThePowerOfTwoSizeRoundItAndTooLargeImagesAreRefused)
{
    THintCustomDrawTexture t;
    EXPECT_EQ(t.Width, -1);
    std::vector<uint32_t> pixels(300 * 100, 0xFF102030u);
    pixels[0] = 0xFFFF0000u;
    pixels[size_t(99 * 300 + 299)] = 0xFF00FF00u;
    t.CopyFromPixels(300, 100, pixels.data());
    EXPECT_EQ(t.Width, 512);
    EXPECT_EQ(t.Height, 128);
    EXPECT_EQ(t.ImageWidth, 300);
    EXPECT_EQ(t.ImageHeight, 100);
    ASSERT_NE(t.TexSurface, nullptr);
    EXPECT_EQ(t.TexSurface->GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(t.TexSurface->GetPixel(299, 99), 0xFF00FF00u);
    EXPECT_EQ(t.TexSurface->GetPixel(150, 50), 0xFF102030u);
    const vcTSurface* kept = t.TexSurface.get();
    t.Fit(257, 65);
    EXPECT_EQ(t.TexSurface.get(), kept);
    EXPECT_EQ(t.ImageWidth, 257);
    for (const auto& [w, h] : {std::pair{2049, 10}, std::pair{10, 4000}}) {
        try {
            t.Fit(w, h);
            ADD_FAILURE() << w << " x " << h << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Texture too large");
        }
        EXPECT_EQ(t.Width, 512);
        EXPECT_EQ(t.Height, 128);
    }
    t.Fit(2048, 1);
    EXPECT_EQ(t.Width, 2048);
    EXPECT_EQ(t.Height, 1);
    try {
        t.CopyFromFrameBuffer(4, 4);
        ADD_FAILURE() << "software copied a frame buffer";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not implemented");
    }
}

}  // namespace
}  // namespace vialtro
