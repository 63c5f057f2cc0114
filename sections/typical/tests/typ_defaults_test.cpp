// The default content of typical sections: the slope sets, the
// earthworks-only and the three-layer typical sections, the inner
// carriageway of a branch, and every point of them placed at a station.
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "sections/typical/tests/typ_station_support.h"
#include "sections/typical/typ_typikh.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::test;

namespace {

std::vector<TTypOdostrosia*> Carriageways(const TTypikh& t)
{
    std::vector<TTypOdostrosia*> all;
    for (int32_t i = 0; i < t.Odostrosies.Count(); ++i)
        all.push_back(t.Odostrosia(i));
    return all;
}

// Every point of a carriageway placed as the section computation does:
// the first level's axis on the branch axis, then each further level's axis
// and the points of its modules in order. The first answer that is not
// empty, with the level, module and point it came from.
std::string PlaceCarriageway(TTypikh& t, TTypOdostrosia& o)
{
    o.Klados = 3;
    if (const TTypCheckMsg m = o.SortModules(); !m.Mess.empty())
        return "order: " + m.Mess;
    for (int32_t i = 0; i < o.Levels.Count(); ++i) {
        TTypLevel& lvl = *o.Level(i);
        double x = 0, y = 0;
        if (i == 0) {
            lvl.LevelAxisPnt->X = t.Axes[2].X;
            lvl.LevelAxisPnt->Y = t.Axes[2].Y;
        } else if (std::string a = t.FindXYfromTypPoint(x, y, *lvl.LevelAxisPnt); !a.empty()) {
            return "axis " + std::to_string(i) + ": " + a;
        }
        for (int32_t m = 0; m < lvl.Modules.Count(); ++m)
            for (int32_t p = 0; p < lvl.Module(m)->Points.Count(); ++p)
                if (std::string a = t.FindXYfromTypPoint(x, y, *lvl.Module(m)->Point(p)); !a.empty())
                    return "L" + std::to_string(i) + ".M" + std::to_string(m) + ".P" + std::to_string(p) + ": " + a;
    }
    return {};
}

TEST(DefaultTypicals, SlopeSetsAndTheirDefaults)
{
    TTypikh t;
    t.DefaultPranh();
    ASSERT_EQ(t.Pranh.Count(), 3);
    const TTypPranes& fill = *t.Pranes(0);
    const TTypPranes& ditch = *t.Pranes(1);
    const TTypPranes& cut = *t.Pranes(2);
    EXPECT_EQ(fill.Name, TranslateText("Επ. 3 Κλίσεις"));
    EXPECT_EQ(ditch.Name, TranslateText("Ορ.2:1.ΧμΤφρ."));
    EXPECT_EQ(cut.Name, TranslateText("Ορ. 2:1"));
    EXPECT_EQ(fill.Kind, 1);
    EXPECT_EQ(ditch.Kind, 0);
    EXPECT_EQ(cut.Kind, 0);
    EXPECT_EQ(fill.Count, 3);
    EXPECT_EQ(ditch.Count, 4);
    EXPECT_EQ(cut.Count, 3);
    EXPECT_DOUBLE_EQ(fill.KliseisDy[2].Klish, 66.66);
    EXPECT_DOUBLE_EQ(fill.KliseisDy[1].D, 1.5);
    EXPECT_DOUBLE_EQ(ditch.KliseisDy[0].Klish, -33.33);
    EXPECT_DOUBLE_EQ(ditch.KliseisDy[0].D, 0.4);
    EXPECT_TRUE(ditch.KliseisDy[0].Required);
    EXPECT_EQ(ditch.KliseisDy[0].DimSet, DimFlagBit(dfTexBegin));
    EXPECT_FALSE(ditch.KliseisDy[1].Required);
    EXPECT_DOUBLE_EQ(cut.KliseisDy[1].Klish, -6);
    EXPECT_DOUBLE_EQ(cut.KliseisDy[1].D, 0.24);
    EXPECT_EQ(t.DefPranEpixL, fill.id);
    EXPECT_EQ(t.DefPranEpixR, fill.id);
    EXPECT_EQ(t.DefPranOrygL, ditch.id);
    EXPECT_EQ(t.DefPranOrygR, ditch.id);
}

TEST(DefaultTypicals, EarthworksOnlyIsOneMirroredPair)
{
    TTypikh t;
    t.DefaultXom();
    EXPECT_EQ(t.Name(), TranslateText("Χωματουργικό"));
    ASSERT_EQ(t.Odostrosies.Count(), 2);
    const TTypOdostrosia& left = *t.Odostrosia(0);
    const TTypOdostrosia& right = *t.Odostrosia(1);
    EXPECT_EQ(left.Side, 1);
    EXPECT_EQ(right.Side, 2);
    EXPECT_EQ(left.SyzygesId, right.id);
    EXPECT_EQ(right.SyzygesId, left.id);
    EXPECT_EQ(t.DefOdosEL, left.id);
    EXPECT_EQ(t.DefOdosOL, left.id);
    EXPECT_EQ(t.DefOdosER, right.id);
    EXPECT_EQ(t.DefOdosOR, right.id);
    ASSERT_EQ(left.Levels.Count(), 1);
    EXPECT_EQ(left.Level(0)->Paxos, 0);
    const TTypModule& m = *left.Level(0)->Module(0);
    EXPECT_EQ(m.eCode, 2);
    EXPECT_EQ(m.fCode, 1);
    ASSERT_EQ(m.Points.Count(), 2);
    const TTypPoint& edge = *m.Point(1);
    EXPECT_EQ(edge.Kind, 1);
    EXPECT_EQ(edge.DXCalcCode, -2);
    EXPECT_EQ(edge.KlishCalcCode, -4);
    EXPECT_EQ(edge.DimSet, DimFlagBit(dfDx) | DimFlagBit(dfKliseis));
    EXPECT_EQ(m.Point(0)->DimSet, DimFlagBit(dfDx));
    const TTypPoint& mirrored = *right.Level(0)->Module(0)->Point(1);
    EXPECT_EQ(mirrored.DXCalcCode, 2);
    EXPECT_EQ(mirrored.KlishCalcCode, 4);
}

TEST(DefaultTypicals, ThreeLayersHaveThinTopLevelsDitchSecondAndFillPairAsDefaults)
{
    TTypikh t;
    t.Default3Str();
    EXPECT_EQ(t.Name(), TranslateText("3 Στρώσεις"));
    ASSERT_EQ(t.Odostrosies.Count(), 4);
    for (const TTypOdostrosia* o : Carriageways(t)) {
        ASSERT_EQ(o->Levels.Count(), 4) << o->Name;
        EXPECT_DOUBLE_EQ(o->Level(0)->Paxos, 0.14) << o->Name;
        EXPECT_DOUBLE_EQ(o->Level(1)->Paxos, 0.2) << o->Name;
        EXPECT_DOUBLE_EQ(o->Level(2)->Paxos, 0.2) << o->Name;
        EXPECT_DOUBLE_EQ(o->Level(3)->Paxos, 0) << o->Name;
        EXPECT_EQ(o->Level(0)->Module(0)->eCode, 22) << o->Name;
        EXPECT_EQ(o->Level(3)->Module(0)->eCode, 2) << o->Name;
        EXPECT_DOUBLE_EQ(o->Level(1)->LevelAxisPnt->Dy, 0.14) << o->Name;
        EXPECT_DOUBLE_EQ(o->Level(2)->LevelAxisPnt->Dy, 0.2) << o->Name;
    }
    const TTypOdostrosia& fillL = *t.Odostrosia(0);
    const TTypOdostrosia& fillR = *t.Odostrosia(1);
    const TTypOdostrosia& cutL = *t.Odostrosia(2);
    const TTypOdostrosia& cutR = *t.Odostrosia(3);
    EXPECT_EQ(fillL.Name, TranslateText("Επίχωμα"));
    EXPECT_EQ(cutL.Name, TranslateText("Ορυγμα"));
    EXPECT_EQ(cutR.Name, cutL.Name);
    for (const TTypOdostrosia* cut : {&cutL, &cutR}) {
        ASSERT_EQ(cut->Level(0)->Modules.Count(), 2);
        EXPECT_EQ(cut->Level(0)->Module(1)->eCode, 7);
        EXPECT_EQ(cut->Level(0)->Module(1)->fCode, 8);
        EXPECT_EQ(cut->Level(0)->Module(1)->Points.Count(), 6);
    }
    EXPECT_EQ(fillL.Level(0)->Module(1)->eCode, 9);
    EXPECT_EQ(t.DefOdosEL, fillL.id);
    EXPECT_EQ(t.DefOdosER, fillR.id);
    EXPECT_EQ(t.DefOdosOL, fillL.id);
    EXPECT_EQ(t.DefOdosOR, fillR.id);
}

TEST(DefaultTypicals, InnerCarriagewayOfTheEarthworksLineHasOneLevelAtFourPercent)
{
    TTypikh t;
    t.DefaultXom();
    TTypOdostrosia* inner = t.MakeDefaultEsoterikh2Kladon(t.DefOdosEL, 1);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Name, TranslateText("Εσωτερική"));
    EXPECT_EQ(inner->Side, 2);
    ASSERT_EQ(inner->Levels.Count(), 1);
    const TTypModule& m = *inner->Level(0)->Module(0);
    EXPECT_EQ(m.eCode, 2);
    ASSERT_EQ(m.Points.Count(), 2);
    EXPECT_EQ(m.Point(1)->Kind, 1);
    EXPECT_DOUBLE_EQ(m.Point(1)->Klish, 4.0);
    EXPECT_DOUBLE_EQ(m.Point(1)->Dx, 0.1);
    EXPECT_EQ(m.Point(1)->DxPoint(), m.Point(0));
    EXPECT_EQ(t.MakeDefaultEsoterikh2Kladon(12345, 1), nullptr);
}

TEST(DefaultTypicals, InnerCarriagewayOfThreeLayersFollowsTheBranchCrossfall)
{
    TTypikh t;
    t.Default3Str();
    TTypOdostrosia* inner = t.MakeDefaultEsoterikh2Kladon(t.DefOdosER, 2);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Side, 1);
    ASSERT_EQ(inner->Levels.Count(), 4);
    const TTypPoint& p1 = *inner->Level(0)->Module(0)->Point(1);
    EXPECT_EQ(p1.KlishF, 3);
    EXPECT_EQ(p1.KlishCalcCode, 4);
    EXPECT_EQ(inner->Level(1)->Module(0)->eCode, 5);
    EXPECT_EQ(inner->Level(1)->Module(0)->Point(1)->Kind, 4);
    EXPECT_EQ(inner->Level(3)->Module(0)->Point(1)->Kind, 1);
    EXPECT_DOUBLE_EQ(inner->Level(3)->Module(0)->Point(1)->Klish, 4.0);
    EXPECT_DOUBLE_EQ(inner->Level(2)->LevelAxisPnt->Dy, 0.2);
}

// The default content is consistent: at a station every point of every
// carriageway of both defaults is placed, the wearing course ends at the
// carriageway edges and the earthworks line lies below the three layers.
TEST(DefaultTypicals, EveryPointOfTheDefaultsIsPlacedAtAStation)
{
    TStationSet set;
    set.SetDiagram(0, 100);
    for (int32_t side : {-1, 1}) {
        set.SetDiagram(2 * side, 3.5);
        set.SetDiagram(3 * side, 5);
        set.SetDiagram(4 * side, -2.5);
    }
    TDiatomh dia(nullptr);
    dia.Set_KmAA(500);
    for (bool threeLayers : {false, true}) {
        TTypikh t(&set);
        if (threeLayers)
            t.Default3Str();
        else
            t.DefaultXom();
        t.Axes[2] = {0, 100};
        t.KmAA = 500;
        t.CurDia = &dia;
        t.CalcNormal();
        for (TTypOdostrosia* o : Carriageways(t)) {
            ASSERT_EQ(PlaceCarriageway(t, *o), "") << o->Name << " " << o->Side;
            const double s = o->Side == 1 ? -1 : 1;
            const TTypPoint& edge = *o->Level(0)->Module(0)->Point(1);
            EXPECT_NEAR(edge.X, s * 3.5, 1e-9) << o->Name;
            EXPECT_NEAR(edge.Y, 100 - 0.025 * 3.5, 1e-9) << o->Name;
            if (!threeLayers)
                continue;
            const TTypPoint& earth = *o->Level(3)->Module(0)->Point(1);
            EXPECT_NEAR(o->Level(3)->LevelAxisPnt->Y, 100 - 0.54, 1e-9) << o->Name;
            EXPECT_LT(earth.Y, edge.Y - 0.5) << o->Name;
            EXPECT_GT(s * earth.X, 3.5) << o->Name;
        }
    }
}

}  // namespace

// Switching to two branches builds the inner pair once, from the outer
// defaults of cut, and fills the inner defaults of fill; a half-set pair or
// one branch builds nothing.
TEST(DefaultTypicals, TwoBranchesBuildTheInnerPairOnlyWhenNeitherInnerDefaultExists)
{
    TTypikh t;
    t.Default3Str();
    const int32_t before = t.Odostrosies.Count();
    t.MakeKladoiValid();  // one branch
    EXPECT_EQ(t.Odostrosies.Count(), before);
    EXPECT_EQ(t.DefOdosOLes, -1);

    t.DyoKladoi = true;
    t.MakeKladoiValid();
    ASSERT_EQ(t.Odostrosies.Count(), before + 2);
    TTypOdostrosia* l = t.OdostrosiaById(t.DefOdosOLes);
    TTypOdostrosia* r = t.OdostrosiaById(t.DefOdosORes);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(l->Side, 2);
    EXPECT_EQ(r->Side, 1);
    EXPECT_EQ(l->SyzygesId, r->id);
    EXPECT_EQ(r->SyzygesId, l->id);
    EXPECT_EQ(l->Level(0)->Module(0)->Point(1)->KlishCalcCode, -4);
    EXPECT_EQ(r->Level(0)->Module(0)->Point(1)->KlishCalcCode, 4);
    EXPECT_EQ(t.DefOdosELes, t.DefOdosOLes);
    EXPECT_EQ(t.DefOdosERes, t.DefOdosORes);

    t.MakeKladoiValid();  // both exist: nothing more
    EXPECT_EQ(t.Odostrosies.Count(), before + 2);

    // Only the left inner default of cut missing: nothing is built and it
    // stays as it was.
    TTypikh h;
    h.Default3Str();
    h.DyoKladoi = true;
    h.DefOdosOLes = 999;
    h.DefOdosORes = h.DefOdosOR;
    h.MakeKladoiValid();
    EXPECT_EQ(h.Odostrosies.Count(), before);
    EXPECT_EQ(h.DefOdosOLes, 999);
    EXPECT_EQ(h.DefOdosELes, 999);
    EXPECT_EQ(h.DefOdosERes, h.DefOdosOR);
}

TEST(DefaultTypicals, InnerCarriagewaysOnRequestComeFromTheFillDefaultsAndKeepTheDefaults)
{
    TTypikh t;
    t.DefaultXom();
    const int32_t before = t.Odostrosies.Count();
    const std::array<int32_t, 4> defaults{t.DefOdosOLes, t.DefOdosORes, t.DefOdosELes, t.DefOdosERes};
    t.MakeEsoterikiOdostrosia();
    ASSERT_EQ(t.Odostrosies.Count(), before + 2);
    TTypOdostrosia* l = t.Odostrosia(before);
    TTypOdostrosia* r = t.Odostrosia(before + 1);
    EXPECT_EQ(l->Side, 2);
    EXPECT_EQ(r->Side, 1);
    EXPECT_EQ(l->SyzygesId, r->id);
    EXPECT_EQ(r->SyzygesId, l->id);
    EXPECT_DOUBLE_EQ(l->Level(0)->Module(0)->Point(1)->Klish, 4.0);
    EXPECT_EQ((std::array<int32_t, 4>{t.DefOdosOLes, t.DefOdosORes, t.DefOdosELes, t.DefOdosERes}), defaults);
}
