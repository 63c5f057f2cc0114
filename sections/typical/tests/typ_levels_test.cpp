// Levels added below a level and levels deleted: references follow the
// copy, and a deletion keeps every computed position.
#include "sections/typical/typ_typikh.h"

#include "sections/typical/tests/typ_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using namespace vialtro::test;

namespace {

struct TSetStandIn : public TCloneable, public TTypikhOwner {
    std::unique_ptr<TErgasies> Works = std::make_unique<TErgasies>();
    TSetStandIn() { Works->Defaults(); }
    TErgasies* TypErgasies() const override { return Works.get(); }
    std::string TypDescriptor() const override { return "S"; }
};

void RefTo(TTypPointRec& rec, int32_t& flag, const TTypPoint* p)
{
    flag = 1;
    SetTypPointRef(p, rec);
}

// Two levels: level 0 a layer of work 22 whose second point is offset from
// its first; level 1 the formation, its point below the layer's second
// point.
TTypOdostrosia& TwoLevels(TTypikh& t, int32_t topWork)
{
    TTypOdostrosia& o = t.NewOdostrosia(-1, "Οδός");
    TTypModule* layer = o.NewLevel(-1)->NewModule(-1);
    layer->eCode = topWork;
    layer->NewPoint(-1);
    TTypPoint* p1 = layer->NewPoint(-1);
    RefTo(p1->DxPointRec, p1->DxF, layer->Point(0));
    TTypModule* formation = o.NewLevel(-1)->NewModule(-1);
    formation->eCode = 2;
    TTypPoint* q = formation->NewPoint(-1);
    RefTo(q->DyPointRec, q->DyF, p1);
    q->Dy = 0.1;
    return o;
}

}  // namespace

TEST(TypLevels, NewLevelBelowCopiesTheLevelAndCarriesTheOneBelow)
{
    TSetStandIn set;
    TTypikh t(&set);
    TTypOdostrosia& o = TwoLevels(t, 22);
    o.Level(0)->Paxos = 0.05;
    t.NewLevelAfterIndex(0);
    ASSERT_EQ(o.Levels.Count(), 3);
    TTypModule* copy = o.Level(1)->Module(0);
    EXPECT_EQ(copy->eCode, 22);
    EXPECT_EQ(copy->Point(1)->DxPoint(), copy->Point(0));
    const TTypPoint* q = o.Level(2)->Module(0)->Point(0);
    EXPECT_EQ(q->DyPoint(), copy->Point(1));
    const TTypPoint& axis = *o.Level(1)->LevelAxisPnt;
    EXPECT_EQ(axis.Kind, 0);
    EXPECT_EQ(axis.DyPoint(), o.Level(0)->LevelAxisPnt.get());
    EXPECT_EQ(axis.Dy, 0.05);
    EXPECT_EQ(o.Level(0)->Module(0)->eCode, 22);
    EXPECT_EQ(o.Level(0)->Paxos, 0.05);
    EXPECT_EQ(o.Level(2)->Module(0)->eCode, 2);
}

TEST(TypLevels, NewLevelBelowTheFormationTurnsItIntoALayer)
{
    TSetStandIn set;
    TTypikh t(&set);
    TTypOdostrosia& o = t.NewOdostrosia(-1, "Οδός");
    o.NewLevel(-1)->NewModule(-1)->eCode = 2;
    o.Level(0)->Paxos = 0.5;
    t.NewLevelAfterIndex(0);
    const TErgasiaItem* layer = set.Works->ErgasiaByFamily(6, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(o.Level(0)->Module(0)->eCode, layer->eCode());
    EXPECT_EQ(o.Level(0)->Module(0)->fCode, 6);
    EXPECT_EQ(o.Level(0)->Paxos, 0.2);
    EXPECT_EQ(o.Level(1)->Module(0)->eCode, 2);
    EXPECT_EQ(o.Level(1)->LevelAxisPnt->Dy, 0.2);
}

TEST(TypLevels, DeletingTheMiddleLevelKeepsEveryComputedPosition)
{
    TTypikh t;
    TTypOdostrosia& o = t.NewOdostrosia(-1, "Οδός");  // left: offsets grow to the left
    for (int32_t i = 0; i < 3; ++i) {
        TTypLevel* l = o.NewLevel(-1);
        l->Paxos = 0.1 * (i + 1);
        l->NewModule(-1);
    }
    TTypPoint* Q = o.Level(1)->Module(0)->NewPoint(-1);
    Q->X = -4;
    Q->Y = -0.3;
    TTypPoint& A2 = *o.Level(2)->LevelAxisPnt;
    A2.X = 0;
    A2.Y = -0.5;
    TTypModule* m = o.Level(2)->Module(0);
    TTypPoint* P0 = m->NewPoint(-1);
    RefTo(P0->DxPointRec, P0->DxF, Q);
    RefTo(P0->DyPointRec, P0->DyF, Q);
    P0->Dx = 1;
    P0->Dy = 0.2;
    P0->X = -5;
    P0->Y = -0.5;
    TTypPoint* P1 = m->NewPoint(-1);
    P1->Kind = 1;
    RefTo(P1->DxPointRec, P1->DxF, Q);
    RefTo(P1->KlishPointRec, P1->KlishF, Q);
    P1->Dx = 2;
    P1->X = -6;
    P1->Y = -0.6;
    t.DelLevelForAllOdos(1);
    ASSERT_EQ(o.Levels.Count(), 2);
    EXPECT_EQ(o.Level(1), A2.Owner);
    EXPECT_EQ(A2.Dy, 0.1);
    // Computed again from the new references, the points stand where they
    // stood: X = Xref + s Dx, Y = Yref - Dy, a slope falls from the point
    // before.
    const double s = -1;
    ASSERT_EQ(P0->DxPoint(), &A2);
    ASSERT_EQ(P0->DyPoint(), &A2);
    EXPECT_DOUBLE_EQ(A2.X + s * P0->Dx, -5);
    EXPECT_DOUBLE_EQ(A2.Y - P0->Dy, -0.5);
    ASSERT_EQ(P1->DxPoint(), P0);
    EXPECT_EQ(P1->KlishF, 0);
    EXPECT_DOUBLE_EQ(P0->X + s * P1->Dx, -6);
    EXPECT_NEAR(P0->Y - P1->Klish / 100 * std::fabs(P1->X - P0->X), -0.6, 1e-12);
    // Level 0 is never deleted.
    t.DelLevelForAllOdos(0);
    EXPECT_EQ(o.Levels.Count(), 2);
}
