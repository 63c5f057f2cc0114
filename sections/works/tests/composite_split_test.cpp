// A composite section handed back to the sections of its roads.
#include "sections/works/composite_split.h"

#include "core/message_box.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_item.h"
#include "sections/section_index.h"
#include "sections/works/composite_send.h"
#include "sections/works/tests/works_fixture.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// A composite section over a level ground at 0 whose one design line (of
// road 5's points) rises to 5 between -10 and 10, split below the design
// line at 0 between road 5 on the left and road 3 (4 m right) on the
// right.
struct SplitFixture : TWorksSection {
    TDiatomh* comp = nullptr;
    TDiatomh five{nullptr};
    TDiatomh three{nullptr};
    SplitFixture()
    {
        set.SetComposite(true);
        set.NewDiatByKmAA("200", 200, DiaMode::dmIndexed, comp);
        if (!comp->SubDiats)
            comp->SubDiats = std::make_unique<TDiatJoinOrder>();
        five.Setid(1);
        five.SetName("Road 5");
        three.Setid(2);
        three.SetName("Road 3");
        three.DistFromMain = 4;
        comp->SubDiats->AddDiat(5, five.id(), &five, 5);
        comp->SubDiats->AddDiat(3, three.id(), &three, 3);
        // One design line serves both roads, so a split has to cut it at the splitters. The tests
        // that need the other path switch this off.
        comp->SubDiats->OneTex = true;
        SetXY(comp->Fys(), {{-30, 0}, {30, 0}});
        SetXY(comp->FysPer(), {{-30, 0}, {30, 0}});
        TCurve* design = comp->NewCurveByEKS(2, 3, 0);
        design->fCode = 1;
        SetXY(design, {{-20, 0}, {-10, 5}, {10, 5}, {20, 0}});
        // All points name road 5, also those right of the splitter, so a right part with road 3 on
        // its points shows that the splitter decides and not the points.
        for (TSecPoint* p : design->PList)
            p->Road = 5;
        TSplitterItem* s = NewSplitter(*comp, 5, comp->BelowTexSplitter, 0, -1);
        // The two sides of the cut: what lies left of offset 0 goes to road 5, the rest to road 3.
        s->RoadidL = 5;
        s->RoadidR = 3;
        TCurve* guide = comp->NewCurveByEKS(27, 0, 0);
        SetXY(guide, {{-5, 1}, {5, 1}});
        // A guide and a layer that road 3 already has: the split must leave the first alone and
        // remove the second.
        SetXY(three.NewCurveByEKS(27, 0, 0), {{-1, 1}, {1, 1}});
        SetXY(three.NewCurveByEKS(4, 3, 3), {{-1, 6}, {1, 6}});
    }
};

// Tells whether a point carries the flag for an end of the design line.
bool HasTexEnd(const TSecPoint& p) { return DimSetHas(p.DimSet, dfTexEnd); }

}  // namespace

TEST(CompositeSplit, OneDesignLineIsCutAtTheSplittersWithStubsTowardsTheGround)
{
    SplitFixture f;
    std::vector<std::string> failed;
    ASSERT_TRUE(SplitComp_AllCurves(*f.comp, f.closing, failed));
    EXPECT_TRUE(failed.empty());
    const TCurve* left = f.five.Tex();
    // The line is cut at 0 at height 5 and goes on 100 straight down, to -95, so that it is sure
    // to cross the ground there. The end flag sits on the foot of this stub and not on the cut
    // point.
    EXPECT_EQ(TWorksSection::XY(*left), (TXY{{-20, 0}, {-10, 5}, {0, 5}, {0, -95}}));
    EXPECT_TRUE(HasTexEnd(left->Point(0)));
    EXPECT_FALSE(HasTexEnd(left->Point(2)));
    EXPECT_TRUE(HasTexEnd(left->Point(3)));
    // Road 3 in its own offsets, 4 m to the right.
    const TCurve* right = f.three.Tex();
    // Offsets are 4 less than in the composite section: 0, 10 and 20 become -4, 6 and 16. The stub
    // comes first, as the cut is now the line's left end.
    EXPECT_EQ(TWorksSection::XY(*right), (TXY{{-4, -95}, {-4, 5}, {6, 5}, {16, 0}}));
    EXPECT_TRUE(HasTexEnd(right->Point(0)));
    EXPECT_TRUE(HasTexEnd(right->Point(3)));
    for (const TSecPoint* p : right->PList)
        EXPECT_EQ(p->Road, 3);
    // Both computed; the guides stay as they were and go nowhere; the old
    // layer of road 3 went.
    // In join order: road 3 (order 3) first.
    EXPECT_EQ(f.closing.Computed, (std::vector<TDiatomh*>{&f.three, &f.five}));
    EXPECT_EQ(f.five.CurveByEKSCount(27, 0, 0), 0);
    ASSERT_EQ(f.three.CurveByEKSCount(27, 0, 0), 1);
    int32_t at = -1;
    EXPECT_EQ(TWorksSection::XY(*f.three.CurveByEKS(0, at, 27, 0, 0)), (TXY{{-1, 1}, {1, 1}}));
    EXPECT_EQ(f.three.CurveByEKSCount(4, 0, 0), 0);
    EXPECT_TRUE(f.three.CompLocked);
    EXPECT_EQ(f.three.MeTypikh, 0);
}

// The same set is split twice, the second time with a closing that cannot compute a section. The
// text then drops the word for success and names both sections, in join order.
TEST(CompositeSplit, SubSectionsThatCouldNotBeComputedAreNamed)
{
    TBoxes boxes;
    SplitFixture f;
    Comp_SplitDiatsFromComposite(f.set, f.closing);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("Η ενημέρωση έγινε κανονικά."), std::string::npos);
    f.closing.ComputeAnswer = false;
    Comp_SplitDiatsFromComposite(f.set, f.closing);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1].find("κανονικά"), std::string::npos);
    EXPECT_NE(boxes.texts[1].find("Road 3, Road 5"), std::string::npos);
}

TEST(CompositeSplit, OneLinePerRoadHandsBackEachRoadsCurvesAndTheOutline)
{
    SplitFixture f;
    // With a line for each road nothing is cut at the splitter: a curve goes whole to the section
    // of its own road, even where it crosses offset 0 as this layer does.
    f.comp->SubDiats->OneTex = false;
    TCurve* layer = f.comp->NewCurveByEKS(4, 3, 3);
    TWorksSection::SetXY(layer, {{-2, 4.9}, {6, 4.9}});
    layer->Road = 3;
    TEmbado* area = f.comp->NewEmbado(ekComputed);
    area->SeteCode(4);
    area->CurveId = layer->id;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{-2, 4.9}, {6, 4.9}, {6, 4.5}, {-2, 4.5}, {-2, 4.9}})
        area->NewPoint(-1, spPoint, x, y, 0);
    // The area is 8 by 0.4, stored negative on purpose; the sub-section must receive it as a
    // positive 3.2.
    area->SetEmbado(-3.2);
    TWorksSection::SetXY(f.comp->TexPer(), {{-30, 0}, {-20, 0}, {-10, 5}, {10, 5}, {20, 0}, {30, 0}});
    f.comp->TexPer()->Point(2).fCode = 1;
    f.comp->TexPer()->Point(3).fCode = 1;
    std::vector<std::string> failed;
    EXPECT_TRUE(SplitComp_AllCurves(*f.comp, f.closing, failed));
    // The curves and areas come over already computed, so the sub-sections are not computed again.
    // Only their columns are, once for each of the two.
    EXPECT_TRUE(f.closing.Computed.empty());
    EXPECT_EQ(f.closing.Columns, 2);
    EXPECT_EQ(f.three.MeTypikh, 3);
    EXPECT_TRUE(f.three.CalcOk);
    // The layer of road 3 only into road 3's section, with its area.
    EXPECT_EQ(f.five.CurveByEKSCount(4, 0, 0), 0);
    ASSERT_EQ(f.three.CurveByEKSCount(4, 0, 0), 1);
    int32_t at = -1;
    EXPECT_EQ(TWorksSection::XY(*f.three.CurveByEKS(0, at, 4, 0, 0)), (TXY{{-6, 4.9}, {2, 4.9}}));
    ASSERT_EQ(f.three.Embada.Count(), 1);
    EXPECT_EQ(f.three.Embada.GetItem(0)->Embado(), 3.2);
    // The copied layer keeps its id on this path, so the area still finds its curve.
    EXPECT_EQ(f.three.Embada.GetItem(0)->CurveId, layer->id);
    // The design outline in each section's offsets with its edge points
    // marked.
    const TCurve* tp = f.three.TexPer();
    ASSERT_EQ(tp->Count(), 6);
    EXPECT_EQ(tp->GetX(0), -34);
    // Points 2 and 3 are the first and the last of the design stretch, marked by their family; the
    // ground points around them get no such check.
    EXPECT_TRUE(HasTexEnd(tp->Point(2)));
    EXPECT_TRUE(HasTexEnd(tp->Point(3)));
    // The sides follow the road's own axis: the outline runs from -34 to 26 in road 3's offsets,
    // side 1 on the left and 2 on the right.
    EXPECT_EQ(tp->Point(0).Side, 1);
    EXPECT_EQ(tp->Point(5).Side, 2);
}

TEST(CompositeSplit, LayerLeftWithOnlyItsStubOnASplitterIsDeleted)
{
    SplitFixture f;
    // The fixture's splitter lies in the list for the design line; a layer is cut by the splitters
    // of this other list, so it needs one of its own.
    TSplitterItem* s = NewSplitter(*f.comp, 5, f.comp->AboveTexSplitter, 0, -1);
    s->RoadidL = 5;
    s->RoadidR = 3;
    TCurve* layer = f.comp->NewCurveByEKS(4, 3, 3);
    TWorksSection::SetXY(layer, {{-5, 4.9}, {0, 4.9}});
    for (TSecPoint* p : layer->PList)
        p->Road = 5;
    std::vector<std::string> failed;
    EXPECT_TRUE(SplitComp_AllCurves(*f.comp, f.closing, failed));
    // The layer ends exactly at 0, so the right part would be a single point and its stub. Such a
    // rest covers nothing and must not become a curve of road 3.
    EXPECT_EQ(f.three.CurveByEKSCount(4, 0, 0), 0);
    ASSERT_EQ(f.five.CurveByEKSCount(4, 0, 0), 1);
    int32_t at = -1;
    // Its end on the splitter gets a stub 1 m down.
    const TXY got = TWorksSection::XY(*f.five.CurveByEKS(0, at, 4, 0, 0));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], (std::pair<double, double>{0, 4.9}));
    EXPECT_EQ(got[2].first, 0);
    EXPECT_NEAR(got[2].second, 3.9, 1e-9);
}

// A layer marked as joined belongs to more than one road, so it is cut at the splitter even with a
// line for each road. The rectangle is 8 wide and 1 high, and each half keeps 4.
TEST(CompositeSplit, JoinedLayerIsCutWithItsAreaAtTheSplitter)
{
    SplitFixture f;
    f.comp->SubDiats->OneTex = false;
    TSplitterItem* s = NewSplitter(*f.comp, 5, f.comp->AboveTexSplitter, 0, -1);
    s->RoadidL = 5;
    s->RoadidR = 3;
    TCurve* layer = f.comp->NewCurveByEKS(4, 3, 3);
    TWorksSection::SetXY(layer, {{-4, 5}, {4, 5}, {4, 4}, {-4, 4}, {-4, 5}});
    layer->isCompCurve = true;
    // The area must exist before the split, since what is checked is how it is cut along with its
    // curve.
    ASSERT_NE(layer->CreateEmbado(false), nullptr);
    std::vector<std::string> failed;
    EXPECT_TRUE(SplitComp_AllCurves(*f.comp, f.closing, failed));
    // Road 5 keeps the part left of 0, road 3 the right part, each with
    // its area of 4.
    ASSERT_EQ(f.five.Embada.Count(), 1);
    EXPECT_NEAR(f.five.Embada.GetItem(0)->Embado(), 4, 1e-9);
    ASSERT_EQ(f.three.Embada.Count(), 1);
    EXPECT_NEAR(f.three.Embada.GetItem(0)->Embado(), 4, 1e-9);
    ASSERT_EQ(f.five.CurveByEKSCount(4, 0, 0), 1);
    int32_t at = -1;
    const TCurve* c = f.five.CurveByEKS(0, at, 4, 0, 0);
    // The area has to name the new curve of this section, not the one it was cut from.
    EXPECT_EQ(f.five.Embada.GetItem(0)->CurveId, c->id);
    for (const TSecPoint* p : c->PList)
        EXPECT_LE(p->X(), 1e-9);
}

TEST(CompositeSplit, TopsoilIsCutToTheRoadAndClosedOnTheGround)
{
    SplitFixture f;
    TCurve* fyt = f.comp->NewCurveByEKS(3, 3, 3);
    TWorksSection::SetXY(fyt, {{-20, 0}, {-15, 0}, {-15, -0.3}, {15, -0.3}, {15, 0}, {20, 0}});
    for (TSecPoint* p : fyt->PList)
        p->Road = 5;
    std::vector<std::string> failed;
    EXPECT_TRUE(SplitComp_AllCurves(*f.comp, f.closing, failed));
    ASSERT_EQ(f.five.CurveByEKSCount(3, 0, 0), 1);
    int32_t at = -1;
    const TCurve* c = f.five.CurveByEKS(0, at, 3, 0, 0);
    // The stretch left of the splitter, a step back up to the ground at
    // the cut, the bare ground at the start dropped.
    EXPECT_EQ(TWorksSection::XY(*c), (TXY{{-15, 0}, {-15, -0.3}, {0, -0.3}, {0, 0}}));
    std::vector<int32_t> flags;
    for (const TSecPoint* p : c->PList) {
        flags.push_back(p->FytFlag);
        EXPECT_EQ(p->eId, c->id);
    }
    // Both ground points have flag 1, the foot of the left step 4 and the foot of the right step
    // 2. The added closing point needs its flag as much as the copied ones.
    EXPECT_EQ(flags, (std::vector<int32_t>{1, 4, 2, 1}));
}
