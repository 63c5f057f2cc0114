#include "document/undo.h"

#include "document/undo_client.h"
#include "project_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

int LiveItems = 0;

// An item with a value; its owner's whole state includes copies of its
// children.
class TItem : public TCloneable {
public:
    TItem(TCloneable* owner, int value, bool undoable = true) : TCloneable(owner), Value(value), FUndoable(undoable)
    {
        ++LiveItems;
    }
    ~TItem() override { --LiveItems; }
    bool Undoable() const override { return FUndoable; }
    void DeleteItem() override { Deleted = true; }
    int Value;
    bool Deleted = false;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* owner) const override
    {
        return std::make_unique<TItem>(owner ? owner : Owner, 0, FUndoable);
    }
    void AssignTo(TCloneable& clone) const override { static_cast<TItem&>(clone).Value = Value; }

private:
    bool FUndoable;
};

class TList : public TUndoClient {
public:
    TList(TCloneable* owner, bool undoable = false) : TUndoClient(owner), FUndoable(undoable) {}
    bool Undoable() const override { return FUndoable; }
    TItem* Add(int value, bool undoable = true)
    {
        Items.push_back(std::make_unique<TItem>(this, value, undoable));
        return Items.back().get();
    }
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override
    {
        Items.emplace_back(static_cast<TItem*>(item.release()));
        return nullptr;
    }
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override
    {
        auto it = std::find_if(Items.begin(), Items.end(), [&](const auto& i) { return i.get() == item; });
        if (it == Items.end())
            return nullptr;
        std::unique_ptr<TCloneable> taken = std::move(*it);
        Items.erase(it);
        return taken;
    }
    std::vector<int> Values() const
    {
        std::vector<int> v;
        for (const auto& i : Items)
            v.push_back(i->Value);
        return v;
    }
    std::vector<std::unique_ptr<TItem>> Items;

protected:
    // The list's state is its items' values.
    std::unique_ptr<TCloneable> NewClone(TCloneable* owner) const override
    {
        return std::make_unique<TList>(owner ? owner : Owner, FUndoable);
    }
    void AssignTo(TCloneable& clone) const override
    {
        auto& target = static_cast<TList&>(clone);
        target.Items.clear();
        for (const auto& i : Items)
            target.Add(i->Value, i->Undoable());
    }

private:
    bool FUndoable;
};

struct UndoTest : ::testing::Test {
    TProject Root;  // the end of every owner chain
    TTestWindow Window;
    TList List{&Root};
    TUndo& Undo = *Root.OrizUndo;
    UndoTest() { Root.MainForm = &Window; }
    ~UndoTest() override { Undo.Reset(); }

    void CreateBlock(const std::string& caption, int value)
    {
        Undo.NewBlock(caption);
        Undo.AddAction(atCreated, List.Add(value));
        Undo.BlockDone();
    }
};

TEST_F(UndoTest, EmptyBlockLeavesNoHeaderAndDropsRedoRecords)
{
    CreateBlock("A", 1);
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_TRUE(List.Items.empty());  // the created item was taken out
    EXPECT_EQ(Window.Redo, std::vector<std::string>{"A"});

    const int live = LiveItems;
    Undo.NewBlock("B");
    Undo.BlockDone();
    EXPECT_TRUE(Undo.ActList().empty());
    EXPECT_EQ(Undo.ActPos(), -1);
    EXPECT_EQ(LiveItems, live - 1);  // the undone creation's item was freed
    EXPECT_TRUE(Window.Undo.empty());
    EXPECT_TRUE(Window.Redo.empty());
    EXPECT_FALSE(Undo.RedoAction());
}

TEST_F(UndoTest, OldestWholeBlockGoesAtTheHundredthAndItsDeletionsAreFreed)
{
    for (int i = 0; i < 100; ++i)
        List.Add(i);
    const int live = LiveItems;
    for (int i = 0; i < TUndo::MaxBlocks; ++i) {
        Undo.NewBlock("Διαγραφή " + std::to_string(i));
        Undo.AddAction(atDeleted, List.Items.front().get());
        Undo.BlockDone();
    }
    EXPECT_EQ(Undo.BlockCount(), 100);
    EXPECT_EQ(LiveItems, live);  // deleted items live on in their acts
    Undo.NewBlock("one more");
    EXPECT_EQ(Undo.BlockCount(), 100);
    EXPECT_EQ(LiveItems, live - 1);
    EXPECT_EQ(Undo.ActList().front()->Text, "Διαγραφή 1");
    Undo.BlockDone();
    EXPECT_EQ(Undo.BlockCount(), 99);  // the empty block left nothing
}

TEST_F(UndoTest, UndoAndRedoOfAChangeSwapTheStates)
{
    TItem* item = List.Add(1);
    Undo.NewBlock("Αλλαγή");
    Undo.AddAction(atModified, item);
    item->Value = 2;
    Undo.BlockDone();

    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(item->Value, 1);
    ASSERT_TRUE(Undo.RedoAction());
    EXPECT_EQ(item->Value, 2);
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(item->Value, 1);
    EXPECT_FALSE(Undo.UndoAction());  // nothing left to undo
}

// An edit recorded after it succeeded: the state taken before it is the
// one an undo brings back, and a redo the edited one.
TEST_F(UndoTest, AChangeRecordedAfterTheEditWithItsEarlierStateUndoesAndRedoes)
{
    TItem* item = List.Add(1);
    std::unique_ptr<TCloneable> before = item->CloneObject();
    item->Value = 2;
    Undo.NewBlock("Αλλαγή");
    Undo.AddModified(item, std::move(before));
    Undo.BlockDone();
    EXPECT_EQ(Undo.UndoCaptions(), std::vector<std::string>{"Αλλαγή"});
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(item->Value, 1);
    ASSERT_TRUE(Undo.RedoAction());
    EXPECT_EQ(item->Value, 2);
    // Nothing given records nothing.
    Undo.NewBlock("Τίποτα");
    Undo.AddModified(item, nullptr);
    Undo.BlockDone();
    EXPECT_EQ(Undo.BlockCount(), 1);
}

// What an edit changes besides its item, known only at its end, joins the
// block recorded when it began: one undo takes both back. The newest block
// only, at the end of the history, and never while another is open.
TEST_F(UndoTest, AReopenedBlockTakesTheActsOfTheEditsEndAndUndoesThemWithItsOwn)
{
    EXPECT_FALSE(Undo.ReopenLastBlock()) << "no block yet";
    TItem* item = List.Add(1);
    TItem* other = List.Add(10);
    Undo.NewBlock("Μετακίνηση");
    Undo.AddAction(atModified, item);
    Undo.BlockDone();
    item->Value = 2;
    ASSERT_TRUE(Undo.ReopenLastBlock());
    EXPECT_FALSE(Undo.ReopenLastBlock()) << "a block is open";
    RecordModifiedInOpenBlock(other);
    other->Value = 20;
    Undo.BlockDone();
    EXPECT_EQ(Undo.BlockCount(), 1);
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(item->Value, 1);
    EXPECT_EQ(other->Value, 10);
    EXPECT_FALSE(Undo.ReopenLastBlock()) << "the block is undone";
    ASSERT_TRUE(Undo.RedoAction());
    EXPECT_EQ(item->Value, 2);
    EXPECT_EQ(other->Value, 20);
}

TEST_F(UndoTest, UndoOfCreationsTakesThemOutAndRedoPutsThemBack)
{
    Undo.NewBlock("Νέα");
    Undo.AddAction(atCreated, List.Add(5));
    Undo.AddAction(atCreated, List.Add(6));
    Undo.BlockDone();
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_TRUE(List.Items.empty());
    EXPECT_EQ(Undo.ActPos(), -1);
    ASSERT_TRUE(Undo.RedoAction());
    EXPECT_EQ(List.Values(), (std::vector<int>{5, 6}));  // restored in their order
    EXPECT_EQ(Undo.ActPos(), 2);
}

TEST_F(UndoTest, DeletingAPartOfAnUndoableOwnerRecordsTheOwner)
{
    TList owner(&Root, true);
    owner.Add(1, false);
    TItem* part = owner.Add(2, false);
    Undo.NewBlock("Διαγραφή αντικειμένων");
    Undo.AddAction(atDeleted, part);
    Undo.BlockDone();
    ASSERT_EQ(Undo.ActList().size(), 2u);
    EXPECT_EQ(Undo.ActList()[1]->ActType, atModified);
    EXPECT_EQ(Undo.ActList()[1]->After, &owner);
    EXPECT_EQ(owner.Values(), std::vector<int>{1});
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(owner.Values(), (std::vector<int>{1, 2}));
    Undo.Reset();
}

TEST_F(UndoTest, ADeletionThatCannotBeRecordedDeletesAtOnce)
{
    TItem* item = List.Add(3, false);  // neither it nor its list is undoable
    Undo.NewBlock("Διαγραφή");
    Undo.AddAction(atDeleted, item);
    EXPECT_TRUE(item->Deleted);
    EXPECT_EQ(Undo.ActList().size(), 1u);
    Undo.BlockDone();
    EXPECT_TRUE(Undo.ActList().empty());
}

TEST_F(UndoTest, MenusListFifteenCaptionsNewestFirst)
{
    for (int i = 1; i <= 20; ++i)
        CreateBlock("Block " + std::to_string(i), i);
    ASSERT_EQ(Window.Undo.size(), 15u);
    EXPECT_EQ(Window.Undo.front(), "Block 20");
    EXPECT_EQ(Window.Undo.back(), "Block 6");
    EXPECT_TRUE(Window.Redo.empty());
    while (Undo.UndoAction()) {
    }
    EXPECT_TRUE(Window.Undo.empty());  // the undo command is disabled
    ASSERT_EQ(Window.Redo.size(), 15u);
    EXPECT_EQ(Window.Redo.front(), "Block 1");
}

// A save, an undo and a new edit of the same length used to bring ActPos
// back to the saved value with other contents.
TEST_F(UndoTest, SavedPositionIsNotReachedByADifferentEditAfterUndo)
{
    CreateBlock("A", 1);
    Undo.MarkSaved();
    EXPECT_TRUE(Undo.AtSavedPos());
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_FALSE(Undo.AtSavedPos());
    ASSERT_TRUE(Undo.RedoAction());
    EXPECT_TRUE(Undo.AtSavedPos());
    ASSERT_TRUE(Undo.UndoAction());
    CreateBlock("B", 2);
    EXPECT_EQ(Undo.ActPos(), 1);
    EXPECT_FALSE(Undo.AtSavedPos());
    EXPECT_EQ(Undo.SavedPos(), TUndo::Unreachable);
}

TEST_F(UndoTest, SavedPositionFollowsTheActsWhenTheOldestBlockGoes)
{
    for (int i = 0; i < TUndo::MaxBlocks; ++i)
        CreateBlock("B", i);
    Undo.MarkSaved();
    const int32_t saved = Undo.SavedPos();
    CreateBlock("C", 100);  // drops the oldest block of two acts
    EXPECT_EQ(Undo.SavedPos(), saved - 2);
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_TRUE(Undo.AtSavedPos());

    // A state before the dropped block cannot come back.
    TUndo fresh(&Root);
    fresh.MarkSaved();  // saved with nothing done
    for (int i = 0; i <= TUndo::MaxBlocks; ++i) {
        fresh.NewBlock("X");
        fresh.AddAction(atCreated, List.Add(i));
        fresh.BlockDone();
    }
    while (fresh.UndoAction()) {
    }
    EXPECT_FALSE(fresh.AtSavedPos());
    fresh.Reset();
    EXPECT_TRUE(fresh.AtSavedPos());  // a reset history starts over
}

TEST_F(UndoTest, ARoadTakesItsRoadSetWithItOnlyWhenNothingElseHoldsIt)
{
    RegisteredTestModels models;
    TProject project;
    TTestPlan& plan = PlanOf(project);
    TUndo& undo = *project.OrizUndo;

    TRoadSet* alone = project.Manager->AddRoadSet(-1);
    TTestRoad* road = plan.AddRoad(alone->Id);
    TRoadSet* kept = project.Manager->AddRoadSet(-1);
    kept->LseExists = true;
    TTestRoad* second = plan.AddRoad(kept->Id);

    undo.NewBlock("Διαγραφή Δρόμου");
    undo.AddAction(atDeleted, road);
    undo.AddAction(atDeleted, second);
    undo.BlockDone();
    EXPECT_TRUE(plan.Roads.empty());
    ASSERT_EQ(project.Manager->RoadSets.size(), 1u);
    EXPECT_EQ(project.Manager->RoadSets[0].get(), kept);

    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(plan.Roads.size(), 2u);
    EXPECT_EQ(project.Manager->RoadSets.size(), 2u);
    EXPECT_NE(project.Manager->RoadSetById(0), nullptr);
}

}  // namespace

// A checked block (a command that may find nothing to change): when what
// Save writes comes out as it was, it leaves no step, says so, and keeps
// the redo records and the saved position as they were; when Save writes
// something else, it is an ordinary step that gives the redo records up.
TEST_F(UndoTest, ACheckedBlockThatChangesNothingSavedLeavesNoStepAndKeepsTheRedoRecords)
{
    ScriptedMessages messages;
    TItem* item = List.Add(1);
    CreateBlock("A", 2);
    CreateBlock("B", 3);
    Undo.MarkSaved();
    ASSERT_TRUE(Undo.UndoAction());
    const int32_t saved = Undo.SavedPos();
    // A change of what Save does not write.
    Undo.NewCheckedBlock("Fit");
    Undo.AddAction(atModified, item);
    item->Value = 5;
    EXPECT_FALSE(Undo.BlockDone());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Fit: δεν άλλαξε τίποτα."});
    EXPECT_EQ(Undo.UndoCaptions(), std::vector<std::string>{"A"});
    EXPECT_EQ(Window.Undo, std::vector<std::string>{"A"});
    EXPECT_EQ(Window.Redo, std::vector<std::string>{"B"});
    EXPECT_EQ(Undo.SavedPos(), saved);
    EXPECT_FALSE(Undo.StartedBlock());
    EXPECT_EQ(item->Value, 5) << "the objects stay as they are";
    ASSERT_TRUE(Undo.RedoAction());
    EXPECT_TRUE(Undo.AtSavedPos()) << "the redo still reaches the saved state";
    EXPECT_EQ(List.Values(), (std::vector<int>{5, 2, 3}));
    // What Save writes changes: a step, and the redo records go.
    ASSERT_TRUE(Undo.UndoAction());
    messages.Seen.clear();
    Undo.NewCheckedBlock("Fit");
    Undo.AddAction(atModified, item);
    item->Value = 6;
    Root.ForeignBlocks.push_back({"Changed", -1, 1, 1, "x"});
    EXPECT_TRUE(Undo.BlockDone());
    EXPECT_TRUE(messages.Seen.empty());
    EXPECT_EQ(Undo.UndoCaptions(), (std::vector<std::string>{"Fit", "A"}));
    EXPECT_TRUE(Undo.RedoCaptions().empty());
    EXPECT_EQ(Undo.SavedPos(), TUndo::Unreachable);
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(item->Value, 5);
    Root.ForeignBlocks.clear();
}

// An edit's step, recorded as the edit begins (a vertex picked up): when
// the edit ends with what Save writes as it was (let go, or dropped where
// it was picked up), the step goes, silently, the redo records back; when
// it changed what Save writes the step stays, and also when another step,
// an undo or a reopening of the block came between (reopened, the check
// is the block's end), unless the step between came while the edit had
// changed nothing.
TEST_F(UndoTest, AnEditsStepGoesAtItsEndWhenItChangedNothingSaved)
{
    ScriptedMessages messages;
    TItem* item = List.Add(1);
    CreateBlock("A", 2);
    CreateBlock("B", 3);
    ASSERT_TRUE(Undo.UndoAction());
    const auto begin = [&] {
        Undo.NewEditBlock("Move");
        Undo.AddAction(atModified, item);
        EXPECT_TRUE(Undo.BlockDone()) << "the step is there while the edit runs";
        EXPECT_EQ(Undo.UndoCaptions(), (std::vector<std::string>{"Move", "A"}));
    };
    // Let go: nothing changed.
    begin();
    item->Value = 9;
    item->Value = 1;
    EXPECT_FALSE(Undo.EndEditBlock());
    EXPECT_EQ(Undo.UndoCaptions(), std::vector<std::string>{"A"});
    EXPECT_EQ(Undo.RedoCaptions(), std::vector<std::string>{"B"});
    EXPECT_FALSE(Undo.EndEditBlock()) << "a second end finds no edit";
    EXPECT_EQ(Undo.UndoCaptions(), std::vector<std::string>{"A"});
    // Ended by the reopened block's end (a road's drop calculates it in its
    // step), nothing changed.
    begin();
    ASSERT_TRUE(Undo.ReopenLastBlock());
    EXPECT_FALSE(Undo.BlockDone());
    EXPECT_EQ(Undo.RedoCaptions(), std::vector<std::string>{"B"});
    // Changed: the step stays and the redo records go.
    begin();
    Root.ForeignBlocks.push_back({"Changed", -1, 1, 1, "x"});
    EXPECT_TRUE(Undo.EndEditBlock());
    EXPECT_EQ(Undo.UndoCaptions(), (std::vector<std::string>{"Move", "A"}));
    EXPECT_TRUE(Undo.RedoCaptions().empty());
    Root.ForeignBlocks.clear();
    // Another step begun while the edit has changed nothing yet (a value
    // typed in Properties while a vertex is picked up): the edit's step,
    // a step of nothing, goes into the new one, which gives back what the
    // edit changes after it.
    ASSERT_TRUE(Undo.UndoAction());
    begin();
    CreateBlock("C", 4);
    item->Value = 7;
    Undo.EndEditBlock();
    EXPECT_EQ(Undo.UndoCaptions(), (std::vector<std::string>{"C", "A"}));
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(item->Value, 1);
    ASSERT_TRUE(Undo.RedoAction());
    EXPECT_EQ(item->Value, 7);
    // One that changed what Save writes first keeps its step.
    Undo.NewEditBlock("Move");
    Undo.AddAction(atModified, item);
    Undo.BlockDone();
    Root.ForeignBlocks.push_back({"Changed", -1, 1, 1, "x"});
    CreateBlock("D", 5);
    Undo.EndEditBlock();
    EXPECT_EQ(Undo.UndoCaptions(), (std::vector<std::string>{"D", "Move", "C", "A"}));
    Root.ForeignBlocks.clear();
    EXPECT_TRUE(messages.Seen.empty()) << "an edit's step goes without a word";
}

// A full history: a checked block that changes nothing drops no old block;
// one that changes what Save writes drops the oldest, as any new block.
TEST_F(UndoTest, ACheckedBlockDropsTheOldestBlockOnlyWhenItStays)
{
    ScriptedMessages messages;
    TItem* item = List.Add(0);
    for (int i = 0; i < TUndo::MaxBlocks; ++i)
        CreateBlock("C" + std::to_string(i), i);
    ASSERT_EQ(Undo.BlockCount(), TUndo::MaxBlocks);
    Undo.NewCheckedBlock("Fit");
    Undo.AddAction(atModified, item);
    EXPECT_FALSE(Undo.BlockDone());
    EXPECT_EQ(Undo.BlockCount(), TUndo::MaxBlocks);
    EXPECT_EQ(Undo.ActList().front()->Text, "C0");
    Undo.NewCheckedBlock("Fit");
    Undo.AddAction(atModified, item);
    item->Value = 7;
    Root.ForeignBlocks.push_back({"Changed", -1, 1, 1, "x"});
    EXPECT_TRUE(Undo.BlockDone());
    EXPECT_EQ(Undo.BlockCount(), TUndo::MaxBlocks);
    EXPECT_EQ(Undo.ActList().front()->Text, "C1");
    EXPECT_EQ(Undo.UndoCaptions().front(), "Fit");
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(item->Value, 0);
    Root.ForeignBlocks.clear();
}

namespace {

// An item freed with no act of the history (a creation thrown away) took
// the acts that named it along: a step left holding it read it freed at
// its Undo. The acts naming it go, a step left empty goes, the others keep
// their order and their Undo and Redo.
TEST_F(UndoTest, AnObjectForgottenTakesItsActsAndTheStepsItLeavesEmpty)
{
    TItem* gone = List.Add(1);
    TItem* kept = List.Add(10);
    Undo.NewBlock("A");
    Undo.AddAction(atModified, gone);
    Undo.AddAction(atModified, kept);
    gone->Value = 2;
    kept->Value = 11;
    Undo.BlockDone();
    Undo.NewBlock("B");
    Undo.AddAction(atModified, gone);
    gone->Value = 3;
    Undo.BlockDone();
    Undo.NewBlock("C");
    Undo.AddAction(atModified, kept);
    kept->Value = 12;
    Undo.BlockDone();
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(kept->Value, 11);

    Undo.ForgetObject(gone);
    EXPECT_EQ(Undo.UndoCaptions(), std::vector<std::string>{"A"});
    EXPECT_EQ(Undo.RedoCaptions(), std::vector<std::string>{"C"});
    EXPECT_EQ(Window.Undo, std::vector<std::string>{"A"});
    EXPECT_EQ(Window.Redo, std::vector<std::string>{"C"});
    for (const auto& act : Undo.ActList())
        EXPECT_NE(act->After, gone);
    // The item goes as a thrown-away creation goes.
    List.ExtractItem(gone);
    ASSERT_TRUE(Undo.RedoAction());
    EXPECT_EQ(kept->Value, 12);
    ASSERT_TRUE(Undo.UndoAction());
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(kept->Value, 10);
    EXPECT_FALSE(Undo.UndoAction());
    ASSERT_TRUE(Undo.RedoAction());
    EXPECT_EQ(kept->Value, 11);
}

}  // namespace

namespace {

// A command refused after it began its step takes the step back: the open
// block closed and, when it recorded anything, undone with no redo record
// of it. A block that recorded nothing (or a checked block that changed
// nothing) left no step, and the step before it, someone else's, stays; a
// checked block that stays on a full history drops the oldest block on
// closing, and is still the one taken back.
struct TTakeBackCase {
    const char* Name;
    bool Checked;
    bool Records;
    bool FullHistory;
};

const TTakeBackCase TakeBackCases[] = {
    {"ARecordedEdit", false, true, false},
    {"ABlockThatRecordedNothing", false, false, false},
    {"ACheckedBlockThatChangedNothing", true, false, false},
    {"ACheckedBlockThatChanged", true, true, false},
    {"ACheckedBlockThatChangedOnAFullHistory", true, true, true},
};

struct TakeBackOpenBlock : UndoTest, ::testing::WithParamInterface<TTakeBackCase> {};

TEST_P(TakeBackOpenBlock, LeavesTheProjectAndTheHistoryAsBeforeTheCommand)
{
    const TTakeBackCase& c = GetParam();
    ScriptedMessages messages;
    TItem* item = List.Add(0);
    for (int i = 0; i < (c.FullHistory ? TUndo::MaxBlocks : 1); ++i)
        CreateBlock("C" + std::to_string(i), i + 1);
    const std::vector<int> values = List.Values();
    const std::vector<std::string> captions = Undo.UndoCaptions();
    const int blocks = Undo.BlockCount();
    for (const bool refill : {false, true}) {
        SCOPED_TRACE(refill ? "menus refilled" : "menus left");
        if (c.Checked)
            Undo.NewCheckedBlock("Refused");
        else
            Undo.NewBlock("Refused");
        if (c.Records) {
            Undo.AddAction(atModified, item);
            item->Value = 7;
            // What Save writes changes with it.
            Root.ForeignBlocks.push_back({"Changed", -1, 1, 1, "x"});
        }
        Window.Undo.clear();
        EXPECT_EQ(Undo.TakeBackOpenBlock(refill), c.Records);
        Root.ForeignBlocks.clear();
        EXPECT_FALSE(Undo.StartedBlock());
        EXPECT_EQ(item->Value, 0);
        EXPECT_EQ(List.Values(), values);
        EXPECT_EQ(Undo.RedoCaptions(), std::vector<std::string>{});
        // The full history gave up its oldest block for the refused one.
        const int dropped = c.FullHistory && c.Records && c.Checked ? 1 : 0;
        EXPECT_EQ(Undo.BlockCount(), blocks - dropped);
        ASSERT_FALSE(Undo.UndoCaptions().empty());
        EXPECT_EQ(Undo.UndoCaptions().front(), captions.front());
        if (refill) {
            EXPECT_EQ(Window.Undo, Undo.UndoCaptions());
            EXPECT_TRUE(Window.Redo.empty());
        }
        if (dropped)
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeBackOpenBlock, ::testing::ValuesIn(TakeBackCases),
                         [](const ::testing::TestParamInfo<TTakeBackCase>& i) { return std::string(i.param.Name); });

}  // namespace
