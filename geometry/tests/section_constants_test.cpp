// Section reference records, caption tables and dependent-module records.
#include "geometry/dependent_module.h"
#include "geometry/property_page_captions.h"
#include "geometry/section_constants.h"

#include "core/translate.h"

#include <gtest/gtest.h>

using namespace vialtro;

TEST(SectionConstants, ReferencesAreEmptyOnlyWhenAllIdsAreMinusOne)
{
    TCurveRefRec r;
    EXPECT_TRUE(CurveRefIsEmpty(r));
    r.AuxSK.ModId = 0;
    EXPECT_FALSE(CurveRefIsEmpty(r));
    EXPECT_FALSE(RefIsEmpty(r.AuxSK));
    TCurveRefRec s;
    EXPECT_FALSE(CurveRefEquals(r, s));
    s.AuxSK.ModId = 0;
    EXPECT_TRUE(CurveRefEquals(r, s));
    EXPECT_TRUE(RefEquals(TRefRec{1, 2, 3}, TRefRec{1, 2, 3}));
    EXPECT_FALSE(RefEquals(TRefRec{1, 2, 3}, TRefRec{1, 2, 4}));
    EXPECT_TRUE(DimSetHas(DimFlagBit(dfTaf) | DimFlagBit(df32), df32));
    EXPECT_EQ(DimFlagBit(df32), 0x80000000u);
    EXPECT_EQ(TInteger(7).FValue, 7);
}

TEST(SectionConstants, CaptionsAreFilledOnceInTheCurrentLanguage)
{
    FreeTranslations();
    TGroupEntry left;
    left.Texts = {"Αριστερά", "Left", "Gauche", "Lijevo"};
    TGroupEntry standard;
    standard.Texts = {"Γενικά#Standard#", "General", "Général", "Općenito"};
    SetTranslations({left, standard}, {true, true, true, true});
    SetTranslationLanguages("EL", "EN");
    FreeSectionCaptions();
    FillSectionCaptions();
    EXPECT_EQ(SideCaptions[0], "Left");
    EXPECT_EQ(SideCaptions[1], "Δεξιά") << "no entry: the source text";
    EXPECT_EQ(DimFlagCaptions[dfDx], "Απόσταση");
    EXPECT_EQ(DimFlagCaptions[dfTexEnd], "Τέλος Πρανούς");
    EXPECT_EQ(DimFlagCaptions[dfPagina], "");
    EXPECT_EQ(DimFlagCaptions[df32], "");
    EXPECT_EQ(SectionTitles[3], "Υφ.Δρόμος");
    SetTranslationLanguages("EL", "FR");
    FillSectionCaptions();
    EXPECT_EQ(SideCaptions[0], "Left") << "a second fill does nothing";

    FillPropertyPageCaptions();
    EXPECT_EQ(PropertyPageCaptions.Standard, "Général");
    EXPECT_EQ(PropertyPageCaptions.Additional, "Πρόσθετα") << "the note between # signs is removed";
    EXPECT_EQ(PropertyPageCaptions.Debug, "Debug");
    FreePropertyPageCaptions();
    EXPECT_EQ(PropertyPageCaptions.Position, "");
    FreeSectionCaptions();
    FreeTranslations();
}

namespace {

// A section curve that knows which of its points the typical points 10 and
// 20 generated.
struct FakeCurve {
    int32_t GetPointFromTypPoint(const TTypPoint* p, std::string& text) const
    {
        const auto id = reinterpret_cast<intptr_t>(p);
        const int32_t n = id == 10 ? 3 : (id == 20 ? 7 : -1);
        text = n > 0 ? std::to_string(n) : "";
        return n;
    }
};

const TTypPoint* TypPoint(intptr_t id) { return reinterpret_cast<const TTypPoint*>(id); }

}  // namespace

TEST(DependentModules, PointsAreUniqueByNumber)
{
    TDependentModuleList list;
    TDependentModule* m = list.NewDepMod(nullptr);
    m->AddPnt(0, TypPoint(10));
    m->AddPnt(0, TypPoint(20));
    m->AddPnt(4, TypPoint(20));
    ASSERT_EQ(m->Points.Count(), 2);
    EXPECT_EQ(m->Point(0)->PntInModule, TypPoint(10)) << "the first of the same number is kept";
    EXPECT_EQ(m->PointNoStr(0), "1");
    EXPECT_EQ(m->PointNoStr(1), "5");
    EXPECT_EQ(m->PointInCurveStr(FakeCurve{}, 0), "3");
    EXPECT_EQ(m->PointInCurveStr(FakeCurve{}, 1), "7");
    EXPECT_EQ(m->Point(2), nullptr);
    EXPECT_THROW(m->PointNoStr(2), EListIndexError);
    EXPECT_EQ(list.DepMod(0), m);
    EXPECT_EQ(list.DepMod(1), nullptr);

    // An item of another class in the list.
    m->Points.Add(std::make_unique<TKeyItem>());
    EXPECT_THROW(m->Point(2), EInvalidCast);

    TUniqueList reals(ktReal);
    struct RealItem : TKeyItem {
        double V;
        explicit RealItem(double v) : V(v) { Key = &V; }
    };
    EXPECT_EQ(reals.Add(std::make_unique<RealItem>(1.0)), 0);
    EXPECT_EQ(reals.Add(std::make_unique<RealItem>(1.000001)), -1);
    EXPECT_EQ(reals.Add(std::make_unique<RealItem>(1.1)), 1);
}
