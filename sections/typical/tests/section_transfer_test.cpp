// Works and typical sections carried between section sets: conversion
// tables of works and columns, works added where the receiver lacks them,
// typical sections mapped onto equal ones or added.
#include "sections/typical/section_transfer.h"

#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vialtro;

namespace {

std::unique_ptr<TErgasies> DefaultCatalogue()
{
    auto c = std::make_unique<TErgasies>();
    c->Defaults();
    return c;
}

struct TSetStandIn : public TTypikhSet, public TCloneable {
    std::vector<std::unique_ptr<TTypikh>> List;
    int32_t TypikhCount() const override { return static_cast<int32_t>(List.size()); }
    TTypikh* TypikhAt(int32_t index) const override { return List[static_cast<size_t>(index)].get(); }
    TTypikh& AddTypikh(std::unique_ptr<TTypikh> typ) override
    {
        int32_t id = 0;
        for (const auto& t : List)
            id = std::max(id, t->id);
        typ->id = id + 1;
        List.push_back(std::move(typ));
        return *List.back();
    }
    TCloneable* TypikhOwner() override { return this; }
    TTypikh& New(int32_t id, const std::string& name, int32_t work)
    {
        auto t = std::make_unique<TTypikh>(this);
        t->id = id;
        t->SetName(name);
        t->NewOdostrosia(-1, "Οδός").NewLevel(-1)->NewModule(-1)->eCode = work;
        List.push_back(std::move(t));
        return *List.back();
    }
};

}  // namespace

TEST(SectionTransfer, CatalogueMatchedWithItsCopyMapsEveryCodeToItself)
{
    auto source = DefaultCatalogue();
    auto target = source->Clone();
    const int32_t works = target->Ergasies.Count();
    const int32_t cols = target->Sthles.Count();
    TConvArray workConv, colConv;
    MatchSectionWorks(*source, *target, workConv, colConv);
    EXPECT_EQ(target->Ergasies.Count(), works);
    EXPECT_EQ(target->Sthles.Count(), cols);
    for (const TErgasiaItem* e : source->Ergasies) {
        if (e->eCode() >= 0) {
            EXPECT_EQ(ConvertCode(workConv, e->eCode()), e->eCode()) << e->eCode();
        }
    }
    for (const TSthlhItem* s : source->Sthles)
        EXPECT_EQ(ConvertCode(colConv, s->sCode), s->sCode) << s->sCode;
}

TEST(SectionTransfer, WorkWithADifferentFactorIsAddedAsNew)
{
    auto source = DefaultCatalogue();
    auto target = source->Clone();
    // A work with a factor, the factor changed by 0.01 in the source.
    TErgasiaItem* work = nullptr;
    for (TErgasiaItem* e : source->Ergasies)
        if (e->eCode() > 3 && e->SeSthlh.Count() > 0) {
            work = e;
            break;
        }
    ASSERT_NE(work, nullptr);
    work->SeSthlh.Item(0)->Factor += 0.01;
    const int32_t before = target->Ergasies.Count();
    const int32_t fresh = target->NewErgasiaCode();
    TConvArray workConv, colConv;
    MatchSectionWorks(*source, *target, workConv, colConv);
    EXPECT_EQ(target->Ergasies.Count(), before + 1);
    EXPECT_EQ(ConvertCode(workConv, work->eCode()), fresh);
    const TErgasiaItem* added = target->Ergasies.Find(fresh);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name, work->Name);
    EXPECT_EQ(added->fCode(), work->fCode());
}

TEST(SectionTransfer, TypicalSectionsMapOntoEqualOnesOrAreAdded)
{
    TSetStandIn source, target;
    source.New(1, "Α", 22);
    source.New(2, "Α", 22);
    source.New(3, "Β", 22);
    target.New(1, "Α", 22);
    TConvArray workConv, typConv;
    MatchSectionTypicals(source, target, workConv, typConv);
    EXPECT_EQ(typConv[1], 1);
    EXPECT_EQ(typConv[2], 1);
    ASSERT_EQ(target.TypikhCount(), 2);
    EXPECT_EQ(target.TypikhAt(1)->Name(), "1. Β");
    EXPECT_EQ(typConv[3], target.TypikhAt(1)->id);
    EXPECT_EQ(target.TypikhAt(1)->Owner, static_cast<TCloneable*>(&target));
}

TEST(SectionTransfer, AddedTypicalSectionTakesTheConvertedWorks)
{
    TSetStandIn source, target;
    source.New(1, "Α", 22);
    target.New(1, "Α", 30);
    TConvArray workConv(40);
    for (int32_t i = 0; i < 40; ++i)
        workConv[static_cast<size_t>(i)] = i;
    TConvArray typConv;
    MatchSectionTypicals(source, target, workConv, typConv);
    ASSERT_EQ(target.TypikhCount(), 2);
    workConv[22] = 30;
    TConvArray again;
    TSetStandIn target2;
    target2.New(1, "Α", 30);
    MatchSectionTypicals(source, target2, workConv, again);
    EXPECT_EQ(target2.TypikhCount(), 1);
    EXPECT_EQ(again[1], 1);
    TSetStandIn target3;
    target3.New(1, "Β", 30);
    MatchSectionTypicals(source, target3, workConv, again);
    ASSERT_EQ(target3.TypikhCount(), 2);
    EXPECT_EQ(target3.TypikhAt(1)->Odostrosia(0)->Level(0)->Module(0)->eCode, 30);
}
