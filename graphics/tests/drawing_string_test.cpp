// Texts: the block's size in paper units, its placement by alignment and
// displacement, line codes, the coordinate label, the one-click insertion,
// the edit dialog, transforms and printing.
#include "drawing_test_support.h"
#include "drawing_view_test_support.h"
#include "output_test_support.h"

#include "engine/immediate_2d.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"
#include "graphics/gamma_colors.h"
#include "graphics/screen_drawing.h"

#include "core/program_globals.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::testing::TDrawingProject;
using vialtro::testing::TInsertion;

namespace {

// Draws on a surface of 400 by 200 pixels whose window spans 200 by 100 world units, so one unit
// is two pixels either way. Tests put texts into the project's default layer through New, adjust
// the view's print scales, and check limits, pixels or recorded output. Rect is read only after
// ReCalcLimits, which the tests call again whenever a scale, alignment or style has changed.
class DrawingString : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override
    {
        Open(400, 200, 0xFF000000u);
        polyra::vcSetWindow(0, 200, 0, 100);
        polyra::vcSetTransformation(true);
        BuildGammaTable();
        LoadMarkerImages();
        CurrentDPIScale = 1;
    }
    void TearDown() override
    {
        // Destroyed by hand, because as a member the project would otherwise outlive the marker
        // images and the base class's TearDown.
        P.reset();
        FreeMarkerImages();
        TDrawingTest::TearDown();
    }
    template <class T = TDrawingString>
    T* New(const std::string& text, double x = 10, double y = 10)
    {
        auto owned = std::make_unique<T>(P->Drawing->GetDefaultLayer());
        // Taken before the move: the layer receives the same object, not a copy, so this pointer
        // stays usable for as long as the layer keeps the item.
        T* t = owned.get();
        P->Drawing->GetDefaultLayer()->AddItem(std::move(owned));
        t->SetText(text);
        t->SetX(x);
        t->SetY(y);
        return t;
    }
    // Corner 1 is the bottom left and corner 4 the top left, so the difference is the block's
    // height only while the text is not turned.
    static double Height(const TDrawingString& t) { return t.Rect.Y4 - t.Rect.Y1; }
    std::unique_ptr<TDrawingProject> P = std::make_unique<TDrawingProject>();
};

}  // namespace

TEST_F(DrawingString, PaperSizeTimesPrintScaleGivesTheWorldHeight)
{
    P->View->PrintScaleX = P->View->PrintScaleY = 1000;
    TDrawingString* t = New("Ab");
    t->ReCalcLimits();
    // Dividing by the line spacing leaves the letter height: 0.3 * 1000 / 100 = 3. With the
    // vertical scale at 500 the same sum gives 1.5.
    EXPECT_NEAR(Height(*t) / polyra::vcTextLineSpacing, 3, 1e-9) << "Size 0.3 at 1:1000 is 3 units high";
    P->View->PrintScaleY = 500;
    t->ReCalcLimits();
    EXPECT_NEAR(Height(*t) / polyra::vcTextLineSpacing, 1.5, 1e-9) << "the vertical scale stretches the block";
    TDrawingString* two = New("Ab\\P");
    two->ReCalcLimits();
    // Both blocks are measured at the vertical scale of 500, so the number of lines is all that
    // differs.
    EXPECT_NEAR(Height(*two), 2 * Height(*t), 1e-9) << "a trailing line code is an empty second line";
}

TEST_F(DrawingString, DisplacementPushesTheBlockAwayFromTheAnchor)
{
    P->View->PrintScaleX = P->View->PrintScaleY = 100;
    TDrawingString* t = New("Text", 50, 50);
    t->SetAlignment(0);
    t->SetDisplacement(2);
    t->ReCalcLimits();
    EXPECT_NEAR(t->Rect.X4, 52, 1e-9) << "top-left corner 2 right of the anchor";
    EXPECT_NEAR(t->Rect.Y4, 48, 1e-9) << "and 2 below it";
    // The displacement is still 2 here; alignment 4 has no side to push towards, so the middle of
    // opposite corners 1 and 3 must fall on the anchor itself.
    t->SetAlignment(4);
    t->ReCalcLimits();
    EXPECT_NEAR((t->Rect.X1 + t->Rect.X3) / 2, 50, 1e-9) << "the centre gets no push";
    EXPECT_NEAR((t->Rect.Y1 + t->Rect.Y3) / 2, 50, 1e-9);
    TFloatData fd;
    EXPECT_EQ(t->DistFromItem(50, 50, fd), 0);
    // Thirty units above a block this small is out of reach, which is reported as Undefined and
    // not as a large distance.
    EXPECT_EQ(t->DistFromItem(50, 80, fd), Undefined);
}

TEST_F(DrawingString, BoldAndItalicDoNotWidenTheLimits)
{
    TDrawingString* t = New("Wide text");
    t->ReCalcLimits();
    const polyra::vcTQuad plain = t->Rect;
    t->SetBold(true);
    t->SetItalic(true);
    t->ReCalcLimits();
    EXPECT_EQ(t->Rect.X2, plain.X2);
    // Both low bits are set, so the styles were stored even though the limits ignored them.
    EXPECT_EQ(t->FontStyle.Bits, 3);
}

TEST_F(DrawingString, CoordinateLabelReadsItsPoint)
{
    EXPECT_EQ(CoordinateLabel(1234.56789, 10), "1234.568 , 10.000");
    // Rounding works on thousandths: 0.5 goes to 0 and 2001.5 to 2002. Plain printf rounding would
    // give 0.001 for the first value, since the double nearest to 0.0005 lies slightly above it.
    EXPECT_EQ(CoordinateLabel(0.0005, -2.0015), "0.000 , -2.002") << "halves to even";
    // Undefined coordinates mark a text not yet placed; the click must supply both the position
    // and the label.
    auto* t = New<TDrawingStringXY>("", Undefined, Undefined);
    TInsertion ins(*P->View, *t);
    EXPECT_EQ(ins.Start(0), 1);
    EXPECT_EQ(t->PrePrompt(), "Δώστε θέση κειμένου");
    ins.Click(1234.56789, 10);
    EXPECT_EQ(ins.Last, -3);
    EXPECT_EQ(t->Text, "1234.568 , 10.000");
}

TEST_F(DrawingString, CancelDeletesANewTextAndKeepsAMovedOne)
{
    TDrawingString* t = New("new", Undefined, Undefined);
    TInsertion ins(*P->View, *t);
    ins.Start(0);
    // Ending before any click gives -2 and removes the new text, while the interrupted move below
    // gives -1 and leaves the text where it was.
    EXPECT_EQ(ins.Done(), -2);
    EXPECT_TRUE(ins.Deleted());
    TDrawingString* kept = New("kept", 5, 5);
    TInsertion move(*P->View, *kept);
    EXPECT_EQ(move.Start(1, 4, 4), -4);
    EXPECT_EQ(move.Done(), -1);
    EXPECT_EQ(kept->X, 5);
    TInsertion moved(*P->View, *kept);
    moved.Start(1, 4, 4);
    // The text at 5 was gripped at 4, so a click at 10 moves it by 6, to 11, and does not put the
    // anchor under the cursor.
    moved.Click(10, 10);
    EXPECT_EQ(moved.Last, -4);
    EXPECT_EQ(kept->X, 11) << "the grip offset is kept";
}

TEST_F(DrawingString, EditDialogTurnsLinesIntoCodes)
{
    TDrawingString* t = New("one\\Ptwo");
    std::string shown;
    TDrawingString::EditTextDialog = [&](std::string& text) {
        shown = text;
        // Mixes both kinds of line end with blanks at the outer ends: each inner line end must
        // become one code, and the blanks and the last line end must vanish without leaving an
        // empty fourth line.
        text = "  first\r\nsecond\nthird \n";
        return true;
    };
    t->EditText();
    EXPECT_EQ(shown, "one\r\ntwo");
    EXPECT_EQ(t->Text, "first\\Psecond\\Pthird");
    TDrawingString::EditTextDialog = [](std::string& text) {
        // The string is changed although the dialog reports Cancel, so the item may take the text
        // only when the result is true.
        text = "changed";
        return false;
    };
    t->EditText();
    EXPECT_EQ(t->Text, "first\\Psecond\\Pthird") << "Cancel changes nothing";
    // The hook is static and would otherwise carry over into later tests.
    TDrawingString::EditTextDialog = nullptr;
}

TEST_F(DrawingString, TransformsAndPrint)
{
    TDrawingString* t = New("a", 2, 0);
    t->SetAngle(350);
    // 350 + 20 = 370 must wrap to 10, and the anchor turns as well, from (2, 0) to a height of 2
    // sin 20°.
    t->Rotate(0, 0, 20);
    EXPECT_NEAR(t->Angle, 10, 1e-12);
    EXPECT_NEAR(t->Y, 2 * std::sin(20 * M_PI / 180), 1e-12);
    t->Scale(0, 0, 0, 3);
    EXPECT_EQ(t->Size, 0.3) << "a zero factor changes nothing";
    t->Scale(0, 0, -2, 3);
    // The size follows the magnitude of the first factor, 0.3 * 2 = 0.6; the second factor would
    // have given 0.9.
    EXPECT_NEAR(t->Size, 0.6, 1e-12);
    t->SetSize(0);
    EXPECT_EQ(t->Size, MinTextSize);
    vialtro::testing::TRecordingOutput rec;
    P->View->Output = &rec;
    t->SetColor(0x123456);
    t->Print();
    ASSERT_EQ(rec.Texts.size(), 1u);
    EXPECT_EQ(rec.Texts[0].Text, "a");
    EXPECT_EQ(rec.Texts[0].Color, 0x123456);
}

TEST_F(DrawingString, ZeroPrintScaleDrawsNothing)
{
    // One zero scale is enough to suppress the text; the vertical one is left alone.
    P->View->PrintScaleX = 0;
    TDrawingString* t = New("nothing", 20, 20);
    t->Draw();
    EXPECT_EQ(CountOther(0xFF000000u), 0);
    t->ReCalcLimits();
    EXPECT_EQ(t->GetminX(), 20) << "the limits shrink to the anchor";
}

TEST_F(DrawingString, DemonstrationTextTurnsWithItsAngle)
{
    // Square vector glyphs of 8 x 8 units, 10 apart: "aaaa" is a row of
    // four boxes, 20 x 4 world units here.
    static const TVectorGlyph box{{{{0, 0}, {8, 0}, {8, 8}, {0, 8}}}, 10};
    SetVectorGlyphSource([](char32_t) { return &box; });
    P->View->Demo = true;
    P->View->PrintScaleX = P->View->PrintScaleY = 100;
    struct TInk {
        int32_t Width, Height, CentreX, CentreY;
    };
    auto ink = [&] {
        // The box starts inverted so that the first inked pixel sets all four sides; the result
        // has meaning only if something was drawn.
        int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int32_t y = 0; y < Surface->Height; ++y)
            for (int32_t x = 0; x < Surface->Width; ++x)
                if (Pixel(x, y) != 0xFF000000u) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        return TInk{x1 - x0 + 1, y1 - y0 + 1, (x0 + x1) / 2, (y0 + y1) / 2};
    };
    TDrawingString* t = New("aaaa", 100, 50);
    t->SetSize(16);
    t->SetAlignment(4);
    t->Draw();
    const TInk flat = ink();
    // At two pixels per unit the row is about 40 by 8 pixels, well clear of the factor of 3.
    EXPECT_GT(flat.Width, 3 * flat.Height) << "unturned: a row";
    // Without wiping, the second measurement would also take in the first row.
    Surface->Fill(0xFF000000u, 1);
    t->SetAngle(90);
    t->Draw();
    const TInk turned = ink();
    SetVectorGlyphSource(nullptr);
    EXPECT_GT(turned.Height, 3 * turned.Width) << "turned a quarter: a column";
    EXPECT_NEAR(turned.Height, flat.Width, 2);
    // The ink's centre turns a quarter about the anchor (pixel 200, 100;
    // rows run down).
    const int32_t fx = flat.CentreX - 200, fy = 100 - flat.CentreY;
    // With y upwards a quarter turn takes (fx, fy) to (-fy, fx). Ink centred 6 right of and 2
    // above the anchor would end 2 left and 6 above, at pixel (198, 94).
    EXPECT_NEAR(turned.CentreX, 200 - fy, 2) << "turned about the anchor";
    EXPECT_NEAR(turned.CentreY, 100 - fx, 2);
}

TEST_F(DrawingString, NineAlignmentsRotationLinesAndUnequalScales)
{
    // A plan view of 1:100 on the left: the nine alignments round the marks
    // of their anchors, with a displacement, rotated texts and a block of
    // lines; on the right a profile view of 1:100 across and 1:50 up.
    P->View->PrintScaleX = P->View->PrintScaleY = 100;
    for (int a = 0; a < 9; ++a) {
        // Columns are 35 apart and rows 17, going down: alignment 5 lands in the last column of
        // the middle row, at (90, 68).
        const double x = 20 + (a % 3) * 35, y = 85 - (a / 3) * 17;
        TDrawingString* t = New("Ag" + std::to_string(a), x, y);
        t->SetSize(4);
        t->SetAlignment(a);
        t->SetDisplacement(a % 2 ? 1.5 : 0);
        t->SetColor(0xFFFF00);
        t->Draw();
        SetColorRGB(0xFF0000, 1);
        DrawPointMarker(x, y, 2);
    }
    TDrawingString* turned = New("turned", 20, 15);
    turned->SetSize(5);
    turned->SetAngle(30);
    turned->SetColor(0x00FFFF);
    turned->Draw();
    TDrawingString* lines = New("first\\Psecond\\P", 75, 20);
    lines->SetSize(4);
    lines->SetAlignment(4);
    lines->SetAngle(-15);
    lines->SetColor(0x80FF80);
    lines->Draw();
    // Changed only now, since the texts on the left are already pixels and keep the scale they
    // were drawn at.
    P->View->PrintScaleY = 50;
    TDrawingString* profile = New("profile", 125, 30);
    profile->SetSize(5);
    profile->SetAngle(45);
    profile->SetColor(0xFF80FF);
    profile->Draw();
    profile->ReCalcLimits();
    SetColorRGB(0x808080, 1);
    const polyra::vcTQuad& q = profile->Rect;
    // Outlines the limits over the text, so the picture also shows whether they follow a turned
    // text under unequal scales; the modulo closes the outline from the last corner to the first.
    for (int i = 0; i < 4; ++i)
        polyra::vcLine(q.P[i].X, q.P[i].Y, q.P[(i + 1) % 4].X, q.P[(i + 1) % 4].Y);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "drawing_texts"));
}
