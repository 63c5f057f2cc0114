// Slope linings, soil-improvement troughs and barriers generated on a
// section.
#include "sections/works/linings.h"

#include "diagrams/model/diagrammata.h"
#include "sections/libraries/mso.h"
#include "sections/typical/tests/typ_station_support.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works/tests/works_fixture.h"
#include "sections/works/walls.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// The work of the generated linings, which the tests find again through LiningFamily.
constexpr int32_t LiningWork = 10;
// The work by which ExygFixture::Exyg picks out the improvement curves.
constexpr int32_t ExygWork = 15;

// A computed section whose design outline falls from a pavement at 5 to
// slopes at 50 % on both sides.
struct LiningFixture : TWorksSection {
    // Borrowed from the section, which keeps the curve. Its point 1, (-10, 5), is the left
    // pavement edge where the linings start.
    TCurve* design = nullptr;
    LiningFixture()
    {
        design = dia->Tex();
        SetXY(design, {{-20, 0}, {-10, 5}, {0, 5.1}, {10, 5}, {20, 0}});
        SetXY(dia->TexPer(), XY(*design));
        // The outline is a plain copy of the design line here, so its points have to be marked as
        // design points by hand.
        for (TSecPoint* p : dia->TexPer()->PList)
            p->fCode = 1;
        // Without this flag the lining functions refuse the section, as
        // UncomputedSectionGetsNoLining shows.
        dia->CalcOk = true;
    }
};

// The cross product of the line's direction and the vector to the point, divided by the line's
// length. The line is taken as endless and the result has no sign, so both sides of the slope
// count alike. For the slope (-20, 0) to (-10, 5) and the point (-15, 5) it is 25 / 11.18 = 2.24.
// The two line points must differ, or the length is 0.
double DistanceToLine(double x1, double y1, double x2, double y2, double x, double y)
{
    return std::fabs((x2 - x1) * (y1 - y) - (x1 - x) * (y2 - y1)) / std::hypot(x2 - x1, y2 - y1);
}

}  // namespace

TEST(ParallelLinings, ThicknessZeroIsSkippedSilently)
{
    LiningFixture f;
    const int32_t before = f.dia->Curves.Count();
    EXPECT_EQ(AddParalEpendysh(*f.dia, LiningWork, 0, f.design->Point(1), 1, false, false, 2, 0, 7), nullptr);
    // A negative thickness is treated like 0: no curve and, unlike the other refusals, no message.
    EXPECT_EQ(AddParalEpendysh(*f.dia, LiningWork, -0.3, f.design->Point(1), 1, false, false, 2, 0, 7), nullptr);
    EXPECT_EQ(f.dia->Curves.Count(), before);
    EXPECT_TRUE(f.Texts().empty());
}

TEST(ParallelLinings, UncomputedSectionGetsNoLining)
{
    LiningFixture f;
    // The other arguments are valid, so the refusal can only come from this flag.
    f.dia->CalcOk = false;
    const int32_t before = f.dia->Curves.Count();
    EXPECT_EQ(AddParalEpendysh(*f.dia, LiningWork, 0.3, f.design->Point(1), 1, false, false, 2, 0, 7), nullptr);
    EXPECT_EQ(f.dia->Curves.Count(), before);
    EXPECT_TRUE(
        f.HasText("Η διατομή δεν έχει υπολογιστεί και η επένδυση παράλληλη πρανών δεν μπορεί να υπολογιστεί."));
}

TEST(ParallelLinings, LeftLiningRunsParallelToTheSlopeAndClosesAtThePoint)
{
    LiningFixture f;
    // Thickness 0.3, side 1 (left), a cutting line at 2 %, then the dimension flag and the
    // carriageway id that the generated point has to carry.
    TCurve* c = AddParalEpendysh(*f.dia, LiningWork, 0.3, f.design->Point(1), 1, false, false, 2,
                                 DimFlagBit(dfTaf), 7);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->AutoRemove);
    EXPECT_EQ(c->Side(), 1);
    ASSERT_EQ(c->Count(), 3);
    // The inner end is pnt, the point before it lies on the cutting line
    // through pnt at 2 %, the outer part 0.3 from the slope.
    EXPECT_NEAR(c->GetX(2), -10, 1e-9);
    EXPECT_NEAR(c->GetY(2), 5, 1e-9);
    // The cutting line passes through (-10, 5), so its height at any x is 5 + 0.02 * (x + 10).
    EXPECT_NEAR(c->GetY(1), 5 + 0.02 * (c->GetX(1) + 10), 1e-6);
    EXPECT_NEAR(DistanceToLine(-20, 0, -10, 5, c->GetX(0), c->GetY(0)), 0.3, 1e-6);
    // The flag and the id 7 go to the point where the cutting line meets the lining, not to the
    // reference point at the end.
    EXPECT_EQ(c->Point(1).DimSet, DimFlagBit(dfTaf));
    EXPECT_EQ(c->Point(1).TypPointRec.OdoId, 7);
}

TEST(ParallelLinings, NoCrossingWithTheOutlineRemovesTheLining)
{
    LiningFixture f;
    // Far above the outline, the cutting line at 0 % never meets it.
    TCurve* g = f.Curve(1, {{-10, 50}, {0, 50}});
    // Counted after the helper curve was added, so an equal count afterwards means that the failed
    // lining left no half-built curve behind.
    const int32_t before = f.dia->Curves.Count();
    EXPECT_EQ(AddParalEpendysh(*f.dia, LiningWork, 0.3, g->Point(0), 1, false, false, 0, 0, 7), nullptr);
    EXPECT_EQ(f.dia->Curves.Count(), before);
    EXPECT_TRUE(f.HasText("Η επένδυση παράλληλη αριστερών πρανών δεν μπορεί να δημιουργηθεί."));
}

namespace {

// A typical section at station 100 with a left carriageway whose lining is
// drawn by slopes from the point of a module.
struct AutoLiningFixture : LiningFixture {
    // Has to stay declared before typ: typ is built with its address, and members are destroyed in
    // reverse order, so the stations outlive it.
    TStationSet stations;
    std::unique_ptr<TTypikh> typ;
    TTypOdostrosia* odo = nullptr;
    TTypPoint* ref = nullptr;
    AutoLiningFixture()
    {
        // Diagram 40 has the value 3, which StepWithAnUndefinedDiagramMakesNoLining adds to a
        // step's width.
        stations.SetDiagram(40, 3);
        typ = std::make_unique<TTypikh>(&stations);
        typ->KmAA = 100;
        odo = &typ->NewOdostrosia(-1, "left");
        odo->Side = 1;
        TTypModule* mod = odo->NewLevel(-1)->NewModule(-1);
        mod->eCode = 2;
        ref = mod->NewPoint(-1);
        // Ties the section's left side to this carriageway. Only the left one is built, so at most
        // one lining can be expected.
        dia->OdoLid = odo->id;
        dia->OdoRid = -12345;
        // The link between the two models: the design line's point 1 is recorded as made from ref
        // by carriageway, level, module and point id. The lining finds its start in the section
        // through this record, so all four ids must match.
        TTypPointRec rec;
        rec.OdoId = ref->OdostrId;
        rec.LvlId = ref->LevelId;
        rec.ModId = ref->ModuleId;
        rec.PntId = ref->id;
        design->Point(1).TypPointRec = rec;
        TTypEpendysh& e = *odo->Ependysh;
        e.Valid = true;
        // Kind 3 draws the lining by slope steps, kind 2 parallel to the slope;
        // MissingReferencePointIsReported switches between them.
        e.Kind = 3;
        e.eCode = LiningWork;
        e.SetRefPoint(ref);
        e.Count = 2;
        // Each step is a slope in percent and a width. The first falls at 50 % over 4 m, the
        // second is the closing step of width 0.
        e.KliseisDx[0].Klish = 50;
        e.KliseisDx[0].D = 4;
        e.KliseisDx[1].Klish = 0;
        e.KliseisDx[1].D = 0;
    }
};

}  // namespace

TEST(AutoLinings, LiningBySlopesStepsOutwardsFromItsReferencePoint)
{
    AutoLiningFixture f;
    ASSERT_EQ(f.odo->Ependysh->RefPoint(), f.ref);
    // A lining generated the last time goes.
    TCurve* old = f.Curve(LiningWork, {{0, 0}, {1, 1}});
    (void)old;
    EXPECT_TRUE(AddAutoEpendyseis(*f.dia, *f.typ));
    const std::vector<TCurve*> linings = f.dia->CurvesOfFamily(LiningFamily);
    ASSERT_EQ(linings.size(), 1u);
    const TCurve* c = linings[0];
    EXPECT_EQ(c->EpendKind, 3);
    EXPECT_TRUE(c->EpendAuto);
    EXPECT_EQ(c->Side(), 1);
    EXPECT_EQ(c->Ref.Norm.OdoId, f.odo->id);
    // 4 m out at 50 %, then the last step of width 0 drawn 1 m flat.
    EXPECT_EQ(TWorksSection::XY(*c), (TXY{{-10, 5}, {-14, 3}, {-15, 3}}));
    EXPECT_EQ(c->Point(2).TypPointRec.OdoId, TypRecLining);
    // Point 0 is the reference point, so point i + 1 ends step i: point 2 belongs to step 1.
    EXPECT_EQ(c->Point(2).TypPointRec.PntId, 1);
}

TEST(AutoLinings, StepWithAnUndefinedDiagramMakesNoLining)
{
    AutoLiningFixture f;
    // Mode 2 from diagram 41, which the set does not have.
    f.odo->Ependysh->KliseisDx[0].DF = 2;
    f.odo->Ependysh->KliseisDx[0].DCalcCode = 41;
    // The whole lining is given up; the step does not fall back on its own width of 4.
    EXPECT_FALSE(AddAutoEpendyseis(*f.dia, *f.typ));
    EXPECT_TRUE(f.dia->CurvesOfFamily(LiningFamily).empty());
    EXPECT_TRUE(f.HasText("Η επένδυση αριστερών πρανών με κλίσεις δεν μπορεί να δημιουργηθεί."));
    // From diagram 40 (3 there) the width is 4 + 3.
    f.odo->Ependysh->KliseisDx[0].DCalcCode = 40;
    // The same section can be run again after a failure, and the result is still a single lining.
    EXPECT_TRUE(AddAutoEpendyseis(*f.dia, *f.typ));
    ASSERT_EQ(f.dia->CurvesOfFamily(LiningFamily).size(), 1u);
    // The step starts at -10 and goes 4 + 3 = 7 outwards, to -17.
    EXPECT_NEAR(f.dia->CurvesOfFamily(LiningFamily)[0]->GetX(1), -17, 1e-9);
}

TEST(AutoLinings, MissingReferencePointIsReported)
{
    AutoLiningFixture f;
    // An empty record cuts the link to ref, although the lining still names ref as its reference
    // point.
    f.design->Point(1).TypPointRec = TTypPointRec{};
    EXPECT_FALSE(AddAutoEpendyseis(*f.dia, *f.typ));
    EXPECT_TRUE(f.HasText("Η επένδυση αριστερών πρανών με κλίσεις δεν μπορεί να δημιουργηθεί."));
    // The same missing link reported for the parallel kind. Its text differs, so the message kept
    // from the first call cannot satisfy this check.
    f.odo->Ependysh->Kind = 2;
    EXPECT_FALSE(AddAutoEpendyseis(*f.dia, *f.typ));
    EXPECT_TRUE(f.HasText("Η επένδυση παράλληλη αριστερών πρανών δεν έχει σημείο αναφοράς."));
}

namespace {

// A ground falling from 10 to -10 beyond x 0, a reference curve over it and
// an improvement under it whose bottom is 1 below the ground at the axis.
struct ExygFixture : TWorksSection {
    TAutoExygRec rec;
    ExygFixture()
    {
        SetXY(dia->Fys(), {{-20, 10}, {0, 10}, {20, -10}});
        SetXY(dia->FysPer(), XY(*dia->Fys()));
        SetXY(dia->Tex(), {{-10, 11}, {10, 11}});
        rec.AA = {1, 1, -1, 0};
        // The first two values carry the trough 5 beyond the reference curve's ends at -10 and 10,
        // so to -15 and 15. The two 100s are the left and right side slopes in percent, and the
        // last value puts the bottom 1 below the reference height.
        rec.Vals = {5, 5, 100, 100, 0, 0, 1};
        // The reference height is the ground's at the axis; when false it is read from the diagram
        // DiagCode.
        rec.ApoFys = true;
        rec.RefeCode = 2;
        rec.ExygeCode = ExygWork;
        // Starts true so that the tests can see whether a run clears it.
        dia->CalcOk = true;
    }
    // A level ground at 10.
    void Level()
    {
        // Both ground curves have to change together, or FysPer would keep the falling ground of
        // the constructor.
        SetXY(dia->Fys(), {{-20, 10}, {20, 10}});
        SetXY(dia->FysPer(), XY(*dia->Fys()));
    }
    // Collects the improvement curves anew on each call. The pointers belong to the section and
    // must not be deleted.
    std::vector<TCurve*> Exyg() const
    {
        std::vector<TCurve*> r;
        for (TCurve* c : dia->Curves)
            if (c->eCode() == ExygWork)
                r.push_back(c);
        return r;
    }
};

}  // namespace

TEST(SoilImprovement, SideSlopeZeroDoesNothing)
{
    ExygFixture f;
    // The right side slope. At 0 the run stops before it changes anything: no curve, no message,
    // and CalcOk stays as it was.
    f.rec.Vals[3] = 0;
    EXPECT_FALSE(AddAutoExyg(*f.dia, f.rec, nullptr));
    EXPECT_TRUE(f.Exyg().empty());
    EXPECT_TRUE(f.Texts().empty());
    EXPECT_TRUE(f.dia->CalcOk);
}

TEST(SoilImprovement, TroughBetweenTwoSideSlopes)
{
    ExygFixture f;
    f.Level();
    ASSERT_TRUE(AddAutoExyg(*f.dia, f.rec, nullptr)) << ::testing::PrintToString(f.Texts());
    ASSERT_EQ(f.Exyg().size(), 1u);
    const TCurve* c = f.Exyg()[0];
    // Unlike the parallel linings and the barriers, the improvement is not marked for automatic
    // removal.
    EXPECT_FALSE(c->AutoRemove);
    EXPECT_EQ(TWorksSection::XY(*c).front(), (std::pair<double, double>{-15, 10}));
    EXPECT_EQ(TWorksSection::XY(*c).back(), (std::pair<double, double>{15, 10}));
    // The bottom at 9, 1 m down the 100 % side slopes.
    EXPECT_NEAR(c->GetX(1), -14, 1e-9);
    EXPECT_NEAR(c->GetY(1), 9, 1e-9);
    // Counted from the end, so the check holds however many points the bottom has between its two
    // corners.
    EXPECT_NEAR(c->GetX(c->Count() - 2), 14, 1e-9);
}

TEST(SoilImprovement, RightMissKeepsTheCurveWarnsAndClearsCalcOk)
{
    ExygFixture f;
    // The right end at 15 lies at -5, below the bottom at 9.
    ASSERT_FALSE(AddAutoExyg(*f.dia, f.rec, nullptr));
    ASSERT_EQ(f.Exyg().size(), 1u);
    EXPECT_FALSE(f.dia->CalcOk);
    EXPECT_TRUE(f.HasText("Η Εξυγίανση δεν μπόρεσε να υπολογισθεί από δεξιά."));
    const TCurve* c = f.Exyg()[0];
    EXPECT_NEAR(c->GetX(c->Count() - 1), 15, 1e-9);
    EXPECT_NEAR(c->GetX(0), -15, 1e-9);
}

TEST(SoilImprovement, DiagramHeightIsNegatedOnRequestAndUndefinedAddsNothing)
{
    ExygFixture f;
    f.rec.ApoFys = false;
    f.rec.DiagCode = 30;
    f.Level();
    TDiagrammata diagrams;
    TDiagramma& d = diagrams.ReNewDiagramma(30, "h");
    // The diagram's -10 is negated to 10 by DiagRev, and the bottom lies 1 below it, at 9, as with
    // the level ground.
    d.NewPoint(0, -10);
    d.NewPoint(1000, -10);
    f.rec.DiagRev = true;
    ASSERT_TRUE(AddAutoExyg(*f.dia, f.rec, &diagrams));
    EXPECT_NEAR(f.Exyg()[0]->GetY(1), 9, 1e-9);
    // Without a diagram of that code: nothing.
    f.rec.DiagCode = 31;
    EXPECT_FALSE(AddAutoExyg(*f.dia, f.rec, &diagrams));
    // Still the curve of the first run: a refused run neither adds a curve nor removes the earlier
    // one.
    EXPECT_EQ(f.Exyg().size(), 1u);
    TDiagramma& u = diagrams.ReNewDiagramma(32, "u");
    // Diagram 32 exists, but its value counts as undefined, which must end like a missing diagram
    // and not as a trough at that height.
    u.NewPoint(0, -98765);
    u.NewPoint(1000, -98765);
    f.rec.DiagCode = 32;
    EXPECT_FALSE(AddAutoExyg(*f.dia, f.rec, &diagrams));
    EXPECT_EQ(f.Exyg().size(), 1u);
}

TEST(Barriers, UndefinedBarrierPointCreatesNothing)
{
    TWorksSection f;
    std::array<TMso, 2> mso;
    mso[0].Default();
    mso[1].side = 2;
    mso[1].Default();
    // A stale curve id, which the refused call has to reset to -1 so that the section does not
    // point to a curve it lacks.
    f.dia->Mso[1].CurveId = 44;
    const int32_t before = f.dia->Curves.Count();
    EXPECT_EQ(AddMSOCurve(*f.dia, mso, 3, 2), nullptr);
    EXPECT_EQ(f.dia->Mso[1].CurveId, -1);
    EXPECT_EQ(f.dia->Curves.Count(), before);

    // With coordinates given the barrier point counts as defined, and the same call now succeeds.
    f.dia->Mso[1].X = 6;
    f.dia->Mso[1].Y = 1;
    f.dia->DxFactor = 2;
    TCurve* c = AddMSOCurve(*f.dia, mso, 3, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(f.dia->Mso[1].CurveId, c->id);
    EXPECT_TRUE(f.dia->Mso[1].Active);
    EXPECT_TRUE(c->AutoRemove);
    EXPECT_EQ(c->Count(), mso[1].C.Count());
    // Widths from the drawing's first point doubled, heights as drawn.
    double minX = 1e9, maxX = -1e9, d0 = 1e9, d1 = -1e9;
    for (int32_t i = 0; i < c->Count(); ++i) {
        minX = std::min(minX, c->GetX(i));
        maxX = std::max(maxX, c->GetX(i));
    }
    for (int32_t i = 0; i < mso[1].C.Count(); ++i) {
        d0 = std::min(d0, mso[1].C.GetPoint(i)->X);
        d1 = std::max(d1, mso[1].C.GetPoint(i)->X);
    }
    EXPECT_NEAR(maxX - minX, 2 * (d1 - d0), 1e-9);
}

namespace {

// A right carriageway whose first level's only module ends at 3.5, and the
// standard barrier definitions.
struct BarrierFixture : TWorksSection {
    TStationSet stations;
    std::unique_ptr<TTypikh> typ;
    TTypOdostrosia* odo = nullptr;
    std::array<TMso, 2> mso;
    BarrierFixture()
    {
        typ = std::make_unique<TTypikh>(&stations);
        typ->KmAA = 100;
        odo = &typ->NewOdostrosia(-1, "right");
        odo->Side = 2;
        TTypModule* mod = odo->NewLevel(-1)->NewModule(-1);
        mod->eCode = 5;
        // The last point, (3.5, 10), is the carriageway edge from which the barrier position is
        // measured.
        for (double x : {0.0, 3.5}) {
            TTypPoint* p = mod->NewPoint(-1);
            p->X = x;
            p->Y = 10;
        }
        mso[0].Default();
        mso[1].side = 2;
        mso[1].Default();
    }
};

}  // namespace

TEST(Barriers, AutomaticBarrierIsPlacedBesideTheCarriagewayWhenUndefined)
{
    BarrierFixture f;
    f.dia->DxFactor = 2;
    EXPECT_EQ(AddAutoMSO(*f.dia, *f.odo, 3, f.mso), "");
    // The clearance of 0.6 is stretched by the width factor: 3.5 + 1.2 = 4.7. The drawing itself
    // is not, as the extents below show.
    EXPECT_NEAR(f.dia->Mso[1].X, 3.5 + 0.6 * 2, 1e-9);
    EXPECT_EQ(f.dia->Mso[1].Y, 10);
    TCurve* c = f.dia->CurveById(f.dia->Mso[1].CurveId);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->AutoRemove);
    EXPECT_EQ(c->Side(), 2);
    EXPECT_EQ(c->Count(), f.mso[1].C.Count());
    // Translated as drawn, no width factor.
    double minX = 1e9, maxX = -1e9, d0 = 1e9, d1 = -1e9;
    for (int32_t i = 0; i < c->Count(); ++i) {
        minX = std::min(minX, c->GetX(i));
        maxX = std::max(maxX, c->GetX(i));
    }
    for (int32_t i = 0; i < f.mso[1].C.Count(); ++i) {
        d0 = std::min(d0, f.mso[1].C.GetPoint(i)->X);
        d1 = std::max(d1, f.mso[1].C.GetPoint(i)->X);
    }
    EXPECT_NEAR(maxX - minX, d1 - d0, 1e-9);
}

TEST(Barriers, BarrierPositionGetsAModuleAndIsEvaluated)
{
    BarrierFixture f;
    ASSERT_NE(f.odo->GenericLevel, nullptr);
    ASSERT_EQ(f.odo->GenericLevel->Modules.Count(), 0);
    const std::string message = CalcMsoPos(*f.dia, *f.typ, *f.odo, f.mso);
    // The level started empty, so the module comes from this call; its single point carries the
    // barrier's position.
    ASSERT_EQ(f.odo->GenericLevel->Modules.Count(), 1);
    const TTypModule* m = f.odo->GenericLevel->Module(0);
    EXPECT_EQ(m->eCode, f.mso[1].eCode);
    ASSERT_EQ(m->Points.Count(), 1);
    const TTypPoint* p = m->Point(0);
    EXPECT_EQ(p->DxF, 1);
    EXPECT_EQ(p->DyF, 1);
    // The section's barrier point is a copy of the evaluated module point, so both must agree
    // exactly.
    EXPECT_EQ(f.dia->Mso[1].X, p->X);
    EXPECT_EQ(f.dia->Mso[1].Y, p->Y);
    EXPECT_EQ(message, "");
    // The position also includes the offset of the drawing's own first point, added to the
    // clearance 0.6 and the edge at 3.5.
    EXPECT_NEAR(p->X, f.mso[1].C.GetPoint(0)->X + 0.6 + 3.5, 1e-6);
    EXPECT_NEAR(p->Y, f.mso[1].C.GetPoint(0)->Y + 10, 1e-6);
}

TEST(SelectedDrawings, ModulesBecomeCurvesRestingOnTheirTargets)
{
    AutoLiningFixture f;
    // The left carriageway's first module has a curve in the section.
    TTypModule* road = f.odo->Level(0)->Module(0);
    TCurve* target = f.Curve(2, {{-5, 5}, {5, 5}});
    // Links the typical module to its curve in the section. The ditch below names only a
    // carriageway and a level, and this id is what turns them into a curve to rest on.
    road->CurveId = target->id;
    if (!f.typ->EpilSxedia[0])
        f.typ->EpilSxedia[0] = std::make_unique<TTypOdostrosia>(f.typ.get());
    TTypOdostrosia& sel = *f.typ->EpilSxedia[0];
    // Clears any levels already there, so the run meets only the two modules built below.
    sel.Levels.Clear();
    TTypLevel* lvl = sel.NewLevel(-1);
    TTypModule* drawing = lvl->NewModule(-1);
    drawing->eCode = 16;
    for (double x : {1.0, 2.0}) {
        TTypPoint* p = drawing->NewPoint(-1);
        p->X = x;
        p->Y = 3;
    }
    TTypModule* ditch = lvl->NewModule(-1);
    ditch->eCode = 7;
    ditch->SnapTo = 1;
    ditch->Oid2SnapTo = f.odo->id;
    ditch->Lid2SnapTo = f.odo->Level(0)->id;
    for (double x : {3.0, 4.0}) {
        TTypPoint* p = ditch->NewPoint(-1);
        p->X = x;
        p->Y = 5;
    }
    f.dia->Axes[0] = {-7, 4};
    // The argument 1 selects EpilSxedia[0]. The run writes the id of each new curve into its
    // module, and the lookups below rely on that.
    EXPECT_EQ(AddEpilSxedia(*f.dia, *f.typ, 1, f.closing), "");
    TCurve* d = f.dia->CurveById(drawing->CurveId);
    TCurve* t = f.dia->CurveById(ditch->CurveId);
    ASSERT_TRUE(d && t);
    EXPECT_EQ(d->eCode(), 16);
    EXPECT_TRUE(d->AutoRemove);
    EXPECT_EQ(d->Ref.Norm.ModId, drawing->id);
    EXPECT_EQ(t->SnapTo(), 1);
    EXPECT_EQ(t->id2SnapTo(), target->id);
    EXPECT_EQ(f.dia->tMods.Count(), 2);
    // The level takes its axis from the section's Axes[0], set to -7 above.
    EXPECT_EQ(lvl->LevelAxisPnt->X, -7);

    // Switched off for one-branch sections: nothing more.
    f.dia->EpilSxediaApplySingle = false;
    const int32_t before = f.dia->Curves.Count();
    // Being switched off is no error: the answer is empty as after a success, so only the curve
    // count shows that nothing was drawn.
    EXPECT_EQ(AddEpilSxedia(*f.dia, *f.typ, 1, f.closing), "");
    EXPECT_EQ(f.dia->Curves.Count(), before);
    // Switched on again, or the two calls below would return early with an empty answer.
    f.dia->EpilSxediaApplySingle = true;
    EXPECT_EQ(AddEpilSxedia(*f.dia, *f.typ, 2, f.closing), "Δεν βρέθηκαν Επιλεγμένα Σχέδια.");
    // A module that cannot be placed stops the walk with its reason.
    f.closing.ModuleAnswer = "no place";
    // The closing's answer is passed on unchanged; a text that is not empty means failure.
    EXPECT_EQ(AddEpilSxedia(*f.dia, *f.typ, 1, f.closing), "no place");
}
