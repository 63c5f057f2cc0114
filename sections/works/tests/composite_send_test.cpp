// Curves, ground lines and splitters sent through a composite group.
#include "sections/works/composite_send.h"

#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_item.h"
#include "sections/section_index.h"
#include "sections/works/tests/works_fixture.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// A composite section on the main road and two sub-sections of roads 5
// and 3, road 3's running reversed 4 m right of the main axis.
struct Group {
    // Stands alone without a set; the second argument makes it composite.
    TDiatomh comp{nullptr, true};
    TDiatomh five{nullptr};
    TDiatomh three{nullptr};
    Group()
    {
        if (!comp.SubDiats)
            comp.SubDiats = std::make_unique<TDiatJoinOrder>();
        five.Setid(1);
        three.Setid(2);
        // An offset x of the main axis is -(x - 4) in this section: 4 becomes 0 and 10 becomes -6.
        // Left and right change places, so copied points must also be put in the opposite order.
        three.DistFromMain = 4;
        three.ReversedKPos = true;
        comp.SubDiats->AddDiat(5, five.id(), &five, 5);
        comp.SubDiats->AddDiat(3, three.id(), &three, 3);
        // A sending call names only the section it starts from, so the link back to the composite
        // section is what leads it to the rest of the group.
        five.CompositeDia = &comp;
        three.CompositeDia = &comp;
        // Three different heights, so that a mirrored copy cannot be mistaken for a shifted one.
        TWorksSection::SetXY(five.Fys(), {{-10, 1}, {0, 2}, {10, 3}});
    }
};

}  // namespace

// Two rounds tell replacing from adding: after them a target still has one design line but two
// layers.
TEST(CompositeSending, DesignLineReplacesTheTargetsAndALayerAddsOneEachTime)
{
    Group g;
    TWorksSection::SetXY(g.five.Tex(), {{-3, 5}, {3, 5}});
    TWorksSection::SetXY(g.comp.Tex(), {{-50, 0}, {50, 0}});
    TCurve* layer = g.five.NewCurveByEKS(4, 3, 3);
    TWorksSection::SetXY(layer, {{-3, 4.9}, {3, 4.9}});
    for (int round = 0; round < 2; ++round) {
        SendCurveToOthers(g.five, *g.five.Tex());
        SendCurveToOthers(g.five, *layer);
    }
    EXPECT_EQ(g.comp.CurveByEKSCount(2, 0, 0), 1);
    EXPECT_EQ(TWorksSection::XY(*g.comp.Tex()), (TXY{{-3, 5}, {3, 5}}));
    EXPECT_EQ(g.comp.CurveByEKSCount(4, 0, 0), 2);
    EXPECT_EQ(g.three.CurveByEKSCount(4, 0, 0), 2);
    // Road 3 runs reversed 4 m right: X in it is -(x - 4), made clockwise.
    EXPECT_EQ(TWorksSection::XY(*g.three.Tex()), (TXY{{1, 5}, {7, 5}}));
    // The section that sends gets no copy of its own curve.
    EXPECT_EQ(g.five.CurveByEKSCount(4, 0, 0), 1);
    int32_t at = -1;
    // The copy keeps the id of the curve it came from in TmpReal.
    EXPECT_EQ(g.comp.CurveByEKS(0, at, 4, 0, 0)->TmpReal, layer->id);
}

TEST(CompositeSending, OnlyTheAcceptedSectionsOfTheGroupReceiveALine)
{
    Group g;
    TCurve* layer = g.five.NewCurveByEKS(4, 3, 3);
    TWorksSection::SetXY(layer, {{-3, 4.9}, {3, 4.9}});
    // The filter is asked about the target and not about the sender. The composite section is
    // refused by it in the same way as a sub-section.
    SendCurveToOthers(g.five, *layer, [&](const TDiatomh& d) { return &d == &g.three; });
    EXPECT_EQ(g.comp.CurveByEKSCount(4, 0, 0), 0);
    EXPECT_EQ(g.three.CurveByEKSCount(4, 0, 0), 1);
    // Sent from the composite section itself, to its sub-sections only.
    SendCurveToOthers(g.comp, *g.comp.Tex(), [](const TDiatomh&) { return true; });
    EXPECT_EQ(g.comp.CurveByEKSCount(2, 0, 0), 1);
}

// A section loses its computed state only when its ground really changes. The comparison is made
// in the target's own offsets: the second sending to the reversed road finds the turned points
// already there and leaves CalcOk alone.
TEST(CompositeSending, UnchangedGroundKeepsTheTargetComputed)
{
    Group g;
    TWorksSection::SetXY(g.comp.Fys(), {{-10, 1}, {0, 2}, {10, 3}});
    g.comp.CalcOk = true;
    SendFysikoTo(g.five, &g.comp);
    EXPECT_TRUE(g.comp.CalcOk);
    g.three.CalcOk = true;
    SendFysikoTo(g.five, &g.three);
    EXPECT_FALSE(g.three.CalcOk);
    // The points -10, 0, 10 become 14, 4, -6 and are stored from left to right, so the heights now
    // read 3, 2, 1.
    EXPECT_EQ(TWorksSection::XY(*g.three.Fys()), (TXY{{-6, 3}, {4, 2}, {14, 1}}));
    g.three.CalcOk = true;
    SendFysikoTo(g.five, &g.three);
    EXPECT_TRUE(g.three.CalcOk);
}

// The call starts at road 5, but the splitters come from the composite section. Only the locked
// ones travel, so the one at 1 stays behind.
TEST(CompositeSending, LockedGroundSplittersOfTheCompositeReachEverySubSection)
{
    Group g;
    for (double x : {-2.0, 6.0}) {
        TSplitterItem* s = NewSplitter(g.comp, 5, g.comp.FysSplitter, x, -1);
        s->Locked = true;
    }
    NewSplitter(g.comp, 5, g.comp.FysSplitter, 1, -1);
    TSplitterItem* oldLocked = NewSplitter(g.three, 3, g.three.FysSplitter, 9, -1);
    oldLocked->Locked = true;
    NewSplitter(g.three, 3, g.three.FysSplitter, 8, -1);
    SendFysikoToOthers(g.five);
    std::vector<std::pair<double, bool>> got;
    for (const TSplitterItem* s : g.three.FysSplitter)
        got.emplace_back(s->x(), s->Locked);
    // Road 3 keeps its own unlocked splitter at 8 and loses its old locked one at 9. The received
    // ones follow in the sender's order, -2 turned into 6 and 6 into -2.
    EXPECT_EQ(got, (std::vector<std::pair<double, bool>>{{8, false}, {6, true}, {-2, true}}));
    int32_t locked = 0;
    for (const TSplitterItem* s : g.five.FysSplitter)
        locked += s->Locked;
    EXPECT_EQ(locked, 2);
    EXPECT_EQ(TWorksSection::XY(*g.comp.Fys()), TWorksSection::XY(*g.five.Fys()));
}

// The kind is not passed; it follows from which of the section's three lists is given. An index of
// 0 puts the splitter in front, and an index past the end, 5 in an empty list, is accepted too.
TEST(CompositeSending, NewSplitterTakesTheKindOfItsList)
{
    TDiatomh d{nullptr};
    NewSplitter(d, 1, d.AboveTexSplitter, 1, -1);
    TSplitterItem* s = NewSplitter(d, 1, d.AboveTexSplitter, 2, 0);
    EXPECT_EQ(s->Kind, skAboveDesign);
    EXPECT_EQ(d.AboveTexSplitter.GetItem(0), s);
    EXPECT_EQ(NewSplitter(d, 1, d.BelowTexSplitter, 2, 5)->Kind, skBelowDesign);
    EXPECT_EQ(NewSplitter(d, 1, d.FysSplitter, 2, -1)->Kind, skGround);
}

TEST(CompositeSending, GuideNeedsAnotherSubSection)
{
    Group g;
    // Record 0 is road 3, the sender itself, so one sub-section is left in the list. The sender
    // still has its link to the composite section and a usable design outline, yet road 5 gets no
    // guide.
    g.comp.SubDiats->DelDiat(g.comp.SubDiats->DiatRec(0));
    TWorksSection::SetXY(g.three.TexPer(), {{-10, 0}, {-3, 5}, {3, 5}, {10, 0}});
    const int32_t before = g.five.Curves.Count();
    SendGuideToOthers(g.three);
    EXPECT_EQ(g.five.Curves.Count(), before);
}
