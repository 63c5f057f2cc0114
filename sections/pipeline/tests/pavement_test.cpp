// The pavement layers of a section built from the default three-layer
// typical section at a station.
#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/pipeline/module_curve.h"
#include "sections/pipeline/pavement.h"
#include "sections/typical/tests/typ_station_support.h"
#include "sections/typical/typ_typikh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// A section at station 500 with its main axis at (0, 100), a typical
// section of three layers evaluated in a set of 3.5 m carriageways.
struct PavementFixture {
    // The typical section keeps the addresses of both the station set and the section, so these
    // two come first and are destroyed last.
    TStationSet set;
    TDiatomh dia{nullptr};
    std::unique_ptr<TTypikh> typ;

    PavementFixture()
    {
        set.SetDiagram(0, 100);
        // The sign of the diagram number selects the side: numbers -2 and 2 both give 3.5, which
        // is where the top layer's curve is later expected to end, at x = -3.5 and 3.5.
        for (int32_t side : {-1, 1}) {
            set.SetDiagram(2 * side, 3.5);
            set.SetDiagram(3 * side, 5);
            set.SetDiagram(4 * side, -2.5);
        }
        // Station and axis are set before the typical section is evaluated at the end of this
        // constructor, as the evaluation works on the current section.
        dia.Set_KmAA(500);
        dia.Axes[2] = {0, 100};
        typ = std::make_unique<TTypikh>(&set);
        typ->Default3Str();
        typ->CurDia = &dia;
        typ->CalcNormal();
    }
    TTypOdostrosia& Left() { return *typ->OdostrosiaById(typ->DefOdosEL); }
    TTypOdostrosia& Right() { return *typ->OdostrosiaById(typ->DefOdosER); }
    // Both ids are passed by reference and can change: a side that fails comes back as -1, while a
    // side that was built keeps its id. Tests therefore pass local copies, not the typical
    // section's own fields.
    TSecMsg Build(int32_t& l, int32_t& r) { return AddOdostrosia(dia, *typ, l, r, 3); }
    std::vector<TCurve*> Auto() const
    {
        std::vector<TCurve*> all;
        for (TCurve* c : dia.Curves)
            if (c->AutoRemove)
                all.push_back(c);
        return all;
    }
};

}  // namespace

TEST(PavementLayers, AMissingCarriagewayBuildsNothing)
{
    struct Case {
        bool leftMissing;
        const char* message;
    };
    // Each side is left out in turn while the other stays valid, so the message has to name the
    // right one.
    for (const Case& c : {Case{true, "Δεν βρέθηκε οδοστρωσία αριστερά."}, Case{false, "Δεν βρέθηκε οδοστρωσία δεξιά."}}) {
        PavementFixture f;
        const int32_t before = f.dia.Curves.Count();
        // 9999 is an id that no carriageway of the default typical section has.
        int32_t l = c.leftMissing ? 9999 : f.typ->DefOdosEL;
        int32_t r = c.leftMissing ? f.typ->DefOdosER : 9999;
        const TSecMsg m = f.Build(l, r);
        EXPECT_EQ(m.Mess, TranslateText(c.message));
        // The refusal must come before anything is made: neither curves nor module records may be
        // left from the side that does exist.
        EXPECT_EQ(f.dia.Curves.Count(), before);
        EXPECT_EQ(f.dia.tMods.Count(), 0);
    }
}

TEST(PavementLayers, LevelsJoinAcrossTheAxisAndTheLastIsTheDesignLine)
{
    PavementFixture f;
    int32_t l = f.typ->DefOdosEL, r = f.typ->DefOdosER;
    const TSecMsg m = f.Build(l, r);
    ASSERT_EQ(m.Mess, "");
    EXPECT_EQ(l, f.typ->DefOdosEL);
    EXPECT_EQ(r, f.typ->DefOdosER);

    // The design line: the left earthworks line reversed, the shared axis
    // point once as the joint, then the right one.
    TCurve* tex = f.dia.Tex();
    // Level index 3 is the earthworks level, below the three layers at 0 to 2, and its module 0 is
    // the central line.
    const TTypModule& earthL = *f.Left().Level(3)->Module(0);
    const TTypModule& earthR = *f.Right().Level(3)->Module(0);
    // Both modules contain the axis point, but the joined line keeps it once: 4 points on each
    // side would give 4 + 4 - 1 = 7.
    ASSERT_EQ(tex->Count(), earthL.Points.Count() + earthR.Points.Count() - 1);
    EXPECT_TRUE(tex->AutoRemove);
    EXPECT_EQ(tex->Side(), 3);
    EXPECT_EQ(tex->Ref.Norm.OdoId, f.Left().id);
    EXPECT_EQ(tex->Ref.Aux.OdoId, f.Right().id);
    // A module starts at the axis, so the reversed left part ends there and its last index is the
    // joint.
    const int32_t joint = earthL.Points.Count() - 1;
    EXPECT_EQ(tex->Point(joint).IsWhat, 2);
    EXPECT_EQ(tex->Point(joint).IsWhatSide, 3);
    EXPECT_NEAR(tex->Point(joint).X(), 0, 1e-9);
    EXPECT_EQ(tex->Point(0).IsWhatSide, 1);
    EXPECT_EQ(tex->Point(tex->Count() - 1).IsWhatSide, 2);
    // Strictly rising x shows at once that the left part was reversed and that the axis point was
    // not doubled.
    for (int32_t i = 1; i < tex->Count(); ++i)
        EXPECT_LT(tex->Point(i - 1).X(), tex->Point(i).X()) << i;
    // The points keep their link to the typical section even after the two halves are joined.
    EXPECT_NE(tex->Point(0).TypPointRec.OdoId, -1);

    // The wearing course of the top level is one curve across the axis.
    const TTypModule& topL = *f.Left().Level(0)->Module(0);
    const TCurve* top = f.dia.CurveById(topL.CurveId);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->eCode(), 22);
    EXPECT_EQ(top->Side(), 3);
    // Both modules carry the id of the one joined curve, so a change to that curve concerns both
    // sides.
    EXPECT_EQ(f.Right().Level(0)->Module(0)->CurveId, topL.CurveId);
    EXPECT_NEAR(top->Point(0).X(), -3.5, 1e-9);
    EXPECT_NEAR(top->Point(top->Count() - 1).X(), 3.5, 1e-9);
    EXPECT_GT(f.dia.tMods.Count(), 0);
}

TEST(PavementLayers, CurvesOfDeeperLevelsComeFirstInIdsAndCalculationOrder)
{
    PavementFixture f;
    int32_t l = f.typ->DefOdosEL, r = f.typ->DefOdosER;
    // Taken before the build, this is the lower bound for the ids of the curves it makes.
    const int32_t firstId = f.dia.Curves.idMax;
    // The build must succeed first, because the curve ids read below are filled in by it.
    ASSERT_EQ(f.Build(l, r).Mess, "");
    // Per curve made: its level, and its place in that level's making.
    std::vector<std::pair<const TCurve*, std::pair<int32_t, int32_t>>> made;
    for (TTypOdostrosia* o : {&f.Left(), &f.Right()})
        for (int32_t i = 0; i < o->Levels.Count(); ++i)
            for (int32_t k = 0; k < o->Level(i)->Modules.Count(); ++k) {
                const TTypModule& mod = *o->Level(i)->Module(k);
                const TCurve* c = f.dia.CurveById(mod.CurveId);
                ASSERT_NE(c, nullptr) << o->Name << " " << i << " " << k;
                // The module's temporary pointer and its curve id must lead to the same object.
                EXPECT_EQ(static_cast<void*>(const_cast<TCurve*>(c)), mod.CurveTmp);
                // The design line belongs to the section and is there even when no level fills it,
                // so its id is not part of the sequence being checked.
                if (c == f.dia.Tex())
                    continue;
                // Made order within a level: the joined central line, the
                // left further lines, then the right ones.
                const int32_t place = k == 0 ? 0 : (o == &f.Left() ? k : 100 + k);
                made.push_back({c, {i, place}});
            }
    // Keeps the pair loops below from passing on an empty list. Three joined layers, each listed
    // once per side, already give six entries.
    ASSERT_GE(made.size(), 6u);
    for (const auto& [a, ka] : made)
        for (const auto& [b, kb] : made) {
            // The same curve can stand in the list twice, once from each carriageway, and must not
            // be compared with itself.
            if (a == b)
                continue;
            EXPECT_EQ(a->CalcOrder(), a->id);
            EXPECT_GE(a->id, firstId);
            // A larger level index lies deeper and must have the smaller id, so a curve of level 2
            // comes before one of level 0.
            if (ka.first > kb.first)
                EXPECT_LT(a->id, b->id) << "deeper level " << ka.first << " before " << kb.first;
            else if (ka.first == kb.first && ka.second < kb.second) {
                EXPECT_LT(a->id, b->id) << "level " << ka.first << " in making order";
            }
        }
}

TEST(PavementLayers, ACentralLineWithoutWorkIsBuiltAndWarned)
{
    PavementFixture f;
    // Clearing the code on the left module alone is enough to trigger the warning for the joined
    // line.
    f.Left().Level(1)->Module(0)->eCode = 0;
    int32_t l = f.typ->DefOdosEL, r = f.typ->DefOdosER;
    const TSecMsg m = f.Build(l, r);
    // A warning alone is the whole message.
    EXPECT_EQ(m.Mess, TranslateTextFmt("Η κεντρική γραμμή του επιπέδου Νο %s δεν έχει συγκεκριμένη "
                                                "Εργασία.#CSEC#",
                                                {"2"}));
    // The curve is still made, with code 0, and the id returned for the left side stays valid.
    // Callers cannot take a non-empty message for a failure. The message counts levels from one,
    // so index 1 appears as 2.
    const TCurve* c = f.dia.CurveById(f.Left().Level(1)->Module(0)->CurveId);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->eCode(), 0);
    EXPECT_EQ(l, f.typ->DefOdosEL);
}

TEST(PavementLayers, ALevelMissingOnOneSideGivesAOneSidedCentralLine)
{
    // The right carriageway lacks the earthworks level: the left one alone
    // makes a curve of its side, closed at the axis by a point 1 mm below,
    // and the design line is not built.
    PavementFixture f;
    TTypOdostrosia& right = f.Right();
    // Extracting hands over the level without destroying it, and the owner here keeps it alive
    // until the test ends.
    std::unique_ptr<TTypRoot> gone(right.Levels.Extract(right.Level(3)));
    int32_t l = f.typ->DefOdosEL, r = f.typ->DefOdosER;
    const TSecMsg m = f.Build(l, r);
    // A level present on one side only is an accepted case, with neither an error nor a warning.
    ASSERT_EQ(m.Mess, "");
    EXPECT_EQ(r, f.typ->DefOdosER);
    EXPECT_EQ(f.dia.Tex()->Count(), 0);
    const TTypModule& earthL = *f.Left().Level(3)->Module(0);
    const TCurve* c = f.dia.CurveById(earthL.CurveId);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Side(), 1);
    EXPECT_EQ(c->eCode(), 2);
    // The extra point is the closing one, so the module's axis point is now second from last.
    ASSERT_EQ(c->Count(), earthL.Points.Count() + 1);
    const TSecPoint& inner = c->Point(c->Count() - 2);
    const TSecPoint& below = c->Point(c->Count() - 1);
    EXPECT_NEAR(inner.X(), 0, 1e-9);
    EXPECT_NEAR(below.X(), inner.X(), 1e-12);
    // The closing point has the same x and lies 0.001 lower, giving the open end a tiny vertical
    // step at the axis.
    EXPECT_NEAR(below.Y(), inner.Y() - 0.001, 1e-12);
    EXPECT_LT(c->Point(0).X(), inner.X());
}

TEST(PavementLayers, APointThatCannotBePlacedNamesItsPlaceAndFailsItsSide)
{
    PavementFixture f;
    TTypPoint& p = *f.Right().Level(0)->Module(0)->Point(1);
    // The point gets a plain offset of 1e12, with the calculation settings cleared so that nothing
    // else supplies its x. No place can be found that far out.
    p.Kind = 0;
    p.Dx = 1e12;
    p.DXCalcCode = 0;
    p.DxF = 0;
    int32_t l = f.typ->DefOdosEL, r = f.typ->DefOdosER;
    const TSecMsg m = f.Build(l, r);
    // The text is searched for parts and not compared whole: the separator shows that a place was
    // composed, and the carriageway's name shows which side it is on.
    EXPECT_NE(m.Mess.find(" + "), std::string::npos) << m.Mess;
    EXPECT_NE(m.Mess.find(f.Right().Name), std::string::npos) << m.Mess;
    // Only the failing side is given up: the right id becomes -1 and the left one is kept.
    EXPECT_EQ(l, f.typ->DefOdosEL);
    EXPECT_EQ(r, -1);
}

TEST(ModuleCurves, WithoutModuleOrCurveTheConversionFails)
{
    PavementFixture f;
    // A real curve is passed in the first call and a real module in the second, so each call lacks
    // exactly one argument. Both return the same text, so the message does not tell which was
    // missing.
    TCurve c(&f.dia);
    EXPECT_EQ(ConvertModuleToCurve(f.dia, *f.typ, nullptr, &c), TranslateText("Σφάλμα στη δημιουργία γραμμής (D1545)."));
    EXPECT_EQ(ConvertModuleToCurve(f.dia, *f.typ, f.Left().Level(0)->Module(0), nullptr),
              TranslateText("Σφάλμα στη δημιουργία γραμμής (D1545)."));
}
