// The copies of a section: its settings, its contents with their ids, the
// conversion of codes between projects and the whole-section clone.
#include "curve_fixture.h"
#include "sections/diatomh.h"
#include "sections/embado.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

// Two sections of one set: the constructor fills from, while to stays as a new section is. The set
// is declared first, so it outlives both sections. The three curve pointers are borrowed from
// from.Curves and last only as long as those curves do.
struct TTwoSections {
    TCurveTestSet set;
    TDiatomh from{&set};
    TDiatomh to{&set};
    TCurve* ground = nullptr;
    TCurve* layer = nullptr;
    TCurve* snapped = nullptr;
    TTwoSections()
    {
        ground = from.Fys();
        ground->NewPoint(-1, spPoint, -10, 0, 0);
        ground->NewPoint(-1, spPoint, 10, 0, 0);
        // Ids with a gap, and a line snapped to another by id.
        from.NewCurve();
        // After this deletion a curve's id is no longer its position, so a copy that numbered its
        // curves by position would fail the id comparisons.
        from.DelCurve(from.Curves[from.Curves.Count() - 1]);
        layer = from.NewCurveByEKS(5, klSingle, sdCentre);
        layer->NewPoint(-1, spPoint, -3, 1, 0);
        layer->NewPoint(-1, spPoint, 3, 1, 0);
        snapped = from.NewCurveByEKS(7, klSingle, sdRight);
        snapped->SetSnapTo(1);
        // The snap target is held as an id, not as a pointer, so it is resolved in whichever
        // section looks it up.
        snapped->Setid2SnapTo(layer->id);
        TEmbado* e = from.NewEmbado(1);
        e->SeteCode(5);
        e->NewPoint(-1, spPoint, 0, 0, 0);
        auto column = std::make_unique<TCalcedSthlh>();
        column->sCode = 4;
        column->Embado = 12;
        column->trMetra = 2;
        // The list holds TKeyItem pointers, so the column is handed over as its base class;
        // Column() casts it back.
        from.CalcedSthles.Add(std::unique_ptr<TKeyItem>(column.release()));
        auto splitter = std::make_unique<TSplitterItem>(&from);
        splitter->_x = 2.5;
        splitter->Kind = skAboveDesign;
        from.AboveTexSplitter.InsertLast(splitter.release());
    }
};

// Gives null for an entry of another class. The tests dereference the result unchecked, so entry i
// must exist and be a column.
const TCalcedSthlh* Column(const TDiatomh& d, int32_t i)
{
    return dynamic_cast<const TCalcedSthlh*>(d.CalcedSthles[i]);
}

}  // namespace

TEST(CopyCurvesEmbadaTo, ClonesKeepTheirIdsSoSnapTargetsStayValid)
{
    TTwoSections s;
    // A curve already in the target must give way to the copies; if it stayed, the counts would
    // differ by one.
    s.to.NewCurveByEKS(5, klSingle, sdCentre);
    s.from.CopyCurvesEmbadaTo(s.to);
    ASSERT_EQ(s.to.Curves.Count(), s.from.Curves.Count());
    for (int32_t i = 0; i < s.from.Curves.Count(); ++i) {
        EXPECT_EQ(s.to.Curves[i]->id, s.from.Curves[i]->id);
        EXPECT_NE(s.to.Curves[i], s.from.Curves[i]);
        EXPECT_EQ(s.to.Curves[i]->Owner, &s.to);
    }
    // Both lookups go through the target section. The two points found at the end tell the copied
    // layer from the empty work-5 curve that the target held before.
    TCurve* snapped = s.to.CurveById(s.snapped->id);
    ASSERT_NE(snapped, nullptr);
    TCurve* target = s.to.CurveById(snapped->id2SnapTo());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->eCode(), 5);
    EXPECT_EQ(target->Count(), 2);
    // A new curve of the copy takes an id none of the copies has.
    TCurve* fresh = s.to.NewCurve();
    for (const TCurve* c : s.from.Curves)
        EXPECT_NE(fresh->id, c->id);
    EXPECT_EQ(s.to.Embada.Count(), 1);
    EXPECT_EQ(s.to.Embada[0]->Owner, &s.to);
    ASSERT_EQ(s.to.CalcedSthles.Count(), 1);
    EXPECT_EQ(Column(s.to, 0)->Embado, 12);
    ASSERT_EQ(s.to.AboveTexSplitter.Count(), 1);
    EXPECT_EQ(s.to.AboveTexSplitter[0]->x(), 2.5);
}

TEST(CopyCurvesEmbadaTo, ConversionRenumbersWorksAndColumnsAndLeavesTheSplitters)
{
    TTwoSections s;
    auto mine = std::make_unique<TSplitterItem>(&s.to);
    mine->_x = -4;
    s.to.FysSplitter.InsertLast(mine.release());
    // The old code is the index and the new code the value: work 5 becomes eCnv[5] = 105 and
    // column 4 becomes sCnv[4] = 44.
    TDiatomh::TConvArray eCnv(10, 0), sCnv(5, 0);
    for (int32_t i = 0; i < 10; ++i)
        eCnv[static_cast<size_t>(i)] = 100 + i;
    sCnv[4] = 44;
    s.from.CopyCurvesEmbadaTo(s.to, eCnv, sCnv);
    EXPECT_EQ(s.to.CurveById(s.layer->id)->eCode(), 105);
    // Points carry a work of their own, which has to be converted along with the curve's.
    EXPECT_EQ(s.to.CurveById(s.layer->id)->Point(0).eCode, 105);
    // Outlines (negative works) stay.
    int32_t at = -1;
    EXPECT_NE(s.to.CurveByEKS(0, at, -1, 0, 0), nullptr);
    EXPECT_EQ(s.to.Embada[0]->eCode(), 105);
    EXPECT_EQ(Column(s.to, 0)->sCode, 44);
    // With conversion tables the source's splitter at 2.5 is not brought over, and the target's
    // own at -4 survives; the plain copy does bring the splitter.
    EXPECT_EQ(s.to.AboveTexSplitter.Count(), 0);
    ASSERT_EQ(s.to.FysSplitter.Count(), 1);
    EXPECT_EQ(s.to.FysSplitter[0]->x(), -4);
}

TEST(CopyPropertiesTo, SettingsAndObliqueFactorsFollowNameAndStationOnlyWhenAsked)
{
    TTwoSections s;
    s.from.SetName("A1");
    s.from.Set_KmAA(120);
    s.from.Gonia = 60;
    s.from.SetWithObliqueData(true);
    s.from.FytType = 2;
    s.from.PranhRid = 7;
    s.from.ManKladoi = true;
    s.from.CurRoad = 3;
    s.from.CopyPropertiesTo(s.to, false);
    EXPECT_EQ(s.to.Name(), "??");
    EXPECT_EQ(s.to.FytType, 2);
    EXPECT_EQ(s.to.PranhRid, 7);
    // Neither ManKladoi nor CurRoad travels with the settings: the target keeps false and -1.
    EXPECT_FALSE(s.to.ManKladoi);
    EXPECT_EQ(s.to.CurRoad, -1);
    EXPECT_TRUE(s.to.WithObliqueData());
    // For 60 degrees the factors are cos 60 = 0.5 and its reciprocal 2.
    EXPECT_NEAR(s.to.KlisiFactor, 0.5, 1e-12);
    EXPECT_NEAR(s.to.DxFactor, 2, 1e-12);
    s.from.CopyPropertiesTo(s.to, true);
    EXPECT_EQ(s.to.Name(), "A1");
    EXPECT_EQ(s.to.KmAA(), 120);
}

TEST(CloneObject, SectionCloneHoldsItsIdSettingsAndContents)
{
    TTwoSections s;
    s.from.Setid(12);
    s.from.SetName("B");
    s.from.FytDepth = 0.25;
    std::unique_ptr<TCloneable> c = s.from.CloneObject(nullptr);
    // This pointer only looks into the clone, which c owns.
    auto* clone = dynamic_cast<TDiatomh*>(c.get());
    ASSERT_NE(clone, nullptr);
    // A null argument still gives a clone owned by the source's set.
    EXPECT_EQ(clone->Owner, &s.set);
    EXPECT_EQ(clone->id(), 12);
    EXPECT_EQ(clone->DiaDescriptor(), s.from.DiaDescriptor());
    EXPECT_EQ(clone->Name(), "B");
    EXPECT_EQ(clone->FytDepth, 0.25);
    EXPECT_EQ(clone->Curves.Count(), s.from.Curves.Count());
    EXPECT_EQ(clone->CurveById(s.layer->id)->Count(), 2);
    // Back into the section: its own curves are replaced, not added to.
    s.from.NewCurveByEKS(6, klSingle, sdCentre);
    // Given a section, CloneObject fills that one instead of making another. The extra work-6
    // curve must vanish for the counts to agree, and the curve pointers of the fixture are not to
    // be used after this.
    clone->CloneObject(s.from);
    EXPECT_EQ(s.from.Curves.Count(), clone->Curves.Count());
}
