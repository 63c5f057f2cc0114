// The profile's own drawing on a print page: which items of the drawing's
// layers a page takes, and the texts printed in their own pass at the
// exaggerated elevation.
#include "drawing_view_test_support.h"

#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/line_type.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "profile/print/tests/band_recorder.h"
#include "profile/print/tests/world_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace vialtro;
using profileprint::TPrintingPage;
using vialtro::testing::TBandRecorder;
using vialtro::testing::TDrawingProject;
using vialtro::testing::TWorldFixture;

namespace {

struct TDrawingOnPage : TWorldFixture {
    TDrawingOnPage()
    {
        CreateLineTypes();
        Page = Job().NewPrintingPage();
        Page->SetWidth(42);
        Page->SetHeight(29.7);
        Page->SetXc(500);
        Page->SetYc(100);
        D.View->Output = &Rec;
    }
    ~TDrawingOnPage() override
    {
        // The view holds a plain pointer to Rec, and Rec is destroyed before D because it is
        // declared after it, so the pointer is cleared first.
        D.View->Output = nullptr;
        FreeLineTypes();
    }
    // A line of two points in a layer of its own, named after it.
    TDrawingLayer* Line(const std::string& name, double x1, double y1, double x2, double y2)
    {
        TDrawingLayer* layer = D.Drawing->NewLayer(name);
        TDrawingLine* l = layer->NewLine();
        l->AddPoint(-1, x1, y1, 0, false);
        l->AddPoint(-1, x2, y2, 0, false);
        // A pass chooses items by their box, so the limits are brought up to date once both points
        // are in.
        l->ReCalcLimits();
        return layer;
    }
    // Finds a single line because each has a layer of its own. The line break keeps a longer name
    // with the same start from matching.
    bool Printed(const std::string& layer) const
    {
        return Rec.Log.str().find("layer " + layer + "\n") != std::string::npos;
    }
    TPrintingPage* Page = nullptr;
    TDrawingProject D;
    TBandRecorder Rec;
};

}  // namespace

TEST_F(TDrawingOnPage, ABoxIsOnThePageWhenACornerOfEitherIsInsideTheOtherOrTheirEdgesCross)
{
    // 42 x 29.7 cm at 1:1000 / 1:100 about (500, 100).
    ASSERT_DOUBLE_EQ(Page->WX1(), 290);
    // Half of 42 cm at 1:1000 is 210 m, so the page runs from 500 - 210 to 500 + 210. Upright,
    // half of 29.7 cm at 1:100 is 14.85 m about 100.
    ASSERT_DOUBLE_EQ(Page->WX2(), 710);
    ASSERT_NEAR(Page->WY1(), 85.15, 1e-9);
    ASSERT_NEAR(Page->WY2(), 114.85, 1e-9);
    // The crossing boxes need the test of the edges: x 0 to 1000 by y 99 to 101 has its corners
    // off the page, and the page's corners, at y 85.15 and 114.85, lie outside the box. The last
    // box misses by 1 m in x and 0.15 m in y.
    struct TCase {
        const char* What;
        double X0, Y0, X1, Y1;
        bool On;
    } cases[] = {
        {"inside", 400, 90, 450, 95, true},
        {"one corner inside", 700, 110, 800, 200, true},
        {"enclosing the page", 0, 0, 1000, 200, true},
        {"crossing the page, no corner inside either", 0, 99, 1000, 101, true},
        {"crossing it upright", 499, 0, 501, 200, true},
        {"right of the page", 720, 90, 800, 95, false},
        {"above the page", 400, 120, 450, 130, false},
        {"beside a corner", 711, 115, 720, 120, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TLEktyp::BoxOnPage(Page, c.X0, c.Y0, c.X1, c.Y1), c.On) << c.What;
    EXPECT_TRUE(TLEktyp::BoxOnPage(nullptr, 5000, 5000, 5001, 5001)) << "without a page everything prints";
}

TEST_F(TDrawingOnPage, ThePassesPrintTheItemsOnThePageButTheOverlayHiddenLayersAndTexts)
{
    // "far" starts at x = 800, beyond the page's edge at 710. The overlay and the hidden line
    // share the place of "inside", so their position cannot be what keeps them out.
    Line("inside", 400, 90, 450, 95);
    Line("across", 0, 100, 1000, 100);
    Line("far", 800, 90, 900, 95);
    Line("PINAKIDA", 400, 90, 450, 95);
    Line("hidden", 400, 90, 450, 95)->SetPrintable(false);
    TDrawingLayer* words = D.Drawing->NewLayer("words");
    TDrawingString* t = words->NewString();
    t->SetText("K1");
    t->SetX(500);
    t->SetY(10);  // 100 on the exaggerated page
    t->ReCalcLimits();

    // The two flags choose the pass: here the items that are not texts, in the next call the
    // texts.
    Job().PrintDrawing(*D.Drawing, "PINAKIDA", Page, true, false);
    EXPECT_TRUE(Printed("inside"));
    EXPECT_TRUE(Printed("across"));
    EXPECT_FALSE(Printed("far"));
    EXPECT_FALSE(Printed("PINAKIDA")) << "the overlay layer is never printed";
    EXPECT_FALSE(Printed("hidden"));
    EXPECT_TRUE(Rec.Texts.empty()) << "no texts in the non-text pass";

    // Emptied because Printed searches the whole log, which would still hold the layers of the
    // first pass.
    Rec.Log.str("");
    // Without a page the box test lets everything through, so the flags alone keep the lines out.
    Job().PrintDrawing(*D.Drawing, "PINAKIDA", nullptr, false, true);
    EXPECT_FALSE(Printed("inside")) << "only texts in the text pass";
    ASSERT_EQ(Rec.Texts.size(), 1u);
    EXPECT_EQ(Rec.Texts[0].Text, "K1");
    EXPECT_DOUBLE_EQ(Rec.Texts[0].Y, 10 * Job().PRatio);
    EXPECT_DOUBLE_EQ(t->Y, 10) << "the text's elevation is given back";

    Rec.Log.str("");
    Rec.Texts.clear();
    // Both passes are asked for and no page limits them, so the drawing's own option is what stops
    // the output.
    D.Drawing->PrintOptions.Print = false;
    Job().PrintDrawing(*D.Drawing, "PINAKIDA", nullptr, true, true);
    EXPECT_TRUE(Rec.Log.str().empty());
    EXPECT_TRUE(Rec.Texts.empty());
}
