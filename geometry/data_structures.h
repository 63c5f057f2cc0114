#pragma once
// Two growable containers of 32-bit integers: TStack (last in, first out)
// and TQueue (first in, first out, a ring buffer). Terrain walks use both,
// the grid index queues its cells in a TQueue.
//
// A container is created with a size (cells allocated) and a step: when it
// is full it grows by the step, and a step of 0 keeps its size fixed. Misuse
// raises EContainerError ("Stack empty", "Stack full", "Queue empty", "Queue
// full", "Index outside limits") and leaves the container as it was.
#include "core/container_error.h"

#include <cstdint>
#include <vector>

namespace vialtro {

class TStack {
public:
    using TData = std::vector<int32_t>;

    TStack(int32_t pSize, int32_t pStep);

    int32_t Size() const { return FSize; }
    // The stack gets n cells (0 for a negative n); when it held more items
    // than that, it keeps the n oldest.
    void SetSize(int32_t n);
    int32_t Step() const { return FStep; }
    void SetStep(int32_t n) { FStep = n; }
    int32_t Count() const { return StackPointer; }

    void Clear() { StackPointer = 0; }
    bool IsEmpty() const { return StackPointer == 0; }
    int32_t Pop();
    void Push(int32_t Item);
    // The index of the lowest cell that holds the item, or -1.
    int32_t Exists(int32_t Item) const;
    // Index 0 is the oldest item.
    int32_t Peek(int32_t Index) const;
    void Poke(int32_t Index, int32_t Item);

private:
    int32_t FSize = 0;
    int32_t FStep = 0;
    int32_t StackPointer = 0;
    TData Data;
};

class TQueue {
public:
    using TData = std::vector<int32_t>;

    TQueue(int32_t pSize, int32_t pStep);

    int32_t Size() const { return FSize; }
    // The queue gets n cells (0 for a negative n), its items moved oldest
    // first to cells 0, 1, 2 ...; a ring of n cells holds at most n - 1
    // items, so a queue made smaller keeps its n - 1 oldest.
    void SetSize(int32_t n);
    int32_t Step() const { return FStep; }
    void SetStep(int32_t n) { FStep = n; }
    int32_t Count() const
    {
        return HeadPointer >= TailPointer ? HeadPointer - TailPointer : HeadPointer - TailPointer + FSize;
    }

    void Clear() { HeadPointer = TailPointer = 0; }
    bool IsEmpty() const { return HeadPointer == TailPointer; }
    // The oldest item.
    int32_t Pop();
    // Between operations a queue of FSize cells holds at most FSize - 1
    // items: the push that would fill the ring grows it by the step, or is
    // refused ("Queue full") when the step is 0.
    void Push(int32_t Item);
    // Index 0 is the oldest item.
    int32_t Peek(int32_t Index) const;
    void Poke(int32_t Index, int32_t Item);
    // The same items in the same order, with this queue's size kept when it
    // can hold them; copies only the items, not the whole ring.
    void Assign(const TQueue& other);

private:
    int32_t FSize = 0;
    int32_t FStep = 0;
    int32_t HeadPointer = 0;  // the next cell to write
    int32_t TailPointer = 0;  // the oldest item
    TData Data;
    TData AuxData;  // scratch for resizing
};

}  // namespace vialtro
