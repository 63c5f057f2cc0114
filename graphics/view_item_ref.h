#pragma once
// TViewItemRef: how a view, or a window over a view, keeps a project item it
// does not own past one call (the item being created, the snap item, the
// current item, an item a window remembers). Every reference is listed in one
// registry; the end of an item (TGrxItem's destructor) empties every
// reference to it there, comparing addresses only, so that its holder finds
// nothing where the item was, never a freed object. The views' lists of items
// (the selection, the items under the pointer, the lists of a search or a
// paint) obey the same end (TGrx::ItemEnds).
//
// The registry belongs to the thread that shows the views: an item that ends
// on another thread (a worker's scratch item) was never shown and is not
// looked for.
namespace vialtro {

class TGrxItem;

class TViewItemRefBase {
public:
    TViewItemRefBase(const TViewItemRefBase&) = delete;
    TViewItemRefBase& operator=(const TViewItemRefBase&) = delete;

    // The item ends: every reference to it is emptied. False on a thread
    // other than the views' (nothing looked at).
    static bool ItemEnds(const TGrxItem* Gone);
    // Every reference to an item Leaves accepts is emptied (the items stay
    // alive). False on a thread other than the views'.
    template <class TLeaves>
    static bool ItemsLeave(const TLeaves& Leaves)
    {
        if (!OnViewsThread())
            return false;
        for (TViewItemRefBase* r = Head(); r; r = r->FNext)
            if (r->FItem && Leaves(static_cast<const TGrxItem*>(r->FItem)))
                r->FItem = nullptr;
        return true;
    }
    // Whether the calling thread is the one that shows the views: the thread
    // that loaded the program's code.
    static bool OnViewsThread();

protected:
    TViewItemRefBase();
    static TViewItemRefBase* Head();
    ~TViewItemRefBase();

    TGrxItem* FItem = nullptr;

private:
    TViewItemRefBase* FPrev = nullptr;
    TViewItemRefBase* FNext = nullptr;
};

// T is TGrxItem or a class derived from it; it must be complete where a
// reference is set or read.
template <class T>
class TViewItemRef : public TViewItemRefBase {
public:
    TViewItemRef() = default;
    TViewItemRef(T* Item) { FItem = Item; }
    TViewItemRef(const TViewItemRef& Other) : TViewItemRefBase() { FItem = Other.FItem; }
    TViewItemRef& operator=(const TViewItemRef& Other)
    {
        FItem = Other.FItem;
        return *this;
    }
    TViewItemRef& operator=(T* Item)
    {
        FItem = Item;
        return *this;
    }
    T* get() const { return static_cast<T*>(FItem); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
};

}  // namespace vialtro
