#include "sections/sec_splitters.h"

#include "sections/diatomh.h"
#include "sections/section_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vialtro;

namespace {

// A composite section of three roads whose axes lie at -10, 0 and 12 in
// join order, each road's sub-section at its distance from the main road.
struct CompositeFixture {
    std::vector<std::unique_ptr<TDiatomh>> subs;
    TDiatomh section{nullptr, true};

    explicit CompositeFixture(std::vector<std::pair<int32_t, double>> roads = {{10, -10}, {20, 0}, {30, 12}})
    {
        int32_t order = 0;
        for (auto [road, x] : roads) {
            subs.push_back(std::make_unique<TDiatomh>(nullptr));
            subs.back()->DistFromMain = x;
            section.SubDiats->AddDiat(road, order + 1, subs.back().get(), order);
            ++order;
        }
    }
};

struct Seen {
    double x;
    int32_t road, left, right;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << "{x " << s.x << " road " << s.road << " L " << s.left << " R " << s.right << "}";
}

std::vector<Seen> List(const TObjectListOf<TSplitterItem>& list)
{
    std::vector<Seen> seen;
    for (const TSplitterItem* s : list)
        seen.push_back({s->x(), s->Roadid, s->RoadidL, s->RoadidR});
    return seen;
}

void AddTexEnd(TCurve& outline, double x, double y, int32_t road, int32_t fCode, bool mark)
{
    TSecPoint* p = outline.NewPoint(-1, spPoint, x, y, 0);
    p->Road = road;
    p->fCode = fCode;
    if (mark)
        p->DimSet |= DimFlagBit(dfTexEnd);
}

}  // namespace

TEST(DesignLineSplitters, NewSplitterTakesItsListsKindAndRoadsFromItsOwnRoad)
{
    CompositeFixture f;
    TSplitterItem* s = NewSplitter(f.section, 20, skBelowDesign, 4);
    ASSERT_EQ(f.section.BelowTexSplitter.Count(), 1);
    EXPECT_EQ(s->Kind, skBelowDesign);
    EXPECT_EQ(List(f.section.BelowTexSplitter), (std::vector<Seen>{{4, 20, 20, 30}}));
    // An unknown kind goes to the ground list.
    EXPECT_EQ(NewSplitter(f.section, 20, 7, -4)->Kind, skGround);
    EXPECT_EQ(List(f.section.FysSplitter), (std::vector<Seen>{{-4, 20, 10, 20}}));
}

TEST(DesignLineSplitters, SplittersAboveWithTheSameRoadsMergeAtTheirMean)
{
    // Two end marks right of road 20's axis: both splitters part roads 20
    // and 30 and become one at their mean; the outline's unmarked points
    // make none.
    CompositeFixture f;
    TCurve* outline = f.section.TexPer();
    AddTexEnd(*outline, -1, 0, 20, 2, false);
    AddTexEnd(*outline, 4, 0, 20, 2, true);
    AddTexEnd(*outline, 2, 0, 20, 2, true);
    AddTexEnd(*outline, 8, 0, 20, 2, false);
    f.section.SubDiats->OneTex = false;
    AddAboveTexSplitters(f.section);
    EXPECT_EQ(List(f.section.AboveTexSplitter), (std::vector<Seen>{{3, 20, 20, 30}}));
}

TEST(DesignLineSplitters, SplittersAboveDropOpenEndsAndTakeTheRoadOfTheWorkBeyond)
{
    CompositeFixture f;
    f.section.SubDiats->OneTex = false;
    TCurve* outline = f.section.TexPer();
    // Left of road 10's axis nothing lies beyond: dropped. A ground point
    // (family 3) marked before a design-line point (family 1) takes the
    // latter's road.
    AddTexEnd(*outline, -20, 0, 10, 1, true);
    AddTexEnd(*outline, -6, 0, 10, 3, true);
    AddTexEnd(*outline, -5, 0, 20, 1, false);
    AddTexEnd(*outline, 20, 0, 30, 1, true);
    AddTexEnd(*outline, 25, 0, 30, 1, false);
    AddAboveTexSplitters(f.section);
    EXPECT_EQ(List(f.section.AboveTexSplitter), (std::vector<Seen>{{-6, 20, 10, 20}}));
}

TEST(DesignLineSplitters, OneSharedDesignLineCopiesTheSplittersBelow)
{
    CompositeFixture f;
    NewSplitter(f.section, 30, skBelowDesign, 14);
    NewSplitter(f.section, 10, skBelowDesign, -12);
    NewSplitter(f.section, 99, skAboveDesign, 0);
    AddTexEnd(*f.section.TexPer(), 3, 0, 20, 1, true);
    AddAboveTexSplitters(f.section);
    EXPECT_EQ(List(f.section.AboveTexSplitter), (std::vector<Seen>{{-12, 10, -1, 10}, {14, 30, 30, -1}}));
}

TEST(DesignLineSplitters, GroundSplittersMoveOrAddSplittersAbove)
{
    CompositeFixture f;
    f.section.SubDiats->OneTex = false;
    TCurve* outline = f.section.TexPer();
    AddTexEnd(*outline, 3, 0, 20, 1, true);
    NewSplitter(f.section, 20, skGround, 5);    // same roads: the one above moves
    NewSplitter(f.section, 20, skGround, -4);   // no partner: a new one, roads by position
    AddAboveTexSplitters(f.section);
    EXPECT_EQ(List(f.section.AboveTexSplitter), (std::vector<Seen>{{-4, 20, 10, 20}, {5, 20, 20, 30}}));
}

TEST(DesignLineSplitters, BelowSplittersWithTheSameRoadsKeepTheCloserRoadsOrTheEarlierJoin)
{
    struct Case {
        const char* what;
        double distA, distB;
        std::vector<Seen> expected;
    };
    // The splitters at x 3 (road 20) and x 5 (road 30) both part roads 20
    // and 30 (their roads are set by hand, as a locked ground splitter's
    // would be).
    const std::vector<Case> cases = {
        {"closer road on the left: merged at the mean", 0, 10, {{4, 20, 20, 30}}},
        {"equal distances: both stay", 5, 5, {{3, 20, 20, 30}, {5, 30, 20, 30}}},
        // The left splitter's road lies farther out: the one of the later
        // sub-section in join order (road 30) goes.
        {"farther road on the left: the later join goes", 10, 0, {{3, 20, 20, 30}}},
    };
    for (const Case& c : cases) {
        CompositeFixture f({{20, c.distA}, {30, c.distB}});
        for (auto [road, x] : {std::pair{20, 3.0}, std::pair{30, 5.0}}) {
            auto* s = new TSplitterItem(&f.section);
            s->Kind = skBelowDesign;
            s->Roadid = road;
            s->_x = x;
            s->RoadidL = 20;
            s->RoadidR = 30;
            f.section.BelowTexSplitter.InsertLast(s);
        }
        FixBelowTexSplitters(f.section);
        EXPECT_EQ(List(f.section.BelowTexSplitter), c.expected) << c.what;
    }
}

TEST(DesignLineSplitters, BelowSplittersLoseTheirOpenEndsAndAlignWithTheGround)
{
    CompositeFixture f;
    NewSplitter(f.section, 30, skBelowDesign, 20);   // nothing right of road 30
    NewSplitter(f.section, 20, skBelowDesign, 4);
    NewSplitter(f.section, 10, skBelowDesign, -15);  // nothing left of road 10
    NewSplitter(f.section, 20, skGround, 6);
    FixBelowTexSplitters(f.section);
    EXPECT_EQ(List(f.section.BelowTexSplitter), (std::vector<Seen>{{6, 20, 20, 30}}));
    // Fewer than two: left alone.
    CompositeFixture g;
    NewSplitter(g.section, 10, skBelowDesign, -15);
    FixBelowTexSplitters(g.section);
    EXPECT_EQ(g.section.BelowTexSplitter.Count(), 1);
}
