#pragma once
// TBlockList<T>: a list of objects kept in blocks of BlockSize objects, each
// block one allocation. Appending never moves an object, so pointers to the
// list's objects stay good until the list is cleared; unlike std::deque,
// whose blocks hold a single large object each, a long list of large
// objects costs one allocation per block, and its objects lie together in
// memory in the order they were added.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vialtro {

// About 16 KB a block, so that a short list holds little room it does not
// use, in a power of two objects, so that finding an object's block is a
// shift.
template <class T, size_t BlockSize = std::bit_floor(std::max<size_t>(16, 16384 / sizeof(T)))>
class TBlockList {
    static_assert(BlockSize > 0);

    struct TFree {
        void operator()(T* P) const { ::operator delete(static_cast<void*>(P), std::align_val_t(alignof(T))); }
    };
    using TBlock = std::unique_ptr<T, TFree>;

public:
    template <class List, class Value>
    class TIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;
        TIterator() = default;
        TIterator(List* L, size_t I) : FList(L), FIndex(I) {}
        reference operator*() const { return (*FList)[FIndex]; }
        pointer operator->() const { return &(*FList)[FIndex]; }
        TIterator& operator++()
        {
            ++FIndex;
            return *this;
        }
        TIterator operator++(int)
        {
            TIterator old = *this;
            ++FIndex;
            return old;
        }
        bool operator==(const TIterator& O) const { return FIndex == O.FIndex; }
        bool operator!=(const TIterator& O) const { return FIndex != O.FIndex; }

    private:
        List* FList = nullptr;
        size_t FIndex = 0;
    };
    using iterator = TIterator<TBlockList, T>;
    using const_iterator = TIterator<const TBlockList, const T>;

    TBlockList() = default;
    TBlockList(const TBlockList&) = delete;
    TBlockList& operator=(const TBlockList&) = delete;
    ~TBlockList() { clear(); }

    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    T& operator[](size_t I) { return FBlocks[I / BlockSize].get()[I % BlockSize]; }
    const T& operator[](size_t I) const { return FBlocks[I / BlockSize].get()[I % BlockSize]; }
    T& at(size_t I)
    {
        if (I >= FCount)
            throw std::out_of_range("TBlockList::at");
        return (*this)[I];
    }
    const T& at(size_t I) const
    {
        if (I >= FCount)
            throw std::out_of_range("TBlockList::at");
        return (*this)[I];
    }
    T& back() { return (*this)[FCount - 1]; }
    const T& back() const { return (*this)[FCount - 1]; }

    template <class... A>
    T& emplace_back(A&&... Args)
    {
        if (FCount == FBlocks.size() * BlockSize)
            FBlocks.emplace_back(static_cast<T*>(::operator new(sizeof(T) * BlockSize, std::align_val_t(alignof(T)))));
        T* slot = FBlocks[FCount / BlockSize].get() + FCount % BlockSize;
        ::new (static_cast<void*>(slot)) T(std::forward<A>(Args)...);
        ++FCount;
        return *slot;
    }
    void push_back(const T& V) { emplace_back(V); }
    void push_back(T&& V) { emplace_back(std::move(V)); }

    // Destroys every object; the blocks are freed.
    void clear()
    {
        reset();
        FBlocks.clear();
    }

    // Destroys every object; the blocks are kept for the objects added next.
    void reset()
    {
        for (size_t i = 0; i < FCount; ++i)
            (*this)[i].~T();
        FCount = 0;
    }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, FCount); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, FCount); }

private:
    std::vector<TBlock> FBlocks;
    size_t FCount = 0;
};

}  // namespace vialtro
