#include "properties/property_proxy.h"

#include "document/cloneable.h"
#include "properties/property_error.h"

namespace vialtro {

void TProxyItems::Detach()
{
    --Properties;
    FreeIfDetached();
}

void TProxyItems::FreeIfDetached()
{
    if (Properties <= 0)
        delete this;
}

TPropertyProxy::TPropertyProxy(TProxyItems* aItems) : Items(aItems)
{
    Items->Attach();
}

TPropertyProxy::~TPropertyProxy()
{
    Items->Detach();
}

const std::type_info* TPropertyProxy::ItemClass() const
{
    if (Items->Items.empty() || !Items->Items.front())
        return nullptr;
    const auto& first = *Items->Items.front();
    return &typeid(first);
}

template <class T>
T TPropertyProxyOf<T>::GetValue()
{
    if (!Getter)
        throw EPropertyError("Invalid operation");
    return CallGetter<T>(Getter, -1);
}

template <class T>
void TPropertyProxyOf<T>::SetValue(const T& v)
{
    if (!Setter)
        throw EPropertyError("Invalid operation");
    void* const remembered = Setter.Object;
    struct Restore {
        TSetProcType& setter;
        void* object;
        ~Restore() { setter.Object = object; }
    } restore{Setter, remembered};
    for (TCloneable* item : Items->Items) {
        Setter.Rebind(item);
        CallSetter<T>(Setter, -1, v);
    }
}

template class TPropertyProxyOf<bool>;
template class TPropertyProxyOf<double>;
template class TPropertyProxyOf<int32_t>;
template class TPropertyProxyOf<std::string>;

}  // namespace vialtro
