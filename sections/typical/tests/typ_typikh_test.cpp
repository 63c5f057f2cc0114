// The typical section: lookups, clone and comparison, and its block with
// golden bytes, the reserved words of older headers, short headers and the
// repair of default ids after loading.
#include "sections/typical/typ_typikh.h"

#include "geometry/dependent_module.h"
#include "sections/typical/tests/typ_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace vialtro;
using namespace vialtro::test;

namespace {

TTypPointRec Rec(int32_t o, int32_t l, int32_t m, int32_t p) { return TTypPointRec{{o, l, m}, p}; }

// A typical section like the default one: a left and a right carriageway of
// a pavement layer over the formation, a cut and a fill slope set.
void FillDefaultLike(TTypikh& t)
{
    t.id = 1;
    t.SetName("Τυπική διατομή");
    for (int32_t side : {1, 2}) {
        TTypOdostrosia& o = t.NewOdostrosia(-1, "Οδόστρωμα");
        o.Side = side;
        o.Klados = 3;
        TTypLevel* top = o.NewLevel(-1);
        top->Paxos = 0.05;
        TTypModule* layer = top->NewModule(-1);
        layer->eCode = 22;
        layer->fCode = 6;
        layer->SSide = side;
        TTypPoint* p1 = layer->NewPoint(-1);
        p1->Kind = 0;
        p1->DxF = 2;
        p1->DXCalcCode = side == 1 ? -2 : 2;
        TTypPoint* p2 = layer->NewPoint(-1);
        p2->Kind = 1;
        p2->KlishF = 4;
        p2->KlishCalcCode = 1;
        p2->Dx = 0.5;
        p2->DxPointRec = Rec(o.id, 1, 1, 1);
        p2->DimSet = DimFlagBit(dfDx);
        TTypLevel* formation = o.NewLevel(-1);
        TTypPoint* axis = formation->LevelAxisPnt.get();
        axis->Dy = 0.05;
        axis->DyF = 1;
        axis->DyPointRec = Rec(o.id, 1, -1, 0);
        TTypModule* f = formation->NewModule(-1);
        f->eCode = 2;
        f->fCode = 2;
        f->NewPoint(-1)->Dx = 3.5;
        o.Ependysh->Ref = Rec(o.id, 1, 1, 2);
        o.MSOExtraDxPntRec = Rec(o.id, 1, 1, 2);
    }
    t.Odostrosia(0)->SyzygesId = 2;
    t.Odostrosia(1)->SyzygesId = 1;
    TTypPranes& cut = t.NewPranes(-1, "Ορύγματα");
    cut.Kind = 0;
    cut.Count = 1;
    cut.KliseisDy[0].Klish = 100;
    cut.KliseisDy[0].D = 1e9;
    TTypPranes& fill = t.NewPranes(-1, "Επιχώματα");
    fill.Count = 2;
    fill.KliseisDy[0].Klish = 66.667;
    fill.KliseisDy[0].D = 6;
    fill.KliseisDy[1].Klish = 50;
    fill.KliseisDy[1].D = 1e9;
    t.DefOdosOL = t.DefOdosEL = 1;
    t.DefOdosOR = t.DefOdosER = 2;
    t.DefPranOrygL = t.DefPranOrygR = 1;
    t.DefPranEpixL = t.DefPranEpixR = 2;
    t.EpilSxedia[0]->Level(0)->NewModule(-1)->eCode = 8;
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int32_t Int32At(const std::string& bytes, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

void SaveTo(const TTypikh& t, const fs::path& file, const std::string& name)
{
    auto container = TKesFile::Rewrite(file);
    t.Save(*container, name);
    container->Close();
}

void LoadFrom(TTypikh& t, const fs::path& file, const std::string& name)
{
    auto container = TKesFile::CreateRead(file);
    EXPECT_TRUE(t.Load(*container, name));
}

// A header written by hand up to (and without) field `upTo` of the table,
// with reserved words and counts as given.
void WriteHeader(TRecordStream& s, int32_t upTo, int32_t reserved, int32_t odoCount, int32_t pranCount)
{
    TFieldWriter w(s);
    StreamBeginRecord(s);
    int32_t field = 1;
    const auto next = [&] { return field++ < upTo; };
    if (next()) w.Int32(1);
    if (next()) w.AnsiText("Παλιά");
    if (next()) w.Double(0);
    for (int32_t i = 0; i < 4; ++i) {
        if (next()) w.Int32(-1);
        if (next()) w.Int32(-1);
        if (next()) w.Int32(reserved == -98765 ? reserved : reserved + i);
    }
    for (int32_t i = 0; i < 4; ++i)
        if (next()) w.Int32(-1);
    if (next()) w.Int32(odoCount);
    if (next()) w.Double(0.25);
    if (next()) w.Int32(2);
    for (int32_t i = 0; i < 4; ++i)
        if (next()) w.Double(1.5);
    if (next()) w.Int32(pranCount);
    for (int32_t i = 0; i < 3; ++i)
        if (next()) w.Bool(false);
    if (next())
        for (int32_t i = 0; i < 3; ++i) {
            w.Double(0.5);
            w.Int32(0);
            w.Int32(1);
            w.Double(-1);
            w.Int32(10);
            w.Int32(1);
        }
    if (next()) w.Bool(false);
    if (next()) w.Bool(false);
    StreamEndRecord(s);
}

}  // namespace

TEST(Typikh, LooksUpCarriagewaysAndSlopeSets)
{
    TTypikh t;
    FillDefaultLike(t);
    EXPECT_EQ(t.OdostrosiaById(-20), t.EpilSxedia[1].get());
    EXPECT_EQ(t.OdostrosiaById(-20)->Klados, 2);
    EXPECT_EQ(t.OdostrosiaById(-20)->Side, 3);
    EXPECT_EQ(t.OdostrosiaById(-20)->Name, "Sel.Drawings Odostr K2");
    EXPECT_EQ(t.OdostrosiaById(-1), nullptr);
    EXPECT_EQ(t.OdostrosiaById(0), nullptr);
    EXPECT_EQ(t.OdostrosiaById(2), t.Odostrosia(1));
    EXPECT_EQ(t.Odostrosia(0, 2), t.Odostrosia(1));
    EXPECT_EQ(t.Odostrosia(1, 0), t.Odostrosia(1));
    EXPECT_EQ(t.Odostrosia(1, 2), nullptr);
    EXPECT_EQ(t.Pranes(0, 1), t.Pranes(1));
    EXPECT_EQ(t.PranhCount(0), 1);
    EXPECT_EQ(t.PranesById(2), t.Pranes(1));
    // The generic level is bound to the carriageway's id.
    TTypOdostrosia* right = t.Odostrosia(1);
    EXPECT_EQ(ResolveTypPointRef(Rec(2, -5, -1, 0), &t), right->GenericLevel->LevelAxisPnt.get());
    EXPECT_EQ(right->Ependysh->Ref.OdoId, 2);
    EXPECT_EQ(right->Level(0)->Module(0)->Point(1)->DxPoint(), right->Level(0)->Module(0)->Point(0));
    t.SetPaxos(1, 0.4);
    EXPECT_EQ(right->Level(1)->Paxos, 0.4);
    EXPECT_EQ(t.Paxos(1), 0.4);
    EXPECT_EQ(t.GetLevelName(1), "Επίπεδο 2");
    EXPECT_FALSE(t.Has2Kladoys());
}

TEST(Typikh, CloneIsTheSameWithinTheTolerance)
{
    TTypikh t;
    FillDefaultLike(t);
    t.EditOdostrosia = t.Odostrosia(1);
    t.EditLevel = t.Odostrosia(1)->Level(1);
    auto clone = t.CloneObject(nullptr);
    auto* c = dynamic_cast<TTypikh*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isSameWith(&t, {}));
    EXPECT_EQ(c->EditOdostrosia, c->Odostrosia(1));
    EXPECT_EQ(c->EditLevel, c->Odostrosia(1)->Level(1));
    EXPECT_EQ(c->Odostrosia(0)->Owner, c);
    c->AxesRef[2].Dx += 1e-6;
    EXPECT_TRUE(c->isSameWith(&t, {}));
    c->AxesRef[2].Dx += 1e-4;
    EXPECT_FALSE(c->isSameWith(&t, {}));
    c->AxesRef[2].Dx = t.AxesRef[2].Dx;
    c->Pranes(0)->KliseisDy[0].Klish = 99;
    EXPECT_FALSE(c->isSameWith(&t, {}));
    EXPECT_FALSE(t.isSameWith(nullptr, {}));
}

TEST(TypikhRecord, GoldenBytesAndSaveLoadSaveIdentical)
{
    TTypikh t;
    FillDefaultLike(t);
    TTempFile file;
    const std::string name = TypikhBlockName("Sec1", t.id);
    EXPECT_EQ(name, "Sec1_Typikh1");
    SaveTo(t, file.Path, name);
    const std::string bytes = BlockBytes(file.Path, name);
    const auto golden = fs::path(VIALTRO_TEST_DATA) / "default_like_typikh.bin";
    if (!fs::exists(golden)) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_EQ(bytes, ReadAll(golden));
    // Packed size, id, the name (length and 14 bytes in the code page),
    // KmAA, then the default ids with the reserved words after every pair.
    const size_t ids = 4 + 4 + 4 + 14 + 8;
    for (size_t field : {6, 9, 12, 15})
        EXPECT_EQ(Int32At(bytes, ids + 4 * (field - 4)), -98765) << field;
    EXPECT_EQ(Int32At(bytes, ids), 1);  // DefOdosOL

    TTypikh back;
    LoadFrom(back, file.Path, name);
    EXPECT_TRUE(back.isSameWith(&t, {}));
    EXPECT_TRUE(t.isSameWith(&back, {}));
    EXPECT_EQ(back.Odostrosia(0)->Level(0)->Module(0)->Point(1)->DimSet, DimFlagBit(dfDx));
    EXPECT_EQ(back.EpilSxedia[0]->Level(0)->Modules.Count(), 1);
    SaveTo(back, file.Path, name);
    EXPECT_EQ(BlockBytes(file.Path, name), bytes);
    std::string loadedName;
    TTypikh named;
    auto container = TKesFile::CreateRead(file.Path);
    EXPECT_TRUE(named.LoadName(*container, name, loadedName));
    EXPECT_EQ(loadedName, "Τυπική διατομή");
    EXPECT_EQ(named.Name(), "");
    EXPECT_EQ(named.id, 1);
    EXPECT_FALSE(named.LoadName(*container, "Sec1_Typikh9", loadedName));
    EXPECT_FALSE(named.Load(*container, "Sec1_Typikh9"));
}

TEST(TypikhRecord, ReservedWordsOfOlderHeadersReplaceTheirDefaultIds)
{
    TTempFile file;
    WriteBlock(file.Path, "T", [](TRecordStream& s) { WriteHeader(s, 99, 40, 0, 0); });
    TTypikh t;
    LoadFrom(t, file.Path, "T");
    EXPECT_EQ(t.DefOdosOL, 40);
    EXPECT_EQ(t.DefOdosEL, 41);
    EXPECT_EQ(t.DefOdosOR, 42);
    EXPECT_EQ(t.DefOdosER, 43);
    EXPECT_EQ(t.DefOdosORes, -1);
    EXPECT_EQ(t.FytDepth, 0.25);
    EXPECT_EQ(t.AxesRef[1].XDiag, 10);
    EXPECT_FALSE(t.EpilSxediaApplySingle);
    WriteBlock(file.Path, "T", [](TRecordStream& s) { WriteHeader(s, 99, -98765, 0, 0); });
    TTypikh u;
    LoadFrom(u, file.Path, "T");
    EXPECT_EQ(u.DefOdosOL, -1);
    EXPECT_EQ(u.DefOdosER, -1);
}

TEST(TypikhRecord, HeaderEndingAfterTheAxesLoadsBothDrawingFlagsTrue)
{
    TTempFile file;
    WriteBlock(file.Path, "T", [](TRecordStream& s) { WriteHeader(s, 32, -98765, 0, 0); });
    TTypikh t;
    LoadFrom(t, file.Path, "T");
    EXPECT_TRUE(t.EpilSxediaApplySingle);
    EXPECT_TRUE(t.EpilSxediaApplyDouble);
    EXPECT_EQ(t.AxesRef[2].Dx, -1);
    EXPECT_EQ(t.Name(), "Παλιά");
    // Counts the record lacks are 0: a header ending before them loads no
    // carriageways and keeps the slope-set defaults.
    WriteBlock(file.Path, "T", [](TRecordStream& s) { WriteHeader(s, 20, -98765, 0, 0); });
    TTypikh u;
    LoadFrom(u, file.Path, "T");
    EXPECT_EQ(u.Odostrosies.Count(), 0);
    EXPECT_EQ(u.Pranh.Count(), 0);
    EXPECT_EQ(u.FytDepth, 0.3);
    EXPECT_EQ(u.AxesRef[0].XDiag, -1);
}

TEST(TypikhRecord, MissingDefaultCarriagewaysFallBackToTheFirstOfTheirSide)
{
    TTypikh t;
    FillDefaultLike(t);
    t.DefOdosEL = 7;
    t.DefOdosER = 9;
    t.DefPranEpixL = 5;
    TTempFile file;
    SaveTo(t, file.Path, "T");
    TTypikh back;
    LoadFrom(back, file.Path, "T");
    EXPECT_EQ(back.DefOdosEL, 1);
    EXPECT_EQ(back.DefOdosER, 2);
    EXPECT_EQ(back.DefPranEpixL, 2);
    EXPECT_EQ(back.Odostrosia(0)->SyzygesId, 2);
    // With no right carriageway the right default stays as it was.
    t.Odostrosies.Remove(t.Odostrosia(1));
    t.DefOdosER = 9;
    SaveTo(t, file.Path, "T");
    TTypikh left;
    LoadFrom(left, file.Path, "T");
    EXPECT_EQ(left.DefOdosER, 9);
    EXPECT_EQ(left.DefOdosEL, 1);
}

TEST(TypikhRecord, CountsBeyondTheRecordsLoadWhatCame)
{
    TTempFile file;
    WriteBlock(file.Path, "T", [](TRecordStream& s) { WriteHeader(s, 99, -98765, 2000000000, 2000000000); });
    TTypikh t;
    LoadFrom(t, file.Path, "T");
    EXPECT_EQ(t.Odostrosies.Count(), 0);
    EXPECT_EQ(t.Pranh.Count(), 0);
    EXPECT_EQ(t.EpilSxedia[2]->Levels.Count(), 1);
}

TEST(Typikh, CheckAndFixErgasiesRepairsWorksOfTheWrongFamily)
{
    TErgasies works;
    works.Defaults();
    const TErgasiaItem* lining = works.ErgasiaByFamily(13, 0);
    const TErgasiaItem* layer = works.ErgasiaByFamily(6, 0);
    const TErgasiaItem* drawing = works.ErgasiaByFamily(8, 0);
    const TErgasiaItem* formation = works.ErgasiaByFamily(2, 0);
    ASSERT_TRUE(lining && layer && drawing && formation);
    TTypikh t;
    TTypOdostrosia& o = t.NewOdostrosia(-1, "Οδός");
    o.Ependysh->eCode = 999;
    TTypLevel* lvl = o.NewLevel(-1);
    TTypModule* wrongFamily = lvl->NewModule(-1);
    wrongFamily->fCode = 2;
    wrongFamily->eCode = layer->eCode();
    TTypModule* emptyFamily = lvl->NewModule(-1);
    emptyFamily->fCode = 77;
    emptyFamily->eCode = 999;
    TTypModule* fine = lvl->NewModule(-1);
    fine->fCode = layer->fCode();
    fine->eCode = layer->eCode();
    TTypModule* sel = t.EpilSxedia[0]->Level(0)->NewModule(-1);
    sel->fCode = 78;
    sel->eCode = 999;
    EXPECT_TRUE(t.CheckAndFixErgasies(works));
    EXPECT_EQ(o.Ependysh->eCode, lining->eCode());
    EXPECT_EQ(wrongFamily->eCode, formation->eCode());
    EXPECT_EQ(emptyFamily->eCode, layer->eCode());
    EXPECT_EQ(fine->eCode, layer->eCode());
    EXPECT_EQ(sel->eCode, drawing->eCode());
    // Repaired once, nothing is left to repair.
    EXPECT_FALSE(t.CheckAndFixErgasies(works));
}

TEST(Typikh, FindsThePointsDefinedFromAPointOrAModule)
{
    TTypikh t;
    FillDefaultLike(t);
    TTypOdostrosia& o = *t.Odostrosia(0);
    TTypPoint* p0 = o.Level(0)->Module(0)->Point(0);
    o.Level(0)->Module(0)->Point(1)->DxF = 1;
    // Point 1 of the layer is offset from point 0; the formation's point
    // stands below point 1 by its height; a generic point hangs on point 0.
    TTypPoint* q = o.Level(1)->Module(0)->Point(0);
    q->DyF = 1;
    SetTypPointRef(o.Level(0)->Module(0)->Point(1), q->DyPointRec);
    TTypPoint* g = o.GenericLevel->NewModule(-1)->NewPoint(-1);
    g->Kind = 5;
    SetTypPointRef(p0, g->Klish2PointRec);
    TDependentModuleList list;
    t.PointListRefToMe(*p0, list);
    ASSERT_EQ(list.DepMods.size(), 2u);
    EXPECT_EQ(list.DepMod(0)->Module, o.Level(0)->Module(0));
    EXPECT_EQ(list.DepMod(0)->Point(0)->NoInModule, 1);
    EXPECT_EQ(list.DepMod(1)->Module, o.GenericLevel->Module(0));
    // Kind 5 points are not counted here, the generic level is left out.
    EXPECT_EQ(t.PointsRefToMe(*p0), 1);
    TDependentModuleList mods;
    EXPECT_EQ(t.ModsRefToMe(*o.Level(0)->Module(0), mods), 2);
    ASSERT_EQ(mods.DepMods.size(), 2u);
    EXPECT_EQ(mods.DepMod(0)->Module, o.Level(1)->Module(0));
    TDependentModuleList none;
    t.PointListRefToMe(*q, none);
    EXPECT_TRUE(none.DepMods.empty());
}

TEST(Typikh, ClearDimSetsEmptiesEveryMark)
{
    TTypikh t;
    FillDefaultLike(t);
    t.Odostrosia(1)->Ependysh->KliseisDx[29].DimSet = 3;
    t.Odostrosia(1)->Ependysh->DimSet = 3;
    t.Pranes(1)->KliseisDy[5].DimSet = 8;
    t.Odostrosia(0)->GenericLevel->LevelAxisPnt->DimSet = 1;
    t.ClearDimSets();
    EXPECT_EQ(t.Odostrosia(0)->Level(0)->Module(0)->Point(1)->DimSet, 0u);
    EXPECT_EQ(t.Odostrosia(1)->Ependysh->KliseisDx[29].DimSet, 0u);
    EXPECT_EQ(t.Odostrosia(1)->Ependysh->DimSet, 0u);
    EXPECT_EQ(t.Pranes(1)->KliseisDy[5].DimSet, 0u);
    EXPECT_EQ(t.Odostrosia(0)->GenericLevel->LevelAxisPnt->DimSet, 0u);
}
