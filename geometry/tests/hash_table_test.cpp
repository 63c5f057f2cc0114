// The hash tables, the stack and the queue.
#include "geometry/data_structures.h"
#include "core/hash_table.h"
#include "geometry/hash_table_string.h"

#include "container_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace vialtro;
using vialtro::testing::ErrorOf;

namespace {

using PairTable = hash_table::htTHashTable;

// The occupied slots by a walk over every index, as callers iterate.
std::map<std::pair<int32_t, int32_t>, int64_t> Walk(const PairTable& t)
{
    std::map<std::pair<int32_t, int32_t>, int64_t> m;
    // Peek reports free and removed slots too, and the state test passes over both. The map sorts
    // by key, so two tables with the same contents compare equal whatever slots their keys landed
    // in.
    for (int32_t i = 0; i < t.Capacity; ++i) {
        int32_t state, k1, k2;
        int64_t v;
        t.Peek(i, state, k1, k2, v);
        if (state == htOccupied) {
            EXPECT_TRUE(m.emplace(std::pair{k1, k2}, v).second) << "a key held twice";
        }
    }
    return m;
}

}  // namespace

TEST(HashTable, CapacityIsTheFirstPrimeNotBelowTheWish)
{
    // The capacities do not run through every prime: 4 gives 7 rather than 5, and 1000 gives 1021
    // rather than 1009. The last pair is the largest wish accepted; one more raises.
    const std::pair<int64_t, int32_t> cases[] = {{0, 1},       {1, 1},           {2, 2},
                                                 {3, 3},       {4, 7},           {500000, 524287},
                                                 {1000, 1021}, {1073741789, 1073741789}};
    for (auto [wish, capacity] : cases)
        EXPECT_EQ(HashTableCapacity(wish), capacity) << wish;
    EXPECT_EQ(ErrorOf([] { HashTableCapacity(1073741790); }), "Requested capacity exceeds limits");
    EXPECT_EQ(ErrorOf([] { PairTable t(1073741790); }), "Requested capacity exceeds limits");
}

TEST(HashTable, FullTableRaisesInsteadOfEndingTheProgram)
{
    PairTable one(1);
    EXPECT_EQ(one.Capacity, 1);
    EXPECT_EQ(ErrorOf([&] { one.InsertItem(1, 2, 3); }), "Hash table is filled to capacity");
    EXPECT_EQ(one.Entries, 0);
    EXPECT_FALSE(one.QueryItem(1, 2));

    // Capacity 2: the first key gives a load of exactly 0.5 (no growth), the
    // second is refused, and the table still answers for the first.
    PairTable two(2);
    // InsertItem returns whether the key was already present, so false here means a new entry and
    // not a failure.
    EXPECT_FALSE(two.InsertItem(1, 1, 10));
    EXPECT_EQ(two.Capacity, 2);
    EXPECT_DOUBLE_EQ(two.Load, 0.5);
    EXPECT_EQ(ErrorOf([&] { two.InsertItem(2, 2, 20); }), "Hash table is filled to capacity");
    int64_t v = 0;
    EXPECT_TRUE(two.QueryItem(1, 1, v));
    EXPECT_EQ(v, 10);
    EXPECT_EQ(two.Entries, 1);
}

TEST(HashTable, SecondKeyAtCapacityThreeGrowsTheTableToSeven)
{
    PairTable t(3);
    EXPECT_FALSE(t.InsertItem(1, 0, 100));
    EXPECT_EQ(t.Capacity, 3);
    // Two entries in three slots would be a load of 2/3, above the one half that capacity 2 still
    // accepted, so this insertion moves the table to the next capacity, 7.
    EXPECT_FALSE(t.InsertItem(2, 0, 200));
    EXPECT_EQ(t.Capacity, 7);
    EXPECT_EQ(t.Entries, 2);
    EXPECT_EQ(t.ReservedEntries, 0);
    const std::map<std::pair<int32_t, int32_t>, int64_t> expected{{{1, 0}, 100}, {{2, 0}, 200}};
    EXPECT_EQ(Walk(t), expected);
}

TEST(HashTable, InsertingAPresentKeyReplacesOnlyTheValue)
{
    PairTable t(100);
    t.InsertItem(5, 9, 1);
    const double load = t.Load;
    EXPECT_TRUE(t.InsertItem(5, 9, 2));
    EXPECT_EQ(t.Entries, 1);
    EXPECT_EQ(t.Load, load);
    int64_t v = 0;
    EXPECT_TRUE(t.QueryItem(5, 9, v));
    EXPECT_EQ(v, 2);
}

// (0, -1) and (7, -1) both make the 64-bit value -1, magnitude 1, so they
// share the primary slot; the second is found one probe step further.
TEST(HashTable, PairsWithANegativeSecondKeyShareASlot)
{
    PairTable t(100);
    int32_t a, b;
    t.InsertItem(0, -1, 1, a);
    t.InsertItem(7, -1, 2, b);
    // The hash value 1 gives slot 1. The probe step is 1 + 1 % (Capacity - 1) = 2, so the second
    // key lands in slot 1 + 2 = 3.
    EXPECT_EQ(a, 1 % t.Capacity);
    EXPECT_EQ(b, (1 + 1 % (t.Capacity - 1) + 1) % t.Capacity);
    EXPECT_EQ(t.Probes, 1);
    int64_t v;
    ASSERT_TRUE(t.QueryItem(7, -1, v));
    EXPECT_EQ(v, 2);
    // The pair whose value is the most negative one still hashes.
    t.InsertItem(INT32_MIN, 0, 3);
    // This pair makes -2^63, whose magnitude does not fit a signed 64-bit integer, so it cannot be
    // found by plain negation.
    EXPECT_TRUE(t.QueryItem(INT32_MIN, 0));
}

TEST(HashTable, LookupsProbePastRemovedSlots)
{
    PairTable t(100);
    t.InsertItem(0, -1, 1);
    t.InsertItem(7, -1, 2);  // behind (0, -1) on the same chain
    // Removal marks the slot as reserved instead of freeing it. A free slot ends a probe chain, so
    // freeing slot 1 would hide (7, -1), which is reached only by way of it.
    EXPECT_TRUE(t.RemoveItem(0, -1));
    EXPECT_EQ(t.Entries, 1);
    EXPECT_EQ(t.ReservedEntries, 1);
    EXPECT_TRUE(t.QueryItem(7, -1));
    EXPECT_FALSE(t.RemoveItem(0, -1));
}

// The same key entered again after an earlier key on its chain was removed
// is the key that is there, not a second copy in the removed slot.
TEST(HashTable, ReinsertionAfterRemovalOnTheChainKeepsOneCopy)
{
    PairTable t(100);
    t.InsertItem(0, -1, 1);
    t.InsertItem(7, -1, 2);
    t.RemoveItem(0, -1);
    // True means the present key was found. The insertion must follow the chain past the removed
    // slot 1 to slot 3 before it may decide that the key is new.
    EXPECT_TRUE(t.InsertItem(7, -1, 3));
    EXPECT_EQ(t.Entries, 1);
    EXPECT_TRUE(t.RemoveItem(7, -1));
    EXPECT_FALSE(t.QueryItem(7, -1)) << "a stale copy came back";
    // A new key reuses the removed slot it passed.
    int32_t slot;
    // Slots 1 and 3 are both removed by now, and the new key takes the first one on its chain.
    t.InsertItem(14, -1, 4, slot);
    EXPECT_EQ(slot, 1);
}

TEST(HashTable, OrderInsensitivePairsAreOneKey)
{
    PairTable t(100);
    // The setting is made while the table is empty. With it (9, 5) and (5, 9) have to reach the
    // same slot, so the order of the two keys must not affect the hash.
    t.OrderSensitive = false;
    t.InsertItem(9, 5, 1);
    EXPECT_TRUE(t.QueryItem(5, 9));
    int32_t slot, state, k1, k2;
    int64_t v;
    t.QueryItem(5, 9, v, slot);
    t.Peek(slot, state, k1, k2, v);
    // The slot keeps the keys in the order they were inserted, not sorted and not as the lookup
    // gave them.
    EXPECT_EQ(k1, 9);
    EXPECT_EQ(k2, 5);
    EXPECT_TRUE(t.InsertItem(5, 9, 2));
}

TEST(HashTable, PeekAndPokeCheckTheIndex)
{
    PairTable t(10);
    int32_t s, a, b;
    int64_t v;
    EXPECT_EQ(ErrorOf([&] { t.Peek(-1, s, a, b, v); }), "Index outside limits");
    EXPECT_EQ(ErrorOf([&] { t.Poke(t.Capacity, 1, 0, 0, 0); }), "Index outside limits");
    // The caller picks slot 3 here, not the hash of (4, 5), so the entry is read back with Peek; a
    // lookup by key need not pass this slot.
    t.Poke(3, htOccupied, 4, 5, 6);
    EXPECT_EQ(t.Entries, 0);  // raw: no counter changes
    t.Peek(3, s, a, b, v);
    EXPECT_EQ(s, htOccupied);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(v, 6);
}

TEST(HashTable, ClearEmptiesAndKeepsTheCapacity)
{
    PairTable t(10);
    for (int i = 0; i < 40; ++i)
        t.InsertItem(i, i, i);
    // Forty keys have outgrown the initial wish of 10, so this is the grown capacity, and Clear
    // must not fall back to the first one.
    const int32_t capacity = t.Capacity;
    // Leaves a removed slot behind, so that the check for zero reserved entries after Clear has
    // something to detect.
    t.RemoveItem(3, 3);
    t.Clear();
    EXPECT_EQ(t.Capacity, capacity);
    EXPECT_EQ(t.Entries, 0);
    EXPECT_EQ(t.FreeEntries, capacity);
    EXPECT_EQ(t.ReservedEntries, 0);
    EXPECT_EQ(t.Accesses, 0);
    EXPECT_FALSE(t.QueryItem(5, 5));
}

TEST(HashTable, RehashBelowTheEntriesIsRefusedAndKeepsTheTable)
{
    PairTable t(100);
    for (int i = 0; i < 20; ++i)
        t.InsertItem(i, 0, i);
    // Twenty entries cannot fit in seven slots. The refusal must come before the old slots are
    // given up, which the walk afterwards confirms.
    EXPECT_EQ(ErrorOf([&] { t.Rehash(7); }), "Hash table is filled to capacity");
    EXPECT_EQ(Walk(t).size(), 20u);
    t.Rehash(1000);
    EXPECT_EQ(t.Capacity, 1021);
    EXPECT_EQ(t.ReservedEntries, 0);
    EXPECT_EQ(Walk(t).size(), 20u);
}

// A random mix of insertions, lookups and removals agrees with std::map,
// through growth and with tombstones everywhere.
TEST(HashTable, RandomOperationsAgreeWithAMap)
{
    std::mt19937 rng(7);
    PairTable grown(3);
    std::map<std::pair<int32_t, int32_t>, int64_t> ref;
    for (int n = 0; n < 20000; ++n) {
        // The casts come before the subtractions because rng() is unsigned and would wrap below
        // zero. The ranges allow 200 * 50 = 10,000 keys, few enough for 20,000 operations to meet
        // present keys as well as absent ones.
        const int32_t a = static_cast<int32_t>(rng() % 200) - 100, b = static_cast<int32_t>(rng() % 50) - 25;
        const int64_t v = rng();
        switch (rng() % 3) {
        case 0:
            // The reference is asked before it is updated on the next line; the other order would
            // make every key look present.
            EXPECT_EQ(grown.InsertItem(a, b, v), ref.count({a, b}) == 1);
            ref[{a, b}] = v;
            break;
        case 1:
            EXPECT_EQ(grown.RemoveItem(a, b), ref.erase({a, b}) == 1);
            break;
        default: {
            int64_t got = 0;
            const bool found = grown.QueryItem(a, b, got);
            ASSERT_EQ(found, ref.count({a, b}) == 1);
            if (found) {
                // The extra parentheses keep the comma inside the braces from splitting the
                // macro's arguments.
                EXPECT_EQ(got, (ref[{a, b}]));
            }
        }
        }
    }
    EXPECT_EQ(Walk(grown), ref);
    EXPECT_EQ(grown.Entries, static_cast<int32_t>(ref.size()));
}

// Every pair with second key -1 hashes to the same value, so their probe
// chain is long at any capacity: the table must not grow without end.
TEST(HashTable, CoincidingHashValuesDoNotGrowTheTableWithoutEnd)
{
    PairTable t(10);
    for (int32_t a = 0; a < 3000; ++a)
        t.InsertItem(a, -1, a);
    // The bound is 96,000 slots, 16 times the 6,000 that 3,000 keys need at a load of one half.
    EXPECT_LE(t.Capacity, 8 * 2 * 3000 * 2);
    int64_t v;
    ASSERT_TRUE(t.QueryItem(1234, -1, v));
    EXPECT_EQ(v, 1234);
}

TEST(HashTableObject, HoldsReferencesItDoesNotOwn)
{
    // The objects live on the stack and are declared before the table, so they outlast it; a table
    // that deleted its pointers would fail here.
    int objects[3] = {10, 20, 30};
    hash_table_object::htTHashTableObject<int> t(10);
    t.OrderSensitive = false;
    for (int i = 0; i < 3; ++i)
        t.InsertItem(i, i + 1, &objects[i]);
    int* p = nullptr;
    ASSERT_TRUE(t.QueryItem(2, 1, p));
    EXPECT_EQ(p, &objects[1]);
}

TEST(HashTableString, CaseInsensitiveKeysAreStoredInCapitals)
{
    hsTHashTable t(10);
    t.CaseSensitive = false;
    int32_t slot;
    EXPECT_FALSE(t.InsertItem("Road-α", 1, slot));
    EXPECT_TRUE(t.QueryItem("ROAD-α"));
    // The last letter of this key is a Greek capital alpha, whereas the stored key ends in the
    // small one.
    EXPECT_FALSE(t.QueryItem("ROAD-Α")) << "letters outside a to z keep their case";
    EXPECT_TRUE(t.InsertItem("road-α", 2));
    int32_t state;
    std::string key;
    int64_t v;
    t.QueryItem("road-α", v, slot);
    t.Peek(slot, state, key, v);
    EXPECT_EQ(key, "ROAD-α");
    EXPECT_EQ(v, 2);

    // Without the setting, keys that differ only in case are different keys.
    hsTHashTable exact(10);
    exact.InsertItem("Road", 1);
    EXPECT_FALSE(exact.QueryItem("road"));
}

TEST(HashTableString, HashRunsOverUtf16CodeUnits)
{
    // h = (h * 31 + c) mod Capacity over the code units: "ab" at capacity 13
    // gives (97 * 31 + 98) mod 13 = 3105 mod 13 = 11; "α" is one unit, 0x3B1.
    hsTHashTable t(13);
    int32_t slot;
    t.InsertItem("ab", 1, slot);
    EXPECT_EQ(slot, 3105 % 13);
    // 0x3B1 is 945, and 945 mod 13 = 9. Hashing the two UTF-8 bytes 0xCE and 0xB1 instead would
    // give (206 * 31 + 177) mod 13 = 11, the slot "ab" already holds.
    t.InsertItem("α", 2, slot);
    EXPECT_EQ(slot, 0x3B1 % 13);
    t.InsertItem("", 3, slot);
    EXPECT_EQ(slot, 0);
    // These keys force the table to grow, so the lookups below also check that the earlier entries
    // were carried over.
    for (int i = 0; i < 500; ++i)
        t.InsertItem("point " + std::to_string(i), i);
    int64_t v;
    ASSERT_TRUE(t.QueryItem("point 321", v));
    EXPECT_EQ(v, 321);
    ASSERT_TRUE(t.QueryItem("α", v));
    EXPECT_EQ(v, 2);
}

TEST(HashTableString, ConvertToStringTakesBytesAsCharacterCodes)
{
    // The length is passed separately because the zero byte is data and must not end the text.
    // 0xE9 becomes two bytes in UTF-8, so four codes give five bytes.
    const uint8_t bytes[] = {'A', 0xE9, 0x00, 'z'};
    const std::string s = hsTHashTable::ConvertToString(bytes, 4);
    EXPECT_EQ(s, std::string("A\xC3\xA9") + '\0' + "z");
}

TEST(Stack, PushPopExistsAndLimits)
{
    TStack s(2, 0);
    s.Push(5);
    s.Push(7);
    EXPECT_EQ(ErrorOf([&] { s.Push(9); }), "Stack full");
    EXPECT_EQ(s.Count(), 2);
    // Exists returns the index of the cell, or -1 if the item is absent, so the result must not be
    // used as a truth value: index 0 is a hit.
    EXPECT_EQ(s.Exists(7), 1);
    EXPECT_EQ(s.Exists(8), -1);
    EXPECT_EQ(s.Peek(0), 5);
    EXPECT_EQ(ErrorOf([&] { s.Peek(2); }), "Index outside limits");
    // With a step of 0 the full stack refused the push; with a step of 3 the next push enlarges it
    // from 2 to 5 cells.
    s.SetStep(3);
    s.Push(5);
    EXPECT_EQ(s.Size(), 5);
    EXPECT_EQ(s.Exists(5), 0) << "the lowest cell holding the item";
    EXPECT_EQ(s.Pop(), 5);
    EXPECT_EQ(s.Pop(), 7);
    EXPECT_EQ(s.Pop(), 5);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(ErrorOf([&] { s.Pop(); }), "Stack empty");
    s.Push(1);
    s.Push(2);
    // Shrinking drops items from the top: 2 goes and 1 stays.
    s.SetSize(1);
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Pop(), 1);
}

TEST(Queue, FixedQueueOfFourHoldsThree)
{
    TQueue q(4, 0);
    q.Push(1);
    q.Push(2);
    q.Push(3);
    EXPECT_EQ(ErrorOf([&] { q.Push(4); }), "Queue full");
    EXPECT_EQ(q.Count(), 3);
    EXPECT_EQ(q.Pop(), 1);
    q.Push(4);  // wraps around
    // Peek counts from the oldest item, not from the first cell. The items are now 2, 3, 4, so
    // index 3 is refused although the ring has four cells.
    EXPECT_EQ(q.Peek(0), 2);
    EXPECT_EQ(q.Peek(2), 4);
    EXPECT_EQ(ErrorOf([&] { q.Peek(3); }), "Index outside limits");
    EXPECT_EQ(q.Pop(), 2);
    EXPECT_EQ(q.Pop(), 3);
    EXPECT_EQ(q.Pop(), 4);
    EXPECT_EQ(ErrorOf([&] { q.Pop(); }), "Queue empty");
}

TEST(Queue, GrowingQueueKeepsItsItemsInOrder)
{
    TQueue q(4, 4);
    q.Push(1);
    q.Push(2);
    // Moves the oldest item off the first cell, so that the later growth must carry the items over
    // in queue order and not simply by cell.
    q.Pop();
    q.Push(3);
    q.Push(4);
    q.Push(5);  // the fourth item held: grows to 8 cells
    EXPECT_EQ(q.Size(), 8);
    EXPECT_EQ(q.Count(), 4);
    for (int expected : {2, 3, 4, 5})
        EXPECT_EQ(q.Pop(), expected);

    TQueue empty(0, 0);
    EXPECT_EQ(ErrorOf([&] { empty.Push(1); }), "Queue full");
    // One cell of a ring stays free, so a single cell holds nothing: the first item needs two
    // cells and the second three, reached here in steps of one.
    TQueue tiny(0, 1);
    tiny.Push(1);
    tiny.Push(2);
    EXPECT_EQ(tiny.Pop(), 1);
    EXPECT_EQ(tiny.Pop(), 2);
}

TEST(Queue, AssignCopiesTheItemsOfAWrappedRing)
{
    TQueue a(5, 0), b(5, 0);
    for (int i = 0; i < 4; ++i)
        a.Push(i);
    a.Pop();
    a.Pop();
    a.Push(10);
    a.Push(11);  // wrapped
    b.Assign(a);
    EXPECT_EQ(b.Count(), 4);
    for (int expected : {2, 3, 10, 11})
        EXPECT_EQ(b.Pop(), expected);
    // Shrinking a queue drops the newest items: of 2, 3, 10, 11 only 2 and 3 remain.
    a.SetSize(3);
    EXPECT_EQ(a.Count(), 2) << "a ring of three cells keeps its two oldest";
    EXPECT_EQ(a.Pop(), 2);
}
