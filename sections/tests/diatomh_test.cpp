/*
 * Checks a section's own behaviour: its starting curves, the queries by work and family, sorting,
 * deletion, reset, naming, ownership of its items, copying and undo. Sections are made either
 * without a set or with FakeSet, which records renames and can refuse a move. Many expected
 * positions and ids rest on the four curves a new section starts with, which take ids 0 to 3, so
 * the first added curve has id 4. Where a set is used it is declared before its sections, because
 * a section reaches the set's error list even while being destroyed.
 */
#include "sections/diatomh.h"

#include "document/undo.h"
#include "sections/curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vialtro;

namespace {

// A set of road-set id 4 with its index reduced to renames and moves.
class FakeSet : public TCloneable, public TSectionSetLink {
public:
    TSecErrorList Errors;
    std::vector<std::pair<int32_t, std::string>> Renamed;
    bool MoveAllowed = true;
    int32_t SetRoadId() const override { return 4; }
    std::string SetDescriptor() const override { return "Sec12_v0"; }
    // The interface method is const but hands out a list that sections write to. The cast is valid
    // because the tests make their FakeSet objects non-const.
    TSecErrorList* SetErrors() const override { return const_cast<TSecErrorList*>(&Errors); }
    const TSectionWorks* SetWorks() const override { return nullptr; }
    TPosostaArray SetPososta() const override { return {70, 20, 10, 0, 0}; }
    int32_t SetState() const override { return 0; }
    // With this start, station 100 along the road is position 1100.
    double SetStartKilometer() const override { return 1000; }
    bool MoveSectionTo(TDiatomh& section, double km) override
    {
        // Set_KmAA writes the station directly. SetKmAA asks the set first and would lead back
        // here.
        if (MoveAllowed)
            section.Set_KmAA(km);
        return MoveAllowed;
    }
    // Keeps the calls in order, so a test can see both whether a rename was reported and under
    // which id.
    void RenameIndexEntry(int32_t id, const std::string& name) override { Renamed.emplace_back(id, name); }
    std::string SetRoadDescription() const override { return {}; }
    std::optional<bool> HasTypikh(int32_t) const override { return std::nullopt; }
};

// The ids come in list order, unsorted, so comparing them checks the order of the curves too.
std::vector<int32_t> Ids(const TDiatomh& d)
{
    std::vector<int32_t> ids;
    for (const TCurve* c : d.Curves)
        ids.push_back(c->id);
    return ids;
}

}  // namespace

TEST(CrossSections, NewSectionHoldsAnEmptyGroundLine)
{
    FakeSet set;
    TDiatomh d(&set);
    EXPECT_EQ(d.Name(), "??");
    EXPECT_EQ(d.KmAA(), -1e10);
    EXPECT_EQ(d.id(), -1);
    EXPECT_EQ(d.DiaDescriptor(), "Sec12_v0_Diatomh-1");
    EXPECT_EQ(d.Pososta[0], 70);
    EXPECT_EQ(d.AxesRef[2].XDiag, 10);
    EXPECT_EQ(d.Errors, &set.Errors);
    EXPECT_TRUE(d.NeedSave);
    int32_t at = -1;
    // The arguments are which match is wanted, the position found, then work, branch and side. A 0
    // for branch or side matches any value: this curve has 3 for both and is still found.
    TCurve* fys = d.CurveByEKS(0, at, 1, 0, 0);
    ASSERT_NE(fys, nullptr);
    EXPECT_EQ(fys->fCode, 2);
    EXPECT_EQ(fys->Klados, 3);
    EXPECT_EQ(fys->Side(), 3);
    // The road number comes from SetRoadId(); a curve of a section without a set gets -1.
    EXPECT_EQ(fys->Road, 4);
    EXPECT_EQ(d.Fys(), fys);
    EXPECT_NE(d.GetUndo(), nullptr);
    // The descriptor follows the id, so it changes from Diatomh-1 to Diatomh7 at once.
    d.Setid(7);
    EXPECT_EQ(d.DiaDescriptor(), "Sec12_v0_Diatomh7");
}

TEST(CrossSections, ObliqueFactors)
{
    TDiatomh d(nullptr);
    d.Gonia = 60;
    d.SetWithObliqueData(true);
    EXPECT_NEAR(d.KlisiFactor, 0.5, 1e-12);
    EXPECT_NEAR(d.DxFactor, 2, 1e-12);
    // Gonia is still 60 here; with the flag off both factors are exactly 1 whatever the angle.
    d.SetWithObliqueData(false);
    EXPECT_EQ(d.KlisiFactor, 1);
    EXPECT_EQ(d.DxFactor, 1);
}

TEST(CrossSections, QueriesByFamilyWorkBranchAndSide)
{
    TDiatomh d(nullptr);
    // Starts at a value that is not the answer, so the -1 below shows that a failed search writes
    // it.
    int32_t at = 5;
    EXPECT_EQ(d.CurveByFKS(0, at, 6, 0, 0), nullptr);
    EXPECT_EQ(at, -1);
    EXPECT_EQ(d.CurveByFKSCount(6, 0, 0), 0);
    TCurve* left = d.NewCurveByEKS(5, klRight, 1);
    TCurve* right = d.NewCurveByEKS(22, klRight, 2);
    TCurve* common = d.NewCurveByEKS(4, klSingle, 3);
    EXPECT_EQ(left->fCode, 6);
    EXPECT_EQ(right->Road, -1);
    EXPECT_EQ(d.CurveByFKSCount(6, klRight, 0), 2);
    // After the ground line, its outline, the design line and its outline.
    EXPECT_EQ(d.CurveByFKS(1, at, 6, klRight, 0), right);
    // The position counts in the whole list, not among the matches: the first match is at 4, the
    // second at 5.
    EXPECT_EQ(at, 5);
    // Side 3 is matched as a value of its own and does not gather sides 1 and 2: of the three
    // family-6 curves only common counts.
    EXPECT_EQ(d.CurveByFKSCount(6, 0, 3), 1);
    // A curve on the single branch is not found under klRight; only the 0 of the next query
    // reaches it.
    EXPECT_EQ(d.CurveByEKS(0, at, 4, klRight, 0), nullptr);
    EXPECT_EQ(d.CurveByEKS(0, at, 4, 0, 0), common);
    EXPECT_EQ(d.CurveById(common->id), common);
    // A work that the catalogue lacks does not stop the curve from being made: it is added with
    // work and family 0.
    TCurve* unknown = d.NewCurveByEKS(777, 0, 0);
    EXPECT_EQ(unknown->eCode(), 0);
    EXPECT_EQ(unknown->fCode, 0);
    // The ends do not wrap round: Next of the last curve and Prev of the first return the curve
    // itself.
    EXPECT_EQ(d.Next(unknown), unknown);
    EXPECT_EQ(d.Prev(d.Curves.GetItem(0)), d.Curves.GetItem(0));
    // For a curve that is not in the list the two differ: Next gives the first curve, Prev gives
    // null.
    TCurve stranger;
    EXPECT_EQ(d.Next(&stranger), d.Curves.GetItem(0));
    EXPECT_EQ(d.Prev(&stranger), nullptr);
}

TEST(CrossSections, SortingAFamilyLeavesTheOthersInPlace)
{
    TDiatomh d(nullptr);  // ground line, its outline, design line and outline
    // Numbers above 1000 only mark where a work-16 curve goes between those of family 6. Such
    // curves get order 0, so a sort that touched them would move them to the front.
    for (int32_t e : {5, 1001, 6, 1002, 4}) {
        TCurve* c = e > 1000 ? d.NewCurveByEKS(16, 0, 0) : d.NewCurveByEKS(e, 0, 0);
        c->_CalcOrder = e > 1000 ? 0 : 10 - e;
    }
    // Family 6 at positions 4, 6, 8 with orders 5, 4, 6.
    d.SortFKSBy(CompareCurvesByCalcOrder, 6, 0, 0);
    std::vector<int32_t> works;
    for (const TCurve* c : d.Curves)
        works.push_back(c->eCode());
    // Orders 4, 5, 6 belong to works 6, 5, 4, which fill slots 4, 6 and 8 in that order; the
    // work-16 curves keep slots 5 and 7.
    EXPECT_EQ(works, (std::vector<int32_t>{1, -1, 2, -2, 6, 16, 5, 16, 4}));
    d.SortAllById();
    EXPECT_EQ(Ids(d), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(CrossSections, DeletingByWork)
{
    TDiatomh d(nullptr);
    for (int i = 0; i < 3; ++i)
        d.NewCurveByEKS(3, 0, 0)->aa = i;
    // The index counts among the matches: this removes the curve with aa 1, so the second match
    // afterwards is the one with aa 2.
    d.DelCurveByEKS(1, 3, 0, 0);
    ASSERT_EQ(d.CurveByEKSCount(3, 0, 0), 2);
    int32_t at = -1;
    EXPECT_EQ(d.CurveByEKS(1, at, 3, 0, 0)->aa, 2);
    // An index of -1 removes every match, which leaves the four starting curves.
    d.DelCurveByEKS(-1, 3, 0, 0);
    EXPECT_EQ(d.CurveByEKSCount(3, 0, 0), 0);
    EXPECT_EQ(d.Curves.Count(), 4);
    TCurve* shortOne = d.NewCurve();
    shortOne->NewPoint(-1, spPoint, 0, 0, 0);
    d.NewCurve()->AutoRemove = true;
    d.RemoveCurvesWithAutoRmv();
    // Four starting curves, shortOne and the marked one make six; only the marked one goes.
    EXPECT_EQ(d.Curves.Count(), 5);
    // No work is exempt: the starting curves have no points, so even the ground line goes.
    d.RemoveCurvesWith01Points();
    EXPECT_EQ(d.Curves.Count(), 0);
}

TEST(CrossSections, ResetKeepingTheGroundKeepsItsCurvesAndIds)
{
    TDiatomh d(nullptr);
    d.NewCurveByEKS(5, 0, 0);
    // The work-5 curve took id 4, so this one has id 5.
    TCurve* second = d.NewCurveByEKS(1, 0, 0);
    second->NewPoint(-1, spPoint, 1, 1, 0);
    d.FysSplitter.InsertLast(new TSplitterItem(&d));
    d.Reset(true);
    // The two ground lines, then the outline, design line and design
    // outline made again.
    EXPECT_EQ(d.CurveByEKSCount(1, 0, 0), 2);
    // The same object under the same id, so pointers to kept ground lines stay good across
    // Reset(true).
    EXPECT_EQ(d.CurveById(5), second);
    EXPECT_EQ(second->Count(), 1);
    EXPECT_EQ(d.CurveByEKSCount(5, 0, 0), 0);
    EXPECT_EQ(d.Curves.Count(), 5);
    EXPECT_EQ(d.FysSplitter.Count(), 0);
    d.Reset(false);
    // A full reset also starts the numbering again at 0; second is no longer in the section.
    EXPECT_EQ(Ids(d), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(CrossSections, NamesAndStations)
{
    FakeSet set;
    TDiatomh d(&set);
    d.SetName("A1");
    // With id -1 the section has no entry in the index, so the new name is not reported to the
    // set.
    EXPECT_TRUE(set.Renamed.empty());
    EXPECT_TRUE(d.SetKmAA(5));
    d.Setid(3);
    d.SetName("B2");
    EXPECT_EQ(set.Renamed, (std::vector<std::pair<int32_t, std::string>>{{3, "B2"}}));
    EXPECT_TRUE(d.SetKmAAByKmPos(1100));
    EXPECT_EQ(d.KmAA(), 100);
    EXPECT_EQ(d.GetKmPos(), 1100);
    set.MoveAllowed = false;
    // A refused move returns false and leaves the station at 100.
    EXPECT_FALSE(d.SetKmAA(200));
    EXPECT_EQ(d.KmAA(), 100);
}

TEST(CrossSections, CurvePutBackByAddItemGetsANewId)
{
    TDiatomh d(nullptr);
    TCurve* c = d.NewCurve();
    // Saved now, because putting the curve back changes c->id.
    const int32_t old = c->id;
    std::unique_ptr<TCloneable> taken = d.ExtractItem(c);
    ASSERT_EQ(taken.get(), c);
    EXPECT_EQ(d.CurveById(old), nullptr);
    // Null means that the section took the item over; a refused item comes back to the caller, as
    // the last check shows.
    EXPECT_EQ(d.AddItem(std::move(taken)), nullptr);
    EXPECT_GT(c->id, old);
    EXPECT_EQ(d.Curves.GetItem(d.Curves.Count() - 1), c);
    auto other = std::make_unique<TSecItem>(&d);
    EXPECT_NE(d.AddItem(std::move(other)), nullptr);  // not of a class it keeps
}

TEST(CrossSections, DeletedSplitterLeavesItsSectionsList)
{
    TDiatomh d(nullptr);
    auto splitter = std::make_unique<TSplitterItem>(&d);
    // The kind has to be set before AddItem, which uses it to pick the list.
    splitter->Kind = skAboveDesign;
    TSplitterItem* s = splitter.get();
    EXPECT_EQ(d.AddItem(std::move(splitter)), nullptr);
    ASSERT_EQ(d.AboveTexSplitter.Count(), 1);
    // The section owned the splitter, so s must not be used after this.
    s->DeleteItem();
    EXPECT_EQ(d.AboveTexSplitter.Count(), 0);
    TCurve* c = d.NewCurve();
    const int32_t before = d.Curves.Count();
    c->DeleteItem();
    EXPECT_EQ(d.Curves.Count(), before - 1);
}

TEST(CrossSections, DestroyedSectionTakesItsMessagesAlong)
{
    FakeSet set;
    {
        TDiatomh d(&set);
        // Messages are tied to their item: the one naming d goes with it, the one without an item
        // stays.
        set.Errors.AddMsg(secError, &d, "x");
        set.Errors.AddMsg(secInfo, nullptr, "y");
    }
    EXPECT_EQ(set.Errors.Count(), 1);
}

// A copy into another section keeps the curve ids (snap targets stay valid)
// and shares no curve with its source; the settings come along, the name
// and station only when asked.
TEST(CrossSections, CopiedContentsKeepCurveIdsAndShareNothing)
{
    FakeSet set;
    TDiatomh a(&set), b(&set);
    a.Setid(3);
    b.Setid(4);
    a.SetName("Α");
    a.Set_KmAA(10);
    b.SetName("Β");
    b.Set_KmAA(20);
    a.Tex()->NewPoint(-1, spPoint, -6, 101, 0);
    a.Tex()->NewPoint(-1, spPoint, 6, 101, 0);
    TCurve* extra = a.NewCurveByEKS(16, 0, 0);
    extra->NewPoint(-1, spPoint, 0, 95, 0);
    a.FytDepth = 0.4;
    a.DistFromMain = 7;
    a.TypikhId = 9;
    a.CopyPropertiesTo(b, false);
    a.CopyCurvesEmbadaTo(b);
    EXPECT_EQ(b.Name(), "Β");
    EXPECT_EQ(b.KmAA(), 20);
    EXPECT_EQ(b.FytDepth, 0.4);
    EXPECT_EQ(b.DistFromMain, 7);
    // TypikhId stays behind here, unlike FytDepth and DistFromMain.
    EXPECT_EQ(b.TypikhId, -1);
    EXPECT_EQ(Ids(b), Ids(a));
    ASSERT_EQ(b.Curves.Count(), a.Curves.Count());
    for (int32_t i = 0; i < a.Curves.Count(); ++i) {
        EXPECT_NE(b.Curves[i], a.Curves[i]);
        EXPECT_EQ(b.Curves[i]->Owner, &b);
        EXPECT_EQ(b.Curves[i]->Count(), a.Curves[i]->Count());
    }
    // A new curve of the copy takes an id past the copied ones.
    TCurve* added = b.NewCurveByEKS(16, 0, 0);
    const std::vector<int32_t> ids = Ids(a);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), added->id), 0);
    // Copying a section into itself leaves it as it is.
    a.CopyCurvesEmbadaTo(a);
    // Clearing the target before copying would empty the source when both are one section.
    EXPECT_EQ(a.Tex()->Count(), 2);
    a.CopyPropertiesTo(b, true);
    EXPECT_EQ(b.Name(), "Α");
    EXPECT_EQ(b.KmAA(), 10);
}

// The section's undo snapshot restores its curves and settings into the
// section itself, which keeps its identity.
TEST(CrossSections, UndoOfAModifiedSectionRestoresItsCurves)
{
    FakeSet set;
    TDiatomh d(&set);
    d.Setid(5);
    d.Tex()->NewPoint(-1, spPoint, -6, 101, 0);
    d.Tex()->NewPoint(-1, spPoint, 6, 101, 0);
    TUndo& undo = *d.SecUndo;
    undo.NewBlock("Μετακίνηση σημείου γραμμής");
    // The state saved is that of this moment, so the action has to be recorded before the curve is
    // changed.
    undo.AddAction(atModified, d.Tex());
    undo.BlockDone();
    d.Tex()->NewPoint(-1, spPoint, 9, 99, 0);
    d.FytDepth = 2;
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(d.id(), 5);
    EXPECT_EQ(d.Tex()->Count(), 2);
    // Only the curve was named in the action, yet the depth goes back as well: the snapshot covers
    // the whole section.
    EXPECT_EQ(d.FytDepth, 0);
    ASSERT_TRUE(undo.RedoAction());
    // Redo finds the third point because undoing first kept the state it replaced. Tex() is asked
    // for anew each time, since a curve pointer from before may no longer be valid.
    EXPECT_EQ(d.Tex()->Count(), 3);
    EXPECT_EQ(d.FytDepth, 2);
}
