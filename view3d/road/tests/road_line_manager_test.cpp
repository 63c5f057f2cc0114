// The line manager driven through synthetic events on an input manager:
// drawing with snapping and closing by the first vertex, ending and
// dropping, vertex moves kept and abandoned, patterns and widths by the
// keys with their limits, deletion, and the hatch strokes of closed lines
// with their merging.
#include "view3d/road/road_line_manager.h"
#include "engine/polygon_pattern.h"
#include "engine/vectors.h"
#include "view3d/resources/common_resources.h"
#include "view3d/road/road_lines.h"
#include "view3d/road/road_model.h"
#include "view3d/tuning/tuning_switches.h"

#include <gtest/gtest.h>

#include <cmath>

#include "road_model_test_support.h"

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing_road;
using namespace vialtro::road3d;

// The values are the Windows virtual-key codes, so a test hands KeyDown the same numbers a real
// key press gives. 107 and 109 are plus and minus on the numeric keypad, not on the main key row.
constexpr uint16_t KeyEscape = 27, KeyPageUp = 33, KeyPageDown = 34, KeyDelete = 46, KeyAdd = 107,
                   KeySubtract = 109;

// L holds pointers to Road and Space, and Manager holds pointers to View and to the section list
// in L. Whatever is pointed at has to outlive its user, which fixes the order of setup and
// teardown.
struct TLineFixture : ::testing::Test {
    TTestRoad Road;
    TYUpSpace Space;
    std::unique_ptr<TCSectionList> L;
    TPickView View{100};
    TInputManager Input;
    std::unique_ptr<TLineManager> Manager;
    // Copied while the fixture is constructed, before SetUp writes to the shared switches.
    // TearDown can therefore put back what SetUp, the tests and the key handlers changed.
    T3dTuningSwitches Switches = T3dSwitches();

    void SetUp() override
    {
        AddFixtureSections(Road, 12, 12.5, 1000);
        Road.Catalogue[6] = {6, "asphalt", 0x404040};
        L = std::make_unique<TCSectionList>(&Road, &Space);
        Build(*L);
        L->ProjectPointsDistance();
        // With snapping off, clicked coordinates reach the line as given, so tests can use values
        // such as 0.1. New lines start open unless a test says otherwise.
        T3dSwitches().SnapPositionX = T3dSwitches().SnapPositionY = 0;
        T3dSwitches().LineClosed = false;
        Manager = std::make_unique<TLineManager>(&View);
        Manager->CSectionList = L.get();
        Manager->RegisterWithInputManager(&Input);
    }
    void TearDown() override
    {
        // The manager goes first because it still holds the raw pointer to the section list that L
        // owns.
        Manager.reset();
        L.reset();
        T3dSwitches() = Switches;
    }
    bool Move(double X, double Y)
    {
        // Starts as true, unlike in Up and Key. A false result then shows that the event path
        // cleared the flag and did not merely leave it alone.
        bool h = true;
        Input.MouseMove({}, View.ScreenX(X), TPickView::ScreenY(Y), h);
        return h;
    }
    bool Up(TMouseButton B, double X, double Y)
    {
        bool h = false;
        Input.MouseUp(B, {}, View.ScreenX(X), TPickView::ScreenY(Y), h);
        return h;
    }
    bool Key(uint16_t K, TShiftState S = {})
    {
        bool h = false;
        Input.KeyDown(K, S, h);
        return h;
    }
    std::vector<std::unique_ptr<TLine>>& Lines() { return L->ManagedLines; }
    // A drawn line by hand, through the given points.
    TLine* Place(std::initializer_list<vcTVector2> Points, double Width = 0.15)
    {
        // The line is owned by the section list, so the returned pointer holds only until the line
        // is deleted. Width and vertices are set before Generate, which builds the drawn
        // CSectionLine from them.
        TLine* l = Manager->NewLine();
        l->SetWidth(Width);
        for (const vcTVector2& p : Points)
            l->AddVertex(p);
        l->Generate();
        return l;
    }
    static void ExpectPoint(const vcTVector2& P, double X, double Y)
    {
        EXPECT_NEAR(P.X, X, 1e-9);
        EXPECT_NEAR(P.Y, Y, 1e-9);
    }
};

TEST_F(TLineFixture, RegisteredAsLinesAtPriorityTwoThousandWithTheActionNames)
{
    ASSERT_EQ(Input.WaitingObjects.size(), 1u);
    const TInputObject& o = *Input.WaitingObjects[0];
    EXPECT_EQ(o.Name, "Lines");
    EXPECT_EQ(o.Priority(), 2000);
    const struct {
        TLineActionTag Tag;
        const char* Text;
    } names[] = {{laNone, "None"}, {laInsert, "Insert"}, {laModify, "Modify"}};
    for (const auto& n : names) {
        // The tag is written directly, so no line has to be begun just to read its name. It is put
        // back to laNone after the loop, leaving no action open at teardown.
        Manager->Action.Tag = n.Tag;
        EXPECT_EQ(o.GetActionString(), n.Text);
    }
    Manager->Action.Tag = laNone;
}

TEST_F(TLineFixture, ALineOfTwoVerticesDoesNotCloseNearItsFirstVertexButOneOfThreeDoes)
{
    Manager->BeginLine();
    TLine* line = Manager->Action.CurrentLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(Up(TMouseButton::mbLeft, 0, 10));
    EXPECT_TRUE(Up(TMouseButton::mbLeft, 1, 20));
    // This click is about 0.14 m from the first vertex, yet it becomes the third vertex, because
    // two vertices cannot enclose an area. The later click at (0.1, 9.9) is just as near and
    // closes the line.
    EXPECT_TRUE(Up(TMouseButton::mbLeft, 0.1, 10.1));
    EXPECT_EQ(line->VertexCount, 3);
    EXPECT_FALSE(line->Closed());
    EXPECT_EQ(Manager->Action.Tag, laInsert);
    // With three, a click by the first vertex closes and ends the drawing.
    EXPECT_FALSE(Move(0.1, 9.9));
    // With the pointer by the first vertex, the generated line previews the closing. It has the
    // three placed vertices and no fourth one for the pointer, while the line's own Closed stays
    // false until the click.
    line->Generate();
    EXPECT_TRUE(line->CSectionLine->Closed());  // drawn closed, not yet closed
    EXPECT_FALSE(line->Closed());
    EXPECT_EQ(line->CSectionLine->Vertices.size(), 3u);
    EXPECT_TRUE(Up(TMouseButton::mbLeft, 0.1, 9.9));
    EXPECT_TRUE(line->Closed());
    // The closing click adds no vertex of its own, so the count stays at three.
    EXPECT_EQ(line->VertexCount, 3);
    EXPECT_EQ(Manager->Action.Tag, laNone);
    EXPECT_FALSE(line->IsCurrent());
    line->Generate();
    EXPECT_EQ(line->CSectionLine->Color.A, 0.6);
}

TEST_F(TLineFixture, ALineThatStartsClosedNeverClosesByTheFirstVertexAndPointsAreSnapped)
{
    T3dSwitches().LineClosed = true;
    T3dSwitches().SnapPositionX = 2;  // 0.5 m
    T3dSwitches().SnapPositionY = 1;  // 1 m
    Manager->BeginLine();
    TLine* line = Manager->Action.CurrentLine();
    // The last point lies near the first vertex and would close an open line of three vertices.
    // This line is closed from its start, so the click adds a fourth vertex and the drawing goes
    // on.
    for (const auto& p : {vcVector2(0.3, 10.4), vcVector2(2, 20), vcVector2(4, 10), vcVector2(0.1, 10.1)})
        EXPECT_TRUE(Up(TMouseButton::mbLeft, p.X, p.Y));
    ASSERT_EQ(line->VertexCount, 4);
    // Each axis snaps to its own step: 0.3 goes to 0.5 in steps of 0.5, and 10.4 goes to 10 in
    // steps of 1. The last click, (0.1, 10.1), goes to (0, 10).
    ExpectPoint(line->Vertices[0], 0.5, 10);
    ExpectPoint(line->Vertices[3], 0, 10);
    EXPECT_EQ(Manager->Action.Tag, laInsert);
    Move(1.3, 14.6);
    ExpectPoint(Manager->Action.CurrentPoint, 1.5, 15);
}

TEST_F(TLineFixture, EndingDropsALineWithoutAPlacedVertexAndKeepsOneWithOne)
{
    Manager->BeginLine();
    // A move only sets the point under the pointer. The line still has no placed vertex when
    // Escape ends it, so it leaves the list.
    Move(1, 10);
    EXPECT_TRUE(Key(KeyEscape));
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Input.ActiveObjects.empty());
    Manager->BeginLine();
    Up(TMouseButton::mbLeft, 1, 10);
    Move(2, 20);
    EXPECT_TRUE(Up(TMouseButton::mbRight, 2, 20));
    ASSERT_EQ(Lines().size(), 1u);
    // The right button ends the line without placing a vertex under the pointer: (2, 20) is not
    // added, and only the left click at (1, 10) counts.
    EXPECT_EQ(Lines()[0]->VertexCount, 1);
    EXPECT_EQ(Manager->Action.CurrentLine(), nullptr);
    // Without an action Escape and the right button are the others'.
    EXPECT_FALSE(Key(KeyEscape));
    EXPECT_FALSE(Up(TMouseButton::mbRight, 2, 20));
}

TEST_F(TLineFixture, AGrabbedVertexKeepsItsOffsetAndTheRightButtonAbandonsTheMove)
{
    TLine* line = Place({vcVector2(0, 10), vcVector2(0, 30)}, 1);
    // 0.22 from the first vertex: within half the width.
    EXPECT_TRUE(Up(TMouseButton::mbLeft, 0.2, 10.1));
    EXPECT_EQ(Manager->Action.Tag, laModify);
    EXPECT_EQ(Manager->Action.CurrentLineVertex, 0);
    // The grab was (0.2, 0.1) away from the vertex, and that offset is taken off each pointer
    // position: (1.2, 15.1) gives (1, 15). Without it the vertex would jump to the pointer on the
    // first move.
    EXPECT_FALSE(Move(1.2, 15.1));
    line->Generate();
    ExpectPoint(line->CSectionLine->Vertices[0], 1, 15);  // the preview
    // The stored vertex stays put during the drag and is written only by the left click that ends
    // it. That is why the right button can abandon a move without restoring anything.
    ExpectPoint(line->Vertices[0], 0, 10);
    EXPECT_TRUE(Up(TMouseButton::mbLeft, 2.2, 15.1));
    ExpectPoint(line->Vertices[0], 2, 15);
    EXPECT_EQ(Manager->Action.Tag, laNone);
    line->Generate();
    EXPECT_TRUE(Up(TMouseButton::mbLeft, 0.1, 30));
    EXPECT_EQ(Manager->Action.CurrentLineVertex, 1);
    Move(3, 40);
    EXPECT_TRUE(Up(TMouseButton::mbRight, 3, 40));
    ExpectPoint(line->Vertices[1], 0, 30);
    // A click on the line away from its vertices selects without a move.
    line->Generate();
    // The line now runs from (2, 15) to (0, 30), so (1, 22.5) is its exact middle, over 7 m from
    // either vertex. The click selects the line but is still reported as unhandled.
    EXPECT_FALSE(Up(TMouseButton::mbLeft, 1, 22.5));
    EXPECT_EQ(Manager->Action.Tag, laNone);
    EXPECT_EQ(Manager->Action.CurrentLine(), line);
    EXPECT_EQ(Manager->Action.CurrentLineVertex, -1);
}

TEST_F(TLineFixture, PageKeysCycleTheFourPatternsAndTheTemplateFollowsOnlyWhileDrawing)
{
    TLine* line = Place({vcVector2(0, 10), vcVector2(0, 30)});
    EXPECT_FALSE(Key(KeyPageUp));  // nothing selected
    // The click falls 10 m from both vertices, so it selects the line and starts no vertex move.
    Up(TMouseButton::mbLeft, 0, 20);
    ASSERT_EQ(Manager->Action.CurrentLine(), line);
    EXPECT_TRUE(Key(KeyPageUp));
    // The index wraps within 0 to 3: one step up from 0 gives 3, and one step down gives 0 again.
    EXPECT_EQ(line->PatternIndex(), 3);
    EXPECT_TRUE(Key(KeyPageDown));
    EXPECT_EQ(line->PatternIndex(), 0);
    EXPECT_EQ(T3dSwitches().LineSegments, 0);
    Manager->BeginLine();
    EXPECT_TRUE(Key(KeyPageDown));
    // While a line is being drawn, the key also writes the shared switch that serves as the
    // template for later lines. For a line that is only selected, the switch stayed at 0.
    EXPECT_EQ(T3dSwitches().LineSegments, 1);
    Manager->EndLine();
    EXPECT_EQ(Lines().size(), 1u);  // the unplaced one dropped
}

TEST_F(TLineFixture, WidthStepsStopAtTheFirstValuePastTheirLimits)
{
    Manager->BeginLine();
    TLine* line = Manager->Action.CurrentLine();
    TShiftState ctrl, shift;
    ctrl.Include(ssCtrl);
    shift.Include(ssShift);
    // Plus is sent bare, with Ctrl and with Shift, since the modifier chooses which of the three
    // values changes. Sixty rounds are enough to run each one into its limit.
    for (int i = 0; i < 60; ++i) {
        Key(KeyAdd);
        Key(KeyAdd, ctrl);
        Key(KeyAdd, shift);
    }
    // Repeated decimal steps need not land on 0.5 exactly, so the result may lie slightly past it.
    // The upper bound of 0.51 shows that stepping stops there. Arc quality is an integer and ends
    // exactly on 4.
    EXPECT_GE(line->Width(), 0.5);
    EXPECT_LT(line->Width(), 0.51);
    EXPECT_GE(line->FillWidth(), 0.5);
    EXPECT_LT(line->FillWidth(), 0.51);
    EXPECT_EQ(line->ArcQuality(), 4);
    // Compared exactly, because the switch takes over the line's value as it is.
    EXPECT_EQ(T3dSwitches().LineWidth, line->Width());
    EXPECT_EQ(T3dSwitches().LineFillWidth, line->FillWidth());
    EXPECT_EQ(T3dSwitches().LineArcQuality, 4);
    for (int i = 0; i < 60; ++i) {
        Key(KeySubtract);
        Key(KeySubtract, ctrl);
        Key(KeySubtract, shift);
    }
    EXPECT_LE(line->Width(), 0.1);
    EXPECT_GT(line->Width(), 0.09);
    EXPECT_LE(line->FillWidth(), 0.1);
    EXPECT_EQ(line->ArcQuality(), 0);
    EXPECT_EQ(T3dSwitches().LineArcQuality, 0);
}

TEST_F(TLineFixture, DeletingTheCurrentLineLeavesNoLineMarkedCurrent)
{
    // This line comes first in the list and lies 2 m to the side of the click, so the second line
    // is the one picked and deleted. The pointer stays valid because deletion removes only the
    // current line.
    TLine* other = Place({vcVector2(-2, 10), vcVector2(-2, 30)});
    Place({vcVector2(0, 10), vcVector2(0, 30)});
    Up(TMouseButton::mbLeft, 0, 20);
    ASSERT_NE(Manager->Action.CurrentLine(), nullptr);
    EXPECT_TRUE(Key(KeyDelete));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].get(), other);
    EXPECT_EQ(Manager->Action.CurrentLine(), nullptr);
    EXPECT_FALSE(other->IsCurrent());
    EXPECT_FALSE(Key(KeyDelete));
}

TEST(TLineStrip, EndsMeetWithinOneCentimetreInTheOrderFirstFirstFirstLastLastFirstLastLast)
{
    const auto strip = [](vcTVector2 A, vcTVector2 B) {
        TLineStrip s;
        s.AddPoint(A);
        s.AddPoint(B);
        return s;
    };
    const TLineStrip s = strip(vcVector2(0, 0), vcVector2(1, 0));
    // The code names the touching ends, those of s first: 1 is first to first, 2 first to last, 3
    // last to first, 4 last to last, and 0 is none. Gaps of 0.004 to 0.009 count as touching, and
    // 0.02 does not. The last case meets at both ends, and the lower code wins.
    const struct {
        vcTVector2 A, B;
        int32_t Code;
    } cases[] = {{vcVector2(0.005, 0), vcVector2(0, 1), 1},  {vcVector2(0, 1), vcVector2(0, 0.009), 2},
                 {vcVector2(1, 0.004), vcVector2(2, 1), 3},  {vcVector2(2, 1), vcVector2(1.006, 0), 4},
                 {vcVector2(0.02, 0), vcVector2(1.02, 1), 0}, {vcVector2(0, 0), vcVector2(1, 0), 1}};
    for (const auto& c : cases)
        EXPECT_EQ(s.IsAdjacentTo(strip(c.A, c.B)), c.Code) << c.A.X << " " << c.B.X;
}

TEST(TLineStrip, MergingJoinsStrokesEndToEndIntoOnePolylineClosedWhenItsEndsMeet)
{
    // Merging and closing work on the strokes alone, so the line needs no road behind it.
    TLine line(nullptr, nullptr);
    const auto add = [&](std::initializer_list<vcTVector2> P) {
        auto s = std::make_unique<TLineStrip>();
        for (const vcTVector2& p : P)
            s->AddPoint(p);
        line.LineStrips.push_back(std::move(s));
    };
    // A triangle in three strokes given every way round, and a stroke apart.
    add({vcVector2(0, 0), vcVector2(1, 0)});
    add({vcVector2(5, 5), vcVector2(6, 5)});
    add({vcVector2(1, 1), vcVector2(1.005, 0)});
    add({vcVector2(0, 0.003), vcVector2(1, 1)});
    // Merging has to come before closing, because only the joined polyline has ends that meet. No
    // single stroke of the triangle does.
    line.MergeLineStrips();
    line.CloseLineStrips();
    ASSERT_EQ(line.LineStrips.size(), 2u);
    EXPECT_FALSE(line.LineStrips[0]->Closed);
    const TLineStrip& loop = *line.LineStrips[1];
    EXPECT_TRUE(loop.Closed);
    EXPECT_EQ(loop.PointCount, 4);  // three corners and the first again
    // Every union code keeps the shared point once.
    TLineStrip a, b;
    for (const vcTVector2& p : {vcVector2(0, 0), vcVector2(1, 0), vcVector2(2, 0)})
        a.AddPoint(p);
    for (const vcTVector2& p : {vcVector2(4, 0), vcVector2(3, 0), vcVector2(2, 0)})
        b.AddPoint(p);
    // Code 4 joins last to last, so b is added backwards: 0, 1, 2 and then 3, 4. That makes 3 + 3
    // - 1 = 5 points, with X equal to the index.
    const auto u = TLine::GetLineStripUnion(a, b, 4);
    ASSERT_EQ(u->PointCount, 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(u->Points[size_t(i)].X, i);
}

TEST_F(TLineFixture, AClosedLineWithAFillPatternIsHatchedWithOneStrokeLinePerHatchSegment)
{
    auto pattern = std::make_unique<vcTPolygonPattern>();
    pattern->AddLine(0, 0, 0.5, 0, 1);  // horizontal lines 1 apart
    // The pattern list is shared beyond this test, so the added pattern is taken out again at the
    // end.
    RoadLinePatterns.push_back(std::move(pattern));
    // Pattern indices count from one, so the size after the push is the index of the pattern just
    // added.
    const size_t index = RoadLinePatterns.size();
    TLine* line = Place({vcVector2(0, 10), vcVector2(4, 10), vcVector2(4, 14), vcVector2(0, 14)});
    line->SetFillPatternIndex(int32_t(index));
    line->SetFillPatternScale(42);  // (42 x 2 + 16) / 100 = 1
    line->Generate();
    EXPECT_TRUE(line->FillPatternLines.empty());  // open: no hatch
    line->SetClosed(true);
    line->Generate();
    ASSERT_EQ(line->LineStrips.size(), 4u);
    ASSERT_EQ(line->FillPatternLines.size(), 4u);
    for (const auto& f : line->FillPatternLines) {
        EXPECT_EQ(f->Vertices.size(), 2u);
        // The absolute value leaves the direction of a stroke open. Each one spans the full 4 m
        // width of the square.
        EXPECT_NEAR(std::fabs(f->Vertices[1].X - f->Vertices[0].X), 4, 1e-9);
        EXPECT_EQ(f->Width(), line->FillWidth());
        EXPECT_GT(f->CSectionTriangleCount, 0);  // draped on the road
    }
    // An index past the loaded patterns hatches nothing.
    line->SetFillPatternIndex(int32_t(index + 1));
    line->Generate();
    EXPECT_TRUE(line->FillPatternLines.empty());
    RoadLinePatterns.pop_back();
}

}  // namespace
}  // namespace vialtro
