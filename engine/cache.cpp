/*
 * Serves requests for expensive objects from a tree of ways and evicts old ones to stay within the
 * capacity. RequestEntity times a scan of one leaf, composes on a miss and stamps the entity and
 * the profiles up to the root. Those stamps steer eviction and the root's size decides when it is
 * needed, so both are kept up even with the counters off. Entities leaving the tree pass through
 * Detach, which keeps the held ones until DiscardEntity.
 */
#include "engine/cache.h"

#include "engine/utils.h"

#include <algorithm>
#include <limits>

namespace polyra {

namespace {

vcTCacheSize& EvictionsOf(vcTCacheCounters& C, vcTCacheEvictionReason Reason)
{
    switch (Reason) {
    case vcerWrite: return C.Evictions.Write;
    case vcerCapacity: return C.Evictions.Capacity;
    default: return C.Evictions.Invalidate;
    }
}

}  // namespace

// vcTCacheProfile

vcTCacheProfile::vcTCacheProfile(vcTCache* AOwner, vcTCacheProfile* AParent) : Owner(AOwner), Parent(AParent)
{
    // The extremes start reversed so that the first latency replaces both; they mean nothing while
    // Count is 0.
    for (vcTCachePerformanceCounter* c : {&Counters.Performance.Hits, &Counters.Performance.Misses}) {
        c->Latency.Min = std::numeric_limits<int64_t>::max();
        c->Latency.Max = std::numeric_limits<int64_t>::min();
    }
}

void vcTCacheProfile::AccessBegin() { TimeStamp1 = vcMicroseconds(); }

// One time stamp goes to the entity and to the ways above it, so a way's Accessed matches its
// latest request. On a miss the latency includes composing.
void vcTCacheProfile::AccessEnd(bool Hit, vcTCacheEntity* Entity)
{
    TimeStamp2 = vcMicroseconds();
    UpdateAccessed(TimeStamp2);
    if (Owner->State.UpdateCounters) {
        UpdateReadsCounter();
        UpdatePerformanceCounters(Hit, TimeStamp2 - TimeStamp1);
    }
    if (Entity)
        Entity->Accessed = TimeStamp2;
}

void vcTCacheProfile::UpdateSizeInsert(const vcTCacheEntity& Entity)
{
    for (vcTCacheProfile* p = this; p; p = p->Parent) {
        p->Size.Bytes += Entity.Bytes;
        p->Size.Entities += 1;
        if (Owner->State.UpdateCounters)
            p->Counters.Writes += 1;
    }
}

void vcTCacheProfile::UpdateSizeRemove(const vcTCacheEntity& Entity, vcTCacheEvictionReason Reason)
{
    UpdateSizeRemoveAll(Entity.Bytes, 1, Reason);
}

void vcTCacheProfile::UpdateSizeRemoveAll(int32_t Bytes, int32_t Entities, vcTCacheEvictionReason Reason)
{
    for (vcTCacheProfile* p = this; p; p = p->Parent) {
        p->Size.Bytes -= Bytes;
        p->Size.Entities -= Entities;
        if (Owner->State.UpdateCounters)
            p->UpdateEvictionCounters(Reason, Bytes, Entities);
    }
}

void vcTCacheProfile::UpdateAccessed(int64_t Time)
{
    for (vcTCacheProfile* p = this; p; p = p->Parent)
        p->Accessed = Time;
}

void vcTCacheProfile::UpdateReadsCounter()
{
    for (vcTCacheProfile* p = this; p; p = p->Parent)
        p->Counters.Reads += 1;
}

// Changes this profile alone because UpdateSizeRemoveAll already walks up; walking here as well
// would count an eviction several times.
void vcTCacheProfile::UpdateEvictionCounters(vcTCacheEvictionReason Reason, int32_t Bytes, int32_t Entities)
{
    vcTCacheSize& e = EvictionsOf(Counters, Reason);
    e.Bytes += Bytes;
    e.Entities += Entities;
}

void vcTCacheProfile::UpdatePerformanceCounters(bool Hit, int64_t Latency)
{
    for (vcTCacheProfile* p = this; p; p = p->Parent) {
        vcTCachePerformanceCounter& c = Hit ? p->Counters.Performance.Hits : p->Counters.Performance.Misses;
        c.Count += 1;
        c.Latency.Min = std::min(c.Latency.Min, Latency);
        c.Latency.Max = std::max(c.Latency.Max, Latency);
        c.Latency.Total += Latency;
    }
}

// vcTCacheEntity

vcTCacheEntity::vcTCacheEntity(vcTCache* AOwner, vcTCacheWay* AParent)
    : Owner(AOwner), Parent(AParent), Created(AParent ? AParent->Profile->TimeStamp2 : 0)
{
}

void vcTCacheEntityFree::operator()(vcTCacheEntity* Entity) const
{
    // Release is virtual and must run before the delete, while the derived object still exists.
    Entity->Release();
    delete Entity;
}

// vcTCacheWay

vcTCacheWay::vcTCacheWay(vcTCache* AOwner, vcTCacheWay* AParent, bool ALeaf)
    : Owner(AOwner),
      Parent(AParent),
      Leaf(ALeaf),
      Profile(std::make_unique<vcTCacheProfile>(AOwner, AParent ? AParent->Profile.get() : nullptr))
{
}

// Leaves sizes alone: RemoveWay has subtracted them beforehand, and FreeStorage drops the profiles
// along with the tree. Clearing Cached lets the last DiscardEntity free a held entity, and
// clearing Parent keeps it from pointing at this freed way.
vcTCacheWay::~vcTCacheWay()
{
    Ways.clear();
    for (vcTCacheEntityPtr& e : Entities) {
        e->Cached = false;
        e->Parent = nullptr;
        Owner->Detach(std::move(e));
    }
}

vcTCacheWay* vcTCacheWay::AddWay(std::unique_ptr<vcTCacheWay> Way)
{
    Ways.push_back(std::move(Way));
    return Ways.back().get();
}

void vcTCacheWay::RemoveWay(vcTCacheWay* Way)
{
    auto it = std::find_if(Ways.begin(), Ways.end(), [&](const auto& w) { return w.get() == Way; });
    if (it == Ways.end())
        return;
    const vcTCacheSize size = Way->Profile->Size;
    Way->Profile->UpdateSizeRemoveAll(size.Bytes, size.Entities, vcerInvalidate);
    std::unique_ptr<vcTCacheWay> gone = std::move(*it);
    Ways.erase(it);
}

vcTCacheEntity* vcTCacheWay::RequestEntity(vcTCacheEntityClass EntityClass)
{
    Profile->AccessBegin();
    vcTCacheEntity* entity = nullptr;
    for (const vcTCacheEntityPtr& e : Entities)
        if (e->MatchesKey()) {
            entity = e.get();
            break;
        }
    const bool hit = entity != nullptr;
    if (!hit)
        entity = ComposeEntity(EntityClass);
    Profile->AccessEnd(hit, entity);
    // Raised last, so an entity composed but not stored waits in Detached with a count of 0 until
    // here; nothing in between may discard it.
    entity->RefCount += 1;
    return entity;
}

vcTCacheEntity* vcTCacheWay::ComposeEntity(vcTCacheEntityClass EntityClass)
{
    vcTCacheEntityPtr entity = EntityClass(Owner, this);
    entity->Compose();
    vcTCacheEntity* result = entity.get();
    // Bytes is known only after Compose. The capacity test comes first so that an oversized entity
    // evicts nothing: with a limit of 1000, one of 1200 bytes goes straight to Detached.
    if (Owner->State.Operation.OnMiss == vcomComposeAndStore && Owner->EnoughCapacity(entity->Bytes, 1)) {
        Owner->MakeFreeSpace(entity->Bytes, 1);
        // Eviction can stop short, for example under another replacement policy, so the room is
        // checked again.
        if (Owner->EnoughFreeSpace(entity->Bytes, 1)) {
            entity->Cached = true;
            Entities.push_back(std::move(entity));
            Profile->UpdateSizeInsert(*result);
            return result;
        }
    }
    entity->Parent = nullptr;
    Owner->Detached.push_back(std::move(entity));
    return result;
}

vcTCacheWay* vcTCacheWay::GetLRUWay(bool NonEmpty) const
{
    vcTCacheWay* best = nullptr;
    for (const auto& w : Ways) {
        // An empty way may be the least recently accessed, and descending into it would find
        // nothing to evict.
        if (NonEmpty && w->Profile->Size.Entities <= 0)
            continue;
        if (!best || w->Profile->Accessed < best->Profile->Accessed)
            best = w.get();
    }
    return best;
}

vcTCacheEntity* vcTCacheWay::GetLRUEntity() const
{
    vcTCacheEntity* best = nullptr;
    for (const vcTCacheEntityPtr& e : Entities)
        if (!best || e->Accessed < best->Accessed)
            best = e.get();
    return best;
}

bool vcTCacheWay::RemoveLRUEntity(vcTCacheEvictionReason Reason)
{
    vcTCacheEntity* e = GetLRUEntity();
    if (!e)
        return false;
    RemoveEntity(e, Reason);
    return true;
}

void vcTCacheWay::RemoveEntity(vcTCacheEntity* Entity, vcTCacheEvictionReason Reason)
{
    auto it = std::find_if(Entities.begin(), Entities.end(), [&](const auto& e) { return e.get() == Entity; });
    if (it == Entities.end())
        return;
    // Must precede Detach, which frees an entity nobody holds.
    Profile->UpdateSizeRemove(*Entity, Reason);
    vcTCacheEntityPtr gone = std::move(*it);
    Entities.erase(it);
    gone->Cached = false;
    gone->Parent = nullptr;
    Owner->Detach(std::move(gone));
}

// vcTCache

vcTCache::~vcTCache() { FreeStorage(); }

void vcTCache::FreeStorage()
{
    // The tree goes first because freeing it can move held entities into Detached, which is then
    // cleared. Member destruction alone would run the other way round, with Detached gone before
    // Storage.
    Storage.reset();
    Detached.clear();
}

void vcTCache::PushState() { StateStack.push_back(State); }

void vcTCache::PopState()
{
    if (StateStack.empty()) {
        vcDebugOutput("State stack empty");
        return;
    }
    State = StateStack.back();
    StateStack.pop_back();
}

bool vcTCache::EnoughCapacity(int32_t Bytes, int32_t Entities) const
{
    return (Capacity.Bytes == 0 || Capacity.Bytes >= Bytes) && (Capacity.Entities == 0 || Capacity.Entities >= Entities);
}

bool vcTCache::EnoughFreeSpace(int32_t Bytes, int32_t Entities) const
{
    const vcTCacheSize used = Storage ? Storage->Profile->Size : vcTCacheSize{};
    // A zero limit passes; with a limit of 1000 and 900 used, 150 bytes fail because 100 are left.
    return (Capacity.Bytes == 0 || int64_t(Capacity.Bytes) - used.Bytes >= Bytes) &&
           (Capacity.Entities == 0 || int64_t(Capacity.Entities) - used.Entities >= Entities);
}

void vcTCache::MakeFreeSpace(int32_t Bytes, int32_t Entities)
{
    while (!EnoughFreeSpace(Bytes, Entities))
        if (!RemoveLRUEntity(vcerWrite))
            break;
}

void vcTCache::SetCapacity(int32_t Bytes, int32_t Entities)
{
    Capacity = {Bytes, Entities};
    // Asking for zero room tests whether the used size is within the new limit.
    while (!EnoughFreeSpace(0, 0))
        if (!RemoveLRUEntity(vcerCapacity))
            break;
}

// Picks by way first, so the result is not always the oldest entity: if one leaf holds entities
// accessed at 10 and 50 and another holds one accessed at 20, the second leaf is chosen and the
// entity at 20 goes.
vcTCacheEntity* vcTCache::GetLRUEntity() const
{
    if (State.Policies.Replacement != vcrpReplacePseudoLRU || !Storage)
        return nullptr;
    const vcTCacheWay* way = Storage.get();
    while (way && !way->Leaf)
        way = way->GetLRUWay(true);
    return way ? way->GetLRUEntity() : nullptr;
}

bool vcTCache::RemoveLRUEntity(vcTCacheEvictionReason Reason)
{
    vcTCacheEntity* e = GetLRUEntity();
    if (!e)
        return false;
    e->Parent->RemoveEntity(e, Reason);
    return true;
}

void vcTCache::DiscardEntity(vcTCacheEntity* Entity)
{
    if (!Entity)
        return;
    Entity->RefCount -= 1;
    // A cached entity stays stored at a count of 0, ready for the next hit.
    if (Entity->RefCount > 0 || Entity->Cached)
        return;
    auto it = std::find_if(Detached.begin(), Detached.end(), [&](const auto& e) { return e.get() == Entity; });
    if (it != Detached.end())
        Detached.erase(it);
}

void vcTCache::Detach(vcTCacheEntityPtr Entity)
{
    // An entity nobody holds is freed on return, with the parameter that owns it.
    if (Entity->RefCount > 0)
        Detached.push_back(std::move(Entity));
}

}  // namespace polyra
