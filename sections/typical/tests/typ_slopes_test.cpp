// Slope sets, slope linings and their steps: defaults, copying, comparison
// and the stored records, older step records and counts beyond the table.
#include "sections/typical/typ_slopes.h"

#include "sections/typical/tests/typ_test_support.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

int32_t RecordsIn(const fs::path& file)
{
    int32_t n = 0;
    ReadBlock(file, "Part", [&](TRecordStream& s) {
        while (StreamReadRecord(s) >= 0) {
            StreamEndRecord(s);
            ++n;
        }
    });
    return n;
}

}  // namespace

TEST(TypPranes, NewSetIsAClassicUnroundedFillSet)
{
    TTypPranes p;
    EXPECT_EQ(p.Kind, 1);
    EXPECT_EQ(p.Count, 0);
    EXPECT_EQ(p.Bfac, 2);
    EXPECT_EQ(p.Tfac, 1.5);
    EXPECT_EQ(p.Bmax, 3);
    EXPECT_EQ(p.Tmax, 3);
    EXPECT_EQ(p.Hlim, 2);
    EXPECT_EQ(p.DyLimmit, 0.1);
    EXPECT_FALSE(p.Rounded);
    EXPECT_EQ(p.CalcMode, 0);
    EXPECT_EQ(p.KliseisDy[29].Owner, &p);
}

TEST(TypEpendysh, NewLiningIsParallelToTheSlopesAndNotLaid)
{
    TTypEpendysh e;
    EXPECT_FALSE(e.Valid);
    EXPECT_FALSE(e.UseOdo);
    EXPECT_EQ(e.Kind, 2);
    EXPECT_EQ(e.Paxos, 0.3);
    EXPECT_EQ(e.eCode, 10);
    EXPECT_TRUE(e.EpiklFromOdo);
    EXPECT_EQ(e.Epikl, -7);
    EXPECT_EQ(e.Count, 0);
    EXPECT_EQ(e.Ref.OdoId, -1);
}

TEST(TypPranesRecord, WritesOnlyTheStepsInUseAndReadsThemBack)
{
    TTypPranes p;
    p.id = 4;
    p.Name = "Επιχώματα";
    p.Count = 2;
    p.Rounded = true;
    p.KliseisDy[0].Klish = 150;
    p.KliseisDy[0].D = 6;
    p.KliseisDy[1].Klish = 200;
    p.KliseisDy[1].Pagina = true;
    p.KliseisDy[1].DimSet = DimFlagBit(dfKliseis);
    p.KliseisDy[5].Klish = 99;  // beyond the count
    TTempFile file;
    const std::string first = SavedBytes(p, file);
    EXPECT_EQ(RecordsIn(file.Path), 3);
    TTypPranes q;
    ReadBlock(file.Path, "Part", [&](TRecordStream& s) { EXPECT_TRUE(q.LoadFromStream(s)); });
    EXPECT_EQ(q.id, 4);
    EXPECT_EQ(q.Name, "Επιχώματα");
    EXPECT_EQ(q.Count, 2);
    EXPECT_TRUE(q.Rounded);
    EXPECT_EQ(q.KliseisDy[0].D, 6);
    EXPECT_EQ(q.KliseisDy[1].Klish, 200);
    EXPECT_EQ(q.KliseisDy[1].DimSet, DimFlagBit(dfKliseis));
    EXPECT_FALSE(q.KliseisDy[1].Pagina);
    EXPECT_EQ(q.KliseisDy[5].Klish, 0);
    EXPECT_EQ(SavedBytes(q, file), first);
}

TEST(TypPranesRecord, StepCountAboveTheTableIsClampedAndTheSurplusSkipped)
{
    TTempFile file;
    WriteBlock(file.Path, "Part", [&](TRecordStream& s) {
        TTypPranes big;
        big.id = 1;
        big.Count = 30;
        for (int32_t i = 0; i < 30; ++i)
            big.KliseisDy[i].Klish = i;
        // The stored record says 33 and 33 steps follow.
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Int32(1);
        w.Int32(0);
        w.AnsiText("Ορύγματα");
        for (int32_t i = 0; i < 5; ++i)
            w.Double(1);
        w.Bool(false);
        w.Int32(0);
        w.Int32(33);
        w.Double(0.1);
        StreamEndRecord(s);
        big.KliseisDy.Save(s, 30);
        for (int32_t i = 0; i < 3; ++i)
            big.KliseisDy[0].SaveToStream(s);
        TTypPranes next;
        next.id = 2;
        next.Name = "Επόμενο";
        next.SaveToStream(s);
    });
    TTypPranes a, b;
    ReadBlock(file.Path, "Part", [&](TRecordStream& s) {
        a.LoadFromStream(s);
        b.LoadFromStream(s);
    });
    EXPECT_EQ(a.Count, 30);
    EXPECT_EQ(a.KliseisDy[29].Klish, 29);
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.Name, "Επόμενο");
}

TEST(TypKlishRecord, OlderDimensionKindAndPlaceLoadAsTheirUnion)
{
    TTempFile file;
    WriteBlock(file.Path, "Part", [&](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Double(50);
        w.Int32(0);
        w.Int32(0);
        w.Double(2);
        w.Int32(0);
        w.Int32(0);
        w.Bool(true);
        w.Int32(2);
        w.Int32(1);
        StreamEndRecord(s);
    });
    TTypKlish k;
    k.Pagina = true;
    ReadBlock(file.Path, "Part", [&](TRecordStream& s) { EXPECT_TRUE(k.LoadFromStream(s)); });
    EXPECT_EQ(k.DimSet, DimFlagBit(dfKliseis) | DimFlagBit(dfOdo));
    EXPECT_TRUE(k.Required);
    EXPECT_FALSE(k.Pagina);
    EXPECT_EQ(k.D, 2);
}

TEST(TypSlopes, ComparisonsLeaveOutNamesAndTheCrownCrossfall)
{
    TTypPranes a, b;
    a.Name = "Α";
    b.Name = "Β";
    EXPECT_TRUE(a.IsSameWith(&b));
    b.KliseisDy[20].Klish = 1;  // beyond the count, compared all the same
    EXPECT_FALSE(a.IsSameWith(&b));
    EXPECT_FALSE(a.IsSameWith(nullptr));
    TTypEpendysh e, f;
    f.Epikl = 3;
    f.EpiklFromOdo = false;
    f.DimSet = 5;
    EXPECT_TRUE(e.IsSameWith(&f, {}));
    f.Paxos = 0.3 + 2e-5;
    EXPECT_FALSE(e.IsSameWith(&f, {}));
    f.Paxos = 0.3;
    f.eCode = 30;
    EXPECT_FALSE(e.IsSameWith(&f, {}));
    TConvArray conv(11, 0);
    conv[10] = 30;
    EXPECT_TRUE(e.IsSameWith(&f, conv));
}

TEST(TypEpendysh, CopyKeepsTheTargetsCarriageway)
{
    TTypEpendysh src, dst;
    src.Ref = TTypPointRec{{5, 2, 3}, 4};
    src.Count = 3;
    src.KliseisDx[2].D = 1.5;
    src.Valid = true;
    dst.Ref.OdoId = 8;
    src.CopyTo(dst);
    EXPECT_TRUE(SameTypPointRec(dst.Ref, TTypPointRec{{8, 2, 3}, 4}));
    EXPECT_EQ(dst.Count, 3);
    EXPECT_EQ(dst.KliseisDx[2].D, 1.5);
    EXPECT_TRUE(dst.Valid);
}

TEST(TypEpendyshRecord, SaveLoadSave)
{
    TTypEpendysh e;
    e.Valid = true;
    e.Kind = 3;
    e.Ref = TTypPointRec{{5, 2, 3}, 4};
    e.Count = 2;
    e.KliseisDx[1].D = 0.75;
    e.DimSet = 9;
    e.EpiklFromOdo = false;
    e.Epikl = 2.5;
    TTempFile file;
    const std::string first = SavedBytes(e, file);
    EXPECT_EQ(RecordsIn(file.Path), 3);
    TTypEpendysh back;
    ReadBlock(file.Path, "Part", [&](TRecordStream& s) { EXPECT_TRUE(back.LoadFromStream(s)); });
    EXPECT_TRUE(back.IsSameWith(&e, {}));
    EXPECT_EQ(back.Epikl, 2.5);
    EXPECT_EQ(back.DimSet, 9u);
    EXPECT_EQ(SavedBytes(back, file), first);
}

TEST(TypEpilSxedia, KeepsItsModulesThroughCloneAndRecord)
{
    TTypEpilSxedia d;
    d.id = 3;
    d.NewModule(-1)->eCode = 4;
    TTypModule* m = d.NewModule(-1);
    m->id = 7;
    m->NewPoint(-1)->Dx = 2;
    auto clone = d.CloneObject(nullptr);
    auto* c = dynamic_cast<TTypEpilSxedia*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsSameWith(&d, {}));
    EXPECT_EQ(c->id, 3);
    TTempFile file;
    const std::string first = SavedBytes(d, file);
    TTypEpilSxedia back;
    ReadBlock(file.Path, "Part", [&](TRecordStream& s) { EXPECT_TRUE(back.LoadFromStream(s)); });
    EXPECT_TRUE(back.IsSameWith(&d, {}));
    EXPECT_EQ(back.NewModule(-1)->id, 8);
    int32_t index = 0;
    EXPECT_EQ(back.ModuleById(7, index), back.Module(1));
    EXPECT_EQ(index, 1);
    back.Modules.Remove(back.Module(2));
    EXPECT_EQ(SavedBytes(back, file), first);
}
