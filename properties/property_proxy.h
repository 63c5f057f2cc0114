#pragma once
// Property proxies. TProxyItems is the list of model objects that one
// inspector block stands for (it never owns them); it counts the proxies
// attached to it and frees itself when the last one goes. TPropertyProxy<T>
// stands for one property of every listed object: reading goes to the
// selected object, writing to every object in list order.
#include "properties/property_procs.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace vialtro {

class TCloneable;

class TProxyItems {
public:
    // Made on the heap; it frees itself (FreeIfDetached).
    static TProxyItems* Create() { return new TProxyItems(); }
    TProxyItems(const TProxyItems&) = delete;
    TProxyItems& operator=(const TProxyItems&) = delete;

    void Attach() { ++Properties; }
    void Detach();
    // Frees the list when no proxy is attached.
    void FreeIfDetached();

    int Count() const { return static_cast<int>(Items.size()); }
    TCloneable* operator[](int i) const { return Items[static_cast<size_t>(i)]; }

    std::vector<TCloneable*> Items;
    int Properties = 0;

private:
    TProxyItems() = default;
    ~TProxyItems() = default;
};

class TPropertyProxy {
public:
    explicit TPropertyProxy(TProxyItems* aItems);
    virtual ~TPropertyProxy();
    TPropertyProxy(const TPropertyProxy&) = delete;
    TPropertyProxy& operator=(const TPropertyProxy&) = delete;

    virtual void SelectItem(int idx) = 0;
    int Arity() const { return Items->Count(); }
    // The class of the first listed object; nothing for an empty list.
    const std::type_info* ItemClass() const;

    TProxyItems* const Items;
};

template <class T>
class TPropertyProxyOf final : public TPropertyProxy {
public:
    TPropertyProxyOf(TProxyItems* aItems, const TGetProcType& aGetter, const TSetProcType& aSetter)
        : TPropertyProxy(aItems), Getter(aGetter), Setter(aSetter)
    {
    }

    // Binds the getter to object idx of the list.
    void SelectItem(int idx) override { Getter.Rebind((*Items)[idx]); }
    // Raises "Invalid operation" without a getter.
    T GetValue();
    // Writes v to every listed object in order and binds the setter back to
    // the object it was bound to; "Invalid operation" without a setter.
    void SetValue(const T& v);

    // Whether AllItemsEqual may read the objects straight through the
    // getter: there is one, of the plain kind of T.
    bool CanReadDirect() const { return Getter && Getter.Kind == procs::ValueKind<T>::Plain; }
    // Whether every listed object gives the first one's value, each read
    // once through the getter. Like stepping SelectItem through the list,
    // it leaves the getter bound to the last object it read. Needs
    // CanReadDirect.
    template <class Same>
    bool AllItemsEqual(Same same)
    {
        const std::vector<TCloneable*>& items = Items->Items;
        if (items.empty())
            return true;
        const auto read = reinterpret_cast<procs::Getter<T>>(Getter.Code);
        const TAdoptProc adopt = Getter.Adopt;
        size_t k = 1;
        bool equal = true;
        if (!adopt) {
            const T reference = read(items.front());
            for (; k < items.size() && equal; ++k)
                equal = same(reference, read(items[k]));
        } else {
            const T reference = read(adopt(items.front()));
            for (; k < items.size() && equal; ++k)
                equal = same(reference, read(adopt(items[k])));
        }
        Getter.Rebind(items[k - 1]);
        return equal;
    }

    TGetProcType Getter;
    TSetProcType Setter;
};

extern template class TPropertyProxyOf<bool>;
extern template class TPropertyProxyOf<double>;
extern template class TPropertyProxyOf<int32_t>;
extern template class TPropertyProxyOf<std::string>;

}  // namespace vialtro
