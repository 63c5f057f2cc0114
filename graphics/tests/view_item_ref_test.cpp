// The end of an item empties every reference a view keeps of it: the item
// being created (whose creation ends), the snap item, the current item, the
// selection, the lists the view fills for itself, a reference a window keeps
// (TViewItemRef), and no view is read or dereferenced from the freed item.
#include "grx_test_support.h"

#include "graphics/view_item_ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

struct ViewItemRefTest : ::testing::Test {
    TViewFixture F;
    TTestView& V() { return *F.View; }
    // The item freed as its owner frees it.
    void Free(TTestItem& Item)
    {
        std::erase(V().Items, &Item);
        std::erase_if(F.Items, [&](const auto& p) { return p.get() == &Item; });
    }
    bool Selected(const TGrxItem* Item)
    {
        return std::find(V().SelectedItems.begin(), V().SelectedItems.end(), Item) != V().SelectedItems.end();
    }
};

TEST_F(ViewItemRefTest, AFreedItemLeavesNoReferenceOfAViewNamingIt)
{
    TTestItem& gone = F.Add("gone");
    TTestItem& kept = F.Add("kept");
    // Held every way a view holds an item.
    V().PreItem = &gone;
    V().PreviewMode = true;
    V().CurrentData.PreMode = 4;
    V().SnapItem = &gone;
    for (TTestItem* item : {&gone, &kept}) {
        item->SetSelected(true);
        V().SelectedItems.push_back(item);
    }
    V().SetCurrentItem(&gone);
    V().SelectedData.Item = &gone;
    V().FillGrxList(GrxAllItems);
    V().FloatObjects = {&gone, &kept};
    V().FloatTexts = {"gone", "kept"};
    V().GrxLists[2] = {&kept, &gone};
    TViewItemRef<TGrxItem> window(&gone), other(&kept);
    TViewItemRef<TGrxItem> copy(window);
    int told = 0;
    V().SelectionLost = [&] { ++told; };
    ASSERT_TRUE(Selected(&gone));

    Free(gone);
    const void* address = &gone;
    EXPECT_EQ(V().PreItem, nullptr);
    EXPECT_FALSE(V().PreviewMode) << "the creation of the freed item ends";
    EXPECT_EQ(V().CurrentData.PreMode, -1);
    EXPECT_EQ(V().SnapItem, nullptr);
    EXPECT_EQ(V().CurrentItem(), nullptr);
    EXPECT_EQ(V().SelectedData.Item, nullptr);
    EXPECT_FALSE(Selected(static_cast<const TGrxItem*>(address)));
    EXPECT_TRUE(Selected(&kept)) << "the rest of the selection stays";
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(V().GrxList.empty());
    EXPECT_TRUE(V().FloatObjects.empty());
    EXPECT_TRUE(V().FloatTexts.empty());
    EXPECT_TRUE(V().GrxLists[2].empty());
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(other, &kept);
    // The view paints on.
    TViewTarget target;
    target.Open(V(), 64, 48);
    target.Paint(V());
}

TEST_F(ViewItemRefTest, AnItemOfNoViewLeavesTheViewsListsAndSelectionAsTheyWere)
{
    TTestItem& shown = F.Add("shown");
    TTestItem& scratch = F.Add("scratch");
    std::erase(V().Items, &scratch);
    shown.SelectItem();
    V().FillGrxList(GrxAllItems);
    V().FloatObjects = {&shown};
    V().PreItem = &shown;
    V().PreviewMode = true;
    Free(scratch);
    EXPECT_EQ(V().GrxList, std::vector<TGrxItem*>{&shown});
    EXPECT_EQ(V().FloatObjects.size(), 1u);
    EXPECT_TRUE(Selected(&shown));
    EXPECT_EQ(V().PreItem, &shown);
    EXPECT_TRUE(V().PreviewMode);
}

// A notice that many items leave the views (a terrain's element items after
// its point lists change) tests each item it is given by reading it. The
// lists a view fills for itself keep whatever a pass put in them, which the
// view only ever compares by address: the notice empties them whole and
// reads none of their entries, and tests only what the view holds for
// itself (the selection, the current item).
TEST_F(ViewItemRefTest, ANoticeOfManyItemsReadsNothingOfTheListsTheViewFillsForItself)
{
    TTestItem& leaving = F.Add("leaving");
    TTestItem& staying = F.Add("staying");
    for (TTestItem* item : {&leaving, &staying}) {
        item->SetSelected(true);
        V().SelectedItems.push_back(item);
    }
    V().SetCurrentItem(&leaving);
    // What a list may still hold: memory that is no item of the project.
    auto notAnItem = std::make_unique<char[]>(8);
    auto* stale = reinterpret_cast<TGrxItem*>(notAnItem.get());
    V().GrxList = {&staying, stale};
    V().GrxLists[1] = {stale};
    int left = 0;
    V().OnItemsLeaving = [&] { ++left; };
    TGrx::ItemsLeave([&](const TGrxItem* Item) { return Item->Owner == leaving.Owner && Item == &leaving; });
    EXPECT_TRUE(V().GrxList.empty());
    EXPECT_TRUE(V().GrxLists[1].empty());
    EXPECT_EQ(left, 1) << "the window lets go of what it named under the pointer";
    EXPECT_EQ(V().CurrentItem(), nullptr);
    EXPECT_FALSE(Selected(&leaving));
    EXPECT_FALSE(leaving.GetSelected()) << "the item leaving is alive: its mark goes with it";
    EXPECT_TRUE(Selected(&staying));
    V().OnItemsLeaving = nullptr;
}

// A view that goes before the items it held (a project's views go first),
// and a reference that goes before its item: nothing is told to either.
TEST_F(ViewItemRefTest, AViewOrAReferenceThatWentIsNotToldOfAnItemsEnd)
{
    auto item = std::make_unique<TTestItem>(&F.Project, nullptr, "item");
    {
        TTestView view(&F.Project);
        view.PreItem = item.get();
        view.SnapItem = item.get();
        TViewItemRef<TGrxItem> ref(item.get());
    }
    item.reset();
}

// An item a worker thread makes and frees (a section's scratch curve) was
// never shown; its end reads no view.
TEST_F(ViewItemRefTest, AnItemFreedOnAnotherThreadReadsNoView)
{
    TTestItem& shown = F.Add("shown");
    V().PreItem = &shown;
    std::thread worker([] { TTestItem scratch(nullptr, nullptr, "scratch"); });
    worker.join();
    EXPECT_EQ(V().PreItem, &shown);
}

// A worker that computes sections ends its scratch items before the main
// thread has made any view or reference: the views made afterwards on the
// main thread still let go of their items when they end. Its own suite, so that its process has made no view
// before it.
TEST(ViewItemRefWorkerFirst, AWorkersItemEndingBeforeAnyViewLeavesTheViewsToldOfTheirItemsEnds)
{
    std::thread worker([] { TTestItem scratch(nullptr, nullptr, "scratch"); });
    worker.join();
    TViewFixture f;
    TTestItem& item = f.Add("item");
    f.View->SnapItem = &item;
    item.SelectItem();
    TViewItemRef<TGrxItem> window(&item);
    std::erase(f.View->Items, &item);
    f.Items.clear();
    EXPECT_EQ(f.View->SnapItem, nullptr);
    EXPECT_TRUE(f.View->SelectedItems.empty());
    EXPECT_EQ(window, nullptr);
}

}  // namespace
