// Points: drawn as one engine point or as a marker by the view's scale,
// placed with one click, transformed, printed and stored with their height.
#include "drawing_test_support.h"
#include "drawing_view_test_support.h"
#include "output_test_support.h"

#include "engine/points.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_point.h"
#include "graphics/gamma_colors.h"
#include "graphics/screen_drawing.h"

#include "core/program_globals.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::testing::TDrawingProject;
using vialtro::testing::TInsertion;

namespace {

// The fixture puts a small black surface and a project side by side. The gamma table and the
// marker images are built in SetUp, ahead of the drawing in the tests.
class DrawingPoint : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override
    {
        Open(40, 40, 0xFF000000u);
        BuildGammaTable();
        LoadMarkerImages();
        CurrentDPIScale = 1;
    }
    void TearDown() override
    {
        // The project with its points goes first, while the marker images and the base fixture's
        // surface still exist.
        P.reset();
        FreeMarkerImages();
        TDrawingTest::TearDown();
    }
    TDrawingPoint* New(double x, double y, double z = 0)
    {
        auto item = NewDrawingItemOfKind(DrawingPointKind, *P->Drawing->GetDefaultLayer());
        // The bare pointer is taken before the item moves into the layer. The layer owns the point
        // from then on, and the object itself stays where it is, so the pointer remains good for
        // the test.
        auto* p = static_cast<TDrawingPoint*>(item.get());
        P->Drawing->GetDefaultLayer()->AddItem(std::move(item));
        p->SetX(x);
        p->SetY(y);
        p->SetZ(z);
        return p;
    }
    std::unique_ptr<TDrawingProject> P = std::make_unique<TDrawingProject>();
};

}  // namespace

TEST_F(DrawingPoint, OneEnginePointAtScaleOneAMarkerAbove)
{
    // Both look alike on the engine: the drawn pixels are compared with
    // those of a bare engine point and of the marker.
    auto drawn = [&](double scale) {
        // The surface is cleared for each picture, and only the new point is drawn, so points left
        // in the layer by an earlier call don't show.
        Surface->Fill(0xFF000000u, 1);
        P->View->ScaleX = scale;
        New(20.5, 20.5)->Draw();
        return polyra::testing::SurfacePixels(*Surface);
    };
    auto reference = [&](auto draw) {
        Surface->Fill(0xFF000000u, 1);
        SetColorRGB(WhiteColor, 1);
        draw();
        return polyra::testing::SurfacePixels(*Surface);
    };
    EXPECT_EQ(drawn(1), reference([] { polyra::vcPoint(20.5, 20.5); }));
    EXPECT_EQ(drawn(2), reference([] { DrawPointMarker(20.5, 20.5, 13); }));
    // Two blank surfaces would compare equal as well, so the last picture must hold something
    // besides the background.
    EXPECT_GT(CountOther(0xFF000000u), 0);
}

TEST_F(DrawingPoint, OneClickPlacementAndMove)
{
    // Undefined coordinates mark a point that has no place yet.
    TDrawingPoint* p = New(Undefined, Undefined);
    TInsertion ins(*P->View, *p);
    EXPECT_EQ(ins.Start(0), 1);
    EXPECT_EQ(p->PrePrompt(), "Δώστε θέση σημείου");
    ins.Move(3, 3);
    EXPECT_EQ(ins.Click(5, 6), 0);
    EXPECT_EQ(ins.Last, -3);
    EXPECT_EQ(p->X, 5);
    EXPECT_EQ(p->Y, 6);
    TInsertion move(*P->View, *p);
    // The drag starts at (4, 6) with the point at (5, 6). The offset of 1 is kept, so a click at x
    // 10 puts the point at 10 + 1 = 11.
    EXPECT_EQ(move.Start(1, 4, 6), -4) << "grip 1 left of the point";
    move.Click(10, 10);
    EXPECT_EQ(move.Last, -4);
    EXPECT_EQ(p->X, 11);
    TDrawingPoint* q = New(Undefined, Undefined);
    TInsertion cancel(*P->View, *q);
    cancel.Start(0);
    EXPECT_EQ(cancel.Done(), -2) << "a new point never placed is deleted";
    EXPECT_TRUE(cancel.Deleted());
}

TEST_F(DrawingPoint, TransformsBoxesAndPrint)
{
    TDrawingPoint* p = New(2, 0, 7);
    p->Scale(0, 0, 0, 2);
    EXPECT_EQ(p->X, 2) << "a zero factor leaves it";
    p->Rotate(0, 0, 90);
    EXPECT_NEAR(p->X, 0, 1e-12);
    EXPECT_NEAR(p->Y, 2, 1e-12);
    p->Translate(1, 1, 1);
    // The height was 7 and gains 1. Neither the zero scaling nor the turn in plan has touched it.
    EXPECT_EQ(p->Z, 8);
    TDrawingPoint* b = New(1, 3);
    EXPECT_TRUE(b->IsItemInBox(0, 4, 2, 0, false));
    EXPECT_FALSE(b->IsItemInBox(1, 0, 2, 4, false)) << "strictly inside only";
    EXPECT_TRUE(b->IsItemInBox(1, 0, 2, 4, true)) << "touching counts when partial";
    struct Rec : vialtro::testing::TRecordingOutput {
        double Z = 0;
        void PrnPoint(double, double, double aZ, double, TPrintPointShape) override { Z = aZ; }
    } rec;
    P->View->Output = &rec;
    p->Print();
    EXPECT_EQ(rec.Z, 8);
}
