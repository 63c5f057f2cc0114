#pragma once
// vcTCache, a generic size-bounded cache of derived objects (entities) that
// are expensive to build: fonts, glyphs and glyph atlases. A cache is a tree
// of ways: inner ways hold ways, leaf ways hold entities. A request names
// the leaf way and the entity class; the way scans its entities, in
// insertion order, for the first that matches the cache's current key and
// composes a new one on a miss. Every way keeps a profile of the bytes and
// entities below it, its last access and counters of reads, writes,
// evictions and latencies. When the cache is full, the least recently used
// entity is found by descending towards the least recently accessed way
// (a tree-based pseudo-LRU); the capacity is the whole cache's and is
// compared with the root's profile only (0 in a field: no limit).
//
// A concrete cache derives from vcTCache, adds its key and creates its root
// way (Storage); a concrete entity derives from vcTCacheEntity and fills in
// MatchesKey, Compose and Release. Release runs whenever an entity is freed.
//
// Held entities are never freed under their holder: every request is paired
// with a DiscardEntity, and an entity that is evicted, or whose way goes,
// while it is held leaves the cache at once (its size no longer counts) but
// lives until its last discard.
//
// Time stamps are microseconds of vcMicroseconds. Nothing is locked: caches
// belong to the engine's drawing thread.
#include <cstdint>
#include <memory>
#include <vector>

namespace polyra {

class vcTCache;
class vcTCacheWay;
class vcTCacheEntity;

struct vcTCacheSize {
    int32_t Bytes = 0;
    int32_t Entities = 0;
};

enum vcTCacheOperationOnMiss : uint8_t { vcomReturnNil, vcomComposeAndStore, vcomComposeAndDiscard };
enum vcTCacheMatchingPolicy : uint8_t { vcmpFirstMatch, vcmpBestMatch };
enum vcTCacheReplacementPolicy : uint8_t {
    vcrpReplaceLRU,
    vcrpReplacePseudoLRU,
    vcrpReplacePrioritizedLRU,
    vcrpReplacePrioritizedPseudoLRU
};
enum vcTCacheEvictionReason : uint8_t { vcerWrite, vcerCapacity, vcerInvalidate };

struct vcTCacheOperation {
    bool LookUp = true;
    vcTCacheOperationOnMiss OnMiss = vcomComposeAndStore;
};

struct vcTCachePolicies {
    vcTCacheMatchingPolicy Matching = vcmpFirstMatch;
    vcTCacheReplacementPolicy Replacement = vcrpReplacePseudoLRU;
};

// Only LookUp true, first match, pseudo-LRU replacement and the two
// composing answers to a miss have behaviour of their own: vcomReturnNil
// composes and does not store, like vcomComposeAndDiscard, and under
// another replacement policy nothing is evicted.
struct vcTCacheState {
    vcTCacheOperation Operation;
    vcTCachePolicies Policies;
    bool UpdateCounters = true;
};

struct vcTCacheEvictions {
    vcTCacheSize Write, Capacity, Invalidate;
};

struct vcTCachePerformanceLatency {
    int64_t Min = 0;
    int64_t Max = 0;
    int64_t Total = 0;
};

struct vcTCachePerformanceCounter {
    int32_t Count = 0;
    vcTCachePerformanceLatency Latency;
};

struct vcTCachePerformance {
    vcTCachePerformanceCounter Hits, Misses;
};

struct vcTCacheCounters {
    int32_t Reads = 0;
    int32_t Writes = 0;
    vcTCacheEvictions Evictions;
    vcTCachePerformance Performance;
};

// The statistics of one way. Every update applies to this profile and then
// to each parent profile up to the root, except UpdateEvictionCounters.
class vcTCacheProfile {
public:
    vcTCacheProfile(vcTCache* AOwner, vcTCacheProfile* AParent);

    int64_t TimeStamp1 = 0;  // start of the request under way here
    int64_t TimeStamp2 = 0;  // end of the last request here
    vcTCache* Owner;
    vcTCacheProfile* Parent;
    int64_t Accessed = 0;  // end of the last request here or below
    vcTCacheSize Size;     // what is stored in this way's subtree
    vcTCacheCounters Counters;

    void AccessBegin();
    void AccessEnd(bool Hit, vcTCacheEntity* Entity);
    void UpdateSizeInsert(const vcTCacheEntity& Entity);
    void UpdateSizeRemove(const vcTCacheEntity& Entity, vcTCacheEvictionReason Reason);
    void UpdateSizeRemoveAll(int32_t Bytes, int32_t Entities, vcTCacheEvictionReason Reason);
    void UpdateAccessed(int64_t Time);
    void UpdateReadsCounter();
    void UpdateEvictionCounters(vcTCacheEvictionReason Reason, int32_t Bytes, int32_t Entities);
    void UpdatePerformanceCounters(bool Hit, int64_t Latency);
};

class vcTCacheEntity {
public:
    vcTCacheEntity(vcTCache* AOwner, vcTCacheWay* AParent);
    virtual ~vcTCacheEntity() = default;
    vcTCacheEntity(const vcTCacheEntity&) = delete;
    vcTCacheEntity& operator=(const vcTCacheEntity&) = delete;

    vcTCache* Owner;
    vcTCacheWay* Parent;  // its leaf way; null once it has left the cache
    bool Cached = false;
    int32_t RefCount = 0;
    int64_t Created;
    int64_t Accessed = 0;
    int32_t Bytes = 0;  // what counts against the byte capacity; set by Compose
    int32_t Priority = 0;

    // Whether the entity matches the owner cache's current key.
    virtual bool MatchesKey() = 0;
    // Builds the entity from the owner cache's current key and sets Bytes.
    virtual void Compose() = 0;
    // Frees what Compose made.
    virtual void Release() = 0;
};

// Frees an entity: Release, then the object.
struct vcTCacheEntityFree {
    void operator()(vcTCacheEntity* Entity) const;
};
using vcTCacheEntityPtr = std::unique_ptr<vcTCacheEntity, vcTCacheEntityFree>;

// The entity class of a request: makes a new, not yet composed entity.
using vcTCacheEntityClass = vcTCacheEntityPtr (*)(vcTCache* Owner, vcTCacheWay* Parent);
template <class T>
vcTCacheEntityPtr vcCreateCacheEntity(vcTCache* Owner, vcTCacheWay* Parent)
{
    return vcTCacheEntityPtr(new T(Owner, Parent));
}

class vcTCacheWay {
public:
    vcTCacheWay(vcTCache* AOwner, vcTCacheWay* AParent, bool ALeaf);
    // Frees everything below; held entities leave the cache and live on.
    virtual ~vcTCacheWay();
    vcTCacheWay(const vcTCacheWay&) = delete;
    vcTCacheWay& operator=(const vcTCacheWay&) = delete;

    vcTCache* Owner;
    vcTCacheWay* Parent;
    bool Leaf;
    std::unique_ptr<vcTCacheProfile> Profile;
    // The items in insertion order: child ways of an inner way, entities of
    // a leaf.
    std::vector<std::unique_ptr<vcTCacheWay>> Ways;
    std::vector<vcTCacheEntityPtr> Entities;

    int32_t Count() const { return static_cast<int32_t>(Leaf ? Entities.size() : Ways.size()); }
    vcTCacheWay* GetWay(int32_t Index) const { return Ways[static_cast<size_t>(Index)].get(); }
    vcTCacheEntity* GetEntity(int32_t Index) const { return Entities[static_cast<size_t>(Index)].get(); }
    // Appends a child way (inner ways); returns it.
    vcTCacheWay* AddWay(std::unique_ptr<vcTCacheWay> Way);
    // Removes and frees a child way with everything below it; its stored
    // size leaves this way's profile and those above as an invalidation.
    void RemoveWay(vcTCacheWay* Way);

    // The lookup of a leaf: the first entity that matches the key, else a
    // new one; its RefCount is raised.
    vcTCacheEntity* RequestEntity(vcTCacheEntityClass EntityClass);
    // A new composed entity, stored when the state stores on a miss and it
    // fits the capacity.
    vcTCacheEntity* ComposeEntity(vcTCacheEntityClass EntityClass);
    // The child way with the smallest Profile.Accessed, the earlier on equal
    // times; with NonEmpty only among ways that store entities. Null when
    // there is none.
    vcTCacheWay* GetLRUWay(bool NonEmpty) const;
    // The entity of this leaf with the smallest Accessed, the earlier on
    // equal times; null when the leaf is empty.
    vcTCacheEntity* GetLRUEntity() const;
    // Evicts that entity; false when there is none.
    bool RemoveLRUEntity(vcTCacheEvictionReason Reason);
    // Takes a stored entity out of this leaf (its size leaves the profiles
    // for Reason) and frees it, or hands it to the cache while it is held.
    void RemoveEntity(vcTCacheEntity* Entity, vcTCacheEvictionReason Reason);
};

class vcTCache {
public:
    vcTCache() = default;
    // A derived cache calls FreeStorage in its own destructor.
    virtual ~vcTCache();
    vcTCache(const vcTCache&) = delete;
    vcTCache& operator=(const vcTCache&) = delete;

    vcTCacheState State;
    std::vector<vcTCacheState> StateStack;
    vcTCacheSize Capacity;
    std::unique_ptr<vcTCacheWay> Storage;
    // Entities out of the cache (not stored, evicted, or of a removed way)
    // still held by a request; each is freed by its last discard.
    std::vector<vcTCacheEntityPtr> Detached;

    void PushState();
    // An empty stack reports "State stack empty" and changes nothing.
    void PopState();
    bool EnoughCapacity(int32_t Bytes, int32_t Entities) const;
    bool EnoughFreeSpace(int32_t Bytes, int32_t Entities) const;
    // Evicts for vcerWrite until there is room or nothing can be evicted.
    void MakeFreeSpace(int32_t Bytes, int32_t Entities);
    // Sets the capacity and evicts for vcerCapacity down to it.
    void SetCapacity(int32_t Bytes, int32_t Entities);
    // The entity RemoveLRUEntity would evict; null unless the replacement is
    // pseudo-LRU or when nothing is stored.
    vcTCacheEntity* GetLRUEntity() const;
    // Evicts the least recently used entity; false when none was.
    bool RemoveLRUEntity(vcTCacheEvictionReason Reason);
    // Ends one request: RefCount - 1; an entity out of the cache is freed at 0.
    void DiscardEntity(vcTCacheEntity* Entity);

    // Keeps an entity that has left the cache while it is held, or frees it.
    void Detach(vcTCacheEntityPtr Entity);

protected:
    // Frees the tree and the detached entities (while the derived cache's
    // own fields, which Release may read, still exist).
    void FreeStorage();
};

}  // namespace polyra
