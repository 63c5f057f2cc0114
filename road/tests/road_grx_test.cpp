// The road in a plan view: a circular road drawn through the view's
// insertion protocol, and picking through the view's own state.
#include "document/project.h"
#include "drawing_test_support.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "graphics/grx2d.h"
#include "geometry/cycle_element.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

// A plan view cut down to what a road needs. Loading, picking and snapping answer with nothing, so
// whatever the tests see of selection and preview comes from the road working with the state
// inherited from TGrx2d, such as CurrentData and PreviewMode.
class TPlanView : public TGrx2d {
public:
    explicit TPlanView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    void Draw() override {}
    void DrawDemonstration() override {}
    // The requested kind is ignored: what a test pushes into Items by hand is the whole scene.
    void FillGrxList(int) override { GrxList = Items; }
    void ReCalcLimits() override { ForceReCalcLimits(); }
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }
    polyra::vcTContext* GetContext() override { return Target ? Target : TGrx2d::GetContext(); }
    std::vector<TGrxItem*> Items;
    polyra::vcTContext* Target = nullptr;
};

// The project owns the view; View is only a borrowed pointer, good for as long as Project lives.
struct TPlan {
    TProject Project;
    TPlanView* View = nullptr;
    TPlan()
    {
        auto view = std::make_unique<TPlanView>(&Project);
        // Taken before the move below, which leaves the unique_ptr empty.
        View = view.get();
        View->MouseClickNearX = View->MouseClickNearY = 2;
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
    }
};

TEST(RoadInView, CircleDrawnThroughTheViewAndPickedAgain)
{
    TPlan plan;
    TRoad road(&plan.Project);
    plan.View->Items.push_back(&road);
    road.SelectItem();
    ASSERT_EQ(road.PreCreate(5), -3);
    EXPECT_TRUE(plan.View->PreviewMode);
    EXPECT_EQ(road.PrePrompt(), "Δώστε το κέντρο.");
    EXPECT_EQ(road.PreInsert(0, 0, true), 1);
    EXPECT_EQ(road.PrePrompt(), "Δώστε ένα σημείο στην περιφέρεια.");
    EXPECT_EQ(road.PreInsert(10, 0, true), 0);
    EXPECT_EQ(road.PreDone(), -3);
    EXPECT_FALSE(plan.View->PreviewMode);
    ASSERT_EQ(road.PICount(), 6);
    // A square around radius 10 would have its corners at 14.1421. Its sides stand 0.4 mm further
    // out, so the corner lies at 10.0004 times the root of two, 14.1427, and the tolerance is
    // tight enough to tell the two apart.
    EXPECT_NEAR(std::hypot(road.iPI(2)->X, road.iPI(2)->Y), 14.1427, 5e-5);

    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    // A click on vertex 2, then on it again: true the second time.
    const TRoadPI& v = *road.iPI(2);
    EXPECT_FALSE(road.SelectItemAt(v.X + 0.5, v.Y));
    EXPECT_EQ(plan.View->CurrentData.Item, 2);
    EXPECT_TRUE(road.SelectItemAt(v.X + 0.5, v.Y));
    double x, y;
    ASSERT_TRUE(road.GetSubObjectCenter(x, y));
    EXPECT_EQ(x, v.X);
    TFloatData fd;
    EXPECT_EQ(road.DistFromItem(v.X, v.Y + 1, fd), 0);
    EXPECT_EQ(fd.Item, 2);
}

TEST(RoadInView, DraggingTheVertexAfterATwoArcCurveKeepsTheFirstRadius)
{
    TPlan plan;
    TRoad road(&plan.Project);
    plan.View->Items.push_back(&road);
    // A two-arc curve on vertex 1 over vertices 1 and 2.
    double x = 0, y = 0, h = 0;
    // Each vertex is placed before its turn is added to the heading, so the turns belong to the
    // vertices: 20 degrees at (260, 0), then 30 at about (504.3, 88.9). The last one only moves
    // the point past the end.
    for (double turn : {0.0, 20.0, 30.0, 0.0}) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
        h += turn;
        x += 260 * std::cos(h * M_PI / 180);
        y += 260 * std::sin(h * M_PI / 180);
    }
    TRoadPI& pi = *road.iPI(1);
    pi.KorType = KorTwoArcs;
    road.CheckSlavery();
    pi.DefaultElements();
    // These casts need the elements that DefaultElements made for the kind set above; the arcs of
    // this kind are elements 1 and 3.
    static_cast<TCycleElement*>(pi.Element(1))->R = 400;
    static_cast<TCycleElement*>(pi.Element(3))->R = 250;
    road.Calculate();
    road.SelectItem();
    // The vertex to drag is handed over through the view. Vertex 3 is the first one outside the
    // group of 1 and 2.
    plan.View->CurrentData.Item = 3;
    plan.View->CurrentData.SelMode = 0;
    ASSERT_EQ(road.PreCreate(3), -4);
    // A mouse move, not a click: the curve must already be refitted while dragging.
    road.PreInsert(road.iPI(3)->X + 5, road.iPI(3)->Y + 20, false);
    EXPECT_EQ(static_cast<const TCycleElement*>(pi.Element(1))->R, 400);
    EXPECT_NE(static_cast<const TCycleElement*>(pi.Element(3))->R, 250);
    road.PreDone();
}

// The rubber lines on the software rasteriser, against golden pictures.
class RoadPreview : public ::testing::Test {
protected:
    TPlan Plan;
    std::unique_ptr<polyra::vcTOffScreen> Off;
    // Window and surface have the same size, 200 by 160, so one unit is one pixel. The view keeps
    // a plain pointer to the road, which must therefore outlive every Paint.
    void Open(TRoad& road)
    {
        Off = std::make_unique<polyra::vcTOffScreen>(200, 160);
        Plan.View->Target = Off.get();
        polyra::vcSetContext(Off.get());
        polyra::vcSetWindow(-100, 100, -80, 80);
        Plan.View->SetExtents(-100, 100, -80, 80);
        Plan.View->Items.push_back(&road);
        road.SelectItem();
    }
    void Paint()
    {
        polyra::vcSetContext(Off.get());
        Plan.View->RenderScene();
    }
    // Runs before the fixture's members are destroyed, so the library is not left with a current
    // context that no longer exists.
    void TearDown() override { polyra::vcSetContext(nullptr); }
};

TEST_F(RoadPreview, GoldenRubberLineFromTheLastVertex)
{
    TRoad road(&Plan.Project);
    Open(road);
    ASSERT_EQ(road.PreCreate(0), -3);
    road.PreInsert(-80, -50, true);
    road.PreInsert(-10, 30, true);
    // Only a move, so the road keeps two vertices and the rubber line runs from (-10, 30) to here.
    road.PreInsert(60, -20, false);
    // Set by hand, since this view's SnapOnItem finds nothing.
    Plan.View->CurrentData.PreSnap = 152;  // the view snapped on a vertex
    Paint();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Off->Surface, "road_preview_append"));
    // Comes after the picture, because it ends the preview being painted.
    road.PreDone();
}

TEST_F(RoadPreview, GoldenCircleAndItsSquare)
{
    TRoad road(&Plan.Project);
    Open(road);
    ASSERT_EQ(road.PreCreate(5), -3);
    road.PreInsert(0, 0, true);
    // The radius is the root of 30² + 20², about 36.1, which puts the square's corners about 51
    // from the centre, inside the window's half height of 80.
    road.PreInsert(30, 20, false);
    Paint();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Off->Surface, "road_preview_circle"));
    road.PreDone();
}

}  // namespace

namespace {

// The road drawn on its own; the pixels.
std::vector<uint32_t> DrawnRoad(polyra::vcTOffScreen& off, TRoad& road)
{
    polyra::vcSetContext(&off);
    // Wiped each time, otherwise the labels of an earlier drawing would remain in the pixels
    // compared later.
    off.Surface->Fill(0, 1);
    road.Draw();
    return polyra::testing::SurfacePixels(*off.Surface);
}

TEST_F(RoadPreview, GoldenVertexLabelsOutsideTheTurnsAndNoneFarOut)
{
    TRoad road(&Plan.Project);
    Open(road);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{-70, -40}, {0, 30}, {70, -40}}) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road.Calculate(true);
    Plan.View->ViewScaleX = 1;
    const std::vector<uint32_t> labelled = DrawnRoad(*Off, road);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Off->Surface, "road_vertex_labels"));
    // Far out the labels are left out: the picture of the road without them.
    Plan.View->ViewScaleX = 0.05;
    const std::vector<uint32_t> farOut = DrawnRoad(*Off, road);
    // Back to the labelled scale, so that the bare picture differs from the first one by its empty
    // labels alone.
    Plan.View->ViewScaleX = 1;
    for (const auto& pi : road.PIList)
        pi->TopLabel.clear();
    const std::vector<uint32_t> bare = DrawnRoad(*Off, road);
    EXPECT_EQ(farOut, bare);
    // Without this the equality above would also hold if labels were not drawn at either scale.
    EXPECT_NE(labelled, bare);
}

}  // namespace
