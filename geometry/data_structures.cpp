/*
 * Implements a growable stack and a ring-buffer queue over vectors whose length is kept equal to
 * FSize. A push that lacks room asks GrownSize for a larger size and passes it to SetSize, which
 * moves the items and corrects the pointers. Limits are checked before anything changes, so a
 * refused call leaves the contents intact. Popped cells are not cleared; the pointers alone decide
 * what is live.
 */
#include "geometry/data_structures.h"

#include <algorithm>
#include <climits>

namespace vialtro {

namespace {

// The size after growth by the step; "full" when it would pass the range.
int32_t GrownSize(int32_t size, int32_t step, const char* full)
{
    // The sum is taken in 64 bits so that a size near INT32_MAX is refused instead of overflowing.
    const int64_t n = static_cast<int64_t>(size) + step;
    if (step <= 0 || n > INT32_MAX)
        throw EContainerError(full);
    return static_cast<int32_t>(n);
}

}  // namespace

// ---- TStack ----

TStack::TStack(int32_t pSize, int32_t pStep) : FStep(pStep) { SetSize(pSize); }

void TStack::SetSize(int32_t n)
{
    n = std::max(n, 0);
    Data.resize(static_cast<size_t>(n));
    FSize = n;
    StackPointer = std::min(StackPointer, n);
}

void TStack::Push(int32_t Item)
{
    if (StackPointer == FSize)
        SetSize(GrownSize(FSize, FStep, "Stack full"));
    Data[static_cast<size_t>(StackPointer++)] = Item;
}

int32_t TStack::Pop()
{
    if (StackPointer == 0)
        throw EContainerError("Stack empty");
    return Data[static_cast<size_t>(--StackPointer)];
}

int32_t TStack::Exists(int32_t Item) const
{
    // The scan stops at StackPointer, so stale values in popped cells are not found.
    for (int32_t i = 0; i < StackPointer; ++i)
        if (Data[static_cast<size_t>(i)] == Item)
            return i;
    return -1;
}

int32_t TStack::Peek(int32_t Index) const
{
    if (Index < 0 || Index >= StackPointer)
        throw EContainerError("Index outside limits");
    return Data[static_cast<size_t>(Index)];
}

void TStack::Poke(int32_t Index, int32_t Item)
{
    if (Index < 0 || Index >= StackPointer)
        throw EContainerError("Index outside limits");
    Data[static_cast<size_t>(Index)] = Item;
}

// ---- TQueue ----

TQueue::TQueue(int32_t pSize, int32_t pStep) : FStep(pStep) { SetSize(pSize); }

void TQueue::SetSize(int32_t n)
{
    n = std::max(n, 0);
    // Count() depends on FSize and must be read before FSize changes. With FSize 5, tail 3 and
    // head 1 there are 3 items, in cells 3, 4 and 0; shrinking to 3 cells keeps the first two, in
    // cells 0 and 1.
    const int32_t kept = std::min(Count(), std::max(n - 1, 0));
    AuxData.assign(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < kept; ++i)
        AuxData[static_cast<size_t>(i)] = Data[static_cast<size_t>((TailPointer + i) % FSize)];
    Data.swap(AuxData);
    AuxData.clear();
    FSize = n;
    TailPointer = 0;
    HeadPointer = kept;
}

void TQueue::Push(int32_t Item)
{
    // The push would make the head catch up with the tail.
    if (Count() + 1 >= FSize) {
        int32_t n = FSize;
        // One step may not be enough: from 0 cells with step 1, n goes to 1 and then 2. Working on
        // a local n leaves the queue unchanged if GrownSize throws.
        while (Count() + 1 >= n)
            n = GrownSize(n, FStep, "Queue full");
        SetSize(n);
    }
    Data[static_cast<size_t>(HeadPointer)] = Item;
    if (++HeadPointer == FSize)
        HeadPointer = 0;
}

int32_t TQueue::Pop()
{
    if (TailPointer == HeadPointer)
        throw EContainerError("Queue empty");
    const int32_t item = Data[static_cast<size_t>(TailPointer)];
    if (++TailPointer == FSize)
        TailPointer = 0;
    return item;
}

int32_t TQueue::Peek(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EContainerError("Index outside limits");
    return Data[static_cast<size_t>((TailPointer + Index) % FSize)];
}

void TQueue::Poke(int32_t Index, int32_t Item)
{
    if (Index < 0 || Index >= Count())
        throw EContainerError("Index outside limits");
    Data[static_cast<size_t>((TailPointer + Index) % FSize)] = Item;
}

void TQueue::Assign(const TQueue& other)
{
    // Copying onto itself would reset the tail while the items still lie elsewhere in the ring.
    if (&other == this)
        return;
    const int32_t n = other.Count();
    if (FSize < n + 1) {
        FSize = other.FSize;
        Data.assign(static_cast<size_t>(FSize), 0);
    }
    FStep = other.FStep;
    // The items may wrap, so they are copied in two runs. With 5 cells, tail 3 and 3 items, first
    // is 2 and the last item comes from cell 0.
    const int32_t first = std::min(n, other.FSize - other.TailPointer);
    std::copy_n(other.Data.begin() + other.TailPointer, first, Data.begin());
    std::copy_n(other.Data.begin(), n - first, Data.begin() + first);
    TailPointer = 0;
    HeadPointer = n;
}

}  // namespace vialtro
