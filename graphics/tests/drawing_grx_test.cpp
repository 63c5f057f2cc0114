// Drawing items in a view object: made with the mouse through the view's
// own insertion steps, drawn by the view, previewed over its cached world,
// snapped by its tolerances and marked for extension snapping.
#include "drawing_test_support.h"

#include "document/project.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawing_view.h"
#include "graphics/grx2d.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"

#include "core/program_globals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using polyra::testing::MatchesGolden;

namespace {

// A plan-like 2D view of one drawing, with the drawing's snap switches.
class TDrawingPlanView : public TGrx2d, public TGrxDrawingView {
public:
    // The bases are built in the order they are declared, so the TGrx part already exists when the
    // drawing view receives a reference to it.
    explicit TDrawingPlanView(TCloneable* owner) : TGrx2d(owner), TGrxDrawingView(static_cast<TGrx&>(*this)) {}
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    // While Target is null, before Open has run, the view falls back to its inherited context.
    polyra::vcTContext* GetContext() override { return Target ? Target : TGrx2d::GetContext(); }
    TDrawingViewKind ViewKind() const override { return TDrawingViewKind::Plan; }
    TDrawingSnapFlags SnapFlags() const override { return Flags; }

    // The selection and the extension marks come after the items so that they lie on top of them.
    void Draw() override
    {
        for (TGrxItem* item : Items())
            item->Draw();
        DrawSelected();
        DrawExtMarks();
    }
    void DrawDemonstration() override { Draw(); }
    void FillGrxList(int) override { GrxList = Items(); }
    void ReCalcLimits() override { ForceReCalcLimits(); }
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double xi, double yi, double near) override
    {
        std::vector<TGrxItem*> found;
        for (TGrxItem* item : Items())
            if (item->IsOnItem(xi, yi, near))
                found.push_back(item);
        return found;
    }
    // Returns the first item in drawing order closer than the tolerance, which need not be the
    // nearest one. What fd holds afterwards comes from the last item measured.
    TGrxItem* FindItemNear(double xi, double yi, double near, TFloatData& fd) override
    {
        for (TGrxItem* item : Items())
            if (std::fabs(item->DistFromItem(xi, yi, fd)) < near)
                return item;
        return nullptr;
    }
    // Takes the nearest snap among all items. The outputs and PreSnap change only when a candidate
    // wins, so without a snap the caller's sX and sY stay as they were and Undefined is returned.
    double SnapOnItem(double xi, double yi, double& sX, double& sY) override
    {
        double best = Undefined;
        for (TGrxItem* item : Items()) {
            // Each item starts from the pointer's own position, so no item sees what another one
            // wrote.
            double x = xi, y = yi;
            int code = SnapNone;
            const double d = item->SnapOnItem(xi, yi, x, y, code);
            // Undefined marks a missing distance and must be tested before comparing. On equal
            // distances the earlier item stays.
            if (d != Undefined && (best == Undefined || d < best)) {
                best = d;
                sX = x;
                sY = y;
                TGrx::CurrentData.PreSnap = code;
            }
        }
        return best;
    }
    // Collects the items afresh at each call, layer by layer, and is empty while no drawing is
    // attached. The pointers are not owned and hold only as long as the items stay in their
    // layers.
    std::vector<TGrxItem*> Items() const
    {
        std::vector<TGrxItem*> out;
        if (Drawing)
            for (int32_t i = 0; i < Drawing->Count(); ++i)
                for (auto& item : Drawing->Layer(i)->List)
                    out.push_back(item.get());
        return out;
    }

    TDrawing* Drawing = nullptr;
    polyra::vcTContext* Target = nullptr;
    TDrawingSnapFlags Flags;
};

// The project owns the view, the fixture owns the drawing and the off-screen frame, and the view
// refers to both by plain pointers. Tests that paint call Open first, then Paint; the mouse test
// needs neither.
class DrawingInAView : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        auto view = std::make_unique<TDrawingPlanView>(&Project);
        // The plain pointer is taken before ownership moves into the project's list; the move
        // leaves the object where it is.
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
        Drawing = std::make_unique<TDrawing>(&Project);
        View->Drawing = Drawing.get();
    }
    void TearDown() override
    {
        // The current context is a global, so it is released before the off-screen frame is
        // destroyed with the fixture.
        polyra::vcSetContext(nullptr);
        // The drawing goes first, while the line types and marker images its items may use still
        // exist.
        Drawing.reset();
        FreeLineTypes();
        FreeMarkerImages();
    }
    void Open(int32_t w, int32_t h)
    {
        Off = std::make_unique<polyra::vcTOffScreen>(w, h);
        View->Target = Off.get();
        polyra::vcSetContext(Off.get());
        // One unit a pixel with the origin in the middle of the frame. Dividing by 2.0 keeps the
        // half pixel of an odd size.
        polyra::vcSetWindow(-w / 2.0, w / 2.0, -h / 2.0, h / 2.0);
    }
    void Paint()
    {
        // Needs the frame made by Open.
        polyra::vcSetContext(Off.get());
        View->RenderScene();
    }

    TProject Project;
    TDrawingPlanView* View = nullptr;
    std::unique_ptr<TDrawing> Drawing;
    std::unique_ptr<polyra::vcTOffScreen> Off;
};

}  // namespace

TEST_F(DrawingInAView, LineMadeWithTheMouseThroughTheViewsSteps)
{
    TDrawingLine* l = Drawing->GetDefaultLayer()->NewLine();
    l->SelectItem();
    EXPECT_EQ(l->PreCreate(4), -3);
    EXPECT_TRUE(View->TGrx::PreviewMode);
    EXPECT_EQ(View->WorldCaching, TWorldCaching::wcOn);
    // Two opposite corners are enough for this kind of line: the result goes from 2 to 0 with the
    // second one. The finished line is closed with four vertices, and index 2 is the corner given
    // last, (3, 2).
    EXPECT_EQ(l->PreInsert(0, 0, true), 2);
    EXPECT_EQ(l->PreInsert(3, 2, true), 0);
    EXPECT_EQ(l->PreDone(), -3);
    EXPECT_FALSE(View->TGrx::PreviewMode);
    EXPECT_TRUE(l->Closed);
    ASSERT_EQ(l->Count(), 4);
    EXPECT_EQ(l->Items[2]->x(), 3);
    EXPECT_EQ(l->Items[2]->y(), 2);
    // A second creation while one runs is refused by the view.
    TDrawingCircle* c = Drawing->GetDefaultLayer()->NewArc();
    c->SelectItem();
    EXPECT_EQ(c->PreCreate(3), -3);
    EXPECT_EQ(l->PreCreate(0), -1);
    c->PreInsert(1, 1, true);
    EXPECT_EQ(c->PreInsert(4, 5, true), 0);
    EXPECT_EQ(c->PreDone(), -3);
    // The centre is (1, 1) and the second click (4, 5), so the radius is the root of 3 * 3 + 4 *
    // 4, which is 5.
    EXPECT_NEAR(c->Rad, 5, 1e-12);
}

TEST_F(DrawingInAView, SnapsWithTheViewsTolerancesAndMarksExtensions)
{
    Open(200, 100);
    // 20 x 10 units on 200 x 100 pixels give ten pixels a unit.
    View->SetExtents(-10, 10, -5, 5);
    Paint();
    // The snap tolerance must be positive after painting, or the snaps below could find nothing.
    ASSERT_GT(View->TGrx::MouseSnapNearX, 0);
    TDrawingLine* l = Drawing->GetDefaultLayer()->NewLine();
    l->AddPoint(-1, 0, 0, 0, false);
    l->AddPoint(-1, 4, 0, 0, false);
    View->Flags.Vertex = View->Flags.Extension = true;
    double sx = 0, sy = 0;
    // The pointer is 0.1 off each way, about 1.4 pixels from the vertex at (4, 0). The snap
    // returns the vertex itself, so sx can be compared exactly.
    EXPECT_NE(View->SnapOnItem(4.1, 0.1, sx, sy), Undefined);
    EXPECT_EQ(sx, 4);
    EXPECT_EQ(View->TGrx::CurrentData.PreSnap, SnapVertex);
    ASSERT_EQ(View->TGrx::ExtPntCandidate, l->Items[1].get()) << "the vertex under the pointer is proposed";
    // Marked, its extension snaps through the view.
    View->ExtMarkedPnt.push_back(View->TGrx::ExtPntCandidate);
    // The point lies beyond the line's end at x = 4 and 0.05 above its direction, so it drops onto
    // the extension at (7, 0).
    EXPECT_EQ(View->SnapOnExtension(7, 0.05, sx, sy), SnapExtension);
    EXPECT_NEAR(sx, 7, 1e-12);
    EXPECT_NEAR(sy, 0, 1e-12);
}

TEST_F(DrawingInAView, RubberBandOverTheCachedWorld)
{
    Open(160, 120);
    // 80 x 60 units on 160 x 120 pixels: two pixels a unit.
    View->SetExtents(-40, 40, -30, 30);
    TDrawingLayer& layer = *Drawing->GetDefaultLayer();
    layer.SetColor(0x80C0FF);
    TDrawingLine* world = layer.NewLine();
    for (TRealPoint p : {TRealPoint{-35, -25}, TRealPoint{-5, 20}, TRealPoint{30, -20}})
        world->AddPoint(-1, p.xi, p.yi, 0, false);
    world->Items[1]->SetBulge(-0.5);
    TDrawingCircle* circle = layer.NewArc();
    // NewArc gives an arc; closing it makes the full circle.
    circle->SetClosed(true);
    circle->SetPoint(0, {20, 15});
    circle->SetRad(10);
    for (TGrxItem* item : View->Items())
        item->ReCalcLimits();
    Paint();
    // A copy of the frame without the band. The later comparison proves that the preview changed
    // something, apart from the golden picture.
    const std::vector<uint32_t> before = polyra::testing::SurfacePixels(*Off->Surface);

    TDrawingLine* l = layer.NewLine();
    l->SelectItem();
    ASSERT_EQ(l->PreCreate(0), -3);
    l->PreInsert(-30, 10, true);
    l->PreInsert(-10, 25, true);
    // The last argument is false for a mere move: the first two points are fixed, this one is not.
    l->PreInsert(10, 0, false);  // the pointer moves: the band follows it
    Paint();
    EXPECT_NE(polyra::testing::SurfacePixels(*Off->Surface), before);
    EXPECT_TRUE(MatchesGolden(*Off->Surface, "drawing_view_rubber_band"));
    // The creation is ended after the comparison, since the golden picture needs the band still on
    // the screen.
    EXPECT_EQ(l->PreDone(), -3);
}
