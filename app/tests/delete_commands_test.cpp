// The delete, cut and copy commands on a view of stand-in items.
#include "app/delete_commands.h"

#include "document/project.h"
#include "document/undo.h"
#include "document/undo_client.h"
#include "graphics/grx_item.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vialtro;

namespace {

// Runs the delete, cut and copy commands against small in-memory doubles and checks the selection,
// the undo history and the clipboard afterwards. Items start out owned by a fake layer, and the
// fake view holds raw pointers to them as its selection. The history takes items out of the layer
// through ExtractItem and gives them back through AddItem. A second pair of doubles covers items
// whose deletion only marks a shared container, where the history records the container's state
// instead. The command hooks and the clipboard are global, so the fixture sets them up before each
// test and clears them after it.
class TFakeItem : public TBoundedGrxItem {
public:
    TFakeItem(TCloneable* owner, std::string name, bool drawing, double x, double y)
        : TBoundedGrxItem(owner), Name(std::move(name)), Drawing(drawing)
    {
        // Two opposite corners give each item a 2 by 2 extent with (x, y) at its lower corner; the
        // clipboard centres expected below follow from this size.
        ExpandLimits(x, y);
        ExpandLimits(x + 2, y + 2);
    }
    bool Undoable() const override { return true; }
    std::string ObjectIdentifier() const override { return Name; }
    std::string ObjectName(bool, const TFloatData&) const override { return Name; }
    std::string Name;
    bool Drawing = false;
    bool Refuse = false;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* owner) const override
    {
        // The lower corner is enough to rebuild the same extent, because the constructor adds the
        // 2 again. Refuse is not carried over, so a clone starts with false.
        return std::make_unique<TFakeItem>(owner, Name, Drawing, minX(), minY());
    }
};

// The container the history takes the items out of.
class TFakeLayer : public TUndoClient {
public:
    using TUndoClient::TUndoClient;
    std::vector<std::unique_ptr<TCloneable>> Items;
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override
    {
        Items.push_back(std::move(item));
        // The layer keeps the item, so there is nothing to hand back.
        return nullptr;
    }
    // Looks the item up by address and passes its ownership to the caller; an item that is not in
    // the layer gives null and leaves the list unchanged.
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override
    {
        auto it = std::find_if(Items.begin(), Items.end(), [item](auto& p) { return p.get() == item; });
        if (it == Items.end())
            return nullptr;
        // Ownership moves out before the erase, which would otherwise destroy the item along with
        // its slot.
        auto taken = std::move(*it);
        Items.erase(it);
        return taken;
    }
};

struct TFakeView : IDeleteView {
    TKind ViewKind = TKind::Plan;
    bool Preview = false;
    std::vector<TGrxItem*> Selected;
    TGrxItem* Current = nullptr;
    TKind Kind() const override { return ViewKind; }
    bool PreviewMode() const override { return Preview; }
    // Returned by value, so a caller walking the result is not disturbed when DeselectItem or
    // ClearSelected changes Selected.
    std::vector<TGrxItem*> Selection() const override { return Selected; }
    TGrxItem* CurrentItem() const override { return Current; }
    void ClearSelected() override { Selected.clear(); }
    void DeselectItem(TGrxItem* item) override { std::erase(Selected, item); }
    void ClearZSearchSeed() override {}
    // Only counts the calls, so that a test can tell whether and when the command asked for it.
    void ForgetCommandOnCurrentItem() override { ++Forgotten; }
    int Forgotten = 0;
};

// The state of a container whose items cannot be recorded one by one: a
// copy of the marks of its items.
class TFakeHolderState : public TCloneable {
public:
    explicit TFakeHolderState(std::vector<bool>* live) : Live(live) {}
    bool Undoable() const override { return true; }
    // Set on the state that stands for the real container, null on a recorded copy, which keeps
    // its marks in Held.
    std::vector<bool>* Live;
    std::vector<bool> Held;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override { return std::make_unique<TFakeHolderState>(nullptr); }
    // Works in both directions: from the live state to a copy it takes a snapshot into Held, and
    // from a copy to the live state it writes the snapshot back into the container's own vector.
    void AssignTo(TCloneable& clone) const override
    {
        auto& c = static_cast<TFakeHolderState&>(clone);
        const std::vector<bool>& from = Live ? *Live : Held;
        if (c.Live)
            *c.Live = from;
        else
            c.Held = from;
    }
};

// An item of such a container: its deletion marks it.
class TFakeRecord : public TBoundedGrxItem {
public:
    TFakeRecord(std::vector<bool>& marks, size_t index) : TBoundedGrxItem(nullptr), Marks(marks), Index(index) {}
    // The record itself stays where it is; only its slot in the shared marks changes, so undoing
    // means restoring the marks, not reinserting an item.
    void DeleteItem() override { Marks[Index] = true; }
    std::string ObjectName(bool, const TFloatData&) const override { return "σημείο"; }
    std::string ObjectIdentifier() const override { return "Record"; }
    std::vector<bool>& Marks;
    size_t Index;
};

struct DeleteCommandsTest : ::testing::Test {
    TProject Project;
    TFakeLayer* Layer = nullptr;
    TFakeView View;
    // Declared after Project, so the layer is destroyed before the project it was constructed
    // with.
    std::unique_ptr<TFakeLayer> LayerOwner;

    DeleteCommandsTest()
    {
        LayerOwner = std::make_unique<TFakeLayer>(&Project);
        Layer = LayerOwner.get();
        // Both hooks cast without a check, so they hold only for TFakeItem; a test that selects
        // another type has to replace the ones its command reaches.
        DeleteCommands().IsDrawingItem = [](const TGrxItem& i) { return static_cast<const TFakeItem&>(i).Drawing; };
        DeleteCommands().RefuseDeletion = [](TGrxItem& i) { return static_cast<TFakeItem&>(i).Refuse; };
        ClipList().Clear();
    }
    ~DeleteCommandsTest() override
    {
        // The history is emptied in the destructor's body, while the layer and the project still
        // exist.
        Project.OrizUndo->Reset();
        // Hooks set by a test may capture its locals by reference and must not stay behind for the
        // next test.
        DeleteCommands() = {};
        ClipList().Clear();
    }
    // Also selects the new item, so the selection order is the order of the Add calls. The
    // returned pointer is not owning.
    TFakeItem* Add(const std::string& name, bool drawing, double x = 0, double y = 0)
    {
        auto item = std::make_unique<TFakeItem>(Layer, name, drawing, x, y);
        TFakeItem* p = item.get();
        Layer->Items.push_back(std::move(item));
        View.Selected.push_back(p);
        return p;
    }
    int DeletedActs() const
    {
        int n = 0;
        for (const auto& act : Project.OrizUndo->ActList())
            n += act->ActType == atDeleted;
        return n;
    }
};

TEST_F(DeleteCommandsTest, ThreeItemsOneRefusedGiveTwoDeletionsInOneBlock)
{
    Add("Δρόμος 1", false);
    Add("Δρόμος 2", false)->Refuse = true;
    Add("Δρόμος 3", false);
    EXPECT_TRUE(Do_Delete(Project, 1, View, Project.OrizUndo.get()));
    EXPECT_EQ(Project.OrizUndo->BlockCount(), 1);
    EXPECT_EQ(Project.OrizUndo->UndoCaptions(), std::vector<std::string>{"Διαγραφή αντικειμένων"});
    EXPECT_EQ(DeletedActs(), 2);
    ASSERT_EQ(Layer->Items.size(), 1u);
    EXPECT_EQ(static_cast<TFakeItem*>(Layer->Items[0].get())->Name, "Δρόμος 2");
    // Undone, both come back.
    EXPECT_TRUE(Project.OrizUndo->UndoAction());
    // The refused item never left, and undoing the single block returns the other two: 1 + 2 = 3.
    EXPECT_EQ(Layer->Items.size(), 3u);
}

TEST_F(DeleteCommandsTest, TheReplayIsAskedToForgetACommandOnTheCurrentItemBeforeAnyDeletion)
{
    TFakeItem* item = Add("Γραμμή", true);
    View.Current = item;
    View.Preview = true;
    EXPECT_FALSE(Do_Delete(Project, 1, View, Project.OrizUndo.get()));
    // A preview returns before the view is asked to forget anything.
    EXPECT_EQ(View.Forgotten, 0);
    View.Preview = false;
    EXPECT_TRUE(Do_Delete(Project, 1, View, Project.OrizUndo.get()));
    EXPECT_EQ(View.Forgotten, 1);
    View.Selected.clear();
    // With nothing selected the command returns false, yet the count still rises to 2: the request
    // comes before the check for an empty selection.
    EXPECT_FALSE(Do_Delete(Project, 0, View, Project.OrizUndo.get()));
    EXPECT_EQ(View.Forgotten, 2);
}

TEST_F(DeleteCommandsTest, ItemsOfOneContainerRecordItsStateOnceAndItsPassRunsAfterTheBlock)
{
    std::vector<bool> marks(4, false);
    TFakeHolderState live(&marks);
    std::vector<std::unique_ptr<TFakeRecord>> records;
    for (size_t i : {0u, 2u, 3u}) {
        records.push_back(std::make_unique<TFakeRecord>(marks, i));
        View.Selected.push_back(records.back().get());
    }
    int passes = 0;
    std::vector<bool> marksAtPass;
    // The fixture's hook casts to TFakeItem, which these records are not.
    DeleteCommands().RefuseDeletion = [](TGrxItem&) { return false; };
    DeleteCommands().HolderState = [&](TGrxItem& item) -> TCloneable* {
        return dynamic_cast<TFakeRecord*>(&item) ? &live : nullptr;
    };
    DeleteCommands().FinishHolder = [&](TCloneable& state) {
        EXPECT_EQ(&state, &live);
        // The pass must find the block already closed.
        EXPECT_FALSE(Project.OrizUndo->StartedBlock());
        marksAtPass = marks;
        ++passes;
    };
    EXPECT_TRUE(Do_Delete(Project, 1, View, Project.OrizUndo.get()));
    EXPECT_EQ(passes, 1);
    // Indices 0, 2 and 3 were selected, so only mark 1 is still false, and the pass sees all three
    // deletions done.
    EXPECT_EQ(marksAtPass, (std::vector<bool>{true, false, true, true}));
    int modified = 0;
    for (const auto& act : Project.OrizUndo->ActList())
        modified += act->ActType == atModified;
    // Three records share one holder, so its state is recorded once, not three times.
    EXPECT_EQ(modified, 1);
    // Undone, the container is as it was before the first mark.
    EXPECT_TRUE(Project.OrizUndo->UndoAction());
    EXPECT_EQ(marks, std::vector<bool>(4, false));
}

TEST_F(DeleteCommandsTest, OneItemNamesItselfInTheBlock)
{
    Add("Γραμμή", true);
    Do_Delete(Project, 1, View, Project.OrizUndo.get());
    EXPECT_EQ(Project.OrizUndo->UndoCaptions(), std::vector<std::string>{"Διαγραφή αντικειμένου \"Γραμμή\""});
}

TEST_F(DeleteCommandsTest, ACutHoldingANonDrawingItemChangesNothing)
{
    Add("Γραμμή", true);
    Add("Δρόμος", false);
    // One non-drawing item stops the whole cut, including the drawing item; a copy skips such an
    // item instead.
    EXPECT_FALSE(Do_Delete(Project, 2, View, Project.OrizUndo.get()));
    EXPECT_EQ(Layer->Items.size(), 2u);
    EXPECT_EQ(View.Selected.size(), 2u);
    EXPECT_EQ(Project.OrizUndo->BlockCount(), 0);
    EXPECT_TRUE(ClipList().Empty());
}

TEST_F(DeleteCommandsTest, ACutOfDrawingItemsPutsClonesOnTheClipboardAtTheCentre)
{
    Add("Α", true, 0, 0);
    Add("Β", true, 10, 4);
    EXPECT_TRUE(Do_Delete(Project, 2, View, Project.OrizUndo.get()));
    EXPECT_EQ(Project.OrizUndo->UndoCaptions(), std::vector<std::string>{"Αποκοπή αντικειμένων"});
    EXPECT_TRUE(Layer->Items.empty());
    ASSERT_EQ(ClipList().ItemList.size(), 2u);
    EXPECT_EQ(static_cast<TFakeItem*>(ClipList().ItemList[0].get())->Name, "Β");  // last selected first
    // The extents (0, 0)-(2, 2) and (10, 4)-(12, 6) join to (0, 0)-(12, 6), whose centre is (6,
    // 3).
    EXPECT_DOUBLE_EQ(ClipList().BaseX, 6);
    EXPECT_DOUBLE_EQ(ClipList().BaseY, 3);
}

TEST_F(DeleteCommandsTest, CopyTakesDrawingItemsOnlyAndKeepsAGivenBasePoint)
{
    Add("Α", true, 0, 0);
    Add("Δρόμος", false, 100, 100);
    ClipList().BaseX = 7;
    ClipList().BaseY = 8;
    Do_Copy(true, View);
    ASSERT_EQ(ClipList().ItemList.size(), 1u);
    EXPECT_EQ(ClipList().BaseX, 7);
    Do_Copy(false, View);
    // The centre spans the whole selection, including the item that is not copied: 0 to 102 on
    // both axes gives 51, where the copied item alone would give 1.
    EXPECT_DOUBLE_EQ(ClipList().BaseX, 51);
    EXPECT_DOUBLE_EQ(ClipList().BaseY, 51);
    EXPECT_EQ(Layer->Items.size(), 2u);
}

TEST_F(DeleteCommandsTest, NothingHappensDuringAPreviewOrWithAnEmptySelection)
{
    Add("Α", true);
    View.Preview = true;
    EXPECT_FALSE(Do_Delete(Project, 1, View, Project.OrizUndo.get()));
    View.Preview = false;
    View.Selected.clear();
    EXPECT_FALSE(Do_Delete(Project, 0, View, Project.OrizUndo.get()));
    EXPECT_EQ(Layer->Items.size(), 1u);
}

}  // namespace
