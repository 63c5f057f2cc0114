#include "sections/section_catalogue.h"

#include "document/cloneable.h"
#include "sections/works_catalogue.h"

namespace vialtro {

namespace {

TErgasies& BuiltInErgasies()
{
    static TErgasies* works = [] {
        static TErgasies catalogue;
        catalogue.Defaults();
        return &catalogue;
    }();
    return *works;
}

}  // namespace

TSectionCatalogueHost* SectionCatalogueHostOf(const TCloneable* o)
{
    for (TCloneable* c = const_cast<TCloneable*>(o); c; c = c->Owner)
        if (auto* h = dynamic_cast<TSectionCatalogueHost*>(c))
            return h;
    return nullptr;
}

TErgasies& SectionErgasiesOf(const TCloneable* o)
{
    const TSectionCatalogueHost* host = SectionCatalogueHostOf(o);
    TErgasies* works = host ? host->SectionErgasies() : nullptr;
    return works ? *works : BuiltInErgasies();
}

double SectionMaxEpiklishOf(const TCloneable* o)
{
    const TSectionCatalogueHost* host = SectionCatalogueHostOf(o);
    return host ? host->SectionMaxEpiklish() : 10;
}

}  // namespace vialtro
