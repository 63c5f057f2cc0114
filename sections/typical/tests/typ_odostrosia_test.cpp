// Carriageways, levels and modules: lookups by id (the generic level
// included), new parts and their ids, moving a line, copying, cloning,
// comparison with and without a conversion of work codes, and the stored
// records.
#include "sections/typical/typ_odostrosia.h"

#include "sections/typical/tests/typ_test_support.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

TTypPointRec Rec(int32_t o, int32_t l, int32_t m, int32_t p) { return TTypPointRec{{o, l, m}, p}; }

// Two levels; the second has modules 1 and 2 (work 12), module 2 a point
// placed from the first level's axis.
TTypOdostrosia& Filled(TTypikhStandIn& typ, int32_t id, int32_t side)
{
    TTypOdostrosia& odo = typ.NewOdostrosia(id, side);
    odo.Name = "Οδόστρωμα";
    odo.NewLevel(-1)->Paxos = 0.05;
    TTypLevel* lvl = odo.NewLevel(-1);
    lvl->NewModule(-1)->eCode = 7;
    TTypModule* m = lvl->NewModule(-1);
    m->eCode = 12;
    m->fCode = 1;
    TTypPoint* p = m->NewPoint(-1);
    p->Kind = 0;
    p->Dx = 3;
    p->DxF = 1;
    p->DxPointRec = Rec(id, 1, -1, 0);
    m->NewPoint(-1)->Klish = 2.5;
    odo.GenericLevel->NewModule(-1)->eCode = 12;
    odo.Ependysh->eCode = 12;
    odo.AutoZAK = true;
    odo.SetAutoZAKPoint(p);
    return odo;
}

}  // namespace

TEST(TypOdostrosia, LooksUpLevelsModulesAndPointsById)
{
    TTypikhStandIn typ;
    TTypOdostrosia& odo = Filled(typ, 5, 1);
    int32_t index = 0;
    EXPECT_EQ(odo.LevelById(-5, index), odo.GenericLevel.get());
    EXPECT_EQ(index, -10);
    EXPECT_EQ(odo.LevelById(2, index), odo.Level(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(odo.LevelById(3, index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(odo.ModuleById(2, 2, index), odo.Level(1)->Module(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(odo.ModuleById(9, 2, index), nullptr);
    EXPECT_EQ(odo.PointById(2, 77, 0, index), odo.Level(1)->LevelAxisPnt.get());
    EXPECT_EQ(odo.PointById(9, 1, 0, index), nullptr);
    EXPECT_EQ(odo.PointById(2, 2, 2, index), odo.Level(1)->Module(1)->Point(1));
    EXPECT_EQ(index, 1);
    TTypModule* m = odo.Level(1)->Module(1);
    EXPECT_EQ(m->PointById(0, index), odo.Level(1)->LevelAxisPnt.get());
    EXPECT_EQ(index, -1);
    EXPECT_EQ(odo.Level(1)->LevelAxis(), odo.Level(1)->LevelAxisPnt.get());
    EXPECT_EQ(m->Next(m->Point(0)), m->Point(1));
    EXPECT_EQ(m->Next(m->Point(1)), nullptr);
    EXPECT_EQ(m->Next(odo.Level(1)->LevelAxisPnt.get()), m->Point(0));
    EXPECT_EQ(m->Prev(m->Point(0)), nullptr);
    EXPECT_EQ(m->Prev(m->Point(1)), m->Point(0));
    EXPECT_EQ(m->Side(), 1);
    EXPECT_EQ(odo.AutoZAKPoint(), m->Point(0));
}

TEST(TypOdostrosia, NamesWithSideAndPair)
{
    TTypikhStandIn typ;
    TTypOdostrosia& left = typ.NewOdostrosia(1, 1);
    TTypOdostrosia& right = typ.NewOdostrosia(2, 2);
    left.SetBothNames("Κλάδος");
    EXPECT_EQ(left.Name, "Κλάδος");
    EXPECT_EQ(right.Name, "");
    left.SyzygesId = 2;
    left.SetBothNames("Οδός");
    EXPECT_EQ(right.Name, "Οδός");
    EXPECT_EQ(left.Syzyghs(), &right);
    EXPECT_EQ(left.NameSide(), "Οδός [Α]");
    EXPECT_EQ(right.NameSide(), "Οδός [Δ]");
    right.Side = 3;
    EXPECT_EQ(right.NameSide(), "Οδός");
}

TEST(TypModule, MoveShiftsTheFirstPointAwayFromTheAxisBySide)
{
    for (int32_t side : {1, 2}) {
        TTypikhStandIn typ;
        TTypOdostrosia& odo = typ.NewOdostrosia(1, side);
        TTypModule* m = odo.NewLevel(-1)->NewModule(-1);
        TTypPoint* first = m->NewPoint(-1);
        first->Dx = 3;
        TTypPoint* second = m->NewPoint(-1);
        second->X = 10;
        second->Y = 1;
        m->Move(1, 0.5);
        EXPECT_EQ(first->Dx, side == 1 ? 2 : 4);
        EXPECT_EQ(first->Dy, -0.5);
        EXPECT_EQ(second->X, 11);
        EXPECT_EQ(second->Y, 1.5);
        first->Kind = 1;
        m->Move(1, 0.5);
        EXPECT_EQ(first->Dx, side == 1 ? 2 : 4);
        EXPECT_EQ(second->X, 11);
    }
    TTypModule empty;
    empty.Move(1, 1);
    EXPECT_EQ(empty.Points.Count(), 0);
}

TEST(TypLevel, CopyKeepsModuleIdsAndTheNextIdFollowsThem)
{
    TTypikhStandIn typ;
    TTypOdostrosia& odo = typ.NewOdostrosia(1, 1);
    TTypLevel* src = odo.NewLevel(-1);
    src->Paxos = 0.4;
    for (int32_t id : {1, 3, 4}) {
        TTypModule* m = src->NewModule(-1);
        m->id = id;
        m->NewPoint(-1)->DyPointRec = Rec(1, 1, -1, 0);
    }
    TTypLevel* dst = odo.NewLevel(-1);
    src->CopyTo(*dst);
    ASSERT_EQ(dst->Modules.Count(), 3);
    EXPECT_EQ(dst->Module(0)->id, 1);
    EXPECT_EQ(dst->Module(1)->id, 3);
    EXPECT_EQ(dst->Module(2)->id, 4);
    EXPECT_EQ(dst->NewModule(-1)->id, 5);
    EXPECT_EQ(dst->id, 2);
    EXPECT_EQ(dst->LevelAxisPnt->Dy, 0.4);
    EXPECT_EQ(dst->Paxos, 0.4);
    EXPECT_TRUE(SameTypPointRec(dst->Module(1)->Point(0)->DyPointRec, Rec(1, 1, -1, 0)));
}

TEST(TypOdostrosia, CloneIsTheSameAndKeepsItsIds)
{
    TTypikhStandIn typ;
    TTypOdostrosia& odo = Filled(typ, 5, 2);
    auto clone = odo.CloneObject(nullptr);
    auto* c = dynamic_cast<TTypOdostrosia*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsSameWith(&odo, {}));
    EXPECT_TRUE(odo.IsSameWith(c, {}));
    ASSERT_TRUE(c->GenericLevel);
    EXPECT_EQ(c->GenericLevel->id, -5);
    EXPECT_EQ(c->GenericLevel->Owner, c);
    EXPECT_EQ(c->Ependysh->Ref.OdoId, 5);
    EXPECT_EQ(c->Level(1)->Module(1)->Point(1)->id, 2);
    EXPECT_EQ(c->Level(1)->Module(1)->Owner, c->Level(1));
    c->Level(1)->Module(1)->Point(0)->Dx += 1e-6;
    EXPECT_TRUE(c->IsSameWith(&odo, {}));
    c->Level(1)->Module(1)->Point(0)->Dx += 1e-4;
    EXPECT_FALSE(c->IsSameWith(&odo, {}));
    c->Level(1)->Module(1)->Point(0)->Dx = odo.Level(1)->Module(1)->Point(0)->Dx;
    c->Name = "οδόστρωμα";
    EXPECT_FALSE(c->IsSameWith(&odo, {}));
    c->Name = odo.Name;
    c->GenericLevel.reset();
    EXPECT_FALSE(c->IsSameWith(&odo, {}));
}

TEST(TypOdostrosia, ConversionTableComparesAndConvertsEveryWork)
{
    TTypikhStandIn typ;
    TTypOdostrosia& a = Filled(typ, 5, 1);
    TTypikhStandIn typ2;
    TTypOdostrosia& b = Filled(typ2, 5, 1);
    TConvArray conv(40);
    for (int32_t i = 0; i < 40; ++i)
        conv[static_cast<size_t>(i)] = i;
    conv[12] = 30;
    b.ConvertErgasies(conv);
    EXPECT_EQ(b.Level(1)->Module(1)->eCode, 30);
    EXPECT_EQ(b.Level(1)->Module(0)->eCode, 7);
    EXPECT_EQ(b.GenericLevel->Module(0)->eCode, 30);
    EXPECT_EQ(b.Ependysh->eCode, 30);
    EXPECT_EQ(b.Level(1)->Module(1)->fCode, 1);
    EXPECT_TRUE(a.IsSameWith(&b, conv));
    EXPECT_FALSE(a.IsSameWith(&b, {}));
}

TEST(TypOdostrosia, ConvertKeepsWorksTheTableDoesNotCover)
{
    // Negative works (the envelopes and the roadway line) and codes beyond
    // the table once indexed the table out of its bounds.
    TTypikhStandIn typ;
    TTypOdostrosia& odo = typ.NewOdostrosia(1, 1);
    TTypLevel* lvl = odo.NewLevel(-1);
    const int32_t codes[] = {-1, -4, -7, 3, 250};
    for (int32_t code : codes)
        lvl->NewModule(-1)->eCode = code;
    const TConvArray conv = {0, 1, 2, 103};
    odo.ConvertErgasies(conv);
    EXPECT_EQ(lvl->Module(0)->eCode, -1);
    EXPECT_EQ(lvl->Module(1)->eCode, -4);
    EXPECT_EQ(lvl->Module(2)->eCode, -7);
    EXPECT_EQ(lvl->Module(3)->eCode, 103);
    EXPECT_EQ(lvl->Module(4)->eCode, 250);
    EXPECT_EQ(ConvertCode({}, -3), -3);
}

TEST(TypOdostrosiaRecord, SaveLoadKeepsIdsAndTheNextIdsFollowThem)
{
    TTypikhStandIn typ;
    TTypOdostrosia& odo = Filled(typ, 5, 2);
    TTypLevel* lvl = odo.Level(1);
    lvl->Module(0)->id = 6;
    lvl->Modules.FixIdAfterLoad();
    lvl->Module(1)->Point(1)->id = 9;
    odo.Ependysh->Count = 2;
    odo.Ependysh->KliseisDx[1].Klish = 50;
    odo.SyzygesId = 4;
    TTempFile file;
    const std::string first = SavedBytes(odo, file);

    TTypikhStandIn typ2;
    TTypOdostrosia& back = typ2.NewOdostrosia(1, 1);
    ReadBlock(file.Path, "Part", [&](TRecordStream& s) { EXPECT_TRUE(back.LoadFromStream(s)); });
    EXPECT_EQ(back.id, 5);
    EXPECT_EQ(back.Side, 2);
    EXPECT_EQ(back.Name, "Οδόστρωμα");
    ASSERT_EQ(back.Levels.Count(), 2);
    EXPECT_EQ(back.Level(1)->Module(0)->id, 6);
    EXPECT_EQ(back.Level(1)->Module(1)->Point(1)->id, 9);
    EXPECT_EQ(back.Level(1)->NewModule(-1)->id, 7);
    back.Level(1)->Modules.Remove(back.Level(1)->Module(2));
    EXPECT_EQ(back.Level(1)->Module(1)->NewPoint(-1)->id, 10);
    back.Level(1)->Module(1)->Points.Remove(back.Level(1)->Module(1)->Point(2));
    EXPECT_EQ(back.NewLevel(-1)->id, 3);
    back.Levels.Remove(back.Level(2));
    EXPECT_EQ(back.Ependysh->Count, 2);
    EXPECT_EQ(back.Ependysh->KliseisDx[1].Klish, 50);
    ASSERT_TRUE(back.GenericLevel);
    EXPECT_EQ(back.GenericLevel->Modules.Count(), 1);
    EXPECT_EQ(back.SyzygesId, 4);
    EXPECT_TRUE(back.AutoZAK);
    EXPECT_EQ(back.Level(1)->LevelAxisPnt->LevelId, 2);
    EXPECT_TRUE(back.IsSameWith(&odo, {}));
    EXPECT_EQ(SavedBytes(back, file), first);
}

TEST(TypOdostrosiaRecord, ShortOrMissingRecordsLoadWhatCame)
{
    TTempFile file;
    // A carriageway that announces levels that never come.
    WriteBlock(file.Path, "Part", [&](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Int32(3);
        w.Int32(2);
        w.Int32(1);
        w.AnsiText("Α");
        w.Int32(1000000);
        StreamEndRecord(s);
    });
    TTypikhStandIn typ;
    TTypOdostrosia& odo = typ.NewOdostrosia(1, 1);
    ReadBlock(file.Path, "Part", [&](TRecordStream& s) { EXPECT_TRUE(odo.LoadFromStream(s)); });
    EXPECT_EQ(odo.id, 3);
    EXPECT_EQ(odo.Levels.Count(), 0);
    EXPECT_EQ(odo.SyzygesId, -1);
    EXPECT_EQ(odo.MSOExtraDx, 0.7);
    ASSERT_TRUE(odo.GenericLevel);
    // Nothing at all.
    WriteBlock(file.Path, "Part", [](TRecordStream&) {});
    TTypLevel lvl;
    ReadBlock(file.Path, "Part", [&](TRecordStream& s) { EXPECT_FALSE(lvl.LoadFromStream(s)); });
    EXPECT_EQ(lvl.Paxos, 0.2);
}

TEST(TypOdostrosia, CloneDoesNotRenumberPartsWithoutAnId)
{
    // A loaded point, module or level of id -1 took a fresh id in the
    // clone, so that the clone no longer matched its original.
    TTypikhStandIn typ;
    TTypOdostrosia& odo = typ.NewOdostrosia(5, 1);
    TTypLevel* lvl = odo.NewLevel(-1);
    TTypModule* m = lvl->NewModule(-1);
    m->NewPoint(-1);
    m->NewPoint(-1)->id = -1;
    lvl->NewModule(-1)->id = -1;
    auto clone = odo.CloneObject(nullptr);
    auto& c = dynamic_cast<TTypOdostrosia&>(*clone);
    EXPECT_EQ(c.Level(0)->Module(0)->Point(1)->id, -1);
    EXPECT_EQ(c.Level(0)->Module(1)->id, -1);
    EXPECT_EQ(c.Level(0)->Modules.idMax, lvl->Modules.idMax);
    EXPECT_EQ(c.Level(0)->Module(0)->Points.idMax, m->Points.idMax);
    EXPECT_TRUE(c.IsSameWith(&odo, {}));
}
