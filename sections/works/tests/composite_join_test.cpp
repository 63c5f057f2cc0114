// A composite section rebuilt from the sections of the roads it joins.
#include "sections/works/composite_join.h"

#include "core/message_box.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_item.h"
#include "sections/section_index.h"
#include "sections/works/composite_send.h"
#include "sections/works/tests/works_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// A composite section of a set with a ground line and an old layer, joining
// road 5 (a layer, a ditch resting on it, a guide) and road 3 (a layer, 4 m
// right of the main axis).
struct JoinFixture : TWorksSection {
    // Made by the set. The two sub-sections are members instead, and the join list is given their
    // addresses, so a fixture must stay where it was built.
    TDiatomh* comp = nullptr;
    TDiatomh five{nullptr};
    TDiatomh three{nullptr};
    TCurve* layer5 = nullptr;
    TCurve* ditch5 = nullptr;
    std::map<int32_t, TWorkConversion> conv;
    JoinFixture()
    {
        // The set is made composite before the section is added, the order in which the last test
        // of these finds the new section composite.
        set.SetComposite(true);
        set.NewDiatByKmAA("200", 200, DiaMode::dmIndexed, comp);
        if (!comp->SubDiats)
            comp->SubDiats = std::make_unique<TDiatJoinOrder>();
        SetXY(comp->Fys(), {{-20, 0}, {20, 0}});
        SetXY(comp->NewCurveByEKS(5, 3, 3), {{-1, 1}, {1, 1}});
        // One locked and two unlocked splitters in two lists, so that a join can show which it
        // keeps.
        NewSplitter(*comp, 5, comp->FysSplitter, 2, -1)->Locked = true;
        NewSplitter(*comp, 5, comp->FysSplitter, 3, -1);
        NewSplitter(*comp, 5, comp->BelowTexSplitter, 3, -1);
        five.Setid(1);
        three.Setid(2);
        three.DistFromMain = 4;
        // The last argument is the place in the join order. Road 5 is added first, yet road 3
        // becomes record 0.
        comp->SubDiats->AddDiat(5, five.id(), &five, 5);
        comp->SubDiats->AddDiat(3, three.id(), &three, 3);
        // Ids apart from the copies' own.
        for (int i = 0; i < 6; ++i)
            five.NewCurve();
        layer5 = five.NewCurveByEKS(4, 3, 3);
        SetXY(layer5, {{-3, 5}, {3, 5}});
        ditch5 = five.NewCurveByEKS(7, 1, 1);
        SetXY(ditch5, {{-4, 5}, {-3, 4}});
        // The ditch names its layer by id. That id belongs to road 5's section, so a copy that
        // kept it would point at no curve or at a wrong one in the composite section.
        ditch5->SetSnapTo(1);
        ditch5->Setid2SnapTo(layer5->id);
        SetXY(five.NewCurveByEKS(27, 0, 0), {{-9, 0}, {9, 0}});
        SetXY(three.NewCurveByEKS(4, 3, 3), {{-2, 6}, {2, 6}});
        // The index is a road's work and the value the composite section's work. Road 5 keeps its
        // codes, road 3's 4 becomes 5, so the two layers stay apart although both are drawn with
        // 4. The length must exceed the highest code in use, here 27.
        TWorkConversion same(40);
        std::iota(same.begin(), same.end(), 0);
        conv[5] = same;
        TWorkConversion other = same;
        other[4] = 5;
        conv[3] = other;
    }
    TConversionLookup Lookup()
    {
        // Answers null for a road without a table, which the join takes as a reason to stop. The
        // pointer leads into conv, so the entry must not be erased while it is in use.
        return [this](int32_t road) -> const TWorkConversion* {
            auto it = conv.find(road);
            return it == conv.end() ? nullptr : &it->second;
        };
    }
    std::vector<TCurve*> Work(int32_t code) const
    {
        std::vector<TCurve*> r;
        for (TCurve* c : comp->Curves)
            if (c->eCode() == code)
                r.push_back(c);
        return r;
    }
};

}  // namespace

// The old layer also had work 5, so one curve of work 5 with road 3's points shows both that it
// was removed and that the new one came in.
TEST(CompositeJoin, CurvesOfEveryRoadAreTakenOverWithTheirWorksConverted)
{
    JoinFixture f;
    ASSERT_TRUE(SyncComp_AllCurves(*f.comp, f.Lookup()));
    // The ground stays; the old layer went; road 3's layer 4 became 5.
    EXPECT_EQ(TWorksSection::XY(*f.comp->Fys()), (TXY{{-20, 0}, {20, 0}}));
    ASSERT_EQ(f.Work(4).size(), 1u);
    ASSERT_EQ(f.Work(5).size(), 1u);
    EXPECT_EQ(f.Work(5)[0]->Road, 3);
    // Road 3's axis lies 4 to the right, so its offsets -2 and 2 become 2 and 6; the heights stay.
    EXPECT_EQ(TWorksSection::XY(*f.Work(5)[0]), (TXY{{2, 6}, {6, 6}}));
    EXPECT_EQ(f.Work(4)[0]->Road, 5);
    // Guides are never copied.
    EXPECT_TRUE(f.Work(27).empty());
    // The ditch rests on the copy of its layer.
    ASSERT_EQ(f.Work(7).size(), 1u);
    EXPECT_EQ(f.Work(7)[0]->id2SnapTo(), f.Work(4)[0]->id);
    EXPECT_NE(f.Work(4)[0]->id, f.layer5->id);
    // Only the locked ground splitter stays.
    ASSERT_EQ(f.comp->FysSplitter.Count(), 1);
    EXPECT_TRUE(f.comp->FysSplitter.GetItem(0)->Locked);
    EXPECT_EQ(f.comp->BelowTexSplitter.Count(), 0);
    EXPECT_TRUE(f.five.CompLocked);
    // The joined curves have replaced the computed state, so the section has to be computed again.
    EXPECT_FALSE(f.comp->CalcOk);
}

// One sub-section with this mark is enough to refuse the whole join. The value 3 is what a split
// with one design line for each road leaves behind. The check comes before any removal, so the
// curves and both ground splitters are still there.
TEST(CompositeJoin, SubSectionsFromASplitAreNotJoined)
{
    JoinFixture f;
    f.three.MeTypikh = 3;
    const int32_t before = f.comp->Curves.Count();
    EXPECT_FALSE(SyncComp_AllCurves(*f.comp, f.Lookup()));
    EXPECT_EQ(f.comp->Curves.Count(), before);
    EXPECT_EQ(f.comp->FysSplitter.Count(), 2);
    EXPECT_TRUE(f.HasText("Η σύνθεση των διατομών δεν μπορεί να γίνει γιατί οι επιμέρους διατομές έχουν "
                          "προκύψει από διάσπαση σύνθετης."));
}

TEST(CompositeJoin, MissingConversionChangesNothing)
{
    TBoxes boxes;
    JoinFixture f;
    // Road 3 comes first in the join order but road 5 must stay unlocked as well: the tables of
    // all valid roads are looked up before the first change is made.
    f.conv.erase(3);
    const int32_t before = f.comp->Curves.Count();
    EXPECT_FALSE(SyncComp_AllCurves(*f.comp, f.Lookup()));
    EXPECT_EQ(f.comp->Curves.Count(), before);
    EXPECT_EQ(f.comp->FysSplitter.Count(), 2);
    EXPECT_FALSE(f.five.CompLocked);
    ASSERT_EQ(boxes.texts.size(), 1u);
    // An invalid road needs none.
    const_cast<TDiatJoinOrderItem*>(f.comp->SubDiats->DiatRec(0))->Valid = false;
    EXPECT_EQ(f.comp->SubDiats->DiatRec(0)->RoadId, 3);
    EXPECT_TRUE(SyncComp_AllCurves(*f.comp, f.Lookup()));
    EXPECT_TRUE(f.Work(5).empty());
}

// Two tables are needed because works and columns are numbered apart: the 4 of a curve or an area
// goes through the first, the 2 of a column through the second. The points carry a work of their
// own, which has to change together with their curve's.
TEST(CompositeJoin, ConvertErgasiesConvertsCurvesAreasAndColumns)
{
    TWorksSection f;
    TCurve* c = f.Curve(4, {{0, 0}, {1, 0}});
    f.dia->NewEmbado(ekComputed)->SeteCode(4);
    auto* col = new TCalcedSthlh;
    col->sCode = 2;
    f.dia->CalcedSthles.Add(col);
    TWorkConversion e(10), s(10);
    std::iota(e.begin(), e.end(), 0);
    std::iota(s.begin(), s.end(), 0);
    e[4] = 6;
    s[2] = 7;
    ConvertErgasies(*f.dia, e, s);
    EXPECT_EQ(c->eCode(), 6);
    EXPECT_EQ(c->Point(0).eCode, 6);
    EXPECT_EQ(f.dia->Embada.GetItem(0)->eCode(), 6);
    EXPECT_EQ(col->sCode, 7);
}

TEST(CompositeDesign, DesignOutlineIsCutIntoOneDesignCurvePerStretch)
{
    JoinFixture f;
    TCurve* tp = f.comp->TexPer();
    TWorksSection::SetXY(tp, {{-20, 0}, {-10, 2}, {-5, 2}, {0, 0}, {5, 2}, {8, 2}, {10, 2}, {20, 0}});
    // Points of family 1 form the design stretches and the zeros part them: indexes 1 to 2 for
    // road 5, and 4 to 6, where the last point belongs to road 5 and the others to road 3.
    const int32_t fam[] = {0, 1, 1, 0, 1, 1, 1, 0};
    const int32_t road[] = {0, 5, 5, 0, 3, 3, 5, 0};
    for (int32_t i = 0; i < tp->Count(); ++i) {
        tp->Point(i).fCode = fam[i];
        tp->Point(i).Road = road[i];
    }
    // Road 5's design line lies far above: it cannot be shaped in and stays.
    TCurve* high = f.comp->NewCurveByEKS(2, 3, 3);
    high->fCode = 1;
    high->Road = 5;
    TWorksSection::SetXY(high, {{-3, 50}, {3, 50}});
    JoinStepseis(*f.comp);
    std::vector<TCurve*> made;
    for (TCurve* c : f.comp->Curves)
        if (c->eCode() == 2 && c != high && c->Count() > 0)
            made.push_back(c);
    ASSERT_EQ(made.size(), 2u);
    // A made curve starts at the point just before its stretch, here (-20,0), and ends at the
    // stretch's last point; the point after it is not taken.
    EXPECT_EQ(TWorksSection::XY(*made[0]), (TXY{{-20, 0}, {-10, 2}, {-5, 2}}));
    EXPECT_EQ(made[0]->Road, 5);
    EXPECT_FALSE(made[0]->isCompCurve);
    EXPECT_EQ(TWorksSection::XY(*made[1]), (TXY{{0, 0}, {5, 2}, {8, 2}, {10, 2}}));
    EXPECT_EQ(made[1]->Road, 3);
    // The stretch mixes points of roads 3 and 5, which marks the curve as a joined one. The first
    // curve has points of one road only and is not marked.
    EXPECT_TRUE(made[1]->isCompCurve);
    EXPECT_FALSE(made[1]->isMainStrosi);
}

// The sides are measured from the road's axis at 4 and not from 0: offset 3 gives side 1 for left,
// 4 itself gives 3, and 5 gives 2 for right. The wall between 6 and 7 lies wholly to the right and
// gets 2.
TEST(CompositeDesign, WallSidesFollowTheRoadsAxis)
{
    JoinFixture f;
    TCurve* w = f.comp->NewCurveByEKS(11, 0, 0);
    TWorksSection::SetXY(w, {{6, 0}, {6, 3}, {7, 3}, {7, 0}});
    TCurve tp(f.comp);
    tp.NewPoint(-1, spPoint, 3, 0, 0)->fCode = 12;
    tp.NewPoint(-1, spPoint, 4, 0, 0)->fCode = 12;
    tp.NewPoint(-1, spPoint, 5, 0, 0)->fCode = 12;
    // Road 3's axis lies at 4 in the composite section.
    CompFixToixiaInTexPer(*f.comp, tp, 3);
    EXPECT_EQ(tp.Point(0).Side, 1);
    EXPECT_EQ(tp.Point(1).Side, 3);
    EXPECT_EQ(tp.Point(2).Side, 2);
    EXPECT_EQ(w->Side(), 2);
}

#include "sections/project/sec_project_model.h"

TEST(CompositeJoin, JoinCommandRebuildsEveryCompositeSectionOfTheSet)
{
    TSecProjectModel set(nullptr);
    set.SetComposite(true);
    TDiatomh* comp = nullptr;
    ASSERT_TRUE(set.NewDiatByKmAA("10", 10, DiaMode::dmIndexed, comp));
    ASSERT_TRUE(comp->Composite);
    if (!comp->SubDiats)
        comp->SubDiats = std::make_unique<TDiatJoinOrder>();
    TDiatomh sub(nullptr);
    sub.Setid(3);
    comp->SubDiats->AddDiat(8, sub.id(), &sub, 8);
    TWorksSection::SetXY(sub.NewCurveByEKS(4, 3, 3), {{0, 0}, {1, 0}});
    TWorkConversion same(40);
    std::iota(same.begin(), same.end(), 0);
    EXPECT_TRUE(Comp_JoinDiatsInComposite(set, [&](int32_t road) { return road == 8 ? &same : nullptr; }));
    EXPECT_EQ(comp->CurveByEKSCount(4, 0, 0), 1);
    TSecProjectModel plain(nullptr);
    // The lookup answers for any road here, so the false comes from the set, which is not
    // composite and holds no section.
    EXPECT_FALSE(Comp_JoinDiatsInComposite(plain, [&](int32_t) { return &same; }));
}
