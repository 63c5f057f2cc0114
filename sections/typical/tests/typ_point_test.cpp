// Typical points: how references resolve and are made, the stored record
// (older records included), copying, and the comparisons of a point.
#include "sections/typical/typ_point.h"

#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "sections/typical/tests/typ_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// Carriageway 5 with levels 1 and 2; level 2 has modules 3 and 1, module 3
// the points 1, 2, 4.
struct TFixture {
    TTypikhStandIn typ;
    TTypOdostrosia* odo = nullptr;
    TTypLevel* lvl2 = nullptr;
    TTypModule* mod3 = nullptr;
    TTypPoint* p4 = nullptr;
    TFixture()
    {
        odo = &typ.NewOdostrosia(5);
        odo->NewLevel(-1);
        lvl2 = odo->NewLevel(-1);
        lvl2->NewModule(-1)->id = 3;
        lvl2->Modules.FixIdAfterLoad();
        lvl2->NewModule(-1);
        mod3 = lvl2->Module(0);
        mod3->NewPoint(-1);
        mod3->NewPoint(-1);
        p4 = mod3->NewPoint(-1);
        p4->id = 4;
        p4->Update();
    }
};

TTypPointRec Rec(int32_t o, int32_t l, int32_t m, int32_t p) { return TTypPointRec{{o, l, m}, p}; }

}  // namespace

TEST(TypPointRef, ResolvesEachFormOfTheRecord)
{
    TFixture f;
    ASSERT_EQ(f.lvl2->id, 2);
    ASSERT_EQ(f.mod3->id, 3);
    const TTypPoint* axis2 = f.lvl2->LevelAxisPnt.get();
    const TTypPoint* genericAxis = f.odo->GenericLevel->LevelAxisPnt.get();
    struct TCase {
        TTypPointRec rec;
        const TTypPoint* expected;
    } cases[] = {
        {Rec(5, 2, -1, 0), axis2},
        {Rec(5, 2, 7, 0), axis2},
        {Rec(5, -5, -1, 0), genericAxis},
        {Rec(5, -1, 3, 0), nullptr},
        {Rec(5, 2, 3, -1), nullptr},
        {Rec(5, 2, 3, 4), f.p4},
        {Rec(5, 2, 3, 9), nullptr},
        {Rec(5, 9, -1, 0), nullptr},
        {Rec(6, 2, 3, 4), nullptr},
        {Rec(-1, 2, 3, 4), nullptr},
        {Rec(-3, -3, 5, 0), nullptr},
        {Rec(-4, -4, 1, 0), nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rec.OdoId << "," << c.rec.LvlId << "," << c.rec.ModId << ","
                                        << c.rec.PntId);
        EXPECT_EQ(ResolveTypPointRef(c.rec, &f.typ), c.expected);
    }
    EXPECT_EQ(ResolveTypPointRef(Rec(5, 2, 3, 4), nullptr), nullptr);
}

TEST(TypPointRef, IsMadeFromThePointItNames)
{
    TFixture f;
    TTypPointRec r;
    SetTypPointRef(f.p4, r);
    EXPECT_TRUE(SameTypPointRec(r, Rec(5, 2, 3, 4)));
    EXPECT_TRUE(RecRefersToPoint(r, *f.p4));
    SetTypPointRef(f.lvl2->LevelAxis(), r);
    EXPECT_TRUE(SameTypPointRec(r, Rec(5, 2, -1, 0)));
    SetTypPointRef(nullptr, r);
    EXPECT_TRUE(SameTypPointRec(r, Rec(-1, -1, -1, -1)));
    EXPECT_TRUE(SameTypPointRef(f.p4, f.mod3->Point(2)));
    EXPECT_FALSE(SameTypPointRef(f.p4, nullptr));
}

TEST(TypPointRef, SlopeStepResolvesOnlyBelowTheCount)
{
    TFixture f;
    TTypPranes& set = f.typ.NewPranes(2);
    set.Count = 4;
    EXPECT_EQ(ResolveTypKlishRef(Rec(-4, -4, 2, 3), &f.typ), &set.KliseisDy[3]);
    set.Count = 3;
    EXPECT_EQ(ResolveTypKlishRef(Rec(-4, -4, 2, 3), &f.typ), nullptr);
    EXPECT_EQ(ResolveTypKlishRef(Rec(-4, -4, 2, -1), &f.typ), nullptr);
    EXPECT_EQ(ResolveTypKlishRef(Rec(-4, -4, 8, 0), &f.typ), nullptr);
    f.odo->Ependysh->Count = 2;
    EXPECT_EQ(ResolveTypKlishRef(Rec(-3, -3, 5, 1), &f.typ), &f.odo->Ependysh->KliseisDx[1]);
    EXPECT_EQ(ResolveTypKlishRef(Rec(-3, -3, 5, 2), &f.typ), nullptr);
    EXPECT_EQ(ResolveTypKlishRef(Rec(5, 2, 3, 4), &f.typ), nullptr);
    EXPECT_EQ(ResolveTypKlishRef(Rec(-4, -4, 2, 0), nullptr), nullptr);
}

TEST(TypPoint, TakesItsPlaceFromItsOwner)
{
    TFixture f;
    EXPECT_EQ(f.p4->OdostrId, 5);
    EXPECT_EQ(f.p4->LevelId, 2);
    EXPECT_EQ(f.p4->ModuleId, 3);
    const TTypPoint& axis = *f.lvl2->LevelAxisPnt;
    EXPECT_EQ(axis.OdostrId, 5);
    EXPECT_EQ(axis.LevelId, 2);
    EXPECT_EQ(axis.ModuleId, -1);
    TTypPoint loose;
    EXPECT_EQ(loose.OdostrId, -1);
    EXPECT_EQ(loose.LevelId, -1);
    EXPECT_EQ(loose.ModuleId, -1);
    EXPECT_TRUE(loose.CanChange);
    EXPECT_EQ(f.p4->Module(), f.mod3);
    EXPECT_EQ(f.p4->Level(), f.lvl2);
    EXPECT_EQ(f.p4->Odostr(), f.odo);
    EXPECT_EQ(loose.Module(), nullptr);
}

namespace {

// A point record of the older form: dimension kind and place in place of
// the marker and the set, up to the kind.
void WriteOldPointRecord(TRecordStream& s, int32_t dimKind, int32_t dimPlace)
{
    TFieldWriter w(s);
    StreamBeginRecord(s);
    w.Int32(4);
    w.Double(1.5);
    w.Double(-2.5);
    w.Int32(dimKind);
    w.Int32(dimPlace);
    w.Int32(7);  // IsWhat
    w.Int32(2);
    w.Int32(3);
    w.Int32(5);
    w.Int32(1);  // Kind
    w.Double(3.25);
    StreamEndRecord(s);
}

int32_t Int32At(const std::string& bytes, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

}  // namespace

TEST(TypPointRecord, OlderDimensionKindAndPlaceLoadAsTheirUnionAndAreWrittenAsTheSet)
{
    struct TCase {
        int32_t kind, place;
        TDimSet expected;
    } cases[] = {
        {3, 6, DimFlagBit(dfDx) | DimFlagBit(dfKliseis) | DimFlagBit(dfTexBegin)},
        {1, 7, DimFlagBit(dfDx) | DimFlagBit(dfTexEnd)},
        {2, 1, DimFlagBit(dfKliseis) | DimFlagBit(dfOdo)},
        {0, 5, DimFlagBit(dfTaf)},
        {4, 8, 0},
    };
    for (const TCase& c : cases) {
        TTempFile file;
        WriteBlock(file.Path, "P", [&](TRecordStream& s) { WriteOldPointRecord(s, c.kind, c.place); });
        TTypPoint p;
        ReadBlock(file.Path, "P", [&](TRecordStream& s) { EXPECT_TRUE(p.LoadFromStream(s)); });
        EXPECT_EQ(p.DimSet, c.expected) << c.kind << " " << c.place;
        EXPECT_EQ(p.id, 4);
        EXPECT_EQ(p.IsWhat, 7);
        EXPECT_EQ(p.OdostrId, 5);
        EXPECT_EQ(p.Kind, 1);
        EXPECT_EQ(p.Dx, 3.25);
        // Fields past the end of the shorter record keep their defaults.
        EXPECT_EQ(p.Dy, 0);
        EXPECT_EQ(p.DxPointRec.OdoId, -1);
    }
    TTempFile file;
    WriteBlock(file.Path, "P", [&](TRecordStream& s) { WriteOldPointRecord(s, 3, 6); });
    TTypPoint p;
    ReadBlock(file.Path, "P", [&](TRecordStream& s) { p.LoadFromStream(s); });
    const std::string bytes = SavedBytes(p, file);
    // Packed size, id, X, Y, then the marker and the set.
    EXPECT_EQ(Int32At(bytes, 4 + 4 + 16), -98765);
    EXPECT_EQ(Int32At(bytes, 4 + 4 + 16 + 4), 131);
}

TEST(TypPointRecord, SaveLoadSaveKeepsEveryStoredField)
{
    TFixture f;
    TTypPoint& p = *f.p4;
    p.X = 1.25;
    p.Y = -0.5;
    p.DimSet = DimFlagBit(dfPagina) | DimFlagBit(df32);
    p.IsWhat = 3;
    p.Kind = 5;
    p.Dx = 0.1, p.Dy = 0.2, p.Mhkos = 0.3, p.Klish = 2.5, p.Klish2 = -4, p.SegDx = 0.7;
    p.DxF = 1, p.DyF = 2, p.MhkosF = 3, p.KlishF = 4;
    p.DXCalcCode = -2, p.DYCalcCode = 11, p.KlishCalcCode = 16, p.MhkosCalcCode = 101;
    p.DxPointRec = Rec(5, 2, 3, 1);
    p.DyPointRec = Rec(5, 2, -1, 0);
    p.KlishPointRec = Rec(5, 1, 1, 2);
    p.Klish2PointRec = Rec(5, -5, -1, 0);
    p.MhkosPointRec = Rec(5, 2, 3, 2);
    p.SegPointRec = Rec(6, 1, 1, 1);
    TTempFile file;
    const std::string first = SavedBytes(p, file);
    TTypPoint q;
    ReadBlock(file.Path, "Part", [&](TRecordStream& s) { EXPECT_TRUE(q.LoadFromStream(s)); });
    EXPECT_EQ(SavedBytes(q, file), first);
    EXPECT_TRUE(q.IsSameWith(&p));
    EXPECT_EQ(q.ModuleId, 3);
}

TEST(TypPoint, CopyCarriesReferencesThroughTheirPointsCloneKeepsThem)
{
    TFixture f;
    TTypPoint& p = *f.mod3->Point(1);
    p.DxPointRec = Rec(5, 2, 3, 9);  // resolves to nothing
    p.DyPointRec = Rec(5, 2, 3, 1);
    p.Dx = 1.5;
    TTypPoint* target = f.lvl2->Module(1)->NewPoint(-1);
    p.CopyTo(target);
    EXPECT_TRUE(SameTypPointRec(target->DxPointRec, TTypPointRec{}));
    EXPECT_TRUE(SameTypPointRec(target->DyPointRec, Rec(5, 2, 3, 1)));
    EXPECT_EQ(target->ModuleId, f.lvl2->Module(1)->id);
    EXPECT_EQ(target->id, p.id);
    EXPECT_EQ(target->Dx, 1.5);
    auto clone = p.CloneObject(nullptr);
    auto* c = dynamic_cast<TTypPoint*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(SameTypPointRec(c->DxPointRec, Rec(5, 2, 3, 9)));
    EXPECT_EQ(c->Owner, p.Owner);
    EXPECT_TRUE(c->IsSameWith(&p));
    c->CanChange = false;
    EXPECT_FALSE(c->IsSameWith(&p));
}

TEST(TypPoint, MakeRecsNilEmptiesTheDefinition)
{
    TFixture f;
    TTypPoint& p = *f.p4;
    p.DxPointRec = Rec(5, 2, 3, 1);
    p.Dx = 4;
    p.DXCalcCode = 3;
    p.MakeRecsNil();
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(p.IsWhat, -1);
    EXPECT_EQ(p.DXCalcCode, -1);
    EXPECT_EQ(p.OdostrId, -1);
    EXPECT_EQ(p.Dx, 0);
    EXPECT_TRUE(SameTypPointRec(p.DxPointRec, TTypPointRec{}));
}

TEST(TypPoint, IsSameWithComparesOnlyWhatItsKindUses)
{
    TTypPoint a, b;
    a.Kind = b.Kind = 1;  // offset and slope
    a.Dx = 1;
    b.Dx = 1 + 5e-6;
    a.Dy = 7;  // height is not used by kind 1
    EXPECT_TRUE(a.IsSameWith(&b));
    b.Dx = 1 + 2e-5;
    EXPECT_FALSE(a.IsSameWith(&b));
    b.Dx = 1;
    a.KlishF = b.KlishF = 4;
    a.KlishCalcCode = 1;
    b.KlishCalcCode = 2;
    EXPECT_FALSE(a.IsSameWith(&b));
    b.KlishCalcCode = 1;
    a.DxF = b.DxF = 1;
    a.DxPointRec = Rec(1, 1, 1, 1);
    EXPECT_FALSE(a.IsSameWith(&b));
    a.DxF = b.DxF = 4;  // asks nothing more of the reference
    EXPECT_TRUE(a.IsSameWith(&b));
    EXPECT_FALSE(a.IsSameWith(nullptr));
}

TEST(TypPoint, SameDefinitionToTheEditorsDecimals)
{
    TTypPoint a, b;
    a.Dx = 1.004;
    b.Dx = 1.012;
    EXPECT_TRUE(a.SameDefinition(b, 2));
    b.Dx = 1.02;
    EXPECT_FALSE(a.SameDefinition(b, 2));
    b.Dx = 1.004;
    b.IsWhat = 9;  // not compared
    b.id = 12;
    EXPECT_TRUE(a.SameDefinition(b, 2));
    b.Kind = 3;
    EXPECT_FALSE(a.SameDefinition(b, 2));
    a.Kind = b.Kind = 5;
    a.Klish2 = 1;
    b.Klish2 = 1.001;
    EXPECT_TRUE(a.SameDefinition(b, 2));
    b.Klish2PointRec = Rec(1, 1, 1, 1);
    EXPECT_FALSE(a.SameDefinition(b, 2));
    a.Kind = b.Kind = 9;
    EXPECT_TRUE(a.SameDefinition(b, 2));
}

TEST(TypPoint, CaptionNamesThePointInMessages)
{
    TFixture f;
    EXPECT_EQ(TypPointCaption(nullptr), "Μη ορισμένο");
    EXPECT_EQ(TypPointCaption(f.lvl2->LevelAxisPnt.get()), "Άξονας επιπέδου");
    TTypPoint loose;
    EXPECT_EQ(TypPointCaption(&loose), "Άξονας τυπικής");
    f.typ.Works = std::make_unique<TErgasies>();
    f.typ.Works->Defaults();
    f.mod3->eCode = 0;
    EXPECT_EQ(TypPointCaption(f.p4), "Νο 3 της \"" + f.typ.Works->GeteName(0) + "\"");
}
