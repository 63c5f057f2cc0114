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

struct Boxes {
    std::vector<std::string> texts;
    TMessageBoxHandler old;
    Boxes()
    {
        old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            texts.push_back(r.Text);
            return int(mrOk);
        });
    }
    ~Boxes() { SetMessageBoxHandler(old); }
};

// A composite section of a set with a ground line and an old layer, joining
// road 5 (a layer, a ditch resting on it, a guide) and road 3 (a layer, 4 m
// right of the main axis).
struct JoinFixture : TWorksSection {
    TDiatomh* comp = nullptr;
    TDiatomh five{nullptr};
    TDiatomh three{nullptr};
    TCurve* layer5 = nullptr;
    TCurve* ditch5 = nullptr;
    std::map<int32_t, TWorkConversion> conv;
    JoinFixture()
    {
        set.SetComposite(true);
        set.NewDiatByKmAA("200", 200, DiaMode::dmIndexed, comp);
        if (!comp->SubDiats)
            comp->SubDiats = std::make_unique<TDiatJoinOrder>();
        SetXY(comp->Fys(), {{-20, 0}, {20, 0}});
        SetXY(comp->NewCurveByEKS(5, 3, 3), {{-1, 1}, {1, 1}});
        NewSplitter(*comp, 5, comp->FysSplitter, 2, -1)->Locked = true;
        NewSplitter(*comp, 5, comp->FysSplitter, 3, -1);
        NewSplitter(*comp, 5, comp->BelowTexSplitter, 3, -1);
        five.Setid(1);
        three.Setid(2);
        three.DistFromMain = 4;
        comp->SubDiats->AddDiat(5, five.id(), &five, 5);
        comp->SubDiats->AddDiat(3, three.id(), &three, 3);
        // Ids apart from the copies' own.
        for (int i = 0; i < 6; ++i)
            five.NewCurve();
        layer5 = five.NewCurveByEKS(4, 3, 3);
        SetXY(layer5, {{-3, 5}, {3, 5}});
        ditch5 = five.NewCurveByEKS(7, 1, 1);
        SetXY(ditch5, {{-4, 5}, {-3, 4}});
        ditch5->SetSnapTo(1);
        ditch5->Setid2SnapTo(layer5->id);
        SetXY(five.NewCurveByEKS(27, 0, 0), {{-9, 0}, {9, 0}});
        SetXY(three.NewCurveByEKS(4, 3, 3), {{-2, 6}, {2, 6}});
        TWorkConversion same(40);
        std::iota(same.begin(), same.end(), 0);
        conv[5] = same;
        TWorkConversion other = same;
        other[4] = 5;
        conv[3] = other;
    }
    TConversionLookup Lookup()
    {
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

TEST(CompositeJoin, CurvesOfEveryRoadAreTakenOverWithTheirWorksConverted)
{
    JoinFixture f;
    ASSERT_TRUE(SyncComp_AllCurves(*f.comp, f.Lookup()));
    // The ground stays; the old layer went; road 3's layer 4 became 5.
    EXPECT_EQ(TWorksSection::XY(*f.comp->Fys()), (TXY{{-20, 0}, {20, 0}}));
    ASSERT_EQ(f.Work(4).size(), 1u);
    ASSERT_EQ(f.Work(5).size(), 1u);
    EXPECT_EQ(f.Work(5)[0]->Road, 3);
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
    EXPECT_FALSE(f.comp->CalcOk);
}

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
    Boxes boxes;
    JoinFixture f;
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
