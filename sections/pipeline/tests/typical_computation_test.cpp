// Sections computed from the default three-layer typical section in cut,
// in fill and across both; the design line of a section by points.
#include "core/translate.h"
#include "sections/pipeline/computed_columns.h"
#include "sections/pipeline/design_line.h"
#include "sections/pipeline/tests/section_fixture.h"
#include "sections/sec_splitters.h"
#include "sections/section_index.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// The section's axis stands at height 100, as the drawings test below expects. Level ground at 103
// is therefore above the road and level ground at 95 below it. The mixed ground falls from 108 to
// 92 over 80 m and passes 100 at x = 0, which puts the left side in cut and the right side in
// fill.
const TPoints CutGround{{-40, 103}, {40, 103}};
const TPoints FillGround{{-40, 95}, {40, 95}};
const TPoints MixedGround{{-40, 108}, {40, 92}};

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The size test must come first, because the subtraction would wrap round for a tail longer
    // than the text. Messages are matched by their ends, so whatever is written before the text
    // proper does not affect these tests.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// In XomStateL and XomStateR, 0 stands for cut and 1 for fill. The mixed case matters most, since
// a computation that used one state for the whole section would still pass the two level grounds.
TEST(TypicalComputation, EachSideTakesTheSlopeOfItsGround)
{
    struct Case {
        const TPoints* ground;
        int32_t left, right;
    };
    for (const Case& k : {Case{&CutGround, 0, 0}, Case{&FillGround, 1, 1}, Case{&MixedGround, 0, 1}}) {
        TypicalSectionFixture f(*k.ground);
        ASSERT_TRUE(f.Compute());
        EXPECT_TRUE(f.dia->CalcOk);
        EXPECT_EQ(f.dia->XomStateL, k.left);
        EXPECT_EQ(f.dia->XomStateR, k.right);
        // The design line runs from ground to ground, where the topsoil is
        // stripped.
        const TPoints tex = f.Tex();
        ASSERT_GE(tex.size(), 4u);
        double y = 0;
        int32_t idx = 0;
        for (const auto& p : {tex.front(), tex.back()}) {
            ASSERT_TRUE(f.dia->Fys()->YatX(p.first, y, idx, 0));
            EXPECT_NEAR(p.second, y - f.dia->FytDepth, 1e-6);
        }
        // A depth of zero would turn the check above into a comparison with the bare ground and
        // prove nothing about stripping, so the depth must be positive.
        EXPECT_GT(f.dia->FytDepth, 0);
        EXPECT_GE(f.dia->Fyt()->Count(), 2);
        EXPECT_TRUE(f.dia->ManOdos && f.dia->ManPranh && f.dia->ManFytika && f.dia->ManKladoi);
        EXPECT_GT(f.dia->Embada.Count(), 0);
    }
}

// With FirstCheckEpix set the result must be the same as without it on this ground: cut on the
// left, fill on the right. The ids show that the road and the slope of the left side both come
// from the cut defaults, so a side that kept its fill carriageway under a cut slope would fail
// here.
TEST(TypicalComputation, FillFirstRebuildsTheSideInCutWithTheCutCarriageway)
{
    TypicalSectionFixture f(MixedGround);
    f.set.FirstCheckEpix = true;
    ASSERT_TRUE(f.Compute());
    EXPECT_EQ(f.dia->XomStateL, 0);
    EXPECT_EQ(f.dia->XomStateR, 1);
    EXPECT_EQ(f.dia->OdoLid, f.typ->DefOdosOL);
    EXPECT_EQ(f.dia->OdoRid, f.typ->DefOdosER);
    EXPECT_TRUE(f.dia->ManOdos && f.dia->ManPranh && f.dia->ManFytika && f.dia->ManKladoi);
    EXPECT_FALSE(f.dia->DyoKladoi);
    EXPECT_EQ(f.dia->PranhLid, f.typ->DefPranOrygL);
    EXPECT_EQ(f.dia->PranhRid, f.typ->DefPranEpixR);
}

// The ground is 200 m above the road and ends 8 m from the axis. Each side has to report its own
// failure, so a computation that stopped after the left side would give one message instead of
// two.
TEST(TypicalComputation, AGroundTheSlopesCannotReachFailsBothSidesWithTheirMessages)
{
    // A ground far above the road on a short width: no cut slope reaches it.
    TypicalSectionFixture f({{-8, 300}, {8, 300}});
    EXPECT_FALSE(f.Compute());
    EXPECT_FALSE(f.dia->CalcOk);
    const std::string tex = f.dia->Tex()->GetName();
    // Work -1 of the built-in catalogue supplies the name by which the messages call the ground.
    const std::string ground = BuiltInErgasies().Ergasia(-1).Name;
    const std::vector<std::string> m = f.Messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_TRUE(EndsWith(m[0], TranslateTextFmt("Το πρώτο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {tex, ground})));
    EXPECT_TRUE(
        EndsWith(m[1], TranslateTextFmt("Το τελευταίο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {tex, ground})));
    // The error carries the design line itself as its data, compared here by pointer, so the line
    // must still exist after the failed computation.
    EXPECT_EQ(f.set.Errors->Item(0)->Msg.Data1, f.dia->Tex());
}

// The axis is told to take its height from a diagram that does not exist. That must end the
// computation with this single message, without further errors that merely follow from the missing
// height.
TEST(TypicalComputation, AMissingAxisHeightStopsAComputationWithTheTypicalSection)
{
    TypicalSectionFixture f(CutGround);
    f.dia->AxesRef[2].YApoDiag = 1;
    f.dia->AxesRef[2].YDiag = 777;  // no such diagram
    EXPECT_FALSE(f.Compute());
    const std::vector<std::string> m = f.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(EndsWith(m[0], TranslateText("Δεν υπάρχει το διάγραμμα Μηκοτομής ή η διατομή είναι εκτός ορίων.")));
    // The height is taken from the ground.
    EXPECT_NEAR(f.dia->Axes[2].Y, 103, 1e-9);
}

// The later runs are compared with the first one and not with their predecessor, so a small drift
// cannot build up unnoticed. The coordinates must be exactly equal, and the two counts catch
// curves or areas left behind by an earlier run.
TEST(TypicalComputation, RepeatedComputationsGiveTheSameSection)
{
    TypicalSectionFixture f(MixedGround);
    ASSERT_TRUE(f.Compute());
    const TPoints first = f.Tex();
    const int32_t curves = f.dia->Curves.Count(), areas = f.dia->Embada.Count();
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(f.Compute());
        EXPECT_EQ(f.Tex(), first);
        EXPECT_EQ(f.dia->Curves.Count(), curves);
        EXPECT_EQ(f.dia->Embada.Count(), areas);
    }
}

// CalcTex is called directly and without a typical section, so the test prepares what it reads:
// both states start undecided at -1 and the ground outline is filled by hand. The line lies
// exactly on the ground and encloses nothing, hence it is emptied and both sides fall to fill.
TEST(DesignLineByPoints, ALineOnTheGroundIsNoDesignLineAndBothSidesAreInFill)
{
    TypicalSectionFixture f({{-20, 100}, {0, 100}, {20, 100}});
    f.dia->MeTypikh = 0;
    f.dia->XomStateL = f.dia->XomStateR = -1;
    for (double x : {-10.0, 0.0, 10.0})
        f.dia->Tex()->NewPoint(-1, spPoint, x, 100, 0);
    f.dia->FysPer()->ClearPoints();
    f.dia->Fys()->CopyPointsTo(f.dia->FysPer());
    TSectionComputation c(*f.dia, nullptr, nullptr, &f.Stages);
    ASSERT_TRUE(CalcTex(c));
    EXPECT_EQ(f.dia->Tex()->Count(), 0);
    EXPECT_EQ(f.dia->XomStateL, 1);
    EXPECT_EQ(f.dia->XomStateR, 1);
    // With no design line left, both resulting outlines have as many points as the ground outline.
    EXPECT_EQ(f.dia->AnabPer()->Count(), f.dia->FysPer()->Count());
    EXPECT_EQ(f.dia->AkatPer()->Count(), f.dia->FysPer()->Count());
}

// The value -1 leaves the state open for CalcTex to decide, while 0 or 1 is a decision already
// made.
TEST(DesignLineByPoints, TheEarthworkStateOfEachSideFollowsTheGroundUnlessAlreadyDecided)
{
    struct Case {
        double groundY;
        int32_t before, want;
    };
    // Ground at 103 above a road at 100 gives cut, and ground at 97 gives fill. The third case has
    // ground at 103 again, but its state is already 1 and must stay so although the ground alone
    // would give 0.
    for (const Case& k : {Case{103, -1, 0}, Case{97, -1, 1}, Case{103, 1, 1}}) {
        // The slopes climb or drop 6 m over 11 m, so they meet a ground 3 m from the road's height
        // at x = 10.5 on either side, well inside the 30 m that the ground reaches.
        TypicalSectionFixture f({{-30, k.groundY}, {30, k.groundY}});
        f.dia->MeTypikh = 0;
        f.dia->XomStateL = f.dia->XomStateR = k.before;
        // A road 10 m wide at 100 with slopes of 1:1 to 6 m beyond its edges.
        for (auto [x, y] : TPoints{{-16, k.groundY > 100 ? 106.0 : 94.0}, {-5, 100}, {5, 100},
                                   {16, k.groundY > 100 ? 106.0 : 94.0}})
            f.dia->Tex()->NewPoint(-1, spPoint, x, y, 0);
        f.dia->FysPer()->ClearPoints();
        f.dia->Fys()->CopyPointsTo(f.dia->FysPer());
        TSectionComputation c(*f.dia, nullptr, nullptr, &f.Stages);
        ASSERT_TRUE(CalcTex(c)) << k.groundY;
        EXPECT_EQ(f.dia->XomStateL, k.want) << k.groundY;
        EXPECT_EQ(f.dia->XomStateR, k.want) << k.groundY;
    }
}

// Covers the whole life of a computed column: it is filled from the areas, kept for the sake of a
// hand-added amount, dropped when nothing feeds it, and finally cleared in two separate steps.
TEST(ComputedColumns, AreasFeedTheirColumnsByTheirWorksFactors)
{
    TErgasies cat;
    cat.Defaults();
    TDiatomh dia(nullptr);
    // Two works that both feed column 5, by 1 and by 0.5.
    TErgasiaItem& a = *cat.Ergasies.Item(0);
    TErgasiaItem& b = *cat.Ergasies.Item(1);
    // The default factors are removed first, as they could feed other columns and upset the count
    // expected below.
    a.SeSthlh.Clear();
    b.SeSthlh.Clear();
    a.AddFactor(5, 1);
    b.AddFactor(5, 0.5);
    TEmbado* ea = dia.NewEmbado(ekComputed);
    ea->SeteCode(a.eCode());
    ea->SetEmbado(10);
    ea->SetMhkos(3);
    TEmbado* eb = dia.NewEmbado(ekComputed);
    eb->SeteCode(b.eCode());
    eb->SetEmbado(4);
    eb->SetMhkos(2);
    // A column with only hand-added area, and one left over from before.
    auto hand = std::make_unique<TCalcedSthlh>();
    hand->sCode = 9;
    hand->ePlus = 7;
    dia.CalcedSthles.Add(std::unique_ptr<TKeyItem>(hand.release()));
    auto stale = std::make_unique<TCalcedSthlh>();
    stale->sCode = 11;
    stale->Embado = 50;
    stale->trMetra = 3;
    dia.CalcedSthles.Add(std::unique_ptr<TKeyItem>(stale.release()));

    // The second run shows that the sums start afresh. If they were added to the earlier ones,
    // column 5 would hold 24 instead of 12.
    for (int run = 0; run < 2; ++run) {
        CalcedSthlesCompute(dia, cat);
        // The two remaining columns are 5, which the areas feed, and 9, which lives on its
        // hand-added amount.
        ASSERT_EQ(dia.CalcedSthles.Count(), 2);
        const int32_t at5 = dia.CalcedSthles.KeyExist(5);
        ASSERT_GE(at5, 0);
        const auto& c5 = *static_cast<TCalcedSthlh*>(dia.CalcedSthles[at5]);
        // The area is 10 x 1 + 4 x 0.5 = 12, and the length below uses the same factors: 3 x 1 + 2
        // x 0.5 = 4.
        EXPECT_DOUBLE_EQ(c5.Embado, 12);
        EXPECT_DOUBLE_EQ(c5.Mhkos, 4);
        EXPECT_EQ(c5.trMetra, 2);
        EXPECT_GE(dia.CalcedSthles.KeyExist(9), 0);
        // Column 11 had an area from before, but no work feeds it and it has no hand-added part,
        // so it must go.
        EXPECT_EQ(dia.CalcedSthles.KeyExist(11), -1);
    }
    // Clearing the hand-added part removes column 9, which had nothing else, and leaves column 5.
    // Clearing the automatic part then removes that one too.
    CalcedSthlesZeroPlus(dia);
    EXPECT_EQ(dia.CalcedSthles.KeyExist(9), -1);
    EXPECT_GE(dia.CalcedSthles.KeyExist(5), 0);
    CalcedSthlesZeroAuto(dia);
    EXPECT_EQ(dia.CalcedSthles.Count(), 0);
}

TEST(CompositeDesignLine, SplittersBelowTheSharedLineFollowItsRoadChanges)
{
    TDiatomh dia(nullptr, true);
    TCurve* tex = dia.Tex();
    // The points lie at x = -10, -5, 0, 5 and 10, so road 5 covers the first three and road 7 the
    // last two.
    const int32_t roads[] = {5, 5, 5, 7, 7};
    for (int32_t i = 0; i < 5; ++i)
        tex->NewPoint(-1, spPoint, -10 + 5 * i, 100, 0)->Road = roads[i];
    // Of these three splitters only the locked one may survive. The unlocked one on the ground and
    // the one above the design line have to be cleared.
    NewSplitter(dia, 5, skGround, 1)->Locked = true;
    NewSplitter(dia, 5, skGround, 2);
    NewSplitter(dia, 5, skAboveDesign, 3);
    dia.CalcOk = true;
    TSectionComputation c(dia, nullptr, nullptr);
    EXPECT_TRUE(CalcTexSingleComposite(c));
    ASSERT_EQ(dia.FysSplitter.Count(), 1);
    EXPECT_TRUE(dia.FysSplitter[0]->Locked);
    EXPECT_EQ(dia.AboveTexSplitter.Count(), 0);
    std::vector<std::pair<double, int32_t>> below;
    for (const TSplitterItem* s : dia.BelowTexSplitter)
        below.emplace_back(s->x(), s->Roadid);
    // One splitter stands at the start of the line, one at x = 0 where road 5 ends, and one at the
    // end of the line with road 7.
    EXPECT_EQ(below, (std::vector<std::pair<double, int32_t>>{{-10, 5}, {0, 5}, {10, 7}}));
    // The road change is marked on the last point of the first road.
    EXPECT_TRUE(DimSetHas(tex->Point(2).DimSet, dfTexEnd));
    // Point 1 lies within road 5, with the same road on both sides, so it carries no mark.
    EXPECT_FALSE(DimSetHas(tex->Point(1).DimSet, dfTexEnd));
}

// These grounds may succeed or fail, and the test does not fix which. It asks that a failure
// leaves a message, that CalcOk agrees with the returned value, and that a second run on the same
// section ends like the first.
TEST(TypicalComputation, DegenerateGroundsFailTheirStepWithoutCrashOrLoop)
{
    const TPoints grounds[] = {
        {{0, 100}, {0, 100}},                               // coincident points
        {{-40, 100}, {-40, 100}, {40, 100}, {40, 100}},     // repeated ends
        {{-40, 95}, {0, 95}, {0, 105}, {40, 105}},          // a vertical step at the axis
        {{-2, 95}, {2, 95}},                                // shorter than the road
        {{-40, 1e9}, {40, 1e9}},                            // far above
        {{-1e7, 100}, {1e7, 100}},                          // very wide
        {{-40, 100}, {-20, 100}, {-30, 100}, {40, 100}},    // turning back
    };
    for (const TPoints& g : grounds) {
        TypicalSectionFixture f(g);
        const bool ok = f.Compute();
        if (!ok) {
            EXPECT_FALSE(f.Messages().empty());
        }
        EXPECT_EQ(ok, f.dia->CalcOk);
        // A second run ends the same way.
        EXPECT_EQ(f.Compute(), ok);
    }
}

// The slopes run at 1:1 from (-12, 94) to (-6, 100) and from (6, 100) to (12, 94). They cross the
// outline at height 98 at x = -8 and x = 8, so the line loses its lower ends there and a splitter
// marks each new end.
TEST(CompositeDesignLine, EachRoadsOwnDesignLineIsComputedAndBoundedBySplitters)
{
    TDiatomh sub(nullptr);
    TDiatomh dia(nullptr, true);
    dia.SubDiats = std::make_unique<TDiatJoinOrder>();
    ASSERT_NE(dia.SubDiats->AddDiat(5, 1, &sub, 0), nullptr);
    for (auto [x, y] : TPoints{{-30, 98}, {30, 98}})
        dia.TexPer()->NewPoint(-1, spPoint, x, y, 0);
    // The road's design line on a low bank, crossing the outline.
    TCurve* tex = dia.Tex();
    for (auto [x, y] : TPoints{{-12, 94}, {-6, 100}, {6, 100}, {12, 94}})
        tex->NewPoint(-1, spPoint, x, y, 0)->Road = 5;
    tex->Road = 5;
    dia.CalcOk = true;
    dia.CalcWithEmbado = false;
    TSectionComputation c(dia, nullptr, nullptr);
    EXPECT_TRUE(CalcTexAndKStrosTMultiComposite(c));
    ASSERT_EQ(dia.BelowTexSplitter.Count(), 2);
    // The splitters are compared with the ends of the line as they are after the computation, so
    // both must have followed the same shortening.
    EXPECT_NEAR(dia.BelowTexSplitter[0]->x(), tex->Point(0).X(), 1e-9);
    EXPECT_NEAR(dia.BelowTexSplitter[1]->x(), tex->Point(tex->Count() - 1).X(), 1e-9);
    EXPECT_EQ(dia.BelowTexSplitter[0]->Roadid, 5);
    // The design line now ends on the outline.
    EXPECT_NEAR(tex->Point(0).Y(), 98, 1e-6);
    EXPECT_NEAR(tex->Point(tex->Count() - 1).Y(), 98, 1e-6);
}

// The drawing is put in the selected drawings of the middle axis and computed with the switch on
// and off, so that its curve is known to come from EpilSxediaApplySingle.
TEST(TypicalComputation, SelectedDrawingsArePlacedAtTheBranchAxisWhenApplied)
{
    for (bool apply : {true, false}) {
        TypicalSectionFixture f(CutGround);
        TTypOdostrosia& drawing = *f.typ->EpilSxedia[2];
        TTypLevel& lvl = *drawing.Level(0);
        TTypModule& m = *lvl.NewModule(-1);
        m.eCode = 16;  // a drawing
        m.fCode = 5;
        m.SSide = 2;
        const TTypPoint* ref = lvl.LevelAxis();
        for (auto [dx, dy] : TPoints{{8, 0}, {9, 1}}) {
            TTypPoint& p = *m.NewPoint(-1);
            p.Kind = 0;
            p.Dx = dx;
            p.Dy = dy;
            p.DxF = p.DyF = 1;
            SetTypPointRef(ref, p.DxPointRec);
            SetTypPointRef(ref, p.DyPointRec);
            // Each point is measured from the one before it, the first from the level's axis. The
            // offsets therefore add up: x is 8 and then 8 + 9 = 17, and y is 100 and then 99,
            // because a positive Dy leads downwards.
            ref = &p;
        }
        f.dia->EpilSxediaApplySingle = apply;
        ASSERT_TRUE(f.Compute()) << apply << " " << (f.Messages().empty() ? "" : f.Messages()[0]);
        const TCurve* c = f.dia->CurveById(m.CurveId);
        if (!apply) {
            // The module may still hold the id of some curve, so the check is that no such curve
            // belongs to this drawing.
            EXPECT_TRUE(c == nullptr || c->Ref.Norm.OdoId != drawing.id);
            continue;
        }
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->AutoRemove);
        EXPECT_EQ(c->Ref.Norm.OdoId, drawing.id);
        ASSERT_EQ(c->Count(), 2);
        // The absolute value accepts the drawing on either side of the axis, since only its
        // distance matters here.
        EXPECT_NEAR(std::fabs(c->Point(0).X()), 8, 1e-9);
        EXPECT_NEAR(c->Point(0).Y(), 100, 1e-9);
        EXPECT_NEAR(std::fabs(c->Point(1).X()), 17, 1e-9);
        EXPECT_NEAR(c->Point(1).Y(), 99, 1e-9);
    }
}

// Codes -4 and 4 must give the superelevation warning and -2 and 2 the width warning, while 7
// stands for a diagram whose missing value raises neither.
TEST(TypicalComputation, DiagramsWithoutAValueAtTheStationAreWarnedOnce)
{
    struct Case {
        int32_t code;
        bool warned;
    };
    for (const Case& k : {Case{-4, true}, Case{4, true}, Case{-2, true}, Case{2, true}, Case{7, false}}) {
        TypicalSectionFixture f(CutGround);
        // A diagram that ends before the section's station.
        TDiagramma& d = f.source.Diagrams.ReNewDiagramma(k.code, "short");
        d.NewPoint(0, 1);
        d.NewPoint(100, 1);
        // The result is not checked, because the test is about the warning alone.
        f.Compute();
        const std::string text = std::abs(k.code) == 4 ? "Το διάγραμμα επικλίσεων δεν έχει τιμή στην διατομή %s."
                                                      : "Το διάγραμμα πλάτους δεν έχει τιμή στην διατομή %s.";
        // The matches are counted instead of searched for, so that a warning given twice fails as
        // well.
        int32_t found = 0;
        for (const std::string& m : f.Messages())
            found += EndsWith(m, TranslateTextFmt(text, {f.dia->Name()})) ? 1 : 0;
        EXPECT_EQ(found, k.warned ? 1 : 0) << k.code;
    }
}

// Road 7 rises from (0, 99) by 1 in 3 and reaches the surface of road 5 at (3, 100), just before
// that road's edge at x = 4. From there the joined line follows road 7.
TEST(CompositeDesignLine, DesignLinesOfRoadsThatMeetAreJoinedIntoOneBeforeTheyAreComputed)
{
    TDiatomh five(nullptr), seven(nullptr);
    five.Setid(1);
    seven.Setid(2);
    TDiatomh dia(nullptr, true);
    dia.SubDiats = std::make_unique<TDiatJoinOrder>();
    ASSERT_NE(dia.SubDiats->AddDiat(5, 1, &five, 0), nullptr);
    ASSERT_NE(dia.SubDiats->AddDiat(7, 2, &seven, 1), nullptr);
    for (auto [x, y] : TPoints{{-30, 98}, {30, 98}})
        dia.TexPer()->NewPoint(-1, spPoint, x, y, 0);
    // Road 5 on a bank; road 7 starts inside it and leaves it on the right.
    const auto line = [&](int32_t road, const TPoints& pts) {
        TCurve* t = dia.NewCurveByEKS(2, 3, 3);
        t->Road = road;
        for (auto [x, y] : pts) {
            TSecPoint* p = t->NewPoint(-1, spPoint, x, y, 0);
            p->Road = road;
            p->fCode = 1;
        }
        // The limits are brought up to date once all points are in, before the computation uses
        // the curve.
        t->ReCalcLimits();
        return t;
    };
    line(5, {{-12, 94}, {-6, 100}, {4, 100}, {10, 94}});
    line(7, {{0, 99}, {6, 101}, {14, 101}, {20, 95}});
    dia.CalcOk = true;
    dia.CalcWithEmbado = false;
    TSectionComputation c(dia, nullptr, nullptr);
    EXPECT_TRUE(CalcTexSingleComposite(c));
    std::vector<TCurve*> lines;
    // A line taken into the joined one must be gone or empty, so only design lines that still have
    // points are collected.
    for (TCurve* k : dia.Curves)
        if (k->fCode == 1 && k->Count() > 0)
            lines.push_back(k);
    ASSERT_EQ(lines.size(), 1u);
    TCurve& joined = *lines[0];
    EXPECT_EQ(joined.Road, 5);
    EXPECT_TRUE(joined.isCompCurve);
    // From the ground left of road 5 to the ground right of road 7.
    EXPECT_NEAR(joined.Point(0).Y(), 98, 1e-6);
    // The right slope of road 7 falls from (14, 101) to (20, 95) and meets height 98 at x = 17. On
    // the left, road 5 meets it at x = -8.
    EXPECT_NEAR(joined.Point(joined.Count() - 1).Y(), 98, 1e-6);
    EXPECT_LT(joined.Point(0).X(), -6);
    EXPECT_GT(joined.Point(joined.Count() - 1).X(), 14);
    // Splitters below the design line at its ends and where road 7 takes
    // over.
    std::vector<int32_t> roads;
    for (const TSplitterItem* s : dia.BelowTexSplitter)
        roads.push_back(s->Roadid);
    EXPECT_EQ(roads, (std::vector<int32_t>{5, 5, 7}));
}
