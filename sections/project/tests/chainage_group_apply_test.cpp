/*
 * Checks how chainage groups are derived from sections, tested for overlap, checked against the
 * typical sections and applied to the sections. Each test starts from a fresh set holding typical
 * sections A and B and adds the sections it needs, so the expected limits follow from the
 * chainages given in the test itself.
 */
#include "sections/project/chainage_group_apply.h"

#include "document/project.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/group_typikh.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vialtro {
namespace {

// A set of two typical sections, each with a left and a right carriageway
// and a fill and a cut slope set as its defaults.
class ChainageGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set = std::make_unique<TSecProjectModel>(&Project);
        // The set's own typical choice and list are cleared, so that A and B are the only typical
        // sections the tests meet.
        Set->TypDiatomh->TypikhId = -1;
        Set->Typikes.Clear();
        A = &AddTyp("A");
        B = &AddTyp("B");
    }

    TTypikh& AddTyp(const std::string& name)
    {
        auto typ = std::make_unique<TTypikh>(Set.get());
        typ->SetName(name);
        TTypOdostrosia& l = typ->NewOdostrosia(-1, "Αριστερά");
        l.Side = 1;
        TTypOdostrosia& r = typ->NewOdostrosia(-1, "Δεξιά");
        r.Side = 2;
        TTypPranes& fill = typ->NewPranes(-1, "E");
        fill.Kind = 1;
        TTypPranes& cut = typ->NewPranes(-1, "O");
        cut.Kind = 0;
        // The left and right carriageways serve as defaults for both fill and cut, while the slope
        // defaults below differ between the two.
        typ->DefOdosEL = typ->DefOdosOL = l.id;
        typ->DefOdosER = typ->DefOdosOR = r.id;
        typ->DefPranEpixL = typ->DefPranEpixR = fill.id;
        typ->DefPranOrygL = typ->DefPranOrygR = cut.id;
        return Set->AddTypikh(std::move(typ));
    }

    // Adds a section at km that uses the fill defaults of typ on both sides, or returns null when
    // the set refuses it. The name comes from the chainage in thousandths, cut to a whole number:
    // 20.0015 gives 20001.
    TDiatomh* AddSection(double km, const TTypikh& typ)
    {
        TDiatomh* d = nullptr;
        if (!Set->NewDiatByKmAA("Δ" + std::to_string(int(km * 1000)), km, DiaMode::dmIndexed, d))
            return nullptr;
        d->TypikhId = typ.id;
        d->XomStateL = d->XomStateR = 1;
        d->OdoLid = typ.DefOdosEL;
        d->OdoRid = typ.DefOdosER;
        d->PranhLid = typ.DefPranEpixL;
        d->PranhRid = typ.DefPranEpixR;
        return d;
    }

    static std::unique_ptr<TXThGroupItem> Range(double from, double to)
    {
        auto g = std::make_unique<TXThGroupItem>();
        g->XThStart = from;
        g->XThEnd = to;
        return g;
    }

    TProject Project;
    // Declared after Project, which it is built on, so it is destroyed first. A and B point to
    // typical sections handed over to this set and are valid as long as it lives.
    std::unique_ptr<TSecProjectModel> Set;
    TTypikh* A = nullptr;
    TTypikh* B = nullptr;
};

TEST_F(ChainageGroups, DerivedGroupsSplitAtTheMeanWhereTheTypicalChanges)
{
    // The typical changes between 40 and 60, so the first group ends at their mean, 50, and the
    // next starts 0.001 later. The last group ends 0.001 past its last section, at 60.001.
    for (double km : {0.0, 20.0, 40.0})
        ASSERT_NE(AddSection(km, *A), nullptr);
    ASSERT_NE(AddSection(60, *B), nullptr);
    TXThGroupList list;
    ASSERT_TRUE(CreateGroupsFromSec(*Set, list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_DOUBLE_EQ(list.Group(0)->XThStart, 0);
    EXPECT_DOUBLE_EQ(list.Group(0)->XThEnd, 50);
    EXPECT_EQ(list.Group(0)->TypId, A->id);
    EXPECT_DOUBLE_EQ(list.Group(1)->XThStart, 50.001);
    EXPECT_DOUBLE_EQ(list.Group(1)->XThEnd, 60.001);
    EXPECT_EQ(list.Group(1)->TypId, B->id);
}

TEST_F(ChainageGroups, SwitchingBetweenFillAndCutChoicesKeepsOneGroupAndASingleSectionSpansAMillimetre)
{
    TXThGroupList list;
    EXPECT_FALSE(CreateGroupsFromSec(*Set, list)) << "a set without sections derives nothing";
    TDiatomh* first = AddSection(10, *A);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(CreateGroupsFromSec(*Set, list));
    ASSERT_EQ(list.Count(), 1);
    // With one section at 10, the range would have no length without the added 0.001.
    EXPECT_DOUBLE_EQ(list.Group(0)->XThEnd, 10.001);
    TDiatomh* cut = AddSection(30, *A);
    // This section is in cut on the left and uses the cut slope there, while the first is in fill.
    // Both carry the same pair of fill and cut choices, so the difference in the slope in use must
    // not split the group.
    cut->XomStateL = 0;
    cut->PranhELid = cut->PranhOLid = -1;
    cut->PranhLid = A->DefPranOrygL;
    first->PranhELid = cut->PranhELid = A->DefPranEpixL;
    first->PranhOLid = cut->PranhOLid = A->DefPranOrygL;
    ASSERT_TRUE(CreateGroupsFromSec(*Set, list));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Group(0)->DefPranOrygL, A->DefPranOrygL);
}

TEST_F(ChainageGroups, TouchingOrOverlappingRangesAreFoundOuterIndexFirst)
{
    struct Case {
        double a0, a1, b0, b1;
        bool overlap;
    };
    // Limits belong to their ranges: 0-50 and 50-60 share 50 and overlap, while a start at 50.001
    // leaves them apart. The last case lists the higher range first, so the answer must not depend
    // on the list being sorted.
    for (const Case& c : {Case{0, 50, 50, 60, true}, Case{0, 50, 50.001, 60, false}, Case{10, 20, 0, 100, true},
             Case{0, 50, 40, 60, true}, Case{60, 70, 0, 59.999, false}}) {
        TXThGroupList list;
        list.Add(Range(c.a0, c.a1));
        list.Add(Range(c.b0, c.b1));
        const auto found = FindGroupOverlap(list);
        EXPECT_EQ(found.has_value(), c.overlap) << c.a0 << "-" << c.a1 << " / " << c.b0 << "-" << c.b1;
        if (found && c.overlap) {
            // The lower index comes first, also where the first range lies inside the second, as
            // 10-20 does in 0-100.
            EXPECT_EQ(*found, std::make_pair(0, 1));
        }
    }
}

TEST_F(ChainageGroups, MissingSlopeIdIsReportedAndResetAndMissingTypicalClearsEveryId)
{
    TXThGroupItem g;
    ChangeTypikh(g, *A);
    EXPECT_TRUE(CheckGroupTypIds(g, *Set, true));
    // No slope set has this id. With false the check reports it and leaves it in place; with true
    // it resets this id to -1 and keeps the valid ones.
    g.DefPranEpixR = 999;
    EXPECT_FALSE(CheckGroupTypIds(g, *Set, false));
    EXPECT_EQ(g.DefPranEpixR, 999);
    EXPECT_FALSE(CheckGroupTypIds(g, *Set, true));
    EXPECT_EQ(g.DefPranEpixR, -1);
    EXPECT_EQ(g.DefOdosEL, A->DefOdosEL);
    // Without its typical section none of the other ids can refer to anything, so they are all
    // reset along with it.
    g.TypId = 12345;
    EXPECT_FALSE(CheckGroupTypIds(g, *Set, true));
    EXPECT_EQ(g.TypId, -1);
    EXPECT_EQ(g.DefOdosEL, -1);
    EXPECT_EQ(g.DefPranOrygL, -1);
}

TEST_F(ChainageGroups, ApplyingTakesSectionsWithinHalfAMillimetreAndLeavesTheTypicalDefaults)
{
    TDiatomh* in = AddSection(10, *B);
    // Lies 0.0005 past the group's end of 20.001, right at the tolerance, and is still expected in
    // the group.
    TDiatomh* edge = AddSection(20.0015, *B);
    TDiatomh* out = AddSection(30, *B);
    ASSERT_NE(out, nullptr);
    // Set beforehand so that the test can see applying the group clear both flags.
    in->ManOdos = in->ManPranh = true;
    auto g = Range(10, 20.001);
    ChangeTypikh(*g, *A);
    // The group now differs from A's own default; otherwise a default left changed in A would go
    // unnoticed below.
    g->DefPranEpixL = A->DefPranOrygL;
    g->DyoKladoi = true;
    const int32_t defaultEpix = A->DefPranEpixL;
    int32_t computed = 0;
    ASSERT_TRUE(ApplyChangesGroup(*Set, *g, [&](TDiatomh&) { ++computed; }));
    EXPECT_EQ(computed, 2);
    // The sections at 10 and 20.0015 each lie 0.0006 outside this range, beyond the tolerance, so
    // first and last coincide.
    const auto [first, last] = SectionsOfGroup(*Set, *Range(10.0006, 20.0009));
    EXPECT_EQ(last - first, 0) << "half a millimetre and a tenth outside is not in the group";
    EXPECT_EQ(in->TypikhId, A->id);
    EXPECT_EQ(edge->TypikhId, A->id);
    EXPECT_EQ(out->TypikhId, B->id);
    EXPECT_EQ(in->MeTypikh, 1);
    EXPECT_FALSE(in->ManOdos);
    EXPECT_FALSE(in->ManPranh);
    EXPECT_TRUE(in->DyoKladoi);
    EXPECT_EQ(A->DefPranEpixL, defaultEpix);
    EXPECT_FALSE(A->DyoKladoi);
}

TEST_F(ChainageGroups, GroupWithoutTypicalIsRefusedAndAFailedComputationStillRestoresTheDefaults)
{
    TDiatomh* d = AddSection(10, *B);
    auto none = Range(0, 20);
    ChangeTypikh(*none, *A);
    // Cleared after the other ids are filled in, so the missing typical section is the one reason
    // for refusal.
    none->TypId = -1;
    EXPECT_FALSE(ApplyChangesGroup(*Set, *none, nullptr));
    EXPECT_EQ(d->TypikhId, B->id);

    auto g = Range(0, 20);
    ChangeTypikh(*g, *A);
    // A value unlike A's default, so the last check fails if the group's choice stays behind in A.
    g->DefOdosEL = -7;
    const int32_t defaultL = A->DefOdosEL;
    // The exception must reach the caller, and A's defaults must be back in place by then.
    EXPECT_THROW(ApplyChangesGroup(*Set, *g, [](TDiatomh&) { throw std::runtime_error("compute"); }),
        std::runtime_error);
    EXPECT_EQ(A->DefOdosEL, defaultL);
}

}  // namespace
}  // namespace vialtro
