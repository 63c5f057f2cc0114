// Mirrored and duplicated carriageways: references mapped into the target,
// side-coded diagram codes, ids kept, and the lining.
#include "sections/typical/typ_odostrosia.h"

#include "sections/typical/tests/typ_test_support.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

TTypPointRec Rec(int32_t o, int32_t l, int32_t m, int32_t p) { return TTypPointRec{{o, l, m}, p}; }

// Left carriageway 1 of levels with ids 1 and 3 (level 2 deleted), each of
// one module of two points; the second point of the top module is offset
// from the first. Right carriageway 2 is empty.
struct TFixture {
    TTypikhStandIn typ;
    TTypOdostrosia* left;
    TTypOdostrosia* right;
    TFixture() : left(&typ.NewOdostrosia(1, 1)), right(&typ.NewOdostrosia(2, 2))
    {
        for (int32_t id : {1, 2, 3}) {
            TTypLevel* lvl = left->NewLevel(-1);
            lvl->Paxos = 0.1 * id;
            TTypModule* m = lvl->NewModule(-1);
            m->eCode = 20 + id;
            m->NewPoint(-1)->Dx = 1;
            TTypPoint* p = m->NewPoint(-1);
            p->DxF = 1;
            SetTypPointRef(m->Point(0), p->DxPointRec);
        }
        left->Levels.Remove(left->Level(1));
        TTypPoint* lower = left->Level(1)->Module(0)->Point(0);
        lower->DyF = 1;
        SetTypPointRef(left->Level(0)->LevelAxisPnt.get(), lower->DyPointRec);
    }
};

}  // namespace

TEST(TypMirror, ReferencesMapIntoTheTargetAndLevelIdsStay)
{
    TFixture f;
    f.left->Ependysh->Ref = Rec(1, 3, 1, 2);
    f.left->AutoZAK = true;
    f.left->AutoZAKPntRec = Rec(1, 1, 1, 2);
    f.right->Name = "Δεξιά";
    f.left->MirrorTo(*f.right);
    ASSERT_EQ(f.right->Levels.Count(), 2);
    EXPECT_EQ(f.right->Level(0)->id, 1);
    EXPECT_EQ(f.right->Level(1)->id, 3);
    EXPECT_EQ(f.right->Level(1)->LevelAxis(), f.right->Level(1)->LevelAxisPnt.get());
    EXPECT_EQ(f.right->Level(0)->LevelAxis(), f.right->Level(0)->LevelAxisPnt.get());
    TTypModule* top = f.right->Level(0)->Module(0);
    EXPECT_EQ(top->Point(1)->DxPoint(), top->Point(0));
    EXPECT_EQ(top->eCode, 21);
    EXPECT_EQ(f.right->Level(1)->Module(0)->Point(0)->DyPoint(), f.right->Level(0)->LevelAxisPnt.get());
    EXPECT_TRUE(f.right->Ependysh->Ref.OdoId == 2 && f.right->Ependysh->Ref.PntId == 2);
    EXPECT_TRUE(SameTypPointRec(f.right->AutoZAKPntRec, Rec(2, 1, 1, 2)));
    EXPECT_EQ(f.right->Name, "Δεξιά");
    EXPECT_EQ(f.right->Side, 2);
    EXPECT_EQ(f.right->NewLevel(-1)->id, 4);
}

TEST(TypMirror, SideCodedDiagramCodesChangeSignOnlyForAPlainDiagram)
{
    struct TCase {
        int32_t flag, code, mirrored;
    } cases[] = {{2, -4, 4}, {3, -4, -4}, {2, 120, 120}, {0, -4, -4}};
    for (const TCase& c : cases) {
        TFixture f;
        TTypPoint* p = f.left->Level(0)->Module(0)->Point(1);
        p->Kind = 1;
        p->KlishF = c.flag;
        p->KlishCalcCode = c.code;
        f.left->MirrorTo(*f.right);
        EXPECT_EQ(f.right->Level(0)->Module(0)->Point(1)->KlishCalcCode, c.mirrored) << c.flag << " " << c.code;
    }
    // Onto a carriageway of the same side nothing changes sign.
    TFixture f;
    TTypOdostrosia& same = f.typ.NewOdostrosia(3, 1);
    TTypPoint* p = f.left->Level(0)->Module(0)->Point(1);
    p->Kind = 1;
    p->KlishF = 2;
    p->KlishCalcCode = -4;
    f.left->MirrorTo(same);
    EXPECT_EQ(same.Level(0)->Module(0)->Point(1)->KlishCalcCode, -4);
}

TEST(TypMirror, LiningFromALevelAxisIsNotValid)
{
    TFixture f;
    f.left->Ependysh->Valid = true;
    f.left->Ependysh->Ref = Rec(1, 1, -1, 0);
    f.left->MirrorTo(*f.right);
    EXPECT_FALSE(f.right->Ependysh->Valid);
    f.left->Ependysh->Ref = Rec(1, 1, 1, 1);
    f.left->MirrorTo(*f.right);
    EXPECT_TRUE(f.right->Ependysh->Valid);
    EXPECT_EQ(f.right->Ependysh->Ref.OdoId, 2);
}

TEST(TypDuplicate, ReferencesChangeOnlyTheirCarriageway)
{
    TTypikhStandIn typ;
    TTypOdostrosia& src = typ.NewOdostrosia(7, 1);
    TTypOdostrosia& dst = typ.NewOdostrosia(9, 2);
    TTypLevel* lvl = src.NewLevel(-1);
    TTypModule* m = lvl->NewModule(-1);
    TTypPoint* p = m->NewPoint(-1);
    p->DxPointRec = Rec(7, 2, 3, 5);
    p->KlishPointRec = Rec(-4, -4, 2, 6);
    p->X = 3.5;
    p->Kind = 1;
    p->DxF = 2;
    p->DXCalcCode = -4;
    p->KlishF = 3;
    p->KlishCalcCode = -4;
    dst.Name = "Άλλη";
    dst.SyzygesId = 12;
    src.DuplicateTo(dst);
    const TTypPoint* q = dst.Level(0)->Module(0)->Point(0);
    EXPECT_TRUE(SameTypPointRec(q->DxPointRec, Rec(9, 2, 3, 5)));
    EXPECT_TRUE(SameTypPointRec(q->DyPointRec, TTypPointRec{}));
    EXPECT_TRUE(SameTypPointRec(q->KlishPointRec, Rec(-4, -4, 2, 6)));
    EXPECT_EQ(q->X, -3.5);
    EXPECT_EQ(q->DXCalcCode, 4);
    EXPECT_EQ(q->KlishCalcCode, 4);
    EXPECT_EQ(q->OdostrId, 9);
    EXPECT_EQ(dst.Level(0)->Module(0)->Oid2SnapTo, 9);
    EXPECT_EQ(dst.Level(0)->Module(0)->CurveId, -1);
    EXPECT_EQ(dst.Name, "Άλλη");
    EXPECT_EQ(dst.SyzygesId, 12);
    EXPECT_EQ(dst.Side, 2);
    EXPECT_EQ(dst.Ependysh->Ref.OdoId, 9);
    src.DuplicatePoint(nullptr, dst.Level(0)->Module(0)->Point(0));
    EXPECT_EQ(q->X, -3.5);
}

TEST(TypDuplicate, LevelIdsAndTheGenericLevelFollow)
{
    TFixture f;
    f.left->GenericLevel->NewModule(-1)->eCode = 40;
    f.right->GenericLevel->NewModule(-1)->eCode = 41;
    f.left->DuplicateTo(*f.right);
    ASSERT_EQ(f.right->Levels.Count(), 2);
    EXPECT_EQ(f.right->Level(0)->id, 1);
    EXPECT_EQ(f.right->Level(1)->id, 3);
    EXPECT_EQ(f.right->Level(1)->LevelAxis(), f.right->Level(1)->LevelAxisPnt.get());
    ASSERT_EQ(f.right->GenericLevel->Modules.Count(), 1);
    EXPECT_EQ(f.right->GenericLevel->Module(0)->eCode, 40);
    EXPECT_EQ(f.right->Level(0)->Module(0)->Point(1)->DxPoint(), f.right->Level(0)->Module(0)->Point(0));
}
