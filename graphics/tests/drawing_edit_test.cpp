// The drawing's edit operations on a selection: join in one forward pass
// with arcs kept, simplify and arc replacement with their questions,
// explode (closing segment included), break, delete all with one undo,
// labels from attributes, text search and the SVG path.
#include "drawing_view_test_support.h"

#include "core/message_box.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>

using namespace vialtro;
using vialtro::testing::TDrawingProject;

namespace {

// The drawing asks its questions through a static hook and a global message handler. The fixture
// replaces both, so a test sets the reply in Answer and Ok beforehand and reads what was asked or
// shown from Initial and Boxes afterwards.
struct DrawingEdit : ::testing::Test {
    void SetUp() override
    {
        CreateLineTypes();
        // The string argument works both ways: it comes in with the proposed value, which is kept
        // in Initial, and goes out with the answer. The return value tells whether the user
        // accepted.
        TDrawing::InputQuery = [this](const std::string&, const std::string&, std::string& v) {
            Initial = v;
            v = Answer;
            return Ok;
        };
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        // Both lambdas hold a pointer to this fixture, so they must be unhooked before it is
        // destroyed; a later call through them would reach a dead object.
        TDrawing::InputQuery = nullptr;
        SetMessageBoxHandler(Previous);
        FreeLineTypes();
    }
    TDrawingLayer& Layer() { return *P.Drawing->GetDefaultLayer(); }
    // Index -1 appends the vertex. The line belongs to the default layer, and its place there is
    // the order of creation, which the tests rely on when they look up Item(n).
    TDrawingLine* Line(std::initializer_list<TRealPoint> points, bool closed = false)
    {
        TDrawingLine* l = Layer().NewLine();
        for (const TRealPoint& p : points)
            l->AddPoint(-1, p.xi, p.yi, 0, false);
        l->Closed = closed;
        return l;
    }
    // The selection is replaced, not extended, and the order of the list is kept as the order of
    // selection. The join depends on it: the first selected line takes in the others.
    void Select(std::initializer_list<TDrawingItem*> items)
    {
        P.View->ClearSelected();
        for (TDrawingItem* i : items)
            P.View->SelectItem(*i);
    }
    // The coordinates come out as plain pairs, so that a whole line can be compared at once,
    // exactly and in vertex order.
    static std::vector<std::pair<double, double>> Points(const TDrawingLine& l)
    {
        std::vector<std::pair<double, double>> v;
        for (const auto& p : l.Items)
            v.push_back({p->x(), p->y()});
        return v;
    }
    TDrawingProject P;
    std::string Answer, Initial;
    bool Ok = true;
    std::vector<std::string> Boxes;
    TMessageBoxHandler Previous;
};

}  // namespace

TEST_F(DrawingEdit, ChainEndToStartJoinsIntoOneLine)
{
    TDrawingLine* a = Line({{0, 0}, {1, 0}});
    TDrawingLine* b = Line({{1, 0}, {2, 0}});
    TDrawingLine* c = Line({{2, 0}, {3, 1}});
    Select({a, b, c});
    P.Drawing->ConcatenateSelectedLines(*P.View);
    ASSERT_EQ(Layer().Count(), 1) << "B and C are deleted";
    // Each shared end appears once: three lines of two points with two meeting places give 6 - 2 =
    // 4 points. The first line selected survives, so its pointer stays usable.
    EXPECT_EQ(Points(*a), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {2, 0}, {3, 1}}));
    EXPECT_TRUE(P.View->Selected.empty());
    // Undo brings B and C back and A as it was.
    P.Project.OrizUndo->UndoAction();
    ASSERT_EQ(Layer().Count(), 3);
    EXPECT_EQ(static_cast<TDrawingLine*>(Layer().Item(0))->Count(), 2);
}

// A bulge is stored on the vertex where its segment starts, so the last vertex of an open line has
// 0. When B has to be reversed its arc is walked the other way and the sign turns. In the last
// case B runs (2, 1) to (1, 0) with 0.5; behind A it starts from (1, 0), the joined vertex 1, with
// -0.5. A is selected first and keeps its direction in all four cases.
TEST_F(DrawingEdit, EveryMeetingCaseKeepsTheArcs)
{
    struct Case {
        TRealPoint b0, b1;
        std::vector<std::pair<double, double>> joined;
        std::vector<double> bulges;
    };
    // A runs (0, 0) to (1, 0), straight; B's one segment has bulge 0.5.
    const Case cases[] = {
        {{0, 0}, {0, 1}, {{0, 1}, {0, 0}, {1, 0}}, {-0.5, 0, 0}},  // firsts meet: B reversed in front
        {{1, 0}, {2, 1}, {{0, 0}, {1, 0}, {2, 1}}, {0, 0.5, 0}},   // A's last, B's first
        {{0, 1}, {0, 0}, {{0, 1}, {0, 0}, {1, 0}}, {0.5, 0, 0}},   // A's first, B's last
        {{2, 1}, {1, 0}, {{0, 0}, {1, 0}, {2, 1}}, {0, -0.5, 0}},  // lasts meet: B reversed behind
    };
    for (const Case& k : cases) {
        // The layer is emptied so that the pieces of the previous case can't join this one.
        Layer().DeleteAll();
        TDrawingLine* a = Line({{0, 0}, {1, 0}});
        TDrawingLine* b = Line({k.b0, k.b1});
        b->Items[0]->SetBulge(0.5);
        Select({a, b});
        P.Drawing->ConcatenateSelectedLines(*P.View);
        EXPECT_EQ(Points(*a), k.joined);
        std::vector<double> bulges;
        for (const auto& v : a->Items)
            bulges.push_back(v->bulge());
        EXPECT_EQ(bulges, k.bulges);
    }
}

TEST_F(DrawingEdit, EndsApartByTheToleranceDoNotJoin)
{
    // B starts 1e-5 away from the end of A, which is too far; C ends only 1e-6 away and joins. A
    // then has 2 + 2 - 1 = 3 points, and B stays as the second item of the layer.
    TDrawingLine* a = Line({{0, 0}, {1, 0}});
    TDrawingLine* b = Line({{1 + 1e-5, 0}, {2, 0}});
    TDrawingLine* c = Line({{3, 3}, {1, 1e-6}});
    Select({a, b, c});
    P.Drawing->ConcatenateSelectedLines(*P.View);
    EXPECT_EQ(Layer().Count(), 2) << "only C joins";
    EXPECT_EQ(a->Count(), 3);
}

TEST_F(DrawingEdit, JoinOfManyPiecesIsNearLinear)
{
    // 20,000 segments selected in reverse order: each first piece takes
    // the rest one by one at its front.
    const int n = 20000;
    std::vector<TDrawingLine*> pieces;
    for (int i = 0; i < n; ++i)
        pieces.push_back(Line({{double(i), 0}, {double(i + 1), 0}}));
    P.View->ClearSelected();
    // The piece at the far right is selected first and each following one ends where the joined
    // line begins, so all growth is at the front. Moving the whole line along for each piece would
    // cost some 200 million vertex moves here. No time is checked, only the n + 1 points that n
    // chained segments leave.
    for (int i = n - 1; i >= 0; --i)
        P.View->SelectItem(*pieces[static_cast<size_t>(i)]);
    P.Drawing->ConcatenateSelectedLines(*P.View);
    ASSERT_EQ(Layer().Count(), 1);
    EXPECT_EQ(static_cast<TDrawingLine*>(Layer().Item(0))->Count(), n + 1);
}

TEST_F(DrawingEdit, SimplifyAsksAndReportsAndRefusesNonNumbers)
{
    // The second point is 0.001 off the straight line, well below the proposed tolerance of 0.05,
    // so simplifying can drop it.
    TDrawingLine* l = Line({{0, 0}, {1, 0.001}, {2, 0}, {3, 0}});
    Select({l});
    Answer = "abc";
    P.Drawing->SimplifySelected(*P.View);
    EXPECT_EQ(Initial, "0.05");
    EXPECT_EQ(l->Count(), 4) << "not a number: nothing changes";
    // A refused answer shows one message box and opens no undo block, so the user has nothing to
    // undo.
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(P.Project.OrizUndo->BlockCount(), 0);
    Answer = "0.05";
    P.Drawing->SimplifySelected(*P.View);
    EXPECT_LT(l->Count(), 4);
    ASSERT_EQ(P.View->Messages.size(), 1u);
    // The report names the vertex count the line had before, 4.
    EXPECT_NE(P.View->Messages[0].find(": 4,"), std::string::npos) << P.View->Messages[0];
    // The hook still hands over "0.05" here, a valid number; only its false return may stop the
    // operation. No second message appears.
    Ok = false;
    Select({l});
    P.Drawing->DeCurveSelected(*P.View);
    EXPECT_EQ(Initial, "1.0");
    EXPECT_EQ(P.View->Messages.size(), 1u) << "cancelled";
}

// The closed square has four segments although it has four points and no repeated one. It keeps
// the first segment itself and the other three become new lines behind the arc, so the closing
// segment is Item(4), with the colour of the square. A line with a bulge is left as it is and
// counted in the message.
TEST_F(DrawingEdit, ExplodeEmitsTheClosingSegmentAndSkipsArcs)
{
    TDrawingLine* square = Line({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    TDrawingLine* arc = Line({{5, 0}, {6, 0}, {7, 0}});
    arc->Items[0]->SetBulge(0.3);
    square->SetColor(0x123456);
    Select({square, arc});
    P.Drawing->ExplodeSelectedLines(*P.View);
    EXPECT_EQ(P.View->Messages, std::vector<std::string>{"Μία γραμμή έχει τόξα και παραλείπεται."});
    EXPECT_EQ(Points(*square), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}}));
    EXPECT_FALSE(square->Closed);
    ASSERT_EQ(Layer().Count(), 5) << "square, arc, three new pieces";
    auto* closing = static_cast<TDrawingLine*>(Layer().Item(4));
    EXPECT_EQ(Points(*closing), (std::vector<std::pair<double, double>>{{0, 1}, {0, 0}})) << "the closing segment";
    EXPECT_EQ(closing->Color, 0x123456);
}

TEST_F(DrawingEdit, BreakOpenAndClosedLines)
{
    TDrawingLine* l = Line({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    l->Items[1]->SetBulge(0.2);
    // The break takes its line from the view's current item and the vertex from Data.Item, not
    // from the selection. At the first vertex of an open line there is nothing to split off.
    P.View->Current = l;
    P.View->Data.Item = 0;
    P.Drawing->BreakSelectedLine(*P.View);
    EXPECT_EQ(Layer().Count(), 1) << "not at the first vertex";
    P.View->Data.Item = 1;
    P.Drawing->BreakSelectedLine(*P.View);
    ASSERT_EQ(Layer().Count(), 2);
    auto* rest = static_cast<TDrawingLine*>(Layer().Item(1));
    // The break vertex (1, 0) ends up in both parts. Its bulge describes the segment that leaves
    // it, so it moves to the new line and is cleared on the old one, whose last vertex starts no
    // segment.
    EXPECT_EQ(Points(*l), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(l->Items[1]->bulge(), 0);
    EXPECT_EQ(Points(*rest), (std::vector<std::pair<double, double>>{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(rest->Items[0]->bulge(), 0.2);
    // A closed line may be broken at vertex 0. The new line takes the whole way round and repeats
    // (0, 0) at its end, since it is open and needs the closing segment as a real one; the old
    // line keeps the single vertex up to the break.
    TDrawingLine* ring = Line({{0, 0}, {1, 0}, {1, 1}}, true);
    P.View->Current = ring;
    P.View->Data.Item = 0;
    P.Drawing->BreakSelectedLine(*P.View);
    EXPECT_EQ(ring->Count(), 1);
    auto* around = static_cast<TDrawingLine*>(Layer().Item(3));
    EXPECT_EQ(Points(*around), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    EXPECT_FALSE(ring->Closed);
}

TEST_F(DrawingEdit, DeleteAllKeepsTheLayersAndOneUndoRestores)
{
    Line({{0, 0}, {1, 0}});
    TDrawingLayer* roads = P.Drawing->NewLayer("roads");
    roads->NewLine()->AddPoint(-1, 0, 0, 0, false);
    roads->NewString();
    P.Drawing->DeleteAll();
    // Count gives the layers and TotalCount the items in all of them: one line in the default
    // layer, a line and a text in the other, 3 together.
    EXPECT_EQ(P.Drawing->Count(), 2);
    EXPECT_EQ(P.Drawing->TotalCount(), 0);
    P.Project.OrizUndo->UndoAction();
    EXPECT_EQ(P.Drawing->TotalCount(), 3);
}

// The layers emptied by a recorded deletion of every item are still the
// items' owners in the history: deleting the empty layers freed them, and
// undoing the deletion then read the freed layers.
TEST_F(DrawingEdit, EmptyLayersDeletedAfterDeleteAllComeBackWithTheirItemsOnUndo)
{
    Line({{0, 0}, {1, 0}});
    TDrawingLayer* roads = P.Drawing->NewLayer("roads");
    roads->NewLine()->AddPoint(-1, 0, 0, 0, false);
    P.Drawing->NewLayer("empty");
    // The current layer is one of those about to be deleted, so the drawing has to fall back to
    // the default layer, which stays although it is empty too.
    P.Drawing->SetCurrentLayer(roads);
    P.Drawing->DeleteAll();
    P.Drawing->DeleteEmptyLayers();
    EXPECT_EQ(P.Drawing->Count(), 1);
    EXPECT_EQ(P.Drawing->CurrentLayer(), P.Drawing->GetDefaultLayer());
    // The steps are undone last first. The layers come back empty, and only the second undo can
    // put the items into them; the layer is again at index 1, as before.
    P.Project.OrizUndo->UndoAction();
    ASSERT_EQ(P.Drawing->Count(), 3);
    EXPECT_EQ(P.Drawing->TotalCount(), 0);
    P.Project.OrizUndo->UndoAction();
    EXPECT_EQ(P.Drawing->TotalCount(), 2);
    EXPECT_EQ(P.Drawing->Layer(1)->Name, "roads");
    EXPECT_EQ(P.Drawing->Layer(1)->Count(), 1);
}

TEST_F(DrawingEdit, LabelsFromAttributesAndTextSearch)
{
    TDrawingLine* l = Line({{0, 0}, {10, 4}});
    // The loop variable is a copy, so it can be moved into the project. Only the field asked for
    // makes a label: the second attribute adds none, and the layer ends up with two items.
    for (TAttribute attr : std::vector<TAttribute>{{"NAME", std::string("Οδός Α")}, {"LANES", uint32_t(2)}})
        P.Project.AddAttribute(l, std::move(attr));
    P.Drawing->CreateLabelsFromAttribute("NAME");
    ASSERT_EQ(Layer().Count(), 2);
    auto* label = static_cast<TDrawingString*>(Layer().Item(1));
    EXPECT_EQ(label->Text, "Οδός Α");
    // The label sits at the middle of the line: (0, 0) to (10, 4) gives (5, 2).
    EXPECT_EQ(label->X, 5);
    EXPECT_EQ(label->Y, 2);
    TDrawingString* other = Layer().NewString();
    other->SetText("η οδός β");
    // The capital sigma of the search text has to match the final form of the small one in both
    // texts. A null start searches from the beginning; passing the last hit goes on after it.
    TDrawingString* first = P.Drawing->SearchForString("ΟΔΌΣ", nullptr);
    EXPECT_EQ(first, label) << "capitals find small letters";
    EXPECT_EQ(P.Drawing->SearchForString("ΟΔΌΣ", first), other);
    EXPECT_EQ(P.Drawing->SearchForString("ΟΔΌΣ", other), label) << "the search wraps round";
    EXPECT_EQ(P.Drawing->SearchForString("β", other), other) << "the only match is found again";
    EXPECT_EQ(P.Drawing->SearchForString("γ", nullptr), nullptr);
}

// The attributes an import attached to a line end with the line: labels made
// from a field afterwards are the live lines' only, and read no freed one.
TEST_F(DrawingEdit, AFreedLinesAttributesGoWithItAndMakeNoLabel)
{
    TDrawingLine* kept = Line({{0, 0}, {10, 4}});
    TDrawingLine* gone = Line({{20, 0}, {30, 4}});
    P.Project.AddStringAttribute(kept, "NAME", "Plot 7");
    P.Project.AddStringAttribute(gone, "NAME", "Plot 8");
    ASSERT_EQ(P.Project.ItemAttributes.size(), 2u);
    auto& list = Layer().List;
    // The line is erased straight from the layer's list, which frees it without any delete
    // operation of the drawing. The attributes must therefore go with the object itself, as they
    // are kept under its address.
    list.erase(std::find_if(list.begin(), list.end(), [gone](const auto& i) { return i.get() == gone; }));
    EXPECT_EQ(P.Project.ItemAttributes.size(), 1u) << "the freed line's attributes stayed";
    EXPECT_EQ(P.Project.ItemAttributes.count(kept), 1u);
    P.Drawing->CreateLabelsFromAttribute("NAME");
    ASSERT_EQ(Layer().Count(), 2);
    EXPECT_EQ(static_cast<TDrawingString*>(Layer().Item(1))->Text, "Plot 7");
    list.clear();
    EXPECT_TRUE(P.Project.ItemAttributes.empty());
}

TEST_F(DrawingEdit, SvgPathOfTheSelection)
{
    Select({});
    // An empty selection gives an empty path, and the message box then shows its heading with
    // nothing behind it.
    EXPECT_EQ(P.Drawing->CreateString(*P.View), "");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Αλφαριθμητικό: ");
    TDrawingLine* a = Line({{10, 10}, {12, 10}});
    Select({a});
    EXPECT_FALSE(P.Drawing->CreateString(*P.View).empty());
}
