#pragma once
// The intrusive doubly linked lists of the polygon kernel (vertices,
// intersections, start points, critical points, labels) and the pools their
// nodes come from. A polygon operation makes and drops many short-lived
// nodes: each node class keeps up to a fixed number of idle instances for
// reuse, so that they seldom reach the general allocator.
//
// A node taken from a pool is not constructed again: Init is its only
// initialisation, and a node class sets all its defaults there (calling the
// base Init first).
#include "core/error.h"

#include <cstdint>
#include <vector>

namespace vialtro::parcels {

class TDoubleList;

class TDoubleListNode {
public:
    TDoubleListNode() = default;
    TDoubleListNode(const TDoubleListNode&) = delete;
    TDoubleListNode& operator=(const TDoubleListNode&) = delete;
    virtual ~TDoubleListNode() = default;

    // Detached: no neighbours, no list.
    virtual void Init()
    {
        fPrev = nullptr;
        fNext = nullptr;
        fOwner = nullptr;
    }

    TDoubleList* OwnerList() const { return fOwner; }
    TDoubleListNode* Prev() const { return fPrev; }
    TDoubleListNode* Next() const { return fNext; }

private:
    friend class TDoubleList;
    TDoubleListNode* fPrev = nullptr;
    TDoubleListNode* fNext = nullptr;
    TDoubleList* fOwner = nullptr;
};

// Up to Capacity idle instances of T kept for reuse; the surplus is freed.
template <class T>
class TObjectPool {
public:
    explicit TObjectPool(int32_t Capacity) : fPool(static_cast<size_t>(Capacity > 0 ? Capacity : 0), nullptr) {}
    TObjectPool(const TObjectPool&) = delete;
    TObjectPool& operator=(const TObjectPool&) = delete;
    ~TObjectPool()
    {
        for (int32_t i = 0; i < fAvail; ++i)
            delete fPool[static_cast<size_t>(i)];
    }

    // A waiting instance, or a new one when none waits.
    T* Allocate()
    {
        if (fAvail == 0)
            return new T();
        --fAvail;
        T* o = fPool[static_cast<size_t>(fAvail)];
        fPool[static_cast<size_t>(fAvail)] = nullptr;
        return o;
    }
    // Kept while there is room, else freed.
    void Dispose(T* AObject)
    {
        if (!AObject)
            return;
        if (fAvail < Capacity()) {
            fPool[static_cast<size_t>(fAvail)] = AObject;
            ++fAvail;
        } else {
            delete AObject;
        }
    }
    int32_t Avail() const { return fAvail; }
    int32_t Capacity() const { return static_cast<int32_t>(fPool.size()); }

private:
    int32_t fAvail = 0;
    std::vector<T*> fPool;
};

// The pool of a node class, of the capacity the class names
// (T::PoolCapacity). One per thread, so that operations on different threads
// never share one.
template <class T>
TObjectPool<T>& PoolOf()
{
    thread_local TObjectPool<T> pool(T::PoolCapacity);
    return pool;
}

// How a list makes and takes back its nodes.
class TNodeClass {
public:
    virtual ~TNodeClass() = default;
    // A fresh node, initialised.
    virtual TDoubleListNode* Allocate() const = 0;
    virtual void Dispose(TDoubleListNode* ANode) const = 0;
};

// The nodes of class T, taken from and given back to T's pool.
template <class T>
class TPooledNodeClass final : public TNodeClass {
public:
    TDoubleListNode* Allocate() const override
    {
        T* n = PoolOf<T>().Allocate();
        n->Init();
        return n;
    }
    void Dispose(TDoubleListNode* ANode) const override { PoolOf<T>().Dispose(static_cast<T*>(ANode)); }
};

template <class T>
const TNodeClass& NodeClassOf()
{
    static const TPooledNodeClass<T> nodeClass;
    return nodeClass;
}

// A list owns its nodes: a node belongs to at most one list, and the list
// gives its nodes back to their class when it is cleared or destroyed.
// Operations on a node that is not in this list raise EVialtroError and
// change nothing.
class TDoubleList {
public:
    explicit TDoubleList(const TNodeClass& AClass) : fClass(AClass) {}
    TDoubleList(const TDoubleList&) = delete;
    TDoubleList& operator=(const TDoubleList&) = delete;
    virtual ~TDoubleList() { Clear(); }

    // -1 when A orders before B, 0 when equal, 1 when after.
    virtual int32_t Compare(const TDoubleListNode* A, const TDoubleListNode* B) const = 0;

    int32_t Count() const { return fCount; }
    TDoubleListNode* First() const { return fFirst; }
    TDoubleListNode* Last() const { return fLast; }

    TDoubleListNode* AddAfter(TDoubleListNode* Node);
    TDoubleListNode* AddAfterLast();
    TDoubleListNode* AddBefore(TDoubleListNode* Node);
    TDoubleListNode* AddBeforeFirst();
    // Appends a detached node as it is (no Init).
    void AttachAfterLast(TDoubleListNode* Node);
    // Unlinks A..B (B at or after A); the nodes go back to their class with
    // Dispose, else stay alive, detached. The number unlinked.
    int32_t DeleteRange(TDoubleListNode* A, TDoubleListNode* B, bool Dispose);
    int32_t Clear();
    // The list as a ring, opened before NewFirst.
    void CircularTransform(TDoubleListNode* NewFirst);
    void Reverse();
    TDoubleListNode* MoveAfter(TDoubleListNode* Node, TDoubleListNode* Target);
    TDoubleListNode* MoveBeforeFirst(TDoubleListNode* Node);
    TDoubleListNode* MoveBefore(TDoubleListNode* Node, TDoubleListNode* Target);
    // Stable: nodes that compare equal keep their order. A merge sort,
    // O(n log n) comparisons.
    void Sort();
    // The zero-based position, -1 for a node not in this list.
    int32_t IndexOf(const TDoubleListNode* ANode) const;
    // The node at a zero-based position, nullptr outside the list.
    TDoubleListNode* Item(int32_t Pos) const;

protected:
    const TNodeClass& NodeClass() const { return fClass; }

private:
    void Own(const TDoubleListNode* Node) const;
    void Unlink(TDoubleListNode* Node);
    void LinkAfter(TDoubleListNode* Node, TDoubleListNode* Target);
    void LinkBefore(TDoubleListNode* Node, TDoubleListNode* Target);

    TDoubleListNode* fFirst = nullptr;
    TDoubleListNode* fLast = nullptr;
    int32_t fCount = 0;
    const TNodeClass& fClass;
};

// A list of nodes of class T, typed access to them.
template <class T>
class TDoubleListOf : public TDoubleList {
public:
    TDoubleListOf() : TDoubleList(NodeClassOf<T>()) {}
    T* AddAfterLastT() { return static_cast<T*>(AddAfterLast()); }
    T* FirstT() const { return static_cast<T*>(First()); }
    T* LastT() const { return static_cast<T*>(Last()); }
    T* ItemT(int32_t Pos) const { return static_cast<T*>(Item(Pos)); }
};

}  // namespace vialtro::parcels
