// Drawing items on the engine and on a printed page, compared with golden
// images: line types, hatches with and without border, bulged arcs, circles
// and chords; selection and current-vertex marks; the rubber band of every
// creation and edit mode.
#include "drawing_test_support.h"
#include "drawing_view_test_support.h"
#include "output_test_support.h"

#include "engine/polygon_pattern.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_symbol.h"
#include "graphics/symbol_component.h"
#include "graphics/drawing_vertex.h"
#include "graphics/gamma_colors.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/screen_drawing.h"

#include "core/program_globals.h"

#include <gtest/gtest.h>

using namespace vialtro;
using polyra::testing::MatchesGolden;
using vialtro::testing::TDrawingProject;

namespace {

class DrawingRender : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override
    {
        // The surface of 320 x 240 pixels shows a world of 160 x 120, so one world unit is two
        // pixels in the golden images.
        Open(320, 240, 0xFF000000u);
        polyra::vcSetWindow(0, 160, 0, 120);
        polyra::vcSetTransformation(true);
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        // The scale is fixed at 1, so that the size of marks does not depend on the display the
        // tests run on.
        CurrentDPIScale = 1;
        auto def = std::make_unique<polyra::vcTPolygonPattern>();
        def->AddLine(M_PI / 4, 0, 0, 0, 2);
        // The fixture owns the hatch, and items are handed only its bare pointer. It has to
        // outlive every item that uses it.
        Hatch = std::make_unique<TPolygonPattern>(ppGeometric, "t", "diagonal", std::move(def));
    }
    void TearDown() override
    {
        // The project goes before the line types and marker images its items draw with. The hatch
        // is a member and lasts until the fixture itself is destroyed.
        P.reset();
        FreeLineTypes();
        FreeMarkerImages();
        TDrawingTest::TearDown();
    }
    TDrawingLayer& Layer() { return *P->Drawing->GetDefaultLayer(); }
    // Adds a line to the default layer, which owns it. The index -1 appends, so the vertices keep
    // the order of the list, with height 0.
    TDrawingLine* Line(std::initializer_list<TRealPoint> points, bool closed = false)
    {
        TDrawingLine* l = Layer().NewLine();
        for (const TRealPoint& p : points)
            l->AddPoint(-1, p.xi, p.yi, 0, false);
        l->Closed = closed;
        return l;
    }
    // Point 0 is the centre. The angles are in degrees and their defaults span the full turn, so
    // closed circles can leave them out.
    TDrawingCircle* Circle(double x, double y, double r, bool closed, double a1 = 0, double a2 = 360)
    {
        TDrawingCircle* c = Layer().NewArc();
        c->SetClosed(closed);
        c->SetPoint(0, {x, y});
        c->SetRad(r);
        c->SetStartAngle(a1);
        c->SetEndAngle(a2);
        return c;
    }

    std::unique_ptr<TDrawingProject> P = std::make_unique<TDrawingProject>();
    std::unique_ptr<TPolygonPattern> Hatch;
};

}  // namespace

TEST_F(DrawingRender, LineTypesHatchesArcsCirclesAndChords)
{
    Layer().SetColor(0xFFFF00);
    const int32_t types[] = {1, 2, 4, 9, 37};
    for (int i = 0; i < 5; ++i) {
        // Five rows from y 112 down to 80 in steps of 8. The odd ones get a colour of their own,
        // the even ones are set to -1.
        TDrawingLine* l = Line({{5, 112.0 - i * 8}, {70, 112.0 - i * 8}});
        l->SetLType(types[i]);
        l->SetColor(i % 2 ? 0x80FF80 : -1);
    }
    // Bulged arcs: a half circle, a shallow clockwise arc and a closing arc.
    TDrawingLine* a = Line({{80, 100}, {100, 100}, {120, 110}, {150, 100}});
    a->Items[0]->SetBulge(1);
    // The arc from (120, 110) to (150, 100) spans 4 x atan(0.4), about 87 degrees, and the minus
    // sign makes it clockwise.
    a->Items[2]->SetBulge(-0.4);
    a->SetColor(0xFF8040);
    TDrawingLine* hatched = Line({{5, 10}, {45, 10}, {45, 50}, {5, 50}}, true);
    hatched->SetPattern(Hatch.get());
    hatched->SetColor(0x4080FF);
    hatched->SetBorderColor(0xFFFFFF);
    // This bulges the top side, which runs from (45, 50) to (5, 50), outwards by 0.5 x 40 / 2 = 10
    // units. The hatch is thereby cut by a curved edge reaching y 60 as well as by straight ones.
    hatched->Items[2]->SetBulge(0.5);
    TDrawingLine* noBorder = Line({{55, 10}, {85, 10}, {70, 45}}, true);
    noBorder->SetPattern(&SolidPolygonPattern());
    noBorder->SetColor(0x20A020);
    noBorder->SetBorder(false);
    Circle(110, 30, 18, true)->SetColor(0xFF00FF);
    TDrawingCircle* filled = Circle(110, 70, 10, true);
    filled->SetPattern(&SolidPolygonPattern());
    filled->SetColor(0x804000);
    filled->SetBorderColor(0xFFFF00);
    TDrawingCircle* chord = Circle(140, 55, 12, false, 20, 250);
    chord->SetDrawChord(true);
    chord->SetColor(0x00FFFF);
    // The end angle is smaller than the start angle: the arc passes through 0 and spans 180
    // degrees.
    Circle(140, 20, 12, false, 300, 120)->SetColor(0xFFFFFF);
    // The items are drawn directly, in the layer's order, so a later one covers an earlier one
    // where they meet.
    for (auto& item : Layer().List)
        item->Draw();
    EXPECT_TRUE(MatchesGolden(*Surface, "drawing_items"));
}

TEST_F(DrawingRender, HatchedEllipsesAndEllipticArcs)
{
    // Works like Circle, but goes through the factory by kind. The cast is unchecked and holds
    // because the kind asked for is the ellipse's.
    auto ellipse = [&](double x, double y, double rx, double ry, double angle, bool closed, double a1 = 0,
                       double a2 = 360) {
        auto item = NewDrawingItemOfKind(DrawingEllipseKind, Layer());
        auto* e = static_cast<TDrawingEllipse*>(item.get());
        Layer().AddItem(std::move(item));
        e->SetClosed(closed);
        e->SetPoint(0, {x, y});
        e->SetRX(rx);
        e->SetRY(ry);
        e->SetAngle(angle);
        e->SetStartAngle(a1);
        e->SetEndAngle(a2);
        return e;
    };
    ellipse(30, 90, 25, 12, 20, true)->SetColor(0xFF00FF);
    TDrawingEllipse* hatched = ellipse(90, 90, 30, 15, -30, true);
    hatched->SetPattern(Hatch.get());
    hatched->SetColor(0x4080FF);
    hatched->SetBorderColor(0xFFFFFF);
    TDrawingEllipse* solid = ellipse(30, 35, 22, 14, 0, false, 30, 300);
    solid->SetPattern(&SolidPolygonPattern());
    solid->SetColor(0x20A020);
    solid->SetBorderColor(0xFFFF00);
    // The end angle lies beyond 360: from 200 to 420 is a sweep of 220 degrees. The next arc
    // covers the other end of the range with a negative start.
    TDrawingEllipse* chord = ellipse(90, 35, 25, 10, 45, false, 200, 420);
    chord->SetDrawChord(true);
    chord->SetColor(0x00FFFF);
    ellipse(140, 40, 14, 28, 0, false, -60, 60)->SetColor(0xFFFFFF);
    for (auto& item : Layer().List)
        item->Draw();
    EXPECT_TRUE(MatchesGolden(*Surface, "drawing_ellipses"));
}

TEST_F(DrawingRender, SymbolInstancesDrawTheirDefinitionDisplaced)
{
    TDrawing& d = *P->Drawing;
    TSymbolComponent* s = d.NewSymbolComponent();
    auto add = [&](std::unique_ptr<TDrawingItem> item) { s->AddDrawingItem(std::move(item)); };
    // Parts of a definition are built with the symbol as their owner and then handed to it, so
    // they never enter a layer and the loops over a layer's list don't meet them.
    auto line = std::make_unique<TDrawingLine>(s);
    // The triangle lies around the definition's own origin. With the base point there, the
    // instance at (30, 30) shows its corners at (20, 24), (40, 24) and (30, 40).
    line->AddPoint(-1, -10, -6, 0, false);
    line->AddPoint(-1, 10, -6, 0, false);
    line->AddPoint(-1, 0, 10, 0, false);
    line->Closed = true;
    line->SetColor(0xFFFF00);
    add(std::move(line));
    auto circle = std::make_unique<TDrawingCircle>(s);
    circle->SetClosed(true);
    circle->SetRad(4);
    circle->SetColor(0x00FFFF);
    circle->SetPattern(&SolidPolygonPattern());
    circle->SetBorderColor(0xFF0000);
    add(std::move(circle));
    const double at[][2] = {{30, 30}, {80, 60}, {130, 90}};
    for (const auto& p : at) {
        // The argument is the index of the definition in the drawing, 0 for the only one, which
        // must therefore exist before the first instance.
        TDrawingSymbol* inst = Layer().InsertSymbol(0);
        inst->SetX(p[0]);
        inst->SetY(p[1]);
        inst->Draw();
    }
    auto* last = static_cast<TDrawingSymbol*>(Layer().List.back().get());
    // The instance was moved after its insertion, so its limits are worked out anew before the
    // selection is drawn.
    last->ReCalcLimits();
    last->DrawSelected();
    EXPECT_TRUE(MatchesGolden(*Surface, "drawing_symbols"));
}

TEST_F(DrawingRender, ClothoidAndTheFiveParabolas)
{
    // Each curve from the left of its row along a tangent to the right,
    // turning right (down), the clothoid's flipped one turning up.
    for (int row = 0; row < 6; ++row) {
        auto owned = std::make_unique<TDrawingKloth>(&Layer());
        TDrawingKloth* k = owned.get();
        Layer().AddItem(std::move(owned));
        // The rows stand at y 112, 94, 76, 58, 40 and 22.
        const double y = 112 - row * 18;
        k->SetPoint(0, {8, y});
        k->SetPoint(1, {30, y});
        k->Cubic = row > 0;
        // Row 0 is the clothoid, with Cubic off. Rows 1 to 5 run through the accuracies 0 to 4,
        // one for each parabola.
        k->CubicAccuracy = row - 1;
        // A radius this large has practically no curvature, so the curve starts out as a straight
        // and tightens towards R2.
        k->R1 = 1e101;
        k->R2 = 60;
        k->L2 = 70;
        k->L1 = row == 0 ? 10 : 0;
        // For a clothoid A squared is radius times length: the root of 60 x 70 is about 64.8.
        k->A = std::sqrt(k->R2 * k->L2);
        k->SetColor(row == 0 ? 0xFFFF00 : 0x00FF00 + row * 0x280000);
        // The radii, the lengths and A were written straight into the fields, so the curve is
        // worked out from them before it is drawn.
        k->Recalc();
        k->Draw();
        k->DrawSelected();
    }
    auto owned = std::make_unique<TDrawingKloth>(&Layer());
    TDrawingKloth* flipped = owned.get();
    Layer().AddItem(std::move(owned));
    flipped->SetPoint(0, {90, 20});
    flipped->SetPoint(1, {100, 30});
    flipped->R1 = 1e101;
    flipped->R2 = 30;
    flipped->L2 = 60;
    flipped->A = std::sqrt(30.0 * 60);
    flipped->SetInversed(true);
    flipped->SetColor(0xFF80FF);
    flipped->Draw();
    EXPECT_TRUE(MatchesGolden(*Surface, "drawing_clothoids"));
}

TEST_F(DrawingRender, SelectionAndCurrentVertexMarks)
{
    TDrawingLine* l = Line({{20, 20}, {70, 30}, {90, 80}, {30, 90}});
    l->Items[1]->SetBulge(0.6);
    TDrawingCircle* c = Circle(120, 40, 20, false, 10, 200);
    TDrawingCircle* o = Circle(120, 95, 12, true);
    // The items come first and the marks after them, or the lines would run over the marks.
    for (auto& item : Layer().List)
        item->Draw();
    P->View->Current = l;
    P->View->Data.Item = 1;
    l->DrawSelected();
    // The line is still the view's current item here, so the arc is drawn selected without being
    // current. The circle after it becomes current first.
    c->DrawSelected();
    P->View->Current = o;
    P->View->Data.Item = 1;
    o->DrawSelected();
    EXPECT_TRUE(MatchesGolden(*Surface, "drawing_selection"));
}

TEST_F(DrawingRender, RubberBandsOfEveryMode)
{
    // One cell of 40 x 40 world units per mode: line modes 0 to 5 on the
    // upper rows, circle modes 1 to 5 below.
    auto& cd = P->View->Data;
    for (int mode = 0; mode <= 5; ++mode) {
        // Four cells to a row: mode 3 lies at (120, 80), mode 4 starts the next row at (0, 40) and
        // mode 5 is at (40, 40).
        const double ox = (mode % 4) * 40, oy = 80 - (mode / 4) * 40;
        TDrawingLine* l = Line({{ox + 5, oy + 5}, {ox + 20, oy + 10}, {ox + 30, oy + 30}});
        if (mode == 4)
            l->Items.resize(1);
        l->SetColor(0x808080);
        l->Draw();
        P->View->Current = l;
        // The state that clicks and pointer moves would leave behind is written by hand, so every
        // mode is drawn without going through an insertion. PreX and PreY are the pointer's place.
        cd.PreMode = mode;
        cd.PrePhase = 0;
        cd.PreSnap = 152;
        // Modes 0 and 4 work on the last vertex, number 2 and number 0 here; the others work on
        // number 1, which has a neighbour on both sides.
        cd.Item = mode == 0 || mode == 4 ? l->Count() - 1 : 1;
        cd.Count = l->Count();
        cd.PreX = ox + 10;
        cd.PreY = oy + 32;
        l->PreDraw();
    }
    for (int mode = 1; mode <= 5; ++mode) {
        // The circle cells are 40 wide but only 20 high, two to a row, and start at (80, 40). Mode
        // 5 comes to lie at (80, 0).
        const double ox = 80 + ((mode - 1) % 2) * 40, oy = 40 - ((mode - 1) / 2) * 20;
        TDrawingCircle* c = Circle(ox + 20, oy + 10, 8, mode == 5, 0, 180);
        P->View->Current = c;
        cd.PreMode = mode;
        // Mode 3 is shown in its first phase, the others one phase further on, with the points
        // given so far taken from PrePnt.
        cd.PrePhase = mode == 3 ? 0 : 1;
        cd.PreSnap = 151;
        cd.PreState = 0;
        cd.Item = mode >= 4 ? 1 : 0;
        cd.PrePnt[0] = {ox + 5, oy + 2};
        cd.PrePnt[1] = {ox + 30, oy + 4};
        cd.PrePnt[2] = {ox + 18, oy + 16};
        cd.PreX = ox + 18;
        cd.PreY = oy + 16;
        if (mode == 3)
            cd.PrePnt[1] = {ox + 12, oy + 8};
        c->PreDraw();
    }
    EXPECT_TRUE(MatchesGolden(*Surface, "drawing_rubber_bands"));
}

TEST_F(DrawingRender, PrintedPageOfTheDrawing)
{
    // The output paints on the fixture's surface. The page of 80 x 60 millimetres at 4 pixels each
    // fills its 320 x 240 pixels exactly, so here a world unit is four pixels, not two.
    vialtro::testing::TPaintingOutput out;
    out.SetColorTranslation(false);
    polyra::vcSetTransformation(false);
    // An 8 x 6 cm page at 4 pixels per millimetre showing the world 0..80 x 0..60.
    out.SetWorld(40, 30, 8, 6, 0, 1000, 1000, TPageMargins{});
    Layer().SetColor(0x000000);
    // The surface was opened black; the page needs white paper under its black layer colour.
    Surface->Fill(0xFFFFFFFFu, 1);
    TDrawingLine* l = Line({{5, 50}, {35, 50}, {45, 40}, {75, 55}});
    l->SetLWidth(50);
    l->SetLType(2);
    l->Items[1]->SetBulge(0.7);
    TDrawingLine* area = Line({{5, 5}, {35, 5}, {35, 30}, {5, 30}}, true);
    area->SetPattern(Hatch.get());
    area->SetColor(0xC04000);
    area->SetBorderColor(0x000080);
    area->SetLWidth(35);
    TDrawingCircle* c = Circle(58, 18, 12, true);
    c->SetPattern(&SolidPolygonPattern());
    c->SetColor(0x40A040);
    c->SetBorderColor(0x000000);
    TDrawingCircle* arc = Circle(58, 18, 16, false, 200, 340);
    arc->SetLWidth(25);
    arc->SetDrawChord(true);
    for (auto& item : Layer().List) {
        // The layer holds lines and circles only, and the unchecked cast in the other branch
        // relies on it. An item of a third kind added to this page would need a branch of its own.
        if (auto* line = dynamic_cast<TDrawingLine*>(item.get()))
            line->PrintTo(out);
        else
            static_cast<TDrawingCircle&>(*item).PrintTo(out);
    }
    EXPECT_TRUE(MatchesGolden(*Surface, "drawing_printed_page"));
}
