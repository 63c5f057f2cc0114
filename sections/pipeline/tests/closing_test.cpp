// The closing of single work lines and of whole families on a section of
// level ground at 0 with a bank 4 m high and 8 m wide at its top.
#include "sections/pipeline/closing.h"

#include "sections/curve_trim_shape.h"
#include "sections/section_index.h"
#include "sections/embado.h"
#include "sections/pipeline/tests/section_test_support.h"
#include "sections/tests/curve_fixture.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {


// The section the tests start from, built afresh in each of them. Tex is the bare bank from -10 to
// 10, while TexPer runs on along the ground to -20 and 20. The set's catalogue points at the
// member works, so a test alters a family's rules by changing works before it calls a closing.
struct TBankSection : TCurveTestSection {
    TErgasies works;
    TBankSection()
    {
        works.Defaults();
        set.Catalogue = &works;
        SetPoints(section.Fys(), {{-20, 0}, {20, 0}});
        // The outline is derived from the ground, so this has to follow the line that sets the
        // ground's points.
        RefillGroundOutline(section);
        SetPoints(section.Tex(), {{-10, 0}, {-4, 4}, {4, 4}, {10, 0}});
        SetPoints(section.TexPer(), {{-20, 0}, {-10, 0}, {-4, 4}, {4, 4}, {10, 0}, {20, 0}});
    }
    // Adds a line by its work code, which is not the family code: work 18 belongs to family 15 and
    // work 5 to family 6. The points are taken as given and nothing is closed yet.
    TCurve* Line(int32_t work, const TXY& pts, int32_t side = sdCentre)
    {
        TCurve* c = section.NewCurveByEKS(work, klSingle, side);
        SetPoints(c, pts);
        return c;
    }
};

}  // namespace

TEST(CloseCurve, FamilyKeptAsDrawnIsOnlyMarkedUsed)
{
    TBankSection s;
    TCurve* wall = s.Line(11, {{-12, -2}, {-12, 3}, {-11, 3}});
    // Guards the premise: if the default catalogue gave this family another trim function, the
    // checks below would test something else.
    ASSERT_EQ(s.works.Family(wall->fCode).TargetTrimFunction, tfAsIs);
    const TXY before = XYs(*wall);
    EXPECT_TRUE(CloseCurve(*wall, true));
    EXPECT_EQ(wall->UsedState, 1);
    // The wall reaches from -2 to 3 across the ground at 0, so a trimming would show in its
    // points.
    EXPECT_EQ(XYs(*wall), before);
    EXPECT_EQ(s.section.Embada.Count(), 0);
    EXPECT_TRUE(s.set.Texts().empty());
}

TEST(CloseCurve, MissingTargetIsAnErrorNamingTheLineWithItsId)
{
    TBankSection s;
    // No line of the section belongs to family 77, so the search for a target comes back empty.
    s.works.Family(15).TargetfCode = 77;
    TCurve* drain = s.Line(18, {{-8, 1}, {-6, 1}});
    EXPECT_FALSE(CloseCurve(*drain, false));
    ASSERT_EQ(s.set.Texts().size(), 1u);
    EXPECT_EQ(MessageText(s.set, 0), "Δεν υπάρχει η γραμμή στόχος για την \"" + std::to_string(drain->id) + ".Στραγγιστήρι\"");
    // A line that would be its own target.
    s.works.Family(15).TargetfCode = 15;
    EXPECT_FALSE(CloseCurve(*drain, false));
    // Messages add up over the calls: the second refusal brings its own and does not replace the
    // first.
    EXPECT_EQ(s.set.Texts().size(), 2u);
}

TEST(CalcOdostrosia, SectionWithoutPavementSucceedsWithEmptyLimits)
{
    TBankSection s;
    // The zeros are there to be overwritten; the call itself must set the empty limits.
    double left = 0, right = 0;
    EXPECT_TRUE(CalcOdostrosia(s.section, left, right));
    // The left limit lies far right of the right one, so the interval is empty, and the first
    // layer to arrive replaces both by a plain minimum and maximum.
    EXPECT_EQ(left, 1e9);
    EXPECT_EQ(right, -1e9);
}

TEST(CalcOdostrosia, LimitsWidenOverTheLayersOfTheCurrentRoadOnly)
{
    TBankSection s;
    TCurve* a = s.Line(5, {{-6, 2}, {-5, 4.5}, {5, 4.5}, {6, 2}});
    TCurve* b = s.Line(6, {{-7, 1}, {-6, 4.6}, {6, 4.6}, {7, 1}});
    // This layer is marked as used beforehand. It still has to count for the limits, and the
    // expected -7 and 7 come from it, since the other layer of the road reaches only -6 and 6.
    b->UsedState = 1;
    TCurve* other = s.Line(9, {{-9, 2}, {9, 2}});
    // The widest line belongs to another road; if it were counted the limits would be -9 and 9.
    other->Road = 7;
    a->Road = b->Road = 4;
    // The current road selects the layers, so it must be set before the call.
    s.section.CurRoad = 4;
    double left = 0, right = 0;
    ASSERT_TRUE(CalcOdostrosia(s.section, left, right)) << ::testing::PrintToString(s.set.Texts());
    EXPECT_EQ(a->UsedState, 1);
    EXPECT_EQ(other->UsedState, 0);
    EXPECT_NEAR(left, -7, 1e-9);
    EXPECT_NEAR(right, 7, 1e-9);
}

TEST(CalcGenCurves, FamilyWithoutLinesSucceedsAndAFailureStopsTheFamily)
{
    TBankSection s;
    EXPECT_TRUE(CalcGenCurves(s.section, 15));
    s.works.Family(15).TargetfCode = 77;
    TCurve* first = s.Line(18, {{-8, 1}, {-6, 1}});
    TCurve* second = s.Line(18, {{6, 1}, {8, 1}});
    EXPECT_FALSE(CalcGenCurves(s.section, 15));
    // Both lines lack a target, so a walk that went on after the first failure would leave two
    // messages.
    EXPECT_EQ(s.set.Texts().size(), 1u);
    EXPECT_EQ(first->UsedState, 0);
    EXPECT_EQ(second->UsedState, 0);
}

// A lining on the left fill slope that stops short of the design outline
// at its lower end.
TEST(CalcEpendysh, LiningMissingItsTargetIsExtendedInATypicalComputationAndReportedBySide)
{
    for (int32_t meTypikh : {0, 1}) {
        for (int32_t side : {sdLeft, sdRight}) {
            TBankSection s;
            s.section.MeTypikh = meTypikh;
            // The lining crosses the bank once, at x = -6 where the bank stands at 2.667, between
            // its points at 3 and 2. At x = -9 it is at 3 over a bank at 0.667, so the second
            // crossing is missing. The right side is the mirror image, with its points still
            // running from left to right.
            const TXY pts = side == sdLeft ? TXY{{-9, 3}, {-6, 3}, {-6, 2}} : TXY{{6, 2}, {6, 3}, {9, 3}};
            TCurve* lining = s.Line(10, pts, side);
            const bool ok = CalcEpendysh(s.section, false);
            ASSERT_FALSE(s.set.Texts().empty()) << meTypikh << side;
            const std::string text = MessageText(s.set, s.set.Texts().size() - 1);
            // Outside a typical computation no correction is tried: the closing fails with the
            // plain message and names no side.
            if (meTypikh == 0) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(text, "Η γραμμή \"Επένδυση Πρανών\" δεν έχει αρκετές τομές.");
                continue;
            }
            const std::string sideText = side == sdLeft ? "(Αριστερή πλευρά)." : "(Δεξιά πλευρά).";
            EXPECT_TRUE(ok);
            EXPECT_EQ(text, "Η \"Επένδυση Πρανών\" δεν είχε τομή και διορθώθηκε αυτόματα. Παρακαλώ κάνετε έλεγχο "
                            "ορθότητας " +
                                sideText);
            // Only the warning: the silent first attempt left nothing.
            EXPECT_EQ(s.set.Texts().size(), 1u);
            const TSecError* last = s.set.Errors.Item(s.set.Errors.Count() - 1);
            EXPECT_EQ(last->Kind, secWarning);
            // Item1 holds the index of the corrected end point, which is the first on the left and
            // the last on the right.
            EXPECT_EQ(last->Msg.Item1, side == sdLeft ? 0 : lining->Count() - 1);
            // Extended to the design line's end on its side.
            const TSecPoint& end = side == sdLeft ? lining->Point(0) : lining->Point(lining->Count() - 1);
            EXPECT_NEAR(end.X(), side == sdLeft ? -10 : 10, 1e-9);
            EXPECT_NEAR(end.Y(), 0, 1e-9);
        }
    }
}

TEST(CalcEpendysh, LiningStillMissingAfterTheCorrectionIsAnErrorNamingTheSideAndTheOthersGoOn)
{
    TBankSection s;
    s.section.MeTypikh = 1;
    // The line stays above the bank over its whole length: 2.5 against 0.667 at x = -9 and 5.5
    // against 3.333 at x = -5. It has no crossing at all, unlike the one on the right, which has
    // one.
    s.Line(10, {{-9, 2.5}, {-5, 5.5}}, sdLeft);
    TCurve* good = s.Line(10, {{6, 2}, {6, 3}, {9, 3}}, sdRight);
    // One failed lining makes the whole call fail, even though the next one is still closed.
    EXPECT_FALSE(CalcEpendysh(s.section, false));
    // The second attempt reports its own failure, then the side's error;
    // the other lining's warning follows.
    ASSERT_EQ(s.set.Texts().size(), 3u) << ::testing::PrintToString(s.set.Texts());
    EXPECT_EQ(MessageText(s.set, 1), "Η \"Επένδυση Πρανών\" δεν είχε τομή αν και διορθώθηκε αυτόματα (Αριστερή πλευρά).");
    EXPECT_EQ(s.set.Errors.Item(1)->Kind, secError);
    EXPECT_NE(MessageText(s.set, 2).find("(Δεξιά πλευρά)."), std::string::npos);
    EXPECT_EQ(good->UsedState, 1);
    // Echo has to be on again after the attempts made in silence, or later messages would be lost.
    EXPECT_TRUE(s.set.Errors.Echo());
}

TEST(CalcEpendysh, AutomaticLiningsRunOnlyInATypicalComputationWithAddItems)
{
    for (int32_t meTypikh : {0, 1})
        for (bool add : {false, true}) {
            TBankSection s;
            s.section.MeTypikh = meTypikh;
            int32_t calls = 0;
            const bool ok = CalcEpendysh(s.section, add, [&](TDiatomh&) {
                ++calls;
                // The step answers false so that the result tells whether it ran: the call can
                // fail only through it, as the section has no linings.
                return false;
            });
            // Of the four combinations, only a typical computation with added items calls the
            // step.
            const bool runs = add && meTypikh == 1;
            EXPECT_EQ(calls, runs ? 1 : 0);
            EXPECT_EQ(ok, !runs);
        }
}

TEST(CalcFytika, TopsoilOfOnePointIsDeletedAndNoneSucceeds)
{
    TBankSection s;
    EXPECT_TRUE(CalcFytika(s.section));
    s.Line(3, {{0, -1}});
    // The call succeeds although the line cannot be closed: a single point is removed, not
    // reported as a failure.
    EXPECT_TRUE(CalcFytika(s.section));
    EXPECT_EQ(s.section.Fyt(), nullptr);
}

TEST(CalcFytikaComposite, TopsoilLinesBecomeOneLineOfTheOutlinesStretchWithItsFlags)
{
    TBankSection s;
    // The line is a box 0.3 deep, from the ground at -10 down, across and up again at 10.
    s.Line(3, {{-10, 0}, {-10, -0.3}, {10, -0.3}, {10, 0}});
    ASSERT_TRUE(CalcFytikaComposite(s.section)) << ::testing::PrintToString(s.set.Texts());
    ASSERT_EQ(s.section.CurveByFKSCount(3, 0, 0), 1);
    TCurve* c = s.section.Fyt();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isCompCurve);
    std::vector<int32_t> flags;
    for (const TSecPoint* p : c->PList)
        flags.push_back(p->FytFlag);
    // Stops the test here if the line is too short, because flags[1] is read below.
    ASSERT_GE(flags.size(), 4u) << ::testing::PrintToString(XYs(*c));
    EXPECT_EQ(flags.front(), 1) << ::testing::PrintToString(flags);
    EXPECT_EQ(flags[1], 4) << ::testing::PrintToString(flags);
    EXPECT_EQ(flags.back(), 4) << ::testing::PrintToString(flags);
    // The points must carry the id of the new line, not that of the line they were built from.
    for (const TSecPoint* p : c->PList)
        EXPECT_EQ(p->eId, c->id);
    // The outline was the ground again before the new line closed into it.
    double lowest = 0;
    // The search starts from 0, the level of the ground, so only a point below it can change the
    // result.
    for (const TSecPoint* p : s.section.FysPer()->PList)
        lowest = std::min(lowest, p->Y());
    EXPECT_NEAR(lowest, -0.3, 1e-9);
    ::testing::Test::RecordProperty("flags", ::testing::PrintToString(flags));
}

// A topsoil family that does not join its lines into the outline leaves no
// topsoil point in it: no stretch to build a line from.
TEST(CalcFytikaComposite, NoTopsoilPointInTheOutlineFailsWithoutANewLine)
{
    TBankSection s;
    // Changed before the line is closed, as the join rule is read from the catalogue.
    s.works.Family(3).TargetJoinWay = 0;
    s.Line(3, {{-10, 0}, {-10, -0.3}, {10, -0.3}, {10, 0}});
    EXPECT_FALSE(CalcFytikaComposite(s.section));
    // The trimming itself succeeded.
    EXPECT_TRUE(s.set.Texts().empty()) << ::testing::PrintToString(s.set.Texts());
    // The line that was drawn is gone too: the failure does not bring it back.
    EXPECT_EQ(s.section.CurveByFKSCount(3, 0, 0), 0);
    ExpectXYNear(*s.section.FysPer(), {{-20, 0}, {20, 0}});
}

TEST(CalcSkafes, TroughsCloseAgainstTheGroundOutlineInIdOrder)
{
    TBankSection s;
    // Both ends stand at 0.5 and the bottom lies at -1, so the upright sides cross the ground at x
    // = -8 and 8.
    TCurve* trough = s.Line(15, {{-8, 0.5}, {-8, -1}, {8, -1}, {8, 0.5}});
    EXPECT_TRUE(CalcSkafes(s.section)) << ::testing::PrintToString(s.set.Texts());
    EXPECT_EQ(trough->UsedState, 1);
}

// Three roads joined in order 2, 5, 9; road 5's link is not valid.
TEST(CalcOdostrosiaComposite, EachValidSubSectionsRoadIsClosedInJoinOrderAfterItsSteps)
{
    TCurveTestSet set;
    TErgasies works;
    works.Defaults();
    set.Catalogue = &works;
    TDiatomh composite(&set, true);
    TDiatomh a(&set), b(&set), c(&set);
    // The sections are added as 9, 2, 5 while their last argument gives the order 0, 1, 2 to roads
    // 2, 5, 9. The expected order is therefore not that of these calls.
    composite.SubDiats->AddDiat(9, 3, &c, 2);
    composite.SubDiats->AddDiat(2, 1, &a, 0);
    composite.SubDiats->AddDiat(5, 2, &b, 1)->Valid = false;
    SetPoints(composite.TexPer(), {{-20, 0}, {-10, 0}, {-4, 4}, {4, 4}, {10, 0}, {20, 0}});
    for (int32_t road : {2, 5, 9}) {
        // Each road's layer lies over the one closed before it.
        const double h = 4.5 + road * 0.1;
        TCurve* layer = composite.NewCurveByEKS(5, klSingle, sdCentre);
        SetPoints(layer, {{-6 - road * 0.1, 1}, {-5, h}, {5, h}, {6 + road * 0.1, 1}});
        layer->Road = road;
    }
    std::vector<int32_t> walls, sides;
    TCompositeRoadSteps steps;
    steps.FixWalls = [&](TDiatomh& d, TCurve& outline) {
        EXPECT_EQ(&outline, composite.TexPer());
        // CurRoad is recorded from inside the step, which shows that the walk sets it before
        // calling.
        walls.push_back(d.CurRoad);
    };
    steps.FixPavementSides = [&](TDiatomh& d) { sides.push_back(d.CurRoad); };
    composite.CalcOk = true;
    EXPECT_TRUE(CalcOdostrosiaComposite(composite, *composite.TexPer(), steps))
        << ::testing::PrintToString(set.Texts());
    EXPECT_EQ(walls, (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(sides, (std::vector<int32_t>{2, 9}));
    int32_t idx = -1;
    // The layer of the invalid road 5 stays in the section, but unused.
    for (int32_t k = 0; TCurve* layer = composite.CurveByFKS(k, idx, 6, 0, 0); ++k)
        EXPECT_EQ(layer->UsedState, layer->Road == 5 ? 0 : 1) << layer->Road;

    // A failed road ends the walk: linings of road 2 fail, road 9 is not
    // reached.
    walls.clear();
    composite.CalcOk = true;
    TCurve* bad = composite.NewCurveByEKS(10, klSingle, sdLeft);
    // This lining lies above the bank along its whole length and crosses nothing, so road 2 cannot
    // be closed.
    SetPoints(bad, {{-9, 2.5}, {-5, 5.5}});
    bad->Road = 2;
    EXPECT_FALSE(CalcEpendyseisComposite(composite, *composite.TexPer(), steps));
    // Road 2 appears because its wall step runs before its linings are tried.
    EXPECT_EQ(walls, (std::vector<int32_t>{2}));
    // The flag was set to true just before, so the failing walk itself has cleared it.
    EXPECT_FALSE(composite.CalcOk);
}
