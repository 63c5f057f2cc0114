#include "script_fixture.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::test::TTestRunTime;

namespace {

std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ELangRuntimeError& e) {
        return e.what();
    }
    return "nothing raised";
}

}  // namespace

TEST(ScriptHeap, AnUnreferencedValueGoesAtTheNextCollection)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TVariable* kept = rt.Module->CreateVariable("kept", rt.System->CInteger, false, h.CreateInteger(1));
    h.CreateInteger(2);
    EXPECT_EQ(h.GetAsText(), "Integer (1), Integer (0)");
    h.DoGarbageCollection(false);
    EXPECT_EQ(h.GetAsText(), "Integer (1)");
    EXPECT_EQ(kept->Value->ToInteger(), 1);
}

// A collected Integer's entry is kept for the next Integer made: that one
// must be a new value in every respect, registered last, counted from
// zero and collected again when nothing holds it.
TEST(ScriptHeap, AnIntegerMadeFromACollectedOneIsANewValue)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TVariable* kept = rt.Module->CreateVariable("kept", rt.System->CInteger, false, h.CreateInteger(1));
    TAsInteger* loose = h.CreateInteger(2);
    TVariable* slot = rt.Module->CreateVariable("slot", rt.System->CInteger, false, h.CreateInteger(3));
    loose->VarAddress = &slot->Value;
    h.DoGarbageCollection(false);
    EXPECT_EQ(h.GetAsText(), "Integer (1), Integer (1)");
    for (int round = 0; round < 3; ++round) {
        TAsInteger* made = h.CreateInteger(40 + round);
        EXPECT_EQ(made->ToInteger(), 40 + round);
        EXPECT_EQ(made->VarAddress, nullptr);
        EXPECT_TRUE(made->Entry->Modified);
        EXPECT_EQ(&h.Entries().back(), made->Entry);
        EXPECT_EQ(h.GetAsText(), "Integer (1), Integer (1), Integer (0)") << round;
        h.DoGarbageCollection(true);
        EXPECT_TRUE(made->Entry->Unreachable);
        EXPECT_FALSE(kept->Value->Entry->Unreachable);
        h.DoGarbageCollection(false);
        EXPECT_EQ(h.GetAsText(), "Integer (1), Integer (1)") << round;
    }
    // Held, it stays; released, it goes.
    TAsInteger* held = h.CreateInteger(7);
    h.Assign(&slot->Value, slot->Form, held);
    h.DoGarbageCollection(false);
    EXPECT_EQ(h.GetAsText(), "Integer (1), Integer (1)");
    EXPECT_EQ(slot->Value->ToInteger(), 7);
    h.Assign(&slot->Value, slot->Form, h.CreateInteger(8));
    h.DoGarbageCollection(false);
    EXPECT_EQ(h.GetAsText(), "Integer (1), Integer (1)");
    EXPECT_EQ(kept->Value->ToInteger(), 1);
    EXPECT_EQ(slot->Value->ToInteger(), 8);
}

TEST(ScriptHeap, AListHeldOnlyByADeadStructureGoesWhileItsSharedElementLives)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TType* holder = rt.Module->CreateTypeClass("Holder", nullptr);
    holder->Add("items", rt.System->CListOfVariant, {});
    TAsStructure* dead = h.CreateStructure(holder);
    TAsList* list = dead->Values[0]->AsList();
    TAsInteger* element = h.CreateInteger(7);
    list->Add(element);
    TVariable* live = rt.Module->CreateVariable("live", rt.System->CInteger, false, element);
    ASSERT_EQ(element->Entry->RefCount, 2);
    h.DoGarbageCollection(false);
    EXPECT_EQ(h.EntryCount(), 1u);
    EXPECT_EQ(live->Value, element);
    EXPECT_EQ(element->Entry->RefCount, 1);
}

TEST(ScriptHeap, AssigningTheValueASlotHoldsLeavesItsCount)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TVariable* v = rt.Module->CreateVariable("v", rt.System->CInteger, false, h.CreateInteger(1));
    h.Assign(&v->Value, v->Form, v->Value);
    EXPECT_EQ(v->Value->Entry->RefCount, 1);
    h.DoGarbageCollection(false);
    EXPECT_EQ(h.EntryCount(), 1u);
}

TEST(ScriptHeap, AQueryMarksExactlyWhatACollectionRemovesAndChangesNothing)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TType* node = rt.Module->CreateTypeClass("Node", nullptr);
    node->Add("items", rt.System->CListOfVariant, {});
    node->Add("n", rt.System->CInteger, {});
    TAsStructure* dead = h.CreateStructure(node);
    TAsInteger* shared = h.CreateInteger(5);
    dead->Values[0]->AsList()->Add(shared);
    rt.Module->CreateVariable("keep", rt.System->CInteger, false, shared);
    rt.Module->CreateVariable("live", node, false, h.CreateStructure(node));
    h.CreateString("loose");
    std::vector<std::pair<int32_t, bool>> before;
    for (THeapEntry& e : const_cast<THeapEntryList&>(h.Entries())) {
        e.Modified = (before.size() % 2) == 0;
        before.emplace_back(e.RefCount, e.Modified);
    }
    h.DoGarbageCollection(true);
    std::vector<const TValue*> marked;
    size_t i = 0;
    for (const THeapEntry& e : h.Entries()) {
        EXPECT_EQ(e.RefCount, before[i].first) << i;
        EXPECT_EQ(e.Modified, before[i].second) << i;
        if (e.Unreachable)
            marked.push_back(e.Value.get());
        ++i;
    }
    std::vector<const TValue*> all;
    for (const THeapEntry& e : h.Entries())
        all.push_back(e.Value.get());
    h.DoGarbageCollection(false);
    std::vector<const TValue*> removed;
    for (const TValue* v : all) {
        bool still = false;
        for (const THeapEntry& e : h.Entries())
            still = still || e.Value.get() == v;
        if (!still)
            removed.push_back(v);
    }
    EXPECT_EQ(marked, removed);
    // The dead structure, its list, its integer member and the loose string.
    EXPECT_EQ(removed.size(), 4u);
    EXPECT_EQ(shared->Entry->RefCount, 1);
}

TEST(ScriptHeap, TextListsEveryEntryWithItsCount)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    rt.Module->CreateVariable("i", rt.System->CInteger, false, h.CreateInteger(1));
    h.CreateString("s");
    EXPECT_EQ(h.GetAsText(), "Integer (1), String (0)");
}

TEST(ScriptHeap, ReleasingBelowZeroAndBadSlotsRaiseAndKeepTheSlot)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TAsInteger* i = h.CreateInteger(1);
    EXPECT_EQ(Message([&] { i->DecRefCount(); }), "Internal error E011");
    EXPECT_EQ(Message([&] { h.Assign(nullptr, rt.System->CInteger, i); }), "Left side cannot be assigned to");
    TVariable* s = rt.Module->CreateVariable("s", rt.System->CString, false, h);
    TValue* old = s->Value;
    EXPECT_EQ(Message([&] { h.Assign(&s->Value, s->Form, i); }),
              "Expression must evaluate to type System.String (instead of System.Integer)");
    EXPECT_EQ(s->Value, old);
    EXPECT_EQ(i->Entry->RefCount, 0);
}

TEST(ScriptHeap, DeepNestingIsReleasedWithoutRecursion)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TAsList* outer = h.CreateList(rt.System->CListOfVariant);
    TAsList* at = outer;
    for (int k = 0; k < 200000; ++k) {
        TAsList* inner = h.CreateList(rt.System->CListOfVariant);
        at->Add(inner);
        at = inner;
    }
    h.DoGarbageCollection(false);
    EXPECT_EQ(h.EntryCount(), 0u);
}

TEST(ScriptHeap, CollectionKeepsTheOrderOfTheSurvivors)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    rt.Module->CreateVariable("a", rt.System->CInteger, false, h.CreateInteger(1));
    h.CreateInteger(2);
    rt.Module->CreateVariable("b", rt.System->CString, false, h.CreateString("x"));
    h.CreateReal(3);
    rt.Module->CreateVariable("c", rt.System->CBoolean, false, h.CreateBoolean(true));
    h.DoGarbageCollection(false);
    EXPECT_EQ(h.GetAsText(), "Integer (1), String (1), Boolean (1)");
}

TEST(ScriptHeap, AClassHoldingItsOwnClassRaisesInsteadOfRecursingForever)
{
    TTestRunTime rt;
    TType* node = rt.Module->CreateTypeClass("Node", nullptr);
    node->Add("next", node, {});
    EXPECT_EQ(Message([&] { rt.Heap->CreateValue(node); }),
              "Class Node cannot be created: a member needs an instance of the class itself");
    rt.Heap->DoGarbageCollection(false);
    EXPECT_EQ(rt.Heap->EntryCount(), 0u);
}

TEST(ScriptHeap, DefaultValuesFollowTheTypeTag)
{
    TTestRunTime rt;
    THeap& h = *rt.Heap;
    TType* point = rt.Module->CreateTypeClass("Point", nullptr);
    point->Add("x", rt.System->CReal, {});
    point->Add("name", rt.System->CString, {});
    EXPECT_EQ(h.CreateValue(rt.System->CInteger)->GetWriteText(), "0");
    EXPECT_EQ(h.CreateValue(rt.System->CReal)->GetWriteText(), "0.0");
    EXPECT_EQ(h.CreateValue(rt.System->CBoolean)->GetWriteText(), "false");
    EXPECT_EQ(h.CreateValue(rt.System->CVariant)->GetWriteText(), "nil");
    EXPECT_EQ(h.CreateValue(rt.System->CType)->GetWriteText(), "nil");
    EXPECT_EQ(h.CreateValue(rt.System->CListOfVariant)->GetWriteText(), "[]");
    TValue* p = h.CreateValue(point);
    EXPECT_EQ(p->GetInspectText(), "Point: <x = Real: 0.0; name = String: ''>");
    // Field values are registered before their structure, each counted once.
    EXPECT_EQ(h.GetAsText(), "Integer (0), Real (0), Boolean (0), Variant (0), Type (0), List (0), Real (1), "
                             "String (1), Point (0)");
}
