// The generic cache: lookup, storage against the capacity, pseudo-LRU
// eviction, counters, and the life of held entities.
#include "engine/cache.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

namespace polyra {
namespace {

// A cache of numbers: the key is an integer, an entity of key k weighs
// Sizes[k] bytes. Two leaf ways under an inner root.
class TNumberCache : public vcTCache {
public:
    // The root has to exist before the leaves, since they take it as their parent and are added
    // through it. AddWay takes ownership and hands back a plain pointer.
    TNumberCache()
    {
        Storage = std::make_unique<vcTCacheWay>(this, nullptr, false);
        A = Storage->AddWay(std::make_unique<vcTCacheWay>(this, Storage.get(), true));
        B = Storage->AddWay(std::make_unique<vcTCacheWay>(this, Storage.get(), true));
    }
    // Storage is freed here, while this object is still whole, because an entity's Release casts
    // its owner to TNumberCache and writes to Released.
    ~TNumberCache() override { FreeStorage(); }
    vcTCacheEntity* Request(vcTCacheWay* Way, int K, int32_t Size = 10);

    // RequestEntity takes only a creator function, so the key and size of a request travel through
    // these two fields, which the entity reads from its owner.
    int Key = 0;
    int32_t KeySize = 10;
    // Counts calls of Release, which is how the tests tell that an entity's life has ended.
    int Released = 0;
    vcTCacheWay* A;
    vcTCacheWay* B;
};

class TNumber : public vcTCacheEntity {
public:
    using vcTCacheEntity::vcTCacheEntity;
    // Compares with the key of the request in progress, so Key must be set before a way is
    // searched.
    bool MatchesKey() override { return Value == static_cast<TNumberCache*>(Owner)->Key; }
    void Compose() override
    {
        Value = static_cast<TNumberCache*>(Owner)->Key;
        Bytes = static_cast<TNumberCache*>(Owner)->KeySize;
    }
    void Release() override { static_cast<TNumberCache*>(Owner)->Released += 1; }
    // No test asks for a negative key, so an entity not yet composed matches none of them.
    int Value = -1;
};

// Defined after TNumber because the creator template needs the complete type. The caller holds the
// returned entity and must give it back with DiscardEntity.
vcTCacheEntity* TNumberCache::Request(vcTCacheWay* Way, int K, int32_t Size)
{
    Key = K;
    KeySize = Size;
    return Way->RequestEntity(vcCreateCacheEntity<TNumber>);
}

// The cast holds because these caches create no other kind of entity.
int ValueOf(vcTCacheEntity* E) { return static_cast<TNumber*>(E)->Value; }

TEST(Cache, HitsMissesAndSizesAreCountedUpTheTree)
{
    TNumberCache c;
    vcTCacheEntity* e1 = c.Request(c.A, 1);
    c.DiscardEntity(e1);
    vcTCacheEntity* again = c.Request(c.A, 1);
    EXPECT_EQ(again, e1);
    c.DiscardEntity(again);
    c.DiscardEntity(c.Request(c.B, 2, 30));
    // The three requests were a miss and a hit on key 1 in A and a miss on key 2 in B. The root
    // sums both leaves: 3 reads, 2 writes and 10 + 30 = 40 bytes.
    const vcTCacheProfile& root = *c.Storage->Profile;
    EXPECT_EQ(root.Size.Bytes, 40);
    EXPECT_EQ(root.Size.Entities, 2);
    EXPECT_EQ(root.Counters.Reads, 3);
    EXPECT_EQ(root.Counters.Writes, 2);
    EXPECT_EQ(root.Counters.Performance.Hits.Count, 1);
    EXPECT_EQ(root.Counters.Performance.Misses.Count, 2);
    EXPECT_EQ(c.A->Profile->Counters.Reads, 2);
    EXPECT_EQ(c.B->Profile->Size.Bytes, 30);
    // Latencies differ from run to run, so only their order can be checked.
    EXPECT_LE(root.Counters.Performance.Hits.Latency.Min, root.Counters.Performance.Hits.Latency.Max);
    EXPECT_TRUE(e1->Cached);
    // Both holds on the entity were given back, yet it stays cached: a zero count alone does not
    // free a stored entity.
    EXPECT_EQ(e1->RefCount, 0);
}

TEST(Cache, AnEntityLargerThanTheCapacityIsReturnedButNotStored)
{
    TNumberCache c;
    // The first argument limits bytes and the second entities; zero leaves that measure unlimited.
    c.SetCapacity(100, 0);
    vcTCacheEntity* big = c.Request(c.A, 7, 150);
    EXPECT_EQ(ValueOf(big), 7);
    EXPECT_FALSE(big->Cached);
    EXPECT_EQ(c.Storage->Profile->Counters.Writes, 0);
    c.DiscardEntity(big);
    // The cache never stored the entity, so giving back the last hold ends its life, and the next
    // request for key 7 has to miss again.
    EXPECT_EQ(c.Released, 1);
    vcTCacheEntity* next = c.Request(c.A, 7, 150);
    EXPECT_EQ(c.Storage->Profile->Counters.Performance.Misses.Count, 2);
    c.DiscardEntity(next);
}

TEST(Cache, ZeroCapacityNeverEvicts)
{
    TNumberCache c;
    for (int k = 0; k < 50; ++k)
        c.DiscardEntity(c.Request(c.A, k, 1000000));
    EXPECT_EQ(c.Storage->Profile->Size.Entities, 50);
    EXPECT_EQ(c.Released, 0);
}

TEST(Cache, EqualAccessTimesEvictTheEarlierEntity)
{
    TNumberCache c;
    vcTCacheEntity* first = c.Request(c.A, 1);
    vcTCacheEntity* second = c.Request(c.A, 2);
    c.DiscardEntity(first);
    c.DiscardEntity(second);
    // Times are set by hand to force a tie, which goes to the entity stored first. Lowering the
    // second one's time then makes it the older.
    first->Accessed = second->Accessed = 5;
    EXPECT_EQ(c.GetLRUEntity(), first);
    second->Accessed = 4;
    EXPECT_EQ(c.GetLRUEntity(), second);
}

TEST(Cache, TheDescentNeverEntersAnEmptyWay)
{
    TNumberCache c;
    c.DiscardEntity(c.Request(c.B, 1));
    c.A->Profile->Accessed = 0;  // older, but empty
    // With true the search skips empty ways and with false it does not. The entity search needs
    // the skipping kind, or it would end in A, which has nothing to give.
    EXPECT_EQ(c.Storage->GetLRUWay(true), c.B);
    EXPECT_EQ(c.Storage->GetLRUWay(false), c.A);
    EXPECT_EQ(ValueOf(c.GetLRUEntity()), 1);
}

TEST(Cache, LoweringTheCapacityEvictsLeastRecentlyUsedFirst)
{
    TNumberCache c;
    // Odd keys go to A and even ones to B, so index 0 and 1 are keys 1 and 3 in A and keys 2 and 4
    // in B.
    for (int k = 1; k <= 4; ++k)
        c.DiscardEntity(c.Request(k % 2 ? c.A : c.B, k));
    // Make the order of use 3, 1, 4, 2 (oldest first).
    c.A->GetEntity(1)->Accessed = 1, c.A->GetEntity(0)->Accessed = 2;
    c.B->GetEntity(1)->Accessed = 3, c.B->GetEntity(0)->Accessed = 4;
    // Each way gets the time of its newest entity, because the descent chooses a way by its own
    // time before it looks at entities.
    c.A->Profile->Accessed = 2, c.B->Profile->Accessed = 4;
    c.SetCapacity(0, 2);
    EXPECT_EQ(c.Storage->Profile->Size.Entities, 2);
    EXPECT_EQ(c.Storage->Profile->Counters.Evictions.Capacity.Entities, 2);
    // The two oldest, keys 3 and 1, both lived in A, so A ends up empty.
    EXPECT_EQ(c.A->Count(), 0);
    EXPECT_EQ(c.Released, 2);
    // A write into a full cache makes room for itself.
    c.DiscardEntity(c.Request(c.A, 9));
    EXPECT_EQ(c.Storage->Profile->Counters.Evictions.Write.Entities, 1);
    EXPECT_EQ(c.Storage->Profile->Size.Entities, 2);
}

TEST(Cache, RemovingASubtreeCountsAnInvalidationAllTheWayUp)
{
    TNumberCache c;
    // This adds a level, placing the leaf two steps below the root, so the counts have to climb
    // through inner to reach it.
    auto* inner = c.Storage->AddWay(std::make_unique<vcTCacheWay>(&c, c.Storage.get(), false));
    auto* leaf = inner->AddWay(std::make_unique<vcTCacheWay>(&c, inner, true));
    for (int k = 0; k < 3; ++k)
        c.DiscardEntity(c.Request(leaf, k, 100));
    c.DiscardEntity(c.Request(c.A, 9, 5));
    inner->RemoveWay(leaf);
    // Three entities of 100 bytes leave with the leaf. Only the 5 bytes of key 9 in A remain at
    // the root, and leaf must not be used after its removal.
    EXPECT_EQ(inner->Profile->Counters.Evictions.Invalidate.Bytes, 300);
    EXPECT_EQ(c.Storage->Profile->Counters.Evictions.Invalidate.Entities, 3);
    EXPECT_EQ(c.Storage->Profile->Size.Bytes, 5);
    EXPECT_EQ(c.Released, 3);
}

TEST(Cache, AHeldEntityIsNotFreedByEvictionUntilItIsDiscarded)
{
    TNumberCache c;
    c.SetCapacity(0, 1);
    vcTCacheEntity* held = c.Request(c.A, 1);
    vcTCacheEntity* other = c.Request(c.B, 2);  // evicts the held one from the cache
    EXPECT_FALSE(held->Cached);
    EXPECT_EQ(c.Released, 0);
    EXPECT_EQ(ValueOf(held), 1);
    // Eviction took the entity out of the cache but the caller's hold kept it alive. This discard
    // drops the last hold and releases it.
    c.DiscardEntity(held);
    EXPECT_EQ(c.Released, 1);
    c.DiscardEntity(other);
    EXPECT_EQ(c.Released, 1);  // the cached one stays
}

TEST(Cache, NothingToEvictStopsMakingRoom)
{
    TNumberCache c;
    c.SetCapacity(0, 1);
    c.State.Policies.Replacement = vcrpReplaceLRU;  // evicts nothing
    // This fills the single place, so the next request needs room that the policy will not make.
    c.DiscardEntity(c.Request(c.A, 1));
    vcTCacheEntity* e = c.Request(c.A, 2);  // returns without a hang, not stored
    EXPECT_FALSE(e->Cached);
    c.DiscardEntity(e);
    EXPECT_EQ(c.Storage->Profile->Size.Entities, 1);
}

TEST(Cache, StatesPushAndPopAndDiscardModeStoresNothing)
{
    // The capture must be in place before the last PopState, whose message it checks.
    testing::TDebugCapture debug;
    TNumberCache c;
    // Saves the current state; the two changes below apply to the live one until the pop brings
    // the saved values back.
    c.PushState();
    c.State.Operation.OnMiss = vcomComposeAndDiscard;
    c.State.UpdateCounters = false;
    vcTCacheEntity* e = c.Request(c.A, 1);
    EXPECT_FALSE(e->Cached);
    EXPECT_EQ(c.Storage->Profile->Counters.Reads, 0);
    c.PopState();
    EXPECT_EQ(c.State.Operation.OnMiss, vcomComposeAndStore);
    EXPECT_TRUE(c.State.UpdateCounters);
    // The stack is empty by now, so this pop only reports the fact.
    c.PopState();
    EXPECT_TRUE(debug.Saw("State stack empty"));
    // The entity was never stored, so it is released here even though the storing mode is back in
    // force.
    c.DiscardEntity(e);
    EXPECT_EQ(c.Released, 1);
}

}  // namespace
}  // namespace polyra
