// The helpers that reach beyond the kernel: road points beside the axis,
// polygon sets into the plan drawing and back, the plan window's messages
// (also the one a failed structure repair leaves), and the drawable reports
// of a structure check.
#include "parcels/kernel/kernel_utils.h"

#include "core/msg_event.h"
#include "engine/vector_types.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "parcels/kernel/error_reports.h"
#include "parcels/kernel/structure_checker.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

TVector2 V(double x, double y) { return TVector2{x, y}; }

// A calculated straight road from (0, 0) east to (200, 0).
void StraightRoad(TRoad& road)
{
    // The two points give the axis its direction, so they are added from west to east; the
    // calculation comes after both.
    for (double x : {0.0, 200.0}) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = 0;
    }
    road.Calculate();
}

// The event arrives as a pointer that may be null, so it is copied, and HasEvent tells a missing
// event from a default one.
struct TRecordedMessage {
    std::string Text;
    int Kind = 0;
    TMsgEvent Event;
    bool HasEvent = false;
};

class TRecordingPane final : public TRoadMessagePane {
public:
    // Clearing empties the record as well, so a test that counts messages would notice a helper
    // that clears the pane.
    void ClearOrizMessages() override { Messages.clear(); }
    void AddOrizMessage(const std::string& text, const TMsgEvent* event, int kind) override
    {
        TRecordedMessage m{text, kind, {}, event != nullptr};
        if (event)
            m.Event = *event;
        Messages.push_back(m);
    }
    std::vector<TRecordedMessage> Messages;
};

class PlanMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook captures this fixture, so TearDown must clear it; otherwise a later message
        // would reach a pane that no longer exists.
        CurrentPlanMessagePane() = [this]() -> TRoadMessagePane* { return &Pane; };
    }
    void TearDown() override { CurrentPlanMessagePane() = nullptr; }
    TRecordingPane Pane;
};

}  // namespace

TEST(RoadPointAtOffset, LeftAndRightOfTheAxisAndNothingOffTheRoad)
{
    TRoad road;
    StraightRoad(road);
    ASSERT_TRUE(road.Calculated);
    struct TCase {
        double Station;
        int32_t Side;
        double Distance;
        double X1, Y1, X2, Y2;  // NaN: undefined
    };
    const double nan = std::nan("");
    const TCase cases[] = {
        {50, 0, 5, 50, 0, 50, 5},      // left of an eastward axis is north
        {50, 1, 5, 50, 0, 50, -5},     // right
        {120, 0, -2, 120, 0, 120, -2}, // a negative distance crosses over
        {50, 2, 5, 50, 0, nan, nan},   // no such side
        {500, 0, 5, nan, nan, nan, nan},  // beyond the end: no axis point, not (0, 0)
        {-10, 1, 5, nan, nan, nan, nan},
    };
    for (const TCase& c : cases) {
        const polyra::vcTLine l = RoadPointAtOffset(road, c.Station, c.Side, c.Distance);
        const double got[] = {l.X1, l.Y1, l.X2, l.Y2};
        const double want[] = {c.X1, c.Y1, c.X2, c.Y2};
        for (int k = 0; k < 4; ++k) {
            // NaN differs from every number, itself included, so a near comparison could not
            // succeed and undefined values need their own check.
            if (std::isnan(want[k]))
                EXPECT_TRUE(std::isnan(got[k])) << "station " << c.Station << " side " << c.Side << " value " << k;
            else
                EXPECT_NEAR(got[k], want[k], 1e-9) << "station " << c.Station << " side " << c.Side << " value " << k;
        }
    }
}

TEST(PolySetLineFromDrawingLine, RepeatedEndClosesTheListAndClockwiseIsTurned)
{
    TDrawing drawing(nullptr);
    TDrawingLayer* layer = drawing.CurrentLayer();
    ASSERT_NE(layer, nullptr);
    // The layer creates the line and the lambda returns a pointer to it, so the converted line
    // stays available for a second conversion.
    auto line = [&](std::vector<TVector2> p, bool closed) {
        TDrawingLine* l = layer->NewLine();
        for (const TVector2& q : p)
            l->AddPoint(-1, q.X, q.Y, 0, false);
        l->SetClosed(closed);
        return l;
    };
    TPolySet set;
    // Clockwise square whose last point repeats the first (within 1e-6).
    const TDrawingLine* cw = line({V(0, 0), V(0, 10), V(10, 10), V(10, 0), V(1e-6, 0)}, false);
    TVertexList* a = PolySetLineFromDrawingLine(*cw, set, false);
    EXPECT_TRUE(a->Closed);
    EXPECT_EQ(a->Count(), 4);
    // The surface is signed, so -100 shows that a false last argument leaves the clockwise order
    // alone; with true the same line gives 100.
    EXPECT_NEAR(a->CalcSurface(), -100, 1e-9);
    TVertexList* b = PolySetLineFromDrawingLine(*cw, set, true);
    EXPECT_NEAR(b->CalcSurface(), 100, 1e-9) << "not made counter-clockwise";
    EXPECT_EQ(b->Count(), 4);
    // An open polyline keeps every point; a closed one without a repeated
    // end is closed with every point.
    TVertexList* c = PolySetLineFromDrawingLine(*line({V(0, 0), V(5, 0), V(5, 5)}, false), set, true);
    EXPECT_FALSE(c->Closed);
    EXPECT_EQ(c->Count(), 3);
    TVertexList* d = PolySetLineFromDrawingLine(*line({V(0, 0), V(5, 0), V(5, 5)}, true), set, false);
    EXPECT_TRUE(d->Closed);
    EXPECT_EQ(d->Count(), 3);
    // A single point stays a one-point open list.
    EXPECT_EQ(PolySetLineFromDrawingLine(*line({V(3, 3)}, false), set, true)->Count(), 1);
    // Each conversion appended one list to the same set: two from the square, two from the
    // three-point lines and one from the single point.
    EXPECT_EQ(set.Count(), 5);
    // A point that is not finite: refused, the set as it was.
    EXPECT_THROW(PolySetLineFromDrawingLine(*line({V(0, 0), V(INFINITY, 0), V(5, 5)}, false), set, true),
                 EGeometricError);
    EXPECT_THROW(PolySetLineFromDrawingLine(*line({V(0, 0), V(std::nan(""), 0)}, false), set, true),
                 EGeometricError);
    // The count is still 5, so a refused line leaves no half-filled list behind.
    EXPECT_EQ(set.Count(), 5);
}

TEST(DrawPolySet, RingsRepeatTheirFirstPointAndIndicesBecomeTexts)
{
    TDrawing drawing(nullptr);
    TDrawingLayer* current = drawing.CurrentLayer();
    TDrawingLayer* other = drawing.NewLayer("Parcels");
    TPolySet set;
    TVertexList* ring = set.NewLine(true);
    for (const TVector2& p : {V(0, 0), V(10, 0), V(10, 10), V(0, 10)})
        ring->AddAfterLast(p);
    TVertexList* open = set.NewLine(false);
    for (const TVector2& p : {V(20, 0), V(30, 0), V(30, 5)})
        open->AddAfterLast(p);
    set.Reindex();

    DrawPolySet(drawing, set, nullptr, false);
    ASSERT_EQ(current->Count(), 2) << "not drawn into the current layer";
    const auto* l0 = dynamic_cast<const TDrawingLine*>(current->Item(0));
    const auto* l1 = dynamic_cast<const TDrawingLine*>(current->Item(1));
    ASSERT_TRUE(l0 && l1);
    // The ring's 4 vertices become 5 drawn points, the fifth back at (0, 0), while the open line
    // keeps its 3.
    ASSERT_EQ(l0->Count(), 5);
    EXPECT_EQ(l0->GetPointX(4), 0);
    EXPECT_EQ(l0->GetPointY(4), 0);
    EXPECT_EQ(l1->Count(), 3);
    EXPECT_EQ(l1->GetPointX(2), 30);
    EXPECT_EQ(l1->GetPointY(2), 5);

    DrawPolySet(drawing, set, other, true);
    ASSERT_EQ(other->Count(), 2 + 7) << "two lines and a text per vertex";
    std::vector<std::string> texts;
    // Lines and texts share the layer, so the cast picks out the texts. Casting the coordinates to
    // whole numbers keeps the expected strings short.
    for (int32_t i = 0; i < other->Count(); ++i)
        if (const auto* s = dynamic_cast<const TDrawingString*>(other->Item(i)))
            texts.push_back(s->Text + "@" + std::to_string(static_cast<int>(s->X)) + "," +
                            std::to_string(static_cast<int>(s->Y)));
    EXPECT_EQ(texts, (std::vector<std::string>{"0@0,0", "1@10,0", "2@10,10", "3@0,10", "4@20,0", "5@30,0",
                                                "6@30,5"}));

    // A segment and a text of their own; an empty list draws nothing.
    const TDrawingLine* seg = DrawSegment(drawing, TLine2{V(1, 2), V(3, 4)}, other);
    ASSERT_EQ(seg->Count(), 2);
    EXPECT_EQ(seg->GetPointX(1), 3);
    EXPECT_EQ(DrawText(drawing, "Κ12", V(5, 6), nullptr)->Text, "Κ12");
    TVertexList empty;
    EXPECT_EQ(DrawVertexList(drawing, empty, nullptr, true), nullptr);
    // With a null layer the text joined the two lines already in the current layer, which makes 3;
    // the empty list added nothing.
    EXPECT_EQ(current->Count(), 3);
}

TEST_F(PlanMessages, EachKindHasItsPrefixAndTheEventPointsAtThePlace)
{
    AddPlanMessage("Α", PlanMessageInformation, V(1, 2));
    AddPlanMessage("Β", PlanMessageError, V(3, 4));
    AddPlanMessage("Γ", PlanMessageWarning, V(5, 6));
    // A kind outside the three known ones gets no prefix, but its number is still passed on in the
    // event.
    AddPlanMessage("Δ", 7, V(7, 8));
    ASSERT_EQ(Pane.Messages.size(), 4u);
    const char* texts[] = {"[Πληροφορία] Α", "[Λάθος] Β", "[Προειδοποίηση] Γ", "Δ"};
    for (size_t i = 0; i < 4; ++i) {
        const TRecordedMessage& m = Pane.Messages[i];
        EXPECT_EQ(m.Text, texts[i]);
        ASSERT_TRUE(m.HasEvent);
        // The first three messages were sent as information, error and warning, so the expected
        // types are 1, 2 and 3.
        EXPECT_EQ(m.Event.ErrorType, i < 3 ? static_cast<int>(i) + 1 : 7);
        EXPECT_EQ(m.Event.EventType, 1);
        // The places were chosen to follow the index: for i = 2 the event must carry 5 and 6.
        EXPECT_EQ(m.Event.EventData1, 2.0 * static_cast<double>(i) + 1);
        EXPECT_EQ(m.Event.EventData2, 2.0 * static_cast<double>(i) + 2);
    }
    // With the hook empty a message is dropped without failing, and the count stays at 4.
    CurrentPlanMessagePane() = nullptr;
    AddPlanMessage("nobody listens", PlanMessageError, V(0, 0));
    EXPECT_EQ(Pane.Messages.size(), 4u);
}

TEST_F(PlanMessages, AFailedRepairTellsThePlanWindowAndAReportingRunDrawsItsFindings)
{
    TPolySet empty;
    TStructureChecker c;
    // A set without any list makes the run throw, and the message must have been sent by the time
    // the exception arrives here.
    EXPECT_THROW(c.Calculate({&empty}, 0.001, nullptr), EGeometricError);
    ASSERT_EQ(Pane.Messages.size(), 1u);
    EXPECT_EQ(Pane.Messages[0].Text, "[Λάθος] Απέτυχε η γεωμετρική διόρθωση");
    EXPECT_EQ(Pane.Messages[0].Event.ErrorType, PlanMessageError);
    EXPECT_TRUE(std::isnan(Pane.Messages[0].Event.EventData1)) << "the failure has no place";

    // A corner 0.0005 from a neighbour's corner and a vertex 0.0005 inside a
    // neighbour's edge.
    TPolySet a, b;
    // Both sets are built so that the tolerance of 0.001 catches exactly these spots: (10.0005, 0)
    // beside the corner (10, 0), and (9.9995, 5) beside the edge at x = 10.
    TVertexList* la = a.NewLine(true);
    for (const TVector2& p : {V(0, 0), V(10, 0), V(10, 10), V(0, 10)})
        la->AddAfterLast(p);
    TVertexList* lb = b.NewLine(true);
    for (const TVector2& p : {V(10.0005, 0), V(20, 0), V(20, 10), V(9.9995, 5)})
        lb->AddAfterLast(p);
    TErrorReportList report;
    report.Items.push_back(report.NewVertexVertexError(V(0, 0), V(1, 1)));  // emptied by the run
    // Passing a report list makes the run record its findings instead of repairing them, so the
    // vertices are compared with their exact starting values.
    c.Calculate({&a, &b}, 0.001, &report);
    EXPECT_EQ(la->ItemT(1)->X(), 10) << "reporting moved a vertex";
    EXPECT_EQ(lb->ItemT(3)->X(), 9.9995) << "reporting moved a vertex";
    std::vector<std::string> texts;
    for (const auto& item : report.Items) {
        if (const auto* vv = dynamic_cast<const TErrorReportVertexVertex*>(item.get())) {
            texts.push_back("vv " + vv->ToString());
            EXPECT_EQ(vv->GetminX(), 10);
            EXPECT_EQ(vv->GetmaxX(), 10.0005);
        } else if (const auto* ve = dynamic_cast<const TErrorReportVertexEdge*>(item.get())) {
            texts.push_back("ve " + ve->ToString());
            // The box of the edge, not of the vertex.
            EXPECT_EQ(ve->GetminY(), 0);
            EXPECT_EQ(ve->GetmaxY(), 10);
            EXPECT_EQ(ve->GetminX(), 10);
            EXPECT_EQ(ve->v.X, 9.9995);
        }
    }
    // The texts show three decimals, so 10.0005 reads as 10.001 and 9.9995 as 10.000. They would
    // hide a vertex that had moved, which is why the raw coordinates are checked above.
    EXPECT_EQ(texts, (std::vector<std::string>{"vv (10.001,0.000) <-> (10.000,0.000)",
                                                "ve (10.000,5.000) close to (10.000,0.000) -> (10.000,10.000)"}));
    // The one message is still that of the first, failed run.
    EXPECT_EQ(Pane.Messages.size(), 1u) << "a run that succeeds reports no failure";
}

TEST(SwapRefs, ExchangesTheReferences)
{
    TPolySet x, y;
    TPolySet* a = &x;
    TPolySet* b = &y;
    // The pointers change places; the sets they point to are not touched.
    SwapRefs(a, b);
    EXPECT_EQ(a, &y);
    EXPECT_EQ(b, &x);
}
