#include "sections/sec_set.h"

#include "core/message_box.h"
#include "document/undo.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

std::vector<double> Stations(const TSec& set)
{
    std::vector<double> km;
    for (const TIndexItem* item : set.SecIndex)
        km.push_back(item->KmAA);
    return km;
}

}  // namespace

TEST(SectionSets, NewSetHoldsThePlaceholderAndTheTypicalSection)
{
    TSec set;
    ASSERT_EQ(set.SecIndex.Count(), 1);
    TDiatomh* d = set.GetCSectionByIndex(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(set.Diatomh, d);
    EXPECT_EQ(set.DiatomhId, d->id());
    EXPECT_EQ(d->Name(), "??");
    EXPECT_EQ(d->KmAA(), -1e10);
    EXPECT_TRUE(d->NeedSave);
    EXPECT_EQ(d->Index, set.SecIndex.GetItem(0));
    EXPECT_EQ(d->Errors, set.Errors.get());
    EXPECT_EQ(d->DiaDescriptor(), "Sec0_v0_Diatomh0");

    ASSERT_NE(set.TypDiatomh, nullptr);
    EXPECT_EQ(set.TypDiatomh->id(), -1);
    EXPECT_EQ(set.TypDiatomh->KmAA(), 0);
    const TCurve* ground = set.TypDiatomh->Fys();
    std::vector<double> xs, ys;
    for (const TSecPoint* p : ground->PList) {
        xs.push_back(p->X());
        ys.push_back(p->Y());
    }
    EXPECT_EQ(xs, (std::vector<double>{-50, -25, -10, -5, 0, 5, 10, 25, 50}));
    EXPECT_EQ(ys, std::vector<double>(9, 0));

    EXPECT_EQ(set.SyntelEpipl, (TPosostaArray{1.05, 1.05, 1.15, 1.0, 1.0}));
    EXPECT_EQ(set.Pososta, (TPosostaArray{70, 20, 10, 0, 0}));
    EXPECT_EQ(d->Pososta, set.Pososta);
    EXPECT_EQ(set.AnabOptions.VertKlish, 100000);
    EXPECT_EQ(set.Options.PlatosCirc[1], 3.75);
    EXPECT_EQ(set.BuildInfo.RoadBuildNo, -1);
    EXPECT_GT(set.BuildInfo.SecBuildDate, 0);
}

TEST(SectionSets, SectionsKeepApartByHalfAMillimetre)
{
    TSec set;
    TDiatomh* a = nullptr;
    ASSERT_TRUE(set.NewDiatByKmAA("100", 100, DiaMode::dmIndexed, a));
    TDiatomh* b = nullptr;
    EXPECT_FALSE(set.NewDiatByKmAA("near", 100.0003, DiaMode::dmIndexed, b));
    EXPECT_EQ(b, nullptr);
    ASSERT_TRUE(set.NewDiatByKmAA("after", 100.0006, DiaMode::dmIndexed, b));
    EXPECT_EQ(set.SecIndex.IndexOf(b->Index), set.SecIndex.IndexOf(a->Index) + 1);
    EXPECT_EQ(b->Name(), "after");
    EXPECT_EQ(set.SecIndex.GetItem(2)->Name, "after");
    EXPECT_NE(set.Diatomh, b);
    EXPECT_FALSE(set.NewDiatByKmAA("nan", std::nan(""), DiaMode::dmIndexed, b));

    // Moving a station keeps the index in order and apart.
    EXPECT_FALSE(a->SetKmAA(100.0008));
    EXPECT_TRUE(a->SetKmAA(200));
    EXPECT_EQ(Stations(set), (std::vector<double>{-1e10, 100.0006, 200}));
    a->SetName("Δ200");
    EXPECT_EQ(set.SecIndex.GetItem(2)->Name, "Δ200");

    TDiatomh* free = nullptr;
    ASSERT_TRUE(set.NewDiatByKmAA("free", 100, DiaMode::dmFree, free));
    std::unique_ptr<TDiatomh> owned(free);
    EXPECT_EQ(free->KmAA(), 100);
    EXPECT_EQ(set.SecIndex.Count(), 3);
}

TEST(SectionSets, LookingUpTheCurrentSectionKeepsItsUndoHistory)
{
    TSec set;
    TDiatomh* d = set.Diatomh;
    d->SecUndo->NewBlock("Μετακίνηση σημείου");
    const int blocks = d->SecUndo->BlockCount();
    ASSERT_GT(blocks, 0);
    EXPECT_EQ(set.GetCSectionByIndex(0), d);
    EXPECT_EQ(set.GetCSectionById(d->id()), d);
    set.ReloadDiatomh();
    EXPECT_EQ(d->SecUndo->BlockCount(), blocks);

    // Another section made current starts afresh.
    TDiatomh* other = nullptr;
    ASSERT_TRUE(set.NewDiatByKmAA("5", 5, DiaMode::dmIndexed, other));
    other->SecUndo->NewBlock("x");
    set.NextDiatomh();
    EXPECT_EQ(set.Diatomh, other);
    EXPECT_EQ(other->SecUndo->BlockCount(), 0);
}

TEST(SectionSets, StepsReloadAndDeletion)
{
    TSec set;
    TDiatomh* a = nullptr;
    TDiatomh* b = nullptr;
    set.NewDiatByKmAA("a", 10, DiaMode::dmIndexed, a);
    set.NewDiatByKmAA("b", 20, DiaMode::dmIndexed, b);
    set.PrevDiatomh();  // at the first: nothing
    EXPECT_EQ(set.Diatomh, set.GetCSectionByIndex(0));
    set.NextDiatomh();
    set.NextDiatomh();
    EXPECT_EQ(set.Diatomh, b);
    set.NextDiatomh();
    EXPECT_EQ(set.Diatomh, b);
    EXPECT_EQ(set.DiatomhId, b->id());

    std::vector<std::string> shown;
    auto old = SetMessageBoxHandler([&shown](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return 1;
    });
    set.DiatomhId = 99;
    set.ReloadDiatomh();
    SetMessageBoxHandler(old);
    EXPECT_EQ(shown, (std::vector<std::string>{"Δεν βρέθηκε η διατομή με Id 99"}));
    EXPECT_EQ(set.Diatomh, set.GetCSectionByIndex(0));

    set.DelDiatById(a->id());
    EXPECT_EQ(set.SecIndex.Count(), 2);
    set.DelDiatByIndex(7);
    EXPECT_EQ(set.SecIndex.Count(), 2);
    set.ClearDiatomesFromMem();
    EXPECT_EQ(set.Diatomh, nullptr);
    EXPECT_EQ(set.DiatomhId, -1);
    ASSERT_NE(set.EnsurePlaceholder(false), nullptr);
    EXPECT_FALSE(set.Diatomh->NeedSave);
    EXPECT_EQ(set.SecIndex.Count(), 1);
}

TEST(SectionSets, DescriptorsAndCompositeSets)
{
    TSec set;
    set.SetRoadSetId(12);
    EXPECT_EQ(set.SecDescriptor(), "Sec12_v0");
    set.SetComposite(true);
    EXPECT_EQ(set.SecDescriptor(), "ComSec12_v0");
    TUniqueList* conv = set.ConvList.get();
    ASSERT_NE(conv, nullptr);
    set.SetComposite(true);
    EXPECT_EQ(set.ConvList.get(), conv);
    set.SetComposite(false);
    EXPECT_EQ(set.ConvList, nullptr);
    TDiatomh* d = nullptr;
    set.SetComposite(true);
    ASSERT_TRUE(set.NewDiatByKmAA("c", 1, DiaMode::dmIndexed, d));
    EXPECT_TRUE(d->Composite);
    EXPECT_EQ(d->DiaDescriptor(), "ComSec12_v0_Diatomh1");
}
